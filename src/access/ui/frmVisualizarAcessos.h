#pragma once

#include "F_Padrao.h"
#include "ServicosDicionario.h"

#include <QString>

class QCheckBox;
class QFrame;
class QPushButton;
class TGradeKolt;
class TUltimosAcessos;

// "Visualizar os Últimos Acessos": the newest login of each user, or the
// newest login into each module, from the login-session registry. Opened
// modally by the access manager; the list can be filtered with the filter
// composer (user code, login, full name, login date, module), with or
// without the inactive users, and printed.
class TfrmVisualizarAcessos : public TF_Padrao
{
    Q_OBJECT

public:
    TfrmVisualizarAcessos(bool porModulo, QWidget *pai = nullptr);

    // Creates the window (by module or by user, showing inactive users or
    // not), shows it modally and frees it when it closes.
    static void Visualizar(bool porModulo, bool exibirInativos);

    // Reopens the list under "Exibir Inativos" and the composer's condition.
    void Filtro();

    TGradeKolt *grdUsuarios = nullptr;
    TUltimosAcessos *qryUsuarios = nullptr;
    QFrame *pnlBotoes = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QCheckBox *chkInativos = nullptr;
    TConstrutorDeFiltro ConstrutorDeFiltro1;

protected:
    void FormShow() override;

private:
    void btnFiltrarClick();
    void btnImprimirClick();
    void FiltrarComAviso();

    // The list is by module.
    bool modulo = false;
};
