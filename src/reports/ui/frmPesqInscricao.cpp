/*
 * Modal search that returns one inscription as text. The static PesqInscricao builds the dialog on
 * the stack, Preparar loads the list, exec waits for the choice and Selecionado reads the current
 * row. FPesquisa decides from the module which page applies, and the same Pagina() test steers
 * loading, filtering and reading, so these steps agree on the data set. The general page works
 * through the data dictionary; the other two work through FPesquisa's own data set and a filter
 * composer.
 */
#include "frmPesqInscricao.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "PesquisaInscricao.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frmpesqinsc {

const QString Titulo = QStringLiteral("Pesquisa Inscrição");

// Makes a page holding one grid that fills it and adds it to the tabs. The grid comes back through
// the reference parameter, so the caller's member is set only after this call; the constructor
// names the grids afterwards for that reason. Qt parents own both widgets, so neither is deleted
// by hand.
QWidget *Pagina(QTabWidget *paginas, const QString &nome, const QString &titulo, TGradeKolt *&grade)
{
    auto *pagina = new QWidget(paginas);
    pagina->setObjectName(nome);
    grade = new TGradeKolt(pagina);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grade);
    paginas->addTab(pagina, titulo);
    return pagina;
}

} // namespace frmpesqinsc

TfrmPesqInscricao::TfrmPesqInscricao(const QString &modulo, QWidget *pai)
    : QDialog(pai)
    , Modulo(modulo)
    , FPesquisa(std::make_unique<TPesquisaInscricao>(modulo))
{
    setObjectName(QStringLiteral("frmPesqInscricao"));
    setWindowTitle(frmpesqinsc::Titulo);
    pclIncricoes = new QTabWidget(this);
    pclIncricoes->setObjectName(QStringLiteral("pclIncricoes"));
    TabGeral = frmpesqinsc::Pagina(pclIncricoes, QStringLiteral("TabGeral"), QStringLiteral("Geral"), dbgGeral);
    TabWEXL = frmpesqinsc::Pagina(pclIncricoes, QStringLiteral("TabWEXL"), QStringLiteral("WEXL"), dbgWEXL);
    TabDAV = frmpesqinsc::Pagina(pclIncricoes, QStringLiteral("TabDAV"), QStringLiteral("DAV"), dbgDAV);
    dbgGeral->setObjectName(QStringLiteral("dbgGeral"));
    dbgWEXL->setObjectName(QStringLiteral("dbgWEXL"));
    dbgDAV->setObjectName(QStringLiteral("dbgDAV"));
    // One page per search: the tabs stay hidden.
    pclIncricoes->tabBar()->hide();

    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    ImgBotao(btnFiltrar, 25);
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setDefault(true);
    ImgBotao(btnSelecionar, 11);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnCancelar, 10);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnFiltrar);
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pclIncricoes, 1);
    layout->addLayout(botoes);
    connect(btnFiltrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }, frmpesqinsc::Titulo); });
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // With the tab bar hidden the clerk cannot change the page, so the one set here stays for the
    // life of the dialog. Preparar, Selecionado and btnFiltrarClick rely on that and ask Pagina()
    // again instead of looking at the tab widget.
    switch (FPesquisa->Pagina()) {
    case TPesquisaInscricao::pgWEXL:
        pclIncricoes->setCurrentWidget(TabWEXL);
        break;
    case TPesquisaInscricao::pgDAV:
        pclIncricoes->setCurrentWidget(TabDAV);
        break;
    case TPesquisaInscricao::pgGeral:
        pclIncricoes->setCurrentWidget(TabGeral);
        break;
    }
    resize(760, 460);
}

// The body runs before the members are destroyed, so the dictionary is still whole when it is
// deactivated. On the WEXL and DAV pages it was never created, hence the null test.
TfrmPesqInscricao::~TfrmPesqInscricao()
{
    if (Dicionario_Dados1 && Dicionario_Dados1->Active())
        Dicionario_Dados1->Deactivate();
}

void TfrmPesqInscricao::Preparar()
{
    // These two pages do not use the dictionary: the composer is set up first, then the list is
    // opened without a condition. The early return leaves Dicionario_Dados1 null, while the
    // general page leaves ConstrutorDeFiltro1 null; btnFiltrarClick depends on this split.
    if (FPesquisa->Pagina() != TPesquisaInscricao::pgGeral) {
        ConstrutorDeFiltro1 = std::make_unique<TConstrutorDeFiltro>();
        ConstrutorDeFiltro1->SetMode(TConstrutorDeFiltro::moSQL);
        ConstrutorDeFiltro1->NomeTela = QStringLiteral("frmPesqInscricao");
        FPesquisa->MontaFiltro(*ConstrutorDeFiltro1);
        FPesquisa->Abrir();
        TGradeKolt *grade = FPesquisa->Pagina() == TPesquisaInscricao::pgWEXL ? dbgWEXL : dbgDAV;
        grade->setModel(FPesquisa->Dados());
        SincronizarGradeConjunto(grade, FPesquisa->Dados());
        return;
    }
    Dicionario_Dados1 = std::make_unique<TDicionario_Dados>();
    Dicionario_Dados1->Table = FPesquisa->Tabelas().Tabela_Principal;
    Dicionario_Dados1->KeyField = FPesquisa->Tabelas().Campo_Dados_Ref;
    Dicionario_Dados1->Options = TDicionario_Dados::ddUseFilter;
    // The value returned is read from the grid's row even when the
    // dictionary does not show its column.
    Dicionario_Dados1->SetCamposAdicionais(FPesquisa->CampoRetorno());
    // Needs the table, key and options set above. Montar and the link to GridDataSet wait for
    // Activate to succeed; when it returns false the dialog still opens, with the grid not set up
    // and Selecionado finding no data set.
    FGradeDicionario = std::make_unique<TGradeDicionario>(*Dicionario_Dados1, *dbgGeral, objectName());
    if (Dicionario_Dados1->Activate()) {
        FGradeDicionario->Montar();
        SincronizarGradeConjunto(dbgGeral, Dicionario_Dados1->GridDataSet());
    }
}

QString TfrmPesqInscricao::Selecionado() const
{
    // A dictionary that is missing or not active gives a null data set, which is passed on to
    // ValorAtual as it is. The dictionary must therefore still be active when this is called, that
    // is, before the dialog is destroyed.
    const TConjuntoDados *dados = FPesquisa->Pagina() == TPesquisaInscricao::pgGeral
                                      ? (Dicionario_Dados1 && Dicionario_Dados1->Active()
                                             ? Dicionario_Dados1->GridDataSet() : nullptr)
                                      : FPesquisa->Dados();
    return TPesquisaInscricao::ValorAtual(dados, FPesquisa->CampoRetorno());
}

void TfrmPesqInscricao::btnFiltrarClick()
{
    if (FPesquisa->Pagina() == TPesquisaInscricao::pgGeral) {
        if (!Dicionario_Dados1 || !Dicionario_Dados1->Active())
            return;
        Dicionario_Dados1->FilterExecute();
        const TConstrutorDeFiltro *filtro = Dicionario_Dados1->FilterObj();
        // The button picture tells whether a condition is in force: 26 when the composer's result
        // holds more than blanks, 25 when it is empty or there is no composer.
        ImgBotao(btnFiltrar, filtro && !filtro->Resultado.trimmed().isEmpty() ? 26 : 25);
        return;
    }
    // The composer keeps its last condition when the clerk closes it: the
    // list follows it either way.
    ConstrutorDeFiltro1->Executar();
    FPesquisa->Abrir(ConstrutorDeFiltro1->Resultado);
}

QString TfrmPesqInscricao::PesqInscricao(const QString &AModulo, const QString &AInscricao, QWidget *pai)
{
    Q_UNUSED(AInscricao);
    // Preparar comes before exec so that an exception from it leaves before the window shows. The
    // value is read while the dialog still lives, since returning destroys it together with its
    // data sets.
    TfrmPesqInscricao dialogo(AModulo, pai);
    dialogo.Preparar();
    if (dialogo.exec() != QDialog::Accepted)
        return QString();
    return dialogo.Selecionado();
}

#include "moc_frmPesqInscricao.cpp"
