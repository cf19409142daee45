/*
 * Exercises the execution-deadline reminders against a real database, once for each server that
 * ServidoresDeTeste() returns. LembretesExecucao prepares a user, an attorney and one process. Its
 * tests then write through TdmExecucaoPrazo and read the outcome back, either with that module's
 * own listing SQL or with direct counts on the tables and on UVE_AUDITORIA. The day is bound as
 * HOJE, so the class of a process can be checked for a chosen date without waiting for the clock.
 * LembretesGeradosNaBase runs the debt generator on the base schema and compares the resulting
 * table, column by column, with that of a second database.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "dmExecucaoPrazo.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

// The deadline reminders: their classes day by day, inactivation, the audit
// of a new reminder and the deletion of one with its processes, on each
// server.

class LembretesExecucao : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the inserts below already go through Banco().
        TesteBanco::SetUp();
        // Info is global to the program, so it is copied before the user code is changed and
        // TearDown can put it back for the tests that follow.
        FInfo = Info;
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                        "values (5, 'ANA', 'Ana Procuradora', 'N')"));
        Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO) values (7, 'Dra. Ana', 'S')"));
        // This code matches the user inserted above. CadastroAuditadoComONovoID later expects it
        // in ID_USUARIO of the reminder it creates.
        Info.Codigo_Usuario = 5;
        FExecucao = FDados.Execucao(1, QStringLiteral("1500"), 2023);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // A reminder of dias days and alarm intervalo with the process attached
    // on D.
    int Lembrete(int dias, int intervalo, const QString &nome = QStringLiteral("Manifestação"))
    {
        // Goes through the module as the program would: 0 as the first argument asks for a new
        // reminder, and IDCadastrado then gives its key. The checks are EXPECT because the ASSERT
        // macros of gtest return without a value and do not compile in a function that returns
        // int.
        TdmExecucaoPrazo dm;
        EXPECT_TRUE(dm.CadastrarPrazo(0, dias, intervalo, nome, QString()));
        const int prazo = dm.IDCadastrado();
        EXPECT_TRUE(dm.AdicionarExecucaoPrazo(prazo, FExecucao, 7));
        // Moves the start of the term to D, so the day offsets used in the tests hold whatever
        // date the attachment was given. It matches by reminder, which is enough here since the
        // reminder has just one process.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO_PRAZO_DETALHE set DT_PRAZO = :D where ID_INTIMACAO_PRAZO = :P"),
                    {{QStringLiteral("D"), QDateTime(D, QTime(0, 0))}, {QStringLiteral("P"), prazo}});
        return prazo;
    }

    // The classes of the processes listed on hoje, all classes asked.
    QList<int> Classes(const QDate &hoje)
    {
        // Gives one TP_PRAZO per listed process, in the order of the query. A test with a single
        // attachment can compare the whole list; with more rows only the content or the size
        // should be checked.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(TdmExecucaoPrazo::SQLProcessos({0, 1, 2}));
        consulta.Vincular(QStringLiteral("HOJE"), QDateTime(hoje, QTime(0, 0)));
        consulta.Executar();
        QList<int> classes;
        while (consulta.Proximo())
            classes << consulta.Valor(QStringLiteral("TP_PRAZO")).toInt();
        return classes;
    }

    // VENCENDO and VENCIDAS of the reminder in the list of active ones.
    std::pair<int, int> Contagens(int prazo, const QDate &hoje)
    {
        // Walks the list until the first column equals the reminder's id, so other reminders in
        // the database do not disturb the result.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(TdmExecucaoPrazo::SQLLembretes(false));
        consulta.Vincular(QStringLiteral("HOJE"), QDateTime(hoje, QTime(0, 0)));
        consulta.Executar();
        while (consulta.Proximo())
            if (consulta.Valor(0).toInt() == prazo)
                return {consulta.Valor(QStringLiteral("VENCENDO")).toInt(), consulta.Valor(QStringLiteral("VENCIDAS")).toInt()};
        // Tells a reminder that is not listed apart from one listed with nothing expiring or
        // expired, which would give 0 and 0.
        return {-1, -1};
    }

    const QDate D{2024, 3, 1};
    // Built together with the fixture object, so before SetUp runs; the process itself is created
    // only in SetUp, and until then FExecucao is 0.
    TDadosTeste FDados{AliasPadrao};
    int FExecucao = 0;
    TInfo FInfo;
};

TEST_P(LembretesExecucao, ClassesDiaADia)
{
    Lembrete(10, 3);
    struct Caso
    {
        int dia;
        int classe;
    };
    // The term of 10 days counted from 1 March ends on D+10, 11 March. With an alarm of 3, the
    // expiring class starts when 3 days remain, on D+7, and still holds on the last day. D+11 is
    // the first expired day. The cases sit on both sides of each change, so a shift of one day
    // fails.
    const Caso casos[] = {{0, 0}, {6, 0}, {7, 1}, {10, 1}, {11, 2}, {40, 2}};
    for (const Caso &caso : casos)
        EXPECT_EQ(Classes(D.addDays(caso.dia)), QList<int>{caso.classe}) << "D+" << caso.dia;

    // Only the classes asked for are listed.
    TConsulta consulta(AliasPadrao);
    // On D+8 the process is expiring, as the cases above show, so a query restricted to the
    // expired class must come back empty.
    consulta.Preparar(TdmExecucaoPrazo::SQLProcessos({TdmExecucaoPrazo::tpVencido}));
    consulta.Vincular(QStringLiteral("HOJE"), QDateTime(D.addDays(8), QTime(0, 0)));
    consulta.Executar();
    EXPECT_FALSE(consulta.Proximo());
}

// An alarm longer than the term makes the process expiring from its first day: 5 days remain on D,
// which is already within 30. The end of the term does not move, and D+6 is expired.
TEST_P(LembretesExecucao, AlarmeMaiorQueOPrazo)
{
    Lembrete(5, 30);
    EXPECT_EQ(Classes(D), QList<int>{TdmExecucaoPrazo::tpVencendo});
    EXPECT_EQ(Classes(D.addDays(6)), QList<int>{TdmExecucaoPrazo::tpVencido});
}

TEST_P(LembretesExecucao, InativarEsconderEReativarDevolve)
{
    const int prazo = Lembrete(10, 3);
    const QDate hoje = D.addDays(8);
    // The same process moves from one counter to the other: D+8 is within the last 3 days of the
    // term, and D+12 is past D+10.
    EXPECT_EQ(Contagens(prazo, hoje), std::make_pair(1, 0));
    EXPECT_EQ(Contagens(prazo, D.addDays(12)), std::make_pair(0, 1));

    TdmExecucaoPrazo dm;
    ASSERT_TRUE(dm.AtivaInativaPrazo(prazo, false));
    // An inactive reminder disappears from both listings, that of the processes and that of the
    // active reminders. The attachment itself must survive, since reactivating brings back the
    // same class and counts.
    EXPECT_TRUE(Classes(hoje).isEmpty());
    EXPECT_EQ(Contagens(prazo, hoje), std::make_pair(-1, -1));
    ASSERT_TRUE(dm.AtivaInativaPrazo(prazo, true));
    EXPECT_EQ(Classes(hoje), QList<int>{TdmExecucaoPrazo::tpVencendo});
    EXPECT_EQ(Contagens(prazo, hoje), std::make_pair(1, 0));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Inativou o lembrete de execução de ID [%1]'").arg(prazo)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Reativou o lembrete de execução de ID [%1]'").arg(prazo)).toInt(), 1);
}

TEST_P(LembretesExecucao, CadastroAuditadoComONovoID)
{
    TdmExecucaoPrazo dm;
    // The spaces around the name and the blank note are deliberate: the audit must carry the
    // trimmed name, and the note must be stored as null rather than as spaces.
    ASSERT_TRUE(dm.CadastrarPrazo(0, 15, 5, QStringLiteral("  Contestação  "), QStringLiteral("   ")));
    const int prazo = dm.IDCadastrado();
    EXPECT_GT(prazo, 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Incluiu novo lembrete de execução. [%1] - Contestação'").arg(prazo)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO where ID_INTIMACAO_PRAZO = %1 "
                                           "and OBS_PRAZO is null and ST_ALARME = 1 and TP_DATA = 0 and ID_USUARIO = 5 "
                                           "and DT_CADASTRO is not null").arg(prazo)).toInt(), 1);
    // A second one takes the next id; editing keeps the id.
    ASSERT_TRUE(dm.CadastrarPrazo(0, 15, 5, QStringLiteral("Outro"), QString()));
    EXPECT_GT(dm.IDCadastrado(), prazo);
    // A first argument other than 0 edits that reminder. The term read back under the same id goes
    // from 15 to 20, and the audit gets the editing text instead of the inclusion one.
    ASSERT_TRUE(dm.CadastrarPrazo(prazo, 20, 2, QStringLiteral("Contestação"), QStringLiteral("Ver")));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select QT_PRAZO from KOLT_INTIMACAO_PRAZO where ID_INTIMACAO_PRAZO = %1").arg(prazo)).toInt(), 20);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Editou lembrete de execução. ID [%1]'").arg(prazo)).toInt(), 1);
}

TEST_P(LembretesExecucao, ExcluirLevaOsProcessos)
{
    const int prazo = Lembrete(10, 3);
    // A second reminder on the same process, which shows that the deletion goes by reminder and
    // leaves the other attachment in place.
    const int outro = Lembrete(30, 3, QStringLiteral("Outro"));
    TdmExecucaoPrazo dm;
    ASSERT_TRUE(dm.ExcluirPrazo(prazo));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO where ID_INTIMACAO_PRAZO = %1").arg(prazo)).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO_DETALHE where ID_INTIMACAO_PRAZO = %1").arg(prazo)).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO_DETALHE where ID_INTIMACAO_PRAZO = %1").arg(outro)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Excluiu o lembrete de execução de ID [%1]'").arg(prazo)).toInt(), 1);

    // A process removed alone; a process that does not exist is refused
    // quietly.
    const int detalhe = Banco().Valor(QStringLiteral("select ID_DETALHE from KOLT_INTIMACAO_PRAZO_DETALHE")).toInt();
    // The query above needs no filter: after the deletion the only attachment left is that of
    // outro.
    EXPECT_TRUE(dm.RemoverExecucaoPrazo(detalhe));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO_DETALHE")).toInt(), 0);
    // The reminder outro still exists, so the refusal comes from the process id, which matches no
    // process.
    EXPECT_FALSE(dm.AdicionarExecucaoPrazo(outro, 999999, 7));
}


// The debt generator's reminders over its court data, on a database the
// program built: each process meets a reminder once, the classes on the
// generated day span all three, the inactive reminder's processes stay out
// of the view, and the program's next reminder and attachment take free
// keys.
TEST_P(LembretesExecucao, GeradorDeLembretes)
{
    TOpcoesGerador opcoes{1500, 5, false, true};
    opcoes.DadosTribunal = true;
    const TResumoLembretes resumo = GerarDividas(AliasPadrao, opcoes).DadosTribunal.Lembretes;
    ASSERT_EQ(resumo.Lembretes, 10);
    EXPECT_GT(resumo.Processos, 100);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO_DETALHE")).toLongLong(),
              resumo.Processos);
    // Groups the attachments by reminder and process and counts the groups with more than one row;
    // 0 means no pair is repeated.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from (select ID_INTIMACAO_PRAZO, ID_EXECUCAO "
                                           "from KOLT_INTIMACAO_PRAZO_DETALHE group by ID_INTIMACAO_PRAZO, ID_EXECUCAO "
                                           "having count(*) > 1) X")).toInt(),
              0);

    const QList<int> classes = Classes(DiaLembretes());
    for (int classe : {TdmExecucaoPrazo::tpNoPrazo, TdmExecucaoPrazo::tpVencendo, TdmExecucaoPrazo::tpVencido})
        EXPECT_TRUE(classes.contains(classe)) << "classe " << classe;
    // The listing must have one row for each attachment of an active reminder, neither dropped nor
    // doubled by its joins.
    EXPECT_EQ(classes.size(), Banco().Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO_DETALHE D "
                                                           "join KOLT_INTIMACAO_PRAZO P on P.ID_INTIMACAO_PRAZO = "
                                                           "D.ID_INTIMACAO_PRAZO where P.ST_ALARME = 1")).toInt());
    // Being strictly smaller than the total proves that some attachments do belong to an inactive
    // reminder; without this the equality above could hold with nothing to hide.
    EXPECT_LT(classes.size(), resumo.Processos);

    // Both maxima are read before the program inserts anything. Keys above them show that the
    // program's numbering continues after the generated rows instead of colliding with them.
    const int maiorLembrete =
        Banco().Valor(QStringLiteral("select max(ID_INTIMACAO_PRAZO) from KOLT_INTIMACAO_PRAZO")).toInt();
    const int maiorDetalhe =
        Banco().Valor(QStringLiteral("select max(ID_DETALHE) from KOLT_INTIMACAO_PRAZO_DETALHE")).toInt();
    TdmExecucaoPrazo dm;
    ASSERT_TRUE(dm.CadastrarPrazo(0, 10, 3, QStringLiteral("Novo"), QString()));
    EXPECT_GT(dm.IDCadastrado(), maiorLembrete);
    ASSERT_TRUE(dm.AdicionarExecucaoPrazo(dm.IDCadastrado(), FExecucao, 7));
    EXPECT_GT(Banco().Valor(QStringLiteral("select max(ID_DETALHE) from KOLT_INTIMACAO_PRAZO_DETALHE")).toInt(),
              maiorDetalhe);
}

INSTANTIATE_TEST_SUITE_P(Servidores, LembretesExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

namespace {

// A column of the attachments' table as the catalogue describes it.
QString lembretes_Coluna(const QString &conexao, const QString &coluna)
{
    // Describes a column in one line, its name, its type and the not null mark, so that two tables
    // can be compared as plain text.
    QString tipoBase;
    const QString tipo = getFieldType(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE"), coluna, tipoBase);
    const bool obrigatoria = VerificaCampoNotNull(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE"), coluna);
    return coluna + QLatin1Char(' ') + tipo + (obrigatoria ? QStringLiteral(" not null") : QString());
}

QStringList lembretes_Forma(const QString &conexao)
{
    QStringList forma;
    // With false, Qt does not open the connection here, so it must already be open when this is
    // called.
    QSqlQuery consulta(QSqlDatabase::database(conexao, false));
    // The condition is never true, so no row is fetched, but the result still carries the columns
    // of the table.
    EXPECT_TRUE(consulta.exec(QStringLiteral("select * from KOLT_INTIMACAO_PRAZO_DETALHE where 1 = 0")));
    const QSqlRecord registro = consulta.record();
    // Names go to upper case because servers differ in the case they report.
    for (int i = 0; i < registro.count(); ++i)
        forma << lembretes_Coluna(conexao, registro.fieldName(i).toUpper());
    // Sorted before the constraints are added, so the position of a column in the table does not
    // count as a difference.
    forma.sort();
    const auto sim = [](bool existe) { return existe ? QStringLiteral(" existe") : QStringLiteral(" falta"); };
    // Constraints, trigger and generator each add a line whether found or not, which lets a failed
    // comparison show the object by name.
    for (const auto &[nome, tipo] : {std::pair{"KOLT_INTIMACAO_PRAZO_DET_PK", "PRIMARY KEY"},
                                     std::pair{"KOLT_INTIMACAO_PRAZO_DET_FK02", "FOREIGN KEY"},
                                     std::pair{"KOLT_INTIMACAO_PRAZO_DET_FK03", "FOREIGN KEY"}})
        forma << QLatin1String(nome) + sim(ExisteConstraints(conexao, QLatin1String(nome), QLatin1String(tipo)));
    forma << QStringLiteral("gatilho") + sim(ExisteTrigger(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_TG01")));
    forma << QStringLiteral("gerador") + sim(ExisteGenerator(conexao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_G01")));
    return forma;
}

} // namespace

// The generator over the bare base schema (as the benchmarks' sets are made)
// leaves the attachments' table as the upgrade leaves it, and the program
// attaches a process there with a free key from the table's trigger.
class LembretesGeradosNaBase : public TesteBancoBase
{
};

TEST_P(LembretesGeradosNaBase, TabelaComoAAtualizacaoDeixa)
{
    TOpcoesGerador opcoes{300, 2, false, true};
    opcoes.DadosTribunal = true;
    const TResumoLembretes resumo = GerarDividas(AliasPadrao, opcoes).DadosTribunal.Lembretes;
    // Stops here when nothing was attached: min() over an empty table is null and would turn into
    // the id 0 below.
    ASSERT_GT(resumo.Processos, 0);
    // A second database under its own connection name, kept alive to the end of the test so that
    // both shapes can be read side by side.
    TBancoTeste programa(GetParam(), QStringLiteral("kolt_lembretes_programa"));
    EXPECT_EQ(lembretes_Forma(AliasPadrao), lembretes_Forma(QStringLiteral("kolt_lembretes_programa")));

    const int execucao =
        Banco().Valor(QStringLiteral("select min(ID_EXECUCAO) from KOLT_INTIMACAO_PRAZO_DETALHE")).toInt();
    const int lembrete =
        Banco().Valor(QStringLiteral("select min(ID_INTIMACAO_PRAZO) from KOLT_INTIMACAO_PRAZO")).toInt();
    TdmExecucaoPrazo dm;
    ASSERT_TRUE(dm.AdicionarExecucaoPrazo(lembrete, execucao, 0));
    // The generated keys are expected to run from 1 without gaps, so the trigger's next one is the
    // count plus one: after 40 attachments, 41.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select max(ID_DETALHE) from KOLT_INTIMACAO_PRAZO_DETALHE")).toLongLong(),
              resumo.Processos + 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, LembretesGeradosNaBase, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
