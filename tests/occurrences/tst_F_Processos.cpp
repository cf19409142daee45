#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "F_Historico_Padrao.h"
#include "F_Processos.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class JanelaProcessos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FModulo = Info.Modulo;
        Info.Modulo = QStringLiteral("KOLT");
        // As the tax module's newer databases have it.
        Banco().Executar(QStringLiteral("alter table ZEQ_TP_OCORRENCIA add OBRIGATORIO char(1)"));
        Banco().Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, "
                                        "ST_TP_OCORRENCIA, CODSIS, OBRIGATORIO) values (9001, 'BAIXA', 2, 1, 0, 'S')"));
    }
    void TearDown() override
    {
        Info.Modulo = FModulo;
        TesteBanco::TearDown();
    }
    void Gravar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }
    QString FModulo;
};

// OK checks the fields in order and closes only when all pass.
TEST_P(JanelaProcessos, ConferenciasDoOK)
{
    TDialogosTeste dialogos;
    TF_Processos janela;
    janela.xObrigatorio = true;
    janela.PreparaFormulario(QStringLiteral("KOCD"), QStringLiteral("Nova Ocorrência"));
    Gravar(janela, QStringLiteral("processos"));

    janela.btOKClick();
    janela.edtProcesso->setText(QStringLiteral("12"));
    janela.edtAno->setText(QStringLiteral("2024"));
    janela.btOKClick();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Preenchimento do número do processo é obrigatorio!"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("A ocorrência é obrigatória"));
    EXPECT_EQ(janela.result(), QDialog::Rejected);

    // Quick insert: blank refused, a text becomes the chosen occurrence.
    janela.btNovaOcorrenciaClick();
    janela.btOKClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Salve ou cancele a alteração no campo sinalizado."));
    janela.edtOcorrencia->setText(QStringLiteral("  "));
    janela.btSalvarOcorrenciaClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é permitido a inserção de ocorrências em branco."));
    janela.edtOcorrencia->setText(QStringLiteral("PAGA"));
    janela.btSalvarOcorrenciaClick();
    EXPECT_TRUE(janela.edtOcorrencia->isHidden());
    EXPECT_EQ(janela.cbOcorrencia->currentText(), QStringLiteral("PAGA"));

    const int mensagens = dialogos.mensagens.size();
    janela.btOKClick();
    EXPECT_EQ(dialogos.mensagens.size(), mensagens);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    const TDadosOcorrencia dados = janela.Dados();
    EXPECT_EQ(dados.IdTpOcorrencia, 9001);
    EXPECT_GT(dados.IdOcorrencia, 0);
}

// The chosen model replaces the history; a text saved belongs to the module.
TEST_P(JanelaProcessos, HistoricoPadrao)
{
    Banco().Executar(QStringLiteral("insert into ZEQ_HISTORICO_PADRAO (RESUMO, HISTORICO_PADRAO) "
                                    "values ('Comum', 'texto comum')"));
    TF_Historico_Padrao modelos;
    ASSERT_EQ(modelos.lstResumos->count(), 1);
    modelos.btEditarClick();
    modelos.mmHistorico->setPlainText(QStringLiteral("texto novo"));
    modelos.btSalvarClick();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select MODULO from ZEQ_HISTORICO_PADRAO")).toString(), QStringLiteral("KOLT"));
    Gravar(modelos, QStringLiteral("historico_padrao"));
    modelos.btTransferirClick();
    EXPECT_TRUE(modelos.Transfere);
    EXPECT_EQ(modelos.Texto(), QStringLiteral("texto novo"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaProcessos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
