// The synchronisation of the court reference tables against the engine's
// own speed: an answer of KOLT_BENCH_VARAS varas (3,000 when unset, in
// forums of 20) and KOLT_BENCH_ASSUNTOS subjects (5,000), read and written
// by the program (TSincronizacaoTJSP: the elements read in order, each row
// inserted when its key is absent, confirmed in chunks on the batch
// helper), into empty tables and again with every key present; beside it
// the bare baseline of the same rows: found by position in the text and
// written by the same insert-if-absent statements, prepared once, in one
// transaction. On an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server (temporary tables there, gone at the end).
//   ninja -C build/bench kolt_bench_sincronizacao_tribunal
//   build/bench/bench/kolt_bench_sincronizacao_tribunal
// The goal is the program within 3 times the bare baseline's time.

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Info.h"
#include "ServidorBench.h"
#include "SincronizacaoTJSP.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// An unset variable, one that isn't an integer, zero and a negative number all come back as
// padrao, because qEnvironmentVariableIntValue yields 0 when it can't convert the text.
int bsinc_Quantidade(const char *variavel, int padrao)
{
    const int valor = qEnvironmentVariableIntValue(variavel);
    return valor > 0 ? valor : padrao;
}

// The court's answers: forums of 20 varas each, and a list of subjects.
QString bsinc_ForosEVaras()
{
    const int varas = bsinc_Quantidade("KOLT_BENCH_VARAS", 3000);
    QString texto = QStringLiteral("<Foros>");
    for (int vara = 0; vara < varas; ++vara) {
        // Varas 0 to 19 fall in foro 1, 20 to 39 in foro 2; the default 3,000 varas make 150
        // forums.
        const int foro = vara / 20 + 1;
        // The order of the attributes matters: TSincronizacaoNua picks them by position, not by
        // name, so moving one here means changing the numbers it passes to Atributo.
        if (vara % 20 == 0)
            texto += QStringLiteral("<Foro Codigo=\"%1\" Descricao=\"Foro %1\" CodigoComarca=\"%1\" Comarca=\"Comarca %1\" "
                                    "CodigoMunicipio=\"3550308\" Municipio=\"São Paulo\">")
                         .arg(foro);
        // Vara codes run on across the forums instead of restarting at 1 in each. The competence
        // code cycles through 12, 13 and 14.
        texto += QStringLiteral("<Vara Codigo=\"%1\" Descricao=\"%1ª Vara das Execuções Fiscais\" "
                                "Competencia=\"Execução Fiscal\" CodigoCompetencia=\"%2\"></Vara>")
                     .arg(vara + 1)
                     .arg(12 + vara % 3);
        // Closes the forum after its twentieth vara, or after the last vara when the count is no
        // multiple of 20: with 50 varas the third forum closes at vara 49, holding ten.
        if (vara % 20 == 19 || vara == varas - 1)
            texto += QStringLiteral("</Foro>");
    }
    return texto + QStringLiteral("</Foros>");
}

QString bsinc_Assuntos()
{
    const int assuntos = bsinc_Quantidade("KOLT_BENCH_ASSUNTOS", 5000);
    QString texto = QStringLiteral("<Assuntos>");
    // These elements close themselves with "/>", the mark the bare reader searches for as their
    // end.
    for (int assunto = 1; assunto <= assuntos; ++assunto)
        texto += QStringLiteral("<Assunto codigo=\"%1\" codigoPai=\"1\" Descricao=\"Assunto número %1 do tribunal\"/>")
                     .arg(assunto);
    return texto + QStringLiteral("</Assuntos>");
}

void bsinc_CriarTabelas(const QString &conexao, bool temporaria)
{
    // The false keeps database() from opening the connection, so it must be open already. A
    // temporary table on PostgreSQL exists only in the session that created it, so the benchmarks
    // must run on this same connection.
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    const QString criar = temporaria ? QStringLiteral("create temporary table ") : QStringLiteral("create table ");
    ExecutarTexto(db, criar + QStringLiteral("ROJ_SEQUENCIA (ID_SEQUENCIA integer not null primary key)"));
    ExecutarTexto(db, criar + QStringLiteral("KOLT_TJSP_FOROS (ID_FORO integer not null primary key, ID_COMARCA integer, "
                                             "ID_MUNICIPIO integer, DS_FORO varchar(100), DS_COMARCA varchar(100), "
                                             "DS_MUNICIPIO varchar(100))"));
    ExecutarTexto(db, criar + QStringLiteral("KOLT_TJSP_VARAS (ID_FORO integer not null, ID_VARA integer not null, "
                                             "ID_COMPETENCIA integer not null, DS_VARA varchar(100), "
                                             "DS_COMPETENCIA varchar(100), primary key (ID_FORO, ID_VARA, ID_COMPETENCIA))"));
    ExecutarTexto(db, criar + QStringLiteral("KOLT_TJSP_ASSUNTOS (ID_ASSUNTO integer not null primary key, "
                                             "DS_ASSUNTO varchar(200), TP_ASSUNTO smallint)"));
    // This single row makes the count in bsinc_Linhas, which selects from ROJ_SEQUENCIA, come back
    // as exactly one row.
    ExecutarTexto(db, QStringLiteral("insert into ROJ_SEQUENCIA (ID_SEQUENCIA) values (1)"));
}

void bsinc_Esvaziar(const QString &conexao)
{
    TTransacao transacao(conexao);
    // ROJ_SEQUENCIA stays out of the list because bsinc_Linhas depends on its row.
    for (const char *tabela : {"KOLT_TJSP_VARAS", "KOLT_TJSP_FOROS", "KOLT_TJSP_ASSUNTOS"})
        ExecutarSQL(conexao, QStringLiteral("delete from %1").arg(QLatin1String(tabela)), {});
    transacao.Confirmar();
}

// Sums the rows of the three tables in one value. With the default sizes the generated texts hold
// 150 + 3,000 + 5,000 = 8,150 elements.
int bsinc_Linhas(const QString &conexao)
{
    return ValorUnicoSQL(conexao,
                         QStringLiteral("select (select count(*) from KOLT_TJSP_FOROS) + (select count(*) from "
                                        "KOLT_TJSP_VARAS) + (select count(*) from KOLT_TJSP_ASSUNTOS) from ROJ_SEQUENCIA"),
                         {})
        .toInt();
}

// The program: both answers read and written as the window's steps 1 and 3
// do.
void bsinc_Programa(const QString &varas, const QString &assuntos)
{
    TSincronizacaoTJSP sincronizacao;
    // A refused row makes the benchmark throw the first reason recorded, so a run that wrote only
    // part of the data isn't reported as a time. If the forums have refusals, the subjects aren't
    // attempted.
    if (sincronizacao.Gravar(TSincronizacaoTJSP::LerForosEVaras(varas), QStringLiteral("Foros")).Recusados > 0
        || sincronizacao.Gravar(TSincronizacaoTJSP::LerAssuntos(assuntos), QStringLiteral("Assuntos")).Recusados > 0)
        throw EKoltErro(sincronizacao.Recusas().constFirst().Motivo);
}

// The floor: the text walked by position, the values bound to the same
// statements prepared once, one transaction.
class TSincronizacaoNua
{
public:
    explicit TSincronizacaoNua(const QString &conexao)
        : FDb(QSqlDatabase::database(conexao, false))
    {
    }

    void Executar(const QString &varas, const QString &assuntos)
    {
        // The transaction begins before the statements are prepared, since the Firebird driver
        // ties a prepared statement to the transaction open at that moment. All three statements
        // then serve the whole run.
        FDb.transaction();
        QSqlQuery foro = Preparar(TTabelaReferenciaTJSP::Foro);
        QSqlQuery vara = Preparar(TTabelaReferenciaTJSP::Vara);
        QSqlQuery assunto = Preparar(TTabelaReferenciaTJSP::Assunto);
        qsizetype posicao = 0;
        QString conteudo;
        // Here conteudo runs from just after "<Foro Codigo=" to "</Foro>", so it holds the forum's
        // own six attributes first and then its varas, which the inner loop walks.
        while (Proximo(varas, posicao, QStringLiteral("<Foro Codigo="), QStringLiteral("</Foro>"), conteudo)) {
            // Kept for the vara rows below: a vara element doesn't carry its forum's code, yet
            // ID_FORO is part of the key of KOLT_TJSP_VARAS.
            const int idForo = Atributo(conteudo, 1).toInt();
            foro.bindValue(QStringLiteral(":ID_FORO"), idForo);
            foro.bindValue(QStringLiteral(":DS_FORO"), Atributo(conteudo, 2));
            foro.bindValue(QStringLiteral(":ID_COMARCA"), Atributo(conteudo, 3).toInt());
            foro.bindValue(QStringLiteral(":DS_COMARCA"), Atributo(conteudo, 4));
            foro.bindValue(QStringLiteral(":ID_MUNICIPIO"), Atributo(conteudo, 5).toInt());
            foro.bindValue(QStringLiteral(":DS_MUNICIPIO"), Atributo(conteudo, 6));
            Rodar(foro);
            // This position counts within conteudo, not within varas, so it starts at 0 for each
            // forum.
            qsizetype interna = 0;
            QString elemento;
            while (Proximo(conteudo, interna, QStringLiteral("<Vara Codigo="), QStringLiteral("</Vara>"), elemento)) {
                vara.bindValue(QStringLiteral(":ID_FORO"), idForo);
                vara.bindValue(QStringLiteral(":ID_VARA"), Atributo(elemento, 1).toInt());
                vara.bindValue(QStringLiteral(":DS_VARA"), Atributo(elemento, 2));
                // In a vara the competence's description comes before its code, hence 3 for the
                // text and 4 for the number.
                vara.bindValue(QStringLiteral(":DS_COMPETENCIA"), Atributo(elemento, 3));
                vara.bindValue(QStringLiteral(":ID_COMPETENCIA"), Atributo(elemento, 4).toInt());
                Rodar(vara);
            }
        }
        // The same variable now indexes the other text, so it must go back to the start.
        posicao = 0;
        while (Proximo(assuntos, posicao, QStringLiteral("<Assunto codigo="), QStringLiteral("/>"), conteudo)) {
            assunto.bindValue(QStringLiteral(":ID_ASSUNTO"), Atributo(conteudo, 1).toInt());
            // Attribute 2 is codigoPai, which has no column in the table, so the description is
            // the third.
            assunto.bindValue(QStringLiteral(":DS_ASSUNTO"), Atributo(conteudo, 3));
            assunto.bindValue(QStringLiteral(":TP_ASSUNTO"), 1);
            Rodar(assunto);
        }
        if (!FDb.commit())
            throw EKoltErro(FDb.lastError().text());
    }

private:
    // Takes the SQL from TSincronizacaoTJSP itself, so a change to the program's insert reaches
    // the baseline too. The bindings in Executar must match its placeholders.
    QSqlQuery Preparar(TTabelaReferenciaTJSP tabela)
    {
        QSqlQuery consulta(FDb);
        if (!consulta.prepare(TSincronizacaoTJSP::SQLInsercao(tabela)))
            throw EKoltErro(consulta.lastError().text());
        return consulta;
    }
    void Rodar(QSqlQuery &consulta)
    {
        // One failed row undoes the whole run, as everything since the start of Executar is in a
        // single transaction.
        if (!consulta.exec()) {
            FDb.rollback();
            throw EKoltErro(consulta.lastError().text());
        }
    }
    // Finds the next abertura at or after posicao, puts the text between it and fecho in conteudo
    // and moves posicao past fecho, so repeated calls walk the elements in order. When no abertura
    // is left, it returns false and leaves both outputs unchanged.
    static bool Proximo(const QString &texto, qsizetype &posicao, const QString &abertura, const QString &fecho,
                        QString &conteudo)
    {
        const qsizetype achado = texto.indexOf(abertura, posicao);
        if (achado < 0)
            return false;
        const qsizetype comeco = achado + abertura.size();
        qsizetype fim = texto.indexOf(fecho, comeco);
        // Without a closing mark the element takes the rest of the text; the qMin below then keeps
        // posicao from passing the end.
        if (fim < 0)
            fim = texto.size();
        conteudo = texto.mid(comeco, fim - comeco);
        posicao = qMin(texto.size(), fim + fecho.size());
        // A blank element also returns false, which ends the caller's loop even if more elements
        // follow.
        return !conteudo.trimmed().isEmpty();
    }
    static QString Atributo(const QString &conteudo, int n)
    {
        return TLeitorTagSync::Atributo(conteudo, n);
    }

    QSqlDatabase FDb;
};

// presentes: every key is stored before each run (the second run of a
// synchronisation); otherwise the tables are emptied first.
void bsinc_Medir(benchmark::State &state, QString conexao, bool nua, bool presentes)
{
    // bsinc_Programa is given no connection, so the default alias has to name the one being
    // measured before it is called.
    AliasPadrao = conexao;
    const QString varas = bsinc_ForosEVaras();
    const QString assuntos = bsinc_Assuntos();
    // Benchmarks on the same connection share the tables, so rows left by an earlier one are
    // cleared first. The program also stores the keys for the bare variant, giving both the same
    // starting rows.
    bsinc_Esvaziar(conexao);
    if (presentes)
        bsinc_Programa(varas, assuntos);
    const int esperadas = presentes ? bsinc_Linhas(conexao) : 0;
    int escritas = 0;
    for (auto _ : state) {
        // Emptying and counting stay out of the measured time.
        state.PauseTiming();
        if (!presentes)
            bsinc_Esvaziar(conexao);
        // Zero when the tables were just emptied; with the keys present it is the full count, so
        // escritas should come out as 0.
        const int antes = bsinc_Linhas(conexao);
        state.ResumeTiming();
        if (nua)
            TSincronizacaoNua(conexao).Executar(varas, assuntos);
        else
            bsinc_Programa(varas, assuntos);
        state.PauseTiming();
        escritas = bsinc_Linhas(conexao) - antes;
        state.ResumeTiming();
    }
    // With every key stored, an insert-if-absent run must add nothing; a different total marks the
    // benchmark as failed.
    if (presentes && bsinc_Linhas(conexao) != esperadas)
        state.SkipWithError("a segunda rodada acrescentou linhas");
    // Holds the last iteration's count, not a sum or an average.
    state.counters["linhas_escritas"] = escritas;
}

void bsinc_Registrar(const char *servidor, const QString &conexao)
{
    const std::string sufixo = std::string("/") + servidor;
    // Registers four benchmarks per server: bare and program, each with empty tables and with keys
    // present, under names such as "SincronizacaoNuaTabelasVazias/" plus the server.
    for (const bool presentes : {false, true}) {
        const std::string caso = presentes ? "ChavesPresentes" : "TabelasVazias";
        benchmark::RegisterBenchmark(("SincronizacaoNua" + caso + sufixo).c_str(), bsinc_Medir, conexao, true, presentes)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("SincronizacaoPrograma" + caso + sufixo).c_str(), bsinc_Medir, conexao, false,
                                     presentes)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();

    // Must outlive the benchmarks: its destructor deletes the folder handed to
    // AbrirServidoresBench.
    QTemporaryDir pasta;
    // The tables are created as each server is handed over, but the benchmarks are only registered
    // here; they run later, in RunSpecifiedBenchmarks, so registration has to come before it.
    AbrirServidoresBench(pasta.path(), [](const char *servidor, const QString &conexao, bool temporaria) {
        bsinc_CriarTabelas(conexao, temporaria);
        bsinc_Registrar(servidor, conexao);
    });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
