/*
 * Asks for an inscription and shows its report in the preview window. The constructor builds the
 * controls and connects them; btnVisualizarClick runs the report inside ExecutarAcao, whose result
 * tells whether it was shown.
 */
#include "F_Aditamento.h"

#include "AcaoJanela.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelAditamento.h"
#include "RelatorioLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Aditamento::TF_Aditamento(QWidget *pai)
    : TF_Padrao(QStringLiteral("Aditamento por Inscrição"), pai)
{
    setObjectName(QStringLiteral("F_Aditamento"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informe a Inscrição:"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);
    auto *botoes = new QHBoxLayout;
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setDefault(true);
    BT_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnVisualizar, 64);
    ImgBotao(BT_Fechar, 24);
    botoes->addStretch();
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(BT_Fechar);
    layout->addLayout(botoes);
    resize(340, 110);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { btnVisualizarClick(); });
    connect(BT_Fechar, &QPushButton::clicked, this, [this] { close(); });
}

void TF_Aditamento::btnVisualizarClick()
{
    const QString inscricao = Edit1->text();
    // The text is passed on as typed, with no check here. The report lives only inside the action,
    // so its pages are prepared and handed to the preview before it is destroyed.
    const bool visto = ExecutarAcao(
        this,
        [&inscricao] {
            TRelAditamento relatorio(inscricao);
            relatorio.Gerar();
            JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
        },
        QStringLiteral("Atenção!"), IDialogos::TIcone::Aviso);
    // After a failure the cursor returns to the field, so the clerk can correct the inscription
    // and try again.
    if (!visto)
        Edit1->setFocus();
}
