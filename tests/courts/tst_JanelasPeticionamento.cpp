#include "AcessosTeste.h"
#include "AmbienteTribunal.h"
#include "AutoridadeTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConfiguracaoAjuizamento.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "EntreguesTeste.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "JanelasPeticionamento.h"
#include "PaginaPartesProcesso.h"
#include "ServicosPeticionamento.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "PartesProcesso.h"
#include "PdfUmaPagina.h"
#include "PeticionamentoIntermediario.h"
#include "Sessoes.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"
#include "ZipArquivo.h"
#include "dmExecucaoPrazo.h"
#include "frmIntimacoesPrazo.h"
#include "frmNovoPeticionamentoIntermediario.h"
#include "frmPerfisPeticionamento.h"
#include "frmSelecionarPDF.h"
#include "frmTimelineExecucao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTimer>

#include "CheckColuna.h"

#include <gtest/gtest.h>

#include <iostream>

// The petition editor, the petition profiles, the PDF picker, the execution
// timeline and the reminders window, driven offscreen on each server.

namespace {

// Process numbers are stored as 20 bare digits, while messages show them punctuated: CNJ2 is
// expected back as 1500223-45.2024.8.26.0053, cut into groups of 7, 2, 4, 1, 2 and 4 digits.
const QString CNJ1 = QStringLiteral("15001234520248260053");
const QString CNJ2 = QStringLiteral("15002234520248260053");
const QString CNJ3 = QStringLiteral("15003234520248260053");
// SetUp inserts this id in KOLT_TJSP_TIPOSDIVERSAS and EscolherTipo looks it up. The intermediate
// profile test writes the same 88 as a literal in its SQL, so the two must change together.
constexpr int TipoDiverso = 88;

// A modal run that must not open: closes whatever opened and fails.
void janpet_NaoDeveAbrir(QObject *contexto)
{
    // The timer belongs to contexto: when the test ends sooner and contexto is destroyed, it never
    // fires. If a modal window did open, its own event loop lets the timer run after 2 seconds,
    // and the test fails instead of hanging.
    QTimer::singleShot(2000, contexto, [] {
        if (QWidget *janela = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a window opened: " << janela->objectName().toStdString();
            // Closing the window ends its modal run, so the blocked call returns and the test can
            // finish.
            janela->close();
        }
    });
}

// Ctrl+A in a date editor: what is typed next replaces the whole text.
void SelecionarTudo(QWidget *campo)
{
    // The events can live on the stack because sendEvent delivers them before it returns and does
    // not take ownership; postEvent would need heap objects.
    QKeyEvent pressionar(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QKeyEvent soltar(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(campo, &pressionar);
    QApplication::sendEvent(campo, &soltar);
}

} // namespace

// Shared ground for the window tests, run against the database server given as the test parameter.
// Tests prepare rows through FDados and Execucao, choose files through FArquivosEscolhidos, and
// read the outcome from FDialogos and Contar.
class JanelasPeticionamento : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the rows written further down need the test
        // database.
        TesteJanela<TesteBanco>::SetUp();
        // A full copy, taken before a test can alter Info; the initial profile test, for one,
        // changes Info.Cliente.Estado.
        FInfo = Info;
        EntrarComo(5, QStringLiteral("ANA"), {});
        // The access keys held by the session's user. EditorSemAcessoNaoAbre empties this list to
        // provoke the refusal.
        FAcessos = std::make_unique<TAcessosTeste>(
            QStringList{TfrmNovoPeticionamentoIntermediario::ChaveAcesso, QStringLiteral("KOLT_GERE_PERPET"),
                        QStringLiteral("KOLT_GERE_LEMBPEXE"), QStringLiteral("KOLT_PESQ_DOCOC")});
        Sessoes().open();
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        GravarConfiguracao(1, QStringLiteral("53"));
        GravarConfiguracao(5, QStringLiteral("7750"));
        GravarConfiguracao(6, QStringLiteral("Município de Exemplo"));
        // The profiles and layouts the windows list are the tests' own.
        SemPerfilEntregue(AliasPadrao);
        // Attorney 7 is the logged one and gets petitions accepted; attorney 8 is the one
        // Servicos() has the court refuse.
        Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO) values (7, 'Dra. Ana', 'S')"));
        Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO) values (8, 'Dr. Beto', 'S')"));
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_TJSP_TIPOSDIVERSAS (ID_TIPO, DS_TIPO, EXIBIR) values (:T, 'Juntada', 1)"),
                    {{QStringLiteral("T"), TipoDiverso}});
        // The logged attorney is 7 in every test, whoever the execution belongs to.
        // RegistroAbreAsJanelas relies on the difference, with executions of attorney 8.
        TFabrica<IProcuradorLogado>::RegistrarChamada([] { return 7; });
        // Escolhas() hands out a reference to shared settings, so the originals are copied before
        // the lines below overwrite them.
        FEscolhasOriginais = TfrmNovoPeticionamentoIntermediario::Escolhas();
        TEscolhasPeticao &escolhas = TfrmNovoPeticionamentoIntermediario::Escolhas();
        // The window asks for its services through this call, and each call builds a new set. The
        // lambda holds this, so it must not stay registered once the fixture is gone.
        escolhas.Servicos = [this] { return Servicos(); };
        // The list is read when the window asks for files, not now, so a test may fill
        // FArquivosEscolhidos any time before that. Left empty, it acts as a picker closed without
        // a choice.
        escolhas.ArquivosPDF = [this](QWidget *, bool) { return FArquivosEscolhidos; };
        // -1 means that no profile was chosen, the same answer the profile pickers give when
        // closed.
        escolhas.Perfil = [](QWidget *) { return -1; };
        escolhas.Formula = [](QWidget *) { return 0; };
    }
    // Undoes SetUp while the fixture's members still exist, and leaves the base class for last
    // because it was set up first.
    void TearDown() override
    {
        // A refused step often shows only as a message text, so a failing test prints all that
        // were collected; a passing one stays quiet.
        if (HasFailure())
            for (const auto &mensagem : FDialogos.mensagens)
                std::cerr << "mensagem: " << mensagem.titulo.toStdString() << " | " << mensagem.texto.toStdString() << "\n";
        // Drops the lambdas that point at this fixture; the next test would otherwise start from
        // settings bound to a destroyed object.
        TfrmNovoPeticionamentoIntermediario::Escolhas() = FEscolhasOriginais;
        TFabrica<IProcuradorLogado>::Remover();
        Sessoes().close();
        // The access list and the court environment are released by hand, so that they are gone
        // before the base class tears down; as plain members they would outlive that call.
        FAcessos.reset();
        FAmbiente.reset();
        Info = FInfo;
        TesteJanela<TesteBanco>::TearDown();
    }

    // Creates an execution with one debtor and returns its id. All of them are made with the same
    // number and year, 1500 and 2024, so tests tell them apart by the returned id or by cnj.
    int Execucao(const QString &cnj, int procurador, bool eletronico = true)
    {
        const int execucao = FDados.Execucao(2, QStringLiteral("1500"), 2024);
        FDados.AlterarExecucao(execucao, QStringLiteral("PROCESSO_CNJ"), cnj);
        FDados.AlterarExecucao(execucao, QStringLiteral("ELETRONICO"), eletronico ? 1 : 0);
        FDados.AlterarExecucao(execucao, QStringLiteral("ID_PROCURADOR"), procurador);
        FDados.ParteProcesso(execucao, 1, FDados.Pessoa(QStringLiteral("Maria Devedora")), 1);
        return execucao;
    }

    // Starts from the program's standard services and replaces those that would reach the real
    // court, a real certificate or the clock. Services not replaced here keep their standard
    // behaviour.
    TServicosPeticionamento Servicos()
    {
        TServicosPeticionamento s = TServicosPeticionamento::Padrao();
        // The client speaks the São Paulo protocol but is pointed at the local court's address.
        // Ownership passes to the caller through the reference, and true reports that a client was
        // made.
        s.CriarCliente = [this](std::unique_ptr<TTJWebService> &cliente) {
            auto sp = std::make_unique<TTJSPWebService>(FTribunal.Url());
            // A short deadline, so that a request left unanswered ends the test in seconds.
            sp->setPrazoRespostaSegundos(5);
            cliente = std::move(sp);
            return true;
        };
        // The court refuses the petitions of attorney 8.
        s.ValidarProcurador = [this](int procurador) {
            // Validation itself succeeds for attorney 8 as well: the failure is armed in the court
            // and appears when the petition is sent. In a batch of attorneys 7, 8 and 7 the third
            // petition must pass, so the refusal must not outlast the second.
            if (procurador == 8)
                FTribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
            return 7;
        };
        s.ProcuradorLogado = [] { return 7; };
        s.CertificadoInstituicao = [] { return TAutoridadeTeste::Instituicao(); };
        s.CertificadoProcurador = [] { return TAutoridadeTeste::Procurador(); };
        // Waiting returns at once, so pauses between requests cost the tests no time.
        s.Esperar = [](int) {};
        return s;
    }

    // A PDF file on disk.
    QString ArquivoPDF(const QString &nome, const QByteArray &conteudo)
    {
        // Writes into the test environment's folder and returns the full path. The bytes are
        // written as given, which lets a test add a signature marker or make the file too large.
        const QString caminho = QDir(FAmbiente->Pasta()).filePath(nome);
        QFile arquivo(caminho);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns one.
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(conteudo);
        return caminho;
    }

    // The miscellaneous type chosen in the class box.
    static void EscolherTipo(TfrmNovoPeticionamentoIntermediario &janela)
    {
        // The type id sits in the role after UserRole, so findData must be told which role to
        // search. It gives -1 when the type is absent, which the next line turns into a failure.
        const int indice = janela.cbClasse->findData(TipoDiverso, Qt::UserRole + 1);
        ASSERT_GE(indice, 0);
        janela.cbClasse->setCurrentIndex(indice);
        // Setting the index from code does not emit activated(), the signal of a user's own
        // choice, so the window's handler is called directly.
        janela.ClasseEscolhida();
    }

    void Capturar(QWidget &janela, const QString &nome)
    {
        // Grows the window to at least 720 by 560 and never shrinks it: 600 by 700 becomes 720 by
        // 700, while 900 by 700 stays as it is.
        janela.resize(janela.size().expandedTo(QSize(720, 560)));
        // The class name is required here: this method hides the inherited one, and an unqualified
        // call would recurse without end.
        TesteJanela<TesteBanco>::Capturar(janela, nome);
    }

    // Meant for count(*) queries; a null or non-numeric value would read as 0.
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // Takes the place of message boxes: mensagens and alertas collect what was shown, and
    // respostas is a queue of answers that a test fills before the question is asked.
    TDialogosTeste FDialogos;
    std::unique_ptr<TAcessosTeste> FAcessos;
    // The local court the client of Servicos() connects to. It is a plain member, so it is still
    // there while TearDown runs.
    TTribunalSPTeste FTribunal;
    TDadosTeste FDados{AliasPadrao};
    // What the replaced file picker returns; full paths, in the order in which they are to be
    // added.
    QStringList FArquivosEscolhidos;

private:
    TInfo FInfo;
    TEscolhasPeticao FEscolhasOriginais;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

// ---------------------------------------------------------------- Editor

TEST_P(JanelasPeticionamento, EditorSemAcessoNaoAbre)
{
    // Both entry points must refuse with a message and open nothing. Execution 1 is never created
    // here, so the refusal has to come without its row.
    FAcessos->chaves.clear();
    // Lives until the end of the test and so covers both calls below with one timer.
    QObject contexto;
    janpet_NaoDeveAbrir(&contexto);
    TfrmNovoPeticionamentoIntermediario::NovaPeticao({TLotePeticionamento{CNJ1, TDadosExecucao(1, 7, 0)}});
    TfrmNovoPeticionamentoIntermediario::PeticaoAvulsa(1, 7, CNJ1);
    // One message per call; two also proves that the second entry point checks access for itself.
    ASSERT_EQ(FDialogos.mensagens.size(), 2);
    for (const auto &mensagem : FDialogos.mensagens) {
        EXPECT_EQ(mensagem.titulo, QStringLiteral("Peticionamento Intermediário"));
        EXPECT_EQ(mensagem.texto, QStringLiteral("Usuário sem acesso para gerenciar peticionamento intermediário!"));
    }
}

// Sends one petition file to three executions, with the court refusing the second. The batch must
// carry on past the refusal, report it once at the end, and keep the window open.
TEST_P(JanelasPeticionamento, EditorTresExecucoesComASegundaRecusada)
{
    const QList<TLotePeticionamento> execucoes = {
        {CNJ1, TDadosExecucao(Execucao(CNJ1, 7), 7, 0)},
        {CNJ2, TDadosExecucao(Execucao(CNJ2, 8), 8, 0)},
        {CNJ3, TDadosExecucao(Execucao(CNJ3, 7), 7, 0)},
    };
    FArquivosEscolhidos = {ArquivoPDF(QStringLiteral("Peticao.pdf"), PdfUmaPagina(QStringLiteral("Petição")))};
    // The checks in the lambda run only if the window opens; without this flag, a window that
    // never appeared would let them be skipped unnoticed.
    bool aberta = false;
    QuandoAbrir<TfrmNovoPeticionamentoIntermediario>([&](TfrmNovoPeticionamentoIntermediario *janela) {
        aberta = true;
        EXPECT_TRUE(janela->windowTitle().endsWith(QStringLiteral(" - 3 processos selecionados")));
        EXPECT_TRUE(janela->rbDiversas->isChecked());
        // Scanned documents belong to one execution, so a batch of three does not offer them;
        // EditorArquivosEPedido checks the opposite for a single one.
        EXPECT_FALSE(janela->DDVisible());
        EscolherTipo(*janela);
        // With true, the file becomes the petition itself and its name, without the folder,
        // appears in the petition field. With false, as in EditorArquivosEPedido, a list of files
        // is added.
        janela->AdicionarArquivo(TfrmNovoPeticionamentoIntermediario::FontePDF, true);
        EXPECT_EQ(janela->edtArquivoPeticao->text(), QStringLiteral("Peticao.pdf"));
        Capturar(*janela, QStringLiteral("frmNovoPeticionamentoIntermediario"));
        janela->btnPeticionar->click();
        // After a batch with a refusal the window stays on screen, so reject() is needed to end
        // its modal run and let NovaPeticao return.
        EXPECT_TRUE(janela->isVisible());
        janela->reject();
    });
    TfrmNovoPeticionamentoIntermediario::NovaPeticao(execucoes);
    ASSERT_TRUE(aberta);
    for (const TLotePeticionamento &execucao : execucoes) {
        // ST_ENVIO = 1 marks a sent petition. Executions 1 and 3 must have one each and the
        // refused one none, which shows that the failure neither stopped the loop nor was stored
        // as a success.
        const int enviados = Contar(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = %1 "
                                                   "and ST_ENVIO = 1").arg(execucao.Dados.IDExecucao));
        EXPECT_EQ(enviados, execucao.NumeroProcesso == CNJ2 ? 0 : 1) << execucao.NumeroProcesso.toStdString();
    }
    // Failures of a batch arrive as a single alert with one line per failed process, not as one
    // message box each.
    ASSERT_EQ(FDialogos.alertas.size(), 1);
    const auto &alerta = FDialogos.alertas.first();
    EXPECT_EQ(alerta.titulo, QStringLiteral("Erros na geração de peticionamento intermediário"));
    EXPECT_EQ(alerta.campoChave, QStringLiteral("ID"));
    EXPECT_EQ(alerta.alturaAviso, 50);
    ASSERT_EQ(alerta.linhas.size(), 1);
    // Column 1 holds the process number in its punctuated form, converted from the bare digits of
    // CNJ2.
    EXPECT_EQ(alerta.linhas.first().value(1).toString(), QStringLiteral("1500223-45.2024.8.26.0053"));
}

// Walks the loose petition through its refusals in order: impossible date, missing protocol,
// missing type, then a successful save. Each step supplies just what the previous one lacked, so
// each message can be tied to one cause.
TEST_P(JanelasPeticionamento, EditorAvulsaConfereAntesDoModelo)
{
    const int execucao = Execucao(CNJ1, 7);
    FArquivosEscolhidos = {ArquivoPDF(QStringLiteral("Peticao.pdf"), PdfUmaPagina(QStringLiteral("Petição")))};
    bool aberta = false;
    QuandoAbrir<TfrmNovoPeticionamentoIntermediario>([&](TfrmNovoPeticionamentoIntermediario *janela) {
        aberta = true;
        EXPECT_TRUE(janela->pnlAvulsa->isVisible());
        // A loose petition is recorded, not sent, so the send button is hidden and the draft
        // button takes over as the save button.
        EXPECT_FALSE(janela->btnPeticionar->isVisible());
        EXPECT_EQ(janela->btnSalvarRascunho->text(), QStringLiteral("&Salvar"));
        // Typed dates: a real one is taken, an impossible one refused where typed.
        QDateTimeEdit *data = janela->dteDataPeticao;
        data->setFocus();
        SelecionarTudo(data);
        // Day, month and year typed without separators: 31 February 2024, a date that does not
        // exist.
        Digitar(data, QStringLiteral("31022024"));
        EXPECT_FALSE(ConfirmarDataDigitada(data));
        // The refused text is still in the editor, so it is selected again and the next digits
        // replace it.
        SelecionarTudo(data);
        Digitar(data, QStringLiteral("15032024"));
        EXPECT_TRUE(ConfirmarDataDigitada(data));
        EXPECT_EQ(DataDoCampo(data), QDate(2024, 3, 15));
        // A date without protocol: refused before any model step.
        FDialogos.mensagens.clear();
        janela->btnSalvarRascunho->click();
        // Guards the calls to last() below, which are not allowed on an empty list.
        ASSERT_FALSE(FDialogos.mensagens.isEmpty());
        EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("A data da petição e o número de protocolo devem ser preenchidos!"));
        EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Validar Preenchimento"));
        // A protocol but no type.
        janela->edtProtocolo->setText(QStringLiteral("WEB123"));
        // Date and protocol are now present, so validation gets as far as the missing type.
        janela->btnSalvarRascunho->click();
        EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Selecione o tipo ou classe da petição!"));
        // None of the refused saves may leave a row behind.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO")), 0);
        // The loose petition stored.
        EscolherTipo(*janela);
        janela->AdicionarArquivo(TfrmNovoPeticionamentoIntermediario::FontePDF, true);
        Capturar(*janela, QStringLiteral("frmNovoPeticionamentoIntermediario_avulsa"));
        janela->btnSalvarRascunho->click();
        // A successful save closes the window by itself, so no reject() is needed here.
        EXPECT_FALSE(janela->isVisible());
    });
    TfrmNovoPeticionamentoIntermediario::PeticaoAvulsa(execucao, 7, CNJ1);
    ASSERT_TRUE(aberta);
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Intermediária Avulsa"));
    // The stored row carries ST_ENVIO = 1 although nothing went to the court, and RASCUNHO = 3
    // sets it apart. The protocol is the one typed by hand.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where RASCUNHO = 3 and ST_ENVIO = 1 "
                                    "and NR_PROTOCOLO = 'WEB123' and ID_EXECUCAO = %1").arg(execucao)),
              1);
}

// Several files at once: those refused for size or signature are named
// together; "Documento Digitalizado" only for one execution outside a
// profile; "<Nenhum pedido específico>" clears the request kind.
TEST_P(JanelasPeticionamento, EditorArquivosEPedido)
{
    const int execucao = Execucao(CNJ1, 7);
    // Used without being shown: AdicionarArquivo and the petition model work on a hidden window,
    // once the model knows its execution.
    TfrmNovoPeticionamentoIntermediario janela;
    janela.Peticionamento().setIDExecucao(execucao);
    // The window's own set-up for one execution.
    TfrmNovoPeticionamentoIntermediario *embutida = TfrmNovoPeticionamentoIntermediario::Incorporar(nullptr, nullptr, 0);
    // An embedded editor leaves the buttons to its host, so its own panel is hidden. It was
    // created without a parent, so Qt will not delete it and the test does.
    EXPECT_FALSE(embutida->DDVisible());
    EXPECT_FALSE(embutida->pnlBotoes->isVisible());
    delete embutida;

    // One acceptable file and two to be refused: the second has a signature marker after its last
    // byte, the third is 9 header bytes plus 400000 more, or 400009 in all.
    FArquivosEscolhidos = {ArquivoPDF(QStringLiteral("Boa.pdf"), PdfUmaPagina(QStringLiteral("boa"))),
                           ArquivoPDF(QStringLiteral("Assinada.pdf"), PdfUmaPagina(QStringLiteral("x")) + "/adbe.pkcs7"),
                           ArquivoPDF(QStringLiteral("Grande.pdf"), QByteArray("%PDF-1.4\n") + QByteArray(400000, 'x'))};
    janela.AdicionarArquivo(TfrmNovoPeticionamentoIntermediario::FontePDF, false);
    // Two files are refused but one message is expected, with both names in the order in which
    // they were chosen.
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.first().titulo, QStringLiteral("Validar Tamanho e Assinatura"));
    EXPECT_EQ(FDialogos.mensagens.first().texto,
              QStringLiteral("Arquivo(s) não adicionado(s) por exceder(em) o tamanho máximo ou conter assinatura digital:\n"
                             "Assinada.pdf\nGrande.pdf"));
    // Refusal works file by file: Boa.pdf is kept although the other two of the same choice were
    // dropped.
    EXPECT_EQ(janela.Peticionamento().cdsArquivos().Quantidade(), 1);

    // The request kind.
    ExecutarSQL(AliasPadrao, QStringLiteral("$$update_or_insert(INTO KOLT_PETICIONAMENTO_TP (ID_TP_PETICIONAMENTO, "
                                            "DS_TP_PETICIONAMENTO, ST_TP_PETICIONAMENTO) VALUES (1, 'Pedido de Sobrestamento', 1) "
                                            "MATCHING (ID_TP_PETICIONAMENTO))$$"),
                {});
    // The request kind was written just before, so that the box of the window opened below can
    // find it by its id.
    QuandoAbrir<TfrmNovoPeticionamentoIntermediario>([](TfrmNovoPeticionamentoIntermediario *j) {
        j->cbPedido->setCurrentIndex(j->cbPedido->findData(1));
        EXPECT_EQ(j->Peticionamento().PedidoPeticionamento(), 1);
        // The first entry stands for no request kind. Moving back to it must reset the model to 0,
        // not leave the earlier 1 in place.
        j->cbPedido->setCurrentIndex(0);
        EXPECT_EQ(j->cbPedido->currentText(), QStringLiteral("<Nenhum pedido específico>"));
        EXPECT_EQ(j->Peticionamento().PedidoPeticionamento(), 0);
        // A single execution offers the scanned documents.
        EXPECT_TRUE(j->DDVisible());
        j->reject();
    });
    TfrmNovoPeticionamentoIntermediario::NovaPeticao({TLotePeticionamento{CNJ1, TDadosExecucao(execucao, 7, 0)}});
}

// ---------------------------------------------------------------- PDF picker

TEST_P(JanelasPeticionamento, SeletorPDF)
{
    // The aliases matter: Selecionar is told to take the key from the column ID and the content
    // from the column PDF. The ordering makes row 0 document 1 and row 2 document 3.
    const QString sql = QStringLiteral("SELECT ID_DOCUMENTO AS ID, DS_DOCUMENTO AS Documento, DOCUMENTO AS PDF "
                                       "FROM UVE_DOCUMENTO_DIGITALIZADO WHERE MODULO = :MODULO ORDER BY ID_DOCUMENTO");
    // With no rows the picker must answer with a message and an empty list. No QuandoAbrir is set
    // here, because no window is expected.
    EXPECT_TRUE(TfrmSelecionarPDF::Selecionar(QStringLiteral("ID"), QStringLiteral("PDF"), sql,
                                              {{QStringLiteral("MODULO"), QStringLiteral("KOLT")}})
                    .isEmpty());
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.first().texto, QStringLiteral("Não há arquivo PDF para selecionar!"));

    for (int id : {1, 2, 3})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_DOCUMENTO_DIGITALIZADO (ID_DOCUMENTO, DS_DOCUMENTO, TABELA, ID_REG_TABELA, "
                                   "MODULO, EXTENSAO, DOCUMENTO) values (:ID, :DS, 'KOLT_EXECUCAO', 1, 'KOLT', '.pdf', :PDF)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("DS"), QStringLiteral("Documento %1").arg(id)},
                     {QStringLiteral("PDF"), PdfUmaPagina(QStringLiteral("documento %1").arg(id))}});
    // The same query now finds three documents, so this time the window opens and is handled here.
    QuandoAbrir<TfrmSelecionarPDF>([this](TfrmSelecionarPDF *janela) {
        QItemSelectionModel *selecao = janela->grdPDF->selectionModel();
        const auto linha = [janela](int r) { return janela->grdPDF->model()->index(r, 0); };
        // Select without Clear adds to the selection, so both rows end up chosen. Row 2 is taken
        // first on purpose, to test the order of the result.
        selecao->select(linha(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selecao->select(linha(0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Capturar(*janela, QStringLiteral("frmSelecionarPDF"));
        janela->btnSelecionar->click();
    });
    const auto escolhidos = TfrmSelecionarPDF::Selecionar(QStringLiteral("ID"), QStringLiteral("PDF"), sql,
                                                          {{QStringLiteral("MODULO"), QStringLiteral("KOLT")}});
    ASSERT_EQ(escolhidos.size(), 2);
    // The result follows the order of selection, not of the grid: row 2 then row 0 gives documents
    // 3 and 1.
    EXPECT_EQ(escolhidos.at(0).first, QStringLiteral("3"));
    EXPECT_EQ(escolhidos.at(0).second,
              Banco().Valor(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTO_DIGITALIZADO where ID_DOCUMENTO = 3")).toByteArray());
    EXPECT_EQ(escolhidos.at(1).first, QStringLiteral("1"));
}

// ---------------------------------------------------------------- Profiles

TEST_P(JanelasPeticionamento, PerfilInicialConfereTudoJunto)
{
    // The client's state decides whether CDA layouts are required. It is set before NovoPerfil
    // because the form is arranged for the new profile there; TearDown restores it.
    Info.Cliente.Estado = QStringLiteral("SP");
    // Layout 501 is what the petition layout box offers; the successful save at the end picks it
    // by this id.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, DESCRICAO, TIPO, MODULO, "
                                            "ST_RELATORIO) values (501, 'Petição inicial', 1000, 'KOLT', 1)"),
                {});
    TfrmPerfisPeticionamento janela;
    // Qt reports a child as not visible while its window is hidden, so the visibility checks below
    // need the window shown. It is not modal, and the test keeps control.
    janela.show();
    janela.NovoPerfil(TfrmPerfisPeticionamento::moInicial);
    ASSERT_TRUE(janela.Ciclo().Inserindo());
    // For São Paulo the form starts with one CDA layout box per module; the single box stays
    // hidden until the check box is ticked.
    EXPECT_TRUE(janela.chkCDAUnico->isVisible());
    EXPECT_TRUE(janela.cbCDAModulo.first()->isVisible());
    EXPECT_FALSE(janela.cbLayoutCDA->isVisible());
    EXPECT_FALSE(janela.CicloSalvar());
    // Validation does not stop at the first error: three failed checks make one message with three
    // lines.
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.first().titulo, QStringLiteral("Validar Preenchimento"));
    EXPECT_EQ(FDialogos.mensagens.first().texto,
              QStringLiteral("Descrição não preenchida!\nLayout de Peticão não preenchido!\n"
                             "Todos os layouts de CDA dever ser preenchidos!"));
    // Ticking the box swaps the module boxes for the single one, and the last line of the next
    // message changes to match.
    janela.chkCDAUnico->setChecked(true);
    EXPECT_TRUE(janela.cbLayoutCDA->isVisible());
    EXPECT_FALSE(janela.cbCDAModulo.first()->isVisible());
    EXPECT_FALSE(janela.CicloSalvar());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.endsWith(QStringLiteral("Layout de CDA não preenchido!")));
    Capturar(janela, QStringLiteral("frmPerfisPeticionamento_inicial"));
    // Ends the unfinished insertion, so that NovoPerfil can start again from an empty form in the
    // same window.
    janela.CicloCancelar();

    // Outside São Paulo no CDA layout is required.
    Info.Cliente.Estado = QStringLiteral("RJ");
    janela.NovoPerfil(TfrmPerfisPeticionamento::moInicial);
    EXPECT_FALSE(janela.chkCDAUnico->isVisible());
    janela.edtDescricaoInicial->setText(QStringLiteral("Execução fiscal"));
    // With a description and a petition layout filled in and no CDA choice made, the save must
    // pass.
    janela.cbLayoutPeticao->setCurrentIndex(janela.cbLayoutPeticao->findData(501));
    ASSERT_TRUE(janela.CicloSalvar());
    // The join proves that both the profile and its initial detail row were written under the same
    // id; TP_PERFIL is 0 for initial profiles.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PETICIONA_PERFIS P join KOLT_PETICIONA_PERFIS_INI I "
                                    "on I.ID_PERFIL = P.ID_PERFIL where P.TP_PERFIL = 0 and I.ID_PETICAO = 501")),
              1);
    janela.close();
}

// Lists, chooses, edits and deletes profiles of both kinds. Each kind keeps its details in its own
// table, _INI or _INT, so the sample rows cover both.
TEST_P(JanelasPeticionamento, PerfisIntermediariosEExclusao)
{
    for (const auto &[id, tipo, nome] : {std::tuple{1, 0, "Inicial A"}, std::tuple{2, 1, "Intermediário B"}})
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) values (:I, :D, :T)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("D"), QString::fromUtf8(nome)}, {QStringLiteral("T"), tipo}});
    Banco().Executar(QStringLiteral("insert into KOLT_PETICIONA_PERFIS_INI (ID_PERFIL, ID_PETICAO, CDA_UNICO) values (1, 0, 0)"));
    // Type 88 with DIVERSA = 1 points at the miscellaneous type from SetUp, which is why the
    // editor later opens with rbDiversas checked.
    Banco().Executar(QStringLiteral("insert into KOLT_PETICIONA_PERFIS_INT (ID_PERFIL, TIPO_CLASSE, DIVERSA) values (2, 88, 1)"));
    // Takes an event type already in the database, whichever has the lowest positive id, so the
    // test depends on no particular one.
    const int tipoEvento = Banco().Valor(QStringLiteral("select min(ID_EVENTO_TIPO) from KOLT_EVENTOS_TIPOS where ID_EVENTO_TIPO > 0")).toInt();
    Banco().Executar(QStringLiteral("insert into KOLT_EVENTOS_PERFIS (ID_EVENTO_TIPO, ID_PERFIL) values (%1, 2)").arg(tipoEvento));

    // Each picker lists its kind only and answers -1 when closed.
    for (const auto &[modo, esperado] : {std::pair{TfrmPerfisPeticionamento::moInicial, 1},
                                         std::pair{TfrmPerfisPeticionamento::moIntermediario, 2}}) {
        // The handler must be set again in each round, because each call below opens a new window.
        QuandoAbrir<TfrmPerfisPeticionamento>([esperado](TfrmPerfisPeticionamento *janela) {
            EXPECT_EQ(janela->Perfis().Quantidade(), 1);
            EXPECT_EQ(janela->Perfis().Valor(QStringLiteral("ID_PERFIL")).toInt(), esperado);
            janela->close();
        });
        EXPECT_EQ(modo == TfrmPerfisPeticionamento::moInicial ? TfrmPerfisPeticionamento::SelecionarPerfilInicial()
                                                              : TfrmPerfisPeticionamento::SelecionarPerfilIntermediario(),
                  -1);
    }
    // With a single intermediate profile listed, it is already the current row, so the button
    // alone chooses it.
    QuandoAbrir<TfrmPerfisPeticionamento>([](TfrmPerfisPeticionamento *janela) { janela->btnSelecionar->click(); });
    EXPECT_EQ(TfrmPerfisPeticionamento::SelecionarPerfilIntermediario(), 2);

    // Saving the intermediate profile replaces its event links: none left.
    TfrmPerfisPeticionamento janela;
    janela.show();
    // Editing acts on the current record, so the profile is located first.
    janela.Perfis().Localizar(QStringLiteral("ID_PERFIL"), 2);
    ASSERT_TRUE(janela.CicloEditar());
    // Editing an intermediate profile embeds the petition editor in this window; the checks below
    // go through it.
    ASSERT_NE(janela.PetInter(), nullptr);
    EXPECT_FALSE(janela.PetInter()->DDVisible());
    EXPECT_TRUE(janela.PetInter()->rbDiversas->isChecked());
    // Unticks every event, so the link inserted above has to disappear when the profile is saved.
    for (int i = 0; i < janela.lstEventos->count(); ++i)
        janela.lstEventos->item(i)->setCheckState(Qt::Unchecked);
    // The model refuses a profile without a petition file.
    EXPECT_FALSE(janela.CicloSalvar());
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Salvar Perfil"));
    // The file goes straight into the embedded editor's model, with no picker. It supplies what
    // the refused save lacked.
    ASSERT_EQ(janela.PetInter()->Peticionamento().AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("P")),
                                                                          QStringLiteral("Modelo.pdf"), true, 0),
              TRetornoArquivo::ceSucesso);
    Capturar(janela, QStringLiteral("frmPerfisPeticionamento_intermediario"));
    ASSERT_TRUE(janela.CicloSalvar());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_EVENTOS_PERFIS where ID_PERFIL = 2")), 0);
    // The audit text holds both id and name, so this also checks that the description came through
    // the edit unchanged.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                    "'Editou o perfil de peticionamento de ID [2 - Intermediário B]'")),
              1);

    // Deleting profiles with detail rows.
    for (int id : {1, 2}) {
        ASSERT_TRUE(janela.Perfis().Localizar(QStringLiteral("ID_PERFIL"), id));
        // Deletion asks for confirmation, and the answer must be waiting before CicloExcluir is
        // called; one is queued for each profile.
        FDialogos.respostas.enqueue(true);
        EXPECT_TRUE(janela.CicloExcluir()) << id;
    }
    // All three tables must end up empty: deleting a profile takes its detail row with it.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PETICIONA_PERFIS")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PETICIONA_PERFIS_INI")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PETICIONA_PERFIS_INT")), 0);
    janela.close();
}

// ---------------------------------------------------------------- Timeline

TEST_P(JanelasPeticionamento, Timeline)
{
    // Builds a history from petitions and a subpoena, then checks which entries appear, in what
    // order, and which documents they open.
    const int execucao = Execucao(CNJ1, 7);
    // An initial filing never sent: no line.
    const QString peticao = QStringLiteral(
        "insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, ST_ENVIO, RASCUNHO, "
        "DT_HR_PROTOCOLO, NR_PROTOCOLO, ZIP_ENVIO) values (:ID, :E, :ST, :ENVIO, :R, :DT, :NR, :ZIP)");
    // ST_ENVIO is 0, so this petition must stay out of the timeline both now and in the fuller
    // list below. The missing archive is passed as a null that still carries its binary type.
    ExecutarSQL(AliasPadrao, peticao,
                {{QStringLiteral("ID"), 1}, {QStringLiteral("E"), execucao}, {QStringLiteral("ST"), 0},
                 {QStringLiteral("ENVIO"), 0}, {QStringLiteral("R"), 0},
                 {QStringLiteral("DT"), QDateTime(QDate(2024, 1, 5), QTime(10, 0))}, {QStringLiteral("NR"), QStringLiteral("X")},
                 {QStringLiteral("ZIP"), QVariant(QMetaType::fromType<QByteArray>())}});
    {
        // The extra scope destroys this first timeline before the rows for the second are written.
        TfrmTimelineExecucao vazia;
        vazia.Iniciar(execucao, 0);
        EXPECT_EQ(vazia.Lista().Quantidade(), 0);
        EXPECT_EQ(vazia.lblTitulo->text(), QStringLiteral("Não há peticionamentos ou intimações para formação da linha do tempo"));
    }
    // A sent intermediate petition whose archive holds a PDF and a zip with another.
    TZipArquivo interno;
    // The archive is built from the inside out: the inner zip is saved to bytes, which become an
    // ordinary entry of the outer one.
    interno.Adicionar(QStringLiteral("Interno.pdf"), PdfUmaPagina(QStringLiteral("interno")));
    TZipArquivo externo;
    externo.Adicionar(QStringLiteral("Peticao.pdf"), PdfUmaPagina(QStringLiteral("petição")));
    externo.Adicionar(QStringLiteral("Anexos.zip"), interno.Salvar());
    ExecutarSQL(AliasPadrao, peticao,
                {{QStringLiteral("ID"), 2}, {QStringLiteral("E"), execucao}, {QStringLiteral("ST"), 2},
                 {QStringLiteral("ENVIO"), 1}, {QStringLiteral("R"), 1},
                 {QStringLiteral("DT"), QDateTime(QDate(2024, 2, 5), QTime(10, 0))},
                 {QStringLiteral("NR"), QStringLiteral("WEB9")}, {QStringLiteral("ZIP"), externo.Salvar()}});
    // A subpoena awaiting acknowledgment, made available later.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_INTIMACAO (ID_INTIMACAO, ID_EXECUCAO, ST_INTIMACAO, ID_PROCURADOR, "
                               "DT_DISPONIBILIZACAO, DT_INTIMACAO) values (10, :E, 0, 7, :D, :I)"),
                {{QStringLiteral("E"), execucao}, {QStringLiteral("D"), QDateTime(QDate(2024, 3, 1), QTime(8, 0))},
                 {QStringLiteral("I"), QDateTime(QDate(2024, 1, 1), QTime(8, 0))}});

    QWidget aba;
    aba.resize(900, 700);
    aba.show();
    // The timeline becomes a child of aba, which destroys it at the end of the test; it must not
    // be deleted by hand.
    TfrmTimelineExecucao *timeline = TfrmTimelineExecucao::Incorporar(&aba, &aba, execucao, QStringLiteral("1500/2024"), 0);
    TConjuntoDados &lista = timeline->Lista();
    // Three rows exist for this execution, but the petition that was not sent is left out.
    ASSERT_EQ(lista.Quantidade(), 2);
    lista.Primeiro();
    EXPECT_EQ(lista.Valor(QStringLiteral("TIPO")).toString(), QStringLiteral("Intimação"));
    // The newest entry comes first, and a subpoena counts by the date it was made available. That
    // is 1 March, after the petition of 5 February; by DT_INTIMACAO, 1 January, it would have come
    // second.
    EXPECT_EQ(lista.Valor(QStringLiteral("DATA")).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    EXPECT_EQ(lista.Valor(QStringLiteral("DS_PEDIDO")).toString(), QStringLiteral("<Aguardando ciência>"));
    EXPECT_EQ(lista.Valor(QStringLiteral("ST_ENVIO")).toString(), QStringLiteral("Sem resposta"));
    EXPECT_TRUE(timeline->pcTimeline->isTabVisible(1));
    lista.Proximo();
    EXPECT_EQ(lista.Valor(QStringLiteral("NR_PROTOCOLO")).toString(), QStringLiteral("WEB9"));
    // Row 1 is the petition. Making it current in the grid is what selects the entry whose
    // documents are read next.
    timeline->grdLista->setCurrentIndex(timeline->grdLista->model()->index(1, timeline->grdLista->IndiceColuna(QStringLiteral("TIPO"))));
    // The inner zip is opened and its PDF listed next to the others; Anexos.zip itself does not
    // appear as a document.
    EXPECT_EQ(timeline->Documentos(), QStringList({QStringLiteral("Peticao.pdf"), QStringLiteral("Interno.pdf")}));
    Capturar(aba, QStringLiteral("frmTimelineExecucao"));

    // Only electronic processes take a loose petition.
    FDados.AlterarExecucao(execucao, QStringLiteral("ELETRONICO"), 0);
    // The process was electronic when the timeline opened and was changed just now, so the refusal
    // depends on the current value in the database.
    timeline->btnAdicionarPeticao->click();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Somente processos eletrônicos podem ter petição adicionada!"));
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Peticionamento Intermediário"));
}

// ---------------------------------------------------------------- Reminders

TEST_P(JanelasPeticionamento, LembretesSeletor)
{
    // An empty list, then an inactive reminder: both refused.
    bool aberta = false;
    // One visit to the window covers the whole life of a reminder: nothing to choose, a refused
    // save, a good save, deactivation and a refused choice.
    QuandoAbrir<TfrmIntimacoesPrazo>([&](TfrmIntimacoesPrazo *janela) {
        aberta = true;
        janela->btnSelecionar->click();
        EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Não há lembrete ativo cadastrado para selecionar!"));
        EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Selecionar lembrete"));
        // A new reminder without a name is refused.
        janela->btnNovo->click();
        // Page 1 is the form for a reminder; the button switches to it from the list.
        EXPECT_EQ(janela->pcPaginas->currentIndex(), 1);
        janela->btnSalvar->click();
        EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("É obrigatório o preenchimento do nome do lembrete."));
        EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Validar Campos"));
        janela->edtNome->setText(QStringLiteral("Contestação"));
        janela->edtPrazo->setValue(15);
        janela->edtIntervalo->setValue(3);
        janela->btnSalvar->click();
        // After the save, the list is already reloaded with the new reminder.
        EXPECT_EQ(janela->Lembretes().Quantidade(), 1);
        janela->btnInativar->click();
        // The list shows active reminders by default, so deactivating the only one empties it.
        EXPECT_EQ(janela->Lembretes().Quantidade(), 0);
        janela->chkInativos->setChecked(true);
        // With inactive reminders shown, the row is back and the same button now offers to
        // activate it.
        EXPECT_EQ(janela->btnInativar->text(), QStringLiteral("At&ivar"));
        Capturar(*janela, QStringLiteral("frmIntimacoesPrazo_lembretes"));
        janela->btnSelecionar->click();
        // The list has a row this time, so the message differs from the one for an empty list: the
        // reminder exists but is inactive.
        EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Somente lembretes ativos podem ser selecionados!"));
        janela->close();
    });
    // Closing the window without a valid choice gives -1, even though a reminder was created
    // meanwhile.
    EXPECT_EQ(TfrmIntimacoesPrazo::SelecionarPrazo(), -1);
    ASSERT_TRUE(aberta);
    // No condition is needed, since the window saved exactly one reminder.
    const int prazo = Banco().Valor(QStringLiteral("select ID_INTIMACAO_PRAZO from KOLT_INTIMACAO_PRAZO")).toInt();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                    "'Incluiu novo lembrete de execução. [%1] - Contestação'").arg(prazo)),
              1);
    // Active again, it is chosen with its name.
    TdmExecucaoPrazo().AtivaInativaPrazo(prazo, true);
    QuandoAbrir<TfrmIntimacoesPrazo>([](TfrmIntimacoesPrazo *janela) { janela->btnSelecionar->click(); });
    QString nome;
    // This overload also fills in the name; the id and the name must belong to the same reminder.
    EXPECT_EQ(TfrmIntimacoesPrazo::SelecionarPrazo(nome), prazo);
    EXPECT_EQ(nome, QStringLiteral("Contestação"));
}

TEST_P(JanelasPeticionamento, LembretesNoPainel)
{
    TdmExecucaoPrazo dm;
    dm.CadastrarPrazo(0, 10, 3, QStringLiteral("Manifestação"), QString());
    // CadastrarPrazo does not hand back the new id here; it is read from the same object
    // afterwards.
    const int prazo = dm.IDCadastrado();
    const int execucao = Execucao(CNJ1, 7);
    ASSERT_TRUE(dm.AdicionarExecucaoPrazo(prazo, execucao, 7));
    QWidget painel;
    painel.resize(1000, 500);
    painel.show();
    // Embedded in the panel, so the test goes on at once, with no modal run to handle.
    TfrmIntimacoesPrazo *prazos = TfrmIntimacoesPrazo::Create(&painel, &painel, QLatin1Char('#'), 7, 7);
    EXPECT_EQ(prazos->Processos().Quantidade(), 1);
    EXPECT_TRUE(prazos->chkNoPrazo->isChecked());
    EXPECT_FALSE(prazos->chkVencido->isChecked());
    EXPECT_TRUE(prazos->grdProcessos->Agrupada());
    Capturar(painel, QStringLiteral("frmIntimacoesPrazo_painel"));
    // Same attorneys, other filter: the process listed under '#' must not appear under '%'.
    prazos->Filtrar(QLatin1Char('%'), 7, 7);
    EXPECT_EQ(prazos->Processos().Quantidade(), 0);
    // The last class checked stays checked.
    prazos->chkVencido->click();
    EXPECT_TRUE(prazos->chkVencido->isChecked());
    // Removing the processes the header box ticked.
    ASSERT_TRUE(dm.AdicionarExecucaoPrazo(prazo, Execucao(CNJ2, 7), 7));
    // A process attached through dm does not show up by itself; filtering again reloads the list
    // and brings the total to 2.
    prazos->Filtrar(QLatin1Char('#'), 7, 7);
    ASSERT_EQ(prazos->Processos().Quantidade(), 2);
    // Returns the check box in the grid's header, which ticks or clears all rows at once.
    QCheckBox *caixa = CaixaSelecao(prazos->grdProcessos);
    ASSERT_TRUE(caixa);
    // Three clicks in all: tick, clear, tick again. The removal below therefore starts with both
    // rows selected, and the label is checked in both states.
    caixa->click();
    EXPECT_EQ(prazos->lblSelecionados->text(), QStringLiteral(" 2 lembretes selecionados"));
    caixa->click();
    EXPECT_EQ(prazos->lblSelecionados->text(), QStringLiteral(" Nenhum lembrete selecionado"));
    caixa->click();
    // Queued before the click, because the removal asks for confirmation.
    FDialogos.respostas.enqueue(true);
    prazos->btnRemover->click();
    EXPECT_EQ(prazos->Processos().Quantidade(), 0);
    // With the rows gone, the header box must not stay ticked, or it would claim a selection that
    // no longer exists.
    EXPECT_FALSE(caixa->isChecked());
    // Checks the table that links processes to reminders; the reminder itself is not expected to
    // go.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO_DETALHE")), 0);
}

// ---------------------------------------------------------------- The program's registration

// What the process window's items call, as the program registers it.
TEST_P(JanelasPeticionamento, RegistroAbreAsJanelas)
{
    RegistrarPeticionamentoIntermediario();
    // Registrations are global. The guard also runs when an ASSERT leaves the test early, so the
    // following tests do not inherit them.
    const auto remover = qScopeGuard([] {
        TFabrica<IPeticionamentoIntermediario>::Remover();
        TFabrica<IPeticaoAvulsa>::Remover();
        TFabrica<ILembreteProcessos>::Remover();
        TFabrica<ITimelineExecucao>::Remover();
    });
    // Both executions belong to attorney 8 while 7 is logged in, so the checks below can tell
    // which of the two was used.
    const int execucao = Execucao(CNJ1, 8);
    const int outra = Execucao(CNJ2, 8);

    // "Adicionar Petição Avulsa": the loose petition of the process with the logged attorney.
    bool avulsa = false;
    QuandoAbrir<TfrmNovoPeticionamentoIntermediario>([&](TfrmNovoPeticionamentoIntermediario *janela) {
        avulsa = true;
        EXPECT_TRUE(janela->Avulsa());
        EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Adicionar petição avulsa")));
        EXPECT_EQ(janela->Execucoes().first().NumeroProcesso, CNJ1);
        // The loose petition takes the logged attorney, 7, not the 8 stored on the execution.
        EXPECT_EQ(janela->Execucoes().first().Dados.IDProcurador, 7);
        janela->reject();
    });
    // Blocks until the lambda above has rejected the window.
    TFabrica<IPeticaoAvulsa>::Criar()->Executar(nullptr, execucao);
    EXPECT_TRUE(avulsa);

    // "Peticionamento Intermediário": one line per process, no subpoena.
    bool nova = false;
    QuandoAbrir<TfrmNovoPeticionamentoIntermediario>([&](TfrmNovoPeticionamentoIntermediario *janela) {
        nova = true;
        // An ASSERT inside a lambda leaves only the lambda; it is needed here because at(1) below
        // requires two entries.
        ASSERT_EQ(janela->Execucoes().size(), 2);
        EXPECT_EQ(janela->Execucoes().at(1).NumeroProcesso, CNJ2);
        EXPECT_EQ(janela->Execucoes().at(1).Dados.IDIntimacao, 0);
        janela->reject();
    });
    TFabrica<IPeticionamentoIntermediario>::Criar()->Executar(nullptr, {execucao, outra});
    EXPECT_TRUE(nova);

    // "Adicionar Lembrete": the reminder chosen, each process attached with its attorney.
    TdmExecucaoPrazo dm;
    // The reminder must exist before the picker opens, or its button would find nothing to choose.
    dm.CadastrarPrazo(0, 10, 3, QStringLiteral("Manifestação"), QString());
    QuandoAbrir<TfrmIntimacoesPrazo>([](TfrmIntimacoesPrazo *janela) { janela->btnSelecionar->click(); });
    TFabrica<ILembreteProcessos>::Criar()->Executar(nullptr, {execucao, outra});
    // Unlike the loose petition, a reminder keeps the attorney of each process, so both rows carry
    // 8.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO_DETALHE where ID_PROCURADOR = 8 "
                                    "and ID_INTIMACAO_PRAZO = %1").arg(dm.IDCadastrado())),
              2);

    // The timeline in the process window's tab.
    QWidget aba;
    // The timeline opens inside the given tab, not in a modal window, so no handler is prepared
    // and it is looked up among the children of aba.
    TFabrica<ITimelineExecucao>::Criar()->Executar(&aba, &aba, QStringLiteral("1500/2024"), execucao);
    auto *timeline = aba.findChild<TfrmTimelineExecucao *>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->IDExecucao(), execucao);
}

// Repeats every test above for each server that ServidoresDeTeste() returns; NomeServidorTeste
// supplies the suffix that tells the runs apart in the test report.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasPeticionamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
