/*
 * Fills the shared window for layout 184: it prepares the balances and the redemptions that hang
 * on them, lays both out on the deposits page and supplies the import object used by the inherited
 * buttons.
 */
#include "frmImportacaoDJO184.h"

#include "ConsultaDJO.h"
#include "ImportacaoDJO.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "FuncoesDataSet.h"
#include "GradeKolt.h"

#include <QTabWidget>

namespace frmdjo184 {

const QString Titulo = QStringLiteral("DJO 184: Relatório Gerencial de Depósitos Judiciais realizados pelo Executado");

} // namespace frmdjo184

TfrmImportacaoDJO184::TfrmImportacaoDJO184(QWidget *pai) : TfrmImportacaoDJOBase(frmdjo184::Titulo, pai)
{
    setObjectName(QStringLiteral("frmImportacaoDJO184"));
    PrepararSaldosDJO184(FEntradas);
    PrepararResgatesDJO184(FResgates, &FEntradas);

    MontarPaginaDepositos(FEntradas, FResgates);
    MontarJanela();
    // indexOf finds the page only after MontarJanela has added it, so this line has to follow that
    // call.
    pgcPaginas->setTabEnabled(pgcPaginas->indexOf(tsSaldoDiario), false);

    ExecutarAcao(
        this,
        [this] {
            // Master first: the redemptions depend on the current balance.
            FEntradas.Abrir();
            FResgates.Abrir();
        },
        frmdjo184::Titulo);
}

TfrmImportacaoDJO184::~TfrmImportacaoDJO184() = default;

std::unique_ptr<TImportacaoDJO> TfrmImportacaoDJO184::NovaImportacao() const
{
    return std::make_unique<TImportacaoDJO184>(AliasPadrao);
}

void TfrmImportacaoDJO184::AtualizarDepositos()
{
    RefreshDataSetBookmark(FEntradas);
    FEntradas.Primeiro();
}

#include "moc_frmImportacaoDJO184.cpp"
