// Stand-in for the suite's outside authentication library: checks a login
// name and password against an authentication service and says which login
// name of the program the person is.
//
// The only export is
//
//   void autenticar(char16_t *resposta, const char16_t *servico,
//                   const char16_t *login, const char16_t *senha,
//                   const char16_t *ip, const char16_t *modulo);
//
// Every argument is a zero-terminated UTF-16 text. resposta is the caller's
// buffer of TamanhoResposta (1024) UTF-16 units; the answer is cut to fit
// and always ends with a zero. The library keeps no state between calls.
//
// The answer is made of lines "name=value" separated by CR LF:
//   cliente  the client the service answers for
//   nome     the program's login name of the person (only when accepted)
//   erro     empty when accepted, otherwise why not
// A service that cannot be reached answers a single line holding
// "Socket Error".
//
// This stand-in needs no network: the service address is the path of a
// local settings file of a test service, in UTF-8:
//
//   [servico]
//   cliente=Prefeitura de Vila Serena
//   [usuario joao.silva]
//   senha=...
//   nome=JOAO
//
// Login names are compared without regard to case, passwords exactly. A
// missing or unreadable file stands for a service that cannot be reached.
// The file is a test double's: it holds test passwords, never real ones.

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t TamanhoResposta = 1024;

const QString SecaoServico = QStringLiteral("servico");
const QString PrefixoSecaoUsuario = QStringLiteral("usuario ");

struct TContaServico
{
    QString Senha;
    QString Nome;
};

struct TServico
{
    bool Alcancavel = false;
    QString Cliente;
    QList<QPair<QString, TContaServico>> Contas;   // login, account
};

QString TextoUtf16(const char16_t *texto)
{
    return texto ? QString::fromUtf16(texto) : QString();
}

TServico LerServico(const QString &arquivo)
{
    TServico servico;
    QFile entrada(arquivo);
    if (arquivo.isEmpty() || !entrada.open(QIODevice::ReadOnly))
        return servico;
    servico.Alcancavel = true;

    QString secao;
    const QStringList linhas = QString::fromUtf8(entrada.readAll()).split(QLatin1Char('\n'));
    for (const QString &bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            secao = linha.mid(1, linha.size() - 2).trimmed();
            if (secao.startsWith(PrefixoSecaoUsuario, Qt::CaseInsensitive))
                servico.Contas.append({secao.mid(PrefixoSecaoUsuario.size()).trimmed(), TContaServico()});
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
        const QString valor = linha.mid(igual + 1).trimmed();
        if (secao.compare(SecaoServico, Qt::CaseInsensitive) == 0 && chave == QLatin1String("cliente"))
            servico.Cliente = valor;
        else if (secao.startsWith(PrefixoSecaoUsuario, Qt::CaseInsensitive) && chave == QLatin1String("senha"))
            servico.Contas.last().second.Senha = valor;
        else if (secao.startsWith(PrefixoSecaoUsuario, Qt::CaseInsensitive) && chave == QLatin1String("nome"))
            servico.Contas.last().second.Nome = valor;
    }
    return servico;
}

QString Responder(const QString &arquivo, const QString &login, const QString &senha)
{
    const TServico servico = LerServico(arquivo);
    if (!servico.Alcancavel)
        return QStringLiteral("Socket Error: o serviço de autenticação não respondeu.");

    const QString cliente = QStringLiteral("cliente=") + servico.Cliente + QStringLiteral("\r\n");
    for (const auto &[nomeConta, conta] : servico.Contas) {
        if (nomeConta.compare(login.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (senha.isEmpty() || conta.Senha != senha)
            break;
        return cliente + QStringLiteral("nome=") + conta.Nome + QStringLiteral("\r\nerro=");
    }
    return cliente + QStringLiteral("erro=Usuário ou senha inválida");
}

void GravarResposta(char16_t *destino, const QString &texto)
{
    const std::size_t tamanho = std::min<std::size_t>(static_cast<std::size_t>(texto.size()), TamanhoResposta - 1);
    for (std::size_t i = 0; i < tamanho; ++i)
        destino[i] = texto.at(static_cast<qsizetype>(i)).unicode();
    destino[tamanho] = u'\0';
}

} // namespace

extern "C" {

// The suite calls it with the callee cleaning the stack (stdcall); this
// system has a single calling convention, so nothing marks it.
__attribute__((visibility("default"))) void autenticar(char16_t *resposta, const char16_t *servico,
                                                       const char16_t *login, const char16_t *senha,
                                                       const char16_t *ip, const char16_t *modulo)
{
    (void)ip;
    (void)modulo;
    if (resposta == nullptr)
        return;
    GravarResposta(resposta, Responder(TextoUtf16(servico), TextoUtf16(login), TextoUtf16(senha)));
}

} // extern "C"
