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

namespace {

constexpr int assoc_LarguraChapa = 80;

TCampo assoc_Campo(const QString &nome, QMetaType::Type tipo, const QString &rotulo)
{
    TCampo campo;
    campo.Nome = nome;
    campo.Tipo = tipo;
    campo.Rotulo = rotulo;
    return campo;
}

} // namespace

// ---- The picker

TAssociaPessoa::TAssociaPessoa(QObject *dono)
    : QObject(dono)
{
}

bool TAssociaPessoa::Executar()
{
    TF_SelecionaPessoaRH janela(FTitulo, FCodigo, QApplication::activeWindow());
    if (janela.exec() != QDialog::Accepted)
        return false;
    FCodigo = janela.Qu_Pessoas->Valor(QStringLiteral("CODIGO")).toInt();
    FNome = janela.Qu_Pessoas->Valor(QStringLiteral("NOME")).toString();
    return true;
}

// ---- The list

TF_SelecionaPessoaRH::TF_SelecionaPessoaRH(const QString &titulo, int xCodigo, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("F_SelecionaPessoa"));
    setWindowTitle(titulo);

    Qu_Pessoas = new TConjuntoDados(QStringLiteral("Qu_Pessoas"), this);
    Qu_Pessoas->AdicionarCampo(assoc_Campo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Chapa")));
    Qu_Pessoas->AdicionarCampo(assoc_Campo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    AbrirFuncionarios(*Qu_Pessoas);

    dxDBGrid1 = new TGradeKolt(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setModel(Qu_Pessoas);
    dxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    dxDBGrid1->setColumnWidth(0, assoc_LarguraChapa);
    dxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TF_SelecionaPessoaRH::BT_OkClick);

    BT_Ok = new QPushButton(QStringLiteral("&Seleciona"), this);
    BT_Ok->setDefault(true);
    BT_Cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    ImgBotao(BT_Ok, 11);
    ImgBotao(BT_Cancelar, 10);
    connect(BT_Ok, &QPushButton::clicked, this, &TF_SelecionaPessoaRH::BT_OkClick);
    connect(BT_Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BT_Ok);
    botoes->addWidget(BT_Cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dxDBGrid1);
    layout->addLayout(botoes);
    resize(500, 400);
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }

    Posicionar(xCodigo);
    dxDBGrid1->setFocus();
}

// The row of that staff number becomes the grid's current one; the first
// row when there is none.
void TF_SelecionaPessoaRH::Posicionar(int codigo)
{
    if (dxDBGrid1->model()->rowCount() > 0)
        dxDBGrid1->setCurrentIndex(dxDBGrid1->model()->index(0, 0));
    if (codigo == -1 || !Qu_Pessoas->Localizar(QStringLiteral("CODIGO"), codigo))
        return;
    const QModelIndex origem = Qu_Pessoas->index(Qu_Pessoas->Linha(), 0);
    for (int linha = 0; linha < dxDBGrid1->model()->rowCount(); ++linha) {
        const QModelIndex indice = dxDBGrid1->model()->index(linha, 0);
        if (dxDBGrid1->IndiceOrigem(indice) == origem) {
            dxDBGrid1->setCurrentIndex(indice);
            return;
        }
    }
}

bool TF_SelecionaPessoaRH::LinhaEscolhida()
{
    const QModelIndex atual = dxDBGrid1->currentIndex();
    if (!atual.isValid())
        return false;
    Qu_Pessoas->IrPara(dxDBGrid1->IndiceOrigem(atual).row());
    return true;
}

void TF_SelecionaPessoaRH::BT_OkClick()
{
    if (LinhaEscolhida())
        accept();
}

#include "moc_AssociaPessoa.cpp"
