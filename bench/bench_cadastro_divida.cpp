// The debt register's list over the debt generator's set, on an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server:
// opening the register (its first page), each quick filter confirmed (the
// address item over property registers the benchmark adds), a
// change of the ticked statuses, and the value update's list of the debts
// found, and the value update after a filter through the real debt updater.
// The grid counts its rows once the first page is shown: the first page
// is measured without that count, and "Pesquisa total" with it too. Beside
// them the bare engine: the first page of the same rows read with a
// prepared statement, the list read bare, and the update's rows read and
// written by batched statements: the debts alone, and the debts with the
// details the updater writes too. Each server starts from its own copy of
// the generated database.
//   ninja -C build/rel kolt_bench_cadastro_divida && build/rel/bench/kolt_bench_cadastro_divida
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FiltroLogra.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "PassosKOLT.h"
#include "ModeloGerado.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bcd_Dividas = 100000;
constexpr quint32 bcd_Semente = 1;

const TBancoGeradoBench *bcd_Banco = nullptr;

struct TServidorBcd
{
    std::function<void()> AbrirCopia;
    bool Postgres = false;
};

void bcd_AbrirCopiaFirebird()
{
    bcd_Banco->AbrirCopiaFirebird();
}

void bcd_AbrirCopiaPostgres()
{
    bcd_Banco->AbrirCopiaPostgres();
}

// Values of a debt in the middle of the set, for the filters.
struct TValoresFiltro
{
    QString Origem;
    QString Referencia;
    QString Inscricao;
    QString Mestre;
    int Devedor = -1;
};

TValoresFiltro bcd_Valores()
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D019, D017, D043, D011 from KOLT_LDIVIDA where D000 = "
                              "(select max(D000) / 2 from KOLT_LDIVIDA)"));
    c.Executar();
    TValoresFiltro v;
    if (c.Proximo()) {
        v.Referencia = c.Valor(0).toString();
        v.Origem = c.Valor(1).toString().trimmed();
        v.Inscricao = c.Valor(2).toString();
        v.Mestre = c.Valor(3).toString().trimmed();
        v.Devedor = c.Valor(4).isNull() ? -1 : c.Valor(4).toInt();
    }
    if (v.Mestre.isEmpty())
        v.Mestre = v.Origem;
    if (v.Devedor <= 0)
        v.Devedor = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(D011) from KOLT_LDIVIDA"), {}).toInt();
    if (v.Inscricao.isEmpty() || v.Inscricao == QStringLiteral("0"))
        v.Inscricao = QStringLiteral("1");
    return v;
}

// The first page as the grid shows it; with contar, also the count the
// grid takes once it is idle to size its scroll bar.
void bcd_Ler(TCadastroDividas &c, bool contar = false)
{
    TConjuntoDados *grade = c.Dic().GridDataSet();
    try {
        if (grade && !grade->Vazio())
            benchmark::DoNotOptimize(grade->Valor(QStringLiteral("D000")));
        if (grade && contar)
            benchmark::DoNotOptimize(grade->Quantidade());
    } catch (const EKoltErro &) {
        qWarning("%s", qPrintable(grade->SQL()));
        throw;
    }
}

void BM_AbrirCadastro(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    for (auto _ : state) {
        TCadastroDividas c;
        try {
            if (!c.Ativar())
                state.SkipWithError("o dicionário recusou o cadastro");
        } catch (const EKoltErro &erro) {
            if (const TConjuntoDados *grade = c.Dic().GridDataSet())
                qWarning("%s", qPrintable(grade->SQL()));
            state.SkipWithError(qPrintable(erro.Mensagem()));
            return;
        }
        bcd_Ler(c);
    }
}

void BM_FiltroRapido(benchmark::State &state, const TServidorBcd *servidor, TItemFiltroRapido item,
                     bool contar)
{
    servidor->AbrirCopia();
    const TValoresFiltro valores = bcd_Valores();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    TPedidoFiltroRapido pedido;
    pedido.Item = item;
    pedido.Valor = item == TItemFiltroRapido::InscricaoOrigem  ? valores.Origem
                   : item == TItemFiltroRapido::RefDivida       ? valores.Referencia
                   : item == TItemFiltroRapido::InscricaoDivida ? valores.Inscricao
                   : item == TItemFiltroRapido::InscricaoMestre ? valores.Mestre
                   : item == TItemFiltroRapido::ProcessoExecucao ? QStringLiteral("1/2020")
                   : item == TItemFiltroRapido::ProcessoCNJ     ? QStringLiteral("0000001-00.2020.8.26.0001")
                   : item == TItemFiltroRapido::LoteExecucao    ? QStringLiteral("1")
                                                                : QString();
    pedido.Pessoa = valores.Devedor;
    pedido.NomePessoa = QStringLiteral("Devedor");
    pedido.De = QDate(2020, 1, 1);
    pedido.Ate = QDate(2020, 1, 31);
    for (auto _ : state) {
        try {
            c.AplicarFiltroRapido(c.MontarFiltroRapido(pedido));
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
        bcd_Ler(c, contar);
    }
}

// The generated set has no rows in the origin modules' registers: every
// property-tax inscription of the debts gets a property on one of a
// thousand streets, and the module counts as installed.
void bcd_EnderecosDeOrigem()
{
    if (ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_VERSOES where MODULO = 'IPTU'"), {})
            .toInt()
        == 0)
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('IPTU', '1')"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from DRYX_IMOVEIS"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002) "
                               "select min(D000), D019, mod(min(D000), 1000) + 1 from KOLT_LDIVIDA "
                               "where D001 = 'IPTU' and D019 is not null group by D019"),
                {});
}

// The address item over one street of the property-tax module.
void BM_FiltroRapidoEndereco(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    bcd_EnderecosDeOrigem();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    TPedidoFiltroRapido pedido;
    pedido.Item = TItemFiltroRapido::Endereco;
    const QList<TModuloFiltro> modulos = TCadastroDividas::ModulosFiltro();
    for (int i = 0; i < modulos.size(); ++i)
        if (modulos[i].Codigo == QStringLiteral("IPTU"))
            pedido.Modulo = i;
    AcrescentarLogradouros(pedido.Logra, QStringLiteral("CAMPO"), {{500, QStringLiteral("Rua 500")}});
    for (auto _ : state) {
        try {
            c.AplicarFiltroRapido(c.MontarFiltroRapido(pedido));
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
        bcd_Ler(c);
    }
}

void BM_MudarStatus(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    bool alterna = false;
    for (auto _ : state) {
        c.DefinirStatus(alterna ? QList<int>{0, 1, 2, 6} : QList<int>{0, 3});
        alterna = !alterna;
        bcd_Ler(c);
    }
}

// The first page of the same list, bare: prepared statement, forward only.
void BM_PrimeiraPaginaNua(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const bool postgres = servidor->Postgres;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(postgres ? QStringLiteral("select * from KOLT_LDIVIDA where D016 = 'N' order by D000 limit 300")
                           : QStringLiteral("select first 300 * from KOLT_LDIVIDA where D016 = 'N' order by D000"));
        if (!q.exec())
            state.SkipWithError(qPrintable(q.lastError().text()));
        int linhas = 0;
        while (q.next())
            ++linhas;
        benchmark::DoNotOptimize(linhas);
    }
}

// The value update's list after "Pesquisa total": one query over the list's
// condition, beside the same keys read bare.
void BM_ListaAtualizacao(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    TPedidoFiltroRapido pedido;
    pedido.Item = TItemFiltroRapido::PesquisaTotal;
    c.AplicarFiltroRapido(c.MontarFiltroRapido(pedido));
    qsizetype tamanho = 0;
    for (auto _ : state)
        tamanho = c.ListaAtualizacao().size();
    benchmark::DoNotOptimize(tamanho);
    state.SetItemsProcessed(state.iterations() * bcd_Dividas);
}

void BM_ListaNua(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select D000 from KOLT_LDIVIDA where D029 = 0 and D016 = 'N' order by D000"));
        if (!q.exec())
            state.SkipWithError(qPrintable(q.lastError().text()));
        QStringList lista;
        while (q.next())
            lista.append(q.value(0).toString());
        benchmark::DoNotOptimize(lista.join(QStringLiteral(", ")).size());
    }
    state.SetItemsProcessed(state.iterations() * bcd_Dividas);
}

// A debt-update formula of the module (fine, interest and correction over
// the principal) as the register's default formula, outside the clock.
int bcd_FormulaAtualizacao()
{
    const int codigo = ValorUnicoSQL(AliasPadrao,
                                     QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO"), {})
                           .toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                               "ATIVO) values (:C, 'KOLT', 'Atualização', 2, '', 'KOLT_LDivida', 1)"),
                {{QStringLiteral("C"), codigo}});
    QList<std::pair<QString, QString>> linhas;
    for (const char *saida : {"P_JUROS_CONT", "P_GARE", "P_GRU", "P_HONORARIOS", "P_CORRIGIDO"})
        linhas.append({QString::fromLatin1(saida), QStringLiteral("0")});
    linhas.append({QStringLiteral("P_MULTA"), QStringLiteral("1.5")});
    linhas.append({QStringLiteral("P_JUROS"), QStringLiteral("0.75")});
    linhas.append({QStringLiteral("P_CORRECAO"), QStringLiteral("0.25")});
    int ordem = 0;
    for (const auto &[resultado, expressao] : linhas) {
        const int item =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"), {})
                .toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:I, :C, :O, :R, :E)"),
                    {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}, {QStringLiteral("O"), ++ordem},
                     {QStringLiteral("R"), resultado}, {QStringLiteral("E"), expressao}});
    }
    return codigo;
}

// The value update after "Pesquisa total" with ATUADIVI "Opcional": the
// list from one query over the list's condition, then the real updater
// over every debt it names.
void BM_AtualizarAposFiltro(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    // The generated set stands at the base schema: the protest table the
    // updater reads comes with the program's upgrade steps.
    CriarTabelaKOLT(QStringLiteral("KOLT_PROTESTO_DIVIDA"),
                    QStringLiteral("create table KOLT_PROTESTO_DIVIDA (ID_DIVIDA integer not null, DT_RETORNO timestamp)"));
    Info.Data = ServerNow().date();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    c.Parametros.Atualizacao = 2;
    c.Parametros.FormulaExecucao = bcd_FormulaAtualizacao();
    TPedidoFiltroRapido pedido;
    pedido.Item = TItemFiltroRapido::PesquisaTotal;
    c.AplicarFiltroRapido(c.MontarFiltroRapido(pedido));
    for (auto _ : state) {
        try {
            if (!c.AtualizarAposFiltro())
                state.SkipWithError("a atualização não rodou");
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["dividas"] = static_cast<double>(c.ListaAtualizacao().count(u',') + 1);
}

// The same debts bare: their details summed by one read, the debt's value
// and update moment written by one execBatch, in one transaction.
void BM_AtualizacaoNua(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    for (auto _ : state) {
        QVariantList dividas;
        QVariantList valores;
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("select A.D000, sum(coalesce(D.VALOR_IMPOSTO, 0) + coalesce(D.VALOR_TAXA, 0)) "
                                     "from KOLT_LDIVIDA A join KOLT_DETALHE D on (D.REF_LDIVIDA = A.D000) "
                                     "where A.D029 = 0 and A.D016 = 'N' and D.STATUS = 0 group by A.D000 order by A.D000"));
            if (!q.exec())
                state.SkipWithError(qPrintable(q.lastError().text()));
            while (q.next()) {
                dividas.append(q.value(0));
                valores.append(RoundDec(q.value(1).toDouble() * 1.025, 2));
            }
        }
        const QVariantList momentos(dividas.size(), QDateTime::currentDateTime());
        db.transaction();
        QSqlQuery grava(db);
        grava.prepare(QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ? where D000 = ?"));
        grava.bindValue(0, valores);
        grava.bindValue(1, momentos);
        grava.bindValue(2, dividas);
        if (!grava.execBatch())
            state.SkipWithError(qPrintable(grava.lastError().text()));
        grava.finish();
        db.commit();
        state.counters["dividas"] = static_cast<double>(dividas.size());
    }
}

// The rows the updater reads and writes, bare: every column of the debts,
// their active details, then in one transaction the details' update values
// and the debts' sums and update moment, each table by one execBatch.
void BM_AtualizacaoNuaComDetalhes(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const auto ler = [&state, &db](const QString &sql, const std::function<void(const QSqlQuery &)> &linha) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        if (!q.exec())
            state.SkipWithError(qPrintable(q.lastError().text()));
        while (q.next())
            linha(q);
    };
    const auto gravar = [&state, &db](const QString &sql, const QList<QVariantList> &colunas) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (int i = 0; i < colunas.size(); ++i)
            q.bindValue(i, colunas[i]);
        if (!q.execBatch())
            state.SkipWithError(qPrintable(q.lastError().text()));
        q.finish();
    };
    for (auto _ : state) {
        QHash<int, double> somas;
        QVariantList dividas;
        ler(QStringLiteral("select A.* from KOLT_LDIVIDA A where A.D029 = 0 and A.D016 = 'N' order by A.D000"),
            [&, quantas = -1](const QSqlQuery &q) mutable {
                if (quantas < 0)
                    quantas = q.record().count();
                QVariantList colunas;
                for (int i = 0; i < quantas; ++i)
                    colunas.append(q.value(i));
                dividas.append(colunas.first());
                benchmark::DoNotOptimize(colunas.size());
            });
        QList<QVariantList> detalhes(7);
        ler(QStringLiteral("select D.REF_LDIVIDA, D.REF_PARCELA, coalesce(D.VALOR_IMPOSTO, 0) + coalesce(D.VALOR_TAXA, 0) "
                           "from KOLT_DETALHE D join KOLT_LDIVIDA A on (A.D000 = D.REF_LDIVIDA) "
                           "where A.D029 = 0 and A.D016 = 'N' and D.STATUS = 0"),
            [&](const QSqlQuery &q) {
                const double principal = q.value(2).toDouble();
                const double multa = RoundDec(principal * 0.015, 2);
                detalhes[0].append(multa);
                detalhes[1].append(RoundDec(principal * 0.0075, 2));
                detalhes[2].append(RoundDec(principal * 0.0025, 2));
                detalhes[3].append(principal);
                detalhes[4].append(0.0);
                detalhes[5].append(q.value(0));
                detalhes[6].append(q.value(1));
                somas[q.value(0).toInt()] += principal;
            });
        QList<QVariantList> colunasDividas(3);
        for (const QVariant &divida : dividas) {
            colunasDividas[0].append(RoundDec(somas.value(divida.toInt()) * 1.025, 2));
            colunasDividas[1].append(QDateTime::currentDateTime());
            colunasDividas[2].append(divida);
        }
        db.transaction();
        gravar(QStringLiteral("update KOLT_DETALHE set MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_CORRIGIDO = ?, "
                              "VALOR_JUROS_CONT = ? where REF_LDIVIDA = ? and REF_PARCELA = ?"),
               detalhes);
        gravar(QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ? where D000 = ?"), colunasDividas);
        db.commit();
        state.counters["dividas"] = static_cast<double>(dividas.size());
        state.counters["detalhes"] = static_cast<double>(detalhes[0].size());
    }
}

const TServidorBcd bcd_Firebird{bcd_AbrirCopiaFirebird, false};
const TServidorBcd bcd_Postgres{bcd_AbrirCopiaPostgres, true};

void bcd_Registrar(const char *nome, const TServidorBcd &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [&](const std::string &titulo, auto funcao, auto... argumentos) {
        benchmark::RegisterBenchmark((titulo + sufixo).c_str(), funcao, &servidor, argumentos...)
            ->Iterations(5)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    registrar("BM_AbrirCadastro", BM_AbrirCadastro);
    registrar("BM_PrimeiraPaginaNua", BM_PrimeiraPaginaNua);
    const std::pair<const char *, TItemFiltroRapido> itens[] = {
        {"InscricaoDivida", TItemFiltroRapido::InscricaoDivida},
        {"InscricaoOrigem", TItemFiltroRapido::InscricaoOrigem},
        {"PesquisaTotal", TItemFiltroRapido::PesquisaTotal},
        {"RefDivida", TItemFiltroRapido::RefDivida},
        {"PeriodoPrescricao", TItemFiltroRapido::PeriodoPrescricao},
        {"Devedor", TItemFiltroRapido::Devedor},
        {"InscricaoMestre", TItemFiltroRapido::InscricaoMestre},
        {"CoResponsavel", TItemFiltroRapido::CoResponsavel},
        {"ProcessoExecucao", TItemFiltroRapido::ProcessoExecucao},
        {"ProcessoCNJ", TItemFiltroRapido::ProcessoCNJ},
        {"LoteExecucao", TItemFiltroRapido::LoteExecucao},
    };
    for (const auto &[titulo, item] : itens)
        registrar(std::string("BM_FiltroRapido_") + titulo, BM_FiltroRapido, item, false);
    registrar("BM_FiltroRapido_PesquisaTotal_ComContagem", BM_FiltroRapido, TItemFiltroRapido::PesquisaTotal, true);
    registrar("BM_FiltroRapido_Endereco", BM_FiltroRapidoEndereco);
    registrar("BM_MudarStatus", BM_MudarStatus);
    registrar("BM_ListaAtualizacao", BM_ListaAtualizacao);
    registrar("BM_ListaNua", BM_ListaNua);
    for (const auto &[titulo, funcao] : {std::pair{"BM_AtualizarAposFiltro", &BM_AtualizarAposFiltro},
                                         std::pair{"BM_AtualizacaoNua", &BM_AtualizacaoNua},
                                         std::pair{"BM_AtualizacaoNuaComDetalhes", &BM_AtualizacaoNuaComDetalhes}})
        benchmark::RegisterBenchmark((std::string(titulo) + sufixo).c_str(), funcao, &servidor)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bcd_Dividas = dividas;

    const TOpcoesGerador opcoes{bcd_Dividas, bcd_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_cadastro_divida"));
    bcd_Banco = &banco;
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    bcd_Registrar("Firebird", bcd_Firebird);
    if (banco.Postgres())
        bcd_Registrar("Postgres", bcd_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
