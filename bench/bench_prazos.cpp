// The deadline reminders' processes view against the engine's own speed, on
// an embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server, over the debt generator's set with its execution and court data
// (its reminders: ten, one inactive, with up to 20,000 attached processes):
//   - prazos_leitura_agrupada: every attached process of the active
//     reminders, all three classes, read whole into the view's data set
//     and grouped by reminder with every group expanded, as the view fills
//     its grid; beside it the bare engine running the same statement and
//     reading every row;
//   - prazos_troca_classe: the view grouped over all three classes turns to
//     the overdue ones alone (the panel's "%"), read again and regrouped;
//     beside it the bare engine running that statement.
// The classes are reckoned on the generated day (DiaLembretes). Each run
// starts from a fresh copy of the set, program and bare runs alternating as
// ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_prazos [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AgrupamentoGrade.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "GeradorLembretes.h"
#include "dmExecucaoPrazo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTime>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr quint32 bprz_Semente = 1;

const QList<int> bprz_Todas = {TdmExecucaoPrazo::tpNoPrazo, TdmExecucaoPrazo::tpVencendo, TdmExecucaoPrazo::tpVencido};
const QList<int> bprz_Vencidas = {TdmExecucaoPrazo::tpVencido};

// Each copy: the processes' legal status and its texts, which an upgrade
// step adds (the generated set is the base schema; its reminders' table
// has the upgrade's shape already).
void bprz_PrepararCopia()
{
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ST_JURIDICO")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_EXECUCAO add ST_JURIDICO smallint default 1 not null"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_EXECUCAO_STATUS"))) {
        ExecutarTexto(db, QStringLiteral("create table KOLT_EXECUCAO_STATUS (ID_STATUS integer not null primary key, "
                                         "DS_STATUS varchar(50) not null)"));
        ExecutarTexto(db,
                      QStringLiteral("insert into KOLT_EXECUCAO_STATUS (ID_STATUS, DS_STATUS) values (1, 'Ativo')"));
    }
}

// The view's data set and the grouping its grid puts over it.
struct bprz_TVisao
{
    bprz_TVisao()
    {
        Processos.setObjectName(QStringLiteral("qryProcessosPrazo"));
        Grupos.setSourceModel(&Processos);
    }

    // What the view does after each reading: grouped by the reminder's
    // name (once), every group expanded.
    void Ler(const QList<int> &classes)
    {
        TdmExecucaoPrazo::LerProcessos(Processos, classes, DiaLembretes());
        if (!Grupos.Agrupado())
            Grupos.DefinirAgrupamento({{Processos.IndiceCampo(QStringLiteral("DS_PRAZO")), false}});
        Grupos.ExpandirTudo(true);
        if (Grupos.rowCount() <= Processos.Quantidade())
            throw EKoltErro(QStringLiteral("a visão dos lembretes não se agrupou"));
    }

    TConjuntoDados Processos;
    TAgrupamentoGrade Grupos;
};

void bprz_Contar(const char *caso, const bprz_TVisao &visao)
{
    static QStringList contados;
    if (contados.contains(QLatin1String(caso)))
        return;
    contados << QLatin1String(caso);
    std::printf("%s: %d processos, %d linhas na grade\n", caso, visao.Processos.Quantidade(),
                visao.Grupos.rowCount());
}

std::function<void()> bprz_LeituraAgrupada()
{
    auto visao = std::make_shared<bprz_TVisao>();
    return [visao] {
        visao->Ler(bprz_Todas);
        bprz_Contar("prazos_leitura_agrupada", *visao);
    };
}

std::function<void()> bprz_TrocaClasse()
{
    auto visao = std::make_shared<bprz_TVisao>();
    visao->Ler(bprz_Todas);
    return [visao] {
        visao->Ler(bprz_Vencidas);
        bprz_Contar("prazos_troca_classe", *visao);
    };
}

// The bare engine: the same statement prepared, run with the same day and
// every value of every row read.
std::function<void()> bprz_Nua(const QList<int> &classes)
{
    return [classes] {
        QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
        PrepararNua(q, TdmExecucaoPrazo::SQLProcessos(classes));
        if (LerLinhasNuas(q, {QDateTime(DiaLembretes(), QTime(0, 0))}) == 0)
            throw EKoltErro(QStringLiteral("nenhum processo com lembrete"));
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TOpcoesGerador opcoes{0, bprz_Semente, false};
    opcoes.Execucoes = true;
    opcoes.DadosTribunal = true;
    return ExecutarComparacaoBench(
        argc, argv, opcoes, QStringLiteral("kolt_bench_prazos"),
        {{"prazos_leitura_agrupada", bprz_LeituraAgrupada, [] { return bprz_Nua(bprz_Todas); }},
         {"prazos_troca_classe", bprz_TrocaClasse, [] { return bprz_Nua(bprz_Vencidas); }}},
        bprz_PrepararCopia);
}
