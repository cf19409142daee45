/*
 * Runs stored formulas from end to end, once for each database server that the suite is given. The
 * usual path is to write formula rows (with any accounts and variables they need), open one with
 * IniciaFormula, run it with CalcularFormula, and compare what Variavel returns as kind and value
 * text, such as "Numero:3". Results have to be read before FinalizaFormula, which releases the
 * parser that holds them. Messages raised on opening or calculating are collected by
 * TDialogosTeste, so a test can count them and check their text. The last test also covers the
 * shared function library, whose user counts outlive a single formula.
 */
#include "CalculoTeste.h"
#include "DialogosTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "VariaveisFormula.h"
#include "VetorFormulas.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using Calculo = TesteCalculo;

TEST_P(Calculo, DesviosLacosESubrotinas)
{
    // T_X grows by 1 on each pass. At 1 and 2 the IF yields the jump text, which is obeyed and not
    // stored; at 3 it yields 0, so R ends as the number 0.
    CriarFormula(1, 2, {{":INICIO", ""}, {"T_X", "T_X + 1"}, {"R", "IF(T_X < 3; '::GOTO=INICIO'; 0)"}});
    // Traced: 'i' is set, GOSUB goes to the label and appends 'W', RETURN resumes after X and
    // appends 'Y', then goto skips to :FIM, giving "iWY". Command words and labels match in either
    // case.
    CriarFormula(2, 2, {
        {"T_ORDEM", "'i'"},
        {"", ":um comentário"},
        {"X", "'::GOSUB=SUB'"},
        {"T_ORDEM", "T_ORDEM + 'Y'"},
        {"Z", "'::goto=fim'"},
        {":Sub", "qualquer texto"},
        {"T_ORDEM", "T_ORDEM + 'W'"},
        {"V", "'::RETURN'"},
        {"NADA", ""},
        {":FIM", ""},
        {"U", "':GOTO=FIM'"},
        {"K", "'::OUTRA'"},
    });

    TFormulaRec laco = IniciaFormula(1, nullptr);
    CalcularFormula(laco);
    EXPECT_EQ(Variavel(laco, "T_X"), QStringLiteral("Numero:3"));
    EXPECT_EQ(Variavel(laco, "R"), QStringLiteral("Numero:0"));
    FinalizaFormula(laco);
    EXPECT_FALSE(laco.Parser);

    TFormulaRec sub = IniciaFormula(2, nullptr);
    // The line with an empty expression does not exist for the interpreter.
    EXPECT_EQ(sub.Lista_Re.size(), 11);
    // The sixth line: the label's name is stored in upper case, which lets 'SUB' find ":Sub". A
    // label line stays in the list even when its expression is empty, as :FIM does, so only NADA
    // is dropped from the twelve.
    EXPECT_EQ(sub.Lista_Re.at(5), QStringLiteral(":SUB"));
    CalcularFormula(sub);
    EXPECT_EQ(Variavel(sub, "T_ORDEM"), QStringLiteral("Texto:iWY"));
    // A result starting with "::" is taken as a command and never reaches its variable, even for
    // the unknown word in K.
    for (const char *naoAtribuida : {"X", "Z", "V", "K", "NADA"})
        EXPECT_EQ(Variavel(sub, naoAtribuida), QStringLiteral("Vazio")) << naoAtribuida;
    // One colon is not enough for a command, so this text is assigned like any other.
    EXPECT_EQ(Variavel(sub, "U"), QStringLiteral("Texto::GOTO=FIM"));
    // The comment line assigns null to the empty name.
    EXPECT_EQ(Variavel(sub, ""), QStringLiteral("Nulo"));
    FinalizaFormula(sub);
}

TEST_P(Calculo, ContasArredondadasAsSuasCasas)
{
    CriarConta("C_MULTA", 1, 2, 2);
    CriarConta("C_TAXA", 2, 2, 3);
    CriarConta("C_IMP", 3, 1, 3);   // types 0 and 1 always use 2 decimals
    CriarConta("C_AUX", 4, 2, QVariant());
    // Names starting with C_ are rounded on assignment, to the account's decimals or to 2 when it
    // has none or does not exist. The double nearest to 1.005 lies just below the half, so the
    // expected 1.01 fails under plain rounding of the binary value. T_NAOCONTA keeps its three
    // decimals.
    CriarFormula(10, 1, {
        {"C_MULTA", "10.006"},
        {"C_TAXA", "10.0006"},
        {"C_IMP", "10.006"},
        {"C_AUX", "10.006"},
        {"C_SEMCONTA", "-10.005"},
        {"C_NOMEMUITOLONGO", "1.005"},
        {"T_NAOCONTA", "10.006"},
    });
    TFormulaRec formula = IniciaFormula(10, nullptr);
    // Kind 1 uses accounts: those the formula names are loaded.
    ASSERT_TRUE(formula.TemConta);
    // C_SEMCONTA and C_NOMEMUITOLONGO have no account row, so they are not counted.
    EXPECT_EQ(formula.TM_Contas->Quantidade(), 4);
    CalcularFormula(formula);
    EXPECT_EQ(Variavel(formula, "C_MULTA"), QStringLiteral("Numero:10.01"));
    EXPECT_EQ(Variavel(formula, "C_TAXA"), QStringLiteral("Numero:10.001"));
    EXPECT_EQ(Variavel(formula, "C_IMP"), QStringLiteral("Numero:10.01"));
    EXPECT_EQ(Variavel(formula, "C_AUX"), QStringLiteral("Numero:10.01"));
    EXPECT_EQ(Variavel(formula, "C_SEMCONTA"), QStringLiteral("Numero:-10.01"));
    EXPECT_EQ(Variavel(formula, "C_NOMEMUITOLONGO"), QStringLiteral("Numero:1.01"));
    EXPECT_EQ(Variavel(formula, "T_NAOCONTA"), QStringLiteral("Numero:10.006"));
    FinalizaFormula(formula);
}

TEST_P(Calculo, FalhasDeLinhaSaoMostradasERepassadas)
{
    CriarFormula(20, 2, {{"A", "1"}, {"B", "10/0"}, {"C", "2"}});
    // The C_ prefix forces a conversion to number before rounding, and null has none; a null given
    // to another name is simply stored.
    CriarFormula(21, 2, {{"C_MULTA", "NULL"}});
    CriarFormula(22, 2, {{"A", "'::GOTO=Inexistente'"}});
    CriarFormula(23, 2, {{"A", "'::RETURN'"}});
    CriarFormula(24, 2, {{":VOLTA", ""}, {"A", "'::GOTO=VOLTA'"}});

    TDialogosTeste dialogos;
    TFormulaRec divisao = IniciaFormula(20, nullptr);
    EXPECT_THROW(CalcularFormula(divisao), EErroCalculo);
    // Lines run before the failure keep their results; those after it are not reached.
    EXPECT_EQ(Variavel(divisao, "A"), QStringLiteral("Numero:1"));
    EXPECT_EQ(Variavel(divisao, "C"), QStringLiteral("Vazio"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Erro na Linha '10/0'"));

    struct TFalha {
        int codigo;
        const char *mensagem;
    };
    for (const TFalha &falha : {TFalha{21, "Não é possível converter o valor do tipo Nulo em Número"},
                               TFalha{22, "Rótulo 'Inexistente' não encontrado na fórmula 22"},
                               TFalha{23, "RETURN sem GOSUB na fórmula 23"},
                               TFalha{24, "A fórmula 24 passou de 1000000 linhas executadas: um desvio se repete sem fim"}}) {
        SCOPED_TRACE(falha.codigo);
        // Each case must show exactly one message of its own, so those of the previous case are
        // dropped first.
        dialogos.mensagens.clear();
        TFormulaRec formula = IniciaFormula(falha.codigo, nullptr);
        try {
            CalcularFormula(formula);
            ADD_FAILURE() << "a fórmula não falhou";
        } catch (const EKoltErro &e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(falha.mensagem));
        }
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        // The dialog names the failing line, while the cause travels in the exception; the caller
        // gets both.
        EXPECT_TRUE(dialogos.mensagens.at(0).texto.startsWith(QLatin1String("Erro na Linha '")));
    }
}

TEST_P(Calculo, FormulaInexistenteELinhaQueNaoCompila)
{
    TDialogosTeste dialogos;
    TFormulaRec formula = IniciaFormula(999, nullptr);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("Fórmula de cálculo inexistente!\r\nFavor alterar o parâmetro correspondente"));
    EXPECT_EQ(formula.Tipo, 0);
    EXPECT_TRUE(formula.Lista_Re.isEmpty());
    // With no lines there is nothing to run: the call passes as long as it does not throw.
    CalcularFormula(formula);

    // Without the functions library, a call of one of its functions does
    // not compile.
    CriarFormula(30, 2, {{"A", "DIASATRASO(DATE())"}});
    // Expressions are compiled on opening, so the failure comes from IniciaFormula and not from
    // the calculation.
    EXPECT_THROW(IniciaFormula(30, nullptr), EParserError);

    // A record data set cannot be named after a kind without a letter.
    CriarFormula(31, 9, {{"A", "1"}});
    TConjuntoDados dados;
    try {
        IniciaFormula(31, &dados);
        ADD_FAILURE() << "registrou o dataset sem nome";
    } catch (const EParserError &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Nome Illegal []"));
    }
}

TEST_P(Calculo, CarregadoresParaOutrosParsers)
{
    CriarConta("C_ATIVA", 1, 1, 2);
    CriarConta("C_INATIVA", 2, 1, 2);
    Banco().Executar(QStringLiteral("update ZEQ_PLANO_CONTAS set ATIVA = 'N' where CONTA = 2"));
    TMathParser parser;
    RegistrarContas(parser, QString());
    EXPECT_EQ(parser.NomesVariaveis(), QStringList{QStringLiteral("C_ATIVA")});

    TConjuntoDados linhas;
    TCampo campo;
    campo.Nome = QStringLiteral("RESULTADO");
    linhas.AdicionarCampo(campo);
    linhas.CriarDados();
    // "T_" is accepted at the first or second character only: "T_A" and "XT_B" pass, while in
    // "ABT_C" and "P_T_D" it starts at the third.
    for (const char *resultado : {"T_A", "XT_B", "ABT_C", "P_T_D"}) {
        linhas.Adicionar();
        linhas.DefinirValor(QStringLiteral("RESULTADO"), QString::fromLatin1(resultado));
        linhas.Gravar();
    }
    // The names are added to those already in the parser, so C_ATIVA remains.
    VariaveisTemporarias(linhas, parser, QStringLiteral("RESULTADO"));
    EXPECT_EQ(parser.NomesVariaveis(), QStringList({QStringLiteral("C_ATIVA"), QStringLiteral("T_A"), QStringLiteral("XT_B")}));
}

TEST_P(Calculo, CamposDoRegistroVariaveisESaidas)
{
    CriarVariavel("S_ATIVO", "L", "Sim");
    CriarVariavel("S_NAO", "L", "N");
    CriarVariavel("S_DEZ", "I", "10");
    CriarVariavel("S_TAXA", "F", "1,5");
    CriarVariavel("S_INICIO", "D", "01/02/2024");
    CriarVariavel("S_NOME", "C", "Vila Serena");
    CriarVariavel("S_DATARUIM", "D", "32/13/2024");
    CriarVariavel("E_CONTADOR", "I", "7");
    // Record fields are read as the table letters, an underscore and the field name: kind 2 gives
    // "DA", hence DA_D010. The S_NOME variable is read here as A_NOME.
    CriarFormula(40, 2, {
        {"P_MULTA", "DA_D010 * S_TAXA"},
        {"P_JUROS", "IF(S_ATIVO & NOT(S_NAO); S_DEZ + E_CONTADOR; 0)"},
        {"T_NOME", "A_NOME + ' ' + STR(__CodFormula) + __Letra"},
        {"T_DIAS", "I_DVENCIMENTO - S_INICIO"},
    });

    TConjuntoDados dividas;
    TCampo campo;
    campo.Nome = QStringLiteral("D000");
    campo.Tipo = QMetaType::Int;
    dividas.AdicionarCampo(campo);
    campo.Nome = QStringLiteral("D010");
    campo.Tipo = QMetaType::Double;
    dividas.AdicionarCampo(campo);
    dividas.CriarDados();
    for (const double valor : {100.0, 300.0}) {
        dividas.Adicionar();
        dividas.DefinirValor(QStringLiteral("D010"), valor);
        dividas.Gravar();
    }

    // Must be in place before IniciaFormula, which turns the stored texts into typed values: '1,5'
    // has to become 1.5 and '01/02/2024' the first of February.
    TLocalidadeBrasil brasil;
    TDialogosTeste dialogos;
    TFormulaRec formula = IniciaFormula(40, &dividas);
    // Each S_ variable is also registered under A_, so the one impossible date is reported twice,
    // and opening still succeeds with the variable left empty.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("A Variavel [A_DATARUIM] não possui um valor válido coerente ao Tipo."));
    EXPECT_EQ(dialogos.mensagens.at(1).texto,
              QStringLiteral("A Variavel [S_DATARUIM] não possui um valor válido coerente ao Tipo."));
    EXPECT_EQ(formula.LetTab, QStringLiteral("DA"));
    EXPECT_EQ(formula.Campo_Chave, QStringLiteral("D000"));
    EXPECT_EQ(Variavel(formula, "S_DATARUIM"), QStringLiteral("Vazio"));
    EXPECT_EQ(Variavel(formula, "I_HOJE"), QStringLiteral("Inteiro:0"));

    dividas.Primeiro();
    // The caller supplies the I_ inputs after opening; the name's case does not matter. 11
    // February minus S_INICIO gives the 10 expected in T_DIAS.
    formula.Parser->SetVar(QStringLiteral("I_DVencimento"), TValor::Data(DataHoraParaNumero(QDate(2024, 2, 11), QTime(0, 0))));
    CalcularFormula(formula);
    // 100 * 1.5 on the first record; P_JUROS below is 10 + 7, since 'Sim' reads as true and 'N' as
    // false.
    EXPECT_EQ(Variavel(formula, "P_MULTA"), QStringLiteral("Numero:150"));
    EXPECT_EQ(Variavel(formula, "P_JUROS"), QStringLiteral("Numero:17"));
    EXPECT_EQ(Variavel(formula, "T_NOME"), QStringLiteral("Texto:Vila Serena 40DA"));
    EXPECT_EQ(Variavel(formula, "T_DIAS"), QStringLiteral("Numero:10"));

    // The next record, read without compiling again; outputs reset.
    dividas.Proximo();
    // Clearing to integer 0 first shows that the 450 below (300 * 1.5) was calculated for this
    // record and not left over.
    ZerarParametros(formula.Tipo, *formula.Parser);
    EXPECT_EQ(Variavel(formula, "P_MULTA"), QStringLiteral("Inteiro:0"));
    CalcularFormula(formula);
    EXPECT_EQ(Variavel(formula, "P_MULTA"), QStringLiteral("Numero:450"));
    FinalizaFormula(formula);
}

TEST_P(Calculo, BibliotecaDeFuncoesAbertaPeloModuloDeDados)
{
    CriarFormula(50, 2, {{"R", "DIASATRASO(CTOD('01/01/2024'); CTOD('11/01/2024'))"}});
    // Releases uses still held from before, so that the counts checked below start from zero.
    while (CalculoUsuarios() > 0)
        CalculoFinaliza();

    const QString caminhoAnterior = Info.Caminho;
    // Info is shared by the whole program, so the path is set before the library is opened and put
    // back at the end.
    Info.Caminho = QStringLiteral(KOLT_PASTA_BIBLIOTECAS "/");
    {
        TDM_Geral dm;
        CalculoInicia();
        CalculoInicia();
        EXPECT_EQ(dm.FuncDLL_Apertos(), 2);
        TFormulaRec formula = IniciaFormula(50, nullptr);
        EXPECT_TRUE(formula.Parser->ExisteFuncao(QStringLiteral("DIASATRASO")));
        ASSERT_EQ(formula.Funcoes.size(), 1);
        EXPECT_TRUE(formula.Funcoes.at(0).startsWith(QLatin1String("DIASATRASO(")));
        CalcularFormula(formula);
        EXPECT_EQ(Variavel(formula, "R"), QStringLiteral("Inteiro:10"));
        FinalizaFormula(formula);
        CalculoFinaliza();
        // Two starts need two finishes: the first only lowers both counts to 1, and the second
        // brings them to 0. Opening and closing a formula in between leaves the library's count
        // unchanged.
        EXPECT_EQ(dm.FuncDLL_Apertos(), 1);
        EXPECT_EQ(VetorFormulas_Usuarios(), 1);
        CalculoFinaliza();
        EXPECT_EQ(dm.FuncDLL_Apertos(), 0);
        EXPECT_EQ(VetorFormulas_Usuarios(), 0);
    }
    Info.Caminho = caminhoAnterior;
}

INSTANTIATE_TEST_SUITE_P(Servidores, Calculo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
