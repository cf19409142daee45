/*
 * Shows the chosen debts in a grid and takes the clerk through a sequence of buttons: create a
 * batch, add the listed debts to it, then ask for it to be opened. FLote is the state these steps
 * share: it stays 0 until the new-batch dialog is confirmed, and which buttons can be used depends
 * on it. Preencher loads the list into FDividas, and AdicionarEmLote sends exactly that list.
 * Ajuizar runs the window for a caller and reads its outcome after exec() returns.
 */
#include "frmExecucaoDivida.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "ExportaGrade.h"
#include "ImagensPadrao.h"
#include "cxProgressControl.h"
#include "LoteExecucao.h"
#include "frmExecucao.h"
#include "frmExecucaoLote.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmExecucaoDivida::TfrmExecucaoDivida(const QList<int> &dividas, QWidget *pai) : QDialog(pai), FIds(dividas)
{
    setObjectName(QStringLiteral("frmExecucaoDivida"));
    setWindowTitle(QStringLiteral("Ajuizar Dívida"));
    // Both rights are read once and kept while the window lives; the later steps enable their
    // buttons from these copies.
    FCriaLote = Acessos().Conferir(QStringLiteral("KOLT_GERE_ADLOT"));
    FAcessoCriticar = Acessos().Conferir(QStringLiteral("KOLT_GERE_AJUPE"));

    FModelo = new QStandardItemModel(0, 7, this);
    FModelo->setHorizontalHeaderLabels({QStringLiteral("Inscrição"), QStringLiteral("I.D.A."), QStringLiteral("Tributo"),
                                        QStringLiteral("Ano"), QStringLiteral("Ano Base"), QStringLiteral("Contribuinte"),
                                        QStringLiteral("Valor")});
    grdDividas = new QTableView(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(FModelo);
    grdDividas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDividas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDividas->horizontalHeader()->setStretchLastSection(true);
    lbTotais = new QLabel(this);
    lbTotais->setObjectName(QStringLiteral("lbTotais"));

    ckSemLivro = new QCheckBox(QStringLiteral("Não incluir inscrições sem livro da dívida"), this);
    ckSemLivro->setObjectName(QStringLiteral("ckSemLivro"));
    ckSemLivro->setChecked(true);
    ckAgruparContribuinte = new QCheckBox(QStringLiteral("Agrupar por Contribuinte"), this);
    ckAgruparContribuinte->setObjectName(QStringLiteral("ckAgruparContribuinte"));
    ckAgruparContribuinte->setVisible(false);
    btIncluirLote = new QPushButton(QStringLiteral("I&ncluir Lote"), this);
    btIncluirLote->setObjectName(QStringLiteral("btIncluirLote"));
    // Disabled because no debt is loaded yet; Preencher decides when it can be used.
    btIncluirLote->setEnabled(false);
    ImgBotao(btIncluirLote, 35);
    btAdicionar = new QPushButton(QStringLiteral("Adicionar em Lote"), this);
    btAdicionar->setObjectName(QStringLiteral("btAdicionar"));
    btAdicionar->setVisible(false);
    ImgBotao(btAdicionar, 103);
    btCriticar = new QPushButton(QStringLiteral("&Criticar"), this);
    btCriticar->setObjectName(QStringLiteral("btCriticar"));
    btCriticar->setVisible(false);
    ImgBotao(btCriticar, 98);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    ImgBotao(btFechar, 24);

    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setVisible(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(ckSemLivro);
    botoes->addWidget(ckAgruparContribuinte);
    botoes->addStretch();
    for (QPushButton *botao : {btIncluirLote, btAdicionar, btCriticar, btFechar})
        botoes->addWidget(botao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdDividas, 1);
    layout->addWidget(lbTotais);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);
    resize(900, 480);

    connect(ckSemLivro, &QCheckBox::clicked, this, [this] { ExecutarAcao(this, [this] { Preencher(); }); });
    connect(btIncluirLote, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { IncluirLote(); }); });
    connect(btAdicionar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AdicionarEmLote(); }); });
    connect(btCriticar, &QPushButton::clicked, this, [this] {
        // Set before accept() ends exec(), so Ajuizar finds the flag when it checks the result.
        FCriticar = true;
        accept();
    });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmExecucaoDivida::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!FPreenchido) {
        // Marked before the load starts, so showing the window again neither repeats the load nor
        // runs it twice if it fails.
        FPreenchido = true;
        ExecutarAcao(this, [this] { Preencher(); });
    }
}

void TfrmExecucaoDivida::Preencher()
{
    // The box is worded as an exclusion, so its state is negated: ticked passes false. FDividas is
    // replaced as a whole, which keeps the grid, the totals and the debts sent to the batch in
    // step.
    FDividas = DividasEscolhidas(FIds, !ckSemLivro->isChecked());
    FModelo->setRowCount(0);
    double soma = 0;
    for (const TDividaEscolhida &d : FDividas) {
        QList<QStandardItem *> linha;
        for (const QString &texto : {d.Divida.Inscricao, d.Ida, d.Tributo, d.Ano, d.AnoBase, d.Contribuinte,
                                     TextoCelula(d.Valor, QStringLiteral("#,##0.00"))})
            linha.append(new QStandardItem(texto));
        linha.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FModelo->appendRow(linha);
        soma += d.Valor;
    }
    lbTotais->setText(QStringLiteral("I.D.A.: %1    Valor: %2")
                          .arg(FDividas.size())
                          .arg(TextoCelula(soma, QStringLiteral("#,##0.00"))));
    // FLote == 0 matters once a batch exists: ticking ckSemLivro runs this method again, and
    // without that test the button would come back and allow a second batch.
    btIncluirLote->setEnabled(FCriaLote && !FDividas.isEmpty() && FLote == 0);
}

void TfrmExecucaoDivida::IncluirLote()
{
    TfrmExecucaoLote novo(this);
    if (novo.exec() != QDialog::Accepted)
        return;
    FLote = novo.Lote();
    // The grouping sets the starting state of the debtor box. 0 (the dialog had a single choice)
    // leaves it unticked and open to the clerk; 1 locks it unticked; 2 locks it ticked, so
    // AdicionarEmLote groups by Contribuinte.
    const int agrupamento = novo.Agrupamento();
    btAdicionar->setVisible(FLote > 0);
    btAdicionar->setEnabled(FCriaLote);
    ckAgruparContribuinte->setVisible(FLote > 0);
    ckAgruparContribuinte->setEnabled(agrupamento == 0);
    ckAgruparContribuinte->setChecked(agrupamento == 2);
    btIncluirLote->setEnabled(false);
}

void TfrmExecucaoDivida::AdicionarEmLote()
{
    const TParametrosLoteExecucao parametros = TParametrosLoteExecucao::Ler();
    QList<TDividaLote> dividas;
    for (const TDividaEscolhida &d : FDividas)
        dividas.append(d.Divida);
    // No second run starts, and the window stays open, while one goes on.
    btAdicionar->setEnabled(false);
    btFechar->setEnabled(false);
    pbProgresso->setVisible(true);
    // Runs on each way out, an exception included. After a failure the lines that swap the buttons
    // are skipped, so btAdicionar is still visible and can be pressed again. The guard is declared
    // before progresso, so the progress control is destroyed first and the bar is hidden
    // afterwards.
    const auto restaurar = qScopeGuard([this] {
        pbProgresso->setVisible(false);
        btFechar->setEnabled(true);
        btAdicionar->setEnabled(FCriaLote);
    });
    TcxProgressControl progresso(pbProgresso);
    AdicionarDividasAoLote(FLote, dividas,
                           ckAgruparContribuinte->isChecked() ? TChaveGrupoLote::Contribuinte : TChaveGrupoLote::Inscricao,
                           parametros.DividasPorGrupo, &progresso);
    // The debts are in the batch, so the adding buttons give way to btCriticar, which shows even
    // without the right but is then disabled.
    btAdicionar->setVisible(false);
    btIncluirLote->setVisible(false);
    btCriticar->setVisible(true);
    btCriticar->setEnabled(FAcessoCriticar);
    Preencher();
}

void TfrmExecucaoDivida::Ajuizar(QWidget *dono, const QList<int> &dividas)
{
    TfrmExecucaoDivida janela(dividas, dono);
    // Leaving by another way than btCriticar ends here; a batch already created in the window is
    // not undone.
    if (janela.exec() != QDialog::Accepted || !janela.Criticar() || janela.Lote() <= 0)
        return;
    // Has no parent and outlives this call: show() returns at once, and WA_DeleteOnClose frees the
    // window when it is closed.
    auto *execucao = new TfrmExecucao(nullptr);
    execucao->setAttribute(Qt::WA_DeleteOnClose);
    execucao->show();
    execucao->AbrirLote(janela.Lote());
}
