/*
 * Lets the user pick one person from a modal list and hands the code and name back to the caller.
 * Executar builds the window for one of two registers; the window's constructor opens the dataset,
 * lays the grid over it and puts the current row on the code passed in. Confirming first moves the
 * dataset to the grid's row and only then accepts, so Executar reads its result from the dataset's
 * current record once exec returns.
 */
#include "AssociaPessoa.h"

#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "VinculoFuncionario.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace {

// Pixels, handed to setColumnWidth; the two below go to NovoCampo instead.
constexpr int assoc_LarguraChapa = 80;
constexpr int assoc_LarguraNome = 60;
constexpr int assoc_TamanhoDocumento = 16;

} // namespace

// ---- The picker

TAssociaPessoa::TAssociaPessoa(QObject *dono)
    : QObject(dono)
{
}

bool TAssociaPessoa::Executar()
{
    QWidget *pai = QApplication::activeWindow();
    // The employee form derives from the plain one, so one base pointer serves both. It owns the
    // window until the return, which keeps Qu_Pessoas alive for the reads after exec.
    std::unique_ptr<TF_SelecionaPessoa> janela;
    if (FRH)
        janela = std::make_unique<TF_SelecionaPessoaRH>(FTitulo, FCodigo, FFiltro, FFiltraResultados, pai);
    else
        janela = std::make_unique<TF_SelecionaPessoa>(FTitulo, FCodigo, FFiltro, FFiltraResultados, pai);
    if (janela->exec() != QDialog::Accepted)
        return false;
    // BT_OkClick accepts only after LinhaEscolhida has set the dataset's row, so a record is
    // current here, even when the list held several and the preselected one was left.
    FCodigo = janela->Qu_Pessoas->Valor(QStringLiteral("CODIGO")).toInt();
    FNome = janela->Qu_Pessoas->Valor(QStringLiteral("NOME")).toString();
    return true;
}

// ---- The list

TF_SelecionaPessoa::TF_SelecionaPessoa(const QString &titulo, int xCodigo, const QString &xFiltro, bool xFResult,
                                       QWidget *pai)
    : TF_SelecionaPessoa(TCadastro::Tecnico, titulo, xCodigo, xFiltro, xFResult, pai)
{
}

TF_SelecionaPessoa::TF_SelecionaPessoa(TCadastro cadastro, const QString &titulo, int xCodigo,
                                       const QString &xFiltro, bool xFResult, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("F_SelecionaPessoa"));
    setWindowTitle(titulo);
    // A filter without xFResult is dropped here: "C000 > 100" with false becomes an empty text,
    // which the query turns into "0=0" and so lists everyone.
    Montar(cadastro, xFResult ? xFiltro : QString());
    // Needs the open dataset and the grid, so it comes after Montar.
    Posicionar(xCodigo);
    dxDBGrid1->setFocus();
}

TF_SelecionaPessoaRH::TF_SelecionaPessoaRH(const QString &titulo, int xCodigo, const QString &xFiltro,
                                           bool xFResult, QWidget *pai)
    : TF_SelecionaPessoa(TCadastro::Funcionarios, titulo, xCodigo, xFiltro, xFResult, pai)
{
}

void TF_SelecionaPessoa::Montar(TCadastro cadastro, const QString &filtro)
{
    Qu_Pessoas = new TConjuntoDados(QStringLiteral("Qu_Pessoas"), this);
    if (cadastro == TCadastro::Funcionarios) {
        Qu_Pessoas->AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Chapa")));
        Qu_Pessoas->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
        AbrirFuncionarios(*Qu_Pessoas, filtro);
    } else {
        // Hidden from the grid but still in the dataset: Executar and Posicionar both read the
        // code from it.
        Qu_Pessoas->AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Código"), false));
        Qu_Pessoas->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome"), true,
                                             0, assoc_LarguraNome));
        Qu_Pessoas->AdicionarCampo(NovoCampo(QStringLiteral("NUM_CPF"), QMetaType::QString, QStringLiteral("CPF"),
                                             false, assoc_TamanhoDocumento));
        Qu_Pessoas->AdicionarCampo(NovoCampo(QStringLiteral("NUM_RG"), QMetaType::QString, QStringLiteral("RG"),
                                             false, assoc_TamanhoDocumento));
        AbrirPessoasTecnicas(*Qu_Pessoas, filtro);
    }

    dxDBGrid1 = new TGradeKolt(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setModel(Qu_Pessoas);
    dxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 is the staff number only in this form; in the plain one the name takes the whole
    // width.
    if (cadastro == TCadastro::Funcionarios)
        dxDBGrid1->setColumnWidth(0, assoc_LarguraChapa);
    dxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TF_SelecionaPessoa::BT_OkClick);

    BT_Ok = new QPushButton(QStringLiteral("&Seleciona"), this);
    BT_Ok->setDefault(true);
    BT_Cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    ImgBotao(BT_Ok, 11);
    ImgBotao(BT_Cancelar, 10);
    connect(BT_Ok, &QPushButton::clicked, this, &TF_SelecionaPessoa::BT_OkClick);
    connect(BT_Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BT_Ok);
    botoes->addWidget(BT_Cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dxDBGrid1);
    layout->addLayout(botoes);
    resize(500, 400);
    // Centred on the area the desktop leaves free: 500 x 400 in a free area of 1920 x 1040 at
    // (0,0) gives the corner (710,320). With no primary screen the placement is left to Qt.
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
}

// The row of that code becomes the grid's current one; the first row when
// there is none.
void TF_SelecionaPessoa::Posicionar(int codigo)
{
    // The name's cell: the code is not a column of the plain form.
    const int coluna = Qu_Pessoas->IndiceCampo(QStringLiteral("NOME"));
    // Set before the search, so that each early return below still leaves a row chosen; an empty
    // list has none.
    if (dxDBGrid1->model()->rowCount() > 0)
        dxDBGrid1->setCurrentIndex(dxDBGrid1->model()->index(0, coluna));
    if (codigo == -1 || !Qu_Pessoas->Localizar(QStringLiteral("CODIGO"), codigo))
        return;
    // Linha() is read after Localizar, so it is the row found. The grid may show the rows in
    // another order, hence the walk that maps each grid row back to the dataset until it meets
    // this one; both indexes must use the same column to compare equal.
    const QModelIndex origem = Qu_Pessoas->index(Qu_Pessoas->Linha(), coluna);
    for (int linha = 0; linha < dxDBGrid1->model()->rowCount(); ++linha) {
        const QModelIndex indice = dxDBGrid1->model()->index(linha, coluna);
        if (dxDBGrid1->IndiceOrigem(indice) == origem) {
            dxDBGrid1->setCurrentIndex(indice);
            return;
        }
    }
}

bool TF_SelecionaPessoa::LinhaEscolhida()
{
    const QModelIndex atual = dxDBGrid1->currentIndex();
    if (!atual.isValid())
        return false;
    // The grid's row number is not used directly: IndiceOrigem turns it into the dataset's own row
    // first.
    Qu_Pessoas->IrPara(dxDBGrid1->IndiceOrigem(atual).row());
    return true;
}

void TF_SelecionaPessoa::BT_OkClick()
{
    // With no current row, as in an empty list, the click does nothing and the window stays open.
    if (LinhaEscolhida())
        accept();
}

#include "moc_AssociaPessoa.cpp"
