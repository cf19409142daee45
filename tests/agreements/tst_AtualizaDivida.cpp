/*
 * Checks the updater that runs a stored formula over the instalments of a list of debts and writes
 * the results to the details and their sums to the debt. Tests store their own formulas as rows,
 * build an updater for some debts, call Preparar to choose and check the formula and then Calcular
 * to run it, and read the columns back. OnCalc lets a test look at the formula's variables, or
 * act, while an instalment is being computed. The later tests cover what happens around the run:
 * refusals, rollback, a caller's transaction, a stop by the clerk and reading in slices.
 */
#include "AtualizaDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "MathParser.h"
#include "ParcelasDivida.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// A line of a stored formula: its result and its expression.
struct TLinha {
    // Both members only point at text owned elsewhere. String literals outlive any test, but an
    // expression built at run time needs a named QByteArray that lives until Formula has stored
    // the line.
    const char *resultado;
    const char *expressao;
};

// The outputs every update formula must assign, each as 0, but for those
// named.
std::vector<TLinha> Obrigatorias(std::initializer_list<const char *> exceto = {})
{
    // The exceptions serve two purposes: a test can give the output its own expression in a later
    // line, or leave a required output out to see the formula refused.
    std::vector<TLinha> linhas;
    for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU",
                              "P_HONORARIOS"}) {
        // The name is wrapped in a QByteArray so that the text is compared. Comparing two char
        // pointers with == would only compare their addresses.
        bool fora = false;
        for (const char *nome : exceto)
            fora = fora || QByteArray(nome) == saida;
        if (!fora)
            linhas.push_back({saida, "0"});
    }
    return linhas;
}

// The lines go to the end in the order given. Formula numbers them by position and a later line
// can overwrite or skip an earlier one, so this order is part of the formula.
std::vector<TLinha> operator+(std::vector<TLinha> linhas, std::initializer_list<TLinha> mais)
{
    linhas.insert(linhas.end(), mais.begin(), mais.end());
    return linhas;
}

// Separate overload for a single line, so that tests can chain several with +.
std::vector<TLinha> operator+(std::vector<TLinha> linhas, const TLinha &mais)
{
    linhas.push_back(mais);
    return linhas;
}

// The clerk's dialogs, counting the free choices too.
class TDialogosAtualizacao : public TDialogosTeste
{
public:
    int Escolher(const QString &titulo, const QString &rotulo, const QStringList &itens) override
    {
        // Recorded before the base class answers, so a choice the clerk cancels is counted as
        // well.
        escolhasLivres.append(itens);
        return TDialogosTeste::Escolher(titulo, rotulo, itens);
    }
    QList<QStringList> escolhasLivres;
};

// A bar whose clerk asks to stop after a number of debts.
class TProgressoAtualizacao : public IControleProgresso
{
public:
    void InitProgress(int maximo, const QString &, bool) override { Maximo = maximo; }
    void UpdateProgress(const QString &texto) override { Textos.append(texto); }
    void EndProgress() override { Terminou = true; }
    // Polled by the run and answered from the number of texts received so far. The default of -1
    // never stops it; 1 asks for a stop once one debt has been announced.
    bool ParadaSolicitada() const override { return PararApos >= 0 && Textos.size() >= PararApos; }

    int PararApos = -1;
    int Maximo = -1;
    QStringList Textos;
    bool Terminou = false;
};

// Each test starts with no update formula at all, so the number of formulas on offer is decided by
// the test alone. FDialogos stands in for the clerk and FDados builds the debts.
class AtualizaDivida : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        // The canonical update formula has no required output: each test
        // stores the formulas it runs.
        Banco().Executar(QStringLiteral(
            "delete from UVE_FORMULA where CODIGO in (select CODIGO from UVE_FORMULAS_DE_CALCULO where TIPO = 2)"));
        // The headers go last, because the statement above finds the formula lines through them.
        Banco().Executar(QStringLiteral("delete from UVE_FORMULAS_DE_CALCULO where TIPO = 2"));
    }
    void TearDown() override
    {
        // Brings the engine's user count back to zero, so a test that stopped early does not
        // affect the next one, nor the tests that expect the count to be 0.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        TesteBancoDividas::TearDown();
    }

    // A stored update formula of the module, with its lines in order.
    int Formula(const QString &nome, const std::vector<TLinha> &linhas)
    {
        // Highest code plus one, or 1 when the table is empty. The header is written before the
        // lines because they carry its code.
        const int codigo = Banco().Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
        TConsulta cabecalho(AliasPadrao);
        cabecalho.Preparar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                          "TABELA, ATIVO) values (:CODIGO, 'KOLT', :NOME, 2, '', 'KOLT_LDivida', 1)"));
        cabecalho.Vincular(QStringLiteral("CODIGO"), codigo);
        cabecalho.Vincular(QStringLiteral("NOME"), nome);
        cabecalho.Executar();
        int ordem = 0;
        for (const TLinha &linha : linhas) {
            const int item =
                Banco().Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
            TConsulta insercao(AliasPadrao);
            insercao.Preparar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, "
                                             "EXPRESSAO) values (:ITEM, :CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"));
            insercao.Vincular(QStringLiteral("ITEM"), item);
            insercao.Vincular(QStringLiteral("CODIGO"), codigo);
            // Starts at 1 and follows the vector, so the engine gets the lines in the order the
            // test wrote them.
            insercao.Vincular(QStringLiteral("ORDEM"), ++ordem);
            insercao.Vincular(QStringLiteral("RESULTADO"), QString::fromUtf8(linha.resultado));
            insercao.Vincular(QStringLiteral("EXPRESSAO"), QString::fromUtf8(linha.expressao));
            insercao.Executar();
        }
        return codigo;
    }

    // A new open debt with one detail per origin.
    TInscricaoTeste NovaDivida(const QList<TParcelaOrigemTeste> &origens, double fracaoPaga = 0,
                               const QString &ajuizamento = QStringLiteral("N"))
    {
        // Each origin is a tax, a fee and a due date. The defaults give a debt that is not filed
        // and has nothing paid; a paid fraction of 0.5 halves the total the updater writes.
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2018");
        divida.Inscricao = QStringLiteral("0001");
        divida.FracaoPaga = fracaoPaga;
        divida.Ajuizamento = ajuizamento;
        return FDados->Inscrever(divida, origens);
    }

    // An updater of the debts, run without its window.
    std::unique_ptr<TAtualizaDivida> Atualizador(const QList<int> &dividas, int formula = 0)
    {
        // The references are joined with commas, the form SetConcatenacaoD000 takes. A formula of
        // 0 sets no default and leaves Preparar to find one or ask the clerk.
        auto atualizador = std::make_unique<TAtualizaDivida>();
        QStringList lista;
        for (const int divida : dividas)
            lista.append(QString::number(divida));
        atualizador->SetConcatenacaoD000(lista.join(QLatin1Char(',')));
        atualizador->SetFormulaPadrao(formula);
        atualizador->SetExibeForm(false);
        return atualizador;
    }

    // Preparar must come before Calcular, which does nothing without a prepared formula. The
    // ASSERT returns only from this helper: the calling test goes on and its own checks run too.
    void Atualizar(const QList<int> &dividas, int formula)
    {
        auto atualizador = Atualizador(dividas, formula);
        atualizador->Preparar(Hoje);
        atualizador->Calcular();
        ASSERT_TRUE(atualizador->Calculado());
    }

    double Divida(int d000, const char *coluna)
    {
        // The column name is pasted into the text because a bind value cannot stand for an
        // identifier. A null column is read as 0 here.
        return Banco().Valor(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = %2").arg(QLatin1String(coluna)).arg(d000)).toDouble();
    }
    // Returns the QVariant rather than a number, so a test can tell a null column from a stored 0.
    QVariant Detalhe(int divida, int parcela, const char *coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from KOLT_DETALHE where REF_LDIVIDA = %2 and REF_PARCELA = %3")
                                 .arg(QLatin1String(coluna))
                                 .arg(divida)
                                 .arg(parcela));
    }
    bool Atualizada(int d000)
    {
        // D025 gets the date passed to Preparar, so equality with Hoje means that this very run
        // wrote the debt.
        return Banco().Valor(QStringLiteral("select D025 from KOLT_LDIVIDA where D000 = %1").arg(d000)).toDateTime() == Hoje;
    }
    int LinhasAuditoria()
    {
        // Counts only the lines that a finished formula run writes, recognised by how their text
        // begins.
        return Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Processou%'")).toInt();
    }

    // Fixed and far from the dates used in the test data, so a debt that was updated at some other
    // time is not mistaken for one updated by the test.
    const QDateTime Hoje{QDate(2030, 5, 6), QTime(10, 0)};
    std::unique_ptr<TDadosTeste> FDados;
    TDialogosAtualizacao FDialogos;
};

// The list becomes IN lists of 100 joined by OR inside one pair of
// parentheses; only integers reach it, and a refused list keeps the one
// before.
TEST_P(AtualizaDivida, ListaDeDividasSoDeInteiros)
{
    auto atualizador = std::make_unique<TAtualizaDivida>();
    // Before any list is set the condition is one that holds for every row.
    EXPECT_EQ(atualizador->ConcatenacaoD000(), QStringLiteral("0=0"));
    QStringList lista;
    for (int i = 1; i <= 250; ++i)
        lista.append(QString::number(i));
    // Blanks after the commas are accepted and do not appear in the condition that comes out.
    atualizador->SetConcatenacaoD000(lista.join(QStringLiteral(", ")));
    const QString condicao = atualizador->ConcatenacaoD000();
    ASSERT_TRUE(condicao.startsWith(QLatin1String("(D000 IN (1,2,"))) << condicao.toStdString();
    ASSERT_TRUE(condicao.endsWith(QLatin1String(",250))")));
    // The outer parentheses are cut off before splitting on OR. 250 references make groups of 100,
    // 100 and 50, and a group of n has n - 1 commas: 99, 99 and 49.
    const QStringList grupos = condicao.mid(1, condicao.size() - 2).split(QStringLiteral(" OR "));
    ASSERT_EQ(grupos.size(), 3);
    EXPECT_EQ(grupos[0].count(QLatin1Char(',')), 99);
    EXPECT_EQ(grupos[1].count(QLatin1Char(',')), 99);
    EXPECT_EQ(grupos[2].count(QLatin1Char(',')), 49);
    EXPECT_TRUE(grupos[1].trimmed().startsWith(QLatin1String("D000 IN (101,")));

    // Each text breaks the rule in its own way: a letter after a valid number, a closing
    // parenthesis, a second statement, a number too large for a 32-bit integer, and a decimal. The
    // first one shows that a valid leading item does not let the rest of the list through.
    for (const char *hostil : {"1,2a", "1) or (1=1", "1;drop table KOLT_LDIVIDA", "99999999999", "1.5"}) {
        SCOPED_TRACE(hostil);
        EXPECT_THROW(atualizador->SetConcatenacaoD000(QString::fromLatin1(hostil)), EKoltErro);
        EXPECT_EQ(atualizador->ConcatenacaoD000(), condicao);
    }
}

// Of a list of 250 references (the whole canonical set and references of
// no debt), only the open debts without a protest waiting for its return
// are updated.
TEST_P(AtualizaDivida, SoDividasAbertasSemProtestoPendente)
{
    const int formula = Formula(QStringLiteral("Atualização"), Obrigatorias());
    QList<int> abertas;
    QList<int> lista;
    {
        TConsulta dividas(AliasPadrao);
        dividas.Preparar(QStringLiteral("select D000, D029 from KOLT_LDIVIDA order by D000"));
        dividas.Executar();
        while (dividas.Proximo()) {
            lista.append(dividas.Valor(0).toInt());
            // Status 0 is an open debt. The other debts stay in the list so that the run itself
            // has to leave them out.
            if (dividas.Valor(1).toInt() == 0)
                abertas.append(dividas.Valor(0).toInt());
        }
    }
    // Two open debts are needed for the protest cases and at least one more with no protest. The
    // line below makes sure there is room left for references to no debt.
    ASSERT_GE(abertas.size(), 3);
    ASSERT_LT(lista.size(), 250);
    // Numbers from 900001 up fill the list to 250, so the condition has three groups and the
    // references without a debt must pass without an error.
    for (int falsa = 900001; lista.size() < 250; ++falsa)
        lista.append(falsa);

    // One open debt under protest, one whose protest came back.
    Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, TP_LOTE) values (1, 1, '1', 0)"));
    const int pessoa = Banco().Valor(QStringLiteral("select min(ID_PESSOA) from ROJ_PESSOA")).toInt();
    const int protestada = abertas[0];
    const int retornada = abertas[1];
    // The two protest rows differ in DT_RETORNO alone: null on the first, which holds its debt
    // back, and filled in on the second, which lets its debt be updated.
    Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, "
                                    "ID_PESSOA) values (1, 1, %1, %2)").arg(protestada).arg(pessoa));
    Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, "
                                    "ID_PESSOA, DT_RETORNO) values (2, 1, %1, %2, '2024-01-01 00:00:00')")
                         .arg(retornada)
                         .arg(pessoa));

    TProgressoAtualizacao progresso;
    auto atualizador = Atualizador(lista, formula);
    atualizador->SetProgresso(&progresso);
    atualizador->Preparar(Hoje);
    atualizador->Calcular();

    // References of no debt are in the loop as well. They are not among the open ones and have no
    // date to read, so both sides are false.
    for (const int divida : lista) {
        SCOPED_TRACE(divida);
        EXPECT_EQ(Atualizada(divida), abertas.contains(divida) && divida != protestada);
    }
    // The bar counts the debts that are really updated: the open ones less the one under protest,
    // not the 250 references.
    EXPECT_EQ(progresso.Maximo, abertas.size() - 1);
    EXPECT_EQ(progresso.Textos.size(), abertas.size() - 1);
    EXPECT_TRUE(progresso.Textos.first().startsWith(QStringLiteral(" - ")));
    EXPECT_TRUE(progresso.Terminou);
}

// What the formula receives: the amended balance 150.37 over tax 60 and
// fee 40 split in whole units (60 + 90, 40 + 60.37), the reference date,
// the list, the debt's module and columns; OnCalc sees each detail's run.
TEST_P(AtualizaDivida, EntradasDaFormula)
{
    // The outputs are used as probes: the fine shows the tax the formula received, the interest
    // the fee, and the correction the debt's column D009. Reading the detail afterwards shows what
    // went in.
    const int formula = Formula(QStringLiteral("Eco"), Obrigatorias({"P_MULTA", "P_JUROS", "P_CORRECAO"})
                                                           + TLinha{"P_MULTA", "I_Valor_Imposto"}
                                                           + TLinha{"P_JUROS", "I_Valor_Taxa"}
                                                           + TLinha{"P_CORRECAO", "DA_D009"});
    // The canonical data has one detail with this amended balance, and the debt and the instalment
    // are both found through it.
    const int aditada =
        Banco().Valor(QStringLiteral("select REF_LDIVIDA from KOLT_DETALHE where SALDO_ADITADO = 150.37")).toInt();
    const int parcela =
        Banco().Valor(QStringLiteral("select REF_PARCELA from KOLT_DETALHE where SALDO_ADITADO = 150.37")).toInt();
    const TInscricaoTeste outra = NovaDivida({{10, 5, QDate(2018, 3, 10)}, {20, 0, QDate(2018, 4, 10)}});

    struct TVisto {
        QString dividas, modulo;
        double hoje, vencimento;
        int refDivida, nParcela;
    };
    QList<TVisto> vistos;
    auto atualizador = Atualizador({aditada, outra.Divida}, formula);
    // The variables are copied inside the callback because the parser is reused: by the end of the
    // run it would hold only the last instalment's values.
    atualizador->SetOnCalc([&vistos](TFormulaRec &f) {
        const TMathParser &p = *f.Parser;
        vistos.append({p.GetVar(QStringLiteral("I_DIVIDAS")).ParaTexto(), p.GetVar(QStringLiteral("_MODULO")).ParaTexto(),
                       p.GetVar(QStringLiteral("I_Hoje")).ParaNumero(), p.GetVar(QStringLiteral("I_DVencimento")).ParaNumero(),
                       int(p.GetVar(QStringLiteral("I_RefDivida")).ParaNumero()),
                       int(p.GetVar(QStringLiteral("I_NParcela")).ParaNumero())});
    });
    atualizador->Preparar(Hoje);
    atualizador->Calcular();

    // Tax is 60 of 100, so its share of 150.37 is 90.222, taken as 90; the fee gets the remaining
    // 60.37. The totals are 150 and 100.37, and no cent is lost: together they make 250.37.
    EXPECT_DOUBLE_EQ(Detalhe(aditada, parcela, "MULTA").toDouble(), 150);
    EXPECT_DOUBLE_EQ(Detalhe(aditada, parcela, "JUROS").toDouble(), 100.37);
    // The formula reads the debt under way.
    EXPECT_DOUBLE_EQ(Detalhe(aditada, parcela, "CORRECAO").toDouble(), 100);
    // 35 is 10 + 5 + 20, the whole second debt. The value of the first debt, 100, must not carry
    // over.
    EXPECT_DOUBLE_EQ(Detalhe(outra.Divida, outra.Parcelas[1], "CORRECAO").toDouble(), 35);
    // One instalment of the amended debt and two of the other, in list order, so the last entry is
    // the second debt's second instalment.
    ASSERT_EQ(vistos.size(), 3);
    const QString lista = QStringLiteral("%1,%2").arg(aditada).arg(outra.Divida);
    EXPECT_EQ(vistos[0].dividas, lista);
    // The formula is stored under KOLT, yet it sees IPTU here, because this variable follows the
    // debt and not the formula.
    EXPECT_EQ(vistos[0].modulo, QStringLiteral("IPTU"));
    // Dates reach the formula as numbers, so the expected value goes through the same conversion.
    EXPECT_DOUBLE_EQ(vistos[0].hoje, DataHoraParaNumero(Hoje));
    EXPECT_EQ(vistos[2].refDivida, outra.Divida);
    EXPECT_EQ(vistos[2].nParcela, 2);
    EXPECT_DOUBLE_EQ(vistos[2].vencimento, DataHoraParaNumero(QDateTime(QDate(2018, 4, 10), QTime(0, 0))));
}

// The sums of the details go to the debt, its total after the paid
// fraction and the discounts: 0.5 × (100 + 20 + 10 + 5 + 3 − 8) = 65.00;
// the formula goes to D054, or D055 for a debt in an execution; a debt
// without active details gets 0.
TEST_P(AtualizaDivida, TotaisDaDivida)
{
    // The outputs all have different values, so a result written to the wrong column shows up as a
    // wrong number.
    const int formula = Formula(QStringLiteral("Constantes"),
                                {{"P_MULTA", "5"}, {"P_JUROS", "2.5"}, {"P_CORRECAO", "1.5"}, {"P_CORRIGIDO", "7.25"},
                                 {"P_JUROS_CONT", "0.25"}, {"P_GARE", "1"}, {"P_GRU", "2"}, {"P_HONORARIOS", "4"}});
    const TInscricaoTeste metade = NovaDivida({{60, 10, QDate(2018, 3, 10)}, {40, 10, QDate(2018, 4, 10)}}, 0.5);
    FDados->Desconto(metade.Divida, metade.Parcelas[0], 0, 8, QDate(2022, 1, 10));
    const TInscricaoTeste executada = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    FDados->AlterarDivida(executada.Divida, QStringLiteral("ID_EXECUCAO"),
                          Banco().Valor(QStringLiteral("select min(ID_EXECUCAO) from KOLT_EXECUCAO")));
    // A value planted beforehand: for a debt in an execution the formula goes to D055, and this 77
    // must still be in D054 after the run.
    FDados->AlterarDivida(executada.Divida, QStringLiteral("D054"), 77);
    const TInscricaoTeste vazia = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    // The debt keeps its only detail, now inactive, so there is nothing to add up.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set STATUS = 2 where REF_LDIVIDA = %1").arg(vazia.Divida));
    // Three 10 % discounts on 1000.00: 100 + 90 + 81.
    const int descontada = Banco().Valor(QStringLiteral("select REF_LDIVIDA from KOLT_DETALHE where VALOR_IMPOSTO = 1000")).toInt();

    Atualizar({metade.Divida, executada.Divida, vazia.Divida, descontada}, formula);

    struct TCaso {
        int divida;
        const char *coluna;
        double valor;
    };
    // With two details each output counts twice: fine 2 × 5 = 10, interest 2 × 2.5 = 5, correction
    // 2 × 1.5 = 3. The executed debt has one detail: 100 + 5 + 2.5 + 1.5 = 109. P_GARE, P_GRU and
    // P_HONORARIOS have columns of their own and are not part of D010, as that sum shows.
    const TCaso casos[] = {
        {metade.Divida, "D010", 65},  {metade.Divida, "D034", 10},     {metade.Divida, "D035", 5},
        {metade.Divida, "D036", 3},   {metade.Divida, "D041", 2},      {metade.Divida, "D070", 4},
        {metade.Divida, "D042", 8},   {metade.Divida, "D047", 14.5},  {metade.Divida, "D048", 0.5},
        {metade.Divida, "D054", double(formula)},
        {executada.Divida, "D054", 77}, {executada.Divida, "D055", double(formula)},
        {executada.Divida, "D010", 109},
        {vazia.Divida, "D010", 0},    {vazia.Divida, "D034", 0},       {vazia.Divida, "D047", 0},
        {descontada, "D010", 1000 + 9 - 271},
    };
    for (const TCaso &c : casos)
        EXPECT_DOUBLE_EQ(Divida(c.divida, c.coluna), c.valor) << c.divida << " " << c.coluna;
    // A debt with nothing to add up still counts as updated and gets the date.
    EXPECT_TRUE(Atualizada(vazia.Divida));
    EXPECT_DOUBLE_EQ(Detalhe(metade.Divida, metade.Parcelas[1], "VALOR_CORRIGIDO").toDouble(), 7.25);
    EXPECT_DOUBLE_EQ(Detalhe(metade.Divida, metade.Parcelas[1], "VALOR_JUROS_CONT").toDouble(), 0.25);
}

// A discount applies its value and its percentage of what the earlier rows
// left of the detail's stored amounts; a reversed row counts for nothing.
TEST_P(AtualizaDivida, DescontoDoDetalhe)
{
    const int descontada = Banco().Valor(QStringLiteral("select REF_LDIVIDA from KOLT_DETALHE where VALOR_IMPOSTO = 1000")).toInt();
    const int parcela = Banco().Valor(QStringLiteral("select REF_PARCELA from KOLT_DETALHE where VALOR_IMPOSTO = 1000")).toInt();
    auto atualizador = Atualizador({descontada});
    // Works from the stored amounts, with no Preparar before it. Each 10 % is taken from what is
    // left, 1000, 900 and then 810, and not three times from 1000, which would give 300.
    EXPECT_DOUBLE_EQ(atualizador->AtualizaDescontoDetalhe(descontada, parcela), 271);

    const TInscricaoTeste outra = NovaDivida({{150, 40, QDate(2018, 3, 10)}});
    // Gives each stored amount a value so that all of them enter the base: 150 + 40 + 10 + 5 + 3 +
    // 2 = 210.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set SALDO_ADITADO = 10, MULTA = 5, JUROS = 3, CORRECAO = 2 "
                                    "where REF_LDIVIDA = %1").arg(outra.Divida));
    FDados->Desconto(outra.Divida, outra.Parcelas[0], 0, 20, QDate(2022, 1, 10));
    // The row to be reversed sits between the two valid ones. If it still counted, it would take
    // 95 of the 190 and leave the last discount only 9.5 instead of 19.
    const int estornado = FDados->Desconto(outra.Divida, outra.Parcelas[0], 50, 0, QDate(2022, 1, 11));
    Banco().Executar(QStringLiteral("update KOLT_DETALHE_DESCONTO set ESTORNO = 'S' where ID_DESCONTO = %1").arg(estornado));
    FDados->Desconto(outra.Divida, outra.Parcelas[0], 10, 0, QDate(2022, 1, 12));
    // Base 210: 20, then 10 % of 190.
    EXPECT_DOUBLE_EQ(atualizador->AtualizaDescontoDetalhe(outra.Divida, outra.Parcelas[0]), 39);
}

// The inscription values are taken once, an _INSC output of 0 standing for
// its output; then frozen as soon as one holds an amount. The book values
// are taken while all three are null, and frozen once any holds a value,
// 0 included.
TEST_P(AtualizaDivida, ValoresDeInscricaoEDoLivro)
{
    // P_MULTA_INSC is 0 and so falls back to the fine of 12.34. P_JUROS_INSC gives 7 only when the
    // stored interest is 9, which a single case sets. P_CORRECAO_INSC has no line at all, and the
    // correction of 1 is taken in its place.
    const int formula = Formula(QStringLiteral("Inscrição"),
                                Obrigatorias({"P_MULTA", "P_JUROS", "P_CORRECAO"})
                                    + std::initializer_list<TLinha>{{"P_MULTA", "12.34"}, {"P_JUROS", "2.5"},
                                                                    {"P_CORRECAO", "1"}, {"P_MULTA_INSC", "0"},
                                                                    {"P_JUROS_INSC", "IF(I_Juros = 9; 7; 0)"}});
    struct TCaso {
        const char *nome;
        const char *antes;  // the stored values, as an update's SET list
        double multaInsc, jurosInsc, correcaoInsc, multaLivro, jurosLivro, correcaoLivro;
    };
    // In the second case one stored amount of 5 freezes all three inscription values, so the other
    // two are still read as 0. The third stores zeros, which do not freeze them. The book values
    // work differently: in the fourth case a stored 0 is enough to keep all three from being
    // filled.
    const TCaso casos[] = {
        {"vazios", "MULTA = 0", 12.34, 2.5, 1, 12.34, 2.5, 1},
        {"juros de inscrição guardado", "VALOR_JUROS_INSC = 5", 0, 5, 0, 12.34, 2.5, 1},
        {"inscrição em 0 é vazia", "VALOR_MULTA_INSC = 0, CORRECAO_INSC = 0", 12.34, 2.5, 1, 12.34, 2.5, 1},
        {"multa do livro 0 guardada", "VALOR_MULTA_LIVRO = 0", 12.34, 2.5, 1, 0, 0, 0},
        {"saída de inscrição dada", "JUROS = 9", 12.34, 7, 1, 12.34, 2.5, 1},
    };
    QList<int> dividas;
    for (const TCaso &c : casos) {
        const TInscricaoTeste divida = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
        Banco().Executar(QStringLiteral("update KOLT_DETALHE set %1 where REF_LDIVIDA = %2")
                             .arg(QLatin1String(c.antes))
                             .arg(divida.Divida));
        dividas.append(divida.Divida);
    }
    Atualizar(dividas, formula);
    for (int i = 0; i < dividas.size(); ++i) {
        // The debts were created in the order of the cases, so the index pairs each debt with its
        // case.
        const TCaso &c = casos[i];
        SCOPED_TRACE(c.nome);
        const int parcela = Banco().Valor(QStringLiteral("select REF_PARCELA from KOLT_DETALHE where REF_LDIVIDA = %1").arg(dividas[i])).toInt();
        EXPECT_DOUBLE_EQ(Detalhe(dividas[i], parcela, "VALOR_MULTA_INSC").toDouble(), c.multaInsc);
        EXPECT_DOUBLE_EQ(Detalhe(dividas[i], parcela, "VALOR_JUROS_INSC").toDouble(), c.jurosInsc);
        EXPECT_DOUBLE_EQ(Detalhe(dividas[i], parcela, "CORRECAO_INSC").toDouble(), c.correcaoInsc);
        EXPECT_DOUBLE_EQ(Detalhe(dividas[i], parcela, "VALOR_MULTA_LIVRO").toDouble(), c.multaLivro);
        EXPECT_DOUBLE_EQ(Detalhe(dividas[i], parcela, "VALOR_JUROS_LIVRO").toDouble(), c.jurosLivro);
        EXPECT_DOUBLE_EQ(Detalhe(dividas[i], parcela, "CORRECAO_LIVRO").toDouble(), c.correcaoLivro);
        // The freezing concerns only the inscription and book values. The current fine is written
        // again in every case.
        EXPECT_DOUBLE_EQ(Detalhe(dividas[i], parcela, "MULTA").toDouble(), 12.34);
    }
}

// An output assigned on the first detail's path and not on the second's is
// 0 on the second, never the first one's amount.
TEST_P(AtualizaDivida, SaidaNaoAtribuidaEZeroNoDetalheSeguinte)
{
    // On any instalment but the first, the text given to X sends the engine to the label :FIM,
    // past the line of P_MULTA. The required output does have a line, so Preparar accepts the
    // formula even though that line is skipped for the second instalment.
    const int formula = Formula(QStringLiteral("Salto"), Obrigatorias({"P_MULTA"})
                                                             + std::initializer_list<TLinha>{
                                                                 {"X", "IF(I_NParcela = 1; 0; '::GOTO=FIM')"},
                                                                 {"P_MULTA", "10"},
                                                                 {":FIM", ""}});
    const TInscricaoTeste divida = NovaDivida({{100, 0, QDate(2018, 3, 10)}, {100, 0, QDate(2018, 4, 10)}});
    Atualizar({divida.Divida}, formula);
    EXPECT_DOUBLE_EQ(Detalhe(divida.Divida, divida.Parcelas[0], "MULTA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(Detalhe(divida.Divida, divida.Parcelas[1], "MULTA").toDouble(), 0);
    // The debt's sum is 10 + 0. An amount carried over from the first instalment would make it 20.
    EXPECT_DOUBLE_EQ(Divida(divida.Divida, "D034"), 10);
}

// One formula is taken without a question; of two the clerk chooses (no
// cancel when the update is compulsory) and the choice stays the default;
// a cancelled choice prepares nothing.
TEST_P(AtualizaDivida, EscolhaDaFormula)
{
    const TInscricaoTeste divida = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    // P_MULTA has two lines here, 0 from the required set and then 1. The later one stands, and
    // the differing fines of Beta and Alfa tell afterwards which formula ran.
    const int beta = Formula(QStringLiteral("Beta"), Obrigatorias() + TLinha{"P_MULTA", "1"});
    {
        // Each block builds its own updater, because a chosen formula stays with the object as its
        // default and would suppress the next question.
        auto atualizador = Atualizador({divida.Divida});
        atualizador->Preparar(Hoje);
        EXPECT_TRUE(FDialogos.escolhasLivres.isEmpty());
        EXPECT_EQ(atualizador->FormulaUsada(), beta);
    }
    const int alfa = Formula(QStringLiteral("Alfa"), Obrigatorias() + TLinha{"P_MULTA", "2"});
    // Past its validity, or without lines: never offered.
    Formula(QStringLiteral("Vazia"), {});
    const int vencida = Formula(QStringLiteral("Vencida"), Obrigatorias());
    Banco().Executar(QStringLiteral("update UVE_FORMULAS_DE_CALCULO set DT_VALIDADE = '2000-01-01 00:00:00' where CODIGO = %1").arg(vencida));
    {
        // Queues the answer, index 1. The formulas are offered by name, so that is Beta although
        // it was stored before Alfa.
        FDialogos.escolhas.enqueue(1);
        auto atualizador = Atualizador({divida.Divida});
        atualizador->Preparar(Hoje);
        ASSERT_EQ(FDialogos.escolhasLivres.size(), 1);
        EXPECT_EQ(FDialogos.escolhasLivres[0], QStringList({QStringLiteral("Alfa"), QStringLiteral("Beta")}));
        EXPECT_EQ(atualizador->FormulaUsada(), beta);
        EXPECT_EQ(atualizador->FormulaPadrao(), beta);
        atualizador->Calcular();
        // A fine of 1 proves that Beta was run and not just reported; Alfa would have left 2.
        EXPECT_DOUBLE_EQ(Divida(divida.Divida, "D034"), 1);
        atualizador->Preparar(Hoje);
        // The second Preparar finds the default left by the first choice, so the number of
        // questions stays at one.
        EXPECT_EQ(FDialogos.escolhasLivres.size(), 1);
    }
    {
        auto atualizador = Atualizador({divida.Divida});
        // A compulsory update asks through the other dialog, which is recorded in
        // escolhasObrigatorias. The formula taken is Alfa, the first by name.
        atualizador->SetCalculoObrigatorio(true);
        atualizador->Preparar(Hoje);
        EXPECT_EQ(FDialogos.escolhasObrigatorias, QStringList{QStringLiteral("Selecione a fórmula de atualização")});
        EXPECT_EQ(atualizador->FormulaUsada(), alfa);
    }
    {
        auto atualizador = Atualizador({divida.Divida});
        atualizador->Preparar(QDateTime(QDate(2031, 1, 1), QTime()));
        // The second free choice of the test: the compulsory one is not in this list. No answer
        // was queued for it, and it counts as cancelled.
        EXPECT_EQ(FDialogos.escolhasLivres.size(), 2);
        EXPECT_EQ(atualizador->FormulaUsada(), 0);
        atualizador->Calcular();
        EXPECT_FALSE(atualizador->Calculado());
        // The one audit line comes from the Beta run above. The cancelled update adds none and
        // leaves no user counted in the engine.
        EXPECT_EQ(LinhasAuditoria(), 1);
        EXPECT_EQ(CalculoUsuarios(), 0);
    }
}

// Without an update formula the error names the debt or the execution, by
// the first debt's filing, once per object; a required output without a
// line is named.
TEST_P(AtualizaDivida, ErrosDePreparacao)
{
    const TInscricaoTeste divida = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    const TInscricaoTeste ajuizada = NovaDivida({{100, 0, QDate(2018, 3, 10)}}, 0, QStringLiteral("S"));
    struct TCaso {
        int divida;
        const char *mensagem;
    };
    // SetUp removed the update formulas and none has been stored yet, so both cases fail for the
    // same reason and differ only in whether the debt is filed, which picks the wording.
    for (const TCaso &c : {TCaso{divida.Divida, "Não existem fórmulas para a atualização da dívida"},
                           TCaso{ajuizada.Divida, "Não existem fórmulas para a atualização da execução"}}) {
        auto atualizador = Atualizador({c.divida});
        try {
            atualizador->Preparar(Hoje);
            // Reached only if Preparar does not throw, which would otherwise let the test pass
            // without checking the message.
            ADD_FAILURE() << "sem erro";
        } catch (const ESemFormula &erro) {
            EXPECT_EQ(erro.Mensagem(), QString::fromUtf8(c.mensagem));
        }
        // The object remembers that there is no formula. That is why the second Preparar below is
        // silent and Calcular ends without having calculated.
        EXPECT_EQ(atualizador->FormulaUsada(), IAtualizaDivida::SemFormula);
        EXPECT_NO_THROW(atualizador->Preparar(Hoje));
        atualizador->Calcular();
        EXPECT_FALSE(atualizador->Calculado());
    }

    const int semGru = Formula(QStringLiteral("Sem GRU"), Obrigatorias({"P_GRU"}));
    // The formula is given as the default, so no search or question comes before the check of its
    // outputs.
    auto atualizador = Atualizador({divida.Divida}, semGru);
    try {
        atualizador->Preparar(Hoje);
        ADD_FAILURE() << "sem erro";
    } catch (const EParametroNaoInicializado &erro) {
        EXPECT_EQ(erro.Mensagem(),
                  QStringLiteral("O parâmetro [ P_GRU ] não foi inicializado, este parâmetro é obrigatório."));
    }
    // After a failed Preparar, Calcular is still allowed: it must change no debt and leave no user
    // counted in the engine.
    atualizador->Calcular();
    EXPECT_FALSE(Atualizada(divida.Divida));
    EXPECT_EQ(CalculoUsuarios(), 0);
}

// Another clerk changes a debt between the run's reading and its writing
// (here: from another connection, while the debt's first instalment is
// computed): the debt keeps that clerk's total, paid fraction or status and
// its instalments as they were, and is refused and listed; the run goes
// on with the next debt.
TEST_P(AtualizaDivida, DividaAlteradaPorOutroUsuarioERecusada)
{
    struct TCaso {
        const char *nome;
        const char *alteracao;   // SET clause of the other clerk's update
        const char *coluna;
        double valor;            // what the other clerk left in that column
        double total;            // D010 afterwards; -1: as it was
    };
    // Each clause changes one thing the run relied on when it read the debt: its total, its paid
    // fraction or its status. The -1 in the last case stands for the total read before the run,
    // since that clerk changes only the status.
    const TCaso casos[] = {
        {"outro total", "D010 = 321.09", "D010", 321.09, 321.09},
        {"fração paga", "D038 = 0.25, D010 = 75", "D038", 0.25, 75},
        {"dívida paga", "D029 = 3", "D029", 3, -1},
    };
    const int formula = Formula(QStringLiteral("Multa"), Obrigatorias({"P_MULTA"}) + TLinha{"P_MULTA", "10"});
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TInscricaoTeste alterada = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
        const TInscricaoTeste outra = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
        // Read before the run, so the refused debt can be compared with exactly what it had. The
        // fine is kept as a QVariant so that a null has to stay null.
        const double totalAntes = Divida(alterada.Divida, "D010");
        const QVariant multaAntes = Detalhe(alterada.Divida, alterada.Parcelas[0], "MULTA");

        auto atualizador = Atualizador({alterada.Divida, outra.Divida}, formula);
        // Even run as a window runs it, the updater shows nothing: the
        // refusals are returned for the window to show.
        atualizador->SetExibeForm(QByteArray(c.nome) == "dívida paga");
        FDialogos.alertas.clear();
        const QString sql = QStringLiteral("update KOLT_LDIVIDA set %1 where D000 = %2")
                                .arg(QLatin1String(c.alteracao))
                                .arg(alterada.Divida);
        // An exception thrown inside the callback would pass through the updater and look like a
        // failed calculation. It is kept as text instead and checked after the run.
        std::string falha;
        // The callback runs for both debts, but the other clerk acts only once, on the first call,
        // when the first debt has been read and not yet written.
        bool alterou = false;
        atualizador->SetOnCalc([&](TFormulaRec &) {
            if (alterou)
                return;
            alterou = true;
            try {
                ExecutarEmOutraConexao(Banco().Parametros(), {sql});
            } catch (const std::exception &erro) {
                falha = erro.what();
            }
        });
        atualizador->Preparar(Hoje);
        atualizador->Calcular();
        // Checked first, because without the other clerk's change there would be no conflict and
        // the checks below would mean nothing.
        ASSERT_EQ(falha, "");
        ASSERT_TRUE(atualizador->Calculado());

        EXPECT_DOUBLE_EQ(Divida(alterada.Divida, c.coluna), c.valor);
        EXPECT_DOUBLE_EQ(Divida(alterada.Divida, "D010"), c.total < 0 ? totalAntes : c.total);
        EXPECT_FALSE(Atualizada(alterada.Divida));
        EXPECT_EQ(Detalhe(alterada.Divida, alterada.Parcelas[0], "MULTA"), multaAntes);
        EXPECT_TRUE(Atualizada(outra.Divida));
        // 100 plus the formula's fine of 10: the refusal of one debt does not spoil the sums of
        // the next.
        EXPECT_DOUBLE_EQ(Divida(outra.Divida, "D010"), 110);
        const QList<TRecusaLote> recusas = atualizador->Recusas();
        ASSERT_EQ(recusas.size(), 1);
        EXPECT_EQ(recusas.first().Item, QString::number(alterada.Divida));
        EXPECT_EQ(recusas.first().Motivo,
                  QStringLiteral("A dívida foi alterada ou excluída por outro usuário durante o processamento."));
        EXPECT_TRUE(FDialogos.alertas.isEmpty());
    }
}

// A successful run audits the formula; a failing line undoes the whole
// run, the earlier debts of it too, and audits nothing.
TEST_P(AtualizaDivida, FalhaDesfazORunInteiro)
{
    const TInscricaoTeste primeira = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    const TInscricaoTeste segunda = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    // Divides by zero only for the second debt, so the first one has already been computed when
    // the run fails. That makes it possible to see whether its results are undone.
    const QString falha = QStringLiteral("IF(I_RefDivida = %1; 1 / 0; 10)").arg(segunda.Divida);
    // A named array, because the formula line keeps only a pointer to its text.
    const QByteArray falhaUtf8 = falha.toUtf8();
    const int formula = Formula(QStringLiteral("Falha"), Obrigatorias({"P_MULTA"}) + TLinha{"P_MULTA", falhaUtf8.constData()});

    auto atualizador = Atualizador({primeira.Divida, segunda.Divida}, formula);
    atualizador->Preparar(Hoje);
    EXPECT_THROW(atualizador->Calcular(), EKoltErro);
    EXPECT_FALSE(atualizador->Calculado());
    EXPECT_FALSE(Atualizada(primeira.Divida));
    // A successful run would have filled this column, so a null shows that the writes to the
    // details were undone as well as the one to the debt.
    EXPECT_TRUE(Detalhe(primeira.Divida, primeira.Parcelas[0], "VALOR_MULTA_INSC").isNull());
    EXPECT_EQ(LinhasAuditoria(), 0);
    // A transaction left open here would hold the following statements inside the failed run.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.contains(QStringLiteral("Erro na Linha")));

    // The same two debts now go through with a good formula, so the failure left nothing behind
    // that blocks a later run.
    const int boa = Formula(QStringLiteral("Boa"), Obrigatorias());
    Atualizar({primeira.Divida, segunda.Divida}, boa);
    EXPECT_TRUE(Atualizada(segunda.Divida));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like 'Processou%'")).toString(),
              QStringLiteral("Processou a Fórmula 'Boa', Tipo \"Atualização de Debito\" e Código : %1").arg(boa));
}

// Inside the caller's unit of work the run is a savepoint: a failing run
// leaves the caller's earlier writes and none of its own; a good one is
// committed with the caller's.
TEST_P(AtualizaDivida, DentroDaTransacaoDoChamador)
{
    const TInscricaoTeste primeira = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    const TInscricaoTeste segunda = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    const QString falha = QStringLiteral("IF(I_RefDivida = %1; 1 / 0; 10)").arg(segunda.Divida);
    const QByteArray falhaUtf8 = falha.toUtf8();
    const int ruim = Formula(QStringLiteral("Falha"), Obrigatorias({"P_MULTA"}) + TLinha{"P_MULTA", falhaUtf8.constData()});
    const int boa = Formula(QStringLiteral("Boa"), Obrigatorias());
    {
        TTransacao chamador(AliasPadrao);
        // The write is made to the very debt whose calculation will fail. Going back too far would
        // lose it, and not going back far enough would leave results of the first debt.
        FDados->AlterarDivida(segunda.Divida, QStringLiteral("D044"), QStringLiteral("X"));
        auto atualizador = Atualizador({primeira.Divida, segunda.Divida}, ruim);
        atualizador->Preparar(Hoje);
        EXPECT_THROW(atualizador->Calcular(), EKoltErro);
        // The failed run must neither commit nor roll back the caller's transaction, since the
        // caller still decides what happens to its own write.
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));
        chamador.Confirmar();
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D044 from KOLT_LDIVIDA where D000 = %1").arg(segunda.Divida)).toString(),
              QStringLiteral("X"));
    EXPECT_FALSE(Atualizada(primeira.Divida));
    EXPECT_EQ(LinhasAuditoria(), 0);
    {
        TTransacao chamador(AliasPadrao);
        Atualizar({primeira.Divida}, boa);
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));
        // Undoing the caller's transaction takes the successful run with it. This proves that the
        // run did not commit on its own and that its audit line belongs to the same unit.
        chamador.Desfazer();
    }
    EXPECT_FALSE(Atualizada(primeira.Divida));
    EXPECT_EQ(LinhasAuditoria(), 0);
}

// A stop the clerk confirms ends the run between debts and undoes it.
TEST_P(AtualizaDivida, ParadaDesfazORun)
{
    const int formula = Formula(QStringLiteral("Boa"), Obrigatorias());
    const TInscricaoTeste primeira = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    const TInscricaoTeste segunda = NovaDivida({{100, 0, QDate(2018, 3, 10)}});
    TProgressoAtualizacao progresso;
    // The bar asks for a stop once the first debt has been announced, so the run has one debt's
    // work to undo.
    progresso.PararApos = 1;
    auto atualizador = Atualizador({primeira.Divida, segunda.Divida}, formula);
    atualizador->SetProgresso(&progresso);
    atualizador->Preparar(Hoje);
    EXPECT_THROW(atualizador->Calcular(), EAbortado);
    // A single text means that the second debt was never started.
    EXPECT_EQ(progresso.Textos.size(), 1);
    EXPECT_FALSE(Atualizada(primeira.Divida));
    EXPECT_FALSE(Atualizada(segunda.Divida));
    // The progress bar is closed even when the run ends with an exception.
    EXPECT_TRUE(progresso.Terminou);
}

// The instalments of a list are read a slice at a time: debt by debt the
// formula sees the instalments, their order, their split of the amended
// balance and their stored values exactly as the reading of one debt at a
// time gives them, across the slice boundary too; an inactive instalment
// is never seen.
TEST_P(AtualizaDivida, ParcelasLidasPorFatiaComoDividaADivida)
{
    const int formula = Formula(QStringLiteral("Atualização"), Obrigatorias());
    const TInscricaoTeste primeira = NovaDivida(
        {{60, 40, QDate(2018, 3, 10)}, {10, 0, QDate(2018, 4, 10)}, {0, 30, QDate(2018, 5, 10)}});
    const TInscricaoTeste segunda = NovaDivida({{100, 0, QDate(2019, 1, 10)}, {50, 50, QDate(2019, 2, 10)}});
    const TInscricaoTeste terceira = NovaDivida({{20, 5, QDate(2020, 6, 30)}});
    const auto alterar = [this](const TInscricaoTeste &divida, int parcela, const QString &valores) {
        Banco().Executar(QStringLiteral("update KOLT_DETALHE set %1 where REF_LDIVIDA = %2 and REF_PARCELA = %3")
                             .arg(valores)
                             .arg(divida.Divida)
                             .arg(divida.Parcelas[parcela]));
    };
    // Status 1 makes this instalment inactive. Of the six instalments created, five remain: two of
    // the first debt, two of the second and one of the third.
    alterar(primeira, 1, QStringLiteral("STATUS = 1"));
    // Gives the instalments different amended balances and stored values, including one whose tax
    // is 0, so a value taken from the wrong row or a different split would show.
    alterar(primeira, 2, QStringLiteral("SALDO_ADITADO = 12.34, MULTA = 1.5, JUROS = 2.25, DESCONTO = 4"));
    alterar(segunda, 1, QStringLiteral("SALDO_ADITADO = 150.37, SALDO_IMPOSTO = 3, SALDO_TAXA = 1, CORRECAO = 7"));

    // The first debt in the first slice, the others after a hundred
    // references of no debt.
    QList<int> lista{primeira.Divida};
    // Stops one reference past the slice size, all of it taken up by the first debt and the
    // fillers. The two debts appended next therefore cannot be in the first slice.
    for (int falsa = 900001; lista.size() <= TAtualizaDivida::DividasPorLeitura; ++falsa)
        lista.append(falsa);
    lista << segunda.Divida << terceira.Divida;

    using TVista = QList<double>;
    // Both sides build their rows through this one function, so the expected and the seen values
    // cannot end up in a different column order.
    const auto vista = [](int divida, int refParcela, int parcela, double vencimento, double imposto, double taxa,
                          double multa, double juros, double correcao, double desconto) {
        return TVista{double(divida), double(refParcela), double(parcela), vencimento, imposto, taxa, multa, juros,
                      correcao, desconto};
    };
    QList<TVista> esperadas;
    {
        // Read before the run, because Calcular rewrites the fine, interest and correction that
        // are being compared. The reader is given the whole-unit division so that it splits the
        // amended balance as the updater does.
        TParcelasDivida leitor(AliasPadrao, TDivisaoSaldoAditado::UnidadeInteira);
        for (const int divida : {primeira.Divida, segunda.Divida, terceira.Divida})
            for (const TParcelaDivida &p : leitor.Ler(divida))
                esperadas.append(vista(divida, p.RefParcela, p.Parcela, DataHoraParaNumero(p.Vencimento),
                                       p.ValorImposto, p.ValorTaxa, p.Multa, p.Juros, p.Correcao, p.Desconto));
    }
    ASSERT_EQ(esperadas.size(), 5);

    QList<TVista> vistas;
    auto atualizador = Atualizador(lista, formula);
    atualizador->SetOnCalc([&vistas, &vista](TFormulaRec &f) {
        const TMathParser &p = *f.Parser;
        const auto numero = [&p](const char *nome) { return p.GetVar(QString::fromLatin1(nome)).ParaNumero(); };
        vistas.append(vista(int(numero("I_RefDivida")), int(numero("I_RefParcela")), int(numero("I_NParcela")),
                            numero("I_DVencimento"), numero("I_Valor_Imposto"),
                            numero("I_Valor_Taxa"), numero("I_Multa"), numero("I_Juros"), numero("I_Correcao"),
                            numero("I_Desconto")));
    });
    atualizador->Preparar(Hoje);
    atualizador->Calcular();
    // Compares the complete lists, so an extra, missing or reordered instalment fails as well as a
    // differing amount. No tolerance is given, because both readings must produce the same
    // numbers.
    EXPECT_EQ(vistas, esperadas);
}

// D010 from the stored values of the active details after the paid
// fraction, without balances or discounts; an empty list changes nothing.
TEST_P(AtualizaDivida, CalcularD010)
{
    const TInscricaoTeste divida = NovaDivida({{100, 20, QDate(2018, 3, 10)}, {50, 0, QDate(2018, 4, 10)}}, 0.5);
    // The balance of 99 and the discount of 7 are there to be ignored: this calculation takes only
    // the original amounts and the fine, interest and correction.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set MULTA = 10, JUROS = 5, CORRECAO = 3, SALDO_ADITADO = 99, "
                                    "DESCONTO = 7 where REF_LDIVIDA = %1 and REF_PARCELA = %2")
                         .arg(divida.Divida)
                         .arg(divida.Parcelas[0]));
    // The second instalment becomes inactive, so its 50 must not appear in the total.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set STATUS = 2 where REF_LDIVIDA = %1 and REF_PARCELA = %2")
                         .arg(divida.Divida)
                         .arg(divida.Parcelas[1]));
    // The sum over the whole table serves as a witness that the empty list touched no debt, not
    // just none of this test's.
    const double soma = Banco().Valor(QStringLiteral("select sum(D010) from KOLT_LDIVIDA")).toDouble();

    auto vazia = std::make_unique<TAtualizaDivida>();
    vazia->SetConcatenacaoD000(QString());
    vazia->CalcularD010();
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select sum(D010) from KOLT_LDIVIDA")).toDouble(), soma);

    Atualizador({divida.Divida})->CalcularD010();
    // Half of 138 is 69. No Preparar is called, since this calculation uses no formula.
    EXPECT_DOUBLE_EQ(Divida(divida.Divida, "D010"), 0.5 * (100 + 20 + 10 + 5 + 3));

    // Several debts in one run each take their own value.
    const TInscricaoTeste outra = NovaDivida({{40, 2, QDate(2018, 3, 10)}}, 0);
    // Both totals are set to 0 first, so a debt the run skipped cannot pass with its earlier
    // value.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D010 = 0 where D000 in (%1, %2)").arg(divida.Divida).arg(outra.Divida));
    Atualizador({outra.Divida, divida.Divida})->CalcularD010();
    EXPECT_DOUBLE_EQ(Divida(divida.Divida, "D010"), 0.5 * (100 + 20 + 10 + 5 + 3));
    // With nothing paid, the full 40 + 2 remains. The debt beside it keeps its own fraction of 0.5
    // in the same run.
    EXPECT_DOUBLE_EQ(Divida(outra.Divida, "D010"), 42.0);
}

// Runs the whole suite once on each configured server, since locks, savepoints and nulls are left
// to the database.
INSTANTIATE_TEST_SUITE_P(Servidores, AtualizaDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
