/*
 * Builds the SQL conditions that offer debts for cancellation, keeps the chosen debts in FLista,
 * and cancels them under one batch number. Debts come in through LerDividas and Adicionar, may be
 * thinned by stage or by key, and Cancelar then works on a snapshot of the list. Its first pass
 * handles the debts and sorts them into cancelled and not cancelled; a second pass may write the
 * process on the executions those debts belong to. The batch queries read back what earlier runs
 * recorded.
 */
#include "CancelaDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "FuncoesDivida.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ProcessoOcorrencia.h"
#include "StatusDivida.h"

#include <QSet>

#include <algorithm>

namespace cancdiv {

const QString Titulo = QStringLiteral("Cancelar Dívidas");
const QString Tela = QStringLiteral("Cancelar Dívida");
constexpr int DividasPorConfirmacao = 1000;
constexpr int TamanhoInscricaoOrigem = 20;
constexpr int ExecucaoCancelada = 4;

ERecusa FiltroInvalido()
{
    return ERecusa(QStringLiteral("Filtro"), QStringLiteral("Filtro Inválido"));
}

// Writes the process on one debt or execution, origem being the key of either. A type of 0 means
// none was chosen, so it is derived from the motive. A refusal by GravaProc becomes an exception,
// because a plain return would let the item count as done without its occurrence.
void Ocorrencia(int origem, int motivo, const TInfoOcorrencia &processo)
{
    const int tipo = processo.TipoOcorrencia != 0 ? processo.TipoOcorrencia : RetornaTPOcorrencia(motivo);
    if (!GravaProc(QStringLiteral("KOLT"), origem, motivo, processo.Processo, processo.Data, processo.Historico, false,
                   tipo, processo.IdOcorrencia, true, nullptr))
        throw EKoltErro(QStringLiteral("O processo %1 foi recusado.").arg(processo.Processo));
}

} // namespace cancdiv

QString TLoteCancelamentoDivida::Texto() const
{
    return QStringLiteral("Lote ") + QString::number(Lote) + QStringLiteral(" - ") + QString::number(Quantidade)
           + QStringLiteral(" Dívidas");
}

QString TCancelaDivida::FiltroRapido(TFiltroRapidoCancela tipo, const QString &texto, int pessoa)
{
    const QString valor = texto.trimmed();
    switch (tipo) {
    case TFiltroRapidoCancela::Devedor:
        if (pessoa <= 0)
            throw cancdiv::FiltroInvalido();
        // Only the key goes into the condition; texto plays no part for a debtor, just as pessoa
        // plays none for the other kinds.
        return QStringLiteral("D011 = ") + QString::number(pessoa);
    case TFiltroRapidoCancela::InscricaoDivida: {
        bool ok = false;
        const qlonglong numero = valor.toLongLong(&ok);
        if (!ok)
            throw cancdiv::FiltroInvalido();
        // The parsed number is printed again instead of the typed text, so nothing but an integer
        // reaches the SQL: "0012" becomes D017 = 12.
        return QStringLiteral("D017 = ") + QString::number(numero);
    }
    case TFiltroRapidoCancela::InscricaoOrigem:
        if (valor.isEmpty())
            throw cancdiv::FiltroInvalido();
        return QStringLiteral("D019 = ") + TextoLiteralSQL(texto.left(cancdiv::TamanhoInscricaoOrigem));
    case TFiltroRapidoCancela::PesquisaTotal:
        return QStringLiteral("D000 >=0");
    }
    throw cancdiv::FiltroInvalido();
}

// The result starts with " and", so it can only follow another condition. Ambos adds nothing and
// leaves both stages in.
QString TCancelaDivida::FiltroEstagio(TEstagioCancela estagio)
{
    switch (estagio) {
    case TEstagioCancela::CobrancaAmigavel:
        return QStringLiteral(" and (D016 <> 'S')");
    case TEstagioCancela::EmExecucao:
        return QStringLiteral(" and (D016 = 'S')");
    case TEstagioCancela::Ambos:
        break;
    }
    return QString();
}

QString TCancelaDivida::CondicaoInicial(const QString &filtro, const QString &filtroEstagio)
{
    // The brackets keep an "or" inside filtro from escaping the status test: without them, "a or b
    // and (D029 < 3)" would let every row matching a through.
    return QStringLiteral("(") + filtro + QStringLiteral(") and (D029 < 3)") + filtroEstagio;
}

QString TCancelaDivida::CondicaoPesquisa(const QString &filtro, const QString &filtroEstagio)
{
    return QStringLiteral("(") + filtro + QStringLiteral(") and (D029 = 0)") + filtroEstagio;
}

// ---- The list

QList<TDividaCancelar> TCancelaDivida::LerDividas(const QList<int> &dividas)
{
    QList<TDividaCancelar> lidas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000, D004, D009, D010, D019, D016, ID_EXECUCAO, D029, D013 "
                                     "from KOLT_LDIVIDA where D000 = :D"));
    // One prepared statement is run again for each key. A key without a row is skipped, so the
    // result can be shorter than dividas and must not be matched to it by index.
    for (int divida : dividas) {
        consulta.Vincular(QStringLiteral("D"), divida);
        consulta.Executar();
        if (!consulta.Proximo())
            continue;
        TDividaCancelar linha;
        // Columns are read by position: a change to the select list must be carried through the
        // indexes below.
        linha.Divida = consulta.Valor(0).toInt();
        linha.Ano = consulta.Valor(1).toString().trimmed();
        linha.ValorOrigem = consulta.Valor(2).toDouble();
        linha.ValorAtualizado = consulta.Valor(3).toDouble();
        linha.Inscricao = consulta.Valor(4).toString().trimmed();
        linha.Ajuizamento = consulta.Valor(5).toString().trimmed();
        linha.Execucao = consulta.Valor(6).toInt();
        linha.Status = consulta.Valor(7).toInt();
        linha.Devedor = consulta.Valor(8).toString().trimmed().left(100);
        lidas.append(linha);
    }
    return lidas;
}

bool TCancelaDivida::Contem(int divida) const
{
    return std::any_of(FLista.cbegin(), FLista.cend(), [divida](const TDividaCancelar &d) { return d.Divida == divida; });
}

int TCancelaDivida::Adicionar(const QList<TDividaCancelar> &dividas)
{
    // Looked up in a set: a filter may list a hundred thousand debts.
    QSet<int> listadas;
    for (const TDividaCancelar &divida : std::as_const(FLista))
        listadas.insert(divida.Divida);
    int adicionadas = 0;
    for (const TDividaCancelar &divida : dividas) {
        if (listadas.contains(divida.Divida))
            continue;
        // Recording the key here also catches repeats inside dividas itself: with 5 listed, adding
        // 5, 7 and 7 appends one debt and returns 1.
        listadas.insert(divida.Divida);
        FLista.append(divida);
        ++adicionadas;
    }
    return adicionadas;
}

void TCancelaDivida::Retirar(const QList<int> &dividas)
{
    const QSet<int> retirar(dividas.cbegin(), dividas.cend());
    FLista.removeIf([&](const TDividaCancelar &d) { return retirar.contains(d.Divida); });
}

int TCancelaDivida::DebitosEmExecucao() const
{
    return static_cast<int>(std::count_if(FLista.cbegin(), FLista.cend(), [](const TDividaCancelar &d) { return d.EmExecucao(); }));
}

int TCancelaDivida::DebitosCobrancaAmigavel() const
{
    // The complement of the other count, so the two always add up to the list; an empty or
    // unexpected D016 counts here.
    return FLista.size() - DebitosEmExecucao();
}

int TCancelaDivida::RemoverPorEstagio(bool emExecucao)
{
    // True drops the debts whose D016 is 'S' and false drops the rest, judged by the value read
    // when the debt was listed.
    return static_cast<int>(FLista.removeIf([emExecucao](const TDividaCancelar &d) { return d.EmExecucao() == emExecucao; }));
}

// ---- The run

TResultadoCancelaDivida TCancelaDivida::Cancelar(TEstagioCancela estagio, bool cancelarEmExecucao,
                                                 IControleProgresso *progresso)
{
    FRecusas.clear();
    TResultadoCancelaDivida resultado;
    // An empty list ends here, before the process dialog and before a batch number is drawn; Lote
    // stays 0.
    if (FLista.isEmpty())
        return resultado;

    // PROCESSO decides the dialog: 0 makes the process mandatory, 1 skips it, and other values ask
    // but let the occurrence be left out. Text that is not a number reads as 0, hence mandatory.
    const int parametro = TParametrosPagamentos::Ler().Processo.toInt();
    TInfoOcorrencia processo;
    if (parametro != 1) {
        processo = PegarProcesso(parametro == 0, MotivoDivida, QString(), nullptr);
        if (!processo.Confirmado && parametro == 0)
            throw ERecusa(cancdiv::Titulo,
                          QStringLiteral("Dívidas não podem ser canceladas!\r\nPreenchimento do processo é obrigatório"));
        // An optional process cancelled: the clerk gave up the run.
        if (!processo.Confirmado)
            throw EAbortado(QStringLiteral("Cancelamento de dívidas abandonado no processo."));
    }
    // For value 2 the part before the slash decides: "123/2024" writes the occurrence, while
    // "/2024" has an empty number and writes none.
    const bool gravaOcorrencia =
        parametro == 0
        || (parametro == 2 && !processo.Processo.section(QLatin1Char('/'), 0, 0).trimmed().isEmpty());

    // Drawn only after the dialog has been accepted, so a run given up there uses no batch number.
    // FLista is also still intact at that point, and the clerk can start again.
    resultado.Lote = static_cast<int>(getGeneratorValor(QStringLiteral("KOLT_LOTE_ACOES_G01"), 1));
    // Both lambdas and the refusals address debts by index in this copy, so its order must not
    // change until the results are sorted.
    const QList<TDividaCancelar> dividas = FLista;
    // Used for the debts only. The executions further down get processo itself with their own
    // motive, so that a type settled for motive 120 is not carried over to them.
    const TInfoOcorrencia processoDaDivida = ProcessoComTipo(processo, MotivoDivida);
    QList<int> execucoes;   // the executions met, in order
    TExecucaoLote execucao(AliasPadrao, progresso);
    // Each debt stands or falls alone; the run confirms them in chunks, so
    // that the disk is not waited on once per debt. The units of the
    // cancellation, the batch row, the occurrence and the audit lines join
    // their debt's.
    execucao.ConfirmarACada(cancdiv::DividasPorConfirmacao);
    execucao.JuntarUnidadesDosItens(true);
    const TResultadoLote fim = execucao.Executar(
        dividas.size(), QStringLiteral("Cancelando Dívidas"), [&](int i) { return QString::number(dividas.at(i).Divida); },
        [&](int i) {
            const TDividaCancelar &divida = dividas.at(i);
            // A debt passed over has written nothing: its chunk goes on.
            if (!CancelarDivida(divida.Divida, cancdiv::Tela, true, true, true, cancelarEmExecucao)) {
                execucao.RecusarAntesDeEscrever(QStringLiteral("A dívida %1 pertence a um processo de execução ou não "
                                                               "existe e não foi cancelada.")
                                                    .arg(divida.Divida));
                return;
            }
            // Comes after the cancellation has succeeded, so a debt passed over above never
            // appears in the batch. An exception from here or from the occurrence fails this
            // debt's item.
            MontarLote(divida.Divida, resultado.Lote, OperacaoCancelamento);
            if (gravaOcorrencia)
                cancdiv::Ocorrencia(divida.Divida, MotivoDivida, processoDaDivida);
        });
    resultado.Interrompido = fim.Interrompido;

    QSet<int> recusadas;
    for (const TRecusaLote &recusa : execucao.Recusas())
        recusadas.insert(recusa.Indice);
    // An interrupted run reached only the first items: with 10 debts, 4 concluded and 1 refused,
    // feitas is 5, and indexes 5 to 9 go to NaoCanceladas without a refusal of their own.
    const int feitas = fim.Interrompido ? fim.Concluidos + fim.Recusados : dividas.size();
    for (int i = 0; i < dividas.size(); ++i) {
        if (recusadas.contains(i) || i >= feitas) {
            resultado.NaoCanceladas.append(dividas.at(i).Divida);
            continue;
        }
        resultado.Canceladas.append(dividas.at(i).Divida);
        const TDividaCancelar &divida = dividas.at(i);
        // Several debts can share an execution, and contains keeps it to one entry so the process
        // is written once. A debt at stage 'S' without an execution key has 0 here and is left
        // out.
        if (divida.EmExecucao() && divida.Execucao > 0 && !execucoes.contains(divida.Execucao))
            execucoes.append(divida.Execucao);
    }

    FRecusas = execucao.Recusas();

    // The executions the run left cancelled get the process as well; their
    // status is read once all their debts were handled. Each execution is
    // an item of a second run, refused alone and listed with the debts.
    if (parametro != 1 && estagio != TEstagioCancela::CobrancaAmigavel && gravaOcorrencia && !execucoes.isEmpty()) {
        // Its refusals carry indexes into execucoes, not into dividas, which is why the debts were
        // sorted from the first run's refusals alone.
        TExecucaoLote porExecucao(AliasPadrao, progresso);
        porExecucao.Executar(
            int(execucoes.size()), QStringLiteral("Gravando processo das execuções"),
            [&](int i) { return QStringLiteral("Execução %1").arg(execucoes.at(i)); },
            [&](int i) {
                const int id = execucoes.at(i);
                const int status = ValorUnicoSQL(AliasPadrao,
                                                 QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = :ID"),
                                                 {{QStringLiteral("ID"), id}})
                                       .toInt();
                // An execution in another status is passed over silently: it gets no occurrence
                // and is not reported as refused.
                if (status == cancdiv::ExecucaoCancelada)
                    cancdiv::Ocorrencia(id, MotivoExecucao, processo);
            });
        FRecusas.append(porExecucao.Recusas());
    }
    // Reached only when the run returns normally; an exception on the way leaves the list as it
    // was.
    FLista.clear();
    return resultado;
}

// ---- Batches

QList<TLoteCancelamentoDivida> TCancelaDivida::Lotes()
{
    // Counts the action rows of each batch, so Quantidade is what was recorded at the time,
    // whatever has become of the debts since.
    QList<TLoteCancelamentoDivida> lotes;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_LOTE, count(*) from KOLT_LOTE_ACOES where ID_OPERACAO = :OPERACAO "
                                     "group by ID_LOTE order by ID_LOTE"));
    consulta.Vincular(QStringLiteral("OPERACAO"), OperacaoCancelamento);
    consulta.Executar();
    while (consulta.Proximo())
        lotes.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt()});
    return lotes;
}

QString TCancelaDivida::SqlDividasDoLote()
{
    // The literal 12 repeats OperacaoCancelamento, which Lotes binds as a parameter; the two must
    // change together or the tab would show other debts than the batch list counts. The left joins
    // keep a debt that has no person or no execution.
    return QStringLiteral(
        "select D.D000, D.D019, P.NOME_RAZAO, D.D004, D.D009, D.D010, D.D029, E.STATUS "
        "from KOLT_LOTE_ACOES L "
        "join KOLT_LDIVIDA D on D.D000 = L.ID_DIVIDA "
        "left join ROJ_PESSOA P on P.ID_PESSOA = D.D011 "
        "left join KOLT_EXECUCAO E on E.ID_EXECUCAO = D.ID_EXECUCAO "
        "where L.ID_LOTE = :LOTE and L.ID_OPERACAO = 12 "
        "order by D.D000");
}
