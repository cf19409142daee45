// The batch cancellation of the listed debts' agreements (one unit per
// debt's agreement, with its occurrence and the run's marking; confirmed in
// chunks) against the engine's own speed, over the debt generator's set (a
// fifth of its debts in agreements with instalments inside and outside the
// due window), through the harness of ComparacaoBench.h: program and bare
// runs alternate on fresh copies, on embedded Firebird and on PostgreSQL
// when KOLT_TEST_PG names a server. The bare side reads every agreement
// with its instalments (forward only) and writes the same rows with
// execBatch in one transaction, in the order of the clerk's list as the
// program goes: the carnês' status, the history rows, the
// debts' link with its change memory, the occurrences and the audit lines.
//   ninja -C build/rel kolt_bench_cancelamento_acordos && build/rel/bench/kolt_bench_cancelamento_acordos [--verbose]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CancelamentoEmLote.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ParametrosKolt.h"
#include "ProcessoOcorrencia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 bca_Semente = 1;

QList<int> bca_Inteiros(const QString &sql)
{
    return InteirosSQL(AliasPadrao, sql, TValoresSQL());
}

// The listed debts of the batch window: those in an agreement.
QList<int> bca_DividasEmAcordo()
{
    return bca_Inteiros(QStringLiteral("select D000 from KOLT_LDIVIDA where D012 > 0 order by D019, D000"));
}

// The program: the batch cancellation of the listed debts' agreements.
std::function<void()> bca_CancelamentoEmLote()
{
    const QList<int> dividas = bca_DividasEmAcordo();
    return [dividas] {
        TCancelamentoEmLote run;
        run.Executar(dividas, true, TInfoOcorrencia(), QString());
        if (!run.Recusas().isEmpty())
            throw EKoltErro(QStringLiteral("%1 recusados; o primeiro: %2")
                                .arg(run.Recusas().size())
                                .arg(run.Recusas().first().Motivo.left(120)));
    };
}

// One statement over every agreement with execBatch; false with the error.
bool bca_Lote(QSqlDatabase &db, const QString &sql, const QList<QVariantList> &colunas, QString &erro)
{
    MostrarSentencaNua(sql);
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 0; i < colunas.size(); ++i)
        q.bindValue(i, colunas.at(i));
    if (!q.execBatch()) {
        erro = q.lastError().text();
        return false;
    }
    return true;
}

// The next keys of a table whose key the program draws.
QVariantList bca_Chaves(const QString &tabela, int quantas)
{
    const int ultima =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REFERENCIAL), 0) from %1").arg(tabela), {}).toInt();
    QVariantList chaves;
    for (int i = 1; i <= quantas; ++i)
        chaves.append(ultima + i);
    return chaves;
}

// The bare baseline: every agreement read with its instalments, then the
// cancellation's rows written in batches in one transaction, in the order
// of the clerk's list as the program writes them: the run number's lock
// (a row on Firebird), the carnê's status, its history rows replaced, the debt's link, the change memory of D029, the
// carnê's occurrence, two audit lines (the carnê's and the occurrence's)
// and the run's own audit line.
std::function<void()> bca_Nua()
{
    const QList<int> lista = bca_DividasEmAcordo();
    return [lista] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        QVariantList carnes, dividas;
        {
            QHash<int, int> carneDe;
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            const QString sql = QStringLiteral(
                "select C.REFERENCIAL, C.REFERENCIAL_DADOS, P.PARCELA, P.STATUS, P.VENCIMENTO "
                "from KOLT_CARNES C join KOLT_PARCELAS P on (P.REFERENCIAL_CARNE = C.REFERENCIAL) "
                "order by C.REFERENCIAL, P.PARCELA");
            MostrarSentencaNua(sql);
            leitura.exec(sql);
            int anterior = 0;
            while (leitura.next()) {
                const int carne = leitura.value(0).toInt();
                if (carne == anterior)
                    continue;
                anterior = carne;
                carneDe.insert(leitura.value(1).toInt(), carne);
            }
            QSet<int> vistos;
            for (const int divida : lista) {
                const int carne = carneDe.value(divida);
                if (carne <= 0 || vistos.contains(carne))
                    continue;
                vistos.insert(carne);
                carnes.append(carne);
                dividas.append(divida);
            }
        }
        const int n = int(carnes.size());
        const QDateTime agora = QDateTime::currentDateTime();
        const auto coluna = [n](const QVariant &valor) { return QVariantList(n, valor); };
        const QVariantList ocorrencias = bca_Chaves(QStringLiteral("UVE_OCORRENCIAS"), n);
        const QVariantList auditorias = bca_Chaves(QStringLiteral("UVE_AUDITORIA"), 2 * n + 1);
        const QString memoria = QStringLiteral("insert into KOLT_LDIVIDA_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, "
                                               "CONTEUDO_MODIFICADO, VALOR_ATUAL) values (?, ?, ?, ?, ?, ?)");
        const QString auditoria = QStringLiteral("insert into UVE_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, "
                                                 "CHAVE_DO_ACESSO, NOME_COMPUTADOR, DATA_OCORRENCIA, OCORRENCIA) "
                                                 "values (?, ?, ?, ?, ?, ?, ?)");
        QString erro;
        db.transaction();
        // The run's number is drawn under the column's numbering lock.
        TEscritaNua trava(db);
        trava.Trava(TravaDaNumeracao(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D076")));
        erro = trava.Erro();
        const bool feito =
            erro.isEmpty()
            && bca_Lote(db, QStringLiteral("update KOLT_CARNES set STATUS = 6 where REFERENCIAL = ?"), {carnes}, erro)
            && bca_Lote(db, QStringLiteral("delete from KOLT_ACORDOS_HISTORICO where REF_ACORDO = ?"), {carnes}, erro)
            && bca_Lote(db,
                        QStringLiteral("insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA, DATA, USUARIO, "
                                       "VALOR_QUITADO) values (?, ?, ?, ?, ?)"),
                        {carnes, dividas, coluna(agora), coluna(1), coluna(0.0)}, erro)
            && bca_Lote(db,
                        QStringLiteral("update KOLT_LDIVIDA set D012 = null, D029 = 0, D038 = ?, D075 = ?, D076 = ? "
                                       "where D000 = ?"),
                        {coluna(0.0), coluna(agora), coluna(1), dividas}, erro)
            && bca_Lote(db, memoria,
                        {dividas, coluna(QStringLiteral("D029")), coluna(agora), coluna(1), coluna(QStringLiteral("1")),
                         coluna(QStringLiteral("0"))},
                        erro)
            && bca_Lote(db,
                        QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, ID_PRINCIPAL, REF_ORIGEM, TIPO, "
                                       "REF_USUARIO, DATA, ULT_ALTERACAO, HISTORICO, PROCESSO, EDITAVEL, MOTIVO, "
                                       "ID_TP_OCORRENCIA, ID_OCORRENCIA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {ocorrencias, coluna(0), carnes, coluna(QStringLiteral("CAR")), coluna(1), coluna(agora),
                         coluna(agora), coluna(QString()), coluna(QString()), coluna(1), coluna(110), coluna(0),
                         coluna(0)},
                        erro)
            && bca_Lote(db, auditoria,
                        {auditorias, QVariantList(2 * n + 1, QStringLiteral("KOLT")), QVariantList(2 * n + 1, 1),
                         QVariantList(2 * n + 1, QString()), QVariantList(2 * n + 1, QStringLiteral("bench")),
                         QVariantList(2 * n + 1, agora),
                         QVariantList(2 * n + 1, QStringLiteral("(Acordos)Cancelou Acordo"))},
                        erro);
        if (!feito) {
            db.rollback();
            throw EKoltErro(erro);
        }
        db.commit();
    };
}

// The table of the named locks, which the program's start gives every
// database and the generated set lacks.
void bca_CriarTravas()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    RegistrarDepositoJudicial();

    const TOpcoesGerador opcoes{DividasBench(), bca_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_cancelamento"));
    return CompararCasosBench(argc, argv, banco, {{"cancelamento_acordos_lote", bca_CancelamentoEmLote, bca_Nua}},
                              bca_CriarTravas);
}
