/*
 * Records what is done to a fiscal execution process, finds the highest sub-execution number of a
 * court process and starts the value update of an execution's debts. HistoricoProcesso ties the
 * recording together: it writes on each debt that ListaDividas finds, then on the change memory,
 * the process and the audit trail. RetornaSubExecucaoTravada takes a named lock and then reads
 * through RetornaSubExecucao, so both must treat missing numbers alike. No state is kept here
 * between calls; what one call leaves for the next is in the database.
 */
#include "AjudaExecucao.h"

#include "AtualizadorDivida.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"
#include "TravaNomeada.h"

#include <QLatin1Char>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

// The widest court process number KOLT_EXECUCAO keeps (PR_EXECUCAO).
constexpr int ajudaexec_TamanhoProcesso = 30;

// A year or a court given as text: null when empty, the whole number
// otherwise.
QVariant ajudaexec_Inteiro(const QString &texto, const QString &nome)
{
    const QString limpo = texto.trimmed();
    // In the equality test of RetornaSubExecucao a null matches no row, which is how an empty
    // court ends in -1.
    if (limpo.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    bool ok = false;
    // The conversion also fails on a number too large for an int, such as 99999999999, so that is
    // refused rather than cut.
    const int valor = limpo.toInt(&ok);
    if (!ok)
        throw EErroConversao(QStringLiteral("%1 do processo inválido: \"%2\".").arg(nome, texto));
    return valor;
}

// The lock of one court process's sub-execution numbers: the numbers it
// reads, so one lock for every execution without a court number, whatever
// its court. The texts are the caller's: a process number longer than the
// column matches no execution, so only its kept part names the lock.
QString ajudaexec_NomeTrava(const QString &processo, const QString &ano, const QString &vara)
{
    // This must stay the same test that RetornaSubExecucao uses to choose its query, or the lock
    // would not cover the numbers being read. The court is left out because that query ignores it.
    if (processo.isEmpty() || ano.isEmpty())
        return QStringLiteral("SUBEXECUCAO:");
    // One character beyond the column width is kept, so a 31-character number does not share a
    // lock with the 30-character one it starts with. Eleven characters hold any 32-bit integer
    // with its sign. The three texts are replaced in one pass, so a "%2" inside a number is not
    // expanded.
    return QStringLiteral("SUBEXECUCAO:%1/%2/%3")
        .arg(processo.trimmed().left(ajudaexec_TamanhoProcesso + 1), ano.trimmed().left(11), vara.trimmed().left(11));
}

} // namespace

void CriaHistorico(int idExecucao, const QString &Campo, const QString &Acao, const QString &conteudo_anterior,
                   const QString &Valor_Atual)
{
    // Every call is one row, even when the texts are alike: the memory
    // records the action, not only a change of value.
    GravarLinhaMemoria(QStringLiteral("KOLT_EXECUCAO_M"), idExecucao, Campo, ServerNow(), conteudo_anterior,
                       Valor_Atual, Acao.left(40));
}

// Adds to the list without clearing it, so the caller passes an empty one unless it wants to
// accumulate. The union removes a debt found in both tables, but not one already in the list.
void ListaDividas(int idExecucao, QStringList &listaDivida)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO\n"
                                     "union\n"
                                     "select ID_DIVIDA from KOLT_EXECUCAO_HISTORICO where ID_EXECUCAO = :EXECUCAO_H"));
    consulta.Vincular(QStringLiteral("EXECUCAO"), idExecucao);
    consulta.Vincular(QStringLiteral("EXECUCAO_H"), idExecucao);
    consulta.Executar();
    while (consulta.Proximo())
        listaDivida.append(QString::number(consulta.Valor(0).toLongLong()));
}

void OcorrenciaRetornoDivida(int IDExecucao, const QString &Processo, const QString &Historico,
                             const QDateTime &Data)
{
    QStringList dividas;
    ListaDividas(IDExecucao, dividas);
    if (dividas.isEmpty())
        return;
    // The occurrence date loses its time, so 14:35 becomes 00:00 of that day, while ULT_ALTERACAO
    // keeps the full server time. That time is read once, so all the rows carry the same moment.
    const QDateTime dia(Data.date(), QTime(0, 0));
    const QDateTime agora = ServerNow();
    for (const QString &divida : dividas) {
        TConsulta insere(AliasPadrao);
        insere.Preparar(QStringLiteral(
            "insert into UVE_OCORRENCIAS (TIPO, REF_ORIGEM, DATA, PROCESSO, HISTORICO, REF_USUARIO, ULT_ALTERACAO,\n"
            "  EDITAVEL, MOTIVO)\n"
            "values ('KOCD', :REF_ORIGEM, :DATA, :PROCESSO, :HISTORICO, :REF_USUARIO, :ULT_ALTERACAO, 1, 0)"));
        insere.Vincular(QStringLiteral("REF_ORIGEM"), divida.toInt());
        insere.Vincular(QStringLiteral("DATA"), dia);
        insere.Vincular(QStringLiteral("PROCESSO"), Processo);
        insere.Vincular(QStringLiteral("HISTORICO"), Historico);
        insere.Vincular(QStringLiteral("REF_USUARIO"), Info.Codigo_Usuario);
        insere.Vincular(QStringLiteral("ULT_ALTERACAO"), agora);
        insere.Executar();
    }
}

// The two process texts have separate uses: xProcesso goes into the occurrences, while processo
// only appears in the audit text.
void HistoricoProcesso(int IdTpOcorrencia, int IdOcorrencia, int Id_Execucao, int motivo, const QDateTime &xData,
                       const QString &xProcesso, const QString &xHistorico, const QString &xStatusProcesso,
                       const QString &xNovoStatus, const QString &Chave, const QString &msg, const QString &processo,
                       const QString &acao)
{
    OcorrenciaRetornoDivida(Id_Execucao, xProcesso, xHistorico, xData);
    CriaHistorico(Id_Execucao, QStringLiteral("STATUS"), acao, xStatusProcesso, xNovoStatus);
    // Only the occurrence on the process depends on a process number. The debt occurrences and the
    // memory row above are written without one too.
    if (!xProcesso.isEmpty())
        GravaProc(Info.Modulo, Id_Execucao, motivo, xProcesso, xData, xHistorico, false, IdTpOcorrencia,
                  IdOcorrencia, true, nullptr);
    // The execution's key is put at the end and the text is cut to 255 characters from the start,
    // so a long msg pushes the tail out first.
    const QString texto = msg + processo + QStringLiteral(" |ID_Execucao: ") + QString::number(Id_Execucao)
                        + QStringLiteral(" (Processos de Execução Fiscal)");
    AuditarAcessoNoPrograma(Chave, texto.left(255));
}

int RetornaSubExecucao(const QString &processo, const QString &ano, const QString &vara, const QString &conexao)
{
    const QString alias = conexao.isEmpty() ? AliasPadrao : conexao;
    TConsulta consulta(alias);
    // Without a number or a year, max returns one row holding null when nothing matches. The other
    // query returns no row in that case, and both are read through ValorUnico.
    if (processo.isEmpty() || ano.isEmpty()) {
        consulta.Preparar(QStringLiteral("select max(PR_SUBEXECUCAO) from KOLT_EXECUCAO\n"
                                         "where PR_EXECUCAO is null and PR_EXECUCAO_ANO is null"));
    } else {
        // Both conversions come before the query is prepared, so an invalid year or court throws
        // without anything being read.
        const QVariant anoNumero = ajudaexec_Inteiro(ano, QStringLiteral("Ano"));
        const QVariant varaNumero = ajudaexec_Inteiro(vara, QStringLiteral("Vara"));
        // The width given for the bound number is at least 30 and grows with a longer text, so 34
        // characters give 34. In the query below, the first three ordering columns are already
        // fixed by the filter and only follow the index. Null sub-executions are excluded because
        // some databases sort them first in descending order.
        const TDialeto dialeto = TDialeto::DaConexao(alias);
        // The highest one by a walk down the index of the number, year,
        // court and sub-execution: one key read however many sub-executions
        // the number already has.
        consulta.Preparar(
            QStringLiteral("select PR_SUBEXECUCAO from KOLT_EXECUCAO\n"
                           "where PR_EXECUCAO = %1 and PR_EXECUCAO_ANO = :ANO and ID_VARA = :VARA "
                           "and PR_SUBEXECUCAO is not null\n"
                           "order by PR_EXECUCAO desc, PR_EXECUCAO_ANO desc, ID_VARA desc, PR_SUBEXECUCAO desc "
                           "$$rows(1)$$")
                .arg(dialeto.TextoVinculado(QStringLiteral(":PROCESSO"),
                                            std::max<int>(ajudaexec_TamanhoProcesso, int(processo.size())))));
        consulta.Vincular(QStringLiteral("PROCESSO"), processo);
        consulta.Vincular(QStringLiteral("ANO"), anoNumero);
        consulta.Vincular(QStringLiteral("VARA"), varaNumero);
    }
    const QVariant maximo = consulta.ValorUnico();
    // The -1 lets a caller add 1 in every case: the first sub-execution becomes 0, and after a
    // highest of 4 comes 5.
    return maximo.isNull() ? -1 : maximo.toInt();
}

int RetornaSubExecucaoTravada(const QString &processo, const QString &ano, const QString &vara,
                              const QString &conexao)
{
    // The lock has to come before the read. Otherwise two workstations could both read 4 and both
    // write 5. It is taken on the same connection that the read uses.
    TravarNome(conexao.isEmpty() ? AliasPadrao : conexao, ajudaexec_NomeTrava(processo, ano, vara));
    return RetornaSubExecucao(processo, ano, vara, conexao);
}

void AtualizarDividasExecucao(int AIDExecucao, int AIDFormula, bool AAtualizarSuspensas,
                              const QDateTime &ADataAtualizacao)
{
    // Open debts (0), and suspended ones (6) when asked.
    const QString status = AAtualizarSuspensas ? QStringLiteral("0, 6") : QStringLiteral("0");
    // An invalid date means none was given, and only then are debts already updated today filtered
    // out. With a date, every debt of the chosen statuses is selected.
    const bool semData = !ADataAtualizacao.isValid();
    TConsulta consulta(AliasPadrao);
    if (semData) {
        // The debts this formula brought up to date today need no new run
        // (D054: the formula of the last update made outside an execution).
        consulta.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA\n"
                                         "where D029 in (%1)\n"
                                         "  and (D054 <> :FORMULA or (D025 is null or D025 < :HOJE))\n"
                                         "  and ID_EXECUCAO = :EXECUCAO")
                              .arg(status));
        consulta.Vincular(QStringLiteral("FORMULA"), AIDFormula);
        // Midnight is the limit, so an update at any hour of today is not earlier than it. With
        // formula 7, a debt last updated by 7 at 09:00 today is left out, and one updated
        // yesterday is selected.
        consulta.Vincular(QStringLiteral("HOJE"), QDateTime(ServerNow().date(), QTime(0, 0)));
    } else {
        consulta.Preparar(
            QStringLiteral("select D000 from KOLT_LDIVIDA where D029 in (%1) and ID_EXECUCAO = :EXECUCAO").arg(status));
    }
    // Both queries have this parameter, so it is bound after the branch; the formula and the day
    // exist only in the first.
    consulta.Vincular(QStringLiteral("EXECUCAO"), AIDExecucao);
    consulta.Executar();
    QStringList dividas;
    while (consulta.Proximo())
        dividas.append(QString::number(consulta.Valor(0).toLongLong()));
    // Leaving here keeps the updater from being started with an empty list of keys.
    if (dividas.isEmpty())
        return;

    // The pointer owns the updater and frees it when the function ends, also when the calculation
    // throws.
    const std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
    atualizador->SetFormulaPadrao(AIDFormula);
    // The updater takes the debts as one text, so keys 12 and 15 become "12,15". The formula, the
    // keys and the options are set before Preparar, and Calcular comes last.
    atualizador->SetConcatenacaoD000(dividas.join(QLatin1Char(',')));
    atualizador->SetExibeForm(false);
    atualizador->SetCalculoObrigatorio(true);
    atualizador->Preparar(ADataAtualizacao);
    atualizador->Calcular();
}
