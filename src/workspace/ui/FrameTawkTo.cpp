/*
 * Runs the support chat panel: a strip that toggles it, a status line and a web page loaded on
 * demand. Each login starts with FrameOn, which drops the old page and leaves the panel collapsed.
 * The first toggle by the user then connects before the panel opens; later ones only show or hide
 * what is there. FEstado holds what the next toggle does and is flipped last, once width and arrow
 * are set. Connecting probes the site first and builds the token only when it answers; an
 * EKoltErro ends up on the status line.
 */
#include "FrameTawkTo.h"

#include "Criptografia.h"
#include "FaixaPainel.h"
#include "PaginaWeb.h"
#include "SuporteChat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFrameTawkTo::TFrameTawkTo(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("FrameTawkTo1"));

    pnlSeparadorChat = new TFaixaPainel(QStringLiteral("Atendimento Online"), this);
    pnlSeparadorChat->setObjectName(QStringLiteral("pnlSeparadorChat"));
    pnlSeparadorChat->DefinirSeta(QStringLiteral(">"), QString());

    pnlCabecalho = new QWidget(this);
    btnAtualizar = new QToolButton(pnlCabecalho);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnAtualizar->setToolTip(QStringLiteral("Atualizar painel de avisos"));
    btnAtualizar->setAutoRaise(true);
    lblAviso = new QLabel(pnlCabecalho);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    auto *cabecalho = new QHBoxLayout(pnlCabecalho);
    cabecalho->setContentsMargins(2, 2, 4, 2);
    cabecalho->addWidget(btnAtualizar);
    cabecalho->addWidget(lblAviso, 1);

    auto *coluna = new QVBoxLayout;
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(pnlCabecalho);
    coluna->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlSeparadorChat);
    layout->addLayout(coluna, 1);
    hide();

    // true marks a click of the user; ConfiguracaoInicial passes false to toggle without
    // connecting.
    connect(pnlSeparadorChat, &TFaixaPainel::Clicado, this, [this] { pnlSeparadorChatClick(true); });
    connect(btnAtualizar, &QToolButton::clicked, this, &TFrameTawkTo::btnAtualizarClick);
}

void TFrameTawkTo::FrameOn()
{
    // The previous user's chat must not stay behind for the next one.
    delete wbChat;
    wbChat = nullptr;
    // With the flag set again, the next expansion connects for the new user.
    FPrimeiraConexao = true;
    ConfiguracaoInicial();
    show();
}

void TFrameTawkTo::ConfiguracaoInicial()
{
    // Forced to 1 so that the toggle below collapses the panel: it sets the closed width and the
    // "<" arrow and leaves FEstado at 0, ready to expand.
    if (FEstado == 0)
        FEstado = 1;
    pnlSeparadorChatClick(false);
}

void TFrameTawkTo::AjustarTela()
{
    VerificarSeEPrimeiraConexao();
    Alternar();
}

void TFrameTawkTo::pnlSeparadorChatClick(bool doUsuario)
{
    if (doUsuario)
        VerificarSeEPrimeiraConexao();
    Alternar();
}

void TFrameTawkTo::Alternar()
{
    const bool fechar = FEstado == 1;
    ShowPanel(!fechar);
    SetLabelFechar(fechar);
}

void TFrameTawkTo::SetLabelFechar(bool fechado)
{
    if (fechado)
        pnlSeparadorChat->DefinirSeta(QStringLiteral("<"), QStringLiteral("Clique aqui para exibir painel de avisos"));
    else
        pnlSeparadorChat->DefinirSeta(QStringLiteral(">"), QStringLiteral("Clique aqui para ocultar painel de avisos"));
    FEstado = FEstado == 0 ? 1 : 0;
}

bool TFrameTawkTo::Aberto() const
{
    return FEstado == 1;
}

// The panel's width; inside the main window's splitter the splitter is
// told too, so the page keeps what the splitter gives it.
void TFrameTawkTo::ShowPanel(bool expandir)
{
    pnlCabecalho->setVisible(expandir);
    if (wbChat)
        wbChat->setVisible(expandir);
    const int largura = expandir ? LarguraAberta : LarguraFechada;
    if (expandir) {
        // setFixedWidth pins both limits, so both are set anew here; the minimum becomes 10 * 12 =
        // 120.
        setMinimumWidth(LarguraFechada * 12);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else
        setFixedWidth(LarguraFechada);
    resize(largura, height());
    if (auto *divisor = qobject_cast<QSplitter *>(parentWidget())) {
        QList<int> tamanhos = divisor->sizes();
        const int indice = divisor->indexOf(this);
        // The left neighbour gives or takes the difference, so the total stays the same: sizes
        // 200, 700, 10 with a target of 380 become 200, 330, 380. Index 0 has no left neighbour,
        // and indexOf gives -1 for a widget that is not in the splitter.
        if (indice > 0 && tamanhos[indice] != largura) {
            tamanhos[indice - 1] += tamanhos[indice] - largura;
            tamanhos[indice] = largura;
            divisor->setSizes(tamanhos);
        }
    }
}

void TFrameTawkTo::VerificarSeEPrimeiraConexao()
{
    if (!FPrimeiraConexao)
        return;
    CriaWebBrowser();
    ConexaoTawkTo();
    // Cleared after a failed attempt too, since ConexaoTawkTo catches EKoltErro; btnAtualizar is
    // then the way to try again.
    FPrimeiraConexao = false;
}

void TFrameTawkTo::CriaWebBrowser()
{
    if (wbChat)
        return;
    wbChat = CriarPaginaWeb(this);
    wbChat->setObjectName(QStringLiteral("wbChat"));
    // Item 1 of the outer layout is the column, after the strip, so this relies on the order set
    // in the constructor. The page goes in before the stretch, which moves to index 2 and gives up
    // its share, letting the page fill the height.
    auto *coluna = static_cast<QBoxLayout *>(layout()->itemAt(1)->layout());
    coluna->insertWidget(1, wbChat, 1);
    coluna->setStretch(2, 0);
}

void TFrameTawkTo::MostrarAviso(const QString &texto, const QColor &cor)
{
    lblAviso->setText(texto);
    QPalette cores = lblAviso->palette();
    cores.setColor(QPalette::WindowText, cor);
    lblAviso->setPalette(cores);
}

void TFrameTawkTo::ConexaoTawkTo()
{
    try {
        Conectar();
    } catch (const EKoltErro &erro) {
        MostrarAviso(erro.Mensagem(), Qt::red);
    }
}

void TFrameTawkTo::Conectar()
{
    ++FConexoes;
    CriaWebBrowser();
    const QString url = LerUrlSuporte();
    std::optional<TProxySuporte> proxy;
    try {
        proxy = LerProxySuporte();
        if (proxy)
            proxy->Senha = DescriptografarSenha(proxy->Senha);
    } catch (const EKoltErro &) {
        // A proxy that cannot be read or whose password does not open
        // counts as configured but failing: the probe goes without its
        // credentials.
        if (proxy) {
            // Host and port are kept, so the probe still goes through the proxy.
            proxy->Login.clear();
            proxy->Senha.clear();
        }
    }
    // The bare support address is probed; the token is not part of this request.
    if (!ProvarConexao(QUrl(url), proxy, TempoProvaMs)) {
        MostrarAviso(proxy ? TextoChatSemInternet : TextoChatSemProxy, Qt::red);
        return;
    }
    const QByteArray chave = ChaveChat();
    if (chave.isEmpty()) {
        MostrarAviso(TextoChatSemChave, Qt::red);
        return;
    }
    // The hash takes the current UTC time, so each connection builds it afresh.
    wbChat->Navegar(EnderecoChat(url, MontarHash(IdentificacaoChatDoUsuario(), chave, QDateTime::currentDateTimeUtc())));
    MostrarAviso(TextoChatConectado, QColor(0, 128, 128));
}

void TFrameTawkTo::btnAtualizarClick()
{
    ConexaoTawkTo();
}

#include "moc_FrameTawkTo.cpp"
