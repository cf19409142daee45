/*
 * Hands out the registered deposit implementation and carries a caller's extra debt columns
 * through an agreement's cancellation. LiberacaoDivida merges them into the update that releases
 * the debt. Where that is not possible, SemStatus drops the status and GravarColunasDivida writes
 * the rest separately.
 */
#include "DepositoJudicial.h"

#include "BancoSQL.h"
#include "Fabricas.h"

#include <QStringList>

std::unique_ptr<IDepositoJudicial> DepositoJudicial()
{
    return TFabrica<IDepositoJudicial>::Criar();
}

void IDepositoJudicial::CancelarAcordoComColunas(int carneAcordo, bool cancelarComPagamento, int loteCancelamento,
                                                 const QString &tela, const TColunasDivida &colunas)
{
    // The cancellation comes first, so a refusal it raises leaves the columns unwritten. D029 is
    // dropped because writing it now would replace the status the cancellation left.
    CancelarAcordo(carneAcordo, cancelarComPagamento, loteCancelamento, tela);
    GravarColunasDivida(SemStatus(colunas));
}

namespace {

bool depjud_Status(const std::pair<QString, QVariant> &coluna)
{
    return coluna.first.compare(QStringLiteral("D029"), Qt::CaseInsensitive) == 0;
}

} // namespace

TLiberacaoDivida LiberacaoDivida(const TColunasDivida &colunas, int divida, int reaberto)
{
    TLiberacaoDivida liberacao;
    liberacao.Status = reaberto;
    if (colunas.Divida != divida)
        return liberacao;
    // D029 overrides reaberto; if it occurs twice, the last one counts.
    for (const auto &coluna : colunas.Colunas) {
        if (depjud_Status(coluna))
            liberacao.Status = coluna.second.toInt();
        else
            liberacao.Outras.append(coluna);
    }
    return liberacao;
}

TColunasDivida SemStatus(const TColunasDivida &colunas)
{
    TColunasDivida sem{colunas.Divida, {}};
    for (const auto &coluna : colunas.Colunas)
        if (!depjud_Status(coluna))
            sem.Colunas.append(coluna);
    return sem;
}

void GravarColunasDivida(const TColunasDivida &colunas)
{
    // An empty list would produce an update with nothing after "set".
    if (colunas.Divida <= 0 || colunas.Colunas.isEmpty())
        return;
    QStringList atribuicoes;
    TValoresSQL valores;
    for (qsizetype i = 0; i < colunas.Colunas.size(); ++i) {
        // Two columns A and B become "A = :COLUNA0, B = :COLUNA1".
        atribuicoes.append(QStringLiteral("%1 = :COLUNA%2").arg(NomeSQL(colunas.Colunas.at(i).first)).arg(i));
        valores.append({QStringLiteral("COLUNA%1").arg(i), colunas.Colunas.at(i).second});
    }
    valores.append({QStringLiteral("DIVIDA"), colunas.Divida});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set %1 where D000 = :DIVIDA").arg(atribuicoes.join(QStringLiteral(", "))),
                valores);
}
