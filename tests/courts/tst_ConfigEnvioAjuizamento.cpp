// The electronic execution configuration: the court reference answers read
// element by element, their synchronisation against the court's double,
// the settings of each tab, the local court made for a court vara, the
// tribute-subject links, and the manual correction of a filing.

#include "AmbienteTeste.h"
#include "AmbienteTribunal.h"
#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfigEnvioAjuizamento.h"
#include "Configuracao.h"
#include "ConfiguracaoAjuizamento.h"
#include "CorrecaoSituacaoESAJ.h"
#include "Excecoes.h"
#include "Info.h"
#include "PortalTribunal.h"
#include "SentencasPreparadas.h"
#include "SincronizacaoTJSP.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace {

// ---- Reading the court's answers

TEST(LerTagSync, ElementosAtributosEParada)
{
    // One text to read, the marks that open and close an element in it, and what the reader must
    // give before it stops.
    struct TCaso
    {
        const char *nome;
        QString texto;
        QString inicio;
        QString fecho;
        QStringList conteudos;   // read in order until the reader stops
    };
    // The opening mark is searched as plain text and not as XML. That is why "A x=" does not match
    // inside "<AB x=", where a B stands between the letter and the blank. Without a closing mark
    // the content runs to the end of the text, its last blank included.
    const QList<TCaso> casos{
        {"elementos em sequência", QStringLiteral("<L><A x=\"1\"/><A x=\"2\"/></L>"), QStringLiteral("A x="),
         QStringLiteral("/>"), {QStringLiteral("\"1\""), QStringLiteral("\"2\"")}},
        {"sem o início nada é lido", QStringLiteral("<L><B x=\"1\"/></L>"), QStringLiteral("A x="), QStringLiteral("/>"), {}},
        {"conteúdo vazio para a leitura", QStringLiteral("<A x=  /><A x=\"2\"/>"), QStringLiteral("A x="),
         QStringLiteral("/>"), {}},
        {"sem fechamento vai ao fim", QStringLiteral("<A x=\"1\" "), QStringLiteral("A x="), QStringLiteral("/>"),
         {QStringLiteral("\"1\" ")}},
        {"o nome exato, sem prefixo de outro", QStringLiteral("<AB x=\"9\"/><A x=\"1\"/>"), QStringLiteral("A x="),
         QStringLiteral("/>"), {QStringLiteral("\"1\"")}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The reader moves on through its text at each call, so every case needs its own.
        TLeitorTagSync leitor(caso.texto);
        QStringList lidos;
        QString conteudo;
        // A content of blanks only ends the reading as if nothing more were there. In the third
        // case the second element, with value 2, is therefore never reached.
        while (leitor.LerTagSync(caso.inicio, caso.fecho, conteudo))
            lidos << conteudo;
        EXPECT_EQ(lidos, caso.conteudos);
    }

    // The content begins right after the first attribute name, so it opens with a quote. Atributo
    // counts quoted values by position and pays no heed to names: 1 gives 100 and 2 gives the
    // description with all its blanks. An empty value (3) and a position past the end (4) both
    // give an empty text and cannot be told apart.
    const QString conteudo = QStringLiteral("\"100\" Descricao=\" Foro  Central \" Outro=\"\">");
    EXPECT_EQ(TLeitorTagSync::Atributo(conteudo, 1), QStringLiteral("100"));
    EXPECT_EQ(TLeitorTagSync::Atributo(conteudo, 2), QStringLiteral(" Foro  Central "));
    EXPECT_EQ(TLeitorTagSync::Atributo(conteudo, 3), QString());
    EXPECT_EQ(TLeitorTagSync::Atributo(conteudo, 4), QString());
}

// Inner elements come from the outer one's content, each with the outer
// values it needs; party types are numbered within their class.
TEST(LerTagSync, ListasAninhadas)
{
    const auto varas = TSincronizacaoTJSP::LerForosEVaras(QStringLiteral(
        "<Foros><Foro Codigo=\"1\" Descricao=\"F1\" CodigoComarca=\"2\" Comarca=\"C\" CodigoMunicipio=\"3\" "
        "Municipio=\"M\"><Vara Codigo=\"5\" Descricao=\"V5\" Competencia=\"Fiscal\" CodigoCompetencia=\"12\"></Vara>"
        "<Vara Codigo=\"6\" Descricao=\"V6\" Competencia=\"Civel\" CodigoCompetencia=\"13\"></Vara></Foro>"
        "<Foro Codigo=\"7\" Descricao=\"F7\" CodigoComarca=\"2\" Comarca=\"C\" CodigoMunicipio=\"3\" Municipio=\"M\">"
        "</Foro></Foros>"));
    // Two forums and two varas, in the order of the text: forum 1, its varas 5 and 6, then forum
    // 7. Each row names its table, since both kinds come in one list.
    ASSERT_EQ(varas.size(), 4);
    EXPECT_EQ(varas[0].Tabela, TTabelaReferenciaTJSP::Foro);
    EXPECT_EQ(varas[0].Valores.value(QStringLiteral("DS_MUNICIPIO")), QStringLiteral("M"));
    EXPECT_EQ(varas[2].Tabela, TTabelaReferenciaTJSP::Vara);
    // The Vara element does not carry its forum; the value comes from the Foro around it.
    EXPECT_EQ(varas[2].Valores.value(QStringLiteral("ID_FORO")), QStringLiteral("1"));
    EXPECT_EQ(varas[2].Valores.value(QStringLiteral("ID_COMPETENCIA")), QStringLiteral("13"));
    // Forum 7 has no vara and must still give its own row, without taking anything from the forum
    // before it.
    EXPECT_EQ(varas[3].Valores.value(QStringLiteral("ID_FORO")), QStringLiteral("7"));

    const auto partes = TSincronizacaoTJSP::LerClasseTpParte(QStringLiteral(
        "<Classes><Classe Descricao=\"A\" Codigo=\"10\"><Parte Descricao=\"X\"/><Parte Descricao=\"Y\"/></Classe>"
        "<Classe Descricao=\"B\" Codigo=\"11\"><Parte Descricao=\"Z\"/></Classe></Classes>"));
    // A Parte element has only a description, so its number is its place within the class. X and Y
    // are 1 and 2 of class 10, and Z starts again at 1 in class 11. A list the court reorders thus
    // gives other numbers to the same types.
    ASSERT_EQ(partes.size(), 3);
    EXPECT_EQ(partes[1].Valores.value(QStringLiteral("ID_PARTE")), QStringLiteral("2"));
    EXPECT_EQ(partes[2].Valores.value(QStringLiteral("ID_CLASSE")), QStringLiteral("11"));
    EXPECT_EQ(partes[2].Valores.value(QStringLiteral("ID_PARTE")), QStringLiteral("1"));
}

// ---- Court portals

TEST(PortalTribunal, LinksDaPastaDigital)
{
    struct TCaso
    {
        const char *tag;
        const char *id;
        const char *esperado;
    };
    // The tag is compared without regard to case. In the id, the first number is dropped, the
    // hyphens become underscores and the letters turn small, so linkPasta-2-123 gives
    // linkpasta_123. An id with another beginning, another tag or an empty id gives an empty text.
    const TCaso casos[] = {
        {"A", "linkPasta-2-123", "linkpasta_123"},
        {"a", "linkMovVincProc-2-7-2-8", "linkmovvincproc_7_2_8"},
        {"a", "linkOutro-9", ""},
        {"span", "linkPasta-2-123", ""},
        {"a", "", ""},
    };
    for (const TCaso &caso : casos)
        EXPECT_EQ(PortalTribunal::IdLinkPasta(QString::fromUtf8(caso.tag), QString::fromUtf8(caso.id)),
                  QString::fromUtf8(caso.esperado))
            << caso.id;
    // The start of the id decides the title of the tab: a digital folder is named with the second
    // argument, a linked process with the third as it stands.
    EXPECT_EQ(PortalTribunal::TituloAbaLink(QStringLiteral("linkpasta_123"), QStringLiteral("Login"), QStringLiteral("x")),
              QStringLiteral("Pasta Digital - Login"));
    EXPECT_EQ(PortalTribunal::TituloAbaLink(QStringLiteral("linkmovvincproc_1"), QStringLiteral("Login"),
                                            QStringLiteral("Processo 1")),
              QStringLiteral("Processo 1"));
}

TEST(PortalTribunal, EnderecosRespostaEAberturaNoNavegador)
{
    EXPECT_EQ(PortalTribunal::EnderecoConsulta(QStringLiteral("SP")).path(), QStringLiteral("/cpopg/open.do"));
    EXPECT_EQ(PortalTribunal::EnderecoConsulta(QStringLiteral("RJ")).path(), QStringLiteral("/consultas"));
    // A state without a portal gives an empty address and not the one of another state.
    EXPECT_TRUE(PortalTribunal::EnderecoConsulta(QStringLiteral("MG")).isEmpty());
    EXPECT_EQ(PortalTribunal::EnderecoLogin(true).fragment(), QStringLiteral("aba-certificado"));
    EXPECT_TRUE(PortalTribunal::EnderecoLogin(false).fragment().isEmpty());

    // The 20 digits split as 1500123, 45, 2024, 8, 26 and 0053. The first three groups form the
    // field with number, check digits and year, the last one is the forum, and the whole number
    // goes formatted in a field of its own. The local code 53 comes from the first argument, not
    // from the number.
    const QUrlQuery consulta(PortalTribunal::EnderecoLocalizarCNJ(53, QStringLiteral("15001234520248260053")));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("dadosConsulta.localPesquisa.cdLocal")), QStringLiteral("53"));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("numeroDigitoAnoUnificado")), QStringLiteral("1500123-45.2024"));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("foroNumeroUnificado")), QStringLiteral("0053"));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("dadosConsulta.valorConsultaNuUnificado")),
              QStringLiteral("1500123-45.2024.8.26.0053"));

    // A page counts as an answer only when it loaded and its size is above 500; 500 itself is not
    // enough, and no size makes up for a failed load.
    EXPECT_FALSE(PortalTribunal::PaginaRespondeu(true, 500));
    EXPECT_TRUE(PortalTribunal::PaginaRespondeu(true, 501));
    EXPECT_FALSE(PortalTribunal::PaginaRespondeu(false, 5000));

    // The scheme decides: an https address may be opened, while file and javascript ones may not.
    EXPECT_TRUE(PortalTribunal::PodeAbrirNoNavegador(QUrl(QStringLiteral("https://esaj.tjsp.jus.br/cpopg/open.do"))));
    EXPECT_FALSE(PortalTribunal::PodeAbrirNoNavegador(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(PortalTribunal::PodeAbrirNoNavegador(QUrl(QStringLiteral("javascript:alert(1)"))));
}

// The portal hosts of [Servicos] go over https whatever the setting names;
// plain http only reaches a portal double on this machine.
TEST(PortalTribunal, HostsSempreHttpsForaDestaMaquina)
{
    // The setting is read from the ini file under Info.Caminho, so the path is pointed at a
    // temporary folder and the real settings are not touched.
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("portal"));
    const QString caminho = Info.Caminho;
    Info.Caminho = pasta->path();
    const QString arquivo = QDir(pasta->path()).filePath(QLatin1String(NomeArquivoConfiguracao));
    const std::pair<const char *, const char *> casos[] = {
        {"", "https://esaj.tjsp.jus.br"},
        {"portal.teste", "https://portal.teste"},
        {"http://portal.teste:8080/sajcas", "https://portal.teste:8080"},
        {"ftp://portal.teste", "https://portal.teste"},
        {"http://127.0.0.1:5001", "http://127.0.0.1:5001"},
        {"HTTP://localhost:5001/x", "http://localhost:5001"},
        {"https://127.0.0.1:5001", "https://127.0.0.1:5001"},
        {"http://127.0.0.1.portal.teste", "https://127.0.0.1.portal.teste"},
    };
    for (const auto &[valor, esperado] : casos) {
        // The file is written again in each round, so the host must be read at each call and not
        // kept from the one before.
        GravarIni(arquivo, QStringLiteral("Servicos"), QStringLiteral("PortalTJSP"), QString::fromUtf8(valor));
        EXPECT_EQ(PortalTribunal::Host(QStringLiteral("PortalTJSP")).toString(), QString::fromUtf8(esperado)) << valor;
    }
    // Restored by hand, as this test has no fixture. The checks above are EXPECT ones, so a failed
    // comparison does not leave the test before this line.
    Info.Caminho = caminho;
}

// ---- Database

class ConfigEnvioAjuizamento : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Taken after the base SetUp, so TearDown returns Info to the state that one left.
        FInfo = Info;
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    static void Executar(const QString &sql) { ExecutarSQL(AliasPadrao, sql, {}); }
    static QVariant Valor(const QString &sql) { return ValorUnicoSQL(AliasPadrao, sql, {}); }
    static int Contar(const QString &tabela)
    {
        // The table name is pasted into the statement, because a name cannot be a bound value.
        return Valor(QStringLiteral("select count(*) from %1").arg(tabela)).toInt();
    }
    static QString Config(int id)
    {
        // A setting with no row, a null one and an empty one all read as an empty text, so a check
        // for empty does not tell which it was.
        return Valor(QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = %1").arg(id)).toString();
    }
    static int Auditadas(const QString &texto)
    {
        // Counts the audit entries that contain the text anywhere. A percent or underscore sign in
        // it would act as a wildcard. Tests that expect exactly 1 also catch an entry written
        // twice.
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like :T"),
                             {{QStringLiteral("T"), QStringLiteral("%") + texto + QStringLiteral("%")}})
            .toInt();
    }

private:
    TInfo FInfo;
};

// ---- Synchronisation

class SincronizacaoTJSP : public ConfigEnvioAjuizamento
{
protected:
    void SetUp() override
    {
        // The order counts: the base class brings the database, the setting with the certificate
        // of the institution is then written to it, and only after that is the client made,
        // pointed at the address of the court's double.
        ConfigEnvioAjuizamento::SetUp();
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        GravarConfiguracao(ConfigAjuizamento::CertificadoInstituicao.Id, TAutoridadeTeste::Instituicao());
        FCliente = std::make_unique<TTJSPWebService>(FTribunal.Url());
        // A short wait, so that a double that does not answer fails the test in seconds.
        FCliente->setPrazoRespostaSegundos(2);
    }
    void TearDown() override
    {
        // The client goes first, while the environment it was made in still stands.
        FCliente.reset();
        FAmbiente.reset();
        ConfigEnvioAjuizamento::TearDown();
    }

    // Every step, as the window runs them for a configured forum.
    void Sincronizar()
    {
        // The logon comes before any step and throws when the court refuses it, so no step runs
        // without a connection.
        TSincronizacaoTJSP::Conectar(*FCliente);
        TSincronizacaoTJSP sincronizacao;
        EXPECT_EQ(sincronizacao.Passo1(*FCliente).Recusados, 0);
        // 100 is the forum the double lists, and in the next step 12 and 1116 are its competence
        // and class. Other values would ask the court for lists the test does not expect.
        EXPECT_EQ(sincronizacao.Passo2(*FCliente, 100).Recusados, 0);
        EXPECT_EQ(sincronizacao.Passo3(*FCliente, 12, 1116).Recusados, 0);
        EXPECT_EQ(sincronizacao.Passo4(*FCliente).Recusados, 0);
    }

    static QStringList Linhas(const QString &sql)
    {
        // Gives each row as one text with the fields joined by a bar, which lets a whole table be
        // compared at once. A null field and an empty one look alike, and the order is only
        // certain where the statement has an order by.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Executar();
        QStringList linhas;
        while (consulta.Proximo()) {
            QStringList campos;
            for (int i = 0; i < consulta.Registro().count(); ++i)
                campos << consulta.Valor(i).toString();
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }

    // Declared before the client, which holds its address, so the double is destroyed only after
    // the client is gone.
    TTribunalSPTeste FTribunal;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
    std::unique_ptr<TTJSPWebService> FCliente;
};

// The second round changes the answers of the court on purpose. Keys already stored must keep
// their first descriptions, and only the new vara and the new party type may come in.
TEST_P(SincronizacaoTJSP, CadaListaInseridaESegundaRodadaSoAcrescentaChavesAusentes)
{
    Sincronizar();
    EXPECT_EQ(Linhas(QStringLiteral("select ID_FORO, ID_COMARCA, ID_MUNICIPIO, DS_FORO, DS_COMARCA, DS_MUNICIPIO "
                                    "from KOLT_TJSP_FOROS")),
              QStringList{QStringLiteral("100|1|3550308|Foro Central|São Paulo|São Paulo")});
    EXPECT_EQ(Linhas(QStringLiteral("select ID_FORO, ID_VARA, ID_COMPETENCIA, DS_VARA, DS_COMPETENCIA from KOLT_TJSP_VARAS")),
              QStringList{QStringLiteral("100|5|12|1ª Vara das Execuções Fiscais|Execução Fiscal")});
    EXPECT_EQ(Linhas(QStringLiteral("select ID_CLASSE, ID_COMPETENCIA, DS_CLASSE from KOLT_TJSP_AREASCOMPECLASSES")),
              QStringList{QStringLiteral("1116|12|Execução Fiscal")});
    EXPECT_EQ(Linhas(QStringLiteral("select ID_ASSUNTO, DS_ASSUNTO, TP_ASSUNTO from KOLT_TJSP_ASSUNTOS")),
              QStringList{QStringLiteral("5952|IPTU|1")});
    // A new type comes in with EXIBIR as 1, which means shown, until the user turns it off.
    EXPECT_EQ(Linhas(QStringLiteral("select ID_TIPO, DS_TIPO, EXIBIR from KOLT_TJSP_TIPOSDOCDIGITAL")),
              QStringList{QStringLiteral("9500|Petição|1")});
    EXPECT_EQ(Linhas(QStringLiteral("select ID_TIPO, DS_TIPO, EXIBIR from KOLT_TJSP_TIPOSDIVERSAS")),
              QStringList{QStringLiteral("8|Pedido de penhora|1")});
    // The numbers follow the order in the answer of the first round: Exequente is 1 and Executado
    // is 2.
    EXPECT_EQ(Linhas(QStringLiteral("select ID_CLASSE, ID_PARTE, DS_PARTE from KOLT_TJSP_CLASSETPPARTE order by ID_PARTE")),
              (QStringList{QStringLiteral("1116|1|Exequente"), QStringLiteral("1116|2|Executado")}));
    EXPECT_EQ(Linhas(QStringLiteral("select ID_CATEGORIA, ID_CLASSE, DS_CATEGORIA, DS_CLASSE, EXIBIR "
                                    "from KOLT_TJSP_CATEGORIASECLASSES")),
              QStringList{QStringLiteral("3|1116|Execução|Execução Fiscal|1")});

    // The court renames what exists, reorders the party types and adds a
    // vara and a party type.
    FTribunal.Referencias.insert(
        QStringLiteral("getForosEVaras"),
        QStringLiteral("<Foros><Foro Codigo=\"100\" Descricao=\"Foro Renomeado\" CodigoComarca=\"1\" Comarca=\"X\" "
                       "CodigoMunicipio=\"3550308\" Municipio=\"X\"><Vara Codigo=\"5\" Descricao=\"Outra\" "
                       "Competencia=\"Outra\" CodigoCompetencia=\"12\"></Vara><Vara Codigo=\"6\" Descricao=\"2ª Vara\" "
                       "Competencia=\"Execução Fiscal\" CodigoCompetencia=\"12\"></Vara></Foro></Foros>"));
    // Terceiro now comes first, so by position Executado stays 2 while Exequente would become 3.
    FTribunal.Referencias.insert(
        QStringLiteral("getClasseTpParte"),
        QStringLiteral("<Classes><Classe Descricao=\"Execução Fiscal\" Codigo=\"1116\"><Parte Descricao=\"Terceiro\"/>"
                       "<Parte Descricao=\"Executado\"/><Parte Descricao=\"Exequente\"/></Classe></Classes>"));
    FTribunal.Referencias.insert(QStringLiteral("getAssuntos"),
                                 QStringLiteral("<Assuntos><Assunto codigo=\"5952\" codigoPai=\"1\" Descricao=\"Novo\"/>"
                                                "</Assuntos>"));
    Sincronizar();
    // The court now calls it Foro Renomeado in municipality X, and the stored names stay.
    EXPECT_EQ(Linhas(QStringLiteral("select DS_FORO, DS_MUNICIPIO from KOLT_TJSP_FOROS")),
              QStringList{QStringLiteral("Foro Central|São Paulo")});
    // Vara 5 keeps its name although the answer calls it Outra; vara 6 was absent and is inserted
    // with the name the court gives.
    EXPECT_EQ(Linhas(QStringLiteral("select ID_VARA, DS_VARA from KOLT_TJSP_VARAS order by ID_VARA")),
              (QStringList{QStringLiteral("5|1ª Vara das Execuções Fiscais"), QStringLiteral("6|2ª Vara")}));
    EXPECT_EQ(Linhas(QStringLiteral("select DS_ASSUNTO from KOLT_TJSP_ASSUNTOS")), QStringList{QStringLiteral("IPTU")});
    // Number 1 appears twice. Terceiro was absent and enters with its new place, 1, which
    // Exequente already had from the first round. Exequente is not inserted again as 3, so a party
    // type is recognised by its description and not by its number.
    EXPECT_EQ(Linhas(QStringLiteral("select ID_PARTE, DS_PARTE from KOLT_TJSP_CLASSETPPARTE order by ID_PARTE, DS_PARTE")),
              (QStringList{QStringLiteral("1|Exequente"), QStringLiteral("1|Terceiro"), QStringLiteral("2|Executado")}));
}

TEST_P(SincronizacaoTJSP, LogonRecusadoNaoTocaTabelas)
{
    // Makes the double refuse the logon, with the code and text that must reach the user unchanged
    // at the end of the message.
    FTribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
    try {
        TSincronizacaoTJSP::Conectar(*FCliente);
        // FAIL leaves the test with a return and not with an exception, so the catch below does
        // not swallow it.
        FAIL() << "o logon recusado devia parar a sincronização";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Titulo(), QStringLiteral("Conectar no Serviço"));
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Erro ao conectar no serviço do tribunal!\r\n7: Certificado não autorizado"));
    }
    // The sum is zero only when both tables are empty.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_TJSP_FOROS")) + Contar(QStringLiteral("KOLT_TJSP_VARAS")), 0);
}

// A row the database refuses stops the step: the rows before it stay, the
// rest wait for the next run.
TEST_P(SincronizacaoTJSP, PrimeiroErroParaEOsAnterioresFicam)
{
    QString foros = QStringLiteral("<Foros>");
    // Builds five forums whose third code is the letter x. The code column takes numbers, so the
    // database refuses that row and accepts the others.
    for (int i = 1; i <= 5; ++i)
        foros += QStringLiteral("<Foro Codigo=\"%1\" Descricao=\"%2\" CodigoComarca=\"1\" Comarca=\"C\" "
                                "CodigoMunicipio=\"1\" Municipio=\"M\"></Foro>")
                     .arg(i == 3 ? QStringLiteral("x") : QString::number(i))
                     .arg(i);
    FTribunal.Referencias.insert(QStringLiteral("getForosEVaras"), foros + QStringLiteral("</Foros>"));
    TSincronizacaoTJSP::Conectar(*FCliente);
    TSincronizacaoTJSP sincronizacao;
    const TResultadoLote resultado = sincronizacao.Passo1(*FCliente);
    // Forums 1 and 2 were stored and 3 was refused; 4 and 5 were not tried, so they enter neither
    // count. Interrompido is what tells this from a list that simply ended.
    EXPECT_EQ(resultado.Concluidos, 2);
    EXPECT_EQ(resultado.Recusados, 1);
    EXPECT_TRUE(resultado.Interrompido);
    EXPECT_EQ(Linhas(QStringLiteral("select ID_FORO from KOLT_TJSP_FOROS order by ID_FORO")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // replace changes foros itself and returns it, so the same list is sent again with code 3 in
    // place of the letter.
    FTribunal.Referencias.insert(QStringLiteral("getForosEVaras"), foros.replace(QStringLiteral("\"x\""), QStringLiteral("\"3\"")) + QStringLiteral("</Foros>"));
    // All five count as done, forums 1 and 2 included, though they were already stored. The number
    // tells the rows handled, not the rows inserted.
    EXPECT_EQ(sincronizacao.Passo1(*FCliente).Concluidos, 5);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_TJSP_FOROS")), 5);
}

// The class has its own suite name, so only its own tests run here; those of the fixture it
// derives from are instantiated at the end.
INSTANTIATE_TEST_SUITE_P(Servidores, SincronizacaoTJSP, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- Tab "Geral"

TEST_P(ConfigEnvioAjuizamento, GeralRecusaCamposEmBrancoJuntosNaOrdem)
{
    // The count before the attempt is kept, because a new database may already have settings.
    const int antes = Contar(QStringLiteral("KOLT_AJUIZAMENTO_CONFIG"));
    TDadosGeralAjuizamento dados;
    // Blanks alone count as not filled in, so Nome must head the list like the fields left
    // untouched.
    dados.Nome = QStringLiteral("   ");
    dados.Complemento = QStringLiteral("Sala 2");
    // Signing is on and no certificate is given, which adds the last line of the message. With
    // signing off the certificate is not asked for.
    dados.AssinarCDA = true;
    try {
        TConfigEnvioAjuizamento::SalvarGeral(dados);
        FAIL() << "campos em branco deviam recusar";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Titulo(), QStringLiteral("Campo Não Preenchido"));
        // All the refusals come in one message, in the order of the fields and divided by line
        // feeds, so the user sees them together and not one at each try.
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Nome não preenchido!\nLogradouro não preenchido!\n"
                                                  "Número da instituição não preenchido!\nCEP não preenchido!\n"
                                                  "Bairro não preenchido!\nMunicípio não preenchido!\nUF não preenchido!\n"
                                                  "CNPJ não preenchido!\n"
                                                  "Certificado do responsável pela dívida ativa não preenchido"));
    }
    // The check comes before the first write: nothing is stored, not even the complement, which
    // was filled in.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_AJUIZAMENTO_CONFIG")), antes);
    EXPECT_EQ(Config(6), QString());
}

TEST_P(ConfigEnvioAjuizamento, GeralGravaDesmarcadosVaziosESenhaCifrada)
{
    TAmbienteTribunal ambiente;
    TDadosGeralAjuizamento dados;
    dados.Nome = QStringLiteral("Prefeitura");
    dados.Logradouro = QStringLiteral("Rua A");
    dados.Numero = QStringLiteral("10");
    // The postal code and the CNPJ are typed with their signs and stored as digits only, as the
    // checks of settings 13 and 14 show.
    dados.CEP = QStringLiteral("01001-000");
    dados.Bairro = QStringLiteral("Centro");
    dados.Municipio = QStringLiteral("São Paulo");
    dados.UF = QStringLiteral("SP");
    dados.CNPJ = QStringLiteral("12.345.678/0001-95");
    // The proxy and the certificate below it are filled in with their options off. The option must
    // be stored as N and the text emptied, so no value stays behind for an option not in use.
    dados.UsarProxy = false;
    dados.Proxy = QStringLiteral("proxy:8080");
    dados.AssinarCDA = false;
    dados.CertificadoCDA = QStringLiteral("Responsavel");
    dados.Imobiliario = {11, 3};
    dados.Usuario = QStringLiteral("manif");
    dados.Senha = QStringLiteral("segredo");
    TConfigEnvioAjuizamento::SalvarGeral(dados);

    EXPECT_EQ(Config(13), QStringLiteral("01001000"));
    EXPECT_EQ(Config(14), QStringLiteral("12345678000195"));
    EXPECT_EQ(Config(17), QStringLiteral("N"));
    EXPECT_EQ(Config(18), QString());
    EXPECT_EQ(Config(36), QStringLiteral("N"));
    EXPECT_EQ(Config(37), QString());
    EXPECT_EQ(Config(19), QString());
    // The list goes in as text divided by commas, in the order given and not sorted, and LerGeral
    // must return it in that same order.
    EXPECT_EQ(Config(20), QStringLiteral("11,3"));
    // The stored text must not contain the password, and SenhaMNI must still give it back whole.
    EXPECT_FALSE(Config(30).contains(QStringLiteral("segredo")));
    EXPECT_EQ(SenhaMNI(), QStringLiteral("segredo"));
    EXPECT_EQ(TConfigEnvioAjuizamento::LerGeral(false).Imobiliario, (QList<int>{11, 3}));

    TDadosIntimacoesAjuizamento intimacoes;
    intimacoes.ArquivarAutomaticamente = false;
    intimacoes.MotivoArquivamento = QStringLiteral("03");
    intimacoes.DescricaoClassificacao = QStringLiteral("  Classe  ");
    intimacoes.ModoAtribuicao = 2;
    TConfigEnvioAjuizamento::SalvarIntimacoes(intimacoes);
    // The same rule as for the proxy: with automatic filing off, the reason typed for it is not
    // stored.
    EXPECT_EQ(Config(25), QStringLiteral("N"));
    EXPECT_EQ(Config(26), QString());
    // The blanks around the description are trimmed before it is stored.
    EXPECT_EQ(Config(27), QStringLiteral("Classe"));
    EXPECT_EQ(TConfigEnvioAjuizamento::LerIntimacoes().ModoAtribuicao, 2);
}

// ---- Tab "Competência": the local court of a court vara

TEST_P(ConfigEnvioAjuizamento, VaraEscolhidaDuasVezesCriaUmaLinha)
{
    // The name is in capitals, and must still be matched with the municipality of code 3550308.
    // The second forum has a name that matches none.
    Executar(QStringLiteral("insert into KOLT_TJSP_FOROS (ID_FORO, DS_MUNICIPIO) values (100, 'SÃO PAULO')"));
    Executar(QStringLiteral("insert into KOLT_TJSP_FOROS (ID_FORO, DS_MUNICIPIO) values (200, 'Atlântida Perdida')"));
    // 59 letters, a blank and 10 more, 70 characters in all. Only the 59 letters are stored, so a
    // cut that falls just after the blank does not leave it at the end of the name.
    const QString longa = QString(59, QLatin1Char('A')) + QLatin1Char(' ') + QString(10, QLatin1Char('B'));
    // Nothing is found before the first choice, so the row counted below is the one
    // SalvarCompetencia made.
    EXPECT_FALSE(TConfigEnvioAjuizamento::VaraLocal(5));
    const int vara = TConfigEnvioAjuizamento::SalvarCompetencia(100, 5, longa, 12);
    // The second choice of vara 5 returns the same local id although the competence changed. Only
    // the setting follows it, from 12 to 13, which Config(2) shows.
    EXPECT_EQ(TConfigEnvioAjuizamento::SalvarCompetencia(100, 5, longa, 13), vara);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_VARAS where NR_VARA = 5")).toInt(), 1);
    // The value is trimmed because a column of fixed width gives it back filled up with blanks.
    EXPECT_EQ(Valor(QStringLiteral("select ID_MUNICIPIO from KOLT_VARAS where NR_VARA = 5")).toString().trimmed(),
              QStringLiteral("3550308"));
    EXPECT_EQ(Valor(QStringLiteral("select DS_VARA from KOLT_VARAS where NR_VARA = 5")).toString(),
              QString(59, QLatin1Char('A')));
    // The new vara has no address yet, which is stored as -1.
    EXPECT_EQ(Valor(QStringLiteral("select ID_ENDERECO from KOLT_VARAS where NR_VARA = 5")).toInt(), -1);
    EXPECT_EQ(Config(2), QStringLiteral("13"));
    EXPECT_EQ(Config(3), QString::number(vara));

    // A municipality that is not recognised does not stop the saving; its code is stored as 0.
    TConfigEnvioAjuizamento::SalvarCompetencia(200, 6, QStringLiteral("Vara 6"), 12);
    EXPECT_EQ(Valor(QStringLiteral("select ID_MUNICIPIO from KOLT_VARAS where NR_VARA = 6")).toString().trimmed(),
              QStringLiteral("0"));
}

// Two stations choosing the same vara at once: the second waits for the
// first's unit and finds its row.
TEST_P(ConfigEnvioAjuizamento, VaraEscolhidaEmDuasConexoesCriaUmaLinha)
{
    // Copied before the thread starts. A Qt database connection may only be used by the thread
    // that opened it, so the second station needs its own, made from these parameters.
    const TParametrosConexao parametros = Banco().Parametros();
    // Atomic because one thread writes them while the other may be reading.
    std::atomic<int> outra{0};
    std::atomic<bool> terminou{false};
    std::thread segunda;
    int primeira = 0;
    {
        // The outer transaction keeps the unit of the first station open after SalvarCompetencia
        // returns. That holds the second station back until Confirmar below.
        TTransacao transacao(AliasPadrao);
        primeira = TConfigEnvioAjuizamento::SalvarCompetencia(100, 5, QStringLiteral("Vara 5"), 12);
        segunda = std::thread([&] {
            const QString nome = QStringLiteral("SEGUNDA_ESTACAO");
            {
                AbrirConexao(nome, parametros);
                outra = TConfigEnvioAjuizamento::VaraLocalCriada(nome, 100, 5, QStringLiteral("Vara 5"));
            }
            // Removed only after the inner block has ended, when nothing in this thread uses the
            // connection any more.
            RemoverConexao(nome);
            terminou = true;
        });
        // Gives the thread time to connect and reach the point where it must wait. If it finished
        // before the first unit was confirmed, it did not wait for it.
        QThread::msleep(700);
        EXPECT_FALSE(terminou.load());
        transacao.Confirmar();
    }
    // The join must come after Confirmar. Before it, this thread would wait for one that is itself
    // waiting for this transaction.
    segunda.join();
    // The second station must return the id the first one made, and the count below shows that it
    // did not insert a row of its own.
    EXPECT_EQ(outra.load(), primeira);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_VARAS where NR_VARA = 5")).toInt(), 1);
}

// ---- Tab "Assunto": tribute-subject links

TEST_P(ConfigEnvioAjuizamento, VinculosDeTributosAuditados)
{
    Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('01', 'IPTU', 'Imposto')"));
    Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('02', 'IPTU', 'Taxa')"));
    Executar(QStringLiteral("insert into KOLT_TJSP_ASSUNTOS (ID_ASSUNTO, DS_ASSUNTO) values (6017, 'IPTU')"));
    Executar(QStringLiteral("insert into KOLT_TJSP_ASSUNTOS (ID_ASSUNTO, DS_ASSUNTO) values (6018, 'Taxas')"));

    TConfigEnvioAjuizamento::VincularTributos({QStringLiteral("01")}, 6017);
    // A tribute has one subject at a time. 01 already had 6017 and moves to 6018, audited as an
    // update, while 02 is new and audited as an addition; hence two rows in the table and not
    // three.
    TConfigEnvioAjuizamento::VincularTributos({QStringLiteral("01"), QStringLiteral("02")}, 6018);
    EXPECT_EQ(Auditadas(QStringLiteral("Adicionou o vínculo entre o assunto de peticionamento [6017] e o tributo [01]")), 1);
    EXPECT_EQ(Auditadas(QStringLiteral("Atualizou o vínculo entre o assunto de peticionamento [6018] e o tributo [01]")), 1);
    EXPECT_EQ(Auditadas(QStringLiteral("Adicionou o vínculo entre o assunto de peticionamento [6018] e o tributo [02]")), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_TJSP_TRIBASSUNTOS")), 2);
    const auto tributos = TConfigEnvioAjuizamento::TributosAssuntos();
    ASSERT_EQ(tributos.size(), 2);
    // The first entry is tribute 01, with the subject it was moved to.
    EXPECT_EQ(tributos[0].Assunto, 6018);

    // The audit entry names the subject each tribute had, so it must be known before the link is
    // deleted.
    TConfigEnvioAjuizamento::DesvincularTributos({QStringLiteral("01"), QStringLiteral("02")});
    EXPECT_EQ(Contar(QStringLiteral("KOLT_TJSP_TRIBASSUNTOS")), 0);
    EXPECT_EQ(Auditadas(QStringLiteral("Desvinculou o assunto de peticionamento [6018] do tributo [02]")), 1);
}

TEST_P(ConfigEnvioAjuizamento, ExibirDeClasseValeEmTodasAsCategorias)
{
    Executar(QStringLiteral("insert into KOLT_TJSP_CATEGORIASECLASSES (ID_CATEGORIA, ID_CLASSE, EXIBIR) values (1, 9, 1)"));
    Executar(QStringLiteral("insert into KOLT_TJSP_CATEGORIASECLASSES (ID_CATEGORIA, ID_CLASSE, EXIBIR) values (2, 9, 1)"));
    Executar(QStringLiteral("insert into KOLT_TJSP_CATEGORIASECLASSES (ID_CATEGORIA, ID_CLASSE, EXIBIR) values (2, 8, 1)"));
    // Class 9 is in categories 1 and 2 and must be hidden in both, while class 8 stays shown: 0 +
    // 0 + 1 gives the sum of 1 below.
    TConfigEnvioAjuizamento::GravarExibir(TConfigEnvioAjuizamento::TListaExibir::Classes, 9, false);
    EXPECT_EQ(Valor(QStringLiteral("select sum(EXIBIR) from KOLT_TJSP_CATEGORIASECLASSES")).toInt(), 1);

    // The quote and the dashes would end the text and start a comment if they were pasted into the
    // statement. The keyword must come back exactly as typed.
    TConfigEnvioAjuizamento::AdicionarPalavraChave(QStringLiteral("penhora'; --"));
    const int id = Valor(QStringLiteral("select max(ID_PALAVRA_CHAVE) from KOLT_INTIMACAO_PAL_CHAVE")).toInt();
    EXPECT_EQ(Valor(QStringLiteral("select DS_PALAVRA_CHAVE from KOLT_INTIMACAO_PAL_CHAVE")).toString(),
              QStringLiteral("penhora'; --"));
    TConfigEnvioAjuizamento::RemoverPalavraChave(id);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_INTIMACAO_PAL_CHAVE")), 0);
}

// ---- Manual correction of a filing

class CorrecaoSituacaoESAJ : public ConfigEnvioAjuizamento
{
protected:
    void SetUp() override
    {
        ConfigEnvioAjuizamento::SetUp();
        // Batch 10 has two processes. 901 has the initial petition 1 and the intermediate petition
        // 2, and 902 has the initial petition 3. Situation 0 marks an initial petition in these
        // records.
        Lote(10, 0);
        Processo(901, 10);
        Processo(902, 10);
        Peticao(1, 901, 0);
        Peticao(2, 901, 1);   // an intermediate petition of the same process
        Peticao(3, 902, 0);
        // All three start from send status 3, so a change to any of them shows in Envios.
        Executar(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 3"));
    }

    static void Lote(int id, int tipo)
    {
        Executar(QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, STATUS, DESCRICAO, TIPO_EXECUCAO) "
                                "values (%1, 'KOLT', %2, 1, 'Lote', '2')")
                     .arg(id)
                     .arg(tipo));
    }
    static void Processo(int id, int lote)
    {
        // The id is used twice, so each execution is its own ID_MESTRE.
        Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_LOTE, ID_MESTRE) values (%1, 2, %2, %1)")
                     .arg(id)
                     .arg(lote));
        // The debt key is ten times the process id, 9010 for process 901, which keeps the keys
        // apart. D016 starts as P, and a filing turns it into S.
        Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D016, D029, ID_EXECUCAO) "
                                "values (%1, 'IPTU', 10, 'P', 2, %2)")
                     .arg(id * 10)
                     .arg(id));
    }
    static void Peticao(int id, int processo, int situacao)
    {
        Executar(QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                "ST_ENVIO) values (%1, %2, %3, 0)")
                     .arg(id)
                     .arg(processo)
                     .arg(situacao));
    }
    // The send statuses of the filings 1, 2 and 3, in order.
    static QString Envios()
    {
        // One digit for each filing, so 133 reads as filing 1 with status 1 and the other two with
        // 3. It holds only while every status has a single digit.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO order by ID_PETICIONAMENTO"));
        consulta.Executar();
        QString envios;
        while (consulta.Proximo())
            envios += consulta.Valor(0).toString();
        return envios;
    }
    static QString Execucao(int id)
    {
        TConsulta consulta(AliasPadrao);
        // The fields are number, year, CNJ number, status and whether there is a return date. The
        // date itself changes with each run, so only S or N is compared.
        consulta.Preparar(QStringLiteral("select PR_EXECUCAO, PR_EXECUCAO_ANO, PROCESSO_CNJ, STATUS, "
                                         "case when DT_RETORNO_FORUM is null then 'N' else 'S' end from KOLT_EXECUCAO "
                                         "where ID_EXECUCAO = :E"));
        consulta.Vincular(QStringLiteral("E"), id);
        consulta.Executar();
        consulta.Proximo();
        QStringList campos;
        for (int i = 0; i < 5; ++i)
            campos << consulta.Valor(i).toString();
        return campos.join(QLatin1Char('|'));
    }
};

TEST_P(CorrecaoSituacaoESAJ, NumeroDeDezenoveDigitosRecusado)
{
    try {
        // One digit short of the 20 of a CNJ number. The refusal must come before any change, so
        // all the filings keep status 3.
        TCorrecaoSituacaoESAJ::Ajuizar(901, QStringLiteral("1500123452024826010"));
        FAIL() << "19 dígitos deviam recusar";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Titulo(), QStringLiteral("Corrigir Situação"));
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Informe um número de processo da para continuar!"));
    }
    EXPECT_EQ(Envios(), QStringLiteral("333"));
}

TEST_P(CorrecaoSituacaoESAJ, AjuizarFechaOLoteSoComTodasAsIniciaisEnviadas)
{
    TCorrecaoSituacaoESAJ::Ajuizar(901, QStringLiteral("15001234520248260100"));
    // Only the initial petition of 901 is marked as sent; the intermediate one of the same process
    // stays as it was.
    EXPECT_EQ(Envios(), QStringLiteral("133"));
    // The first nine digits, 150012345, become the number and the next four, 2024, the year. The
    // full 20 are kept too, the status goes from 2 to 5 and the return date is set.
    EXPECT_EQ(Execucao(901), QStringLiteral("150012345|2024|15001234520248260100|5|S"));
    EXPECT_EQ(Valor(QStringLiteral("select D016 from KOLT_LDIVIDA where ID_EXECUCAO = 901")).toString(), QStringLiteral("S"));
    EXPECT_EQ(Valor(QStringLiteral("select D016 from KOLT_LDIVIDA where ID_EXECUCAO = 902")).toString(), QStringLiteral("P"));
    // The initial petition of 902 has not been sent yet, so the batch stays open with status 1.
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = 10")).toInt(), 1);
    EXPECT_EQ(Auditadas(QStringLiteral("Ajuizou manualmente processo de execução CNJ 15001234520248260100 pela opção de "
                                       "correção de situação de execução. ID Execução [901]")),
              1);

    TCorrecaoSituacaoESAJ::Ajuizar(902, QStringLiteral("15001244520248260100"));
    EXPECT_EQ(Envios(), QStringLiteral("131"));
    // Both initial petitions are now sent and the batch closes with status 3. Petition 2 still has
    // send status 3, so an intermediate petition does not hold the batch back.
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = 10")).toInt(), 3);

    // A batch of type 1 gives status 0; execution 0 changes nothing.
    Lote(11, 1);
    Processo(903, 11);
    TCorrecaoSituacaoESAJ::Ajuizar(903, QStringLiteral("15001254520248260100"));
    // Field 3, counted from zero, is the status: 0 here, where the batch of type 0 above gave 5.
    EXPECT_EQ(Execucao(903).section(QLatin1Char('|'), 3, 3), QStringLiteral("0"));
    TCorrecaoSituacaoESAJ::Ajuizar(0, QStringLiteral("15001264520248260100"));
    // Execution 0 must neither throw nor leave an audit entry.
    EXPECT_EQ(Auditadas(QStringLiteral("ID Execução [0]")), 0);
}

TEST_P(CorrecaoSituacaoESAJ, ReabilitarSoAsIniciaisEFalhaNoMeioNaoMudaNada)
{
    // Sets the initial petition of 901 back to 0, ready to be sent again; petition 2 of the same
    // process keeps its 3.
    TCorrecaoSituacaoESAJ::Reabilitar(901);
    EXPECT_EQ(Envios(), QStringLiteral("033"));

    // The debts refuse the mark: nothing of the correction stays.
    const QString antes = Execucao(902);
    // The rows have P at this point, so the constraint can be added. It then refuses the change to
    // S, which makes the correction fail after it has begun.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add constraint CK_TESTE_D016 check (D016 <> 'S')"));
    EXPECT_THROW(TCorrecaoSituacaoESAJ::Ajuizar(902, QStringLiteral("15001234520248260100")), EKoltErro);
    // The 0 comes from the Reabilitar above. The last digit, the filing of 902, is still 3, so its
    // change was undone together with the rest.
    EXPECT_EQ(Envios(), QStringLiteral("033"));
    EXPECT_EQ(Execucao(902), antes);
    // Confirms that the text kept before the attempt was the untouched state, status 2 and no
    // return date; otherwise the comparison above would prove little.
    EXPECT_TRUE(antes.endsWith(QStringLiteral("|2|N")));
    // The audit entry belongs to the same unit, so a correction that did not happen leaves no
    // trace of having been made.
    EXPECT_EQ(Auditadas(QStringLiteral("ID Execução [902]")), 0);
}

// Each fixture needs its own line, with its own suite name; the tests of ConfigEnvioAjuizamento
// are not run again for the fixtures derived from it.
INSTANTIATE_TEST_SUITE_P(Servidores, ConfigEnvioAjuizamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, CorrecaoSituacaoESAJ, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
