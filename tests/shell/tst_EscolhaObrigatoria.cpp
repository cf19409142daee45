#include "AmbienteTeste.h"
#include "DialogosEntrada.h"
#include "DialogosQt.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// The Qt dialogs answer Dialogos() while it lives.
class escobr_TDialogosQtInstalados
{
public:
    escobr_TDialogosQtInstalados() { InstalarDialogos(&FDialogos); }
    ~escobr_TDialogosQtInstalados() { InstalarDialogos(nullptr); }

private:
    TDialogosQt FDialogos;
};

const QStringList escobr_Itens{QStringLiteral("Parcelamento"), QStringLiteral("Reparcelamento"),
                               QStringLiteral("Transação")};

} // namespace

class EscolhaObrigatoria : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TemQApplication()) << "the window tests need a QApplication"; }
};

// The dialog offers OK alone; Esc and the title bar's close leave it open,
// and OK answers the index of the item chosen.
TEST_F(EscolhaObrigatoria, SoTerminaComUmItemEscolhido)
{
    escobr_TDialogosQtInstalados qt;
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) {
        EXPECT_EQ(d->Cancelar, nullptr);
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(d->Lista->currentIndex(), 0);
        EXPECT_EQ(d->OK->text(), QStringLiteral("OK"));
        d->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("EscolhaObrigatoria.png")));
        // Centred under the list.
        EXPECT_NEAR(d->OK->geometry().center().x(), d->width() / 2, 2);

        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &esc);
        EXPECT_TRUE(d->isVisible()) << "Esc closed a compulsory choice";
        d->close();
        EXPECT_TRUE(d->isVisible()) << "the title bar closed a compulsory choice";

        d->Lista->setCurrentIndex(2);
        d->OK->click();
    });
    EXPECT_EQ(Dialogos().EscolherObrigatorio(QStringLiteral("Acordo"), QStringLiteral("Tipo do acordo:"),
                                             escobr_Itens),
              2);
}

// The ordinary list dialog keeps its Cancelar: a compulsory choice changes
// nothing of it.
TEST_F(EscolhaObrigatoria, ListaComumAindaCancela)
{
    const auto comum = TDialogoEntrada::CriarCombo(QStringLiteral("Lista"), QStringLiteral("Escolha:"), escobr_Itens);
    ASSERT_NE(comum->Cancelar, nullptr);
    comum->show();
    comum->reject();
    EXPECT_FALSE(comum->isVisible());
    EXPECT_EQ(comum->result(), QDialog::Rejected);
}

// With nothing to choose no dialog opens; without dialogs installed the
// first item is taken, as the dialog offers it.
TEST_F(EscolhaObrigatoria, ListaVaziaESemDialogos)
{
    {
        escobr_TDialogosQtInstalados qt;
        EXPECT_EQ(Dialogos().EscolherObrigatorio(QStringLiteral("Acordo"), QStringLiteral("Tipo:"), {}), -1);
    }
    EXPECT_EQ(Dialogos().EscolherObrigatorio(QStringLiteral("Acordo"), QStringLiteral("Tipo:"), escobr_Itens), 0);
    EXPECT_EQ(Dialogos().EscolherObrigatorio(QStringLiteral("Acordo"), QStringLiteral("Tipo:"), {}), -1);
}
