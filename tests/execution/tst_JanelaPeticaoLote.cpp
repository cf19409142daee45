// The petition lots window offscreen on both servers, from its menu Tag: a
// new lot, its petitions grouped with the critique's colours, assigning a
// model, closing the lot, and the quick filter's refusal. Pictures go to
// the test pictures folder.

#include "AdicionarPeticoes.h"
#include "PeticoesLote.h"

#include "Acessos.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "JanelasExecucaoLotes.h"
#include "Frame_Layout.h"
#include "frmLayoutPeticaoCDA.h"
#include "frmPeticaoLote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class JanelaPeticaoLote : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        InstalarAcessos(&ConfAcessos1());
        EntrarComo(81, QStringLiteral("JOANA"), {QStringLiteral("KOLT_GERA_PETLO")});
    }
    void TearDown() override
    {
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }
};

TEST_P(JanelaPeticaoLote, LotePeticoesCriticaEEncerramento)
{
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1100, 680));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmPeticaoLote>(63);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Petição em Lote"));

    // The quick filter refuses an empty value.
    janela->cbFiltro->setCurrentIndex(2);
    janela->btnFiltrar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Filtro Inválido"));
    janela->cbFiltro->setCurrentIndex(0);
    janela->btnFiltrar->click();

    // A new lot: while its description is edited no page change is taken.
    janela->btnNovo->click();
    EXPECT_TRUE(janela->Editando());
    janela->lstEtapas->setCurrentRow(3);
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgNovoLote));
    janela->edDescricao->setText(QStringLiteral("Petições de teste"));
    janela->findChild<QPushButton *>(QStringLiteral("btnSalvarLote"))->click();
    const int lote = janela->LoteAtual();
    ASSERT_GT(lote, 0);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Lote de número %1 adicionado!").arg(lote));
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgPeticoes));
    EXPECT_FALSE(janela->btnCriticar->isEnabled());

    TDadosTeste dados(AliasPadrao);
    QList<TPeticao> processos;
    for (int i = 0; i < 4; ++i)
        processos.append({0, dados.Execucao(i % 2, QStringLiteral("%1").arg(500 + i), 2020), 0, QString()});
    TAdicionarPeticoes::Inserir(lote, processos, nullptr);
    TModeloPeticao modelo;
    modelo.Descricao = QStringLiteral("Citação");
    const int emAberto = TModelosPeticao::Salvar(modelo);
    janela->AbrirPeticoes();
    EXPECT_EQ(janela->lblTotal->text(), QStringLiteral("Total de Petições Adicionadas: 4"));
    EXPECT_FALSE(janela->btnExpandir->isVisible());

    // Grouped by status, the critique colours the petitions and leaves the
    // group rows alone.
    janela->grdPeticoes->AgruparPorColuna(QStringLiteral("STATUS"));
    janela->grdPeticoes->ExpandirTudo();
    EXPECT_TRUE(janela->btnExpandir->isVisible());
    janela->btnCriticar->click();
    EXPECT_EQ(janela->btnCriticar->text(), QStringLiteral("&Criticar"));
    int grupos = 0;
    int coloridas = 0;
    const QAbstractItemModel *modeloGrade = janela->grdPeticoes->model();
    for (int linha = 0; linha < modeloGrade->rowCount(); ++linha) {
        const QModelIndex indice = modeloGrade->index(linha, 0);
        if (janela->grdPeticoes->LinhaDeGrupo(linha)) {
            ++grupos;
            EXPECT_FALSE(janela->grdPeticoes->CorLinha(indice).isValid());
        } else if (janela->grdPeticoes->CorLinha(indice) == QColor(0xF7, 0xE1, 0xCE)) {
            ++coloridas;
        }
    }
    EXPECT_EQ(grupos, 2);
    EXPECT_EQ(coloridas, 4);
    Capturar(*janela, QStringLiteral("frmPeticaoLote_agrupada"));

    // Assigning the open model to the open processes only and removing the
    // others lets the lot pass and close.
    janela->grdPeticoes->DesagruparColuna(QStringLiteral("STATUS"));
    for (int linha = 0; linha < janela->Peticoes().Quantidade(); ++linha) {
        janela->Peticoes().IrPara(linha);
        janela->Peticoes().Editar();
        janela->Peticoes().DefinirValor(QStringLiteral("SELECIONADO"),
                                        janela->Peticoes().Valor(QStringLiteral("STATUS")).toInt() == 0 ? 1 : 0);
        janela->Peticoes().Gravar();
    }
    janela->cbModelo->setCurrentIndex(janela->cbModelo->findData(emAberto));
    janela->btnAtribuir->click();
    for (int linha = 0; linha < janela->Peticoes().Quantidade(); ++linha) {
        janela->Peticoes().IrPara(linha);
        janela->Peticoes().Editar();
        janela->Peticoes().DefinirValor(QStringLiteral("SELECIONADO"),
                                        janela->Peticoes().Valor(QStringLiteral("STATUS")).toInt() == 1 ? 1 : 0);
        janela->Peticoes().Gravar();
    }
    dialogos.respostas.enqueue(true);
    janela->btnRemover->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Processo Concluido com sucesso"));
    EXPECT_EQ(janela->Peticoes().Quantidade(), 2);
    janela->btnCriticar->click();
    EXPECT_EQ(janela->btnCriticar->text(), QStringLiteral("&Encerrar"));
    janela->AbrirPeticoes();
    EXPECT_EQ(janela->btnCriticar->text(), QStringLiteral("&Criticar"));
    janela->btnCriticar->click();
    janela->btnCriticar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Lote de Petições Encerrada"));
    EXPECT_EQ(TLotesPeticao::Ler(lote).Status, 2);
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgLotes));
    janela->lstEtapas->setCurrentRow(2);
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgEncerrado));
    EXPECT_EQ(janela->Peticoes().Quantidade(), 2);
    Capturar(*janela, QStringLiteral("frmPeticaoLote_encerrado"));
    janela->lstEtapas->setCurrentRow(0);
    Capturar(*janela, QStringLiteral("frmPeticaoLote_lotes"));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaPeticaoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

namespace {

class JanelaLayoutPeticaoCDA : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        InstalarAcessos(&ConfAcessos1());
        EntrarComo(81, QStringLiteral("JOANA"), {QStringLiteral("KOLT_GERE_GELAY")});
    }
    void TearDown() override
    {
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }
};

// Tag 78: four pages of layout kinds; only the petition page links its
// layouts to reasons, and the link window moves a reason between its grids.
TEST_P(JanelaLayoutPeticaoCDA, PaginasEVinculos)
{
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1100, 680));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmLayoutPeticaoCDA>(78);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->pgcLayouts->count(), 4);
    EXPECT_EQ(janela->pgcLayouts->tabText(0), QStringLiteral("&Petições"));
    EXPECT_EQ(janela->pgcLayouts->tabText(3), QStringLiteral("CDAs (I&mpressão em Lote)"));
    for (int pagina : {1, 3}) {
        for (QAction *acao : janela->Frames[pagina]->mnOpcoes->actions())
            EXPECT_FALSE(acao->text().startsWith(QStringLiteral("Vincular"))) << pagina;
    }
    janela->pgcLayouts->setCurrentIndex(1);
    EXPECT_EQ(janela->Frames[1]->TipoRelatorio(), 1001);
    janela->pgcLayouts->setCurrentIndex(0);
    EXPECT_EQ(janela->Frames[0]->TipoRelatorio(), 1000);
    Capturar(*janela, QStringLiteral("frmLayoutPeticaoCDA"));

    TDadosTeste dados(AliasPadrao);
    const int motivo = dados.MotivoTramitacao(QStringLiteral("Custas de citação"), QStringLiteral("F"), 35.5, 22);
    dados.MotivoTramitacao(QStringLiteral("Sem valor"), QStringLiteral("S"), 0, 22);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'S'"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO) "
                               "values (9200, 'KOLT', 1000, 'Petição intermediária')"),
                {});
    TfrmVincularTramitacaoPeticao vinculo;
    vinculo.setIdLayout(9200);
    vinculo.setTitulo(QStringLiteral("9200 - Petição intermediária"));
    vinculo.show();
    vinculo.refreshTram();
    ASSERT_EQ(vinculo.grdDisponiveis->rowCount(), 1);
    vinculo.btnDesvincular->click();   // empty grid: nothing
    vinculo.btnVincular->click();
    EXPECT_EQ(vinculo.grdDisponiveis->rowCount(), 0);
    ASSERT_EQ(vinculo.grdVinculados->rowCount(), 1);
    EXPECT_EQ(vinculo.grdVinculados->item(0, 0)->text().toInt(), motivo);
    Capturar(vinculo, QStringLiteral("frmVincularTramitacaoPeticao"));
    vinculo.btnVincular->click();      // empty grid: nothing
    vinculo.btnDesvincular->click();
    EXPECT_EQ(vinculo.grdDisponiveis->rowCount(), 1);
    EXPECT_EQ(vinculo.grdVinculados->rowCount(), 0);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaLayoutPeticaoCDA, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
