/*
 * Asks for an agreement number and two print options, then previews that agreement's statement.
 * The constructor lays out the fields and wires the buttons; the preview button runs BitBtn1Click
 * through ExecutarAcao. The click turns the typed number and the two check boxes into a
 * TOpcoesDemonstrativo, opens the report with it and hands the prepared pages to the print
 * preview. A blank number or a report that does not open ends in Avisar, which warns and puts the
 * clerk back in the number field for another try.
 */
#include "F_REL_01.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Qr_DemonstrativoDoAcordo.h"
#include "RelatorioLayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString frel01_Titulo = QStringLiteral("Demonstrativo do Acordo");

} // namespace

TF_REL_01::TF_REL_01(QWidget *pai)
    : TF_Padrao(frel01_Titulo, pai)
{
    setObjectName(QStringLiteral("F_REL_01"));
    setWindowTitle(frel01_Titulo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informe o número do Acordo:"), this));
    edtNumAcordo = new QLineEdit(this);
    edtNumAcordo->setObjectName(QStringLiteral("edtNumAcordo"));
    edtNumAcordo->setMaxLength(8);
    // The pattern also accepts empty text, so the field can be cleared while typing; BitBtn1Click
    // catches the blank. With eight digits the largest number is 99999999, which fits an int, so
    // toInt there cannot overflow.
    edtNumAcordo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), edtNumAcordo));
    layout->addWidget(edtNumAcordo);
    CheckBox1 = new QCheckBox(QStringLiteral("Exibir parcelas devidas"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    layout->addWidget(CheckBox1);
    ckComplementar = new QCheckBox(QStringLiteral("Exibir carnês complementares"), this);
    ckComplementar->setObjectName(QStringLiteral("ckComplementar"));
    ckComplementar->setChecked(true);
    layout->addWidget(ckComplementar);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Visualizar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ImgBotao(BitBtn1, 43);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { BitBtn1Click(); }, frel01_Titulo); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    resize(360, 170);
}

void TF_REL_01::showEvent(QShowEvent *evento)
{
    TF_Padrao::showEvent(evento);
    edtNumAcordo->setFocus();
}

void TF_REL_01::Avisar(const QString &texto)
{
    Dialogos().Mensagem(QStringLiteral("Atenção!!!"), texto, IDialogos::TIcone::Aviso);
    edtNumAcordo->setFocus();
}

void TF_REL_01::BitBtn1Click()
{
    if (edtNumAcordo->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Você tem que informar um número de aviso valido."));
        return;
    }
    TOpcoesDemonstrativo opcoes;
    opcoes.Acordo = edtNumAcordo->text().toInt();
    opcoes.ParcelasDevidas = CheckBox1->isChecked();
    opcoes.Complementares = ckComplementar->isChecked();
    TQr_DemonstrativoDoAcordo relatorio(opcoes);
    // False is taken as an agreement that was not found, and the click ends before any page is
    // prepared.
    if (!relatorio.Abrir()) {
        Avisar(QStringLiteral("Número do acordo não encontrado, verifique o mesmo."));
        return;
    }
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}
