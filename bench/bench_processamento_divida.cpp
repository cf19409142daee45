// The update of debts by a formula against the engine's own speed, on an
// embedded Firebird file with the base schema, and on PostgreSQL too when
// KOLT_TEST_PG names a server (copies of the generated template there, the
// last dropped at the end): the generated debts of 1 to 4 details each (the debt generator's
// set, kept as a template between runs) go through a typical update formula
// (TProcessamentoDivida: the debts as the items of a batch, confirmed in
// chunks, each debt read, computed and written with statements prepared
// once), and then the same rows take the same columns by a bare batched
// UPDATE (QSqlQuery::execBatch, one transaction, values computed
// beforehand). Beside them the bare baseline of every batch: the bare read
// of all debts with their details, and the bare update of D010, D025,
// D034-D036. Program and bare runs alternate, each on its own copy of the
// generated database, as ComparacaoBench.h runs them.
// The debt updater (TAtualizaDivida, the path of the agreement wizards,
// guides, notices and batches: the same engine with the updater's rules,
// the list read in slices, in one unit of work) runs beside them over the
// list of all the debts, every one open for it (the generator leaves some
// in agreements and executions), with the same formula completed with the
// outputs the updater requires.
// The target debts are read into their data set before the clock starts, as
// the run screen reads them before the run.
//   ninja -C build/rel kolt_bench_processamento_divida && build/rel/bench/kolt_bench_processamento_divida [--verbose]
// The goal is the formula run within 3 times the bare read and UPDATE.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).
// The generated templates are kept in KOLT_BENCH_MODELOS (the system's
// temporary folder when unset) and, on PostgreSQL, as databases named
// dividas_<digest>_<debts>_<seed>.

#include "BaseBench.h"

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BaseNua.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "ProcessamentoDivida.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr quint32 bpd_Semente = 1;
constexpr int bpd_Formula = 1;
// The same formula with the outputs the debt updater requires.
constexpr int bpd_FormulaAtualizacao = 2;

struct TLinhaBpd {
    const char *resultado;
    const char *expressao;
};

// Interest by month late, a fine when late, monetary correction, as the
// municipality's update formulas go.
const TLinhaBpd bpd_Linhas[] = {
        {"T_DIAS", "IF(I_Hoje > I_DVencimento; I_Hoje - I_DVencimento; 0)"},
        {"T_MESES", "T_DIAS / 30"},
        {"T_BASE", "I_Valor_Imposto + I_Valor_Taxa"},
        {"P_CORRECAO", "T_BASE * 0.004 * T_MESES"},
        {"T_CORRIGIDO", "T_BASE + P_CORRECAO"},
        {"P_MULTA", "IF(T_DIAS > 0; T_CORRIGIDO * 0.02; 0)"},
        {"P_JUROS", "T_CORRIGIDO * 0.01 * T_MESES"},
        {"P_CORRIGIDO", "T_CORRIGIDO"},
        {"P_JUROS_CONT", "0"},
};
const TLinhaBpd bpd_LinhasAtualizacao[] = {
    {"P_GARE", "0"},
    {"P_GRU", "0"},
    {"P_HONORARIOS", "0"},
};

void bpd_GravarFormula(int codigo, const QString &nome, const QList<TLinhaBpd> &linhas)
{
    TConsulta cabecalho(AliasPadrao);
    cabecalho.Preparar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                      "TABELA) values (:CODIGO, 'KOLT', :NOME, 2, '', 'KOLT_LDivida')"));
    cabecalho.Vincular(QStringLiteral("CODIGO"), codigo);
    cabecalho.Vincular(QStringLiteral("NOME"), nome);
    cabecalho.Executar();
    TConsulta linha(AliasPadrao);
    linha.Preparar(QStringLiteral("insert into UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                  "values (:CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"));
    int ordem = 0;
    for (const TLinhaBpd &l : linhas) {
        linha.Vincular(QStringLiteral("CODIGO"), codigo);
        linha.Vincular(QStringLiteral("ORDEM"), ++ordem);
        linha.Vincular(QStringLiteral("RESULTADO"), QString::fromLatin1(l.resultado));
        linha.Vincular(QStringLiteral("EXPRESSAO"), QString::fromLatin1(l.expressao));
        linha.Executar();
    }
}

void bpd_CriarFormula()
{
    TTransacao transacao(AliasPadrao);
    const QList<TLinhaBpd> linhas(std::begin(bpd_Linhas), std::end(bpd_Linhas));
    bpd_GravarFormula(bpd_Formula, QStringLiteral("Atualização"), linhas);
    bpd_GravarFormula(bpd_FormulaAtualizacao, QStringLiteral("Atualização completa"),
                      linhas + QList<TLinhaBpd>(std::begin(bpd_LinhasAtualizacao), std::end(bpd_LinhasAtualizacao)));
    transacao.Confirmar();
}

// The run screen's side: no stop, no bar to paint.
class TProgressoBench : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

// The formula run over every debt: the target debts read into their data
// set and the formula prepared before the clock, as the run screen does.
struct TProcessamentoBpd
{
    TProcessamentoBpd()
    {
        Dividas.DefinirSQL(QStringLiteral("select * from KOLT_LDIVIDA order by D000"));
        Dividas.Abrir();
        CalculoInicia();
        Formula = IniciaFormula(bpd_Formula, &Dividas);
    }
    ~TProcessamentoBpd()
    {
        FinalizaFormula(Formula);
        CalculoFinaliza();
    }
    TProcessamentoBpd(const TProcessamentoBpd &) = delete;
    TProcessamentoBpd &operator=(const TProcessamentoBpd &) = delete;

    TConjuntoDados Dividas;
    TFormulaRec Formula;
};

std::function<void()> bpd_Processamento()
{
    auto dados = std::make_shared<TProcessamentoBpd>();
    return [dados] {
        TProgressoBench progresso;
        QStringList log;
        TProcessamentoDivida processamento(dados->Formula, &progresso, QStringLiteral("Inscrição"));
        if (processamento.Processar(dados->Dividas, false, log) != DividasBench() || !log.isEmpty())
            throw EKoltErro(QStringLiteral("o processamento falhou: %1").arg(log.join(u'\n')));
    };
}

// Every debt open for the updater (the generator leaves some in agreements
// and executions), and the protests' table it looks at, which comes with
// an upgrade step: on the base schema, without rows, with its index.
void bpd_AbrirTodas()
{
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    ExecutarTexto(db, QStringLiteral("create table KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA integer not null "
                                     "primary key, ID_DIVIDA integer not null, DT_RETORNO timestamp)"));
    ExecutarTexto(db, QStringLiteral("create index KOLT_PROTESTO_DIVIDA_FK02 on KOLT_PROTESTO_DIVIDA (ID_DIVIDA)"));
    TTransacao transacao(AliasPadrao);
    TConsulta abrir(AliasPadrao);
    abrir.ExecutarDireto(QStringLiteral("update KOLT_LDIVIDA set D029 = 0"));
    transacao.Confirmar();
}

// The debt updater over the list of every debt, with its window hidden:
// the list, the choice of formula and its preparation before the clock,
// the run (reads, formula, writes and the commit) on it.
std::function<void()> bpd_Atualizador()
{
    bpd_AbrirTodas();
    QStringList lista;
    {
        TConsulta dividas(AliasPadrao);
        dividas.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"));
        dividas.Executar();
        while (dividas.Proximo())
            lista.append(dividas.Valor(0).toString());
    }
    auto atualizador = std::make_shared<TAtualizaDivida>();
    auto progresso = std::make_shared<TProgressoBench>();
    atualizador->SetExibeForm(false);
    atualizador->SetFormulaPadrao(bpd_FormulaAtualizacao);
    atualizador->SetConcatenacaoD000(lista.join(QLatin1Char(',')));
    atualizador->SetProgresso(progresso.get());
    atualizador->Preparar(QDateTime(QDate(2024, 6, 30), QTime(0, 0)));
    return [atualizador, progresso] {
        atualizador->Calcular();
        if (!atualizador->Calculado())
            throw EKoltErro(QStringLiteral("a atualização não terminou"));
    };
}

// The engine's floor: all debts with their details read by a bare prepared
// query, and the same columns of the same rows written in one batch per
// table, in one transaction, the values computed before the clock; with
// auditar, the run's audit line as the updater writes it once at its end.
std::function<void()> bpd_AtualizacaoNua(bool auditar)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    QList<QVariantList> parcelas(7);
    QList<QVariantList> dividas(10);
    QSqlQuery ativas(db);
    ativas.setForwardOnly(true);
    if (!ativas.exec(QStringLiteral("select REF_LDIVIDA, REF_PARCELA from KOLT_DETALHE where STATUS = 0 "
                                    "order by REF_LDIVIDA, REF_PARCELA")))
        throw EKoltErro(ativas.lastError().text());
    while (ativas.next()) {
        const QVariantList valores{1.11, 2.22, 3.33, 113.33, 0.0, ativas.value(0), ativas.value(1)};
        for (int i = 0; i < valores.size(); ++i)
            parcelas[i].append(valores.at(i));
    }
    ativas.finish();
    for (const int d : InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"), {})) {
        const QVariantList valores{350.0, 3.33, 6.66, 9.99, 0.0, 0.0, 0.0, 340.0, 0.0, d};
        for (int i = 0; i < valores.size(); ++i)
            dividas[i].append(valores.at(i));
    }
    const QVariantList auditoria = auditar ? ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 1) : QVariantList();
    return [db, parcelas, dividas, auditoria]() mutable {
        MostrarSentencaNua(QStringLiteral("(LerDividasNuas) cada dívida com seus detalhes, em ordem de D000"));
        const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
        if (leitura.Dividas != dividas.first().size())
            throw EKoltErro(QStringLiteral("a leitura não viu todas as dívidas"));
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("UPDATE KOLT_DETALHE SET MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_CORRIGIDO = ?, "
                                    "VALOR_JUROS_CONT = ? WHERE REF_LDIVIDA = ? AND REF_PARCELA = ?"),
                     parcelas);
        escrita.Lote(QStringLiteral("UPDATE KOLT_LDIVIDA SET D010 = ?, D025 = current_timestamp, D034 = ?, D035 = ?, "
                                    "D036 = ?, D041 = ?, D070 = ?, D042 = ?, D047 = ?, D048 = ? WHERE D000 = ?"),
                     dividas);
        if (!auditoria.isEmpty())
            escrita.Auditoria(auditoria,
                              QStringLiteral("Processou a Fórmula 'Atualização completa', Tipo \"Atualização de "
                                             "Debito\" e Código : %1").arg(bpd_FormulaAtualizacao),
                              QDateTime::currentDateTime());
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// The same on the copy every debt of which is open, as the updater's.
std::function<void()> bpd_AtualizacaoNuaTodas()
{
    bpd_AbrirTodas();
    return bpd_AtualizacaoNua(true);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));

    const TOpcoesGerador opcoes{DividasBench(), bpd_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_pd"));
    return CompararCasosBench(argc, argv, banco,
                              {{"processamento_divida", bpd_Processamento, [] { return bpd_AtualizacaoNua(false); }},
                               {"atualiza_divida", bpd_Atualizador, bpd_AtualizacaoNuaTodas}},
                              bpd_CriarFormula);
}
