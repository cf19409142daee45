/*
 * Drives the editors a grid opens inside its cells with simulated keys and clicks, over a small
 * in-memory set of instalments. The fixture's Digitar opens a cell's editor and types into it, and
 * Confirmar presses Tab and tells whether the editor closed. A refused entry leaves the stored
 * value alone and adds a message to dialogos, so the tests look at both. Stored values are read
 * through the edit role and shown ones through TextoExibido, which differ most in pick lists,
 * where a code is kept and a description shown. The last suite feeds such a list from a real table
 * on each test server.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EditoresGrade.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <utility>

// A schedule of instalments edited inside the grid's cells, as a clerk
// types: due dates, amounts with the Brazilian comma, a masked code and tick
// boxes.

TEST(EditoresGradeNumero, NumeroDigitadoComVirgula)
{
    struct Caso
    {
        const char *texto;
        bool valido;
        double valor;
    };
    // Dots are accepted only where they part full groups of three digits: 1.234.567,8 is
    // 1234567.8, but 12.5, 1.2,3 and 1.234.56 are refused. Spaces around the number are ignored,
    // and a comma needs a digit before it, so ",5" is refused.
    const Caso casos[] = {
        {"1234,56", true, 1234.56}, {"1.234,56", true, 1234.56}, {"1.234.567,8", true, 1234567.8},
        {"-12", true, -12},         {" 0,5 ", true, 0.5},        {"1234", true, 1234},
        {"12.5", false, 0},         {"1.2,3", false, 0},         {"1,2,3", false, 0},
        {",5", false, 0},           {"-", false, 0},             {"", false, 0},
        {"1.234.56", false, 0},     {"12a", false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<double> valor = NumeroBrasileiro(QString::fromUtf8(c.texto));
        ASSERT_EQ(valor.has_value(), c.valido);
        // The assertion above has already matched the presence of a value with c.valido, so the
        // optional is read only when it holds one.
        if (c.valido) {
            EXPECT_DOUBLE_EQ(*valor, c.valor);
        }
    }
}

// Shows a grid over four instalments. Grid rows count from 0 and PARCELA from 1, so row 1 is
// instalment 2.
class EditoresGrade : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TemQApplication());
        dados.AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
        dados.AdicionarCampo(
            NovoCampo(QStringLiteral("VENCIMENTO"), QMetaType::QDateTime, QStringLiteral("Vencimento")));
        TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
        valor.FormatoExibicao = QStringLiteral("#,##0.00");
        dados.AdicionarCampo(valor);
        TCampo cep = NovoCampo(QStringLiteral("CEP"), QMetaType::QString, QStringLiteral("CEP"));
        // The dot and the dash belong to the mask and not to the value: the stored 04567000 is
        // shown as 04.567-000.
        cep.MascaraEdicao = QStringLiteral("99.999-999;0; ");
        dados.AdicionarCampo(cep);
        dados.AdicionarCampo(NovoCampo(QStringLiteral("PAGO"), QMetaType::Bool, QStringLiteral("Pago")));
        dados.AdicionarCampo(NovoCampo(QStringLiteral("SELECIONADO"), QMetaType::Int, QStringLiteral("Sel.")));
        TCampo quitado = NovoCampo(QStringLiteral("QUITADO"), QMetaType::Bool, QStringLiteral("Quitado"));
        // QUITADO gets the editable tick style below but its field is read-only, while ISENTO has
        // a writable field and the plain tick style. Either one alone must stop a click.
        quitado.SomenteLeitura = true;
        dados.AdicionarCampo(quitado);
        dados.AdicionarCampo(NovoCampo(QStringLiteral("ISENTO"), QMetaType::Bool, QStringLiteral("Isento")));
        dados.AdicionarCampo(NovoCampo(QStringLiteral("SITUACAO"), QMetaType::Int, QStringLiteral("Situação")));
        // The fields are all declared before the data is created, and the rows come after it.
        dados.CriarDados();
        // The tests rely on these values: row 1 has VALOR 2469, row 3 has situation 4, and PAGO
        // starts true in rows 1 and 3 only. QUITADO is never assigned.
        for (int parcela = 1; parcela <= 4; ++parcela) {
            dados.Adicionar();
            dados.DefinirValor(QStringLiteral("PARCELA"), parcela);
            dados.DefinirValor(QStringLiteral("VENCIMENTO"),
                               QDateTime(QDate(2024, parcela, 10), QTime(8, 30)));
            dados.DefinirValor(QStringLiteral("VALOR"), 1234.5 * parcela);
            dados.DefinirValor(QStringLiteral("CEP"), QStringLiteral("04567000"));
            dados.DefinirValor(QStringLiteral("PAGO"), parcela % 2 == 0);
            dados.DefinirValor(QStringLiteral("SELECIONADO"), 0);
            dados.DefinirValor(QStringLiteral("ISENTO"), false);
            dados.DefinirValor(QStringLiteral("SITUACAO"), parcela);
            dados.Gravar();
        }
        dados.Primeiro();
        grade.setModel(&dados);
        for (const char *nome : {"PAGO", "SELECIONADO", "QUITADO"})
            grade.DefinirEstiloColuna(QString::fromLatin1(nome), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
        grade.DefinirEstiloColuna(QStringLiteral("ISENTO"), TGradeKolt::TEstiloColuna::Marcacao);
        grade.resize(900, 200);
        // The grid is shown because the tests click at the centre of a cell's visible rectangle
        // and type into live editors.
        grade.show();
    }

    // Goes through the grid's own model, not through dados, and finds the column by its field
    // name, so no test depends on the column order.
    QModelIndex Celula(int linha, const char *campo)
    {
        return grade.model()->index(linha, grade.IndiceColuna(QString::fromLatin1(campo)));
    }

    // The edit role gives the stored value, such as the code of a list column, and not the text on
    // the screen.
    QVariant Valor(int linha, const char *campo) { return Celula(linha, campo).data(Qt::EditRole); }

    // Opens the cell's editor and types into it; the editor, still open.
    template <class TEditor>
    TEditor *Digitar(const QModelIndex &celula, const QString &texto, bool apagarAntes = true)
    {
        grade.setCurrentIndex(celula);
        grade.edit(celula);
        // indexWidget also returns the editor open on a cell, and null once it is closed;
        // Confirmar uses the same call to tell whether the entry was accepted.
        auto *editor = qobject_cast<TEditor *>(grade.indexWidget(celula));
        if (editor == nullptr) {
            // The fatal assertions of the test library need a function that returns void, so a
            // failure is recorded by hand and null returned for the caller to check.
            ADD_FAILURE() << "sem editor";
            return nullptr;
        }
        if (apagarAntes) {
            // Only a line edit is emptied. A QDateEdit keeps the date it opened with and the keys
            // are typed over it.
            if constexpr (std::is_same_v<TEditor, QLineEdit>)
                editor->clear();
        }
        QTest::keyClicks(editor, texto);
        return editor;
    }

    // Tab: the editor's text taken and the editor closed, unless refused.
    bool Confirmar(QWidget *editor, const QModelIndex &celula)
    {
        // After an accepted Tab the editor may already be on its way to deletion, so it is not
        // touched again; a refused one is fetched afresh from the cell.
        QTest::keyClick(editor, Qt::Key_Tab);
        if (grade.indexWidget(celula) == nullptr)
            return true;
        // Escape abandons the refused text. Without it the editor would still be open when the
        // next case tries to open its own.
        QTest::keyClick(grade.indexWidget(celula), Qt::Key_Escape);
        EXPECT_EQ(grade.indexWidget(celula), nullptr);
        return false;
    }

    // Members are destroyed in reverse order: the grid goes first, then the data set it shows,
    // then the dialog recorder.
    TDialogosTeste dialogos;
    TConjuntoDados dados{QStringLiteral("cdsParcelas")};
    TGradeKolt grade;
};

// Due dates are typed as every date of the program; the time of day stays.
TEST_F(EditoresGrade, VencimentoDigitadoComoAsDatasDoPrograma)
{
    struct Caso
    {
        const char *nome;
        QString digitado;
        bool apagar;          // Delete first: the date emptied
        QVariant esperado;    // invalid: refused, the value stays
    };
    const QDateTime antes(QDate(2024, 1, 10), QTime(8, 30));
    // There are three outcomes. QVariant() is invalid and means refused; a QVariant made from a
    // bare type is valid but null and means accepted and emptied; the others carry the date.
    // Typing 15032024 over 10/01/2024 08:30 gives 15/03/2024 08:30, and 5/4/24 is read day first,
    // as 5 April 2024.
    const Caso casos[] = {
        {"só dígitos", QStringLiteral("15032024"), false, QDateTime(QDate(2024, 3, 15), QTime(8, 30))},
        {"ano com dois dígitos", QStringLiteral("150324"), false, QDateTime(QDate(2024, 3, 15), QTime(8, 30))},
        {"com barras curtas", QStringLiteral("5/4/24"), false, QDateTime(QDate(2024, 4, 5), QTime(8, 30))},
        {"data que não existe", QStringLiteral("31022024"), false, QVariant()},
        {"apagada", QString(), true, QVariant(QMetaType(QMetaType::QDateTime))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case changes the cell, so all of them start again from the same date and time.
        dados.IrPara(0);
        dados.Editar();
        dados.DefinirValor(QStringLiteral("VENCIMENTO"), antes);
        dados.Gravar();
        // The list is emptied so that the count below covers this case alone.
        dialogos.mensagens.clear();
        const QModelIndex celula = Celula(0, "VENCIMENTO");
        auto *editor = Digitar<QDateEdit>(celula, c.digitado);
        ASSERT_NE(editor, nullptr);
        if (c.apagar)
            QTest::keyClick(editor, Qt::Key_Delete);
        const bool aceito = Confirmar(editor, celula);
        EXPECT_EQ(aceito, c.esperado.isValid());
        if (!c.esperado.isValid()) {
            // The size is asserted fatally because the next line reads the first message.
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Data inválida"));
            EXPECT_EQ(Valor(0, "VENCIMENTO"), antes);
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            // Nullness is compared first, so an emptied date is told apart from a wrong one before
            // any conversion.
            EXPECT_EQ(Valor(0, "VENCIMENTO").isNull(), c.esperado.isNull());
            if (!c.esperado.isNull()) {
                EXPECT_EQ(Valor(0, "VENCIMENTO").toDateTime(), c.esperado.toDateTime());
            }
        }
    }
    // Row 1 was never edited: it still has its 10 February 08:30, shown with the seconds.
    EXPECT_EQ(grade.TextoExibido(Celula(1, "VENCIMENTO")), QStringLiteral("10/02/2024 08:30:00"));
}

// Amounts take the Brazilian comma, in the field's two decimals.
TEST_F(EditoresGrade, ValorComVirgulaBrasileira)
{
    const QModelIndex celula = Celula(1, "VALOR");
    grade.edit(celula);
    auto *aberto = qobject_cast<QLineEdit *>(grade.indexWidget(celula));
    ASSERT_NE(aberto, nullptr);
    EXPECT_EQ(aberto->text(), QStringLiteral("2469,00")) << "o valor da célula, sem pontos de milhar";
    // Leaves without saving, so that the loop below can open the cell's editor anew.
    QTest::keyClick(aberto, Qt::Key_Escape);

    struct Caso
    {
        const char *nome;
        QString digitado;
        bool comPontoDoTeclado;   // the keypad's dot, then "75"
        QVariant esperado;        // invalid: refused
    };
    // Some keys are stopped while typing: the last 5 of 10,005 never enters, leaving 10,00, and
    // the x of 7x0 is dropped, leaving 70. Others are judged only on Tab: 1.2,3 can be typed but
    // its dot does not part three digits, so it is refused.
    const Caso casos[] = {
        {"vírgula", QStringLiteral("1234,56"), false, 1234.56},
        {"pontos de milhar", QStringLiteral("1.234,5"), false, 1234.5},
        {"negativo", QStringLiteral("-12"), false, -12.0},
        {"terceira casa não entra", QStringLiteral("10,005"), false, 10.0},
        {"ponto do teclado numérico", QStringLiteral("99"), true, 99.75},
        {"letras não entram", QStringLiteral("7x0"), false, 70.0},
        {"pontos fora do lugar", QStringLiteral("1.2,3"), false, QVariant()},
        {"vazio", QString(), false, QVariant(QMetaType(QMetaType::Double))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.mensagens.clear();
        // The cell is not reset between cases, so the value before is read each time. The refused
        // 1.2,3 must leave the 70 of the case before it.
        const double antes = Valor(1, "VALOR").toDouble();
        auto *editor = Digitar<QLineEdit>(celula, c.digitado);
        ASSERT_NE(editor, nullptr);
        if (c.comPontoDoTeclado) {
            // The keypad modifier sets this dot apart from the one typed in 1.234,5: here it
            // stands for the decimal comma, so 99, dot and 75 make 99.75.
            QTest::keyClick(editor, Qt::Key_Period, Qt::KeypadModifier);
            QTest::keyClicks(editor, QStringLiteral("75"));
        }
        const bool aceito = Confirmar(editor, celula);
        EXPECT_EQ(aceito, c.esperado.isValid());
        if (!c.esperado.isValid()) {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Valor inválido"));
            EXPECT_EQ(Valor(1, "VALOR").toDouble(), antes);
        } else if (c.esperado.isNull()) {
            EXPECT_TRUE(Valor(1, "VALOR").isNull());
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(Valor(1, "VALOR").toDouble(), c.esperado.toDouble());
        }
    }
    // The last case left the amount null, so a known value is stored before the shown text is
    // checked.
    dados.IrPara(1);
    dados.Editar();
    dados.DefinirValor(QStringLiteral("VALOR"), 1234.56);
    dados.Gravar();
    EXPECT_EQ(grade.TextoExibido(Celula(1, "VALOR")), QStringLiteral("1.234,56"));
}

// A masked code shows its literals while typed and is kept without them,
// as its mask says.
TEST_F(EditoresGrade, CodigoComMascara)
{
    const QModelIndex celula = Celula(2, "CEP");
    grade.edit(celula);
    auto *editor = qobject_cast<QLineEdit *>(grade.indexWidget(celula));
    ASSERT_NE(editor, nullptr);
    // displayText includes the literals of the mask, which the stored value does not have.
    EXPECT_EQ(editor->displayText(), QStringLiteral("04.567-000"));
    // The cursor goes to the first place so that the digits fill the mask from the left.
    editor->setCursorPosition(0);
    editor->clear();
    // The letter is dropped because the mask has only digit places: 01310a100 leaves 01310100,
    // shown as 01.310-100. The field is text, so its leading zero survives.
    QTest::keyClicks(editor, QStringLiteral("01310a100"));
    EXPECT_EQ(editor->displayText(), QStringLiteral("01.310-100"));
    EXPECT_TRUE(Confirmar(editor, celula));
    EXPECT_EQ(Valor(2, "CEP").toString(), QStringLiteral("01310100"));
}

// Tick boxes turn over with a click or Space, a numeric one between 1 and
// 0; a read-only field, a read-only tick column and a grid that edits
// nothing stay as they are.
TEST_F(EditoresGrade, MarcacaoViraComCliqueOuEspaco)
{
    // visualRect is given in viewport coordinates, and the viewport is the widget that receives
    // the clicks.
    const auto clicar = [&](int linha, const char *campo) {
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, grade.visualRect(Celula(linha, campo)).center());
    };
    // Row 0 is instalment 1, which starts unpaid, so the first click gives true and the second
    // takes it back.
    clicar(0, "PAGO");
    EXPECT_EQ(Valor(0, "PAGO"), QVariant(true));
    clicar(0, "PAGO");
    EXPECT_EQ(Valor(0, "PAGO"), QVariant(false));
    clicar(2, "SELECIONADO");
    EXPECT_EQ(Valor(2, "SELECIONADO"), QVariant(1));
    // Space acts on the current cell, so the cell is made current first and the key sent to the
    // grid itself.
    grade.setCurrentIndex(Celula(2, "SELECIONADO"));
    QTest::keyClick(&grade, Qt::Key_Space);
    EXPECT_EQ(Valor(2, "SELECIONADO"), QVariant(0));
    EXPECT_EQ(grade.indexWidget(Celula(2, "SELECIONADO")), nullptr) << "nenhum editor aberto";

    clicar(1, "QUITADO");
    clicar(1, "ISENTO");
    // QUITADO was never given a value, so it is read as a bool, where null also counts as false.
    // ISENTO was stored as false and is compared exactly.
    EXPECT_FALSE(Valor(1, "QUITADO").toBool());
    EXPECT_EQ(Valor(1, "ISENTO"), QVariant(false));
    // This holds for the whole grid from here on, so it comes last. Row 3 is instalment 4, already
    // paid, and the click must leave it true.
    grade.setEditTriggers(QAbstractItemView::NoEditTriggers);
    clicar(3, "PAGO");
    EXPECT_EQ(Valor(3, "PAGO"), QVariant(true));
}

// The situation of an instalment is chosen from a fixed list: the cell keeps
// the code and shows the description; typed letters jump in the list; a
// text that is not in it is refused with the grid's message.
TEST_F(EditoresGrade, ListaFixaGuardaOCodigoEMostraADescricao)
{
    TEditoresGrade *editores = EditoresDaGrade(grade);
    ASSERT_NE(editores, nullptr);
    // The column is named in lower case here and in upper case elsewhere; both must reach the same
    // field. No entry has code 4, which row 3 holds, so that cell falls back to showing 4.
    editores->DefinirListaFixa(QStringLiteral("situacao"), {{1, QStringLiteral("Em aberto")},
                                                            {2, QStringLiteral("Pago")},
                                                            {3, QStringLiteral("Parcelado")},
                                                            {5, QStringLiteral("Cancelado")}});
    EXPECT_EQ(editores->TipoEditor(Celula(0, "SITUACAO")), TEditoresGrade::TTipoEditor::Lista);
    EXPECT_EQ(grade.TextoExibido(Celula(1, "SITUACAO")), QStringLiteral("Pago"));
    EXPECT_EQ(grade.TextoExibido(Celula(3, "SITUACAO")), QStringLiteral("4")) << "código fora da lista: o código";
    EXPECT_EQ(grade.TextoExibido(Celula(1, "PARCELA")), QStringLiteral("2")) << "as outras colunas não mudam";

    // Typed letters make the first entry that begins with them current.
    const QModelIndex celula = Celula(0, "SITUACAO");
    grade.setCurrentIndex(celula);
    grade.edit(celula);
    auto *lista = qobject_cast<QComboBox *>(grade.indexWidget(celula));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->currentText(), QStringLiteral("Em aberto"));
    lista->showPopup();
    // Only the typed text is cleared. Calling clear() on the combo box itself would remove its
    // entries.
    lista->lineEdit()->clear();
    // Case does not matter in the search: "pa" fits both Pago and Parcelado and stops at the
    // first, and the added "r" leaves only Parcelado.
    QTest::keyClicks(lista->lineEdit(), QStringLiteral("pa"));
    EXPECT_EQ(lista->view()->currentIndex().data().toString(), QStringLiteral("Pago"));
    QTest::keyClicks(lista->lineEdit(), QStringLiteral("r"));
    EXPECT_EQ(lista->view()->currentIndex().data().toString(), QStringLiteral("Parcelado"));
    // The popup is closed first so that Escape reaches the cell's editor. Moving through the list
    // must not have changed the stored 1.
    lista->hidePopup();
    QTest::keyClick(lista, Qt::Key_Escape);
    EXPECT_EQ(Valor(0, "SITUACAO"), QVariant(1));

    struct Caso
    {
        const char *nome;
        QString digitado;
        QVariant esperado;   // invalid: refused, the code stays
    };
    // Entries are matched by description: "Parc" is completed to Parcelado and stores 3, while "2"
    // is refused although 2 is a valid code. Emptying the text is accepted and stores null.
    const Caso casos[] = {
        {"descrição inteira", QStringLiteral("Cancelado"), 5},
        {"outra caixa de letra", QStringLiteral("EM ABERTO"), 1},
        {"completada ao digitar", QStringLiteral("Parc"), 3},
        {"fora da lista", QStringLiteral("Suspenso"), QVariant()},
        {"o código não é a descrição", QStringLiteral("2"), QVariant()},
        {"apagada", QString(), QVariant(QMetaType(QMetaType::Int))},
    };
    // What is typed is completed in the focused editor, as the clerk types.
    grade.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grade));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts from code 2, so a refused one can be recognised by the 2 still in the
        // cell.
        dados.IrPara(2);
        dados.Editar();
        dados.DefinirValor(QStringLiteral("SITUACAO"), 2);
        dados.Gravar();
        dialogos.mensagens.clear();
        const QModelIndex alvo = Celula(2, "SITUACAO");
        grade.setCurrentIndex(alvo);
        grade.edit(alvo);
        auto *editor = qobject_cast<QComboBox *>(grade.indexWidget(alvo));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->lineEdit()->clear();
        QTest::keyClicks(editor->lineEdit(), c.digitado);
        const bool aceito = Confirmar(editor, alvo);
        EXPECT_EQ(aceito, c.esperado.isValid());
        if (!c.esperado.isValid()) {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens[0].texto,
                      QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações"));
            EXPECT_EQ(Valor(2, "SITUACAO"), QVariant(2));
        } else if (c.esperado.isNull()) {
            // An emptied cell shows nothing at all, neither a code nor a description.
            EXPECT_TRUE(Valor(2, "SITUACAO").isNull());
            EXPECT_EQ(grade.TextoExibido(alvo), QString());
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(Valor(2, "SITUACAO"), c.esperado);
        }
    }

    // Without its list the column shows and edits the code again.
    editores->RemoverLista(QStringLiteral("SITUACAO"));
    EXPECT_EQ(grade.TextoExibido(Celula(1, "SITUACAO")), QStringLiteral("2"));
    // Checks the editor as well as the text: both must have forgotten the list.
    EXPECT_NE(editores->TipoEditor(Celula(1, "SITUACAO")), TEditoresGrade::TTipoEditor::Lista);
}

// A list given per row offers each cell its own row's entries (the books
// of a year's row): its editor, its text and what is chosen follow the row.
TEST_F(EditoresGrade, ListaPorLinha)
{
    TEditoresGrade *editores = EditoresDaGrade(grade);
    // The function is given the row and returns that row's entries. Row 1 offers codes 2 and 4 and
    // every other row only code 1, so row 3 shows its 4 as a bare code even though row 1 has a
    // description for it.
    editores->DefinirListaPorLinha(QStringLiteral("SITUACAO"), [](int linha) {
        return linha == 1 ? QList<TItemLista>{{2, QStringLiteral("Pago")}, {4, QStringLiteral("Quitado")}}
                          : QList<TItemLista>{{1, QStringLiteral("Em aberto")}};
    });
    EXPECT_EQ(editores->TipoEditor(Celula(1, "SITUACAO")), TEditoresGrade::TTipoEditor::Lista);
    EXPECT_EQ(grade.TextoExibido(Celula(1, "SITUACAO")), QStringLiteral("Pago"));
    EXPECT_EQ(grade.TextoExibido(Celula(3, "SITUACAO")), QStringLiteral("4")) << "fora da lista da sua linha";
    const QModelIndex alvo = Celula(1, "SITUACAO");
    grade.setCurrentIndex(alvo);
    grade.edit(alvo);
    auto *lista = qobject_cast<QComboBox *>(grade.indexWidget(alvo));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->currentText(), QStringLiteral("Pago"));
    // Picks the second entry by position, without typing; Tab then has to store its code, 4, just
    // as it does for typed text.
    lista->setCurrentIndex(1);
    EXPECT_TRUE(Confirmar(lista, alvo));
    EXPECT_EQ(Valor(1, "SITUACAO"), QVariant(4));
    EXPECT_EQ(grade.TextoExibido(alvo), QStringLiteral("Quitado"));
}

// A column with a pick list, fixed or given per row, shows its
// descriptions wherever the grid shows its values: the caption of its group
// and the printed rows.
TEST_F(EditoresGrade, ListaNoGrupoENaImpressao)
{
    const QList<TItemLista> itens = {{1, QStringLiteral("Em aberto")}, {2, QStringLiteral("Pago")}};
    // The same checks run for both ways of giving a list, each kept as a function to be called
    // inside the loop. Codes 3 and 4 have no entry in either.
    const std::pair<const char *, std::function<void()>> listas[] = {
        {"lista fixa", [&] { EditoresDaGrade(grade)->DefinirListaFixa(QStringLiteral("SITUACAO"), itens); }},
        {"lista por linha",
         [&] { EditoresDaGrade(grade)->DefinirListaPorLinha(QStringLiteral("SITUACAO"), [&](int) { return itens; }); }},
    };
    for (const auto &[nome, definir] : listas) {
        SCOPED_TRACE(nome);
        // Removes the grouping left by the previous round before the column gets its new list.
        grade.DefinirAgrupamento({});
        definir();
        grade.AgruparPorColuna(QStringLiteral("PARCELA"));
        grade.AgruparPorColuna(QStringLiteral("SITUACAO"));
        // Captions of the inner level are rows of the model only while the outer groups are open,
        // so everything is expanded before the rows are read.
        grade.ExpandirTudo();
        QStringList grupos;
        for (int linha = 0; linha < grade.model()->rowCount(); ++linha) {
            const QModelIndex celula = grade.model()->index(linha, 0);
            // Captions and data share the model's rows; this role on the first column tells them
            // apart.
            if (celula.data(TAgrupamentoGrade::PapelGrupo).toBool())
                grupos.append(celula.data(TAgrupamentoGrade::PapelTextoGrupo).toString());
        }
        // A caption is made of the column title, the shown value and the number of rows in the
        // group: one instalment here.
        EXPECT_TRUE(grupos.contains(QStringLiteral("Situação : Pago (1)"))) << grupos.join(u'|').toStdString();
        EXPECT_TRUE(grupos.contains(QStringLiteral("Situação : 4 (1)"))) << "a code out of the list: the code";

        const QStringList impressosPorSituacao = MontarImpressaoGrade(grade, [&] {
            TOpcoesImpressaoGrade opcoes;
            opcoes.Colunas = ColunasParaImpressao(grade);
            return opcoes;
        }()).Linhas.value(1);
        EXPECT_EQ(impressosPorSituacao.value(0), QStringLiteral("Situação : Em aberto (1)"));

        // Grouped by another column, the data rows print the descriptions.
        grade.DefinirAgrupamento({});
        grade.AgruparPorColuna(QStringLiteral("PARCELA"));
        grade.ExpandirTudo();
        TOpcoesImpressaoGrade opcoes;
        opcoes.Colunas = ColunasParaImpressao(grade);
        int situacao = -1;   // its place among the printed columns
        int impressa = 0;
        // A printed line holds only the ticked columns, so a place in it is not a grid column
        // index: each unticked column moves the later ones one place to the left. The loop counts
        // the ticked ones until it meets SITUACAO.
        for (const TItemColuna &coluna : std::as_const(opcoes.Colunas)) {
            if (!coluna.Marcado)
                continue;
            if (coluna.Indice == grade.IndiceColuna(QStringLiteral("SITUACAO")))
                situacao = impressa;
            ++impressa;
        }
        const TImpressaoGrade impressao = MontarImpressaoGrade(grade, opcoes);
        QStringList impressos;
        for (int linha = 0; linha < impressao.Linhas.size(); ++linha) {
            // A group line carries its caption as its first text; a data line is read at the place
            // found above.
            if (impressao.LinhasGrupo.contains(linha))
                impressos.append(impressao.Linhas.at(linha).value(0));
            else if (situacao >= 0)
                impressos.append(impressao.Linhas.at(linha).value(situacao));
        }
        // Each instalment gives a caption and then one data row. Instalments 3 and 4 print their
        // codes, having no description in the list.
        EXPECT_EQ(impressos, (QStringList{QStringLiteral("Parcela : 1 (1)"), QStringLiteral("Em aberto"),
                                          QStringLiteral("Parcela : 2 (1)"), QStringLiteral("Pago"),
                                          QStringLiteral("Parcela : 3 (1)"), QStringLiteral("3"),
                                          QStringLiteral("Parcela : 4 (1)"), QStringLiteral("4")}));

    }
}

// What the clerk sees: a row with its editors open, under the build folder.
TEST_F(EditoresGrade, Retrato)
{
    // Persistent editors can be open side by side, which lets one picture show the date, the
    // amount and the masked code at once.
    for (const char *campo : {"VENCIMENTO", "VALOR", "CEP"})
        grade.openPersistentEditor(Celula(1, campo));
    grade.setCurrentIndex(Celula(1, "VALOR"));
    const QPixmap retrato = grade.grab();
    EXPECT_FALSE(retrato.isNull());
    retrato.save(QDir(PastaImagensTeste()).filePath(QStringLiteral("EditoresGrade.png")));
    EXPECT_NE(qobject_cast<QDateEdit *>(grade.indexWidget(Celula(1, "VENCIMENTO"))), nullptr);
}

// The pick list open over its cell, as the clerk sees it.
TEST_F(EditoresGrade, RetratoDaListaAberta)
{
    EditoresDaGrade(grade)->DefinirListaFixa(QStringLiteral("SITUACAO"), {{1, QStringLiteral("Em aberto")},
                                                                         {2, QStringLiteral("Pago")},
                                                                         {3, QStringLiteral("Parcelado")},
                                                                         {5, QStringLiteral("Cancelado")}});
    grade.resize(900, 260);
    const QModelIndex celula = Celula(1, "SITUACAO");
    // The cell is brought into view first, because the popup is placed from its editor.
    grade.scrollTo(celula);
    grade.setCurrentIndex(celula);
    grade.edit(celula);
    auto *lista = qobject_cast<QComboBox *>(grade.indexWidget(celula));
    ASSERT_NE(lista, nullptr);
    lista->showPopup();
    // The popup is a window of its own, so a grab of the grid does not contain it.
    QWidget *popup = lista->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // The grid and, over it where it opens, the list.
    QPixmap retrato = grade.grab();
    {
        // The popup's corner is mapped to the screen and back into the grid, so it is drawn where
        // it really opens. The inner block ends the painter before the pixmap is saved.
        QPainter pintor(&retrato);
        pintor.drawPixmap(grade.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    retrato.save(QDir(PastaImagensTeste()).filePath(QStringLiteral("ListaNaGrade.png")));
    lista->hidePopup();
}

// The list of a column read from a table: the situations of the debts,
// read again when the table's data set is reopened. On both servers.
class EditoresGradeBanco : public TesteBanco
{
};

TEST_P(EditoresGradeBanco, ListaDeUmConjuntoDeDados)
{
    // This suite has the database fixture and not the grid one, so it builds its own dialogs, data
    // sets and grid.
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    Banco().Executar(QStringLiteral("create table T_SITUACAO (CODIGO integer not null primary key, "
                                    "DESCRICAO varchar(30))"));
    Banco().Executar(QStringLiteral("insert into T_SITUACAO values (10, 'Ativa')"));
    Banco().Executar(QStringLiteral("insert into T_SITUACAO values (20, 'Ajuizada')"));
    Banco().Executar(QStringLiteral("insert into T_SITUACAO values (30, 'Quitada')"));

    TConjuntoDados situacoes(QStringLiteral("qSituacoes"));
    // The list keeps the order of the query, by description: Ajuizada (20), Ativa (10), Quitada
    // (30), and not the order of the codes.
    situacoes.DefinirSQL(QStringLiteral("select CODIGO, DESCRICAO from T_SITUACAO order by DESCRICAO"));
    situacoes.Abrir();

    TConjuntoDados debitos(QStringLiteral("cdsDebitos"));
    debitos.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Débito")));
    debitos.AdicionarCampo(NovoCampo(QStringLiteral("SITUACAO"), QMetaType::Int, QStringLiteral("Situação")));
    debitos.CriarDados();
    // Code 40 is not in the table yet, so the third row shows 40 until the situation is added
    // further down.
    for (const auto &[id, situacao] : {std::pair{1, 10}, std::pair{2, 30}, std::pair{3, 40}}) {
        debitos.Adicionar();
        debitos.DefinirValor(QStringLiteral("ID"), id);
        debitos.DefinirValor(QStringLiteral("SITUACAO"), situacao);
        debitos.Gravar();
    }
    // Declared after both data sets, so it is destroyed before the rows it shows and the list it
    // reads.
    TGradeKolt grade;
    grade.setModel(&debitos);
    grade.resize(500, 200);
    grade.show();
    // The first field named is the one stored in the cell and the second the one shown.
    EditoresDaGrade(grade)->DefinirListaDados(QStringLiteral("SITUACAO"), &situacoes, QStringLiteral("CODIGO"),
                                              QStringLiteral("DESCRICAO"));
    const auto celula = [&](int linha) { return grade.model()->index(linha, grade.IndiceColuna(QStringLiteral("SITUACAO"))); };

    QStringList descricoes;
    for (const TItemLista &item : EditoresDaGrade(grade)->ItensLista(celula(0).column()))
        descricoes.append(item.Descricao);
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("Ajuizada"), QStringLiteral("Ativa"), QStringLiteral("Quitada")}));
    EXPECT_EQ(grade.TextoExibido(celula(0)), QStringLiteral("Ativa"));
    EXPECT_EQ(grade.TextoExibido(celula(1)), QStringLiteral("Quitada"));
    EXPECT_EQ(grade.TextoExibido(celula(2)), QStringLiteral("40"));

    // Chosen by its description, kept by its code.
    grade.setCurrentIndex(celula(0));
    grade.edit(celula(0));
    auto *lista = qobject_cast<QComboBox *>(grade.indexWidget(celula(0)));
    ASSERT_NE(lista, nullptr);
    lista->lineEdit()->clear();
    QTest::keyClicks(lista->lineEdit(), QStringLiteral("Ajuizada"));
    QTest::keyClick(lista, Qt::Key_Tab);
    EXPECT_EQ(grade.indexWidget(celula(0)), nullptr);
    // Read from the data set itself, where column 1 is SITUACAO: the description typed has become
    // code 20.
    EXPECT_EQ(debitos.index(0, 1).data(Qt::EditRole).toInt(), 20);
    EXPECT_EQ(grade.TextoExibido(celula(0)), QStringLiteral("Ajuizada"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // A situation added to the table is in the list once it is read again.
    Banco().Executar(QStringLiteral("insert into T_SITUACAO values (40, 'Suspensa')"));
    // The insert alone changes nothing on the grid, since the open data set still holds the rows
    // it read before.
    EXPECT_EQ(grade.TextoExibido(celula(2)), QStringLiteral("40"));
    situacoes.Fechar();
    situacoes.Abrir();
    // Reopening is enough: the list was not defined again, yet the new description is found.
    EXPECT_EQ(grade.TextoExibido(celula(2)), QStringLiteral("Suspensa"));
}

// Repeats the suite once for each entry of ServidoresDeTeste, with NomeServidorTeste giving each
// run its name.
INSTANTIATE_TEST_SUITE_P(Servidores, EditoresGradeBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
