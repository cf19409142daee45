/*
 * Checks the agreement calculator TProcessaAcordo from debts and execution processes written to a
 * test database through to the rows a saved agreement leaves there. The usual path is a calculator
 * with its options set, then PreviaAcordo, SetParcelas and SetProcesso, and last GravaAcordo. The
 * GARE, GRU and fee schemes hang on that path: each is previewed and chosen after SetParcelas. The
 * calculator reads module parameters from the table unless it was handed a set of them, so tests
 * steer it by rewriting parameters between calls. Results are compared on the calculator, by SQL
 * on the tables, and by reading the carnês back through the agreement and search objects.
 */
#include "ProcessaAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "FuncoesDB.h"
#include "DadosTeste.h"
#include "DialogosEstritos.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "ConjuntoDados.h"
#include "ManutCarneKOLT.h"
#include "ObjAcordo.h"
#include "dmValoresExecucao.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>

#include <memory>

namespace {

// Fixture for the calculator tests. It holds the reference date, the writer of test debts and the
// dialogs for one test; its helpers write rows directly and return keys or calculators, so a test
// can change the tables between calculation and saving.
class ProcessaAcordo : public TesteBancoDividas
{
protected:
    // The base runs first because the steps after it write to the database it prepares. The
    // parameters and accounts set here are a starting point that single tests overwrite.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // TearDown removes the IValoresExecucao factory again, so this registration belongs to one
        // test and has to be made before a calculator is built.
        RegistrarValoresExecucao();
        // The canonical set writes carnês and instalments by key.
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        // A generator behind the stored keys would hand GravaAcordo a key already in use.
        // FalhaDentroDaTransacaoDoChamador also depends on the carnê generator being in step, as
        // it works out the next key from it.
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        // The first instalment falls due on the reference date.
        Parametro(QStringLiteral("DTPRIPAR"), QStringLiteral("S"));
        // With 0 the cents left by an uneven split go to the last instalment. Tests that need them
        // on the first write 1 themselves.
        Parametro(QStringLiteral("PARC_RAT"), QStringLiteral("0"));
        // Court-cost accounts of the chart that executions use.
        Banco().Executar(QStringLiteral("delete from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and CONTA in (31, 32)"));
        // Accounts 31 and 32 are the ones the tests hand to MotivoTramitacao, so court costs land
        // in them. The delete before keeps a row from the canonical set from standing beside this
        // one.
        Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, USAR_EXECUCAO) "
                                        "values ('KOLT', 31, '', 'S')"));
        Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, USAR_EXECUCAO) "
                                        "values ('KOLT', 32, '', 'S')"));
        Banco().Executar(QStringLiteral("delete from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and CONTA = 33"));
        // VARIAVEL ties account 33 to the formula result C_COMPA: a formula line giving C_COMPA
        // 100 ends as the movement 33 with 100.
        Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, VARIAVEL, DECIMAIS) "
                                        "values ('KOLT', 33, '', 'C_COMPA', 2)"));
    }
    // Undoes the set-up in reverse, the base last because it owns the database.
    void TearDown() override
    {
        // Loops rather than calling once, since a test may leave several users counted. It ends
        // only because CalculoFinaliza lowers the count on each call.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        TFabrica<IValoresExecucao>::Remover();
        TesteBancoDividas::TearDown();
    }

    // Replaces a parameter under KOLT and under the running module, so a reader finds the same
    // value whichever of the two it asks for. The defaults suit plain values; HONOFORM passes its
    // own type and item list.
    void Parametro(const QString &codigo, const QString &valor, const QString &tipo = QStringLiteral("C"),
                   const QString &itens = QString())
    {
        for (const QString &modulo : {QStringLiteral("KOLT"), Info.Modulo}) {
            TConsulta apaga(AliasPadrao);
            // The delete does not look at COMPETENCIA, so rows of the parameter for a given year
            // go too and cannot win over the blank one inserted below.
            apaga.Preparar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = :M and PARAMETRO = :P"));
            apaga.Vincular(QStringLiteral("M"), modulo);
            apaga.Vincular(QStringLiteral("P"), codigo);
            apaga.Executar();
            TConsulta insere(AliasPadrao);
            insere.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, "
                                           "ITEMS, TAMANHO) values (:M, :P, '', :T, :V, :I, 255)"));
            insere.Vincular(QStringLiteral("T"), tipo);
            insere.Vincular(QStringLiteral("I"), itens);
            insere.Vincular(QStringLiteral("M"), modulo);
            insere.Vincular(QStringLiteral("P"), codigo);
            insere.Vincular(QStringLiteral("V"), valor);
            insere.Executar();
            // When Info.Modulo is itself KOLT, the first pass has written the row for both names,
            // and stopping here spares a second delete and insert of the same row.
            if (modulo == Info.Modulo)
                break;
        }
    }

    // An open debt of one origin instalment.
    int NovaDivida(double imposto, double taxa, double fracaoPaga = 0, int execucao = 0)
    {
        // Each debt shares the same year and registration, so callers tell debts apart by the
        // returned key alone. The paid fraction runs from 0 to 1, and execucao stays 0 for a debt
        // without a process.
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2018");
        divida.Inscricao = QStringLiteral("0001");
        divida.FracaoPaga = fracaoPaga;
        divida.Execucao = execucao;
        return FDados->Inscrever(divida, {{imposto, taxa, QDate(2018, 3, 10)}}).Divida;
    }

    // Gives a calculator that is set up but not yet calculated: no formula, at most 10
    // instalments, dated Hoje. Callers change options on it first and then call PreviaAcordo,
    // which computes from the values it finds.
    std::unique_ptr<TProcessaAcordo> Calculadora(const QList<int> &dividas, const QList<int> &execucoes = {},
                                                 TTipoCarne tipo = TTipoCarne::tcDivida)
    {
        auto calculadora = std::make_unique<TProcessaAcordo>(QStringLiteral("Teste"), Hoje, tipo);
        calculadora->SetDividas(dividas);
        calculadora->SetExecucoes(execucoes);
        calculadora->Formula = TProcessaAcordo::SemFormula;
        calculadora->MaxParcela = 10;
        return calculadora;
    }


    // A stored agreement formula, with its lines (result, expression) in
    // order.
    int Formula(const QList<QPair<QString, QString>> &linhas)
    {
        // The next free code; coalesce makes it 1 on an empty table. Reading the maximum is enough
        // here because no other connection adds formulas during a test.
        const int codigo = Banco().Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
        TConsulta cabecalho(AliasPadrao);
        cabecalho.Preparar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                          "TABELA, ATIVO) values (:CODIGO, 'KOLT', 'Acordo', 4, '', '', 1)"));
        cabecalho.Vincular(QStringLiteral("CODIGO"), codigo);
        cabecalho.Executar();
        int ordem = 0;
        for (const auto &[resultado, expressao] : linhas) {
            // Read again for each line, since the insert of the line before has raised the
            // maximum.
            const int item =
                Banco().Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
            TConsulta insercao(AliasPadrao);
            insercao.Preparar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, "
                                             "EXPRESSAO) values (:ITEM, :CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"));
            insercao.Vincular(QStringLiteral("ITEM"), item);
            insercao.Vincular(QStringLiteral("CODIGO"), codigo);
            // ORDEM starts at 1 and follows the list, so a test decides the order of the lines by
            // the order it writes them in.
            insercao.Vincular(QStringLiteral("ORDEM"), ++ordem);
            insercao.Vincular(QStringLiteral("RESULTADO"), resultado);
            insercao.Vincular(QStringLiteral("EXPRESSAO"), expressao);
            insercao.Executar();
        }
        return codigo;
    }

    // A debt of an execution process, with its GARE and GRU.
    int DividaExecutada(int execucao, double imposto, double gare, double gru)
    {
        const int divida = NovaDivida(imposto, 0, 0, execucao);
        // D041 holds the GARE and D070 the GRU. Both are written after the inscription because
        // NovaDivida takes only tax and fee.
        FDados->AlterarDivida(divida, QStringLiteral("D041"), gare);
        FDados->AlterarDivida(divida, QStringLiteral("D070"), gru);
        return divida;
    }


    // A calculator of an execution agreement of two instalments over one
    // debt of 100 with GARE 30, GRU 12 and court costs 27, ready to write.
    std::unique_ptr<TProcessaAcordo> AcordoExecucao(TFormaPagamento forma, int parcelas = 2)
    {
        // The process, the debt and the event must exist before the calculator, which receives the
        // first two by key. Only the calculator is returned, so tests that need the debt or the
        // process read back the highest key.
        const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
        const int divida = DividaExecutada(execucao, 100, 30, 12);
        const int motivo = FDados->MotivoTramitacao(QStringLiteral("Fixo"), QStringLiteral("A"), 27, 31);
        FDados->Tramitacao(execucao, motivo, 1, QDate(2020, 1, 1));
        auto c = Calculadora({divida}, {execucao}, TTipoCarne::tcExecDespesas);
        // One form of payment for the four expenses. A test that wants another form for one of
        // them changes it afterwards and must repeat PreviaAcordo and SetParcelas, since the
        // options were computed with this one.
        c->GarePagamento = c->GRUPagamento = c->HonorariosPagamento = c->TramitacoesPagamento = forma;
        c->MaxParcelaGare = c->MaxParcelaGRU = c->MaxParcelaHonorarios = c->MaxParcelaTramitacoes = 5;
        c->PreviaAcordo();
        c->SetParcelas(parcelas);
        c->SetProcesso(QStringLiteral("1/2030"));
        return c;
    }
    // Serves for counts and also for reading one key, status or notice number. Tests that look up
    // a carnê's key this way then require it to be above 0 before they use it.
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // The accounts of a carnê's movements, in account order.
    QList<QPair<int, double>> Movimentos(int carne)
    {
        QList<QPair<int, double>> movimentos;
        TConsulta leitura(AliasPadrao);
        // The fixed order lets callers compare the whole list at once. They do so with EXPECT_EQ,
        // so the stored values must come back as exactly the expected doubles.
        leitura.Preparar(QStringLiteral("select CONTA, VALOR from KOLT_MOVIMENTOS where REFERENCIAL_CARNE = :C order by CONTA"));
        leitura.Vincular(QStringLiteral("C"), carne);
        leitura.Executar();
        while (leitura.Proximo())
            movimentos.append({leitura.Valor(0).toInt(), leitura.Valor(1).toDouble()});
        return movimentos;
    }

    // The calculator numbers instalments from 1 and the list from 0: instalment 1 becomes element
    // 0. The length is the chosen count, so SetParcelas must have run for it to mean anything.
    static QList<double> Valores(const TProcessaAcordo &c)
    {
        QList<double> valores;
        for (int i = 1; i <= c.Parcelas(); ++i)
            valores.append(c.Valor(i));
        return valores;
    }

    // The 31st makes a month's end matter in the due dates: February 2030 has 28 days, March 31.
    // It is unrelated to the machine's clock, which InterrupcaoDaPrescricao has to allow for.
    const QDateTime Hoje{QDate(2030, 1, 31), QTime(10, 0)};
    std::unique_ptr<TDadosTeste> FDados;
    // A member rather than a local, so that it is in place for the whole test, including the
    // saves.
    TDialogosEstritos FDialogos;
};

// The tolerance absorbs binary rounding but is far below a cent, so a cent on the wrong instalment
// still fails.
void ExpectValores(const QList<double> &obtidos, const QList<double> &esperados)
{
    // ASSERT_EQ leaves this helper only, not the test that called it. It keeps the loop from
    // indexing past a shorter list.
    ASSERT_EQ(obtidos.size(), esperados.size());
    for (int i = 0; i < obtidos.size(); ++i)
        EXPECT_NEAR(obtidos.at(i), esperados.at(i), 1e-9) << "parcela " << i + 1;
}

} // namespace

// 100.00 in 3: shares truncated to cents, the remainder on the last
// instalment, or on the first with PARC_RAT 1; due dates a month apart
// from 31 January, clamped to the month's end.
TEST_P(ProcessaAcordo, RestoNaUltimaOuNaPrimeira)
{
    const int divida = NovaDivida(100, 0);
    for (const auto &[parcRat, esperados] : {std::pair{"0", QList<double>{33.33, 33.33, 33.34}},
                                             std::pair{"1", QList<double>{33.34, 33.33, 33.33}}}) {
        // Written before the calculator of this pass is built. The split is 100 / 3 cut to 33.33;
        // three of those make 99.99, and the parameter decides which instalment takes the missing
        // 0.01.
        Parametro(QStringLiteral("PARC_RAT"), QString::fromLatin1(parcRat));
        auto c = Calculadora({divida});
        c->PreviaAcordo();
        c->SetParcelas(3);
        ExpectValores(Valores(*c), esperados);
        EXPECT_DOUBLE_EQ(c->Total(), 100);
        EXPECT_EQ(c->Vencimento(1), QDate(2030, 1, 31));
        EXPECT_EQ(c->Vencimento(2), QDate(2030, 2, 28));
        // Back on the 31st after 28 February: each date is counted from the first due date, not
        // from the one before, which would have given 28 March.
        EXPECT_EQ(c->Vencimento(3), QDate(2030, 3, 31));
    }
}

// MinValor 50 over 120: options 1 and 2; option 1 exists even below the
// minimum; counts outside the options are refused.
TEST_P(ProcessaAcordo, OpcoesAteOValorMinimo)
{
    auto c = Calculadora({NovaDivida(120, 0)});
    c->MinValor = 50;
    c->PreviaAcordo();
    // 120 / 2 = 60 stays above the minimum of 50 and 120 / 3 = 40 does not, so the options stop at
    // 2 although MaxParcela allows 10.
    EXPECT_EQ(c->PreviaParcelas(), 2);
    EXPECT_DOUBLE_EQ(c->PreviaValores(2), 60);
    // Asking for the value of an option that does not exist gives 0, while choosing it throws.
    EXPECT_DOUBLE_EQ(c->PreviaValores(3), 0);
    EXPECT_THROW(c->SetParcelas(3), EErroFaixa);
    EXPECT_THROW(c->SetParcelas(0), EErroFaixa);

    // The options are worked out again by PreviaAcordo; a new minimum has to be followed by that
    // call.
    c->MinValor = 500;
    c->PreviaAcordo();
    EXPECT_EQ(c->PreviaParcelas(), 1);
    EXPECT_DOUBLE_EQ(c->PreviaValores(1), 120);
}

// The launch discount splits by the tax share; a debt fully paid adds
// nothing but its discounts still count.
TEST_P(ProcessaAcordo, DescontosECargaDasDividas)
{
    auto c = Calculadora({NovaDivida(300, 100)});
    c->PreviaAcordo();
    // The tax is 300 of 400, a share of 0.75, so the discount of 10 takes 7.50 from the tax and
    // 2.50 from the fee. It is applied after PreviaAcordo, and the preview follows without another
    // call: 292.50 + 97.50 = 390.
    c->SetDescontoLanc(10);
    EXPECT_NEAR(c->TotalImposto(), 292.5, 1e-9);
    EXPECT_NEAR(c->TotalTaxa(), 97.5, 1e-9);
    EXPECT_NEAR(c->PreviaValores(1), 390, 1e-9);

    const int paga = NovaDivida(50, 0, 1);
    // The discount sits on the paid debt, whose own 50 does not enter the total. Desconto then
    // shows 5 while the tax stays at the other debt's 200.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set DESCONTO = 5 where REF_LDIVIDA = %1").arg(paga));
    auto d = Calculadora({NovaDivida(200, 0), paga});
    d->PreviaAcordo();
    EXPECT_NEAR(d->TotalImposto(), 200, 1e-9);
    EXPECT_NEAR(d->Desconto, 5, 1e-9);
}

// The accounts of an agreement without formula start at its first debt's
// module's base (PONF 5), whether that debt still has active instalments
// (the module comes with them) or none.
TEST_P(ProcessaAcordo, ContasDoModuloDaPrimeiraDivida)
{
    for (const bool semParcelasAtivas : {false, true}) {
        SCOPED_TRACE(semParcelasAtivas ? "primeira sem parcelas ativas" : "primeira com parcelas ativas");
        TDividaTeste ponf;
        ponf.Modulo = QStringLiteral("PONF");
        ponf.Ano = QStringLiteral("2018");
        ponf.Inscricao = QStringLiteral("0002");
        const int primeira = FDados->Inscrever(ponf, {{40, 10, QDate(2018, 3, 10)}}).Divida;
        // Status 1 takes the origin instalments out of the active ones, so this debt adds no
        // amount and its module cannot come from them.
        if (semParcelasAtivas)
            Banco().Executar(QStringLiteral("update KOLT_DETALHE set STATUS = 1 where REF_LDIVIDA = %1").arg(primeira));
        auto c = Calculadora({primeira, NovaDivida(100, 20)});
        c->PreviaAcordo();
        ASSERT_EQ(c->Contas().size(), 8);
        // The numbers run from the base 5 at index 0 to 8 at index 3 and then jump to 17 at index
        // 4, so an account's number cannot be taken as the base plus its index.
        EXPECT_EQ(c->Contas().at(0).Numero, 5);
        EXPECT_EQ(c->Contas().at(3).Numero, 8);
        EXPECT_EQ(c->Contas().at(4).Numero, 17);
        // Index 0 gathers the tax of both debts, 40 + 100 = 140. Without active instalments on the
        // first debt only the 100 remains, though the numbering still follows that debt's module.
        EXPECT_NEAR(c->Contas().at(0).Valor, semParcelasAtivas ? 100 : 140, 1e-9);
    }
}

// The added balance splits between tax and fee in whole units of the tax
// share; the discount percentage comes off the principal by the tax
// share; without tax or fee the added balance counts nowhere.
TEST_P(ProcessaAcordo, SaldoAditadoEPorcentagem)
{
    struct Caso {
        const char *nome;
        double imposto, taxa, aditado, porcentagem;
        double totalImposto, totalTaxa, desconto;
    };
    // First case: the tax share is 300 / 400 = 0.75, 10.10 x 0.75 = 7.575 is cut to 7 for the tax,
    // and the remaining 3.10 goes to the fee. Second: 10 % of 200 is 20, leaving 180. Third: with
    // both at 0 there is no share to split by, and the 50 is dropped.
    const QList<Caso> casos{
        {"aditado em unidades", 300, 100, 10.10, 0, 307, 103.10, 0},
        {"porcentagem", 200, 0, 0, 10, 180, 0, 20},
        {"sem imposto nem taxa", 0, 0, 50, 0, 0, 0, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int divida = NovaDivida(caso.imposto, caso.taxa);
        // The two columns are not among the values NovaDivida takes, so they are written on the
        // debt's detail row before the calculator reads it.
        TConsulta altera(AliasPadrao);
        altera.Preparar(QStringLiteral("update KOLT_DETALHE set SALDO_ADITADO = :ADITADO, PORCENTAGEM = :PORCENTAGEM "
                                       "where REF_LDIVIDA = :DIVIDA"));
        altera.Vincular(QStringLiteral("ADITADO"), caso.aditado);
        altera.Vincular(QStringLiteral("PORCENTAGEM"), caso.porcentagem);
        altera.Vincular(QStringLiteral("DIVIDA"), divida);
        altera.Executar();
        auto c = Calculadora({divida});
        c->PreviaAcordo();
        EXPECT_NEAR(c->TotalImposto(), caso.totalImposto, 1e-9);
        EXPECT_NEAR(c->TotalTaxa(), caso.totalTaxa, 1e-9);
        EXPECT_NEAR(c->Desconto, caso.desconto, 1e-9);
    }
}

// An agreement needs at least one debt, and one of type tcExecDespesas at least one execution as
// well. The setters accept the empty lists; the refusal comes from PreviaAcordo.
TEST_P(ProcessaAcordo, RecusaListasVazias)
{
    auto semDividas = Calculadora({});
    EXPECT_THROW(semDividas->PreviaAcordo(), EKoltErro);
    auto semExecucoes = Calculadora({NovaDivida(10, 0)}, {}, TTipoCarne::tcExecDespesas);
    EXPECT_THROW(semExecucoes->PreviaAcordo(), EKoltErro);
}

// Court costs by motive kind: Q value x quantity, A the motive's amount,
// S left out, other the event's value; each times the unpaid fraction.
// Spread, they join the total; in the first instalment, they land there.
TEST_P(ProcessaAcordo, CustasPorTipoDeMotivo)
{
    // The event rows below add up to 27: 2.5 x 4 = 10, the fixed 7 whatever the quantity, nothing
    // for kind S despite its 99 and 50, and 20 x 0.5 = 10.
    const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
    const int divida = NovaDivida(100, 0, 0, execucao);
    const int q = FDados->MotivoTramitacao(QStringLiteral("Quantidade"), QStringLiteral("Q"), 2.5, 31);
    const int a = FDados->MotivoTramitacao(QStringLiteral("Fixo"), QStringLiteral("A"), 7, 31);
    const int s = FDados->MotivoTramitacao(QStringLiteral("Sem"), QStringLiteral("S"), 99, 31);
    const int e = FDados->MotivoTramitacao(QStringLiteral("Evento"), QStringLiteral("E"), 0, 32);
    FDados->Tramitacao(execucao, q, 4, QDate(2020, 1, 1));       // 10
    FDados->Tramitacao(execucao, a, 1, QDate(2020, 1, 1));       // 7
    FDados->Tramitacao(execucao, s, 50, QDate(2020, 1, 1));      // none
    const int metade = FDados->Tramitacao(execucao, e, 20, QDate(2020, 1, 1));  // 20 x 0.5
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 0.5 where ID_TRAMITACAO = %1").arg(metade));

    auto c = Calculadora({divida}, {execucao}, TTipoCarne::tcExecDespesas);
    c->TramitacoesPagamento = TFormaPagamento::fpRateio;
    c->PreviaAcordo();
    // The debt's 100 plus the 27 spread. The fees are not in this figure, since they are left to a
    // carnê of their own.
    EXPECT_NEAR(c->PreviaValores(1), 127, 1e-9);
    c->SetParcelas(2);
    EXPECT_NEAR(c->Tramitacoes(), 27, 1e-9);
    // The last two entries belong to the court costs, which use two accounts, 31 and 32. The check
    // is on their sum, not on which entry holds which account.
    ASSERT_EQ(c->Despesas().size(), 5);
    EXPECT_NEAR(c->Despesas().at(3).Valor + c->Despesas().at(4).Valor, 27, 1e-9);

    auto d = Calculadora({divida}, {execucao}, TTipoCarne::tcExecDespesas);
    d->TramitacoesPagamento = TFormaPagamento::fpParcela;
    d->PreviaAcordo();
    d->SetParcelas(2);
    // The option itself is 100 in two instalments of 50. The 27 is put whole on the first and is
    // not divided.
    ExpectValores(Valores(*d), {50 + 27, 50});
    // The argument picks the form of payment: 2 gives the expenses placed in the first instalment,
    // 1 those with their own carnê.
    EXPECT_NEAR(d->GetTotalDespesas(2), 27, 1e-9);
    // The fees (a tenth of the amount in execution) go by their own carnê.
    EXPECT_NEAR(d->Honorarios(), 10, 1e-9);
    EXPECT_NEAR(d->GetTotalDespesas(1), 10, 1e-9);
}

// ACORDO 0 refuses a blank process; 2 asks with its own question; 1
// accepts it.
TEST_P(ProcessaAcordo, ProcessoEConfirmacao)
{
    auto c = Calculadora({NovaDivida(10, 0)});
    Parametro(QStringLiteral("ACORDO"), QStringLiteral("0"));
    try {
        // Spaces alone count as blank, so the text is not taken as a process number just because
        // it has a length.
        c->SetProcesso(QStringLiteral("  "));
        FAIL() << "processo em branco aceito";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("O processo deve ser preenchido!!!"));
    }
    c->SetProcesso(QStringLiteral("123/2019"));
    // SetProcesso leaves only the beginning of the question. The number of instalments is added by
    // PerguntaConfirmacao, which is why no option has to be chosen here.
    EXPECT_EQ(c->Mensagem(), QStringLiteral("Confirma parcelamento em "));
    // The same calculator is used on purpose: SetProcesso follows the parameter as it stands at
    // each call.
    Parametro(QStringLiteral("ACORDO"), QStringLiteral("2"));
    c->SetProcesso(QString());
    EXPECT_TRUE(c->Mensagem().startsWith(QStringLiteral("Confirma acordo com processo não preenchido e parcelamento em ")));
    Parametro(QStringLiteral("ACORDO"), QStringLiteral("1"));
    c->SetProcesso(QString());
    EXPECT_EQ(c->Mensagem(), QStringLiteral("Confirma parcelamento em "));
}

// A batch reads the module parameters once and hands them to each
// calculator: such a calculator keeps to them after the table changes,
// one without them follows the table.
TEST_P(ProcessaAcordo, ParametrosLidosUmaVez)
{
    const int divida = NovaDivida(100, 0);
    Parametro(QStringLiteral("PARC_RAT"), QStringLiteral("1"));
    Parametro(QStringLiteral("ACORDO"), QStringLiteral("0"));
    // Taken while PARC_RAT is 1 and ACORDO is 0. Both are then turned round in the table, so a
    // calculator that read the table again would give a different split and accept the blank
    // process.
    const TParametrosAcordo lidos = TParametrosAcordo::Ler();
    Parametro(QStringLiteral("PARC_RAT"), QStringLiteral("0"));
    Parametro(QStringLiteral("ACORDO"), QStringLiteral("1"));

    // Built by hand because Calculadora has no way to pass the parameters. It therefore has to set
    // the debts, formula and maximum itself.
    TProcessaAcordo lote(QStringLiteral("Teste"), Hoje, TTipoCarne::tcDivida, lidos);
    lote.SetDividas({divida});
    lote.Formula = TProcessaAcordo::SemFormula;
    lote.MaxParcela = 3;
    lote.PreviaAcordo();
    lote.SetParcelas(3);
    // The remainder falls on the first instalment, as in the set handed over, although the table
    // by now says the last.
    ExpectValores(Valores(lote), {33.34, 33.33, 33.33});
    EXPECT_THROW(lote.SetProcesso(QString()), EKoltErro);

    auto janela = Calculadora({divida});
    janela->PreviaAcordo();
    janela->SetParcelas(3);
    ExpectValores(Valores(*janela), {33.33, 33.33, 33.34});
    EXPECT_NO_THROW(janela->SetProcesso(QString()));
}

// A formula giving P_TOTAL as instalment values: each instalment gets its
// value plus an equal share of the spread GARE, the remainder of the share
// on the last; an array longer than the count is refused.
TEST_P(ProcessaAcordo, FormulaComTotalPorParcela)
{
    const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
    auto c = Calculadora({NovaDivida(100, 0, 0, execucao)}, {execucao}, TTipoCarne::tcExecDespesas);
    c->Formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("ARRAY(10;20;30)")},
                          {QStringLiteral("P_GARE"), QStringLiteral("3.01")}});
    c->GarePagamento = TFormaPagamento::fpRateio;
    c->PreviaAcordo();
    // The three values of the array do not limit the options: there are as many as MaxParcela
    // allows.
    ASSERT_EQ(c->PreviaParcelas(), 10);
    // Option 1 takes the first value of the array plus the whole GARE, 10 + 3.01. Option 3 shows
    // an even share, (10 + 20 + 30 + 3.01) / 3, not the instalments' own values.
    EXPECT_NEAR(c->PreviaValores(1), 13.01, 1e-9);
    EXPECT_NEAR(c->PreviaValores(3), 63.01 / 3, 1e-9);
    c->SetParcelas(3);
    // The GARE is cut to 1.00 for each instalment and its remaining 0.01 goes to the last: 10 + 1,
    // 20 + 1 and 30 + 1.01.
    ExpectValores(Valores(*c), {11, 21, 31.01});
    // Three values cannot be placed in two instalments, so a count the options list can still be
    // refused when it is chosen.
    EXPECT_THROW(c->SetParcelas(2), EErroFaixa);
    // The single payment is the first value of the formula alone, without the spread GARE that
    // option 1 includes.
    EXPECT_NEAR(c->GetParcelaUnica(), 10, 1e-9);
}

// The GARE scheme: options while the share stays at or above its
// minimum; the count's shares truncated, the remainder last or first.
// The GRU scheme sums to its total.
TEST_P(ProcessaAcordo, EsquemasGareEGRU)
{
    const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
    const int divida = DividaExecutada(execucao, 100, 100, 10);
    auto c = Calculadora({divida}, {execucao}, TTipoCarne::tcExecDespesas);
    // A GARE of 100 gives 50 in two and 33.33 in three, so a minimum of 40 ends the options at 2,
    // well under the maximum of 10.
    c->MinValorGare = 40;
    c->MaxParcelaGare = 10;
    c->MaxParcelaGRU = 10;
    c->PreviaAcordo();
    c->PreviaGare();
    // The GARE options depend on a main count having been chosen: before SetParcelas the preview
    // runs without an error but stays empty.
    EXPECT_EQ(c->PreviaGareParcelas(), 0) << "sem opção escolhida, nada";
    c->SetParcelas(1);
    c->PreviaGare();
    ASSERT_EQ(c->PreviaGareParcelas(), 2);
    EXPECT_DOUBLE_EQ(c->PreviaGareValores(1), 100);
    EXPECT_DOUBLE_EQ(c->PreviaGareValores(2), 50);
    EXPECT_THROW(c->SetGareParcelas(3), EErroFaixa);

    // The minimum that refused 3 is lifted and the preview repeated, otherwise SetGareParcelas
    // would still throw for that count.
    c->MinValorGare = 0;
    c->PreviaGare();
    for (const auto &[parcRat, esperados] : {std::pair{"0", QList<double>{33.33, 33.33, 33.34}},
                                             std::pair{"1", QList<double>{33.34, 33.33, 33.33}}}) {
        // PARC_RAT is consulted when the count is set, so the same calculator gives both splits
        // without a new preview.
        Parametro(QStringLiteral("PARC_RAT"), QString::fromLatin1(parcRat));
        c->SetGareParcelas(3);
        ExpectValores({c->GareValor(1), c->GareValor(2), c->GareValor(3)}, esperados);
        EXPECT_EQ(c->GareVencimento(2), QDate(2030, 2, 28));
    }
    // The loop ends with 1 in force; the GRU values below expect the remainder on the last
    // instalment.
    Parametro(QStringLiteral("PARC_RAT"), QStringLiteral("0"));
    c->PreviaGRU();
    c->SetGRUParcelas(3);
    // A GRU of 10 in three is cut to 3.33 each, and the last takes the missing 0.01.
    ExpectValores({c->GRUValor(1), c->GRUValor(2), c->GRUValor(3)}, {3.33, 3.33, 3.34});
    EXPECT_DOUBLE_EQ(c->GRUValor(1) + c->GRUValor(2) + c->GRUValor(3), 10);
    // Past the chosen count the value reads as 0 instead of throwing.
    EXPECT_DOUBLE_EQ(c->GRUValor(4), 0);
}

// The fee scheme takes the fee total of the main option of each count;
// option 1 worth 0 accepts no count; a differentiated first fee needs
// HONOFORM.
TEST_P(ProcessaAcordo, EsquemaHonorarios)
{
    const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
    const int divida = NovaDivida(500, 0, 0, execucao);
    for (const char *parcRat : {"0", "1"}) {
        Parametro(QStringLiteral("PARC_RAT"), QString::fromLatin1(parcRat));
        // The pass below stores HONOFORM near its end, so the next pass would otherwise find it
        // and the refusal for a missing parameter would not happen.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where PARAMETRO = 'HONOFORM'"));
        auto c = Calculadora({divida}, {execucao}, TTipoCarne::tcExecDespesas);
        // The fee depends on the main count, 100 for one instalment and 120 for more, which shows
        // which option's total each fee count is divided from.
        c->Formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("500")},
                              {QStringLiteral("P_HONORARIOS"), QStringLiteral("IF(I_NPARCELA=1;100;120)")}});
        c->MaxParcelaHonorarios = 5;
        c->PreviaAcordo();
        c->SetParcelas(2);
        c->PreviaHonorarios();
        ASSERT_EQ(c->PreviaHonorariosParcelas(), 5);
        EXPECT_DOUBLE_EQ(c->PreviaHonorariosValores(1), 100);
        // The fee scheme in two starts from main option 2, whose fee is 120, and gives 60.
        // Dividing option 1's 100 would give 50.
        EXPECT_DOUBLE_EQ(c->PreviaHonorariosValores(2), 60);
        c->SetHonorariosParcelas(2);
        ExpectValores({c->HonorariosValor(1), c->HonorariosValor(2)}, {60, 60});

        c->DifParcelaHonorarios = QStringLiteral("S");
        EXPECT_THROW(c->SetHonorariosParcelas(2), EKoltErro) << "HONOFORM ausente";
        // The values follow the order of the item list: True is HABILITA, 2 is PARCMAX1 and 30 is
        // PCRMIN1P. The count of 2 set next is still within that PARCMAX1.
        Parametro(QStringLiteral("HONOFORM"), QStringLiteral("True|2|30"), QStringLiteral("V"),
                  QStringLiteral("HABILITA|Habilitar|L\nPARCMAX1|Máximo|I\nPCRMIN1P|Mínimo|I"));
        c->SetHonorariosParcelas(2);
        EXPECT_EQ(c->HonorariosParcelas(), 2);
        EXPECT_DOUBLE_EQ(c->HonorariosValor(1), 0) << "o chamador preenche";
        c->SetHonorariosValor(1, 45);
        EXPECT_DOUBLE_EQ(c->HonorariosValor(1), 45);
    }

    auto z = Calculadora({divida}, {execucao}, TTipoCarne::tcExecDespesas);
    // The formula gives no P_HONORARIOS, so option 1 of the fee scheme is worth 0.
    z->Formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("500")}});
    z->MaxParcelaHonorarios = 5;
    z->PreviaAcordo();
    z->SetParcelas(1);
    z->PreviaHonorarios();
    // Asking for 3 does not throw; the count simply stays at 0, and a caller has to read it back
    // to notice.
    z->SetHonorariosParcelas(3);
    EXPECT_EQ(z->HonorariosParcelas(), 0);
}

// The question that confirms the agreement ends with the count; asking
// it writes nothing.
TEST_P(ProcessaAcordo, PerguntaDaGravacao)
{
    const int antes = Contar(QStringLiteral("select count(*) from KOLT_CARNES"));
    // The space in front keeps " 1 parcela?" from matching the end of a larger number, and the two
    // cases check singular and plural.
    for (const auto &[parcelas, fim] : {std::pair{1, " 1 parcela?"}, std::pair{2, " 2 parcelas?"}}) {
        auto c = AcordoExecucao(TFormaPagamento::fpRateio, parcelas);
        EXPECT_TRUE(c->PerguntaConfirmacao().endsWith(QString::fromUtf8(fim))) << c->PerguntaConfirmacao().toStdString();
    }
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES")), antes);
}

// The writer checks the instalments it is handed before it writes
// anything: each bad schedule is reported with its instalment and the
// debts stay open.
TEST_P(ProcessaAcordo, GravacaoRecusaParcelasInvalidas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCaso
    {
        const char *nome;
        // Each edit breaks one thing in an otherwise valid schedule of 33.33, 33.33 and 33.34 due
        // on 31 January, 28 February and 31 March.
        std::function<void(TProcessaAcordo &)> editar;
        QString mensagem;
    };
    // The sums are 33.33 + 33.33 + 10.01 = 76.67 and 33.33 + 500 + 33.34 = 566.67. The negative,
    // zero and NaN cases spoil the sum too but are reported by instalment, so the check of each
    // value must come before the check of the sum.
    const TCaso casos[] = {
        {"soma menor", [](TProcessaAcordo &c) { c.SetValor(3, 10.01); },
         QStringLiteral("A soma das parcelas (R$ 76,67) é diferente do valor do acordo (R$ 100,00).")},
        {"soma maior", [](TProcessaAcordo &c) { c.SetValor(2, 500); },
         QStringLiteral("A soma das parcelas (R$ 566,67) é diferente do valor do acordo (R$ 100,00).")},
        {"negativa", [](TProcessaAcordo &c) { c.SetValor(2, -50); }, QStringLiteral("Parcela 2: o valor deve ser maior que zero.")},
        {"zero", [](TProcessaAcordo &c) { c.SetValor(3, 0); }, QStringLiteral("Parcela 3: o valor deve ser maior que zero.")},
        {"NaN", [&](TProcessaAcordo &c) { c.SetValor(1, nan); },
         QStringLiteral("Parcela 1: o valor não é um valor válido para um carnê.")},
        {"sem data", [](TProcessaAcordo &c) { c.SetVencimento(2, QDate()); },
         QStringLiteral("Parcela 2: a data de vencimento não foi preenchida.")},
        {"fora de ordem", [](TProcessaAcordo &c) { c.SetVencimento(3, QDate(2030, 2, 1)); },
         QStringLiteral("Parcela 3: Esta data não pode ser menor que a anterior.")},
    };
    // One debt serves for all the cases because each save is refused before it takes the debt; a
    // save that went through would spoil the cases after it.
    const int divida = NovaDivida(100, 0);
    const int antes = Contar(QStringLiteral("select count(*) from KOLT_CARNES"));
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto c = Calculadora({divida});
        c->PreviaAcordo();
        c->SetParcelas(3);
        c->SetProcesso(QStringLiteral("1/2030"));
        // The edit comes after SetParcelas, which is what fills in the values and dates it
        // changes.
        caso.editar(*c);
        // Recusa gives the text of the refusal, and an empty string when the save went through;
        // successful saves are checked against QString().
        EXPECT_EQ(Recusa([&] { c->GravaAcordo(); }), caso.mensagem);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES")), antes);
        EXPECT_EQ(Contar(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)), 0);
    }
}

// Amounts at the edges: a cent gives one option only, no instalment of
// nothing; a tiny minimum is bounded by the maximum; edited instalments
// carry the carnê's total with them, the GARE of the first one apart.
TEST_P(ProcessaAcordo, ValoresNasBordas)
{
    // Half a cent cut to whole cents is 0.00, so the second option does not exist even though no
    // minimum was set.
    auto centavo = Calculadora({NovaDivida(0.01, 0)});
    centavo->PreviaAcordo();
    EXPECT_EQ(centavo->PreviaParcelas(), 1);
    EXPECT_THROW(centavo->SetParcelas(3), EErroFaixa);

    auto minimo = Calculadora({NovaDivida(100, 0)});
    // The minimum alone would allow 100 / 0.0001 = 1000000 options; MaxParcela has to stop them at
    // 12.
    minimo->MinValor = 0.0001;
    minimo->MaxParcela = 12;
    minimo->PreviaAcordo();
    EXPECT_EQ(minimo->PreviaParcelas(), 12);

    auto c = AcordoExecucao(TFormaPagamento::fpRateio);
    c->GarePagamento = TFormaPagamento::fpParcela;
    // Repeated because the GARE's form was changed after AcordoExecucao had already calculated.
    c->PreviaAcordo();
    c->SetParcelas(2);
    c->SetValor(2, c->Valor(2) + 50);
    // Tells the calculator that the edit of 50 above is meant to change the total. Without it the
    // instalments would no longer add up to the agreement and GravaAcordo would refuse them.
    c->DefinirDiferencaTotal(50);
    // The preview holds the value of one instalment, so twice the value of option 2 is the
    // option's total before the edit.
    const double opcao = c->PreviaValores(2) * 2;
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const int k = c->ReferencialAcordo();
    const double total = Banco().Valor(QStringLiteral("select TOTAL from KOLT_CARNES where REFERENCIAL = %1").arg(k)).toDouble();
    const double soma =
        Banco().Valor(QStringLiteral("select sum(VALOR) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(k)).toDouble();
    EXPECT_NEAR(total, opcao + 50, 0.005);
    // The GARE of 30 is charged in the first instalment but is not part of TOTAL, so the two
    // figures differ by exactly that amount.
    EXPECT_NEAR(soma, total + 30, 0.005);
}

// Every expense spread: only the main carnê, its movements the debts'
// accounts plus GARE 23, GRU 24, fees 21 and the court-cost account; the
// debt and the execution join the agreement.
TEST_P(ProcessaAcordo, DespesasRateadasSoNoCarnePrincipal)
{
    auto c = AcordoExecucao(TFormaPagamento::fpRateio);
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const int k = c->ReferencialAcordo();
    // A complementary carnê points to the main one through CARNE_ANTERIOR, so a count of 0 means
    // that none was written.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES where CARNE_ANTERIOR = %1").arg(k)), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(k)), 2);
    const auto movimentos = Movimentos(k);
    QList<int> contas;
    for (const auto &[conta, valor] : movimentos)
        contas.append(conta);
    // The debt brings account 1 only, as its one amount is the tax of 100; the other four come
    // from the expenses. The order is that of the query in Movimentos.
    EXPECT_EQ(contas, (QList<int>{1, 21, 23, 24, 31}));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D012 = %1 and D029 = 1").arg(k)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_CARNE = %1 and STATUS = 1").arg(k)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_ACDIV_HISTORICO where REF_ACORDO = %1").arg(k)), 1);
}

// Fees and GARE by own carnês: subnotices 0, 1 (type 6) and 2 (type 8),
// one notice; with fees of 0 the GARE carnê takes subnotice 1.
TEST_P(ProcessaAcordo, CarnesComplementaresNumerados)
{
    auto c = AcordoExecucao(TFormaPagamento::fpRateio);
    c->HonorariosPagamento = c->GarePagamento = TFormaPagamento::fpCarne;
    // The form of two expenses has changed, so the main options are calculated again. An expense
    // with its own carnê also needs its scheme previewed and chosen before the save, which the
    // calls after SetParcelas do.
    c->PreviaAcordo();
    c->SetParcelas(2);
    c->PreviaHonorarios();
    c->SetHonorariosParcelas(1);
    c->PreviaGare();
    c->SetGareParcelas(2);
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const int k = c->ReferencialAcordo();
    TConsulta carnes(AliasPadrao);
    // The order by SUBAVISO gives refs its meaning below: element 0 is the main carnê, 1 the fees
    // and 2 the GARE.
    carnes.Preparar(QStringLiteral("select SUBAVISO, TIPO_CARNE, AVISO, REFERENCIAL from KOLT_CARNES "
                                   "where REFERENCIAL = :K or CARNE_ANTERIOR = :K2 order by SUBAVISO"));
    carnes.Vincular(QStringLiteral("K"), k);
    carnes.Vincular(QStringLiteral("K2"), k);
    carnes.Executar();
    QList<QList<int>> lidos;
    QSet<int> avisos;
    QList<int> refs;
    while (carnes.Proximo()) {
        lidos.append({carnes.Valor(0).toInt(), carnes.Valor(1).toInt()});
        avisos.insert(carnes.Valor(2).toInt());
        refs.append(carnes.Valor(3).toInt());
    }
    EXPECT_EQ(lidos, (QList<QList<int>>{{0, 1}, {1, 6}, {2, 8}}));
    EXPECT_EQ(avisos.size(), 1);
    ASSERT_EQ(refs.size(), 3);
    // The fees are a tenth of the debt's 100. Each complementary carnê carries only the account of
    // its own expense, 21 here and 23 for the GARE of 30.
    EXPECT_EQ(Movimentos(refs.at(1)), (QList<QPair<int, double>>{{21, 10}}));
    EXPECT_EQ(Movimentos(refs.at(2)), (QList<QPair<int, double>>{{23, 30}}));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(refs.at(2))), 2);

    // Fees of 0 by own carnê: no fee carnê.
    const int execucao = FDados->Execucao(0, QStringLiteral("16"), 2019);
    const int divida = DividaExecutada(execucao, 100, 30, 0);
    // Marking the fees of the process as already paid is what brings them to 0 in this
    // calculation.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set HONORARIO_PAGO = 'S' where ID_EXECUCAO = %1").arg(execucao));
    auto z = Calculadora({divida}, {execucao}, TTipoCarne::tcExecDespesas);
    // Only two forms are set. The fees and the GARE keep the calculator's own default, which is a
    // separate carnê, as the type 8 one below confirms.
    z->GRUPagamento = z->TramitacoesPagamento = TFormaPagamento::fpRateio;
    z->MaxParcelaGare = 5;
    z->PreviaAcordo();
    z->SetParcelas(1);
    z->PreviaGare();
    z->SetGareParcelas(1);
    z->SetProcesso(QStringLiteral("2/2030"));
    ASSERT_EQ(Recusa([&] { z->GravaAcordo(); }), QString());
    EXPECT_EQ(Contar(QStringLiteral("select SUBAVISO from KOLT_CARNES where CARNE_ANTERIOR = %1 and TIPO_CARNE = 8")
                         .arg(z->ReferencialAcordo())),
              1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES where CARNE_ANTERIOR = %1").arg(z->ReferencialAcordo())), 1);
}

// GARE in the first instalment: TOTAL is the option's total, the
// instalments sum to it plus the GARE.
TEST_P(ProcessaAcordo, GareNaPrimeiraParcela)
{
    auto c = AcordoExecucao(TFormaPagamento::fpRateio);
    c->GarePagamento = TFormaPagamento::fpParcela;
    c->PreviaAcordo();
    // No PreviaGare or SetGareParcelas follows: a GARE charged in the first instalment has no
    // scheme to choose.
    c->SetParcelas(2);
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const int k = c->ReferencialAcordo();
    const double total = Banco().Valor(QStringLiteral("select TOTAL from KOLT_CARNES where REFERENCIAL = %1").arg(k)).toDouble();
    const double soma =
        Banco().Valor(QStringLiteral("select sum(VALOR) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(k)).toDouble();
    EXPECT_NEAR(total, c->Total(), 1e-6);
    EXPECT_NEAR(soma, total + 30, 1e-6);
}

// Three debts: three history rows and an audit ending with their list;
// "Ref Parc" the agreement's last instalment; with APENSA the earliest
// process becomes the master.
TEST_P(ProcessaAcordo, AuditoriaEApensamento)
{
    Parametro(QStringLiteral("APENSA"), QStringLiteral("S"));
    const int e2019 = FDados->Execucao(0, QStringLiteral("15"), 2019);
    const int e2018 = FDados->Execucao(0, QStringLiteral("40"), 2018);
    const QList<int> dividas{NovaDivida(10, 0, 0, e2019), NovaDivida(20, 0, 0, e2018), NovaDivida(30, 0, 0, e2019)};
    // The 2019 process is given first, so the 2018 one can become master only by being earlier,
    // not by its place in the list.
    auto c = Calculadora(dividas, {e2019, e2018}, TTipoCarne::tcExecDespesas);
    c->GarePagamento = c->GRUPagamento = c->HonorariosPagamento = c->TramitacoesPagamento = TFormaPagamento::fpRateio;
    c->PreviaAcordo();
    c->SetParcelas(2);
    c->SetProcesso(QStringLiteral("3/2030"));
    // Fine, interest and correction changed after the calculation: the
    // history keeps each debt's values as it joined the agreement.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D034 = D000 + 0.25, D035 = D000 + 0.5, D036 = D000 + 0.75 "
                                    "where D000 in (%1, %2, %3)").arg(dividas[0]).arg(dividas[1]).arg(dividas[2]));
    // The update just above makes each amount from the debt's own key, so values taken from
    // another debt, or from the time of the calculation, would not match the history rows.
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const int k = c->ReferencialAcordo();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_ACDIV_HISTORICO where REF_ACORDO = %1").arg(k)), 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_ACDIV_HISTORICO h join KOLT_LDIVIDA d on (d.D000 = h.REF_DIVIDA) "
                                    "where h.REF_ACORDO = %1 and h.VLR_INICIAL = d.D009 and h.VLR_TOTAL = d.D010 "
                                    "and h.VLR_MULTA = d.D000 + 0.25 and h.VLR_JUROS = d.D000 + 0.5 "
                                    "and h.VLR_CORRECAO = d.D000 + 0.75 and coalesce(h.FRACAO_PAGA, 0) = coalesce(d.D038, 0)")
                         .arg(k)),
              3);
    const QString auditoria =
        Banco().Valor(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like '(Teste)Ref Acordo: %1 %'").arg(k)).toString();
    EXPECT_TRUE(auditoria.endsWith(QStringLiteral(" Divs: [%1,%2,%3]").arg(dividas[0]).arg(dividas[1]).arg(dividas[2])))
        << auditoria.toStdString();
    // With the expenses spread there is just the main carnê, and the highest instalment key under
    // it is the last one written.
    const int ultima = Contar(QStringLiteral("select max(REFERENCIAL) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(k));
    EXPECT_TRUE(auditoria.contains(QStringLiteral(" Ref Parc: %1 ").arg(ultima)));
    // Both processes are counted: the master points to itself as well.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_MESTRE = %1").arg(e2018)), 2);

    // Many executions: cut at 250.
    QList<int> muitas;
    // Forty keys of seven digits make 280 characters before any separator, enough to pass the
    // limit. They match no stored process, which an agreement of type tcDivida accepts.
    for (int i = 0; i < 40; ++i)
        muitas.append(1000000 + i);
    auto longa = Calculadora({NovaDivida(10, 0)}, muitas, TTipoCarne::tcDivida);
    longa->PreviaAcordo();
    longa->SetParcelas(1);
    longa->SetProcesso(QStringLiteral("4/2030"));
    ASSERT_EQ(Recusa([&] { longa->GravaAcordo(); }), QString());
    const QString historico = Banco().Valor(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where MOTIVO = 115 "
                                                           "and REF_ORIGEM = %1").arg(longa->ReferencialAcordo())).toString();
    // The position of the line break is the length of the first line, so this checks that the list
    // was cut there and that the text after it was kept.
    EXPECT_EQ(historico.indexOf(QStringLiteral("\r\n")), 250) << historico.toStdString();
}

// Inside the caller's transaction, a failure in the history step shows
// its message, gives false and undoes only this agreement: the caller's
// writes stay and its transaction goes on.
TEST_P(ProcessaAcordo, FalhaDentroDaTransacaoDoChamador)
{
    auto c = AcordoExecucao(TFormaPagamento::fpRateio);
    const int divida = Contar(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
    // Asked with 0 so as not to use up a number. The next carnê takes the value after the current
    // one, and the rows below are aimed at that key.
    const int proximo = int(getGeneratorValor(QStringLiteral("KOLT_CARNES_1"), 0)) + 1;
    // This row already links the debt to the key the agreement is about to get, so the save fails
    // only at its history step, after it has begun writing the agreement.
    Banco().Executar(QStringLiteral("insert into KOLT_ACDIV_HISTORICO (REF_DIVIDA, REF_ACORDO) values (%1, %2)")
                         .arg(divida)
                         .arg(proximo));
    const int carnesAntes = Contar(QStringLiteral("select count(*) from KOLT_CARNES"));
    {
        TTransacao chamador(AliasPadrao);
        // The caller's own write, made before the failing save. It has to survive, which the last
        // checks look at once the transaction is confirmed.
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set SEQUENCIA = 77"));
        EXPECT_FALSE(Recusa([&] { c->GravaAcordo(); }).isEmpty());
        // Checked while the caller's transaction is still open, so the rows must have been undone
        // by the save itself and not by a rollback of the caller.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES")), carnesAntes);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D012 = %1").arg(proximo)), 0);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(proximo)), 0);
        chamador.Confirmar();
    }
    // "Is distinct from" also counts nulls as different, so 0 means that every process holds 77.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_EXECUCAO where SEQUENCIA is distinct from 77")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES")), carnesAntes);
}

// A debt another agreement took since the calculation is refused with
// nothing written.
TEST_P(ProcessaAcordo, DividaJaEmOutroAcordo)
{
    auto primeiro = AcordoExecucao(TFormaPagamento::fpRateio);
    // AcordoExecucao has just created its debt, so the highest key is that one.
    const int divida = Contar(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
    // The second calculator does its sums before the first one saves, while the debt is still
    // free. The refusal must therefore come from a fresh look at the debt inside GravaAcordo.
    auto segundo = Calculadora({divida}, {Contar(QStringLiteral("select max(ID_EXECUCAO) from KOLT_EXECUCAO"))},
                               TTipoCarne::tcExecDespesas);
    segundo->GarePagamento = segundo->GRUPagamento = segundo->HonorariosPagamento = segundo->TramitacoesPagamento =
        TFormaPagamento::fpRateio;
    segundo->PreviaAcordo();
    segundo->SetParcelas(1);
    segundo->SetProcesso(QStringLiteral("5/2030"));
    ASSERT_EQ(Recusa([&] { primeiro->GravaAcordo(); }), QString());
    const int carnes = Contar(QStringLiteral("select count(*) from KOLT_CARNES"));
    EXPECT_EQ(Recusa([&] { segundo->GravaAcordo(); }),
              QStringLiteral("A dívida %1 já está no acordo %2.").arg(divida).arg(primeiro->ReferencialAcordo()));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES")), carnes);
}

// A debt another station paid, cancelled or suspended since the
// calculation is refused with its status named, and nothing is written.
TEST_P(ProcessaAcordo, DividaQuitadaCanceladaOuSuspensaRecusada)
{
    struct TCaso { int Status; QString Situacao; };
    const QList<TCaso> casos = {{3, QStringLiteral("Quitado")}, {4, QStringLiteral("Cancelado")},
                                {6, QStringLiteral("Suspenso")}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Status);
        auto c = AcordoExecucao(TFormaPagamento::fpRateio);
        const int divida = Contar(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
        const int execucao = Contar(QStringLiteral("select max(ID_EXECUCAO) from KOLT_EXECUCAO"));
        // Changed over a separate connection and after the calculation, so the calculator can
        // learn of it only by reading the debt again when it saves.
        ExecutarEmOutraConexao(Banco().Parametros(),
                               {QStringLiteral("update KOLT_LDIVIDA set D029 = %1 where D000 = %2").arg(caso.Status).arg(divida)});
        const int carnes = Contar(QStringLiteral("select count(*) from KOLT_CARNES"));
        EXPECT_EQ(Recusa([&] { c->GravaAcordo(); }),
                  QStringLiteral("A dívida %1 mudou de situação (agora: %2).").arg(divida).arg(caso.Situacao));
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES")), carnes);
        // The refusal must leave the other station's status as it is and attach neither the debt
        // nor the process to an agreement.
        EXPECT_EQ(Contar(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)), caso.Status);
        EXPECT_EQ(Contar(QStringLiteral("select coalesce(D012, 0) from KOLT_LDIVIDA where D000 = %1").arg(divida)), 0);
        EXPECT_EQ(Contar(QStringLiteral("select coalesce(ID_CARNE, 0) from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)),
                  0);
    }
}

// The writer holds the debts it takes until its unit ends: another
// connection changing the debt waits for it. Two saves take different
// notice numbers.
TEST_P(ProcessaAcordo, GravacaoTravaADividaEAvisoNovo)
{
    auto c = AcordoExecucao(TFormaPagamento::fpRateio);
    const int divida = Contar(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
    {
        // The save runs inside this transaction, so its end does not release the debt; the row
        // stays held until chamador is confirmed.
        TTransacao chamador(AliasPadrao);
        ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
        // The update gives D013 its own value, so it changes nothing and yet needs the row. The
        // confirmation is passed as a callback because the other connection can finish only after
        // it.
        EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                       QStringLiteral("update KOLT_LDIVIDA set D013 = D013 where D000 = %1").arg(divida),
                                       [&] { chamador.Confirmar(); }));
    }
    auto outro = AcordoExecucao(TFormaPagamento::fpRateio);
    ASSERT_EQ(Recusa([&] { outro->GravaAcordo(); }), QString());
    const auto aviso = [&](int carne) {
        return Contar(QStringLiteral("select AVISO from KOLT_CARNES where REFERENCIAL = %1").arg(carne));
    };
    EXPECT_GT(aviso(outro->ReferencialAcordo()), aviso(c->ReferencialAcordo()));
}

// D074 moves to the agreement's moment only while it is at most five
// years old.
TEST_P(ProcessaAcordo, InterrupcaoDaPrescricao)
{
    const int recente = NovaDivida(10, 0);
    const int antiga = NovaDivida(10, 0);
    // Counted from the machine's date and not from Hoje. Three years ago is within the limit of
    // five whenever the test runs, and 2001 is outside it.
    FDados->AlterarDivida(recente, QStringLiteral("D074"), QDateTime(QDate::currentDate().addYears(-3), QTime(0, 0)));
    FDados->AlterarDivida(antiga, QStringLiteral("D074"), QDateTime(QDate(2001, 5, 1), QTime(0, 0)));
    auto c = Calculadora({recente, antiga});
    c->PreviaAcordo();
    c->SetParcelas(1);
    c->SetProcesso(QStringLiteral("6/2030"));
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const auto d074 = [&](int divida) {
        return Banco().Valor(QStringLiteral("select D074 from KOLT_LDIVIDA where D000 = %1").arg(divida)).toDateTime().date();
    };
    // The moment written is the real day of the save, although the calculator is dated January
    // 2030.
    EXPECT_EQ(d074(recente), QDate::currentDate());
    EXPECT_EQ(d074(antiga), QDate(2001, 5, 1));
}

// The formula's complementary carnê: one instalment worth its accounts,
// due with the first main instalment; the agreement reads back through
// the agreement objects, its carnês each with movements.
TEST_P(ProcessaAcordo, CarneComplementarDaFormula)
{
    const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
    auto c = Calculadora({NovaDivida(100, 0, 0, execucao)}, {execucao}, TTipoCarne::tcExecDespesas);
    // I_CONTA_COMP names an account by its variable, as quoted text, and I_VALOR_COMP gives that
    // account's value. The same variable, C_COMPA, also has a value of 100 in the main carnê.
    c->Formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("100")},
                          {QStringLiteral("C_COMPA"), QStringLiteral("100")},
                          {QStringLiteral("I_CONTA_COMP"), QStringLiteral("'C_COMPA'")},
                          {QStringLiteral("I_VALOR_COMP"), QStringLiteral("7.5")}});
    c->GarePagamento = c->GRUPagamento = c->HonorariosPagamento = c->TramitacoesPagamento = TFormaPagamento::fpRateio;
    c->PreviaAcordo();
    c->SetParcelas(2);
    c->SetProcesso(QStringLiteral("7/2030"));
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const int k = c->ReferencialAcordo();
    // Account 33 appears in both carnês with different amounts: 100 here from C_COMPA and 7.50 in
    // the complementary one.
    EXPECT_EQ(Movimentos(k), (QList<QPair<int, double>>{{33, 100}}));
    const int comp = Contar(QStringLiteral("select REFERENCIAL from KOLT_CARNES where CARNE_ANTERIOR = %1 and TIPO_CARNE = 2 "
                                           "and SUBAVISO = 1").arg(k));
    ASSERT_GT(comp, 0);
    EXPECT_EQ(Movimentos(comp), (QList<QPair<int, double>>{{33, 7.5}}));

    TobjAcordo acordo(k);
    const TKoltListaParcelas &parcelas = acordo.GetListaParcelas();
    ASSERT_EQ(parcelas.Count(), 2);
    EXPECT_DOUBLE_EQ(parcelas.Items(0).Campos().Valor() + parcelas.Items(1).Campos().Valor(), c->Total());
    TobjAcordo complementar(comp);
    ASSERT_EQ(complementar.GetListaParcelas().Count(), 1);
    EXPECT_DOUBLE_EQ(complementar.GetListaParcelas().Items(0).Campos().Valor(), 7.5);
}

// An agreement with its fee and GARE carnês reads back through the debt's
// carnê search: each carnê with its instalments, the same notice, the main
// agreement as the initial one, and movements worth its instalments; the
// debt listed under the agreement.
TEST_P(ProcessaAcordo, AcordoGravadoNaPesquisaDeCarnes)
{
    auto c = AcordoExecucao(TFormaPagamento::fpRateio);
    c->HonorariosPagamento = c->GarePagamento = TFormaPagamento::fpCarne;
    c->PreviaAcordo();
    c->SetParcelas(2);
    c->PreviaHonorarios();
    c->SetHonorariosParcelas(1);
    c->PreviaGare();
    c->SetGareParcelas(2);
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const int k = c->ReferencialAcordo();
    const int divida = Contar(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
    const int aviso = Contar(QStringLiteral("select AVISO from KOLT_CARNES where REFERENCIAL = %1").arg(k));

    TPesqCarneKOLT pesquisa;
    // The search starts from the debt, and ReferencialAcordo narrows it to this agreement.
    // ComContas is set before Pesquisar because the movements are read further down.
    pesquisa.Referencial = divida;
    pesquisa.ReferencialAcordo = k;
    pesquisa.ComContas = true;
    pesquisa.Pesquisar();
    TConjuntoDados &carnes = pesquisa.QueryCarnes();
    struct TLido {
        int tipo = 0, parcelas = 0;
        double valor = 0;
    };
    QMap<int, TLido> lidos;
    for (carnes.Primeiro(); !carnes.Fim(); carnes.Proximo()) {
        // The search gives one row per instalment, so rows of the same carnê are gathered under
        // its key; a key seen for the first time starts at zero.
        TLido &lido = lidos[carnes.Valor(QStringLiteral("REFCARNE")).toInt()];
        lido.tipo = carnes.Valor(QStringLiteral("TIPO_CARNE")).toInt();
        lido.parcelas += 1;
        lido.valor += carnes.Valor(QStringLiteral("VALOR")).toDouble();
        EXPECT_EQ(carnes.Valor(QStringLiteral("CARNEINICIAL")).toInt(), k);
        EXPECT_EQ(carnes.Valor(QStringLiteral("AVISO")).toInt(), aviso);
    }
    ASSERT_EQ(lidos.size(), 3);
    ASSERT_TRUE(lidos.contains(k));
    EXPECT_EQ(lidos[k].parcelas, 2);
    EXPECT_NEAR(lidos[k].valor, c->Total(), 1e-6);
    QMap<int, QPair<int, double>> porTipo;  // type: instalments, value
    // Keyed by type so the checks need not know the keys of the complementary carnês. A missing
    // type reads as 0 instalments worth 0 and fails the comparison.
    for (auto l = lidos.cbegin(); l != lidos.cend(); ++l)
        porTipo[l->tipo] = {l->parcelas, l->valor};
    EXPECT_EQ(porTipo.value(6).first, 1);
    EXPECT_NEAR(porTipo.value(6).second, 10, 1e-6);
    EXPECT_EQ(porTipo.value(8).first, 2);
    EXPECT_NEAR(porTipo.value(8).second, 30, 1e-6);

    for (auto l = lidos.cbegin(); l != lidos.cend(); ++l) {
        // Places the carnê rows on this carnê; QueryContas and QueryDividas are asked afterwards
        // because they are read for the current one.
        ASSERT_TRUE(carnes.Localizar(QStringLiteral("REFCARNE"), l.key()));
        TConjuntoDados &contas = pesquisa.QueryContas();
        ASSERT_GT(contas.Quantidade(), 0) << "carnê " << l.key() << " sem movimentos";
        double soma = 0;
        for (contas.Primeiro(); !contas.Fim(); contas.Proximo())
            soma += contas.Valor(QStringLiteral("VALOR")).toDouble();
        // The movements of a carnê, divided by account, and its instalments, divided by date, are
        // two views of one amount and must agree.
        EXPECT_NEAR(soma, l->valor, 1e-6) << "carnê " << l.key();
        TConjuntoDados &dividas = pesquisa.QueryDividas();
        ASSERT_EQ(dividas.Quantidade(), 1);
        EXPECT_EQ(dividas.Valor(QStringLiteral("D000")).toInt(), divida);
        EXPECT_EQ(dividas.Valor(QStringLiteral("D012")).toInt(), k);
    }
}

// The formula's complementary carnê by type: the type it names, one
// instalment worth the listed accounts, each with the value of its place
// in the list (written even when 0), an item naming no account left out.
TEST_P(ProcessaAcordo, CarneComplementarPorTipo)
{
    // Account 34 is not part of the set-up, so the tests that use C_COMPB create it, deleting
    // first in case the row is there.
    Banco().Executar(QStringLiteral("delete from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and CONTA = 34"));
    Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, VARIAVEL, DECIMAIS) "
                                    "values ('KOLT', 34, '', 'C_COMPB', 2)"));
    const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
    auto c = Calculadora({NovaDivida(100, 0, 0, execucao)}, {execucao}, TTipoCarne::tcExecDespesas);
    // Names and values are paired by place: C_COMPA with 4.25, C_NADA with 99 and C_COMPB with 0.
    // C_NADA matches no account and its 99 goes with it; the values after it do not move up, so
    // C_COMPB keeps its 0.
    c->Formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("100")},
                          {QStringLiteral("C_COMPA"), QStringLiteral("100")},
                          {QStringLiteral("I_COMPCONTAS"), QStringLiteral("'C_COMPA;C_NADA;C_COMPB'")},
                          {QStringLiteral("I_TPCARNECMP"), QStringLiteral("9")},
                          {QStringLiteral("I_COMPVALPAR"), QStringLiteral("ARRAY(4.25;99;0)")}});
    c->GarePagamento = c->GRUPagamento = c->HonorariosPagamento = c->TramitacoesPagamento = TFormaPagamento::fpRateio;
    c->PreviaAcordo();
    c->SetParcelas(2);
    c->SetProcesso(QStringLiteral("8/2030"));
    ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
    const int k = c->ReferencialAcordo();
    const int comp = Contar(QStringLiteral("select REFERENCIAL from KOLT_CARNES where CARNE_ANTERIOR = %1 and TIPO_CARNE = 9 "
                                           "and SUBAVISO = 1").arg(k));
    ASSERT_GT(comp, 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES where CARNE_ANTERIOR = %1").arg(k)), 1);
    EXPECT_EQ(Movimentos(comp), (QList<QPair<int, double>>{{33, 4.25}, {34, 0}}));
    TobjAcordo complementar(comp);
    ASSERT_EQ(complementar.GetListaParcelas().Count(), 1);
    // The single instalment is the sum of the accounts kept, 4.25 + 0, without the 99.
    EXPECT_DOUBLE_EQ(complementar.GetListaParcelas().Items(0).Campos().Valor(), 4.25);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VENCIMENTO from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(comp))
                  .toDateTime()
                  .date(),
              c->Vencimento(1));
}

// The formula-typed carnê: the pairs of the named accounts that hold a
// value; one instalment per value the formula gives, due with the main
// instalments, or one worth the pairs due with the first; the type the
// formula names, else 2. More values than instalments are refused with
// nothing written.
TEST_P(ProcessaAcordo, CarneTipadoPelaFormula)
{
    Banco().Executar(QStringLiteral("delete from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and CONTA = 34"));
    Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, VARIAVEL, DECIMAIS) "
                                    "values ('KOLT', 34, '', 'C_COMPB', 2)"));
    struct Caso {
        const char *nome;
        // Formula lines added after the four common ones; they are what differs from case to case.
        QList<QPair<QString, QString>> extras;
        int tipo;
        QList<double> parcelas;  // empty: refused
    };
    // The common lines give C_COMPA 6 and C_COMPB 0. An array supplies the instalments, 3 and 4,
    // without having to add up to 6. A plain 5 is no list of values, so the one instalment is
    // worth the 6 of the pairs. Three values do not fit the two instalments chosen below and are
    // refused.
    const QList<Caso> casos{
        {"valor por parcela",
         {{QStringLiteral("I_TPCARNE"), QStringLiteral("12")}, {QStringLiteral("I_VLPARCELA"), QStringLiteral("ARRAY(3;4)")}},
         12,
         {3, 4}},
        {"uma parcela com os pares", {}, 2, {6}},
        {"valor unico", {{QStringLiteral("I_VLPARCELA"), QStringLiteral("5")}}, 2, {6}},
        {"mais valores que parcelas", {{QStringLiteral("I_VLPARCELA"), QStringLiteral("ARRAY(1;2;3)")}}, 0, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new process and debt for each case, since a saved agreement keeps the debt it took.
        const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
        auto c = Calculadora({NovaDivida(100, 0, 0, execucao)}, {execucao}, TTipoCarne::tcExecDespesas);
        QList<QPair<QString, QString>> linhas{{QStringLiteral("P_TOTAL"), QStringLiteral("100")},
                                              {QStringLiteral("C_COMPA"), QStringLiteral("6")},
                                              {QStringLiteral("C_COMPB"), QStringLiteral("0")},
                                              {QStringLiteral("I_ARRAYCONTAS"), QStringLiteral("'C_COMPA;C_COMPB'")}};
        linhas += caso.extras;
        c->Formula = Formula(linhas);
        c->GarePagamento = c->GRUPagamento = c->HonorariosPagamento = c->TramitacoesPagamento = TFormaPagamento::fpRateio;
        c->PreviaAcordo();
        c->SetParcelas(2);
        c->SetProcesso(QStringLiteral("9/2030"));
        const int carnesAntes = Contar(QStringLiteral("select count(*) from KOLT_CARNES"));
        if (caso.parcelas.isEmpty()) {
            // Here it is enough that some message came; what matters is that no carnê was added.
            EXPECT_FALSE(Recusa([&] { c->GravaAcordo(); }).isEmpty());
            EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_CARNES")), carnesAntes);
            continue;
        }
        ASSERT_EQ(Recusa([&] { c->GravaAcordo(); }), QString());
        const int k = c->ReferencialAcordo();
        const int tipado = Contar(QStringLiteral("select REFERENCIAL from KOLT_CARNES where CARNE_ANTERIOR = %1 and SUBAVISO = 1").arg(k));
        ASSERT_GT(tipado, 0);
        EXPECT_EQ(Contar(QStringLiteral("select TIPO_CARNE from KOLT_CARNES where REFERENCIAL = %1").arg(tipado)), caso.tipo);
        // Account 34 is missing because its value is 0. This carnê leaves such accounts out,
        // unlike the one by type, which writes them.
        EXPECT_EQ(Movimentos(tipado), (QList<QPair<int, double>>{{33, 6}}));
        TConsulta parcelas(AliasPadrao);
        parcelas.Preparar(QStringLiteral("select VALOR, VENCIMENTO from KOLT_PARCELAS where REFERENCIAL_CARNE = :C order by PARCELA"));
        parcelas.Vincular(QStringLiteral("C"), tipado);
        parcelas.Executar();
        QList<double> valores;
        int i = 0;
        while (parcelas.Proximo()) {
            valores.append(parcelas.Valor(0).toDouble());
            // Raised before use, so the first row is compared with the main agreement's instalment
            // 1.
            EXPECT_EQ(parcelas.Valor(1).toDateTime().date(), c->Vencimento(++i));
        }
        ExpectValores(valores, caso.parcelas);
    }
}

// Runs each test of the fixture once for every server in ServidoresDeTeste, with the server's name
// in the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, ProcessaAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
