/*
 * Drives the occurrences window as a user would, on each test server, and reads its widgets and
 * dataset back. The fixture owns one window, and the helpers work on it, so the fixture's Abrir
 * must be called before them; AbrirModal instead uses the window's own static Abrir. A single
 * panel, pnlOcorrencias, moves to the page of the current sub-tab, so the same grid, detail fields
 * and attachments button serve every kind of occurrence. Messages are collected in FDialogos,
 * where the tests count and read them.
 */
#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "CentralOcorrenciasTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "FrameDocumentos.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "frmCentralOcorrencias.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The expected keys, such as 12, 2 and 1 for debt 100, belong to the rows
// CriarCentralOcorrenciasTeste creates; a change to that data has to be matched here.
class JanelaCentralOcorrencias : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        CriarCentralOcorrenciasTeste(Banco());
    }
    void TearDown() override
    {
        // The window goes first because its dataset reads the test database, which the base class
        // then tears down.
        FJanela.reset();
        TesteBanco::TearDown();
    }

    TfrmCentralOcorrencias &Abrir(int divida = 100)
    {
        // A second call replaces the window and destroys the earlier one, so a reference returned
        // before is no longer valid.
        FJanela = std::make_unique<TfrmCentralOcorrencias>(divida, QStringLiteral("12'34"), QStringLiteral("IPTU"));
        FJanela->MostrarAba(TAbaCentral::DividaAtiva, TSubAbaCentral::Cadastro);
        FJanela->show();
        // Handles the events that show() leaves pending, so the checks see the window already laid
        // out.
        QApplication::processEvents();
        return *FJanela;
    }
    // The keys of the rows the grid shows, in its order.
    QList<int> Chaves() const
    {
        QList<int> chaves;
        const QAbstractItemModel *modelo = FJanela->grdOcorrencias->model();
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            // The grid's row is mapped back to the dataset's row, since the two may differ in
            // order. The key is then read from the dataset, as its column is not among those the
            // grid shows.
            const QModelIndex origem = FJanela->grdOcorrencias->IndiceOrigem(modelo->index(linha, 0));
            chaves << FJanela->qryOcorrencias->index(origem.row(), FJanela->qryOcorrencias->IndiceCampo(
                                                                     QStringLiteral("O_REFERENCIAL")))
                          .data(Qt::EditRole)
                          .toInt();
        }
        return chaves;
    }
    void IrParaOcorrencia(int referencial)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with the row that was
        // current.
        ASSERT_TRUE(FJanela->qryOcorrencias->Localizar(QStringLiteral("O_REFERENCIAL"), referencial));
        // Lets the grid and the detail panel catch up with the new row before the test reads them.
        QApplication::processEvents();
    }
    // The column titles the grid shows, left to right.
    QStringList TitulosVisiveis() const
    {
        QStringList titulos;
        const TGradeKolt *grade = FJanela->grdOcorrencias;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (!grade->isColumnHidden(c))
                titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        return titulos;
    }
    QString Celula(const QString &campo) const
    {
        // Reads the grid's current row, so IrParaOcorrencia comes first. The result is the text as
        // displayed: O_ATIVO gives "Sim" or "Não".
        const TGradeKolt *grade = FJanela->grdOcorrencias;
        const QModelIndex indice = grade->currentIndex();
        return grade->TextoExibido(grade->model()->index(indice.row(), grade->IndiceColuna(campo)));
    }
    void Gravar(QWidget *janela, const QString &nome)
    {
        janela->grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                   : QStringLiteral("_fb.png"))));
    }

    TDialogosTeste FDialogos;
    // Declared after FDialogos and so destroyed before it: the message collector outlives the
    // window.
    std::unique_ptr<TfrmCentralOcorrencias> FJanela;
};

// The debt's own tab first: the header, the visible columns in their
// order, the hidden ones, the footer and the rows newest first.
TEST_P(JanelaCentralOcorrencias, AbreNaDividaAtiva)
{
    TfrmCentralOcorrencias &janela = Abrir();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Consultar Ocorrências"));
    // The apostrophe in 12'34 must reach the header unchanged.
    EXPECT_EQ(janela.pnlCabecalho->text(), QStringLiteral(" Inscrição Imobiliária: 12'34"));
    EXPECT_EQ(janela.pgcPrincipal->tabText(janela.pgcPrincipal->currentIndex()), QStringLiteral("&Dívida Ativa"));
    EXPECT_EQ(janela.Tipo(), QStringLiteral("KOCD"));
    EXPECT_EQ(janela.pnlOcorrencias->parentWidget(), janela.pgcDividaAtiva->widget(0));
    EXPECT_EQ(Chaves(), (QList<int>{12, 2, 1}));
    EXPECT_EQ(TitulosVisiveis(), (QStringList{"Usuário", "Origem", "Processo", "Data", "Ocorrência", "Histórico",
                                              "Ativo", "Qt. Anexos"}));
    // Shown on demand: the type and the ids; never: keys, kind, origin.
    const TGradeKolt *grade = janela.grdOcorrencias;
    EXPECT_TRUE(grade->Personalizavel(grade->IndiceColuna(QStringLiteral("O_DS_TP_OCORRENCIA"))));
    EXPECT_FALSE(grade->Personalizavel(grade->IndiceColuna(QStringLiteral("O_REFERENCIAL"))));
    EXPECT_FALSE(grade->Personalizavel(grade->IndiceColuna(QStringLiteral("O_MOTIVO"))));
    // The footer count agrees with the three keys checked above.
    EXPECT_EQ(grade->TextoRodape(QStringLiteral("O_DS_ORIGEM")), QStringLiteral("Registros: 3"));
    EXPECT_FALSE(grade->actions().isEmpty());   // the standard popup
    Gravar(&janela, QStringLiteral("frmCentralOcorrencias"));
}

// The detail panel follows the row: the process split at its "/", the
// attachments button only with attachments; the grid's texts.
TEST_P(JanelaCentralOcorrencias, PainelDeDetalhe)
{
    TfrmCentralOcorrencias &janela = Abrir();
    IrParaOcorrencia(12);
    EXPECT_EQ(janela.edtProcesso->text(), QStringLiteral("45"));
    EXPECT_EQ(janela.edtAno->text(), QStringLiteral("2019"));
    EXPECT_EQ(janela.edtData->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(janela.edtTipoOcorrencia->text(), QStringLiteral("NOTIFICAÇÃO"));
    EXPECT_EQ(janela.edtOcorrencia->text(), QStringLiteral("AVISO POSTAL"));
    EXPECT_EQ(janela.mmHistorico->toPlainText(), QStringLiteral("Corrigida"));
    EXPECT_TRUE(janela.btnAnexos->isEnabled());
    EXPECT_EQ(Celula(QStringLiteral("O_QT_ANEXO")), QStringLiteral("2"));
    EXPECT_EQ(Celula(QStringLiteral("O_ATIVO")), QStringLiteral("Sim"));
    EXPECT_EQ(Celula(QStringLiteral("O_DS_USUARIO")), QStringLiteral("Ana Souza"));

    // Row 2 has an empty process, which clears both fields left from row 12. Its two-line history
    // keeps the line break in the memo, while the grid joins the lines with a space.
    IrParaOcorrencia(2);
    EXPECT_EQ(janela.edtProcesso->text(), QString());
    EXPECT_EQ(janela.edtAno->text(), QString());
    EXPECT_EQ(janela.mmHistorico->toPlainText(), QStringLiteral("Linha um\nLinha dois"));
    EXPECT_FALSE(janela.btnAnexos->isEnabled());
    EXPECT_EQ(Celula(QStringLiteral("O_ATIVO")), QStringLiteral("Não"));
    EXPECT_EQ(Celula(QStringLiteral("O_HISTORICO")), QStringLiteral("Linha um Linha dois"));

    // An agreement's occurrence without a process.
    janela.pgcDividaAtiva->setCurrentIndex(1);
    EXPECT_EQ(janela.Tipo(), QStringLiteral("KOCA"));
    EXPECT_EQ(janela.pnlOcorrencias->parentWidget(), janela.pgcDividaAtiva->widget(1));
    // Here both process fields show "-", unlike row 2, where they are empty.
    IrParaOcorrencia(3);
    EXPECT_EQ(janela.edtProcesso->text(), QStringLiteral("-"));
    EXPECT_EQ(janela.edtAno->text(), QStringLiteral("-"));
    EXPECT_EQ(Celula(QStringLiteral("O_DS_ORIGEM")), QStringLiteral("Acordo Cancelado Aviso [78]"));
}

// A new main tab starts on its "C&adastro"; each sub-tab reads its kind.
// A debt without execution sees nothing in the execution's tabs.
TEST_P(JanelaCentralOcorrencias, TrocaDeAbas)
{
    TfrmCentralOcorrencias &janela = Abrir();
    // The debt's tab is left on its third sub-tab, so index 0 below shows that the execution's tab
    // does not take over that position.
    janela.pgcDividaAtiva->setCurrentIndex(2);
    janela.pgcPrincipal->setCurrentIndex(2);
    EXPECT_EQ(janela.pgcExecucao->currentIndex(), 0);
    EXPECT_EQ(janela.Tipo(), QStringLiteral("KOPR"));
    EXPECT_EQ(Chaves(), QList<int>{9});
    janela.pgcExecucao->setCurrentIndex(1);
    EXPECT_EQ(janela.Tipo(), QStringLiteral("EXCA"));
    EXPECT_EQ(Chaves(), (QList<int>{5, 13, 3}));
    janela.pgcPrincipal->setCurrentIndex(0);
    EXPECT_EQ(janela.Tipo(), QStringLiteral("IPCI"));
    EXPECT_EQ(Chaves(), QList<int>{6});
    janela.pgcOrigem->setCurrentIndex(2);
    EXPECT_EQ(janela.Tipo(), QStringLiteral("IPPA"));
    EXPECT_EQ(Chaves(), QList<int>{8});
    EXPECT_EQ(janela.pnlOcorrencias->parentWidget(), janela.pgcOrigem->widget(2));
    // The optional columns stay hidden through the reloads.
    EXPECT_EQ(TitulosVisiveis().size(), 8);

    // This destroys the window that janela refers to; from here on only FJanela may be used.
    Abrir(101);
    for (int sub = 0; sub < 3; ++sub) {
        // Sub-tabs 0, 1 and 2 are the execution's Cadastro, Carnes and Parcelas, each reading its
        // own kind.
        FJanela->MostrarAba(TAbaCentral::Execucao, sub == 0 ? TSubAbaCentral::Cadastro
                                                   : sub == 1 ? TSubAbaCentral::Carnes
                                                              : TSubAbaCentral::Parcelas);
        SCOPED_TRACE(FJanela->Tipo().toStdString());
        EXPECT_TRUE(Chaves().isEmpty());
        EXPECT_FALSE(FJanela->btnAnexos->isEnabled());
        EXPECT_EQ(FJanela->edtProcesso->text(), QString());
    }
    // An empty tab is a normal result and raises no message.
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
}

// "&Anexos" needs the documents right of the tab's module; it shows the
// principal id's documents, stored and linked, read only.
TEST_P(JanelaCentralOcorrencias, AnexosDaOcorrencia)
{
    // The only right granted; the later checks rely on it not covering the origin's module.
    TAcessosTeste acessos({QStringLiteral("KOLT_PESQ_DOCOC")});
    TfrmCentralOcorrencias &janela = Abrir();
    IrParaOcorrencia(12);
    bool abriu = false;
    // Registered before the click, because the dialog is modal and btnAnexosClick returns only
    // once the handler has closed it with reject(). The abriu flag proves the handler ran;
    // otherwise its checks could be skipped unnoticed.
    QuandoAbrir<QDialog>([&](QDialog *anexos) {
        abriu = true;
        EXPECT_EQ(anexos->windowTitle(), QStringLiteral("Anexos da Ocorrência"));
        EXPECT_EQ(anexos->size(), QSize(750, 500));
        auto *frame = anexos->findChild<TFrameDocumentos *>();
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->pnlBotoes->isVisible());
        EXPECT_EQ(frame->Documentos().Tabela(), QStringLiteral("UVE_OCORRENCIAS"));
        // Row 12 is current, yet the documents belong to record 1, its principal id. The two
        // listed below match the 2 that row 12 shows in O_QT_ANEXO.
        EXPECT_EQ(frame->Documentos().Registro(), 1);
        EXPECT_FALSE(frame->Documentos().Gerencia());
        EXPECT_TRUE(frame->Documentos().Pesquisa());
        EXPECT_EQ(frame->grdDocumentos->rowCount(), 2);
        Gravar(anexos, QStringLiteral("frmCentralOcorrencias_anexos"));
        anexos->reject();
    });
    janela.btnAnexosClick();
    EXPECT_TRUE(abriu);
    for (const auto &m : FDialogos.mensagens)
        ADD_FAILURE() << m.titulo.toStdString() << ": " << m.texto.toStdString();

    // On "&Origem" the origin module's right counts, not this module's.
    janela.MostrarAba(TAbaCentral::Origem, TSubAbaCentral::Cadastro);
    janela.btnAnexosClick();
    // ASSERT, because at(0) below needs a message to be there.
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.at(0).titulo, QStringLiteral("Consultar Anexos"));
    EXPECT_EQ(FDialogos.mensagens.at(0).texto, QStringLiteral("Usuário sem acesso de consulta a anexos."));

    // Without any right nothing opens on the debt's tab either.
    acessos.chaves.clear();
    janela.MostrarAba(TAbaCentral::DividaAtiva, TSubAbaCentral::Cadastro);
    janela.btnAnexosClick();
    // The messages add up within the test: one from the origin's tab and one from this click.
    EXPECT_EQ(FDialogos.mensagens.size(), 2);
}

// Abrir shows the window modally on "&Dívida Ativa", "C&adastro".
TEST_P(JanelaCentralOcorrencias, AbrirModal)
{
    bool abriu = false;
    // The static Abrir blocks until the window closes, so the checks and the click on btnFechar
    // run from this handler. FJanela stays null in this test, so helpers such as Chaves cannot be
    // used.
    QuandoAbrir<TfrmCentralOcorrencias>([&](TfrmCentralOcorrencias *janela) {
        abriu = true;
        EXPECT_EQ(janela->Aba(), TAbaCentral::DividaAtiva);
        EXPECT_EQ(janela->SubAba(), TSubAbaCentral::Cadastro);
        EXPECT_EQ(janela->qryOcorrencias->Quantidade(), 3);
        janela->btnFechar->click();
    });
    EXPECT_TRUE(TfrmCentralOcorrencias::Abrir(100, QStringLiteral("12'34"), QStringLiteral("IPTU")));
    EXPECT_TRUE(abriu);
}

// Each test runs once per server, with NomeServidorTeste giving the server's part of the test
// name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaCentralOcorrencias, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
