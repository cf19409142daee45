/*
 * Lists the stored SQL statements available to the user, runs the selected one and shows its rows
 * in a grid or a chart. Selecting a statement loads its field settings into FCampos, which decide
 * whether the chart tab is visible. Leaving the list tab runs the statement through AbaMudou and
 * PrepararResultado, and returning to it closes the result. Preview, chart and table export all
 * draw on QryResultado and FCampos, so they depend on that run. FMudandoAba marks the tab changes
 * made by the code itself, so that they do not start this cycle again.
 */
#include "F_Monitor_Consultas.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "EditorParametros.h"
#include "ExecutorSQL.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "MenuGrade.h"
#include "frmEditorParametros.h"
#include "frmVisualizarRelatorio.h"

#include <QBarCategoryAxis>
#include <QColor>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <QValueAxis>

namespace {

QPushButton *fmon_Botao(QWidget *dono, const QString &nome, const QString &texto)
{
    auto *botao = new QPushButton(texto, dono);
    botao->setObjectName(nome);
    return botao;
}

// Adds one field to the list's data set. The fields must all be declared before CarregarLista
// calls CriarDados and fills them by name.
void fmon_CampoLista(TConjuntoDados &dados, const QString &nome, const QString &rotulo, QMetaType::Type tipo,
                     bool visivel, int largura = 0)
{
    TCampo campo;
    campo.Largura = largura;
    campo.Nome = nome;
    campo.Rotulo = rotulo;
    campo.Tipo = tipo;
    campo.Visivel = visivel;
    dados.AdicionarCampo(campo);
}

} // namespace

// The order matters: the connection is chosen first, the three tabs are built next, the signals
// are connected after that, and the list is loaded last, when every control it touches exists.
TF_Monitor_Consultas::TF_Monitor_Consultas(QWidget *pai)
    : TF_Padrao(QStringLiteral("Monitor de Consultas Geradas"), pai)
{
    setObjectName(QStringLiteral("F_Monitor_Consultas"));

    // The report connection when the program has one; the main one otherwise.
    FConexao = AliasPadrao;
    // FConexaoRelatorio records that this window opened the report connection, and the destructor
    // closes it only in that case.
    if (DM_Geral && DM_Geral->DB_Rel_Abrir()) {
        FConexao = AliasRel;
        FConexaoRelatorio = true;
    }
    // Done before CarregarLista, which reads the statements through this same connection.
    AtualizarEsquemaSentencas(FConexao);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // ---- "&Selecionar"
    auto *abaLista = new QWidget(PageControl1);
    QrySentencas = new TConjuntoDados(QStringLiteral("QrySentencas"), this);
    fmon_CampoLista(*QrySentencas, QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), QMetaType::QString, true, 40);
    fmon_CampoLista(*QrySentencas, QStringLiteral("APLICACAO"), QStringLiteral("Aplicação"), QMetaType::QString, true, 40);
    fmon_CampoLista(*QrySentencas, QStringLiteral("MODULO"), QStringLiteral("Módulo"), QMetaType::QString, true, 8);
    // Hidden from the clerk. The code takes the number from FSentencas and not from this column.
    fmon_CampoLista(*QrySentencas, QStringLiteral("REFERENCIAL"), QStringLiteral("Referencial"), QMetaType::Int, false);
    GridLista = new TGradeKolt(abaLista);
    GridLista->setObjectName(QStringLiteral("GridLista"));
    GridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridLista->setSelectionMode(QAbstractItemView::SingleSelection);
    GridLista->setModel(QrySentencas);
    BT_Imprimir = fmon_Botao(abaLista, QStringLiteral("BT_Imprimir"), QStringLiteral("&Imprimir"));
    auto *fecharLista = fmon_Botao(abaLista, QStringLiteral("BT_FecharLista"), QStringLiteral("&Fechar"));
    ImgBotao(BT_Imprimir, 32);
    ImgBotao(fecharLista, 24);
    auto *botoesLista = new QHBoxLayout;
    botoesLista->addWidget(BT_Imprimir);
    botoesLista->addStretch();
    botoesLista->addWidget(fecharLista);
    auto *layoutLista = new QVBoxLayout(abaLista);
    layoutLista->addWidget(GridLista, 1);
    layoutLista->addLayout(botoesLista);
    // The tabs are added in the order of the TAba values, since abaSelecionar and abaGrafico are
    // used directly as tab indices.
    PageControl1->addTab(abaLista, QStringLiteral("&Selecionar"));

    // ---- "&Visualizar"
    auto *abaResultado = new QWidget(PageControl1);
    QryResultado = new TConjuntoDados(QStringLiteral("QryResultado"), this);
    GridResultado = new TGradeKolt(abaResultado);
    GridResultado->setObjectName(QStringLiteral("GridResultado"));
    GridResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridResultado->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridResultado->setAlternatingRowColors(true);
    GridResultado->setModel(QryResultado);
    PadronizadxGrid(GridResultado);
    lblPreview = new QLabel(abaResultado);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    // Stays hidden until AtualizarPreview finds a preview field and a current row.
    lblPreview->hide();
    BT_Expandir = fmon_Botao(abaResultado, QStringLiteral("BT_Expandir"), QStringLiteral("Expandir"));
    BT_Visualizar = fmon_Botao(abaResultado, QStringLiteral("BT_Visualizar"), QStringLiteral("&Visualizar"));
    BT_ExportarGrade = fmon_Botao(abaResultado, QStringLiteral("BT_ExportarGrade"), QStringLiteral("&Exportar"));
    BT_ExportarTabela = fmon_Botao(abaResultado, QStringLiteral("BT_ExportarTabela"), QStringLiteral("Exportar"));
    auto *fecharResultado = fmon_Botao(abaResultado, QStringLiteral("BT_FecharResultado"), QStringLiteral("&Fechar"));
    ImgBotao(BT_Visualizar, 43);
    ImgBotao(BT_ExportarGrade, 23);
    ImgBotao(BT_ExportarTabela, 42);
    ImgBotao(fecharResultado, 24);
    auto *botoesResultado = new QHBoxLayout;
    for (QPushButton *b : {BT_Expandir, BT_Visualizar, BT_ExportarGrade, BT_ExportarTabela})
        botoesResultado->addWidget(b);
    botoesResultado->addStretch();
    botoesResultado->addWidget(fecharResultado);
    auto *layoutResultado = new QVBoxLayout(abaResultado);
    layoutResultado->addWidget(GridResultado, 1);
    layoutResultado->addWidget(lblPreview);
    layoutResultado->addLayout(botoesResultado);
    PageControl1->addTab(abaResultado, QStringLiteral("&Visualizar"));

    // ---- "&Gráfico"
    FAbaGrafico = new QWidget(PageControl1);
    cbCampoX = new QComboBox(FAbaGrafico);
    cbCampoX->setObjectName(QStringLiteral("cbCampoX"));
    cbCampoY = new QComboBox(FAbaGrafico);
    cbCampoY->setObjectName(QStringLiteral("cbCampoY"));
    cbTipoGrafico = new QComboBox(FAbaGrafico);
    cbTipoGrafico->setObjectName(QStringLiteral("cbTipoGrafico"));
    // The position in this list is the chart kind: GerarGrafico takes 0 as the pie and anything
    // else as bars, so the order must not change alone.
    cbTipoGrafico->addItems({QStringLiteral("Pizza"), QStringLiteral("Barra")});
    BT_GerarGrafico = fmon_Botao(FAbaGrafico, QStringLiteral("BT_GerarGrafico"), QStringLiteral("Gerar Gráfico"));
    BT_ImprimirGrafico = fmon_Botao(FAbaGrafico, QStringLiteral("BT_ImprimirGrafico"), QStringLiteral("&Imprimir Gráfico"));
    ImgBotao(BT_ImprimirGrafico, 32);
    // The chart button shows the kind chosen: 29 a pie, 27 bars.
    ImgBotao(BT_GerarGrafico, 29);
    // Only the button's picture follows the choice; the chart itself is redrawn when the button is
    // clicked.
    connect(cbTipoGrafico, &QComboBox::currentIndexChanged, BT_GerarGrafico,
            [this](int tipo) { ImgBotao(BT_GerarGrafico, tipo == 0 ? 29 : 27); });
    // The view takes ownership of the chart. GerarGrafico empties and refills this same object
    // instead of creating a new one for each drawing.
    Grafico = new QChartView(new QChart, FAbaGrafico);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setRenderHint(QPainter::Antialiasing);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(new QLabel(QStringLiteral("Campos ( X) "), FAbaGrafico));
    opcoes->addWidget(cbCampoX, 1);
    opcoes->addWidget(new QLabel(QStringLiteral("Campos ( Y) "), FAbaGrafico));
    opcoes->addWidget(cbCampoY, 1);
    opcoes->addWidget(cbTipoGrafico);
    opcoes->addWidget(BT_GerarGrafico);
    opcoes->addWidget(BT_ImprimirGrafico);
    auto *layoutGrafico = new QVBoxLayout(FAbaGrafico);
    layoutGrafico->addLayout(opcoes);
    layoutGrafico->addWidget(Grafico, 1);
    PageControl1->addTab(FAbaGrafico, QStringLiteral("&Gráfico"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    // Connected after the tabs are added, because adding the first tab to an empty QTabWidget
    // already emits currentChanged and would call AbaMudou too early.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int indice) { ExecutarAcao(this, [this, indice] { AbaMudou(indice); }); });
    connect(BT_Imprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ImprimirLista(); }); });
    connect(fecharLista, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    connect(fecharResultado, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    // Each click turns every group the other way: all open, or all closed.
    connect(BT_Expandir, &QPushButton::clicked, this, [this] {
        FGruposAbertos = !FGruposAbertos;
        if (FGruposAbertos)
            GridResultado->ExpandirTudo();
        else
            GridResultado->RetrairTudo();
    });
    connect(BT_Visualizar, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { PrintGrid(*GridResultado, SentencaAtual().Descricao, QString(), false, 20000); });
    });
    connect(BT_ExportarGrade, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { ExportaCxGrid(*GridResultado, true, QStringLiteral("XLS")); });
    });
    connect(BT_ExportarTabela, &QPushButton::clicked, this, &TF_Monitor_Consultas::ExportarTabelaClick);
    connect(BT_GerarGrafico, &QPushButton::clicked, this, &TF_Monitor_Consultas::GerarGrafico);
    connect(BT_ImprimirGrafico, &QPushButton::clicked, this, &TF_Monitor_Consultas::ImprimirGrafico);
    // The selection models are connected after setModel, which gives a view a new selection model;
    // a connection made earlier would stay on the old one.
    connect(GridLista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TF_Monitor_Consultas::SentencaMudou);
    connect(GridResultado->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TF_Monitor_Consultas::AtualizarPreview);

    // Also calls SentencaMudou, which sets the visibility of the chart tab, so the tabs must
    // already be in place.
    CarregarLista();
    resize(820, 520);
}

TF_Monitor_Consultas::~TF_Monitor_Consultas()
{
    // DM_Geral is tested again because it is a global pointer that may have been cleared while the
    // window lived.
    if (FConexaoRelatorio && DM_Geral)
        DM_Geral->DB_Rel_Fechar();
}

// The first column the clerk sees in the result is in bold.
void TF_Monitor_Consultas::MarcarPrimeiraColuna()
{
    // Takes the bold off the column marked for the previous result before looking for the new one.
    // Columns are remembered by name because the next statement may bring quite different ones.
    GridResultado->DefinirEstiloColuna(FColunaNegrito, TGradeKolt::TEstiloColuna::Normal);
    FColunaNegrito.clear();
    const QHeaderView *titulos = GridResultado->horizontalHeader();
    // Goes through the columns in the order seen on screen, which differs from the model's once
    // columns are moved. With the visual order 2, 0, 1 and column 2 hidden, column 0 gets the
    // bold.
    for (int visual = 0; visual < titulos->count(); ++visual) {
        const int coluna = titulos->logicalIndex(visual);
        if (GridResultado->isColumnHidden(coluna))
            continue;
        FColunaNegrito = GridResultado->NomeColuna(coluna);
        GridResultado->DefinirEstiloColuna(FColunaNegrito, TGradeKolt::TEstiloColuna::Negrito);
        return;
    }
}

void TF_Monitor_Consultas::FormShow()
{
    TF_Padrao::FormShow();
    // Each show starts at the list. If another tab was in front, this change also closes the
    // result left there, through AbaMudou.
    PageControl1->setCurrentIndex(abaSelecionar);
    GridLista->setFocus();
}

void TF_Monitor_Consultas::CarregarLista()
{
    // The rows added below keep the order of FSentencas, and SentencaAtual relies on it to find a
    // statement by its row number.
    FSentencas = SentencasDoUsuario(FConexao, Info.Modulo, Info.Codigo_Usuario);
    QrySentencas->CriarDados();
    {
        // Holds the controls back while the rows are added. The block ends before ResizeGrid, so
        // the grid is up to date when its columns are measured.
        const TControlesDesabilitados desabilitados(*QrySentencas);
        for (const TSentencaSQL &s : FSentencas) {
            QrySentencas->Adicionar();
            QrySentencas->DefinirValor(QStringLiteral("DESCRICAO"), s.Descricao);
            QrySentencas->DefinirValor(QStringLiteral("APLICACAO"), s.Aplicacao);
            QrySentencas->DefinirValor(QStringLiteral("MODULO"), s.Modulo);
            QrySentencas->DefinirValor(QStringLiteral("REFERENCIAL"), s.Referencial);
            QrySentencas->Gravar();
        }
    }
    ResizeGrid(*GridLista);
    if (!FSentencas.isEmpty())
        GridLista->setCurrentIndex(GridLista->model()->index(0, 0));
    // Called directly because an empty list selects no row and so emits no change; the chart tab
    // would otherwise keep the visibility it had.
    SentencaMudou();
}

// Finds the statement under the grid's cursor. IndiceOrigem turns the grid's row into the data
// set's row, since the two can differ when the grid shows its rows in another order; the first row
// on screen may be the sixth of FSentencas. With no valid row the result is an empty statement,
// which callers must accept.
TSentencaSQL TF_Monitor_Consultas::SentencaAtual() const
{
    const QModelIndex atual = GridLista->IndiceOrigem(GridLista->currentIndex());
    if (!atual.isValid() || atual.row() >= FSentencas.size())
        return {};
    return FSentencas.at(atual.row());
}

bool TF_Monitor_Consultas::AbaGraficoVisivel() const
{
    return PageControl1->isTabVisible(abaGrafico);
}

void TF_Monitor_Consultas::LerCampos()
{
    const TSentencaSQL sentenca = SentencaAtual();
    // A Referencial of 0, as when no statement is selected, gives no fields without reading the
    // database, and AbaMudou then refuses to open the result.
    FCampos = sentenca.Referencial ? LerConfigCampos(FConexao, sentenca.Referencial) : QList<TConfigCampo>();
}

void TF_Monitor_Consultas::SentencaMudou()
{
    LerCampos();
    PageControl1->setTabVisible(abaGrafico, TemGrafico(FCampos));
}

// Setting the tab that is already current emits no signal, so AbaMudou is called directly in that
// case. Asking for the result tab again therefore runs the statement again.
void TF_Monitor_Consultas::MostrarAba(TAba aba)
{
    if (PageControl1->currentIndex() == aba)
        AbaMudou(aba);
    else
        PageControl1->setCurrentIndex(aba);
}

// Reacts to each tab change, by the user or through MostrarAba. Every tab other than the list
// needs an open result.
void TF_Monitor_Consultas::AbaMudou(int indice)
{
    if (FMudandoAba)
        return;
    if (indice == abaSelecionar) {
        QryResultado->Fechar();
        return;
    }
    // The settings are read again here, so changes saved since the statement was selected take
    // effect in this run.
    LerCampos();
    if (FCampos.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Consulta ou Campos Não Definidos"),
                            IDialogos::TIcone::Aviso);
        // setCurrentIndex emits currentChanged before it returns, so the flag only has to cover
        // this one call. Without it AbaMudou would be entered again from inside itself.
        FMudandoAba = true;
        PageControl1->setCurrentIndex(abaSelecionar);
        FMudandoAba = false;
        return;
    }
    // Moving between the result and the chart also passes here, so the statement is run again at
    // each of those changes.
    PrepararResultado();
}

// Runs the selected statement and prepares the tab in front. Everything of the previous result is
// cleared first, then the parameters are completed and the data set opened, and only after a
// successful opening are the grid, the preview and the chart set up.
void TF_Monitor_Consultas::PrepararResultado()
{
    const TSentencaSQL sentenca = SentencaAtual();
    GridResultado->setEnabled(false);
    QryResultado->Fechar();
    lblPreview->hide();
    // The footer of the previous statement names a column that the next result may not have.
    GridResultado->DefinirResumos({});
    const bool aberta = ExecutarAcao(
        this,
        [&] {
            try {
                PrepararConsultaMonitor(*QryResultado, FConexao, sentenca);
                // Parameters that still have no value after the preparation are asked from the
                // clerk. If the window returns false nothing is assigned, and the opening below
                // goes ahead all the same.
                const QStringList faltam = ParametrosSemValor(*QryResultado);
                if (!faltam.isEmpty()) {
                    TConjuntoDados lista(QStringLiteral("Parametros"));
                    CriarListaParametros(lista);
                    PreencherListaParametros(lista, faltam);
                    if (TfrmEditorParametros::Parametros(lista))
                        AtribuirParametros(lista, *QryResultado);
                }
                AbrirResultadoMonitor(*QryResultado, FCampos, Info.Codigo_Usuario);
            } catch (const EBancoDados &) {
                // The server's text is not the clerk's: the statement failed.
                throw ERecusa(QStringLiteral("ERRO"), QStringLiteral("Erro ao executar linha SQL"));
            }
        },
        QStringLiteral("ERRO"));
    // The grid stays disabled on this path, because it is enabled only further down; the next
    // successful run turns it on again.
    if (!aberta) {
        // Back to the list of statements.
        FMudandoAba = true;
        PageControl1->setCurrentIndex(abaSelecionar);
        FMudandoAba = false;
        return;
    }
    // The footer counts the rows under the statement's key column.
    if (!sentenca.CampoChave.isEmpty() && QryResultado->IndiceCampo(sentenca.CampoChave) >= 0)
        GridResultado->DefinirResumos({{QryResultado->Campo(sentenca.CampoChave).Nome, TTipoResumo::Contagem,
                                        QStringLiteral("Registros: 0")}});
    GridResultado->setEnabled(true);
    // The bold column is marked before the widths are fitted, since bold text needs more room.
    MarcarPrimeiraColuna();
    GridResultado->resizeColumnsToContents();
    ResizeGrid(*GridResultado);
    // An empty result has no first row to select.
    if (QryResultado->Quantidade() > 0)
        GridResultado->setCurrentIndex(GridResultado->model()->index(0, 0));
    // Called explicitly because an empty result gives no row change, and the label has to be
    // brought into line with the new statement anyway.
    AtualizarPreview();

    if (PageControl1->currentIndex() == abaGrafico) {
        // Filled before GerarGrafico, which reads the texts now selected. As this runs whenever
        // the chart tab is entered, the choices return to the first X, the first Y and the pie.
        cbCampoX->clear();
        cbCampoX->addItems(CamposDoGrafico(FCampos, QStringLiteral("X")));
        cbCampoY->clear();
        cbCampoY->addItems(CamposDoGrafico(FCampos, QStringLiteral("Y")));
        cbTipoGrafico->setCurrentIndex(0);
        GerarGrafico();
    } else {
        GridResultado->setFocus();
    }
}

// Shows the preview field of the current row under the grid, or hides the label when the settings
// name no such field, the result is closed or no row is current.
void TF_Monitor_Consultas::AtualizarPreview()
{
    const auto [campo, recuo] = CampoPreview(FCampos, Info.Codigo_Usuario);
    const QModelIndex atual = GridResultado->IndiceOrigem(GridResultado->currentIndex());
    if (campo.isEmpty() || !QryResultado->Ativo() || !atual.isValid()) {
        lblPreview->hide();
        return;
    }
    const int coluna = QryResultado->IndiceCampo(campo);
    // The value is read from the data set by source row and field, so the way the grid orders its
    // rows and columns does not matter.
    lblPreview->setText(QryResultado->index(atual.row(), coluna).data().toString());
    lblPreview->setIndent(recuo);
    lblPreview->show();
}

// Turns the text chosen in a combo back into the field's name. A field "VALOR" with the caption
// "Total" is found by "Total"; without a caption it is found by "VALOR". The role "X" or "Y" must
// match too, the first match wins, and an empty text is returned when there is none.
QString TF_Monitor_Consultas::CampoDaCaption(const QString &papel, const QString &caption) const
{
    for (const TConfigCampo &campo : FCampos) {
        if (campo.Grafico == papel && (campo.Caption.isEmpty() ? campo.Campo : campo.Caption) == caption)
            return campo.Campo;
    }
    return QString();
}

// Redraws the chart from the rows of the open result, using the two fields and the kind now
// chosen. FFatias keeps the points exactly as they were drawn.
void TF_Monitor_Consultas::GerarGrafico()
{
    const QList<TFatiaGrafico> dados =
        DadosGrafico(*QryResultado, CampoDaCaption(QStringLiteral("X"), cbCampoX->currentText()),
                     CampoDaCaption(QStringLiteral("Y"), cbCampoY->currentText()));
    const bool pizza = cbTipoGrafico->currentIndex() == 0;
    QChart *grafico = Grafico->chart();
    grafico->removeAllSeries();
    // Removing the series leaves the axes in the chart, so without this loop the axes of a bar
    // chart would stay behind a pie drawn after it.
    for (QAbstractAxis *eixo : grafico->axes())
        grafico->removeAxis(eixo);
    grafico->setTitle(QString());
    if (pizza) {
        FFatias = FatiasPizza(dados);
        auto *serie = new QPieSeries;
        for (const TFatiaGrafico &fatia : FFatias) {
            QPieSlice *pedaco = serie->append(QStringLiteral("%1 %2").arg(fatia.Rotulo, TextoCelula(fatia.Valor)), fatia.Valor);
            pedaco->setLabelVisible(true);
            // Shades of one red, stronger with each slice. The slice just appended is already
            // counted, so five slices get the saturations 115, 150, 185, 220 and 255, and the last
            // is always full.
            pedaco->setColor(QColor::fromHsv(0, 80 + (175 * serie->count()) / std::max<qsizetype>(1, FFatias.size()), 230));
        }
        serie->setPieSize(0.6);
        grafico->addSeries(serie);
        // Each slice carries its label and value; no legend.
        grafico->legend()->setVisible(false);
    } else {
        FFatias = dados;
        // The set is named after the Y field chosen. Values and labels are gathered in the same
        // loop because the category axis pairs them with the bars by position.
        auto *conjunto = new QBarSet(cbCampoY->currentText());
        conjunto->setColor(Qt::darkGreen);
        QStringList rotulos;
        for (const TFatiaGrafico &fatia : FFatias) {
            *conjunto << fatia.Valor;
            rotulos.append(fatia.Rotulo);
        }
        auto *serie = new QBarSeries;
        serie->append(conjunto);
        serie->setLabelsVisible(true);
        grafico->addSeries(serie);
        auto *eixoX = new QBarCategoryAxis;
        eixoX->append(rotulos);
        // An axis can be attached to a series only when both belong to the chart, hence addSeries
        // and addAxis before attachAxis.
        grafico->addAxis(eixoX, Qt::AlignBottom);
        serie->attachAxis(eixoX);
        auto *eixoY = new QValueAxis;
        grafico->addAxis(eixoY, Qt::AlignLeft);
        serie->attachAxis(eixoY);
        grafico->legend()->setVisible(false);
    }
    Grafico->setFocus();
}

void TF_Monitor_Consultas::ImprimirGrafico()
{
    QPrinter impressora;
    impressora.setPageMargins(QMarginsF(10, 20, 10, 10), QPageLayout::Millimeter);
    QPrintPreviewDialog previa(&impressora, this);
    previa.setWindowTitle(SentencaAtual().Descricao);
    // The preview asks for painting each time it needs the page, for instance after a change of
    // paper or orientation, so the drawing is measured anew from the printer it receives.
    connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *destino) {
        QPainter pintor(destino);
        const QRect area = pintor.viewport();
        pintor.drawText(QRect(area.left(), area.top(), area.width(), 60), Qt::AlignCenter, SentencaAtual().Descricao);
        // The title takes the top 60 units and the chart begins at 80, leaving a gap of 20. In an
        // area 1000 high the chart gets the remaining 920.
        Grafico->render(&pintor, QRectF(area.left(), area.top() + 80, area.width(), area.height() - 80));
    });
    previa.exec();
}

void TF_Monitor_Consultas::ImprimirLista()
{
    TAuditoria auditor;
    // The access is recorded before the preview opens, so it is audited even if the clerk prints
    // nothing.
    auditor.AuditarAcesso(QStringLiteral("UVE_MONI_CONSUL"), QStringLiteral("Relatorio de Pesquisas"));
    // Copies are handed to the function that builds the report, so it does not depend on the
    // window's own list when it is called.
    const QString modulo = Info.Modulo;
    const QList<TSentencaSQL> sentencas = FSentencas;
    CreatePreview([modulo, sentencas] { return std::unique_ptr<TRelatorioPadrao>(new TQReport1_Monitor_Consulta(modulo, sentencas)); },
                  QStringLiteral("Relatório de Pesquisas"));
}

QStringList TF_Monitor_Consultas::FormatosTabela()
{
    QStringList formatos{QStringLiteral("xlsx")};
    // The text format is offered only if the columns of this statement allow it; the spreadsheet
    // is offered for any statement.
    if (TextoPermitido(ColunasDaSentenca(FConexao, SentencaAtual().Relatorio)))
        formatos.append(QStringLiteral("csv"));
    return formatos;
}

// Writes the open result under the name given, using the field settings loaded for the statement.
// With no open result it only tells the clerk.
void TF_Monitor_Consultas::ExportarTabela(const QString &arquivo)
{
    if (!QryResultado->Ativo()) {
        Dialogos().Mensagem(QStringLiteral("Erro"), QStringLiteral("Tabela não aberta."), IDialogos::TIcone::Erro);
        return;
    }
    ExportarResultado(*QryResultado, FCampos, arquivo);
}

void TF_Monitor_Consultas::ExportarTabelaClick()
{
    if (!QryResultado->Ativo()) {
        // The empty name is not used: with the result closed, ExportarTabela shows its message and
        // returns before reaching it.
        ExportarTabela(QString());
        return;
    }
    QStringList filtros{QStringLiteral("Planilhas do Excel (*.xlsx)")};
    ExecutarAcao(nullptr, [&] {
        if (FormatosTabela().contains(QStringLiteral("csv")))
            filtros.append(QStringLiteral("Arquivos texto (*.csv)"));
        QString filtro;
        // The dialog also returns the filter chosen, which decides the extension below. An empty
        // name means the clerk cancelled.
        QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como:"), QString(),
                                                       filtros.join(QStringLiteral(";;")), &filtro);
        if (arquivo.isEmpty())
            return;
        const QString extensao = filtro.contains(QStringLiteral("csv")) ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
        // The extension is added unless the name already ends with it in any letter case. With the
        // text filter "vendas" becomes "vendas.csv" and "vendas.CSV" stays, while "vendas.xlsx"
        // becomes "vendas.xlsx.csv".
        if (!arquivo.endsWith(extensao, Qt::CaseInsensitive))
            arquivo += extensao;
        ExportarTabela(arquivo);
    }, QStringLiteral("Erro"));
}

#include "moc_F_Monitor_Consultas.cpp"
