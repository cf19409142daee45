/*
 * Lets the user choose the two signers from lists of the responsible persons in office. The
 * constructor only builds the controls, FormShow fills both lists and selects the stored pair, and
 * Gravar writes the pair back. Each list item carries the person's code as its data, so saving
 * reads codes and never the displayed names.
 */
#include "frmAssinantes.h"

#include "AcaoJanela.h"
#include "Assinantes.h"
#include "ImagensPadrao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAssinantes::TfrmAssinantes(QWidget *pai) : TF_Padrao(QStringLiteral("Configuração de Assinantes"), pai)
{
    setObjectName(QStringLiteral("frmAssinantes"));
    auto *grupo = new QGroupBox(QStringLiteral("Responsáveis pelo Pré-Ajuizamento:"), this);
    lcbPreAss1 = new QComboBox(grupo);
    lcbPreAss1->setObjectName(QStringLiteral("lcbPreAss1"));
    lcbPreAss2 = new QComboBox(grupo);
    lcbPreAss2->setObjectName(QStringLiteral("lcbPreAss2"));
    auto *campos = new QFormLayout(grupo);
    campos->addRow(QStringLiteral("Primeira Assinatura:"), lcbPreAss1);
    campos->addRow(QStringLiteral("Segunda Assinatura:"), lcbPreAss2);

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    ImgBotao(btOK, 11);
    btCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    ImgBotao(btCancel, 10);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOK);
    botoes->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(420, 170);

    connect(btOK, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Gravar(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmAssinantes::FormShow()
{
    TF_Padrao::FormShow();
    ExecutarAcao(this, [this] {
        const QList<TResponsavel> responsaveis = TAssinantes::ResponsaveisVigentes();
        const TAssinantes::TEscolha escolha = TAssinantes::Ler();
        for (QComboBox *lista : {lcbPreAss1, lcbPreAss2}) {
            // The lists are filled on each show, so the old items go first; otherwise a second
            // show would list every name twice.
            lista->clear();
            // The blank first item carries code 0, which is how a signature is left unassigned. It
            // is also the fallback below: findData gives -1 for a code not in the list, and qMax
            // turns that into index 0.
            lista->addItem(QString(), 0);
            for (const TResponsavel &r : responsaveis)
                lista->addItem(r.Nome, r.Codigo);
        }
        // A stored signer no longer offered shows empty.
        lcbPreAss1->setCurrentIndex(qMax(0, lcbPreAss1->findData(escolha.Primeiro)));
        lcbPreAss2->setCurrentIndex(qMax(0, lcbPreAss2->findData(escolha.Segundo)));
        lcbPreAss1->setFocus();
    });
}

void TfrmAssinantes::Gravar()
{
    // The window closes only after the write returns; an exception from it skips close and leaves
    // the choices on screen.
    TAssinantes::Gravar(lcbPreAss1->currentData().toInt(), lcbPreAss2->currentData().toInt());
    close();
}
