/*
 * Checks how typed text becomes a typed value, then drives the modal parameter window, both over a
 * query and over a caller's own list. Each window test first hands QuandoAbrir a function that
 * works on the window, and only then makes the call that opens it. The function types through
 * DigitarValor and ends by clicking a button, and the result is checked once the call has
 * returned.
 */
#include "ConjuntoDados.h"
#include "EditorParametros.h"
#include "JanelaModalTeste.h"
#include "frmEditorParametros.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Values typed on a Brazilian workstation, converted by their look.
TEST(EditorParametrosValores, ConverteConformeAAparencia)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    struct TCaso {
        const char *nome;
        QString digitado;
        QVariant esperado;
    };
    // Only a comma makes a number: 1.234,56 gives 1234.56, while 15 and 1.5 stay text. 31/02/2024
    // looks like a date but names no real day, so it stays text too.
    const QList<TCaso> casos{
        {"decimal com vírgula", QStringLiteral("1,5"), 1.5},
        {"milhar e decimal", QStringLiteral("1.234,56"), 1234.56},
        {"data", QStringLiteral("31/12/2024"), QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
        {"data e hora", QStringLiteral("01/02/2024 13:45"), QDateTime(QDate(2024, 2, 1), QTime(13, 45))},
        {"inteiro fica texto", QStringLiteral("15"), QStringLiteral("15")},
        {"ponto decimal fica texto", QStringLiteral("1.5"), QStringLiteral("1.5")},
        {"data inválida fica texto", QStringLiteral("31/02/2024"), QStringLiteral("31/02/2024")},
        {"vírgula sem número fica texto", QStringLiteral("a,b"), QStringLiteral("a,b")},
        {"vazio fica texto", QString(), QString()},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QVariant valor = ValorParametroDigitado(caso.digitado, brasil);
        // QVariant compares numbers of different types by value, so an int could pass for the
        // expected double; the type is checked on its own.
        EXPECT_EQ(valor.metaType(), caso.esperado.metaType());
        EXPECT_EQ(valor, caso.esperado);
    }
}

namespace {


// Types a value into the grid's value cell of that row, as the clerk does.
void DigitarValor(TfrmEditorParametros *janela, int linha, const QString &texto)
{
    QTableView *grade = janela->grdParams;
    const QModelIndex celula = grade->model()->index(linha, 1);
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    QLineEdit *editor = nullptr;
    // A view hides a closed editor and deletes it later, so the editor of the row typed before may
    // still be a child of the viewport. Only the visible one counts.
    for (QLineEdit *aberto : grade->viewport()->findChildren<QLineEdit *>())
        if (aberto->isVisible())
            editor = aberto;
    // A fatal failure here leaves only this helper; the caller still goes on to click its button.
    ASSERT_NE(editor, nullptr);
    // The editor is left open. The text has to be taken by the next edit or by the button that
    // follows.
    editor->setText(texto);
}

} // namespace

class EditorParametros : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TemQApplication()) << "the window tests need a QApplication";
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Four markers stand outside quotes (ID, id, INICIO, ID) and must come down to two rows,
        // in order of first appearance.
        consulta.DefinirSQL(QStringLiteral("select * from KOLT_LDIVIDA where D000 = :ID or D001 = :id\n"
                                           "  and D019 >= :INICIO and D004 = :ID and D020 = ':TEXTO'"));
    }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    TConjuntoDados consulta{QStringLiteral("consulta")};
};

// One row per parameter (ID and id are one, a quoted name none); confirmed
// values reach the query converted.
TEST_F(EditorParametros, DataSetParametrosAtribuiOsValoresDigitados)
{
    QStringList nomes;
    QuandoAbrir<TfrmEditorParametros>([&](TfrmEditorParametros *janela) {
        QAbstractItemModel *lista = janela->grdParams->model();
        for (int i = 0; i < lista->rowCount(); ++i)
            nomes.append(lista->index(i, 0).data().toString());
        DigitarValor(janela, 0, QStringLiteral("15"));
        DigitarValor(janela, 1, QStringLiteral("31/12/2024"));
        janela->btnConfirmar->click();
    });
    ASSERT_TRUE(TfrmEditorParametros::DataSetParametros(consulta));
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ID"), QStringLiteral("INICIO")}));
    EXPECT_EQ(consulta.Parametro(QStringLiteral("ID")), QVariant(QStringLiteral("15")));
    EXPECT_EQ(consulta.Parametro(QStringLiteral("INICIO")), QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0))));
}

// Cancel leaves the query's parameters alone; a query without parameters
// shows nothing.
TEST_F(EditorParametros, CancelarESemParametros)
{
    QuandoAbrir<TfrmEditorParametros>([](TfrmEditorParametros *janela) {
        DigitarValor(janela, 0, QStringLiteral("99"));
        janela->btnCancelar->click();
    });
    EXPECT_FALSE(TfrmEditorParametros::DataSetParametros(consulta));
    // An invalid QVariant means the parameter was never given a value, so the typed 99 was
    // dropped.
    EXPECT_FALSE(consulta.Parametro(QStringLiteral("ID")).isValid());

    // No QuandoAbrir precedes this call, because false has to come back without a window.
    TConjuntoDados semParametros;
    semParametros.DefinirSQL(QStringLiteral("select D000 from KOLT_LDIVIDA where D020 = ':NAO'"));
    EXPECT_FALSE(TfrmEditorParametros::DataSetParametros(semParametros));
}

// The caller's own list is edited in place, nothing converted; the names
// cannot be edited.
TEST_F(EditorParametros, ParametrosEditaAListaDoChamador)
{
    TConjuntoDados lista;
    CriarListaParametros(lista);
    PreencherListaParametros(lista, {QStringLiteral("EXERCICIO"), QStringLiteral("VALOR_MINIMO")});
    QuandoAbrir<TfrmEditorParametros>([](TfrmEditorParametros *janela) {
        QTableView *grade = janela->grdParams;
        // This runs before DigitarValor, which opens a line edit that the search below would find.
        grade->setCurrentIndex(grade->model()->index(0, 0));
        grade->edit(grade->model()->index(0, 0));
        EXPECT_EQ(grade->viewport()->findChild<QLineEdit *>(), nullptr);
        DigitarValor(janela, 1, QStringLiteral("1,5"));
        janela->btnConfirmar->click();
    });
    EXPECT_TRUE(TfrmEditorParametros::Parametros(lista));
    // Valor reads the current record, so the second row is made current first.
    lista.IrPara(1);
    EXPECT_EQ(lista.Valor(QStringLiteral("NOME")), QStringLiteral("VALOR_MINIMO"));
    EXPECT_EQ(lista.Valor(QStringLiteral("VALOR")), QStringLiteral("1,5"));
}
