#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "TabelasModulo.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

// The tables of debts, agreements, carnês and payment guides on a new
// database: what the payment core, the debt register and the agreements
// read and write there.

namespace {

class TabelasTributarias : public TesteBanco
{
};

// Every tax module's carnê, instalment and movement tables, as the module
// dictionary names them, stand on a new database, and so do the counters
// that number new carnês (the dictionary's name for each module), new
// agreement instalments and new payment guides and their lines.
TEST_P(TabelasTributarias, TabelasEContadoresDoDicionario)
{
    for (const char *modulo : {"KOLT", "IPTU", "PONF", "BLQ", "ZOC"}) {
        SCOPED_TRACE(modulo);
        const TDicInfo info = DicCamposLink(QString::fromLatin1(modulo));
        for (const QString &tabela : {info.Tabela_Carnes, info.Tabela_Parcelas, info.Tabela_Movimentos})
            EXPECT_TRUE(ExisteTabela(AliasPadrao, tabela)) << tabela.toStdString();
        if (info.Generator_Acordo.endsWith(QLatin1String("_CARNES_1"))) {
            EXPECT_TRUE(ExisteGenerator(AliasPadrao, info.Generator_Acordo)) << info.Generator_Acordo.toStdString();
        }
    }
    for (const char *contador : {"KOLT_PARCELAS_1", "ZEQ_LOTE_PARCELAS_T01", "ZEQ_LOTE_PARCELAS_DET_T01"})
        EXPECT_TRUE(ExisteGenerator(AliasPadrao, QString::fromLatin1(contador))) << contador;
}

// The columns that the readers and writers of debts, agreements, carnês and
// guides name, on a new database (the base and the upgrade steps together).
// The debt's seizure flag D073 and protest situation D077 are computed by
// the data dictionary and never stored.
TEST_P(TabelasTributarias, ColunasLidasEEscritas)
{
    struct TCaso
    {
        const char *tabela;
        const char *colunas;
    };
    const char *carne = "REFERENCIAL REFERENCIAL_DADOS TRIBUTO COMPETENCIA COMPETENCIA_BASE STATUS PAGTO "
                        "TIPO_CARNE DEVEDOR RESPONSAVEL DATA_CRIACAO CARNE_ANTERIOR AVISO DT_ENTREGA TOTAL";
    const char *parcela = "REFERENCIAL REFERENCIAL_CARNE PARCELA VENCIMENTO VALOR VL_ORIGINAL STATUS DATA_PAGTO "
                          "VLR_PAGO DATA_CONTABIL PARCELA_ORIGEM_DIFERENCA";
    const TCaso casos[] = {
        {"KOLT_LDIVIDA",
         "D000 D001 D002 D004 D005 D006 D007 D009 D010 D011 D012 D013 D014 D016 D017 D019 D020 D021 D022 D023 "
         "D025 D026 D027 D028 D029 D031 D034 D035 D036 D037 D038 D039 D041 D042 D043 D044 D045 D047 D048 D049 "
         "D050 D051 D052 D053 D054 D055 D056 D058 D059 D060 D066 D067 D068 D069 D070 D074 D075 D076 "
         "CANCELAMENTO_MANUAL ID_EXECUCAO DT_PRESCRICAO"},
        {"KOLT_DETALHE",
         "REF_LDIVIDA REF_PARCELA PARCELA VENCIMENTO VALOR_IMPOSTO VALOR_TAXA STATUS CANCELAMENTO_MANUAL "
         "DATA_INATIVACAO SALDO_ADITADO SALDO_IMPOSTO SALDO_TAXA MULTA JUROS CORRECAO VALOR_MULTA_INSC "
         "VALOR_JUROS_INSC CORRECAO_INSC VALOR_MULTA_LIVRO VALOR_JUROS_LIVRO CORRECAO_LIVRO VALOR_CORRIGIDO "
         "VALOR_JUROS_CONT PORCENTAGEM DESCONTO"},
        {"KOLT_CARNES", carne},
        {"KOLT_CARNES",
         "VENCIMENTO PROCESSO SUBAVISO TERMO RESPONSAVEL_CARNE DEDUCAO DESCONTO HONO GARE TRAM GRU FORM_AC_DIV "
         "FORM_ATUAL_DIV FORM_AC_EXEC ID_LOTE_CANCELAMENTO VLR_PAGO DIF_PAGAMENTO TIPO LOTE POSICAO VALOR_UNF "
         "REF_UNF CASAS_DECIMAIS"},
        {"KOLT_PARCELAS", parcela},
        {"KOLT_MOVIMENTOS", "REFERENCIAL_CARNE CONTA VALOR ORIGEM_LANCAMENTO"},
        {"KOLT_ACORDOS_HISTORICO",
         "REF_ACORDO REF_DIVIDA DATA USUARIO VALOR_QUITADO FRACAO_GARE FRACAO_HONO FRACAO_GRU ID_EXECUCAO"},
        {"IPTU_CARNES", carne},
        {"IPTU_PARCELAS", parcela},
        {"PONF_CARNES", carne},
        {"PONF_PARCELAS", parcela},
        {"BLQ_CARNES", carne},
        {"BLQ_PARCELAS", parcela},
        {"ZOC_CARNES", carne},
        {"ZOC_PARCELAS", parcela},
        {"IPTU_DADOS_ANUAIS", "REFERENCIAL REFERENCIAL_IMOVEIS I000 COMPETENCIA STATUS I001 I011 I002"},
        {"DRYX_MOBILIARIO", "REFERENCIAL M000 M059 M060"},
        {"ZEQ_TRIBUTOS",
         "TRIBUTO MODULO DESCRICAO ID_TRIBUTO_TJRJ OPCOES_ATUALIZACAO PERMITE_LANCAMENTO ST_TRIBUTO "
         "RESUMO_FUNDAMENTO NATUREZA_COBRANCA REF_REGRA"},
        {"ZEQ_LOTE_PARCELAS",
         "REFERENCIAL VENCIMENTO VALOR VALOR_PAGO STATUS DTPAGTO REF_CARNE MODULO DATA_CRIACAO USUARIO "
         "RESPONSAVEL_GUIA DT_CALCULO"},
        {"ZEQ_LOTE_PARCELAS_DET", "REF_LOTE REFERENCIAL TIPO REF_ORIGEM MODULO VALOR CORRECAO MULTA JUROS"},
    };
    for (const TCaso &caso : casos) {
        const QString tabela = QString::fromLatin1(caso.tabela);
        for (const QString &coluna : QString::fromLatin1(caso.colunas).split(u' '))
            EXPECT_TRUE(ExisteCampo(AliasPadrao, tabela, coluna)) << caso.tabela << "." << coluna.toStdString();
    }
    for (const char *calculada : {"D073", "D077"})
        EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), QString::fromLatin1(calculada)))
            << calculada;
}

// The monetary update of instalments writes one history row per instalment
// as its window does, leaving the key to the table's counter; the history
// panel of the instalment reads its rows back in date order, the
// calculation's parameters whole.
TEST_P(TabelasTributarias, HistoricoDeCorrecaoDaParcela)
{
    const QString expressao =
        QStringLiteral("Calculado = Sobre a parcela anterior; Valor utilizado = Original; Índice Multiplicador = "
                       "1,052300; Valor Fixo = 0,00; Unidade Fiscal = Unidade Fiscal do Município; Tipo de "
                       "Arredondamento = Científico; Decimais p/ Arredondamento = 2; Valor Mínimo = 10,00; "
                       "Valor Máximo = 99.999,99");
    const struct
    {
        QDateTime data;
        double antes;
        double depois;
    } aplicacoes[] = {
        {QDateTime(QDate(2024, 2, 10), QTime()), 105.23, 110.74},
        {QDateTime(QDate(2024, 1, 10), QTime()), 100.0, 105.23},
    };
    TConsulta grava(AliasPadrao);
    grava.Preparar(QStringLiteral("INSERT INTO ZEQ_CORRECAO_PARCELA_HIST (IDPARCELA, MODULO, DTCORRECAO, VLPARCELA, "
                                  "VLCORRIGIDO, EXPRESSAO, ID_USUARIO) VALUES (:IDPARCELA, :MODULO, :DTCORRECAO, "
                                  ":VLPARCELA, :VLCORRIGIDO, :EXPRESSAO, :ID_USUARIO)"));
    for (const auto &aplicacao : aplicacoes) {
        grava.Vincular(QStringLiteral("IDPARCELA"), 77);
        grava.Vincular(QStringLiteral("MODULO"), QStringLiteral("IPTU"));
        grava.Vincular(QStringLiteral("DTCORRECAO"), aplicacao.data);
        grava.Vincular(QStringLiteral("VLPARCELA"), aplicacao.antes);
        grava.Vincular(QStringLiteral("VLCORRIGIDO"), aplicacao.depois);
        grava.Vincular(QStringLiteral("EXPRESSAO"), expressao);
        grava.Vincular(QStringLiteral("ID_USUARIO"), 1);
        grava.Executar();
    }

    TConsulta le(AliasPadrao);
    le.Preparar(QStringLiteral("select IDCORRECAO, DTCORRECAO, VLPARCELA, VLCORRIGIDO, EXPRESSAO, MODULO "
                               "from ZEQ_CORRECAO_PARCELA_HIST where IDPARCELA = :IDPARCELA "
                               "order by DTCORRECAO, IDPARCELA"));
    le.Vincular(QStringLiteral("IDPARCELA"), 77);
    le.Executar();
    QList<int> chaves;
    QList<double> corrigidos;
    while (le.Proximo()) {
        chaves << le.Valor(0).toInt();
        corrigidos << le.Valor(3).toDouble();
        EXPECT_EQ(le.Valor(4).toString(), expressao);
        EXPECT_EQ(le.Valor(5).toString(), QStringLiteral("IPTU"));
    }
    ASSERT_EQ(chaves.size(), 2);
    EXPECT_GT(chaves.at(0), 0);
    EXPECT_GT(chaves.at(1), 0);
    EXPECT_NE(chaves.at(0), chaves.at(1));
    EXPECT_EQ(corrigidos, (QList<double>{105.23, 110.74}));
}

INSTANTIATE_TEST_SUITE_P(Servidores, TabelasTributarias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
