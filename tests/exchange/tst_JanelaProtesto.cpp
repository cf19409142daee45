#include "CenarioProtesto.h"
#include "frmProtesto.h"

#include "DialogosTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

// The protest window offscreen: it generates a lot, shows and exports its
// file, refuses what the rules refuse and edits the configuration.

class JanelaProtesto : public TesteProtesto
{
protected:
    void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                  : QStringLiteral("_fb.png"))));
    }
};

TEST_P(JanelaProtesto, GeraEExportaOArquivo)
{
    const int lote = LoteCom(TresDividas());
    TDialogosTeste dialogos;
    TfrmProtesto janela;
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Manutenção de Protestos"));
    ASSERT_EQ(janela.LoteAtual(), lote);
    EXPECT_TRUE(janela.btnGerarLotes->isEnabled());
    EXPECT_FALSE(janela.MostrarPagina(2));   // an open lot has no file yet
    ASSERT_TRUE(janela.MostrarPagina(1));
    EXPECT_EQ(janela.lbTotais->text().left(7), QStringLiteral("Qtde: 3"));
    Foto(janela, QStringLiteral("frmProtesto_composicao"));

    janela.btnGerarComposicao->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Arquivo gerado com sucesso!"));
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Gerar Arquivo"));
    EXPECT_EQ(janela.pgcProtesto->currentIndex(), 2);
    EXPECT_EQ(janela.memArquivo->toPlainText(), TLotesProtesto::RetornaArquivo(lote).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(janela.lbPosicao->text(), QStringLiteral("Linha 1  Coluna 1"));
    EXPECT_FALSE(janela.btnGerarLotes->isEnabled());
    Foto(janela, QStringLiteral("frmProtesto_arquivo"));

    const QString destino = QDir(FPasta.path()).filePath(QStringLiteral("B9992503.241"));
    janela.ExportarArquivo(destino);
    QFile exportado(destino);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    EXPECT_EQ(exportado.readAll(), lp_Fixture("protesto_tres.txt"));

    ASSERT_TRUE(janela.MostrarPagina(0));
    dialogos.mensagens.clear();
    janela.btnExcluir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Somente lote aberto pode ser excluído!"));
    Foto(janela, QStringLiteral("frmProtesto_lotes"));
}

TEST_P(JanelaProtesto, Configuracao)
{
    TDialogosTeste dialogos;
    TfrmProtesto janela;
    janela.show();
    janela.btnConfigurar->click();
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 1);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Manutenção de Protestos [Configuração]"));
    EXPECT_EQ(janela.edApresentante->text(), QStringLiteral("999"));
    EXPECT_EQ(janela.edMunicipio->value(), 3550308);
    EXPECT_EQ(janela.edSenha->echoMode(), QLineEdit::Password);
    Foto(janela, QStringLiteral("frmProtesto_configuracao"));
    janela.edApresentante->setText(QStringLiteral("99"));
    janela.edSenha->setText(QStringLiteral("segredo"));
    janela.cbLayoutCDA->setCurrentIndex(0);
    janela.btnSalvar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 0);
    const TParametrosProtesto p = TParametrosProtesto::Ler();
    EXPECT_EQ(p.Apresentante, QStringLiteral("990"));
    EXPECT_EQ(p.LayoutCDA, -1);
    EXPECT_TRUE(p.SenhaWebService.startsWith(QStringLiteral("aesgcm1:")));

    // New lot without bank and account: both texts under "Salvar Lote".
    janela.btnConfigurar->click();
    janela.edBanco->setValue(0);
    janela.edConta->clear();
    janela.btnSalvar->click();
    janela.btnNovoLote->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Salvar Lote"));
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Banco / Agência não configurado.\r\nNúmero da conta não configurado."));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaProtesto, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
