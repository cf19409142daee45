#include "../GuiaDividaTeste.h"

#include "AmbienteTeste.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "GuiaQuitacaoLote.h"
#include "JanelaModalTeste.h"
#include "frmGuiaQuitacaoLote.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {

class JanelasGuiaDivida : public TesteGuiaDivida
{
protected:
    void SetUp() override
    {
        if (!TemQApplication())
            GTEST_SKIP() << "sem QApplication";
        TesteGuiaDivida::SetUp();
    }
    int DividaMarcada(const QString &origem, const QString &inscricao, double valor)
    {
        const int divida = Divida(inscricao, {{valor, 0}}, origem);
        FDados->AlterarDivida(divida, QStringLiteral("D045"), QStringLiteral("J90"));
        return divida;
    }
    static void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }
};

// The batch window lists the condition's debts grouped by inscription and,
// on "Processar", writes one guide per group and offers to print them.
TEST_P(JanelasGuiaDivida, LoteAgrupadoGeraUmaGuiaPorGrupo)
{
    FormulasPadrao();
    const int a1 = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.1"), 30);
    const int a2 = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.1"), 12.5);
    const int b = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.2"), 40);

    TfrmGuiaQuitacaoLote janela(QStringLiteral("a.D045 = :MARCA"), {{QStringLiteral("MARCA"), QStringLiteral("J90")}});
    janela.Lote().Ler();
    janela.Mostrar();
    janela.resize(1100, 420);
    janela.show();
    QApplication::processEvents();
    Foto(janela, QStringLiteral("guia_quitacao_lote"));
    EXPECT_EQ(janela.Dividas().rowCount(), 3);
    EXPECT_TRUE(janela.grdDividas->Agrupada());

    FDialogos.respostas.enqueue(false);   // do not print
    janela.btnProcessar->click();
    ASSERT_EQ(janela.Lote().Guias().size(), 2);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(distinct REF_LOTE) from ZEQ_LOTE_PARCELAS_DET where REF_ORIGEM in "
                                     "(%1, %2, %3) and TIPO = 1")
                          .arg(a1)
                          .arg(a2)
                          .arg(b)),
              2);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Guias geradas com sucesso."));
    EXPECT_EQ(FDialogos.perguntas.size(), 1);
}

// Nothing listed: the clerk is told and nothing is generated.
TEST_P(JanelasGuiaDivida, LoteVazio)
{
    TfrmGuiaQuitacaoLote janela(QStringLiteral("a.D045 = :MARCA"), {{QStringLiteral("MARCA"), QStringLiteral("NADA")}});
    janela.Lote().Ler();
    janela.btnProcessar->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.first().texto, QStringLiteral("Não há dívidas para a geração de guia de quitação!"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasGuiaDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
