/*
 * Filters the occurrences of execution processes and shows, counts and prints the result. The
 * fields become a filter in btnFiltrarClick, which hands it to FOcorrencias; the grid shows the
 * lines of that object, and the report is built from the same object. Changing a date, a list
 * choice or the text calls Desfiltrar, which closes the result, so what is shown or printed
 * belongs to the filter last run. MostrarHistorico follows the grid's current row and copies its
 * long text to the box below.
 */
#include "frmFiltroRelExecucoesOcorrencias.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "FiltroPeriodo.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "ListasOcorrencias.h"
#include "PaginasPreparadas.h"
#include "RelExecucoesOcorrencias.h"
#include "RelatorioLayout.h"
#include "RelatoriosPeriodo.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFiltroRelExecucoesOcorrencias::TfrmFiltroRelExecucoesOcorrencias(QWidget *pai)
    : TF_Padrao(QStringLiteral("Processos de Execução / Ocorrências por Período"), pai)
    , FOcorrencias(std::make_unique<TOcorrenciasExecucoes>())
{
    setObjectName(QStringLiteral("frmFiltroRelExecucoesOcorrencias"));
    auto *layout = new QVBoxLayout(this);

    // The call hands back the two date fields through dtpINI and dtpFIM, which the connections at
    // the end of the constructor need.
    auto *grpPeriodo = NovoGrupoPeriodo(this, QStringLiteral("Filtrar por período da Ocorrência"), dtpINI, dtpFIM);
    layout->addWidget(grpPeriodo);

    auto *listas = new QGridLayout;
    auto *grpTipos = new QGroupBox(QStringLiteral("Tipo Ocorrências"), this);
    auto *colunaTipos = new QVBoxLayout(grpTipos);
    ckTpOcorrencia = new QListWidget(grpTipos);
    ckTpOcorrencia->setObjectName(QStringLiteral("ckTpOcorrencia"));
    ckSelecionarTodosTipos = new QCheckBox(QStringLiteral("Selecionar todos os tipos de ocorrências"), grpTipos);
    ckSelecionarTodosTipos->setObjectName(QStringLiteral("ckSelecionarTodosTipos"));
    colunaTipos->addWidget(ckTpOcorrencia);
    colunaTipos->addWidget(ckSelecionarTodosTipos);
    auto *grpOcorrencias = new QGroupBox(QStringLiteral("Ocorrências"), this);
    auto *colunaOcorrencias = new QVBoxLayout(grpOcorrencias);
    ckOcorrencia = new QListWidget(grpOcorrencias);
    ckOcorrencia->setObjectName(QStringLiteral("ckOcorrencia"));
    ckSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar todas as ocorrências"), grpOcorrencias);
    ckSelecionarTodos->setObjectName(QStringLiteral("ckSelecionarTodos"));
    colunaOcorrencias->addWidget(ckOcorrencia);
    colunaOcorrencias->addWidget(ckSelecionarTodos);
    listas->addWidget(grpTipos, 0, 0);
    listas->addWidget(grpOcorrencias, 0, 1);
    layout->addLayout(listas);
    FListas = new TListasOcorrencias(ckTpOcorrencia, ckOcorrencia, ckSelecionarTodosTipos, ckSelecionarTodos, this);
    // The kinds are loaded before Alterado is connected below, so filling the list does not reach
    // Desfiltrar.
    FListas->PegaTpOcorrencia(RelatoriosPeriodo::TiposOcorrenciaExecucao());

    auto *linhaHistorico = new QHBoxLayout;
    linhaHistorico->addWidget(new QLabel(QStringLiteral("Histórico da Ocorrência Contendo "), this));
    edtHistorico = new QLineEdit(this);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    linhaHistorico->addWidget(edtHistorico, 1);
    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnFiltrar->setIcon(IconeFiltro(0));
    linhaHistorico->addWidget(btnFiltrar);
    layout->addLayout(linhaHistorico);

    auto *grpGrade = new QGroupBox(QStringLiteral("Processos de Execução Filtrado"), this);
    auto *colunaGrade = new QVBoxLayout(grpGrade);
    grdProcessos = new TGradeKolt(grpGrade);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    // The grid works directly on the lines inside FOcorrencias, so Filtrar and Fechar act on what
    // it shows and no copy has to be kept in step.
    grdProcessos->setModel(&FOcorrencias->Linhas());
    // The columns are looked up by name, which needs the model set above. HISTORICO is hidden but
    // stays in the lines, because MostrarHistorico reads it from there.
    for (const char *oculto : {"STATUSEXECUCAO", "HISTORICO"})
        grdProcessos->setColumnHidden(grdProcessos->IndiceColuna(QString::fromLatin1(oculto)), true);
    colunaGrade->addWidget(grdProcessos, 1);
    colunaGrade->addWidget(new QLabel(QStringLiteral("Histórico da Ocorrência "), grpGrade));
    mmHistorico = new QPlainTextEdit(grpGrade);
    mmHistorico->setObjectName(QStringLiteral("mmHistorico"));
    mmHistorico->setReadOnly(true);
    mmHistorico->setMaximumHeight(70);
    ckTpOcorrencia->setMaximumHeight(130);
    ckOcorrencia->setMaximumHeight(130);
    colunaGrade->addWidget(mmHistorico);
    layout->addWidget(grpGrade, 1);

    auto *botoes = new QHBoxLayout;
    lblQtdaReg = new QLabel(QStringLiteral("Quantidade de Processos: 0"), this);
    lblQtdaReg->setObjectName(QStringLiteral("lblQtdaReg"));
    botoes->addWidget(lblQtdaReg);
    botoes->addStretch();
    AdicionarBotoesImprimirSair(botoes, this, btnImprimir, btnSair);
    layout->addLayout(botoes);
    resize(900, 640);

    connect(btnFiltrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }, windowTitle()); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, windowTitle()); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // These four connections cover every input btnFiltrarClick reads. A new filter field needs one
    // too, or the grid would go on showing a result that no longer matches the choices. For the
    // text, each typed or deleted character counts as a change.
    connect(FListas, &TListasOcorrencias::Alterado, this, [this] { Desfiltrar(); });
    connect(dtpINI, &QDateTimeEdit::dateTimeChanged, this, [this] { Desfiltrar(); });
    connect(dtpFIM, &QDateTimeEdit::dateTimeChanged, this, [this] { Desfiltrar(); });
    connect(edtHistorico, &QLineEdit::textChanged, this, [this] { Desfiltrar(); });
    // A Qt view gets a new selection model from setModel, so this connection must come after the
    // model is set, and another setModel call would leave it tied to the old one.
    connect(grdProcessos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostrarHistorico(); });
}

// Defined here, where TOcorrenciasExecucoes is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
TfrmFiltroRelExecucoesOcorrencias::~TfrmFiltroRelExecucoesOcorrencias() = default;

// Undoes what btnFiltrarClick shows: the lines, the history text, the count and the filter icon,
// where 0 stands for no filter run and 1 for a filter run.
void TfrmFiltroRelExecucoesOcorrencias::Desfiltrar()
{
    FOcorrencias->Fechar();
    mmHistorico->clear();
    lblQtdaReg->setText(QStringLiteral("Quantidade de Processos: 0"));
    btnFiltrar->setIcon(IconeFiltro(0));
}

// The grid's current row is translated to a row of the lines and checked against their count: with
// 3 lines only 0 to 2 pass, and anything else clears the box. Valor reads the line that IrPara has
// made current, so the move has to come first, and it leaves the lines positioned there.
void TfrmFiltroRelExecucoesOcorrencias::MostrarHistorico()
{
    const int linha = grdProcessos->LinhaAtualOrigem();
    if (linha < 0 || linha >= FOcorrencias->Linhas().Quantidade()) {
        mmHistorico->clear();
        return;
    }
    FOcorrencias->Linhas().IrPara(linha);
    mmHistorico->setPlainText(FOcorrencias->Linhas().Valor(QStringLiteral("HISTORICO")).toString());
}

void TfrmFiltroRelExecucoesOcorrencias::btnFiltrarClick()
{
    TFiltroExecucoesOcorrencias filtro;
    filtro.Inicio = DataDoCampo(dtpINI);
    filtro.Fim = DataDoCampo(dtpFIM);
    filtro.TiposOcorrencia = FListas->TiposMarcados();
    // Occurrences are read only when some kind is marked; otherwise the filter keeps the default
    // value of Ocorrencias.
    if (!filtro.TiposOcorrencia.isEmpty())
        filtro.Ocorrencias = FListas->OcorrenciasMarcadas();
    filtro.Historico = edtHistorico->text();
    FOcorrencias->Filtrar(filtro);
    // The label takes its number from QuantidadeProcessos and not from the grid's row count, since
    // the rows are occurrences.
    lblQtdaReg->setText(QStringLiteral("Quantidade de Processos: ") + QString::number(FOcorrencias->QuantidadeProcessos()));
    btnFiltrar->setIcon(IconeFiltro(1));
    // Makes the first row current. currentRowChanged comes only when the row really changes, so
    // the direct call to MostrarHistorico also covers a row 0 that was already current and an
    // empty result, where it clears the box.
    grdProcessos->setCurrentIndex(grdProcessos->model()->index(0, 1));
    MostrarHistorico();
}

void TfrmFiltroRelExecucoesOcorrencias::btnImprimirClick()
{
    // The report works on the result already held in FOcorrencias; the fields are not read again.
    TfrmRelExecucoesOcorrencias relatorio(*FOcorrencias);
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}
