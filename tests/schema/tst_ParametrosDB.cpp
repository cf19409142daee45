// The parameter tables of an older database brought to the base's form,
// and the history the update trigger writes.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "ParametrosDB.h"

#include <gtest/gtest.h>

namespace {

class EsquemaParametros : public TesteBancoBase
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                        "VALOR, VISIVEL) values ('TSTP', 'ANTIGO', '', 'Descrição antiga', 'L', 'N', 'S')"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                        "VALOR, VISIVEL) values ('TSTP', 'NULO', '', 'Sem valor', 'C', null, 'S')"));
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // Takes the tag and history tables, the two triggers, the sequence and
    // the columns DESCRICAO_COMPLETA and IMAGEM away, as a database stood
    // before them; the parameter rows stay.
    void Envelhecer()
    {
        if (Postgres()) {
            Banco().Executar(QStringLiteral("drop trigger uve_parametros_tg01 on uve_parametros"));
            Banco().Executar(QStringLiteral("drop trigger uve_parametros_tg02 on uve_parametros"));
            Banco().Executar(QStringLiteral("drop function uve_parametros_tg01()"));
            Banco().Executar(QStringLiteral("drop function uve_parametros_tg02()"));
        } else {
            Banco().Executar(QStringLiteral("drop trigger UVE_PARAMETROS_TG01"));
            Banco().Executar(QStringLiteral("drop trigger UVE_PARAMETROS_TG02"));
        }
        Banco().Executar(QStringLiteral("drop table UVE_PARAMETROS_TAG"));
        Banco().Executar(QStringLiteral("drop table UVE_PARAMETROS_M"));
        Banco().Executar(QStringLiteral("drop sequence UVE_PARAMETROS_M_G01"));
        Banco().Executar(QStringLiteral("alter table UVE_PARAMETROS drop DESCRICAO_COMPLETA"));
        Banco().Executar(QStringLiteral("alter table UVE_PARAMETROS drop IMAGEM"));
        ASSERT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_PARAMETROS"), QStringLiteral("DESCRICAO_COMPLETA")));
    }

    // A login session of user 81 on the connection the test runs on: the
    // update trigger finds the changing user by it.
    void SessaoDoUsuario()
    {
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                        "values (81, 'JOANA', 'Joana Lima', 'N')"));
        const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
        const int idBanco = Banco().Valor(dialeto.SelectSemTabela(dialeto.IdConexao())).toInt();
        Banco().Executar(QStringLiteral("insert into UVE_SESSOES (ID_SESSAO, ID_BANCO, ID_USUARIO, MODULO, DT_LOGIN, "
                                        "DT_LASTSEEN, STATUS) values (9001, %1, 81, 'KOLT', %2, %2, 1)")
                             .arg(idBanco)
                             .arg(dialeto.Agora()));
    }

    void Atualizar(const QString &parametro, const QString &valor)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("update UVE_PARAMETROS set VALOR = :V where MODULO = 'TSTP' and PARAMETRO = :P"));
        c.Vincular(QStringLiteral("V"), valor);
        c.Vincular(QStringLiteral("P"), parametro);
        c.Executar();
    }

    // What the history keeps of a change from "N" to "S", an unchanged
    // value and a change from null; and the insert trigger's description.
    void ConferirGatilhos()
    {
        SessaoDoUsuario();
        Atualizar(QStringLiteral("ANTIGO"), QStringLiteral("S"));
        Atualizar(QStringLiteral("ANTIGO"), QStringLiteral("S"));
        Atualizar(QStringLiteral("NULO"), QStringLiteral("X"));
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_PARAMETROS_M where MODULO = 'TSTP'")), 1);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select VL_ANTERIOR || '>' || VL_ATUAL || ' ' || ID_USUARIO "
                                               "from UVE_PARAMETROS_M where PARAMETRO = 'ANTIGO'")).toString(),
                  QStringLiteral("N>S 81"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, VALOR) "
                                        "values ('TSTP', 'NOVO', '', 'Curta', 'C', '')"));
        EXPECT_EQ(TextoDoCampo(Banco().Valor(QStringLiteral("select DESCRICAO_COMPLETA from UVE_PARAMETROS where PARAMETRO = 'NOVO'"))),
                  QStringLiteral("Curta"));
    }
};

// A database as the base builds it: nothing to do, and the triggers the
// base made keep the history.
TEST_P(EsquemaParametros, BancoAtualNaoMuda)
{
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS_TAG (MODULO, PARAMETRO, TAG) values ('TSTP', 'ANTIGO', '_T')"));
    EXPECT_TRUE(ParametrosDB(AliasPadrao));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_PARAMETROS_TAG")), 1);
    ConferirGatilhos();
}

// An older database gets the columns, tables, sequence and triggers, the
// rows it holds their detailed description, and its history works as a
// new database's does; a second run does nothing more.
TEST_P(EsquemaParametros, BancoAntigoGanhaTabelas)
{
    Envelhecer();
    ASSERT_TRUE(ParametrosDB(AliasPadrao));
    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_PARAMETROS_TAG")));
    EXPECT_TRUE(ExisteConstraints(AliasPadrao, QStringLiteral("UVE_PARAMETROS_M_FK02"), QStringLiteral("FOREIGN KEY")));
    EXPECT_EQ(TextoDoCampo(Banco().Valor(QStringLiteral("select DESCRICAO_COMPLETA from UVE_PARAMETROS where PARAMETRO = 'ANTIGO'"))),
              QStringLiteral("Descrição antiga"));
    ConferirGatilhos();
    EXPECT_TRUE(ParametrosDB(AliasPadrao));
}

// A step that fails makes the result false, keeps what earlier steps did
// and skips the history table; the sequence is made whatever happened.
TEST_P(EsquemaParametros, PassoQueFalha)
{
    Envelhecer();
    // A view where the tag table should go: creating the table fails.
    Banco().Executar(QStringLiteral("create view UVE_PARAMETROS_TAG as select MODULO, PARAMETRO from UVE_PARAMETROS"));
    EXPECT_FALSE(ParametrosDB(AliasPadrao));
    EXPECT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_PARAMETROS_M")));
    EXPECT_TRUE(ExisteGenerator(AliasPadrao, QStringLiteral("UVE_PARAMETROS_M_G01")));
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

INSTANTIATE_TEST_SUITE_P(Servidores, EsquemaParametros, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
