/*
 * Lets the clerk choose which buttons a tools bar shows and in what order, without touching the
 * bar itself. The constructor reads the bar's present layout into a checkable list, Mover reorders
 * the rows, and LayoutEscolhido turns the ticked rows back into a layout. Between those steps the
 * list widget holds the whole choice: row order is bar order and the tick means shown. Configurar
 * wraps this in a modal run and gives a layout back only when it was confirmed.
 */
#include "frmConfigurarBarra.h"

#include "FormBarra.h"
#include "ImagensPadrao.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConfigurarBarra::TfrmConfigurarBarra(const TFormBarra &barra, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmConfigurarBarra"));
    setWindowTitle(QStringLiteral("Configurar Barra de Ferramentas"));
    // The dialog has no control for this setting; it is kept so that LayoutEscolhido hands it back
    // unchanged.
    FEtiquetas = barra.Etiquetas();

    lstItens = new QListWidget(this);
    lstItens->setObjectName(QStringLiteral("lstItens"));
    lstItens->setIconSize(QSize(22, 22));
    const TLayoutBarra atual = barra.Layout();
    QList<QAction *> ordem;
    for (const QString &nome : atual.Itens)
        ordem.append(barra.ItemBarra(nome));
    // Buttons missing from the layout follow the shown ones, unticked. With shown C, A out of A,
    // B, C the list reads C, A, B.
    for (QAction *item : barra.Itens()) {
        if (!ordem.contains(item))
            ordem.append(item);
    }
    for (QAction *item : std::as_const(ordem)) {
        auto *linha = new QListWidgetItem(item->icon(), item->text(), lstItens);
        // The object name is the button's identity in a layout; LayoutEscolhido reads it back from
        // this role, so the visible text can change freely.
        linha->setData(Qt::UserRole, item->objectName());
        linha->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        linha->setCheckState(atual.Itens.contains(item->objectName()) ? Qt::Checked : Qt::Unchecked);
    }
    lstItens->setCurrentRow(0);

    btnSubir = new QPushButton(QStringLiteral("&Subir"), this);
    btnSubir->setObjectName(QStringLiteral("btnSubir"));
    btnDescer = new QPushButton(QStringLiteral("&Descer"), this);
    btnDescer->setObjectName(QStringLiteral("btnDescer"));
    btnConfirmar = new QPushButton(QStringLiteral("C&onfirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnConfirmar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnConfirmar, 11);
    ImgBotao(btnCancelar, 10);
    connect(btnSubir, &QPushButton::clicked, this, [this] { Mover(-1); });
    connect(btnDescer, &QPushButton::clicked, this, [this] { Mover(+1); });
    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *lado = new QVBoxLayout;
    lado->addWidget(btnSubir);
    lado->addWidget(btnDescer);
    lado->addStretch();
    auto *centro = new QHBoxLayout;
    centro->addWidget(lstItens, 1);
    centro->addLayout(lado);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnConfirmar);
    rodape->addWidget(btnCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(new QLabel(QStringLiteral("Marque os botões que a barra mostra, na ordem da lista:"), this));
    principal->addLayout(centro, 1);
    principal->addLayout(rodape);
    resize(380, 480);
}

void TfrmConfigurarBarra::Mover(int passo)
{
    const int linha = lstItens->currentRow();
    const int destino = linha + passo;
    // The test on linha is needed besides the range: with no current row linha is -1, and a step
    // of +1 would give destino 0, a valid row.
    if (linha < 0 || destino < 0 || destino >= lstItens->count())
        return;
    // takeItem removes the row without deleting it, so its tick and name survive the move;
    // insertItem gives it back to the list.
    QListWidgetItem *item = lstItens->takeItem(linha);
    lstItens->insertItem(destino, item);
    lstItens->setCurrentRow(destino);
}

TLayoutBarra TfrmConfigurarBarra::LayoutEscolhido() const
{
    TLayoutBarra layout;
    layout.Etiquetas = FEtiquetas;
    for (int i = 0; i < lstItens->count(); ++i) {
        const QListWidgetItem *item = lstItens->item(i);
        if (item->checkState() == Qt::Checked)
            layout.Itens.append(item->data(Qt::UserRole).toString());
    }
    return layout;
}

std::optional<TLayoutBarra> TfrmConfigurarBarra::Configurar(const TFormBarra &barra, QWidget *pai)
{
    TfrmConfigurarBarra dialogo(barra, pai);
    // An empty optional means cancelled, which differs from a confirmed layout with no button
    // ticked.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.LayoutEscolhido();
}

#include "moc_frmConfigurarBarra.cpp"
