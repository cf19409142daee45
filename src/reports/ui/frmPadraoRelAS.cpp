/*
 * Provides the common frame of report option windows: a space for options, a row of report kinds
 * and the two buttons. A click on print runs btnImprimirClick, which turns the chosen kind into a
 * letter, calls the virtual Imprimir and then writes the audit entry. TrocarImpressao puts another
 * action in place of that whole path.
 */
#include "frmPadraoRelAS.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "ImagensPadrao.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmPadraoRelAS::TfrmPadraoRelAS(const QString &titulo, QWidget *pai)
    : TF_Padrao(titulo, pai)
{
    setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(this);
    FOpcoes = new QVBoxLayout;
    layout->addLayout(FOpcoes);
    rdgTipoRelatorio = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    rdgTipoRelatorio->setObjectName(QStringLiteral("rdgTipoRelatorio"));
    TipoRelatorio = new QButtonGroup(this);
    OrdenarTiposRelatorio({QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    layout->addWidget(rdgTipoRelatorio);

    auto *pnlBotoes = new QHBoxLayout;
    pnlBotoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setDefault(true);
    ImgBotao(btnImprimir, 32);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnCancelar, 10);
    pnlBotoes->addWidget(btnImprimir);
    pnlBotoes->addWidget(btnCancelar);
    layout->addLayout(pnlBotoes);
    // The connection is kept so that TrocarImpressao can undo this one alone.
    FImpressao = connect(btnImprimir, &QPushButton::clicked, this,
                         [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, windowTitle()); });
    connect(btnCancelar, &QPushButton::clicked, this, &QWidget::close);
    // The window keeps to the layout's size hint, so it grows with options a descendant adds after
    // this constructor and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmPadraoRelAS::OrdenarTiposRelatorio(const QStringList &itens)
{
    for (QAbstractButton *botao : TipoRelatorio->buttons()) {
        TipoRelatorio->removeButton(botao);
        delete botao;
    }
    // A widget that still has a layout does not accept another, so the old one goes before the new
    // grid is made.
    delete rdgTipoRelatorio->layout();
    auto *grade = new QGridLayout(rdgTipoRelatorio);
    for (int i = 0; i < itens.size(); ++i) {
        auto *item = new QRadioButton(itens[i], rdgTipoRelatorio);
        // The id is the position in itens: with "Sintético" listed first, it gets 0 and
        // "Analítico" 1.
        TipoRelatorio->addButton(item, i);
        grade->addWidget(item, 0, i);
    }
    SelecionarTipoRelatorio(0);
}

int TfrmPadraoRelAS::ItemTipoRelatorio() const
{
    return TipoRelatorio->checkedId();
}

QString TfrmPadraoRelAS::TextoTipoRelatorio() const
{
    const QAbstractButton *botao = TipoRelatorio->checkedButton();
    return botao ? botao->text() : QString();
}

// An item that matches no id, such as -1, leaves no kind checked.
void TfrmPadraoRelAS::SelecionarTipoRelatorio(int item)
{
    // A group of exclusive buttons keeps one checked: none needs it off.
    TipoRelatorio->setExclusive(false);
    for (QAbstractButton *botao : TipoRelatorio->buttons())
        botao->setChecked(TipoRelatorio->id(botao) == item);
    TipoRelatorio->setExclusive(true);
}

void TfrmPadraoRelAS::btnImprimirClick()
{
    // The letter depends on the id and not on the text: 0 gives "A", and everything else, -1
    // included, gives "S". The audit entry comes after Imprimir, so an exception there leaves
    // none.
    Imprimir(ItemTipoRelatorio() == 0 ? QStringLiteral("A") : QStringLiteral("S"));
    TAuditoria auditoria;
    auditoria.Auditar(QStringLiteral("Imprimiu ") + windowTitle());
}

// Empty rather than pure, so a descendant that binds its own handler need not implement it.
void TfrmPadraoRelAS::Imprimir(const QString &)
{
}

// Without the disconnect a click would run both handlers. The audit entry belongs to the replaced
// handler, so acao has to write its own if one is wanted.
void TfrmPadraoRelAS::TrocarImpressao(const std::function<void()> &acao)
{
    disconnect(FImpressao);
    FImpressao = connect(btnImprimir, &QPushButton::clicked, this,
                         [this, acao] { ExecutarAcao(this, acao, windowTitle()); });
}
