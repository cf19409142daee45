/*
 * Lets the user choose whether new windows open maximised. The saved choice is read into a check
 * box when the window is built, and only the confirm button writes it back; both buttons end by
 * closing the window, so cancelling leaves the saved value alone.
 */
#include "F_ParamUser.h"

#include "ImagensPadrao.h"
#include "NovidadesVersao.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TF_ParamUser::TF_ParamUser(QWidget *pai)
    : TF_Padrao(QStringLiteral("Parâmetros de Usuário"), pai)
{
    setObjectName(QStringLiteral("F_ParamUser"));

    auto *grupo = new QGroupBox(QStringLiteral("Comportamento de Janelas"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Abrir Novas Janelas Maximizadas"), grupo);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(AbrirMaximizado());
    auto *layoutGrupo = new QVBoxLayout(grupo);
    layoutGrupo->addWidget(CheckBox1);

    auto *ok = new QPushButton(QStringLiteral("C&onfirmar"), this);
    ok->setObjectName(QStringLiteral("BT_Ok"));
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BT_Cancelar"));
    ImgBotao(ok, 11);
    ImgBotao(cancelar, 10);
    // A click goes straight to these methods, with no error boundary of the main window around it.
    connect(ok, &QPushButton::clicked, this, &TF_ParamUser::BT_OkClick);
    connect(cancelar, &QPushButton::clicked, this, &TF_ParamUser::BT_CancelarClick);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(360, 160);
}

void TF_ParamUser::BT_OkClick()
{
    // The box is read and the choice stored before FecharJanela, while the window is surely still
    // there.
    GravarAbrirMaximizado(CheckBox1->isChecked());
    FecharJanela();
}

void TF_ParamUser::BT_CancelarClick()
{
    FecharJanela();
}

#include "moc_F_ParamUser.cpp"
