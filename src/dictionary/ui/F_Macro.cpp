/*
 * Keeps a list of macros, each a destination field, a content and an optional condition on a
 * table, and runs one over the records it selects. FMacros and FLinha are the shared state: the
 * row FLinha is the current macro, which the list, the details, the users' panel and the run page
 * all show. The editing buttons go to the base class's cycle, and the work is done in hooks such
 * as IniciarInsercao, GravarRegistro and ExcluirRegistro. Opening the run page fills the grid
 * through FDic, and processing takes the record keys from that data set.
 */
#include "F_Macro.h"

#include "AcaoJanela.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "ServicosDicionario.h"
#include "frmPadraoSelecao.h"
#include "frmParametrosMacro.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString fmac_Titulo = QStringLiteral("Processo de Macro Substituição");
const QString fmac_ErroSentenca = QStringLiteral("Erro ao executar Sentença!\rVerifique o(s) parâmetro(s) passado(s)!");

// These are tab indexes and must match the order of the addTab calls in MontarJanela.
enum { fmac_Principal = 0, fmac_Detalhes = 1, fmac_Execucao = 2 };

QPushButton *fmac_Botao(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

// Makes a read-only table with one column per title. Whole-row, single selection is what lets
// CampoEscolhido find the chosen row from the first selected item.
QTableWidget *fmac_Tabela(const char *nome, const QStringList &titulos, QWidget *pai)
{
    auto *tabela = new QTableWidget(0, int(titulos.size()), pai);
    tabela->setObjectName(QString::fromLatin1(nome));
    tabela->setHorizontalHeaderLabels(titulos);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->horizontalHeader()->setStretchLastSection(true);
    tabela->verticalHeader()->hide();
    return tabela;
}

// The row must already exist, because setItem does not add one; callers set the row count first.
// The table owns the new items and deletes those they replace.
void fmac_Linha(QTableWidget *tabela, int linha, const QStringList &textos)
{
    for (int coluna = 0; coluna < textos.size(); ++coluna)
        tabela->setItem(linha, coluna, new QTableWidgetItem(textos.at(coluna)));
}

} // namespace

// The tables and FDic come before MontarJanela, because the details page fills cbTabela from
// FTabelas and the run page binds the grid to FDic. LerLista comes last, since it writes to the
// widgets.
TF_Macro::TF_Macro(QWidget *pai) : TfrmCicloCadastro(fmac_Titulo, pai)
{
    // MontarExecucao passes objectName() to the grid's builder, so the name has to be set before
    // the window is built.
    setObjectName(QStringLiteral("F_Macro"));
    setWindowTitle(fmac_Titulo);
    PESQ_Chave = ConfAcessos1().ConferirChaves(ChavePesquisarMacro);
    GERE_Chave = ConfAcessos1().ConferirChaves(ChaveGerenciarMacro);
    GERE_Acesso = !GERE_Chave.isEmpty();
    Usuarios = TabelaUsuariosMacro();
    FTabelas = TTabelasMacro::DoModulo(Info.Modulo);
    FDic = std::make_unique<TDicionario_Dados>();
    MontarJanela();
    LerLista();
}

TF_Macro::~TF_Macro() = default;

void TF_Macro::MontarJanela()
{
    resize(860, 560);
    pcPaginas = new QTabWidget(this);
    pcPaginas->setObjectName(QStringLiteral("pcPaginas"));
    pcPaginas->addTab(MontarPrincipal(), QStringLiteral("&Principal"));
    pcPaginas->addTab(MontarDetalhes(), QStringLiteral("&Detalhes"));
    pcPaginas->addTab(MontarExecucao(), QStringLiteral("E&xecução"));

    pnlBotoes = new QWidget(this);
    btAnterior = fmac_Botao(QString(), "btAnterior", 12, pnlBotoes);
    btAnterior->setToolTip(QStringLiteral("Anterior"));
    btProximo = fmac_Botao(QString(), "btProximo", 16, pnlBotoes);
    btProximo->setToolTip(QStringLiteral("Próximo"));
    btNovo = fmac_Botao(QStringLiteral("&Novo"), "btNovo", 35, pnlBotoes);
    btEditar = fmac_Botao(QStringLiteral("E&ditar"), "btEditar", 20, pnlBotoes);
    btExcluir = fmac_Botao(QStringLiteral("&Excluir"), "btExcluir", 22, pnlBotoes);
    btSalvar = fmac_Botao(QStringLiteral("&Salvar"), "btSalvar", 42, pnlBotoes);
    btCancelar = fmac_Botao(QStringLiteral("&Cancelar"), "btCancelar", 10, pnlBotoes);
    btUsuarios = fmac_Botao(QStringLiteral("&Usuários"), "btUsuarios", 97, pnlBotoes);
    btUsuarios->setCheckable(true);
    btFechar = fmac_Botao(QStringLiteral("&Fechar"), "btFechar", 24, pnlBotoes);
    auto *barra = new QHBoxLayout(pnlBotoes);
    barra->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *botao : {btAnterior, btProximo, btNovo, btEditar, btExcluir, btSalvar, btCancelar, btUsuarios})
        barra->addWidget(botao);
    barra->addStretch();
    barra->addWidget(btFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas);
    layout->addWidget(pnlBotoes);
    // Connecting only now keeps PaginaMudou from running when the first added tab becomes current,
    // at a time when the other widgets do not exist yet.
    LigarBotoes();
    LigarCiclo();
}

QWidget *TF_Macro::MontarPrincipal()
{
    tsPrincipal = new QWidget(this);
    lblMacro = new QLabel(QStringLiteral("Macro: "), tsPrincipal);
    lblMacro->setObjectName(QStringLiteral("lblMacro"));
    grdMacros = fmac_Tabela("grdMacros", {QStringLiteral("Tabela"), QStringLiteral("Nome da Macro"),
                                          QStringLiteral("Campo Destino"), QStringLiteral("Expressão")},
                            tsPrincipal);
    pnlUsuarios = new QGroupBox(QStringLiteral("Usuários da Macro"), tsPrincipal);
    pnlUsuarios->setObjectName(QStringLiteral("pnlUsuarios"));
    grdUsuarios = fmac_Tabela("grdUsuarios", {QStringLiteral("Código"), QStringLiteral("Usuário")}, pnlUsuarios);
    btAdicionarUsuario = fmac_Botao(QStringLiteral("Adicionar"), "btAdicionarUsuario", 103, pnlUsuarios);
    btRemoverUsuario = fmac_Botao(QStringLiteral("Remover"), "btRemoverUsuario", 104, pnlUsuarios);
    auto *botoesUsuarios = new QHBoxLayout;
    botoesUsuarios->addWidget(btAdicionarUsuario);
    botoesUsuarios->addWidget(btRemoverUsuario);
    botoesUsuarios->addStretch();
    auto *usuarios = new QVBoxLayout(pnlUsuarios);
    usuarios->addWidget(grdUsuarios);
    usuarios->addLayout(botoesUsuarios);
    // Hidden to agree with btUsuarios, which starts unchecked; its toggled signal shows and hides
    // the panel.
    pnlUsuarios->hide();

    auto *lista = new QHBoxLayout;
    lista->addWidget(grdMacros, 3);
    lista->addWidget(pnlUsuarios, 2);
    auto *layout = new QVBoxLayout(tsPrincipal);
    layout->addWidget(lblMacro);
    layout->addLayout(lista);
    return tsPrincipal;
}

QWidget *TF_Macro::MontarDetalhes()
{
    tsDetalhes = new QWidget(this);
    cbTabela = new QComboBox(tsDetalhes);
    cbTabela->setObjectName(QStringLiteral("cbTabela"));
    cbTabela->setEditable(false);   // chosen from the list only
    cbTabela->addItems(FTabelas.Nomes());
    edNome = new QLineEdit(tsDetalhes);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(30);
    cbCampo = new QComboBox(tsDetalhes);
    cbCampo->setObjectName(QStringLiteral("cbCampo"));
    grdCampos = fmac_Tabela("grdCampos", {QStringLiteral("Campo"), QStringLiteral("Descrição do Campo"),
                                          QStringLiteral("Tipo"), QStringLiteral("Tamanho"), QStringLiteral("Decimais")},
                            tsDetalhes);
    edConteudo = new QLineEdit(tsDetalhes);
    edConteudo->setObjectName(QStringLiteral("edConteudo"));
    lblTabelaSQL = new QLabel(tsDetalhes);
    lblTabelaSQL->setObjectName(QStringLiteral("lblTabelaSQL"));
    memWhere = new QPlainTextEdit(tsDetalhes);
    memWhere->setObjectName(QStringLiteral("memWhere"));
    auto *notas = new QLabel(QStringLiteral("\"a\" é o apelido da tabela.\n"
                                            "Atenção: Colocar espaço entre os campos e seus respectivos valores para busca!"),
                             tsDetalhes);

    auto *formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Tabela de Destino"), cbTabela);
    formulario->addRow(QStringLiteral("Nome da Macro"), edNome);
    formulario->addRow(QStringLiteral("Campo da Tabela"), cbCampo);
    auto *layout = new QVBoxLayout(tsDetalhes);
    layout->addLayout(formulario);
    layout->addWidget(grdCampos, 2);
    layout->addWidget(new QLabel(QStringLiteral("Conteúdo:           Obs: Não há necessidade de utilizar aspas simples!"),
                                 tsDetalhes));
    layout->addWidget(edConteudo);
    layout->addWidget(new QLabel(QStringLiteral("Seleção por SQL:"), tsDetalhes));
    layout->addWidget(lblTabelaSQL);
    layout->addWidget(memWhere, 1);
    layout->addWidget(notas);
    return tsDetalhes;
}

QWidget *TF_Macro::MontarExecucao()
{
    tsExecucao = new QWidget(this);
    grdRegistros = new TGradeKolt(tsExecucao);
    grdRegistros->setObjectName(QStringLiteral("grdRegistros"));
    // The builder takes references to the dictionary and the grid, so both must exist at this
    // point.
    FMontagem = std::make_unique<TGradeDicionario>(*FDic, *grdRegistros, objectName());
    pnlBotoesExecucao = new QWidget(tsExecucao);
    btRegistroAnterior = fmac_Botao(QString(), "btRegistroAnterior", 12, pnlBotoesExecucao);
    btRegistroAnterior->setToolTip(QStringLiteral("Anterior"));
    btRegistroProximo = fmac_Botao(QString(), "btRegistroProximo", 16, pnlBotoesExecucao);
    btRegistroProximo->setToolTip(QStringLiteral("Próximo"));
    btAtualizar = fmac_Botao(QString(), "btAtualizar", 6, pnlBotoesExecucao);
    btAtualizar->setToolTip(QStringLiteral("Atualizar"));
    // Not made with fmac_Botao: its icon comes from IconeFiltro and changes with the state of the
    // filter.
    btFiltrar = new QPushButton(QStringLiteral("Filtra&r"), pnlBotoesExecucao);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    btFiltrar->setIcon(IconeFiltro(0));
    btProcessar = fmac_Botao(QStringLiteral("Pr&ocessar"), "btProcessar", 38, pnlBotoesExecucao);
    auto *barra = new QHBoxLayout(pnlBotoesExecucao);
    barra->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *botao : {btRegistroAnterior, btRegistroProximo, btAtualizar, btFiltrar, btProcessar})
        barra->addWidget(botao);
    barra->addStretch();
    auto *layout = new QVBoxLayout(tsExecucao);
    layout->addWidget(grdRegistros);
    layout->addWidget(pnlBotoesExecucao);
    return tsExecucao;
}

void TF_Macro::LigarBotoes()
{
    // Wraps a method in Proteger for a button, so that an exception thrown by a click does not
    // escape into Qt's event loop.
    auto ligar = [this](QPushButton *botao, void (TF_Macro::*acao)()) {
        connect(botao, &QPushButton::clicked, this, [this, acao] { Proteger([this, acao] { (this->*acao)(); }); });
    };
    ligar(btAdicionarUsuario, &TF_Macro::btAdicionarUsuarioClick);
    ligar(btRemoverUsuario, &TF_Macro::btRemoverUsuarioClick);
    ligar(btFiltrar, &TF_Macro::btFiltrarClick);
    ligar(btProcessar, &TF_Macro::btProcessarClick);
    connect(btUsuarios, &QPushButton::toggled, this, [this](bool mostrar) { Proteger([=, this] { btUsuariosClick(mostrar); }); });
    connect(btAnterior, &QPushButton::clicked, this, [this] { Proteger([this] { IrParaMacro(FLinha - 1); }); });
    connect(btProximo, &QPushButton::clicked, this, [this] { Proteger([this] { IrParaMacro(FLinha + 1); }); });
    connect(btAtualizar, &QPushButton::clicked, this, [this] { Proteger([this] { FDic->Refresh(); AtualizarBotoes(); }); });
    // The data set moves first and the grid then follows to the row it stopped at. Nothing happens
    // while there is no data set.
    connect(btRegistroAnterior, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *dados = FDic->GridDataSet()) {
            dados->Anterior();
            grdRegistros->IrParaLinhaOrigem(dados->Linha());
        }
    });
    connect(btRegistroProximo, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *dados = FDic->GridDataSet()) {
            dados->Proximo();
            grdRegistros->IrParaLinhaOrigem(dados->Linha());
        }
    });
    // Only a move made by the user while browsing counts. A negative row means that the grid has
    // no current cell, and a row equal to FLinha is already shown.
    connect(grdMacros, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (Ciclo().Navegando() && linha >= 0 && linha != FLinha)
            Proteger([=, this] { IrParaMacro(linha); });
    });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the form does not reload the fields. The empty name leaves no field chosen, as the former
    // one belonged to another table.
    connect(cbTabela, &QComboBox::activated, this, [this] {
        if (Ciclo().EmEdicao())
            Proteger([this] { MostrarCampos(cbTabela->currentText(), QString()); });
    });
    // The combo and the grid mirror each other by index. This does not loop, because setting the
    // combo's index from the grid does not emit activated.
    connect(cbCampo, &QComboBox::activated, this, [this](int indice) { grdCampos->selectRow(indice); });
    connect(grdCampos, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0)
            cbCampo->setCurrentIndex(linha);
    });
    connect(pcPaginas, &QTabWidget::currentChanged, this, [this](int pagina) { PaginaMudou(pagina); });
}

// The list's own buttons follow the cycle; the users' panel, the run and
// the pages follow it in EstadoMudou.
void TF_Macro::LigarCiclo()
{
    LigarBotao(btAnterior, TAcaoCadastro::Lista, TVisivel::Navegando);
    LigarBotao(btProximo, TAcaoCadastro::Lista, TVisivel::Navegando);
    LigarBotoesPadrao(btNovo, btEditar, btExcluir, btSalvar, btCancelar, btFechar, TVisivel::Navegando);
    TituloAcoes = QStringLiteral("Atenção!");
}

// A refused macro shows as a warning under the caption it carries; every
// other failure goes through the program's error boundary.
void TF_Macro::Proteger(const std::function<void()> &acao)
{
    // The inner catch takes the refusal before ExecutarAcao can see it, which keeps the caption
    // carried by the exception.
    const auto recusaComLegenda = [&acao] {
        try {
            acao();
        } catch (const EMacroInvalida &erro) {
            Dialogos().Mensagem(erro.Titulo(), erro.Mensagem(), IDialogos::TIcone::Aviso);
        }
    };
    ExecutarAcao(this, recusaComLegenda, QStringLiteral("Atenção!"));
}

QString TF_Macro::Legenda() const
{
    return windowTitle();
}

// The pointer goes into FMacros and holds only until LerLista replaces the list. It is null when
// FLinha is -1, as with an empty list.
const TMacro *TF_Macro::MacroAtual() const
{
    return FLinha >= 0 && FLinha < FMacros.size() ? &FMacros.at(FLinha) : nullptr;
}

// Reloads the macros and goes to the one with the given name. Without a name, or when the name is
// not found, it goes to the first row; with an empty list, to -1.
void TF_Macro::LerLista(const QString &nome)
{
    FMacros = LerMacros(Info.Modulo, Info.Codigo_Usuario, GERE_Acesso, Usuarios);
    // Changing the rows can move the current cell, which would call IrParaMacro with the grid half
    // filled.
    const QSignalBlocker bloqueio(grdMacros);
    grdMacros->setRowCount(int(FMacros.size()));
    int linha = FMacros.isEmpty() ? -1 : 0;
    for (int i = 0; i < FMacros.size(); ++i) {
        const TMacro &m = FMacros.at(i);
        fmac_Linha(grdMacros, i, {m.Tabela, m.Nome, m.CampoDestino, m.Conteudo});
        if (!nome.isEmpty() && m.Nome == nome)
            linha = i;
    }
    grdMacros->resizeColumnsToContents();
    Ciclo().DefinirGerencia(GERE_Acesso && Info.Editavel);
    Ciclo().DefinirListaVazia(FMacros.isEmpty());
    // The former index belonged to the list just replaced.
    FLinha = -1;
    IrParaMacro(linha);
}

// While editing, the requested row is ignored and the current one stays, so the form is not left
// for another macro.
void TF_Macro::IrParaMacro(int linha)
{
    if (Ciclo().EmEdicao() || FMacros.isEmpty())
        linha = FMacros.isEmpty() ? -1 : FLinha;
    // Out-of-range requests stop at the ends: with 3 macros, 3 becomes 2 and -1 becomes 0. An
    // empty list gives -1 for both limits, and so -1.
    FLinha = std::clamp(linha, FMacros.isEmpty() ? -1 : 0, int(FMacros.size()) - 1);
    if (FLinha >= 0 && grdMacros->currentRow() != FLinha) {
        const QSignalBlocker bloqueio(grdMacros);
        grdMacros->selectRow(FLinha);
    }
    MostrarMacro();
    if (pnlUsuarios->isVisible())
        LerUsuarios();
    AtualizarBotoes();
}

void TF_Macro::MostrarMacro()
{
    const TMacro *m = MacroAtual();
    lblMacro->setText(QStringLiteral("Macro: %1").arg(m ? m->Nome : QString()));
    // With no macro the form is cleared but still shows the fields of the module's first table, if
    // there is one.
    const QString tabela = m ? m->Tabela : (FTabelas.Tabelas().isEmpty() ? QString() : FTabelas.Tabelas().first().Nome);
    cbTabela->setCurrentIndex(cbTabela->findText(tabela, Qt::MatchFixedString));
    edNome->setText(m ? m->Nome : QString());
    edConteudo->setText(m ? m->Conteudo : QString());
    memWhere->setPlainText(m ? m->Where : QString());
    MostrarCampos(tabela, m ? m->CampoDestino : QString());
}

// The columns offered for the table, the macro's own one highlighted.
void TF_Macro::MostrarCampos(const QString &tabela, const QString &campo)
{
    // FCampos, the rows of grdCampos and the entries of cbCampo share the same index;
    // CampoEscolhido and the links between the two widgets depend on it.
    FCampos = tabela.isEmpty() ? QList<TCampoDestino>() : FTabelas.CamposDestino(tabela);
    lblTabelaSQL->setText(QStringLiteral("SELECT\n  a.*\nFROM\n  %1 a\nWHERE").arg(tabela));
    const QSignalBlocker bloqueioGrade(grdCampos);
    const QSignalBlocker bloqueioCampo(cbCampo);
    grdCampos->setRowCount(int(FCampos.size()));
    cbCampo->clear();
    // Rows that remain after setRowCount keep their selection. Without clearing it, CampoEscolhido
    // could return a field of the new table that nobody picked.
    grdCampos->clearSelection();
    grdCampos->setCurrentCell(-1, -1);
    for (int i = 0; i < FCampos.size(); ++i) {
        const TCampoDestino &c = FCampos.at(i);
        fmac_Linha(grdCampos, i, {c.Nome, c.Descricao, c.Tipo, QString::number(c.Tamanho), QString::number(c.Decimais)});
        cbCampo->addItem(QStringLiteral("%1 - %2").arg(c.Nome, c.Descricao), c.Nome);
        if (c.Nome.compare(campo, Qt::CaseInsensitive) == 0) {
            grdCampos->selectRow(i);
            cbCampo->setCurrentIndex(i);
        }
    }
    grdCampos->resizeColumnsToContents();
    // A combo box makes its first entry current when it is filled, which would look like a choice;
    // with no field given it goes back to none.
    if (campo.isEmpty())
        cbCampo->setCurrentIndex(-1);
}

// The choice is read from the grid's selection, not from the combo. The pointer goes into FCampos
// and holds until the next MostrarCampos; null means that no field is chosen.
const TCampoDestino *TF_Macro::CampoEscolhido() const
{
    const QList<QTableWidgetItem *> escolhidos = grdCampos->selectedItems();
    const int linha = escolhidos.isEmpty() ? -1 : escolhidos.first()->row();
    return linha >= 0 && linha < FCampos.size() ? &FCampos.at(linha) : nullptr;
}

void TF_Macro::EstadoMudou()
{
    const bool editando = Ciclo().EmEdicao();
    const bool temMacro = MacroAtual() != nullptr;
    const bool principal = pcPaginas->currentIndex() == fmac_Principal;
    const bool execucao = pcPaginas->currentIndex() == fmac_Execucao;
    // The users' button needs management access, the Usuarios switch and the first page, and it
    // disappears during editing.
    btUsuarios->setVisible(!editando && Usuarios && GERE_Acesso && principal);
    btAdicionarUsuario->setEnabled(temMacro);
    // The run page has its own row of buttons, so the common bar gives way to it.
    pnlBotoes->setVisible(!execucao);
    tsDetalhes->setEnabled(true);
    const bool detalhes = Ciclo().Habilitada(TAcaoCadastro::Detalhes);
    for (QWidget *controle : std::initializer_list<QWidget *>{cbTabela, edNome, cbCampo, grdCampos, edConteudo, memWhere})
        controle->setEnabled(detalhes);
    const TConjuntoDados *registros = FDic->Active() ? FDic->GridDataSet() : nullptr;
    const bool comRegistros = registros && registros->Ativo() && registros->Quantidade() > 0;
    // Running needs access or the Usuarios switch, an editable session, at least one record and a
    // macro that PodeExecutarMacro accepts. temMacro is tested before MacroAtual is dereferenced,
    // and that order must stay.
    btProcessar->setEnabled((GERE_Acesso || Usuarios) && Info.Editavel && comRegistros && temMacro
                            && PodeExecutarMacro(*MacroAtual()));
    // Pages change only while the list is browsed and not empty.
    pcPaginas->setTabEnabled(fmac_Principal, !editando);
    // When the first macro is inserted there is no current one, so editing alone has to be enough
    // to open the details.
    pcPaginas->setTabEnabled(fmac_Detalhes, editando || temMacro);
    pcPaginas->setTabEnabled(fmac_Execucao, !editando && temMacro);
}

// The cycle is already editing or inserting: the details take input.
void TF_Macro::EntrarEdicao(const TMacro &macro)
{
    // The name at the start of the edit is kept for SalvarMacro, since the user may change it in
    // the form. It is empty on insertion.
    FNomeAnterior = macro.Nome;
    // findText gives -1 for a table not on the list; the maximum turns that into 0, the first
    // table.
    cbTabela->setCurrentIndex(std::max(0, cbTabela->findText(macro.Tabela, Qt::MatchFixedString)));
    edNome->setText(macro.Nome);
    edConteudo->setText(macro.Conteudo);
    memWhere->setPlainText(macro.Where);
    MostrarCampos(cbTabela->currentText(), macro.CampoDestino);
    // The controls have to be enabled before the last line here, because setFocus has no effect on
    // a disabled field.
    AtualizarBotoes();
    pcPaginas->setCurrentIndex(fmac_Detalhes);
    edNome->setFocus();
}

void TF_Macro::btNovoClick()
{
    CicloNovo();
}

// A new macro starts with the module and its first table and everything else blank. Without tables
// it throws before the form is touched.
void TF_Macro::IniciarInsercao()
{
    if (FTabelas.Tabelas().isEmpty())
        throw EKoltErro(QStringLiteral("Este módulo não possui tabelas para macros."));
    TMacro macro;
    macro.Modulo = Info.Modulo;
    macro.Tabela = FTabelas.Tabelas().first().Nome;
    EntrarEdicao(macro);
}

void TF_Macro::btEditarClick()
{
    CicloEditar();
}

void TF_Macro::IniciarEdicao()
{
    // Needs a current macro. LerLista tells the cycle through DefinirListaVazia when there is
    // none.
    EntrarEdicao(*MacroAtual());
}

void TF_Macro::btSalvarClick()
{
    CicloSalvar();
}

void TF_Macro::GravarRegistro(TOperacao operacao)
{
    try {
        GravarMacro(operacao);
    } catch (const EMacroInvalida &erro) {
        // A refused macro is a warning under its own caption (the cycle's
        // boundary shows errors); the cycle then stays in edit, quietly.
        Dialogos().Mensagem(erro.Titulo(), erro.Mensagem(), IDialogos::TIcone::Aviso);
        throw EAbortado(erro.Mensagem());
    }
}

// Builds the macro from the form, checks it, checks its sentences and only then saves it. Each
// step refuses by throwing, so nothing after it runs and FGravada keeps its former value.
void TF_Macro::GravarMacro(TOperacao operacao)
{
    TMacro macro;
    macro.Modulo = Info.Modulo;
    macro.Tabela = cbTabela->currentText();
    macro.Nome = edNome->text().trimmed();
    macro.Conteudo = edConteudo->text();
    macro.Where = memWhere->toPlainText();
    const TTabelaMacro *tabela = FTabelas.Tabela(macro.Tabela);
    try {
        ConferirMacro(macro, CampoEscolhido());
    } catch (const EMacroInvalida &) {
        // ConferirMacro works on the macro itself, so the content as it left it goes back to the
        // field, after a refusal here and after success below.
        edConteudo->setText(macro.Conteudo);
        throw;
    }
    edConteudo->setText(macro.Conteudo);
    if (!tabela)
        throw EMacroInvalida(QStringLiteral("Atenção"), QStringLiteral("Erro ao montar a macro."));
    ConferirSentencasMacro(macro, *tabela);
    try {
        SalvarMacro(macro, operacao == opInserir, FNomeAnterior, Legenda());
    } catch (const EKoltErro &) {
        // The focus goes to the name when saving fails, and the error continues to the caller.
        edNome->setFocus();
        throw;
    }
    // RegistroGravado uses this name to find the macro again, because its row may differ after the
    // reload.
    FGravada = macro.Nome;
}

void TF_Macro::RegistroGravado()
{
    LerLista(FGravada);
    pcPaginas->setCurrentIndex(fmac_Principal);
}

void TF_Macro::btCancelarClick()
{
    CicloCancelar();
}

// Still editing here: the list's page is opened before it is shown.
void TF_Macro::EdicaoCancelada()
{
    // Editing changes only the widgets and not FMacros, so showing the current macro again
    // discards what was typed.
    MostrarMacro();
    pcPaginas->setTabEnabled(fmac_Principal, true);
    pcPaginas->setCurrentIndex(fmac_Principal);
}

void TF_Macro::btExcluirClick()
{
    CicloExcluir();
}

// Without a current macro the answer is no, and no question is shown.
bool TF_Macro::ConfirmarExclusao()
{
    const TMacro *m = MacroAtual();
    return m
           && Dialogos().Pergunta(QStringLiteral("Confirmação"),
                                  QStringLiteral("Confirma a exclusão da macro %1 ?").arg(m->Nome));
}

void TF_Macro::ExcluirRegistro()
{
    // The argument refers to an element of FMacros, so the list is reloaded only after the
    // deletion. With no name given, the reload goes to the first macro.
    ExcluirMacro(*MacroAtual(), Legenda());
    LerLista();
}

void TF_Macro::btUsuariosClick(bool mostrar)
{
    pnlUsuarios->setVisible(mostrar);
    if (mostrar)
        LerUsuarios();
}

void TF_Macro::LerUsuarios()
{
    const TMacro *m = MacroAtual();
    // No current macro gives an empty list, which also clears the rows of the former one.
    const QList<TUsuarioMacro> usuarios = m ? UsuariosDaMacro(*m) : QList<TUsuarioMacro>();
    grdUsuarios->setRowCount(int(usuarios.size()));
    for (int i = 0; i < usuarios.size(); ++i)
        fmac_Linha(grdUsuarios, i, {QString::number(usuarios.at(i).Codigo), usuarios.at(i).Nome});
    grdUsuarios->resizeColumnsToContents();
}

void TF_Macro::btAdicionarUsuarioClick()
{
    const TMacro *m = MacroAtual();
    if (!m)
        return;
    std::unique_ptr<TConjuntoDados> disponiveis = UsuariosDisponiveisMacro(*m);
    const QVariant usuario = TfrmPadraoSelecao::Selecionar(QStringLiteral("Selecione o usuário"), QStringLiteral("ID"),
                                                           *disponiveis);
    // A null answer means that no user was picked, and the macro's users stay as they are.
    if (usuario.isNull())
        return;
    AdicionarUsuarioMacro(*m, usuario.toInt());
    LerUsuarios();
}

void TF_Macro::btRemoverUsuarioClick()
{
    const TMacro *m = MacroAtual();
    const int linha = grdUsuarios->currentRow();
    if (!m || linha < 0 || grdUsuarios->rowCount() == 0)
        return;
    // The code is read back from column 0, where LerUsuarios wrote it; changing the column order
    // there breaks the removal.
    RemoverUsuarioMacro(*m, grdUsuarios->item(linha, 0)->text().toInt());
    LerUsuarios();
}

// The buttons are updated first, so the page is already in its own state while the records are
// selected. The selection runs again each time the run page opens.
void TF_Macro::PaginaMudou(int pagina)
{
    AtualizarBotoes();
    if (pagina == fmac_Execucao)
        Proteger([this] { SelecionarRegistros(); });
}

// The records of the current macro in the engine's grid: its stored
// condition with the parameters' values bound, or, without one, what the
// filter dialog (opened at once) selects.
void TF_Macro::SelecionarRegistros()
{
    const TMacro *m = MacroAtual();
    const TTabelaMacro *tabela = m ? FTabelas.Tabela(m->Tabela) : nullptr;
    if (!tabela)
        return;
    const QString condicao = CondicaoMacro(*m, *tabela);
    FParametros.clear();
    // Becomes false when the parameters' window is not confirmed; the stored condition is then not
    // applied and the grid keeps its opening filter.
    bool mostrar = true;
    if (const QStringList nomes = ParametrosMacro(condicao); !nomes.isEmpty()) {
        QStringList entradas;
        // Each parameter goes to the window as its name and an equals sign, and the value is
        // expected back after that sign.
        for (const QString &nome : nomes)
            entradas.append(nome + QLatin1Char('='));
        mostrar = TfrmParametrosMacro::RetornaParametro(entradas);
        // Only the first equals sign separates: P=a=b gives the name P and the value a=b.
        for (const QString &entrada : entradas)
            FParametros.insert(entrada.section(u'=', 0, 0), entrada.section(u'=', 1));
    }
    FDic->Table = tabela->Nome;
    FDic->KeyField = tabela->CampoChave;
    FDic->Options = TDicionario_Dados::ddUseFilter;
    const bool semCondicao = m->Where.trimmed().isEmpty();
    // A macro with its own condition first opens under ct0Igual1, because the parameters can be
    // set only on a data set that already exists. The real condition follows below.
    FDic->SetExternalFilter(semCondicao ? condicao : Dicionario::ct0Igual1);
    if (!FDic->Activate(semCondicao))
        return;
    FMontagem->Montar();
    if (!semCondicao && mostrar) {
        try {
            // The values must be in place before the Refresh, which runs the condition that uses
            // them.
            for (auto valor = FParametros.constBegin(); valor != FParametros.constEnd(); ++valor)
                FDic->GridDataSet()->DefinirParametro(valor.key(), valor.value());
            FDic->SetExternalFilter(condicao);
            FDic->Refresh();
        } catch (const EKoltErro &) {
            // After a failure the opening filter is put back and the list's page is shown, so the
            // failing condition does not stay in the grid. Proteger then shows the refusal under
            // its own caption.
            FDic->SetExternalFilter(Dicionario::ct0Igual1);
            FDic->Refresh();
            pcPaginas->setCurrentIndex(fmac_Principal);
            throw EMacroInvalida(QStringLiteral("Parametro Inválido"), fmac_ErroSentenca);
        }
    }
    btFiltrar->setIcon(IconeFiltro(0));
    grdRegistros->resizeColumnsToContents();
    AtualizarBotoes();
}

void TF_Macro::btFiltrarClick()
{
    if (!FDic->Active())
        return;
    // A false result leaves the icon as it was. Otherwise the icon is 0 when the internal filter
    // equals ct0Igual0P and 1 for any other filter.
    if (FDic->FilterExecute())
        btFiltrar->setIcon(IconeFiltro(FDic->InternalFilter() == Dicionario::ct0Igual0P ? 0 : 1));
    AtualizarBotoes();
}

// Collects the key of each row the data set holds, not just of the selected one. The list is empty
// when there is no data set or it lacks the key field.
QVariantList TF_Macro::ChavesDosRegistros() const
{
    QVariantList chaves;
    const TConjuntoDados *dados = FDic->GridDataSet();
    const int coluna = dados ? dados->IndiceCampo(FDic->KeyField) : -1;
    if (coluna < 0)
        return chaves;
    // The edit role gives the key's value rather than the text formatted for display.
    for (int linha = 0; linha < dados->Quantidade(); ++linha)
        chaves.append(dados->index(linha, coluna).data(Qt::EditRole));
    return chaves;
}

void TF_Macro::btProcessarClick()
{
    const TMacro *m = MacroAtual();
    const TTabelaMacro *tabela = m ? FTabelas.Tabela(m->Tabela) : nullptr;
    if (!tabela)
        return;
    // The destination field's type is looked up by name, ignoring case; it stays empty when the
    // table does not offer that field.
    QString tipo;
    for (const TCampoDestino &campo : FTabelas.CamposDestino(tabela->Nome)) {
        if (campo.Nome.compare(m->CampoDestino, Qt::CaseInsensitive) == 0)
            tipo = campo.Tipo;
    }
    TProcessoMacro processo(*m, *tabela, tipo, Legenda());
    // The keys are taken at this moment, so the run covers the records of the current selection
    // and filter.
    processo.Executar(ChavesDosRegistros());
    for (const QString &recusa : processo.Recusas())
        Dialogos().Mensagem(QStringLiteral("Atenção"), recusa, IDialogos::TIcone::Aviso);
    Dialogos().Mensagem(QStringLiteral("Informação"), QStringLiteral("Execucao Concluida!"),
                        IDialogos::TIcone::Informacao);
    // The run may change fields that the condition tests, so records can leave the grid. The
    // buttons come after the Refresh because btProcessar depends on the number of records.
    FDic->Refresh();
    AtualizarBotoes();
}
