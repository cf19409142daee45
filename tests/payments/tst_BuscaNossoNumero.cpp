/*
 * Tests a search that starts from a typed number and leads to the instalment or guide it was given
 * to. The status texts are checked from a table without a database; the other tests run once for
 * each server in ServidoresDeTeste. Their fixture stores a debt with two instalments and a guide,
 * and each test then gives numbers to these owners. Pesquisar comes first and fills Resultado;
 * Registros reads the registrations of the current row, and CarregarConteudo fills Conteudo with
 * what a guide holds.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "BuscaNossoNumero.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Constantes.h"
#include "Info.h"

#include <gtest/gtest.h>

namespace {

TEST(BuscaNossoNumero, SituacaoDoRegistro)
{
    struct Caso
    {
        QVariant status;
        bool pendente;
        const char *texto;
    };
    // Status 0 and 11 appear with both flag values because the flag changes their text: 0 reads
    // "Aguardando Retorno" without it and "Aguardando Registro" with it. A code without a text of
    // its own, such as 9, comes back as its digits.
    const Caso casos[] = {{0, false, "Aguardando Retorno"}, {0, true, "Aguardando Registro"}, {2, true, "Recusado"},
                          {3, false, "Registrado"},         {4, false, "Liquidado sem registro"},
                          {5, false, "Liquidado com registro"}, {6, false, "Falha Critica"},
                          {11, false, "Aguardando Aprovação"}, {11, true, "Aguardando Registro"}, {9, false, "9"}};
    // The expected text goes through fromUtf8 because "Aprovação" has accented letters that take
    // two bytes each in the literal. The streamed status and flag tell which entry failed.
    for (const Caso &c : casos)
        EXPECT_EQ(TBuscaNossoNumero::SituacaoRegistro(c.status, c.pendente), QString::fromUtf8(c.texto))
            << c.status.toInt() << c.pendente;
}

// Rows shared by the database tests. They are linked by the keys each step returns, so the order
// is fixed: debt, carnê, its instalments, and the guide before its detail.
class BuscaNossoNumeroBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        TDadosTeste dados(AliasPadrao);
        dados.Tributo(QStringLiteral("77"), QStringLiteral("KOLT"), QStringLiteral("ACORDO TESTE"), 0);
        TDividaTeste divida;
        divida.Inscricao = QStringLiteral("INSC-NN");
        const int debito = dados.Divida(divida, 100);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = debito;
        carne.Tributo = QStringLiteral("77");
        carne.Status = 2;
        carne.Aviso = 55;
        const int c = dados.Carne(carne);
        // This is instalment 1 of the two on the carnê, hence the expected text "1/2". Its key is
        // kept because the numbers and the guide detail refer to it.
        Parcela = dados.Parcela(QStringLiteral("KOLT"), c, 1, QDate(2024, 2, 1), 40, 0);
        dados.Parcela(QStringLiteral("KOLT"), c, 2, QDate(2024, 3, 1), 60, 0);
        SeqA = dados.Sequencia(QStringLiteral("Sequência A"));
        SeqB = dados.Sequencia(QStringLiteral("Sequência B"));
        // The final 3 is the status whose text GuiaComConteudo expects. The amount of 40 matches
        // the one instalment placed in the guide.
        Guia = dados.Guia(QStringLiteral("KOLT"), QDate(2024, 4, 1), 40, 3);
        dados.DetalheGuia(Guia, 0, Parcela, QStringLiteral("KOLT"), 40);
    }
    int Parcela = 0, SeqA = 0, SeqB = 0, Guia = 0;
};

// A number in two sequences gives two rows, each with its own registration.
TEST_P(BuscaNossoNumeroBanco, NumeroEmDuasSequencias)
{
    TDadosTeste dados(AliasPadrao);
    dados.Numero(SeqA, 123456, QStringLiteral("KOLT"), Parcela);
    dados.Numero(SeqB, 123456, QStringLiteral("KOLT"), Parcela);
    Banco().Executar(QStringLiteral("insert into ZEQ_NUMERO_REGISTRO (SEQUENCIA, NUMERO, STATUS, SACADO) values (%1, 123456, 3, 'FULANO')").arg(SeqA));
    // Sequence B has status 0 and also a detail row with status 0, so it is expected to read as
    // still waiting to be registered. Sequence A has status 3 and no detail row.
    Banco().Executar(QStringLiteral("insert into ZEQ_NUMERO_REGISTRO (SEQUENCIA, NUMERO, STATUS, SACADO) values (%1, 123456, 0, 'FULANO')").arg(SeqB));
    Banco().Executar(QStringLiteral("insert into ZEQ_NUMERO_REGISTRO_DET (REFERENCIAL, SEQUENCIA, NUMERO, STATUS) values (1, %1, 123456, 0)").arg(SeqB));

    TBuscaNossoNumero busca;
    ASSERT_TRUE(busca.Pesquisar(QStringLiteral("123456")));
    TConjuntoDados &resultado = busca.Resultado();
    ASSERT_EQ(resultado.rowCount(), 2);
    QStringList situacoes;
    // Registros takes no argument and follows the row the cursor is on, so it must be read inside
    // the loop. One entry per row shows that the two sequences are not mixed.
    for (resultado.Primeiro(); !resultado.Fim(); resultado.Proximo()) {
        EXPECT_EQ(resultado.Valor(QStringLiteral("Parcelas")).toString(), QStringLiteral("1/2"));
        EXPECT_EQ(resultado.Valor(QStringLiteral("Inscricao")).toString(), QStringLiteral("INSC-NN"));
        EXPECT_EQ(resultado.Valor(QStringLiteral("Descricao")).toString(), QStringLiteral("ACORDO TESTE"));
        const QList<TRegistroNossoNumero> registros = busca.Registros();
        ASSERT_EQ(registros.size(), 1);
        situacoes << registros.first().Situacao;
    }
    // The comparison also fixes the row order: sequence A before sequence B.
    EXPECT_EQ(situacoes, (QStringList{QStringLiteral("Registrado"), QStringLiteral("Aguardando Registro")}));
}

// A guide: "Guia", the carnê status text of the guide, its contents below.
TEST_P(BuscaNossoNumeroBanco, GuiaComConteudo)
{
    // With module ZEQ the owner key is that of a guide, not of an instalment.
    TDadosTeste(AliasPadrao).Numero(SeqA, 777, QStringLiteral("ZEQ"), Guia);
    TBuscaNossoNumero busca;
    ASSERT_TRUE(busca.Pesquisar(QStringLiteral("777")));
    TConjuntoDados &resultado = busca.Resultado();
    ASSERT_EQ(resultado.rowCount(), 1);
    EXPECT_EQ(resultado.Valor(QStringLiteral("Aviso_Carne")).toString(), QStringLiteral("Guia"));
    // A guide row carries -1 here, since it stands for no single instalment.
    EXPECT_EQ(resultado.Valor(QStringLiteral("Referencial")).toInt(), -1);
    EXPECT_EQ(resultado.Valor(QStringLiteral("ModuloGuia")).toString(), QStringLiteral("KOLT"));
    EXPECT_EQ(resultado.Valor(QStringLiteral("Situacao")).toString(), vt_Status_Carne.Texto(3));
    busca.CarregarConteudo();
    ASSERT_EQ(busca.Conteudo().rowCount(), 1);
    EXPECT_EQ(busca.Conteudo().Valor(QStringLiteral("Parcelas")).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(busca.Conteudo().Valor(QStringLiteral("Aviso")).toString(), QStringLiteral("55"));
}

// An owner gone gives a row with empty values; an unknown number nothing;
// a text that is not a number is refused.
TEST_P(BuscaNossoNumeroBanco, DonoAusenteEDesconhecido)
{
    // No instalment has the key 999999, yet the row must still appear and keep that key in
    // Ref_Parcela.
    TDadosTeste(AliasPadrao).Numero(SeqA, 888, QStringLiteral("KOLT"), 999999);
    TBuscaNossoNumero busca;
    ASSERT_TRUE(busca.Pesquisar(QStringLiteral("888")));
    ASSERT_EQ(busca.Resultado().rowCount(), 1);
    EXPECT_TRUE(busca.Resultado().Valor(QStringLiteral("Inscricao")).toString().isEmpty());
    EXPECT_EQ(busca.Resultado().Valor(QStringLiteral("Ref_Parcela")).toInt(), 999999);
    // A search that finds nothing returns false and also clears the row left by the search for
    // 888.
    EXPECT_FALSE(busca.Pesquisar(QStringLiteral("4242")));
    EXPECT_EQ(busca.Resultado().rowCount(), 0);
    EXPECT_EQ(Recusa([&] { busca.Pesquisar(QString()); }), QStringLiteral("Conteudo invalido para efetuar a busca"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, BuscaNossoNumeroBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
