/*
 * Checks how the entries of descriptive tables are keyed, saved, renamed, listed and filtered, and
 * which schema version the module demands. The key rule is tested without a fixture; the other
 * tests run once per test server, over a fixture that adds one catalogue table of module KOLT and
 * one of IPTU. Entries go in through Salvar and are read back both by plain SQL and through the
 * dataset that AbrirEntradas loads, so stored values and displayed text are checked apart.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "TabelasDescritivas.h"

#include <gtest/gtest.h>

namespace {

TEST(TabelasDescritivas, ChaveDeUmAOitoLetrasOuAlgarismos)
{
    for (const char *valida : {"A", "A1", "ABCDEFG8"})
        EXPECT_TRUE(TTabelasDescritivas::ChaveValida(QString::fromLatin1(valida))) << valida;
    // One case per way to fail: empty, nine characters, a space inside, and a letter outside A to
    // Z.
    for (const QString &invalida : {QString(), QStringLiteral("ABCDEFGH9"), QStringLiteral("A 1"), QStringLiteral("AÇ")})
        EXPECT_FALSE(TTabelasDescritivas::ChaveValida(invalida)) << invalida.toStdString();
}

class TabelasDescritivasBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Table 901 carries values and belongs to KOLT; 902 differs in its module, so the
        // catalogue built for KOLT must list the first and leave out the second.
        Banco().Executar(QStringLiteral("insert into UVE_CADASTRO_TABELAS (ID, DESCRICAO, TIPO, MODULO, POSSUI_VALOR) "
                                        "values (901, 'TABELA COM VALOR', 'U', 'KOLT', 'S')"));
        Banco().Executar(QStringLiteral("insert into UVE_CADASTRO_TABELAS (ID, DESCRICAO, TIPO, MODULO, POSSUI_VALOR) "
                                        "values (902, 'TABELA DE OUTRO MODULO', 'U', 'IPTU', 'N')"));
    }
    QString Valor(const QString &sql) { return Banco().Valor(sql).toString(); }
};

// A renamed key keeps its value under the new key, in one unit with the
// entry; a key in use is refused; the checks of an empty entry come
// together.
TEST_P(TabelasDescritivasBanco, SalvarERenomear)
{
    TTabelasDescritivas tabelas(QStringLiteral("KOLT"));
    QStringList ids;
    for (const TTabelaDescritiva &t : tabelas.Catalogo())
        ids << QString::number(t.Id);
    EXPECT_TRUE(ids.contains(QStringLiteral("901")));
    EXPECT_FALSE(ids.contains(QStringLiteral("902")));

    // The last argument is the key the entry had before: empty for a new entry, filled when an
    // existing one is edited.
    tabelas.Salvar(901, {QStringLiteral("A1"), QStringLiteral("Primeira"), true, 12.5}, QString());
    tabelas.Salvar(901, {QStringLiteral("C3"), QStringLiteral("Terceira"), false, std::nullopt}, QString());
    // A1 becomes B2 with no value given, yet the 12.5 stored under A1 must survive the rename.
    tabelas.Salvar(901, {QStringLiteral("B2"), QStringLiteral("Primeira"), true, std::nullopt}, QStringLiteral("A1"));
    EXPECT_EQ(Valor(QStringLiteral("select VALOR from UVE_TABELAS_DESCRITIVAS_VLR where ID = 901 and CHAVE = 'B2' and COMPETENCIA = ''")),
              QStringLiteral("12.5"));
    // The value row has to move rather than be copied, so nothing may remain under A1.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_TABELAS_DESCRITIVAS_VLR where CHAVE = 'A1'")), QStringLiteral("0"));

    const auto usada = Lancado<ERecusa>([&] {
        tabelas.Salvar(901, {QStringLiteral("C3"), QStringLiteral("Primeira"), true, std::nullopt}, QStringLiteral("B2"));
    });
    ASSERT_TRUE(usada);
    EXPECT_EQ(usada->Mensagem(), QStringLiteral("Chave informada já existe!"));
    EXPECT_EQ(usada->Titulo(), QStringLiteral("Salvar Tabela"));
    // Old and new key are equal here, so the entry must not be refused as a duplicate of itself.
    tabelas.Salvar(901, {QStringLiteral("B2"), QStringLiteral("Primeira alterada"), true, std::nullopt}, QStringLiteral("B2"));

    // A single space counts as empty, for the key and the description alike.
    EXPECT_EQ(Recusa([&] { tabelas.Salvar(901, {QStringLiteral(" "), QStringLiteral(" "), true, std::nullopt}, QString()); }),
              QStringLiteral("Chave não informada!\nDescrição não informada!"));

    tabelas.AbrirEntradas(901);
    TConjuntoDados &entradas = tabelas.Entradas();
    ASSERT_EQ(entradas.rowCount(), 2);
    ASSERT_TRUE(entradas.Localizar(QStringLiteral("CHAVE"), QStringLiteral("C3")));
    // data() gives the text shown for the false flag saved with C3, while Valor() below reads the
    // field itself.
    EXPECT_EQ(entradas.data(entradas.index(entradas.Linha(), entradas.IndiceCampo(QStringLiteral("ATIVA")))).toString(),
              QStringLiteral("Não"));
    ASSERT_TRUE(entradas.Localizar(QStringLiteral("CHAVE"), QStringLiteral("B2")));
    EXPECT_DOUBLE_EQ(entradas.Valor(QStringLiteral("VALOR")).toDouble(), 12.5);
    EXPECT_EQ(entradas.Valor(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Primeira alterada"));
}

// An empty ATIVA shows "Não"; an invalid filter is refused and dropped.
TEST_P(TabelasDescritivasBanco, AtivaVaziaEFiltroInvalido)
{
    Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (901, 'Z9', 'Sem flag')"));
    TTabelasDescritivas tabelas(QStringLiteral("KOLT"));
    tabelas.AbrirEntradas(901, QStringLiteral("TD.CHAVE = 'Z9'"));
    TConjuntoDados &entradas = tabelas.Entradas();
    ASSERT_EQ(entradas.rowCount(), 1);
    EXPECT_EQ(entradas.data(entradas.index(0, entradas.IndiceCampo(QStringLiteral("ATIVA")))).toString(), QStringLiteral("Não"));
    // The column does not exist, so the filter fails; the row loaded before must still be there
    // afterwards.
    EXPECT_EQ(Recusa([&] { tabelas.AbrirEntradas(901, QStringLiteral("TD.NAO_EXISTE = 1")); }),
              QStringLiteral("Construção de filtro inválida."));
    EXPECT_EQ(entradas.rowCount(), 1);
}

// An administration schema older than 9.87 keeps the window closed.
TEST_P(TabelasDescritivasBanco, VersaoDoUVE)
{
    Banco().Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'UVEZ'"));
    // The minor number is padded to six digits: 9.000086 stands for 9.86, just under the limit,
    // and 9.000087 for 9.87, the first one accepted.
    Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '9.000086' where MODULO = 'UVEZ'"));
    Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEZ', '9.000086')"));
    EXPECT_EQ(Recusa([] { TTabelasDescritivas::ExigirVersao(); }), QStringLiteral("Esta versao requer o UVE na versao 9.87 ou superior"));
    Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.000087' where MODULO = 'UVEZ'"));
    Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '9.000087' where MODULO = 'UVEZ'"));
    EXPECT_NO_THROW(TTabelasDescritivas::ExigirVersao());
}

INSTANTIATE_TEST_SUITE_P(Servidores, TabelasDescritivasBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
