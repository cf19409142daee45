/*
 * Lists the debts inscribed in a period and prints them, either as the grid stands or as a report.
 * The two years and two dates at the top feed Mudou, which adjusts the dates, rebuilds the
 * condition in FFiltro and refreshes the data dictionary behind the grid. The filter composer adds
 * the clerk's own condition beside FFiltro. FMudando keeps the date changes made by Mudou from
 * starting it again. The widgets must exist before the combos are filled, and the dictionary must
 * be active before the columns are set up.
 */
#include "frmRelInscricaoDivida.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "DicionarioDados.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "ServicosDicionario.h"

#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace relinscjan {

const QString Titulo = QStringLiteral("Relatório de Inscrição em Dívida");

// The filing state D016 as the clerk reads it, and its colour.
QString TextoAjuizamento(const QString &letra)
{
    if (letra == QLatin1String("P"))
        return QStringLiteral("Em Ajuizamento");
    if (letra == QLatin1String("S"))
        return QStringLiteral("Em Execução");
    // Letters other than P and S, an empty one included, read as not filed.
    return QStringLiteral("Não Ajuizado");
}

QColor CorAjuizamento(const QString &letra)
{
    if (letra == QLatin1String("S"))
        return QColor(Qt::red);
    if (letra == QLatin1String("P"))
        return QColor(Qt::darkGreen);
    if (letra == QLatin1String("N"))
        return QColor(Qt::blue);
    // An invalid colour, meaning none of its own, for an unknown or empty letter. Such a row
    // shares its text with N but not the blue.
    return QColor();
}

// The debt status D029: its text and colour for 0 to 6; an empty text in
// black for any other value or one that is no number.
bool Status(const QVariant &valor, int &status)
{
    // The out value is written even when the answer is false: text such as "abc" leaves 0, which
    // is itself a valid status, so callers must test the result first. With the seven entries 0 to
    // 6, " 6 " is accepted after trimming and "7" is refused.
    bool numero = false;
    status = TextoDoCampo(valor).trimmed().toInt(&numero);
    return numero && status >= 0 && status < VT_Cores_Status.Count();
}

QString TextoStatus(const QVariant &valor)
{
    int status = 0;
    return Status(valor, status) ? vt_Status_DividaAtiva.Texto(status) : QString();
}

QColor CorStatus(const QVariant &valor)
{
    int status = 0;
    // Building the colour from a QRgb ignores any alpha and gives an opaque one, so the table
    // needs only red, green and blue.
    return Status(valor, status) ? QColor(QRgb(VT_Cores_Status.Cor(status))) : QColor(Qt::black);
}

} // namespace relinscjan

TfrmRelInscricaoDivida::TfrmRelInscricaoDivida(QWidget *pai)
    : TF_Padrao(relinscjan::Titulo, pai)
    , FDicionario(std::make_unique<TDicionario_Dados>())
{
    setObjectName(QStringLiteral("frmRelInscricaoDivida"));
    // Creates the widgets and connects them. Filling the combos right after can therefore already
    // run Mudou; the dictionary object exists by then but is not active, so such a run only sets
    // the dates and FFiltro.
    MontarJanela();
    CBO_AnoBase->addItems(AnosBaseDividas(AliasPadrao));
    CBO_Exercicio->addItems(AnosInscricaoDividas(AliasPadrao));
    // An empty list of years leaves no selection, and the current text read by Escolha is then
    // empty.
    CBO_AnoBase->setCurrentIndex(CBO_AnoBase->count() > 0 ? 0 : -1);
    CBO_Exercicio->setCurrentIndex(CBO_Exercicio->count() > 0 ? 0 : -1);

    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter | TDicionario_Dados::dddxLoadAllRecords;
    FDicionario->SetCamposAdicionais(QStringLiteral("D016,D029,D028,D045"));
    // The first Activate loads under this condition on a single key value. Mudou then puts the
    // real condition in place and refreshes, so the table is not first read in full, which matters
    // because the options ask for all records to be loaded.
    FDicionario->SetExternalFilter(QStringLiteral("D000 = -1"));
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *DBG_Dividas, objectName());
    // The order counts: the grid is built only from an active dictionary, the column rules need
    // its data set, and the closing Mudou sets the dates to the whole inscription year and loads
    // the list. When Activate returns false the window stays open, and Mudou and BT_FiltrarClick
    // leave the dictionary alone.
    ExecutarAcao(this, [this] {
        if (!FDicionario->Activate())
            return;
        FGradeDicionario->Montar();
        DefinirColunasEspeciais();
        Mudou(TMudanca::AnoInscricao);
    }, relinscjan::Titulo);
    resize(980, 600);
}

TfrmRelInscricaoDivida::~TfrmRelInscricaoDivida()
{
    // Runs while the dictionary and its grid helper still exist, as members are destroyed only
    // after this body.
    FDicionario->Deactivate();
}

void TfrmRelInscricaoDivida::MontarJanela()
{
    edt_DataI = NovoCampoDataVazia(this, QStringLiteral("edt_DataI"));
    edt_DataF = NovoCampoDataVazia(this, QStringLiteral("edt_DataF"));
    CBO_AnoBase = new QComboBox(this);
    CBO_AnoBase->setObjectName(QStringLiteral("CBO_AnoBase"));
    CBO_Exercicio = new QComboBox(this);
    CBO_Exercicio->setObjectName(QStringLiteral("CBO_Exercicio"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data Inscrição da Dívida: de"), this));
    topo->addWidget(edt_DataI);
    topo->addWidget(new QLabel(QStringLiteral("Até"), this));
    topo->addWidget(edt_DataF);
    topo->addSpacing(16);
    topo->addWidget(new QLabel(QStringLiteral("Ano Base:"), this));
    topo->addWidget(CBO_AnoBase);
    topo->addWidget(new QLabel(QStringLiteral("Ano de Inscrição:"), this));
    topo->addWidget(CBO_Exercicio);
    topo->addStretch();

    DBG_Dividas = new TGradeKolt(this);
    DBG_Dividas->setObjectName(QStringLiteral("DBG_Dividas"));
    DBG_Dividas->DefinirPainelAgrupamento(true);
    DBG_Dividas->DefinirLinhaFiltro(true);

    BT_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BT_Imprimir->setObjectName(QStringLiteral("BT_Imprimir"));
    ImgBotao(BT_Imprimir, 32);
    auto *menu = new QMenu(BT_Imprimir);
    QAction *consulta = menu->addAction(QStringLiteral("Consulta"));
    QAction *relatorio = menu->addAction(QStringLiteral("Relatório"));
    BT_Imprimir->setMenu(menu);
    BT_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BT_Fechar->setObjectName(QStringLiteral("BT_Fechar"));
    ImgBotao(BT_Fechar, 24);
    BT_Filtrar = new QPushButton(QStringLiteral("Filtra&r"), this);
    BT_Filtrar->setObjectName(QStringLiteral("BT_Filtrar"));
    ImgBotao(BT_Filtrar, 25);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BT_Filtrar);
    botoes->addStretch();
    botoes->addWidget(BT_Imprimir);
    botoes->addWidget(BT_Fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(DBG_Dividas, 1);
    layout->addLayout(botoes);

    // Builds the handler for one kind of change. FMudando is read when the signal arrives, not
    // when the connection is made, so the dates that Mudou writes do not call it again in the
    // middle of its work.
    const auto mudou = [this](TMudanca mudanca) {
        return [this, mudanca] {
            if (!FMudando)
                ExecutarAcao(this, [this, mudanca] { Mudou(mudanca); }, relinscjan::Titulo);
        };
    };
    connect(CBO_AnoBase, &QComboBox::currentIndexChanged, this, mudou(TMudanca::AnoBase));
    connect(CBO_Exercicio, &QComboBox::currentIndexChanged, this, mudou(TMudanca::AnoInscricao));
    connect(edt_DataI, &QDateTimeEdit::dateChanged, this, mudou(TMudanca::Data));
    connect(edt_DataF, &QDateTimeEdit::dateChanged, this, mudou(TMudanca::Data));
    connect(consulta, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { ImprimirConsulta(); }, relinscjan::Titulo); });
    connect(relatorio, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { ImprimirRelatorio(); }, relinscjan::Titulo); });
    connect(BT_Filtrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_FiltrarClick(); }, relinscjan::Titulo); });
    connect(BT_Fechar, &QPushButton::clicked, this, &QWidget::close);
}

// The filing state and the debt status read as the clerk knows them, in
// bold and their colours.
void TfrmRelInscricaoDivida::DefinirColunasEspeciais()
{
    // The rules below keep this pointer, so the data set has to outlive their use by the grid.
    // Without one the columns keep their plain values.
    TConjuntoDados *grade = FDicionario->GridDataSet();
    if (!grade)
        return;
    // Reads the raw value instead of the displayed text, which these same rules replace. The
    // column is looked up by name at each call, so moving it does no harm; a missing column gives
    // an empty value, shown as not filed for D016 and as blank text for D029.
    const auto valor = [grade](int linha, const QString &campo) {
        const int coluna = grade->IndiceCampo(campo);
        return coluna < 0 ? QVariant() : grade->index(linha, coluna).data(Qt::EditRole);
    };
    const QString d016 = QStringLiteral("D016");
    const QString d029 = QStringLiteral("D029");
    DBG_Dividas->DefinirTextoCelula(d016, [valor, d016](int linha, const QString &) {
        return relinscjan::TextoAjuizamento(TextoDoCampo(valor(linha, d016)).trimmed());
    });
    DBG_Dividas->DefinirRegraCelula(d016, [valor, d016](int linha) {
        TEstiloCelula estilo;
        estilo.Negrito = true;
        estilo.Texto = relinscjan::CorAjuizamento(TextoDoCampo(valor(linha, d016)).trimmed());
        return estilo;
    });
    DBG_Dividas->DefinirTextoCelula(d029, [valor, d029](int linha, const QString &) {
        return relinscjan::TextoStatus(valor(linha, d029));
    });
    DBG_Dividas->DefinirRegraCelula(d029, [valor, d029](int linha) {
        TEstiloCelula estilo;
        estilo.Negrito = true;
        estilo.Texto = relinscjan::CorStatus(valor(linha, d029));
        return estilo;
    });
}

// Gathers the four fields as they stand now. Mudou uses it to build the condition and
// ImprimirRelatorio to build the title, so both describe the same choice.
TFiltroInscricaoDivida TfrmRelInscricaoDivida::Escolha() const
{
    TFiltroInscricaoDivida filtro;
    filtro.AnoBase = CBO_AnoBase->currentText();
    filtro.AnoInscricao = CBO_Exercicio->currentText();
    filtro.De = DataDoCampo(edt_DataI);
    filtro.Ate = DataDoCampo(edt_DataF);
    return filtro;
}

// The dates always lie in the inscription year: a new inscription year
// takes the whole year, a date field or the base year keep the days shown.
// The grid then lists what the fields show.
void TfrmRelInscricaoDivida::Mudou(TMudanca mudanca)
{
    FMudando = true;
    const QString ano = CBO_Exercicio->currentText();
    if (mudanca == TMudanca::AnoInscricao) {
        // Choosing 2023 gives 1 January to 31 December 2023. Without a usable year, such as an
        // empty combo, the current year of the workstation is taken so that the fields still hold
        // dates.
        bool numero = false;
        const int a = ano.toInt(&numero);
        const int anoDatas = numero && a > 0 ? a : QDate::currentDate().year();
        MostrarDataNoCampo(edt_DataI, QDate(anoDatas, 1, 1));
        MostrarDataNoCampo(edt_DataF, QDate(anoDatas, 12, 31));
    } else {
        // Both dates pass through DataNoAno even when only one was edited, so neither is left in
        // another year than the one shown.
        MostrarDataNoCampo(edt_DataI, DataNoAno(DataDoCampo(edt_DataI), ano));
        MostrarDataNoCampo(edt_DataF, DataNoAno(DataDoCampo(edt_DataF), ano));
    }
    FMudando = false;
    // Built after the dates are settled and before the active test, so FFiltro matches the fields
    // even while the dictionary is not active; ImprimirRelatorio reads it without asking.
    FFiltro = CondicaoInscricaoDivida(Escolha());
    if (!FDicionario->Active())
        return;
    // The condition has to be in place before Refresh, which would otherwise reload under the
    // former one.
    FDicionario->SetExternalFilter(FFiltro);
    FDicionario->Refresh();
}

void TfrmRelInscricaoDivida::BT_FiltrarClick()
{
    if (!FDicionario->Active())
        return;
    // The condition of the fields is set again before the composer opens, so its run starts from
    // the current years and dates.
    FDicionario->SetExternalFilter(FFiltro);
    FDicionario->FilterExecute();
    const TConstrutorDeFiltro *construtor = FDicionario->FilterObj();
    // The picture shows whether the clerk's own condition is in force: 26 when it holds more than
    // blanks, 25 otherwise. FFiltro does not count here, as it comes from the fields.
    ImgBotao(BT_Filtrar, construtor && !construtor->Resultado.trimmed().isEmpty() ? 26 : 25);
}

void TfrmRelInscricaoDivida::ImprimirConsulta()
{
    // Works from the grid itself and describes it with the grid's own filter text, unlike the
    // report, which receives its conditions as text.
    PrintGrid(*DBG_Dividas, QStringLiteral("Resumo da Dívida Ativa"), DBG_Dividas->TextoFiltro(), true, 30000);
}

void TfrmRelInscricaoDivida::ImprimirRelatorio()
{
    // The composer may not exist, in which case both texts stay empty and FFiltro alone restricts
    // the report. What the clerk typed in the grid's filter row is not passed on, so the report
    // can hold more rows than the grid shows.
    const TConstrutorDeFiltro *construtor = FDicionario->FilterObj();
    const QString condicaoFiltro = construtor ? construtor->Resultado : QString();
    const QString linhaApres = construtor ? construtor->LinhaApres : QString();
    TRelInscricaoDivida relatorio;
    relatorio.Gerar(AliasPadrao, FFiltro, condicaoFiltro, TituloInscricaoDivida(Escolha(), linhaApres));
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}
