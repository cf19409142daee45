/*
 * Checks the shared text lists that describe the kinds of formula, the lookups that read them, and
 * the variables they declare in a parser. The lists live while someone holds them, through a
 * TCatalogoFormulas in scope or a Criar call, and reading them after the last release throws. The
 * count is shared between the tests, so a hold left open by one would upset the zero expected by
 * another.
 */
#include "AuxiliarFormula.h"

#include "MathParser.h"
#include "VetorFormulas.h"

#include <gtest/gtest.h>

TEST(VetorFormulas, RegrasDosTiposDoModulo)
{
    TCatalogoFormulas catalogo;
    // The table name is matched whatever its case, but the module is not: "kolt" finds nothing in
    // the last of these calls.
    EXPECT_EQ(Regras(QStringLiteral("KOLT"), QStringLiteral("kolt_ldivida"), 2, srLetra), QStringLiteral("DA"));
    EXPECT_EQ(Regras(QStringLiteral("KOLT"), QStringLiteral("kolt_ldivida"), 2, srFiltroExtra), QStringLiteral("D029 = 0"));
    EXPECT_EQ(Regras(QStringLiteral("KOLT"), QStringLiteral("kolt_ldivida"), 3, srFiltroExtra), QStringLiteral("D029 = 1"));
    EXPECT_EQ(Regras(QStringLiteral("KOLT"), QStringLiteral("kolt_ldivida"), 2, srCampoChave), QStringLiteral("D000"));
    EXPECT_EQ(Regras(QStringLiteral("KOLT"), QStringLiteral("kolt_ldivida"), 1, srTemConta), QStringLiteral("S"));
    // An unknown selector such as 99 gives KOLT, the text in the row's first field, and not an
    // empty text.
    EXPECT_EQ(Regras(QStringLiteral("KOLT"), QStringLiteral("kolt_ldivida"), 2, 99), QStringLiteral("KOLT"));
    EXPECT_EQ(Regras(QStringLiteral("KOLT"), QStringLiteral("KOLT_PARCELAS"), 2, srLetra), QString());
    EXPECT_EQ(Regras(QStringLiteral("kolt"), QStringLiteral("KOLT_LDivida"), 2, srLetra), QString());

    EXPECT_EQ(ParametroFormula(1, QStringLiteral("temcarne")), QStringLiteral("S"));
    EXPECT_EQ(ParametroFormula(2, QStringLiteral("TEMCARNE")), QStringLiteral("N"));
    EXPECT_EQ(ParametroFormula(9, QStringLiteral("TEMCARNE")), QString());
    EXPECT_FALSE(TemParametros(5));
    EXPECT_TRUE(TemParametros(3));

    // The line formats the editor and the run screen read.
    EXPECT_EQ(Lista_TipoFormula().size(), 5);
    EXPECT_EQ(Lista_TipoFormula().at(1), QStringLiteral("KOLT;002;Atualização"));
    EXPECT_EQ(Lista_Regras().at(1), QStringLiteral("KOLT;002;KOLT_LDivida;N;N;DA;N;N;nill;F;D000;D029 = 0;D;;"));
    EXPECT_EQ(Lista_Variaveis().first(), QStringLiteral("KOLT;001;I_RefParcela;N;null;Referencial da Parcela"));
    EXPECT_EQ(Lista_Parametros().first(), QStringLiteral("001;P_MULTA;S;N;Valor da Multa;nill;Monetário"));
    EXPECT_EQ(Lista_Config().first(), QStringLiteral("001;TEMCARNE;S"));
    EXPECT_TRUE(Lista_Campos().isEmpty());
    // The last addend, 2, agrees with the two names that kind 5 declares in the parser test below.
    EXPECT_EQ(Lista_Variaveis().size(), 11 + 10 + 7 + 17 + 2);
    EXPECT_EQ(Lista_Parametros().size(), 6 + 11 + 1 + 9);
}

TEST(VetorFormulas, ListasCompartilhadasPorContagem)
{
    VetorFormulas_Criar();
    VetorFormulas_Criar();
    // An unknown module leaves the rules empty, and a lookup then gives an empty text without
    // throwing. The parameter descriptions do not depend on the module.
    VetorFormulas_Preencher(QStringLiteral("XXXX"), 0);
    EXPECT_EQ(Descr_Parametros().size(), 4);
    EXPECT_EQ(Descr_Parametros().at(2), QStringLiteral("005;Valor Padrão -----> "));
    EXPECT_TRUE(Lista_Regras().isEmpty());
    EXPECT_EQ(Regras(QStringLiteral("KOLT"), QStringLiteral("KOLT_LDivida"), 2, srLetra), QString());
    // Two holds need two releases: the lists survive this one and go with the next.
    VetorFormulas_Destruir();
    EXPECT_EQ(Descr_Parametros().size(), 4);
    VetorFormulas_Destruir();
    EXPECT_EQ(VetorFormulas_Usuarios(), 0);
    EXPECT_THROW(Lista_Regras(), EKoltErro);
}

TEST(VetorFormulas, EntradasESaidasDeclaradasNoParser)
{
    TCatalogoFormulas catalogo;
    TMathParser parser;
    VariaveisInternas(QStringLiteral("KOLT"), 5, parser);
    EXPECT_EQ(parser.NomesVariaveis(), QStringList({QStringLiteral("I_RefCarne"), QStringLiteral("I_RefDivida")}));

    Parametros(2, parser);
    EXPECT_EQ(DescreverValor(parser.GetVar(QStringLiteral("P_CORRECAO_INSC"))), QStringLiteral("Inteiro:0"));
    parser.SetVar(QStringLiteral("P_MULTA"), TValor::Numero(12.5));
    // Zeroing resets the type as well as the value, from Numero 12.5 to Inteiro 0.
    ZerarParametros(2, parser);
    EXPECT_EQ(DescreverValor(parser.GetVar(QStringLiteral("P_MULTA"))), QStringLiteral("Inteiro:0"));
    // Outputs of another kind are left alone.
    parser.SetVar(QStringLiteral("P_Valor_Parcela"), TValor::Numero(3));
    ZerarParametros(2, parser);
    EXPECT_EQ(DescreverValor(parser.GetVar(QStringLiteral("P_VALOR_PARCELA"))), QStringLiteral("Numero:3"));
}
