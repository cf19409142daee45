#pragma once

#include "CicloCadastro.h"
#include "EditorParametrosLayout.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

// "Editor de Parâmetros": the user parameters a layout asks for before it
// prints. The rules (lines, positions, validation) are TEditorParametros';
// the dialog shows one row at a time and edits it on the record cycle (a
// dialog below the shell's windows, it drives the cycle itself).
class TF_EditParam : public QDialog
{
    Q_OBJECT

public:
    // variaveis: code and description of the variables offered, the first
    // being "<Sem Variável>".
    TF_EditParam(const QList<QPair<QString, QString>> &variaveis, QWidget *pai = nullptr);

    void Carregar(const QStringList &AParam);
    QStringList Resultado() const { return FEditor.Resultado(); }
    bool Editando() const { return FCiclo.EmEdicao(); }

    void BT_NovoClick();
    void BT_EditarClick();
    void BT_SalvarClick();
    void BT_CancelarClick();
    void BT_ExcluirClick();
    void BT_SubirClick();
    void BT_DescerClick();

    // Asks before a row typed and not saved is dropped.
    void reject() override;

    QListWidget *lstParametros = nullptr;
    QPushButton *BT_Subir = nullptr;
    QPushButton *BT_Descer = nullptr;
    QComboBox *cbTipo = nullptr;
    QLineEdit *edTamanho = nullptr;
    QLineEdit *edDecimais = nullptr;
    QLineEdit *edNome = nullptr;
    QLineEdit *edDescricao = nullptr;
    QComboBox *cbVariavel = nullptr;
    QStackedWidget *pgPadrao = nullptr;
    QLineEdit *edPadraoTexto = nullptr;
    QLineEdit *edPadraoData = nullptr;
    QLineEdit *edPadraoMoeda = nullptr;
    QLineEdit *edPadraoNumero = nullptr;
    QRadioButton *rbSim = nullptr;
    QRadioButton *rbNao = nullptr;
    QPushButton *BT_Novo = nullptr;
    QPushButton *BT_Editar = nullptr;
    QPushButton *BT_Salvar = nullptr;
    QPushButton *BT_Cancelar = nullptr;
    QPushButton *BT_Excluir = nullptr;
    QPushButton *BT_Fechar = nullptr;

private:
    QWidget *CriarDetalhe();
    void Listar(int atual);
    void MostrarLinha(int indice);
    void LimparEditores();
    void DefinirPassos();
    // The list's rows given to the cycle, then the buttons drawn.
    void AjustarBotoes();
    void DesenharBotoes();
    void TipoEscolhido();
    QString TipoAtual() const;
    QString PadraoAtual() const;
    void DefinirPadrao(const QString &tipo, const QString &valor);
    int Atual() const;

    TEditorParametros FEditor;
    QList<QPair<QString, QString>> FVariaveis;
    TCicloCadastro FCiclo;
    int FLinhaEditada = -1;     // index of the row being edited or inserted
    bool FCarregando = false;
};

// Shows the editor over the layout's lines and gives the edited "UserPar"
// lines, in order, however the dialog is closed.
QStringList EditParams(const QStringList &AParam, const QString &AModulo);
