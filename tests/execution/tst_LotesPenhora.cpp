// Seizure lots on both servers: the seizure and protest checks the guides
// and agreements ask, the debts a lot may take, composing, saving (with its
// check under lock), projecting and the lot's statuses.

#include "AtualizadorTeste.h"
#include "LotesPenhora.h"
#include "VerificacaoPenhora.h"

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "GuiaPenhora.h"
#include "GuiaQuitacaoExecucao.h"
#include "IntermediariaPenhora.h"
#include "ListaLotesPenhora.h"
#include "PenhoraProtesto.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// An updater that sets each listed debt's total to its initial value plus
// the reference month, and its fine to the month.
class TAtualizadorMensal : public TAtualizadorTeste
{
public:
    // One update sets both columns for every listed debt. The total is built from D009 and not
    // from D010, so a second month on the same debts does not pile up on the first: with D009 =
    // 100, November gives D010 = 111 and D034 = 11, December 112 and 12, whichever ran before.
    void Calcular() override
    {
        // The key list goes into the text because one placeholder binds one value, not a list. MES
        // is bound once and feeds both columns.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_LDIVIDA set D010 = D009 + :MES, D034 = :MES where D000 in (%1)").arg(FLista),
                    {{QStringLiteral("MES"), FData.date().month()}});
    }
};

// Fixture of the lot tests, run once per test and server. Its helpers write rows straight into the
// tables, so a test can build states without going through the code it checks, and the tests then
// compare what the lot functions return, store or audit.
class LotesPenhora : public TesteBancoDividas
{
protected:
    // The base set-up runs first, since the lines after it already work on AliasPadrao. Each test
    // gets its own data helper and its own debtor, whom Divida puts on the debts it writes.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        devedor = dados->Pessoa(QStringLiteral("Devedor da Penhora"));
        // Puts the seizure and protest classes into the factories, which the guide code and the
        // Penhora() and Protesto() callers read. TearDown takes them out again.
        RegistrarVerificacaoPenhora();
    }
    // The factories are reached through static calls and outlive the fixture, so what a test
    // registered is removed before the next one starts. The updater is removed here too, although
    // Projecao is the one test that registers it. The petition factory is not in this list: the
    // test that fills it empties it itself.
    void TearDown() override
    {
        TFabrica<IPenhora>::Remover();
        TFabrica<IProtesto>::Remover();
        TFabrica<IAtualizaDivida>::Remover();
        TesteBancoDividas::TearDown();
    }

    void Executar(const QString &sql, const TValoresSQL &valores = {}) { ExecutarSQL(AliasPadrao, sql, valores); }
    // Takes no bound values, so the callers place keys and numbers in the text with arg(). Use
    // Auditadas for free text, which has to be bound.
    int Contar(const QString &sql) { return ValorUnicoSQL(AliasPadrao, sql, {}).toInt(); }
    // Deletes before inserting so that a second call for the same code replaces the value, as
    // Salvar does when it sets LIBASPEN to S and then to N. P is bound once and serves as both
    // code and description.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                 {{QStringLiteral("P"), codigo}});
        Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                 {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }
    // Writes a process and returns its key. An empty CNJ number is stored as null and not as empty
    // text. Processes start as not electronic, so a test about petitions has to mark the ones that
    // should get one.
    int Processo(const QString &numero, int ano, int sub = 0, const QString &cnj = QString())
    {
        const int id = dados->Execucao(0, numero, ano);
        Executar(QStringLiteral("update KOLT_EXECUCAO set PR_SUBEXECUCAO = :SUB, PROCESSO_CNJ = :CNJ, ELETRONICO = 0 "
                                "where ID_EXECUCAO = :ID"),
                 {{QStringLiteral("SUB"), sub}, {QStringLiteral("CNJ"), cnj.isEmpty() ? QVariant() : QVariant(cnj)},
                  {QStringLiteral("ID"), id}});
        return id;
    }
    // By default the debt can go into a lot: status 0 and filed ("S"). The tests pass status 1 for
    // a debt in agreement, 3 for a paid one and "N" for one not filed. The debtor is the one made
    // in SetUp.
    int Divida(int processo, double valor, int status = 0, const QString &ajuizada = QStringLiteral("S"))
    {
        TDividaTeste d;
        d.Ano = QStringLiteral("2020");
        d.Devedor = devedor;
        d.Status = status;
        d.Ajuizamento = ajuizada;
        d.Execucao = processo;
        return dados->Divida(d, valor);
    }
    // A lot written as the window leaves it, with its debts.
    int Lote(int status, const QList<int> &dividas, int liberarAcordo = 0, int liberarGuia = 0)
    {
        // The same value serves as key and number of the lot, which is why the tests expect the
        // lot's text to be the returned key followed by "/2024".
        const int id = NovoIdPenhora();
        Executar(QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                                "values (:ID, :ID, 2024, :ST, 0)"),
                 {{QStringLiteral("ID"), id}, {QStringLiteral("ST"), status}});
        // Both release flags are 0 unless given, which holds the debts for agreements and for
        // guides alike. An empty list leaves a lot without detail rows, as GuiaDoLote uses for its
        // suspended lot.
        for (int divida : dividas)
            Executar(QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO, "
                                    "LIBERAR_GUIA) values (:ID, :D, :LA, :LG)"),
                     {{QStringLiteral("ID"), id}, {QStringLiteral("D"), divida},
                      {QStringLiteral("LA"), liberarAcordo}, {QStringLiteral("LG"), liberarGuia}});
        return id;
    }
    // Puts a debt under protest, with a return date when it has come back. The protest row takes
    // the debt's own key, so a test calls this once per debt.
    void Protestar(int divida, bool retornado)
    {
        // The parent lot 901 is written on the first call and shared by later ones. Inserting it
        // again would repeat its key.
        if (Contar(QStringLiteral("select count(*) from KOLT_PROTESTO where ID_PROTESTO = 901")) == 0)
            Executar(QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, TP_LOTE) values (901, 1, '1', 0)"));
        // A debt not yet returned gets a null that carries the date-time type, so the driver knows
        // which type of null it binds.
        Executar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA, "
                                "DT_RETORNO) values (:D, 901, :D, :P, :R)"),
                 {{QStringLiteral("D"), divida}, {QStringLiteral("P"), devedor},
                  {QStringLiteral("R"), retornado ? QVariant(ServerNow()) : QVariant(QMetaType(QMetaType::QDateTime))}});
    }
    // Input for SalvarPenhora with a freshly drawn key on every call. The 1500 asked for differs
    // on purpose from the sum of the debts the tests compose, so a stored value shows which of the
    // two was taken.
    TDadosPenhora Dados(int tipo = 0)
    {
        TDadosPenhora d;
        d.Id = NovoIdPenhora();
        d.Ano = 2024;
        d.Data = QDate(2024, 11, 5);
        d.Tipo = tipo;
        d.ValorSolicitado = 1500;
        return d;
    }
    // Compares the whole audit text, bound as a value, and counts over the entire audit table. The
    // texts carry the lot's key, which keeps lines of other lots out of the count.
    int Auditadas(const QString &texto)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :T"),
                             {{QStringLiteral("T"), texto}})
            .toInt();
    }

    std::unique_ptr<TDadosTeste> dados;
    int devedor = 0;
    // Grants the seizure management right for the length of the test. SalvarConfereSobTrava
    // empties its keys to act as a clerk without the right.
    TAcessosTeste acessos{{QString::fromLatin1(chaveGerenciaPenhora)}};
};

// A debt is held only by an open lot, as the lot's row releases it; a
// protest holds it until its return.
TEST_P(LotesPenhora, VerificacoesDeUmaDivida)
{
    const int processo = Processo(QStringLiteral("10"), 2023);
    const int aberta = Divida(processo, 100);
    const int suspensa = Divida(processo, 100);
    const int encerrada = Divida(processo, 100);
    const int livre = Divida(processo, 100);
    // Released for agreements but not for guides: two different flags show that each answer is
    // read from its own column.
    const int lote = Lote(penhoraAberta, {aberta}, 1, 0);
    Lote(penhoraSuspensa, {suspensa});
    Lote(penhoraEncerrada, {encerrada});

    TPenhora penhora;
    const TRetornoPenhora r = penhora.EmPenhora(aberta);
    EXPECT_TRUE(r.EmPenhora);
    EXPECT_TRUE(r.LiberadaParaAcordo);
    EXPECT_FALSE(r.LiberadaParaGuia);
    EXPECT_EQ(r.LotePenhora, QStringLiteral("%1/2024").arg(lote));
    // A debt in a suspended or closed lot answers just like one in no lot: released for both uses
    // and with a blank lot text. A caller can therefore read the release flags without first
    // asking whether the debt is in seizure.
    for (int divida : {suspensa, encerrada, livre}) {
        SCOPED_TRACE(divida);
        const TRetornoPenhora l = penhora.EmPenhora(divida);
        EXPECT_FALSE(l.EmPenhora);
        EXPECT_TRUE(l.LiberadaParaAcordo);
        EXPECT_TRUE(l.LiberadaParaGuia);
        EXPECT_TRUE(l.LotePenhora.isEmpty());
    }
    // The guides read the lot that blocks a guide through the registered
    // checks.
    EXPECT_EQ(LotePenhoraBloqueio(aberta), QStringLiteral("%1/2024").arg(lote));
    EXPECT_TRUE(LotePenhoraBloqueio(suspensa).isEmpty());

    TProtesto protesto;
    // Protest and seizure are separate: this debt is now in an open lot and under protest, while
    // the next one is in a suspended lot with its protest returned.
    Protestar(aberta, false);
    Protestar(suspensa, true);
    EXPECT_TRUE(protesto.EmProtesto(aberta));
    EXPECT_FALSE(protesto.EmProtesto(suspensa));
    // One protested debt is enough for the whole list to answer yes. The list below, with one
    // returned protest and one debt that had none, answers no.
    EXPECT_TRUE(protesto.EmProtesto(QStringLiteral("%1,%2").arg(suspensa).arg(aberta)));
    EXPECT_FALSE(protesto.EmProtesto(QList<int>{suspensa, livre}));
    // The result follows the list given, repeats included: of suspensa, aberta, livre, aberta the
    // second and fourth stay, so the same key comes back twice.
    EXPECT_EQ(protesto.Protestadas({suspensa, aberta, livre, aberta}), QList<int>({aberta, aberta}));
    // One protested debt among the process's four makes the process count as protested.
    EXPECT_TRUE(protesto.EmProtestoExecucao(processo));

    // A process without debts is neither in seizure nor under protest.
    const int vazio = Processo(QStringLiteral("11"), 2023);
    EXPECT_TRUE(penhora.DividasEmPenhoraExecucao(vazio).isEmpty());
    EXPECT_FALSE(protesto.EmProtestoExecucao(vazio));
    // A list item that is not a key is refused, never put into a statement.
    EXPECT_THROW(penhora.EmPenhora(QStringLiteral("1,2) or (1=1")), ERecusa);
    EXPECT_THROW(protesto.EmProtesto(QStringLiteral("1;drop")), ERecusa);
}

// A list longer than one bound group answers each debt in the list's
// order, and so does one long enough to be read whole.
TEST_P(LotesPenhora, ListaLongaNaOrdem)
{
    const int processo = Processo(QStringLiteral("12"), 2023);
    QList<int> dividas;
    for (int i = 0; i < 250; ++i)
        dividas.append(Divida(processo, 10));
    // The held debts sit near the start, in the middle and at the very end of the 250, so they
    // fall into different groups of the read. Losing or shifting a group would show.
    const int lote = Lote(penhoraAberta, {dividas.at(3), dividas.at(120), dividas.at(249)}, 0, 1);
    // The keys are asked in reverse order of creation. An answer that came back in key order would
    // fail the position checks below.
    QList<int> invertida(dividas.rbegin(), dividas.rend());
    const QList<TRetornoPenhora> retorno = TPenhora().EmPenhora(invertida);
    ASSERT_EQ(retorno.size(), 250);
    for (int i = 0; i < 250; ++i) {
        EXPECT_EQ(retorno.at(i).IDDivida, invertida.at(i));
        const bool presa = invertida.at(i) == dividas.at(3) || invertida.at(i) == dividas.at(120)
                           || invertida.at(i) == dividas.at(249);
        EXPECT_EQ(retorno.at(i).EmPenhora, presa) << i;
        EXPECT_EQ(retorno.at(i).LiberadaParaAcordo, !presa) << i;
    }
    // Position 0 of the reversed list is the last debt created, dividas.at(249), which is one of
    // the held ones.
    EXPECT_EQ(retorno.at(0).LotePenhora, QStringLiteral("%1/2024").arg(lote));
    // In spite of its name the call answers for every debt of the process, held or not: 250
    // answers here with three debts in the lot.
    EXPECT_EQ(TPenhora().DividasEmPenhoraExecucao(processo).size(), 250);

    // A list long enough to be read whole answers the same; a debt held or
    // protested but not listed stays out.
    QList<int> longa = invertida;
    // Filler keys far above those of the test's debts bring the list to 2250 entries, enough for
    // the whole-table way of reading. They must answer as not held.
    for (int i = 0; i < 2000; ++i)
        longa.append(50000000 + i);
    // This debt belongs to the same process and is held by an open lot but is not in the list, so
    // reading the tables whole must still filter by the list.
    Lote(penhoraAberta, {Divida(processo, 10)});
    Protestar(dividas.at(7), false);
    const QList<TRetornoPenhora> inteira = TPenhora().EmPenhora(longa);
    ASSERT_EQ(inteira.size(), longa.size());
    for (int i = 0; i < longa.size(); ++i) {
        EXPECT_EQ(inteira.at(i).IDDivida, longa.at(i));
        // The first 250 entries must match the answers of the shorter read. The index test comes
        // first because retorno has no entries beyond 249.
        EXPECT_EQ(inteira.at(i).EmPenhora, i < 250 && retorno.at(i).EmPenhora) << i;
    }
    EXPECT_EQ(inteira.at(0).LotePenhora, QStringLiteral("%1/2024").arg(lote));
    EXPECT_TRUE(TProtesto().EmProtesto(longa));
    EXPECT_EQ(TProtesto().Protestadas(longa), QList<int>{dividas.at(7)});
    // The protest row stays in the table. With its debt gone from the list, the answer must turn
    // to no.
    longa.removeOne(dividas.at(7));
    EXPECT_FALSE(TProtesto().EmProtesto(longa));
    EXPECT_TRUE(TProtesto().Protestadas(longa).isEmpty());
}

// A debt in two open lots answers for the first lot, whether the held
// debts' keys lie close together or far apart (a lot row may name a debt
// key the register no longer holds), in a short list or in one read whole.
TEST_P(LotesPenhora, PrimeiroLoteAbertoResponde)
{
    const int processo = Processo(QStringLiteral("13"), 2023);
    const int divida = Divida(processo, 10);
    // A key no debt row is written for. It appears in the lot's detail rows alone and lies far
    // from the real debt's key.
    const int distante = 90000000;
    // The two lots carry opposite flags, 0 and 1 here, 1 and 0 in the next, so the flags as well
    // as the number tell which lot answered.
    const int primeiro = Lote(penhoraAberta, {divida, distante}, 0, 1);
    Lote(penhoraAberta, {divida}, 1, 0);

    QList<int> longa{distante, divida};
    for (int i = 0; i < 2000; ++i)
        longa.append(50000000 + i);
    for (const QList<int> &lista : {QList<int>{divida, distante}, QList<int>{divida}, longa}) {
        const QList<TRetornoPenhora> retorno = TPenhora().EmPenhora(lista);
        // The debt stands at a different position in each list, so its answer is found by the
        // position of its key.
        const TRetornoPenhora r = retorno.at(lista.indexOf(divida));
        EXPECT_TRUE(r.EmPenhora);
        EXPECT_FALSE(r.LiberadaParaAcordo);
        EXPECT_TRUE(r.LiberadaParaGuia);
        EXPECT_EQ(r.LotePenhora, QStringLiteral("%1/2024").arg(primeiro));
    }
    // Held although no debt has this key: the check rests on the lot's rows and does not need the
    // debt itself.
    EXPECT_TRUE(TPenhora().EmPenhora(distante).EmPenhora);
}

// The callers of the guides and agreements get the registered classes.
TEST_P(LotesPenhora, ChecagensRegistradas)
{
    // typeid on the dereferenced pointer gives the type of the object behind the interface. The
    // match is exact, so a class derived from TPenhora would fail too.
    EXPECT_EQ(typeid(*Penhora()), typeid(TPenhora));
    EXPECT_EQ(typeid(*Protesto()), typeid(TProtesto));
}

// A lot may take filed, unpaid debts that no open lot holds. Debts in agreement come in when the
// second argument asks for them, and a cancelled lot gives its debts back.
TEST_P(LotesPenhora, DividasElegiveis)
{
    const int processo = Processo(QStringLiteral("20"), 2023);
    const int aberta = Divida(processo, 100);
    const int acordo = Divida(processo, 100, 1);
    Divida(processo, 100, 3);                                   // paid
    Divida(processo, 100, 0, QStringLiteral("N"));              // not filed
    const int emLote = Divida(processo, 100);
    const int cancelada = Divida(processo, 100);
    Lote(penhoraAberta, {emLote});
    Lote(penhoraCancelada, {cancelada});
    // Reduces the debts to their keys and keeps their order, so the comparisons below check the
    // order of the result as well as its content.
    auto chaves = [](const QList<TDividaPenhora> &lista) {
        QList<int> r;
        for (const TDividaPenhora &d : lista)
            r.append(d.IdDivida);
        return r;
    };
    // Six debts were written. The paid one, the unfiled one and the one in the open lot drop out
    // of both results; the debt in agreement drops out of this one.
    EXPECT_EQ(chaves(DividasElegiveisPenhora(processo, false)), (QList<int>{aberta, cancelada}));
    EXPECT_EQ(chaves(DividasElegiveisPenhora(processo, true)), (QList<int>{aberta, acordo, cancelada}));
}

// A number and year bring the process and its sub-executions; a CNJ
// number only its process.
TEST_P(LotesPenhora, AdicionarProcesso)
{
    // Master and sub-execution share number and year and differ in the sub number and the CNJ
    // number, which is what separates the two ways of searching below.
    const int mestre = Processo(QStringLiteral("1234"), 2023, 0, QStringLiteral("00012345620238260001"));
    const int sub = Processo(QStringLiteral("1234"), 2023, 1, QStringLiteral("00099995620238260001"));
    Divida(mestre, 1000);
    Divida(sub, 800);
    const int soAcordo = Processo(QStringLiteral("77"), 2023);
    Divida(soAcordo, 50, 1);

    TComposicaoPenhora composicao;
    EXPECT_EQ(composicao.AdicionarProcesso(QStringLiteral("1234"), 2023, QString()), TAdicaoProcesso::Adicionado);
    ASSERT_EQ(composicao.Processos().size(), 2);
    EXPECT_EQ(composicao.Processos().at(1).IdExecucao, sub);
    EXPECT_EQ(composicao.Dividas().size(), 2);
    // Sum of the debts of both processes, 1000 + 800. Removing the sub-execution below takes its
    // debt and its 800 along.
    EXPECT_DOUBLE_EQ(composicao.ValorSolicitado(), 1800);
    // Adding the same number again must change nothing: the later removal still has to leave 1000
    // and one debt.
    EXPECT_EQ(composicao.AdicionarProcesso(QStringLiteral("1234"), 2023, QString()), TAdicaoProcesso::JaAdicionado);
    EXPECT_EQ(composicao.AdicionarProcesso(QStringLiteral("9"), 2023, QString()), TAdicaoProcesso::NaoEncontrado);
    composicao.RemoverProcesso(sub);
    EXPECT_DOUBLE_EQ(composicao.ValorSolicitado(), 1000);
    EXPECT_EQ(composicao.Dividas().size(), 1);

    TComposicaoPenhora porCnj;
    // With no number and year 0 the search rests on the CNJ number. It finds the sub-execution and
    // does not bring its master.
    EXPECT_EQ(porCnj.AdicionarProcesso(QString(), 0, QStringLiteral("00099995620238260001")), TAdicaoProcesso::Adicionado);
    ASSERT_EQ(porCnj.Processos().size(), 1);
    EXPECT_EQ(porCnj.Processos().at(0).IdExecucao, sub);

    // Debts all in agreement: without agreements wanted nothing is added.
    TComposicaoPenhora acordos;
    EXPECT_EQ(acordos.AdicionarProcesso(QStringLiteral("77"), 2023, QString()), TAdicaoProcesso::SemDividas);
    EXPECT_TRUE(acordos.Vazia());
    // The setting is read when a process is added, so the same composition accepts the number it
    // has just turned down.
    acordos.ComAcordo = true;
    EXPECT_EQ(acordos.AdicionarProcesso(QStringLiteral("77"), 2023, QString()), TAdicaoProcesso::Adicionado);
}

// Saves the same two debts twice, as an arrest and as a seizure, and checks the lot row, the
// detail rows and the audit line; then checks the occurrence text.
TEST_P(LotesPenhora, Salvar)
{
    const int processo = Processo(QStringLiteral("30"), 2023);
    const int a = Divida(processo, 100);
    const int b = Divida(processo, 200);
    struct TCaso {
        const char *Libera;
        int Tipo;
        int Flag;
        const char *Palavra;
    };
    // LIBASPEN decides how the debts enter the lot: S writes both release flags as 1, N as 0. The
    // type picks the word in the audit line, 1 for "Arresto " and 0 for "Penhora ".
    for (const TCaso &c : {TCaso{"S", 1, 1, "Arresto "}, TCaso{"N", 0, 0, "Penhora "}}) {
        SCOPED_TRACE(c.Libera);
        Parametro(QStringLiteral("LIBASPEN"), QString::fromLatin1(c.Libera));
        // Composed anew in each pass. The second pass finds debts because the first one ends by
        // cancelling its lot.
        TComposicaoPenhora composicao;
        ASSERT_EQ(composicao.AdicionarProcesso(QStringLiteral("30"), 2023, QString()), TAdicaoProcesso::Adicionado);
        const TDadosPenhora dados = Dados(c.Tipo);
        SalvarPenhora(composicao, dados);
        // The stored value is the 1500 asked for and not the 300 the two debts add up to. The
        // number equals the key, since none is given separately.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ID_PENHORA = %1 and NR_PENHORA = %1 "
                                        "and ST_PENHORA = 0 and TP_PENHORA = %2 and VL_SOLICITADO = 1500")
                             .arg(dados.Id)
                             .arg(c.Tipo)),
                  1);
        // Two rows, one per debt, both with the same value in the two release flags and with the
        // debtor copied into D011.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE where ID_PENHORA = %1 and "
                                        "LIBERAR_ACORDO = %2 and LIBERAR_GUIA = %2 and D011 = %3")
                             .arg(dados.Id)
                             .arg(c.Flag)
                             .arg(devedor)),
                  2);
        EXPECT_EQ(Auditadas(QStringLiteral("Criou o lote de %1%2/2024 com ID [%2] contendo 2 dívidas")
                                .arg(QString::fromLatin1(c.Palavra))
                                .arg(dados.Id)),
                  1);
        // Cancelled, the debts are free for the next lot.
        AlterarStatusPenhora(dados.Id, penhoraCancelada, QDate(), 0, ServerNow().date());
    }
    // Type 1 changes the wording of the title and the labels. The text typed by the user comes
    // last, after the dashed line.
    const QStringList linhas = HistoricoOcorrenciaPenhora(Dados(1), QStringLiteral("digitado")).split(QLatin1Char('\n'));
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas.at(0), QStringLiteral("Arresto de Dívida Ativa"));
    // The number comes from a key drawn at run time, so just the label is compared.
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("Número/Ano do arresto: ")));
    EXPECT_EQ(linhas.at(2), QStringLiteral("Data do arresto: 05/11/2024"));
    EXPECT_EQ(linhas.at(3), QStringLiteral("Valor da Solicitação do arresto: R$ 1.500,00"));
    EXPECT_EQ(linhas.at(4), QStringLiteral("--------"));
    EXPECT_EQ(linhas.at(5), QStringLiteral("digitado"));
    (void)a;
    (void)b;
}

// With a process, every debt of the lot gets its occurrence (of the type
// its code names) and its audit line; an occurrence that fails on the
// second debt leaves nothing of the lot, not even the first debt's.
TEST_P(LotesPenhora, SalvarComOcorrencia)
{
    // The key 7301 and the code 213 differ on purpose: the info below carries the code, and the
    // occurrences must be stored under the key found through it.
    Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, CODSIS) "
                            "values (7301, 'Penhora', 213)"));
    const int processo = Processo(QStringLiteral("35"), 2023);
    const int a = Divida(processo, 100);
    const int b = Divida(processo, 200);
    TInfoOcorrencia info;
    info.Confirmado = true;
    info.CodSis = 213;
    info.Processo = QStringLiteral("123/2024");
    info.Data = QDateTime(QDate(2024, 11, 5), QTime(0, 0));
    info.Historico = QStringLiteral("Penhora de Dívida Ativa");
    const auto ocorrencias = [&](int divida) {
        return Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and TIPO = 'KOCD' "
                                     "and ID_TP_OCORRENCIA = 7301 and PROCESSO = '123/2024'")
                          .arg(divida));
    };
    // Matches the start of the text, so it counts lines of any debt. That is why the checks
    // compare it with the count taken before the save.
    const auto auditadas = [&] {
        return Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Incluiu processo.%'"));
    };

    TComposicaoPenhora composicao;
    ASSERT_EQ(composicao.AdicionarProcesso(QStringLiteral("35"), 2023, QString()), TAdicaoProcesso::Adicionado);
    const int antes = auditadas();
    TDadosPenhora dados = Dados();
    dados.Ocorrencia = info;
    SalvarPenhora(composicao, dados);
    EXPECT_EQ(ocorrencias(a), 1);
    EXPECT_EQ(ocorrencias(b), 1);
    EXPECT_EQ(auditadas(), antes + 2);
    // Frees the debts so that the next save gets past the check for open lots and fails where the
    // test wants it to, at the occurrence.
    AlterarStatusPenhora(dados.Id, penhoraCancelada, QDate(), 0, ServerNow().date());

    // The second debt's occurrence hits a unique key.
    const int primeira = Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(a));
    // Both debts have a '123/2024' row by now, with different REF_ORIGEM, so the index can be
    // created. It then refuses a second row with that process for the same debt.
    Banco().Executar(QStringLiteral("create unique index TST_OCORRENCIA_UNICA on UVE_OCORRENCIAS (REF_ORIGEM, PROCESSO)"));
    // Renaming the first debt's row makes room for its new occurrence while the second debt's row
    // still collides. The save therefore fails after the first debt was written, which is the case
    // that shows whether everything is undone.
    Executar(QStringLiteral("update UVE_OCORRENCIAS set PROCESSO = '123/2024-a' where REF_ORIGEM = %1").arg(a));
    TDadosPenhora falha = Dados();
    falha.Ocorrencia = info;
    EXPECT_THROW(SalvarPenhora(composicao, falha), EKoltErro);
    // The index is there for the failing save alone and goes before the counts.
    Banco().Executar(QStringLiteral("drop index TST_OCORRENCIA_UNICA"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ID_PENHORA = %1").arg(falha.Id)), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE where ID_PENHORA = %1").arg(falha.Id)), 0);
    // Back to the count before the failed save: the first debt's new occurrence was undone with
    // the lot.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(a)), primeira);
    EXPECT_EQ(auditadas(), antes + 2);
}

// A number already used in the year and an empty composition are refused
// together, before anything is written.
TEST_P(LotesPenhora, SalvarRecusaNumeroUsadoESemDividas)
{
    TDadosPenhora dados = Dados();
    // The other lot has a different key, 1000 higher, but the same number and year. Its status is
    // 1 and not the open 0, so a number counts as used whether or not its lot is open.
    Executar(QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                            "values (:ID, :NR, 2024, 1, 0)"),
             {{QStringLiteral("ID"), dados.Id + 1000}, {QStringLiteral("NR"), dados.Id}});
    // Caught by hand because the whole message matters: both reasons, the number's first, joined
    // by a line break.
    try {
        SalvarPenhora(TComposicaoPenhora(), dados);
        FAIL() << "salvou";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Número / Ano já utilizado!\nNão há dívidas adicionadas!"));
    }
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ID_PENHORA = %1").arg(dados.Id)), 0);
}

// A debt another station put into an open lot after the composition read
// it refuses the whole lot; a saved lot's debts stay locked until its unit
// ends; a clerk without the right writes nothing.
TEST_P(LotesPenhora, SalvarConfereSobTrava)
{
    const int processo = Processo(QStringLiteral("40"), 2023);
    const int divida = Divida(processo, 100);
    Divida(processo, 100);
    TComposicaoPenhora composicao;
    ASSERT_EQ(composicao.AdicionarProcesso(QStringLiteral("40"), 2023, QString()), TAdicaoProcesso::Adicionado);

    // Written straight into the tables after the composition was read, so the composition still
    // lists the debt as free. Saving must look again; the second, free debt must not be saved
    // either.
    const int outro = Lote(penhoraAberta, {divida});
    const TDadosPenhora dados = Dados();
    EXPECT_THROW(SalvarPenhora(composicao, dados), ERecusa);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ID_PENHORA = %1").arg(dados.Id)), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE where ID_PENHORA = %1").arg(dados.Id)), 0);

    // With the other lot cancelled the same composition can be saved, which shows that the refusal
    // came from the state of the tables and not from the composition.
    AlterarStatusPenhora(outro, penhoraCancelada, QDate(), 0, ServerNow().date());
    const TParametrosConexao parametros = Banco().Parametros();
    // This outer unit stays open after SalvarPenhora returns, so the locks taken on the debts are
    // still held when the other connection tries.
    TTransacao fora(AliasPadrao);
    SalvarPenhora(composicao, Dados());
    // The second connection updates a debt of the lot without changing its value, just to need its
    // lock. It has to wait until the callback commits the outer unit.
    EXPECT_TRUE(OutraConexaoEspera(parametros,
                                   QStringLiteral("update KOLT_LDIVIDA set D010 = D010 where D000 = %1").arg(divida),
                                   [&fora] { fora.Confirmar(); }));

    // Takes the right away. The count of lots before and after shows that the refusal came before
    // any write.
    acessos.chaves.clear();
    const int antes = Contar(QStringLiteral("select count(*) from KOLT_PENHORA"));
    EXPECT_THROW(SalvarPenhora(composicao, Dados()), ERecusa);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA")), antes);
}

// Saved in November, the lot projects November and December; projecting
// again in December replaces December only. The debts keep their values.
TEST_P(LotesPenhora, Projecao)
{
    // The projection takes its updater from the factory. This one gives values that can be worked
    // out by hand from the month.
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizadorMensal>(); });
    const int processo = Processo(QStringLiteral("50"), 2023);
    const int divida = Divida(processo, 100);
    const int lote = Lote(penhoraAberta, {divida});
    // Counts rows that match exactly. The month is used twice, as MES and as the D034 the updater
    // must have set for it.
    auto linha = [&](int mes, double d009, double d010) {
        return Contar(QStringLiteral("select count(*) from KOLT_PENHORA_PROJECAO where ID_DIVIDA = %1 and ANO = 2024 "
                                     "and MES = %2 and D009 = %3 and D010 = %4 and D034 = %2")
                          .arg(divida)
                          .arg(mes)
                          .arg(d009)
                          .arg(d010));
    };
    // The projection runs from the month of the date to December: 100 + 11 and 100 + 12.
    ProjetarPenhora(lote, QDate(2024, 11, 20));
    EXPECT_EQ(linha(11, 100, 111), 1);
    EXPECT_EQ(linha(12, 100, 112), 1);
    // The updater writes into the debt itself, so its 111 and 112 must be undone once they are
    // copied to the projection. The debt has to show its 100 again.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and D010 = 100").arg(divida)), 1);

    // A new initial value tells the two runs apart: December becomes 200 + 12 = 212, while
    // November keeps the 100 and 111 of the first run. Two rows in total show that December was
    // replaced and not added.
    dados->AlterarDivida(divida, QStringLiteral("D009"), 200);
    ProjetarPenhora(lote, QDate(2024, 12, 2));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_PROJECAO where ID_DIVIDA = %1").arg(divida)), 2);
    EXPECT_EQ(linha(11, 100, 111), 1);
    EXPECT_EQ(linha(12, 200, 212), 1);
}

// The rules for changing a lot's status, followed on two lots that share one debt: what is
// refused, what is stored and how it is audited.
TEST_P(LotesPenhora, Status)
{
    const QDate hoje = ServerNow().date();
    const int processo = Processo(QStringLiteral("60"), 2023);
    const int divida = Divida(processo, 100);
    // The order matters to the story: the cancelled lot gave the debt up and the open one holds it
    // now, so the first cannot reopen while the second is open.
    const int cancelado = Lote(penhoraCancelada, {divida});
    const int aberto = Lote(penhoraAberta, {divida});
    try {
        AlterarStatusPenhora(cancelado, penhoraAberta, QDate(), 0, hoje);
        ADD_FAILURE() << "reaberta";
    } catch (const ERecusa &e) {
        // The message goes on with details of the conflict, so just its fixed beginning is
        // compared.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não é possível reabrir a penhora/arresto "
                                                                         "selecionada, pois")));
    }
    // A closing date before today is refused, even with a valid value. A lot already cancelled
    // cannot be cancelled again.
    EXPECT_THROW(AlterarStatusPenhora(aberto, penhoraEncerrada, hoje.addDays(-1), 0.01, hoje), ERecusa);
    EXPECT_THROW(AlterarStatusPenhora(cancelado, penhoraCancelada, QDate(), 0, hoje), ERecusa);
    // Today is the earliest closing date accepted and one cent is enough as the value, which is
    // stored in VL_PENHORA.
    AlterarStatusPenhora(aberto, penhoraEncerrada, hoje, 0.01, hoje);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ID_PENHORA = %1 and ST_PENHORA = 2 "
                                    "and VL_PENHORA = 0.01")
                         .arg(aberto)),
              1);
    EXPECT_EQ(Auditadas(QStringLiteral("Encerrou Penhora de Número [%1/2024]").arg(aberto)), 1);
    // A closed lot does not reopen, unlike the cancelled one below.
    EXPECT_THROW(AlterarStatusPenhora(aberto, penhoraAberta, QDate(), 0, hoje), ERecusa);

    // With the other lot closed the cancelled one reopens; suspended, it
    // is audited as a closing.
    AlterarStatusPenhora(cancelado, penhoraAberta, QDate(), 0, hoje);
    // A suspension takes a date ahead and a value of zero. The lot goes to status 3 with
    // DT_ENCERRAMENTO filled, the column a closing date would use.
    AlterarStatusPenhora(cancelado, penhoraSuspensa, hoje.addDays(10), 0, hoje);
    EXPECT_EQ(Auditadas(QStringLiteral("Encerrou Penhora de Número [%1/2024]").arg(cancelado)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ID_PENHORA = %1 and ST_PENHORA = 3 "
                                    "and DT_ENCERRAMENTO is not null")
                         .arg(cancelado)),
              1);

    // The last two arguments are the releases for agreements and for guides, in that order. The
    // detail row was written with both at 0, and the lot may be suspended when they change.
    LiberarDividaPenhora(cancelado, divida, false, true);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE where ID_PENHORA = %1 and LIBERAR_GUIA = 1")
                         .arg(cancelado)),
              1);
}

// The batch seizure: an unknown number and a process already in a lot are
// logged and write nothing; a number whose save the database refuses
// leaves nothing of its lot and the next number is seized.
TEST_P(LotesPenhora, PenhoraEmLote)
{
    const int livre = Processo(QStringLiteral("70"), 2023, 0, QStringLiteral("111"));
    const int dividaLivre = Divida(livre, 100);
    const int seguinte = Processo(QStringLiteral("71"), 2023, 0, QStringLiteral("222"));
    Divida(seguinte, 50);
    const int jaPenhorado = Processo(QStringLiteral("72"), 2023, 0, QStringLiteral("333"));
    // This lot is cancelled and still makes the batch report the process as already seized, with
    // this lot's number. Composing by hand differs: there a cancelled lot's debts can be taken
    // again.
    const int antiga = Lote(penhoraCancelada, {Divida(jaPenhorado, 10)});
    // Makes the database refuse the detail row of this one debt. The failure comes in the middle
    // of the save, so the lot's own row has to be undone as well.
    Banco().Executar(QStringLiteral("alter table KOLT_PENHORA_DETALHE add constraint KOLT_PENHORA_DETALHE_CKT "
                                    "check (ID_DIVIDA <> %1)")
                         .arg(dividaLivre));

    TOpcoesPenhoraLote opcoes;
    // Without projection the first part checks the saving and the log alone. The second part turns
    // it on.
    opcoes.Projetar = false;
    const QDate hoje(2024, 3, 10);
    // Every number gives one log entry, in the order given and numbered from 1, whatever happened
    // to it. The refused one comes before the last, so the batch has to go on after an error.
    const QList<TLogPenhoraLote> log = PenhorarProcesso(
        {{QStringLiteral("999"), -1}, {QStringLiteral("333"), -1}, {QStringLiteral("111"), -1}, {QStringLiteral("222"), -1}},
        opcoes, hoje, nullptr);
    ASSERT_EQ(log.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(log.at(i).IdLog, i + 1);
    EXPECT_EQ(log.at(0).Log, QStringLiteral("Não foram encontradas dívidas nas condições atuais para a realização de "
                                            "penhora / arresto."));
    EXPECT_TRUE(log.at(0).NrPenhora.isEmpty());
    EXPECT_EQ(log.at(1).Log, QStringLiteral("Penhora / arresto já lançado para o processo de execução."));
    EXPECT_EQ(log.at(1).NrPenhora, QStringLiteral("%1/2024").arg(antiga));
    // The refused number still has its entry, with its CNJ number but no lot number.
    EXPECT_EQ(log.at(2).Cnj, QStringLiteral("111"));
    EXPECT_TRUE(log.at(2).NrPenhora.isEmpty());
    EXPECT_EQ(log.at(3).Log, QStringLiteral("Penhora / arresto adicionado para o processo de execução."));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE D join KOLT_LDIVIDA L on "
                                    "(L.D000 = D.ID_DIVIDA) where L.ID_EXECUCAO = %1")
                         .arg(livre)),
              0);
    // One open lot in all, that of the number 222: the old lot is cancelled and the refused number
    // left none.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ST_PENHORA = 0")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE D join KOLT_LDIVIDA L on "
                                    "(L.D000 = D.ID_DIVIDA) where L.ID_EXECUCAO = %1")
                         .arg(seguinte)),
              1);

    // With the projection, each month's undone unit leaves the number whole.
    const int projetado = Processo(QStringLiteral("77"), 2023, 0, QStringLiteral("777"));
    const int dividaProjetada = Divida(projetado, 30);
    opcoes.Projetar = true;
    // From March to December the projection writes 12 - 3 + 1 = 10 rows for the single debt.
    const QList<TLogPenhoraLote> projetados = PenhorarProcesso({{QStringLiteral("777"), -1}}, opcoes, hoje, nullptr);
    ASSERT_EQ(projetados.size(), 1);
    EXPECT_EQ(projetados.first().Log, QStringLiteral("Penhora / arresto adicionado para o processo de execução."));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_PROJECAO where ID_DIVIDA = %1 and ANO = 2024")
                         .arg(dividaProjetada)),
              10);
}

// The processes offered by the inscription or the debtor of a debt: open,
// not sub-executions, with a debt of that inscription (or debtor) not paid.
TEST_P(LotesPenhora, ProcessosDaMesmaInscricao)
{
    // Writes a process with one debt and returns both keys. Inscription and debtor are set by an
    // update on the debt because Divida gives every debt the fixture's debtor.
    const auto processo = [&](const QString &numero, int sub, int status, const QString &inscricao, int pessoa) {
        const int id = Processo(numero, 2023, sub);
        Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = :S where ID_EXECUCAO = :ID"),
                 {{QStringLiteral("S"), status}, {QStringLiteral("ID"), id}});
        const int divida = Divida(id, 10);
        Executar(QStringLiteral("update KOLT_LDIVIDA set D019 = :I, D011 = :P where D000 = :D"),
                 {{QStringLiteral("I"), inscricao}, {QStringLiteral("P"), pessoa}, {QStringLiteral("D"), divida}});
        return std::make_pair(id, divida);
    };
    const int outro = dados->Pessoa(QStringLiteral("Outro Devedor"));
    // The starting debt. The next process shares its inscription but not its debtor, and the one
    // numbered 63 shares its debtor but not its inscription, so each way of searching has its own
    // match.
    const auto base = processo(QStringLiteral("60"), 0, 0, QStringLiteral("A1"), devedor);
    const auto mesma = processo(QStringLiteral("61"), 0, 0, QStringLiteral("A1"), outro);
    processo(QStringLiteral("61"), 1, 0, QStringLiteral("A1"), outro);      // a sub-execution
    processo(QStringLiteral("62"), 0, 5, QStringLiteral("A1"), devedor);    // not open
    const auto doDevedor = processo(QStringLiteral("63"), 0, 0, QStringLiteral("B2"), devedor);
    struct TCaso {
        bool PorDevedor;
        QList<int> Esperados;
    };
    // By inscription the numbers 60 and 61 are offered, by debtor 60 and 63. The starting debt's
    // own process is part of both, and the order of the rows is checked too.
    for (const TCaso &c : {TCaso{false, {base.first, mesma.first}}, TCaso{true, {base.first, doDevedor.first}}}) {
        SCOPED_TRACE(c.PorDevedor);
        TConjuntoDados processos;
        AbrirProcessosRelacionadosPenhora(processos, base.second, c.PorDevedor);
        QList<int> ids;
        for (int i = 0; i < processos.Quantidade(); ++i) {
            processos.IrPara(i);
            ids.append(processos.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
        }
        EXPECT_EQ(ids, c.Esperados);
    }
}

// The intermediate petitions of a batch lot: one per electronic process,
// through the registered petitions, answering the number's subpoena; the
// profile PERPTPEN names is taken when it is one of the seizure profiles.
TEST_P(LotesPenhora, IntermediariaDoLote)
{
    const QList<TPerfilIntermediaria> perfis{{3, QStringLiteral("Penhora")}, {7, QStringLiteral("Arresto")}};
    struct TCaso {
        const char *Parametro;
        int Perfil;
    };
    // An empty parameter gives 0 and a listed profile gives itself. A number outside the list, a
    // negative one and text that is no number all give -1.
    for (const TCaso &c : {TCaso{"", 0}, TCaso{"7", 7}, TCaso{"8", -1}, TCaso{"-1", -1}, TCaso{"x", -1}})
        EXPECT_EQ(PerfilPadraoIntermediaria(QString::fromLatin1(c.Parametro), perfis), c.Perfil) << c.Parametro;

    const int eletronico = Processo(QStringLiteral("73"), 2023, 0, QStringLiteral("444"));
    // Marks the process as electronic, which Processo leaves off, and sets the 9 that the petition
    // must receive as procurador.
    Executar(QStringLiteral("update KOLT_EXECUCAO set ELETRONICO = 1, ID_PROCURADOR = 9 where ID_EXECUCAO = :ID"),
             {{QStringLiteral("ID"), eletronico}});
    Divida(eletronico, 100);
    // Seized in the same batch but not electronic, so it must produce no petition.
    Divida(Processo(QStringLiteral("74"), 2023, 0, QStringLiteral("555")), 100);
    QStringList feitas;
    // Instead of making a petition this writes down the arguments it got. It refers to a local
    // list, so it is taken out of the factory before the test returns.
    TFabrica<IPeticaoIntermediaria>::RegistrarChamada(
        [&](int perfil, int execucao, int procurador, const QString &cnj, int intimacao) {
            feitas.append(QStringLiteral("%1 %2 %3 %4 %5").arg(perfil).arg(execucao).arg(procurador).arg(cnj).arg(intimacao));
        });
    // The petitions of each lot are counted on their own bar, which goes
    // when they are made; a lot without electronic processes shows none.
    class TContagem : public IControleProgresso
    {
    public:
        void InitProgress(int maximo, const QString &, bool) override { Eventos.append(QStringLiteral("inicio %1").arg(maximo)); }
        void UpdateProgress(const QString & = QString()) override { Eventos.append(QStringLiteral("item")); }
        void EndProgress() override { Eventos.append(QStringLiteral("fim")); }
        QStringList Eventos;
    } contagem;
    // The projection is off, and the profile is set so that petitions are made. The bar is passed
    // as a pointer to a local that outlives the call.
    TOpcoesPenhoraLote opcoes;
    opcoes.Projetar = false;
    opcoes.PerfilIntermediaria = 7;
    opcoes.ProgressoPeticoes = &contagem;
    PenhorarProcesso({{QStringLiteral("444"), 55}, {QStringLiteral("555"), 56}}, opcoes, QDate(2024, 3, 10), nullptr);
    TFabrica<IPeticaoIntermediaria>::Remover();
    // One petition for two seized numbers, with the profile, the process, the procurador, the CNJ
    // number and the 55 that came paired with that number.
    EXPECT_EQ(feitas, QStringList{QStringLiteral("7 %1 9 444 55").arg(eletronico)});
    // The bar starts at 1, the electronic processes to handle, and not at the 2 numbers of the
    // batch.
    EXPECT_EQ(contagem.Eventos, (QStringList{QStringLiteral("inicio 1"), QStringLiteral("item"), QStringLiteral("fim")}));
}

// The guide over a lot: its value spread over the processes in process
// order, one deposit each waiting for the guide, the first the master of
// the others, the guide on the account of CNTGQPNH; refused without the
// account or for a lot that is not open.
TEST_P(LotesPenhora, GuiaDoLote)
{
    struct TRateio {
        double Valor;
        QList<double> Depositos;
    };
    const QList<TProcessoGuiaPenhora> processos{{1, 1000}, {2, 800}};
    // The processes are filled in turn up to what they owe. 1500 gives 1000 and the remaining 500;
    // 1000 is used up by the first, and the second gets no zero deposit; 2000 stops at 1000 + 800
    // and the 200 left over go nowhere.
    for (const TRateio &r : {TRateio{1500, {1000, 500}}, TRateio{1000, {1000}}, TRateio{2000, {1000, 800}}}) {
        SCOPED_TRACE(r.Valor);
        QList<double> valores;
        for (const TProcessoGuiaPenhora &d : RateioGuiaPenhora(processos, r.Valor))
            valores.append(d.Valor);
        EXPECT_EQ(valores, r.Depositos);
    }

    const int primeiro = Processo(QStringLiteral("75"), 2023);
    const int segundo = Processo(QStringLiteral("76"), 2023);
    // The first process owes 600 + 400 = 1000 and the second 800, the same figures as in the
    // sharing above. The debt of 50 is a paid one, status 3.
    const int lote = Lote(penhoraAberta, {Divida(primeiro, 600), Divida(primeiro, 400), Divida(segundo, 800),
                                          Divida(segundo, 50, 3)});
    const QDate vencimento = ServerNow().date().addDays(10);
    // Gives the text of the refusal, or an empty text if the guide was made.
    const auto recusa = [&](int idPenhora) {
        try {
            GerarGuiaPenhora(idPenhora, vencimento, 1500);
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    };
    EXPECT_EQ(recusa(lote), QStringLiteral("Para gerar guia é necessário \ndefinir uma conta no parâmetro CNTGQPNH."));
    Parametro(QStringLiteral("CNTGQPNH"), QStringLiteral("4321"));
    // The account is set by now, so this refusal comes from the lot's status. The count below
    // shows that neither refusal left a deposit.
    EXPECT_EQ(recusa(Lote(penhoraSuspensa, {})), QStringLiteral("A guia só pode ser gerada para registros com status aberto!"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS")), 0);

    // Brings the two generators in line with the keys already in their tables, before the guide
    // draws new ones for its row and its details.
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                      QStringLiteral("REFERENCIAL"));
    const int guia = GerarGuiaPenhora(lote, vencimento, 1500);
    TConsulta depositos(AliasPadrao);
    depositos.Preparar(QStringLiteral("select ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL, "
                                      "ID_DEPOSITO_MESTRE, ID_PENHORA from KOLT_DEPOSITOS_JUDICIAIS order by ID_DEPOSITO_JUDICIAL"));
    depositos.Executar();
    ASSERT_TRUE(depositos.Proximo());
    // Read in key order, so the first row is the first deposit written. Its key is what the second
    // one must name as its master.
    const int mestre = depositos.Valor(0).toInt();
    EXPECT_EQ(depositos.Valor(1).toInt(), primeiro);
    EXPECT_DOUBLE_EQ(depositos.Valor(2).toDouble(), 1000);
    EXPECT_EQ(depositos.Valor(3).toInt(), 2);
    EXPECT_EQ(depositos.Valor(5).toInt(), lote);
    ASSERT_TRUE(depositos.Proximo());
    EXPECT_EQ(depositos.Valor(1).toInt(), segundo);
    EXPECT_DOUBLE_EQ(depositos.Valor(2).toDouble(), 500);
    EXPECT_EQ(depositos.Valor(4).toInt(), mestre);
    EXPECT_EQ(depositos.Valor(5).toInt(), lote);
    EXPECT_FALSE(depositos.Proximo());
    // The deposits are split, the guide is not: one row and one movement, both for the full 1500.
    // Its detail rows are one per deposit, of type 2.
    EXPECT_DOUBLE_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS where REFERENCIAL = :G"),
                                   {{QStringLiteral("G"), guia}})
                         .toDouble(),
                     1500);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1 and CONTA = 4321 "
                                    "and VALOR = 1500")
                         .arg(guia)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and TIPO = 2").arg(guia)), 2);
}

// The payoff guide's amounts per debt: the open fraction, the amended
// balance split by whole units, a line without tax or fee.
TEST_P(LotesPenhora, ValoresDaGuiaDeQuitacao)
{
    const int processo = Processo(QStringLiteral("80"), 2023);
    // One line of the table: what is written for the debt, followed by the three amounts expected
    // from it.
    struct TCaso {
        const char *Nome;
        TParcelaOrigemTeste Origem;
        double Aditado;
        double Fracao;
        double Multa;
        double Imposto;
        double Taxa;
        double MultaEsperada;
    };
    // Paid fraction 0.25 leaves three quarters: 100 becomes 75 and the fine 10 becomes 7.5. An
    // amended balance is added in whole units to the tax and the rest to the fee: 10.50 over 70
    // and 30 has a tax share of 7.35, so 7 goes to the tax (77) and 3.50 to the fee (33.5). For 1
    // over 1 and 2 the tax share is below one unit, so the fee takes it all. With tax and fee both
    // zero there is nothing to split by, and the balance of 5 is not charged.
    const TCaso casos[] = {
        {"fração paga 0,25", {100, 0, QDate(2020, 1, 10)}, 0, 0.25, 10, 75, 0, 7.5},
        {"saldo aditado em unidades", {1, 2, QDate(2020, 1, 10)}, 1, 0, 0, 1, 3, 0},
        {"saldo aditado 10,50 sobre 70 e 30", {70, 30, QDate(2020, 1, 10)}, 10.5, 0, 0, 77, 33.5, 0},
        {"sem imposto nem taxa", {0, 0, QDate(2020, 1, 10)}, 5, 0, 0, 0, 0, 0},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nome);
        const int divida = Divida(processo, 1);
        dados->Detalhe(divida, 0, 1, c.Origem, 0, c.Aditado);
        // The fine is written by a separate update, as the detail helper is not given it here. The
        // fraction paid goes on the debt itself, in D038.
        Executar(QStringLiteral("update KOLT_DETALHE set MULTA = :M where REF_LDIVIDA = :D"),
                 {{QStringLiteral("M"), c.Multa}, {QStringLiteral("D"), divida}});
        dados->AlterarDivida(divida, QStringLiteral("D038"), c.Fracao);
        const TValoresGuiaDivida v = ValoresQuitacaoExecucao(divida);
        EXPECT_DOUBLE_EQ(v.Imposto, c.Imposto);
        EXPECT_DOUBLE_EQ(v.Taxa, c.Taxa);
        EXPECT_DOUBLE_EQ(v.Multa, c.MultaEsperada);
    }
}

// The guide's refusals write nothing; a debt of an open lot blocked for
// guides stops it and is listed.
TEST_P(LotesPenhora, GuiaDeQuitacaoRecusas)
{
    const QDate hoje = ServerNow().date();
    const int processo = Processo(QStringLiteral("81"), 2023);
    const int divida = Divida(processo, 100);
    dados->Detalhe(divida, 0, 1, {100, 0, QDate(2020, 1, 10)});
    // Taken before any request and compared after the refusals, as the table may already hold
    // guides.
    const int guias = Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS"));
    // The set's guides were written without the generators.
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                      QStringLiteral("REFERENCIAL"));

    TPedidoQuitacaoExec pedido;
    pedido.Processos = {processo};
    pedido.Vencimento = hoje.addDays(-1);
    try {
        GerarGuiaQuitacaoExecucao(pedido, hoje);
        ADD_FAILURE() << "data passada aceita";
    } catch (const ERecusa &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("A Data não pode ser menor que %1.").arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    // Today is accepted as the due date, so the next refusal comes from the missing process alone.
    pedido.Vencimento = hoje;
    TPedidoQuitacaoExec semProcesso = pedido;
    semProcesso.Processos.clear();
    EXPECT_THROW(GerarGuiaQuitacaoExecucao(semProcesso, hoje), ERecusa);

    const int lote = Lote(penhoraAberta, {divida}, 1, 0);
    // A blocked debt does not throw. The call returns normally with the list of blocks and guide
    // 0, so a caller has to look at the result before using the guide.
    const TResultadoQuitacaoExec bloqueado = GerarGuiaQuitacaoExecucao(pedido, hoje);
    ASSERT_EQ(bloqueado.Bloqueios.size(), 1);
    EXPECT_EQ(bloqueado.Bloqueios.at(0).Divida, divida);
    EXPECT_EQ(bloqueado.Bloqueios.at(0).Processo, QStringLiteral("81/2023"));
    EXPECT_TRUE(bloqueado.Bloqueios.at(0).Log.endsWith(QStringLiteral("%1/2024").arg(lote)));
    EXPECT_EQ(bloqueado.Guia, 0);

    // Released for guides, the formula without accounts refuses it.
    LiberarDividaPenhora(lote, divida, false, true);
    // This formula yields no accounts, so there is nothing to post. The release above had to come
    // first, or the call would have stopped at the block again.
    pedido.FormulaExecucao = dados->Formula(QStringLiteral("KOLT"), QStringLiteral("Sem contas"), 4,
                                            QStringLiteral("I_NADA"), QStringLiteral("0"));
    // Both formulas must be without accounts for this refusal. Below, the execution's formula is
    // replaced and this one stays as it is.
    pedido.FormulaDivida = pedido.FormulaExecucao;
    try {
        GerarGuiaQuitacaoExecucao(pedido, hoje);
        ADD_FAILURE() << "guia sem movimentos";
    } catch (const ERecusa &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Não é possível gerar Guia de Quitação sem movimentos!"));
    }
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS")), guias);

    // With accounts the guide is written with a detail per debt.
    pedido.FormulaExecucao = dados->Formula(QStringLiteral("KOLT"), QStringLiteral("Contas"), 4,
                                            QStringLiteral("I_CONTAS"), QStringLiteral("Array(201)"));
    // A second item for the formula, run after the first: I_CONTAS lists the accounts and
    // I_CONTAS_VALOR the amounts, matched by position. Account 201 thus gets the debt's tax, 100.
    // The coalesce gives key 1 when the table is empty.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                               "values ((select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA), :C, 2, "
                               "'I_CONTAS_VALOR', 'Array(I_Valor_Imposto)')"),
                {{QStringLiteral("C"), pedido.FormulaExecucao}});
    const TResultadoQuitacaoExec gerada = GerarGuiaQuitacaoExecucao(pedido, hoje);
    ASSERT_GT(gerada.Guia, 0);
    // The detail points to the debt through REF_ORIGEM and carries its 100. The movement below has
    // the same 100 on account 201, so the two sides of the guide agree.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and REF_ORIGEM = %2 "
                                    "and VALOR = 100")
                         .arg(gerada.Guia)
                         .arg(divida)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1 and CONTA = 201 "
                                    "and VALOR = 100")
                         .arg(gerada.Guia)),
              1);
}

} // namespace

// Runs every test of the fixture once for each server ServidoresDeTeste lists, with
// NomeServidorTeste naming the server in the test's name. A new server is added to that list and
// not here.
INSTANTIATE_TEST_SUITE_P(Servidores, LotesPenhora, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
