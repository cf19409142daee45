/*
 * Drives the storing and changing of subpoenas against a real test database and a double of the
 * court, then reads the tables back with SQL. The fixture logs a client on to the double, and its
 * helper builds an act and passes it to TdmIntimacao as a synchronisation would. The tests then
 * look at three things: the subpoena's columns, its history rows in order, and the calls the
 * double recorded. The global Info supplies the user written in the history, so the fixture
 * replaces it and puts it back. The last test concerns petition profiles and uses plain SQL.
 */
#include "AmbienteTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConexaoThread.h"
#include "DadosTeste.h"
#include "EntreguesTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"
#include "ZipArquivo.h"
#include "dmIntimacao.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <atomic>
#include <chrono>
#include <iterator>
#include <thread>

// The subpoenas as the synchronisation stores them and as the desk changes
// them, with the São Paulo court's double giving the documents.

namespace {

// The digits of the punctuated number that Preencher sets, without its dots and dash. Finding an
// execution by it shows that the number is reduced to digits before the lookup.
const QString intimacaoTeste_CNJ = QStringLiteral("15000010520248260100");

// Reads one value of one row; the query has to name its parameter :ID. Callers that expect a null
// test the result with ValorNulo.
QVariant intimacaoTeste_Valor(const QString &sql, int id)
{
    return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("ID"), id}});
}

// The history of a subpoena in order: kind, text and observation.
struct THistoricoTeste
{
    int Tipo = 0;
    QString Texto;
    QVariant Observacao;
};

// Besides collecting the rows, it checks that each one carries the current user and a date, so a
// test that reads a history gets both checks without asking for them.
QList<THistoricoTeste> intimacaoTeste_Historico(int id)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ST_HISTORICO, DS_HISTORICO, OBSERVACAO, ID_USUARIO, DT_HISTORICO "
                                     "from KOLT_INTIMACAO_HISTORICO where ID_INTIMACAO = :ID order by ID_HISTORICO"));
    consulta.Vincular(QStringLiteral("ID"), id);
    consulta.Executar();
    QList<THistoricoTeste> linhas;
    while (consulta.Proximo()) {
        EXPECT_EQ(consulta.Valor(3).toInt(), Info.Codigo_Usuario);
        EXPECT_FALSE(ValorNulo(consulta.Valor(4)));
        linhas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), consulta.Valor(2)});
    }
    return linhas;
}

} // namespace

// Gives each test its own logged-on client, a court double and a known user. The double is a plain
// member, so it exists before SetUp and outlives the client, which is released in TearDown.
class Intimacao : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The copy has to be taken before the user code is changed, because TearDown restores the
        // global from it.
        FInfo = Info;
        Info.Codigo_Usuario = 7;
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        FCliente = std::make_unique<TTJSPWebService>(FTribunal.Url());
        FCliente->setPrazoRespostaSegundos(2);
        ASSERT_TRUE(FCliente->SolicitaLogon(TAutoridadeTeste::Instituicao()));
        // The logon itself is recorded as calls. Clearing them here lets a test count just the
        // calls its own storing makes.
        FTribunal.Chamadas.clear();
        FTribunal.Ciencia = QByteArrayLiteral("%PDF-1.4 ciência do ato");
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp: the client first, then the environment it was
        // created under, and the database last.
        FCliente.reset();
        FAmbiente.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // An execution with that CNJ number, electronic or not.
    int Execucao(const QString &cnj, bool eletronico)
    {
        // Calls with the same CNJ number create separate executions, which is how the tests set a
        // plain and an electronic one side by side.
        TDadosTeste dados(AliasPadrao);
        const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
        dados.AlterarExecucao(execucao, QStringLiteral("PROCESSO_CNJ"), cnj);
        dados.AlterarExecucao(execucao, QStringLiteral("ELETRONICO"), eletronico ? 1 : 0);
        return execucao;
    }

    // A subpoena as the court lists it, its process number punctuated.
    static void Preencher(TTJSPIntimacao &intimacao, int ato, const QString &disponibilizacao = QStringLiteral("2024-03-20"))
    {
        intimacao.cdAto = ato;
        intimacao.nuProcesso = QStringLiteral("1500001-05.2024.8.26.0100");
        intimacao.dtDisponibilizacao = disponibilizacao;
        intimacao.setcdTipoAto(QStringLiteral("3"));
        // The codes come as text. The spaces around 100 and the blank movement code below are
        // deliberate: the first is expected to be stored as 100, the second as -1.
        intimacao.setcdForo(QStringLiteral(" 100 "));
        intimacao.setcdVara(QStringLiteral("5"));
        intimacao.setcdClasse(QStringLiteral("1116"));
        intimacao.setcdAssunto(QStringLiteral("5952"));
        intimacao.setcdMovimentacao(QStringLiteral("  "));
        intimacao.nmForo = QStringLiteral("Foro Central");
        intimacao.nmVara = QStringLiteral("1ª Vara das Execuções Fiscais");
        intimacao.deClasse = QStringLiteral("Execução Fiscal");
        intimacao.deAssunto = QStringLiteral("IPTU");
    }

    // Stores the act through the synchronisation's road.
    int Salvar(int ato, bool seguirAnterior = false, bool simulacao = false,
               const QString &disponibilizacao = QStringLiteral("2024-03-20"))
    {
        // A fresh act and a fresh data module on each call, so nothing is carried over in memory
        // from one listing to the next; what a second call knows of an act comes from the
        // database.
        TTJSPIntimacao intimacao;
        Preencher(intimacao, ato, disponibilizacao);
        TdmIntimacao dm;
        return dm.SalvarIntimacao(*FCliente, intimacao, seguirAnterior, simulacao);
    }

    TTribunalSPTeste FTribunal;
    std::unique_ptr<TTJSPWebService> FCliente;

private:
    TInfo FInfo;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

// A new act is stored whole with its synchronisation row and its
// documents; listed again, it comes back as it stands: no court call, no
// history, its status kept.
TEST_P(Intimacao, SalvarIntimacaoGuardaUmaVez)
{
    // The plain execution is created first and shares the number, so picking the first match by
    // number would give the wrong one. The subpoena must point to the electronic execution.
    Execucao(intimacaoTeste_CNJ, false);
    const int eletronica = Execucao(intimacaoTeste_CNJ, true);

    // The act code doubles as the subpoena's ID, and it is also the value returned.
    ASSERT_EQ(Salvar(501), 501);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select ID_ATO, ID_EXECUCAO, NR_PROCESSO, ST_INTIMACAO, ID_PROCURADOR, ID_TIPO_ATO, ID_FORO, ID_VARA, "
        "ID_CLASSE, ID_ASSUNTO, ID_MOVIMENTACAO, DS_FORO, DS_VARA, DS_CLASSE, DS_ASSUNTO, DT_DISPONIBILIZACAO, "
        "DOC_CIENCIA, ZIP_DOCUMENTOS from KOLT_INTIMACAO where ID_INTIMACAO = 501"));
    consulta.Executar();
    ASSERT_TRUE(consulta.Proximo());
    EXPECT_EQ(consulta.Valor(0).toInt(), 501);
    EXPECT_EQ(consulta.Valor(1).toInt(), eletronica);
    EXPECT_EQ(consulta.Valor(2).toString(), intimacaoTeste_CNJ);
    EXPECT_EQ(consulta.Valor(3).toInt(), TdmIntimacao::stAguardandoCiencia);
    EXPECT_TRUE(ValorNulo(consulta.Valor(4)));
    EXPECT_EQ(consulta.Valor(5).toInt(), 3);
    EXPECT_EQ(consulta.Valor(6).toInt(), 100);
    EXPECT_EQ(consulta.Valor(7).toInt(), 5);
    EXPECT_EQ(consulta.Valor(8).toInt(), 1116);
    EXPECT_EQ(consulta.Valor(9).toInt(), 5952);
    // The blank movement code is stored as -1 and not as null or 0.
    EXPECT_EQ(consulta.Valor(10).toInt(), -1);
    EXPECT_EQ(consulta.Valor(11).toString(), QStringLiteral("Foro Central"));
    EXPECT_EQ(consulta.Valor(12).toString(), QStringLiteral("1ª Vara das Execuções Fiscais"));
    EXPECT_EQ(consulta.Valor(13).toString(), QStringLiteral("Execução Fiscal"));
    EXPECT_EQ(consulta.Valor(14).toString(), QStringLiteral("IPTU"));
    EXPECT_EQ(consulta.Valor(15).toDateTime(), QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
    EXPECT_EQ(consulta.Valor(16).toByteArray(), FTribunal.Ciencia);
    // The documents are kept as one zip. With two entries, index 1 is the second, hence Doc2.zip.
    TZipArquivo documentos(consulta.Valor(17).toByteArray());
    ASSERT_EQ(documentos.Count(), 2);
    EXPECT_EQ(documentos.Nome(1), QStringLiteral("Doc2.zip"));
    const QList<THistoricoTeste> historico = intimacaoTeste_Historico(501);
    ASSERT_EQ(historico.size(), 1);
    EXPECT_EQ(historico.at(0).Tipo, TdmIntimacao::hiSincronizacao);
    EXPECT_EQ(historico.at(0).Texto, QStringLiteral("Sincronizada do Tribunal de Justiça"));
    EXPECT_TRUE(ValorNulo(historico.at(0).Observacao));
    // Storing one new act with its documents takes four calls to the court, counted from after the
    // logon.
    EXPECT_EQ(FTribunal.Chamadas.size(), 4);

    TdmIntimacao dm;
    // Archiving gives the row a status and a second history row that a new act would not have. If
    // the next listing rewrote the subpoena, the status would fall back or a third row would
    // appear.
    dm.ArquivarIntimacao(501, QStringLiteral("01"), QStringLiteral("Pago"), QString());
    FTribunal.Chamadas.clear();
    EXPECT_EQ(Salvar(501), 501);
    EXPECT_TRUE(FTribunal.Chamadas.isEmpty());
    EXPECT_EQ(intimacaoTeste_Historico(501).size(), 2);
    EXPECT_EQ(intimacaoTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 501)
                  .toInt(),
              TdmIntimacao::stArquivada);
    // An act code that is no subpoena's is not stored.
    EXPECT_EQ(Salvar(0), 0);
    // Still the single row of act 501: neither the repeated listing nor act 0 added one.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_INTIMACAO"), {}).toInt(), 1);
}

// A simulation asks the court nothing but writes the history; a court
// that fails on the documents leaves the row and its history without them,
// and the next synchronisation listing the act fetches them.
TEST_P(Intimacao, DocumentosEmFaltaBaixadosNaProximaSincronizacao)
{
    const QString documento = QStringLiteral("select DOC_CIENCIA from KOLT_INTIMACAO where ID_INTIMACAO = :ID");
    // The last argument asks for a simulation. No execution exists in this test, so the act is
    // stored without a match for its number.
    ASSERT_EQ(Salvar(601, false, true), 601);
    EXPECT_TRUE(FTribunal.Chamadas.isEmpty());
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(documento, 601)));
    EXPECT_EQ(intimacaoTeste_Historico(601).size(), 1);

    // The failure affects the documents but not the result: the act is stored and its ID returned.
    // No later line lifts the failure, so the steps below count on the double answering again by
    // then.
    FTribunal.Falhar(TTribunalSPTeste::TFalha::Http500);
    ASSERT_EQ(Salvar(602), 602);
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(documento, 602)));
    ASSERT_EQ(intimacaoTeste_Historico(602).size(), 1);

    // A court whose reply holds no acknowledgment document, then one that
    // gives it.
    FTribunal.Ciencia.clear();
    // An answer without the document leaves the column null, and that null is what makes the next
    // listing ask the court again.
    EXPECT_EQ(Salvar(602), 602);
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(documento, 602)));
    FTribunal.Ciencia = QByteArrayLiteral("%PDF-1.4 enfim");
    EXPECT_EQ(Salvar(602), 602);
    EXPECT_EQ(intimacaoTeste_Valor(documento, 602).toByteArray(), FTribunal.Ciencia);
    // Four listings of act 602 so far, one of which created it, and still one history row:
    // fetching the missing documents is not recorded as a synchronisation.
    EXPECT_EQ(intimacaoTeste_Historico(602).size(), 1);
    FTribunal.Chamadas.clear();
    // Once the document is there, a further listing makes no call.
    EXPECT_EQ(Salvar(602), 602);
    EXPECT_TRUE(FTribunal.Chamadas.isEmpty());
}

// Another workstation storing the same act while the first one's unit is
// open waits for it and gets 0, without an error and without a second
// history row.
TEST_P(Intimacao, SegundaEstacaoRecebeZero)
{
    // Atomic because this thread reads it while the other still runs. The result and the error
    // text need no such care, being read after the join; -1 tells a call that did not return from
    // one that returned 0.
    std::atomic<bool> terminou{false};
    int resultado = -1;
    QString erro;
    {
        // While this unit is open, the row of act 701 is written but not confirmed, so the other
        // connection cannot yet know whether the act will exist and has to wait.
        TTransacao transacao(AliasPadrao);
        ASSERT_EQ(Salvar(701, false, true), 701);
        std::thread outra([&] {
            const QString nome = QStringLiteral("KOLT_OUTRA_ESTACAO_INTIMACAO");
            try {
                // A Qt database connection may be used only in the thread that created it, so the
                // second workstation opens its own and hands its name to the data module.
                TConexaoThread conexao(nome);
                TTJSPIntimacao intimacao;
                Preencher(intimacao, 701);
                TdmIntimacao dm(nome);
                // Run as a simulation, so the client shared with the main thread is not asked for
                // documents.
                resultado = dm.SalvarIntimacao(*FCliente, intimacao, false, true);
            } catch (const EKoltErro &e) {
                erro = e.Mensagem();
            }
            terminou = true;
        });
        // Half a second for the other thread to connect and reach the blocked write. A run that
        // had not waited for the open unit would normally have finished by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(terminou) << "the second workstation did not wait";
        // The commit has to come before the join: the other thread waits for this unit, and
        // joining first would leave both waiting for each other.
        transacao.Confirmar();
        outra.join();
    }
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(intimacaoTeste_Historico(701).size(), 1);
}

// With the follow-previous flag a new subpoena takes the attorney of the
// latest stored subpoena of an execution with its CNJ number (electronic
// or not) whose attorney is active; without it, none.
TEST_P(Intimacao, SeguirAnteriorPulaProcuradorInativo)
{
    // Builds a past in which the latest subpoena belongs to an inactive attorney and an older one
    // to an active attorney, then stores new acts with and without the flag.
    TDadosTeste dados(AliasPadrao);
    const int ativo = dados.Procurador(QStringLiteral("Ana"), 0, true);
    const int inativo = dados.Procurador(QStringLiteral("Bruno"), 0, false);
    const int comum = Execucao(intimacaoTeste_CNJ, false);
    const int eletronica = Execucao(intimacaoTeste_CNJ, true);
    const QString procurador = QStringLiteral("select ID_PROCURADOR from KOLT_INTIMACAO where ID_INTIMACAO = :ID");

    // No earlier subpoena: none.
    ASSERT_EQ(Salvar(801, true, true, QStringLiteral("2024-01-10")), 801);
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(procurador, 801)));

    TdmIntimacao dm;
    dm.AtribuirProcurador(801, ativo, QString(), QStringLiteral("Ana"), QString());
    // Act 802 is stored as usual and then moved by SQL to the plain execution, since storing links
    // an act to the electronic one. The history by date is then 801 on 10 January with Ana, and
    // 802 on 10 February with Bruno, who is inactive.
    ASSERT_EQ(Salvar(802, false, true, QStringLiteral("2024-02-10")), 802);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_EXECUCAO = :E where ID_INTIMACAO = 802"),
                {{QStringLiteral("E"), comum}});
    dm.AtribuirProcurador(802, inativo, QString(), QStringLiteral("Bruno"), QString());

    struct Caso {
        const char *nome;
        int ato;
        bool seguir;
        int esperado;   // 0: none
    } casos[] = {
        {"segue a anterior com procurador ativo", 803, true, ativo},
        {"sem a opção", 804, false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Act 803 passes over 802, because Bruno is inactive, and takes Ana from 801. Act 804
        // comes after 803, whose attorney is active, and still gets none because its flag is off.
        ASSERT_EQ(Salvar(c.ato, c.seguir, true, QStringLiteral("2024-03-10")), c.ato);
        // InteiroOuZero turns a null attorney into the 0 that the table uses for none.
        EXPECT_EQ(InteiroOuZero(intimacaoTeste_Valor(procurador, c.ato)), c.esperado);
        EXPECT_EQ(intimacaoTeste_Valor(QStringLiteral("select ID_EXECUCAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"),
                                       c.ato)
                      .toInt(),
                  eletronica);
    }
    // A number that matches no electronic execution stores none.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ELETRONICO = 0"), {});
    // Both executions still carry the number, but neither is electronic now, so the act is stored
    // with a null execution instead of being refused.
    ASSERT_EQ(Salvar(805, true, true), 805);
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(
        QStringLiteral("select ID_EXECUCAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 805)));
}

// The acknowledgment takes the court's texts and dates; a date that does
// not read stores null, a day count that is no number 0. No history row.
TEST_P(Intimacao, SalvarCienciaConverteDatasEPrazo)
{
    // The malformed dates fail in different ways: 21/03/2024 has another order of parts, while
    // 2024-13-40 has the right shape but no such month or day. An invalid QVariant stands for an
    // expected null.
    struct Caso {
        const char *nome;
        const char *data;
        const char *dias;
        QVariant dataEsperada;
        int diasEsperados;
    } casos[] = {
        {"data e prazo", "2024-03-21", "15", QDateTime(QDate(2024, 3, 21), QTime(0, 0)), 15},
        {"data vazia", "", "10", QVariant(), 10},
        {"data malformada", "21/03/2024", "x", QVariant(), 0},
        {"prazo vazio", "2024-13-40", "", QVariant(), 0},
    };
    int ato = 900;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The acts are numbered 901 to 904, one for each case, so no case sees the row of another.
        // The last number is used again after the loop.
        ASSERT_EQ(Salvar(++ato, false, true), ato);
        TTJSPIntimacao intimacao;
        intimacao.deMovimentacao = QStringLiteral("Intimação eletrônica");
        // The quote, the wildcards and the comment mark have to come back unchanged, which they do
        // only if the text reaches the server as a value and not as part of the statement.
        intimacao.deComplemento = QStringLiteral("Manifeste-se a exequente sobre ' % _ ; --");
        intimacao.dtIntimacao = QString::fromUtf8(c.data);
        intimacao.dtMovimentacao = QString::fromUtf8(c.data);
        intimacao.nuDiasPrazo = QString::fromUtf8(c.dias);
        TdmIntimacao dm;
        QString erro;
        // Failure is reported by a false result and a message in erro, so the message is printed
        // when the assertion fails.
        ASSERT_TRUE(dm.SalvarCiencia(intimacao, ato, TdmIntimacao::stAutoconfirmada, erro)) << erro.toStdString();
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select ST_INTIMACAO, DS_MOVIMENTACAO, DS_COMPLEMENTO, DT_INTIMACAO, "
                                         "DT_MOVIMENTACAO, DIAS_PRAZO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"));
        consulta.Vincular(QStringLiteral("ID"), ato);
        consulta.Executar();
        ASSERT_TRUE(consulta.Proximo());
        EXPECT_EQ(consulta.Valor(0).toInt(), TdmIntimacao::stAutoconfirmada);
        EXPECT_EQ(consulta.Valor(1).toString(), intimacao.deMovimentacao);
        EXPECT_EQ(consulta.Valor(2).toString(), intimacao.deComplemento);
        if (c.dataEsperada.isValid()) {
            EXPECT_EQ(consulta.Valor(3).toDateTime(), c.dataEsperada.toDateTime());
            EXPECT_EQ(consulta.Valor(4).toDateTime(), c.dataEsperada.toDateTime());
        } else {
            EXPECT_TRUE(ValorNulo(consulta.Valor(3)));
            EXPECT_TRUE(ValorNulo(consulta.Valor(4)));
        }
        EXPECT_EQ(consulta.Valor(5).toInt(), c.diasEsperados);
        // The one row is the synchronisation's; the caller that acknowledges has to write the
        // history itself, as SalvarHistorico does in the test of the desk's operations.
        EXPECT_EQ(intimacaoTeste_Historico(ato).size(), 1);
    }
    // A refusal of the server comes back as its message.
    TTJSPIntimacao longa;
    // A text of 300 characters is more than the server accepts for the movement. It is sent to act
    // 904, which exists, so the refusal is due to the text and not to a missing row.
    longa.deMovimentacao = QString(300, QLatin1Char('m'));
    TdmIntimacao dm;
    QString erro;
    EXPECT_FALSE(dm.SalvarCiencia(longa, ato, TdmIntimacao::stCiente, erro));
    EXPECT_FALSE(erro.isEmpty());
}

// Each change of the desk writes its history row with the texts the
// subpoena list reads back.
TEST_P(Intimacao, HistoricoDasOperacoes)
{
    // Runs the operations one after another on a single subpoena, checking the changed column
    // after most of them and the whole history at the end. The order of the calls is the order of
    // the expected list.
    ASSERT_EQ(Salvar(1001, false, true), 1001);
    TDadosTeste dados(AliasPadrao);
    const int ana = dados.Procurador(QStringLiteral("Ana"), 0, true);
    const int bruno = dados.Procurador(QStringLiteral("Bruno"), 0, true);
    TdmIntimacao dm;
    // The column name is put in with arg because a name cannot be a bound parameter; the ID
    // remains one.
    const QString coluna = QStringLiteral("select %1 from KOLT_INTIMACAO where ID_INTIMACAO = :ID");

    // An empty previous name gives the short text, "Atribuída para [Ana]"; the next call names Ana
    // and gives "Atribuída de [Ana] para [Bruno]". The last argument becomes the observation.
    EXPECT_TRUE(dm.AtribuirProcurador(1001, ana, QString(), QStringLiteral("Ana"), QStringLiteral("Atribuição Automática")));
    EXPECT_TRUE(dm.AtribuirProcurador(1001, bruno, QStringLiteral("Ana"), QStringLiteral("Bruno"), QString()));
    EXPECT_EQ(intimacaoTeste_Valor(coluna.arg(QStringLiteral("ID_PROCURADOR")), 1001).toInt(), bruno);
    // A reason of blanks counts as none: the column is null and the observation too, without even
    // the label. With a text, the observation joins both as "[Pago] guia quitada".
    dm.ArquivarIntimacao(1001, QStringLiteral("07"), QStringLiteral("Pago"), QStringLiteral("   "));
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(coluna.arg(QStringLiteral("MOTIVO_ARQUIVAMENTO")), 1001)));
    // The reason's code is text, and its leading zero has to survive.
    EXPECT_EQ(intimacaoTeste_Valor(coluna.arg(QStringLiteral("ID_MOTIVO_ARQUIVAMENTO")), 1001).toString(),
              QStringLiteral("07"));
    dm.ArquivarIntimacao(1001, QStringLiteral("07"), QStringLiteral("Pago"), QStringLiteral("guia quitada"));
    EXPECT_EQ(TextoDoCampo(intimacaoTeste_Valor(coluna.arg(QStringLiteral("MOTIVO_ARQUIVAMENTO")), 1001)),
              QStringLiteral("guia quitada"));
    // Petition 0 means removing the link: the column becomes null and the history records an
    // exclusion.
    EXPECT_TRUE(dm.VincularResposta(1001, 0));
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(coluna.arg(QStringLiteral("ID_PETICIONAMENTO")), 1001)));
    // The old deadline of 15 is given by the caller for the history text; 30 is the value stored.
    dm.EditarPrazo(1001, 15, 30);
    EXPECT_EQ(intimacaoTeste_Valor(coluna.arg(QStringLiteral("DIAS_PRAZO")), 1001).toInt(), 30);
    EXPECT_TRUE(dm.VincularCNJOriginal(1001, QStringLiteral("00012345620238260100")));
    dm.SalvarDescricaoExtra(1001, QStringLiteral("03"), QStringLiteral("Classificação"), QStringLiteral("Urgente"));
    EXPECT_EQ(intimacaoTeste_Valor(coluna.arg(QStringLiteral("ID_DESCRICAO_EXTRA")), 1001).toString(),
              QStringLiteral("03"));
    // An empty code clears the column, yet the change is still recorded, its text ending right
    // after the colon and space.
    dm.SalvarDescricaoExtra(1001, QString(), QStringLiteral("Classificação"), QString());
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(coluna.arg(QStringLiteral("ID_DESCRICAO_EXTRA")), 1001)));
    // This change writes no history row, so the expected list goes straight from the
    // classification to the acknowledgment.
    dm.EditarObsExtra(1001, QStringLiteral("ver com a chefia"));
    EXPECT_EQ(intimacaoTeste_Valor(coluna.arg(QStringLiteral("OBS_EXTRA")), 1001).toString(),
              QStringLiteral("ver com a chefia"));
    dm.SalvarHistorico(1001, QStringLiteral("Ciência"), TdmIntimacao::hiCiencia, QString());

    // The kinds are written as plain numbers, which ties the test to the values stored in the
    // table: renumbering a constant in the code would fail here.
    const struct {
        int tipo;
        const char *texto;
        const char *observacao;   // null: none
    } esperados[] = {
        {0, "Sincronizada do Tribunal de Justiça", nullptr},
        {1, "Atribuída para [Ana]", "Atribuição Automática"},
        {1, "Atribuída de [Ana] para [Bruno]", nullptr},
        {3, "Arquivamento", nullptr},
        {3, "Arquivamento", "[Pago] guia quitada"},
        {4, "Exclusão de resposta à intimação", nullptr},
        {6, "Prazo alterado de [15] para [30] dias", nullptr},
        {7, "Vinculado ao CNJ Original 00012345620238260100", nullptr},
        {8, "Classificação: Urgente", nullptr},
        {8, "Classificação: ", nullptr},
        {2, "Ciência", nullptr},
    };
    const QList<THistoricoTeste> historico = intimacaoTeste_Historico(1001);
    // An assertion and not an expectation, because the loop indexes both lists by the same
    // position and a different size would read past the end of one.
    ASSERT_EQ(historico.size(), int(std::size(esperados)));
    for (int i = 0; i < historico.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(historico.at(i).Tipo, esperados[i].tipo);
        EXPECT_EQ(historico.at(i).Texto, QString::fromUtf8(esperados[i].texto));
        if (esperados[i].observacao)
            EXPECT_EQ(TextoDoCampo(historico.at(i).Observacao), QString::fromUtf8(esperados[i].observacao));
        else
            EXPECT_TRUE(ValorNulo(historico.at(i).Observacao));
    }

    // A change of a subpoena that is not stored leaves nothing.
    EXPECT_THROW(dm.EditarPrazo(1999, 15, 30), EBancoDados);
    EXPECT_TRUE(intimacaoTeste_Historico(1999).isEmpty());
}

// The answer link follows the petition: linking records its creation, and
// the petition's removal clears the link.
TEST_P(Intimacao, RespostaVinculadaEDesfeitaComAPeticao)
{
    // The petition is inserted and deleted by SQL, outside the data module. The link can therefore
    // be cleared only by the database itself when the petition goes.
    ASSERT_EQ(Salvar(1101, false, true), 1101);
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ST_PETICIONAMENTO, "
                                            "ST_ENVIO) values (55, 1, 0)"), {});
    TdmIntimacao dm;
    EXPECT_TRUE(dm.VincularResposta(1101, 55));
    const QString link = QStringLiteral("select ID_PETICIONAMENTO from KOLT_INTIMACAO where ID_INTIMACAO = :ID");
    EXPECT_EQ(intimacaoTeste_Valor(link, 1101).toInt(), 55);
    // The creation row comes after the synchronisation's, so it is the last one.
    EXPECT_EQ(intimacaoTeste_Historico(1101).last().Texto, QStringLiteral("Criação de resposta à intimação"));
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 55"), {});
    EXPECT_TRUE(ValorNulo(intimacaoTeste_Valor(link, 1101)));
}

// A profile goes with its initial-filing row in one unit: alone, it is
// refused.
TEST_P(Intimacao, PerfilInicialNaoSaiSozinho)
{
    // The final count expects an empty table, so no other profile may be there when the test
    // inserts its own.
    SemPerfilEntregue(AliasPadrao);
    // The profile comes before the row that refers to it.
    const QList<QString> perfil = {
        QStringLiteral("insert into KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) values (1, 'Inicial', 0)"),
        QStringLiteral("insert into KOLT_PETICIONA_PERFIS_INI (ID_PERFIL, ID_PETICAO, CDA_UNICO, ID_CDA) "
                       "values (1, 10, 1, 20)"),
    };
    for (const QString &sql : perfil)
        ExecutarSQL(AliasPadrao, sql, {});
    try {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PETICIONA_PERFIS where ID_PERFIL = 1"), {});
        // Reached only if the delete raised no error, which would mean the profile can go alone.
        // The refusal must also be of the kind for rows still referred to, and not some other
        // database error.
        ADD_FAILURE() << "the profile went without its initial-filing row";
    } catch (const EBancoDados &erro) {
        EXPECT_EQ(erro.Tipo(), EBancoDados::TTipo::Referenciado);
    }
    // Inside the unit the order still counts: the dependent row is deleted first, then the
    // profile, and both are confirmed together.
    TTransacao transacao(AliasPadrao);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PETICIONA_PERFIS_INI where ID_PERFIL = 1"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PETICIONA_PERFIS where ID_PERFIL = 1"), {});
    transacao.Confirmar();
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_PETICIONA_PERFIS"), {}).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Intimacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
