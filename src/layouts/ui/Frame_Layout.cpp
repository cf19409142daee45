/*
 * Manages the layouts of one document kind: lists them, edits their description, text and
 * parameters, and prints, designs, copies, imports and exports them. A host calls FrameOn with the
 * kind and its data; Configurar then reads the user's rights and loads the list. Edits run through
 * FCiclo, whose steps (DefinirPassos) fill FEdicao from the database and save it, while
 * Qu_Relatorios only feeds the list and the detail. Actions that change the list end in a reload,
 * and LinhaMudou brings the detail and the buttons back into step. Most changing actions pass
 * through ProtegerGerencia, which needs the management right.
 */
#include "Frame_Layout.h"

#include "AcaoJanela.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_EditParam.h"
#include "F_Imprime_Rel_Gerado.h"
#include "F_Padrao.h"
#include "GradeKolt.h"
#include "Info.h"
#include "RelatoriosEspecificos.h"
#include "SincronizaGrade.h"
#include "TrocaLayouts.h"
#include "frmMarcaDagua.h"
#include "frmPadraoSelecao.h"
#include "frmSelecaoPasta.h"
#include "frmUsuariosXML.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Table and key column for which the users dialog keeps its choice of users.
const QString framel_Tabela = QStringLiteral("uve_relatorios_especificos");
const QString framel_Chave = QStringLiteral("referencial");
const QString framel_FiltroRel = QStringLiteral("Relatórios (*.rel);;Todos os Arquivos (*)");
// Inactive layouts are drawn in silver.
const QColor framel_Prata(192, 192, 192);

// The object name lets a button be found by name and is the same as that of its member.
QPushButton *framel_Botao(QWidget *dono, const QString &texto, const QString &nome)
{
    auto *botao = new QPushButton(texto, dono);
    botao->setObjectName(nome);
    return botao;
}

// The fields of the list: only the key and the description show.
void framel_DefinirCampos(TConjuntoDados &lista)
{
    lista.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Código"), true, 0, 8));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 40, 40));
    // The fields from here on are hidden in the grid but read by the frame: PARAMETROS for the
    // tribute marks, APLICACAO and the two print fields for the detail, TIPO and ST_RELATORIO for
    // the options menu.
    lista.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QString(), false));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QString(), false));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("PARAMETROS"), QMetaType::QString, QString(), false));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("APLICACAO"), QMetaType::QString, QString(), false));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("PADRAO"), QMetaType::Int, QString(), false));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("ULTIMA_IMPRESSAO"), QMetaType::QDateTime, QString(), false));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("NUMERO_IMPRESSAO"), QMetaType::Int, QString(), false));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("ST_RELATORIO"), QMetaType::Int, QString(), false));
}

// A row from before the activity column (null) counts as active.
bool framel_Inativo(const QVariant &st)
{
    // Only a stored 0 means inactive: null gives false, 1 gives false, 0 gives true.
    return !st.isNull() && st.isValid() && st.toInt() == 0;
}

} // namespace

TFrame_Layout::TFrame_Layout(QWidget *pai)
    : QFrame(pai)
{
    setObjectName(QStringLiteral("Frame_Layout"));
    Qu_Relatorios = new TConjuntoDados(QStringLiteral("Qu_Relatorios"), this);
    framel_DefinirCampos(*Qu_Relatorios);

    gbLayouts = new QGroupBox(QStringLiteral("Layouts Definidos"), this);
    grdRelatorios = new TGradeKolt(gbLayouts);
    grdRelatorios->setObjectName(QStringLiteral("grdRelatorios"));
    grdRelatorios->setModel(Qu_Relatorios);
    grdRelatorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected because copying, exporting and the users dialog work on a
    // batch; the other actions use the current row.
    grdRelatorios->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRelatorios->horizontalHeader()->setStretchLastSection(true);
    grdRelatorios->DefinirCorLinha([this](int linha) {
        // The status is read by row number straight from the data set, without moving its current
        // record. A move here would fire RegistroMudou while the grid is painting.
        const int coluna = Qu_Relatorios->IndiceCampo(QStringLiteral("ST_RELATORIO"));
        return framel_Inativo(Qu_Relatorios->data(Qu_Relatorios->index(linha, coluna), Qt::EditRole)) ? framel_Prata
                                                                                                       : QColor();
    });
    // A disabled list (a row is being edited) takes the button face.
    QPalette paleta = grdRelatorios->palette();
    paleta.setColor(QPalette::Disabled, QPalette::Base, paleta.color(QPalette::Button));
    grdRelatorios->setPalette(paleta);
    SincronizarGradeConjunto(grdRelatorios, Qu_Relatorios);
    auto *lista = new QVBoxLayout(gbLayouts);
    lista->addWidget(grdRelatorios);

    // The buttons must exist before the bottom row is laid out, and the menu before the first
    // Recarregar, which reads mnExibirInativos.
    CriarBotoes();
    CriarMenuOpcoes();

    auto *superior = new QHBoxLayout;
    superior->addWidget(gbLayouts, 3);
    superior->addWidget(CriarDetalhe(), 2);
    auto *inferior = new QHBoxLayout;
    for (QPushButton *botao : {BT_Opcoes, BT_Novo, BT_Editar, BT_EditarRel, BT_Excluir, BT_Salvar, BT_Cancelar,
                               BT_Imprimir, BT_Visualizar, BT_Param})
        inferior->addWidget(botao);
    inferior->addStretch();
    pnlFechar = new QWidget(this);
    pnlFechar->setObjectName(QStringLiteral("pnlFechar"));
    auto *fechar = new QHBoxLayout(pnlFechar);
    fechar->setContentsMargins(0, 0, 0, 0);
    fechar->addWidget(BT_Fechar);
    inferior->addWidget(pnlFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(superior, 1);
    layout->addLayout(inferior);

    // Connected once the detail exists, because LinhaMudou writes into its widgets.
    connect(Qu_Relatorios, &TConjuntoDados::RegistroMudou, this, &TFrame_Layout::LinhaMudou);
    // The steps are set before the first Botoes, so the cycle has them from its first use.
    DefinirPassos();
    Botoes();
}

TFrame_Layout::~TFrame_Layout() = default;

// Builds the right-hand side and sets the members for its widgets. It has to run before Botoes or
// LinhaMudou, which use those widgets without testing for null.
QWidget *TFrame_Layout::CriarDetalhe()
{
    auto *detalhe = new QWidget(this);
    mmAplicacao = new QPlainTextEdit(detalhe);
    mmAplicacao->setObjectName(QStringLiteral("mmAplicacao"));
    gbTributos = new QGroupBox(QStringLiteral("Tributos"), detalhe);
    lstTributos = new QListWidget(gbTributos);
    lstTributos->setObjectName(QStringLiteral("lstTributos"));
    // Which tributes the layout serves is kept by other modules of the
    // suite: here the list only shows them.
    lstTributos->setSelectionMode(QAbstractItemView::NoSelection);
    auto *tributos = new QVBoxLayout(gbTributos);
    tributos->addWidget(lstTributos);
    edDescricao = new QLineEdit(detalhe);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    // The same 40 characters as the DESCRICAO field of the list.
    edDescricao->setMaxLength(40);
    lblUltimaImpressao = new QLabel(detalhe);
    lblUltimaImpressao->setObjectName(QStringLiteral("lblUltimaImpressao"));
    lblNumeroImpressoes = new QLabel(detalhe);
    lblNumeroImpressoes->setObjectName(QStringLiteral("lblNumeroImpressoes"));

    auto *aplicacao = new QLabel(QStringLiteral("Aplicação:"), detalhe);
    auto *layout = new QVBoxLayout(detalhe);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(aplicacao);
    layout->addWidget(mmAplicacao, 1);
    layout->addWidget(gbTributos, 1);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Descrição"), edDescricao);
    campos->addRow(QStringLiteral("Última Impressão"), lblUltimaImpressao);
    campos->addRow(QStringLiteral("Número de Impressões"), lblNumeroImpressoes);
    layout->addLayout(campos);
    return detalhe;
}

void TFrame_Layout::CriarBotoes()
{
    BT_Opcoes = framel_Botao(this, QStringLiteral("&Opções"), QStringLiteral("BT_Opcoes"));
    BT_Novo = framel_Botao(this, QStringLiteral("&Novo"), QStringLiteral("BT_Novo"));
    BT_Editar = framel_Botao(this, QStringLiteral("E&ditar"), QStringLiteral("BT_Editar"));
    BT_EditarRel = framel_Botao(this, QStringLiteral("&Relatório"), QStringLiteral("BT_EditarRel"));
    BT_Excluir = framel_Botao(this, QStringLiteral("E&xcluir"), QStringLiteral("BT_Excluir"));
    BT_Salvar = framel_Botao(this, QStringLiteral("Sal&var"), QStringLiteral("BT_Salvar"));
    BT_Cancelar = framel_Botao(this, QStringLiteral("Canc&elar"), QStringLiteral("BT_Cancelar"));
    BT_Imprimir = framel_Botao(this, QStringLiteral("Im&primir"), QStringLiteral("BT_Imprimir"));
    BT_Visualizar = framel_Botao(this, QStringLiteral("&Visualizar"), QStringLiteral("BT_Visualizar"));
    BT_Param = framel_Botao(this, QStringLiteral("Para&m."), QStringLiteral("BT_Param"));
    BT_Fechar = framel_Botao(this, QStringLiteral("&Fechar"), QStringLiteral("BT_Fechar"));
    connect(BT_Opcoes, &QPushButton::clicked, this, &TFrame_Layout::BT_OpcoesClick);
    connect(BT_Novo, &QPushButton::clicked, this, &TFrame_Layout::BT_NovoClick);
    connect(BT_Editar, &QPushButton::clicked, this, &TFrame_Layout::BT_EditarClick);
    connect(BT_EditarRel, &QPushButton::clicked, this, &TFrame_Layout::BT_EditarRelClick);
    connect(BT_Excluir, &QPushButton::clicked, this, &TFrame_Layout::BT_ExcluirClick);
    connect(BT_Salvar, &QPushButton::clicked, this, &TFrame_Layout::BT_SalvarClick);
    connect(BT_Cancelar, &QPushButton::clicked, this, &TFrame_Layout::BT_CancelarClick);
    connect(BT_Imprimir, &QPushButton::clicked, this, &TFrame_Layout::BT_ImprimirClick);
    connect(BT_Visualizar, &QPushButton::clicked, this, &TFrame_Layout::BT_VisualizarClick);
    connect(BT_Param, &QPushButton::clicked, this, &TFrame_Layout::BT_ParamClick);
    connect(BT_Fechar, &QPushButton::clicked, this, &TFrame_Layout::BT_FecharClick);
}

void TFrame_Layout::CriarMenuOpcoes()
{
    mnOpcoes = new QMenu(this);
    mnOpcoes->setObjectName(QStringLiteral("mnOpcoes"));
    mnCopiar = mnOpcoes->addAction(QStringLiteral("Copiar"));
    mnImportar = mnOpcoes->addAction(QStringLiteral("Importar"));
    mnExportar = mnOpcoes->addAction(QStringLiteral("Exportar"));
    mnOpcoes->addSeparator();
    mnMarcaDagua = mnOpcoes->addAction(QStringLiteral("Marca d'água"));
    mnUsuarios = mnOpcoes->addAction(QStringLiteral("Usuários"));
    mnOpcoes->addSeparator();
    mnExibirInativos = mnOpcoes->addAction(QStringLiteral("Exibir inativos"));
    // The check mark is the only place this choice is kept; Recarregar reads it at each load.
    mnExibirInativos->setCheckable(true);
    mnAtivacao = mnOpcoes->addAction(QStringLiteral("Inativar"));
    mnDefinirTipo = mnOpcoes->addAction(QStringLiteral("Definir Tipo"));
    connect(mnCopiar, &QAction::triggered, this, &TFrame_Layout::mnCopiarClick);
    connect(mnImportar, &QAction::triggered, this, &TFrame_Layout::mnImportarClick);
    connect(mnExportar, &QAction::triggered, this, &TFrame_Layout::mnExportarClick);
    connect(mnMarcaDagua, &QAction::triggered, this, &TFrame_Layout::mnMarcaDaguaClick);
    connect(mnUsuarios, &QAction::triggered, this, &TFrame_Layout::mnUsuariosClick);
    connect(mnExibirInativos, &QAction::triggered, this, &TFrame_Layout::mnExibirInativosClick);
    connect(mnAtivacao, &QAction::triggered, this, &TFrame_Layout::mnAtivacaoClick);
    connect(mnDefinirTipo, &QAction::triggered, this, &TFrame_Layout::mnDefinirTipoClick);
}

// ---- Binding

void TFrame_Layout::FrameOn(int ATipoRelatorio, TConjuntoDados *ARxQuery, bool AFechar)
{
    pnlFechar->setVisible(AFechar);
    FTipoRelatorio = ATipoRelatorio;
    // One of the two sources is set and the other cleared, since Imprimir picks its call by
    // whether FTB_Dados is null. A leftover from an earlier binding would print the wrong data.
    FTB_Dados = ARxQuery;
    FTabelas.clear();
    ExecutarAcao(this, [this] {
        AbrirDados();
        Configurar();
    }, QStringLiteral("Atenção"));
}

// Binds to several data sets. Unlike the variant for one data set, it does not open them: they are
// used in the state the host hands them over.
void TFrame_Layout::FrameOn(int ATipoRelatorio, const QList<TConjuntoDados *> &ATabelas, bool AFechar)
{
    pnlFechar->setVisible(AFechar);
    FTipoRelatorio = ATipoRelatorio;
    FTB_Dados = nullptr;
    FTabelas = ATabelas;
    ExecutarAcao(this, [this] { Configurar(); }, QStringLiteral("Atenção"));
}

// The host's one data set is opened when it is not: from its statement,
// or empty from its fields when it lives in memory.
void TFrame_Layout::AbrirDados()
{
    // A data set that is already open keeps its rows and its position.
    if (FTB_Dados == nullptr || FTB_Dados->Ativo())
        return;
    if (FTB_Dados->SQL().isEmpty())
        FTB_Dados->CriarDados();
    else
        FTB_Dados->Abrir();
}

void TFrame_Layout::Configurar()
{
    // A new binding drops a row left in edit.
    FCiclo.Cancelar();
    FEdicao = TLayoutEdicao();
    FChavesAcesso = ChaveDesignerPadrao();
    // FGerencia decides whether layouts may be changed at all; FChaveAuditoria goes with each
    // TGerenciaLayouts made by the steps. Both are read again at each binding.
    FGerencia = ConfAcessos1().Conferir(FChavesAcesso);
    FChaveAuditoria = ConfAcessos1().ConferirChaves(FChavesAcesso);
    gbTributos->setVisible(TributosVisiveis(FTipoRelatorio));
    // isVisibleTo ignores whether the frame itself is on screen yet. isVisible would be false for
    // a frame bound before its window is shown, and the tributes would stay empty.
    if (gbTributos->isVisibleTo(this))
        PreencherTributos();
    if (!FCampoUsuarios) {
        // Done once per frame. The flag is set only after the call returns, so a call that throws
        // is tried again at the next binding.
        GarantirCampoUsuariosLayouts();
        FCampoUsuarios = true;
    }
    // Comes after PreencherTributos, because the load ends in LinhaMudou, which ticks the items
    // just created.
    Recarregar(0);
    Botoes();
}

void TFrame_Layout::PreencherTributos()
{
    lstTributos->clear();
    for (const TTributoLayout &tributo : TributosDoModulo()) {
        auto *item = new QListWidgetItem(tributo.Texto, lstTributos);
        item->setData(Qt::UserRole, tributo.Codigo);
        // These flags replace the default ones and leave out ItemIsUserCheckable, so the boxes
        // show a state the user cannot toggle. A tribute that is not enabled is drawn greyed.
        item->setFlags(tributo.Habilitado ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        item->setCheckState(Qt::Unchecked);
    }
}

// ---- The list

void TFrame_Layout::Recarregar(int referencial)
{
    // Loads the list for the bound kind, with or without the inactive layouts, then moves to the
    // given id; 0 means there is no row to go back to.
    AbrirListaLayouts(*Qu_Relatorios, FTipoRelatorio, mnExibirInativos->isChecked());
    if (referencial != 0)
        Qu_Relatorios->Localizar(QStringLiteral("REFERENCIAL"), referencial);
    // Called directly, so the detail is refreshed even when the load or the search leaves the
    // record where it was and no signal comes.
    LinhaMudou();
}

void TFrame_Layout::RecarregarNaPosicao()
{
    // The id is read before the reload, as the argument, so the same layout is current again
    // afterwards even if its row number has changed.
    Recarregar(ReferencialAtual());
}

int TFrame_Layout::ReferencialAtual() const
{
    // 0 stands for "no layout": a closed list gives it, and so does a null key. Callers test for 0
    // before acting.
    return Qu_Relatorios->Ativo() ? Qu_Relatorios->Valor(QStringLiteral("REFERENCIAL")).toInt() : 0;
}

QList<int> TFrame_Layout::ReferenciaisSelecionados() const
{
    QList<int> referenciais;
    const int coluna = Qu_Relatorios->IndiceCampo(QStringLiteral("REFERENCIAL"));
    for (int linha : grdRelatorios->LinhasSelecionadasOrigem())
        referenciais.append(Qu_Relatorios->data(Qu_Relatorios->index(linha, coluna), Qt::EditRole).toInt());
    // With no row selected the current one is used, so the batch actions also work on a single
    // layout. Two selected rows give two ids, none gives the current id, and an empty list gives
    // an empty result.
    if (referenciais.isEmpty() && ReferencialAtual() != 0)
        referenciais.append(ReferencialAtual());
    return referenciais;
}

void TFrame_Layout::LinhaMudou()
{
    // Kept for the audit of the designer, which names the layout after it has been edited.
    Rel_Layout = Qu_Relatorios->Valor(QStringLiteral("DESCRICAO")).toString().trimmed();
    // The tributes are part of the layout's parameter text; each item is ticked when its code is
    // found among them.
    const QString tributos =
        LerParametrosLayout(Qu_Relatorios->Valor(QStringLiteral("PARAMETROS")).toString()).Tributos;
    for (int i = 0; i < lstTributos->count(); ++i) {
        QListWidgetItem *item = lstTributos->item(i);
        item->setCheckState(TributoMarcado(item->data(Qt::UserRole).toString(), tributos) ? Qt::Checked
                                                                                           : Qt::Unchecked);
    }
    // During an edit the detail holds what the user typed, and a record change must not overwrite
    // it. The cycle's own steps update the detail in that state.
    if (FCiclo.Navegando()) {
        MostrarLinha();
        Botoes();
    }
}

// The row of the list in the detail.
void TFrame_Layout::MostrarLinha()
{
    edDescricao->setText(Qu_Relatorios->Valor(QStringLiteral("DESCRICAO")).toString().trimmed());
    mmAplicacao->setPlainText(Qu_Relatorios->Valor(QStringLiteral("APLICACAO")).toString());
    // A layout without a recorded print shows blanks instead of an invented date or a zero. A date
    // shows day first, for example 05/03/2024 14:07:09.
    const QVariant ultima = Qu_Relatorios->Valor(QStringLiteral("ULTIMA_IMPRESSAO"));
    lblUltimaImpressao->setText(ultima.isNull() ? QString()
                                                : ultima.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    const QVariant numero = Qu_Relatorios->Valor(QStringLiteral("NUMERO_IMPRESSAO"));
    lblNumeroImpressoes->setText(numero.isNull() ? QString() : QString::number(numero.toInt()));
}

// Passes the two facts the cycle cannot know by itself, the right and whether the list is empty,
// and then redraws. It must run after either of them changes; the Mudou step only redraws with the
// values already given.
void TFrame_Layout::Botoes()
{
    FCiclo.DefinirGerencia(FGerencia);
    FCiclo.DefinirListaVazia(Qu_Relatorios->Quantidade() == 0);
    DesenharBotoes();
}

// "&Opções" goes with "&Novo", "&Relatório" with "E&ditar", "Im&primir"
// with "&Visualizar"; "Para&m." with the detail of the row in edit.
void TFrame_Layout::DesenharBotoes()
{
    const bool navegando = FCiclo.Navegando();
    const bool novo = FCiclo.Habilitada(TAcaoCadastro::Novo);
    BT_Novo->setEnabled(novo);
    BT_Opcoes->setEnabled(novo);
    // Two sets of buttons take turns: options, preview and print while browsing, save and cancel
    // while editing.
    BT_Opcoes->setVisible(navegando);
    for (QPushButton *botao : {BT_Editar, BT_EditarRel})
        botao->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Editar));
    BT_Excluir->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Excluir));
    for (QPushButton *botao : {BT_Visualizar, BT_Imprimir}) {
        botao->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Imprimir));
        botao->setVisible(navegando);
    }
    BT_Fechar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Fechar));
    for (QPushButton *botao : {BT_Salvar, BT_Cancelar}) {
        // Cancelling follows the save permission, so both are enabled together.
        botao->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Salvar));
        botao->setVisible(!navegando);
    }
    const bool detalhes = FCiclo.Habilitada(TAcaoCadastro::Detalhes);
    BT_Param->setEnabled(detalhes);
    grdRelatorios->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Lista));
    edDescricao->setEnabled(detalhes);
    mmAplicacao->setEnabled(detalhes);
    // Each redraw during an edit puts the cursor in the description, so a new or opened row is
    // ready for typing.
    if (detalhes)
        edDescricao->setFocus();
}

// ---- Editing a row

void TFrame_Layout::DefinirPassos()
{
    // Tells the cycle what each stage does here; the cycle decides when a stage runs.
    // TGerenciaLayouts is made afresh in each step because the kind and the audit key change with
    // each binding, while the steps are set only once.
    TCicloCadastro::TPassos &passos = FCiclo.Passos;
    passos.Inserir = [this] {
        // The new layout exists only in FEdicao until it is saved, and the detail is cleared of
        // the row shown before.
        FEdicao = TGerenciaLayouts(FTipoRelatorio, FChaveAuditoria).Novo();
        edDescricao->clear();
        mmAplicacao->clear();
        lblUltimaImpressao->clear();
        lblNumeroImpressoes->clear();
    };
    passos.Editar = [this] {
        // The layout is read by its id and the detail is filled from that result, not from the
        // list, whose rows may be older.
        FEdicao = TGerenciaLayouts(FTipoRelatorio, FChaveAuditoria).Editar(ReferencialAtual());
        edDescricao->setText(FEdicao.Descricao);
        mmAplicacao->setPlainText(FEdicao.Aplicacao);
    };
    passos.Gravar = [this](TOperacao) {
        // The widgets are copied into FEdicao only now, so until the save they hold the only copy
        // of the typed text. The parameters are already there, put in by BT_ParamClick. Inserting
        // and editing save the same way, so the operation is not looked at.
        FEdicao.Descricao = edDescricao->text();
        FEdicao.Aplicacao = mmAplicacao->toPlainText();
        TGerenciaLayouts(FTipoRelatorio, FChaveAuditoria).Salvar(FEdicao);
    };
    passos.Gravado = [this] {
        // The id is taken before FEdicao is reset, so the reload can land on the layout just
        // saved.
        xCodOld = FEdicao.Referencial;
        FEdicao = TLayoutEdicao();
        Recarregar(xCodOld);
    };
    passos.Cancelar = [this] {
        FEdicao = TLayoutEdicao();
        // Puts the list's current row back in place of the discarded typing.
        MostrarLinha();
    };
    passos.ConfirmarExclusao = [] {
        return Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Confirma Exclusão do Relatório?"));
    };
    passos.Excluir = [this] {
        // The name is read from the row before deletion and handed over with the id. The reload
        // then takes 0, since the deleted id can no longer be found.
        Rel_Layout = Qu_Relatorios->Valor(QStringLiteral("DESCRICAO")).toString().trimmed();
        TGerenciaLayouts(FTipoRelatorio, FChaveAuditoria).Excluir(ReferencialAtual(), Rel_Layout);
        Recarregar(0);
    };
    passos.Mudou = [this] { DesenharBotoes(); };
}

void TFrame_Layout::BT_NovoClick()
{
    ProtegerGerencia([this] { FCiclo.Novo(); });
}

void TFrame_Layout::BT_EditarClick()
{
    ProtegerGerencia([this] { FCiclo.Editar(); });
}

void TFrame_Layout::BT_ParamClick()
{
    ExecutarAcao(this, [this] {
        // Parameters can be changed only on a row in edit. They stay in FEdicao until the save, so
        // cancelling the edit drops them too.
        if (!FCiclo.EmEdicao())
            return;
        // The editor hands back only the user parameters; the other lines
        // (TipoRel, Tributos...) must survive it.
        FEdicao.Parametros = MesclarParametros(EditParams(FEdicao.Parametros, Info.Modulo), FEdicao.Parametros);
    }, QStringLiteral("Atenção"));
}

// A refused save (no description, the server) shows its message and
// leaves the row in edit, back on its description.
void TFrame_Layout::BT_SalvarClick()
{
    // Tests the right itself instead of using ProtegerGerencia, because the save has its own title
    // and warning icon. Without the right nothing is saved and nothing is shown.
    if (!FGerencia)
        return;
    ExecutarAcao(this, [this] { FCiclo.Salvar(); }, QStringLiteral("Atenção!!!"), IDialogos::TIcone::Aviso);
    if (FCiclo.EmEdicao())
        edDescricao->setFocus();
}

void TFrame_Layout::BT_CancelarClick()
{
    // Needs no management right: leaving an edit changes nothing that is stored.
    ExecutarAcao(this, [this] { FCiclo.Cancelar(); }, QStringLiteral("Atenção"));
}

void TFrame_Layout::BT_ExcluirClick()
{
    ProtegerGerencia([this] { FCiclo.Excluir(); });
}

// ---- Printing and the designer

void TFrame_Layout::Imprimir(int modo)
{
    // Shared by preview, print and designer, which differ only in modo. An empty list has no
    // layout id, so the call does nothing.
    const int referencial = ReferencialAtual();
    if (referencial == 0)
        return;
    // Chooses between the sources set by the two FrameOn variants: the single data set when there
    // is one, otherwise the list of tables.
    if (FTB_Dados != nullptr)
        ImprimeRel(referencial, *FTB_Dados, modo, 0, -1, 1, QString(), 0);
    else
        ImprimeRel(referencial, FTabelas, modo, 0, -1, 1, QString(), 0, 2);
}

void TFrame_Layout::BT_VisualizarClick()
{
    ExecutarAcao(this, [this] {
        Imprimir(mdVisualizar);
        // Reading the list again brings in the last print date and the print count as now stored,
        // and the user stays on the same layout.
        RecarregarNaPosicao();
    }, QStringLiteral("Atenção"));
}

void TFrame_Layout::BT_ImprimirClick()
{
    ExecutarAcao(this, [this] {
        Imprimir(mdImprimir);
        RecarregarNaPosicao();
    }, QStringLiteral("Atenção"));
}

void TFrame_Layout::BT_EditarRelClick()
{
    ProtegerGerencia([this] {
        if (ReferencialAtual() == 0)
            return;
        // The designer opens on the current layout with the host's data, so its fields are
        // available there. The audit entry is written after the call returns, under the name
        // LinhaMudou kept; if the call throws, no entry is written.
        Imprimir(mdDesigner);
        TGerenciaLayouts(FTipoRelatorio, FChaveAuditoria).AuditarDesigner(Rel_Layout);
    });
}

void TFrame_Layout::BT_FecharClick()
{
    // The module window around the frame (inside the main window's area,
    // whose top window is the main window itself), else a dialog holding it.
    for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        // The search goes up from the nearest parent, so the innermost module window is closed,
        // through its own FecharJanela.
        if (auto *janela = qobject_cast<TF_Padrao *>(w)) {
            janela->FecharJanela();
            return;
        }
    }
    // When the frame has no window around it, window() is the frame itself and nothing is closed.
    if (QWidget *janela = window(); janela != this)
        janela->close();
}

// ---- The options menu

void TFrame_Layout::BT_OpcoesClick()
{
    if (!FGerencia)
        return;
    // The menu is brought into step with the current row just before it opens, so nothing else has
    // to refresh its items.
    PrepararOpcoes();
    // Opens at the button's lower left corner.
    mnOpcoes->exec(BT_Opcoes->mapToGlobal(QPoint(0, BT_Opcoes->height())));
}

void TFrame_Layout::PrepararOpcoes()
{
    const bool linhas = Qu_Relatorios->Quantidade() > 0;
    // A null status counts as 1, active, the same rule framel_Inativo uses for the row colour.
    const TOpcoesLayout o = OpcoesLayout(linhas, Qu_Relatorios->Valor(QStringLiteral("ST_RELATORIO")).isNull()
                                                     ? 1
                                                     : Qu_Relatorios->Valor(QStringLiteral("ST_RELATORIO")).toInt(),
                                         Qu_Relatorios->Valor(QStringLiteral("TIPO")).toInt());
    mnCopiar->setEnabled(o.Copiar);
    // Exporting has the same condition as copying.
    mnExportar->setEnabled(o.Copiar);
    // Importing needs no existing row, so it also works on an empty list.
    mnImportar->setEnabled(true);
    mnMarcaDagua->setEnabled(linhas);
    mnAtivacao->setText(o.TextoAtivacao);
    mnAtivacao->setEnabled(linhas);
    mnDefinirTipo->setVisible(o.DefinirTipoVisivel);
    mnDefinirTipo->setEnabled(o.DefinirTipo);
}

void TFrame_Layout::mnCopiarClick()
{
    ProtegerGerencia([this] {
        // The ids are collected before copying, because the reload afterwards rebuilds the rows
        // the selection points to.
        const QList<int> referenciais = ReferenciaisSelecionados();
        if (referenciais.isEmpty())
            return;
        CopiarLayouts(referenciais, FTipoRelatorio);
        RecarregarNaPosicao();
    });
}

void TFrame_Layout::mnImportarClick()
{
    // Tested before the file dialog opens, so a user without the right is not asked for files in
    // vain.
    if (!FGerencia)
        return;
    QFileDialog dialogo(this, QStringLiteral("Importar Relatórios"));
    dialogo.setFileMode(QFileDialog::ExistingFiles);
    dialogo.setNameFilter(framel_FiltroRel);
    dialogo.setDefaultSuffix(QStringLiteral("rel"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    ImportarArquivos(dialogo.selectedFiles());
}

void TFrame_Layout::ImportarArquivos(const QStringList &arquivos)
{
    // Takes the file list separately from the dialog and tests the right again, so it also holds
    // when called without the menu handler.
    ProtegerGerencia([&] {
        ImportarLayouts(arquivos, FTipoRelatorio);
        RecarregarNaPosicao();
    });
}

void TFrame_Layout::mnExportarClick()
{
    if (!FGerencia || ReferenciaisSelecionados().isEmpty())
        return;
    // Several layouts go to a folder, one to a file the user names. With three rows selected a
    // folder is asked for; with one, or with only the current row, the save dialog opens. An empty
    // folder path means nothing was chosen and ends the export.
    if (ReferenciaisSelecionados().size() > 1) {
        const QString pasta = TfrmSelecaoPasta::SelecionarCaminho();
        if (!pasta.isEmpty())
            ExportarParaPasta(pasta);
        return;
    }
    QFileDialog dialogo(this, QStringLiteral("Exportar Relatórios"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilter(framel_FiltroRel);
    dialogo.setDefaultSuffix(QStringLiteral("rel"));
    // Suggests a file name made from the layout's description.
    dialogo.selectFile(NomeArquivoLayout(Qu_Relatorios->Valor(QStringLiteral("DESCRICAO")).toString().trimmed()));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    ExportarPara(dialogo.selectedFiles().constFirst());
}

void TFrame_Layout::ExportarPara(const QString &arquivo)
{
    ProtegerGerencia([&] {
        ExportarLayout(ReferencialAtual(), arquivo);
        Botoes();
    });
}

void TFrame_Layout::ExportarParaPasta(const QString &pasta)
{
    ProtegerGerencia([&] {
        // The selection is read again here, when the export runs, and no reload follows, so the
        // selected rows stay as they are.
        ExportarLayouts(ReferenciaisSelecionados(), pasta);
        Botoes();
    });
}

void TFrame_Layout::mnMarcaDaguaClick()
{
    ProtegerGerencia([this] {
        if (ReferencialAtual() != 0)
            TfrmMarcaDagua::Abrir(ReferencialAtual(), FGerencia, this);
    });
}

void TFrame_Layout::mnUsuariosClick()
{
    ProtegerGerencia([this] {
        const QList<int> referenciais = ReferenciaisSelecionados();
        if (referenciais.isEmpty())
            return;
        bool mudou = false;
        // One layout opens the dialog on its own users; several go in one batch, with their ids as
        // text. Ids 12 and 15, for example, become "12" and "15".
        if (referenciais.size() == 1) {
            mudou = TfrmUsuariosXML::Abrir(referenciais.constFirst(), framel_Tabela, framel_Chave);
        } else {
            QStringList ids;
            for (int referencial : referenciais)
                ids.append(QString::number(referencial));
            mudou = TfrmUsuariosXML::AbrirLote(ids, framel_Tabela, framel_Chave);
        }
        // The list is read again only when the dialog reports a change.
        if (mudou)
            RecarregarNaPosicao();
    });
}

void TFrame_Layout::mnExibirInativosClick()
{
    // The menu item has already switched its own check mark when this runs, so the reload picks up
    // the new value. It only changes what is listed and is not tied to the management right.
    ExecutarAcao(this, [this] { RecarregarNaPosicao(); }, QStringLiteral("Atenção"));
}

void TFrame_Layout::mnAtivacaoClick()
{
    ProtegerGerencia([this] {
        if (ReferencialAtual() == 0)
            return;
        // One action serves both directions, and the reload then brings the new status to the row
        // colour and to the text of the menu item.
        TGerenciaLayouts(FTipoRelatorio, FChaveAuditoria).AlternarAtivo(ReferencialAtual());
        RecarregarNaPosicao();
    });
}

void TFrame_Layout::mnDefinirTipoClick()
{
    ProtegerGerencia([this] {
        // The id is kept in a variable because the selection dialog runs in between; the type and
        // the reload must both go to the layout the user started from.
        const int referencial = ReferencialAtual();
        if (referencial == 0)
            return;
        TConjuntoDados tipos(QStringLiteral("qryTipos"));
        tipos.DefinirSQL(TGerenciaLayouts::SQLTiposDocumento());
        tipos.Abrir();
        // The dialog works on the local data set and leaves it on the chosen record, whose ID is
        // read below. Cancelling writes nothing.
        if (!TfrmPadraoSelecao::SelecionarRegistro(QStringLiteral("Definir Tipo"), QStringLiteral("ID"), tipos))
            return;
        TGerenciaLayouts(FTipoRelatorio, FChaveAuditoria).GravarTipoRel(referencial, tipos.Valor(QStringLiteral("ID")).toInt());
        Recarregar(referencial);
    });
}

// ---- Errors

void TFrame_Layout::ProtegerGerencia(const std::function<void()> &acao)
{
    // The common entry for actions that need the management right. Without it the action is
    // skipped without a message, which also covers calls that do not come from a disabled button.
    // With it, errors are handled by ExecutarAcao under one title.
    if (FGerencia)
        ExecutarAcao(this, acao, QStringLiteral("Atenção"));
}
