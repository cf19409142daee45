/*
 * Files execution processes in court by hand: it checks the numbers the clerk informs, writes them
 * on each process, marks its debts and electronic filings, and closes a batch with nothing left to
 * send. Conferir, SubExecInicial and Pergunta only read and prepare the confirmation;
 * GravaProcesso does the writing, for one process through AjuizaProcesso or for a list through
 * AjuizaProcessoLote. Because data can change between the question and the write, GravaProcesso
 * repeats the comparison of numbers inside its own unit of work. The rule behind that comparison
 * is that a number already on the process may be filled in but not replaced by a different one.
 */
#include "AjuizamentoManual.h"

#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesTexto.h"
#include "Parametros.h"

#include <QStringList>
#include <QVariantList>
#include <QVariant>

#include <optional>

namespace {

// The title shared by the refusals of plain field checks and of a process not found.
const QString Atencao = QStringLiteral("Atenção!!!");

// A year text without digits counts as not given. The comparison, the check and the write all ask
// here, so that they agree on when the federal year is blank.
bool ajuiz_TemAnoFederal(const QString &ano)
{
    return !Digitos(ano).isEmpty();
}

// The court process a filing names, as RetornaSubExecucao takes it.
int ajuiz_SubExecucao(const TDadosAjuizamento &dados, bool travada)
{
    // The locked variant is for the write, where the answer must still hold when the new number is
    // stored; the other serves the question to the clerk.
    const QString processo = dados.Processo.trimmed();
    const QString ano = QString::number(dados.Ano);
    const QString vara = QString::number(dados.Vara);
    return travada ? RetornaSubExecucaoTravada(processo, ano, vara) : RetornaSubExecucao(processo, ano, vara);
}

// The lines of check 6 for one process; false when it does not exist.
bool ajuiz_Diferencas(TConsulta &consulta, int processo, const TDadosAjuizamento &dados, QStringList &linhas)
{
    // The caller prepares the query once and passes it for each process. Its first six columns
    // must be those of ajuiz_SqlNumeros in that order, as they are read by position. On success
    // the query stays on the row, which ajuiz_LerConferido relies on to read further columns.
    consulta.Vincular(QStringLiteral("E"), processo);
    consulta.Executar();
    if (!consulta.Proximo())
        return false;
    const QString numero = consulta.Valor(0).toString().trimmed();
    const int ano = consulta.Valor(1).toInt();
    const QString federal = consulta.Valor(2).toString().trimmed();
    const QString anoFederal = consulta.Valor(3).toString().trimmed();
    const int vara = consulta.Valor(4).toInt();
    const QString cnj = consulta.Valor(5).toString().trimmed();
    const QString rotulo = numero + QLatin1Char('/') + (consulta.Valor(1).isNull() ? QString() : QString::number(ano));
    // A stored number that is blank, or a year that is null or 0, is no difference, since the
    // filing is what fills it. Stored 123/2020 against an informed 123/2021 gives one line
    // labelled [123/2020]; a process with no number yet passes.
    if ((!numero.isEmpty() && numero != dados.Processo.trimmed()) || (ano != 0 && ano != dados.Ano))
        linhas << QStringLiteral("[%1] - Número de Processo de Execução com valor diferente do informado.").arg(rotulo);
    // The federal years are compared by their digits alone, so a difference in punctuation does
    // not refuse the process.
    if ((!federal.isEmpty() && federal != dados.NumeroFederal.trimmed())
        || (ajuiz_TemAnoFederal(anoFederal) && Digitos(anoFederal) != Digitos(dados.AnoFederal)))
        linhas << QStringLiteral("[%1] - Número da Execução Federal com valor diferente do informado.").arg(rotulo);
    if (vara > 0 && vara != dados.Vara)
        linhas << QStringLiteral("[%1] - Vara com valor diferente do informado.").arg(rotulo);
    // The stored CNJ number is compared with the digits of the informed one, because the write
    // stores digits only.
    if (!cnj.isEmpty() && cnj != Digitos(dados.ProcessoCNJ))
        linhas << QStringLiteral("[%1] - Processo CNJ com valor diferente do informado.").arg(cnj);
    return true;
}

// ajuiz_Diferencas reads these columns by position, and ajuiz_SqlProcesso repeats them first: a
// change of order here has to be made in both queries and in the column lists of
// ajuiz_GravarNumeros.
const QString ajuiz_SqlNumeros = QStringLiteral(
    "select PR_EXECUCAO, PR_EXECUCAO_ANO, PR_EXECUCAO_FEDERAL, PR_EXEC_FEDERAL_ANO, ID_VARA, PROCESSO_CNJ "
    "from KOLT_EXECUCAO where ID_EXECUCAO = :E");

// Refuses the processes whose numbers differ from those informed.
void ajuiz_RecusarDiferencas(const QStringList &linhas)
{
    if (!linhas.isEmpty())
        throw ERecusa(QStringLiteral("Ajuizamento Manual"),
                      QStringLiteral("Processos que não podem ser ajuizados:\n") + linhas.join(QLatin1Char('\n')));
}

// Marks the process's pending electronic filings as sent and closes its
// batch when none of the batch's is left to send.
void ajuiz_Peticionamento(int processo, int lote)
{
    // Without a pending filing of its own the process changes nothing of
    // the batch's: its filings are looked at only after one was marked.
    if (TAjuizamentoManual::MarcarPeticionamentosEnviados(processo) <= 0 || lote <= 0)
        return;
    TAjuizamentoManual::FecharLoteEnviado(lote);
}

// A process as read before it is filed: its numbers (the columns of
// ajuiz_SqlNumeros, in their order), its batch and the status the filing
// gives it.
struct TProcessoLido
{
    // Kept as variants so that a null column can still be told from a 0 when the update compares
    // it.
    QVariantList Numeros;
    int Lote = 0;
    int Status = 0;
};

// The batch is joined on the left so that a process without one is still found. The process's own
// ID_LOTE and the joined one are both selected: the second is null also when the process names a
// batch that has no row.
const QString ajuiz_SqlProcesso = QStringLiteral(
    "select e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PR_EXECUCAO_FEDERAL, e.PR_EXEC_FEDERAL_ANO, e.ID_VARA, "
    "e.PROCESSO_CNJ, coalesce(e.ID_LOTE, 0), l.ID_LOTE, l.TIPO_LOTE "
    "from KOLT_EXECUCAO e left join ZEQ_LOTE l on (l.ID_LOTE = e.ID_LOTE) where e.ID_EXECUCAO = :E");

// Reads the process with ajuiz_SqlProcesso and refuses it when its numbers
// differ from those informed; nothing when it does not exist.
std::optional<TProcessoLido> ajuiz_LerConferido(TConsulta &leitura, int processo, const TDadosAjuizamento &dados)
{
    // For a process that does not exist no line is added, so the refusal lets it through and the
    // caller gets nullopt to report it in its own words.
    QStringList linhas;
    const bool existe = ajuiz_Diferencas(leitura, processo, dados, linhas);
    ajuiz_RecusarDiferencas(linhas);
    if (!existe)
        return std::nullopt;
    TProcessoLido lido;
    for (int coluna = 0; coluna < 6; ++coluna)
        lido.Numeros.append(leitura.Valor(coluna));
    lido.Lote = leitura.Valor(6).toInt();
    // Whether there is a batch is taken from the joined key, so a process pointing to a batch
    // without a row gets the status of one without batch.
    lido.Status = TAjuizamentoManual::StatusAjuizado(!leitura.Valor(7).isNull(), leitura.Valor(8).toInt());
    return lido;
}

// The filing's numbers written on the process; comoLido: only while its
// numbers and batch are still those of lido, false when they are not
// (nothing written then).
bool ajuiz_GravarNumeros(int processo, const TDadosAjuizamento &dados, int sub, const TProcessoLido &lido, bool comoLido)
{
    // A blank federal number or year is written as a null QString and so clears the column. This
    // loses nothing, as a process that already had a federal number or year would have been
    // refused against a blank one.
    const bool temFederal = !dados.NumeroFederal.trimmed().isEmpty();
    QString sql = QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = %1, PR_EXECUCAO = :PROCESSO, "
                                 "PR_EXECUCAO_ANO = :ANO, PR_EXECUCAO_FEDERAL = :FEDERAL, PR_EXEC_FEDERAL_ANO = :ANOFED, "
                                 "PROCESSO_CNJ = :CNJ, ID_VARA = :VARA")
                      .arg(TDialeto::DaConexao(AliasPadrao).Agora());
    TValoresSQL valores = {{QStringLiteral("PROCESSO"), dados.Processo.trimmed()},
                           {QStringLiteral("ANO"), dados.Ano},
                           {QStringLiteral("FEDERAL"), temFederal ? dados.NumeroFederal.trimmed() : QString()},
                           {QStringLiteral("ANOFED"), ajuiz_TemAnoFederal(dados.AnoFederal) ? dados.AnoFederal : QString()},
                           {QStringLiteral("CNJ"), Digitos(dados.ProcessoCNJ).left(25)},
                           {QStringLiteral("VARA"), dados.Vara},
                           {QStringLiteral("E"), processo}};
    // A negative sub leaves PR_SUBEXECUCAO as it was; 0 is a valid sub-execution number and is
    // written.
    if (sub >= 0) {
        sql += QStringLiteral(", PR_SUBEXECUCAO = :SUB");
        valores.append({QStringLiteral("SUB"), sub});
    }
    // The condition is the flag informed with the filing, while the value comes from the process's
    // batch as read.
    if (dados.Status) {
        sql += QStringLiteral(", STATUS = :STATUS");
        valores.append({QStringLiteral("STATUS"), lido.Status});
    }
    if (dados.Procurador > 0) {
        sql += QStringLiteral(", ID_PROCURADOR = :PROCURADOR");
        valores.append({QStringLiteral("PROCURADOR"), dados.Procurador});
    }
    sql += QStringLiteral(" where ID_EXECUCAO = :E");
    if (comoLido) {
        // Texts as '' and numbers as -1 when empty: the columns' nulls
        // compare equal to what was read.
        static const QStringList colunas = {QStringLiteral("PR_EXECUCAO"),         QStringLiteral("PR_EXECUCAO_ANO"),
                                            QStringLiteral("PR_EXECUCAO_FEDERAL"), QStringLiteral("PR_EXEC_FEDERAL_ANO"),
                                            QStringLiteral("ID_VARA"),             QStringLiteral("PROCESSO_CNJ")};
        static const QList<bool> numericas = {false, true, false, false, true, false};
        // Adds one condition per column, with parameters LIDO0 to LIDO5. A year read as null is
        // bound as -1 and matches coalesce(PR_EXECUCAO_ANO, -1); if another clerk has set it to
        // 2020 meanwhile, 2020 = -1 fails and no row is updated. The three lists go by index and
        // must stay aligned.
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const QVariant &valor = lido.Numeros.at(i);
            const QString nome = QStringLiteral("LIDO%1").arg(i);
            if (numericas.at(i)) {
                sql += QStringLiteral(" and coalesce(%1, -1) = :%2").arg(colunas.at(i), nome);
                valores.append({nome, valor.isNull() ? -1 : valor.toInt()});
            } else {
                // An empty text bound as such: a null one would be sent as
                // null, which equals nothing.
                const QString texto = valor.toString();
                sql += QStringLiteral(" and coalesce(%1, '') = :%2").arg(colunas.at(i), nome);
                valores.append({nome, texto.isEmpty() ? QStringLiteral("") : texto});
            }
        }
        // The batch is compared too because the status being written was derived from it.
        sql += QStringLiteral(" and coalesce(ID_LOTE, 0) = :LIDOLOTE");
        valores.append({QStringLiteral("LIDOLOTE"), lido.Lote});
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    // With comoLido, zero rows means the process was changed or removed since it was read; the two
    // cases are not told apart here, and GravaProcesso settles which by trying to lock the row.
    return consulta.LinhasAfetadas() > 0;
}

} // namespace

// Only an exact "S" in NUMEXFOR allows signs in the process number; the fallback is "N".
bool TAjuizamentoManual::NumeroComSinais()
{
    return ParametroValor(QStringLiteral("NUMEXFOR"), QStringLiteral("KOLT"), QStringLiteral("N")).toString().trimmed()
           == QStringLiteral("S");
}

// Typed "12.345-6/A" becomes "12.345-6" with signs and "123456" without. The cut to 20 characters
// comes after the filtering, so dropped characters do not use up the length.
QString TAjuizamentoManual::FiltrarNumero(const QString &digitado, bool comSinais)
{
    QString numero;
    for (const QChar c : digitado)
        if (c.isDigit() || (comSinais && (c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.'))))
            numero += c;
    return numero.left(20);
}

// The keys are integers, so they are joined into the text directly. An empty list becomes "in
// (0)", as "in ()" is not valid SQL. A key given twice still yields one row.
QString TAjuizamentoManual::SQLProcessos(const QList<int> &processos)
{
    QStringList ids;
    for (const int processo : processos)
        ids << QString::number(processo);
    if (ids.isEmpty())
        ids << QStringLiteral("0");
    // The debts are reached through subqueries rather than a join, so a process with several debts
    // stays one row. When its debts have different people, the name shown is the first in sort
    // order.
    return QStringLiteral(
               "select e.ID_EXECUCAO, e.PT_FORUM || '/' || e.PT_FORUM_ANO as PROTOCOLO, "
               "e.PR_EXECUCAO || '/' || e.PR_EXECUCAO_ANO as PROCESSO, e.ID_LOTE, e.STATUS, "
               "(select sum(b.D010) from KOLT_LDIVIDA b where b.ID_EXECUCAO = e.ID_EXECUCAO) as VL_ATUALIZADO, "
               "e.VL_AJUIZADO, e.VL_AJUIZADO_CORRECAO, e.VL_AJUIZADO_JUROS, e.VL_AJUIZADO_MULTA, "
               "(select min(p.NOME_RAZAO) from KOLT_LDIVIDA b join ROJ_PESSOA p on (p.ID_PESSOA = b.D067) "
               "where b.ID_EXECUCAO = e.ID_EXECUCAO) as CONTRIBUINTE, e.PR_SUBEXECUCAO, e.PROCESSO_CNJ "
               "from KOLT_EXECUCAO e where e.ID_EXECUCAO in (%1) order by e.ID_EXECUCAO")
        .arg(ids.join(QStringLiteral(", ")));
}

// The process key is left as the parameter E, for the caller to bind for each process whose debts
// are shown.
QString TAjuizamentoManual::SQLDividas()
{
    return QStringLiteral("select b.D001, b.D019, b.D004, b.D017, b.D028, b.D045, b.D068, b.D010, b.D020, b.D025, "
                          "b.D000 from KOLT_LDIVIDA b where b.ID_EXECUCAO = :E order by b.D000");
}

// Each pair is the court's key and then its number; the filing stores the key. Courts with ST_VARA
// 0, negative or null are left out.
QList<std::pair<int, int>> TAjuizamentoManual::Varas()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_VARA, NR_VARA from KOLT_VARAS where ST_VARA > 0 order by NR_VARA, ID_VARA"));
    consulta.Executar();
    QList<std::pair<int, int>> varas;
    while (consulta.Proximo())
        varas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt()});
    return varas;
}

// It is the link between prosecutor and court that must be active, with ST_PROCURADOR_VARA 1; the
// prosecutor's own record is not checked for a status.
QList<TProcuradorDaVara> TAjuizamentoManual::ProcuradoresDaVara(int vara)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select p.ID_PROCURADOR, p.NOME from KOLT_PROCURADORES_VARAS v "
                                     "join KOLT_PROCURADORES p on (p.ID_PROCURADOR = v.ID_PROCURADOR) "
                                     "where v.ID_VARA = :V and v.ST_PROCURADOR_VARA = 1 order by p.NOME"));
    consulta.Vincular(QStringLiteral("V"), vara);
    consulta.Executar();
    QList<TProcuradorDaVara> procuradores;
    while (consulta.Proximo())
        procuradores.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString()});
    return procuradores;
}

// Checks run in order and the first failure is returned, except for the last one, which gathers
// the differences of every process into one message. Nothing is written or locked.
std::optional<TRecusaAjuizamento> TAjuizamentoManual::Conferir(const QList<int> &processos,
                                                               const TDadosAjuizamento &dados)
{
    if (processos.isEmpty())
        return TRecusaAjuizamento{Atencao, QStringLiteral("Nao existe processo selecionado")};
    if (dados.Processo.trimmed().isEmpty())
        return TRecusaAjuizamento{Atencao, QStringLiteral("Valor inválido ou em branco para o campo Número do Processo")};
    if (dados.Ano < 1900 || dados.Ano > 3000)
        return TRecusaAjuizamento{Atencao, QStringLiteral("Valor inválido ou em branco para o campo Ano")};
    // The message depends on why there is no prosecutor: with no court chosen, or a court without
    // active prosecutors, there was none to choose; otherwise the clerk left the field blank.
    if (dados.Procurador <= 0)
        return TRecusaAjuizamento{Atencao, dados.Vara <= 0 || ProcuradoresDaVara(dados.Vara).isEmpty()
                                               ? SemProcurador
                                               : QStringLiteral("Valor inválido ou em branco para o campo Procurador")};
    // The left side is true when the number is blank and the right side when the year is given, so
    // equality means exactly one of them was filled. Number without year gives false == false and
    // is refused; both filled gives false == true and passes, as does neither.
    if (dados.NumeroFederal.trimmed().isEmpty() == ajuiz_TemAnoFederal(dados.AnoFederal))
        return TRecusaAjuizamento{QStringLiteral("Validar Execução Federal"),
                                  QStringLiteral("Número ou ano de execução federal não preenchido! Nenhum ou ambos "
                                                 "devem ser preenchidos!")};
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(ajuiz_SqlNumeros);
    QStringList linhas;
    // The result is ignored: a process that no longer exists adds no line here and is refused by
    // GravaProcesso.
    for (const int processo : processos)
        ajuiz_Diferencas(consulta, processo, dados, linhas);
    if (!linhas.isEmpty())
        return TRecusaAjuizamento{QStringLiteral("Ajuizamento Manual"),
                                  QStringLiteral("Processos que não podem ser ajuizados:\n") + linhas.join(QLatin1Char('\n'))};
    return std::nullopt;
}

// Read without a lock, since it only decides how the clerk is asked. GravaProcesso reads the
// number again under lock before using it.
int TAjuizamentoManual::SubExecInicial(const TDadosAjuizamento &dados)
{
    return ajuiz_SubExecucao(dados, false);
}

// A negative subExecInicial means the court has no such process yet, and the plain confirmation is
// asked, in singular or plural. From 0 up, the question becomes whether to file as a
// sub-execution, and its answer is what the filing takes as subExecucao.
QString TAjuizamentoManual::Pergunta(const TDadosAjuizamento &dados, int subExecInicial, int selecionados)
{
    if (subExecInicial < 0)
        return selecionados == 1 ? QStringLiteral("Confirma o Ajuizamento do Processo Selecionado?")
                                 : QStringLiteral("Confirma o Ajuizamento dos Processos Selecionados?");
    return QStringLiteral("Processo %1/%2 já existente na vara selecionada.\nDeseja ajuizar o(s) processo(s) "
                          "selecionado(s) como sub-execução?")
        .arg(dados.Processo.trimmed())
        .arg(dados.Ano);
}

// Returns the sub-execution number written, or -1 when the process was not filed as one. Leaving
// by an exception skips Confirmar, so the number, debt, audit and filing steps stand or fall
// together.
int TAjuizamentoManual::GravaProcesso(int processo, const TDadosAjuizamento &dados, bool subExecucao)
{
    TTransacao unidade(AliasPadrao);
    // The process is read and checked, and written by one update that holds
    // only while its numbers and batch are still the ones read: a lock
    // taken before the update would write the row twice on Firebird. When
    // another clerk changed the process in between, it is locked, checked
    // again and written under the lock.
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(ajuiz_SqlProcesso);
    const std::optional<TProcessoLido> lido = ajuiz_LerConferido(leitura, processo, dados);
    if (!lido)
        throw ERecusa(Atencao, QStringLiteral("O processo %1 não foi encontrado.").arg(processo));
    // With 2 as the last sub-execution this process becomes 3. In a list each process asks again,
    // so each one takes the number after the one before.
    const int sub = subExecucao ? ajuiz_SubExecucao(dados, true) + 1 : -1;
    if (!ajuiz_GravarNumeros(processo, dados, sub, *lido, true)) {
        if (!TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), {QStringLiteral("STATUS")},
                         {{QStringLiteral("ID_EXECUCAO"), processo}}))
            throw ERecusa(Atencao, QStringLiteral("O processo %1 não foi encontrado.").arg(processo));
        // The earlier reading is stale by now. The second one is made under the lock, so the
        // numbers are compared again and the status is derived again from what the row really
        // holds.
        const std::optional<TProcessoLido> travado = ajuiz_LerConferido(leitura, processo, dados);
        if (!travado)
            throw ERecusa(Atencao, QStringLiteral("O processo %1 não foi encontrado.").arg(processo));
        // No comparison with the values read is needed here, as the lock keeps others from
        // changing the row until the unit ends.
        ajuiz_GravarNumeros(processo, dados, sub, *travado, false);
    }
    // D016 is set on every debt of the process, whatever its state.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), processo}});
    AuditarNoPrograma(QStringLiteral("Ajuizado Id Execução = %1").arg(processo));
    ajuiz_Peticionamento(processo, lido->Lote);
    unidade.Confirmar();
    return sub;
}

// No batch, or a batch of type 1, gives 0; other types give 5. A batch whose type is null is read
// as type 0 and so gives 5.
int TAjuizamentoManual::StatusAjuizado(bool temLote, int tipoLote)
{
    return !temLote || tipoLote == 1 ? 0 : 5;
}

// A null ST_PETICIONAMENTO counts as pending. The update does not filter on ST_ENVIO, so the count
// returned includes pending filings that were already marked as sent.
int TAjuizamentoManual::MarcarPeticionamentosEnviados(int processo)
{
    TConsulta marcar(AliasPadrao);
    marcar.Preparar(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 1 where ID_EXECUCAO = :E "
                                   "and coalesce(ST_PETICIONAMENTO, 0) = 0"));
    marcar.Vincular(QStringLiteral("E"), processo);
    marcar.Executar();
    return marcar.LinhasAfetadas();
}

// With three pending filings of which two are sent the sum is 1 and the batch stays open; when the
// third is sent the sum is 0 and it closes with STATUS 3. The filings are those of every process
// in the batch, not only of the one just filed.
void TAjuizamentoManual::FecharLoteEnviado(int lote)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select count(1), sum(case when coalesce(p.ST_ENVIO, 0) = 1 then 0 else 1 end) "
                                     "from KOLT_PETICIONAMENTO p join KOLT_EXECUCAO e on (e.ID_EXECUCAO = p.ID_EXECUCAO) "
                                     "where e.ID_LOTE = :LOTE and coalesce(p.ST_PETICIONAMENTO, 0) = 0"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    // The count has to be tested as well: with no filings the sum is null, which reads as 0 and
    // would close a batch that had nothing to send.
    if (consulta.Proximo() && consulta.Valor(0).toInt() > 0 && consulta.Valor(1).toInt() == 0)
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE set STATUS = 3 where ID_LOTE = :LOTE"),
                    {{QStringLiteral("LOTE"), lote}});
}

// The result is true whenever it returns; a failure reaches the caller as an exception.
bool TAjuizamentoManual::AjuizaProcesso(int processo, const TDadosAjuizamento &dados, bool subExecucao)
{
    GravaProcesso(processo, dados, subExecucao);
    return true;
}

// The list is both input and output: it comes back with only the processes filed, and the text
// names those refused. Given 10, 11 and 12 with 11 failing, processos becomes 10 and 12 and the
// result is "11."; without failures it is just ".".
QString TAjuizamentoManual::AjuizaProcessoLote(QList<int> &processos, const TDadosAjuizamento &dados,
                                               bool subExecucao, IControleProgresso *progresso)
{
    // A copy, because the refusals carry positions in the original list and processos is emptied
    // before they are all resolved.
    const QList<int> todos = processos;
    TExecucaoLote execucao(AliasPadrao, progresso);
    // A commit per process costs a disk flush: the processes go in chunks,
    // a chunk with a failing one run again process by process, so that a
    // process is still filed whole or not at all. The court number's lock
    // is then held to the end of its chunk.
    execucao.ConfirmarACada(500);
    execucao.JuntarUnidadesDosItens(true);
    // GravaProcesso may run twice for the same process when its chunk is repeated, so whatever it
    // does must be undone with the unit of work.
    execucao.Executar(
        int(todos.size()), QStringLiteral("Ajuizando processos"),
        [&](int i) { return QStringLiteral("Processo %1").arg(todos.at(i)); },
        [&](int i) { GravaProcesso(todos.at(i), dados, subExecucao); });
    QStringList falhas;
    processos.clear();
    QList<int> recusados;
    for (const TRecusaLote &recusa : execucao.Recusas()) {
        recusados << todos.at(recusa.Indice);
        falhas << QString::number(todos.at(recusa.Indice));
    }
    // Goes through the original list to keep its order. Refusals are matched by key, so a process
    // listed twice and refused once is left out in both places.
    for (const int processo : todos)
        if (!recusados.contains(processo))
            processos << processo;
    return falhas.join(QStringLiteral(", ")) + QLatin1Char('.');
}
