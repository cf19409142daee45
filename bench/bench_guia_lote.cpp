// Payment guides in batch against the engine's own speed, on an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server:
// every debt of the debt generator's set (kept as a template between runs)
// goes through TGuiaQuitacaoLote as the batch window runs it: the stale
// debts updated by the debt updater in chunks of 1000 with a formula of
// constants (a refused chunk fails the run), the list read again, then one
// guide per run of an inscription with its guide formula (compiled once),
// its details and its movements, each guide a unit of its own. Beside it
// the bare baseline of the same rows: the bare read of every debt with its
// details, the bare update of the listed debts, their open instalments and
// the formula used, with an audit line per chunk, and the bare insert of
// one guide per inscription with one detail per debt and one movement per
// account, each with execBatch in one transaction. Program and bare runs
// alternate on fresh copies of the generated database, as
// ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_guia_lote [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "BaseNua.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "GeradorDividas.h"
#include "GuiaQuitacaoLote.h"
#include "GuiasBench.h"
#include "Info.h"
#include "PassosKOLT.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 bgl_Semente = 1;

std::function<void()> bgl_GuiasEmLote()
{
    PrepararGuiasBench();
    return [] {
        TGuiaQuitacaoLote lote(QStringLiteral("0=0"), {});
        lote.Ler();
        lote.Gerar(nullptr);
        if (!lote.RecusasAtualizacao().isEmpty())
            throw EKoltErro(QStringLiteral("atualização recusada: ") + lote.RecusasAtualizacao().first().Motivo);
        if (!lote.Erros().isEmpty())
            qWarning().noquote() << "Primeira recusa:" << lote.Erros().first().Log;
    };
}

std::function<void()> bgl_LeituraNua()
{
    return [=]() mutable {
        const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
        if (leitura.Dividas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não viu dívidas"));
    };
}

// The debts the batch lists: open, owed, with a value.
const QString bgl_Listadas = QStringLiteral("D029 = 0 and D009 > 0 and D010 > 0");

// The update of the listed debts, bare, as the batch's updater writes it:
// their open instalments' and their own values, the formula used, and the audit
// line of each slice of 1,000 debts, by batched statements in one
// transaction.
std::function<void()> bgl_AtualizacaoNua()
{
    QVariantList dividas;
    for (const int d : InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where %1 order by D000")
                                                    .arg(bgl_Listadas), {}))
        dividas.append(d);
    QList<QVariantList> parcelas(2);
    QSqlQuery leitura(QSqlDatabase::database(AliasPadrao, false));
    leitura.setForwardOnly(true);
    leitura.exec(QStringLiteral("select T.REF_LDIVIDA, T.REF_PARCELA from KOLT_DETALHE T join KOLT_LDIVIDA L "
                                "on L.D000 = T.REF_LDIVIDA where T.STATUS = 0 and L.%1 order by T.REF_LDIVIDA, T.REF_PARCELA")
                     .arg(bgl_Listadas));
    while (leitura.next()) {
        parcelas[0].append(leitura.value(0));
        parcelas[1].append(leitura.value(1));
    }
    leitura.finish();
    const qsizetype fatias = (dividas.size() + 999) / 1000;
    const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), int(fatias));
    return [dividas, parcelas, auditorias] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        const QDateTime agora = QDateTime::currentDateTime();
        const qsizetype n = dividas.size();
        const qsizetype p = parcelas.first().size();
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("update KOLT_DETALHE set MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_CORRIGIDO = ?, "
                                    "VALOR_JUROS_CONT = ? where REF_LDIVIDA = ? and REF_PARCELA = ?"),
                     {QVariantList(p, 1.5), QVariantList(p, 0.75), QVariantList(p, 0.25), QVariantList(p, 0.0),
                      QVariantList(p, 0.0), parcelas.at(0), parcelas.at(1)});
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ?, D034 = ?, D035 = ?, D036 = ? "
                                    "where D000 = ?"),
                     {QVariantList(n, 102.5), QVariantList(n, agora), QVariantList(n, 1.5), QVariantList(n, 0.75),
                      QVariantList(n, 0.25), dividas});
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D054 = ? where D000 = ?"), {QVariantList(n, 2), dividas});
        escrita.Auditoria(auditorias, QStringLiteral("Atualizou dívidas"), agora);
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// One guide per run of an inscription, a detail per debt and a movement per
// account of the guide formula, written with execBatch in one transaction.
std::function<void()> bgl_GuiasNuas()
{
    QVariantList guias, valoresGuia, detalhes, lotes, origens, valores, movLotes, movValores, movContas;
    {
        QSqlQuery leitura(QSqlDatabase::database(AliasPadrao, false));
        leitura.setForwardOnly(true);
        leitura.exec(QStringLiteral("select D000, D019, D010 from KOLT_LDIVIDA where %1 order by D001, D019, D000")
                         .arg(bgl_Listadas));
        QString anterior;
        int guia = 10000000;
        int detalhe = 10000000;
        while (leitura.next()) {
            const QString inscricao = leitura.value(1).toString();
            if (guias.isEmpty() || inscricao != anterior || inscricao.isEmpty()) {
                guias.append(++guia);
                valoresGuia.append(0.0);
            }
            anterior = inscricao;
            detalhes.append(++detalhe);
            lotes.append(guia);
            origens.append(leitura.value(0));
            valores.append(leitura.value(2));
            valoresGuia.last() = valoresGuia.last().toDouble() + leitura.value(2).toDouble();
        }
        // The four accounts of the guide formula: a movement each.
        for (int c = 0; c < 4; ++c) {
            movLotes.append(guias);
            movValores.append(c == 0 ? valoresGuia : QVariantList(guias.size(), 0.0));
            movContas.append(QVariantList(guias.size(), 101 + c));
        }
    }
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QVariantList modulo(guias.size(), QStringLiteral("KOLT"));
    const QVariantList moduloDet(detalhes.size(), QStringLiteral("KOLT"));
    const QVariantList tipo(detalhes.size(), 1);
    const QVariantList status(guias.size(), 1);
    return [=]() mutable {
        db.transaction();
        const auto lote = [&](const QString &sql, const QList<QVariantList> &colunas) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (int i = 0; i < colunas.size(); ++i)
                q.bindValue(i, colunas.at(i));
            if (!q.execBatch())
                throw EKoltErro(q.lastError().text());
        };
        lote(QStringLiteral("insert into ZEQ_LOTE_PARCELAS (REFERENCIAL, VALOR, MODULO, STATUS) values (?, ?, ?, ?)"),
             {guias, valoresGuia, modulo, status});
        lote(QStringLiteral("insert into ZEQ_LOTE_PARCELAS_DET (REFERENCIAL, REF_LOTE, REF_ORIGEM, VALOR, MODULO, TIPO) "
                            "values (?, ?, ?, ?, ?, ?)"),
             {detalhes, lotes, origens, valores, moduloDet, tipo});
        lote(QStringLiteral("insert into ZEQ_LOTE_PARCELAS_MOV (REF_LOTE, CONTA, VALOR) values (?, ?, ?)"),
             {movLotes, movContas, movValores});
        db.commit();
    };
}

// The bare side of the run: every debt read with its details, the debts'
// values updated, and the guides with their details and movements written,
// one after another as the batch does them.
std::function<void()> bgl_Nua()
{
    PrepararGuiasBench();
    const std::function<void()> leitura = bgl_LeituraNua();
    const std::function<void()> atualizacao = bgl_AtualizacaoNua();
    const std::function<void()> guias = bgl_GuiasNuas();
    return [leitura, atualizacao, guias] {
        leitura();
        atualizacao();
        guias();
    };
}

} // namespace

int main(int argc, char **argv)
{
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, bgl_Semente, false},
                                   QStringLiteral("kolt_bench_guia_lote"), {{"guias_em_lote", bgl_GuiasEmLote, bgl_Nua}});
}
