/*
 * Builds two small modal dialogs in code: one to pick a field for a document, the other to type
 * the pages to print. Escolher runs the field picker from start to end: Confirmar leaves the
 * delimited choice in retorno and accepts, and Escolher then reads it. The page dialog keeps its
 * answer in edtPaginas and closes with OK only when PaginasDoIntervalo finds pages in the text.
 */
#include "F_Componentes_Doc.h"

#include "InsercoesEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TF_Componentes_Doc::TF_Componentes_Doc(const QStringList &campos, const QString &delimitadoresIni,
                                       const QString &delimitadoresFin, QWidget *pai)
    : QDialog(pai), FDelimitadoresIni(delimitadoresIni), FDelimitadoresFin(delimitadoresFin)
{
    setObjectName(QStringLiteral("F_Componentes_Doc"));
    setWindowTitle(QStringLiteral("Selecionando Componentes em Documentos"));
    setMinimumSize(372, 518);
    lstCampos = new QListWidget(this);
    lstCampos->addItems(campos);
    // Sorting comes before the selection, so the row preselected is the first in sorted order, not
    // the first one passed in.
    lstCampos->sortItems();
    if (lstCampos->count() > 0)
        lstCampos->setCurrentRow(0);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstCampos);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TF_Componentes_Doc::Confirmar);
    connect(lstCampos, &QListWidget::itemDoubleClicked, this, &TF_Componentes_Doc::Confirmar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Serves both the OK button and a double click. With an empty list there is no current item, so
// the dialog is accepted with an empty retorno.
void TF_Componentes_Doc::Confirmar()
{
    const QListWidgetItem *item = lstCampos->currentItem();
    retorno = item ? EscolhaDoSeletor(item->text(), FDelimitadoresIni, FDelimitadoresFin) : QString();
    accept();
}

// An empty text means either a cancel or nothing to choose; the caller cannot tell them apart.
QString TF_Componentes_Doc::Escolher(QWidget *pai, const QStringList &campos, const QString &delimitadoresIni,
                                     const QString &delimitadoresFin)
{
    TF_Componentes_Doc seletor(campos, delimitadoresIni, delimitadoresFin, pai);
    return seletor.exec() == QDialog::Accepted ? seletor.retorno : QString();
}

TPrintRangeForm::TPrintRangeForm(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("PrintRangeForm"));
    setWindowTitle(QStringLiteral("Print Selection"));
    auto *rotulo = new QLabel(QStringLiteral("Pages: (like '1,3,5,8-13')"), this);
    edtPaginas = new QLineEdit(QStringLiteral("1-99"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(edtPaginas);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // A text that gives no pages leaves the dialog open with what was typed, so it can be
        // corrected.
        if (!PaginasDoIntervalo(edtPaginas->text()).isEmpty())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

#include "moc_F_Componentes_Doc.cpp"
