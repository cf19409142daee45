/*
 * Checks the search that lists a debt's carnês with calculated columns, and the upkeep of carnês
 * and instalments with what follows from it in the debt and the court costs. The fixture makes one
 * debt; a test adds carnês with Carne, ties the debt to its agreement with Acordo, then runs a
 * search or a change and reads the outcome from the result set or the tables. Result sets have a
 * current row, so a value is read after moving to the row wanted. Info and the parameter rows are
 * shared state that SetUp fixes beforehand.
 */
#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "ExportaGrade.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ManutCarneKOLT.h"
#include "ProcessoOcorrencia.h"
#include "TabelasModulo.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace {

// The process dialog, counting what it was asked; it answers cancel.
using TJanelaProcessoAcordo = TJanelaProcessoTeste;

// Holds one debt of 200.00 and collects the instalments that the tests create. The debt has no
// agreement until a test calls Acordo.
class ManutCarneKOLT : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // A fixed working date makes due dates fall before or after it whatever day the tests run:
        // 2 June 2024 is one day ahead, 1 March 2024 is overdue.
        Info.Data = QDate(2024, 6, 1);
        // The upkeep objects name one of these two parameters in their Processo field, so both
        // need a known value before a test starts.
        Parametro(QStringLiteral("PROCESSO"), QStringLiteral("1"));
        Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("0"));
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2020");
        FDivida = dados.Divida(divida, 200.00);
    }
    void TearDown() override
    {
        // Info is global and would otherwise carry this user and date into the next test.
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Replaces the parameter, so it can be called again for the same code, as SomenteHonorarios
    // does on every pass. Both values go into the SQL as text and must not hold quotes.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('KOLT', '%1', '', 'C', 1, 0, '%2')")
                             .arg(codigo, valor));
    }

    // A carnê of the debt (complementing anterior when given) with its
    // instalments of 100.00 due on the dates.
    int Carne(int status, int tipo, int anterior, const QList<QDate> &vencimentos)
    {
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = FDivida;
        carne.Competencia = QStringLiteral("2024");
        carne.Status = status;
        carne.TipoCarne = tipo;
        carne.Aviso = 5;
        const int ref = dados.Carne(carne);
        if (anterior > 0)
            Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2").arg(anterior).arg(ref));
        // Instalment numbers start at 1, while FParcelas starts at 0 and keeps growing from one
        // call to the next. After a carnê with three dates and another with one, the second
        // carnê's instalment is FParcelas[3].
        for (int i = 0; i < vencimentos.size(); ++i)
            FParcelas << dados.Parcela(QStringLiteral("KOLT"), ref, i + 1, vencimentos[i], 100.00, 0);
        return ref;
    }
    // Points the debt at its initial agreement. Complementary carnês are not written here; they
    // are reached through CARNE_ANTERIOR.
    void Acordo(int carne)
    {
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = %1 where D000 = %2").arg(carne).arg(FDivida));
    }

    // Sets the choices and searches at once. A test that needs another option, such as ComContas,
    // has to build the object itself, because options are set before Pesquisar.
    std::unique_ptr<TPesqCarneKOLT> Pesquisa(int acordo, bool cancelados)
    {
        auto pesquisa = std::make_unique<TPesqCarneKOLT>();
        pesquisa->Referencial = FDivida;
        pesquisa->ReferencialAcordo = acordo;
        pesquisa->DefinirExibirCancelados(cancelados);
        pesquisa->Pesquisar();
        return pesquisa;
    }
    // A carnê has a row for each of its instalments, so the numbers are gathered in a set. The
    // loop leaves the cursor past the last row; move it again before reading values.
    QSet<int> Carnes(TConjuntoDados &dados)
    {
        QSet<int> carnes;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            carnes.insert(dados.Valor(QStringLiteral("REFCARNE")).toInt());
        return carnes;
    }
    // Reads the table on every call, so it shows what the last change really stored.
    int D029() { return Banco().Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(FDivida)).toInt(); }

    int FDivida = 0;
    QList<int> FParcelas;
    TInfo FInfo;
};

// A cancelled agreement hidden hides its complementary carnês and its
// history rows; shown, all of them are listed.
TEST_P(ManutCarneKOLT, CanceladoOcultoComComplementares)
{
    const int acordo = Carne(6, 1, 0, {QDate(2024, 1, 10)});
    // The complementary carnê has status 10, not the cancelled 6, so it can only be hidden on
    // account of the agreement it follows.
    const int complementar = Carne(10, 3, acordo, {QDate(2024, 2, 10)});
    Acordo(acordo);
    TDadosTeste(AliasPadrao).HistoricoAcordo(acordo, FDivida, QDate(2024, 3, 1), 50.00);

    EXPECT_EQ(Pesquisa(acordo, false)->QueryCarnes().Quantidade(), 0);
    auto todos = Pesquisa(acordo, true);
    // The history row has to carry one of these two numbers as well, since a third would break the
    // equality.
    EXPECT_EQ(Carnes(todos->QueryCarnes()), (QSet<int>{acordo, complementar}));
    // The history row gives the cancellation date.
    bool cancelamento = false;
    // The date text is expected on some row, not on a given one, so the result is gathered over
    // the whole list.
    for (todos->QueryCarnes().Primeiro(); !todos->QueryCarnes().Fim(); todos->QueryCarnes().Proximo())
        cancelamento = cancelamento
                       || todos->QueryCarnes().Valor(QStringLiteral("V_DescricaoCarne")).toString().contains(QStringLiteral(" - Cancelado em 01/03/2024"));
    EXPECT_TRUE(cancelamento);
}

// Expected value and difference: not yet due, nothing added; overdue and
// paid, the fine and interest at the payment date.
TEST_P(ManutCarneKOLT, PrevistoEDiferenca)
{
    // The tribute of the agreements: fine 1 %, interest 2 % from the first day late.
    TDadosTeste dados(AliasPadrao);
    // The rule takes effect only once the tribute points to it, which the update below does. On an
    // instalment of 100.00 it gives a fine of 1.00 and interest of 2.00.
    const int regra = dados.Regra(QDate(2019, 1, 1));
    dados.ExpressaoRegra(regra, 1, QStringLiteral("02"), 0, 1, 99999, QStringLiteral("VALOR * 0.01"));
    dados.ExpressaoRegra(regra, 2, QStringLiteral("03"), 0, 1, 99999, QStringLiteral("VALOR * 0.02"));
    Banco().Executar(QStringLiteral("update ZEQ_TRIBUTOS set REF_REGRA = %1 where TRIBUTO = '00'").arg(regra));

    // The first instalment is overdue and gets paid ten days late; the second falls due one day
    // after the working date.
    const int acordo = Carne(4, 1, 0, {QDate(2024, 3, 1), QDate(2024, 6, 2)});
    Acordo(acordo);
    // Expected is 100.00 + 1.00 + 2.00 = 103.00, so paying 103.50 leaves a difference of 0.50.
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4, VLR_PAGO = 103.5, DATA_PAGTO = '2024-03-11' "
                                    "where REFERENCIAL = %1")
                         .arg(FParcelas[0]));
    auto pesquisa = Pesquisa(acordo, false);
    TConjuntoDados &carnes = pesquisa->QueryCarnes();

    // Localizar makes the instalment's row current, and the Valor calls after it read that row. If
    // it fails there is nothing meaningful to compare, hence the ASSERT.
    ASSERT_TRUE(carnes.Localizar(QStringLiteral("REFPARCELA"), FParcelas[0]));
    EXPECT_DOUBLE_EQ(carnes.Valor(QStringLiteral("Multa")).toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(carnes.Valor(QStringLiteral("Juros")).toDouble(), 2.00);
    EXPECT_DOUBLE_EQ(carnes.Valor(QStringLiteral("Previsto")).toDouble(), 103.00);
    EXPECT_DOUBLE_EQ(carnes.Valor(QStringLiteral("Diferenca")).toDouble(), 0.50);
    // The calculated amounts show as money, like the stored ones.
    for (const auto &[coluna, texto] : {std::pair{"Multa", "1,00"}, std::pair{"Previsto", "103,00"},
                                        std::pair{"Diferenca", "0,50"}, std::pair{"VALOR", "100,00"}}) {
        // The cell goes through the same display text and column format that a grid export uses,
        // so the decimal comma is checked along with the number.
        const int indice = carnes.IndiceCampo(QString::fromLatin1(coluna));
        EXPECT_EQ(TextoCelula(carnes.index(carnes.Linha(), indice).data(Qt::DisplayRole),
                              FormatoExibicaoColuna(carnes, indice)),
                  QString::fromLatin1(texto))
            << coluna;
    }
    EXPECT_EQ(carnes.Valor(QStringLiteral("V_Status_Parcela")).toString(), QStringLiteral("Baixa Manual"));
    EXPECT_EQ(carnes.Valor(QStringLiteral("V_Nome_Parcela")).toString(), QStringLiteral("1ª"));

    ASSERT_TRUE(carnes.Localizar(QStringLiteral("REFPARCELA"), FParcelas[1]));
    EXPECT_DOUBLE_EQ(carnes.Valor(QStringLiteral("Multa")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(carnes.Valor(QStringLiteral("Previsto")).toDouble(), 100.00);
    // Nothing has been paid, yet the difference is 0 and not -100.00: an open instalment that is
    // not yet due shows none.
    EXPECT_DOUBLE_EQ(carnes.Valor(QStringLiteral("Diferenca")).toDouble(), 0.0);
    EXPECT_EQ(pesquisa->ReferencialAcordo, acordo);
}

// The description names the kind: the built-in names below 21, the
// register's above.
TEST_P(ManutCarneKOLT, DescricaoPeloTipo)
{
    // 21 is the first kind looked up in the register, and 20 below is the last with a built-in
    // name, so the two carnês test both sides of the limit.
    Banco().Executar(QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO) values (21, 'Acordo Especial')"));
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                    "values (901, 'ana', 'Ana Souza', 'N')"));
    const int acordo = Carne(2, 6, 0, {QDate(2024, 7, 10)});
    // Only the initial carnê gets a process, a creation date and a responsible user. Its
    // description must end with them, while the other two must stop after the kind.
    Banco().Executar(QStringLiteral("update KOLT_CARNES set PROCESSO = '12/2024', DATA_CRIACAO = '2024-05-20', RESPONSAVEL = 901 "
                                    "where REFERENCIAL = %1")
                         .arg(acordo));
    const int avulso = Carne(2, 20, acordo, {QDate(2024, 7, 10)});
    const int registro = Carne(2, 21, acordo, {QDate(2024, 7, 10)});
    Acordo(acordo);
    auto pesquisa = Pesquisa(acordo, false);
    TConjuntoDados &carnes = pesquisa->QueryCarnes();
    struct Caso {
        int carne;
        QString descricao;
    };
    // The number after "Acordo" is the carnê's own, not that of the agreement it complements.
    // "Aviso 5" comes from the fixture, and status 2 reads as "Impresso".
    const QList<Caso> casos{
        {acordo, QStringLiteral("Acordo %1 - Aviso 5 [Impresso] - Carnê Honorários - Processo 12/2024 - Criado em 20/05/2024 por Ana Souza")
                     .arg(acordo)},
        {avulso, QStringLiteral("Acordo %1 - Aviso 5 [Impresso] - Carnê Avulso Retroativo").arg(avulso)},
        {registro, QStringLiteral("Acordo %1 - Aviso 5 [Impresso] - Carnê Acordo Especial").arg(registro)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.carne);
        ASSERT_TRUE(carnes.Localizar(QStringLiteral("REFCARNE"), c.carne));
        EXPECT_EQ(carnes.Valor(QStringLiteral("V_DescricaoCarne")).toString(), c.descricao);
    }
}

// With the accounts shown, the current row brings its carnê's movements
// and the debts of its initial agreement, a complementary carnê's too.
TEST_P(ManutCarneKOLT, ContasEDividasDoAcordo)
{
    const int acordo = Carne(2, 1, 0, {QDate(2024, 7, 10)});
    const int complementar = Carne(2, 3, acordo, {QDate(2024, 8, 10)});
    Acordo(acordo);
    TDadosTeste dados(AliasPadrao);
    // Only the complementary carnê has a movement, so finding one account proves that the list
    // follows the current row and not the agreement.
    dados.Movimento(QStringLiteral("KOLT"), complementar, 21, 35.00);

    auto pesquisa = std::make_unique<TPesqCarneKOLT>();
    pesquisa->Referencial = FDivida;
    pesquisa->ReferencialAcordo = acordo;
    // Has to be set before Pesquisar, which is why the fixture's Pesquisa is not used here.
    pesquisa->ComContas = true;
    pesquisa->Pesquisar();
    ASSERT_TRUE(pesquisa->QueryCarnes().Localizar(QStringLiteral("REFCARNE"), complementar));
    TConjuntoDados &contas = pesquisa->QueryContas();
    ASSERT_EQ(contas.Quantidade(), 1);
    EXPECT_EQ(contas.Valor(QStringLiteral("NOME")).toString().trimmed(), QStringLiteral("HONO"));
    EXPECT_DOUBLE_EQ(contas.Valor(QStringLiteral("VALOR")).toDouble(), 35.00);
    EXPECT_EQ(contas.Valor(QStringLiteral("Desc_Tipo")).toString(), BuscarDesTipoConta(QStringLiteral("KOLT"), 1));
    // The debt's D012 names the initial agreement only. Finding the debt from the complementary
    // row means the search went back from that carnê to its agreement.
    TConjuntoDados &dividas = pesquisa->QueryDividas();
    ASSERT_EQ(dividas.Quantidade(), 1);
    EXPECT_EQ(dividas.Valor(QStringLiteral("D000")).toInt(), FDivida);
    // Moving to a complementary row must not replace the agreement that was searched for.
    EXPECT_EQ(pesquisa->ReferencialAcordo, acordo);
}

// "Pag. Duplicado": the bank payments of each instalment, by its own slip
// and by the guides that hold it. An instalment paid by its slip and again
// through a guide counts two; one of a complementary carnê paid once, one.
TEST_P(ManutCarneKOLT, PagamentosDaParcela)
{
    const int acordo = Carne(4, 1, 0, {QDate(2024, 3, 10), QDate(2024, 4, 10), QDate(2024, 5, 10)});
    const int complementar = Carne(2, 3, acordo, {QDate(2024, 8, 10)});
    Acordo(acordo);
    // The first three entries belong to the agreement, in due-date order; the fourth is the
    // complementary carnê's.
    const int duasVezes = FParcelas[0], umaVez = FParcelas[1], semPagamento = FParcelas[2], daComplementar = FParcelas[3];
    TDadosTeste dados(AliasPadrao);
    dados.MovimentoBancario(QStringLiteral("KOLT"), duasVezes, QDate(2024, 3, 8), 100.00);
    // The guide is paid under its own number in module ZEQ, and only its detail row leads to the
    // instalment. With the slip's movement this makes 1 + 1 = 2 payments.
    const int guia = dados.Guia(QStringLiteral("KOLT"), QDate(2024, 3, 20), 100.00, 10);
    dados.DetalheGuia(guia, 0, duasVezes, QStringLiteral("KOLT"), 100.00);
    dados.MovimentoBancario(QStringLiteral("ZEQ"), guia, QDate(2024, 3, 19), 100.00);
    dados.MovimentoBancario(QStringLiteral("KOLT"), umaVez, QDate(2024, 4, 9), 100.00);
    dados.MovimentoBancario(QStringLiteral("KOLT"), daComplementar, QDate(2024, 8, 9), 100.00);
    // another module's movement with the same number is not this instalment's
    dados.MovimentoBancario(QStringLiteral("IPTU"), semPagamento, QDate(2024, 5, 9), 100.00);

    auto pesquisa = Pesquisa(acordo, false);
    TConjuntoDados &carnes = pesquisa->QueryCarnes();
    ASSERT_EQ(Carnes(carnes), (QSet<int>{acordo, complementar}));
    // The instalment with no payment expects 0 although a movement bears its number, because that
    // movement belongs to another module.
    for (const auto &[parcela, pagamentos] : {std::pair{duasVezes, 2}, std::pair{umaVez, 1}, std::pair{semPagamento, 0},
                                              std::pair{daComplementar, 1}}) {
        ASSERT_TRUE(carnes.Localizar(QStringLiteral("REFPARCELA"), parcela));
        EXPECT_EQ(carnes.Valor(QStringLiteral("PAGAMENTOS")).toInt(), pagamentos) << parcela;
    }
    // The label speaks of duplicates, but the column counts every payment: 1 is an ordinary
    // instalment paid once, and 2 or more is a repeated payment.
    EXPECT_EQ(carnes.Campos()[carnes.IndiceCampo(QStringLiteral("PAGAMENTOS"))].Rotulo, QStringLiteral("Pag. Duplicado"));
}

// Fee carnês only for a user who may consult no other carnê, when the
// module says so.
TEST_P(ManutCarneKOLT, SomenteHonorarios)
{
    struct Caso {
        const char *nome;
        QStringList direitos;
        const char *parametro;
        bool somente;
    };
    // The restriction needs three things together: the fee right, no general carnê right, and the
    // parameter at "S". The other three cases each break one of them and expect false.
    const QList<Caso> casos{
        {"so honorarios", {QStringLiteral("KOLT_PESQ_CARHO")}, "S", true},
        {"parametro desligado", {QStringLiteral("KOLT_PESQ_CARHO")}, "N", false},
        {"consulta carnes", {QStringLiteral("KOLT_PESQ_CARHO"), QStringLiteral("KOLT_PESQ_STCAR")}, "S", false},
        {"sem direito algum", {}, "S", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Made anew on each pass, so the rights in force are those of the case being tried.
        TAcessosTeste acessos(c.direitos);
        Parametro(QStringLiteral("PSQCARHO"), QString::fromLatin1(c.parametro));
        EXPECT_EQ(TPesqCarneKOLT::DecidirSomenteHonorarios(), c.somente);
    }
}

// An agreement carnê in the debt register is refused before any process
// is asked.
TEST_P(ManutCarneKOLT, ReativarCarneEmDivida)
{
    TJanelaProcessoAcordo janela;
    TManutCarneKOLT manut;
    manut.Processo = QStringLiteral("PROC_ACO");
    // Status 8 is the one the message calls "Em Divida Ativa".
    manut.Referencial = Carne(8, 1, 0, {QDate(2024, 1, 10)});
    // Only the status exception is accepted; any other type leaves the test and fails it.
    // ADD_FAILURE catches the case where the carnê was reactivated after all.
    try {
        manut.Reativar();
        ADD_FAILURE() << "reativou";
    } catch (const ECarneStatusInvalido &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O status do carnê não pode ser alterado. Status Em Divida Ativa"));
    }
    EXPECT_TRUE(janela.pedidos.isEmpty());
}

// A change of an agreement instalment derives the debt's status again in
// the same unit of work: a derivation that fails leaves the change undone.
TEST_P(ManutCarneKOLT, ParcelaDerivaDividas)
{
    const int acordo = Carne(2, 1, 0, {QDate(2024, 7, 10), QDate(2024, 8, 10)});
    Acordo(acordo);
    // Confirms the starting value, so the 1 read after the annulment can only come from the
    // derivation.
    ASSERT_EQ(D029(), 0);
    TManutParcelaKOLT manut;
    manut.Processo = QStringLiteral("PROCESSO");
    manut.Referencial = FParcelas[0];
    EXPECT_TRUE(manut.Anular());
    EXPECT_EQ(D029(), 1);

    // Puts the debt back to 0 for two reasons: PostgreSQL checks existing rows when a constraint
    // is added, and the next derivation must have a change to write.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D000 = %1").arg(FDivida));
    // Makes the derivation fail on purpose: any D029 other than 0 is now rejected for this debt,
    // while other debts are unaffected.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add constraint CK_MANUT_TESTE check (D029 = 0 or D000 <> %1)")
                         .arg(FDivida));
    manut.Referencial = FParcelas[1];
    EXPECT_THROW(manut.Anular(), EKoltErro);
    // The instalment was changed before the derivation failed, so status 0 and the missing audit
    // entry show that both were rolled back together.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from KOLT_PARCELAS where REFERENCIAL = %1").arg(FParcelas[1])).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Anulou parcela 2 | Ref. %1 |%'")
                                .arg(FParcelas[1]))
                  .toInt(),
              0);
}

// The court costs of an execution follow the payment of the costs carnê
// that the register names: paid with it, unpaid again when the payment is
// cancelled; costs launched after the carnê was made stay as they are.
TEST_P(ManutCarneKOLT, CustasDaExecucao)
{
    TDadosTeste dados(AliasPadrao);
    const int acordo = Carne(2, 1, 0, {QDate(2024, 7, 10)});
    Acordo(acordo);
    const int execucao = dados.Execucao(1, QStringLiteral("100"), 2023);
    // Names the agreement carnê on the execution, which links the court costs to the carnês of
    // that agreement.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = %1 where ID_EXECUCAO = %2").arg(acordo).arg(execucao));
    const int motivo = dados.MotivoTramitacao(QStringLiteral("Citação"), QStringLiteral("S"), 20.00, 22);
    // The two costs differ only in date. The costs carnê is dated 1 February 2024 below, so 5
    // January is covered by it and 1 June is not.
    const int antes = dados.Tramitacao(execucao, motivo, 20.00, QDate(2024, 1, 5));
    const int depois = dados.Tramitacao(execucao, motivo, 20.00, QDate(2024, 6, 1));
    const int custas = Carne(2, 7, acordo, {QDate(2024, 7, 10)});
    // The creation date decides which costs the carnê covers, so it is set explicitly and placed
    // between the two.
    Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '2024-02-01' where REFERENCIAL = %1").arg(custas));
    const auto fracao = [&](int tramitacao) {
        return Banco().Valor(QStringLiteral("select FRACAO_PAGA from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = %1").arg(tramitacao)).toDouble();
    };

    TManutParcelaKOLT manut;
    manut.Processo = QStringLiteral("PROCESSO");
    // The costs carnê was the last one created and has a single instalment, so last() is that
    // instalment. Another Carne call in between would change it.
    manut.Referencial = FParcelas.last();
    manut.RefCarne = custas;
    manut.ParcelaAcordo = 1;
    manut.idExecucao = execucao;
    // Amount and date have to be in place before Baixar, which takes no arguments.
    manut.DefinirValorPago(100.00);
    manut.DefinirDataPagamento(QDate(2024, 5, 2));
    ASSERT_TRUE(manut.Baixar());
    // 1.0 stands for a cost paid in full, and 0.0 for one not paid at all.
    EXPECT_DOUBLE_EQ(fracao(antes), 1.0);
    EXPECT_DOUBLE_EQ(fracao(depois), 0.0);

    // The same object is used again, still holding the instalment, carnê and execution set above.
    // Cancelling takes the covered cost from 1.0 back to 0.0.
    ASSERT_TRUE(manut.CancelarPagamento());
    EXPECT_DOUBLE_EQ(fracao(antes), 0.0);
}

} // namespace

// Runs every test above once for each server that ServidoresDeTeste returns. The fixture sits in
// an unnamed namespace but remains visible here, within the same source file.
INSTANTIATE_TEST_SUITE_P(Servidores, ManutCarneKOLT, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
