/*
 * Builds the receipts window, gathers its fields into a TOpcoesRecebimentos and previews the
 * report made from them. Both entries of the print menu end in Imprimir and differ only in the
 * detailed flag. Imprimir reads the window once through Opcoes, so the report works from those
 * values and not from the widgets. ExecutarAcao runs the report and tells Imprimir whether it went
 * through.
 */
#include "F_Recebimento.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Rel_Recebimentos.h"
#include "RelatorioLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TF_Recebimento::TF_Recebimento(QWidget *pai)
    : TF_Padrao(QStringLiteral("Recebimentos"), pai)
{
    setObjectName(QStringLiteral("F_Recebimento"));
    auto *layout = new QVBoxLayout(this);
    auto *periodo = new QGroupBox(QStringLiteral("Período : "), this);
    auto *datas = new QGridLayout(periodo);
    dtInicial = NovoCampoDataVazia(periodo, QStringLiteral("dtInicial"));
    dtFinal = NovoCampoDataVazia(periodo, QStringLiteral("dtFinal"));
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), periodo), 0, 0);
    datas->addWidget(dtInicial, 1, 0);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), periodo), 0, 1);
    datas->addWidget(dtFinal, 1, 1);
    layout->addWidget(periodo);

    ckTodas = new QCheckBox(QStringLiteral("Todas as Origens"), this);
    layout->addWidget(ckTodas);
    auto *origens = new QGroupBox(QStringLiteral("Filtro por Origem"), this);
    auto *lista = new QVBoxLayout(origens);
    ckOrigem = new QListWidget(origens);
    ckOrigem->setObjectName(QStringLiteral("ckOrigem"));
    // The text of each line carries its origin code in the first four characters, which Opcoes
    // cuts out again; a text with another layout would send a wrong code to the report.
    for (const QString &origem : OrigensRecebimentos()) {
        auto *item = new QListWidgetItem(origem, ckOrigem);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ckOrigem->setMaximumHeight(90);
    lista->addWidget(ckOrigem);
    layout->addWidget(origens);
    chkVisualTributo = new QCheckBox(QStringLiteral("Exibir o Tributo."), this);
    layout->addWidget(chkVisualTributo);

    auto *botoes = new QHBoxLayout;
    spdImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BT_Fechar = new QPushButton(QStringLiteral("Fechar"), this);
    ImgBotao(spdImprimir, 32);
    ImgBotao(BT_Fechar, 24);
    auto *menu = new QMenu(spdImprimir);
    connect(menu->addAction(QStringLiteral("&Simples")), &QAction::triggered, this, [this] { Imprimir(false); });
    connect(menu->addAction(QStringLiteral("&Detalhado")), &QAction::triggered, this, [this] { Imprimir(true); });
    spdImprimir->setMenu(menu);
    botoes->addStretch();
    botoes->addWidget(spdImprimir);
    botoes->addWidget(BT_Fechar);
    layout->addLayout(botoes);
    resize(360, 340);

    // "Todas as Origens" ticks or unticks every line and locks the list.
    connect(ckTodas, &QCheckBox::toggled, this, [this](bool todas) {
        // Hand-made ticks are not remembered: ticking and then unticking the box leaves the whole
        // list unticked.
        for (int i = 0; i < ckOrigem->count(); ++i)
            ckOrigem->item(i)->setCheckState(todas ? Qt::Checked : Qt::Unchecked);
        ckOrigem->setEnabled(!todas);
    });
    connect(BT_Fechar, &QPushButton::clicked, this, [this] { close(); });
    // The period starts as the thirty days up to the server's date: on 31 March it runs from 1
    // March to 31 March.
    ExecutarAcao(this, [this] {
        const QDate hoje = ServerNow().date();
        MostrarDataNoCampo(dtInicial, hoje.addDays(-30));
        MostrarDataNoCampo(dtFinal, hoje);
    });
}

TOpcoesRecebimentos TF_Recebimento::Opcoes(bool detalhado) const
{
    TOpcoesRecebimentos opcoes;
    opcoes.Inicial = DataDoCampo(dtInicial);
    opcoes.Final = DataDoCampo(dtFinal);
    // Ticks count even while the list is locked, so "Todas as Origens" sends the code of every
    // line. With nothing ticked, Origens goes out empty and no default is put in its place.
    for (int i = 0; i < ckOrigem->count(); ++i)
        if (ckOrigem->item(i)->checkState() == Qt::Checked)
            opcoes.Origens << ckOrigem->item(i)->text().left(4);
    opcoes.Detalhado = detalhado;
    opcoes.Tributo = chkVisualTributo->isChecked();
    return opcoes;
}

void TF_Recebimento::Imprimir(bool detalhado)
{
    const TOpcoesRecebimentos opcoes = Opcoes(detalhado);
    // The lambda borrows opcoes by reference, so it has to run before this method returns.
    const bool impresso = ExecutarAcao(
        this,
        [&opcoes] {
            TRelRecebimentos relatorio(opcoes);
            relatorio.Gerar();
            JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
        },
        QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    // The focus moves to the list only when the report failed and no origin was ticked; after
    // other failures it stays where it was.
    if (!impresso && opcoes.Origens.isEmpty())
        ckOrigem->setFocus();
}
