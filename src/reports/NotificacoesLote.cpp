/*
 * Keeps the notices of one batch as rows to show, and hands back the stored notice or guide of a
 * row when asked. Pesquisar comes first: it fills the rows, remembers the batch number and
 * composes the caption, and the other methods work on what it left behind. Rows are addressed by
 * position, and each row lookup goes through Valor, which moves the shared cursor of FLinhas. The
 * notice id found in the row is then the key to the stored document. The two audit texts also draw
 * on the remembered batch number, so they are built before Fechar.
 */
#include "NotificacoesLote.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesDB.h"
#include "NotificacoesDivida.h"
#include "RelatoriosPeriodo.h"

#include <QDateTime>

namespace {

// The batch's notices, one row per distinct inscription and module of each
// (the stored documents are read apart).
const QString notlot_SQL = QStringLiteral(
    "select distinct NG.DIVIDA, NG.IDNOTIFICACAOGERADA, NG.REFDOCUMENTO,\n"
    "  coalesce(NG.ID_GUIA_QUITACAO, 0) as ID_GUIA_QUITACAO, ND.INSCRICAO_ORIGEM, NG.LOTE, D.D001 as MODULO\n"
    "from KOLT_NOTIFICACOES_GERADAS NG\n"
    "  left join KOLT_NOTIFICACOES_DETALHE ND on (ND.ID_NOTIFICACAO = NG.IDNOTIFICACAOGERADA)\n"
    "  left join KOLT_LDIVIDA D on (D.D000 = ND.ID_DIVIDA)\n"
    "where NG.LOTE = :LOTE\n"
    "order by NG.DIVIDA, NG.IDNOTIFICACAOGERADA, ND.INSCRICAO_ORIGEM");

// The audit column's width.
constexpr int notlot_LarguraAuditoria = 255;

// The filter goes last, so the cut takes its tail first: the wrapper adds 16 characters, and with
// a 300-character filter the closing bracket is lost while the action and batch in front stay
// readable.
QString notlot_ComFiltro(const QString &texto, const QString &filtro)
{
    const QString linha = filtro.isEmpty() ? texto : texto + QStringLiteral(" com o filtro [") + filtro + u']';
    return linha.left(notlot_LarguraAuditoria);
}

} // namespace

const QString TNotificacoesLote::Nome = QStringLiteral("qryNotificacoes");

TNotificacoesLote::TNotificacoesLote()
    : FLinhas(Nome)
{
    // GUIA is the one column the query does not return; Pesquisar derives it from
    // ID_GUIA_QUITACAO.
    RelatoriosPeriodo::CriarLinhas(FLinhas, {{QStringLiteral("DIVIDA"), QMetaType::Int},
                                             {QStringLiteral("IDNOTIFICACAOGERADA"), QMetaType::Int},
                                             {QStringLiteral("REFDOCUMENTO"), QMetaType::Int},
                                             {QStringLiteral("ID_GUIA_QUITACAO"), QMetaType::Int},
                                             {QStringLiteral("INSCRICAO_ORIGEM"), QMetaType::QString},
                                             {QStringLiteral("LOTE"), QMetaType::Int},
                                             {QStringLiteral("MODULO"), QMetaType::QString},
                                             {QStringLiteral("GUIA"), QMetaType::QString}});
    FLinhas.DefinirRotulo(QStringLiteral("DIVIDA"), QStringLiteral("Ref. da Dívida"));
    FLinhas.DefinirRotulo(QStringLiteral("INSCRICAO_ORIGEM"), QStringLiteral("Inscrição"));
    FLinhas.DefinirRotulo(QStringLiteral("MODULO"), QStringLiteral("Módulo"));
    FLinhas.DefinirRotulo(QStringLiteral("GUIA"), QStringLiteral("Guia de Quitação Gerada"));
}

void TNotificacoesLote::Fechar()
{
    FLinhas.Esvaziar();
    FLote.clear();
    FTitulo.clear();
}

bool TNotificacoesLote::Pesquisar(int lote)
{
    // Clearing first means a batch without notices leaves no rows, number or caption of the
    // previous search.
    Fechar();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(notlot_SQL);
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    while (consulta.Proximo()) {
        // Valor takes the position in the select list, so reordering notlot_SQL means renumbering
        // these reads. The guide is kept in a variable because two columns come from it: id 37
        // gives 37 and "Sim", id 0 gives 0 and "Não".
        const int guia = consulta.Valor(3).toInt();
        FLinhas.Adicionar();
        FLinhas.DefinirValor(QStringLiteral("DIVIDA"), consulta.Valor(0).toInt());
        FLinhas.DefinirValor(QStringLiteral("IDNOTIFICACAOGERADA"), consulta.Valor(1).toInt());
        FLinhas.DefinirValor(QStringLiteral("REFDOCUMENTO"), consulta.Valor(2).toInt());
        FLinhas.DefinirValor(QStringLiteral("ID_GUIA_QUITACAO"), guia);
        FLinhas.DefinirValor(QStringLiteral("GUIA"), guia > 0 ? QStringLiteral("Sim") : QStringLiteral("Não"));
        FLinhas.DefinirValor(QStringLiteral("INSCRICAO_ORIGEM"), consulta.Valor(4).toString().trimmed());
        FLinhas.DefinirValor(QStringLiteral("LOTE"), consulta.Valor(5).toInt());
        FLinhas.DefinirValor(QStringLiteral("MODULO"), consulta.Valor(6).toString().trimmed());
        FLinhas.Gravar();
    }
    if (FLinhas.Quantidade() == 0)
        return false;
    // Filling leaves the cursor away from the top; the layout lookup below reads REFDOCUMENTO from
    // the current row, so the caption names the first row's layout.
    FLinhas.Primeiro();
    FLote = QString::number(lote);
    // The batch number is a whole number, so the conditions hold no outside text.
    const QDateTime geracao = TrazerCampo(AliasPadrao, QStringLiteral("KOLT_NOTIFICACOES_GERADAS"),
                                          QStringLiteral("DTGERACAO"), QStringLiteral("LOTE = ") + FLote,
                                          QString(), QString())
                                  .toDateTime();
    const QString layout = TrazerCampo(AliasPadrao, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"),
                                       QStringLiteral("DESCRICAO"),
                                       QStringLiteral("REFERENCIAL = ") +
                                           QString::number(FLinhas.Valor(QStringLiteral("REFDOCUMENTO")).toInt()),
                                       QString(), QString())
                               .toString()
                               .trimmed();
    // Without a generation date the QDate is invalid and its text is empty, so the brackets still
    // print, with only the label inside.
    FTitulo = QStringLiteral("[Lote ") + FLote + QStringLiteral("]   [Data de Geração ") +
              geracao.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("]   [Layout ") + layout + u']';
    return true;
}

// Moves the cursor of the same dataset that Linhas() exposes. Code walking the rows itself must
// expect its current row to change after a call to Documento, Guia, Guia_Id or an audit text.
QVariant TNotificacoesLote::Valor(int linha, const QString &campo)
{
    FLinhas.IrPara(linha);
    return FLinhas.Valor(campo);
}

QByteArray TNotificacoesLote::Documento(int linha)
{
    return DocumentoNotificacao(AliasPadrao, Valor(linha, QStringLiteral("IDNOTIFICACAOGERADA")).toInt());
}

QByteArray TNotificacoesLote::Guia(int linha)
{
    return GuiaNotificacao(AliasPadrao, Valor(linha, QStringLiteral("IDNOTIFICACAOGERADA")).toInt());
}

int TNotificacoesLote::Guia_Id(int linha)
{
    // The result is 0 for a row whose notice has no guide, since the query turns a null id into 0.
    return Valor(linha, QStringLiteral("ID_GUIA_QUITACAO")).toInt();
}

QString TNotificacoesLote::TextoAuditoriaNotificacao(int linha, const QString &filtro)
{
    return notlot_ComFiltro(QStringLiteral("Imprimiu a notificação [") +
                                QString::number(Valor(linha, QStringLiteral("REFDOCUMENTO")).toInt()) +
                                QStringLiteral("] para as dívidas de lote[") + FLote + u']',
                            filtro);
}

// The number shown is the guide's id, whereas the notice text shows the document reference, not
// the notice id.
QString TNotificacoesLote::TextoAuditoriaGuia(int linha, const QString &filtro)
{
    return notlot_ComFiltro(QStringLiteral("Imprimiu a Guia de Quitação [") + QString::number(Guia_Id(linha)) +
                                QStringLiteral("] para as dívidas de lote[") + FLote + u']',
                            filtro);
}
