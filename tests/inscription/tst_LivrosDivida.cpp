// The debt books' register on both servers: saving, numbering under the
// year's lock, deleting, the modules of a book, the checks before a book is
// printed and the renumbering of its pages.

#include "LivrosDivida.h"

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
#include <thread>

namespace {

// Fixture for the register's rules, called straight through the library functions with no window.
// The tests expect the first saved book to get key 1, so they count on KOLT_LIVROS being empty at
// the start of each case.
class LivrosDivida : public TesteBanco
{
protected:
    // The base SetUp must run first, because the parameter and the model are both written through
    // the connection it prepares. With FOLHAINI at 2 and 50 lines a page at one line a record,
    // debts fill pages 2, 3 and so on, 50 to a page.
    void SetUp() override
    {
        TesteBanco::SetUp();
        Parametro(QStringLiteral("FOLHAINI"), QStringLiteral("2"));
        TDadosTeste dados(AliasPadrao);
        Modelo = dados.ModeloLivro(1, 50, 1, 100);
    }

    // The delete lets a test call this again to replace a value set in SetUp, as the last test
    // does when it moves FOLHAINI from 2 to 3.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                        "VALOR) values ('KOLT', '%1', '', 'C', 10, 0, '%2')")
                             .arg(codigo, valor));
    }

    // Fills a book in memory only. Referencial and Status keep their defaults, so a test that
    // edits must set Referencial itself.
    TLivroDivida Novo(int ano, int numero, const QString &descricao = QStringLiteral("Livro de IPTU"))
    {
        TLivroDivida livro;
        livro.Ano = ano;
        livro.Livro = numero;
        livro.Descricao = descricao;
        livro.Modelo = Modelo;
        return livro;
    }
    // Saves through GravarLivro, not by plain SQL, so numbering, the year's lock and the audit row
    // all apply. It returns the book's key, REFERENCIAL, which is not the same thing as its number
    // within the year.
    int Criar(int ano, int numero, const QString &status = QStringLiteral("A"))
    {
        TLivroDivida livro = Novo(ano, numero);
        livro.Status = status;
        return GravarLivro(livro, opInserir);
    }
    // Inserts bare debts with consecutive keys from primeira, all on page 99. No renumbering in
    // these tests reaches that page, so a debt still at 99 was not touched. A second call in the
    // same test needs another primeira to keep the keys apart.
    void Dividas(int livro, int quantidade, int primeira = 1)
    {
        for (int i = 0; i < quantidade; ++i)
            Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D002, D005) values (%1, %2, 99)")
                                 .arg(primeira + i)
                                 .arg(livro));
    }
    // Returns the raw value so that a test can tell a null column from a zero.
    QVariant Campo(int livro, const QString &coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from KOLT_LIVROS where REFERENCIAL = %2").arg(coluna).arg(livro));
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // Changes the one model that all the books of a test share. It also turns updated values off,
    // which the check on ValorAtualizado in the printing test depends on.
    void Layout(int layout)
    {
        Banco().Executar(QStringLiteral("update KOLT_MODELO_LIVROS set LAYOUT_FIXO = %1, VALOR_ATUALIZADO = 'N' "
                                        "where REFERENCIAL = %2")
                             .arg(layout)
                             .arg(Modelo));
    }

    // Key of the model row, used in MODLIVRO and in the updates by REFERENCIAL; it is not the
    // model's own number.
    int Modelo = 0;
};

TEST_P(LivrosDivida, GravacaoNumeraPorAnoERecusaDuplicado)
{
    // A description of blanks alone counts as missing.
    TLivroDivida semDescricao = Novo(2026, 1, QStringLiteral("   "));
    const auto vazia = Lancado<ERecusa>([&] { GravarLivro(semDescricao, opInserir); });
    ASSERT_TRUE(vazia.has_value());
    EXPECT_EQ(vazia->Mensagem(), QStringLiteral("Defina a descrição."));

    // A year without books proposes 1. The proposal follows each year separately: after book 1 of
    // 2026 it gives 2 for 2026 and still 1 for 2025.
    EXPECT_EQ(NumeroLivroProposto(2026), 1);
    const int primeiro = Criar(2026, 1);
    EXPECT_EQ(primeiro, 1);
    EXPECT_EQ(Campo(primeiro, QStringLiteral("STATUS")).toString(), QStringLiteral("A"));
    // A new book has no last page yet. The null is checked as such because toInt() would turn it
    // into 0.
    EXPECT_TRUE(ValorNulo(Campo(primeiro, QStringLiteral("ULTIMA_PAGINA"))));
    EXPECT_EQ(NumeroLivroProposto(2026), 2);
    EXPECT_EQ(NumeroLivroProposto(2025), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                    "'Inseriu o registro n° 1 |  Livro: 1 | Ano: 2026 (Livros)'")),
              1);

    // The same number in the same year: refused, the next free one proposed.
    Criar(2026, 5);
    TLivroDivida duplicado = Novo(2026, 1);
    const auto recusa = Lancado<ERecusa>([&] { GravarLivro(duplicado, opInserir); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Já existe o livro para o ano selecionado"));
    // The refusal writes the proposal back into the caller's book. With 1 and 5 taken it is 6, one
    // past the highest, and the gap from 2 to 4 is not filled.
    EXPECT_EQ(duplicado.Livro, 6);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LIVROS")), 2);
    // The same number in another year is another book.
    EXPECT_EQ(Criar(2025, 1), 3);

    // An edit keeps the number and year as stored.
    TLivroDivida edicao = Novo(1999, 77, QStringLiteral("Outro"));
    // An edit finds its row by Referencial, so the 1999 and 77 given above are ignored while the
    // status and description are stored.
    edicao.Referencial = primeiro;
    edicao.Status = QStringLiteral("B");
    GravarLivro(edicao, opEditar);
    EXPECT_EQ(Campo(primeiro, QStringLiteral("LIVRO")).toInt(), 1);
    EXPECT_EQ(Campo(primeiro, QStringLiteral("ANO")).toInt(), 2026);
    EXPECT_EQ(Campo(primeiro, QStringLiteral("STATUS")).toString(), QStringLiteral("B"));
    EXPECT_EQ(Campo(primeiro, QStringLiteral("DESCRICAO")).toString().trimmed(), QStringLiteral("Outro"));
}

// A new book holds its year's numbers until its unit ends: a second
// workstation numbering a book of that year waits and then reads the
// number written here.
TEST_P(LivrosDivida, DuasEstacoesNaoTiramOMesmoLivro)
{
    // The second station opens its own connection from these parameters, so two separate sessions
    // compete for the lock.
    const TParametrosConexao parametros = Banco().Parametros();
    // Atomic because this thread reads it while the station is still running. The plain variables
    // below are read only after join().
    std::atomic<bool> leu{false};
    int maximoLido = 0;
    std::string falha;
    // Declared outside the block so that it is joined after the unit has ended. Joining before the
    // commit would hang, since the station waits for the lock that this unit holds.
    std::thread estacao;
    {
        TTransacao unidade(AliasPadrao);
        EXPECT_EQ(Criar(2026, 1), 1);
        // Started only after the book is saved, so the year's lock is already held when the
        // station asks for it.
        estacao = std::thread([&] {
            const QString nome = QStringLiteral("kolt_teste_livros_outra");
            // An exception leaving a thread's function would end the whole test program, so its
            // text is kept and checked after the join.
            try {
                AbrirConexao(nome, parametros);
                {
                    // The inner block ends the transaction and the query before their connection
                    // is removed.
                    TTransacao outra(nome);
                    // The lock is taken before the maximum is read; in the other order the station
                    // could read a number that is about to go out of date.
                    TravarNome(nome, NomeTravaAnoLivro(2026));
                    TConsulta maximo(nome);
                    maximo.Preparar(QStringLiteral("select max(LIVRO) from KOLT_LIVROS where ANO = 2026"));
                    maximoLido = maximo.ValorUnico().toInt();
                    outra.Confirmar();
                }
            } catch (const std::exception &erro) {
                falha = erro.what();
            }
            // Set on failure too, so a station that fails early also shows up in the check made
            // before the commit.
            leu = true;
            RemoverConexao(nome);
        });
        // Gives the station time to connect and reach the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(leu.load());
        unidade.Confirmar();
    }
    estacao.join();
    EXPECT_EQ(falha, "");
    // A read before the commit would find no book in 2026 and give 0; 1 shows that the station
    // read after it.
    EXPECT_EQ(maximoLido, 1);
    // And the next book of the year takes the next key and number.
    TLivroDivida segundo = Novo(2026, 0);
    // Number 0 asks GravarLivro to choose the number, which it writes back into the book.
    EXPECT_EQ(GravarLivro(segundo, opInserir), 2);
    EXPECT_EQ(segundo.Livro, 2);
}

// A debt can point to a book through D002 or through D026, and either link alone must block the
// deletion.
TEST_P(LivrosDivida, ExclusaoRecusaLivroComDividas)
{
    const int comDividas = Criar(2026, 1);
    const int execucao = Criar(2026, 2);
    const int vazio = Criar(2026, 3);
    Dividas(comDividas, 1);
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D026) values (50, %1)").arg(execucao));
    // The book without debts has a linked module, so its deletion must also clear the
    // KOLT_LIVROS_USO row.
    IncluirModuloLivro(vazio, QStringLiteral("IPTU"));

    for (const int livro : {comDividas, execucao}) {
        const auto recusa = Lancado<ERecusa>([&] { ExcluirLivro(livro); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LIVROS where REFERENCIAL = %1").arg(livro)), 1);
    }
    ExcluirLivro(vazio);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LIVROS where REFERENCIAL = %1").arg(vazio)), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LIVROS_USO where ID_LIVRO = %1").arg(vazio)), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                    "'Excluiu o registro n° 3 |  Livro: 3 | Ano: 2026 (Livros)'")),
              1);
}

TEST_P(LivrosDivida, ModulosDoLivro)
{
    const int livro = Criar(2026, 1);
    // With nothing linked, the free modules are the whole list; each link takes one away and each
    // removal gives it back.
    EXPECT_EQ(ModulosLivresDoLivro(livro), ModulosDeLivro);
    const auto semModulo = Lancado<ERecusa>([&] { IncluirModuloLivro(livro, QString()); });
    ASSERT_TRUE(semModulo.has_value());
    EXPECT_EQ(semModulo->Mensagem(), QStringLiteral("Selecione um módulo para inserir."));

    IncluirModuloLivro(livro, QStringLiteral("ZOC"));
    IncluirModuloLivro(livro, QStringLiteral("IPTU"));
    const auto duplicado = Lancado<ERecusa>([&] { IncluirModuloLivro(livro, QStringLiteral("IPTU")); });
    ASSERT_TRUE(duplicado.has_value());
    EXPECT_EQ(duplicado->Mensagem(), QStringLiteral("Módulo já cadastrado para esse livro."));
    // IPTU comes first although ZOC was linked before it, so the order of linking is not kept.
    EXPECT_EQ(ModulosDoLivro(livro), (QStringList{QStringLiteral("IPTU"), QStringLiteral("ZOC")}));

    for (const QString &modulo : {QStringLiteral("BLQ"), QStringLiteral("DAV"), QStringLiteral("PONF"), QStringLiteral("WEXL")})
        IncluirModuloLivro(livro, modulo);
    EXPECT_TRUE(ModulosLivresDoLivro(livro).isEmpty());
    ExcluirModuloLivro(livro, QStringLiteral("ZOC"));
    EXPECT_EQ(ModulosLivresDoLivro(livro), QStringList{QStringLiteral("ZOC")});
}

// Only a finished book whose model has a fixed printout is printed.
TEST_P(LivrosDivida, ImpressaoConfereSituacaoELayout)
{
    const int aberto = Criar(2026, 1);
    const int finalizado = Criar(2026, 2, QStringLiteral("F"));
    Banco().Executar(QStringLiteral("update KOLT_LIVROS set ULTIMA_PAGINA = 4 where REFERENCIAL = %1").arg(finalizado));
    IncluirModuloLivro(finalizado, QStringLiteral("PONF"));
    IncluirModuloLivro(finalizado, QStringLiteral("IPTU"));

    // A valid layout is set first, so the refusal can come only from the book's status.
    Layout(1);
    const auto naoFinalizado = Lancado<ERecusa>([&] { PrepararImpressaoLivro(aberto); });
    ASSERT_TRUE(naoFinalizado.has_value());
    EXPECT_EQ(naoFinalizado->Mensagem(), QStringLiteral("Só é possível imprimir o livro que estiver finalizado!"));

    // The values just outside the fixed layouts 1 to 3.
    for (const int layout : {0, 4}) {
        SCOPED_TRACE(layout);
        Layout(layout);
        const auto semLayout = Lancado<ERecusa>([&] { PrepararImpressaoLivro(finalizado); });
        ASSERT_TRUE(semLayout.has_value());
        EXPECT_EQ(semLayout->Mensagem(), QStringLiteral("O modelo deste livro está sem layout fixo do sistema!"));
    }
    Layout(3);
    const TImpressaoLivro impressao = PrepararImpressaoLivro(finalizado);
    EXPECT_EQ(impressao.Layout, 3);
    EXPECT_EQ(impressao.Livro, 2);
    // One more than the last page, 4, because the closing term takes a page of its own after the
    // debts.
    EXPECT_EQ(impressao.Paginas, 5);
    EXPECT_EQ(impressao.Modulos, QStringLiteral("(IPTU, PONF)"));
    EXPECT_FALSE(impressao.ValorAtualizado);
}

// 101 debts on a model of 50 records a page: 50, 50 and 1, from page 2.
TEST_P(LivrosDivida, RenumeracaoPreencheAsPaginas)
{
    const int livro = Criar(2026, 1);
    const int vazio = Criar(2026, 2);
    const int outro = Criar(2026, 3);
    Dividas(livro, 101);
    Dividas(outro, 1, 500);
    // Values a renumbering would overwrite, to show that a book without debts is left as it was.
    Banco().Executar(QStringLiteral("update KOLT_LIVROS set ULTIMA_PAGINA = 9, NUM_REGISTROS = 7 where REFERENCIAL = %1").arg(vazio));

    const TRenumeracaoLivro feito = RenumerarLivro(livro);
    EXPECT_EQ(feito.Dividas, 101);
    // Counts the different pages in a range of debts; 1 means that the whole range shares a page.
    const auto paginas = [&](int de, int ate) {
        return Contar(QStringLiteral("select count(distinct D005) from KOLT_LDIVIDA where D000 between %1 and %2").arg(de).arg(ate));
    };
    EXPECT_EQ(paginas(1, 50), 1);
    // Debt n goes to page 2 + (n - 1) div 50: 1 and 50 give 2, 51 and 100 give 3, and 101 gives 4.
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 1")), 2);
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 50")), 2);
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 51")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 100")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 101")), 4);
    EXPECT_EQ(Campo(livro, QStringLiteral("ULTIMA_PAGINA")).toInt(), 4);
    // NUM_REGISTROS holds the records on the last page, not in the book: 101 less two full pages
    // of 50 leaves 1.
    EXPECT_EQ(Campo(livro, QStringLiteral("NUM_REGISTROS")).toInt(), 1);
    // Another book's debts are not touched; an empty book keeps its values.
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 500")), 99);
    EXPECT_EQ(RenumerarLivro(vazio).Dividas, 0);
    EXPECT_EQ(Campo(vazio, QStringLiteral("ULTIMA_PAGINA")).toInt(), 9);
    EXPECT_EQ(Campo(vazio, QStringLiteral("NUM_REGISTROS")).toInt(), 7);
}

// The pages start at FOLHAINI and hold LINHAS_PAG div LINHAS_REG records,
// as the book routines place debts; a book not open is refused.
TEST_P(LivrosDivida, RenumeracaoSegueFolhaInicialERegistrosPorPagina)
{
    Parametro(QStringLiteral("FOLHAINI"), QStringLiteral("3"));
    // 60 div 4 gives 15 records a page, so from page 3 debt 15 closes page 3, debt 16 opens page 4
    // and debt 31 opens page 5.
    Banco().Executar(QStringLiteral("update KOLT_MODELO_LIVROS set LINHAS_PAG = 60, LINHAS_REG = 4 where REFERENCIAL = %1").arg(Modelo));
    const int livro = Criar(2026, 1);
    Dividas(livro, 31);
    RenumerarLivro(livro);
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 15")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 16")), 4);
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 31")), 5);
    EXPECT_EQ(Campo(livro, QStringLiteral("ULTIMA_PAGINA")).toInt(), 5);
    EXPECT_EQ(Campo(livro, QStringLiteral("NUM_REGISTROS")).toInt(), 1);

    const int finalizado = Criar(2026, 2, QStringLiteral("F"));
    Dividas(finalizado, 1, 900);
    const auto recusa = Lancado<ERecusa>([&] { RenumerarLivro(finalizado); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Só é possível renumerar o livro que estiver aberto!"));
    // The refusal comes before any debt is moved, so the page is still 99.
    EXPECT_EQ(Contar(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = 900")), 99);
}

// Runs each test once for every server the list returns, with the server's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Servidores, LivrosDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
