// Moving a debt or an execution's debts to another inscription or taxpayer,
// on both servers: the register's refusals, the rows written, the change
// memory, and the whole move as one unit.

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"
#include "TransferenciaDebito.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

namespace {

// Runs debt transfers against a real database on each test server and reads the outcome back from
// the tables. A test creates a debt with Divida, builds a TTransferenciaDebito on it, resolves the
// destination through DevedorDaInscricao or DevedorDaPessoa and hands that to Transferir. Coluna,
// Memoria and Ocorrencias then read what was written to the debt, its change memory and the
// occurrences. SetUp prepares the people, properties, parameters and process answer that the tests
// share. The global Info is changed for the test's duration, so TearDown must put it back.
class TransferenciaDebito : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Copied before the user code is overwritten. Info is global, so without the copy later
        // tests would run as user 31.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // Answers every process request with process 77/2026, so Transferir can finish without a
        // clerk. UmaUnidade turns the acceptance off later.
        Processo.AceitarSempre(QStringLiteral("77"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        Parametro(QStringLiteral("KOLT"), QStringLiteral("PROCESSO"), QStringLiteral("0"));
        // Processes outside the protocol are taken as typed.
        Parametro(QStringLiteral("VASK"), QStringLiteral("ZEQEPROT"), QStringLiteral("1"));
        TDadosTeste dados(AliasPadrao);
        ana = dados.Pessoa(QStringLiteral("ANA"));
        bruno = dados.Pessoa(QStringLiteral("BRUNO"));
        carla = dados.Pessoa(QStringLiteral("CARLA"));
        dados.Imovel(QStringLiteral("IM-1"), ana);
        // The third argument is the promissory buyer. IM-2 therefore has two possible debtors,
        // bruno or carla, and TIPODEV decides between them.
        dados.Imovel(QStringLiteral("IM-2"), bruno, carla);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Deletes before inserting, so a second call for the same parameter replaces its value instead
    // of adding a row. The values become part of the SQL text and must hold no quotes.
    void Parametro(const QString &modulo, const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = '%1' and PARAMETRO = '%2'")
                             .arg(modulo, codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, "
                                        "TAMANHO, DECIMAIS, VALOR) values ('%1', '%2', '', 'C', 10, 0, '%3')")
                             .arg(modulo, codigo, valor));
    }

    // Creates a debt of 50.0 for 2023 and returns its D000. Leaving execucao at 0 makes a debt
    // that belongs to no execution.
    int Divida(const QString &modulo, const QString &inscricao, int devedor, int execucao = 0)
    {
        TDividaTeste d;
        d.Modulo = modulo;
        d.Ano = QStringLiteral("2023");
        d.Inscricao = inscricao;
        d.Devedor = devedor;
        d.Execucao = execucao;
        const int divida = TDadosTeste(AliasPadrao).Divida(d, 50.0);
        // D058 starts at 0 for two reasons: a transfer to a taxpayer is recognised by the 1 it
        // writes there, and the current debtor of an execution is found through debts still at 0.
        TDadosTeste(AliasPadrao).AlterarDivida(divida, QStringLiteral("D058"), 0);
        return divida;
    }

    // Gives any column as trimmed text, so blanks that pad a stored value do not upset a
    // comparison. Numeric columns are compared through toInt or as digits.
    QString Coluna(int divida, const QString &coluna)
    {
        return Banco()
            .Valor(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = %2").arg(coluna).arg(divida))
            .toString()
            .trimmed();
    }
    // The memory rows of a debt, "CAMPO:old>new", in field order.
    QStringList Memoria(int divida)
    {
        QStringList linhas;
        TConsulta c(AliasPadrao);
        // The order by lets the tests compare whole lists: D011 comes before D019 whichever row
        // was written first.
        c.Preparar(QStringLiteral("select CAMPO, CONTEUDO_MODIFICADO, VALOR_ATUAL from KOLT_LDIVIDA_M "
                                  "where CAMPO_CHAVE = :D order by CAMPO"));
        c.Vincular(QStringLiteral("D"), divida);
        c.Executar();
        while (c.Proximo())
            linhas.append(c.Valor(0).toString().trimmed() + u':' + c.Valor(1).toString().trimmed() + u'>'
                          + c.Valor(2).toString().trimmed());
        return linhas;
    }
    // Counts rather than fetches, so a duplicate occurrence fails a test as a missing one does.
    // The origin is the debt's number for motive 123 and the execution's number for motive 134.
    int Ocorrencias(int origem, int motivo)
    {
        return Banco()
            .Valor(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = %2")
                       .arg(origem)
                       .arg(motivo))
            .toInt();
    }

    // Person ids that the database setup assigns anew in SetUp, which is why the expected memory
    // rows are built from them and not written as literals.
    int ana = 0, bruno = 0, carla = 0;
    TInfo FInfo;
    TDialogosTeste Dialogos;
    TJanelaProcessoTeste Processo;
    // Grants the transfer key alone. ConfereAChave empties the list to take it away.
    TAcessosTeste Acessos{{QStringLiteral("KOLT_GERE_TRDCA")}};
};

// The register's refusals before the wizard, by status, protest and the
// filing state TRADEBEX allows.
TEST_P(TransferenciaDebito, RecusasDoCadastro)
{
    const QString emExecucao = QStringLiteral("Dívida não pode ser Transferida, com os StatusEm Ajuizamento e Em Execução");
    struct TCaso
    {
        int status;
        const char *ajuizamento;
        const char *situacao;
        bool tradebex;
        // Left empty when the transfer is allowed. TRADEBEX makes a difference for "S" alone: "P"
        // is refused with it on or off, and "N" passes without it.
        QString recusa;
    } casos[] = {
        {1, "N", "", false, QStringLiteral("A Dívida Não Pode ser Transferida com o Status de Em Acordo")},
        {0, "N", "Aguardando Protesto", false,
         QStringLiteral("A dívida não pode ser tranferida por estar aguardando protesto!")},
        {0, "P", "", true, emExecucao},
        {0, "P", "", false, emExecucao},
        {0, "S", "", false, emExecucao},
        {0, "S", "", true, QString()},
        {0, "N", "", false, QString()},
    };
    for (const TCaso &caso : casos) {
        TDividaAcao divida;
        divida.Divida = 1;
        divida.Status = caso.status;
        divida.Ajuizamento = QString::fromLatin1(caso.ajuizamento);
        divida.SituacaoExibida = QString::fromLatin1(caso.situacao);
        // Stays empty when ConferirDivida returns normally, so the one comparison below covers
        // both acceptance and the exact refusal text.
        QString recusa;
        try {
            TTransferenciaDebito::ConferirDivida(divida, caso.tradebex);
        } catch (const ERecusa &erro) {
            recusa = erro.Mensagem();
        }
        EXPECT_EQ(recusa, caso.recusa) << caso.status << caso.ajuizamento << caso.tradebex;
    }
}

// To another inscription: the debtor becomes the inscription's person, and
// both D019 and D011 get their memory row (the debtor changes too).
TEST_P(TransferenciaDebito, ParaOutraInscricaoGravaMemoriaDoDevedor)
{
    const int divida = Divida(QStringLiteral("IPTU"), QStringLiteral("IM-1"), ana);
    // The last two arguments are the debt and the execution. The one that does not apply is 0.
    TTransferenciaDebito transf(QStringLiteral("IPTU"), QStringLiteral("IM-1"), divida, 0);
    const TInfoDevedor atual = transf.DevedorAtual();
    EXPECT_EQ(atual.IDPessoa, ana);
    EXPECT_EQ(atual.Nome, QStringLiteral("ANA"));
    const TInfoDevedor novo = transf.DevedorDaInscricao(QStringLiteral("IM-2"));
    EXPECT_EQ(novo.IDPessoa, bruno);
    EXPECT_EQ(transf.TextoConfirmacao(TTipoTransferencia::Inscricao, atual, novo),
              QStringLiteral("Confirma a transferência de débito da inscrição IM-1 para IM-2?"));
    ASSERT_TRUE(transf.Transferir(TTipoTransferencia::Inscricao, novo));
    EXPECT_EQ(Coluna(divida, QStringLiteral("D019")), QStringLiteral("IM-2"));
    EXPECT_EQ(Coluna(divida, QStringLiteral("D011")).toInt(), bruno);
    // A move to another inscription leaves D058 at 0, unlike a move to another taxpayer, which
    // sets it to 1.
    EXPECT_EQ(Coluna(divida, QStringLiteral("D058")), QStringLiteral("0"));
    // If ana were 1 and bruno 2, the list would be "D011:1>2" and "D019:IM-1>IM-2". Comparing the
    // complete list also rules out extra rows.
    EXPECT_EQ(Memoria(divida), (QStringList{QStringLiteral("D011:%1>%2").arg(ana).arg(bruno),
                                            QStringLiteral("D019:IM-1>IM-2")}));
    EXPECT_EQ(Ocorrencias(divida, 123), 1);
    // The process is asked for once per transfer, even though two fields change.
    EXPECT_EQ(Processo.pedidos.size(), 1);

    // With TIPODEV 1 the promissory buyer is the debtor.
    Parametro(QStringLiteral("IPTU"), QStringLiteral("TIPODEV"), QStringLiteral("1"));
    // The same object returned bruno before the parameter changed, so TIPODEV is read at each
    // lookup and not kept from the constructor.
    EXPECT_EQ(transf.DevedorDaInscricao(QStringLiteral("IM-2")).IDPessoa, carla);
}

// The destinations the inscription choice refuses: an inscription the
// register lacks (the text bound, quotes and all), and one no person answers
// for (never written as an unknown debtor).
TEST_P(TransferenciaDebito, DestinosRecusados)
{
    // Owner 0 registers a property that no person answers for.
    TDadosTeste(AliasPadrao).Imovel(QStringLiteral("SEM-DONO"), 0);
    const int divida = Divida(QStringLiteral("IPTU"), QStringLiteral("IM-1"), ana);
    TTransferenciaDebito transf(QStringLiteral("IPTU"), QStringLiteral("IM-1"), divida, 0);
    const auto recusa = [&](const QString &inscricao) {
        try {
            transf.DevedorDaInscricao(inscricao);
        } catch (const ERecusa &erro) {
            return erro.Mensagem();
        }
        return QString();
    };
    // Were this text pasted into the query, its '1'='1' part would match existing properties. It
    // has to be looked up as a plain value, not found, and repeated unchanged in the message.
    EXPECT_EQ(recusa(QStringLiteral("X' or '1'='1")),
              QStringLiteral("Inscrição inválida!\rA inscrição X' or '1'='1 não foi econtrada no cadastro do módulo IPTU."));
    EXPECT_EQ(recusa(QStringLiteral("SEM-DONO")), QStringLiteral("Contribuinte inválido!\rFavor informar um contribuinte."));
    TInfoDevedor desconhecido;
    desconhecido.IDPessoa = 9999;
    // The destination was filled in by hand and passed through no lookup, so this refusal has to
    // come from Transferir itself.
    EXPECT_THROW(transf.Transferir(TTipoTransferencia::Contribuinte, desconhecido), ERecusa);
    // DevedorAtual uses -1 for a debtor who is not informed, so that value must not be accepted as
    // a destination.
    EXPECT_THROW(transf.DevedorDaPessoa(-1), ERecusa);
    // Neither refused lookups nor the refused transfer may leave a trace in the debt or its
    // memory.
    EXPECT_EQ(Coluna(divida, QStringLiteral("D011")).toInt(), ana);
    EXPECT_TRUE(Memoria(divida).isEmpty());
}

// To another taxpayer: ZOC writes the person's id into D019 as well; to the
// same person no memory row, but D058 is written.
TEST_P(TransferenciaDebito, ParaOutroContribuinte)
{
    const int zoc = Divida(QStringLiteral("ZOC"), QStringLiteral("55"), ana);
    TTransferenciaDebito transfZoc(QStringLiteral("ZOC"), QStringLiteral("55"), zoc, 0);
    EXPECT_FALSE(transfZoc.PermiteInscricao());
    ASSERT_TRUE(transfZoc.Transferir(TTipoTransferencia::Contribuinte, transfZoc.DevedorDaPessoa(bruno)));
    // The inscription of a ZOC debt follows its debtor: the "55" it was created with gives way to
    // bruno's id. The IPTU debt below keeps IM-1.
    EXPECT_EQ(Coluna(zoc, QStringLiteral("D019")), QString::number(bruno));
    EXPECT_EQ(Coluna(zoc, QStringLiteral("D011")).toInt(), bruno);
    EXPECT_EQ(Coluna(zoc, QStringLiteral("D058")), QStringLiteral("1"));

    const int iptu = Divida(QStringLiteral("IPTU"), QStringLiteral("IM-1"), ana);
    TTransferenciaDebito transf(QStringLiteral("IPTU"), QStringLiteral("IM-1"), iptu, 0);
    // Naming the present debtor again is no refusal. The transfer goes through and sets D058, but
    // nothing changed that a memory row could record.
    ASSERT_TRUE(transf.Transferir(TTipoTransferencia::Contribuinte, transf.DevedorDaPessoa(ana)));
    EXPECT_EQ(Coluna(iptu, QStringLiteral("D019")), QStringLiteral("IM-1"));
    EXPECT_EQ(Coluna(iptu, QStringLiteral("D058")), QStringLiteral("1"));
    EXPECT_TRUE(Memoria(iptu).isEmpty());
}

// An execution: every debt rewritten, one memory row each, the occurrence on
// the execution; with no debt at D058 0 the debtor is not informed.
TEST_P(TransferenciaDebito, Execucao)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("0001"), 2026);
    const int primeira = Divida(QStringLiteral("IPTU"), QStringLiteral("IM-1"), ana, execucao);
    const int segunda = Divida(QStringLiteral("IPTU"), QStringLiteral("IM-1"), ana, execucao);
    // Debt 0 with an execution number makes the transfer act on all the debts of that execution.
    TTransferenciaDebito transf(QStringLiteral("IPTU"), QStringLiteral("IM-1"), 0, execucao);
    EXPECT_EQ(transf.DevedorAtual().IDPessoa, ana);
    ASSERT_TRUE(transf.Transferir(TTipoTransferencia::Contribuinte, transf.DevedorDaPessoa(bruno)));
    for (int divida : {primeira, segunda}) {
        EXPECT_EQ(Coluna(divida, QStringLiteral("D011")).toInt(), bruno);
        // The inscription stays as it was when the taxpayer changes on an IPTU debt, so D011 is
        // the one field recorded.
        EXPECT_EQ(Memoria(divida), QStringList{QStringLiteral("D011:%1>%2").arg(ana).arg(bruno)});
    }
    // One occurrence covers the two debts, and it refers to the execution and not to either debt.
    EXPECT_EQ(Ocorrencias(execucao, 134), 1);
    // The transfer has moved both debts away from D058 0, so the lookup that gave ana before now
    // finds no debt and returns the -1 placeholder.
    const TInfoDevedor ninguem = transf.DevedorAtual();
    EXPECT_EQ(ninguem.IDPessoa, -1);
    EXPECT_EQ(ninguem.Nome, QStringLiteral("**NÂO INFORMADO**"));
}

// One unit: an update the database refuses after the memory rows leaves no
// memory row, no occurrence and the debt as it was; a refused process
// writes nothing either.
TEST_P(TransferenciaDebito, UmaUnidade)
{
    const int divida = Divida(QStringLiteral("IPTU"), QStringLiteral("IM-1"), ana);
    // The debt's present IM-1 satisfies this check, so the constraint can be added. The database
    // then rejects the update to IM-2, a failure that the transfer's own checks cannot foresee.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add constraint TESTE_TRANSF check (D019 <> 'IM-2')"));
    TTransferenciaDebito transf(QStringLiteral("IPTU"), QStringLiteral("IM-1"), divida, 0);
    EXPECT_THROW(transf.Transferir(TTipoTransferencia::Inscricao, transf.DevedorDaInscricao(QStringLiteral("IM-2"))),
                 EKoltErro);
    // Dropped before the second half, so that what stays unwritten there is due to the refused
    // process and not to the constraint. It would also get in the way of other tests on this
    // table.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA drop constraint TESTE_TRANSF"));
    EXPECT_TRUE(Memoria(divida).isEmpty());
    EXPECT_EQ(Ocorrencias(divida, 123), 0);
    EXPECT_EQ(Coluna(divida, QStringLiteral("D019")), QStringLiteral("IM-1"));
    EXPECT_EQ(Coluna(divida, QStringLiteral("D011")).toInt(), ana);

    Processo.DefinirAceite(false);
    // A process the clerk does not accept is an ordinary outcome: Transferir returns false and
    // throws nothing.
    EXPECT_FALSE(transf.Transferir(TTipoTransferencia::Inscricao, transf.DevedorDaInscricao(QStringLiteral("IM-2"))));
    EXPECT_EQ(Coluna(divida, QStringLiteral("D019")), QStringLiteral("IM-1"));
    EXPECT_TRUE(Memoria(divida).isEmpty());
}

// Two clerks with the wizard open on one debt: the second's memory row
// records the first's new debtor as the previous one, read under the lock,
// not the debtor its wizard showed.
TEST_P(TransferenciaDebito, DoisBalconistasNaMesmaDivida)
{
    const int divida = Divida(QStringLiteral("IPTU"), QStringLiteral("IM-1"), ana);
    TTransferenciaDebito primeiro(QStringLiteral("IPTU"), QStringLiteral("IM-1"), divida, 0);
    TTransferenciaDebito segundo(QStringLiteral("IPTU"), QStringLiteral("IM-1"), divida, 0);
    // Makes the second transfer read ana as the debtor before the first one runs. Had it relied on
    // that reading, its memory row would say ana>carla.
    EXPECT_EQ(segundo.DevedorAtual().IDPessoa, ana);
    ASSERT_TRUE(primeiro.Transferir(TTipoTransferencia::Contribuinte, primeiro.DevedorDaPessoa(bruno)));
    ASSERT_TRUE(segundo.Transferir(TTipoTransferencia::Contribuinte, segundo.DevedorDaPessoa(carla)));
    // Counts just the bruno>carla row. The first transfer's ana>bruno row belongs to the same debt
    // but does not match.
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and "
                                        "CONTEUDO_MODIFICADO = '%2' and VALOR_ATUAL = '%3'")
                             .arg(divida)
                             .arg(bruno)
                             .arg(carla))
                  .toInt(),
              1);
    EXPECT_EQ(Coluna(divida, QStringLiteral("D011")).toInt(), carla);
}

// The key is checked by the transfer itself.
TEST_P(TransferenciaDebito, ConfereAChave)
{
    const int divida = Divida(QStringLiteral("IPTU"), QStringLiteral("IM-1"), ana);
    TTransferenciaDebito transf(QStringLiteral("IPTU"), QStringLiteral("IM-1"), divida, 0);
    // Looked up while the key is still held, so the refusal below can be put down to Transferir
    // alone.
    const TInfoDevedor novo = transf.DevedorDaPessoa(bruno);
    Acessos.chaves.clear();
    EXPECT_THROW(transf.Transferir(TTipoTransferencia::Contribuinte, novo), ERecusa);
    EXPECT_EQ(Coluna(divida, QStringLiteral("D011")).toInt(), ana);
}

// Repeats the whole suite for each server in ServidoresDeTeste(). NomeServidorTeste supplies the
// name suffix that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Servidores, TransferenciaDebito, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
