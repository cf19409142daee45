/*
 * Runs the subpoena desk, its actions, the petition list and their windows against a test database
 * and the court's double. The fixture gives each test three attorneys, a logged-on client and a
 * current user who is attorney 2; a test then fills the double's list, synchronises, shapes the
 * rows with direct SQL and calls an action. Results are read back from the tables, because the row
 * lists handed to the actions are copies that do not follow later writes. Window tests queue their
 * answers in TDialogosTeste before they press a button. Deadline calculations at the end need no
 * database.
 */
#include "AcessosTeste.h"
#include "AcoesIntimacoes.h"
#include "AmbienteTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ArquivoIni.h"
#include "ConfiguracaoAjuizamento.h"
#include "Constantes.h"
#include "ConfiguracaoLocalTribunal.h"
#include "FuncoesArquivos.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "AgrupamentoGrade.h"
#include "EditoresGrade.h"
#include "CheckColuna.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "LinhaFiltroGrade.h"
#include "Info.h"
#include "ListaPeticoes.h"
#include "MesaIntimacoes.h"
#include "Parametros.h"
#include "PartesProcesso.h"
#include "PdfUmaPagina.h"
#include "PeticionamentoIntermediario.h"
#include "Sessoes.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"
#include "dmExecucaoPrazo.h"
#include "dmIntimacao.h"
#include "DocumentosIntimacao.h"
#include "PortalTribunal.h"
#include "ZipArquivo.h"
#include "frmIntimacoes.h"
#include "frmPeticionamentoIntermediario.h"
#include "ServicosPeticionamento.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>

// The subpoena desk without its window: who sees which attorney, the
// automatic attribution, the synchronisation against the São Paulo court's
// double, and the deadline of a subpoena.

namespace {

// Tries to write the value first and creates the parameter when that returns false, so the same
// code can be set several times in one test. SetUp writes SINCITPO as "N" and many tests then turn
// it to "S".
void mesaTeste_Parametro(const QString &codigo, const QString &valor)
{
    if (!ParametroGrava(Info.Modulo, codigo, valor))
        NovoParametro(Info.Modulo, codigo, codigo, QStringLiteral("C"), 10, 0, valor, QStringLiteral("S"), QString(),
                      QString(), QString(), QString());
}

// An active attorney linked to the user, with his process digits.
void mesaTeste_Procurador(int id, const QString &nome, int usuario, bool adm, const QList<int> &faixas = {})
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, ID_USUARIO, ADM_INTIMACAO, "
                               "ADM_PET_EXCLUSAO) values (:ID, :NOME, 'S', :U, :ADM, 0)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("NOME"), nome},
                 {QStringLiteral("U"), usuario},
                 {QStringLiteral("ADM"), adm ? 1 : 0}});
    // Each digit becomes a row of its own. The range attribution compares these digits with the
    // seventh digit of the process number; an attorney without digits is not found that way.
    for (int faixa : faixas)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES_FAIXA (FAIXA, ID_PROCURADOR) values (:F, :ID)"),
                    {{QStringLiteral("F"), faixa}, {QStringLiteral("ID"), id}});
}

// Binds one parameter, so the statement must contain :ID even when it counts a whole table. When
// no row is found the result satisfies ValorNulo, which the tests use to show that a row was
// deleted.
QVariant mesaTeste_Valor(const QString &sql, int id)
{
    return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("ID"), id}});
}

// A null attorney turns into 0 here. Tests that must tell "no attorney" apart read the column with
// mesaTeste_Valor and ValorNulo instead.
int mesaTeste_ProcuradorDe(int ato)
{
    return mesaTeste_Valor(QStringLiteral("select ID_PROCURADOR from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), ato)
        .toInt();
}

// The answer petition 100 + ato of the execution, in that send status and
// of that attorney, linked to the subpoena ato, which becomes acknowledged
// and attorney 2's.
void mesaTeste_Resposta(int ato, int execucao, int estado, int procurador)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                               "ST_ENVIO, ID_PROCURADOR) values (:ID, :EX, 1, :ST, :PR)"),
                {{QStringLiteral("ID"), 100 + ato},
                 {QStringLiteral("EX"), execucao},
                 {QStringLiteral("ST"), estado},
                 {QStringLiteral("PR"), procurador}});
    // The petition is inserted first so that the subpoena has a row to point to. For act 3 this
    // links petition 103, and whatever attorney the subpoena had is replaced by 2, even when the
    // petition belongs to another.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, ST_INTIMACAO = 1, ID_EXECUCAO = :EX, "
                               "ID_PETICIONAMENTO = :P where ID_INTIMACAO = :ID"),
                {{QStringLiteral("EX"), execucao}, {QStringLiteral("P"), 100 + ato}, {QStringLiteral("ID"), ato}});
}

} // namespace

// State that each test starts from: user 12 is logged on and is attorney 2, attorneys 1 to 3 exist
// without administrator rights, the visibility mode is 0, and new subpoenas are attributed by
// rotation. A test that needs another state changes the parameter or setting before it builds its
// desk or window.
class MesaIntimacoes : public TesteBanco
{
protected:
    // Info is saved before the user code is changed, and the court environment exists before the
    // client logs on. The logon is asserted because the tests hand FCliente straight to the desk;
    // a failure here ends SetUp and the test body does not run.
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 12;
        RegistrarProcuradorLogado();
        for (int usuario : {11, 12, 13, 99})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                       "values (:U, :NOME, :NOME, 'N')"),
                        {{QStringLiteral("U"), usuario}, {QStringLiteral("NOME"), QStringLiteral("USUARIO%1").arg(usuario)}});
        Sessoes().open();
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        FCliente = std::make_unique<TTJSPWebService>(FTribunal.Url());
        FCliente->setPrazoRespostaSegundos(2);
        ASSERT_TRUE(FCliente->SolicitaLogon(TAutoridadeTeste::Instituicao()));
        FTribunal.Ciencia = QByteArrayLiteral("%PDF-1.4 ciência do ato");
        mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("N"));
        mesaTeste_Parametro(QStringLiteral("MDCFVIIT"), QStringLiteral("0"));
        // Setting 35 chooses the attribution: "1" is the rotation, "2" the digit ranges, and with
        // "0" the subpoenas stay without attorney.
        GravarConfiguracao(35, QStringLiteral("1"));
        mesaTeste_Procurador(1, QStringLiteral("Dra. Ana"), 11, false, {3});
        mesaTeste_Procurador(2, QStringLiteral("Dr. Bruno"), 12, false, {1, 7});
        mesaTeste_Procurador(3, QStringLiteral("Dra. Carla"), 13, false);
    }
    // The client goes before the environment it was logged on in, and the base class closes the
    // database last. The registered attorney provider is removed because the factory outlives the
    // test object.
    void TearDown() override
    {
        FCliente.reset();
        FAmbiente.reset();
        Sessoes().close();
        TFabrica<IProcuradorLogado>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // The acts stored by a synchronisation that attributes none.
    void SincronizarSemAtribuicao(const QList<int> &atos)
    {
        // SINCITPO stays at "S" after this helper returns, so a later synchronisation in the same
        // test attributes nothing either. Tests set ID_PROCURADOR themselves afterwards.
        mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
        Listar(atos);
        TMesaIntimacoes(QString()).Sincronizar(*FCliente, nullptr, nullptr);
    }

    // Replaces the double's list of acts awaiting acknowledgment; an empty argument leaves none.
    // The list of auto-confirmed acts is separate and is not touched here.
    void Listar(const QList<int> &atos)
    {
        FTribunal.Intimacoes.clear();
        for (int ato : atos)
            FTribunal.Intimacoes.append(TTribunalSPTeste::TAto::Numero(ato));
    }

    TTribunalSPTeste FTribunal;
    std::unique_ptr<TTJSPWebService> FCliente;

private:
    TInfo FInfo;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

// Mode 0 shows everyone, mode 1 "Sem Procurador" and the user's own row,
// mode 2 the user's own row; a user who is no attorney sees nothing in mode
// 2 and cannot synchronise. An administrator sees everyone in any mode.
TEST_P(MesaIntimacoes, VisibilidadeDosProcuradores)
{
    struct TCaso
    {
        const char *modo;
        int usuario;
        QList<int> esperados;
        bool sincroniza;
    };
    // Id 0 is the row "Sem Procurador". User 12 is attorney 2, so mode 1 gives rows 0 and 2 and
    // mode 2 gives row 2 alone. User 99 exists but has no attorney, which leaves the list empty.
    const TCaso casos[] = {
        {"0", 12, {0, 1, 2, 3}, true},
        {"1", 12, {0, 2}, false},
        {"2", 12, {2}, false},
        {"2", 99, {}, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.modo) + " " + std::to_string(caso.usuario));
        mesaTeste_Parametro(QStringLiteral("MDCFVIIT"), QString::fromLatin1(caso.modo));
        Info.Codigo_Usuario = caso.usuario;
        // Built after the mode and the user are set, with a fresh desk for each case, so nothing
        // read for one case can serve the next.
        TMesaIntimacoes mesa;
        QList<int> ids;
        for (const TProcuradorIntimacao &procurador : mesa.ListaVisivel())
            ids.append(procurador.Id);
        EXPECT_EQ(ids, caso.esperados);
        EXPECT_EQ(mesa.PodeSincronizar(), caso.sincroniza);
    }
    // Mode "2" is still in force from the last case, where user 12 saw a single row. With the
    // administrator flag the same user gets four: "Sem Procurador" and the three attorneys.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PROCURADORES set ADM_INTIMACAO = 1 where ID_PROCURADOR = 2"), {});
    Info.Codigo_Usuario = 12;
    TMesaIntimacoes adm;
    EXPECT_EQ(adm.ListaVisivel().size(), 4);
    EXPECT_TRUE(adm.PodeSincronizar());
}

// The closing message counts the list received and the auto-confirmed
// acts; the counters of the attorney list follow.
TEST_P(MesaIntimacoes, SincronizacaoEMensagemFinal)
{
    // With no attribution the two waiting subpoenas stay on the row "Sem Procurador", which is
    // what the counter "2" at the end of the first run shows. Act 5, stored as auto-confirmed, is
    // not in that count.
    GravarConfiguracao(35, QStringLiteral("0"));
    Listar({1, 2});
    FTribunal.AutoConfirmadas.append(TTribunalSPTeste::TAto::Numero(5));
    TMesaIntimacoes mesa;
    const TResultadoSincronizacao resultado = mesa.Sincronizar(*FCliente, nullptr, nullptr);
    EXPECT_EQ(resultado.Mensagem(), QStringLiteral("Sincronização encerrada.\r\n\r\n"
                                                   "Intimações aguardando ciência sicronizadas: 2.\r\n"
                                                   "Intimações autoconfirmadas sincronizadas: 1."));
    EXPECT_TRUE(resultado.Erros.isEmpty());
    // The court is told that act 5 was read, since it was already confirmed there. The two waiting
    // acts are not reported: their acknowledgment is a separate action of the attorney.
    EXPECT_EQ(FTribunal.LeiturasConfirmadas, QList<int>{5});
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 5)
                  .toInt(),
              TdmIntimacao::stAutoconfirmada);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO "
                                             "where ID_INTIMACAO = :ID and ST_HISTORICO = 5"),
                              5)
                  .toInt(),
              1);
    // The condition 0 < :ID is true for the bound 1. It gives the helper the parameter it binds
    // while the count covers the whole log table.
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where 0 < :ID"), 1).toInt(), 3);
    EXPECT_EQ(mesa.Procurador(0)->Contador(), QStringLiteral("2"));

    // Empties the waiting list and leaves the auto-confirmed one alone. The second run still
    // reports no auto-confirmed act: number 5 was confirmed as read in the first run and is not
    // delivered again.
    Listar({});
    TMesaIntimacoes vazia;
    EXPECT_EQ(vazia.Sincronizar(*FCliente, nullptr, nullptr).Mensagem(),
              QStringLiteral("Sincronização encerrada.\r\n\r\n"
                             "Não foram encontradas intimações aguardando ciência.\r\n"
                             "Não foram encontradas intimações autoconfirmadas."));
}

// An auto-confirmed act whose acknowledgment cannot be saved is stored,
// counted and listed with its reason; the loop goes on.
TEST_P(MesaIntimacoes, AutoconfirmadaSemCienciaListada)
{
    Listar({});
    TTribunalSPTeste::TAto longa = TTribunalSPTeste::TAto::Numero(6);
    // The movement text of 300 characters is what makes act 6 fail at its acknowledgment. The act
    // itself is stored, so it remains in the table as awaiting acknowledgment.
    longa.deMovimentacao = QString(300, QLatin1Char('m'));
    FTribunal.AutoConfirmadas = {longa, TTribunalSPTeste::TAto::Numero(8)};
    TMesaIntimacoes mesa;
    const TResultadoSincronizacao resultado = mesa.Sincronizar(*FCliente, nullptr, nullptr);
    // Both acts are counted, the failing one too. Erro stays false because it speaks of the run as
    // a whole; a problem with one act goes to Erros with its number and reason.
    EXPECT_EQ(resultado.Autoconfirmadas, 2);
    EXPECT_FALSE(resultado.Erro);
    ASSERT_EQ(resultado.Erros.size(), 1);
    EXPECT_EQ(resultado.Erros.at(0).Id, 6);
    EXPECT_TRUE(resultado.Erros.at(0).Motivo.startsWith(QStringLiteral("Erro:")));
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 6)
                  .toInt(),
              TdmIntimacao::stAguardandoCiencia);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 8)
                  .toInt(),
              TdmIntimacao::stAutoconfirmada);
    // The failing act was confirmed as read at the court as well, and act 8 after it was still
    // processed.
    EXPECT_EQ(FTribunal.LeiturasConfirmadas, (QList<int>{6, 8}));
}

// Rotation over three attorneys: 1, 2, 3, 1, 2, going on at the next
// synchronisation of the same desk; subpoenas stored before are not
// attributed again. With SINCITPO "S" nothing is attributed.
TEST_P(MesaIntimacoes, AtribuicaoPorRodizio)
{
    Listar({1, 2, 3, 4, 5});
    TMesaIntimacoes mesa;
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    QList<int> procuradores;
    for (int ato = 1; ato <= 5; ++ato)
        procuradores.append(mesaTeste_ProcuradorDe(ato));
    EXPECT_EQ(procuradores, (QList<int>{1, 2, 3, 1, 2}));

    // Moves act 1 by hand from attorney 1 to 3, so that the second run would show a new
    // attribution if it made one. The direct update writes no history, hence the single
    // attribution row counted for act 1 below.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 3 where ID_INTIMACAO = 1"), {});
    Listar({1, 6, 7});
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    EXPECT_EQ(mesaTeste_ProcuradorDe(1), 3);
    // The first run ended with attorney 2, so act 6 takes 3 and act 7 starts the round again at 1.
    // Act 1, already stored, uses up no turn.
    EXPECT_EQ(mesaTeste_ProcuradorDe(6), 3);
    EXPECT_EQ(mesaTeste_ProcuradorDe(7), 1);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO "
                                             "where ID_INTIMACAO = :ID and ST_HISTORICO = 1"),
                              1)
                  .toInt(),
              1);

    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    Listar({9});
    TMesaIntimacoes seguindo;
    seguindo.Sincronizar(*FCliente, nullptr, nullptr);
    // Read with ValorNulo because mesaTeste_ProcuradorDe would turn a null into 0.
    EXPECT_TRUE(ValorNulo(
        mesaTeste_Valor(QStringLiteral("select ID_PROCURADOR from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 9)));
}

// By range: the seventh digit of the process number finds the first
// attorney whose digits hold it.
TEST_P(MesaIntimacoes, AtribuicaoPorFaixa)
{
    GravarConfiguracao(35, QStringLiteral("2"));
    TMesaIntimacoes mesa;
    int id = 0;
    QString nome;
    // In 1500007 the seventh digit is 7, which belongs to attorney 2. The next numbers end in 3,
    // held by attorney 1, and in 5, held by none. The last text has five characters and so no
    // seventh digit. The outputs are read only after a true result.
    EXPECT_TRUE(mesa.ObterProcuradorFila(QStringLiteral("1500007-12.2023.8.26.0100"), id, nome));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(nome, QStringLiteral("Dr. Bruno"));
    EXPECT_TRUE(mesa.ObterProcuradorFila(QStringLiteral("1500003-12.2023.8.26.0100"), id, nome));
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(mesa.ObterProcuradorFila(QStringLiteral("1500005-12.2023.8.26.0100"), id, nome));
    EXPECT_FALSE(mesa.ObterProcuradorFila(QStringLiteral("15000"), id, nome));
}

// An act whose storing fails half way leaves nothing of itself; the acts
// before it stay, with the attorneys the rotation gave them and their
// documents, and the run ends with the error.
TEST_P(MesaIntimacoes, FalhaNoMeioDesfazAIntimacao)
{
    // The check refuses one row, the attribution history of act 4. That row is written after the
    // subpoena itself has been inserted, which places the failure in the middle of storing an act.
    Banco().Executar(QStringLiteral("alter table KOLT_INTIMACAO_HISTORICO add constraint KOLT_TESTE_FALHA "
                                    "check (ID_INTIMACAO <> 4 or ST_HISTORICO <> 1)"));
    Listar({1, 2, 3, 4, 5});
    TMesaIntimacoes mesa;
    EXPECT_THROW(mesa.Sincronizar(*FCliente, nullptr, nullptr), EKoltErro);
    // The running flag is cleared on the way out through the exception too; a desk left marked as
    // running would look busy for good.
    EXPECT_FALSE(mesa.Sincronizando());
    for (int ato : {1, 2, 3}) {
        // Acts and attorneys share their numbers here because the rotation starts at 1: act 1 goes
        // to attorney 1, 2 to 2 and 3 to 3.
        EXPECT_EQ(mesaTeste_ProcuradorDe(ato), ato);
        EXPECT_FALSE(ValorNulo(mesaTeste_Valor(
            QStringLiteral("select DOC_CIENCIA from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), ato)));
    }
    // Act 4 was undone with its rows, and act 5 was not reached because the error ended the run.
    for (int ato : {4, 5}) {
        EXPECT_TRUE(ValorNulo(
            mesaTeste_Valor(QStringLiteral("select ID_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), ato)));
        EXPECT_EQ(mesaTeste_Valor(
                      QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO where ID_INTIMACAO = :ID"), ato)
                      .toInt(),
                  0);
    }
}

// Acknowledgment is refused on another attorney's row; on his own, the
// court's acceptance is recorded with its history row and a refusal is
// listed with the court's description.
TEST_P(MesaIntimacoes, TomarCiencia)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    Listar({1, 2});
    TMesaIntimacoes mesa;
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    // The synchronisation attributed nobody, so both rows are given to the logged attorney
    // directly and no attribution history is written.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2"), {});
    const QList<TLinhaIntimacao> linhas = LerIntimacoes(2, {0}, QDate::currentDate());
    ASSERT_EQ(linhas.size(), 2);

    // The actions receive the logged attorney and his deletion right from the desk. They compare
    // that attorney with the one whose list is selected, passed separately as the third argument
    // of TomarCiencia.
    TAcoesIntimacoes acoes(mesa.IDProcurador(), mesa.AcessoExclusao());
    // A try block instead of EXPECT_THROW, because the text of the refusal is checked too.
    // ADD_FAILURE covers the case where no exception arrives.
    try {
        acoes.TomarCiencia(*FCliente, TAutoridadeTeste::Procurador(), 1, linhas, nullptr);
        ADD_FAILURE() << "acknowledged on another attorney's row";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Mensagem(), QStringLiteral("O procurador logado não tem permissão de tomar\r\n"
                                                    "ciência das intimações do procurador selecionado!"));
    }

    // From here the double answers with a generated one-page PDF as the acknowledgment document,
    // in place of the short bytes set in SetUp.
    FTribunal.Ciencia = PdfUmaPagina(QStringLiteral("Ciência"));
    QList<TErroIntimacao> erros =
        acoes.TomarCiencia(*FCliente, TAutoridadeTeste::Procurador(), 2, {linhas.at(0)}, nullptr);
    EXPECT_TRUE(erros.isEmpty());
    // The double now sends a reply with a code and description and no document. The refusal does
    // not raise: it comes back as one entry in the list with the subpoena's number and the court's
    // own words.
    FTribunal.Ciencia.clear();
    FTribunal.CienciaComResposta = true;
    erros = acoes.TomarCiencia(*FCliente, TAutoridadeTeste::Procurador(), 2, {linhas.at(1)}, nullptr);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros.at(0).Id, linhas.at(1).Id);
    EXPECT_EQ(erros.at(0).Motivo, QStringLiteral("Certificado não autorizado"));
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"),
                              linhas.at(0).Id)
                  .toInt(),
              TdmIntimacao::stCiente);
    // The refused row keeps its status, so the attorney can try again.
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"),
                              linhas.at(1).Id)
                  .toInt(),
              TdmIntimacao::stAguardandoCiencia);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO "
                                             "where ID_INTIMACAO = :ID and ST_HISTORICO = 2"),
                              linhas.at(0).Id)
                  .toInt(),
              1);
}

// Archive skips archived rows, the deadline edit skips rows awaiting
// acknowledgment, a return without a known previous attorney goes back to
// "Sem Procurador", and with id 25 "S" a sent answer archives its subpoena.
TEST_P(MesaIntimacoes, AcoesSobreAsLinhas)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    Listar({1, 2, 3, 4});
    TMesaIntimacoes mesa;
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    // Act 1 awaits acknowledgment, act 2 is archived, acts 3 and 4 are acknowledged; each has 15
    // days. One row of each kind lets the counts below tell which statuses an action skips.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, DIAS_PRAZO = 15, "
                               "ST_INTIMACAO = case when ID_INTIMACAO = 1 then 0 when ID_INTIMACAO = 2 then 2 else 1 end"),
                {});
    TAcoesIntimacoes acoes(mesa.IDProcurador(), mesa.AcessoExclusao());
    const QList<TLinhaIntimacao> linhas = LerIntimacoes(2, {0, 1, 2, 3}, QDate::currentDate());
    ASSERT_EQ(linhas.size(), 4);
    // Two rows change, acts 3 and 4. Act 1 awaits acknowledgment and act 2 is archived, and both
    // keep 15 days, as checked below.
    EXPECT_EQ(acoes.EditarPrazo(linhas, 30, nullptr), 2);
    // Three rows change: acts 1, 3 and 4. Act 2 was archived already, so it gets no second archive
    // row in the history. The reason "07" is stored without its leading zero.
    EXPECT_EQ(acoes.Arquivar(linhas, QStringLiteral("07"), QStringLiteral("Pago"), QString(), nullptr), 3);
    const auto dias = [](int ato) {
        return mesaTeste_Valor(QStringLiteral("select DIAS_PRAZO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), ato)
            .toInt();
    };
    EXPECT_EQ(dias(1), 15);
    EXPECT_EQ(dias(2), 15);
    EXPECT_EQ(dias(3), 30);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ID_MOTIVO_ARQUIVAMENTO from KOLT_INTIMACAO "
                                             "where ID_INTIMACAO = :ID"),
                              3)
                  .toString()
                  .trimmed(),
              QStringLiteral("7"));
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO "
                                             "where ID_INTIMACAO = :ID and ST_HISTORICO = 3"),
                              2)
                  .toInt(),
              0);

    // The row was read before any attribution and carries no previous attorney, so the return has
    // nowhere to go but "Sem Procurador".
    acoes.Devolver({linhas.at(0)}, QStringLiteral("Dr. Bruno"), nullptr);
    EXPECT_TRUE(ValorNulo(
        mesaTeste_Valor(QStringLiteral("select ID_PROCURADOR from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 1)));
    // Two attributions in a row, to 3 and then to 2 with "Dra. Carla" as the previous attorney,
    // build the history that a return needs.
    acoes.Atribuir({linhas.at(0)}, 3, QStringLiteral("Dra. Carla"), QString(), QString(), nullptr);
    acoes.Atribuir({linhas.at(0)}, 2, QStringLiteral("Dr. Bruno"), QString(), QStringLiteral("Dra. Carla"), nullptr);
    QList<TLinhaIntimacao> relidas;
    // Read again because a return follows the previous attorney held in the row itself. The copy
    // in linhas is older than the two attributions and would send the subpoena to "Sem Procurador"
    // once more.
    for (const TLinhaIntimacao &linha : LerIntimacoes(2, {0, 1, 2, 3}, QDate::currentDate()))
        if (linha.Id == 1)
            relidas.append(linha);
    ASSERT_EQ(relidas.size(), 1);
    EXPECT_EQ(relidas.at(0).IdProcuradorAnterior, 3);
    acoes.Devolver(relidas, QStringLiteral("Dr. Bruno"), nullptr);
    EXPECT_EQ(mesaTeste_ProcuradorDe(1), 3);

    EXPECT_THROW(TAcoesIntimacoes::ParaResposta(linhas), ERecusa);

    GravarConfiguracao(25, QStringLiteral("S"));
    GravarConfiguracao(26, QStringLiteral("09"));
    // The archive action above included act 4. It is set back to acknowledged so that the
    // archiving after a sent answer has something to do, with reason "09" stored as "9".
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ST_INTIMACAO = 1 where ID_INTIMACAO = 4"), {});
    // A hand-made row with number and status only: those two are enough for AposEnvioResposta to
    // find and archive the subpoena.
    TLinhaIntimacao quarta;
    quarta.Id = 4;
    quarta.Status = TdmIntimacao::stCiente;
    acoes.AposEnvioResposta(quarta);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 4)
                  .toInt(),
              TdmIntimacao::stArquivada);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ID_MOTIVO_ARQUIVAMENTO from KOLT_INTIMACAO "
                                             "where ID_INTIMACAO = :ID"),
                              4)
                  .toString()
                  .trimmed(),
              QStringLiteral("9"));
}

// Answers: finalise touches the open ones, reopen the finalised ones; an
// attorney without the right deletes only his own, and the confirmation
// says so.
TEST_P(MesaIntimacoes, CicloDasRespostas)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    Listar({1, 2, 3});
    TMesaIntimacoes mesa;
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    // Answer 101 is open and 102 finalised, both of attorney 2; answer 103 is open and of attorney
    // 1. The mix separates the rule on status from the rule on ownership.
    const int estados[] = {0, 3, 0};
    const int donos[] = {2, 2, 1};
    for (int ato = 1; ato <= 3; ++ato)
        mesaTeste_Resposta(ato, execucao, estados[ato - 1], donos[ato - 1]);
    const auto estado = [](int peticao) {
        return mesaTeste_Valor(
                   QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"), peticao)
            .toInt();
    };
    TAcoesIntimacoes acoes(mesa.IDProcurador(), mesa.AcessoExclusao());
    // Two answers change, 101 and 103; 102 was finalised already. The second one belongs to
    // another attorney, so finalising does not ask who wrote the answer. The rows are read anew
    // before each action because they carry the status it decides on.
    EXPECT_EQ(acoes.MudarEstadoResposta(LerIntimacoes(2, {1}, QDate::currentDate()), StatusPeticao::Finalizado,
                                        nullptr),
              2);
    EXPECT_EQ(estado(101), 3);
    EXPECT_EQ(estado(102), 3);
    EXPECT_EQ(estado(103), 3);
    // Puts 103 back to open directly, which leaves 101 and 102 as the two finalised answers that
    // the reopening counts.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 0 where ID_PETICIONAMENTO = 103"),
                {});
    EXPECT_EQ(acoes.MudarEstadoResposta(LerIntimacoes(2, {1}, QDate::currentDate()), StatusPeticao::Aberto, nullptr),
              2);
    EXPECT_EQ(estado(101), 0);

    EXPECT_EQ(acoes.ConfirmacaoExclusao(),
              QStringLiteral("Somente as intimações selecionadas com resposta do procurador logado, em aberto ou "
                             "finalizada terão a resposta excluída!\r\n\r\nDeseja realmente continuar?"));
    // All three answers are open by now, so ownership alone decides: 101 and 102 of attorney 2 are
    // deleted, 103 stays and its subpoena keeps the link.
    EXPECT_EQ(acoes.ExcluirRespostas(LerIntimacoes(2, {1}, QDate::currentDate()), nullptr), 2);
    EXPECT_TRUE(ValorNulo(
        mesaTeste_Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"), 101)));
    EXPECT_EQ(estado(103), 0);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ID_PETICIONAMENTO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 3)
                  .toInt(),
              103);
    // Deleting the answers makes acts 1 and 2 answerable again. Act 3 still has answer 103 and is
    // left out of the selection.
    EXPECT_EQ(TAcoesIntimacoes::ParaResposta(LerIntimacoes(2, {1}, QDate::currentDate())).size(), 2);
}

// The list's columns in both server forms: the execution's taxpayers,
// debt statuses and filed value, the kind of subpoena, the complement cut
// at 100 characters, and the latest attribution with its attorney id.
TEST_P(MesaIntimacoes, ColunasDaLista)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    Listar({1, 2, 3});
    TMesaIntimacoes mesa;
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    // Three decimals on purpose: the list must give the value rounded to cents, 1234.57.
    dados.AlterarExecucao(execucao, QStringLiteral("VL_AJUIZADO"), 1234.567);
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2020");
    divida.Execucao = execucao;
    divida.Devedor = dados.Pessoa(QStringLiteral("Maria Souza"));
    divida.Status = 1;
    // Two debts with the same debtor and status, then one with another debtor and status. The list
    // must show each name and each status once, so three debts give two names and the statuses 1
    // and 3.
    dados.Divida(divida, 100);
    dados.Divida(divida, 50);
    divida.Devedor = dados.Pessoa(QStringLiteral("José Lima"));
    divida.Status = 3;
    dados.Divida(divida, 70);
    const QString longo = QString(120, QLatin1Char('x'));
    // The case has no else branch, so acts 1 and 3 get a null number of origin and act 2 alone is
    // found through one.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, DS_COMPLEMENTO = 'curto', "
                               "CNJ_ORIGINAL = case when ID_INTIMACAO = 2 then '00000011220248260001' end"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_EXECUCAO = :EX, DS_COMPLEMENTO = :LONGO "
                               "where ID_INTIMACAO = 1"),
                {{QStringLiteral("EX"), execucao}, {QStringLiteral("LONGO"), longo}});
    TAcoesIntimacoes acoes(mesa.IDProcurador(), mesa.AcessoExclusao());
    // The attribution moves act 1 out of attorney 2's list. The update after it brings the row
    // back without touching the history, so that the same list still shows what the latest
    // attribution recorded.
    acoes.Atribuir(LerIntimacoes(2, {0}, QDate::currentDate()).mid(0, 1), 3, QStringLiteral("Dra. Carla"),
                   QStringLiteral("urgente"), QStringLiteral("Dr. Bruno"), nullptr);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2"), {});

    const QList<TLinhaIntimacao> linhas = LerIntimacoes(2, {0}, QDate::currentDate());
    ASSERT_EQ(linhas.size(), 3);
    // The three rows are the three kinds: 0 has its own execution, 1 is known through the process
    // of origin, 2 has neither. Their positions in the list follow the act numbers.
    const TLinhaIntimacao &original = linhas.at(0);
    EXPECT_EQ(original.Tipo, 0);
    ASSERT_TRUE(original.VlAjuizado.has_value());
    EXPECT_DOUBLE_EQ(*original.VlAjuizado, 1234.57);
    // Names and statuses are joined into one text by the query, and their order is not part of
    // what is promised; splitting and sorting makes the comparison independent of it.
    QStringList nomes = original.Contribuinte.split(QStringLiteral(", "));
    nomes.sort();
    EXPECT_EQ(nomes, QStringList({QStringLiteral("José Lima"), QStringLiteral("Maria Souza")}));
    QStringList status = original.StExecucao.split(QLatin1Char(','));
    status.sort();
    EXPECT_EQ(status, QStringList({QStringLiteral("1"), QStringLiteral("3")}));
    // 120 characters become the first 100 and three dots. The short text of the next row comes
    // through without dots.
    EXPECT_EQ(original.DsComplementoResumo, QString(100, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_EQ(original.DsProcuradorAnterior, QStringLiteral("Dr. Bruno"));
    EXPECT_EQ(original.IdProcuradorAnterior, 2);
    EXPECT_EQ(original.ObsAtribuicao, QStringLiteral("urgente"));
    EXPECT_TRUE(original.Atribuicao.isValid());

    const TLinhaIntimacao &dependente = linhas.at(1);
    EXPECT_EQ(dependente.Tipo, 1);
    // "-1" marks a process known by its origin only, as distinct from the empty text of a subpoena
    // whose process was not found.
    EXPECT_EQ(dependente.StExecucao, QStringLiteral("-1"));
    EXPECT_EQ(dependente.DsComplementoResumo, QStringLiteral("curto"));
    EXPECT_FALSE(dependente.Atribuicao.isValid());
    EXPECT_TRUE(dependente.DsProcuradorAnterior.isEmpty());

    // The office's free note, cut at 50 characters; a blank one changes nothing.
    TAcoesIntimacoes acoesObs(mesa.IDProcurador(), mesa.AcessoExclusao());
    // The result is the number of rows changed. The second call passes blanks and changes none, so
    // the 50 letters from the first call are still there when the list is read again.
    EXPECT_EQ(acoesObs.EditarObsExtra({dependente}, QString(60, QLatin1Char('n')), nullptr), 1);
    EXPECT_EQ(acoesObs.EditarObsExtra({dependente}, QStringLiteral("   "), nullptr), 0);
    EXPECT_EQ(LerIntimacoes(2, {0}, QDate::currentDate()).at(1).ObsExtra, QString(50, QLatin1Char('n')));

    const TLinhaIntimacao &perdida = linhas.at(2);
    EXPECT_EQ(perdida.Tipo, 2);
    EXPECT_TRUE(perdida.Contribuinte.isEmpty());
    EXPECT_TRUE(perdida.StExecucao.isEmpty());
    // A missing filed value is an empty optional and not zero, so the window can leave the cell
    // blank.
    EXPECT_FALSE(perdida.VlAjuizado.has_value());
}

// The columns read from the agreement, the debts still open, the office's
// keywords, the archive reason and the answer: the dates of the latest
// instalment paid only for a process in agreement; keywords found whatever
// their letter case, a "_" in a keyword no wildcard, a blank one never.
TEST_P(MesaIntimacoes, ColunasDoAcordoPalavrasEResposta)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    Listar({1, 2, 3});
    TMesaIntimacoes(QString()).Sincronizar(*FCliente, nullptr, nullptr);
    TDadosTeste dados(AliasPadrao);
    // The two processes are created with different first arguments, 1 and 2, and are later given
    // the same ID_CARNE. Payment dates that appear for the first one only thus come from the state
    // of the process, not from the number it carries.
    const int emAcordo = dados.Execucao(1, QStringLiteral("1"), 2024);
    const int semAcordo = dados.Execucao(2, QStringLiteral("2"), 2024);
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2020");
    divida.Execucao = emAcordo;
    divida.Devedor = dados.Pessoa(QStringLiteral("Maria Souza"));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (9001, '12345678901')"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update ROJ_PESSOA set ID_TP_ENTIDADE = 2, ID_PESSOA_FISICA = 9001 "
                               "where ID_PESSOA = :ID"),
                {{QStringLiteral("ID"), divida.Devedor}});
    divida.Inscricao = QStringLiteral("0101");
    divida.Status = 1;
    const int aberta = dados.Divida(divida, 100);
    // The open debt is worth 100.004 and the debt of status 3 gets 70. The expected 100.0 shows
    // both rules: the sum is rounded to cents, and the second debt is left out, or it would be
    // 170.
    dados.AlterarDivida(aberta, QStringLiteral("D010"), 100.004);
    divida.Inscricao = QStringLiteral("0202");
    divida.Modulo = QStringLiteral("ISS");
    divida.Status = 3;
    dados.AlterarDivida(dados.Divida(divida, 70), QStringLiteral("D010"), 70.0);
    const TAcordoTeste acordo =
        dados.Acordo({aberta}, {10, 10, 10}, 0, 1, QDate(2024, 1, 1));
    dados.AlterarExecucao(emAcordo, QStringLiteral("ID_CARNE"), acordo.Carne);
    dados.AlterarExecucao(semAcordo, QStringLiteral("ID_CARNE"), acordo.Carne);
    // Due date and payment date of three instalments, the last one unpaid. The latest payment is
    // therefore that of 12 February with its due date of 5 February. The null keeps its date-time
    // type so that it can be bound like the other values.
    const QList<QList<QVariant>> parcelas = {{QDate(2024, 1, 5), QDate(2024, 1, 10)},
                                             {QDate(2024, 2, 5), QDate(2024, 2, 12)},
                                             {QDate(2024, 3, 5), QVariant(QMetaType::fromType<QDateTime>())}};
    for (int k = 0; k < 3; ++k)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = :V, DATA_PAGTO = :P where REFERENCIAL = :R"),
                    {{QStringLiteral("V"), QDateTime(parcelas.at(k).at(0).toDate(), QTime(0, 0))},
                     {QStringLiteral("P"), parcelas.at(k).at(1).isNull()
                                               ? parcelas.at(k).at(1)
                                               : QVariant(QDateTime(parcelas.at(k).at(1).toDate(), QTime(0, 0)))},
                     {QStringLiteral("R"), acordo.Parcelas.at(k)}});
    // The complement of act 1 contains penhora twice and arresto once. The first two keywords must
    // be found once each and in their own spelling; "p_nhora" would match if the underscore were a
    // wildcard, "bloqueio" does not occur, and the blank one would match any text if it were not
    // dropped.
    for (const QString &palavra : {QStringLiteral("Penhora"), QStringLiteral("ARRESTO"), QStringLiteral("p_nhora"),
                                   QStringLiteral("bloqueio"), QStringLiteral("  ")})
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_INTIMACAO_PAL_CHAVE (DS_PALAVRA_CHAVE) values (:P)"),
                    {{QStringLiteral("P"), palavra}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) "
                               "values (977, '2', 'Prescrição', 'S')"),
                {});
    // Setting 24 names the descriptive table, here 977, in which the key of an archive reason is
    // looked up.
    GravarConfiguracao(24, QStringLiteral("977"));
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_TJSP_TIPOSDIVERSAS (ID_TIPO, DS_TIPO) "
                                            "values (9, 'Manifestação')"),
                {});
    // The registry numbers of the debts' properties, trimmed, once each; a
    // property of no debt of the process stays out.
    const QList<QPair<QString, QString>> matriculas = {{QStringLiteral("0101"), QStringLiteral("  M-77  ")},
                                                       {QStringLiteral("0202"), QStringLiteral("M-1")},
                                                       {QStringLiteral("0303"), QStringLiteral("M-9")}};
    // Each property is created for the same debtor, but debts exist for the first two
    // registrations only. "M-9" must therefore be missing from the list, and "M-77" must come
    // without the spaces around it.
    for (const auto &[inscricao, matricula] : matriculas)
        ExecutarSQL(AliasPadrao, QStringLiteral("update DRYX_IMOVEIS set I051 = :M where REFERENCIAL = :R"),
                    {{QStringLiteral("M"), matricula}, {QStringLiteral("R"), dados.Imovel(inscricao, divida.Devedor)}});
    // Also links act 1 to the process in agreement and makes it attorney 2's. The update of act 1
    // further down does not set the execution, so it depends on this call.
    mesaTeste_Resposta(1, emAcordo, 0, 3);
    // No condition is needed: the petition just inserted is the only one in the table.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONAMENTO set TP_PETICAO_DIVERSA = 9"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, ST_INTIMACAO = 1, "
                               "DS_COMPLEMENTO = 'Defiro a penhora on-line e o arresto, Penhora.' "
                               "where ID_INTIMACAO = 1"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, ST_INTIMACAO = 1, ID_EXECUCAO = :EX, "
                               "DS_COMPLEMENTO = 'Vista ao exequente.' where ID_INTIMACAO = 2"),
                {{QStringLiteral("EX"), semAcordo}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, ST_INTIMACAO = 2, "
                               "ID_MOTIVO_ARQUIVAMENTO = '2' where ID_INTIMACAO = 3"),
                {});

    const QList<TLinhaIntimacao> linhas = LerIntimacoes(2, {1, 2}, QDate::currentDate());
    ASSERT_EQ(linhas.size(), 3);
    const TLinhaIntimacao &acordada = linhas.at(0);
    ASSERT_EQ(acordada.Id, 1);
    EXPECT_EQ(acordada.IdCarne, acordo.Carne);
    // Taken from the second instalment. The third is due later but has no payment date, and the
    // due date shown is that of the paid instalment, not the last of the agreement.
    EXPECT_EQ(acordada.UltimoPagamento, QDate(2024, 2, 12));
    EXPECT_EQ(acordada.VencimentoUltimoPagamento, QDate(2024, 2, 5));
    ASSERT_TRUE(acordada.VlAtualizado.has_value());
    EXPECT_DOUBLE_EQ(*acordada.VlAtualizado, 100.0);
    QStringList lista = acordada.Inscricoes.split(QStringLiteral(", "));
    lista.sort();
    EXPECT_EQ(lista, QStringList({QStringLiteral("0101"), QStringLiteral("0202")}));
    lista = acordada.Modulos.split(QStringLiteral(", "));
    lista.sort();
    EXPECT_EQ(lista, QStringList({QStringLiteral("IPTU"), QStringLiteral("ISS")}));
    lista = acordada.MatriculaImovel.split(QStringLiteral(", "));
    lista.sort();
    EXPECT_EQ(lista, QStringList({QStringLiteral("M-1"), QStringLiteral("M-77")}));
    // The number is stored as eleven digits and shown with the usual CPF punctuation.
    EXPECT_EQ(acordada.DocumentoContribuinte, QStringLiteral("123.456.789-01"));
    lista = acordada.PalavrasChave.split(QStringLiteral(", "));
    lista.sort();
    EXPECT_EQ(lista, QStringList({QStringLiteral("ARRESTO"), QStringLiteral("Penhora")}));
    EXPECT_EQ(acordada.DsProcuradorAtribuido, QStringLiteral("Dra. Carla"));
    EXPECT_EQ(acordada.DsTipoDiversa, QStringLiteral("Manifestação"));
    // The same digit that attribution by range uses: index 6 counted from zero is the seventh
    // character.
    EXPECT_EQ(acordada.FaixaProcesso, acordada.Processo.at(6).digitValue());

    const TLinhaIntimacao &foraDoAcordo = linhas.at(1);
    // The number of the agreement is shown for this row too, while its dates stay empty because
    // the process is not in agreement. It has no debt either, so there is no updated value.
    EXPECT_EQ(foraDoAcordo.IdCarne, acordo.Carne);
    EXPECT_FALSE(foraDoAcordo.UltimoPagamento.isValid());
    EXPECT_FALSE(foraDoAcordo.VencimentoUltimoPagamento.isValid());
    EXPECT_FALSE(foraDoAcordo.VlAtualizado.has_value());
    EXPECT_TRUE(foraDoAcordo.PalavrasChave.isEmpty());
    EXPECT_TRUE(foraDoAcordo.DsProcuradorAtribuido.isEmpty());

    const TLinhaIntimacao &arquivada = linhas.at(2);
    EXPECT_EQ(arquivada.DsMotivoArquivamento, QStringLiteral("Prescrição"));
    // Without an execution there is nothing to join to, so the number falls back to 0 and the
    // lists are empty, while the archive reason is still resolved.
    EXPECT_EQ(arquivada.IdCarne, 0);
    EXPECT_TRUE(arquivada.Inscricoes.isEmpty());
    EXPECT_TRUE(arquivada.MatriculaImovel.isEmpty());
}

// Sending the finalised answers: only those go; a refusal is listed and
// the next row still goes; with id 25 "S" a sent answer archives its
// subpoena with the reason of id 26.
TEST_P(MesaIntimacoes, EnvioDasRespostas)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    GravarConfiguracao(25, QStringLiteral("S"));
    GravarConfiguracao(26, QStringLiteral("04"));
    Listar({1, 2, 3});
    TMesaIntimacoes mesa;
    mesa.Sincronizar(*FCliente, nullptr, nullptr);
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    // Answers 101 and 102 are finalised and 103 is open, each of the logged attorney. All three
    // are passed to the sending, which must pick the first two.
    const int estados[] = {3, 3, 0};
    for (int ato = 1; ato <= 3; ++ato)
        mesaTeste_Resposta(ato, execucao, estados[ato - 1], 2);
    QList<int> enviadas;
    TAcoesIntimacoes acoes(mesa.IDProcurador(), mesa.AcessoExclusao());
    // The callback takes the place of the real sender. It refuses act 1 and returns a default
    // result, which counts as sent, for the rest; the numbers it collects prove which rows were
    // offered.
    const QList<TErroIntimacao> erros =
        acoes.EnviarRespostas(LerIntimacoes(2, {1}, QDate::currentDate()), nullptr, [&](const TLinhaIntimacao &linha) {
            enviadas.append(linha.Id);
            return linha.Id == 1 ? TRetornoEnvio{TStatusEnvio::eeEnvioWebService, QStringLiteral("Recusada pelo TJ")}
                                 : TRetornoEnvio{};
        });
    EXPECT_EQ(enviadas, QList<int>({1, 2}));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros.at(0).Id, 1);
    EXPECT_EQ(erros.at(0).Motivo, QStringLiteral("Recusada pelo TJ"));
    const auto statusDe = [](int ato) {
        return mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), ato)
            .toInt();
    };
    // The refused subpoena stays acknowledged so that its answer can be sent again. Act 2, sent
    // after it, was archived on its own.
    EXPECT_EQ(statusDe(1), TdmIntimacao::stCiente);
    EXPECT_EQ(statusDe(2), TdmIntimacao::stArquivada);

    // A reminder goes to the rows with an execution only, once per process.
    TdmExecucaoPrazo prazos;
    // The reminder definition must exist first, because the detail row refers to its number, read
    // through IDCadastrado.
    ASSERT_TRUE(prazos.CadastrarPrazo(0, 10, 3, QStringLiteral("Contestação"), QString()));
    QList<TLinhaIntimacao> comSem = LerIntimacoes(2, {1, 2}, QDate::currentDate());
    // Adds a row without execution, which the reminder must skip. The other three share one
    // process, so four rows lead to a single detail.
    comSem.append(TLinhaIntimacao());
    EXPECT_EQ(acoes.AdicionarLembrete(comSem, prazos.IDCadastrado()), 1);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_PRAZO_DETALHE "
                                             "where ID_INTIMACAO_PRAZO = :ID"),
                              prazos.IDCadastrado())
                  .toInt(),
              1);
    // Setting 26 holds "04" and the subpoena receives "4", the same loss of the leading zero as in
    // a manual archive.
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ID_MOTIVO_ARQUIVAMENTO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"),
                              2)
                  .toString()
                  .trimmed(),
              QStringLiteral("4"));
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO where ID_INTIMACAO = :ID "
                                             "and DS_HISTORICO = 'Envio de resposta à intimação'"),
                              2)
                  .toInt(),
              1);
}

// The list grouped as it was first laid out: class, movement and
// complement, each group with its count and filed sum, the footer with the
// total; the expand buttons only while grouped; the layout kept on closing
// and read again by the next window. Rendered to a picture.
TEST_P(MesaIntimacoes, JanelaAgrupada)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // The layout is written below this folder. The temporary directory has to live until the
    // second window has read the layout, so it is declared outside the inner block.
    Info.CaminhoDATA = pasta.path();
    SincronizarSemAtribuicao({1, 2, 3});
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    dados.AlterarExecucao(execucao, QStringLiteral("VL_AJUIZADO"), 1500.25);
    const int outra = dados.Execucao(0, QStringLiteral("2"), 2024);
    dados.AlterarExecucao(outra, QStringLiteral("VL_AJUIZADO"), 250);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, DS_CLASSE = 'Execução Fiscal', "
                               "DS_MOVIMENTACAO = 'Intimação', DS_COMPLEMENTO = 'Manifeste-se'"),
                {});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_EXECUCAO = :EX where ID_INTIMACAO = 1"),
                {{QStringLiteral("EX"), execucao}});
    // Act 2 gets a class of its own and a value of 250, act 1 keeps the common class with 1500.25,
    // and act 3 has no value. This gives two groups at the first level.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ID_EXECUCAO = :EX, DS_CLASSE = 'Embargos' "
                               "where ID_INTIMACAO = 2"),
                {{QStringLiteral("EX"), outra}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set CNJ_ORIGINAL = '00000011220248260001' "
                               "where ID_INTIMACAO = 3"),
                {});
    {
        // The block destroys the first window before the second one is built, so the second can
        // know the grouping only from what was saved.
        TfrmIntimacoes janela;
        janela.AbrirProcurador(2);
        ASSERT_EQ(janela.Linhas().size(), 3);
        // The type and process cells of a subpoena found through its
        // process of origin tell that number; a double click copies it.
        int dependente = 0;
        // Looks the row up by its number, as the position of act 3 in the window is not assumed;
        // the assertion after it stops the test if the row is missing.
        while (dependente < 3 && janela.Linhas().at(dependente).Id != 3)
            ++dependente;
        ASSERT_LT(dependente, 3);
        const QAbstractItemModel *grade = janela.grdIntimacoes->model();
        const auto celula = [&](int linha, const char *campo) {
            return grade->index(linha, janela.Intimacoes()->IndiceCampo(QString::fromLatin1(campo)));
        };
        EXPECT_EQ(janela.CNJOriginalDaCelula(celula(dependente, "TP_INTIMACAO")),
                  QStringLiteral("00000011220248260001"));
        // Two cells that must give nothing: another column of the same row, and the process cell
        // of another row. The remainder by 3 wraps to the first row when act 3 is the last.
        EXPECT_TRUE(janela.CNJOriginalDaCelula(celula(dependente, "CONTRIBUINTE")).isEmpty());
        EXPECT_TRUE(janela.CNJOriginalDaCelula(celula((dependente + 1) % 3, "NR_PROCESSO")).isEmpty());
        emit janela.grdIntimacoes->doubleClicked(celula(dependente, "NR_PROCESSO"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("00000011220248260001"));
        EXPECT_FALSE(janela.grdIntimacoes->Agrupada());
        // isHidden tells whether the button itself was hidden, which is already meaningful here;
        // isVisible would be false for any child while the window is not shown.
        EXPECT_TRUE(janela.btnExpandir->isHidden());
        janela.ConfiguracaoOriginal();
        ASSERT_TRUE(janela.grdIntimacoes->Agrupada());
        EXPECT_FALSE(janela.btnExpandir->isHidden());
        EXPECT_FALSE(janela.btnRecolher->isHidden());
        QStringList agrupadas;
        for (const TColunaOrdenada &coluna : janela.grdIntimacoes->ColunasAgrupadas())
            agrupadas.append(coluna.Campo);
        EXPECT_EQ(agrupadas, QStringList({QStringLiteral("DS_CLASSE"), QStringLiteral("DS_MOVIMENTACAO"),
                                          QStringLiteral("DS_COMPLEMENTO_RESUMO")}));
        EXPECT_TRUE(janela.grdIntimacoes->isColumnHidden(janela.Intimacoes()->IndiceCampo(QStringLiteral("ST_RESPOSTA"))));
        EXPECT_FALSE(janela.grdIntimacoes->isColumnHidden(janela.Intimacoes()->IndiceCampo(QStringLiteral("CONTRIBUINTE"))));
        // The footer adds the rows that have a value: 1500.25 + 250 = 1750.25, written in the
        // Brazilian format.
        EXPECT_EQ(janela.grdIntimacoes->TextoRodape(QStringLiteral("VL_AJUIZADO")), QStringLiteral("R$ 1.750,25"));
        // The first group row, "Embargos": one subpoena of 250.
        const TAgrupamentoGrade *grupos = janela.grdIntimacoes->ModeloAgrupado();
        ASSERT_TRUE(grupos->LinhaDeGrupo(0));
        const int valor = janela.Intimacoes()->IndiceCampo(QStringLiteral("VL_AJUIZADO"));
        const int processo = janela.Intimacoes()->IndiceCampo(QStringLiteral("NR_PROCESSO"));
        // Each column brings its own kind of summary: the value column the sum of the group and
        // the process column its number of rows.
        EXPECT_EQ(grupos->TextoResumoGrupo(0, valor), QStringLiteral("Ajuizado: R$ 250,00"));
        EXPECT_EQ(grupos->TextoResumoGrupo(0, processo), QStringLiteral("Qtde: 1"));
        janela.resize(1300, 520);
        janela.show();
        // Lets the pending layout and paint events run, so that the picture is taken of the
        // finished window.
        QCoreApplication::processEvents();
        const QString imagens = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("imagens"));
        QDir().mkpath(imagens);
        EXPECT_TRUE(janela.grab().save(QDir(imagens).filePath(QStringLiteral("frmIntimacoesAgrupada.png"))));
        // Closing is what writes the layout; the window opened after the block is then grouped
        // without a call to ConfiguracaoOriginal.
        janela.close();
    }
    TfrmIntimacoes reaberta;
    EXPECT_TRUE(reaberta.grdIntimacoes->Agrupada());
}

// The documents of a subpoena: "Ciência.pdf" first, then the PDFs of its
// archive, inner archives included. The export writes each under its base
// name inside the subpoena's folder, whatever folders or ".." the archive
// names. The desk's history page reads the subpoena's history.
TEST_P(MesaIntimacoes, DocumentosHistoricoEExportacao)
{
    SincronizarSemAtribuicao({1, 2});
    TZipArquivo interno;
    interno.Adicionar(QStringLiteral("doc2.pdf"), QByteArrayLiteral("%PDF-1.4 dois"));
    TZipArquivo zip;
    // The entries cover the name rules: folders that lead upward, a plain folder, a name that
    // differs from another in letter case only, a file that is no PDF, and an archive inside the
    // archive.
    zip.Adicionar(QStringLiteral("../../fora.pdf"), QByteArrayLiteral("%PDF-1.4 fora"));
    zip.Adicionar(QStringLiteral("sub/doc1.pdf"), QByteArrayLiteral("%PDF-1.4 um"));
    zip.Adicionar(QStringLiteral("DOC1.pdf"), QByteArrayLiteral("%PDF-1.4 outro um"));
    zip.Adicionar(QStringLiteral("nota.txt"), QByteArrayLiteral("texto"));
    zip.Adicionar(QStringLiteral("interno.zip"), interno.Salvar());
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ZIP_DOCUMENTOS = :Z, ID_PROCURADOR = 2 where ID_INTIMACAO = 1"),
                {{QStringLiteral("Z"), zip.Salvar()}});
    // Act 2 is left with no document at all. The export must therefore count one subpoena and
    // create no folder for the second.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set DOC_CIENCIA = null, ZIP_DOCUMENTOS = null where ID_INTIMACAO = 2"), {});
    QStringList nomes;
    for (const TDocumentoIntimacao &documento : DocumentosIntimacao(1))
        nomes.append(documento.Nome);
    // The listing keeps the names exactly as the archive has them, folders included; they are
    // reduced to the base name only when files are written. "nota.txt" is missing because it is no
    // PDF, and the entry of the inner archive comes under its own name.
    EXPECT_EQ(nomes, QStringList({QStringLiteral("Ciência.pdf"), QStringLiteral("../../fora.pdf"),
                                  QStringLiteral("sub/doc1.pdf"), QStringLiteral("DOC1.pdf"),
                                  QStringLiteral("doc2.pdf")}));

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString destino = QDir(pasta.path()).filePath(QStringLiteral("saida"));
    EXPECT_EQ(ExportarDocumentosIntimacoes({1, 2}, destino), 1);
    QDir intimacao(QDir(destino).filePath(QStringLiteral("KORVANE-ExecEletronica/Intimação - 1")));
    QStringList gravados = intimacao.entryList(QDir::Files);
    // Sorted here because the order of a directory listing depends on the platform. The plain sort
    // puts capitals before small letters, so "DOC1 (2).pdf" precedes "doc1.pdf".
    gravados.sort();
    // Two entries of one base name (in any case) leave two files.
    EXPECT_EQ(gravados, QStringList({QStringLiteral("Ciência.pdf"), QStringLiteral("DOC1 (2).pdf"),
                                     QStringLiteral("doc1.pdf"), QStringLiteral("doc2.pdf"),
                                     QStringLiteral("fora.pdf")}));
    // The content shows which entry was renamed: the later one got the suffix and kept its own
    // spelling, and the earlier file was not overwritten.
    QFile segundo(intimacao.filePath(QStringLiteral("DOC1 (2).pdf")));
    ASSERT_TRUE(segundo.open(QIODevice::ReadOnly));
    EXPECT_EQ(segundo.readAll(), QByteArrayLiteral("%PDF-1.4 outro um"));
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta.path()).filePath(QStringLiteral("fora.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(destino).filePath(QStringLiteral("KORVANE-ExecEletronica/Intimação - 2"))));

    TfrmIntimacoes janela;
    janela.AbrirProcurador(2);
    ASSERT_FALSE(janela.Linhas().isEmpty());
    // Page 1 is the history and page 2 the documents. Changing the page is enough to load the
    // current subpoena; no separate call is made.
    janela.pcIntimacoes->setCurrentIndex(1);
    EXPECT_EQ(janela.lblHistorico->text(), QStringLiteral("Intimação 1 - Processo CNJ %1")
                                               .arg(PortalTribunal::CNJFormatado(janela.Linhas().at(0).Processo)));
    EXPECT_GE(janela.grdHistorico->model()->rowCount(), 1);
    janela.pcIntimacoes->setCurrentIndex(2);
    EXPECT_TRUE(janela.pcDocumentos->tabBar()->isHidden());
}

// "Encontrar CNJ Original" asks the portal only for the ticked subpoenas
// whose process was not found, and links the number it gives with its
// history row; an empty answer links nothing.
TEST_P(MesaIntimacoes, EncontrarCNJOriginal)
{
    SincronizarSemAtribuicao({1, 2, 3});
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, ID_EXECUCAO = null"), {});
    // Act 3 is given an execution and so counts as found. Of the three ticked subpoenas, the
    // portal must be asked about the first two.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_EXECUCAO = :EX where ID_INTIMACAO = 3"),
                {{QStringLiteral("EX"), execucao}});
    TDialogosTeste dialogos;
    TfrmIntimacoes janela;
    janela.AbrirProcurador(2);
    ASSERT_EQ(janela.Linhas().size(), 3);
    QStringList consultados;
    // Stands in for the portal: the first process asked about gets a number and later ones an
    // empty answer. This lets one run show both a link made and a link left out.
    janela.DefinirLocalizarCNJ([&](const QString &processo) {
        consultados.append(processo);
        return consultados.size() == 1 ? QStringLiteral("00000011220248260001") : QString();
    });
    for (int linha = 0; linha < janela.Linhas().size(); ++linha)
        janela.Selecionar(linha, true);
    // The answer to the confirmation is queued first, because the trigger below runs the whole
    // action before it returns.
    dialogos.respostas.enqueue(true);
    // The entry is found by its visible text, so renaming it in the menu makes the count of
    // consulted processes fail.
    for (QAction *acao : janela.btnOpcoes->menu()->actions())
        if (acao->text() == QStringLiteral("Encontrar CNJ Original"))
            acao->trigger();
    EXPECT_EQ(consultados.size(), 2);
    const auto original = [](int ato) {
        return mesaTeste_Valor(QStringLiteral("select CNJ_ORIGINAL from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), ato)
            .toString()
            .trimmed();
    };
    EXPECT_EQ(original(1), QStringLiteral("00000011220248260001"));
    // Asked but not answered for act 2, not asked at all for act 3: in both cases the column stays
    // empty.
    EXPECT_TRUE(original(2).isEmpty());
    EXPECT_TRUE(original(3).isEmpty());
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO where ID_INTIMACAO = :ID "
                                             "and ST_HISTORICO = 7"),
                              1)
                  .toInt(),
              1);
}

// The test mode: offered only with the workstation's setting, on a
// homologation database and to the module's supervisor; the login name
// decides nothing. It stores the acts of the saved list, attributed as
// usual, and calls no court.
TEST_P(MesaIntimacoes, SimulacaoPorArquivo)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_USERS_SUPER")});
    const QString arquivo = TConfiguracaoLocalTribunal::Arquivo();
    // The conditions are switched one at a time. With the homologation mark alone the answer is
    // no, the workstation setting makes it yes, and then taking away the access key or the mark
    // makes it no again. The name ADMINISTRADOR stays set throughout and changes no result.
    GravarIni(arquivo, QStringLiteral("Tribunal"), QStringLiteral("Homologacao"), QStringLiteral("S"));
    Info.Usuario = QStringLiteral("ADMINISTRADOR");
    EXPECT_FALSE(TMesaIntimacoes::SimulacaoPermitida());
    GravarIni(arquivo, QStringLiteral("Tribunal"), QStringLiteral("SimulacaoIntimacoes"), QStringLiteral("S"));
    EXPECT_TRUE(TMesaIntimacoes::SimulacaoPermitida());
    acessos.chaves.clear();
    EXPECT_FALSE(TMesaIntimacoes::SimulacaoPermitida());
    acessos.chaves.append(QStringLiteral("KOLT_USERS_SUPER"));
    GravarIni(arquivo, QStringLiteral("Tribunal"), QStringLiteral("Homologacao"), QStringLiteral("N"));
    EXPECT_FALSE(TMesaIntimacoes::SimulacaoPermitida());
    // Restores the permitted state for the second half, in which the window itself has to offer
    // the mode.
    GravarIni(arquivo, QStringLiteral("Tribunal"), QStringLiteral("Homologacao"), QStringLiteral("S"));

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString xml = QDir(pasta.path()).filePath(QStringLiteral("intimacoes.xml"));
    // A template for one act: the first place takes its number and the second its process number.
    // Forum, court, class and subject are nested in elements of their own, as the reader has to
    // find them.
    const QString ato = QStringLiteral(
        "<Intimacao><cdAto>%1</cdAto><nuProcesso>%2</nuProcesso><dtDisponibilizacao>2024-03-20</dtDisponibilizacao>"
        "<ForoVara><cdForo>1</cdForo><nmForo>Foro Central</nmForo><cdVara>2</cdVara><nmVara>Vara das Execuções</nmVara>"
        "</ForoVara><Classe><cdClasse>1116</cdClasse><deClasse>Execução Fiscal</deClasse></Classe>"
        "<Assunto><cdAssunto>5</cdAssunto><deAssunto>IPTU</deAssunto></Assunto>"
        "<cdMovimentacao>12</cdMovimentacao><deMovimentacao>Intimação</deMovimentacao></Intimacao>");
    // The Intimacao inside Mensagem is a decoy: a reader that took the first tag of that name from
    // the whole text would find it. The acts have to be read from the Intimacoes list, which holds
    // two.
    GravarArquivoInteiro(xml, QStringLiteral("<Resposta><Mensagem><Intimacao>x</Intimacao></Mensagem>"
                                             "<qtIntimacoes>2</qtIntimacoes><Intimacoes>%1%2</Intimacoes></Resposta>")
                                  .arg(ato.arg(901).arg(QStringLiteral("15000011220248260100")),
                                       ato.arg(902).arg(QStringLiteral("15000021220248260100")))
                                  .toUtf8());
    TDialogosTeste dialogos;
    TfrmIntimacoes janela;
    // Replaces the file dialog with a fixed path, so that the button can run to its end without a
    // person.
    janela.DefinirEscolherXML([xml] { return xml; });
    dialogos.respostas.enqueue(true);
    janela.btnSincronizar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Sincronização encerrada.\r\n\r\n"
                                                              "Intimações aguardando ciência sicronizadas: 2.\r\n"
                                                              "Não foram encontradas intimações autoconfirmadas."));
    // Rotation as in a normal run: the two simulated acts go to attorneys 1 and 2.
    EXPECT_EQ(mesaTeste_ProcuradorDe(901), 1);
    EXPECT_EQ(mesaTeste_ProcuradorDe(902), 2);
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select DS_CLASSE from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 901)
                  .toString()
                  .trimmed(),
              QStringLiteral("Execução Fiscal"));
}

// The window: the countdown shows 04:59 after a second and refreshes the
// counters at zero; a synchronisation ends with its message; the list
// shows the subpoenas of the attorney clicked, rendered to a picture.
TEST_P(MesaIntimacoes, JanelaContagemSincronizacaoELista)
{
    TDialogosTeste dialogos;
    TfrmIntimacoes janela;
    // Three attorneys and the row "Sem Procurador", which is row 0. The checks on the counters
    // below use the attorney's number as the row because of it.
    ASSERT_EQ(janela.btvMenu->rowCount(), 4);
    EXPECT_FALSE(janela.btnSincronizar->isHidden());
    // The tick is called directly, so a test of five minutes takes no time and does not depend on
    // a real timer.
    janela.Tique();
    EXPECT_EQ(janela.lblTempo->text(), QStringLiteral("04:59"));

    Listar({1, 2, 3});
    // An auto-confirmed act whose acknowledgment cannot be saved.
    TTribunalSPTeste::TAto longa = TTribunalSPTeste::TAto::Numero(5);
    longa.deMovimentacao = QString(300, QLatin1Char('m'));
    FTribunal.AutoConfirmadas.append(longa);
    // The window takes ownership of its client, so a second one is made and logged on; FCliente
    // stays with the fixture.
    auto cliente = std::make_unique<TTJSPWebService>(FTribunal.Url());
    cliente->setPrazoRespostaSegundos(2);
    ASSERT_TRUE(cliente->SolicitaLogon(TAutoridadeTeste::Instituicao()));
    janela.DefinirCliente(std::move(cliente));
    dialogos.respostas.enqueue(true);
    // Closing while it runs is refused.
    QTimer::singleShot(0, &janela, [&janela] { janela.close(); });
    janela.btnSincronizar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Não é possível parar a sincronização no momento!"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Sincronização encerrada.\r\n\r\n"
                                                              "Intimações aguardando ciência sicronizadas: 3.\r\n"
                                                              "Intimações autoconfirmadas sincronizadas: 1."));
    // The act that could not be acknowledged is shown in a list apart from the closing message,
    // which still counts it among the auto-confirmed.
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.at(0).titulo, QStringLiteral("Intimações não confirmadas por erro"));
    EXPECT_EQ(dialogos.alertas.at(0).campoChave, QStringLiteral("ID"));
    ASSERT_EQ(dialogos.alertas.at(0).linhas.size(), 1);
    EXPECT_EQ(dialogos.alertas.at(0).linhas.at(0).at(0).toInt(), 5);
    // Act 5 waits without an attorney and is the 1 of this row. The rotation gave one of the other
    // three acts to each attorney, hence "1 / 0" in the next rows.
    EXPECT_EQ(janela.btvMenu->item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(janela.btvMenu->item(1, 1)->text(), QStringLiteral("1 / 0"));
    EXPECT_EQ(janela.btvMenu->item(2, 1)->text(), QStringLiteral("1 / 0"));

    // Changed behind the window's back: the counters can show the move only if they are read again
    // from the database when the countdown ends.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2 where ID_INTIMACAO = 1"), {});
    // 300 ticks are the full five minutes, enough to pass zero. The label is back at its start
    // value and attorney 1, now without subpoenas, has an empty counter instead of a zero.
    for (int segundo = 0; segundo < 300; ++segundo)
        janela.Tique();
    EXPECT_EQ(janela.lblTempo->text(), QStringLiteral("05:00"));
    EXPECT_EQ(janela.btvMenu->item(1, 1)->text(), QString());
    EXPECT_EQ(janela.btvMenu->item(2, 1)->text(), QStringLiteral("2 / 0"));

    janela.AbrirProcurador(2);
    ASSERT_EQ(janela.Linhas().size(), 2);
    // The label has three forms, for none, one and several, and each is checked as the rows are
    // ticked.
    EXPECT_EQ(janela.lblSelecionadas->text(), QStringLiteral(" Nenhuma intimação selecionada"));
    janela.Selecionar(0, true);
    EXPECT_EQ(janela.lblSelecionadas->text(), QStringLiteral(" 1 intimação selecionada"));
    janela.Selecionar(1, true);
    EXPECT_EQ(janela.lblSelecionadas->text(), QStringLiteral(" 2 intimações selecionadas"));
    janela.show();
    QCoreApplication::processEvents();
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("imagens"));
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela.grab().save(QDir(pasta).filePath(QStringLiteral("frmIntimacoes.png"))));
}

// The petition list on a mixed selection of 0, 3 and 4: finalise touches
// the 0s, reopen the 3s and 4s, a send takes the 3s; an attorney without
// the right deletes only his own; a sent petition without protocol gets
// one, bound as typed.
TEST_P(MesaIntimacoes, ListaDePeticoes)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    struct TPeticao
    {
        int id;
        int estado;
        int procurador;
    };
    // Number, send status and attorney. Status 0 is open, 3 finalised and 4 left in sending.
    // Petitions 204 and 205 belong to attorney 1, so status and ownership can be told apart.
    const TPeticao peticoes[] = {{201, 0, 2}, {202, 3, 2}, {203, 4, 2}, {204, 0, 1}, {205, 3, 1}};
    for (const TPeticao &peticao : peticoes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                   "ST_ENVIO, ID_PROCURADOR) values (:ID, :EX, 1, :ST, :PR)"),
                    {{QStringLiteral("ID"), peticao.id},
                     {QStringLiteral("EX"), execucao},
                     {QStringLiteral("ST"), peticao.estado},
                     {QStringLiteral("PR"), peticao.procurador}});
    // Returns the raw value and not a number, since an open petition has status 0 and a deleted
    // one has no value at all.
    const auto estado = [](int id) {
        return mesaTeste_Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"),
                               id);
    };
    const QList<int> todos = {0, 1, 3, 4};
    // Attorney 2, without the right to delete the petitions of others.
    TListaPeticoes lista(2, false);
    QList<TLinhaPeticao> linhas = LerPeticoes(execucao, 0, todos);
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(TListaPeticoes::ParaEnvio(linhas).size(), 2);
    // Petitions 201 and 204 are open and become finalised. Number 203 stays at 4, because a
    // petition left in sending is not open.
    EXPECT_EQ(lista.MudarStatus(linhas, StatusPeticao::Finalizado, nullptr), 2);
    EXPECT_EQ(estado(201).toInt(), 3);
    EXPECT_EQ(estado(203).toInt(), 4);
    // All five change: after the step above four are finalised, and 203 counts as well, since
    // reopening is the way out of a send that did not end.
    EXPECT_EQ(lista.MudarStatus(LerPeticoes(execucao, 0, {3, 4}), StatusPeticao::Aberto, nullptr), 5);
    EXPECT_EQ(estado(203).toInt(), 0);

    // Back to status 4, so that the deletion meets a petition of the logged attorney that it must
    // still leave alone.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 4 where ID_PETICIONAMENTO = 203"),
                {});
    EXPECT_EQ(lista.ConfirmacaoExclusao(),
              QStringLiteral("Somente as petições selecionadas, do procurador logado e abertas ou finalizadas serão "
                             "excluídas!\r\n\r\nDeseja realmente continuar?"));
    // Deletes 201 and 202, the attorney's own open ones. Petition 203 is in sending, and 204 and
    // 205 belong to attorney 1.
    EXPECT_EQ(lista.Excluir(LerPeticoes(execucao, 0, todos), nullptr), 2);
    EXPECT_TRUE(ValorNulo(estado(201)));
    EXPECT_EQ(estado(203).toInt(), 4);
    EXPECT_EQ(estado(204).toInt(), 0);

    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 1, NR_PROTOCOLO = '1500001-12' "
                               "where ID_PETICIONAMENTO = 205"),
                {});
    // The second argument filters by attorney, here the owner of 205; 0 in the other calls takes
    // the petitions of any attorney.
    linhas = LerPeticoes(execucao, 1, {1});
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_FALSE(TListaPeticoes::OferecerProtocolo(linhas.at(0)));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONAMENTO set NR_PROTOCOLO = null"), {});
    // An execution of 0 sets no filter on the process, as in the list that is opened without one.
    linhas = LerPeticoes(0, 1, {1});
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(TListaPeticoes::OferecerProtocolo(linhas.at(0)));
    // The number contains a quote and SQL words and must end up in the column as plain text, with
    // only the outer spaces removed. The three petitions counted after it show that nothing in it
    // was executed.
    TListaPeticoes::AdicionarProtocolo(205, QStringLiteral("  12345'); delete from KOLT_PETICIONAMENTO; --  "));
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select NR_PROTOCOLO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"),
                              205)
                  .toString(),
              QStringLiteral("12345'); delete from KOLT_PETICIONAMENTO; --"));
    EXPECT_EQ(LerPeticoes(execucao, 0, todos).size(), 3);
}

// Sending from the petition list: only the finalised go, a refusal is
// listed and the next still goes; a sent answer to a subpoena archives it
// with id 25 "S". A petition left in sending is marked as sent with the
// execution's legal situation of its request. A process without number
// shows its last one "(EXCLUÍDO)". The send-error list shows only the
// petitions left in sending.
TEST_P(MesaIntimacoes, EnvioDaListaDePeticoes)
{
    GravarConfiguracao(25, QStringLiteral("S"));
    GravarConfiguracao(26, QStringLiteral("02"));
    SincronizarSemAtribuicao({7});
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    // Number and send status come first and the kind of petition last; a kind of 0 is stored as
    // null. Petition 504 has kind 2 and is left in sending, which the marking as sent needs later.
    const int peticoes[][4] = {{501, 3, 0, 0}, {502, 3, 7, 0}, {503, 0, 0, 0}, {504, 4, 0, 2}};
    for (const auto &peticao : peticoes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                   "ST_ENVIO, ID_PROCURADOR, TP_PETICIONAMENTO) values (:ID, :EX, 1, :ST, 2, :TP)"),
                    {{QStringLiteral("ID"), peticao[0]},
                     {QStringLiteral("EX"), execucao},
                     {QStringLiteral("ST"), peticao[1]},
                     {QStringLiteral("TP"), peticao[3] > 0 ? QVariant(peticao[3]) : QVariant()}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ST_INTIMACAO = 1, ID_PETICIONAMENTO = 502 where ID_INTIMACAO = 7"),
                {});
    TListaPeticoes lista(2, false);
    QList<int> enviadas;
    const QList<TErroPeticao> erros =
        lista.Enviar(LerPeticoes(execucao, 0, {0, 1, 3, 4}), nullptr, [&](const TLinhaPeticao &linha) {
            enviadas.append(linha.IdPeticionamento);
            return linha.IdPeticionamento == 501 ? TRetornoEnvio{TStatusEnvio::eeEnvioWebService, QStringLiteral("Recusa")}
                                                 : TRetornoEnvio{};
        });
    // Sorted because the order in which the list sends is not what is checked.
    std::sort(enviadas.begin(), enviadas.end());
    EXPECT_EQ(enviadas, (QList<int>{501, 502}));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros.at(0).Id, 501);
    EXPECT_EQ(erros.at(0).Motivo, QStringLiteral("Recusa"));
    // Petition 502 answers subpoena 7, so sending it from this list has the same effect on the
    // subpoena as sending it from the desk.
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_INTIMACAO from KOLT_INTIMACAO where ID_INTIMACAO = :ID"), 7)
                  .toInt(),
              TdmIntimacao::stArquivada);

    const QList<TLinhaPeticao> emEnvio = LerPeticoes(execucao, 0, {4});
    ASSERT_EQ(emEnvio.size(), 1);
    lista.MarcarComoEnviado(emEnvio.at(0));
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"),
                              504)
                  .toInt(),
              StatusPeticao::Enviado);
    // The kind 2 of petition 504 leads to the legal situation 3 of its execution. Marking by hand
    // therefore has to do more than change the send status.
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select ST_JURIDICO from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), execucao)
                  .toInt(),
              3);

    // The history keeps the number 77/2023 that the execution then loses, so the list has to fetch
    // it from there and mark it.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA, PR_EXECUCAO, PR_EXECUCAO_ANO) "
                               "values (:EX, 1, '77', 2023)"),
                {{QStringLiteral("EX"), execucao}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = null where ID_EXECUCAO = :EX"),
                {{QStringLiteral("EX"), execucao}});
    // value(0) gives an empty row when the list is empty, so a failure shows as a wrong text and
    // does not stop the program.
    EXPECT_EQ(LerPeticoes(execucao, 0, {0}).value(0).Processo, QStringLiteral("77/2023 (EXCLUÍDO)"));

    // Petition 503 becomes the one left in sending, as 504 has just been marked as sent. The
    // window must find it and leave out the other three.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 4 where ID_PETICIONAMENTO = 503"),
                {});
    QWidget painel;
    auto *erroEnvio = TfrmPeticionamentoIntermediarioErroEnvio::Create(&painel, 0);
    ASSERT_EQ(erroEnvio->Linhas().size(), 1);
    EXPECT_EQ(erroEnvio->Linhas().at(0).IdPeticionamento, 503);
    EXPECT_TRUE(erroEnvio->btnExcluir->isHidden());
    EXPECT_TRUE(erroEnvio->chkAberto->isHidden());
    // Makes the row current, which is needed for the button to take the text of the action it
    // offers for that row.
    erroEnvio->grdPeticoes->setCurrentIndex(erroEnvio->grdPeticoes->model()->index(0, 1));
    EXPECT_EQ(erroEnvio->btnEnviar->text(), QStringLiteral("&Marcar como Enviado"));
}

// Through the program's registration the process window's item opens the
// list of that process's petitions; its deletion waits TEMPPERG seconds
// before "Sim" can be pressed, and deletes only the attorney's own.
TEST_P(MesaIntimacoes, JanelaDePeticoes)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    const int outra = dados.Execucao(0, QStringLiteral("2"), 2024);
    // The last column picks the process: 1 puts petition 304 on the other execution, so it must
    // not appear in the list opened for the first.
    const int peticoes[][4] = {{301, 0, 2, 0}, {302, 3, 1, 0}, {303, 1, 2, 0}, {304, 0, 2, 1}};
    for (const auto &peticao : peticoes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                   "ST_ENVIO, ID_PROCURADOR) values (:ID, :EX, 1, :ST, :PR)"),
                    {{QStringLiteral("ID"), peticao[0]},
                     {QStringLiteral("EX"), peticao[3] == 0 ? execucao : outra},
                     {QStringLiteral("ST"), peticao[1]},
                     {QStringLiteral("PR"), peticao[2]}});
    RegistrarJanelaPeticionamentoIntermediario();
    QList<int> listadas;
    // Scheduled before Executar, which runs a modal window and returns only when that closes. The
    // callback finds the window, notes its rows and presses the close button, and so lets the test
    // go on.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        auto *lista = modal->findChild<TfrmPeticionamentoIntermediario *>();
        ASSERT_TRUE(lista);
        for (const TLinhaPeticao &linha : lista->Linhas())
            listadas.append(linha.IdPeticionamento);
        lista->btnFechar->click();
    });
    TFabrica<IPeticionamentosProcesso>::Criar()->Executar(nullptr, execucao);
    // The registration is global to the program and is taken back at once, as TearDown does not
    // remove this one.
    TFabrica<IPeticionamentosProcesso>::Remover();
    std::sort(listadas.begin(), listadas.end());
    EXPECT_EQ(listadas, (QList<int>{301, 302, 303}));

    mesaTeste_Parametro(QStringLiteral("TEMPPERG"), QStringLiteral("7"));
    TDialogosTeste dialogos;
    TfrmPeticionamentoIntermediario janela;
    janela.Filtrar(execucao, QString());
    auto *modelo = qobject_cast<QStandardItemModel *>(janela.grdPeticoes->ModeloOrigem());
    ASSERT_TRUE(modelo);
    // Column 0 holds the tick. It is set in the source model, so neither sorting nor grouping of
    // the grid can shift the rows.
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        modelo->item(linha, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(janela.lblSelecionadas->text(), QStringLiteral(" 3 petições selecionadas"));
    janela.show();
    QCoreApplication::processEvents();
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("imagens"));
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela.grab().save(QDir(pasta).filePath(QStringLiteral("frmPeticionamentoIntermediario.png"))));
    dialogos.botoes.enqueue(IDialogos::mrSim);
    janela.btnExcluir->click();
    // The deletion asks through the dialog with timed buttons, which records the waiting time
    // along with the text; it must be the 7 written to TEMPPERG.
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes.at(0).segundos, 7);
    EXPECT_TRUE(dialogos.mensagensBotoes.at(0).texto.contains(QStringLiteral(", do procurador logado")));
    QList<int> restantes;
    for (const TLinhaPeticao &linha : janela.Linhas())
        restantes.append(linha.IdPeticionamento);
    std::sort(restantes.begin(), restantes.end());
    // All three rows were ticked but one is deleted. Petition 302 belongs to attorney 1, and 303
    // is already sent.
    EXPECT_EQ(restantes, (QList<int>{302, 303}));
}

// The petition list without a ticked row acts on the current one: each
// action refuses a row it does not take with its own message, and asks its
// own question before it writes; the selection's question is never asked.
// A ticked row brings the selection's question back.
TEST_P(MesaIntimacoes, ListaDePeticoesNaLinhaAtual)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    dados.AlterarExecucao(execucao, QStringLiteral("PROCESSO_CNJ"), QStringLiteral("15000011220248260100"));
    using TBotao = QPushButton *TfrmPeticionamentoIntermediario::*;
    struct TCaso
    {
        const char *nome;
        TBotao botao;
        int peticao;
        int estado;
        int procurador;
        const char *aviso;      // the refusal shown; null when the action asks
        const char *pergunta;   // the question, answered Yes
        int depois;             // the petition's status afterwards; -1 deleted
    };
    // Pointers to members let the table name a button of a window that does not exist yet; each
    // case builds its own window and applies the pointer to it.
    const TBotao finalizar = &TfrmPeticionamentoIntermediario::btnFinalizar;
    const TBotao reabrir = &TfrmPeticionamentoIntermediario::btnReabrir;
    const TBotao enviar = &TfrmPeticionamentoIntermediario::btnEnviar;
    const TBotao excluir = &TfrmPeticionamentoIntermediario::btnExcluir;
    // Each action has a petition it takes and one it refuses, and no petition is shared, so the
    // cases do not affect each other. Refused rows must keep their status. The refused send ends
    // at 3 as well, but only after its question was asked.
    const TCaso casos[] = {
        {"finalizar aberta", finalizar, 601, 0, 2, nullptr, "Deseja realmente finalizar a petição selecionada?", 3},
        {"finalizar finalizada", finalizar, 602, 3, 2, "Não há petição aberta selecionada para finalizar!", nullptr, 3},
        {"reabrir aberta", reabrir, 603, 0, 2, "Não há petição finalizada ou com erro de envio selecionada para reabrir!",
         nullptr, 0},
        {"reabrir em envio", reabrir, 604, 4, 2, nullptr, "Deseja realmente reabrir a petição selecionada?", 0},
        {"enviar aberta", enviar, 605, 0, 2, "Não há intimação com resposta finalizada selecionada para enviar!", nullptr,
         0},
        {"enviar recusada", enviar, 606, 3, 2, "Petição não enviada! Erro encontrado: \r\nProcesso inexistente",
         "Deseja realmente enviar a petição selecionada?", 3},
        {"excluir enviada", excluir, 607, 1, 2, "Não há petição aberta selecionada para excluir!", nullptr, 1},
        {"excluir de outro", excluir, 608, 0, 1,
         "Procurador logado não tem acesso para excluir petições de outros procuradores!", nullptr, 0},
        {"excluir aberta", excluir, 609, 0, 2, nullptr, "Deseja realmente excluir a petição selecionada?", -1},
    };
    // All petitions belong to one process, so every window lists them all. The time is 8:00 plus
    // the petition's number in seconds, 08:10:01 for 601, so no two petitions share a moment.
    for (const TCaso &caso : casos)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                   "ST_ENVIO, ID_PROCURADOR, DT_HR_PROTOCOLO) values (:ID, :EX, 1, :ST, :PR, :DT)"),
                    {{QStringLiteral("ID"), caso.peticao},
                     {QStringLiteral("EX"), execucao},
                     {QStringLiteral("ST"), caso.estado},
                     {QStringLiteral("PR"), caso.procurador},
                     {QStringLiteral("DT"), QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(caso.peticao)}});
    const auto estado = [](int id) {
        const QVariant valor = mesaTeste_Valor(
            QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"), id);
        // -1 stands for a deleted petition, since 0 already means open.
        return ValorNulo(valor) ? -1 : valor.toInt();
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // New dialogs for each case: the counts of messages and questions start from zero.
        TDialogosTeste dialogos;
        TfrmPeticionamentoIntermediario janela;
        janela.Filtrar(execucao, QStringLiteral("15000011220248260100"));
        janela.DefinirEnvio([](const TLinhaPeticao &) {
            return TRetornoEnvio{TStatusEnvio::eeEnvioWebService, QStringLiteral("Processo inexistente")};
        });
        int linha = -1;
        // Finds the row of the petition in the window's own list, since the order on the screen is
        // not assumed.
        for (int k = 0; k < janela.Linhas().size(); ++k)
            if (janela.Linhas().at(k).IdPeticionamento == caso.peticao)
                linha = k;
        ASSERT_GE(linha, 0);
        // The clerk clicks the number: the tick of a row left in sending
        // cannot be clicked.
        janela.grdPeticoes->setCurrentIndex(
            janela.grdPeticoes->IndiceNaGrade(janela.grdPeticoes->ModeloOrigem()->index(linha, 1)));
        // Both queues are filled because deletion asks through the timed buttons and the other
        // actions through a plain question. When no question is expected nothing is queued.
        if (caso.pergunta) {
            dialogos.respostas.enqueue(true);
            dialogos.botoes.enqueue(IDialogos::mrSim);
        }
        (janela.*caso.botao)->click();
        // Joins the two kinds of question into one list. The exact comparison then also fails if
        // the selection's question appears in addition to the action's own.
        QStringList perguntas = dialogos.perguntas;
        for (const TDialogosTeste::TMensagemBotoes &mensagem : dialogos.mensagensBotoes)
            perguntas << mensagem.texto;
        EXPECT_EQ(perguntas, caso.pergunta ? QStringList{QString::fromUtf8(caso.pergunta)} : QStringList());
        if (caso.aviso) {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens.at(0).texto, QString::fromUtf8(caso.aviso));
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
        }
        EXPECT_EQ(estado(caso.peticao), caso.depois);
    }

    // A ticked row: the selection's question, and only the ticked row.
    TDialogosTeste dialogos;
    TfrmPeticionamentoIntermediario janela;
    janela.Filtrar(execucao, QStringLiteral("15000011220248260100"));
    auto *modelo = qobject_cast<QStandardItemModel *>(janela.grdPeticoes->ModeloOrigem());
    ASSERT_TRUE(modelo);
    int aberta = -1;
    for (int k = 0; k < janela.Linhas().size(); ++k)
        if (janela.Linhas().at(k).IdPeticionamento == 603)
            aberta = k;
    ASSERT_GE(aberta, 0);
    // Petition 603 is still open because its reopening was refused above. Number 608 is open too
    // but not ticked, and must stay as it is.
    modelo->item(aberta, 0)->setCheckState(Qt::Checked);
    dialogos.respostas.enqueue(true);
    janela.btnFinalizar->click();
    EXPECT_EQ(dialogos.perguntas, QStringList{QStringLiteral("Somente as petições selecionadas e abertas serão "
                                                             "finalizadas!\r\n\r\nDeseja realmente continuar?")});
    EXPECT_EQ(estado(603), 3);
    EXPECT_EQ(estado(608), 0);
}

// The list's columns over an attached process and its master: the kind
// of attachment by name, in bold red or green with the process number,
// the master's number, and the hidden columns of the writer, the
// subpoena's attorney, the kind of petition, the debtor and the debts'
// statuses one per line.
TEST_P(MesaIntimacoes, ColunasDaListaDePeticoes)
{
    SincronizarSemAtribuicao({7});
    TDadosTeste dados(AliasPadrao);
    const int mestre = dados.Execucao(0, QStringLiteral("10"), 2023);
    const int apensado = dados.Execucao(0, QStringLiteral("11"), 2023);
    const int outro = dados.Execucao(0, QStringLiteral("12"), 2023);
    // The master points to itself as well, so the kind of attachment follows from comparing the
    // two numbers: equal for 701, different for 702.
    for (int execucao : {mestre, apensado, outro})
        dados.AlterarExecucao(execucao, QStringLiteral("ID_MESTRE"), mestre);
    // Three debts with two statuses: the column must show each status on one line, two lines in
    // all and not three.
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2020");
    divida.Execucao = apensado;
    divida.Devedor = dados.Pessoa(QStringLiteral("Maria Souza"));
    divida.Status = 1;
    dados.Divida(divida, 10);
    divida.Status = 3;
    dados.Divida(divida, 20);
    dados.Divida(divida, 30);
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_TJSP_TIPOSDIVERSAS (ID_TIPO, DS_TIPO) values (9, 'Manifestação')"),
                {});
    const QList<QPair<int, int>> peticoes = {{701, mestre}, {702, apensado}};
    for (const auto &[id, execucao] : peticoes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                   "ST_ENVIO, ID_PROCURADOR, ID_USUARIO, TP_PETICAO_DIVERSA) values (:ID, :EX, 2, 0, 2, 12, 9)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("EX"), execucao}});
    // Ties subpoena 7, of attorney 3, to petition 702. The column of the subpoena's attorney must
    // differ from the petition's own attorney, who is 2, and be empty for 701.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set ST_INTIMACAO = 1, ID_PROCURADOR = 3, ID_PETICIONAMENTO = 702 "
                               "where ID_INTIMACAO = 7"),
                {});
    TfrmPeticionamentoIntermediario janela;
    janela.Filtrar(StatusPeticao::Aberto, 0);
    ASSERT_EQ(janela.Linhas().size(), 2);
    TGradeKolt &grade = *janela.grdPeticoes;
    // Finds the row by petition number and asks for the text as displayed. The marker for a
    // missing row is not empty, so the check for an empty cell cannot pass by mistake.
    const auto celula = [&](int id, const QString &coluna) {
        for (int k = 0; k < janela.Linhas().size(); ++k)
            if (janela.Linhas().at(k).IdPeticionamento == id)
                return grade.TextoExibidoOrigem(k, grade.IndiceColuna(coluna));
        return QStringLiteral("<sem linha>");
    };
    // The same lookup for the style. A missing row gives a default style, which has neither the
    // bold nor the colour expected below.
    const auto estilo = [&](int id, const QString &coluna) {
        for (int k = 0; k < janela.Linhas().size(); ++k)
            if (janela.Linhas().at(k).IdPeticionamento == id)
                return grade.EstiloCelulaOrigem(k, grade.IndiceColuna(coluna));
        return TEstiloCelula();
    };
    EXPECT_EQ(celula(701, QStringLiteral("Tipo de Apensamento")), QStringLiteral("Mestre"));
    EXPECT_EQ(celula(702, QStringLiteral("Tipo de Apensamento")), QStringLiteral("Apensado"));
    EXPECT_EQ(celula(702, QStringLiteral("Número Processo Mestre")), QStringLiteral("10/2023"));
    EXPECT_EQ(celula(702, QStringLiteral("Número Processo")), QStringLiteral("11/2023"));
    // Both columns take the colour of the kind: dark green for the master, red for the attached
    // process.
    for (const QString &coluna : {QStringLiteral("Tipo de Apensamento"), QStringLiteral("Número Processo")}) {
        SCOPED_TRACE(coluna.toStdString());
        EXPECT_TRUE(estilo(701, coluna).Negrito);
        EXPECT_EQ(estilo(701, coluna).Texto, QColor(Qt::darkGreen));
        EXPECT_TRUE(estilo(702, coluna).Negrito);
        EXPECT_EQ(estilo(702, coluna).Texto, QColor(Qt::red));
    }
    EXPECT_EQ(celula(702, QStringLiteral("Usuário")), QStringLiteral("USUARIO12"));
    EXPECT_EQ(celula(702, QStringLiteral("Intimação atribuída à")), QStringLiteral("Dra. Carla"));
    EXPECT_TRUE(celula(701, QStringLiteral("Intimação atribuída à")).isEmpty());
    EXPECT_EQ(celula(702, QStringLiteral("Tipo de Petição")), QStringLiteral("Manifestação"));
    EXPECT_EQ(celula(702, QStringLiteral("Contribuinte")), QStringLiteral("Maria Souza"));
    // Each status text in the cell ends with a space before the line break, so the expected texts
    // have one added. Sorting removes the dependence on the order of the debts.
    QStringList status = celula(702, QStringLiteral("St. Dívidas")).split(QLatin1Char('\n'));
    status.sort();
    EXPECT_EQ(status, (QStringList{vt_Status_DividaAtiva.Texto(1) + QLatin1Char(' '),
                                   vt_Status_DividaAtiva.Texto(3) + QLatin1Char(' ')}));
    // These columns are filled though hidden, so that a user who brings one into view finds its
    // values.
    for (const QString &coluna : {QStringLiteral("Usuário"), QStringLiteral("Intimação atribuída à"),
                                  QStringLiteral("Tipo de Petição"), QStringLiteral("Contribuinte"),
                                  QStringLiteral("St. Dívidas")})
        EXPECT_TRUE(grade.isColumnHidden(grade.IndiceColuna(coluna))) << coluna.toStdString();
    EXPECT_FALSE(grade.isColumnHidden(grade.IndiceColuna(QStringLiteral("Número Processo Mestre"))));
    janela.resize(1300, 400);
    janela.show();
    QCoreApplication::processEvents();
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("imagens"));
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela.grab().save(QDir(pasta).filePath(QStringLiteral("frmPeticionamentoIntermediarioColunas.png"))));
}

// The process window's item opens the list for its process; "&Novo" in a
// list without a process number is refused before any petition is made.
TEST_P(MesaIntimacoes, NovaPeticaoPedeOProcesso)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    // The process has a number in the table, which the first half must find in the list that the
    // process window opens.
    dados.AlterarExecucao(execucao, QStringLiteral("PROCESSO_CNJ"), QStringLiteral("15000011220248260100"));
    RegistrarJanelaPeticionamentoIntermediario();
    QString processo;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        auto *lista = modal->findChild<TfrmPeticionamentoIntermediario *>();
        ASSERT_TRUE(lista);
        // Read while the modal window is open, before the button destroys the moment: once
        // Executar returns there is no list to ask.
        processo = lista->NumeroProcesso();
        lista->btnFechar->click();
    });
    TFabrica<IPeticionamentosProcesso>::Criar()->Executar(nullptr, execucao);
    TFabrica<IPeticionamentosProcesso>::Remover();
    EXPECT_EQ(processo, QStringLiteral("15000011220248260100"));

    TDialogosTeste dialogos;
    TfrmPeticionamentoIntermediario janela;
    // The list works with the number it is given here, not with the one stored for the execution,
    // so the new petition has to be refused.
    janela.Filtrar(execucao, QString());
    ASSERT_TRUE(janela.btnNovo->isEnabled());
    janela.btnNovo->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("Não há processo de execução com número de processo CNJ para peticionar!"));
    // The refusal comes before anything is written; a petition created first and then abandoned
    // would be counted here.
    EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao)
                  .toInt(),
              0);
}

// The desk's answer menu: "Gerar Resposta" on answered rows is refused
// with its message; the deletion waits TEMPPERG seconds and deletes only
// the logged attorney's answers.
TEST_P(MesaIntimacoes, JanelaRespostas)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    mesaTeste_Parametro(QStringLiteral("TEMPPERG"), QStringLiteral("7"));
    Listar({1, 2});
    TMesaIntimacoes(AliasPadrao).Sincronizar(*FCliente, nullptr, nullptr);
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    // The act number serves as the attorney's number too: petition 401 belongs to attorney 1 and
    // 402 to the logged attorney 2. Both subpoenas are attorney 2's, so only the answers differ in
    // owner.
    for (int ato : {1, 2}) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                   "ST_ENVIO, ID_PROCURADOR) values (:ID, :EX, 1, 0, :PR)"),
                    {{QStringLiteral("ID"), 400 + ato}, {QStringLiteral("EX"), execucao}, {QStringLiteral("PR"), ato}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2, ST_INTIMACAO = 1, ID_EXECUCAO = :EX, "
                                   "ID_PETICIONAMENTO = :P where ID_INTIMACAO = :ID"),
                    {{QStringLiteral("EX"), execucao}, {QStringLiteral("P"), 400 + ato}, {QStringLiteral("ID"), ato}});
    }
    TDialogosTeste dialogos;
    TfrmIntimacoes janela;
    janela.AbrirProcurador(2);
    // Answers belong to acknowledged subpoenas, so the list is switched to that status before its
    // rows are counted.
    janela.rbCiente->click();
    ASSERT_EQ(janela.Linhas().size(), 2);
    EXPECT_FALSE(janela.btnResposta->isHidden());
    for (int linha = 0; linha < janela.Linhas().size(); ++linha)
        janela.Selecionar(linha, true);
    // Looks up a menu entry by its text and gives null when there is none.
    const auto item = [&janela](const QString &texto) -> QAction * {
        for (QAction *acao : janela.btnResposta->menu()->actions())
            if (acao->text() == texto)
                return acao;
        return nullptr;
    };
    dialogos.respostas.enqueue(true);
    item(QStringLiteral("Gerar Resposta"))->trigger();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Todas as intimações selecionadas estão respondidas!"));

    dialogos.botoes.enqueue(IDialogos::mrSim);
    item(QStringLiteral("Excluir Resposta"))->trigger();
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes.at(0).segundos, 7);
    // Petition 402 is deleted and 401 kept, although both rows were ticked: the deletion goes by
    // the owner of the answer and not by the attorney of the subpoena.
    EXPECT_TRUE(ValorNulo(mesaTeste_Valor(
        QStringLiteral("select ID_PETICIONAMENTO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"), 402)));
    EXPECT_EQ(mesaTeste_Valor(
                  QStringLiteral("select ID_PETICIONAMENTO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"), 401)
                  .toInt(),
              401);
}

// The desk's answer actions without a ticked row act on the current one:
// each refuses a row it does not take with its own message, and asks its
// own question before it writes; a refused send of the row says why.
TEST_P(MesaIntimacoes, RespostasNaLinhaAtual)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    // No waiting time, as the subject here is which question is asked.
    mesaTeste_Parametro(QStringLiteral("TEMPPERG"), QStringLiteral("0"));
    struct TCaso
    {
        const char *nome;
        const char *item;       // the entry of the answer menu
        int ato;
        int estado;             // the answer's status; -1 no answer
        int procurador;         // the answer's attorney
        const char *aviso;      // the refusal or failure shown; null none
        const char *pergunta;   // the question, answered Yes; null none
        int depois;             // the answer's status afterwards; -1 none
    };
    // Each case has its own subpoena, numbered 1 to 10, with the answer 100 plus that number. For
    // each action there is a row it refuses, which must keep its status, and for those that can
    // act here one whose status must change after its question.
    const TCaso casos[] = {
        {"gerar com resposta", "Gerar Resposta", 1, 0, 2,
         "Não há intimação selecionada ou a intimação já contém resposta!", nullptr, 0},
        {"finalizar finalizada", "Finalizar Resposta Em Aberto", 2, 3, 2,
         "Não há intimação com resposta em aberto selecionada para finalizar!", nullptr, 3},
        {"finalizar aberta", "Finalizar Resposta Em Aberto", 3, 0, 2, nullptr,
         "Deseja realmente finalizar a resposta da intimação selecionada?", 3},
        {"reabrir aberta", "Reabrir Resposta Finalizada", 4, 0, 2,
         "Não há intimação com resposta finalizada selecionada para reabrir!", nullptr, 0},
        {"reabrir finalizada", "Reabrir Resposta Finalizada", 5, 3, 2, nullptr,
         "Deseja realmente reabrir a resposta da intimação selecionada?", 0},
        {"enviar aberta", "Enviar Resposta Finalizada", 6, 0, 2,
         "Não há intimação com resposta finalizada selecionada para enviar!", nullptr, 0},
        {"enviar recusada", "Enviar Resposta Finalizada", 7, 3, 2,
         "Resposta não enviada! Erro encontrado: \r\nPeticionamento recusado",
         "Deseja realmente enviar a resposta da intimação selecionada?", 3},
        {"excluir enviada", "Excluir Resposta", 8, 1, 2,
         "Não há intimação com resposta em aberto ou finalizada selecionada para excluir!", nullptr, 1},
        {"excluir de outro", "Excluir Resposta", 9, 0, 1,
         "Procurador logado não tem acesso para excluir respostas de outros procuradores!", nullptr, 0},
        {"excluir aberta", "Excluir Resposta", 10, 3, 2, nullptr,
         "Deseja realmente excluir a resposta da intimação selecionada?", -1},
    };
    QList<int> atos;
    for (const TCaso &caso : casos)
        atos << caso.ato;
    // One synchronisation stores all ten subpoenas; the answers are added afterwards, since they
    // link to rows that must exist.
    Listar(atos);
    TMesaIntimacoes(AliasPadrao).Sincronizar(*FCliente, nullptr, nullptr);
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    for (const TCaso &caso : casos)
        mesaTeste_Resposta(caso.ato, execucao, caso.estado, caso.procurador);
    // The join goes through the subpoena, so an answer that was deleted or unlinked gives no row
    // and reads as -1.
    const auto estado = [](int ato) {
        const QVariant valor = mesaTeste_Valor(
            QStringLiteral("select P.ST_ENVIO from KOLT_INTIMACAO I join KOLT_PETICIONAMENTO P "
                           "on P.ID_PETICIONAMENTO = I.ID_PETICIONAMENTO where I.ID_INTIMACAO = :ID"),
            ato);
        return ValorNulo(valor) ? -1 : valor.toInt();
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDialogosTeste dialogos;
        TfrmIntimacoes janela;
        janela.DefinirEnvioResposta([](const TLinhaIntimacao &) {
            return TRetornoEnvio{TStatusEnvio::eeEnvioWebService, QStringLiteral("Peticionamento recusado")};
        });
        janela.AbrirProcurador(2);
        janela.rbCiente->click();
        int linha = -1;
        for (int k = 0; k < janela.Linhas().size(); ++k)
            if (janela.Linhas().at(k).Id == caso.ato)
                linha = k;
        ASSERT_GE(linha, 0);
        // Makes the row current without ticking it, which is the condition under which an action
        // works on a single subpoena.
        janela.grdIntimacoes->IrParaLinhaOrigem(linha);
        if (caso.pergunta) {
            dialogos.respostas.enqueue(true);
            dialogos.botoes.enqueue(IDialogos::mrSim);
        }
        // Picked by text, and asserted before use, as a renamed entry would leave the pointer
        // null.
        QAction *acao = nullptr;
        for (QAction *item : janela.btnResposta->menu()->actions())
            if (item->text() == QString::fromUtf8(caso.item))
                acao = item;
        ASSERT_TRUE(acao);
        acao->trigger();
        QStringList perguntas = dialogos.perguntas;
        for (const TDialogosTeste::TMensagemBotoes &mensagem : dialogos.mensagensBotoes)
            perguntas << mensagem.texto;
        // Either the one expected question or none: an action that refuses its row must do so
        // before it asks.
        EXPECT_EQ(perguntas, caso.pergunta ? QStringList{QString::fromUtf8(caso.pergunta)} : QStringList());
        if (caso.aviso) {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens.at(0).texto, QString::fromUtf8(caso.aviso));
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
        }
        EXPECT_EQ(estado(caso.ato), caso.depois);
    }
}

// A double click in the answer column: the short menu of an open or a
// finalised answer, the process's documents for a sent one. The header
// box of the list ticks every subpoena and clears them again.
TEST_P(MesaIntimacoes, DuploCliqueECaixaDaLista)
{
    mesaTeste_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("S"));
    Listar({1, 2, 3});
    TMesaIntimacoes(AliasPadrao).Sincronizar(*FCliente, nullptr, nullptr);
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    // One answer of each kind: open, finalised and sent. The first two lead to menus and the third
    // to the documents page.
    mesaTeste_Resposta(1, execucao, 0, 2);
    mesaTeste_Resposta(2, execucao, 3, 2);
    mesaTeste_Resposta(3, execucao, 1, 2);
    TDialogosTeste dialogos;
    TfrmIntimacoes janela;
    janela.AbrirProcurador(2);
    janela.rbCiente->click();
    ASSERT_EQ(janela.Linhas().size(), 3);
    // Gives -1 for a subpoena not in the list; the position is looked up at each use because it
    // depends on the order of the window.
    const auto linhaDo = [&janela](int ato) {
        for (int k = 0; k < janela.Linhas().size(); ++k)
            if (janela.Linhas().at(k).Id == ato)
                return k;
        return -1;
    };
    struct TCaso
    {
        int ato;
        QStringList itens;
    };
    // The entries offered follow the status: an open answer can be edited and finalised, a
    // finalised one reopened and sent, and both can be deleted.
    const TCaso casos[] = {
        {1, {QStringLiteral("Editar Resposta"), QStringLiteral("Finalizar Resposta"), QStringLiteral("Excluir Resposta")}},
        {2, {QStringLiteral("Reabrir Resposta"), QStringLiteral("Enviar Resposta"), QStringLiteral("Excluir Resposta")}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.ato);
        QStringList itens;
        // The menu holds the program until it closes, so its entries are read from a timer set
        // before the double click. If no menu opens, the list stays empty and the comparison below
        // fails.
        QTimer::singleShot(0, [&itens] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *acao : menu->actions())
                itens << acao->text();
            menu->close();
        });
        janela.DuploCliqueResposta(linhaDo(caso.ato), QPoint(10, 10));
        EXPECT_EQ(itens, caso.itens);
    }
    janela.DuploCliqueResposta(linhaDo(3), QPoint(10, 10));
    EXPECT_EQ(janela.pcIntimacoes->tabText(janela.pcIntimacoes->currentIndex()), QStringLiteral("Documentos do &Processo"));
    // Returns to the page with the list, which the sent answer had left.
    janela.pcIntimacoes->setCurrentIndex(0);

    QCheckBox *caixa = CaixaSelecao(janela.grdIntimacoes);
    ASSERT_TRUE(caixa);
    // The first click ticks the three rows and the second clears them; the label and the selection
    // must agree with the box.
    caixa->click();
    EXPECT_EQ(janela.Selecionadas().size(), 3);
    EXPECT_EQ(janela.lblSelecionadas->text(), QStringLiteral(" 3 intimações selecionadas"));
    caixa->click();
    EXPECT_TRUE(janela.Selecionadas().isEmpty());
    caixa->click();
    // Reading the list again drops the ticks, and the box in the header has to follow, or it would
    // claim a selection that no longer exists.
    janela.AtualizarIntimacao();
    EXPECT_FALSE(caixa->isChecked());
    EXPECT_TRUE(janela.Selecionadas().isEmpty());
    janela.show();
    QCoreApplication::processEvents();
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("imagens"));
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela.grab().save(QDir(pasta).filePath(QStringLiteral("frmIntimacoesRespostas.png"))));

    // The petition list's box the same way.
    TfrmPeticionamentoIntermediario peticoes;
    peticoes.Filtrar(execucao, QString());
    ASSERT_EQ(peticoes.Linhas().size(), 3);
    ASSERT_TRUE(CaixaSelecao(peticoes.grdPeticoes));
    CaixaSelecao(peticoes.grdPeticoes)->click();
    EXPECT_EQ(peticoes.Marcadas().size(), 3);
    EXPECT_EQ(peticoes.lblSelecionadas->text(), QStringLiteral(" 3 petições selecionadas"));
    CaixaSelecao(peticoes.grdPeticoes)->click();
    EXPECT_TRUE(peticoes.Marcadas().isEmpty());
}

// The extra description is picked from the active entries of its table; the
// desk stores it, with its history row, only with INTDESEX "S", and reads it
// back with the list. Without a caption the column is neither shown nor
// offered.
TEST_P(MesaIntimacoes, DescricaoExtraDaLista)
{
    SincronizarSemAtribuicao({1, 2});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2"), {});
    // The third entry is inactive and must be missing from the choices, while an empty choice is
    // offered first so that a description can be taken away again.
    for (const char *linha : {"'01', 'Urgente', 'S'", "'02', 'Rotina', 'S'", "'03', 'Antiga', 'N'"})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (978, %1)")
                        .arg(QString::fromLatin1(linha)),
                    {});
    // Setting 27 gives the column its caption and setting 28 the number of the table that holds
    // its entries.
    GravarConfiguracao(27, QStringLiteral("Classificação"));
    GravarConfiguracao(28, QStringLiteral("978"));
    mesaTeste_Parametro(QStringLiteral("INTDESEX"), QStringLiteral("N"));
    TDialogosTeste dialogos;
    {
        TfrmIntimacoes janela;
        janela.AbrirProcurador(2);
        ASSERT_EQ(janela.Linhas().size(), 2);
        TConjuntoDados *dados = janela.Intimacoes();
        const int coluna = dados->IndiceCampo(QStringLiteral("ID_DESCRICAO_EXTRA"));
        EXPECT_FALSE(janela.grdIntimacoes->isColumnHidden(coluna));
        EXPECT_TRUE(janela.grdIntimacoes->Personalizavel(coluna));
        EXPECT_EQ(dados->headerData(coluna, Qt::Horizontal).toString(), QStringLiteral("Classificação"));
        // Asks the editor of the column for its choices, which is where the filter on active
        // entries takes effect.
        QStringList descricoes;
        for (const TItemLista &item : EditoresDaGrade(*janela.grdIntimacoes)->ItensLista(coluna))
            descricoes.append(item.Descricao);
        EXPECT_EQ(descricoes, QStringList({QString(), QStringLiteral("Urgente"), QStringLiteral("Rotina")}));

        const int primeira = janela.Linhas().at(0).Id;
        const int segunda = janela.Linhas().at(1).Id;
        const QString sqlChave =
            QStringLiteral("select ID_DESCRICAO_EXTRA from KOLT_INTIMACAO where ID_INTIMACAO = :ID");
        const QString sqlHistorico = QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO "
                                                    "where ID_INTIMACAO = :ID and ST_HISTORICO = 8");
        // With INTDESEX "N" the cell accepts the value, yet neither the column nor the history in
        // the database changes.
        ASSERT_TRUE(dados->setData(dados->index(0, coluna), QStringLiteral("01"), Qt::EditRole));
        EXPECT_TRUE(ValorNulo(mesaTeste_Valor(sqlChave, primeira)));
        EXPECT_EQ(mesaTeste_Valor(sqlHistorico, primeira).toInt(), 0);

        // Changed while the window is open: the parameter has to be consulted at the time of the
        // edit for the next cell to be stored.
        mesaTeste_Parametro(QStringLiteral("INTDESEX"), QStringLiteral("S"));
        ASSERT_TRUE(dados->setData(dados->index(1, coluna), QStringLiteral("02"), Qt::EditRole));
        EXPECT_EQ(mesaTeste_Valor(sqlChave, segunda).toString().trimmed(), QStringLiteral("02"));
        // The history is written for a reader: the caption of the column and the description
        // chosen, not the key "02".
        EXPECT_EQ(mesaTeste_Valor(QStringLiteral("select DS_HISTORICO from KOLT_INTIMACAO_HISTORICO "
                                                 "where ID_INTIMACAO = :ID and ST_HISTORICO = 8"),
                                  segunda)
                      .toString(),
                  QStringLiteral("Classificação: Rotina"));
        EXPECT_TRUE(dialogos.mensagens.isEmpty());

        // After the reload the value can come from the database only, so this shows it was stored
        // and read back. The row is looked up again by its number.
        janela.AtualizarIntimacao();
        int linha = 0;
        while (linha < 2 && janela.Linhas().at(linha).Id != segunda)
            ++linha;
        ASSERT_LT(linha, 2);
        EXPECT_EQ(janela.Linhas().at(linha).DescricaoExtra, QStringLiteral("02"));
        // The record holds the key while the grid shows its description.
        EXPECT_EQ(janela.grdIntimacoes->TextoExibidoOrigem(linha, coluna), QStringLiteral("Rotina"));
    }
    // An empty caption turns the column off. It has to be hidden and also withheld from the
    // customisation, or a user could bring back a column without a title.
    GravarConfiguracao(27, QString());
    TfrmIntimacoes semTitulo;
    const int coluna = semTitulo.Intimacoes()->IndiceCampo(QStringLiteral("ID_DESCRICAO_EXTRA"));
    EXPECT_TRUE(semTitulo.grdIntimacoes->isColumnHidden(coluna));
    EXPECT_FALSE(semTitulo.grdIntimacoes->Personalizavel(coluna));
}

// The filter of the list writes an amount typed in its box as a plain
// number, a text column keeps what was typed; the kind and the answer
// columns show their pictures, the answer's legend only beside answers.
TEST_P(MesaIntimacoes, FiltroEFigurasDaLista)
{
    // The pictures are compared by their names below, so they are loaded before the window is
    // built.
    CarregarImagens();
    SincronizarSemAtribuicao({1, 2, 3});
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("1"), 2024);
    dados.AlterarExecucao(execucao, QStringLiteral("VL_AJUIZADO"), 1500.25);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2"), {});
    // Prepares one subpoena of each kind: act 1 with an execution, act 2 with a number of origin,
    // act 3 with neither.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_EXECUCAO = :EX where ID_INTIMACAO = 1"),
                {{QStringLiteral("EX"), execucao}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_INTIMACAO set CNJ_ORIGINAL = '00000011220248260001' "
                               "where ID_INTIMACAO = 2"),
                {});
    TfrmIntimacoes janela;
    janela.AbrirProcurador(2);
    ASSERT_EQ(janela.Linhas().size(), 3);
    TGradeKolt *grade = janela.grdIntimacoes;
    const QAbstractItemModel *modelo = grade->model();
    const int tipo = janela.Intimacoes()->IndiceCampo(QStringLiteral("TP_INTIMACAO"));
    for (int linha = 0; linha < 3; ++linha) {
        // The names are ordered by act number, so the entry at Id - 1 belongs to the row whatever
        // its place in the list.
        const char *esperada[] = {"emblem-checked", "emblem-symbolic-link", "emblem-question"};
        EXPECT_EQ(grade->ImagemCelula(modelo->index(linha, tipo)).name(),
                  QString::fromLatin1(esperada[janela.Linhas().at(linha).Id - 1]));
    }
    EXPECT_TRUE(janela.wgtLegendaResposta->isHidden());

    grade->DefinirLinhaFiltro(true);
    // The amount is typed in the Brazilian form, with a point for thousands and a comma for
    // decimals, and enters the filter as 1500.25. One row remains, that of act 1.
    grade->LinhaFiltro()->DefinirTexto(QStringLiteral("VL_AJUIZADO"), QStringLiteral("1.500,25"));
    EXPECT_EQ(grade->TextoFiltro(), QStringLiteral("[Valor Ajuizado] contém '1500.25'"));
    EXPECT_EQ(grade->ModeloAgrupado()->rowCount(), 1);
    // Cleared before the next column is tried, since the boxes of the filter row work together and
    // the text would hold both conditions.
    grade->LinhaFiltro()->DefinirTexto(QStringLiteral("VL_AJUIZADO"), QString());
    // A process number contains points that look like those of an amount. In a text column they
    // must stay as typed.
    grade->LinhaFiltro()->DefinirTexto(QStringLiteral("NR_PROCESSO"), QStringLiteral("0.0"));
    EXPECT_EQ(grade->TextoFiltro(), QStringLiteral("[Processo CNJ] contém '0.0'"));
    grade->LinhaFiltro()->DefinirTexto(QStringLiteral("NR_PROCESSO"), QString());
    grade->DefinirLinhaFiltro(false);

    // Act 1 gets a finalised answer and act 3 a sent one; act 2 stays without. The update after
    // them makes all three acknowledged so that one list shows them together.
    mesaTeste_Resposta(1, execucao, 3, 2);
    mesaTeste_Resposta(3, execucao, 1, 2);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ST_INTIMACAO = 1, DIAS_PRAZO = 15, "
                                            "DT_INTIMACAO = CURRENT_TIMESTAMP"), {});
    janela.rbCiente->click();
    ASSERT_EQ(janela.Linhas().size(), 3);
    EXPECT_FALSE(janela.wgtLegendaResposta->isHidden());
    const int resposta = janela.Intimacoes()->IndiceCampo(QStringLiteral("ST_RESPOSTA"));
    for (int linha = 0; linha < 3; ++linha) {
        // Again ordered by act number: finalised, without answer, sent.
        const char *esperada[] = {"task-complete", "mail-mark-unread", "mail-replied"};
        EXPECT_EQ(grade->ImagemCelula(modelo->index(linha, resposta)).name(),
                  QString::fromLatin1(esperada[janela.Linhas().at(linha).Id - 1]));
    }
    janela.resize(1300, 420);
    janela.show();
    QCoreApplication::processEvents();
    const QString imagens = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("imagens"));
    QDir().mkpath(imagens);
    EXPECT_TRUE(janela.grab().save(QDir(imagens).filePath(QStringLiteral("frmIntimacoesFiguras.png"))));
}

INSTANTIATE_TEST_SUITE_P(Servidores, MesaIntimacoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The deadline of a subpoena on a given day.
TEST(PrazoIntimacao, ClassesDePrazo)
{
    // The day is passed in, not taken from the clock, so the results hold whenever the test runs.
    const QDate hoje(2024, 5, 20);
    struct TCaso
    {
        const char *nome;
        int status;
        QDate disponibilizacao;
        QDate intimacao;
        int dias;
        QVariant resposta;
        std::optional<int> restantes;
        int classe;
        const char *texto;
    };
    // A subpoena awaiting acknowledgment has 10 days from its availability: after 7 days 3 remain,
    // after 11 it is 1 late. Once acknowledged, its own days count from that date, so 15 days
    // begun 20 days ago give -5. An answer still open, 0, does not stop the count; a sent one, 1,
    // does. Without a date there is nothing to count from: the remaining days are empty and the
    // class is overdue.
    const TCaso casos[] = {
        {"aguardando 7 dias", 0, hoje.addDays(-7), {}, 0, {}, 3, cpVencendo, "Vencendo"},
        {"aguardando 11 dias", 0, hoje.addDays(-11), {}, 0, {}, -1, cpVencida, "Vencida"},
        {"ciente hoje", 1, hoje.addDays(-30), hoje, 15, {}, 15, cpNoPrazo, "No Prazo"},
        {"respondida", 1, hoje.addDays(-30), hoje, 15, 1, 0, cpRespondida, "Respondida"},
        {"resposta em aberto", 3, hoje.addDays(-30), hoje.addDays(-20), 15, 0, -5, cpVencida, "Vencida"},
        {"arquivada", 2, hoje.addDays(-30), hoje, 15, {}, 0, cpRespondida, "Arquivada"},
        {"ciente sem data", 1, hoje, {}, 15, {}, std::nullopt, cpVencida, "Vencida"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TPrazoIntimacao prazo =
            CalcularPrazo(caso.status, caso.disponibilizacao, caso.intimacao, caso.dias, caso.resposta, hoje);
        EXPECT_EQ(prazo.DiasRestantes, caso.restantes);
        EXPECT_EQ(prazo.Classe, caso.classe);
        // The text needs the status as well as the class, since an archived subpoena and an
        // answered one share a class but are named differently.
        EXPECT_EQ(TextoStatusIntimacao(caso.status, prazo.Classe), QString::fromUtf8(caso.texto));
    }
    // An archived subpoena has no due date at all, even with an acknowledgment date and days
    // given.
    EXPECT_FALSE(CalcularPrazo(2, hoje, hoje, 15, {}, hoje).Vencimento.isValid());
}

// The attribution cells are green from the day after to five days after.
TEST(PrazoIntimacao, AtribuicaoRecente)
{
    // Attributed at 14:30, but the comparison is by calendar day: the 10th itself is not recent,
    // the 11th to the 15th are, and the 16th is past.
    const QDateTime atribuicao(QDate(2024, 5, 10), QTime(14, 30));
    EXPECT_FALSE(AtribuicaoRecente(atribuicao, QDate(2024, 5, 10)));
    for (int dia = 11; dia <= 15; ++dia)
        EXPECT_TRUE(AtribuicaoRecente(atribuicao, QDate(2024, 5, dia))) << dia;
    EXPECT_FALSE(AtribuicaoRecente(atribuicao, QDate(2024, 5, 16)));
    // A subpoena that was not attributed has an invalid date and must not be coloured.
    EXPECT_FALSE(AtribuicaoRecente(QDateTime(), QDate(2024, 5, 11)));
}
