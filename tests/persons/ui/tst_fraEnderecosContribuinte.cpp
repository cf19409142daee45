// The taxpayer register's address page, offscreen on both servers: the
// lock by BLOEDEND, the lookups and what the save writes.

#include "../PessoasTeste.h"

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Configuracao.h"
#include "DialogosTeste.h"
#include "Parametros.h"
#include "ServidorHttpTeste.h"
#include "WebServiceCEP.h"
#include "fraDetalhesContribuinte.h"
#include "fraEnderecosContribuinte.h"
#include "frmCadPessoaContribuinte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTabWidget>
#include <QTcpServer>
#include <QTimer>

#include <memory>

namespace {

// The public postal-code service's answer for a street of the test
// municipality.
const QByteArray enderecos_RespostaCep = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><webservicecep><resultado>1</resultado>"
    "<resultado_txt>sucesso - cep completo</resultado_txt><uf>ZZ</uf><cidade>VILA SÃO TESTE</cidade>"
    "<bairro>CENTRO</bairro><tipo_logradouro>Rua</tipo_logradouro><logradouro>DAS PALMEIRAS</logradouro>"
    "</webservicecep>");

// Drives the address page through its own buttons and reads the result from the widgets and from
// the database. SetUp points the postal-code lookup at a local HTTP server and NovaJanela replaces
// the other pickers with scripted answers, so a click on btnBuscar finishes without a user. What
// the page asks in boxes is answered from the queues of TDialogosTeste, which a test must fill
// before the click that raises the box. The page keeps one TGrupo for the main address and one for
// delivery, and the save turns them into one or two ROJ_ENDERECO rows.
class EnderecosContribuinte : public TTestePessoas
{
protected:
    void SetUp() override
    {
        // The base goes first because the parameter and the street below are written to the
        // database it prepares.
        TTestePessoas::SetUp();
        TWebServiceCEP::Liberar();
        FPasta = PastaTemporariaTeste(QStringLiteral("enderecos"));
        FChave = std::make_unique<TVariavelAmbiente>("KOLT_CHAVE_SEGREDOS", FPasta->filePath(QStringLiteral("chave")));
        // Saved before the first ASSERT: a fatal failure in SetUp skips the test body but still
        // runs TearDown, which puts this value back.
        FCaminhoAnterior = Info.Caminho;
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        QFile arquivo(QDir(Info.Caminho).filePath(QLatin1String(NomeArquivoConfiguracao)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // Both sources get the same local address, so whichever one CONSUCEP selects, the request
        // stays on this machine.
        arquivo.write(QStringLiteral("[Servicos]\r\nCEPCorreios=%1\r\nCEPPublico=%1\r\n").arg(FServico.Url()).toUtf8());
        arquivo.close();
        ASSERT_TRUE(NovoParametro(QStringLiteral("UVEZ"), QStringLiteral("CONSUCEP"), QStringLiteral("Consulta CEP"),
                                  QStringLiteral("N"), 1, 0, QStringLiteral("1"), QStringLiteral("S"), QString(),
                                  QString(), QString(), QString()));
        // The row gets only its number and name, so L007, the postal code, starts out unset. The
        // lock test depends on that gap: it is what lets a street lookup leave the postal code
        // open.
        Banco().Executar(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L004) values (7, 'DOS IPES')"));
        // Stands in for the box that asks the kind and document of a new person, which btnNovo
        // would otherwise open and wait on.
        TFabrica<IEscolhaTipoContribuinte>::RegistrarChamada([](int, int, int, int, const QString &) {
            TSelTPContribuinte t;
            t.TPEntidade = 2;
            t.Documento = CpfA;
            return t;
        });
    }
    void TearDown() override
    {
        // The global state goes back before the base teardown: the factory, the lookup instance,
        // the path and the flag are shared by the whole process and would leak into the next test.
        TFabrica<IEscolhaTipoContribuinte>::Remover();
        TWebServiceCEP::Liberar();
        Info.Caminho = FCaminhoAnterior;
        Info.UsaRojPessoa = false;
        TTestePessoas::TearDown();
    }

    // Turns the lock on by flag and parameter together. The test calls it before NovaJanela, so
    // the window is built and put into insertion with both already in place.
    void Bloquear()
    {
        Info.UsaRojPessoa = true;
        ASSERT_TRUE(NovoParametro(QStringLiteral("UVEZ"), QStringLiteral("BLOEDEND"), QStringLiteral("Bloqueia"),
                                  QStringLiteral("C"), 1, 0, QStringLiteral("S"), QStringLiteral("S"), QString(),
                                  QString(), QString(), QString()));
    }

    // A new person in a window with the pickers scripted.
    std::unique_ptr<TfrmCadPessoaContribuinte> NovaJanela()
    {
        // Rights and pickers are set before btnNovo is clicked, because that click already starts
        // the insertion under them. The person's name is typed last, into the new record.
        auto janela = std::make_unique<TfrmCadPessoaContribuinte>();
        TDireitosContribuinte d = janela->Direitos();
        d.Gerencia = true;
        janela->DefinirDireitos(d);
        TfraEnderecosContribuinte::TPesquisas pesquisas;
        // IDLogra 7 is the street inserted by SetUp, so a save can find its row. No postal code is
        // filled in here, unlike the property picker below.
        pesquisas.Logradouro = [] {
            TEndLogra l;
            l.Cancelado = false;
            l.TPLogra = 901;
            l.IDLogra = 7;
            l.Logradouro = QStringLiteral("DOS IPES");
            l.Bairro = QStringLiteral("JARDIM");
            l.IDMunicipio = 9800001;
            l.Municipio = QStringLiteral("VILA SÃO TESTE");
            l.UF = QStringLiteral("ZZ");
            return l;
        };
        // Brings its own number, 300, and postal code, so a group filled by it is complete without
        // typing.
        pesquisas.Imovel = [] {
            TEndImovel i;
            i.Cancelado = false;
            i.TPLogra = 901;
            i.IDLogra = 7;
            i.Logradouro = QStringLiteral("DOS IPES");
            i.Numero = QStringLiteral("300");
            i.Bairro = QStringLiteral("JARDIM");
            i.IDMunicipio = 9800001;
            i.Municipio = QStringLiteral("VILA SÃO TESTE");
            i.UF = QStringLiteral("ZZ");
            i.CEP = QStringLiteral("09000000");
            return i;
        };
        pesquisas.Municipio = [] { return TSelMunicipio(); };
        // False means that the picker was cancelled; the TInfoEnd is left untouched.
        pesquisas.Externo = [](TInfoEnd &) { return false; };
        janela->fraEnderecos->DefinirPesquisas(pesquisas);
        janela->btnNovo->click();
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // the window.
        EXPECT_EQ(janela->Acao(), QStringLiteral("Inserir"));
        janela->fraDetalhes->edtNomeRazao->setText(QStringLiteral("ANA DE SOUZA"));
        return janela;
    }

    // isEnabledTo stops below the page, so the answer depends on the control and the containers
    // between them, not on whether the page or the window is enabled at that moment.
    static bool Aberto(TfraEnderecosContribuinte &pagina, QWidget *controle)
    {
        return controle->isEnabledTo(&pagina);
    }

    // Built with the fixture, before SetUp runs, because SetUp writes its Url into the
    // configuration file.
    TServidorHttpTeste FServico{200, enderecos_RespostaCep};
    std::unique_ptr<QTemporaryDir> FPasta;
    // Declared after FPasta so that it is destroyed first: the path it holds lies inside that
    // folder.
    std::unique_ptr<TVariavelAmbiente> FChave;
    QString FCaminhoAnterior;
};

// With BLOEDEND the register's texts open only after a postal-code lookup;
// a street lookup locks them again and opens the postal code of a street
// that has none, which the save writes into the street's row. "Mesmo para
// Entrega" saves one row for both roles.
TEST_P(EnderecosContribuinte, BloqueioPorBLOEDEND)
{
    Bloquear();
    TDialogosTeste dialogos;
    auto janela = NovaJanela();
    TfraEnderecosContribuinte &pagina = *janela->fraEnderecos;
    TfraEnderecosContribuinte::TGrupo &p = pagina.Principal;
    const QList<QWidget *> bloqueados{p.cbTipoLogradouro, p.edtLogradouro, p.edtBairro, p.edtMunicipio,
                                      p.edtUF, p.edtCEP};
    for (QWidget *w : bloqueados)
        EXPECT_FALSE(Aberto(pagina, w));
    // The house number is never part of the lock, as no street or postal code supplies it.
    EXPECT_TRUE(Aberto(pagina, p.edtNumero));

    // By postal code: the texts open and come from the service.
    dialogos.entradas.enqueue(QStringLiteral("01001000"));
    p.btnBuscar->click();
    for (QWidget *w : bloqueados)
        EXPECT_TRUE(Aberto(pagina, w));
    EXPECT_EQ(p.edtLogradouro->text(), QStringLiteral("DAS PALMEIRAS"));
    // The service answers "Rua" and the combo shows its own entry, RUA, so the kind is matched to
    // the list rather than copied.
    EXPECT_EQ(p.cbTipoLogradouro->currentText(), QStringLiteral("RUA"));
    // The answer holds only the state and city names, so this number has to be found from them.
    EXPECT_EQ(p.idMun, 9800001);
    EXPECT_EQ(p.tpEndEscolha, 0);

    // By street: locked again, the postal code open (the street has none).
    p.rbPesquisa[2]->setChecked(true);
    p.btnBuscar->click();
    for (QWidget *w : QList<QWidget *>{p.cbTipoLogradouro, p.edtLogradouro, p.edtBairro, p.edtUF})
        EXPECT_FALSE(Aberto(pagina, w));
    EXPECT_TRUE(Aberto(pagina, p.edtCEP));
    // Differs from the 01001000 of the first lookup, so finding 12345678 in both tables proves
    // that the typed value was saved and not a leftover.
    p.edtCEP->setText(QStringLiteral("12345678"));
    p.edtNumero->setText(QStringLiteral("45"));
    pagina.ckbEntrega->setChecked(true);
    // Saving a picture does not create folders, so the path must exist first.
    QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
    janela->pgcPrincipal->setCurrentWidget(janela->fraEnderecos);
    janela->grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/frmCadPessoaContribuinte_enderecos_%1.png")
                            .arg(Postgres() ? QStringLiteral("Postgres") : QStringLiteral("Firebird")));

    dialogos.respostas.enqueue(true);   // the list again
    janela->btnSalvar->click();
    // A refused save stays out of Consultar, and the last message box is printed because it tells
    // why. The checks below would mean nothing without a save.
    ASSERT_EQ(janela->Acao(), QStringLiteral("Consultar")) << (dialogos.mensagens.isEmpty()
                                                                 ? std::string()
                                                                 : dialogos.mensagens.last().texto.toStdString());
    // Counted without a condition first, so a second row for delivery would show up even if the
    // first one were right.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ENDERECO")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ENDERECO where PRINCIPAL = 1 and ENTREGA = 1 "
                                    "and TP_END_ESCOLHA = 2 and ID_LOGRA = 7 and CEP = '12345678'")),
              1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select L007 from DRYX_LOGRA where REFERENCIAL = 7")).toString(),
              QStringLiteral("12345678"));
}

// Each group records the lookup that filled it; a cancelled lookup
// registers no address.
TEST_P(EnderecosContribuinte, EscolhaPorGrupo)
{
    TDialogosTeste dialogos;
    auto janela = NovaJanela();
    TfraEnderecosContribuinte &pagina = *janela->fraEnderecos;
    // Taken as a difference, because rows may be there before the test starts.
    const int enderecosAntes = Contar(QStringLiteral("select count(*) from DRYX_ENDERECOS"));
    pagina.Principal.rbPesquisa[3]->setChecked(true);
    pagina.Principal.btnBuscar->click();    // the outside picker, cancelled
    pagina.Principal.rbPesquisa[0]->setChecked(true);
    // No entry is queued yet, which is how the box gets its cancel.
    pagina.Principal.btnBuscar->click();    // the postal-code box, cancelled
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from DRYX_ENDERECOS")), enderecosAntes);
    EXPECT_TRUE(pagina.Principal.edtLogradouro->text().isEmpty());

    // Typed with punctuation, so the lookup has to cope with 01.001-000 as well as with plain
    // digits.
    dialogos.entradas.enqueue(QStringLiteral("01.001-000"));
    pagina.Principal.btnBuscar->click();
    pagina.Principal.edtNumero->setText(QStringLiteral("10"));
    pagina.Principal.edtCEP->setText(QStringLiteral("01001000"));
    // The result tells the two states apart: 2 with only the main group filled, 3 once delivery is
    // filled as well.
    EXPECT_EQ(pagina.checkEnderecos(), 2) << "the delivery group is empty";
    pagina.Entrega.rbPesquisa[1]->setChecked(true);
    pagina.Entrega.btnBuscar->click();
    EXPECT_EQ(pagina.checkEnderecos(), 3);

    dialogos.respostas.enqueue(true);
    janela->btnSalvar->click();
    ASSERT_EQ(janela->Acao(), QStringLiteral("Consultar")) << (dialogos.mensagens.isEmpty()
                                                                 ? std::string()
                                                                 : dialogos.mensagens.last().texto.toStdString());
    // ckbEntrega stays unticked here, so each group gets its own row. The query returns the column
    // itself, not a count: 0 for the postal-code lookup of the main group.
    EXPECT_EQ(Contar(QStringLiteral("select TP_END_ESCOLHA from ROJ_ENDERECO where PRINCIPAL = 1 and ENTREGA = 0")),
              0);
    EXPECT_EQ(Contar(QStringLiteral("select TP_END_ESCOLHA from ROJ_ENDERECO where PRINCIPAL = 0 and ENTREGA = 1")),
              1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NR_ENDERECO from ROJ_ENDERECO where ENTREGA = 1")).toString(),
              QStringLiteral("300"));
}

// The window answers while a postal-code lookup waits, with its search
// button off: the clerk may close it meanwhile, and the answer, when it
// comes, touches nothing of it.
TEST_P(EnderecosContribuinte, JanelaFechadaDuranteAConsultaDoCep)
{
    TDialogosTeste dialogos;
    // The window is released from its unique_ptr because it will delete itself during the click;
    // the QPointer turns null when that happens. The reference to its group dies with it and must
    // not be used after the click.
    const QPointer<TfrmCadPessoaContribuinte> janela(NovaJanela().release());
    TfraEnderecosContribuinte::TGrupo &principal = janela->fraEnderecos->Principal;
    principal.rbPesquisa[0]->setChecked(true);
    dialogos.entradas.enqueue(QStringLiteral("01001000"));
    // The last value, 800, is well above the 200 ms of the timer below, so the timer fires while
    // the answer is still outstanding.
    FServico.Responder({200, enderecos_RespostaCep, {}, 800});
    // Starts as true so that a timer that never fires fails the test instead of passing it.
    bool ligadoNaEspera = true;
    // The locals can be captured by reference because the click below does not return until the
    // lookup ends. The button is read before deleteLater, while the group still exists.
    QTimer::singleShot(200, janela.data(), [&janela, &principal, &ligadoNaEspera] {
        ligadoNaEspera = principal.btnBuscar->isEnabled();
        janela->deleteLater();
    });
    principal.btnBuscar->click();
    EXPECT_FALSE(ligadoNaEspera) << "a busca podia ser pedida de novo durante a espera";

    EXPECT_TRUE(janela.isNull()) << "a janela não foi fechada durante a consulta";
    // The lookup belongs to the shared instance, not to the window, so it still ends in success
    // after the window is gone.
    EXPECT_TRUE(TWebServiceCEP::Instancia().Status());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // Does nothing when the window is gone, and frees it when the expectation above failed.
    delete janela.data();
}

// The postal-code lookup offline, from either source: one message box, in
// Portuguese, and the person typed stays as it was.
TEST_P(EnderecosContribuinte, CepForaDoArUmaMensagem)
{
    // Listening on a free port and closing it again yields an address where nothing answers, so
    // the connection is refused at once without leaving the machine.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const QString fechado = QStringLiteral("http://127.0.0.1:%1/cep").arg(livre.serverPort());
    livre.close();
    QFile arquivo(QDir(Info.Caminho).filePath(QLatin1String(NomeArquivoConfiguracao)));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QStringLiteral("[Servicos]\r\nCEPCorreios=%1\r\nCEPPublico=%1\r\n").arg(fechado).toUtf8());
    arquivo.close();

    for (const char *fonte : {"1", "0"}) {
        SCOPED_TRACE(fonte);
        Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '%1' where MODULO = 'UVEZ' and "
                                        "PARAMETRO = 'CONSUCEP'")
                             .arg(QLatin1String(fonte)));
        // Comes after the new addresses and the changed parameter, so that the next lookup starts
        // from a fresh instance.
        TWebServiceCEP::Liberar();
        // A new one per round, so the count of messages starts from zero for each source.
        TDialogosTeste dialogos;
        std::unique_ptr<TfrmCadPessoaContribuinte> janela = NovaJanela();
        TfraEnderecosContribuinte::TGrupo &principal = janela->fraEnderecos->Principal;
        principal.rbPesquisa[0]->setChecked(true);
        dialogos.entradas.enqueue(QStringLiteral("01001000"));
        principal.btnBuscar->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Erro"));
        EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Não há conexão com a internet."));
        EXPECT_TRUE(principal.edtLogradouro->text().isEmpty());
        EXPECT_EQ(janela->Acao(), QStringLiteral("Inserir"));
        EXPECT_EQ(janela->fraDetalhes->edtNomeRazao->text(), QStringLiteral("ANA DE SOUZA"));
        // Leaves the insertion before the window is destroyed at the end of the round.
        janela->btnCancelar->click();
    }
}

// Runs each test above once per server in the list; without this line the parameterised tests
// would have no instances.
INSTANTIATE_TEST_SUITE_P(Servidores, EnderecosContribuinte, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
