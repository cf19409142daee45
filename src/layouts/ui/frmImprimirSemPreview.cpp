/*
 * Asks the clerk for a printer and a layout before a print that skips the preview.
 * ImprimirSemPreview is the whole path: it builds the dialog on the stack, Carregar fills both
 * lists, exec runs it modally, and Retorno reads the answer from the controls before they are
 * destroyed. Every selection lives in the two combo boxes, so there is no separate copy to keep in
 * step. An index of -1 in either box means nothing is chosen.
 */
#include "frmImprimirSemPreview.h"

#include "Dialogos.h"
#include "EscolhaLayout.h"
#include "ImagensPadrao.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TImpressorasSistema semprev_ImpressorasDoSistema()
{
    // The default name is empty when the system has no default printer; Carregar then finds no
    // match and selects nothing.
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

} // namespace

TfrmImprimirSemPreview::TfrmImprimirSemPreview(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmImprimirSemPreview"));
    setWindowTitle(QStringLiteral("Imprimir sem Preview(Direto para a Impressora)"));
    cbImpressora = new QComboBox(this);
    cbLayout = new QComboBox(this);
    cbLayout->setMinimumWidth(320);
    auto *rotuloImpressora = new QLabel(QStringLiteral("Selecionar Impressora"), this);
    auto *rotuloLayout = new QLabel(QStringLiteral("Layout para Impressão"), this);
    rotuloImpressora->setBuddy(cbImpressora);
    rotuloLayout->setBuddy(cbLayout);
    bt_Imprimir = new QPushButton(IconePadrao(32), QStringLiteral("Imprimir"), this);
    bt_Cancelar = new QPushButton(IconePadrao(24), QStringLiteral("Cancelar"), this);
    bt_Imprimir->setDefault(true);
    connect(bt_Imprimir, &QPushButton::clicked, this, &TfrmImprimirSemPreview::bt_ImprimirClick);
    connect(bt_Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bt_Imprimir);
    botoes->addWidget(bt_Cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rotuloImpressora);
    layout->addWidget(cbImpressora);
    layout->addWidget(rotuloLayout);
    layout->addWidget(cbLayout);
    layout->addLayout(botoes);
    // The window follows its contents' size hint and cannot be resized by hand, so longer layout
    // names widen it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmImprimirSemPreview::Carregar(int ATipo, int AIDLayout, bool ABloquearLayout)
{
    // Emptied first, so that a second call replaces the lists instead of appending to them.
    cbLayout->clear();
    for (const TLayoutEscolha &l : LayoutsSemPreview(ATipo))
        cbLayout->addItem(l.Descricao, l.Referencial);
    // A layout that is not listed (inactive, of another kind) is not
    // selected: nothing is.
    cbLayout->setCurrentIndex(cbLayout->findData(AIDLayout));
    cbLayout->setEnabled(!ABloquearLayout);

    // A registered list wins over the system's; the system is queried only when nothing is
    // registered.
    const TImpressorasSistema impressoras = TFabrica<IListaImpressoras>::Registrada()
                                                ? TFabrica<IListaImpressoras>::Criar()->Executar()
                                                : semprev_ImpressorasDoSistema();
    cbImpressora->clear();
    cbImpressora->addItems(impressoras.Nomes);
    // A combo box selects its first item by itself once filled. Setting the index explicitly, -1
    // included, keeps an arbitrary printer from being taken for the default.
    cbImpressora->setCurrentIndex(impressoras.Nomes.indexOf(impressoras.Padrao));
}

TRetornoSemPreview TfrmImprimirSemPreview::Retorno() const
{
    TRetornoSemPreview retorno;
    // The printer and the layout are filled in even after a cancel, so the caller must look at
    // Imprime before using them.
    retorno.Imprime = result() == QDialog::Accepted;
    retorno.idImpressora = cbImpressora->currentIndex();
    // With nothing selected, currentData() would convert to 0, which reads like an id; -1 keeps
    // the two cases apart. A selected layout of Referencial 12 gives 12, not its position in the
    // list.
    retorno.idLayout = cbLayout->currentIndex() < 0 ? -1 : cbLayout->currentData().toInt();
    return retorno;
}

void TfrmImprimirSemPreview::bt_ImprimirClick()
{
    // The dialog stays open until both indexes are 0 or more; accept() is what later makes Imprime
    // true.
    const QStringList impedimentos =
        ImpedimentosImpressao(cbImpressora->currentIndex() >= 0, cbLayout->currentIndex() >= 0);
    if (!impedimentos.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Aviso de Impressão"), MensagemImpedimentos(impedimentos),
                            IDialogos::TIcone::Aviso);
        return;
    }
    accept();
}

TRetornoSemPreview TfrmImprimirSemPreview::ImprimirSemPreview(int ATipo, int AIDLayout, bool ABloquearLayout)
{
    TfrmImprimirSemPreview janela(QApplication::activeWindow());
    janela.Carregar(ATipo, AIDLayout, ABloquearLayout);
    janela.exec();
    return janela.Retorno();
}
