/*
 * Works out starting values and group messages for posting instalments, and checks and moves the
 * due dates of an agreement carnê. VencimentoAceito tests a new date against the previous
 * instalment, and AlterarVencimentos tests it against the next one when the change is not
 * replicated. Both read the limits from kolt_parcelas and leave out parcela 0. The write runs in
 * one transaction: lock the carnê, check, read the unpaid rows, shift them, audit, confirm.
 */
#include "ManutParcelaAcordo.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "ValoresParcela.h"

#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <utility>

#include <algorithm>

namespace manut_parcela_acordo {

QString Data(const QDate &data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

// The due date of an instalment, or an invalid date when there is none.
QDate VencimentoDe(int carne, const QString &condicao, int parcela)
{
    // The condition is joined into the SQL text and refers to the bound :parcela, as in "parcela >
    // :parcela". Instalments of any status count here, paid ones included.
    const QVariant valor = ValorUnicoSQL(AliasPadrao,
                                         QStringLiteral("select min(vencimento) from kolt_parcelas where referencial_carne = :carne "
                                                        "and parcela <> 0 and ")
                                             + condicao,
                                         {{QStringLiteral("carne"), carne}, {QStringLiteral("parcela"), parcela}});
    // An aggregate over no rows yields null, which becomes an invalid QDate that callers test with
    // isValid().
    return ValorNulo(valor) ? QDate() : valor.toDateTime().date();
}

QDate VencimentoAnterior(int carne, int parcela)
{
    const QVariant valor = ValorUnicoSQL(AliasPadrao,
                                         QStringLiteral("select max(vencimento) from kolt_parcelas where referencial_carne = :carne "
                                                        "and parcela <> 0 and parcela < :parcela"),
                                         {{QStringLiteral("carne"), carne}, {QStringLiteral("parcela"), parcela}});
    return ValorNulo(valor) ? QDate() : valor.toDateTime().date();
}

} // namespace manut_parcela_acordo

using namespace manut_parcela_acordo;

double ValorInicialBaixa(int refParcela, const QDate &dataPagamento)
{
    const TValoresParcela valores = CalculaValores(QStringLiteral("KOLT"), dataPagamento, refParcela);
    const QVariant vencimento = ValorUnicoSQL(AliasPadrao, QStringLiteral("select vencimento from kolt_parcelas where referencial = :ref"),
                                              {{QStringLiteral("ref"), refParcela}});
    // Fine and interest count from the day after the due date: 100.00 with 2.00 and 1.50 gives
    // 103.50, but 100.00 on the due date itself. Without a due date the plain value is returned.
    if (!ValorNulo(vencimento) && dataPagamento > vencimento.toDateTime().date())
        return RoundDec(valores.Valor + valores.Multa + valores.Juros, 2);
    return valores.Valor;
}

double MenorValorParcelas(const QList<int> &refParcelas)
{
    double menor = 0;
    // The flag lets the first value replace the initial 0, which would otherwise win over any
    // positive value: 120, 80, 95 gives 120, 80, 80.
    bool primeiro = true;
    for (int ref : refParcelas) {
        const double valor = ValorUnicoSQL(AliasPadrao, QStringLiteral("select valor from kolt_parcelas where referencial = :ref"),
                                           {{QStringLiteral("ref"), ref}})
                                 .toDouble();
        menor = primeiro ? valor : std::min(menor, valor);
        primeiro = false;
    }
    return menor;
}

QString MensagemGrupo(int selecionadas, int falhas, bool baixa)
{
    if (falhas == 0)
        return baixa ? QStringLiteral("Baixa efetuada com sucesso") : QStringLiteral("Alteração efetuada com sucesso");
    const QString acao = baixa ? QStringLiteral("Baixa") : QStringLiteral("Alteração");
    const QString erro = baixa ? QStringLiteral("Erro na baixa de ") : QStringLiteral("Erro na alteração de ");
    // With 5 selected and 2 failed, a posting reads "Baixa efetuada para 3", then "Erro na baixa
    // de 2 parcelas" on the next line.
    return acao + QStringLiteral(" efetuada para ") + QString::number(selecionadas - falhas) + QStringLiteral("\r") + erro
           + QString::number(falhas) + QStringLiteral(" parcelas");
}

QDate VencimentoDeslocado(const QDate &vencimento, const QDate &inicial, const QDate &novo)
{
    // Moving from 10/03/2024 to 31/05/2024 is 2 months, so an instalment due 10/04/2024 lands in
    // June and takes day 30, the smaller of 31 and 30. Adding the months to day 1 keeps addMonths
    // from clamping the day first.
    const int meses = (novo.year() - inicial.year()) * 12 + (novo.month() - inicial.month());
    const QDate mes = QDate(vencimento.year(), vencimento.month(), 1).addMonths(meses);
    return QDate(mes.year(), mes.month(), std::min(novo.day(), mes.daysInMonth()));
}

bool VencimentoAceito(int carne, int parcela, const QDate &inicial, const QDate &novo)
{
    if (!novo.isValid() || novo == inicial)
        return false;
    // The first instalment has no earlier date to respect, so any valid, different date will do.
    if (parcela == 1)
        return true;
    const QDate anterior = VencimentoAnterior(carne, parcela);
    return !anterior.isValid() || novo > anterior;
}

void AlterarVencimentos(int carne, int parcela, const QDate &inicial, const QDate &novo, bool replicar,
                        const QString &auditoriaForm)
{
    TTransacao transacao(AliasPadrao);
    // The lock comes before the dates are read, so two changes to one carnê cannot check and write
    // against each other's old dates.
    if (!TravarLinha(AliasPadrao, QStringLiteral("KOLT_CARNES"), {QStringLiteral("REFERENCIAL")},
                     {{QStringLiteral("REFERENCIAL"), carne}}))
        throw EKoltErro(QStringLiteral("Carnê %1 não encontrado.").arg(carne));

    // When replicating, the later unpaid instalments move along, so the next due date sets no
    // limit.
    if (!replicar) {
        const QDate posterior = VencimentoDe(carne, QStringLiteral("parcela > :parcela"), parcela);
        if (posterior.isValid() && novo >= posterior)
            throw EKoltErro(QStringLiteral("A Data do Vencimento não pode ser maior ou igual ao da Parcela posterior e nem igual a "
                                           "Parcela selecionada, sem replicar as alterações nas próximas parcelas!"));
    }

    // Each instalment's new date is computed here and bound, one by one.
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(QStringLiteral("select referencial, vencimento from kolt_parcelas where referencial_carne = :carne "
                                    "and parcela <> 0 and status = 0 and ")
                     + (replicar ? QStringLiteral("parcela >= :parcela") : QStringLiteral("parcela = :parcela")));
    leitura.Vincular(QStringLiteral("carne"), carne);
    leitura.Vincular(QStringLiteral("parcela"), parcela);
    leitura.Executar();
    // The rows are collected before the first update, so no update touches rows the query is still
    // reading.
    QList<std::pair<int, QDate>> datas;
    while (leitura.Proximo())
        datas.append({leitura.Valor(0).toInt(), VencimentoDeslocado(leitura.Valor(1).toDateTime().date(), inicial, novo)});
    for (const auto &[ref, data] : datas)
        ExecutarSQL(AliasPadrao, QStringLiteral("update kolt_parcelas set vencimento = :vencimento where referencial = :ref"),
                    {{QStringLiteral("vencimento"), QDateTime(data, QTime(0, 0))}, {QStringLiteral("ref"), ref}});

    QString texto = auditoriaForm + QStringLiteral("Alterou o vencimento da parcela ") + QString::number(parcela)
                    + QStringLiteral(" do acordo ") + QString::number(carne) + QStringLiteral(" de ") + Data(inicial)
                    + QStringLiteral(" para ") + Data(novo);
    texto += replicar ? QStringLiteral(", e as outras parcelas também foram alteradas.") : QStringLiteral(".");
    TAuditoria auditor;
    auditor.Auditar(texto);
    transacao.Confirmar();
}
