// The value update of the debt register after "Pesquisa total", through the
// real debt updater (a module formula of fine, interest and correction over
// the principal), against the engine's own speed, over the debt generator's
// set, through the harness of ComparacaoBench.h: program and bare runs
// alternate on fresh copies, on embedded Firebird and on PostgreSQL when
// KOLT_TEST_PG names a server. The bare side reads every column of the
// listed debts and their active details (forward only) and writes, with
// execBatch in one transaction, the rows and columns the updater writes:
// the details' update values, the debts' sums, update moment and formula,
// and the run's audit line.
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

// The update formula of the copy open.
int bad_Formula = 0;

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
// "Opcional" with the copy's formula, outside the clock; then the update of
// every debt the list names through the real updater (and the grid read
// again, as the register does).
std::function<void()> bad_AtualizarAposFiltro()
{
    Info.Data = ServerNow().date();
    auto cadastro = std::make_shared<TCadastroDividas>();
    if (!cadastro->Ativar())
        throw EKoltErro(QStringLiteral("o dicionário recusou o cadastro"));
    cadastro->Parametros.Atualizacao = 2;
    cadastro->Parametros.FormulaExecucao = bad_Formula;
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
// details read, then in one transaction the columns the updater writes,
// each table by one execBatch: per detail its fine, interest and
// correction, the inscription's and the book's values (kept where they
// are set already), the corrected value and the contractual interest; per
// debt its total, update moment, the sums of the parts and the formula
// (of execution for a debt filed in court, of the debt otherwise); and the
// run's audit line.
std::function<void()> bad_Nua()
{
    const int formula = bad_Formula;
    const QVariantList auditoria = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 1);
    return [formula, auditoria] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        struct TDividaNua
        {
            QVariant Chave;
            bool Execucao = false;
            QVariant D054;
            QVariant D055;
        };
        QList<TDividaNua> dividas;
        bad_Ler(db, QStringLiteral("select A.* from KOLT_LDIVIDA A where A.D029 = 0 and A.D016 = 'N' order by A.D000"),
                [&, quantas = -1, indices = QList<int>()](const QSqlQuery &q) mutable {
                    if (quantas < 0) {
                        const QSqlRecord registro = q.record();
                        quantas = registro.count();
                        for (const char *campo : {"D000", "ID_EXECUCAO", "D054", "D055"})
                            indices.append(registro.indexOf(QString::fromLatin1(campo)));
                    }
                    QVariantList colunas;
                    for (int i = 0; i < quantas; ++i)
                        colunas.append(q.value(i));
                    dividas.append({colunas.at(indices.at(0)), !colunas.at(indices.at(1)).isNull(),
                                    colunas.at(indices.at(2)), colunas.at(indices.at(3))});
                });
        struct TPartes
        {
            double Principal = 0;
            double Multa = 0;
            double Juros = 0;
            double Correcao = 0;
        };
        QHash<int, TPartes> somas;
        QList<QVariantList> detalhes(13);
        bad_Ler(db,
                QStringLiteral("select D.REF_LDIVIDA, D.REF_PARCELA, coalesce(D.VALOR_IMPOSTO, 0) + "
                               "coalesce(D.VALOR_TAXA, 0), D.VALOR_MULTA_INSC, D.VALOR_JUROS_INSC, D.CORRECAO_INSC, "
                               "D.VALOR_MULTA_LIVRO, D.VALOR_JUROS_LIVRO, D.CORRECAO_LIVRO from KOLT_DETALHE D "
                               "join KOLT_LDIVIDA A on (A.D000 = D.REF_LDIVIDA) "
                               "where A.D029 = 0 and A.D016 = 'N' and D.STATUS = 0"),
                [&](const QSqlQuery &q) {
                    const double principal = q.value(2).toDouble();
                    const double multa = RoundDec(principal * 0.015, 2);
                    const double juros = RoundDec(principal * 0.0075, 2);
                    const double correcao = RoundDec(principal * 0.0025, 2);
                    const bool inscricaoVazia =
                        q.value(3).toDouble() == 0 && q.value(4).toDouble() == 0 && q.value(5).toDouble() == 0;
                    const bool livroVazio = q.value(6).isNull() && q.value(7).isNull() && q.value(8).isNull();
                    detalhes[0].append(multa);
                    detalhes[1].append(juros);
                    detalhes[2].append(correcao);
                    detalhes[3].append(inscricaoVazia ? multa : q.value(3).toDouble());
                    detalhes[4].append(inscricaoVazia ? juros : q.value(4).toDouble());
                    detalhes[5].append(inscricaoVazia ? correcao : q.value(5).toDouble());
                    detalhes[6].append(livroVazio ? multa : q.value(6).toDouble());
                    detalhes[7].append(livroVazio ? juros : q.value(7).toDouble());
                    detalhes[8].append(livroVazio ? correcao : q.value(8).toDouble());
                    detalhes[9].append(principal);
                    detalhes[10].append(0.0);
                    detalhes[11].append(q.value(0));
                    detalhes[12].append(q.value(1));
                    TPartes &partes = somas[q.value(0).toInt()];
                    partes.Principal += principal;
                    partes.Multa += multa;
                    partes.Juros += juros;
                    partes.Correcao += correcao;
                });
        QList<QVariantList> colunasDividas(13);
        const QDateTime agora = QDateTime::currentDateTime();
        for (const TDividaNua &divida : std::as_const(dividas)) {
            const TPartes partes = somas.value(divida.Chave.toInt());
            colunasDividas[0].append(RoundDec(partes.Principal + partes.Multa + partes.Juros + partes.Correcao, 2));
            colunasDividas[1].append(agora);
            colunasDividas[2].append(RoundDec(partes.Multa, 2));
            colunasDividas[3].append(RoundDec(partes.Juros, 2));
            colunasDividas[4].append(RoundDec(partes.Correcao, 2));
            for (int coluna = 5; coluna <= 9; ++coluna)
                colunasDividas[coluna].append(0.0);
            colunasDividas[10].append(divida.Execucao ? QVariant(formula) : divida.D055);
            colunasDividas[11].append(divida.Execucao ? divida.D054 : QVariant(formula));
            colunasDividas[12].append(divida.Chave);
        }
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("update KOLT_DETALHE set MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_MULTA_INSC = ?, "
                                    "VALOR_JUROS_INSC = ?, CORRECAO_INSC = ?, VALOR_MULTA_LIVRO = ?, "
                                    "VALOR_JUROS_LIVRO = ?, CORRECAO_LIVRO = ?, VALOR_CORRIGIDO = ?, "
                                    "VALOR_JUROS_CONT = ? where REF_LDIVIDA = ? and REF_PARCELA = ?"),
                     detalhes);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ?, D034 = ?, D035 = ?, D036 = ?, "
                                    "D041 = ?, D070 = ?, D042 = ?, D047 = ?, D048 = ?, D055 = ?, D054 = ? "
                                    "where D000 = ?"),
                     colunasDividas);
        escrita.Auditoria(auditoria, QStringLiteral("Processou a Fórmula"), agora);
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// On each copy: the protests' table the updater reads, which the generated
// set lacks, and the update formula.
void bad_Preparar()
{
    CriarProtestosBench();
    bad_Formula = bad_FormulaAtualizacao();
}

} // namespace

int main(int argc, char **argv)
{
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, bad_Semente, false},
                                   QStringLiteral("kolt_bench_atualiza_divida"),
                                   {{"atualiza_divida_filtro", bad_AtualizarAposFiltro, bad_Nua}}, bad_Preparar);
}
