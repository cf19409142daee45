/*
 * Edits a list of parameters in a modal dialog, one row at a time. FEditor holds the rows, the
 * list widget shows their names, and the detail fields hold the current row or the one being
 * typed. The buttons for new, edit, save, cancel and delete go through FCiclo, whose steps, set in
 * DefinirPassos, change FEditor and rebuild the screen with Listar; the two move buttons change
 * FEditor directly. FLinhaEditada carries the row's index from the start of an insert or edit to
 * its save or cancel. FCarregando is raised while code fills the widgets, so that their change
 * handlers do not take it for the user's typing.
 */
#include "F_EditParam.h"

#include "Dialogos.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The types and their captions, in the list's order; the page of the
// default editor of each type has the same index.
const char *const editpar_Tipos[][2] = {
    {"C", "Caracter"}, {"D", "Data"}, {"M", "Monetário"}, {"N", "Numérico"}, {"L", "Lógico (Sim / Não)"},
};

// Moving a row up or down: browsing, with two rows or more.
const QString editpar_Mover = QStringLiteral("Mover");

} // namespace

TF_EditParam::TF_EditParam(const QList<QPair<QString, QString>> &variaveis, QWidget *pai)
    : QDialog(pai),
      FVariaveis(variaveis)
{
    setObjectName(QStringLiteral("F_EditParam"));
    setWindowTitle(QStringLiteral("Editor de Parâmetros"));

    auto *grupoLista = new QGroupBox(QStringLiteral(" Parâmetros"), this);
    lstParametros = new QListWidget(grupoLista);
    BT_Subir = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), grupoLista);
    BT_Subir->setToolTip(QStringLiteral("Subir"));
    BT_Descer = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), grupoLista);
    BT_Descer->setToolTip(QStringLiteral("Descer"));
    auto *setas = new QVBoxLayout;
    setas->addWidget(BT_Subir);
    setas->addWidget(BT_Descer);
    setas->addStretch();
    auto *layoutLista = new QHBoxLayout(grupoLista);
    layoutLista->addWidget(lstParametros);
    layoutLista->addLayout(setas);

    BT_Novo = new QPushButton(IconePadrao(35), QStringLiteral("&Novo"), this);
    BT_Editar = new QPushButton(IconePadrao(20), QStringLiteral("E&ditar"), this);
    BT_Salvar = new QPushButton(IconePadrao(42), QStringLiteral("&Salvar"), this);
    BT_Cancelar = new QPushButton(IconePadrao(10), QStringLiteral("&Cancelar"), this);
    BT_Excluir = new QPushButton(IconePadrao(22), QStringLiteral("&Excluir"), this);
    BT_Fechar = new QPushButton(IconePadrao(24), QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BT_Novo, BT_Editar, BT_Salvar, BT_Cancelar, BT_Excluir})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BT_Fechar);

    auto *corpo = new QHBoxLayout;
    corpo->addWidget(grupoLista, 1);
    // Creates cbTipo and cbVariavel, so it has to run before the connects below. Filling the
    // combos there reaches no handler, since none is connected yet.
    corpo->addWidget(CriarDetalhe(), 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);
    // The dialog keeps to the size its layout asks for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The row changes by code too, while Listar refills the list. Outside browsing the fields may
    // hold typed text, which showing another row would overwrite.
    connect(lstParametros, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (!FCarregando && FCiclo.Navegando())
            MostrarLinha(linha);
    });
    connect(cbTipo, &QComboBox::currentIndexChanged, this, &TF_EditParam::TipoEscolhido);
    // Picking another variable during an edit empties the default value; for type L, which has no
    // empty state, that means back to Sim.
    connect(cbVariavel, &QComboBox::currentIndexChanged, this, [this] {
        if (FCiclo.EmEdicao() && !FCarregando)
            DefinirPadrao(TipoAtual(), QString());
    });
    connect(BT_Novo, &QPushButton::clicked, this, &TF_EditParam::BT_NovoClick);
    connect(BT_Editar, &QPushButton::clicked, this, &TF_EditParam::BT_EditarClick);
    connect(BT_Salvar, &QPushButton::clicked, this, &TF_EditParam::BT_SalvarClick);
    connect(BT_Cancelar, &QPushButton::clicked, this, &TF_EditParam::BT_CancelarClick);
    connect(BT_Excluir, &QPushButton::clicked, this, &TF_EditParam::BT_ExcluirClick);
    connect(BT_Subir, &QPushButton::clicked, this, &TF_EditParam::BT_SubirClick);
    connect(BT_Descer, &QPushButton::clicked, this, &TF_EditParam::BT_DescerClick);
    connect(BT_Fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Registers the move action and the steps before AjustarBotoes asks FCiclo which actions are
    // enabled.
    DefinirPassos();
    AjustarBotoes();
}

QWidget *TF_EditParam::CriarDetalhe()
{
    auto *detalhe = new QGroupBox(this);
    cbTipo = new QComboBox(detalhe);
    // The caption is what the user sees; the one-letter code travels as item data and is what
    // TipoAtual returns and the row stores.
    for (const auto &tipo : editpar_Tipos)
        cbTipo->addItem(QString::fromUtf8(tipo[1]), QLatin1String(tipo[0]));
    cbTipo->setCurrentIndex(-1);
    edTamanho = new QLineEdit(detalhe);
    edTamanho->setValidator(new QIntValidator(0, 99999, edTamanho));
    edDecimais = new QLineEdit(detalhe);
    edDecimais->setValidator(new QIntValidator(0, 99, edDecimais));
    edNome = new QLineEdit(detalhe);
    edNome->setMaxLength(50);
    edDescricao = new QLineEdit(detalhe);
    edDescricao->setMaxLength(255);
    cbVariavel = new QComboBox(detalhe);
    // The code is kept as item data and is what gets saved; the description is only shown.
    for (const auto &[codigo, descricao] : FVariaveis)
        cbVariavel->addItem(descricao, codigo);

    pgPadrao = new QStackedWidget(detalhe);
    // The page widgets are made without a parent because addWidget below gives them to the stacked
    // widget, which then owns them.
    edPadraoTexto = new QLineEdit;
    edPadraoData = new QLineEdit;
    // The mask accepts digits only and shows blanks as underscores. Its slashes are part of text()
    // even when nothing was typed, which PadraoAtual allows for.
    edPadraoData->setInputMask(QStringLiteral("99/99/9999;_"));
    edPadraoMoeda = new QLineEdit;
    edPadraoNumero = new QLineEdit;
    auto *logico = new QWidget;
    rbSim = new QRadioButton(QStringLiteral("Sim"), logico);
    rbNao = new QRadioButton(QStringLiteral("Não"), logico);
    auto *layoutLogico = new QHBoxLayout(logico);
    layoutLogico->setContentsMargins(0, 0, 0, 0);
    layoutLogico->addWidget(rbSim);
    layoutLogico->addWidget(rbNao);
    layoutLogico->addStretch();
    // The order here must stay C, D, M, N, L as in editpar_Tipos. Type N, for example, is index 3
    // in cbTipo and its editor is page 3; DefinirPadrao and TipoEscolhido use the combo's index
    // directly as the page.
    for (QWidget *pagina : {static_cast<QWidget *>(edPadraoTexto), static_cast<QWidget *>(edPadraoData),
                            static_cast<QWidget *>(edPadraoMoeda), static_cast<QWidget *>(edPadraoNumero), logico})
        pgPadrao->addWidget(pagina);

    auto *formulario = new QFormLayout(detalhe);
    formulario->addRow(QStringLiteral("Tipo parâmetro"), cbTipo);
    formulario->addRow(QStringLiteral("Tamanho"), edTamanho);
    formulario->addRow(QStringLiteral("Decimais"), edDecimais);
    formulario->addRow(QStringLiteral("Nome do campo"), edNome);
    formulario->addRow(QStringLiteral("Descrição campo"), edDescricao);
    formulario->addRow(QStringLiteral("Variável do sistema"), cbVariavel);
    formulario->addRow(QStringLiteral("Valor padrão"), pgPadrao);
    detalhe->setMinimumWidth(380);
    return detalhe;
}

void TF_EditParam::Carregar(const QStringList &AParam)
{
    FEditor.Carregar(AParam);
    Listar(0);
}

// Rebuilds the list from FEditor and selects the row asked for, or the nearest one that exists.
// Every step that adds, removes, saves or moves a row ends up here, so the list, fields and
// buttons follow FEditor together.
void TF_EditParam::Listar(int atual)
{
    FCarregando = true;
    lstParametros->clear();
    for (const TParametroEditor &p : FEditor.Linhas())
        lstParametros->addItem(p.NomeInterno);
    FCarregando = false;
    if (FEditor.Quantidade() > 0) {
        // With two rows left, asking for row 2 gives qBound(0, 2, 1) and selects row 1. The empty
        // list is kept out of this branch because its upper bound would be -1.
        lstParametros->setCurrentRow(qBound(0, atual, FEditor.Quantidade() - 1));
        // Called directly because the list's own handler ignores row changes outside browsing.
        MostrarLinha(lstParametros->currentRow());
    } else {
        LimparEditores();
    }
    AjustarBotoes();
}

// Gives -1 when no row is selected, so callers that index FEditor need a row first.
int TF_EditParam::Atual() const
{
    return lstParametros->currentRow();
}

// Empty while no type is chosen, as on a freshly inserted row.
QString TF_EditParam::TipoAtual() const
{
    return cbTipo->currentData().toString();
}

// Ends with FCarregando false whatever it was before, so a caller that goes on filling fields has
// to raise it again afterwards.
void TF_EditParam::LimparEditores()
{
    FCarregando = true;
    cbTipo->setCurrentIndex(-1);
    for (QLineEdit *e : {edTamanho, edDecimais, edNome, edDescricao, edPadraoTexto, edPadraoData, edPadraoMoeda,
                         edPadraoNumero})
        e->clear();
    cbVariavel->setCurrentIndex(0);
    rbSim->setChecked(true);
    pgPadrao->setCurrentIndex(0);
    FCarregando = false;
}

void TF_EditParam::MostrarLinha(int indice)
{
    // Covers the -1 the list reports when it has no current row.
    if (indice < 0 || indice >= FEditor.Quantidade())
        return;
    const TParametroEditor &p = FEditor.Linhas().at(indice);
    LimparEditores();
    // Raised only now because LimparEditores has just lowered it. Without it, setting the type or
    // the variable below would run the handlers meant for the user's choices.
    FCarregando = true;
    // A type not in the table gives index -1, which leaves the combo without a choice.
    cbTipo->setCurrentIndex(cbTipo->findData(p.Tipo));
    edTamanho->setText(p.Tamanho);
    edDecimais->setText(p.Decimais);
    edNome->setText(p.Nome);
    edDescricao->setText(p.Descricao);
    DefinirPadrao(p.Tipo, p.Padrao);
    // Codes are compared without regard to case. A row with no variable, or one not in the list,
    // falls back to index 0; if several codes match, the last one wins.
    int variavel = 0;
    for (int i = 0; i < FVariaveis.size(); ++i) {
        if (!p.Variavel.isEmpty() && FVariaveis.at(i).first.compare(p.Variavel, Qt::CaseInsensitive) == 0)
            variavel = i;
    }
    // Comes after the default value was filled in, and FCarregando is what stops the combo's
    // handler from clearing that value during an edit.
    cbVariavel->setCurrentIndex(variavel);
    FCarregando = false;
}

void TF_EditParam::DefinirPadrao(const QString &tipo, const QString &valor)
{
    // An unknown or empty type gives -1 from findData and falls back to page 0, the plain text
    // editor.
    const int pagina = std::max(0, cbTipo->findData(tipo));
    pgPadrao->setCurrentIndex(pagina);
    if (tipo == QLatin1String("L")) {
        (valor == QLatin1String("Não") ? rbNao : rbSim)->setChecked(true);
        return;
    }
    if (auto *editor = qobject_cast<QLineEdit *>(pgPadrao->widget(pagina)))
        editor->setText(valor);
}

QString TF_EditParam::PadraoAtual() const
{
    if (TipoAtual() == QLatin1String("L"))
        return rbNao->isChecked() ? QStringLiteral("Não") : QStringLiteral("Sim");
    // Reads the visible page, so text left in the editor of a type chosen earlier is not saved.
    if (auto *editor = qobject_cast<QLineEdit *>(pgPadrao->currentWidget())) {
        // An untouched date mask is no date.
        return editor == edPadraoData && editor->text() == QLatin1String("//") ? QString() : editor->text();
    }
    return QString();
}

void TF_EditParam::TipoEscolhido()
{
    if (FCarregando)
        return;
    const QString tipo = TipoAtual();
    // Switches the page without copying its value: what was typed under the former type stays in
    // that type's own editor.
    pgPadrao->setCurrentIndex(std::max(0, cbTipo->currentIndex()));
    // An existing row keeps its size and decimals when its type changes; only a row being inserted
    // gets the values below. Types D and M set nothing, and choosing N then C leaves size 30 with
    // decimals still 0.
    if (!FCiclo.Inserindo())
        return;
    // A new parameter starts with the usual values of its type.
    if (tipo == QLatin1String("C")) {
        edTamanho->setText(QStringLiteral("30"));
    } else if (tipo == QLatin1String("L")) {
        edTamanho->setText(QStringLiteral("1"));
        rbSim->setChecked(true);
    } else if (tipo == QLatin1String("N")) {
        edTamanho->setText(QStringLiteral("8"));
        edDecimais->setText(QStringLiteral("0"));
    }
}

void TF_EditParam::AjustarBotoes()
{
    // FCiclo does not see FEditor, so it has to be told about an empty list before the buttons ask
    // it what is enabled.
    FCiclo.DefinirListaVazia(FEditor.Quantidade() == 0);
    DesenharBotoes();
}

// Browsing: new, edit, delete, close and the moves; editing: save, cancel
// and the fields of the row.
void TF_EditParam::DesenharBotoes()
{
    const bool navegando = FCiclo.Navegando();
    BT_Novo->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Novo));
    BT_Editar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Editar));
    BT_Excluir->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Excluir));
    // Delete and close give way to save and cancel during an edit, so the two pairs are never
    // shown together.
    BT_Excluir->setVisible(navegando);
    BT_Fechar->setVisible(navegando);
    BT_Salvar->setVisible(!navegando);
    BT_Cancelar->setVisible(!navegando);
    BT_Subir->setEnabled(FCiclo.Habilitada(editpar_Mover));
    BT_Descer->setEnabled(FCiclo.Habilitada(editpar_Mover));
    for (QWidget *w : {static_cast<QWidget *>(cbTipo), static_cast<QWidget *>(edTamanho),
                       static_cast<QWidget *>(edDecimais), static_cast<QWidget *>(edNome),
                       static_cast<QWidget *>(edDescricao), static_cast<QWidget *>(cbVariavel),
                       static_cast<QWidget *>(pgPadrao)})
        w->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Detalhes));
    lstParametros->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Lista));
}

// Whoever opens the editor may change the parameters.
void TF_EditParam::DefinirPassos()
{
    FCiclo.DefinirGerencia(true);
    FCiclo.DefinirAcao(editpar_Mover,
                       [this](const TSituacaoCadastro &s) { return s.Navegando() && FEditor.Quantidade() >= 2; });
    TCicloCadastro::TPassos &passos = FCiclo.Passos;
    passos.Inserir = [this] {
        // The row is added to FEditor at once, before anything is typed; cancelling the insert
        // therefore has to remove it again.
        FLinhaEditada = FEditor.Novo();
        Listar(FLinhaEditada);
        // Listar has just shown the new row's stored values; clearing them lets the user start
        // from blank fields with no type.
        LimparEditores();
        cbTipo->setFocus();
    };
    passos.Editar = [this] {
        FLinhaEditada = Atual();
        edNome->setFocus();
    };
    // The operation is not needed, since an inserted row already exists in FEditor and is saved by
    // index like an edited one.
    passos.Gravar = [this](TOperacao) {
        TParametroEditor p;
        p.Tipo = TipoAtual();
        p.Tamanho = edTamanho->text();
        p.Decimais = edDecimais->text();
        p.Nome = edNome->text();
        p.Descricao = edDescricao->text();
        p.Variavel = cbVariavel->currentData().toString();
        p.Padrao = PadraoAtual();
        // Checked on a separate copy, so a refused row leaves FEditor as it was and the typed
        // fields untouched.
        const QStringList erros = TEditorParametros::Validar(p);
        if (!erros.isEmpty()) {
            Dialogos().Mensagem(QStringLiteral("Validar"), erros.join(QLatin1Char('\n')), IDialogos::TIcone::Aviso);
            // Leaves the step before FEditor.Salvar; BT_SalvarClick catches this exception, and
            // the user has already seen the messages.
            throw EAbortado(erros.join(QLatin1Char('\n')));
        }
        FEditor.Salvar(FLinhaEditada, p);
    };
    // Lists again because the save may have changed the name shown, and keeps the saved row
    // selected.
    passos.Gravado = [this] { Listar(FLinhaEditada); };
    passos.Cancelar = [this] {
        // Takes back the row that the insert step added. An edit needs no undo, as its typing
        // reaches FEditor only on save, and listing again shows the stored values. Either way the
        // selection returns to the first row.
        if (FCiclo.Inserindo())
            FEditor.Excluir(FLinhaEditada);
        Listar(0);
    };
    passos.ConfirmarExclusao = [this] {
        return Dialogos().Pergunta(QStringLiteral("Excluir Parâmetro"),
                                   QStringLiteral("Deseja realmente excluir o parâmetro %1?")
                                       .arg(FEditor.Linhas().at(Atual()).Nome));
    };
    passos.Excluir = [this] {
        // Read before the deletion, since Listar resets the list's selection. The same index then
        // selects the row that followed the deleted one, or the new last row.
        const int atual = Atual();
        FEditor.Excluir(atual);
        Listar(atual);
    };
    passos.Mudou = [this] { DesenharBotoes(); };
}

void TF_EditParam::BT_NovoClick()
{
    FCiclo.Novo();
}

void TF_EditParam::BT_EditarClick()
{
    if (FEditor.Quantidade() == 0) {
        Dialogos().Mensagem(QStringLiteral("Editar Parâmetro"), QStringLiteral("Não há parâmetro selecionado para editar!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    FCiclo.Editar();
}

// A row the checks refuse stays in edit; the message was shown.
void TF_EditParam::BT_SalvarClick()
{
    try {
        FCiclo.Salvar();
    } catch (const EAbortado &) {
    }
}

void TF_EditParam::BT_CancelarClick()
{
    FCiclo.Cancelar();
}

void TF_EditParam::BT_ExcluirClick()
{
    // The confirmation reads the row at Atual(), so an empty list or a missing selection has to
    // stop here.
    if (FEditor.Quantidade() == 0 || Atual() < 0) {
        Dialogos().Mensagem(QStringLiteral("Excluir Parâmetro"), QStringLiteral("Selecione o parâmetro a ser excluído!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    FCiclo.Excluir();
}

// Esc and the title bar's close button both end here. A row typed and not
// saved is asked about: Sim saves it (a refused row keeps the dialog open),
// Não drops it, Cancelar keeps the dialog open.
void TF_EditParam::reject()
{
    if (FCiclo.AlteracoesPendentes()) {
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrSim)
            BT_SalvarClick();
        else if (resposta == IDialogos::mrNao)
            BT_CancelarClick();
        // Looks at the state rather than the answer, which covers both Cancelar and a save that
        // the checks refused.
        if (FCiclo.AlteracoesPendentes())
            return;
    }
    QDialog::reject();
}

void TF_EditParam::BT_SubirClick()
{
    int indice = Atual();
    // Rebuilds only when Subir reports a move; otherwise the selection and fields stay as they
    // are.
    if (FEditor.Subir(indice))
        Listar(indice);
}

void TF_EditParam::BT_DescerClick()
{
    int indice = Atual();
    if (FEditor.Descer(indice))
        Listar(indice);
}

// Runs the dialog and returns its rows. The outcome of exec is not looked at, so leaving by Esc
// returns Resultado just as Fechar does; AModulo only decides which system variables are offered.
QStringList EditParams(const QStringList &AParam, const QString &AModulo)
{
    TF_EditParam dialogo(VariaveisParaParametros(AModulo));
    dialogo.Carregar(AParam);
    dialogo.exec();
    return dialogo.Resultado();
}
