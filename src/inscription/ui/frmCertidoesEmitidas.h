#pragma once

#include "F_Padrao.h"

#include <memory>

class QDateTimeEdit;
class QLabel;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Certidões Emitidas": the property and business certificates emitted in
// a period, grouped at will, with a count per group and in the footer.
class TfrmCertidoesEmitidas : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmCertidoesEmitidas(QWidget *pai = nullptr);
    ~TfrmCertidoesEmitidas() override;

    QDateTimeEdit *dtInicial = nullptr;
    QDateTimeEdit *dtFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnRecolher = nullptr;
    QPushButton *btnFechar = nullptr;
    TGradeKolt *grdCertidoes = nullptr;
    QLabel *lblNenhuma = nullptr;  // "<Nenhuma Certidão Encontrada>" while the grid is empty

    void btnPesquisarClick();
    void btnImprimirClick();
    // Leaving a date: a final date before the initial one swaps them.
    void OrdenarDatas();
    QString Subtitulo() const;

private:
    std::unique_ptr<TConjuntoDados> FCertidoes;
    bool FPesquisado = false;
};
