/*
 * Lets the clerk narrow down a dictionary-driven grid of debts and then accept or cancel the whole
 * listing. No row selection is read here: the outcome is the dialog's accepted or rejected result
 * plus the filter text and limit, both taken from the dictionary's filter object. The constructor
 * opens the dictionary, the filter button refines it and the destructor closes it.
 */
#include "frmNotificacaoDividaLoteAddItem.h"

#include "AcaoJanela.h"
#include "DicionarioDados.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ServicosDicionario.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace frmnotifadd {

const QString Titulo = QStringLiteral("Adicionar Dívida ao Lote de Notificação");

} // namespace frmnotifadd

TfrmNotificacaoDividaLoteAddItem::TfrmNotificacaoDividaLoteAddItem(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmNotificacaoDividaLoteAddItem"));
    setWindowTitle(frmnotifadd::Titulo);
    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnFiltrar->setIcon(IconeFiltro(0));
    btnAdicionarTodas = new QPushButton(QStringLiteral("Adicionar Todas"), this);
    btnAdicionarTodas->setObjectName(QStringLiteral("btnAdicionarTodas"));
    ImgBotao(btnAdicionarTodas, 11);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnCancelar, 10);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnFiltrar);
    botoes->addStretch();
    botoes->addWidget(btnAdicionarTodas);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdDividas, 1);
    layout->addLayout(botoes);
    // The handler uses FDicionario without a null test; this holds because the constructor creates
    // it before any click can be delivered.
    connect(btnFiltrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }, frmnotifadd::Titulo); });
    // Accepting only closes the dialog with the accepted result; nothing is added to a batch here.
    connect(btnAdicionarTodas, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FDicionario->SetCamposAdicionais(QStringLiteral("D002,D029,D005,D016,D019,D004,D001,D038"));
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDividas, objectName());
    ExecutarAcao(this, [this] {
        // Set before Activate so the restriction to D029 values 0, 1 and 2 is already in place
        // when the list opens.
        FDicionario->SetExternalFilter(QStringLiteral("D029 IN (0,1,2)"));
        if (FDicionario->Activate())
            FGradeDicionario->Montar();
    }, frmnotifadd::Titulo);
    // Without its list the picker takes nothing: "Adicionar Todas" would
    // otherwise mean every debt.
    btnFiltrar->setEnabled(FDicionario->Active());
    btnAdicionarTodas->setEnabled(FDicionario->Active());
    // Over the window that opened it.
    if (pai && pai->window())
        resize(pai->window()->size());
    else
        resize(900, 560);
}

TfrmNotificacaoDividaLoteAddItem::~TfrmNotificacaoDividaLoteAddItem()
{
    // The destructor body runs before the members are destroyed, so the dictionary still exists
    // here and can be closed.
    if (FDicionario->Active())
        FDicionario->Deactivate();
}

void TfrmNotificacaoDividaLoteAddItem::btnFiltrarClick()
{
    // The tests short-circuit: a closed dictionary never reaches FilterExecute, and a false result
    // leaves the icon as it was.
    if (!FDicionario->Active() || !FDicionario->FilterExecute())
        return;
    // Blank text counts as no filter: "  " trims to empty and gives icon 0, while "D002 = 5" gives
    // icon 1.
    btnFiltrar->setIcon(IconeFiltro(Filtro().trimmed().isEmpty() ? 0 : 1));
}

QString TfrmNotificacaoDividaLoteAddItem::Filtro() const
{
    // Without a filter object the result is an empty string, the same as an empty filter.
    return FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
}

int TfrmNotificacaoDividaLoteAddItem::Limite() const
{
    return FDicionario->FilterObj() ? FDicionario->FilterObj()->Limite : 0;
}

#include "moc_frmNotificacaoDividaLoteAddItem.cpp"
