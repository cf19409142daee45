/*
 * Gathers what the search for a process's agreements needs, and names the grid columns to hide.
 * One query reads the process with its candidate debts, and up to two more read the debtor and the
 * inscription from the debts chosen, which need not be the same one.
 */
#include "AcordosProcesso.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"

#include <QDateTime>
#include <QVariant>

TAcordoProcesso LerAcordoProcesso(int idExecucao)
{
    TConsulta processo(AliasPadrao);
    processo.Preparar(QStringLiteral(
        "select E.STATUS, E.ID_CARNE, E.DT_ENVIO_FORUM, "
        // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
        "(select min(D.D000 + 0) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO), "
        "(select min(H.ID_DIVIDA) from KOLT_EXECUCAO_HISTORICO H where H.ID_EXECUCAO = E.ID_EXECUCAO), "
        "(select min(D.D000 + 0) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO and D.D029 = 0) "
        "from KOLT_EXECUCAO E where E.ID_EXECUCAO = :ID"));
    processo.Vincular(QStringLiteral("ID"), idExecucao);
    processo.Executar();
    if (!processo.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("O processo de execução não existe mais."));
    TAcordoProcesso a;
    a.IdExecucao = idExecucao;
    a.Status = processo.Valor(0).toInt();
    a.Carne = processo.Valor(1).toInt();
    a.DataEnvio = processo.Valor(2).toDateTime().date();
    const int primeira = processo.Valor(3).toInt();
    // A min over no rows is null and reads as 0, so primeira 0 means no debt points to the
    // process. With STATUS 4 and 57 as the least history debt, Divida becomes 57; with another
    // status it stays 0 and the record returns without a debtor.
    a.Removido = a.Status == 4 && primeira == 0;
    a.Divida = a.Removido ? processo.Valor(4).toInt() : primeira;
    const int aberta = processo.Valor(5).toInt();
    if (a.Divida == 0)
        return a;

    TConsulta divida(AliasPadrao);
    divida.Preparar(QStringLiteral("select D011, D001 from KOLT_LDIVIDA where D000 = :ID"));
    divida.Vincular(QStringLiteral("ID"), a.Divida);
    divida.Executar();
    if (divida.Proximo()) {
        a.Devedor = divida.Valor(0).toInt();
        a.Modulo = divida.Valor(1).toString().trimmed();
    }
    // With debts 10 and 12 of which only 12 has D029 0, the debtor comes from 10 and the
    // inscription from 12.
    if (aberta > 0)
        a.Inscricao = ValorUnicoSQL(AliasPadrao, QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = :ID"),
                                    {{QStringLiteral("ID"), aberta}})
                          .toString()
                          .trimmed();
    return a;
}

QStringList ColunasMultaJurosOcultas()
{
    // The fallback is "S", so only an explicit "N", in either case, hides columns.
    if (ParametroValor(QStringLiteral("MULTJURO"), Info.Modulo, QStringLiteral("S")).toString().trimmed().toUpper()
        != QStringLiteral("N"))
        return {};
    return {QStringLiteral("MULTA"), QStringLiteral("JUROS"), QStringLiteral("CORRECAO"), QStringLiteral("PREVISTO"),
            QStringLiteral("DIFERENCA")};
}
