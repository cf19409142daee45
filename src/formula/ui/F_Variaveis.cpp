/*
 * Maintains the system variables of a module: a list grouped by type and a details page with one
 * value editor per type. The inherited registration cycle decides what is enabled, and LigarCiclo
 * binds the buttons to it; the window supplies the steps for starting, saving, cancelling and
 * deleting. Abrir is where the list is read, with the filter in FFiltro. MostrarLinha copies the
 * current row to the editors, and VariavelDaTela builds a variable back from them. FAntiga keeps
 * the row as it was before an edit, both for its id and for the change memory.
 */
#include "F_Variaveis.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "ControlesCadastroFormula.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "ServicosDicionario.h"
#include "frmAtualizacaoVariaveis.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <limits>
#include <QVBoxLayout>

namespace {

const QString fvar_Titulo = QStringLiteral("Variáveis do Sistema");
const QString fvar_TituloEdicao = QStringLiteral("Edição de Variáveis");
const QString fvar_Tipos = QStringLiteral("IFMDCL");

// The list: the module's variables of the empty competence, by type and
// name; %1 the clerk's filter from the composer ("0=0" when none).
const QString fvar_SQLLista = QStringLiteral(
    "select * from uve_variaveis where modulo=:xmodulo and competencia=:xcompete and (0=0) and (%1) "
    "order by tipo, variavel");

// Uses the same parameter names as the update below, so GravarVariavel binds both with the same
// lines. The empty competence is the one the list asks for.
const QString fvar_SQLInsere = QStringLiteral(
    "insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, CONTEUDO, DESCRICAO, COMPETENCIA, TIPO, TAMANHO, "
    "SISTEMA) values (:ID, :MODULO, :VARIAVEL, :CONTEUDO, :DESCRICAO, '', :TIPO, :TAMANHO, 'N')");
const QString fvar_SQLAltera = QStringLiteral(
    "update UVE_VARIAVEIS set VARIAVEL = :VARIAVEL, CONTEUDO = :CONTEUDO, DESCRICAO = :DESCRICAO, TIPO = :TIPO, "
    "TAMANHO = :TAMANHO, MODULO = :MODULO, COMPETENCIA = '', SISTEMA = 'N' where ID_VARIAVEL = :ID");

// Accepts a decimal comma or point, so "12,5" gives 12.5. Text that is not a number gives 0, and
// so does one with thousands separators, since "1.234,5" turns into "1.234.5".
double fvar_LerNumero(const QString &texto)
{
    return QString(texto).trimmed().replace(u',', u'.').toDouble();
}

} // namespace

// The access keys come first because LigarCiclo uses GERE_Acesso, then the widgets it binds; the
// list is opened last, when both the editors and the buttons can react to it.
TF_Variaveis::TF_Variaveis(QWidget *pai) : TfrmCicloCadastro(fvar_Titulo, pai)
{
    setObjectName(QStringLiteral("F_Variaveis"));
    PESQ_Chave = ConfAcessos1().ConferirChaves(Info.Modulo + QStringLiteral("_PESQ_VARIA"));
    GERE_Chave = ConfAcessos1().ConferirChaves(Info.Modulo + QStringLiteral("_GERE_VARIA"));
    // An empty key means the user has no right to maintain variables. PESQ_Chave serves as the key
    // of the audit entries.
    GERE_Acesso = !GERE_Chave.isEmpty();
    MontarJanela();
    LigarCiclo();
    AbrirAoCriar();
}

TF_Variaveis::~TF_Variaveis() = default;

// Creates the data set, both pages and the buttons, and then the connections that keep the grid,
// the data set and the editors in step. The connections come last, so filling the combos does not
// trigger them.
void TF_Variaveis::MontarJanela()
{
    resize(820, 520);
    TB_Variaveis = std::make_unique<TConjuntoDados>(QStringLiteral("TB_Variaveis"));
    TB_Variaveis->AdicionarCampo(NovoCampo(QStringLiteral("ID_VARIAVEL"), QMetaType::Int, QStringLiteral("Id"), false));
    TB_Variaveis->AdicionarCampo(NovoCampo(QStringLiteral("VARIAVEL"), QMetaType::QString, QStringLiteral("Variável")));
    TB_Variaveis->AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição")));
    TB_Variaveis->AdicionarCampo(NovoCampo(QStringLiteral("CONTEUDO"), QMetaType::QString, QStringLiteral("Conteúdo")));
    TB_Variaveis->AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::QString, QStringLiteral("Tipo"), false));
    TB_Variaveis->AdicionarCampo(NovoCampo(QStringLiteral("TAMANHO"), QMetaType::Int, QStringLiteral("Tamanho"), false));
    TCampo nomeTipo = NovoCampo(QStringLiteral("NOME_TIPO"), QMetaType::QString, QStringLiteral("Tipo"));
    // Calculated from the stored type letter, so the grid shows and groups by a readable name. An
    // empty type passes a null character on.
    nomeTipo.Calculo = [](const TConjuntoDados &dados) -> QVariant {
        const QString tipo = dados.Valor(QStringLiteral("TIPO")).toString();
        return Variaveis::NomeTipo(tipo.isEmpty() ? QChar() : tipo.at(0));
    };
    TB_Variaveis->AdicionarCampo(nomeTipo);
    // The parameters are set once; Abrir replaces only the SQL text on each reading.
    TB_Variaveis->DefinirParametro(QStringLiteral("xmodulo"), Info.Modulo);
    // This module keeps no competences: its variables have the empty one
    // (an empty text, not a null, which would match nothing).
    TB_Variaveis->DefinirParametro(QStringLiteral("xcompete"), QStringLiteral(""));

    pcPaginas = new QTabWidget(this);
    tsPrincipal = new QWidget(pcPaginas);
    tsDetalhes = new QWidget(pcPaginas);
    pcPaginas->addTab(tsPrincipal, QStringLiteral("&Principal"));
    pcPaginas->addTab(tsDetalhes, QStringLiteral("De&talhes"));

    grdVariaveis = GradeCadastroFormula("grdVariaveis", TB_Variaveis.get(), tsPrincipal);
    (new QVBoxLayout(tsPrincipal))->addWidget(grdVariaveis);

    auto *detalhes = new QFormLayout(tsDetalhes);
    cbTipoVariavel = new QComboBox(tsDetalhes);
    // Index 0 is the constant with prefix "S_", index 1 the static one with "E_". The label starts
    // as "S_" to match the first item.
    cbTipoVariavel->addItems({QStringLiteral("Constante"), QStringLiteral("Estática")});
    lblPrefixo = new QLabel(QStringLiteral("S_"), tsDetalhes);
    edVariavel = new QLineEdit(tsDetalhes);
    // The limit applies to the name without its prefix, which stands in the label beside it.
    edVariavel->setMaxLength(10);
    auto *nome = new QHBoxLayout;
    nome->addWidget(lblPrefixo);
    nome->addWidget(edVariavel);
    edDescricao = new QLineEdit(tsDetalhes);
    edDescricao->setMaxLength(30);
    cbTipo = new QComboBox(tsDetalhes);
    // The letter is kept as item data; TipoEscolhido reads it back from there.
    for (const QChar tipo : fvar_Tipos)
        cbTipo->addItem(Variaveis::NomeTipo(tipo), QString(tipo));
    pnlValor = new QStackedWidget(tsDetalhes);
    edInteiro = new QSpinBox(pnlValor);
    // A spin box stops at 99 by default and would cut larger stored values, so the whole int range
    // is opened.
    edInteiro->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    edInteiro->setGroupSeparatorShown(true);
    edDecimal = new QDoubleSpinBox(pnlValor);
    edDecimal->setDecimals(16);
    // The default range of 0 to 99.99 would clamp stored values here as well, negative ones
    // included.
    edDecimal->setRange(-1e15, 1e15);
    edMonetario = new QDoubleSpinBox(pnlValor);
    edMonetario->setDecimals(2);
    edMonetario->setRange(-1e15, 1e15);
    edData = new QDateEdit(pnlValor);
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The character type needs two editors, text and size, so they share a container that forms a
    // single page of the stack.
    auto *caracter = new QWidget(pnlValor);
    edCaracter = new QLineEdit(caracter);
    edCaracter->setMaxLength(200);
    edTamanho = new QSpinBox(caracter);
    // Same upper limit as the length of the text beside it.
    edTamanho->setRange(0, 200);
    auto *linhaCaracter = new QHBoxLayout(caracter);
    linhaCaracter->setContentsMargins(0, 0, 0, 0);
    linhaCaracter->addWidget(edCaracter);
    linhaCaracter->addWidget(new QLabel(QStringLiteral("Tamanho:"), caracter));
    linhaCaracter->addWidget(edTamanho);
    cbLogica = new QComboBox(pnlValor);
    // Index 0 is stored as "S" and index 1 as "N"; MostrarValor and TextoValor rely on this order.
    cbLogica->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    // Pages are chosen by the position of the type letter, so this order has to follow fvar_Tipos.
    // For the character type it is the container that goes in, not its line edit.
    for (QWidget *editor : std::initializer_list<QWidget *>{edInteiro, edDecimal, edMonetario, edData, caracter, cbLogica})
        pnlValor->addWidget(editor);
    detalhes->addRow(QStringLiteral("Tipo da Variável:"), cbTipoVariavel);
    detalhes->addRow(QStringLiteral("Nome:"), nome);
    detalhes->addRow(QStringLiteral("Descrição:"), edDescricao);
    detalhes->addRow(QStringLiteral("Tipo:"), cbTipo);
    detalhes->addRow(QStringLiteral("Valor:"), pnlValor);

    btAnterior = BotaoCadastroFormula(QString(), "btAnterior", 12, this);
    btAnterior->setToolTip(QStringLiteral("Anterior"));
    btProximo = BotaoCadastroFormula(QString(), "btProximo", 16, this);
    btProximo->setToolTip(QStringLiteral("Próximo"));
    btNovo = BotaoCadastroFormula(QStringLiteral("&Novo"), "btNovo", 35, this);
    btEditar = BotaoCadastroFormula(QStringLiteral("E&ditar"), "btEditar", 20, this);
    auto *menuEditar = new QMenu(btEditar);
    acSelecionado = menuEditar->addAction(QStringLiteral("Selecionado"));
    acLote = menuEditar->addAction(QStringLiteral("Atualizar em Lote"));
    // With a menu attached, a click opens the menu, so the work hangs on its two actions and not
    // on the button.
    btEditar->setMenu(menuEditar);
    btExcluir = BotaoCadastroFormula(QStringLiteral("&Excluir"), "btExcluir", 9, this);
    btSalvar = BotaoCadastroFormula(QStringLiteral("&Salvar"), "btSalvar", 42, this);
    btCancelar = BotaoCadastroFormula(QStringLiteral("&Cancelar"), "btCancelar", 10, this);
    btFiltrar = BotaoCadastroFormula(QStringLiteral("Filtra&r"), "btFiltrar", 25, this);
    btImprimir = BotaoCadastroFormula(QStringLiteral("&Imprimir"), "btImprimir", 32, this);
    btImprimir->setToolTip(QStringLiteral("Imprime a Relação de Variáveis"));
    btMemoria = BotaoCadastroFormula(QStringLiteral("&Memória"), "btMemoria", 34, this);
    btFechar = BotaoCadastroFormula(QStringLiteral("&Fechar"), "btFechar", 24, this);
    btAtualizar = BotaoCadastroFormula(QString(), "btAtualizar", 6, this);
    btAtualizar->setToolTip(QStringLiteral("Atualizar"));
    // The list's data set reads every row whenever it opens (the grouping
    // by type needs them all), so loading the whole list is reading it
    // again. A caption only: the picture beside it is the reload's.
    btLerTodos = BotaoCadastroFormula(QStringLiteral("Ler Todos"), "btLerTodos", -1, this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao :
         {btAnterior, btProximo, btNovo, btEditar, btExcluir, btSalvar, btCancelar, btFiltrar, btImprimir, btMemoria})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btLerTodos);
    botoes->addWidget(btAtualizar);
    botoes->addWidget(btFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas);
    layout->addLayout(botoes);

    // Grouping can place rows elsewhere in the grid than in the data set, so the data set moves
    // first and the grid is then sent to that source row.
    connect(btAnterior, &QPushButton::clicked, this, [this] {
        TB_Variaveis->Anterior();
        grdVariaveis->IrParaLinhaOrigem(TB_Variaveis->Linha());
    });
    connect(btProximo, &QPushButton::clicked, this, [this] {
        TB_Variaveis->Proximo();
        grdVariaveis->IrParaLinhaOrigem(TB_Variaveis->Linha());
    });
    connect(acSelecionado, &QAction::triggered, this, &TF_Variaveis::EditarSelecionado);
    connect(acLote, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { AtualizarEmLote(); }, QStringLiteral("Atenção!")); });
    connect(btFiltrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btFiltrarClick(); }, QStringLiteral("Atenção!")); });
    connect(btImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btImprimirClick(); }, QStringLiteral("Atenção!")); });
    connect(btMemoria, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btMemoriaClick(); }, QStringLiteral("Atenção!")); });
    connect(btFechar, &QPushButton::clicked, this, &TF_Variaveis::FecharJanela);
    connect(btAtualizar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btAtualizarClick(); }, QStringLiteral("Atenção!")); });
    connect(btLerTodos, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btAtualizarClick(); }, QStringLiteral("Atenção!")); });
    // Keeps the visible prefix equal to the one VariavelDaTela will put before the name.
    connect(cbTipoVariavel, &QComboBox::currentIndexChanged, this,
            [this](int indice) { lblPrefixo->setText(indice == 0 ? QStringLiteral("S_") : QStringLiteral("E_")); });
    // activated fires only when the user picks an item. With currentIndexChanged, MostrarValor
    // would reach MudarTipo while merely showing a row and replace its value by the initial one.
    connect(cbTipo, &QComboBox::activated, this, [this] { MudarTipo(); });
    // During an edit the editors hold what the user typed, and a change of row must not overwrite
    // it.
    connect(TB_Variaveis.get(), &TConjuntoDados::RegistroMudou, this, [this] {
        if (Ciclo().EmEdicao())
            return;
        MostrarLinha();
        AtualizarBotoes();
    });
    // Carries a click in the grid over to the data set. A row without a source gives -1 and is
    // ignored, and the comparison with the current row stops the two from answering each other
    // when the buttons moved the cursor.
    connect(grdVariaveis->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                const int linha = grdVariaveis->IndiceOrigem(atual).row();
                if (Ciclo().Navegando() && linha >= 0 && linha != TB_Variaveis->Linha())
                    TB_Variaveis->IrPara(linha);
            });
}

// "E&ditar" opens its menu ("Selecionado" is the cycle's Editar); moving,
// filtering, the memory and reading the list again are for browsing.
void TF_Variaveis::LigarCiclo()
{
    using S = TSituacaoCadastro;
    TCicloCadastro &ciclo = Ciclo();
    ciclo.DefinirAcao(QStringLiteral("Anterior"),
                      [this](const S &s) { return s.Navegando() && !s.ListaVazia && TB_Variaveis->Linha() > 0; });
    // Rows count from 0: with 5 rows the button works up to row 3, as row 4 is the last.
    ciclo.DefinirAcao(QStringLiteral("Proximo"), [this](const S &s) {
        return s.Navegando() && !s.ListaVazia && TB_Variaveis->Linha() < TB_Variaveis->Quantidade() - 1;
    });
    // The button only opens a menu, so it borrows the rule of the Editar action.
    ciclo.DefinirAcao(QStringLiteral("MenuEditar"),
                      [this](const S &s) { return Ciclo().Habilitada(TAcaoCadastro::Editar, s); });
    // An empty list still allows filtering while a filter is active; otherwise a filter that
    // matches nothing could not be removed.
    ciclo.DefinirAcao(QStringLiteral("Filtrar"),
                      [this](const S &s) { return s.Navegando() && (FFiltro != QStringLiteral("0=0") || !s.ListaVazia); });
    ciclo.DefinirAcao(QStringLiteral("Memoria"), [](const S &s) { return s.Navegando() && !s.ListaVazia; });
    LigarBotao(btAnterior, QStringLiteral("Anterior"));
    LigarBotao(btProximo, QStringLiteral("Proximo"));
    LigarBotao(btNovo, TAcaoCadastro::Novo);
    LigarBotao(btEditar, QStringLiteral("MenuEditar"));
    LigarBotao(btExcluir, TAcaoCadastro::Excluir);
    LigarBotao(btFiltrar, QStringLiteral("Filtrar"));
    LigarBotao(btImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btMemoria, QStringLiteral("Memoria"));
    LigarBotao(btAtualizar, TAcaoCadastro::Lista);
    LigarBotao(btLerTodos, TAcaoCadastro::Lista);
    LigarBotao(btFechar, TAcaoCadastro::Fechar, TVisivel::Navegando);
    LigarBotao(btSalvar, TAcaoCadastro::Salvar);
    LigarBotao(btCancelar, TAcaoCadastro::Cancelar);
    LigarCamposEdicao({tsDetalhes});
    TituloAcoes = QStringLiteral("Atenção!");
    ciclo.DefinirGerencia(GERE_Acesso);
}

// Outside browsing the tabs are locked, so the user cannot leave the details page halfway through
// an edit. setCurrentWidget still works with the bar disabled, and the page changes made in code
// depend on that.
void TF_Variaveis::EstadoMudou()
{
    pcPaginas->tabBar()->setEnabled(Ciclo().Navegando());
}

// Name of the window for the audit entries: AuditStr when filled, otherwise the title.
QString TF_Variaveis::Auditoria() const
{
    return AuditStr.isEmpty() ? windowTitle() : AuditStr;
}

// Reads the whole list again and, when a name is given, returns to that variable. A name the
// filter now leaves out is simply not found. Called on creation and after each change to the
// records or the filter.
void TF_Variaveis::Abrir(const QString &variavel)
{
    TB_Variaveis->Fechar();
    // The filter lands inside its own parentheses, so an "or" in it cannot escape the module and
    // competence conditions. With "0=0" it restricts nothing.
    TB_Variaveis->DefinirSQL(fvar_SQLLista.arg(FFiltro));
    TB_Variaveis->Abrir();
    if (!variavel.isEmpty())
        TB_Variaveis->Localizar(QStringLiteral("VARIAVEL"), variavel);
    grdVariaveis->DefinirAgrupamento({{QStringLiteral("NOME_TIPO"), false}});
    grdVariaveis->ExpandirTudo();
    grdVariaveis->resizeColumnsToContents();
    grdVariaveis->horizontalHeader()->setStretchLastSection(true);
    // Called directly because the RegistroMudou handler stays silent while the cycle is in edit.
    MostrarLinha();
    // The button rules look at ListaVazia, so it has to be set before AtualizarBotoes evaluates
    // them.
    Ciclo().DefinirListaVazia(TB_Variaveis->Quantidade() == 0);
    AtualizarBotoes();
}

// A database of the suite older than the variables' id and change memory
// cannot open the list: the clerk is told which update brings them. Any
// other failure shows its own text. Either way the window closes, once the
// code that created it has shown it.
void TF_Variaveis::AbrirAoCriar()
{
    try {
        Abrir();
        // Set only after the list has opened without an error.
        FAberta = true;
        return;
    } catch (const EKoltErro &erro) {
        // The update message needs both signs together, no id column and no memory table; if
        // either exists, the error's own text is shown.
        if (!ExisteCampo(AliasPadrao, QStringLiteral("UVE_VARIAVEIS"), QStringLiteral("ID_VARIAVEL"))
            && !ExisteTabela(AliasPadrao, QStringLiteral("UVE_VARIAVEIS_M")))
            Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Favor Atualizar o UVE 9.72!"),
                                IDialogos::TIcone::Aviso);
        else
            Dialogos().Mensagem(QStringLiteral("Atenção!"), erro.Mensagem(), IDialogos::TIcone::Erro);
    }
    QMetaObject::invokeMethod(this, &TF_Variaveis::FecharJanela, Qt::QueuedConnection);
}

// Selects the type and its page and loads the text into the matching editor. It is the counterpart
// of TextoValor, so a change to the stored form of a type must be made in both.
void TF_Variaveis::MostrarValor(QChar tipo, const QString &conteudo)
{
    // A letter not in the list gives -1, which is raised to 0, the integer page; the switch below
    // then leaves the editors untouched.
    const int pagina = std::max<int>(0, fvar_Tipos.indexOf(tipo));
    cbTipo->setCurrentIndex(pagina);
    pnlValor->setCurrentIndex(pagina);
    switch (tipo.unicode()) {
    // Read as a decimal number and cut to its whole part, so "12,7" shows 12.
    case u'I': edInteiro->setValue(static_cast<int>(fvar_LerNumero(conteudo))); break;
    case u'F': edDecimal->setValue(fvar_LerNumero(conteudo)); break;
    case u'M': edMonetario->setValue(fvar_LerNumero(conteudo)); break;
    case u'D': edData->setDate(QDate::fromString(conteudo, QStringLiteral("dd/MM/yyyy"))); break;
    case u'C': edCaracter->setText(conteudo); break;
    // Whatever does not begin with S counts as "Não", empty text included.
    case u'L': cbLogica->setCurrentIndex(conteudo.startsWith(u'S') ? 0 : 1); break;
    default: break;
    }
}

// Refreshes the details from the current row. With an empty list it shows the defaults of a new
// TVariavel.
void TF_Variaveis::MostrarLinha()
{
    const TVariavel v = VariavelAtual();
    cbTipoVariavel->setCurrentIndex(Variaveis::Constante(v.Variavel) ? 0 : 1);
    edVariavel->setText(Variaveis::NomeSemPrefixo(v.Variavel));
    edDescricao->setText(v.Descricao);
    edTamanho->setValue(v.Tamanho);
    MostrarValor(v.Tipo, v.Conteudo);
}

// Returns a copy of the current row, so it stays valid after the list is read again. An empty list
// gives a default TVariavel.
TVariavel TF_Variaveis::VariavelAtual() const
{
    TVariavel v;
    if (TB_Variaveis->Quantidade() == 0)
        return v;
    v.IdVariavel = TB_Variaveis->Valor(QStringLiteral("ID_VARIAVEL")).toInt();
    v.Variavel = TB_Variaveis->Valor(QStringLiteral("VARIAVEL")).toString();
    v.Descricao = TB_Variaveis->Valor(QStringLiteral("DESCRICAO")).toString();
    const QString tipo = TB_Variaveis->Valor(QStringLiteral("TIPO")).toString();
    // A row without a type is treated as an integer.
    v.Tipo = tipo.isEmpty() ? u'I' : tipo.at(0);
    v.Conteudo = TB_Variaveis->Valor(QStringLiteral("CONTEUDO")).toString();
    v.Tamanho = TB_Variaveis->Valor(QStringLiteral("TAMANHO")).toInt();
    return v;
}

// at(0) needs a selected item. It holds because each item carries its letter and the code here
// selects no index below 0.
QChar TF_Variaveis::TipoEscolhido() const
{
    return cbTipo->currentData().toString().at(0);
}

// Gives the value of the visible editor in its stored form: 5 March 2024 becomes "05/03/2024", and
// "Sim" becomes "S".
QString TF_Variaveis::TextoValor() const
{
    switch (TipoEscolhido().unicode()) {
    case u'I': return QString::number(edInteiro->value());
    case u'F': return Variaveis::TextoNumero(edDecimal->value());
    case u'M': return Variaveis::TextoNumero(edMonetario->value());
    case u'D': return edData->date().toString(QStringLiteral("dd/MM/yyyy"));
    case u'C': return edCaracter->text();
    case u'L': return cbLogica->currentIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    default: return QString();
    }
}

// Builds the record to be saved from the editors. The id comes from FAntiga because it has no
// editor; a new variable carries 0 until GravarVariavel draws its number.
TVariavel TF_Variaveis::VariavelDaTela() const
{
    TVariavel v;
    v.IdVariavel = Ciclo().Inserindo() ? 0 : FAntiga.IdVariavel;
    v.Variavel = Variaveis::NomeCompleto(edVariavel->text(), cbTipoVariavel->currentIndex() == 0);
    v.Descricao = edDescricao->text();
    v.Tipo = TipoEscolhido();
    v.Conteudo = TextoValor();
    // Only the character type has a size; 0 for the others keeps a leftover number in the hidden
    // editor from being stored.
    v.Tamanho = v.Tipo == u'C' ? edTamanho->value() : 0;
    return v;
}

// The fields a restricted edit closed.
void TF_Variaveis::AbrirCampos()
{
    for (QWidget *campo : std::initializer_list<QWidget *>{cbTipoVariavel, edVariavel, cbTipo, edDescricao})
        campo->setEnabled(true);
}

// The cycle is already editing or inserting: the details take input.
void TF_Variaveis::EntrarEdicao()
{
    // Opens the fields on each entry, so a restriction from an earlier edit does not carry over.
    // IniciarEdicao closes them again after this when it has to.
    AbrirCampos();
    AtualizarBotoes();
    pcPaginas->setCurrentWidget(tsDetalhes);
}

void TF_Variaveis::btNovoClick()
{
    CicloNovo();
}

void TF_Variaveis::IniciarInsercao()
{
    // There is no former record, so nothing of an earlier edit may remain here.
    FAntiga = TVariavel();
    EntrarEdicao();
    cbTipoVariavel->setCurrentIndex(0);
    edVariavel->clear();
    edDescricao->clear();
    edTamanho->setValue(0);
    edCaracter->clear();
    edData->setDate(ServerToday());
    // A new variable starts as the integer 0; this call also sets the type combo and the matching
    // page.
    MostrarValor(u'I', QStringLiteral("0"));
    edVariavel->setFocus();
}

void TF_Variaveis::EditarSelecionado()
{
    CicloEditar();
}

// A variable some formula uses keeps its name, kind and description: only
// its value may change.
void TF_Variaveis::IniciarEdicao()
{
    // Taken before any typing: the update uses its id, and the memory rows compare against its
    // values.
    FAntiga = VariavelAtual();
    EntrarEdicao();
    // Has to come after EntrarEdicao, which enables these same fields. The value editors and the
    // size stay open.
    if (!Variaveis::FormulasQueUsam(FAntiga.Variavel).isEmpty()) {
        for (QWidget *campo : std::initializer_list<QWidget *>{cbTipoVariavel, edVariavel, cbTipo, edDescricao})
            campo->setEnabled(false);
        Dialogos().Mensagem(fvar_TituloEdicao,
                            QStringLiteral("O acesso à variável foi restringido por ela já ser utilizada em fórmulas."),
                            IDialogos::TIcone::Aviso);
    }
}

// Runs when the user picks another type. The old value seldom makes sense in the new one, so it
// gives way to the type's initial value.
void TF_Variaveis::MudarTipo()
{
    const QChar tipo = TipoEscolhido();
    // The size starts again at 0, so the one of an earlier text is not taken over.
    if (tipo == u'C')
        edTamanho->setValue(0);
    MostrarValor(tipo, Variaveis::ValorInicial(tipo, ServerToday()));
}

// Inserts when antiga is null and otherwise updates the row with its id; returns the id of the
// record either way. The record, its memory rows and the audit entry are written under one
// transaction, which takes effect at Confirmar.
int TF_Variaveis::GravarVariavel(const TVariavel &nova, const TVariavel *antiga, const QString &auditoria,
                                 const QString &chave)
{
    TTransacao transacao(AliasPadrao);
    // A new id comes from the database generator; an update keeps the one it has.
    const int id = antiga ? antiga->IdVariavel : static_cast<int>(getGeneratorValor(QStringLiteral("UVE_VARIAVEIS_G01"), 1));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(antiga ? fvar_SQLAltera : fvar_SQLInsere);
    consulta.Vincular(QStringLiteral("ID"), id);
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    consulta.Vincular(QStringLiteral("VARIAVEL"), nova.Variavel);
    consulta.Vincular(QStringLiteral("CONTEUDO"), nova.Conteudo);
    consulta.Vincular(QStringLiteral("DESCRICAO"), nova.Descricao);
    consulta.Vincular(QStringLiteral("TIPO"), QString(nova.Tipo));
    consulta.Vincular(QStringLiteral("TAMANHO"), nova.Tamanho);
    // The update names a single id, so it goes through the one-row form; the insert has no row to
    // match.
    if (antiga)
        consulta.ExecutarUmaLinha();
    else
        consulta.Executar();
    // Only an update has former values to remember.
    if (antiga) {
        // One save, one time for all its memory rows.
        const QDateTime momento = ServerNow();
        const QString tabela = QStringLiteral("UVE_VARIAVEIS_M");
        TF_Mem::AdicionarMemoria(tabela, id, QString(), nova.Variavel, antiga->Variavel, QStringLiteral("Variavel"), momento);
        TF_Mem::AdicionarMemoria(tabela, id, QString(), nova.Descricao, antiga->Descricao, QStringLiteral("Descrição"),
                                 momento);
        TF_Mem::AdicionarMemoria(tabela, id, QString(), QString(nova.Tipo), QString(antiga->Tipo), QStringLiteral("Tipo"),
                                 momento);
        // An empty new content is left out of the memory, except for the character type, where
        // empty text is a proper value.
        if (!nova.Conteudo.isEmpty() || nova.Tipo == u'C')
            TF_Mem::AdicionarMemoria(tabela, id, QString(), nova.Conteudo, antiga->Conteudo, QStringLiteral("Conteúdo"),
                                     momento);
        TF_Mem::AdicionarMemoria(tabela, id, QString(), QString::number(nova.Tamanho), QString::number(antiga->Tamanho),
                                 QStringLiteral("Tamanho"), momento);
    }
    AuditarAcessoNoPrograma(chave, QStringLiteral("Formulário: ") + auditoria + QStringLiteral(" || ") +
                                       (antiga ? QStringLiteral("Alterou") : QStringLiteral("Incluiu")) +
                                       QStringLiteral(" a Variável '") + nova.Variavel + u'\'');
    // An exception in any step above skips this line, and the whole save is left unconfirmed.
    transacao.Confirmar();
    return id;
}

bool TF_Variaveis::btSalvarClick()
{
    return CicloSalvar();
}

// A name or description left wrong is told under "Edição de Variáveis" and
// the variable stays in edit; a failure of the server shows under
// "Atenção!".
void TF_Variaveis::GravarRegistro(TOperacao operacao)
{
    // Checks the name as typed, without the prefix that VariavelDaTela adds.
    const QString erroNome = Variaveis::ErroNome(edVariavel->text());
    if (!erroNome.isEmpty()) {
        Dialogos().Mensagem(fvar_TituloEdicao, erroNome, IDialogos::TIcone::Aviso);
        edVariavel->setFocus();
        // The user has already seen the message; the exception is there to stop the save before
        // anything is written.
        throw EAbortado(erroNome);
    }
    // Trimmed, so a description of blanks alone counts as missing.
    if (edDescricao->text().trimmed().isEmpty()) {
        Dialogos().Mensagem(fvar_TituloEdicao, QStringLiteral("A Descrição da Variável deve ser informada!"),
                            IDialogos::TIcone::Aviso);
        edDescricao->setFocus();
        throw EAbortado(QStringLiteral("A Descrição da Variável deve ser informada!"));
    }
    const TVariavel nova = VariavelDaTela();
    if (nova.Tipo == u'C' && nova.Tamanho == 0)
        Dialogos().Mensagem(fvar_TituloEdicao, QStringLiteral("O tamanho deve ser informado!"), IDialogos::TIcone::Aviso);
    GravarVariavel(nova, operacao == opInserir ? nullptr : &FAntiga, Auditoria(), PESQ_Chave);
    // The full name with its prefix, which RegistroGravado needs to find the row in the new list.
    FGravada = nova.Variavel;
}

// Fields closed by a restricted edit are opened again before the list returns, and the reading
// brings back the order and grouping with the saved variable selected.
void TF_Variaveis::RegistroGravado()
{
    AbrirCampos();
    pcPaginas->setCurrentWidget(tsPrincipal);
    FAntiga = TVariavel();
    Abrir(FGravada);
}

void TF_Variaveis::btCancelarClick()
{
    CicloCancelar();
}

// No reading is needed: editing never touches the data set, so showing the current row again
// undoes what was typed.
void TF_Variaveis::EdicaoCancelada()
{
    AbrirCampos();
    pcPaginas->setCurrentWidget(tsPrincipal);
    MostrarLinha();
}

void TF_Variaveis::btExcluirClick()
{
    CicloExcluir();
}

// A variable some formula uses: the formulas are listed and the clerk is
// asked once more.
bool TF_Variaveis::ConfirmarExclusao()
{
    const TVariavel v = VariavelAtual();
    const QStringList formulas = Variaveis::FormulasQueUsam(v.Variavel);
    if (!formulas.isEmpty()) {
        // A small data set in memory, since the alert grid takes its rows from one.
        TConjuntoDados lista(QStringLiteral("qryExisteVarFormula"));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Fórmula")));
        lista.CriarDados();
        for (const QString &nome : formulas) {
            lista.Adicionar();
            lista.DefinirValor(QStringLiteral("NOME"), nome);
            lista.Gravar();
        }
        Dialogos().FormAlertaGrid(lista, QStringLiteral("Fórmulas que utilizam a variável ") + v.Variavel, QString(),
                                  QStringLiteral("NOME"), {}, QString(), 0);
        // A "No" here ends the deletion before the last question. An unused variable gets one
        // question, a used one gets two.
        if (!Dialogos().Pergunta(QStringLiteral("Excluir Variável"), QStringLiteral("Deseja excluir a variável assim mesmo?")))
            return false;
    }
    return Dialogos().Pergunta(QStringLiteral("Confirmação"),
                               QStringLiteral("Confirma a Deleção da Variável '") + v.Variavel + QStringLiteral("'?"));
}

void TF_Variaveis::ExcluirRegistro()
{
    // Copied before the deletion because the audit entry still needs the name.
    const TVariavel v = VariavelAtual();
    TTransacao transacao(AliasPadrao);
    TConsulta exclui(AliasPadrao);
    exclui.Preparar(QStringLiteral("delete from UVE_VARIAVEIS where ID_VARIAVEL = :ID"));
    exclui.Vincular(QStringLiteral("ID"), v.IdVariavel);
    exclui.ExecutarUmaLinha();
    AuditarAcessoNoPrograma(PESQ_Chave, QStringLiteral("Formulário: ") + Auditoria() +
                                            QStringLiteral(" || Excluiu a Variável '") + v.Variavel + u'\'');
    transacao.Confirmar();
    // Read only after the commit, and without a name, since the deleted row cannot be found again.
    Abrir();
}

void TF_Variaveis::btFiltrarClick()
{
    // Built on first use and kept, so the composer is the same object on later calls;
    // btImprimirClick also reads its description.
    if (!FConstrutor) {
        FConstrutor = std::make_unique<TConstrutorDeFiltro>();
        FConstrutor->NomeTela = QStringLiteral("F_Variaveis");
        FConstrutor->AddCampos(QStringLiteral("variavel"), QStringLiteral("Variável"), u'C', 10, 0, QString(), QString());
        FConstrutor->AddCampos(QStringLiteral("conteudo"), QStringLiteral("Conteúdo"), u'C', 12, 0, QString(), QString());
        FConstrutor->AddCampos(QStringLiteral("descricao"), QStringLiteral("Descrição"), u'C', 30, 0, QString(), QString());
    }
    // Leaving the composer without confirming keeps the filter and the list as they are.
    if (!FConstrutor->Executar())
        return;
    const QString prefixo = QStringLiteral("Formulário: ") + Auditoria() + QStringLiteral(" || ");
    // Confirming without a condition means removing the filter: back to "0=0" and to the plain
    // picture.
    if (FConstrutor->Resultado.trimmed().isEmpty()) {
        FFiltro = QStringLiteral("0=0");
        ImgBotao(btFiltrar, 25);
        Abrir();
        AuditarAcessoNoPrograma(PESQ_Chave, prefixo + QStringLiteral("Desativou o Filtro."));
        return;
    }
    FFiltro = FConstrutor->Resultado;
    // A reading error becomes a refusal with a message about the filter, which ExecutarAcao shows;
    // its false result then leads to the recovery below.
    const bool aberta = ExecutarAcao(
        this,
        [this] {
            try {
                Abrir();
            } catch (const EKoltErro &) {
                // Any failure to read the list is the composed filter's.
                throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Construção do Filtro Inválido! "));
            }
        },
        QString(), IDialogos::TIcone::Aviso);
    if (!aberta) {
        // The filter is dropped and the whole list shown.
        FFiltro = QStringLiteral("0=0");
        ImgBotao(btFiltrar, 25);
        Abrir();
        AuditarAcessoNoPrograma(PESQ_Chave, prefixo + QStringLiteral("Construção do Filtro Inválido! O Filtro foi Desativado."));
        return;
    }
    // Picture and audit entry wait until the list has opened, so the number of records is that of
    // the filtered list.
    ImgBotao(btFiltrar, 26);
    AuditarAcessoNoPrograma(PESQ_Chave, prefixo + QStringLiteral("Ativou o Filtro \"") + FFiltro +
                                            QStringLiteral("\". Resultado: ") + QString::number(TB_Variaveis->Quantidade()) +
                                            QStringLiteral(" Registro(s)."));
}

// The subtitle describes the filter; if the composer was never opened, it stays empty.
void TF_Variaveis::btImprimirClick()
{
    PrintCxGrid(*grdVariaveis, QStringLiteral("Relação das Variáveis de Sistema"),
                FConstrutor ? FConstrutor->LinhaApres : QString(), true, 0, 1);
    AuditarAcessoNoPrograma(PESQ_Chave, QStringLiteral("Formulário: ") + Auditoria() +
                                            QStringLiteral(" || Imprimiu a Relação das Variáveis de Sistema."));
}

// Shows the change history of the current variable, from the table where GravarVariavel records
// each update.
void TF_Variaveis::btMemoriaClick()
{
    TF_Mem::Executa(QStringLiteral("UVE_VARIAVEIS_M"), QStringLiteral("ID_VARIAVEL"),
                    TB_Variaveis->Valor(QStringLiteral("ID_VARIAVEL")), 0, QString(), QString(), QString(), QString());
}

// The name is taken from the current row before Abrir closes the data set, so the cursor returns
// to the same variable.
void TF_Variaveis::btAtualizarClick()
{
    Abrir(TB_Variaveis->Valor(QStringLiteral("VARIAVEL")).toString());
}

// Reads the list again only when AtualizarValores returns true, keeping the current variable
// selected.
void TF_Variaveis::AtualizarEmLote()
{
    if (TfrmAtualizacaoVariaveis::AtualizarValores(Info.Modulo))
        Abrir(TB_Variaveis->Valor(QStringLiteral("VARIAVEL")).toString());
}
