#pragma once

#include <QFrame>
#include <QList>

class QPushButton;
class TConjuntoDados;

// "Layouts Definidos": the panel through which a host window manages the
// designed layouts of one document kind of the running module. The host
// binds it with FrameOn, handing it the data sets the layouts print over;
// the frame lists the layouts of that kind and offers new, edit, save,
// delete, the designer, preview, print and the options menu by the user's
// rights. Hosts may forward their own buttons to the public handlers.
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

private:
    int FTipoRelatorio = 0;
    TConjuntoDados *FTB_Dados = nullptr;
    QList<TConjuntoDados *> FTabelas;
    bool FGerencia = false;
};
