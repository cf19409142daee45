/*
 * Wires a tab bar, a combo of complementary registers and the embedded layout frame to the data
 * sets held by Dados. The constructor builds the controls, prepares Dados and fills the tabs and
 * the combo before it connects their signals. From then on a tab change goes through
 * pgcLayoutsChange and a combo change through cbxComplementarChange, and both end in LigarFrame,
 * which binds the frame. FAbas and the tab bar share their indexes, so the two must keep the same
 * order. Pending edits live in the frame, and the closing hooks are passed on to it.
 */
#include "F_Gerador_Carnes.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Frame_Layout.h"
#include "ImagensPadrao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

TF_Gerador_Carnes::TF_Gerador_Carnes(QWidget *pai)
    : TF_Padrao(QStringLiteral("Gerador de Layouts"), pai)
{
    setObjectName(QStringLiteral("F_Gerador_Carnes"));
    Dados = new TGeradorLayouts(QString(), this);

    pgcLayouts = new QTabBar(this);
    pgcLayouts->setObjectName(QStringLiteral("pgcLayouts"));
    pgcLayouts->setExpanding(false);
    pgcLayouts->setUsesScrollButtons(true);

    pnlComplementar = new QWidget(this);
    auto *complementar = new QHBoxLayout(pnlComplementar);
    complementar->setContentsMargins(0, 0, 0, 0);
    auto *rotulo = new QLabel(QStringLiteral("Cadastro Complementar:"), pnlComplementar);
    cbxComplementar = new QComboBox(pnlComplementar);
    cbxComplementar->setObjectName(QStringLiteral("cbxComplementar"));
    cbxComplementar->setMinimumWidth(320);
    rotulo->setBuddy(cbxComplementar);
    complementar->addWidget(rotulo);
    complementar->addWidget(cbxComplementar);
    complementar->addStretch();
    pnlComplementar->hide();

    Frame_Layout1 = new TFrame_Layout(this);
    Frame_Layout1->setObjectName(QStringLiteral("Frame_Layout1"));
    // The designer button reads "Relatório" on this window, with another
    // accelerator than the frame's own.
    Frame_Layout1->BT_EditarRel->setText(QStringLiteral("Rela&tório"));
    // Comes after the frame is created, because the images go onto the frame's own buttons.
    DefinirImagens();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcLayouts);
    layout->addWidget(pnlComplementar);
    layout->addWidget(Frame_Layout1, 1);

    // Preparar comes before the reads of Abas and qrySubDicionario below.
    Dados->Preparar();
    FAbas = Dados->Abas();
    for (const TAbaGerador &aba : FAbas)
        pgcLayouts->addTab(aba.Titulo);
    for (Dados->qrySubDicionario->Primeiro(); !Dados->qrySubDicionario->Fim(); Dados->qrySubDicionario->Proximo())
        cbxComplementar->addItem(Dados->qrySubDicionario->Valor(QStringLiteral("DESCRICAO")).toString().trimmed(),
                                 Dados->qrySubDicionario->Valor(QStringLiteral("REFERENCIAL")));
    // Adding items to an empty combo selects the first one by itself. Going back to -1 keeps
    // "nothing chosen yet" recognisable, so the first visit to the complementary tab can select
    // row 0 and have that change bind the frame.
    cbxComplementar->setCurrentIndex(-1);

    // Connected after the tabs and the combo are filled: adding the first tab already changes the
    // current index, and would bind the frame while the window is still being built. FormShow does
    // the first binding instead.
    connect(pgcLayouts, &QTabBar::currentChanged, this, [this] { ExecutarAcao(this, [this] { pgcLayoutsChange(); }); });
    connect(cbxComplementar, &QComboBox::currentIndexChanged, this,
            [this] { ExecutarAcao(this, [this] { cbxComplementarChange(); }); });

    resize(980, 560);
}

TF_Gerador_Carnes::~TF_Gerador_Carnes() = default;

void TF_Gerador_Carnes::DefinirImagens()
{
    const struct
    {
        QPushButton *botao;
        int imagem;
    } imagens[] = {
        {Frame_Layout1->BT_Opcoes, 36},    {Frame_Layout1->BT_Novo, 35},      {Frame_Layout1->BT_Editar, 20},
        {Frame_Layout1->BT_EditarRel, 63}, {Frame_Layout1->BT_Excluir, 22},   {Frame_Layout1->BT_Salvar, 42},
        {Frame_Layout1->BT_Cancelar, 10},  {Frame_Layout1->BT_Imprimir, 32},  {Frame_Layout1->BT_Visualizar, 64},
        {Frame_Layout1->BT_Param, 46},     {Frame_Layout1->BT_Fechar, 24},
    };
    for (const auto &i : imagens)
        ImgBotao(i.botao, i.imagem);
}

void TF_Gerador_Carnes::FormShow()
{
    TF_Padrao::FormShow();
    // The tab selected during construction raised no handler, so the binding for it is made here.
    ExecutarAcao(this, [this] { pgcLayoutsChange(); });
}

void TF_Gerador_Carnes::FormClose(TCloseAction &acao)
{
    TF_Padrao::FormClose(acao);
    Dados->Fechar();
}

bool TF_Gerador_Carnes::AlteracoesPendentes() const
{
    return Frame_Layout1->Editando();
}

void TF_Gerador_Carnes::SalvarAlteracoes()
{
    Frame_Layout1->BT_SalvarClick();
}

void TF_Gerador_Carnes::DescartarAlteracoes()
{
    Frame_Layout1->BT_CancelarClick();
}

void TF_Gerador_Carnes::LigarFrame(int tipo, const TDadosLayout &dados)
{
    // A kind has either one data set (Unico) or a list of them, and the frame has a FrameOn for
    // each. The final true keeps the frame's close button visible.
    if (dados.Unico)
        Frame_Layout1->FrameOn(tipo, dados.Unico, true);
    else
        Frame_Layout1->FrameOn(tipo, dados.Lista, true);
}

void TF_Gerador_Carnes::pgcLayoutsChange()
{
    const int indice = pgcLayouts->currentIndex();
    // An index of -1 (no current tab) or one beyond FAbas has no kind to bind, so the frame keeps
    // its last binding.
    if (indice < 0 || indice >= FAbas.size())
        return;
    const TAbaGerador &aba = FAbas.at(indice);
    if (aba.Tipo != TiposGerador::Complementar) {
        pnlComplementar->hide();
        LigarFrame(aba.Tipo, Dados->DadosDoTipo(aba.Tipo));
        return;
    }
    pnlComplementar->show();
    // The list keeps the register chosen last; the first time it takes
    // the first one, and that choice binds the frame.
    if (cbxComplementar->currentIndex() < 0)
        cbxComplementar->setCurrentIndex(0);
    else
        cbxComplementarChange();
}

void TF_Gerador_Carnes::cbxComplementarChange()
{
    const int indice = pgcLayouts->currentIndex();
    // The combo counts only while the complementary tab is current; otherwise its register would
    // replace the binding of the tab in view.
    if (indice < 0 || indice >= FAbas.size() || FAbas.at(indice).Tipo != TiposGerador::Complementar
        || cbxComplementar->currentIndex() < 0)
        return;
    // The item's data is the register's REFERENCIAL, which serves both as the layout kind and as
    // the key to its data.
    const int tipo = cbxComplementar->currentData().toInt();
    LigarFrame(tipo, Dados->DadosComplementar(tipo));
}
