/*
 * Collects one module, two years and a value range in a small option window and previews the
 * report built from them. The constructor lays out the fields and sets both years from the
 * server's date. Opcoes packs the fields into one options value, which the print handler uses both
 * for the field check and for the report, so both see the same input.
 */
#include "frmDividasAgrupadasPorAno.h"

#include "AcaoJanela.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "relDividasAgrupadasPorAno.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmDividasAgrupadasPorAno::TfrmDividasAgrupadasPorAno(QWidget *pai)
    : TF_Padrao(QStringLiteral("Dívidas à Ajuizar"), pai)
{
    setObjectName(QStringLiteral("frmDividasAgrupadasPorAno"));
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    edModulo = new QComboBox(this);
    edModulo->addItems(ModulosDividasAjuizar());
    edAnoIni = new QSpinBox(this);
    edAnoFim = new QSpinBox(this);
    for (QSpinBox *ano : {edAnoIni, edAnoFim})
        ano->setRange(1900, 2999);
    edValMin = new QDoubleSpinBox(this);
    edValMax = new QDoubleSpinBox(this);
    // The locale and the group separators make 1234.5 read 1.234,50 in both fields. Neither gets a
    // value here, so each starts at 0, the low end of its range.
    for (QDoubleSpinBox *valor : {edValMin, edValMax}) {
        valor->setLocale(LocaleBrasil());
        valor->setDecimals(2);
        valor->setRange(0, 999999999.99);
        valor->setGroupSeparatorShown(true);
        valor->setAlignment(Qt::AlignRight);
    }
    campos->addRow(QStringLiteral("Módulo:"), edModulo);
    campos->addRow(QStringLiteral("Ano de cobrança:"), edAnoIni);
    campos->addRow(QStringLiteral("Acumular débito até o ano:"), edAnoFim);
    campos->addRow(QStringLiteral("Valor mínimo do débito:"), edValMin);
    campos->addRow(QStringLiteral("Valor máximo do débito:"), edValMax);
    layout->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    bbImprimir = new QPushButton(QStringLiteral("I&mprimir"), this);
    bbFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(bbImprimir, 32);
    ImgBotao(bbFechar, 24);
    botoes->addStretch();
    botoes->addWidget(bbImprimir);
    botoes->addWidget(bbFechar);
    layout->addLayout(botoes);
    resize(360, 220);

    connect(bbImprimir, &QPushButton::clicked, this, [this] { bbImprimirClick(); });
    connect(bbFechar, &QPushButton::clicked, this, [this] { close(); });
    // Until this action sets them, both years stand at 1900, where setRange raised the spin box's
    // initial 0.
    ExecutarAcao(this, [this] {
        const int ano = ServerNow().date().year();
        edAnoIni->setValue(ano);
        edAnoFim->setValue(ano);
    });
    edModulo->setFocus();
}

// The braces fill the struct by position. The two years share a type, as do the two values, so a
// swapped pair would still compile.
TOpcoesDividasAjuizar TfrmDividasAgrupadasPorAno::Opcoes() const
{
    return {edModulo->currentText(), edAnoIni->value(), edAnoFim->value(), edValMin->value(), edValMax->value()};
}

void TfrmDividasAgrupadasPorAno::bbImprimirClick()
{
    const TOpcoesDividasAjuizar opcoes = Opcoes();
    // The switch only moves the focus to the field CampoInvalido names; it does not return, so the
    // action below runs in every case.
    switch (TrelDividasAgrupadasPorAno::CampoInvalido(opcoes)) {
    case TrelDividasAgrupadasPorAno::TCampo::AnoFim: edAnoFim->setFocus(); break;
    case TrelDividasAgrupadasPorAno::TCampo::ValMax: edValMax->setFocus(); break;
    case TrelDividasAgrupadasPorAno::TCampo::Nenhum: break;
    }
    // The lambda holds opcoes by reference, so it has to run before this method returns.
    ExecutarAcao(
        this,
        [&opcoes] {
            TrelDividasAgrupadasPorAno relatorio(opcoes);
            relatorio.Gerar();
            JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
        },
        QStringLiteral("Atenção!!!"), IDialogos::TIcone::Informacao);
}
