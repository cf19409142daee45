#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TPaginaWeb;

// "Consulta de Processo e-SAJ": the São Paulo court's portal inside the
// program, with its chrome hidden. Its main use is the manual correction of
// an execution whose filing could not be confirmed: the clerk looks the
// process up on the portal, then re-enables the sending or records the
// number the court gave (TCorrecaoSituacaoESAJ). It also holds the
// portal's login page, opens the digital-folder links of its pages in tabs
// of their own, and serves the subpoena desk for typing the original number
// of a process. One window at a time.
class TfrmConsultaProcessoESAJ : public QDialog
{
    Q_OBJECT

public:
    // Opens the window on the "e-SAJ" tab for the execution, modally; does
    // nothing when the window is open already. The two numbers are kept
    // for the callers but not shown. True when an action was applied.
    static bool AbrirConsulta(const QString &processoCNJ, const QString &cnjOriginal, int idExecucao,
                              QWidget *pai = nullptr);
    // Lookup mode: the portal's search for the number in the configured
    // forum, the "Login" tab hidden; the number typed in the process edit
    // when the clerk applied option 1, else an empty text. Changes nothing.
    static QString LocalizarCNJOriginal(const QString &processoCNJ, QWidget *pai = nullptr);
    // Whether the São Paulo portal's login page, and else a public page,
    // answers within the limit (a hidden page, its text read).
    static void TestarURLTJSP(bool &portalResponde, bool &conexaoGeral);

    // The open window, or null.
    static TfrmConsultaProcessoESAJ *Aberta();

    // The time each probe of TestarURLTJSP may take, and the clock it is
    // measured with (tests replace it).
    static int PrazoSondaMs;
    static std::function<QDateTime()> Relogio;

    // Shows the "Login" tab and loads the portal's login page (on its
    // certificate tab for an attorney who logs in with a certificate).
    void AbrirLogin();
    // A digital-folder link clicked in the active tab's page: its tab is
    // opened (or activated when open already).
    void LinkPastaDigital(const QString &id, const QUrl &endereco, const QString &texto);
    // Loads the active tab's page again.
    void Recarregar();
    // Runs the chosen option ("Aplicar ação").
    void AplicarAcao();

    int IdExecucao() const { return FIdExecucao; }
    // The tab holding the page of a tab name, or null.
    QWidget *AbaDoNome(const QString &nome) const;
    TPaginaWeb *PaginaLogin() const { return FPaginaLogin; }

    // ---- Controls (tests reach them)
    QToolButton *btnLogin = nullptr;
    QToolButton *btnRecarregar = nullptr;
    QToolButton *btnOriginal = nullptr;
    QToolButton *btnFechar = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QTabWidget *pcAbas = nullptr;
    QWidget *tabLogin = nullptr;
    QWidget *tabESAJ = nullptr;
    QLineEdit *edtURL = nullptr;
    QPushButton *btnCopiarURL = nullptr;
    QPushButton *btnAbrirSite = nullptr;
    QCheckBox *chkCiente = nullptr;
    QGroupBox *grpOpcoes = nullptr;
    QRadioButton *rbReabilitar = nullptr;
    QRadioButton *rbAjuizar = nullptr;
    QLineEdit *edtProcesso = nullptr;
    QPushButton *btnAplicar = nullptr;
    QPushButton *btnCancelar = nullptr;

    ~TfrmConsultaProcessoESAJ() override;

    // Where the window's place and size are kept for the clerk
    // (PosicaoJanela.h).
    static inline const QString NomePosicao = QStringLiteral("frmConsultarProcessoESAJ");
    // Keeps the window's place, then closes it.
    void done(int resultado) override;

private:
    TfrmConsultaProcessoESAJ(int idExecucao, QWidget *pai);

    QWidget *MontarESAJ();
    void AtualizarOpcoes();
    void AbaMudou(int indice);
    void FecharAba(int indice);
    TPaginaWeb *NovaPagina(QWidget *aba);
    void AbrirSite();

    int FIdExecucao = 0;
    QString FProcesso;
    TPaginaWeb *FPaginaLogin = nullptr;
};

// The court's online consultation of a process (IConsultaProcessoOnline of
// the process window): "SP" opens the São Paulo portal's window without an
// execution (nothing is corrected from there), "RJ" the Rio de Janeiro
// court's page of the process; any other state opens nothing.
void ConsultarProcessoOnline(QWidget *pai, const QString &uf, const QString &processoCnj);
// Registers it.
void RegistrarConsultaProcessoOnline();
