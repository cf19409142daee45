#include "CopiaAtualizacao.h"

#include "Banco.h"
#include "Excecoes.h"
#include "SentencasPreparadas.h"
#include "firebird/DriverFirebird.h"
#include "firebird/ErroFirebird.h"

#include <QFile>
#include <QSqlDatabase>
#include <QStringList>

#include <ibase.h>

#include <filesystem>
#include <string>

namespace {

namespace copiaatualizacao {

// A text item of a service request: its tag, its length in two bytes (one
// in the attachment's parameters) and the bytes.
void Texto(std::string &pedido, char tag, const QByteArray &texto, int bytesTamanho)
{
    pedido += tag;
    pedido += static_cast<char>(texto.size() & 0xff);
    if (bytesTamanho == 2)
        pedido += static_cast<char>((texto.size() >> 8) & 0xff);
    pedido.append(texto.constData(), static_cast<size_t>(texto.size()));
}

void Inteiro(std::string &pedido, char tag, quint32 valor)
{
    pedido += tag;
    for (int byte = 0; byte < 4; ++byte)
        pedido += static_cast<char>((valor >> (8 * byte)) & 0xff);
}

[[noreturn]] void Falhar(const ISC_STATUS *status, const QString &acao)
{
    const QString texto = TextoStatusFirebird(status);
    throw EBancoDados(EBancoDados::TTipo::Outro, acao + QLatin1Char('\n') + texto, QString(), texto);
}

// Runs one request on the engine's service manager and waits for its end.
// The service reports a failure when it is asked how it goes.
void Servico(const QString &usuario, const QString &senha, const std::string &pedido, const QString &acao)
{
    std::string conexao{static_cast<char>(isc_spb_version), static_cast<char>(isc_spb_current_version)};
    Texto(conexao, isc_spb_user_name, usuario.toUtf8(), 1);
    if (!senha.isEmpty())
        Texto(conexao, isc_spb_password, senha.toUtf8(), 1);
    ISC_STATUS_ARRAY status{};
    isc_svc_handle servico = 0;
    char gerenciador[] = "service_mgr";
    if (isc_service_attach(status, 0, gerenciador, &servico, static_cast<unsigned short>(conexao.size()),
                           conexao.data()))
        Falhar(status, acao);
    struct TDesligar {
        isc_svc_handle &Servico;
        ~TDesligar()
        {
            ISC_STATUS_ARRAY fim{};
            isc_service_detach(fim, &Servico);
        }
    } desligar{servico};
    if (isc_service_start(status, &servico, nullptr, static_cast<unsigned short>(pedido.size()),
                          const_cast<char *>(pedido.data())))
        Falhar(status, acao);
    // Each question waits for a line of the service's output; an empty
    // line is its end.
    char pergunta[] = {isc_info_svc_line};
    char resposta[1024];
    for (;;) {
        if (isc_service_query(status, &servico, nullptr, 0, nullptr, sizeof pergunta, pergunta, sizeof resposta,
                              resposta))
            Falhar(status, acao);
        if (resposta[0] != isc_info_svc_line)
            return;
        if (isc_vax_integer(resposta + 1, 2) == 0)
            return;
    }
}

QByteArray Caminho(const QString &arquivo)
{
    return QFile::encodeName(arquivo);
}

// A copy cut short (a kill, a power cut) leaves the database in the
// engine's physical backup mode, its changes kept in a delta file beside
// it, and the engine refuses every later copy while it stays so. Only the
// program copies the file this way: the mode is ended, the delta merged
// back, before each copy. The state the engine reports of a file whose
// copy was killed may be stale, so the end is asked whatever it says; the
// engine refuses it when the file is not in that mode, the usual case. A
// refusal for another reason shows at the copy, which then fails.
void TerminarCopiaCortada(const QSqlDatabase &db)
{
    try {
        ExecutarTexto(db, QStringLiteral("alter database end backup"));
    } catch (const EBancoDados &) {
        // Not in that mode: nothing to end.
    }
}

// A level-0 physical backup of the database into the file.
void Copiar(const QString &banco, const QString &arquivo, const QString &usuario, const QString &senha)
{
    std::string pedido{static_cast<char>(isc_action_svc_nbak)};
    Texto(pedido, isc_spb_dbname, Caminho(banco), 2);
    Texto(pedido, isc_spb_nbk_file, Caminho(arquivo), 2);
    Inteiro(pedido, isc_spb_nbk_level, 0);
    Servico(usuario, senha, pedido,
            QStringLiteral("Não foi possível copiar o banco de dados %1 para %2.").arg(banco, arquivo));
}

// A new database file from a level-0 backup.
void Restaurar(const QString &arquivo, const QString &banco, const QString &usuario, const QString &senha)
{
    std::string pedido{static_cast<char>(isc_action_svc_nrest)};
    Texto(pedido, isc_spb_dbname, Caminho(banco), 2);
    Texto(pedido, isc_spb_nbk_file, Caminho(arquivo), 2);
    Servico(usuario, senha, pedido,
            QStringLiteral("Não foi possível restaurar o banco de dados %1 a partir de %2.").arg(banco, arquivo));
}

// Takes the place of the file at once (on Windows too, where a plain
// rename refuses an existing target).
void Substituir(const QString &de, const QString &para)
{
    std::error_code erro;
    std::filesystem::rename(std::filesystem::path(de.toStdWString()), std::filesystem::path(para.toStdWString()), erro);
    if (erro)
        throw EKoltErro(QStringLiteral("Não foi possível substituir %1 por %2: %3")
                            .arg(para, de, QString::fromLocal8Bit(erro.message().c_str())));
}

// The file takes the database file's rights: the engine writes its copies
// and restored files with rights of its own, wider than the database's,
// and they hold the same taxpayers' data.
void DarModoDoBanco(const QString &arquivo, QFileDevice::Permissions modo)
{
    if (!QFile::setPermissions(arquivo, modo))
        throw EKoltErro(QStringLiteral("Não foi possível ajustar as permissões de %1.").arg(arquivo));
}

// Puts the copy in the database's place and keeps it under the name of a
// copy put back. The database is rebuilt beside it first: a cut at any
// moment leaves either the old file or the copy's, and the copy itself
// until it is kept.
QString PorDeVolta(const QString &banco, const QString &usuario, const QString &senha)
{
    const QString emCurso = TCopiaAtualizacao::ArquivoEmCurso(banco);
    const QString restaurando = banco + QStringLiteral(".restaurando");
    QFile::remove(restaurando);
    // The database's own rights; the copy's when the file is gone.
    const QFileDevice::Permissions modo = QFile::permissions(QFile::exists(banco) ? banco : emCurso);
    Restaurar(emCurso, restaurando, usuario, senha);
    DarModoDoBanco(restaurando, modo);
    Substituir(restaurando, banco);
    const QString guardada = TCopiaAtualizacao::ArquivoGuardado(banco);
    DarModoDoBanco(emCurso, modo);
    Substituir(emCurso, guardada);
    return guardada;
}

// The connections of this thread open on the embedded file.
bool NoArquivo(const QString &nome, const QString &banco)
{
    const QSqlDatabase conexao = QSqlDatabase::database(nome, false);
    return conexao.isValid() && conexao.driverName() == QLatin1String(NomeDriverFirebird)
           && conexao.hostName().isEmpty() && conexao.databaseName() == banco;
}

void FecharConexoes(const QString &banco)
{
    for (const QString &nome : QSqlDatabase::connectionNames()) {
        if (NoArquivo(nome, banco))
            RemoverConexao(nome);
    }
}

} // namespace copiaatualizacao

} // namespace

TCopiaAtualizacao::TCopiaAtualizacao(const QString &conexao)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (db.driverName() != QLatin1String(NomeDriverFirebird) || !db.hostName().isEmpty())
        return;
    const QString banco = db.databaseName();
    const QString emCurso = ArquivoEmCurso(banco);
    const QString copiando = banco + QStringLiteral(".copiando");
    QFile::remove(copiando);
    copiaatualizacao::TerminarCopiaCortada(db);
    copiaatualizacao::Copiar(banco, copiando, db.userName(), db.password());
    copiaatualizacao::DarModoDoBanco(copiando, QFile::permissions(banco));
    copiaatualizacao::Substituir(copiando, emCurso);
    FBanco = banco;
    FUsuario = db.userName();
    FSenha = db.password();
}

void TCopiaAtualizacao::Descartar()
{
    if (!Existe())
        return;
    QFile::remove(ArquivoEmCurso(FBanco));
    FBanco.clear();
}

QString TCopiaAtualizacao::Restaurar()
{
    if (!Existe())
        return QString();
    copiaatualizacao::FecharConexoes(FBanco);
    const QString guardada = copiaatualizacao::PorDeVolta(FBanco, FUsuario, FSenha);
    FBanco.clear();
    return guardada;
}

QString TCopiaAtualizacao::ArquivoEmCurso(const QString &banco)
{
    return banco + QStringLiteral(".atualizacao");
}

QString TCopiaAtualizacao::ArquivoGuardado(const QString &banco)
{
    return banco + QStringLiteral(".antes-da-atualizacao");
}

QString TCopiaAtualizacao::RestaurarInterrompida(const QString &banco, const QString &usuario, const QString &senha)
{
    // A copy cut short while it was written is worth nothing: the database
    // was not touched yet.
    QFile::remove(banco + QStringLiteral(".copiando"));
    if (!QFile::exists(ArquivoEmCurso(banco)))
        return QString();
    return copiaatualizacao::PorDeVolta(banco, usuario, senha);
}
