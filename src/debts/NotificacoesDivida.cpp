/*
 * Lists the notices issued for one debt and fetches their stored documents on demand.
 * AbrirNotificacoesDivida declares the fields, binds the debt's number and module to one fixed
 * statement and opens it. The rows carry no document bytes: the caller takes a notice's id from
 * the list and asks for its notice or guide, which Blob reads by that id. List and documents both
 * reach the database through ConexaoAbas, so the same connection name should go to both. Reading a
 * document writes no audit line; the caller records a printing separately.
 */
#include "NotificacoesDivida.h"

#include "Auditoria.h"
#include "Banco.h"
#include "ConjuntoDados.h"
#include "Constantes.h"

#include <QMetaType>
#include <QVariant>

namespace notif {

// The inner joins drop a detail row whose notice or batch is gone, while the left joins keep a
// notice whose user or layout no longer exists, with those columns null. COALESCE turns a missing
// guide into 0, the value GUIA_GERADA tests. The id breaks ties between notices of the same date,
// which keeps the order stable.
const QString SqlNotificacoes = QStringLiteral(
    "SELECT NG.IDNOTIFICACAOGERADA, NG.SEQ_NUM, NG.SEQ_ANO, NG.DTGERACAO, NG.LOTE, "
    "U.NOME_COMPLETO AS USUARIO, R.DESCRICAO AS MODELO_NOTIFICACAO, RG.DESCRICAO AS MODELO_GUIA, "
    "NG.REFDOCUMENTO, COALESCE(NG.ID_GUIA_QUITACAO, 0) AS ID_GUIA_QUITACAO "
    "FROM KOLT_NOTIFICACOES_DETALHE ND "
    "INNER JOIN KOLT_NOTIFICACOES_GERADAS NG ON (NG.IDNOTIFICACAOGERADA = ND.ID_NOTIFICACAO) "
    "INNER JOIN KOLT_NOTIFICACAO_LOTE L ON (L.ID_NOTIFICACAO_LOTE = NG.LOTE) "
    "LEFT JOIN UVE_USUARIOS U ON (U.CODIGO_USUARIO = NG.USUARIO) "
    "LEFT JOIN UVE_RELATORIOS_ESPECIFICOS R ON (R.REFERENCIAL = NG.REFDOCUMENTO) "
    "LEFT JOIN UVE_RELATORIOS_ESPECIFICOS RG ON (RG.REFERENCIAL = NG.ID_MODELO_GUIA) "
    "WHERE ND.ID_DIVIDA = :DIVIDA AND ND.MODULO = :MODULO AND L.ST_ETAPA = 3 "
    "ORDER BY NG.DTGERACAO, NG.IDNOTIFICACAOGERADA");

void Campos(TConjuntoDados &dados)
{
    // Earlier fields go first, so opening the same data set for another debt does not add them a
    // second time.
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("IDNOTIFICACAOGERADA"), QMetaType::Int,
                                   QStringLiteral("Notificação"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("SEQ_NUM"), QMetaType::Int, QStringLiteral("Seq. Número")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("SEQ_ANO"), QMetaType::Int, QStringLiteral("Seq. Ano")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DTGERACAO"), QMetaType::QDate, QStringLiteral("Dt Geração")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("LOTE"), QMetaType::Int, QStringLiteral("Lote")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"), true,
                                   40, 25));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("MODELO_NOTIFICACAO"), QMetaType::QString,
                                   QStringLiteral("Modelo Notificação"), true, 40, 30));
    TCampo gerada = NovoCampo(QStringLiteral("GUIA_GERADA"), QMetaType::QString,
                              QStringLiteral("Guia de Quitação Gerada"), true, 3, 10);
    // GUIA_GERADA is not a column of the statement; it is worked out from ID_GUIA_QUITACAO, so
    // that hidden field must stay in both the SELECT and the field list. An id of 57 gives "Sim",
    // 0 gives "Não".
    gerada.Calculo = [](const TConjuntoDados &d) {
        return QVariant(d.Valor(QStringLiteral("ID_GUIA_QUITACAO")).toInt() > 0 ? QStringLiteral("Sim")
                                                                               : QStringLiteral("Não"));
    };
    dados.AdicionarCampo(gerada);
    TCampo modeloGuia = NovoCampo(QStringLiteral("MODELO_GUIA"), QMetaType::QString, QStringLiteral("Modelo Guia"),
                                  true, 40, 30);
    // The value is null when the left join finds no layout for ID_MODELO_GUIA, and the text stands
    // in for the empty cell.
    modeloGuia.TextoExibicao = [](const QVariant &valor) {
        return valor.isNull() ? QStringLiteral("(GUIA DE QUITAÇÃO NÃO GERADA)") : valor.toString();
    };
    dados.AdicionarCampo(modeloGuia);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFDOCUMENTO"), QMetaType::Int, QStringLiteral("Modelo"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_GUIA_QUITACAO"), QMetaType::Int, QStringLiteral("Guia"),
                                   false));
}

// A column name cannot be bound as a parameter, so it goes into the text through NomeSQL, while
// the notice id is bound. Both callers pass fixed column names.
QByteArray Blob(const QString &conexao, const QString &coluna, int notificacao)
{
    TConsulta c(ConexaoAbas(conexao));
    c.Preparar(QStringLiteral("SELECT %1 FROM KOLT_NOTIFICACOES_GERADAS WHERE IDNOTIFICACAOGERADA = :ID")
                   .arg(NomeSQL(coluna)));
    c.Vincular(QStringLiteral("ID"), notificacao);
    return c.ValorUnico().toByteArray();
}

} // namespace notif

void AbrirNotificacoesDivida(TConjuntoDados &dados, const QString &conexao, const TDividaAtual &divida)
{
    // The set is closed before its fields, connection and statement change. The parameters follow
    // the statement, whose :DIVIDA and :MODULO they fill, and opening comes last.
    dados.Fechar();
    notif::Campos(dados);
    dados.DefinirConexao(ConexaoAbas(conexao));
    dados.DefinirSQL(notif::SqlNotificacoes);
    dados.DefinirParametro(QStringLiteral("DIVIDA"), divida.Divida);
    dados.DefinirParametro(QStringLiteral("MODULO"), divida.Modulo);
    dados.Abrir();
}

QString CabecalhoNotificacoes(const TDividaAtual &divida, bool temNotificacoes)
{
    if (!temNotificacoes)
        return QStringLiteral("Não há notificações para a dívida selecionada");
    // A status outside the table, such as -1, leaves the text after "Status:" empty instead of
    // indexing past the table's ends.
    const QString status = divida.Status >= 0 && divida.Status < vt_Status_DividaAtiva.Count()
                               ? vt_Status_DividaAtiva.Texto(divida.Status)
                               : QString();
    // The four texts go in with a single arg call, so a percent sign inside an inscription is not
    // taken for a placeholder.
    return QStringLiteral("Dívida: %1   Inscrição: %2   Módulo: %3   Status: %4")
        .arg(QString::number(divida.Divida), divida.Inscricao, divida.Modulo, status);
}

QByteArray DocumentoNotificacao(const QString &conexao, int notificacao)
{
    return notif::Blob(conexao, QStringLiteral("DOCUMENTO"), notificacao);
}

QByteArray GuiaNotificacao(const QString &conexao, int notificacao)
{
    return notif::Blob(conexao, QStringLiteral("GUIA_QUITACAO"), notificacao);
}

// The first number is the layout reference, not the notice's id, so the audit line tells which
// layout was printed for the debt.
void AuditarImpressaoNotificacao(int refDocumento, int divida)
{
    AuditarNoPrograma(QStringLiteral("Imprimiu notificação [%1] para a dívida [%2]").arg(refDocumento).arg(divida));
}

void AuditarImpressaoGuia(int guia, int divida)
{
    AuditarNoPrograma(QStringLiteral("Imprimiu Guia de Quitação [%1] para a dívida [%2]").arg(guia).arg(divida));
}
