/*
 * Runs a two-page wizard: lots are ticked on the first page and processed on the second. Avancar()
 * moves from one page to the other and then, inside FExecucao, signs, resets the status or
 * generates, according to the mode fixed at construction and the chosen radio button. The ticks
 * live in column 0 of FLotes, whose items also carry the lot's ID and situation; hidden rows are
 * left out of the selection. Each successful run reads the lots again and returns to the first
 * page, while FLog keeps the result until the second page is next entered.
 */
#include "frmGerarArquivosAjuizamento.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "Dialogos.h"
#include "CheckColuna.h"
#include "GradeKolt.h"
#include "LotesKit.h"
#include "TJSPWebService.h"
#include "cxProgressControl.h"
#include "frmNovoPeticionamentoIntermediario.h"
#include "frmPerfisPeticionamento.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace frm_gerar_kits {

const QString Titulo = QStringLiteral("Gerar Arquivos de Ajuizamento");

// The legend box of a situation in the generation list.
QString CaixaDaSituacao(int situacao, bool assinatura)
{
    // Situation 7 is the one case that depends on the mode: it has one box in the signing list and
    // another in the generation list. A situation without a box gives an empty name, and
    // AbrirLotes() paints a row only when the colour it gets is valid.
    switch (situacao) {
    case 1: return QStringLiteral("shpGAguardandoGeracao");
    case 3: return QStringLiteral("shpGEnvioPendenteErro");
    case 4: return QStringLiteral("shpGAguardandoRegeracao");
    case 5: return QStringLiteral("shpGAguardandoEnvio");
    case 7: return assinatura ? QStringLiteral("shpAAguardandoAssinaturaCDA") : QStringLiteral("shpGAguardandoAssinaturaCDA");
    default: return QString();
    }
}

QString TextoSelecao(int n)
{
    // Zero and one have wording of their own; from two upwards the number is inserted, so 3 gives
    // "3 lotes selecionados" after the two leading spaces.
    if (n == 0)
        return QStringLiteral("  Nenhum lote selecionado");
    if (n == 1)
        return QStringLiteral("  1 lote selecionado");
    return QStringLiteral("  %1 lotes selecionados").arg(n);
}

// The log painted by its lines' status.
class TLogColorido : public QIdentityProxyModel
{
public:
    // The log is only referenced, not owned, so it must outlive this proxy. Both colours are
    // copied here and stay as they were when the grid was built.
    TLogColorido(TModeloLogKit *log, QColor ok, QColor falha, QObject *dono)
        : QIdentityProxyModel(dono)
        , FOk(ok)
        , FFalha(falha)
    {
        setSourceModel(log);
    }
    QVariant data(const QModelIndex &indice, int papel) const override
    {
        if (papel == Qt::BackgroundRole) {
            // The whole row takes its colour from its own status cell, whichever column is being
            // painted. The grid hides that column, but the model still answers for it; 0 gives the
            // OK colour and any other number the failure colour.
            const int status = QIdentityProxyModel::data(index(indice.row(), TModeloLogKit::ColStatus), Qt::DisplayRole).toInt();
            return status == 0 ? FOk : FFalha;
        }
        // Black text is forced so that the line stays readable on the legend colours whatever the
        // desktop theme.
        if (papel == Qt::ForegroundRole)
            return QColor(Qt::black);
        return QIdentityProxyModel::data(indice, papel);
    }

private:
    QColor FOk;
    QColor FFalha;
};

} // namespace frm_gerar_kits


TfrmGerarArquivosAjuizamento::TfrmGerarArquivosAjuizamento(QWidget *dono, QWidget *pai, bool modoAssinatura)
    : TF_Padrao(QStringLiteral("Geração de Arquivos para Ajuizamento Eletrônico"), dono)
    , FModoAssinatura(modoAssinatura)
{
    // Builds the widgets first, since the lines below set the text and visibility of the check box
    // and the log grid.
    Construir();
    setParent(pai);
    // Changing the window flags hides a widget in Qt, which is why the constructor ends with
    // show().
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    if (pai) {
        auto *layout = pai->layout() ? pai->layout() : new QVBoxLayout(pai);
        layout->addWidget(this);
    }
    // Configuration 36 changes only the wording of the check box here; the situations shown are
    // decided in AplicarFiltro().
    FAssinarCDA = LerConfiguracao(36, QStringLiteral("N")) == QStringLiteral("S");
    chkTodasSituacoes->setText(FAssinarCDA ? QStringLiteral("Exibir lotes nas situações \"Aguardando envio\", \"Aguardando "
                                                            "assinatura de CDA\" e \"Envio pendente\"")
                                           : QStringLiteral("Exibir lotes nas situações \"Aguardando envio\" e \"Envio pendente\""));
    chkTodasSituacoes->setVisible(!FModoAssinatura);
    grdLog->setColumnHidden(TModeloLogKit::ColNomeCDA, !FModoAssinatura);
    ExecutarAcao(this, [this] { AbrirLotes(); }, windowTitle());
    show();
}

TfrmGerarArquivosAjuizamento::~TfrmGerarArquivosAjuizamento() = default;

void TfrmGerarArquivosAjuizamento::Construir()
{
    setObjectName(QStringLiteral("frmGerarArquivosAjuizamento"));
    auto *layout = new QVBoxLayout(this);
    lbEtapa = new QLabel(QStringLiteral("Seleção de Lote"), this);
    QFont fonte = lbEtapa->font();
    fonte.setBold(true);
    lbEtapa->setFont(fonte);
    layout->addWidget(lbEtapa);
    pgPaginas = new QStackedWidget(this);
    pgPaginas->addWidget(PaginaLotes());
    pgPaginas->addWidget(PaginaGeracao());
    layout->addWidget(pgPaginas, 1);
    pbLotes = new QProgressBar(this);
    pbExecucoes = new QProgressBar(this);
    pbLotes->setVisible(false);
    pbExecucoes->setVisible(false);
    layout->addWidget(pbLotes);
    layout->addWidget(pbExecucoes);
    auto *botoes = new QHBoxLayout;
    btVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btAvancar = new QPushButton(QStringLiteral("&Avançar"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(btVoltar);
    botoes->addWidget(btAvancar);
    botoes->addWidget(btFechar);
    layout->addLayout(botoes);
    // The controls wrap the two bars, so they are created after them. Generation, status update
    // and signing all receive these same two objects.
    FProgressoLotes = std::make_unique<TcxProgressControl>(pbLotes);
    FProgressoExecucoes = std::make_unique<TcxProgressControl>(pbExecucoes);
    // Going back keeps the ticks and the log; the log is cleared when "Avançar" is pressed again.
    connect(btVoltar, &QPushButton::clicked, this, [this] {
        pgPaginas->setCurrentIndex(0);
        AtualizarBotoes();
    });
    connect(btAvancar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Avancar(); }, frm_gerar_kits::Titulo); });
    connect(btFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    // Runs last because it touches widgets of both pages as well as the three buttons.
    AtualizarBotoes();
}

QWidget *TfrmGerarArquivosAjuizamento::PaginaLotes()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    // The text is left empty here because it depends on configuration 36, which the constructor
    // reads after the pages are built.
    chkTodasSituacoes = new QCheckBox(pagina);
    layout->addWidget(chkTodasSituacoes);
    FLotes = new QStandardItemModel(0, 6, this);
    FLotes->setHorizontalHeaderLabels({QStringLiteral("Selecionar"), QStringLiteral("Lote"), QStringLiteral("Descrição"),
                                       QStringLiteral("Abertura"), QStringLiteral("Usuário"), QStringLiteral("Situação")});
    grdLotes = new TGradeKolt(pagina);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setModel(FLotes);
    grdLotes->horizontalHeader()->setStretchLastSection(true);
    // The header box takes the lots the filter shows.
    DefinirCaixaSelecao(grdLotes, QStringLiteral("Selecionar"), [this](int linha) { return !grdLotes->isRowHidden(linha); });
    layout->addWidget(grdLotes, 1);
    lbSelecao = new QLabel(frm_gerar_kits::TextoSelecao(0), pagina);
    layout->addWidget(lbSelecao);
    // Toggling the box reads the lots again instead of only filtering them, so the ticks made
    // before are lost.
    connect(chkTodasSituacoes, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { AbrirLotes(); }, windowTitle()); });
    connect(FLotes, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Column 0 holds the tick. FMarcando silences the handler while AbrirLotes() rebuilds the
        // list, which counts once at its end.
        if (item->column() == 0 && !FMarcando)
            SelecaoMudou();
    });
    return pagina;
}

QWidget *TfrmGerarArquivosAjuizamento::PaginaGeracao()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    auto *perfil = new QHBoxLayout;
    perfil->addWidget(new QLabel(QStringLiteral("Perfil:"), pagina));
    edPerfil = new QLineEdit(pagina);
    edPerfil->setReadOnly(true);
    btPerfil = new QPushButton(QStringLiteral("..."), pagina);
    btInfoPerfil = new QPushButton(QStringLiteral("i"), pagina);
    perfil->addWidget(edPerfil, 1);
    perfil->addWidget(btPerfil);
    perfil->addWidget(btInfoPerfil);
    layout->addLayout(perfil);
    auto *opcoes = new QGroupBox(QStringLiteral("Opções"), pagina);
    opcoes->setToolTip(QStringLiteral("Esta opção não gera novamente os arquivos \"pdf\", somente troca a situação para "
                                      "possibilitar o reenvio."));
    auto *layoutOpcoes = new QVBoxLayout(opcoes);
    rbTodos = new QRadioButton(QStringLiteral("Gerar todos os arquivos"), opcoes);
    rbNaoGerados = new QRadioButton(QStringLiteral("Gerar somente arquivos não gerados"), opcoes);
    rbSituacao = new QRadioButton(QStringLiteral("Atualizar a situação para \"Não Enviada\""), opcoes);
    rbTodos->setChecked(true);
    layoutOpcoes->addWidget(rbTodos);
    layoutOpcoes->addWidget(rbNaoGerados);
    layoutOpcoes->addWidget(rbSituacao);
    chkEnderecos = new QCheckBox(QStringLiteral("Atualizar endereço das partes do processo"), opcoes);
    layoutOpcoes->addWidget(chkEnderecos);
    layout->addWidget(opcoes);
    grdLog = new TGradeKolt(pagina);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    // The grid reads the log through the colouring proxy, with one pair of colours for signing and
    // another for generation.
    grdLog->setModel(new frm_gerar_kits::TLogColorido(&FLog, FCores.Cor(FModoAssinatura ? QStringLiteral("shpAssinaturaCDAOk") : QStringLiteral("shpOK")),
                                      FCores.Cor(FModoAssinatura ? QStringLiteral("shpAssinaturaCDAErro") : QStringLiteral("shpFalha")),
                                      this));
    grdLog->setColumnHidden(TModeloLogKit::ColStatus, true);
    grdLog->horizontalHeader()->setSectionResizeMode(TModeloLogKit::ColLog, QHeaderView::Stretch);
    layout->addWidget(grdLog, 1);
    // Connected after rbTodos was checked above: AtualizarBotoes() uses buttons that Construir()
    // creates only after this page returns.
    for (QRadioButton *opcao : {rbTodos, rbNaoGerados, rbSituacao})
        connect(opcao, &QRadioButton::toggled, this, [this] { AtualizarBotoes(); });
    connect(btPerfil, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { EscolherPerfil(); }, QStringLiteral("Layout")); });
    connect(btInfoPerfil, &QPushButton::clicked, this, [this] {
        // Without a loaded profile the button does nothing.
        if (FPerfil)
            Dialogos().Mensagem(QStringLiteral("Informações do Layout"), FPerfil->Informacoes(), IDialogos::TIcone::Informacao);
    });
    return pagina;
}

void TfrmGerarArquivosAjuizamento::AbrirLotes()
{
    // Rebuilding starts from an empty model with unticked rows, so a call to this method always
    // drops the selection.
    FMarcando = true;
    FLotes->removeRows(0, FLotes->rowCount());
    for (const TLoteKit &lote : TLotesKit::LotesGeracao()) {
        QList<QStandardItem *> linha;
        auto *marca = new QStandardItem;
        marca->setCheckable(true);
        marca->setCheckState(Qt::Unchecked);
        // The ID and the situation travel with the tick item, so that Marcados(), Marcar() and
        // AplicarFiltro() need no parallel list and never parse the displayed text.
        marca->setData(lote.IdLote, Qt::UserRole);
        marca->setData(lote.Situacao, Qt::UserRole + 1);
        linha << marca << new QStandardItem(QString::number(lote.IdLote)) << new QStandardItem(lote.Descricao)
              << new QStandardItem(lote.Abertura.toString(QStringLiteral("dd/MM/yyyy"))) << new QStandardItem(lote.Usuario)
              << new QStandardItem(lote.TextoSituacao);
        const QColor cor = FCores.Cor(frm_gerar_kits::CaixaDaSituacao(lote.Situacao, FModoAssinatura));
        for (QStandardItem *item : linha) {
            item->setEditable(false);
            if (cor.isValid())
                item->setBackground(cor);
        }
        FLotes->appendRow(linha);
    }
    FMarcando = false;
    grdLotes->resizeColumnsToContents();
    // The filter comes before the count, because Marcados() ignores the rows it hides.
    AplicarFiltro();
    SelecaoMudou();
}

void TfrmGerarArquivosAjuizamento::AplicarFiltro()
{
    for (int linha = 0; linha < FLotes->rowCount(); ++linha) {
        const int situacao = FLotes->item(linha, 0)->data(Qt::UserRole + 1).toInt();
        // Signing mode shows situation 7 alone. Otherwise 1 and 4 are shown at all times and the
        // rest only with the box ticked: a lot in situation 5 is hidden until the clerk ticks it.
        const bool visivel = FModoAssinatura ? situacao == 7
                                             : (chkTodasSituacoes->isChecked() || situacao == 1 || situacao == 4);
        grdLotes->setRowHidden(linha, !visivel);
    }
}

QList<int> TfrmGerarArquivosAjuizamento::Marcados() const
{
    // Returns lot IDs in list order. A row that is ticked but hidden is skipped, so no lot is
    // processed that the clerk cannot see.
    QList<int> lotes;
    for (int linha = 0; linha < FLotes->rowCount(); ++linha)
        if (!grdLotes->isRowHidden(linha) && FLotes->item(linha, 0)->checkState() == Qt::Checked)
            lotes.append(FLotes->item(linha, 0)->data(Qt::UserRole).toInt());
    return lotes;
}

void TfrmGerarArquivosAjuizamento::Marcar(int lote, bool marcado)
{
    // Takes a lot ID, not a row number; an unknown ID changes nothing. A changed tick raises
    // itemChanged, which updates the count and the buttons through SelecaoMudou().
    for (int linha = 0; linha < FLotes->rowCount(); ++linha)
        if (FLotes->item(linha, 0)->data(Qt::UserRole).toInt() == lote)
            FLotes->item(linha, 0)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

void TfrmGerarArquivosAjuizamento::SelecaoMudou()
{
    // The cached count drives the button state and the label, which the second page repeats in its
    // heading.
    FSelecionados = int(Marcados().size());
    lbSelecao->setText(frm_gerar_kits::TextoSelecao(FSelecionados));
    AtualizarBotoes();
}

// Derives captions, visibility and enabling from the page, the mode and the chosen option. It must
// be called after each change to one of them, since page changes are not connected to it.
void TfrmGerarArquivosAjuizamento::AtualizarBotoes()
{
    const int pagina = pgPaginas->currentIndex();
    btVoltar->setVisible(pagina > 0);
    if (pagina == 0) {
        lbEtapa->setText(QStringLiteral("Seleção de Lote"));
        btAvancar->setText(QStringLiteral("&Avançar"));
        // The first page can be left only with at least one visible lot ticked.
        btAvancar->setEnabled(FSelecionados > 0);
        return;
    }
    btAvancar->setEnabled(true);
    if (FModoAssinatura) {
        lbEtapa->setText(QStringLiteral("Assinar CDA's dos kits de ajuizamento\n") + lbSelecao->text());
        btAvancar->setText(QStringLiteral("Assina&r"));
    } else {
        lbEtapa->setText(QStringLiteral("Gerar Arquivos de Ajuizamento Eletrônico\n") + lbSelecao->text());
        btAvancar->setText(rbSituacao->isChecked() ? QStringLiteral("&Atualizar") : QStringLiteral("Ger&ar"));
    }
    // A status update generates no files, so the address option is disabled with it.
    chkEnderecos->setEnabled(!rbSituacao->isChecked());
}

void TfrmGerarArquivosAjuizamento::CarregarPerfil(int id)
{
    // An ID of zero or less keeps the profile already loaded. A positive ID that cannot be read
    // empties both the profile and the field, and Gerar() then refuses to start.
    if (id <= 0)
        return;
    FPerfil = TPerfilKit::Ler(id);
    edPerfil->setText(FPerfil ? FPerfil->Texto() : QString());
}

// The initial profiles' own window, where the clerk may also create or
// change one before choosing it.
void TfrmGerarArquivosAjuizamento::EscolherPerfil()
{
    // A result of zero or less means that nothing was chosen, and the current profile stays.
    const int escolhido = TfrmPerfisPeticionamento::SelecionarPerfilInicial(this);
    if (escolhido > 0)
        CarregarPerfil(escolhido);
}

void TfrmGerarArquivosAjuizamento::Avancar()
{
    // On the first page the button only prepares the second: the log is emptied and, outside
    // signing mode, the profile and options go back to their configured defaults. No lot is
    // touched until the button is pressed again.
    if (pgPaginas->currentIndex() == 0) {
        FLog.Limpar();
        if (!FModoAssinatura) {
            CarregarPerfil(LerConfiguracao(15, QStringLiteral("0")).toInt());
            rbTodos->setChecked(true);
            chkEnderecos->setChecked(LerConfiguracao(ConfigAjuizamento::AtualizarPartesKit) == QStringLiteral("True"));
        }
        pgPaginas->setCurrentIndex(1);
        AtualizarBotoes();
        return;
    }
    // The mode is tested first, because in signing mode the radio buttons must not decide what
    // runs.
    FExecucao.Executar([this] {
        if (FModoAssinatura)
            Assinar();
        else if (rbSituacao->isChecked())
            AtualizarSituacao();
        else
            Gerar();
    });
}

void TfrmGerarArquivosAjuizamento::Gerar()
{
    // Checks both the loaded profile and the visible text, and stops before any configuration is
    // written.
    if (!FPerfil || edPerfil->text().isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Layout"), QStringLiteral("Não há layout selecionado!"), IDialogos::TIcone::Aviso);
        return;
    }
    // The chosen profile is stored before generation starts, so it is offered again by Avancar()
    // even when the run fails.
    GravarConfiguracao(15, QString::number(FPerfil->IdPerfil));
    GravarConfiguracao(32, chkEnderecos->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    TOpcoesGeracaoKit opcoes;
    opcoes.Perfil = *FPerfil;
    opcoes.SomenteNaoGerados = rbNaoGerados->isChecked();
    opcoes.AtualizarEnderecos = chkEnderecos->isChecked();
    // Gathers the IDs of all visible lots, ticked or not; the generation receives them beside the
    // ticked ones.
    QList<int> lista;
    for (int linha = 0; linha < FLotes->rowCount(); ++linha)
        if (!grdLotes->isRowHidden(linha))
            lista.append(FLotes->item(linha, 0)->data(Qt::UserRole).toInt());
    // The standard renderer is built only when none was injected. It is declared before the
    // generation object, which uses it by reference and so must be destroyed first.
    std::optional<TdmGerarArquivosAjuizamento> layouts;
    if (!Renderizador)
        layouts.emplace();
    TGeracaoArquivosAjuizamento geracao(Renderizador ? *Renderizador : *layouts, FLog, FProgressoLotes.get(),
                                        FProgressoExecucoes.get());
    btAvancar->setEnabled(false);
    const bool sucesso = geracao.Gerar(Marcados(), lista, opcoes);
    btAvancar->setEnabled(true);
    // Only a complete success reloads the lots and returns to the first page. Otherwise the clerk
    // stays here with the ticks and the log that explains the failures.
    if (sucesso) {
        AbrirLotes();
        Dialogos().Mensagem(frm_gerar_kits::Titulo, QStringLiteral("Execução(ões) do lote gerada(s) com sucesso!\nExecuções agora estão disponíveis para envio."),
                            IDialogos::TIcone::Informacao);
        pgPaginas->setCurrentIndex(0);
        AtualizarBotoes();
    } else {
        Dialogos().Mensagem(frm_gerar_kits::Titulo, QStringLiteral("Houve(ram) execução(ões) que não foram geradas!\nVerifique no log de inconsistências."),
                            IDialogos::TIcone::Aviso);
    }
}

void TfrmGerarArquivosAjuizamento::AtualizarSituacao()
{
    const QString titulo = QStringLiteral("Atualizar Situação");
    // A refusal leaves before anything is disabled or changed.
    if (!Dialogos().Pergunta(titulo, QStringLiteral("Deseja realmente somente atualizar a situação de envio? Nenhum arquivo será regerado!")))
        return;
    TdmGerarArquivosAjuizamento renderizador(0);
    TGeracaoArquivosAjuizamento geracao(renderizador, FLog, FProgressoLotes.get(), FProgressoExecucoes.get());
    btAvancar->setEnabled(false);
    // Restores the button and the first page on both paths below. When the update raises, the list
    // is read again before the error goes on, so it shows the lots already changed.
    const auto aoFim = [this] {
        btAvancar->setEnabled(true);
        AbrirLotes();
        pgPaginas->setCurrentIndex(0);
        AtualizarBotoes();
    };
    try {
        geracao.AtualizarSituacao(Marcados());
    } catch (...) {
        aoFim();
        throw;
    }
    aoFim();
    Dialogos().Mensagem(titulo, QStringLiteral("Situação atualizada com sucesso!"), IDialogos::TIcone::Informacao);
}

void TfrmGerarArquivosAjuizamento::Assinar()
{
    TTJSPWebService cliente(GetURLTJ());
    // The officer's certificate comes from configuration 37 and is set on the client before the
    // signing that uses it.
    cliente.setCertificadoResponsavelDA(LerConfiguracao(37, QString()));
    TdmGerarArquivosAjuizamento renderizador(0);
    TGeracaoArquivosAjuizamento geracao(renderizador, FLog, FProgressoLotes.get(), FProgressoExecucoes.get());
    btAvancar->setEnabled(false);
    geracao.AssinarCDAs(Marcados(), cliente);
    btAvancar->setEnabled(true);
    // The message only says that processing ended; the outcome of each signature is in the log,
    // which going back to the first page does not clear.
    Dialogos().Mensagem(QStringLiteral("Assinar CDAs"), QStringLiteral("Processamento das assinaturas realizado."),
                        IDialogos::TIcone::Informacao);
    AbrirLotes();
    pgPaginas->setCurrentIndex(0);
    AtualizarBotoes();
}

