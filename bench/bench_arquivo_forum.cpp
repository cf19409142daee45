// The court send file of a pre-filed batch and the import of its return
// file against the engine's own speed, on an embedded Firebird file, and on
// PostgreSQL too when KOLT_TEST_PG names a server, over the debt
// generator's set with its execution data (about one process per ten
// debts), all its processes gathered before the clock into one pre-filed
// batch with forum protocols:
//   - the send file "EXPREF.txt" of the batch, beside the bare baseline of
//     its rows: the same debt list, execution, CDA and debtor queries run
//     bare (prepared once, forward only) and the same number of bytes
//     written to a file;
//   - the import of a return file of one 185-character line per process,
//     beside the bare baseline: the file's lines split and the same
//     execution and debt columns updated by batched statements (execBatch)
//     in one transaction.
// Each starts from its own copy of the set.
//   ninja -C build/rel kolt_bench_arquivo_forum && build/rel/bench/kolt_bench_arquivo_forum
// items_per_second counts processes per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "ArquivoForum.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ProcedimentosZEQ.h"
#include "RetornoForum.h"
#include "Win1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int baf_Dividas = 100000;
constexpr quint32 baf_Semente = 1;
constexpr int baf_Ano = 2026;

using TAbrirCopia = std::function<void()>;

const TBancoGeradoBench *baf_Banco = nullptr;

void baf_Executar(const QString &sql)
{
    ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), sql);
}

// What the program's start and upgrade give every database and the
// generated set lacks (the named locks' table, the address procedures, the
// client row), and the batch: every process of the set in one pre-filed
// batch, in status 2 with a forum protocol of the year, and its debts as
// the batch's items. Returns the batch.
int baf_Preparar()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        baf_Executar(QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                    "constraint PK_UVE_TRAVAS primary key (NOME))"));
    ProcedimentosZEQ::PROC_DRYX_ENDERECOS();
    ProcedimentosZEQ::PROC_KOLT_ENDERECOS();
    TTransacao unidade(AliasPadrao);
    const int municipio = ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(CODIGO_MUNICIPIO) from UVE_MUNICIPIOS"), {})
                              .toInt();
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_CLIENTES"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO, ENDERECO, BAIRRO, CEP) "
                               "values ('Prefeitura', :M, 'RUA X, 123', 'CENTRO', '12345678')"),
                {{QStringLiteral("M"), municipio}});
    const int lote = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_LOTE), 0) + 1 from ZEQ_LOTE"), {})
                         .toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, STATUS, DESCRICAO, TIPO_EXECUCAO) "
                               "values (:L, 'KOLT', 1, 1, 'Lote do fórum', '1')"),
                {{QStringLiteral("L"), lote}});
    const int item = ValorUnicoSQL(AliasPadrao,
                                   QStringLiteral("select coalesce(max(ID_LOTE_ITENS), 0) from ZEQ_LOTE_INSCRICOES"), {})
                         .toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE_ITENS, ID_LOTE, MODULO, ID_DIVIDA) "
                               "select D000 + :ITEM, :L, D001, D000 from KOLT_LDIVIDA where ID_EXECUCAO is not null"),
                {{QStringLiteral("ITEM"), item}, {QStringLiteral("L"), lote}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = :L, STATUS = 2, PT_FORUM = 500000 + ID_EXECUCAO, "
                               "PT_FORUM_ANO = :ANO, PR_EXECUCAO = null, PROCESSO_CNJ = null"),
                {{QStringLiteral("L"), lote}, {QStringLiteral("ANO"), baf_Ano}});
    unidade.Confirmar();
    return lote;
}

int baf_Processos()
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from KOLT_EXECUCAO"), {}).toInt();
}

void BM_Arquivo(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    const int lote = baf_Preparar();
    QTemporaryDir pasta;
    TOpcoesArquivoForum opcoes;
    opcoes.Lote = lote;
    opcoes.Pasta = pasta.path();
    opcoes.Usuario = 1;
    TResultadoArquivoForum resultado;
    for (auto _ : state) {
        try {
            resultado = TArquivoForum::GeraArquivo(opcoes, nullptr);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem().left(200)));
        }
    }
    state.counters["blocos"] = resultado.Blocos;
    state.counters["bytes"] = double(QFile(resultado.Arquivo).size());
    state.SetItemsProcessed(state.iterations() * baf_Processos());
}

// The same reads bare, and 421 bytes a record written.
void BM_NuaArquivo(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    const int lote = baf_Preparar();
    QTemporaryDir pasta;
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QByteArray registro = QByteArray(419, ' ') + QByteArrayLiteral("\r\n");
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile arquivo(pasta.filePath(QStringLiteral("EXPREF.txt")));
        arquivo.open(QIODevice::WriteOnly);
        QSqlQuery lista(db), execucao(db), cdas(db), detalhe(db);
        for (QSqlQuery *q : {&lista, &execucao, &cdas, &detalhe})
            q->setForwardOnly(true);
        lista.prepare(QStringLiteral(
            "select b.D000, b.D019, b.ID_EXECUCAO, b.D010, b.D001, b.D067, a.MODULO from ZEQ_LOTE_INSCRICOES a "
            "join KOLT_LDIVIDA b on (b.D000 = a.ID_DIVIDA) join KOLT_EXECUCAO e on (e.ID_EXECUCAO = b.ID_EXECUCAO) "
            "where a.ID_LOTE = ? order by e.PT_FORUM, e.PT_FORUM_ANO, b.D019, b.D004, b.D045, b.D010 desc"));
        execucao.prepare(QStringLiteral(
            "select e.PT_FORUM, e.PT_FORUM_ANO, p.NR_OAB, p.UF_OAB, p.NOME from KOLT_EXECUCAO e "
            "left join KOLT_PROCURADORES p on (p.ID_PROCURADOR = e.ID_PROCURADOR) where e.ID_EXECUCAO = ?"));
        cdas.prepare(QStringLiteral(
            "select b.D001, b.D017, b.D010, b.D014, b.D028, b.D000 from KOLT_LDIVIDA b where b.ID_EXECUCAO = ? "
            "order by b.D045, b.D010 desc"));
        detalhe.prepare(QStringLiteral(
            "select p.NOME_RAZAO, f.CPF, f.RG_NUMERO, j.CNPJ, p.ID_TP_ENTIDADE, k.ENDERECO_ENTREGA, k.NUMERO_ENTREGA, "
            "k.COMPLEMENTO_ENTREGA, k.BAIRRO_ENTREGA, k.CODIGO_TJRJ, k.ESTADO_ENTREGA, k.CEP_ENTREGA "
            "from PROC_KOLT_ENDERECOS(cast(? as char(20)), cast(? as char(4))) k "
            "left join ROJ_PESSOA p on (p.ID_PESSOA = ?) "
            "left join ROJ_PESSOA_FISICA f on (f.ID_PESSOA_FISICA = p.ID_PESSOA) "
            "left join ROJ_PESSOA_JURIDICA j on (j.ID_PESSOA_JURIDICA = p.ID_PESSOA)"));
        lista.addBindValue(lote);
        lista.exec();
        struct TLinha { QString Inscricao; int Execucao; QString Modulo; int Devedor; };
        QList<TLinha> linhas;
        QSet<int> noLote;
        while (lista.next()) {
            linhas.append({lista.value(1).toString(), lista.value(2).toInt(), lista.value(4).toString().trimmed(),
                           lista.value(5).toInt()});
            if (lista.value(6).toString().trimmed() == linhas.last().Modulo)
                noLote.insert(lista.value(0).toInt());
        }
        for (int i = 0; i < linhas.size(); ++i) {
            const TLinha &l = linhas.at(i);
            if (i + 1 < linhas.size() && linhas.at(i + 1).Inscricao == l.Inscricao
                && linhas.at(i + 1).Execucao == l.Execucao)
                continue;
            execucao.addBindValue(l.Execucao);
            execucao.exec();
            execucao.next();
            cdas.addBindValue(l.Execucao);
            cdas.exec();
            int registros = 3;   // 00, 02, 06
            while (cdas.next())
                if (noLote.contains(cdas.value(5).toInt()))
                    ++registros;
            const bool porImovel = l.Modulo == QStringLiteral("IPTU") || l.Modulo == QStringLiteral("PONF")
                                   || l.Modulo == QStringLiteral("BLQ");
            detalhe.addBindValue(porImovel ? l.Inscricao : QString::number(l.Devedor));
            detalhe.addBindValue(l.Modulo);
            detalhe.addBindValue(l.Devedor);
            detalhe.exec();
            while (detalhe.next())
                registros += 2;
            for (int r = 0; r < registros; ++r)
                bytes += arquivo.write(registro);
        }
        arquivo.close();
    }
    state.counters["bytes"] = double(bytes) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * baf_Processos());
}

// One 185-character return line per process of the batch.
QString baf_Retorno(const QString &pasta)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("retorno.txt"));
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO, PT_FORUM, PT_FORUM_ANO from KOLT_EXECUCAO order by ID_EXECUCAO"));
    consulta.Executar();
    while (consulta.Proximo()) {
        const int id = consulta.Valor(0).toInt();
        const QString linha = QStringLiteral("[%1][%2][%3][%4-56.%5.8.26.0100][01.%6.%5.%7][%8][10/04/2026][14:30][%9]")
                                  .arg(QString(20, QLatin1Char('0')))
                                  .arg(consulta.Valor(1).toInt(), 6, 10, QLatin1Char('0'))
                                  .arg(consulta.Valor(2).toInt(), 4, 10, QLatin1Char('0'))
                                  .arg(id % 10000000, 7, 10, QLatin1Char('0'))
                                  .arg(baf_Ano)
                                  .arg(id % 9 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(id % 1000000, 6, 10, QLatin1Char('0'))
                                  .arg(QStringLiteral("VARA DAS EXECUÇÕES FISCAIS").leftJustified(60))
                                  .arg(QString(20, QLatin1Char(' ')));
        arquivo.write(ParaWin1252(linha) + QByteArrayLiteral("\r\n"));
    }
    return caminho;
}

void BM_Retorno(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    baf_Preparar();
    QTemporaryDir pasta;
    const QString arquivo = baf_Retorno(pasta.path());
    TResultadoRetorno resultado;
    for (auto _ : state) {
        try {
            resultado = TRetornoForum::Importar(arquivo, nullptr);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem().left(200)));
        }
    }
    state.counters["gravadas"] = resultado.Gravadas;
    state.SetItemsProcessed(state.iterations() * resultado.TotalArquivo);
}

// The lines split and the same columns written by batched statements.
void BM_NuaRetorno(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    baf_Preparar();
    QTemporaryDir pasta;
    const QString caminho = baf_Retorno(pasta.path());
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qsizetype quantas = 0;
    for (auto _ : state) {
        QFile arquivo(caminho);
        arquivo.open(QIODevice::ReadOnly);
        QVariantList protocolo, ano, processo, processoAno, cnj, momento, vara;
        const QDateTime agora = QDateTime::currentDateTime();
        while (!arquivo.atEnd()) {
            const QString linha = QString::fromLatin1(arquivo.readLine()).trimmed();
            const QStringList campos = linha.split(QLatin1Char('['));
            if (campos.size() < 6)
                continue;
            protocolo.append(campos.at(2).chopped(1).toInt());
            ano.append(campos.at(3).chopped(1).toInt());
            const QString numero = campos.at(4).chopped(1);
            cnj.append(numero);
            const QStringList ordem = campos.at(5).chopped(1).split(QLatin1Char('.'));
            processo.append(ordem.value(3));
            processoAno.append(ordem.value(2).toInt());
            vara.append(1);
            momento.append(agora);
        }
        quantas = protocolo.size();
        db.transaction();
        // Each line's process, found by its protocol.
        QVariantList execucoes;
        QSqlQuery busca(db);
        busca.setForwardOnly(true);
        busca.prepare(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where PT_FORUM = ? and PT_FORUM_ANO = ?"));
        for (qsizetype i = 0; i < quantas; ++i) {
            busca.addBindValue(protocolo.at(i));
            busca.addBindValue(ano.at(i));
            busca.exec();
            execucoes.append(busca.next() ? busca.value(0) : QVariant(0));
        }
        const bool certo =
            LoteNuo(db,
                    QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = ?, PR_EXECUCAO = ?, PR_EXECUCAO_ANO = ?, "
                                   "STATUS = 0, ID_VARA = ?, ID_CARTORIO = 0, PROCESSO_CNJ = ? where ID_EXECUCAO = ?"),
                    {momento, processo, processoAno, vara, cnj, execucoes})
            && LoteNuo(db, QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where ID_EXECUCAO = ?"), {execucoes});
        if (!certo)
            state.SkipWithError("a escrita nua falhou");
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * quantas);
}

void baf_Registrar(const char *nome, const TAbrirCopia &abrir)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [&abrir](const std::string &titulo, void (*funcao)(benchmark::State &, const TAbrirCopia *)) {
        benchmark::RegisterBenchmark(titulo.c_str(), [funcao, &abrir](benchmark::State &s) { funcao(s, &abrir); })
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    registrar("BM_NuaArquivo" + sufixo, &BM_NuaArquivo);
    registrar("BM_Arquivo" + sufixo, &BM_Arquivo);
    registrar("BM_NuaRetorno" + sufixo, &BM_NuaRetorno);
    registrar("BM_Retorno" + sufixo, &BM_Retorno);
}

const TAbrirCopia baf_Firebird = [] { baf_Banco->AbrirCopiaFirebird(); };
const TAbrirCopia baf_Postgres = [] { baf_Banco->AbrirCopiaPostgres(); };

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    Info.Data = QDate(baf_Ano, 6, 1);
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        baf_Dividas = dividas;

    TOpcoesGerador opcoes{baf_Dividas, baf_Semente, false};
    opcoes.Execucoes = true;
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_arquivo_forum"));
    baf_Banco = &banco;
    baf_Registrar("Firebird", baf_Firebird);
    if (banco.Postgres())
        baf_Registrar("Postgres", baf_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
