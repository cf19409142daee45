// The seizure lot window offscreen: a number and year add the process with
// its sub-execution grouped under the number, with the group and grid
// footers; a saved lot appears in the lot list.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "frmPenhora.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>

namespace {

class JanelaPenhora : public TesteBancoDividas
{
protected:
    int Processo(const QString &numero, int sub, double valor)
    {
        const int id = dados->Execucao(0, numero, 2023);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PR_SUBEXECUCAO = :S where ID_EXECUCAO = :ID"),
                    {{QStringLiteral("S"), sub}, {QStringLiteral("ID"), id}});
        TDividaTeste d;
        d.Ano = QStringLiteral("2020");
        d.Ajuizamento = QStringLiteral("S");
        d.Execucao = id;
        dados->Divida(d, valor);
        return id;
    }

    std::unique_ptr<TDadosTeste> dados = nullptr;
};

TEST_P(JanelaPenhora, ComposicaoAgrupadaComRodapes)
{
    dados = std::make_unique<TDadosTeste>(AliasPadrao);
    Processo(QStringLiteral("1234"), 0, 1000);
    Processo(QStringLiteral("1234"), 1, 800);
    Processo(QStringLiteral("99"), 0, 300);
    TAcessosTeste acessos{{QString::fromLatin1(chaveGerenciaPenhora)}};
    TDialogosTeste dialogos;

    TfrmPenhora janela;
    janela.edtProcesso->setText(QStringLiteral("1234/2023"));
    janela.Adicionar();
    janela.edtProcesso->setText(QStringLiteral("99/2023"));
    janela.Adicionar();
    ASSERT_EQ(janela.Processos.Quantidade(), 3);
    EXPECT_EQ(janela.grdProcessos->TextoRodape(QStringLiteral("VL_EXECUCAO")), QStringLiteral("Total R$ 2.100,00"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("janela_penhora_pg.png")
                                                                      : QStringLiteral("janela_penhora_fb.png")));
    janela.edtProcesso->setText(QStringLiteral("1234/2023"));
    janela.Adicionar();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Processo de execução já adicionado."));

    janela.Salvar();
    EXPECT_TRUE(janela.Composicao.Vazia());
    EXPECT_EQ(janela.Lotes.Quantidade(), 1);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("janela_penhora_lote_pg.png")
                                                                      : QStringLiteral("janela_penhora_lote_fb.png")));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaPenhora, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
