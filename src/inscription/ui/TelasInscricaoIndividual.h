#pragma once

#include "InscricaoIndividual.h"

#include <QDialog>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// What the four screens of the individual inscription share: their frame
// (modal, centred, no close box), the texts that follow the destination
// (KOLT NUMLIVOB) and the destination and book choice of screens 3 and 4.

// The caption of a screen (1 to 4) for the destination parameter.
QString TituloTelaInscricao(int tela, int destino);

// The name part of a carnê kind's entry ("NN;Texto").
QString NomeTipoCarne(int tipo);

// The frame of every screen: modal, without close box, caption by the
// destination.
void PrepararTelaInscricao(QDialog &tela, int numero, int destino);

// A button that records the wizard's next move (AcaoInscricaoIndividual)
// and closes the screen: "&Voltar" to an earlier screen, "&Fechar" to the
// end.
void LigarMovimento(QDialog &tela, TCtrlWinInscricaoIndividual &ctrl, QPushButton *botao, int movimento);

// A value shown in a screen's header: a bold label.
QLabel *RotuloValorInscricao(QWidget *pai);

// "Para:" (only when the destination is optional), the book list with its
// label (hidden when the debts never go into a book) over the module's
// open books, RefLivro proposed. Switching "Para:" changes the texts of the
// screen's all-items box and confirm button.
class TDestinoInscricaoIndividual : public QWidget
{
    Q_OBJECT

public:
    // multas: screen 4's texts ("todas as multas").
    TDestinoInscricaoIndividual(TCtrlWinInscricaoIndividual &ctrl, bool multas, QCheckBox *todas,
                                QPushButton *confirmar, QWidget *pai);

    int Destino() const { return FDestino; }
    // No book: the parameter says so, or "Cobrança Amigável" was chosen.
    bool CobrancaAmigavel() const;
    // The book chosen (0 when the list is empty).
    int Livro() const;
    // The question before the inscription.
    QString Pergunta() const;

    QComboBox *cbPara = nullptr;
    QLabel *lbLivro = nullptr;
    QComboBox *cbLivro = nullptr;

private:
    void AtualizarTextos();

    int FDestino;
    bool FMultas;
    QCheckBox *FTodas;
    QPushButton *FConfirmar;
};

// The main window's step: the wizard from screen 1 until a screen ends it.
void AbrirInscricaoIndividual();
