/*
 * Checks the audit trail against real database servers: lines go in through TAuditoria or the
 * program-wide functions and are read back with plain SQL from UVE_AUDITORIA and
 * UVE_AUDITORIA_CAMPOS. A line takes its user, module and machine from the global Info at the time
 * of the call, so tests set those fields first. Much of the file is about transactions: an audit
 * call joins one the caller has open and otherwise commits by itself. A second connection tells
 * committed lines from pending ones. The tests run once per configured server.
 */
#include "BancoTeste.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "Info.h"

#include <QDateTime>
#include <QThread>
#include <QSqlQuery>

namespace {

// Puts back the session fields a test changes.
class TAudSessaoSalva
{
public:
    TAudSessaoSalva()
        : FModulo(Info.Modulo)
        , FCodigoUsuario(Info.Codigo_Usuario)
        , FComputador(Info.NomeComputador)
    {
    }
    ~TAudSessaoSalva()
    {
        Info.Codigo_Usuario = FCodigoUsuario;
        Info.NomeComputador = FComputador;
    }

private:
    QString FModulo;
    int FCodigoUsuario;
    QString FComputador;
};

// Counts on the test's own connection, so lines of a transaction still open there are counted too.
// Use aud_LinhasVistasDeFora to learn whether they were committed.
int aud_Linhas(TBancoTeste &banco)
{
    return banco.Valor(QStringLiteral("select count(*) from UVE_AUDITORIA")).toInt();
}

// The lines as a second connection sees them: only committed lines.
int aud_LinhasVistasDeFora(TBancoTeste &banco)
{
    const QString nome = QStringLiteral("aud_outra_conexao");
    // Stays -1 when the connection or the query fails, so that a failure is not taken for a table
    // with no lines.
    int linhas = -1;
    {
        // The clone needs a connection name of its own to be a separate session. The inner block
        // destroys the query and the database handle before removeDatabase, which Qt requires: a
        // connection must not be in use when it is removed.
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(banco.Conexao(), nome);
        if (outra.open()) {
            QSqlQuery consulta(outra);
            if (consulta.exec(QStringLiteral("select count(*) from UVE_AUDITORIA")) && consulta.next())
                linhas = consulta.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return linhas;
}

} // namespace

class Auditoria : public TesteBanco
{
};

// Texts longer than their columns are cut (occurrence 200, key 40, machine
// 64): a register's key list or a long host name never fails the save the
// line belongs to.
TEST_P(Auditoria, LinhaLevaSessaoChaveETextosCortados)
{
    TAudSessaoSalva sessao;
    Info.Modulo = QStringLiteral("KOLT");
    const QString estacao = QStringLiteral("ESTACAO-07.secretaria-da-fazenda.prefeitura.municipio-exemplo.gov.br.local");
    ASSERT_GT(estacao.size(), 64);
    Info.NomeComputador = estacao;
    // 47 characters, so the cut at 40 falls inside the third key and leaves its first part,
    // UVE_CONS.
    const QString chaves = QStringLiteral("UVE_PESQU_AUDIT;UVE_GERI_FONTES;UVE_CONS_FONTES");
    ASSERT_EQ(Info.Codigo_Usuario, 0);   // before any login

    // Accented letters and quotes: the cut counts characters, not bytes.
    const QString longo = QStringLiteral("Formulário: Dívida || 'ção' € ").repeated(9).left(250);
    // The phrase has 30 characters; nine copies make 270, cut here to 250, which is 50 more than
    // the column takes.
    ASSERT_EQ(longo.size(), 250);

    TAuditoria auditor;
    auditor.AuditarAcesso(chaves, longo);
    // Changed between two calls on the same auditor: the second line must carry 7, which shows
    // that the user is read at each call and not kept from the first.
    Info.Codigo_Usuario = 7;
    auditor.Auditar(QStringLiteral("Entrou no Sistema"));
    auditor.DefinirAtivo(false);
    auditor.Auditar(QStringLiteral("Não gravada"));

    TConsulta consulta(AliasPadrao);
    // REFERENCIAL grows with each line, so ordering by it gives the order of the calls.
    consulta.Preparar(QStringLiteral("select MODULO, CODIGO_USUARIO, CHAVE_DO_ACESSO, NOME_COMPUTADOR, "
                                     "OCORRENCIA, REFERENCIAL from UVE_AUDITORIA order by REFERENCIAL"));
    consulta.Executar();
    ASSERT_TRUE(consulta.Proximo());
    EXPECT_EQ(consulta.Valor(QStringLiteral("MODULO")).toString(), QStringLiteral("KOLT"));
    EXPECT_EQ(consulta.Valor(QStringLiteral("CODIGO_USUARIO")).toInt(), 0);
    EXPECT_EQ(consulta.Valor(QStringLiteral("CHAVE_DO_ACESSO")).toString(), chaves.left(40));
    EXPECT_EQ(consulta.Valor(QStringLiteral("NOME_COMPUTADOR")).toString(), estacao.left(64));
    EXPECT_EQ(consulta.Valor(QStringLiteral("OCORRENCIA")).toString(), longo.left(200));
    const qint64 primeira = consulta.Valor(QStringLiteral("REFERENCIAL")).toLongLong();

    ASSERT_TRUE(consulta.Proximo());
    EXPECT_EQ(consulta.Valor(QStringLiteral("CODIGO_USUARIO")).toInt(), 7);
    // Auditar has no access key to store. A null column also converts to an empty string, so this
    // holds whether the column is null or empty.
    EXPECT_EQ(consulta.Valor(QStringLiteral("CHAVE_DO_ACESSO")).toString(), QString());
    EXPECT_EQ(consulta.Valor(QStringLiteral("OCORRENCIA")).toString(), QStringLiteral("Entrou no Sistema"));
    EXPECT_GT(consulta.Valor(QStringLiteral("REFERENCIAL")).toLongLong(), primeira);

    EXPECT_FALSE(consulta.Proximo()) << "an inactive auditor writes nothing";
}

TEST_P(Auditoria, SoCamposAlteradosGanhamLinhaComONumeroDaLinha)
{
    TAuditoria auditor;
    // Each entry holds table, column, old value and new value. NOME is the same before and after
    // and must leave no row, so three entries give two rows.
    auditor.Auditar(QStringLiteral("Gravou a alteração do usuário"),
                    {{QStringLiteral("UVE_USUARIOS"), QStringLiteral("NOME"), QStringLiteral("ANA"), QStringLiteral("ANA")},
                     {QStringLiteral("UVE_USUARIOS"), QStringLiteral("NOME_COMPLETO"), QStringLiteral("Ana"), QStringLiteral("ANA")},
                     {QStringLiteral("UVE_USUARIOS"), QStringLiteral("INTRUSO"), QStringLiteral("N"), QStringLiteral("S")}});
    // Nothing changed: the line alone.
    auditor.Auditar(QStringLiteral("Gravou sem mudar"),
                    {{QStringLiteral("UVE_USUARIOS"), QStringLiteral("NOME"), QStringLiteral("ANA"), QStringLiteral("ANA")}});

    EXPECT_EQ(aud_Linhas(Banco()), 2);
    // The field rows point to their line through ID_AUDITORIA, which holds this number.
    const qint64 referencial =
        Banco().Valor(QStringLiteral("select REFERENCIAL from UVE_AUDITORIA where OCORRENCIA = 'Gravou a alteração do usuário'"))
            .toLongLong();

    TConsulta consulta(AliasPadrao);
    // Ordered by column name, so INTRUSO comes before NOME_COMPLETO whatever the order of
    // insertion; the expected list below follows that order.
    consulta.Preparar(QStringLiteral("select ID_AUDITORIA, TABELA, CAMPO, VALOR_ANTIGO, VALOR_NOVO "
                                     "from UVE_AUDITORIA_CAMPOS order by CAMPO"));
    consulta.Executar();
    struct TEsperado {
        const char *campo;
        const char *antigo;
        const char *novo;
    };
    // Letter case counts: "Ana" to "ANA" is a change.
    for (const TEsperado &esperado : {TEsperado{"INTRUSO", "N", "S"}, TEsperado{"NOME_COMPLETO", "Ana", "ANA"}}) {
        SCOPED_TRACE(esperado.campo);
        ASSERT_TRUE(consulta.Proximo());
        EXPECT_EQ(consulta.Valor(QStringLiteral("ID_AUDITORIA")).toLongLong(), referencial);
        EXPECT_EQ(consulta.Valor(QStringLiteral("TABELA")).toString(), QStringLiteral("UVE_USUARIOS"));
        EXPECT_EQ(consulta.Valor(QStringLiteral("CAMPO")).toString(), QLatin1String(esperado.campo));
        EXPECT_EQ(TextoDoCampo(consulta.Valor(QStringLiteral("VALOR_ANTIGO"))), QLatin1String(esperado.antigo));
        EXPECT_EQ(TextoDoCampo(consulta.Valor(QStringLiteral("VALOR_NOVO"))), QLatin1String(esperado.novo));
    }
    EXPECT_FALSE(consulta.Proximo());
}

TEST_P(Auditoria, DentroDaTransacaoDoChamadorSegueOFimDela)
{
    for (const bool confirmar : {true, false}) {
        SCOPED_TRACE(confirmar ? "commit" : "rollback");
        // Both passes use the same database, and the line committed by the first would otherwise
        // be counted in the second.
        Banco().Executar(QStringLiteral("delete from UVE_AUDITORIA"));
        Banco().Executar(QStringLiteral("delete from UVE_AUDITORIA_CAMPOS"));
        TAuditoria auditor;
        {
            // The block ends the transaction before the counts below. Without Confirmar, leaving
            // it rolls back.
            TTransacao transacao(AliasPadrao);
            auditor.Auditar(QStringLiteral("Criou o registro"),
                            {{QStringLiteral("T"), QStringLiteral("C"), QString(), QStringLiteral("1")}});
            EXPECT_TRUE(TransacaoAberta(AliasPadrao)) << "the auditor must not end the caller's transaction";
            // Zero seen from outside while the transaction is open shows that the line is pending,
            // not committed on some other connection.
            EXPECT_EQ(aud_LinhasVistasDeFora(Banco()), 0);
            if (confirmar)
                transacao.Confirmar();
        }
        // The line and its field row share one fate: both are there after the commit, neither
        // after the rollback.
        const int esperadas = confirmar ? 1 : 0;
        EXPECT_EQ(aud_Linhas(Banco()), esperadas);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA_CAMPOS")).toInt(), esperadas);
    }
}

TEST_P(Auditoria, ForaDeTransacaoGravaEConfirmaSozinha)
{
    TAuditoria auditor;
    auditor.Auditar(QStringLiteral("Entrou no Sistema"));
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    // Checked from the second connection, since the auditor's own would also see a line it had
    // left uncommitted.
    EXPECT_EQ(aud_LinhasVistasDeFora(Banco()), 1);
}

TEST_P(Auditoria, FalhaLevantaOErroSemDeixarMetade)
{
    TAudSessaoSalva sessao;
    TAuditoria auditor;
    // An 80-character table name makes the field row fail after valid data for the line itself,
    // which is the case where half of the record could be left behind.
    const QString tabelaLonga = QString(QLatin1Char('T')).repeated(80);

    // Outside a transaction: a failing field row takes its line with it.
    EXPECT_THROW(auditor.Auditar(QStringLiteral("Linha"), {{tabelaLonga, QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("b")}}),
                 EBancoDados);
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(aud_Linhas(Banco()), 0);

    // Inside the caller's transaction: the error reaches the caller, whose
    // transaction stays open for it to end.
    Info.Modulo = QStringLiteral("MODULO_LONGO");
    {
        TTransacao transacao(AliasPadrao);
        // The module name is not cut to its column as the occurrence, key and machine texts are,
        // so this one makes the line itself fail.
        EXPECT_THROW(auditor.Auditar(QStringLiteral("Linha")), EBancoDados);
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));
    }
    // Ended by the scope of transacao, which was never confirmed.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(aud_Linhas(Banco()), 0);
}

TEST_P(Auditoria, DataDaOcorrenciaVemDoRelogioDoServidor)
{
    TAuditoria auditor;
    // Opened before the first reading so that both times come from one transaction; on PostgreSQL
    // two transactions would give two different times.
    TTransacao transacao(AliasPadrao);
    const QDateTime inicio =
        Banco().Valor(Postgres() ? QStringLiteral("select cast('now' as timestamp)")
                                 : QStringLiteral("select cast('now' as timestamp) from rdb$database"))
            .toDateTime();
    // Lets the real clock move on, so that a time taken from the workstation would differ from
    // inicio.
    QThread::msleep(50);
    auditor.Auditar(QStringLiteral("Hora"));
    // Read before the commit, on the connection that wrote the line.
    const QDateTime gravada = Banco().Valor(QStringLiteral("select DATA_OCORRENCIA from UVE_AUDITORIA")).toDateTime();
    transacao.Confirmar();

    ASSERT_TRUE(gravada.isValid());
    if (Postgres()) {
        // PostgreSQL's clock stands still for the whole transaction: a time
        // taken from the workstation would be later.
        EXPECT_EQ(gravada, inicio);
    } else {
        // Firebird's 'now' moves within a transaction, so the time can only be bounded: not before
        // inicio and at most 60 seconds after it.
        EXPECT_GE(gravada, inicio);
        EXPECT_LE(inicio.secsTo(gravada), 60);
    }
}

// Without the data module (before a login, in tools that run alone) the
// program's audit call still writes its line, through an auditor of its own.
TEST_P(Auditoria, SemModuloDeDadosOProgramaAuditaComUmAuditorProprio)
{
    // Precondition of the test: with a data module present the functions below would not have to
    // make an auditor of their own.
    ASSERT_EQ(DM_Geral, nullptr);
    AuditarAcessoNoPrograma(QStringLiteral("UVE_PESQ_BANCOS"), QStringLiteral("Imprimiu o Relatorio de Bancos"));
    AuditarNoPrograma(QStringLiteral("Entrou no Sistema"));

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select CHAVE_DO_ACESSO, OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
    consulta.Executar();
    ASSERT_TRUE(consulta.Proximo());
    EXPECT_EQ(consulta.Valor(QStringLiteral("CHAVE_DO_ACESSO")).toString(), QStringLiteral("UVE_PESQ_BANCOS"));
    EXPECT_EQ(consulta.Valor(QStringLiteral("OCORRENCIA")).toString(), QStringLiteral("Imprimiu o Relatorio de Bancos"));
    ASSERT_TRUE(consulta.Proximo());
    EXPECT_EQ(consulta.Valor(QStringLiteral("CHAVE_DO_ACESSO")).toString(), QString());
    EXPECT_EQ(consulta.Valor(QStringLiteral("OCORRENCIA")).toString(), QStringLiteral("Entrou no Sistema"));
    EXPECT_FALSE(consulta.Proximo());
}

// Runs each test of the suite once per server in ServidoresDeTeste; NomeServidorTeste supplies the
// last part of the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, Auditoria, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
