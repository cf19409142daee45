/*
 * Takes debts out of an execution process and puts them back, and builds the queries that offer
 * debts for either move. LerProcessoDividas reads a snapshot of the process, and the methods of
 * TDividasProcesso work from that snapshot, not from a fresh read. Remover, Readicionar and
 * AdicionarCobranca share one path: ask the clerk for the protocol process, check it, then change
 * the debts one by one through ExecutarPorDivida. Remover ends by writing an occurrence on the
 * process that lists the removed ids after Marcador. DividasExcluidas later parses that same text
 * to find what can return, so its format is data and not just wording.
 */
#include "DividasProcesso.h"

#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"
#include "Ocorrencia.h"
#include "ProcessoOcorrencia.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace dividas_processo {

// Key under which the audit lines of removal, return and addition are written.
const QString Chave = QStringLiteral("KOLT_GERE_REMIDA");
// Stands between the clerk's own text and the generated text when Juntar puts both in one history.
const QString Separador = QStringLiteral("\r\n--------------\r\n");
// Refusal text for when the clerk does not confirm the process data of a removal.
const QString ProcessoObrigatorioRemocao =
    QStringLiteral("Remoção de dívidas do processo de execução não pode ser realizado!\r\nPreenchimento do processo é "
                   "obrigatório");
// The same refusal for debts coming in, shared by Readicionar and AdicionarCobranca.
const QString ProcessoObrigatorioReadicao =
    QStringLiteral("Readição de dívidas ao processo de execução não pode ser realizado!\r\nPreenchimento do processo é "
                   "obrigatório");

// D017/D028 of the debt, and its module.
struct TDividaLida
{
    // D017 and D028, each trimmed, with a slash between: 123 and 2020 give "123/2020".
    QString Ida;
    QString Modulo;
    int Status = 0;
};

// Refuses with ERecusa when the row is gone. Inside the work of ExecutarPorDivida that refusal
// concerns one debt of the batch; in the status check of Readicionar it leaves the method before
// any debt has moved.
TDividaLida LerDivida(int divida)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D017, D028, D001, D029 from KOLT_LDIVIDA where D000 = :D"));
    c.Vincular(QStringLiteral("D"), divida);
    c.Executar();
    if (!c.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("A dívida %1 não existe mais.").arg(divida));
    // Filled by position, so the columns of the select and the fields of TDividaLida must keep
    // matching: D017 and D028 make Ida, D001 is Modulo, D029 is Status.
    return {c.Valor(0).toString().trimmed() + u'/' + c.Valor(1).toString().trimmed(), c.Valor(2).toString().trimmed(),
            c.Valor(3).toInt()};
}

// Writes the ids as "12, 15", a form IdsDoHistorico can read back because it splits on the comma
// and drops whatever is not a digit.
QString Lista(const QList<int> &ids)
{
    QStringList textos;
    for (int id : ids)
        textos << QString::number(id);
    return textos.join(QStringLiteral(", "));
}

// With an empty history the generated text stands alone, so it never starts with a separator.
QString Juntar(const QString &historico, const QString &texto)
{
    return historico.isEmpty() ? texto : historico + Separador + texto;
}

// Without an InformarProcesso callback a default TInfoOcorrencia is used, and its Confirmado
// decides like a given one. The caller supplies title and text because the refusal reads
// differently in each flow.
TInfoOcorrencia PedirProcesso(const TPerguntasDividasProcesso &perguntas, int assunto, const QString &titulo,
                              const QString &recusa)
{
    TInfoOcorrencia info = perguntas.InformarProcesso ? perguntas.InformarProcesso(assunto) : TInfoOcorrencia();
    if (!info.Confirmado)
        throw ERecusa(titulo, recusa);
    // Set after the callback, so the subject is the one of this flow whatever the callback left
    // there.
    info.CodSis = assunto;
    return ProcessoComTipo(info, assunto);
}

// The process is checked against the protocol before any debt moves, so
// that the process occurrence naming the debts is never refused after.
bool ProcessoAceito(const TInfoOcorrencia &info)
{
    return TOcorrencia().VerificarAssunto(info.Processo, info.TipoOcorrencia);
}

// The occurrence on the debt, with the process the clerk gave.
void OcorrenciaDivida(int divida, int motivo, const TInfoOcorrencia &info, const QString &historico)
{
    // The history here is the generated sentence of the caller. The clerk's own text in
    // info.Historico is not passed on to the debt.
    GravaProc(QStringLiteral("KOLT"), divida, motivo, info.Processo, info.Data, historico, true, info.TipoOcorrencia,
              info.IdOcorrencia, false, nullptr);
}

// The row of the batch item that puts the debt back in the process's batch,
// its grouping drawn under the batch's lock.
void NovoItemLote(int lote, const QString &modulo, int divida)
{
    const int grupo = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("ZEQ_LOTE_INSCRICOES"),
                                                QStringLiteral("ID_AGRUPA_CONTRIBUINTE"),
                                                QStringLiteral("ID_LOTE = %1").arg(lote));
    // Agora() goes in as SQL text because it is an expression of the dialect; the batch, module,
    // debt and grouping are bound as values.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE, MODULO, ID_DIVIDA, INSCRITO, DT_PROCESSAMENTO, "
                               "CRITICADO, SEQUENCIA, SEQUENCIA_ANO, ID_AGRUPA_CONTRIBUINTE, CRIT_FRACAO, CRIT_END_ENT, "
                               "CRIT_END_IMO, CRIT_CPF, CRIT_CONT, CRIT_SIT, CRIT_PARTES) values (:LOTE, :MODULO, "
                               ":DIVIDA, 'N', %1, 'N', 0, 0, :GRUPO, 'N', 'N', 'N', 'N', 'N', 'N', 'N')")
                    .arg(TDialeto::DaConexao(AliasPadrao).Agora()),
                {{QStringLiteral("LOTE"), lote},
                 {QStringLiteral("MODULO"), modulo},
                 {QStringLiteral("DIVIDA"), divida},
                 {QStringLiteral("GRUPO"), grupo}});
}

// "case <coluna> when ... end" over the texts of a code table.
QString CasoTexto(const QString &coluna, const QList<std::pair<QString, QString>> &textos)
{
    // The first of each pair goes in raw, so it must already be a valid SQL literal, while the
    // second passes through TextoLiteralSQL. There is no else branch: a code not in the list
    // yields null.
    QString sql = QStringLiteral("case ") + coluna;
    for (const auto &t : textos)
        sql += QStringLiteral(" when %1 then %2").arg(t.first, TextoLiteralSQL(t.second));
    return sql + QStringLiteral(" end");
}

// Covers the codes 0 to 6, so a status outside that range shows as null in the lists.
QString TextosStatus(const QString &coluna)
{
    QList<std::pair<QString, QString>> textos;
    for (int i = 0; i <= 6; ++i)
        textos.append({QString::number(i), TCadastroDividas::TextoStatus(i)});
    return CasoTexto(coluna, textos);
}

QString TextosAjuizamento(const QString &coluna)
{
    // Everything other than 'P' and 'S', null included, falls to the text of 'N'.
    return QStringLiteral("case when %1 = 'P' then %2 when %1 = 'S' then %3 else %4 end")
        .arg(coluna, TextoLiteralSQL(TCadastroDividas::TextoAjuizamento(QStringLiteral("P"))),
             TextoLiteralSQL(TCadastroDividas::TextoAjuizamento(QStringLiteral("S"))),
             TextoLiteralSQL(TCadastroDividas::TextoAjuizamento(QStringLiteral("N"))));
}

} // namespace dividas_processo

using namespace dividas_processo;

// Reads the process and a summary of its debts in one statement, so status and debt count belong
// to the same moment. Refuses with ERecusa when the process is gone.
TProcessoDividas LerProcessoDividas(int idExecucao)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral(
        "select E.STATUS, E.ELETRONICO, E.ID_LOTE, trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as varchar(6)), "
        "(select min(D.D001) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO), "
        "(select min(D.D019) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO), "
        "(select count(*) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO) "
        "from KOLT_EXECUCAO E where E.ID_EXECUCAO = :ID"));
    c.Vincular(QStringLiteral("ID"), idExecucao);
    c.Executar();
    if (!c.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("O processo de execução não existe mais."));
    TProcessoDividas p;
    p.IdExecucao = idExecucao;
    p.Status = c.Valor(0).toInt();
    p.Eletronico = c.Valor(1).toInt() == 1;
    // A process without a batch gives 0 here, which VoltarParaExecucao takes as no batch item to
    // create.
    p.Lote = c.Valor(2).toInt();
    p.Processo = c.Valor(3).toString();
    // Module and inscription are the smallest among the debts now in the process. With no debt
    // left both come out empty.
    p.Modulo = c.Valor(4).toString().trimmed();
    p.Inscricao = c.Valor(5).toString().trimmed();
    // Status 4 alone is not enough: while a debt still points to the process, its debts can be
    // found through ID_EXECUCAO, and FiltroDividas relies on this difference.
    p.Removido = p.Status == 4 && c.Valor(6).toInt() == 0;
    return p;
}

// Gives a where condition with unqualified column names. A removed process has no debt pointing to
// it any more, so its ids come from ListaDividas instead of from ID_EXECUCAO.
QString TDividasProcesso::FiltroDividas(const TProcessoDividas &processo)
{
    if (!processo.Removido)
        return QStringLiteral("(ID_EXECUCAO = %1)").arg(processo.IdExecucao);
    QStringList dividas;
    ListaDividas(processo.IdExecucao, dividas);
    QStringList ids;
    // The trip through int lets nothing but numbers into the SQL text, since these ids are not
    // bound.
    for (const QString &d : dividas)
        ids << QString::number(d.toInt());
    // An empty "in ()" would not be valid SQL, so no ids becomes a condition that matches no row.
    // Ids 7 and 9 give a list of "7,9".
    return ids.isEmpty() ? QStringLiteral("0=1") : QStringLiteral("D000 in  (%1)").arg(ids.join(u','));
}

// Runs the work debt by debt and reports through feitas and falha instead of throwing the refusal.
// The caller can then record what was done before it raises the failure, and must test falha
// itself.
void TDividasProcesso::ExecutarPorDivida(const QList<int> &dividas, const QString &titulo,
                                         const std::function<void(int divida)> &trabalho, QList<int> &feitas,
                                         QString &falha)
{
    TExecucaoLote execucao(AliasPadrao, nullptr);
    // The cut below depends on this: with a single refusal, the debts ahead of it are exactly the
    // ones done.
    execucao.PararNaPrimeiraRecusa(true);
    execucao.JuntarUnidadesDosItens(true);
    execucao.Executar(
        int(dividas.size()), titulo, [&](int i) { return QString::number(dividas.at(i)); },
        [&](int i) { trabalho(dividas.at(i)); });
    // With five debts and a refusal at index 2, fim is 2 and feitas holds the first two. Without a
    // refusal it is the whole list.
    const int fim = execucao.Recusas().isEmpty() ? int(dividas.size()) : execucao.Recusas().first().Indice;
    feitas = dividas.mid(0, fim);
    falha = execucao.Recusas().isEmpty() ? QString() : execucao.Recusas().first().Motivo;
}

// Returns the success text, or an empty string when nothing was selected, the clerk said no or the
// protocol check did not pass. Broken rules and a debt that fails come out as ERecusa.
QString TDividasProcesso::Remover(const TProcessoDividas &processo, const QList<int> &selecionadas, int totalDividas,
                                  const TPerguntasDividasProcesso &perguntas)
{
    if (selecionadas.isEmpty())
        return QString();
    // Tested before the next rule because a process with one debt would also match that one, and
    // the clerk would read the message about removing all debts.
    if (totalDividas <= 1)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Não é possível remover a única dívida do processo!\r\n"
                                                                 "Para removê-la cancele o processo de execução."));
    // At least one debt must stay: of three debts two may be removed, while selecting three is
    // refused.
    if (selecionadas.size() >= totalDividas)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Não é possível remover todas as dívidas de um processo!"
                                                                 "\r\nPara removê-las cancele o processo de execução."));
    if (!perguntas.Perguntar
        || !perguntas.Perguntar(QStringLiteral("Remover Dívidas do Processo"),
                                QStringLiteral("As dívidas selecionadas serão removidas do processo de execução, \r\n"
                                               "voltando para dívida ativa / cobrança amigável. Deseja realmente "
                                               "removê-las?")))
        return QString();
    // Asked once, and the same answer goes on each debt's occurrence and on the one of the
    // process.
    const TInfoOcorrencia info =
        PedirProcesso(perguntas, MotivoRemocao, QStringLiteral("Atenção"), ProcessoObrigatorioRemocao);
    if (!ProcessoAceito(info))
        return QString();

    QStringList idas;
    QList<int> feitas;
    QString falha;
    ExecutarPorDivida(
        selecionadas, QStringLiteral("Removendo dívidas..."),
        [&](int divida) {
            const TDividaLida lida = LerDivida(divida);
            RemoverDivida(processo, divida, info);
            // Added only after RemoverDivida has returned, so a debt refused by it leaves no
            // entry.
            idas << lida.Ida;
        },
        feitas, falha);
    // The work adds its entry before the batch has finished with the item, so a refusal raised
    // after that would leave one entry too many. The cut keeps idas level with feitas.
    idas = idas.mid(0, feitas.size());

    // Runs even when a later debt was refused: the debts already out must be named on the process,
    // or DividasExcluidas would not find them. The refusal is raised only after this.
    if (!feitas.isEmpty()) {
        TInfoOcorrencia doProcesso = info;
        // The ids follow Marcador directly and end the text, for example "IDA(s): 123/2020,
        // 124/2020", a line break, then the marker and "12, 15". IdsDoHistorico reads up to the
        // next line break, so anything added later must start on a new line.
        doProcesso.Historico = Juntar(info.Historico, QStringLiteral("IDA(s): ") + idas.join(QStringLiteral(", "))
                                                          + QStringLiteral("\r\n") + Marcador + Lista(feitas));
        TTransacao transacao(AliasPadrao);
        GravarProcesso(QStringLiteral("KOLT"), processo.IdExecucao, doProcesso, QStringLiteral("KOPR"), false);
        transacao.Confirmar();
    }
    // Comes after the commit above, so raising it does not undo the process occurrence.
    if (!falha.isEmpty())
        throw ERecusa(QStringLiteral("Erro"), falha);
    return QStringLiteral("Remoção de dívidas do processo de execução realizado com sucesso!");
}

// The work on one debt: release it, drop its batch items, leave the event for an electronic
// process, then write the occurrence and the audit line. The release comes first so that a debt no
// longer in this process is stopped before the other writes.
void TDividasProcesso::RemoverDivida(const TProcessoDividas &processo, int divida, const TInfoOcorrencia &info)
{
    // Only a debt still in this process leaves it.
    TConsulta c(AliasPadrao);
    // D039 receives the moment of the removal; VoltarParaExecucao sets it back to null. The
    // condition on ID_EXECUCAO guards against a selection that has gone stale since the page was
    // read.
    c.Preparar(QStringLiteral("update KOLT_LDIVIDA set D016 = 'N', ID_EXECUCAO = null, D039 = %1 "
                              "where D000 = :D and ID_EXECUCAO = :E")
                   .arg(TDialeto::DaConexao(AliasPadrao).Agora()));
    c.Vincular(QStringLiteral("D"), divida);
    c.Vincular(QStringLiteral("E"), processo.IdExecucao);
    c.ExecutarUmaLinha();
    // Goes by debt alone, without naming a batch, so its items leave whatever batch they are in.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ZEQ_LOTE_INSCRICOES where ID_DIVIDA = :D"),
                {{QStringLiteral("D"), divida}});
    // Readicionar looks for this same event, type 9 with status 1, and sets it to 0 when the debt
    // returns.
    if (processo.Eletronico)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_EVENTOS (TP_EVENTO, ID_ORIGEM, ID_EXECUCAO, DT_EVENTO, ST_EVENTO) "
                                   "values (9, :D, :E, %1, 1)")
                        .arg(TDialeto::DaConexao(AliasPadrao).Agora()),
                    {{QStringLiteral("D"), divida}, {QStringLiteral("E"), processo.IdExecucao}});
    OcorrenciaDivida(divida, MotivoRemocaoDivida, info,
                     QStringLiteral("Remoção da CDA do processo de execução %1 ID [%2]")
                         .arg(processo.Processo)
                         .arg(processo.IdExecucao));
    AuditarAcessoNoPrograma(Chave, QStringLiteral("Removeu a dívida [%1] do processo de execução [%2]")
                                       .arg(divida)
                                       .arg(processo.IdExecucao));
}

// Reads back the ids Remover wrote after Marcador. "12, 15, 12" gives 12 and 15, in the order of
// the text and without repeats; a history without the marker gives an empty list.
QList<int> TDividasProcesso::IdsDoHistorico(const QString &historico)
{
    // Accents are taken out letter for letter, so positions hold.
    const QString texto = tiraAcento(historico, true);
    // The marker loses its accents in the same way as the text, so histories match with or without
    // them.
    const qsizetype inicio = texto.indexOf(tiraAcento(Marcador, true));
    if (inicio < 0)
        return {};
    // The position was found in the text without accents but is applied to the original one, which
    // works only while both have the same length up to there.
    QString resto = historico.mid(inicio + Marcador.size());
    const qsizetype fimLinha = resto.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    // Only the rest of the marker's line holds ids; digits on later lines must not be taken for
    // debts.
    if (fimLinha >= 0)
        resto.truncate(fimLinha);
    QList<int> ids;
    QSet<int> vistos;
    for (const QString &item : resto.split(u',')) {
        // Keeps digits alone, so blanks or punctuation around an id do not matter.
        QString digitos;
        for (const QChar ch : item)
            if (ch >= u'0' && ch <= u'9')
                digitos += ch;
        bool ok = false;
        const int id = digitos.toInt(&ok);
        // Skips an item with no digits, a number too large for int and an id already seen.
        if (!ok || vistos.contains(id))
            continue;
        vistos.insert(id);
        ids.append(id);
    }
    return ids;
}

// Builds the list of debts once removed from the process that are now in no process. The ids come
// from the histories of its removal occurrences, and the query then leaves out the ones that have
// since returned here or gone elsewhere.
TConsultaLista TDividasProcesso::DividasExcluidas(int idExecucao)
{
    QList<int> ids;
    QSet<int> vistos;
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where TIPO = 'KOPR' and REF_ORIGEM = :E "
                                  "and MOTIVO = :M order by REFERENCIAL"));
        c.Vincular(QStringLiteral("E"), idExecucao);
        c.Vincular(QStringLiteral("M"), MotivoRemocao);
        c.Executar();
        // A debt removed, returned and removed again is named in two occurrences, so repeats are
        // dropped across histories as well as within one.
        while (c.Proximo())
            for (int id : IdsDoHistorico(c.Valor(0).toString()))
                if (!vistos.contains(id)) {
                    vistos.insert(id);
                    ids.append(id);
                }
    }
    TConsultaLista lista;
    QStringList marcas;
    for (int i = 0; i < ids.size(); ++i) {
        // One parameter per id, named by position: two ids give :ID0 and :ID1, and Valores carries
        // the same names.
        const QString nome = QStringLiteral("ID%1").arg(i);
        marcas << u':' + nome;
        lista.Valores.append({nome, ids.at(i)});
    }
    // The left joins keep a debt whose person or tribute is not found. With no ids the condition
    // is 0=1, so the caller still gets a valid query with the same columns and no rows.
    lista.Sql = QStringLiteral("select D.D000 as ID_DIVIDA, cast(D.D017 as varchar(12)) || '/' || D.D028 as IDA, "
                               "%1 as STATUS, %2 as EM_EXECUCAO, D.D004 as ANO_COBRANCA, D.D045 as ANO_BASE, "
                               "D.D001 as MODULO, D.D019 as INSCRICAO, P.NOME_RAZAO as DEVEDOR, T.DESCRICAO as TRIBUTO, "
                               "D.D010 as VL_ATUAL from KOLT_LDIVIDA D "
                               "left join ROJ_PESSOA P on P.ID_PESSOA = D.D011 "
                               "left join ZEQ_TRIBUTOS T on T.TRIBUTO = D.D020 and T.MODULO = D.D001 "
                               "where D.ID_EXECUCAO is null and %3 order by D.D000")
                    .arg(TextosStatus(QStringLiteral("D.D029")), TextosAjuizamento(QStringLiteral("D.D016")),
                         marcas.isEmpty() ? QStringLiteral("0=1")
                                          : QStringLiteral("D.D000 in (%1)").arg(marcas.join(QStringLiteral(", "))));
    return lista;
}

// The conditions are tried in this order and only the first that holds is reported: the row count
// means nothing while the grid is closed, nor the selection while it has no rows.
void TDividasProcesso::ConferirReadicao(bool gradeAberta, int linhas, int selecionadas)
{
    QStringList erros;
    if (!gradeAberta)
        erros << QStringLiteral("Utilize a opção de exibir dívidas excluídas para verificar se há necessidade de "
                                "readicioná-las.");
    else if (linhas == 0)
        erros << QStringLiteral("Não há dívidas excluídas para readicionar.");
    else if (selecionadas == 0)
        erros << QStringLiteral("É necessário selecionar as dívidas que se deseja readicionar.");
    if (!erros.isEmpty())
        throw ERecusa(QStringLiteral("Readicionar dívida excluída"), erros.join(QStringLiteral("\r\n")));
}

// Mirrors Remover for debts coming back, with one more step that settles which statuses may enter.
// An empty result again means nothing selected, a no from the clerk or a protocol check that did
// not pass.
QString TDividasProcesso::Readicionar(const TProcessoDividas &processo, const QList<int> &dividas,
                                      const TPerguntasDividasProcesso &perguntas)
{
    if (dividas.isEmpty())
        return QString();
    if (!perguntas.Perguntar
        || !perguntas.Perguntar(QStringLiteral("Readicionar dívida excluída"),
                                QStringLiteral("As dívidas selecionadas serão readicionadas ao processo de execução, "
                                               "\r\nvoltando para execução fiscal. Deseja realmente readicioná-las?")))
        return QString();
    const TInfoOcorrencia info = PedirProcesso(perguntas, MotivoReadicao, QStringLiteral("Readicionar dívida excluída"),
                                               ProcessoObrigatorioReadicao);
    if (!ProcessoAceito(info))
        return QString();

    // A debt whose status is not the process's goes back only when the
    // clerk says so, asked once for all of them.
    QList<int> aceitas;
    // Stays unset until the first debt that does not match, so the clerk is not asked when they
    // all do, and is asked once at most.
    std::optional<bool> diferentes;
    for (int divida : dividas) {
        // Read before the batch starts, so the question comes up while nothing has changed yet.
        const int status = LerDivida(divida).Status;
        // Equal statuses match only below 5, and a debt at 6 matches a process at 5. So 2 with 2
        // passes, while 5 with 5 does not and leads to the question.
        const bool confere = (status == processo.Status && status < 5) || (status == 6 && processo.Status == 5);
        if (!confere && !diferentes)
            diferentes = perguntas.Perguntar(QStringLiteral("Readicionar dívida excluída"),
                                             QStringLiteral("Deseja que dívidas com situação diferente da situação "
                                                            "atual do processo de execução sejam readicionadas?"));
        // The answer is read only when confere is false, and by then the step above has set it. A
        // no leaves out the differing debts and keeps the others.
        if (confere || *diferentes)
            aceitas.append(divida);
    }

    QStringList idas;
    QList<int> feitas;
    QString falha;
    ExecutarPorDivida(
        aceitas, QStringLiteral("Readicionando dívidas..."),
        [&](int divida) {
            const TDividaLida lida = LerDivida(divida);
            VoltarParaExecucao(processo, divida);
            // Takes back the event RemoverDivida left, as long as it is still at status 1 and has
            // no ID_PETICIONAMENTO. An event already tied to one stays as it is.
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_EVENTOS set ST_EVENTO = 0 where TP_EVENTO = 9 and ID_ORIGEM = :D "
                                       "and ID_EXECUCAO = :E and ST_EVENTO = 1 and ID_PETICIONAMENTO is null"),
                        {{QStringLiteral("D"), divida}, {QStringLiteral("E"), processo.IdExecucao}});
            OcorrenciaDivida(divida, MotivoReadicaoDivida, info,
                             QStringLiteral("Readição da CDA ao processo de execução %1 ID [%2]")
                                 .arg(processo.Processo)
                                 .arg(processo.IdExecucao));
            AuditarAcessoNoPrograma(Chave, QStringLiteral("Readicionou a dívida [%1] ao processo de execução [%2]")
                                               .arg(divida)
                                               .arg(processo.IdExecucao));
            idas << lida.Ida;
        },
        feitas, falha);
    // The same cut as in Remover, so the numbers named on the process match feitas.
    idas = idas.mid(0, feitas.size());

    if (!feitas.isEmpty()) {
        TInfoOcorrencia doProcesso = info;
        // This text is a record for the reader. What takes a debt off the DividasExcluidas list is
        // its ID_EXECUCAO, no longer null.
        doProcesso.Historico =
            Juntar(info.Historico, QStringLiteral("IDA(s) readicionada(s): ") + idas.join(QStringLiteral(", "))
                                       + QStringLiteral("\r\nDívida(s) readicionada(s): ") + Lista(feitas));
        TTransacao transacao(AliasPadrao);
        GravarProcesso(QStringLiteral("KOLT"), processo.IdExecucao, doProcesso, QStringLiteral("KOPR"), false);
        transacao.Confirmar();
    }
    if (!falha.isEmpty())
        throw ERecusa(QStringLiteral("Erro"), falha);
    return QStringLiteral("Readição de dívidas do processo de execução realizado com sucesso!");
}

// The step Readicionar and AdicionarCobranca share: it reverses the debt columns changed by
// RemoverDivida and gives the debt a new batch item, since removal deletes the old one.
void TDividasProcesso::VoltarParaExecucao(const TProcessoDividas &processo, int divida)
{
    // A debt that went into another process meanwhile is refused.
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("update KOLT_LDIVIDA set D016 = 'S', ID_EXECUCAO = :E, D039 = null "
                              "where D000 = :D and ID_EXECUCAO is null"));
    c.Vincular(QStringLiteral("E"), processo.IdExecucao);
    c.Vincular(QStringLiteral("D"), divida);
    c.ExecutarUmaLinha();
    // The module is read again from the debt because the batch item needs it and callers pass only
    // the id.
    if (processo.Lote > 0)
        NovoItemLote(processo.Lote, LerDivida(divida).Modulo, divida);
}

// Lists the debts with the module and inscription of the process that are not in execution. It
// refuses with ERecusa for an electronic process and when there is no such debt, so the caller
// gets a query only if there was something to show.
TConsultaLista TDividasProcesso::CandidatasCobranca(const TProcessoDividas &processo)
{
    if (processo.Eletronico)
        throw ERecusa(QStringLiteral("Readicionar Dívida"),
                      QStringLiteral("Não é permitido utilizar essa opção para processos eletrônicos!"));
    TConsultaLista lista;
    lista.Valores = {{QStringLiteral("MODULO"), processo.Modulo},
                     {QStringLiteral("INSCRICAO"), processo.Inscricao},
                     {QStringLiteral("E"), processo.IdExecucao}};
    // Used by both the count and the list, so the refusal below and the rows shown follow the same
    // rule.
    const QString condicao = QStringLiteral("D.D001 = :MODULO and D.D019 = :INSCRICAO and D.D016 = 'N'");
    // The count has no :E, so only the first two values are bound. MODULO and INSCRICAO must
    // therefore stay first in Valores.
    if (ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_LDIVIDA D where ") + condicao,
                      lista.Valores.mid(0, 2))
            .toInt()
        == 0)
        throw ERecusa(QStringLiteral("Readicionar Dívida"), QStringLiteral("Não há dívidas não ajuizadas para readicionar!"));
    // NO_HISTORICO tells whether the debt has a row in the history of this very process; it
    // informs the clerk and does not filter.
    lista.Sql = QStringLiteral("select D.D000 as ID_DIVIDA, cast(D.D017 as varchar(12)) || '/' || D.D028 as IDA, "
                               "D.D004 as ANO_COBRANCA, %1 as STATUS, D.D009 as VL_INICIAL, T.DESCRICAO as TRIBUTO, "
                               "case when exists (select 1 from KOLT_EXECUCAO_HISTORICO H where H.ID_EXECUCAO = :E "
                               "and H.ID_DIVIDA = D.D000) then 'Sim' else 'Não' end as NO_HISTORICO "
                               "from KOLT_LDIVIDA D "
                               "left join ZEQ_TRIBUTOS T on T.TRIBUTO = D.D020 and T.MODULO = D.D001 where ")
                + condicao + QStringLiteral(" order by D.D000");
    lista.Sql = lista.Sql.arg(TextosStatus(QStringLiteral("D.D029")));
    return lista;
}

// Brings in debts chosen from CandidatasCobranca. Unlike Readicionar it asks nothing about
// differing statuses and writes no occurrence on the process: the trace is each debt's own
// occurrence and audit line.
void TDividasProcesso::AdicionarCobranca(const TProcessoDividas &processo, const QList<int> &dividas,
                                         const TPerguntasDividasProcesso &perguntas)
{
    if (dividas.isEmpty())
        return;
    // Checked here as well, so the rule holds even if the list was not opened first.
    if (processo.Eletronico)
        throw ERecusa(QStringLiteral("Readicionar Dívida"),
                      QStringLiteral("Não é permitido utilizar essa opção para processos eletrônicos!"));
    const TInfoOcorrencia info =
        PedirProcesso(perguntas, MotivoReadicao, QStringLiteral("Readicionar dívida"), ProcessoObrigatorioReadicao);
    if (!ProcessoAceito(info))
        return;
    QList<int> feitas;
    QString falha;
    ExecutarPorDivida(
        dividas, QStringLiteral("Adicionando dívidas..."),
        [&](int divida) {
            // Only a debt still outside every execution comes in.
            if (ValorUnicoSQL(AliasPadrao,
                              QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = :D and D016 = 'N'"),
                              {{QStringLiteral("D"), divida}})
                    .toInt()
                == 0)
                throw ERecusa(QStringLiteral("Readicionar dívida"),
                              QStringLiteral("A dívida %1 não está mais fora de execução.").arg(divida));
            // Adds a condition to the D016 check above: the debt must also have no ID_EXECUCAO at
            // the moment of the update.
            VoltarParaExecucao(processo, divida);
            OcorrenciaDivida(divida, MotivoReadicaoDivida, info,
                             QStringLiteral("Adicionada CDA ao processo de execução %1 ID [%2] para correção cadastral.")
                                 .arg(processo.Processo)
                                 .arg(processo.IdExecucao));
            AuditarAcessoNoPrograma(Chave,
                                    QStringLiteral("Adicionou a dívida [%1] ao processo de execução [%2] para correção "
                                                   "cadastral")
                                        .arg(divida)
                                        .arg(processo.IdExecucao));
        },
        feitas, falha);
    // Raised once the batch has ended, with the reason of the debt that stopped it; the debts
    // ahead of that one have already been through the work.
    if (!falha.isEmpty())
        throw ERecusa(QStringLiteral("Erro"), falha);
}
