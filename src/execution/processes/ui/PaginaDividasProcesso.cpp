/*
 * Lists the debts of one execution process and lets the clerk edit, remove, re-add, deduct and
 * inspect them. MostrarProcesso is the entry: it activates the debt dictionary once, reads the
 * process into FProcesso and filters the grid by it. Fixed tabs load their data when entered,
 * while generated tabs follow the dictionary's record. Two independent edit cycles, one for the
 * debt and one for a detail's due date, drive saving, and Botoes recomputes the buttons from the
 * cycles, the rights, FProcesso and the current tab.
 */
#include "PaginaDividasProcesso.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "CampoData.h"
#include "Constantes.h"
#include "DetalhesDividaProcesso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FrameAcordosDivida.h"
#include "FrameCoResponsaveis.h"
#include "Frame_Ocorrencias.h"
#include "FuncoesTexto.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "LigacaoCampos.h"
#include "ItensGrade.h"
#include "PaginasDicionario.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"
#include "frmAditamentos.h"
#include "frmDeducao.h"
#include "frmDetalheAditamento.h"
#include "frmPadraoSelecao.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pagina_dividas {

// The object name is read as Latin-1, so nome should stay plain ASCII; imagem is the index that
// ImgBotao takes for the picture.
QPushButton *Botao(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

// A status outside the known list is shown as its number instead of indexing past the end: -1
// gives "-1".
QString StatusDetalhe(int status)
{
    return status >= 0 && status < vt_Status_DetalhesDivida.Count() ? vt_Status_DetalhesDivida.Texto(status)
                                                                     : QString::number(status);
}

// The three bytes are equal, so red-first and blue-first orders give the same number: 192 * 65536
// + 192 * 256 + 192 = 12632256.
const QColor Cinza(0xC0, 0xC0, 0xC0);   // 12632256

} // namespace pagina_dividas

using namespace pagina_dividas;

// The order matters here. Rights come first because the edit cycles and Botoes use them, then the
// tabs and buttons, then the cycles, and the first Botoes comes last because it touches the
// widgets of every group. The dictionary is not activated yet; that waits for the first
// MostrarProcesso.
TPaginaDividasProcesso::TPaginaDividasProcesso(QWidget *pai)
    : QWidget(pai)
    , FExcluidas(QStringLiteral("qryDividasExcluidas"))
    , FDetalhesLista(QStringLiteral("qryDetalhesDivida"))
{
    setObjectName(QStringLiteral("PaginaDividasProcesso"));
    // The rights are read once per page, so a change in them while the page lives is not noticed.
    FGerencia = Acessos().Conferir(QStringLiteral("KOLT_GERE_PROEX"));
    FDeduc = Acessos().Conferir(QStringLiteral("KOLT_GERE_DEDUC"));
    FRemida = Acessos().Conferir(QStringLiteral("KOLT_GERE_REMIDA"));
    FCadiv = Acessos().Conferir(QStringLiteral("KOLT_GERE_CADIV"));
    FBadit = Acessos().Conferir(QStringLiteral("KOLT_GERE_BADIT"));

    pcDividas = new QTabWidget(this);
    pcDividas->setObjectName(QStringLiteral("pcDividas"));
    // FFixas remembers each fixed tab by its widget. SubPagina and Indice compare widgets instead
    // of positions, so the tabs that the dictionary generates later do not disturb the lookup.
    FFixas[spPrincipal] = MontarPrincipal();
    pcDividas->addTab(FFixas[spPrincipal], QStringLiteral("Informações &Principais"));
    FrameHistorico = new TFrame_Ocorrencias(pcDividas);
    FFixas[spHistorico] = FrameHistorico;
    pcDividas->addTab(FrameHistorico, QStringLiteral("H&istórico"));
    FFixas[spDetalhes] = MontarDetalhes();
    pcDividas->addTab(FFixas[spDetalhes], QStringLiteral("D&etalhes da Dívida"));
    FFixas[spAcordos] = MontarAcordos();
    pcDividas->addTab(FFixas[spAcordos], QStringLiteral("Acordos da Dívida"));
    FrameCoResponsaveis = new TFrameCoResponsaveis(pcDividas);
    FFixas[spCoResponsaveis] = FrameCoResponsaveis;
    pcDividas->addTab(FrameCoResponsaveis, QStringLiteral("Co-Responsáveis"));

    btDeducao = Botao(QStringLiteral("Deduçã&o"), "btDeducao", 24, this);
    btEditar = Botao(QStringLiteral("&Editar"), "btEditarDivida", 20, this);
    btSalvar = Botao(QStringLiteral("&Salvar"), "btSalvarDivida", 21, this);
    btCancelar = Botao(QStringLiteral("&Cancelar"), "btCancelarDivida", 23, this);
    btExcluir = Botao(QStringLiteral("E&xcluir"), "btExcluirDivida", 22, this);
    btReadicionar = new QToolButton(this);
    btReadicionar->setObjectName(QStringLiteral("btReadicionar"));
    btReadicionar->setText(QStringLiteral("&Readicionar"));
    // A click opens the menu at once; the button has no action of its own, only the two sources a
    // debt can be taken from.
    btReadicionar->setPopupMode(QToolButton::InstantPopup);
    ImgBotao(btReadicionar, 19);
    auto *menu = new QMenu(btReadicionar);
    QAction *excluida = menu->addAction(QStringLiteral("Dívida Excluída"));
    QAction *cobranca = menu->addAction(QStringLiteral("Dívida em Cobrança"));
    btReadicionar->setMenu(menu);
    btMemoria = Botao(QStringLiteral("&Memória"), "btMemoriaDivida", 30, this);
    auto *botoes = new QHBoxLayout;
    for (QWidget *b : std::initializer_list<QWidget *>{btDeducao, btEditar, btSalvar, btCancelar, btExcluir,
                                                        btReadicionar, btMemoria})
        botoes->addWidget(b);
    botoes->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pcDividas, 1);
    layout->addLayout(botoes);

    // Must come before the Botoes call below, which asks the cycle whether editing is enabled.
    LigarCiclos();
    connect(btDeducao, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Deducao(); }); });
    connect(btEditar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FCiclo.Editar(); }); });
    connect(btSalvar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FCiclo.Salvar(); }); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FCiclo.Cancelar(); }); });
    connect(btExcluir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Excluir(); }); });
    connect(excluida, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { ReadicionarExcluidas(); }); });
    connect(cobranca, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { AdicionarCobranca(); }); });
    connect(btMemoria, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Memoria(); }); });
    // Connected after the fixed tabs are added, since adding the first one already changes the
    // current index and would run SubPaginaMudou on a half-built page.
    connect(pcDividas, &QTabWidget::currentChanged, this,
            [this](int i) { ExecutarAcao(this, [this, i] { SubPaginaMudou(i); }); });
    // The dictionary may have no grid dataset at this point, which Botoes allows for by treating
    // it as a list without debts.
    Botoes();
}

// The QWidget base deletes the child widgets after this class's members are gone. A tab change
// signalled at that moment would reach a lambda that uses destroyed members, hence the disconnect
// while they still exist.
TPaginaDividasProcesso::~TPaginaDividasProcesso()
{
    // The tabs going away must not run the page's handlers.
    disconnect(pcDividas, nullptr, this, nullptr);
}

// Builds the process's debts above and the removed ones below. The lower grid gets its columns
// here but its model only in AbrirExcluidas, when the clerk first asks for that list.
QWidget *TPaginaDividasProcesso::MontarPrincipal()
{
    auto *pagina = new QWidget(pcDividas);
    grdDividas = new TGradeKolt(pagina);
    grdDividas->setObjectName(QStringLiteral("grdDividasProcesso"));
    // Whole rows and several at a time, because removing works on the set that DividasSelecionadas
    // collects.
    grdDividas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdDividas->setSelectionBehavior(QAbstractItemView::SelectRows);
    ckExcluidas = new QCheckBox(QStringLiteral("Exibir dívidas excluídas"), pagina);
    ckExcluidas->setObjectName(QStringLiteral("ckExcluidas"));
    grdExcluidas = new TGradeKolt(pagina);
    grdExcluidas->setObjectName(QStringLiteral("grdDividasExcluidas"));
    grdExcluidas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdExcluidas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdExcluidas->setVisible(false);
    FExcluidas.DefinirConexao(AliasPadrao);
    // ReadicionarExcluidas finds this column by name to learn which debts the selected rows stand
    // for, so the name must agree here, there and in the query.
    CampoLista(FExcluidas, QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("ID Dívida"));
    CampoLista(FExcluidas, QStringLiteral("IDA"), QMetaType::QString, QStringLiteral("IDA"));
    CampoLista(FExcluidas, QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Situação"));
    CampoLista(FExcluidas, QStringLiteral("EM_EXECUCAO"), QMetaType::QString, QStringLiteral("Em Execução"));
    CampoLista(FExcluidas, QStringLiteral("ANO_COBRANCA"), QMetaType::QString, QStringLiteral("Ano Cobrança"));
    CampoLista(FExcluidas, QStringLiteral("ANO_BASE"), QMetaType::QString, QStringLiteral("Ano Base"));
    CampoLista(FExcluidas, QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"));
    CampoLista(FExcluidas, QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição"));
    CampoLista(FExcluidas, QStringLiteral("DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor"));
    CampoLista(FExcluidas, QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"));
    CampoDinheiroLista(FExcluidas, QStringLiteral("VL_ATUAL"), QStringLiteral("Valor Atual"));
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdDividas, 2);
    layout->addWidget(ckExcluidas);
    layout->addWidget(grdExcluidas, 1);
    connect(ckExcluidas, &QCheckBox::toggled, this, [this](bool marcado) {
        ExecutarAcao(this, [this, marcado] {
            if (marcado)
                AbrirExcluidas();
            else
                FExcluidas.Fechar();
            // Changed last, so a list that fails to open does not bring up the grid.
            grdExcluidas->setVisible(marcado);
        });
    });
    return pagina;
}

// Builds the detail grid over FDetalhesLista, a dataset filled by hand from FDetalhes in
// CarregarDetalhes. Row i of one is entry i of the other; the colours, the due-date edit and the
// status change all rely on that.
QWidget *TPaginaDividasProcesso::MontarDetalhes()
{
    auto *pagina = new QWidget(pcDividas);
    lbBanda = new QLabel(pagina);
    lbBanda->setObjectName(QStringLiteral("lbBanda"));
    lbBanda->setAlignment(Qt::AlignCenter);
    grdDetalhes = new TGradeKolt(pagina);
    grdDetalhes->setObjectName(QStringLiteral("grdDetalhesDivida"));
    grdDetalhes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdDetalhes->setSelectionBehavior(QAbstractItemView::SelectRows);
    ckInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), pagina);
    ckInativos->setObjectName(QStringLiteral("ckInativos"));
    btEditarDetalhe = Botao(QStringLiteral("&Editar"), "btEditarDetalhe", 20, pagina);
    btAditamentos = Botao(QStringLiteral("Aditamentos"), "btAditamentos", 24, pagina);
    btDesativar = Botao(QStringLiteral("Desativar"), "btDesativar", 22, pagina);
    btImprimirDetalhe = Botao(QStringLiteral("&Imprimir"), "btImprimirDetalhe", 18, pagina);
    btSalvarDetalhe = Botao(QStringLiteral("&Salvar"), "btSalvarDetalhe", 21, pagina);
    btCancelarDetalhe = Botao(QStringLiteral("&Cancelar"), "btCancelarDetalhe", 23, pagina);
    // The due date's box with its label, shown only while it is typed.
    auto *vencimento = new QWidget(pagina);
    edVencimento = new QDateTimeEdit(vencimento);
    edVencimento->setObjectName(QStringLiteral("edVencimento"));
    // Prepares the box as a date field that can be empty; the cycle's Editar step puts the current
    // detail's date into it.
    PrepararCampoDataVazia(edVencimento);
    auto *rotulo = new QLabel(QStringLiteral("Vencimento"), vencimento);
    rotulo->setBuddy(edVencimento);
    auto *caixa = new QHBoxLayout(vencimento);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(rotulo);
    caixa->addWidget(edVencimento);

    auto *botoes = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btEditarDetalhe, btAditamentos, btDesativar, btImprimirDetalhe,
                                                        vencimento, btSalvarDetalhe, btCancelarDetalhe})
        botoes->addWidget(w);
    botoes->addStretch();
    botoes->addWidget(ckInativos);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(lbBanda);
    layout->addWidget(grdDetalhes, 1);
    layout->addLayout(botoes);

    // The order of these fourteen fields is the order of the values that CarregarDetalhes appends.
    // A field added or moved here needs the same change there, or values land under the wrong
    // headings.
    TConjuntoDados &l = FDetalhesLista;
    CampoLista(l, QStringLiteral("REF_PARCELA"), QMetaType::Int, QStringLiteral("Ref. Parcela"));
    CampoLista(l, QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela"));
    CampoLista(l, QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento"));
    CampoDinheiroLista(l, QStringLiteral("VALOR_IMPOSTO"), QStringLiteral("Imposto"));
    CampoDinheiroLista(l, QStringLiteral("VALOR_TAXA"), QStringLiteral("Taxas"));
    CampoDinheiroLista(l, QStringLiteral("VT_VLR_PRINCIPAL"), QStringLiteral("Principal"));
    CampoDinheiroLista(l, QStringLiteral("MULTA"), QStringLiteral("Multa"));
    CampoDinheiroLista(l, QStringLiteral("JUROS"), QStringLiteral("Juros"));
    CampoDinheiroLista(l, QStringLiteral("CORRECAO"), QStringLiteral("Correção"));
    CampoDinheiroLista(l, QStringLiteral("DESCONTO"), QStringLiteral("Desconto"));
    CampoDinheiroLista(l, QStringLiteral("VT_PAGO"), QStringLiteral("Pago"));
    CampoDinheiroLista(l, QStringLiteral("VT_TOTAL"), QStringLiteral("Total"));
    CampoLista(l, QStringLiteral("VT_STATUSORIGEM"), QMetaType::QString, QStringLiteral("Status Origem"));
    CampoLista(l, QStringLiteral("VT_DESCSTATUS"), QMetaType::QString, QStringLiteral("Status"));
    // The dataset has no query, so its structure is created from the fields declared above, which
    // must all be there by now. The model is set right after because the grid has no selection
    // model to connect to without one.
    l.CriarDados();
    grdDetalhes->setModel(&l);
    // The footer counts rows on the instalment column and sums the nine money columns. The caption
    // given here is the text for an empty list.
    QList<TResumoGrade> resumos{{QStringLiteral("PARCELA"), TTipoResumo::Contagem, QStringLiteral("Registros: 0")}};
    for (const char *campo : {"VALOR_IMPOSTO", "VALOR_TAXA", "VT_VLR_PRINCIPAL", "MULTA", "JUROS", "CORRECAO", "DESCONTO",
                              "VT_PAGO", "VT_TOTAL"})
        resumos.append({QString::fromLatin1(campo), TTipoResumo::Soma, QStringLiteral(",0.00")});
    grdDetalhes->DefinirResumos(resumos);
    // Status 0 is an active detail. The range test matters while reloading: CarregarDetalhes
    // replaces FDetalhes before it empties the grid's dataset, so a grid still showing five rows
    // may ask about row 4 when the new list has three.
    const auto ativo = [this](int linha) { return linha >= 0 && linha < FDetalhes.size() && FDetalhes[linha].Status == 0; };
    // Inactive details are grey, except the current row, which keeps its highlight. An invalid
    // QColor means no colour of its own.
    grdDetalhes->DefinirCorLinha([this, ativo](int linha) {
        const bool selecionada = linha == grdDetalhes->LinhaAtualOrigem();
        return linha >= 0 && linha < FDetalhes.size() && !ativo(linha) && !selecionada ? Cinza : QColor();
    });
    // Discount and paid amount are written in red on active rows; inactive rows keep the default
    // style.
    for (const char *campo : {"DESCONTO", "VT_PAGO"})
        grdDetalhes->DefinirRegraCelula(QString::fromLatin1(campo), [ativo](int linha) {
            TEstiloCelula estilo;
            if (ativo(linha))
                estilo.Texto = QColor(Qt::red);
            return estilo;
        });

    connect(ckInativos, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { CarregarDetalhes(); }); });
    connect(btEditarDetalhe, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FCicloDetalhe.Editar(); }); });
    connect(btSalvarDetalhe, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FCicloDetalhe.Salvar(); }); });
    connect(btCancelarDetalhe, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FCicloDetalhe.Cancelar(); }); });
    connect(btDesativar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AlterarStatusDetalhes(); }); });
    connect(btAditamentos, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Aditamentos(); }); });
    connect(btImprimirDetalhe, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ImprimirDetalhes(); }); });
    // The caption of the deactivate button follows the current row's status, so each move has to
    // recompute the buttons.
    connect(grdDetalhes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Botoes(); });
    return pagina;
}

// Builds the agreements tab around a frame that is shared in looks but restricted here, with a box
// that expands or collapses its grid. The debt itself is passed in later, by MostrarSubPagina.
QWidget *TPaginaDividasProcesso::MontarAcordos()
{
    auto *pagina = new QWidget(pcDividas);
    FrameAcordos = new TFrameAcordosDivida(pagina);
    // From a process the agreements are looked at, not made here: the
    // frame's bar is hidden again whenever the frame shows it.
    FrameAcordos->pnlBotoes->setVisible(false);
    connect(FrameAcordos->pgcAcordos, &QTabWidget::currentChanged, this,
            [this] { FrameAcordos->pnlBotoes->setVisible(false); });
    ckExpandir = new QCheckBox(QStringLiteral("Expandir Grid"), pagina);
    ckExpandir->setObjectName(QStringLiteral("ckExpandir"));
    // Ticked before the connection below is made, so the handler does not run on a frame that has
    // no debt yet.
    ckExpandir->setChecked(true);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ckExpandir);
    layout->addWidget(FrameAcordos, 1);
    connect(ckExpandir, &QCheckBox::toggled, this, [this](bool expandir) {
        if (expandir)
            FrameAcordos->grdAcordos->ExpandirTudo();
        else
            FrameAcordos->grdAcordos->RetrairTudo();
    });
    return pagina;
}

// Gives both edit cycles their conditions and steps. A cycle calls the steps and this page
// supplies the work: Editar prepares the controls, Gravar writes, Gravado reloads and Mudou
// refreshes the buttons. The lambdas read FProcesso through this when they run, so one wiring
// serves every process shown afterwards.
void TPaginaDividasProcesso::LigarCiclos()
{
    FCiclo.DefinirGerencia(FGerencia);
    // Editing a debt asks for the managing right, a debt in the list and a process that is not
    // removed. Unlike the detail's condition below, it does not look at the process's status.
    FCiclo.DefinirAcao(TAcaoCadastro::Editar, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && s.Gerencia && !s.ListaVazia && !FProcesso.Removido;
    });
    FCiclo.Passos.Editar = [this] {
        FDic.Edit();
        // The debt is typed on its first generated page.
        for (int i = 0; i < pcDividas->count(); ++i)
            if (SubPagina(i) == spGerada) {
                // With the signal blocked, SubPaginaMudou does not run, so FSubPagina is set by
                // hand on the next lines. If no generated tab exists, the clerk stays on the
                // current one.
                QSignalBlocker bloqueio(pcDividas);
                pcDividas->setCurrentIndex(i);
                FSubPagina = i;
                break;
            }
    };
    FCiclo.Passos.Gravar = [this](TOperacao) { GravarDivida(); };
    // After saving, the record is read again and the clerk is taken to the main tab. The signal is
    // blocked here too, so FSubPagina must be stored together with the index.
    FCiclo.Passos.Gravado = [this] {
        FDic.Refresh();
        QSignalBlocker bloqueio(pcDividas);
        FSubPagina = Indice(spPrincipal);
        pcDividas->setCurrentIndex(FSubPagina);
    };
    FCiclo.Passos.Cancelar = [this] { FDic.Cancel(); };
    // Runs when the mode changes: the generated pages swap between readable texts and stored
    // values, which MostrarTextosNasPaginas decides from the cycle's state.
    FCiclo.Passos.Mudou = [this] {
        Botoes();
        MostrarTextosNasPaginas();
    };

    // A due date needs two rights, managing processes and managing the register, where the debt's
    // own cycle asks for the first alone.
    FCicloDetalhe.DefinirGerencia(FGerencia && FCadiv);
    // Statuses 0 and 2 count as open here, the same pair that Botoes uses for deactivating. The
    // two places must agree, or buttons would offer what the cycle refuses.
    FCicloDetalhe.DefinirAcao(TAcaoCadastro::Editar, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && s.Gerencia && !s.ListaVazia && (FProcesso.Status == 0 || FProcesso.Status == 2)
               && !FProcesso.Removido;
    });
    FCicloDetalhe.Passos.Editar = [this] {
        const int linha = grdDetalhes->LinhaAtualOrigem();
        // Without a current detail there is no date to show, so the step is broken off by an
        // exception that carries no text.
        if (linha < 0 || linha >= FDetalhes.size())
            throw EAbortado(QString());
        MostrarDataNoCampo(edVencimento, FDetalhes[linha].Vencimento);
        edVencimento->setFocus();
    };
    FCicloDetalhe.Passos.Gravar = [this](TOperacao) {
        // The row is read again at saving time. It is still the one being edited because Botoes
        // disables the grid during the edit.
        const int linha = grdDetalhes->LinhaAtualOrigem();
        TDetalhesDividaProcesso::SalvarVencimento(FDivida.Divida, FDetalhes.at(linha).RefParcela,
                                                  DataDoCampo(edVencimento));
    };
    // The list is read again instead of patching the row, so the date shown is the one the
    // database holds.
    FCicloDetalhe.Passos.Gravado = [this] { CarregarDetalhes(); };
    FCicloDetalhe.Passos.Mudou = [this] { Botoes(); };
}

// The key of the current debt, or 0 when there is no open grid dataset. Callers either test for 0,
// as Memoria does, or pass it on.
int TPaginaDividasProcesso::DividaAtual() const
{
    const TConjuntoDados *dados = FDic.GridDataSet();
    return dados && dados->Ativo() ? dados->Valor(QStringLiteral("D000")).toInt() : 0;
}

// Sets up the dictionary, its grid and its generated tabs on the first process shown, and does
// nothing on later calls. FAtivo is set only when activation and page generation have both
// succeeded; until then the next call starts again from the top.
void TPaginaDividasProcesso::AtivarDicionario()
{
    if (FAtivo)
        return;
    // The debt register's dictionary, named as the register names it.
    FDic.Table = QStringLiteral("KOLT_LDivida");
    FDic.KeyField = QStringLiteral("D000");
    FDic.Options = TDicionario_Dados::ddUseFilter;
    FDic.ComPaginas = true;
    // A key of -1 keeps activation from listing the whole register; Recarregar replaces the filter
    // with the process's own.
    FDic.SetExternalFilter(QStringLiteral("(D000=-1)"));
    FPaginas = std::make_unique<TPaginasDicionario>(FDic, *pcDividas);
    if (!FDic.Activate())
        throw EAbortado(QString());
    FGradeDic = new TGradeDicionario(FDic, *grdDividas, QStringLiteral("frmProcessosExecucaoDividas"));
    FGradeDic->Montar();
    SincronizarGradeConjunto(grdDividas, FDic.GridDataSet());
    // Given before Gerar, so that the right is already known while the pages are being generated.
    FPaginas->GerenciarSubDicionarios = FGerencia;
    if (!FPaginas->Gerar())
        throw EAbortado(QString());
    // Set before the calls below because MostrarTextosNasPaginas returns at once while it is
    // false.
    FAtivo = true;
    AplicarLayoutGrade();
    // Fills FTextos, which the first MostrarTextosNasPaginas below walks through; called the other
    // way round, that pass would find nothing to show.
    DefinirTextos();
    // After the pages' own binding has shown the record.
    TConjuntoDados *registro = FDic.DataSet();
    // A move to another record, a reload and a changed value each let the binding write the stored
    // codes into the controls, so each is answered by putting the readable texts back over them.
    connect(registro, &TConjuntoDados::RegistroMudou, this, [this] { MostrarTextosNasPaginas(); });
    connect(registro, &QAbstractItemModel::modelReset, this, [this] { MostrarTextosNasPaginas(); });
    connect(registro, &QAbstractItemModel::dataChanged, this, [this] { MostrarTextosNasPaginas(); });
    MostrarTextosNasPaginas();
    // Most buttons depend on whether there are debts and on the current tab, and are recomputed as
    // the clerk moves through the debts.
    connect(FDic.GridDataSet(), &TConjuntoDados::RegistroMudou, this, [this] { Botoes(); });
}

// The layout may be given before the dictionary has made the grid's columns. The file name is then
// kept and AtivarDicionario applies it; once active, it is applied at once.
void TPaginaDividasProcesso::CarregarLayoutGrade(const QString &arquivo)
{
    FArquivoLayout = arquivo;
    if (FAtivo)
        AplicarLayoutGrade();
}

void TPaginaDividasProcesso::AplicarLayoutGrade()
{
    // No name or no such file is a normal case and leaves the grid as it is.
    if (FArquivoLayout.isEmpty() || !QFileInfo::exists(FArquivoLayout))
        return;
    try {
        // Only EKoltErro is swallowed here; an exception of another type still reaches the caller.
        grdDividas->CarregarLayout(FArquivoLayout, QStringLiteral("Cadastro"));
    } catch (const EKoltErro &) {
        // A layout that cannot be read leaves the grid as the dictionary made it.
    }
}

// The coded columns as the clerk reads them: the status with its
// complement, the filing state, the execution book's number and the
// persons' names.
void TPaginaDividasProcesso::DefinirTextos()
{
    // Reads the stored value behind a cell, not its display text. A column missing from the grid
    // or a row not yet read gives an empty variant, so the null tests in the functions below cover
    // those cases too.
    const auto valor = [this](int linha, const QString &campo) {
        const TConjuntoDados *grade = FDic.GridDataSet();
        const int coluna = grade->IndiceCampo(campo);
        return coluna < 0 || !grade->LinhaLida(linha) ? QVariant() : grade->index(linha, coluna).data(Qt::EditRole);
    };
    // Each text serves the grid's cells and the generated pages' controls.
    const auto definir = [this](const QString &campo, const std::function<QString(int, const QString &)> &texto) {
        FTextos.insert(campo, texto);
        grdDividas->DefinirTextoCelula(campo, texto);
    };
    // Status 4 reads "Excluído" when the debt has at least one detail of status 2; otherwise the
    // status's usual text is used. The incoming text matters only for its ending: if it ends in "
    // por Arrematação", that complement is put behind the new text, and otherwise it is dropped.
    definir(QStringLiteral("D029"), [valor](int linha, const QString &texto) {
        const QVariant status = valor(linha, QStringLiteral("D029"));
        // Nothing stored to translate, so the text that came in is kept.
        if (status.isNull())
            return texto;
        if (status.toInt() == 4
            && ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = :D and STATUS = 2"),
                             {{QStringLiteral("D"), valor(linha, QStringLiteral("D000"))}})
                       .toInt()
                   > 0)
            return QStringLiteral("Excluído");
        QString base = TCadastroDividas::TextoStatus(status.toInt());
        const QString arrematacao = QStringLiteral(" por Arrematação");
        return texto.endsWith(arrematacao) ? base + arrematacao : base;
    });
    // The incoming text is ignored; the stored code alone decides what is shown.
    definir(QStringLiteral("D016"), [valor](int linha, const QString &) {
        return TCadastroDividas::TextoAjuizamento(valor(linha, QStringLiteral("D016")).toString());
    });
    definir(QStringLiteral("D026"), [valor](int linha, const QString &) {
        const QVariant livro = valor(linha, QStringLiteral("D026"));
        // Both null and -1 stand for no book, and the cell stays empty without a query.
        if (livro.isNull() || livro.toInt() == -1)
            return QString();
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select LIVRO from KOLT_LIVROS where REFERENCIAL = :R"),
                             {{QStringLiteral("R"), livro.toInt()}})
            .toString()
            .trimmed();
    });
    // The three person fields share one function. The field's name is copied into each lambda,
    // because the loop's own variable is gone when the grid asks for a text.
    for (const char *campo : {"D011", "D066", "D067"}) {
        const QString nome = QString::fromLatin1(campo);
        definir(nome, [this, valor, nome](int linha, const QString &) {
            const QVariant pessoa = valor(linha, nome);
            if (pessoa.isNull())
                return QString();
            // FNomes keeps names by person, so a person repeated across rows or across the three
            // fields is queried once. Whatever the query answers is kept, an empty name included,
            // until MostrarProcesso clears the map.
            auto achado = FNomes.constFind(pessoa.toInt());
            if (achado == FNomes.constEnd())
                achado = FNomes.insert(pessoa.toInt(),
                                       ValorUnicoSQL(AliasPadrao,
                                                     QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where ID_PESSOA = :P"),
                                                     {{QStringLiteral("P"), pessoa.toInt()}})
                                           .toString()
                                           .trimmed());
            return achado.value();
        });
    }
}

// The generated pages show the same texts while the debt is only looked at
// (the persons' names left-aligned); in edit the controls hold the stored
// values again, which is what the clerk may change. Setting a control's
// text by code does not reach the record.
void TPaginaDividasProcesso::MostrarTextosNasPaginas()
{
    TConjuntoDados *grade = FDic.GridDataSet();
    // There is no record to show before activation or with an empty list, and the controls are
    // left alone.
    if (!FAtivo || !grade || !grade->Ativo() || grade->Vazio())
        return;
    const bool editando = FCiclo.EmEdicao();
    const int linha = grade->Linha();
    for (auto texto = FTextos.constBegin(); texto != FTextos.constEnd(); ++texto) {
        // The field's control is a line edit, or a number box around one; a
        // coded field's code box is sized to its codes, not to their texts.
        QWidget *controle = pcDividas->findChild<QWidget *>(texto.key());
        // qobject_cast gives null when the control is absent or is not itself a line edit; only an
        // existing control is then searched for an inner one.
        auto *linhaTexto = qobject_cast<QLineEdit *>(controle);
        if (!linhaTexto && controle)
            linhaTexto = controle->findChild<QLineEdit *>();
        const int coluna = grade->IndiceCampo(texto.key());
        // A field without a control on the generated pages, or one the grid does not carry, is
        // skipped; its text still serves the grid's cells.
        if (!linhaTexto || coluna < 0 || linha < 0)
            continue;
        // The original limit is stored on the control once, before the first widening. Read again
        // on a later pass, it would give the widened length and the real limit would be lost.
        if (!linhaTexto->property("TamanhoOriginal").isValid())
            linhaTexto->setProperty("TamanhoOriginal", linhaTexto->maxLength());
        const QModelIndex indice = grade->index(linha, coluna);
        // The limit goes back to the original before the stored value is shown, so the clerk
        // cannot type more than the field was made for.
        if (editando) {
            linhaTexto->setMaxLength(linhaTexto->property("TamanhoOriginal").toInt());
            TLigacaoCampos::MostrarNoEditor(controle, indice.data(Qt::EditRole));
            continue;
        }
        const QString mostrado = texto.value()(linha, indice.data(Qt::DisplayRole).toString());
        // The box is widened when the text is longer than the code: with a limit of 2, "Excluído"
        // raises it to 8, since a line edit cuts text beyond its limit. A limit that is already
        // larger stays.
        linhaTexto->setMaxLength(qMax(linhaTexto->property("TamanhoOriginal").toInt(), int(mostrado.size())));
        linhaTexto->setText(mostrado);
        // A text longer than the box then shows its beginning instead of its end.
        linhaTexto->setCursorPosition(0);
        if (texto.key() == QLatin1String("D011") || texto.key() == QLatin1String("D066")
            || texto.key() == QLatin1String("D067"))
            linhaTexto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Puts the page on a process, and must run before the other actions, which take the process from
// FProcesso. The dictionary has to be active before the filter can be set, and FProcesso has to be
// read before Recarregar builds the filter from it.
void TPaginaDividasProcesso::MostrarProcesso(int idExecucao)
{
    AtivarDicionario();
    FProcesso = LerProcessoDividas(idExecucao);
    // Names are read afresh for each process shown, so a person renamed in the meantime is not
    // shown under the old name.
    FNomes.clear();
    Recarregar();
    {
        // Going back to the main tab is not the clerk's own move, so SubPaginaMudou must not treat
        // it as one; FSubPagina is set by hand instead.
        QSignalBlocker bloqueio(pcDividas);
        FSubPagina = Indice(spPrincipal);
        pcDividas->setCurrentIndex(FSubPagina);
    }
    // Marks a fresh opening, for which Botoes applies the milder test to removing and re-adding.
    FVoltouAoPrincipal = false;
    FCiclo.DefinirListaVazia(FDic.GridDataSet()->Vazio());
    Botoes();
}

// Applies the process's filter and reads the debts again, after opening and after debts enter or
// leave the process. The cycle is told whether the list is empty, since editing depends on it.
void TPaginaDividasProcesso::Recarregar()
{
    FDic.SetExternalFilter(TDividasProcesso::FiltroDividas(FProcesso));
    FDic.Refresh();
    FCiclo.DefinirListaVazia(FDic.GridDataSet()->Vazio());
    // A removal or re-adding may change both lists, so the lower one is reloaded too when it is on
    // show.
    if (ckExcluidas->isChecked())
        AbrirExcluidas();
}

// Puts the removed-debts list away when the page is left. The box is unticked with its signal
// blocked, because closing the dataset and hiding the grid are done directly below.
void TPaginaDividasProcesso::Sair()
{
    QSignalBlocker bloqueio(ckExcluidas);
    ckExcluidas->setChecked(false);
    FExcluidas.Fechar();
    grdExcluidas->setVisible(false);
}

// Tells whether the page may be left, and explains to the clerk when not. An open edit is enough
// to refuse, whether or not something was typed; the debt's edit is tested before the detail's.
bool TPaginaDividasProcesso::PodeSair()
{
    if (FCiclo.EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("Você está alterando uma Dívida do Processo!\rGrave ou Cancele a alteração "
                                           "antes de prosseguir!"),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    if (FCicloDetalhe.EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("Você esta alterando o detalhe de uma dívida!\rGrave ou Cancele a alteração "
                                           "antes de prosseguir!"),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    return true;
}

// Either cycle is enough: the debt and a detail's due date are edited separately.
bool TPaginaDividasProcesso::AlteracoesPendentes() const
{
    return FCiclo.AlteracoesPendentes() || FCicloDetalhe.AlteracoesPendentes();
}

void TPaginaDividasProcesso::SalvarAlteracoes()
{
    // A cycle that is not editing is skipped. If saving the debt throws, the detail's save is not
    // reached.
    ExecutarAcao(this, [this] {
        if (FCiclo.EmEdicao())
            FCiclo.Salvar();
        if (FCicloDetalhe.EmEdicao())
            FCicloDetalhe.Salvar();
    });
}

void TPaginaDividasProcesso::DescartarAlteracoes()
{
    FCiclo.Cancelar();
    FCicloDetalhe.Cancelar();
}

// Decides whether the clerk may leave the current tab. It refuses when there is no debt to show,
// while an agreement is being maintained and while a due date is being edited; the last case alone
// explains itself.
bool TPaginaDividasProcesso::PodeTrocarSubPagina(int destino)
{
    Q_UNUSED(destino);
    if (FDic.GridDataSet() == nullptr || FDic.GridDataSet()->Vazio())
        return false;
    if (FrameAcordos->Manutenindo())
        return false;
    if (FCicloDetalhe.EmEdicao()) {
        // Called for its message; the result is not needed because the change is refused either
        // way.
        PodeSair();
        return false;
    }
    return true;
}

// Accepts or undoes a tab change that has already happened on screen. FSubPagina holds the last
// accepted tab, and it is what a refused change goes back to.
void TPaginaDividasProcesso::SubPaginaMudou(int indice)
{
    if (indice == FSubPagina)
        return;
    // While the debt is edited its generated pages stay open; the others
    // send the clerk back.
    const TSubPagina destino = SubPagina(indice);
    if (!PodeTrocarSubPagina(indice)
        || (FCiclo.EmEdicao() && (destino == spHistorico || destino == spDetalhes || destino == spPrincipal))) {
        // Without the block, putting the old tab back would signal another change from inside this
        // handler.
        QSignalBlocker bloqueio(pcDividas);
        pcDividas->setCurrentIndex(FSubPagina);
        return;
    }
    FSubPagina = indice;
    // True only when the clerk comes to the main tab from another one. Botoes then asks for debts
    // and an open process before it offers removing and re-adding.
    FVoltouAoPrincipal = destino == spPrincipal;
    MostrarSubPagina(destino);
    Botoes();
}

// There may be several generated tabs, so that kind has no single index and gives -1.
int TPaginaDividasProcesso::Indice(TSubPagina subPagina) const
{
    return subPagina == spGerada ? -1 : pcDividas->indexOf(FFixas[subPagina]);
}

// A tab that is not one of the fixed widgets counts as generated, and so does an index with no
// tab. The loop needs the fixed sub-pages to be consecutive enumerators from spPrincipal to
// spCoResponsaveis, with spGerada outside that run.
TPaginaDividasProcesso::TSubPagina TPaginaDividasProcesso::SubPagina(int indice) const
{
    QWidget *pagina = pcDividas->widget(indice);
    for (int i = spPrincipal; i <= spCoResponsaveis; ++i)
        if (FFixas[i] == pagina)
            return TSubPagina(i);
    return spGerada;
}

// Loads a tab for the current debt at the moment it is entered. The main and generated tabs need
// nothing here because they follow the dictionary's own record.
void TPaginaDividasProcesso::MostrarSubPagina(TSubPagina subPagina)
{
    const int divida = DividaAtual();
    switch (subPagina) {
    case spHistorico:
        FrameHistorico->FrameOn(QStringLiteral("KOCD"), divida, FGerencia);
        break;
    case spDetalhes:
        // Must be read before CarregarDetalhes, which lists by FDivida and not by the grid's
        // current row.
        FDivida = TDetalhesDivida::LerDivida(divida);
        lbBanda->setText(TDetalhesDivida::LegendaAtualizacao(FDivida.Atualizacao));
        CarregarDetalhes();
        break;
    case spAcordos:
        // The grid may not carry the agreement carnê: it is read from the debt.
        FrameAcordos->MostrarDivida(divida, ValorUnicoSQL(AliasPadrao,
                                                          QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :D"),
                                                          {{QStringLiteral("D"), divida}})
                                                .toInt());
        // Hidden again after loading, since the frame may have shown its bar while changing its
        // content.
        FrameAcordos->pnlBotoes->setVisible(false);
        // The box's handler runs only when it is toggled, so an unticked box has to be applied
        // again to the agreements just loaded.
        if (!ckExpandir->isChecked())
            FrameAcordos->grdAcordos->RetrairTudo();
        break;
    case spCoResponsaveis:
        FrameCoResponsaveis->MostrarDivida(AliasPadrao, divida);
        break;
    default:
        break;
    }
}

// Reads the details into FDetalhes and copies them row by row into the grid's dataset in the same
// order. Reached on entering the tab, on toggling the inactive ones and after each change to a
// detail.
void TPaginaDividasProcesso::CarregarDetalhes()
{
    const int linhaAtual = FDetalhesLista.Linha();
    // Before a debt has been read FDivida.Divida is not above zero, and the list is then simply
    // empty.
    FDetalhes = FDivida.Divida > 0 ? TDetalhesDivida::Listar(FDivida.Divida, ckInativos->isChecked())
                                   : QList<TDetalheDivida>();
    FDetalhesLista.Esvaziar();
    for (const TDetalheDivida &d : FDetalhes)
        AdicionarLinha(FDetalhesLista, {d.RefParcela, d.Parcela, d.Vencimento, d.Imposto, d.Taxa, d.Principal, d.Multa,
                                        d.Juros, d.Correcao, d.Desconto, d.Pago, d.Total, d.StatusOrigem,
                                        StatusDetalhe(d.Status)});
    // The place is kept by row number, not by instalment. With row 4 current and only three rows
    // after the reload, there is nothing to go back to and the move is skipped.
    if (linhaAtual >= 0 && linhaAtual < FDetalhes.size())
        FDetalhesLista.IrPara(linhaAtual);
    FCicloDetalhe.DefinirListaVazia(FDetalhes.isEmpty());
    Botoes();
}

// Recomputes the buttons of the page and of the details tab from the present state, so it can be
// called after any change without knowing what changed. Visibility mostly follows the mode and the
// tab, enabling follows rights and data.
void TPaginaDividasProcesso::Botoes()
{
    const bool temDividas = FDic.GridDataSet() != nullptr && !FDic.GridDataSet()->Vazio();
    // Open means status 0 or 2 and not removed.
    const bool aberto = (FProcesso.Status == 0 || FProcesso.Status == 2) && !FProcesso.Removido;
    const bool editando = FCiclo.EmEdicao();
    // True on every tab but the details one, which has its own row of buttons.
    const bool principal = SubPagina(pcDividas->currentIndex()) != spDetalhes;

    btDeducao->setVisible(FGerencia && principal && !editando);
    btDeducao->setEnabled(temDividas && FGerencia && FDeduc);
    btEditar->setVisible(!editando && principal);
    btEditar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Editar));
    btSalvar->setVisible(editando);
    btCancelar->setVisible(editando);
    btExcluir->setVisible(!editando && principal);
    btReadicionar->setVisible(!editando && principal);
    // Coming back to the main sub-page from another one asks more.
    const bool remover = FGerencia && FRemida && (FVoltouAoPrincipal ? temDividas && aberto : true);
    // With both rights on a fresh opening, re-adding is enabled even for an empty list, because
    // that is how a process gets debts back; removing also needs a debt. After a return to the
    // main tab both need debts and an open process, so for a process of status 4 both are then
    // disabled.
    btExcluir->setEnabled(remover && temDividas);
    btReadicionar->setEnabled(remover);
    btMemoria->setVisible(temDividas && btEditar->isVisible());

    const bool editandoDetalhe = FCicloDetalhe.EmEdicao();
    const bool temDetalhes = !FDetalhes.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{btEditarDetalhe, btAditamentos, btDesativar, btImprimirDetalhe,
                                                        ckInativos})
        w->setVisible(!editandoDetalhe);
    btSalvarDetalhe->setVisible(editandoDetalhe);
    btCancelarDetalhe->setVisible(editandoDetalhe);
    // The parent holds the box and its label, so both appear and go together.
    edVencimento->parentWidget()->setVisible(editandoDetalhe);
    // Keeps the clerk on the row being edited, which the save reads again from the grid.
    grdDetalhes->setEnabled(!editandoDetalhe);
    btDesativar->setEnabled(temDividas && temDetalhes && FGerencia && aberto);
    // Amendments do not depend on the status here, unlike deactivating; Aditamentos makes its own
    // check of the process when clicked.
    btAditamentos->setEnabled(temDividas && temDetalhes && FGerencia && FBadit);
    btEditarDetalhe->setEnabled(temDividas && FCicloDetalhe.Habilitada(TAcaoCadastro::Editar));
    btImprimirDetalhe->setEnabled(temDetalhes);
    const int linha = grdDetalhes->LinhaAtualOrigem();
    // Having no current row counts as active, so the button falls back to "Desativar".
    const bool detalheAtivo = linha < 0 || linha >= FDetalhes.size() || FDetalhes[linha].Status == 0;
    // This caption is more than a label: AlterarStatusDetalhes compares it to decide the
    // direction. A change of wording must be made in both places.
    btDesativar->setText(detalheAtivo ? QStringLiteral("Desativar") : QStringLiteral("Reativar"));
    ImgBotao(btDesativar, detalheAtivo ? 22 : 19);
}

// Gives the debts to act on: the selected rows, or the current row when none is selected. The keys
// come from the stored value of D000, not from the text a cell shows.
QList<int> TPaginaDividasProcesso::DividasSelecionadas() const
{
    const TConjuntoDados *grade = FDic.GridDataSet();
    QList<int> linhas = grdDividas->LinhasSelecionadasOrigem();
    if (linhas.isEmpty() && grdDividas->LinhaAtualOrigem() >= 0)
        linhas.append(grdDividas->LinhaAtualOrigem());
    // Selection order depends on how the clerk clicked; sorting makes rows clicked as 5, 2, 3 be
    // handled as 2, 3, 5.
    std::sort(linhas.begin(), linhas.end());
    const int coluna = grade->IndiceCampo(QStringLiteral("D000"));
    QList<int> dividas;
    for (int linha : linhas)
        dividas.append(grade->index(linha, coluna).data(Qt::EditRole).toInt());
    return dividas;
}

// The same rule for details, but the result is row numbers, which callers use directly as indexes
// into FDetalhes.
QList<int> TPaginaDividasProcesso::LinhasDetalhe() const
{
    QList<int> linhas = grdDetalhes->LinhasSelecionadasOrigem();
    if (linhas.isEmpty() && grdDetalhes->LinhaAtualOrigem() >= 0)
        linhas.append(grdDetalhes->LinhaAtualOrigem());
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Packs the dialogs as functions, so that the debt operations can ask the clerk in the middle of
// their work without knowing this window.
TPerguntasDividasProcesso TPaginaDividasProcesso::Perguntas()
{
    TPerguntasDividasProcesso p;
    p.Perguntar = [](const QString &titulo, const QString &texto) { return Dialogos().Pergunta(titulo, texto); };
    p.InformarProcesso = [](int assunto) { return PegarProcesso(true, assunto, QString(), nullptr); };
    return p;
}

// Saves the edited debt together with its audit entry and its occurrence. The process data is
// asked for before the transaction starts, so no transaction waits on an open dialog and giving up
// leaves nothing written.
void TPaginaDividasProcesso::GravarDivida()
{
    const TInfoOcorrencia info = PegarProcesso(true, 205, QString(), nullptr);
    // Giving up the dialog must not look like a successful save, so the step ends by exception
    // before anything is posted.
    if (!info.Confirmado)
        throw EAbortado(QString());
    const TConjuntoDados *dados = FDic.DataSet();
    const QString divida = dados->Valor(QStringLiteral("D000")).toString();
    const QString origem = dados->Valor(QStringLiteral("D019")).toString().trimmed();
    // The post, the audit entry and the occurrence belong to one transaction, confirmed only after
    // all three have gone through.
    TTransacao transacao(AliasPadrao);
    FDic.Post();
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_PROEX"),
                            QStringLiteral("Alterou o registro nº %1 |Inscr. Origem: %2 (Processo de Execução/Cadastro de "
                                           "Dívida Ativa)")
                                .arg(divida, origem));
    GravarProcesso(QStringLiteral("KOLT"), divida.toInt(), info, QString(), true);
    transacao.Confirmar();
}

// Removes the selected debts from the process. The process is read again because it may have
// changed since it was opened, and the number of debts listed goes along with the selection. An
// empty answer means that nothing was removed, and the page is left as it is.
void TPaginaDividasProcesso::Excluir()
{
    const QString sucesso = TDividasProcesso::Remover(LerProcessoDividas(FProcesso.IdExecucao), DividasSelecionadas(),
                                                      FDic.GridDataSet()->Quantidade(), Perguntas());
    if (sucesso.isEmpty())
        return;
    Dialogos().Mensagem(QStringLiteral("Remover Dívidas do Processo"), sucesso, IDialogos::TIcone::Informacao);
    emit ProcessoAlterado();
    Recarregar();
}

// Opens or reopens the list of removed debts for the current process. It is closed before the
// query is replaced, and the parameters are given after the SQL that names them.
void TPaginaDividasProcesso::AbrirExcluidas()
{
    const TConsultaLista lista = TDividasProcesso::DividasExcluidas(FProcesso.IdExecucao);
    FExcluidas.Fechar();
    FExcluidas.DefinirSQL(lista.Sql);
    for (const auto &[nome, valor] : lista.Valores)
        FExcluidas.DefinirParametro(nome, valor);
    FExcluidas.Abrir();
    // Set on the first opening only; setting the same model again would needlessly reset the
    // grid's view.
    if (grdExcluidas->model() != &FExcluidas)
        grdExcluidas->setModel(&FExcluidas);
}

// Puts removed debts back into the process, taking the selection from the lower grid.
void TPaginaDividasProcesso::ReadicionarExcluidas()
{
    // The list has to be both asked for and open. Otherwise the check below receives zero debts
    // and zero selected rows.
    const bool aberta = ckExcluidas->isChecked() && FExcluidas.Ativo();
    QList<int> linhas = aberta ? grdExcluidas->LinhasSelecionadasOrigem() : QList<int>();
    // Its result is not used, so a refusal has to come as an exception, before a row is read.
    TDividasProcesso::ConferirReadicao(aberta, aberta ? FExcluidas.Quantidade() : 0, int(linhas.size()));
    std::sort(linhas.begin(), linhas.end());
    const int coluna = FExcluidas.IndiceCampo(QStringLiteral("ID_DIVIDA"));
    QList<int> dividas;
    for (int linha : linhas)
        dividas.append(FExcluidas.index(linha, coluna).data(Qt::EditRole).toInt());
    // As with removing, the process is read again and an empty answer means that nothing was done.
    const QString sucesso =
        TDividasProcesso::Readicionar(LerProcessoDividas(FProcesso.IdExecucao), dividas, Perguntas());
    if (sucesso.isEmpty())
        return;
    Dialogos().Mensagem(QStringLiteral("Readicionar dívida excluída"), sucesso, IDialogos::TIcone::Informacao);
    emit ProcessoAlterado();
    Recarregar();
}

// Offers the debts that can join the process and adds the chosen ones. The dataset is local and
// lives until the method ends, which covers the time the selection window uses it.
void TPaginaDividasProcesso::AdicionarCobranca()
{
    const TProcessoDividas processo = LerProcessoDividas(FProcesso.IdExecucao);
    const TConsultaLista lista = TDividasProcesso::CandidatasCobranca(processo);
    TConjuntoDados candidatas(QStringLiteral("qryDividasCobranca"));
    candidatas.DefinirConexao(AliasPadrao);
    candidatas.DefinirSQL(lista.Sql);
    for (const auto &[nome, valor] : lista.Valores)
        candidatas.DefinirParametro(nome, valor);
    CampoLista(candidatas, QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("ID Dívida"));
    CampoLista(candidatas, QStringLiteral("IDA"), QMetaType::QString, QStringLiteral("IDA"));
    CampoLista(candidatas, QStringLiteral("ANO_COBRANCA"), QMetaType::QString, QStringLiteral("Ano Cobrança"));
    CampoLista(candidatas, QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Situação"));
    CampoDinheiroLista(candidatas, QStringLiteral("VL_INICIAL"), QStringLiteral("Valor Inicial"));
    CampoLista(candidatas, QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"));
    CampoLista(candidatas, QStringLiteral("NO_HISTORICO"), QMetaType::QString, QStringLiteral("No Histórico"));
    candidatas.Abrir();
    // ID_DIVIDA names the column whose values come back, so it must stay among the fields declared
    // above.
    const QVariant escolhidas =
        TfrmPadraoSelecao::SelecionarRegistros(QStringLiteral("Dívidas disponíveis"), QStringLiteral("ID_DIVIDA"), candidatas);
    // A null answer means no choice was made, and the process stays as it was.
    if (escolhidas.isNull())
        return;
    QList<int> dividas;
    for (const QVariant &v : escolhidas.toList())
        dividas.append(v.toInt());
    TDividasProcesso::AdicionarCobranca(processo, dividas, Perguntas());
    Recarregar();
}

// Deactivates or reactivates the selected details. The direction comes from the button's caption,
// which Botoes sets from the current row, and it applies to the whole selection.
void TPaginaDividasProcesso::AlterarStatusDetalhes()
{
    const QList<int> linhas = LinhasDetalhe();
    const bool desativar = btDesativar->text() == QStringLiteral("Desativar");
    QList<int> parcelas;
    for (int linha : linhas)
        parcelas.append(FDetalhes.at(linha).RefParcela);
    // Also protects the first() below, which needs a list that is not empty.
    if (parcelas.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!"), QStringLiteral("Selecione pelo menos um detalhe para a manutenção"));
    // The rows are sorted, so this is the instalment of the topmost selected detail; it goes into
    // the question.
    const int parcela = FDetalhes.at(linhas.first()).Parcela;
    if (!Dialogos().Pergunta(QStringLiteral("Aviso"), TDetalhesDividaProcesso::PerguntaStatus(
                                                          desativar, int(parcelas.size()), parcela, FDivida.Modulo)))
        return;
    TDetalhesDividaProcesso::AlterarStatus(FDivida.Divida, parcelas, desativar);
    CarregarDetalhes();
    // The debts are read again as well, after the details, so that the main grid does not keep
    // what it showed before the change.
    FDic.Refresh();
}

// Amends the value of one or several details. One row opens the single-detail window, more rows
// open the list window, and both answer whether something changed; if not, the update and the
// reload are skipped.
void TPaginaDividasProcesso::Aditamentos()
{
    const TProcessoDividas processo = LerProcessoDividas(FProcesso.IdExecucao);
    // Refuses by exception, before a window opens, judging by the process as just read.
    TDetalhesDividaProcesso::ConferirAditamento(processo);
    const QList<int> linhas = LinhasDetalhe();
    if (linhas.isEmpty())
        return;
    const bool gerencia = processo.Status == 0 || processo.Status == 2;
    bool alterou = false;
    if (linhas.size() == 1) {
        const TDetalheDivida &d = FDetalhes.at(linhas.first());
        // The single window starts from tax plus fees: 100.00 and 20.00 are passed as 120.00.
        alterou = TfrmDetalheAditamento::AditarValor(FDivida.Divida, d.RefParcela, d.Parcela, d.Imposto + d.Taxa,
                                                     gerencia, processo.Modulo, window());
    } else {
        QStringList lista;
        for (const int linha : linhas) {
            const TDetalheDivida &d = FDetalhes.at(linha);
            // One text per detail with three parts split by semicolons: the instalment's
            // reference, its principal as text and the instalment number. The receiving window has
            // to split them in this order.
            lista.append(
                QStringLiteral("%1;%2;%3").arg(d.RefParcela).arg(ValorEmTexto(d.Principal)).arg(d.Parcela));
        }
        alterou = TfrmAditamentos::AditarValores(FDivida.Divida, lista, window());
    }
    if (!alterou)
        return;
    // Runs before the transaction below, which covers only the writing of the updated value.
    TDetalhesDivida::AtualizarAposAditamento(FDivida.Divida);
    {
        // The inner block ends the transaction before the details are listed again.
        TTransacao transacao(AliasPadrao);
        TDetalhesDividaProcesso::GravarValorAtualizado(FDivida.Divida);
        transacao.Confirmar();
    }
    CarregarDetalhes();
}

// Opens the deduction window on the current debt. Whether the clerk may change anything there
// depends on the status read when the process was opened, and the grid is read again only if the
// window reports a change.
void TPaginaDividasProcesso::Deducao()
{
    const TConjuntoDados *dados = FDic.GridDataSet();
    if (dados->Vazio())
        return;
    const bool gerencia = FProcesso.Status == 0 || FProcesso.Status == 2;
    if (TfrmDeducao::DeduzValor(dados->Valor(QStringLiteral("D019")).toString().trimmed(),
                                dados->Valor(QStringLiteral("D017")).toInt(), DividaAtual(), gerencia, window()))
        FDic.Refresh();
}

// Prints the grid as it stands. The heading comes from FDivida, read when the details tab was
// entered, so it matches the rows shown.
void TPaginaDividasProcesso::ImprimirDetalhes()
{
    PrintGrid(*grdDetalhes,
              QStringLiteral("Detalhes da dívida %1 da inscrição de origem %2").arg(FDivida.Inscricao, FDivida.InscOrigem),
              QString(), true, 0);
}

// Opens the memory record of the current debt, found by its table, key field and key; with no
// current debt there is no key to search by and nothing opens.
void TPaginaDividasProcesso::Memoria()
{
    const int divida = DividaAtual();
    if (divida == 0)
        return;
    const TConjuntoDados *dados = FDic.GridDataSet();
    TF_Mem::Executa(TCadastroDividas::TabelaMemoria, QStringLiteral("D000"), divida, 0, QStringLiteral("KOLT_GERE_PROEX"),
                    QStringLiteral("Dívida"), QString::number(divida), dados->Valor(QStringLiteral("D019")).toString());
}
