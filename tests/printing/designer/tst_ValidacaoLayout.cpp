/*
 * Checks the layout validation at growing scope: a single expression, an expression seen from
 * inside a layout, repeated names, a whole layout, and a query run on the test servers. The checks
 * on expressions and layouts answer with a text that is empty when nothing is wrong, so the tests
 * compare whole messages. Faults are put into a new guide layout each time, which keeps one from
 * hiding another. Testing a query works differently: it returns columns and rows, and throws for a
 * statement it does not allow.
 */
#include "BancoTeste.h"
#include "LayoutGuiaTeste.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "LayoutDocumento.h"
#include "MathParser.h"
#include "ValidacaoLayout.h"

#include <gtest/gtest.h>


// One expression at a time, over the guide's data sets: what prints
// compiles; what would fail is refused with the formula language's own
// message.
TEST(ValidacaoLayout, ExpressaoComOsConjuntosEAsFuncoes)
{
    struct Caso {
        const char *nome;
        const char *expressao;
        QString erro;  // empty: compiles
    };
    // Only the main data set's fields may stand alone: "juros" compiles, in lower case too, while
    // VENCIMENTO belongs to another set and counts as an unknown name (error 0). A missing field
    // is error 6, and a missing set is error 7 with its name in capitals. The last two cases go
    // together: a call to an unregistered function is refused, but the same characters inside
    // quotes are only text.
    const Caso casos[] = {
        {"campos de dois conjuntos", "TB_Detalhes->VALOR + TB_Dados->TOTAL", {}},
        {"com o prefixo DS_", "DS_TB_Detalhes->MULTA", {}},
        {"campo do mestre sozinho", "juros * 2", {}},
        {"funcao do relatorio", "VALOR_EXTENSO(TB_Dados->TOTAL; TRUE)", {}},
        {"pagina e total", "IF(PAGINA = PAGECOUNT; 'fim'; '')", {}},
        {"vazia", "", {}},
        {"campo que nao existe", "TB_Dados->NAOEXISTE", EParserError::TextoErro(6, QStringLiteral("NAOEXISTE"))},
        {"conjunto que nao existe", "TB_Outro->VALOR", EParserError::TextoErro(7, QStringLiteral("TB_OUTRO"))},
        {"nome desconhecido", "VALOR_ERRADO + 1", EParserError::TextoErro(0, QStringLiteral("VALOR_ERRADO"))},
        {"campo de outro conjunto sozinho", "VENCIMENTO", EParserError::TextoErro(0, QStringLiteral("VENCIMENTO"))},
        {"parenteses", "(1 + 2", EParserError::TextoErro(1, QString())},
        {"funcao de pagamento nao publicada", "Linha001(1)", QStringLiteral("Função 'Linha001' não encontrada")},
        {"linha digitavel nao publicada", "LinhaDigitavel('1')", QStringLiteral("Função 'LinhaDigitavel' não encontrada")},
        {"funcao que ninguem registrou", "1 + SEM_SUCESSOR(2)", QStringLiteral("Função 'SEM_SUCESSOR' não encontrada")},
        {"chamada dentro de um texto", "'SEM_SUCESSOR(2)'", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ValidacaoLayout::Expressao(QString::fromUtf8(c.expressao), ConjuntosGuiaTeste()), c.erro);
    }
}

// Inside a layout the master is the detail band's data set, the layout's
// variables are names, and an untested query is taken on trust until its
// test gives its columns.
TEST(ValidacaoLayout, ExpressaoDentroDoLayout)
{
    TLayoutDocumento layout = LayoutGuiaTeste();
    // With the detail band on TB_Dados, the bare VENCIMENTO that the test above refuses becomes a
    // field of the main data.
    layout.Bandas[1].Banda.Dados = QStringLiteral("TB_Dados");
    const QList<TCamposConjunto> guia = ConjuntosGuiaTeste();
    EXPECT_EQ(ValidacaoLayout::Expressao(QStringLiteral("VENCIMENTO"), layout, guia), QString());
    EXPECT_EQ(ValidacaoLayout::Expressao(QStringLiteral("DOBRO + 1"), layout, guia), QString());
    // The same expression without the layout is refused, which shows that DOBRO is known only
    // through the layout's variables.
    EXPECT_EQ(ValidacaoLayout::Expressao(QStringLiteral("DOBRO + 1"), guia),
              EParserError::TextoErro(0, QStringLiteral("DOBRO")));
    // The spaces around the arrow are part of the case: the query's name must still be recognised.
    EXPECT_EQ(ValidacaoLayout::Expressao(QStringLiteral("qryExtra -> QUALQUER"), layout, guia), QString());

    QList<TCamposConjunto> testada = guia;
    // Once the query is listed with its columns it is held to them: NOME passes and QUALQUER,
    // accepted a moment ago, becomes a missing field.
    testada.append({QStringLiteral("qryExtra"), {QStringLiteral("NOME")}});
    EXPECT_EQ(ValidacaoLayout::Expressao(QStringLiteral("qryExtra->NOME"), layout, testada), QString());
    EXPECT_EQ(ValidacaoLayout::Expressao(QStringLiteral("qryExtra->QUALQUER"), layout, testada),
              EParserError::TextoErro(6, QStringLiteral("QUALQUER")));
}

// Names must be unique across the whole layout, not just within a band, and case does not tell
// them apart; components and bands each have their own message.
TEST(ValidacaoLayout, NomesRepetidos)
{
    TLayoutDocumento layout = LayoutGuiaTeste();
    EXPECT_EQ(ValidacaoLayout::NomesRepetidos(layout), QString());

    // Components without a name are many and fine.
    layout.Bandas[0].Componentes.append(ComponenteTeste(TTipoComponente::Rotulo, QString()));
    // A second unnamed component, in another band: if empty names were compared, these two would
    // clash.
    layout.Bandas[2].Componentes.append(ComponenteTeste(TTipoComponente::Rotulo, QString()));
    EXPECT_EQ(ValidacaoLayout::NomesRepetidos(layout), QString());

    // One name in two bands, in another case.
    layout.Bandas[2].Componentes.append(ComponenteTeste(TTipoComponente::Rotulo, QStringLiteral("rotulo_titulo")));
    EXPECT_EQ(ValidacaoLayout::NomesRepetidos(layout), QStringLiteral("Já existe um componente com o nome rotulo_titulo."));
    // The check of the whole layout includes this one and passes its message on unchanged, without
    // naming a place in front.
    EXPECT_EQ(ValidacaoLayout::Layout(layout, ConjuntosGuiaTeste()), ValidacaoLayout::NomesRepetidos(layout));

    // Starts from a clean guide, because the component clash above would still be in the other
    // layout.
    TLayoutDocumento bandas = LayoutGuiaTeste();
    // Clashes with the guide's "Sumario"; the message quotes the spelling of the band added.
    bandas.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("SUMARIO"), 5);
    EXPECT_EQ(ValidacaoLayout::NomesRepetidos(bandas), QStringLiteral("Já existe uma banda com o nome SUMARIO."));
}

// The whole layout: each fault, put into a layout that is otherwise fine,
// is found and named where it is.
TEST(ValidacaoLayout, LayoutInteiro)
{
    // The untouched guide must pass first; only then can an error below be put down to the change
    // made by its case.
    EXPECT_EQ(ValidacaoLayout::Layout(LayoutGuiaTeste(), ConjuntosGuiaTeste()), QString());

    // estragar changes one thing in the layout it is given, and erro is the complete message
    // expected for it.
    struct Caso {
        const char *nome;
        std::function<void(TLayoutDocumento &)> estragar;
        QString erro;
    };
    const QString campoInexistente = EParserError::TextoErro(6, QStringLiteral("NAOEXISTE"));
    // Expression and field errors are prefixed with the band, component or variable they were
    // found in; errors about a band's data carry the name in the sentence itself. In the bar code
    // case, 101.25 mm is 405 widths of 0.25 mm, shown with one decimal as 101,3; the box of 100 mm
    // falls 1.25 mm short.
    const Caso casos[] = {
        {"condicao da banda",
         [](TLayoutDocumento &l) { l.Bandas[1].Banda.ImprimirSe = QStringLiteral("TB_Dados->NAOEXISTE > 0"); },
         QStringLiteral("Banda Detalhe (imprimir se): ") + campoInexistente},
        {"grupo da banda", [](TLayoutDocumento &l) { l.Bandas[1].Banda.Grupo = QStringLiteral("(TB_Dados->TOTAL"); },
         QStringLiteral("Banda Detalhe (agrupar por): ") + EParserError::TextoErro(1, QString())},
        {"expressao do componente",
         [](TLayoutDocumento &l) { l.Bandas[2].Componentes[0].Texto = QStringLiteral("TB_Dados->NAOEXISTE"); },
         QStringLiteral("Componente EXPR_TOTAL: ") + campoInexistente},
        {"variavel de barras em minusculas",
         [](TLayoutDocumento &l) { l.Variaveis[1].Texto = QStringLiteral("barra=TB_Dados->NAOEXISTE"); },
         QStringLiteral("Variável CODIGO: ") + campoInexistente},
        {"campo que o conjunto nao tem",
         [](TLayoutDocumento &l) { l.Bandas[1].Componentes[0].Campo = QStringLiteral("VENCIMENTO"); },
         QStringLiteral("Componente CAMPO_VALOR: O campo VENCIMENTO do layout não existe nos dados principais.")},
        {"banda de conjunto nao entregue",
         [](TLayoutDocumento &l) { l.Bandas[1].Banda.Dados = QStringLiteral("TB_Parcelas"); },
         QStringLiteral("O layout usa o conjunto de dados TB_Parcelas, que não foi entregue à impressão.")},
        // A guide's 44 digits at the narrowest bar take 101.25 mm.
        {"caixa de barras curta demais",
         [](TLayoutDocumento &l) { l.Bandas[2].Componentes[1].Caixa.setWidth(100); },
         QStringLiteral("Componente BARRAS: A caixa do código de barras é curta demais: tem 100,0 mm de largura e o "
                        "código de 44 dígitos precisa de 101,3 mm com a barra fina de 0,25 mm. Aumente a largura da "
                        "caixa.")},
        {"sub-detalhe sem dados",
         [](TLayoutDocumento &l) { l.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Itens"), 5); },
         QStringLiteral("A banda Itens do layout não diz de que dados é.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TLayoutDocumento layout = LayoutGuiaTeste();
        c.estragar(layout);
        EXPECT_EQ(ValidacaoLayout::Layout(layout, ConjuntosGuiaTeste()), c.erro);
    }

    // A query that is not one SELECT, named, with the statement check's message.
    TLayoutDocumento grava = LayoutGuiaTeste();
    grava.Consultas[0].SQL = QStringLiteral("update PESSOA set NOME = 'x'");
    const QString erro = ValidacaoLayout::Layout(grava, ConjuntosGuiaTeste());
    // Only the prefix is compared, since the rest of the text belongs to the statement check.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Consulta qryExtra: "))) << erro.toStdString();
}

// ---- The query editor's test, on the database

class ValidacaoConsulta : public TesteBanco
{
protected:
    // The base class goes first, as the table is created through the connection Banco gives.
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table TX_DESIGNER (ID integer not null, NOME varchar(30))"));
        Banco().Executar(QStringLiteral("insert into TX_DESIGNER (ID, NOME) values (1, 'Ana')"));
        // The accented name shows whether text survives the way to the server and back; having two
        // rows lets the filter in the test prove itself.
        Banco().Executar(QStringLiteral("insert into TX_DESIGNER (ID, NOME) values (2, 'Conceição')"));
    }
};

TEST_P(ValidacaoConsulta, SelectComParametrosDeAmostra)
{
    // The sample value is matched to :ID by name. With 2 only the second row may come back.
    const TResultadoSQL resultado = ValidacaoLayout::TestarConsulta(
        QStringLiteral("select ID, NOME from TX_DESIGNER where ID = :ID"), {{QStringLiteral("ID"), 2}}, AliasPadrao);
    // An ASSERT, because the at calls that follow need both columns to be there.
    ASSERT_EQ(resultado.Colunas.size(), 2);
    // Servers differ in the case they give to unquoted column names, so the comparison is made in
    // capitals.
    EXPECT_EQ(resultado.Colunas.at(1).toUpper(), QStringLiteral("NOME"));
    ASSERT_EQ(resultado.Linhas.size(), 1);
    EXPECT_EQ(resultado.Linhas.at(0).at(1).toString(), QStringLiteral("Conceição"));
}

// A statement that writes never reaches a server: it is refused before any
// connection is looked at (this one does not exist), and the table is as it
// was.
TEST_P(ValidacaoConsulta, AlteracaoRecusadaAntesDeExecutar)
{
    // The third text begins as a valid SELECT and hides a second statement after the semicolon, so
    // looking at the first word alone would let it through.
    for (const char *sql : {"update TX_DESIGNER set NOME = 'x'", "delete from TX_DESIGNER",
                            "select ID from TX_DESIGNER; delete from TX_DESIGNER"}) {
        SCOPED_TRACE(sql);
        // Had the connection been looked up first, its absence would have raised some other error;
        // getting ESQLNaoPermitido shows the order of the checks.
        EXPECT_THROW(ValidacaoLayout::TestarConsulta(QString::fromUtf8(sql), {}, QStringLiteral("SEM_CONEXAO")),
                     ESQLNaoPermitido);
        // Repeated on the real connection, where a statement let through would actually run.
        EXPECT_THROW(ValidacaoLayout::TestarConsulta(QString::fromUtf8(sql), {}, AliasPadrao), ESQLNaoPermitido);
    }
    // One count covers both kinds of damage: after the update no name would differ from 'x', and
    // after a delete no row would be left, so either would give 0 instead of 2.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TX_DESIGNER where NOME <> 'x'")).toInt(), 2);
}

// Runs each test of the class once per server in the list, with the server's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Servidores, ValidacaoConsulta, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
