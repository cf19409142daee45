/*
 * Decides whether a debt may enter an agreement: a check either returns quietly or throws ERecusa
 * with the text for the clerk. Both public checks look up the execution's auction date by D000 and
 * hand a date that is not null to one shared routine, which sets the server's date against the
 * auction date less DIASLEIL days. The fuller check tests in a fixed order (debt found, module,
 * auction, filed), so the clerk reads the first reason met. Nothing is written to the database
 * here.
 */
#include "InicioAcordoDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"

#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace inicio_acordo {

QString DataHora(const QDate &data) { return QDateTime(data, QTime(0, 0)).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

void RecusarPeloLeilao(const QDate &data)
{
    // Kept as text so that "-1" can switch the limit off before any arithmetic; text that is not a
    // number counts as 0 days, which makes the auction day itself the limit.
    const QString diasLeilao = ParametroValor(QStringLiteral("DIASLEIL"), QStringLiteral("KOLT"), QStringLiteral("1")).toString().trimmed();
    if (diasLeilao == QLatin1String("-1"))
        return;
    const QDate limite = data.addDays(-diasLeilao.toInt());
    // The limit day is still accepted: with DIASLEIL 5 and an auction on the 20th the limit is the
    // 15th, and refusals begin on the 16th.
    if (ServerToday() > limite) {
        const int quitacao = TParametrosDividas::Ler().QuitacaoLeilao;
        throw ERecusa(QStringLiteral("Atenção!"), QStringLiteral("O Acordo não pode ser realizado, pois a data limite era ") + DataHora(limite)
                                                      + QStringLiteral(", ") + diasLeilao + QStringLiteral(" dias antes da data do Leilão: ")
                                                      + DataHora(data) + QStringLiteral(".") + QStringLiteral("\r")
                                                      + QStringLiteral("Mas a quitação pode ser realizada até a data ")
                                                      + DataHora(data.addDays(-quitacao)) + QStringLiteral("."));
    }
}

} // namespace inicio_acordo

using namespace inicio_acordo;

void VerificarInicioAcordo(int divida, bool alteraDividaEmExecucao, bool simulacao)
{
    TConsulta consulta(AliasPadrao);
    // The left join keeps a debt without execution in the result, with a null auction date, so an
    // empty result means that no debt has this D000.
    consulta.Preparar(QStringLiteral("select d.D001, d.D016, e.DT_LEILAO from KOLT_LDIVIDA d "
                                     "left join KOLT_EXECUCAO e on e.ID_EXECUCAO = d.ID_EXECUCAO where d.D000 = :D000"));
    consulta.Vincular(QStringLiteral("D000"), divida);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Selecione ao menos uma dívida para efetuar a simulação de acordo"));
    const QString modulo = consulta.Valor(0).toString().trimmed();
    const QString ajuizada = consulta.Valor(1).toString().trimmed();
    const QVariant leilao = consulta.Valor(2);

    if (modulo == QLatin1String("WEXL"))
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Não é possível realizar acordo para multas de trânsito!\r"
                                                                "Utilize a opção de Guia de quitação para emitir boleto de cobrança"));
    // A simulation skips the auction limit, because it commits the debt to nothing.
    if (!simulacao && !ValorNulo(leilao))
        RecusarPeloLeilao(leilao.toDateTime().date());
    if (ajuizada == QLatin1String("S") && !alteraDividaEmExecucao)
        throw ERecusa(QStringLiteral("Atenção"), simulacao ? QStringLiteral("Esta dívida só poderá simular acordo na tela de Processo de Execução")
                                                            : QStringLiteral("Esta dívida só poderá fazer acordo na tela de Processo de Execução"));
}

void VerificarLimiteLeilao(int divida)
{
    const QVariant leilao = ValorUnicoSQL(AliasPadrao,
                                          QStringLiteral("select e.DT_LEILAO from KOLT_LDIVIDA d join KOLT_EXECUCAO e "
                                                         "on e.ID_EXECUCAO = d.ID_EXECUCAO where d.D000 = :D000"),
                                          {{QStringLiteral("D000"), divida}});
    if (!ValorNulo(leilao))
        RecusarPeloLeilao(leilao.toDateTime().date());
}
