#include "CenarioRemessa.h"
#include "F_Remessa.h"
#include "F_Remessa_Parametros.h"

#include "GradeKolt.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

// The layout window offscreen: a run through "&Gerar" writes the fixture's
// file, the edit panel and the page rule, and the parameter dialog.

class JanelaRemessa : public TesteRemessa
{
protected:
    void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                  : QStringLiteral("_fb.png"))));
    }
    QTemporaryDir FPasta;
};

TEST_P(JanelaRemessa, GeraOArquivoEMostraOsErros)
{
    CadastroDividas();
    LayoutSimples();
    TF_Remessa janela;
    janela.resize(900, 600);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Arquivo Remessa"));
    ASSERT_EQ(janela.LayoutAtual(), 1);
    EXPECT_FALSE(janela.pgcPaginas->isTabVisible(3));
    Foto(janela, QStringLiteral("F_Remessa_arquivos"));

    const QString arquivo = QDir(FPasta.path()).filePath(QStringLiteral("REM.rem"));
    janela.GerarClick(arquivo);
    EXPECT_EQ(rm_Ler(arquivo), rm_Fixture("remessa_simples.txt"));
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído com sucesso em ")));
    EXPECT_TRUE(janela.pgcPaginas->isTabVisible(3));
    EXPECT_TRUE(janela.memErros->toPlainText().contains(QStringLiteral("Referencial: 2")));
    // The grid shows the sequence the run used.
    EXPECT_EQ(janela.FLayouts.Valor(QStringLiteral("NSA")).toInt(), 1);

    janela.pgcPaginas->setCurrentIndex(1);
    ASSERT_EQ(janela.pgcPaginas->currentIndex(), 1);
    EXPECT_EQ(janela.lstSecoes->count(), 7);
    janela.SelecionarSecao(4);   // "Detalhe - 1"
    EXPECT_EQ(janela.FPassos.Quantidade(), 2);
    EXPECT_TRUE(janela.btnNovo->isEnabled());
    Foto(janela, QStringLiteral("F_Remessa_secoes"));
}

// While a layout is edited the pages stay put, only "&Salvar" and
// "&Cancelar" act, and a new layout takes the next number.
TEST_P(JanelaRemessa, EdicaoDoLayout)
{
    LayoutSimples();
    TF_Remessa janela;
    janela.resize(900, 600);
    janela.show();
    janela.NovoClick();
    EXPECT_EQ(janela.stkArquivos->currentIndex(), 1);
    EXPECT_FALSE(janela.btnNovo->isEnabled());
    EXPECT_TRUE(janela.btnSalvar->isEnabled());
    EXPECT_FALSE(janela.btnFechar->isVisible());
    janela.pgcPaginas->setCurrentIndex(1);
    EXPECT_EQ(janela.pgcPaginas->currentIndex(), 0);
    janela.edNome->setText(QStringLiteral("COBRANÇA"));
    janela.edNumero->setValue(9);
    janela.edDetalhes->setValue(2);
    Foto(janela, QStringLiteral("F_Remessa_edicao"));
    janela.SalvarClick();
    EXPECT_EQ(janela.stkArquivos->currentIndex(), 0);
    EXPECT_EQ(janela.LayoutAtual(), 2);
    EXPECT_EQ(TCadastroRemessa::Layout(2).Nome, QStringLiteral("COBRANÇA"));
}

// The parameter dialog refuses a value above its size and keeps the row.
TEST_P(JanelaRemessa, DialogoDeParametros)
{
    TItemRemessa valor;
    valor.Parametro = true;
    valor.Tipo = prmNumerica;
    valor.Passo = 3;
    valor.Decimais = 2;
    valor.Descricao = QStringLiteral("Valor mínimo");
    TItemRemessa data;
    data.Parametro = true;
    data.Tipo = prmData;
    data.Descricao = QStringLiteral("Vencimento");
    TF_Remessa_Parametros dialogo({valor, data});
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Parâmetros do Arquivo Remessa"));
    dialogo.grdParametros->item(0, 1)->setText(QStringLiteral("1000"));
    EXPECT_FALSE(dialogo.Confirmar());
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.at(0).texto, QStringLiteral("O tamanho deve ser inferior a 999,99."));
    dialogo.grdParametros->item(0, 1)->setText(QStringLiteral("999,99"));
    EXPECT_FALSE(dialogo.Confirmar());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("A data deve ser preenchida."));
    dialogo.grdParametros->item(1, 1)->setText(QStringLiteral("25/03/2024"));
    EXPECT_TRUE(dialogo.Confirmar());
    EXPECT_EQ(dialogo.Parametros().at(0).Expressao, QStringLiteral("999,99"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaRemessa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
