// The filing hub with the lot consultation and the send-error correction,
// and the batch printing window, offscreen on both servers.

#include "AcessosTeste.h"
#include "BancoTeste.h"
#include "CenarioLotes.h"
#include "DM_Geral.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasProcessosExecucao.h"
#include "PaginaRoteirizada.h"
#include "ServicosPeticionamento.h"
#include "ZipArquivo.h"
#include "frmAjuizamentoEletronico.h"
#include "frmConsultaProcessoESAJ.h"
#include "frmConsultarLotesAjuizamento.h"
#include "frmFixErroEnvioAjuizamento.h"
#include "frmMontagemKitPeticao.h"
#include "frmProcessosExecucao.h"
#include "frmVisualizarPDF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

// Adds the lot scenario to the window fixture. The helpers Lote, Execucao and Kit write rows
// straight to the database, and the first two return the new ids, so a test prepares its data
// before building the window that lists it.
class JanelasAjuizamento : public TCenarioLotes<TesteJanela<TesteBanco>>
{
protected:
    // The keys that open the hub's own buttons. KOLT_PESQ_PROEX, which the process window asks
    // for, is left out on purpose: one test first needs the refusal and then adds it.
    static QStringList ChavesDoHub()
    {
        return {QStringLiteral("KOLT_GERE_CSLAJEL"), QStringLiteral("KOLT_GERE_GAQAJEL"), QStringLiteral("KOLT_GERE_ENARQAE"),
                QStringLiteral("KOLT_GERE_FIXAJEL")};
    }
    // A lot with an execution filed and one whose kit is stored with its
    // documents (São Paulo).
    void LoteComKits()
    {
        LoteAtual = Lote();
        Enviada = Execucao(LoteAtual);
        ComKit = Execucao(LoteAtual);
        // The third argument is the send status kept in ST_ENVIO: 1 is filed, 0 is not sent yet,
        // and 4 is the send error that the correction window lists.
        Kit(LoteAtual, Enviada, 1);
        const int divida = PrimeiraDivida(ComKit);
        TZipArquivo zip;
        zip.Adicionar(QStringLiteral("Peticao7.pdf"), PdfUmaPagina(QStringLiteral("Peticao")));
        // The debt's id is part of the file name and also goes into the XML stored beside the ZIP,
        // so that both describe the same CDA when the document list is rebuilt from the kit.
        zip.Adicionar(QStringLiteral("CDA%1.pdf").arg(divida), PdfUmaPagina(QStringLiteral("CDA")));
        Kit(LoteAtual, ComKit, 0, cenario_lotes::XmlSP(divida), zip.Salvar());
        for (int execucao : {Enviada, ComKit})
            InscricaoNoLote(LoteAtual, PrimeiraDivida(execucao));
    }
    static void SelecionarLinha(TGradeKolt *grade, int linhaOrigem)
    {
        grade->clearSelection();
        grade->IrParaLinhaOrigem(linhaOrigem);
        grade->selectRow(grade->currentIndex().row());
    }

    // These three ids stay 0 until LoteComKits is called; a test that skips the call must not use
    // them.
    int LoteAtual = 0;
    int Enviada = 0;
    int ComKit = 0;
};

// A clerk without any key of the hub: every visible button disabled, no
// sub-window open.
TEST_P(JanelasAjuizamento, HubSemChaves)
{
    // The user gets an empty key list and the access double below gets none either, so whichever
    // of the two a button consults, the answer is no.
    EntrarComo(8, QStringLiteral("SEMCHAVE"), {});
    TAcessosTeste acessos;
    TfrmAjuizamentoEletronico hub(nullptr);
    hub.show();
    for (QToolButton *botao : hub.btMenu) {
        // Hidden buttons are skipped because a clerk cannot press them. The text added to the
        // failure tells which visible button was left enabled.
        if (!botao->isHidden()) {
            EXPECT_FALSE(botao->isEnabled()) << botao->text().toStdString();
        }
    }
    EXPECT_TRUE(hub.btMenu[TfrmAjuizamentoEletronico::sjConfiguracao]->isHidden());
    EXPECT_TRUE(hub.btMenu[TfrmAjuizamentoEletronico::sjAssinarCDA]->isHidden());
    EXPECT_TRUE(hub.lbNenhum->isVisible());
    EXPECT_EQ(hub.lbNenhum->text(), QStringLiteral("<Nenhum formulário aberto>"));
    EXPECT_FALSE(hub.btX->isVisible());
    Capturar(hub, QStringLiteral("hub_sem_chaves"));
}

// The hub of the menu: the consultation with the lot grid grouped and
// summed; closing the last sub-window hides the "X"; a colour changed on
// the "Assinar CDA" page is read back by the next hub.
TEST_P(JanelasAjuizamento, HubConsultaFechamentoECores)
{
    EntrarComo(8, QStringLiteral("CLARA"), ChavesDoHub());
    TAcessosTeste acessos(ChavesDoHub());
    LoteComKits();
    // A second lot, created in state 1, gives the grouping by ST_LOTE more than one state to work
    // on.
    const int outro = Lote(1);
    Execucao(outro);
    {
        // The inner block matters: the first hub is destroyed at its end, so the hub created
        // afterwards can only know the colours by reading what was stored.
        TfrmAjuizamentoEletronico hub(nullptr);
        hub.resize(1200, 640);
        hub.show();
        EXPECT_FALSE(hub.btX->isVisible());
        hub.btMenu[TfrmAjuizamentoEletronico::sjConsulta]->click();
        TfrmConsultarLotesAjuizamento *consulta = hub.FormConsulta();
        ASSERT_NE(consulta, nullptr);
        EXPECT_TRUE(hub.btX->isVisible());
        EXPECT_TRUE(hub.gbLegenda->isVisible());
        EXPECT_EQ(hub.arCaption->text(),
                  QStringLiteral("Consulta de lotes preparados para ajuizamento eletrônico, suas execuções e conteúdo de seus arquivos"));
        EXPECT_EQ(consulta->Lotes().Quantidade(), 2);
        consulta->grdLotes->AgruparPorColuna(QStringLiteral("ST_LOTE"));
        consulta->grdLotes->ExpandirTudo();
        EXPECT_EQ(consulta->grdLotes->TextoRodape(QStringLiteral("QTDE_PROCESSOS")), QStringLiteral("2"));
        EXPECT_EQ(consulta->grdLotes->TextoRodape(QStringLiteral("TOTAL_VALOR_AJUIZADO")), QStringLiteral("R$ 201,00"));
        Capturar(hub, QStringLiteral("hub_consulta_lotes"));

        // Closing the last sub-window by its own button.
        consulta->btFechar->click();
        QCoreApplication::processEvents();
        // A sub-window closed this way is deleted later, and processEvents called from here does
        // not carry out deferred deletions. They are sent explicitly; until then FormConsulta
        // could still return the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(hub.FormConsulta(), nullptr);
        EXPECT_FALSE(hub.btX->isVisible());
        EXPECT_TRUE(hub.lbNenhum->isVisible());
        EXPECT_FALSE(hub.gbLegenda->isVisible());
        // Opened again, the lot grid keeps the grouping it was closed with.
        hub.btMenu[TfrmAjuizamentoEletronico::sjConsulta]->click();
        ASSERT_NE(hub.FormConsulta(), nullptr);
        // value(0) gives an empty entry when nothing is grouped, so a lost grouping fails the
        // comparison instead of indexing past the end.
        EXPECT_EQ(hub.FormConsulta()->grdLotes->ColunasAgrupadas().value(0).Campo, QStringLiteral("ST_LOTE"));
        hub.btX->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(hub.btX->isVisible());

        hub.AlterarCor(QStringLiteral("shpAssinaturaCDAOk"), QColor(10, 20, 30));
        // Two colours are changed so that one can be restored later while the other shows what was
        // kept.
        hub.AlterarCor(QStringLiteral("shpEnviado"), QColor(40, 50, 60));
    }
    TfrmAjuizamentoEletronico novo(nullptr);
    EXPECT_EQ(novo.CorLegenda(QStringLiteral("shpAssinaturaCDAOk")), QColor(10, 20, 30));
    // CorLegenda gives the stored value, while the palette is what the legend box is painted with.
    // Both are checked because one could be right without the other.
    EXPECT_EQ(novo.Caixas.value(QStringLiteral("shpAssinaturaCDAOk"))->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(novo.Caixas.value(QStringLiteral("shpEnviado"))->palette().color(QPalette::Window), QColor(40, 50, 60));
    novo.RestaurarCor(QStringLiteral("shpEnviado"));
    TfrmAjuizamentoEletronico terceiro(nullptr);
    // Restoring has to be kept as well: the third hub must start with the default colour and not
    // with 40, 50, 60.
    EXPECT_EQ(terceiro.CorLegenda(QStringLiteral("shpEnviado")), QColor(207, 254, 223));
}

// Embedded in the panel with a filter: pressing "Consultar Lotes" again
// brings the consultation forward with its filter.
TEST_P(JanelasAjuizamento, HubEmbutidoMantemFiltro)
{
    EntrarComo(8, QStringLiteral("CLARA"), ChavesDoHub());
    TAcessosTeste acessos(ChavesDoHub());
    LoteComKits();
    const int aguardando = Lote(1);
    Execucao(aguardando);
    QWidget painel;
    painel.resize(1100, 600);
    // With a panel and a filter the hub opens the consultation by itself. The 1 is the lot state,
    // so only the lot created with Lote(1) is listed and the one from LoteComKits is left out.
    auto *hub = new TfrmAjuizamentoEletronico(nullptr, &painel, 1, 0);
    painel.show();
    TfrmConsultarLotesAjuizamento *consulta = hub->FormConsulta();
    ASSERT_NE(consulta, nullptr);
    EXPECT_TRUE(hub->btX->isVisible());
    ASSERT_EQ(consulta->Lotes().Quantidade(), 1);
    EXPECT_EQ(consulta->LoteAtual(), aguardando);
    hub->btMenu[TfrmAjuizamentoEletronico::sjFixErroEnvio]->click();
    // Opening another sub-window hides the consultation without freeing it. That is why the same
    // pointer is expected back below, with its single filtered lot.
    EXPECT_FALSE(consulta->isVisible());
    hub->btMenu[TfrmAjuizamentoEletronico::sjConsulta]->click();
    EXPECT_EQ(hub->FormConsulta(), consulta);
    EXPECT_TRUE(consulta->isVisible());
    EXPECT_EQ(consulta->Lotes().Quantidade(), 1);
    // The panel's filter is shown over the list while it narrows it.
    EXPECT_TRUE(consulta->lbFiltro->isVisible());
    EXPECT_TRUE(consulta->lbFiltro->text().contains(QStringLiteral("Aguardando geração de arquivos")));
    // State 2 combined with user 8, the one logged on, so the label names both conditions. Calling
    // it with 0 and 0 afterwards removes the filter and its label.
    hub->Filtrar(2, 8);
    EXPECT_TRUE(consulta->lbFiltro->text().contains(QStringLiteral("Procurador Atual")));
    EXPECT_TRUE(consulta->lbFiltro->text().contains(QStringLiteral("Aguardando regeração de arquivos")));
    hub->Filtrar(0, 0);
    EXPECT_FALSE(consulta->lbFiltro->isVisible());
    // The "X" frees the sub-window on view; the correction comes back.
    hub->btX->click();
    // Carries out the deferred deletion, so that FormConsulta can be seen to return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(hub->FormConsulta(), nullptr);
    // The correction window opened earlier was only hidden, so it becomes the current one when the
    // consultation goes.
    EXPECT_EQ(hub->TagAtual(), int(TfrmAjuizamentoEletronico::sjFixErroEnvio));
    // Created with new, and deleted here while the panel that shows it still exists.
    delete hub;
}

// The pages of the consultation: the process page only from the lot's
// composition, the file page only with documents; the documents rebuilt
// from the stored kit; removal from the lot.
TEST_P(JanelasAjuizamento, PaginasDaConsultaERemocao)
{
    TDialogosTeste dialogos;
    EntrarComo(8, QStringLiteral("CLARA"), ChavesDoHub());
    TAcessosTeste acessos(ChavesDoHub());
    LoteComKits();
    // A third execution without a kit, so the lot has one filed, one unsent with documents and one
    // unsent without any.
    const int semKit = Execucao(LoteAtual);
    InscricaoNoLote(LoteAtual, PrimeiraDivida(semKit));
    TfrmConsultarLotesAjuizamento janela(nullptr, nullptr);
    janela.resize(1100, 600);
    // The other pages show the current lot, so it has to be located before moving on to them.
    ASSERT_TRUE(janela.Lotes().Localizar(QStringLiteral("ID_LOTE"), LoteAtual));
    EXPECT_EQ(janela.lbLote->text(), QStringLiteral("  Lote: %1 - Lote %1").arg(LoteAtual));
    // Turns the current lot and a field name into the cell as the clerk reads it. The index goes
    // through IndiceNaGrade because the grid may order or group its rows differently from the
    // data, and the displayed text is wanted, such as "Envio pendente" and not a status number.
    const auto celula = [&janela](const QString &campo) {
        return janela.grdLotes->TextoExibido(
            janela.grdLotes->IndiceNaGrade(janela.Lotes().index(janela.Lotes().Linha(), janela.Lotes().IndiceCampo(campo))));
    };
    EXPECT_EQ(celula(QStringLiteral("QTDE_PARTES_PROCESSO")), QStringLiteral("2"));
    EXPECT_EQ(celula(QStringLiteral("TOTAL_VALOR_AJUIZADO")), QStringLiteral("R$ 201,00"));
    EXPECT_EQ(celula(QStringLiteral("ST_LOTE")), QStringLiteral("Envio pendente"));
    EXPECT_FALSE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgComposicaoProcesso));
    EXPECT_FALSE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgArquivo));
    // Changing the tab directly takes the path of the mouse and not that of IrParaPagina. The
    // refusal must also put the tab bar back, or it would point at a page that is not shown.
    janela.tbPaginas->setCurrentIndex(TfrmConsultarLotesAjuizamento::pgArquivo);   // a click on the tab
    EXPECT_EQ(janela.Pagina(), int(TfrmConsultarLotesAjuizamento::pgLotes));
    EXPECT_EQ(janela.tbPaginas->currentIndex(), int(TfrmConsultarLotesAjuizamento::pgLotes));
    EXPECT_TRUE(janela.btArquivamento->isVisible() || janela.btArquivamento->isVisibleTo(&janela));
    Capturar(janela, QStringLiteral("consulta_lotes"));

    ASSERT_TRUE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgComposicaoLote));
    EXPECT_EQ(janela.Execucoes().Quantidade(), 3);
    // isVisibleTo asks whether the button would show if its window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(janela.btRemover->isVisibleTo(&janela));
    EXPECT_FALSE(janela.btArquivamento->isVisibleTo(&janela));
    EXPECT_EQ(janela.grdExecucoes->TextoExibido(janela.grdExecucoes->model()->index(0, janela.Execucoes().IndiceCampo(QStringLiteral("ST_ENVIO")))),
              QStringLiteral("Enviada"));
    Capturar(janela, QStringLiteral("consulta_composicao_lote"));

    // Without a kit: no documents, and no file page.
    ASSERT_TRUE(janela.Execucoes().Localizar(QStringLiteral("ID_EXECUCAO"), semKit));
    ASSERT_TRUE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgComposicaoProcesso));
    EXPECT_TRUE(janela.Documentos().Vazio());
    EXPECT_EQ(janela.Partes().Quantidade(), 1);
    // The file page needs a document, and this execution has none to show.
    EXPECT_FALSE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgArquivo));

    // The execution can only be changed in the lot's composition, so the test goes back there
    // before locating the next one.
    ASSERT_TRUE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgComposicaoLote));
    ASSERT_TRUE(janela.Execucoes().Localizar(QStringLiteral("ID_EXECUCAO"), ComKit));
    ASSERT_TRUE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgComposicaoProcesso));
    // Two documents for the two files of the stored ZIP, the petition and the CDA.
    ASSERT_EQ(janela.Documentos().Quantidade(), 2);
    ASSERT_TRUE(janela.Documentos().Localizar(QStringLiteral("TIPO"), QStringLiteral("CDA")));
    EXPECT_DOUBLE_EQ(janela.Documentos().Valor(QStringLiteral("VALOR")).toDouble(), 9.95);
    EXPECT_EQ(janela.grdDocumentos->ColunasAgrupadas().value(0).Campo, QStringLiteral("TIPO"));
    // Descending order of TIPO puts "Petição" ahead of "CDA".
    EXPECT_TRUE(janela.grdDocumentos->ColunasAgrupadas().value(0).Descendente);
    Capturar(janela, QStringLiteral("consulta_composicao_processo"));
    // The file page opens the current document. With the petition located it must show
    // Peticao7.pdf, which has the single page it was built with.
    ASSERT_TRUE(janela.Documentos().Localizar(QStringLiteral("TIPO"), QStringLiteral("Petição")));
    ASSERT_TRUE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgArquivo));
    EXPECT_EQ(janela.lbArquivo->text(), QStringLiteral("  Arquivo: Peticao7.pdf"));
    ASSERT_NE(janela.FormPDF, nullptr);
    EXPECT_EQ(janela.FormPDF->QuantidadePaginas(), 1);
    EXPECT_FALSE(janela.btExportar->isVisibleTo(&janela));
    Capturar(janela, QStringLiteral("consulta_arquivo"));

    // Removal: nothing selected, then the unsent one and the filed one.
    ASSERT_TRUE(janela.IrParaPagina(TfrmConsultarLotesAjuizamento::pgComposicaoLote));
    // A current row is not enough for a removal; with no row selected the button has to refuse
    // with a message and ask nothing.
    janela.grdExecucoes->clearSelection();
    janela.btRemover->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Remover Execução do Lote"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Não há execução selecionada para remover do lote!"));
    janela.grdExecucoes->selectAll();
    // One answer is queued for the three selected rows, so the question is asked once for the
    // whole selection.
    dialogos.respostas.enqueue(true);
    janela.btRemover->click();
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    // Of the three selected executions the filed one stays, and no message is shown for skipping
    // it: 3 - 2 = 1 row left, which is Enviada.
    EXPECT_EQ(janela.Execucoes().Quantidade(), 1);
    EXPECT_EQ(janela.Execucoes().Valor(QStringLiteral("ID_EXECUCAO")).toInt(), Enviada);
    // Once nothing but the filed execution is left, the lot itself changes to status 3.
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = :ID"), LoteAtual).toInt(), 3);
    // One audit entry is expected for each execution removed, found by its id in the text.
    EXPECT_EQ(Auditorias(QStringLiteral("pré-ajuizado de ID %1").arg(ComKit)), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("pré-ajuizado de ID %1").arg(semKit)), 1);
}

// "&Consultar Lote na Execução": refused without the process window's
// keys; with them the process window shows the lot's processes.
TEST_P(JanelasAjuizamento, ConsultarLoteNaExecucao)
{
    TDialogosTeste dialogos;
    LoteComKits();
    EntrarComo(8, QStringLiteral("CLARA"), ChavesDoHub());
    TAcessosTeste acessos(ChavesDoHub());
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    // The program's data module keeps the last filter.
    std::unique_ptr<TDM_Geral> modulo = DM_Geral ? nullptr : std::make_unique<TDM_Geral>();
    TfrmConsultarLotesAjuizamento janela(nullptr, nullptr);
    ASSERT_TRUE(janela.Lotes().Localizar(QStringLiteral("ID_LOTE"), LoteAtual));
    janela.btConsultarExecucao->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Consultar Lote na Execução"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Usuário não tem acesso para consultar lote na execução!"));
    // The refusal must come before the process window is created, so the main window's area is
    // still empty.
    EXPECT_TRUE(principal.Area->subWindowList().isEmpty());

    // ChavesDoHub returns a new list on each call, so appending the key here does not change what
    // the other tests receive.
    EntrarComo(9, QStringLiteral("BETO"), ChavesDoHub() << QStringLiteral("KOLT_PESQ_PROEX"));
    // The same consultation window is used again after the key is added, so access has to be
    // checked at the click and not when the window was built.
    acessos.chaves << QStringLiteral("KOLT_PESQ_PROEX");
    janela.btConsultarExecucao->click();
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    ASSERT_NE(frmProcessosExecucao, nullptr);
    EXPECT_EQ(frmProcessosExecucao->cbFiltro->currentText(), QStringLiteral("Número do Lote"));
    // The two executions of the lot, Enviada and ComKit.
    EXPECT_EQ(frmProcessosExecucao->Processos().Quantidade(), 2);
    EXPECT_EQ(frmProcessosExecucao->LoteBusca(), LoteAtual);
    Capturar(principal.Principal, QStringLiteral("consulta_lote_na_execucao"));
    // The process window is closed and the registry cleared while the main window still exists, so
    // the next test starts without either.
    frmProcessosExecucao->FecharJanela();
    LimparRegistroJanelas();
}

// The correction list holds the kits at 4 only; one marked filed in the
// e-SAJ window leaves it.
TEST_P(JanelasAjuizamento, CorrecaoDeErroDeEnvio)
{
    TDialogosTeste dialogos;
    // The e-SAJ window gets its web page from this factory, so a scripted page takes the place of
    // a real browser and no site is reached.
    TFabrica<ICriadorPaginaWeb>::RegistrarChamada([](QWidget *pai) -> TPaginaWeb * { return new TPaginaRoteirizada(pai); });
    // Removes the registration in a destructor because an ASSERT returns from the test at once; a
    // plain call at the end would then be skipped and the scripted page would stay registered for
    // other tests.
    struct TRemover
    {
        ~TRemover() { TFabrica<ICriadorPaginaWeb>::Remover(); }
    } remover;
    const int lote = Lote();
    const int erro = Execucao(lote);
    const int outro = Execucao(lote);
    const int aberta = Execucao(lote);
    Kit(lote, erro, 4);
    Kit(lote, outro, 4);
    // This kit is at 0 and serves as the control: the window must list 2 executions, not 3.
    Kit(lote, aberta, 0);
    TfrmFixErroEnvioAjuizamento janela(nullptr, nullptr);
    janela.resize(1000, 500);
    ASSERT_EQ(janela.Execucoes().Quantidade(), 2);
    EXPECT_EQ(janela.grdExecucoes->TextoRodape(QStringLiteral("ID_EXECUCAO")), QStringLiteral("2"));
    EXPECT_EQ(janela.Execucoes().Valor(QStringLiteral("DS_LOTE")).toString(), QStringLiteral("%1 - Lote %1").arg(lote));
    Capturar(janela, QStringLiteral("correcao_erro_envio"));
    ASSERT_TRUE(janela.Execucoes().Localizar(QStringLiteral("ID_EXECUCAO"), erro));
    dialogos.respostas.enqueue(true);
    // The steps are registered before the click because the e-SAJ window is modal: click() does
    // not return until it closes, so nothing written after it could operate the window.
    QuandoAbrir<TfrmConsultaProcessoESAJ>([](TfrmConsultaProcessoESAJ *esaj) {
        esaj->chkCiente->setChecked(true);
        esaj->rbAjuizar->setChecked(true);
        esaj->edtProcesso->setText(QStringLiteral("15001234520248260100"));
        esaj->btnAplicar->click();
    });
    janela.btCorrigir->click();
    // The kit goes from 4 to 1, which takes it out of the list; the other execution at 4 remains.
    EXPECT_EQ(Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), erro).toInt(), 1);
    ASSERT_EQ(janela.Execucoes().Quantidade(), 1);
    EXPECT_EQ(janela.Execucoes().Valor(QStringLiteral("ID_EXECUCAO")).toInt(), outro);
}

// The batch printing window: searches, layouts chosen and ordered, the
// merged PDF of three processes in the viewer, a profile kept and loaded,
// and the process window's "Documentos em lote".
TEST_P(JanelasAjuizamento, ImpressaoEmLote)
{
    TDialogosTeste dialogos;
    const int lote = Lote();
    const int a = Execucao(lote);
    const int b = Execucao(lote);
    const int c = Execucao(lote);
    Layout(10, 1002, QStringLiteral("Petição inicial"));
    Layout(11, 1003, QStringLiteral("CDA"));
    Layout(12, 1002, QStringLiteral("Capa"));
    // Declared before the window, which keeps only its address, so that it is still alive when the
    // window is destroyed.
    cenario_lotes::TRenderizadorLote renderizador;
    TfrmMontagemKitPeticao janela;
    janela.Renderizador = &renderizador;
    janela.resize(900, 650);
    janela.show();
    EXPECT_FALSE(janela.btRemover->isEnabled());
    EXPECT_FALSE(janela.btImprimir->isEnabled());
    // The first id is searched twice on purpose: four searches must leave three processes, and the
    // search box is emptied after the repeated one too.
    for (int id : {a, a, b, c}) {
        janela.edPesquisa->setText(QString::number(id));
        janela.btAdicionar->click();
        EXPECT_TRUE(janela.edPesquisa->text().isEmpty());
    }
    ASSERT_EQ(janela.ListaProcessos().size(), 3);
    EXPECT_TRUE(janela.btRemover->isEnabled());
    janela.edPesquisa->setText(QStringLiteral("3213202012345678901234567"));
    janela.btAdicionar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Pesquisar"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Não há suporte para pesquisa do termo informado!"));
    EXPECT_TRUE(janela.edPesquisa->text().isEmpty());
    EXPECT_EQ(janela.ListaProcessos().size(), 3);

    // Ticking puts a layout last; unticking closes the gap.
    janela.Selecionar(12, true);
    // The ticks give 12, 10 and 11 the orders 1, 2 and 3. When 12 is unticked, 10 moves up to 1
    // and 11 to 2.
    janela.Selecionar(10, true);
    janela.Selecionar(11, true);
    EXPECT_EQ(janela.LayoutsSelecionados(), 3);
    janela.Selecionar(12, false);
    // Packs id and order into one number, id x 10 + order, so a single list checks both: 10 x 10 +
    // 1 = 101 and 11 x 10 + 2 = 112.
    QList<int> ordens;
    for (const TLayoutKit &l : TMontagemKitPeticao::OrdemImpressao(janela.LayoutsDaLista()))
        ordens << l.Id * 10 + l.Ordem;
    EXPECT_EQ(ordens, (QList<int>{101, 112}));
    EXPECT_TRUE(janela.btImprimir->isEnabled());
    Capturar(janela, QStringLiteral("impressao_lote"));

    int paginas = 0;
    // Registered before the click because the viewer is modal. The page count is taken while it is
    // open, and reject() closes it so that the click can return.
    QuandoAbrir<TfrmVisualizarPDF>([&paginas](TfrmVisualizarPDF *visualizador) {
        paginas = visualizador->QuantidadePaginas();
        visualizador->reject();
    });
    janela.btImprimir->click();
    // The first message is the refused search from before, so it is skipped; anything after it is
    // reported with its text.
    for (const auto &m : dialogos.mensagens.mid(1))
        ADD_FAILURE() << m.texto.toStdString();
    // Three processes by two layouts give 6 pages and 6 calls to the renderer.
    EXPECT_EQ(paginas, 6);
    EXPECT_EQ(renderizador.Chamadas.size(), 6);

    // A profile kept, the selection cleared, the profile loaded.
    dialogos.textos.enqueue(QStringLiteral("Perfil Único"));
    janela.SalvarPerfil();
    janela.LimparSelecao();
    EXPECT_EQ(janela.LayoutsSelecionados(), 0);
    EXPECT_FALSE(janela.btImprimir->isEnabled());
    janela.CarregarPerfil(QStringLiteral("PerfilUnico"));
    EXPECT_EQ(janela.LayoutsSelecionados(), 2);
    EXPECT_TRUE(janela.btImprimir->isEnabled());

    // From the process window, through the program's registration.
    RegistrarDocumentosLote();
    // Unregisters the factory entry on leaving the test, even when the ASSERT below returns early.
    struct TRemover
    {
        ~TRemover() { TFabrica<IDocumentosLote>::Remover(); }
    } remover;
    // The ids are passed out of order as c, a, b, to show that the window keeps the order it was
    // given instead of sorting.
    TFabrica<IDocumentosLote>::Criar()->Executar(nullptr, QList<int>{c, a, b});
    // Executar does not hand back the window it opens, so it is looked for among the top-level
    // widgets, leaving out the one this test built itself.
    TfrmMontagemKitPeticao *aberta = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<TfrmMontagemKitPeticao *>(w); m && m != &janela)
            aberta = m;
    ASSERT_NE(aberta, nullptr);
    QList<int> ids;
    for (const TProcessoKit &p : aberta->ListaProcessos())
        ids << p.IdExecucao;
    EXPECT_EQ(ids, (QList<int>{c, a, b}));
    // Opened for a given list of processes, the window offers no way of adding others.
    EXPECT_TRUE(aberta->gbAdicionar->isHidden());
    EXPECT_TRUE(aberta->grdProcessos->isColumnHidden(aberta->Processos().IndiceCampo(QStringLiteral("DOCUMENTO"))));
    aberta->resize(900, 650);
    Capturar(*aberta, QStringLiteral("impressao_lote_filtro"));
    // The window was found, not created, by this test, but it is still open here and has to be
    // deleted so that it does not stay among the top-level widgets.
    delete aberta;
}

// Each test above runs once per server in ServidoresDeTeste; NomeServidorTeste names the runs, so
// a failure tells which server it came from.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasAjuizamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
