/*
 * Maintains groups of procedures, the procedures of the current group and their rich text
 * documents. Moving to another group fires RegistroMudou on FGrupos, which reloads FProcedimentos;
 * moving in that list refreshes the read-only view. The open page decides which of the two lists
 * the inherited cycle works on, so a page change goes through ListaMudou to refresh the buttons.
 * An edit swaps the page's grid for its editors, keeps the old code in FCodigoAntigo and, once
 * written, leaves the new one in FGravado so that the reload can find the row. The document text
 * has a path of its own, in btnDocumentoClick.
 */
#include "F_Procedimentos.h"
#include "QReport1_Procedim.h"

#include "AcaoJanela.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "EditorTextoRico.h"
#include "Excecoes.h"
#include "LeitorRTF.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "SincronizaGrade.h"
#include "frmVisualizarRelatorio.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString fproc_CAPTION = QStringLiteral("Normas e Procedimentos");

// Shows a stored document (RTF, or plain text kept from before) read-only.
// A document that does not read shows its stored text as it is.
void fproc_MostrarDocumento(QTextEdit *editor, const QString &documento)
{
    // Only an unreadable document is handled here; other exceptions pass on to the caller.
    try {
        const TDocumentoRico lido = LerTextoOuRTF(documento);
        // The copy belongs to the editor, which deletes the one it showed
        // before.
        editor->setDocument(lido.Corpo().clone(editor));
    } catch (const ETextoRicoInvalido &) {
        editor->setPlainText(documento);
    }
}

QPushButton *fproc_Botao(QWidget *dono, const QString &texto, const QString &nome)
{
    auto *botao = new QPushButton(texto, dono);
    botao->setObjectName(nome);
    return botao;
}

QLineEdit *fproc_Editor(QWidget *dono, const QString &nome, int tamanho)
{
    auto *editor = new QLineEdit(dono);
    editor->setObjectName(nome);
    editor->setMaxLength(tamanho);
    return editor;
}

// Nine digits at most, so the largest code, 999999999, fits in a 32-bit int and fproc_Codigo
// cannot overflow. Allowing more digits would need a wider type there.
QLineEdit *fproc_EditorCodigo(QWidget *dono, const QString &nome)
{
    QLineEdit *editor = fproc_Editor(dono, nome, 9);
    editor->setValidator(new QIntValidator(0, 999999999, editor));
    editor->setMaximumWidth(100);
    return editor;
}

// Tells an empty field from a typed zero: "" gives a null QVariant, "0" gives 0 and "007" gives 7.
// A null value also converts to 0, so GravarRegistro checks for null separately and records it in
// SemCodigo.
QVariant fproc_Codigo(const QLineEdit *editor)
{
    const QString texto = editor->text().trimmed();
    return texto.isEmpty() ? QVariant() : QVariant(texto.toInt());
}

} // namespace

TF_Procedimentos::TF_Procedimentos(QWidget *pai)
    : TfrmCicloCadastro(fproc_CAPTION, pai)
{
    setObjectName(QStringLiteral("F_Procedimentos"));
    setWindowTitle(fproc_CAPTION);
    // Both lists must exist before CriarControles, which hands them to the grids as models.
    FGrupos = new TConjuntoDados(QStringLiteral("qryGrupos"), this);
    FProcedimentos = new TConjuntoDados(QStringLiteral("qryProcedimentos"), this);
    CriarControles();
    DefinirAcoes();
    Ciclo().DefinirGerencia(ConfAcessos1().ConferirChave(QStringLiteral("UVE_GERI_PROCED")));
    FEdicao = ConfAcessos1().ConferirChave(QStringLiteral("UVE_EDIT_PROCED"));
    SincronizarGradeConjunto(grdGrupos, FGrupos);
    SincronizarGradeConjunto(grdProcedimentos, FProcedimentos);
    RecarregarGrupos();
    // Connected after the first load of the groups, so that load does not reach GrupoMudou. The
    // direct call below then loads the procedures of the current group once.
    connect(FGrupos, &TConjuntoDados::RegistroMudou, this, &TF_Procedimentos::GrupoMudou);
    connect(FProcedimentos, &TConjuntoDados::RegistroMudou, this, &TF_Procedimentos::ProcedimentoMudou);
    GrupoMudou();
    pgcPrincipal->setCurrentIndex(0);
    ListaMudou();
    resize(760, 500);
}

// The groups page keeps groups; the procedures page, procedures and their
// documents; the view page only shows and prints.
void TF_Procedimentos::DefinirAcoes()
{
    using S = TSituacaoCadastro;
    // The page is asked each time the rule is evaluated, not when it is defined. That is why a
    // page change has to refresh the buttons.
    const auto manter = [this](const S &s) {
        return s.Navegando() && s.Gerencia && Aba() != TAbaProcedimentos::Visualizacao;
    };
    Ciclo().DefinirAcao(TAcaoCadastro::Novo, manter);
    // The rules outlive this method, so they hold a copy of manter; a reference to the local would
    // be left dangling.
    Ciclo().DefinirAcao(TAcaoCadastro::Editar, [manter](const S &s) { return manter(s) && !s.ListaVazia; });
    Ciclo().DefinirAcao(TAcaoCadastro::Excluir, [manter](const S &s) { return manter(s) && !s.ListaVazia; });
    Ciclo().DefinirAcao(TAcaoCadastro::Imprimir, [this](const S &s) {
        return s.Navegando() && !s.ListaVazia && Aba() != TAbaProcedimentos::Grupos;
    });
    // Wider than the rule for editing: the right held in FEdicao is enough to change a document's
    // text, though not to add, edit or delete the procedure itself. FEdicao is read through this
    // at evaluation time, so it may be set after the rule is defined.
    Ciclo().DefinirAcao(QStringLiteral("Documento"), [this](const S &s) {
        return s.Navegando() && !s.ListaVazia && (s.Gerencia || FEdicao) && Aba() != TAbaProcedimentos::Grupos;
    });
    Ciclo().DefinirAcao(QStringLiteral("ExibirTodos"), [](const S &s) { return s.Navegando(); });
    TituloExclusao = QStringLiteral("Excluir Grupo / Procedimento");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o registro selecionado?");
}

void TF_Procedimentos::CriarControles()
{
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    // Aba() translates these positions, so the order of the pages must stay groups, procedures,
    // view.
    pgcPrincipal->addTab(CriarPaginaGrupos(), QStringLiteral("&Grupos"));
    pgcPrincipal->addTab(CriarPaginaProcedimentos(), QStringLiteral("&Procedimentos"));
    memVisualizacao = new QTextEdit(this);
    memVisualizacao->setObjectName(QStringLiteral("memVisualizacao"));
    memVisualizacao->setReadOnly(true);
    pgcPrincipal->addTab(memVisualizacao, QStringLiteral("&Visualização"));
    // Connected after the pages are added, because adding the first page already changes the
    // current index, at a time when the buttons do not exist yet.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, &TF_Procedimentos::AbaMudou);

    chkExibirTodos = new QCheckBox(QStringLiteral("Exibir Todos"), this);
    chkExibirTodos->setObjectName(QStringLiteral("chkExibirTodos"));
    // The lambda drops the checked state on purpose. RecarregarProcedimentos takes an optional
    // code, and a bool passed straight on would convert into one, making it look for procedure 1
    // or 0.
    connect(chkExibirTodos, &QCheckBox::toggled, this, [this] { RecarregarProcedimentos(); });

    btnNovo = fproc_Botao(this, QStringLiteral("&Novo"), QStringLiteral("btnNovo"));
    btnEditar = fproc_Botao(this, QStringLiteral("E&ditar"), QStringLiteral("btnEditar"));
    btnExcluir = fproc_Botao(this, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    btnDocumento = fproc_Botao(this, QStringLiteral("D&ocumento"), QStringLiteral("btnDocumento"));
    btnImprimir = fproc_Botao(this, QStringLiteral("I&mprimir"), QStringLiteral("btnImprimir"));
    btnFechar = fproc_Botao(this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    btnSalvar = fproc_Botao(this, QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"));
    btnCancelar = fproc_Botao(this, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"));
    ImgBotao(btnNovo, 35);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnExcluir, 22);
    ImgBotao(btnDocumento, 21);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    LigarBotoesPadrao(btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar);
    LigarBotao(btnDocumento, QStringLiteral("Documento"));
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(chkExibirTodos, QStringLiteral("ExibirTodos"));
    connect(btnDocumento, &QPushButton::clicked, this, &TF_Procedimentos::btnDocumentoClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TF_Procedimentos::btnImprimirClick);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkExibirTodos);
    botoes->addStretch();
    for (QPushButton *botao : {btnNovo, btnEditar, btnExcluir, btnDocumento, btnImprimir, btnSalvar, btnCancelar, btnFechar})
        botoes->addWidget(botao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrincipal);
    layout->addLayout(botoes);
}

// Page 0 of the stack is the grid and page 1 the editors; ComecarEdicao and TerminarEdicao switch
// between them by these numbers.
QWidget *TF_Procedimentos::CriarPaginaGrupos()
{
    pgcGrupos = new QStackedWidget(this);
    pgcGrupos->setObjectName(QStringLiteral("pgcGrupos"));
    grdGrupos = new TGradeKolt(pgcGrupos);
    grdGrupos->setObjectName(QStringLiteral("grdGrupos"));
    grdGrupos->setModel(FGrupos);
    pgcGrupos->addWidget(grdGrupos);

    auto *editores = new QWidget(pgcGrupos);
    edtCodigoGrupo = fproc_EditorCodigo(editores, QStringLiteral("edtCodigoGrupo"));
    edtDescricaoGrupo = fproc_Editor(editores, QStringLiteral("edtDescricaoGrupo"), 30);
    auto *formulario = new QFormLayout(editores);
    formulario->addRow(QStringLiteral("Código:"), edtCodigoGrupo);
    formulario->addRow(QStringLiteral("Descrição:"), edtDescricaoGrupo);
    pgcGrupos->addWidget(editores);
    return pgcGrupos;
}

// Built like the groups page, with the grid at 0 and the editors at 1. The last update and the
// document text are only shown here: both are read-only, and GravarRegistro does not collect them.
QWidget *TF_Procedimentos::CriarPaginaProcedimentos()
{
    pgcProcedimentos = new QStackedWidget(this);
    pgcProcedimentos->setObjectName(QStringLiteral("pgcProcedimentos"));
    grdProcedimentos = new TGradeKolt(pgcProcedimentos);
    grdProcedimentos->setObjectName(QStringLiteral("grdProcedimentos"));
    grdProcedimentos->setModel(FProcedimentos);
    grdProcedimentos->DefinirEstiloColuna(QStringLiteral("ATIVO_MARCADO"), TGradeKolt::TEstiloColuna::Marcacao);
    pgcProcedimentos->addWidget(grdProcedimentos);

    auto *editores = new QWidget(pgcProcedimentos);
    edtCodigoProcedimento = fproc_EditorCodigo(editores, QStringLiteral("edtCodigoProcedimento"));
    edtTitulo = fproc_Editor(editores, QStringLiteral("edtTitulo"), 40);
    edtAtualizacao = fproc_Editor(editores, QStringLiteral("edtAtualizacao"), 30);
    edtAtualizacao->setReadOnly(true);
    edtAtualizacao->setMaximumWidth(160);
    edtResponsavel = fproc_Editor(editores, QStringLiteral("edtResponsavel"), 200);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), editores);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    memProcedimento = new QTextEdit(editores);
    memProcedimento->setObjectName(QStringLiteral("memProcedimento"));
    memProcedimento->setReadOnly(true);
    auto *formulario = new QFormLayout(editores);
    formulario->addRow(QStringLiteral("Código:"), edtCodigoProcedimento);
    formulario->addRow(QStringLiteral("Título:"), edtTitulo);
    formulario->addRow(QStringLiteral("Última Atualização:"), edtAtualizacao);
    formulario->addRow(QStringLiteral("Responsável:"), edtResponsavel);
    formulario->addRow(QString(), chkAtivo);
    formulario->addRow(new QLabel(QStringLiteral("Procedimento"), editores));
    formulario->addRow(memProcedimento);
    pgcProcedimentos->addWidget(editores);
    return pgcProcedimentos;
}

// The default covers the first page and also an index of -1, which a tab widget without a current
// page returns.
TAbaProcedimentos TF_Procedimentos::Aba() const
{
    switch (pgcPrincipal->currentIndex()) {
    case 1:
        return TAbaProcedimentos::Procedimentos;
    case 2:
        return TAbaProcedimentos::Visualizacao;
    default:
        return TAbaProcedimentos::Grupos;
    }
}

// The view page shares the procedures list, as it shows the document of the current procedure.
TConjuntoDados *TF_Procedimentos::TabelaSel() const
{
    return Aba() == TAbaProcedimentos::Grupos ? FGrupos : FProcedimentos;
}

// Follows the current row of the groups, so the result changes as the user moves in that grid.
// Take the value before reloading FGrupos if the old group is still needed.
int TF_Procedimentos::GrupoSelecionado() const
{
    return FGrupos->Valor(QStringLiteral("CODIGO_GRUPO")).toInt();
}

void TF_Procedimentos::AbaMudou()
{
    ListaMudou();
}

// The cycle acts on the list of the page: its rows decide what is allowed.
void TF_Procedimentos::ListaMudou()
{
    Ciclo().DefinirListaVazia(TabelaSel()->Quantidade() == 0);
    AtualizarBotoes();
}

// During an edit the procedures are not reloaded, so the row being edited stays in its list.
void TF_Procedimentos::GrupoMudou()
{
    if (Ciclo().Navegando())
        RecarregarProcedimentos();
}

// The view is refreshed in any state, the buttons only while browsing. RecarregarProcedimentos
// also calls this directly, so the view does not depend on the load emitting a signal.
void TF_Procedimentos::ProcedimentoMudou()
{
    fproc_MostrarDocumento(memVisualizacao, FProcedimentos->Valor(QStringLiteral("PROCEDIMENTO")).toString());
    if (Ciclo().Navegando())
        ListaMudou();
}

// With a code, the cursor goes to that group after the load; without one, it stays where the load
// leaves it. The procedures are not loaded here: they follow through RegistroMudou and GrupoMudou.
void TF_Procedimentos::RecarregarGrupos(std::optional<int> codigo)
{
    TCadastroProcedimentos::CarregarGrupos(*FGrupos);
    if (codigo)
        FGrupos->Localizar(QStringLiteral("CODIGO_GRUPO"), *codigo);
    ListaMudou();
}

void TF_Procedimentos::RecarregarProcedimentos(std::optional<int> codigo)
{
    ExecutarAcao(this, [&] {
        // Without groups there is no current row to take a code from, so -1 is passed in its place
        // and the check box is not consulted.
        if (FGrupos->Quantidade() == 0)
            TCadastroProcedimentos::CarregarProcedimentos(*FProcedimentos, -1, true);
        else
            TCadastroProcedimentos::CarregarProcedimentos(*FProcedimentos, GrupoSelecionado(),
                                                          chkExibirTodos->isChecked());
        // The search has to come after the load, because it looks among the rows just brought in.
        if (codigo)
            FProcedimentos->Localizar(QStringLiteral("CODIGO_PROCEDIMENTO"), *codigo);
    });
    ProcedimentoMudou();
    // Needed although ProcedimentoMudou may have done it already, since that method skips this
    // step outside browsing.
    ListaMudou();
}

void TF_Procedimentos::EstadoMudou()
{
    // The check box changes only what the procedures list loads, so it is hidden on the other
    // pages.
    chkExibirTodos->setVisible(Aba() == TAbaProcedimentos::Procedimentos);
    // While a row is being edited the page cannot change.
    for (int aba = 0; aba < pgcPrincipal->count(); ++aba)
        pgcPrincipal->setTabEnabled(aba, Ciclo().Navegando() || aba == pgcPrincipal->currentIndex());
}

// Fills the editors from the current row, or empties them when novo is true, and shows them in
// place of the grid. The view page would take the procedures branch, but the rules in DefinirAcoes
// do not allow adding or editing from there.
void TF_Procedimentos::ComecarEdicao(bool novo)
{
    if (Aba() == TAbaProcedimentos::Grupos) {
        // The code can itself be edited, so the old one is kept to identify the row when saving.
        // Changing group 5 into 8 leaves 5 here and 8 in the field.
        FCodigoAntigo = GrupoSelecionado();
        edtCodigoGrupo->setText(novo ? QString() : QString::number(FCodigoAntigo));
        edtDescricaoGrupo->setText(novo ? QString() : FGrupos->Valor(QStringLiteral("DESCRICAO")).toString());
        pgcGrupos->setCurrentIndex(1);
        edtCodigoGrupo->setFocus();
    } else {
        const TProcedimento atual = TCadastroProcedimentos::ProcedimentoAtual(*FProcedimentos);
        FCodigoAntigo = atual.Codigo;
        edtCodigoProcedimento->setText(novo ? QString() : QString::number(atual.Codigo));
        edtTitulo->setText(novo ? QString() : atual.Titulo);
        edtResponsavel->setText(novo ? QString() : atual.Responsavel);
        // A procedure without a valid update time shows a blank field.
        edtAtualizacao->setText(novo || !atual.Atualizacao.isValid()
                                    ? QString()
                                    : atual.Atualizacao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        // A new procedure starts active; an edited one keeps its state.
        chkAtivo->setChecked(novo || atual.Ativo);
        fproc_MostrarDocumento(memProcedimento, novo ? QString() : atual.Documento);
        pgcProcedimentos->setCurrentIndex(1);
        edtCodigoProcedimento->setFocus();
    }
    AtualizarBotoes();
}

// Returns both stacks to their grids. The one that was not being edited is already at 0, so there
// is no need to know which it was. The grid is brought up before it receives the focus.
void TF_Procedimentos::TerminarEdicao()
{
    pgcGrupos->setCurrentIndex(0);
    pgcProcedimentos->setCurrentIndex(0);
    AtualizarBotoes();
    if (Aba() == TAbaProcedimentos::Grupos)
        grdGrupos->setFocus();
    else
        grdProcedimentos->setFocus();
}

void TF_Procedimentos::IniciarInsercao()
{
    ComecarEdicao(true);
}

void TF_Procedimentos::IniciarEdicao()
{
    ComecarEdicao(false);
}

// Collects the fields of the open page and writes them. An exception from the write leaves the
// method before FGravado is changed.
void TF_Procedimentos::GravarRegistro(TOperacao operacao)
{
    // An insertion passes no old code, which tells the write that there is no row to replace;
    // FCodigoAntigo may then still hold the code of the row that was current, and is ignored.
    const std::optional<int> antigo = operacao == opInserir ? std::nullopt : std::optional<int>(FCodigoAntigo);
    if (Aba() == TAbaProcedimentos::Grupos) {
        TGrupoProcedimento grupo;
        grupo.Codigo = fproc_Codigo(edtCodigoGrupo).toInt();
        // Codigo is 0 both for an empty field and for a typed 0; this flag keeps the two apart.
        grupo.SemCodigo = fproc_Codigo(edtCodigoGrupo).isNull();
        grupo.Descricao = edtDescricaoGrupo->text();
        TCadastroProcedimentos::GravarGrupo(grupo, antigo);
        FGravado = grupo.Codigo;
    } else {
        TProcedimento procedimento;
        procedimento.Codigo = fproc_Codigo(edtCodigoProcedimento).toInt();
        procedimento.SemCodigo = fproc_Codigo(edtCodigoProcedimento).isNull();
        procedimento.Titulo = edtTitulo->text();
        procedimento.Responsavel = edtResponsavel->text();
        procedimento.Ativo = chkAtivo->isChecked();
        // The document is left out of the record given here, because its text is written only
        // through GravarDocumento.
        TCadastroProcedimentos::GravarProcedimento(procedimento, GrupoSelecionado(), antigo);
        FGravado = procedimento.Codigo;
    }
}

// The editors are closed first, then the list is reloaded and placed on the code just written,
// which may differ from the one the row had before.
void TF_Procedimentos::RegistroGravado()
{
    TerminarEdicao();
    if (Aba() == TAbaProcedimentos::Grupos)
        RecarregarGrupos(FGravado);
    else
        RecarregarProcedimentos(FGravado);
}

// Reloads and returns to the row that was current. The code is read as an argument, before the
// load replaces the rows.
void TF_Procedimentos::EdicaoCancelada()
{
    TerminarEdicao();
    if (Aba() == TAbaProcedimentos::Grupos)
        RecarregarGrupos(GrupoSelecionado());
    else
        RecarregarProcedimentos(FProcedimentos->Valor(QStringLiteral("CODIGO_PROCEDIMENTO")).toInt());
}

void TF_Procedimentos::ExcluirRegistro()
{
    if (Aba() == TAbaProcedimentos::Grupos) {
        // The procedures follow the group that becomes current.
        TCadastroProcedimentos::ExcluirGrupo(GrupoSelecionado());
        // No code is passed, as the deleted row can no longer be found.
        RecarregarGrupos();
    } else {
        // Group and code are both taken from the row itself, since the deletion identifies a
        // procedure by the two together.
        const TProcedimento atual = TCadastroProcedimentos::ProcedimentoAtual(*FProcedimentos);
        TCadastroProcedimentos::ExcluirProcedimento(atual.Grupo, atual.Codigo);
        RecarregarProcedimentos();
    }
}

void TF_Procedimentos::btnDocumentoClick()
{
    // The button also works from the view page, so the procedures page is brought forward first.
    pgcPrincipal->setCurrentIndex(1);
    if (FProcedimentos->Quantidade() == 0)
        return;
    // A copy, so the title, group and code stay the same while the editor is open and after the
    // list is reloaded.
    const TProcedimento atual = TCadastroProcedimentos::ProcedimentoAtual(*FProcedimentos);
    ExecutarAcao(this, [&] {
        // The text is read again by its key, not taken from the row in the list. EditarTextoRico
        // works on this variable, and its result tells whether the text is to be kept; otherwise
        // GravarDocumento receives no text.
        QString texto = TCadastroProcedimentos::Documento(atual.Grupo, atual.Codigo);
        const bool salvo = EditarTextoRico(this, 1, atual.Titulo, texto);
        // The procedure is saved either way: its last update is renewed.
        TCadastroProcedimentos::GravarDocumento(atual.Grupo, atual.Codigo,
                                                salvo ? std::optional<QString>(texto) : std::nullopt);
    });
    // The reload comes after the write, so the list and the view pick up the new text and update
    // time with the cursor on the same procedure.
    RecarregarProcedimentos(atual.Codigo);
}

void TF_Procedimentos::btnImprimirClick()
{
    // Group and option are read at the click and copied into both lambdas. The function that
    // creates the report thus refers neither to locals of this method nor to the controls, and
    // prints what was selected when the button was pressed.
    const int grupo = GrupoSelecionado();
    const bool todos = chkExibirTodos->isChecked();
    ExecutarAcao(this, [grupo, todos] {
        CreatePreview([grupo, todos] { return std::unique_ptr<TRelatorioPadrao>(new TQReport1_Procedim(grupo, todos)); },
                      QString());
    });
}

#include "moc_F_Procedimentos.cpp"
