#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;
class QWidget;
class TF_Padrao;

// The window dispatcher: every menu entry, tool action and desktop shortcut
// that opens a module window carries an integer Tag (the dynamic property
// "Tag" of its QObject) and reaches AbreModulo. The Tag selects a row of
// the menu tables (MenuModulos.h); the row names the window class, the
// access keys and the audit caption.
//
// Windows live in several libraries above this one, so they are registered
// here by class name at program start (RegistrarJanela); a row whose class
// has no registered window opens the "not available" module window
// (TJanelaProvisoria, JanelaProvisoria.h) with the row's caption, so every
// entry works before its window exists.

// Creates the window of a row as an MDI child owned by dono (the main
// window). A window that refuses to open (pending transaction) returns
// nullptr or throws EAbortado; the dispatch then ends silently.
using TFabricaJanela = std::function<TF_Padrao *(QWidget *dono)>;
// Prints the report class of a row (Tags 2001 to 2094) through CreatePreview.
using TImpressaoModulo = std::function<void()>;

// Registers the window of a class name of the tables ("TfrmPeticaoLote").
// A second registration of the same name replaces the first.
void RegistrarJanela(const QString &NomeClass, TFabricaJanela fabrica);
void RegistrarImpressao(const QString &NomeClass, TImpressaoModulo imprimir);
// Whether a window is registered for the class name.
bool JanelaRegistrada(const QString &NomeClass);
// Forgets every registration (tests).
void LimparRegistroJanelas();

class TDespachante : public QObject
{
    Q_OBJECT

public:
    // principal owns the menu bar; area is its MDI area. The first
    // dispatcher created becomes the program's one (Despachante()).
    TDespachante(QMainWindow *principal, QMdiArea *area);
    ~TDespachante() override;

    QMainWindow *Principal() const { return FPrincipal; }
    QMdiArea *Area() const { return FArea; }

    // Builds the whole main-menu tree into Principal()->menuBar(). Entries
    // with a Tag dispatch; entries without one are left without handler
    // for the main window to connect (find them with Entrada/Menu by their
    // object names, listed in Despachante.cpp's menu table).
    void ConstruirMenus();
    // A named entry or submenu of the tree; nullptr when there is none.
    QAction *Entrada(const QString &nome) const;
    QMenu *Menu(const QString &nome) const;

    // Makes an outside action or button with a "Tag" property dispatch when
    // triggered or clicked (tool actions, desktop shortcuts), and includes
    // it in SetaMenus.
    void Ligar(QObject *componente);

    // Enables every dispatching entry by the user's rights: an entry whose
    // row has keys is enabled exactly when the user holds one of them;
    // entries whose row has no keys keep their state. (The tool-bar layout
    // and the status-bar texts are the main window's part.)
    void SetaMenus();

    // The handler of every dispatching entry; componente carries the Tag.
    // When its window is open already, brings it to the front.
    void AbreModulo(QObject *componente);
    // Dispatch by Tag alone (no opener to rebind). Raises EErroFaixa for a
    // Tag outside the tables.
    void AbreModulo(int Tag);

    // The window opened from this component, when still open.
    TF_Padrao *JanelaDoAbridor(QObject *componente) const;
    // Gives the opener back to the dispatcher (the window is closing):
    // its next trigger dispatches again; the opener is enabled.
    void DevolverAbridor(QObject *componente);

private:
    void Disparado();
    void Despachar(int Tag, QObject *componente);
    void Imprimir(int linha);
    TF_Padrao *JanelaAbertaDaClasse(const QString &NomeClass) const;
    TF_Padrao *CriarJanela(const QString &NomeClass, const QString &caption);
    void Posicionar(TF_Padrao *janela);
    void Vigiar(QObject *componente);

    QMainWindow *FPrincipal;
    QMdiArea *FArea;
    QHash<QObject *, QPointer<TF_Padrao>> FAbertas;   // opener -> window it brings to front
    QList<QPointer<QObject>> FLigados;                 // components connected by Ligar
    QSet<QObject *> FVigiados;                         // openers whose destruction is watched
};

// The program's dispatcher; nullptr before the main window made it.
TDespachante *Despachante();
