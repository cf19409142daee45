// Window 65's "Processar" (numbers for every instalment of the listed
// carnês, one unit of work per carnê) against the engine's own speed, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server: the debt generator's set of KOLT_BENCH_DIVIDAS debts (100,000
// when unset; kept as a template between runs) with its agreement carnês
// set to calculated (status 1), about one instalment per debt; beside it
// the bare baseline of the same rows: the instalments read with a bare
// query and their numbers inserted with execBatch in one transaction.
// Program and bare runs alternate, each on its own copy of the generated
// database (ComparacaoBench.h). The sequence's generator and triggers are
// made, and the carnês read into the window's list, before the clock
// starts, as the window reads them when it opens.
//   ninja -C build/rel kolt_bench_zeq_numero && build/rel/bench/kolt_bench_zeq_numero [--verbose]
// The goal is "Processar" within 3 times the bare baseline's time.
// KOLT_BENCH_PARCELAS limits the run to the carnês of the first that many
// instalments (a slice), on both sides alike.

#include "BaseBench.h"

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "ComparacaoBench.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "GeraZeqNumero.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"
#include "ZeqNumero.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr quint32 bzeq_Semente = 1;
constexpr int bzeq_Sequencia = 7;

class TProgressoBench : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

// The carnês measured: every agreement carnê, or those of the first
// KOLT_BENCH_PARCELAS instalments.
int bzeq_UltimoCarne()
{
    const int limite = qEnvironmentVariableIntValue("KOLT_BENCH_PARCELAS");
    TConsulta consulta(AliasPadrao);
    if (limite <= 0) {
        consulta.Preparar(QStringLiteral("select max(REFERENCIAL) from KOLT_CARNES"));
    } else {
        consulta.Preparar(QStringLiteral("select max(REFERENCIAL_CARNE) from (select REFERENCIAL_CARNE from "
                                         "KOLT_PARCELAS order by REFERENCIAL_CARNE, REFERENCIAL%1) p")
                              .arg(TDialeto::DaConexao(AliasPadrao).LimitaLinhas(limite)));
    }
    return consulta.ValorUnico().toInt();
}

// The agreement carnês calculated, the covenant and its sequence with the
// generator and triggers in place.
void bzeq_Preparar()
{
    const int ultimo = bzeq_UltimoCarne();
    TTransacao transacao(AliasPadrao);
    TConsulta calcular(AliasPadrao);
    calcular.Preparar(QStringLiteral("update KOLT_CARNES set STATUS = case when REFERENCIAL <= :ULTIMO then 1 "
                                     "else 2 end"));
    calcular.Vincular(QStringLiteral("ULTIMO"), ultimo);
    calcular.Executar();
    TConsulta sequencia(AliasPadrao);
    sequencia.Preparar(QStringLiteral("insert into ZEQ_SEQUENCIA (SEQUENCIA, DS_SEQUENCIA) values (:S, 'Bench')"));
    sequencia.Vincular(QStringLiteral("S"), bzeq_Sequencia);
    sequencia.Executar();
    TConsulta convenio(AliasPadrao);
    convenio.Preparar(QStringLiteral("insert into FYQ_CONVENIOS (REFERENCIAL, DESCRICAO, CONVENIO, SEQUENCIA) "
                                     "values (9001, 'Convênio Bench', '9001', :S)"));
    convenio.Vincular(QStringLiteral("S"), bzeq_Sequencia);
    convenio.Executar();
    transacao.Confirmar();
    ZeqNumero::UpdateDB(bzeq_Sequencia);
}

// "Processar" over the carnês the window lists when it opens.
std::function<void()> bzeq_Processar()
{
    auto gera = std::make_shared<TGeraZeqNumero>(QStringLiteral("KOLT"));
    gera->Carregar();
    const TConvenioZeq convenio = TGeraZeqNumero::Convenios().constFirst();
    return [gera, convenio] {
        TProgressoBench progresso;
        if (gera->Processar(convenio, &progresso) != gera->Carnes().rowCount())
            throw EKoltErro(QStringLiteral("o processamento falhou"));
    };
}

// The engine's floor: the instalments of the calculated carnês read with a
// bare query, their numbers inserted with execBatch in one transaction,
// with the run's audit line.
std::function<void()> bzeq_ZeqNumeroNuo()
{
    const QVariantList auditoria = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 1);
    return [auditoria] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        const QString sql = QStringLiteral("select p.REFERENCIAL from KOLT_CARNES c join KOLT_PARCELAS p on "
                                           "(p.REFERENCIAL_CARNE = c.REFERENCIAL) where c.STATUS = 1 "
                                           "order by c.REFERENCIAL, p.REFERENCIAL");
        MostrarSentencaNua(sql);
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        if (!leitura.exec(sql))
            throw EKoltErro(leitura.lastError().text());
        QList<QVariantList> colunas(4);
        int numero = 0;
        while (leitura.next()) {
            colunas[0].append(bzeq_Sequencia);
            colunas[1].append(++numero);
            colunas[2].append(QStringLiteral("KOLT"));
            colunas[3].append(leitura.value(0));
        }
        leitura.finish();
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("insert into ZEQ_NUMERO (SEQUENCIA, NUMERO, MODULO, REF_PARCELA) values (?, ?, ?, ?)"),
                     colunas);
        escrita.Auditoria(auditoria, QStringLiteral("Usuário gerou zeq número para o convênio Convênio Bench"),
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
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));

    const TOpcoesGerador opcoes{DividasBench(), bzeq_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_zeq"));
    return CompararCasosBench(argc, argv, banco, {{"zeq_numero_processar", bzeq_Processar, bzeq_ZeqNumeroNuo}},
                              bzeq_Preparar);
}
