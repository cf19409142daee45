/*
 * Hosts the electronic filing sub-windows in one frame, with a button menu and a colour legend on
 * the left and the current sub-window on the right. An integer tag ties everything together: it
 * indexes the button table, the buttons, the sub-window slots and the legend pages. Sub-windows
 * are created on first use, then hidden and shown again. When one is destroyed, its signal clears
 * the slot and brings another forward, or returns the hub to its empty state. The hub runs alone
 * or embedded in a panel, which changes what the X button does.
 */
#include "frmAjuizamentoEletronico.h"

#include "AcaoJanela.h"
#include "JanelaEmbutida.h"
#include "Acessos.h"
#include "ConfiguracaoAjuizamento.h"
#include "Despachante.h"
#include "frmConfigEnvioAjuizamento.h"
#include "frmConsultarLotesAjuizamento.h"
#include "frmEnviarArquivosAjuizamento.h"
#include "frmFixErroEnvioAjuizamento.h"
#include "frmGerarArquivosAjuizamento.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace frm_ajuizamento {

// Texts of one menu button, stored as UTF-8 and converted by Texto. An empty Chave means that the
// button needs no access key. Titulo is the caption shown above the sub-window, not on the button.
struct TBotaoMenu
{
    const char *Rotulo;
    const char *Dica;
    const char *Chave;
    const char *Titulo;
};

// By tag.
const TBotaoMenu botoes[] = {
    {"Configurar Dados de Envio ", "Configurar Dados de Envio", "",
     "Configuração de dados relativos à conexão e envio de arquivos de ajuizamento eletrônico"},
    {"Consultar Lotes           ", "Consulta de Lotes", "KOLT_GERE_CSLAJEL",
     "Consulta de lotes preparados para ajuizamento eletrônico, suas execuções e conteúdo de seus arquivos"},
    {"Gerar Arquivos            ", "Geração de Arquivos", "KOLT_GERE_GAQAJEL",
     "Geração dos arquivos de petição e CDA necessários para ajuizamento eletrônico"},
    {"Enviar Lotes              ", "Envio de Lotes", "KOLT_GERE_ENARQAE",
     "Envio dos arquivos gerados para ajuizamento eletrônico pelo serviço do Tribunal de Justiça"},
    {"Assinar CDA               ", "Assinar CDA", "KOLT_GERE_ASCDAEL",
     "Assinatura digital das CDAs pelo responsável pela dívida ativa"},
    {"Correção Erro de Envio    ", "Correção Erro de Envio    ", "KOLT_GERE_FIXAJEL",
     "Correção dos erros de envio causados por falha de comunicação com o serviço do Tribunal de Justiça"},
};

// The order of the menu bar, and the order in which a remaining
// sub-window comes back.
const int ordemMenu[] = {0, 1, 2, 4, 3, 5};
// Searched from the left for the first sub-window still open. With tags 3 and 4 both open, 4 comes
// back, because it stands before 3.
const int ordemRetorno[] = {0, 1, 2, 4, 3, 5};

// Used as both minimum and maximum width, so the menu panel does not grow when the hub is widened.
constexpr int LarguraMenu = 213;

QString Texto(const char *texto)
{
    return QString::fromUtf8(texto);
}

} // namespace frm_ajuizamento


// Starts with no sub-window open, so the X has nothing to close and stays hidden until
// AbrirSubJanela shows it.
TfrmAjuizamentoEletronico::TfrmAjuizamentoEletronico(QWidget *dono)
    : TF_Padrao(QStringLiteral("Ajuizamento Eletrônico"), dono)
{
    Construir();
    btX->setVisible(false);
}

// The embedded form opens straight on the consultation. The filter and attorney must be stored
// before AbrirSubJanela, because CriarSubJanela passes them to the new window's constructor. The
// show call is needed because embedding changes the parent, which hides the widget.
TfrmAjuizamentoEletronico::TfrmAjuizamentoEletronico(QWidget *dono, QWidget *painel, int filtro, int idProcurador)
    : TF_Padrao(QStringLiteral("Ajuizamento Eletrônico"), dono)
    , FEmbutido(true)
{
    Construir();
    EmbutirJanela(this, painel);
    show();
    FFilterIndex = filtro;
    FIdProcurador = idProcurador;
    AbrirSubJanela(sjConsulta);
}

// Child widgets are deleted by the base class destructor, after this class's members are gone. A
// destroyed signal still connected at that point would run SubJanelaDestruida on members that no
// longer exist.
TfrmAjuizamentoEletronico::~TfrmAjuizamentoEletronico()
{
    // The sub-windows go with the hub; their destruction must not reach it.
    for (QPointer<TF_Padrao> &janela : FSubJanelas)
        if (janela)
            janela->disconnect(this);
}

void TfrmAjuizamentoEletronico::Construir()
{
    using namespace frm_ajuizamento;
    setObjectName(QStringLiteral("frmAjuizamentoEletronico"));
    resize(1000, 640);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spDivisor = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(spDivisor);

    pnlMenu = new QWidget(spDivisor);
    pnlMenu->setMinimumWidth(LarguraMenu);
    pnlMenu->setMaximumWidth(LarguraMenu);
    auto *menu = new QVBoxLayout(pnlMenu);
    auto *grupo = new QButtonGroup(this);
    // An exclusive group would refuse to uncheck its last button, but no button may stay checked
    // when no sub-window is open. MostrarSubJanela keeps the single check instead.
    grupo->setExclusive(false);
    // Only the exact value "S" shows the signing button; a missing setting reads as "N".
    const bool assinarCDA = LerConfiguracao(36, QStringLiteral("N")) == QStringLiteral("S");
    // The loop position decides where a button stands and the tag decides what it is: the fourth
    // button created has tag 4, not 3.
    for (int tag : ordemMenu) {
        auto *botao = new QToolButton(pnlMenu);
        botao->setText(Texto(botoes[tag].Rotulo));
        botao->setToolTip(Texto(botoes[tag].Dica));
        botao->setCheckable(true);
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        botao->setProperty("Tag", tag);
        const QString chave = Texto(botoes[tag].Chave);
        botao->setEnabled(chave.isEmpty() || Acessos().Conferir(chave));
        // Hidden buttons are still created, because MostrarSubJanela and SubJanelaDestruida go
        // through btMenu without testing for null.
        if (tag == sjConfiguracao || (tag == sjAssinarCDA && !assinarCDA))
            botao->setVisible(false);
        grupo->addButton(botao, tag);
        menu->addWidget(botao);
        btMenu[tag] = botao;
        connect(botao, &QToolButton::clicked, this, [this, tag] {
            ExecutarAcao(this, [this, tag] { AbrirSubJanela(tag); }, windowTitle());
        });
    }
    gbLegenda = new QGroupBox(QStringLiteral("Legenda e Atualização"), pnlMenu);
    auto *legenda = new QVBoxLayout(gbLegenda);
    // Pages must be added in tag order, since MostrarSubJanela selects the page by the tag itself.
    // That is why tag 5, which has no colours, still gets an empty page.
    pcLegenda = new QStackedWidget(gbLegenda);
    pcLegenda->addWidget(PaginaLegenda({{QStringLiteral("shpSelecionado"), QStringLiteral("Configuração atual")}}));
    pcLegenda->addWidget(PaginaLegenda({{QStringLiteral("shpAguardandoGeracao"), QStringLiteral("Aguardando geração de arquivos")},
                                        {QStringLiteral("shpEnvioPendente"), QStringLiteral("Envio pendente")},
                                        {QStringLiteral("shpEnvioPendenteErro"), QStringLiteral("Envio pendente (com erro)")},
                                        {QStringLiteral("shpAguardandoRegeracao"), QStringLiteral("Aguardando regeração de arquivos")},
                                        {QStringLiteral("shpAguardandoEnvio"), QStringLiteral("Aguardando envio")},
                                        {QStringLiteral("shpEnviado"), QStringLiteral("Enviado")},
                                        {QStringLiteral("shpAguardandoAssinaturaCDA"), QStringLiteral("Aguardando assinatura de CDA")}}));
    pcLegenda->addWidget(PaginaLegenda({{QStringLiteral("shpGAguardandoGeracao"), QStringLiteral("Aguardando geração de arquivos")},
                                        {QStringLiteral("shpGAguardandoRegeracao"), QStringLiteral("Aguardando regeração de arquivos")},
                                        {QStringLiteral("shpGEnvioPendenteErro"), QStringLiteral("Envio pendente (com erro)")},
                                        {QStringLiteral("shpGAguardandoEnvio"), QStringLiteral("Aguardando envio")},
                                        {QStringLiteral("shpGAguardandoAssinaturaCDA"), QStringLiteral("Aguardando assinatura de CDA")},
                                        {QStringLiteral("shpOK"), QStringLiteral("Execução Salva")},
                                        {QStringLiteral("shpFalha"), QStringLiteral("Execução com Erro")}}));
    pcLegenda->addWidget(PaginaLegenda({{QStringLiteral("shpNaoEnviadas"), QStringLiteral("Execuções não enviadas")},
                                        {QStringLiteral("shpEnviadas"), QStringLiteral("Execuções enviadas")},
                                        {QStringLiteral("shpComErro"), QStringLiteral("Execuções com erro")}}));
    pcLegenda->addWidget(PaginaLegenda({{QStringLiteral("shpAAguardandoAssinaturaCDA"), QStringLiteral("Aguardando assinatura de CDA")},
                                        {QStringLiteral("shpAssinaturaCDAOk"), QStringLiteral("CDA Assinada corretamente")},
                                        {QStringLiteral("shpAssinaturaCDAErro"), QStringLiteral("CDA com erro de assinatura")}}));
    pcLegenda->addWidget(PaginaLegenda({}));
    legenda->addWidget(pcLegenda);
    btAtualizar = new QPushButton(QStringLiteral("&Atualizar"), gbLegenda);
    legenda->addWidget(btAtualizar);
    // The visibility of this group has a second use: FecharClick reads it as the sign that a
    // sub-window is on show.
    gbLegenda->setVisible(false);
    menu->addWidget(gbLegenda);
    menu->addStretch();

    auto *direita = new QWidget(spDivisor);
    auto *layoutDireita = new QVBoxLayout(direita);
    layoutDireita->setContentsMargins(0, 0, 0, 0);
    auto *faixa = new QHBoxLayout;
    arCaption = new QLabel(direita);
    QFont fonte = arCaption->font();
    fonte.setBold(true);
    arCaption->setFont(fonte);
    btX = new QToolButton(direita);
    btX->setText(QStringLiteral("X"));
    btX->setAutoRaise(true);
    faixa->addWidget(arCaption, 1);
    faixa->addWidget(btX);
    layoutDireita->addLayout(faixa);
    pnlConteudo = new QWidget(direita);
    auto *conteudo = new QVBoxLayout(pnlConteudo);
    conteudo->setContentsMargins(0, 0, 0, 0);
    lbNenhum = new QLabel(QStringLiteral("<Nenhum formulário aberto>"), pnlConteudo);
    lbNenhum->setAlignment(Qt::AlignCenter);
    conteudo->addWidget(lbNenhum);
    layoutDireita->addWidget(pnlConteudo, 1);
    // The order matters: the menu must be index 0, whose size the handler below reads, and the
    // content index 1, which receives the stretch.
    spDivisor->addWidget(pnlMenu);
    spDivisor->addWidget(direita);
    spDivisor->setStretchFactor(1, 1);
    // Closing the splitter collapses the menu; opening it gives it back its width.
    connect(spDivisor, &QSplitter::splitterMoved, this, [this] {
        const int largura = spDivisor->sizes().value(0);
        pnlMenu->setMinimumWidth(largura == 0 ? 0 : frm_ajuizamento::LarguraMenu);
    });

    connect(btX, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { FecharClick(); }, windowTitle()); });
    connect(btAtualizar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Atualizar(); }, windowTitle()); });
}

// Needs pcLegenda to exist, as it becomes the page's parent. Box names must be unique across all
// pages, because Caixas holds one frame per name: a repeated name would replace the earlier frame,
// which PintarCaixa could then no longer reach.
QWidget *TfrmAjuizamentoEletronico::PaginaLegenda(const QList<std::pair<QString, QString>> &caixas)
{
    auto *pagina = new QWidget(pcLegenda);
    auto *grade = new QGridLayout(pagina);
    grade->setContentsMargins(2, 2, 2, 2);
    int linha = 0;
    for (const auto &[nome, rotulo] : caixas) {
        auto *caixa = new QFrame(pagina);
        caixa->setObjectName(nome);
        caixa->setFrameShape(QFrame::Box);
        caixa->setFixedSize(22, 14);
        caixa->setAutoFillBackground(true);
        caixa->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(caixa, &QWidget::customContextMenuRequested, this, [this, caixa](const QPoint &p) { MenuCaixa(caixa, p); });
        Caixas.insert(nome, caixa);
        // Comes after the insertion because PintarCaixa finds the frame through Caixas.
        PintarCaixa(nome);
        grade->addWidget(caixa, linha, 0);
        auto *texto = new QLabel(rotulo, pagina);
        texto->setWordWrap(true);
        grade->addWidget(texto, linha, 1);
        ++linha;
    }
    // The row after the last box takes the spare height and keeps the boxes at the top. With no
    // boxes this is row 0.
    grade->setRowStretch(linha, 1);
    grade->setColumnStretch(1, 1);
    return pagina;
}

void TfrmAjuizamentoEletronico::FormClose(TCloseAction &acao)
{
    TF_Padrao::FormClose(acao);
    // The sub-windows close with the hub, through their own close handling
    // (their grid layouts kept).
    for (QPointer<TF_Padrao> &janela : FSubJanelas)
        if (janela) {
            // Disconnected before closing, or each destruction would bring another sub-window
            // forward while the hub is shutting them all down.
            janela->disconnect(this);
            janela->FecharJanela();
        }
}

// Reads the colour from FCores, so a change must be stored there before this is called. A name
// without a frame is ignored.
void TfrmAjuizamentoEletronico::PintarCaixa(const QString &caixa)
{
    QFrame *frame = Caixas.value(caixa);
    if (!frame)
        return;
    QPalette paleta = frame->palette();
    paleta.setColor(QPalette::Window, FCores.Cor(caixa));
    frame->setPalette(paleta);
}

void TfrmAjuizamentoEletronico::MenuCaixa(QFrame *caixa, const QPoint &posicao)
{
    QMenu menu(this);
    const QString nome = caixa->objectName();
    menu.addAction(QStringLiteral("Alterar cor da legenda"), this, [this, nome] {
        ExecutarAcao(this, [this, nome] {
            // Fills the dialog's custom slots 0 to 5 each time, replacing what the user may have
            // put there. The texts use the ini notation: "$00FEEFE2" becomes red 226, green 239,
            // blue 254.
            const QStringList personalizadas = {QStringLiteral("$00D7FDFB"), QStringLiteral("$00FEEFE2"),
                                                QStringLiteral("$00FDF8E1"), QStringLiteral("$00DFFECF"),
                                                QStringLiteral("$00E8E8E8"), QStringLiteral("$00E1E1FF")};
            for (int i = 0; i < personalizadas.size(); ++i)
                QColorDialog::setCustomColor(i, TCoresLegenda::LerCor(personalizadas.at(i)));
            // A cancelled dialog returns an invalid colour, and then nothing is stored or
            // repainted.
            const QColor cor = QColorDialog::getColor(CorLegenda(nome), this);
            if (cor.isValid())
                AlterarCor(nome, cor);
        }, windowTitle());
    });
    menu.addAction(QStringLiteral("Retornar à cor original"), this, [this, nome] {
        ExecutarAcao(this, [this, nome] { RestaurarCor(nome); }, windowTitle());
    });
    // Blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(caixa->mapToGlobal(posicao));
}

QColor TfrmAjuizamentoEletronico::CorLegenda(const QString &caixa) const
{
    return FCores.Cor(caixa);
}

void TfrmAjuizamentoEletronico::AlterarCor(const QString &caixa, const QColor &cor)
{
    FCores.Gravar(caixa, cor);
    PintarCaixa(caixa);
}

void TfrmAjuizamentoEletronico::RestaurarCor(const QString &caixa)
{
    // The box keeps its colour until the hub is next created.
    FCores.Restaurar(caixa);
}

// Null while the consultation is not open; the cast passes a null slot through, so callers can
// test the result directly.
TfrmConsultarLotesAjuizamento *TfrmAjuizamentoEletronico::FormConsulta() const
{
    return qobject_cast<TfrmConsultarLotesAjuizamento *>(FSubJanelas.at(sjConsulta).data());
}

// Generation and CDA signing are the same class, told apart by the last argument. The filter
// reaches the consultation here only at creation; Filtrar updates one that is already open. The
// null default is not reached from AbrirSubJanela, which rejects tags out of range first.
TF_Padrao *TfrmAjuizamentoEletronico::CriarSubJanela(int tag)
{
    switch (tag) {
    case sjConfiguracao: return new TfrmConfigEnvioAjuizamento(this, pnlConteudo);
    case sjConsulta: return new TfrmConsultarLotesAjuizamento(this, pnlConteudo, FFilterIndex, FIdProcurador);
    case sjGeracao: return new TfrmGerarArquivosAjuizamento(this, pnlConteudo, false);
    case sjEnvio: return new TfrmEnviarArquivosAjuizamento(this, pnlConteudo);
    case sjAssinarCDA: return new TfrmGerarArquivosAjuizamento(this, pnlConteudo, true);
    case sjFixErroEnvio: return new TfrmFixErroEnvioAjuizamento(this, pnlConteudo);
    default: return nullptr;
    }
}

// Creates the sub-window only if its slot is empty, so a second click on a button brings back the
// same window with its state.
void TfrmAjuizamentoEletronico::AbrirSubJanela(int tag)
{
    if (tag < 0 || tag >= sjQuantidade)
        return;
    // Hidden until MostrarSubJanela has selected the right page, so the legend of the previous
    // sub-window is not left on show if creation throws.
    gbLegenda->setVisible(false);
    btX->setVisible(true);
    if (!FSubJanelas.at(tag)) {
        TF_Padrao *janela = CriarSubJanela(tag);
        janela->setProperty("Tag", tag);
        FSubJanelas[tag] = janela;
        // The tag is captured instead of the window because the signal comes from the window's own
        // destruction, when it can no longer be used as a TF_Padrao.
        connect(janela, &QObject::destroyed, this, [this, tag] { SubJanelaDestruida(tag); });
    }
    MostrarSubJanela(tag);
}

// The slot of this tag must be filled, as it is used without a test. The other sub-windows are
// hidden, not closed, and keep their state.
void TfrmAjuizamentoEletronico::MostrarSubJanela(int tag)
{
    for (int i = 0; i < sjQuantidade; ++i) {
        // Set for each button because a click on a checkable button toggles it: clicking the
        // current one would otherwise leave it unchecked.
        btMenu[i]->setChecked(i == tag);
        if (FSubJanelas.at(i) && i != tag)
            FSubJanelas.at(i)->hide();
    }
    FTagAtual = tag;
    lbNenhum->setVisible(false);
    FSubJanelas.at(tag)->show();
    FSubJanelas.at(tag)->raise();
    pcLegenda->setCurrentIndex(tag);
    gbLegenda->setVisible(true);
    arCaption->setText(frm_ajuizamento::Texto(frm_ajuizamento::botoes[tag].Titulo));
}

// Runs for hidden sub-windows too, so the one brought forward follows ordemRetorno and need not be
// the one shown before. If tags 1, 3 and 4 are open and 1 is destroyed, 4 is shown.
void TfrmAjuizamentoEletronico::SubJanelaDestruida(int tag)
{
    FSubJanelas[tag] = nullptr;
    for (QToolButton *botao : btMenu)
        botao->setChecked(false);
    for (int outra : frm_ajuizamento::ordemRetorno)
        if (FSubJanelas.at(outra)) {
            MostrarSubJanela(outra);
            return;
        }
    NenhumaSubJanela();
}

void TfrmAjuizamentoEletronico::NenhumaSubJanela()
{
    // With -1 Atualizar does nothing and FecharClick does not look up a slot.
    FTagAtual = -1;
    gbLegenda->setVisible(false);
    arCaption->clear();
    lbNenhum->setVisible(true);
    // Embedded, the X stays because it now closes the hub itself.
    if (!FEmbutido)
        btX->setVisible(false);
}

// The X closes in two stages: first the current sub-window, and the hub only when none is on show
// and it is embedded. With one sub-window open in an embedded hub, the first click closes that
// window and, once it is destroyed, the next closes the hub.
void TfrmAjuizamentoEletronico::FecharClick()
{
    if (gbLegenda->isVisible() && FTagAtual >= 0) {
        // Its close handling keeps its layouts; its destruction brings
        // the next sub-window back.
        if (TF_Padrao *janela = FSubJanelas.at(FTagAtual))
            janela->FecharJanela();
        return;
    }
    if (FEmbutido)
        FecharJanela();
}

// The stored values serve a consultation still to be created, and the direct call serves one
// already open. Opening comes last, so a new window gets the filter once, through its constructor,
// and not a second time here.
void TfrmAjuizamentoEletronico::Filtrar(int filtro, int idProcurador)
{
    FFilterIndex = filtro;
    FIdProcurador = idProcurador;
    if (TfrmConsultarLotesAjuizamento *consulta = FormConsulta())
        consulta->Filtrar(filtro, idProcurador);
    AbrirSubJanela(sjConsulta);
}

// Acts on the current sub-window only. The results of the casts are used untested because
// FTagAtual names a filled slot: SubJanelaDestruida moves it to another window or to -1. The
// configuration tag falls to the default and has nothing to reload.
void TfrmAjuizamentoEletronico::Atualizar()
{
    switch (FTagAtual) {
    case sjConsulta:
        FormConsulta()->AtualizarLotes();
        break;
    case sjGeracao:
    case sjAssinarCDA:
        qobject_cast<TfrmGerarArquivosAjuizamento *>(SubJanela(FTagAtual))->AbrirLotes();
        break;
    case sjEnvio:
        qobject_cast<TfrmEnviarArquivosAjuizamento *>(SubJanela(FTagAtual))->AbrirLotes();
        break;
    case sjFixErroEnvio:
        qobject_cast<TfrmFixErroEnvioAjuizamento *>(SubJanela(FTagAtual))->Atualizar();
        break;
    default:
        break;
    }
}

// Registers the stand-alone form, built with an owner only, so it opens without a filter or a
// sub-window.
void RegistrarJanelaAjuizamentoEletronico()
{
    RegistrarJanela(QStringLiteral("TfrmAjuizamentoEletronico"),
                    [](QWidget *dono) { return new TfrmAjuizamentoEletronico(dono); });
}
