/*
 * Lets the clerk pick fields, tributes and accounts on tabbed lists, asks for a filter and runs
 * the resulting statement into a grid. FEscolha holds the whole choice; each list page is a
 * TPaginaLista whose closures read and write its part of FEscolha, with Recarregar copying that
 * part into the grid and ListaMudou carrying clicks back. Opening the report tab leads through
 * RelatorioUsuarioPageChange and VBB_FiltroClick to AbreRelatorio. Two flags stop the window from
 * answering its own changes: FSincronizando for the lists and FVoltando for the tabs. A change of
 * report type or main table goes through PrepararDicionario, which replaces the register's fields.
 */
#include "F_ZeqRelUsuario.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "CamposDicionario.h"
#include "ConfAcessos.h"
#include "Dialeto.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Rel_Usuario_Arquivar.h"
#include "GradeKolt.h"
#include "GradeRelatorioUsuario.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "ListaMarcavel.h"
#include "MenuGrade.h"
#include "PosicoesSelecao.h"
#include "RelatorioRapido.h"
#include "ServicosDicionario.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace relava_jan {

const QString Titulo = QStringLiteral("Relatório do Usuário");
const QString TituloAvancado = QStringLiteral("Relatório do Usuário - Avançado");
const QString Tabela = QStringLiteral("KOLT_LDIVIDA");

const QString cSelecionar = QStringLiteral("SELECIONAR");
const QString cDadosRelativos = QStringLiteral("DADOS_RELATIVOS");

// The account types of this module.
QString TipoConta(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("Impostos");
    case 1: return QStringLiteral("Taxas");
    case 2: return QStringLiteral("Auxiliares");
    // An account of another type still gets its row, with an empty text in the column the accounts
    // are grouped by.
    default: return QString();
    }
}

QList<TCampo> CamposDicionario()
{
    // The order of the columns is a contract with the pages' Valores closures, which return name,
    // description and DadosRelativos in this order. SELECIONAR is left out there, since Recarregar
    // fills it from Marcado.
    return {NovoCampo(QStringLiteral("NOME_CAMPO"), QMetaType::QString, QStringLiteral("Nome do Campo"), true, 50, 14),
            NovoCampo(QStringLiteral("DESCRICAO_CAMPO"), QMetaType::QString, QStringLiteral("Descrição do Campo"), true,
                      100, 40),
            NovoCampo(cDadosRelativos, QMetaType::Bool, QStringLiteral("Dados Associados")),
            NovoCampo(cSelecionar, QMetaType::Bool, QStringLiteral("Selecionar"))};
}

QList<TCampo> CamposLista()
{
    // Without a DADOS_RELATIVOS column, NovaPagina leaves the mark as the one editable column of
    // these lists.
    return {NovoCampo(QStringLiteral("Nome"), QMetaType::QString, QStringLiteral("Nome"), true, 30, 24),
            NovoCampo(QStringLiteral("Descricao"), QMetaType::QString, QStringLiteral("Descrição"), true, 40, 40),
            NovoCampo(cSelecionar, QMetaType::Bool, QStringLiteral("Selecionar"))};
}

// "Dados Associados" takes input on a coded or external field only.
bool Associavel(const TCampoDicionario &campo)
{
    return campo.TipoDado == 1 || campo.TipoDado == 2 || campo.TipoDado == 17 || campo.TipoDado == 18;
}

template <class TLista>
void Desmarcar(TLista &lista)
{
    // The requires test is settled at compile time for each list type, so one template serves
    // items with a Posicao, which goes back to -1, and items without one.
    for (auto &linha : lista) {
        linha.Selecionar = false;
        if constexpr (requires { linha.Posicao; })
            linha.Posicao = -1;
    }
}

} // namespace relava_jan

TF_ZeqRelUsuario::TF_ZeqRelUsuario(QWidget *pai)
    : TJanelaRelatorioUsuario(relava_jan::Titulo, QStringLiteral("RelatorioQuery"), pai)
{
    setObjectName(QStringLiteral("F_ZeqRelUsuario"));
    // The choice is filled before the pages are built: MontarPaginas copies these lists into the
    // grids and looks at Contas to decide whether its expand buttons show.
    FEscolha.Modulo = Info.Modulo;
    FEscolha.Competencia = Info.Competencia;
    FEscolha.TabelaPrincipal = relava_jan::Tabela;
    FEscolha.Tributos = TributosDoRelatorio(AliasPadrao, Info.Modulo);
    FEscolha.Contas = ContasDoModulo(AliasPadrao, Info.Modulo, Info.Competencia);
    FEscolha.Carnes = CriarCamposCarne();
    FEscolha.Parcelas = CriarCamposParcela();
    FEscolha.Adicionais = CriarCamposExecucao();
    // Must come before MontarPaginas, which parents its pages to RelatorioUsuarioPage and adds the
    // TabRelatorio made here.
    MontarJanela();
    MontarPaginas();
    PadronizaCxGridDBTableView(grdDados);
    // The access key is the module's code followed by the suffix. Botoes changes just the
    // visibility of this button, so the permission set here lasts as long as the window.
    VBB_Arquivo->setEnabled(ConfAcessos1().ConferirChave(Info.Modulo + QStringLiteral("_PESQ_RELRA")));
    // setChecked does not emit idClicked, which answers clicks alone, so the handler is called
    // directly on the next line to load the first dictionary.
    rgTipoRelatorio->button(0)->setChecked(true);
    ExecutarAcao(this, [this] { rgTipoRelatorioClick(); }, relava_jan::Titulo);
    RelatorioUsuarioPage->setCurrentWidget(TabCampos);
    UltimaTab = TabCampos;
    Botoes();
    resize(980, 620);
}

TF_ZeqRelUsuario::~TF_ZeqRelUsuario() = default;

bool TF_ZeqRelUsuario::Avancado() const
{
    // The id is the place in the list of types given to the radio buttons in MontarJanela: 0 for
    // "Simples", 1 for "Avançado".
    return rgTipoRelatorio->checkedId() == 1;
}

// ---- The window

void TF_ZeqRelUsuario::MontarJanela()
{
    using namespace relava_jan;
    auto *grupoTipo = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    auto *linhaTipo = new QHBoxLayout(grupoTipo);
    rgTipoRelatorio = new QButtonGroup(this);
    const QStringList tipos{QStringLiteral("Simples"), QStringLiteral("Avançado")};
    for (int i = 0; i < tipos.size(); ++i) {
        auto *opcao = new QRadioButton(tipos.at(i), grupoTipo);
        opcao->setObjectName(QStringLiteral("rgTipoRelatorio%1").arg(i));
        rgTipoRelatorio->addButton(opcao, i);
        linhaTipo->addWidget(opcao);
    }
    linhaTipo->addStretch();

    RelatorioUsuarioPage = new QTabWidget(this);
    RelatorioUsuarioPage->setObjectName(QStringLiteral("RelatorioUsuarioPage"));

    TabRelatorio = new QWidget(RelatorioUsuarioPage);
    // The grid comes first because this call is handed btnExpandir and btnRetrair, which the
    // heading row below puts in place.
    grdDados =
        NovaGradeResultado(TabRelatorio, QStringLiteral("grdDados"), btnExpandir, btnRetrair, [this] { Botoes(); });
    edtTitulo = new QLineEdit(TabRelatorio);
    edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    auto *topoRelatorio = new QHBoxLayout;
    topoRelatorio->addWidget(new QLabel(QStringLiteral("Título do Relatório:"), TabRelatorio));
    topoRelatorio->addWidget(edtTitulo, 1);
    topoRelatorio->addWidget(btnExpandir);
    topoRelatorio->addWidget(btnRetrair);
    auto *layoutRelatorio = new QVBoxLayout(TabRelatorio);
    layoutRelatorio->setContentsMargins(0, 0, 0, 0);
    layoutRelatorio->addLayout(topoRelatorio);
    layoutRelatorio->addWidget(grdDados, 1);

    btnSelecionar = NovoBotaoRelatorio(this, QStringLiteral("Selecionar"), QStringLiteral("btnSelecionar"), QString(), 99);
    auto *menuSelecao = new QMenu(btnSelecionar);
    QAction *todos = menuSelecao->addAction(QStringLiteral("Todos"));
    QAction *nenhum = menuSelecao->addAction(QStringLiteral("Nenhum"));
    btnSelecionar->setMenu(menuSelecao);
    btnOpcoes = NovoBotaoRelatorio(this, QStringLiteral("Tabelas"), QStringLiteral("btnOpcoes"), QString(), 36);
    // Stays empty until MenuTabSubDicionario finds complementary tables; Botoes hides "Tabelas"
    // while it has no entries.
    mnuTabelas = new QMenu(btnOpcoes);
    btnOpcoes->setMenu(mnuTabelas);
    VBB_Arquivo = NovoBotaoRelatorio(this, TBotaoRelatorio::Arquivo);
    VBB_Filtro = NovoBotaoRelatorio(this, TBotaoRelatorio::Filtro);
    VBB_Imprimir = NovoBotaoRelatorio(this, TBotaoRelatorio::Imprimir);
    BT_Exportar = NovoBotaoRelatorio(this, TBotaoRelatorio::Exportar);
    VBB_Fechar = NovoBotaoRelatorio(this, TBotaoRelatorio::Fechar);

    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {btnSelecionar, btnOpcoes, VBB_Arquivo})
        barra->addWidget(b);
    barra->addStretch();
    for (QPushButton *b : {VBB_Filtro, VBB_Imprimir, BT_Exportar, VBB_Fechar})
        barra->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupoTipo);
    layout->addWidget(RelatorioUsuarioPage, 1);
    layout->addLayout(barra);

    connect(rgTipoRelatorio, &QButtonGroup::idClicked, this,
            [this] { ExecutarAcao(this, [this] { rgTipoRelatorioClick(); }, windowTitle()); });
    connect(RelatorioUsuarioPage, &QTabWidget::currentChanged, this, [this](int pagina) {
        // FVoltando is set while the code itself changes the tab, so being sent back from the
        // report does not count as a new choice of page.
        if (!FVoltando)
            ExecutarAcao(this, [this, pagina] { RelatorioUsuarioPageChange(pagina); }, windowTitle());
    });
    connect(todos, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { Selecao(true); }); });
    connect(nenhum, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { Selecao(false); }); });
    connect(VBB_Arquivo, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { VBB_ArquivoClick(); }, windowTitle()); });
    connect(VBB_Filtro, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { VBB_FiltroClick(); }, windowTitle()); });
    connect(VBB_Imprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { VBB_ImprimirClick(); }, windowTitle()); });
    connect(BT_Exportar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_ExportarClick(); }, windowTitle()); });
    connect(VBB_Fechar, &QPushButton::clicked, this, &QWidget::close);
}

TF_ZeqRelUsuario::TPaginaLista &TF_ZeqRelUsuario::NovaPagina(QWidget *pagina, const QList<TCampo> &campos, int tag,
                                                             const QString &nome)
{
    // FPaginas, the dataChanged handler below and the returned reference all keep this element's
    // address. FDonoPaginas must therefore leave its elements in place as it grows; a container
    // that moves them would leave those pointers dangling.
    FDonoPaginas.emplace_back();
    TPaginaLista &p = FDonoPaginas.back();
    p.Pagina = pagina;
    p.Tag = tag;
    p.Grade = new TGradeKolt(pagina);
    p.Grade->setObjectName(QStringLiteral("grd") + nome);
    p.Lista = std::make_unique<TListaMarcavel>(QStringLiteral("cds") + nome);
    for (const TCampo &campo : campos)
        p.Lista->AdicionarCampo(campo);
    QStringList editaveis{relava_jan::cSelecionar};
    // IndiceCampo is negative for a column the list does not have, so the same builder serves
    // lists with and without "Dados Associados".
    if (p.Lista->IndiceCampo(relava_jan::cDadosRelativos) >= 0)
        editaveis.append(relava_jan::cDadosRelativos);
    p.Lista->CriarDados();
    p.Grade->setModel(p.Lista.get());
    for (const QString &coluna : editaveis)
        p.Grade->DefinirEstiloColuna(coluna, TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.Grade);
    TPaginaLista *ponteiro = &p;
    connect(p.Lista.get(), &QAbstractItemModel::dataChanged, this,
            [this, ponteiro](const QModelIndex &de, const QModelIndex &ate) { ListaMudou(*ponteiro, de, ate); });
    // A first rule for all rows. Pages with "Dados Associados" replace it after this call with one
    // that looks at the field in the row.
    p.Lista->DefinirEditaveis(editaveis);
    FPaginas.append(&p);
    return p;
}

void TF_ZeqRelUsuario::MontarPaginas()
{
    using namespace relava_jan;
    const auto pagina = [this](QWidget *&w, const QString &nome) {
        w = new QWidget(RelatorioUsuarioPage);
        w->setObjectName(nome);
    };
    pagina(TabCampos, QStringLiteral("TabCampos"));
    pagina(TabCarnes, QStringLiteral("TabCarnes"));
    pagina(TabTributos, QStringLiteral("TabTributos"));
    pagina(TabContas, QStringLiteral("TabContas"));
    pagina(tbCamposAdicionais, QStringLiteral("tbCamposAdicionais"));
    pagina(TabParcelas, QStringLiteral("TabParcelas"));
    // The first tab added becomes current and emits currentChanged, so RelatorioUsuarioPageChange
    // and Botoes can run already at this point. They need the buttons and the menu from
    // MontarJanela.
    RelatorioUsuarioPage->addTab(TabCampos, QStringLiteral("&Campos do Cadastro"));
    RelatorioUsuarioPage->addTab(TabCarnes, QStringLiteral("C&arnês"));
    RelatorioUsuarioPage->addTab(TabTributos, QStringLiteral("&Tributos"));
    RelatorioUsuarioPage->addTab(TabContas, QStringLiteral("Co&ntas"));
    RelatorioUsuarioPage->addTab(tbCamposAdicionais, QStringLiteral("Campos Adicionais"));
    RelatorioUsuarioPage->addTab(TabParcelas, QStringLiteral("&Parcelas"));
    RelatorioUsuarioPage->addTab(TabRelatorio, QStringLiteral("&Relatório"));

    // The register's fields, their "Dados Associados" on a coded field only.
    TPaginaLista &cadastro = NovaPagina(TabCampos, CamposDicionario(), 0, QStringLiteral("Campos"));
    // The closures look up FEscolha.Cadastro at each call and keep no reference to an item, so
    // they stay valid when PrepararDicionario replaces the whole list.
    cadastro.Quantidade = [this] { return int(FEscolha.Cadastro.size()); };
    cadastro.Valores = [this](int l) {
        const TCampoDicionario &c = FEscolha.Cadastro.at(l);
        return QVariantList{c.Nome, c.Descricao, c.DadosRelativos};
    };
    cadastro.Marcado = [this](int l) { return FEscolha.Cadastro.at(l).Selecionar; };
    // Marking takes a position in the order of the report's fields. Unmarking gives it back, and
    // since the numbering and MaxPosicao are shared by four lists, all four are passed. Setting
    // Selecionar directly would skip this bookkeeping.
    cadastro.Marcar = [this](int l, bool marcado) {
        TCampoDicionario &c = FEscolha.Cadastro[l];
        c.Selecionar = marcado;
        if (marcado)
            TomarPosicao(c, MaxPosicao);
        else
            DevolverPosicao(c, MaxPosicao, FEscolha.Cadastro, FEscolha.Carnes, FEscolha.Parcelas, FEscolha.Adicionais);
    };
    cadastro.Associar = [this](int l, bool associado) { FEscolha.Cadastro[l].DadosRelativos = associado; };
    // The bound is tested before the item is read, because the grid's rows and Cadastro can differ
    // in number between the replacement of the list and its reload.
    cadastro.Lista->DefinirEditaveis({cSelecionar, cDadosRelativos}, [this](int l, const QString &coluna) {
        return coluna.compare(cSelecionar, Qt::CaseInsensitive) == 0
               || (l < FEscolha.Cadastro.size() && Associavel(FEscolha.Cadastro.at(l)));
    });
    DesenharCamposDicionario(*cadastro.Grade, {QStringLiteral("NOME_CAMPO"), QStringLiteral("DESCRICAO_CAMPO")},
                             [this](int l) {
        return l < FEscolha.Cadastro.size() ? &FEscolha.Cadastro.at(l) : nullptr;
    });

    // Carnê, instalment and additional fields share the positions.
    const auto listaCampos = [this](QWidget *w, TListaCampos *lista, int tag, const QString &nome) {
        TPaginaLista &p = NovaPagina(w, CamposLista(), tag, nome);
        // lista is a pointer to a member of FEscolha, captured by value. It stays good while that
        // list object lives in FEscolha, even if its items change.
        p.Quantidade = [lista] { return int(lista->size()); };
        p.Valores = [lista](int l) { return QVariantList{lista->at(l).Campo, lista->at(l).Descricao}; };
        p.Marcado = [lista](int l) { return lista->at(l).Selecionar; };
        p.Marcar = [this, lista](int l, bool marcado) {
            TCampoRelatorio &c = (*lista)[l];
            c.Selecionar = marcado;
            if (marcado)
                TomarPosicao(c, MaxPosicao);
            else
                DevolverPosicao(c, MaxPosicao, FEscolha.Cadastro, FEscolha.Carnes, FEscolha.Parcelas,
                                FEscolha.Adicionais);
        };
    };
    // The tag decides when MostrarPaginas shows a page: -1 for the advanced type with the main
    // table, 0 for no restriction by tag, and a positive Referencial for a complementary table's
    // page. The additional fields carry 0 but have a test of their own there.
    listaCampos(TabCarnes, &FEscolha.Carnes, -1, QStringLiteral("Carnes"));
    listaCampos(tbCamposAdicionais, &FEscolha.Adicionais, 0, QStringLiteral("CamposAdicionais"));
    listaCampos(TabParcelas, &FEscolha.Parcelas, -1, QStringLiteral("Parcelas"));

    TPaginaLista &tributos = NovaPagina(
        TabTributos,
        {NovoCampo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"), true, 2, 8),
         NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 35, 40),
         NovoCampo(cSelecionar, QMetaType::Bool, QStringLiteral("Selecionar"))},
        -1, QStringLiteral("Tributos"));
    tributos.Quantidade = [this] { return int(FEscolha.Tributos.size()); };
    tributos.Valores = [this](int l) {
        return QVariantList{FEscolha.Tributos.at(l).Tributo, FEscolha.Tributos.at(l).Descricao};
    };
    tributos.Marcado = [this](int l) { return FEscolha.Tributos.at(l).Selecionar; };
    // Just the flag changes: tributes and accounts take no position, so they need neither
    // TomarPosicao nor DevolverPosicao.
    tributos.Marcar = [this](int l, bool marcado) { FEscolha.Tributos[l].Selecionar = marcado; };

    // The accounts grouped by their type.
    TPaginaLista &contas = NovaPagina(
        TabContas,
        {NovoCampo(QStringLiteral("TipoConta"), QMetaType::QString, QStringLiteral("Tipo da Conta"), true, 20),
         NovoCampo(QStringLiteral("CONTA"), QMetaType::Int, QStringLiteral("Número")),
         NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome"), true, 15, 16),
         NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 40, 40),
         NovoCampo(cSelecionar, QMetaType::Bool, QStringLiteral("Selecionar"))},
        -1, QStringLiteral("Contas"));
    contas.Quantidade = [this] { return int(FEscolha.Contas.size()); };
    contas.Valores = [this](int l) {
        const TContaRelatorio &c = FEscolha.Contas.at(l);
        return QVariantList{TipoConta(c.Tipo), c.Conta, c.Nome, c.Descricao};
    };
    contas.Marcado = [this](int l) { return FEscolha.Contas.at(l).Selecionar; };
    contas.Marcar = [this](int l, bool marcado) { FEscolha.Contas[l].Selecionar = marcado; };
    // Their own buttons expand and collapse every type.
    QToolButton *expandirContas = nullptr;
    QToolButton *retrairContas = nullptr;
    // Both pointers are null until this call puts the buttons in them, so it has to come before
    // they are added to the layout.
    LigarExpansaoGrupos(*contas.Grade, expandirContas, retrairContas, TabContas, {});
    auto *botoesContas = new QHBoxLayout;
    botoesContas->addStretch();
    botoesContas->addWidget(expandirContas);
    botoesContas->addWidget(retrairContas);
    // The cast holds because NovaPagina gave the page a QVBoxLayout; index 0 puts the buttons
    // above the grid.
    static_cast<QVBoxLayout *>(TabContas->layout())->insertLayout(0, botoesContas);
    // Cadastro has not been read yet at this point, so its page loads empty; rgTipoRelatorioClick
    // fills it at the end of the constructor.
    RecarregarTodas();
    contas.Grade->AgruparPorColuna(QStringLiteral("TipoConta"));
    const bool comContas = !FEscolha.Contas.isEmpty();
    expandirContas->setVisible(comContas);
    retrairContas->setVisible(comContas);
}

void TF_ZeqRelUsuario::Recarregar(TPaginaLista &pagina)
{
    // Writing the rows can signal dataChanged. With the flag up ListaMudou returns at once;
    // without it, half-filled rows would be taken for the clerk's own marks and written back into
    // FEscolha.
    FSincronizando = true;
    TListaMarcavel &lista = *pagina.Lista;
    lista.Esvaziar();
    const int selecionar = lista.IndiceCampo(relava_jan::cSelecionar);
    for (int l = 0; l < pagina.Quantidade(); ++l) {
        lista.Adicionar();
        const QVariantList valores = pagina.Valores(l);
        int coluna = 0;
        // Values are laid out in column order with the SELECIONAR column skipped. If it were
        // column 1 of three, the two values would land in columns 0 and 2. In the lists built here
        // it is the last column, so with four values for an account they go to columns 0 to 3 and
        // the mark to 4.
        for (int i = 0; i < valores.size(); ++i, ++coluna) {
            if (coluna == selecionar)
                ++coluna;
            lista.DefinirValor(coluna, valores.at(i));
        }
        lista.DefinirValor(selecionar, pagina.Marcado(l));
        lista.Gravar();
    }
    lista.Primeiro();
    FSincronizando = false;
    pagina.Grade->viewport()->update();
}

void TF_ZeqRelUsuario::RecarregarTodas()
{
    for (TPaginaLista *pagina : FPaginas)
        Recarregar(*pagina);
}

TF_ZeqRelUsuario::TPaginaLista *TF_ZeqRelUsuario::PaginaDe(QWidget *pagina)
{
    for (TPaginaLista *p : FPaginas)
        if (p->Pagina == pagina)
            return p;
    // The report tab has no list behind it, so callers must expect null.
    return nullptr;
}

void TF_ZeqRelUsuario::MarcarLinha(QWidget *pagina, int linha, bool marcado)
{
    TPaginaLista *p = PaginaDe(pagina);
    if (!p)
        return;
    // The mark goes through setData, the way an edit in the grid does, so ListaMudou passes it to
    // FEscolha and the positions are kept. An unknown page is ignored.
    const QModelIndex indice = p->Lista->index(linha, p->Lista->IndiceCampo(relava_jan::cSelecionar));
    p->Lista->setData(indice, marcado, Qt::EditRole);
}

void TF_ZeqRelUsuario::ListaMudou(TPaginaLista &pagina, const QModelIndex &de, const QModelIndex &ate)
{
    if (FSincronizando)
        return;
    TListaMarcavel &lista = *pagina.Lista;
    const int selecionar = lista.IndiceCampo(relava_jan::cSelecionar);
    const int dados = lista.IndiceCampo(relava_jan::cDadosRelativos);
    FSincronizando = true;
    // The signal may span several rows and columns, so the whole block is compared, stopping at
    // the rows FEscolha really has.
    for (int l = de.row(); l <= ate.row() && l < pagina.Quantidade(); ++l) {
        for (int c = de.column(); c <= ate.column(); ++c) {
            const bool valor = lista.index(l, c).data(Qt::EditRole).toBool();
            // The mark is passed on just when it differs from the stored one. A change of "Dados
            // Associados" can report the whole row, and marking an already marked field again
            // would take another position for it.
            if (c == selecionar && valor != pagina.Marcado(l))
                pagina.Marcar(l, valor);
            else if (c == dados && dados >= 0 && pagina.Associar)
                pagina.Associar(l, valor);
        }
    }
    // The pending row is posted while FSincronizando is still up, so a change signalled by Gravar
    // does not come back in here.
    if (lista.Estado() != TEstadoDados::Navegacao)
        lista.Gravar();
    FSincronizando = false;
    pagina.Grade->viewport()->update();
    Botoes();
}

// ---- Report type, main table and pages

void TF_ZeqRelUsuario::rgTipoRelatorioClick()
{
    Chave = QStringLiteral("D000");
    // PrepararDicionario reads the table from FEscolha, and MostrarPaginas reads IDSelTabela, so
    // both are reset first. A complementary table chosen earlier is thus dropped when the report
    // type changes. MenuTabSubDicionario also goes before MostrarPaginas, so that new pages get
    // their visibility too.
    FEscolha.TabelaPrincipal = relava_jan::Tabela;
    IDSelTabela = 0;
    PrepararDicionario(QStringLiteral("D019 = ''"), Chave);
    MenuTabSubDicionario();
    setWindowTitle(Avancado() ? relava_jan::TituloAvancado : relava_jan::Titulo);
    MostrarPaginas();
    RelatorioUsuarioPage->setCurrentWidget(TabCampos);
    Botoes();
}

// The register's fields of the main table, every mark of that list
// cleared; the composer is made again for the table before the next filter.
void TF_ZeqRelUsuario::PrepararDicionario(const QString &condicao, const QString &chave)
{
    // The register's marks give their positions back to the other lists.
    for (TCampoDicionario &campo : FEscolha.Cadastro)
        if (campo.Selecionar)
            DevolverPosicao(campo, MaxPosicao, FEscolha.Cadastro, FEscolha.Carnes, FEscolha.Parcelas,
                            FEscolha.Adicionais);
    // The new list replaces the old items whole, so marks made before are gone; that is why their
    // positions had to be given back while the items still existed.
    FEscolha.Cadastro = CamposDoDicionario(AliasPadrao, FEscolha.TabelaPrincipal);
    if (TPaginaLista *cadastro = PaginaDe(TabCampos))
        Recarregar(*cadastro);
    // InicializaFiltro does nothing while a FilterObj exists, so the dictionary is deactivated
    // before it gets the new table, key and condition.
    FDicionario->Deactivate();
    FDicionario->Table = FEscolha.TabelaPrincipal;
    FDicionario->KeyField = chave;
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FDicionario->SetExternalFilter(condicao);
}

// The complementary tables of the register: the "Tabelas" entries and one
// page each, made once.
void TF_ZeqRelUsuario::MenuTabSubDicionario()
{
    if (FSubDicionariosCriados)
        return;
    // Set before the query, so a register with no complementary tables is not asked about again at
    // each change of type.
    FSubDicionariosCriados = true;
    const QList<TInfoSubDicionario> subs = SubDicionarios(AliasPadrao, relava_jan::Tabela);
    if (subs.isEmpty())
        return;
    // An action group is exclusive by default: ticking one table unticks the previous one.
    auto *grupo = new QActionGroup(mnuTabelas);
    const auto entrada = [this, grupo](const QString &texto, int referencial) {
        QAction *acao = mnuTabelas->addAction(texto);
        acao->setCheckable(true);
        acao->setData(referencial);
        grupo->addAction(acao);
        connect(acao, &QAction::triggered, this, [this, referencial] {
            ExecutarAcao(this, [this, referencial] { AlterarDicionario(referencial); }, windowTitle());
        });
        return acao;
    };
    // Zero stands for the main table, matching the IDSelTabela that rgTipoRelatorioClick sets. It
    // is added after the empty test, so without complementary tables the menu has no entries at
    // all.
    entrada(QStringLiteral("Tabela Principal"), 0)->setChecked(true);
    for (int i = 0; i < subs.size(); ++i) {
        FEscolha.SubDicionarios.append(subs.at(i));
        const TInfoSubDicionario &sub = subs.at(i);
        entrada(sub.Descricao, sub.Referencial);
        auto *pagina = new QWidget(RelatorioUsuarioPage);
        pagina->setObjectName(QStringLiteral("tab") + sub.Tabela);
        // Inserted in front of TabRelatorio, so the report stays the last tab whatever the number
        // of complementary tables.
        RelatorioUsuarioPage->insertTab(RelatorioUsuarioPage->indexOf(TabRelatorio), pagina, sub.Descricao);
        TPaginaLista &p = NovaPagina(pagina, relava_jan::CamposDicionario(), sub.Referencial, sub.Tabela);
        // The closures find the table by its index at each call. A reference to the item would
        // break when a later append in this loop moves the list's storage.
        const auto campos = [this, i]() -> QList<TCampoDicionario> & { return FEscolha.SubDicionarios[i].Campos; };
        p.Quantidade = [campos] { return int(campos().size()); };
        p.Valores = [campos](int l) {
            const TCampoDicionario &c = campos().at(l);
            return QVariantList{c.Nome, c.Descricao, c.DadosRelativos};
        };
        p.Marcado = [campos](int l) { return campos().at(l).Selecionar; };
        // Unlike the register's marks, these take no position in the shared order.
        p.Marcar = [campos](int l, bool marcado) { campos()[l].Selecionar = marcado; };
        p.Associar = [campos](int l, bool associado) { campos()[l].DadosRelativos = associado; };
        p.Lista->DefinirEditaveis({relava_jan::cSelecionar, relava_jan::cDadosRelativos},
                                  [campos](int l, const QString &coluna) {
                                      return coluna.compare(relava_jan::cSelecionar, Qt::CaseInsensitive) == 0
                                             || (l < campos().size() && relava_jan::Associavel(campos().at(l)));
                                  });
        DesenharCamposDicionario(*p.Grade, {QStringLiteral("NOME_CAMPO"), QStringLiteral("DESCRICAO_CAMPO")},
                                 [campos](int l) { return l < campos().size() ? &campos().at(l) : nullptr; });
        Recarregar(p);
    }
}

bool TF_ZeqRelUsuario::PaginaVisivel(QWidget *pagina) const
{
    // This asks for the tab's own visibility, not for the current page: a page behind another tab
    // still counts as visible.
    return RelatorioUsuarioPage->isTabVisible(RelatorioUsuarioPage->indexOf(pagina));
}

// Which pages show: the advanced ones for "Avançado"; with a complementary
// table as main table only the pages of every type (no complementary pages,
// no additional fields).
void TF_ZeqRelUsuario::MostrarPaginas()
{
    const bool complementar = IDSelTabela > 0;
    // With "Simples" and the main table, the -1 pages are hidden and the rest stay; "Avançado"
    // adds them. With a complementary table just TabCampos is left of these pages. TabRelatorio is
    // not in FPaginas, so it is not touched.
    for (TPaginaLista *p : FPaginas) {
        bool visivel = true;
        if (p->Tag == -1)
            visivel = Avancado() && !complementar;
        else if (p->Tag > 0)
            visivel = !complementar;
        // Overrides the result by tag: the additional fields show in both report types, but not
        // when there are none to offer.
        if (p->Pagina == tbCamposAdicionais)
            visivel = !complementar && !FEscolha.Adicionais.isEmpty();
        RelatorioUsuarioPage->setTabVisible(RelatorioUsuarioPage->indexOf(p->Pagina), visivel);
    }
    // The visibility is copied into FEscolha because that is what MontarRelatorioAvancado
    // receives. It has to be copied again after the tabs change, as here.
    FEscolha.AbaCarnes = PaginaVisivel(TabCarnes);
    FEscolha.AbaParcelas = PaginaVisivel(TabParcelas);
    FEscolha.AbaContas = PaginaVisivel(TabContas);
    FEscolha.AbaTributos = PaginaVisivel(TabTributos);
    FEscolha.AbaAdicionais = PaginaVisivel(tbCamposAdicionais);
}

void TF_ZeqRelUsuario::AlterarDicionario(int referencial)
{
    // Choosing the table already in use just goes to its fields. Running on would reload the
    // dictionary and lose the clerk's marks.
    if (referencial == IDSelTabela) {
        RelatorioUsuarioPage->setCurrentWidget(TabCampos);
        return;
    }
    for (QAction *acao : mnuTabelas->actions())
        acao->setChecked(acao->data().toInt() == referencial);
    // Set before MostrarPaginas below, which takes any value above 0 for a complementary table.
    IDSelTabela = referencial;
    if (referencial > 0) {
        for (const TInfoSubDicionario &sub : FEscolha.SubDicionarios)
            if (sub.Referencial == referencial)
                FEscolha.TabelaPrincipal = sub.Tabela;
        Chave = QStringLiteral("Referencial");
        PrepararDicionario(QStringLiteral("A.ATIVO = 1"), Chave);
    } else {
        FEscolha.TabelaPrincipal = relava_jan::Tabela;
        Chave = QStringLiteral("D000");
        PrepararDicionario(Chave + QStringLiteral(" = ''"), Chave);
    }
    MostrarPaginas();
    Botoes();
    RelatorioUsuarioPage->setCurrentWidget(TabCampos);
}

// ---- The report page

bool TF_ZeqRelUsuario::AdicionalConta() const
{
    // Marks on a hidden page do not count: a field ticked before changing to a complementary table
    // cannot open the report by itself.
    if (!PaginaVisivel(tbCamposAdicionais) || FEscolha.Adicionais.isEmpty())
        return false;
    for (const TCampoRelatorio &campo : FEscolha.Adicionais)
        if (campo.Selecionar)
            return true;
    return false;
}

bool TF_ZeqRelUsuario::Selecionados() const
{
    // Looks at the register's fields alone. Marked carnês, instalments, tributes or accounts are
    // not enough to open the report page; an additional field is, through AdicionalConta.
    for (const TCampoDicionario &campo : FEscolha.Cadastro)
        if (campo.Selecionar)
            return true;
    return false;
}

void TF_ZeqRelUsuario::RelatorioUsuarioPageChange(int indice)
{
    QWidget *pagina = RelatorioUsuarioPage->widget(indice);
    // UltimaTab still names the page being left, so it has to be tested before it is updated.
    // Leaving the report closes its result.
    if (UltimaTab == TabRelatorio && pagina != TabRelatorio)
        FecharResultado();
    if (pagina != TabRelatorio) {
        UltimaTab = pagina;
        Botoes();
        return;
    }
    if (!Selecionados() && !AdicionalConta()) {
        // The tab control has already moved to the report, so it is put back on the page the clerk
        // came from, with FVoltando keeping that move out of this handler. All of it comes before
        // the throw, since nothing after it would run. UltimaTab is not changed, so it goes on
        // naming the fields page.
        FVoltando = true;
        RelatorioUsuarioPage->setCurrentWidget(UltimaTab ? UltimaTab : TabCampos);
        FVoltando = false;
        Botoes();
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("Selecione ao menos um Campo do Cadastro ")
                          + (FEscolha.Adicionais.isEmpty() ? QString() : QStringLiteral("ou Campo Adicional "))
                          + QStringLiteral("para efetuar o relatório!"));
    }
    UltimaTab = pagina;
    // Run before the filter opens, so the report's buttons are already in place behind it;
    // VBB_FiltroClick calls Botoes again once there may be data.
    Botoes();
    VBB_FiltroClick();
}

// The composer of the main table with the carnê and instalment fields.
void TF_ZeqRelUsuario::InicializaFiltro()
{
    // A composer that exists is kept, with the conditions set in it, until PrepararDicionario
    // deactivates the dictionary. This also keeps the extra fields below from being added twice.
    if (FDicionario->FilterObj())
        return;
    // When activation fails there is simply no composer; the callers test the pointer from
    // Construtor() before using it.
    if (!FDicionario->Activate(false) || !FDicionario->FilterObj())
        return;
    AdicionarCamposFiltroAvancado(*FDicionario->FilterObj());
}

void TF_ZeqRelUsuario::VBB_FiltroClick()
{
    InicializaFiltro();
    TConstrutorDeFiltro *construtor = Construtor();
    // When Executar returns false, the icon and the result on screen stay as they were.
    if (construtor && construtor->Executar()) {
        // Icon 0 stands for an empty condition and 1 for one in force; AplicarRelatorio follows
        // the same convention.
        VBB_Filtro->setIcon(IconeFiltro(construtor->LinhaRetornoSQL.trimmed().isEmpty() ? 0 : 1));
        AbreRelatorio();
    }
    Botoes();
}

void TF_ZeqRelUsuario::AbreRelatorio()
{
    // The earlier result is closed before FSentenca is replaced, so the grid does not show old
    // rows against a new statement.
    FecharResultado();
    MostrarPaginas();
    const TConstrutorDeFiltro *construtor = Construtor();
    // Without a composer the statement is built with an empty condition and a Limite of 0.
    FEscolha.Condicao = construtor ? construtor->Resultado : QString();
    FEscolha.Limite = construtor ? construtor->Limite : 0;
    FSentenca = MontarRelatorioAvancado(FEscolha, TDialeto::DaConexao(AliasPadrao));
    grdDados->setModel(FResultado.get());
    try {
        AbrirRelatorio(*FResultado, AliasPadrao, FSentenca.SQL, 0);
    } catch (const ERecusa &) {
        // A statement the server cannot prepare: back to the fields.
        FVoltando = true;
        RelatorioUsuarioPage->setCurrentWidget(TabCampos);
        // The handler is held off by FVoltando, so UltimaTab has to be set by hand. Left on
        // TabRelatorio, it would make the next change of page look like leaving the report.
        UltimaTab = TabCampos;
        FVoltando = false;
        Botoes();
        throw;
    }
    // The columns of the marked fields, under their captions, in the
    // statement's order; whatever else the statement reads stays hidden.
    MostrarColunasRelatorio(*grdDados, *FResultado, FSentenca);
}

// ---- Print, export, storing

void TF_ZeqRelUsuario::VBB_ImprimirClick()
{
    const TConstrutorDeFiltro *construtor = Construtor();
    PrintCxGrid(*grdDados, edtTitulo->text(), construtor ? construtor->LinhaApres : QString(), true, 30000, 0);
}

void TF_ZeqRelUsuario::BT_ExportarClick()
{
    ExportaCxGrid(*grdDados, true, QStringLiteral("XLS"));
}

QList<TCampoEscolhido> TF_ZeqRelUsuario::Lista_Campo() const
{
    // On the report page a field's place is its column's rank as the clerk
    // sees the columns; elsewhere its position.
    QStringList colunas;
    // With any other page in front, or with no open result, colunas stays empty, and lugar takes
    // that as the sign to use the stored position.
    if (RelatorioUsuarioPage->currentWidget() == TabRelatorio && FResultado->Ativo())
        for (const QString &coluna : ColunasVisiveis(*grdDados))
            colunas.append(coluna.toUpper());
    const auto lugar = [&colunas](const QString &nome, int posicao) {
        if (colunas.isEmpty())
            return posicao;
        const qsizetype coluna = colunas.indexOf(nome.toUpper());
        // A field without a visible column goes after all the visible ones. With three columns
        // shown they rank 0 to 2, and a hidden field with position 1 gets 3 + 1 = 4. Names are
        // compared in upper case on both sides.
        return coluna >= 0 ? int(coluna) : int(colunas.size()) + posicao;
    };
    QList<TCampoEscolhido> lista;
    for (const TCampoDicionario &campo : FEscolha.Cadastro)
        if (campo.Selecionar)
            lista.append({campo.Nome, lugar(campo.Nome, campo.Posicao), false, TTipoCampoLista::Cadastro});
    // Accounts and tributes have their place in the list being built as their number: after two
    // marked register fields, the first marked account gets 2 and the next one 3.
    for (const TContaRelatorio &conta : FEscolha.Contas)
        if (conta.Selecionar)
            lista.append({QString::number(conta.Conta), int(lista.size()), false, TTipoCampoLista::Conta});
    for (const TTributoRelatorio &tributo : FEscolha.Tributos)
        if (tributo.Selecionar)
            lista.append({tributo.Tributo, int(lista.size()), false, TTipoCampoLista::Tributo});
    const auto campos = [&](const TListaCampos &origem, TTipoCampoLista tipo) {
        for (const TCampoRelatorio &campo : origem)
            if (campo.Selecionar)
                lista.append({campo.Campo, lugar(campo.Campo, campo.Posicao), false, tipo});
    };
    campos(FEscolha.Carnes, TTipoCampoLista::Carne);
    campos(FEscolha.Adicionais, TTipoCampoLista::Adicional);
    campos(FEscolha.Parcelas, TTipoCampoLista::Parcela);
    return lista;
}

void TF_ZeqRelUsuario::VBB_ArquivoClick()
{
    // This is about fields on offer, not fields marked. With an empty register list, storing goes
    // on only if the additional fields' page is visible and has something in it.
    if (FEscolha.Cadastro.isEmpty()) {
        const bool adicionais = PaginaVisivel(tbCamposAdicionais);
        if (adicionais && FEscolha.Adicionais.isEmpty())
            throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Não é possível arquivar um relatório sem campos do "
                                                                   "cadastro e Campos Adicionais para serem selecionados"));
        if (!adicionais)
            throw ERecusa(QStringLiteral("Atenção"),
                          QStringLiteral("Não é possível arquivar um relatório sem campos do cadastro para serem "
                                         "selecionados"));
    }
    TF_Rel_Usuario_Arquivar janela(u'A', QStringLiteral("Avançado"), this);
    janela.Lista_Campos = Lista_Campo();
    EntregarFiltro(janela, Construtor());
    janela.exec();
    // The current choice is replaced just when the window asks for a load and hands over a report;
    // closing it otherwise leaves the marks alone.
    if (janela.Carregar && janela.Relatorio)
        AplicarRelatorio(*janela.Relatorio);
}

// A loaded report: its condition made again for the composer, its marks
// in the register, carnê, additional and instalment lists (an item whose
// field is gone is skipped) and its tributes and accounts.
void TF_ZeqRelUsuario::AplicarRelatorio(const TRelatorioCarregado &relatorio)
{
    // The composer has to exist first, because the stored condition is worked out against it. That
    // is done before any mark is cleared, so an exception there leaves the present choice whole.
    InicializaFiltro();
    TConstrutorDeFiltro *construtor = Construtor();
    const QString condicao =
        construtor ? CondicaoDoRelatorio(relatorio.Relatorio, *construtor).trimmed() : QString();
    FecharResultado();
    // Goes with the -1 that Desmarcar gives each Posicao: no position is in use until the stored
    // items are applied.
    MaxPosicao = -1;
    relava_jan::Desmarcar(FEscolha.Cadastro);
    relava_jan::Desmarcar(FEscolha.Carnes);
    relava_jan::Desmarcar(FEscolha.Adicionais);
    relava_jan::Desmarcar(FEscolha.Parcelas);
    relava_jan::Desmarcar(FEscolha.Tributos);
    relava_jan::Desmarcar(FEscolha.Contas);
    // The stored items below bring a mark and a position but set no "Dados Associados", so it goes
    // back to a value derived from the field: off where PossuiVal is true, on elsewhere.
    for (TCampoDicionario &campo : FEscolha.Cadastro)
        campo.DadosRelativos = !campo.PossuiVal;
    DevolverFiltro(construtor, relatorio, condicao);
    VBB_Filtro->setIcon(IconeFiltro(condicao.isEmpty() ? 0 : 1));
    const auto marcarLista = [](TListaCampos &lista, const TItemRelatorioRapido &item) {
        for (TCampoRelatorio &campo : lista)
            if (campo.Campo == item.Campo) {
                campo.Selecionar = true;
                campo.Posicao = item.Posicao;
            }
    };
    // Tipo picks the list to search and the name must match exactly. Other types fall through to
    // default and are ignored.
    for (const TItemRelatorioRapido &item : relatorio.Itens) {
        switch (item.Tipo) {
        case 0:
            for (TCampoDicionario &campo : FEscolha.Cadastro)
                if (campo.Nome == item.Campo) {
                    campo.Selecionar = true;
                    campo.Posicao = item.Posicao;
                }
            break;
        case 1: marcarLista(FEscolha.Carnes, item); break;
        case 2: marcarLista(FEscolha.Adicionais, item); break;
        case 3: marcarLista(FEscolha.Parcelas, item); break;
        default: break;
        }
    }
    // A skipped item can leave a hole in the stored positions, for example 0, 2, 3 when the field
    // at 1 is gone. The four lists go in together because they share one numbering, and the result
    // becomes the new MaxPosicao.
    MaxPosicao = CompactarPosicoes(FEscolha.Cadastro, FEscolha.Carnes, FEscolha.Parcelas, FEscolha.Adicionais);
    for (TTributoRelatorio &tributo : FEscolha.Tributos)
        tributo.Selecionar = relatorio.Tributos.contains(tributo.Tributo);
    // Accounts are compared as text, in the form Lista_Campo gives them: account 12 matches "12".
    for (TContaRelatorio &conta : FEscolha.Contas)
        conta.Selecionar = relatorio.Contas.contains(QString::number(conta.Conta));
    // The marks were written straight into FEscolha, past the grids, so the pages have to be
    // loaded again to show them.
    RecarregarTodas();
    Botoes();
}

// "Todos" and "Nenhum": every row of the list of the page shown.
void TF_ZeqRelUsuario::Selecao(bool marcar)
{
    TPaginaLista *pagina = PaginaDe(RelatorioUsuarioPage->currentWidget());
    if (!pagina)
        return;
    FSincronizando = true;
    // Rows already in the wanted state are passed over, so a marked field keeps its position and
    // does not take a second one. The others are handled in list order.
    for (int l = 0; l < pagina->Quantidade(); ++l)
        if (pagina->Marcado(l) != marcar)
            pagina->Marcar(l, marcar);
    FSincronizando = false;
    // Marcar changes FEscolha and not the grid, so the rows are copied again in one go at the end.
    Recarregar(*pagina);
    Botoes();
}

void TF_ZeqRelUsuario::Botoes()
{
    const bool relatorio = RelatorioUsuarioPage->currentWidget() == TabRelatorio;
    // Vazio is asked of an active result only; with none open the second half is not evaluated.
    const bool dados = FResultado->Ativo() && !FResultado->Vazio();
    VBB_Filtro->setVisible(relatorio);
    VBB_Imprimir->setVisible(relatorio);
    BT_Exportar->setVisible(relatorio);
    VBB_Imprimir->setEnabled(dados);
    BT_Exportar->setEnabled(dados);
    btnSelecionar->setVisible(!relatorio);
    VBB_Arquivo->setVisible(!relatorio);
    // Hidden as well when there are no complementary tables, since the menu then has nothing in
    // it.
    btnOpcoes->setVisible(!relatorio && !mnuTabelas->actions().isEmpty());
    // Expanding and collapsing make sense just with the report in front, grouped by some column
    // and with rows to show. NovaGradeResultado was given a callback to this method, which brings
    // the buttons up to date from the grid's side.
    const bool grupos = relatorio && grdDados->Agrupada() && dados;
    btnExpandir->setVisible(grupos);
    btnRetrair->setVisible(grupos);
}
