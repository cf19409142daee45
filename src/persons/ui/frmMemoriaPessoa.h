#pragma once

#include "ServicosDicionario.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Memória do Registro Corrente": the change memory of one person, which the
// clerk may filter with the filter composer, group by dragging column titles
// to the group panel, and print.
class TfrmMemoriaPessoa : public QDialog
{
    Q_OBJECT

public:
    TfrmMemoriaPessoa(int idPessoa, const QString &cabecalho, QWidget *pai = nullptr);

    static void showMemoria(int AIDPessoa, const QString &ACabecalho);

    void btnFiltrarClick();
    void btnImprimirClick();

    QLabel *lbCabecalho = nullptr;
    TGradeKolt *Grade = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnRetrair = nullptr;
    TConjuntoDados *Memoria() const { return FMemoria; }
    TConstrutorDeFiltro &ConstrutorDeFiltro() { return FConstrutor; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Abrir(const QString &filtro);

    int FIdPessoa;
    TConjuntoDados *FMemoria = nullptr;
    TConstrutorDeFiltro FConstrutor;
    bool FFiltroConfigurado = false;
    QString FFiltro;
};
