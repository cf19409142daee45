/*
 * Lets the clerk pick one address from a postal-code lookup, the client municipality's sections or
 * streets, or a list of outside addresses. The constructor builds the tabs and three data sets;
 * the first show fills the boxes, opens lists and moves to the referential asked for. Afterwards
 * the district and place boxes and the search text become SQL conditions, and AbrirLista reopens
 * the list with them. The external list keeps its place condition in FFiltroExterno, which must be
 * set before AbrirExternos runs. On acceptance Resultado reads the tab in front, so the tab chosen
 * decides the source of the answer.
 */
#include "F_Seleciona_Imovel.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Seleciona_Imovel_Inclui.h"
#include "GradeKolt.h"
#include "Info.h"
#include "ListasCombo.h"
#include "WebServiceCEP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The fields of the three lists, in the grid's column order.
void selimo_CamposSecoes(TConjuntoDados &dados)
{
    // Other methods read these fields by name. BAIRRO is the district's number, matched against
    // the district box by BairroDaLinha, while DESBAIRRO is the text that goes into the result.
    // REFLOGRA is the code Resultado returns and BuscarReferencialI searches for.
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFLOGRA"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Código")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESPREFIXO"), QMetaType::QString, QStringLiteral("Prefixo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESTITULO"), QMetaType::QString, QStringLiteral("Título")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESBAIRRO"), QMetaType::QString, QStringLiteral("Bairro")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("SECAO"), QMetaType::Int, QStringLiteral("Seção")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("SETOR"), QMetaType::Int, QStringLiteral("Setor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("BAIRRO"), QMetaType::Int, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PREFIXO"), QMetaType::QString, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TITULO"), QMetaType::QString, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"), false));
}

// A row is identified here by CODIGO and BAIRRO together: BuscarReferencialI2 locates it by the
// pair, and Resultado turns the pair into a referential. Neither field can be dropped, whatever
// the grid shows.
void selimo_CamposLogradouros(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFLOGRA"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESPREFIXO"), QMetaType::QString, QStringLiteral("Prefixo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESTITULO"), QMetaType::QString, QStringLiteral("Título")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESBAIRRO"), QMetaType::QString, QStringLiteral("Bairro")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Código"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("BAIRRO"), QMetaType::Int, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PREFIXO"), QMetaType::QString, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TITULO"), QMetaType::QString, QString(), false));
}

// BAIRRO is text in this list, not a number as in the other two, and CODLOGRA takes the place of
// REFLOGRA as the code. ID_MUNICIPIO_ROJ and E007 are two sources for the municipality's id;
// Resultado chooses between them by VerificaROJ.
void selimo_CamposExternos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODLOGRA"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESPREFIXO"), QMetaType::QString, QStringLiteral("Prefixo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESTITULO"), QMetaType::QString, QStringLiteral("Título")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("BAIRRO"), QMetaType::QString, QStringLiteral("Bairro")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CIDADE"), QMetaType::QString, QStringLiteral("Cidade")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("UF"), QMetaType::QString, QStringLiteral("Estado")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PREFIXO"), QMetaType::QString, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TITULO"), QMetaType::QString, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_TP_LOGRADOURO"), QMetaType::Int, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TP_LOGRADOURO"), QMetaType::Int, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("E007"), QMetaType::QString, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_MUNICIPIO_ROJ"), QMetaType::Int, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME_ESTADO"), QMetaType::QString, QString(), false));
}

// The IBGE code an outside address's E007 holds: its first seven digits.
int selimo_IdMunicipio(const QString &e007)
{
    // Digits 123456789 are cut to 1234567. A shorter value is taken whole, and an empty one gives
    // 0 because toInt yields 0 when it can't convert.
    return TWebServiceCEP::Digitos(e007).left(7).toInt();
}

// Moves the list to the first row whose field begins with the digits.
bool selimo_LocalizarInicio(TConjuntoDados &dados, const QString &campo, const QString &digitos)
{
    // The code is compared as text, so 12 stops at the first row holding 12, 120 or 1234,
    // whichever comes first in the list's order. The callers move the grid only when this returns
    // true.
    for (int linha = 0; linha < dados.Quantidade(); ++linha) {
        dados.IrPara(linha);
        if (dados.Valor(campo).toString().startsWith(digitos))
            return true;
    }
    return false;
}

QLabel *selimo_LinhaVermelha(const QString &texto, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return rotulo;
}

// The external list's city cell: painted by the grid's own delegate over
// the background (and with the selection colour) the window's rule gives.
class selimo_TDelegadoCidade : public QStyledItemDelegate
{
public:
    // FBase is the grid's general delegate. Installing this one for a single column doesn't
    // replace it, so the calls passed on to FBase can't come back here. The grid is the parent and
    // deletes the delegate; setting a delegate on a view doesn't hand over ownership.
    selimo_TDelegadoCidade(TF_Seleciona_Imovel *janela, TGradeKolt *grade)
        : QStyledItemDelegate(grade), FJanela(janela), FGrade(grade), FBase(grade->itemDelegate())
    {
    }

    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The option arrives const, so the palette is changed in a copy that is then handed to
        // FBase.
        QStyleOptionViewItem pintura = opcao;
        // CorCidade expects a row of FExternos, while the index belongs to what the grid displays;
        // the two can differ, hence the translation. A cell without a source row is painted the
        // ordinary way.
        const QModelIndex origem = FGrade->IndiceOrigem(indice);
        if (origem.isValid()) {
            const QColor normal = FJanela->CorCidade(origem.row(), false);
            if (normal.isValid()) {
                // The grid's delegate takes its background from the model,
                // so the cell is filled first; a selected row is drawn in
                // the highlight colour, set here to the darker green.
                pintor->fillRect(opcao.rect, normal);
                pintura.palette.setColor(QPalette::Highlight, FJanela->CorCidade(origem.row(), true));
                pintura.palette.setColor(QPalette::HighlightedText, Qt::black);
            }
        }
        FBase->paint(pintor, pintura, indice);
    }
    QSize sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        return FBase->sizeHint(opcao, indice);
    }

private:
    TF_Seleciona_Imovel *FJanela;
    TGradeKolt *FGrade;
    QAbstractItemDelegate *FBase;
};

} // namespace

// Builds the window without opening a list: the boxes and lists are loaded by FormShow at the
// first show. An empty DataBaseName falls back to AliasPadrao, and the resulting FConexao serves
// the data sets and the lookups alike.
TF_Seleciona_Imovel::TF_Seleciona_Imovel(const TArgumentosSelecaoImovel &argumentos, QWidget *pai)
    : QDialog(pai)
    , FArgs(argumentos)
    , FConexao(argumentos.DataBaseName.isEmpty() ? AliasPadrao : argumentos.DataBaseName)
    , FCompetencia(Info.Competencia)
{
    setWindowTitle(FArgs.Titulo);
    resize(820, 520);
    FCliente = MunicipioCliente(FConexao);

    FSecoes = new TConjuntoDados(QStringLiteral("quSecoes"), this);
    FLogradouros = new TConjuntoDados(QStringLiteral("quLogradouros"), this);
    FExternos = new TConjuntoDados(QStringLiteral("quExternos"), this);
    for (TConjuntoDados *dados : {FSecoes, FLogradouros, FExternos})
        dados->DefinirConexao(FConexao);
    selimo_CamposSecoes(*FSecoes);
    selimo_CamposLogradouros(*FLogradouros);
    selimo_CamposExternos(*FExternos);

    PageControl = new QTabWidget(this);
    // The creation methods also fill the member pointers of the widgets they build, and they use
    // the data sets, so those must exist with their fields before this point. CriarAbaExterna, for
    // one, asks FExternos for the column of CIDADE.
    tsCEP = CriarAbaCEP();
    tsSecoes = CriarAbaInterna(chkBairroSecoes, cbBairroSecoes, grdSecoes, FSecoes);
    tsLogradouros = CriarAbaInterna(chkBairroLogradouros, cbBairroLogradouros, grdLogradouros, FLogradouros);
    tsExternos = CriarAbaExterna();
    PageControl->addTab(tsCEP, QStringLiteral("CEP"));
    // Sections and streets can share one caption because ConfigurarAbas shows only one of the two.
    PageControl->addTab(tsSecoes, QStringLiteral("No Municipio"));
    PageControl->addTab(tsLogradouros, QStringLiteral("No Municipio"));
    PageControl->addTab(tsExternos, QStringLiteral("Em Outros Municipios"));

    BT_Ok = new QPushButton(QStringLiteral("&Selecionar"), this);
    BT_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BT_Ok);
    botoes->addWidget(BT_Cancelar);

    auto *principal = new QVBoxLayout(this);
    principal->addWidget(CriarBarraPesquisa());
    principal->addWidget(PageControl, 1);
    principal->addLayout(botoes);

    // This settles whether the button can be pressed; AbaMudou separately settles on which tab it
    // is seen.
    btNovo->setEnabled(FArgs.Editavel);
    ConfigurarAbas();
    // Ambos is the one kind that shows the postal-code tab, so the column check is spared for the
    // others.
    if (FArgs.TrabalharCom == TTipo::Ambos)
        VerificarColacao();

    // Connected after ConfigurarAbas, so the tab changes made while the window is being set up
    // don't call AbaMudou. FormShow calls it once the starting tab is known.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { AbaMudou(); });
    // Actions that may query the database run through ExecutarAcao. Limpar and BT_OkClick work on
    // widgets and rows already loaded and are called directly.
    connect(btPesquisar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Pesquisar(); }, QStringLiteral("Erro")); });
    connect(edPesquisa, &QLineEdit::returnPressed, this,
            [this] { ExecutarAcao(this, [this] { Pesquisar(); }, QStringLiteral("Erro")); });
    connect(btLimpar, &QPushButton::clicked, this, [this] { Limpar(); });
    connect(btNovo, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { NovoClick(); }, QStringLiteral("Erro")); });
    connect(BT_Ok, &QPushButton::clicked, this, [this] { BT_OkClick(); });
    connect(BT_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Seleciona_Imovel::~TF_Seleciona_Imovel() = default;

TInfoEnd TF_Seleciona_Imovel::SelecionaImovel(const TArgumentosSelecaoImovel &argumentos)
{
    // Resultado reads the window's widgets and data sets, so it has to be called while janela
    // still exists. A cancelled choice returns a default TInfoEnd.
    TF_Seleciona_Imovel janela(argumentos);
    if (janela.exec() != QDialog::Accepted)
        return TInfoEnd();
    return janela.Resultado();
}

QWidget *TF_Seleciona_Imovel::CriarBarraPesquisa()
{
    auto *barra = new QWidget(this);
    // AbaMudou finds the bar by this name and uses the pointer without testing it, so the name
    // must be the same in both places.
    barra->setObjectName(QStringLiteral("pnPesquisa"));
    cbCondicao = new QComboBox(barra);
    // The position of each text is cast to TModoBusca when a search runs, so the items must stay
    // in the order of that enumeration.
    cbCondicao->addItems({QStringLiteral("Igual a"), QStringLiteral("Começa com"), QStringLiteral("Contenha")});
    cbCondicao->setCurrentIndex(int(TModoBusca::Contenha));
    edPesquisa = new QLineEdit(barra);
    edPesquisa->setPlaceholderText(QStringLiteral("Código ou nome do logradouro"));
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), barra);
    btLimpar = new QPushButton(QStringLiteral("&Limpar"), barra);
    btNovo = new QPushButton(QStringLiteral("&Novo"), barra);
    auto *linha = new QHBoxLayout(barra);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(new QLabel(QStringLiteral("Condição"), barra));
    linha->addWidget(cbCondicao);
    linha->addWidget(edPesquisa, 1);
    linha->addWidget(btPesquisar);
    linha->addWidget(btLimpar);
    linha->addWidget(btNovo);
    return barra;
}

QWidget *TF_Seleciona_Imovel::CriarAbaCEP()
{
    auto *aba = new QWidget(this);
    pgCEP = new QStackedWidget(aba);

    auto *busca = new QWidget(pgCEP);
    edCEP = new QLineEdit(busca);
    // The mask leaves its separators in the text; BuscarCEP passes the text through Digitos before
    // the lookup.
    edCEP->setInputMask(QStringLiteral("99.999-999"));
    btBuscarCEP = new QPushButton(QStringLiteral("Pesquisar"), busca);
    pbCEP = new QProgressBar(busca);
    // A range of 0 to 0 makes the bar a moving busy sign, as the lookup reports no progress to
    // measure.
    pbCEP->setRange(0, 0);
    pbCEP->hide();
    edPrefixoCEP = new QLineEdit(busca);
    edLogradouroCEP = new QLineEdit(busca);
    edBairroCEP = new QLineEdit(busca);
    edMunicipioCEP = new QLineEdit(busca);
    edUFCEP = new QLineEdit(busca);
    // The boxes only mirror the address found. Resultado returns FInfoCEP, so text typed here
    // would never reach the caller.
    for (QLineEdit *caixa : {edPrefixoCEP, edLogradouroCEP, edBairroCEP, edMunicipioCEP, edUFCEP})
        caixa->setReadOnly(true);
    auto *linhaCEP = new QHBoxLayout;
    linhaCEP->addWidget(edCEP);
    linhaCEP->addWidget(btBuscarCEP);
    linhaCEP->addWidget(pbCEP, 1);
    auto *campos = new QFormLayout(busca);
    campos->addRow(QStringLiteral("CEP"), linhaCEP);
    campos->addRow(QStringLiteral("Prefixo"), edPrefixoCEP);
    campos->addRow(QStringLiteral("Logradouro"), edLogradouroCEP);
    campos->addRow(QStringLiteral("Bairro"), edBairroCEP);
    campos->addRow(QStringLiteral("Município"), edMunicipioCEP);
    campos->addRow(QStringLiteral("UF"), edUFCEP);

    auto *erro = new QWidget(pgCEP);
    erro->setObjectName(QStringLiteral("tsAvisoErro"));
    auto *linhasErro = new QVBoxLayout(erro);
    linhasErro->addWidget(selimo_LinhaVermelha(QStringLiteral("* Para o correto funcionamento de buscas por CEP"), erro));
    linhasErro->addWidget(selimo_LinhaVermelha(
        QStringLiteral("é necessário que os campos das tabelas abaixo estejam com Collate "), erro));
    linhasErro->addWidget(selimo_LinhaVermelha(QStringLiteral("WIN_PTBR e Charset WIN_1252"), erro));
    grdColacao = new QTableWidget(0, 2, erro);
    grdColacao->setHorizontalHeaderLabels({QStringLiteral("Tabela"), QStringLiteral("Campo")});
    grdColacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdColacao->horizontalHeader()->setStretchLastSection(true);
    linhasErro->addWidget(grdColacao, 1);

    // The order fixes the page numbers VerificarColacao uses: 0 is the search, 1 the notice with
    // the table of columns.
    pgCEP->addWidget(busca);
    pgCEP->addWidget(erro);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(pgCEP);

    connect(btBuscarCEP, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BuscarCEP(); }, QStringLiteral("Erro")); });
    connect(edCEP, &QLineEdit::returnPressed, this,
            [this] { ExecutarAcao(this, [this] { BuscarCEP(); }, QStringLiteral("Erro")); });
    return aba;
}

// Builds either internal tab. The three widget parameters are references to the members, so the
// caller's pointers are filled here, and dados decides which list the grid shows.
QWidget *TF_Seleciona_Imovel::CriarAbaInterna(QCheckBox *&marca, QComboBox *&bairros, TGradeKolt *&grade,
                                              TConjuntoDados *dados)
{
    auto *aba = new QWidget(this);
    marca = new QCheckBox(QStringLiteral("Bairro"), aba);
    marca->setChecked(true);
    bairros = new QComboBox(aba);
    grade = new TGradeKolt(aba);
    grade->setModel(dados);
    auto *linha = new QHBoxLayout;
    linha->addWidget(marca);
    linha->addWidget(bairros, 1);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(linha);
    layout->addWidget(grade, 1);

    QCheckBox *caixa = marca;
    QComboBox *lista = bairros;
    // The clicked signal comes from the user and not from setChecked, so Limpar can untick the box
    // without running the list again.
    connect(caixa, &QCheckBox::clicked, this, [this, caixa, lista] {
        lista->setEnabled(caixa->isChecked());
        ExecutarAcao(this, [this] { AtualizarImovel(); }, QStringLiteral("Erro"));
    });
    connect(lista, &QComboBox::activated, this,
            [this] { ExecutarAcao(this, [this] { AtualizarImovel(); }, QStringLiteral("Erro")); });
    // The view gets its selection model from setModel, so this connection must follow that call;
    // set earlier, it would watch a model the grid no longer uses.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, dados] { BairroDaLinha(dados == FSecoes); });
    return aba;
}

// Makes the district box follow the grid's current row, the reverse of the box filtering the grid.
// The flag picks the matching data set, grid, tick and box, so one method serves both internal
// tabs.
void TF_Seleciona_Imovel::BairroDaLinha(bool secoes)
{
    TConjuntoDados *dados = secoes ? FSecoes : FLogradouros;
    TGradeKolt *grade = secoes ? grdSecoes : grdLogradouros;
    QCheckBox *marca = secoes ? chkBairroSecoes : chkBairroLogradouros;
    QComboBox *bairros = secoes ? cbBairroSecoes : cbBairroLogradouros;
    // An empty list has no current row; the district box then keeps its choice.
    const int linha = grade->LinhaAtualOrigem();
    if (linha < 0)
        return;
    // Without its "Bairro" box the sections list is not tied to a district:
    // the box is left empty rather than showing one the list ignores.
    if (secoes && !marca->isChecked()) {
        bairros->setCurrentIndex(-1);
        bairros->setEnabled(false);
        return;
    }
    // Setting the box by program emits no "activated", so the list is not
    // run again and the two do not drive each other.
    const int bairro = dados->index(linha, dados->IndiceCampo(QStringLiteral("BAIRRO"))).data(Qt::EditRole).toInt();
    // Districts are compared by the number stored with each item, as the visible text comes from
    // another field. One that the box doesn't list leaves the choice unchanged.
    for (int i = 0; i < bairros->count(); ++i)
        if (bairros->itemData(i).toInt() == bairro)
            bairros->setCurrentIndex(i);
}

QWidget *TF_Seleciona_Imovel::CriarAbaExterna()
{
    auto *aba = new QWidget(this);
    // The starting state agrees with the rule in MarcasLugarMudaram and with the first filter of
    // FormShow: the state counts, while city and district are off and their boxes disabled.
    chkEstado = new QCheckBox(QStringLiteral("Estado"), aba);
    chkEstado->setChecked(true);
    chkCidade = new QCheckBox(QStringLiteral("Cidade"), aba);
    chkBairro = new QCheckBox(QStringLiteral("Bairro"), aba);
    cbEstado = new QComboBox(aba);
    cbCidade = new QComboBox(aba);
    cbCidade->setEnabled(false);
    cbBairro = new QComboBox(aba);
    cbBairro->setEnabled(false);
    grdExternos = new TGradeKolt(aba);
    grdExternos->setModel(FExternos);
    // The column comes from the field's position in FExternos, so reordering the fields keeps the
    // colouring on the city.
    grdExternos->setItemDelegateForColumn(FExternos->IndiceCampo(QStringLiteral("CIDADE")),
                                          new selimo_TDelegadoCidade(this, grdExternos));

    pnLegenda = new QWidget(aba);
    auto *amostra = new QLabel(pnLegenda);
    amostra->setFixedSize(16, 16);
    // Both samples repeat the colours of CorCidade, 202, 241, 190 for an ordinary row and 109,
    // 220, 113 for a selected one. A colour changed there has to be changed here too.
    amostra->setStyleSheet(QStringLiteral("background-color: rgb(202, 241, 190); border: 1px solid gray;"));
    auto *amostraSelecionada = new QLabel(pnLegenda);
    amostraSelecionada->setFixedSize(16, 16);
    amostraSelecionada->setStyleSheet(QStringLiteral("background-color: rgb(109, 220, 113); border: 1px solid gray;"));
    auto *legenda = new QHBoxLayout(pnLegenda);
    legenda->setContentsMargins(0, 0, 0, 0);
    legenda->addWidget(amostra);
    legenda->addWidget(amostraSelecionada);
    legenda->addWidget(
        new QLabel(QStringLiteral("Quebra de Ligação do Município com a Tabela ROJ_MUNICIPIO"), pnLegenda), 1);

    auto *lugares = new QFormLayout;
    lugares->addRow(chkEstado, cbEstado);
    lugares->addRow(chkCidade, cbCidade);
    lugares->addRow(chkBairro, cbBairro);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(lugares);
    layout->addWidget(grdExternos, 1);
    layout->addWidget(pnLegenda);

    // The activated signal is sent for the user's choice alone, so filling a box or choosing in it
    // by program doesn't start this chain. A new state leads on to the cities, a new city to the
    // districts, and both end in AtualizarLugar.
    connect(cbEstado, &QComboBox::activated, this,
            [this] { ExecutarAcao(this, [this] { EstadoMudou(); }, QStringLiteral("Erro")); });
    connect(cbCidade, &QComboBox::activated, this,
            [this] { ExecutarAcao(this, [this] { CidadeMudou(); }, QStringLiteral("Erro")); });
    connect(cbBairro, &QComboBox::activated, this,
            [this] { ExecutarAcao(this, [this] { AtualizarLugar(); }, QStringLiteral("Erro")); });
    for (QCheckBox *caixa : {chkEstado, chkCidade, chkBairro})
        connect(caixa, &QCheckBox::clicked, this,
                [this] { ExecutarAcao(this, [this] { MarcasLugarMudaram(); }, QStringLiteral("Erro")); });
    return aba;
}

// Interno shows one internal tab, Externo the external one, and Ambos three: postal code, internal
// and external. MostraSecoes decides whether the internal tab is sections or streets.
void TF_Seleciona_Imovel::ConfigurarAbas()
{
    // Everything is hidden first so the rules below need only reveal tabs. Hiding can move the
    // current tab, so each case also sets the one in front.
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
    const TTipo tipo = FArgs.TrabalharCom;
    if (tipo != TTipo::Interno)
        PageControl->setTabVisible(PageControl->indexOf(tsExternos), true);
    if (tipo == TTipo::Interno || tipo == TTipo::Ambos) {
        QWidget *interna = FArgs.MostraSecoes ? tsSecoes : tsLogradouros;
        PageControl->setTabVisible(PageControl->indexOf(interna), true);
        if (!FArgs.MostraSecoes)
            PageControl->setCurrentWidget(tsLogradouros);
        else
            PageControl->setCurrentWidget(tsSecoes);
    }
    if (tipo == TTipo::Ambos) {
        // This comes after the internal tab was put in front, so for Ambos the postal-code tab
        // wins as the starting one.
        PageControl->setTabVisible(PageControl->indexOf(tsCEP), true);
        PageControl->setCurrentWidget(tsCEP);
    }
    if (tipo == TTipo::Externo)
        PageControl->setCurrentWidget(tsExternos);
}

// The postal-code search compares names with the Brazilian collation: on a
// Firebird database whose columns have another, it would find nothing, so
// the tab lists them instead of offering the search.
void TF_Seleciona_Imovel::VerificarColacao()
{
    // One entry in the list is enough to replace the search with the notice; an empty list leaves
    // page 0 and an empty table.
    const QList<QPair<QString, QString>> colunas = ColunasForaDaColacaoCEP(FConexao);
    FColacaoInvalida = !colunas.isEmpty();
    grdColacao->setRowCount(int(colunas.size()));
    for (int i = 0; i < colunas.size(); ++i) {
        grdColacao->setItem(i, 0, new QTableWidgetItem(colunas.at(i).first));
        grdColacao->setItem(i, 1, new QTableWidgetItem(colunas.at(i).second));
    }
    pgCEP->setCurrentIndex(FColacaoInvalida ? 1 : 0);
    // The tab signal isn't connected yet, so the state of the OK button is brought up to date by
    // hand. The call needs the search bar and the buttons to exist already.
    AbaMudou();
}

void TF_Seleciona_Imovel::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A window can receive more than one show event. Running the setup once keeps a later show
    // from resetting the clerk's filters, and the flag is raised before the call so that a setup
    // that fails isn't repeated.
    if (FExibida)
        return;
    FExibida = true;
    ExecutarAcao(this, [this] { FormShow(); }, QStringLiteral("Erro"));
}

// Prepares the window in an order the steps depend on: boxes, external filter, lists, position,
// and last the starting tab, which AbaMudou and AtualizarImovel both consult.
void TF_Seleciona_Imovel::FormShow()
{
    // With everything loaded the searches use Contenha whatever the box says, so the choice is
    // hidden.
    cbCondicao->setVisible(!FArgs.CarregarTudo);
    // The first field name gives the text shown and the second the value stored with the item,
    // which the filters read back through currentData.
    for (QComboBox *bairros : {cbBairroSecoes, cbBairroLogradouros})
        PreencherCombo(*bairros, FConexao, [](TConjuntoDados &d) { DefinirListaBairros(d); },
                       QStringLiteral("NOMEQTDE"), QStringLiteral("CODIGO"));
    PreencherCombo(*cbEstado, FConexao, [](TConjuntoDados &d) { DefinirListaEstados(d); }, QStringLiteral("NOME"),
                   QStringLiteral("CODIGO"));
    // The state has to be chosen before the cities are filled, as they depend on it. It is read
    // back from the box, so the city list follows the choice the clerk actually sees.
    EscolherNoCombo(*cbEstado, FCliente.UF);
    const QString uf = cbEstado->currentData().toString().trimmed();
    PreencherCombo(*cbCidade, FConexao, [uf](TConjuntoDados &d) { DefinirListaMunicipios(d, uf); },
                   QStringLiteral("NOME"), QStringLiteral("CODIGO"));
    pnLegenda->setVisible(FArgs.VerificaROJ);
    // The first external filter counts the state's tick alone. It is kept in FFiltroExterno
    // because AbrirExternos takes its place condition from there.
    FFiltroExterno = CondicaoLugarExterno(FConexao, uf, QString(), QString(), chkEstado->isChecked(), false, false);

    bool posicionou = false;
    // A referential is looked for only in this branch, since the internal searches need loaded
    // rows to locate it in. Without CarregarTudo, Referencial isn't consulted at all.
    if (FArgs.CarregarTudo) {
        if (PageControl->isTabVisible(PageControl->indexOf(tsExternos)))
            AbrirExternos();
        const bool secoes = FArgs.MostraSecoes;
        // Two empty conditions put no restriction on the list.
        AbrirLista(secoes ? TListaEndereco::Secoes : TListaEndereco::Logradouros, TCondicaoSQL(), TCondicaoSQL());
        TConjuntoDados *interna = secoes ? FSecoes : FLogradouros;
        // A municipality without streets of its own would show an empty tab. When the external tab
        // is available it stays as the place to choose, and the city box starts on the client
        // municipality.
        if (interna->Quantidade() == 0 && PageControl->isTabVisible(PageControl->indexOf(tsExternos))) {
            PageControl->setTabVisible(PageControl->indexOf(tsSecoes), false);
            PageControl->setTabVisible(PageControl->indexOf(tsLogradouros), false);
            PageControl->setTabText(PageControl->indexOf(tsExternos), QStringLiteral("Escolha"));
            EscolherNoCombo(*cbCidade, FCliente.Codigo);
        }
        if (!PosicionarReferencial())
            return;
        // A negative referential also passes the test above without any move, so the starting tab
        // is still to be chosen.
        posicionou = FArgs.Referencial >= 0;
    }
    if (!posicionou) {
        // Takes the leftmost visible tab: index 0, the postal code, for Ambos; 1 or 2 for Interno;
        // 3 for Externo.
        for (int i = 0; i < PageControl->count(); ++i) {
            if (PageControl->isTabVisible(i)) {
                PageControl->setCurrentIndex(i);
                break;
            }
        }
    }
    // The tab must be settled before these two calls. The change signal may not have fired if the
    // tab was already in front, so AbaMudou is called outright.
    AbaMudou();
    AtualizarImovel();
}

// False when a warning stopped the positioning (the rest of the show steps
// are skipped then).
bool TF_Seleciona_Imovel::PosicionarReferencial()
{
    // Three ranges decide the path: below 0 there is nothing to find, from PrimeiroCodigoExterno
    // up the code is an outside address, and between them it belongs to the client municipality.
    // The external path returns true even after its own warning, so the show goes on.
    const int codigo = FArgs.Referencial;
    if (codigo < 0)
        return true;
    if (codigo >= PrimeiroCodigoExterno) {
        BuscarReferencialE();
        return true;
    }
    return FArgs.MostraSecoes ? BuscarReferencialI() : BuscarReferencialI2();
}

// Finds the section's district first, puts it in the box and reloads the list for it, then looks
// for the referential among those rows. Each step rests on the one before, and each failure warns
// and returns false.
bool TF_Seleciona_Imovel::BuscarReferencialI()
{
    // The tab goes in front first because AtualizarImovel looks at it: with the streets tab
    // current it would run the streets search as well.
    PageControl->setCurrentWidget(tsSecoes);
    const std::optional<TSecaoLogradouro> secao = SecaoDoReferencial(FConexao, FArgs.Referencial);
    if (!secao) {
        Aviso(QStringLiteral("Atenção!!!"),
              QStringLiteral("O Logradouro especificado não foi encontrado ou foi inativado no cadastro."));
        return false;
    }
    EscolherNoCombo(*cbBairroSecoes, secao->Bairro);
    // A negative index means the box holds no such district, so there would be nothing to filter
    // the list by.
    if (cbBairroSecoes->currentIndex() < 0) {
        Aviso(QStringLiteral("Atenção!!!"), QStringLiteral("O Bairro onde este endereço foi cadastrado, não foi "
                                                          "encontrado ou foi inativado no cadastro."));
        return false;
    }
    AtualizarImovel();
    if (!FSecoes->Localizar(QStringLiteral("REFLOGRA"), FArgs.Referencial)) {
        Aviso(QStringLiteral("Atenção!!!"), QStringLiteral("O Endereço informado não foi encontrado."));
        return false;
    }
    // Localizar moves the data set; the grid is then sent to that same source row, so the clerk
    // sees the row Resultado will read.
    grdSecoes->IrParaLinhaOrigem(FSecoes->Linha());
    return true;
}

// Works on the streets list FormShow has just opened, without choosing a district or reloading.
// The referential isn't searched for directly: it is first turned into a street code and a
// district.
bool TF_Seleciona_Imovel::BuscarReferencialI2()
{
    PageControl->setCurrentWidget(tsLogradouros);
    const std::optional<TSecaoLogradouro> secao = SecaoDoReferencial(FConexao, FArgs.Referencial);
    if (!secao) {
        Aviso(QStringLiteral("Atenção!!!"),
              QStringLiteral("O Logradouro especificado não foi encontrado ou foi inativado no cadastro."));
        return false;
    }
    // The pair tells apart rows of one street in different districts: street 50 in district 3 and
    // street 50 in district 7 are two rows.
    if (!FLogradouros->Localizar(QStringLiteral("CODIGO;BAIRRO"), QVariantList{secao->Codigo, secao->Bairro})) {
        Aviso(QStringLiteral("Atenção!!!"), QStringLiteral("O Endereço informado não foi encontrado."));
        return false;
    }
    grdLogradouros->IrParaLinhaOrigem(FLogradouros->Linha());
    return true;
}

// Brings the place boxes to the address's state and city before looking for it, so the reloaded
// list covers that place. The cities are refilled between the two choices because the box still
// holds those of the earlier state.
void TF_Seleciona_Imovel::BuscarReferencialE()
{
    PageControl->setCurrentWidget(tsExternos);
    const std::optional<TLugarExterno> lugar = LugarDoEnderecoExterno(FConexao, FArgs.Referencial);
    if (lugar) {
        EscolherNoCombo(*cbEstado, lugar->UF);
        const QString uf = lugar->UF;
        PreencherCombo(*cbCidade, FConexao, [uf](TConjuntoDados &d) { DefinirListaMunicipios(d, uf); },
                       QStringLiteral("NOME"), QStringLiteral("CODIGO"));
        EscolherNoCombo(*cbCidade, lugar->Cidade);
        // The list shows the place just chosen.
        if (FExternos->Ativo())
            AtualizarLugar();
    }
    // Without an open list there are no rows to search, and the method ends without a warning.
    if (!FExternos->Ativo())
        return;
    // The ticks still rule the filter: with Cidade unticked, as at the start, the list is narrowed
    // by the state alone and the city is just shown in its box.
    if (FExternos->Localizar(QStringLiteral("CODLOGRA"), FArgs.Referencial))
        grdExternos->IrParaLinhaOrigem(FExternos->Linha());
    else
        Aviso(QStringLiteral("Atenção!!!"), QStringLiteral("O Endereço informado não foi encontrado."));
}

// Fits the shared controls to the tab in front. The postal-code tab has its own field and button,
// so the search bar goes; new addresses can be entered on the external tab alone; and OK is
// refused only where the notice has replaced the search.
void TF_Seleciona_Imovel::AbaMudou()
{
    QWidget *aba = PageControl->currentWidget();
    const bool cep = aba == tsCEP;
    findChild<QWidget *>(QStringLiteral("pnPesquisa"))->setVisible(!cep);
    btNovo->setVisible(aba == tsExternos);
    BT_Ok->setEnabled(!(cep && FColacaoInvalida));
}

TListaEndereco TF_Seleciona_Imovel::ListaAtiva() const
{
    QWidget *aba = PageControl->currentWidget();
    if (aba == tsExternos)
        return TListaEndereco::Externos;
    if (aba == tsLogradouros)
        return TListaEndereco::Logradouros;
    // The postal-code tab ends here too, so a caller that must tell it from the sections has to
    // test the tab itself, as Pesquisar does.
    return TListaEndereco::Secoes;
}

// Opens any of the three lists, and is where filters take effect. The set is closed before its
// query is redefined and opened after, so each call reads the rows again.
void TF_Seleciona_Imovel::AbrirLista(TListaEndereco lista, const TCondicaoSQL &filtro, const TCondicaoSQL &busca)
{
    TConjuntoDados *dados = lista == TListaEndereco::Secoes       ? FSecoes
                            : lista == TListaEndereco::Logradouros ? FLogradouros
                                                                    : FExternos;
    dados->Fechar();
    DefinirListaEndereco(*dados, lista, filtro, busca, FCompetencia);
    dados->Abrir();
}

// The place condition is whatever FFiltroExterno holds at the moment, so callers set it first. The
// search text is read from the bar here, which means a change of place keeps the text already
// typed.
void TF_Seleciona_Imovel::AbrirExternos()
{
    AbrirLista(TListaEndereco::Externos, FFiltroExterno,
               CondicaoBuscaEndereco(FConexao, edPesquisa->text(), TListaEndereco::Externos,
                                     FArgs.CarregarTudo ? TModoBusca::Contenha
                                                        : TModoBusca(cbCondicao->currentIndex())));
}

// Runs the search for the tab in front. A code typed while everything is loaded only moves within
// the rows; other text reopens the list with a place or district filter plus the text condition.
void TF_Seleciona_Imovel::Pesquisar()
{
    const TListaEndereco lista = ListaAtiva();
    if (PageControl->currentWidget() == tsCEP) {
        BuscarCEP();
        return;
    }
    const QString texto = edPesquisa->text().trimmed().toUpper();
    if (lista == TListaEndereco::Externos) {
        int codigo = 0;
        // For example, 12 goes to the first CODLOGRA beginning with 12, perhaps 1203, and without
        // a match the grid stays where it is. A list not opened yet has no rows to move in, so it
        // falls through to the query.
        if (FArgs.CarregarTudo && CodigoDeBusca(texto, codigo) && FExternos->Ativo()) {
            if (selimo_LocalizarInicio(*FExternos, QStringLiteral("CODLOGRA"), texto))
                grdExternos->IrParaLinhaOrigem(FExternos->Linha());
            return;
        }
        // With everything loaded and no state ticked, the place condition is emptied and the whole
        // external list takes part. Otherwise it is rebuilt from the boxes and ticks as they stand
        // now.
        if (FArgs.CarregarTudo && !chkEstado->isChecked())
            FFiltroExterno = TCondicaoSQL();
        else
            FFiltroExterno = CondicaoLugarExterno(FConexao, cbEstado->currentData().toString().trimmed(),
                                                  cbCidade->currentData().toString().trimmed(),
                                                  cbBairro->currentText().trimmed(), chkEstado->isChecked(),
                                                  chkCidade->isChecked(), chkBairro->isChecked());
        AbrirExternos();
        return;
    }

    const bool secoes = lista == TListaEndereco::Secoes;
    TConjuntoDados *dados = secoes ? FSecoes : FLogradouros;
    TGradeKolt *grade = secoes ? grdSecoes : grdLogradouros;
    QCheckBox *marca = secoes ? chkBairroSecoes : chkBairroLogradouros;
    QComboBox *bairros = secoes ? cbBairroSecoes : cbBairroLogradouros;
    int codigo = 0;
    // The same jump for the internal lists, on the code each is searched by: REFLOGRA for
    // sections, CODIGO for streets.
    if (FArgs.CarregarTudo && CodigoDeBusca(texto, codigo) && dados->Ativo()) {
        if (selimo_LocalizarInicio(*dados, secoes ? QStringLiteral("REFLOGRA") : QStringLiteral("CODIGO"), texto))
            grade->IrParaLinhaOrigem(dados->Linha());
        return;
    }
    TCondicaoSQL filtro;
    // Both tests are needed: with nothing chosen the item data would read as 0 and the list would
    // be filtered by district 0.
    if (marca->isChecked() && bairros->currentIndex() >= 0)
        filtro = CondicaoBairro(bairros->currentData().toInt());
    const TModoBusca modo = FArgs.CarregarTudo ? TModoBusca::Contenha : TModoBusca(cbCondicao->currentIndex());
    AbrirLista(lista, filtro, CondicaoBuscaEndereco(FConexao, texto, lista, modo));
}

// Reloads the sections with the district box of their own tab, whichever tab is in front, then
// refreshes the streets when theirs is the current one. Both internal tabs call it when their tick
// or box changes.
void TF_Seleciona_Imovel::AtualizarImovel()
{
    TCondicaoSQL filtro;
    TCondicaoSQL busca;
    const bool semBairro = cbBairroSecoes->currentIndex() < 0;
    // The district is ticked but none is chosen. A window that loads everything leaves the list
    // unrestricted; otherwise a fixed condition on L.L005 takes the place of the missing district.
    if (PageControl->currentWidget() == tsSecoes && semBairro && chkBairroSecoes->isChecked()) {
        if (!FArgs.CarregarTudo)
            busca.Texto = QStringLiteral("L.L005 = -9999");
    } else if (chkBairroSecoes->isChecked() && !semBairro) {
        filtro = CondicaoBairro(cbBairroSecoes->currentData().toInt());
    }
    // Typed text replaces the condition set above, since busca holds one condition at a time. The
    // match is always Contenha here, whatever the condition box says.
    if (!edPesquisa->text().trimmed().isEmpty())
        busca = CondicaoBuscaEndereco(FConexao, edPesquisa->text().trimmed().toUpper(), TListaEndereco::Secoes,
                                      TModoBusca::Contenha);
    AbrirLista(TListaEndereco::Secoes, filtro, busca);
    // The streets have their own tick and box, which Pesquisar reads. When the window doesn't load
    // everything, the list is refreshed only if it was opened before, so it stays empty until the
    // first search.
    if (PageControl->currentWidget() == tsLogradouros && (FLogradouros->Ativo() || FArgs.CarregarTudo))
        Pesquisar();
}

void TF_Seleciona_Imovel::EstadoMudou()
{
    const QString uf = cbEstado->currentData().toString().trimmed();
    PreencherCombo(*cbCidade, FConexao, [uf](TConjuntoDados &d) { DefinirListaMunicipios(d, uf); },
                   QStringLiteral("NOME"), QStringLiteral("CODIGO"));
    // Clearing the choice keeps the new state's list from arriving with a city already picked.
    // CidadeMudou then reads an empty city, refills the districts for it and reloads the list once
    // for the whole chain.
    cbCidade->setCurrentIndex(-1);
    CidadeMudou();
}

void TF_Seleciona_Imovel::CidadeMudou()
{
    const QString cidade = cbCidade->currentData().toString().trimmed();
    // Outside districts have no number here: E006 is both the text and the stored value, and the
    // filter uses the text.
    PreencherCombo(*cbBairro, FConexao, [cidade](TConjuntoDados &d) { DefinirListaBairrosExternos(d, cidade); },
                   QStringLiteral("E006"), QStringLiteral("E006"));
    cbBairro->setCurrentIndex(-1);
    AtualizarLugar();
}

// Each level needs the one above it: unticking Estado with all three ticked clears all three, and
// ticking Cidade without Estado is undone at once. setChecked sends no clicked signal, so these
// corrections don't call the method again.
void TF_Seleciona_Imovel::MarcasLugarMudaram()
{
    if (!chkEstado->isChecked())
        chkCidade->setChecked(false);
    if (!chkCidade->isChecked())
        chkBairro->setChecked(false);
    cbEstado->setEnabled(chkEstado->isChecked());
    cbCidade->setEnabled(chkCidade->isChecked());
    cbBairro->setEnabled(chkBairro->isChecked());
    AtualizarLugar();
}

// Marks a city whose row has no ID_MUNICIPIO_ROJ. An invalid colour means ordinary painting and is
// returned when the check is off, the row is out of range or the link is present.
QColor TF_Seleciona_Imovel::CorCidade(int linha, bool selecionada) const
{
    if (!FArgs.VerificaROJ || linha < 0 || linha >= FExternos->Quantidade())
        return QColor();
    const int coluna = FExternos->IndiceCampo(QStringLiteral("ID_MUNICIPIO_ROJ"));
    // The test is for null and not for zero, so a stored 0 counts as a link.
    if (!FExternos->index(linha, coluna).data(Qt::EditRole).isNull())
        return QColor();
    return selecionada ? QColor(109, 220, 113) : QColor(202, 241, 190);
}

void TF_Seleciona_Imovel::AtualizarLugar()
{
    // Empty choices are passed along with their ticks, so the condition is built from both. It has
    // to be stored before AbrirExternos, which reads it.
    FFiltroExterno = CondicaoLugarExterno(FConexao, cbEstado->currentData().toString().trimmed(),
                                          cbCidade->currentData().toString().trimmed(),
                                          cbBairro->currentText().trimmed(), chkEstado->isChecked(),
                                          chkCidade->isChecked(), chkBairro->isChecked());
    AbrirExternos();
    // Returns the cursor to the search text, so the clerk can go on typing after choosing a place.
    edPesquisa->setFocus();
}

// Resets the filters of the tab in front and the search text without running a query: the rows
// stay on screen until the next search. The state keeps its choice in a disabled box, while city
// and district are emptied.
void TF_Seleciona_Imovel::Limpar()
{
    QWidget *aba = PageControl->currentWidget();
    if (aba == tsExternos) {
        for (QCheckBox *caixa : {chkEstado, chkCidade, chkBairro})
            caixa->setChecked(false);
        for (QComboBox *lista : {cbEstado, cbCidade, cbBairro})
            lista->setEnabled(false);
        cbCidade->setCurrentIndex(-1);
        cbBairro->setCurrentIndex(-1);
    } else if (aba == tsSecoes) {
        chkBairroSecoes->setChecked(false);
        cbBairroSecoes->setEnabled(false);
    } else if (aba == tsLogradouros) {
        chkBairroLogradouros->setChecked(false);
        cbBairroLogradouros->setEnabled(false);
    }
    edPesquisa->clear();
    edPesquisa->setFocus();
}

// Looks a postal code up in the service, then hands the address to ResolverEnderecoCEP to find its
// id in the database.
void TF_Seleciona_Imovel::BuscarCEP()
{
    pbCEP->show();
    for (QLineEdit *caixa : {edPrefixoCEP, edLogradouroCEP, edBairroCEP, edMunicipioCEP, edUFCEP})
        caixa->clear();
    // The earlier answer is dropped before the lookup. If it fails, Resultado then has no old
    // address or id to return.
    FInfoCEP = TInfoEnd();
    FIdCEP.reset();

    TWebServiceCEP &servico = TWebServiceCEP::Instancia();
    {
        // The window answers while the lookup waits: the code cannot be
        // changed or looked up again meanwhile.
        btBuscarCEP->setEnabled(false);
        edCEP->setEnabled(false);
        // The guard opens the field and the button again when the block ends, even if setCEP
        // throws; the block closes before any message is shown.
        const auto reabrir = qScopeGuard([this] {
            btBuscarCEP->setEnabled(true);
            edCEP->setEnabled(true);
        });
        servico.setCEP(TWebServiceCEP::Digitos(edCEP->text()));
    }
    // Notice and status are tested apart: a notice is shown whether or not the lookup succeeded,
    // and only the status decides if there is an address to go on with.
    if (!servico.Aviso().isEmpty())
        Dialogos().Mensagem(QStringLiteral("Erro"), servico.Aviso(), IDialogos::TIcone::Erro);
    if (!servico.Status()) {
        pbCEP->hide();
        return;
    }
    TEnderecoCEP endereco;
    endereco.TipoLogradouro = servico.TipoLogradouro();
    endereco.Logradouro = servico.Logradouro();
    endereco.Bairro = servico.Bairro();
    endereco.Municipio = servico.Municipio();
    endereco.UF = servico.UF();
    // The code is stored here because ResolverEnderecoCEP fills the other address fields but not
    // this one.
    FInfoCEP.CEP = TWebServiceCEP::Digitos(servico.CEP());
    ResolverEnderecoCEP(endereco);
}

// Copies the address to the boxes for the clerk and to FInfoCEP for the result, then asks for its
// id. The address stays on view even when no id is found.
void TF_Seleciona_Imovel::ResolverEnderecoCEP(const TEnderecoCEP &endereco)
{
    pbCEP->show();
    edPrefixoCEP->setText(endereco.TipoLogradouro);
    edLogradouroCEP->setText(endereco.Logradouro);
    edBairroCEP->setText(endereco.Bairro);
    edMunicipioCEP->setText(endereco.Municipio);
    edUFCEP->setText(endereco.UF);
    FInfoCEP.DescPrefixo = endereco.TipoLogradouro;
    FInfoCEP.Logradouro = endereco.Logradouro;
    FInfoCEP.Bairro = endereco.Bairro;
    FInfoCEP.Municipio = endereco.Municipio;
    FInfoCEP.UF = endereco.UF;

    const TIdEnderecoCEP resultado = BuscarIdEnderecoCEP(FConexao, endereco);
    pbCEP->hide();
    FConexaoCEP = resultado.ConexaoServidor;
    // This id is what makes the postal-code answer usable: while it is empty, Resultado returns
    // neither a code nor the CEP.
    FIdCEP = resultado.Id;
    // An error text from the search is shown as it came; the general warning covers the case of no
    // error and no id, so the clerk gets one message.
    if (!resultado.Erro.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Erro"), resultado.Erro, IDialogos::TIcone::Erro);
    else if (!resultado.Id)
        Aviso(QStringLiteral("Erro ao gravar "),
              QStringLiteral("Não foi possível obter o código do endereço deste CEP."));
}

void TF_Seleciona_Imovel::BT_OkClick()
{
    // The municipality link is checked for a choice of the external list
    // only: a street of the client municipality or a postal-code address
    // has no row there to check.
    if (FArgs.VerificaROJ && PageControl->currentWidget() == tsExternos) {
        // A list not opened, an empty list and a row with a null link all count as no link, in
        // that order, so Valor is reached only when there are rows. The window stays open for
        // another choice.
        const bool semLigacao = !FExternos->Ativo() || FExternos->Quantidade() == 0
                                || FExternos->Valor(QStringLiteral("ID_MUNICIPIO_ROJ")).isNull();
        if (semLigacao) {
            Aviso(QStringLiteral("Atenção"),
                  QStringLiteral("Endereço com inconsistência no(s) seguinte(s) campo(s): \n"
                                 "Município - Quebra de Ligação com a Tabela ROJ_MUNICIPIO\n"
                                 "Para utilizar esse endereço será necessário corrigir o cadastro do mesmo"));
            return;
        }
    }
    accept();
}

// Builds the answer from the tab in front when OK was pressed. An internal or external list that
// isn't open or has no current row gives a default TInfoEnd.
TInfoEnd TF_Seleciona_Imovel::Resultado() const
{
    TInfoEnd info;
    QWidget *aba = PageControl->currentWidget();
    if (aba == tsCEP) {
        info = FInfoCEP;
        // Without an id the CEP is cleared but the address texts remain, so a caller can't judge
        // success by the texts.
        if (FIdCEP)
            info.Codigo = *FIdCEP;
        else
            info.CEP.clear();
        return info;
    }
    if (aba == tsSecoes) {
        if (!FSecoes->Ativo() || FSecoes->Linha() < 0)
            return info;
        info.Codigo = FSecoes->Valor(QStringLiteral("REFLOGRA")).toInt();
        info.Logradouro = FSecoes->Valor(QStringLiteral("NOME")).toString().trimmed();
        info.Bairro = FSecoes->Valor(QStringLiteral("DESBAIRRO")).toString().trimmed();
        info.Prefixo = FSecoes->Valor(QStringLiteral("PREFIXO")).toString().trimmed();
        info.DescPrefixo = FSecoes->Valor(QStringLiteral("DESPREFIXO")).toString().trimmed();
        // The municipality, state and id come from the client's data in Info, as the sections list
        // has no such fields. It has no ID_TP_LOGRADOURO either, and -1 is set in its place.
        info.Municipio = Info.Cliente.Municipio;
        info.UF = Info.Cliente.Estado;
        info.IDMunicipio = Info.Cliente.Codigo_IBGE;
        info.id_tp_Logradouro = -1;
        return info;
    }
    if (aba == tsLogradouros) {
        if (!FLogradouros->Ativo() || FLogradouros->Linha() < 0)
            return info;
        // The streets tab fills Codigo alone. The pair of street and district is turned into a
        // referential by a query, so this branch still needs the connection after the window was
        // accepted.
        info.Codigo = ReferencialDoLogradouro(FConexao, FLogradouros->Valor(QStringLiteral("CODIGO")).toInt(),
                                              FLogradouros->Valor(QStringLiteral("BAIRRO")).toInt());
        return info;
    }
    if (!FExternos->Ativo() || FExternos->Linha() < 0)
        return info;
    info.Codigo = FExternos->Valor(QStringLiteral("CODLOGRA")).toInt();
    info.Logradouro = FExternos->Valor(QStringLiteral("NOME")).toString().trimmed();
    info.Bairro = FExternos->Valor(QStringLiteral("BAIRRO")).toString().trimmed();
    info.Municipio = FExternos->Valor(QStringLiteral("CIDADE")).toString().trimmed();
    // With VerificaROJ the linked id is used; BT_OkClick has already refused a null one, which
    // toInt would turn into 0. Otherwise the id is taken from the start of E007.
    info.IDMunicipio = FArgs.VerificaROJ ? FExternos->Valor(QStringLiteral("ID_MUNICIPIO_ROJ")).toInt()
                                         : selimo_IdMunicipio(FExternos->Valor(QStringLiteral("E007")).toString());
    info.UF = FExternos->Valor(QStringLiteral("UF")).toString().trimmed();
    info.id_tp_Logradouro = FExternos->Valor(QStringLiteral("ID_TP_LOGRADOURO")).toInt();
    info.Prefixo = FExternos->Valor(QStringLiteral("PREFIXO")).toString().trimmed();
    info.DescPrefixo = FExternos->Valor(QStringLiteral("DESPREFIXO")).toString().trimmed();
    return info;
}

// Opens the entry window with the place now chosen, and on acceptance moves the filters to the new
// address's place so that the reloaded list can show it.
void TF_Seleciona_Imovel::NovoClick()
{
    TF_Seleciona_Imovel_Inclui inclui(FConexao, this);
    if (cbCidade->currentIndex() >= 0)
        inclui.Preencher(QString(), cbCidade->currentData().toString(), QString());
    // City and district are passed only where their ticks are on; a disabled box may still hold a
    // choice that isn't filtering the list.
    if (chkEstado->isChecked())
        inclui.Preencher(cbEstado->currentData().toString().trimmed(),
                         chkCidade->isChecked() ? cbCidade->currentData().toString() : QString(),
                         chkBairro->isChecked() ? cbBairro->currentText() : QString());
    if (inclui.exec() != QDialog::Accepted)
        return;
    if (chkEstado->isChecked()) {
        // State, city and district are chosen in this order because each list is filled from the
        // choice before it; a city picked before the refill would be lost.
        EscolherNoCombo(*cbEstado, inclui.UF());
        const QString uf = inclui.UF();
        PreencherCombo(*cbCidade, FConexao, [uf](TConjuntoDados &d) { DefinirListaMunicipios(d, uf); },
                       QStringLiteral("NOME"), QStringLiteral("CODIGO"));
        EscolherNoCombo(*cbCidade, inclui.Cidade());
        const QString cidade = inclui.Cidade();
        PreencherCombo(*cbBairro, FConexao, [cidade](TConjuntoDados &d) { DefinirListaBairrosExternos(d, cidade); },
                       QStringLiteral("E006"), QStringLiteral("E006"));
        EscolherNoCombo(*cbBairro, inclui.Bairro());
    }
    // The list must be read again before the search below, as the new address isn't among the rows
    // loaded earlier.
    AtualizarLugar();
    // A code of 0 or less isn't looked for. A new address outside the current filter isn't found,
    // and the grid simply stays where the reload left it.
    if (inclui.Codigo() > 0 && FExternos->Localizar(QStringLiteral("CODLOGRA"), inclui.Codigo()))
        grdExternos->IrParaLinhaOrigem(FExternos->Linha());
}

void TF_Seleciona_Imovel::Aviso(const QString &titulo, const QString &texto)
{
    Dialogos().Mensagem(titulo, texto, IDialogos::TIcone::Aviso);
}
