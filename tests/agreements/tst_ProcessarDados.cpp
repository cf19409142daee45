/*
 * Drives the agreement wizard TProcessarDados against a test database, with the database cases
 * repeated for each server that ServidoresDeTeste gives. A case writes the module parameters and
 * debts first, then builds the wizard, chooses debts, steps to the instalment page, picks a
 * preview row and saves. Results are mostly read back from the tables with SQL, so a case checks
 * what was stored and not only what the wizard reports. Refusals and failures travel as
 * exceptions, which Lancado turns into optional values the case can inspect. The fixture's helpers
 * share one debtor, one data builder and one set of scripted dialogs, and any question a case
 * expects must have its answer queued before the call that asks it.
 */
#include "ProcessarDados.h"

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "Fabricas.h"
#include "DialogosEstritos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDate>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Default inscription of Divida and of the property built in the address case. Debts made without
// another inscription therefore belong together and are listed together; a case that needs one
// apart passes its own, such as 8002.
const QString Inscricao = QStringLiteral("8001");

// Cancels like the real deposits, then refuses; or the connection drops.
class TDepositoSimulacaoFalha : public TDepositoJudicial
{
public:
    // Static because the factory creates the object inside the wizard, where a case has no
    // instance to set. The value survives from one case to the next, so it is assigned before each
    // use.
    static inline bool SemConexao = false;
    void CancelarAcordo(int carne, bool comPagamento, int lote, const QString &tela) override
    {
        // Thrown before the base call, so on this branch nothing has been cancelled when the error
        // appears.
        if (SemConexao)
            throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida, QStringLiteral("A conexão caiu."), QString(), QString());
        // The real cancellation runs first and writes its changes, and only then comes the
        // refusal. This order is what makes the case prove an undo: the agreement must be in force
        // again although its cancellation had already been carried out.
        TDepositoJudicial::CancelarAcordo(carne, comPagamento, lote, tela);
        throw EKoltErro(QStringLiteral("Acordo com pendência."));
    }
};

// Fixture of the wizard's database cases. It sets a known baseline of parameters, session date and
// deposit factory around each case, and gives helpers that build rows, run the wizard as the
// window does and read the tables back.
class ProcessarDados : public TesteBancoDividas
{
protected:
    // The base class prepares the database before anything here runs SQL. The parameters written
    // at the end are only a baseline, and a case overrides them before it builds its wizard.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // The login sets the session's date from the server.
        FDataSessao = Info.Data;
        // Info is global, so the date it held was kept just above and TearDown puts it back. Cases
        // compare due dates with ServerToday, and a session date taken from another clock could
        // differ from it by a day around midnight.
        Info.Data = ServerNow().date();
        // Puts the deposit implementation in the factory for each case. TearDown removes whatever
        // is registered at the end, which also covers the failing one that
        // SimulacaoComCancelamentoFalho registers instead.
        RegistrarDepositoJudicial();
        // Each call names a generator, its table and the key column. The position of the carnê
        // generator matters to CarneRecusadoDozeVezes, which occupies the keys it will hand out
        // next.
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Devedor do Acordo"));
        // With at most 12 instalments and a minimum of 0, a debt of 1000 offers the full 12
        // preview rows. NPARC_EE at 12 and PRVMMSSE at "S" keep the save from refusing the
        // instalment count or the first due date in cases that are not about them.
        Parametro(QStringLiteral("MaxParc"), QStringLiteral("12"));
        Parametro(QStringLiteral("MinParc"), QStringLiteral("0"));
        Parametro(QStringLiteral("NPARC_EE"), QStringLiteral("12"));
        Parametro(QStringLiteral("PRVMMSSE"), QStringLiteral("S"));
        Parametro(QStringLiteral("DTPRIPAR"), QStringLiteral("S"));
    }
    void TearDown() override
    {
        // Releases the calculation users still counted, including those left when a case stopped
        // early at a failed assertion, so none reach the next case. The loop ends only because
        // each CalculoFinaliza lowers the count.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        // The global date and the factory are restored before the base class takes down the
        // database part.
        Info.Data = FDataSessao;
        TFabrica<IDepositoJudicial>::Remover();
        TesteBancoDividas::TearDown();
    }

    // Sets a parameter of the KOLT module by deleting its rows for any competence and inserting a
    // single new one. Calling it again replaces the value instead of adding a second row, which
    // the cases that change a parameter inside a loop depend on.
    void Parametro(const QString &codigo, const QString &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                   "values ('KOLT', :P, '', 'C', :V, 255)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // Creates one debt of 2019 for the fixture's debtor and returns its key, the value found in
    // D000. The tax and the fee go into a single entry dated 10 March 2019, and an execution of 0
    // means none. Some cases create the debt as IPTU and then overwrite D001 to move it to another
    // module.
    int Divida(double imposto, double taxa = 0, const QString &modulo = QStringLiteral("IPTU"),
               const QString &inscricao = Inscricao, int execucao = 0)
    {
        TDividaTeste divida;
        divida.Modulo = modulo;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = inscricao;
        divida.Devedor = FDevedor;
        divida.Execucao = execucao;
        return FDados->Inscrever(divida, {{imposto, taxa, QDate(2019, 3, 10)}}).Divida;
    }

    // A stored agreement formula (kind 1) with its lines.
    int Formula(const QList<QPair<QString, QString>> &linhas)
    {
        // The next free code, or 1 on an empty table, since max gives null there and coalesce
        // turns it into 0. A case can therefore store several formulas and select each by its
        // returned code.
        const int codigo =
            Banco().Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                   "TABELA, ATIVO) values (:CODIGO, 'KOLT', 'Acordo', 1, '', '', 1)"),
                    {{QStringLiteral("CODIGO"), codigo}});
        // Lines are numbered from 1 in the order given. The order has meaning:
        // AtualizacaoDosValores sets P_MULTA to 0 and again to 7 further down.
        int ordem = 0;
        for (const auto &[resultado, expressao] : linhas) {
            // Read again on each turn, because the line just inserted has raised the maximum.
            // Taking it once before the loop would give two lines the same key.
            const int item =
                Banco().Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                       "values (:ITEM, :CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"),
                        {{QStringLiteral("ITEM"), item}, {QStringLiteral("CODIGO"), codigo},
                         {QStringLiteral("ORDEM"), ++ordem}, {QStringLiteral("RESULTADO"), resultado},
                         {QStringLiteral("EXPRESSAO"), expressao}});
        }
        return codigo;
    }

    // A chart account of the module read from a formula variable.
    void Conta(int conta, const QString &variavel)
    {
        // Clears both the account number and the variable before the insert. Conta(41, C_IPTUPRIN)
        // thus removes an old account 41 and also any other account that reads C_IPTUPRIN, so the
        // value of that variable can only be posted to 41.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("delete from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and (CONTA = :C or VARIAVEL = :V)"),
                    {{QStringLiteral("C"), conta}, {QStringLiteral("V"), variavel}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, VARIAVEL, DECIMAIS) "
                                   "values ('KOLT', :C, '', :V, 2)"),
                    {{QStringLiteral("C"), conta}, {QStringLiteral("V"), variavel}});
    }

    // The wizard over the reference debt, with the given debts chosen and
    // the instalment page reached.
    std::unique_ptr<TProcessarDados> Assistente(int referencia, const QList<int> &escolhidas, bool refazer = false)
    {
        // A refused step is recorded with EXPECT and the wizard is still returned, because the
        // ASSERT macros need a function that returns void. With refazer true the save runs inside
        // the caller's transaction. Cases with a formula don't use this helper, since the formula
        // has to be set before the step.
        auto assistente = std::make_unique<TProcessarDados>(referencia, refazer, 3);
        assistente->Selecionar(escolhidas);
        EXPECT_TRUE(assistente->ProximoPasso());
        return assistente;
    }

    // Chooses n instalments, fills a valid process and saves, confirming.
    bool Salvar(TProcessarDados &assistente, int parcelas)
    {
        // Preview rows count from 0 and the first stands for one instalment, so three instalments
        // are row 2. The process number is filled in only when the case has not set its own.
        assistente.EscolherPrevia(parcelas - 1);
        if (assistente.Processo.isEmpty())
            assistente.Processo = QStringLiteral("123/2026");
        return Gravar(assistente);
    }

    // The save as the window runs it: the checks, the clerk's answer to
    // the agreement's confirmation, then the save. False when nothing was
    // saved; the checks' notice and question are kept.
    bool Gravar(TProcessarDados &assistente, bool confirmar = true)
    {
        // A refusal thrown by the checks leaves here at once, so the notice and question then
        // still hold the values of the previous call.
        const TConferenciaAcordo conferencia = assistente.ConferirGravacao();
        FAviso = conferencia.Aviso;
        FPergunta = conferencia.Pergunta;
        // The order of the conditions matters: Salvar is reached only when the checks say the
        // agreement is ready and the clerk agreed. A false result can thus mean that the checks
        // changed the schedule and want it seen again, as in GravarDepoisDaRegeneracao.
        return conferencia.Pronta && confirmar && assistente.Salvar(conferencia);
    }

    // The debts that kept the step from going on, as (debt, reason).
    static QList<QVariantList> Impedimentos(const TProcessarDados &assistente)
    {
        // Turns the refusals into plain lists so that one comparison covers the debts, their
        // reasons and their order.
        QList<QVariantList> linhas;
        for (const TRecusaLote &impedimento : assistente.Impedimentos())
            linhas.append({impedimento.Item.toInt(), impedimento.Motivo});
        return linhas;
    }

    // A null QVariant becomes 0 through toInt, so the checks that D029 is 0 accept a null column
    // as well. Where null and 0 must be told apart, the cases pass the result to ValorNulo
    // instead.
    QVariant Valor(const QString &sql, const TValoresSQL &valores = {})
    {
        return ValorUnicoSQL(AliasPadrao, sql, valores);
    }

    // The movements of a carnê as (account, value), sorted by account so that the expected list
    // doesn't depend on the order of writing. The values are compared exactly, and a missing or an
    // additional account fails the case too.
    QList<QPair<int, double>> Movimentos(int carne)
    {
        QList<QPair<int, double>> movimentos;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CONTA, VALOR from KOLT_MOVIMENTOS where REFERENCIAL_CARNE = :C order by CONTA"));
        c.Vincular(QStringLiteral("C"), carne);
        c.Executar();
        while (c.Proximo())
            movimentos.append({c.Valor(0).toInt(), c.Valor(1).toDouble()});
        return movimentos;
    }

    // Texts of the notices shown so far. The cases join them into the failure output, so an
    // unexpected refusal of a save explains itself in the test log.
    QStringList Mensagens() const
    {
        QStringList textos;
        for (const auto &m : FDialogos.mensagens)
            textos.append(m.texto);
        return textos;
    }

    // Counts the whole table, whatever the debt. Cases therefore take the number before the action
    // and compare with it afterwards, instead of expecting a fixed count.
    int CarnesDoModulo() { return Valor(QStringLiteral("select count(1) from KOLT_CARNES")).toInt(); }

    // Recreated in SetUp for each case.
    std::unique_ptr<TDadosTeste> FDados;
    // Debtor of all the debts made by Divida, which is why grouping by debtor brings together
    // debts of different inscriptions.
    int FDevedor = 0;
    // The session date found by SetUp, kept to be put back by TearDown.
    QDate FDataSessao;
    // Holds the answers queued in respostas and records the questions and notices shown. An answer
    // is used up by its question, so a repeated action needs a new one.
    TDialogosEstritos FDialogos;
    // The cases that edit instalment values put KOLT_GERE_ALTVPDIV in its list of keys.
    TAcessosTeste FAcessos;
    QString FAviso;
    QString FPergunta;
};

// Same inscription lists IPTU and BLQ together; a debt of another
// inscription or module stays out unless the grouping is by debtor. Each
// refusal is listed with its reason, and a refused debt blocks the step.
TEST_P(ProcessarDados, CandidatosEChecagens)
{
    // Two debts share the inscription 8001 in different modules, one has another inscription and
    // one another module. The last two share only the debtor with the reference debt.
    const int iptu = Divida(100);
    const int blq = Divida(50, 0, QStringLiteral("BLQ"));
    const int outraInscricao = Divida(70, 0, QStringLiteral("IPTU"), QStringLiteral("8002"));
    const int outroModulo = Divida(30, 0, QStringLiteral("ZOC"), QStringLiteral("8003"));

    // Opened on the IPTU debt, whose inscription decides what is listed. Of the four debts only
    // the IPTU and BLQ ones of 8001 may appear.
    TProcessarDados assistente(iptu, false, 3);
    QList<int> listadas;
    for (assistente.Dividas().Primeiro(); !assistente.Dividas().Fim(); assistente.Dividas().Proximo())
        listadas.append(assistente.Dividas().Valor(QStringLiteral("D000")).toInt());
    EXPECT_EQ(listadas, (QList<int>{iptu, blq}));

    // An empty choice is refused with an exception, while debts that block the step make
    // ProximoPasso return false and are listed in Impedimentos. Callers have to handle both.
    assistente.Selecionar({});
    const auto semDivida = Lancado<ERecusa>([&] { assistente.ProximoPasso(); });
    ASSERT_TRUE(semDivida.has_value());
    EXPECT_EQ(semDivida->Mensagem(), QStringLiteral("Escolha pelo menos uma dívida!!!"));
    // Chosen in the reverse of the listed order: ListadeDividas must keep the order of the choice,
    // which matters because the first accepted debt sets the module.
    assistente.Selecionar({blq, iptu});
    EXPECT_TRUE(assistente.ProximoPasso());
    EXPECT_EQ(assistente.ListadeDividas(), (QStringList{QString::number(blq), QString::number(iptu)}));

    // A seizure without release, a deposit waiting for its guide, a protest
    // and another module.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, ST_PENHORA, TP_PENHORA) values (901, 0, 0)"), {});
    // LIBERAR_ACORDO at 0 is what makes this seizure block the BLQ debt.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO) values (901, :D, 0)"),
                {{QStringLiteral("D"), blq}});
    // The deposit belongs to an execution and not to a debt, so the debt has to be tied to that
    // execution before the deposit can hold it back.
    const int execucao = FDados->Execucao(0, QStringLiteral("1"), 2020);
    FDados->AlterarDivida(outraInscricao, QStringLiteral("D011"), FDevedor);
    FDados->AlterarDivida(outraInscricao, QStringLiteral("ID_EXECUCAO"), execucao);
    // Status 2 counts as a deposit still open. The end of the case changes it to 1, and the same
    // debt is then no longer refused for this reason.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, "
                               "DT_DEPOSITO_JUDICIAL, VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL) values (901, :E, :D, 10, 2)"),
                {{QStringLiteral("E"), execucao}, {QStringLiteral("D"), QDateTime(QDate(2020, 1, 1), QTime(0, 0))}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, TP_LOTE) values (901, 1, '1', 0)"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA) "
                               "values (901, 901, :D, :P)"),
                {{QStringLiteral("D"), iptu}, {QStringLiteral("P"), FDevedor}});

    // Passing true switches the grouping to the debtor, which brings in the debts of 8002 and 8003
    // and gives four rows.
    assistente.FiltrarDividas(true);
    EXPECT_EQ(assistente.Dividas().Quantidade(), 4);
    // The ZOC debt comes first and is accepted, so it sets the module. The other three belong to
    // other modules, yet each must be reported with its own obstacle: protest, seizure and deposit
    // take precedence over the module difference.
    assistente.Selecionar({outroModulo, iptu, blq, outraInscricao});
    EXPECT_FALSE(assistente.ProximoPasso());
    // The refusals follow the order of the choice. The blank at the end of the seizure reason is
    // part of the compared text.
    EXPECT_EQ(Impedimentos(assistente),
              (QList<QVariantList>{{iptu, QStringLiteral("Dívida em protesto")},
                                   {blq, QStringLiteral("Dívida em penhora e bloqueada para geração de acordo. ")},
                                   {outraInscricao, QStringLiteral("Dívida possui depósito judicial em aberto")}}));

    // The first accepted debt sets the module.
    assistente.Selecionar({outroModulo, outraInscricao});
    // Changed after the choice but before the step, so the check has to read the deposit's state
    // when the step is taken. With the deposit out of the way, the IPTU debt shows the reason it
    // had kept hidden: its module is not the ZOC of the first debt.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_DEPOSITOS_JUDICIAIS set ST_DEPOSITO_JUDICIAL = 1"), {});
    EXPECT_FALSE(assistente.ProximoPasso());
    EXPECT_EQ(Impedimentos(assistente),
              (QList<QVariantList>{{outraInscricao, QStringLiteral("Dívida com módulo diferente da primeira dívida selecionada")}}));
}

// Each candidate carries its signed amendments (a reversal left out), the
// address of the property (IPTU and BLQ, in the municipality's own city),
// the debtor's main address for ZOC debts and its delivery address id.
TEST_P(ProcessarDados, EnderecosEAditamentosDosCandidatos)
{
    // City and state of a property come from the municipality's own record, so the table is
    // emptied to leave a single client. Its city code gives the Curitiba and PR expected below.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_CLIENTES"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO) values ('Prefeitura', 4106902)"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into DRYX_BAIRROS (B000, B001) values (8801, 'Água Verde')"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L004, L005) values (8801, 'Rua Brasílio Itiberê', 8801)"), {});
    // Uses the same inscription as the debts made by Divida, which is how the IPTU debt finds its
    // property. The property then points to the street through I002, and the street to its
    // district through L005.
    const int imovel = FDados->Imovel(Inscricao, FDevedor);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update DRYX_IMOVEIS set I002 = 8801, I007 = '12', I008 = 'Ap. 3' where REFERENCIAL = :I"),
                {{QStringLiteral("I"), imovel}});
    // A BLQ debt reaches the address by one more step: its inscription leads to this record, and
    // the record to the property. That is why both debts must show the same street, number and
    // complement.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into BLQ_CADASTRO (REFERENCIAL, REFERENCIAL_IMOVEL, M001) values (8801, :I, :INSC)"),
                {{QStringLiteral("I"), imovel}, {QStringLiteral("INSC"), Inscricao}});
    const int iptu = Divida(100);
    const int blq = Divida(50, 0, QStringLiteral("BLQ"));
    // Adds an amendment to the IPTU debt only. The type decides the sign, and an ESTORNO of "S"
    // marks a reversal.
    const auto aditamento = [&](int id, int tipo, const char *estorno, double valor) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DETALHE_ADITAMENTOS (ID_ADITAMENTO, REF_LDIVIDA, ESTORNO, "
                                   "TIPO_LANCAMENTO, VALOR) values (:ID, :D, :E, :T, :V)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("D"), iptu}, {QStringLiteral("E"), QString::fromLatin1(estorno)},
                     {QStringLiteral("T"), tipo}, {QStringLiteral("V"), valor}});
    };
    // Type 0 adds and type 1 subtracts: 30 - 10 = 20. The reversed 99 must not count; if it did,
    // the sum would be 119.
    aditamento(8801, 0, "N", 30.0);
    aditamento(8802, 1, "N", 10.0);
    aditamento(8803, 0, "S", 99.0);

    TProcessarDados assistente(iptu, false, 3);
    TConjuntoDados &dividas = assistente.Dividas();
    ASSERT_EQ(dividas.Quantidade(), 2);
    struct TCaso
    {
        const char *nome;
        int divida;
        double aditamentos;
    };
    for (const TCaso &caso : {TCaso{"IPTU", iptu, 20.0}, TCaso{"BLQ", blq, 0.0}}) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(dividas.Localizar(QStringLiteral("D000"), caso.divida));
        EXPECT_DOUBLE_EQ(dividas.Valor(QStringLiteral("ADITAMENTOS")).toDouble(), caso.aditamentos);
        EXPECT_EQ(dividas.Valor(QStringLiteral("ENDERECO")).toString(), QStringLiteral("Rua Brasílio Itiberê, 12 Ap. 3"));
        EXPECT_EQ(dividas.Valor(QStringLiteral("BAIRRO")).toString(), QStringLiteral("Água Verde"));
        EXPECT_EQ(dividas.Valor(QStringLiteral("CIDADE")).toString(), QStringLiteral("Curitiba"));
        EXPECT_EQ(dividas.Valor(QStringLiteral("ESTADO")).toString(), QStringLiteral("PR"));
        EXPECT_TRUE(ValorNulo(dividas.Valor(QStringLiteral("ANTECESSORA"))));
    }
    EXPECT_EQ(assistente.RotuloCampo(QStringLiteral("ADITAMENTOS")), QStringLiteral("Aditamentos"));

    // A ZOC debt: the debtor's main address, not the delivery one, whose id
    // is shown apart.
    const int principal = FDados->Endereco(FDevedor, 3304557, QStringLiteral("Av. Atlântica"), QStringLiteral("1702"));
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_ENDERECO set BAIRRO = 'Copacabana', COMPLEMENTO = '' where ID_ENDERECO = :E"),
                {{QStringLiteral("E"), principal}});
    const int entrega = FDados->Endereco(FDevedor, 4106902, QStringLiteral("Rua de Entrega"), QStringLiteral("1"));
    // Turns the second address into a delivery address that is no longer the main one, so the
    // debtor has exactly one main address for the ZOC debt to show.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_ENDERECO set PRINCIPAL = 0, ENTREGA = 1 where ID_ENDERECO = :E"),
                {{QStringLiteral("E"), entrega}});
    const int zoc = Divida(40, 0, QStringLiteral("ZOC"), QStringLiteral("8890"));
    // The inscription 8890 belongs to this debt alone, hence the single row.
    TProcessarDados precos(zoc, false, 3);
    ASSERT_EQ(precos.Dividas().Quantidade(), 1);
    EXPECT_EQ(precos.Dividas().Valor(QStringLiteral("ENDERECO")).toString(), QStringLiteral("Av. Atlântica, 1702"));
    EXPECT_EQ(precos.Dividas().Valor(QStringLiteral("BAIRRO")).toString(), QStringLiteral("Copacabana"));
    EXPECT_EQ(precos.Dividas().Valor(QStringLiteral("CIDADE")).toString(), QStringLiteral("Rio de Janeiro"));
    // Trimmed because a fixed-width column may come back padded with blanks.
    EXPECT_EQ(precos.Dividas().Valor(QStringLiteral("ESTADO")).toString().trimmed(), QStringLiteral("RJ"));
    // The delivery address is shown as its id plus 90000000, so an address with id 15 would appear
    // as 90000015.
    EXPECT_EQ(precos.Dividas().Valor(QStringLiteral("P016")).toInt(), entrega + 90000000);
}

// Without a formula the preview offers every number of instalments up to
// the maximum whose instalment reaches the minimum; a discount must stay
// below the total.
TEST_P(ProcessarDados, PreviaSemFormula)
{
    const int divida = Divida(1000);
    // With a minimum of 0 the maximum of 12 decides. With a minimum of 100, ten instalments of 100
    // still reach it, but eleven would be about 90.91 each, so the list ends at 10.
    for (const auto &[minimo, linhas] : {std::pair{"0", 12}, std::pair{"100", 10}}) {
        // Written before the wizard is built, and a new wizard is made on each turn so that the
        // new minimum is the one applied.
        Parametro(QStringLiteral("MinParc"), QString::fromLatin1(minimo));
        auto assistente = Assistente(divida, {divida});
        TConjuntoDados &previa = assistente->Previa();
        ASSERT_EQ(previa.Quantidade(), linhas) << minimo;
        QList<double> valores;
        // Reads only the first three rows: 1000 / 1, 1000 / 2 and 1000 / 3. The last shows that
        // the preview keeps four decimal places, and the exact comparison would fail with another
        // rounding.
        for (previa.Primeiro(); !previa.Fim() && valores.size() < 3; previa.Proximo())
            valores.append(previa.Valor(QStringLiteral("Valor")).toDouble());
        EXPECT_EQ(valores, (QList<double>{1000, 500, 333.3333})) << minimo;
        // Before any row is chosen, the schedule already holds the single instalment of the first
        // one.
        EXPECT_EQ(assistente->Vencimentos().Quantidade(), 1) << minimo;
    }
    auto assistente = Assistente(divida, {divida});
    // A discount equal to the total is refused too, so the limit is strict. The refused value must
    // not be kept, and the discount stays at 0.
    const auto descontoAlto = Lancado<ERecusa>([&] { assistente->DefinirDesconto(1000); });
    ASSERT_TRUE(descontoAlto.has_value());
    EXPECT_EQ(descontoAlto->Mensagem(), QStringLiteral("Desconto deve ser inferior ao total do acordo"));
    EXPECT_DOUBLE_EQ(assistente->Desconto(), 0);
    // An accepted discount changes the preview at once, without another step: 1000 - 100 = 900 in
    // the first row.
    assistente->DefinirDesconto(100);
    assistente->Previa().Primeiro();
    EXPECT_DOUBLE_EQ(assistente->Previa().Valor(QStringLiteral("Total")).toDouble(), 900);
}

// The save's refusals stop before anything is written.
TEST_P(ProcessarDados, RecusasAntesDeGravar)
{
    // One debt serves all five refusals, because none of them may write anything. If one did, the
    // debt would be in an agreement and the check of D029 at the end of the turn would show it.
    const int divida = Divida(1000);
    struct TCaso {
        const char *nome;
        QString processo;
        QString nparcEE;
        int parcelas;
        bool primeiraNoProximoMes;
        QString mensagem;
    };
    // Taken from the server because the refusal message of the last case quotes this date.
    const QDate hoje = ServerToday();
    // Each row breaks a single rule and keeps the other settings valid, so the message shows which
    // check refused.
    for (const TCaso &caso : {
             TCaso{"ano de dois dígitos", QStringLiteral("123/26"), QStringLiteral("12"), 2, false,
                   QStringLiteral("Ano do Processo não preeenchido ou inválido!")},
             TCaso{"sem barra", QStringLiteral("123"), QStringLiteral("12"), 2, false,
                   QStringLiteral("Ano do Processo não preeenchido ou inválido!")},
             // The window offers to go on without it; kept, it is refused.
             TCaso{"só o ano", QStringLiteral("/2026"), QStringLiteral("12"), 2, false,
                   QStringLiteral("Ano do Processo não preeenchido ou inválido!")},
             TCaso{"parcelas demais", QStringLiteral("123/2026"), QStringLiteral("1"), 2, false,
                   QStringLiteral("O número de parcelas não pode ultrapassar o permitido em parâmetro! ( 1 )")},
             TCaso{"primeira no mês seguinte", QStringLiteral("123/2026"), QStringLiteral("12"), 2, true,
                   QStringLiteral("A data de vencimento da primeira parcela não pode ser maior que ") +
                       hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("!")},
         }) {
        // Both parameters are set on each turn, so a value from the previous row never carries
        // over. NPARC_EE at 1 refuses two instalments, and PRVMMSSE at "N" refuses a first due
        // date in the next month.
        Parametro(QStringLiteral("NPARC_EE"), caso.nparcEE);
        Parametro(QStringLiteral("PRVMMSSE"), caso.primeiraNoProximoMes ? QStringLiteral("N") : QStringLiteral("S"));
        auto assistente = Assistente(divida, {divida});
        assistente->EscolherPrevia(caso.parcelas - 1);
        assistente->Processo = caso.processo;
        // The first day of the next month: from 15 May, the last day of the month is 31 May and
        // the result 1 June.
        const QDate proximoMes = UltimoDiadoMes(hoje).addDays(1);
        if (caso.primeiraNoProximoMes)
            assistente->Vencimentos().CorrigirPrimeiroVencimento(proximoMes);
        // Only the number missing before the slash counts as the optional process badly filled.
        // The two other malformed texts go straight to the refusal.
        EXPECT_EQ(assistente->ProcessoOpcionalMalPreenchido(), caso.processo.startsWith(u'/')) << caso.nome;
        // Calls Gravar and not the Salvar helper, which would choose the preview row again after
        // the due date was edited.
        const auto recusa = Lancado<ERecusa>([&] { Gravar(*assistente); });
        ASSERT_TRUE(recusa.has_value()) << caso.nome;
        EXPECT_EQ(recusa->Mensagem(), caso.mensagem) << caso.nome;
        // This refusal also corrects the schedule: the first due date goes back to today, the
        // latest date the message allows.
        if (caso.primeiraNoProximoMes) {
            EXPECT_EQ(assistente->Vencimentos().Parcelas().first().Vencimento, hoje) << caso.nome;
        }
        EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}}).toInt(), 0);
    }
}

// A schedule the clerk left wrong is refused before the confirmation, with
// the instalment at fault, and nothing is written.
TEST_P(ProcessarDados, ParcelasInvalidasRecusadas)
{
    // Without this key the clerk could not edit the instalment values, and the cases would not
    // reach the check they are about.
    FAcessos.chaves = {QStringLiteral("KOLT_GERE_ALTVPDIV")};
    const int divida = Divida(1000);
    const QDate hoje = ServerToday();
    struct TCaso
    {
        const char *nome;
        QString modo;   // ALTVPDIV
        // The edit is applied to the schedule after the preview row is chosen, as the clerk would
        // do on the instalment page.
        std::function<void(TVencimentosAcordo &)> editar;
        QString mensagem;
    };
    // The rows use three instalments of a debt of 1000. In mode 2 the rest of the total goes to
    // the following instalments, so 1300 in the first leaves nothing for the others and number 2
    // is named. Moving the first due date two months ahead leaves the second where it was, now
    // earlier than the first. The entries capture today's date by reference, so the table has to
    // stay in this function.
    const TCaso casos[] = {
        {"valor NaN", QStringLiteral("2"),
         [](TVencimentosAcordo &v) { v.AlterarValor(2, std::numeric_limits<double>::quiet_NaN()); },
         QStringLiteral("Parcela 2: o valor não é um valor válido para um carnê.")},
        {"parcelas de zero", QStringLiteral("2"), [](TVencimentosAcordo &v) { v.AlterarValor(1, 1300); },
         QStringLiteral("Parcela 2: o valor deve ser maior que zero.")},
        {"sem data", QStringLiteral("0"), [](TVencimentosAcordo &v) { v.CorrigirPrimeiroVencimento(QDate()); },
         QStringLiteral("Parcela 1: a data de vencimento não foi preenchida.")},
        {"antes do acordo", QStringLiteral("0"),
         [&](TVencimentosAcordo &v) { v.CorrigirPrimeiroVencimento(hoje.addDays(-1)); },
         QStringLiteral("Parcela 1: Esta data não pode ser menor que a data do Acordo.")},
        {"fora de ordem", QStringLiteral("0"),
         [&](TVencimentosAcordo &v) { v.CorrigirPrimeiroVencimento(hoje.addMonths(2)); },
         QStringLiteral("Parcela 2: Esta data não pode ser menor que a anterior.")},
    };
    const int antes = CarnesDoModulo();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Parametro(QStringLiteral("ALTVPDIV"), caso.modo);
        auto assistente = Assistente(divida, {divida});
        // Row 2 is three instalments, which leaves one before and one after the instalment edited
        // in the NaN case.
        assistente->EscolherPrevia(2);
        caso.editar(assistente->Vencimentos());
        assistente->Processo = QStringLiteral("123/2026");
        // Cleared on each turn, so the check below that no question was asked speaks of this
        // schedule only.
        FDialogos.perguntas.clear();
        const auto recusa = Lancado<ERecusa>([&] { Gravar(*assistente); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Mensagem(), caso.mensagem);
        EXPECT_TRUE(FDialogos.perguntas.isEmpty());
        EXPECT_EQ(CarnesDoModulo(), antes);
        EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}}).toInt(), 0);
    }
}

// Editing values one by one may change the total: the carnê's total is
// the sum of the instalments written.
TEST_P(ProcessarDados, TotalAlteradoEhASomaDasParcelas)
{
    // In mode 1 an edited value is not taken back from the other instalments, so the total may
    // move away from the debt's 1000.
    FAcessos.chaves = {QStringLiteral("KOLT_GERE_ALTVPDIV")};
    Parametro(QStringLiteral("ALTVPDIV"), QStringLiteral("1"));
    const int divida = Divida(1000);
    auto assistente = Assistente(divida, {divida});
    assistente->EscolherPrevia(2);
    // The expected total fits 333.33 + 400 + 400 = 1133.33, with the new value carried on to the
    // third instalment. The carnê and the sum of its instalments are both read, since the two are
    // stored in separate tables.
    ASSERT_TRUE(assistente->Vencimentos().AlterarValor(2, 400));
    assistente->Processo = QStringLiteral("123/2026");
    ASSERT_TRUE(Gravar(*assistente));
    const int carne = assistente->CarneGravado();
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select TOTAL from KOLT_CARNES where REFERENCIAL = :C"), {{QStringLiteral("C"), carne}})
                         .toDouble(),
                     1133.33);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select sum(VALOR) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C"),
                           {{QStringLiteral("C"), carne}}).toDouble(),
                     1133.33);
}

// The fixed-account path: the carnê, its instalments, the debts joined,
// the execution linked and closed, the tax parts on the module's accounts
// and nothing on the fee accounts without a fee; the audit line and the
// occurrence. D074 four years old becomes the agreement date with INTPREAC
// "S" and stays with "N".
TEST_P(ProcessarDados, GravarSemFormula)
{
    // Set for both turns, because the checks on the execution's carnê and status further down
    // belong to this configuration.
    Parametro(QStringLiteral("ACOREXDA"), QStringLiteral("S"));
    Parametro(QStringLiteral("DIVIEXEC"), QStringLiteral("S"));
    const QDate hoje = ServerToday();
    // 1 June four years back, so the date stays old whenever the case runs.
    const QDateTime antiga(QDate(hoje.year() - 4, 6, 1), QTime(0, 0));
    // The two turns differ only in INTPREAC. Each uses its own inscription, 81S or 81N, so the
    // debt of the first turn can't be listed in the second.
    for (const QString &intPreAc : {QStringLiteral("S"), QStringLiteral("N")}) {
        Parametro(QStringLiteral("INTPREAC"), intPreAc);
        const int execucao = FDados->Execucao(0, QStringLiteral("7"), 2021);
        const int divida = Divida(900, 0, QStringLiteral("IPTU"), QStringLiteral("81") + intPreAc, execucao);
        FDados->AlterarDivida(divida, QStringLiteral("D074"), antiga);
        auto assistente = Assistente(divida, {divida});
        ASSERT_TRUE(Salvar(*assistente, 3)) << Mensagens().join(QLatin1Char('|')).toStdString();
        const int carne = assistente->CarneGravado();

        // The filter on PARCELA leaves out rows numbered 0, so only the three numbered instalments
        // are counted.
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C and PARCELA > 0"),
                        {{QStringLiteral("C"), carne}}).toInt(), 3);
        // D012 holds the carnê the debt was joined to, and D029 at 1 marks the debt as being in an
        // agreement.
        EXPECT_EQ(Valor(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}}).toInt(), carne);
        EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}}).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("select D074 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}})
                      .toDateTime().date(),
                  intPreAc == u"S" ? hoje : antiga.date());
        EXPECT_EQ(Valor(QStringLiteral("select ID_CARNE from KOLT_EXECUCAO where ID_EXECUCAO = :E"), {{QStringLiteral("E"), execucao}}).toInt(), carne);
        EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = :E"), {{QStringLiteral("E"), execucao}}).toInt(), 1);
        // The debt was made without a fee, so its whole 900 goes to account 1 and no other account
        // may appear.
        EXPECT_EQ(Movimentos(carne), (QList<QPair<int, double>>{{1, 900}}));
        // The history by debt belongs to the formula path, and this path must leave it empty.
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_ACDIV_HISTORICO where REF_ACORDO = :C"), {{QStringLiteral("C"), carne}}).toInt(), 0);
        // The audit line names the last instalment written.
        const int ultimaParcela = Valor(QStringLiteral("select max(REFERENCIAL) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C"),
                                        {{QStringLiteral("C"), carne}}).toInt();
        // Keys grow as rows are written, so the highest one in the carnê is the last instalment.
        // The pattern fixes the carnê, that key and the count of 3, and leaves the rest of the
        // line free; exactly one such line may exist.
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from UVE_AUDITORIA where OCORRENCIA like :T"),
                        {{QStringLiteral("T"), QStringLiteral("(Dívida)Ref Acordo: %1 Ref Parc: %2 Num Parc: 3 %")
                                                   .arg(carne).arg(ultimaParcela)}}).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from UVE_OCORRENCIAS where REF_ORIGEM = :C and MOTIVO = 115"),
                        {{QStringLiteral("C"), carne}}).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("select AVISO from KOLT_CARNES where REFERENCIAL = :C"), {{QStringLiteral("C"), carne}})
                      .toInt() > 0, true);
    }
}

// A connection lost while the agreement is written reaches the window with
// its kind, not as the agreement's own failure; nothing is kept.
TEST_P(ProcessarDados, ConexaoPerdidaAoGravar)
{
    // QuedaAoInserir simulates the loss with a trigger that exists only for PostgreSQL, so the
    // other servers skip the case instead of passing without a check.
    if (!Postgres())
        GTEST_SKIP() << "só o PostgreSQL simula a queda da conexão por um gatilho";
    const int divida = Divida(900, 0, QStringLiteral("IPTU"), QStringLiteral("82"));
    auto assistente = Assistente(divida, {divida});
    // Counted before the trap is set, as the base for the check that no carnê was kept.
    const int carnes = Valor(QStringLiteral("select count(1) from KOLT_CARNES"), {}).toInt();
    // Set after the wizard has reached the instalment page, so the connection falls in the middle
    // of the save and not while the debts are being loaded.
    Banco().QuedaAoInserir(QStringLiteral("KOLT_CARNES"));
    const auto erro = Lancado<EBancoDados>([&] { Salvar(*assistente, 3); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::ConexaoPerdida) << erro->Mensagem().toStdString();
    // The lost save must not leave a transaction open. The reads that follow also need a working
    // connection, so they show that the program can go on after the loss.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_CARNES"), {}).toInt(), carnes);
    EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}}).toInt(), 0);
}

// WEXL debts: 5 % of each tax part goes to the fund's account 30, the tax
// accounts get the rest, and the fee accounts the fee parts as they were
// before the fund's share.
TEST_P(ProcessarDados, GravarWexl)
{
    // A tax part of 100 and a fee part of 100. The tax gives 5 to account 30 and 95 to account 26,
    // while the fee goes whole to account 17, so the movements add up to the 200 of the debt.
    const int divida = Divida(100, 100);
    // Changed before the wizard is built, so the debt is loaded as a WEXL one.
    FDados->AlterarDivida(divida, QStringLiteral("D001"), QStringLiteral("WEXL"));
    auto assistente = Assistente(divida, {divida});
    ASSERT_TRUE(Salvar(*assistente, 1)) << Mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Movimentos(assistente->CarneGravado()), (QList<QPair<int, double>>{{17, 100}, {26, 95}, {30, 5}}));
}

// The formula path writes the accounts the formula gives and the debts'
// history; a formula whose accounts are all 0 is undone whole.
TEST_P(ProcessarDados, GravarComFormula)
{
    Conta(41, QStringLiteral("C_IPTUPRIN"));
    const int divida = Divida(600);
    const int carnesAntes = CarnesDoModulo();
    struct TCaso { QString conta; bool grava; };
    // The failing formula runs first and the valid one then uses the same debt. The second save
    // can only succeed if the first left the debt open and kept no carnê.
    for (const TCaso &caso : {TCaso{QStringLiteral("0"), false}, TCaso{QStringLiteral("I_Valor_Imposto"), true}}) {
        // P_TOTAL gives the agreement's total and C_IPTUPRIN the amount for account 41. With "0"
        // the preview still works, because the total is there, and the lack of movements is
        // noticed only during the save.
        const int formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto")},
                                     {QStringLiteral("C_IPTUPRIN"), caso.conta}});
        // Built by hand because the formula must be chosen before ProximoPasso calculates the
        // preview.
        auto assistente = std::make_unique<TProcessarDados>(divida, false, 3);
        assistente->DefinirUsarFormula(true);
        assistente->DefinirFormula(formula);
        assistente->Selecionar({divida});
        ASSERT_TRUE(assistente->ProximoPasso());
        EXPECT_EQ(assistente->Previa().Quantidade(), 12);
        if (!caso.grava) {
            const auto falha = Lancado<ERecusa>([&] { Salvar(*assistente, 2); });
            ASSERT_TRUE(falha.has_value());
            EXPECT_EQ(falha->Mensagem(),
                      QStringLiteral("Erro ao processar acordo, não foi encontrado movimento para um ou mais carnês!"));
            EXPECT_EQ(CarnesDoModulo(), carnesAntes);
            EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}}).toInt(), 0);
            continue;
        }
        ASSERT_TRUE(Salvar(*assistente, 2)) << Mensagens().join(QLatin1Char('|')).toStdString();
        const int carne = assistente->CarneGravado();
        // One movement for each account over the whole carnê, not one for each instalment: two
        // instalments, a single row of 600.
        EXPECT_EQ(Movimentos(carne), (QList<QPair<int, double>>{{41, 600}}));
        // The principal's share of the debt's initial value: 600 of 600 gives 1.
        EXPECT_EQ(Valor(QStringLiteral("select FRACDESC_VLINICIAL from KOLT_ACDIV_HISTORICO where REF_ACORDO = :C"),
                        {{QStringLiteral("C"), carne}}).toDouble(), 1);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C and PARCELA > 0"),
                        {{QStringLiteral("C"), carne}}).toInt(), 2);
    }
}

// Over debts of the contributions module the formula gives the RUSK
// accounts, which a new database holds as the module's accounts 9 to 12:
// the movement goes to account 9 and the history takes the principal's
// share from C_RUSKPRIN.
TEST_P(ProcessarDados, GravarComFormulaContasDaContribuicao)
{
    const int divida = Divida(600);
    // The debt was created as IPTU and is moved to the contributions module through D001 before
    // the wizard reads it.
    FDados->AlterarDivida(divida, QStringLiteral("D001"), QStringLiteral("BLQ"));
    // No call to Conta is made here, since the accounts expected are those a new database already
    // has.
    const int formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto")},
                                 {QStringLiteral("C_RUSKPRIN"), QStringLiteral("I_Valor_Imposto")}});
    TProcessarDados assistente(divida, false, 3);
    assistente.DefinirUsarFormula(true);
    assistente.DefinirFormula(formula);
    assistente.Selecionar({divida});
    ASSERT_TRUE(assistente.ProximoPasso());
    ASSERT_TRUE(Salvar(assistente, 1)) << Mensagens().join(QLatin1Char('|')).toStdString();
    const int carne = assistente.CarneGravado();
    EXPECT_EQ(Movimentos(carne), (QList<QPair<int, double>>{{9, 600}}));
    // 600 of 600 again, this time taken from the RUSK variable. Had the share been looked for in
    // the IPTU variable, which this formula doesn't set, it could not be 1.
    EXPECT_EQ(Valor(QStringLiteral("select FRACDESC_VLINICIAL from KOLT_ACDIV_HISTORICO where REF_ACORDO = :C"),
                    {{QStringLiteral("C"), carne}}).toDouble(), 1);
}

// The open payoff guides of the debts are cancelled inside the save's unit
// of work: a save that fails leaves them open. The update formula's code
// goes only to this save's carnês, not to an older carnê of the same debt.
TEST_P(ProcessarDados, GuiasECodigosDeFormulaNaUnidadeDoAcordo)
{
    Conta(41, QStringLiteral("C_IPTUPRIN"));
    const int divida = Divida(400);
    // Code 77 is the debt's update formula, which the save must copy to the new carnê as
    // FORM_ATUAL_DIV.
    FDados->AlterarDivida(divida, QStringLiteral("D054"), 77);
    const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2026, 1, 10), 400, 0);
    FDados->DetalheGuia(guia, 1, divida, QStringLiteral("KOLT"), 400);
    // An older carnê of the same debt, there to catch an update that selects by debt instead of by
    // the carnês just written.
    TCarneTeste antigo;
    antigo.Modulo = QStringLiteral("KOLT");
    antigo.Dados = divida;
    antigo.Status = 6;
    const int carneAntigo = FDados->Carne(antigo);
    // Reads the table on each call, because the status is checked after the failed save and again
    // after the good one.
    auto statusGuia = [&] {
        return Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = :G"), {{QStringLiteral("G"), guia}}).toInt();
    };

    const int zerada = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto")},
                                {QStringLiteral("C_IPTUPRIN"), QStringLiteral("0")}});
    const int boa = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto")},
                             {QStringLiteral("C_IPTUPRIN"), QStringLiteral("I_Valor_Imposto")}});
    TProcessarDados assistente(divida, false, 3);
    assistente.DefinirUsarFormula(true);
    assistente.DefinirFormula(zerada);
    assistente.Selecionar({divida});
    ASSERT_TRUE(assistente.ProximoPasso());
    // Only the question about the guides takes this answer, since Gravar passes the confirmation
    // as an argument and opens no dialog for it.
    FDialogos.respostas.enqueue(true);   // the confirmation; then the guides' question
    // The clerk agrees to cancel the guides, and then the formula with no accounts makes the save
    // fail. The guide must be open again, which holds only when the cancellation is undone
    // together with the agreement.
    EXPECT_TRUE(Lancado<ERecusa>([&] { Salvar(assistente, 1); }).has_value());
    EXPECT_TRUE(FDialogos.perguntas.last().startsWith(QStringLiteral("Esse Processo Cancelará todas as Guias")));
    EXPECT_LT(statusGuia(), 6);

    // The same wizard goes on after the failed save. The step is taken again so that the new
    // formula is calculated before the save.
    assistente.DefinirFormula(boa);
    ASSERT_TRUE(assistente.ProximoPasso());
    // The first answer was used up by the failed save, and the question comes again.
    FDialogos.respostas.enqueue(true);
    ASSERT_TRUE(Salvar(assistente, 1)) << Mensagens().join(QLatin1Char('|')).toStdString();
    // Status 6 is the cancelled guide; the check after the failed save asked for a status below
    // it.
    EXPECT_EQ(statusGuia(), 6);
    EXPECT_EQ(Valor(QStringLiteral("select FORM_ATUAL_DIV from KOLT_CARNES where REFERENCIAL = :C"),
                    {{QStringLiteral("C"), assistente.CarneGravado()}}).toInt(), 77);
    EXPECT_EQ(Valor(QStringLiteral("select FORM_AC_DIV from KOLT_CARNES where REFERENCIAL = :C"),
                    {{QStringLiteral("C"), assistente.CarneGravado()}}).toInt(), boa);
    // Checked for null and not for 0, since toInt would give 0 for both.
    EXPECT_TRUE(ValorNulo(Valor(QStringLiteral("select FORM_ATUAL_DIV from KOLT_CARNES where REFERENCIAL = :C"),
                                {{QStringLiteral("C"), carneAntigo}})));
}

// Declining a total below the least instalment stays on the debt page.
TEST_P(ProcessarDados, ValorAbaixoDoMinimo)
{
    // The minimum is twice the debt, so not even a single instalment reaches it and the wizard has
    // to ask.
    Parametro(QStringLiteral("MinParc"), QStringLiteral("2000"));
    const int divida = Divida(1000);
    TProcessarDados assistente(divida, false, 3);
    assistente.Selecionar({divida});
    // Unscripted, the question fails the case: the agreement suites refuse
    // every dialog no case expected.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(assistente.ProximoPasso()), "pergunta não roteirizada");
    // An answer of no keeps the clerk on the debt page without an exception, and the same choice
    // can be tried again.
    FDialogos.respostas.enqueue(false);
    EXPECT_FALSE(assistente.ProximoPasso());
    EXPECT_EQ(FDialogos.perguntas.last(), QStringLiteral("Valor Abaixo do Mínimo\rDeseja prosseguir?"));
    // Accepting gives a single row: dividing 1000 further would only move away from the minimum of
    // 2000.
    FDialogos.respostas.enqueue(true);
    EXPECT_TRUE(assistente.ProximoPasso());
    EXPECT_EQ(assistente.Previa().Quantidade(), 1);
}

// A PONF business's debts come with those of its predecessor and
// successor (each inscription once), and not another business's.
TEST_P(ProcessarDados, CandidatosDaCadeiaDeEmpresas)
{
    const int pessoa = FDados->Pessoa(QStringLiteral("Empresa"));
    // The companies are numbered above the highest existing key, so the links between them can't
    // meet a company already stored.
    const int base = Banco().Valor(QStringLiteral("select coalesce(max(REFERENCIAL), 0) from DRYX_MOBILIARIO")).toInt();
    // The last two arguments are the predecessor and the successor, with 0 for none. E-1, E-2 and
    // E-3 form a chain and E-4 stands alone.
    FDados->Empresa(base + 1, QStringLiteral("E-1"), pessoa, 0, base + 2);
    FDados->Empresa(base + 2, QStringLiteral("E-2"), pessoa, base + 1, base + 3);
    FDados->Empresa(base + 3, QStringLiteral("E-3"), pessoa, base + 2, 0);
    FDados->Empresa(base + 4, QStringLiteral("E-4"), pessoa, 0, 0);
    QList<int> dividas;
    // All four companies have the same owner and all the debts the same debtor, so E-4 may only be
    // left out because it isn't in the chain.
    for (const QString &inscricao : {QStringLiteral("E-1"), QStringLiteral("E-2"), QStringLiteral("E-3"),
                                     QStringLiteral("E-4")}) {
        dividas.append(Divida(10, 0, QStringLiteral("IPTU"), inscricao));
        FDados->AlterarDivida(dividas.last(), QStringLiteral("D001"), QStringLiteral("PONF"));
    }
    // Opened on the middle company, so the search has to go both back to E-1 and forward to E-3.
    TProcessarDados assistente(dividas.at(1), false, 3);
    QList<int> listadas;
    for (assistente.Dividas().Primeiro(); !assistente.Dividas().Fim(); assistente.Dividas().Proximo())
        listadas.append(assistente.Dividas().Valor(QStringLiteral("D000")).toInt());
    EXPECT_EQ(listadas, dividas.mid(0, 3));
    // Each row names the business's predecessor and successor.
    ASSERT_TRUE(assistente.Dividas().Localizar(QStringLiteral("D000"), dividas.at(1)));
    EXPECT_EQ(assistente.Dividas().Valor(QStringLiteral("ANTECESSORA")).toString().trimmed(), QStringLiteral("E-1"));
    EXPECT_EQ(assistente.Dividas().Valor(QStringLiteral("SUCESSORA")).toString().trimmed(), QStringLiteral("E-3"));
    ASSERT_TRUE(assistente.Dividas().Localizar(QStringLiteral("D000"), dividas.at(0)));
    // The first company of the chain has no predecessor, and the column must be null instead of
    // showing a 0 or the company itself.
    EXPECT_TRUE(ValorNulo(assistente.Dividas().Valor(QStringLiteral("ANTECESSORA"))));
    EXPECT_EQ(assistente.Dividas().Valor(QStringLiteral("SUCESSORA")).toString().trimmed(), QStringLiteral("E-2"));
}

// Twelve refused posts of the carnê row end the save with the general
// error and nothing written: the refusals before the last are retried
// without a word, the last one ends the save with the general error.
TEST_P(ProcessarDados, CarneRecusadoDozeVezes)
{
    const int divida = Divida(300);
    auto assistente = Assistente(divida, {divida});
    TCarneTeste ocupado;
    ocupado.Modulo = QStringLiteral("KOLT");
    // Twelve rows, one for each attempt of the save: with eleven, the last attempt would find a
    // free key and the agreement would be written.
    for (int i = 0; i < 12; ++i)
        FDados->Carne(ocupado);   // the generator's next twelve keys are taken
    // Counted after the twelve rows were added, so the comparison below sees only what the save
    // did.
    const int carnes = CarnesDoModulo();
    const auto falha = Lancado<ERecusa>([&] { Salvar(*assistente, 1); });
    ASSERT_TRUE(falha.has_value());
    EXPECT_EQ(falha->Titulo(), QStringLiteral("Salvar Acordo"));
    EXPECT_TRUE(falha->Mensagem().startsWith(QStringLiteral("Ocorreu um erro ao realizar o acordo!")));
    // Each refused attempt has to be undone as well, so neither a carnê nor the mark on the debt
    // may remain.
    EXPECT_EQ(CarnesDoModulo(), carnes);
    EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}}).toInt(), 0);
}

// With BLACREPR 2 the term's responsible must be a natural person with a
// complete main address; the missing parts are told together.
TEST_P(ProcessarDados, ResponsavelComEnderecoCompleto)
{
    Parametro(QStringLiteral("BLACREPR"), QStringLiteral("2"));
    const int divida = Divida(100);
    const int pessoa = FDados->Pessoa(QStringLiteral("Responsável"));
    // Pointing ID_PESSOA_FISICA at the person's own id makes it a natural person. Without this the
    // refusal would be about the kind of person, not about the address.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_PESSOA set ID_PESSOA_FISICA = :P where ID_PESSOA = :P"),
                {{QStringLiteral("P"), pessoa}});
    const int municipio = Banco().Valor(QStringLiteral("select min(ID_MUNICIPIO) from ROJ_MUNICIPIO")).toInt();
    const int endereco = FDados->Endereco(pessoa, municipio, QStringLiteral("Rua A"), QStringLiteral("10"));
    // The address is created with a city and loses it here. District and postal code were not
    // given, so three parts are missing while the street and number are there and must not be
    // mentioned.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_ENDERECO set ID_MUNICIPIO = null where ID_ENDERECO = :E"),
                {{QStringLiteral("E"), endereco}});
    TProcessarDados assistente(divida, false, 3);
    const auto recusa = Lancado<ERecusa>([&] { assistente.DefinirResponsavel(pessoa); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Validar Endereço do Responsável"));
    // The parts come in a fixed order, one on each line, in a single refusal, so the clerk can
    // complete the address in one go.
    EXPECT_EQ(recusa->Mensagem(),
              QStringLiteral("Bairro do responsável pelo termo é obrigatório!\nCidade do responsável pelo termo é "
                             "obrigatório!\nCEP do responsável pelo termo é obrigatório!"));
    // A refused person must not stay selected.
    EXPECT_EQ(assistente.Responsavel, 0);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update ROJ_ENDERECO set BAIRRO = 'Centro', CEP = '01001000', ID_MUNICIPIO = :M "
                               "where ID_ENDERECO = :E"),
                {{QStringLiteral("M"), municipio}, {QStringLiteral("E"), endereco}});
    // The same person is accepted once the three parts are filled, which shows that the address is
    // read again on each call.
    EXPECT_TRUE(assistente.DefinirResponsavel(pessoa));
    EXPECT_EQ(assistente.NomeResponsavel, QStringLiteral("Responsável"));
}

// The value update runs on the open debts the filter gives (those not
// filed, by the module's default) and the formula's code goes to those
// debts only; a simulation keeps nothing of it, whatever it was answered.
TEST_P(ProcessarDados, AtualizacaoDosValores)
{
    QList<QPair<QString, QString>> linhas;
    // Gives each of the eight outputs a value of 0. The line added after the loop sets P_MULTA
    // again, and since it comes later its 7 is the one that counts.
    for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU",
                              "P_HONORARIOS"})
        linhas.append({QString::fromLatin1(saida), QStringLiteral("0")});
    linhas.append({QStringLiteral("P_MULTA"), QStringLiteral("7")});
    const int codigo = Formula(linhas);
    // Formula stores an agreement formula, so its kind and table are changed here to make it one
    // that updates the debts' values.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_FORMULAS_DE_CALCULO set TIPO = 2, TABELA = 'KOLT_LDivida' "
                                            "where CODIGO = :C"),
                {{QStringLiteral("C"), codigo}});
    Parametro(QStringLiteral("FORMEXEC"), QString::number(codigo));
    Parametro(QStringLiteral("ATUA_DAT"), QStringLiteral("2"));
    const int naoAjuizada = Divida(100);
    const int ajuizada = Divida(100);
    // D016 at "S" marks this debt as filed, which by default puts it outside the update.
    FDados->AlterarDivida(ajuizada, QStringLiteral("D016"), QStringLiteral("S"));
    // Returns the QVariant itself, so that a debt never updated, with null, can be told from one
    // with a code.
    auto d054 = [&](int divida) {
        return Valor(QStringLiteral("select D054 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}});
    };

    // Both answers are tried, because neither may make the simulation's update last.
    for (const bool respostaSimulacao : {false, true}) {
        {
            // The inner block decides when the simulation ends. While the object lives its update
            // is visible in the table, and after its destruction the same query must give null
            // again.
            TProcessarDados simulacao(naoAjuizada, false, 3, TAberturaSimulacao{ServerToday(), respostaSimulacao});
            EXPECT_EQ(d054(naoAjuizada).toInt(), codigo);
        }
        EXPECT_TRUE(ValorNulo(d054(naoAjuizada))) << respostaSimulacao;
        EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select coalesce(D034, 0) from KOLT_LDIVIDA where D000 = :D"),
                               {{QStringLiteral("D"), naoAjuizada}}).toDouble(), 0) << respostaSimulacao;
    }

    // Building an ordinary wizard is enough to run the update, and this time the code stays.
    TProcessarDados assistente(naoAjuizada, false, 3);
    EXPECT_EQ(d054(naoAjuizada).toInt(), codigo);
    // The filed debt is still offered as a candidate, so two rows are listed, but it gets no code.
    EXPECT_TRUE(ValorNulo(d054(ajuizada)));
    EXPECT_EQ(assistente.Dividas().Quantidade(), 2);
}

// The process field takes digits, one "/" at the end or four before it,
// and no fifth year digit.
TEST(ProcessoDoAcordo, CaracteresAceitos)
{
    struct TCaso { const char *texto; int cursor; char tecla; bool aceito; };
    // The key is judged by where it would enter. In "122026" a slash at position 2 leaves the four
    // digits 2026 after it and is accepted, while at position 1 it would leave five. In "12/2026"
    // a digit at position 1 only makes the number longer, but at position 7 it would be a fifth
    // digit of the year.
    for (const TCaso &caso : {TCaso{"123", 3, '4', true}, TCaso{"123", 3, 'a', false}, TCaso{"123", 3, '/', true},
                              TCaso{"12/2026", 7, '/', false}, TCaso{"12/2026", 7, '7', false},
                              TCaso{"12/202", 6, '6', true}, TCaso{"12/2026", 1, '5', true},
                              TCaso{"122026", 2, '/', true}, TCaso{"122026", 1, '/', false}}) {
        // The function is static and needs neither a wizard nor a database, so this is a plain
        // test that doesn't repeat for each server.
        EXPECT_EQ(TProcessarDados::AceitaCaractereProcesso(QString::fromLatin1(caso.texto), caso.cursor,
                                                           QChar::fromLatin1(caso.tecla)),
                  caso.aceito)
            << caso.texto << " " << caso.tecla;
    }
}

// Accounts the formula lists in I_COMPCONTAS go to a complementary carnê
// of one instalment due on the agreement's first due date, not to the
// agreement's carnê.
TEST_P(ProcessarDados, CarneComplementarDasContasListadas)
{
    Conta(41, QStringLiteral("C_IPTUPRIN"));
    Conta(42, QStringLiteral("C_COMPX"));
    const int divida = Divida(600);
    // The tax of 600 is divided between 500 for the principal and 100 for the listed account.
    // I_COMPCONTAS holds the variable's name as text, hence the inner quotes; without them the
    // formula would give its value.
    const int formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto")},
                                 {QStringLiteral("C_IPTUPRIN"), QStringLiteral("I_Valor_Imposto - 100")},
                                 {QStringLiteral("C_COMPX"), QStringLiteral("100")},
                                 {QStringLiteral("I_COMPCONTAS"), QStringLiteral("'C_COMPX'")}});
    TProcessarDados assistente(divida, false, 3);
    assistente.DefinirUsarFormula(true);
    assistente.DefinirFormula(formula);
    assistente.Selecionar({divida});
    ASSERT_TRUE(assistente.ProximoPasso());
    ASSERT_TRUE(Salvar(assistente, 2)) << Mensagens().join(QLatin1Char('|')).toStdString();
    const int carne = assistente.CarneGravado();
    // Account 42 must be missing here: its 100 moved to the complementary carnê and was not posted
    // twice.
    EXPECT_EQ(Movimentos(carne), (QList<QPair<int, double>>{{41, 500}}));
    // The complementary carnê is found through CARNE_ANTERIOR, which points back to the
    // agreement's carnê. If there were none, toInt would give 0 and the assertion after it would
    // stop the case.
    const int complementar = Valor(QStringLiteral("select REFERENCIAL from KOLT_CARNES where CARNE_ANTERIOR = :C"),
                                   {{QStringLiteral("C"), carne}}).toInt();
    ASSERT_GT(complementar, 0);
    EXPECT_EQ(Movimentos(complementar), (QList<QPair<int, double>>{{42, 100}}));
    TConsulta parcela(AliasPadrao);
    parcela.Preparar(QStringLiteral("select VALOR, VENCIMENTO from KOLT_PARCELAS where REFERENCIAL_CARNE = :C "
                                    "and PARCELA > 0"));
    parcela.Vincular(QStringLiteral("C"), complementar);
    parcela.Executar();
    ASSERT_TRUE(parcela.Proximo());
    EXPECT_DOUBLE_EQ(parcela.Valor(0).toDouble(), 100);
    // Compared with the wizard's own first due date, since both carnês start on the same day.
    EXPECT_EQ(parcela.Valor(1).toDateTime().date(), assistente.Vencimentos().Parcelas().first().Vencimento);
    // The agreement has two instalments but its complement exactly one.
    EXPECT_FALSE(parcela.Proximo());
}

// I_CONTA_COMP: a complementary carnê of type 2 with the listed account
// at I_VALOR_COMP, due on the page's complementary date; the formula's
// variables keep their values, so the agreement's carnê has the account
// too. Instalment values the formula gives one by one are the ones saved.
TEST_P(ProcessarDados, ContaComplementarEValoresDaFormula)
{
    Conta(41, QStringLiteral("C_IPTUPRIN"));
    Conta(43, QStringLiteral("C_COMPY"));
    const int divida = Divida(600);
    // The formula gives the instalments one by one, 300, 200 and 100, instead of a total to
    // divide. The listed account has two amounts on purpose: 30 from its own variable and 25 from
    // I_VALOR_COMP, so each carnê shows which one it used.
    const int formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("ARRAY(300;200;100)")},
                                 {QStringLiteral("C_IPTUPRIN"), QStringLiteral("I_Valor_Imposto")},
                                 {QStringLiteral("C_COMPY"), QStringLiteral("30")},
                                 {QStringLiteral("I_CONTA_COMP"), QStringLiteral("'C_COMPY'")},
                                 {QStringLiteral("I_VALOR_COMP"), QStringLiteral("25")}});
    TProcessarDados assistente(divida, false, 3);
    assistente.DefinirUsarFormula(true);
    assistente.DefinirFormula(formula);
    assistente.Selecionar({divida});
    ASSERT_TRUE(assistente.ProximoPasso());
    // Known only after the step, when the formula has been calculated.
    ASSERT_TRUE(assistente.TemContaComplementar());
    // Forty days ahead, so that the date can't be mistaken for the agreement's first due date,
    // which falls on the current day.
    const QDate complementar = ServerToday().addDays(40);
    assistente.DefinirVencimentoComplementar(complementar);
    // Saved with three instalments, the number of values the formula gives.
    ASSERT_TRUE(Salvar(assistente, 3)) << Mensagens().join(QLatin1Char('|')).toStdString();
    const int carne = assistente.CarneGravado();
    EXPECT_EQ(Movimentos(carne), (QList<QPair<int, double>>{{41, 600}, {43, 30}}));
    // Reads the instalments of either carnê in order, since value and due date both have to be
    // checked.
    auto parcelas = [&](int c) {
        QList<QPair<double, QDate>> lista;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select VALOR, VENCIMENTO from KOLT_PARCELAS where REFERENCIAL_CARNE = :C "
                                         "and PARCELA > 0 order by PARCELA"));
        consulta.Vincular(QStringLiteral("C"), c);
        consulta.Executar();
        while (consulta.Proximo())
            lista.append({consulta.Valor(0).toDouble(), consulta.Valor(1).toDateTime().date()});
        return lista;
    };
    QList<double> valores;
    for (const auto &p : parcelas(carne))
        valores.append(p.first);
    EXPECT_EQ(valores, (QList<double>{300, 200, 100}));
    // TIPO_CARNE 2 sets this carnê apart from others that may point to the same agreement.
    const int comp = Valor(QStringLiteral("select REFERENCIAL from KOLT_CARNES where CARNE_ANTERIOR = :C and TIPO_CARNE = 2"),
                           {{QStringLiteral("C"), carne}}).toInt();
    ASSERT_GT(comp, 0);
    EXPECT_EQ(Movimentos(comp), (QList<QPair<int, double>>{{43, 25}}));
    EXPECT_EQ(parcelas(comp), (QList<QPair<double, QDate>>{{25, complementar}}));
}

// After the minimum-based split shortened the schedule, the save writes
// exactly its rows and values.
TEST_P(ProcessarDados, GravarDepoisDaRegeneracao)
{
    Parametro(QStringLiteral("ALTVPDIV"), QStringLiteral("2"));
    Parametro(QStringLiteral("MinParc"), QStringLiteral("100"));
    FAcessos.chaves = {QStringLiteral("KOLT_GERE_ALTVPDIV")};
    const int divida = Divida(1000);
    auto assistente = Assistente(divida, {divida});
    // Row 3 is four instalments of 250, each above the minimum of 100.
    assistente->EscolherPrevia(3);
    // 250 and 650 make 900, and the remaining 100 is spread over the last two instalments as 50
    // each, below the minimum.
    ASSERT_TRUE(assistente->Vencimentos().AlterarValor(2, 650));
    assistente->Processo = QStringLiteral("5/2026");
    FDialogos.respostas.enqueue(true);   // the minimum-based split
    // The first call asks, makes the new split and returns false without saving, so the clerk can
    // look at the changed schedule first.
    EXPECT_FALSE(Gravar(*assistente));
    // The last two instalments became one of 100, which reaches the minimum and keeps the total:
    // 250 + 650 + 100 = 1000.
    EXPECT_EQ(assistente->Vencimentos().Quantidade(), 3);
    // The second call finds nothing more to correct, needs no answer and saves the schedule as it
    // stands.
    ASSERT_TRUE(Gravar(*assistente));
    QList<double> valores;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select VALOR from KOLT_PARCELAS where REFERENCIAL_CARNE = :C and PARCELA > 0 order by PARCELA"));
    c.Vincular(QStringLiteral("C"), assistente->CarneGravado());
    c.Executar();
    while (c.Proximo())
        valores.append(c.Valor(0).toDouble());
    EXPECT_EQ(valores, (QList<double>{250, 650, 100}));
}

// In a redo the save is a nested unit of the caller's transaction: it
// neither commits nor rolls it back, and a failed save leaves nothing of
// itself there, so a second save writes the agreement once.
TEST_P(ProcessarDados, RefazerDentroDaTransacaoDoChamador)
{
    Conta(41, QStringLiteral("C_IPTUPRIN"));
    const int divida = Divida(600);
    // As in the case of the guides, one formula that fails during the save and one that works,
    // both over the same debt.
    const int zerada = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto")},
                                {QStringLiteral("C_IPTUPRIN"), QStringLiteral("0")}});
    const int boa = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto")},
                             {QStringLiteral("C_IPTUPRIN"), QStringLiteral("I_Valor_Imposto")}});
    const int carnesAntes = CarnesDoModulo();
    {
        // Declared before the wizard, so it is also destroyed after it: the wizard always lives
        // inside the caller's transaction.
        TTransacao chamador(AliasPadrao);
        TProcessarDados assistente(divida, true, 3);
        assistente.DefinirUsarFormula(true);
        assistente.DefinirFormula(zerada);
        assistente.Selecionar({divida});
        ASSERT_TRUE(assistente.ProximoPasso());
        EXPECT_TRUE(Lancado<ERecusa>([&] { Salvar(assistente, 1); }).has_value());
        // The failed save has undone its own rows, shown by the count below, but the transaction
        // is still the caller's to finish.
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));
        EXPECT_EQ(CarnesDoModulo(), carnesAntes);
        assistente.DefinirFormula(boa);
        ASSERT_TRUE(assistente.ProximoPasso());
        ASSERT_TRUE(Salvar(assistente, 1)) << Mensagens().join(QLatin1Char('|')).toStdString();
        // A good save must not commit either. Only the Confirmar that follows makes the agreement
        // final.
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));
        chamador.Confirmar();
    }
    EXPECT_EQ(CarnesDoModulo(), carnesAntes + 1);
    // The formula fills a single account, so one movement means one agreement. Rows left from the
    // failed attempt, or a second copy, would raise the count.
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_MOVIMENTOS m join KOLT_CARNES c on "
                                   "(c.REFERENCIAL = m.REFERENCIAL_CARNE) where c.REFERENCIAL_DADOS = :D"),
                    {{QStringLiteral("D"), divida}}).toInt(),
              1);
}

// A save holds its debts locked until it ends: another connection's write
// to them waits. A wizard that chose the same debt before and saves after
// finds it no longer open and writes nothing.
TEST_P(ProcessarDados, DuasGravacoesSobreAMesmaDivida)
{
    const int divida = Divida(300);
    // This wizard chooses the debt while it is still open and then stays as it is, so what it
    // knows is out of date when it saves at the end.
    auto segundo = Assistente(divida, {divida});
    const int carnesAntes = CarnesDoModulo();
    {
        TTransacao chamador(AliasPadrao);
        // Built as a redo, so its save takes part in the outer transaction. The locks then last
        // beyond Salvar until the caller confirms, which gives the other connection something to
        // wait for.
        auto primeiro = Assistente(divida, {divida}, true);
        ASSERT_TRUE(Salvar(*primeiro, 1));
        // The other connection tries to write while the lock is held, and the callback confirms
        // the transaction to let it through. Its update then really runs and sets D029 to 0, so
        // the mark has to be set again before the second wizard's turn.
        EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                       QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D000 = %1").arg(divida),
                                       [&] { chamador.Confirmar(); }));
    }
    // The other connection's write waited for the commit and then ran.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 1 where D000 = :D"), {{QStringLiteral("D"), divida}});
    const int depois = CarnesDoModulo();
    EXPECT_EQ(depois, carnesAntes + 1);
    // The second save must look at the debt again under its own lock instead of relying on what
    // was loaded earlier. The refusal names the debt and the agreement that took it.
    const auto recusa = Lancado<ERecusa>([&] { Salvar(*segundo, 1); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_TRUE(recusa->Mensagem().contains(QStringLiteral("A dívida %1 já está no acordo ").arg(divida)))
        << recusa->Mensagem().toStdString();
    EXPECT_EQ(CarnesDoModulo(), depois);
}

// A simulation lists the debts of the inscription's active agreements,
// cannot save, and leaves everything as it was when it ends.
TEST_P(ProcessarDados, Simulacao)
{
    const int a = Divida(100);
    const int b = Divida(200);
    // Two debts already in one agreement in force, each of its two instalments at 150, besides a
    // third debt left open.
    const TAcordoTeste acordo = FDados->Acordo({a, b}, {150, 150}, 1, 1, QDate(2024, 1, 1));
    const int aberta = Divida(50);

    {
        // The simulation cancels that agreement for itself, which is why its two debts join the
        // open one and the list has three rows.
        TProcessarDados simulacao(aberta, false, 3, TAberturaSimulacao{ServerToday().addMonths(2), true});
        EXPECT_EQ(simulacao.Titulo(), QStringLiteral("Simulação de Acordo"));
        EXPECT_EQ(simulacao.Dividas().Quantidade(), 3);
        simulacao.Selecionar({a, b, aberta});
        EXPECT_TRUE(simulacao.ProximoPasso());
        // Both ways are closed: the button is disabled, and a save called directly returns false
        // and writes nothing.
        EXPECT_FALSE(simulacao.SalvarHabilitado());
        EXPECT_FALSE(Salvar(simulacao, 1));
    }
    // Checked after the block, when the simulation has been destroyed and its transaction must be
    // gone. Both debts are then still joined to the old carnê, and the carnê is active.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where D012 = :C and D029 = 1"),
                    {{QStringLiteral("C"), acordo.Carne}}).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = :C"), {{QStringLiteral("C"), acordo.Carne}}).toInt(), 1);
}

// A simulation whose cancellation of an agreement in force fails gives no
// wizard and leaves the agreement in force: a refusal names the carnê, a
// lost connection comes as it is.
TEST_P(ProcessarDados, SimulacaoComCancelamentoFalho)
{
    const int a = Divida(100);
    const TAcordoTeste acordo = FDados->Acordo({a}, {100}, 1, 1, QDate(2024, 1, 1));
    const int aberta = Divida(50);
    // Takes the place of the implementation registered in SetUp, so the wizard gets the failing
    // one when it cancels the agreement.
    TFabrica<IDepositoJudicial>::Registrar([] { return std::make_unique<TDepositoSimulacaoFalha>(); });
    // Builds a temporary wizard and drops it. The exception comes from the constructor itself, so
    // no object ever exists whose destructor could undo the work.
    const auto abrir = [&] { TProcessarDados(aberta, false, 3, TAberturaSimulacao{ServerToday(), true}); };

    TDepositoSimulacaoFalha::SemConexao = false;
    // The deposit throws an EKoltErro, but an ERecusa has to arrive here: it adds the simulation's
    // title and the carnê in brackets and keeps the original reason at the end.
    const auto recusa = Lancado<ERecusa>(abrir);
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Simular Acordo"));
    EXPECT_TRUE(recusa->Mensagem().contains(QStringLiteral("[%1]").arg(acordo.Carne))) << recusa->Mensagem().toStdString();
    EXPECT_TRUE(recusa->Mensagem().endsWith(QStringLiteral("Acordo com pendência.")));

    TDepositoSimulacaoFalha::SemConexao = true;
    // The connection error must keep its own class and kind, so that the caller can tell it from a
    // refusal about this agreement.
    const auto perdida = Lancado<EBancoDados>(abrir);
    ASSERT_TRUE(perdida.has_value());
    EXPECT_EQ(perdida->Tipo(), EBancoDados::TTipo::ConexaoPerdida);

    // Checked once after both failures. In the first the agreement had really been cancelled
    // before the refusal, so a status of 1 proves the undo.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = :C"), {{QStringLiteral("C"), acordo.Carne}})
                  .toInt(),
              1);
}

// Runs each parameterised case above once for each configured server and names the runs with
// NomeServidorTeste. A new case must use TEST_P with this fixture to be included.
INSTANTIATE_TEST_SUITE_P(Servidores, ProcessarDados, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
