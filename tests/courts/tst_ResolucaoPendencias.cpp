/*
 * Runs TResolucaoPendencias against a test database and a local double of the São Paulo court. The
 * fixture creates a user, an attorney, two petition profiles and their links to event types, and
 * hands out services whose client, certificates, renderer and waiting are replaced. The tests that
 * generate or send build their items with Pendencia, pass them to Resolver with a set of options,
 * then compare the returned log with what the petition, event and subpoena tables hold. The
 * profile suggestions are checked on bare items, and the option values need no fixture at all.
 */
#include "AmbienteTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "DadosTeste.h"
#include "Info.h"
#include "PdfUmaPagina.h"
#include "PeticionamentoIntermediario.h"
#include "ResolucaoPendencias.h"
#include "Sessoes.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

// The bulk resolution of the panel's pending items: petitions generated
// from profiles, finalised and sent to the São Paulo court's double, on
// each server.

TEST(ResolucaoPendencias, ValoresDasOpcoes)
{
    // Each row has at most one false flag. The three-item value is the position of that flag
    // counted from 0, or 3 when all are true, so {true, false, true} gives 1. The two-item value
    // is ordered differently: a false gives 2, b false gives 1 and both true give 3, so the two
    // functions cannot share a table of meanings.
    struct Caso
    {
        bool a, b, c;
        int tres, dois;
    };
    const Caso casos[] = {
        {false, true, true, 0, 2}, {true, false, true, 1, 1}, {true, true, false, 2, 3}, {true, true, true, 3, 3},
    };
    for (const Caso &caso : casos) {
        EXPECT_EQ(TResolucaoPendencias::ValorTresItens(caso.a, caso.b, caso.c), caso.tres);
        EXPECT_EQ(TResolucaoPendencias::ValorDoisItens(caso.a, caso.b), caso.dois);
    }
    EXPECT_EQ(TResolucaoPendencias::TextoOpcao(2, 2),
              QStringLiteral("Enviará somente as respostas de intimação finalizadas, ignorando as em aberto"));
}

// The lambdas returned by Servicos() capture this, so no object built from them may outlive the
// fixture.
class ResolucaoPendencias : public TesteBanco
{
protected:
    // SetUp registers the party kinds under this number and Perfil sets it on the model; the two
    // must agree for the profile to have party rows to name.
    static constexpr int Classe = 1116;

    // The order matters: the base class prepares the database first, the user exists before the
    // sessions open, and the party kinds and the attorney exist before the profiles that use them.
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info is global, so its whole value is kept here and put back by TearDown; otherwise
        // later tests would go on running as user 5.
        FInfo = Info;
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (5, 'ANA', 'N')"));
        Info.Codigo_Usuario = 5;
        Sessoes().open();
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        GravarConfiguracao(1, QStringLiteral("53"));
        GravarConfiguracao(5, QStringLiteral("7750"));
        GravarConfiguracao(6, QStringLiteral("Município de Exemplo"));
        // Perfil gives out names by position, the municipality first and the debtor mark second,
        // so these two rows and its list of names have to change together.
        for (const auto &[id, parte] : {std::pair{1, "Exequente"}, std::pair{2, "Executado"}})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_TJSP_CLASSETPPARTE (ID_CLASSE, ID_PARTE, DS_PARTE) "
                                       "values (:C, :P, :D)"),
                        {{QStringLiteral("C"), Classe}, {QStringLiteral("P"), id}, {QStringLiteral("D"), QString::fromUtf8(parte)}});
        // Created before the profiles because the lambdas in Servicos() read FProcurador when they
        // run, and it is 0 until this line.
        FProcurador = FDados.Procurador(QStringLiteral("Ana Procuradora"), 5, true);
        FPerfilA = Perfil(QStringLiteral("Perfil A"));
        FPerfilB = Perfil(QStringLiteral("Perfil B"));
        // A serves the type 6 and 2 events, B the type 2 ones.
        for (const auto &[tipo, perfil] : {std::pair{6, FPerfilA}, std::pair{2, FPerfilA}, std::pair{2, FPerfilB}})
            ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_EVENTOS_PERFIS (ID_EVENTO_TIPO, ID_PERFIL) values (:T, :P)"),
                        {{QStringLiteral("T"), tipo}, {QStringLiteral("P"), perfil}});
    }
    // Sessions and environment are released while the database is still prepared; the base class
    // takes that down last.
    void TearDown() override
    {
        Sessoes().close();
        FAmbiente.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Starts from the default services and replaces what would reach a real court, a real
    // certificate or a real pause. Anything not assigned here keeps its default behaviour.
    TServicosPeticionamento Servicos()
    {
        TServicosPeticionamento s = TServicosPeticionamento::Padrao();
        // Builds a new client on the double's address at each call and moves it into the caller's
        // base class pointer, which then owns it.
        s.CriarCliente = [this](std::unique_ptr<TTJWebService> &cliente) {
            auto sp = std::make_unique<TTJSPWebService>(FTribunal.Url());
            sp->setPrazoRespostaSegundos(5);
            cliente = std::move(sp);
            return true;
        };
        // The court refuses the send whose turn is FRecusar (from 1).
        s.ValidarProcurador = [this](int) {
            // The counter rises before the comparison, so the first call is turn 1 and the initial
            // FRecusar of 0 never matches. With FRecusar at 2, the second validation arms the
            // refusal just before that petition is sent. The counter is not reset within a test.
            if (++FEnvios == FRecusar)
                FTribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
            return FProcurador;
        };
        s.ProcuradorLogado = [this] { return FProcurador; };
        s.CertificadoInstituicao = [] { return TAutoridadeTeste::Instituicao(); };
        s.CertificadoProcurador = [] { return TAutoridadeTeste::Procurador(); };
        s.Esperar = [](int) {};
        // Gives a one-page PDF that names the layout and the first column of the current record,
        // for example "layout 3 registro 507". The page count is an output and has to agree with
        // that single page.
        s.Renderizar = [](int layout, TConjuntoDados &dados, QStringList &, int &paginas) {
            paginas = 1;
            return PdfUmaPagina(QStringLiteral("layout %1 registro %2").arg(layout).arg(dados.Valor(0).toInt()));
        };
        return s;
    }

    // An intermediate petition profile: a PDF petition, a document of type
    // 12, both parties named.
    int Perfil(const QString &nome)
    {
        TPeticionamentoIntermediario modelo(true, Servicos());
        modelo.setTipoClassePeticao(Classe);
        modelo.AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Petição")), QStringLiteral("Petição"), true, 0);
        modelo.AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Procuração")), QStringLiteral("Procuração.pdf"), false, 12);
        TConjuntoDados &partes = modelo.qryTiposParte();
        const QStringList nomes = {QStringLiteral("Município de Exemplo"), TPeticionamentoIntermediario::MarcaDevedor};
        // The index follows the rows of the dataset. value(i) gives an empty string past the end
        // of the list, so a third party row would be saved without a name and would not stop the
        // test.
        int i = 0;
        for (partes.Primeiro(); !partes.Fim(); partes.Proximo(), ++i) {
            partes.Editar();
            partes.DefinirValor(QStringLiteral("DS_NOMEPARTE"), nomes.value(i));
            partes.Gravar();
        }
        const TRetornoEnvio retorno = modelo.SalvarPerfil(nome);
        // EXPECT and not ASSERT, because an ASSERT macro can only be used in a function returning
        // void; the id is returned even when saving failed.
        EXPECT_EQ(retorno.StatusEnvio, TStatusEnvio::eeSucesso) << retorno.Descricao.toStdString();
        return modelo.IDPerfil();
    }

    // A process with a debtor and one debt, and a pending event of the type.
    TPendenciaResolver Pendencia(int pendencia, int tipoEvento, int intimacao = 0)
    {
        // The running number keeps each process distinct and the other keys derive from the
        // returned id. With id 7 the CNJ number is 1500007, the debt 507 and the number given to
        // the event 907.
        const int execucao = FDados.Execucao(0, QStringLiteral("%1").arg(2000 + ++FProcessos), 2024);
        FDados.AlterarExecucao(execucao, QStringLiteral("PROCESSO_CNJ"), QStringLiteral("150000%1").arg(execucao));
        FDados.ParteProcesso(execucao, 1, FDados.Pessoa(QStringLiteral("Devedor %1").arg(execucao)), 1);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D016, D029, ID_EXECUCAO) "
                                   "values (:D, 'IPTU', 10, 'S', 2, :E)"),
                    {{QStringLiteral("D"), 500 + execucao}, {QStringLiteral("E"), execucao}});
        const int evento = FDados.EventoProcesso(execucao, tipoEvento, 900 + execucao, 1, false);
        // Zero means no subpoena. The row is inserted without ID_PETICIONAMENTO, which is the
        // column the resolution fills in when it links an answer.
        if (intimacao > 0)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_INTIMACAO (ID_INTIMACAO, ID_EXECUCAO, ST_INTIMACAO, ID_PROCURADOR) "
                                       "values (:I, :E, 1, :P)"),
                        {{QStringLiteral("I"), intimacao}, {QStringLiteral("E"), execucao}, {QStringLiteral("P"), FProcurador}});
        // The item repeats in memory what was just stored, as Resolver takes the list and not a
        // query. IDPeticionamento and StEnvio keep their defaults, and a test that starts from a
        // stored petition has to set them itself.
        TPendenciaResolver p;
        p.IDExecucao = execucao;
        p.ProcessoCNJ = QStringLiteral("150000%1").arg(execucao);
        p.IDPendencia = pendencia;
        p.Sugestao = tipoEvento;
        p.IDsEvento = QString::number(evento);
        p.IDIntimacao = intimacao;
        p.IDProcurador = FProcurador;
        return p;
    }

    QVariant Peticao(int execucao, const QString &coluna)
    {
        // The column goes into the text because a column name cannot be a bound parameter; the
        // process id is bound. Meant for processes with a single petition.
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select %1 from KOLT_PETICIONAMENTO where ID_EXECUCAO = :E").arg(coluna),
                             {{QStringLiteral("E"), execucao}});
    }
    // Counting tells a process with no petition apart from one whose petition has columns at 0.
    int Peticoes(int execucao)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = :E"),
                             {{QStringLiteral("E"), execucao}})
            .toInt();
    }

    TTribunalSPTeste FTribunal;
    TDadosTeste FDados{AliasPadrao};
    int FProcurador = 0;
    int FPerfilA = 0;
    int FPerfilB = 0;
    int FProcessos = 0;
    int FEnvios = 0;
    int FRecusar = 0;

private:
    TInfo FInfo;
    // Held by pointer so that it is built inside SetUp, after the base class has run, and not
    // together with the other members.
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

TEST_P(ResolucaoPendencias, PerfisDasSugestoes)
{
    // The list opens with the "no profile" entry, so a choice always has something to show even
    // for an action without profiles.
    const QList<TPerfilResposta> perfis = TResolucaoPendencias::LerPerfis();
    EXPECT_EQ(perfis.first().Descricao, TResolucaoPendencias::TextoSemPerfil);
    QList<TPendenciaResolver> pendencias;
    for (int tipo : {2, 6, 2, 0}) {
        TPendenciaResolver p;
        p.Sugestao = tipo;
        pendencias << p;
    }
    // The item with suggestion 0 is also deselected and must add no third suggestion.
    pendencias[3].Selecionada = false;
    const QList<TSugestaoResolucao> sugestoes = TResolucaoPendencias::Sugestoes(pendencias, perfis);
    ASSERT_EQ(sugestoes.size(), 2);
    // Two profiles: none chosen; one: that one.
    EXPECT_EQ(sugestoes.at(0).Acao, 2);
    // Types 2, 6, 2 are grouped by action: two processes for 2 and one for 6.
    EXPECT_EQ(sugestoes.at(0).Processos, 2);
    EXPECT_EQ(sugestoes.at(0).Perfil, TResolucaoPendencias::SemPerfil);
    EXPECT_EQ(sugestoes.at(1).Acao, 6);
    EXPECT_EQ(sugestoes.at(1).Perfil, FPerfilA);
    // Three entries for action 2: the "no profile" one, A and B.
    EXPECT_EQ(TResolucaoPendencias::PerfisDaAcao(perfis, 2).size(), 3);
}

TEST_P(ResolucaoPendencias, GeraFinalizaEEnviaCadaProcessoPorSi)
{
    // Never answered, action 6 (profile A): three processes, the court
    // refusing the second send; action 2 with no profile chosen: skipped.
    QList<TPendenciaResolver> pendencias;
    // These are positions 0 to 2 of the list; the item without profile is 3 and the two subpoenas
    // are 4 and 5. The checks below rely on the first three positions.
    for (int i = 0; i < 3; ++i)
        pendencias << Pendencia(4, 6);
    const TPendenciaResolver semPerfil = Pendencia(4, 2);
    pendencias << semPerfil;
    // Subpoenas never answered: generated and linked only; the one whose
    // link the database refuses leaves nothing of its process.
    const TPendenciaResolver intimacao = Pendencia(0, 6, 71);
    const TPendenciaResolver recusada = Pendencia(0, 6, 72);
    pendencias << intimacao << recusada;
    // Both subpoenas are still unlinked, so the constraint can be added. Linking 71 passes it,
    // while writing a petition id to 72 breaks it, which makes the failure come from the database
    // in the middle of the work.
    Banco().Executar(QStringLiteral("alter table KOLT_INTIMACAO add constraint KOLT_INTIMACAO_CK_TESTE "
                                    "check (ID_INTIMACAO <> 72 or ID_PETICIONAMENTO is null)"));

    TResolucaoPendencias::TOpcoes opcoes;
    opcoes.Processo = cnEnviar;
    opcoes.Intimacao = cnGerar;
    opcoes.IDProcurador = FProcurador;
    opcoes.PerfilPorAcao = {{6, FPerfilA}, {2, TResolucaoPendencias::SemPerfil}};
    // Set before Resolver runs; the services read the member at the time of each validation.
    FRecusar = 2;
    TResolucaoPendencias resolucao(Servicos());
    const QList<TLogResolucao> log = resolucao.Resolver(pendencias, opcoes, nullptr);

    // Position 2 comes after the refused one, so its success shows that one failure does not stop
    // the rest. A sent petition has ST_ENVIO 1 and its event is closed with ST_EVENTO 0.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Peticao(pendencias.at(i).IDExecucao, QStringLiteral("ST_ENVIO")).toInt(), 1);
        EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select ST_EVENTO from KOLT_EVENTOS where ID_EVENTO = :E"),
                                {{QStringLiteral("E"), pendencias.at(i).IDsEvento.toInt()}})
                      .toInt(),
                  0);
    }
    // The refused one is left for another send, and is listed.
    EXPECT_EQ(Peticao(pendencias.at(1).IDExecucao, QStringLiteral("ST_ENVIO")).toInt(), 0);
    EXPECT_EQ(Peticoes(semPerfil.IDExecucao), 0);

    // The subpoena's answer: a draft linked, neither finalised nor sent.
    EXPECT_EQ(Peticao(intimacao.IDExecucao, QStringLiteral("ST_ENVIO")).toInt(), 0);
    EXPECT_EQ(Peticao(intimacao.IDExecucao, QStringLiteral("RASCUNHO")).toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_PETICIONAMENTO from KOLT_INTIMACAO where ID_INTIMACAO = 71")).toInt(),
              Peticao(intimacao.IDExecucao, QStringLiteral("ID_PETICIONAMENTO")).toInt());
    EXPECT_EQ(Peticoes(recusada.IDExecucao), 0);
    // A null column reads as 0 here, so this shows that the event keeps no link to the petition
    // that was undone.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select ID_PETICIONAMENTO from KOLT_EVENTOS where ID_EVENTO = :E"),
                            {{QStringLiteral("E"), recusada.IDsEvento.toInt()}})
                  .toInt(),
              0);

    // Only the failures are listed, in the order of the items. The one skipped for lack of a
    // profile is not a failure and does not appear.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0).IDExecucao, pendencias.at(1).IDExecucao);
    EXPECT_EQ(log.at(0).Acao, QStringLiteral("Resposta de Processo"));
    EXPECT_TRUE(log.at(0).Motivo.contains(QStringLiteral("Certificado não autorizado"))) << log.at(0).Motivo.toStdString();
    EXPECT_EQ(log.at(1).IDExecucao, recusada.IDExecucao);
    EXPECT_EQ(log.at(1).IDIntimacao, 72);
    EXPECT_EQ(log.at(1).Acao, QStringLiteral("Resposta de Intimação"));
}

// Runs in two passes on the same object: the first only generates the petitions, the second finds
// them stored and is asked only to send intermediate ones.
TEST_P(ResolucaoPendencias, EnviarSomenteFinalizadasDeixaAsAbertas)
{
    // Two stored intermediate petitions not sent: one open, one finalised.
    QList<TPendenciaResolver> pendencias = {Pendencia(4, 6), Pendencia(4, 6)};
    TResolucaoPendencias::TOpcoes gerar;
    gerar.Processo = cnGerar;
    gerar.Intimacao = cnNenhuma;
    gerar.IDProcurador = FProcurador;
    gerar.PerfilPorAcao = {{6, FPerfilA}};
    TResolucaoPendencias resolucao(Servicos());
    EXPECT_TRUE(resolucao.Resolver(pendencias, gerar, nullptr).isEmpty());
    // Turns the items into what the panel would hold after the first pass: pending kind 2 and the
    // id of the stored petition.
    for (TPendenciaResolver &p : pendencias) {
        p.IDPendencia = 2;
        p.IDPeticionamento = Peticao(p.IDExecucao, QStringLiteral("ID_PETICIONAMENTO")).toInt();
    }
    // ST_ENVIO 3 marks a finalised petition. The row and the item are changed together so that the
    // stored state and the state in memory agree.
    Banco().Executar(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 3 where ID_PETICIONAMENTO = %1")
                         .arg(pendencias.at(1).IDPeticionamento));
    pendencias[1].StEnvio = 3;

    TResolucaoPendencias::TOpcoes enviar;
    enviar.Processo = cnNenhuma;
    enviar.Intimacao = cnNenhuma;
    enviar.Resposta = crNenhuma;
    enviar.Intermediaria = ciEnviar;
    const QList<TLogResolucao> log = resolucao.Resolver(pendencias, enviar, nullptr);
    // The open petition is passed over without a log entry, and its ST_ENVIO stays 0 while the
    // finalised one moves from 3 to 1.
    EXPECT_TRUE(log.isEmpty()) << log.value(0).Motivo.toStdString();
    EXPECT_EQ(Peticao(pendencias.at(0).IDExecucao, QStringLiteral("ST_ENVIO")).toInt(), 0);
    EXPECT_EQ(Peticao(pendencias.at(1).IDExecucao, QStringLiteral("ST_ENVIO")).toInt(), 1);
}

// Each TEST_P above runs once for each server in the list, with the server's name in the test
// name. The plain TEST at the top is not part of this and runs once.
INSTANTIATE_TEST_SUITE_P(Servidores, ResolucaoPendencias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
