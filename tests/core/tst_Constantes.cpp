/*
 * Pins down lookup tables in which a stored code is simply the position of its row. The first
 * tests compare row counts and chosen texts, read through Texto(), operator[] and the list from
 * Textos(). Others check that a code outside the table raises EErroFaixa, that colours line up
 * with the statuses they paint, and that LinhaDoModulo finds a row by its first field instead of
 * by number. The tests share only constant tables and the two case structures below, so they need
 * no particular order.
 */
#include "Constantes.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QColor>

namespace {

struct TstConstantesContagem
{
    const char *nome;
    // Held by reference, so a case reads the program's own table and not a copy of it.
    const TTabelaConstante &tabela;
    int count;
};

struct TstConstantesTexto
{
    const char *nome;
    const TTabelaConstante &tabela;
    int codigo;
    // UTF-16 text ending in zero, which QString::fromUtf16 reads without being given a length.
    const char16_t *esperado;
};

} // namespace

// A row too few or too many shifts every stored code after it, so every table
// is checked for its number of rows.
TEST(ConstantesTabelas, TemONumeroDeLinhasDeCadaTabela)
{
    const TstConstantesContagem casos[] = {
        {"vt_Status_DividaAtiva", vt_Status_DividaAtiva, 8},
        {"vt_Status_DetalhesDivida", vt_Status_DetalhesDivida, 3},
        {"vt_Status_Carne", vt_Status_Carne, 13},
        {"vt_Status_Parcela", vt_Status_Parcela, 14},
        {"vt_status11_Parc", vt_status11_Parc, 3},
        {"vt_Status_Processo_Execucao", vt_Status_Processo_Execucao, 7},
        {"vt_Status_Execucao", vt_Status_Execucao, 3},
        {"vt_local_ajuzamento", vt_local_ajuzamento, 2},
        {"vt_Apensamento", vt_Apensamento, 3},
        {"vt_Tipo_Certidao", vt_Tipo_Certidao, 3},
        {"vt_Status_Contab", vt_Status_Contab, 4},
        {"vt_Status_Movimento", vt_Status_Movimento, 6},
        {"vtNaturezaConta", vtNaturezaConta, 6},
        {"vt_Tipo_Val_Conta", vt_Tipo_Val_Conta, 3},
        {"vt_Classifica_Conta_JOX", vt_Classifica_Conta_JOX, 10},
        {"vt_TpEntidade", vt_TpEntidade, 4},
        {"vt_Tipo_Variavel", vt_Tipo_Variavel, 4},
        {"vt_Tipo_Ordenacao", vt_Tipo_Ordenacao, 2},
        {"vt_Tipo_Campo", vt_Tipo_Campo, 5},
        {"vt_Status_Rel_Gerado", vt_Status_Rel_Gerado, 19},
        {"vt_Tipo_Carne", vt_Tipo_Carne, 21},
        {"vt_MesCompete12", vt_MesCompete12, 13},
        {"vt_MesCompete13", vt_MesCompete13, 14},
        {"vt_DiaSemana", vt_DiaSemana, 7},
        {"vt_SituacaoCompete", vt_SituacaoCompete, 6},
        {"vt_Recebe_Lancamento_KOLT", vt_Recebe_Lancamento_KOLT, 4},
    };
    for (const TstConstantesContagem &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.tabela.Count(), c.count);
        // Blank rows must stay in the list: vt_Status_DividaAtiva counts 8 rows although its row 7
        // is empty, and dropping that row here would give 7.
        EXPECT_EQ(c.tabela.Textos().size(), c.count);
    }
    // A carnê status indexes both tables, so a status added to one needs a row in the other.
    EXPECT_EQ(vt_Cores_Status_Carnes.Count(), vt_Status_Carne.Count());
}

TEST(ConstantesTabelas, TextosDeCodigosEscolhidos)
{
    // The row count cannot notice two rows that changed places, so these cases tie codes to texts.
    // Last codes, such as 12 of the 13 carnê statuses, also move when a row is lost earlier on.
    // Prefixes belong to the text: "04;", "1 - " and the leading space of " / ARQUIVO MORTO" must
    // come back unchanged.
    const TstConstantesTexto casos[] = {
        {"divida em execucao", vt_Status_DividaAtiva, 2, u"Em Execução"},
        {"carne substituido", vt_Status_Carne, 7, u"Substituído"},
        {"ultimo status de carne", vt_Status_Carne, 12, u"Suspenso"},
        {"parcela baixada apos divida", vt_Status_Parcela, 12, u"Baixa após Dívida"},
        {"ultimo status de parcela", vt_Status_Parcela, 13, u"Carnê Suspenso"},
        {"parcela em cobranca amigavel", vt_status11_Parc, 0, u"Cobrança Amigavel"},
        {"processo desmembrado", vt_Status_Processo_Execucao, 6, u"Desmembrado"},
        {"justica federal", vt_local_ajuzamento, 1, u"1 - Justiça Federal"},
        {"conta de receita", vtNaturezaConta, 0, u"Receita Orçamentária"},
        {"conta JOX com multa", vt_Classifica_Conta_JOX, 9, u"Total c/ Multa"},
        {"pessoa sem documento", vt_TpEntidade, 3, u"Identificação Especial (Sem CPF/CNPJ)"},
        {"ultimo documento emitido", vt_Status_Rel_Gerado, 18, u"VASK - Folha de Rosto"},
        {"carne de vigencia quebrada", vt_Tipo_Carne, 4, u"04;Vigência Quebrada"},
        {"ultimo tipo de carne", vt_Tipo_Carne, 20, u"20;Avulso Retroativo"},
        {"marco", vt_MesCompete12, 3, u"Março"},
        {"sabado", vt_DiaSemana, 6, u"Sábado"},
        {"arquivo morto com espaco inicial", vt_SituacaoCompete, 0, u" / ARQUIVO MORTO"},
        {"recebe por digitacao e lote", vt_Recebe_Lancamento_KOLT, 3, u"Recebe por Digitação/Lote"},
    };
    for (const TstConstantesTexto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString esperado = QString::fromUtf16(c.esperado);
        EXPECT_EQ(c.tabela.Texto(c.codigo), esperado);
        EXPECT_EQ(c.tabela[c.codigo], esperado);
        // The position in the list must equal the code, so a list that is sorted or stripped of
        // blanks fails. QStringList::at() does not tolerate a bad index, so each code used here
        // must exist.
        EXPECT_EQ(c.tabela.Textos().at(c.codigo), esperado);
    }
}

// The accents are the code points the database stores (Windows-1252 on the
// way out), not bytes of a misread source file.
TEST(ConstantesTabelas, AcentosSaoCaracteresUnicos)
{
    // The escapes keep the expected value independent of how the compiler reads this source; plain
    // accented letters could be misread alike on both sides and still match.
    EXPECT_EQ(vt_Status_DividaAtiva.Texto(2), QString::fromUtf16(u"Em Execu\u00E7\u00E3o"));
    // Two letters, a space and eight letters make 11. Were ç and ã each held as two units, the
    // size would be 13.
    EXPECT_EQ(vt_Status_DividaAtiva.Texto(2).size(), 11);
    EXPECT_EQ(vt_MesCompete13.Texto(13), QString::fromUtf16(u"13\u00BA Sal\u00E1rio"));
}

TEST(ConstantesTabelas, StatusDeDividaSeteEVazioEOsDemaisNao)
{
    // Row 7 exists but is blank, so this code gives an empty text and no exception; 8 is the first
    // code out of range.
    EXPECT_TRUE(vt_Status_DividaAtiva.Texto(7).isEmpty());
    for (int codigo = 0; codigo <= 6; ++codigo) {
        SCOPED_TRACE(codigo);
        EXPECT_FALSE(vt_Status_DividaAtiva.Texto(codigo).isEmpty());
    }
    EXPECT_EQ(vt_Status_DividaAtiva.Texto(6), QStringLiteral("Suspenso"));
}

TEST(ConstantesTabelas, MesesDeCompetencia)
{
    // Row 0 is a blank placeholder that lets the month number serve as the code: 1 is January and
    // 12 is December, hence 13 rows for twelve months.
    EXPECT_TRUE(vt_MesCompete12.Texto(0).isEmpty());
    EXPECT_TRUE(vt_MesCompete13.Texto(0).isEmpty());
    EXPECT_EQ(vt_MesCompete12.Texto(1), QStringLiteral("Janeiro"));
    EXPECT_EQ(vt_MesCompete12.Texto(12), QStringLiteral("Dezembro"));

    // Months 0 to 12 are the same in both tables; only the 13-month table
    // has the thirteenth salary.
    EXPECT_EQ(vt_MesCompete13.Textos().mid(0, 13), vt_MesCompete12.Textos());
    EXPECT_EQ(vt_MesCompete13.Texto(13), QStringLiteral("13º Salário"));
    // With rows 0 to 12, code 13 is one past the end, although it is valid in the other table.
    EXPECT_THROW(vt_MesCompete12.Texto(13), EErroFaixa);
}

TEST(ConstantesTabelas, ListaDeEscolhaNaOrdemDosCodigos)
{
    const QStringList dias = vt_DiaSemana.Textos();
    // Stops the test on a wrong size, since first(), at(3) and last() need those elements to
    // exist.
    ASSERT_EQ(dias.size(), 7);
    EXPECT_EQ(dias.first(), QStringLiteral("Domingo"));
    // Counting starts at Sunday as 0, so Wednesday is 3. QDate::dayOfWeek() runs from 1 for Monday
    // to 7 for Sunday and does not fit as a code unchanged.
    EXPECT_EQ(dias.at(3), QStringLiteral("Quarta-Feira"));
    EXPECT_EQ(dias.last(), QStringLiteral("Sábado"));
}

TEST(ConstantesFaixa, CodigoForaDaTabelaLevantaErroDeFaixa)
{
    const TTabelaConstante *tabelas[] = {
        &vt_Status_DividaAtiva, &vt_Status_Carne, &vt_Tipo_Carne,
        &vt_MesCompete12, &vt_MesCompete13, &vt_TipoConta,
        &vt_Recebe_Lancamento_KOLT,
    };
    for (const TTabelaConstante *tabela : tabelas) {
        // One below the first row, one past the last and one far beyond: for the 8 rows of
        // vt_Status_DividaAtiva these are -1, 8 and 108. Taking them from Count() keeps the cases
        // right when a table grows.
        for (int codigo : {-1, tabela->Count(), tabela->Count() + 100}) {
            SCOPED_TRACE(codigo);
            EXPECT_THROW(tabela->Texto(codigo), EErroFaixa);
            // The operator must check its range just as Texto() does.
            EXPECT_THROW((*tabela)[codigo], EErroFaixa);
        }
    }
}

TEST(ConstantesFaixa, MensagemNomeiaCodigoTabelaEFaixa)
{
    // Caught by hand because the message is examined too. FAIL() is reached only if nothing was
    // thrown, and it leaves the test at once.
    try {
        vt_Status_DividaAtiva.Texto(9);
        FAIL() << "EErroFaixa esperado";
    } catch (const EErroFaixa &e) {
        // The upper limit shown is the last valid code, not the count: 8 rows give "0 a 7".
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Código 9 fora da tabela vt_Status_DividaAtiva (0 a 7)"));
    }
    try {
        vt_Cores_Status_Carnes.Cor(-1);
        FAIL() << "EErroFaixa esperado";
    } catch (const EErroFaixa &e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Código -1 fora da tabela vt_Cores_Status_Carnes (0 a 12)"));
    }
}

TEST(ConstantesCores, CorDeCadaStatusDeCarne)
{
    struct Caso
    {
        int status;
        unsigned int cor;
    };
    // Each boundary between two colour bands of the table.
    const Caso casos[] = {
        {0, 0x000000},  {1, 0x800080},  {3, 0x800080},  {4, 0x0000FF},
        {5, 0x0000FF},  {6, 0x808080},  {7, 0x808080},  {8, 0x000000},
        {9, 0x00FFFF},  {10, 0x008000}, {11, 0xFF0000}, {12, 0x808000},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.status);
        // Compared as plain numbers, with no reordering of the colour bytes.
        EXPECT_EQ(vt_Cores_Status_Carnes.Cor(c.status), c.cor);
        EXPECT_EQ(vt_Cores_Status_Carnes[c.status], c.cor);
    }
    EXPECT_THROW(vt_Cores_Status_Carnes.Cor(13), EErroFaixa);
    EXPECT_THROW(vt_Cores_Status_Carnes[-1], EErroFaixa);
}

// The debt status as the register shows it: each code's text and colour.
// The colours are written here as the suite's settings give them, 0x00BBGGRR,
// so a table entered without swapping red and blue shows up.
TEST(ConstantesCores, TextoECorDeCadaStatusDeDivida)
{
    struct Caso
    {
        int status;
        const char16_t *texto;
        // Red is in the lowest byte here, the reverse of the QRgb order that the table uses.
        unsigned int corBGR;
    };
    const Caso casos[] = {
        {0, u"Em Aberto", 0x800080},   {1, u"Em Acordo", 0xFF0000}, {2, u"Em Execução", 0x0000FF},
        {3, u"Quitado", 0x008000},     {4, u"Cancelado", 0x808080}, {5, u"Anistiada", 0xFFFF00},
        {6, u"Suspenso", 0x008080},
    };
    // One row fewer than the texts: the blank status 7 has no colour.
    ASSERT_EQ(VT_Cores_Status.Count(), 7);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(vt_Status_DividaAtiva.Texto(c.status), QString::fromUtf16(c.texto));
        // This QColor constructor ignores the alpha byte and makes the colour opaque, so a table
        // value with a zero top byte still equals the colour built from three components.
        const QColor cor(QRgb(VT_Cores_Status.Cor(c.status)));
        // Status 1 is 0xFF0000: the low byte gives red 0, the middle one green 0 and the high one
        // blue 255. Statuses 0, 3 and 4 read the same either way round, so a swap of red and blue
        // shows only in 1, 2, 5 and 6.
        EXPECT_EQ(cor, QColor(c.corBGR & 0xFF, (c.corBGR >> 8) & 0xFF, (c.corBGR >> 16) & 0xFF));
    }
    // The blue is written out by hand, so this check does not depend on the shifts above.
    EXPECT_EQ(QColor(QRgb(VT_Cores_Status[1])), QColor(0, 0, 255));
    // Code 7 has a text row, though an empty one, but no colour row, so asking for its colour
    // throws.
    EXPECT_THROW(VT_Cores_Status.Cor(7), EErroFaixa);
}

// The filing state is stored as a letter; its text comes from
// vt_Status_Execucao.
TEST(ConstantesTabelas, TextoDaSituacaoDeAjuizamento)
{
    EXPECT_EQ(TextoStatusExecucao(u"N"), QStringLiteral("Não Ajuizado"));
    EXPECT_EQ(TextoStatusExecucao(u"P"), QStringLiteral("Em Ajuizamento"));
    EXPECT_EQ(TextoStatusExecucao(u"S"), QStringLiteral("Em Execução"));
    // A char(1) column may come back padded; a null column has no state.
    EXPECT_EQ(TextoStatusExecucao(u"P "), QStringLiteral("Em Ajuizamento"));
    EXPECT_TRUE(TextoStatusExecucao(QString()).isEmpty());
    // An unknown letter, a lower-case one and two letters together are errors: padding is
    // forgiven, but case is not folded and "NP" must not pass as "N".
    for (const char16_t *letra : {u"X", u"p", u"NP"}) {
        SCOPED_TRACE(QString::fromUtf16(letra).toStdString());
        EXPECT_THROW(TextoStatusExecucao(letra), EErroFaixa);
    }
}

TEST(ConstantesModulo, LinhaDoModuloKOLTEmCadaTabela)
{
    // The code 0 in these rows is not used, because the row is found by module name; it only fills
    // the shared structure. The expected text is the whole row, module field included.
    const TstConstantesTexto casos[] = {
        {"vt_TipoConta", vt_TipoConta, 0, u"KOLT;Impostos;Taxas;Auxiliares"},
        {"vt_Remessa", vt_Remessa, 0,
         u"KOLT;Divida Ativa - Cadastro;Divida Ativa - Carnes;Divida Ativa - Parcelas"},
        {"vt_Remessa_Regra", vt_Remessa_Regra, 0, u"KOLT;0;0;0"},
        {"vt_Remessa_Tabela", vt_Remessa_Tabela, 0, u"KOLT;KOLT_LDivida;KOLT_Carnes;KOLT_Parcelas"},
        {"vt_Remessa_Tabela_Auxiliar", vt_Remessa_Tabela_Auxiliar, 0,
         u"KOLT;KOLT_LDivida;KOLT_LDivida;KOLT_LDivida"},
        {"vt_Remessa_Modulo", vt_Remessa_Modulo, 0, u"KOLT;KOLT"},
    };
    for (const TstConstantesTexto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(LinhaDoModulo(c.tabela, QStringLiteral("KOLT")), QString::fromUtf16(c.esperado));
    }
    // The account kind code n is the field n + 1 of the row.
    const QStringList tipos = LinhaDoModulo(vt_TipoConta, QStringLiteral("KOLT")).split(u';');
    // Field 0 holds the module name, so kind 0 is field 1 and kind 2 is field 3. value() gives an
    // empty string for a missing field, so a short row fails the comparison without an invalid
    // access.
    EXPECT_EQ(tipos.value(0 + 1), QStringLiteral("Impostos"));
    EXPECT_EQ(tipos.value(2 + 1), QStringLiteral("Auxiliares"));
}

// A table whose module codes share prefixes: the lookup must match the whole
// first field, not the start of the row.
TEST(ConstantesModulo, CasaOCampoInteiroDoModulo)
{
    // The longer code comes first on purpose: a lookup that only tested the start of the row would
    // return "KOLTX;errado" for both KOLT and KOL. Static storage keeps the rows alive for as long
    // as the table below.
    static constexpr QStringView linhas[] = {
        u"KOLTX;errado",
        u"KOL;errado",
        u"KOLT;certo;A",
        u"OUTRO;KOLT;errado",
    };
    // The 4 is the number of rows above and must change with them.
    const TTabelaConstante tabela(u"tst_Modulos", linhas, 4);

    EXPECT_EQ(LinhaDoModulo(tabela, QStringLiteral("KOLT")), QStringLiteral("KOLT;certo;A"));
    EXPECT_EQ(LinhaDoModulo(tabela, QStringLiteral("KOL")), QStringLiteral("KOL;errado"));
    // "KO" begins three of the rows but is the whole first field of none. An unknown or null
    // module gives an empty string, not the exception that a bad code raises.
    EXPECT_TRUE(LinhaDoModulo(tabela, QStringLiteral("KO")).isEmpty());
    EXPECT_TRUE(LinhaDoModulo(tabela, QString()).isEmpty());
    EXPECT_TRUE(LinhaDoModulo(vt_Remessa, QStringLiteral("NENHUM")).isEmpty());
}

TEST(ConstantesDelimitador, FuncoesDaBibliotecaSeparadasPorBarra)
{
    // Not the semicolon that separates the fields of the module rows.
    EXPECT_EQ(t_DelimitadorFuncoesDll, QChar(u'|'));
}
