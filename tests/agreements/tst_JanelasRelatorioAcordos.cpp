// The agreement statement and report windows offscreen on both servers:
// their refusals as messages that leave the window as it was, and a preview
// of the report from the choices made in the window. Pictures of the
// windows go to the test pictures folder.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "F_REL_01.h"
#include "Fabricas.h"
#include "JanelasImpressao.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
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
        FPrevia.Arquivo = QDir(PastaImagensTeste()).filePath(QStringLiteral("janela_relatorio_acordos") + Sufixo() +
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

    TDialogosTeste FDialogos;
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

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasRelatorioAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstJanelasRelatorioAcordos
