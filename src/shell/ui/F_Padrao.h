#pragma once

#include "CicloCadastro.h"
#include "Fabricas.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QMdiSubWindow;
class TConjuntoDados;
class TGradeKolt;

// Focus colours of the input controls.
inline const QColor C_CONTROLS_COLOR_DISABLED{234, 232, 227};
inline const QColor C_CONTROLS_COLOR_FOCUSED{255, 255, 168};
// The enabled colour is the system's window (base) colour.
QColor C_CONTROLS_COLOR_ENABLED();

// The base of every window of the program: paints the input control that
// holds the focus in the focus colour and gives the previous one its normal
// colour back.
class TfrmBase : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmBase(QWidget *pai = nullptr);

    // Sets the background of an input control (line edits, spin boxes,
    // combo boxes, plain text edits); check boxes and controls without a
    // background of their own are left alone.
    static void SetComponentColor(QWidget *componente, const QColor &cor);

    QWidget *LastCtrlFocus() const { return FLastCtrlFocus; }

protected:
    // Called on every focus change that lands inside this window.
    void ControlChange(QWidget *novo);

private:
    QPointer<QWidget> FLastCtrlFocus;
};

// The base of every module window that the dispatcher opens inside the main
// window's MDI area. Creating one while the main connection holds a pending
// transaction shows "Transação Pendente" and throws EAbortado (nothing is
// left behind); closing one gives its menu entry back, closes its data sets,
// saves its grid layouts and writes the exit line of the audit trail.
//
// A descendant passes its caption to the constructor (the caption names the
// window in its audit lines), builds its controls on `this`, and overrides
// FormShow / FormClose for its own show and close handling (calling the
// base's FormShow first).
class TF_Padrao : public TfrmBase
{
    Q_OBJECT

public:
    // What happens to the window after its close handling.
    enum TCloseAction { caNone, caHide, caFree, caMinimize };

    // Identifiers of the system-menu commands.
    static constexpr int SC_CRIAR_ATALHO = 1025;
    static constexpr int SC_EXIBIR_SQL = 1026;

    explicit TF_Padrao(const QString &titulo = QStringLiteral("/"), QWidget *pai = nullptr);
    ~TF_Padrao() override;

    // ---- Set by the dispatcher
    // The menu entry, action or button that opened the window (its Tag is
    // the dynamic property "Tag"); null when the window was created by code.
    QPointer<QObject> MenuPai;
    // The window was opened by the dispatcher.
    bool AbreModulo = false;
    // The name of the window in its audit lines; empty: the opener's
    // caption, or the window's caption when created by code.
    QString AuditStr;

    // Save grid layouts on close and load them on show (set by the
    // constructor; a descendant may clear it).
    bool AutoSaveGridSettings = true;
    // Layouts shared by all users of the module instead of per user.
    bool GeneralGridSettings = false;

    // One-shot permission to open the next window although a transaction is
    // pending; cleared by the next window's creation.
    static bool PermitirTransacao;
    // Set by the first failure to save grid layouts: no window saves them
    // automatically for the rest of the run.
    static bool AutoSaveGridError;

    // Adds "Criar atalho" and, for system administrators, "Exibir SQL Script"
    // to the system menu of the MDI sub-window holding this window, when the
    // table UVE_USUARIO_DESKTOP exists. The dispatcher calls it after
    // placing the window in the MDI area; without a sub-window it does
    // nothing.
    void AddSysMenu();
    // Runs a system-menu command (the two above; others do nothing here).
    void ExecutarComandoSistema(int comando);

    // Nothing typed is lost by closing: when the window (or a register
    // window embedded in it) holds edits not yet saved, asks "Existem
    // alterações não salvas em <caption>. Deseja salvá-las?". Sim saves as
    // "&Salvar" would, Não cancels the edit, Cancelar keeps everything. A
    // window with its own question (PerguntaDescarte) asks that one instead.
    // True when the window may close: nothing pending, saved, or dropped.
    // The close handling asks it; so does the main window before it closes
    // all windows, changes the user or ends the program.
    bool ConfirmarAlteracoesPendentes();

    // Brings the window (its MDI sub-window) to the front.
    void MostraModulo();
    // Abandons the window: closes it now (its close handling runs).
    void FecharJanela();

    // Grid layouts: with no grid, every TGradeKolt of the window; with an
    // empty file name, GridIniFileName. A grid whose dynamic property "Tag"
    // is negative is skipped. Saving happens only when the file's folder
    // exists, loading only when the file exists.
    void SaveGridSettings(TGradeKolt *grade = nullptr, const QString &arquivo = QString());
    void LoadGridSettings(TGradeKolt *grade = nullptr, const QString &arquivo = QString());
    // The layout file of the module (creates its folder).
    QString GridIniFileName(TGradeKolt *grade = nullptr) const;

    // The MDI sub-window holding this window, or null.
    QMdiSubWindow *SubJanela() const;

    // The window's own size (492 by 324 unless the descendant resizes it),
    // which the MDI sub-window takes when the window is placed.
    QSize sizeHint() const override;

signals:
    // The close handling ran and the window is going away (caFree).
    void JanelaFechada(TF_Padrao *janela);

protected:
    // Show handling: loads the grid layouts when AutoSaveGridSettings.
    virtual void FormShow();
    // The descendant's close handling, after the base's; may change acao.
    virtual void FormClose(TCloseAction &acao);

    // The edit cycle seen by ConfirmarAlteracoesPendentes. A window that
    // edits rows overrides all three: whether a row is being inserted or
    // edited, its "&Salvar" (which tells the clerk of its own failures and
    // leaves the row in edit) and its "&Cancelar".
    virtual bool AlteracoesPendentes() const { return false; }
    virtual void SalvarAlteracoes() {}
    virtual void DescartarAlteracoes() {}
    // A window that words its own question about its unsaved edits gives
    // it here: asked Sim / Não, Sim drops the edits (DescartarAlteracoes),
    // Não keeps the window as it is. An empty text: the standard question.
    struct TPerguntaDescarte
    {
        QString Titulo;
        QString Texto;
    };
    virtual TPerguntaDescarte PerguntaDescarte() const { return {}; }

    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    void FormCreate();
    void DoClose(TCloseAction &acao);
    void SilenciarConjuntosDados();
    void CriarAtalho();
    void ExibirSQL();
    void AuditarSaida();

    QSize FTamanhoProjeto;   // the size before the window was placed
    bool FMostrado = false;
    bool FFechado = false;
};

// PerguntarAlteracoesNaoSalvas, the question before a window or dialog
// closes with edits not saved, is the record cycle's (CicloCadastro.h).

// The SQL console of a window, which a later part of the program serves for
// the system-menu command "Exibir SQL Script": its caption and its data sets
// with their names, from the last created to the first. Until one is
// registered the command does nothing.
class IConsoleSQL
    : public IChamada<void(const QString &nomeJanela, const QList<QPair<QString, TConjuntoDados *>> &dados)>
{
};
