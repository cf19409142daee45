/*
 * Builds the main window's tool bar, the thin button that shows or hides it, and the "Ferramentas"
 * menu, and opens the help, news and support pages. Tool actions are the shared centre: a bar item
 * triggers its action and copies its enabled state, and the menu lists the same actions. Items
 * without a tool action go to click handlers here, which build addresses from the bases read once
 * at construction. The bar's order, visibility and captions can be taken out as a layout and
 * applied again.
 */
#include "FormBarra.h"

#include "AcaoJanela.h"
#include "AtualizacaoBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "MenuModulos.h"
#include "Win1252.h"
#include "F_Principal.h"
#include "IdentificacaoSuporte.h"
#include "ImagensPadrao.h"
#include "frmBuscaMenu.h"

#include <QAction>
#include <QDate>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace {

// LerEnderecos reads these by position: column 0 is the support base, column 1 the help base.
const QString fbar_SQLEnderecos = QStringLiteral("select URL_SUPORTE, URL_HELP from uve_clientes");

const QString fbar_MensagemVersaoHelp = QStringLiteral(
    "A funcionalidade Help/Manual só pode funcionar em versões iguais ou superiores a 6.9.0.0 do Sistema "
    "UVE.\rPor favor, atualize o módulo UVE e tente novamente!");

// Replaces the last "%s" of a format; the format itself comes from the
// client row and is not given to a printf-like function.
QString fbar_TrocarUltimo(const QString &formato, const QString &valor)
{
    QString texto = formato;
    // Searching from the end lets a caller fill several places from right to left: "a=%s&b=%s"
    // with "2" gives "a=%s&b=2", and a second call fills the first place. A format without "%s"
    // comes back unchanged.
    const qsizetype i = texto.lastIndexOf(QStringLiteral("%s"));
    if (i >= 0)
        texto.replace(i, 2, valor);
    return texto;
}

// Puts a visible word in place of an empty value so that an address parameter always carries some
// text.
QString fbar_OuVazio(const QString &texto)
{
    return texto.isEmpty() ? QStringLiteral("vazio") : texto;
}

} // namespace

// A blank address is ignored, so callers may pass one that was never filled in. Tolerant parsing
// lets small mistakes in an address typed into the client row be corrected.
void AbrirNoNavegador(const QString &endereco)
{
    if (endereco.trimmed().isEmpty())
        return;
    QDesktopServices::openUrl(QUrl(endereco, QUrl::TolerantMode));
}

// The order matters: LerEnderecos puts Modulo into the addresses, CriarBarra connects items to the
// actions made by CriarAcoes, and CriarMenu walks the list those actions were added to. The main
// window is the parent and destroys this object with itself.
TFormBarra::TFormBarra(QMainWindow *principal)
    : QObject(principal)
    , FPrincipal(principal)
{
    Modulo = Info.Modulo;
    AjustarChavesFerramentas(Modulo);
    LerEnderecos();
    CriarAcoes();
    CriarBarra();
    CriarMenu();
}

TFormBarra::~TFormBarra() = default;

// The addresses are assigned after both columns have been read, so a failed query does not leave a
// mixture of new and old ones. A missing client row raises the same exception as a database error
// and ends in the same handler, where itWorks turns false for AvisarVersao to report later.
void TFormBarra::LerEnderecos()
{
    itWorks = true;
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(fbar_SQLEnderecos);
        consulta.Executar();
        if (!consulta.Proximo())
            throw EKoltErro(QStringLiteral("Sem linha de cliente."));
        const QString suporte = consulta.Valor(0).toString();
        const QString help = consulta.Valor(1).toString();
        // The page name is joined straight to the base, so the value in the client row has to
        // bring its own final separator.
        Help = help + QStringLiteral("desk.php?m=") + Modulo;
        ChangeLog = help + QStringLiteral("desk.php?c=") + Modulo;
        SuporteOnline = suporte + QStringLiteral("login.php?korvane=");
        // The two places stay open here; AbrirPortal fills them when the page is opened.
        PortalComunicacao = help + QStringLiteral("portalComunicacao.php?modulo=%s&versao=%s");
    } catch (const EKoltErro &) {
        Help.clear();
        ChangeLog.clear();
        itWorks = false;
    }
}

// The order of calls is the order of the "Ferramentas" menu, since CriarMenu walks ActionList1. A
// tag of 0 means the action gets no "Tag" property at all, so a reader of the property finds an
// invalid value instead of 0.
QAction *TFormBarra::NovaAcao(const QString &nome, const QString &caption, int tag)
{
    auto *acao = new QAction(caption, this);
    acao->setObjectName(nome);
    if (tag != 0)
        acao->setProperty("Tag", tag);
    ActionList1.append(acao);
    return acao;
}

void TFormBarra::CriarAcoes()
{
    actLista = NovaAcao(QStringLiteral("actLista"), QStringLiteral("Lista Telefônica"), 1001);
    actPesquisa = NovaAcao(QStringLiteral("actPesquisa"), QStringLiteral("Fontes de Pesquisas"), 1002);
    actCalculadora = NovaAcao(QStringLiteral("actCalculadora"), QStringLiteral("Calculadora"), 0);
    // Hidden because actCalc carries the same caption; both are in the list that fills the menu,
    // where only the visible one appears.
    actCalculadora->setVisible(false);
    actCalc = NovaAcao(QStringLiteral("actCalc"), QStringLiteral("Calculadora"), 1015);
    actFollow = NovaAcao(QStringLiteral("actFollow"), QStringLiteral("Follow-Up"), 1003);
    actAcessos = NovaAcao(QStringLiteral("actAcessos"), QStringLiteral("Gerenciamento de Acessos"), 1004);
    actAuditoria = NovaAcao(QStringLiteral("actAuditoria"), QStringLiteral("Auditoria"), 1005);
    actProcedimentos = NovaAcao(QStringLiteral("actProcedimentos"), QStringLiteral("Normas e Procedimentos"), 1006);
    actBancos = NovaAcao(QStringLiteral("actBancos"), QStringLiteral("Bancos"), 1007);
    actDescritivas = NovaAcao(QStringLiteral("actDescritivas"), QStringLiteral("Descritivas"), 1008);
    actCarga = NovaAcao(QStringLiteral("actCarga"), QStringLiteral("Recibo de Documentos"), 1009);
    actRelatorio = NovaAcao(QStringLiteral("actRelatorio"), QStringLiteral("Relatórios"), 1017);
    actMonitorRel = NovaAcao(QStringLiteral("actMonitorRel"), QStringLiteral("Monitor de Relatórios"), 1010);
    actExplorador = NovaAcao(QStringLiteral("actExplorador"), QStringLiteral("QELM Explorer"), 1011);
    actMonitorConsultas =
        NovaAcao(QStringLiteral("actMonitorConsultas"), QStringLiteral("Monitor de Consultas"), 1012);
    actEditorTexto = NovaAcao(QStringLiteral("actEditorTexto"), QStringLiteral("Editor de Texto"), 1013);
    actLayoutEmail = NovaAcao(QStringLiteral("actLayoutEmail"), QStringLiteral("Layout de E-mail"), 1016);
    actParamUser = NovaAcao(QStringLiteral("actParamUser"), QStringLiteral("Parâmetros de Usuário"), 1014);
    actSair = NovaAcao(QStringLiteral("actSair"), QStringLiteral("Sair do Sistema"), 0);
}

// A bar item: the button's picture and caption (its own line breaks kept);
// an item that runs a tool action follows the action's enabled state.
QAction *TFormBarra::NovoItem(const QString &nome, const QString &caption, bool mostrado)
{
    // The caption is kept in two forms. "Calcula-\r\ndora" becomes "Calcula-\ndora" for the button
    // and "Calculadora" for hint and menus. The hyphen with its break must go before the remaining
    // breaks turn into blanks, or the word would read "Calcula- dora".
    const QString texto = QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // On one line (hint, menus) a word split by a hyphen is whole again.
    const QString umaLinha = QString(texto).replace(QStringLiteral("-\n"), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    auto *item = new QAction(IconeItemBarra(nome), umaLinha, this);
    item->setObjectName(nome);
    item->setToolTip(item->text());
    item->setVisible(mostrado);
    // The steps from here must keep this order. AjustarBotao needs the button that the bar creates
    // when the action is added, and it finds the caption by the item's position in FItens. FItens
    // and FCaptions therefore grow together, one entry each per item.
    SpeedBar1->addAction(item);
    FItens.append(item);
    FCaptions.append(texto);
    AjustarBotao(item);
    return item;
}

void TFormBarra::CriarBarra()
{
    SpeedBar1 = new QToolBar(QStringLiteral("Ferramentas"), FPrincipal);
    SpeedBar1->setObjectName(QStringLiteral("SpeedBar1"));
    SpeedBar1->setMovable(true);
    SpeedBar1->setFloatable(false);
    SpeedBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedBar1->setIconSize(QSize(16, 16));
    SpeedBar1->setFixedHeight(AlturaBarra);
    // Two lines of caption fit under the picture in a 50-pixel button.
    QFont fonte = SpeedBar1->font();
    fonte.setPixelSize(11);
    SpeedBar1->setFont(fonte);

    // A child of the main window and not of the bar, so it stays available to bring the bar back
    // after hiding it.
    Image1 = new QToolButton(FPrincipal);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoRaise(true);
    Image1->setFixedHeight(8);
    Image1->setIconSize(QSize(8, 8));
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Image1->setToolTip(QStringLiteral("Exibir ou ocultar a barra de ferramentas"));
    Image1->setIcon(IconeBarra(1));
    connect(Image1, &QToolButton::clicked, this, &TFormBarra::Image1Click);

    struct TItemAcao {
        const char *nome;
        const char *caption;
        QAction *acao;
        bool mostrado;
    };
    // The order of this table, followed by the items made below it, is the design order that
    // AplicarLayout uses for hidden buttons. The names are what layouts refer to, so renaming one
    // makes a layout that holds the old name skip that button.
    const TItemAcao itens[] = {
        {"SpeedItem4", "Lista\r\nTelefônica", actLista, true},
        {"SpeedItem1", "Fontes de Pesquisas", actPesquisa, false},
        {"SpeedItem3", "Calcula-\r\ndora", actCalculadora, false},
        {"SpeedItem2", "Follow-Up", actFollow, false},
        {"SpeedItem7", "Gestão de\r\nAcessos", actAcessos, true},
        {"SpeedItem8", "Auditoria\r\ndo QELM", actAuditoria, false},
        {"Procedimentos", "Procedi-\r\nmentos", actProcedimentos, false},
        {"Bancos", "Cadastro\r\nde Bancos", actBancos, false},
        {"SpeedItem6", "Tabelas\r\nDescritivas", actDescritivas, true},
        {"SpeedItem9", "Docu-\r\nmentos", actCarga, false},
        {"SpeedItem10", "Monitor de Relatórios", actMonitorRel, true},
        {"SpeedItem5", "Sair do\r\nSistema", actSair, true},
        {"SpeedItem11", "QELM\r\nExplorer", actExplorador, false},
        {"SpeedItem12", "Monitor de\r\nConsultas", actMonitorConsultas, true},
        {"SpeedItem13", "Editor de\r\nTexto", actEditorTexto, false},
        {"SpeedItem14", "Param. \r\nUsuário", actParamUser, false},
    };
    for (const TItemAcao &i : itens) {
        // Captions carry accents and are decoded as UTF-8; the names are plain ASCII, for which
        // Latin-1 is enough.
        QAction *item = NovoItem(QString::fromLatin1(i.nome), QString::fromUtf8(i.caption), i.mostrado);
        QAction *acao = i.acao;
        connect(item, &QAction::triggered, acao, &QAction::trigger);
        // The pointers are captured by value because the loop's locals are gone when the signal
        // arrives. Passing the item as context ends the connection if the item is destroyed.
        connect(acao, &QAction::changed, item, [item, acao] { item->setEnabled(acao->isEnabled()); });
    }

    connect(NovoItem(QStringLiteral("SpeedItem15"), QStringLiteral("Suporte Online"), true), &QAction::triggered,
            this, &TFormBarra::SpeedItem15Click);
    connect(NovoItem(QStringLiteral("SpeedItem16"), QStringLiteral("Help e Manual"), true), &QAction::triggered,
            this, &TFormBarra::SpeedItem16Click);
    QAction *atualizacoes = NovoItem(QStringLiteral("SpeedItem17"), QStringLiteral("Atualizações do Sistema"), false);
    // No tool action drives this item's state. A layout can make it visible, but showing it does
    // not enable it.
    atualizacoes->setEnabled(false);
    connect(atualizacoes, &QAction::triggered, this, &TFormBarra::SpeedItem17Click);

    // Linked to its action in the same way as the table's items, but made here so that it takes
    // its place after "Atualizações do Sistema".
    QAction *email = NovoItem(QStringLiteral("SpeedItem18"), QStringLiteral("Layout de E-mail"), true);
    connect(email, &QAction::triggered, actLayoutEmail, &QAction::trigger);
    connect(actLayoutEmail, &QAction::changed, email, [this, email] { email->setEnabled(actLayoutEmail->isEnabled()); });

    connect(NovoItem(QStringLiteral("spiPortal"), QStringLiteral("Novidades da Versão"), true), &QAction::triggered,
            this, &TFormBarra::spiPortalClick);
    connect(NovoItem(QStringLiteral("spiSOS"), QStringLiteral("Solicitar Demanda"), true), &QAction::triggered,
            this, &TFormBarra::spiSOSClick);

    QAction *relatorios = NovoItem(QStringLiteral("spiRelatorios"), QStringLiteral("Relatórios"), true);
    connect(relatorios, &QAction::triggered, actRelatorio, &QAction::trigger);
    connect(actRelatorio, &QAction::changed, relatorios,
            [this, relatorios] { relatorios->setEnabled(actRelatorio->isEnabled()); });

    connect(NovoItem(QStringLiteral("SpiBuscaMenu"), QStringLiteral("Busca Menu"), true), &QAction::triggered,
            this, &TFormBarra::SpiBuscaMenuClick);
}

void TFormBarra::CriarMenu()
{
    xFerramentas = new QMenu(QStringLiteral("Ferramentas"), FPrincipal);
    xFerramentas->setObjectName(QStringLiteral("xFerramentas"));
    // The exit action is left out, so the menu offers tools only. The actions are shared with the
    // bar, not copied: disabling one affects both places.
    for (QAction *acao : ActionList1) {
        if (acao != actSair)
            xFerramentas->addAction(acao);
    }
}

// ---- The bar's layout

QString TFormBarra::TextoDoBotao(const QString &caption, const QFontMetrics &metrica, int largura, int maxLinhas)
{
    // Wraps each of the caption's own lines at blanks.
    QStringList linhas;
    // Captions already carry chosen breaks, so each of their lines is wrapped separately and words
    // from two of them are not merged at this stage.
    for (const QString &propria : caption.split(QLatin1Char('\n'))) {
        QString atual;
        for (const QString &palavra : propria.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString tentativa = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
            // A word starting a line is accepted even when it is wider than the button, since it
            // cannot be split; the elision below shortens it. If "Monitor de" fits and "Monitor de
            // Relatórios" does not, the result is "Monitor de" above "Relatórios".
            if (atual.isEmpty() || metrica.horizontalAdvance(tentativa) <= largura) {
                atual = tentativa;
            } else {
                linhas.append(atual);
                atual = palavra;
            }
        }
        if (!atual.isEmpty())
            linhas.append(atual);
    }
    // What does not fit in the lines allowed joins the last one.
    while (linhas.size() > maxLinhas) {
        // Works from the end: lines A, B, C with two allowed become A and "B C"; with one allowed,
        // "A B C". The limit must be at least 1, because with 0 the list would be empty when
        // last() is called. AjustarBotao guarantees that.
        const QString resto = linhas.takeLast();
        linhas.last() += QLatin1Char(' ') + resto;
    }
    // Joined lines and single long words can still be too wide, so the cut with an ellipsis comes
    // last.
    for (QString &linha : linhas)
        linha = metrica.elidedText(linha, Qt::ElideRight, largura);
    return linhas.join(QLatin1Char('\n'));
}

QStringList TFormBarra::NomesItens() const
{
    QStringList nomes;
    for (const QAction *item : FItens)
        nomes.append(item->objectName());
    return nomes;
}

// This list repeats by hand the names that CriarBarra creates as shown, in the same order.
// Changing what is shown at first means changing both places, or restoring the default will give a
// different bar from the one first built.
TLayoutBarra TFormBarra::LayoutPadrao() const
{
    static const QStringList mostrados = {
        QStringLiteral("SpeedItem4"),  QStringLiteral("SpeedItem7"),  QStringLiteral("SpeedItem6"),
        QStringLiteral("SpeedItem10"), QStringLiteral("SpeedItem5"),  QStringLiteral("SpeedItem12"),
        QStringLiteral("SpeedItem15"), QStringLiteral("SpeedItem16"), QStringLiteral("SpeedItem18"),
        QStringLiteral("spiPortal"),   QStringLiteral("spiSOS"),      QStringLiteral("spiRelatorios"),
        QStringLiteral("SpiBuscaMenu"),
    };
    TLayoutBarra layout;
    layout.Etiquetas = true;
    layout.Itens = mostrados;
    return layout;
}

// Walks the bar's own actions, not FItens, because FItens keeps the design order while the bar
// holds the order last applied. Hidden items are left out, and AplicarLayout hides whatever a
// layout does not name.
TLayoutBarra TFormBarra::Layout() const
{
    TLayoutBarra layout;
    layout.Etiquetas = FEtiquetas;
    for (QAction *item : SpeedBar1->actions()) {
        if (item->isVisible() && FItens.contains(item))
            layout.Itens.append(item->objectName());
    }
    return layout;
}

// The shown buttons in the layout's order, then the hidden ones in the
// design's order.
void TFormBarra::AplicarLayout(const TLayoutBarra &layout)
{
    // Unknown and repeated names are dropped, so an outdated layout still applies. For {"spiSOS",
    // "X", "SpeedItem4", "spiSOS"} the list starts with spiSOS and SpeedItem4, mostrados is 2, and
    // the other items follow from index 2 on, hidden.
    QList<QAction *> ordem;
    for (const QString &nome : layout.Itens) {
        if (QAction *item = ItemBarra(nome); item && !ordem.contains(item))
            ordem.append(item);
    }
    const qsizetype mostrados = ordem.size();
    for (QAction *item : std::as_const(FItens)) {
        if (!ordem.contains(item))
            ordem.append(item);
    }
    // Items are taken out and added again to give the bar the new order. The bar makes new buttons
    // for them, without the fixed sizes set earlier, which is why AjustarBotoes has to run at the
    // end.
    for (QAction *item : std::as_const(ordem))
        SpeedBar1->removeAction(item);
    for (qsizetype i = 0; i < ordem.size(); ++i) {
        ordem[i]->setVisible(i < mostrados);
        SpeedBar1->addAction(ordem[i]);
    }
    // Must be set before AjustarBotoes, which picks button size and caption from it.
    FEtiquetas = layout.Etiquetas;
    SpeedBar1->setToolButtonStyle(FEtiquetas ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    SpeedBar1->setIconSize(QSize(16, 16));
    SpeedBar1->setFixedHeight(FEtiquetas ? AlturaBarra : AlturaBarraPequena);
    AjustarBotoes();
}

void TFormBarra::AjustarBotoes()
{
    for (QAction *item : std::as_const(FItens))
        AjustarBotao(item);
}

void TFormBarra::AjustarBotao(QAction *item)
{
    // The bar has a button only for actions it currently holds; for others there is nothing to
    // size.
    auto *botao = qobject_cast<QToolButton *>(SpeedBar1->widgetForAction(item));
    if (!botao)
        return;
    const QString caption = FCaptions.value(FItens.indexOf(item));
    if (FEtiquetas) {
        botao->setFixedSize(LarguraBotao, AlturaBotao);
        // The style draws the caption below the picture inside the button's
        // frame: as many lines as that room holds, two at most.
        const int moldura = botao->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, botao);
        // Takes frame, picture and 4 spare pixels from the height. With a height of 50, a frame of
        // 2 and a 16-pixel picture, 26 pixels remain: two lines at a spacing of 13, one at 14. The
        // inner qMax avoids dividing by zero, and the outer bound keeps at least one line even
        // when the room is too small.
        const int sobra = AlturaBotao - 2 * moldura - SpeedBar1->iconSize().height() - 4;
        const int linhas = qBound(1, sobra / qMax(1, botao->fontMetrics().lineSpacing()), 2);
        // Only the icon text gets the line breaks; the item's text stays on one line for hints and
        // menus.
        item->setIconText(TextoDoBotao(caption, botao->fontMetrics(), LarguraBotao - 2 * moldura - 4, linhas));
    } else {
        botao->setFixedSize(LarguraBotaoPequeno, AlturaBotaoPequeno);
        item->setIconText(item->text());
    }
}

bool TFormBarra::BarraVisivel() const
{
    // Asks whether the bar itself was hidden. isVisible() would also be false while the main
    // window is not on screen, and the first click would then act on the wrong state.
    return !SpeedBar1->isHidden();
}

void TFormBarra::MostrarBarra(bool visivel)
{
    // The picture is set before the early return so that it matches the request even when the bar
    // is already in that state. BarraMudou is emitted on a real change only, so a listener that
    // calls back with the same value does not start a loop.
    Image1->setIcon(IconeBarra(visivel ? 1 : 0));
    if (BarraVisivel() == visivel)
        return;
    SpeedBar1->setVisible(visivel);
    emit BarraMudou(visivel);
}

void TFormBarra::Image1Click()
{
    MostrarBarra(!BarraVisivel());
}

// Names are compared with case, as in "spiSOS" and "SpiBuscaMenu". An unknown name gives null,
// which AplicarLayout relies on to skip it.
QAction *TFormBarra::ItemBarra(const QString &nome) const
{
    for (QAction *item : FItens) {
        if (item->objectName() == nome)
            return item;
    }
    return nullptr;
}

void TFormBarra::Abrir(const QString &endereco) const
{
    AbrirNoNavegador(endereco);
}

// True (after the message) when the addresses could not be read.
bool TFormBarra::AvisarVersao() const
{
    if (itWorks)
        return false;
    Dialogos().Mensagem(QStringLiteral("Atenção!"), fbar_MensagemVersaoHelp, IDialogos::TIcone::Erro);
    return true;
}

QString TFormBarra::EnderecoSuporte(bool &ok) const
{
    ok = false;
    const int versao = VersaoBanco(QStringLiteral("UVEZ"), 0);
    const int subVersao = SubVersaoBanco(QStringLiteral("UVEZ"), 0);
    if (versao < 6 || (versao == 6 && subVersao < 19))
        return QStringLiteral(
            "Para utilização das Novas Funcionalidades é necessária a versão 6.19 ou superior do sistema UVE");
    if (versao == 6 && subVersao <= 20)
        return QStringLiteral("Para utilização destas funcionalidades é necessária a versão 6.21 ou superior do "
                              "sistema UVE");
    ok = true;
    return SuporteOnline + QStringLiteral("?codigousuario=") + QString::number(Info.Codigo_Usuario)
           + QStringLiteral("&modulo=") + fbar_OuVazio(Info.Modulo) + QStringLiteral("&cliente=")
           + fbar_OuVazio(Info.Cliente.ClienteExtenso);
}

void TFormBarra::SpeedItem15Click()
{
    // Shows or hides the chat panel of the main window; without one, the
    // support page opens in the desktop's browser.
    if (F_Principal) {
        F_Principal->AreaTrabalho().SuporteOnline();
        return;
    }
    ExecutarAcao(nullptr, [&] {
        bool ok = false;
        const QString endereco = EnderecoSuporte(ok);
        // When ok is false, endereco holds the explanation and is shown to the clerk instead of
        // being opened.
        if (ok)
            Abrir(endereco);
        else
            Dialogos().Mensagem(QStringLiteral("Suporte"), endereco, IDialogos::TIcone::Informacao);
    }, QStringLiteral("Suporte Online"));
}

void TFormBarra::SpeedItem16Click()
{
    // A failed read leaves Help empty, and Abrir would then do nothing without a word; this check
    // makes the clerk see why.
    if (AvisarVersao())
        return;
    ShowPortalComunicacao(adtHelp);
}

void TFormBarra::SpeedItem17Click()
{
    if (AvisarVersao())
        return;
    Abrir(ChangeLog);
}

void TFormBarra::spiPortalClick()
{
    ShowPortalComunicacao(adtPortalComunicacao);
}

void TFormBarra::spiSOSClick()
{
    ShowPortalComunicacao(adtSOS);
}

void TFormBarra::SpiBuscaMenuClick()
{
    if (!FPrincipal)
        return;
    // The main window is the parent, so the search window cannot outlive it. show() does not wait
    // for the search to end.
    auto *busca = new TfrmBuscaMenu(FPrincipal);
    busca->show();
}

QString TFormBarra::EnderecoSOS() const
{
    // The demand system gets the same sealed identification as the chat:
    // nothing of the user can be read from the address.
    const QByteArray chave = ChaveChat();
    // Without a key no address is built at all. The exception passes through AbrirPortal into the
    // ExecutarAcao call of ShowPortalComunicacao.
    if (chave.isEmpty())
        throw EKoltErro(TextoChatSemChave);
    // The token takes the current UTC time, so it is built at each request and not kept with the
    // other addresses.
    const QString token = MontarHash(IdentificacaoChatDoUsuario(), chave, QDateTime::currentDateTimeUtc());
    // The token becomes the value of the parameter that ends SuporteOnline. Encoding keeps
    // characters with a meaning in addresses intact: "a+b=" travels as "a%2Bb%3D".
    return SuporteOnline + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

void TFormBarra::ShowPortalComunicacao(TActionDataType tipo)
{
    // The address is built inside the action too, not just opened there, so an error raised while
    // building it also happens under ExecutarAcao.
    ExecutarAcao(nullptr, [&] {
        AbrirPortal(tipo);
    }, QStringLiteral("Portal"));
}

void TFormBarra::AbrirPortal(TActionDataType tipo)
{
    switch (tipo) {
    case adtHelp:
        Abrir(Help);
        return;
    case adtPortalComunicacao:
        // The inner call fills the last place, versao, and the outer one the remaining place,
        // modulo. For version "1.2" and module "M" the query goes from "modulo=%s&versao=%s" to
        // "modulo=%s&versao=1.2" and then "modulo=M&versao=1.2". Swapping the calls would exchange
        // the two values.
        Abrir(fbar_TrocarUltimo(fbar_TrocarUltimo(PortalComunicacao, Info.VersaoExe), Modulo));
        return;
    case adtSOS: {
        Abrir(EnderecoSOS());
        return;
    }
    }
}

#include "moc_FormBarra.cpp"
