#pragma once

#include "LayoutBarra.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QFontMetrics;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

// The common tools: their actions (each carries the Tag of its row of
// Ferramentas as the dynamic property "Tag"), the tool bar and the
// "Ferramentas" submenu built on them, and the web pages of help, version
// news, support and the demand system, opened in the desktop's browser.
//
// The main window creates one (as its owner), adds SpeedBar1 to itself,
// makes the actions dispatch (the dispatcher's Ligar) and copies the
// entries of xFerramentas into its own "&Ferramentas" menu; actSair and
// actCalculadora carry no Tag and are the main window's to connect.
//
// The bar's buttons show a picture of the icon theme. Large buttons (68 by
// 50) carry their caption under the picture, wrapped to the button's width
// and shortened with "..." when it still does not fit; small ones (24 by
// 23) show the picture alone. Every button has a fixed size, so the bar
// never squeezes one onto another: what does not fit goes to the bar's
// extension menu. The full caption is the button's hint.
class TFormBarra : public QObject
{
    Q_OBJECT

public:
    enum TActionDataType { adtHelp = 0, adtPortalComunicacao = 1, adtSOS = 2 };

    // Sets the module-dependent keys of the tool rows, reads the client's
    // addresses and builds the actions, the bar and the submenu.
    explicit TFormBarra(QMainWindow *principal);
    ~TFormBarra() override;

    // ---- Addresses read from the client row
    QString Help;
    QString ChangeLog;
    QString SuporteOnline;
    QString PortalComunicacao;   // two "%s": module code, version
    QString Modulo;
    bool itWorks = false;

    // ---- Tool actions (ActionList1, in the order of the Ferramentas submenu)
    QAction *actLista = nullptr;
    QAction *actPesquisa = nullptr;
    QAction *actCalculadora = nullptr;   // invisible; the main window's calculator
    QAction *actCalc = nullptr;
    QAction *actFollow = nullptr;
    QAction *actAcessos = nullptr;
    QAction *actAuditoria = nullptr;
    QAction *actProcedimentos = nullptr;
    QAction *actBancos = nullptr;
    QAction *actDescritivas = nullptr;
    QAction *actCarga = nullptr;
    QAction *actRelatorio = nullptr;
    QAction *actMonitorRel = nullptr;
    QAction *actExplorador = nullptr;
    QAction *actMonitorConsultas = nullptr;
    QAction *actEditorTexto = nullptr;
    QAction *actLayoutEmail = nullptr;
    QAction *actParamUser = nullptr;
    QAction *actSair = nullptr;          // closes the main window (not in the submenu)

    QList<QAction *> ActionList1;        // every action above
    QToolBar *SpeedBar1 = nullptr;       // parent: the main window
    QMenu *xFerramentas = nullptr;       // parent: the main window
    // The strip above the client area that hides and shows the bar (its
    // picture: 1 while the bar shows, 0 while hidden); parent: the main
    // window, which places it.
    QToolButton *Image1 = nullptr;

    // ---- The bar's layout
    static constexpr int LarguraBotao = 68;
    static constexpr int AlturaBotao = 50;
    static constexpr int AlturaBarra = 56;
    static constexpr int LarguraBotaoPequeno = 24;
    static constexpr int AlturaBotaoPequeno = 23;
    static constexpr int AlturaBarraPequena = 29;

    // The bar's buttons in their design order, and their names.
    const QList<QAction *> &Itens() const { return FItens; }
    QStringList NomesItens() const;
    // Large buttons with the design's shown buttons.
    TLayoutBarra LayoutPadrao() const;
    // What the bar shows now, and showing another layout.
    TLayoutBarra Layout() const;
    void AplicarLayout(const TLayoutBarra &layout);
    bool Etiquetas() const { return FEtiquetas; }
    // Shows or hides the bar (Image1Click toggles it).
    void MostrarBarra(bool visivel);
    bool BarraVisivel() const;
    void Image1Click();

    // A caption as a large button shows it: its lines (the caption's own
    // line breaks kept) wrapped at blanks to fit largura, at most maxLinhas
    // lines, a line that still does not fit shortened with "...".
    static QString TextoDoBotao(const QString &caption, const QFontMetrics &metrica, int largura, int maxLinhas);

    // The bar item of a name ("SpeedItem4", "spiSOS"...); null when none.
    QAction *ItemBarra(const QString &nome) const;

    // ---- Handlers of the bar items and of the main window's keys
    void SpeedItem15Click();   // "Suporte Online"
    void SpeedItem16Click();   // "Help e Manual" (F1)
    void SpeedItem17Click();   // "Atualizações do Sistema"
    void spiPortalClick();     // "Novidades da Versão" (F3)
    void spiSOSClick();        // "Solicitar Demanda" (F2)
    void SpiBuscaMenuClick();  // "Busca Menu"

    // Opens the page of a kind in the desktop's browser; a failure reading
    // what the address needs is shown to the clerk.
    void ShowPortalComunicacao(TActionDataType tipo);

    // The page of the demand system framed by the two numbers (111 to 999).
    QString EnderecoSOS() const;
    // The support page of the help panel, or the version message that
    // replaces it; ok false for the message.
    QString EnderecoSuporte(bool &ok) const;

private:
    void LerEnderecos();
    void CriarAcoes();
    void CriarBarra();
    void CriarMenu();
    QAction *NovaAcao(const QString &nome, const QString &caption, int tag);
    QAction *NovoItem(const QString &nome, const QString &caption, bool mostrado);
    bool AvisarVersao() const;
    void AbrirPortal(TActionDataType tipo);
    void Abrir(const QString &endereco) const;
    void AjustarBotoes();
    void AjustarBotao(QAction *item);

    QPointer<QMainWindow> FPrincipal;
    QList<QAction *> FItens;
    QStringList FCaptions;      // the full caption of each item of FItens
    bool FEtiquetas = true;

signals:
    // The bar was shown or hidden.
    void BarraMudou(bool visivel);
};

// Opens an address in the desktop's browser.
void AbrirNoNavegador(const QString &endereco);
