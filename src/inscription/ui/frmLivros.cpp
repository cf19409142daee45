/*
 * Maintains the debt register's books: a list grouped by year, a detail page, a page that assigns
 * modules to a book, and a print menu. It builds on TfrmPadraoCadastro, whose steps for new, edit,
 * save, cancel and delete it extends. The detail editors are not bound to a dataset: MostrarCampos
 * fills them from the list's current row, LerCampos collects them and GravarRegistro saves them
 * through GravarLivro. After a change ReabrirExpandida queries the list again. CriarLivro opens
 * the same window for creating a single book and blocks until it closes.
 */
#include "frmLivros.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "ListaLivros.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The key's name is shared by both datasets, NomeCampoID and the search in ReabrirExpandida.
const QString flivros_Chave = QStringLiteral("REFERENCIAL");

// Looks the code up in codigos and returns the text at the same position, so the two lists must
// run in parallel. The value is trimmed first, so a code padded with blanks still matches; a code
// not in the list is shown as it is stored.
QString flivros_Texto(const QVariant &valor, const QStringList &codigos, const QStringList &textos)
{
    const int indice = codigos.indexOf(valor.toString().trimmed());
    return indice >= 0 ? textos.at(indice) : valor.toString();
}

// The text is what the clerk sees and the code is the item's data, which flivros_Escolher searches
// and LerCampos reads. codigos needs an entry for every text.
QComboBox *flivros_Combo(QWidget *pai, const char *nome, const QStringList &textos, const QStringList &codigos)
{
    auto *combo = new QComboBox(pai);
    combo->setObjectName(QString::fromLatin1(nome));
    for (int i = 0; i < textos.size(); ++i)
        combo->addItem(textos.at(i), codigos.at(i));
    return combo;
}

// The validator accepts digits only, up to the given count, and also an empty field. With 9 digits
// the highest number is 999999999, which still fits an int, so toInt does not overflow; an empty
// field reads as 0.
QLineEdit *flivros_Numero(QWidget *pai, const char *nome, int digitos)
{
    auto *editor = new QLineEdit(pai);
    editor->setObjectName(QString::fromLatin1(nome));
    editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digitos)), editor));
    editor->setMaximumWidth(120);
    return editor;
}

// findData returns -1 for a code the combo does not have, and that index leaves nothing selected
// instead of keeping the previous book's choice. The code is compared as trimmed text because the
// items' data are strings.
void flivros_Escolher(QComboBox *combo, const QVariant &codigo)
{
    combo->setCurrentIndex(combo->findData(codigo.toString().trimmed()));
}

} // namespace

TfrmLivros::TfrmLivros(QWidget *pai)
    : TfrmPadraoCadastro(QStringLiteral("Livros"), pai)
{
    setObjectName(QStringLiteral("frmLivros"));
    NomeTabela = QStringLiteral("KOLT_LIVROS");
    NomeCampoID = flivros_Chave;
    ChaveAcesso = QStringLiteral("KOLT_GERE_LIVRO");

    DeclararCampos();
    MontarDetalhes();
    MontarModulos();

    // The delete button comes from this call, so it must precede LigarBotao, which binds that
    // button to the delete action.
    btExcluir = MontarListaLivros(*this, QStringLiteral("&Livros"));
    MontarImpressao();
    TituloExclusao = QStringLiteral("Atenção");
    PerguntaExclusao = QStringLiteral("Confirma exclusão do registro?");

    FormCreate();
    LigarBotao(btExcluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    AtualizarBotoes();
    // Because the list is grouped by year, it is expanded again after opening and after a new
    // query; see EntradaForm and ReabrirExpandida.
    dxDBGrid1->DefinirAgrupamento({TColunaOrdenada{QStringLiteral("ANO"), true}});
    CarregarModelos();
    // Two signals are needed: one for a move to another row, the other for the dataset's contents
    // being replaced.
    connect(quPadrao, &TConjuntoDados::RegistroMudou, this, [this] { MostrarCampos(); });
    connect(quPadrao, &QAbstractItemModel::modelReset, this, [this] { MostrarCampos(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) { PaginaMudou(pagina); });
    // Wide enough for every column of the list, the description whole.
    resize(940, 520);
}

// The coded columns keep the stored code as their value and translate it for display only. That is
// why mnRenumerarClick can compare STATUS with A and MostrarCampos can look codes up in the
// combos. MODELO is the model's number as shown, while MODLIVRO is the key that identifies it in
// cbModelo.
void TfrmLivros::DeclararCampos()
{
    quPadrao->DefinirSQL(SQLListaLivros);
    quPadrao->AdicionarCampo(NovoCampo(flivros_Chave, QMetaType::Int, QStringLiteral("Referencial"), false));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("LIVRO"), QMetaType::Int, QStringLiteral("Livro"), true, 0, 8));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("ANO"), QMetaType::Int, QStringLiteral("Ano"), true, 0, 8));
    TCampo situacao = NovoCampo(QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Situação"), true, 1, 12);
    situacao.TextoExibicao = [](const QVariant &valor) { return flivros_Texto(valor, StatusLivro, TextosStatusLivro); };
    quPadrao->AdicionarCampo(situacao);
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("MODELO"), QMetaType::Int, QStringLiteral("Modelo"), true, 0, 8));
    quPadrao->AdicionarCampo(
        NovoCampo(QStringLiteral("ULTIMA_PAGINA"), QMetaType::Int, QStringLiteral("Última Página Usada"), true, 0, 12));
    quPadrao->AdicionarCampo(
        NovoCampo(QStringLiteral("NUM_REGISTROS"), QMetaType::Int, QStringLiteral("Registros da Ultima Pagina"), true, 0, 12));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 30, 30));
    TCampo tipo = NovoCampo(QStringLiteral("TIPO_LIVRO"), QMetaType::QString, QStringLiteral("Tipo Livro"), true, 1, 10);
    tipo.TextoExibicao = [](const QVariant &valor) { return flivros_Texto(valor, TiposLivro, TextosTiposLivro); };
    quPadrao->AdicionarCampo(tipo);
    TCampo composicao = NovoCampo(QStringLiteral("COMPOSICAO"), QMetaType::QString, QStringLiteral("Composição"), true, 1, 16);
    composicao.TextoExibicao = [](const QVariant &valor) {
        return flivros_Texto(valor, ComposicoesLivro, TextosComposicoesLivro);
    };
    quPadrao->AdicionarCampo(composicao);
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("MODLIVRO"), QMetaType::Int, QStringLiteral("MODLIVRO"), false));

    // The details are read from the list's row and saved by GravarLivro.
    quPadraoEdicao->DefinirSQL(QStringLiteral("select REFERENCIAL from KOLT_LIVROS where REFERENCIAL = :id"));
    quPadraoEdicao->AdicionarCampo(NovoCampo(flivros_Chave, QMetaType::Int, QStringLiteral("Referencial")));
}

void TfrmLivros::MontarDetalhes()
{
    auto *layout = new QVBoxLayout(tsDetalhes);
    auto *formulario = new QFormLayout;
    edLivro = flivros_Numero(tsDetalhes, "edLivro", 9);
    edAno = flivros_Numero(tsDetalhes, "edAno", 4);
    cbSituacao = flivros_Combo(tsDetalhes, "cbSituacao", TextosStatusLivro, StatusLivro);
    edDescricao = new QLineEdit(tsDetalhes);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    // The same 30 is declared for DESCRICAO in DeclararCampos; change the two together.
    edDescricao->setMaxLength(30);
    cbModelo = new QComboBox(tsDetalhes);
    cbModelo->setObjectName(QStringLiteral("cbModelo"));
    cbTipoLivro = flivros_Combo(tsDetalhes, "cbTipoLivro", TextosTiposLivro, TiposLivro);
    cbComposicao = flivros_Combo(tsDetalhes, "cbComposicao", TextosComposicoesLivro, ComposicoesLivro);
    formulario->addRow(QStringLiteral("Ano"), edAno);
    formulario->addRow(QStringLiteral("Livro"), edLivro);
    formulario->addRow(QStringLiteral("Situação"), cbSituacao);
    formulario->addRow(QStringLiteral("Descrição"), edDescricao);
    formulario->addRow(QStringLiteral("Modelo"), cbModelo);
    formulario->addRow(QStringLiteral("Tipo Livro"), cbTipoLivro);
    formulario->addRow(QStringLiteral("Composição"), cbComposicao);
    layout->addLayout(formulario);
    layout->addStretch();
    // editingFinished comes on Enter or when the field loses focus, and edAnoExit then proposes a
    // number for the year entered.
    connect(edAno, &QLineEdit::editingFinished, this, [this] { ExecutarAcao(this, [this] { edAnoExit(); }); });
}

// Builds two lists side by side, the modules still free on the left and those of the book on the
// right, with the buttons that move one across between them. MostrarModulos fills both lists.
void TfrmLivros::MontarModulos()
{
    tsModulo = new QWidget(PageControl1);
    tsModulo->setObjectName(QStringLiteral("tsModulo"));
    tsModulo->setProperty("Tag", 3);
    PageControl1->addTab(tsModulo, QStringLiteral("&Módulo"));
    auto *layout = new QHBoxLayout(tsModulo);
    auto *livres = new QGroupBox(QStringLiteral("Módulos"), tsModulo);
    auto *caixaLivres = new QVBoxLayout(livres);
    lbModulos = new QListWidget(livres);
    lbModulos->setObjectName(QStringLiteral("lbModulos"));
    caixaLivres->addWidget(lbModulos);
    auto *botoes = new QVBoxLayout;
    btIncluirModulo = new QPushButton(QStringLiteral(">"), tsModulo);
    btIncluirModulo->setObjectName(QStringLiteral("btIncluirModulo"));
    btIncluirModulo->setToolTip(QStringLiteral("Inclui o módulo no livro"));
    btExcluirModulo = new QPushButton(QStringLiteral("<"), tsModulo);
    btExcluirModulo->setObjectName(QStringLiteral("btExcluirModulo"));
    btExcluirModulo->setToolTip(QStringLiteral("Exclui o módulo do livro"));
    botoes->addStretch();
    botoes->addWidget(btIncluirModulo);
    botoes->addWidget(btExcluirModulo);
    botoes->addStretch();
    auto *selecionados = new QGroupBox(QStringLiteral("Módulos Selecionados"), tsModulo);
    auto *caixaSelecionados = new QVBoxLayout(selecionados);
    lbSelecionados = new QListWidget(selecionados);
    lbSelecionados->setObjectName(QStringLiteral("lbSelecionados"));
    caixaSelecionados->addWidget(lbSelecionados);
    layout->addWidget(livres, 1);
    layout->addLayout(botoes);
    layout->addWidget(selecionados, 1);
    // Going through ExecutarAcao matters here, since the handler reports a missing selection by
    // throwing ERecusa.
    connect(btIncluirModulo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btIncluirModuloClick(); }); });
    connect(btExcluirModulo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btExcluirModuloClick(); }); });
}

void TfrmLivros::MontarImpressao()
{
    // "&Imprimir" drops its menu instead of printing the list at once.
    disconnect(btImprimir, &QPushButton::clicked, this, nullptr);
    mnImprimir = new QMenu(this);
    mnImprimir->setObjectName(QStringLiteral("mnImprimir"));
    mnRelatorio = mnImprimir->addAction(QStringLiteral("Relatório"));
    mnRelatorio->setObjectName(QStringLiteral("mnRelatorio"));
    mnLivro = mnImprimir->addAction(QStringLiteral("Livro"));
    mnLivro->setObjectName(QStringLiteral("mnLivro"));
    mnRenumerar = mnImprimir->addAction(QStringLiteral("Renumerar"));
    mnRenumerar->setObjectName(QStringLiteral("mnRenumerar"));
    // A push button with a menu opens it by itself when pressed, so no click handler is needed.
    // The disconnect above reaches only connections that already exist with this window as
    // receiver; one made later would act beside the menu.
    btImprimir->setMenu(mnImprimir);
    connect(mnRelatorio, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { mnRelatorioClick(); }); });
    connect(mnLivro, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { mnLivroClick(); }); });
    connect(mnRenumerar, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { mnRenumerarClick(); }); });
}

// The active models, by number, each keeping its REFERENCIAL. The model
// chosen before stays chosen, also one made inactive since.
void TfrmLivros::CarregarModelos()
{
    // Both are saved before clear, which would lose them. The text is needed too, to rebuild the
    // entry of a model the query no longer returns.
    const QVariant escolhido = cbModelo->currentData();
    const QString texto = cbModelo->currentText();
    cbModelo->clear();
    TConsulta modelos(AliasPadrao);
    // Column 0 becomes the item's data and column 1 its text, so the order of the two names in the
    // select matters.
    modelos.Preparar(QStringLiteral("select REFERENCIAL, MODELO from KOLT_MODELO_LIVROS where STATUS = 'A' order by MODELO"));
    modelos.Executar();
    while (modelos.Proximo())
        cbModelo->addItem(modelos.Valor(1).toString(), modelos.Valor(0).toInt());
    // With nothing chosen before, Qt's own behaviour stands: the first item added to an empty
    // combo becomes current. MostrarCampos and NovoRegistro set the index afterwards.
    if (!escolhido.isValid())
        return;
    // If the model with key 7 and number 3 was chosen and has since become inactive, the query
    // skips it; it is added back at the end as 3 with data 7 and selected again.
    if (cbModelo->findData(escolhido) < 0)
        cbModelo->addItem(texto, escolhido);
    cbModelo->setCurrentIndex(cbModelo->findData(escolhido));
}

// Returns 0 when there is no book: dataset closed, list empty or no current row. The callers test
// for a value above 0, and the checks come first so that Valor is not read without a row.
int TfrmLivros::LivroAtual() const
{
    if (!quPadrao->Ativo() || quPadrao->Quantidade() == 0 || quPadrao->Linha() < 0)
        return 0;
    return quPadrao->Valor(flivros_Chave).toInt();
}

// The detail page follows the book shown, unless it is being edited.
void TfrmLivros::MostrarCampos(bool forcar)
{
    // FMostrando keeps a signal raised during the filling from starting it again. forcar lets
    // EditaRegistro load the editors in edit mode, when a plain call would return to protect what
    // the clerk has typed.
    if (FMostrando || (Ciclo().EmEdicao() && !forcar))
        return;
    FMostrando = true;
    const bool temLinha = LivroAtual() > 0;
    // Without a row this yields an empty QVariant, so the same lines that fill the editors also
    // clear them.
    auto valor = [this, temLinha](const char *campo) {
        return temLinha ? quPadrao->Valor(QString::fromLatin1(campo)) : QVariant();
    };
    edLivro->setText(temLinha ? valor("LIVRO").toString() : QString());
    edAno->setText(temLinha ? valor("ANO").toString() : QString());
    flivros_Escolher(cbSituacao, valor("STATUS"));
    edDescricao->setText(valor("DESCRICAO").toString().trimmed());
    // A null MODLIVRO turns into 0 through toInt, so ValorNulo is asked before an entry is added;
    // otherwise a book without a model would put a blank item into the combo.
    const int modelo = cbModelo->findData(valor("MODLIVRO").toInt());
    if (modelo < 0 && temLinha && !ValorNulo(valor("MODLIVRO")))
        cbModelo->addItem(valor("MODELO").toString(), valor("MODLIVRO").toInt());   // a model made inactive since
    // Searched again, because the item added above did not exist when modelo was computed.
    cbModelo->setCurrentIndex(cbModelo->findData(valor("MODLIVRO").toInt()));
    flivros_Escolher(cbTipoLivro, valor("TIPO_LIVRO"));
    flivros_Escolher(cbComposicao, valor("COMPOSICAO"));
    MostrarModulos();
    FMostrando = false;
}

// Reads both lists anew for the current book, or leaves them empty without one. The move buttons
// write to the book at once and not with the record, so they are enabled only outside editing, for
// a user with Gerencia and with a book present.
void TfrmLivros::MostrarModulos()
{
    const int livro = LivroAtual();
    lbModulos->clear();
    lbSelecionados->clear();
    if (livro > 0) {
        lbModulos->addItems(ModulosLivresDoLivro(livro));
        lbSelecionados->addItems(ModulosDoLivro(livro));
    }
    const bool pode = Ciclo().Gerencia() && !Ciclo().EmEdicao() && livro > 0;
    btIncluirModulo->setEnabled(pode);
    btExcluirModulo->setEnabled(pode);
}

// While browsing, the module page allows no action of the list.
void TfrmLivros::BotoesPesquisa()
{
    TfrmPadraoCadastro::BotoesPesquisa();
    // Set after the base call, as are the buttons below, so that these settings have the last
    // word.
    btExcluir->setEnabled(Ciclo().Habilitada(TAcaoCadastro::Excluir));
    // tsModulo is null until MontarModulos has run, hence the test before comparing pages.
    if (tsModulo != nullptr && PageControl1->currentWidget() == tsModulo)
        for (QPushButton *botao : {btNovo, btEditar, btExcluir, btImprimir})
            botao->setEnabled(false);
}

// The page number is not needed, since BotoesPesquisa asks PageControl1 for the current page.
// During editing the buttons are left as the edit mode set them.
void TfrmLivros::PaginaMudou(int)
{
    if (!Ciclo().EmEdicao())
        BotoesPesquisa();
}

void TfrmLivros::EntradaForm()
{
    TfrmPadraoCadastro::EntradaForm();
    dxDBGrid1->ExpandirTudo();
}

// Queries the list again, opens the year groups and returns to the given book. Pass 0 when there
// is no book to return to, as after a deletion. The search has to follow the query, which replaces
// the rows.
void TfrmLivros::ReabrirExpandida(int livro)
{
    btPesquisarClick();
    dxDBGrid1->ExpandirTudo();
    if (livro > 0)
        quPadrao->Localizar(flivros_Chave, livro);
    BotoesPesquisa();
}

void TfrmLivros::GeraCabecalho()
{
    CabecalhoRelatorio = QStringLiteral("Livros");
}

// A new book: open, of the debt register, one fiscal year; the year first.
void TfrmLivros::NovoRegistro()
{
    TfrmPadraoCadastro::NovoRegistro();
    // Reloaded at each start of an insert, so that models created since the window opened are
    // offered. The choice it preserves is replaced below by the first model, or by none when the
    // list is empty.
    CarregarModelos();
    for (QLineEdit *editor : {edLivro, edAno, edDescricao})
        editor->clear();
    flivros_Escolher(cbSituacao, QStringLiteral("A"));
    flivros_Escolher(cbTipoLivro, QStringLiteral("D"));
    flivros_Escolher(cbComposicao, QStringLiteral("U"));
    cbModelo->setCurrentIndex(cbModelo->count() > 0 ? 0 : -1);
    // EditaRegistro locks these two fields, so a new book has to unlock them.
    edLivro->setEnabled(true);
    edAno->setEnabled(true);
    edAno->setFocus();
}

// Year and number are locked because they identify an existing book. The models are reloaded
// before MostrarCampos, which then finds the book's own model in the fresh list or adds it.
void TfrmLivros::EditaRegistro()
{
    TfrmPadraoCadastro::EditaRegistro();
    CarregarModelos();
    MostrarCampos(true);
    edLivro->setEnabled(false);
    edAno->setEnabled(false);
    edDescricao->setFocus();
}

// Proposes a number only for a new book whose number is still open to change; with the number
// locked by IniciarCriacao it does nothing. An empty year reads as 0 and brings no proposal.
// Otherwise the proposal replaces whatever stands in edLivro, including a number typed by hand.
void TfrmLivros::edAnoExit()
{
    if (!Ciclo().Inserindo() || !edLivro->isEnabled())
        return;
    const int ano = edAno->text().toInt();
    if (ano > 0)
        edLivro->setText(QString::number(NumeroLivroProposto(ano)));
}

// Gathers the editors without judging them; the checks are left to GravarLivro. A new book carries
// Referencial 0, and an empty number field or a combo without a selection also becomes 0 or an
// empty text.
TLivroDivida TfrmLivros::LerCampos() const
{
    TLivroDivida livro;
    livro.Referencial = Ciclo().Inserindo() ? 0 : LivroAtual();
    livro.Livro = edLivro->text().toInt();
    livro.Ano = edAno->text().toInt();
    livro.Status = cbSituacao->currentData().toString();
    livro.Descricao = edDescricao->text();
    livro.TipoLivro = cbTipoLivro->currentData().toString();
    livro.Composicao = cbComposicao->currentData().toString();
    livro.Modelo = cbModelo->currentData().toInt();
    return livro;
}

void TfrmLivros::GravarRegistro(TOperacao operacao)
{
    TLivroDivida livro = LerCampos();
    try {
        // livro is a local copy that GravarLivro may alter, and the handler below relies on that.
        // If the clerk typed 5 and the refusal comes back with 8 in livro.Livro, the editor is set
        // to 8.
        FGravado = GravarLivro(livro, operacao);
    } catch (const ERecusa &) {
        // A number its year has already: the next free one is proposed.
        if (operacao == opInserir && livro.Livro != edLivro->text().toInt())
            edLivro->setText(QString::number(livro.Livro));
        if (livro.Descricao.trimmed().isEmpty())
            edDescricao->setFocus();
        // A model made in the models window meanwhile is offered for the
        // correction, without retyping the book.
        CarregarModelos();
        // Rethrown unchanged, so the caller learns that nothing was saved. This also skips the
        // Cancelar below, and the entry stays available for correction.
        throw;
    }
    // GravarLivro has already stored the book, so the record pending in the edit dataset is
    // dropped; posting it as well would be a second write.
    quPadraoEdicao->Cancelar();
}

// FGravado, set by GravarRegistro just before, brings the list back to the saved book. A window
// opened through CriarLivro has then done its work and closes.
void TfrmLivros::RegistroGravado()
{
    TfrmPadraoCadastro::RegistroGravado();
    ReabrirExpandida(FGravado);
    if (FCriacao)
        FecharJanela();
}

// Puts the editors back to the list's current row, discarding what was typed. In creation mode
// cancelling also closes the window, which ends the wait in CriarLivro.
void TfrmLivros::EdicaoCancelada()
{
    TfrmPadraoCadastro::EdicaoCancelada();
    MostrarCampos();
    if (FCriacao)
        FecharJanela();
}

// The list is reopened with 0, since the deleted book can no longer be located. If ExcluirLivro
// throws, the list stays as it was.
void TfrmLivros::ExcluirRegistro()
{
    ExcluirLivro(LivroAtual());
    ReabrirExpandida(0);
}

void TfrmLivros::mnRelatorioClick()
{
    GeraCabecalho();
    PrintGrid(*dxDBGrid1, CabecalhoRelatorio, QString(), true, 30000);
    // The audit entry follows the printing, so a report that failed with an exception is not
    // recorded as printed.
    AuditarAcessoNoPrograma(ChaveAcesso, QStringLiteral("Imprimiu o relatório ") + windowTitle());
}

// Prepares the data first and creates the printer only afterwards, so an exception during
// preparation means no printer is created. The printer is obtained by its interface from the
// factory, which keeps this window independent of the class behind it.
void TfrmLivros::mnLivroClick()
{
    const TImpressaoLivro impressao = PrepararImpressaoLivro(LivroAtual());
    TFabrica<IImprimirLivroDivida>::Criar()->Executar(impressao);
}

void TfrmLivros::mnRenumerarClick()
{
    const int livro = LivroAtual();
    if (livro <= 0)
        return;
    // Compares the stored code, not the text on display. The check precedes the question, so the
    // clerk is not asked to confirm a renumbering that would be refused.
    if (quPadrao->Valor(QStringLiteral("STATUS")).toString().trimmed() != QLatin1String("A"))
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Só é possível renumerar o livro que estiver aberto!"));
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Tem certeza que deseja renumerar o livro?")))
        return;
    try {
        RenumerarLivro(livro);
    } catch (const ERecusa &) {
        // A refusal keeps its own title and text. Another EKoltErro is turned into a refusal
        // below, its message set between the prefix and a full stop, so the clerk sees both kinds
        // in the same manner.
        throw;
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Erro: \r") + erro.Mensagem() + QStringLiteral("."));
    }
    // The rows on display predate the renumbering, so the list is read again and returns to the
    // same book.
    ReabrirExpandida(livro);
}

void TfrmLivros::btIncluirModuloClick()
{
    const int livro = LivroAtual();
    QListWidgetItem *item = lbModulos->currentItem();
    if (item == nullptr)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Selecione um módulo para inserir."));
    // The name is copied out of the item because the item belongs to the list, and MostrarModulos
    // deletes it when it clears the list.
    const QString modulo = item->text();
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"),
                             QStringLiteral("Confirma inserir o módulo [") + modulo + QStringLiteral("] para o livro?")))
        return;
    IncluirModuloLivro(livro, modulo);
    MostrarModulos();
}

// Unlike the inclusion, a click with nothing selected is ignored without a message. Otherwise the
// module is removed at once after confirmation, and both lists are read again, so it reappears
// among the free ones.
void TfrmLivros::btExcluirModuloClick()
{
    QListWidgetItem *item = lbSelecionados->currentItem();
    if (item == nullptr)
        return;
    const QString modulo = item->text();
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"),
                             QStringLiteral("Confirma excluir o módulo [") + modulo + QStringLiteral("] do livro?")))
        return;
    ExcluirModuloLivro(LivroAtual(), modulo);
    MostrarModulos();
}

void TfrmLivros::IniciarCriacao(const QString &ano, const QString &livro)
{
    FCriacao = true;
    // The editors are filled only once the insert has begun: NovoRegistro clears them, and
    // edAnoExit acts only while inserting.
    if (!CicloNovo())
        return;
    edAno->setText(ano.trimmed());
    // A number supplied by the caller wins; without one the year's proposal is used. With year
    // 2024 and no number, the year is locked and the proposed number stays editable; with 2024 and
    // 12 both are locked.
    if (!livro.trimmed().isEmpty())
        edLivro->setText(livro.trimmed());
    else
        edAnoExit();
    edAno->setEnabled(ano.trimmed().isEmpty());
    edLivro->setEnabled(livro.trimmed().isEmpty());
    // These two keep the values NovoRegistro chose, open and debt register. They are not unlocked
    // again because the window closes after saving or cancelling.
    cbSituacao->setEnabled(false);
    cbTipoLivro->setEnabled(false);
    edDescricao->setFocus();
}

// Opens a window of its own and waits in a local event loop, so the caller gets the result as from
// an ordinary function call. The result starts at 0 and is replaced by what LivroGravado reports
// when the window closes.
int TfrmLivros::CriarLivro(const QString &ano, const QString &livro)
{
    auto *janela = new TfrmLivros(nullptr);
    // Leaves a title bar with only a close button, without minimise or maximise.
    janela->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    janela->setWindowModality(Qt::ApplicationModal);
    QEventLoop laco;
    int gravado = 0;
    // The value is taken in the handler, at the moment of closing, so the window is not touched
    // after the loop has ended. With laco as the receiver the connection ends with this function,
    // and so do the local variables the lambda refers to.
    connect(janela, &TF_Padrao::JanelaFechada, &laco, [&gravado, &laco, janela] {
        gravado = janela->LivroGravado();
        laco.quit();
    });
    janela->show();
    janela->IniciarCriacao(ano, livro);
    laco.exec();
    return gravado;
}

#include "moc_frmLivros.cpp"
