#pragma once

#include "F_Padrao.h"
#include "ServicosDicionario.h"

#include <QString>

#include <functional>

class QAbstractItemView;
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
    // Prints the grid under a title (filter text, shrink to the page, top
    // margin in thousandths of a millimetre). The program's grid printing
    // by default; tests install their own.
    using TImprimirGrade = std::function<void(QAbstractItemView &grade, const QString &titulo,
                                              const QString &filtro, bool esticar, int margemSuperior)>;
    static void DefinirImpressao(TImprimirGrade imprimir);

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
