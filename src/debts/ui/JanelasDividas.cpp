/*
 * Ties the debt windows to the main window's dispatcher and starts notice batches from the
 * register. RegistrarJanelasDividas hands over pairs of a name and a function that builds the
 * window, so nothing is built at registration. NotificarDividasDoCadastro turns the register's
 * state into a list of debt numbers and passes it to the notice window.
 */
#include "JanelasDividas.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "DicionarioDados.h"
#include "JanelasAcoesDivida.h"
#include "F_CadastroDA.h"
#include "F_Rel_02.h"
#include "F_CancelaDivida.h"
#include "frmCancelaDividaLote.h"
#include "frmCancelaExecucaoLote.h"
#include "frmCancelaProcExecLote.h"
#include "frmNotificacaoDividaLote.h"
#include "frmVoltaOrigemLote.h"

void NotificarDividasDoCadastro(QWidget *dono, TDicionario_Dados &dic, bool unica)
{
    QList<int> dividas;
    if (unica) {
        // Without a data set or a current row the list stays empty and the method ends without
        // opening anything.
        const TConjuntoDados *grade = dic.GridDataSet();
        if (grade && grade->Linha() >= 0)
            dividas.append(grade->Valor(QStringLiteral("D000")).toInt());
    } else {
        // The whole filter is read from the database instead of the grid. The dictionary's filter
        // text is placed right after "where", so it must be a complete condition that works with
        // the alias a.
        dividas = InteirosSQL(AliasPadrao,
                              QStringLiteral("select a.D000 from KOLT_LDIVIDA a where %1 order by a.D000")
                                  .arg(dic.GetExternalFilter()),
                              {});
    }
    if (!dividas.isEmpty())
        TfrmNotificacaoDividaLote::NotificarDividas(dividas, dono);
}

void RegistrarJanelasDividas()
{
    // The debt register: every debt, or only those without a debt book.
    RegistrarJanela(QStringLiteral("TF_CadastroDA_full"), [](QWidget *dono) { return new TF_CadastroDA_full(dono); });
    // The functions capture nothing, so each call builds a new window with the owner it is given.
    RegistrarJanela(QStringLiteral("TF_CadastroDA_compact"),
                    [](QWidget *dono) { return new TF_CadastroDA_compact(dono); });
    // The overdue debts of a taxpayer.
    RegistrarJanela(QStringLiteral("TF_Rel_02"), [](QWidget *dono) { return new TF_Rel_02(dono); });
    // Batch operations on debts and on execution processes.
    RegistrarJanela(QStringLiteral("TF_CancelaDivida"), [](QWidget *dono) { return new TF_CancelaDivida(dono); });
    RegistrarJanela(QStringLiteral("TfrmVoltaOrigemLote"), [](QWidget *dono) { return new TfrmVoltaOrigemLote(dono); });
    RegistrarJanela(QStringLiteral("TfrmCancelaDividaLote"), [](QWidget *dono) { return new TfrmCancelaDividaLote(dono); });
    RegistrarJanela(QStringLiteral("TfrmCancelaExecucaoLote"),
                    [](QWidget *dono) { return new TfrmCancelaExecucaoLote(dono); });
    RegistrarJanela(QStringLiteral("TfrmCancelaProcExecLote"),
                    [](QWidget *dono) { return new TfrmCancelaProcExecLote(dono); });
    // Notice batches.
    RegistrarJanela(QStringLiteral("TfrmNotificacaoDividaLote"),
                    [](QWidget *dono) { return new TfrmNotificacaoDividaLote(dono); });
}
