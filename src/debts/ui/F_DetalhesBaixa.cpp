/*
 * Shows the contents of one dataset in a read-only grid, with buttons to print the grid and to
 * close the window. The constructor leaves the grid without a model; Abrir prepares the dataset
 * for one carnê and attaches it, so it has to run before there are rows to see or print.
 */
#include "F_DetalhesBaixa.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "DetalhesBaixa.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TF_DetalhesBaixa::TF_DetalhesBaixa(QWidget *pai)
    : TF_Padrao(QStringLiteral("Detalhamento da Baixa"), pai)
    , FBaixas(std::make_unique<TConjuntoDados>(QStringLiteral("qryDetalhesBaixa")))
{
    setObjectName(QStringLiteral("TF_DetalhesBaixa"));
    resize(900, 420);
    auto *layout = new QVBoxLayout(this);
    grdBaixas = new TGradeKolt(this);
    grdBaixas->setObjectName(QStringLiteral("grdBaixas"));
    grdBaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grdBaixas, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { PrintGrid(*grdBaixas, QStringLiteral("Detalhamento da Baixa"), QString(), true, 30000); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
}

// Defined here because the header only forward-declares TConjuntoDados, and unique_ptr needs the
// complete type to delete it.
TF_DetalhesBaixa::~TF_DetalhesBaixa() = default;

void TF_DetalhesBaixa::Abrir(int carne)
{
    // Detached first so that the view keeps no indexes into the dataset while it is prepared
    // again, which lets the same window be opened for another carnê.
    grdBaixas->setModel(nullptr);
    PrepararDetalhesBaixaCarne(*FBaixas, carne, StatusParcelasJanelaBaixa);
    grdBaixas->setModel(FBaixas.get());
}
