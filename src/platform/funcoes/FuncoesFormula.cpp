// Stand-in for the suite's formula-functions library: the functions it
// offers to the formulas of a module, kind and letter.
//
// Entry points, as the data module and the formula engine call them:
//   START_DLL (Firebird) / START_DLL_PG (PostgreSQL): the alias, the
//     credentials, the driver and the packed session record (and on
//     PostgreSQL the packed dialect record) when the library is opened;
//   SHUTDOWN_DLL: when it is closed;
//   EXPORTAR: given [module, kind, letter] and the caller's function list,
//     returns a new list of "export;function" lines and describes each
//     function in the caller's list.
//
// Functions:
//   DIASATRASO(vencimento; [data]): days from the due date to the date
//     (today when left out), 0 when not late.

#include "FuncoesDatas.h"
#include "FuncoesBiblioteca.h"
#include "InfoEmpacotado.h"
#include "MathParser.h"
#include "Valor.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include <cmath>

extern "C" {

Q_DECL_EXPORT void START_DLL(const TTextoCurto *, const TTextoCurto *, const TTextoCurto *,
                             const TTextoCurto *, const TInfoEmpacotado *)
{
    // Nothing to keep: the functions below need neither the database nor
    // the session.
}

Q_DECL_EXPORT void START_DLL_PG(const TTextoCurto *, const TTextoCurto *, const TTextoCurto *,
                                const TTextoCurto *, const TInfoEmpacotado *, const TBancoSQLEmpacotado *)
{
}

Q_DECL_EXPORT void SHUTDOWN_DLL()
{
}

Q_DECL_EXPORT void FUNC_DIASATRASO(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    const double vencimento = std::floor(argumentos[0].ParaData());
    const double data = argumentos.Quantidade() > 1
                            ? std::floor(argumentos[1].ParaData())
                            : DataHoraParaNumero(QDate::currentDate(), QTime(0, 0));
    resultado = TValor::Inteiro(data > vencimento ? qint32(data - vencimento) : 0);
}

Q_DECL_EXPORT QStringList *EXPORTAR(const QVariantList *argumentos, QStringList *funcoes)
{
    Q_UNUSED(argumentos);   // the same functions for every module, kind and letter
    if (funcoes) {
        funcoes->append(QStringLiteral("DIASATRASO(Vencimento; Data) - Dias de atraso do vencimento "
                                       "até a data (hoje quando omitida); 0 quando em dia"));
    }
    return new QStringList{QStringLiteral("FUNC_DIASATRASO;DIASATRASO")};
}

} // extern "C"
