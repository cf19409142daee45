/*
 * Drives the two routines that give a debt its place in a debt book, BuscaLivro and
 * Inscrever_No_Livro, and reads the book rows back to see what was taken. The tests write books
 * straight into KOLT_LIVROS with the page and record counters they need, call a routine inside a
 * TTransacao, and check the counters once the unit has ended. When a book is full, it is closed
 * with status F and the next number of its year is opened with status A. One test lets a second
 * thread hold the book's lock on its own connection, so that two stations compete for the same
 * slot.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "LivroDivida.h"
#include "SentencasPreparadas.h"
#include "TravaNomeada.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// A model of 60 lines a page and 4 a record (15 records a page), 3 pages a
// book; books are written by the test.
class LivroDivida : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        TDadosTeste dados(AliasPadrao);
        // The key is kept because Livro gives it to books for which the test names no model.
        Modelo = dados.ModeloLivro(1, 60, 4, 3);
    }

    // Writes an open book (status A). A page of 0 is stored as NULL, which stands for a book not
    // yet used; a modelo of 0 means the fixture's own model. A test passes another number to get a
    // book whose model does not exist.
    void Livro(int referencial, int numero, int ano, int pagina, int registros, int modelo = 0)
    {
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, ULTIMA_PAGINA, "
                                        "NUM_REGISTROS, DESCRICAO, TIPO_LIVRO, COMPOSICAO) "
                                        "values (%1, %2, %3, 'A', %4, %5, %6, 'Livro de IPTU', 'D', 'U')")
                             .arg(referencial)
                             .arg(numero)
                             .arg(ano)
                             .arg(modelo ? modelo : Modelo)
                             .arg(pagina > 0 ? QString::number(pagina) : QStringLiteral("NULL"))
                             .arg(registros));
    }
    void Uso(int livro, const QString &modulo)
    {
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (%1, '%2')").arg(livro).arg(modulo));
    }
    QVariant Campo(int livro, const QString &coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from KOLT_LIVROS where REFERENCIAL = %2").arg(coluna).arg(livro));
    }
    // Counts the books of both years, which shows whether a call opened one too many.
    int Livros() { return Banco().Valor(QStringLiteral("select count(*) from KOLT_LIVROS")).toInt(); }

    // A full book of 2024 numbered 3, beside a book of 2025 numbered 9.
    void LivroCheio()
    {
        // Full means the last page is reached and has no room: the pages run from 2 to 3, and page
        // 3 already holds its 15 records.
        Livro(1, 3, 2024, 3, 15);
        Uso(1, QStringLiteral("IPTU"));
        Uso(1, QStringLiteral("PONF"));
        // The book of 2025 is there to catch a number taken across years: the next one for 2024
        // must be 4, not 10.
        Livro(2, 9, 2025, 0, 0);
    }
    // The book that replaced the full one: next number of its year, its
    // model, description, composition and uses, first page taken.
    void ConferirNovoLivro(int novo)
    {
        // Keys 1 and 2 are taken by LivroCheio, so the new book must get 3. The caller has to
        // commit before coming here.
        EXPECT_EQ(novo, 3);
        EXPECT_EQ(Campo(1, QStringLiteral("STATUS")).toString(), QStringLiteral("F"));
        EXPECT_EQ(Campo(novo, QStringLiteral("LIVRO")).toInt(), 4);
        EXPECT_EQ(Campo(novo, QStringLiteral("ANO")).toInt(), 2024);
        EXPECT_EQ(Campo(novo, QStringLiteral("STATUS")).toString(), QStringLiteral("A"));
        EXPECT_EQ(Campo(novo, QStringLiteral("MODLIVRO")).toInt(), Modelo);
        EXPECT_EQ(Campo(novo, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Livro de IPTU"));
        EXPECT_EQ(Campo(novo, QStringLiteral("COMPOSICAO")).toString(), QStringLiteral("U"));
        // The call that opened the book also took its first slot, hence page 2 with one record and
        // not an empty book.
        EXPECT_EQ(Campo(novo, QStringLiteral("ULTIMA_PAGINA")).toInt(), 2);
        EXPECT_EQ(Campo(novo, QStringLiteral("NUM_REGISTROS")).toInt(), 1);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_LIVROS_USO where ID_LIVRO = %1 "
                                               "and MODULO in ('IPTU', 'PONF')").arg(novo)).toInt(), 2);
    }

    int Modelo = 0;
};

// 15 records fill a page; the 16th goes to the next page as record 1. The
// first page of an unused book is FOLHAINI (2).
TEST_P(LivroDivida, QuinzeRegistrosPorPagina)
{
    // One book for each routine, so that both can be stepped through the same 16 slots without
    // taking each other's.
    Livro(1, 1, 2024, 0, 0);
    Livro(2, 2, 2024, 0, 0);
    TTransacao unidade(AliasPadrao);
    for (int i = 1; i <= 16; ++i) {
        SCOPED_TRACE(i);
        // The book goes in and may come back changed, while page and sequence are results. They
        // are declared anew in each round, so a value left over from the last round cannot pass
        // the checks.
        int livro = 1;
        int pagina = 0;
        int sequencia = 0;
        BuscaLivro(livro, pagina, sequencia);
        EXPECT_EQ(livro, 1);
        // Round 15 gives page 2, record 15; round 16 gives page 3, record 1.
        EXPECT_EQ(pagina, i <= 15 ? 2 : 3);
        EXPECT_EQ(sequencia, i <= 15 ? i : 1);

        int referencialLivro = 0;
        int referencialPagina = 0;
        // Messages are on here, yet no question comes, because moving to a new page inside the
        // same book needs none.
        EXPECT_EQ(Inscrever_No_Livro(referencialLivro, referencialPagina, 2, true, 0), RespostaLivroCheio::SemPergunta);
        EXPECT_EQ(referencialLivro, 2);
        EXPECT_EQ(referencialPagina, i <= 15 ? 2 : 3);
    }
    unidade.Confirmar();
    for (int livro : {1, 2}) {
        // After 16 records the counters stand at page 3 with 1 record: the record count is that of
        // the current page, not of the book.
        EXPECT_EQ(Campo(livro, QStringLiteral("ULTIMA_PAGINA")).toInt(), 3);
        EXPECT_EQ(Campo(livro, QStringLiteral("NUM_REGISTROS")).toInt(), 1);
    }
}

TEST_P(LivroDivida, LivroCheioAbreOProximoDoAno)
{
    LivroCheio();
    TTransacao unidade(AliasPadrao);
    int livro = 1;
    int pagina = 0;
    int sequencia = 0;
    // BuscaLivro has no message switch: it opens the next book without asking and returns its key
    // in livro, in place of the 1 passed in.
    BuscaLivro(livro, pagina, sequencia);
    EXPECT_EQ(pagina, 2);
    EXPECT_EQ(sequencia, 1);
    unidade.Confirmar();
    ConferirNovoLivro(livro);
}

// The full-book question: Yes and Yes to all open the next book; No or a
// closed dialog writes nothing; without messages no question is asked.
TEST_P(LivroDivida, PerguntaDoLivroCheio)
{
    // resposta serves twice: it is the answer queued for the dialog and the value the routine must
    // return. abre tells whether a new book is expected.
    struct Caso
    {
        const char *nome;
        bool msg;
        int resposta;
        bool abre;
    };
    const Caso casos[] = {
        {"sim", true, RespostaLivroCheio::Sim, true},
        {"sim para todos", true, RespostaLivroCheio::SimParaTodos, true},
        {"não", true, RespostaLivroCheio::Nao, false},
        {"fechada", true, RespostaLivroCheio::Fechada, false},
        {"sem mensagens", false, RespostaLivroCheio::SemPergunta, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Uses point to books through ID_LIVRO, so they are deleted first. Each case then starts
        // from the same two books, and the key 3 expected of the new one holds again.
        Banco().Executar(QStringLiteral("delete from KOLT_LIVROS_USO"));
        Banco().Executar(QStringLiteral("delete from KOLT_LIVROS"));
        LivroCheio();
        // A new one for each case, so that the number of questions counted below belongs to this
        // case.
        TDialogosTeste dialogos;
        if (c.msg)
            dialogos.botoes.enqueue(c.resposta);
        int referencialLivro = 0;
        int referencialPagina = 0;
        {
            TTransacao unidade(AliasPadrao);
            EXPECT_EQ(Inscrever_No_Livro(referencialLivro, referencialPagina, 1, c.msg, 0), c.resposta);
            unidade.Confirmar();
        }
        EXPECT_EQ(dialogos.mensagensBotoes.size(), c.msg ? 1 : 0);
        if (c.abre) {
            EXPECT_EQ(referencialPagina, 2);
            ConferirNovoLivro(referencialLivro);
        } else {
            // After a refusal the full book is left as it was: still open with its 15 records, and
            // no third book.
            EXPECT_EQ(Livros(), 2);
            EXPECT_EQ(Campo(1, QStringLiteral("STATUS")).toString(), QStringLiteral("A"));
            EXPECT_EQ(Campo(1, QStringLiteral("NUM_REGISTROS")).toInt(), 15);
        }
    }
}

// Two stations meet a full book: the first closes it and opens the next
// one while the second waits on the book's lock; the second then goes on
// in the book the first opened, asking nothing, and only one new book
// exists. The first station works by hand on a connection of its own, as
// the routines do, holding its unit open while this one asks for the slot.
TEST_P(LivroDivida, DuasEstacoesNoLivroCheioAbremUmSoLivro)
{
    // The same meeting is played for each way of asking for a slot; pedir makes the call and
    // returns what it was given.
    struct Caso
    {
        const char *nome;
        std::function<std::pair<int, int>()> pedir;   // the book and page given to the debt
    };
    const Caso casos[] = {
        {"inscrição no livro com mensagens",
         [] {
             int livro = 0;
             int pagina = 0;
             EXPECT_EQ(Inscrever_No_Livro(livro, pagina, 1, true, 0), RespostaLivroCheio::SemPergunta);
             return std::pair{livro, pagina};
         }},
        {"inscrição no livro sem mensagens",
         [] {
             int livro = 0;
             int pagina = 0;
             EXPECT_EQ(Inscrever_No_Livro(livro, pagina, 1, false, 0), RespostaLivroCheio::SemPergunta);
             return std::pair{livro, pagina};
         }},
        {"próxima vaga do livro",
         [] {
             int livro = 1;
             int pagina = 0;
             int sequencia = 0;
             BuscaLivro(livro, pagina, sequencia);
             // The first station took record 1 of the new book, so this one gets record 2.
             EXPECT_EQ(sequencia, 2);
             return std::pair{livro, pagina};
         }},
    };
    // Read before the thread starts, so that the other station can open its own connection without
    // touching this one.
    const TParametrosConexao parametros = Banco().Parametros();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from KOLT_LIVROS_USO"));
        Banco().Executar(QStringLiteral("delete from KOLT_LIVROS"));
        LivroCheio();
        TDialogosTeste dialogos;

        // abriu tells this thread that the lock is held and the new book written; confirmou tells
        // it that the first station has reached its commit.
        std::atomic<bool> abriu{false};
        std::atomic<bool> confirmou{false};
        std::string falha;
        std::thread primeira([&] {
            const QString nome = QStringLiteral("kolt_teste_livro_outra");
            try {
                AbrirConexao(nome, parametros);
                {
                    TTransacao unidade(nome);
                    // The lock is taken inside the unit and before the first change, under the
                    // name the routines wait on for book 1.
                    TravarNome(nome, NomeTravaLivro(1));
                    TConsulta fecha(nome);
                    fecha.Preparar(QStringLiteral("update KOLT_LIVROS set STATUS = 'F' where REFERENCIAL = 1"));
                    fecha.Executar();
                    TConsulta abre(nome);
                    // Writes what a routine would have left: key 3, number 4, page 2 with one
                    // record, and the rest copied from the full book.
                    abre.Preparar(QStringLiteral(
                        "insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, ULTIMA_PAGINA, "
                        "NUM_REGISTROS, DESCRICAO, TIPO_LIVRO, COMPOSICAO) select 3, 4, ANO, 'A', MODLIVRO, 2, 1, "
                        "DESCRICAO, 'D', COMPOSICAO from KOLT_LIVROS where REFERENCIAL = 1"));
                    abre.Executar();
                    TConsulta usos(nome);
                    usos.Preparar(QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) "
                                                 "select 3, MODULO from KOLT_LIVROS_USO where ID_LIVRO = 1"));
                    usos.Executar();
                    abriu = true;
                    // Keeps the unit open long enough for the other call to reach the lock and
                    // wait there.
                    std::this_thread::sleep_for(std::chrono::milliseconds(700));
                    // Raised before the commit, not after. The commit lets the waiting call go on,
                    // and it could then read the flag before a later line had set it.
                    confirmou = true;
                    unidade.Confirmar();
                }
            } catch (const std::exception &erro) {
                // An exception that leaves a thread function ends the whole program, so the text
                // is kept and checked after the join. abriu is raised as well, or the loop below
                // would wait forever.
                falha = erro.what();
                abriu = true;
            }
            // Comes after the inner block, when the unit and the queries that use the connection
            // are gone.
            RemoverConexao(nome);
        });
        while (!abriu)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::pair<int, int> vaga;
        bool esperou = false;
        {
            TTransacao unidade(AliasPadrao);
            vaga = c.pedir();
            // Read directly after the call returns: true shows that the call did not get its slot
            // before the first station was ready to commit.
            esperou = confirmou;
            unidade.Confirmar();
        }
        // Joined before the ASSERT, since leaving the test with the thread still joinable would
        // end the program.
        primeira.join();
        ASSERT_EQ(falha, "");
        EXPECT_TRUE(esperou);
        EXPECT_TRUE(dialogos.mensagensBotoes.isEmpty());
        EXPECT_EQ(vaga.first, 3);
        EXPECT_EQ(vaga.second, 2);
        EXPECT_EQ(Livros(), 3);
        // One record from each station, both in the one new book.
        EXPECT_EQ(Campo(3, QStringLiteral("NUM_REGISTROS")).toInt(), 2);
        EXPECT_EQ(Campo(1, QStringLiteral("STATUS")).toString(), QStringLiteral("F"));
    }
}

// An unknown book: with messages a refusal; without, the book asked and the
// first page, nothing written. A book whose model is missing is refused.
TEST_P(LivroDivida, LivroDesconhecidoOuSemModelo)
{
    // Model 999 does not exist, so book 1 can be found but has no page layout to work with.
    Livro(1, 1, 2024, 2, 3, 999);
    TTransacao unidade(AliasPadrao);
    int referencialLivro = 0;
    int referencialPagina = 0;
    // Caught by hand and not with EXPECT_THROW, because the text of the refusal is checked too.
    try {
        Inscrever_No_Livro(referencialLivro, referencialPagina, 77, true, 0);
        ADD_FAILURE() << "sem recusa";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(QString::fromUtf8(erro.what()), QStringLiteral("Livro não Encontrado."));
    }
    // Without messages the unknown book is no error: the key asked for, 77, and the page passed
    // last, 5, come straight back.
    EXPECT_EQ(Inscrever_No_Livro(referencialLivro, referencialPagina, 77, false, 5), RespostaLivroCheio::SemPergunta);
    EXPECT_EQ(referencialLivro, 77);
    EXPECT_EQ(referencialPagina, 5);
    EXPECT_EQ(Livros(), 1);

    int livro = 1;
    int pagina = 0;
    int sequencia = 0;
    // Both routines refuse, and turning messages off does not turn this refusal into a silent
    // answer.
    EXPECT_THROW(BuscaLivro(livro, pagina, sequencia), ERecusa);
    EXPECT_THROW(Inscrever_No_Livro(referencialLivro, referencialPagina, 1, false, 0), ERecusa);
    unidade.Desfazer();
    EXPECT_EQ(Campo(1, QStringLiteral("NUM_REGISTROS")).toInt(), 3);
}

// Gives each server its own run of the suite.
INSTANTIATE_TEST_SUITE_P(Servidores, LivroDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
