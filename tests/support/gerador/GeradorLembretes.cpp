/*
 * Fills the reminders table with ten fixed rows and ties processes to them through
 * KOLT_INTIMACAO_PRAZO_DETALHE. Three calls make the sequence: FormarTabelaLembretes rebuilds the
 * attachment table, GerarLembretes writes rows under keys it computes itself, and
 * AcertarContadoresLembretes then moves the generators past those keys. Rows go through
 * TLoteInsercao batches, the reminders before the attachments that name them. One random sequence
 * feeds both the starts and the days, so the order of the draws is part of the result.
 */
#include "GeradorLembretes.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "GeradorDividas.h"
#include "LoteInsercao.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

namespace {
namespace gerador_lembretes {

// Mixed into the seed, so that the attachments do not replay the other
// generators' choices.
constexpr quint32 misturaSemente = 0x5bd1e995u;
// The attachments are sent in groups of this size, so that at most 5000 of them wait in the batch
// at a time.
constexpr int linhasPorEnvio = 5000;

const QString detalhe = QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE");

// Dias goes to QT_PRAZO and also sets how far back an attachment may lie; Alarme goes to
// INTERVALO_ALARME and Ativo to ST_ALARME as 1 or 0.
struct TLembrete
{
    const char *Nome;
    int Dias;
    int Alarme;
    bool Ativo;
};

// The position here is the offset of the reminder's key from primeiroLembrete: with a first key of
// 41 the fifth entry is stored as 45. Dias must not be negative, since 2 * Dias + 1 is the bound
// of a draw.
const TLembrete lembretes[] = {
    {"Manifestação sobre a penhora", 15, 5, true},
    {"Impugnação aos embargos", 30, 5, true},
    {"Réplica", 15, 3, true},
    {"Indicação de bens", 30, 10, true},
    {"Cumprimento de despacho", 5, 2, true},
    {"Recolhimento de custas", 10, 3, true},
    {"Manifestação sobre exceção", 15, 5, true},
    {"Contrarrazões de apelação", 30, 7, true},
    {"Acompanhamento de leilão", 60, 15, true},
    {"Conferência de depósito", 10, 3, false},
};

// Procurador stays a QVariant so that a process without an attorney passes its null on to the
// attachment.
struct TProcessoLembrete
{
    qint64 Id = 0;
    QVariant Procurador;
};

// On an empty table max() still gives one row, holding null, which converts to 0, so the first key
// handed out is 1.
qint64 Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toLongLong() : 0;
}

// The order makes each process's position in the vector repeatable; the draws depend on that
// position.
std::vector<TProcessoLembrete> LerProcessos(const QString &conexao, qint64 primeiraExecucao)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO, ID_PROCURADOR from KOLT_EXECUCAO "
                                     "where ID_EXECUCAO >= :PRIMEIRA order by ID_EXECUCAO"));
    consulta.Vincular(QStringLiteral("PRIMEIRA"), primeiraExecucao);
    consulta.Executar();
    std::vector<TProcessoLembrete> processos;
    while (consulta.Proximo())
        processos.push_back({consulta.Valor(0).toLongLong(), consulta.Valor(1)});
    return processos;
}

// The keys the base's shape held (the subpoena's) go; PostgreSQL's index
// of the old foreign key goes with its column.
void DesfazerFormaAntiga(const QString &conexao)
{
    // FormarTabelaLembretes uses both constraint names again for the new keys, so the old
    // constraints must go first.
    DropConstraint(conexao, detalhe, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_FK02"), QStringLiteral("FOREIGN KEY"));
    DropConstraint(conexao, detalhe, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_PK"), QStringLiteral("PRIMARY KEY"));
    DropTableField(conexao, detalhe, QStringLiteral("ID_INTIMACAO"));
}

} // namespace gerador_lembretes
} // namespace

void FormarTabelaLembretes(const QString &conexao)
{
    using namespace gerador_lembretes;
    if (ExisteCampo(conexao, detalhe, QStringLiteral("ID_DETALHE")))
        return;
    DesfazerFormaAntiga(conexao);
    CreateTableField(conexao, detalhe, QStringLiteral("ID_DETALHE"), QStringLiteral("INTEGER"));
    CreateTableField(conexao, detalhe, QStringLiteral("ID_PROCURADOR"), QStringLiteral("INTEGER"));
    CreateTableField(conexao, detalhe, QStringLiteral("DT_PRAZO"), QStringLiteral("TIMESTAMP"));
    CreateTableField(conexao, detalhe, QStringLiteral("ID_EXECUCAO"), QStringLiteral("INTEGER"));
    // The generator comes before the trigger that draws from it.
    CreateGenerator(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_G01"));
    CreateAutoIncTrigger(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_TG01"), detalhe,
                         QStringLiteral("ID_DETALHE"), QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_G01"));
    // The upgrade closes the columns it could fill on every row: on an
    // empty table, all three.
    SetNotNull(conexao, detalhe, QStringLiteral("ID_DETALHE"), QStringLiteral("INTEGER"), true);
    SetNotNull(conexao, detalhe, QStringLiteral("DT_PRAZO"), QStringLiteral("TIMESTAMP"), true);
    SetNotNull(conexao, detalhe, QStringLiteral("ID_EXECUCAO"), QStringLiteral("INTEGER"), true);
    // ID_DETALHE had to be closed to nulls first, as Firebird refuses a primary key over a
    // nullable column.
    ExecutarTexto(QSqlDatabase::database(conexao, false),
                  QStringLiteral("alter table KOLT_INTIMACAO_PRAZO_DETALHE add constraint KOLT_INTIMACAO_PRAZO_DET_PK "
                                 "primary key (ID_DETALHE)"));
    CriaForeignKey(conexao, detalhe, QStringLiteral("ID_EXECUCAO"), QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_FK02"),
                   QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
    // A null attorney passes this foreign key, so a process without one can still be attached.
    CriaForeignKey(conexao, detalhe, QStringLiteral("ID_PROCURADOR"), QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_FK03"),
                   QStringLiteral("KOLT_PROCURADORES"), QStringLiteral("ID_PROCURADOR"));
}

TResumoLembretes GerarLembretes(const QString &conexao, quint32 semente, qint64 primeiraExecucao)
{
    using namespace gerador_lembretes;
    TResumoLembretes resumo;
    const std::vector<TProcessoLembrete> processos = LerProcessos(conexao, primeiraExecucao);
    // Without processes nothing is written, not even the ten reminders, and both counts stay 0.
    if (processos.empty())
        return resumo;
    std::mt19937 aleatorio(semente ^ misturaSemente);
    // Gives 0 to n - 1, so n must be above 0. The raw output of mt19937 is the same on every
    // platform, which the standard distributions do not promise.
    const auto sorteio = [&aleatorio](int n) { return static_cast<int>(aleatorio() % static_cast<quint32>(n)); };
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);

    const qint64 primeiroLembrete =
        Maximo(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO"), QStringLiteral("ID_INTIMACAO_PRAZO")) + 1;
    TLoteInsercao linhasLembretes(db, QStringLiteral("KOLT_INTIMACAO_PRAZO"),
                                  {QStringLiteral("ID_INTIMACAO_PRAZO"), QStringLiteral("ID_USUARIO"),
                                   QStringLiteral("DS_PRAZO"), QStringLiteral("DT_CADASTRO"),
                                   QStringLiteral("QT_PRAZO"), QStringLiteral("TP_DATA"), QStringLiteral("ST_ALARME"),
                                   QStringLiteral("INTERVALO_ALARME"), QStringLiteral("OBS_PRAZO")});
    const int quantos = int(std::size(lembretes));
    for (int i = 0; i < quantos; ++i) {
        const TLembrete &l = lembretes[i];
        // The registration days run from 2 to 11 January 2025. Reminders 0, 3, 6 and 9 carry a
        // note; the others get a null that keeps the string type.
        linhasLembretes.Adicionar({primeiroLembrete + i, 1, QString::fromUtf8(l.Nome),
                                   QDateTime(QDate(2025, 1, 2), QTime(9, 0)).addDays(i), l.Dias, 0, l.Ativo ? 1 : 0,
                                   l.Alarme,
                                   i % 3 == 0 ? QVariant(QStringLiteral("Conferir no e-SAJ"))
                                              : QVariant(QMetaType::fromType<QString>())});
    }
    linhasLembretes.Enviar();
    resumo.Lembretes = quantos;

    // The k-th attachment takes process k mod n and, from a start of its
    // own, the (k div n)-th reminder: a process meets a reminder once.
    const qint64 n = qint64(processos.size());
    // With 3000 processes the limit of 20000 cuts the 30000 possible pairs: the first 2000
    // processes get seven reminders and the rest six.
    const qint64 total = std::min<qint64>(LembretesProcessos, n * quantos);
    std::vector<int> inicio(processos.size());
    // A start is drawn for every process before the first day is drawn, so changing this loop
    // shifts the days of the attachments too.
    for (int &i : inicio)
        i = sorteio(quantos);
    qint64 chave = Maximo(conexao, detalhe, QStringLiteral("ID_DETALHE"));
    TLoteInsercao linhasDetalhe(db, detalhe,
                                {QStringLiteral("ID_DETALHE"), QStringLiteral("ID_INTIMACAO_PRAZO"),
                                 QStringLiteral("ID_EXECUCAO"), QStringLiteral("ID_PROCURADOR"),
                                 QStringLiteral("DT_PRAZO")});
    for (qint64 k = 0; k < total; ++k) {
        const qsizetype p = qsizetype(k % n);
        // For n = 3 and a start of 9, k = 7 falls on process 1 in round 2 and takes reminder (9 +
        // 2) % 10 = 1. As total is at most n * quantos, k / n stays below 10.
        const int lembrete = int((inicio[p] + k / n) % quantos);
        // A reminder of 15 days gives 0 to 30, so the attachment falls between 11 May and 10 June
        // 2025.
        const int diasAntes = sorteio(2 * lembretes[lembrete].Dias + 1);
        linhasDetalhe.Adicionar({++chave, primeiroLembrete + lembrete, processos[p].Id, processos[p].Procurador,
                                 QDateTime(DiaLembretes().addDays(-diasAntes), QTime(0, 0))});
        if ((k + 1) % linhasPorEnvio == 0)
            linhasDetalhe.Enviar();
    }
    // Sends what the loop left over, such as the last 2000 of 12000 rows.
    linhasDetalhe.Enviar();
    resumo.Processos = total;
    return resumo;
}

void AcertarContadoresLembretes(const QString &conexao)
{
    // GerarLembretes takes its keys from max() and not from the generators, which may lag behind
    // the rows until this runs.
    AcertarSequencia(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO_G01"), QStringLiteral("KOLT_INTIMACAO_PRAZO"),
                     QStringLiteral("ID_INTIMACAO_PRAZO"));
    AcertarSequencia(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_G01"),
                     QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE"), QStringLiteral("ID_DETALHE"));
}
