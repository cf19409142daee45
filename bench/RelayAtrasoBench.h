#pragma once

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A TCP relay on 127.0.0.1 that holds every byte a fixed time in each
// direction before passing it on: a server across the town hall's network,
// where a statement that waits for each answer pays the wait twice per row.
// Each connection accepted is relayed to the server at destino:porta; the
// relay lives as long as the object (the threads end with the program).
class TRelayAtraso
{
public:
    TRelayAtraso(const QString &destino, int porta, std::chrono::microseconds atraso)
        : FDestino(destino.toStdString())
        , FPortaDestino(porta)
        , FAtraso(atraso)
    {
        FEscuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        if (FEscuta < 0 || ::bind(FEscuta, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0
            || ::listen(FEscuta, 16) != 0
            || ::getsockname(FEscuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
            throw std::runtime_error("relay: socket de escuta");
        FPorta = ntohs(endereco.sin_port);
        std::thread([this] { Aceitar(); }).detach();
    }

    TRelayAtraso(const TRelayAtraso &) = delete;
    TRelayAtraso &operator=(const TRelayAtraso &) = delete;

    int Porta() const { return FPorta; }

private:
    using TRelogio = std::chrono::steady_clock;

    // The bytes read from one side, each piece with the time it may go on.
    struct TSentido
    {
        std::mutex Trava;
        std::condition_variable Chegou;
        std::deque<std::pair<TRelogio::time_point, std::string>> Pedacos;
        bool Fim = false;
    };

    void Aceitar()
    {
        for (;;) {
            const int cliente = ::accept(FEscuta, nullptr, nullptr);
            if (cliente < 0)
                return;
            const int servidor = Conectar();
            if (servidor < 0) {
                ::close(cliente);
                continue;
            }
            Ligar(cliente, servidor);
            Ligar(servidor, cliente);
        }
    }

    int Conectar() const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_port = htons(static_cast<uint16_t>(FPortaDestino));
        ::inet_pton(AF_INET, FDestino == "localhost" ? "127.0.0.1" : FDestino.c_str(), &endereco.sin_addr);
        if (::connect(s, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0) {
            ::close(s);
            return -1;
        }
        return s;
    }

    // One direction: a reader stamps what arrives, a writer passes it on
    // once its time has come.
    void Ligar(int de, int para)
    {
        const int sim = 1;
        ::setsockopt(para, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
        auto sentido = std::make_shared<TSentido>();
        const auto atraso = FAtraso;
        std::thread([de, para, sentido, atraso] {
            char memoria[65536];
            for (;;) {
                const ssize_t lidos = ::read(de, memoria, sizeof memoria);
                std::lock_guard<std::mutex> trava(sentido->Trava);
                if (lidos <= 0) {
                    sentido->Fim = true;
                    sentido->Chegou.notify_one();
                    return;
                }
                sentido->Pedacos.emplace_back(TRelogio::now() + atraso, std::string(memoria, size_t(lidos)));
                sentido->Chegou.notify_one();
            }
        }).detach();
        std::thread([para, sentido] {
            for (;;) {
                std::unique_lock<std::mutex> trava(sentido->Trava);
                sentido->Chegou.wait(trava, [&] { return sentido->Fim || !sentido->Pedacos.empty(); });
                if (sentido->Pedacos.empty()) {
                    ::shutdown(para, SHUT_WR);
                    return;
                }
                auto [quando, dados] = std::move(sentido->Pedacos.front());
                sentido->Pedacos.pop_front();
                trava.unlock();
                std::this_thread::sleep_until(quando);
                for (size_t enviados = 0; enviados < dados.size();) {
                    const ssize_t n = ::write(para, dados.data() + enviados, dados.size() - enviados);
                    if (n <= 0)
                        return;
                    enviados += size_t(n);
                }
            }
        }).detach();
    }

    std::string FDestino;
    int FPortaDestino;
    std::chrono::microseconds FAtraso;
    int FEscuta = -1;
    int FPorta = 0;
};
