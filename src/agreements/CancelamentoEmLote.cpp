#include "CancelamentoEmLote.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CancelaAcordoProcesso.h"
#include "Dialeto.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "InternasSemPontoSalvamento.h"
#include "TravasDaTransacao.h"

#include <QDateTime>
#include <QSqlDatabase>

namespace {

// The cancellations after which the history is counted again.
constexpr int canclote_Recontar = 1000;

// The agreements' history is empty as a batch starts, and PostgreSQL keeps
// the session's plans made then: the reads of the history by agreement and
// by debt would walk the whole growing table at every cancellation. Its
// figures counted again, the next plans read it by its keys; Firebird reads
// by the key whatever it counted.
void canclote_RenovarEstatisticasDoHistorico()
{
    const QString sql = TDialeto::DaConexao(AliasPadrao).RenovarEstatisticas(QStringLiteral("KOLT_ACORDOS_HISTORICO"));
    if (!sql.isEmpty())
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), sql);
}

} // namespace

QString TCancelamentoEmLote::Condicao(bool emExecucao, bool comPagamento)
{
    QString condicao = QStringLiteral("(D012 > 0 and D016 = '%1' and D009 > 0 and D029 < 3)")
                           .arg(emExecucao ? QLatin1Char('S') : QLatin1Char('N'));
    if (!comPagamento)
        condicao += QStringLiteral(" and (select count(1) from KOLT_PARCELAS PP where PP.REFERENCIAL_CARNE = D012 "
                                   "and (PP.STATUS in (4, 5, 12))) = 0");
    return condicao;
}

TCancelamentoEmLote::TCancelamentoEmLote(IControleProgresso *progresso)
    : FProgresso(progresso)
{
}

TResultadoLote TCancelamentoEmLote::Executar(const QList<int> &dividas, bool comPagamento,
                                             const TInfoOcorrencia &processo, const QString &loteExecucao)
{
    FCancelados = 0;
    FNumero = 0;
    FRecusas.clear();
    const QString acordoAtual = QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :D000");

    const QString numeroEscrito = QStringLiteral("select D076 from KOLT_LDIVIDA where D000 = :D000");
    // The run's number: drawn under the numbering lock by the first
    // cancellation and written in its unit; until a unit that wrote it is
    // committed, a later item takes it again only while the transaction
    // that drew it still holds the lock (the chunk was not undone), or the
    // debt it was first written on still holds it, so an undone chunk's
    // number is drawn anew.
    const QString travaNumero = TravaDaNumeracao(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D076"));
    int pendente = 0;
    int dividaPendente = 0;
    const auto numeroDaExecucao = [&](int divida) {
        if (FNumero > 0)
            return FNumero;
        if (pendente > 0
            && (TravaNaTransacao(AliasPadrao, travaNumero)
                || ValorUnicoSQL(AliasPadrao, numeroEscrito, {{QStringLiteral("D000"), dividaPendente}}).toInt()
                       == pendente))
            return pendente;
        pendente = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D076"), QString());
        dividaPendente = divida;
        return pendente;
    };

    TCancelamentoComProcesso cancelamento = TCancelamentoComProcesso::Preparar(processo);
    cancelamento.UnidadeDoLote = true;
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    // Each debt is kept or refused alone; the commits go in chunks so that
    // the disk is not waited on once per agreement. An item that fails
    // undoes its chunk, which runs again item by item, each with its own
    // savepoint: inside a chunk the item and its audit lines need none.
    // The listed debts lie spread over the register, so each commit writes
    // out pages all over it again, and on Firebird the next chunk clears the
    // row versions the last one left behind: five thousand items (three
    // seconds of work or so, the locks held no longer) cost a quarter less
    // than a thousand did over 100,000 debts.
    execucao.ConfirmarACada(5000);
    const TAuditoriaSemPontoSalvamento auditoriaDoBloco;
    // The agreements' history, which each cancellation reads by agreement
    // and by debt, grows by a row per debt cancelled, maybe from empty.
    int canceladosNaExecucao = 0;
    const TResultadoLote resultado = execucao.Executar(
        dividas.size(), QStringLiteral("Cancelando acordos"),
        [&](int i) { return QString::number(dividas.at(i)); },
        [&](int i) {
            const int divida = dividas.at(i);
            const int carne = ValorUnicoSQL(AliasPadrao, acordoAtual, {{QStringLiteral("D000"), divida}}).toInt();
            if (carne <= 0)
                return;
            TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            // The cancellation's own units (the carnê's, the deposits',
            // the occurrence's) join this one: a failure of any undoes the
            // item whole.
            InternasSemPontoSalvamento(unidade);
            // The debt's marking goes in the change of its row that unlinks
            // it: Firebird writes pages out for a row a walk changes twice.
            const int numero = numeroDaExecucao(divida);
            CancelarAcordoComProcesso(carne, TelaAuditoria, comPagamento, -1, cancelamento,
                                      {divida,
                                       {{QStringLiteral("D075"), QDateTime(ServerToday(), QTime(0, 0))},
                                        {QStringLiteral("D076"), numero}}});
            unidade.AposConfirmar([this, numero] {
                FNumero = numero;
                ++FCancelados;
            });
            unidade.Confirmar();
            if (++canceladosNaExecucao == canclote_Recontar)
                canclote_RenovarEstatisticasDoHistorico();
        });
    FRecusas = execucao.Recusas();

    QString texto = QStringLiteral("Cancelou %1 acordo(s) de %2 dívida(s) listada(s)").arg(FCancelados).arg(dividas.size());
    if (FNumero > 0)
        texto += QStringLiteral(", marcadas com o lote %1").arg(FNumero);
    if (!FRecusas.isEmpty())
        texto += QStringLiteral(", %1 recusada(s)").arg(FRecusas.size());
    if (!loteExecucao.isEmpty())
        texto += QStringLiteral("; lote de execução criado: ") + loteExecucao;
    AuditarAcessoNoPrograma(QStringLiteral("UVE_USERS_SUPER"), texto.left(255));
    return resultado;
}
