// The situational panel's statements against the engine's own speed, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server, over the debt generator's set with its execution data and its
// court data (filings, intermediate petitions, subpoenas, reminders with
// their attached processes), events generated before the runs:
//   - painel_contadores: the counters (C1 to C38), one row;
//   - painel_graficos: the four charts;
//   - painel_pendencias_aberto: the open processes waiting for an answer
//     (row 28), with the amounts owed read for them;
//   - painel_pendencias_eventos: the processes with pending events of a
//     payoff (row 30), likewise;
//   - beside each, the bare engine running the same procedures (the block
//     on Firebird, the session's function on PostgreSQL) with the same
//     values bound, and reading every row; for the lists also the same debt
//     reads by bare statements.
//   - painel_primeira_carga: what the panel's first opening reads (the
//     counters and the four charts), timed alone.
// Each run starts from a fresh copy of the set, program and bare runs
// alternating as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_painel_situacional [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "EventosPeticionamento.h"
#include "Excecoes.h"
#include "GeracaoEventos.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "PainelSituacional.h"
#include "PassosKOLT.h"
#include "PendenciasPainel.h"
#include "ThreadQuery.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr quint32 bps_Semente = 1;
const QDate bps_Hoje(2025, 6, 10);

// What the upgrade gives the tables the statements read (the generated set
// is the base schema, its reminders' table shaped as the upgrade leaves it)
// and the events generated as the panel's first load starts them.
void bps_Preparar()
{
    CriarTravasBench();
    CriarEventosExecucao();
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_TRAVAS (NOME) values (:NOME)"),
                {{QStringLiteral("NOME"), TGeracaoEventos::Trava}});
    CriarCampoKOLT(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("DT_DESPACHO"), QStringLiteral("TIMESTAMP"));
    CriarCampoKOLT(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ST_EMBARGOS"), QStringLiteral("SMALLINT"));
    CriarIndicesDesempenho(AliasPadrao);
    TdmEventosPeticionamento::GerarEventos();
    TThreadQuery::Aguardar();
    RecalcularEstatisticas(AliasPadrao);
}

// The procedure in the form its server runs, with its values; made ready
// (the function made in the session on PostgreSQL, the statement prepared)
// by its first run, as the program's first reading on a fresh connection
// makes it.
class TProcedimentoNu
{
public:
    TProcedimentoNu(const TProcedimentoLinhas &p, const TValoresSQL &valores)
        : FProcedimento(p)
        , FValores(valores)
    {
    }
    void Preparar()
    {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        const TDialeto dialeto = TDialeto::DaConexao(db);
        FConsulta = std::make_unique<QSqlQuery>(db);
        FConsulta->setForwardOnly(true);
        QString texto = FProcedimento.Chamada;
        if (dialeto.ProcedimentoEmBloco()) {
            texto = FBloco;
        } else {
            QSqlQuery funcao(db);
            if (!funcao.exec(FProcedimento.Funcao))
                throw EKoltErro(funcao.lastError().text());
        }
        if (!FConsulta->prepare(texto))
            throw EKoltErro(FConsulta->lastError().text());
    }
    // Every row read; the first column's values returned.
    QList<int> Executar()
    {
        if (!FConsulta)
            Preparar();
        for (const auto &[nome, valor] : FValores)
            FConsulta->bindValue(QLatin1Char(':') + nome, valor);
        if (!FConsulta->exec())
            throw EKoltErro(FConsulta->lastError().text());
        QList<int> primeiros;
        const int colunas = FConsulta->record().count();
        while (FConsulta->next()) {
            for (int i = 1; i < colunas; ++i)
                FConsulta->value(i);
            primeiros << FConsulta->value(0).toInt();
        }
        return primeiros;
    }

private:
    TProcedimentoLinhas FProcedimento;
    // The block with its macros written, outside the measure (the
    // program's text is made once per process).
    QString FBloco = PadronizaSQLFirebirdPostgres(FProcedimento.Bloco, TDialeto::DaConexao(AliasPadrao));
    TValoresSQL FValores;
    std::unique_ptr<QSqlQuery> FConsulta;
};

QDateTime bps_Dia()
{
    return QDateTime(bps_Hoje, QTime(0, 0));
}

std::function<void()> bps_ContadoresPrograma()
{
    return [] { TPainelSituacional::LerContadores(-1, bps_Hoje); };
}

std::function<void()> bps_ContadoresNua()
{
    auto nu = std::make_shared<TProcedimentoNu>(
        TPainelSituacional::ProcedimentoContadores(AliasPadrao),
        TValoresSQL{{QStringLiteral("PROCURADOR"), -1}, {QStringLiteral("HOJE"), bps_Dia()}});
    return [nu] { nu->Executar(); };
}

std::function<void()> bps_GraficosPrograma()
{
    return [] {
        TPainelSituacional::LerGraficoLotes();
        TPainelSituacional::LerGraficoAjuizamento(-1);
        TPainelSituacional::LerGraficoIntermediarias(-1);
        TPainelSituacional::LerGraficoIntimacoes(-1, bps_Hoje);
    };
}

// The four charts' procedures, each with its values.
std::function<void()> bps_GraficosNua()
{
    const TValoresSQL procurador = {{QStringLiteral("PROCURADOR"), -1}};
    auto nus = std::make_shared<std::vector<std::unique_ptr<TProcedimentoNu>>>();
    nus->push_back(std::make_unique<TProcedimentoNu>(TPainelSituacional::ProcedimentoGrafico(AliasPadrao, 0), TValoresSQL{}));
    nus->push_back(std::make_unique<TProcedimentoNu>(TPainelSituacional::ProcedimentoGrafico(AliasPadrao, 1), procurador));
    nus->push_back(std::make_unique<TProcedimentoNu>(TPainelSituacional::ProcedimentoGrafico(AliasPadrao, 2), procurador));
    nus->push_back(std::make_unique<TProcedimentoNu>(
        TPainelSituacional::ProcedimentoGrafico(AliasPadrao, 3),
        TValoresSQL{{QStringLiteral("PROCURADOR"), -1}, {QStringLiteral("HOJE"), bps_Dia()}}));
    return [nus] {
        for (auto &nu : *nus)
            nu->Executar();
    };
}

std::function<void()> bps_PendenciasPrograma(int linha)
{
    return [linha] {
        TConjuntoDados lista;
        TPendenciasPainel::CriarCampos(lista);
        TPendenciasPainel::Filtrar(lista, linha, 0);
    };
}

// The list's procedure and the debts of its processes, by bare statements.
std::function<void()> bps_PendenciasNua(int linha)
{
    TValoresSQL valores = {{QStringLiteral("PROCURADOR"), 0}};
    TProcedimentoLinhas p;
    if (linha == 28) {
        p = TPendenciasPainel::ProcedimentoEmAberto(AliasPadrao);
    } else {
        p = TPendenciasPainel::ProcedimentoEventos(AliasPadrao);
        const auto [inicial, final] = TPendenciasPainel::TiposDaLinha(linha);
        valores.append({QStringLiteral("TIPO_INICIAL"), inicial});
        valores.append({QStringLiteral("TIPO_FINAL"), final});
    }
    auto nu = std::make_shared<TProcedimentoNu>(p, valores);
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    auto dividas = std::make_shared<QSqlQuery>(db);
    dividas->setForwardOnly(true);
    if (!dividas->prepare(QStringLiteral(
            "select D.ID_EXECUCAO, D.D000, D.D010, D.D029, D.D012, "
            " (select count(*) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = D.D012), "
            " (select count(*) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = D.D012 and coalesce(P.VLR_PAGO, 0) = 0), "
            " D.D011, C.NOME_RAZAO, D.D067, A.NOME_RAZAO, D.D019, D.D001 "
            "from KOLT_LDIVIDA D left join ROJ_PESSOA C on C.ID_PESSOA = D.D011 "
            "left join ROJ_PESSOA A on A.ID_PESSOA = D.D067 where D.ID_EXECUCAO = ?")))
        throw EKoltErro(dividas->lastError().text());
    return [nu, dividas] {
        QList<int> processos;
        for (int processo : nu->Executar())
            if (!processos.contains(processo))
                processos << processo;
        // The debts of the processes listed, one process at a time.
        for (int processo : std::as_const(processos)) {
            dividas->bindValue(0, processo);
            if (!dividas->exec())
                throw EKoltErro(dividas->lastError().text());
            while (dividas->next())
                dividas->value(2);
        }
    };
}

std::function<void()> bps_PrimeiraCarga()
{
    return [] {
        TPainelSituacional::LerContadores(-1, bps_Hoje);
        bps_GraficosPrograma()();
    };
}

} // namespace

int main(int argc, char **argv)
{
    TOpcoesGerador opcoes{0, bps_Semente, false, true};
    opcoes.DadosTribunal = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_painel"),
                                   {{"painel_contadores", [] { return bps_ContadoresPrograma(); },
                                     [] { return bps_ContadoresNua(); }},
                                    {"painel_graficos", [] { return bps_GraficosPrograma(); },
                                     [] { return bps_GraficosNua(); }},
                                    {"painel_pendencias_aberto", [] { return bps_PendenciasPrograma(28); },
                                     [] { return bps_PendenciasNua(28); }},
                                    {"painel_pendencias_eventos", [] { return bps_PendenciasPrograma(30); },
                                     [] { return bps_PendenciasNua(30); }},
                                    {"painel_primeira_carga", [] { return bps_PrimeiraCarga(); }, {}}},
                                   bps_Preparar);
}
