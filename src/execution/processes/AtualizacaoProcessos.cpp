/*
 * Lists execution processes and recalculates those of their debts that are out of date.
 * AtualizarDivida cuts the list into chunks, gathers each chunk's debts through
 * DividasDesatualizadas and hands them in a single call to the calculator set up in the
 * constructor. That calculator exists only when Ativa() held at construction, which is why the
 * methods that use it test Ativa() first.
 */
#include "AtualizacaoProcessos.h"

#include "AtualizadorDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"

#include <QDateTime>
#include <QTime>

// The parameters of the subselection are bound by name, so each must appear in the SQL built from
// that same subselection.
QList<TProcessoListado> ProcessosListados(const TSubSelecao &subSelecao, bool apenasPendentes, int limite)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SqlProcessosListados(subSelecao, apenasPendentes, limite, TDialeto::DaConexao(AliasPadrao)));
    for (const auto &p : subSelecao.Parametros)
        consulta.Vincular(p.first, p.second);
    consulta.Executar();
    QList<TProcessoListado> processos;
    while (consulta.Proximo())
        processos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString()});
    return processos;
}

TAtualizacaoDividasProcessos::TAtualizacaoDividasProcessos(const TParametrosProcessos &parametros)
    : FParametros(parametros)
{
    if (!Ativa())
        return;
    // A formula code that is not registered is replaced by 0 before it reaches the calculator.
    const bool existe = ValorUnicoSQL(AliasPadrao,
                                      QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO where CODIGO = :C"),
                                      {{QStringLiteral("C"), parametros.FormulaExecucao}})
                            .toInt()
                        > 0;
    FFormula = existe ? parametros.FormulaExecucao : 0;
    FAtualizador = TFabrica<IAtualizaDivida>::Criar();
    FAtualizador->SetFormulaPadrao(FFormula);
    FAtualizador->SetExibeForm(false);
}

TAtualizacaoDividasProcessos::~TAtualizacaoDividasProcessos() = default;

// The query is prepared on the first call and reused for each later process, with just the id and
// date bound again. With AtualizarSuspensas the filters read STATUS in (0, 2, 5) and D029 in (0,
// 6); without it, (0, 2) and (0).
QStringList TAtualizacaoDividasProcessos::DividasDesatualizadas(int idExecucao)
{
    if (!FDividas) {
        const bool suspensas = FParametros.AtualizarSuspensas;
        FDividas = std::make_unique<TConsulta>(AliasPadrao);
        FDividas->Preparar(
            QStringLiteral("select L.D000 as ID_DIVIDA, L.D029, L.D025 from KOLT_LDIVIDA L\n"
                           "join KOLT_EXECUCAO E on E.ID_EXECUCAO = L.ID_EXECUCAO\n"
                           "where L.ID_EXECUCAO = :ID_EXECUCAO and E.STATUS in (0, 2%1) and L.D029 in (0%2)\n"
                           "  and (L.D025 is null or L.D025 < :HOJE)\n"
                           "order by L.D000")
                .arg(suspensas ? QStringLiteral(", 5") : QString(), suspensas ? QStringLiteral(", 6") : QString()));
    }
    FDividas->Vincular(QStringLiteral("ID_EXECUCAO"), idExecucao);
    // Midnight of the server's date is the limit: a D025 of yesterday at 23:59 is selected, one of
    // today at 00:00 is not.
    FDividas->Vincular(QStringLiteral("HOJE"), QDateTime(ServerNow().date(), QTime(0, 0)));
    FDividas->Executar();
    QStringList dividas;
    while (FDividas->Proximo())
        dividas.append(QString::number(FDividas->Valor(0).toLongLong()));
    return dividas;
}

// Takes D000 values joined by commas. True tells that the calculation ran, not that a debt
// changed; false means the update is inactive.
bool TAtualizacaoDividasProcessos::AtualizaDividas(const QString &dividas)
{
    if (!Ativa())
        return false;
    FAtualizador->SetConcatenacaoD000(dividas);
    FAtualizador->SetCalculoObrigatorio(FParametros.AtualizaDividas == 0);
    FAtualizador->Preparar();
    FAtualizador->Calcular();
    return true;
}

TResultadoLote TAtualizacaoDividasProcessos::AtualizarDivida(const QList<TProcessoListado> &processos,
                                                             IControleProgresso *progresso)
{
    if (!Ativa() || processos.isEmpty())
        return {};
    TExecucaoLote lote(AliasPadrao, progresso);
    // Rounds up so that a last, partial chunk is counted. If FProcessosPorItem were 10, 25
    // processes would give (25 + 9) / 10 = 3 items, and ultimo(2) would be min(25, 30) - 1 = 24,
    // the last valid index.
    const int itens = int((processos.size() + FProcessosPorItem - 1) / FProcessosPorItem);
    auto ultimo = [&](int item) { return qMin(int(processos.size()), (item + 1) * FProcessosPorItem) - 1; };
    return lote.Executar(
        itens, QStringLiteral("Processando..."),
        [&](int item) { return QStringLiteral("Atualizando Execução ") + processos.at(ultimo(item)).Processo; },
        [&](int item) {
            // One calculation serves the chunk's debts together; a chunk with nothing out of date
            // skips the calculator.
            QStringList dividas;
            for (int i = item * FProcessosPorItem; i <= ultimo(item); ++i)
                dividas += DividasDesatualizadas(processos.at(i).Id);
            if (!dividas.isEmpty())
                AtualizaDividas(dividas.join(QLatin1Char(',')));
        });
}
