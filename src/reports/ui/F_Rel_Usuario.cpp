/*
 * Lets the clerk tick dictionary fields on one page and shows the report built from them on
 * another. FCampos holds the choices; FLista is the grid's copy of them, row for row, and
 * ListaMudou carries ticks back while FSincronizando mutes the window's own writes. Entering the
 * report page leads through VBB_FiltroClick, which asks for the condition, to AbrirResultado,
 * which builds the SQL from FCampos and FVFiltro. A stored report comes in through
 * AplicarRelatorio, which replaces fields and condition together. Botoes recomputes the buttons
 * after these steps.
 */
#include "F_Rel_Usuario.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "BancoSQL.h"
#include "CamposDicionario.h"
#include "CatalogoBanco.h"
#include "ConfAcessos.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Rel_Usuario_Arquivar.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "GradeRelatorioUsuario.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "ListaMarcavel.h"
#include "MenuGrade.h"
#include "ParametrosRelatorio.h"
#include "RelatorioRapido.h"
#include "ServicosDicionario.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace relusujan {

const QString Titulo = QStringLiteral("Relatório do Usuário");
const QString Tabela = QStringLiteral("KOLT_LDIVIDA");

// The columns of the field list.
const QString cDescricao = QStringLiteral("Descricao_Campo");
const QString cNome = QStringLiteral("Nome");
const QString cDadosRelativos = QStringLiteral("Dados_Relativos");
const QString cSelecionar = QStringLiteral("Selecionar");
const QString cPosicao = QStringLiteral("Posicao");
const QString cPossuiVal = QStringLiteral("PossuiVal");

} // namespace relusujan

// The order matters: the access rights are read before Botoes uses them, and MontarJanela creates
// the tabs and grids that PrepararDicionario fills.
TF_Rel_Usuario::TF_Rel_Usuario(QWidget *pai)
    : TJanelaRelatorioUsuario(relusujan::Titulo, QStringLiteral("qryRelatorio"), pai)
    , FLista(std::make_unique<TListaMarcavel>(QStringLiteral("cdsCampos")))
{
    setObjectName(QStringLiteral("F_Rel_Usuario"));
    // Checked before any widget is built. The clerk reads the reason in the message; the exception
    // then ends the construction, so no half-made window is left.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_RELATORIO_RAPIDO"))) {
        Dialogos().Mensagem(
            QStringLiteral("Atenção!!!"),
            QStringLiteral("Para que esta tela funcione corretamente é necessário a versão 7.2 do Sistema UVE!"),
            IDialogos::TIcone::Aviso);
        throw EAbortado(QStringLiteral("Tabela UVE_RELATORIO_RAPIDO ausente."));
    }
    const QString modulo = Info.Modulo;
    // The module's name begins each key, so rights are kept per module. Two keys are read in two
    // ways: ConferirChaves gives the value kept for the audit calls, ConferirChave the yes or no
    // that Botoes uses to enable a button.
    PESQ_Chave = ConfAcessos1().ConferirChaves(modulo + QStringLiteral("_PESQ_RRAPI"));
    EXPT_Chave = ConfAcessos1().ConferirChaves(modulo + QStringLiteral("_EXPT_RRAPI"));
    PESQ_Chave2 = ConfAcessos1().ConferirChaves(modulo + QStringLiteral("_PESQ_RELRA"));
    EXPT_Acesso = ConfAcessos1().ConferirChave(modulo + QStringLiteral("_EXPT_RRAPI"));
    GERE_Acesso2 = ConfAcessos1().ConferirChave(modulo + QStringLiteral("_PESQ_RELRA"));
    MontarJanela();
    PrepararDicionario();
    PadronizadxGrid(grdRelatorio);
    Botoes();
    resize(960, 600);
}

TF_Rel_Usuario::~TF_Rel_Usuario() = default;

QString TF_Rel_Usuario::NomeAuditoria() const
{
    // An empty AuditStr becomes "Simples", so the audit texts and the storing window always get a
    // name.
    return AuditStr.isEmpty() ? QStringLiteral("Simples") : AuditStr;
}

// ---- The window

void TF_Rel_Usuario::MontarJanela()
{
    pgcRelatorioUsuario = new QTabWidget(this);
    pgcRelatorioUsuario->setObjectName(QStringLiteral("pgcRelatorioUsuario"));

    grdCamposCadastro = new TGradeKolt(pgcRelatorioUsuario);
    grdCamposCadastro->setObjectName(QStringLiteral("grdCamposCadastro"));
    pgcRelatorioUsuario->addTab(grdCamposCadastro, QStringLiteral("&Campos do Cadastro"));

    auto *paginaRelatorio = new QWidget(pgcRelatorioUsuario);
    grdRelatorio = NovaGradeResultado(paginaRelatorio, QStringLiteral("grdRelatorio"), btnExpandirRel, btnRetrairRel,
                                      [this] { Botoes(); });
    auto *expandir = new QHBoxLayout;
    expandir->addStretch();
    expandir->addWidget(btnExpandirRel);
    expandir->addWidget(btnRetrairRel);
    auto *layoutRelatorio = new QVBoxLayout(paginaRelatorio);
    layoutRelatorio->setContentsMargins(0, 0, 0, 0);
    layoutRelatorio->addLayout(expandir);
    layoutRelatorio->addWidget(grdRelatorio, 1);
    pgcRelatorioUsuario->addTab(paginaRelatorio, QStringLiteral("&Relatório"));

    VBB_Arquivo = NovoBotaoRelatorio(this, TBotaoRelatorio::Arquivo);
    BT_Exportar = NovoBotaoRelatorio(this, TBotaoRelatorio::Exportar);
    VBB_Filtro = NovoBotaoRelatorio(this, TBotaoRelatorio::Filtro);
    VBB_Imprimir = NovoBotaoRelatorio(this, TBotaoRelatorio::Imprimir);
    VBB_Fechar = NovoBotaoRelatorio(this, TBotaoRelatorio::Fechar);
    chkTodos = new QCheckBox(QStringLiteral("Carregar Todos os Registros"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    chkTodos->setChecked(true);

    auto *barra = new QHBoxLayout;
    barra->addWidget(VBB_Arquivo);
    barra->addWidget(chkTodos);
    barra->addStretch();
    for (QPushButton *b : {BT_Exportar, VBB_Filtro, VBB_Imprimir, VBB_Fechar})
        barra->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcRelatorioUsuario, 1);
    layout->addLayout(barra);

    // Connected after both pages were added, because adding the first page to a QTabWidget already
    // changes its current index. FVoltando mutes the change that pgcRelatorioUsuarioChange makes
    // itself when it sends the clerk back.
    connect(pgcRelatorioUsuario, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (!FVoltando)
            ExecutarAcao(this, [this, pagina] { pgcRelatorioUsuarioChange(pagina); }, relusujan::Titulo);
    });
    connect(VBB_Filtro, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { VBB_FiltroClick(); }, relusujan::Titulo); });
    connect(VBB_Arquivo, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { VBB_ArquivoClick(); }, relusujan::Titulo); });
    connect(VBB_Imprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { VBB_ImprimirClick(); }, relusujan::Titulo); });
    connect(BT_Exportar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_ExportarClick(); }, relusujan::Titulo); });
    connect(VBB_Fechar, &QPushButton::clicked, this, &QWidget::close);
    // The tick decides how many rows are fetched, so an open result is read again. A closed one
    // stays closed and picks the tick up when it is next opened.
    connect(chkTodos, &QCheckBox::toggled, this, [this] {
        ExecutarAcao(this, [this] {
            if (FResultado->Ativo())
                AbrirResultado();
        }, relusujan::Titulo);
    });
}

// ---- The field list

void TF_Rel_Usuario::PrepararDicionario()
{
    using namespace relusujan;
    pgcRelatorioUsuario->setCurrentIndex(tabCampos);
    // The engine is switched off while its table, key and filter are replaced, and activated again
    // at the end.
    FDicionario->Deactivate();
    FCampos.Preparar(AliasPadrao, Tabela);

    TListaMarcavel &lista = *FLista;
    // The old columns go first, so that preparing the list again does not add them a second time.
    lista.Fechar();
    lista.RemoverCampos();
    lista.AdicionarCampo(NovoCampo(cDescricao, QMetaType::QString, QStringLiteral("Descrição do Campo"), true, 100, 40));
    lista.AdicionarCampo(NovoCampo(cNome, QMetaType::QString, QStringLiteral("Nome do Campo"), true, 30, 16));
    lista.AdicionarCampo(NovoCampo(cDadosRelativos, QMetaType::Bool, QStringLiteral("Dados Associados")));
    lista.AdicionarCampo(NovoCampo(cSelecionar, QMetaType::Bool, QStringLiteral("Selecionar")));
    lista.AdicionarCampo(NovoCampo(cPosicao, QMetaType::Int, QStringLiteral("Posição"), false));
    lista.AdicionarCampo(NovoCampo(cPossuiVal, QMetaType::Bool, QStringLiteral("Possui Valor"), false));
    // "Selecionar" can be ticked in each row. "Dados Associados" needs Tipo 0 and PossuiVal false:
    // a row with Tipo 1 can be selected for the report but refuses this second tick. A row beyond
    // the end of FCampos refuses it too.
    lista.DefinirEditaveis({cDadosRelativos, cSelecionar}, [this](int linha, const QString &coluna) {
        // "Dados Associados" only for a field described elsewhere.
        return coluna.compare(cSelecionar, Qt::CaseInsensitive) == 0
               || (linha < FCampos.Campos().size() && FCampos.Campos().at(linha).Tipo == 0
                   && !FCampos.Campos().at(linha).PossuiVal);
    });
    lista.CriarDados();
    PreencherLista();
    grdCamposCadastro->setModel(&lista);
    grdCamposCadastro->DefinirEstiloColuna(cDadosRelativos, TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdCamposCadastro->DefinirEstiloColuna(cSelecionar, TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    // The drawing gets a pointer straight into FCampos, not a copy, so it must not be kept after
    // the field list changes. Rows beyond the end give null.
    DesenharCamposDicionario(*grdCamposCadastro, {cDescricao, cNome}, [this](int linha) {
        return linha < FCampos.Campos().size() ? &FCampos.Campos().at(linha) : nullptr;
    });
    grdCamposCadastro->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Connected after the first fill, which therefore raises no call. UniqueConnection keeps a
    // repeated preparation from handling one tick twice.
    connect(&lista, &QAbstractItemModel::dataChanged, this, &TF_Rel_Usuario::ListaMudou, Qt::UniqueConnection);

    // The composer gets the register's dictionary fields; the engine's own
    // data set is not shown, so it reads no debt.
    FVFiltro = QStringLiteral("0=0");
    FDicionario->Table = Tabela;
    FDicionario->KeyField = QStringLiteral("D019");
    FDicionario->Compet.clear();
    FDicionario->Suplementar.clear();
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FDicionario->SetCamposAdicionais(QString());
    FDicionario->SetExternalFilter(QStringLiteral("A.D000 = -1"));
    FDicionario->Activate(false);
    Botoes();
}

// Rebuilds the grid's copy from FCampos, one row per field and in the same order. ListaMudou and
// the lambdas given to the grid use the row number as an index into FCampos, so sorting or
// skipping rows here would tie ticks to the wrong fields.
void TF_Rel_Usuario::PreencherLista()
{
    using namespace relusujan;
    // The writes below raise dataChanged; without the flag ListaMudou would take half-filled rows
    // for ticks of the clerk.
    FSincronizando = true;
    TListaMarcavel &lista = *FLista;
    lista.Esvaziar();
    for (const TCampoDicionario &campo : FCampos.Campos()) {
        lista.Adicionar();
        lista.DefinirValor(cDescricao, campo.Descricao);
        lista.DefinirValor(cNome, campo.Nome);
        lista.DefinirValor(cDadosRelativos, campo.DadosRelativos);
        lista.DefinirValor(cSelecionar, campo.Selecionar);
        lista.DefinirValor(cPosicao, campo.Posicao);
        lista.DefinirValor(cPossuiVal, campo.PossuiVal);
        lista.Gravar();
    }
    lista.Primeiro();
    FSincronizando = false;
}

// A tick of the grid: the field list follows it, and every row shows the
// positions as they now stand.
void TF_Rel_Usuario::ListaMudou(const QModelIndex &de, const QModelIndex &ate)
{
    using namespace relusujan;
    // The positions written further down raise the same signal again; this return stops the method
    // from calling itself through them.
    if (FSincronizando)
        return;
    TListaMarcavel &lista = *FLista;
    const int colSelecionar = lista.IndiceCampo(cSelecionar);
    const int colDados = lista.IndiceCampo(cDadosRelativos);
    FSincronizando = true;
    // One signal can cover a block of cells, so the whole range is walked. Columns other than the
    // two tick columns are passed over.
    for (int linha = de.row(); linha <= ate.row() && linha < FCampos.Campos().size(); ++linha) {
        for (int coluna = de.column(); coluna <= ate.column(); ++coluna) {
            const bool valor = lista.index(linha, coluna).data(Qt::EditRole).toBool();
            // A selection goes through Marcar, as it also concerns the positions; the other tick
            // is a plain flag and is stored directly.
            if (coluna == colSelecionar)
                FCampos.Marcar(linha, valor);
            else if (coluna == colDados)
                FCampos.Campos()[linha].DadosRelativos = valor;
        }
    }
    // One tick can move the positions of other rows, so the whole list is compared and only
    // differing cells are written: a cell showing 3 where FCampos now says 2 is rewritten as 2.
    for (int linha = 0; linha < FCampos.Campos().size(); ++linha) {
        if (lista.index(linha, lista.IndiceCampo(cPosicao)).data(Qt::EditRole).toInt()
            != FCampos.Campos().at(linha).Posicao)
            lista.Escrever(linha, cPosicao, FCampos.Campos().at(linha).Posicao);
    }
    // Commits a row still being edited, so the list is back in its resting state before the flag
    // is released.
    if (lista.Estado() != TEstadoDados::Navegacao)
        lista.Gravar();
    FSincronizando = false;
    // The cells are drawn from FCampos, so the whole view is repainted, not just the cells that
    // the model reported.
    grdCamposCadastro->viewport()->update();
    Botoes();
}

// ---- Pages and the report

void TF_Rel_Usuario::pgcRelatorioUsuarioChange(int pagina)
{
    if (pagina == tabRelatorio) {
        // With no field chosen there is nothing to select. The clerk is put back on the last page
        // first, under FVoltando, and only then is the refusal thrown, so the window is already
        // consistent when the message appears.
        if (!FCampos.Selecionados()) {
            FVoltando = true;
            pgcRelatorioUsuario->setCurrentIndex(UltimaTab);
            FVoltando = false;
            Botoes();
            throw ERecusa(QStringLiteral("Atenção!!!"),
                          QStringLiteral("Selecione ao menos um campo do cadastro para efetuar o relatório!"));
        }
        // UltimaTab is set before the filter is asked for, so giving up the composer leaves the
        // clerk on the report page, with no result open and printing disabled.
        UltimaTab = pagina;
        Botoes();
        VBB_FiltroClick();
    } else {
        // The fields may be ticked anew from here on, so the result built from the old choice is
        // closed.
        FecharResultado();
        UltimaTab = pagina;
    }
    Botoes();
}

void TF_Rel_Usuario::VBB_FiltroClick()
{
    TConstrutorDeFiltro *construtor = Construtor();
    // Giving up the composer changes nothing: the open result, the condition and the icon stay as
    // they were.
    if (!construtor || !construtor->Executar())
        return;
    FecharResultado();
    FVFiltro = construtor->LinhaRetornoSQL.trimmed();
    const QString inicio = QStringLiteral("Formulário: ") + NomeAuditoria();
    if (!FVFiltro.isEmpty()) {
        VBB_Filtro->setIcon(IconeFiltro(1));
        // Only the audit text is cut; FVFiltro keeps the full condition. With the name "Simples"
        // the text before the condition takes 43 characters, so a condition of 211 still fits with
        // its closing quote and a longer one loses its end.
        AuditarAcessoNoPrograma(PESQ_Chave,
                                (inicio + QStringLiteral(" || Utilizou o Filtro: \"") + FVFiltro + u'"').left(255));
    } else {
        VBB_Filtro->setIcon(IconeFiltro(0));
        FVFiltro = QStringLiteral("0=0");
        AuditarAcessoNoPrograma(PESQ_Chave, (inicio + QStringLiteral(" || Desativou o Filtro")).left(255));
    }
    // From the fields page the condition is only kept; the report is read when its page is open.
    if (pgcRelatorioUsuario->currentIndex() == tabRelatorio)
        AbrirResultado();
    Botoes();
}

void TF_Rel_Usuario::AbrirResultado()
{
    TOpcoesRelatorioUsuario opcoes;
    opcoes.Modulo = Info.Modulo;
    opcoes.Competencia = Info.Competencia;
    // "0=0" is this window's mark for no filter. It is turned into an empty text here, so the
    // builder does not receive it as a real condition.
    opcoes.Filtro = FVFiltro == QLatin1String("0=0") ? QString() : FVFiltro;
    // Built first, because its SQL opens the result and MostrarColunasRelatorio needs the same
    // sentence to set up the columns. Those can be shown only once the result is open and
    // formatted.
    FSentenca = MontarRelatorioUsuario(FCampos.Campos(), opcoes, AliasPadrao);
    grdRelatorio->setModel(FResultado.get());
    AbrirRelatorio(*FResultado, AliasPadrao, FSentenca.SQL, chkTodos->isChecked() ? 0 : LinhasPorPaginaGrandes());
    FormatarResultadoRapido(*FResultado);
    MostrarColunasRelatorio(*grdRelatorio, *FResultado, FSentenca);
    Botoes();
}

// ---- Storing and loading

void TF_Rel_Usuario::VBB_ArquivoClick()
{
    // On the report page the stored order follows the columns as the clerk
    // arranged them.
    const QStringList colunas = pgcRelatorioUsuario->currentIndex() == tabRelatorio && FResultado->Ativo()
                                    ? ColunasVisiveis(*grdRelatorio)
                                    : QStringList();
    TF_Rel_Usuario_Arquivar janela(u'S', NomeAuditoria(), this);
    janela.Lista_Campos = FCampos.Escolhidos(colunas);
    EntregarFiltro(janela, Construtor());
    janela.exec();
    // Both are needed: the clerk chose to load and a report was really read. It is applied while
    // janela still exists, since the report is reached through it.
    if (janela.Carregar && janela.Relatorio)
        AplicarRelatorio(*janela.Relatorio);
}

void TF_Rel_Usuario::AplicarRelatorio(const TRelatorioCarregado &relatorio)
{
    TConstrutorDeFiltro *construtor = Construtor();
    // The condition is made again from the stored rows before anything
    // changes: a refused one leaves the window as it was.
    const QString condicao =
        construtor ? CondicaoDoRelatorio(relatorio.Relatorio, *construtor).trimmed() : QString();
    // The open result belongs to the old fields and is not read again here; the clerk gets the
    // loaded report by entering its page or confirming the filter.
    FecharResultado();
    // The stored items must reach FCampos before PreencherLista, which copies from it.
    FCampos.AplicarItens(relatorio.Itens);
    PreencherLista();
    DevolverFiltro(construtor, relatorio, condicao);
    VBB_Filtro->setIcon(IconeFiltro(condicao.isEmpty() ? 0 : 1));
    // Without a stored condition, or without a composer to rebuild it, the window falls back to
    // its mark for no filter, and the icon above follows the same test.
    FVFiltro = condicao.isEmpty() ? QStringLiteral("0=0") : condicao;
    grdCamposCadastro->viewport()->update();
    Botoes();
}

// ---- Print and export

void TF_Rel_Usuario::VBB_ImprimirClick()
{
    // Read before printing starts and copied into the lambda, so the setup below needs no further
    // look at the parameters.
    const bool competencia = TParametrosRelatorio::Ler().CompetenciaNoCabecalho;
    PrintGridCom(*grdRelatorio, true, 1, [competencia](TImpressaoGrade &impressao) {
        impressao.Paisagem = true;
        impressao.FonteCabecalho = QFont();
        impressao.FonteCabecalho.setPointSize(9);
        impressao.FonteCabecalho.setBold(true);
        impressao.MargemSuperior = 25000;
        impressao.MargemInferior = 12700;
        impressao.MarcaDAgua = Info.Cliente.MarcaDAgua;
        impressao.Cabecalho.Esquerda = Info.Usuario;
        // The parts are joined with a carriage return, so each one stands on its own line of the
        // heading.
        impressao.Cabecalho.Centro = QStringList{Info.Cliente.ClienteExtenso, Info.ModuloExtenso, Info.Titulo2,
                                                 Info.Titulo3,
                                                 QStringLiteral("Relatório do Cadastro do ") + Info.Modulo}
                                         .join(u'\r');
        impressao.Cabecalho.Direita = Info.NomeComputador;
        // The period is added as a second line under the computer's name, only when the parameters
        // ask for it.
        if (competencia)
            impressao.Cabecalho.Direita += u'\r' + Compete_Extenso(Info.Competencia, false);
        impressao.Rodape.Esquerda = QStringLiteral("QELM for Windows");
        impressao.Rodape.Centro = QStringLiteral("Página [Page #] de [Total Pages]");
        impressao.Rodape.Direita = TextoCelula(ServerNow());
    });
    // Reached only when PrintGridCom returns, so an exception while printing leaves no entry.
    AuditarAcessoNoPrograma(EXPT_Chave, QStringLiteral("Formulário: ") + NomeAuditoria()
                                            + QStringLiteral(" || Imprimiu o Relatório de Usuário."));
}

void TF_Rel_Usuario::BT_ExportarClick()
{
    const QString arquivo = ExportaGride(*grdRelatorio, true, QStringLiteral("XLS"));
    // Written also when the clerk gave up choosing a file.
    AuditarAcessoNoPrograma(EXPT_Chave, (QStringLiteral("Formulário: ") + NomeAuditoria()
                                         + QStringLiteral(" || Criou arquivo ") + arquivo)
                                            .left(255));
}

// ---- Buttons

void TF_Rel_Usuario::Botoes()
{
    // Works the buttons out anew from the page, the rights and the result, so it can be called
    // after any step and in any number. Storing depends on its right alone, while exporting needs
    // its right and the report page.
    const bool relatorio = pgcRelatorioUsuario->currentIndex() == tabRelatorio;
    VBB_Arquivo->setEnabled(GERE_Acesso2);
    BT_Exportar->setEnabled(EXPT_Acesso && relatorio);
    VBB_Imprimir->setEnabled(relatorio && FResultado->Ativo() && !FResultado->Vazio());
    chkTodos->setVisible(relatorio);
    // Expanding and collapsing make sense only for a grouped grid with rows. Vazio is asked only
    // after Ativo has confirmed an open result.
    const bool grupos = relatorio && grdRelatorio->Agrupada() && FResultado->Ativo() && !FResultado->Vazio();
    btnExpandirRel->setVisible(grupos);
    btnRetrairRel->setVisible(grupos);
}
