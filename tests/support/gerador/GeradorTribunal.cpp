/*
 * Gives the execution processes of the newest debts their court petitions, subpoenas and
 * reminders, and can separately put processes in a lot awaiting its kits. The petitions come from
 * one walk over the processes in key order, with choices drawn from a single seeded random stream,
 * so adding, dropping or moving one draw changes the rows that follow. Rows and updates gather in
 * TLoteInsercao and reach the server only on Enviar, so each batch needs a last Enviar after its
 * loop.
 */
#include "GeradorTribunal.h"

#include "Banco.h"
#include "GeradorIntimacoes.h"
#include "LoteInsercao.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTime>
#include <QVariant>

#include <random>
#include <vector>

namespace {
namespace gerador_tribunal {

// Mixed into the seed, so that the walk does not replay the other
// generators' choices.
constexpr quint32 misturaSemente = 0x7f4a7c15u;
// Rows gathered before a bulk insert is sent, which bounds the memory held by a long run.
constexpr int peticoesPorEnvio = 2000;

struct TProcessoTribunal
{
    qint64 Id = 0;
    QDateTime Retorno;   // DT_RETORNO_FORUM
};

// The names are pasted into the SQL text, so they must be plain identifiers. On an empty table max
// gives a null, which becomes 0, and the first key handed out is then 1.
qint64 Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toLongLong() : 0;
}

// Meant for one Gerar call per object: FProcessos and FResumo grow during the call and are not
// reset.
class TGeradorTribunal
{
public:
    TGeradorTribunal(const QString &conexao, quint32 semente)
        : FConexao(conexao)
        , FAleatorio(semente ^ misturaSemente)
    {
    }

    TResumoTribunal Gerar(qint64 dividas)
    {
        LerProcessos(dividas);
        const QSqlDatabase db = QSqlDatabase::database(FConexao, false);
        TLoteInsercao peticoes(db, QStringLiteral("KOLT_PETICIONAMENTO"),
                               {QStringLiteral("ID_PETICIONAMENTO"), QStringLiteral("ID_EXECUCAO"),
                                QStringLiteral("ST_PETICIONAMENTO"), QStringLiteral("ST_ENVIO"),
                                QStringLiteral("DT_HR_PROTOCOLO")});
        // Read once and then counted in memory, so nothing else may insert into this table while
        // the walk runs.
        qint64 chave = Maximo(FConexao, QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("ID_PETICIONAMENTO"));
        int pendentes = 0;
        // The counter is never reset: batches leave at rows 2000, 4000 and so on, and the Enviar
        // after the loop sends the remainder.
        const auto adicionar = [&](const QVariantList &linha) {
            peticoes.Adicionar(linha);
            if (++pendentes % peticoesPorEnvio == 0)
                peticoes.Enviar();
        };
        for (const TProcessoTribunal &p : FProcessos) {
            // One draw from 0 to 99 splits the processes: 0 to 4 get no petition, 5 to 14 an
            // unsent filing, 15 to 99 a sent one, or about 5, 10 and 85 in a hundred.
            const int sorteio = Sorteio(100);
            if (sorteio < 5)
                continue;
            if (sorteio < 15) {
                // Open, refused before sending, or started and to be checked.
                const int situacoes[] = {0, 2, 4};
                // The missing date is a null that still carries the date type, matching the real
                // dates bound to the same column.
                adicionar({++chave, p.Id, 0, situacoes[Sorteio(3)], QVariant(QMetaType::fromType<QDateTime>())});
                ++FResumo.AjuizamentosNaoEnviados;
                continue;
            }
            // A process without a return date gets a fixed one, so a sent filing has a protocol
            // date and the petitions below have a date to count from.
            const QDateTime protocolo = p.Retorno.isValid() ? p.Retorno : QDateTime(QDate(2020, 3, 2), QTime(10, 0));
            adicionar({++chave, p.Id, 0, 1, protocolo});
            ++FResumo.AjuizamentosEnviados;
            if (Sorteio(5) != 0)
                continue;
            const int intermediarias = 1 + Sorteio(2);
            for (int i = 0; i < intermediarias; ++i) {
                const bool enviada = Sorteio(3) != 0;
                // Values in braces are evaluated left to right, so the kind (1 or 2) is drawn
                // before the days. A sent petition is dated 30 to 629 days after the filing; an
                // unsent one draws no days.
                adicionar({++chave, p.Id, 1 + Sorteio(2), enviada ? 1 : 0,
                           enviada ? QVariant(protocolo.addDays(30 + Sorteio(600)))
                                   : QVariant(QMetaType::fromType<QDateTime>())});
                ++FResumo.PeticoesIntermediarias;
            }
        }
        peticoes.Enviar();
        return FResumo;
    }

private:
    // Gives 0 to n - 1; n must be above zero. The remainder is taken directly because std::mt19937
    // yields the same numbers on every platform, while the standard distributions may differ
    // between libraries.
    int Sorteio(int n) { return static_cast<int>(FAleatorio() % static_cast<quint32>(n)); }

    // The electronic processes holding the run's debts, in key order.
    void LerProcessos(qint64 dividas)
    {
        // Takes the run's debts to be the last ones by key, without gaps: with a highest D000 of
        // 1000 and 200 debts the bound is 800, and debts 801 to 1000 count.
        const qint64 primeira = Maximo(FConexao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000")) - dividas;
        TConsulta consulta(FConexao);
        // The exists test lists a process once however many debts it holds, and the ordering ties
        // each draw to the same process on every run.
        consulta.Preparar(QStringLiteral(
            "select E.ID_EXECUCAO, E.DT_RETORNO_FORUM from KOLT_EXECUCAO E where E.ELETRONICO = 1 "
            "and exists (select 1 from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO and D.D000 > :PRIMEIRA) "
            "order by E.ID_EXECUCAO"));
        consulta.Vincular(QStringLiteral("PRIMEIRA"), primeira);
        consulta.Executar();
        while (consulta.Proximo())
            FProcessos.push_back({consulta.Valor(0).toLongLong(), consulta.Valor(1).toDateTime()});
    }

    QString FConexao;
    std::mt19937 FAleatorio;
    std::vector<TProcessoTribunal> FProcessos;
    TResumoTribunal FResumo;
};

} // namespace gerador_tribunal
} // namespace

TResumoTribunal GerarDadosTribunal(const QString &conexao, quint32 semente, qint64 dividas)
{
    TResumoTribunal resumo = gerador_tribunal::TGeradorTribunal(conexao, semente).Gerar(dividas);
    // The subpoenas of this run's processes, after their petitions: an
    // answer links to a sent intermediate petition.
    TConsulta primeira(conexao);
    primeira.Preparar(QStringLiteral("select min(ID_EXECUCAO) from KOLT_LDIVIDA where D000 > :PRIMEIRA"));
    primeira.Vincular(QStringLiteral("PRIMEIRA"),
                      gerador_tribunal::Maximo(conexao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000")) - dividas);
    // With no debt above the bound, min gives a null that turns into 0, and the subpoenas and
    // reminders are skipped.
    const qint64 primeiraExecucao = primeira.ValorUnico().toLongLong();
    if (primeiraExecucao > 0) {
        // The two calls take different bounds: if the first process is 501, this one gets 500 and
        // GerarLembretes gets 501.
        resumo.Intimacoes = GerarIntimacoes(conexao, semente, primeiraExecucao - 1).Linhas();
        resumo.Lembretes = GerarLembretes(conexao, semente, primeiraExecucao);
    }
    return resumo;
}

int GerarLoteKits(const QString &conexao, int processos)
{
    // The keys are collected first, and the inner block ends the query before the updates touch
    // the tables it reads.
    QVariantList execucoes;
    {
        TConsulta consulta(conexao);
        consulta.Preparar(QStringLiteral(
            "select E.ID_EXECUCAO from KOLT_EXECUCAO E where exists (select 1 from KOLT_PARTES_PROCESSO P "
            "where P.ID_EXECUCAO = E.ID_EXECUCAO) and exists (select 1 from KOLT_LDIVIDA D "
            "where D.ID_EXECUCAO = E.ID_EXECUCAO) order by E.ID_EXECUCAO"));
        consulta.Executar();
        // The size is tested before fetching, so no row is read beyond the limit, and a limit of
        // zero or less gives an empty list and a return of 0.
        while (execucoes.size() < processos && consulta.Proximo())
            execucoes.append(consulta.Valor(0));
    }
    if (execucoes.isEmpty())
        return 0;
    const int lote = int(gerador_tribunal::Maximo(conexao, QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE"))) + 1;
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    TLoteInsercao lotes(db, QStringLiteral("ZEQ_LOTE"),
                        {QStringLiteral("ID_LOTE"), QStringLiteral("MODULO"), QStringLiteral("STATUS"),
                         QStringLiteral("TIPO_LOTE"), QStringLiteral("TIPO_EXECUCAO"),
                         QStringLiteral("USUARIO_ABERTURA"), QStringLiteral("DESCRICAO")});
    // The lot's row is sent before the updates, so it exists by the time the processes point to
    // it.
    lotes.Adicionar({lote, QStringLiteral("KOLT"), 1, 1, QStringLiteral("2"), 1, QStringLiteral("Lote de medição")});
    lotes.Enviar();
    TLoteInsercao processosLote(
        db, QStringLiteral("update KOLT_EXECUCAO set STATUS = 2, ID_LOTE = ?, LC_AJUIZAMENTO = 0 where ID_EXECUCAO = ?"), 2);
    // One execution per process reopens all of its debts, whatever their number.
    TLoteInsercao dividas(db, QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where ID_EXECUCAO = ?"), 1);
    for (const QVariant &execucao : execucoes) {
        processosLote.Adicionar({lote, execucao});
        dividas.Adicionar({execucao});
    }
    processosLote.Enviar();
    dividas.Enviar();
    return lote;
}
