#pragma once

#include "CicloCadastro.h"
#include "GerenciaLayouts.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TConjuntoDados;
class TGradeKolt;

// "Layouts Definidos": the panel through which a host window manages the
// designed layouts of one document kind of the running module. The host
// binds it with FrameOn, handing it the data sets the layouts print over;
// the frame lists the layouts of that kind and offers new, edit, save,
// delete, the designer, preview, print and the options menu by the user's
// rights. Hosts may forward their own buttons to the public handlers.
//
// The rules (the list, saving and its audit lines) are TGerenciaLayouts';
// new, edit, save, cancel and delete run on the record cycle, which also
// says which buttons a clerk may use; the panel shows the list and the row
// being edited. A panel inside its host's window, it drives the cycle
// itself rather than through the cycle's base window.
class TFrame_Layout : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame_Layout(QWidget *pai = nullptr);
    ~TFrame_Layout() override;

    // Binds the frame to the kind ATipoRelatorio over the host's one data
    // set (opened when closed); AFechar shows the "&Fechar" panel. Every
    // call rebuilds the list.
    void FrameOn(int ATipoRelatorio, TConjuntoDados *ARxQuery, bool AFechar);
    // The same over several data sets, the first the master.
    void FrameOn(int ATipoRelatorio, const QList<TConjuntoDados *> &ATabelas, bool AFechar);

    int TipoRelatorio() const { return FTipoRelatorio; }
    // The host's one data set (first form), or null.
    TConjuntoDados *TB_Dados() const { return FTB_Dados; }
    // The host's data sets (second form), in the host's order.
    const QList<TConjuntoDados *> &Tabelas() const { return FTabelas; }
    // The user may manage layouts (the module's "_GERE_GELAY" key).
    bool Gerencia() const { return FGerencia; }

    // Button handlers; hosts call them for their own buttons unchanged.
    void BT_OpcoesClick();
    void BT_NovoClick();
    void BT_EditarRelClick();
    void BT_VisualizarClick();
    void BT_ImprimirClick();
    void BT_FecharClick();
    void BT_EditarClick();
    void BT_ExcluirClick();
    void BT_SalvarClick();
    void BT_CancelarClick();
    void BT_ParamClick();

    // The options menu. PrepararOpcoes sets its items for the selected row
    // (run before it shows); the handlers are its items' actions.
    void PrepararOpcoes();
    void mnCopiarClick();
    void mnImportarClick();
    void mnExportarClick();
    void mnMarcaDaguaClick();
    void mnUsuariosClick();
    void mnExibirInativosClick();
    void mnAtivacaoClick();
    void mnDefinirTipoClick();
    // What the file dialogs of "Importar" and "Exportar" hand on: the chosen
    // files, the file of one layout, the folder of several.
    void ImportarArquivos(const QStringList &arquivos);
    void ExportarPara(const QString &arquivo);
    void ExportarParaPasta(const QString &pasta);

    // The list's data set (Qu_Relatorios) and the key of the current row
    // (0 when the list is empty).
    TConjuntoDados *Relatorios() const { return Qu_Relatorios; }
    int ReferencialAtual() const;
    // The keys of the selected rows, in the list's order (the current row
    // when none is selected).
    QList<int> ReferenciaisSelecionados() const;
    bool Editando() const { return FCiclo.EmEdicao(); }
    const TCicloCadastro &Ciclo() const { return FCiclo; }
    // The working copy of the parameters of the row being edited.
    const QStringList &xParametros() const { return FEdicao.Parametros; }

    // The buttons, for hosts that give them pictures or captions.
    QPushButton *BT_Opcoes = nullptr;
    QPushButton *BT_Novo = nullptr;
    QPushButton *BT_Editar = nullptr;
    QPushButton *BT_EditarRel = nullptr;
    QPushButton *BT_Excluir = nullptr;
    QPushButton *BT_Salvar = nullptr;
    QPushButton *BT_Cancelar = nullptr;
    QPushButton *BT_Imprimir = nullptr;
    QPushButton *BT_Visualizar = nullptr;
    QPushButton *BT_Param = nullptr;
    QPushButton *BT_Fechar = nullptr;

    QGroupBox *gbLayouts = nullptr;
    TGradeKolt *grdRelatorios = nullptr;
    QPlainTextEdit *mmAplicacao = nullptr;
    QGroupBox *gbTributos = nullptr;
    QListWidget *lstTributos = nullptr;
    QLineEdit *edDescricao = nullptr;
    QLabel *lblUltimaImpressao = nullptr;
    QLabel *lblNumeroImpressoes = nullptr;
    QWidget *pnlFechar = nullptr;

    QMenu *mnOpcoes = nullptr;
    QAction *mnCopiar = nullptr;
    QAction *mnImportar = nullptr;
    QAction *mnExportar = nullptr;
    QAction *mnMarcaDagua = nullptr;
    QAction *mnUsuarios = nullptr;
    QAction *mnExibirInativos = nullptr;
    QAction *mnAtivacao = nullptr;
    QAction *mnDefinirTipo = nullptr;

private:
    QWidget *CriarDetalhe();
    void CriarBotoes();
    void CriarMenuOpcoes();
    void Configurar();
    void AbrirDados();
    void PreencherTributos();
    // The list read again, on the row of that key when it is still there.
    void Recarregar(int referencial);
    void RecarregarNaPosicao();
    void LinhaMudou();
    void MostrarLinha();
    void DefinirPassos();
    // The right and the list given to the cycle, then the buttons drawn.
    void Botoes();
    void DesenharBotoes();
    // ImprimeRel in a mode over the host's data.
    void Imprimir(int modo);
    // Runs a clerk's action of a manager only; other clerks get nothing.
    void ProtegerGerencia(const std::function<void()> &acao);

    int FTipoRelatorio = 0;
    TConjuntoDados *FTB_Dados = nullptr;
    QList<TConjuntoDados *> FTabelas;
    bool FGerencia = false;
    QString FChavesAcesso;          // the key checked: module + "_GERE_GELAY"
    QString FChaveAuditoria;        // the key the clerk holds, for the audit lines
    TConjuntoDados *Qu_Relatorios = nullptr;
    TCicloCadastro FCiclo;
    TLayoutEdicao FEdicao;
    int xCodOld = 0;
    QString Rel_Layout;
    bool FCampoUsuarios = false;    // the allowed-users column was made sure of
};
