/*
 * Adds a tab to the given page control for each visible kind of linked data, with its own grids
 * and data sets, and keeps a query open just for the tab on show. The constructor builds the pages
 * once and records them in FPaginas; PaginaMudou walks that list, opening the current page through
 * Abrir and closing the others through Fechar. Listas maps a kind of data to its grid and data set
 * pairs, so the two-list businesses page is handled like the rest. The person is asked from the
 * callbacks at each opening or print and is not kept here.
 */
#include "AbasDadosVinculadosPessoa.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Top margin of the grid print, in thousandths of a millimetre.
constexpr int abas_MargemSuperior = 30000;

// The band over every column a grid shows, named by its data set's fields.
void abas_Banda(TGradeKolt &grade, const TConjuntoDados &dados, const QString &titulo)
{
    // Without a title the grid gets no band, as for Imoveis, Tributos and Divida.
    if (titulo.isEmpty())
        return;
    TBandaGrade banda;
    banda.Titulo = titulo;
    // The band lists its columns by field name, so this must run once the data set has its fields;
    // Abrir calls it after the query.
    for (const TCampo &campo : dados.Campos()) {
        if (campo.Visivel)
            banda.Campos.append(campo.Nome);
    }
    grade.DefinirBandas({banda});
}

QWidget *abas_PaginaDeGrade(TGradeKolt *grade)
{
    // Made without a parent: addTab in the constructor hands the page to the tab widget, and the
    // layout makes the grid a child of the page.
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grade);
    return pagina;
}

} // namespace

TAbasDadosVinculadosPessoa::TAbasDadosVinculadosPessoa(QTabWidget *abas, std::function<QVariant()> codigoPessoa,
                                                       std::function<QString()> nomePessoa, QObject *dono)
    : QObject(dono), FAbas(abas), FCodigoPessoa(std::move(codigoPessoa)), FNomePessoa(std::move(nomePessoa))
{
    // A kind missing from this list gets no page, and its grid and data set pointers stay null.
    // Abrir and Fechar use those pointers unchecked, so they may run only for kinds recorded in
    // FPaginas.
    for (const TAbaVinculada &aba : AbasVinculadasVisiveis()) {
        QWidget *pagina = CriarPagina(aba.Dado);
        FAbas->addTab(pagina, aba.Titulo);
        FPaginas.append({aba.Dado, pagina});
    }
}

QWidget *TAbasDadosVinculadosPessoa::CriarPagina(TDadoVinculado dado)
{
    switch (dado) {
    case TDadoVinculado::Imoveis:
        return PaginaImoveis();
    case TDadoVinculado::Comercio:
        return PaginaComercio();
    case TDadoVinculado::Creditos:
        return PaginaCreditos();
    case TDadoVinculado::Tributos:
        return PaginaTributos();
    case TDadoVinculado::Divida:
        return PaginaDivida();
    case TDadoVinculado::Educacao:
        return PaginaEducacao();
    }
    return nullptr;
}

// A read-only grid over a new data set of its own, with a band over its
// columns when one is named.
TGradeKolt *TAbasDadosVinculadosPessoa::NovaGrade(QWidget *pai, TConjuntoDados *&dados, const QString &nome,
                                                  const QString &banda)
{
    // `dados` refers to the caller's qry… member, which is filled here along with the grid
    // returned. setModel does not take ownership of the data set.
    dados = new TConjuntoDados(QStringLiteral("qry") + nome, this);
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QStringLiteral("grd") + nome);
    grade->setModel(dados);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->horizontalHeader()->setStretchLastSection(true);
    // The band title waits on the grid as a property, because the columns it must span are read
    // only when Abrir has run the query.
    grade->setProperty("banda", banda);
    return grade;
}

QWidget *TAbasDadosVinculadosPessoa::PaginaImoveis()
{
    grdImoveis = NovaGrade(nullptr, qryImoveis, QStringLiteral("Imoveis"), QString());
    return abas_PaginaDeGrade(grdImoveis);
}

QWidget *TAbasDadosVinculadosPessoa::PaginaComercio()
{
    auto *pagina = new QWidget;
    auto *divisor = new QSplitter(Qt::Vertical, pagina);
    grdComercio = NovaGrade(divisor, qryComercio, QStringLiteral("Comercio"), QStringLiteral("Comércio"));
    grdSocios = NovaGrade(divisor, qrySocios, QStringLiteral("Socios"), QStringLiteral("Sócios"));
    // Adding a widget the splitter already holds moves it to the end, so these two calls fix the
    // order: businesses above, partners below.
    divisor->addWidget(grdComercio);
    divisor->addWidget(grdSocios);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(divisor);
    return pagina;
}

QWidget *TAbasDadosVinculadosPessoa::PaginaCreditos()
{
    grdCreditos = NovaGrade(nullptr, qryCreditos, QStringLiteral("Creditos"), QStringLiteral("Créditos"));
    return abas_PaginaDeGrade(grdCreditos);
}

QWidget *TAbasDadosVinculadosPessoa::PaginaTributos()
{
    auto *pagina = new QWidget;
    btnImprimirGrid = new QPushButton(QStringLiteral("Imprimir Grid"), pagina);
    btnImprimirGrid->setObjectName(QStringLiteral("btnImprimirGrid"));
    ImgBotao(btnImprimirGrid, 32);
    connect(btnImprimirGrid, &QPushButton::clicked, this, &TAbasDadosVinculadosPessoa::ImprimirGridClick);
    grdTributos = NovaGrade(pagina, qryTributos, QStringLiteral("Tributos"), QString());
    auto *topo = new QHBoxLayout;
    topo->addWidget(btnImprimirGrid);
    topo->addStretch();
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(grdTributos);
    return pagina;
}

QWidget *TAbasDadosVinculadosPessoa::PaginaDivida()
{
    auto *pagina = new QWidget;
    chkApenasPendentes = new QCheckBox(QStringLiteral("Apenas pendentes"), pagina);
    chkApenasPendentes->setObjectName(QStringLiteral("chkApenasPendentes"));
    // `clicked` answers the user only; a setChecked from code would not run the query again.
    connect(chkApenasPendentes, &QCheckBox::clicked, this, &TAbasDadosVinculadosPessoa::ApenasPendentesClick);
    grdDivida = NovaGrade(pagina, qryDivida, QStringLiteral("Divida"), QString());
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(chkApenasPendentes);
    layout->addWidget(grdDivida);
    return pagina;
}

QWidget *TAbasDadosVinculadosPessoa::PaginaEducacao()
{
    grdEducacao = NovaGrade(nullptr, qryEducacao, QStringLiteral("Educacao"), QStringLiteral("Matriculas"));
    return abas_PaginaDeGrade(grdEducacao);
}

void TAbasDadosVinculadosPessoa::PaginaMudou()
{
    // On a tab that is not in FPaginas, such as the register's own list, every linked data set is
    // closed. The error boundary surrounds only the opening, so a failed query does not stop the
    // loop from closing the remaining tabs.
    for (const TPagina &pagina : FPaginas) {
        if (pagina.Pagina == FAbas->currentWidget())
            ExecutarAcao(FAbas->window(), [this, &pagina] { Abrir(pagina.Dado); });
        else
            Fechar(pagina.Dado);
    }
}

bool TAbasDadosVinculadosPessoa::Mostrada(TDadoVinculado dado) const
{
    // A kind without a tab has no entry here and counts as not shown, which keeps
    // ApenasPendentesClick away from null pointers.
    for (const TPagina &pagina : FPaginas) {
        if (pagina.Dado == dado)
            return pagina.Pagina == FAbas->currentWidget();
    }
    return false;
}

TAbasDadosVinculadosPessoa::TListas TAbasDadosVinculadosPessoa::Listas(TDadoVinculado dado) const
{
    // The pointers are handed out as they stand, null for a kind whose page was not built.
    switch (dado) {
    case TDadoVinculado::Imoveis:
        return {{grdImoveis, qryImoveis}};
    case TDadoVinculado::Comercio:
        return {{grdComercio, qryComercio}, {grdSocios, qrySocios}};
    case TDadoVinculado::Creditos:
        return {{grdCreditos, qryCreditos}};
    case TDadoVinculado::Tributos:
        return {{grdTributos, qryTributos}};
    case TDadoVinculado::Divida:
        return {{grdDivida, qryDivida}};
    case TDadoVinculado::Educacao:
        return {{grdEducacao, qryEducacao}};
    }
    return {};
}

void TAbasDadosVinculadosPessoa::Abrir(TDadoVinculado dado)
{
    // Closed first, so that a failure leaves the grid empty, not showing
    // the previous person.
    Fechar(dado);
    // No current person (an empty list): the lists open empty.
    QVariant pessoa = FCodigoPessoa();
    // An invalid QVariant has no type; this replacement is a null that still carries the type int.
    if (!pessoa.isValid())
        pessoa = QVariant(QMetaType(QMetaType::Int));
    switch (dado) {
    case TDadoVinculado::Imoveis:
        AbrirImoveisPessoa(*qryImoveis, pessoa);
        break;
    case TDadoVinculado::Comercio:
        AbrirComercioPessoa(*qryComercio, pessoa);
        AbrirSociosPessoa(*qrySocios, pessoa);
        break;
    case TDadoVinculado::Creditos:
        AbrirCreditosPessoa(*qryCreditos, pessoa, Info.Competencia);
        break;
    case TDadoVinculado::Tributos:
        AbrirTributosPessoa(*qryTributos, pessoa);
        break;
    case TDadoVinculado::Divida:
        // The check box is read at each opening, so a change made to it needs no state of its own.
        AbrirDividaPessoa(*qryDivida, pessoa, chkApenasPendentes->isChecked());
        break;
    case TDadoVinculado::Educacao:
        AbrirEducacaoPessoa(*qryEducacao, pessoa);
        break;
    }
    // Reached only when the queries above did not throw. The bands are set again on every opening,
    // from the fields the data set has now.
    for (const auto &[grade, dados] : Listas(dado)) {
        abas_Banda(*grade, *dados, grade->property("banda").toString());
        grade->ExpandirTudo();
    }
}

void TAbasDadosVinculadosPessoa::Fechar(TDadoVinculado dado)
{
    for (const auto &lista : Listas(dado))
        lista.second->Fechar();
}

void TAbasDadosVinculadosPessoa::ApenasPendentesClick()
{
    // With the tab hidden nothing is queried; the next opening reads the check box anyway.
    if (Mostrada(TDadoVinculado::Divida))
        ExecutarAcao(FAbas->window(), [this] { Abrir(TDadoVinculado::Divida); });
}

void TAbasDadosVinculadosPessoa::ImprimirGridClick()
{
    ExecutarAcao(FAbas->window(), [this] {
        // The title has three lines: the module, the person's name and the code. Code 57 gives "
        // Inscrição - 57" as the last one. The top margin passed below, 30000 thousandths, is 30
        // mm.
        const QString titulo = QStringLiteral("Consulta de Tributos ") + Info.Modulo + u'\n' + FNomePessoa() + u'\n'
                               + QStringLiteral(" Inscrição - ") + FCodigoPessoa().toString();
        PrintGrid(*grdTributos, titulo, QString(), true, abas_MargemSuperior);
    });
}

#include "moc_AbasDadosVinculadosPessoa.cpp"
