// The drop-downs of the process window offscreen on both servers: items
// enabled by their keys, the electronic-filing items shown only with the
// subpoena menu, the buttons disabled on an empty list, the batch
// occurrence and the settlement by process run from the menus.

#include "AmbienteTeste.h"
#include "Acessos.h"
#include "AtualizadorDivida.h"
#include "AtualizadorTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaProcessoTeste.h"
#include "JanelaTeste.h"
#include "JanelasProcessosExecucao.h"
#include "MenusProcessosExecucao.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "PartesProcesso.h"
#include "ProcessoOcorrencia.h"
#include "RelatoriosEspecificos.h"
#include "ServicosPeticionamento.h"
#include "frmExecucaoOcorrencias.h"
#include "frmGeraGuiaQuitacaoExec.h"
#include "frmImprimirSemPreview.h"
#include "frmProcessosExecucao.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPair>
#include <QQueue>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// The process dialog answering from a queue (an empty answer: closed
// without OK).
using TJanelaProcessoMenus = TJanelaProcessoTeste;

// A printer that writes each job it is sent to a PDF file of its own.
class TImpressoraPdfMenus : public IJanelasImpressao
{
public:
    // Grows by one per job, and its size numbers the next file, so entry 0 is CDA_trabalho1.pdf
    // and entry 2 is CDA_trabalho3.pdf.
    QStringList arquivos;
    // Runs parallel to arquivos: the printer id at index i belongs to the file at index i, because
    // Imprimir appends to both in the same call.
    QList<int> impressoras;

    // Each call counts as one job, whatever its number of pages, which lets a test count jobs by
    // counting files. The last argument is ignored. The result is true for every job, so the
    // calling code carries on with the next one.
    bool Imprimir(const TPaginasPreparadas &paginas, int idImpressora, int) override
    {
        // The name is taken from the size before the append, so the first job gets number 1. It
        // does not carry the server, so the run on the next server writes to the same paths; read
        // the files within the test that made them.
        const QString arquivo = QDir(PastaImagensTeste()).filePath(QStringLiteral("CDA_trabalho%1.pdf").arg(arquivos.size() + 1));
        paginas.SalvarPDF(arquivo);
        arquivos.append(arquivo);
        impressoras.append(idImpressora);
        return true;
    }
};

// The preview, keeping the texts of its first page.
class TPreviaMenus : public IJanelasImpressao
{
public:
    int previas = 0;
    // Replaced at each preview, so it holds the texts of the latest one only; previas tells how
    // many there were.
    QStringList textos;

    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        ++previas;
        // The empty check comes first because first() must not be called on an empty list. A
        // document without pages therefore leaves an empty list instead of stopping the test.
        textos = paginas.TextosDasPaginas().isEmpty() ? QStringList() : paginas.TextosDasPaginas().first();
        return false;
    }
};

// The debt updater, keeping each list of debts it was asked to bring to
// date.
class TAtualizadorMenus : public TAtualizadorTeste
{
public:
    // The factory builds a new updater for each request, so the record cannot live in the object.
    // It is kept in a list of the test, held by reference, which must outlive every updater made.
    explicit TAtualizadorMenus(QStringList &listas) : FListas(listas) {}
    // Records the list and computes nothing, so a test can compare the keys asked for without the
    // values of the debts being changed here.
    void Calcular() override { FListas.append(FLista); }

private:
    QStringList &FListas;
};

// Base of all the tests below. Each starts logged in as user 82 with three processes of two debts
// each, and adds the keys, parameters and rows its own case needs before it triggers a menu item.
class MenusProcessosExecucao : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        InstalarAcessos(&ConfAcessos1());
        // These keys decide which items ItemsFollowKeysAndTheSubpoenaMenu finds enabled, so adding
        // one here can break its checks for disabled items. Tests that need other keys grant them
        // to the same user 82 with ConcederChavesTeste.
        EntrarComo(82, QStringLiteral("MARIA"),
                   {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_TRAPG"),
                    QStringLiteral("KOLT_GERE_QUITPRO")});
        TDadosTeste dados(AliasPadrao);
        motivo = dados.MotivoTramitacao(QStringLiteral("Citação"), QStringLiteral("S"), 0, 22);
        // The reason is made active explicitly, since the batch occurrence test later looks it up
        // by this id in the combo of the dialog.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'S' where "
                                                "ID_MOTIVO_TRAMITACAO = :M"),
                    {{QStringLiteral("M"), motivo}});
        // Gives 5000/2021, 5001/2021 and 5002/2021 with inscriptions 03.0, 03.1 and 03.2, each
        // with two debts of 100. Later checks rest on these numbers: two debts settled for one
        // process, six frozen for three, and a guide with one process because no two share an
        // inscription.
        for (int i = 0; i < 3; ++i) {
            const int id = dados.Execucao(0, QString::number(5000 + i), 2021);
            for (int d = 0; d < 2; ++d) {
                TDividaTeste divida;
                divida.Modulo = QStringLiteral("KOLT");
                divida.Ano = QStringLiteral("2020");
                divida.Inscricao = QStringLiteral("03.%1").arg(i);
                divida.Execucao = id;
                divida.Ajuizamento = QStringLiteral("S");
                dados.Divida(divida, 100);
            }
            // Kept in order of creation: first() is 5000/2021, at(1) is 5001/2021 and last() is
            // 5002/2021.
            processos.append(id);
        }
    }
    // Undoes SetUp in reverse order, the accesses before the base. Factories are not removed here;
    // each test that registers one removes it at its own end.
    void TearDown() override
    {
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }
    void Parametro(const QString &codigo, const QString &valor)
    {
        // Deleting first leaves one row per code however often a test sets it, as the guide test
        // does with ACPREAJU. The delete ignores COMPETENCIA, so rows of the code for any period
        // go too.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }
    // A designed layout of the module: its title and one field printed on
    // a detail row of its own.
    static void GravarLayout(int referencial, int tipo, const QString &titulo, const QString &nomeCampo)
    {
        TLayoutDocumento layout;
        layout.Titulo = titulo;
        // The band is 6 high and the field below 5, so each row holds its field whole.
        // AdicionarBanda returns a reference into the layout, which is why the field must be
        // appended before Gravar turns the layout into the stored value.
        TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 6);
        TComponenteLayout campo;
        campo.Tipo = TTipoComponente::Campo;
        campo.Caixa = QRectF(0, 0, 60, 5);
        campo.Campo = nomeCampo;
        detalhe.Componentes.append(campo);
        // REFERENCIAL is the link to the parameters: a test stores a layout as 901 and then sets
        // PREX_CDA to "901" to have the window print it. The two numbers must be changed together.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                   "RELATORIO) values (:REFERENCIAL, 'KOLT', :TIPO, :DESCRICAO, :RELATORIO)"),
                    {{QStringLiteral("REFERENCIAL"), referencial},
                     {QStringLiteral("TIPO"), tipo},
                     {QStringLiteral("DESCRICAO"), titulo},
                     {QStringLiteral("RELATORIO"), layout.Gravar()}});
    }
    // Every process of the window's list, by the total search.
    static void PesquisarTodos(TfrmProcessosExecucao *janela)
    {
        janela->cbFiltro->setCurrentIndex(janela->cbFiltro->findText(QStringLiteral("Pesquisa Total")));
        // click() runs the connected slots before it returns, so the callers read the list on the
        // next line without waiting.
        janela->btOk->click();
    }
    static QAction *Item(QMenu *menu, const char *texto)
    {
        // The texts carry accents, hence fromUtf8. A missing item is reported with EXPECT and its
        // text, because ASSERT only works in functions that return void and this one must hand
        // back the action.
        QAction *item = TMenusProcessosExecucao::Item(menu, QString::fromUtf8(texto));
        EXPECT_NE(item, nullptr) << texto;
        return item;
    }
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }

    int motivo = 0;
    QList<int> processos;
};

// HABINTPS is not set here, unlike in the tests that use the electronic-filing items, so those
// items are expected to be hidden. The same window is checked before and after a search to show
// that the drop-downs follow the content of the list.
TEST_P(MenusProcessosExecucao, ItemsFollowKeysAndTheSubpoenaMenu)
{
    Parametro(QStringLiteral("USRFDJAC"), QStringLiteral("N"));
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    TMenusProcessosExecucao *menus = janela->Menus();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->btAcoesIndividuais->text(), QStringLiteral("Ações &Individuais"));
    EXPECT_EQ(menus->btAcoesLote->text(), QStringLiteral("Ações em &Lotes"));
    EXPECT_EQ(janela->btImprimir->menu(), menus->mnImprimir);
    // An empty list leaves both drop-downs off.
    EXPECT_FALSE(menus->btAcoesIndividuais->isEnabled());

    PesquisarTodos(janela);
    ASSERT_FALSE(janela->Processos().Vazio());
    EXPECT_TRUE(menus->btAcoesIndividuais->isEnabled());
    EXPECT_TRUE(menus->btAcoesLote->isEnabled());
    // The enabled and disabled items below follow the three keys given in SetUp, now that the list
    // has a current process. They are checked after the search because the drop-downs themselves
    // are off while the list is empty.
    EXPECT_TRUE(Item(menus->mnIndividuais, "Quitação por Processo")->isEnabled());
    EXPECT_FALSE(Item(menus->mnIndividuais, "Desmembrar Processo")->isEnabled());
    EXPECT_FALSE(Item(menus->mnIndividuais, "Leilão/ Arrematação")->isEnabled());
    EXPECT_TRUE(Item(menus->mnIndividuais, "Consulta Processo por Inscrição")->isEnabled());
    EXPECT_TRUE(Item(menus->mnLote, "Tramitar Processos do Filtro")->isEnabled());
    EXPECT_FALSE(Item(menus->mnLote, "Cancelar Débitos do Filtro")->isEnabled());
    EXPECT_FALSE(Item(menus->mnImprimir, "Relatório")->isEnabled());
    // Without the subpoena menu the electronic-filing items are hidden.
    for (const char *texto : {"Peticionar Processo (Intermediário)", "Consulta Online (somente eletrônico)",
                              "Adicionar Processo a Evento", "Adicionar Lembrete"})
        EXPECT_FALSE(Item(menus->mnIndividuais, texto)->isVisible()) << texto;
    // isVisible() on an action reads its own property, not what is on the screen, so the check
    // works although the menu has not been opened yet.
    for (const char *texto : {"Peticionar Processos do Filtro", "Adicionar Evento à Processos do Filtro",
                              "Adicionar Lembrete à Processos do Filtro"})
        EXPECT_FALSE(Item(menus->mnLote, texto)->isVisible()) << texto;
    EXPECT_FALSE(Item(menus->mnIndividuais, "Depósitos Judiciais")->isVisible());
    EXPECT_FALSE(Item(menus->mnImprimir, "Documentos em lote")->isVisible());
    EXPECT_FALSE(Item(menus->mnLote, "Depósito Judicial do Filtro")->isVisible());
    // popup() returns at once, where exec() would wait for a choice and block the test. The menu
    // can thus be drawn into an image and hidden again right after.
    menus->mnIndividuais->popup(janela->mapToGlobal(QPoint(0, 0)));
    // The suffix keeps the image of one server from overwriting that of the other, since the test
    // runs once on each.
    menus->mnIndividuais->grab().save(QDir(PastaImagensTeste()).filePath(
        QStringLiteral("MenuAcoesIndividuais") + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
    menus->mnIndividuais->hide();
    janela->close();
}

// Runs a batch item over the whole list and then an individual item on one process, in the same
// window. The order matters for the counts: the occurrences are compared with the list as it stood
// before the settlement changes a process.
TEST_P(MenusProcessosExecucao, BatchOccurrenceAndSettlementFromTheMenus)
{
    Parametro(QStringLiteral("HABINTPS"), QStringLiteral("S"));
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TJanelaProcessoMenus processo;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    PesquisarTodos(janela);

    // With the subpoena menu the electronic-filing items show; "Consulta
    // Online" checks the process first.
    EXPECT_TRUE(Item(janela->Menus()->mnIndividuais, "Consulta Online (somente eletrônico)")->isVisible());
    EXPECT_TRUE(Item(janela->Menus()->mnLote, "Peticionar Processos do Filtro")->isVisible());
    // The processes of the fixture are neither marked electronic nor given a CNJ number, so both
    // faults apply and must come in one message, separated by a line break, rather than one at a
    // time.
    Item(janela->Menus()->mnIndividuais, "Consulta Online (somente eletrônico)")->trigger();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Consultar Processo Online"));
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Processo de execução selecionado não é eletrônico!\nProcesso CNJ não preenchido!"));
    // The number is read from the window instead of being fixed at three, so other processes in
    // the database do not upset the counts below; the fixture only guarantees the minimum.
    const int listados = janela->Processos().Quantidade();
    ASSERT_GE(listados, 3);
    // Taken before the batch runs, so that occurrences already stored do not matter. With 0 before
    // and 3 listed, 3 are expected after.
    const int antes = Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO"));

    // Set up before the trigger, because the dialog opens inside it and the success message is
    // checked on the lines that follow.
    QuandoAbrir<TfrmExecucaoOcorrencias>([this](TfrmExecucaoOcorrencias *dialogo) {
        // isVisibleTo() tells whether the box would show with its dialog, so the answer does not
        // depend on the dialog being on the screen at that moment.
        EXPECT_TRUE(dialogo->chkPorParte->isVisibleTo(dialogo));
        dialogo->cbMotivo->setCurrentIndex(dialogo->cbMotivo->findData(motivo));
        dialogo->edComplemento->setText(QStringLiteral("citação em lote"));
        dialogo->btnOK->click();
    });
    Item(janela->Menus()->mnLote, "Tramitar Processos do Filtro")->trigger();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Tramitação Efetuada com Sucesso."));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO")), antes + listados);
    // The first count shows that one occurrence was added per listed process, this one that each
    // of them carries the text typed in the dialog. Together they rule out a process skipped and
    // another done twice without the text.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO where COMPLEMENTO = "
                                     "'citação em lote'")),
              listados);

    // The settlement of the current process, confirmed with its process.
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.first()));
    // Both answers must be queued before the trigger: first the yes to the question, then the
    // process data accepted by the process dialog. An empty queue there would count as closing it
    // without OK.
    dialogos.respostas.enqueue(true);
    TRespostaProcesso resposta;
    resposta.Aceito = true;
    resposta.Data = QDateTime(QDate(2024, 5, 2), QTime(10, 0));
    resposta.Historico = QStringLiteral("Quitou");
    processo.respostas.enqueue(resposta);
    Item(janela->Menus()->mnIndividuais, "Quitação por Processo")->trigger();
    ASSERT_EQ(processo.pedidos.size(), 1);
    EXPECT_EQ(processo.pedidos.first().Assunto, 139);
    // The settlement must reach both levels: the process itself changes to status 3, and so do its
    // two debts from SetUp, counted in the next check.
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processos.first())),
              3);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = %1 and D029 = 3")
                          .arg(processos.first())),
              2);
    Capturar(*janela, QStringLiteral("MenusProcessosExecucao"));
    janela->close();
}

// "Gerar Guia de Quitação" opens the payoff guide window over the
// processes of the current process's inscription.
TEST_P(MenusProcessosExecucao, PayoffGuideOpensTheGuideWindowOfTheInscription)
{
    ConcederChavesTeste(82, {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_GUQTDV")});
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    PesquisarTodos(janela);
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.first()));
    Item(janela->Menus()->mnIndividuais, "Gerar Guia de Quitação")->trigger();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    TfrmGeraGuiaQuitacaoExec *guia = nullptr;
    // The item hands back no pointer to the window it opens, so the test searches all widgets of
    // the application for one of that class.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *g = qobject_cast<TfrmGeraGuiaQuitacaoExec *>(w))
            guia = g;
    ASSERT_NE(guia, nullptr);
    // One process is expected because each process of the fixture has an inscription of its own;
    // sharing one in SetUp would change this number.
    ASSERT_EQ(guia->Processos.Quantidade(), 1);
    guia->Processos.IrPara(0);
    EXPECT_EQ(guia->Processos.Valor(QStringLiteral("ID_EXECUCAO")).toInt(), processos.first());
    guia->close();
    janela->close();
}

// The guide of a process takes the debts of its inscription in its module
// ("IPTU" and "BLQ" as one), brings them to date first and lists their
// processes; ACPREAJU widens both to pre-filed debts, and an auction too
// close refuses it.
TEST_P(MenusProcessosExecucao, PayoffGuideFollowsTheModuleConditionAndTheAuctionLimit)
{
    ConcederChavesTeste(82, {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_GUQTDV")});
    Parametro(QStringLiteral("ATUADIEX"), QStringLiteral("0"));
    Parametro(QStringLiteral("ATDIVSUS"), QStringLiteral("S"));
    // Filled through the reference held by each TAtualizadorMenus. The factory registered below
    // captures it, so it has to be removed before this list goes out of scope.
    QStringList atualizadas;
    TFabrica<IAtualizaDivida>::Registrar([&atualizadas] { return std::make_unique<TAtualizadorMenus>(atualizadas); });
    TDadosTeste dados(AliasPadrao);
    // The apostrophe is deliberate: pasted unquoted into an SQL text it would end the string
    // early, so the guide only opens if the inscription reaches the database properly.
    const QString inscricao = QStringLiteral("07.1'x");
    // Creates one debt of 100 and returns its key. Only the fields that decide whether the guide
    // takes the debt vary: process, module, status, filing mark and inscription.
    auto divida = [&](int execucao, const char *modulo, int status, const char *ajuizamento, const QString &insc) {
        TDividaTeste d;
        d.Modulo = QString::fromLatin1(modulo);
        d.Ano = QStringLiteral("2020");
        d.Inscricao = insc;
        d.Status = status;
        d.Ajuizamento = QString::fromLatin1(ajuizamento);
        d.Execucao = execucao;
        return dados.Divida(d, 100);
    };
    const int a = dados.Execucao(0, QStringLiteral("7001"), 2021);
    const int a1 = divida(a, "IPTU", 0, "S", inscricao);
    // Same process, module and inscription as a1, but with status 6: expected only when ACPREAJU
    // is "S".
    const int a2 = divida(a, "IPTU", 6, "S", inscricao);
    const int b = dados.Execucao(0, QStringLiteral("7002"), 2021);
    const int b1 = divida(b, "BLQ", 0, "S", inscricao);
    const int p = dados.Execucao(0, QStringLiteral("7003"), 2021);
    // Marked "P" instead of "S" and the only debt of its process, so in the narrow case its
    // process must be missing from the guide too, not just the debt.
    const int p1 = divida(p, "IPTU", 0, "P", inscricao);
    // The next two debts must stay out in both cases: this one has the right inscription in
    // another module, the following one the right module with another inscription.
    divida(dados.Execucao(0, QStringLiteral("7004"), 2021), "PONF", 0, "S", inscricao);
    divida(dados.Execucao(0, QStringLiteral("7005"), 2021), "IPTU", 0, "S", QStringLiteral("07.2"));

    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    PesquisarTodos(janela);
    // Drops anything recorded while the window opened and searched, so the first case compares
    // only what the guide itself asked for.
    atualizadas.clear();
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), a));
    // Returns the guide on the screen or null. Visibility is part of the test because a window
    // closed in an earlier case may still be among the widgets and would be taken for the new one.
    auto guiaAberta = [] {
        TfrmGeraGuiaQuitacaoExec *guia = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *g = qobject_cast<TfrmGeraGuiaQuitacaoExec *>(w); g && g->isVisible())
                guia = g;
        return guia;
    };
    // Writes the keys as the updater receives them: 11 and 12 become "11,12". The comparison is on
    // text, so the order counts, and the expected keys are given in order of creation.
    auto chaves = [](std::initializer_list<int> ids) {
        QStringList texto;
        for (int id : ids)
            texto.append(QString::number(id));
        return texto.join(QLatin1Char(','));
    };
    struct TCaso
    {
        const char *acpreaju;
        QString atualizadas;
        QList<int> processos;
    };
    // With "N" the debts a1 and b1 are taken, giving processes a and b, which shows IPTU and BLQ
    // treated as one. With "S" a2 and p1 join them, so p appears as well, while a is still listed
    // once despite its two debts.
    for (const TCaso &caso : {TCaso{"N", chaves({a1, b1}), {a, b}}, TCaso{"S", chaves({a1, a2, b1, p1}), {a, b, p}}}) {
        SCOPED_TRACE(caso.acpreaju);
        Parametro(QStringLiteral("ACPREAJU"), QString::fromLatin1(caso.acpreaju));
        Item(janela->Menus()->mnIndividuais, "Gerar Guia de Quitação")->trigger();
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
        // A list with a single entry: the updater must have run exactly once for the guide, with
        // all the debts together and not one call per debt.
        EXPECT_EQ(atualizadas, QStringList{caso.atualizadas});
        TfrmGeraGuiaQuitacaoExec *guia = guiaAberta();
        ASSERT_NE(guia, nullptr);
        QList<int> listados;
        for (guia->Processos.Primeiro(); !guia->Processos.Fim(); guia->Processos.Proximo())
            listados.append(guia->Processos.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
        // The order of the rows in the guide is not under test, so they are sorted to match the
        // expected ids, which grow with creation.
        std::sort(listados.begin(), listados.end());
        EXPECT_EQ(listados, caso.processos);
        Capturar(*guia, QStringLiteral("GuiaQuitacaoProcesso_") + QString::fromLatin1(caso.acpreaju));
        guia->close();
        // The window stays open between the cases, so the record is emptied by hand; otherwise the
        // second case would find two lists.
        atualizadas.clear();
    }

    // Three days before an auction tomorrow: refused, nothing updated.
    Parametro(QStringLiteral("QUITLEIL"), QStringLiteral("3"));
    // The date is built from the server's clock, the day after today, which leaves one day where
    // QUITLEIL asks for three. A fixed date would pass only for a while.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set DT_LEILAO = :D where ID_EXECUCAO = :ID"),
                {{QStringLiteral("D"), QDateTime(ServerNow().date().addDays(1), QTime(0, 0))}, {QStringLiteral("ID"), a}});
    Item(janela->Menus()->mnIndividuais, "Gerar Guia de Quitação")->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Gerar Guia de Quitação"));
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("A Quitação não pode ser realizada")));
    // Empty list and no visible guide: the auction is checked before the debts are brought to
    // date, so a refusal leaves them untouched.
    EXPECT_TRUE(atualizadas.isEmpty());
    EXPECT_EQ(guiaAberta(), nullptr);
    TFabrica<IAtualizaDivida>::Remover();
    janela->close();
}

// A single petition needs the user linked to an active attorney.
TEST_P(MenusProcessosExecucao, SinglePetitionNeedsTheUserLinkedToAnActiveAttorney)
{
    Parametro(QStringLiteral("HABINTPS"), QStringLiteral("S"));
    ConcederChavesTeste(82, {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_ENARQAE")});
    // The process is made electronic so that the missing link to an attorney is the one thing left
    // to refuse the petition.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ELETRONICO = 1 where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), processos.first()}});
    RegistrarProcuradorLogado();
    QList<int> peticoes;
    TFabrica<IPeticaoAvulsa>::RegistrarChamada([&peticoes](QWidget *, int execucao) { peticoes.append(execucao); });
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    PesquisarTodos(janela);
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.first()));

    // This attorney is linked to user 82 but inactive, which shows that a link alone is not
    // enough.
    TDadosTeste(AliasPadrao).Procurador(QStringLiteral("Inativo"), 82, false);
    Item(janela->Menus()->mnIndividuais, "Adicionar Petição Avulsa")->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Usuário atual não tem vínculo com um funcionário da procuradoria ativo!"));
    EXPECT_TRUE(peticoes.isEmpty());

    // The inactive one stays in the database; one active link is sufficient. The message count
    // remains 1 afterwards because the second attempt raises no new message.
    TDadosTeste(AliasPadrao).Procurador(QStringLiteral("Ativo"), 82, true);
    Item(janela->Menus()->mnIndividuais, "Adicionar Petição Avulsa")->trigger();
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(peticoes, QList<int>{processos.first()});
    janela->close();
    TFabrica<IPeticaoAvulsa>::Remover();
    TFabrica<IProcuradorLogado>::Remover();
}

// The same process is consulted with the client in two states in turn. Both runs must stay without
// messages, yet only the one in SP may reach the registered consultation.
TEST_P(MenusProcessosExecucao, OnlineConsultationHandsTheDigitsToTheCourtOfTheState)
{
    Parametro(QStringLiteral("HABINTPS"), QStringLiteral("S"));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set ELETRONICO = 1, PROCESSO_CNJ = '0001234-56.2022.8.26.0100' "
                               "where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), processos.last()}});
    QList<QPair<QString, QString>> chamadas;
    TFabrica<IConsultaProcessoOnline>::RegistrarChamada(
        [&chamadas](QWidget *, const QString &uf, const QString &cnj) { chamadas.append({uf, cnj}); });
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    PesquisarTodos(janela);
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.last()));
    for (const char *uf : {"MG", "SP"}) {
        SCOPED_TRACE(uf);
        // Any town of the state will do, so the lowest code is taken. If the table has none, min()
        // gives null, which becomes 0 and is stopped by the check below.
        const int municipio =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(CODIGO_MUNICIPIO) from UVE_MUNICIPIOS where UF = :UF"),
                          {{QStringLiteral("UF"), QString::fromLatin1(uf)}})
                .toInt();
        ASSERT_GT(municipio, 0);
        // Leaves one client row, so the town just found is the only one the state can come from.
        // The window is already open, so the state has to be read at each trigger.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_CLIENTES"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO) values ('P', :M)"),
                    {{QStringLiteral("M"), municipio}});
        Item(janela->Menus()->mnIndividuais, "Consulta Online (somente eletrônico)")->trigger();
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // MG comes first in the loop and SP second, so one call carrying "SP" proves that MG made
    // none. The number arrives without punctuation: 0001234-56.2022.8.26.0100 becomes the 20
    // digits checked below.
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas.first().first, QStringLiteral("SP"));
    EXPECT_EQ(chamadas.first().second, QStringLiteral("00012345620228260100"));
    TFabrica<IConsultaProcessoOnline>::Remover();
    janela->close();
}

// The electronic-filing items check, ask, and hand the processes to the
// windows electronic filing registers; unregistered, they say so.
TEST_P(MenusProcessosExecucao, ElectronicFilingItemsAskAndHandOverTheProcesses)
{
    Parametro(QStringLiteral("HABINTPS"), QStringLiteral("S"));
    ConcederChavesTeste(82, {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_ENARQAE"),
                             QStringLiteral("KOLT_GERE_ADDEVENTO"), QStringLiteral("KOLT_GERE_LEMBPEXE"),
                             QStringLiteral("KOLT_GERE_MNTKIT")});
    // The first electronic and sent, the second electronic but being filed.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ELETRONICO = 1 where ID_EXECUCAO in (:A, :B)"),
                {{QStringLiteral("A"), processos.at(0)}, {QStringLiteral("B"), processos.at(1)}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = 2 where ID_EXECUCAO = :B"),
                {{QStringLiteral("B"), processos.at(1)}});
    RegistrarProcuradorLogado();
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    // Unchecked so that the second process, just set to status 2, stays in the list; the check on
    // listados below depends on it.
    janela->ckPendentes->setChecked(false);
    PesquisarTodos(janela);
    // Keeps the ids in the order of the window, since the batch items are compared with this list
    // element by element. The walk leaves the cursor past the last row, so anything that needs a
    // current process must locate it again.
    const QList<int> listados = [&] {
        QList<int> ids;
        TConjuntoDados &dados = janela->Processos();
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            ids.append(dados.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
        return ids;
    }();
    ASSERT_TRUE(listados.contains(processos.at(1)));
    QMenu *lote = janela->Menus()->mnLote;

    // No attorney linked to the user: refused before the question.
    Item(lote, "Peticionar Processos do Filtro")->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Usuário atual não tem vínculo com um funcionário da procuradoria ativo!"));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    TDadosTeste(AliasPadrao).Procurador(QStringLiteral("Ativo"), 82, true);
    // A lost registration cannot happen here: the program does not start
    // without it (the factories' check at start-up).

    QList<int> peticionados, eventos, lembretes, documentos;
    // The handlers stand in for the windows and store the ids in the local lists above by
    // reference, so they are removed before the test ends. Both petition windows, the one for a
    // list and the one for a single process, write to peticionados.
    TFabrica<IPeticionamentoIntermediario>::RegistrarChamada(
        [&](QWidget *, const QList<int> &ids) { peticionados = ids; });
    TFabrica<IPeticionamentosProcesso>::RegistrarChamada([&](QWidget *, int id) { peticionados = {id}; });
    TFabrica<IEventoProcessos>::RegistrarChamada([&](QWidget *, const QList<int> &ids) {
        eventos = ids;
        return true;
    });
    TFabrica<ILembreteProcessos>::RegistrarChamada([&](QWidget *, const QList<int> &ids) { lembretes = ids; });
    TFabrica<IDocumentosLote>::RegistrarChamada([&](QWidget *, const QList<int> &ids) { documentos = ids; });
    QMenu *individuais = janela->Menus()->mnIndividuais;
    // One menu item with what it should do: pergunta tells whether it asks first, recebidos points
    // to the list its handler fills, and concluido is the closing message, empty when none is
    // expected.
    struct TCaso
    {
        QMenu *menu;
        const char *item;
        bool pergunta;
        QList<int> *recebidos;
        QList<int> esperados;
        QString concluido;
    };
    // The batch petition receives only the first process: the second is electronic but has status
    // 2, and the third is not electronic. Events, reminders and documents take the whole list,
    // while the individual items take the current process alone.
    const TCaso casos[] = {
        {lote, "Peticionar Processos do Filtro", true, &peticionados, {processos.at(0)},
         QStringLiteral("Criação de peticionamento intermediário concluída!")},
        {lote, "Adicionar Evento à Processos do Filtro", true, &eventos, listados,
         QStringLiteral("Criação de eventos concluída!")},
        {lote, "Adicionar Lembrete à Processos do Filtro", true, &lembretes, listados, QString()},
        {janela->Menus()->mnImprimir, "Documentos em lote", false, &documentos, listados, QString()},
        {individuais, "Peticionar Processo (Intermediário)", false, &peticionados, {processos.at(0)}, QString()},
        {individuais, "Adicionar Processo a Evento", false, &eventos, {processos.at(0)}, QString()},
        {individuais, "Adicionar Lembrete", true, &lembretes, {processos.at(0)}, QString()},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.item);
        QAction *acao = Item(caso.menu, caso.item);
        EXPECT_TRUE(acao->isVisible() && acao->isEnabled());
        // Several cases share a list, so it is emptied first; otherwise the ids of an earlier case
        // could pass for those of this one.
        caso.recebidos->clear();
        // The individual items take the current process.
        if (caso.menu == individuais) {
            ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.at(0)));
        }
        // Items that ask are triggered twice: a "No" must leave the list empty, then a queued
        // "Yes" serves the trigger shared with the items that do not ask.
        if (caso.pergunta) {
            // "No" stops before the window.
            dialogos.respostas.enqueue(false);
            acao->trigger();
            EXPECT_TRUE(caso.recebidos->isEmpty());
            dialogos.respostas.enqueue(true);
        }
        // Counted after the refused attempt, so the difference below comes from the accepted one
        // alone.
        const qsizetype mensagens = dialogos.mensagens.size();
        acao->trigger();
        EXPECT_EQ(*caso.recebidos, caso.esperados);
        if (caso.concluido.isEmpty()) {
            EXPECT_EQ(dialogos.mensagens.size(), mensagens);
        } else {
            ASSERT_EQ(dialogos.mensagens.size(), mensagens + 1);
            EXPECT_EQ(dialogos.mensagens.last().texto, caso.concluido);
        }
    }
    TFabrica<IPeticionamentoIntermediario>::Remover();
    TFabrica<IPeticionamentosProcesso>::Remover();
    TFabrica<IEventoProcessos>::Remover();
    TFabrica<ILembreteProcessos>::Remover();
    TFabrica<IDocumentosLote>::Remover();
    TFabrica<IProcuradorLogado>::Remover();
    janela->close();
}

// Attaching and detaching name every fault of the current process at once.
TEST_P(MenusProcessosExecucao, AttachChecksAreShownTogether)
{
    ConcederChavesTeste(82, {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_APEPE"),
                             QStringLiteral("KOLT_GERE_DESPE")});
    // Attaches the second process to the first, the fault present in both cases below; the status
    // then adds or removes the other one.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = :M where ID_EXECUCAO = :E"),
                {{QStringLiteral("M"), processos.at(0)}, {QStringLiteral("E"), processos.at(1)}});
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    // With this box left checked, the process could drop out of the list once its status is 5, and
    // Localizar would not find it.
    janela->ckPendentes->setChecked(false);
    PesquisarTodos(janela);
    const QString aberto = QStringLiteral("Não há processo em aberto selecionado.");
    const QString apensado = QStringLiteral("Processo já apensado, selecione o processo mestre.");
    struct TCaso
    {
        int status;
        QString texto;
    };
    // With status 0 the process is open and only the attachment is at fault. With status 5 both
    // faults hold, and they must come in one message, the open-process line first.
    for (const TCaso &caso : {TCaso{0, apensado}, TCaso{5, aberto + QLatin1Char('\n') + apensado}}) {
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = :S where ID_EXECUCAO = :E"),
                    {{QStringLiteral("S"), caso.status}, {QStringLiteral("E"), processos.at(1)}});
        // The status was changed by SQL behind the window's back, so the list is read again before
        // the item runs, and the process located anew in the fresh list.
        janela->RefreshDataSetExecucao();
        ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.at(1)));
        // Both items run the same checks and give the same text; only the title differs, being the
        // item's own name.
        for (const char *item : {"Apensar Processo", "Desapensar Processo"}) {
            SCOPED_TRACE(item);
            Item(janela->Menus()->mnIndividuais, item)->trigger();
            ASSERT_FALSE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(dialogos.mensagens.last().titulo, QString::fromUtf8(item));
            EXPECT_EQ(dialogos.mensagens.last().texto, caso.texto);
            dialogos.mensagens.clear();
        }
    }
    janela->close();
}

// Counts jobs through TImpressoraPdfMenus and then reads the debt keys back from the PDF files, to
// show that cutting the list into jobs neither loses nor repeats a process.
TEST_P(MenusProcessosExecucao, DirectCdaPrintOfTheListSendsJobsOfFiveHundredProcesses)
{
    ASSERT_TRUE(CriarCamposContador());
    // A CDA layout of kind 5 printing each debt's key on a row of its own.
    GravarLayout(901, 5, QStringLiteral("CDA"), QStringLiteral("ID_DIVIDA"));
    Parametro(QStringLiteral("PREX_CDA"), QStringLiteral("901"));
    // 1,200 more open processes of one debt each, written in one unit.
    {
        // Starts right after the highest id, so the 1,200 new ids form one run that the insert of
        // the debts can select with a single lower bound.
        const int primeiro = Inteiro(QStringLiteral("select max(ID_EXECUCAO) from KOLT_EXECUCAO")) + 1;
        TTransacao transacao(AliasPadrao);
        for (int id = primeiro; id < primeiro + 1200; ++id)
            ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS) values (:ID, 0)"),
                        {{QStringLiteral("ID"), id}});
        // Each debt's key is its process id plus 1,000,000: process 4 gets 1000004. This gives
        // seven digits beginning with 1, the pattern searched for in the printed text, and keeps
        // them apart from the small keys of the fixture.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D004, D009, D010, D029, D016, D034, ID_EXECUCAO) "
                                   "select ID_EXECUCAO + 1000000, 'KOLT', '2019', 100, 100, 0, 'S', 7, ID_EXECUCAO "
                                   "from KOLT_EXECUCAO where ID_EXECUCAO >= :P"),
                    {{QStringLiteral("P"), primeiro}});
        // Confirmed before the window opens, so that its search finds the new rows.
        transacao.Confirmar();
    }
    TImpressoraPdfMenus impressora;
    TFabrica<IJanelasImpressao>::Registrar([&impressora] { return std::make_unique<TJanelasImpressaoDe>(impressora); });
    // Two printers with "Jato", at index 1, as the default. The dialog is accepted unchanged,
    // which is why each job is expected on printer 1.
    TFabrica<IListaImpressoras>::RegistrarChamada([] {
        return TImpressorasSistema{{QStringLiteral("Laser"), QStringLiteral("Jato")}, QStringLiteral("Jato")};
    });
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    PesquisarTodos(janela);
    // The 1,200 and the few of the fixture.
    const int listados = janela->Processos().Quantidade();
    ASSERT_GT(listados, 1200);
    // The two limits fix the number of jobs at three: more than 1,000 processes need a third, and
    // fewer than 1,500 do not fill it. With 1,203 listed the jobs hold 500, 500 and 203.
    ASSERT_LT(listados, 1500);

    QuandoAbrir<TfrmImprimirSemPreview>([](TfrmImprimirSemPreview *escolha) { escolha->bt_Imprimir->click(); });
    Item(janela->Menus()->mnImprimir, "Imprimir(Enviar direto para a Impressora)")->trigger();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    ASSERT_EQ(impressora.arquivos.size(), 3);
    EXPECT_EQ(impressora.impressoras, (QList<int>{1, 1, 1}));
    // Each job holds the debts of its processes: the keys of seven digits
    // are the 1,200 processes' own.
    const QRegularExpression chave(QStringLiteral("\\b1\\d{6}\\b"));
    const QList<int> esperados{500, 500, listados - 1000};
    int chaves = 0;
    for (int i = 0; i < 3; ++i) {
        const QString texto = TextoDoPdf(impressora.arquivos.at(i));
        const int naPagina = int(texto.count(chave));
        // An upper limit and not an equality, because the fixture's processes take places in the
        // jobs while their keys do not match the pattern. A job of 500 holding three of them shows
        // 497 keys.
        EXPECT_LE(naPagina, esperados.at(i)) << i;
        chaves += naPagina;
    }
    // The exact check is on the sum: a process lost between two jobs would give less than 1,200,
    // one printed twice more.
    EXPECT_EQ(chaves, 1200);
    TFabrica<IListaImpressoras>::Remover();
    TFabrica<IJanelasImpressao>::Remover();
    janela->close();
}

// "Dívidas Em Ajuizamento" prints the batch the last quick search by batch
// number found, whatever the value box holds since; any other search is
// refused.
TEST_P(MenusProcessosExecucao, DebtsBeingFiledNeedTheQuickSearchByBatch)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = 12 where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), processos.first()}});
    TPreviaMenus previa;
    TFabrica<IJanelasImpressao>::Registrar([&previa] { return std::make_unique<TJanelasImpressaoDe>(previa); });
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);

    PesquisarTodos(janela);
    // The value is typed after a total search and never searched for. The right number in the box
    // must not be enough, since the list shown did not come from it.
    janela->edValor->setText(QStringLiteral("12"));
    Item(janela->Menus()->mnImprimir, "Dívidas Em Ajuizamento")->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Validar Filtro"));
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Esse relatório só pode ser emitido se utilizado o filtro rápido por Número do Lote!"));
    EXPECT_EQ(previa.previas, 0);

    janela->cbFiltro->setCurrentIndex(janela->cbFiltro->findText(QStringLiteral("Número do Lote")));
    janela->edValor->setText(QStringLiteral("12"));
    janela->btOk->click();
    ASSERT_EQ(janela->Processos().Quantidade(), 1);
    // Typed without a new search, so the box and the list disagree. The report must still name
    // batch 12, which proves that it uses the value of the search that was run.
    janela->edValor->setText(QStringLiteral("999"));
    Item(janela->Menus()->mnImprimir, "Dívidas Em Ajuizamento")->trigger();
    // Still the one message of the refused attempt, so this time the report was accepted without a
    // word.
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    ASSERT_EQ(previa.previas, 1);
    EXPECT_TRUE(previa.textos.contains(QStringLiteral("Inscrições a serem ajuizadas"))) << previa.textos.join(u'|').toStdString();
    // Looked for inside the joined texts, because more follows the dash on that line; the title
    // above is compared as a whole text.
    EXPECT_TRUE(previa.textos.join(u'|').contains(QStringLiteral("Lote: 12 -"))) << previa.textos.join(u'|').toStdString();
    TFabrica<IJanelasImpressao>::Remover();
    janela->close();
}

// Checks three effects of one print: the petition covers the whole list and not just the current
// process, the cursor returns to where it was, and D053 is filled for the debts of the listed
// processes.
TEST_P(MenusProcessosExecucao, PetitionPrintsTheListAndFreezesItsCdaValues)
{
    ASSERT_TRUE(CriarCamposContador());
    GravarLayout(902, 1000, QStringLiteral("Petição"), QStringLiteral("PROCESSO"));
    TPreviaMenus previa;
    TFabrica<IJanelasImpressao>::Registrar([&previa] { return std::make_unique<TJanelasImpressaoDe>(previa); });
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    PesquisarTodos(janela);
    // Placed on the second process on purpose. Printing walks the list, and a cursor left on the
    // first or last row could not be mistaken for this position.
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.at(1)));

    // Without PREX_PET nothing is printed.
    Item(janela->Menus()->mnImprimir, "Petição")->trigger();
    EXPECT_EQ(previa.previas, 0);
    // Set while the window is open, so the parameter has to be read at each print; the second
    // trigger works without opening the window again.
    Parametro(QStringLiteral("PREX_PET"), QStringLiteral("902"));
    Item(janela->Menus()->mnImprimir, "Petição")->trigger();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    ASSERT_EQ(previa.previas, 1);
    // Only the texts of the first page are kept, so all three numbers must be printed there. They
    // come from the PROCESSO field of the layout, one detail row per process.
    for (const char *numero : {"5000/2021", "5001/2021", "5002/2021"})
        EXPECT_TRUE(previa.textos.contains(QString::fromLatin1(numero))) << numero << previa.textos.join(u'|').toStdString();
    EXPECT_EQ(janela->Processos().Valor(QStringLiteral("ID_EXECUCAO")).toInt(), processos.at(1));
    // Six is the three processes of the fixture times their two debts, so no debt may be left
    // without a value in D053.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D053 is not null and ID_EXECUCAO in "
                                     "(%1, %2, %3)")
                          .arg(processos.at(0))
                          .arg(processos.at(1))
                          .arg(processos.at(2))),
              6);
    TFabrica<IJanelasImpressao>::Remover();
    janela->close();
}

} // namespace

// Runs every test of the fixture once per server returned by ServidoresDeTeste, with the server's
// name in the name of the test, so a failure shows which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Servidores, MenusProcessosExecucao, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
