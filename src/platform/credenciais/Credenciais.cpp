// Stand-in for the suite's credentials library: hands the program the
// database users and passwords of the main and report connections.
//
// Every export takes the address of a 256-byte short-text result (a length
// byte and up to 255 characters) and the address of the driver name as a
// short text. A value that is not configured answers ".".
//
// The values come from the environment (KOLT_DB_USUARIO, KOLT_DB_SENHA,
// KOLT_DB_USUARIO_REL, KOLT_DB_SENHA_REL) or else from a settings file that
// only its owner may read: $KOLT_CREDENCIAIS, or ~/.config/KOLT/credenciais.ini,
// with one section per driver name ("[INTRBASE]", "[PostgreSQL ANSI]") and
// the keys Usuario, Senha, UsuarioRel and SenhaRel. A file that others may
// read or write is ignored. Nothing is ever written anywhere.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string TextoCurto(const unsigned char *texto)
{
    if (texto == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char *>(texto + 1), texto[0]);
}

void GravarTextoCurto(unsigned char *destino, const std::string &texto)
{
    const std::size_t tamanho = std::min<std::size_t>(texto.size(), 255);
    destino[0] = static_cast<unsigned char>(tamanho);
    std::memcpy(destino + 1, texto.data(), tamanho);
}

std::string Aparado(const std::string &texto)
{
    const auto inicio = texto.find_first_not_of(" \t\r\n");
    if (inicio == std::string::npos)
        return std::string();
    const auto fim = texto.find_last_not_of(" \t\r\n");
    return texto.substr(inicio, fim - inicio + 1);
}

bool IguaisSemCaixa(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ArquivoConfiguracao()
{
    if (const char *configurado = std::getenv("KOLT_CREDENCIAIS"); configurado && *configurado)
        return configurado;
    if (const char *casa = std::getenv("HOME"); casa && *casa)
        return std::string(casa) + "/.config/KOLT/credenciais.ini";
    return std::string();
}

// The file may be used only when it is a regular file of the running user
// that nobody else may read or write.
bool ArquivoSomenteDoDono(const std::string &arquivo)
{
    struct stat estado {};
    if (stat(arquivo.c_str(), &estado) != 0 || !S_ISREG(estado.st_mode))
        return false;
    return estado.st_uid == geteuid() && (estado.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string LerDoArquivo(const std::string &driver, const std::string &chave)
{
    const std::string arquivo = ArquivoConfiguracao();
    if (arquivo.empty() || !ArquivoSomenteDoDono(arquivo))
        return std::string();
    std::ifstream entrada(arquivo);
    std::string linha;
    bool naSecao = false;
    while (std::getline(entrada, linha)) {
        linha = Aparado(linha);
        if (linha.size() >= 2 && linha.front() == '[' && linha.back() == ']') {
            naSecao = IguaisSemCaixa(Aparado(linha.substr(1, linha.size() - 2)), driver);
            continue;
        }
        const auto igual = linha.find('=');
        if (naSecao && igual != std::string::npos && IguaisSemCaixa(Aparado(linha.substr(0, igual)), chave))
            return Aparado(linha.substr(igual + 1));
    }
    return std::string();
}

void Responder(unsigned char *resultado, const unsigned char *driver, const char *variavel,
               const char *chave)
{
    std::string valor;
    if (const char *ambiente = std::getenv(variavel); ambiente && *ambiente)
        valor = ambiente;
    else
        valor = LerDoArquivo(TextoCurto(driver), chave);
    GravarTextoCurto(resultado, valor.empty() ? std::string(".") : valor);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void USER_MESTRE_2(unsigned char *resultado, const unsigned char *driver)
{
    Responder(resultado, driver, "KOLT_DB_USUARIO", "Usuario");
}

__attribute__((visibility("default"))) void USER_SENHA_2(unsigned char *resultado, const unsigned char *driver)
{
    Responder(resultado, driver, "KOLT_DB_SENHA", "Senha");
}

__attribute__((visibility("default"))) void USER_REL_2(unsigned char *resultado, const unsigned char *driver)
{
    Responder(resultado, driver, "KOLT_DB_USUARIO_REL", "UsuarioRel");
}

__attribute__((visibility("default"))) void USER_SENHA_REL_2(unsigned char *resultado, const unsigned char *driver)
{
    Responder(resultado, driver, "KOLT_DB_SENHA_REL", "SenhaRel");
}

__attribute__((visibility("default"))) double VERSAO()
{
    return 1.0;
}

} // extern "C"
