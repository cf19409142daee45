#pragma once

#include "F_Padrao.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;

// "Calculadora": a small window that floats above the others, with three
// pages chosen from its menu: an ordinary calculator, a date calculator and
// a time calculator (the arithmetic is CalculadoraDatas.h's).
class TF_Calculadora : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Calculadora(QWidget *pai = nullptr);

    enum TPagina { pgNumerica, pgDatas, pgHoras };

    QMenuBar *mnuPrincipal = nullptr;
    QAction *actCopiar = nullptr;
    QAction *actColar = nullptr;
    QAction *actNumerica = nullptr;
    QAction *actDatas = nullptr;
    QAction *actHoras = nullptr;
    QStackedWidget *pgPaginas = nullptr;

    // Numeric page: it takes the focus and the keyboard (digits, ",", the
    // operators, Enter for "=", Esc for "C").
    QWidget *pnlNumerica = nullptr;
    QLineEdit *edtVisor = nullptr;
    QPushButton *btnCopiarValor = nullptr;

    // Date page.
    QComboBox *cbOperacaoData = nullptr;
    QLabel *lblData1 = nullptr;
    QLineEdit *edtData1 = nullptr;
    QLabel *lblQuantidadeData = nullptr;
    QSpinBox *spnQuantidadeData = nullptr;
    QLabel *lblData2 = nullptr;
    QLineEdit *edtData2 = nullptr;
    QPushButton *btnCalcularData = nullptr;
    QLineEdit *edtResultadoData = nullptr;

    // Time page.
    QComboBox *cbOperacaoHora = nullptr;
    QLabel *lblHora1 = nullptr;
    QTimeEdit *edtHora1 = nullptr;
    QLabel *lblQuantidadeHora = nullptr;
    QSpinBox *spnQuantidadeHora = nullptr;
    QLabel *lblHora2 = nullptr;
    QTimeEdit *edtHora2 = nullptr;
    QPushButton *btnCalcularHora = nullptr;
    QLineEdit *edtResultadoHora = nullptr;

    void MostrarPagina(TPagina pagina);
    TPagina Pagina() const;

    // A key of the ordinary calculator: a digit, ",", "+", "-", "*", "/",
    // "=", "C" (clear), "±" or "%".
    void Tecla(const QString &tecla);

    void OperacaoDataMudou(int operacao);
    void OperacaoHoraMudou(int operacao);
    void CalcularDataClick();
    void CalcularHoraClick();
    void CopiarClick();
    void ColarClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // F2, F3 and F4 change the calculator's page while it has the focus,
    // although the main window's "Ajuda" menu binds F2 and F3 too.
    bool event(QEvent *evento) override;

private:
    QWidget *CriarPaginaNumerica();
    QWidget *CriarPaginaDatas();
    QWidget *CriarPaginaHoras();
    void MostrarValor(double valor);
    double ValorVisor() const;

    // The ordinary calculator's state.
    double FAcumulado = 0;
    QString FOperacao;
    bool FNovoNumero = true;
};
