// The agreement statement and report windows offscreen on both servers:
// their refusals as messages that leave the window as it was, and a preview
// of the report from the choices made in the window. Pictures of the
// windows go to the test pictures folder.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "DadosTeste.h"
#include "DialogosEstritos.h"
#include "F_REL_01.h"
#include "Fabricas.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "frmSituacaoCarnes.h"
#include "relSituacaoCarnes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tstJanelasRelatorioAcordos {

// The preview, scripted: keeps the last PDF's text.
class TPreviaRelatorio : public IJanelasImpressao
{
public:
    QString Arquivo;
    QString Texto;
    int Vezes = 0;
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        paginas.SalvarPDF(Arquivo);
        Texto = TextoDoPdf(Arquivo);
        ++Vezes;
        return false;
    }
};

class JanelasRelatorioAcordos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // A file of the case's own: the cases of the suite run side by side
        // in several processes.
        const QString caso = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                 .section(QLatin1Char('/'), 0, 0);
        FPrevia.Arquivo = QDir(PastaImagensTeste()).filePath(QStringLiteral("janela_relatorio_acordos_") + caso + Sufixo() +
                                                             QStringLiteral(".pdf"));
        TFabrica<IJanelasImpressao>::Registrar([this] { return std::make_unique<TJanelasImpressaoDe>(FPrevia); });
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
    }

    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        TesteBancoDividas::TearDown();
    }

    QString Sufixo() const { return Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb"); }

    void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + Sufixo() + QStringLiteral(".png")));
    }

    TDialogosEstritos FDialogos{false};
    TPreviaRelatorio FPrevia;
    std::unique_ptr<TDadosTeste> FDados;
};

// An empty number and an unknown one are refused with their messages; a
// known one previews its statement with the title the options give.
TEST_P(JanelasRelatorioAcordos, DemonstrativoPelaJanela)
{
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2022");
    divida.Devedor = FDados->Pessoa(QStringLiteral("Devedora da Janela"));
    divida.Inscricao = QStringLiteral("31.004");
    const TAcordoTeste acordo = FDados->Acordo({FDados->Divida(divida, 90)}, {45, 45}, 2, 1, QDate(2024, 2, 1));

    TF_REL_01 janela;
    janela.show();
    EXPECT_EQ(janela.edtNumAcordo->maxLength(), 8);
    // Only digits get in.
    QTest::keyClicks(janela.edtNumAcordo, QStringLiteral("1a2-"));
    EXPECT_EQ(janela.edtNumAcordo->text(), QStringLiteral("12"));
    janela.edtNumAcordo->clear();
    janela.BitBtn1->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens[0].texto, QStringLiteral("Você tem que informar um número de aviso valido."));
    EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));

    janela.edtNumAcordo->setText(QString::number(acordo.Carne + 500));
    janela.BitBtn1->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 2);
    EXPECT_EQ(FDialogos.mensagens[1].texto, QStringLiteral("Número do acordo não encontrado, verifique o mesmo."));
    EXPECT_EQ(FPrevia.Vezes, 0);

    janela.edtNumAcordo->setText(QString::number(acordo.Carne));
    janela.CheckBox1->setChecked(false);
    Foto(janela, QStringLiteral("janela_demonstrativo"));
    janela.BitBtn1->click();
    EXPECT_EQ(FDialogos.mensagens.size(), 2);
    ASSERT_EQ(FPrevia.Vezes, 1);
    EXPECT_TRUE(FPrevia.Texto.contains(QStringLiteral("Demonstrativo de Pagamento"))) << FPrevia.Texto.toStdString();
    EXPECT_TRUE(FPrevia.Texto.contains(QStringLiteral("31.004"))) << FPrevia.Texto.toStdString();
}

// The period refused when it ends before it starts, an empty list told as
// such, and the summary of the agreements made in a period; the situation
// chosen shows its panel and description.
TEST_P(JanelasRelatorioAcordos, SituacaoDosCarnesPelaJanela)
{
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2019");
    divida.Devedor = FDados->Pessoa(QStringLiteral("Devedor da Situação"));
    divida.Inscricao = QStringLiteral("31.010");
    const TAcordoTeste acordo = FDados->Acordo({FDados->Divida(divida, 90)}, {45, 45}, 3, 1, QDate(2003, 6, 1));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = :D where REFERENCIAL = :R"),
                {{QStringLiteral("D"), QDateTime(QDate(2003, 6, 10), QTime(9, 0))}, {QStringLiteral("R"), acordo.Carne}});

    TfrmSituacaoCarnes janela;
    janela.show();
    EXPECT_EQ(janela.cbxOpcoes->currentIndex(), SituacaoCarnes::Validos);
    janela.cbxOpcoes->setCurrentIndex(SituacaoCarnes::VencidasAteAData);
    EXPECT_TRUE(janela.pnlDataBase->isVisible());
    EXPECT_FALSE(janela.pnlPeriodo->isVisible());
    EXPECT_EQ(janela.lblDataBase->text(), QStringLiteral("Data Informada"));
    Foto(janela, QStringLiteral("janela_situacao_carnes_base"));
    janela.cbxOpcoes->setCurrentIndex(SituacaoCarnes::FeitosNoPeriodo);
    EXPECT_TRUE(janela.pnlPeriodo->isVisible());
    EXPECT_TRUE(janela.mmDescricao->toPlainText().startsWith(QStringLiteral("Relatório de acordos onde a data de criação")));

    MostrarDataNoCampo(janela.dedDataInicial, QDate(2003, 6, 30));
    MostrarDataNoCampo(janela.dedDataFinal, QDate(2003, 6, 1));
    janela.btnImprimir->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens[0].texto, QStringLiteral("Data inicial não pode ser maior do que a data final."));

    MostrarDataNoCampo(janela.dedDataInicial, QDate(1990, 1, 1));
    MostrarDataNoCampo(janela.dedDataFinal, QDate(1990, 1, 31));
    janela.btnImprimir->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 2);
    EXPECT_EQ(FDialogos.mensagens[1].texto, QStringLiteral("Não há dados para impressão com o filtro selecionado!"));
    EXPECT_EQ(FPrevia.Vezes, 0);

    MostrarDataNoCampo(janela.dedDataInicial, QDate(2003, 6, 1));
    MostrarDataNoCampo(janela.dedDataFinal, QDate(2003, 6, 10));
    janela.RadioGroup2[0]->setChecked(true);
    janela.btnTodos->click();
    for (int i = 0; i < janela.grdTipos->count(); ++i)
        EXPECT_EQ(janela.grdTipos->item(i)->checkState(), Qt::Checked);
    janela.btnNenhum->click();
    Foto(janela, QStringLiteral("janela_situacao_carnes"));
    janela.btnImprimir->click();
    EXPECT_EQ(FDialogos.mensagens.size(), 2);
    ASSERT_EQ(FPrevia.Vezes, 1);
    for (const QString &trecho : {QStringLiteral("Lista de Acordos Feitos no Período ( 01/06/2003 a 10/06/2003 )"),
                                  QStringLiteral("Número de carnês em dia")})
        EXPECT_TRUE(FPrevia.Texto.contains(trecho)) << trecho.toStdString() << "\n" << FPrevia.Texto.toStdString();
    // The summary alone: no carnê line.
    EXPECT_FALSE(FPrevia.Texto.contains(QStringLiteral("31.010"))) << FPrevia.Texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasRelatorioAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstJanelasRelatorioAcordos
