// The court file batches window: the debt grid of a batch with its footer
// sum and the boxes that hide debts, and a send that fails leaving the
// batch in the send list.

#include "frmArquivoForum.h"

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "LeituraPdf.h"
#include "relLogArquivoForum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class JanelaArquivoForum : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        Executar(QStringLiteral("delete from UVE_CLIENTES"));
        Executar(QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO, CGC) values ('Rio', 3304557, "
                                "'12.345.678/0001-95')"));
        Executar(QStringLiteral("update UVE_MUNICIPIOS set CODIGO_TJRJ = 33 where CODIGO_MUNICIPIO = 3304557"));
        Executar(QStringLiteral("update ZEQ_TRIBUTOS set ID_TRIBUTO_TJRJ = 9"));
        Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'DRYX'"));
        Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('DRYX', '6.000007')"));
        Executar(QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, STATUS, DESCRICAO, TIPO_EXECUCAO) "
                                "values (7, 'KOLT', 1, 1, 'Lote', '1')"));
        Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) "
                                "values (501, 0, 'José D''Ávila')"));
        Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_LOTE, PT_FORUM, PT_FORUM_ANO, "
                                "ID_MESTRE) values (801, 2, 7, 500001, 2015, 801)"));
        Debito(1001, 1234.50, 0);
        Debito(1002, 100.00, 3);
        Debito(1003, 50.00, 1);
    }

    void Executar(const QString &sql)
    {
        ExecutarSQL(AliasPadrao, sql, {});
    }

    void Debito(int id, double valor, int status)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D004, D010, D014, D019, D020, D028, D029, "
                                   "D045, D056, D067, ID_EXECUCAO) values (:ID, 'ITBI', '2015', :V, :D, '01.02.003', "
                                   "'01', '2015', :S, '2014', :ID, 501, 801)"),
                    {{QStringLiteral("ID"), id},
                     {QStringLiteral("V"), valor},
                     {QStringLiteral("D"), QDateTime(QDate(2015, 3, 10), QTime(0, 0))},
                     {QStringLiteral("S"), status}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE_ITENS, ID_LOTE, MODULO, ID_DIVIDA) "
                                   "values (:ID, 7, 'ITBI', :ID)"),
                    {{QStringLiteral("ID"), id}});
    }

    TAcessosTeste FAcessos{{QStringLiteral("KOLT_GERE_ARQFO")}};
    TDialogosTeste FDialogos;
};

TEST_P(JanelaArquivoForum, GradeRodapeCaixasEEnvioQueFalha)
{
    TfrmArquivoForum janela;
    janela.resize(1000, 600);
    janela.show();
    ASSERT_TRUE(janela.Estado.ClienteRJ);
    ASSERT_EQ(janela.cbLote->count(), 1);
    EXPECT_EQ(janela.LoteEscolhido(), 7);
    EXPECT_EQ(janela.lbTotal->text(), QStringLiteral("Total de registros -> 3"));
    EXPECT_EQ(janela.grDividas->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("1.384,50"));
    janela.pnLegenda->setVisible(true);
    Capturar(janela, QStringLiteral("arquivo_forum_envio"));

    janela.ckQuitado->click();
    EXPECT_EQ(janela.lbTotal->text(), QStringLiteral("Total de registros -> 2"));
    EXPECT_EQ(janela.grDividas->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("1.284,50"));

    // Without a UFIR value the send fails: the batch stays to be sent.
    QTemporaryDir pasta;
    janela.edPasta->setText(pasta.path());
    janela.btGerar->click();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.contains(QStringLiteral("UFIR"))) << FDialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(janela.cbLote->count(), 1);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from KOLT_ARQUIVO_FORUM"), {}).toInt(), 0);

    // With it the file leaves the paid debt out and the batch moves on.
    Executar(QStringLiteral("insert into UVE_VALOR_UF (SIGLA, VIGENCIA, VALOR) values ('UFIR', '2015-01-01', 2.5)"));
    janela.btGerar->click();
    EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(QStringLiteral("Arquivo remessa gerado com sucesso!")))
        << FDialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(janela.cbLote->count(), 0);
    janela.rbReenvio->setChecked(true);
    EXPECT_EQ(janela.cbLote->count(), 1);
}

TEST_P(JanelaArquivoForum, RelatorioDoLogEmPdf)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("log.pdf"));
    const QStringList linhas = {QStringLiteral("Linha:               2 Conteudo: 2 5000022015"),
                                QStringLiteral("Situação: ID. Execução não encontrado no lote de envio")};
    TRelLogArquivoForum relatorio(linhas);
    relatorio.SalvarPDF(arquivo);
    const QString texto = TextoDoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Conteudo: 2 5000022015"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("não encontrado no lote de envio"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NÂO retornaram do Forum"))) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaArquivoForum, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
