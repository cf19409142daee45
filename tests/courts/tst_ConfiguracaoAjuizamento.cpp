/*
 * Checks, on each database server that ServidoresDeTeste lists, the stored filing settings, the
 * proxy prompt, the choice of tribunal address, the checks on the logged-in attorney, the kept MNI
 * password and the call log. A test prepares rows with Executar or GravarConfiguracao, calls the
 * free function in question, then compares its answer or reads the table back with Valor. Those
 * functions also depend on process-wide state: Info, BancoSQL.Alias, the remembered proxy and the
 * client factory. The fixture therefore clears or restores that state around every test, so one
 * test's user, alias or proxy login does not decide the next one's result.
 */
#include "AmbienteTribunal.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "Criptografia.h"
#include "DialogosTeste.h"
#include "Info.h"
#include "PartesProcesso.h"
#include "Sessoes.h"
#include "TJSPWebService.h"

#include <gtest/gtest.h>

#include <functional>

class ConfiguracaoAjuizamento : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base runs first, so the alias saved below is the one it leaves in place; TearDown
        // mirrors this and restores that alias before the base's own teardown.
        TesteBanco::SetUp();
        FInfo = Info;
        FAlias = BancoSQL.Alias;
        RegistrarProcuradorLogado();
        // A proxy login is kept for the whole run, so one left by an earlier test would stop the
        // proxy test from being asked at all.
        TTJProxy::Liberar();
    }
    void TearDown() override
    {
        TTJProxy::Liberar();
        // The password test registers a lambda that holds a reference to one of its local
        // variables. Left registered, it would outlive that variable and be called with a dangling
        // reference.
        TFabrica<IClienteTribunalRJ>::Remover();
        Info = FInfo;
        BancoSQL.Alias = FAlias;
        TesteBanco::TearDown();
    }

public:
    // Public because the case tables call it from lambdas through a reference to the fixture;
    // protected access would not allow that from the class TEST_P derives.
    void Executar(const QString &sql) { Banco().Executar(sql); }
    QVariant Valor(const QString &sql) { return Banco().Valor(sql); }

    // The logged-in user 5 is attorney 1 ("Ana", certificate "Procurador
    // Teste", a staff type that may file and answer subpoenas but not send
    // intermediate petitions), linked to the active court 10, which id 3
    // names.
    void CadastrarProcurador()
    {
        Info.Codigo_Usuario = 5;
        Info.Cliente.Estado = QStringLiteral("SP");
        Executar(QStringLiteral("insert into KOLT_PROCURADORES_TIPOS (ID_TIPO, DS_TIPO, ST_TIPO, AC_PETICIONA_INICIAL, "
                                "AC_PETICIONA_INTERMEDIARIO, AC_INTIMACAO) values (2, 'Estagiario', 1, 1, 0, 1)"));
        Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, ID_USUARIO, TP_PROCURADOR, "
                                "CERTIFICADO) values (1, 'Ana', 'S', 5, 2, 'Procurador Teste')"));
        Executar(QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, DS_VARA, ST_VARA) values (10, 1, 'Vara', 1)"));
        Executar(QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR_VARA, ID_PROCURADOR, ID_VARA, "
                                "ST_PROCURADOR_VARA) values (1, 1, 10, 1)"));
        // The setting holds the court's ID_VARA, 10, and not its NR_VARA, which is 1.
        GravarConfiguracao(3, QStringLiteral("10"));
    }

private:
    TInfo FInfo;
    QString FAlias;
};


TEST_P(ConfiguracaoAjuizamento, LeituraComPadraoEGravacaoSemAparar)
{
    // The row exists but holds only blanks, which must count as no value: the caller's 707 comes
    // back.
    Executar(QStringLiteral("insert into KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, VL_CONFIG) values (1, '   ')"));
    EXPECT_EQ(LerConfiguracao(1, QStringLiteral("707")), QStringLiteral("707"));
    // With no default passed and no value written here, the setting's own default answers.
    EXPECT_EQ(LerConfiguracao(ConfigAjuizamento::AtualizarPartesKit), QStringLiteral("True"));
    EXPECT_EQ(LerConfiguracao(ConfigAjuizamento::VaraAjuizamento), QStringLiteral("0"));

    // Id 1 already has a row and id 40 has none, so the two calls cover replacing and inserting.
    // The second text has a quote and a comment mark, which must arrive as data and not as SQL.
    GravarConfiguracao(1, QStringLiteral("  12 "));
    GravarConfiguracao(40, QStringLiteral(" ção'; -- "));
    EXPECT_EQ(Valor(QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 1")).toString(),
              QStringLiteral("  12 "));
    // Blanks are kept in the table and trimmed on reading: "  12 " is stored as it is and read as
    // "12".
    EXPECT_EQ(LerConfiguracao(1, QStringLiteral("707")), QStringLiteral("12"));
    EXPECT_EQ(LerConfiguracao(40, QString()), QStringLiteral("ção'; --"));
    // One row for each id: writing id 1 again must not add a second row.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG in (1, 40)")).toInt(), 2);
    // An id out of range throws even though a default was passed; the default covers missing or
    // blank values only.
    EXPECT_THROW(LerConfiguracao(256, QString()), EErroFaixa);
}

TEST_P(ConfiguracaoAjuizamento, ProxySomenteComSEPerguntadoAteSerDado)
{
    TDialogosTeste dialogos;
    dialogos.Estrito = true;
    TTJSPWebService cliente{QString()};
    // Setting 17 turns the proxy on only with a capital S. With "s" the call succeeds without a
    // question and the client keeps an empty proxy, although setting 18 has an address.
    GravarConfiguracao(17, QStringLiteral("s"));
    GravarConfiguracao(18, QStringLiteral("proxy.local:3128"));
    EXPECT_TRUE(GetProxyUsuario(cliente));
    EXPECT_EQ(cliente.Proxy(), QString());

    GravarConfiguracao(17, QStringLiteral("S"));
    dialogos.entradas.enqueue(QVariant());   // "Usuário Proxy" cancelled
    // Cancelling makes the call fail and remembers nothing, so the next call asks again.
    EXPECT_FALSE(GetProxyUsuario(cliente));
    EXPECT_EQ(TTJProxy::Atual(), nullptr);
    // User and password come back together as one answer; the address comes from setting 18.
    dialogos.entradas.enqueue(QStringList({QStringLiteral("ana"), QStringLiteral("s3nha")}));
    EXPECT_TRUE(GetProxyUsuario(cliente));
    EXPECT_EQ(cliente.Proxy(), QStringLiteral("proxy.local:3128"));
    EXPECT_EQ(cliente.UserName(), QStringLiteral("ana"));
    // Kept for the run: the next client is not asked.
    TTJSPWebService outro{QString()};
    EXPECT_TRUE(GetProxyUsuario(outro));
    EXPECT_EQ(outro.UserName(), QStringLiteral("ana"));
    // Two answers were queued and both went to the first client, so the second one took its login
    // from the remembered proxy.
    EXPECT_TRUE(dialogos.entradas.isEmpty());
}

// Only the workstation's own setting calls the homologation endpoint: no
// database alias or user name does, not even the default database's.
TEST_P(ConfiguracaoAjuizamento, EnderecoDeHomologacaoSoPelaEstacao)
{
    const TAmbienteTribunal ambiente;
    // The two addresses differ, so the returned text shows which row was read: 6 for production, 7
    // for homologation.
    Executar(QStringLiteral("insert into ROJ_URL_SISTEMA (ID_SISTEMA, URL) values (6, 'https://producao/')"));
    Executar(QStringLiteral("insert into ROJ_URL_SISTEMA (ID_SISTEMA, URL) values (7, 'https://homologacao/')"));
    struct Caso
    {
        const char *nome;
        QString chave;   // the key written ([Tribunal]); empty: none
        QString valor;
        QString alias;
        QString usuario;
        QString url;
    };
    const QString homologacao = QStringLiteral("Homologacao");
    // The switch ignores blanks and case and accepts the full word: " s " and "Sim" give the
    // homologation address, while "N" or no key gives production. In the old alias list case the
    // current alias TREINO is in the list, and production is still the answer.
    const Caso casos[] = {
        {"sem a chave, base padrão", QString(), QString(), QStringLiteral("QELM2000"), QStringLiteral("ana"),
         QStringLiteral("https://producao/")},
        {"sem a chave, administrador", QString(), QString(), QStringLiteral("PREFEITURA"),
         QStringLiteral("ADMINISTRADOR"), QStringLiteral("https://producao/")},
        {"lista de aliases antiga", QStringLiteral("AliasesHomologacao"), QStringLiteral("QELM2000; TREINO"),
         QStringLiteral("TREINO"), QStringLiteral("ana"), QStringLiteral("https://producao/")},
        {"desligada", homologacao, QStringLiteral("N"), QStringLiteral("QELM2000"), QStringLiteral("ana"),
         QStringLiteral("https://producao/")},
        {"ligada", homologacao, QStringLiteral(" s "), QStringLiteral("PREFEITURA"), QStringLiteral("ADMINISTRADOR"),
         QStringLiteral("https://homologacao/")},
        {"ligada por extenso", homologacao, QStringLiteral("Sim"), QStringLiteral("QELM2000"), QStringLiteral("ana"),
         QStringLiteral("https://homologacao/")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The keys stay in the workstation's file between rounds, so both are erased first;
        // otherwise a case without a key would run with the value of an earlier one.
        ApagarChave(TConfiguracaoLocalTribunal::Arquivo(), QStringLiteral("Tribunal"), homologacao);
        ApagarChave(TConfiguracaoLocalTribunal::Arquivo(), QStringLiteral("Tribunal"), QStringLiteral("AliasesHomologacao"));
        if (!caso.chave.isEmpty())
            ambiente.Gravar(caso.chave, caso.valor);
        BancoSQL.Alias = caso.alias;
        Info.Usuario = caso.usuario;
        EXPECT_EQ(GetURLTJ(), caso.url);
    }
    // The last round left "Sim" behind, so the switch is turned off again. With row 6 deleted the
    // answer is then empty, and the homologation address in row 7 is not used in its place.
    ambiente.Gravar(homologacao, QStringLiteral("N"));
    Executar(QStringLiteral("delete from ROJ_URL_SISTEMA where ID_SISTEMA = 6"));
    EXPECT_EQ(GetURLTJ(), QString());
}

// Each case starts from a registration that passes and spoils one thing, so the title and text of
// the refusal identify the step that stopped it.
TEST_P(ConfiguracaoAjuizamento, ValidarProcuradorUmaRecusaPorPasso)
{
    const QString crlf = QStringLiteral("\r\n");
    struct Caso
    {
        const char *nome;
        std::function<void(ConfiguracaoAjuizamento &)> preparar;
        TAcaoTJ acao;
        QString titulo;
        // Only the start of the message is compared; the rest may vary.
        QString inicio;
    };
    // Setting 99 names a court with no row, while the second case keeps court 10 and deactivates
    // it: two different messages under the same title. The last case changes nothing, because the
    // staff type registered by the fixture already lacks the right to intermediate petitions.
    const Caso casos[] = {
        {"vara inexistente", [](ConfiguracaoAjuizamento &) { GravarConfiguracao(3, QStringLiteral("99")); },
         TAcaoTJ::taAjuizamento, QStringLiteral("Validar Vara"),
         QStringLiteral("Não há vara de peticionamento eletrônico criada!") + crlf + QStringLiteral("Sincronize")},
        {"vara inativa", [](ConfiguracaoAjuizamento &t) { t.Executar(QStringLiteral("update KOLT_VARAS set ST_VARA = 0")); },
         TAcaoTJ::taAjuizamento, QStringLiteral("Validar Vara"),
         QStringLiteral("Não há vara de peticionamento eletrônico ativa!") + crlf
             + QStringLiteral("Reative a vara em \"Cadastros > Varas\"")},
        {"certificado não cadastrado",
         [](ConfiguracaoAjuizamento &t) { t.Executar(QStringLiteral("update KOLT_PROCURADORES set CERTIFICADO = null")); },
         TAcaoTJ::taIntimacao, QStringLiteral("Validar Vínculo com Usuário"),
         QStringLiteral("Usuário atual não tem vínculo com um procurador com certificado cadastrado.") + crlf + crlf},
        {"sem vínculo com a vara",
         [](ConfiguracaoAjuizamento &t) { t.Executar(QStringLiteral("update KOLT_PROCURADORES_VARAS set ST_PROCURADOR_VARA = 0")); },
         TAcaoTJ::taAjuizamento, QStringLiteral("Validar Vínculo com Vara"),
         QStringLiteral("Procurador logado através de certificado não ") + crlf + QStringLiteral("tem vínculo")},
        {"sem direito à ação", [](ConfiguracaoAjuizamento &) {}, TAcaoTJ::taPetIntermediario,
         QStringLiteral("Validar Funcionário da Procuradoria"),
         QStringLiteral("Funcionário da Procuradoria logado não tem acesso para realizar essa ação!") + crlf},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // CadastrarProcurador inserts fixed ids, so the previous round's rows must go first. Links
        // are deleted before the courts and attorneys they point to, and attorneys before their
        // type.
        Executar(QStringLiteral("delete from KOLT_PROCURADORES_VARAS"));
        Executar(QStringLiteral("delete from KOLT_VARAS"));
        Executar(QStringLiteral("delete from KOLT_PROCURADORES"));
        Executar(QStringLiteral("delete from KOLT_PROCURADORES_TIPOS where ID_TIPO = 2"));
        // This also sets the court setting back to 10, which the first case changed to 99.
        CadastrarProcurador();
        caso.preparar(*this);
        const auto recusa = Lancado<ERecusa>([&] { ValidarProcurador(caso.acao, 0); });
        // Stops here when nothing was thrown, since the lines below dereference the result.
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Titulo(), caso.titulo);
        EXPECT_TRUE(recusa->Mensagem().startsWith(caso.inicio)) << recusa->Mensagem().toStdString();
    }
}

TEST_P(ConfiguracaoAjuizamento, ValidarProcuradorPassaEAvisaQuemEnvia)
{
    TDialogosTeste dialogos;
    dialogos.Estrito = true;
    CadastrarProcurador();
    const TValidacaoProcurador intimacao = ValidarProcurador(TAcaoTJ::taIntimacao, 0);
    EXPECT_EQ(intimacao.IDProcurador, 1);
    EXPECT_TRUE(intimacao.Aviso.isEmpty());

    // Outside São Paulo the certificate is not asked for.
    Executar(QStringLiteral("update KOLT_PROCURADORES set CERTIFICADO = null"));
    Info.Cliente.Estado = QStringLiteral("RJ");
    EXPECT_EQ(ValidarProcurador(TAcaoTJ::taAjuizamento, 0).IDProcurador, 1);

    // With setting 21 on, a filing still passes, but the result carries a notice for the caller to
    // show.
    GravarConfiguracao(21, QStringLiteral("S"));
    const TValidacaoProcurador semProcurador = ValidarProcurador(TAcaoTJ::taAjuizamento, 0);
    EXPECT_EQ(semProcurador.TituloAviso, QStringLiteral("Vínculo de Procurador"));
    EXPECT_EQ(semProcurador.Aviso, QStringLiteral("O envio ao tribunal será realizado somente se \r\no processo de execução "
                                                  "estiver no nome do(a) procurador(a) \r\nAna."));
    // The second argument selects the wording: 0 speaks of the process being in the attorney's
    // name, 2 lists who may send it. The name is the attorney's NOME, "Ana".
    EXPECT_EQ(ValidarProcurador(TAcaoTJ::taAjuizamento, 2).Aviso,
              QStringLiteral("Somente o(a) procurador(a) listado abaixo poderá\r\nenviar esse processo de execução ao "
                             "tribunal!\r\n\r\nAna"));
    // The notice concerns sending only: the same setting and argument give none for a subpoena.
    EXPECT_TRUE(ValidarProcurador(TAcaoTJ::taIntimacao, 2).Aviso.isEmpty());
}

TEST_P(ConfiguracaoAjuizamento, SenhaMNIGuardadaCifrada)
{
    const TAmbienteTribunal ambiente;
    Info.Cliente.Estado = QStringLiteral("RJ");
    QStringList senhasRecebidas;
    // Takes the place of the RJ client and records the password it is given, which shows that
    // GetWebService passes on the decrypted text. Info's state is RJ so that this factory is the
    // one used.
    TFabrica<IClienteTribunalRJ>::RegistrarChamada(
        [&senhasRecebidas](const QString &url, const QString &, const QString &senha) -> std::unique_ptr<TTJWebService> {
            senhasRecebidas << senha;
            return std::make_unique<TTJSPWebService>(url);
        });
    // A quote, a blank and accented letters check that the text survives both encryption and
    // storage unchanged.
    const QString senha = QStringLiteral("s3nh@ 'ção'");
    struct Caso
    {
        const char *nome;
        std::function<void()> gravar;
        bool cifrada;
    };
    // The second case writes setting 30 directly, leaving plain text without the "aesgcm1:" mark;
    // SenhaMNI must return such a value as it is.
    const Caso casos[] = {
        {"gravada pelo programa", [&] { GravarSenhaMNI(senha); }, true},
        {"como digitada por programa antigo", [&] { GravarConfiguracao(30, senha); }, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.gravar();
        const QString guardada =
            Valor(QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 30")).toString();
        EXPECT_EQ(guardada.startsWith(QStringLiteral("aesgcm1:")), caso.cifrada);
        EXPECT_EQ(SenhaMNI(), senha);
        std::unique_ptr<TTJWebService> cliente;
        EXPECT_TRUE(GetWebService(cliente));
        ASSERT_TRUE(cliente);
        // Takes the entry out as well as checking it, so the list is empty again for the last
        // check of the test.
        EXPECT_EQ(senhasRecebidas.takeLast(), senha);
        // The next save encrypts what an older program kept.
        GravarSenhaMNI(SenhaMNI());
        // Read from the table, because SenhaMNI would return the same text whether or not it was
        // encrypted.
        EXPECT_TRUE(Valor(QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 30"))
                        .toString()
                        .startsWith(QStringLiteral("aesgcm1:")));
    }

    // Encrypted with another workstation's key: a message naming the
    // setting, no client made, the value nowhere in the message.
    QString alheia;
    {
        // The block confines the other key to this one encryption, so the value is later read with
        // the usual key and cannot be decrypted. The folder is declared first and is therefore
        // destroyed last, after the variable that points into it.
        const auto outra = PastaTemporariaTeste(QStringLiteral("outra-chave"));
        TVariavelAmbiente chave("KOLT_CHAVE_SEGREDOS", QDir(outra->path()).filePath(QStringLiteral("chave")));
        alheia = CriptografarSenha(senha);
    }
    GravarConfiguracao(30, alheia);
    std::unique_ptr<TTJWebService> cliente;
    const QString mensagem = Recusa([&] { GetWebService(cliente); });
    EXPECT_TRUE(mensagem.contains(QStringLiteral("\"Senha MNI\""))) << mensagem.toStdString();
    // Neither the password nor its encrypted form may be shown to the user.
    EXPECT_FALSE(mensagem.contains(senha));
    EXPECT_FALSE(mensagem.contains(alheia));
    EXPECT_FALSE(cliente);
    EXPECT_TRUE(senhasRecebidas.isEmpty());
}

// A log row belongs to the session open when it is written, so the test opens two sessions for two
// users and logs once in each.
TEST_P(ConfiguracaoAjuizamento, RegistroDeChamadasComASessaoAtual)
{
    Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (5, 'ANA', 'N')"));
    Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (6, 'BIA', 'N')"));
    // Set before the session is opened, as it says whose session it will be.
    Info.Codigo_Usuario = 5;
    Sessoes().open();
    const int primeira = Sessoes().IdSessao();
    // Starts a log row without finishing it, which is why its DT_RETORNO is still null below.
    const int log1 = IniciarLog(44, 0, QStringLiteral("Ajuizamento"));
    Sessoes().close();
    Info.Codigo_Usuario = 6;
    Sessoes().open();
    const int segunda = Sessoes().IdSessao();
    // With equal ids the checks below could not tell the sessions apart.
    ASSERT_NE(primeira, segunda);
    // The return is stamped also when the call throws.
    EXPECT_THROW(ChamadaRegistrada(-1, 3, QStringLiteral("PegarIntimacaoAutoConfirmada"),
                                   [] { throw EComunicacaoTribunal(QStringLiteral("caiu")); }),
                 EComunicacaoTribunal);
    Sessoes().close();

    // The first row keeps its own session after that one was closed and another opened.
    EXPECT_EQ(Valor(QStringLiteral("select ID_SESSAO from KOLT_PETICIONAMENTO_LOG where ID_PETICIONAMENTO_LOG = %1")
                        .arg(log1))
                  .toInt(),
              primeira);
    EXPECT_TRUE(Valor(QStringLiteral("select DT_RETORNO from KOLT_PETICIONAMENTO_LOG where ID_PETICIONAMENTO_LOG = %1")
                          .arg(log1))
                    .isNull());
    EXPECT_EQ(Valor(QStringLiteral("select ID_SESSAO from KOLT_PETICIONAMENTO_LOG where TP_ORIGEM = 3")).toInt(), segunda);
    // The arguments land in the columns as -1 in ID_ORIGEM, 3 in TP_ORIGEM and the name in
    // DS_FUNCAO. The return may equal the sending time, since a call that throws at once can
    // finish within the clock's resolution.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where TP_ORIGEM = 3 and ID_ORIGEM = -1 "
                                   "and DS_FUNCAO = 'PegarIntimacaoAutoConfirmada' and DT_RETORNO is not null "
                                   "and DT_RETORNO >= DT_ENVIO"))
                  .toInt(),
              1);

    // Never inside an open unit: the row would wait for the unit's fate.
    TTransacao unidade(AliasPadrao);
    EXPECT_THROW(IniciarLog(1, 0, QStringLiteral("Ajuizamento")), EKoltErro);
}

// Repeats every test above for each server, with the server's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, ConfiguracaoAjuizamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
