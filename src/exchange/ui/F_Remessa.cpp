/*
 * Lets the clerk keep file layouts and their steps and parameters, then generates a layout's file
 * from register and instalment rows. Everything hangs on the current row of FLayouts: LayoutMudou
 * answers its change by preparing FMotor and refilling the section list, whose current entry in
 * turn opens FPassos. Two edit cycles, FCicloLayout and FCicloItem, hold the editing state, and
 * the button bar drives one or the other by the page shown. The constructor builds data sets,
 * pages and bar before wiring the cycles, and reads the database last. GerarClick brings the parts
 * together: layout, parameters, both filters and the engine.
 */
#include "F_Remessa.h"

#include "Configuracao.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "ControleProgressoJanela.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "FontesRemessa.h"
#include "F_Remessa_Opcoes.h"
#include "F_Remessa_Parametros.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "ParametrosRemessa.h"
#include "QReport1_Remessa.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"
#include "TravaFechamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fremessa {

// Doubles as the caption given to the registration, options and report classes while AuditStr is
// empty.
const QString Titulo = QStringLiteral("Arquivo Remessa");
const QString Atencao = QStringLiteral("Atenção!!!");

// MODULO is bound once, in the constructor, so every later reopening lists the same module's
// layouts.
const QString SQLLayouts = QStringLiteral(
    "select NUM_CONVENIO, TIPO_ARQUIVO, NOME_CONVENIO, NSA from UVE_ARQUIVO_REMESSA "
    "where MODULO = :MODULO order by NUM_CONVENIO");
// Steps and parameters share this query. REFERENCIAL settles the order of two rows with the same
// PASSO, which for a parameter is its size and may well repeat.
const QString SQLPassos = QStringLiteral(
    "select REFERENCIAL, PASSO, RESULTA, EXPRESSAO, TIPO, DECIMAIS, DESCRICAO, PARAMETRO from UVE_ARQUIVO_REMESSA_ITENS "
    "where (CODIGO_ARQUIVO = :ARQUIVO) and (CODIGO_ITEM = :ITEM) order by PASSO, REFERENCIAL");

// The position in the list is the stored TIPO: the grid turns the number into text with it and
// cbTipoVariavel saves its index. A new order here would change the meaning of stored parameters,
// and the sizes in CriarPaginaSecoes follow the same order.
const QStringList TiposVariavel = {QStringLiteral("Data"), QStringLiteral("Lógica"), QStringLiteral("Numérica"),
                                   QStringLiteral("Caracter")};

// A read-only grid with whole-row, single selection over a data set. The model is set here because
// setModel gives the view a new selection model: callers may connect to selectionModel() only
// after this returns.
TGradeKolt *Grade(QWidget *pai, const char *nome, TConjuntoDados &dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(&dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    SincronizarGradeConjunto(grade, &dados);
    return grade;
}

// QSpinBox pulls a value outside its range to the nearest limit, so the range has to cover
// whatever is stored: with the default 0 to 9999, a stored 12000 would be shown, and read back, as
// 9999.
QSpinBox *Numero(QWidget *pai, const char *nome, int minimo = 0, int maximo = 9999)
{
    auto *campo = new QSpinBox(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setRange(minimo, maximo);
    return campo;
}

// In a dialog an auto-default button answers to Enter typed in another field; switching it off
// leaves the buttons to a click or their shortcut. A negative image number means a button without
// image.
QPushButton *Botao(QWidget *pai, const QString &texto, const char *nome, int imagem = -1)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAutoDefault(false);
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

} // namespace fremessa

TF_Remessa::TF_Remessa(QWidget *pai) : TF_Padrao(fremessa::Titulo, pai)
{
    using namespace fremessa;
    setObjectName(QStringLiteral("F_Remessa"));
    // Each key is kept only if the access check passes; an empty string then means that the user
    // lacks it. Botoes and OpcoesClick test FChaveGerencia this way.
    FChavePesquisa = Acessos().Conferir(Info.Modulo + QStringLiteral("_PESQ_REMES")) ? Info.Modulo + QStringLiteral("_PESQ_REMES") : QString();
    FChaveGerencia = Acessos().Conferir(Info.Modulo + QStringLiteral("_GERE_REMES")) ? Info.Modulo + QStringLiteral("_GERE_REMES") : QString();

    FLayouts.DefinirConexao(AliasPadrao);
    FLayouts.DefinirSQL(SQLLayouts);
    FLayouts.AdicionarCampo(NovoCampo(QStringLiteral("NUM_CONVENIO"), QMetaType::Int, QStringLiteral("Nº"), false));
    TCampo tipo = NovoCampo(QStringLiteral("TIPO_ARQUIVO"), QMetaType::Int, QStringLiteral("Tipo Arquivo"), true, 0, 25);
    // TIPO_ARQUIVO is a position in the module's source list, the same order that fills cbOrigem.
    // A number outside the list gives an empty text: with two sources, 0 and 1 have a caption and
    // 2 shows blank.
    tipo.TextoExibicao = [](const QVariant &valor) {
        const QList<TFonteRemessa> fontes = FontesRemessa(Info.Modulo);
        const int i = valor.toInt();
        return i >= 0 && i < fontes.size() ? fontes.at(i).Legenda : QString();
    };
    FLayouts.AdicionarCampo(tipo);
    FLayouts.AdicionarCampo(NovoCampo(QStringLiteral("NOME_CONVENIO"), QMetaType::QString, QStringLiteral("Lay-Out"), true, 50, 35));
    FLayouts.AdicionarCampo(NovoCampo(QStringLiteral("NSA"), QMetaType::Int, QStringLiteral("NSA Atual"), true, 0, 10));
    FLayouts.DefinirParametro(QStringLiteral("MODULO"), Info.Modulo);
    FLayouts.DefinirLinhasPorPagina(100);

    // Declared but not opened: ARQUIVO and ITEM have no value until AbrirPassos binds them.
    FPassos.DefinirConexao(AliasPadrao);
    FPassos.DefinirSQL(SQLPassos);
    FPassos.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Ref."), false));
    FPassos.AdicionarCampo(NovoCampo(QStringLiteral("PASSO"), QMetaType::Int, QStringLiteral("Passo"), true, 0, 6));
    FPassos.AdicionarCampo(NovoCampo(QStringLiteral("RESULTA"), QMetaType::QString, QStringLiteral("Resulta"), true, 20, 20));
    FPassos.AdicionarCampo(NovoCampo(QStringLiteral("EXPRESSAO"), QMetaType::QString, QStringLiteral("Expressão"), true, 200, 60));
    TCampo tipoVariavel = NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo Variável"), true, 0, 12);
    // QStringList::value returns an empty string for a number outside the list, so an unknown type
    // shows blank instead of failing.
    tipoVariavel.TextoExibicao = [](const QVariant &valor) { return TiposVariavel.value(valor.toInt()); };
    FPassos.AdicionarCampo(tipoVariavel);
    FPassos.AdicionarCampo(NovoCampo(QStringLiteral("DECIMAIS"), QMetaType::Int, QStringLiteral("Decimais"), true, 0, 8));
    FPassos.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 50, 30));
    FPassos.AdicionarCampo(NovoCampo(QStringLiteral("PARAMETRO"), QMetaType::QString, QStringLiteral("Parâmetro"), false));


    auto *caixa = new QVBoxLayout(this);
    pgcPaginas = new QTabWidget(this);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
    tsArquivos = CriarPaginaArquivos();
    tsSecoes = CriarPaginaSecoes();
    tsDados = CriarPaginaDados();
    tsErros = new QWidget(pgcPaginas);
    tsErros->setObjectName(QStringLiteral("tsErros"));
    auto *erros = new QVBoxLayout(tsErros);
    memErros = new QPlainTextEdit(tsErros);
    memErros->setObjectName(QStringLiteral("memErros"));
    memErros->setReadOnly(true);
    erros->addWidget(memErros);
    // The tab order is used as plain numbers elsewhere: 0 layouts, 1 sections, 2 register data, 3
    // errors. A tab inserted in between would shift the tests in the page handler, PaginaSecoes
    // and GerarClick.
    pgcPaginas->addTab(tsArquivos, QStringLiteral("Ar&quivos"));
    pgcPaginas->addTab(tsSecoes, QStringLiteral("S&eções"));
    pgcPaginas->addTab(tsDados, QStringLiteral("Dados Cadas&trais"));
    pgcPaginas->addTab(tsErros, QStringLiteral("Erros"));
    // Stays hidden until a generation returns log lines.
    pgcPaginas->setTabVisible(3, false);
    caixa->addWidget(pgcPaginas, 1);
    pnlBotoes = CriarBarra();
    caixa->addWidget(pnlBotoes);
    // Connected only now because adding the first tab already emits currentChanged, and the
    // handler needs pnlBotoes. The signal comes after the page has changed, so a refusal means
    // going back: with page 0 current during an edit, a click on page 1 arrives here as 1,
    // setCurrentIndex(0) emits again, and FMudandoPagina makes that second call return at once.
    connect(pgcPaginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (FMudandoPagina)
            return;
        if (!PodeMudarPagina(pagina)) {
            FMudandoPagina = true;
            pgcPaginas->setCurrentIndex(FPaginaAtual);
            FMudandoPagina = false;
            return;
        }
        // Recorded before the page is loaded, so a later refusal returns to this page even if its
        // loading failed.
        FPaginaAtual = pagina;
        ExecutarAcao(this, [&] {
            if (pagina == 1)
                AtualizarLista();
            if (pagina == 2)
                PrepararDados();
        });
        // The register page has its own row of buttons, including print, generate and close.
        pnlBotoes->setVisible(pagina != 2);
        Botoes();
    });

    // The cycles must have their steps before the first reading: AtualizarLayouts tells
    // FCicloLayout whether the list is empty and ends up in Botoes, which asks both cycles for
    // their state. The engine is not prepared yet, since the window is still hidden; FormShow does
    // that.
    PrepararCiclos();
    ExecutarAcao(this, [&] {
        TCadastroRemessa::VerificarVersao();
        AtualizarLayouts();
    });
}

TF_Remessa::~TF_Remessa() = default;

// Built anew for each use, so that it carries the AuditStr of that moment, or the window title
// when there is none, along with the manage key.
TCadastroRemessa TF_Remessa::Cadastro() const
{
    return TCadastroRemessa(AuditStr.isEmpty() ? fremessa::Titulo : AuditStr, FChaveGerencia);
}

// ---- Building

QWidget *TF_Remessa::CriarPaginaArquivos()
{
    using namespace fremessa;
    // Page 0 is a stack: index 0 is the grid of layouts and index 1 the form. Botoes chooses
    // between them by whether FCicloLayout is editing, so nothing else needs to switch them.
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsArquivos"));
    auto *caixa = new QVBoxLayout(pagina);
    stkArquivos = new QStackedWidget(pagina);
    stkArquivos->setObjectName(QStringLiteral("stkArquivos"));

    auto *lista = new QWidget(stkArquivos);
    auto *caixaLista = new QVBoxLayout(lista);
    caixaLista->setContentsMargins(0, 0, 0, 0);
    grdLayouts = Grade(lista, "grdLayouts", FLayouts);
    caixaLista->addWidget(grdLayouts, 1);
    ckLerTodos = new QCheckBox(QStringLiteral("Ler todos"), lista);
    ckLerTodos->setObjectName(QStringLiteral("ckLerTodos"));
    caixaLista->addWidget(ckLerTodos);
    connect(ckLerTodos, &QCheckBox::toggled, this, [this](bool todos) {
        ExecutarAcao(this, [&] {
            // The page size counts at the next opening, hence the reload. LayoutAtual() is
            // evaluated before the list closes, which is what lets the same layout be found again.
            FLayouts.DefinirLinhasPorPagina(todos ? 0 : 100);
            AtualizarLayouts(LayoutAtual());
        });
    });
    stkArquivos->addWidget(lista);

    auto *edicao = new QWidget(stkArquivos);
    edicao->setObjectName(QStringLiteral("pnlEdicaoLayout"));
    auto *form = new QFormLayout(edicao);
    edNumero = Numero(edicao, "edNumero", 0, 999999);
    edNome = new QLineEdit(edicao);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(50);
    edNomeArquivo = new QLineEdit(edicao);
    edNomeArquivo->setObjectName(QStringLiteral("edNomeArquivo"));
    edNomeArquivo->setMaxLength(8);
    edColunas = Numero(edicao, "edColunas");
    edFaixaColuna = Numero(edicao, "edFaixaColuna");
    edFaixaTamanho = Numero(edicao, "edFaixaTamanho");
    edCabecalhos = Numero(edicao, "edCabecalhos");
    edDetalhes = Numero(edicao, "edDetalhes");
    edRodapes = Numero(edicao, "edRodapes");
    cbOrigem = new QComboBox(edicao);
    cbOrigem->setObjectName(QStringLiteral("cbOrigem"));
    // The captions go in list order because the combo's index itself is saved as TIPO_ARQUIVO.
    for (const TFonteRemessa &fonte : FontesRemessa(Info.Modulo))
        cbOrigem->addItem(fonte.Legenda);
    cbOrdem = new QComboBox(edicao);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbTipoClassificacao = new QComboBox(edicao);
    cbTipoClassificacao->setObjectName(QStringLiteral("cbTipoClassificacao"));
    // The index is the stored value: 0 ascending, 1 descending.
    cbTipoClassificacao->addItems({QStringLiteral("Crescente"), QStringLiteral("Decrescente")});
    edNSA = new QLineEdit(edicao);
    edNSA->setObjectName(QStringLiteral("edNSA"));
    // Display only: LerLayout does not read this box, and the number stays as it was loaded in
    // FLayout.
    edNSA->setReadOnly(true);
    edNSA->setToolTip(QStringLiteral("Numero Sequencial de Arquivo\nArmazena o número do último arquivo gerado"));
    form->addRow(QStringLiteral("Nº do Lay-Out"), edNumero);
    form->addRow(QStringLiteral("Nome do Lay-Out"), edNome);
    form->addRow(QStringLiteral("Nome do Arquivo"), edNomeArquivo);
    form->addRow(QStringLiteral("Colunas"), edColunas);
    auto *faixa = new QHBoxLayout;
    faixa->addWidget(edFaixaColuna);
    faixa->addWidget(edFaixaTamanho);
    form->addRow(QStringLiteral("Faixa de Classificacao"), faixa);
    form->addRow(QStringLiteral("Cabeçalho"), edCabecalhos);
    form->addRow(QStringLiteral("Detalhe"), edDetalhes);
    form->addRow(QStringLiteral("Rodapé"), edRodapes);
    form->addRow(QStringLiteral("Arquivo de Origem"), cbOrigem);
    form->addRow(QStringLiteral("Ordem Classificação"), cbOrdem);
    form->addRow(QStringLiteral("Tipo Classificação"), cbTipoClassificacao);
    form->addRow(QStringLiteral("N.S.A."), edNSA);
    // Column 0 means no classification range, so its size is forced to 0 and locked. valueChanged
    // is silent when the value stays the same, which is why MostrarLayout sets the enabled state
    // itself.
    connect(edFaixaColuna, &QSpinBox::valueChanged, this, [this](int coluna) {
        edFaixaTamanho->setEnabled(coluna != 0);
        if (coluna == 0)
            edFaixaTamanho->setValue(0);
    });
    // Each source has its own classification fields, so the user's choice of another source
    // refills cbOrdem.
    connect(cbOrigem, &QComboBox::activated, this, [this] { ExecutarAcao(this, [&] { AtualizarOrdem(); }); });
    // With a single source there is nothing to choose.
    cbOrigem->setEnabled(cbOrigem->count() > 1);
    stkArquivos->addWidget(edicao);
    caixa->addWidget(stkArquivos);
    // Also reached when code moves the grid's current row, as MoverLayout and AtualizarLayouts do.
    connect(grdLayouts->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ExecutarAcao(this, [&] { LayoutMudou(); }); });
    return pagina;
}

// The section list on the left commands the right side: its current entry decides which rows the
// grid shows and which form of stkItens is up, 0 for a step and 1 for a parameter. Botoes keeps
// the forms disabled unless FCicloItem is editing.
QWidget *TF_Remessa::CriarPaginaSecoes()
{
    using namespace fremessa;
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsSecoes"));
    auto *caixa = new QHBoxLayout(pagina);
    lstSecoes = new QListWidget(pagina);
    lstSecoes->setObjectName(QStringLiteral("lstSecoes"));
    lstSecoes->setMaximumWidth(180);
    caixa->addWidget(lstSecoes);
    // Fires with -1 too, when clear() drops the current entry; CodigoSelecionado is then empty and
    // the query is opened with that empty code.
    connect(lstSecoes, &QListWidget::currentRowChanged, this, [this](int) {
        ExecutarAcao(this, [&] { AbrirPassos(); });
    });

    auto *direita = new QWidget(pagina);
    auto *caixaDireita = new QVBoxLayout(direita);
    caixaDireita->setContentsMargins(0, 0, 0, 0);
    grdPassos = Grade(direita, "grdPassos", FPassos);
    caixaDireita->addWidget(grdPassos, 1);
    stkItens = new QStackedWidget(direita);
    stkItens->setObjectName(QStringLiteral("stkItens"));

    auto *passo = new QWidget(stkItens);
    auto *formPasso = new QFormLayout(passo);
    // A step's number may be negative. Its counterpart for parameters is edTamanho, and both boxes
    // edit the same field, Passo.
    edPasso = Numero(passo, "edPasso", -9999, 9999);
    edResulta = new QLineEdit(passo);
    edResulta->setObjectName(QStringLiteral("edResulta"));
    edResulta->setMaxLength(20);
    memExpressao = new QPlainTextEdit(passo);
    memExpressao->setObjectName(QStringLiteral("memExpressao"));
    memExpressao->setMaximumHeight(80);
    formPasso->addRow(QStringLiteral("Passo"), edPasso);
    formPasso->addRow(QStringLiteral("Resultado"), edResulta);
    formPasso->addRow(QStringLiteral("Expressão"), memExpressao);
    stkItens->addWidget(passo);

    auto *parametro = new QWidget(stkItens);
    auto *formParametro = new QFormLayout(parametro);
    edVariavel = new QLineEdit(parametro);
    edVariavel->setObjectName(QStringLiteral("edVariavel"));
    edVariavel->setMaxLength(20);
    cbTipoVariavel = new QComboBox(parametro);
    cbTipoVariavel->setObjectName(QStringLiteral("cbTipoVariavel"));
    cbTipoVariavel->addItems(TiposVariavel);
    edTamanho = Numero(parametro, "edTamanho", -999, 999);
    edDecimais = Numero(parametro, "edDecimais", 0, 99);
    edDescricao = new QLineEdit(parametro);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(50);
    formParametro->addRow(QStringLiteral("Variável"), edVariavel);
    formParametro->addRow(QStringLiteral("Tipo Variável"), cbTipoVariavel);
    formParametro->addRow(QStringLiteral("Tamanho"), edTamanho);
    formParametro->addRow(QStringLiteral("Decimais"), edDecimais);
    formParametro->addRow(QStringLiteral("Descrição"), edDescricao);
    // Size is free only for numeric and character variables, decimals only for numeric ones. While
    // inserting, the type also brings a usual size, taken by combo position: Data 8, Lógica 1,
    // Numérica 9, Caracter 10, with 2 decimals for the numeric type and 0 for the others. When an
    // existing parameter is edited, its size and decimals are left alone.
    connect(cbTipoVariavel, &QComboBox::activated, this, [this](int tipo) {
        edTamanho->setEnabled(tipo == prmNumerica || tipo == prmCaracter);
        edDecimais->setEnabled(tipo == prmNumerica);
        if (FCicloItem.Inserindo()) {
            static const int tamanhos[] = {8, 1, 9, 10};
            edTamanho->setValue(tamanhos[tipo]);
            edDecimais->setValue(tipo == prmNumerica ? 2 : 0);
        }
    });
    stkItens->addWidget(parametro);
    caixaDireita->addWidget(stkItens);
    caixa->addWidget(direita, 1);
    return pagina;
}

// The register grid stands above the instalment grid: the current register row's key decides which
// instalments are opened below. The dictionary is only created here; its table depends on the
// layout and is set in PrepararDados.
QWidget *TF_Remessa::CriarPaginaDados()
{
    using namespace fremessa;
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsDados"));
    auto *caixa = new QVBoxLayout(pagina);
    grdCadastro = new TGradeKolt(pagina);
    grdCadastro->setObjectName(QStringLiteral("grdCadastro"));
    grdCadastro->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCadastro->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCadastro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    caixa->addWidget(grdCadastro, 1);
    FDicionario = std::make_unique<TDicionario_Dados>();
    // Holds references to the dictionary and to the grid, so both have to exist first.
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdCadastro, objectName());

    auto *painelCadastro = new QHBoxLayout;
    ckLerTodosCadastro = new QCheckBox(QStringLiteral("Ler Todos"), pagina);
    ckLerTodosCadastro->setObjectName(QStringLiteral("ckLerTodosCadastro"));
    btnAnteriorCadastro = Botao(pagina, QString(), "btnAnteriorCadastro", 12);
    btnPosteriorCadastro = Botao(pagina, QString(), "btnPosteriorCadastro", 16);
    btnFiltrarCadastro = Botao(pagina, QStringLiteral("Filtra&r"), "btnFiltrarCadastro");
    btnFiltrarCadastro->setIcon(IconeFiltro(0));
    painelCadastro->addWidget(ckLerTodosCadastro);
    painelCadastro->addStretch(1);
    for (QPushButton *b : {btnAnteriorCadastro, btnPosteriorCadastro, btnFiltrarCadastro})
        painelCadastro->addWidget(b);
    caixa->addLayout(painelCadastro);

    // Created before grdParcelas, whose model is this object's own data set.
    FParcelas = std::make_unique<TParcelasRemessa>(AuditStr.isEmpty() ? Titulo : AuditStr, FChavePesquisa);
    FFiltroParcelas = std::make_unique<TConstrutorDeFiltro>();
    DeclararFiltroParcelas(*FFiltroParcelas);
    grdParcelas = Grade(pagina, "grdParcelas", FParcelas->Dados());
    // Grouped by C_Tributo and, within it, by C_Aviso. The places that refill the data expand the
    // groups afterwards.
    grdParcelas->DefinirAgrupamento({{QStringLiteral("C_Tributo"), false}, {QStringLiteral("C_Aviso"), false}});
    caixa->addWidget(grdParcelas, 1);

    auto *painelParcelas = new QHBoxLayout;
    btnAnteriorParcelas = Botao(pagina, QString(), "btnAnteriorParcelas", 12);
    btnPosteriorParcelas = Botao(pagina, QString(), "btnPosteriorParcelas", 16);
    btnGerarDados = Botao(pagina, QStringLiteral("&Gerar"), "btnGerarDados");
    btnFiltrarParcelas = Botao(pagina, QStringLiteral("Filtra&r"), "btnFiltrarParcelas");
    btnFiltrarParcelas->setIcon(IconeFiltro(0));
    auto *fechar = Botao(pagina, QStringLiteral("&Fechar"), "btnFecharDados", 24);
    auto *imprimir = Botao(pagina, QStringLiteral("&Imprimir"), "btnImprimirDados", 32);
    painelParcelas->addStretch(1);
    for (QPushButton *b : {btnAnteriorParcelas, btnPosteriorParcelas, btnGerarDados, btnFiltrarParcelas, imprimir, fechar})
        painelParcelas->addWidget(b);
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    caixa->addLayout(painelParcelas);

    connect(ckLerTodosCadastro, &QCheckBox::toggled, this, [this](bool todos) {
        ExecutarAcao(this, [&] {
            // Before the dictionary is active there is no data set to change; PrepararDados reads
            // the box when it activates one.
            if (TConjuntoDados *grade = DadosCadastro()) {
                grade->DefinirLinhasPorPagina(todos ? 0 : 100);
                FDicionario->Refresh();
                CadastroMudou();
            }
        });
    });
    connect(btnAnteriorCadastro, &QPushButton::clicked, this, [this] { MoverCadastro(-1); });
    connect(btnPosteriorCadastro, &QPushButton::clicked, this, [this] { MoverCadastro(1); });
    connect(btnFiltrarCadastro, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [&] { FiltrarCadastroClick(); }, Atencao, IDialogos::TIcone::Aviso); });
    connect(btnAnteriorParcelas, &QPushButton::clicked, this, [this] { MoverParcelas(-1); });
    connect(btnPosteriorParcelas, &QPushButton::clicked, this, [this] { MoverParcelas(1); });
    connect(btnFiltrarParcelas, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [&] { FiltrarParcelasClick(); }, Atencao, IDialogos::TIcone::Aviso); });
    connect(btnGerarDados, &QPushButton::clicked, this, [this] { GerarClick(); });
    connect(fechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    return pagina;
}

// One bar serves the layout and the section page. The handlers for new, edit and delete pick the
// cycle by page, and Botoes decides what is enabled.
QWidget *TF_Remessa::CriarBarra()
{
    using namespace fremessa;
    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("pnlBotoes"));
    auto *caixa = new QHBoxLayout(barra);
    btnCancelar = Botao(barra, QStringLiteral("&Cancelar"), "btnCancelar");
    btnFechar = Botao(barra, QStringLiteral("&Fechar"), "btnFechar", 24);
    btnSalvar = Botao(barra, QStringLiteral("&Salvar"), "btnSalvar", 42);
    btnGerar = Botao(barra, QStringLiteral("&Gerar"), "btnGerar");
    btnImprimir = Botao(barra, QStringLiteral("&Imprimir"), "btnImprimir", 32);
    btnAnterior = Botao(barra, QString(), "btnAnterior", 12);
    btnPosterior = Botao(barra, QString(), "btnPosterior", 16);
    btnAtualizar = Botao(barra, QString(), "btnAtualizar", 6);
    btnNovo = Botao(barra, QStringLiteral("&Novo"), "btnNovo", 1);
    btnEditar = Botao(barra, QStringLiteral("E&ditar"), "btnEditar");
    btnExcluir = Botao(barra, QStringLiteral("E&xcluir"), "btnExcluir");
    btnOpcoes = Botao(barra, QStringLiteral("&Opções"), "btnOpcoes");
    for (QPushButton *b : {btnCancelar, btnFechar, btnSalvar, btnImprimir, btnGerar})
        caixa->addWidget(b);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    caixa->addStretch(1);
    for (QPushButton *b : {btnAnterior, btnPosterior, btnAtualizar})
        caixa->addWidget(b);
    for (QPushButton *b : {btnNovo, btnEditar, btnExcluir, btnOpcoes})
        caixa->addWidget(b);
    connect(btnOpcoes, &QPushButton::clicked, this, [this] { OpcoesClick(); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { NovoClick(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { EditarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ExcluirClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { SalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { GerarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { MoverLayout(-1); });
    connect(btnPosterior, &QPushButton::clicked, this, [this] { MoverLayout(1); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { AtualizarClick(); });
    return barra;
}

// Gives each cycle the work for its transitions. The click handlers only ask a cycle to start,
// save, cancel or delete, so what an operation reads, writes and reloads is all found here.
// FLayout and FItem carry the record being edited from one step to the next.
void TF_Remessa::PrepararCiclos()
{
    FCicloLayout.DefinirGerencia(true);
    FCicloLayout.Passos.Inserir = [this] {
        // Comes first because the new layout takes the first field of the refilled list as its
        // order.
        AtualizarOrdem();
        TLayoutRemessa novo;
        novo.Modulo = Info.Modulo;
        novo.Numero = 1;
        novo.OrdemClassificacao = cbOrdem->itemData(0).toString();
        MostrarLayout(novo);
        // The number can be typed only for a new layout. Steps are stored under it
        // (CODIGO_ARQUIVO), so a change on an existing layout would part it from its steps.
        edNumero->setReadOnly(false);
    };
    FCicloLayout.Passos.Editar = [this] {
        AtualizarOrdem();
        MostrarLayout(TCadastroRemessa::Layout(LayoutAtual()));
        edNumero->setReadOnly(true);
    };
    FCicloLayout.Passos.Gravar = [this](TOperacao operacao) {
        // Works on a copy: FLayout is replaced only after SalvarLayout returns, so a refused save
        // leaves the loaded record as the base for the next attempt.
        TLayoutRemessa layout = LerLayout();
        try {
            Cadastro().SalvarLayout(layout, operacao == opInserir);
        } catch (const ERecusaRemessa &recusa) {
            // The clerk kept the section's lines: back to its count.
            if (recusa.Mensagem().isEmpty()) {
                // CABECALHOS goes to edCabecalhos, DETALHES to edDetalhes and any other field to
                // edRodapes. The box is found by the object name given in CriarPaginaArquivos; if
                // that name were changed, findChild would return null and the focus would silently
                // stay put.
                if (QWidget *campo = findChild<QWidget *>(recusa.Campo() == QLatin1String("CABECALHOS") ? QStringLiteral("edCabecalhos")
                                                          : recusa.Campo() == QLatin1String("DETALHES") ? QStringLiteral("edDetalhes")
                                                                                                         : QStringLiteral("edRodapes")))
                    campo->setFocus();
                // Still an exception, though with an empty text: returning normally would let the
                // unsaved layout go into FLayout.
                throw EAbortado(QString());
            }
            throw;
        }
        FLayout = layout;
    };
    // Uses the number just saved, not the grid's: a new layout is not yet a row of the list.
    FCicloLayout.Passos.Gravado = [this] { AtualizarLayouts(FLayout.Numero); };
    FCicloLayout.Passos.Cancelar = [this] { AtualizarLayouts(LayoutAtual()); };
    FCicloLayout.Passos.ConfirmarExclusao = [] {
        return Dialogos().Pergunta(fremessa::Atencao, QStringLiteral("Deseja excluir este registro?"));
    };
    FCicloLayout.Passos.Excluir = [this] {
        const TLayoutRemessa layout = TCadastroRemessa::Layout(LayoutAtual());
        // A second question, asked only if the layout has items. Answering no does not stop the
        // deletion: the layout goes with excluirItens false.
        const bool excluirItens =
            TCadastroRemessa::TemItens(layout.Numero)
            && Dialogos().Pergunta(fremessa::Atencao,
                                   QStringLiteral("Existem dados nas seções deste arquivo.\rDeseja excluir esses dados?"));
        Cadastro().ExcluirLayout(layout, excluirItens);
        // No number to keep, because the current row is the one just deleted.
        AtualizarLayouts();
    };
    FCicloLayout.Passos.Mudou = [this] { Botoes(); };

    FCicloItem.DefinirGerencia(true);
    FCicloItem.Passos.Inserir = [this] {
        // The new item is kept in FItem because LerItem starts from it: what the form does not
        // show, such as whether it is a parameter, comes from here.
        FItem = TCadastroRemessa::NovoItem(TCadastroRemessa::Layout(LayoutAtual()), CodigoSelecionado());
        MostrarItem(FItem);
        edPasso->setFocus();
    };
    FCicloItem.Passos.Editar = [this] {
        // The grid row supplies only the REFERENCIAL; the item itself is read again from the
        // database, so editing starts from what is stored now.
        for (const TItemRemessa &item : TCadastroRemessa::Itens(LayoutAtual(), CodigoSelecionado()))
            if (item.Referencial == FPassos.Valor(QStringLiteral("REFERENCIAL")).toInt())
                FItem = item;
        MostrarItem(FItem);
    };
    FCicloItem.Passos.Gravar = [this](TOperacao operacao) {
        TItemRemessa item = LerItem();
        // FMotor goes along, prepared with the layout's parameters and steps; SalvarClick prepares
        // it again after the save. FItem is taken over only once SalvarItem has returned.
        Cadastro().SalvarItem(item, operacao == opInserir, FMotor);
        FItem = item;
    };
    FCicloItem.Passos.Gravado = [this] {
        // AbrirPassos puts the first row and its values on screen, so the saved step is located
        // afterwards. FItem is still the saved one at that point because MostrarItem, unlike
        // MostrarLayout, does not touch it.
        AbrirPassos();
        FPassos.Localizar(QStringLiteral("REFERENCIAL"), FItem.Referencial);
    };
    FCicloItem.Passos.Cancelar = [this] { AbrirPassos(); };
    FCicloItem.Passos.Excluir = [this] {
        TItemRemessa item;
        for (const TItemRemessa &i : TCadastroRemessa::Itens(LayoutAtual(), CodigoSelecionado()))
            if (i.Referencial == FPassos.Valor(QStringLiteral("REFERENCIAL")).toInt())
                item = i;
        Cadastro().ExcluirItem(item, TCadastroRemessa::Layout(LayoutAtual()));
        AbrirPassos();
    };
    // Copies the question as it stands, so it has to come after the layout cycle's own was
    // assigned.
    FCicloItem.Passos.ConfirmarExclusao = FCicloLayout.Passos.ConfirmarExclusao;
    FCicloItem.Passos.Mudou = [this] { Botoes(); };
}

void TF_Remessa::FormShow()
{
    TF_Padrao::FormShow();
    // The constructor's pass through LayoutMudou skipped the engine, as the window was not visible
    // yet.
    ExecutarAcao(this, [&] { PrepararMotor(); });
}

// ---- Reading and showing

int TF_Remessa::LayoutAtual() const
{
    // Returns 0 for a closed list, an empty one or no current row. Callers take 0 as "no layout"
    // and do nothing, so real layouts need a number above 0.
    if (!FLayouts.Ativo() || FLayouts.Vazio() || FLayouts.Linha() < 0)
        return 0;
    return FLayouts.Valor(QStringLiteral("NUM_CONVENIO")).toInt();
}

// Reopens the list, returns to the given layout and brings the grid to the data set's row. With 0,
// or a number no longer listed, the row is whatever the data set is left on.
void TF_Remessa::AtualizarLayouts(int manter)
{
    FLayouts.Fechar();
    FLayouts.Abrir();
    if (manter > 0)
        FLayouts.Localizar(QStringLiteral("NUM_CONVENIO"), manter);
    if (FLayouts.Linha() >= 0)
        grdLayouts->setCurrentIndex(FLayouts.index(FLayouts.Linha(), 1));
    FCicloLayout.DefinirListaVazia(FLayouts.Vazio());
    // Called outright because moving the grid gives no signal when the row is unchanged or the
    // list is empty. When the signal does come, LayoutMudou runs twice, so it must stay
    // repeatable.
    LayoutMudou();
}

// Single reaction to a change of layout, whether by the grid, the arrows or a reload. First the
// data set follows the grid's row, since LayoutAtual reads the data set; the engine, the section
// list and the buttons all depend on that.
void TF_Remessa::LayoutMudou()
{
    const int layout = LayoutAtual();
    if (layout > 0 && FLayouts.Linha() != grdLayouts->currentIndex().row() && grdLayouts->currentIndex().isValid())
        FLayouts.IrPara(grdLayouts->currentIndex().row());
    if (isVisible())
        PrepararMotor();
    // On the other pages the list is left stale on purpose of cost alone: entering page 1 refills
    // it.
    if (pgcPaginas->currentIndex() == 1)
        AtualizarLista();
    Botoes();
}

// Loads FMotor with the current layout, its parameters placed ahead of its steps. Without a layout
// the engine keeps what it had.
void TF_Remessa::PrepararMotor()
{
    const int layout = LayoutAtual();
    if (layout <= 0)
        return;
    QList<TItemRemessa> itens = TCadastroRemessa::Parametros(layout);
    itens.append(TCadastroRemessa::Passos(layout));
    CalculoInicia();
    // Closes the calculation even if Preparar throws. GerarClick calls this method inside its own
    // CalculoInicia and CalculoFinaliza, so the pairs have to nest.
    struct TFim {
        ~TFim() { CalculoFinaliza(); }
    } fim;
    FMotor.Preparar(TCadastroRemessa::Layout(layout), itens);
}

void TF_Remessa::AtualizarLista()
{
    lstSecoes->clear();
    const int layout = LayoutAtual();
    if (layout <= 0)
        return;
    for (const TEntradaSecao &entrada : ListaSecoesRemessa(TCadastroRemessa::Layout(layout))) {
        auto *item = new QListWidgetItem(entrada.Legenda, lstSecoes);
        item->setData(Qt::UserRole, entrada.Codigo);
    }
    // Selecting the first entry is what opens the steps, through currentRowChanged; on an empty
    // list it does nothing.
    lstSecoes->setCurrentRow(0);
}

QString TF_Remessa::CodigoSelecionado() const
{
    const QListWidgetItem *item = lstSecoes->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Decides which cycle the shared buttons drive, so it must agree with the tab order.
bool TF_Remessa::PaginaSecoes() const
{
    return pgcPaginas->currentIndex() == 1;
}

void TF_Remessa::SelecionarSecao(int indice)
{
    // Setting the row is enough, since its signal opens the steps; choosing the row already
    // current reopens nothing.
    lstSecoes->setCurrentRow(indice);
}

// Rebinds and reopens the steps for the current layout and section, then dresses the grid for what
// the section holds. Codes starting with "PT" are parameters and reuse two columns: RESULTA is the
// variable's name and PASSO its size, so these get other headings, while the type columns and the
// expression trade places.
void TF_Remessa::AbrirPassos()
{
    FPassos.Fechar();
    FPassos.DefinirParametro(QStringLiteral("ARQUIVO"), LayoutAtual());
    FPassos.DefinirParametro(QStringLiteral("ITEM"), CodigoSelecionado());
    FPassos.Abrir();
    const bool parametros = CodigoSelecionado().startsWith(QLatin1String("PT"));
    for (const char *campo : {"TIPO", "DECIMAIS", "DESCRICAO"})
        grdPassos->setColumnHidden(FPassos.IndiceCampo(QLatin1String(campo)), !parametros);
    grdPassos->setColumnHidden(FPassos.IndiceCampo(QStringLiteral("EXPRESSAO")), parametros);
    FPassos.DefinirRotulo(QStringLiteral("RESULTA"), parametros ? QStringLiteral("Variável") : QStringLiteral("Resulta"));
    FPassos.DefinirRotulo(QStringLiteral("PASSO"), parametros ? QStringLiteral("Tamanho") : QStringLiteral("Passo"));
    stkItens->setCurrentIndex(parametros ? 1 : 0);
    if (!FPassos.Vazio()) {
        // The form shows the first row at once, even with no edit going on.
        grdPassos->setCurrentIndex(FPassos.index(0, 1));
        MostrarItem(TCadastroRemessa::Itens(LayoutAtual(), CodigoSelecionado()).value(0));
    }
    FCicloItem.DefinirListaVazia(FPassos.Vazio());
    Botoes();
}

// Null until the dictionary has been activated, and again after a deactivation, so every caller
// tests it before use.
TConjuntoDados *TF_Remessa::DadosCadastro() const
{
    return FDicionario && FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
}

// Brings the register grid to the current layout's source. Coming back to the same layout only
// rereads the rows, which keeps the filter chosen before; another layout sets the dictionary up
// from the start and asks for its filter.
void TF_Remessa::PrepararDados()
{
    const int layout = LayoutAtual();
    if (layout <= 0)
        return;
    const TFonteRemessa fonte = FonteRemessa(TCadastroRemessa::Layout(layout).TipoArquivo);
    // The second test matters after a cancelled filter: FNumArquivo already equals the layout but
    // nothing is active, so entering the page asks again.
    if (layout == FNumArquivo && DadosCadastro()) {
        FDicionario->Refresh();
        CadastroMudou();
        return;
    }
    // Set before the filter is asked, so a cancelled one still counts as prepared for GerarClick,
    // which would otherwise put the question again.
    FNumArquivo = layout;
    FDicionario->Deactivate();
    const TTabelaDicionarioRemessa tabela = TabelaDicionarioRemessa(fonte.TabelaCadastro);
    FDicionario->Table = fonte.TabelaCadastro;
    FDicionario->KeyField = tabela.CampoChave;
    // Only a monthly table is tied to the current period; the others get an empty one.
    FDicionario->Compet = tabela.Mensal ? Info.Competencia : QString();
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    // A condition true for every row, so nothing is excluded beyond the user's own filter.
    FDicionario->SetExternalFilter(QStringLiteral("0=0"));
    FOrdemCadastro.clear();
    // The register filter's dialog comes at once; cancelled, no row.
    if (!FDicionario->Activate(true))
        return;
    // The data set exists only after Activate, so the page size goes in here and the Refresh below
    // applies it.
    if (TConjuntoDados *grade = DadosCadastro())
        grade->DefinirLinhasPorPagina(ckLerTodosCadastro->isChecked() ? 0 : 100);
    FDicionario->Refresh();
    FGradeDicionario->Montar();
    SincronizarGradeConjunto(grdCadastro, DadosCadastro());
    connect(grdCadastro->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ExecutarAcao(this, [&] { CadastroMudou(); }); });
    connect(grdCadastro, &TGradeKolt::OrdemMudou, this, [this](const QString &ordem) {
        QStringList colunas;
        for (QString coluna : ordem.split(u',', Qt::SkipEmptyParts)) {
            coluna = coluna.trimmed();
            if (coluna.startsWith(QLatin1String("A."), Qt::CaseInsensitive))
                colunas.append(coluna.mid(2));
        }
        FOrdemCadastro = colunas.join(QStringLiteral(", "));
    }, Qt::UniqueConnection);
    btnFiltrarCadastro->setIcon(IconeFiltro(0));
    btnFiltrarParcelas->setIcon(IconeFiltro(0));
    CadastroMudou();
}

// Opens the instalments of the current register, identified by the dictionary's key field. An
// invalid QVariant is passed when there is no register row.
void TF_Remessa::CadastroMudou()
{
    TConjuntoDados *grade = DadosCadastro();
    FParcelas->Abrir(grade && !grade->Vazio() && grade->Linha() >= 0 ? grade->Valor(FDicionario->KeyField) : QVariant());
    if (!FParcelas->Dados().Vazio())
        grdParcelas->ExpandirTudo();
    BotoesDados();
}

void TF_Remessa::MoverCadastro(int passo)
{
    ExecutarAcao(this, [&] {
        TConjuntoDados *grade = DadosCadastro();
        if (!grade || grade->Vazio())
            return;
        // A step past either end is ignored: from row 0, -1 gives -1 and nothing moves.
        const int linha = grade->Linha() + passo;
        if (linha < 0 || linha >= grade->Quantidade())
            return;
        // Only the grid is moved; its row signal then opens the instalments. Without a current
        // cell the column is -1, raised here to 0.
        grdCadastro->setCurrentIndex(grade->index(linha, std::max(grdCadastro->currentIndex().column(), 0)));
    });
}

void TF_Remessa::MoverParcelas(int passo)
{
    QAbstractItemModel *modelo = grdParcelas->model();
    if (!modelo || modelo->rowCount() == 0)
        return;
    // Walks the rows of the grid's model and stops at the ends instead of refusing. With no
    // current row, row() is -1: +1 gives 0, and -1 gives -2, which is also brought to 0.
    const int linha = std::clamp(grdParcelas->currentIndex().row() + passo, 0, modelo->rowCount() - 1);
    grdParcelas->setCurrentIndex(modelo->index(linha, std::max(grdParcelas->currentIndex().column(), 0)));
}

void TF_Remessa::FiltrarCadastroClick()
{
    // FilterExecute returning false leaves the rows and the icon as they were.
    if (!DadosCadastro() || !FDicionario->FilterExecute())
        return;
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    btnFiltrarCadastro->setIcon(IconeFiltro(filtro.trimmed().isEmpty() ? 0 : 1));
    CadastroMudou();
}

void TF_Remessa::FiltrarParcelasClick()
{
    if (!FFiltroParcelas->Executar())
        return;
    // Switched off before the attempt, so that a refused filter leaves the icon saying that none
    // is active.
    btnFiltrarParcelas->setIcon(IconeFiltro(0));
    bool ativo = false;
    try {
        ativo = FParcelas->AplicarFiltro(FFiltroParcelas->Resultado);
    } catch (const ERecusa &) {
        // A refused filter is emptied and the instalments are opened again for the current
        // register; the exception goes on so that ExecutarAcao can report it.
        FFiltroParcelas->LimpaFiltro();
        CadastroMudou();
        throw;
    }
    // False means that no filter is in force, so the dialog's contents are emptied to match.
    if (!ativo)
        FFiltroParcelas->LimpaFiltro();
    btnFiltrarParcelas->setIcon(IconeFiltro(ativo ? 1 : 0));
    if (!FParcelas->Dados().Vazio())
        grdParcelas->ExpandirTudo();
    BotoesDados();
}

void TF_Remessa::BotoesDados()
{
    const TConjuntoDados *grade = DadosCadastro();
    const bool existe = LayoutAtual() > 0;
    const bool linhas = grade && !grade->Vazio();
    btnAnteriorCadastro->setEnabled(existe && linhas && grade->Linha() > 0);
    btnPosteriorCadastro->setEnabled(existe && linhas && grade->Linha() < grade->Quantidade() - 1);
    const QString filtro = FDicionario && FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    // A filter that leaves no row keeps its button enabled, otherwise it could not be undone.
    btnFiltrarCadastro->setEnabled(grade && (linhas || !filtro.trimmed().isEmpty()));
    // Needs a register row and at least one step in the layout.
    btnGerarDados->setEnabled(linhas && !TCadastroRemessa::Passos(LayoutAtual()).isEmpty());
}

// Refills the classification fields for the source selected in cbOrigem and keeps the chosen one
// if the new source has it too; otherwise the first is taken. With no source selected the index -1
// counts as 0.
void TF_Remessa::AtualizarOrdem()
{
    const QString atual = cbOrdem->currentData().toString();
    cbOrdem->clear();
    for (const TOrdemRemessa &ordem : OrdensRemessa(FonteRemessa(std::max(cbOrigem->currentIndex(), 0))))
        cbOrdem->addItem(ordem.Campo + QStringLiteral(" - ") + ordem.Descricao, ordem.Campo);
    const int indice = cbOrdem->findData(atual);
    cbOrdem->setCurrentIndex(indice >= 0 ? indice : 0);
}

// Keeps the whole record in FLayout as well as filling the form, because LerLayout builds on it.
void TF_Remessa::MostrarLayout(const TLayoutRemessa &l)
{
    FLayout = l;
    edNumero->setValue(l.Numero);
    edNome->setText(l.Nome);
    edNomeArquivo->setText(l.NomeArquivo);
    edColunas->setValue(l.Colunas);
    edFaixaColuna->setValue(l.FaixaColuna);
    edFaixaTamanho->setValue(l.FaixaTamanho);
    // Needed besides the signal handler: a column equal to the one already in the box emits
    // nothing.
    edFaixaTamanho->setEnabled(l.FaixaColuna != 0);
    edCabecalhos->setValue(l.Cabecalhos);
    edDetalhes->setValue(l.Detalhes);
    edRodapes->setValue(l.Rodapes);
    cbOrigem->setCurrentIndex(l.TipoArquivo);
    const int ordem = cbOrdem->findData(l.OrdemClassificacao);
    // A stored field missing from the list shows the first one, which is then what a save would
    // write.
    cbOrdem->setCurrentIndex(ordem >= 0 ? ordem : 0);
    cbTipoClassificacao->setCurrentIndex(l.TipoClassificacao);
    // A null NSA shows as an empty box, apart from a real 0.
    edNSA->setText(l.NSA.isNull() ? QString() : l.NSA.toString());
}

TLayoutRemessa TF_Remessa::LerLayout() const
{
    // Starts from the loaded record so that what has no editable box, such as the module and the
    // NSA, goes back unchanged.
    TLayoutRemessa l = FLayout;
    l.Numero = edNumero->value();
    l.Nome = edNome->text();
    l.NomeArquivo = edNomeArquivo->text();
    l.Colunas = edColunas->value();
    l.FaixaColuna = edFaixaColuna->value();
    l.FaixaTamanho = edFaixaTamanho->value();
    l.Cabecalhos = edCabecalhos->value();
    l.Detalhes = edDetalhes->value();
    l.Rodapes = edRodapes->value();
    l.TipoArquivo = cbOrigem->currentIndex();
    l.OrdemClassificacao = cbOrdem->currentData().toString();
    l.TipoClassificacao = cbTipoClassificacao->currentIndex();
    return l;
}

// Fills both forms whatever the item is, so Passo goes into edPasso and edTamanho alike and
// Resulta into both name boxes; LerItem later reads only the form that applies.
void TF_Remessa::MostrarItem(const TItemRemessa &item)
{
    edPasso->setValue(item.Passo);
    edResulta->setText(item.Resulta);
    memExpressao->setPlainText(item.Expressao);
    edVariavel->setText(item.Resulta);
    cbTipoVariavel->setCurrentIndex(item.Parametro ? item.Tipo : 0);
    edTamanho->setValue(item.Passo);
    edDecimais->setValue(item.Decimais);
    edDescricao->setText(item.Descricao);
}

TItemRemessa TF_Remessa::LerItem() const
{
    // FItem decides by Parametro which form is read, and keeps the fields that the form lacks.
    TItemRemessa item = FItem;
    if (item.Parametro) {
        item.Resulta = edVariavel->text();
        item.Tipo = cbTipoVariavel->currentIndex();
        item.Passo = edTamanho->value();
        item.Decimais = edDecimais->value();
        item.Descricao = edDescricao->text();
    } else {
        item.Passo = edPasso->value();
        item.Resulta = edResulta->text();
        item.Expressao = memExpressao->toPlainText();
    }
    return item;
}

// ---- Buttons and pages

void TF_Remessa::Botoes()
{
    // The one place that sets the bar and the locks, from the state of both cycles, the current
    // layout and the page. Whatever changes one of these has to end by calling it.
    const bool editandoLayout = FCicloLayout.EmEdicao();
    const bool editandoItem = FCicloItem.EmEdicao();
    const bool editando = editandoLayout || editandoItem;
    const bool existe = LayoutAtual() > 0;
    stkArquivos->setCurrentIndex(editandoLayout ? 1 : 0);
    // The list and the grid are locked during a step's edit: another section would run
    // AbrirPassos, which writes over what was typed.
    lstSecoes->setEnabled(!editandoItem);
    grdPassos->setEnabled(!editandoItem);
    stkItens->setEnabled(editandoItem);
    btnSalvar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    btnFechar->setVisible(!editando);
    btnGerar->setEnabled(!editando);
    const int linha = FLayouts.Ativo() ? FLayouts.Linha() : -1;
    btnAnterior->setEnabled(!editando && existe && linha > 0);
    // With 3 layouts the last row is 2, and 2 < 2 is false, so the button goes off there.
    btnPosterior->setEnabled(!editando && existe && linha >= 0 && linha < FLayouts.Quantidade() - 1);
    btnAtualizar->setEnabled(!editando && !PaginaSecoes());
    btnOpcoes->setEnabled(!editando && !FChaveGerencia.isEmpty());
    btnImprimir->setVisible(!editando);
    btnImprimir->setEnabled(existe);
    if (PaginaSecoes()) {
        const QListWidgetItem *atual = lstSecoes->currentItem();
        // Built again from the list entry's text and code so that AceitaNovo can tell whether the
        // section takes steps.
        const TEntradaSecao entrada{atual ? atual->text() : QString(), CodigoSelecionado()};
        btnNovo->setEnabled(!editando && existe && entrada.AceitaNovo());
        btnEditar->setEnabled(!editando && entrada.AceitaNovo() && !FPassos.Vazio());
        btnExcluir->setEnabled(btnEditar->isEnabled());
    } else {
        // Possible without any layout, or the first one could never be created.
        btnNovo->setEnabled(!editando);
        btnEditar->setEnabled(!editando && existe);
        btnExcluir->setEnabled(!editando && existe);
    }
}

bool TF_Remessa::PodeMudarPagina(int)
{
    // No page change while a layout or a step is being edited, nor without
    // a layout.
    return !FCicloLayout.EmEdicao() && !FCicloItem.EmEdicao() && LayoutAtual() > 0;
}

void TF_Remessa::MoverLayout(int passo)
{
    ExecutarAcao(this, [&] {
        if (!FCicloLayout.Navegando() || !FCicloItem.Navegando() || FLayouts.Vazio())
            return;
        const int linha = FLayouts.Linha() + passo;
        if (linha < 0 || linha >= FLayouts.Quantidade())
            return;
        // Moving the grid is what changes the layout, by way of LayoutMudou.
        grdLayouts->setCurrentIndex(FLayouts.index(linha, std::max(grdLayouts->currentIndex().column(), 1)));
        if (PaginaSecoes())
            AbrirPassos();
    });
}

void TF_Remessa::AtualizarClick()
{
    ExecutarAcao(this, [&] {
        if (PaginaSecoes() || !FCicloLayout.Navegando())
            return;
        AtualizarOrdem();
        AtualizarLayouts(LayoutAtual());
    });
}

// Gathers what the options window works on. The step is filled in only on the section page with a
// row selected; elsewhere Item keeps its default.
TF_Remessa_Opcoes::TContexto TF_Remessa::ContextoOpcoes() const
{
    TF_Remessa_Opcoes::TContexto contexto;
    contexto.Layout = LayoutAtual();
    contexto.Secoes = PaginaSecoes();
    contexto.Legenda = AuditStr.isEmpty() ? fremessa::Titulo : AuditStr;
    contexto.ChaveGerencia = FChaveGerencia;
    if (contexto.Secoes && FPassos.Ativo() && !FPassos.Vazio()) {
        const int referencial = FPassos.Valor(QStringLiteral("REFERENCIAL")).toInt();
        for (const TItemRemessa &item : TCadastroRemessa::Itens(contexto.Layout, CodigoSelecionado()))
            if (item.Referencial == referencial)
                contexto.Item = item;
    }
    return contexto;
}

void TF_Remessa::OpcoesDepois(const TF_Remessa_Opcoes &opcoes)
{
    if (PaginaSecoes()) {
        // Saved first because the reload refills the section list and goes back to entry 0. The
        // new step is located last, after the section's rows have been opened again, since each
        // opening starts at the first row.
        const int linha = lstSecoes->currentRow();
        AtualizarLayouts(LayoutAtual());
        lstSecoes->setCurrentRow(linha);
        if (opcoes.NovoItem().Referencial > 0)
            FPassos.Localizar(QStringLiteral("REFERENCIAL"), opcoes.NovoItem().Referencial);
        return;
    }
    // A layout created by the options becomes the current one; otherwise the selection stays.
    AtualizarLayouts(opcoes.NovoLayout() > 0 ? opcoes.NovoLayout() : LayoutAtual());
}

void TF_Remessa::OpcoesClick()
{
    ExecutarAcao(this, [&] {
        if (!FCicloLayout.Navegando() || !FCicloItem.Navegando() || FChaveGerencia.isEmpty())
            return;
        TF_Remessa_Opcoes opcoes(ContextoOpcoes(), FMotor, this);
        // The result code is not looked at: NovoLayout and NovoItem tell what was created, and the
        // lists are read again either way.
        opcoes.exec();
        OpcoesDepois(opcoes);
    });
}

void TF_Remessa::ImprimirClick()
{
    ExecutarAcao(this, [&] {
        if (LayoutAtual() > 0)
            TQReport1_Remessa::Imprimir(LayoutAtual(), AuditStr.isEmpty() ? fremessa::Titulo : AuditStr, FChavePesquisa);
    });
}

void TF_Remessa::NovoClick()
{
    ExecutarAcao(this, [&] { PaginaSecoes() ? FCicloItem.Novo() : FCicloLayout.Novo(); });
}

void TF_Remessa::EditarClick()
{
    ExecutarAcao(this, [&] { PaginaSecoes() ? FCicloItem.Editar() : FCicloLayout.Editar(); });
}

void TF_Remessa::ExcluirClick()
{
    ExecutarAcao(this, [&] { PaginaSecoes() ? FCicloItem.Excluir() : FCicloLayout.Excluir(); }, fremessa::Atencao,
                 IDialogos::TIcone::Aviso);
}

void TF_Remessa::SalvarClick()
{
    ExecutarAcao(this, [&] {
        // At most one cycle is editing, since pages cannot be changed during an edit, so testing
        // the item's is enough to choose.
        if (FCicloItem.EmEdicao())
            FCicloItem.Salvar();
        else
            FCicloLayout.Salvar();
        // The stored steps or parameters may have changed, and the engine still holds the old
        // ones.
        PrepararMotor();
    }, fremessa::Atencao, IDialogos::TIcone::Aviso);
}

void TF_Remessa::CancelarClick()
{
    ExecutarAcao(this, [&] {
        if (FCicloItem.EmEdicao())
            FCicloItem.Cancelar();
        else
            FCicloLayout.Cancelar();
    });
}

bool TF_Remessa::AlteracoesPendentes() const
{
    // An open edit counts as pending even if nothing was typed.
    return FCicloLayout.EmEdicao() || FCicloItem.EmEdicao();
}

void TF_Remessa::SalvarAlteracoes()
{
    SalvarClick();
}

void TF_Remessa::DescartarAlteracoes()
{
    CancelarClick();
}

// Asks for the file and the parameters, then generates under a lock and a progress window. A file
// name passed in skips the save dialog and is used exactly as given. Leaving any question
// unanswered ends the run before anything is generated, apart from the register filter, whose
// cancelling means no register rows.
void TF_Remessa::GerarClick(const QString &escolhido)
{
    ExecutarAcao(this, [&] {
        FLoteUnico.Executar([&] {
            const int layout = LayoutAtual();
            if (layout <= 0)
                return;
            const TLayoutRemessa l = TCadastroRemessa::Layout(layout);
            QString arquivo = escolhido;
            if (arquivo.isEmpty()) {
                // In the module's folder of the data folder, never the
                // program's; the filter offered first is the name's own
                // extension, so that the dialog keeps it ("REMESSA.TXT").
                const QString pasta = PastaConfiguracoesModulo();
                // The folder may not exist yet, and the dialog is to open in it.
                QDir().mkpath(pasta);
                const QString extensao = QFileInfo(l.NomeArquivo).suffix();
                const QString filtros =
                    (extensao.isEmpty() ? QStringLiteral("Arquivo de Remessa (*.rem)")
                                        : QStringLiteral("Arquivo de Remessa (*.%1)").arg(extensao))
                    + QStringLiteral(";;Todos os Arquivos (*)");
                arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Arquivo de Remessa"),
                                                       QDir(pasta).filePath(l.NomeArquivo), filtros);
                if (arquivo.isEmpty())
                    return;
                // A name typed without extension gets one: "REMESSA" becomes "REMESSA.prn".
                if (QFileInfo(arquivo).suffix().isEmpty())
                    arquivo += QStringLiteral(".prn");
            }
            // The register rows of the data page, prepared for this layout
            // (its filter asked) when it was not yet.
            if (layout != FNumArquivo)
                PrepararDados();
            QList<TItemRemessa> parametros = TCadastroRemessa::Parametros(layout);
            if (!parametros.isEmpty()) {
                // The dialog opens with values prepared for today's date; a layout without
                // parameters skips it.
                IniciarParametros(parametros, QDate::currentDate());
                TF_Remessa_Parametros dialogo(parametros, this);
                if (dialogo.exec() != QDialog::Accepted)
                    return;
                parametros = dialogo.Parametros();
            }
            // Taken only after the questions, so they are asked without it. Lock, progress window
            // and calculation are scoped objects, released in reverse order on every way out,
            // exceptions included.
            const TTravaFechamento trava(this);
            TControleProgressoJanela progresso(this, QStringLiteral("Processando..."),
                                               {fremessa::Atencao, QStringLiteral("Deseja cancelar o processo ?")});
            TOpcoesGeracaoRemessa opcoes;
            opcoes.Arquivo = arquivo;
            opcoes.FiltroParcelas = FParcelas->Filtro();
            // Without active register data the condition is false for every row, so a cancelled
            // filter selects no register instead of all of them.
            opcoes.FiltroCadastro = DadosCadastro() ? FDicionario->GetFilter() : QStringLiteral("0=1");
            opcoes.OrdemGrade = FOrdemCadastro;
            CalculoInicia();
            struct TFim {
                ~TFim() { CalculoFinaliza(); }
            } fim;
            TGeracaoRemessa geracao(FMotor, &progresso);
            const TResultadoGeracaoRemessa r = geracao.Gerar(layout, parametros, opcoes);
            // The generation worked with this same engine, so it is prepared again for the layout,
            // and the list is reread with its current NSA. Both come before the result is
            // examined, so that a cancelled or failed run goes through them too.
            PrepararMotor();
            AtualizarLayouts(layout);
            if (r.Cancelada) {
                Dialogos().Mensagem(fremessa::Atencao, r.Mensagem, IDialogos::TIcone::Erro);
                return;
            }
            // Thrown so that ExecutarAcao reports it like other refusals; the log and the final
            // message are skipped.
            if (!r.Erro.isEmpty())
                throw ERecusa(fremessa::Atencao, r.Erro);
            // Log lines accompany a finished generation: they bring up the errors tab, and the
            // closing message still follows.
            if (!r.Log.isEmpty()) {
                memErros->setPlainText(r.Log.join(u'\n'));
                pgcPaginas->setTabVisible(3, true);
            }
            Dialogos().Mensagem(fremessa::Atencao, r.Mensagem, IDialogos::TIcone::Informacao);
        });
    }, fremessa::Atencao);
}
