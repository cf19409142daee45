// The batch inscription of one module's overdue carnês, as the batch
// window runs it (its selection statement, then the run with one nested
// unit per carnê and its log rows), side by side with the bare baseline
// of the same rows, on an embedded Firebird file and on PostgreSQL too
// when KOLT_TEST_PG names a server. The debt generator's set with its
// origin carnês, kept as a template between runs, is given what a
// municipality's register holds for them outside the clock; the IPTU
// carnês are the module run. Then:
// - bin_InscricaoLoteCarnes: SentencaCarnesLote, LerCarnesLote and
//   InscreverCarnesLote over the IPTU carnês;
// - bin_InscricaoLoteNua: the bare baseline of the same rows: their open
//   instalments read by one bare prepared query, the debts, their details
//   and the status changes written with execBatch in one transaction.
// - bin_InscricaoLoteMultas: SentencaMultasLote, LerMultasLote and
//   InscreverMultasLote over the generator's open traffic fines of 2023;
// - bin_InscricaoLoteMultasNua: their bare baseline: the fines read by one
//   bare prepared query, the debts, their details and the fines' statuses
//   written with execBatch in one transaction.
// Program and bare runs alternate on fresh copies of the template, as
// ComparacaoBench.h runs them; the goal is the batch within 3 times the
// bare baseline.
//   build/bench/bench/kolt_bench_inscricao_lote [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets the number of generated debts (100,000 by
// default; about half are IPTU carnês) and of fines, unless
// KOLT_BENCH_MULTAS gives the fines.

#include "BaseBench.h"

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "GeradorDividas.h"
#include "InscricaoBench.h"
#include "Info.h"
#include "ProcedimentosZEQ.h"
#include "Inscricao.h"
#include "InscricaoLote.h"
#include "MultasLote.h"
#include "Parametros.h"
#include "ModeloGerado.h"
#include "ProcessoOcorrencia.h"
#include "Fabricas.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using namespace benchinscricao;

constexpr quint32 bin_Semente = 1;
const QDate bin_DataInscricao(2024, 6, 3);



// The process asked once per run, answered as a clerk leaving it blank.
class TProcessoEmBranco : public IJanelaProcesso
{
public:
    TRespostaProcesso Mostrar(const TPedidoProcesso &) override
    {
        TRespostaProcesso r;
        r.Aceito = true;
        return r;
    }
};

// The audit lines of a bare run under the keys given, in its transaction;
// on an error the transaction is rolled back and the error thrown.
void bin_AuditarNuo(QSqlDatabase &db, const QVariantList &chaves)
{
    TEscritaNua escrita(db);
    escrita.Auditoria(chaves, QStringLiteral("Inscreveu dívida em lote"), QDateTime::currentDateTime());
    if (!escrita.Erro().isEmpty()) {
        db.rollback();
        throw EKoltErro(escrita.Erro());
    }
}

// The year's inscription lock, which the batch takes once for its whole
// run: on Firebird a write of the lock's row (on PostgreSQL a lock that
// writes no row). On an error the transaction is rolled back and the
// error thrown.
void bin_TravarAnoNuo(QSqlDatabase &db)
{
    if (ConexaoPostgres(db))
        return;
    QSqlQuery trava(db);
    trava.prepare(QStringLiteral("update or insert into UVE_TRAVAS (NOME) values (?) matching (NOME)"));
    trava.addBindValue(NomeTravaInscricao(QString::number(QDate::currentDate().year())));
    if (!trava.exec()) {
        const QString erro = trava.lastError().text();
        db.rollback();
        throw EKoltErro(erro);
    }
}

// The IPTU carnês the selection lists and the run inscribes.
int bin_CarnesIptu()
{
    int n = 0;
    for (const TCarneBin &c : bin_CarnesAInscrever())
        n += c.Modulo == QLatin1String("IPTU") ? 1 : 0;
    return n;
}

std::function<void()> bin_InscricaoLoteCarnes()
{
    const int esperados = bin_CarnesIptu();
    TFiltroCarnesLote filtro;
    filtro.Modulo = QStringLiteral("IPTU");
    filtro.Modo = ModoInscricaoLote::TodasParcelas;
    filtro.DataVencimento = bin_DataInscricao;
    TOpcoesInscricaoLote opcoes;
    opcoes.Modulo = filtro.Modulo;
    opcoes.Modo = filtro.Modo;
    opcoes.DataVencimento = bin_DataInscricao;
    opcoes.DataInscricao = bin_DataInscricao;
    opcoes.Livro = -1;
    return [=]() mutable {
        const QList<TLinhaCarneLote> linhas = LerCarnesLote(AliasPadrao, SentencaCarnesLote(filtro));
        const TResultadoInscricaoLote r = InscreverCarnesLote(linhas, opcoes, nullptr);
        if (!r.Erro.isEmpty())
            throw EKoltErro(r.Erro);
        else if (r.Falhas > 0 || r.Processados != esperados)
            throw EKoltErro(QStringLiteral("%1 de %2 carnês, %3 falhas")
                                               .arg(r.Processados).arg(esperados).arg(r.Falhas));
    };
}

// The same debts as the inscription writes, bare: one read of every open
// instalment with its carnê and register, then four batches.
std::function<void()> bin_InscricaoLoteNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    // An audit line per carnê inscribed, as the run writes it.
    const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), bin_CarnesIptu());
    return [=]() mutable {
        QList<QVariantList> dividas(12);
        QList<QVariantList> detalhes(6);
        QHash<QString, QList<QVariantList>> parcelas;   // by module: the instalment keys
        QHash<QString, QList<QVariantList>> carnesLidos;
        int lidos = 0;
        QSqlQuery maximo(db);
        maximo.exec(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
        maximo.next();
        int d000 = maximo.value(0).toInt();
        maximo.finish();
        int d017 = 0;
        for (const QString &modulo : {QStringLiteral("IPTU")}) {
            parcelas[modulo] = QList<QVariantList>(1);
            carnesLidos[modulo] = QList<QVariantList>(1);
            const QString erro = bin_LerCarnesNus(db, modulo, bin_DataInscricao, d000, d017, lidos, dividas, detalhes,
                                                  parcelas[modulo], carnesLidos[modulo]);
            if (!erro.isEmpty())
                throw EKoltErro(erro);
        }
        db.transaction();
        QSqlQuery divida(db);
        divida.prepare(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D004, D006, D007, D011, D014, D009, D010, "
                                      "D017, D019, D020, D016, D028, D029, D037, D044) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', '2024', 0, '001', 'S')"));
        QSqlQuery detalhe(db);
        detalhe.prepare(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, "
                                       "VALOR_IMPOSTO, VALOR_TAXA, STATUS) values (?, ?, ?, ?, ?, ?, 0)"));
        QSqlQuery parcelaIPTU(db);
        parcelaIPTU.prepare(QStringLiteral("update IPTU_PARCELAS set STATUS = 11 where REFERENCIAL = ?"));
        QSqlQuery carneIPTU(db);
        carneIPTU.prepare(QStringLiteral("update IPTU_CARNES set STATUS = 8 where REFERENCIAL = ?"));
        if (!bin_Lote(divida, dividas) || !bin_Lote(detalhe, detalhes)
            || !bin_Lote(parcelaIPTU, parcelas[QStringLiteral("IPTU")])
            || !bin_Lote(carneIPTU, carnesLidos[QStringLiteral("IPTU")]))
            throw EKoltErro(divida.lastError().text() + detalhe.lastError().text());
        bin_TravarAnoNuo(db);
        bin_AuditarNuo(db, auditorias.mid(0, carnesLidos[QStringLiteral("IPTU")].first().size()));
        db.commit();
    };
}

// ---- The fines

const QDate bin_InfracaoInicial(2023, 1, 1);
const QDate bin_InfracaoFinal(2023, 12, 31);

// What the fines run needs beside the generated rows: the program's
// objects, the debt counter past the debts, and fines valued by their
// reference value.
void bin_PrepararMultas()
{
    bin_PrepararObjetos();
    AtualizaGenerator(QStringLiteral("KOLT_LDIVIDA_G01"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
    NovoParametro(QStringLiteral("WEXL"), QStringLiteral("HABILNDC"), QStringLiteral("HABILNDC"), QStringLiteral("C"), 1, 0,
                  QStringLiteral("S"), QStringLiteral("S"), QString(), QString(), QString(), QString());
    GravaParametro(QStringLiteral("WEXL"), QStringLiteral("HABILNDC"), QStringLiteral("S"));
}

int bin_MultasAbertas()
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from WEXL_MULTAS where ST_MULTA = 0"), {}).toInt();
}

std::function<void()> bin_InscricaoLoteMultas()
{
    const int esperadas = bin_MultasAbertas();
    return [=]() mutable {
        const TParametrosMultasLote parametros = TParametrosMultasLote::Ler();
        const QList<TMultaLote> multas =
            LerMultasLote(AliasPadrao, SentencaMultasLote(bin_InfracaoInicial, bin_InfracaoFinal, parametros, QString()),
                          parametros);
        const TResultadoMultasLote r =
            InscreverMultasLote(multas, -1, bin_DataInscricao, QStringLiteral("KOLT_GERE_INSLT"), nullptr);
        if (!r.Erro.isEmpty())
            throw EKoltErro(r.Erro);
        else if (r.Inscritas != esperadas)
            throw EKoltErro(QStringLiteral("%1 de %2 multas").arg(r.Inscritas).arg(esperadas));
    };
}

// The same debts as the fines run writes, bare.
std::function<void()> bin_InscricaoLoteMultasNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    // Two audit lines per fine inscribed, as the run writes them.
    const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 2 * bin_MultasAbertas());
    return [=]() mutable {
        QList<QVariantList> dividas(13);
        QList<QVariantList> detalhes(5);
        QList<QVariantList> multas(1);
        QSqlQuery maximo(db);
        maximo.exec(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
        maximo.next();
        int d000 = maximo.value(0).toInt();
        maximo.finish();
        int d017 = 0;
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.prepare(QStringLiteral("select ID_MULTA, ID_PESSOA, RENAVAM, DT_INFRACAO, DT_VENCIMENTO, FRACAO_PAGA, "
                                       "VL_REFERENCIA_MULTA from WEXL_MULTAS where ST_MULTA = 0 and ID_PESSOA is not null "
                                       "and DT_INFRACAO >= ? and DT_INFRACAO < ? order by ID_MULTA"));
        leitura.addBindValue(QDateTime(bin_InfracaoInicial, QTime(0, 0)));
        leitura.addBindValue(QDateTime(bin_InfracaoFinal.addDays(1), QTime(0, 0)));
        if (!leitura.exec())
            throw EKoltErro(leitura.lastError().text());
        while (leitura.next()) {
            const int multa = leitura.value(0).toInt();
            const QDateTime infracao = leitura.value(3).toDateTime();
            const double valor = RoundDec((1 - leitura.value(5).toDouble()) * leitura.value(6).toDouble(), 2);
            ++d000;
            bin_Acrescentar(dividas, {d000, QStringLiteral("WEXL"), QString::number(infracao.date().year()),
                                      QDateTime(QDate::currentDate(), QTime(0, 0)),
                                      QStringLiteral("%1").arg(multa, 8, 10, QLatin1Char('0')), leitura.value(1),
                                      QDateTime(bin_DataInscricao, QTime(0, 0)), valor, valor, ++d017, leitura.value(2),
                                      QStringLiteral("M1"), QString::number(infracao.date().year())});
            const QVariant vencimento = leitura.value(4).isNull() ? QVariant(infracao) : leitura.value(4);
            bin_Acrescentar(detalhes, {d000, multa, 1, vencimento, valor});
            multas[0].append(multa);
        }
        leitura.finish();
        db.transaction();
        QSqlQuery divida(db);
        divida.prepare(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D004, D006, D007, D011, D014, D009, D010, "
                                      "D017, D019, D020, D045, D016, D028, D029, D037, D044) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', '2024', 0, '001', 'S')"));
        QSqlQuery detalhe(db);
        detalhe.prepare(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, "
                                       "VALOR_IMPOSTO, VALOR_TAXA, STATUS) values (?, ?, ?, ?, ?, 0, 0)"));
        QSqlQuery status(db);
        status.prepare(QStringLiteral("update WEXL_MULTAS set ST_MULTA = 4 where ID_MULTA = ?"));
        if (!bin_Lote(divida, dividas) || !bin_Lote(detalhe, detalhes) || !bin_Lote(status, multas)) {
            db.rollback();
            throw EKoltErro(divida.lastError().text() + detalhe.lastError().text() + status.lastError().text());
        }
        bin_TravarAnoNuo(db);
        bin_AuditarNuo(db, auditorias.mid(0, 2 * multas.first().size()));
        db.commit();
    };
}

} // namespace

int main(int argc, char **argv)
{
    TProcessoEmBranco processo;
    TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
    // The fines over a small set of debts of their own.
    TOpcoesGerador multas{1000, bin_Semente, false};
    multas.Multas = bin_Quantidade("KOLT_BENCH_MULTAS", DividasBench());
    return ExecutarComparacaoBench(
        argc, argv,
        {{{0, bin_Semente, true},
          QStringLiteral("kolt_bench_inscricao"),
          {{"inscricao_lote_carnes", bin_InscricaoLoteCarnes, bin_InscricaoLoteNua}},
          [] { bin_PrepararCadastro(true); }},
         {multas,
          QStringLiteral("kolt_bench_inscricao_multas"),
          {{"inscricao_lote_multas", bin_InscricaoLoteMultas, bin_InscricaoLoteMultasNua}},
          bin_PrepararMultas}});
}
