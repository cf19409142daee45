#pragma once

#include "CicloCadastro.h"
#include "FactoryUsuario.h"
#include "SentencasSQL.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

// "Consultas SQL": the register of stored SQL statements. The table
// explorer opens it modally (Cria) to store the text typed there as a new
// statement or to copy a stored text back. Anyone may start a statement;
// another user's statement is shown and copied but changed only by a
// supervisor (PodeAlterarSentenca). A modal dialog, it drives the record
// cycle itself: closing it while editing drops the edit without asking, as
// the explorer expects.
class TF_SQL : public QDialog
{
    Q_OBJECT

public:
    enum TAba { abaDados = 0, abaUsuarios = 1, abaDetalhes = 2, abaPersonalizar = 3 };

    // Shows the window modally. With ModoGravacao and a text that is not
    // blank, starts a new statement holding linha. Gives the text chosen
    // with "&Copiar", otherwise linha unchanged.
    static QString Cria(const QString &linha, bool ModoGravacao);

    explicit TF_SQL(QWidget *pai = nullptr);
    ~TF_SQL() override;

    QTabWidget *PageControl1 = nullptr;
    QTreeWidget *arvSentencas = nullptr;
    QTableWidget *tbUsuarios = nullptr;
    QPushButton *BT_Adicionar = nullptr;
    QPushButton *BT_Remover = nullptr;
    QLineEdit *edDescricao = nullptr;
    QComboBox *cbModulo = nullptr;
    QComboBox *cbUsuario = nullptr;
    QLineEdit *edAplicacao = nullptr;
    QComboBox *cbCampoChave = nullptr;
    QPlainTextEdit *mmSQL = nullptr;
    QTableWidget *tbCampos = nullptr;
    QLabel *lblQuant = nullptr;
    QPushButton *BT_Novo = nullptr;
    QPushButton *BT_Editar = nullptr;
    QPushButton *BT_Copiar = nullptr;
    QPushButton *BT_Fechar = nullptr;
    QPushButton *BT_Salvar = nullptr;
    QPushButton *BT_Cancelar = nullptr;

    // The text handed back to the caller.
    QString SentencaSql() const { return FSentencaSql; }
    const TCicloCadastro &Ciclo() const { return FCiclo; }
    // The statement shown (Referencial 0: none, or a new one being edited).
    TSentencaSQL SentencaAtual() const { return FAtual; }
    // Shows the statement of that number (after a reload).
    void Posicionar(int referencial);

    void BT_NovoClick();
    void BT_EditarClick();
    void BT_SalvarClick();
    void BT_CancelarClick();
    void BT_CopiarClick();
    void BT_FecharClick();
    // Leaving the SQL text: the choices of "Campo Chave" from its result.
    void AtualizarCamposChave();
    void BT_AdicionarClick();
    void BT_RemoverClick();
    // Brings the column settings in step with the statement and shows them.
    void SincronizarCampos();
    // Writes the settings row shown on that line of the grid.
    void GravarLinhaCampo(int linha);
    // Deletes the settings row of that line after the confirmation.
    void ExcluirLinhaCampo(int linha);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void CarregarSentencas();
    void MostrarSentenca();
    void MostrarUsuarios();
    void MostrarCampos();
    void PrepararCiclo();
    void ComecarEdicao();
    void DesenharEdicao();
    void SentencaEscolhida();
    void AbaMudou(int indice);
    void SalvarUsuarios(const QList<TUsuarioPermitido> &usuarios);
    QString NomeUsuario(int codigo) const;

    QString FConexao;
    bool FConexaoRelatorio = false;
    QList<TSentencaSQL> FSentencas;
    QList<TUsuarioPermitido> FUsuarios;
    TSentencaSQL FAtual;
    QList<TConfigCampo> FCampos;
    QString FSentencaSql;
    int FReferencial = 0;
    bool FModificouSQL = false;
    TCicloCadastro FCiclo;
    bool FPreenchendo = false;
    int FAbaAnterior = 0;
};
