/*
 * Builds batches of debts, generates one notice document per group of debts, and prints the stored
 * documents. A batch is saved, filled with items and moved through stages; Gerar then lists its
 * groups and runs GerarGrupo on them in chunks, marks the items of failed groups and closes the
 * batch if it may. The grouping (0 debt, 1 debtor, 2 origin inscription) decides the columns, keys
 * and filters used along the way. State kept between the groups of a run lives in FGeracao, which
 * exists from the start of the run until its failures are marked.
 */
#include "NotificacaoDividaLote.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "MesclaPDF.h"
#include "PaginasPreparadas.h"
#include "ProcessoPDF.h"
#include "RelToPDF.h"
#include "ServicosDicionario.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

namespace notiflote {

constexpr int ItemAguardando = 0;
constexpr int ItemGerado = 1;
constexpr int ItemFalhou = 4;
// Groups are confirmed in chunks of at least 2,000, and a run confirms in at
// most four: a chunk's groups write item rows and detail index entries spread
// over the whole batch (the groups go in the debtors' order, the items in
// the debts'), and every confirmation wrote those pages to disk again, so
// that a run with a chunk per 2,000 groups wrote more the longer the batch.
constexpr int GruposPorConfirmacao = 2000;
constexpr int ConfirmacoesPorExecucao = 4;

int GruposPorConfirmacaoDaExecucao(qsizetype grupos)
{
    // The division rounds up, so the chunks never exceed four. With 10,000 groups it gives 2,500
    // per chunk and four confirmations; with 5,000 it gives 1,250, which the minimum raises to
    // 2,000, for chunks of 2,000, 2,000 and 1,000.
    return int(std::max<qsizetype>(GruposPorConfirmacao, (grupos + ConfirmacoesPorExecucao - 1) / ConfirmacoesPorExecucao));
}

// The column of the items that names a group, by grouping.
QString CampoGrupoItem(int grupo)
{
    // The names carry the alias "LI." because they go into queries that join the debts. Gerar cuts
    // those three characters off with mid(3) for an update without an alias, so the prefix must
    // keep its length.
    switch (grupo) {
    case 0:
        return QStringLiteral("LI.ID_DIVIDA");
    case 1:
        return QStringLiteral("LI.ID_DEVEDOR");
    default:
        return QStringLiteral("LI.INSCRICAO_ORIGEM");
    }
}

// The columns of the debts a group list is grouped by.
QString ColunasGrupo(int grupo)
{
    // Grupos puts this list in its select, group by and order by, and reads the result by
    // position. A change of columns or of their order here has to be matched in that reading.
    switch (grupo) {
    case 0:
        return QStringLiteral("D.D000, D.D011, D.D019");
    case 1:
        return QStringLiteral("D.D011");
    default:
        return QStringLiteral("D.D011, D.D019");
    }
}

// The items of the batch that count: those whose debt is open, in
// agreement or in execution, not set aside (2, 3).
const QString ItensValidos = QStringLiteral(
    "from KOLT_NOTIFICACAO_LOTE_ITEM LI join KOLT_LDIVIDA D on D.D000 = LI.ID_DIVIDA "
    "where LI.ID_LOTE = :LOTE and D.D029 in (0, 1, 2) and coalesce(LI.ST_LOTE_ITEM, 0) not in (2, 3)");

// Columns are read by name, so the query must select the whole of ColunasLote. LerLote and
// LotesIndividuais both do.
TLoteNotificacao LoteDaConsulta(const TConsulta &c)
{
    TLoteNotificacao lote;
    lote.Id = c.Valor(QStringLiteral("ID_NOTIFICACAO_LOTE")).toInt();
    lote.Numero = c.Valor(QStringLiteral("NR_LOTE")).toInt();
    lote.Ano = c.Valor(QStringLiteral("ANO_LOTE")).toInt();
    lote.Descricao = c.Valor(QStringLiteral("DS_LOTE")).toString();
    lote.Abertura = c.Valor(QStringLiteral("DT_ABERTURA")).toDateTime();
    lote.Encerramento = c.Valor(QStringLiteral("DT_ENCERRAMENTO")).toDateTime();
    lote.Status = c.Valor(QStringLiteral("ST_LOTE")).toInt();
    lote.Etapa = c.Valor(QStringLiteral("ST_ETAPA")).toInt();
    // 0 is a real grouping (by debt), so a null column becomes -1, which Validar refuses as not
    // filled in.
    lote.Grupo = c.Valor(QStringLiteral("TP_GRUPO")).isNull() ? -1 : c.Valor(QStringLiteral("TP_GRUPO")).toInt();
    lote.Modelo = c.Valor(QStringLiteral("ID_MODELO_NOTIFICACAO")).toInt();
    lote.TipoSeq = c.Valor(QStringLiteral("TIPO_SEQ")).toInt();
    lote.SeqNum = c.Valor(QStringLiteral("SEQ_NUM")).toInt();
    lote.SeqAno = c.Valor(QStringLiteral("SEQ_ANO")).toInt();
    lote.Pdf = c.Valor(QStringLiteral("PDF")).toInt() == 1;
    // There is no column for this flag: status 3 is what marks a batch of individual notices, and
    // SalvarLote writes that status when the flag is set.
    lote.Individual = lote.Status == 3;
    return lote;
}

const QString ColunasLote = QStringLiteral(
    "ID_NOTIFICACAO_LOTE, NR_LOTE, ANO_LOTE, DS_LOTE, DT_ABERTURA, DT_ENCERRAMENTO, ST_LOTE, ST_ETAPA, TP_GRUPO, "
    "ID_MODELO_NOTIFICACAO, TIPO_SEQ, SEQ_NUM, SEQ_ANO, PDF");

// Opens no transaction of its own. PassarEtapa and VoltarEtapa call it inside theirs, so the stage
// changes together with the rows they touch.
void Etapa(int lote, int etapa)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_NOTIFICACAO_LOTE set ST_ETAPA = :ETAPA where ID_NOTIFICACAO_LOTE = :LOTE"),
                {{QStringLiteral("ETAPA"), etapa}, {QStringLiteral("LOTE"), lote}});
}

// A debt of a group, with what the notice's document shows of it.
struct TItemGrupo
{
    int Item = 0;
    int Divida = 0;
    QString Modulo;
    int Devedor = 0;
    QString Inscricao;
    int Notificacao = 0;
    QVariantList Valores;   // D010, D034, D035, D036, D004, D045, D029
};

// The way GerarGrupo makes the document when no FRenderizador is set. The report gets the debts as
// its first dataset and the numbering as its second; the parameter list is required by the call
// and dropped afterwards.
QByteArray RenderizarRelatorio(int modelo, TConjuntoDados &dividas, TConjuntoDados &numeracao)
{
    QByteArray pdf;
    QStringList parametros;
    RelToPDF(modelo, QList<TConjuntoDados *>{&dividas, &numeracao}, pdf, &parametros);
    return pdf;
}

// After a printed segment, the memory its documents held goes back to
// the system rather than staying with the process.
void DevolverMemoriaLivre()
{
#ifdef __GLIBC__
    // malloc_trim belongs to glibc. With another C library the body is empty and the call does
    // nothing.
    malloc_trim(0);
#endif
}

// "ID_DIVIDA = a or ID_DIVIDA = b ..." over the debts.
QString CondicaoDividas(const QList<int> &dividas)
{
    // The column has no alias, so the condition suits statements on a single table with ID_DIVIDA.
    // The callers return early on an empty list, so there is at least one debt to name.
    QStringList ids;
    for (int divida : dividas)
        ids.append(QString::number(divida));
    return AgruparListaComOR(ids, QStringLiteral("ID_DIVIDA"));
}

} // namespace notiflote

// ---- Batches

TLoteNotificacao TNotificacaoDividaLote::NovoLote()
{
    // Fills in a proposal and writes nothing. SalvarLote draws the number again under a lock, so
    // two clerks who are both shown number 8 do not end up saving the same one.
    TLoteNotificacao lote;
    lote.Ano = ServerToday().year();
    // With no batch in the year, max is null and toInt gives 0, so numbering starts at 1; after
    // batch 7 it proposes 8.
    lote.Numero = ValorUnicoSQL(AliasPadrao,
                                QStringLiteral("select max(NR_LOTE) from KOLT_NOTIFICACAO_LOTE where ANO_LOTE = :ANO"),
                                {{QStringLiteral("ANO"), lote.Ano}})
                      .toInt()
                  + 1;
    lote.Abertura = ServerNow();
    // The highest number over all years and batches, plus one. GerarGrupo treats it as a floor: a
    // notice takes this number or the next free one, whichever is higher.
    lote.SeqNum = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(SEQ_NUM) from KOLT_NOTIFICACOES_GERADAS"), {}).toInt() + 1;
    lote.SeqAno = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(SEQ_ANO) from KOLT_NOTIFICACOES_GERADAS"), {}).toInt();
    // No notice has a year yet, so the year of Info.Data is used when that date is valid, and the
    // server's year otherwise.
    if (lote.SeqAno == 0)
        lote.SeqAno = Info.Data.isValid() ? Info.Data.year() : lote.Ano;
    return lote;
}

TLoteNotificacao TNotificacaoDividaLote::LerLote(int id)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select ") + notiflote::ColunasLote
               + QStringLiteral(" from KOLT_NOTIFICACAO_LOTE where ID_NOTIFICACAO_LOTE = :ID"));
    c.Vincular(QStringLiteral("ID"), id);
    c.Executar();
    // A missing batch raises ERecusa, so callers can use the result without testing it.
    if (!c.Proximo())
        throw ERecusa(TituloLote, QStringLiteral("Lote de notificação %1 não encontrado.").arg(id));
    return notiflote::LoteDaConsulta(c);
}

QStringList TNotificacaoDividaLote::Validar(const TLoteNotificacao &lote)
{
    // The failures are gathered rather than stopping at the first, so SalvarLote can show them
    // together, one per line.
    QStringList falhas;
    if (lote.Grupo < 0 || lote.Grupo > 2)
        falhas.append(QStringLiteral("Forma de agrupamento de dividas não preenchido"));
    if (lote.Descricao.trimmed().isEmpty())
        falhas.append(QStringLiteral("Descrição do lote não preenchida"));
    if (lote.Modelo <= 0)
        falhas.append(QStringLiteral("Modelo de Notificação não preenchido"));
    return falhas;
}

void TNotificacaoDividaLote::SalvarLote(TLoteNotificacao &lote)
{
    const QStringList falhas = Validar(lote);
    if (!falhas.isEmpty())
        throw ERecusa(QStringLiteral("Validar Preenchimento"), falhas.join(QStringLiteral("\n")));
    // The changes are made on a copy that reaches the caller's object after the confirmation. If a
    // statement fails, the caller's batch keeps its old key, so a new batch is still seen as new
    // on the next try.
    TLoteNotificacao novo = lote;
    novo.Descricao = novo.Descricao.left(200);
    // Saving puts the batch at stage 1, an existing one included. An individual batch skips the
    // steps and goes straight to stage 3, the last one PassarEtapa can reach.
    novo.Etapa = 1;
    if (novo.Individual) {
        novo.Status = 3;
        novo.Etapa = 3;
    }
    TTransacao unidade(AliasPadrao);
    // Key 0 stands for a batch that is not in the table yet.
    const bool inserir = novo.Id == 0;
    if (inserir) {
        novo.Id = static_cast<int>(getGeneratorValor(QStringLiteral("KOLT_NOTIFICACAO_LOTE_G01"), 1));
        // The number is drawn within the batch's year and under a lock held by this transaction,
        // replacing whatever NovoLote proposed. An update keeps the number it was given.
        novo.Numero = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_NOTIFICACAO_LOTE"),
                                                QStringLiteral("NR_LOTE"),
                                                QStringLiteral("ANO_LOTE = %1").arg(novo.Ano));
    }
    // One set of values serves both statements below, so their parameter names have to stay the
    // same.
    const TValoresSQL valores = {
        {QStringLiteral("ID"), novo.Id},
        {QStringLiteral("NUMERO"), novo.Numero},
        {QStringLiteral("ANO"), novo.Ano},
        {QStringLiteral("DESCRICAO"), novo.Descricao},
        {QStringLiteral("ABERTURA"), novo.Abertura.isValid() ? novo.Abertura : ServerNow()},
        {QStringLiteral("STATUS"), novo.Status},
        {QStringLiteral("ETAPA"), novo.Etapa},
        {QStringLiteral("GRUPO"), novo.Grupo},
        {QStringLiteral("USUARIO"), Info.Codigo_Usuario},
        {QStringLiteral("MODELO"), novo.Modelo},
        {QStringLiteral("TIPO_SEQ"), novo.TipoSeq},
        {QStringLiteral("SEQ_NUM"), novo.SeqNum},
        {QStringLiteral("SEQ_ANO"), novo.SeqAno},
    };
    // The closing date is in neither statement: a new batch starts without one, and saving an
    // existing batch leaves its date as it was. EncerrarSePuder writes it.
    if (inserir)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE (ID_NOTIFICACAO_LOTE, NR_LOTE, ANO_LOTE, DS_LOTE, "
                                   "DT_ABERTURA, ST_LOTE, ST_ETAPA, TP_GRUPO, ID_USUARIO, ID_MODELO_NOTIFICACAO, TIPO_SEQ, "
                                   "SEQ_NUM, SEQ_ANO, TP_REGERACAO, TP_GERACAO_GUIA) values (:ID, :NUMERO, :ANO, :DESCRICAO, "
                                   ":ABERTURA, :STATUS, :ETAPA, :GRUPO, :USUARIO, :MODELO, :TIPO_SEQ, :SEQ_NUM, :SEQ_ANO, 0, 0)"),
                    valores);
    else
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_NOTIFICACAO_LOTE set NR_LOTE = :NUMERO, ANO_LOTE = :ANO, DS_LOTE = :DESCRICAO, "
                                   "DT_ABERTURA = :ABERTURA, ST_LOTE = :STATUS, ST_ETAPA = :ETAPA, TP_GRUPO = :GRUPO, "
                                   "ID_USUARIO = :USUARIO, ID_MODELO_NOTIFICACAO = :MODELO, TIPO_SEQ = :TIPO_SEQ, "
                                   "SEQ_NUM = :SEQ_NUM, SEQ_ANO = :SEQ_ANO where ID_NOTIFICACAO_LOTE = :ID"),
                    valores);
    unidade.Confirmar();
    lote = novo;
}

QList<TLoteNotificacao> TNotificacaoDividaLote::LotesIndividuais()
{
    QList<TLoteNotificacao> lotes;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select ") + notiflote::ColunasLote
               + QStringLiteral(" from KOLT_NOTIFICACAO_LOTE where ST_LOTE = 3 order by ANO_LOTE, NR_LOTE"));
    c.Executar();
    while (c.Proximo())
        lotes.append(notiflote::LoteDaConsulta(c));
    return lotes;
}

// ---- Items

namespace notiflote {

// The debts a batch may take (alias "A"), open, in agreement or in
// execution and not in the batch yet, that meet the composer's condition
// and are among the references, in key order, at most limite of them.
QString CondicaoNovasDividas(const QString &filtro, const QList<int> &referencias, int limite)
{
    // The text starts at " from", so it can follow the preview's select in DividasParaAdicionar as
    // well as InserirItem in AdicionarDividas. Both therefore pick the same debts for the same
    // arguments. The caller must bind :LOTE2.
    QString sql = QStringLiteral(
        " from KOLT_LDIVIDA A where A.D029 in (0, 1, 2) and not exists (select 1 from KOLT_NOTIFICACAO_LOTE_ITEM X "
        "where X.ID_LOTE = :LOTE2 and X.ID_DIVIDA = A.D000)");
    // The parentheses keep an "or" inside the filter from undoing the conditions on state and on
    // debts already in the batch.
    if (!filtro.trimmed().isEmpty())
        sql += QStringLiteral(" and (") + filtro + QLatin1Char(')');
    QStringList ids;
    for (int referencia : referencias)
        ids.append(QString::number(referencia));
    // With no references the condition is left out, so an empty list means no restriction rather
    // than no debts.
    if (!ids.isEmpty())
        sql += QStringLiteral(" and (") + AgruparListaComOR(ids, QStringLiteral("A.D000")) + QLatin1Char(')');
    sql += QStringLiteral(" order by A.D000");
    // The limit follows the order by, so it keeps the lowest debt keys. A limit of 0 or less takes
    // all of them.
    if (limite > 0)
        sql += QStringLiteral(" $$rows(%1)$$").arg(limite);
    return sql;
}

// A from clause with the debts under alias A must follow. Debtor and inscription are copied from
// the debt as it is when added, and the item starts in state 0. The select list matches the column
// list by position, ten of each.
const QString InserirItem = QStringLiteral(
    "insert into KOLT_NOTIFICACAO_LOTE_ITEM (ID_NOTIFICACAO_LOTE_ITEM, ID_DIVIDA, MODULO, ID_LOTE, ST_LOTE_ITEM, "
    "DT_ADICAO, ID_USUARIO, TP_GRUPO, ID_DEVEDOR, INSCRICAO_ORIGEM) "
    "select $$gen_id(KOLT_NOTIFICACAO_LOTE_ITEM_G01,1)$$, A.D000, A.D001, :LOTE, 0, :HOJE, :USUARIO, :GRUPO, A.D011, "
    "A.D019");

// Reads by position, so SqlItens and the select in DividasParaAdicionar have to deliver the same
// nine columns in the same order.
TItemNotificacao ItemDaConsulta(const TConsulta &c)
{
    TItemNotificacao item;
    // A null key becomes -1, which tells a debt offered for the batch from an item already saved
    // in it.
    item.Item = c.Valor(0).isNull() ? -1 : c.Valor(0).toInt();
    item.Divida = c.Valor(1).toInt();
    item.Modulo = c.Valor(2).toString().trimmed();
    item.Devedor = c.Valor(3).toInt();
    item.Nome = c.Valor(4).toString().trimmed();
    item.Inscricao = c.Valor(5).toString().trimmed();
    item.Status = c.Valor(6).toInt();
    item.Adicao = c.Valor(7).toDateTime();
    item.Valor = c.Valor(8).toDouble();
    return item;
}

} // namespace notiflote

// SqlItens leaves out generated items alone, so this list also holds those marked as failed (4)
// and those set aside (2, 3).
QList<TItemNotificacao> TNotificacaoDividaLote::ItensAguardando(int lote)
{
    QList<TItemNotificacao> itens;
    TConsulta c(AliasPadrao);
    c.Preparar(SqlItens());
    c.Vincular(QStringLiteral("LOTE"), lote);
    c.Executar();
    while (c.Proximo())
        itens.append(notiflote::ItemDaConsulta(c));
    return itens;
}

QList<TItemNotificacao> TNotificacaoDividaLote::DividasParaAdicionar(int lote, const QString &filtro,
                                                                     const QList<int> &referencias, int limite)
{
    // A preview that writes nothing: the debts come back in the shape of items, with a null key
    // and state 0, so a screen can show them beside the saved ones until SalvarItens stores the
    // chosen keys.
    QList<TItemNotificacao> dividas;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select cast(null as integer), A.D000, A.D001, A.D011, (select P.NOME_RAZAO from ROJ_PESSOA P "
                              "where P.ID_PESSOA = A.D011), A.D019, 0, cast(null as timestamp), A.D010")
               + notiflote::CondicaoNovasDividas(filtro, referencias, limite));
    c.Vincular(QStringLiteral("LOTE2"), lote);
    c.Executar();
    // The clock is read once, so all the debts offered carry the same moment of addition.
    const QDateTime hoje = ServerNow();
    while (c.Proximo()) {
        TItemNotificacao item = notiflote::ItemDaConsulta(c);
        item.Adicao = hoje;
        dividas.append(item);
    }
    return dividas;
}

void TNotificacaoDividaLote::SalvarItens(int lote, const QList<int> &adicionadas, const QList<int> &itensRemovidos)
{
    // Read before the transaction opens: it supplies the grouping copied to each new item and
    // raises if the batch does not exist.
    const TLoteNotificacao dados = LerLote(lote);
    TTransacao unidade(AliasPadrao);
    if (!adicionadas.isEmpty()) {
        TConsulta inserir(AliasPadrao);
        // The statement is prepared once and bound per debt. The not exists also sees rows
        // inserted earlier in this transaction, so a debt listed twice, or added meanwhile by an
        // already confirmed change, is inserted once and the repeat inserts nothing.
        inserir.Preparar(notiflote::InserirItem
                         + QStringLiteral(" from KOLT_LDIVIDA A where A.D000 = :DIVIDA and not exists (select 1 from "
                                          "KOLT_NOTIFICACAO_LOTE_ITEM X where X.ID_LOTE = :LOTE2 and X.ID_DIVIDA = A.D000)"));
        const QDateTime hoje = ServerNow();
        for (int divida : adicionadas) {
            inserir.Vincular(QStringLiteral("LOTE"), lote);
            inserir.Vincular(QStringLiteral("LOTE2"), lote);
            inserir.Vincular(QStringLiteral("HOJE"), hoje);
            inserir.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
            inserir.Vincular(QStringLiteral("GRUPO"), dados.Grupo);
            inserir.Vincular(QStringLiteral("DIVIDA"), divida);
            inserir.Executar();
        }
    }
    if (!itensRemovidos.isEmpty()) {
        TConsulta apagar(AliasPadrao);
        // Generated items (1) stay, because their notices still refer to them. The coalesce
        // matters for a null state: null <> 1 is not true in SQL, so such an item could not be
        // removed without it. Matching the batch too keeps a key from another batch out of reach.
        apagar.Preparar(QStringLiteral("delete from KOLT_NOTIFICACAO_LOTE_ITEM where ID_NOTIFICACAO_LOTE_ITEM = :ITEM "
                                       "and ID_LOTE = :LOTE and coalesce(ST_LOTE_ITEM, 0) <> 1"));
        for (int item : itensRemovidos) {
            apagar.Vincular(QStringLiteral("ITEM"), item);
            apagar.Vincular(QStringLiteral("LOTE"), lote);
            apagar.Executar();
        }
    }
    unidade.Confirmar();
}

int TNotificacaoDividaLote::AdicionarDividas(int lote, const QString &filtro, const QList<int> &referencias, int limite)
{
    const TLoteNotificacao dados = LerLote(lote);
    // The selection and the insert are one statement, so the debts do not travel to the program
    // and back as they do with SalvarItens.
    const QString sql = notiflote::InserirItem + notiflote::CondicaoNovasDividas(filtro, referencias, limite);
    TTransacao unidade(AliasPadrao);
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    c.Vincular(QStringLiteral("LOTE"), lote);
    c.Vincular(QStringLiteral("LOTE2"), lote);
    c.Vincular(QStringLiteral("HOJE"), ServerNow());
    c.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    c.Vincular(QStringLiteral("GRUPO"), dados.Grupo);
    c.Executar();
    // The rows inserted, which may be fewer than the references given: debts already in the batch,
    // or in a state other than 0, 1 and 2, are not counted.
    const int adicionadas = c.LinhasAfetadas();
    unidade.Confirmar();
    return adicionadas;
}

void TNotificacaoDividaLote::RemoverItens(int lote, const QList<int> &dividas)
{
    TTransacao unidade(AliasPadrao);
    TConsulta c(AliasPadrao);
    // Same rule as in SalvarItens, generated items stay, but here items are named by debt instead
    // of by their own key.
    c.Preparar(QStringLiteral("delete from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = :LOTE and ID_DIVIDA = :DIVIDA "
                              "and coalesce(ST_LOTE_ITEM, 0) <> 1"));
    for (int divida : dividas) {
        c.Vincular(QStringLiteral("LOTE"), lote);
        c.Vincular(QStringLiteral("DIVIDA"), divida);
        c.Executar();
    }
    unidade.Confirmar();
}

QString TNotificacaoDividaLote::SqlItens()
{
    // The inner join drops items whose debt no longer exists, while the left join keeps an item
    // whose debtor has no person row, with an empty name. Column order is fixed by ItemDaConsulta.
    return QStringLiteral(
        "select LI.ID_NOTIFICACAO_LOTE_ITEM, LI.ID_DIVIDA, LI.MODULO, LI.ID_DEVEDOR, P.NOME_RAZAO, LI.INSCRICAO_ORIGEM, "
        "LI.ST_LOTE_ITEM, LI.DT_ADICAO, D.D010 from KOLT_NOTIFICACAO_LOTE_ITEM LI "
        "join KOLT_LDIVIDA D on D.D000 = LI.ID_DIVIDA left join ROJ_PESSOA P on P.ID_PESSOA = LI.ID_DEVEDOR "
        "where LI.ID_LOTE = :LOTE and coalesce(LI.ST_LOTE_ITEM, 0) <> 1 order by LI.ID_DIVIDA");
}

void TNotificacaoDividaLote::PassarEtapa(int lote)
{
    const TLoteNotificacao dados = LerLote(lote);
    TTransacao unidade(AliasPadrao);
    // Stages 0 and 1 both go to 2, since VoltarEtapa leaves an emptied batch at 0. From 2 the
    // batch goes to 3, and from 3 on nothing changes.
    if (dados.Etapa <= 1) {
        const int itens = ValorUnicoSQL(AliasPadrao,
                                        QStringLiteral("select count(*) from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = :LOTE"),
                                        {{QStringLiteral("LOTE"), lote}})
                              .toInt();
        // Items count in any state here, so a batch holding nothing but failed items still passes.
        if (itens == 0)
            throw ERecusa(QStringLiteral("Passar Etapa"),
                          QStringLiteral("Deve-se adicionar dívidas ao lote de notificações a gerar."));
        notiflote::Etapa(lote, 2);
    } else if (dados.Etapa == 2) {
        notiflote::Etapa(lote, 3);
    }
    unidade.Confirmar();
}

void TNotificacaoDividaLote::VoltarEtapa(int lote)
{
    const TLoteNotificacao dados = LerLote(lote);
    TTransacao unidade(AliasPadrao);
    const TValoresSQL valores = {{QStringLiteral("LOTE"), lote}};
    // Going back from stage 0 or 1 empties the batch and leaves it at 0. Going back from a later
    // stage keeps the items but deletes their notices, and returns to 1.
    if (dados.Etapa <= 1) {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = :LOTE"), valores);
        notiflote::Etapa(lote, 0);
    } else {
        // The items are the path to the notices: both deletes find them through
        // ID_NOTIFICACAO_GERADA. They must therefore run before the update below clears that
        // column, and the details go before the notices they belong to.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("delete from KOLT_NOTIFICACOES_DETALHE where ID_NOTIFICACAO in (select "
                                   "ID_NOTIFICACAO_GERADA from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = :LOTE)"),
                    valores);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("delete from KOLT_NOTIFICACOES_GERADAS where IDNOTIFICACAOGERADA in (select "
                                   "ID_NOTIFICACAO_GERADA from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = :LOTE)"),
                    valores);
        // The items of the batch return to 0 whatever their state, so failed (4) and set-aside
        // ones (2, 3) are waiting again as well.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_NOTIFICACAO_LOTE_ITEM set ST_LOTE_ITEM = 0, ID_NOTIFICACAO_GERADA = null, "
                                   "DT_GERACAO = null where ID_LOTE = :LOTE"),
                    valores);
        notiflote::Etapa(lote, 1);
    }
    unidade.Confirmar();
}

// ---- Generation

TContagemNotificacoes TNotificacaoDividaLote::Contar(int lote)
{
    const TLoteNotificacao dados = LerLote(lote);
    const QString campo = notiflote::CampoGrupoItem(dados.Grupo);
    TConsulta c(AliasPadrao);
    // Two figures count items and two count groups. Grouped by debtor, with 3 generated debts of
    // one debtor and 2 waiting debts of another, Itens is 5, Geradas 3, Total 2 and Aguardando 1.
    // The inner case has no else, so generated items give null, which count(distinct) ignores.
    c.Preparar(QStringLiteral("select count(*), sum(case when LI.ST_LOTE_ITEM = 1 then 1 else 0 end), count(distinct ")
               + campo + QStringLiteral("), count(distinct case when coalesce(LI.ST_LOTE_ITEM, 0) <> 1 then ") + campo
               + QStringLiteral(" end) ") + notiflote::ItensValidos);
    c.Vincular(QStringLiteral("LOTE"), lote);
    c.Executar();
    TContagemNotificacoes contagem;
    // Over an empty batch the sum is null, which toInt turns into 0.
    if (c.Proximo()) {
        contagem.Itens = c.Valor(0).toInt();
        contagem.Geradas = c.Valor(1).toInt();
        contagem.Total = c.Valor(2).toInt();
        contagem.Aguardando = c.Valor(3).toInt();
    }
    return contagem;
}

QList<TGrupoNotificacao> TNotificacaoDividaLote::Grupos(int lote, bool reprocessar, const QString &filtro, int limite)
{
    const TLoteNotificacao dados = LerLote(lote);
    const QString colunas = notiflote::ColunasGrupo(dados.Grupo);
    // The value is the sum of D010 over the group's items, and the last column is 1 when at least
    // one of them is marked as failed (4).
    QString sql = QStringLiteral("select ") + colunas
                  + QStringLiteral(", P.NOME_RAZAO, sum(D.D010), max(case when LI.ST_LOTE_ITEM = 4 then 1 else 0 end) "
                                   "from KOLT_NOTIFICACAO_LOTE_ITEM LI join KOLT_LDIVIDA D on D.D000 = LI.ID_DIVIDA "
                                   "left join ROJ_PESSOA P on P.ID_PESSOA = D.D011 where LI.ID_LOTE = :LOTE and "
                                   "D.D029 in (0, 1, 2) and coalesce(LI.ST_LOTE_ITEM, 0) not in (2, 3)");
    // Without reprocessing, generated items drop out before grouping. A group with some items
    // generated is still listed, but its value adds up the remaining ones alone.
    if (!reprocessar)
        sql += QStringLiteral(" and coalesce(LI.ST_LOTE_ITEM, 0) <> 1");
    // Groups whose values do not add up to more than zero are not listed, so they get no notice.
    sql += QStringLiteral(" group by ") + colunas + QStringLiteral(", P.NOME_RAZAO having sum(D.D010) > 0");
    // The filter joins the having clause, not the where, so it can test sums and the failure mark.
    // Its fields must be grouped columns or aggregates, as PrepararFiltroGrupos supplies them.
    if (!filtro.trimmed().isEmpty())
        sql += QStringLiteral(" and (") + filtro + QLatin1Char(')');
    sql += QStringLiteral(" order by ") + colunas;
    if (limite > 0)
        sql += QStringLiteral(" $$rows(%1)$$").arg(limite);
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    c.Vincular(QStringLiteral("LOTE"), lote);
    c.Executar();
    QList<TGrupoNotificacao> grupos;
    while (c.Proximo()) {
        TGrupoNotificacao grupo;
        // The position runs along because the columns vary with the grouping. By debt the name is
        // column 3, after debt, debtor and inscription; by debtor it is column 1; by inscription
        // it is column 2.
        int coluna = 0;
        if (dados.Grupo == 0)
            grupo.Divida = c.Valor(coluna++).toInt();
        grupo.Devedor = c.Valor(coluna++).toInt();
        if (dados.Grupo != 1)
            grupo.Inscricao = c.Valor(coluna++).toString().trimmed();
        grupo.Nome = c.Valor(coluna++).toString().trimmed();
        grupo.Valor = c.Valor(coluna++).toDouble();
        grupo.Falha = c.Valor(coluna).toInt() == 1;
        grupos.append(grupo);
    }
    return grupos;
}

void TNotificacaoDividaLote::PrepararFiltroGrupos(TConstrutorDeFiltro &construtor, int grupo)
{
    // The fields offered here are written for the having clause of Grupos, with its aliases D, P
    // and LI, and must change along with that query.
    construtor.LimpaCampos();
    construtor.SetMode(TConstrutorDeFiltro::moSQL);
    construtor.ExibirLimite();
    const QString nil = QStringLiteral("nil");
    const QString normal = QStringLiteral("ECNORMAL");
    auto campo = [&](const QString &expressao, const QString &titulo, QChar tipo, int tamanho, int decimais,
                     const QString &tabela) { construtor.AddCampos(expressao, titulo, tipo, tamanho, decimais, tabela, normal); };
    // The debt and, further down, the inscription are offered just for the groupings that have
    // them in the group by; elsewhere the having clause could not use them.
    if (grupo == 0)
        campo(QStringLiteral("D.D000"), QStringLiteral("Código da Divida"), u'N', 10, 0, nil);
    campo(QStringLiteral("D.D011"), QStringLiteral("Código do Devedor"), u'N', 10, 0, nil);
    if (grupo != 1)
        campo(QStringLiteral("D.D019"), QStringLiteral("Inscrição Origem"), u'C', 20, 0, nil);
    // The debtor's name is the person's; the failure mark is that of any
    // item of the group.
    campo(QStringLiteral("P.NOME_RAZAO"), QStringLiteral("Nome do Devedor"), u'C', 100, 0, nil);
    campo(QStringLiteral("SUM(D.D010)"), QStringLiteral("Valor da Notificação"), u'N', 15, 2, nil);
    // These two entries are the choices for the "Falhou" field below, whose case expression yields
    // the same letters S and N.
    construtor.AddTabela(QStringLiteral("TB_FALHOU"), QStringLiteral("S"), u'C', QStringLiteral("S"));
    construtor.AddTabela(QStringLiteral("TB_FALHOU"), QStringLiteral("N"), u'C', QStringLiteral("N"));
    campo(QStringLiteral("(case when max(case when LI.ST_LOTE_ITEM = 4 then 1 else 0 end) = 1 then 'S' else 'N' end)"),
          QStringLiteral("Falhou"), u'C', 1, 0, QStringLiteral("TB_FALHOU"));
}

namespace notiflote {

// A run that takes at least a quarter of the batch's groups reads their
// items at once. Notice keys are drawn a hundred at a time.
constexpr int FracaoParaLeituraUnica = 4;
constexpr int ChavesPorReserva = 100;

// The items of the batch as a group's notice takes them, in the notice's
// order; the column after the debt's values names the item's group.
QString SelectItensGrupo(const QString &campoGrupo)
{
    // Positions matter: 0 to 5 describe the item, 6 to 12 are the debt's seven values, and 13 is
    // the group column that LerItensDosGrupos reads. The text ends in a where clause, so callers
    // can add " and ..." to it.
    return QStringLiteral("select LI.ID_NOTIFICACAO_LOTE_ITEM, LI.ID_DIVIDA, LI.MODULO, LI.ID_DEVEDOR, LI.INSCRICAO_ORIGEM, "
                          "LI.ID_NOTIFICACAO_GERADA, D.D010, D.D034, D.D035, D.D036, D.D004, D.D045, D.D029, ")
           + campoGrupo + QLatin1Char(' ') + ItensValidos;
}

// The first item in this order gives the notice its debt and module and is the one an earlier
// notice is looked for by. Ending on the debt key settles ties, so the same items lead to the same
// first one in each run.
const QString OrdemItensGrupo = QStringLiteral(" order by LI.MODULO, LI.INSCRICAO_ORIGEM, D.D045, LI.ID_DIVIDA");

TItemGrupo ItemGrupoDaConsulta(const TConsulta &c)
{
    TItemGrupo item;
    item.Item = c.Valor(0).toInt();
    item.Divida = c.Valor(1).toInt();
    item.Modulo = c.Valor(2).toString().trimmed();
    item.Devedor = c.Valor(3).toInt();
    item.Inscricao = c.Valor(4).toString().trimmed();
    item.Notificacao = c.Valor(5).toInt();
    // The seven values are kept in select order, D010 to D029, which is the order in which
    // PreencherDividas copies them to fields 1 to 7.
    for (int coluna = 6; coluna <= 12; ++coluna)
        item.Valores.append(c.Valor(coluna));
    return item;
}

// What names a group among the items: the debt, the debtor or the origin
// inscription.
QVariant ValorDoGrupo(int agrupamento, const TGrupoNotificacao &grupo)
{
    // Returns a number for debt and debtor and text for the inscription, so the value can be bound
    // to a query as it is or turned into a hash key by ChaveDoGrupo.
    switch (agrupamento) {
    case 0:
        return grupo.Divida;
    case 1:
        return grupo.Devedor;
    default:
        return grupo.Inscricao;
    }
}

QString ChaveDoGrupo(int agrupamento, const QVariant &valor)
{
    // The key is built both from the group list and from item rows, so both forms have to come out
    // equal. "A12  " from a row and "A12" from the list both give "A12"; debt 57 gives "57"
    // whatever numeric type the database returned.
    return agrupamento == 2 ? valor.toString().trimmed() : QString::number(valor.toInt());
}

// The notice's numbering.
struct TNumeracao
{
    // The structure is filled by position in braces, and all three members are int. If their order
    // changed, those lines would still compile and put the values in the wrong places.
    int SeqNum = 0;
    int SeqAno = 0;
    int TipoSeq = 0;
};

// An earlier notice of the group's first debt in the batch, which the new
// one replaces under its number: the item's own, else the newest of the
// debt, else the newest whose details name the debt. 0 when none.
int NotificacaoAnterior(const TLoteNotificacao &lote, const TItemGrupo &primeiro)
{
    const TValoresSQL chave = {{QStringLiteral("LOTE"), lote.Id},
                               {QStringLiteral("DIVIDA"), primeiro.Divida},
                               {QStringLiteral("MODULO"), primeiro.Modulo},
                               {QStringLiteral("GRUPO"), lote.Grupo}};
    int notificacao = 0;
    // The item may still name a notice that has since been deleted, so its key is looked up before
    // it is believed. If there is no such row, the searches below go on.
    if (primeiro.Notificacao > 0)
        notificacao = ValorUnicoSQL(AliasPadrao,
                                    QStringLiteral("select IDNOTIFICACAOGERADA from KOLT_NOTIFICACOES_GERADAS where "
                                                   "IDNOTIFICACAOGERADA = :ID"),
                                    {{QStringLiteral("ID"), primeiro.Notificacao}})
                          .toInt();
    // Finds notices whose own row names this debt. That row carries the first debt of the group
    // alone, so a notice in which this debt came later is not found here but in the search by
    // details.
    if (notificacao == 0)
        notificacao = ValorUnicoSQL(AliasPadrao,
                                    QStringLiteral("select max(IDNOTIFICACAOGERADA) from KOLT_NOTIFICACOES_GERADAS where "
                                                   "LOTE = :LOTE and DIVIDA = :DIVIDA and MODULO = :MODULO and TIPO_GRUPO = :GRUPO"),
                                    chave)
                          .toInt();
    if (notificacao == 0)
        notificacao = ValorUnicoSQL(AliasPadrao,
                                    // Found from the debt's detail rows, not by walking the batch's notices.
                                    QStringLiteral("select max(N.IDNOTIFICACAOGERADA) from KOLT_NOTIFICACOES_DETALHE X join "
                                                   "KOLT_NOTIFICACOES_GERADAS N on N.IDNOTIFICACAOGERADA = X.ID_NOTIFICACAO "
                                                   "where X.ID_DIVIDA = :DIVIDA and X.MODULO = :MODULO and N.LOTE = :LOTE "
                                                   "and N.TIPO_GRUPO = :GRUPO"),
                                    chave)
                          .toInt();
    return notificacao;
}

// Deletes the earlier notice with its details; its numbering.
TNumeracao ApagarNotificacao(int notificacao, const TLoteNotificacao &lote)
{
    // These values stand if the notice's row cannot be read: number 0 with the batch's year and
    // type. Otherwise the row's own numbering replaces them, and it has to be read before the row
    // is deleted.
    TNumeracao numeracao{0, lote.SeqAno, lote.TipoSeq};
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select SEQ_NUM, SEQ_ANO, TIPO_SEQ from KOLT_NOTIFICACOES_GERADAS where "
                              "IDNOTIFICACAOGERADA = :ID"));
    c.Vincular(QStringLiteral("ID"), notificacao);
    c.Executar();
    if (c.Proximo())
        numeracao = {c.Valor(0).toInt(), c.Valor(1).toInt(), c.Valor(2).toInt()};
    // The details go first, since they refer to the notice. The caller then inserts the new notice
    // under the same key, in the same transaction.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_NOTIFICACOES_DETALHE where ID_NOTIFICACAO = :ID"),
                {{QStringLiteral("ID"), notificacao}});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_NOTIFICACOES_GERADAS where IDNOTIFICACAOGERADA = :ID"),
                {{QStringLiteral("ID"), notificacao}});
    return numeracao;
}

// The document's data: the notice's debts, their values set by the
// fields' positions (in the order they are added).
void PreencherDividas(TConjuntoDados &dividas, const QList<TItemGrupo> &itens, int notificacao, int lote)
{
    // The order of these names fixes the positions 0 to 14 used below, so a new field belongs at
    // the end. MODULO, INSCRICAO_ORIGEM and D004 are text; D010, D034, D035, D036 and D045 are
    // Double; the rest, D000 and D029 among them, are Int.
    for (const char *campo : {"D000", "D010", "D034", "D035", "D036", "D004", "D045", "D029", "ID_NOTIFICACAO_GERADA",
                              "ID_NOTIFICACAO_LOTE_ITEM", "ID_DIVIDA", "MODULO", "ID_LOTE", "ID_DEVEDOR", "INSCRICAO_ORIGEM"})
        dividas.AdicionarCampo(NovoCampo(QString::fromLatin1(campo),
                                         QByteArray(campo) == "MODULO" || QByteArray(campo) == "INSCRICAO_ORIGEM"
                                                 || QByteArray(campo) == "D004"
                                             ? QMetaType::QString
                                         : QByteArray(campo).startsWith("D0") && QByteArray(campo) != "D000"
                                                 && QByteArray(campo) != "D029"
                                             ? QMetaType::Double
                                             : QMetaType::Int,
                                         QString::fromLatin1(campo)));
    dividas.CriarDados();
    // D010 .. D029: the item's values, in their order.
    constexpr int valores = 7;
    for (const TItemGrupo &divida : itens) {
        dividas.Adicionar();
        // The debt's key goes into two fields, D000 here and ID_DIVIDA at position 10, so a report
        // can use either name.
        dividas.DefinirValor(0, divida.Divida);
        // QList::value returns an empty QVariant beyond the end, so an item with fewer than seven
        // values leaves fields blank instead of failing.
        for (int i = 0; i < valores; ++i)
            dividas.DefinirValor(1 + i, divida.Valores.value(i));
        dividas.DefinirValor(8, notificacao);
        dividas.DefinirValor(9, divida.Item);
        dividas.DefinirValor(10, divida.Divida);
        dividas.DefinirValor(11, divida.Modulo);
        dividas.DefinirValor(12, lote);
        dividas.DefinirValor(13, divida.Devedor);
        dividas.DefinirValor(14, divida.Inscricao);
        dividas.Gravar();
    }
    // Adding records leaves the dataset at the last one; the report is handed a dataset standing
    // at the first.
    dividas.Primeiro();
}

void PreencherNumeracao(TConjuntoDados &numeracao, const TNumeracao &valores)
{
    // The numbering dataset holds a single record with number and year. The sequence type is
    // stored with the notice but is not passed to the document.
    numeracao.AdicionarCampo(NovoCampo(QStringLiteral("SEQ_NUM"), QMetaType::Int, QStringLiteral("SEQ_NUM")));
    numeracao.AdicionarCampo(NovoCampo(QStringLiteral("SEQ_ANO"), QMetaType::Int, QStringLiteral("SEQ_ANO")));
    numeracao.CriarDados();
    numeracao.Adicionar();
    numeracao.DefinirValor(QStringLiteral("SEQ_NUM"), valores.SeqNum);
    numeracao.DefinirValor(QStringLiteral("SEQ_ANO"), valores.SeqAno);
    numeracao.Gravar();
    numeracao.Primeiro();
}

} // namespace notiflote

namespace notiflote {

// The items of the run's groups, by the group's key, in one read of the
// batch's items. (A read per slice of groups, naming their keys, made
// Firebird walk the whole batch for every slice.)
QHash<QString, QList<TItemGrupo>> LerItensDosGrupos(const TLoteNotificacao &lote, const QList<TGrupoNotificacao> &grupos)
{
    QHash<QString, QList<TItemGrupo>> itens;
    // The keys are put in with empty lists first, so the hash knows which groups belong to the
    // run. Rows of groups left out by a filter or a limit then find no entry below and are
    // skipped.
    for (const TGrupoNotificacao &grupo : grupos)
        itens.insert(ChaveDoGrupo(lote.Grupo, ValorDoGrupo(lote.Grupo, grupo)), {});
    TConsulta c(AliasPadrao);
    c.Preparar(SelectItensGrupo(CampoGrupoItem(lote.Grupo)) + OrdemItensGrupo);
    c.Vincular(QStringLiteral("LOTE"), lote.Id);
    c.Executar();
    while (c.Proximo()) {
        // Column 13 is the group column that SelectItensGrupo adds last.
        const auto grupo = itens.find(ChaveDoGrupo(lote.Grupo, c.Valor(13)));
        if (grupo != itens.end())
            grupo->append(ItemGrupoDaConsulta(c));
    }
    return itens;
}

// The group's items read now, one group alone.
QList<TItemGrupo> LerItensDoGrupo(const TLoteNotificacao &lote, const TGrupoNotificacao &grupo)
{
    const QString campo = CampoGrupoItem(lote.Grupo);
    TConsulta c(AliasPadrao);
    // Items already generated are included, since ItensValidos leaves out states 2 and 3 alone. A
    // notice made again therefore covers the whole group, not just the items still waiting.
    c.Preparar(SelectItensGrupo(campo) + QStringLiteral(" and ") + campo + QStringLiteral(" = :VALOR") + OrdemItensGrupo);
    c.Vincular(QStringLiteral("LOTE"), lote.Id);
    c.Vincular(QStringLiteral("VALOR"), ValorDoGrupo(lote.Grupo, grupo));
    c.Executar();
    QList<TItemGrupo> itens;
    while (c.Proximo())
        itens.append(ItemGrupoDaConsulta(c));
    return itens;
}

} // namespace notiflote

// What a generation run keeps between its groups, so that a group pays
// for its own writes only: the items of the groups ahead, read a slice at
// a time; notice keys drawn ahead; the next notice number while this
// transaction holds the numbering's lock.
struct TNotificacaoDividaLote::TGeracao
{
    // The batch held notices when the run began: each group then looks
    // for an earlier notice of its own, as it does when a group of this
    // run already covered one of its debts.
    bool LoteComNotificacoes = false;
    QSet<int> Notificadas;   // debts covered by a notice of this run

    // The items of the run's groups by the group's key, read at once when
    // the run takes a good part of the batch; otherwise each group reads
    // its own.
    bool ItensLidos = false;
    QHash<QString, QList<notiflote::TItemGrupo>> Itens;

    // The keys from ProximaChave to UltimaChave are drawn and unused. The initial 0 and -1 form an
    // empty range, so the first new notice makes GerarGrupo draw a block.
    qint64 ProximaChave = 0;
    qint64 UltimaChave = -1;

    // The next number while the lock is held (0: not held). Shared with
    // the unit's after-commit step that lets it go.
    std::shared_ptr<int> ProximoNumero = std::make_shared<int>(0);

    QDateTime Inicio;   // the server's clock when the run began
    // Time passed since Inicio. The sum of the two dates each notice by the server's clock without
    // asking the server again per group.
    QElapsedTimer Relogio;
};

// Defined after TGeracao because destroying a std::unique_ptr needs the complete type it points
// to.
TNotificacaoDividaLote::TNotificacaoDividaLote() = default;
TNotificacaoDividaLote::~TNotificacaoDividaLote() = default;

// Runs in three steps: generate the groups, mark the items of those that failed, then close the
// batch if the run was not interrupted. The groups are listed once at the start, and the indexes
// passed around later refer to that list.
TResultadoGeracao TNotificacaoDividaLote::Gerar(int lote, bool reprocessar, const QString &filtro, int limite,
                                                IControleProgresso *progresso)
{
    const TLoteNotificacao dados = LerLote(lote);
    const TContagemNotificacoes contagem = Contar(lote);
    if (contagem.Itens == 0)
        throw ERecusa(QStringLiteral("Gerar Lote"), QStringLiteral("Deve-se adicionar dívidas ao lote de notificações a gerar."));
    const QList<TGrupoNotificacao> grupos = Grupos(lote, reprocessar, filtro, limite);
    // Text that names a group, shown on the status line and stored in Item of each failure so the
    // clerk can tell which group failed.
    auto valor = [&](int i) {
        const TGrupoNotificacao &g = grupos.at(i);
        return dados.Grupo == 0   ? QString::number(g.Divida)
               : dados.Grupo == 1 ? QString::number(g.Devedor)
                                  : g.Inscricao;
    };
    // The status line names the group at hand and how far the run is.
    const QString prefixo = dados.Grupo == 0   ? QStringLiteral("Gerando notificação para a divida: ")
                            : dados.Grupo == 1 ? QStringLiteral("Gerando notificação para o devedor: ")
                                               : QStringLiteral("Gerando notificação para a inscrição: ");
    // Counted over the batch's groups: those done before this run first.
    const int anteriores = reprocessar ? 0 : std::max(0, contagem.Total - contagem.Aguardando);
    // The list can hold more groups than Contar found, because grouping 2 lists by debtor and
    // inscription while the count takes the inscription alone. The maximum keeps the position from
    // passing the total.
    const int total = std::max<int>(contagem.Total, anteriores + int(grupos.size()));
    auto nome = [&](int i) {
        return prefixo + QStringLiteral("%1 (%2/%3)").arg(valor(i)).arg(anteriores + i + 1).arg(total);
    };
    FGeracao = std::make_unique<TGeracao>();
    // One row is enough to know that the batch has notices, so the query stops at the first.
    FGeracao->LoteComNotificacoes =
        !ValorUnicoSQL(AliasPadrao,
                       QStringLiteral("select IDNOTIFICACAOGERADA from KOLT_NOTIFICACOES_GERADAS where LOTE = :LOTE $$rows(1)$$"),
                       {{QStringLiteral("LOTE"), lote}})
             .isNull();
    // With 1,000 groups in the batch, a run of 250 reads the items at once (250 * 4 reaches
    // 1,000), while a run of 249 leaves each group to read its own.
    if (grupos.size() * notiflote::FracaoParaLeituraUnica >= contagem.Total) {
        FGeracao->Itens = notiflote::LerItensDosGrupos(dados, grupos);
        FGeracao->ItensLidos = true;
    }
    FGeracao->Inicio = ServerNow();
    FGeracao->Relogio.start();

    FFalhas.clear();
    TExecucaoLote execucao(AliasPadrao, progresso);
    // Groups are confirmed in chunks: a confirmation per group made a run
    // wait on the disk for each notice. A group that fails is still undone
    // alone (its chunk runs again group by group).
    execucao.ConfirmarACada(notiflote::GruposPorConfirmacaoDaExecucao(grupos.size()));
    // The audit line of each debt joins its group's unit.
    const TAuditoriaSemPontoSalvamento auditoria;
    const TResultadoLote fim = execucao.Executar(grupos.size(), QStringLiteral("Gerando notificações"), nome, [&](int i) {
        try {
            GerarGrupo(dados, grupos, i);
        } catch (...) {
            // The group's unit is undone, and with it, maybe, the lock:
            // the next number is read again under a lock taken anew.
            *FGeracao->ProximoNumero = 0;
            // The exception goes on to the run, which has to undo the group and record the
            // refusal.
            throw;
        }
    });

    // A failed group left nothing of itself but the mark on its items, put
    // by a second run: a group whose mark fails is listed again with why.
    FFalhas = execucao.Recusas();
    for (TRecusaLote &falha : FFalhas)
        falha.Item = valor(falha.Indice);
    // A copy, because the marking run walks this list and its own refusals are appended to FFalhas
    // afterwards.
    const QList<TRecusaLote> falhas = FFalhas;
    TExecucaoLote marcacao(AliasPadrao, progresso);
    marcacao.Executar(
        int(falhas.size()), QStringLiteral("Marcando dívidas com erro"),
        [&](int i) { return falhas.at(i).Item; },
        [&](int i) {
            // Two lists are chained here: i counts the failures, and the failure's Indice leads to
            // the group.
            const TGrupoNotificacao &g = grupos.at(falhas.at(i).Indice);
            const QString campo = notiflote::CampoGrupoItem(dados.Grupo);
            // The update has no alias, so mid(3) turns "LI.ID_DEVEDOR" into "ID_DEVEDOR".
            // Inscriptions are compared trimmed on both sides because Grupos trimmed the value it
            // read. Items set aside (2, 3) keep their state.
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_NOTIFICACAO_LOTE_ITEM set ST_LOTE_ITEM = 4 where ID_LOTE = :LOTE and "
                                       "coalesce(ST_LOTE_ITEM, 0) not in (2, 3) and ")
                            + (dados.Grupo == 2 ? QStringLiteral("trim(INSCRICAO_ORIGEM) = trim(:VALOR)")
                                                : campo.mid(3) + QStringLiteral(" = :VALOR")),
                        {{QStringLiteral("LOTE"), lote}, {QStringLiteral("VALOR"), notiflote::ValorDoGrupo(dados.Grupo, g)}});
        });
    FFalhas.append(marcacao.Recusas());
    FGeracao.reset();

    TResultadoGeracao resultado;
    // The figures come from the generation run. Failures while marking are added to FFalhas but do
    // not change these counts.
    resultado.Geradas = fim.Concluidos;
    resultado.Falhas = fim.Recusados;
    resultado.Interrompido = fim.Interrompido;
    // An interrupted run left groups undone, so closing is not considered. A filter or a limit
    // also counts as a partial run, which EncerrarSePuder treats more strictly.
    if (!resultado.Interrompido)
        EncerrarSePuder(dados, !filtro.trimmed().isEmpty() || limite > 0, resultado);
    return resultado;
}


// Writes one notice in full: the notice row with its document, a detail row per debt, the new
// state of the items and the audit lines. They share one unit, so a failure leaves none of them
// behind. FGeracao must exist, which Gerar sees to.
void TNotificacaoDividaLote::GerarGrupo(const TLoteNotificacao &lote, const QList<TGrupoNotificacao> &grupos, int indice)
{
    TGeracao &geracao = *FGeracao;
    // The group's unit joins the chunk around it without a savepoint: a
    // failure undoes the chunk, which then runs group by group, each
    // with its savepoint.
    TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
    const TGrupoNotificacao &grupo = grupos.at(indice);
    QList<notiflote::TItemGrupo> itens;
    if (geracao.ItensLidos)
        itens = geracao.Itens.value(notiflote::ChaveDoGrupo(lote.Grupo, notiflote::ValorDoGrupo(lote.Grupo, grupo)));
    // Where an earlier notice may exist, the group reads its items again
    // and looks for it, as things stand now.
    bool procurarAnterior = geracao.LoteComNotificacoes || !geracao.ItensLidos;
    // A debt may already have got a notice from an earlier group of this run. The items read in
    // advance do not know of it, so such a group is read again as well.
    for (const notiflote::TItemGrupo &item : std::as_const(itens))
        procurarAnterior = procurarAnterior || geracao.Notificadas.contains(item.Divida);
    if (procurarAnterior)
        itens = notiflote::LerItensDoGrupo(lote, grupo);
    // Debts may have left the valid states since the groups were listed. Such a group ends without
    // a notice and does not count as a failure.
    if (itens.isEmpty()) {
        unidade.Confirmar();
        return;
    }
    const notiflote::TItemGrupo &primeiro = itens.first();

    // The notice: an earlier one of this debt in the batch is replaced,
    // keeping its key and its number.
    int notificacao = procurarAnterior ? notiflote::NotificacaoAnterior(lote, primeiro) : 0;
    notiflote::TNumeracao numeracao;
    if (notificacao > 0) {
        numeracao = notiflote::ApagarNotificacao(notificacao, lote);
    } else {
        // Keys come in blocks of 100 to save a round trip per notice: if the draw returns 500,
        // notices take 401 to 500 before the next draw. A key used by a group that is then undone
        // is not used again, which leaves a gap.
        if (geracao.ProximaChave > geracao.UltimaChave) {
            geracao.UltimaChave = getGeneratorValor(QStringLiteral("KOLT_NOTIFICACOES_GERADAS_G01"), notiflote::ChavesPorReserva);
            geracao.ProximaChave = geracao.UltimaChave - notiflote::ChavesPorReserva + 1;
        }
        notificacao = static_cast<int>(geracao.ProximaChave++);
        // The lock on the numbering stays with the transaction: the
        // groups after the first count on from the number it read.
        int &proximo = *geracao.ProximoNumero;
        // 0 means this transaction has not read the number yet. It is read under the lock once,
        // and the following groups count on from it in memory.
        if (proximo == 0) {
            proximo = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_NOTIFICACOES_GERADAS"),
                                                QStringLiteral("SEQ_NUM"), QString());
            // Confirming releases the lock, after which others may take numbers, so the remembered
            // one is dropped and the next chunk reads it afresh. The step holds its own
            // shared_ptr, so the number it resets stays alive as long as the step does.
            unidade.AposConfirmar([numero = geracao.ProximoNumero] { *numero = 0; });
        }
        // If the table's next number is 120 and the batch asks for 200, this notice takes 200 and
        // the next one 201. If the table is already at 250, the batch's number has no effect.
        numeracao = {std::max(proximo, lote.SeqNum), lote.SeqAno, lote.TipoSeq};
        proximo = numeracao.SeqNum + 1;
    }

    TConjuntoDados dividas(QStringLiteral("TB_Dados"));
    notiflote::PreencherDividas(dividas, itens, notificacao, lote.Id);
    TConjuntoDados dadosNumeracao(QStringLiteral("TB_Numeracao"));
    notiflote::PreencherNumeracao(dadosNumeracao, numeracao);
    // A renderer set from outside takes precedence over the report engine. The resulting bytes are
    // stored with the notice, and printing reads them back instead of rendering again.
    const QByteArray documento = FRenderizador ? FRenderizador(lote.Modelo, dividas, dadosNumeracao)
                                               : notiflote::RenderizarRelatorio(lote.Modelo, dividas, dadosNumeracao);

    const QDateTime agora = geracao.Inicio.addMSecs(geracao.Relogio.elapsed());
    // The row names the group's first debt and its module; the others are found through the detail
    // rows. A replaced notice comes back under its old key, which ApagarNotificacao has just
    // freed.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, DIVIDA, MODULO, LOTE, DTGERACAO, "
                               "REFDOCUMENTO, USUARIO, TIPO_GRUPO, TIPO_SEQ, SEQ_NUM, SEQ_ANO, DOCUMENTO) values (:ID, :DIVIDA, "
                               ":MODULO, :LOTE, :AGORA, :MODELO, :USUARIO, :GRUPO, :TIPO_SEQ, :SEQ_NUM, :SEQ_ANO, :DOCUMENTO)"),
                {{QStringLiteral("ID"), notificacao},
                 {QStringLiteral("DIVIDA"), primeiro.Divida},
                 {QStringLiteral("MODULO"), primeiro.Modulo},
                 {QStringLiteral("LOTE"), lote.Id},
                 {QStringLiteral("AGORA"), agora},
                 {QStringLiteral("MODELO"), lote.Modelo},
                 {QStringLiteral("USUARIO"), Info.Codigo_Usuario},
                 {QStringLiteral("GRUPO"), lote.Grupo},
                 {QStringLiteral("TIPO_SEQ"), numeracao.TipoSeq},
                 {QStringLiteral("SEQ_NUM"), numeracao.SeqNum},
                 {QStringLiteral("SEQ_ANO"), numeracao.SeqAno},
                 {QStringLiteral("DOCUMENTO"), documento}});

    // This statement and the item update below are prepared once and bound again for each debt of
    // the group.
    TConsulta detalhe(AliasPadrao);
    detalhe.Preparar(QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, MODULO, DEVEDOR, "
                                    "INSCRICAO_ORIGEM) values (:ID, :DIVIDA, :MODULO, :DEVEDOR, :INSCRICAO)"));
    TConsulta item(AliasPadrao);
    item.Preparar(QStringLiteral("update KOLT_NOTIFICACAO_LOTE_ITEM set ST_LOTE_ITEM = 1, ID_NOTIFICACAO_GERADA = :ID, "
                                 "DT_GERACAO = :AGORA where ID_NOTIFICACAO_LOTE_ITEM = :ITEM"));
    QStringList auditoria;
    for (const notiflote::TItemGrupo &divida : std::as_const(itens)) {
        detalhe.Vincular(QStringLiteral("ID"), notificacao);
        detalhe.Vincular(QStringLiteral("DIVIDA"), divida.Divida);
        detalhe.Vincular(QStringLiteral("MODULO"), divida.Modulo);
        detalhe.Vincular(QStringLiteral("DEVEDOR"), divida.Devedor);
        detalhe.Vincular(QStringLiteral("INSCRICAO"), divida.Inscricao);
        detalhe.Executar();
        // The item moves to state 1 and points to its notice. VoltarEtapa and NotificacaoAnterior
        // find the notice again through this key, and DT_GERACAO repeats the moment stored with
        // the notice itself.
        item.Vincular(QStringLiteral("ID"), notificacao);
        item.Vincular(QStringLiteral("AGORA"), agora);
        item.Vincular(QStringLiteral("ITEM"), divida.Item);
        item.Executar();
        auditoria.append(QStringLiteral("Gerou notificação de referencial [%1] para a dívida [%2]. Usuário: %3")
                             .arg(lote.Modelo)
                             .arg(divida.Divida)
                             .arg(Info.Codigo_Usuario));
        // The set is not rolled back with the transaction. A debt left in it by an undone group
        // merely makes the next attempt read the items again and look for an earlier notice, which
        // it will not find.
        geracao.Notificadas.insert(divida.Divida);
    }
    // The group's audit lines, a line per debt, their references drawn in
    // one step.
    AuditarVariosNoPrograma(auditoria);
    unidade.Confirmar();
}

// Decides on closing from a fresh count of the batch and reports through resultado, setting
// NenhumaGerada or Encerrado. With no item generated it stops there, and the batch stays open.
void TNotificacaoDividaLote::EncerrarSePuder(const TLoteNotificacao &lote, bool comFiltro, TResultadoGeracao &resultado)
{
    const TContagemNotificacoes contagem = Contar(lote.Id);
    if (contagem.Geradas == 0) {
        resultado.NenhumaGerada = true;
        return;
    }
    // The batch closes without asking when all its valid items are generated, or when an
    // unfiltered run had no failures. The second case covers items that could not be listed, such
    // as groups whose values do not exceed zero.
    bool encerrar = contagem.Geradas == contagem.Itens || (resultado.Falhas == 0 && !comFiltro);
    // Reached with failures in a full run, where the clerk decides. After a filtered or limited
    // run the rest of the batch is still expected, so nothing is asked and it stays open.
    if (!encerrar && !comFiltro)
        encerrar = Dialogos().Pergunta(TituloLote, QStringLiteral("Deseja encerrar lote mesmo este contendo Erros e/ou "
                                                                  "Notificações Não Geradas no Processamento?"));
    if (!encerrar)
        return;
    TTransacao unidade(AliasPadrao);
    // An individual batch keeps status 3, since LotesIndividuais finds it by that status and it
    // has to remain available for further notices. Other batches go to 1.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_NOTIFICACAO_LOTE set ST_LOTE = case when ST_LOTE = 3 then 3 else 1 end, "
                               "DT_ENCERRAMENTO = :AGORA where ID_NOTIFICACAO_LOTE = :LOTE"),
                {{QStringLiteral("AGORA"), ServerNow()}, {QStringLiteral("LOTE"), lote.Id}});
    unidade.Confirmar();
    resultado.Encerrado = true;
}

// ---- Printing

QList<TDividaNotificada> TNotificacaoDividaLote::DividasDaNotificacao(int notificacao)
{
    QList<TDividaNotificada> dividas;
    TConsulta c(AliasPadrao);
    // The left join keeps a debt of the notice even when its item was removed or now points to
    // another notice; the two dates are then empty.
    c.Preparar(QStringLiteral("select ND.ID_DIVIDA, ND.MODULO, LI.DT_ADICAO, LI.DT_GERACAO, ND.INSCRICAO_ORIGEM "
                              "from KOLT_NOTIFICACOES_DETALHE ND join KOLT_NOTIFICACOES_GERADAS N on "
                              "N.IDNOTIFICACAOGERADA = ND.ID_NOTIFICACAO left join KOLT_NOTIFICACAO_LOTE_ITEM LI on "
                              "LI.ID_LOTE = N.LOTE and LI.ID_DIVIDA = ND.ID_DIVIDA and LI.ID_NOTIFICACAO_GERADA = "
                              "ND.ID_NOTIFICACAO where ND.ID_NOTIFICACAO = :ID order by ND.ID_DIVIDA"));
    c.Vincular(QStringLiteral("ID"), notificacao);
    c.Executar();
    while (c.Proximo())
        dividas.append({c.Valor(0).toInt(), c.Valor(1).toString().trimmed(), c.Valor(2).toDateTime(),
                        c.Valor(3).toDateTime(), c.Valor(4).toString().trimmed()});
    return dividas;
}

QList<int> TNotificacaoDividaLote::Notificacoes(int lote)
{
    // Printing follows this order: by time of generation, then by key for notices with the same
    // time.
    return InteirosSQL(AliasPadrao,
                       QStringLiteral("select IDNOTIFICACAOGERADA from KOLT_NOTIFICACOES_GERADAS where LOTE = :LOTE "
                                      "order by DTGERACAO, IDNOTIFICACAOGERADA"),
                       {{QStringLiteral("LOTE"), lote}});
}

// Loads, merges and shows the documents a segment at a time, so a long list is not held in memory
// as a whole. With 7 notices and a segment of 3, the parts hold 3, 3 and 1, and mostrar is called
// up to three times. segmento is the loop's step and must be above zero.
void TNotificacaoDividaLote::ImprimirPDF(const QList<int> &notificacoes,
                                         const std::function<void(const QByteArray &pdf)> &mostrar,
                                         IControleProgresso *progresso, int segmento)
{
    if (notificacoes.isEmpty())
        throw ERecusa(QStringLiteral("Imprimir Notificações"), QStringLiteral("Não há dívidas para imprimir."));
    if (progresso)
        progresso->InitProgress(notificacoes.size(), QStringLiteral("Renderizando Relatório"), false);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select DOCUMENTO from KOLT_NOTIFICACOES_GERADAS where IDNOTIFICACAOGERADA = :ID"));
    // One PDF reader merges every segment of the run.
    TProcessoPDF leitor;
    for (int inicio = 0; inicio < notificacoes.size(); inicio += segmento) {
        TMesclaPDF mescla(&leitor);
        QList<QByteArray> documentos;
        const int fim = std::min<int>(inicio + segmento, notificacoes.size());
        for (int i = inicio; i < fim; ++i) {
            c.Vincular(QStringLiteral("ID"), notificacoes.at(i));
            c.Executar();
            // A notice that no longer exists, or whose document is empty, is passed over, yet
            // still advances the progress so that the bar reaches its end.
            if (c.Proximo()) {
                const QByteArray documento = c.Valor(0).toByteArray();
                if (!documento.isEmpty())
                    documentos.append(documento);
            }
            if (progresso)
                progresso->UpdateProgress();
        }
        mescla.AnexarTodos(documentos);
        // The list is emptied before the result is shown, so the single documents do not stay in
        // memory beside the merged one.
        documentos.clear();
        // A segment in which no document had pages is not shown at all.
        if (mescla.Paginas() > 0)
            mostrar(mescla.Documento());
        notiflote::DevolverMemoriaLivre();
    }
    if (progresso)
        progresso->EndProgress();
}

// Like ImprimirPDF, but for stored documents of two kinds: prepared report pages and PDF files.
// Each segment gathers them apart and can call both callbacks. The overall progress runs over the
// whole list, while progressoSegmento starts again with each segment.
void TNotificacaoDividaLote::ImprimirComposto(const QList<int> &notificacoes,
                                              const std::function<void(const TPaginasPreparadas &paginas)> &mostrarPaginas,
                                              const std::function<void(const QByteArray &pdf)> &mostrarPDF,
                                              IControleProgresso *progresso, IControleProgresso *progressoSegmento,
                                              int segmento)
{
    if (notificacoes.isEmpty())
        throw ERecusa(QStringLiteral("Imprimir Notificações"), QStringLiteral("Não há dívidas para imprimir."));
    if (progresso)
        progresso->InitProgress(notificacoes.size(), QStringLiteral("Renderizando Relatório"), false);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select DOCUMENTO from KOLT_NOTIFICACOES_GERADAS where IDNOTIFICACAOGERADA = :ID"));
    // One PDF reader merges every segment of the run.
    TProcessoPDF leitor;
    for (int inicio = 0; inicio < notificacoes.size(); inicio += segmento) {
        const int fim = std::min<int>(inicio + segmento, notificacoes.size());
        if (progressoSegmento)
            progressoSegmento->InitProgress(fim - inicio, QStringLiteral("Renderizando Segmento"), false);
        TRelatorioComposto relatorio = CriarRelatorio(QStringLiteral("Notificação de Dívidas"));
        TMesclaPDF mescla(&leitor);
        QList<QByteArray> pdfs;
        for (int i = inicio; i < fim; ++i) {
            c.Vincular(QStringLiteral("ID"), notificacoes.at(i));
            c.Executar();
            const QByteArray documento = c.Proximo() ? c.Valor(0).toByteArray() : QByteArray();
            // The stored bytes themselves decide the kind. Content that is neither kind, including
            // the empty array used for a missing notice, goes into neither output.
            if (TPaginasPreparadas::SaoPaginasPreparadas(documento))
                AddPageRel(*relatorio, documento);
            else if (IsPDFFile(documento))
                pdfs.append(documento);
            if (progressoSegmento)
                progressoSegmento->UpdateProgress();
            if (progresso)
                progresso->UpdateProgress();
        }
        mescla.AnexarTodos(pdfs);
        pdfs.clear();
        // Prepared pages are shown before the PDFs, so in a mixed segment the notices come out by
        // kind and keep the list's order within each kind.
        if (relatorio->Quantidade() > 0)
            mostrarPaginas(*relatorio);
        if (mescla.Paginas() > 0)
            mostrarPDF(mescla.Documento());
        if (progressoSegmento)
            progressoSegmento->EndProgress();
        notiflote::DevolverMemoriaLivre();
    }
    if (progresso)
        progresso->EndProgress();
}

// ---- Individual notices

QList<TLoteNotificacao> TNotificacaoDividaLote::LotesParaNotificacaoIndividual()
{
    const QList<TLoteNotificacao> lotes = LotesIndividuais();
    // Raises instead of returning an empty list, so the caller always has at least one batch to
    // offer and the clerk is told where to create one.
    if (lotes.isEmpty())
        throw ERecusa(TituloIndividual,
                      QStringLiteral("Não há lote de notificação individual criado!\r\nÉ necessário cadastrar um em "
                                     "Supervisão > Notificações de Dívida"));
    return lotes;
}

QList<int> TNotificacaoDividaLote::DividasNotificadas(int lote, const QList<int> &dividas)
{
    // Without debts the condition between the parentheses would have nothing to compare, so the
    // query is not run.
    if (dividas.isEmpty())
        return {};
    return InteirosSQL(AliasPadrao,
                       QStringLiteral("select distinct ID_DIVIDA from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = :LOTE "
                                      "and ST_LOTE_ITEM = 1 and (")
                           + notiflote::CondicaoDividas(dividas) + QStringLiteral(") order by ID_DIVIDA"),
                       {{QStringLiteral("LOTE"), lote}});
}

void TNotificacaoDividaLote::AbrirDividas(TConjuntoDados &dados, const QList<int> &dividas)
{
    QStringList ids;
    for (const int divida : dividas)
        ids.append(QString::number(divida));
    // The dataset is closed before it gets a new statement, so the same one can be opened again
    // for another selection.
    dados.Fechar();
    dados.DefinirSQL(QStringLiteral("select D.D000, D.D001, D.D019, P.NOME_RAZAO from KOLT_LDIVIDA D "
                                    "left join ROJ_PESSOA P on (P.ID_PESSOA = D.D011) where (")
                     + AgruparListaComOR(ids, QStringLiteral("D.D000")) + QStringLiteral(") order by D.D000"));
    dados.Abrir();
}

QString TNotificacaoDividaLote::PerguntaRegerar(int lote, const QList<int> &dividas)
{
    // An empty text means there is nothing to ask. Otherwise the wording depends on how many debts
    // were chosen, not on how many of them already have a notice.
    const QList<int> notificadas = DividasNotificadas(lote, dividas);
    if (notificadas.isEmpty())
        return QString();
    return (dividas.size() == 1 ? QStringLiteral("A dívida já tem notificação gerada no lote selecionado!")
                                : QStringLiteral("Há dívidas no filtro que já tiveram notificação gerada "
                                                 "no lote selecionado!"))
           + QStringLiteral("\r\nDeseja continuar e gerar novamente notificação para essas dívidas?");
}

bool TNotificacaoDividaLote::NotificarDividas(const QList<int> &dividas, const TLoteNotificacao &lote,
                                              const std::function<void(const QByteArray &pdf)> &mostrar,
                                              IControleProgresso *progresso)
{
    // False means that nothing was chosen or that the run was interrupted. True does not promise a
    // notice for each debt: groups may have failed, which FFalhas tells.
    if (dividas.isEmpty())
        return false;
    const QString dividasSQL = notiflote::CondicaoDividas(dividas);
    // Earlier items of these debts go (the window asked, PerguntaRegerar).
    {
        TTransacao unidade(AliasPadrao);
        // Setting the state back to 0 is what brings these debts into the run below, which does
        // not reprocess generated items. ID_NOTIFICACAO_GERADA is left alone, and through it
        // NotificacaoAnterior finds the notice to replace, whose number is kept. This is confirmed
        // on its own, before the generation starts.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_NOTIFICACAO_LOTE_ITEM set ST_LOTE_ITEM = 0 where ID_LOTE = :LOTE and (")
                        + dividasSQL + QLatin1Char(')'),
                    {{QStringLiteral("LOTE"), lote.Id}});
        unidade.Confirmar();
    }
    // Adds the debts that are not in the batch yet; those just set back to 0 are skipped by the
    // not exists.
    AdicionarDividas(lote.Id, QString(), dividas, 0);
    // No filter is passed, so the run takes the waiting groups of the whole batch, not just those
    // of the chosen debts. The query that follows narrows the printing to the chosen ones.
    const TResultadoGeracao resultado = Gerar(lote.Id, false, QString(), 0, progresso);
    if (resultado.Interrompido)
        return false;
    // Several of the debts may share one notice when the batch groups by debtor or inscription,
    // hence the distinct. Debts that failed are not in state 1 and bring nothing to print.
    const QList<int> notificacoes = InteirosSQL(
        AliasPadrao,
        QStringLiteral("select distinct ID_NOTIFICACAO_GERADA from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = :LOTE and "
                       "ST_LOTE_ITEM = 1 and (")
            + dividasSQL + QLatin1Char(')'),
        {{QStringLiteral("LOTE"), lote.Id}});
    if (!notificacoes.isEmpty())
        ImprimirPDF(notificacoes, mostrar, nullptr);
    return true;
}
