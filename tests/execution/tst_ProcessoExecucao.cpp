// The process list's fragments on both servers: the situation shown, the
// attachment type, what the debts still owe and the court costs, each over
// a small set of processes written for the case.

#include "ProcessoExecucao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

// Each database test writes its own rows through the helpers here, then asks the server for one
// value and compares it with a figure worked out by hand. Ler puts a SqlProcesso fragment into a
// one-column select over KOLT_EXECUCAO, so the fragments are checked as the server evaluates them.
// The last two database tests use the insert, read and save functions of the whole row instead. A
// save there takes both the edited row and the row as first read, so the reading must come before
// the editing. The suite runs again for each server in ServidoresDeTeste.
class ProcessoExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that what it prepares is in place before the data helper
        // is built on AliasPadrao.
        TesteBancoDividas::SetUp();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
    }

    // The year is fixed at 2020. ARREMATADO needs an update of its own because the data helper's
    // call takes only status, number and year.
    int Processo(int status, const QString &numero, int arrematado = 0)
    {
        const int id = dados->Execucao(status, numero, 2020);
        Definir(id, QStringLiteral("ARREMATADO"), arrematado);
        return id;
    }
    // A column name cannot be a bound parameter, so it is spliced into the text and must be a
    // literal from the test; the value itself is bound.
    void Definir(int processo, const QString &coluna, const QVariant &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set %1 = :V where ID_EXECUCAO = :ID").arg(coluna),
                    {{QStringLiteral("V"), valor}, {QStringLiteral("ID"), processo}});
    }
    // Creates a 2019 debt tied to the process and returns its key, which the agreement and the
    // later column changes need.
    int Divida(int processo, int status, double valor)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2019");
        divida.Status = status;
        divida.Ajuizamento = QStringLiteral("S");
        divida.Execucao = processo;
        return dados->Divida(divida, valor);
    }
    void Deposito(int processo, double valor, int situacao)
    {
        // The next key is the highest plus one; coalesce makes it 1 when the table is empty, where
        // max alone would give null.
        const int chave =
            ValorUnicoSQL(AliasPadrao,
                          QStringLiteral("select coalesce(max(ID_DEPOSITO_JUDICIAL), 0) + 1 from KOLT_DEPOSITOS_JUDICIAIS"), {})
                .toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, "
                                   "VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL) values (:K, :E, :V, :S)"),
                    {{QStringLiteral("K"), chave}, {QStringLiteral("E"), processo}, {QStringLiteral("V"), valor},
                     {QStringLiteral("S"), situacao}});
    }
    // The table must keep the alias E, the name under which a fragment can reach the process row.
    // The fragment has to be a scalar expression, as it stands alone in the select list.
    QVariant Ler(const QString &fragmento, int processo)
    {
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select %1 from KOLT_EXECUCAO E where E.ID_EXECUCAO = :ID").arg(fragmento),
                             {{QStringLiteral("ID"), processo}});
    }

    std::unique_ptr<TDadosTeste> dados;
};

TEST_P(ProcessoExecucao, SituacaoExibida)
{
    struct TCaso {
        const char *Nome;
        int Status;
        QString Numero;
        int Arrematado;
        bool Carne;
        bool Divida;
        double Deposito;     // 0: none
        int SituacaoDeposito;
        QString Esperada;
    };
    // Neighbouring cases mostly differ in one input, so a failure points at the condition that
    // broke. A status 3 process with ARREMATADO 1 and a deposit of 50 in situation 1 reads
    // "Quitado por Arrematação"; with the deposit in situation 0, or without ARREMATADO, it reads
    // "Quitado".
    const QList<TCaso> casos{
        {"acordo sem carnê", 1, QStringLiteral("100"), 0, false, true, 0, 0, QStringLiteral("Em Acordo (C.A)")},
        {"acordo com carnê", 1, QStringLiteral("100"), 0, true, true, 0, 0, QStringLiteral("Em Acordo")},
        {"aberto sem número", 0, QString(), 0, false, true, 0, 0, QStringLiteral("Ajuizado S/P")},
        {"aberto com número", 0, QStringLiteral("101"), 0, false, true, 0, 0, QStringLiteral("Em Aberto")},
        {"cancelado sem dívidas", 4, QString(), 0, false, false, 0, 0, QStringLiteral("Excluido")},
        {"cancelado com dívida", 4, QString(), 0, false, true, 0, 0, QStringLiteral("Cancelado")},
        {"aberto arrematado", 0, QStringLiteral("102"), 1, false, true, 0, 0, QStringLiteral("Arrematado")},
        {"quitado arrematado com depósito ativo", 3, QStringLiteral("103"), 1, false, true, 50, 1,
         QStringLiteral("Quitado por Arrematação")},
        {"quitado arrematado com depósito inativo", 3, QStringLiteral("104"), 1, false, true, 50, 0,
         QStringLiteral("Quitado")},
        {"quitado com depósito sem arrematação", 3, QStringLiteral("105"), 0, false, true, 50, 1, QStringLiteral("Quitado")},
        {"desmembrado", 6, QStringLiteral("106"), 0, false, true, 0, 0, QStringLiteral("Desmembrado")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // A new process for each case keeps the debts and deposits of earlier cases out of the
        // result.
        const int processo = Processo(caso.Status, caso.Numero, caso.Arrematado);
        if (caso.Carne)
            Definir(processo, QStringLiteral("ID_CARNE"), 1);
        // Only the debt's presence separates "Cancelado" from "Excluido" at status 4.
        if (caso.Divida)
            Divida(processo, 0, 10);
        if (caso.Deposito > 0)
            Deposito(processo, caso.Deposito, caso.SituacaoDeposito);
        EXPECT_EQ(Ler(SqlProcesso::Situacao(), processo).toString(), caso.Esperada);
    }
}

TEST_P(ProcessoExecucao, TipoDeApensamento)
{
    const int sozinho = Processo(0, QStringLiteral("200"));
    const int mestreDeSi = Processo(0, QStringLiteral("201"));
    // Being one's own master is not enough to be "Mestre": this process has no other pointing at
    // it and must still read "Normal".
    Definir(mestreDeSi, QStringLiteral("ID_MESTRE"), mestreDeSi);
    const int mestre = Processo(0, QStringLiteral("202"));
    const int apensado = Processo(0, QStringLiteral("203"));
    Definir(mestre, QStringLiteral("ID_MESTRE"), mestre);
    // This link is what turns the process above into "Mestre", since its own row looks just like
    // that of mestreDeSi.
    Definir(apensado, QStringLiteral("ID_MESTRE"), mestre);

    const QList<std::pair<int, QString>> casos{
        {sozinho, QStringLiteral("Normal")},
        {mestreDeSi, QStringLiteral("Normal")},
        {mestre, QStringLiteral("Mestre")},
        {apensado, QStringLiteral("Apensado")},
    };
    // The fragment returns a number and TextoApensamento turns it into words, so the two are
    // checked together and must agree on the codes.
    for (const auto &[processo, esperado] : casos)
        EXPECT_EQ(TextoApensamento(Ler(SqlProcesso::TipoApensamento(), processo).toInt()), esperado) << processo;
}

TEST_P(ProcessoExecucao, ValoresDerivadosDasDividas)
{
    const int processo = Processo(1, QStringLiteral("300"));
    const int emAcordo = Divida(processo, 1, 1000);
    // Ten instalments of 100 cover the debt of 1000. The loop below pays six, leaving 4 x 100 =
    // 400 owed.
    const TAcordoTeste acordo = dados->Acordo({emAcordo}, QList<double>(10, 100.0), 0, 1, QDate(2020, 1, 10));
    for (int i = 0; i < 6; ++i)
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set VLR_PAGO = 100 where REFERENCIAL = :P"),
                    {{QStringLiteral("P"), acordo.Parcelas.at(i)}});
    EXPECT_DOUBLE_EQ(Ler(SqlProcesso::ValorDevido(), processo).toDouble(), 400.0);

    Divida(processo, 0, 250);            // open: owed whole
    Divida(processo, 3, 80);             // paid: owes nothing, not updated
    const int semCarne = Divida(processo, 1, 30);
    // With D012 null this status 1 debt is owed whole, at 30, rather than through instalments.
    dados->AlterarDivida(semCarne, QStringLiteral("D012"), QVariant());
    // Owed: 400 of the agreement + 250 + 0 for the paid debt + 30 = 680.
    EXPECT_DOUBLE_EQ(Ler(SqlProcesso::ValorDevido(), processo).toDouble(), 680.0);
    // The updated value takes the agreement's debt whole, whatever has been paid: 1000 + 250 + 30
    // = 1280, with the paid 80 left out.
    EXPECT_DOUBLE_EQ(Ler(SqlProcesso::ValorAtualizado(), processo).toDouble(), 1280.0);

    for (int i = 6; i < 10; ++i)
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set VLR_PAGO = 100 where REFERENCIAL = :P"),
                    {{QStringLiteral("P"), acordo.Parcelas.at(i)}});
    // With all ten instalments paid the agreement's debt adds nothing, which leaves 250 + 30 =
    // 280.
    EXPECT_DOUBLE_EQ(Ler(SqlProcesso::ValorDevido(), processo).toDouble(), 280.0);

    // No debts must read as zero in both values, though a bare SQL sum over no rows gives null.
    const int vazio = Processo(0, QStringLiteral("301"));
    EXPECT_DOUBLE_EQ(Ler(SqlProcesso::ValorDevido(), vazio).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Ler(SqlProcesso::ValorAtualizado(), vazio).toDouble(), 0.0);
}

TEST_P(ProcessoExecucao, CustasEDepositos)
{
    const int processo = Processo(0, QStringLiteral("400"));
    const QDate dia(2021, 3, 1);
    dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Diligência"), QStringLiteral("Q"), 12.5, 0), 3, dia);
    // The step itself carries 0, so the 20 in the total can only come from the motive.
    dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Taxa atual"), QStringLiteral("A"), 20, 0), 0, dia);
    // Both the motive's 99 and the step's 7 must stay out of the total.
    dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Citação"), QStringLiteral("S"), 99, 0), 7, dia);
    const int paga = dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Edital"), QStringLiteral("V"), 0, 0), 10, dia);
    const int meia = dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Porte"), QStringLiteral("F"), 5, 0), 5, dia);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 1 where ID_TRAMITACAO = :T"),
                {{QStringLiteral("T"), paga}});
    // Half paid still counts whole: this step adds 5, not 2.5. Only the fraction of 1 above
    // removes a step, so the sum is 37.5 + 20 + 5 = 62.5.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 0.5 where ID_TRAMITACAO = :T"),
                {{QStringLiteral("T"), meia}});
    // Q 3 x 12.50, A at the motive's 20, F 5 not fully paid; S and the paid one left out.
    EXPECT_DOUBLE_EQ(Ler(SqlProcesso::CustasJudiciais(), processo).toDouble(), 62.5);

    Deposito(processo, 70, 1);
    Deposito(processo, 30, 0);
    Deposito(processo, 15, 1);
    // Only deposits in situation 1 are added: 70 + 15 = 85, without the 30.
    EXPECT_DOUBLE_EQ(Ler(SqlProcesso::DepositosJudiciais(), processo).toDouble(), 85.0);
}

// These functions need no database, so a plain test runs them once. The suite name differs because
// GoogleTest does not allow one suite to mix fixture classes.
TEST(ProcessoExecucaoTextos, StatusECores)
{
    EXPECT_EQ(TextoStatusProcesso(2), QStringLiteral("Em Ajuizamento"));
    // A status outside the known ones gives an empty text.
    EXPECT_EQ(TextoStatusProcesso(7), QString());
    EXPECT_EQ(CorStatusProcesso(3), QColor(0, 128, 0));
    // Status 6 has a text but no colour of its own, which shows as an invalid QColor.
    EXPECT_FALSE(CorStatusProcesso(6).isValid());
}

// The row's own reading and writing: a new process is numbered after the
// highest id and is its own master; what is written is read back, nulls
// included; a unit abandoned around an insert leaves nothing; a missing
// process is refused.
TEST_P(ProcessoExecucao, LeituraEGravacaoDoRegistro)
{
    // Hides the fixture's member of the same name for the rest of this test.
    TDadosTeste dados(AliasPadrao);
    const int existente = dados.Execucao(0, QStringLiteral("10"), 2020);
    // Master, status, HonorarioPago and SituacaoJuridica are not set here, yet are expected back
    // as the new id, EmAjuizamento, "N" and 1.
    TProcessoExecucao novo;
    novo.Processo = QStringLiteral("0001234-56.2024");
    novo.ProcessoAno = 2024;
    novo.ProtocoloForum = 77;
    novo.EnvioForum = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
    novo.Ajuizado = 1234.56;
    novo.FormaInscricao = QStringLiteral("A");
    const int id = InserirProcessoExecucao(novo);
    EXPECT_EQ(id, existente + 1);
    // The insert also fills in the id of the object passed to it.
    EXPECT_EQ(novo.Id, id);

    TProcessoExecucao lido = LerProcessoExecucao(id);
    EXPECT_EQ(lido.Mestre.toInt(), id);
    EXPECT_EQ(lido.Status.toInt(), int(TStatusProcesso::EmAjuizamento));
    EXPECT_EQ(lido.Processo.toString(), QStringLiteral("0001234-56.2024"));
    EXPECT_EQ(lido.ProcessoAno.toInt(), 2024);
    EXPECT_EQ(lido.EnvioForum.toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    EXPECT_DOUBLE_EQ(lido.Ajuizado.toDouble(), 1234.56);
    EXPECT_EQ(lido.FormaInscricao.toString(), QStringLiteral("A"));
    EXPECT_EQ(lido.HonorarioPago.toString(), QStringLiteral("N"));
    EXPECT_EQ(lido.SituacaoJuridica.toInt(), 1);
    // Fields never set must come back null and not as 0, which would look like a real number.
    EXPECT_TRUE(ValorNulo(lido.Carne));
    EXPECT_TRUE(ValorNulo(lido.Vara));

    // Filed, then its court number cleared again.
    lido.Status = int(TStatusProcesso::EmAberto);
    lido.Vara = 3;
    lido.ProcessoCnj = QStringLiteral("00012345620248260001");
    // An empty QVariant has to be written as null, replacing the number stored by the insert.
    lido.Processo = QVariant();
    // The second argument is the row as it stands in the database. It is read afresh because lido
    // has already been edited and no longer holds the original values.
    GravarProcessoExecucao(lido, LerProcessoExecucao(id));
    const TProcessoExecucao gravado = LerProcessoExecucao(id);
    EXPECT_EQ(gravado.Status.toInt(), 0);
    EXPECT_EQ(gravado.Vara.toInt(), 3);
    EXPECT_EQ(gravado.ProcessoCnj.toString(), QStringLiteral("00012345620248260001"));
    EXPECT_TRUE(ValorNulo(gravado.Processo));
    EXPECT_EQ(gravado.Mestre.toInt(), id);

    {
        // The transaction is never committed, so leaving the block undoes the insert made inside
        // it. The highest id is therefore still the first process's.
        TTransacao externa(AliasPadrao);
        TProcessoExecucao outro;
        InserirProcessoExecucao(outro);
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select max(ID_EXECUCAO) from KOLT_EXECUCAO")).toInt(), id);

    TProcessoExecucao ausente;
    // The highest id is id, so id + 50 matches no row; both saving and reading must throw.
    ausente.Id = id + 50;
    EXPECT_THROW(GravarProcessoExecucao(ausente, ausente), ERecusa);
    EXPECT_THROW(LerProcessoExecucao(id + 50), ERecusa);
}

// Another station changes the process between its reading and its saving:
// the save is refused, saying so, and the other station's change stays
// with nothing of the save; a process that stands as read is saved.
TEST_P(ProcessoExecucao, AlteradoPorOutraEstacaoRecusado)
{
    TProcessoExecucao novo;
    novo.Processo = QStringLiteral("555");
    novo.FormaInscricao = QStringLiteral("A");
    novo.Despacho = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    const int id = InserirProcessoExecucao(novo);
    struct Caso {
        const char *Nome;
        // The text serves twice, as the set clause of the update and later as a where condition,
        // so it must be a single assignment that also reads as a comparison.
        const char *Mudanca;   // by the other station; empty: none
    };
    const Caso casos[] = {
        {"situação", "STATUS = 3"},
        {"número do processo", "PR_EXECUCAO = '777'"},
        {"número apagado", "PR_EXECUCAO = null"},
        {"data do despacho", "DT_DESPACHO = '2024-03-06'"},
        {"fração dos honorários", "FRACAO_HONO = 0.5"},
        {"nenhuma", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        // All cases share one process, so each starts by putting back the columns that an earlier
        // change or save may have left different.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set STATUS = 2, PR_EXECUCAO = '555', FORMA_INSCRICAO = 'A', "
                                   "DT_DESPACHO = :D, FRACAO_HONO = 0 where ID_EXECUCAO = :ID"),
                    {{QStringLiteral("D"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))}, {QStringLiteral("ID"), id}});
        const TProcessoExecucao lido = LerProcessoExecucao(id);
        // The edit goes into a copy; lido must stay as read, since the save compares against it.
        TProcessoExecucao editado = lido;
        editado.FormaInscricao = QStringLiteral("B");
        const QString mudanca = QString::fromLatin1(c.Mudanca);
        // The change is made on another connection after the reading and before the save, the
        // order that leaves lido out of date.
        if (!mudanca.isEmpty())
            ExecutarEmOutraConexao(Banco().Parametros(),
                                   {QStringLiteral("update KOLT_EXECUCAO set %1 where ID_EXECUCAO = %2").arg(mudanca).arg(id)});
        // Either outcome is checked: a save that succeeds over a change fails the test, and so
        // does a refusal when nothing changed.
        try {
            GravarProcessoExecucao(editado, lido);
            EXPECT_TRUE(mudanca.isEmpty()) << "gravado sobre a mudança";
        } catch (const ERegistroDesatualizado &erro) {
            EXPECT_FALSE(mudanca.isEmpty());
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("O processo de execução %1 foi alterado por outro usuário desde que "
                                                      "foi lido. Feche-o e abra-o novamente para ver os dados atuais.")
                                           .arg(id));
        }
        const TProcessoExecucao agora = LerProcessoExecucao(id);
        // "B" is stored only when the save was accepted; after a refusal the "A" from the reset
        // must remain.
        EXPECT_EQ(agora.FormaInscricao.toString(), mudanca.isEmpty() ? QStringLiteral("B") : QStringLiteral("A"));
        // Counts the row under the other station's own change, so 1 means that it survived. In SQL
        // "= null" is never true, so "PR_EXECUCAO = null" is tested as "PR_EXECUCAO is null".
        if (!mudanca.isEmpty())
            EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_EXECUCAO = %1 and %2")
                                        .arg(id)
                                        .arg(QString(mudanca).replace(QStringLiteral("= null"), QStringLiteral("is null"))))
                          .toInt(),
                      1);
    }
}

// Without this line GoogleTest would have no servers to run the parameterised tests on;
// NomeServidorTeste supplies the server's part of each test name.
INSTANTIATE_TEST_SUITE_P(Servidores, ProcessoExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
