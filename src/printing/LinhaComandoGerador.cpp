#include "LinhaComandoGerador.h"

#include "Acessos.h"
#include "AlteracoesDB.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Sessoes.h"

#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QSqlDatabase>

namespace {

// The servers value 13 may name, as a person reads them (TDialeto::NomeDoServidor).
const QStringList lcg_NomesServidores = {QStringLiteral("Firebird"), QStringLiteral("PostgreSQL")};
const QString lcg_MensagemInvalida = QStringLiteral("Chamada do gerador de relatórios inválida.");
// The command line: values 1, 3, 4 to 7 and 9 to 13.
constexpr int lcg_QuantidadeArgumentos = 11;

// Compares two check values in a time that does not depend on where they
// first differ.
bool lcg_IguaisTempoConstante(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diferenca == 0;
}

// An integer argument of the command line, refusing anything else.
qint64 lcg_Inteiro(const QString &texto)
{
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok);
    if (!ok)
        throw EChamadaGeradorInvalida(lcg_MensagemInvalida);
    return valor;
}

// Value 13 as the call holds it: the server's name, refusing any other.
QString lcg_NomeServidor(const QString &valor)
{
    for (const QString &nome : lcg_NomesServidores)
        if (valor == nome.toUpper())
            return nome;
    throw EChamadaGeradorInvalida(lcg_MensagemInvalida);
}

} // namespace

QString EntreAspasGerador(const QString &valor)
{
    QString dobrado = valor;
    dobrado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

QStringList ValoresArgumentosGerador(const TChamadaGerador &chamada)
{
    return {chamada.Servidor,
            chamada.Banco,
            chamada.Modulo,
            chamada.Versao,
            QString::number(chamada.IdSessao),
            chamada.Gerencia ? QStringLiteral("1") : QStringLiteral("0"),
            chamada.AnoCompetencia,
            QString::number(GeradorValor11),
            QString::number(chamada.IdRelatorio > 0 ? chamada.IdRelatorio : 0),
            chamada.NomeServidor.toUpper()};
}

QString TextoArgumentosGerador(const TChamadaGerador &chamada)
{
    QStringList aspas;
    for (const QString &valor : ValoresArgumentosGerador(chamada))
        aspas.append(EntreAspasGerador(valor));
    return aspas.join(QLatin1Char(' '));
}

QStringList ArgumentosProcessoGerador(const TChamadaGerador &chamada)
{
    QStringList valores = ValoresArgumentosGerador(chamada);
    valores.removeAt(4);   // value 8, the session id, goes through the standard input
    return QStringList{GeradorEmbarcado, QString::number(chamada.HandleHost)} + valores;
}

QByteArray ValorConferenciaGerador(const QString &textoArgumentos, const QByteArray &chave)
{
    return QMessageAuthenticationCode::hash(textoArgumentos.toUtf8(), chave, QCryptographicHash::Sha256).toHex();
}

QByteArray EntradaPadraoGerador(const TChamadaGerador &chamada, const QByteArray &chave)
{
    return QByteArray::number(chamada.IdSessao) + '\n'
        + ValorConferenciaGerador(TextoArgumentosGerador(chamada), chave) + '\n';
}

TChamadaGerador LerChamadaGerador(const QStringList &argumentos, const QByteArray &entrada,
                                  const QByteArray &chave)
{
    if (argumentos.size() != lcg_QuantidadeArgumentos || argumentos.at(0) != GeradorEmbarcado)
        throw EChamadaGeradorInvalida(lcg_MensagemInvalida);
    const QList<QByteArray> linhas = entrada.split('\n');
    if (linhas.size() < 2)
        throw EChamadaGeradorInvalida(lcg_MensagemInvalida);

    TChamadaGerador chamada;
    chamada.HandleHost = lcg_Inteiro(argumentos.at(1));
    chamada.Servidor = argumentos.at(2);
    chamada.Banco = argumentos.at(3);
    chamada.Modulo = argumentos.at(4);
    chamada.Versao = argumentos.at(5);
    chamada.IdSessao = int(lcg_Inteiro(QString::fromLatin1(linhas.at(0).trimmed())));
    chamada.Gerencia = argumentos.at(6) == QLatin1String("1");
    chamada.AnoCompetencia = argumentos.at(7);
    chamada.IdRelatorio = int(lcg_Inteiro(argumentos.at(9)));
    chamada.NomeServidor = lcg_NomeServidor(argumentos.at(10));
    // The values are rebuilt from what was read; any argument that does
    // not read back as it was written changes the text and fails the check.
    if (ArgumentosProcessoGerador(chamada) != argumentos)
        throw EChamadaGeradorInvalida(lcg_MensagemInvalida);
    const QByteArray esperado = ValorConferenciaGerador(TextoArgumentosGerador(chamada), chave);
    if (chave.isEmpty() || !lcg_IguaisTempoConstante(esperado, linhas.at(1).trimmed()))
        throw EChamadaGeradorInvalida(lcg_MensagemInvalida);
    return chamada;
}

// ---- Where the values come from

QString AnoCompetenciaGerador(const QString &competencia, const QDate &dataServidor)
{
    if (competencia.trimmed().isEmpty())
        return QString::number(dataServidor.year());
    return competencia.left(4);
}

TChamadaGerador ChamadaGeradorPrograma(qint64 handleHost, bool gerencia, int idRelatorio)
{
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    TChamadaGerador chamada;
    chamada.HandleHost = handleHost;
    chamada.NomeServidor = TDialeto::DaConexao(conexao).NomeDoServidor();
    const TServidorEBanco servidorEBanco = ServidorEBancoDaConexao(conexao, BancoSQL.Porta);
    chamada.Servidor = servidorEBanco.Servidor;
    chamada.Banco = servidorEBanco.Banco;
    chamada.Modulo = Info.Modulo;
    chamada.Versao = Info.VersaoExe;
    chamada.IdSessao = Sessoes().IdSessao();
    chamada.Gerencia = gerencia;
    // The server's clock is asked only when there is no competence.
    const QDate dataServidor = Info.Competencia.trimmed().isEmpty() ? ServerNow().date() : QDate();
    chamada.AnoCompetencia = AnoCompetenciaGerador(Info.Competencia, dataServidor);
    chamada.IdRelatorio = idRelatorio;
    return chamada;
}

// ---- Whether the generator can be used here

void ExigirVersaoGerador()
{
    if (!ValidaVersaoModulo(QStringLiteral("UVEZ"), 9, 74, false))
        throw EVersaoGerador(MensagemVersaoGerador);
}

QString ExecutavelGerador(const QString &pastaPrograma)
{
#ifdef Q_OS_WIN
    const QString nome = QStringLiteral("vorovar.exe");
#else
    const QString nome = QStringLiteral("vorovar");
#endif
    QString pasta = pastaPrograma;
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    return pasta + nome;
}

void ExigirExecutavelGerador(const QString &caminho)
{
    if (!QFileInfo(caminho).isFile())
        throw EExecutavelGerador(MensagemExecutavelGerador);
}

bool GerenciaGerador(const QString &usuario)
{
    // The key is not (yet) in the administration module's catalogue: the
    // answer is false for every user until it is, and the generator then
    // opens for reading only.
    return Acessos().ConferirAcessoOutroModulo(QStringLiteral("UVE_GERADOR_REL"), usuario, QStringLiteral("UVEZ"));
}
