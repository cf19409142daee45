/*
 * Lets the user pick one person from a list and gives the choice back as a TInfoUsuario. The
 * constructor fills the UsuariosQuery dataset and shows it in the grid; each search refills the
 * same dataset and goes back to the first row. Choosing a row, by button, Enter or double click,
 * goes through btSelecionaClick, which copies the record into aUsuario before the dialog closes.
 * Enter has two meanings, and eventFilter switches between them as the search box gains or loses
 * the focus.
 */
#include "F_PesquisaUsuario.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "VinculoFuncionario.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString pesq_Titulo = QStringLiteral("Pesquisar Usuário");

TCampo pesq_Campo(const QString &nome, QMetaType::Type tipo, const QString &rotulo, int largura)
{
    TCampo campo;
    campo.Nome = nome;
    campo.Tipo = tipo;
    campo.Rotulo = rotulo;
    campo.Largura = largura;
    return campo;
}

} // namespace

TInfoUsuario TF_PesquisaUsuario::retornaUsuario(const QString &nome)
{
    TF_PesquisaUsuario janela(QApplication::activeWindow());
    // Only fills in the box. The list opened by the constructor stays whole until the user starts
    // a search.
    janela.edtPesquisar->setText(nome);
    // Any way out other than accept, the title bar's close button included, gives a default
    // TInfoUsuario.
    if (janela.exec() != QDialog::Accepted)
        return TInfoUsuario();
    return janela.Usuario();
}

TF_PesquisaUsuario::TF_PesquisaUsuario(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                       | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_PesquisaUsuario"));
    setWindowTitle(pesq_Titulo);

    lblNome = new QLabel(QStringLiteral("Nome"), this);
    edtPesquisar = new QLineEdit(this);
    edtPesquisar->setMaxLength(MaximoNomeCompletoUsuario);
    lblNome->setBuddy(edtPesquisar);
    // The filter uses btSeleciona, which is created further down. That works because the box can't
    // receive the focus before the window is shown.
    edtPesquisar->installEventFilter(this);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    ImgBotao(btnPesquisar, 37);
    // Otherwise this button could become the default on getting the focus, and compete with the
    // switching of btSeleciona in eventFilter.
    btnPesquisar->setAutoDefault(false);
    connect(edtPesquisar, &QLineEdit::returnPressed, this, &TF_PesquisaUsuario::btnPesquisarClick);
    connect(btnPesquisar, &QPushButton::clicked, this, &TF_PesquisaUsuario::btnPesquisarClick);

    UsuariosQuery = new TConjuntoDados(QStringLiteral("UsuariosQuery"), this);
    UsuariosQuery->AdicionarCampo(pesq_Campo(QStringLiteral("CODIGO_USUARIO"), QMetaType::Int, QStringLiteral("Código"), 0));
    UsuariosQuery->AdicionarCampo(pesq_Campo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Usuário"), 15));
    UsuariosQuery->AdicionarCampo(
        pesq_Campo(QStringLiteral("NOME_COMPLETO"), QMetaType::QString, QStringLiteral("Nome Completo"), 40));
    // Opened directly and not through btnPesquisarClick, which also needs the grid that doesn't
    // exist yet. It runs outside ExecutarAcao, so an exception here leaves the constructor and
    // reaches whoever opened the dialog.
    AbrirPesquisaUsuarios(*UsuariosQuery, QString());

    dxDBGrid1 = new TGradeKolt(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setModel(UsuariosQuery);
    dxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    dxDBGrid1->resizeColumnsToContents();
    dxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The slot ignores the index it is sent and reads the grid's current row, which the double
    // click has just set.
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaUsuario::btSelecionaClick);
    PrimeiraLinha();

    btSeleciona = new QPushButton(QStringLiteral("&Selecionar"), this);
    btSeleciona->setDefault(true);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btSeleciona, 11);
    ImgBotao(btCancelar, 10);
    btCancelar->setAutoDefault(false);
    connect(btSeleciona, &QPushButton::clicked, this, &TF_PesquisaUsuario::btSelecionaClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *topo = new QHBoxLayout;
    topo->addWidget(lblNome);
    topo->addWidget(edtPesquisar, 1);
    topo->addWidget(btnPesquisar);
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(btSeleciona);
    base->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(dxDBGrid1, 1);
    layout->addLayout(base);

    setFixedSize(560, 420);
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        // A rectangle of the window's size is centred on the primary screen's free area: at 1920 ×
        // 1040 from the origin, its corner lands on (680, 310).
        QRect area(QPoint(0, 0), size());
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
}

void TF_PesquisaUsuario::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    edtPesquisar->setFocus();
}

// While the search box has the focus, Enter searches instead of choosing.
bool TF_PesquisaUsuario::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtPesquisar) {
        if (evento->type() == QEvent::FocusIn) {
            // Puts the cursor after the text without selecting it, so that typing continues the
            // name passed to retornaUsuario.
            edtPesquisar->end(false);
            // The line edit lets Enter travel on to the dialog after returnPressed. With a default
            // button still set, the dialog would click it and close with the current row right
            // after the search.
            btSeleciona->setDefault(false);
        } else if (evento->type() == QEvent::FocusOut) {
            btSeleciona->setDefault(true);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TF_PesquisaUsuario::btnPesquisarClick()
{
    ExecutarAcao(nullptr, [&] {
        // If the search throws, PrimeiraLinha is skipped and ExecutarAcao deals with the error
        // under the dialog's title.
        AbrirPesquisaUsuarios(*UsuariosQuery, edtPesquisar->text());
        PrimeiraLinha();
    }, pesq_Titulo);
}

void TF_PesquisaUsuario::PrimeiraLinha()
{
    // Makes a search result ready to be chosen without a click. An empty list is left without a
    // row to select.
    if (dxDBGrid1->model()->rowCount() > 0)
        dxDBGrid1->setCurrentIndex(dxDBGrid1->model()->index(0, 0));
}

void TF_PesquisaUsuario::btSelecionaClick()
{
    const QModelIndex atual = dxDBGrid1->currentIndex();
    if (!atual.isValid())
        return;
    // The row on the screen need not be the row in the dataset. If the grid shows dataset row 5 at
    // the top, IndiceOrigem turns 0 into 5; using 0 directly would return another user.
    UsuariosQuery->IrPara(dxDBGrid1->IndiceOrigem(atual).row());
    // Reads the record the dataset now stands on, so it has to follow IrPara, and it must come
    // before accept because retornaUsuario fetches the value once exec returns.
    aUsuario = InfoUsuarioAtual(*UsuariosQuery);
    accept();
}

#include "moc_F_PesquisaUsuario.cpp"
