/*
 * Maintains a module's print layouts and previews or prints them over a filtered set of records.
 * The list in FLayouts and its current record drive the window: LayoutMudou copies that record
 * into the text fields, and CodigoAtual gives the code that the actions work on. Typing a layout
 * goes through the base window's record cycle, which calls the overridden steps here for insert,
 * edit, save, cancel and delete. Designing, printing, copying and file transfer work directly on
 * FLayouts inside ExecutarAcao. After the list is read again, ListaMudou tells the cycle whether
 * it has rows, so that the buttons follow.
 */
#include "F_Gerador.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "SincronizaGrade.h"
#include "TabelasModulo.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString fger_Atencao = QStringLiteral("Atenção!!!");
// The window's own actions in the record cycle.
const QString fger_AcaoLayout = QStringLiteral("Layout");
const QString fger_AcaoOpcoes = QStringLiteral("Opcoes");
const QString fger_FiltroArquivos = QStringLiteral("Relatórios (*.rel);;Todos os Arquivos (*.*)");

// The debt records the layouts print over, narrowed by the clerk's filter.
const QString fger_SQLBase = QStringLiteral("select * from %1 where %2 order by D000");

QPushButton *fger_Botao(QWidget *pai, const QString &texto, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    ImgBotao(botao, imagem);
    return botao;
}

} // namespace

TF_Relatorio_Opcoes::TF_Relatorio_Opcoes(QWidget *pai) : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Opções do Relatório"));
    // Radio buttons under one parent exclude each other, so the three need no button group.
    rdbCopiar = new QRadioButton(QStringLiteral("&Copiar"), this);
    rdbImportar = new QRadioButton(QStringLiteral("&Importar"), this);
    rdbExportar = new QRadioButton(QStringLiteral("&Exportar"), this);
    // One option is marked from the start, so Ok has a definite choice even if the clerk touches
    // nothing.
    rdbCopiar->setChecked(true);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnOk->setDefault(true);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rdbCopiar);
    layout->addWidget(rdbImportar);
    layout->addWidget(rdbExportar);
    layout->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Relatorio_Opcoes::TOpcao TF_Relatorio_Opcoes::Opcao() const
{
    // Copy is the fallback: it is returned whenever neither import nor export is marked.
    return rdbImportar->isChecked() ? opImportar : rdbExportar->isChecked() ? opExportar : opCopiar;
}

TF_Gerador::TF_Gerador(QWidget *pai)
    : TfrmCicloCadastro(QStringLiteral("Manutenção de Carnês Gerados"), pai), FLayouts(Info.Modulo), FBase(QStringLiteral("TB_Dados"))
{
    setObjectName(QStringLiteral("F_Gerador"));
    AutoSaveGridSettings = false;
    resize(860, 560);

    pgcGerador = new QTabWidget(this);
    auto *relatorio = new QWidget(pgcGerador);
    grdLayouts = new TGradeKolt(relatorio);
    grdLayouts->setObjectName(QStringLiteral("grdLayouts"));
    grdLayouts->setModel(&FLayouts.Lista());
    grdLayouts->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLayouts->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLayouts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLayouts->horizontalHeader()->setStretchLastSection(true);
    SincronizarGradeConjunto(grdLayouts, &FLayouts.Lista());
    edtDescricao = new QLineEdit(relatorio);
    edtDescricao->setMaxLength(40);
    memAplicacao = new QPlainTextEdit(relatorio);
    auto *detalhes = new QVBoxLayout;
    detalhes->addWidget(new QLabel(QStringLiteral("Selecionado:"), relatorio));
    detalhes->addWidget(edtDescricao);
    detalhes->addWidget(new QLabel(QStringLiteral("Aplicação:"), relatorio));
    detalhes->addWidget(memAplicacao, 1);
    auto *layoutRelatorio = new QHBoxLayout(relatorio);
    layoutRelatorio->addWidget(grdLayouts, 1);
    layoutRelatorio->addLayout(detalhes, 1);

    auto *base = new QWidget(pgcGerador);
    grdBase = new TGradeKolt(base);
    grdBase->setObjectName(QStringLiteral("grdBase"));
    grdBase->setModel(&FBase);
    grdBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layoutBase = new QVBoxLayout(base);
    layoutBase->addWidget(grdBase);
    pgcGerador->addTab(relatorio, QStringLiteral("&Relatório"));
    pgcGerador->addTab(base, QStringLiteral("&Base do Carnê"));

    btnNovo = fger_Botao(this, QStringLiteral("&Novo"), 35);
    btnEditar = fger_Botao(this, QStringLiteral("E&ditar"), 20);
    btnLayout = fger_Botao(this, QStringLiteral("Alterar &Layout"), 63);
    btnExcluir = fger_Botao(this, QStringLiteral("&Excluir"), 22);
    btnVisualizar = fger_Botao(this, QStringLiteral("&Visualizar"), 64);
    btnImprimir = fger_Botao(this, QStringLiteral("&Imprimir"), 32);
    btnOpcoes = fger_Botao(this, QStringLiteral("&Opções"), 36);
    btnGravar = fger_Botao(this, QStringLiteral("Gravar"), 42);
    btnCancelar = fger_Botao(this, QStringLiteral("Cancelar"), 10);
    btnFiltrar = fger_Botao(this, QStringLiteral("Filtra&r"), 25);
    auto *btnFechar = fger_Botao(this, QStringLiteral("&Fechar"), 24);
    auto *botoes = new QHBoxLayout;
    // Gravar and Cancelar share the row with the browsing buttons because the two sets are shown
    // in turn: LigarCiclo gives them TVisivel::EmEdicao and the others bound there
    // TVisivel::Navegando.
    for (QPushButton *botao : {btnNovo, btnEditar, btnLayout, btnExcluir, btnVisualizar, btnImprimir, btnOpcoes, btnFiltrar,
                               btnGravar, btnCancelar})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcGerador, 1);
    layout->addLayout(botoes);

    Filtro.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
    // AbrirBase puts Filtro.Resultado straight into a where clause, so the filter has to produce
    // SQL.
    Filtro.SetMode(TConstrutorDeFiltro::moSQL);
    FBase.DefinirConexao(AliasPadrao);

    // Moving to another record of the list refills the description and application fields.
    connect(&FLayouts.Lista(), &TConjuntoDados::RegistroMudou, this, &TF_Gerador::LayoutMudou);
    // Which of btnOpcoes and btnFiltrar is shown depends on the current tab, so a tab change has
    // to redraw the buttons.
    connect(pgcGerador, &QTabWidget::currentChanged, this, [this] { AtualizarBotoes(); });
    // Only buttons with work of their own are connected here; Novo, Editar, Excluir, Gravar and
    // Cancelar are tied to cycle actions in LigarCiclo.
    connect(btnLayout, &QPushButton::clicked, this, &TF_Gerador::btnLayoutClick);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { Visualizar(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Visualizar(true); });
    connect(btnOpcoes, &QPushButton::clicked, this, &TF_Gerador::btnOpcoesClick);
    connect(btnFiltrar, &QPushButton::clicked, this, &TF_Gerador::btnFiltrarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    // Has to come after the buttons are created, since it passes their pointers on.
    LigarCiclo();
}

// A layout's description and application follow the register's record
// cycle; its design, the options and the delete take the same right.
void TF_Gerador::LigarCiclo()
{
    TituloAcoes = fger_Atencao;
    IconeAcoes = IDialogos::TIcone::Aviso;
    Ciclo().DefinirGerencia(TLayoutsCarne::PodeAlterar());
    // The design needs an existing layout, so this rule also asks for a list with rows. The rule
    // for the options does not: with an empty list the dialog still opens, and Copiar, Importar
    // and Exportar return on code 0.
    const auto comLayout = [](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia && !s.ListaVazia; };
    Ciclo().DefinirAcao(fger_AcaoLayout, comLayout);
    Ciclo().DefinirAcao(fger_AcaoOpcoes, [](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia; });
    LigarBotao(btnNovo, TAcaoCadastro::Novo, TVisivel::Navegando);
    LigarBotao(btnEditar, TAcaoCadastro::Editar, TVisivel::Navegando);
    LigarBotao(btnLayout, fger_AcaoLayout, TVisivel::Navegando);
    LigarBotao(btnExcluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    // Preview and print share one cycle action, so the same rule enables both.
    LigarBotao(btnVisualizar, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btnOpcoes, fger_AcaoOpcoes, TVisivel::Navegando);
    LigarBotao(btnGravar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    LigarBotao(btnCancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
}

void TF_Gerador::IniciarInsercao()
{
    // The fields are on the first tab, and EstadoMudou locks the tab bar while typing, so the tab
    // has to be chosen here.
    pgcGerador->setCurrentIndex(0);
    // Code 0 marks a new layout for GravarRegistro; a code left from an earlier edit would direct
    // the save at that layout.
    FCodigoEditado = 0;
    edtDescricao->clear();
    memAplicacao->clear();
    edtDescricao->setFocus();
}

void TF_Gerador::IniciarEdicao()
{
    // The code is taken when the edit starts, and the save uses this copy instead of asking the
    // list again.
    FCodigoEditado = CodigoAtual();
    edtDescricao->setFocus();
}

void TF_Gerador::GravarRegistro(TOperacao)
{
    try {
        // Salvar returns the code of the written layout. A new one goes in as 0 and might come
        // back as 12; xCodOld and FCodigoEditado then both hold 12, and RegistroGravado looks up
        // 12 in the list.
        xCodOld = FLayouts.Salvar(FCodigoEditado, edtDescricao->text(), memAplicacao->toPlainText());
    } catch (const ERecusa &) {
        // The clerk goes back to the description, then the boundary shows why.
        edtDescricao->setFocus();
        // Thrown on so that the caller does not take the record as saved; FCodigoEditado keeps its
        // value.
        throw;
    }
    FCodigoEditado = xCodOld;
}

void TF_Gerador::RegistroGravado()
{
    ExecutarAcao(this, [this] {
        // The list is opened again to show the new text, then placed back on the saved layout by
        // its code, since the reopened set need not stand on that record.
        FLayouts.AbrirLista();
        FLayouts.Lista().Localizar(QStringLiteral("CODIGO"), xCodOld);
    });
    LayoutMudou();
    ListaMudou();
}

void TF_Gerador::EdicaoCancelada()
{
    // Puts the current record's stored texts back over whatever was typed.
    LayoutMudou();
}

bool TF_Gerador::ConfirmarExclusao()
{
    // Brings the layouts tab to the front first, so the clerk sees which layout the question is
    // about.
    pgcGerador->setCurrentIndex(0);
    return Dialogos().Pergunta(fger_Atencao, QStringLiteral("Confirma Exclusão do Relatório?"));
}

void TF_Gerador::ExcluirRegistro()
{
    // The code is read before the delete, while the list still stands on the layout. If Excluir
    // throws, the list is not read again and keeps its rows.
    const int codigo = CodigoAtual();
    ExecutarAcao(this, [&] {
        FLayouts.Excluir(codigo);
        FLayouts.AbrirLista();
    });
    LayoutMudou();
    ListaMudou();
}

TF_Gerador::~TF_Gerador() = default;

void TF_Gerador::FormShow()
{
    TfrmCicloCadastro::FormShow();
    // The steps run in order and a failure skips the rest: the filter gets its fields, then the
    // layouts and their companion sets are opened, then the base, and last the fields are filled.
    // ListaMudou stands outside so that the buttons are drawn after a failure too.
    ExecutarAcao(this, [this] {
        dicEncherFiltro(DicCamposLink(Info.Modulo).Tabela_Dados.toUpper(), Filtro, this, QString(), false);
        FLayouts.AbrirLista();
        FLayouts.PrepararConjuntos();
        AbrirBase();
        LayoutMudou();
    });
    ListaMudou();
}

void TF_Gerador::AbrirBase()
{
    const QString tabela = NomeSQL(DicCamposLink(Info.Modulo).Tabela_Dados.trimmed());
    // Closed before its page size and SQL change, then opened with the new text; the same steps
    // serve the first opening and each new filter.
    FBase.Fechar();
    FBase.DefinirLinhasPorPagina(LinhasPorPaginaGrandes());
    // A blank filter becomes 0=0, so the where clause stays valid and lets all records through.
    // The two-argument arg fills both markers in one pass: a %1 inside the filter, as in like
    // '%1%', is left as text, which chained arg calls would not do.
    FBase.DefinirSQL(fger_SQLBase.arg(tabela, Filtro.Resultado.trimmed().isEmpty() ? QStringLiteral("0=0") : Filtro.Resultado));
    FBase.Abrir();
}

// Reads the data set's current record, not the grid's selection. A closed or empty list gives 0,
// which the layout actions take as nothing to work on and ListaMudou reports as an empty list. The
// cast lets this const method call Lista.
int TF_Gerador::CodigoAtual() const
{
    TConjuntoDados &lista = const_cast<TF_Gerador *>(this)->FLayouts.Lista();
    return lista.Ativo() && lista.rowCount() > 0 ? lista.Valor(QStringLiteral("CODIGO")).toInt() : 0;
}

void TF_Gerador::LayoutMudou()
{
    // A record change during typing must not overwrite the clerk's text.
    if (Ciclo().EmEdicao())
        return;
    TConjuntoDados &lista = FLayouts.Lista();
    // Without a current record both fields are emptied, so no text of a deleted layout stays
    // behind.
    const bool tem = lista.Ativo() && lista.rowCount() > 0;
    edtDescricao->setText(tem ? lista.Valor(QStringLiteral("DESCRICAO")).toString() : QString());
    memAplicacao->setPlainText(tem ? lista.Valor(QStringLiteral("APLICACAO")).toString() : QString());
}

void TF_Gerador::ListaMudou()
{
    // The cycle's rules read ListaVazia, so it is set before the buttons are redrawn.
    Ciclo().DefinirListaVazia(CodigoAtual() == 0);
    AtualizarBotoes();
}

// What the cycle's rules do not draw: the options on the layouts tab, the
// filter on the base tab, the fields read-only and the list and tabs locked
// while a layout is typed.
void TF_Gerador::EstadoMudou()
{
    const bool editando = Ciclo().EmEdicao();
    const bool relatorio = pgcGerador->currentIndex() == 0;
    btnOpcoes->setVisible(!editando && relatorio);
    btnFiltrar->setVisible(!editando && !relatorio);
    // Stays enabled when a filter leaves no rows, since the clerk needs the button to change that
    // filter. It is disabled only when there is neither a filter nor a row.
    btnFiltrar->setEnabled(!Filtro.Resultado.trimmed().isEmpty() || FBase.rowCount() > 0);
    // With the list and the tabs locked, the clerk cannot move to another layout halfway through
    // an edit.
    grdLayouts->setEnabled(!editando);
    edtDescricao->setReadOnly(!editando);
    memAplicacao->setReadOnly(!editando);
    pgcGerador->tabBar()->setEnabled(!editando);
}

void TF_Gerador::btnNovoClick()
{
    CicloNovo();
}

void TF_Gerador::btnEditarClick()
{
    CicloEditar();
}

bool TF_Gerador::btnGravarClick()
{
    return CicloSalvar();
}

void TF_Gerador::btnCancelarClick()
{
    CicloCancelar();
}

// The stored design opens in the designer (a new one, titled by the
// description, when there is none); on its close the clerk confirms
// writing it. A document the engine cannot read is refused and kept.
void TF_Gerador::btnLayoutClick()
{
    const int codigo = CodigoAtual();
    // The method is public, so it checks the cycle's rule itself instead of relying on the button
    // being disabled.
    if (codigo == 0 || !Ciclo().Habilitada(fger_AcaoLayout))
        return;
    ExecutarAcao(this, [&] {
        TDesignLayout design;
        design.Relatorio = FLayouts.Relatorio(codigo);
        // Called only for its exception; the result is dropped. An unreadable document leaves the
        // action here, before the designer opens, so nothing is written over it.
        if (!design.Relatorio.isEmpty())
            TLayoutDocumento::Ler(design.Relatorio);
        design.Titulo = edtDescricao->text();
        // The same three data sets, under the same object names, are handed to Preparar in
        // Visualizar; a set added to one place belongs in the other too, or a design could refer
        // to data the print lacks.
        design.Conjuntos = {{FBase.objectName(), &FBase},
                            {FLayouts.Sessao().objectName(), &FLayouts.Sessao()},
                            {FLayouts.ParametrosModulo().objectName(), &FLayouts.ParametrosModulo()}};
        // Two ways out without writing: the designer returns false, or the clerk declines the
        // question. Otherwise the text in design.Relatorio is stored under the code read at the
        // start.
        if (!JanelasImpressao()->Designer(design))
            return;
        if (!Dialogos().Pergunta(fger_Atencao, QStringLiteral("Confirma Gravação")))
            return;
        FLayouts.GravarRelatorio(codigo, design.Relatorio);
    }, fger_Atencao);
}

void TF_Gerador::btnExcluirClick()
{
    CicloExcluir();
}

void TF_Gerador::Visualizar(bool imprimir)
{
    const int codigo = CodigoAtual();
    if (codigo == 0)
        return;
    ExecutarAcao(this, [&] {
        // Preview and print use the same prepared pages and differ only in where these go; a
        // failure in Preparar means that neither window is reached.
        const TPaginasPreparadas paginas =
            FLayouts.Preparar(codigo, {{FBase.objectName(), &FBase},
                                       {FLayouts.Sessao().objectName(), &FLayouts.Sessao()},
                                       {FLayouts.ParametrosModulo().objectName(), &FLayouts.ParametrosModulo()}});
        if (imprimir)
            JanelasImpressao()->Imprimir(paginas, -1, 1);
        else
            JanelasImpressao()->Visualizar(paginas);
    }, fger_Atencao);
}

void TF_Gerador::btnFiltrarClick()
{
    ExecutarAcao(this, [this] {
        // Executar updates Filtro.Resultado, which AbrirBase then reads, so the order matters.
        Filtro.Executar();
        AbrirBase();
    });
    // Image 26 marks a filter in force and 25 none; a result of blanks counts as none, as in
    // AbrirBase.
    ImgBotao(btnFiltrar, Filtro.Resultado.trimmed().isEmpty() ? 25 : 26);
    ListaMudou();
}

void TF_Gerador::btnOpcoesClick()
{
    if (!Ciclo().Habilitada(fger_AcaoOpcoes))
        return;
    // -1 matches no case of the switch, so a cancelled dialog does nothing.
    int opcao = -1;
    if (EscolherOpcao) {
        opcao = EscolherOpcao();
    } else {
        TF_Relatorio_Opcoes dialogo(this);
        if (dialogo.exec() == QDialog::Accepted)
            opcao = dialogo.Opcao();
    }
    switch (opcao) {
    case TF_Relatorio_Opcoes::opCopiar: Copiar(); break;
    case TF_Relatorio_Opcoes::opImportar: Importar(); break;
    case TF_Relatorio_Opcoes::opExportar: Exportar(); break;
    default: break;
    }
}

void TF_Gerador::Copiar()
{
    const int codigo = CodigoAtual();
    if (codigo == 0)
        return;
    ExecutarAcao(this, [&] {
        const int copia = FLayouts.Copiar(codigo);
        FLayouts.AbrirLista();
        // Makes the copy the current record, so the next action applies to it and not to the
        // original.
        FLayouts.Lista().Localizar(QStringLiteral("CODIGO"), copia);
    }, fger_Atencao);
    ListaMudou();
}

void TF_Gerador::Exportar()
{
    const int codigo = CodigoAtual();
    if (codigo == 0)
        return;
    // Arquivo is a member and keeps the last choice; a cancelled dialog leaves it empty.
    Arquivo = EscolherArquivo ? EscolherArquivo(true)
                              : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar Relatórios"), QString(), fger_FiltroArquivos);
    if (Arquivo.isEmpty())
        return;
    // Added only to a name without a suffix: carne becomes carne.rel, while carne.txt is kept.
    if (QFileInfo(Arquivo).suffix().isEmpty())
        Arquivo += QStringLiteral(".rel");
    ExecutarAcao(this, [&] { FLayouts.Exportar(codigo, Arquivo); }, fger_Atencao);
}

void TF_Gerador::Importar()
{
    // The import goes into the current layout's code, not into a new one, so a layout has to exist
    // first.
    const int codigo = CodigoAtual();
    if (codigo == 0)
        return;
    Arquivo = EscolherArquivo ? EscolherArquivo(false)
                              : QFileDialog::getOpenFileName(this, QStringLiteral("Importar Relatórios"), QString(), fger_FiltroArquivos);
    if (Arquivo.isEmpty())
        return;
    ExecutarAcao(this, [&] { FLayouts.Importar(codigo, Arquivo); }, fger_Atencao);
}

#include "moc_F_Gerador.cpp"
