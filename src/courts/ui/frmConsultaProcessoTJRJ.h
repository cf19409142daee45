#pragma once

#include "F_Padrao.h"

#include <QString>

class QLineEdit;
class QTabWidget;
class QToolButton;
class TPaginaWeb;

// "Consulta de Processos TJ RJ": the Rio de Janeiro court's public page of
// one process, with the page's chrome hidden.
class TfrmConsultaProcessoTJRJ : public TF_Padrao
{
    Q_OBJECT

public:
    // Creates the window for the CNJ number (digits), loads the process
    // page and shows the window without blocking; it frees itself when
    // closed.
    static TfrmConsultaProcessoTJRJ *AbrirConsulta(const QString &processoCNJ, QWidget *pai = nullptr);

    TPaginaWeb *Pagina() const { return FPagina; }
    const QString &ProcessoCNJ() const { return FProcessoCNJ; }

    // ---- Controls (tests reach them)
    QLineEdit *edtEndereco = nullptr;
    QToolButton *btnFechar = nullptr;
    QTabWidget *pcAbas = nullptr;

private:
    explicit TfrmConsultaProcessoTJRJ(const QString &processoCNJ, QWidget *pai);

    QString FProcessoCNJ;
    TPaginaWeb *FPagina = nullptr;
};
