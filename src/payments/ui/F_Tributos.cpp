/*
 * Drives a tabbed window over a list of tributes: the edit of a tribute, its legal-basis lines and
 * the tributes blocked per user. The current row of the tribute data set feeds the first two tabs:
 * when it changes, TributoMudou reads the record, fills the form and reopens the lines. Two record
 * cycles hold the editing state, the base window's for the tribute and FCicloLei for the lines,
 * and both call back here to load, write and redraw. AbaMudou holds the user on the tab whose
 * cycle is in edit. The blocking tab has no cycle: it works on a chosen user and writes at once.
 */
#include "F_Tributos.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These are tab positions, so they must follow the order of the addTab calls in the constructor.
// Hiding a tab does not shift the others: ftrib_AbaBloqueio stays 2 when the legal-basis tab is
// hidden.
enum ftrib_Aba { ftrib_AbaTributos = 0, ftrib_AbaLeis = 1, ftrib_AbaBloqueio = 2 };

QPushButton *ftrib_Botao(QWidget *pai, const QString &texto, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    ImgBotao(botao, imagem);
    return botao;
}

// tamanho counts characters, and QLineEdit applies the limit to text set from code as well as to
// typed text.
QLineEdit *ftrib_Texto(QWidget *pai, int tamanho)
{
    auto *texto = new QLineEdit(pai);
    texto->setMaxLength(tamanho);
    return texto;
}

// A list with a "Seleção" check per row.
QTableWidget *ftrib_ListaMarcavel(QWidget *pai)
{
    auto *lista = new QTableWidget(0, 3, pai);
    lista->setHorizontalHeaderLabels({QStringLiteral("Seleção"), QStringLiteral("Tributo"), QStringLiteral("Descrição")});
    lista->horizontalHeader()->setStretchLastSection(true);
    lista->verticalHeader()->setVisible(false);
    // This stops text editing only; the check box still answers to a click, because that depends
    // on the item's own flags.
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return lista;
}

// Rebuilds the list from nothing, so checks made before the call are lost. Position 0 of each
// entry goes under "Tributo" and position 1 under "Descrição"; value() gives an empty text when a
// position is missing.
void ftrib_Preencher(QTableWidget *lista, const QList<QStringList> &tributos)
{
    lista->setRowCount(0);
    for (const QStringList &tributo : tributos) {
        // The count taken before the insert is the index of the new last row: 0 for an empty list,
        // then 1, and so on.
        const int linha = lista->rowCount();
        lista->insertRow(linha);
        auto *selecao = new QTableWidgetItem;
        selecao->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        selecao->setCheckState(Qt::Unchecked);
        lista->setItem(linha, 0, selecao);
        lista->setItem(linha, 1, new QTableWidgetItem(tributo.value(0)));
        lista->setItem(linha, 2, new QTableWidgetItem(tributo.value(1)));
    }
}

// Gives the column 1 texts of the checked rows, in row order, or an empty list when none is
// checked. item() is null for a cell that was never set, so this relies on ftrib_Preencher having
// filled columns 0 and 1 in each row.
QStringList ftrib_Marcados(const QTableWidget *lista)
{
    QStringList marcados;
    for (int linha = 0; linha < lista->rowCount(); ++linha)
        if (lista->item(linha, 0)->checkState() == Qt::Checked)
            marcados << lista->item(linha, 1)->text();
    return marcados;
}

} // namespace

// The tabs are created first because the later steps use their widgets: the visibility calls need
// the TJ label and combo, and LigarCicloTributo binds the buttons. LeisGerencia must also be set
// before LigarCicloLei reads it.
TF_Tributos::TF_Tributos(QWidget *pai) : TfrmCicloCadastro(QStringLiteral("Classificação de Tributos"), pai)
{
    setObjectName(QStringLiteral("F_Tributos"));
    AutoSaveGridSettings = false;
    resize(860, 600);

    lblTributo = new QLabel(QStringLiteral("Tributo:"), this);
    pgcTributos = new QTabWidget(this);
    pgcTributos->addTab(CriarAbaTributos(), QStringLiteral("Tributos"));
    pgcTributos->addTab(CriarAbaLeis(), QStringLiteral("Fundamento Legal"));
    pgcTributos->addTab(CriarAbaBloqueio(), QStringLiteral("Usuários Bloqueados"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTributo);
    layout->addWidget(pgcTributos, 1);
    // Connected after the tabs are added, because QTabWidget already signals a change when its
    // first tab goes in, and AbaMudou would then run on a half-built window.
    connect(pgcTributos, &QTabWidget::currentChanged, this, &TF_Tributos::AbaMudou);

    LeisGerencia = Acessos().Conferir(QStringLiteral("KOLT_GERE_TRLEI"));
    pgcTributos->setTabVisible(ftrib_AbaLeis, Acessos().Conferir(QStringLiteral("KOLT_PESQ_TRLEI;KOLT_GERE_TRLEI")));
    // Spaces and case are ignored, so " rj " counts too. The flag decides whether the TJ fields
    // and grid column show, whether FormShow loads the combo, and it is passed on to Salvar.
    Rio = Info.Cliente.Estado.trimmed().compare(QLatin1String("RJ"), Qt::CaseInsensitive) == 0;
    lblTributoTJ->setVisible(Rio);
    cmbTributoTJ->setVisible(Rio);
    LigarCicloTributo();
    LigarCicloLei();
}

// The tribute's edit: this module neither creates nor deletes tributes.
// Changing one takes the manage right of the register.
void TF_Tributos::LigarCicloTributo()
{
    TituloAcoes = QStringLiteral("Verificação");
    IconeAcoes = IDialogos::TIcone::Informacao;
    Ciclo().DefinirGerencia(Acessos().Conferir(QStringLiteral("KOLT_GERE_TRIBU")));
    // The rule ignores the situation it receives and answers false, so btnNovo, bound to this
    // action below, is refused whether the cycle is browsing or editing.
    Ciclo().DefinirAcao(TAcaoCadastro::Novo, [](const TSituacaoCadastro &) { return false; });
    Ciclo().DefinirAcao(TAcaoCadastro::Excluir, [](const TSituacaoCadastro &) { return false; });
    LigarBotao(btnNovo, TAcaoCadastro::Novo);
    LigarBotao(btnEditar, TAcaoCadastro::Editar);
    LigarBotao(btnSalvar, TAcaoCadastro::Salvar);
    LigarBotao(btnCancelar, TAcaoCadastro::Cancelar);
    // Memória and the print button share the Lista action, so a change to that action's rule
    // affects both.
    LigarBotao(btnMemoria, TAcaoCadastro::Lista);
    LigarBotao(btnImprimir, TAcaoCadastro::Lista);
}

// Reads the record again instead of relying on what the form shows, so FAntes is the stored state
// at the moment the edit starts. The controls are enabled before the focus call because a disabled
// widget cannot take the focus.
void TF_Tributos::IniciarEdicao()
{
    FAntes = FCadastro.Ler(TributoAtual());
    MostrarTributo(FAntes);
    HabilitaFormulario(true);
    edtDescricao->setFocus();
}

// Sends three things to Salvar: the record as read when the edit began, the same record with the
// screen's values over it, and the Rio flag. Only ERecusa moves the focus; other exceptions pass
// straight through.
void TF_Tributos::GravarRegistro(TOperacao)
{
    try {
        FCadastro.Salvar(FAntes, TributoDaTela(), Rio);
    } catch (const ERecusa &) {
        // The clerk goes back to the description, then the boundary shows why.
        edtDescricao->setFocus();
        // The method returns nothing, so the exception is the only sign to the caller that the
        // write was refused. Without the rethrow the refusal would look like a successful save.
        throw;
    }
}

// Locks the form, reads the list again and then refreshes the form from the current row.
// TributoMudou returns at once while the cycle is in edit, so the refresh needs the cycle to have
// left that state. Botoes comes last because it reports to the cycle whether the reread list is
// empty.
void TF_Tributos::RegistroGravado()
{
    HabilitaFormulario(false);
    ExecutarAcao(this, [this] { FCadastro.AbrirTributos(); });
    TributoMudou();
    Botoes();
}

void TF_Tributos::EdicaoCancelada()
{
    // Blocks currentChanged so that going back to the first tab does not run AbaMudou.
    const QSignalBlocker quieto(pgcTributos);
    pgcTributos->setCurrentIndex(ftrib_AbaTributos);
    HabilitaFormulario(false);
    // Reads the record again and writes it over the form, which is how the typed values are
    // dropped.
    TributoMudou();
}

// The legal-basis lines of the selected tribute: new, edit, save, cancel
// and delete, with the manage right of the lines.
void TF_Tributos::LigarCicloLei()
{
    FCicloLei.DefinirGerencia(LeisGerencia);
    // A line belongs to a tribute, so besides browsing and the manage right a new one needs a
    // current tribute. With the right granted but an empty tribute list the answer is still false.
    FCicloLei.DefinirAcao(TAcaoCadastro::Novo, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && s.Gerencia && !TributoAtual().isEmpty();
    });
    // Linha_ant is 0 for a new line, while an edit keeps the number the line had. The fields are
    // cleared because Botoes2 left the last browsed line in them.
    FCicloLei.Passos.Inserir = [this] {
        FLeiAntes = TLeiTributo{};
        Linha_ant = 0;
        for (QLineEdit *campo : {edtReferencia, edtArtigo, edtParagrafo, edtInciso, edtLei})
            campo->clear();
        // The next number is only a proposal: the field stays editable, and LeiDaTela takes
        // whatever it holds when saving.
        edtLinha->setValue(FCadastro.ProximaLinha(TributoAtual()));
    };
    FCicloLei.Passos.Editar = [this] {
        FLeiAntes = LeiAtual();
        Linha_ant = FLeiAntes.Linha;
    };
    FCicloLei.Passos.Gravar = [this](TOperacao) {
        FCadastro.SalvarLei(FLeiAntes, LeiDaTela(), Linha_ant);
        // Kept now because the list is reopened after the write, and while browsing Botoes2 sets
        // edtLinha from the current row.
        FLinhaSalva = edtLinha->value();
    };
    FCicloLei.Passos.Gravado = [this] {
        ExecutarAcao(this, [this] {
            FCadastro.AbrirLeis(TributoAtual());
            FCadastro.Leis().Localizar(QStringLiteral("LINHA"), FLinhaSalva);
        });
    };
    FCicloLei.Passos.ConfirmarExclusao = [] {
        return Dialogos().Pergunta(QStringLiteral("Excluir Linha"),
                                   QStringLiteral("Deseja realmente excluir a linha selecionada ?"));
    };
    FCicloLei.Passos.Excluir = [this] {
        // Copied before the delete, because the tribute is needed again to reopen the list and by
        // then the row it came from has been deleted.
        const TLeiTributo lei = LeiAtual();
        FCadastro.ExcluirLei(lei.Tributo, lei.Linha);
        FCadastro.AbrirLeis(lei.Tributo);
    };
    FCicloLei.Passos.Mudou = [this] { Botoes2(); };
}

TF_Tributos::~TF_Tributos() = default;

// Builds the tribute tab. Novo, Editar, Salvar and Cancelar get no connection here;
// LigarCicloTributo binds them to the cycle once the tab exists.
QWidget *TF_Tributos::CriarAbaTributos()
{
    auto *aba = new QWidget(this);
    grdTributos = new TGradeKolt(aba);
    grdTributos->setObjectName(QStringLiteral("grdTributos"));
    grdTributos->setModel(&FCadastro.Tributos());
    grdTributos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTributos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTributos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SincronizarGradeConjunto(grdTributos, &FCadastro.Tributos());

    edtDescricao = ftrib_Texto(aba, 35);
    cmbPagVoluntario = new QComboBox(aba);
    // The order and the first letters both matter: MostrarTributo selects index 0 for yes, and
    // TributoDaTela reads yes from a text that starts with "S".
    cmbPagVoluntario->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    lblTributoTJ = new QLabel(QStringLiteral("Tributo TJ"), aba);
    cmbTributoTJ = new QComboBox(aba);
    chkNaoMulta = new QCheckBox(QStringLiteral("0 - Não Atualizar Multa"), aba);
    chkNaoJuros = new QCheckBox(QStringLiteral("1 - Não Atualizar Juros"), aba);
    chkNaoCorrecao = new QCheckBox(QStringLiteral("2 - Não Atualizar Correção"), aba);
    cmbNatureza = new QComboBox(aba);
    // The index is the value itself: TributoDaTela stores 0 for the first entry and 1 for the
    // second, so the entries cannot be reordered freely.
    cmbNatureza->addItems({QStringLiteral("Tributária"), QStringLiteral("Não Tributária")});
    memResumo = new QPlainTextEdit(aba);
    memResumo->setMaximumHeight(70);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Descrição"), edtDescricao);
    campos->addRow(QStringLiteral("Pagamento Voluntário"), cmbPagVoluntario);
    campos->addRow(lblTributoTJ, cmbTributoTJ);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(chkNaoMulta);
    opcoes->addWidget(chkNaoJuros);
    opcoes->addWidget(chkNaoCorrecao);
    campos->addRow(QStringLiteral("Atualização"), opcoes);
    campos->addRow(QStringLiteral("Natureza da Cobrança"), cmbNatureza);
    campos->addRow(QStringLiteral("Resumo do Fundamento"), memResumo);

    btnAnterior = ftrib_Botao(aba, QString(), 12);
    btnProximo = ftrib_Botao(aba, QString(), 16);
    btnNovo = ftrib_Botao(aba, QStringLiteral("&Novo"), 35);
    btnEditar = ftrib_Botao(aba, QStringLiteral("&Editar"), 20);
    btnSalvar = ftrib_Botao(aba, QStringLiteral("&Salvar"), 42);
    btnCancelar = ftrib_Botao(aba, QStringLiteral("&Cancelar"), 10);
    btnMemoria = ftrib_Botao(aba, QStringLiteral("Memória"), 34);
    btnImprimir = ftrib_Botao(aba, QStringLiteral("&Impimir"), 32);
    auto *btnFechar = ftrib_Botao(aba, QStringLiteral("&Fechar"), 24);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btnAnterior, btnProximo, btnNovo, btnEditar, btnSalvar, btnCancelar, btnMemoria, btnImprimir})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(grdTributos, 1);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    // This is the path from selection to form. The previous and next buttons only move the data
    // set and rely on this signal for the rest.
    connect(&FCadastro.Tributos(), &TConjuntoDados::RegistroMudou, this, &TF_Tributos::TributoMudou);
    connect(btnAnterior, &QPushButton::clicked, this, [this] { Mover(-1); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { Mover(1); });
    connect(btnMemoria, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            TF_Mem::Executa(QStringLiteral("ZEQ_TRIBUTOS_M"), QStringLiteral("TRIBUTO"), TributoAtual(), 13,
                            QStringLiteral("KOLT_PESQ_TRIBU"), windowTitle(), TributoAtual(), QString());
        });
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { PrintGrid(*grdTributos, QStringLiteral("Relatório de Tributos"), QString(), true, 0); });
    });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    return aba;
}

// Builds the legal-basis tab. The fields are children of pnlLei, so Botoes2 can lock or unlock
// them together by enabling that one panel.
QWidget *TF_Tributos::CriarAbaLeis()
{
    auto *aba = new QWidget(this);
    grdLeis = new TGradeKolt(aba);
    grdLeis->setObjectName(QStringLiteral("grdLeis"));
    grdLeis->setModel(&FCadastro.Leis());
    grdLeis->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLeis->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLeis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SincronizarGradeConjunto(grdLeis, &FCadastro.Leis());

    pnlLei = new QWidget(aba);
    edtReferencia = ftrib_Texto(pnlLei, 200);
    edtLinha = new QSpinBox(pnlLei);
    // QSpinBox defaults to 0 to 99 and clamps values outside its range, so without this a line
    // numbered 120 would show as 99 and be read back as 99.
    edtLinha->setRange(-999999, 999999);
    edtArtigo = ftrib_Texto(pnlLei, 10);
    edtParagrafo = ftrib_Texto(pnlLei, 10);
    edtInciso = ftrib_Texto(pnlLei, 35);
    edtLei = ftrib_Texto(pnlLei, 100);
    auto *campos = new QFormLayout(pnlLei);
    campos->addRow(QStringLiteral("Descrição"), edtReferencia);
    campos->addRow(QStringLiteral("Linha"), edtLinha);
    campos->addRow(QStringLiteral("Artigo"), edtArtigo);
    campos->addRow(QStringLiteral("Parágrafo"), edtParagrafo);
    campos->addRow(QStringLiteral("Inciso"), edtInciso);
    campos->addRow(QStringLiteral("Lei"), edtLei);
    pnlLei->setEnabled(false);

    btnNovoLei = ftrib_Botao(aba, QStringLiteral("&Novo"), 35);
    btnEditarLei = ftrib_Botao(aba, QStringLiteral("&Editar"), 20);
    btnExcluirLei = ftrib_Botao(aba, QStringLiteral("E&xcluir"), 22);
    btnSalvarLei = ftrib_Botao(aba, QStringLiteral("&Salvar"), 42);
    btnCancelarLei = ftrib_Botao(aba, QStringLiteral("&Cancelar"), 10);
    btnMemoriaLei = ftrib_Botao(aba, QStringLiteral("Memória"), 34);
    btnImprimirLei = ftrib_Botao(aba, QStringLiteral("&Impimir"), 32);
    // These two move through the tributes, not through the lines of the current one: Mover acts on
    // the tribute data set from either tab.
    auto *btnAnt = ftrib_Botao(aba, QString(), 12);
    auto *btnProx = ftrib_Botao(aba, QString(), 16);
    auto *btnFechar = ftrib_Botao(aba, QStringLiteral("&Fechar"), 24);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btnAnt, btnProx, btnNovoLei, btnEditarLei, btnExcluirLei, btnSalvarLei, btnCancelarLei,
                               btnMemoriaLei, btnImprimirLei})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(grdLeis, 1);
    layout->addWidget(pnlLei);
    layout->addLayout(botoes);

    // While browsing, a new current row refreshes the fields and buttons. During an edit the
    // signal is ignored, and redrawing is left to the cycle's Mudou step.
    connect(&FCadastro.Leis(), &TConjuntoDados::RegistroMudou, this, [this] {
        if (FCicloLei.Navegando())
            Botoes2();
    });
    connect(btnAnt, &QPushButton::clicked, this, [this] { Mover(-1); });
    connect(btnProx, &QPushButton::clicked, this, [this] { Mover(1); });
    connect(btnNovoLei, &QPushButton::clicked, this, &TF_Tributos::btnNovoLeiClick);
    connect(btnEditarLei, &QPushButton::clicked, this, &TF_Tributos::btnEditarLeiClick);
    connect(btnExcluirLei, &QPushButton::clicked, this, &TF_Tributos::btnExcluirLeiClick);
    connect(btnSalvarLei, &QPushButton::clicked, this, &TF_Tributos::btnSalvarLeiClick);
    connect(btnCancelarLei, &QPushButton::clicked, this, &TF_Tributos::btnCancelarLeiClick);
    connect(btnMemoriaLei, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            TF_Mem::Executa(QStringLiteral("ZEQ_TRIBUTOS_LEIS_M"), QStringLiteral("TRIBUTO"), TributoAtual(), 2,
                            QStringLiteral("KOLT_PESQ_TRLEI"), windowTitle(), TributoAtual(), QString());
        });
    });
    connect(btnImprimirLei, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { PrintGrid(*grdLeis, QStringLiteral("Relatório de Fundamento Legal"), QString(), true, 0); });
    });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    return aba;
}

// Builds two stacked pages: 0 lists the users, 1 shows the chosen user's available and blocked
// tributes side by side. btnSelecionar belongs to page 0 and btnVoltar to page 1, so code that
// changes the page must also swap their visibility.
QWidget *TF_Tributos::CriarAbaBloqueio()
{
    auto *aba = new QWidget(this);
    pgcBloqueio = new QStackedWidget(aba);

    auto *usuarios = new QWidget(pgcBloqueio);
    grdUsuarios = new QTableWidget(0, 3, usuarios);
    grdUsuarios->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Usuário"), QStringLiteral("Nome")});
    grdUsuarios->horizontalHeader()->setStretchLastSection(true);
    grdUsuarios->verticalHeader()->setVisible(false);
    grdUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUsuarios->setSelectionMode(QAbstractItemView::SingleSelection);
    grdUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layoutUsuarios = new QVBoxLayout(usuarios);
    layoutUsuarios->addWidget(new QLabel(QStringLiteral("Selecione o usuário para bloqueio ao tributo"), usuarios));
    layoutUsuarios->addWidget(grdUsuarios);

    auto *tributos = new QWidget(pgcBloqueio);
    lblUsuario = new QLabel(tributos);
    grdDisponiveis = ftrib_ListaMarcavel(tributos);
    grdBloqueados = ftrib_ListaMarcavel(tributos);
    btnBloquear = ftrib_Botao(tributos, QString(), 16);
    btnBloquear->setToolTip(QStringLiteral("Bloquear os tributos selecionados"));
    btnDesbloquear = ftrib_Botao(tributos, QString(), 12);
    btnDesbloquear->setToolTip(QStringLiteral("Desbloquear os tributos selecionados"));
    auto *setas = new QVBoxLayout;
    setas->addStretch();
    setas->addWidget(btnBloquear);
    setas->addWidget(btnDesbloquear);
    setas->addStretch();
    auto *disponiveis = new QVBoxLayout;
    disponiveis->addWidget(new QLabel(QStringLiteral("Tributos Disponíveis"), tributos));
    disponiveis->addWidget(grdDisponiveis);
    auto *bloqueados = new QVBoxLayout;
    bloqueados->addWidget(new QLabel(QStringLiteral("Tributos Bloqueados"), tributos));
    bloqueados->addWidget(grdBloqueados);
    auto *listas = new QHBoxLayout;
    listas->addLayout(disponiveis);
    listas->addLayout(setas);
    listas->addLayout(bloqueados);
    auto *layoutTributos = new QVBoxLayout(tributos);
    layoutTributos->addWidget(lblUsuario);
    layoutTributos->addLayout(listas);

    pgcBloqueio->addWidget(usuarios);
    pgcBloqueio->addWidget(tributos);

    btnSelecionar = ftrib_Botao(aba, QStringLiteral("Seleci&onar"), 11);
    btnVoltar = ftrib_Botao(aba, QStringLiteral("&Voltar"), 44);
    btnVoltar->setVisible(false);
    auto *btnFechar = ftrib_Botao(aba, QStringLiteral("&Fechar"), 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnVoltar);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(pgcBloqueio, 1);
    layout->addLayout(botoes);

    connect(btnSelecionar, &QPushButton::clicked, this, &TF_Tributos::btnSelecionarClick);
    // Both arrows share one routine; the flag tells it which list to take the checked rows from
    // and whether to block or unblock them.
    connect(btnBloquear, &QPushButton::clicked, this, [this] { Bloquear(true); });
    connect(btnDesbloquear, &QPushButton::clicked, this, [this] { Bloquear(false); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] {
        pgcBloqueio->setCurrentIndex(0);
        btnSelecionar->setVisible(true);
        btnVoltar->setVisible(false);
    });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    return aba;
}

void TF_Tributos::FormShow()
{
    TfrmCicloCadastro::FormShow();
    ExecutarAcao(this, [this] {
        AtualizaGenerator(QStringLiteral("ZEQ_TRIBUTOS_DETALHES_1"), QStringLiteral("ZEQ_TRIBUTOS_DETALHES"),
                          QStringLiteral("REFERENCIAL"));
        TCadastroTributos::GarantirColunas();
        // Outside RJ the combo stays empty, so its index stays -1 and TributoDaTela gives a null
        // IdTributoTJ.
        if (Rio) {
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(QStringLiteral("select ID_TRIBUTO_TJRJ, DS_TRIBUTO_TJRJ from ZEQ_TRIBUTOS_TJRJ order by DS_TRIBUTO_TJRJ"));
            consulta.Executar();
            // The description becomes the visible text and the id travels as the item's data,
            // which MostrarTributo searches with findData.
            while (consulta.Proximo())
                cmbTributoTJ->addItem(consulta.Valor(1).toString(), consulta.Valor(0).toInt());
        }
        FCadastro.AbrirTributos();
        TConjuntoDados &tributos = FCadastro.Tributos();
        grdTributos->setColumnHidden(grdTributos->IndiceColuna(QStringLiteral("DS_TRIBUTO_TJRJ")), !Rio);
        tributos.Primeiro();
        // Called directly so that the form is filled even if moving to the first row signals no
        // change.
        TributoMudou();
    });
    // The form starts locked; IniciarEdicao is the one place that unlocks it.
    HabilitaFormulario(false);
    Botoes();
}

// An empty result means that no tribute is selected, either because the data set is closed or
// because it has no rows; callers test for that. The const_cast is there to reach the data set
// from a const method, which only reads it.
QString TF_Tributos::TributoAtual() const
{
    const TConjuntoDados &tributos = const_cast<TF_Tributos *>(this)->FCadastro.Tributos();
    return tributos.Ativo() && tributos.rowCount() > 0 ? tributos.Valor(QStringLiteral("TRIBUTO")).toString() : QString();
}

void TF_Tributos::TributoMudou()
{
    // The row signal can arrive during an edit; reloading then would overwrite what the user has
    // typed and replace FAntes.
    if (Ciclo().EmEdicao())
        return;
    ExecutarAcao(this, [this] {
        const QString tributo = TributoAtual();
        if (tributo.isEmpty()) {
            lblTributo->setText(QStringLiteral("Tributo:"));
            // Leaves only the lambda, so Botoes2 below still runs.
            return;
        }
        FAntes = FCadastro.Ler(tributo);
        MostrarTributo(FAntes);
        lblTributo->setText(QStringLiteral("Tributo: %1").arg(FAntes.Descricao));
        FCadastro.AbrirLeis(tributo);
    });
    Botoes2();
}

void TF_Tributos::MostrarTributo(const TTributoEdicao &tributo)
{
    edtDescricao->setText(tributo.Descricao);
    cmbPagVoluntario->setCurrentIndex(tributo.PagVoluntario ? 0 : 1);
    // findData gives -1 for an id that is not in the combo, which leaves it with no selection;
    // TributoDaTela turns that back into a null value.
    cmbTributoTJ->setCurrentIndex(cmbTributoTJ->findData(tributo.IdTributoTJ));
    chkNaoMulta->setChecked(tributo.NaoAtualizarMulta);
    chkNaoJuros->setChecked(tributo.NaoAtualizarJuros);
    chkNaoCorrecao->setChecked(tributo.NaoAtualizarCorrecao);
    // Only 1 selects "Não Tributária"; another value shows as "Tributária".
    cmbNatureza->setCurrentIndex(tributo.Natureza == 1 ? 1 : 0);
    memResumo->setPlainText(tributo.Resumo);
}

TTributoEdicao TF_Tributos::TributoDaTela() const
{
    // Starts from the record as read, so what has no control on the form keeps its stored value.
    TTributoEdicao t = FAntes;
    t.Descricao = edtDescricao->text();
    t.PagVoluntario = cmbPagVoluntario->currentText().startsWith(QLatin1Char('S'));
    t.IdTributoTJ = cmbTributoTJ->currentIndex() >= 0 ? cmbTributoTJ->currentData() : QVariant();
    t.NaoAtualizarMulta = chkNaoMulta->isChecked();
    t.NaoAtualizarJuros = chkNaoJuros->isChecked();
    t.NaoAtualizarCorrecao = chkNaoCorrecao->isChecked();
    t.Natureza = cmbNatureza->currentIndex();
    t.Resumo = memResumo->toPlainText();
    return t;
}

void TF_Tributos::HabilitaFormulario(bool editar)
{
    // The list type is spelled out because the controls are of different classes and a plain
    // braced list would have no common type to deduce.
    for (QWidget *controle : QList<QWidget *>{edtDescricao, cmbPagVoluntario, cmbTributoTJ, chkNaoMulta, chkNaoJuros,
                                              chkNaoCorrecao, cmbNatureza, memResumo})
        controle->setEnabled(editar);
}

// The list of tributes given to the cycle, then the buttons drawn.
void TF_Tributos::Botoes()
{
    // The cycle is told about the list before the redraw, because EstadoMudou reads ListaVazia to
    // set the arrows.
    Ciclo().DefinirListaVazia(TributoAtual().isEmpty());
    AtualizarBotoes();
}

// What the cycle's rules do not draw: the list and the moves.
void TF_Tributos::EstadoMudou()
{
    const bool navegando = Ciclo().Navegando();
    const bool temTributos = !Ciclo().ListaVazia();
    // The grid is locked during an edit so that the row being edited stays the current one. With
    // an empty list while browsing, the grid stays enabled but both arrows are off.
    grdTributos->setEnabled(navegando);
    btnAnterior->setEnabled(navegando && temTributos);
    btnProximo->setEnabled(navegando && temTributos);
}

// Redraws the legal-basis tab from FCicloLei and the open list. The browsing buttons and the
// Salvar/Cancelar pair replace each other by visibility, while the rights and rules act through
// the enabled state.
void TF_Tributos::Botoes2()
{
    const bool temLinhas = FCadastro.Leis().Ativo() && FCadastro.Leis().rowCount() > 0;
    // Must come before the Habilitada calls below, which ask the cycle what is allowed.
    FCicloLei.DefinirListaVazia(!temLinhas);
    const bool editando = FCicloLei.EmEdicao();
    grdLeis->setEnabled(!editando);
    pnlLei->setEnabled(editando);
    btnNovoLei->setVisible(!editando);
    btnEditarLei->setVisible(!editando);
    btnExcluirLei->setVisible(!editando);
    btnMemoriaLei->setVisible(!editando);
    btnImprimirLei->setVisible(!editando);
    btnSalvarLei->setVisible(editando);
    btnCancelarLei->setVisible(editando);
    btnNovoLei->setEnabled(FCicloLei.Habilitada(TAcaoCadastro::Novo));
    btnEditarLei->setEnabled(FCicloLei.Habilitada(TAcaoCadastro::Editar));
    btnExcluirLei->setEnabled(FCicloLei.Habilitada(TAcaoCadastro::Excluir));
    // The fields follow the current line only outside an edit, so a redraw during one keeps the
    // typed text. After a cancel the same block puts the stored line back.
    if (!editando) {
        const TLeiTributo lei = LeiAtual();
        edtReferencia->setText(lei.Referencia);
        edtLinha->setValue(lei.Linha);
        edtArtigo->setText(lei.Artigo);
        edtParagrafo->setText(lei.Paragrafo);
        edtInciso->setText(lei.Inciso);
        edtLei->setText(lei.Lei);
    }
}

// Only the sign of passo counts: -1 goes to the previous tribute, and zero or more goes to the
// next.
void TF_Tributos::Mover(int passo)
{
    TConjuntoDados &tributos = FCadastro.Tributos();
    if (passo < 0)
        tributos.Anterior();
    else
        tributos.Proximo();
}

// currentChanged arrives after the tab has changed, so a move is refused by setting the old tab
// again. With a line in edit on tab 1, a click on tab 0 ends back on tab 1. The blocker keeps that
// correction from calling this method again.
void TF_Tributos::AbaMudou(int aba)
{
    if (FCicloLei.EmEdicao() && aba != ftrib_AbaLeis) {
        const QSignalBlocker quieto(pgcTributos);
        pgcTributos->setCurrentIndex(ftrib_AbaLeis);
        return;
    }
    if (Ciclo().EmEdicao() && aba != ftrib_AbaTributos) {
        const QSignalBlocker quieto(pgcTributos);
        pgcTributos->setCurrentIndex(ftrib_AbaTributos);
        return;
    }
    // Entering this tab starts again at the user list, read afresh, whatever page was left open
    // before.
    if (aba == ftrib_AbaBloqueio) {
        pgcBloqueio->setCurrentIndex(0);
        btnSelecionar->setVisible(true);
        btnVoltar->setVisible(false);
        CarregarUsuarios();
    }
}

void TF_Tributos::btnEditarClick()
{
    CicloEditar();
}

void TF_Tributos::btnSalvarClick()
{
    CicloSalvar();
}

void TF_Tributos::btnCancelarClick()
{
    CicloCancelar();
}

// Gives a default record when the lines are closed or empty. Botoes2 uses that to show no line, so
// this must not fail on an empty list.
TLeiTributo TF_Tributos::LeiAtual() const
{
    TLeiTributo lei;
    TConjuntoDados &leis = const_cast<TF_Tributos *>(this)->FCadastro.Leis();
    if (!leis.Ativo() || leis.rowCount() == 0)
        return lei;
    lei.Tributo = leis.Valor(QStringLiteral("TRIBUTO")).toString();
    lei.Linha = leis.Valor(QStringLiteral("LINHA")).toInt();
    lei.Referencia = leis.Valor(QStringLiteral("REFERENCIA")).toString();
    lei.Artigo = leis.Valor(QStringLiteral("ARTIGO")).toString();
    lei.Paragrafo = leis.Valor(QStringLiteral("PARAGRAFO")).toString();
    lei.Inciso = leis.Valor(QStringLiteral("INCISO")).toString();
    lei.Lei = leis.Valor(QStringLiteral("LEI")).toString();
    return lei;
}

TLeiTributo TF_Tributos::LeiDaTela() const
{
    // The values are matched by position, so they must follow the field order of TLeiTributo.
    // Swapping two of the texts would still compile and would store them in each other's place.
    // The tribute comes from the current row of the tribute list, not from the line.
    TLeiTributo lei{TributoAtual(), edtLinha->value(), edtReferencia->text(), edtArtigo->text(), edtParagrafo->text(),
                    edtInciso->text(), edtLei->text()};
    return lei;
}

void TF_Tributos::btnNovoLeiClick()
{
    ExecutarAcao(this, [this] {
        // The focus moves only when the cycle accepts the new line; after a refusal the panel
        // stays locked.
        if (FCicloLei.Novo())
            edtReferencia->setFocus();
    });
}

void TF_Tributos::btnEditarLeiClick()
{
    ExecutarAcao(this, [this] {
        if (FCicloLei.Editar())
            edtReferencia->setFocus();
    });
}

void TF_Tributos::btnSalvarLeiClick()
{
    ExecutarAcao(this, [this] { FCicloLei.Salvar(); });
}

void TF_Tributos::btnCancelarLeiClick()
{
    ExecutarAcao(this, [this] { FCicloLei.Cancelar(); });
}

void TF_Tributos::btnExcluirLeiClick()
{
    // The question to the user and the delete itself are the steps set in LigarCicloLei.
    ExecutarAcao(this, [this] { FCicloLei.Excluir(); });
}

void TF_Tributos::CarregarUsuarios()
{
    ExecutarAcao(this, [this] {
        // The list is loaded at each entry to the tab, so without this the users would be added
        // again below the old rows.
        grdUsuarios->setRowCount(0);
        for (const QVariantList &usuario : TCadastroTributos::UsuariosBloqueio()) {
            const int linha = grdUsuarios->rowCount();
            grdUsuarios->insertRow(linha);
            for (int coluna = 0; coluna < 3; ++coluna)
                grdUsuarios->setItem(linha, coluna, new QTableWidgetItem(usuario.value(coluna).toString()));
        }
        // Selecting the first row lets btnSelecionar work without a click on the grid.
        if (grdUsuarios->rowCount() > 0)
            grdUsuarios->selectRow(0);
    });
}

void TF_Tributos::btnSelecionarClick()
{
    const int linha = grdUsuarios->currentRow();
    // currentRow is -1 when no cell is current, and item() would then return null below.
    if (grdUsuarios->rowCount() == 0 || linha < 0) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Não existem usuários para esse módulo!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // The user code is read back from the grid text; toInt gives 0 for a text that is not a
    // number. FUsuario then serves the reads and writes of the second page, so it is set before
    // the lists are loaded.
    FUsuario = grdUsuarios->item(linha, 0)->text().toInt();
    lblUsuario->setText(grdUsuarios->item(linha, 2)->text());
    CarregarTributosUsuario();
    pgcBloqueio->setCurrentIndex(1);
    btnSelecionar->setVisible(false);
    btnVoltar->setVisible(true);
}

void TF_Tributos::CarregarTributosUsuario()
{
    // The flag picks the side: false reads the tributes open to the user, true the blocked ones.
    ExecutarAcao(this, [this] {
        ftrib_Preencher(grdDisponiveis, TCadastroTributos::TributosDoUsuario(FUsuario, false));
        ftrib_Preencher(grdBloqueados, TCadastroTributos::TributosDoUsuario(FUsuario, true));
    });
}

// Takes the checked rows from the list that matches the direction: the available ones to block,
// the blocked ones to unblock.
void TF_Tributos::Bloquear(bool bloquear)
{
    const QStringList tributos = ftrib_Marcados(bloquear ? grdDisponiveis : grdBloqueados);
    // The lambda captures locals by reference, so it must run before this method returns.
    ExecutarAcao(this, [&] { TCadastroTributos::Bloquear(FUsuario, tributos, bloquear); });
    // Both lists are read again instead of moving rows on the screen, so they show what is stored
    // and their checks are cleared.
    CarregarTributosUsuario();
}

// Saves whichever cycle is in edit through the same handlers as the buttons, so the same rules
// apply. It returns nothing; a caller that must know the outcome has to look at the cycles' state.
void TF_Tributos::SalvarAlteracoes()
{
    if (FCicloLei.EmEdicao())
        btnSalvarLeiClick();
    if (Ciclo().EmEdicao())
        btnSalvarClick();
}

// Takes the same path as the Cancelar buttons, lines first and then the tribute, and does nothing
// when neither cycle is in edit.
void TF_Tributos::DescartarAlteracoes()
{
    if (FCicloLei.EmEdicao())
        btnCancelarLeiClick();
    if (Ciclo().EmEdicao())
        btnCancelarClick();
}

#include "moc_F_Tributos.cpp"
