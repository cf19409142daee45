/*
 * Gathers execution processes and document layouts in two grids and prints them as one merged PDF.
 * FLista is the real list of processes and FProcessos only its display, refilled by
 * MostrarProcessos after a change, whereas FLayouts holds the choice itself in its rows, with
 * FSelecionados counting the ticks. Grid edits of a layout reach LayoutMudou through dataChanged,
 * which keeps ticks, order numbers and the count in step; code that writes those rows in bulk
 * raises FMarcando first. Searching, profiles, rendering and merging are delegated to
 * TMontagemKitPeticao, which receives the rows turned back into TLayoutKit values.
 */
#include "frmMontagemKitPeticao.h"

#include "AberturaProcessosExecucao.h"
#include "AcaoJanela.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GeracaoArquivosAjuizamento.h"
#include "GradeKolt.h"
#include "LotesKit.h"
#include "MenuGrade.h"
#include "ServicosPeticionamento.h"
#include "SincronizaGrade.h"
#include "cxProgressControl.h"
#include "frmVisualizarPDF.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace frm_montagem_kit {

const QString Titulo = QStringLiteral("Impressão em lote de documentos para processos de execução");

// Reads any row by index, without making it the current one. EditRole asks for the stored value
// rather than the display text, which matters for STATUS and TIPO, whose fields carry a
// TextoExibicao.
QVariant ValorDaLinha(const TConjuntoDados &dados, int linha, const QString &campo)
{
    return dados.data(dados.index(linha, dados.IndiceCampo(campo)), Qt::EditRole);
}

} // namespace frm_montagem_kit


// The order of the calls matters: Construir makes the grids and buttons that the later steps use,
// and the fields must exist before CriarDados. CarregarLayouts comes last because it writes rows
// and ends by updating the buttons.
TfrmMontagemKitPeticao::TfrmMontagemKitPeticao(QWidget *dono)
    : TF_Padrao(frm_montagem_kit::Titulo, dono)
    , FProcessos(QStringLiteral("cdsProcessos"))
    , FLayouts(QStringLiteral("cdsLayouts"))
{
    Construir();
    CamposProcessos();
    FProcessos.CriarDados();
    FLayouts.CriarDados();
    grdProcessos->DefinirResumos({{QStringLiteral("ID_EXECUCAO"), TTipoResumo::Contagem, QStringLiteral("0")}});
    grdLayouts->DefinirEstiloColuna(QStringLiteral("SELECIONAR"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdLayouts->DefinirAgrupamento({{QStringLiteral("TIPO"), false}});
    CarregarLayouts();
}

// Defaulted here and not in the header, because FProgresso is a unique_ptr to a type the header
// only declares, and deleting it needs the full definition from cxProgressControl.h.
TfrmMontagemKitPeticao::~TfrmMontagemKitPeticao() = default;

void TfrmMontagemKitPeticao::Construir()
{
    setObjectName(QStringLiteral("frmMontagemKitPeticao"));
    setMinimumSize(800, 600);
    auto *layout = new QVBoxLayout(this);
    gbAdicionar = new QGroupBox(QStringLiteral("Adicionar Processos (Insira o ID Execução, o número do processo / ano, "
                                               "o processo CNJ ou o número de ordem)"),
                                this);
    auto *busca = new QHBoxLayout(gbAdicionar);
    edPesquisa = new QLineEdit(gbAdicionar);
    edPesquisa->setMaxLength(25);
    // Only digits, "/" and "|" can be typed (inside the brackets the bar is an ordinary
    // character), so a CNJ number goes in without its dots and hyphen. An empty text is acceptable
    // to the validator and is dealt with in Adicionar.
    edPesquisa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9|/]{0,25}")), edPesquisa));
    btAdicionar = new QPushButton(QStringLiteral("&Adicionar"), gbAdicionar);
    btRemover = new QPushButton(QStringLiteral("&Remover"), gbAdicionar);
    btRemover->setEnabled(false);
    busca->addWidget(edPesquisa, 1);
    busca->addWidget(btAdicionar);
    busca->addWidget(btRemover);
    layout->addWidget(gbAdicionar);

    auto *divisor = new QSplitter(Qt::Vertical, this);
    grdProcessos = new TGradeKolt(divisor);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProcessos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdProcessos->setModel(&FProcessos);
    PadronizaCxGridDBTableView(grdProcessos);
    SincronizarGradeConjunto(grdProcessos, &FProcessos);
    grdLayouts = new TGradeKolt(divisor);
    grdLayouts->setObjectName(QStringLiteral("grdLayouts"));
    grdLayouts->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLayouts->setModel(&FLayouts);
    grdLayouts->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grdLayouts->setMinimumHeight(200);
    grdLayouts->setMaximumHeight(350);
    divisor->addWidget(grdProcessos);
    divisor->addWidget(grdLayouts);
    // Extra height goes to the processes; the layouts grid stays within its own 200 to 350 pixels.
    divisor->setStretchFactor(0, 1);
    layout->addWidget(divisor, 1);

    pbProgresso = new QProgressBar(this);
    pbProgresso->setVisible(false);
    auto *parar = new QPushButton(QStringLiteral("&Parar"), this);
    parar->setVisible(false);
    auto *progresso = new QHBoxLayout;
    progresso->addWidget(pbProgresso, 1);
    progresso->addWidget(parar);
    layout->addLayout(progresso);
    // The stop button has no member of its own: after this line it is reached only through the
    // progress control, which MontarPDF hands to the rendering.
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso, parar);

    auto *botoes = new QHBoxLayout;
    btConsultarProcesso = new QPushButton(QStringLiteral("&Consultar Processo de Execução"), this);
    btOpcoes = new QToolButton(this);
    btOpcoes->setText(QStringLiteral("&Opções"));
    btOpcoes->setPopupMode(QToolButton::InstantPopup);
    auto *opcoes = new QMenu(btOpcoes);
    mnCarregar = opcoes->addMenu(QStringLiteral("Carregar Perfil"));
    mnExcluir = opcoes->addMenu(QStringLiteral("Excluir Perfil"));
    opcoes->addAction(QStringLiteral("Salvar Perfil"), this, [this] { ExecutarAcao(this, [this] { SalvarPerfil(); }, QStringLiteral("Salvar Perfil")); });
    opcoes->addAction(QStringLiteral("Limpar Seleção"), this, [this] { ExecutarAcao(this, [this] { LimparSelecao(); }, windowTitle()); });
    btOpcoes->setMenu(opcoes);
    // The two profile submenus are rebuilt each time the options menu opens, so SalvarPerfil and
    // ExcluirPerfil need not touch them.
    connect(opcoes, &QMenu::aboutToShow, this, [this] { ExecutarAcao(this, [this] { AtualizarMenuPerfis(); }, windowTitle()); });
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btImprimir->setEnabled(false);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(btConsultarProcesso);
    botoes->addStretch();
    botoes->addWidget(btOpcoes);
    botoes->addWidget(btImprimir);
    botoes->addWidget(btFechar);
    layout->addLayout(botoes);

    // Enter goes through the button's click, so both ways of searching share one handler, title
    // and icon.
    connect(edPesquisa, &QLineEdit::returnPressed, btAdicionar, &QPushButton::click);
    connect(btAdicionar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Adicionar(); }, QStringLiteral("Pesquisar"), IDialogos::TIcone::Aviso); });
    connect(btRemover, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Remover(); }, QStringLiteral("Remover Processos")); });
    connect(btImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Imprimir(); }, windowTitle()); });
    connect(btConsultarProcesso, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { ConsultarProcesso(); }, QStringLiteral("Consultar Processo"), IDialogos::TIcone::Aviso);
    });
    connect(btFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    // Connected before the first load, so LayoutMudou is already listening when CarregarLayouts
    // fills the rows; FMarcando keeps it quiet then.
    connect(&FLayouts, &QAbstractItemModel::dataChanged, this, &TfrmMontagemKitPeticao::LayoutMudou);
}

// Defines the columns of both datasets. In FLayouts the sequence is part of the logic: SELECIONAR
// and ORDEM come first, and LayoutMudou treats every column after ORDEM as read-only. A new field
// the clerk may edit therefore has to go before ORDEM, and a fixed one after it.
void TfrmMontagemKitPeticao::CamposProcessos()
{
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução")));
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo de Execução / Ano"), true, 35));
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO_CNJ"), QMetaType::QString, QStringLiteral("Processo CNJ"), true, 25));
    TCampo status = NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação"));
    // A null status is shown as blank; without the test toInt would turn it into 0 and show the
    // text of status 0.
    status.TextoExibicao = [](const QVariant &v) { return v.isNull() ? QString() : TLotesKit::TextoStatusExecucao(v.toInt()); };
    FProcessos.AdicionarCampo(status);
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("ST_JURIDICO"), QMetaType::QString, QStringLiteral("Situação Jurídica"), false, 50));
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::Int, QStringLiteral("ID Devedor")));
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("CONTRIBUINTE"), QMetaType::QString, QStringLiteral("Devedor"), true, 100));
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição"), true, 20));
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"), true, 4));
    FProcessos.AdicionarCampo(NovoCampo(QStringLiteral("DOCUMENTO"), QMetaType::QString, QStringLiteral("Documento"), true, 20));
    FProcessos.DefinirCamposChave(QStringLiteral("ID_EXECUCAO"));

    FLayouts.AdicionarCampo(NovoCampo(QStringLiteral("SELECIONAR"), QMetaType::Bool, QStringLiteral("Selecionar")));
    FLayouts.AdicionarCampo(NovoCampo(QStringLiteral("ORDEM"), QMetaType::Int, QStringLiteral("Ordem")));
    // The layout's own columns are not the clerk's to change (LayoutMudou
    // undoes an edit there).
    FLayouts.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID")));
    FLayouts.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Nome do Layout"), true, 40));
    TCampo tipo = NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo"));
    // Any type other than Peticao is shown as "CDA", so a third type would need its own case here.
    tipo.TextoExibicao = [](const QVariant &v) {
        return v.toInt() == TLayoutKit::Peticao ? QStringLiteral("Petição") : QStringLiteral("CDA");
    };
    FLayouts.AdicionarCampo(tipo);
    FLayouts.DefinirCamposChave(QStringLiteral("ID"));
}

void TfrmMontagemKitPeticao::FormShow()
{
    TF_Padrao::FormShow();
    // The search group is hidden when the window was opened by ImprimirProcessosFiltro, and then
    // there is no field to focus.
    if (gbAdicionar->isVisible())
        edPesquisa->setFocus();
}

// Refills the list with nothing ticked and no order numbers, which is also how LimparSelecao
// clears a choice. The count is set back to 0 by hand because LayoutMudou, which normally keeps
// it, is held off by FMarcando during the fill.
void TfrmMontagemKitPeticao::CarregarLayouts()
{
    FMarcando = true;
    FLayouts.Esvaziar();
    for (const TLayoutKit &layout : TMontagemKitPeticao::Layouts()) {
        FLayouts.Adicionar();
        FLayouts.DefinirValor(QStringLiteral("SELECIONAR"), false);
        FLayouts.DefinirValor(QStringLiteral("ORDEM"), QVariant());
        FLayouts.DefinirValor(QStringLiteral("ID"), layout.Id);
        FLayouts.DefinirValor(QStringLiteral("DESCRICAO"), layout.Descricao);
        FLayouts.DefinirValor(QStringLiteral("TIPO"), layout.Tipo);
        FLayouts.Gravar();
    }
    FLayouts.Primeiro();
    FMarcando = false;
    FSelecionados = 0;
    grdLayouts->ExpandirTudo();
    AtualizarBotoes();
}

// Copies the rows in dataset order, so position n of the result is row n of FLayouts;
// CarregarPerfil relies on this to write its changes back. The null order of an unticked layout
// comes out as 0.
QList<TLayoutKit> TfrmMontagemKitPeticao::LayoutsDaLista() const
{
    QList<TLayoutKit> layouts;
    for (int linha = 0; linha < FLayouts.rowCount(); ++linha) {
        TLayoutKit layout;
        layout.Id = frm_montagem_kit::ValorDaLinha(FLayouts, linha, QStringLiteral("ID")).toInt();
        layout.Descricao = frm_montagem_kit::ValorDaLinha(FLayouts, linha, QStringLiteral("DESCRICAO")).toString();
        layout.Tipo = frm_montagem_kit::ValorDaLinha(FLayouts, linha, QStringLiteral("TIPO")).toInt();
        layout.Selecionado = frm_montagem_kit::ValorDaLinha(FLayouts, linha, QStringLiteral("SELECIONAR")).toBool();
        layout.Ordem = frm_montagem_kit::ValorDaLinha(FLayouts, linha, QStringLiteral("ORDEM")).toInt();
        layouts.append(layout);
    }
    return layouts;
}

// Reacts to a change in one layout row: it undoes edits of the fixed columns, numbers or renumbers
// on a tick, and limits a typed order. FSelecionados is right only if each tick or untick passes
// here exactly once or is counted by the code that raised FMarcando.
void TfrmMontagemKitPeticao::LayoutMudou(const QModelIndex &inicio, const QModelIndex &fim)
{
    if (FMarcando)
        return;
    const int coluna = FLayouts.IndiceCampo(QStringLiteral("SELECIONAR"));
    const int colunaOrdem = FLayouts.IndiceCampo(QStringLiteral("ORDEM"));
    // The count and the numbering are worked out for one row at a time, so a change spanning
    // several rows is ignored.
    if (inicio.row() != fim.row())
        return;
    const int linha = inicio.row();
    // The setData calls below emit dataChanged again; without the flag they would re-enter this
    // method and be counted or limited as if the clerk had made them.
    FMarcando = true;
    if (inicio.column() > colunaOrdem) {
        FLayouts.Cancelar();
        FMarcando = false;
        return;
    }
    // The clerk's edit is posted first, so that the values read below are the stored ones and no
    // row is left half edited when other rows are written.
    if (FLayouts.Estado() != TEstadoDados::Navegacao)
        FLayouts.Gravar();
    if (inicio.column() <= coluna && coluna <= fim.column()) {
        const bool marcado = frm_montagem_kit::ValorDaLinha(FLayouts, linha, QStringLiteral("SELECIONAR")).toBool();
        if (marcado) {
            ++FSelecionados;
            // A newly ticked layout goes to the end of the print order: with two already ticked it
            // gets 3.
            FLayouts.setData(FLayouts.index(linha, colunaOrdem), FSelecionados);
        } else {
            --FSelecionados;
            // The old order has to be read before it is cleared, since it decides which of the
            // other rows move up.
            const int ordem = frm_montagem_kit::ValorDaLinha(FLayouts, linha, QStringLiteral("ORDEM")).toInt();
            FLayouts.setData(FLayouts.index(linha, colunaOrdem), QVariant());
            // Closes the gap left by the unticked layout. With A=1, B=2 and C=3, unticking A
            // leaves it without a number, B becomes 1, C becomes 2 and the count 2, so the next
            // tick gets 3. Rows with a lower or equal number stay as they are.
            for (int outra = 0; outra < FLayouts.rowCount(); ++outra) {
                const int sua = frm_montagem_kit::ValorDaLinha(FLayouts, outra, QStringLiteral("ORDEM")).toInt();
                if (outra != linha && frm_montagem_kit::ValorDaLinha(FLayouts, outra, QStringLiteral("SELECIONAR")).toBool()
                    && sua > ordem)
                    FLayouts.setData(FLayouts.index(outra, colunaOrdem), sua - 1);
            }
        }
        if (FLayouts.Estado() != TEstadoDados::Navegacao)
            FLayouts.Gravar();
        // Writing the other rows must not leave the clerk elsewhere, so the current row is set
        // back to the one that was changed.
        FLayouts.IrPara(linha);
    } else if (inicio.column() <= colunaOrdem && colunaOrdem <= fim.column()) {
        // The order stays between 0 and the number of layouts.
        const QVariant ordem = frm_montagem_kit::ValorDaLinha(FLayouts, linha, QStringLiteral("ORDEM"));
        // With 5 layouts a typed 9 becomes 5 and a typed -2 becomes 0, while an emptied order is
        // left empty. Typing an order changes this row alone; the other layouts keep their
        // numbers. Here inicio is the ORDEM cell itself, as a range starting at SELECIONAR was
        // taken by the branch above.
        if (!ordem.isNull() && (ordem.toInt() < 0 || ordem.toInt() > FLayouts.rowCount())) {
            FLayouts.setData(inicio, qBound(0, ordem.toInt(), int(FLayouts.rowCount())));
            FLayouts.Gravar();
        }
    }
    FMarcando = false;
    AtualizarBotoes();
}

// Writes only the tick and leaves the rest to LayoutMudou, which gives the order and adjusts the
// count. An unknown id does nothing.
void TfrmMontagemKitPeticao::Selecionar(int idLayout, bool selecionar)
{
    if (!FLayouts.Localizar(QStringLiteral("ID"), idLayout))
        return;
    // Writing the same value again could be counted a second time by LayoutMudou, so a layout
    // already in the wanted state is left alone.
    if (FLayouts.Valor(QStringLiteral("SELECIONAR")).toBool() == selecionar)
        return;
    FLayouts.setData(FLayouts.index(FLayouts.Linha(), FLayouts.IndiceCampo(QStringLiteral("SELECIONAR"))), selecionar);
}

// Must be called after any change to FSelecionados or to the rows of FProcessos. Removing is
// enabled as soon as there are processes listed, whether or not any is selected.
void TfrmMontagemKitPeticao::AtualizarBotoes()
{
    btImprimir->setEnabled(FSelecionados > 0);
    btRemover->setEnabled(!FProcessos.Vazio());
}

void TfrmMontagemKitPeticao::AdicionarProcessos(const QList<TProcessoKit> &processos)
{
    for (const TProcessoKit &p : processos) {
        // FLista is searched afresh for each process, so a repeat within the incoming list is
        // dropped too. The first one stays, with its place and data.
        const bool listado = std::any_of(FLista.cbegin(), FLista.cend(),
                                         [&p](const TProcessoKit &q) { return q.IdExecucao == p.IdExecucao; });
        if (!listado)
            FLista.append(p);
    }
    MostrarProcessos();
}

// Rebuilds the whole grid from FLista, in list order. The current process is remembered by id,
// because its row number can change when others are removed, and is looked up again after the
// refill.
void TfrmMontagemKitPeticao::MostrarProcessos()
{
    const QVariant atual = FProcessos.Vazio() ? QVariant() : FProcessos.Valor(QStringLiteral("ID_EXECUCAO"));
    FProcessos.Esvaziar();
    for (const TProcessoKit &p : std::as_const(FLista)) {
        FProcessos.Adicionar();
        FProcessos.DefinirValor(QStringLiteral("ID_EXECUCAO"), p.IdExecucao);
        FProcessos.DefinirValor(QStringLiteral("PROCESSO"), p.Processo);
        FProcessos.DefinirValor(QStringLiteral("PROCESSO_CNJ"), p.ProcessoCnj);
        FProcessos.DefinirValor(QStringLiteral("STATUS"), p.Status);
        FProcessos.DefinirValor(QStringLiteral("ST_JURIDICO"), p.StJuridico);
        FProcessos.DefinirValor(QStringLiteral("DEVEDOR"), p.Devedor);
        FProcessos.DefinirValor(QStringLiteral("CONTRIBUINTE"), p.Contribuinte);
        FProcessos.DefinirValor(QStringLiteral("INSCRICAO"), p.Inscricao);
        FProcessos.DefinirValor(QStringLiteral("MODULO"), p.Modulo);
        FProcessos.DefinirValor(QStringLiteral("DOCUMENTO"), p.Documento);
        FProcessos.Gravar();
    }
    if (atual.isValid())
        FProcessos.Localizar(QStringLiteral("ID_EXECUCAO"), atual);
    AtualizarBotoes();
}

void TfrmMontagemKitPeticao::Adicionar()
{
    const QString texto = edPesquisa->text().trimmed();
    if (texto.isEmpty())
        return;
    try {
        AdicionarProcessos(TMontagemKitPeticao::Pesquisar(TMontagemKitPeticao::InterpretarPesquisa(texto)));
    } catch (const ERecusa &) {
        edPesquisa->clear();
        edPesquisa->setFocus();
        throw;
    }
    edPesquisa->clear();
    edPesquisa->setFocus();
}

void TfrmMontagemKitPeticao::Remover()
{
    if (!Dialogos().Pergunta(QStringLiteral("Remover Processos"),
                             QStringLiteral("Deseja realmente remover os processos selecionados?")))
        return;
    // The selected rows are turned into ids while the dataset still holds them; FLista is then
    // filtered by id and the grid rebuilt. With nothing selected the list stays the same.
    QList<int> ids;
    for (int linha : grdProcessos->LinhasSelecionadasOrigem())
        ids.append(frm_montagem_kit::ValorDaLinha(FProcessos, linha, QStringLiteral("ID_EXECUCAO")).toInt());
    FLista.erase(std::remove_if(FLista.begin(), FLista.end(),
                                [&ids](const TProcessoKit &p) { return ids.contains(p.IdExecucao); }),
                 FLista.end());
    MostrarProcessos();
}

// Renders the processes of FLista with the ticked layouts in their print order, then merges the
// documents into one PDF. The paginas pointer is passed on to Mesclar and may be left null, as
// Imprimir does.
QByteArray TfrmMontagemKitPeticao::MontarPDF(int *paginas)
{
    // Held outside the if so that the renderer made here lives until the method returns; the
    // reference below points into it. It is only created when no Renderizador was set, and that
    // one is not owned by this form.
    std::unique_ptr<TdmGerarArquivosAjuizamento> proprio;
    if (!Renderizador)
        proprio = std::make_unique<TdmGerarArquivosAjuizamento>();
    IRenderizadorKit &renderizador = Renderizador ? *Renderizador : *proprio;
    const QList<QByteArray> documentos =
        TMontagemKitPeticao::Renderizar(FLista, TMontagemKitPeticao::OrdemImpressao(LayoutsDaLista()), renderizador,
                                        FProgresso.get());
    return TMontagemKitPeticao::Mesclar(documentos, paginas);
}

void TfrmMontagemKitPeticao::Imprimir()
{
    const QByteArray pdf = MontarPDF();
    TfrmVisualizarPDF::Visualizar(pdf);
}

void TfrmMontagemKitPeticao::AtualizarMenuPerfis()
{
    mnCarregar->clear();
    mnExcluir->clear();
    for (const QString &perfil : TMontagemKitPeticao::Perfis()) {
        // The profile name is captured by value, since the action runs long after the loop
        // variable is gone.
        mnCarregar->addAction(perfil, this, [this, perfil] { ExecutarAcao(this, [this, perfil] { CarregarPerfil(perfil); }, QStringLiteral("Carregar Perfil")); });
        mnExcluir->addAction(perfil, this, [this, perfil] { ExecutarAcao(this, [this, perfil] { ExcluirPerfil(perfil); }, QStringLiteral("Excluir Perfil")); });
    }
}

void TfrmMontagemKitPeticao::CarregarPerfil(const QString &perfil)
{
    QList<TLayoutKit> layouts = LayoutsDaLista();
    // The service ticks and orders the entries of the copied list and returns how many are chosen.
    // That number replaces FSelecionados outright, so the row writes below run under FMarcando;
    // otherwise each tick would be counted again and renumbered.
    FSelecionados = TMontagemKitPeticao::CarregarPerfil(perfil, layouts);
    FMarcando = true;
    for (int linha = 0; linha < layouts.size(); ++linha) {
        FLayouts.setData(FLayouts.index(linha, FLayouts.IndiceCampo(QStringLiteral("SELECIONAR"))), layouts.at(linha).Selecionado);
        FLayouts.setData(FLayouts.index(linha, FLayouts.IndiceCampo(QStringLiteral("ORDEM"))),
                         layouts.at(linha).Selecionado ? QVariant(layouts.at(linha).Ordem) : QVariant());
        FLayouts.Gravar();
    }
    FMarcando = false;
    AtualizarBotoes();
}

void TfrmMontagemKitPeticao::SalvarPerfil()
{
    QString nome;
    // Cancelling the question and giving a blank name both end here without saving.
    if (!Dialogos().EntrarTexto(QStringLiteral("Salvar Perfil"), QStringLiteral("Nome de Perfil:"), nome) || nome.trimmed().isEmpty())
        return;
    TMontagemKitPeticao::SalvarPerfil(nome, LayoutsDaLista());
}

// Deletes only the stored profile; the ticks now in the list stay, even if they came from it.
void TfrmMontagemKitPeticao::ExcluirPerfil(const QString &perfil)
{
    if (!Dialogos().Pergunta(QStringLiteral("Excluir Perfil"), QStringLiteral("Deseja realmente excluir o perfil selecionado?")))
        return;
    TMontagemKitPeticao::ExcluirPerfil(perfil);
}

void TfrmMontagemKitPeticao::LimparSelecao()
{
    CarregarLayouts();
}

// Access is checked before the selection, so a user without it gets that message even when the
// list is empty. The same message is handed to the call that opens the other window.
void TfrmMontagemKitPeticao::ConsultarProcesso()
{
    const QString semAcesso = QStringLiteral("Usuário não tem acesso para consultar processo de execução!");
    ConferirAcessoProcessosExecucao(QStringLiteral("Consultar Processo"), semAcesso);
    if (FProcessos.Vazio() || FProcessos.Linha() < 0)
        throw ERecusa(QStringLiteral("Consultar Processo"), QStringLiteral("Não há processo de execução selecionado!"));
    AbrirProcessosExecucaoFiltrados(QStringLiteral("ID Execução"), FProcessos.Valor(QStringLiteral("ID_EXECUCAO")).toString(),
                                    QStringLiteral("Consultar Processo"), semAcesso);
}

TfrmMontagemKitPeticao *TfrmMontagemKitPeticao::ImprimirProcessosFiltro(QWidget *pai, const QList<int> &processos)
{
    TDespachante *despachante = Despachante();
    // In the main window's MDI area the form starts without a parent, because addSubWindow gives
    // it one; elsewhere it belongs to pai.
    auto *janela = new TfrmMontagemKitPeticao(despachante && despachante->Area() ? nullptr : pai);
    // Hidden before the window is shown, since FormShow looks at this group to decide on the
    // focus.
    janela->gbAdicionar->setVisible(false);
    janela->grdProcessos->setColumnHidden(janela->FProcessos.IndiceCampo(QStringLiteral("DOCUMENTO")), true);
    janela->AdicionarProcessos(TMontagemKitPeticao::Processos(processos));
    janela->FProcessos.Primeiro();
    if (despachante && despachante->Area()) {
        despachante->Area()->addSubWindow(janela)->show();
    } else {
        // Outside an MDI area the form has to delete itself when closed. The window flag makes it
        // a separate window although it has a parent, and comes before show because changing the
        // flags hides a widget. Callers should not keep the returned pointer past the closing.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setWindowFlag(Qt::Window);
        janela->show();
    }
    return janela;
}

void RegistrarJanelaMontagemKitPeticao()
{
    RegistrarJanela(QStringLiteral("TfrmMontagemKitPeticao"), [](QWidget *dono) { return new TfrmMontagemKitPeticao(dono); });
}

// Lets other windows open the batch printing through IDocumentosLote without knowing this form.
// The returned window is dropped on purpose, as its lifetime is settled in
// ImprimirProcessosFiltro.
void RegistrarDocumentosLote()
{
    TFabrica<IDocumentosLote>::RegistrarChamada(
        [](QWidget *pai, const QList<int> &processos) { TfrmMontagemKitPeticao::ImprimirProcessosFiltro(pai, processos); });
}
