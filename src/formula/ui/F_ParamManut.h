#pragma once

#include "DialogosEntrada.h"
#include "ListaParametros.h"
#include "ValoresParametro.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QWidget;
class TMathParser;

// "Manutenção de Parâmetros": changes the value of one parameter. One
// editing group, chosen by the parameter's kind, holds the value; "&Salvar"
// turns it into the kind's text form, checks it (the module's rules, then
// the parameter's validation expression) and stores it, ending the dialog
// with Accepted. Nothing is stored otherwise.
class TF_ParamManut : public QDialog
{
    Q_OBJECT

public:
    // Window sizes with and without the description panel, and with and
    // without a tall editor (list, memo, structured rows).
    static constexpr int MaxWidth = 789;
    static constexpr int MinWidth = 450;
    static constexpr int MaxHeight = 310;
    static constexpr int MinHeight = 160;

    // parser evaluates the validation expression (the register's, which
    // keeps the functions it knows). Throws EKoltErro when the stored value
    // cannot be shown (an N that is no number, a D that is no date) or an
    // S/O list's SQL fails.
    TF_ParamManut(const TLinhaParametro &linha, TMathParser &parser, QWidget *pai = nullptr);

    // The value text of what the editor holds now.
    QString ValorDigitado() const;

    // The module's rules for the value (empty: it passes).
    QString CheckValParametro(const QString &valor) const;

    void btnSalvarClick();
    void btnDetalhesClick();

    // ---- The editing groups (only the kind's one is visible)
    QGroupBox *grpEdicao = nullptr;
    QComboBox *cbxLista = nullptr;          // B, S
    QLineEdit *edtTexto = nullptr;          // C and any other kind
    QDateEdit *edtData = nullptr;           // D
    QLineEdit *edtArquivo = nullptr;        // F, P
    QPushButton *btnProcurar = nullptr;
    QListWidget *lstMarcados = nullptr;     // I, O
    QRadioButton *rbSim = nullptr;          // L
    QRadioButton *rbNao = nullptr;
    QPlainTextEdit *mmoTexto = nullptr;     // M
    QLineEdit *edtNumero = nullptr;         // N
    QWidget *pnlEstruturado = nullptr;      // V: one editor per sub-parameter
    QList<QWidget *> EditoresEstruturados;

    QLabel *lblParametro = nullptr;
    QLabel *lblDescricao = nullptr;
    QWidget *pnlDetalhes = nullptr;
    QTextEdit *mmoDescricao = nullptr;
    QLabel *imgParametro = nullptr;
    QCheckBox *chkAjustarImagem = nullptr;
    QPushButton *btnDetalhes = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void MontarEditor();
    void MontaParametroSelect();
    void MontaParametroItensCheck();
    void MontaParametroListaDados();
    QWidget *EditorEstruturado(const TSubParametro &sub, const QString &valor);
    QString ConverteItems() const;
    QString ConverteLista() const;
    void Procurar();
    void CarregarImagem();
    // Sizes the window for the panels shown (description: FDetalhes).
    void AjustarTamanho();
    bool EditorAlto() const;

    TLinhaParametro FLinha;
    TMathParser &FParser;
    QChar FTipo;
    TMascaraEdicao FMascara;   // C with an edit mask
    QList<TSubParametro> FSubParametros;
    QGridLayout *FGrade = nullptr;
    bool FDetalhes = true;
};
