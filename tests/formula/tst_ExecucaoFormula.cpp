#include "CalculoTeste.h"
#include "DialogosTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ExecucaoFormula.h"

#include <gtest/gtest.h>

namespace {

class ExecucaoFormula : public TesteCalculo
{
protected:
    QString Conteudo(const char *variavel)
    {
        return Banco()
            .Valor(QStringLiteral("select CONTEUDO from UVE_VARIAVEIS where VARIAVEL = '%1'").arg(QLatin1String(variavel)))
            .toString();
    }
};

// What the run screen's interpreter leaves in its error, for the failures
// the reference interpreter shows and throws instead.
TEST_P(ExecucaoFormula, FalhasFicamNoErroSemMensagem)
{
    struct TCaso {
        const char *nome;
        std::initializer_list<TLinha> linhas;
        const char *mensagem;
        const char *linha;
    };
    const TCaso casos[] = {
        {"expressão", {{"A", "1"}, {"B", "10/0"}, {"C", "2"}}, "Divisão por zero", "B = 10/0"},
        {"goto", {{"A", "1"}, {"X", "'::goto=Fim'"}, {"C", "2"}}, "Goto para local indefinido", "::GOTO=FIM"},
        {"gosub", {{"A", "1"}, {"X", "'::Gosub=sub'"}, {"C", "2"}}, "Gosub para local indefinido", "::GOSUB=SUB"},
        {"return", {{"A", "1"}, {"X", "'::RETURN'"}, {"C", "2"}}, "Return sem Gosub correspondente", "::RETURN"},
        {"laço", {{"A", "1"}, {":VOLTA", ""}, {"X", "'::GOTO=VOLTA'"}, {"C", "2"}},
         "A fórmula 4 passou de 1000000 linhas executadas: um desvio se repete sem fim", "X = '::GOTO=VOLTA'"},
    };
    TDialogosTeste dialogos;
    int codigo = 0;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        CriarFormula(codigo, 2, caso.linhas);
        TFormulaRec formula = IniciaFormula(codigo++, nullptr);
        TErroExecucao erro;
        erro.Mensagem = QStringLiteral("da avaliação anterior");
        CalcularFormulaTela(formula, erro);
        EXPECT_EQ(erro.Mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(erro.Linha, QString::fromUtf8(caso.linha));
        // The lines before the failure keep what they assigned; the
        // formula ended there.
        EXPECT_EQ(Variavel(formula, "A"), QStringLiteral("Numero:1"));
        EXPECT_EQ(Variavel(formula, "C"), QStringLiteral("Vazio"));
        FinalizaFormula(formula);
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // A formula that goes through clears the error of the one before.
    CriarFormula(10, 2, {{"A", "1"}});
    TFormulaRec formula = IniciaFormula(10, nullptr);
    TErroExecucao erro;
    erro.Mensagem = QStringLiteral("da avaliação anterior");
    CalcularFormulaTela(formula, erro);
    EXPECT_TRUE(erro.Vazio());
    EXPECT_TRUE(erro.Linha.isEmpty());
}

// A null account result is 0 here, where the reference interpreter fails
// the line; the account's rounding still applies.
TEST_P(ExecucaoFormula, ContaNulaViraZero)
{
    CriarConta("C_MULTA", 1, 2, 2);
    CriarFormula(20, 1, {{"C_MULTA", "10.006"}, {"C_NULA", "NULL"}, {"C_JUROS", "C_MULTA + 1"}});
    TFormulaRec formula = IniciaFormula(20, nullptr);
    TErroExecucao erro;
    CalcularFormulaTela(formula, erro);
    EXPECT_TRUE(erro.Vazio()) << erro.Mensagem.toStdString();
    EXPECT_EQ(Variavel(formula, "C_MULTA"), QStringLiteral("Numero:10.01"));
    EXPECT_EQ(Variavel(formula, "C_NULA"), QStringLiteral("Numero:0"));
    EXPECT_EQ(Variavel(formula, "C_JUROS"), QStringLiteral("Numero:11.01"));
}

// E_ results reach the variables register as their line runs, in the
// register's own formats; other variables and other competences do not.
TEST_P(ExecucaoFormula, EstaticasGravadasNaHora)
{
    TLocalidadeBrasil brasil;
    CriarVariavel("E_CONTA", "F", "1,5");
    CriarVariavel("E_ATIVO", "L", "N");
    CriarVariavel("E_NOME", "C", "velho");
    CriarVariavel("E_VAZIA", "C", "algo");
    Banco().Executar(QStringLiteral("insert into UVE_VARIAVEIS (MODULO, VARIAVEL, CONTEUDO, COMPETENCIA, TIPO) "
                                    "values ('KOLT', 'E_CONTA', '7', '202401', 'F')"));
    CriarFormula(30, 2, {
        {"E_CONTA", "E_CONTA + 1"},
        {"T_LIDO", "E_CONTA"},
        {"e_ativo", "TRUE"},
        {"E_NOME", "'Conceição'"},
        {"E_VAZIA", "NULL"},
        {"E_NOMEMUITOLONGO", "1"},
    });
    TFormulaRec formula = IniciaFormula(30, nullptr);
    TErroExecucao erro;
    CalcularFormulaTela(formula, erro);
    ASSERT_TRUE(erro.Vazio()) << erro.Mensagem.toStdString();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CONTEUDO from UVE_VARIAVEIS where VARIAVEL = 'E_CONTA' and "
                                           "COMPETENCIA = ''")).toString(),
              QStringLiteral("2,5"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CONTEUDO from UVE_VARIAVEIS where VARIAVEL = 'E_CONTA' and "
                                           "COMPETENCIA = '202401'")).toString(),
              QStringLiteral("7"));
    EXPECT_EQ(Conteudo("E_ATIVO"), QStringLiteral("S"));
    EXPECT_EQ(Conteudo("E_NOME"), QStringLiteral("Conceição"));
    EXPECT_EQ(Conteudo("E_VAZIA"), QString());

    // While stepping, the register holds the value before the next line.
    CriarFormula(31, 2, {{"E_NOME", "'passo'"}, {"T_X", "1"}});
    TFormulaRec passo = IniciaFormula(31, nullptr);
    TDepuracaoFormula depuracao(passo);
    depuracao.ProximaLinha();
    EXPECT_EQ(Conteudo("E_NOME"), QStringLiteral("passo"));
    EXPECT_EQ(depuracao.LinhaNo(), 1);
}

// The debugger walks the lines as the run does: a jump shows where it
// goes, a failing expression is shown and passed, a failed jump ends the
// evaluation.
TEST_P(ExecucaoFormula, DepuracaoPassoAPasso)
{
    CriarFormula(40, 2, {
        {"A", "1"},                 // 0
        {"X", "'::GOSUB=Sub'"},     // 1
        {"B", "A / 0"},             // 2
        {"Z", "'::GOTO=FIM'"},      // 3
        {":SUB", ""},               // 4
        {"A", "A + 10"},            // 5
        {"V", "'::RETURN'"},        // 6
        {":FIM", ""},               // 7
        {"F", "'::GOTO=NENHUM'"},   // 8
        {"G", "2"},                 // 9
    });
    TFormulaRec formula = IniciaFormula(40, nullptr);
    TDepuracaoFormula depuracao(formula);

    struct TEsperado {
        int linha;           // LinhaNo before the step
        bool executou;
        const char *valor;
        const char *excecao;
    };
    const TEsperado passos[] = {
        {0, true, "Numero:1", ""},
        {1, true, "Texto:[Salto para Sub]", ""},
        {4, false, "Vazio", ""},
        {5, true, "Numero:11", ""},
        {6, true, "Texto:[Retorna]", ""},
        {2, true, "Vazio", "Divisão por zero"},
        {3, true, "Texto:[Salto para FIM]", ""},
        {7, false, "Vazio", ""},
    };
    for (const TEsperado &esperado : passos) {
        SCOPED_TRACE(esperado.linha);
        ASSERT_FALSE(depuracao.Terminou());
        EXPECT_EQ(depuracao.LinhaNo(), esperado.linha);
        const TDepuracaoFormula::TPasso passo = depuracao.ProximaLinha();
        EXPECT_EQ(passo.Executou, esperado.executou);
        EXPECT_EQ(passo.Resultado, formula.Lista_Re.at(esperado.linha));
        EXPECT_EQ(passo.Expressao, formula.Lista_St.at(esperado.linha));
        EXPECT_EQ(DescreverValor(passo.Valor), QString::fromUtf8(esperado.valor));
        EXPECT_EQ(passo.Excecao, QString::fromUtf8(esperado.excecao));
        EXPECT_TRUE(depuracao.Erro().Vazio());
    }
    // The failed line assigned nothing.
    EXPECT_EQ(Variavel(formula, "B"), QStringLiteral("Vazio"));

    // The jump to a missing label ends the evaluation with the run's texts.
    EXPECT_EQ(depuracao.LinhaNo(), 8);
    depuracao.ProximaLinha();
    EXPECT_TRUE(depuracao.Terminou());
    EXPECT_EQ(depuracao.Erro().Mensagem, QStringLiteral("Goto para local indefinido"));
    EXPECT_EQ(depuracao.Erro().Linha, QStringLiteral("::GOTO=NENHUM"));
    EXPECT_EQ(Variavel(formula, "G"), QStringLiteral("Vazio"));
    const TDepuracaoFormula::TPasso depois = depuracao.ProximaLinha();
    EXPECT_FALSE(depois.Executou);
    EXPECT_FALSE(depuracao.Erro().Vazio());
}

// "Registro" and "Continuar" run the rest unwatched, as the run does: a
// failing line then ends the evaluation with its text.
TEST_P(ExecucaoFormula, DepuracaoExecutaORestante)
{
    CriarFormula(50, 2, {{"A", "1"}, {"X", "'::GOSUB=SUB'"}, {"B", "2"}, {"Z", "'::GOTO=FIM'"},
                         {":SUB", ""}, {"C", "3"}, {"V", "'::RETURN'"}, {":FIM", ""}});
    CriarFormula(51, 2, {{"A", "1"}, {"B", "A / 0"}, {"C", "3"}});

    TFormulaRec formula = IniciaFormula(50, nullptr);
    TDepuracaoFormula depuracao(formula);
    depuracao.ProximaLinha();
    depuracao.ProximaLinha();
    EXPECT_EQ(depuracao.LinhaNo(), 4);
    depuracao.ExecutarRestante();
    EXPECT_TRUE(depuracao.Terminou());
    EXPECT_TRUE(depuracao.Erro().Vazio());
    for (const char *variavel : {"A", "B", "C"})
        EXPECT_NE(Variavel(formula, variavel), QStringLiteral("Vazio")) << variavel;

    TFormulaRec falha = IniciaFormula(51, nullptr);
    TDepuracaoFormula restante(falha);
    restante.ExecutarRestante();
    EXPECT_TRUE(restante.Terminou());
    EXPECT_EQ(restante.Erro().Mensagem, QStringLiteral("Divisão por zero"));
    EXPECT_EQ(restante.Erro().Linha, QStringLiteral("B = A / 0"));
    EXPECT_EQ(Variavel(falha, "C"), QStringLiteral("Vazio"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ExecucaoFormula, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
