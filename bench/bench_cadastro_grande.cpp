// The debt register over a large stock: the generator's set (1,000,000
// debts when KOLT_BENCH_DIVIDAS is unset), on an embedded Firebird file and,
// when KOLT_TEST_PG names a server, on PostgreSQL, from one body. The
// register is opened through its logic library as the window opens it, and
// per quick filter the first page is timed (the filter composed, the list
// read again, the first row taken); beside it the engine's own time for the
// statement the grid ran (the same text with the same page limit, read
// bare) and the plan the engine chose for it. Then "Localizar" of the row
// nine tenths down the whole register and of its last row, the register
// opened again before each. Medians of KOLT_BENCH_VEZES runs (5 when unset),
// with the machine's load.
//   cmake --build build/bench --target kolt_bench_cadastro_grande
//   build/bench/bench/kolt_bench_cadastro_grande [--filtro=TEXTO] [--sem-plano] [--sentenca]

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FiltroLogra.h"
#include "Info.h"
#include "IndicesDesempenho.h"
#include "ModeloGerado.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

int bcg_Vezes = 5;
QString bcg_SoCasos;
bool bcg_ComPlano = true;
bool bcg_ComSentenca = false;
QVariant bcg_Chave;   // the first row's key, read so that the page is not skipped

double bcg_Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double bcg_Medir(const std::function<void()> &trabalho)
{
    const auto inicio = std::chrono::steady_clock::now();
    trabalho();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

// The plan Firebird chooses for a statement, prepared on an attachment of
// its own to the same file (the driver does not hand plans out).
QString bcg_PlanoFirebird(const QString &arquivo, const QString &sql)
{
    using namespace Firebird;
    IMaster *mestre = fb_get_master_interface();
    ThrowStatusWrapper status(mestre->getStatus());
    IAttachment *conexao = nullptr;
    ITransaction *transacao = nullptr;
    IStatement *sentenca = nullptr;
    QString plano;
    try {
        IXpbBuilder *dpb = mestre->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        const QByteArray caminho = arquivo.toUtf8();
        conexao = mestre->getDispatcher()->attachDatabase(&status, caminho.constData(), dpb->getBufferLength(&status),
                                                          dpb->getBuffer(&status));
        dpb->dispose();
        transacao = conexao->startTransaction(&status, 0, nullptr);
        const QByteArray texto = sql.toUtf8();
        sentenca = conexao->prepare(&status, transacao, 0, texto.constData(), 3, IStatement::PREPARE_PREFETCH_LEGACY_PLAN);
        plano = QString::fromUtf8(sentenca->getPlan(&status, false)).trimmed();
    } catch (const FbException &erro) {
        char texto[512];
        mestre->getUtilInterface()->formatStatus(texto, sizeof(texto), erro.getStatus());
        plano = QStringLiteral("(sem plano: %1)").arg(QString::fromLocal8Bit(texto));
    }
    if (sentenca)
        sentenca->release();
    if (transacao)
        transacao->rollback(&status);
    if (conexao)
        conexao->detach(&status);
    status.dispose();
    return plano;
}

// The statement as the server receives it.
QString bcg_Padronizada(const QString &sql)
{
    return PadronizaSQLFirebirdPostgres(sql, TDialeto::DaConexao(QSqlDatabase::database(AliasPadrao, false)));
}

QString bcg_Plano(const QString &sql)
{
    if (!bcg_ComPlano)
        return QString();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ConexaoPostgres(db))
        return bcg_PlanoFirebird(db.databaseName(), sql);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("explain (analyze, costs off, timing off, summary off) ") + sql))
        return q.lastError().text();
    QStringList linhas;
    while (q.next())
        linhas.append(QStringLiteral("    ") + q.value(0).toString());
    return QStringLiteral("\n") + linhas.join(u'\n');
}

// The statement read bare, every row of it; the rows read.
int bcg_LerNua(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw EKoltErro(q.lastError().text() + QStringLiteral("\n") + sql);
    int linhas = 0;
    while (q.next())
        ++linhas;
    return linhas;
}

// Values the filters look for, of debts in the middle of the set, and the
// rows a few filters need that the generated set lacks, outside the clock:
// the streets of the origin inscriptions, a court number on one process, a
// batch of execution with a few debts.
struct TValoresBcg
{
    QString Origem;
    QString Referencia;
    QString Inscricao;
    QString Mestre;
    QString Processo;
    QString CNJ = QStringLiteral("0000123-45.2021.8.26.0100");
    int Devedor = -1;
    int Lote = 9000001;
};

// The generated debts carry no inscription number, master inscription,
// debtor or prescription date: every debt gets them, spread as a town's
// register spreads them (an inscription number per year, five debts per
// debtor, prescriptions over ten years), so that the plans meet the values
// a real register holds.
void bcg_ColunasDoCadastro()
{
    const bool postgres = ConexaoPostgres(QSqlDatabase::database(AliasPadrao, false));
    const QString prescricao = postgres ? QStringLiteral("timestamp '2015-01-01' + mod(D000, 3650) * interval '1 day'")
                                        : QStringLiteral("dateadd(mod(D000, 3650) day to timestamp '2015-01-01')");
    ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                  QStringLiteral("update KOLT_LDIVIDA set D017 = mod(D000, 100000) + 1, D028 = D020, D043 = D019, "
                                 "D011 = mod(D000, 200000) + 1, D069 = %1").arg(prescricao));
}

TValoresBcg bcg_Preparar()
{
    bcg_ColunasDoCadastro();
    TValoresBcg v;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D019, D017, D043, D011 from KOLT_LDIVIDA where D000 = "
                              "(select max(D000) / 2 from KOLT_LDIVIDA)"));
    c.Executar();
    if (c.Proximo()) {
        v.Referencia = c.Valor(0).toString();
        v.Origem = c.Valor(1).toString().trimmed();
        v.Inscricao = c.Valor(2).toString();
        v.Mestre = c.Valor(3).toString().trimmed();
        v.Devedor = c.Valor(4).isNull() ? -1 : c.Valor(4).toInt();
    }
    c.Query().finish();
    if (v.Mestre.isEmpty())
        v.Mestre = v.Origem;
    if (v.Devedor <= 0)
        v.Devedor = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(D011) from KOLT_LDIVIDA"), {}).toInt();
    const int execucao =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select max(ID_EXECUCAO) / 2 from KOLT_LDIVIDA where ID_EXECUCAO is not null"), {})
            .toInt();
    TConsulta p(AliasPadrao);
    p.Preparar(QStringLiteral("select PR_EXECUCAO, PR_EXECUCAO_ANO from KOLT_EXECUCAO where ID_EXECUCAO >= :E "
                              "order by ID_EXECUCAO"));
    p.Vincular(QStringLiteral("E"), execucao);
    p.Executar();
    if (p.Proximo())
        v.Processo = p.Valor(0).toString().trimmed() + u'/' + p.Valor(1).toString().trimmed();
    p.Query().finish();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set PROCESSO_CNJ = :CNJ where ID_EXECUCAO = "
                               "(select min(ID_EXECUCAO) from KOLT_EXECUCAO where ID_EXECUCAO >= :E)"),
                {{QStringLiteral("CNJ"), v.CNJ}, {QStringLiteral("E"), execucao}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE, ID_DIVIDA) select :L, D000 from KOLT_LDIVIDA "
                               "where D000 between :D and :D + 40"),
                {{QStringLiteral("L"), v.Lote}, {QStringLiteral("D"), v.Referencia.toInt()}});
    if (ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_VERSOES where MODULO = 'IPTU'"), {}).toInt()
        == 0)
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('IPTU', '1')"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from DRYX_IMOVEIS"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I002) "
                               "select min(D000), D019, mod(min(D000), 200000) + 1, mod(min(D000), 1000) + 1 "
                               "from KOLT_LDIVIDA where D001 = 'IPTU' and D019 is not null group by D019"),
                {});
    CriarIndicesDesempenho(AliasPadrao);
    RecalcularEstatisticas(AliasPadrao);
    return v;
}

struct TCasoBcg
{
    const char *Nome;
    TItemFiltroRapido Item;
};

TPedidoFiltroRapido bcg_Pedido(TItemFiltroRapido item, const TValoresBcg &v)
{
    TPedidoFiltroRapido pedido;
    pedido.Item = item;
    switch (item) {
    case TItemFiltroRapido::InscricaoOrigem: pedido.Valor = v.Origem; break;
    case TItemFiltroRapido::RefDivida: pedido.Valor = v.Referencia; break;
    case TItemFiltroRapido::InscricaoDivida: pedido.Valor = v.Inscricao; break;
    case TItemFiltroRapido::InscricaoMestre: pedido.Valor = v.Mestre; break;
    case TItemFiltroRapido::ProcessoExecucao: pedido.Valor = v.Processo; break;
    case TItemFiltroRapido::ProcessoCNJ: pedido.Valor = v.CNJ; break;
    case TItemFiltroRapido::LoteExecucao: pedido.Valor = QString::number(v.Lote); break;
    case TItemFiltroRapido::Endereco: {
        const QList<TModuloFiltro> modulos = TCadastroDividas::ModulosFiltro();
        for (int i = 0; i < modulos.size(); ++i)
            if (modulos[i].Codigo == QStringLiteral("IPTU"))
                pedido.Modulo = i;
        AcrescentarLogradouros(pedido.Logra, QStringLiteral("CAMPO"), {{500, QStringLiteral("Rua 500")}});
        break;
    }
    default: break;
    }
    pedido.Pessoa = v.Devedor;
    pedido.NomePessoa = QStringLiteral("Devedor");
    pedido.De = QDate(2020, 1, 1);
    pedido.Ate = QDate(2020, 1, 31);
    return pedido;
}

const TCasoBcg bcg_Casos[] = {
    {"Devedor", TItemFiltroRapido::Devedor},
    {"InscricaoDivida", TItemFiltroRapido::InscricaoDivida},
    {"InscricaoOrigem", TItemFiltroRapido::InscricaoOrigem},
    {"PesquisaTotal", TItemFiltroRapido::PesquisaTotal},
    {"RefDivida", TItemFiltroRapido::RefDivida},
    {"InscricaoMestre", TItemFiltroRapido::InscricaoMestre},
    {"CoResponsavel", TItemFiltroRapido::CoResponsavel},
    {"Endereco", TItemFiltroRapido::Endereco},
    {"ProcessoExecucao", TItemFiltroRapido::ProcessoExecucao},
    {"ProcessoCNJ", TItemFiltroRapido::ProcessoCNJ},
    {"LoteExecucao", TItemFiltroRapido::LoteExecucao},
    {"PeriodoPrescricao", TItemFiltroRapido::PeriodoPrescricao},
};

// The statement of the grid's first page, as the server receives it.
QString bcg_SentencaPagina(const TConjuntoDados &grade)
{
    const TDialeto dialeto = TDialeto::DaConexao(QSqlDatabase::database(AliasPadrao, false));
    return bcg_Padronizada(grade.SQL().trimmed() + u'\n' + dialeto.LimitaLinhas(qMax(grade.LinhasPorPagina(), 1)));
}

void bcg_Filtro(const TCasoBcg &caso, const TValoresBcg &valores)
{
    TCadastroDividas c;
    if (!c.Ativar())
        throw EKoltErro(QStringLiteral("o dicionário recusou o cadastro"));
    const TPedidoFiltroRapido pedido = bcg_Pedido(caso.Item, valores);
    std::vector<double> programa;
    std::vector<double> motor;
    int linhas = 0;
    for (int vez = 0; vez < bcg_Vezes; ++vez) {
        programa.push_back(bcg_Medir([&] {
            c.AplicarFiltroRapido(c.MontarFiltroRapido(pedido));
            TConjuntoDados *grade = c.Dic().GridDataSet();
            if (grade && !grade->Vazio())
                bcg_Chave = grade->Valor(QStringLiteral("D000"));
        }));
    }
    const QString sql = bcg_SentencaPagina(*c.Dic().GridDataSet());
    for (int vez = 0; vez < bcg_Vezes; ++vez)
        motor.push_back(bcg_Medir([&] { linhas = bcg_LerNua(sql); }));
    std::printf("  %-18s programa %8.1f ms   motor %8.1f ms   %4d linha(s)   plano: %s\n", caso.Nome,
                bcg_Mediana(programa), bcg_Mediana(motor), linhas, qPrintable(bcg_Plano(sql)));
    if (bcg_ComSentenca)
        std::printf("    %s\n", qPrintable(sql));
    std::fflush(stdout);
}

// "Localizar" of the row at a fraction of the register ("Pesquisa total"
// over the statuses ticked), the list read again before each.
// The register as the clerk leaves it before "Localizar": opened, the
// statuses ticked, "Pesquisa total" applied.
std::unique_ptr<TCadastroDividas> bcg_CadastroTotal(const QList<int> &status)
{
    auto c = std::make_unique<TCadastroDividas>();
    if (!c->Ativar())
        throw EKoltErro(QStringLiteral("o dicionário recusou o cadastro"));
    c->DefinirStatus(status);
    TPedidoFiltroRapido pedido;
    pedido.Item = TItemFiltroRapido::PesquisaTotal;
    c->AplicarFiltroRapido(c->MontarFiltroRapido(pedido));
    return c;
}

// With contada, the rows counted first, as the window's grid counts them
// once its first page is shown (the count not timed). The row must be the
// one looked for, in its place once the grid's count ran (not timed).
void bcg_Localizar(const char *nome, double fracao, const QList<int> &status, bool contada)
{
    const QString sql = bcg_Padronizada(bcg_CadastroTotal(status)->Dic().GridDataSet()->SQL());
    const qlonglong total =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from (%1\n) q").arg(sql), {}).toLongLong();
    const qlonglong posicao = qMin<qlonglong>(total - 1, qlonglong(double(total) * fracao));
    const TDialeto dialeto = TDialeto::DaConexao(QSqlDatabase::database(AliasPadrao, false));
    const QVariant chave =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select q.D000 from (%1\n%2) q").arg(sql, dialeto.LimitaLinhas(1, int(posicao))),
                      {});
    std::vector<double> tempos;
    bool achou = true;
    for (int vez = 0; vez < bcg_Vezes; ++vez) {
        const std::unique_ptr<TCadastroDividas> c = bcg_CadastroTotal(status);
        TConjuntoDados *grade = c->Dic().GridDataSet();
        if (contada)
            grade->Quantidade();
        tempos.push_back(bcg_Medir([&] { achou = grade->Localizar(QStringLiteral("D000"), chave) && achou; }));
        // Before the count the row may stand in a place of its own until
        // the grid's count comes, in the event loop: then it is in its own.
        QCoreApplication::processEvents();
        achou = achou && grade->Linha() == posicao && grade->Valor(QStringLiteral("D000")) == chave;
    }
    std::printf("  %-30s %8.1f ms   linha %lld de %lld%s\n", nome, bcg_Mediana(tempos), posicao, total,
                achou ? "" : "   NÃO ENCONTRADA NO LUGAR");
    std::fflush(stdout);
}

void bcg_Servidor(const char *nome, const std::function<void()> &abrirCopia)
{
    abrirCopia();
    Info.Modulo = QStringLiteral("KOLT");
    const TValoresBcg valores = bcg_Preparar();
    std::printf("%s: carga %s\n", nome, qPrintable(ComparacaoBench::CargaMaquina()));
    for (const TCasoBcg &caso : bcg_Casos) {
        if (!bcg_SoCasos.isEmpty() && !QString::fromLatin1(caso.Nome).contains(bcg_SoCasos))
            continue;
        try {
            bcg_Filtro(caso, valores);
        } catch (const EKoltErro &erro) {
            std::printf("  %-18s ERRO %s\n", caso.Nome, qPrintable(erro.Mensagem()));
        }
    }
    if (bcg_SoCasos.isEmpty() || QStringLiteral("Localizar").contains(bcg_SoCasos)) {
        try {
            // The debts in agreement: a fifth of the set.
            for (const bool contada : {true, false}) {
                std::printf("  %s\n", contada ? "depois da contagem da grade" : "sem a contagem da grade");
                bcg_Localizar("Localizar 9/10 (Em Acordo)", 0.9, {1}, contada);
                bcg_Localizar("Localizar ultima (Em Acordo)", 1.0, {1}, contada);
                bcg_Localizar("Localizar 9/10 (padrao)", 0.9, {0, 1, 2, 6}, contada);
            }
        } catch (const EKoltErro &erro) {
            std::printf("  Localizar ERRO %s\n", qPrintable(erro.Mensagem()));
        }
    }
    std::printf("%s: carga %s\n", nome, qPrintable(ComparacaoBench::CargaMaquina()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QStringLiteral("--filtro=")))
            bcg_SoCasos = arg.mid(9);
        else if (arg == QStringLiteral("--sem-plano"))
            bcg_ComPlano = false;
        else if (arg == QStringLiteral("--sentenca"))
            bcg_ComSentenca = true;
    }
    if (const int vezes = qEnvironmentVariableIntValue("KOLT_BENCH_VEZES"); vezes > 0)
        bcg_Vezes = vezes;
    const TOpcoesGerador opcoes{DividasBench(1000000), 1, false, false};
    std::printf("%d dívidas, mediana de %d vezes\n", opcoes.Dividas, bcg_Vezes);
    try {
        const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_reg"));
        if (banco.Firebird())
            bcg_Servidor("Firebird", [&] { banco.AbrirCopiaFirebird(); });
        if (banco.Postgres())
            bcg_Servidor("PostgreSQL", [&] { banco.AbrirCopiaPostgres(); });
    } catch (const EKoltErro &erro) {
        std::printf("ERRO %s\n", qPrintable(erro.Mensagem()));
        return 1;
    }
    return 0;
}
