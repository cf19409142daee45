/*
 * Lets the clerk pick a kind, a formula and, where it applies, a collection point, filter the
 * debts of the matching table, and run the formula over them. SetarTabela points the dictionary at
 * the table and empties the list, ExecutaFiltro fills it, and Processar turns the same filters
 * into FDados, the set that is worked through. Executar lends the processing this window as
 * progress control and evaluator, and Terminar reports the outcome. Processo, FDados, Log and
 * Passos carry the state of a run between these methods. The function library must be open first,
 * which FormShow sees to and FormClose undoes.
 */
#include "F_ProcFormulas.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Auditoria.h"
#include "ConjuntoDados.h"
#include "ControlesCadastroFormula.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "DepuradorFormula.h"
#include "F_Processo.h"
#include "FuncoesDatas.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImpressaoEscolhida.h"
#include "Info.h"
#include "RegrasProcessamento.h"
#include "ServicosDicionario.h"
#include "TabelasModulo.h"
#include "Valor.h"
#include "VetorFormulas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace RegrasProcessamento;

namespace {

const QString fproc_Titulo = QStringLiteral("Processar Fórmulas");
// Where an item of the collection points keeps its sub-dictionary's table.
constexpr int fproc_PapelTabela = Qt::UserRole + 1;

// CalculoInicia while a run lasts: the library and the catalogue stay
// open whatever way the run ends.
class TCalculoAberto
{
public:
    TCalculoAberto() { CalculoInicia(); }
    ~TCalculoAberto() { CalculoFinaliza(); }
    // A copied guard would call CalculoFinaliza a second time for a single CalculoInicia.
    TCalculoAberto(const TCalculoAberto &) = delete;
    TCalculoAberto &operator=(const TCalculoAberto &) = delete;
};

} // namespace

// The order matters: MontarJanela hands FOcorrencias to its grid, so the data sets come first, and
// it creates grdDados and cbPonto, so the grid adapter and the loading of the points come after
// it.
TF_ProcFormulas::TF_ProcFormulas(QWidget *pai) : TF_Padrao(fproc_Titulo, pai)
{
    setObjectName(QStringLiteral("F_ProcFormulas"));
    AuditoriaForm = QStringLiteral("Formulário: ") + fproc_Titulo + QStringLiteral(" || ");
    FFormulas = std::make_unique<TConjuntoDados>(QStringLiteral("Qu_Formulas"));
    FPontos = std::make_unique<TConjuntoDados>(QStringLiteral("qryPontosCobranca"));
    FOcorrencias = std::make_unique<TConjuntoDados>(QStringLiteral("Qu_Erros"));
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    VetorFormulas_Criar();
    VetorFormulas_Preencher(Info.Modulo, 0);
    // Read once and passed to PrepararFormulas on each change of kind, so all the formula lists of
    // this window are prepared for the same moment.
    DTATUAL = ServerNow();
    MontarJanela();
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDados, objectName());

    PrepararPontosCobranca(*FPontos, DicCamposLink(Info.Modulo).Tabela_Principal);
    FPontos->Abrir();
    for (FPontos->Primeiro(); !FPontos->Fim(); FPontos->Proximo()) {
        // The referential goes in the combo's default data role (Qt::UserRole) and the table in
        // fproc_PapelTabela, the role after it, so neither overwrites the other.
        cbPonto->addItem(FPontos->Valor(QStringLiteral("DESCRICAO")).toString().trimmed(),
                         FPontos->Valor(QStringLiteral("REFERENCIAL")).toInt());
        cbPonto->setItemData(cbPonto->count() - 1, FPontos->Valor(QStringLiteral("TABELA")).toString().trimmed(),
                             fproc_PapelTabela);
    }
    // With one point or none there is nothing to choose. SetarTabela decides again later, for each
    // formula.
    lbPonto->setVisible(FPontos->Quantidade() > 1);
    cbPonto->setVisible(FPontos->Quantidade() > 1);
    PreencherTipos();
}

TF_ProcFormulas::~TF_ProcFormulas()
{
    // Done while the grid adapter still exists, since the members are only destroyed after this
    // body ends.
    FDicionario->Deactivate();
    VetorFormulas_Destruir();
}

TConjuntoDados *TF_ProcFormulas::Grade() const
{
    // Null until SetarTabela has activated the dictionary, so callers have to test the result
    // before using it.
    return FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
}

// ---- Building the window

void TF_ProcFormulas::MontarJanela()
{
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);

    auto *escolhas = new QHBoxLayout;
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbFormula = new QComboBox(this);
    cbFormula->setObjectName(QStringLiteral("cbFormula"));
    cbFormula->setMinimumWidth(220);
    lbPonto = new QLabel(QStringLiteral("&Ponto de Cobrança:"), this);
    cbPonto = new QComboBox(this);
    lbPonto->setBuddy(cbPonto);
    auto *lbTipo = new QLabel(QStringLiteral("&Tipo:"), this);
    lbTipo->setBuddy(cbTipo);
    auto *lbFormula = new QLabel(QStringLiteral("Fórmula:"), this);
    lbFormula->setBuddy(cbFormula);
    ckIndividual = new QCheckBox(QStringLiteral("Individual"), this);
    ckAcompanhamento = new QCheckBox(QStringLiteral("Acompanhamento"), this);
    for (QWidget *controle : std::initializer_list<QWidget *>{lbTipo, cbTipo, lbFormula, cbFormula, lbPonto, cbPonto})
        escolhas->addWidget(controle);
    escolhas->addStretch();
    escolhas->addWidget(ckIndividual);
    escolhas->addWidget(ckAcompanhamento);
    layout->addLayout(escolhas);

    pcPaginas = new QTabWidget(this);
    tsCadastro = new QWidget(pcPaginas);
    auto *cadastro = new QVBoxLayout(tsCadastro);
    grdDados = new TGradeKolt(tsCadastro);
    grdDados->setObjectName(QStringLiteral("grdDados"));
    grdDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    cadastro->addWidget(grdDados);
    pcPaginas->addTab(tsCadastro, QStringLiteral("&Cadastro"));

    tsErros = new QWidget(pcPaginas);
    auto *erros = new QVBoxLayout(tsErros);
    mmErros = new QPlainTextEdit(tsErros);
    mmErros->setReadOnly(true);
    erros->addWidget(mmErros);
    pcPaginas->addTab(tsErros, QStringLiteral("&Erros"));

    tsOcorrencias = new QWidget(pcPaginas);
    auto *ocorrencias = new QVBoxLayout(tsOcorrencias);
    grdOcorrencias = GradeCadastroFormula("grdOcorrencias", FOcorrencias.get(), tsOcorrencias);
    ocorrencias->addWidget(grdOcorrencias);
    pcPaginas->addTab(tsOcorrencias, QStringLiteral("Ocorrência&s da Crítica"));

    // The debugger's page is a tab only once a run is followed.
    Depurador = MontarDebug();
    tsDebug = Depurador;
    // Being a child of the tab widget without being one of its pages, it would otherwise appear
    // over the pages when the window is shown.
    tsDebug->hide();
    layout->addWidget(pcPaginas, 1);

    auto *acoes = new QHBoxLayout;
    btAnterior = BotaoCadastroFormula(QString(), "btAnterior", 12, this);
    btAnterior->setToolTip(QStringLiteral("Anterior"));
    btProximo = BotaoCadastroFormula(QString(), "btProximo", 16, this);
    btProximo->setToolTip(QStringLiteral("Próximo"));
    btRecarregar = BotaoCadastroFormula(QString(), "btRecarregar", 6, this);
    btRecarregar->setToolTip(QStringLiteral("Recarrega os Dados do Servidor"));
    btFiltrar = BotaoCadastroFormula(QStringLiteral("Filtra&r"), "btFiltrar", 25, this);
    btProcessar = BotaoCadastroFormula(QStringLiteral("&Processar"), "btProcessar", 36, this);
    btImprimir = BotaoCadastroFormula(QStringLiteral("&Imprimir"), "btImprimir", 32, this);
    btImprimir->setToolTip(QStringLiteral("Imprime a Fórmula"));
    btFechar = BotaoCadastroFormula(QStringLiteral("&Fechar"), "btFechar", 24, this);
    for (QPushButton *botao : {btAnterior, btProximo, btRecarregar})
        acoes->addWidget(botao);
    acoes->addStretch();
    for (QPushButton *botao : {btFiltrar, btProcessar, btImprimir, btFechar})
        acoes->addWidget(botao);
    layout->addLayout(acoes);

    // This signal also fires when code changes the index, which is why PreencherTipos blocks it
    // while filling the list.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        MostrarPagina(tsCadastro);
        ExecutarAcao(this, [this] { SetarTabela(); }, fproc_Titulo);
    });
    // The activated signal comes only from the clerk's own choice, so AbrirFormulas can refill
    // this combo without starting SetarTabela again from within itself.
    connect(cbFormula, &QComboBox::activated, this,
            [this] { ExecutarAcao(this, [this] { SetarTabela(); }, fproc_Titulo); });
    connect(cbPonto, &QComboBox::activated, this,
            [this] { ExecutarAcao(this, [this] { SetarTabela(); }, fproc_Titulo); });
    connect(btAnterior, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *grade = Grade())
            grade->Anterior();
        Botoes();
    });
    connect(btProximo, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *grade = Grade())
            grade->Proximo();
        Botoes();
    });
    connect(btRecarregar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Recarregar(); }, fproc_Titulo); });
    connect(btFiltrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btFiltrarClick(); }, fproc_Titulo); });
    connect(btProcessar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btProcessarClick(); }, fproc_Titulo); });
    connect(btImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btImprimirClick(); }, fproc_Titulo); });
    connect(btFechar, &QPushButton::clicked, this, &TF_ProcFormulas::FecharJanela);
    // Processar closes the occurrences, so they are read again each time their tab comes to the
    // front; Recarregar looks at the current tab to know whether to do it.
    connect(pcPaginas, &QTabWidget::currentChanged, this, [this] {
        if (pcPaginas->currentWidget() == tsOcorrencias)
            ExecutarAcao(this, [this] { Recarregar(); }, fproc_Titulo);
    });
}

// The debugger of the run, followed ("Acompanhamento") evaluation by
// evaluation.
TDepuradorFormula *TF_ProcFormulas::MontarDebug()
{
    // Needs ckAcompanhamento and pcPaginas to exist already, as both are handed over here. The
    // callback lets the debugger bring its own page forward.
    return new TDepuradorFormula(TDepuradorFormula::LigacoesDoProcesso(fproc_Titulo, ckAcompanhamento, Processo,
                                                                       [this] { MostrarPagina(tsDebug); }),
                                 pcPaginas);
}

void TF_ProcFormulas::PreencherTipos()
{
    // Adding the first item makes the combo select it at once. Without the block, SetarTabela
    // would run before that item's code had been appended to Lista_Ti.
    const QSignalBlocker bloqueio(cbTipo);
    cbTipo->clear();
    Lista_Ti.clear();
    for (const TTipoOferecido &tipo : TiposOferecidos(Info.Modulo, CancelamentoPermitido(Info.Modulo))) {
        cbTipo->addItem(tipo.Nome);
        Lista_Ti.append(tipo.Codigo);
    }
    cbTipo->setCurrentIndex(cbTipo->count() > 0 ? 0 : -1);
}

// ---- Showing and closing

void TF_ProcFormulas::FormShow()
{
    TF_Padrao::FormShow();
    MostrarPagina(tsCadastro);
    Tipo_Arqu.clear();
    // Remembers whether this window opened the library, so that FormClose closes it only in that
    // case.
    FBibliotecaAberta = DM_Geral && DM_Geral->FuncDLL_Abrir();
    if (!FBibliotecaAberta) {
        // Without the formulas' functions nothing here can run.
        if (DM_Geral)
            Dialogos().Mensagem(QStringLiteral("Atenção!!!"), TDM_Geral::MensagemFuncDLLAusente, IDialogos::TIcone::Aviso);
        // Closing is put off to the next turn of the event loop, so the window finishes being
        // shown before it is closed.
        QTimer::singleShot(0, this, &TF_ProcFormulas::FecharJanela);
        return;
    }
    ExecutarAcao(this, [this] { SetarTabela(); }, fproc_Titulo);
    Botoes();
    grdDados->setFocus();
}

void TF_ProcFormulas::FormClose(TCloseAction &acao)
{
    TF_Padrao::FormClose(acao);
    if (FBibliotecaAberta && DM_Geral)
        DM_Geral->FuncDLL_Fechar();
    // Cleared so that a second close does not release the library again.
    FBibliotecaAberta = false;
}

void TF_ProcFormulas::MostrarPagina(QWidget *pagina)
{
    // The debugger joins the tabs the first time it is asked for and stays there; a negative index
    // means it has not been added yet.
    if (pagina == tsDebug && pcPaginas->indexOf(tsDebug) < 0)
        pcPaginas->addTab(tsDebug, QStringLiteral("Debug"));
    pcPaginas->setCurrentWidget(pagina);
}

// ---- Kind, formula and collection point

int TF_ProcFormulas::TipoAtual() const
{
    const int indice = cbTipo->currentIndex();
    // Gives -1 when no kind is selected. That is also the starting value of FTipoAberto, so with
    // no kinds on offer SetarTabela does not query formulas at all.
    return indice >= 0 && indice < Lista_Ti.size() ? Lista_Ti.at(indice) : -1;
}

int TF_ProcFormulas::FormulaAtual() const
{
    // Zero stands for "no formula"; SetarTabela, Recarregar and Processar all test for a code
    // above zero.
    return cbFormula->currentIndex() >= 0 ? cbFormula->currentData().toInt() : 0;
}

QString TF_ProcFormulas::NomeFormulaAtual() const
{
    return cbFormula->currentText();
}

void TF_ProcFormulas::AbrirFormulas(int tipo)
{
    FFormulas->Fechar();
    PrepararFormulas(*FFormulas, Info.Modulo, tipo, DTATUAL);
    FFormulas->Abrir();
    // Recorded only once the set is open: if opening throws, the next SetarTabela for this kind
    // tries again.
    FTipoAberto = tipo;
    const QSignalBlocker bloqueio(cbFormula);
    cbFormula->clear();
    for (FFormulas->Primeiro(); !FFormulas->Fim(); FFormulas->Proximo())
        cbFormula->addItem(FFormulas->Valor(QStringLiteral("NOME")).toString().trimmed(),
                           FFormulas->Valor(QStringLiteral("CODIGO")).toInt());
    // The loop leaves the set past its last row; going back to the first matches the combo, which
    // is put on index 0 just below.
    FFormulas->Primeiro();
    cbFormula->setCurrentIndex(cbFormula->count() > 0 ? 0 : -1);
}

// Brings the window in line with the three combos. It reloads the formulas only when the kind
// changed and rebuilds the dictionary only when the table changed or the dictionary is inactive;
// otherwise it just resets the filter.
void TF_ProcFormulas::SetarTabela()
{
    const int tipo = TipoAtual();
    if (tipo != FTipoAberto)
        AbrirFormulas(tipo);
    const int codigo = FormulaAtual();
    // Keeps the current row of FFormulas on the chosen formula. The table name is read from that
    // row here and again in PrepararAlvo.
    if (codigo > 0)
        FFormulas->Localizar(QStringLiteral("CODIGO"), codigo);

    const TDicInfo dicInfo = DicCamposLink(Info.Modulo);
    const QString tabelaFormula = codigo > 0 ? FFormulas->Valor(QStringLiteral("TABELA")).toString().trimmed() : QString();
    // Points count only when there are at least two and the formula works on the module's data
    // table. Otherwise the point is taken as 0, whatever item the hidden combo still holds.
    const bool comPontos = FPontos->Quantidade() > 1
                           && tabelaFormula.compare(dicInfo.Tabela_Dados, Qt::CaseInsensitive) == 0;
    lbPonto->setVisible(comPontos);
    cbPonto->setVisible(comPontos);
    const int ponto = comPontos ? cbPonto->currentData().toInt() : 0;

    if (codigo <= 0) {
        MostrarPagina(tsCadastro);
        Botoes();
        return;
    }
    // A point replaces the formula's own table with its sub-dictionary: a point whose TABELA is
    // ABC lists from DIC_ABC.
    const QString tabela =
        ponto > 0 ? QStringLiteral("DIC_") + cbPonto->currentData(fproc_PapelTabela).toString() : tabelaFormula;
    // A chosen point counts as "D" without asking the rules. Any other type leaves the dictionary
    // grid as it was.
    Tipo_Arqu = ponto > 0 ? QStringLiteral("D") : Regras(Info.Modulo, tabelaFormula, tipo, srTipoArquivo);
    if (Tipo_Arqu != QLatin1String("D")) {
        Botoes();
        return;
    }
    MostrarPagina(tsCadastro);
    // With a point chosen, the kind's extra filter is not used on the list; PrepararAlvo passes it
    // separately in FiltroExtraTipo.
    FiltroEstatico = ponto > 0 ? FiltroPontoCobranca : Regras(Info.Modulo, tabelaFormula, tipo, srFiltroExtra);
    Filtro.clear();
    ImgBotao(btFiltrar, 25);
    // Nothing is listed until the clerk filters.
    if (tabela.compare(OldTable, Qt::CaseInsensitive) != 0 || !FDicionario->Active()) {
        // The old table is let go before the new one is set, and table, key and the filter that
        // lists nothing must all be in place before Activate.
        FDicionario->Deactivate();
        FDicionario->Table = tabela;
        FDicionario->KeyField = CampoChaveTabela(tabela);
        FDicionario->ClearFilter();
        FDicionario->SetExternalFilter(Dicionario::ct0Igual1P);
        if (!FDicionario->Activate())
            return;
        // Set only after a successful activation, so a table that failed to activate is not taken
        // for the one in use.
        OldTable = tabela;
        FGradeDicionario->Montar();
        // The dictionary may hand out the same data set after another activation; the unique
        // connection keeps Botoes from being called several times per row change.
        connect(FDicionario->GridDataSet(), &TConjuntoDados::RegistroMudou, this, &TF_ProcFormulas::Botoes,
                Qt::UniqueConnection);
    } else {
        FDicionario->ClearFilter();
        FDicionario->SetExternalFilter(Dicionario::ct0Igual1P);
        FDicionario->Refresh();
    }
    Botoes();
    // On a visible window every change that gets this far opens the filter composer. On a hidden
    // one the list simply stays empty.
    if (isVisible())
        btFiltrarClick();
}

void TF_ProcFormulas::Botoes()
{
    const TConjuntoDados *grade = Grade();
    // False when there is no grid set, which also protects the two uses of the pointer below.
    const bool comDados = grade && grade->Ativo() && grade->Quantidade() > 0;
    // Rows count from 0: with three rows, row 0 turns "Anterior" off and row 2 turns "Próximo"
    // off.
    btAnterior->setEnabled(comDados && grade->Linha() > 0);
    btProximo->setEnabled(comDados && grade->Linha() < grade->Quantidade() - 1);
    btFiltrar->setEnabled(true);
    const bool temFormulas = FFormulas->Ativo() && FFormulas->Quantidade() > 0;
    btProcessar->setEnabled(temFormulas && Acessos().Conferir(ChaveDeAcesso) && !Processando());
    btRecarregar->setEnabled(temFormulas);
}

void TF_ProcFormulas::Recarregar()
{
    if (Grade())
        FDicionario->Refresh();
    if (pcPaginas->currentWidget() == tsOcorrencias && FormulaAtual() > 0) {
        FOcorrencias->Fechar();
        PrepararOcorrencias(*FOcorrencias, Info.Modulo, FormulaAtual());
        FOcorrencias->Abrir();
    }
    Botoes();
}

// ---- Filtering

void TF_ProcFormulas::btFiltrarClick()
{
    // When the composer returns false, the previous filter and list stay as they are.
    if (!FDicionario->Active() || !FDicionario->FilterExecute())
        return;
    Filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    ExecutaFiltro();
}

void TF_ProcFormulas::ExecutaFiltro()
{
    const QString externo = FiltroExterno(FiltroEstatico, Filtro);
    const bool ativo = FiltroAtivo(Filtro);
    // The filter has to be set before the Refresh, and the audit comes after it because it records
    // how many rows the new filter brought.
    FDicionario->SetExternalFilter(externo);
    ImgBotao(btFiltrar, ativo ? 26 : 25);
    FDicionario->Refresh();
    const TConjuntoDados *grade = Grade();
    AuditarNoPrograma(AuditoriaFiltro(AuditoriaForm, ativo, externo, grade ? grade->Quantidade() : 0));
    Botoes();
}

// ---- The run

bool TF_ProcFormulas::PrepararAlvo(bool individual)
{
    // Takes over the filters in force in the grid, so that the run works on the debts the clerk
    // sees listed.
    TAlvo alvo;
    alvo.Tabela = FDicionario->Table;
    alvo.FiltroGrade = FDicionario->GetFilter();
    alvo.FiltroExterno = FDicionario->GetExternalFilter();
    // An external filter made only of empty parentheses restricts nothing, so it is dropped rather
    // than passed on as a condition.
    if (alvo.FiltroExterno.trimmed() == QLatin1String("()"))
        alvo.FiltroExterno.clear();
    if (individual) {
        // Not tested for null: Processar has already returned if the grid is missing or empty. The
        // key comes from the grid's current row.
        const TConjuntoDados *grade = Grade();
        alvo.Individual = true;
        alvo.CampoChave = FDicionario->KeyField;
        alvo.ValorChave = grade->Valor(alvo.CampoChave);
    }
    // A hidden combo keeps its selected item, so its visibility decides whether a point applies.
    const int ponto = cbPonto->isVisible() ? cbPonto->currentData().toInt() : 0;
    if (ponto > 0) {
        const TDicInfo dicInfo = DicCamposLink(Info.Modulo);
        alvo.PontoReferencial = ponto;
        alvo.TabelaDados = dicInfo.Tabela_Dados;
        alvo.CampoDadosLink = dicInfo.Campo_Dados_Link;
        alvo.FiltroExtraTipo = Regras(Info.Modulo, FFormulas->Valor(QStringLiteral("TABELA")).toString().trimmed(),
                                      TipoAtual(), srFiltroExtra);
        // Competence takes part unless the rule for this table and kind answers "N"; any other
        // answer, even an empty one, includes it.
        alvo.ComCompetencia = Regras(Info.Modulo, FFormulas->Valor(QStringLiteral("TABELA")).toString().trimmed(),
                                     TipoAtual(), srCompetencia) != QLatin1String("N");
        alvo.Competencia = Info.Competencia;
    }
    // Each run gets a new set, which is kept after the run so that btImprimirClick can print it.
    FDados = std::make_unique<TConjuntoDados>(QStringLiteral("Qu_Dados"));
    // The namespace must be spelled out, since the plain name would find this class's own method
    // first.
    RegrasProcessamento::PrepararAlvo(*FDados, alvo);
    return true;
}

void TF_ProcFormulas::btProcessarClick()
{
    try {
        // Botoes is called inside the batch so that it sees Processando() during the run, and
        // again afterwards on both the normal and the failing path, to give the button back.
        FLoteUnico.Executar([this] {
            Botoes();
            Processar();
        });
    } catch (...) {
        Botoes();
        throw;
    }
    Botoes();
}

void TF_ProcFormulas::Processar()
{
    const int codigo = FormulaAtual();
    const int tipo = TipoAtual();
    if (codigo <= 0)
        return;
    MostrarPagina(tsCadastro);
    Log.clear();
    FOcorrencias->Fechar();
    const TConjuntoDados *grade = Grade();
    // A formula just chosen lists nothing until a filter is applied, so running it straight away
    // ends here.
    if (!grade || grade->Quantidade() == 0) {
        Dialogos().Mensagem(QStringLiteral("Atenção !!!"), MensagemFiltroInvalido, IDialogos::TIcone::Erro);
        return;
    }
    QElapsedTimer relogio;
    // Started before the checks and the opening of the data, so the reported time covers
    // preparation as well as processing.
    relogio.start();
    if (ParametroFormula(tipo, QStringLiteral("TEMCARNE")) == QLatin1String("S") && !TemTributos(codigo)) {
        Dialogos().Mensagem(TituloAtencao, MensagemSemTributos, IDialogos::TIcone::Erro);
        return;
    }
    const bool individual = ckIndividual->isChecked();
    PrepararAlvo(individual);
    LimparOcorrencias(Info.Modulo, codigo);
    FDados->Abrir();
    FDados->Primeiro();
    Passos = 0;

    // Declared before the formula so that it is released last: the early return, the catch and the
    // normal end each call FinalizaFormula while the calculation is still open.
    TCalculoAberto calculo;
    TFormulaRec formula = IniciaFormula(codigo, FDados.get());
    const QString faltando = ParametroFaltando(tipo, formula.Lista_Re);
    if (!faltando.isEmpty()) {
        FinalizaFormula(formula);
        Dialogos().Mensagem(TituloAtencao, MensagemParametroObrigatorio(faltando), IDialogos::TIcone::Aviso);
        return;
    }
    // The position is taken before the run because the Refresh that follows reloads the list.
    const TMarcador posicao = Grade()->Marcador();
    grdDados->setUpdatesEnabled(false);
    try {
        Executar(formula, individual);
    } catch (...) {
        // Painting must be turned on again here too, or the grid would stay frozen after a failed
        // run.
        grdDados->setUpdatesEnabled(true);
        FinalizaFormula(formula);
        throw;
    }
    // Reached only when Executar did not throw, so a failed run is not audited here.
    AuditarAcessoNoPrograma(ChaveDeAcesso, TextoAuditoria(NomeFormulaAtual(), cbTipo->currentText(), codigo));
    FDados->Fechar();
    FDicionario->Refresh();
    // The run may have changed the debts so that the marked row no longer meets the filter; the
    // position is then left as the Refresh set it.
    if (TConjuntoDados *atual = Grade(); atual && atual->MarcadorValido(posicao))
        atual->IrParaMarcador(posicao);
    grdDados->setUpdatesEnabled(true);
    FinalizaFormula(formula);
    Terminar(relogio.elapsed());
}

void TF_ProcFormulas::Executar(TFormulaRec &formula, bool individual)
{
    if (ckAcompanhamento->isChecked())
        MostrarPagina(tsDebug);
    TF_Processo processo(this);
    // Progress, stop requests and the debugger's links go through this pointer to a local window,
    // so it is cleared once the window has done its work.
    Processo = &processo;
    TProcessamentoDivida processamento(formula, this, FDicionario->GetCaption(formula.Campo_Chave),
                                       [this](TFormulaRec &f, TErroExecucao &erro) { Avaliar(f, erro); });
    // Followed in the debugger, each debt is confirmed alone: a failing
    // debt would otherwise run its chunk again before the clerk's eyes.
    if (ckAcompanhamento->isChecked())
        processamento.ConfirmarACada(1);
    // The progress window calls this while it is open. Passos is assigned only when the processing
    // returns; if it throws, the 0 set by Processar remains.
    processo.Proc = [this, &processamento, individual] { Passos = processamento.Processar(*FDados, individual, Log); };
    if (ckAcompanhamento->isChecked()) {
        // The clerk steps through the debugger on this window, so the
        // progress window may not block it.
        processo.setModal(false);
        processo.show();
        // Waits until the window is hidden and the work has ended. Leaving on the first of the two
        // could destroy processamento and processo while the work still uses them.
        // WaitForMoreEvents sleeps between events instead of spinning.
        while (processo.isVisible() || !processo.terminou)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        MostrarPagina(tsCadastro);
    } else {
        processo.exec();
    }
    Processo = nullptr;
    Depurador->Encerrar();
    // The failure is kept by the progress window and thrown again only here, after the pointer is
    // cleared and the debugger ended, so that Processar's catch can restore the grid.
    if (processo.Falha)
        std::rethrow_exception(processo.Falha);
}

void TF_ProcFormulas::Terminar(qint64 milissegundos)
{
    if (!Log.isEmpty()) {
        mmErros->setPlainText(TextoLog(Log));
        ExecutarAcao(nullptr, [&] {
            GravarLog(Info.Caminho, Info.Modulo, NomeFormulaAtual(), Log);
        }, TituloAtencao);
    }
    // Shown for every run that did not throw, with the steps done, the elapsed time and the number
    // of log entries.
    Dialogos().Mensagem(TituloAtencao, MensagemFinal(Passos, milissegundos, Log.size()), IDialogos::TIcone::Aviso);
}

// ---- What the processing borrows

bool TF_ProcFormulas::ParadaSolicitada() const
{
    // Having no progress window counts as a request to stop, so processing cannot go on outside a
    // run.
    return !Processo || Processo->terminou;
}

// The text and the time option of the interface are ignored; only the maximum is used, and the
// count starts again from 0.
void TF_ProcFormulas::InitProgress(int maximo, const QString &, bool)
{
    FPosicao = 0;
    FMaximo = maximo;
    if (Processo)
        Processo->Progresso(0, maximo, QString());
}

// The label names the key of the debt just done.
void TF_ProcFormulas::UpdateProgress(const QString &textoComplementar)
{
    ++FPosicao;
    // Drops a leading separator of three characters: " - 123" shows as "123", while text without
    // it is shown whole.
    const QString chave = textoComplementar.startsWith(QLatin1String(" - ")) ? textoComplementar.mid(3)
                                                                            : textoComplementar;
    if (Processo)
        Processo->Progresso(FPosicao, FMaximo, chave);
}

void TF_ProcFormulas::Avaliar(TFormulaRec &formula, TErroExecucao &erro)
{
    // The box is read at each evaluation and not fixed at the start of the run, so its present
    // state decides where this one goes.
    if (!ckAcompanhamento->isChecked()) {
        CalcularFormulaTela(formula, erro);
        return;
    }
    Depurador->Avaliar(formula, erro);
}

// ---- Printing the records of the last run

void TF_ProcFormulas::btImprimirClick()
{
    // The set does not exist until a run has got as far as PrepararAlvo.
    if (!FDados || FDados->SQL().isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Imprimir processamento de fórmula"),
                            QStringLiteral("Não foi possível imprimir, pois está faltando a montagem dos dados!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // Processar closes the set when it finishes, so printing opens it again and reads the data as
    // it stands now, not as it was during the run.
    if (!FDados->Ativo())
        FDados->Abrir();
    ImprimirComEscolha(3, *FDados, QString());
}
