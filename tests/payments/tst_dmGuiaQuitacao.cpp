#include "GuiaDividaTeste.h"

#include "Excecoes.h"
#include "FormulaGuia.h"
#include "dmGuiaQuitacao.h"

#include <gtest/gtest.h>

namespace {

class GuiaQuitacaoDivida : public TesteGuiaDivida
{
protected:
    double Movimento(int guia, int conta)
    {
        return Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1 and CONTA = %2")
                          .arg(guia)
                          .arg(conta));
    }
    int Movimentos(int guia)
    {
        return Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1").arg(guia));
    }
};

// The values of a debt for a guide: the amended balance split in cents, the
// discount percentage of each instalment, the open fraction per value.
TEST_P(GuiaQuitacaoDivida, ValoresDaDividaParaAGuia)
{
    struct TCaso {
        const char *nome;
        double fracaoPaga;
        QString detalhes;   // columns set on the debt's instalment
        TValoresGuiaDivida esperado;
    };
    const QList<TCaso> casos = {
        {"fracao paga 0,25: 75 % de cada valor, arredondado por valor", 0.25,
         QStringLiteral("MULTA = 3.33, JUROS = 1.01, CORRECAO = 0.07"), {22.5, 7.5, 2.5, 0.76, 0.05, 0}},
        {"porcentagem 100: nada", 0, QStringLiteral("MULTA = 3, JUROS = 1, PORCENTAGEM = 100"), {0, 0, 0, 0, 0, 0}},
        {"saldo aditado 10 sobre 30/10: 7,50 ao imposto e 2,50 a taxa", 0, QStringLiteral("SALDO_ADITADO = 10"),
         {37.5, 12.5, 0, 0, 0, 0}},
        {"saldo aditado 10 sobre 20/10: o imposto leva 6,67 (centavos)", 0,
         QStringLiteral("SALDO_ADITADO = 10, VALOR_IMPOSTO = 20"), {26.67, 13.33, 0, 0, 0, 0}},
    };
    TLeitorDividaGuia leitor(AliasPadrao);
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int divida = Divida(QStringLiteral("10.1"), {{30, 10}});
        FDados->AlterarDivida(divida, QStringLiteral("D038"), caso.fracaoPaga);
        AlterarDetalhes(divida, caso.detalhes);
        // An inactive instalment counts nothing.
        FDados->Detalhe(divida, divida * 100 + 9, 9, {500, 500, QDate(2020, 1, 1)}, 1);
        TDividaGuia dados;
        const TValoresGuiaDivida valores = leitor.ValoresAbertos(divida, &dados);
        EXPECT_DOUBLE_EQ(valores.Imposto, caso.esperado.Imposto);
        EXPECT_DOUBLE_EQ(valores.Taxa, caso.esperado.Taxa);
        EXPECT_DOUBLE_EQ(valores.Multa, caso.esperado.Multa);
        EXPECT_DOUBLE_EQ(valores.Juros, caso.esperado.Juros);
        EXPECT_DOUBLE_EQ(valores.Correcao, caso.esperado.Correcao);
        EXPECT_EQ(dados.Modulo, QStringLiteral("IPTU"));
    }
}

// One guide per debt: updated first, valued, the formula of its filing
// state, a detail per debt and a movement per account above 0.
TEST_P(GuiaQuitacaoDivida, GuiaDeUmaDividaPelaFormulaDoAjuizamento)
{
    FormulasPadrao();
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMGUIE"), QStringLiteral("77"));
    const int amigavel = Divida(QStringLiteral("10.2"), {{30, 10}});
    AlterarDetalhes(amigavel, QStringLiteral("MULTA = 2, JUROS = 1, CORRECAO = 0.5"));
    const int semEstado = Divida(QStringLiteral("10.3"), {{50, 0}});
    FDados->AlterarDivida(semEstado, QStringLiteral("D016"), QVariant(QMetaType::fromType<QString>()));

    TdmGuiaQuitacao guias;
    guias.DataGuia = QDate(2031, 5, 20);
    ASSERT_TRUE(guias.IniciarCalculo());
    EXPECT_TRUE(TAtualizadorGuiaTeste::Estado().Obrigatorio);
    EXPECT_EQ(TAtualizadorGuiaTeste::Estado().FormulaPadrao, 77);

    guias.DividasGuia(amigavel);
    const int primeira = guias.CalcularGuia();
    guias.DividasGuia(semEstado);
    const int segunda = guias.CalcularGuia();
    guias.FinalizarCalculo();
    ASSERT_GT(primeira, 0) << guias.Log().join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(segunda, 0);
    EXPECT_TRUE(guias.Log().isEmpty());
    EXPECT_TRUE(FDialogos.alertas.isEmpty());
    EXPECT_EQ(TAtualizadorGuiaTeste::Estado().Listas,
              QStringList({QString::number(amigavel), QString::number(semEstado)}));

    // Not filed: the debts' formula; the last account gave 0 and is left out.
    EXPECT_EQ(Movimentos(primeira), 4);
    EXPECT_DOUBLE_EQ(Movimento(primeira, 101), 30.0);
    EXPECT_DOUBLE_EQ(Movimento(primeira, 102), 10.0);
    EXPECT_DOUBLE_EQ(Movimento(primeira, 103), 3.0);
    EXPECT_DOUBLE_EQ(Movimento(primeira, 104), 0.5);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(primeira)),
                     43.5);
    EXPECT_EQ(Inteiro(QStringLiteral("select REF_ORIGEM from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1").arg(primeira)),
              amigavel);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR + 10 * MULTA + 100 * JUROS + 1000 * CORRECAO from "
                                           "ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1")
                                .arg(primeira)),
                     40.0 + 20 + 100 + 500);
    EXPECT_EQ(Inteiro(QStringLiteral("select TIPO from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1").arg(primeira)), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VENCIMENTO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(primeira))
                  .toDateTime()
                  .date(),
              QDate(2031, 5, 20));
    // No filing state: the formula of debts in execution.
    EXPECT_EQ(Movimentos(segunda), 1);
    EXPECT_DOUBLE_EQ(Movimento(segunda, 201), 50.0);
}

// What goes wrong is logged and shown at the end: an update that fails
// still makes the guide with the stored values; a guide whose accounts are
// all 0 or less is not made, and says why.
TEST_P(GuiaQuitacaoDivida, FalhasFicamNoLog)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"),
              QString::number(Formula(1, {{QStringLiteral("I_CONTAS"), QStringLiteral("Array(1; 2)")},
                                          {QStringLiteral("I_CONTAS_VALOR"), QStringLiteral("Array(0; -3)")}})));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"), QString::number(FormulaContas(4, 200)));
    const int semValor = Divida(QStringLiteral("10.4"), {{30, 10}});
    const int executada = Divida(QStringLiteral("10.5"), {{30, 10}}, QStringLiteral("IPTU"), QStringLiteral("S"));
    const int guiasAntes = Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS"));

    TdmGuiaQuitacao guias;
    guias.DataGuia = QDate(2031, 5, 20);
    ASSERT_TRUE(guias.IniciarCalculo());
    guias.DividasGuia(semValor);
    EXPECT_EQ(guias.CalcularGuia(), -1);
    TAtualizadorGuiaTeste::Estado().Falha = QStringLiteral("sem fórmula");
    guias.DividasGuia(executada);
    EXPECT_GT(guias.CalcularGuia(), 0);
    guias.FinalizarCalculo();

    ASSERT_EQ(guias.Log().size(), 2);
    EXPECT_TRUE(guias.Log().at(0).contains(QStringLiteral("Não é possível gerar uma Guia com valor zerado")))
        << guias.Log().at(0).toStdString();
    EXPECT_EQ(guias.Log().at(1), QStringLiteral("Erro ao atualizar dívidas: sem fórmula"));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS")), guiasAntes + 1);
    EXPECT_TRUE(FDialogos.alertas.isEmpty());
}

// A connection lost while the debts are brought to date is not logged as
// another failure: it ends the action with its kind, and no guide is made.
TEST_P(GuiaQuitacaoDivida, ConexaoPerdidaEncerraAAcao)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QString::number(FormulaContas(1, 100)));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"), QString::number(FormulaContas(4, 200)));
    const int divida = Divida(QStringLiteral("10.6"), {{30, 10}});
    const int guiasAntes = Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS"));
    TAtualizadorGuiaTeste::Estado().Trabalho = [](const QString &) {
        throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida, QStringLiteral("A conexão caiu."), QString(), QString());
    };

    TdmGuiaQuitacao guias;
    guias.DataGuia = QDate(2031, 5, 20);
    ASSERT_TRUE(guias.IniciarCalculo());
    guias.DividasGuia(divida);
    const auto erro = Lancado<EBancoDados>([&] { guias.CalcularGuia(); });
    guias.FinalizarCalculo();
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::ConexaoPerdida);
    EXPECT_TRUE(guias.Log().isEmpty());
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS")), guiasAntes);
}

// A formula not set in the parameters is chosen by the clerk; a cancelled
// choice makes no guide possible. A formula that fails is logged.
TEST_P(GuiaQuitacaoDivida, FormulaEscolhidaOuAusente)
{
    FormulaContas(1, 100);
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"), QString::number(FormulaContas(4, 200)));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QStringLiteral("0"));
    {
        TdmGuiaQuitacao guias;
        FDialogos.escolhas.enqueue(-1);
        EXPECT_FALSE(guias.IniciarCalculo());   // the clerk cancels the choice
        EXPECT_EQ(guias.CalcularGuia(), -1);
    }
    FDialogos.escolhas.enqueue(0);
    const int falha = Formula(4, {{QStringLiteral("I_CONTAS"), QStringLiteral("Array(1)")},
                                  {QStringLiteral("I_CONTAS_VALOR"), QStringLiteral("1 / NaoExiste")}});
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"), QString::number(falha));
    TdmGuiaQuitacao guias;
    guias.DataGuia = QDate(2031, 5, 20);
    ASSERT_TRUE(guias.IniciarCalculo());
    FDialogos.mensagensPermitidas = 1;   // the formula engine names the failing line
    guias.DividasGuia(Divida(QStringLiteral("10.6"), {{30, 10}}, QStringLiteral("IPTU"), QStringLiteral("S")));
    EXPECT_EQ(guias.CalcularGuia(), -1);
    ASSERT_EQ(guias.Log().size(), 1);
    EXPECT_TRUE(guias.Log().first().startsWith(QStringLiteral("Ocorreu um erro ao executar a fórmula de guia: ")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, GuiaQuitacaoDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
