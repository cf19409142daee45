// The execution process window's list and its update after a search
// against the engine's own speed, on an embedded Firebird file, and on
// PostgreSQL too when KOLT_TEST_PG names a server, over the debt
// generator's set with its execution data (about one process per five
// debts):
//   - bpe_PrimeiraPagina/<server>/<search>: the window's data set opened
//     over the list statement with rows on demand (its first page read),
//     for "Pesquisa Total" and for "Inscrição de Origem";
//   - bpe_PrimeiraPaginaNua: the same statement's first page read by a bare
//     QSqlQuery (the statement with the dialect's row limit);
//   - bpe_AtualizacaoAposPesquisa: the update after a search over the first
//     10,000 processes (their debts set open and never updated), one
//     updater run per process on TExecucaoLote;
//   - bpe_AtualizadorDireto: the debt updater's own run over the same debts
//     in one list.
// Each update starts from a fresh copy of the set.
//   build/bench/bench/kolt_bench_processos_execucao [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AtualizaDivida.h"
#include "FormulaAtualizacaoBench.h"
#include "AtualizacaoProcessos.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FiltroProcessos.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

constexpr quint32 bpe_Semente = 1;
constexpr int bpe_Pagina = 300;
constexpr int bpe_Processos = 10000;
constexpr int bpe_Formula = 9101;

// What the upgrade steps add to the base schema that the list and the
// updater read (the legal situations, the process's summons and objection,
// the protests), and the lookups' indexes.
void bpe_Completar()
{
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_EXECUCAO_STATUS"))) {
        ExecutarTexto(db, QStringLiteral("create table KOLT_EXECUCAO_STATUS (ID_STATUS integer not null primary key, "
                                         "DS_STATUS varchar(50) not null)"));
        ExecutarTexto(db, QStringLiteral("insert into KOLT_EXECUCAO_STATUS values (1, 'Ativo')"));
    }
    for (const auto &[coluna, tipo] : {std::pair{"ST_JURIDICO", "smallint default 1"},
                                       std::pair{"DT_DESPACHO", "timestamp"},
                                       std::pair{"ST_EMBARGOS", "smallint default 0"}})
        if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), QString::fromLatin1(coluna)))
            ExecutarTexto(db, QStringLiteral("alter table KOLT_EXECUCAO add %1 %2")
                                  .arg(QString::fromLatin1(coluna), QString::fromLatin1(tipo)));
    CriarProtestosBench();
    CriarIndicesDesempenho(AliasPadrao);
}

// The search: every process, or the origin inscription of the debt of the
// process in the middle of the list.
TSubSelecao bpe_Busca(bool total)
{
    if (total)
        return SubSelecaoTotal();
    const int meio = ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EXECUCAO"), {}).toInt() / 2;
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    consulta.exec(QStringLiteral("select min(D019) from KOLT_LDIVIDA where ID_EXECUCAO = (select min(ID_EXECUCAO) "
                                 "from KOLT_EXECUCAO where ID_EXECUCAO >= %1)")
                      .arg(meio));
    consulta.next();
    TPedidoFiltroProcessos pedido;
    pedido.Tipo = TTipoFiltroRapido::InscricaoOrigem;
    pedido.Valor = consulta.value(0).toString();
    return MontarFiltroRapido(pedido, {}).SubSelecao;
}

QString bpe_Lista(const TSubSelecao &busca)
{
    return SqlListaProcessos(busca, false, 0, TDialeto::DaConexao(AliasPadrao));
}

std::function<void()> bpe_PrimeiraPagina(bool total)
{
    bpe_Completar();
    const TSubSelecao busca = bpe_Busca(total);
    int linhas = 0;
    return [=]() mutable {
        TConjuntoDados dados;
        dados.DefinirConexao(AliasPadrao);
        dados.DefinirSQL(bpe_Lista(busca));
        for (const auto &p : busca.Parametros)
            dados.DefinirParametro(p.first, p.second);
        dados.DefinirLinhasPorPagina(bpe_Pagina);
        dados.Abrir();
        linhas = dados.QuantidadeLida();
    };
}

std::function<void()> bpe_PrimeiraPaginaNua(bool total)
{
    bpe_Completar();
    const TSubSelecao busca = bpe_Busca(total);
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QString sql = bpe_Lista(busca) + TDialeto::DaConexao(db).LimitaLinhas(bpe_Pagina);
    int linhas = 0;
    return [=]() mutable {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        bool ok = query.prepare(sql);
        for (const auto &p : busca.Parametros)
            query.bindValue(QLatin1Char(':') + p.first, p.second);
        ok = ok && query.exec();
        if (!ok)
            throw EKoltErro(query.lastError().text());
        linhas = 0;
        const int colunas = query.record().count();
        while (query.next()) {
            for (int c = 0; c < colunas; ++c)
                benchmark::DoNotOptimize(query.value(c));
            ++linhas;
        }
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

// The first processes of the set, open, with their debts open and never
// updated; the debts as the updater's list.
QList<TProcessoListado> bpe_Preparar(QStringList &dividas)
{
    CriarFormulaAtualizacaoBench(bpe_Formula);
    const int ultimo =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select max(ID_EXECUCAO) from (select ID_EXECUCAO from KOLT_EXECUCAO order by "
                                     "ID_EXECUCAO %1) X")
                          .arg(TDialeto::DaConexao(AliasPadrao).LimitaLinhas(bpe_Processos)),
                      {})
            .toInt();
    {
        TTransacao transacao(AliasPadrao);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = 0 where ID_EXECUCAO <= :U"),
                    {{QStringLiteral("U"), ultimo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_LDIVIDA set D029 = 0, D025 = null where ID_EXECUCAO <= :U"),
                    {{QStringLiteral("U"), ultimo}});
        transacao.Confirmar();
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO <= :U order by D000"));
    consulta.Vincular(QStringLiteral("U"), ultimo);
    consulta.Executar();
    while (consulta.Proximo())
        dividas.append(consulta.Valor(0).toString());
    const TSubSelecao busca{QStringLiteral("SELECT PE.ID_EXECUCAO FROM KOLT_EXECUCAO PE WHERE PE.ID_EXECUCAO <= %1")
                                .arg(ultimo),
                            {}};
    return ProcessosListados(busca, true, 0);
}

class TProgressoBpe : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

std::function<void()> bpe_AtualizacaoAposPesquisa()
{
    bpe_Completar();
    QStringList dividas;
    const QList<TProcessoListado> processos = bpe_Preparar(dividas);
    TParametrosProcessos parametros;
    parametros.AtualizaDividas = 2;
    parametros.FormulaExecucao = bpe_Formula;
    TProgressoBpe progresso;
    return [=]() mutable {
        TAtualizacaoDividasProcessos atualizacao(parametros);
        const TResultadoLote resultado = atualizacao.AtualizarDivida(processos, &progresso);
        if (resultado.Recusados > 0)
            throw EKoltErro(QStringLiteral("processos recusados"));
    };
}

std::function<void()> bpe_AtualizadorDireto()
{
    bpe_Completar();
    QStringList dividas;
    bpe_Preparar(dividas);
    return [=]() mutable {
        TAtualizaDivida atualizador;
        atualizador.SetExibeForm(false);
        atualizador.SetFormulaPadrao(bpe_Formula);
        atualizador.SetConcatenacaoD000(dividas.join(QLatin1Char(',')));
        atualizador.Preparar();
        atualizador.Calcular();
    };
}

} // namespace

int main(int argc, char **argv)
{
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    TOpcoesGerador opcoes{0, bpe_Semente, false};
    opcoes.Execucoes = true;
    return ExecutarComparacaoBench(
        argc, argv, opcoes, QStringLiteral("kolt_bench_processos_execucao"),
        {{"primeira_pagina_total", [] { return bpe_PrimeiraPagina(true); }, [] { return bpe_PrimeiraPaginaNua(true); }},
         {"primeira_pagina_inscricao", [] { return bpe_PrimeiraPagina(false); },
          [] { return bpe_PrimeiraPaginaNua(false); }},
         {"atualizador_direto", bpe_AtualizadorDireto, {}},
         {"atualizacao_apos_pesquisa", bpe_AtualizacaoAposPesquisa, {}}});
}
