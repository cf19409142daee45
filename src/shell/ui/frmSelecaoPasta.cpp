/*
 * Lets the clerk choose a destination folder and, in the second form, a file name and a suffix
 * rule. Choosing in the tree makes PastaMudou write the folder box, which can also be edited by
 * hand, so box and tree may differ. ConfirmarClick passes both to ConferirDestino and closes the
 * dialog only when the answer is Confirmado. The static operations fill the fields before exec and
 * read them from the still living dialog afterwards.
 */
#include "frmSelecaoPasta.h"

#include "Dialogos.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "SelecaoPasta.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QValidator>
#include <QVBoxLayout>

#include <memory>

namespace {

// Refuses the characters a file name cannot hold.
class TValidadorNomeArquivoPasta : public QValidator
{
public:
    using QValidator::QValidator;

    // One refused character makes the whole text Invalid, so the box rejects that keystroke or
    // paste. An empty text passes, since the loop never runs; a missing name is dealt with on
    // confirming.
    State validate(QString &texto, int &) const override
    {
        for (QChar caractere : texto)
            if (!CaractereValidoNomeArquivo(caractere))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

TfrmSelecaoPasta::TfrmSelecaoPasta(bool comArquivo)
    : QDialog(QApplication::activeWindow(), Qt::Tool), ComArquivo(comArquivo)
{
    setWindowTitle(QStringLiteral("Seleção de Pasta"));
    resize(460, 480);

    FPastas = new QFileSystemModel(this);
    // Directories and drives only: files never appear in the tree.
    FPastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The model reads the disk only after it is given a root path.
    FPastas->setRootPath(QDir::rootPath());
    stvPasta = new QTreeView(this);
    stvPasta->setModel(FPastas);
    // Column 0 holds the name; the remaining columns are hidden, leaving a plain folder tree.
    for (int coluna = 1; coluna < FPastas->columnCount(); ++coluna)
        stvPasta->hideColumn(coluna);
    stvPasta->header()->setVisible(false);
    stvPasta->setSortingEnabled(true);
    stvPasta->sortByColumn(0, Qt::AscendingOrder);
    // Mouse events of an item view arrive at its viewport, so the filter is installed there and
    // not on the tree.
    stvPasta->viewport()->installEventFilter(this);
    // The selection model exists only once setModel has run, so this connection must follow it.
    connect(stvPasta->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmSelecaoPasta::PastaMudou);

    lblDestino = new QLabel(QStringLiteral("Selecione a pasta de Destino:"), this);
    edtCaminho = new QLineEdit(this);

    pnlArquivo = new QWidget(this);
    auto *lblArquivo = new QLabel(QStringLiteral("Defina o nome de Arquivo:"), pnlArquivo);
    edtNomeArq = new QLineEdit(pnlArquivo);
    // The limit also cuts a name proposed through setText: one of 60 characters arrives with 50.
    edtNomeArq->setMaxLength(50);
    edtNomeArq->setValidator(new TValidadorNomeArquivoPasta(edtNomeArq));
    rdgSufixo = new QGroupBox(QStringLiteral("Defina o Sufixo:"), pnlArquivo);
    rdgSufixo->setToolTip(QStringLiteral("Define qual sufixo será utilizado:\n"
                                         "Contador ou um campo referencial \n"
                                         "da tabela selecionada."));
    // Both buttons share the parent rdgSufixo, which makes them exclude each other. One starts
    // checked, so there is always a choice to read.
    rdbContador = new QRadioButton(QStringLiteral("Contador"), rdgSufixo);
    rdbReferencial = new QRadioButton(QStringLiteral("Referencial"), rdgSufixo);
    rdbContador->setChecked(true);
    auto *layoutSufixo = new QHBoxLayout(rdgSufixo);
    layoutSufixo->addWidget(rdbContador);
    layoutSufixo->addWidget(rdbReferencial);
    auto *layoutArquivo = new QVBoxLayout(pnlArquivo);
    layoutArquivo->setContentsMargins(0, 0, 0, 0);
    layoutArquivo->addWidget(lblArquivo);
    layoutArquivo->addWidget(edtNomeArq);
    layoutArquivo->addWidget(rdgSufixo);
    // The panel is only hidden in the folder form, never left out, so ConfirmarClick can read
    // edtNomeArq in both forms.
    pnlArquivo->setVisible(ComArquivo);

    BT_NovaPasta = new QPushButton(QStringLiteral("&Nova Pasta"), this);
    // An auto-default button takes over the Enter key when it gets the focus; switching that off
    // leaves the role to BT_Confirmar.
    BT_NovaPasta->setAutoDefault(false);
    BT_Confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BT_Confirmar->setDefault(true);
    BT_Cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    ImgBotao(BT_Confirmar, 11);
    ImgBotao(BT_Cancelar, 10);
    BT_Cancelar->setAutoDefault(false);
    connect(BT_NovaPasta, &QPushButton::clicked, this, &TfrmSelecaoPasta::NovaPastaClick);
    connect(BT_Confirmar, &QPushButton::clicked, this, &TfrmSelecaoPasta::ConfirmarClick);
    connect(BT_Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BT_NovaPasta);
    botoes->addStretch();
    botoes->addWidget(BT_Confirmar);
    botoes->addWidget(BT_Cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stvPasta, 1);
    layout->addWidget(lblDestino);
    layout->addWidget(edtCaminho);
    layout->addWidget(pnlArquivo);
    layout->addLayout(botoes);
}

// Gives an empty text when the tree has no current folder.
QString TfrmSelecaoPasta::PastaArvore() const
{
    return FPastas->filePath(stvPasta->currentIndex());
}

void TfrmSelecaoPasta::IrParaPasta(const QString &pasta)
{
    // cleanPath drops the final "/" and resolves "..": "/dados/notas/../" becomes "/dados".
    const QModelIndex indice = FPastas->index(QDir::cleanPath(pasta));
    // A folder the model does not find leaves tree and box as they were.
    if (!indice.isValid())
        return;
    stvPasta->setCurrentIndex(indice);
    stvPasta->scrollTo(indice);
    // setCurrentIndex signals only a change. The direct call rewrites the box even when the folder
    // was already current, for instance after the clerk typed over it.
    PastaMudou();
}

// Replaces whatever was typed in the box.
void TfrmSelecaoPasta::PastaMudou()
{
    edtCaminho->setText(PastaComSeparador(PastaArvore()));
}

// A right click also chooses the folder under the pointer.
bool TfrmSelecaoPasta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == stvPasta->viewport() && evento->type() == QEvent::MouseButtonPress) {
        const auto *clique = static_cast<QMouseEvent *>(evento);
        if (clique->button() == Qt::RightButton) {
            // The click position is in viewport coordinates, which is what indexAt expects. A
            // click on the empty area gives an invalid index and keeps the current folder.
            const QModelIndex indice = stvPasta->indexAt(clique->position().toPoint());
            if (indice.isValid())
                stvPasta->setCurrentIndex(indice);
        }
    }
    // The event is not consumed here, so the tree still handles the press itself.
    return QDialog::eventFilter(objeto, evento);
}

void TfrmSelecaoPasta::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The callers set the proposed name before exec, so it is there to be selected and the first
    // key typed replaces it.
    if (ComArquivo) {
        edtNomeArq->setFocus();
        edtNomeArq->selectAll();
    }
}

void TfrmSelecaoPasta::NovaPastaClick()
{
    QString nova;
    // Only a name already in use asks again; cancelling, an invalid destination or any other
    // failure leaves the loop and the tree untouched.
    for (;;) {
        QString nome;
        if (!Dialogos().EntrarTexto(QStringLiteral("Nova Pasta"), QStringLiteral("Especifique o nome da nova pasta:"),
                                    nome))
            return;
        // The new folder goes under the one in the box, which may be typed text and not the tree's
        // folder.
        const TNovaPasta criacao = CriarNovaPasta(edtCaminho->text(), nome, nova);
        if (criacao == TNovaPasta::JaExiste) {
            Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Já existe uma pasta com o nome especificado!"),
                                IDialogos::TIcone::Aviso);
            continue;
        }
        if (criacao == TNovaPasta::Invalida)
            Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Pasta de Destino Inválida!!"),
                                IDialogos::TIcone::Aviso);
        if (criacao != TNovaPasta::Criada)
            return;
        break;
    }
    // Collapsing comes first: IrParaPasta then opens only the branch that leads to the new folder.
    stvPasta->collapseAll();
    IrParaPasta(nova);
}

void TfrmSelecaoPasta::ConfirmarClick()
{
    // The text goes through a local variable that ConferirDestino may change. It is written back
    // whatever the answer, because the static operations read the box after the dialog closes.
    QString caixa = edtCaminho->text();
    const TConferenciaDestino conferencia = ConferirDestino(caixa, PastaArvore(), ComArquivo, edtNomeArq->text());
    edtCaminho->setText(caixa);
    switch (conferencia) {
    // Each refusal keeps the dialog open and puts the focus on the control to correct.
    case TConferenciaDestino::PastaInvalida:
        Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Pasta de Destino Inválida!!"),
                            IDialogos::TIcone::Aviso);
        stvPasta->setFocus();
        return;
    case TConferenciaDestino::SemNomeArquivo:
        Dialogos().Mensagem(QStringLiteral("Atenção!!"), QStringLiteral("Defina um nome de arquivo!!"),
                            IDialogos::TIcone::Aviso);
        edtNomeArq->setFocus();
        return;
    case TConferenciaDestino::Confirmado:
        // Set before accept() because ObtemCaminho asks for this flag as well as the Accepted
        // result.
        entrou = true;
        accept();
        return;
    }
}

QString TfrmSelecaoPasta::SelecionarCaminho()
{
    const auto janela = std::unique_ptr<TfrmSelecaoPasta>(new TfrmSelecaoPasta(false));
    janela->lblDestino->setText(QStringLiteral("Caminho:"));
    janela->IrParaPasta(QDir::homePath());
    if (janela->exec() != QDialog::Accepted)
        return QString();
    // The box holds what the clerk confirmed: the tree's folder, or a
    // folder typed there and created on confirming.
    return PastaComSeparador(janela->edtCaminho->text());
}

int TfrmSelecaoPasta::ObtemCaminho(QString &path, bool &sufixo, const QString &nome_arquivo)
{
    const auto janela = std::unique_ptr<TfrmSelecaoPasta>(new TfrmSelecaoPasta(true));
    // path is both input and output: it has to be used as the starting folder before it is
    // overwritten below.
    janela->IrParaPasta(path);
    janela->edtNomeArq->setText(nome_arquivo.isEmpty() ? Info.Modulo : nome_arquivo);
    const bool confirmado = janela->exec() == QDialog::Accepted && janela->entrou;
    // A plain join that relies on the separator ending the box: "/dados/" and "lista" give
    // "/dados/lista".
    path = janela->edtCaminho->text() + janela->edtNomeArq->text();
    sufixo = janela->rdbContador->isChecked();
    return confirmado ? 1 : 2;
}

#include "moc_frmSelecaoPasta.cpp"
