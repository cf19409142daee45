// The value update of the debt register after "Pesquisa total", through the
// real debt updater (a module formula of fine, interest and correction over
// the principal), against the engine's own speed, over the debt generator's
// set, through the harness of ComparacaoBench.h: program and bare runs
// alternate on fresh copies, on embedded Firebird and on PostgreSQL when
// KOLT_TEST_PG names a server. The bare side reads every column of the
// listed debts and their active details (forward only) and writes, with
// execBatch in one transaction, the rows the updater writes: the details'
// update values and the debts' sums and update moment.
//   build/bench/bench/kolt_bench_atualiza_divida [--verbose]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "ComparacaoBench.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GeradorDividas.h"
#include "Info.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr quint32 bad_Semente = 1;

// A debt-update formula of the module (fine, interest and correction over
// the principal) as the register's default formula.
int bad_FormulaAtualizacao()
{
    const int codigo = ValorUnicoSQL(AliasPadrao,
                                     QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO"), {})
                           .toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                               "ATIVO) values (:C, 'KOLT', 'Atualização', 2, '', 'KOLT_LDivida', 1)"),
                {{QStringLiteral("C"), codigo}});
    QList<std::pair<QString, QString>> linhas;
    for (const char *saida : {"P_JUROS_CONT", "P_GARE", "P_GRU", "P_HONORARIOS", "P_CORRIGIDO"})
        linhas.append({QString::fromLatin1(saida), QStringLiteral("0")});
    linhas.append({QStringLiteral("P_MULTA"), QStringLiteral("1.5")});
    linhas.append({QStringLiteral("P_JUROS"), QStringLiteral("0.75")});
    linhas.append({QStringLiteral("P_CORRECAO"), QStringLiteral("0.25")});
    int ordem = 0;
    for (const auto &[resultado, expressao] : linhas) {
        const int item =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"), {})
                .toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:I, :C, :O, :R, :E)"),
                    {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}, {QStringLiteral("O"), ++ordem},
                     {QStringLiteral("R"), resultado}, {QStringLiteral("E"), expressao}});
    }
    return codigo;
}

// The program: the register opened, "Pesquisa total" confirmed and ATUADIVI
// "Opcional", outside the clock; then the update of every debt the list
// names through the real updater.
std::function<void()> bad_AtualizarAposFiltro()
{
    Info.Data = ServerNow().date();
    auto cadastro = std::make_shared<TCadastroDividas>();
    if (!cadastro->Ativar())
        throw EKoltErro(QStringLiteral("o dicionário recusou o cadastro"));
    cadastro->Parametros.Atualizacao = 2;
    cadastro->Parametros.FormulaExecucao = bad_FormulaAtualizacao();
    TPedidoFiltroRapido pedido;
    pedido.Item = TItemFiltroRapido::PesquisaTotal;
    cadastro->AplicarFiltroRapido(cadastro->MontarFiltroRapido(pedido));
    return [cadastro] {
        if (!cadastro->AtualizarAposFiltro())
            throw EKoltErro(QStringLiteral("a atualização não rodou"));
        if (!cadastro->RecusasAtualizacao().isEmpty())
            throw EKoltErro(QStringLiteral("%1 recusadas; a primeira: %2")
                                .arg(cadastro->RecusasAtualizacao().size())
                                .arg(cadastro->RecusasAtualizacao().first().Motivo.left(120)));
    };
}

// Reads every row of a bare query, forward only.
void bad_Ler(QSqlDatabase &db, const QString &sql, const std::function<void(const QSqlQuery &)> &linha)
{
    MostrarSentencaNua(sql);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    if (!q.exec())
        throw EKoltErro(q.lastError().text());
    while (q.next())
        linha(q);
}

// The bare baseline: every column of the listed debts and their active
// details read, then in one transaction the details' update values and the
// debts' sums and update moment, each table by one execBatch.
std::function<void()> bad_Nua()
{
    return [] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        QHash<int, double> somas;
        QVariantList dividas;
        bad_Ler(db, QStringLiteral("select A.* from KOLT_LDIVIDA A where A.D029 = 0 and A.D016 = 'N' order by A.D000"),
                [&, quantas = -1](const QSqlQuery &q) mutable {
                    if (quantas < 0)
                        quantas = q.record().count();
                    QVariantList colunas;
                    for (int i = 0; i < quantas; ++i)
                        colunas.append(q.value(i));
                    dividas.append(colunas.first());
                });
        QList<QVariantList> detalhes(7);
        bad_Ler(db,
                QStringLiteral("select D.REF_LDIVIDA, D.REF_PARCELA, coalesce(D.VALOR_IMPOSTO, 0) + "
                               "coalesce(D.VALOR_TAXA, 0) from KOLT_DETALHE D join KOLT_LDIVIDA A on "
                               "(A.D000 = D.REF_LDIVIDA) where A.D029 = 0 and A.D016 = 'N' and D.STATUS = 0"),
                [&](const QSqlQuery &q) {
                    const double principal = q.value(2).toDouble();
                    detalhes[0].append(RoundDec(principal * 0.015, 2));
                    detalhes[1].append(RoundDec(principal * 0.0075, 2));
                    detalhes[2].append(RoundDec(principal * 0.0025, 2));
                    detalhes[3].append(principal);
                    detalhes[4].append(0.0);
                    detalhes[5].append(q.value(0));
                    detalhes[6].append(q.value(1));
                    somas[q.value(0).toInt()] += principal;
                });
        QList<QVariantList> colunasDividas(3);
        const QDateTime agora = QDateTime::currentDateTime();
        for (const QVariant &divida : std::as_const(dividas)) {
            colunasDividas[0].append(RoundDec(somas.value(divida.toInt()) * 1.025, 2));
            colunasDividas[1].append(agora);
            colunasDividas[2].append(divida);
        }
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("update KOLT_DETALHE set MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_CORRIGIDO = ?, "
                                    "VALOR_JUROS_CONT = ? where REF_LDIVIDA = ? and REF_PARCELA = ?"),
                     detalhes);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ? where D000 = ?"), colunasDividas);
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// The protests' table the updater reads, which the generated set lacks.
void bad_Preparar()
{
    CriarProtestosBench();
}

} // namespace

int main(int argc, char **argv)
{
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, bad_Semente, false},
                                   QStringLiteral("kolt_bench_atualiza_divida"),
                                   {{"atualiza_divida_filtro", bad_AtualizarAposFiltro, bad_Nua}}, bad_Preparar);
}
