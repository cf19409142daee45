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
//   - the Rio de Janeiro court's tab-separated send file of the same
//     batch, beside the same execution, debtor, address and CDA rows read
//     bare and the same lines written;
//   - the import of its return file, one line per process, beside the
//     bare baseline as above;
//   - the manual filing of up to 10,000 of the batch's processes, still in
//     status 2, under a new court number, and as sub-executions of a number
//     the court has (each reads the highest one under the number's lock, so
//     that run grows with the square of the processes under one number),
//     beside the bare read of each process's batch and batched writes of
//     what it stores; these two run through ComparacaoBench.h, program and
//     bare runs alternating, first (KOLT_BENCH_SO_PARES set: only them).
// Each starts from its own copy of the set.
//   ninja -C build/rel kolt_bench_arquivo_forum && build/rel/bench/kolt_bench_arquivo_forum
// items_per_second counts processes per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesDividaBench.h"
#include "ComparacaoBench.h"
#include "AjuizamentoManual.h"
#include "ArquivoForum.h"
#include "ArquivoForumRJ.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "GeradorExecucoes.h"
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

// Used when KOLT_BENCH_DIVIDAS is unset, zero, negative or not a number. main may overwrite it
// once, before the generator options are built from it; changing it later has no effect on the
// set.
int baf_Dividas = 100000;
constexpr quint32 baf_Semente = 1;
// The year ties the set together: it is stored as the protocol year, written into the return files
// and used for the session date. The CNJ numbers of the manual filing spell 2026 out by hand, so a
// new year here must be carried into those two literals too.
constexpr int baf_Ano = 2026;

using TAbrirCopia = std::function<void()>;

// Not owned: it points at the bank object that lives in main. main sets it before any function
// that opens a copy can run, and it stays valid until main returns.
const TBancoGeradoBench *baf_Banco = nullptr;

// Runs statement text without bound values on the default connection. The false argument tells Qt
// not to open the connection by itself, so a copy of the set must already have been opened.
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
    // The check lets the preparation run on a copy that already has the table, where a second
    // create would fail.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        baf_Executar(QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                    "constraint PK_UVE_TRAVAS primary key (NOME))"));
    // The bare baselines select from both procedures, PROC_KOLT_ENDERECOS for the send file and
    // PROC_DRYX_ENDERECOS for the Rio one, so both must exist before any of those queries is
    // prepared.
    ProcedimentosZEQ::PROC_DRYX_ENDERECOS();
    ProcedimentosZEQ::PROC_KOLT_ENDERECOS();
    // From here to Confirmar the client, the batch, its items and the changed processes are
    // written as one unit.
    TTransacao unidade(AliasPadrao);
    // The lowest code serves as any municipality that really exists, so the client row points at a
    // valid one.
    const int municipio = ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(CODIGO_MUNICIPIO) from UVE_MUNICIPIOS"), {})
                              .toInt();
    // Emptying the table first leaves exactly one client row after the insert. baf_PrepararRJ
    // counts on that when it updates the client without a where clause.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_CLIENTES"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO, ENDERECO, BAIRRO, CEP) "
                               "values ('Prefeitura', :M, 'RUA X, 123', 'CENTRO', '12345678')"),
                {{QStringLiteral("M"), municipio}});
    // coalesce covers an empty table: no batches gives 0 + 1 = 1, and a highest batch of 7 gives
    // 8.
    const int lote = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_LOTE), 0) + 1 from ZEQ_LOTE"), {})
                         .toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, STATUS, DESCRICAO, TIPO_EXECUCAO) "
                               "values (:L, 'KOLT', 1, 1, 'Lote do fórum', '1')"),
                {{QStringLiteral("L"), lote}});
    // This is the highest item key in use, without adding 1, because the insert below adds each
    // debt's own key to it. With a base of 250, debt 1 becomes item 251 and debt 9 becomes item
    // 259, so the new keys stay apart from the old ones as long as debt keys are positive.
    const int item = ValorUnicoSQL(AliasPadrao,
                                   QStringLiteral("select coalesce(max(ID_LOTE_ITENS), 0) from ZEQ_LOTE_INSCRICOES"), {})
                         .toInt();
    // Only debts that belong to a process become items. MODULO is copied from the debt itself,
    // which is what lets the bare send file match an item's module with its debt's module and
    // count every one of them.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE_ITENS, ID_LOTE, MODULO, ID_DIVIDA) "
                               "select D000 + :ITEM, :L, D001, D000 from KOLT_LDIVIDA where ID_EXECUCAO is not null"),
                {{QStringLiteral("ITEM"), item}, {QStringLiteral("L"), lote}});
    // There is no where clause, so every process of the set joins the batch. Adding 500000 gives
    // each process its own protocol, six digits wide for keys below 500000: process 42 gets
    // 500042. The court number and CNJ are cleared so that the processes look not yet filed.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = :L, STATUS = 2, PT_FORUM = 500000 + ID_EXECUCAO, "
                               "PT_FORUM_ANO = :ANO, PR_EXECUCAO = null, PROCESSO_CNJ = null"),
                {{QStringLiteral("L"), lote}, {QStringLiteral("ANO"), baf_Ano}});
    unidade.Confirmar();
    return lote;
}

// Counts the whole table, which equals the processes of the batch because baf_Preparar moved them
// all into it. It is called after the timed loop, so the count costs no measured time.
int baf_Processos()
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from KOLT_EXECUCAO"), {}).toInt();
}

// Opening the copy and preparing the batch stay outside the loop, so only GeraArquivo is on the
// clock. On a failure the run is marked as an error and resultado keeps its default values; with
// one iteration registered there is no further pass to break out of.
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
    // QFile reads the size from the path without opening the file.
    state.counters["bytes"] = double(QFile(resultado.Arquivo).size());
    state.SetItemsProcessed(state.iterations() * baf_Processos());
}

// The same reads bare, and 421 bytes a record written.
void BM_NuaArquivo(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    // The same preparation as the program's side, so both sides read the same rows.
    const int lote = baf_Preparar();
    QTemporaryDir pasta;
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    // 419 blanks plus CR and LF make the 421 bytes. The content does not matter here, only the
    // amount written.
    const QByteArray registro = QByteArray(419, ' ') + QByteArrayLiteral("\r\n");
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile arquivo(pasta.filePath(QStringLiteral("EXPREF.txt")));
        arquivo.open(QIODevice::WriteOnly);
        QSqlQuery lista(db), execucao(db), cdas(db), detalhe(db);
        // Forward only has to be set before a query is executed. It spares the driver from keeping
        // rows already passed, and none of the loops below ever steps back.
        for (QSqlQuery *q : {&lista, &execucao, &cdas, &detalhe})
            q->setForwardOnly(true);
        // Ordering by protocol and then by inscription keeps the rows of one process and
        // inscription next to each other. The loop over linhas finds the end of a group by
        // comparing neighbours, so another order would split groups and inflate the record count.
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
        // The casts give the two procedure arguments a definite type, which a bare placeholder
        // would not have. The three values bind in this order: inscription or debtor key, module,
        // debtor key.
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
        // Keys of the debts whose batch item carries the same module as the debt. The CDA query
        // reads all debts of a process, and this set then picks those that count as records.
        QSet<int> noLote;
        // The whole list is read into memory first, because the next loop has to look one row
        // ahead. Modules are trimmed on both sides of the comparison, so blank padding cannot make
        // equal ones differ.
        while (lista.next()) {
            linhas.append({lista.value(1).toString(), lista.value(2).toInt(), lista.value(4).toString().trimmed(),
                           lista.value(5).toInt()});
            if (lista.value(6).toString().trimmed() == linhas.last().Modulo)
                noLote.insert(lista.value(0).toInt());
        }
        for (int i = 0; i < linhas.size(); ++i) {
            const TLinha &l = linhas.at(i);
            // Skips every row but the last of its group. For the rows (A, 7), (A, 7), (B, 7) the
            // first is skipped and the second and third are worked on, so a process with debts
            // under two inscriptions is written twice.
            if (i + 1 < linhas.size() && linhas.at(i + 1).Inscricao == l.Inscricao
                && linhas.at(i + 1).Execucao == l.Execucao)
                continue;
            execucao.addBindValue(l.Execucao);
            execucao.exec();
            execucao.next();
            cdas.addBindValue(l.Execucao);
            cdas.exec();
            // A group has these three fixed records, one more for each debt in noLote and two for
            // each address row. With four debts and one address row that is 3 + 4 + 2 = 9 records,
            // or 9 x 421 = 3,789 bytes.
            int registros = 3;   // 00, 02, 06
            while (cdas.next())
                if (noLote.contains(cdas.value(5).toInt()))
                    ++registros;
            // These three modules look the address up by the debt's inscription; the others use
            // the debtor's key as text.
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
    // bytes grows over all iterations, so it is divided back to the size of one file.
    state.counters["bytes"] = double(bytes) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * baf_Processos());
}

// One 185-character return line per process of the batch.
QString baf_Retorno(const QString &pasta)
{
    // The protocols are read back from the database, so baf_Preparar must have run before this
    // function; otherwise the lines would not match the batch.
    const QString caminho = QDir(pasta).filePath(QStringLiteral("retorno.txt"));
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO, PT_FORUM, PT_FORUM_ANO from KOLT_EXECUCAO order by ID_EXECUCAO"));
    consulta.Executar();
    while (consulta.Proximo()) {
        const int id = consulta.Valor(0).toInt();
        // The cuts below expect 20 bare digits and put the punctuation between groups of 7, 2, 4,
        // 1, 2 and 4, which makes 25 characters.
        const QString cnj = NumeroCNJGerado(id, baf_Ano, 100);
        // Each arg call fills the lowest marker still left, so the calls follow the marker numbers
        // and not their place in the text: %6 stands before %5. Process 42 of 2026 gets
        // [500042][2026] and [01.07.2026.000042], since 42 % 9 + 1 = 7. The nine fields with their
        // brackets take 22 + 8 + 6 + 27 + 19 + 62 + 12 + 7 + 22 = 185 characters.
        const QString linha = QStringLiteral("[%1][%2][%3][%4][01.%6.%5.%7][%8][10/04/2026][14:30][%9]")
                                  .arg(QString(20, QLatin1Char('0')))
                                  .arg(consulta.Valor(1).toInt(), 6, 10, QLatin1Char('0'))
                                  .arg(consulta.Valor(2).toInt(), 4, 10, QLatin1Char('0'))
                                  .arg(QStringLiteral("%1-%2.%3.%4.%5.%6")
                                           .arg(cnj.mid(0, 7), cnj.mid(7, 2), cnj.mid(9, 4), cnj.mid(13, 1),
                                                cnj.mid(14, 2), cnj.mid(16, 4)))
                                  .arg(baf_Ano)
                                  .arg(id % 9 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(id % 1000000, 6, 10, QLatin1Char('0'))
                                  .arg(QStringLiteral("VARA DAS EXECUÇÕES FISCAIS").leftJustified(60))
                                  .arg(QString(20, QLatin1Char(' ')));
        // In Windows-1252 each accented letter is one byte, so the 185 characters are also 185
        // bytes. UTF-8 would make the line longer and shift every position after the court's name.
        // CR and LF come on top of the 185.
        arquivo.write(ParaWin1252(linha) + QByteArrayLiteral("\r\n"));
    }
    // The local QFile closes when the function returns, which flushes the last buffered lines
    // before the caller opens the file by this path.
    return caminho;
}

// The return file is made from the prepared batch before the loop starts, so the clock covers only
// the import. The rate counts the file's lines as reported by the import, while the counter
// gravadas shows how many of them it recorded.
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

// A return line's values as the bare baseline writes them.
struct TRetornoNuo
{
    // The two bare readers fill different fields. The first court's reader leaves Vara at 1 and
    // Cartorio at 0, as its lines are not searched for them; the Rio reader sets both but leaves
    // CNJ unset and puts the whole court number in Processo.
    int Protocolo = 0;
    int Ano = 0;
    QString Processo;
    int ProcessoAno = 0;
    QString CNJ;
    int Vara = 1;
    int Cartorio = 0;
};

// The lines' processes found by their protocols and the same execution
// and debt columns written by batched statements in one transaction.
qsizetype baf_GravarRetornoNuo(benchmark::State &state, const QList<TRetornoNuo> &linhas)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    // One list per column, where the same position in all lists belongs to the same return line. A
    // batched statement needs them equally long, so every pass of the loop must append to each
    // one.
    QVariantList execucoes, momento, processo, processoAno, vara, cartorio, cnj;
    // A single moment for all lines, taken once instead of once per row.
    const QDateTime agora = QDateTime::currentDateTime();
    db.transaction();
    QSqlQuery busca(db);
    busca.setForwardOnly(true);
    busca.prepare(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where PT_FORUM = ? and PT_FORUM_ANO = ?"));
    for (const TRetornoNuo &linha : linhas) {
        busca.addBindValue(linha.Protocolo);
        busca.addBindValue(linha.Ano);
        busca.exec();
        // A protocol that is not found adds 0 instead of dropping the line, which keeps the lists
        // aligned. The updates for that line then match no row, as long as no process has key 0.
        execucoes.append(busca.next() ? busca.value(0) : QVariant(0));
        momento.append(agora);
        processo.append(linha.Processo);
        processoAno.append(linha.ProcessoAno);
        vara.append(linha.Vara);
        cartorio.append(linha.Cartorio);
        cnj.append(linha.CNJ);
    }
    // The lists are passed in the order of the placeholders, which is not the order they are
    // filled in: execucoes comes last because the where clause does. The && keeps the debts from
    // being touched when the update of the processes has failed.
    const bool certo =
        LoteNuo(db,
                QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = ?, PR_EXECUCAO = ?, PR_EXECUCAO_ANO = ?, "
                               "STATUS = 0, ID_VARA = ?, ID_CARTORIO = ?, PROCESSO_CNJ = ? where ID_EXECUCAO = ?"),
                {momento, processo, processoAno, vara, cartorio, cnj, execucoes})
        && LoteNuo(db, QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where ID_EXECUCAO = ?"), {execucoes});
    if (!certo)
        state.SkipWithError("a escrita nua falhou");
    db.commit();
    // Counts every line passed in, also those whose protocol was not found.
    return linhas.size();
}

// The lines split and the same columns written by batched statements.
void BM_NuaRetorno(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    baf_Preparar();
    QTemporaryDir pasta;
    const QString caminho = baf_Retorno(pasta.path());
    qsizetype quantas = 0;
    for (auto _ : state) {
        // Opening, reading and splitting the file belong to the timed work, since the import it is
        // compared with also starts from the path.
        QFile arquivo(caminho);
        arquivo.open(QIODevice::ReadOnly);
        QList<TRetornoNuo> linhas;
        while (!arquivo.atEnd()) {
            // Only digits and punctuation are taken from the line, so reading it as Latin-1 loses
            // nothing the run uses.
            const QString linha = QString::fromLatin1(arquivo.readLine()).trimmed();
            // The line begins with a bracket, so field 0 is empty and the first bracketed value is
            // field 1. Each field still ends in its closing bracket, which chopped(1) takes off:
            // "500042]" becomes 500042.
            const QStringList campos = linha.split(QLatin1Char('['));
            // A blank or short line is passed over; without this check, at(5) could reach beyond
            // the list.
            if (campos.size() < 6)
                continue;
            TRetornoNuo valores;
            valores.Protocolo = campos.at(2).chopped(1).toInt();
            valores.Ano = campos.at(3).chopped(1).toInt();
            valores.CNJ = campos.at(4).chopped(1);
            // "01.07.2026.000042" splits into four parts: part 3 is the process number, kept as
            // text so its leading zeros survive, and part 2 is the year. value() gives an empty
            // text, not an access out of range, when a part is absent.
            const QStringList ordem = campos.at(5).chopped(1).split(QLatin1Char('.'));
            valores.Processo = ordem.value(3);
            valores.ProcessoAno = ordem.value(2).toInt();
            linhas.append(valores);
        }
        quantas = baf_GravarRetornoNuo(state, linhas);
    }
    state.SetItemsProcessed(state.iterations() * quantas);
}

// The batch as a Rio de Janeiro client sends it: the client in an RJ
// municipality with its court code, the DRYX schema of 6.7, every tribute
// with the court's code and a UFIR value in force.
int baf_PrepararRJ()
{
    // The common batch has to come first, because this function only changes the client row and
    // settings around it.
    const int lote = baf_Preparar();
    TTransacao unidade(AliasPadrao);
    const int municipio =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(CODIGO_MUNICIPIO) from UVE_MUNICIPIOS where UF = 'RJ'"), {})
            .toInt();
    // The bare send file writes this 33 in its file name and in its first line as literals, so the
    // value must be changed in all these places together.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_MUNICIPIOS set CODIGO_TJRJ = 33 where CODIGO_MUNICIPIO = :M"),
                {{QStringLiteral("M"), municipio}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_CLIENTES set CODIGO_MUNICIPIO = :M, CGC = '12.345.678/0001-95'"),
                {{QStringLiteral("M"), municipio}});
    // Every tribute gets the same code, so no debt of the batch is left without one.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_TRIBUTOS set ID_TRIBUTO_TJRJ = 9"), {});
    // Delete and insert leave one DRYX version row, whatever the generated set held.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_VERSOES where MODULO = 'DRYX'"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('DRYX', '6.000007')"), {});
    // Replacing all UFIR rows leaves a single value, valid from 2000 and so in force on the
    // session date of 2026. The bare baseline divides by the same 2.5 as a literal.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_VALOR_UF where SIGLA = 'UFIR'"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_VALOR_UF (SIGLA, VIGENCIA, VALOR) values ('UFIR', '2000-01-01', 2.5)"), {});
    unidade.Confirmar();
    return lote;
}

// Like the first send file, with the Rio preparation in front. The rate uses the number of
// processes the generator reports having sent, not a count of the table.
void BM_ArquivoRJ(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    const int lote = baf_PrepararRJ();
    TAcessosBench acessos;
    QTemporaryDir pasta;
    TResultadoArquivoRJ resultado;
    for (auto _ : state) {
        try {
            resultado = TArquivoForumRJ::GeraArquivoRJ(lote, pasta.path(), TEstadoArquivoForum(), nullptr);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem().left(200)));
        }
    }
    state.counters["cdas"] = resultado.CDAs;
    state.counters["bytes"] = double(QFile(resultado.Arquivo).size());
    state.SetItemsProcessed(state.iterations() * resultado.Execucoes);
}

// The same rows read bare (prepared once, forward only) and the same lines
// written: per execution its key, debtor, addresses, origin, street and
// CDAs.
void BM_NuaArquivoRJ(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    const int lote = baf_PrepararRJ();
    QTemporaryDir pasta;
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 bytes = 0;
    int execucoes = 0;
    for (auto _ : state) {
        QFile arquivo(pasta.filePath(QStringLiteral("execfiscal33.txt")));
        arquivo.open(QIODevice::WriteOnly);
        // Each field is closed by a tab, the last one included: the fields 1 and 33 become "1",
        // tab, "33", tab, CR, LF. The lambda also adds what was written to bytes, so the lines
        // must all go through it.
        const auto escrever = [&](const QStringList &campos) {
            bytes += arquivo.write(ParaWin1252(campos.join(QLatin1Char('\t')) + QStringLiteral("\t\r\n")));
        };
        QSqlQuery lista(db), chave(db), pessoa(db), enderecos(db), imovel(db), empresa(db), logradouro(db), cdas(db);
        for (QSqlQuery *q : {&lista, &chave, &pessoa, &enderecos, &imovel, &empresa, &logradouro, &cdas})
            q->setForwardOnly(true);
        // Grouping gives one row per process. min picks one value where the debts of a process
        // could differ, and sum gives the total that goes into the type 2 line.
        lista.prepare(QStringLiteral("select b.ID_EXECUCAO, min(b.D067), min(b.D014), min(b.D001), min(b.D019), "
                                     "sum(b.D010) from ZEQ_LOTE_INSCRICOES a join KOLT_LDIVIDA b "
                                     "on (b.D000 = a.ID_DIVIDA) where a.ID_LOTE = ? "
                                     "group by b.ID_EXECUCAO order by min(b.D019), min(b.D004), b.ID_EXECUCAO"));
        chave.prepare(QStringLiteral("select PT_FORUM, PT_FORUM_ANO from KOLT_EXECUCAO where ID_EXECUCAO = ?"));
        pessoa.prepare(QStringLiteral(
            "select p.NOME_RAZAO, f.CPF, j.CNPJ, f.RG_NUMERO, f.RG_ORGAO_EXPEDITOR, f.PAI, f.MAE, f.DT_NASCIMENTO "
            "from ROJ_PESSOA p left join ROJ_PESSOA_FISICA f on (f.ID_PESSOA_FISICA = p.ID_PESSOA) "
            "left join ROJ_PESSOA_JURIDICA j on (j.ID_PESSOA_JURIDICA = p.ID_PESSOA) where p.ID_PESSOA = ?"));
        enderecos.prepare(QStringLiteral(
            "select ID_ENDERECO, PRINCIPAL, NR_ENDERECO, COMPLEMENTO, CEP from ROJ_ENDERECO where ID_PESSOA = ? "
            "and (PRINCIPAL = 1 or (PRINCIPAL = 0 and ENTREGA = 1)) order by ID_ENDERECO"));
        imovel.prepare(QStringLiteral("select I002, I007, I008, I010, I024, I025, I026, I027, I030 from DRYX_IMOVEIS "
                                      "where I000 = ?"));
        empresa.prepare(QStringLiteral("select M015, M019, M020, M022, M025, M029, M030, M032 from DRYX_MOBILIARIO "
                                       "where M000 = ?"));
        logradouro.prepare(QStringLiteral("select COD_TP_LOGRA, NOME, BAIRRO, ESTADO, CODIGO_TJRJ "
                                          "from PROC_DRYX_ENDERECOS(?)"));
        // The exists test keeps only debts that are items of this batch under the same module,
        // doing in the query what noLote does in the first court's baseline. The process is bound
        // first and the batch second.
        cdas.prepare(QStringLiteral("select b.D028, b.D056, b.D045, b.D010, t.ID_TRIBUTO_TJRJ, b.D019 from KOLT_LDIVIDA b "
                                    "left join ZEQ_TRIBUTOS t on (t.TRIBUTO = b.D020) where b.ID_EXECUCAO = ? "
                                    "and exists (select 1 from ZEQ_LOTE_INSCRICOES a where a.ID_LOTE = ? "
                                    "and a.ID_DIVIDA = b.D000 and a.MODULO = b.D001) order by b.D045, b.D010 desc"));
        lista.addBindValue(lote);
        lista.exec();
        struct TLinha { int Execucao; int Devedor; QString Modulo; QString Inscricao; double Total; };
        QList<TLinha> linhas;
        // The rows are collected before anything is written, because the first line of the file
        // carries the number of processes.
        while (lista.next())
            linhas.append({lista.value(0).toInt(), lista.value(1).toInt(), lista.value(3).toString().trimmed(),
                           lista.value(4).toString(), lista.value(5).toDouble()});
        escrever({QStringLiteral("1"), QStringLiteral("33"), QString(), QString(), QString(),
                  QString::number(linhas.size())});
        for (const TLinha &l : linhas) {
            chave.addBindValue(l.Execucao);
            chave.exec();
            chave.next();
            // The key is the protocol followed directly by the year: 500042 and 2026 give
            // 5000422026. The return file uses the same form.
            const QString codigo = chave.value(0).toString() + chave.value(1).toString();
            // The total is written in currency with two decimals and again in UFIR with four:
            // 1000.00 / 2.5 gives 400.0000.
            escrever({QStringLiteral("2"), codigo, QString::number(l.Total, 'f', 2), QString::number(l.Total / 2.5, 'f', 4),
                      QStringLiteral("225")});
            enderecos.addBindValue(l.Devedor);
            enderecos.exec();
            int rua = 0;
            // Reads all address rows but keeps only the first, the one with the lowest key. The
            // key is shifted by 90,000,000 before it goes to PROC_DRYX_ENDERECOS, so address 15 is
            // looked up as 90000015.
            while (enderecos.next())
                if (rua == 0)
                    rua = enderecos.value(0).toInt() + 90000000;
            // The company or property row is read even when the debtor's address already gave a
            // street, so that the read is part of the measured work. Its street code is used only
            // when rua is still 0. Other modules read neither table.
            if (l.Modulo == QStringLiteral("PONF")) {
                empresa.addBindValue(l.Inscricao);
                empresa.exec();
                if (empresa.next() && rua == 0)
                    rua = empresa.value(0).toInt();
            } else if (l.Modulo == QStringLiteral("IPTU") || l.Modulo == QStringLiteral("BLQ")) {
                imovel.addBindValue(l.Inscricao);
                imovel.exec();
                if (imovel.next() && rua == 0)
                    rua = imovel.value(0).toInt();
            }
            QStringList endereco;
            // Without any street code the lookup is skipped and endereco stays empty, so the
            // debtor and CDA lines of that process are five fields shorter.
            if (rua > 0) {
                logradouro.addBindValue(rua);
                logradouro.exec();
                if (logradouro.next())
                    for (int i = 0; i < 5; ++i)
                        endereco << logradouro.value(i).toString().trimmed();
            }
            pessoa.addBindValue(l.Devedor);
            pessoa.exec();
            // After the two leading fields come the eight person columns, so position 2 is the
            // debtor's name. The CDA lines below take it from there with value(2), which gives an
            // empty text when the person was not found.
            QStringList devedor = {QStringLiteral("3"), codigo};
            if (pessoa.next())
                for (int i = 0; i < 8; ++i)
                    devedor << pessoa.value(i).toString().trimmed();
            escrever(devedor + endereco);
            cdas.addBindValue(l.Execucao);
            cdas.addBindValue(lote);
            cdas.exec();
            while (cdas.next())
                escrever(QStringList{QStringLiteral("4"), codigo, cdas.value(0).toString().trimmed(),
                                     cdas.value(1).toString(), cdas.value(2).toString().trimmed(),
                                     QString::number(cdas.value(3).toDouble(), 'f', 2),
                                     cdas.value(4).toString(), cdas.value(5).toString().trimmed(), devedor.value(2)}
                         + endereco);
        }
        // Kept outside the loop's scope because the rate is set after the loop, when linhas no
        // longer exists.
        execucoes = int(linhas.size());
        arquivo.close();
    }
    state.counters["bytes"] = double(bytes) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * execucoes);
}

// One return line of the Rio de Janeiro court per process: key, court,
// the court's number and its registry.
QString baf_RetornoRJ(const QString &pasta)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("retorno_rj.txt"));
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    // The leading type 1 line holds the court code of baf_PrepararRJ. The bare reader passes over
    // it because it does not start with 2.
    arquivo.write("1\t33\t\r\n");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO, PT_FORUM, PT_FORUM_ANO from KOLT_EXECUCAO order by ID_EXECUCAO"));
    consulta.Executar();
    while (consulta.Proximo()) {
        const int id = consulta.Valor(0).toInt();
        // Split at the tabs, the key is field 1, the court field 3, the court's number field 8 and
        // the registry field 9, and the bare reader takes them from these positions. Process 42
        // gets key 5000422026, court 42 % 9 + 1 = 7 and registry 42 % 5 + 1 = 3. The year is
        // padded to four digits because the reader cuts exactly four from the end of the key.
        const QString linha = QStringLiteral("2\t%1%2\t\t%3\t\t\t\t\t%4\t%5\t")
                                  .arg(consulta.Valor(1).toInt())
                                  .arg(consulta.Valor(2).toInt(), 4, 10, QLatin1Char('0'))
                                  .arg(id % 9 + 1)
                                  .arg(NumeroCNJGerado(id, baf_Ano, 1, 19))
                                  .arg(id % 5 + 1);
        arquivo.write(ParaWin1252(linha) + QByteArrayLiteral("\r\n"));
    }
    return caminho;
}

// The return file is written from the prepared batch before the clock starts, and only the import
// is timed.
void BM_RetornoRJ(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    baf_PrepararRJ();
    TAcessosBench acessos;
    QTemporaryDir pasta;
    const QString arquivo = baf_RetornoRJ(pasta.path());
    TResultadoRetornoRJ resultado;
    for (auto _ : state) {
        try {
            resultado = TArquivoForumRJ::ImportaArquivoRJ(arquivo, nullptr);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem().left(200)));
        }
    }
    // The import can also report trouble in its log without throwing, so any log entry marks the
    // run as failed with the first message as the reason.
    if (!resultado.Log.isEmpty())
        state.SkipWithError(qPrintable(resultado.Log.first().left(200)));
    state.counters["gravadas"] = resultado.Gravadas;
    state.SetItemsProcessed(state.iterations() * resultado.Gravadas);
}

// Differs from the first court's baseline only in how a line is taken apart; the writing is shared
// through baf_GravarRetornoNuo, so both measure the same database work.
void BM_NuaRetornoRJ(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    baf_PrepararRJ();
    QTemporaryDir pasta;
    const QString caminho = baf_RetornoRJ(pasta.path());
    qsizetype quantas = 0;
    for (auto _ : state) {
        QFile arquivo(caminho);
        arquivo.open(QIODevice::ReadOnly);
        QList<TRetornoNuo> linhas;
        while (!arquivo.atEnd()) {
            // The line is not trimmed. The tab after the registry puts CR and LF into a field of
            // their own, so they do not get into the registry's number.
            const QString linha = QString::fromLatin1(arquivo.readLine());
            if (!linha.startsWith(QLatin1Char('2')))
                continue;
            const QStringList campos = linha.split(QLatin1Char('\t'));
            TRetornoNuo valores;
            const QString chave = campos.at(1);
            // The last four characters are the year and everything before them is the protocol,
            // however many digits it has: 5000422026 gives 500042 and 2026.
            valores.Protocolo = chave.left(chave.size() - 4).toInt();
            valores.Ano = chave.right(4).toInt();
            valores.Vara = campos.at(3).toInt();
            valores.Processo = campos.at(8);
            // The court's number has seven sequence and two check digits before the year, so the
            // year starts at position 9.
            valores.ProcessoAno = campos.at(8).mid(9, 4).toInt();
            valores.Cartorio = campos.at(9).toInt();
            linhas.append(valores);
        }
        quantas = baf_GravarRetornoNuo(state, linhas);
    }
    state.SetItemsProcessed(state.iterations() * quantas);
}

// The court and the processes the manual filing takes: up to 10,000 of the
// batch's, in key order, under one court number that already has its
// first process at the court (so each takes the next sub-execution).
QList<int> baf_PrepararAjuizamento(TDadosAjuizamento &dados)
{
    baf_Preparar();
    TTransacao unidade(AliasPadrao);
    // A court of its own, one above the highest key, so that no process filed by the generator can
    // count under the number used here.
    const int vara = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_VARA), 0) + 1 from KOLT_VARAS"), {})
                         .toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, ST_VARA, ID_ENDERECO) values (:V, 1, 1, -1)"),
                {{QStringLiteral("V"), vara}});
    // Holds up to 10,001 keys, as the first one is taken out below and 10,000 remain. The keys are
    // the lowest ones in ascending order, so the range from first to last in the update covers
    // exactly the processes in this list.
    QList<int> processos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO order by ID_EXECUCAO"));
    consulta.Executar();
    while (consulta.Proximo() && processos.size() < 10001)
        processos.append(consulta.Valor(0).toInt());
    // The generator files its processes: these go back to unfiled, so that
    // the filing checks find no other number on them.
    if (!processos.isEmpty())
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = null, PR_EXECUCAO_ANO = null, "
                                   "PR_EXECUCAO_FEDERAL = null, PR_EXEC_FEDERAL_ANO = null, ID_VARA = null, "
                                   "PROCESSO_CNJ = null, PR_SUBEXECUCAO = null "
                                   "where ID_EXECUCAO between :PRIMEIRO and :ULTIMO"),
                    {{QStringLiteral("PRIMEIRO"), processos.first()}, {QStringLiteral("ULTIMO"), processos.last()}});
    // The first one is already filed under the number.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set STATUS = 0, PR_EXECUCAO = '4321', PR_EXECUCAO_ANO = :ANO, "
                               "ID_VARA = :V, PR_SUBEXECUCAO = 0 where ID_EXECUCAO = :E"),
                {{QStringLiteral("ANO"), baf_Ano}, {QStringLiteral("V"), vara}, {QStringLiteral("E"), processos.takeFirst()}});
    // takeFirst has by now removed the filed process from the list, so the caller gets only those
    // still to be filed. That process holds sub-execution 0, so the next one under the number is
    // 1.
    unidade.Confirmar();
    dados.Processo = QStringLiteral("4321");
    dados.Ano = baf_Ano;
    // The bare baseline writes the same number as plain digits, 00043211220268190001. A change
    // here has to be repeated there.
    dados.ProcessoCNJ = QStringLiteral("0004321-12.2026.8.19.0001");
    dados.Vara = vara;
    return processos;
}

// subExecucao: the number is at the court already and every process takes
// its next sub-execution, read under the number's lock; otherwise the
// processes are filed under a new number.
TLadoBench baf_Ajuizamento(bool subExecucao)
{
    // Works in two stages: the outer function prepares the processes and returns the inner one,
    // which does the filing. The inner one captures by value because the locals of the outer one
    // are gone when it runs.
    return [subExecucao]() -> std::function<void()> {
        TDadosAjuizamento dados;
        const QList<int> todos = baf_PrepararAjuizamento(dados);
        // No process has this number at the new court, so the filing starts a number instead of
        // continuing one.
        if (!subExecucao)
            dados.Processo = QStringLiteral("8765");
        return [todos, dados, subExecucao] {
            // The captured list is const inside the lambda, so the filing gets a copy of its own
            // to work on.
            QList<int> processos = todos;
            // A single full stop is the answer for success. Any other text lists failures and is
            // thrown, cut to 200 characters, so a failed filing is not taken for a fast one.
            const QString falhas = TAjuizamentoManual::AjuizaProcessoLote(processos, dados, subExecucao, nullptr);
            if (falhas != QStringLiteral("."))
                throw EKoltErro(falhas.left(200));
        };
    };
}

// Each process's batch read bare and the same columns written by batched
// statements in one transaction: the process, its debts, its audit line,
// its pending electronic filings; subExecucao: under the number the court
// has, its lock taken once per commit of 500 processes.
TLadoBench baf_NuaAjuizamento(bool subExecucao)
{
    return [subExecucao]() -> std::function<void()> {
        TDadosAjuizamento dados;
        const QList<int> todos = baf_PrepararAjuizamento(dados);
        if (!subExecucao)
            dados.Processo = QStringLiteral("8765");
        // One audit key per process, obtained in the preparation stage so that the returned
        // function only has to write them.
        const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), int(todos.size()));
        return [todos, dados, subExecucao, auditorias] {
            QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
            db.transaction();
            const QString sqlLote = QStringLiteral("select coalesce(e.ID_LOTE, 0), l.ID_LOTE, l.TIPO_LOTE from "
                                                   "KOLT_EXECUCAO e left join ZEQ_LOTE l on (l.ID_LOTE = e.ID_LOTE) "
                                                   "where e.ID_EXECUCAO = ?");
            const QString sqlMaior = QStringLiteral("select max(PR_SUBEXECUCAO) from KOLT_EXECUCAO where PR_EXECUCAO = ? "
                                                    "and PR_EXECUCAO_ANO = ? and ID_VARA = ?");
            MostrarSentencaNua(sqlLote);
            MostrarSentencaNua(sqlMaior);
            QSqlQuery lote(db), maior(db);
            lote.setForwardOnly(true);
            maior.setForwardOnly(true);
            lote.prepare(sqlLote);
            maior.prepare(sqlMaior);
            maior.addBindValue(dados.Processo);
            maior.addBindValue(dados.Ano);
            maior.addBindValue(dados.Vara);
            maior.exec();
            // max gives null when no process has the number, and toInt turns that into 0. The
            // highest number is read once and counted up in memory, so with 0 stored the processes
            // get 1, 2, 3 and so on. For a new number the count still runs but is not written.
            int sub = maior.next() ? maior.value(0).toInt() : 0;
            QVariantList momento, processo, ano, cnj, vara, subs, status, ids, textos;
            const QDateTime agora = QDateTime::currentDateTime();
            for (const int id : todos) {
                lote.addBindValue(id);
                lote.exec();
                // && binds tighter than the conditional: status 0 applies when the row was found
                // and the process has no batch or one of type 1; everything else gets 5. The batch
                // made by baf_Preparar is of type 1, so its processes get 0.
                const int situacao = lote.next() && (lote.value(1).isNull() || lote.value(2).toInt() == 1) ? 0 : 5;
                momento.append(agora);
                processo.append(dados.Processo);
                ano.append(dados.Ano);
                cnj.append(QStringLiteral("00043211220268190001"));
                vara.append(dados.Vara);
                subs.append(++sub);
                status.append(situacao);
                ids.append(id);
                textos.append(QStringLiteral("Ajuizado Id Execução = %1").arg(id));
            }
            // Both reads are finished before the writes begin, so no open cursor remains on the
            // tables about to be updated.
            lote.finish();
            maior.finish();
            const qsizetype n = ids.size();
            TEscritaNua escrita(db);
            // The lock is named by number, year and court, which are the three values the highest
            // sub-execution is searched by. The division rounds up: 10,000 processes take it 20
            // times and 501 take it twice.
            if (subExecucao)
                escrita.Trava(QStringLiteral("SUBEXECUCAO:%1/%2/%3").arg(dados.Processo).arg(dados.Ano).arg(dados.Vara),
                              int((n + 499) / 500));
            // Without a federal number both of its columns are cleared; the
            // sub-execution is written only when the filing takes one.
            const QVariantList nulos(n, QVariant(QMetaType(QMetaType::QString)));
            if (subExecucao)
                escrita.Lote(QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = ?, PR_EXECUCAO = ?, "
                                            "PR_EXECUCAO_ANO = ?, PR_EXECUCAO_FEDERAL = ?, PR_EXEC_FEDERAL_ANO = ?, "
                                            "PROCESSO_CNJ = ?, ID_VARA = ?, PR_SUBEXECUCAO = ?, STATUS = ? "
                                            "where ID_EXECUCAO = ?"),
                             {momento, processo, ano, nulos, nulos, cnj, vara, subs, status, ids});
            else
                escrita.Lote(QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = ?, PR_EXECUCAO = ?, "
                                            "PR_EXECUCAO_ANO = ?, PR_EXECUCAO_FEDERAL = ?, PR_EXEC_FEDERAL_ANO = ?, "
                                            "PROCESSO_CNJ = ?, ID_VARA = ?, STATUS = ? where ID_EXECUCAO = ?"),
                             {momento, processo, ano, nulos, nulos, cnj, vara, status, ids});
            escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where ID_EXECUCAO = ?"), {ids});
            // All seven columns need n entries, so the constant ones are repeated n times and the
            // keys are cut to n.
            escrita.Lote(QStringLiteral("insert into UVE_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, CHAVE_DO_ACESSO, "
                                        "NOME_COMPUTADOR, DATA_OCORRENCIA, OCORRENCIA) values (?, ?, ?, ?, ?, ?, ?)"),
                         {auditorias.mid(0, n), QVariantList(n, QStringLiteral("KOLT")), QVariantList(n, 1),
                          QVariantList(n, QString()), QVariantList(n, QStringLiteral("bench")), momento, textos});
            // An empty status counts as 0, so filings without a status are treated as pending too.
            escrita.Lote(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 1 where ID_EXECUCAO = ? "
                                        "and coalesce(ST_PETICIONAMENTO, 0) = 0"),
                         {ids});
            // Checked once, after all the statements. The rollback comes before the throw so that
            // no part of the filing stays behind and no transaction is left open on the
            // connection.
            if (!escrita.Erro().isEmpty()) {
                db.rollback();
                throw EKoltErro(escrita.Erro());
            }
            db.commit();
        };
    };
}

// The registered functions keep a reference to abrir and run only later, from main. The argument
// must therefore outlive this call, as the two objects at namespace level do; a temporary would
// leave the reference dangling.
void baf_Registrar(const char *nome, const TAbrirCopia &abrir)
{
    const std::string sufixo = std::string("/") + nome;
    // One iteration each, because the preparation is outside the loop and an import changes the
    // rows it works on, so a second pass would not start from the same state. Wall-clock time is
    // used because a database server's work does not show in this process's CPU time.
    const auto registrar = [&abrir](const std::string &titulo, void (*funcao)(benchmark::State &, const TAbrirCopia *)) {
        benchmark::RegisterBenchmark(titulo.c_str(), [funcao, &abrir](benchmark::State &s) { funcao(s, &abrir); })
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    // The bare run is registered just before its program run, so the pairs stand together in the
    // report. The suffix gives names such as BM_NuaArquivo/Firebird, which the library's filter
    // option can select by.
    registrar("BM_NuaArquivo" + sufixo, &BM_NuaArquivo);
    registrar("BM_Arquivo" + sufixo, &BM_Arquivo);
    registrar("BM_NuaRetorno" + sufixo, &BM_NuaRetorno);
    registrar("BM_Retorno" + sufixo, &BM_Retorno);
    registrar("BM_NuaArquivoRJ" + sufixo, &BM_NuaArquivoRJ);
    registrar("BM_ArquivoRJ" + sufixo, &BM_ArquivoRJ);
    registrar("BM_NuaRetornoRJ" + sufixo, &BM_NuaRetornoRJ);
    registrar("BM_RetornoRJ" + sufixo, &BM_RetornoRJ);
}

// baf_Banco is read when the function is called, not when this object is built at program start,
// when the pointer is still null.
const TAbrirCopia baf_Firebird = [] { baf_Banco->AbrirCopiaFirebird(); };
const TAbrirCopia baf_Postgres = [] { baf_Banco->AbrirCopiaPostgres(); };

} // namespace

int main(int argc, char **argv)
{
    // Qt's SQL drivers are loaded as plugins and need the application object, so it comes before
    // anything that opens a database.
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    // The session date lies in the year of the protocols and after the start of the UFIR value
    // that baf_PrepararRJ stores.
    Info.Data = QDate(baf_Ano, 6, 1);
    // The function returns 0 for an unset or unreadable variable, so the test for a positive
    // number leaves the default in place in those cases too.
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        baf_Dividas = dividas;

    TOpcoesGerador opcoes{baf_Dividas, baf_Semente, false};
    opcoes.Execucoes = true;
    // Declared in main so that it outlives both the harness runs and the registered benchmarks,
    // which all open their copies from it.
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_arquivo_forum"));
    baf_Banco = &banco;
    // The manual filing through the harness, program and bare runs
    // alternating; the send and return files after it, one run each.
    CompararCasosBench(argc, argv, banco,
                       {{"ajuizamento_manual", baf_Ajuizamento(false), baf_NuaAjuizamento(false)},
                        {"ajuizamento_subexecucao", baf_Ajuizamento(true), baf_NuaAjuizamento(true)}});
    // Leaves before anything is registered, so the send and return file runs are skipped
    // altogether.
    if (qEnvironmentVariableIsSet("KOLT_BENCH_SO_PARES"))
        return 0;
    // Only a database that is present gets its benchmarks, so a run without a PostgreSQL server
    // reports no failed entries for it.
    if (banco.Firebird())
        baf_Registrar("Firebird", baf_Firebird);
    if (banco.Postgres())
        baf_Registrar("Postgres", baf_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
