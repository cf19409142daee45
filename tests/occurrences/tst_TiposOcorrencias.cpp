// The rules of the occurrence-types window on both servers: the
// occurrences of a type with its default, their keys, the links to
// protocol subjects, and when the window's protocol tab and the window
// itself are available.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Info.h"
#include "TiposOcorrencias.h"

#include <gtest/gtest.h>

namespace {

// Texts of the codes, and the number for a code outside the list.
TEST(TextosTiposOcorrencias, CodigosETextos)
{
    struct Caso
    {
        const char *nome;
        QString (*texto)(const QVariant &);
        QVariant valor;
        const char *esperado;
    };
    const Caso casos[] = {
        {"assunto 0", TextoAssuntoOcorrencia, 0, "Parcelas"},
        {"assunto 2", TextoAssuntoOcorrencia, 2, "Cadastro da Dívida Ativa"},
        {"assunto 5", TextoAssuntoOcorrencia, 5, "Alteração Cadastral"},
        {"assunto 7", TextoAssuntoOcorrencia, 7, "7"},
        {"assunto nulo", TextoAssuntoOcorrencia, QVariant(), ""},
        {"situação 0", TextoSituacaoOcorrencia, 0, "Inativo"},
        {"situação 1", TextoSituacaoOcorrencia, 1, "Ativo"},
        {"tipo 0", TextoTipoAssuntoProtocolo, 0, "Solicitado em Entrada"},
        {"tipo 2", TextoTipoAssuntoProtocolo, 2, "Externo"},
        {"tipo 3", TextoTipoAssuntoProtocolo, 3, "3"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.texto(c.valor), QString::fromUtf8(c.esperado));
    }
    EXPECT_EQ(AssuntosOcorrencia().size(), 6);
}

class TiposOcorrencias : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, "
                                        "ST_TP_OCORRENCIA, CODSIS, OBRIGATORIO) values (9001, 'BAIXA', 2, 1, 0, 'N')"));
        Banco().Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, "
                                        "ST_TP_OCORRENCIA, CODSIS, OBRIGATORIO) values (9002, 'OUTRO', 4, 1, 0, 'N')"));
    }

    void Ocorrencia(int id, int tipo, const QString &texto)
    {
        Banco().Executar(QStringLiteral("insert into ZEQ_OCORRENCIA (ID_OCORRENCIA, ID_TP_OCORRENCIA, DS_OCORRENCIA, "
                                        "ST_OCORRENCIA) values (%1, %2, '%3', 1)")
                             .arg(id)
                             .arg(tipo)
                             .arg(texto));
    }

    void Assunto(int codigo, const QString &descricao, int tipo, const QString &ativo)
    {
        Banco().Executar(QStringLiteral("insert into PRO_ASSUNTOS (CODIGO_ASSUNTO, DESCRICAO, TIPO, ATIVO) "
                                        "values (%1, '%2', %3, '%4')")
                             .arg(codigo)
                             .arg(descricao)
                             .arg(tipo)
                             .arg(ativo));
    }

    void Protocolo(const QString &valor)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                  "DECIMAIS, VALOR) values ('VASK', 'ZEQEPROT', '', 'S', 1, 0, :V)"));
        c.Vincular(QStringLiteral("V"), valor);
        c.Executar();
    }

    QVariant Padrao(int tipo)
    {
        return Banco().Valor(QStringLiteral("select PADRAO from ZEQ_TP_OCORRENCIA where ID_TP_OCORRENCIA = %1").arg(tipo));
    }

    // "text=default" of each row of the list of a type, in its order.
    QStringList Lista(int tipo)
    {
        TConjuntoDados lista;
        DefinirOcorrenciasDoTipo(lista, tipo);
        lista.Abrir();
        QStringList linhas;
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
            linhas.append(lista.Valor(QStringLiteral("DS_OCORRENCIA")).toString() + u'='
                          + lista.Valor(QStringLiteral("PADRAO")).toString());
        return linhas;
    }

    QStringList Assuntos(TConjuntoDados &lista)
    {
        lista.Fechar();
        lista.Abrir();
        QStringList linhas;
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
            linhas.append(lista.Valor(QStringLiteral("CODIGO_ASSUNTO")).toString() + u' '
                          + lista.Valor(QStringLiteral("DESCRICAO")).toString());
        return linhas;
    }
};

// The default occurrence is marked "S" in the list of its type only;
// "Padrão" moves it, "Limpar Padrão" leaves the type without one, and the
// other type is never touched.
TEST_P(TiposOcorrencias, PadraoDoTipo)
{
    Ocorrencia(10, 9001, QStringLiteral("PAGO"));
    Ocorrencia(11, 9001, QStringLiteral("CANCELADO"));
    Ocorrencia(12, 9002, QStringLiteral("PAGO"));
    Banco().Executar(QStringLiteral("update ZEQ_TP_OCORRENCIA set PADRAO = 12 where ID_TP_OCORRENCIA = 9002"));
    EXPECT_EQ(Lista(9001), QStringList({QStringLiteral("CANCELADO=N"), QStringLiteral("PAGO=N")}));

    DefinirOcorrenciaPadrao(9001, 10);
    EXPECT_EQ(Lista(9001), QStringList({QStringLiteral("CANCELADO=N"), QStringLiteral("PAGO=S")}));
    DefinirOcorrenciaPadrao(9001, 11);
    EXPECT_EQ(Lista(9001), QStringList({QStringLiteral("CANCELADO=S"), QStringLiteral("PAGO=N")}));
    EXPECT_EQ(Padrao(9002).toInt(), 12);

    LimparOcorrenciaPadrao(9001);
    EXPECT_TRUE(Padrao(9001).isNull());
    EXPECT_EQ(Lista(9001), QStringList({QStringLiteral("CANCELADO=N"), QStringLiteral("PAGO=N")}));
    EXPECT_EQ(Padrao(9002).toInt(), 12);

    // A type that is gone is an error, not a silent success.
    EXPECT_THROW(DefinirOcorrenciaPadrao(4242, 10), EFormaResultado);
}

// A new occurrence takes a key past the highest one in use, although the
// generator lags behind; an existing one changes text and situation; a
// blank text is refused. Texts go in as data.
TEST_P(TiposOcorrencias, GravarOcorrencias)
{
    Ocorrencia(500, 9001, QStringLiteral("ANTIGA"));
    const QString texto = QStringLiteral("ção € 'x' %_;--");
    const int nova = GravarOcorrenciaDoTipo({0, 9001, texto, 1});
    EXPECT_EQ(nova, 501);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_OCORRENCIA from ZEQ_OCORRENCIA where ID_OCORRENCIA = 501")).toString(),
              texto);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_TP_OCORRENCIA from ZEQ_OCORRENCIA where ID_OCORRENCIA = 501")).toInt(),
              9001);

    EXPECT_EQ(GravarOcorrenciaDoTipo({500, 9001, QStringLiteral("RENOMEADA"), 0}), 500);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_OCORRENCIA from ZEQ_OCORRENCIA where ID_OCORRENCIA = 500")).toString(),
              QStringLiteral("RENOMEADA"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ST_OCORRENCIA from ZEQ_OCORRENCIA where ID_OCORRENCIA = 500")).toInt(), 0);

    for (const int id : {0, 500}) {
        SCOPED_TRACE(id);
        try {
            GravarOcorrenciaDoTipo({id, 9001, QStringLiteral("  "), 1});
            ADD_FAILURE();
        } catch (const EKoltErro &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Não é permitido a inserção de ocorrências em branco."));
        }
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_OCORRENCIA where ID_TP_OCORRENCIA = 9001")).toInt(), 2);
    EXPECT_THROW(GravarOcorrenciaDoTipo({777, 9001, QStringLiteral("SUMIU"), 1}), EFormaResultado);
}

// Only active subjects may be chosen; a subject linked twice keeps one
// link; removing a link of one type leaves the other type's.
TEST_P(TiposOcorrencias, AssuntosDoProtocolo)
{
    Assunto(1, QStringLiteral("IPTU REVISÃO"), 0, QStringLiteral("S"));
    Assunto(2, QStringLiteral("ISS"), 1, QStringLiteral("S"));
    Assunto(3, QStringLiteral("ANTIGO"), 2, QStringLiteral("N"));
    TConjuntoDados ativos;
    DefinirAssuntosProtocoloAtivos(ativos);
    EXPECT_EQ(Assuntos(ativos), QStringList({QStringLiteral("1 IPTU REVISÃO"), QStringLiteral("2 ISS")}));

    LigarAssuntos(9001, {1, 2});
    LigarAssuntos(9001, {1});
    LigarAssuntos(9002, {1});
    TConjuntoDados doTipo;
    DefinirAssuntosDoTipo(doTipo, 9001);
    EXPECT_EQ(Assuntos(doTipo), QStringList({QStringLiteral("1 IPTU REVISÃO"), QStringLiteral("2 ISS")}));
    EXPECT_EQ(doTipo.data(doTipo.index(1, doTipo.IndiceCampo(QStringLiteral("TIPO")))).toString(),
              QStringLiteral("Interno"));

    DesligarAssuntos(9001, {1});
    EXPECT_EQ(Assuntos(doTipo), QStringList({QStringLiteral("2 ISS")}));
    TConjuntoDados outro;
    DefinirAssuntosDoTipo(outro, 9002);
    EXPECT_EQ(Assuntos(outro), QStringList({QStringLiteral("1 IPTU REVISÃO")}));
}

// The protocol tab follows the protocol parameter and the links table.
TEST_P(TiposOcorrencias, PresencaDoProtocolo)
{
    EXPECT_TRUE(AssuntosProtocoloDisponiveis()) << "sem parâmetro";
    Protocolo(QStringLiteral("0"));
    EXPECT_TRUE(AssuntosProtocoloDisponiveis()) << "ZEQEPROT 0";
    Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '1' where PARAMETRO = 'ZEQEPROT'"));
    EXPECT_FALSE(AssuntosProtocoloDisponiveis()) << "ZEQEPROT 1";
    Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '2' where PARAMETRO = 'ZEQEPROT'"));
    EXPECT_TRUE(AssuntosProtocoloDisponiveis()) << "ZEQEPROT 2";
    Banco().Executar(QStringLiteral("drop table ZEQ_LINK_ASSUNTO"));
    EXPECT_FALSE(AssuntosProtocoloDisponiveis()) << "sem a tabela de ligações";
}

// A database without the default column has missed the update the window
// asks for.
TEST_P(TiposOcorrencias, ColunasDoTipo)
{
    EXPECT_TRUE(TiposOcorrenciaAtualizados());
    Banco().Executar(QStringLiteral("alter table ZEQ_TP_OCORRENCIA drop PADRAO"));
    EXPECT_FALSE(TiposOcorrenciaAtualizados());
}

INSTANTIATE_TEST_SUITE_P(Servidores, TiposOcorrencias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
