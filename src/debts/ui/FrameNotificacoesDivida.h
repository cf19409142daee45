#pragma once

#include "DividaAtual.h"

#include <QWidget>

class QAction;
class QLabel;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;

// "N&otificações" of the debt register: the notices already printed for
// the current debt (their batch reached the printing step), with the
// stored notice and the payoff guide issued with it. The register calls
// MostrarDivida when the tab is entered.
class TFrameNotificacoesDivida : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameNotificacoesDivida(QWidget *pai = nullptr);

    // Reads the notices of the debt (D000) on the connection given (empty:
    // the main one). Database errors reach the register.
    void MostrarDivida(const QString &conexao, int codigoDivida);

    TConjuntoDados *Notificacoes() const { return FNotificacoes; }

    // The two entries of the print menu, on the selected notice.
    void ImprimirNotificacao();
    void ImprimirGuia();

    QLabel *lblCabecalho = nullptr;
    TGradeKolt *grdNotificacoes = nullptr;
    QToolButton *btnImprimir = nullptr;
    QAction *acNotificacao = nullptr;
    QAction *acGuia = nullptr;

private:
    TConjuntoDados *FNotificacoes = nullptr;
    QString FConexao;
    TDividaAtual FDivida;
};
