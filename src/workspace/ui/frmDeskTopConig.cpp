/*
 * Shows the user's desktop shortcuts in a one-column grid and writes each new caption, picture or
 * removal at once. Row i of the grid is FAtalhos[i], whose Tag identifies the shortcut in the
 * calls that store a change. Caption and picture changes go to storage first and then into
 * FAtalhos, while a removal reloads the whole list. FCarregando keeps the filling of the grid from
 * being taken for captions typed by the user.
 */
#include "frmDeskTopConig.h"

#include "AcaoJanela.h"
#include "AtalhosDesktop.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "Info.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmDeskTopConig::TfrmDeskTopConig(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmDeskTopConig"));
    setWindowTitle(QStringLiteral("Configurar atalhos"));

    // The edit triggers stay at Qt's defaults, so captions can be typed straight into the cells.
    dxDBGrid2 = new QTableWidget(0, 1, this);
    dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
    dxDBGrid2->setHorizontalHeaderLabels({QStringLiteral("Atalho")});
    dxDBGrid2->setColumnWidth(0, 150);
    dxDBGrid2->horizontalHeader()->setStretchLastSection(true);
    dxDBGrid2->verticalHeader()->hide();
    dxDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Duplo clique para alterrar a imagem"));
    Image1->setFixedSize(96, 96);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setAlignment(Qt::AlignCenter);
    // QLabel has no double-click signal, so the event is caught in eventFilter.
    Image1->installEventFilter(this);

    btnRemover = new QPushButton(QStringLiteral("Remover"), this);
    btnIcone = new QPushButton(QStringLiteral("Ícone"), this);
    btnAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);

    auto *lateral = new QVBoxLayout;
    lateral->addWidget(Image1, 0, Qt::AlignHCenter);
    lateral->addWidget(btnRemover);
    lateral->addWidget(btnIcone);
    lateral->addStretch(1);
    auto *meio = new QHBoxLayout;
    meio->addWidget(dxDBGrid2, 1);
    meio->addLayout(lateral);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnAplicar);
    rodape->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(meio, 1);
    layout->addLayout(rodape);
    resize(380, 300);

    connect(btnRemover, &QPushButton::clicked, this, &TfrmDeskTopConig::RemoverClick);
    connect(btnIcone, &QPushButton::clicked, this, &TfrmDeskTopConig::IconeClick);
    connect(btnAplicar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dxDBGrid2, &QTableWidget::currentCellChanged, this, [this] { MostrarImagem(); });
    // Emitted for edits by the user and also for setItem; DescricaoEditada tells them apart by
    // FCarregando.
    connect(dxDBGrid2, &QTableWidget::cellChanged, this, [this](int linha, int) { DescricaoEditada(linha); });

    Carregar();
}

// For the module KOLT this is desktop/KOLT below Info.Caminho.
QString TfrmDeskTopConig::PastaImagens() const
{
    return QDir(Info.Caminho).filePath(QStringLiteral("desktop/") + Info.Modulo);
}

void TfrmDeskTopConig::Carregar()
{
    // Without the flag, each setItem below would rename its shortcut to the caption it already
    // has.
    FCarregando = true;
    FAtalhos = LerAtalhosDesktop(Info.Modulo, Info.Codigo_Usuario, false);
    dxDBGrid2->setRowCount(int(FAtalhos.size()));
    for (qsizetype i = 0; i < FAtalhos.size(); ++i)
        dxDBGrid2->setItem(int(i), 0, new QTableWidgetItem(FAtalhos[i].Descricao));
    if (!FAtalhos.isEmpty())
        dxDBGrid2->setCurrentCell(0, 0);
    FCarregando = false;
    // Needed besides the signal: on an empty list it clears the picture, and after removing the
    // first shortcut the current cell is still (0, 0), so no change is reported although another
    // shortcut is there now.
    MostrarImagem();
}

// The result indexes both the grid and FAtalhos; the upper bound covers moments when the two
// differ in size.
int TfrmDeskTopConig::Atual() const
{
    const int linha = dxDBGrid2->currentRow();
    return linha >= 0 && linha < FAtalhos.size() ? linha : -1;
}

void TfrmDeskTopConig::MostrarImagem()
{
    const int linha = Atual();
    // Cleared first, so that a shortcut without a picture does not keep showing the previous one.
    Image1->clear();
    if (linha < 0)
        return;
    const QString arquivo = FAtalhos[linha].Imagem;
    const QByteArray bytes = LerImagemAtalho(arquivo);
    if (bytes.isEmpty())
        return;
    QPixmap figura;
    // Bytes that are not a readable image are replaced by the stock bitmap; no bytes at all leave
    // the label empty.
    if (!figura.loadFromData(bytes))
        figura.load(QDir(Info.Caminho).filePath(QStringLiteral("desktop/_sys/00.bmp")));
    // Enlarges as well as reduces, keeping the proportions: 32 x 16 becomes 96 x 48.
    Image1->setPixmap(figura.scaled(Image1->size(), Qt::KeepAspectRatio));
}

void TfrmDeskTopConig::DescricaoEditada(int linha)
{
    if (FCarregando || linha < 0 || linha >= FAtalhos.size())
        return;
    // Outer spaces go before the cut, so they do not use up the 30 characters.
    const QString texto = dxDBGrid2->item(linha, 0)->text().trimmed().left(30);
    ExecutarAcao(this, [&] {
        // Written before the list is changed: if this throws, FAtalhos keeps the old caption.
        RenomearAtalho(Info.Modulo, Info.Codigo_Usuario, FAtalhos[linha].Tag, texto);
        FAtalhos[linha].Descricao = texto;
    });
}

void TfrmDeskTopConig::RemoverClick()
{
    const int linha = Atual();
    if (linha < 0)
        return;
    ExecutarAcao(this, [&] { RemoverAtalho(Info.Modulo, Info.Codigo_Usuario, FAtalhos[linha].Tag); });
    // The rows after the removed one move up, so the list is read again and its first shortcut
    // becomes current.
    Carregar();
}

void TfrmDeskTopConig::IconeClick()
{
    // Checked before the dialog opens, so no file is asked for when there is no shortcut to
    // receive it.
    if (Atual() < 0)
        return;
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Ícone"), PastaImagens(),
                                                         QStringLiteral("Bitmaps (*.bmp)"));
    // A cancelled file dialog returns an empty name and leaves the picture alone.
    if (!arquivo.isEmpty())
        DefinirImagem(arquivo);
}

void TfrmDeskTopConig::DefinirImagem(const QString &arquivo)
{
    const int linha = Atual();
    if (linha < 0)
        return;
    ExecutarAcao(this, [&] {
        DefinirImagemAtalho(Info.Modulo, Info.Codigo_Usuario, FAtalhos[linha].Tag, arquivo);
        FAtalhos[linha].Imagem = arquivo;
    });
    // Reads the picture through FAtalhos again, and so shows the new file only if the change got
    // as far as the list.
    MostrarImagem();
}

bool TfrmDeskTopConig::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Image1 && evento->type() == QEvent::MouseButtonDblClick) {
        IconeClick();
        // Returning true ends the handling of the double click here; other events go on to
        // QDialog.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmDeskTopConig::done(int resultado)
{
    // indexWidget returns the editor open on the current cell. Passing its text to the model emits
    // cellChanged, and DescricaoEditada then saves it. This comes before QDialog::done, while the
    // window is still open.
    const QModelIndex atual = dxDBGrid2->currentIndex();
    if (QWidget *editor = atual.isValid() ? dxDBGrid2->indexWidget(atual) : nullptr)
        dxDBGrid2->itemDelegate()->setModelData(editor, dxDBGrid2->model(), atual);
    QDialog::done(resultado);
}

#include "moc_frmDeskTopConig.cpp"
