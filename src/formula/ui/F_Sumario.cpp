/*
 * Totals the movements of a module's accounts and shows them as a grid and a bar chart.
 * MontarJanela builds the window once; btSumarizarClick then turns the ticks and the competence
 * into conditions, has Sumario::Sumarizar total them and passes the rows to PreencherResultado,
 * which feeds both views. btFiltrarClick adds a condition from the data dictionary, kept in
 * FFiltroDicionario from one run to the next, and totals again. Printing opens after a run and
 * closes when a tick or the competence changes, so the printed filter lines match the figures. The
 * chart methods share FSeries and depend on the order of its bar sets.
 */
#include "F_Sumario.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "ConjuntoDados.h"
#include "ControlesCadastroFormula.h"
#include "Dialogos.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "ResumoGrade.h"
#include "ServicosDicionario.h"
#include "TabelasModulo.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString fsum_Titulo = QStringLiteral("Sumário de Contas");
// Top margin of the printed list, in the unit PrintCxGrid takes: the base plus one step for each
// filter line, so three lines give 26000 + 3 * 4000 = 38000.
const int fsum_MargemBase = 26000;
const int fsum_MargemLinha = 4000;

// Building the item with the list as parent also inserts it and gives the list its ownership. The
// setters below therefore already fire itemChanged on the list. The value in dado travels under
// Qt::UserRole, so that callers need not parse the visible text.
void fsum_Item(QListWidget *lista, const QString &texto, const QVariant &dado)
{
    auto *item = new QListWidgetItem(texto, lista);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, dado);
}

} // namespace

// MontarJanela has to run first, because GetFiltro reads the lists it creates. The dictionary
// comes last and is only configured here.
TF_Sumario::TF_Sumario(QWidget *pai) : TF_Padrao(fsum_Titulo, pai)
{
    setObjectName(QStringLiteral("F_Sumario"));
    MontarJanela();
    // No item is ticked yet, so this is the condition for empty choices; btSumarizarClick renews
    // it on each run.
    FiltroInterno = GetFiltro();
    // The dictionary engine over the module's main table, with a filter
    // that matches nothing, is activated on the first filtering only.
    const TDicInfo mapa = DicCamposLink(Info.Modulo);
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = mapa.Tabela_Principal;
    FDicionario->KeyField = mapa.Campo_Principal_Link;
    FDicionario->SetExternalFilter(QStringLiteral("0=1"));
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions.
TF_Sumario::~TF_Sumario() = default;

// Builds one filter column: a title checkbox that marks the whole list, and the list with the same
// two choices on its context menu. The checkbox is handed back through marcaTitulo. The parent
// must already have a layout, since the column is added to pai->layout().
QListWidget *TF_Sumario::Lista(const QString &titulo, QCheckBox *&marcaTitulo, const QString &todas,
                               const QString &nenhuma, QWidget *pai)
{
    auto *grupo = new QWidget(pai);
    auto *layout = new QVBoxLayout(grupo);
    layout->setContentsMargins(0, 0, 0, 0);
    marcaTitulo = new QCheckBox(titulo, grupo);
    auto *lista = new QListWidget(grupo);
    // With this policy Qt builds the right-click menu from the actions added to the list itself.
    lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *acTodas = new QAction(todas, lista);
    auto *acNenhuma = new QAction(nenhuma, lista);
    lista->addAction(acTodas);
    lista->addAction(acNenhuma);
    // The handlers outlive this call, so they capture the checkbox pointer by value.
    QCheckBox *marca = marcaTitulo;
    // setChecked does not emit clicked, so the title box and the items are both set here
    // explicitly.
    connect(acTodas, &QAction::triggered, this, [this, lista, marca] {
        marca->setChecked(true);
        Marcar(lista, true);
    });
    connect(acNenhuma, &QAction::triggered, this, [this, lista, marca] {
        marca->setChecked(false);
        Marcar(lista, false);
    });
    // Uses clicked rather than toggled, so the setChecked calls of the menu actions do not run
    // Marcar a second time.
    connect(marcaTitulo, &QCheckBox::clicked, this, [this, lista](bool marcado) { Marcar(lista, marcado); });
    // Whatever changes the filters, the printed result no longer matches.
    connect(lista, &QListWidget::itemChanged, this, [this] { btImprimir->setEnabled(false); });
    layout->addWidget(marcaTitulo);
    layout->addWidget(lista);
    pai->layout()->addWidget(grupo);
    return lista;
}

// Items whose state really changes fire itemChanged, so marking a whole list also closes printing.
void TF_Sumario::Marcar(QListWidget *lista, bool marcar)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

// The order of creation matters: btImprimir before the lists, the data set before the grid bound
// to it, and pcPaginas before MontarGrafico, which adds its page there.
void TF_Sumario::MontarJanela()
{
    resize(980, 640);
    auto *layout = new QVBoxLayout(this);
    auto *aviso = new QLabel(QStringLiteral("Caso um ou mais dos filtros de Status, Tributo ou Conta esteja(m) vazio(s), "
                                            "será realizado o filtro equivalente ao filtro TODOS para o(s) mesmo(s)."),
                             this);
    aviso->setWordWrap(true);
    layout->addWidget(aviso);
    auto *listas = new QWidget(this);
    // The layout installs itself on listas through its parent argument; Lista finds it again with
    // pai->layout().
    new QHBoxLayout(listas);
    // Created ahead of its place in the button row: filling the lists below fires itemChanged,
    // whose handler uses this pointer.
    btImprimir = BotaoCadastroFormula(QStringLiteral("Imprimir"), "btImprimir", 32, this);
    lstSituacoes = Lista(QStringLiteral("Situação do Carnê"), ckSituacoes, QStringLiteral("Todas Situações Carnê"),
                         QStringLiteral("Nenhuma Situação Carnê"), listas);
    // Statuses are later identified by row, so the rows must keep the order of
    // Sumario::Situacoes().
    for (int i = 0; i < Sumario::Situacoes().size(); ++i)
        fsum_Item(lstSituacoes, Sumario::Situacoes().at(i), i);
    lstTributos = Lista(QStringLiteral("Tributos"), ckTributos, QStringLiteral("Todos os Tributos"),
                        QStringLiteral("Nenhum Tributo"), listas);
    for (const QString &tributo : Sumario::Tributos(Info.Modulo))
        fsum_Item(lstTributos, tributo, tributo);
    lstContas = Lista(QStringLiteral("Contas"), ckContas, QStringLiteral("Todas as Contas"),
                      QStringLiteral("Nenhuma Conta"), listas);
    FContas = Sumario::ContasDoSumario(Info.Modulo, Info.Competencia);
    // The text reads like "12 - Description", while the bare code is stored as data for GetContas
    // and GetFiltroImpressao.
    for (const Sumario::TContaSumario &conta : std::as_const(FContas))
        fsum_Item(lstContas, QStringLiteral("%1 - %2").arg(conta.Codigo).arg(conta.Descricao), conta.Codigo);
    layout->addWidget(listas);

    auto *acoes = new QHBoxLayout;
    cbCompetencia = new QComboBox(this);
    cbCompetencia->addItems(Sumario::Competencias(Info.Modulo));
    // Only the first four characters are looked up, so "202403" would select "2024". If the text
    // is not in the list, a combo that is not editable keeps its current item.
    cbCompetencia->setCurrentText(Info.Competencia.left(4));
    connect(cbCompetencia, &QComboBox::currentIndexChanged, this, [this] { btImprimir->setEnabled(false); });
    btSumarizar = BotaoCadastroFormula(QStringLiteral("&Sumarizar"), "btSumarizar", 25, this);
    // Without accounts there is nothing to total.
    btSumarizar->setEnabled(!FContas.isEmpty());
    btFiltrar = BotaoCadastroFormula(QStringLiteral("F&iltrar"), "btFiltrar", 25, this);
    btFechar = BotaoCadastroFormula(QStringLiteral("&Fechar"), "btFechar", 24, this);
    auto *menuImprimir = new QMenu(btImprimir);
    connect(menuImprimir->addAction(QStringLiteral("Listagem")), &QAction::triggered, this, &TF_Sumario::ImprimirListagem);
    connect(menuImprimir->addAction(QStringLiteral("Gráfico")), &QAction::triggered, this, &TF_Sumario::ImprimirGrafico);
    btImprimir->setMenu(menuImprimir);
    btImprimir->setEnabled(false);
    acoes->addWidget(new QLabel(QStringLiteral("Competência:"), this));
    acoes->addWidget(cbCompetencia);
    acoes->addStretch();
    for (QPushButton *botao : {btSumarizar, btFiltrar, btImprimir, btFechar})
        acoes->addWidget(botao);
    layout->addLayout(acoes);

    pnlAguarde = new QLabel(QStringLiteral("Aguarde, Totalizando valores"), this);
    pnlAguarde->setAlignment(Qt::AlignCenter);
    pnlAguarde->hide();
    layout->addWidget(pnlAguarde);

    cdsSumario = std::make_unique<TConjuntoDados>(QStringLiteral("cdsSumario"));
    const QList<TCampo> campos{NovoCampo(QStringLiteral("CONTA"), QMetaType::Int, QStringLiteral("Conta")),
                               NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição")),
                               NovoCampo(QStringLiteral("OCORRENCIAS"), QMetaType::Int, QStringLiteral("Ocorrências")),
                               NovoCampo(QStringLiteral("RESUMO"), QMetaType::Double, QStringLiteral("Total")),
                               NovoCampo(QStringLiteral("MEDIA"), QMetaType::Double, QStringLiteral("Média")),
                               NovoCampo(QStringLiteral("MAXIMO"), QMetaType::Double, QStringLiteral("Maxímo")),
                               NovoCampo(QStringLiteral("MINIMO"), QMetaType::Double, QStringLiteral("Mínimo"))};
    // Each field is taken by value so it can be altered before it is added: the Double ones get
    // two decimals and a thousands separator. The fields have to be in place before CriarDados.
    for (TCampo campo : campos) {
        if (campo.Tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral(",0.00");
        cdsSumario->AdicionarCampo(campo);
    }
    cdsSumario->CriarDados();

    pcPaginas = new QTabWidget(this);
    grdSumario = GradeCadastroFormula("grdSumario", cdsSumario.get(), pcPaginas);
    // Footer of the grid: accounts are counted, occurrences and totals summed, and the average,
    // largest and smallest columns are each summarised in their own kind.
    grdSumario->DefinirResumos({{QStringLiteral("CONTA"), TTipoResumo::Contagem, QStringLiteral(",0")},
                                {QStringLiteral("OCORRENCIAS"), TTipoResumo::Soma, QStringLiteral(",0")},
                                {QStringLiteral("RESUMO"), TTipoResumo::Soma, QStringLiteral("Total ,0.00")},
                                {QStringLiteral("MEDIA"), TTipoResumo::Media, QStringLiteral("Média ,0.00")},
                                {QStringLiteral("MAXIMO"), TTipoResumo::Maximo, QStringLiteral("Maior ,0.00")},
                                {QStringLiteral("MINIMO"), TTipoResumo::Minimo, QStringLiteral("Menor ,0.00")}});
    pcPaginas->addTab(grdSumario, QStringLiteral("Listagem"));
    MontarGrafico();
    layout->addWidget(pcPaginas, 1);

    // Turns a member function into a click handler that runs it through ExecutarAcao under the
    // window's title. The member pointer is captured by value because the handler lives as long as
    // the connection.
    const auto proteger = [this](void (TF_Sumario::*acao)()) {
        return [this, acao] {
            ExecutarAcao(nullptr, [&] {
                (this->*acao)();
            }, fsum_Titulo);
        };
    };
    connect(btSumarizar, &QPushButton::clicked, this, proteger(&TF_Sumario::btSumarizarClick));
    connect(btFiltrar, &QPushButton::clicked, this, proteger(&TF_Sumario::btFiltrarClick));
    connect(btFechar, &QPushButton::clicked, this, &TF_Sumario::FecharJanela);
}

// Prepares the chart without data. The bar sets are only collected in FSeries here; MostrarSeries
// puts them into the series, first at the end of PreencherResultado.
void TF_Sumario::MontarGrafico()
{
    auto *pagina = new QWidget(pcPaginas);
    auto *layout = new QVBoxLayout(pagina);
    FGrafico = new QChart;
    FGrafico->legend()->hide();
    // Amounts on the axis and over the bars with the clerk's decimal comma.
    FGrafico->setLocale(QLocale());
    FGrafico->setLocalizeNumbers(true);
    auto *series = new QBarSeries(FGrafico);
    // This order fixes the indexes of FSeries: 0 total, 1 largest, 2 smallest, 3 average.
    // PreencherResultado and MostrarSeries rely on it, so a change here must be made there too.
    const QList<QPair<QString, QColor>> conjuntos{{QStringLiteral("Total"), QColor(251, 201, 198)},
                                                  {QStringLiteral("Maxímo"), QColor(224, 255, 193)},
                                                  {QStringLiteral("Mínino"), QColor(199, 240, 254)},
                                                  {QStringLiteral("Média"), QColor(255, 217, 198)}};
    for (const auto &[nome, cor] : conjuntos) {
        // The series is the parent, so a set is owned even while it is hidden and outside the
        // series.
        auto *conjunto = new QBarSet(nome, series);
        conjunto->setColor(cor);
        conjunto->setLabelColor(Qt::black);
        FSeries.append(conjunto);
    }
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    FGrafico->addSeries(series);
    grfSumario = new QChartView(FGrafico, pagina);
    grfSumario->setObjectName(QStringLiteral("grfSumario"));
    layout->addWidget(grfSumario, 1);
    auto *marcas = new QHBoxLayout;
    ckTotal = new QCheckBox(QStringLiteral("Total"), pagina);
    ckMaximo = new QCheckBox(QStringLiteral("Máximo"), pagina);
    ckMedia = new QCheckBox(QStringLiteral("Média"), pagina);
    ckMinimo = new QCheckBox(QStringLiteral("Mínimo"), pagina);
    // Total starts unticked and the other three ticked, which is a combination TrocarMarcaSerie
    // allows.
    for (QCheckBox *marca : {ckMaximo, ckMedia, ckMinimo})
        marca->setChecked(true);
    for (QCheckBox *marca : {ckTotal, ckMaximo, ckMedia, ckMinimo}) {
        marcas->addWidget(marca);
        connect(marca, &QCheckBox::clicked, this, [this, marca] { TrocarMarcaSerie(marca); });
    }
    marcas->addStretch();
    layout->addLayout(marcas);
    pcPaginas->addTab(pagina, QStringLiteral("Gráficos"));
}

// Total alone, or the other three as ticked; one of those three always
// stays ticked.
void TF_Sumario::TrocarMarcaSerie(QCheckBox *marca)
{
    // The click has already changed the box when this runs, so if it was the last of the three, it
    // is ticked again. setChecked does not emit clicked, so this does not call itself.
    if (marca != ckTotal && !ckMaximo->isChecked() && !ckMedia->isChecked() && !ckMinimo->isChecked())
        marca->setChecked(true);
    // Under Total the three boxes are disabled but keep their ticks, so unticking Total brings
    // back the earlier choice.
    for (QCheckBox *outra : {ckMaximo, ckMedia, ckMinimo})
        outra->setEnabled(!ckTotal->isChecked());
    MostrarSeries();
}

// Rebuilds the content of the series from the ticks. It changes only which sets are visible, not
// their values, so it can run at any time after MontarGrafico.
void TF_Sumario::MostrarSeries()
{
    auto *series = qobject_cast<QBarSeries *>(FGrafico->series().value(0));
    if (!series)
        return;
    const bool total = ckTotal->isChecked();
    // Follows the order of FSeries, where the smallest comes before the average, unlike the
    // checkboxes. With Total off and Máximo and Média ticked it gives false, true, false, true.
    const QList<bool> visiveis{total, !total && ckMaximo->isChecked(), !total && ckMinimo->isChecked(),
                               !total && ckMedia->isChecked()};
    // A bar set leaves the series to hide, and comes back to show.
    for (QBarSet *conjunto : std::as_const(FSeries))
        series->take(conjunto);
    // All sets were taken out first, so appending by index keeps the bars in the same order
    // whatever was ticked before.
    for (int i = 0; i < FSeries.size(); ++i) {
        if (visiveis.at(i))
            series->append(FSeries.at(i));
    }
}

// Name of this window in the audit lines: AuditStr when it has text, otherwise the title.
QString TF_Sumario::Auditoria() const
{
    return AuditStr.isEmpty() ? windowTitle() : AuditStr;
}

// Returns row numbers, not codes, in list order. An empty result stands for no restriction, as the
// notice at the top of the window says.
QList<int> TF_Sumario::Marcados(QListWidget *lista) const
{
    QList<int> marcados;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->checkState() == Qt::Checked)
            marcados.append(i);
    }
    return marcados;
}

QStringList TF_Sumario::TextosMarcados(QListWidget *lista) const
{
    QStringList textos;
    for (const int i : Marcados(lista))
        textos.append(lista->item(i)->text());
    return textos;
}

// Statuses go by row number, tributes by their text.
QString TF_Sumario::GetFiltro() const
{
    return Sumario::GetFiltro(Marcados(lstSituacoes), TextosMarcados(lstTributos));
}

Sumario::TContasEscolhidas TF_Sumario::GetContas() const
{
    QList<int> contas;
    for (const int i : Marcados(lstContas))
        contas.append(lstContas->item(i)->data(Qt::UserRole).toInt());
    return Sumario::GetContas(contas);
}

// Collects the choices as readable values for the print. The totals go along with the ticked
// items, which is enough to tell a full choice from a partial one.
QStringList TF_Sumario::GetFiltroImpressao() const
{
    Sumario::TFiltrosImpressao filtros;
    filtros.Modulo = Info.Modulo;
    filtros.Competencia = cbCompetencia->currentText();
    for (const int i : Marcados(lstContas))
        filtros.Contas.append(lstContas->item(i)->data(Qt::UserRole).toInt());
    filtros.TotalContas = lstContas->count();
    filtros.Situacoes = TextosMarcados(lstSituacoes);
    filtros.Tributos = TextosMarcados(lstTributos);
    filtros.TotalTributos = lstTributos->count();
    // Before the first filtering the dictionary is not active, and the print then carries no line
    // for it.
    if (FDicionario && FDicionario->Active() && FDicionario->FilterObj())
        filtros.FiltroDicionario = FDicionario->FilterObj()->LinhaApres;
    return Sumario::GetFiltroImpressao(filtros);
}

void TF_Sumario::btSumarizarClick()
{
    pnlAguarde->show();
    // Lets the waiting label be painted before the long query. User input is held back, so a
    // second click cannot start another run inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Read before the rows are replaced, so the cursor can return to the same account. An empty
    // data set gives 0, and the search further down is then skipped.
    const int contaAtual = cdsSumario->Valor(QStringLiteral("CONTA")).toInt();
    const Sumario::TContasEscolhidas contas = GetContas();
    FiltroInterno = GetFiltro();
    const QList<Sumario::TLinhaSumario> linhas = Sumario::Sumarizar(Info.Modulo, cbCompetencia->currentText(),
                                                                    FFiltroDicionario, contas.Condicao, FiltroInterno);
    // Reached only when Sumarizar returned; an exception leaves the button as it was.
    btImprimir->setEnabled(true);
    AuditarNoPrograma(Sumario::TextoAuditoria(contas.Texto, Auditoria()));
    pnlAguarde->hide();
    PreencherResultado(linhas);
    if (contaAtual > 0)
        cdsSumario->Localizar(QStringLiteral("CONTA"), contaAtual);
    grdSumario->resizeColumnsToContents();
}

// Fills the data set and the chart from the same rows, so both views agree.
void TF_Sumario::PreencherResultado(const QList<Sumario::TLinhaSumario> &linhas)
{
    {
        // The guard lives only in this inner block, so it ends after the cursor is back on the
        // first row and before the chart is rebuilt.
        TControlesDesabilitados parados(*cdsSumario);
        cdsSumario->Esvaziar();
        for (const Sumario::TLinhaSumario &linha : linhas) {
            cdsSumario->Adicionar();
            cdsSumario->DefinirValor(QStringLiteral("CONTA"), linha.Conta);
            cdsSumario->DefinirValor(QStringLiteral("DESCRICAO"), linha.Descricao);
            cdsSumario->DefinirValor(QStringLiteral("OCORRENCIAS"), linha.Ocorrencias);
            cdsSumario->DefinirValor(QStringLiteral("RESUMO"), linha.Resumo);
            cdsSumario->DefinirValor(QStringLiteral("MEDIA"), linha.Media);
            cdsSumario->DefinirValor(QStringLiteral("MAXIMO"), linha.Maximo);
            cdsSumario->DefinirValor(QStringLiteral("MINIMO"), linha.Minimo);
            cdsSumario->Gravar();
        }
        cdsSumario->Primeiro();
    }
    // The chart: one category per account.
    QStringList categorias;
    // Hidden sets are emptied too, since they may be shown later without a new run.
    for (QBarSet *conjunto : std::as_const(FSeries))
        conjunto->remove(0, conjunto->count());
    double maior = 0;
    for (const Sumario::TLinhaSumario &linha : linhas) {
        categorias.append(linha.Descricao);
        FSeries.at(0)->append(linha.Resumo);
        FSeries.at(1)->append(linha.Maximo);
        FSeries.at(2)->append(linha.Minimo);
        FSeries.at(3)->append(linha.Media);
        // The smallest and the average cannot exceed the largest, so only the total and the
        // largest decide the height of the axis.
        maior = std::max({maior, linha.Resumo, linha.Maximo});
    }
    for (QAbstractAxis *eixo : FGrafico->axes())
        FGrafico->removeAxis(eixo);
    auto *eixoX = new QBarCategoryAxis(FGrafico);
    eixoX->append(categorias);
    auto *eixoY = new QValueAxis(FGrafico);
    // Leaves 15% above the tallest bar for its label: 1000 gives an axis up to 1150. Without a
    // positive amount the axis runs from 0 to 1, so it still has a height.
    eixoY->setRange(0, maior > 0 ? maior * 1.15 : 1);
    eixoY->setLabelFormat(QStringLiteral("%.2f"));
    FGrafico->addAxis(eixoX, Qt::AlignBottom);
    FGrafico->addAxis(eixoY, Qt::AlignLeft);
    // A series can only be attached to axes already added to the chart, hence after both addAxis
    // calls.
    for (QAbstractSeries *serie : FGrafico->series()) {
        serie->attachAxis(eixoX);
        serie->attachAxis(eixoY);
    }
    MostrarSeries();
}

// Leaving at either of the first two steps keeps the previous condition and the figures on screen.
void TF_Sumario::btFiltrarClick()
{
    if (!FDicionario->Active() && !FDicionario->Activate())
        return;
    if (!FDicionario->FilterExecute())
        return;
    TConstrutorDeFiltro *filtro = FDicionario->FilterObj();
    Dialogos().Mensagem(fsum_Titulo, filtro ? filtro->LinhaApres : QString(), IDialogos::TIcone::Informacao);
    const QString condicao = filtro ? filtro->LinhaRetornoSQL.trimmed() : QString();
    // Picture 26 marks an active filter, 25 none.
    ImgBotao(btFiltrar, filtro && !filtro->Resultado.isEmpty() ? 26 : 25);
    // Stored ready to be appended to another condition. The parentheses hold an "or" together:
    // "A=1 or B=2" becomes " and (A=1 or B=2)".
    FFiltroDicionario = condicao.isEmpty() ? QString() : QStringLiteral(" and (") + condicao + u')';
    btSumarizarClick();
}

void TF_Sumario::ImprimirListagem()
{
    const QStringList linhas = GetFiltroImpressao();
    PrintCxGrid(*grdSumario, linhas.join(u'\n'), QString(), true, fsum_MargemBase + fsum_MargemLinha * linhas.size(), 0);
    AuditarNoPrograma(QStringLiteral("Imprimu o sumário (") + Auditoria() + u')');
}

void TF_Sumario::ImprimirGrafico()
{
    const QStringList linhas = GetFiltroImpressao();
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog previa(&impressora, this);
    PrepararPreviaImpressao(previa);
    // The preview emits this whenever it needs the pages drawn, so the handler draws everything
    // from the top each time. Capturing linhas by reference works because exec below does not
    // return before the dialog closes.
    connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this, &linhas](QPrinter *destino) {
        QPainter pintor(destino);
        const QRect pagina = pintor.viewport();
        const int alturaLinha = pintor.fontMetrics().lineSpacing();
        // drawText takes the baseline, so the first line starts one line height down.
        int y = alturaLinha;
        for (const QString &linha : linhas) {
            pintor.drawText(0, y, linha);
            y += alturaLinha;
        }
        // The chart takes the rest of the page, one line below the text and one above the bottom.
        // With a line of 100, three lines and a page of 5000, y is 400, the chart starts at 500
        // and is 4400 high, ending at 4900.
        grfSumario->render(&pintor, QRectF(0, y + alturaLinha, pagina.width(), pagina.height() - y - 2 * alturaLinha));
    });
    previa.exec();
    AuditarNoPrograma(QStringLiteral("Imprimu o gráfico do sumário (") + Auditoria() + u')');
}
