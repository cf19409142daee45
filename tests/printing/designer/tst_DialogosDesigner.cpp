/*
 * Drives the page, variables and query dialogs of the layout designer through their widgets and
 * checks what reaches the layout held by TEdicaoLayout. For the page and variables dialogs, a
 * callback given to QuandoAbrir beforehand fills in and closes the dialog while the
 * DialogosDesigner function is still waiting for it. The query dialog is built directly and never
 * run modally, so its results are handed to AplicarConsultas by the test itself. Refusals are read
 * from the messages TDialogosTeste gathers, and a confirmed dialog must leave one entry on the
 * undo stack.
 */
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogoConsultasLayout.h"
#include "DialogosDesigner.h"
#include "DialogosTeste.h"
#include "EdicaoLayout.h"
#include "JanelaModalTeste.h"
#include "LayoutGuiaTeste.h"
#include "MathParser.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

// Turning the sheet swaps its sides and keeps the paper; a paper chosen
// lies when the page is landscape; confirmed, the set-up is one step.
TEST(DialogosDesigner, ConfigurarPagina)
{
    const TLayoutDocumento original = LayoutGuiaTeste();
    TEdicaoLayout edicao(original);
    // Must be registered before ConfigurarPagina is called, since that call returns after the
    // dialog has closed.
    QuandoAbrir<TdlgPaginaLayout>([](TdlgPaginaLayout *dialogo) {
        EXPECT_EQ(dialogo->cbTamanho->currentText(), QStringLiteral("A4 (210 x 297 mm)"));
        dialogo->rbPaisagem->setChecked(true);
        EXPECT_EQ(dialogo->edLargura->value(), 297);
        EXPECT_EQ(dialogo->edAltura->value(), 210);
        EXPECT_EQ(dialogo->cbTamanho->currentIndex(), 0);
        // The orientation outlives the change of paper: A5 is 148 x 210 upright, so with landscape
        // checked the sides must read 210 x 148.
        dialogo->cbTamanho->setCurrentIndex(1);  // A5
        EXPECT_EQ(dialogo->edLargura->value(), 210);
        EXPECT_EQ(dialogo->edAltura->value(), 148);
        // A height of 150 matches no listed paper at width 210, so the selection falls to the
        // custom entry while the typed sides stay.
        dialogo->edAltura->setValue(150);
        EXPECT_EQ(dialogo->cbTamanho->currentText(), QStringLiteral("Personalizado"));
        dialogo->edEsquerda->setValue(15);
        dialogo->accept();
    });
    ASSERT_TRUE(DialogosDesigner::ConfigurarPagina(edicao, nullptr));
    const TLayoutDocumento &layout = edicao.Layout();
    EXPECT_TRUE(layout.Paisagem);
    EXPECT_EQ(layout.Largura, 210);
    EXPECT_EQ(layout.Altura, 150);
    // The left margin alone was edited; the three values of 10 come from the guide layout and must
    // pass through the dialog untouched.
    EXPECT_EQ(layout.Margens, QMarginsF(15, 10, 10, 10));
    EXPECT_EQ(edicao.Pilha()->count(), 1);
    edicao.Pilha()->undo();
    // Comparing the saved form covers the whole document, so a side, margin or orientation left
    // behind by the undo would show here.
    EXPECT_EQ(edicao.Layout().Gravar(), original.Gravar());
}

// Margins that leave no room are refused and the dialog stays; cancelled,
// nothing changes.
TEST(DialogosDesigner, MargensSemEspacoRecusadas)
{
    TDialogosTeste dialogos;
    const TLayoutDocumento original = LayoutGuiaTeste();
    TEdicaoLayout edicao(original);
    QuandoAbrir<TdlgPaginaLayout>([&dialogos](TdlgPaginaLayout *dialogo) {
        // The boundary case: 110 + 100 equals the 210 width of the upright A4 page, so the content
        // width is exactly zero and must already be refused.
        dialogo->edEsquerda->setValue(110);
        dialogo->edDireita->setValue(100);
        dialogo->accept();
        EXPECT_TRUE(dialogo->isVisible());
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("As margens não deixam espaço para o conteúdo da página."));
        // The refused accept left the dialog open, so it has to be closed here for
        // ConfigurarPagina to return, this time with false.
        dialogo->reject();
    });
    EXPECT_FALSE(DialogosDesigner::ConfigurarPagina(edicao, nullptr));
    EXPECT_EQ(edicao.Layout().Gravar(), original.Gravar());
    EXPECT_EQ(edicao.Pilha()->count(), 0);
}

// The variables editor shows the "BARRA=" rule in its tool tip, refuses a
// variable whose expression does not compile (with the formula language's
// message) and stores the list as one step.
TEST(DialogosDesigner, EditarVariaveis)
{
    TDialogosTeste dialogos;
    TEdicaoLayout edicao(LayoutGuiaTeste());
    edicao.Conjuntos = ConjuntosGuiaTeste();
    QuandoAbrir<TdlgVariaveisLayout>([&dialogos](TdlgVariaveisLayout *dialogo) {
        EXPECT_TRUE(dialogo->tbVariaveis->horizontalHeaderItem(1)->toolTip().contains(QStringLiteral("BARRA=")));
        EXPECT_TRUE(dialogo->tbVariaveis->item(1, 1)->toolTip().contains(QStringLiteral("sétimo caractere")));
        // The guide layout brings two variables, so this one lands in row 2. The lower-case prefix
        // is still recognised: the complaint is about the unknown field VENCTO, not about the
        // prefix.
        dialogo->AdicionarLinha(QStringLiteral("LINHA"), QStringLiteral("barra=TB_Dados->VENCTO"));
        dialogo->accept();
        EXPECT_TRUE(dialogo->isVisible());
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.at(0).texto,
                  QStringLiteral("Variável LINHA: ") + EParserError::TextoErro(6, QStringLiteral("VENCTO")));
        // Differs from LINHA in letter case alone and still counts as a duplicate. Row 2 keeps its
        // bad expression at this point, yet the last message is about the repeated name.
        dialogo->AdicionarLinha(QStringLiteral("linha"), QStringLiteral("1"));
        dialogo->accept();
        EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Já existe uma variável com o nome linha."));
        // Both faults have to go before accept can succeed: the duplicate in row 3 is removed,
        // then the field name in row 2 is corrected.
        dialogo->tbVariaveis->removeRow(3);
        dialogo->tbVariaveis->item(2, 1)->setText(QStringLiteral("BARRA=TB_Dados->VENCIMENTO"));
        dialogo->accept();
    });
    ASSERT_TRUE(DialogosDesigner::EditarVariaveis(edicao, nullptr));
    ASSERT_EQ(edicao.Layout().Variaveis.size(), 3);
    EXPECT_EQ(edicao.Layout().Variaveis.at(2).Texto, QStringLiteral("BARRA=TB_Dados->VENCIMENTO"));
    EXPECT_EQ(edicao.Pilha()->count(), 1);
}

// ---- The query editor, on the database

class DialogoConsultas : public TesteBanco
{
protected:
    // The base set-up comes first because Banco() is used right after it. Two rows let a filter on
    // ID prove that the parameter was applied, and the accented name checks that text survives the
    // trip through the database.
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table TX_CONSULTA (ID integer not null, NOME varchar(30))"));
        Banco().Executar(QStringLiteral("insert into TX_CONSULTA (ID, NOME) values (1, 'Ana')"));
        Banco().Executar(QStringLiteral("insert into TX_CONSULTA (ID, NOME) values (2, 'Conceição')"));
    }
};

// A query is written, tested with a sample parameter (its rows shown, its
// columns handed to the field list), and stored as one step; an UPDATE is
// refused by the test before it runs, and cannot be confirmed.
TEST_P(DialogoConsultas, TestarEGravar)
{
    TDialogosTeste dialogos;
    const TLayoutDocumento original = LayoutGuiaTeste();
    TEdicaoLayout edicao(original);
    edicao.Conjuntos = ConjuntosGuiaTeste();
    TdlgConsultasLayout dialogo(edicao.Layout().Consultas);
    dialogo.DefinirConexao(AliasPadrao);
    EXPECT_EQ(dialogo.edNome->text(), QStringLiteral("qryExtra"));

    dialogo.Adicionar();
    EXPECT_EQ(dialogo.edNome->text(), QStringLiteral("qryConsulta2"));
    dialogo.edSQL->setPlainText(QStringLiteral("select ID, NOME from TX_CONSULTA where ID = :ID"));
    // The parameter table follows the SQL text as soon as it is set, with one row for :ID, so a
    // sample value can be typed before testing.
    ASSERT_EQ(dialogo.tbParametros->rowCount(), 1);
    EXPECT_EQ(dialogo.tbParametros->item(0, 0)->text(), QStringLiteral("ID"));
    dialogo.tbParametros->item(0, 1)->setText(QStringLiteral("2"));
    ASSERT_TRUE(dialogo.Testar());
    ASSERT_EQ(dialogo.tbResultado->rowCount(), 1);
    EXPECT_EQ(dialogo.tbResultado->item(0, 1)->text(), QStringLiteral("Conceição"));
    // The list holds two queries, but qryExtra was not tested and therefore contributes no
    // columns.
    ASSERT_EQ(dialogo.Colunas().size(), 1);
    EXPECT_EQ(dialogo.Colunas().at(0).Nome, QStringLiteral("qryConsulta2"));
    // Servers differ in the letter case they give unquoted column names, so the names are compared
    // in upper case.
    EXPECT_EQ(dialogo.Colunas().at(0).Colunas.join(',').toUpper(), QStringLiteral("ID,NOME"));

    // Another query that writes: refused before it runs, and not storable.
    dialogo.Adicionar();
    dialogo.edSQL->setPlainText(QStringLiteral("update TX_CONSULTA set NOME = 'x'"));
    EXPECT_FALSE(dialogo.Testar());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Testar Consulta"));
    dialogo.accept();
    // A dialog that was never closed has the result Rejected, so this shows that accept did not go
    // through.
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_TRUE(dialogos.mensagens.at(1).texto.startsWith(QStringLiteral("Consulta qryConsulta3: ")));
    // Both original names must still differ from 'x', which proves that neither the test nor the
    // attempt to confirm ran the update.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TX_CONSULTA where NOME <> 'x'")).toInt(), 2);
    // Drops qryConsulta3, the query being shown; while it stayed in the list, the accept further
    // down would be refused again.
    dialogo.Remover();

    // The sample typed for :ID stays when another query is shown and back.
    dialogo.lstConsultas->setCurrentRow(0);
    dialogo.lstConsultas->setCurrentRow(1);
    EXPECT_EQ(dialogo.tbParametros->item(0, 1)->text(), QStringLiteral("2"));

    dialogo.accept();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    ASSERT_TRUE(DialogosDesigner::AplicarConsultas(edicao, dialogo.Consultas(), dialogo.Colunas()));
    ASSERT_EQ(edicao.Layout().Consultas.size(), 2);
    EXPECT_EQ(edicao.Layout().Consultas.at(1).Nome, QStringLiteral("qryConsulta2"));
    EXPECT_EQ(edicao.Pilha()->count(), 1);
    // The checks now know the tested columns.
    const auto conhecidos = [&] {
        return ValidacaoLayout::ComConsultasTestadas(edicao.Layout(), edicao.Conjuntos, edicao.ConsultasTestadas);
    };
    // An empty string means the expression is valid; an unknown column gives error 6 with the
    // column's name.
    EXPECT_EQ(ValidacaoLayout::Expressao(QStringLiteral("qryConsulta2->NOME"), edicao.Layout(), conhecidos()), QString());
    EXPECT_EQ(ValidacaoLayout::Expressao(QStringLiteral("qryConsulta2->CPF"), edicao.Layout(), conhecidos()),
              EParserError::TextoErro(6, QStringLiteral("CPF")));
    edicao.Pilha()->undo();
    EXPECT_EQ(edicao.Layout().Gravar(), original.Gravar());
    // With qryConsulta2 undone, what remains is the guide's two data sets; the untested qryExtra
    // adds none.
    EXPECT_EQ(conhecidos().size(), 2);
}

// Runs the query test once for each server in ServidoresDeTeste, with NomeServidorTeste supplying
// the name shown for each run.
INSTANTIATE_TEST_SUITE_P(Servidores, DialogoConsultas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
