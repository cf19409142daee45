/*
 * Holds the date limits an auction puts on agreements and payoffs, and picks the debts a payoff
 * guide may cover. The two Verificar functions work on a TLeilaoProcesso, normally read by
 * LeilaoDoProcesso, and either return silently or throw ERecusa with the limit in the text. For
 * guides, CondicaoGuiaProcesso builds an SQL condition with its bound values, which
 * DividasCondicaoGuia turns into keys and AtualizarDividasCondicaoGuia hands to the debt updater.
 */
#include "LimitesLeilao.h"

#include "AtualizacaoProcessos.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"

#include <QStringList>
#include <QTime>
#include <QVariant>

namespace {

// A day count of the parameter, or -1 when it is not set.
int leil_Dias(const QString &parametro)
{
    const QString valor = ParametroValor(parametro, Info.Modulo, QStringLiteral("-1")).toString().trimmed();
    if (valor == QStringLiteral("-1"))
        return -1;
    bool ok = false;
    const int dias = valor.toInt(&ok);
    // Text that is not a number becomes 0, not -1, so the limit stays on and falls on the auction
    // day itself.
    return ok ? dias : 0;
}

// Returns the trimmed, upper-cased text rather than a bool, so callers compare it with "S" or "N"
// themselves.
QString leil_Sim(const QString &parametro, const QString &padrao)
{
    return ParametroValor(parametro, Info.Modulo, padrao).toString().trimmed().toUpper();
}

} // namespace

TLeilaoProcesso LeilaoDoProcesso(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ARREMATADO, DT_LEILAO from KOLT_EXECUCAO where ID_EXECUCAO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    // Without a row the defaults stand: not adjudicated and no valid date, which both checks below
    // let through.
    TLeilaoProcesso leilao;
    if (consulta.Proximo()) {
        leilao.Arrematado = consulta.Valor(0).toInt() == 1;
        leilao.DataLeilao = consulta.Valor(1).toDateTime();
    }
    return leilao;
}

QString TextoDataLeilao(const QDateTime &data)
{
    // Midnight stands for "no time", so an auction set for exactly 00:00 is shown by its day
    // alone.
    if (data.time() == QTime(0, 0))
        return data.date().toString(QStringLiteral("dd/MM/yyyy"));
    return data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void VerificarDiasLeilao(const TLeilaoProcesso &leilao, const QDate &hoje)
{
    if (leilao.Arrematado)
        throw ERecusa(QStringLiteral("Atenção!"),
                      QStringLiteral("O Acordo não pode ser realizado, pois a dívida foi arrematada!"));
    const int dias = leil_Dias(QStringLiteral("DIASLEIL"));
    if (dias < 0 || !leilao.DataLeilao.isValid())
        return;
    // With DIASLEIL 5 and an auction on 20/05 at 14:00 the limit is 15/05 at 14:00. Only the days
    // are compared, so the whole of 15/05 is accepted and 16/05 is refused.
    const QDateTime limite = leilao.DataLeilao.addDays(-dias);
    if (hoje <= limite.date())
        return;
    // A negative payoff setting means no limit; raised to 0 here, it makes the message name the
    // auction date itself.
    const int diasQuitacao = std::max(0, TParametrosDividas::Ler().QuitacaoLeilao);
    throw ERecusa(QStringLiteral("Atenção!"),
                  QStringLiteral("O Acordo não pode ser realizado, pois a data limite era %1, %2 dias antes da data do "
                                 "Leilão: %3.\rMas a quitação pode ser realizada até a data %4.")
                      .arg(TextoDataLeilao(limite))
                      .arg(dias)
                      .arg(TextoDataLeilao(leilao.DataLeilao), TextoDataLeilao(leilao.DataLeilao.addDays(-diasQuitacao))));
}

void VerificarQuitacaoLeilao(const TLeilaoProcesso &leilao, const QDate &hoje, const QString &titulo)
{
    // Unlike the agreement check, this one does not look at the adjudication flag; only the date
    // can refuse.
    const int dias = TParametrosDividas::Ler().QuitacaoLeilao;
    if (dias < 0 || !leilao.DataLeilao.isValid())
        return;
    const QDateTime limite = leilao.DataLeilao.addDays(-dias);
    if (hoje <= limite.date())
        return;
    throw ERecusa(titulo, QStringLiteral("A Quitação não pode ser realizada, pois a data limite era %1, %2 dias antes da "
                                         "data do Leilão: %3.")
                              .arg(TextoDataLeilao(limite))
                              .arg(dias)
                              .arg(TextoDataLeilao(leilao.DataLeilao)));
}

TCondicaoGuiaProcesso CondicaoGuiaProcesso(const QString &inscricao, const QString &modulo)
{
    TCondicaoGuiaProcesso condicao;
    condicao.Condicao = QStringLiteral("(d.D019 = :INSCRICAO) and ");
    condicao.Valores.append({QStringLiteral("INSCRICAO"), inscricao});
    const QString mod = modulo.trimmed().toUpper();
    // This branch has no :MODULO in its text, so the value is appended only in the other one,
    // which keeps Valores in step with the placeholders.
    if (mod == QStringLiteral("IPTU") || mod == QStringLiteral("BLQ")) {
        condicao.Condicao += QStringLiteral("(d.D001 = 'IPTU' or d.D001 = 'BLQ')");
    } else {
        condicao.Condicao += QStringLiteral("(d.D001 = :MODULO)");
        condicao.Valores.append({QStringLiteral("MODULO"), modulo});
    }
    // For module "ISS" with ACPREAJU "N" the result is (d.D019 = :INSCRICAO) and (d.D001 =
    // :MODULO) and (d.D016 = 'S').
    if (leil_Sim(QStringLiteral("ACPREAJU"), QStringLiteral("N")) == QStringLiteral("N"))
        condicao.Condicao += QStringLiteral(" and (d.D016 = 'S')");
    return condicao;
}

QList<int> DividasCondicaoGuia(const TCondicaoGuiaProcesso &condicao)
{
    // Only a guide over pre-filed debts (ACPREAJU) takes the suspended ones.
    const bool suspensas = leil_Sim(QStringLiteral("ACPREAJU"), QStringLiteral("N")) != QStringLiteral("N")
                           && leil_Sim(QStringLiteral("ATDIVSUS"), QStringLiteral("N")) == QStringLiteral("S");
    const QString status = suspensas ? QStringLiteral("d.D029 in (0, 6)") : QStringLiteral("d.D029 = 0");
    // The D016 <> 'N' test matters when the condition came without D016 = 'S'; it also drops debts
    // whose D016 is null.
    return InteirosSQL(AliasPadrao,
                       QStringLiteral("select d.D000 from KOLT_LDIVIDA d where ") + condicao.Condicao
                           + QStringLiteral(" and ") + status + QStringLiteral(" and d.D016 <> 'N' order by d.D000"),
                       condicao.Valores);
}

bool AtualizarDividasCondicaoGuia(const TCondicaoGuiaProcesso &condicao)
{
    const QList<int> dividas = DividasCondicaoGuia(condicao);
    if (dividas.isEmpty())
        return false;
    QStringList chaves;
    for (int divida : dividas)
        chaves.append(QString::number(divida));
    TAtualizacaoDividasProcessos atualizacao(TParametrosProcessos::Ler());
    return atualizacao.AtualizaDividas(chaves.join(QLatin1Char(',')));
}
