/*
 * Read-only window listing the ownership transfers of a debt or of an execution process, with
 * printing. Consultar is the entry point: it builds the window, has Listar fill the in-memory list
 * FLista shown by the grid, and then runs it modally. Listar also sets FFiltro, the line that is
 * printed with the report.
 */
#include "frmConsultaTransferenciaDebito.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ItensGrade.h"
#include "TransferenciaDebito.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConsultaTransferenciaDebito::TfrmConsultaTransferenciaDebito(QWidget *pai)
    : QDialog(pai)
    , FLista(std::make_unique<TConjuntoDados>())
{
    setObjectName(QStringLiteral("frmConsultaTransferenciaDebito"));
    setWindowTitle(QStringLiteral("Transferencia de Debitos"));
    grdTransferencias = new TGradeKolt(this);
    grdTransferencias->setObjectName(QStringLiteral("grdTransferencias"));
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    ImgBotao(btnImprimir, 32);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImprimir);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdTransferencias, 1);
    layout->addLayout(botoes);
    resize(640, 320);

    TConjuntoDados &l = *FLista;
    // The order of these fields has to match the order of the values Listar passes to
    // AdicionarLinha.
    CampoLista(l, QStringLiteral("DATA"), QMetaType::QDateTime, QStringLiteral("Data"));
    CampoLista(l, QStringLiteral("ANTERIOR"), QMetaType::QString, QStringLiteral("Proprietário Anterior"));
    CampoLista(l, QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"));
    CampoLista(l, QStringLiteral("ATUAL"), QMetaType::QString, QStringLiteral("Proprietário Atual"));
    l.CriarDados();
    grdTransferencias->setModel(&l);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            PrintGrid(*grdTransferencias, QStringLiteral("Relatório de Transferência de Débito"), FFiltro, true, 0);
        });
    });
}

// FLista is destroyed with the members, before the QDialog base deletes its child widgets.
// Detaching the model first keeps the grid from pointing to a list that is already gone.
TfrmConsultaTransferenciaDebito::~TfrmConsultaTransferenciaDebito()
{
    grdTransferencias->setModel(nullptr);
}

// Execucao works as a switch: Listar(25, 0) reads debt 25 and describes it as "Dívida: 25", while
// any nonzero value treats 25 as an execution process.
void TfrmConsultaTransferenciaDebito::Listar(int Identificador, int Execucao)
{
    FFiltro = (Execucao != 0 ? QStringLiteral("Processo de Execução: ") : QStringLiteral("Dívida: "))
              + QString::number(Identificador);
    FLista->CriarDados();
    for (const TLinhaTransferencia &linha : ConsultarTransferencias(Identificador, Execucao != 0))
        AdicionarLinha(*FLista, {linha.Data, linha.Anterior, linha.Usuario, linha.Atual});
    FLista->Primeiro();
    // Done after the rows are added, since the widths are measured from the contents.
    grdTransferencias->resizeColumnsToContents();
}

// The rows are read before the window appears. Listar is not wrapped in ExecutarAcao here, so an
// exception from the query reaches the caller and the window is never shown.
void TfrmConsultaTransferenciaDebito::Consultar(int Identificador, int Execucao, QWidget *pai)
{
    TfrmConsultaTransferenciaDebito janela(pai);
    janela.Listar(Identificador, Execucao);
    janela.exec();
}
