/*
 * Runs Atualiza_ZEQ on a fresh base, once per test server, and checks what the run leaves behind.
 * A test first puts the database in a starting state, usually a version row written by Versao,
 * then asks for a target version and reads the result back through Banco() and the catalogue
 * functions on AliasPadrao. Versions are passed as two numbers but stored as text with a six-digit
 * second part, so Atualiza_ZEQ(9, 45) ends at "9.000045". The version rows, the history count and
 * the objects present together tell which steps ran.
 */
#include "AlteracoesDB.h"
#include "AtualizaZEQ.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DialogosTeste.h"
#include "ProcedimentosZEQ.h"
#include "TabelasZEQ.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// The common tax module's steps on the bare base, as the program's first
// step leaves it (with the version history table).
class AtualizaZEQ : public TesteBancoBase
{
protected:
    void SetUp() override
    {
        // The base class goes first, so that CreateHistTable has a database to work on.
        TesteBancoBase::SetUp();
        CreateHistTable();
    }

    // The module's rows, as an older database keeps them.
    void Versao(const QString &modulo, const QString &versao)
    {
        // Both tables get the same version, because VersaoZEQO later compares the two.
        Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO, VERSAO) values ('%1', 'Tributário', '%2')")
                             .arg(modulo, versao));
        Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('%1', '%2')").arg(modulo, versao));
    }

    // Joins the version of UVE_VERSOES and that of UVE_MODULOS with a slash. A step that updated
    // just the first table would show as "9.000045/9.000044" and fail the comparison.
    QString VersaoZEQO()
    {
        return Banco().Valor(QStringLiteral("select VERSAO from UVE_VERSOES where MODULO = 'ZEQO'")).toString()
               + u'/' + Banco().Valor(QStringLiteral("select VERSAO from UVE_MODULOS where MODULO = 'ZEQO'")).toString();
    }

    // The text compared is the return value, such as "CHAR(2)"; the variable tipo is there because
    // getFieldType takes a fourth argument, and its content is dropped.
    static QString getFieldTypeTexto(const QString &tabela, const QString &campo)
    {
        QString tipo;
        return getFieldType(AliasPadrao, tabela, campo, tipo);
    }

    // Counts rows under the new module name only, so a row still filed under ZEQ would not be seen
    // here.
    int Historico()
    {
        return Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO where MODULO = 'ZEQO'")).toInt();
    }
};

TEST_P(AtualizaZEQ, Passo90InstalaACertidaoERenomeiaSemHistorico)
{
    Versao(QStringLiteral("ZEQ"), QStringLiteral("0.000000"));
    Atualiza_ZEQ(9, 0);
    EXPECT_EQ(VersaoZEQO(), QStringLiteral("9.000000/9.000000"));
    // VersaoZEQO looks at ZEQO alone and would pass with the old row still beside the new one,
    // hence this separate count.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES where MODULO = 'ZEQ'")).toInt(), 0);
    EXPECT_EQ(Historico(), 0);
    for (const char *objeto : {"FATOR_VENC", "DIGITO_B10", "ADE_CRYPT", "ADE_DECRYPT", "CRYPTOSTR", "DESCRYPTOSTR",
                               "GET_DEBITO_ANTECESSOR", "WEB_CERTIDAO_DEB"}) {
        SCOPED_TRACE(objeto);
        EXPECT_TRUE(ExisteProcedure(AliasPadrao, QString::fromLatin1(objeto)));
    }
}

// Same start as the previous test, but asking for 9.1 leaves one history row where 9.0 leaves
// none.
TEST_P(AtualizaZEQ, Pedido91PulaO90ERenomeiaComHistorico)
{
    Versao(QStringLiteral("ZEQ"), QStringLiteral("0.000000"));
    Atualiza_ZEQ(9, 1);
    EXPECT_EQ(VersaoZEQO(), QStringLiteral("9.000001/9.000001"));
    EXPECT_EQ(Historico(), 1);
    // FATOR_VENC is among the procedures 9.0 installs, so its absence shows that step was passed
    // over.
    EXPECT_FALSE(ExisteProcedure(AliasPadrao, QStringLiteral("FATOR_VENC")));
}

TEST_P(AtualizaZEQ, De944Para945RodaSoO945)
{
    Versao(QStringLiteral("ZEQO"), QStringLiteral("9.000044"));
    Atualiza_ZEQ(9, 45);
    EXPECT_EQ(VersaoZEQO(), QStringLiteral("9.000045/9.000045"));
    EXPECT_EQ(Historico(), 1);
    EXPECT_TRUE(ExisteProcedure(AliasPadrao, QStringLiteral("WEB_CERTIDAO_DEB")));
    // The full chain creates this table, so finding it here would mean that earlier steps ran
    // again.
    EXPECT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("DRYX_SOCIOS_HISTORICO")));
    // Asked for the version it has, nothing more happens.
    Atualiza_ZEQ(9, 45);
    EXPECT_EQ(Historico(), 1);
}

// Keys 50 and 70 must become 1 and 2. The smallest and largest key are read as one string, which
// does not tell which row got which number.
TEST_P(AtualizaZEQ, Passo96RenumeraAPartirDeUm)
{
    Versao(QStringLiteral("ZEQO"), QStringLiteral("9.000005"));
    Banco().Executar(QStringLiteral("insert into ZEQ_CORRECAO_PARCELA_HIST (IDCORRECAO, IDPARCELA) values (50, 1)"));
    Banco().Executar(QStringLiteral("insert into ZEQ_CORRECAO_PARCELA_HIST (IDCORRECAO, IDPARCELA) values (70, 2)"));
    Atualiza_ZEQ(9, 6);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select min(IDCORRECAO) || '-' || max(IDCORRECAO) from ZEQ_CORRECAO_PARCELA_HIST"))
                  .toString(),
              QStringLiteral("1-2"));
    // A row inserted without a key takes the next number.
    Banco().Executar(QStringLiteral("insert into ZEQ_CORRECAO_PARCELA_HIST (IDCORRECAO, IDPARCELA) values (null, 3)"));
    // The numbering has to go on after the renumbered rows: 3, not 71 and not 1 again.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select IDCORRECAO from ZEQ_CORRECAO_PARCELA_HIST where IDPARCELA = 3")).toInt(), 3);
}

// The whole chain on the bare base: every table a step changes is there,
// and the objects stand on both servers alike.
TEST_P(AtualizaZEQ, CadeiaCompletaSobreABase)
{
    // Empties the list of ignored changes, so that the loop below judges this run and not what
    // earlier tests left in it.
    LimparAlteracoesIgnoradas();
    TDialogosTeste dialogos;
    // No version row is written beforehand, unlike in the tests that start from a chosen step.
    Atualiza_ZEQ(9, 45);
    EXPECT_EQ(VersaoZEQO(), QStringLiteral("9.000045/9.000045"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.value(0).texto.toStdString();
    EXPECT_EQ(getFieldTypeTexto(QStringLiteral("ZEQ_TRIBUTOS_LEIS_M"), QStringLiteral("CAMPO_CHAVE")),
              QStringLiteral("CHAR(2)"));
    // A change may be ignored for another reason; only a missing table fails the test.
    for (const TAlteracaoIgnorada &ignorada : AlteracoesIgnoradas()) {
        SCOPED_TRACE((ignorada.Rotina + u' ' + ignorada.Objeto).toStdString());
        EXPECT_NE(ignorada.Motivo, TAlteracaoIgnorada::TMotivo::TabelaAusente);
    }
    for (const char *objeto : {"FATOR_VENC", "DIGITO_B10", "ADE_CRYPT", "ADE_DECRYPT", "CRYPTOSTR", "DESCRYPTOSTR",
                               "GET_DEBITO_ANTECESSOR", "WEB_CERTIDAO_DEB", "PROC_KOLT_ENDERECOS",
                               "ZEQ_DEFINE_CLASSIFICACAO", "PROC_PESSOA_BLOQUEADA", "DIAUTIL", "PROC_DRYX_ENDERECOS"}) {
        SCOPED_TRACE(objeto);
        EXPECT_TRUE(ExisteProcedure(AliasPadrao, QString::fromLatin1(objeto)));
    }
    EXPECT_TRUE(ExisteView(AliasPadrao, QStringLiteral("API_CLASSIFICACAO_RECEITA")));
    EXPECT_TRUE(ExisteView(AliasPadrao, QStringLiteral("API_PESSOA_SANCAO")));
    EXPECT_TRUE(ExisteTrigger(AliasPadrao, QStringLiteral("KOLT_MOVIMENTOS_ZEQ_TG01")));
    EXPECT_TRUE(ExisteTrigger(AliasPadrao, QStringLiteral("DRYX_SOCIOS_HISTORICO_TG01")));
    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("IPTU_ISENTO_IMUNE")));
    // Checked as absent, unlike the objects around it: the finished chain must leave the table
    // without this column.
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA"), QStringLiteral("CP_ANO")));
    // The document codes' own column reached a base that never had it.
    EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_EMISSAO"), QStringLiteral("CODIGO_VERIFICADOR")));

    // 9.10: one catch-all classification per kind.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_CLASSIFICACAO_RECEITA where CONTA = -999999 "
                                           "and TRIBUTO = '-1' and MAIOR_ANO = 2018 and ID_TP_CLASSIFICACAO between 1 and 5"))
                  .toInt(),
              5);

    // 9.40: the unique instalment index gave way to a plain one, and a
    // second run leaves that alone.
    EXPECT_FALSE(ExisteIndiceAvancado(AliasPadrao, QStringLiteral("KOLT_PARCELAS"),
                                      QStringLiteral("REFERENCIAL_CARNE,PARCELA"), 2, true));
    EXPECT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("KOLT_PARCELAS_IDX01")));
    // Called directly, since asking Atualiza_ZEQ for 9.45 again would do nothing.
    TabelasZEQ::IndicesParcelas();
    EXPECT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("KOLT_PARCELAS_IDX01")));
    EXPECT_FALSE(ExisteIndice(AliasPadrao, QStringLiteral("KOLT_PARCELAS_UK01")));
}

TEST_P(AtualizaZEQ, SociosExcluidosVaoParaOHistorico)
{
    Atualiza_ZEQ(9, 45);
    Banco().Executar(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, TIPO) "
                                    "values (4, 9, 12, '2020-01-02 00:00:00', 'SOCIO')"));
    // The test never writes to the history table, so the row read next can only come from this
    // delete.
    Banco().Executar(QStringLiteral("delete from DRYX_SOCIOS where ID_SOCIO = 4"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select REFERENCIAL_MOB || '/' || CODIGO_SOCIO || '/' || trim(TIPO) || '/' || "
                                           "ID_USUARIO || '/' || ID_SESSAO from DRYX_SOCIOS_HISTORICO "
                                           "where ID_SOCIO = 4 and DT_HR_EXCLUSAO is not null"))
                  .toString(),
              QStringLiteral("9/12/SOCIO/-1/-1"));
}

TEST_P(AtualizaZEQ, FalhaAoInstalarFalhaOPassoComAMensagem)
{
    Versao(QStringLiteral("ZEQO"), QStringLiteral("9.000019"));
    // Without this table ADE_CRYPT cannot be installed, which makes step 9.20 fail.
    Banco().Executar(QStringLiteral("drop table UVE_DOCUMENTOS_EMISSAO"));
    TDialogosTeste dialogos;
    const auto falha = Lancado<ERecusa>([] { Atualiza_ZEQ(9, 20); });
    // The version must stay at 9.19, so that the failed step is still pending.
    EXPECT_EQ(VersaoZEQO(), QStringLiteral("9.000019/9.000019"));
    // The failure travels as the exception caught by Lancado, and no dialog is shown on the way.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // Stops the test here when nothing was thrown, because the lines below read through falha.
    ASSERT_TRUE(falha.has_value());
    EXPECT_EQ(falha->Titulo(), QStringLiteral("Erro de atualização de sistema"));
    EXPECT_TRUE(falha->Mensagem().startsWith(
        QStringLiteral("Não foi possível criar ou alterar a procedure ADE_CRYPT.\r\nPor favor, entre em contato")));
}

// The address procedure installs over a database that lost the old one.
TEST_P(AtualizaZEQ, EnderecosInstalaComOuSemOAntigo)
{
    EXPECT_TRUE(ProcedimentosZEQ::PROC_DRYX_ENDERECOS());
    // PostgreSQL holds it as a function, dropped with its argument type; Firebird holds it as a
    // procedure, dropped by name.
    Banco().Executar(Postgres() ? QStringLiteral("drop function proc_dryx_enderecos(integer)")
                                : QStringLiteral("drop procedure PROC_DRYX_ENDERECOS"));
    // Makes sure the second installation really starts without the procedure.
    ASSERT_FALSE(ExisteProcedure(AliasPadrao, QStringLiteral("PROC_DRYX_ENDERECOS")));
    EXPECT_TRUE(ProcedimentosZEQ::PROC_DRYX_ENDERECOS());
    EXPECT_TRUE(ExisteProcedure(AliasPadrao, QStringLiteral("PROC_DRYX_ENDERECOS")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, AtualizaZEQ, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
