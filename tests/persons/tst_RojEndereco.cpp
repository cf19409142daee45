/*
 * Tests how a person's principal and delivery addresses are stored, whether the two roles share
 * one row or have a row each. The tests put rows in by SQL or through TRojEndereco, change the
 * roles or fields, save, and read the table back. They also read ROJ_PESSOA_MEM, where a save
 * records the previous and the new value under a label that depends on the role. Every address
 * belongs to person 500, whom SetUp creates before each test.
 */
#include "PessoasTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "PessoasComum.h"
#include "RojEndereco.h"

class TesteEndereco : public TTestePessoas
{
protected:
    // The two flags give the row its roles: 1 and 0 for principal only, 0 and 1 for delivery only,
    // 1 and 1 for both.
    void InserirEndereco(int id, int principal, int entrega, const QString &logradouro)
    {
        Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA,"
                                        " DS_LOGRADOURO, NR_ENDERECO, BAIRRO, CEP, ID_TP_LOGRADOURO, ID_MUNICIPIO)"
                                        " values (%1, 500, %2, %3, '%4', '1', 'CENTRO', '01001000', 901, 9800001)")
                             .arg(id)
                             .arg(principal)
                             .arg(entrega)
                             .arg(logradouro));
    }

    // Gives one "principal/delivery" text per stored address. The descending order puts the
    // principal row first, so two separate rows read "1/0", "0/1".
    QStringList Papeis()
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select PRINCIPAL, ENTREGA from ROJ_ENDERECO where ID_PESSOA = 500"
                                         " order by PRINCIPAL desc"));
        consulta.Executar();
        QStringList papeis;
        while (consulta.Proximo())
            papeis << consulta.Valor(0).toString() + u'/' + consulta.Valor(1).toString();
        return papeis;
    }

    void SetUp() override
    {
        // The base prepares the database, so it has to run before the person is inserted.
        TTestePessoas::SetUp();
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO)"
                                        " values (500, 0, 'JOSÉ')"));
    }
};

TEST_P(TesteEndereco, UnirPrincipalEEntrega)
{
    InserirEndereco(801, 1, 0, QStringLiteral("DAS FLORES"));
    InserirEndereco(802, 0, 1, QStringLiteral("DAS PEDRAS"));
    TRojEndereco principal(500, true, 1, 0);
    EXPECT_EQ(principal.DSLogradouro(), QStringLiteral("DAS FLORES"));
    // Giving the delivery role to the principal address makes the separate delivery row 802
    // superfluous. After the save one row with 1/1 remains, and the change is recorded as the
    // delivery street going from DAS PEDRAS to DAS FLORES.
    principal.SetEntrega(1);
    ASSERT_EQ(principal.Save(), QString());

    EXPECT_EQ(Papeis(), QStringList({QStringLiteral("1/1")}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_CAMPO || '|' || VALOR_ANTERIOR || '|' || VALOR_ATUAL"
                                           " from ROJ_PESSOA_MEM"))
                  .toString(),
              QStringLiteral("Logradouro Entrega|DAS PEDRAS|DAS FLORES"));
}

TEST_P(TesteEndereco, SepararPrincipalDeEntrega)
{
    InserirEndereco(801, 1, 1, QStringLiteral("DAS FLORES"));
    // As the register does: the delivery object is built while both roles
    // still share the row, then the principal one is saved first.
    TRojEndereco principal(500, true, 1, 0);
    principal.SetEntrega(0);
    TRojEndereco entrega(500, true, 0, 1);
    // The stored row has both roles, so it does not answer a request for delivery only. The object
    // starts as a new address, with id -1.
    EXPECT_EQ(entrega.IDEndereco(), -1);
    entrega.SetDSLogradouro(QStringLiteral("DAS PEDRAS"));
    // Saving the principal first takes the delivery role off the shared row; the delivery address
    // is then added as a row of its own.
    ASSERT_EQ(principal.Save(), QString());
    ASSERT_EQ(entrega.Save(), QString());

    EXPECT_EQ(Papeis(), QStringList({QStringLiteral("1/0"), QStringLiteral("0/1")}));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_MEM where DS_CAMPO = 'Logradouro Entrega'"
                                    " and VALOR_ANTERIOR = 'DAS FLORES' and VALOR_ATUAL = 'DAS PEDRAS'")),
              1);
}

TEST_P(TesteEndereco, ComplementoCurtoEmBrancoOuLongo)
{
    // A complement of two characters is stored with three dots added, "AB" becoming "AB...", and
    // one of blanks only is stored as null.
    const struct
    {
        const char *nome;
        QString digitado;
        QString gravado;   // "-" for null
    } casos[] = {
        {"dois caracteres", QStringLiteral("AB"), QStringLiteral("AB...")},
        {"só brancos", QStringLiteral("   "), QStringLiteral("-")},
        {"três caracteres", QStringLiteral("APTO 3"), QStringLiteral("APTO 3")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Empties the table so that each case starts from a new address and the query below finds
        // a single row.
        Banco().Executar(QStringLiteral("delete from ROJ_ENDERECO"));
        TRojEndereco endereco(500, true, 1, 1);
        PreencherEndereco(endereco, QStringLiteral("DAS FLORES"));
        endereco.SetComplemento(caso.digitado);
        ASSERT_EQ(endereco.Save(), QString());
        EXPECT_EQ(Banco().Valor(QStringLiteral("select coalesce(COMPLEMENTO, '-') from ROJ_ENDERECO")).toString(),
                  caso.gravado);
    }
    TRojEndereco curto(500, true, 1, 1);
    PreencherEndereco(curto, QStringLiteral("DAS FLORES"));
    curto.SetComplemento(QStringLiteral("AB"));
    curto.SetCEP(QStringLiteral("0100100"));
    // Called on its own, validate refuses the "AB" that Save completes with dots. It gathers the
    // faults in one text, here with a CEP of seven digits as the second.
    EXPECT_EQ(curto.validate(), QStringLiteral("Complemento deve ter no mínimo 3 caracteres, \rCEP deve ter 8 digitos"));
}

// A new address of a stored person: previous values empty, labelled by the
// role against a stored "principal and delivery".
TEST_P(TesteEndereco, NovoEnderecoDePessoaGuardada)
{
    TRojEndereco endereco(500, true, 1, 1);
    PreencherEndereco(endereco, QStringLiteral("DAS FLORES"));
    ASSERT_EQ(endereco.Save(), QString());
    // The previous value may be null, and joining null with a text gives null, hence the coalesce.
    // The expected text begins with the bar because nothing came before.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select coalesce(VALOR_ANTERIOR, '') || '|' || VALOR_ATUAL from ROJ_PESSOA_MEM"
                                           " where DS_CAMPO = 'Municipio Principal/Entrega'"))
                  .toString(),
              QStringLiteral("|VILA SÃO TESTE/ZZ"));
}

TEST_P(TesteEndereco, EnderecoEmUsoNaoEExcluido)
{
    InserirEndereco(801, 1, 0, QStringLiteral("DAS FLORES"));
    // The reference from this table keeps the database from deleting address 801. Delete must
    // report that as a message naming the role, not as an exception.
    Banco().Executar(QStringLiteral("create table TESTE_USO_END (ID_ENDERECO integer not null"
                                    " references ROJ_ENDERECO (ID_ENDERECO))"));
    Banco().Executar(QStringLiteral("insert into TESTE_USO_END (ID_ENDERECO) values (801)"));
    TRojEndereco principal(500, true, 1, 0);
    EXPECT_EQ(principal.Delete(),
              QStringLiteral("O Endereço Principal desta Pessoa está em uso em módulos do QELM e não pode ser excluido."));
}

INSTANTIATE_TEST_SUITE_P(Servidores, TesteEndereco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
