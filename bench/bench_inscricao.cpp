// Inscription of whole carnês into the debt register against the engine's
// own speed, on an embedded Firebird file and on PostgreSQL too when
// KOLT_TEST_PG names a server. The debt generator's set with its origin
// carnês to inscribe (one per generated debt, IPTU or PONF, 1 to 4 open
// instalments each), kept as a template between runs, is given what a
// municipality's register holds for them (the yearly data row and the
// register entry with its owner, the carnê printed) outside the clock.
// Then:
// - inscricao_um_a_um (only with KOLT_BENCH_UM_A_UM set): InscreveDividaCarne
//   for every carnê, each its own unit of work, with the statements reused
//   per connection;
// - inscricao_em_lote: the same as the batch window runs it, in chunks;
// each beside the bare baseline of the same rows: the open
//   instalments of every carnê read by one bare prepared query, the debts,
//   their details and the status changes written with execBatch in one
//   transaction.
// Program and bare runs alternate on fresh copies of the template, as
// ComparacaoBench.h runs them; the goal is the batch inscription within 3
// times the bare baseline.
//   build/bench/bench/kolt_bench_inscricao [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets the number of carnês (100,000 by default).

#include "BaseBench.h"

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "GeradorDividas.h"
#include "InscricaoBench.h"
#include "Info.h"
#include "ProcedimentosZEQ.h"
#include "Inscricao.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

namespace {

using namespace benchinscricao;

constexpr quint32 bin_Semente = 1;
const QDate bin_DataInscricao(2024, 6, 3);



std::function<void()> bin_Inscricao()
{
    const QList<TCarneBin> carnes = bin_CarnesAInscrever();
    if (carnes.isEmpty())
        throw EKoltErro(QStringLiteral("o modelo não tem carnês a inscrever"));
    const TParametrosInscricao parametros = TParametrosInscricao::Ler();
    return [=]() mutable {
        int inscritas = 0;
        for (const TCarneBin &c : carnes) {
            int livro = 0;
            if (InscreveDividaCarne(c.Modulo, c.Carne, livro, bin_DataInscricao, {}, OrigemDevedorInscricao::Carne,
                                    &parametros)
                > 0)
                ++inscritas;
        }
        if (inscritas != carnes.size())
            throw EKoltErro(QStringLiteral("só %1 de %2 carnês inscritos").arg(inscritas).arg(carnes.size()));
    };
}

// The batch window's way: the carnês as the items of a batch confirmed in
// chunks of 1,000, each inscription a nested unit of its chunk, the open
// instalments read a slice of carnês at a time.
std::function<void()> bin_InscricaoEmLote()
{
    const QList<TCarneBin> carnes = bin_CarnesAInscrever();
    if (carnes.isEmpty())
        throw EKoltErro(QStringLiteral("o modelo não tem carnês a inscrever"));
    const TParametrosInscricao parametros = TParametrosInscricao::Ler();
    return [=]() mutable {
        // The carnês of each module, read a slice at a time as the run asks.
        QHash<QString, QList<int>> porModulo;
        for (const TCarneBin &c : carnes)
            porModulo[c.Modulo].append(c.Carne);
        std::map<QString, TCarnesInscricao> lidos;
        for (auto m = porModulo.cbegin(); m != porModulo.cend(); ++m)
            lidos.try_emplace(m.key(), m.key(), m.value());
        TExecucaoLote lote(AliasPadrao, nullptr);
        lote.ConfirmarACada(1000);
        const TResultadoLote resultado = lote.Executar(
            carnes.size(), QStringLiteral("Inscrição"), [&](int i) { return QString::number(carnes.at(i).Carne); },
            [&](int i) {
                int livro = 0;
                const TCarneBin &c = carnes.at(i);
                const int divida = InscreveDividaCarne(c.Modulo, c.Carne, livro, bin_DataInscricao, {},
                                                       OrigemDevedorInscricao::Carne, &parametros, nullptr,
                                                       &lidos.at(c.Modulo));
                if (divida <= 0)
                    throw EKoltErro(QStringLiteral("Carnê %1 não inscrito: %2").arg(c.Carne).arg(divida));
            });
        if (resultado.Concluidos != carnes.size())
            throw EKoltErro(QStringLiteral("só %1 de %2 carnês inscritos").arg(resultado.Concluidos).arg(carnes.size()));
    };
}

// The same debts as the inscription writes, bare: one read of every open
// instalment with its carnê and register, then the batches of the debts,
// their details, the statuses and an audit line per debt.
std::function<void()> bin_InscricaoNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    // One audit line per debt inscribed, as the inscription writes it.
    const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), int(bin_CarnesAInscrever().size()));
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
        for (const QString &modulo : {QStringLiteral("IPTU"), QStringLiteral("PONF")}) {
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
        QSqlQuery parcelaPONF(db);
        parcelaPONF.prepare(QStringLiteral("update PONF_PARCELAS set STATUS = 11 where REFERENCIAL = ?"));
        QSqlQuery carneIPTU(db);
        carneIPTU.prepare(QStringLiteral("update IPTU_CARNES set STATUS = 8 where REFERENCIAL = ?"));
        QSqlQuery carnePONF(db);
        carnePONF.prepare(QStringLiteral("update PONF_CARNES set STATUS = 8 where REFERENCIAL = ?"));
        if (!bin_Lote(divida, dividas) || !bin_Lote(detalhe, detalhes)
            || !bin_Lote(parcelaIPTU, parcelas[QStringLiteral("IPTU")]) || !bin_Lote(parcelaPONF, parcelas[QStringLiteral("PONF")])
            || !bin_Lote(carneIPTU, carnesLidos[QStringLiteral("IPTU")]) || !bin_Lote(carnePONF, carnesLidos[QStringLiteral("PONF")]))
            throw EKoltErro(divida.lastError().text() + detalhe.lastError().text());
        // The program takes the year's inscription lock in each chunk of
        // 1,000 carnês: on Firebird a write of the lock's row per chunk (on
        // PostgreSQL a lock that writes no row).
        if (!ConexaoPostgres(db)) {
            QSqlQuery trava(db);
            trava.prepare(QStringLiteral("update or insert into UVE_TRAVAS (NOME) values (?) matching (NOME)"));
            const QString nome = NomeTravaInscricao(QString::number(QDate::currentDate().year()));
            QVariantList nomes;
            for (qsizetype i = 0; i < dividas.first().size(); i += 1000)
                nomes.append(nome);
            trava.addBindValue(nomes);
            if (!trava.execBatch())
                throw EKoltErro(trava.lastError().text());
        }
        TEscritaNua escrita(db);
        escrita.Auditoria(auditorias.mid(0, dividas.first().size()), QStringLiteral("Inscreveu dívida"),
                          QDateTime::currentDateTime());
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

} // namespace

int main(int argc, char **argv)
{
    // One carnê per unit of work commits once per carnê: its runs take
    // minutes where the batch takes seconds, so it runs only when asked.
    QList<TCasoBench> casos{{"inscricao_em_lote", bin_InscricaoEmLote, bin_InscricaoNua}};
    if (qEnvironmentVariableIsSet("KOLT_BENCH_UM_A_UM"))
        casos.prepend({"inscricao_um_a_um", bin_Inscricao, bin_InscricaoNua});
    return ExecutarComparacaoBench(argc, argv, {0, bin_Semente, true}, QStringLiteral("kolt_bench_inscricao"), casos,
                                   [] { bin_PrepararCadastro(false); });
}
