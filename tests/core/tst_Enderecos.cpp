/*
 * Checks how GetIDEndereco turns a street, district, street type, municipality and state into the
 * id of a stored address, and that the same values lead back to the same id. The tests call it in
 * two forms, one taking the type and municipality as words, the other taking the type's number and
 * the municipality's code as text, then read the rows back. Streets of the client's municipality
 * land in DRYX_LOGRA, all others in DRYX_ENDERECOS. That split depends on the shared Info, so both
 * fixtures save it, set the client's code and put it back. Each test runs once per server from
 * ServidoresDeTeste.
 */
#include "BancoTeste.h"

#include "Enderecos.h"
#include "Excecoes.h"
#include "Info.h"

#include <gtest/gtest.h>

// The client is Santa Rita (PB). In place of the lists a new database
// starts with, the administration module knows Santa Rita, Pau-d'Arco (PA)
// and an inactive Cabedelo (PB); the person register knows São Paulo (SP).
// Street types: 1 RUA, 2 AVENIDA; BECO is of another descriptive table.
class Enderecos : public TesteBanco
{
protected:
    static constexpr int SantaRita = 2513703;
    static constexpr int PauDArco = 1505551;
    static constexpr int SaoPaulo = 3550308;

    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info outlives the test, so the copy is taken before the client's code is changed;
        // TearDown writes it back for the next test.
        FInfoAntes = Info;
        Info.Cliente.Codigo_IBGE = SantaRita;
        // Runs in list order: the deletes must come first, or rows of the new database would
        // resolve municipalities the tests expect to be unknown. São Paulo gets its state only
        // through ID_ESTADO 25, so both ROJ rows are needed. Table 26 holds the street types;
        // TRAVESSA is there too, under the key 'TV'.
        for (const QString &sql : {
                 QStringLiteral("delete from UVE_MUNICIPIOS"),
                 QStringLiteral("delete from ROJ_MUNICIPIO"),
                 QStringLiteral("delete from ROJ_ESTADO"),
                 QStringLiteral("delete from UVE_TABELAS_DESCRITIVAS"),
                 QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, ID_MUNICIPIO, ATIVO)"
                                " values (1, 'Santa Rita', 'PB', %1, 'S')").arg(SantaRita),
                 QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, ID_MUNICIPIO, ATIVO)"
                                " values (2, 'Pau-d''Arco', 'PA', %1, 'S')").arg(PauDArco),
                 QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, ID_MUNICIPIO, ATIVO)"
                                " values (3, 'Cabedelo', 'PB', 2503209, 'N')"),
                 QStringLiteral("insert into ROJ_ESTADO (ID_ESTADO, UF) values (25, 'SP')"),
                 QStringLiteral("insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO)"
                                " values (%1, 'São Paulo', 25)").arg(SaoPaulo),
                 QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (26, '1', 'RUA')"),
                 QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (26, '2', 'AVENIDA')"),
                 QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (1, '3', 'BECO')"),
                 QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (26, 'TV', 'TRAVESSA')"),
             })
            Banco().Executar(sql);
    }
    void TearDown() override
    {
        Info = FInfoAntes;
        TesteBanco::TearDown();
    }

    // Table, column and key names are pasted into the SQL as they are, so pass plain identifiers
    // only. The column goes first in arg() because the select names it before the table.
    QVariant Coluna(const QString &tabela, const QString &campo, const QString &chave, int id)
    {
        return Banco().Valor(QStringLiteral("select %1 from %2 where %3 = %4").arg(campo, tabela, chave).arg(id));
    }

private:
    TInfo FInfoAntes;
};

TEST_P(Enderecos, RuasDoMunicipioDoClientePorBairro)
{
    // The type is given in lower case with spaces around it and must still resolve to RUA, key 1.
    const int centro = GetIDEndereco(QStringLiteral("das Flores"), QStringLiteral("Centro"), QStringLiteral(" rua "),
                                     QStringLiteral("Santa Rita"), QStringLiteral("PB"), QStringLiteral("58300000"));
    // Only the district really differs from the call above: extra spaces and letter case in the
    // municipality and state must not matter. The same street name in two districts is two
    // streets.
    const int tibiri = GetIDEndereco(QStringLiteral("das Flores"), QStringLiteral("Tibiri"), QStringLiteral("RUA"),
                                     QStringLiteral("  SANTA   RITA "), QStringLiteral("pb"), QString());
    EXPECT_NE(centro, tibiri);
    // The numeric form must find the first street again, although the postal code given then is
    // now empty.
    EXPECT_EQ(GetIDEndereco(QStringLiteral("das Flores"), QStringLiteral("Centro"), 1,
                            QString::number(SantaRita), QStringLiteral("PB"), QString()),
              centro);

    // Three calls leave two streets and two districts, since the third call reused a row.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from DRYX_LOGRA")).toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from DRYX_BAIRROS")).toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from DRYX_ENDERECOS")).toInt(), 0);
    const int bairroCentro = Banco().Valor(QStringLiteral("select B000 from DRYX_BAIRROS where B001 = 'Centro'")).toInt();
    // L005 links the street to its district's B000. The street type is stored twice, as text in
    // L003 and as a number in L008.
    EXPECT_EQ(Coluna("DRYX_LOGRA", "L005", "REFERENCIAL", centro).toInt(), bairroCentro);
    EXPECT_EQ(Coluna("DRYX_LOGRA", "L003", "REFERENCIAL", centro).toString(), "1");
    EXPECT_EQ(Coluna("DRYX_LOGRA", "L008", "REFERENCIAL", centro).toInt(), 1);
    EXPECT_EQ(Coluna("DRYX_LOGRA", "L004", "REFERENCIAL", centro).toString(), "das Flores");
}

TEST_P(Enderecos, EnderecoDeForaEncontradoPelosMesmosValores)
{
    // The name holds an SQL quote, the LIKE wildcards % and _, a backslash, a comment mark and
    // non-ASCII letters. It must be stored and compared literally for the later calls to find it.
    const QString nome = QStringLiteral("O'Neil %_\\;-- ção €");
    const int primeiro = GetIDEndereco(nome, QStringLiteral("Sé"), QStringLiteral("Avenida"),
                                       QStringLiteral("São Paulo"), QStringLiteral("SP"), QString());
    // Outside addresses are numbered from 100000001. Bela Vista below gets 100000002, which shows
    // that the two repeated calls in between used up no number.
    EXPECT_EQ(primeiro, 100000001);
    // The municipality matches without its accent and in capitals.
    EXPECT_EQ(GetIDEndereco(nome, QStringLiteral("Sé"), QStringLiteral("AVENIDA"), QStringLiteral("SAO PAULO"),
                            QStringLiteral("SP"), QString()),
              primeiro);
    EXPECT_EQ(GetIDEndereco(nome, QStringLiteral("Sé"), 2, QString::number(SaoPaulo), QStringLiteral("SP"), QString()),
              primeiro);
    EXPECT_EQ(GetIDEndereco(nome, QStringLiteral("Bela Vista"), QStringLiteral("AVENIDA"), QStringLiteral("São Paulo"),
                            QStringLiteral("SP"), QString()),
              100000002);
    EXPECT_EQ(Coluna("DRYX_ENDERECOS", "E003", "E000", primeiro).toString(), nome);
    EXPECT_EQ(Coluna("DRYX_ENDERECOS", "E001", "E000", primeiro).toString(), "2");
    EXPECT_EQ(Coluna("DRYX_ENDERECOS", "E009", "E000", primeiro).toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from DRYX_LOGRA")).toInt(), 0);

    // A missing district is found again, not added each time.
    const int semBairro = GetIDEndereco(nome, QString(), QStringLiteral("RUA"), QStringLiteral("São Paulo"),
                                        QStringLiteral("SP"), QString());
    EXPECT_EQ(GetIDEndereco(nome, QString(), QStringLiteral("RUA"), QStringLiteral("São Paulo"), QStringLiteral("SP"),
                            QString()),
              semBairro);
}

// How the municipality and the street type are resolved, read back from the
// outside address each case creates.
TEST_P(Enderecos, MunicipioPorNomeExatoETipoDesconhecido)
{
    struct TCaso {
        const char *cidade;
        const char *estado;
        const char *tipo;
        const char *municipio;  // E007
        int tipoGravado;        // E009
    };
    // "Santa" is only the start of a known name, Cabedelo is inactive and São Paulo is not in PB,
    // so all three give -1. BECO exists, but outside table 26, so its type is -1 as well.
    const TCaso casos[] = {
        {"Santa", "PB", "RUA", "-1", 1},
        {"Pau-d'Arco", "PA", "RUA", "1505551", 1},
        {"pau-d'arco ", "pa", " Avenida", "1505551", 2},
        {"Cabedelo", "PB", "RUA", "-1", 1},
        {"São Paulo", "PB", "RUA", "-1", 1},
        {"Sao Paulo", "SP", "BECO", "3550308", -1},
        {"Sao Paulo", "SP", "Travessa", "3550308", -1},   // a key that is no number
        {"", "SP", "", "-1", -1},
    };
    // A new street name per case keeps the rows apart; cases 1, 4 and 5 all resolve to
    // municipality -1 and type 1 and could otherwise share one address.
    int rua = 0;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.cidade);
        const int id = GetIDEndereco(QStringLiteral("Rua %1").arg(++rua), QStringLiteral("Centro"),
                                     QString::fromUtf8(caso.tipo), QString::fromUtf8(caso.cidade),
                                     QString::fromUtf8(caso.estado), QString());
        EXPECT_GE(id, 100000001);
        EXPECT_EQ(Coluna("DRYX_ENDERECOS", "E007", "E000", id).toString(), caso.municipio);
        EXPECT_EQ(Coluna("DRYX_ENDERECOS", "E009", "E000", id).toInt(), caso.tipoGravado);
        EXPECT_EQ(Coluna("DRYX_ENDERECOS", "E001", "E000", id).toString(), QString::number(caso.tipoGravado));
    }
    // An unresolved municipality is not taken for the client's, even when the state is PB.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from DRYX_LOGRA")).toInt(), 0);
}

TEST_P(Enderecos, MunicipioQueNaoENumeroERecusado)
{
    // This form expects a code, so a name must raise the conversion error, and before any address
    // is written.
    EXPECT_THROW(GetIDEndereco(QStringLiteral("A"), QStringLiteral("B"), 1, QStringLiteral("Santa Rita"),
                               QStringLiteral("PB"), QString()),
                 EErroConversao);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from DRYX_ENDERECOS")).toInt(), 0);
}

// On a new database, as it comes, an address of any municipality is
// placed by the municipality's name and state.
class EnderecosBancoNovo : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfoAntes = Info;
        // None of the cases below is the client's municipality, so every address lands in
        // DRYX_ENDERECOS, where the test reads E007.
        Info.Cliente.Codigo_IBGE = 2513703;   // Santa Rita (PB)
    }
    void TearDown() override
    {
        Info = FInfoAntes;
        TesteBanco::TearDown();
    }

private:
    TInfo FInfoAntes;
};

TEST_P(EnderecosBancoNovo, QualquerMunicipioPeloNome)
{
    struct TCaso {
        const char *cidade;
        const char *estado;
        const char *municipio;  // E007
    };
    // Case and accents are ignored ("brasilia", "df"), but the state must fit: São Paulo in RJ
    // stays -1.
    const TCaso casos[] = {
        {"São Paulo", "SP", "3550308"},
        {"brasilia", "df", "5300108"},
        {"Alta Floresta D'Oeste", "RO", "1100015"},
        {"Balneário Rincão", "SC", "4220000"},
        {"São Paulo", "RJ", "-1"},
    };
    int rua = 0;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.cidade);
        const int id = GetIDEndereco(QStringLiteral("Rua %1").arg(++rua), QStringLiteral("Centro"),
                                     QStringLiteral("RUA"), QString::fromUtf8(caso.cidade),
                                     QString::fromUtf8(caso.estado), QString());
        EXPECT_EQ(Banco().Valor(QStringLiteral("select E007 from DRYX_ENDERECOS where E000 = %1").arg(id)).toString(),
                  QString::fromLatin1(caso.municipio));
    }
}

// Without an instantiation the TEST_P cases of a fixture would not run; both can use the prefix
// Servidores because their suite names differ.
INSTANTIATE_TEST_SUITE_P(Servidores, EnderecosBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

INSTANTIATE_TEST_SUITE_P(Servidores, Enderecos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
