/*
 * Builds the main menu from a static table and turns a numeric Tag, carried by an entry or button
 * or given directly, into a module window or a printed report. AbreModulo first brings back the
 * window its opener already has; otherwise Despachar classifies the Tag, checks the access key,
 * records the entry, and reuses a window of the same class or creates one from the registered
 * factories. FAbertas ties openers to their windows, while FLigados and FVigiados prevent double
 * connections. A factory has to be registered before its Tag is dispatched, or a provisional
 * window opens instead. SetaMenus applies the same keys to the entries' enabled state.
 */
#include "Despachante.h"

#include "Auditoria.h"
#include "ConfAcessos.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "JanelaProvisoria.h"
#include "MenuModulos.h"
#include "NovidadesVersao.h"

#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace {

// ---- Registry of the windows built in other libraries

QHash<QString, TFabricaJanela> &desp_Fabricas()
{
    // Made on first use, so a registration that runs during static initialization of another
    // source file still finds a constructed table.
    static QHash<QString, TFabricaJanela> fabricas;
    return fabricas;
}

QHash<QString, TImpressaoModulo> &desp_Impressoes()
{
    static QHash<QString, TImpressaoModulo> impressoes;
    return impressoes;
}

TDespachante *&desp_Instancia()
{
    // Returned by reference so that the constructor and destructor can set it.
    static TDespachante *instancia = nullptr;
    return instancia;
}

// ---- The main-menu tree
//
// One line per entry, in menu order. Pai is the object name of the menu
// the entry belongs to (empty: the menu bar). A submenu line has
// Submenu = true; its entries name it as their Pai. Entries without a Tag
// (0) and not submenus are the main window's to connect.
struct TEntradaMenu
{
    // The line of a submenu has to come before the lines that name it here, because ConstruirMenus
    // makes the menus in a single pass and looks the parent up among those already made.
    const char *Pai;
    // Becomes the object name that Entrada and Menu search by, so it should be unique; "-" instead
    // makes a separator, for which the caption, Tag and flags are ignored.
    const char *Nome;
    const char *Caption;
    // Two entries may share a Tag: mniRelUsuarioAvancado and mniRelUsuario both carry 57 and lead
    // to the same module row.
    int Tag;
    bool Submenu;
    // A hidden entry is still created, and connected when it has a Tag, so it can be found by name
    // and made visible later.
    bool Oculta;
    const char *Atalho;   // key sequence, may be empty
};

constexpr bool desp_SUB = true;
constexpr bool desp_OCULTA = true;

// clang-format off
const TEntradaMenu desp_ArvoreMenu[] = {
    // Cadastros
    {"", "mnCadastros", "&Cadastros", 0, desp_SUB, false, ""},
    {"mnCadastros", "mnLivros", "Livros", 0, desp_SUB, false, ""},
    {"mnLivros", "mniLivros", "Livros", 3, false, false, ""},
    {"mnLivros", "mniLivrosModelo", "Modelos", 39, false, false, ""},
    {"mnCadastros", "Pessoas", "Pessoas Físicas e Jurídicas", 25, false, false, ""},
    {"mnCadastros", "UnificacaodeContribuintes", "Unificação de Contribuintes", 69, false, false, ""},
    {"mnCadastros", "mnProcuradoria", "Procuradoria", 0, desp_SUB, false, ""},
    {"mnProcuradoria", "mniProcuradores", "Funcionários da Procuradoria", 34, false, false, ""},
    {"mnProcuradoria", "mniTiposProcuradoria", "Tipos de Funcionários", 80, false, false, ""},
    {"mnCadastros", "mniMotivoTramitacoes", "Motivos de Tramitações", 37, false, false, ""},
    {"mnCadastros", "mniVaras", "&Varas", 52, false, false, ""},

    // Cobrança Amigável
    {"", "mnCobranca", "Cobrança &Amigável", 0, desp_SUB, false, ""},
    {"mnCobranca", "mniCobrancaAmigavel", "Co&brança Amigável", 18, false, false, ""},
    {"mnCobranca", "mmParcDebitoNI", "Parcelamento de débito não inscrito", 19, false, false, ""},
    {"mnCobranca", "mniInscricaoLote", "&Inscrição em Lote", 11, false, false, ""},
    {"mnCobranca", "InscricaoIndividual", "Inscrição Individual", 0, false, false, ""},

    // Execução Fiscal
    {"", "mnExecucaoFiscal", "&Execução Fiscal", 0, desp_SUB, false, ""},
    {"mnExecucaoFiscal", "mniPreparacaoLotes", "Preparação de Lotes", 35, false, false, ""},
    {"mnExecucaoFiscal", "mniArquivoForum", "Envio/Retorno de Lotes ao Fórum", 36, false, false, ""},
    {"mnExecucaoFiscal", "mniProcessosExecucao", "Processos de Execução", 38, false, false, ""},
    {"mnExecucaoFiscal", "mniExecucaoEletronica", "Execução Eletrônica", 0, desp_SUB, false, ""},
    {"mniExecucaoEletronica", "mniAjuizamentoEletronico", "Ajuizamento de Processos", 79, false, false, ""},
    {"mniExecucaoEletronica", "mniIntimacao", "Intimações", 81, false, false, ""},
    {"mniExecucaoEletronica", "mniPainelSituacional", "Painel Situacional", 82, false, false, ""},
    {"mniExecucaoEletronica", "mniConfigEnvioAjuizamento", "Configurações", 83, false, false, ""},
    {"mniExecucaoEletronica", "mniPerfisPeticionamento", "Perfis de Peticionamento", 87, false, false, ""},

    // Processamentos
    {"", "mnProcessamentos", "&Processamentos", 0, desp_SUB, false, ""},
    {"mnProcessamentos", "mniSumario", "Sumário dos Lançamentos", 1, false, desp_OCULTA, ""},
    {"mnProcessamentos", "mniProcFormulas", "Processar Fórmulas", 2, false, false, ""},
    {"mnProcessamentos", "mniManutAcordos", "Manutenção de Acordos", 20, false, false, ""},
    {"mnProcessamentos", "mniAtualizarAcordos", "Atualizar Acordos", 29, false, false, ""},
    {"mnProcessamentos", "mniAtualizacaoMonetaria", "&Atualização Monetária de Parcelas", 68, false, false, ""},
    {"mnProcessamentos", "mniPenhora", "Manutenção de Penhora / Arresto", 76, false, false, ""},
    {"mnProcessamentos", "mniProtesto", "Protesto", 85, false, false, ""},
    {"mnProcessamentos", "mniImportacaoDJOBB", "Importação / Consulta Depósitos Judiciais", 0, desp_SUB, false, ""},
    {"mniImportacaoDJOBB", "mniImportacaoDJO", "Layout 190 Banco do Brasil", 89, false, false, ""},
    {"mniImportacaoDJOBB", "mniImportacaoDJO184", "Layout 184 Banco do Brasil", 94, false, false, ""},
    {"mnProcessamentos", "mniMontagemKitPeticao", "Impressão de Documentos de Processos em Lote", 90, false, false, ""},

    // Atendimento
    {"", "mnAtendimento", "A&tendimento", 0, desp_SUB, false, ""},
    {"mnAtendimento", "mniGuiaQuitacao", "Guia de Quitação (Dívida)", 71, false, false, ""},

    // Relatórios
    {"", "mnRelatorios", "&Relatórios", 0, desp_SUB, false, ""},
    {"mnRelatorios", "mniManutCarnes", "Manutenção de Carnês Gerados", 12, false, false, ""},
    {"mnRelatorios", "mnDevedores", "Devedores", 0, desp_SUB, false, ""},
    {"mnDevedores", "mniDevedoresGeral", "Geral", 15, false, false, ""},
    {"mnDevedores", "mniMaioresDevedores", "&Maiores Devedores", 23, false, false, ""},
    {"mnDevedores", "mniSimplesNacional", "Optantes do Simples Nacional", 53, false, false, ""},
    {"mnRelatorios", "mnAcordos", "Acordos", 0, desp_SUB, false, ""},
    {"mnAcordos", "mniSituacaoAcordos", "Situação de Acordos", 27, false, false, ""},
    {"mnAcordos", "mniSituacaoAcordo", "Situação do Acordo", 0, false, desp_OCULTA, ""},
    {"mnAcordos", "mniAcordosPorTipo", "Acordos por Tipo", 43, false, false, ""},
    {"mnAcordos", "mniLotesAcordosCancelados", "Lotes de Acordos Cancelados", 58, false, false, ""},
    {"mnAcordos", "mniLancamentos", "Lançamentos", 91, false, false, ""},
    {"mnRelatorios", "mnDemonstrativos", "Demonstrativos", 0, desp_SUB, false, ""},
    {"mnDemonstrativos", "mniDemonstrativoAcordo", "Acordo", 31, false, false, ""},
    {"mnRelatorios", "mniGeradorLayout", "Gerador de Layout", 21, false, false, ""},
    {"mnRelatorios", "mniLayoutPeticaoCDA", "Layout de Petição e CDA", 78, false, false, ""},
    {"mnRelatorios", "mniCertidao", "Certidão", 22, false, false, ""},
    {"mnRelatorios", "mniCertidoesEmitidas", "Certidões Emitidas", 72, false, false, ""},
    {"mnRelatorios", "mniDebitosContribuinte", "Débitos por Contribuinte", 32, false, false, ""},
    {"mnRelatorios", "mniRecebimentosTributo", "&Recebimentos por Tributo", 26, false, false, ""},
    {"mnRelatorios", "mniRecebimentos", "Recebimentos", 47, false, false, ""},
    {"mnRelatorios", "mniResumoAnual", "Resumo Anual de Dívida Ativa", 40, false, false, ""},
    {"mnRelatorios", "mniResumoAnualFI", "Resumo Anual de Dívida Ativa", 74, false, desp_OCULTA, ""},
    {"mnRelatorios", "mniLivroDividas", "Livro de Dívidas Ativas", 73, false, desp_OCULTA, ""},
    {"mnRelatorios", "mniDividasAjuizar", "Dívidas à Ajuizar", 41, false, false, ""},
    {"mnRelatorios", "mniAditamento", "Aditamento Individual", 44, false, false, ""},
    {"mnRelatorios", "mniResumoInscricoes", "Resumo de Inscrições em Dívida", 55, false, false, ""},
    {"mnRelatorios", "mnUsuarioInativado", "Usuário - Inativado", 0, desp_SUB, desp_OCULTA, ""},
    {"mnUsuarioInativado", "mniRelUsuarioSimples", "&Simples", 56, false, desp_OCULTA, ""},
    {"mnUsuarioInativado", "mniRelUsuarioAvancado", "&Avançado", 57, false, desp_OCULTA, ""},
    {"mnRelatorios", "mniRelUsuario", "&Usuário", 57, false, false, ""},
    {"mnRelatorios", "mniLevantamentoDebitos", "Levantamento de Débitos", 67, false, false, ""},
    {"mnRelatorios", "mniHistoricoLancamentos", "Histórico de Lançamentos", 88, false, false, ""},
    {"mnRelatorios", "mniNotificacoesDividas", "Notificações de Dívidas", 70, false, desp_OCULTA, ""},
    {"mnRelatorios", "mniCancelamentoPeriodo", "Cancelamento por Período", 75, false, false, ""},
    {"mnRelatorios", "mniExecucoesPeriodo", "Processos de Execução por Período", 86, false, false, ""},
    {"mnRelatorios", "mniExecucoesOcorrencias", "Processos de Execução / Ocorrências por Período ", 93, false, false, ""},
    {"mnRelatorios", "mniDeliberao247", "Deliberação 247/08", 92, false, false, ""},

    // Supervisão
    {"", "mnSupervisao", "&Supervisão", 0, desp_SUB, false, ""},
    {"mnSupervisao", "mniParametros", "Parâmetros", 5, false, false, ""},
    {"mnSupervisao", "mniVariaveis", "Variáveis do Sistemas", 4, false, false, ""},
    {"mnSupervisao", "mniFormulas", "Fórmulas de Cálculo", 6, false, false, ""},
    {"mnSupervisao", "mniMacro", "Macro Substituição", 45, false, false, ""},
    {"mnSupervisao", "mniPlanoContas", "Plano de Contas", 9, false, false, ""},
    {"mnSupervisao", "mniTributos", "&Tributos", 13, false, false, ""},
    {"mnSupervisao", "mniTipoCarne", "Tipo de Carnê", 28, false, false, ""},
    {"mnSupervisao", "mniTiposOcorrencias", "Tipos de Ocorrências", 51, false, false, ""},
    {"mnSupervisao", "mniAssinantes", "Configurar Assinantes", 42, false, false, ""},
    {"mnSupervisao", "mniRemessa", "Arquivo Remessa", 7, false, false, ""},
    {"mnSupervisao", "mniRemessaSimples", "Arquivo Remessa Simples", 54, false, false, ""},
    {"mnSupervisao", "mniBuscaNossoNumero", "Busca pelo Nosso Número", 50, false, false, ""},
    {"mnSupervisao", "mniGeraZeqNumero", "Gerar Zeq Número", 66, false, false, ""},
    {"mnSupervisao", "mniAjuizamentoLote", "&Ajuizamento em Lote", 14, false, desp_OCULTA, ""},
    {"mnSupervisao", "mniAcordoLote", "A&cordo em Lote", 16, false, false, ""},
    {"mnSupervisao", "mniReativacaoLote", "Reativação de Acordo em Lote", 48, false, false, ""},
    {"mnSupervisao", "mniInscreveLivro", "Inscreve em Livro", 49, false, false, ""},
    {"mnSupervisao", "mniNotificacaoDivida", "Notificações de Dívida", 77, false, false, ""},
    {"mnSupervisao", "mniPeticoes", "Petições", 63, false, false, ""},
    {"mnSupervisao", "mniListaBloqueio", "Lista de Bloqueio (Inscrição em Dívida / Ajuizamento)", 84, false, false, ""},
    {"mnSupervisao", "VoltarparaaOrigememLote1", "Voltar ao Módulo de Origem em Lote", 60, false, false, ""},
    {"mnSupervisao", "mniCancelaDividaLote", "Cancelar Dívida em Lote", 61, false, false, ""},
    {"mnSupervisao", "mniCancelaDebitosLote", "Cancelar Débitos em Lote", 62, false, false, ""},
    {"mnSupervisao", "mniCancelaProcExecLote", "Cancelar Processo de Execução em Lote", 64, false, false, ""},
    {"mnSupervisao", "mnCancelamentos", "Cancelamentos", 0, desp_SUB, false, ""},
    {"mnCancelamentos", "mniCancelamentoAcordoFiltro", "Cancelamento de Acordo por Filtro cadastral", 17, false, false, ""},
    {"mnCancelamentos", "mniCancelaCobrancaFiltro", "Cancelamento de Co&brança Amigável por Filtro", 30, false, false, ""},
    {"mnCancelamentos", "mniCancelarAcordosParcelas", "Acordos com um número específico de Parcelas Vencidas", 65, false, false, ""},
    {"mnCancelamentos", "CancelamentodeAcordos1", "Cancelamento de Acordos", 0, false, false, ""},
    {"mnSupervisao", "mniGerenciamentoAcessos", "Gerenciamento de Acessos", 0, false, desp_OCULTA, ""},

    // Ferramentas: the main window appends the tool entries after the
    // separator.
    {"", "mnFerramentas", "&Ferramentas", 0, desp_SUB, false, ""},
    {"mnFerramentas", "mnBarraFerramentas", "&Barra de Ferramentas", 0, desp_SUB, false, ""},
    {"mnBarraFerramentas", "Exibir1", "&Exibir", 0, false, false, ""},
    {"mnBarraFerramentas", "Configurar1", "&Configurar", 0, false, false, ""},
    {"mnBarraFerramentas", "EtiquetasdeTexto1", "Etiquetas de Te&xto", 0, false, false, ""},
    {"mnFerramentas", "-", "-", 0, false, false, ""},
    {"mnFerramentas", "Calculadora1", "Calculadora", 0, false, desp_OCULTA, ""},

    // The user's menu
    {"", "mnUsuario", "&Usuário", 0, desp_SUB, false, ""},
    {"mnUsuario", "Verificar1", "&Verificar seus Acessos", 0, false, false, ""},
    {"mnUsuario", "Atualizar1", "&Atualizar seus Acessos", 0, false, false, ""},
    {"mnUsuario", "AlteraraSenha1", "Alterar a &Senha", 0, false, false, ""},
    {"mnUsuario", "TrocardeUsurio1", "&Trocar de Usuário", 0, false, false, ""},
    {"mnUsuario", "-", "-", 0, false, false, ""},
    {"mnUsuario", "Sair1", "Sair", 0, false, false, ""},

    // Window: the main window appends its shortcut entries and the list of
    // open windows.
    {"", "mnJanela", "&Janela", 0, desp_SUB, false, ""},
    {"mnJanela", "Cascata1", "&Cascata", 0, false, false, ""},
    {"mnJanela", "LadoaLadoHorizontal1", "Lado a Lado &Horizontal", 0, false, false, ""},
    {"mnJanela", "LadoaLadoVertical1", "Lado a Lado &Vertical", 0, false, false, ""},
    {"mnJanela", "MinimizarTodasasJanelas1", "&Minimizar Todas as Janelas", 0, false, false, ""},
    {"mnJanela", "FecharTodasasJanelas1", "Fecha&r Todas as Janelas", 0, false, false, ""},

    // Help
    {"", "mnAjuda", "A&juda", 0, desp_SUB, false, ""},
    {"mnAjuda", "TopicosdaAjuda1", "&Help/Manual do Sistema", 0, false, false, "F1"},
    {"mnAjuda", "SuporteOnLine1", "Solicitação de Demanda", 0, false, false, "F2"},
    {"mnAjuda", "Atualizaes1", "Portal de Comunicação", 0, false, false, "F3"},
    {"mnAjuda", "SuporteOnline2", "Suporte Online", 0, false, false, ""},
    {"mnAjuda", "Novidades1", "&Novidades", 0, false, desp_OCULTA, ""},
    {"mnAjuda", "-", "-", 0, false, false, ""},
    {"mnAjuda", "Sobre2", "&Sobre", 0, false, false, ""},
};
// clang-format on

// The Tag a component carries: its "Tag" property, else an action's data.
int desp_TagDe(const QObject *componente)
{
    // A valid property wins even when it is 0. InscricaoIndividual, for example, answers 0 from
    // here and its action data is not consulted.
    const QVariant tag = componente->property("Tag");
    if (tag.isValid())
        return tag.toInt();
    if (const auto *acao = qobject_cast<const QAction *>(componente))
        return acao->data().toInt();
    return 0;
}

QString desp_CaptionDe(const QObject *componente)
{
    // The text keeps its mnemonic mark, so an entry may answer "Co&brança Amigável".
    if (const auto *acao = qobject_cast<const QAction *>(componente))
        return acao->text();
    if (const auto *botao = qobject_cast<const QAbstractButton *>(componente))
        return botao->text();
    return QString();
}

// A menu entry, as opposed to a tool action or a button.
bool desp_EhEntradaDeMenu(const QObject *componente)
{
    const auto *acao = qobject_cast<const QAction *>(componente);
    if (acao == nullptr)
        return false;
    // The action lists the objects it was added to; one that sits in both a menu and a tool bar
    // counts as a menu entry.
    for (QObject *objeto : acao->associatedObjects()) {
        if (qobject_cast<QMenu *>(objeto) != nullptr)
            return true;
    }
    return false;
}

// The user may use the row: it has no keys or he holds one of them.
bool desp_TemAcesso(const ModuloInfo &linha)
{
    return linha.ChaveAcesso.isEmpty() || ConfAcessos1().Conferir(linha.ChaveAcesso);
}

} // namespace

void RegistrarJanela(const QString &NomeClass, TFabricaJanela fabrica)
{
    // A second registration under the same name replaces the first.
    desp_Fabricas().insert(NomeClass, std::move(fabrica));
}

void RegistrarImpressao(const QString &NomeClass, TImpressaoModulo imprimir)
{
    // Keyed by the NomeClass of the module row, which is how Imprimir finds the report.
    desp_Impressoes().insert(NomeClass, std::move(imprimir));
}

bool JanelaRegistrada(const QString &NomeClass)
{
    // A name that is not in the table yields an empty factory, which converts to false; so does a
    // name registered with an empty one.
    return static_cast<bool>(desp_Fabricas().value(NomeClass));
}

void LimparRegistroJanelas()
{
    // Windows already open are not affected. A class opened after this gets the provisional window
    // until it is registered again.
    desp_Fabricas().clear();
    desp_Impressoes().clear();
}

TDespachante *Despachante()
{
    // Null before the first dispatcher is made and after it is destroyed.
    return desp_Instancia();
}

TDespachante::TDespachante(QMainWindow *principal, QMdiArea *area)
    : QObject(principal), FPrincipal(principal), FArea(area)
{
    // The first dispatcher alive stays the global one; another made meanwhile works but does not
    // replace it.
    if (desp_Instancia() == nullptr)
        desp_Instancia() = this;
}

TDespachante::~TDespachante()
{
    // A dispatcher that was not the global one must not clear the pointer, or the one still in use
    // would no longer be found.
    if (desp_Instancia() == this)
        desp_Instancia() = nullptr;
}

// ---- Menu tree

void TDespachante::ConstruirMenus()
{
    QMenuBar *barra = FPrincipal->menuBar();
    // Menus made so far, by name. mnCadastros has no parent and goes on the bar; mnLivros then
    // finds it here, and mniLivros finds mnLivros.
    QHash<QString, QMenu *> menus;
    for (const TEntradaMenu &e : desp_ArvoreMenu) {
        const QString pai = QString::fromUtf8(e.Pai);
        const QString nome = QString::fromUtf8(e.Nome);
        const QString caption = QString::fromUtf8(e.Caption);
        // Null for a line with an empty Pai. Such a line must be a submenu, since that is the case
        // that uses the bar; plain entries and separators are added to menuPai.
        QMenu *menuPai = menus.value(pai);
        if (nome == QLatin1String("-")) {
            menuPai->addSeparator();
            continue;
        }
        QAction *acao = nullptr;
        if (e.Submenu) {
            QMenu *menu = pai.isEmpty() ? barra->addMenu(caption) : menuPai->addMenu(caption);
            menu->setObjectName(nome);
            menus.insert(nome, menu);
            // The menu's own action receives the name, Tag and visibility set below, so hiding it
            // hides the whole submenu.
            acao = menu->menuAction();
        } else {
            acao = menuPai->addAction(caption);
            // Connecting before the Tag is stored is fine, because the Tag is read when the action
            // fires. Entries with Tag 0 are left unconnected here.
            if (e.Tag != 0)
                Ligar(acao);
        }
        acao->setObjectName(nome);
        // The property also marks the action as one of the main window's entries, which is how
        // SetaMenus picks it out. It is set even for 0.
        acao->setProperty("Tag", e.Tag);
        acao->setData(e.Tag);
        if (e.Atalho[0] != '\0')
            acao->setShortcut(QKeySequence(QString::fromUtf8(e.Atalho)));
        if (e.Oculta)
            acao->setVisible(false);
    }
}

QAction *TDespachante::Entrada(const QString &nome) const
{
    // The search goes through all levels below the bar, so entries of nested submenus are found
    // too.
    const auto acoes = FPrincipal->menuBar()->findChildren<QAction *>(nome);
    for (QAction *acao : acoes) {
        if (acao->objectName() == nome)
            return acao;
    }
    // A submenu's entry is its menu action, not a child of the bar.
    if (QMenu *menu = Menu(nome))
        return menu->menuAction();
    return nullptr;
}

QMenu *TDespachante::Menu(const QString &nome) const
{
    // Finds nested submenus as well; null when no menu has the name.
    return FPrincipal->menuBar()->findChild<QMenu *>(nome);
}

// ---- Dispatch

void TDespachante::Ligar(QObject *componente)
{
    // Connected once: a second connection would dispatch twice.
    if (componente == nullptr || FLigados.contains(componente))
        return;
    // Actions and buttons have different signals but share the slot. An object of another kind is
    // left unconnected and is not recorded.
    if (auto *acao = qobject_cast<QAction *>(componente))
        connect(acao, &QAction::triggered, this, &TDespachante::Disparado);
    else if (auto *botao = qobject_cast<QAbstractButton *>(componente))
        connect(botao, &QAbstractButton::clicked, this, &TDespachante::Disparado);
    else
        return;
    FLigados.append(componente);
    Vigiar(componente);
}

// Forgets the window of an opener that goes away before it.
void TDespachante::Vigiar(QObject *componente)
{
    // Ligar and Despachar both come here, the latter for openers that were handed to AbreModulo
    // without being linked, so a repeat has to be harmless.
    if (FVigiados.contains(componente))
        return;
    FVigiados.insert(componente);
    // By the time destroyed is emitted the opener is no longer a whole object, so its address
    // serves purely as a key. Removing it from both sets matters because a later object may get
    // the same address. Passing this as context drops the connection if the dispatcher goes first.
    connect(componente, &QObject::destroyed, this, [this, componente] {
        FAbertas.remove(componente);
        FVigiados.remove(componente);
    });
}

void TDespachante::Disparado()
{
    // sender() is set while a signal is being delivered, so this slot has to be reached through a
    // connection and not by a direct call.
    AbreModulo(sender());
}

void TDespachante::AbreModulo(QObject *componente)
{
    // An opener whose window is still open just brings it forward. The rights check and the audit
    // entry are in Despachar, so they are not repeated.
    if (TF_Padrao *janela = JanelaDoAbridor(componente)) {
        janela->MostraModulo();
        return;
    }
    Despachar(desp_TagDe(componente), componente);
}

void TDespachante::AbreModulo(int Tag)
{
    // Without an opener no link is kept in FAbertas, and a second call finds the window again by
    // its class name.
    Despachar(Tag, nullptr);
}

TF_Padrao *TDespachante::JanelaDoAbridor(QObject *componente) const
{
    if (componente == nullptr)
        return nullptr;
    // An opener without an entry gets null, because value() then returns a default-made pointer.
    return FAbertas.value(componente).data();
}

void TDespachante::DevolverAbridor(QObject *componente)
{
    if (componente == nullptr)
        return;
    // With the link gone, the next use of the opener goes through Despachar again, including its
    // rights check and audit entry.
    FAbertas.remove(componente);
    if (auto *acao = qobject_cast<QAction *>(componente))
        acao->setEnabled(true);
    else if (auto *botao = qobject_cast<QWidget *>(componente))
        botao->setEnabled(true);
}

void TDespachante::Despachar(int Tag, QObject *componente)
{
    const TTagMenu destino = ClassificarTag(Tag);
    // Ends quietly: no message and no audit entry.
    if (destino.Destino == TDestinoTag::Nenhum)
        return;
    const ModuloInfo linha = LinhaDaTag(Tag);

    // The menu is not the only way in (shortcuts, print Tags): the keys are
    // checked here too.
    if (!desp_TemAcesso(linha)) {
        Dialogos().Mensagem(QStringLiteral("Acesso Negado"), QStringLiteral("Usuário sem acesso a esta tela."),
                            IDialogos::TIcone::Aviso);
        return;
    }

    // Reports leave before the audit below because Imprimir writes its own entry, after the report
    // has run.
    if (destino.Destino == TDestinoTag::Impressao) {
        Imprimir(destino.Linha);
        return;
    }

    // The audit caption is worked out from the row, the opener's text and whether that text comes
    // from a menu. A call by Tag alone passes an empty text.
    const QString caption = CaptionDeAuditoria(linha, componente ? desp_CaptionDe(componente) : QString(),
                                               componente != nullptr && desp_EhEntradaDeMenu(componente));
    const QString entrada = TextoAuditoriaEntrada(linha, caption);
    // Recorded before the window is made, so an entry is kept even when the window then refuses to
    // open, or when the row has no class and nothing opens.
    if (!entrada.isEmpty())
        AuditarNoPrograma(entrada);
    if (linha.NomeClass.isEmpty())
        return;

    // One window per class: a second opener for the same class brings the existing window forward.
    // It is not linked to that window, so its next use comes through here again.
    if (TF_Padrao *aberta = JanelaAbertaDaClasse(linha.NomeClass)) {
        aberta->MostraModulo();
        return;
    }

    const bool maximizar = AbrirMaximizado();
    TF_Padrao *janela = CriarJanela(linha.NomeClass, caption);
    // Nothing has been linked yet, so after a refusal the opener can simply be used again.
    if (janela == nullptr)
        return;
    QMdiSubWindow *sub = FArea->addSubWindow(janela);
    // Closing then destroys the sub-window together with the module window inside it, instead of
    // hiding them.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    janela->AddSysMenu();
    // Null when the opener is a button or there is none.
    janela->MenuPai = qobject_cast<QAction *>(componente);
    janela->AuditStr = caption;
    sub->show();
    // Runs after show and before showMaximized: Posicionar leaves a maximized window alone, and
    // this way the window has a centred normal place to be restored to.
    Posicionar(janela);
    // A count of 1 means the new window is alone in the area. With others open it keeps its normal
    // size, as does a window without a maximize button.
    if (maximizar && FArea->subWindowList().size() == 1 && (sub->windowFlags() & Qt::WindowMaximizeButtonHint))
        sub->showMaximized();
    if (componente != nullptr) {
        // An opener passed in without Ligar has not been watched yet; without this its entry in
        // FAbertas would outlast it.
        Vigiar(componente);
        FAbertas.insert(componente, janela);
    }
    janela->AbreModulo = true;
    FArea->setActiveSubWindow(sub);
}

void TDespachante::Imprimir(int linha)
{
    // The argument is a row position in the module table, not a Tag.
    const ModuloInfo &modulo = Modulos(linha);
    const TImpressaoModulo imprimir = desp_Impressoes().value(modulo.NomeClass);
    // A row whose report is not built yet prints nothing.
    if (!imprimir)
        return;
    // The entry below is written after the report returns, so one that leaves by an exception is
    // not recorded. Windows are the other way round: they are recorded before they open.
    imprimir();
    if (!modulo.AuditStr.isEmpty())
        AuditarNoPrograma(QStringLiteral("Entrada em ") + modulo.AuditStr);
}

TF_Padrao *TDespachante::JanelaAbertaDaClasse(const QString &NomeClass) const
{
    for (QMdiSubWindow *sub : FArea->subWindowList()) {
        auto *janela = qobject_cast<TF_Padrao *>(sub->widget());
        // Compares the property set by CriarJanela and not the C++ class. Provisional windows
        // share one class, and this tells those of different rows apart.
        if (janela != nullptr && janela->property("NomeClass").toString() == NomeClass)
            return janela;
    }
    return nullptr;
}

// Creates the row's window; nullptr when it refused to open.
TF_Padrao *TDespachante::CriarJanela(const QString &NomeClass, const QString &caption)
{
    TF_Padrao *janela = nullptr;
    // EAbortado is how a window declines to open, and becomes a null answer. Other exceptions go
    // on to the caller.
    try {
        const TFabricaJanela fabrica = desp_Fabricas().value(NomeClass);
        // Without a registered factory the provisional window takes its place, titled with the
        // caption or, when that is empty, with the class name.
        if (fabrica)
            janela = fabrica(FPrincipal);
        else
            janela = new TJanelaProvisoria(caption.isEmpty() ? NomeClass : caption, FPrincipal);
    } catch (const EAbortado &) {
        return nullptr;
    }
    // A factory may also answer null, which is passed on as a refusal.
    if (janela != nullptr)
        janela->setProperty("NomeClass", NomeClass);
    return janela;
}

// Centres a window in normal state in the MDI area (which is the main
// window's client area less its tool bars and status bar). A window taller
// or wider than the area is made to fit it, down to its minimum size, and
// never starts above or left of it: its title and buttons stay in sight on
// a small screen.
void TDespachante::Posicionar(TF_Padrao *janela)
{
    QMdiSubWindow *sub = janela->SubJanela();
    if (sub == nullptr || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize area = FArea->viewport()->size();
    // In an area of 1000 by 600, a window of 1200 by 500 with a minimum of 400 by 300 becomes 1000
    // by 500 and is then moved to (0, 50).
    if (sub->width() > area.width() || sub->height() > area.height())
        sub->resize(sub->size().boundedTo(area).expandedTo(sub->minimumSizeHint()));
    // A minimum width of 1100 in the same area would give -50, which is held at 0: the excess runs
    // off the right side.
    const int esquerda = qMax(0, (area.width() - sub->width()) / 2);
    const int topo = qMax(0, (area.height() - sub->height()) / 2);
    sub->move(esquerda, topo);
}

// ---- Rights

void TDespachante::SetaMenus()
{
    // The main window's entries carry the "Tag" property; the actions of
    // the module windows (grid menus and the like) do not and are left alone.
    QList<QAction *> acoes;
    // The search also reaches actions inside open module windows, since those are descendants of
    // the main window.
    for (QAction *acao : FPrincipal->findChildren<QAction *>()) {
        if (acao->property("Tag").isValid())
            acoes.append(acao);
    }
    // Adds linked actions that carry their Tag in the action's data or live outside the main
    // window. The cast drops buttons and objects already destroyed; for buttons the rights check
    // in Despachar still applies.
    for (const QPointer<QObject> &ligado : std::as_const(FLigados)) {
        if (auto *acao = qobject_cast<QAction *>(ligado.data()); acao != nullptr && !acoes.contains(acao))
            acoes.append(acao);
    }
    for (QAction *acao : std::as_const(acoes)) {
        const int tag = desp_TagDe(acao);
        // Submenus and the entries the main window connects itself have Tag 0 and keep their
        // state.
        if (tag <= 0)
            continue;
        const ModuloInfo &linha = LinhaDaTag(tag);
        // Sets the state both ways, so calling this again after the rights change also enables
        // what was disabled. A row without a key leaves its action as it was.
        if (!linha.ChaveAcesso.isEmpty())
            acao->setEnabled(ConfAcessos1().Conferir(linha.ChaveAcesso));
    }
}

#include "moc_Despachante.cpp"
