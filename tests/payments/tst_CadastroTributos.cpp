/*
 * Tests the upkeep of tributes: their update options, saving with its checks and change memory,
 * legal-basis lines, and the blocking of tributes per user. Edits follow one pattern: read the
 * stored state, copy it, change the copy, and pass both to the save, which compares them to decide
 * what to record. Results are then read back with plain SQL, so the tests do not rely on the class
 * to confirm its own writes. The fixture replaces the global user and puts it back afterwards.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CadastroTributos.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Info.h"

#include <gtest/gtest.h>

namespace {

// The three characters stand for fine, interest and correction, in that order, and 1 means
// "update". The fields say the opposite, so each is the negation of its character:
// NaoAtualizarJuros set to true gives "101", and reading "010" sets the fine and correction fields
// but leaves the interest field false.
TEST(TributoEdicao, OpcoesDeAtualizacao)
{
    TTributoEdicao t;
    EXPECT_EQ(t.OpcoesAtualizacao(), QStringLiteral("111"));
    t.NaoAtualizarJuros = true;
    EXPECT_EQ(t.OpcoesAtualizacao(), QStringLiteral("101"));
    TTributoEdicao lido;
    lido.LerOpcoes(QStringLiteral("010"));
    EXPECT_TRUE(lido.NaoAtualizarMulta);
    EXPECT_FALSE(lido.NaoAtualizarJuros);
    EXPECT_TRUE(lido.NaoAtualizarCorrecao);
    lido.LerOpcoes(QString());
    EXPECT_TRUE(lido.NaoAtualizarMulta);
}

// Gives every test one KOLT tribute and two ZOC ones; the blocking test relies on there being
// exactly two of the latter.
class CadastroTributos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info is global, so the whole value is copied here and restored in TearDown. Without
        // that, user 1 would leak into tests that run later in the same process.
        FInfo = Info;
        Info.Codigo_Usuario = 1;
        TDadosTeste dados(AliasPadrao);
        dados.Tributo(QStringLiteral("T1"), QStringLiteral("KOLT"), QStringLiteral("TAXA UM"), 0);
        dados.Tributo(QStringLiteral("Z1"), QStringLiteral("ZOC"), QStringLiteral("PRECO UM"), 0);
        dados.Tributo(QStringLiteral("Z2"), QStringLiteral("ZOC"), QStringLiteral("PRECO DOIS"), 0);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    TInfo FInfo;
};

// A tribute without detail gets one, for every competence; the options are
// stored as the checks read; only the voluntary-payment change leaves a
// memory row, with the old and the new letter.
TEST_P(CadastroTributos, SalvarCriaDetalheEMemoria)
{
    TCadastroTributos cadastro;
    const TTributoEdicao antes = cadastro.Ler(QStringLiteral("T1"));
    // A null Detalhe means the tribute has no detail row yet, which is the case the first save has
    // to handle.
    ASSERT_TRUE(antes.Detalhe.isNull());
    TTributoEdicao novo = antes;
    novo.NaoAtualizarJuros = true;
    cadastro.Salvar(antes, novo, false);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select OPCOES_ATUALIZACAO from ZEQ_TRIBUTOS where TRIBUTO = 'T1'")).toString(),
              QStringLiteral("101"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select COMPETENCIA from ZEQ_TRIBUTOS_DETALHES where TRIBUTO = 'T1'")).toString(),
              QStringLiteral("000000"));

    // Read again after the save, because Detalhe now identifies the new row. The count of 1 at the
    // end shows that the second save updated that row and did not add another.
    const TTributoEdicao segundo = cadastro.Ler(QStringLiteral("T1"));
    ASSERT_FALSE(segundo.Detalhe.isNull());
    EXPECT_TRUE(segundo.NaoAtualizarJuros);
    // Counted after the first save, so the difference of one belongs to the voluntary-payment
    // change alone.
    const int memorias = Contar(QStringLiteral("select count(*) from ZEQ_TRIBUTOS_M"));
    TTributoEdicao voluntario = segundo;
    voluntario.PagVoluntario = true;
    cadastro.Salvar(segundo, voluntario, false);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_TRIBUTOS_M")), memorias + 1);
    // The stored values are trimmed before they are joined, so padding in the columns cannot
    // affect the expected "N>S".
    EXPECT_EQ(Banco().Valor(QStringLiteral("select trim(CONTEUDO_MODIFICADO) || '>' || trim(VALOR_ATUAL) from ZEQ_TRIBUTOS_M "
                                           "where CAMPO = 'PAG_VOLUNTARIO'")).toString(),
              QStringLiteral("N>S"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_TRIBUTOS_DETALHES where TRIBUTO = 'T1'")), 1);
}

// The checks stop the save with their titles; nothing is written.
TEST_P(CadastroTributos, VerificacoesDoSalvar)
{
    TCadastroTributos cadastro;
    const TTributoEdicao antes = cadastro.Ler(QStringLiteral("T1"));
    TTributoEdicao vazio = antes;
    // Two spaces, not an empty text: a description made of blanks alone counts as missing.
    vazio.Descricao = QStringLiteral("  ");
    EXPECT_EQ(Recusa([&] { cadastro.Salvar(antes, vazio, false); }), QStringLiteral("A Descrição do Tributo deve ser informada!"));
    // The last argument makes the court's tribute code mandatory. The same state is passed as old
    // and new, so the check applies even when nothing was edited.
    const auto semTJ = Lancado<ERecusa>([&] { cadastro.Salvar(antes, antes, true); });
    ASSERT_TRUE(semTJ);
    EXPECT_EQ(semTJ->Mensagem(), QStringLiteral("O Código do Tributo do Tribunal de Justiça deve ser informado!"));
    // A save that passed would have created the detail row, so a count of 0 proves that both
    // refusals came before any write.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_TRIBUTOS_DETALHES where TRIBUTO = 'T1'")), 0);
}

// A line moved onto another line's number is refused; keeping its own
// number is accepted and its changes go to the memory.
TEST_P(CadastroTributos, LinhasDeFundamentoLegal)
{
    TCadastroTributos cadastro;
    TLeiTributo lei{QStringLiteral("T1"), cadastro.ProximaLinha(QStringLiteral("T1")), QStringLiteral("Lei municipal"),
                    QStringLiteral("10"), QString(), QString(), QStringLiteral("123/2001")};
    EXPECT_EQ(lei.Linha, 1);
    // An empty old state and 0 as the old number mark a new line; later edits pass the stored line
    // and its number, 2.
    cadastro.SalvarLei({}, lei, 0);
    TLeiTributo outra = lei;
    outra.Linha = cadastro.ProximaLinha(QStringLiteral("T1"));
    EXPECT_EQ(outra.Linha, 2);
    cadastro.SalvarLei({}, outra, 0);

    TLeiTributo movida = outra;
    movida.Linha = 1;
    const auto recusa = Lancado<ERecusa>([&] { cadastro.SalvarLei(outra, movida, 2); });
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Validar Numeração"));
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Já existe outra linha com esta numeração"));

    TLeiTributo mesma = outra;
    mesma.Artigo = QStringLiteral("11");
    // The number 2 is already taken, but by this very line, so the duplicate check must leave it
    // out.
    cadastro.SalvarLei(outra, mesma, 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ARTIGO from ZEQ_TRIBUTOS_LEIS where TRIBUTO = 'T1' and LINHA = 2")).toString(),
              QStringLiteral("11"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_TRIBUTOS_LEIS_M where CAMPO = 'ARTIGO' and CAMPO_CHAVE = 'T1'")), 1);
    // Line numbers start at 1, so 0 is refused even for a line that already exists.
    TLeiTributo zero = mesma;
    zero.Linha = 0;
    EXPECT_EQ(Recusa([&] { cadastro.SalvarLei(mesma, zero, 2); }), QStringLiteral("O Número da linha dever maior ou igual a 1(um)"));
}

// Only users of the public-prices module are offered; a blocked tribute
// moves to the blocked list and back, with an audit line each way.
TEST_P(CadastroTributos, BloqueioDeUsuarios)
{
    // Both users have access to one module each. Only 801 has ZOC, so only 801 may be offered.
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO) values (801, 'ZOCUSER', 'Usuario Zoc')"));
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO) values (802, 'OUTRO', 'Outro Modulo')"));
    Banco().Executar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS) values (801, 'ZOC', 'X')"));
    Banco().Executar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS) values (802, 'KOLT', 'X')"));
    QList<int> codigos;
    for (const QVariantList &usuario : TCadastroTributos::UsuariosBloqueio())
        codigos << usuario.at(0).toInt();
    EXPECT_TRUE(codigos.contains(801));
    EXPECT_FALSE(codigos.contains(802));

    // Two tributes are open to the user, Z1 and Z2; T1 belongs to another module and is not
    // counted.
    EXPECT_EQ(TCadastroTributos::TributosDoUsuario(801, false).size(), 2);
    EXPECT_EQ(Recusa([] { TCadastroTributos::Bloquear(801, {}, true); }), QStringLiteral("Deve selecionar pelo menos um registro!"));
    // The empty selection was refused just before, so the single extra audit line comes from
    // blocking Z2.
    const int auditorias = Contar(QStringLiteral("select count(*) from UVE_AUDITORIA"));
    TCadastroTributos::Bloquear(801, {QStringLiteral("Z2")}, true);
    EXPECT_EQ(TCadastroTributos::TributosDoUsuario(801, false), (QList<QStringList>{{QStringLiteral("Z1"), QStringLiteral("PRECO UM")}}));
    EXPECT_EQ(TCadastroTributos::TributosDoUsuario(801, true), (QList<QStringList>{{QStringLiteral("Z2"), QStringLiteral("PRECO DOIS")}}));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA")), auditorias + 1);

    // The second block of the same pair fails: the whole action is undone.
    EXPECT_THROW(TCadastroTributos::Bloquear(801, {QStringLiteral("Z1"), QStringLiteral("Z2")}, true), EKoltErro);
    // Z1 was free and came first in the list, while Z2 was already blocked. A size of 1 shows that
    // Z1 did not stay blocked when Z2 failed.
    EXPECT_EQ(TCadastroTributos::TributosDoUsuario(801, true).size(), 1);
    TCadastroTributos::Bloquear(801, {QStringLiteral("Z2")}, false);
    EXPECT_TRUE(TCadastroTributos::TributosDoUsuario(801, true).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, CadastroTributos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
