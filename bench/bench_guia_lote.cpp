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

int bgl_Formula(int tipo, const QList<std::pair<QString, QString>> &linhas)
{
    const int codigo = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO"), {}).toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, ATIVO) "
                               "values (:C, 'KOLT', :N, :T, '', 'KOLT_LDivida', 1)"),
                {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), QStringLiteral("Bench %1").arg(tipo)}, {QStringLiteral("T"), tipo}});
    int ordem = 0;
    for (const auto &linha : linhas) {
        const int item = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"), {}).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:I, :C, :O, :R, :E)"),
                    {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}, {QStringLiteral("O"), ++ordem},
                     {QStringLiteral("R"), linha.first}, {QStringLiteral("E"), linha.second}});
    }
    return codigo;
}

void bgl_Parametro(const QString &codigo, const QString &valor)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                {{QStringLiteral("P"), codigo}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                               "values ('KOLT', :P, '', 'C', 20, 0, :V)"),
                {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
}

// The formulas and parameters of the run, outside the clock. The
// generated set stands at the base schema: the guide's responsible person
// and calculation date, and the protests' table the updater reads, come
// with the program's upgrade steps.
void bgl_Preparar()
{
    CriarProtestosBench();
    CriarCampoKOLT(QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("RESPONSAVEL_GUIA"), QStringLiteral("INTEGER"));
    CriarCampoKOLT(QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("DT_CALCULO"), QStringLiteral("TIMESTAMP"));
    Info.Data = ServerNow().date();
    QList<std::pair<QString, QString>> atualizacao;
    for (const char *saida : {"P_JUROS_CONT", "P_GARE", "P_GRU", "P_HONORARIOS", "P_CORRIGIDO"})
        atualizacao.append({QString::fromLatin1(saida), QStringLiteral("0")});
    atualizacao.append({QStringLiteral("P_MULTA"), QStringLiteral("1.5")});
    atualizacao.append({QStringLiteral("P_JUROS"), QStringLiteral("0.75")});
    atualizacao.append({QStringLiteral("P_CORRECAO"), QStringLiteral("0.25")});
    const QList<std::pair<QString, QString>> guia = {
        {QStringLiteral("I_CONTAS"), QStringLiteral("Array(101; 102; 103; 104)")},
        {QStringLiteral("I_CONTAS_VALOR"),
         QStringLiteral("Array(I_Valor_Imposto + I_Valor_Taxa; I_Juros; I_Correcao; I_Multa)")}};
    bgl_Parametro(QStringLiteral("ATUA_DAT"), QStringLiteral("0"));
    bgl_Parametro(QStringLiteral("FORMGUIE"), QString::number(bgl_Formula(2, atualizacao)));
    bgl_Parametro(QStringLiteral("FORMDIVA"), QString::number(bgl_Formula(1, guia)));
    bgl_Parametro(QStringLiteral("FORMEXEA"), QString::number(bgl_Formula(4, guia)));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                      QStringLiteral("REFERENCIAL"));
}

std::function<void()> bgl_GuiasEmLote()
{
    bgl_Preparar();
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
    bgl_Preparar();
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
