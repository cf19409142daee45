// The upgrade road cut short between the units of its steps, as a kill or a
// power cut would leave it, and started again: it ends with what a road run
// through at once makes. And the start of the program killed for real, each
// start a process of its own: every next start works.

#include "AlteracoesDB.h"
#include "AlteracoesPrograma.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "CopiaAtualizacao.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "PassosAlteracao.h"
#include "SentencasPreparadas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// What a test throws at a point to stand in for the kill.
struct TCorte {
    QString Ponto;
};

// Each row of the query as one line: the kind, then its columns.
void interrompida_Ler(QStringList &linhas, const char *tipo, const QString &sql)
{
    // Names the server makes up for a constraint without one (Firebird's
    // INTEG_n and RDB$n) depend on the order of creation, not on the schema.
    static const QRegularExpression geradoPeloServidor(QStringLiteral("^(INTEG_|RDB\\$)\\w*$"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    const int colunas = consulta.Registro().count();
    while (consulta.Proximo()) {
        QStringList partes{QString::fromLatin1(tipo)};
        for (int coluna = 0; coluna < colunas; ++coluna) {
            QString valor = consulta.Valor(coluna).toString().trimmed().toUpper();
            partes << valor.replace(geradoPeloServidor, QStringLiteral("(sem nome)"));
        }
        linhas << partes.join(QLatin1Char(' '));
    }
}

// The schema of the database on AliasPadrao: columns and whether they take
// nulls, indexes, keys (foreign keys with their delete rule), triggers,
// sequences, views and procedures, and the rows of every table.
QStringList interrompida_Catalogo(TServidorTeste servidor)
{
    QStringList linhas;
    if (servidor == TServidorTeste::Postgres) {
        interrompida_Ler(linhas, "coluna",
                         QStringLiteral("select table_name, column_name, is_nullable from information_schema.columns "
                                        "where table_schema = current_schema()"));
        interrompida_Ler(linhas, "indice",
                         QStringLiteral("select tablename, indexname from pg_indexes where schemaname = current_schema()"));
        interrompida_Ler(linhas, "chave",
                         QStringLiteral("select c.table_name, c.constraint_name, c.constraint_type, "
                                        "coalesce(r.delete_rule, '') from information_schema.table_constraints c "
                                        "left join information_schema.referential_constraints r "
                                        "on r.constraint_schema = c.constraint_schema "
                                        "and r.constraint_name = c.constraint_name "
                                        "where c.table_schema = current_schema() "
                                        "and c.constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"));
        interrompida_Ler(linhas, "gatilho",
                         QStringLiteral("select distinct event_object_table, trigger_name from information_schema.triggers "
                                        "where trigger_schema = current_schema()"));
        interrompida_Ler(linhas, "sequencia",
                         QStringLiteral("select sequence_name from information_schema.sequences "
                                        "where sequence_schema = current_schema()"));
        interrompida_Ler(linhas, "visao",
                         QStringLiteral("select table_name from information_schema.views where table_schema = current_schema()"));
        interrompida_Ler(linhas, "procedimento",
                         QStringLiteral("select distinct p.proname from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                                        "where n.nspname = current_schema()"));
    } else {
        interrompida_Ler(linhas, "coluna",
                         QStringLiteral("select f.rdb$relation_name, f.rdb$field_name, "
                                        "case when coalesce(f.rdb$null_flag, 0) = 1 then 'NO' else 'YES' end "
                                        "from rdb$relation_fields f join rdb$relations r "
                                        "on r.rdb$relation_name = f.rdb$relation_name "
                                        "where coalesce(r.rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "indice",
                         QStringLiteral("select rdb$relation_name, rdb$index_name from rdb$indices "
                                        "where coalesce(rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "chave",
                         QStringLiteral("select c.rdb$relation_name, c.rdb$constraint_name, c.rdb$constraint_type, "
                                        "coalesce(r.rdb$delete_rule, '') from rdb$relation_constraints c "
                                        "left join rdb$ref_constraints r on r.rdb$constraint_name = c.rdb$constraint_name "
                                        "where c.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"));
        interrompida_Ler(linhas, "gatilho",
                         QStringLiteral("select rdb$relation_name, rdb$trigger_name from rdb$triggers "
                                        "where coalesce(rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "sequencia",
                         QStringLiteral("select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "visao",
                         QStringLiteral("select rdb$relation_name from rdb$relations where rdb$view_blr is not null "
                                        "and coalesce(rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "procedimento",
                         QStringLiteral("select rdb$procedure_name from rdb$procedures where coalesce(rdb$system_flag, 0) = 0 "
                                        "union select rdb$function_name from rdb$functions "
                                        "where coalesce(rdb$system_flag, 0) = 0"));
    }
    QStringList tabelas;
    dbTableList(AliasPadrao, tabelas, QString());
    for (const QString &tabela : std::as_const(tabelas)) {
        if (tabela.contains(u'$'))
            continue;
        TConsulta contagem(AliasPadrao);
        contagem.Preparar(QStringLiteral("select count(*) from %1").arg(NomeSQL(tabela)));
        contagem.Executar();
        contagem.Proximo();
        linhas << QStringLiteral("linhas %1 %2").arg(tabela.toUpper()).arg(contagem.Valor(0).toLongLong());
    }
    linhas.sort();
    return linhas;
}

// The lines of one list that the other lacks, for a readable failure.
QStringList interrompida_Faltam(const QStringList &de, const QStringList &em)
{
    QStringList faltam;
    for (const QString &linha : de)
        if (!em.contains(linha))
            faltam << linha;
    return faltam;
}

class AtualizacaoInterrompida : public testing::TestWithParam<TServidorTeste>
{
protected:
    void SetUp() override
    {
        FModulo = Info.Modulo;
        Info.Modulo = QStringLiteral("KOLT");
        RegistrarAlteracoesPrograma(FRegistro);
    }
    void TearDown() override
    {
        DefinirPontoInterrupcao({});
        Info.Modulo = FModulo;
    }
    // The new-database road from the base at 9.099, as the program runs it.
    void Estrada() { ConstruirBancoNovoDoPrograma({9, 186}, FRegistro); }

    TRegistroAlteracoes FRegistro;
    QString FModulo;
};

// One database: each run is cut at the first point no run before it
// reached, and the next run starts from there. So every point between two
// units of a step is the last thing a run committed once, and the run after
// it must finish that step: by the end the road was cut at every point.
TEST_P(AtualizacaoInterrompida, CortadaEmCadaPontoTerminaComoAEstradaInteira)
{
    // The program's database of the test support is the same road from the
    // same base, run through at once.
    QStringList inteira;
    {
        const TBancoTeste banco(GetParam(), AliasPadrao, TModeloBanco::Programa);
        inteira = interrompida_Catalogo(GetParam());
    }

    const TBancoTeste banco(GetParam(), AliasPadrao, TModeloBanco::Base);
    QSet<QString> alcancados;
    DefinirPontoInterrupcao([&](const QString &ponto) {
        if (alcancados.contains(ponto))
            return;
        alcancados.insert(ponto);
        throw TCorte{ponto};
    });
    QString ultimo;
    int cortes = 0;
    for (bool terminou = false; !terminou;) {
        ASSERT_LT(cortes, 5000) << "a estrada não termina; último corte: " << ultimo.toStdString();
        try {
            Estrada();
            terminou = true;
        } catch (const TCorte &corte) {
            ultimo = corte.Ponto;
            ++cortes;
        } catch (const EKoltErro &erro) {
            FAIL() << "depois do corte em " << ultimo.toStdString() << ": " << erro.what();
        }
    }
    DefinirPontoInterrupcao({});

    // The road has units in every step of both modules, and the cuts
    // reached the steps the keys and trigger of the protest hang on.
    EXPECT_GT(cortes, 200);
    for (const char *ponto : {"KOLT 9.120 #1", "KOLT 9.120 #12", "KOLT 9.150 #3", "KOLT 9.137 #2", "ZEQO 9.42 #1"})
        EXPECT_TRUE(alcancados.contains(QString::fromLatin1(ponto))) << ponto;
    const QStringList cortada = interrompida_Catalogo(GetParam());
    EXPECT_EQ(interrompida_Faltam(inteira, cortada), QStringList());
    EXPECT_EQ(interrompida_Faltam(cortada, inteira), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Servidores, AtualizacaoInterrompida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- The start killed for real

// A run of this test program with these variables set is not a test: it is
// the start of the program on the database they name (Partida), killed where
// they say. AtualizacaoMorta runs the starts, one process after the other.
namespace morta {

const char Servidor[] = "KOLT_TESTE_PARTIDA";   // "firebird" or "postgres"
const char Host[] = "KOLT_TESTE_PARTIDA_HOST";
const char Porta[] = "KOLT_TESTE_PARTIDA_PORTA";
const char Banco[] = "KOLT_TESTE_PARTIDA_BANCO";
const char Usuario[] = "KOLT_TESTE_PARTIDA_USUARIO";
const char Senha[] = "KOLT_TESTE_PARTIDA_SENHA";
// Points already killed at, one a line: the start is killed at the first
// point not among them. Not set: not at a point.
const char Vistos[] = "KOLT_TESTE_PARTIDA_VISTOS";
// Microseconds after the point named by Desde at which the start is
// killed, wherever it stands then (inside the engine, mostly). The start
// names "partida" as it begins, before it puts back what a killed run left,
// and "inicio" when it begins the upgrade.
const char Tempo[] = "KOLT_TESTE_PARTIDA_TEMPO";
const char Desde[] = "KOLT_TESTE_PARTIDA_DESDE";

const TVersaoModulo Programa{9, 186};

// One line of the start's account on its standard output, written at once:
// a kill loses nothing written before it.
void Relatar(const QString &linha)
{
    std::fputs(qPrintable(QStringLiteral("partida: ") + linha + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

[[noreturn]] void Morrer()
{
    std::raise(SIGKILL);
    std::abort();
}

// The start, as the program makes it on the embedded file or the server:
// a copy left by a run that did not end is put back before the file is
// opened; then the upgrade, every question answered Yes.
[[noreturn]] void Partida()
{
    const bool postgres = qEnvironmentVariable(Servidor) == QLatin1String("postgres");
    TParametrosConexao parametros;
    parametros.Servidor = postgres ? TParametrosConexao::TServidor::Postgres : TParametrosConexao::TServidor::Firebird;
    parametros.Host = qEnvironmentVariable(Host);
    parametros.Porta = qEnvironmentVariableIntValue(Porta);
    parametros.Banco = qEnvironmentVariable(Banco);
    parametros.Usuario = qEnvironmentVariable(Usuario);
    parametros.Senha = qEnvironmentVariable(Senha);
    const QStringList listaVistos = qEnvironmentVariable(Vistos).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QSet<QString> vistos(listaVistos.begin(), listaVistos.end());
    const bool porPonto = qEnvironmentVariableIsSet(Vistos);
    const bool porTempo = qEnvironmentVariableIsSet(Tempo);
    const long long tempo = qEnvironmentVariable(Tempo).toLongLong();
    const QString desde = qEnvironmentVariable(Desde);

    QElapsedTimer relogio;
    relogio.start();
    const TPontoInterrupcao chegou = [&](const QString &ponto) {
        Relatar(QStringLiteral("ponto %1 %2").arg(relogio.nsecsElapsed() / 1000).arg(ponto));
        if (porTempo) {
            if (ponto == desde)
                std::thread([tempo] {
                    std::this_thread::sleep_for(std::chrono::microseconds(tempo));
                    Morrer();
                }).detach();
        } else if (porPonto && !vistos.contains(ponto)) {
            Morrer();
        }
    };
    DefinirPontoInterrupcao(chegou);
    chegou(QStringLiteral("partida"));
    try {
        if (!postgres) {
            const QString guardada =
                TCopiaAtualizacao::RestaurarInterrompida(parametros.Banco, parametros.Usuario, parametros.Senha);
            if (!guardada.isEmpty())
                Relatar(QStringLiteral("restaurado"));
        }
        const QSqlDatabase db = AbrirConexao(AliasPadrao, parametros);
        ConfigurarVariaveisBancoSQL(DriverDoAlias(db));
        Info.Modulo = QStringLiteral("KOLT");
        TRegistroAlteracoes registro;
        RegistrarAlteracoesPrograma(registro);
        TDialogosTeste dialogos;
        for (int i = 0; i < 10; ++i)
            dialogos.respostas.enqueue(true);
        chegou(QStringLiteral("inicio"));
        TAtualizadorBanco(Programa, registro).Executar();
        RemoverConexao(AliasPadrao);
    } catch (const EKoltErro &erro) {
        Relatar(QStringLiteral("erro ") + erro.Mensagem().simplified());
        std::_Exit(1);
    }
    Relatar(QStringLiteral("fim %1").arg(relogio.nsecsElapsed() / 1000));
    std::_Exit(0);
}

// What one start told and how it ended.
struct TRelato {
    bool Morta = false;       // killed
    bool Terminou = false;    // ran to its end without an error
    bool Restaurou = false;   // put back the copy of a run that did not end
    QString Erro;
    QStringList Pontos;       // the points reached, in order
    QString UltimoPonto;
    QHash<QString, long long> Tempos;   // microseconds from the start to each point, and to the end ("fim")
    QString Saida;
};

// The engine's shared files (its locks, the user mapping, the trace) of
// the killed starts: in a folder of their own, so that what a start killed
// in the middle of them left is met by its next start alone, never by the
// other programs of the machine, whose engines share the usual folder.
QString &PastaTravas()
{
    static QString pasta;
    return pasta;
}

// A start killed at the first point not in vistos, or the given time after
// the point desde, or not at all.
TRelato Rodar(const TParametrosConexao &parametros, const std::optional<QStringList> &vistos,
              const QString &desde = QString(), long long tempo = -1)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), PastaTravas());
    ambiente.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    ambiente.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    const bool postgres = parametros.Servidor == TParametrosConexao::TServidor::Postgres;
    ambiente.insert(QString::fromLatin1(Servidor), postgres ? QStringLiteral("postgres") : QStringLiteral("firebird"));
    ambiente.insert(QString::fromLatin1(Host), parametros.Host);
    ambiente.insert(QString::fromLatin1(Porta), QString::number(parametros.Porta));
    ambiente.insert(QString::fromLatin1(Banco), parametros.Banco);
    ambiente.insert(QString::fromLatin1(Usuario), parametros.Usuario);
    ambiente.insert(QString::fromLatin1(Senha), parametros.Senha);
    if (vistos)
        ambiente.insert(QString::fromLatin1(Vistos), vistos->join(QLatin1Char('\n')));
    if (tempo >= 0) {
        ambiente.insert(QString::fromLatin1(Tempo), QString::number(tempo));
        ambiente.insert(QString::fromLatin1(Desde), desde);
    }
    const testing::TestInfo *teste = testing::UnitTest::GetInstance()->current_test_info();
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=%1.%2")
                        .arg(QString::fromLatin1(teste->test_suite_name()), QString::fromLatin1(teste->name()))});
    TRelato relato;
    if (!processo.waitForFinished(120000)) {
        processo.kill();
        processo.waitForFinished();
        relato.Erro = QStringLiteral("a partida não terminou em dois minutos");
        return relato;
    }
    relato.Saida = QString::fromUtf8(processo.readAll());
    static const QRegularExpression ponto(QStringLiteral("^partida: ponto (\\d+) (.*)$"));
    for (const QString &linha : relato.Saida.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = ponto.match(linha); m.hasMatch()) {
            relato.Pontos << m.captured(2);
            if (!relato.Tempos.contains(m.captured(2)))
                relato.Tempos.insert(m.captured(2), m.captured(1).toLongLong());
        } else if (linha == QLatin1String("partida: restaurado")) {
            relato.Restaurou = true;
        } else if (linha.startsWith(QLatin1String("partida: fim "))) {
            relato.Terminou = true;
            relato.Tempos.insert(QStringLiteral("fim"), linha.mid(13).toLongLong());
        } else if (linha.startsWith(QLatin1String("partida: erro "))) {
            relato.Erro = linha.mid(14);
        }
    }
    relato.Morta = processo.exitStatus() == QProcess::CrashExit && !relato.Terminou;
    if (!relato.Pontos.isEmpty())
        relato.UltimoPonto = relato.Pontos.last();
    return relato;
}

// The program's database as an older program left it: the last step not
// run yet, and without the structure every database gets after the steps
// (the table of the named locks and a few of the performance indexes).
void Preparar(const TBancoTeste &banco)
{
    banco.Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.000185' where MODULO = 'KOLT'"));
    banco.Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '9.000185' where MODULO = 'KOLT'"));
    banco.Executar(QStringLiteral("delete from UVE_VERSOES_HISTORICO where MODULO = 'KOLT' and VERSAO = '9.000186'"));
    banco.Executar(QStringLiteral("drop table UVE_TRAVAS"));
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    int removidos = 0;
    for (const TIndiceDesempenho &indice : IndicesDesempenho()) {
        if (removidos < 4 && IndiceNecessario(indice, dialeto) && ExisteIndice(AliasPadrao, indice.Nome)) {
            banco.Executar(QStringLiteral("drop index %1").arg(indice.Nome));
            ++removidos;
        }
    }
    ASSERT_EQ(IndicesDesempenhoFaltando(AliasPadrao).size(), 4);
    RemoverConexao(AliasPadrao);
}

void Reabrir(const TBancoTeste &banco)
{
    AbrirConexao(AliasPadrao, banco.Parametros());
}

void Limpar(const TBancoTeste &banco)
{
    if (banco.Servidor() == TServidorTeste::Postgres)
        return;
    const QString arquivo = banco.Parametros().Banco;
    QFile::remove(TCopiaAtualizacao::ArquivoEmCurso(arquivo));
    QFile::remove(TCopiaAtualizacao::ArquivoGuardado(arquivo));
    for (const char *sufixo : {".copiando", ".restaurando", ".delta"})
        QFile::remove(arquivo + QString::fromLatin1(sufixo));
}

} // namespace morta

class AtualizacaoMorta : public testing::TestWithParam<TServidorTeste>
{
};

// The start of an older database killed at every point, one start after
// the other, then at moments spread over the upgrade and over the structure
// that follows the steps: each next start works, and each series ends with
// what a start never killed makes. On the embedded file, the run killed
// anywhere before its end leaves its copy, which the next start puts back.
TEST_P(AtualizacaoMorta, CadaProximaPartidaFunciona)
{
    if (qEnvironmentVariableIsSet(morta::Servidor))
        morta::Partida();
    const bool embutido = GetParam() == TServidorTeste::Firebird;
    const QTemporaryDir travas(QDir(qEnvironmentVariable("KOLT_TEST_TMP", QDir::tempPath()))
                                   .filePath(QStringLiteral("travas-XXXXXX")));
    ASSERT_TRUE(travas.isValid());
    morta::PastaTravas() = travas.path();

    QStringList inteira;
    morta::TRelato referencia;
    {
        const TBancoTeste banco(GetParam(), AliasPadrao);
        morta::Preparar(banco);
        referencia = morta::Rodar(banco.Parametros(), std::nullopt);
        morta::Reabrir(banco);
        inteira = interrompida_Catalogo(GetParam());
        morta::Limpar(banco);
    }
    ASSERT_TRUE(referencia.Terminou) << referencia.Saida.toStdString();
    for (const char *ponto : {"inicio", "KOLT 9.186 #1", "estrutura", "estrutura UVE_TRAVAS"})
        ASSERT_TRUE(referencia.Tempos.contains(QString::fromLatin1(ponto))) << ponto << referencia.Saida.toStdString();

    const TBancoTeste banco(GetParam(), AliasPadrao);
    const TParametrosConexao parametros = banco.Parametros();
    const auto comoAInteira = [&](const char *serie) {
        morta::Reabrir(banco);
        const QStringList final = interrompida_Catalogo(GetParam());
        EXPECT_EQ(interrompida_Faltam(inteira, final), QStringList()) << serie;
        EXPECT_EQ(interrompida_Faltam(final, inteira), QStringList()) << serie;
        morta::Limpar(banco);
    };

    // At each point: the next start is killed at the first point no start
    // before it reached.
    morta::Preparar(banco);
    QStringList vistos;
    long long restauracao = 0;   // the longest a start took to put back a copy
    for (;;) {
        ASSERT_LT(vistos.size(), referencia.Pontos.size() + 5);
        const morta::TRelato relato = morta::Rodar(parametros, vistos);
        const std::string depois = "depois da morte em " + vistos.value(vistos.size() - 1).toStdString();
        ASSERT_TRUE(relato.Erro.isEmpty()) << depois << ": " << relato.Erro.toStdString();
        // Only a kill before the copy (as the upgrade begins) leaves none.
        if (embutido && !vistos.isEmpty() && vistos.last() != QLatin1String("inicio")
            && vistos.last() != QLatin1String("partida")) {
            EXPECT_TRUE(relato.Restaurou) << depois;
        }
        if (relato.Restaurou)
            restauracao = std::max(restauracao, relato.Tempos.value(QStringLiteral("inicio")));
        if (relato.Terminou)
            break;
        ASSERT_TRUE(relato.Morta) << relato.Saida.toStdString();
        vistos << relato.UltimoPonto;
    }
    EXPECT_EQ(vistos, referencia.Pontos);
    comoAInteira("pontos");

    // At moments spread over the whole upgrade, then over the structure,
    // then over the start that puts back the copy a killed run left: mostly
    // inside the engine's work.
    for (const char *desde : {"inicio", "estrutura", "partida"}) {
        morta::Preparar(banco);
        const QString ponto = QString::fromLatin1(desde);
        long long duracao = referencia.Tempos.value(QStringLiteral("fim")) - referencia.Tempos.value(ponto);
        if (ponto == QLatin1String("partida")) {
            if (!embutido)
                continue;
            // Killed in the middle of the structure, the run leaves a copy
            // to put back.
            ASSERT_TRUE(morta::Rodar(parametros, std::nullopt, QStringLiteral("estrutura"), 0).Morta);
            duracao = restauracao;
        }
        for (int parte = 0; parte <= 12; ++parte) {
            const long long tempo = duracao * parte / 12;
            const morta::TRelato relato = morta::Rodar(parametros, std::nullopt, ponto, tempo);
            ASSERT_TRUE(relato.Erro.isEmpty())
                << "morta a " << tempo << " us de " << desde << ": " << relato.Erro.toStdString();
            ASSERT_TRUE(relato.Morta || relato.Terminou) << relato.Saida.toStdString();
        }
        const morta::TRelato ultima = morta::Rodar(parametros, std::nullopt);
        ASSERT_TRUE(ultima.Erro.isEmpty()) << desde << ": " << ultima.Erro.toStdString();
        ASSERT_TRUE(ultima.Terminou) << ultima.Saida.toStdString();
        comoAInteira(desde);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, AtualizacaoMorta, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
