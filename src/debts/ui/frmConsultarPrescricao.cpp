/*
 * Builds a modal window that lists prescription interruptions in a grid and lets the clerk print
 * them. Both static entries create the window on the stack, call Listar and open it only when
 * Listar counted at least one row; otherwise a message takes its place. Listar sets the titles,
 * fills FLista, which the grid shows as its model, and then chooses row colour and grouping from
 * the parameter and the kind of query. The printing handler depends on the title Listar left in
 * FTituloImpressao.
 */
#include "frmConsultarPrescricao.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ItensGrade.h"
#include "PrescricaoDivida.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// One constant feeds both the legend's background and the painted rows, so the two cannot drift
// apart. Its name() gives "#ffb7b9" for 255, 183, 185, which is the form the style sheet needs.
const QColor TfrmConsultarPrescricao::CorDesconsiderada(255, 183, 185);

TfrmConsultarPrescricao::TfrmConsultarPrescricao(QWidget *pai)
    : QDialog(pai)
    , FLista(std::make_unique<TConjuntoDados>())
{
    setObjectName(QStringLiteral("frmConsultarPrescricao"));
    setWindowTitle(QStringLiteral("Interrupções de Prescrição"));
    grdInterrupcoes = new TGradeKolt(this);
    grdInterrupcoes->setObjectName(QStringLiteral("grdInterrupcoes"));
    grdInterrupcoes->horizontalHeader()->setStretchLastSection(true);
    lblLegenda = new QLabel(QStringLiteral("Data desconsiderada"), this);
    lblLegenda->setStyleSheet(QStringLiteral("background: %1; padding: 2px 6px").arg(CorDesconsiderada.name()));
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    ImgBotao(btnImprimir, 32);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblLegenda);
    botoes->addStretch(1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdInterrupcoes, 1);
    layout->addLayout(botoes);
    resize(640, 360);

    TConjuntoDados &l = *FLista;
    CampoLista(l, QStringLiteral("GRUPO"), QMetaType::QString, QStringLiteral("Dívida"), false);
    CampoLista(l, QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("Dívida"), false);
    CampoLista(l, QStringLiteral("ANO_COBRANCA"), QMetaType::QString, QStringLiteral("Ano Cobrança"), false);
    CampoLista(l, QStringLiteral("DS_HISTORICO"), QMetaType::QString, QStringLiteral("Histórico"));
    CampoLista(l, QStringLiteral("ID_HISTORICO"), QMetaType::Int, QStringLiteral("Referência"));
    CampoLista(l, QStringLiteral("DT_HISTORICO"), QMetaType::QDate, QStringLiteral("Data"));
    l.CriarDados();
    grdInterrupcoes->setModel(&l);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The title is read when the button is clicked, so the print carries the text of the latest
    // Listar.
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { PrintGrid(*grdInterrupcoes, FTituloImpressao, QString(), true, 0); });
    });
}

TfrmConsultarPrescricao::~TfrmConsultarPrescricao()
{
    // FLista is a member and dies before the QDialog base deletes its child widgets. Detaching the
    // model first keeps the grid from outliving the data it points to.
    grdInterrupcoes->setModel(nullptr);
}

int TfrmConsultarPrescricao::Listar(int identificador, bool execucao)
{
    setWindowTitle(execucao ? QStringLiteral("Interrupções de Prescrição das dívidas do processo %1").arg(identificador)
                            : QStringLiteral("Interrupções de Prescrição da Dívida %1").arg(identificador));
    FTituloImpressao = execucao
                           ? QStringLiteral("Interrupções de Prescrição das dívidas do processo de execução %1").arg(identificador)
                           : QStringLiteral("Interrupções de Prescrição da dívida %1").arg(identificador);
    FLista->CriarDados();
    // The values follow the order in which the constructor declared the fields, so a new field
    // must be added in both places. The first value is the grouping text: debt 12 of year 2020
    // gives "12 Ano Cobrança: 2020".
    for (const TInterrupcaoPrescricao &l : InterrupcoesPrescricao(identificador, execucao))
        AdicionarLinha(*FLista, {QStringLiteral("%1 Ano Cobrança: %2").arg(l.Divida).arg(l.AnoCobranca), l.Divida,
                                 l.AnoCobranca, l.Historico, l.Referencia, l.Data.date()});
    FLista->Primeiro();

    // Agreement creations do not interrupt the count with INTPREAC "N".
    const bool desconsidera = !CriacaoAcordoInterrompe();
    lblLegenda->setVisible(desconsidera);
    if (desconsidera) {
        const int coluna = FLista->IndiceCampo(QStringLiteral("DS_HISTORICO"));
        // A row is recognised by its history text, matched with case: any text holding "Criação"
        // is painted. The column is looked up once, outside the function called for each row.
        grdInterrupcoes->DefinirCorLinha([this, coluna](int linha) {
            return FLista->index(linha, coluna).data(Qt::EditRole).toString().contains(QStringLiteral("Criação"))
                       ? CorDesconsiderada
                       : QColor();
        });
    } else {
        // Listar is public and may be called again, so the colour rule of an earlier call is
        // removed here.
        grdInterrupcoes->DefinirCorLinha(nullptr);
    }
    // Only an execution can bring several debts, so only then are the rows grouped under the GRUPO
    // text.
    if (execucao) {
        grdInterrupcoes->DefinirPainelAgrupamento(false);
        grdInterrupcoes->DefinirAgrupamento({{QStringLiteral("GRUPO"), false}});
        grdInterrupcoes->ExpandirTudo();
    }
    grdInterrupcoes->resizeColumnsToContents();
    return FLista->Quantidade();
}

void TfrmConsultarPrescricao::Consultar(int AIDDivida, QWidget *pai)
{
    TfrmConsultarPrescricao janela(pai);
    if (janela.Listar(AIDDivida, false) == 0) {
        Dialogos().Mensagem(QStringLiteral("Interrupções de Prescrição"),
                            QStringLiteral("Não há interrupções de prescrição da dívida selecionada!"),
                            IDialogos::TIcone::Informacao);
        return;
    }
    janela.exec();
}

void TfrmConsultarPrescricao::ConsultarExecucao(int AIDExecucao, QWidget *pai)
{
    TfrmConsultarPrescricao janela(pai);
    if (janela.Listar(AIDExecucao, true) == 0) {
        Dialogos().Mensagem(QStringLiteral("Interrupções de Prescrição"),
                            QStringLiteral("Não há interrupções de prescrição do processo de execução selecionado!"),
                            IDialogos::TIcone::Informacao);
        return;
    }
    janela.exec();
}
