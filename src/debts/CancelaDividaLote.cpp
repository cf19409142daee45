#include "CancelaDividaLote.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"
#include "StatusDivida.h"

#include <QSet>
#include <QStringList>

namespace canclote {

const QString Titulo = QStringLiteral("Cancelar Divida em Lote");
constexpr int StatusEmAcordo = 1;
// Open, in an agreement, in execution (D029).
const QList<int> StatusQueSeCancelam = {0, 1, 2};
constexpr int DividasPorConfirmacao = 200;

} // namespace canclote

bool TCancelaDividaLote::PerguntaAcordo(int primeiraDivida)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :D"),
                         {{QStringLiteral("D"), primeiraDivida}})
               .toInt()
           > 0;
}

TResultadoCancelaDividaLote TCancelaDividaLote::Cancelar(const QList<int> &dividas, bool cancelarAcordos,
                                                         IControleProgresso *progresso)
{
    FExecucao = std::make_unique<TExecucaoLote>(AliasPadrao, progresso);
    TResultadoCancelaDividaLote resultado;
    const bool obrigatorio = TParametrosDividas::Ler().ProcessoCadastro == 0;
    const TInfoOcorrencia processo = PegarProcesso(obrigatorio, Motivo, QString(), nullptr);
    if (!processo.Confirmado)
        throw ERecusa(canclote::Titulo,
                      QStringLiteral("Dívidas não podem ser Canceladas!\rPreenchimento do processo é obrigatório"));
    const int tipo = processo.TipoOcorrencia != 0 ? processo.TipoOcorrencia : RetornaTPOcorrencia(Motivo);

    TExecucaoLote &execucao = *FExecucao;
    // Each debt stands or falls alone; the run confirms them in chunks, so
    // that the disk is not waited on once per debt. The units of the
    // cancellation, the occurrence and the audit lines join their debt's.
    execucao.ConfirmarACada(canclote::DividasPorConfirmacao);
    execucao.JuntarUnidadesDosItens(true);
    const TResultadoLote fim = execucao.Executar(
        dividas.size(), QStringLiteral("Cancelando Dívidas"), [&](int i) { return QString::number(dividas.at(i)); },
        [&](int i) {
            const int divida = dividas.at(i);
            // The list was read before the run: the debt must still be
            // open, in an agreement or in execution. It is read without its
            // lock, and cancelled only while its row stands as read: one
            // paid, cancelled or suspended since is refused as it stands.
            // (Under forced writes, a lock taken before the change would
            // cost a page written to disk per debt.)
            const std::optional<TDividaLida> lida = LerDividaParaCancelar(divida);
            if (!lida || !canclote::StatusQueSeCancelam.contains(lida->Status)) {
                execucao.RecusarAntesDeEscrever(lida ? MotivoDividaAlterada(divida, lida->Status, lida->Acordo)
                                                     : MotivoDividaAlterada(divida, QVariant(), QVariant()));
                return;
            }
            // An agreement the clerk chose to keep keeps its debts as well.
            // Debts passed over have written nothing: their chunk goes on.
            if (lida->Status == canclote::StatusEmAcordo && !cancelarAcordos) {
                execucao.RecusarAntesDeEscrever(QStringLiteral("Dívida em acordo: o acordo não foi cancelado."));
                return;
            }
            if (lida->Execucao > 0) {
                execucao.RecusarAntesDeEscrever(QStringLiteral("Dívida pertence a um processo de execução."));
                return;
            }
            CancelarDividaEscolhida(divida, *lida, Tela, true, cancelarAcordos, true, false);
            if (!GravaProc(QStringLiteral("KOLT"), divida, Motivo, processo.Processo, processo.Data, processo.Historico,
                           false, tipo, processo.IdOcorrencia, true, nullptr))
                throw EKoltErro(QStringLiteral("O processo %1 foi recusado.").arg(processo.Processo));
        });
    resultado.Interrompido = fim.Interrompido;
    QSet<int> recusadas;
    for (const TRecusaLote &recusa : execucao.Recusas())
        recusadas.insert(recusa.Indice);
    const int feitas = fim.Interrompido ? fim.Concluidos + fim.Recusados : dividas.size();
    for (int i = 0; i < dividas.size(); ++i) {
        if (recusadas.contains(i) || i >= feitas)
            resultado.NaoCanceladas.append(dividas.at(i));
        else
            resultado.Canceladas.append(dividas.at(i));
    }
    return resultado;
}

QString TCancelaDividaLote::AvisoNaoCanceladas(const QList<int> &dividas)
{
    QStringList ids;
    for (int divida : dividas)
        ids.append(QString::number(divida));
    return QStringLiteral("Dividas não Canceladas:\r\n") + ids.join(QStringLiteral(" , "))
           + QStringLiteral("\r\npor motivo de Acordos Inválidos");
}

const QList<TRecusaLote> &TCancelaDividaLote::Recusas() const
{
    static const QList<TRecusaLote> nenhuma;
    return FExecucao ? FExecucao->Recusas() : nenhuma;
}
