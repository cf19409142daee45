/*
 * Looks up the paid fractions kept on a debt's process with one joined query and returns them by
 * value.
 */
#include "StatusHonoGare.h"

#include "Banco.h"
#include "BancoSQL.h"

#include <QVariant>

TRetornoHonoGare RetornarStatusHonoGare(int divida)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.FRACAO_HONO, E.FRACAO_GARE, E.FRACAO_GRU from KOLT_LDIVIDA L "
                                     "join KOLT_EXECUCAO E on E.ID_EXECUCAO = L.ID_EXECUCAO where L.D000 = :D"));
    consulta.Vincular(QStringLiteral("D"), divida);
    consulta.Executar();
    TRetornoHonoGare r;
    // The inner join yields no row for an unknown debt or one without a process, and r then keeps
    // its zeros.
    if (consulta.Proximo()) {
        r.Hono = consulta.Valor(0).toDouble();
        r.Gare = consulta.Valor(1).toDouble();
        r.Gru = consulta.Valor(2).toDouble();
    }
    return r;
}
