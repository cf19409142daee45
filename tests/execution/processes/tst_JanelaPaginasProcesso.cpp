// The process window's pages beside the debts, offscreen on both servers:
// the parties and petitions of an electronic process, the refusal of a
// process without petitions, the scanned documents of its debts' origins,
// the guides with their cancellation, the history and the court costs.

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "FrameDespesasJudiciais.h"
#include "F_Processos.h"
#include "Frame_Ocorrencias.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "frmImprimirSemPreview.h"
#include "JanelasProcessosExecucao.h"
#include "PaginaDespesasProcesso.h"
#include "PaginaDocumentosProcesso.h"
#include "PaginaGuiasProcesso.h"
#include "PaginaHistoricoProcesso.h"
#include "PaginaPartesProcesso.h"
#include "PartesProcesso.h"
#include "frmProcessosExecucao.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The printing engine's windows, scripted: the first page's texts of each
// preview and of each direct print, with its printer and copies.
class paginasproct_Impressao : public IJanelasImpressao
{
public:
    // The factory receives a lambda that captures this and builds each window object over this
    // one, so whatever is printed ends up in the two lists below. The object therefore has to live
    // as long as anything may print.
    paginasproct_Impressao()
    {
        TFabrica<IJanelasImpressao>::Registrar([this] { return std::make_unique<TJanelasImpressaoDe>(*this); });
    }
    // Removing the registration here keeps the factory from calling a lambda whose captured object
    // is gone.
    ~paginasproct_Impressao() override { TFabrica<IJanelasImpressao>::Remover(); }

    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        // value(0) yields an empty list when there are no pages, so an empty document is recorded
        // as an empty string instead of reading out of range.
        previas.append(paginas.TextosDasPaginas().value(0).join(u' '));
        return false;
    }
    bool Imprimir(const TPaginasPreparadas &paginas, int idImpressora, int copias) override
    {
        // One entry per print job in the form "text | printer | copies", such as a lot description
        // followed by " | 0 | 3", which lets a test compare whole jobs as strings.
        impressos.append(QStringLiteral("%1 | %2 | %3")
                             .arg(paginas.TextosDasPaginas().value(0).join(u' '))
                             .arg(idImpressora)
                             .arg(copias));
        return true;
    }

    QStringList previas;
    QStringList impressos;
};

// A layout printing the lot's description of its row.
void paginasproct_Layout(int id)
{
    TLayoutDocumento layout;
    layout.Titulo = QStringLiteral("Petição");
    // AdicionarBanda returns a reference to the band inside the layout, so the component appended
    // further down becomes part of what is saved. A copy would leave the stored layout empty.
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 40);
    TComponenteLayout lote;
    lote.Tipo = TTipoComponente::Campo;
    lote.Caixa = QRectF(0, 0, 90, 6);
    lote.Campo = QStringLiteral("DESCC_LOTE");
    detalhe.Componentes.append(lote);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                     "RELATORIO) values (:ID, 'KOLT', 1000, 'Petição', :RELATORIO)"));
    consulta.Vincular(QStringLiteral("ID"), id);
    // The layout is serialised at this point, so the band and its field have to be complete before
    // it.
    consulta.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
    consulta.Executar();
}

// Two processes for the same debtor share the fixture: an electronic one with two debts, three
// parties, a petition and a guide, and one that is not electronic and has no petition. The tests
// switch between them by ID_EXECUCAO.
class JanelaPaginasProcesso : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        InstalarAcessos(&ConfAcessos1());
        // The logged attorney is looked up through a factory, which TearDown clears again. No
        // attorney is linked to user 83 here; the parties test adds that link halfway through.
        RegistrarProcuradorLogado();
        EntrarComo(83, QStringLiteral("JOANA"),
                   {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_GUQTDV"), QStringLiteral("KOLT_GERE_DESPJ"),
                    QStringLiteral("KOLT_GERE_INOCO")});
        TDadosTeste dados(AliasPadrao);
        const int devedor = dados.Pessoa(QStringLiteral("Carlos Pereira"));
        dados.Endereco(devedor, 1, QStringLiteral("Rua Direita"), QStringLiteral("40"));
        const int socia = dados.Pessoa(QStringLiteral("Helena Prado"));
        const int avalista = dados.Pessoa(QStringLiteral("Otávio Lima"));
        // Only the two inscriptions of the electronic process get a property record, and the
        // documents test expects one tab for each of them.
        dados.Imovel(QStringLiteral("01.001.001"), devedor);
        dados.Imovel(QStringLiteral("01.001.002"), devedor);
        // The electronic process must be created first: Processo keeps the first debt it ever
        // creates in primeiraDivida, and the guide below is tied to that debt.
        eletronico = Processo(dados, 1, devedor, {QStringLiteral("01.001.001"), QStringLiteral("01.001.002")});
        semPeticao = Processo(dados, 0, devedor, {QStringLiteral("01.001.003")});
        // The parties are numbered 1 to 3 in the order debtor, partner, guarantor, the same order
        // in which their ids go into socias.
        dados.ParteProcesso(eletronico, 1, devedor, 0);
        dados.ParteProcesso(eletronico, 2, socia, 1);
        dados.ParteProcesso(eletronico, 3, avalista, 1);
        dados.Peticao(eletronico, 1, 0);
        guia = dados.Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 120, 2);
        // The instalment starts with nothing paid and without a carnê reference, the state in
        // which the guides test expects it to be open to cancelling and posting.
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 0, REF_CARNE = -1 "
                                                "where REFERENCIAL = :G"),
                    {{QStringLiteral("G"), guia}});
        // This detail links the guide to a debt of the electronic process, which is why it shows
        // on that process's guides page.
        dados.DetalheGuia(guia, 1, primeiraDivida, QStringLiteral("KOLT"), 120);
        // Index and party number differ by one: socias.at(0) is party 1 and socias.at(2) is party
        // 3.
        socias = {devedor, socia, avalista};
    }
    void TearDown() override
    {
        TFabrica<IProcuradorLogado>::Remover();
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }

    // Creates an execution that is its own master and one debt for each inscription given. The
    // flag goes into both the process number and the ELETRONICO column, so the electronic process
    // is 771/2022 and the other 770/2022. Returns the new execution's id.
    int Processo(TDadosTeste &dados, int eletronicoSim, int devedor, const QStringList &inscricoes)
    {
        const int id = dados.Execucao(0, QStringLiteral("77%1").arg(eletronicoSim), 2022);
        // PT_FORUM is derived from the id, 900 plus it, so the two processes never share a number
        // there.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO, ELETRONICO = :EL, PT_FORUM = :P, "
                                   "PT_FORUM_ANO = 2022, PR_SUBEXECUCAO = 0 where ID_EXECUCAO = :E"),
                    {{QStringLiteral("EL"), eletronicoSim}, {QStringLiteral("P"), 900 + id}, {QStringLiteral("E"), id}});
        for (const QString &inscricao : inscricoes) {
            TDividaTeste divida;
            divida.Ano = QStringLiteral("2021");
            divida.Devedor = devedor;
            divida.Inscricao = inscricao;
            divida.Execucao = id;
            divida.Ajuizamento = QStringLiteral("S");
            const int d = dados.Divida(divida, 120);
            // Zero means no debt was recorded yet. Only the first debt of the first call passes,
            // and later ones leave the field alone.
            if (primeiraDivida == 0)
                primeiraDivida = d;
        }
        return id;
    }

    // Searches with "Pesquisa Total", so the list holds both processes and no particular one is
    // chosen. Callers have to locate their process before changing page.
    TfrmProcessosExecucao *Abrir(TPrincipalTeste &principal)
    {
        auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
        if (!janela)
            return nullptr;
        janela->cbFiltro->setCurrentIndex(janela->cbFiltro->findText(QStringLiteral("Pesquisa Total")));
        janela->btOk->click();
        return janela;
    }

    // Lists the parties as "number:person", so one comparison covers both the numbering and the
    // people. Walking the set leaves its cursor at the end, and callers that go on using the
    // current row must move it back.
    static QStringList Partes(TConjuntoDados &dados)
    {
        QStringList partes;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            partes.append(QStringLiteral("%1:%2")
                              .arg(dados.Valor(QStringLiteral("ID_PARTE")).toInt())
                              .arg(dados.Valor(QStringLiteral("ID_PESSOA")).toInt()));
        return partes;
    }

    int eletronico = 0;
    int semPeticao = 0;
    int primeiraDivida = 0;
    int guia = 0;
    QList<int> socias;
};

TEST_P(JanelaPaginasProcesso, PartesEPeticoes)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TfrmProcessosExecucao *janela = Abrir(principal);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->pcExecucao->tabText(5), QStringLiteral("Partes e Arquiv&os"));

    // No petition and not electronic: told so, back to the list.
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), semPeticao));
    // The page is refused during the change of tab itself, so both the message and the return to
    // index 0 can be checked right after this call.
    janela->pcExecucao->setCurrentIndex(5);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há petições para o processo de execução selecionado!"));
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Petições"));
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);

    // The electronic process with a petition: every tab; without a link
    // to an active attorney the corrections stay disabled.
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), eletronico));
    janela->pcExecucao->setCurrentIndex(5);
    ASSERT_EQ(janela->pcExecucao->currentIndex(), 5);
    TPaginaPartesProcesso *pagina = janela->PaginaPartes;
    EXPECT_TRUE(pagina->pcPartes->isTabVisible(0));
    EXPECT_TRUE(pagina->pcPartes->isTabVisible(1));
    EXPECT_TRUE(pagina->pcPartes->isTabVisible(2));
    EXPECT_EQ(pagina->pcPartes->currentIndex(), 0);
    EXPECT_EQ(pagina->Peticoes()->Quantidade(), 1);
    EXPECT_EQ(pagina->Peticoes()->Valor(QStringLiteral("STUACAO_LOTE")).toString(), QStringLiteral("Ativo"));
    EXPECT_FALSE(pagina->btAdicionar->isEnabled());
    EXPECT_FALSE(pagina->btRemover->isEnabled());
    // No timeline is registered yet, so the electronic tab is visible but has no child widgets.
    EXPECT_TRUE(pagina->tsEletronico->findChildren<QWidget *>().isEmpty());
    Capturar(*principal.Principal.window(), QStringLiteral("processos_peticoes"));

    // Linked to an active attorney: removing the second of three. The
    // timeline, once registered, is embedded in the electronic tab.
    TDadosTeste(AliasPadrao).Procurador(QStringLiteral("Joana Reis"), Info.Codigo_Usuario, true);
    QStringList incorporados;
    TFabrica<ITimelineExecucao>::RegistrarChamada(
        [&incorporados](QWidget *dono, QWidget *pai, const QString &processo, int execucao) {
            new QLabel(QStringLiteral("linha do tempo"), pai);
            incorporados.append(QStringLiteral("%1 %2 %3").arg(dono ? dono->objectName() : QString()).arg(processo).arg(execucao));
        });
    // The page is entered twice on purpose: the callback must run on each entry, yet only the
    // newest label may remain in the tab.
    janela->pcExecucao->setCurrentIndex(0);
    janela->pcExecucao->setCurrentIndex(5);
    janela->pcExecucao->setCurrentIndex(0);
    janela->pcExecucao->setCurrentIndex(5);
    TFabrica<ITimelineExecucao>::Remover();
    ASSERT_EQ(incorporados.size(), 2);
    EXPECT_EQ(incorporados.last(), QStringLiteral("frmProcessosExecucao %1 %2")
                                       .arg(janela->Processos().Valor(QStringLiteral("PROCESSO")).toString())
                                       .arg(eletronico));
    EXPECT_EQ(pagina->tsEletronico->findChildren<QLabel *>().size(), 1);   // the previous one freed
    ASSERT_TRUE(pagina->btRemover->isEnabled());
    pagina->pcPartes->setCurrentIndex(2);
    // Rows count from zero, so this is party 2, the partner.
    pagina->Partes()->IrPara(1);
    dialogos.botoes.enqueue(IDialogos::mrSim);
    pagina->btRemover->click();
    ASSERT_FALSE(dialogos.mensagensBotoes.isEmpty());
    EXPECT_EQ(dialogos.mensagensBotoes.last().titulo, QStringLiteral("Remover Parte"));
    // The remaining parties are renumbered without a gap: the guarantor, who was party 3, is now
    // party 2.
    EXPECT_EQ(Partes(*pagina->Partes()), QStringList({QStringLiteral("1:%1").arg(socias.at(0)),
                                                      QStringLiteral("2:%1").arg(socias.at(2))}));
    ASSERT_EQ(pagina->Movimentos()->Quantidade(), 1);
    pagina->Movimentos()->Primeiro();
    // The movement is read through the model's data function, which gives the text shown on the
    // grid for the TP_ACAO column.
    EXPECT_EQ(pagina->Movimentos()->data(pagina->Movimentos()->index(0, pagina->Movimentos()->IndiceCampo(
                                                                              QStringLiteral("TP_ACAO")))),
              QStringLiteral("Removeu"));

    // Adding: the question declined changes nothing; answered, the picked
    // person becomes party 3.
    const int nova = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("Rita Campos"));
    // The person search is replaced by a function that returns the new person at once, so no
    // search window opens.
    pagina->DefinirEscolhaPessoa([nova] { return nova; });
    // No answer is queued for this first click, which the scripted dialogs treat as a refusal, so
    // the count stays at 2.
    pagina->btAdicionar->click();
    EXPECT_EQ(pagina->Partes()->Quantidade(), 2);
    dialogos.botoes.enqueue(IDialogos::mrSim);
    pagina->btAdicionar->click();
    EXPECT_EQ(Partes(*pagina->Partes()).last(), QStringLiteral("3:%1").arg(nova));
    // Partes left the cursor past the last row, so it is brought back before the window is
    // captured.
    pagina->Partes()->Primeiro();
    Capturar(*principal.Principal.window(), QStringLiteral("processos_partes"));

    // Printing with no petition read says so.
    pagina->Peticoes()->Fechar();
    pagina->ImprimirTodas();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há petições adicionadas para impressão!"));
}

TEST_P(JanelaPaginasProcesso, DocumentosGuiasHistoricoEDespesas)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TfrmProcessosExecucao *janela = Abrir(principal);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), eletronico));

    // One documents tab per property of the debts, after the process's own.
    janela->pcExecucao->setCurrentIndex(8);
    TPaginaDocumentosProcesso *documentos = janela->PaginaDocumentos;
    // Three tabs: the one for the process itself and one for each of the two inscriptions.
    ASSERT_EQ(documentos->pcDocumentos->count(), 3);
    EXPECT_EQ(documentos->pcDocumentos->tabText(1), QStringLiteral("Documentos da Inscrição 01.001.001"));
    EXPECT_EQ(documentos->pcDocumentos->tabText(2), QStringLiteral("Documentos da Inscrição 01.001.002"));
    documentos->pcDocumentos->setCurrentIndex(2);
    // findChild returns null for a bare page, so this shows that selecting the tab has given it
    // content.
    EXPECT_NE(documentos->pcDocumentos->widget(2)->findChild<QWidget *>(), nullptr);
    Capturar(*principal.Principal.window(), QStringLiteral("processos_documentos"));

    // The guide of the process, cancelled.
    janela->pcExecucao->setCurrentIndex(7);
    TPaginaGuiasProcesso *guias = janela->PaginaGuias;
    ASSERT_EQ(guias->Guias()->Quantidade(), 1);
    EXPECT_TRUE(guias->btCancelarGuia->isEnabled());
    EXPECT_TRUE(guias->btBaixar->isEnabled());
    EXPECT_FALSE(guias->btRestituir->isEnabled());
    EXPECT_TRUE(guias->lbPagamentos->text().startsWith(QStringLiteral("Pagamentos da Dívida Selecionada\n%1").arg(guia)));
    Capturar(*principal.Principal.window(), QStringLiteral("processos_guias"));
    // The confirmation is queued ahead of the click that asks for it.
    dialogos.respostas.enqueue(true);
    guias->btCancelarGuia->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Guia Cancelada com Sucesso!"));
    // A cancelled guide leaves the normal list at once and appears again only when the box for
    // cancelled guides is ticked, where it can't be cancelled a second time.
    EXPECT_TRUE(guias->Guias()->Vazio());
    guias->ckCanceladas->setChecked(true);
    EXPECT_EQ(guias->Guias()->Quantidade(), 1);
    EXPECT_FALSE(guias->btCancelarGuia->isEnabled());

    // A posting whose dialog is left posts nothing.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 2 where REFERENCIAL = :G"),
                {{QStringLiteral("G"), guia}});
    guias->ckCanceladas->setChecked(false);
    // Returning false stands for a posting dialog that was left without confirming, so the value
    // and date are never filled in.
    guias->DefinirPedidoBaixa([](double &, QDate &) { return false; });
    // The count is taken before the click because a dialog that was left must add no message,
    // neither of success nor of error.
    const int mensagens = dialogos.mensagens.size();
    guias->btBaixar->click();
    EXPECT_EQ(dialogos.mensagens.size(), mensagens);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = :G"),
                            {{QStringLiteral("G"), guia}})
                  .toInt(),
              2);

    // The history on the process and the court costs with the buttons of
    // an open process.
    janela->pcExecucao->setCurrentIndex(3);
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 3);
    EXPECT_FALSE(janela->PaginaHistorico->EmEdicao());
    Capturar(*principal.Principal.window(), QStringLiteral("processos_historico"));
    // Leaving the history while an occurrence is being written is refused.
    const int antes = dialogos.mensagens.size();
    // The handler is set up before NovaOcorrencia, which opens the dialog and returns only after
    // it closes. Inside, the test tries to change page while the occurrence is in edit, then
    // cancels so that the call can return.
    QuandoAbrir<TF_Processos>([&](TF_Processos *processo) {
        EXPECT_TRUE(janela->PaginaHistorico->EmEdicao());
        janela->pcExecucao->setCurrentIndex(4);
        processo->btCancelar->click();
    });
    janela->PaginaHistorico->NovaOcorrencia();
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 3);
    // Exactly one new message proves that the attempt was refused once and that cancelling the
    // dialog said nothing more.
    ASSERT_EQ(dialogos.mensagens.size(), antes + 1);
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Você está Incluindo ou Aterando um Histórico!\rGrave ou Cancele a alteração antes de "
                             "prosseguir!"));
    EXPECT_FALSE(janela->PaginaHistorico->EmEdicao());
    // The same change of page that was refused above now goes through, since the edit has ended.
    janela->pcExecucao->setCurrentIndex(4);
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 4);
    EXPECT_FALSE(janela->PaginaDespesas->FrameDespesas->lblProcesso->text().isEmpty());
    Capturar(*principal.Principal.window(), QStringLiteral("processos_despesas"));
}

// Each petition is printed with its model's layout over its own row: all
// of them on the chosen printer with the copies asked, or the selected one
// in preview.
TEST_P(JanelaPaginasProcesso, ImpressaoDasPeticoes)
{
    // The ids 601 and 602 are the report ids used below, so both layouts must be stored before
    // anything prints.
    paginasproct_Layout(601);
    paginasproct_Layout(602);
    // The update has no filter and points every model present to layout 601. The second petition
    // is added after it, so a model created with 602 is not overwritten.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICAO_MODELO set ID_RELATORIO = 601"), {});
    TDadosTeste(AliasPadrao).Peticao(eletronico, 2, 602);
    // Two printers with "Gabinete" as the default replace the real ones of the machine, so the
    // test gives the same result anywhere.
    TFabrica<IListaImpressoras>::RegistrarChamada([] {
        return TImpressorasSistema{{QStringLiteral("Balcão"), QStringLiteral("Gabinete")}, QStringLiteral("Gabinete")};
    });
    // Declared before the main window, so it is destroyed after it and the registered factory
    // stays valid while the window lives.
    paginasproct_Impressao impressao;
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TfrmProcessosExecucao *janela = Abrir(principal);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), eletronico));
    janela->pcExecucao->setCurrentIndex(5);
    // The page has filled its printer box by now, so the list can be withdrawn without changing
    // what the following lines read.
    TFabrica<IListaImpressoras>::Remover();
    TPaginaPartesProcesso *pagina = janela->PaginaPartes;
    ASSERT_EQ(pagina->Peticoes()->Quantidade(), 2);
    EXPECT_EQ(pagina->cbImpressoras->currentText(), QStringLiteral("Gabinete"));

    // Index 0 is "Balcão", not the default, so the 0 recorded for each job shows that the user's
    // choice reached the printing.
    pagina->cbImpressoras->setCurrentIndex(0);
    pagina->edCopias->setValue(3);
    pagina->ImprimirTodas();
    // The row is read without moving the cursor: after printing everything the set is expected to
    // stand on the first petition again.
    const QString primeiro = pagina->Peticoes()->Valor(QStringLiteral("DESCC_LOTE")).toString();
    pagina->Peticoes()->Ultimo();
    const QString segundo = pagina->Peticoes()->Valor(QStringLiteral("DESCC_LOTE")).toString();
    // Both jobs carry their own row's description, in list order, with printer 0 and 3 copies. A
    // layout run over the whole set for each petition would not give these strings.
    EXPECT_EQ(impressao.impressos, QStringList({primeiro + QStringLiteral(" | 0 | 3"), segundo + QStringLiteral(" | 0 | 3")}));
    EXPECT_TRUE(impressao.previas.isEmpty());

    // The cursor is on the last petition after Ultimo, so the preview must show the second one
    // only.
    pagina->VisualizarSelecionada();
    EXPECT_EQ(impressao.previas, QStringList({segundo}));
    // Still two jobs: a preview adds nothing to the printed list.
    EXPECT_EQ(impressao.impressos.size(), 2);
}

// "Dados da Baixa" reads the value with the decimal comma and refuses to
// close on a value that is no number.
TEST_P(JanelaPaginasProcesso, DadosDaBaixa)
{
    TDialogosTeste dialogos;
    TfrmDadosBaixa dialogo(1234.5, QDate(2026, 3, 4));
    // The number 1234.5 is shown with a point for thousands, a decimal comma and two decimals.
    EXPECT_EQ(dialogo.edValorPago->text(), QStringLiteral("1.234,50"));
    dialogo.show();
    Capturar(dialogo, QStringLiteral("processos_dados_baixa"));
    struct TCaso
    {
        const char *texto;
        bool aceito;
        double valor;
    };
    // "1.234,56" covers the thousands point, "80,1" a single decimal, "12a" trailing text and the
    // empty string a missing value. For refused cases the third field is not compared.
    const QList<TCaso> casos{{"1.234,56", true, 1234.56}, {"80,1", true, 80.1}, {"12a", false, 0}, {"", false, 0}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        // The result is reset on each pass, because the acceptance of an earlier case would
        // otherwise still be there when a bad value is refused.
        dialogo.setResult(QDialog::Rejected);
        dialogo.edValorPago->setText(QString::fromUtf8(caso.texto));
        dialogo.btConfirmar->click();
        EXPECT_EQ(dialogo.result() == QDialog::Accepted, caso.aceito);
        double valor = 0;
        // The value is read only after an acceptance, since a refused text has no number to
        // compare.
        if (caso.aceito) {
            ASSERT_TRUE(dialogo.Valor(valor));
            EXPECT_DOUBLE_EQ(valor, caso.valor);
        }
    }
    EXPECT_EQ(dialogo.Data(), QDate(2026, 3, 4));
    // One message for each of the two refused texts, "12a" and the empty one, and none for the
    // accepted values.
    EXPECT_EQ(dialogos.mensagens.size(), 2);
}

// All four cases run once for each server returned by ServidoresDeTeste, including the one that
// only uses the posting dialog.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaPaginasProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
