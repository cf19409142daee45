/*
 * Shows the properties of the selected component or band as an editable table, with buttons for
 * the picture of an image component. The model holds the values; the delegate builds an editor by
 * the model's editor kind, fills it and writes the result back with setData. A text the model
 * refuses is kept in the delegate and put into a new editor through the event loop, while the
 * model's Recusado signal brings the message. The panel follows the model by its reset signal, and
 * pictures reach the model as PNG bytes.
 */
#include "PainelPropriedades.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "EdicaoLayout.h"
#include "FuncoesArquivos.h"
#include "ModeloPropriedades.h"
#include "TrocaLayouts.h"

#include <QBuffer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The role carries the editor kind as an int, so the model's values must stay those of
// TEditorPropriedade.
TEditorPropriedade painelprop_Editor(const QModelIndex &index)
{
    return TEditorPropriedade(index.data(TModeloPropriedades::PapelEditor).toInt());
}

} // namespace

QWidget *TDelegadoPropriedades::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    switch (painelprop_Editor(index)) {
    case TEditorPropriedade::Numero: {
        auto *numero = new QDoubleSpinBox(parent);
        numero->setDecimals(2);
        // The box holds whatever it is given to this range, typed or set by setEditorData: 2500
        // becomes 2000.
        numero->setRange(0, 2000);
        numero->setSingleStep(0.5);
        return numero;
    }
    case TEditorPropriedade::Lista:
    case TEditorPropriedade::ListaLivre: {
        auto *lista = new QComboBox(parent);
        // Both list kinds share this branch; only ListaLivre takes text that is not among the
        // options.
        lista->setEditable(painelprop_Editor(index) == TEditorPropriedade::ListaLivre);
        lista->addItems(index.data(TModeloPropriedades::PapelOpcoes).toStringList());
        return lista;
    }
    // The remaining kinds get Qt's own editor for the value's type, a line edit for a string,
    // which the QLineEdit branches below count on.
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void TDelegadoPropriedades::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Reopened after a refusal: the clerk's own text, not the stored value.
    if (FIndiceRecusado.isValid() && FIndiceRecusado == index) {
        // The kept text serves one reopening: it is copied and cleared before use, so the next
        // edit of this property starts from the stored value again.
        const QString texto = FTextoRecusado;
        FIndiceRecusado = QPersistentModelIndex();
        FTextoRecusado.clear();
        if (auto *linha = qobject_cast<QLineEdit *>(editor)) {
            linha->setText(texto);
            return;
        }
        if (auto *lista = qobject_cast<QComboBox *>(editor)) {
            lista->setEditText(texto);
            return;
        }
    }
    if (auto *numero = qobject_cast<QDoubleSpinBox *>(editor)) {
        numero->setValue(index.data(Qt::EditRole).toDouble());
        return;
    }
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        const QString valor = index.data(Qt::EditRole).toString();
        const int posicao = lista->findText(valor);
        // A value outside the options, possible in a free list, goes into the edit field as text
        // instead of selecting an item.
        if (posicao >= 0)
            lista->setCurrentIndex(posicao);
        else
            lista->setEditText(valor);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TDelegadoPropriedades::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *numero = qobject_cast<QDoubleSpinBox *>(editor)) {
        // Text still being typed is not yet the box's value; interpretText turns it into one
        // before value() is read.
        numero->interpretText();
        model->setData(index, numero->value());
        return;
    }
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        // Only an editable list can hold a text worth correcting. In a fixed list the clerk can
        // just choose again, so a refusal there keeps nothing.
        if (!model->setData(index, lista->currentText()) && lista->isEditable())
            GuardarRecusado(index, lista->currentText());
        return;
    }
    if (auto *linha = qobject_cast<QLineEdit *>(editor)) {
        if (!model->setData(index, linha->text()))
            GuardarRecusado(index, linha->text());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// The model said why it refused the value; the editor closes after this,
// and opens again with the text once the view is done with it.
void TDelegadoPropriedades::GuardarRecusado(const QModelIndex &index, const QString &texto) const
{
    // When the text equals the stored value nothing typed would be lost, so no editor is reopened.
    if (index.data(Qt::EditRole).toString() == texto)
        return;
    // A persistent index follows its row through model changes and turns invalid on a reset, which
    // is how ReabrirRecusado learns that the property is gone.
    FIndiceRecusado = index;
    FTextoRecusado = texto;
    // Queued, because the view is still closing the old editor during setModelData. With the
    // delegate as the receiver, the call is dropped if the delegate is destroyed first. The
    // const_cast is needed since the editor methods are const.
    QMetaObject::invokeMethod(const_cast<TDelegadoPropriedades *>(this), [this] { ReabrirRecusado(); },
                              Qt::QueuedConnection);
}

void TDelegadoPropriedades::ReabrirRecusado() const
{
    // The view is found through the delegate's parent, so the delegate has to be created with its
    // table as parent.
    auto *vista = qobject_cast<QAbstractItemView *>(parent());
    // Another component chosen meanwhile resets the model: nothing to
    // reopen.
    if (!vista || !FIndiceRecusado.isValid()) {
        FIndiceRecusado = QPersistentModelIndex();
        FTextoRecusado.clear();
        return;
    }
    // Copied because an editor opened by the next call runs setEditorData, which clears
    // FIndiceRecusado.
    const QModelIndex index = FIndiceRecusado;
    // Made current, the property may open its editor by itself.
    vista->setCurrentIndex(index);
    // An editor already open for the index shows up as its index widget; asking for a second edit
    // would fail.
    if (!vista->indexWidget(index))
        vista->edit(index);
}

QTableView *NovaTabelaPropriedades(TModeloPropriedades *modelo, QWidget *parent)
{
    auto *tabela = new QTableView(parent);
    tabela->setModel(modelo);
    // The view does not own its delegate; the table as parent both frees it and gives
    // ReabrirRecusado its view.
    tabela->setItemDelegate(new TDelegadoPropriedades(tabela));
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setStretchLastSection(true);
    tabela->horizontalHeader()->setSectionResizeMode(TModeloPropriedades::ColPropriedade, QHeaderView::ResizeToContents);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers include the change of the current cell, so moving to a value opens its editor
    // without a double click.
    tabela->setEditTriggers(QAbstractItemView::AllEditTriggers);
    tabela->setAlternatingRowColors(true);
    // A refused value is told once, by the panel that owns the table.
    QObject::connect(modelo, &TModeloPropriedades::Recusado, tabela, [](const QString &mensagem) {
        Dialogos().Mensagem(QStringLiteral("Propriedades"), mensagem, IDialogos::TIcone::Aviso);
    });
    return tabela;
}

TPainelPropriedades::TPainelPropriedades(TEdicaoLayout &edicao, QWidget *parent)
    : QWidget(parent), FEdicao(edicao)
{
    setObjectName(QStringLiteral("PainelPropriedades"));
    FModelo = new TModeloPropriedades(FEdicao, false, this);
    FTitulo = new QLabel(this);
    FTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont negrito = FTitulo->font();
    negrito.setBold(true);
    FTitulo->setFont(negrito);
    FTabela = NovaTabelaPropriedades(FModelo, this);
    FTabela->setObjectName(QStringLiteral("tbPropriedades"));
    FImagem = new QPushButton(QStringLiteral("&Imagem..."), this);
    FImagem->setObjectName(QStringLiteral("btImagem"));
    FSemImagem = new QPushButton(QStringLiteral("&Sem imagem"), this);
    FSemImagem->setObjectName(QStringLiteral("btSemImagem"));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(FImagem);
    botoes->addWidget(FSemImagem);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FTitulo);
    layout->addWidget(FTabela, 1);
    layout->addLayout(botoes);

    // The model resets when another component is chosen, and the title and picture buttons are
    // refreshed with it.
    connect(FModelo, &QAbstractItemModel::modelReset, this, &TPainelPropriedades::Atualizar);
    connect(FImagem, &QPushButton::clicked, this, &TPainelPropriedades::EscolherImagem);
    // Empty bytes stand for no picture.
    connect(FSemImagem, &QPushButton::clicked, this, [this] { FModelo->DefinirImagem(QByteArray()); });
    // The model was built before the connection above, so its first state is shown by hand.
    Atualizar();
}

void TPainelPropriedades::Atualizar()
{
    FTitulo->setText(FModelo->Titulo());
    FImagem->setVisible(FModelo->EditandoImagem());
    FSemImagem->setVisible(FModelo->EditandoImagem());
}

void TPainelPropriedades::EscolherImagem()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Imagem do Componente"), QString(),
                                                         QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // The name is empty when the file dialog is cancelled, and the current picture stays.
    if (!arquivo.isEmpty())
        CarregarImagem(arquivo);
}

bool TPainelPropriedades::CarregarImagem(const QString &arquivo)
{
    QImage imagem;
    // A picture ends inside the layout: a layout file's limit holds it.
    if (!ExecutarAcao(
            this,
            [&] {
                // The format is recognised from the bytes, not from the file's extension.
                // ExecutarAcao gives false when the reading fails, and the method ends before the
                // picture is looked at.
                imagem = QImage::fromData(
                    LerArquivoExterno(arquivo, TamanhoMaximoLayout, QStringLiteral("imagens de layout")));
            },
            QStringLiteral("Propriedades"), IDialogos::TIcone::Aviso))
        return false;
    // Bytes that were read but not decoded give a null image, not an exception, so this case needs
    // its own message.
    if (imagem.isNull()) {
        Dialogos().Mensagem(QStringLiteral("Propriedades"),
                            QStringLiteral("O arquivo %1 não é uma imagem que o sistema leia.").arg(arquivo),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    // Whatever format came in, the layout keeps PNG, a lossless one: a JPEG is stored as its
    // decoded pixels.
    QByteArray png;
    QBuffer saida(&png);
    saida.open(QIODevice::WriteOnly);
    imagem.save(&saida, "PNG");
    FModelo->DefinirImagem(png);
    return true;
}
