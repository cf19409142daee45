/*
 * Exercises the making of one guide from debts or agreement instalments picked on a list. Each
 * test creates debts for an inscription of its own, searches by it, picks items by position or all
 * at once, and either generates the guide or asks which items are blocked. Results are checked
 * both on the returned items and in the guide tables, found through the number Gerar returns. The
 * Divida flag switches between debts and instalments and has to be set before the search. System
 * parameters are stored before the object that reads them is created.
 */
#include "GuiaDividaTeste.h"

#include "FuncoesDatas.h"
#include "GuiaQuitacaoDivida.h"

#include <gtest/gtest.h>

namespace {

class GuiaQuitacaoDividaMenu : public TesteGuiaDivida
{
protected:
    // Keeps the list's order, so comparing the result checks the sorting as well as the content.
    static QList<int> Referencias(const QList<TItemGuiaDivida> &itens)
    {
        QList<int> referencias;
        for (const TItemGuiaDivida &item : itens)
            referencias.append(item.Referencial);
        return referencias;
    }
};

// "Todos": one guide over every listed debt, a detail per debt, and each
// account's values added by account code, whatever position the formula
// gives the account for each debt.
TEST_P(GuiaQuitacaoDividaMenu, TodosSomaPorConta)
{
    const int a = Divida(QStringLiteral("88.1"), {{30, 0}});
    const int b = Divida(QStringLiteral("88.1"), {{50, 0}}, QStringLiteral("BLQ"));
    Divida(QStringLiteral("88.1"), {{70, 0}}, QStringLiteral("IPTU"), QStringLiteral("S"));   // in execution: not listed
    // For debt a the accounts come as 101, 102 with values 30, 1; for debt b as 102, 101 with
    // values 1, 50. Added by code, 101 gets 30 + 50 = 80 and 102 gets 1 + 1 = 2. Added by position
    // the sums would be 31 and 51, so the checks below tell the two apart.
    const int formula = Formula(
        1, {{QStringLiteral("I_CONTAS"),
             QStringLiteral("Case(I_RefDivida = %1; Array(101; 102); Array(102; 101))").arg(a)},
            {QStringLiteral("I_CONTAS_VALOR"),
             QStringLiteral("Case(I_RefDivida = %1; Array(I_Valor_Imposto; 1); Array(1; I_Valor_Imposto))").arg(a)}});

    TGuiaQuitacaoDivida guia;
    ASSERT_TRUE(guia.Pesquisar(QStringLiteral("88.1"), 0));
    EXPECT_EQ(Referencias(guia.Itens()), QList<int>({a, b}));
    // With the flag true every listed item is taken and the list of positions may stay empty.
    const QList<TItemGuiaDivida> itens = guia.Escolhidos({}, true);
    EXPECT_TRUE(guia.Bloqueios(itens, true).isEmpty());
    const int numero = guia.Gerar(itens, formula, QStringLiteral("IPTU"), ServerToday(), 0);
    ASSERT_GT(numero, 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1").arg(numero)), 2);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1 and CONTA = 101")
                                .arg(numero)),
                     80.0);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1 and CONTA = 102")
                                .arg(numero)),
                     2.0);
}

// Instalment mode: the open instalments of the inscription's agreements;
// two carnês make a guide of none, the responsible person is kept, every
// detail is of an instalment.
TEST_P(GuiaQuitacaoDividaMenu, ParcelasDeDoisAcordos)
{
    const int d1 = Divida(QStringLiteral("88.2"), {{100, 0}});
    const int d2 = Divida(QStringLiteral("88.2"), {{100, 0}});
    // Two agreements, of two instalments and of one, give the three items expected below.
    FDados->Acordo({d1}, {60, 40}, 0, 1, QDate(2024, 1, 10));
    FDados->Acordo({d2}, {100}, 0, 1, QDate(2024, 1, 10));
    const int responsavel = FDados->Pessoa(QStringLiteral("Responsável"));

    TGuiaQuitacaoDivida guia;
    guia.Divida = false;
    ASSERT_TRUE(guia.Pesquisar(QStringLiteral("88.2"), 2));
    ASSERT_EQ(guia.Itens().size(), 3);
    // 0 and 2 are positions in Itens(), not reference numbers: they pick the 60 of the first
    // agreement and the 100 of the second, leaving out the 40 between them.
    const int numero = guia.Gerar(guia.Escolhidos({0, 2}, false), 0, QString(), ServerToday(), responsavel);
    ASSERT_GT(numero, 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select REF_CARNE from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(numero)), -1);
    EXPECT_EQ(Inteiro(QStringLiteral("select RESPONSAVEL_GUIA from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(numero)),
              responsavel);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and TIPO = 0")
                          .arg(numero)),
              2);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(numero)),
                     176.0);   // 60 + 100, late since 2024: the general rule's 10 % fine
}

// Dates, blocks, the debts in execution, the search by debt.
TEST_P(GuiaQuitacaoDividaMenu, DatasBloqueiosEExecucao)
{
    // Taken from the server, as a date from the local clock could fall on another day. Today
    // itself is accepted and yesterday refused, with a text that depends on Divida.
    const QDate hoje = ServerToday();
    TGuiaQuitacaoDivida guia;
    EXPECT_TRUE(guia.RecusaData(hoje).isEmpty());
    EXPECT_EQ(guia.RecusaData(hoje.addDays(-1)), QStringLiteral("Data de Atualização deve ser maior que a data atual!"));
    guia.Divida = false;
    EXPECT_EQ(guia.RecusaData(hoje.addDays(-1)), QStringLiteral("Data de Vencimento deve ser maior que a data atual!"));
    // Back to debts, because the search below must list debts and not instalments.
    guia.Divida = true;

    // The apostrophe in the inscription would end a quoted SQL text early, so the search and
    // InscricaoDaDivida must both carry it through intact.
    const int protestada = Divida(QStringLiteral("88'3"), {{10, 0}});
    const int penhorada = Divida(QStringLiteral("88'3"), {{10, 0}});
    const int executada = Divida(QStringLiteral("88'3"), {{10, 0}}, QStringLiteral("IPTU"), QStringLiteral("S"));
    Protestar(protestada);
    Penhorar(penhorada, 7, 2025);
    EXPECT_EQ(TGuiaQuitacaoDivida::InscricaoDaDivida(penhorada), QStringLiteral("88'3"));
    ASSERT_TRUE(guia.Pesquisar(QStringLiteral("88'3"), 2));
    EXPECT_EQ(Referencias(guia.Itens()), QList<int>({protestada, penhorada}));
    // Position 0 is the protested debt. With the last argument false the reason is the short text;
    // with true, as below, it also says the debt is blocked for guides, and a seized debt adds its
    // batch, 7/2025.
    const QList<TBloqueioGuia> selecionadas = guia.Bloqueios(guia.Escolhidos({0}, false), false);
    ASSERT_EQ(selecionadas.size(), 1);
    EXPECT_EQ(selecionadas.first().Log, QStringLiteral("Dívida em protesto"));
    const QList<TBloqueioGuia> todas = guia.Bloqueios(guia.Escolhidos({}, true), true);
    ASSERT_EQ(todas.size(), 2);
    EXPECT_EQ(todas.at(0).Log, QStringLiteral("Dívida em protesto e bloqueada para geração de guia"));
    EXPECT_EQ(todas.at(1).Log, QStringLiteral("Dívida em penhora e bloqueada para geração de guia. Lote de Penhora: 7/2025"));

    Parametro(QStringLiteral("KOLT"), QStringLiteral("DIVIEXEC"), QStringLiteral("S"));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QStringLiteral("11"));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"), QStringLiteral("22"));
    // A new object, created after the parameters were stored. PadraoGuia is already 22, the value
    // of FORMEXEA and not the 11 of FORMDIVA, before any search, and the debt in execution now
    // joins the list.
    TGuiaQuitacaoDivida execucao;
    EXPECT_EQ(execucao.PadraoGuia, 22);
    ASSERT_TRUE(execucao.Pesquisar(QStringLiteral("88'3"), 0));
    EXPECT_EQ(Referencias(execucao.Itens()), QList<int>({protestada, penhorada, executada}));
}

// Runs each test above once per configured server, with NomeServidorTeste supplying the name shown
// for each run.
INSTANTIATE_TEST_SUITE_P(Servidores, GuiaQuitacaoDividaMenu, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
