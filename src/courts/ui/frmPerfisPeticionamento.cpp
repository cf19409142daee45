/*
 * Keeps the petition profiles on three tabs, a list and one editing page per profile type, and
 * also serves as a modal picker that returns the chosen profile's id. The cycle of the base class
 * drives it: the Iniciar methods open and fill a page, GravarRegistro writes it in one
 * transaction, and RegistroGravado or EdicaoCancelada goes back to the list and reads it again.
 * FTipoNovo says which page is in use and must be set before the cycle starts. FIDPerfil follows
 * the list only while navigating, so it still names the same profile during an edit, and FGravado
 * carries the saved id to the next read.
 */
#include "frmPerfisPeticionamento.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CamposLista.h"
#include "CicloCadastro.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "MenuGrade.h"
#include "PeticionamentoIntermediario.h"
#include "SincronizaGrade.h"
#include "frmNovoPeticionamentoIntermediario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
namespace frmperfis {

const QString Titulo = QStringLiteral("Perfis de Peticionamento");
const QString ChaveGerencia = QStringLiteral("KOLT_GERE_PERPET");
// These are tab positions and must match the order of the addTab calls in the constructor.
enum TAba { abPerfis = 0, abInicial = 1, abIntermediario = 2 };

// The mode's number doubles as the profile type. Mode 2 makes the first test true for every row,
// so both types come; with mode 1 only rows with TP_PERFIL 1 pass. Profiles with an id of 0 or
// less are left out.
const QString SQLPerfis = QStringLiteral(
    "SELECT P.ID_PERFIL, P.DS_PERFIL, P.TP_PERFIL, "
    "CASE P.TP_PERFIL WHEN 0 THEN 'Inicial' ELSE 'Intermediário' END AS DS_TIPO "
    "FROM KOLT_PETICIONA_PERFIS P WHERE P.ID_PERFIL > 0 AND (CAST(:MODO AS INTEGER) = 2 OR P.TP_PERFIL = :MODO_PERFIL) "
    "ORDER BY P.ID_PERFIL");
// Only layouts with ST_RELATORIO 1 are offered, so a profile that points to another one shows a
// blank choice when it is opened.
const QString SQLLayouts = QStringLiteral(
    "SELECT REFERENCIAL, DESCRICAO FROM UVE_RELATORIOS_ESPECIFICOS WHERE TIPO = :TIPO AND MODULO = 'KOLT' "
    "AND ST_RELATORIO = 1 ORDER BY DESCRICAO");
// MostrarInicial reads these columns by position, so their order is fixed: petition, single flag,
// single CDA layout, then the modules in the order of ModulosCDA.
const QString SQLInicial = QStringLiteral(
    "SELECT ID_PETICAO, CDA_UNICO, ID_CDA, ID_CDA_IPTU, ID_CDA_PONF, ID_CDA_ZOC, ID_CDA_BLQ, ID_CDA_DAV, ID_CDA_WEXL "
    "FROM KOLT_PETICIONA_PERFIS_INI WHERE ID_PERFIL = :ID_PERFIL");
// The last column counts the links between the event type and this profile; above zero means
// ticked. The third decides whether the tick can be changed.
const QString SQLEventos = QStringLiteral(
    "SELECT T.ID_EVENTO_TIPO, T.DS_EVENTO, T.ST_EVENTO_TIPO, "
    "(SELECT COUNT(*) FROM KOLT_EVENTOS_PERFIS EP WHERE EP.ID_EVENTO_TIPO = T.ID_EVENTO_TIPO AND EP.ID_PERFIL = :ID_PERFIL) "
    "FROM KOLT_EVENTOS_TIPOS T WHERE T.ID_EVENTO_TIPO > 0 ORDER BY T.ID_EVENTO_TIPO");

QPushButton *Botao(QWidget *pai, const QString &texto, const QString &nome, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    ImgBotao(botao, imagem);
    return botao;
}

// Row 0 is the blank entry that PreencherLayouts adds, and -1 means no row at all; both give a
// null that still carries the integer type, so the column is stored as NULL and not as 0.
QVariant Layout(const QComboBox *caixa)
{
    const QVariant codigo = caixa->currentData();
    return caixa->currentIndex() > 0 && codigo.isValid() ? codigo : QVariant(QMetaType::fromType<int>());
}

// For "Editou", 7 and "Padrão" the text ends in "[7 - Padrão]". The description is put in last, so
// a percent sign with a digit typed in it is not taken for a placeholder, and the cut to 255
// applies to the finished text.
void Auditar(const QString &acao, int id, const QString &descricao)
{
    AuditarNoPrograma(QStringLiteral("%1 o perfil de peticionamento de ID [%2 - %3]").arg(acao).arg(id).arg(descricao).left(255));
}

} // namespace frmperfis
} // namespace


// The order is a contract: it sets the order of the combos in cbCDAModulo, matches the columns of
// SQLInicial from the fourth on, and supplies the endings of the ID_CDA_ column names. A new
// module needs its column in that query and in the statement of GravarInicial as well.
const QStringList &TfrmPerfisPeticionamento::ModulosCDA()
{
    static const QStringList modulos = {QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("ZOC"),
                                        QStringLiteral("BLQ"),  QStringLiteral("DAV"),  QStringLiteral("WEXL")};
    return modulos;
}

// The pages are built before the buttons are bound, because the save and cancel buttons are
// created inside them, and the list is read last, once the permission and the layout combos are in
// place.
TfrmPerfisPeticionamento::TfrmPerfisPeticionamento(QWidget *pai, TModo modo)
    : TfrmCicloCadastro(frmperfis::Titulo, pai)
    , FModo(modo)
{
    setObjectName(QStringLiteral("frmPerfisPeticionamento"));
    setWindowTitle(frmperfis::Titulo);
    TituloAcoes = frmperfis::Titulo;
    FPerfis = new TConjuntoDados(QStringLiteral("qryPerfis"), this);
    FPerfis->DefinirSQL(frmperfis::SQLPerfis);
    // TP_PERFIL stays out of sight, since DS_TIPO shows it in words, but TipoAtual needs its
    // number.
    DefinirCamposLista(*FPerfis, {{"ID_PERFIL", QMetaType::Int, "ID"},
                                  {"DS_PERFIL", QMetaType::QString, "Descrição"},
                                  {"TP_PERFIL", QMetaType::Int, "TP_PERFIL", false},
                                  {"DS_TIPO", QMetaType::QString, "Tipo"}});
    pcPerfis = new QTabWidget(this);
    pcPerfis->setObjectName(QStringLiteral("pcPerfis"));
    pcPerfis->addTab(MontarLista(), QStringLiteral("Perfis"));
    pcPerfis->addTab(MontarInicial(), QStringLiteral("Peticionamento Inicial"));
    pcPerfis->addTab(MontarIntermediario(), QStringLiteral("Peticionamento Intermediário"));
    // A picker hides the page of the type it does not offer; the complete mode shows both.
    pcPerfis->setTabVisible(frmperfis::abInicial, FModo != moIntermediario);
    pcPerfis->setTabVisible(frmperfis::abIntermediario, FModo != moInicial);

    btnSelecionar = frmperfis::Botao(this, QStringLiteral("Sele&cionar"), QStringLiteral("btnSelecionar"), 11);
    btnNovo = frmperfis::Botao(this, QStringLiteral("&Novo"), QStringLiteral("btnNovo"), 35);
    btnEditar = frmperfis::Botao(this, QStringLiteral("&Editar"), QStringLiteral("btnEditar"), 20);
    btnExcluir = frmperfis::Botao(this, QStringLiteral("E&xcluir"), QStringLiteral("btnExcluir"), 22);
    btnFechar = frmperfis::Botao(this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"), 24);
    mnuNovo = new QMenu(btnNovo);
    mnuNovo->addAction(QStringLiteral("Perfil para Inicial"), this, [this] { NovoPerfil(moInicial); });
    mnuNovo->addAction(QStringLiteral("Perfil para Intermediário"), this, [this] { NovoPerfil(moIntermediario); });

    // A new profile needs the management permission as well as the navigating state. Choosing one
    // needs no permission, just a list with something in it.
    Ciclo().DefinirAcao(QStringLiteral("NovoPerfil"), [](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia; });
    Ciclo().DefinirAcao(QStringLiteral("Selecionar"),
                        [](const TSituacaoCadastro &s) { return s.Navegando() && !s.ListaVazia; });
    LigarBotao(btnNovo, QStringLiteral("NovoPerfil"), TVisivel::Navegando);
    LigarBotao(btnEditar, TAcaoCadastro::Editar, TVisivel::Navegando);
    LigarBotao(btnExcluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    LigarBotao(btnFechar, TAcaoCadastro::Fechar, TVisivel::Navegando);
    // Choosing makes sense only in a picker, where Escolher waits for the answer.
    LigarBotao(btnSelecionar, QStringLiteral("Selecionar"), FModo == moCompleto ? TVisivel::Nunca : TVisivel::Navegando);
    // Both pages have their own save button for the same action; GravarRegistro finds out which
    // page to write from FTipoNovo.
    for (QPushButton *salvar : {btnSalvarInicial, btnSalvarIntermediario})
        LigarBotao(salvar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    for (QPushButton *cancelar : {btnCancelarInicial, btnCancelarIntermediario})
        LigarBotao(cancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
    // In a picker the type is already known, so the menu that asks for it is skipped.
    connect(btnNovo, &QPushButton::clicked, this, [this] {
        if (FModo == moCompleto)
            mnuNovo->exec(btnNovo->mapToGlobal(QPoint(0, btnNovo->height())));
        else
            NovoPerfil(FModo);
    });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Selecionar(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    // Esc closes the list, as "Fechar" does; on a profile being edited it
    // cancels the edit, as the page's "Cancelar" does.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window scope makes Esc work whichever field or grid has the focus.
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, [this] {
        if (Ciclo().Navegando()) {
            FecharJanela();
            return;
        }
        // A button on a tab that is not showing counts as not visible, so only the cancel button
        // of the page being edited can match.
        for (QPushButton *cancelar : {btnCancelarInicial, btnCancelarIntermediario})
            if (cancelar && cancelar->isVisible() && cancelar->isEnabled()) {
                // Clicking the button, instead of calling the cancel code, takes the same path as
                // the mouse.
                cancelar->click();
                return;
            }
    });
    TituloExclusao = QStringLiteral("Excluir Perfil");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o perfil selecionado?");
    LigarCamposEdicao({edtDescricaoInicial, cbLayoutPeticao, chkCDAUnico, cbLayoutCDA, edtDescricaoIntermediario, lstEventos});
    // A list of combo pointers does not convert by itself to a list of widget pointers, so it is
    // copied into one.
    LigarCamposEdicao(QList<QWidget *>(cbCDAModulo.begin(), cbCDAModulo.end()));
    // While navigating, opening a page loads the profile selected in the list. During an insertion
    // or an edit nothing is loaded here, as it would overwrite what was typed; IniciarInsercao and
    // IniciarEdicao fill the page themselves.
    connect(pcPerfis, &QTabWidget::currentChanged, this, [this](int aba) {
        ExecutarAcao(this, [this, aba] {
            if (aba == frmperfis::abInicial && Ciclo().Navegando())
                MostrarInicial(FIDPerfil);
            else if (aba == frmperfis::abIntermediario && Ciclo().Navegando())
                MostrarIntermediario(FIDPerfil);
        });
    });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *botao : {btnSelecionar, btnNovo, btnEditar, btnExcluir, btnFechar})
        botoes->addWidget(botao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPerfis);
    layout->addLayout(botoes);

    // Set before Ler, whose refresh of the buttons depends on this permission.
    Ciclo().DefinirGerencia(Acessos().Conferir(frmperfis::ChaveGerencia));
    // The combos are filled before any profile is shown: MostrarInicial looks up the saved layout
    // among their entries and falls back to the blank one when it is not there.
    ExecutarAcao(this, [this] {
        PreencherLayouts(cbLayoutPeticao, 1000);
        for (QComboBox *caixa : std::as_const(cbCDAModulo))
            PreencherLayouts(caixa, 1001);
        PreencherLayouts(cbLayoutCDA, 1001);
    });
    Ler();
    resize(760, 620);
}

QWidget *TfrmPerfisPeticionamento::MontarLista()
{
    grdPerfis = new TGradeKolt(this);
    grdPerfis->setObjectName(QStringLiteral("grdPerfis"));
    grdPerfis->setModel(FPerfis);
    PadronizaCxGridDBTableView(grdPerfis);
    SincronizarGradeConjunto(grdPerfis, FPerfis);
    // While a profile is being edited, a move of the dataset must not change FIDPerfil, which
    // names the profile that the save or the return to the list refers to.
    connect(FPerfis, &TConjuntoDados::RegistroMudou, this, [this] {
        if (!Ciclo().Navegando())
            return;
        // 0 stands for no profile, as when the list is empty.
        FIDPerfil = FPerfis->Quantidade() > 0 ? FPerfis->Valor(QStringLiteral("ID_PERFIL")).toInt() : 0;
        // The newly selected profile may be of the other type, which changes the page that can be
        // opened.
        EstadoMudou();
    });
    return grdPerfis;
}

// Builds the page once, empty; MostrarInicial fills it for each profile.
QWidget *TfrmPerfisPeticionamento::MontarInicial()
{
    auto *pagina = new QWidget(this);
    auto *grupo = new QGroupBox(QStringLiteral("Descrição"), pagina);
    edtDescricaoInicial = new QLineEdit(grupo);
    edtDescricaoInicial->setObjectName(QStringLiteral("edtDescricaoInicial"));
    edtDescricaoInicial->setMaxLength(60);
    (new QVBoxLayout(grupo))->addWidget(edtDescricaoInicial);
    cbLayoutPeticao = new QComboBox(pagina);
    cbLayoutPeticao->setObjectName(QStringLiteral("cbLayoutPeticao"));
    chkCDAUnico = new QCheckBox(pagina);
    chkCDAUnico->setObjectName(QStringLiteral("chkCDAUnico"));
    // Ticking the box swaps the single CDA row for the rows per module.
    connect(chkCDAUnico, &QCheckBox::toggled, this, [this] { AjustarLinhasCDA(); });
    cbLayoutCDA = new QComboBox(pagina);
    cbLayoutCDA->setObjectName(QStringLiteral("cbLayoutCDA"));
    // Kept in a field because rows are shown and hidden through the layout, which hides the label
    // together with its combo.
    FFormInicial = new QFormLayout;
    FFormInicial->addRow(QStringLiteral("Layout de Petição"), cbLayoutPeticao);
    FFormInicial->addRow(QStringLiteral("CDA único?"), chkCDAUnico);
    FFormInicial->addRow(QStringLiteral("Layout de CDA"), cbLayoutCDA);
    // Each combo is appended in module order, so position i in cbCDAModulo and in ModulosCDA is
    // the same module from here on.
    for (const QString &modulo : ModulosCDA()) {
        auto *caixa = new QComboBox(pagina);
        caixa->setObjectName(QStringLiteral("cbCDA") + modulo);
        cbCDAModulo << caixa;
        FFormInicial->addRow(QStringLiteral("Layout de CDA (%1)").arg(modulo), caixa);
    }
    btnSalvarInicial = frmperfis::Botao(pagina, QStringLiteral("&Salvar"), QStringLiteral("btnSalvarInicial"), 42);
    btnCancelarInicial = frmperfis::Botao(pagina, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelarInicial"), 10);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvarInicial);
    botoes->addWidget(btnCancelarInicial);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grupo);
    layout->addLayout(FFormInicial);
    layout->addStretch();
    layout->addLayout(botoes);
    return pagina;
}

QWidget *TfrmPerfisPeticionamento::MontarIntermediario()
{
    auto *pagina = new QWidget(this);
    auto *grupo = new QGroupBox(QStringLiteral("Descrição"), pagina);
    edtDescricaoIntermediario = new QLineEdit(grupo);
    edtDescricaoIntermediario->setObjectName(QStringLiteral("edtDescricaoIntermediario"));
    edtDescricaoIntermediario->setMaxLength(60);
    (new QVBoxLayout(grupo))->addWidget(edtDescricaoIntermediario);
    // An empty panel: MostrarIntermediario puts a fresh editor into it for each profile.
    pnlPetInter = new QWidget(pagina);
    pnlPetInter->setObjectName(QStringLiteral("pnlPetInter"));
    auto *eventos = new QGroupBox(QStringLiteral("Utilizar para responder por padrão"), pagina);
    lstEventos = new QListWidget(eventos);
    lstEventos->setObjectName(QStringLiteral("lstEventos"));
    // The limit leaves the remaining height to the editor, the stretching part of this page.
    lstEventos->setMaximumHeight(110);
    (new QVBoxLayout(eventos))->addWidget(lstEventos);
    btnSalvarIntermediario = frmperfis::Botao(pagina, QStringLiteral("&Salvar"), QStringLiteral("btnSalvarIntermediario"), 42);
    btnCancelarIntermediario = frmperfis::Botao(pagina, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelarIntermediario"), 10);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvarIntermediario);
    botoes->addWidget(btnCancelarIntermediario);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grupo);
    layout->addWidget(pnlPetInter, 1);
    layout->addWidget(eventos);
    layout->addLayout(botoes);
    return pagina;
}

// Puts a blank entry before the layouts, so that an index above 0 means a layout was chosen.
// Layout and the validation in GravarInicial rest on this.
void TfrmPerfisPeticionamento::PreencherLayouts(QComboBox *caixa, int tipo)
{
    caixa->clear();
    caixa->addItem(QString(), QVariant());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(frmperfis::SQLLayouts);
    consulta.Vincular(QStringLiteral("TIPO"), tipo);
    consulta.Executar();
    while (consulta.Proximo())
        caixa->addItem(consulta.Valor(1).toString().trimmed(), consulta.Valor(0));
}

// ---------------------------------------------------------------- Pickers

int TfrmPerfisPeticionamento::Escolher(TModo modo, QWidget *pai)
{
    // Opens the window in a picker mode and waits in a local event loop until it closes, so the
    // caller gets the result as from an ordinary function.
    auto *janela = new TfrmPerfisPeticionamento(pai, modo);
    // With the customize hint just the listed parts of the frame are asked for: title, system menu
    // and close button, without minimize or maximize.
    janela->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    janela->setWindowModality(Qt::ApplicationModal);
    // The constructor has already set the size, so the centre can be worked out before the window
    // shows. On a free area of 1920 by 1080 from the origin, 760 by 620 lands at 580, 230.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    int escolhido = -1;
    QEventLoop laco;
    // The choice is copied inside the signal, before the loop ends, so the window is not touched
    // after exec returns. With the loop as context, the connection goes away together with the
    // local variables it refers to.
    connect(janela, &TF_Padrao::JanelaFechada, &laco, [&] {
        escolhido = janela->FEscolhido;
        laco.quit();
    });
    janela->show();
    laco.exec();
    return escolhido;
}

int TfrmPerfisPeticionamento::SelecionarPerfilInicial(QWidget *pai)
{
    return Escolher(moInicial, pai);
}

int TfrmPerfisPeticionamento::SelecionarPerfilIntermediario(QWidget *pai)
{
    return Escolher(moIntermediario, pai);
}

// The id is stored before closing because Escolher reads it when the window reports that it
// closed. With an empty list the window stays open.
void TfrmPerfisPeticionamento::Selecionar()
{
    if (FPerfis->Quantidade() == 0)
        return;
    FEscolhido = FPerfis->Valor(QStringLiteral("ID_PERFIL")).toInt();
    FecharJanela();
}

// ---------------------------------------------------------------- The list

int TfrmPerfisPeticionamento::TipoAtual() const
{
    // With an empty list -1 matches neither type, so both editing pages stay disabled.
    return FPerfis->Quantidade() > 0 ? FPerfis->Valor(QStringLiteral("TP_PERFIL")).toInt() : -1;
}

// Reads the list again and goes to the profile with this id when one is given. It ends by updating
// the id, the empty-list state and the buttons, which must agree with the new rows.
void TfrmPerfisPeticionamento::Ler(int id)
{
    ExecutarAcao(this, [&] {
        // The query is closed first so that it opens again with the parameters set below.
        FPerfis->Fechar();
        FPerfis->DefinirParametro(QStringLiteral("MODO"), int(FModo));
        FPerfis->DefinirParametro(QStringLiteral("MODO_PERFIL"), int(FModo));
        FPerfis->Abrir();
        FPerfis->LerTodas();
        if (id > 0)
            FPerfis->Localizar(QStringLiteral("ID_PERFIL"), id);
    });
    // Set here as well as in the RegistroMudou handler, which ignores changes that come outside
    // the navigating state.
    FIDPerfil = FPerfis->Quantidade() > 0 ? FPerfis->Valor(QStringLiteral("ID_PERFIL")).toInt() : 0;
    Ciclo().DefinirListaVazia(FPerfis->Quantidade() == 0);
    AtualizarBotoes();
}

// While navigating, the list is open together with the page of the selected profile's type; during
// an edit just the current page is, so the user cannot leave it half done. On an initial profile
// the three tabs are on, on, off; once it is being edited on its page they are off, on, off.
void TfrmPerfisPeticionamento::EstadoMudou()
{
    const bool navegando = Ciclo().Navegando();
    const int tipo = TipoAtual();
    pcPerfis->setTabEnabled(frmperfis::abPerfis, navegando);
    pcPerfis->setTabEnabled(frmperfis::abInicial, navegando ? tipo == moInicial : pcPerfis->currentIndex() == frmperfis::abInicial);
    pcPerfis->setTabEnabled(frmperfis::abIntermediario, navegando ? tipo == moIntermediario : pcPerfis->currentIndex() == frmperfis::abIntermediario);
}

// ---------------------------------------------------------------- Initial profiles

// "CDA único?" only in São Paulo; the single CDA row while it is checked,
// the six per-module rows otherwise.
void TfrmPerfisPeticionamento::AjustarLinhasCDA()
{
    const bool saoPaulo = Info.Cliente.Estado == QLatin1String("SP");
    FFormInicial->setRowVisible(chkCDAUnico, saoPaulo);
    // Outside São Paulo the box is hidden and the user could not clear it, so a stored tick is
    // left out of account.
    const bool unico = saoPaulo && chkCDAUnico->isChecked();
    FFormInicial->setRowVisible(cbLayoutCDA, unico);
    for (QComboBox *caixa : std::as_const(cbCDAModulo))
        FFormInicial->setRowVisible(caixa, !unico);
}

// The description comes from the current record of the list and the rest from the detail table by
// id, so the list must stand on the same profile. An id of 0 leaves the description blank.
void TfrmPerfisPeticionamento::MostrarInicial(int id)
{
    edtDescricaoInicial->setText(id > 0 && FPerfis->Quantidade() > 0 ? FPerfis->Valor(QStringLiteral("DS_PERFIL")).toString().trimmed()
                                                                     : QString());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(frmperfis::SQLInicial);
    consulta.Vincular(QStringLiteral("ID_PERFIL"), id);
    consulta.Executar();
    const bool existe = consulta.Proximo();
    // When no detail row exists, or the saved layout is not among the entries and findData gives
    // -1, the combo goes to the blank row 0.
    const auto mostrar = [&](QComboBox *caixa, int coluna) {
        caixa->setCurrentIndex(existe ? qMax(0, caixa->findData(consulta.Valor(coluna))) : 0);
    };
    mostrar(cbLayoutPeticao, 0);
    {
        // The rows are adjusted once at the end, when the remaining combos are filled, and not in
        // the middle through the toggled signal.
        QSignalBlocker bloqueio(chkCDAUnico);
        chkCDAUnico->setChecked(existe && consulta.Valor(1).toInt() == 1);
    }
    mostrar(cbLayoutCDA, 2);
    // The module layouts start at column 3: i = 0 reads IPTU from column 3 and i = 5 reads WEXL
    // from column 8.
    for (int i = 0; i < cbCDAModulo.size(); ++i)
        mostrar(cbCDAModulo.at(i), 3 + i);
    AjustarLinhasCDA();
}

// Validates the page, then writes the profile and its detail row in one transaction. FGravado
// changes only after the confirmation.
void TfrmPerfisPeticionamento::GravarInicial(TOperacao operacao)
{
    const bool saoPaulo = Info.Cliente.Estado == QLatin1String("SP");
    const bool unico = saoPaulo && chkCDAUnico->isChecked();
    bool faltaModulo = false;
    for (QComboBox *caixa : std::as_const(cbCDAModulo))
        faltaModulo = faltaModulo || caixa->currentIndex() <= 0;
    // Conditions and messages pair up by position, and a true condition is a failure. The single
    // CDA layout is required only when the box counts; the full set per module is demanded only in
    // São Paulo without it.
    if (!ValidarCondicoes({edtDescricaoInicial->text().trimmed().isEmpty(), cbLayoutPeticao->currentIndex() <= 0,
                           unico && cbLayoutCDA->currentIndex() <= 0, saoPaulo && !unico && faltaModulo},
                          {QStringLiteral("Descrição não preenchida!"), QStringLiteral("Layout de Peticão não preenchido!"),
                           QStringLiteral("Layout de CDA não preenchido!"),
                           QStringLiteral("Todos os layouts de CDA dever ser preenchidos!")},
                          QStringLiteral("Validar Preenchimento")))
        throw EAbortado(QStringLiteral("Perfil não salvo: preenchimento incompleto."));
    const QString descricao = edtDescricaoInicial->text().trimmed();
    TTransacao transacao(AliasPadrao);
    // A number is drawn from the generator for a new profile only; an edit keeps its id, which the
    // statements below match on.
    const int id = operacao == opInserir ? int(getGeneratorValor(QStringLiteral("KOLT_PETICIONA_PERFIS_G01"), 1)) : FIDPerfil;
    frmperfis::Auditar(operacao == opInserir ? QStringLiteral("Incluiu") : QStringLiteral("Editou"), id, descricao);
    // One statement serves insertion and edit: a known ID_PERFIL is updated, a new one inserted.
    // The type is fixed at 0, the initial kind.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("$$update_or_insert(INTO KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) "
                               "VALUES (:ID_PERFIL, :DS_PERFIL, 0) MATCHING (ID_PERFIL))$$"),
                {{QStringLiteral("ID_PERFIL"), id}, {QStringLiteral("DS_PERFIL"), descricao}});
    // The two ways of choosing CDA layouts exclude each other: with the single one the module
    // columns are written as null, and otherwise ID_CDA is. An edit that switches between them
    // therefore leaves no old value behind.
    TValoresSQL valores = {{QStringLiteral("ID_PERFIL"), id},
                           {QStringLiteral("ID_PETICAO"), frmperfis::Layout(cbLayoutPeticao)},
                           {QStringLiteral("CDA_UNICO"), unico ? 1 : 0},
                           {QStringLiteral("ID_CDA"), unico ? frmperfis::Layout(cbLayoutCDA) : QVariant(QMetaType::fromType<int>())}};
    // The parameter name is built from the module: IPTU gives ID_CDA_IPTU, as the statement below
    // spells it.
    for (int i = 0; i < cbCDAModulo.size(); ++i)
        valores.append({QStringLiteral("ID_CDA_") + ModulosCDA().at(i),
                        unico ? QVariant(QMetaType::fromType<int>()) : frmperfis::Layout(cbCDAModulo.at(i))});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("$$update_or_insert(INTO KOLT_PETICIONA_PERFIS_INI (ID_PERFIL, ID_PETICAO, CDA_UNICO, ID_CDA, "
                               "ID_CDA_IPTU, ID_CDA_PONF, ID_CDA_ZOC, ID_CDA_BLQ, ID_CDA_DAV, ID_CDA_WEXL) VALUES (:ID_PERFIL, "
                               ":ID_PETICAO, :CDA_UNICO, :ID_CDA, :ID_CDA_IPTU, :ID_CDA_PONF, :ID_CDA_ZOC, :ID_CDA_BLQ, "
                               ":ID_CDA_DAV, :ID_CDA_WEXL) MATCHING (ID_PERFIL))$$"),
                valores);
    transacao.Confirmar();
    // RegistroGravado passes this id to Ler, so the saved profile is the selected one in the list.
    FGravado = id;
}

// ---------------------------------------------------------------- Intermediate profiles

void TfrmPerfisPeticionamento::MostrarIntermediario(int id)
{
    // The editor belongs to a single profile, so the earlier one is removed first. FPetInter is a
    // QPointer, null if nothing was built yet, and deleting null does nothing.
    delete FPetInter.data();
    FPetInter = TfrmNovoPeticionamentoIntermediario::Incorporar(this, pnlPetInter, id);
    edtDescricaoIntermediario->setText(id > 0 && FPerfis->Quantidade() > 0
                                           ? FPerfis->Valor(QStringLiteral("DS_PERFIL")).toString().trimmed()
                                           : QString());
    lstEventos->clear();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(frmperfis::SQLEventos);
    consulta.Vincular(QStringLiteral("ID_PERFIL"), id);
    consulta.Executar();
    while (consulta.Proximo()) {
        // An item created with the list as its parent adds itself to it.
        auto *item = new QListWidgetItem(consulta.Valor(1).toString().trimmed(), lstEventos);
        item->setData(Qt::UserRole, consulta.Valor(0));
        // An event type whose status is not 1 stays in the list without the enabled flag: the user
        // cannot change its tick, but a tick already there still shows and is written back on
        // saving.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (consulta.Valor(2).toInt() == 1)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(consulta.Valor(3).toInt() > 0 ? Qt::Checked : Qt::Unchecked);
    }
}

// Takes no operation, because the editor's model knows whether the profile exists: an id of 0 or
// less before saving means it is new. The model saves the profile and this method adds the audit
// entry and the event links.
void TfrmPerfisPeticionamento::GravarIntermediario()
{
    const QString descricao = edtDescricaoIntermediario->text().trimmed();
    if (descricao.isEmpty())
        throw ERecusa(QStringLiteral("Salvar Perfil"), QStringLiteral("Descrição não preenchida!"));
    // The editor is a separate window and the QPointer turns null if it has been destroyed, so
    // this is tested before use.
    if (!FPetInter)
        throw EKoltErro(QStringLiteral("O editor do perfil não está aberto."));
    TPeticionamentoIntermediario &modelo = FPetInter->Peticionamento();
    // Read before SalvarPerfil, since a new profile has its id only after that call, and the audit
    // text depends on the earlier value.
    const int anterior = modelo.IDPerfil();
    // The profile and its event links in one unit.
    TTransacao transacao(AliasPadrao);
    const TRetornoEnvio retorno = modelo.SalvarPerfil(descricao);
    // Leaves before Confirmar, so neither the links nor the audit entry are written for a profile
    // the model did not save.
    if (retorno.StatusEnvio != TStatusEnvio::eeSucesso)
        throw ERecusa(QStringLiteral("Salvar Perfil"), retorno.Descricao);
    const int id = modelo.IDPerfil();
    frmperfis::Auditar(anterior <= 0 ? QStringLiteral("Incluiu") : QStringLiteral("Editou"), id, descricao);
    // The links are replaced as a whole instead of compared: with 3 and 5 stored and 5 and 8
    // ticked, both old ones go and then 5 and 8 are inserted.
    ExecutarSQL(AliasPadrao, QStringLiteral("DELETE FROM KOLT_EVENTOS_PERFIS WHERE ID_PERFIL = :ID_PERFIL"),
                {{QStringLiteral("ID_PERFIL"), id}});
    for (int i = 0; i < lstEventos->count(); ++i) {
        const QListWidgetItem *item = lstEventos->item(i);
        if (item->checkState() == Qt::Checked)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("INSERT INTO KOLT_EVENTOS_PERFIS (ID_EVENTO_TIPO, ID_PERFIL) VALUES (:TIPO, :ID_PERFIL)"),
                        {{QStringLiteral("TIPO"), item->data(Qt::UserRole)}, {QStringLiteral("ID_PERFIL"), id}});
    }
    transacao.Confirmar();
    FGravado = id;
}

// ---------------------------------------------------------------- The cycle

void TfrmPerfisPeticionamento::NovoPerfil(int tipo)
{
    // Must come before CicloNovo, because IniciarInsercao chooses the page from it.
    FTipoNovo = tipo;
    CicloNovo();
}

// Switches to the page of the chosen type and then fills it with id 0, which stands for a profile
// not yet saved.
void TfrmPerfisPeticionamento::IniciarInsercao()
{
    if (FTipoNovo == moInicial) {
        pcPerfis->setCurrentIndex(frmperfis::abInicial);
        MostrarInicial(0);
        // Entering a profile shows the per-module rows.
        FFormInicial->setRowVisible(cbLayoutCDA, false);
        for (QComboBox *caixa : std::as_const(cbCDAModulo))
            FFormInicial->setRowVisible(caixa, true);
        edtDescricaoInicial->setFocus();
    } else {
        pcPerfis->setCurrentIndex(frmperfis::abIntermediario);
        MostrarIntermediario(0);
        edtDescricaoIntermediario->clear();
        edtDescricaoIntermediario->setFocus();
    }
}

// The type comes from the selected profile and not from the last insertion, and GravarRegistro
// relies on it later. With an empty list the edit is refused before anything changes.
void TfrmPerfisPeticionamento::IniciarEdicao()
{
    if (FPerfis->Quantidade() == 0)
        throw ERecusa(QStringLiteral("Editar Perfil"), QStringLiteral("Não há perfil selecionado para editar!"));
    FTipoNovo = TipoAtual();
    if (FTipoNovo == moInicial) {
        pcPerfis->setCurrentIndex(frmperfis::abInicial);
        MostrarInicial(FIDPerfil);
        FFormInicial->setRowVisible(cbLayoutCDA, false);
        for (QComboBox *caixa : std::as_const(cbCDAModulo))
            FFormInicial->setRowVisible(caixa, true);
    } else {
        pcPerfis->setCurrentIndex(frmperfis::abIntermediario);
        MostrarIntermediario(FIDPerfil);
    }
}

// The type set at the start of the insertion or edit decides the method, whatever the list shows
// at this moment.
void TfrmPerfisPeticionamento::GravarRegistro(TOperacao operacao)
{
    if (FTipoNovo == moInicial)
        GravarInicial(operacao);
    else
        GravarIntermediario();
}

void TfrmPerfisPeticionamento::RegistroGravado()
{
    pcPerfis->setCurrentIndex(frmperfis::abPerfis);
    Ler(FGravado);
}

// FIDPerfil was not changed by the edit or insertion, so the list returns to the profile selected
// before it.
void TfrmPerfisPeticionamento::EdicaoCancelada()
{
    pcPerfis->setCurrentIndex(frmperfis::abPerfis);
    Ler(FIDPerfil);
}

// The profile with its details and event links, in one unit.
void TfrmPerfisPeticionamento::ExcluirRegistro()
{
    // Both values are copied first, since the audit entry and the deletions must speak of the same
    // profile from beginning to end.
    const int id = FIDPerfil;
    const QString descricao = FPerfis->Valor(QStringLiteral("DS_PERFIL")).toString().trimmed();
    TTransacao transacao(AliasPadrao);
    frmperfis::Auditar(QStringLiteral("Excluiu"), id, descricao);
    // The profile's own table comes last, after the rows that refer to it. Both detail tables are
    // cleared whatever the type; a table without a row for this profile simply deletes nothing.
    for (const char *tabela : {"KOLT_EVENTOS_PERFIS", "KOLT_PETICIONA_PERFIS_INI", "KOLT_PETICIONA_PERFIS_INT",
                               "KOLT_PETICIONA_PERFIS"})
        ExecutarSQL(AliasPadrao, QStringLiteral("DELETE FROM %1 WHERE ID_PERFIL = :ID_PERFIL").arg(QLatin1String(tabela)),
                    {{QStringLiteral("ID_PERFIL"), id}});
    transacao.Confirmar();
    // Read after the confirmation and without an id, as the deleted profile can no longer be
    // located.
    Ler();
}

#include "moc_frmPerfisPeticionamento.cpp"
