#pragma once

#include "Fabricas.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QHBoxLayout;
class QMenu;
class QSplitter;
class QVBoxLayout;
class TDespachante;
class TFormBarra;

class TF_Principal;

// The main window's work area, served by the workspace above the shell: the
// desktop shortcuts on the MDI area, the notices panel and the support chat.
// The program registers the factory that puts one into a main window
// (ICriarAreaTrabalho); the window makes it when it is created.
class IAreaTrabalho
{
public:
    virtual ~IAreaTrabalho() = default;
    virtual void CarregarAtalhos() = 0;       // the user's desktop shortcuts
    virtual void SalvarAtalhos() = 0;         // their layout, on closing
    virtual void GerenciarAtalhos() = 0;      // window menu: shortcut configuration
    virtual void AlinharAtalhos(int horizontal) = 0;   // 1 in rows, 0 in columns
    virtual void AvisosOn() = 0;              // notices panel
    virtual void SuporteOn() = 0;             // support chat panel
    virtual void SuporteOnline() = 0;         // support chat, full size
};
class ICriarAreaTrabalho : public IChamada<std::unique_ptr<IAreaTrabalho>(TF_Principal &principal)>
{
};

// Steps of the first paint and of the menu served by subsystems above the
// shell, registered by the program.
// The property revisions whose time is up are ended (first paint).
class IFinalizarProcessoRevisao : public IChamada<void()>
{
};
// "Cancelamento de Acordos": the agreement cancellation flow.
class ICancelamentoAcordos : public IChamada<void()>
{
};
// "Inscrição Individual": the individual inscription wizard.
class IInscricaoIndividual : public IChamada<void()>
{
};
// Prepares the "Deliberação 247/08" window class while its entry is
// visible; true once prepared. The reports register it and the program
// checks it at start; where nobody registered it (a test of the main window
// alone) the step is skipped.
class IPrepararDeliberacao247 : public IChamada<bool()>
{
};

// The person picker of the main window (PegarPessoa1): load everything or
// not, as the first paint reads from the parameters. Registered by the
// program from the persons' windows.
class ICarregarTodasPessoas : public IChamada<void(bool carregar)>
{
};

// The program's main window: the MDI frame that owns the menu tree, the
// status bar and every module window. The first time it is shown it runs
// the login; the first paint after a login initialises the session, applies
// the rights to the menu and checks the version news. Closing asks first,
// closes every module window and audits the exit.
class TF_Principal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TF_Principal(QWidget *pai = nullptr);
    ~TF_Principal() override;

    QMdiArea *Area() const { return FArea; }
    IAreaTrabalho &AreaTrabalho() const { return *FAreaTrabalho; }
    TDespachante *Menus() const { return FDespachante; }
    TFormBarra *FormBarra() const { return FFormBarra; }
    QLabel *Painel(int indice) const { return FPaineis[indice]; }
    // The tools bar's pop-up menu: "&Exibir", "Configurar", "Etiquetas de Te&xto".
    QMenu *PopupMenu1() const { return FPopupMenu1; }
    bool Entrou() const { return FEntrou; }

    // Side panels beside the MDI area: one on the left (notices), one on
    // the right after a splitter (support chat).
    void InstalarPainelEsquerdo(QWidget *painel);
    void InstalarPainelDireito(QWidget *painel);

    // Login, menus and caption. False when the login was refused (the
    // program is then told to end).
    bool FormShow();
    // Every paint: the first-paint sequence once per login, the rules that
    // follow rights and parameters while Info.RefreshPrincipal, and the
    // entries that follow the client's data.
    void FormPaint2();

    void SetaMenus();
    void UpdateKeyPanel();

    // ---- Menu commands
    void Verificar1Click();
    void Atualizar1Click();
    void AlteraraSenha1Click();
    void TrocardeUsurio1Click();
    // Asks and closes every module window; pending close handling runs
    // before it returns.
    void FecharTodasasJanelas1Click();
    void MinimizarTodasasJanelas1Click();
    void Cascata1Click();
    void LadoaLadoHorizontal1Click();
    void LadoaLadoVertical1Click();
    void Sobre2Click();
    void CancelamentodeAcordos1Click();
    void InscricaoIndividualClick();
    void mmAtalhoClick();
    void mmIconHorizontalClick();
    void mmIconVerticalClick();
    // The tools bar's commands.
    void Exibir1Click();
    void EtiquetasdeTexto1Click();
    void Configurar1Click();
    // Writes the tools bar's layout into the user's INI file; a folder or
    // file that cannot be written is told to the clerk and nothing is saved.
    void SaveSpeedBar();

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void FormCreate();
    void CriarBarraDeStatus();
    void LigarMenus();
    void TomarBarraDeFerramentas();
    QAction *Entrada(const QString &nome, const QString &nomeMenu, const QString &tituloMenu, const QString &texto);
    QMenu *MenuDe(const QString &nome, const QString &titulo);
    void Ligar(QAction *acao, void (TF_Principal::*comando)());
    void AjustarCaption();
    void FormPaint();
    void RegrasDeParametros();
    void RegrasDoCliente();
    void EsconderSair();
    void VerificarNovidades();
    void Visivel(const QString &nome, bool visivel);
    void Habilitado(const QString &nome, bool habilitado);
    bool FecharTodasOuAvisar();
    bool FecharTodas();
    bool ConfirmarAlteracoesPendentes();
    void AgendarPintura();
    void Executar(const std::function<void()> &comando);
    void IniciarSessao();
    void LadoaLado(bool horizontal);
    void ListarJanelas(QMenu *menu);
    void LigarBarraDeFerramentas();
    void RestaurarBarra();
    QAction *AcaoDaBarra(const QString &nome, const QString &texto);

    QMdiArea *FArea = nullptr;
    QVBoxLayout *FColunaCentral = nullptr;
    QHBoxLayout *FLinhaCentral = nullptr;
    QSplitter *FDivisor = nullptr;
    TDespachante *FDespachante = nullptr;
    TFormBarra *FFormBarra = nullptr;
    QLabel *FPaineis[6] = {};
    QMenu *FPopupMenu1 = nullptr;
    QAction *FExibir = nullptr;
    QAction *FEtiqueta = nullptr;
    bool FSairEscondido = false;   // full-screen mode hides the exit button
    QString FPrincipal;   // the caption base, computed at the first login
    bool FLogado = false;
    bool FEntrou = false;
    bool FMostrado = false;
    bool FPinturaAgendada = false;
    bool FAlterouTagDeliberacao247 = false;
    std::unique_ptr<IAreaTrabalho> FAreaTrabalho;
};

// The main window; null while none exists.
extern TF_Principal *F_Principal;
