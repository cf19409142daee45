#pragma once

#include "Dialogos.h"
#include "MascaraEdicao.h"

#include <QChar>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The five small input dialogs (masked text, date, number, login with
// password, choice from a list). Each is centred on the screen and laid out
// in dialog units of its font, the way the desktop's own input boxes are:
// "&OK" is the default button, "&Cancelar" (and Esc) cancels.

// Dialog units of a font: X is the average width of the 52 letters "A".."Z"
// and "a".."z", Y the height of a line. A horizontal unit is X/4 pixels, a
// vertical unit Y/8 pixels.
struct TUnidadesDialogo
{
    double X = 0;
    double Y = 0;

    int Horizontal(int unidades) const;
    int Vertical(int unidades) const;
};
TUnidadesDialogo UnidadesDialogo(const QFont &fonte);


class TDialogoEntrada : public QDialog
{
    Q_OBJECT

public:
    // Each builds the dialog, ready for exec(); the answer is read from its
    // editor afterwards (Resposta...).
    static std::unique_ptr<TDialogoEntrada> CriarMascara(const QString &ACaption, const QString &APrompt,
                                                         const QString &Mask, const QString &Value);
    static std::unique_ptr<TDialogoEntrada> CriarData(const QString &ACaption, const QString &APrompt,
                                                      const QDate &AValue, IDialogos::TCalendarStyle ACalendarStyle);
    static std::unique_ptr<TDialogoEntrada> CriarNumero(const QString &ACaption, const QString &APrompt,
                                                        double AValue, int AIncrement, int AMaxValue, int AMinValue,
                                                        IDialogos::TValueType AValueType);
    static std::unique_ptr<TDialogoEntrada> CriarUsuarioSenha(const QString &ACaption);
    static std::unique_ptr<TDialogoEntrada> CriarCombo(const QString &ACaption, const QString &APrompt,
                                                       const QStringList &AList);
    // The list dialog of a compulsory choice: OK alone, centred; Esc and
    // the title bar do not close it, so it ends only with an item chosen.
    static std::unique_ptr<TDialogoEntrada> CriarEscolhaObrigatoria(const QString &ACaption, const QString &APrompt,
                                                                    const QStringList &AList);

    // The editor's value as the dialog answers it.
    QString RespostaTexto() const;
    QDate RespostaData() const;
    double RespostaNumero() const;
    QString RespostaUsuario() const;
    QString RespostaSenha() const;
    // The index of the item chosen in the list; -1 when there is none.
    int RespostaIndice() const;

    QLabel *Prompt = nullptr;           // the prompt ("Usuário" in the login dialog)
    QLineEdit *Texto = nullptr;         // InputMask; the login of InputUserPassword
    QLabel *RotuloSenha = nullptr;
    QLineEdit *Senha = nullptr;
    QDateEdit *Data = nullptr;
    QToolButton *BotaoCalendario = nullptr;   // csDialog only
    QSpinBox *Inteiro = nullptr;        // vtInt
    QDoubleSpinBox *Real = nullptr;     // vtFloat
    QComboBox *Lista = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancelar = nullptr;

    // The calendar window of csDialog; public for the tests.
    void AbrirCalendario();

    // Esc and the title bar's close end a compulsory choice without effect.
    void reject() override;

private:
    explicit TDialogoEntrada(const QString &ACaption);
    static std::unique_ptr<TDialogoEntrada> CriarLista(const QString &ACaption, const QString &APrompt,
                                                       const QStringList &AList, bool obrigatoria);

    TUnidadesDialogo Unidades() const;
    // An empty legendaCancelar: no Cancelar button.
    void CriarBotoes(const QString &legendaOK, const QString &legendaCancelar);
    void PosicionarPadrao(QWidget *editor, int topoBotoes, int alturaCliente);
    void CentrarNaTela();

    TMascaraEdicao FMascara;
    bool FObrigatoria = false;   // a choice that cannot be cancelled
};
