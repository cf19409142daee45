/*
 * Runs the schema updater against a test database and checks what it asks, what it shows, which
 * steps it runs and what versions it leaves stored. A test writes versions into UVE_VERSOES and
 * UVE_MODULOS, puts a dialog double in place with its queued answers, and calls Executar, which
 * stands for one program start. The steps registered by the fixture only note their names in
 * FPassos, so a test can tell a step that ran from a version that was merely recorded.
 * Expectations split on Postgres() where an embedded database is restored from a copy and a server
 * is not.
 */
#include "AlteracoesDB.h"
#include "AtualizacaoBanco.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "CopiaAtualizacao.h"
#include "DM_Geral.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "PassosAlteracao.h"
#include "Sessoes.h"
#include "SentencasPreparadas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Sub-versions are compared as numbers but stored padded to six digits: the text 9.000182 in the
// tables matches {9, 182} here and appears as 9.182 in messages.
const TVersaoModulo atualizador_Programa{9, 182};

// A program at 9.182 whose chain has the steps 9.181 and 9.182; the step
// 9.182 fails when FFalhar is set.
class AtualizadorBanco : public TesteBancoBase
{
protected:
    void SetUp() override
    {
        TesteBancoBase::SetUp();
        // The callback captures this, so FRegistro and the fields the steps write to have to live
        // together in the fixture. The last argument, {9, 99}, is the oldest version accepted as a
        // starting point.
        FRegistro.Registrar(
            QStringLiteral("KOLT"),
            [this](int, int) {
                TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
                // Each step goes from the first version to the second. A database at 9.99 gets
                // both steps, one at 9.181 gets just the second, and one at 9.182 gets none.
                cadeia.Passo({9, 99}, {9, 181}, [this] { FPassos << QStringLiteral("9.181"); });
                cadeia.Passo({9, 181}, {9, 182}, [this] {
                    // The name is noted before the failure and outside the database, so undoing
                    // the step does not take it out of FPassos; a test that runs again after a
                    // failure has to clear the list.
                    FPassos << QStringLiteral("9.182");
                    if (FFalhar)
                        TransacaoPasso([] { ExecutarPasso(QStringLiteral("insert into TABELA_QUE_NAO_EXISTE values (1)")); });
                });
            },
            {9, 99});
        // Info outlives the test, and some tests change these two fields; TearDown puts the saved
        // values back so that the next test does not inherit them.
        FCaminho = Info.Caminho;
        FSysAdmin = Info.SysAdmin;
    }
    void TearDown() override
    {
        Info.Caminho = FCaminho;
        Info.SysAdmin = FSysAdmin;
        TesteBancoBase::TearDown();
    }
    // Sets the two version tables separately, for tests where they disagree. The texts go into the
    // SQL as they are, so a null QString is stored as an empty text. The updates expect the KOLT
    // rows to exist already.
    void Versoes(const QString &versoes, const QString &modulos)
    {
        Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '%1' where MODULO = 'KOLT'").arg(versoes));
        Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '%1' where MODULO = 'KOLT'").arg(modulos));
    }
    void Versao(const QString &versao) { Versoes(versao, versao); }
    // Returns the stored text unparsed, so comparisons also check the zero padding: 9.182 would
    // not equal 9.000182.
    QString Lida(const char *tabela)
    {
        return Banco()
            .Valor(QStringLiteral("select VERSAO from %1 where MODULO = 'KOLT'").arg(QString::fromLatin1(tabela)))
            .toString();
    }
    // Builds a new updater on every call, so a second call in the same test behaves like the next
    // program start and takes its starting point from the database.
    void Executar() { TAtualizadorBanco(atualizador_Programa, FRegistro).Executar(); }

    TRegistroAlteracoes FRegistro;
    QStringList FPassos;
    bool FFalhar = false;
    QString FCaminho;
    bool FSysAdmin = false;
};

TEST_P(AtualizadorBanco, VersoesIguaisNadaAcontece)
{
    // Executar is not handed the dialogs, so this object has to exist before the call for
    // questions and messages to be recorded in it.
    TDialogosTeste dialogos;
    Versao(QStringLiteral("9.000182"));
    Executar();
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(FPassos.isEmpty());
    // With nothing to upgrade, even the missing history table is left uncreated.
    EXPECT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")));
}

// One question; the missing history table is created, the step runs and
// both tables hold its version, with one history row of the session.
TEST_P(AtualizadorBanco, BancoAnteriorPerguntaEAtualiza)
{
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);
    Versao(QStringLiteral("9.000181"));
    Executar();
    EXPECT_EQ(dialogos.perguntas, QStringList{QStringLiteral("Será realizada a atualização do Banco de Dados.")});
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(FPassos, QStringList{QStringLiteral("9.182")});
    EXPECT_EQ(Lida("UVE_VERSOES"), QStringLiteral("9.000182"));
    EXPECT_EQ(Lida("UVE_MODULOS"), QStringLiteral("9.000182"));
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO where ID_SESSAO = %1")
                             .arg(Sessoes().IdSessao()))
                  .toInt(),
              1);
    // The copy an embedded database got before the run went with its end.
    EXPECT_FALSE(QFile::exists(TCopiaAtualizacao::ArquivoEmCurso(Banco().Parametros().Banco)));
    EXPECT_FALSE(QFile::exists(TCopiaAtualizacao::ArquivoGuardado(Banco().Parametros().Banco)));
}

// No answer is queued, which here counts as a no: the question is asked once, the program ends,
// and neither the stored version nor the history table is touched.
TEST_P(AtualizadorBanco, NaoEncerraSemMudarNada)
{
    TDialogosTeste dialogos;
    Versao(QStringLiteral("9.000181"));
    EXPECT_TRUE(Encerrou(dialogos, [&] { Executar(); }));
    EXPECT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(FPassos.isEmpty());
    EXPECT_EQ(Lida("UVE_VERSOES"), QStringLiteral("9.000181"));
    EXPECT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")));
}

// A version in UVE_MODULOS ahead of the program is recorded up to the
// program's version, not beyond it.
TEST_P(AtualizadorBanco, VersaoDeUVEModulosAdiantadaVaiAteAVersaoDoPrograma)
{
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);
    CreateHistTable();
    // UVE_VERSOES is one step behind while UVE_MODULOS is at 9.190, so step 9.182 counts as done
    // and is not run. Both tables end at 9.182, which raises the first and lowers the second.
    Versoes(QStringLiteral("9.000181"), QStringLiteral("9.000190"));
    Executar();
    EXPECT_TRUE(FPassos.isEmpty());
    EXPECT_EQ(Lida("UVE_VERSOES"), QStringLiteral("9.000182"));
    EXPECT_EQ(Lida("UVE_MODULOS"), QStringLiteral("9.000182"));
}

TEST_P(AtualizadorBanco, ProgramaAnteriorAoBanco)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // The ini name is appended straight to Caminho, so the path has to end with a slash.
    Info.Caminho = pasta.path() + QLatin1Char('/');
    Versao(QStringLiteral("9.000190"));
    const QString recusa = QStringLiteral("Versão do aplicativo inferior à versão do Banco de Dados!\r\n"
                                          "Versão do Banco de Dados 9.190\r\nVersão do Aplicativo 9.182");
    // One start of an older program. encerra tells whether it ends with the refusal message,
    // pergunta whether the user is asked first, and resposta is the answer queued for that
    // question.
    struct TCaso {
        const char *nome;
        bool sysAdmin;
        const char *bloquear;   // nullptr: no file
        bool resposta;
        bool pergunta;
        bool encerra;
    };
    // Just an administrator with a file whose value is not a capital S gets the question; a
    // missing file refuses like S does. The lowercase s case pins down that the comparison is
    // case-sensitive. Where no question is expected the queued answer is yes, so the refusal
    // cannot come from a no.
    const TCaso casos[] = {
        {"usuario comum", false, "N", true, false, true},
        {"administrador sem arquivo", true, nullptr, true, false, true},
        {"administrador bloqueado", true, "S", true, false, true},
        {"administrador, N, nao", true, "N", false, true, true},
        {"administrador, s minusculo, sim", true, "s", true, true, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Info.SysAdmin = caso.sysAdmin;
        // Removes the file left by the previous case; otherwise the case without a file would read
        // an old value.
        QFile::remove(Info.Caminho + QStringLiteral("Desenvolvimento.ini"));
        if (caso.bloquear) {
            // The QFile is local to this block, so its destructor flushes and closes the file
            // before Executar runs.
            QFile ini(Info.Caminho + QStringLiteral("Desenvolvimento.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QByteArray("[VERSAO]\r\nBloquear=") + caso.bloquear + "\r\n");
        }
        TDialogosTeste dialogos;
        dialogos.respostas.enqueue(caso.resposta);
        if (caso.encerra) {
            EXPECT_TRUE(Encerrou(dialogos, [&] { Executar(); }));
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Validar Versão"));
            EXPECT_EQ(dialogos.mensagens[0].texto, recusa);
        } else {
            EXPECT_NO_THROW(Executar());
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
        }
        EXPECT_EQ(dialogos.perguntas.size(), caso.pergunta ? 1 : 0);
    }
    // Even the start that was let through leaves the newer version as it was, with no downgrade to
    // 9.182.
    EXPECT_EQ(Lida("UVE_VERSOES"), QStringLiteral("9.000190"));
}

TEST_P(AtualizadorBanco, SemProcedimentoDoModulo)
{
    TDialogosTeste dialogos;
    // The versions are already equal, so this also shows that a missing procedure ends the program
    // when there is nothing to upgrade.
    Versao(QStringLiteral("9.000182"));
    TRegistroAlteracoes outro;
    outro.Registrar(QStringLiteral("ZEQO"), [](int, int) {});
    EXPECT_TRUE(Encerrou(dialogos, [&] { TAtualizadorBanco(atualizador_Programa, outro).Executar(); }));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Validação"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Não foi encontrada função de atualização de banco de dados"));
}

// The failing step is undone, the earlier one stays recorded and the next
// start resumes at the failed one.
// An embedded database is put back as it was before the run, the step
// 9.181 undone with the rest, and the clerk is told where its copy is kept;
// a server database keeps the steps done, and the next start resumes.
TEST_P(AtualizadorBanco, PassoQueFalhaEncerraComOTextoDoServidor)
{
    // 9.99 is the oldest accepted version, so both steps are due: 9.181 succeeds and 9.182 then
    // fails.
    Versao(QStringLiteral("9.000099"));
    FFalhar = true;
    const QString guardada = TCopiaAtualizacao::ArquivoGuardado(Banco().Parametros().Banco);
    {
        TDialogosTeste dialogos;
        dialogos.respostas.enqueue(true);
        EXPECT_TRUE(Encerrou(dialogos, [&] { Executar(); }));
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        const QString texto = dialogos.mensagens[0].texto;
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível realizar as alterações no banco de dados.\r")));
        EXPECT_TRUE(texto.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"), Qt::CaseInsensitive)) << texto.toStdString();
        const QString restaurado = QStringLiteral("O banco de dados foi restaurado como estava antes da atualização.\r"
                                                  "Uma cópia do banco de dados anterior à atualização foi guardada em:\r")
                                   + QDir::toNativeSeparators(guardada);
        // The restore notice, with the path of the kept copy, must appear for an embedded database
        // and must be absent for a server.
        EXPECT_EQ(texto.contains(restaurado), !Postgres()) << texto.toStdString();
    }
    if (!Postgres()) {
        // Putting the copy back closed the connection.
        EXPECT_TRUE(QFile::exists(guardada));
        EXPECT_FALSE(QFile::exists(TCopiaAtualizacao::ArquivoEmCurso(Banco().Parametros().Banco)));
        QFile::remove(guardada);
        // Lida and the second Executar below work on the default connection, so it has to be open
        // again first.
        AbrirConexao(AliasPadrao, Banco().Parametros());
    }
    EXPECT_EQ(Lida("UVE_VERSOES"), Postgres() ? QStringLiteral("9.000181") : QStringLiteral("9.000099"));

    FFalhar = false;
    FPassos.clear();
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);
    Executar();
    // The resumed run shows where each kind of database stood: the server at 9.181 lacks one step,
    // the restored one at 9.99 repeats both.
    EXPECT_EQ(FPassos, Postgres() ? QStringList{QStringLiteral("9.182")}
                                  : QStringList({QStringLiteral("9.181"), QStringLiteral("9.182")}));
    EXPECT_EQ(Lida("UVE_VERSOES"), QStringLiteral("9.000182"));
}

// A version that is no version ends the program with the failure message,
// before any question.
TEST_P(AtualizadorBanco, VersaoIlegivelEncerraComAMensagemDeFalha)
{
    Versao(QString());
    TDialogosTeste dialogos;
    EXPECT_TRUE(Encerrou(dialogos, [&] { Executar(); }));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(
        QStringLiteral("Não foi possível realizar as alterações no banco de dados.\r")));
    EXPECT_TRUE(FPassos.isEmpty());
}

// Below the oldest version the steps start from, nothing is asked or
// changed.
TEST_P(AtualizadorBanco, VersaoAbaixoDaMinimaRecusada)
{
    // 8.000150 has a sub-version above 99 but a lower main version, so it checks that the main
    // version is compared first; 9.000050 checks the sub-version within 9.
    for (const char *versao : {"8.000150", "9.000050"}) {
        SCOPED_TRACE(versao);
        Versao(QString::fromLatin1(versao));
        TDialogosTeste dialogos;
        dialogos.respostas.enqueue(true);
        EXPECT_TRUE(Encerrou(dialogos, [&] { Executar(); }));
        EXPECT_TRUE(dialogos.perguntas.isEmpty());
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Validar Versão"));
        const TVersaoModulo lida = LerTextoVersao(QString::fromLatin1(versao));
        EXPECT_EQ(dialogos.mensagens[0].texto,
                  QStringLiteral("Versão do Banco de Dados %1.%2 não suportada. Atualize-o até a versão 9.99 com uma "
                                 "versão anterior do aplicativo.")
                      .arg(lida.Versao)
                      .arg(lida.SubVersao));
        EXPECT_EQ(Lida("UVE_VERSOES"), QString::fromLatin1(versao));
        EXPECT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")));
    }
    EXPECT_TRUE(FPassos.isEmpty());

    // The lower limit is inclusive: 9.99 itself is accepted and goes through the whole chain.
    Versao(QStringLiteral("9.000099"));
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);
    Executar();
    EXPECT_EQ(FPassos, (QStringList{QStringLiteral("9.181"), QStringLiteral("9.182")}));
    EXPECT_EQ(Lida("UVE_VERSOES"), QStringLiteral("9.000182"));
}

// Another workstation that upgrades first: it takes the upgrade lock as the
// driver does, records 9.182 while holding it, then lets go. This one waits
// for the lock and then finds nothing left to do.
TEST_P(AtualizadorBanco, DuasEstacoesAtualizandoJuntas)
{
    CreateHistTable();
    Versao(QStringLiteral("9.000181"));
    // Parameters and server kind are read before the thread starts, because a Qt database
    // connection may be used only in the thread that created it; the other station opens its own.
    const TParametrosConexao parametros = Banco().Parametros();
    const bool postgres = Postgres();
    std::promise<void> travado;
    QString erroOutra;
    std::thread outra([&] {
        const QString nome = QStringLiteral("outra_estacao");
        bool avisou = false;
        try {
            {
                QSqlDatabase conexao = AbrirConexao(nome, parametros);
                if (postgres) {
                    // This lock belongs to the session, not to a transaction, so the commit below
                    // does not release it; it goes when the connection is closed.
                    TConsulta(conexao).ExecutarDireto(QStringLiteral("select pg_advisory_lock(728501)"));
                } else {
                    // The lock table and its row are made before the transaction begins, so that
                    // the update inside it has a row to lock.
                    ExecutarTexto(conexao, QStringLiteral("create table UVE_ATUALIZACAO_BLOQUEIO (ID integer not null, "
                                                          "constraint PK_UVE_ATUALIZACAO_BLOQUEIO primary key (ID))"));
                    ExecutarTexto(conexao, QStringLiteral("insert into UVE_ATUALIZACAO_BLOQUEIO (ID) values (1)"));
                }
                TTransacao transacao(nome);
                // Changes no value, but takes a write lock that lasts until the transaction ends.
                if (!postgres)
                    TConsulta(conexao).ExecutarDireto(
                        QStringLiteral("update UVE_ATUALIZACAO_BLOQUEIO set ID = ID where ID = 1"));
                travado.set_value();
                avisou = true;
                // Keeps the lock while the main thread, released by the promise, starts its own
                // upgrade and runs into it. The new versions are written after the pause and stay
                // invisible to others until the commit.
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                for (const char *tabela : {"UVE_VERSOES", "UVE_MODULOS"})
                    TConsulta(conexao).ExecutarDireto(
                        QStringLiteral("update %1 set VERSAO = '9.000182' where MODULO = 'KOLT'").arg(QLatin1String(tabela)));
                TConsulta(conexao).ExecutarDireto(
                    QStringLiteral("insert into UVE_VERSOES_HISTORICO (ID_VERSOES_HISTORICO, MODULO, VERSAO, DATA, "
                                   "ID_SESSAO) values (1, 'KOLT', '9.000182', current_timestamp, 7)"));
                transacao.Confirmar();
            }
            // Done after the inner block, since Qt wants no QSqlDatabase object or query still
            // using a connection when it is removed.
            RemoverConexao(nome);
        } catch (const EKoltErro &erro) {
            erroOutra = erro.Mensagem();
            RemoverConexao(nome);
            // Without this, an error before the signal would leave the main thread waiting
            // forever; avisou prevents a second set_value, which would throw.
            if (!avisou)
                travado.set_value();
        }
    });
    travado.get_future().wait();

    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);
    // Catching an exception here lets the test reach join; destroying a thread that is still
    // joinable would terminate the process.
    EXPECT_NO_THROW(Executar());
    outra.join();
    // Read after join, so the other thread can no longer be writing the text.
    ASSERT_TRUE(erroOutra.isEmpty()) << erroOutra.toStdString();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(FPassos.isEmpty());
    EXPECT_EQ(Lida("UVE_VERSOES"), QStringLiteral("9.000182"));
    // The single row is the one inserted by the other station, so this one recorded no second
    // upgrade.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO")).toInt(), 1);
}

// Runs each test once for every server that ServidoresDeTeste returns, with NomeServidorTeste
// supplying the name suffix.
INSTANTIATE_TEST_SUITE_P(Servidores, AtualizadorBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
