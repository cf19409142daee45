#pragma once

#include "RetornaParcelaOrigem.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Retornar parcelas ao módulo origem": the debt's active details; the
// selected ones go back to their origin module as open instalments of new
// carnês.
class TfrmRetornaParcelaOrigem : public QDialog
{
    Q_OBJECT

public:
    TfrmRetornaParcelaOrigem(int divida, const QString &modulo, const QList<int> &selecionadas, QWidget *pai = nullptr);
    ~TfrmRetornaParcelaOrigem() override;

    // Checks the module and the debt (a refusal is shown and false given),
    // shows the window with the instalments preselected; true when it was
    // closed after processing.
    static bool RetornarParcelas(int ARefDivida, const QString &AModuloOrigem, const QList<int> &AParcSel,
                                 QWidget *pai = nullptr);

    bool Processado() const { return FProcessado; }
    QList<int> Selecionadas() const;

    TGradeKolt *grdDetalhes = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnFechar = nullptr;

    void btnProcessarClick();

private:
    int FDivida;
    QString FModulo;
    bool FProcessado = false;
    QList<TDetalheRetorno> FDetalhes;
    std::unique_ptr<TConjuntoDados> FLista;
};
