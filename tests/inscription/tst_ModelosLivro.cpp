// The debt book models on both servers: the fixed settings of each
// printout, the checks of the numbers, and a model in use kept as it is.

#include "ModelosLivro.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

// The rule depends on the layout number alone, so this test runs once and needs no server. Layouts
// 1 to 3 are locked, with 50, 64 and 10 lines a page; 0 and 4 leave the lines to the user and
// report 0.
TEST(RegraLayoutLivro, TravaAsLinhasDosLayoutsFixos)
{
    struct TCaso
    {
        int Layout;
        bool Travado;
        int Linhas;
        bool ValorAtualizado;
        bool Usuario;
    };
    const TCaso casos[] = {{0, false, 0, false, false}, {1, true, 50, true, false}, {2, true, 64, true, false},
                           {3, true, 10, false, false}, {4, false, 0, false, true}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Layout);
        const TRegraLayoutLivro regra = RegraLayoutLivro(caso.Layout);
        EXPECT_EQ(regra.Travado, caso.Travado);
        EXPECT_EQ(regra.LinhasPagina, caso.Linhas);
        // No column in the table for this one: a locked layout takes one line a record, a free one
        // reports 0.
        EXPECT_EQ(regra.LinhasRegistro, caso.Travado ? 1 : 0);
        EXPECT_EQ(regra.ValorAtualizado, caso.ValorAtualizado);
        EXPECT_EQ(regra.LayoutUsuario, caso.Usuario);
    }
}

class ModelosLivro : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the statements below already go through Banco().
        TesteBanco::SetUp();
        // Without the model a new database ships: these cases number their own.
        Banco().Executar(QStringLiteral("delete from KOLT_MODELO_LIVROS"));
        // Deleted before the insert so that the parameter exists once, with the value of these
        // tests. The refusal of too few pages further down quotes the same 2 as its minimum.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'FOLHAINI'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                        "VALOR) values ('KOLT', 'FOLHAINI', '', 'C', 10, 0, '2')"));
    }
    // Builds a model in memory and writes nothing. Its number is proposed at the moment of the
    // call: 1 on the emptied table, 2 once that one is saved. So each test saves a model before it
    // builds the next.
    TModeloLivro Modelo(int layout, int linhasPagina = 30, int linhasRegistro = 2)
    {
        TModeloLivro modelo;
        modelo.Modelo = NumeroModeloProposto();
        modelo.LinhasPagina = linhasPagina;
        modelo.LinhasRegistro = linhasRegistro;
        modelo.Paginas = 100;
        modelo.Layout = layout;
        return modelo;
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
};

TEST_P(ModelosLivro, GravacaoAplicaOLayoutEConfereOsNumeros)
{
    // Layout 2 imposes 64 lines a page and 1 a record, whatever was typed.
    TModeloLivro retrato = Modelo(2, 7, 7);
    // The rule of layout 2 has ValorAtualizado true, yet false is expected back: saving imposes
    // the line counts but keeps this choice. The user layout 33 is dropped to 0, as layout 2 is
    // not the user's.
    retrato.ValorAtualizado = false;
    retrato.IdLayout = 33;
    const int chave = GravarModeloLivro(retrato, opInserir, true);
    EXPECT_EQ(chave, 1);
    const TModeloLivro lido = LerModeloLivro(chave);
    EXPECT_EQ(lido.Modelo, 1);
    EXPECT_EQ(lido.LinhasPagina, 64);
    EXPECT_EQ(lido.LinhasRegistro, 1);
    EXPECT_EQ(lido.Layout, 2);
    EXPECT_FALSE(lido.ValorAtualizado);
    EXPECT_EQ(lido.IdLayout, 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                    "'Inseriu o registro n° 1 | Modelo: 1 (Modelos de Livros)'")),
              1);

    // Each case spoils one value and keeps the others acceptable, so the message can only come
    // from the check it names.
    struct TCaso
    {
        const char *Nome;
        int Modelo;
        int LinhasPagina;
        int LinhasRegistro;
        int Paginas;
        int Layout;
        int IdLayout;
        const char *Mensagem;
    };
    // The limits are met from just outside: 32768 is one above the highest model number, 1 page is
    // one below the minimum of 2, and layout 4 comes with IdLayout 0.
    const TCaso recusas[] = {
        {"linhas zero", 2, 0, 1, 10, 0, 0, "Valor Inválido, o valor deverá ser maior que 0"},
        {"registro negativo", 2, 10, -1, 10, 0, 0, "Valor Inválido, o valor deverá ser maior que 0"},
        {"modelo acima do limite", 32768, 10, 1, 10, 0, 0, "O número do modelo deve estar entre 1 e 32767."},
        {"poucas páginas", 2, 10, 1, 1, 0, 0, "Número de páginas inválido \r\nNúmero Minimo de Páginas: 2"},
        {"layout do usuário sem layout", 2, 10, 1, 10, 4, 0, "Escolha o layout do usuário."},
    };
    for (const TCaso &caso : recusas) {
        SCOPED_TRACE(caso.Nome);
        TModeloLivro modelo = Modelo(caso.Layout, caso.LinhasPagina, caso.LinhasRegistro);
        // Replaces the number that Modelo() proposed, so the case decides it; 2 is free, because
        // only model 1 is stored.
        modelo.Modelo = caso.Modelo;
        modelo.Paginas = caso.Paginas;
        modelo.IdLayout = caso.IdLayout;
        const auto recusa = Lancado<ERecusa>([&] { GravarModeloLivro(modelo, opInserir, false); });
        // Stops here when nothing was thrown, since the next line reads the exception out of the
        // optional.
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Mensagem(), QString::fromUtf8(caso.Mensagem));
    }
    // Still the one model saved at the start: no refused save left a row behind.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_MODELO_LIVROS")), 1);

    // Empty pages pass; a user layout is kept for layout 4 only.
    TModeloLivro usuario = Modelo(4);
    usuario.Paginas = 0;
    usuario.IdLayout = 33;
    const int outro = GravarModeloLivro(usuario, opInserir, false);
    EXPECT_EQ(LerModeloLivro(outro).IdLayout, 33);
    EXPECT_EQ(LerModeloLivro(outro).Paginas, 0);
}

TEST_P(ModelosLivro, ModeloEmUsoNaoEEditadoNemExcluido)
{
    TModeloLivro usado = Modelo(1);
    const int chave = GravarModeloLivro(usado, opInserir, true);
    TModeloLivro livre = Modelo(0);
    const int semLivro = GravarModeloLivro(livre, opInserir, true);
    // This row is what puts the first model in use: MODLIVRO holds the key returned by its save.
    // The second model stays without a book.
    Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, TIPO_LIVRO) "
                                    "values (1, 1, 2026, 'A', %1, 'D')")
                         .arg(chave));

    // The check is tried alone and then through the save, which must refuse by itself even when
    // its caller did not ask first.
    EXPECT_THROW(ConferirEdicaoModeloLivro(chave), ERecusa);
    usado.Ativo = false;
    const auto edicao = Lancado<ERecusa>([&] { GravarModeloLivro(usado, opEditar, false); });
    ASSERT_TRUE(edicao.has_value());
    EXPECT_EQ(edicao->Mensagem(), QStringLiteral("Não será permitido alterar esse modelo pois existe livro cadastrado para ele."));
    const auto exclusao = Lancado<ERecusa>([&] { ExcluirModeloLivro(chave); });
    ASSERT_TRUE(exclusao.has_value());
    EXPECT_EQ(exclusao->Mensagem(), QStringLiteral("Não será permitido excluir esse modelo pois existe livro cadastrado para ele."));
    // The change to Ativo was made in memory only; reading the model again shows that the refused
    // edit did not reach the table.
    EXPECT_TRUE(LerModeloLivro(chave).Ativo);

    livre.Ativo = false;
    // The object that was inserted is passed again for the edit, with no key set here; the read by
    // semLivro shows that the save found the right row.
    GravarModeloLivro(livre, opEditar, false);
    EXPECT_FALSE(LerModeloLivro(semLivro).Ativo);
    ExcluirModeloLivro(semLivro);
    // The model left is the one in use; the free one was edited and excluded without refusal.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_MODELO_LIVROS")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                    "'Excluiu o registro n° 2 | Modelo: 2 (Modelos de Livros)'")),
              1);
}

// Each TEST_P above runs once for every server in the list, and the server's name becomes part of
// the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, ModelosLivro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
