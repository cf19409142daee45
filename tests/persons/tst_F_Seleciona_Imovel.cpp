/*
 * Drives the address picker TF_Seleciona_Imovel as a clerk would, on each test server. Some tests
 * go through TPegarImovel, which opens the window itself, so what to do inside it is handed to
 * QuandoAbrir before Executar. Others fill the arguments with Argumentos, open the window with
 * Abrir and work on its widgets directly. Both ways end in an address record whose code and texts
 * are compared. TDialogosTeste gathers the messages shown meanwhile, so a test can ask for one in
 * particular or for none.
 */
#include "EnderecosTeste.h"

#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "Enderecos.h"
#include "F_Seleciona_Imovel.h"
#include "F_Seleciona_Imovel_Inclui.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "PegarImovel.h"
#include "Parametros.h"
#include "SeletoresPessoas.h"
#include "ServidorHttpTeste.h"
#include "WebServiceCEP.h"
#include "Configuracao.h"
#include "AmbienteTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QImage>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes the picker available to TPegarImovel for the length of a test and gives the tests that
// need the window itself a short way to open it.
class F_Seleciona_Imovel : public TTesteEnderecos
{
protected:
    void SetUp() override
    {
        TTesteEnderecos::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no window is built without
        // a QApplication.
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
        // The picker window behind TPegarImovel, as the program registers it.
        TFabrica<ISeletorImovel>::RegistrarChamada(&TF_Seleciona_Imovel::SelecionaImovel);
    }

    void TearDown() override
    {
        // The registration is shared by the whole program; it is removed so that later tests do
        // not open this window through the factory.
        TFabrica<ISeletorImovel>::Remover();
        TTesteEnderecos::TearDown();
    }

    // The code decides where the window opens: a street code leads to the sections, an outside
    // code to the external tab. With Ambos, nothing loaded and the default -1, the tests below
    // expect the postal-code tab.
    static TArgumentosSelecaoImovel Argumentos(TTipo tipo, bool carregarTudo, int referencial = -1)
    {
        TArgumentosSelecaoImovel argumentos;
        argumentos.DataBaseName = AliasPadrao;
        argumentos.Titulo = QStringLiteral("Endereços");
        argumentos.TrabalharCom = tipo;
        argumentos.CarregarTudo = carregarTudo;
        argumentos.Referencial = referencial;
        return argumentos;
    }

    // Shown with show() and not exec(), so the test keeps control while the window is open. The
    // pending events are handled once before returning, so that the widgets are laid out and
    // visible when examined. The caller owns the window.
    static std::unique_ptr<TF_Seleciona_Imovel> Abrir(const TArgumentosSelecaoImovel &argumentos)
    {
        auto janela = std::make_unique<TF_Seleciona_Imovel>(argumentos);
        janela->show();
        QCoreApplication::processEvents();
        return janela;
    }

};

// Codes below 100000000 are streets of the client municipality, looked up
// among the sections; from 100000000 they are outside addresses.
TEST_P(F_Seleciona_Imovel, CodigoEscolheOndePosicionar)
{
    // An empty aviso means that the code must be found; the record then has to carry that same
    // code.
    struct TCaso {
        int referencial;
        const char *aba;
        const char *aviso;
    };
    // The first two codes sit on both sides of the limit and neither exists, so the tab and the
    // warning show which search was made: 99999999 is still a street, 100000000 already an outside
    // address. The last two are found, one on each side.
    const TCaso casos[] = {
        {99999999, "secoes", "O Logradouro especificado não foi encontrado ou foi inativado no cadastro."},
        {100000000, "externos", "O Endereço informado não foi encontrado."},
        {12, "secoes", ""},
        {100000002, "externos", ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.referencial);
        // Must exist before the window opens, since the warning comes up during the opening. A new
        // one for each case starts with no messages.
        TDialogosTeste dialogos;
        auto janela = Abrir(Argumentos(TTipo::Ambos, true, caso.referencial));
        QWidget *esperada = QString::fromUtf8(caso.aba) == QStringLiteral("secoes") ? janela->tsSecoes
                                                                                     : janela->tsExternos;
        EXPECT_EQ(janela->PageControl->currentWidget(), esperada);
        const QString aviso = QString::fromUtf8(caso.aviso);
        if (aviso.isEmpty()) {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(janela->Resultado().Codigo, caso.referencial);
        } else {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens.at(0).texto, aviso);
        }
    }
}

// The code is set to 12 beforehand, so the 0 at the end comes from the cancelling and is not just
// a starting value.
TEST_P(F_Seleciona_Imovel, CancelarZeraOReferencial)
{
    TPegarImovel pegar;
    pegar.SetReferencial(12);
    // The click is prepared first because Executar returns only when the window has closed.
    QuandoAbrir<TF_Seleciona_Imovel>([](TF_Seleciona_Imovel *janela) { janela->BT_Cancelar->click(); });
    EXPECT_FALSE(pegar.Executar());
    EXPECT_EQ(pegar.Referencial(), 0);
    EXPECT_TRUE(pegar.InfoEndereco().Logradouro.isEmpty());
    EXPECT_EQ(pegar.InfoEndereco().Codigo, 0);
}

TEST_P(F_Seleciona_Imovel, EscolherUmaSecao)
{
    TPegarImovel pegar;
    pegar.SetTrabalharCom(TTipo::Interno);
    QuandoAbrir<TF_Seleciona_Imovel>([](TF_Seleciona_Imovel *janela) {
        janela->chkBairroSecoes->click();   // off: every district
        ASSERT_FALSE(janela->chkBairroSecoes->isChecked());
        // Typed in lower case, while the street found is AVENIDA BRASIL: the search does not
        // depend on case.
        janela->edPesquisa->setText(QStringLiteral("brasil"));
        janela->btPesquisar->click();
        // With a single section listed there is no doubt about which one BT_Ok takes.
        ASSERT_EQ(janela->Secoes()->Quantidade(), 1);
        janela->BT_Ok->click();
    });
    EXPECT_TRUE(pegar.Executar());
    EXPECT_EQ(pegar.Referencial(), 12);
    EXPECT_EQ(pegar.InfoEndereco().Logradouro, QStringLiteral("AVENIDA BRASIL"));
    EXPECT_EQ(pegar.InfoEndereco().Bairro, QStringLiteral("TIBIRI"));
    EXPECT_EQ(pegar.InfoEndereco().DescPrefixo, QStringLiteral("AVENIDA"));
    EXPECT_EQ(pegar.InfoEndereco().Municipio, QStringLiteral("Santa Rita"));
    EXPECT_EQ(pegar.InfoEndereco().id_tp_Logradouro, -1);
}

// With the municipality check on, an outside address whose municipality the
// person register does not know cannot be chosen.
TEST_P(F_Seleciona_Imovel, VerificaROJRecusaMunicipioSemLigacao)
{
    struct TCaso {
        int codigo;
        bool aceita;
    };
    // Both addresses exist. The municipality of 100000002 has no link to the person register, that
    // of 100000001 has one.
    for (const TCaso caso : {TCaso{100000002, false}, TCaso{100000001, true}}) {
        SCOPED_TRACE(caso.codigo);
        TDialogosTeste dialogos;
        TArgumentosSelecaoImovel argumentos = Argumentos(TTipo::Externo, true, caso.codigo);
        argumentos.VerificaROJ = true;
        auto janela = Abrir(argumentos);
        // Nothing may be said during the opening, so that the one message counted further down
        // belongs to the click on BT_Ok.
        ASSERT_TRUE(dialogos.mensagens.isEmpty());
        EXPECT_TRUE(janela->pnLegenda->isVisible());
        janela->BT_Ok->click();
        // After a refusal the window has not been accepted, so result() differs from Accepted.
        EXPECT_EQ(janela->result() == QDialog::Accepted, caso.aceita);
        if (caso.aceita) {
            EXPECT_EQ(janela->Resultado().IDMunicipio, JoaoPessoa);
            EXPECT_EQ(janela->Resultado().Municipio, QStringLiteral("João Pessoa"));
        } else {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_TRUE(dialogos.mensagens.at(0).texto.contains(
                QStringLiteral("Município - Quebra de Ligação com a Tabela ROJ_MUNICIPIO")));
        }
    }
}

// With the municipality check on, the city cell of an outside address whose
// municipality the person register does not know is light green, darker
// when its row is selected; a linked one, or the check off, keeps the
// normal colours.
TEST_P(F_Seleciona_Imovel, CidadeSemLigacaoEmVerde)
{
    // Compared for equality with pixels of the painted grid below, so they must be exactly the
    // colours the window uses.
    const QColor claro(202, 241, 190);
    const QColor escuro(109, 220, 113);
    struct TCaso {
        int codigo;
        bool verificaROJ;
        bool verde;
    };
    // The third case repeats the unlinked address with the check off, which shows that the green
    // depends on the check and not on the address alone.
    for (const TCaso caso : {TCaso{100000002, true, true}, TCaso{100000001, true, false},
                             TCaso{100000002, false, false}}) {
        SCOPED_TRACE(testing::Message() << caso.codigo << " " << caso.verificaROJ);
        TDialogosTeste dialogos;
        TArgumentosSelecaoImovel argumentos = Argumentos(TTipo::Externo, true, caso.codigo);
        argumentos.VerificaROJ = caso.verificaROJ;
        auto janela = Abrir(argumentos);
        ASSERT_TRUE(dialogos.mensagens.isEmpty());
        TGradeKolt *grade = janela->grdExternos;
        const int linha = janela->Externos()->Linha();
        ASSERT_EQ(janela->Externos()->Valor(QStringLiteral("CODLOGRA")).toInt(), caso.codigo);
        // An invalid QColor stands for no colour of its own; the cell is then painted as usual.
        EXPECT_EQ(janela->CorCidade(linha, false), caso.verde ? claro : QColor());
        EXPECT_EQ(janela->CorCidade(linha, true), caso.verde ? escuro : QColor());

        // What the clerk sees: the colour inside the cell, right of its text.
        const QModelIndex cidade = grade->model()->index(grade->currentIndex().row(),
                                                         janela->Externos()->IndiceCampo(QStringLiteral("CIDADE")));
        // visualRect gives an empty rectangle for a cell that is not in view, and then there would
        // be no pixel to look at.
        const QRect celula = grade->visualRect(cidade);
        ASSERT_FALSE(celula.isEmpty());
        // Three pixels in from the right edge and at half height, which keeps the point off the
        // cell's border.
        const QPoint ponto(celula.right() - 3, celula.center().y());
        // Two pictures of the same point, first with the row selected and then without, because
        // the selection has a green of its own.
        grade->selectRow(cidade.row());
        const QColor selecionada = grade->viewport()->grab().toImage().pixelColor(ponto);
        grade->clearSelection();
        const QColor normal = grade->viewport()->grab().toImage().pixelColor(ponto);
        // Checked in both directions: the unlinked city must show the green and the other two
        // cases must not.
        EXPECT_EQ(selecionada == escuro, caso.verde);
        EXPECT_EQ(normal == claro, caso.verde) << normal.name().toStdString();
        if (caso.verde) {
            const QString pasta = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
            QDir().mkpath(pasta);
            // The selection was cleared for the second picture, so the row is selected again
            // before the window is saved. The server's suffix in the name keeps one run from
            // overwriting the other's image.
            grade->selectRow(cidade.row());
            EXPECT_TRUE(janela->grab().save(pasta + QStringLiteral("/seletor_endereco_sem_ligacao_%1.png")
                                                        .arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));
        }
    }
}

// Moving through the streets list puts the row's district in the district
// box; on the sections tab with "Bairro" off the box stays empty and
// disabled.
TEST_P(F_Seleciona_Imovel, BairroSegueALinhaAtual)
{
    TArgumentosSelecaoImovel argumentos = Argumentos(TTipo::Interno, true);
    // Without the sections, the street codes open on the streets tab.
    argumentos.MostraSecoes = false;
    auto janela = Abrir(argumentos);
    ASSERT_EQ(janela->PageControl->currentWidget(), janela->tsLogradouros);
    // The criteria are emptied before searching so that the list is not held to one district; the
    // count of two after the loop needs streets from both.
    janela->Limpar();
    janela->Pesquisar();
    TConjuntoDados *ruas = janela->Logradouros();
    ASSERT_GE(ruas->Quantidade(), 2);
    QSet<int> bairros;
    for (int linha = 0; linha < ruas->Quantidade(); ++linha) {
        // Takes the row number of the dataset, the same one used to read the row's district on the
        // next line.
        janela->grdLogradouros->IrParaLinhaOrigem(linha);
        // The edit role asks for the district's code, which is what the box keeps as the data of
        // its items.
        const int bairro = ruas->index(linha, ruas->IndiceCampo(QStringLiteral("BAIRRO"))).data(Qt::EditRole).toInt();
        bairros.insert(bairro);
        EXPECT_EQ(janela->cbBairroLogradouros->currentData().toInt(), bairro) << linha;
    }
    // Two different districts have passed, so the box really changed along the way; with one
    // alone, a box that stood still would pass too.
    EXPECT_EQ(bairros.size(), 2);

    auto secoes = Abrir(Argumentos(TTipo::Interno, true));
    ASSERT_EQ(secoes->PageControl->currentWidget(), secoes->tsSecoes);
    secoes->chkBairroSecoes->click();
    ASSERT_GE(secoes->Secoes()->Quantidade(), 2);
    // Going to the second row makes the current row change, which is the moment when the box could
    // wrongly be filled.
    secoes->grdSecoes->IrParaLinhaOrigem(1);
    // -1 is how a QComboBox tells that nothing is chosen.
    EXPECT_EQ(secoes->cbBairroSecoes->currentIndex(), -1);
    EXPECT_FALSE(secoes->cbBairroSecoes->isEnabled());
}

// The postal-code tab resolves the address on another connection than the
// window's, and the record carries the id the program's lookup gives.
TEST_P(F_Seleciona_Imovel, CEPResolvidoNumaConexaoPropria)
{
    TDialogosTeste dialogos;
    auto janela = Abrir(Argumentos(TTipo::Ambos, false));
    EXPECT_EQ(janela->PageControl->currentWidget(), janela->tsCEP);
    EXPECT_TRUE(janela->BT_Ok->isEnabled());
    const TEnderecoCEP endereco{QStringLiteral("Epitácio Pessoa"), QStringLiteral("AVENIDA"),
                                QStringLiteral("Tambaú"), QStringLiteral("João Pessoa"), QStringLiteral("PB")};
    // Starts from an address already found, so this test covers the resolving alone and asks no
    // web service. The result is read straight after, so the call must not return before the id is
    // there.
    janela->ResolverEnderecoCEP(endereco);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    const TInfoEnd info = janela->Resultado();
    // Asking again for the same address must give the same id. Mind the order: the record above
    // has the type before the district, while GetIDEndereco takes the district before the type.
    EXPECT_EQ(info.Codigo, GetIDEndereco(endereco.Logradouro, endereco.Bairro, endereco.TipoLogradouro,
                                         endereco.Municipio, endereco.UF, QString()));
    EXPECT_EQ(info.Logradouro, endereco.Logradouro);
    EXPECT_EQ(info.DescPrefixo, QStringLiteral("AVENIDA"));
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    // The statement asks the server for the id of the connection that runs it, here the program's
    // own. The ids are compared as text and must differ.
    EXPECT_NE(QString::number(janela->ConexaoDaBuscaCEP()),
              Banco().Valor(dialeto.SelectSemTabela(dialeto.IdConexao())).toString());
}

// The whole postal-code path inside the window: the shared lookup asks a
// local double of the public service, the worker resolves the answer to an
// address id on a connection of its own, and the record carries that id
// and the looked-up code.
TEST_P(F_Seleciona_Imovel, CEPPeloServicoAteOCodigoDoEndereco)
{
    TDialogosTeste dialogos;
    // The answer is sent in UTF-8, as its XML header says, so that the accents of João and Tambaú
    // arrive whole.
    const QByteArray resposta =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webservicecep><resultado>1</resultado>"
                       "<resultado_txt>sucesso - cep completo</resultado_txt><uf>PB</uf>"
                       "<cidade>João Pessoa</cidade><bairro>Tambaú</bairro><tipo_logradouro>Avenida</tipo_logradouro>"
                       "<logradouro>Epitácio Pessoa</logradouro></webservicecep>")
            .toUtf8();
    TServidorHttpTeste servico(200, resposta);
    // An answer that takes a while: meanwhile the window answers, with the
    // code and its button off.
    servico.Responder({200, resposta, {}, 500});
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("cepjanela"));
    // Points the program at a temporary folder, whose configuration names the local server instead
    // of the public one. The folder object has to live until the end of the test.
    Info.Caminho = pasta->path() + QLatin1Char('/');
    QFile configuracao(pasta->filePath(QLatin1String(NomeArquivoConfiguracao)));
    ASSERT_TRUE(configuracao.open(QIODevice::WriteOnly));
    configuracao.write(QStringLiteral("[Servicos]\r\nCEPPublico=%1\r\n").arg(servico.Url()).toUtf8());
    // Closed before the lookup, so that the text is in the file and not still in the buffer when
    // it is read.
    configuracao.close();
    ASSERT_TRUE(NovoParametro(QStringLiteral("UVEZ"), QStringLiteral("CONSUCEP"), QStringLiteral("Consulta CEP"),
                              QStringLiteral("N"), 1, 0, QStringLiteral("1"), QStringLiteral("S"), QString(), QString(),
                              QString(), QString()));
    // Lets go of the shared lookup so that the next use starts with the configuration just
    // written. It is done again after the search, so that later tests do not go on with this
    // server's address.
    TWebServiceCEP::Liberar();

    auto janela = Abrir(Argumentos(TTipo::Ambos, false));
    ASSERT_EQ(janela->PageControl->currentWidget(), janela->tsCEP);
    // Typed with dot and hyphen; both the request and the record must have only the digits,
    // 58038000.
    janela->edCEP->setText(QStringLiteral("58.038-000"));
    // Starts as true so that the test fails if the timer never gets to run.
    bool ligadosNaEspera = true;
    // Fires while the delayed answer is still on its way. With the window as its context the timer
    // cannot run after the window is gone.
    QTimer::singleShot(150, janela.get(), [&] {
        ligadosNaEspera = janela->edCEP->isEnabled() || janela->btBuscarCEP->isEnabled();
    });
    // Returns only when the search has ended, as the checks right after it need. Events go on
    // being handled in the meantime, or the timer above would not fire.
    janela->btBuscarCEP->click();
    TWebServiceCEP::Liberar();
    EXPECT_FALSE(ligadosNaEspera);
    EXPECT_TRUE(janela->edCEP->isEnabled() && janela->btBuscarCEP->isEnabled());

    // Exactly one request: the code must not be asked for twice.
    ASSERT_EQ(servico.Pedidos.size(), 1);
    EXPECT_TRUE(servico.Pedidos.at(0).contains(QStringLiteral("58038000"))) << servico.Pedidos.at(0).toStdString();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela->edLogradouroCEP->text(), QStringLiteral("Epitácio Pessoa"));
    const TInfoEnd info = janela->Resultado();
    EXPECT_EQ(info.CEP, QStringLiteral("58038000"));
    // An address outside the client municipality gets its code from the range that begins at
    // PrimeiroCodigoExterno.
    EXPECT_GE(info.Codigo, PrimeiroCodigoExterno);
    EXPECT_EQ(info.Codigo, GetIDEndereco(QStringLiteral("Epitácio Pessoa"), QStringLiteral("Tambaú"),
                                         QStringLiteral("Avenida"), QStringLiteral("João Pessoa"), QStringLiteral("PB"),
                                         QString()));
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    EXPECT_NE(QString::number(janela->ConexaoDaBuscaCEP()),
              Banco().Valor(dialeto.SelectSemTabela(dialeto.IdConexao())).toString());
}

TEST_P(F_Seleciona_Imovel, ColunaSemColacaoBrasileiraDesligaSelecionar)
{
    if (Postgres()) {
        // PostgreSQL compares with the functions of the statements: no check.
        auto janela = Abrir(Argumentos(TTipo::Ambos, false));
        EXPECT_EQ(janela->pgCEP->currentIndex(), 0);
        EXPECT_TRUE(janela->BT_Ok->isEnabled());
        return;
    }
    // The column has to be changed before the window opens, since its state is already expected
    // right after the opening.
    TornarL002Simples();
    auto janela = Abrir(Argumentos(TTipo::Ambos, false));
    EXPECT_EQ(janela->PageControl->currentWidget(), janela->tsCEP);
    EXPECT_FALSE(janela->BT_Ok->isEnabled());
    // Page 1 takes the place of the search page and lists what is in the way, one row per column,
    // with the table first and the column second.
    EXPECT_EQ(janela->pgCEP->currentIndex(), 1);
    ASSERT_EQ(janela->grdColacao->rowCount(), 1);
    EXPECT_EQ(janela->grdColacao->item(0, 0)->text(), QStringLiteral("DRYX_LOGRA"));
    EXPECT_EQ(janela->grdColacao->item(0, 1)->text(), QStringLiteral("L002"));
    // The other tabs still choose.
    janela->PageControl->setCurrentWidget(janela->tsExternos);
    // Selecting is off only for the postal-code tab, so the button must follow the change of tab.
    EXPECT_TRUE(janela->BT_Ok->isEnabled());
}

// A new outside address made from the external tab is listed and current;
// the tab is also what the clerk sees, written under the build folder.
TEST_P(F_Seleciona_Imovel, NovoEnderecoNaAbaExterna)
{
    TDialogosTeste dialogos;
    auto janela = Abrir(Argumentos(TTipo::Ambos, false));
    janela->PageControl->setCurrentWidget(janela->tsExternos);
    janela->chkCidade->click();
    janela->cbCidade->setCurrentIndex(janela->cbCidade->findText(QStringLiteral("João Pessoa")));
    // QComboBox emits activated only for a choice made by the user; setting the index in code does
    // not, so the signal is sent by hand to make the list follow the city.
    emit janela->cbCidade->activated(janela->cbCidade->currentIndex());
    // One address before, two after btNovo: the new one has been added to the list of this city.
    ASSERT_EQ(janela->Externos()->Quantidade(), 1);

    // Prepared before the click on btNovo, which opens the second window and waits for it. The
    // city chosen in the picker must already be there, and the district is typed as free text
    // instead of being picked from the list.
    QuandoAbrir<TF_Seleciona_Imovel_Inclui>([](TF_Seleciona_Imovel_Inclui *inclui) {
        EXPECT_EQ(inclui->Cidade(), QStringLiteral("2"));
        inclui->edNome->setText(QStringLiteral("RUA NOVA"));
        inclui->cbBairro->setEditText(QStringLiteral("MANAÍRA"));
        inclui->btConfirma->click();
    });
    janela->btNovo->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela->Externos()->Quantidade(), 2);
    // A fixed number, so it depends on the outside addresses already in the test data; adding one
    // there may change it.
    EXPECT_EQ(janela->Resultado().Codigo, 100000004);
    EXPECT_EQ(janela->Resultado().Bairro, QStringLiteral("MANAÍRA"));

    const QString pasta = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    // mkpath also succeeds when the folder already exists, so the order in which the tests save
    // their pictures does not matter.
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela->grab().save(pasta + QStringLiteral("/seletor_endereco_externo_%1.png")
                                                .arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));
}

// Each TEST_P above runs once per server returned by ServidoresDeTeste, with the server in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, F_Seleciona_Imovel, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
