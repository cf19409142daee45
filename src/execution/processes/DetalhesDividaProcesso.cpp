/*
 * Changes instalments of one debt and keeps the debt's stored sums in step with them.
 * AlterarStatus and SalvarVencimento follow the same course: refuse bad input, open a transaction,
 * have the process given, lock the debt, update, audit, rewrite the sums and confirm. A refusal or
 * failure on the way leaves before Confirmar. GravarValorAtualizado has to run after the
 * instalments were updated, because it reads them back.
 */
#include "DetalhesDividaProcesso.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DetalhesDivida.h"
#include "DividasProcesso.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "ProcessoOcorrencia.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace detalhes_processo {

const QString Modulo = QStringLiteral("KOLT");

// The callers append "ativar" or "ativou", so the result reads "Desativar" or "Reativar".
QString Prefixo(bool desativar)
{
    return desativar ? QStringLiteral("Des") : QStringLiteral("Re");
}

// The debt's row locked before its details are read for its new values:
// another clerk's change of the debt waits for this unit.
void TravarDividaDoDetalhe(int divida)
{
    // D010 is named only because the call wants a column; its value is not used. Both callers have
    // opened their transaction by now, and an empty result means the debt is gone.
    if (!TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), {QStringLiteral("D010")},
                     {{QStringLiteral("D000"), divida}}))
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("A dívida %1 não existe mais.").arg(divida));
}

} // namespace detalhes_processo

using namespace detalhes_processo;

QString TDetalhesDividaProcesso::PerguntaStatus(bool desativar, int quantidade, int parcela, const QString &modulo)
{
    // parcela and modulo are ignored for several instalments. For one, deactivating instalment 3
    // asks "Desativar o detalhe da dívida referente a parcela 3 do imposto ...".
    if (quantidade > 1)
        return Prefixo(desativar) + QStringLiteral("ativar os detalhes selecionados?");
    return Prefixo(desativar)
           + QStringLiteral("ativar o detalhe da dívida referente a parcela %1 do imposto %2?").arg(parcela).arg(modulo);
}

void TDetalhesDividaProcesso::AlterarStatus(int divida, const QList<int> &parcelas, bool desativar)
{
    if (parcelas.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!"), QStringLiteral("Selecione pelo menos um detalhe para a manutenção"));
    TTransacao transacao(AliasPadrao);
    // Asked inside the transaction, so the process and the status change are confirmed together,
    // but before the debt is locked, so its row is not held while the clerk answers.
    if (!GravarProcesso(Modulo, divida, desativar ? MotivoDesativacao : MotivoReativacao, QStringLiteral("PROC_DAT"),
                        QString()))
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Operação Cancelada"));
    detalhes_processo::TravarDividaDoDetalhe(divida);
    TConsulta altera(AliasPadrao);
    altera.Preparar(QStringLiteral("update KOLT_DETALHE set STATUS = :STATUS where REF_LDIVIDA = :DIVIDA and "
                                   "REF_PARCELA = :REF"));
    QStringList refs;
    for (const int parcela : parcelas) {
        // 1 marks a deactivated instalment and 0 an active one; the sum for D009 below filters on
        // the same 0.
        altera.Vincular(QStringLiteral("STATUS"), desativar ? 1 : 0);
        altera.Vincular(QStringLiteral("DIVIDA"), divida);
        altera.Vincular(QStringLiteral("REF"), parcela);
        altera.ExecutarUmaLinha();
        refs.append(QString::number(parcela));
    }
    AuditarNoPrograma(Prefixo(desativar)
                      + QStringLiteral("ativou o(s) detalhe(s) da divida. Referencial da Divida [%1] - "
                                       "Referencial(ais) da(s) Parcela(s) [%2]")
                            .arg(divida)
                            .arg(refs.join(QStringLiteral(", "))));
    // Must follow the loop, since it sums the statuses just written. With instalments of 100 + 10,
    // 100 + 10 and 100 with a null fee, deactivating the first gives 210; with none active D009
    // becomes 0.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D009 = (select coalesce(sum(coalesce(VALOR_IMPOSTO, 0) + "
                               "coalesce(VALOR_TAXA, 0)), 0) from KOLT_DETALHE where REF_LDIVIDA = :D and STATUS = 0) "
                               "where D000 = :D"),
                {{QStringLiteral("D"), divida}});
    GravarValorAtualizado(divida);
    transacao.Confirmar();
}

void TDetalhesDividaProcesso::SalvarVencimento(int divida, int refParcela, const QDate &vencimento)
{
    // Checked before the transaction and the process dialog, so the clerk is not asked for a
    // process that could not be used.
    if (!vencimento.isValid())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Vencimento não defindo"));
    TTransacao transacao(AliasPadrao);
    if (!GravarProcesso(Modulo, divida, MotivoVencimento, QStringLiteral("PROC_DAT"), QString()))
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Preenchimento do processo é obrigatório"));
    detalhes_processo::TravarDividaDoDetalhe(divida);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("update KOLT_DETALHE set VENCIMENTO = :V where REF_LDIVIDA = :D and REF_PARCELA = :P"));
    // The due date is stored with the time 00:00.
    c.Vincular(QStringLiteral("V"), QDateTime(vencimento, QTime(0, 0)));
    c.Vincular(QStringLiteral("D"), divida);
    c.Vincular(QStringLiteral("P"), refParcela);
    c.ExecutarUmaLinha();
    AuditarNoPrograma(QStringLiteral("Editou o detalhe da dívida referencial[%1] - Referencial da Parcela [%2](Execução)")
                          .arg(divida)
                          .arg(refParcela));
    // D009 sums stored tax and fee and does not depend on the due date, so only D010 is rewritten
    // here.
    GravarValorAtualizado(divida);
    transacao.Confirmar();
}

void TDetalhesDividaProcesso::ConferirAditamento(const TProcessoDividas &processo)
{
    if (processo.Removido)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Não é possível lançar aditamentos para processos excluídos"));
    // Only 0 and 2 pass. A removed process was refused above, whatever its status.
    if (processo.Status != 0 && processo.Status != 2)
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Não é possível lançar aditamentos quando o processo "
                                                                    "de execução estiver em acordo!"));
}

void TDetalhesDividaProcesso::GravarValorAtualizado(int divida)
{
    double total = 0;
    for (const TDetalheDivida &d : TDetalhesDivida::Listar(divida, false))
        total += d.Total;
    // Rounded once, after the sum: 10.004 + 10.004 stores 20.01, while rounding each first would
    // store 20.00. An empty list stores 0.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D010 = :D010 where D000 = :D000"),
                {{QStringLiteral("D010"), RoundDec(total, 2)}, {QStringLiteral("D000"), divida}});
}
