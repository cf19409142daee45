// The percentage discount over the register's filter against the engine's
// own speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: every debt of the debt generator's set (kept
// as a template between runs) takes a 10 % discount in debt mode
// (TDescontos::Aplicar: one occurrence per debt, one discount row per
// instalment with its totals and audit line, all in one unit of work), and
// then the value update of the debts (D010 recomputed from their stored
// values). Beside it the bare baseline of the same rows: the bare read of
// every debt with its details, and in one transaction the bare batched
// insert of one discount row per instalment and the bare batched update of
// the instalments' DESCONTO and PORCENTAGEM (QSqlQuery::execBatch), the
// rows with the note the discount writes on each, their audit lines, the
// debts' occurrences and D010. The two alternate on fresh copies of the
// generated database, as ComparacaoBench.h runs them.
//   ninja -C build/rel kolt_bench_descontos && build/rel/bench/kolt_bench_descontos [--verbose]
// The goal is the discount within 3 times the bare read plus the bare
// writes.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Acessos.h"
#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "BaseNua.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "PassosKOLT.h"
#include "Descontos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>

namespace {

constexpr quint32 bdesc_Semente = 1;

// The clerk of the run holds the discount key.
class TAcessosBdesc : public IAcessos
{
public:
    bool Conferir(const QString &chaves) const override { return chaves.contains(QStringLiteral("KOLT_GERE_BDESC")); }
    bool ConferirAcessoOutroModulo(const QString &, const QString &, const QString &) override { return false; }
};

// Every debt of the register's filter, read before the clock as the
// register holds them before "Desconto %".
QList<int> bdesc_Dividas_()
{
    return InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"), {});
}

// "Desconto %" over the register's filter, then the value update of the
// debts.
std::function<void()> bdesc_Descontar()
{
    const QList<int> dividas = bdesc_Dividas_();
    QStringList lista;
    for (const int divida : dividas)
        lista.append(QString::number(divida));
    return [dividas, lista] {
        TNovoDesconto novo;
        novo.ProcessoNumero = QStringLiteral("1");
        novo.ProcessoAno = QStringLiteral("2026");
        novo.Lancamento = QDateTime::currentDateTime();
        novo.Porcentagem = 10;
        novo.Obs = QStringLiteral("Desconto sobre o filtro");
        TDescontos::Aplicar(dividas, {}, novo);
        TAtualizaDivida atualizador;
        atualizador.SetConcatenacaoD000(lista.join(u','));
        atualizador.CalcularD010();
    };
}

// The bare rows of the same discount: the bare read of every debt with its
// details, and in one transaction the keys' lock (a row on Firebird), one
// discount row per instalment with the clerk's note, the instalments' totals, one audit line per discount row,
// one occurrence per debt with its audit line and the debts' D010.
std::function<void()> bdesc_DescontoNuo()
{
    QVariantList dividas;
    QVariantList parcelas;
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select REF_LDIVIDA, REF_PARCELA from KOLT_DETALHE order by REF_LDIVIDA, REF_PARCELA"));
        c.Executar();
        while (c.Proximo()) {
            dividas.append(c.Valor(0));
            parcelas.append(c.Valor(1));
        }
    }
    QVariantList debitos;
    for (const int divida : bdesc_Dividas_())
        debitos.append(divida);
    QVariantList ids;
    for (int i = 0; i < dividas.size(); ++i)
        ids.append(i + 1);
    // One audit line per discount row and one per occurrence.
    const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), int(dividas.size() + debitos.size()));
    const QVariantList ocorrencias = ChavesNuas(QStringLiteral("UVE_OCORRENCIAS"), int(debitos.size()));
    return [=] {
        MostrarSentencaNua(QStringLiteral("(LerDividasNuas) cada dívida com seus detalhes, em ordem de D000"));
        const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
        if (leitura.Dividas != debitos.size())
            throw EKoltErro(QStringLiteral("a leitura não viu todas as dívidas"));
        const qsizetype n = dividas.size();
        const QDateTime agora = QDateTime::currentDateTime();
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        db.transaction();
        TEscritaNua escrita(db);
        // The discount rows' keys are drawn under the table's numbering lock.
        escrita.Trava(TravaDaNumeracao(QStringLiteral("KOLT_DETALHE_DESCONTO"), QStringLiteral("ID_DESCONTO")));
        escrita.Lote(QStringLiteral("insert into KOLT_DETALHE_DESCONTO (ID_DESCONTO, REF_LDIVIDA, REF_PARCELA, "
                                    "DT_LANCAMENTO, USUARIO, ESTORNO, PROCESSO_NUMERO, PROCESSO_ANO, VALOR, PORCENTAGEM, "
                                    "OBS) values (?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?)"),
                     {ids, dividas, parcelas, QVariantList(n, agora), QVariantList(n, 1),
                      QVariantList(n, QStringLiteral("1")), QVariantList(n, QStringLiteral("2026")),
                      QVariantList(n, 0.0), QVariantList(n, 10.0),
                      QVariantList(n, QStringLiteral("Desconto sobre o filtro"))});
        escrita.Lote(QStringLiteral("update KOLT_DETALHE set DESCONTO = ?, PORCENTAGEM = ? where REF_LDIVIDA = ? and "
                                    "REF_PARCELA = ?"),
                     {QVariantList(n, 0.0), QVariantList(n, 10.0), dividas, parcelas});
        escrita.Auditoria(auditorias.mid(0, n), QStringLiteral("Inseriu o desconto - Cadastro de Descontos"), agora);
        escrita.Ocorrencias(ocorrencias, debitos, 15, QStringLiteral("Desconto sobre o filtro"), agora);
        escrita.Auditoria(auditorias.mid(n), QStringLiteral("Incluiu processo."), agora);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D010 = D009 * 0.9 where D000 = ?"), {debitos});
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// The generated set stands at the base schema: the named locks' table that
// the discount's key is drawn under comes with the program's start-up.
void bdesc_Completar()
{
    CriarTabelaKOLT(QStringLiteral("UVE_TRAVAS"), QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                                                 "constraint PK_UVE_TRAVAS primary key (NOME))"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    TAcessosBdesc acessos;
    InstalarAcessos(&acessos);

    const TOpcoesGerador opcoes{DividasBench(), bdesc_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_descontos"));
    const int resultado = CompararCasosBench(argc, argv, banco, {{"desconto_percentual", bdesc_Descontar, bdesc_DescontoNuo}},
                                             bdesc_Completar);
    InstalarAcessos(nullptr);
    return resultado;
}
