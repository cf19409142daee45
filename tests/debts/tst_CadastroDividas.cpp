/*
 * These tests run the debt register against a real database and compare what it lists with rows
 * fetched by direct SQL. The fixture replaces the global Info, registers a recording updater and
 * adds five debts that differ in inscription, status and filing. A typical test sets parameters,
 * builds and activates a register, then builds a quick filter, applies it and reads the grid back
 * as a set of keys. Saving, value updates, paging and the dictionary are driven through the same
 * register object. Window titles and the layout file are tested without the fixture, as they need
 * no register.
 */
#include "AtualizadorTeste.h"
#include "CadastroDividas.h"

#include "ArquivoIni.h"
#include "AtualizadorDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

// The updater the register is given: it records what it was asked.
struct TChamadasAtualizador
{
    // One entry is added here and in obrigatorios for each calculation, so equal positions in both
    // lists belong to the same call.
    QStringList listas;
    QList<bool> obrigatorios;
    int calculos = 0;
};

// It replaces the calculation with a note of the debt list and the mandatory flag it was given.
// The notes go to an object outside, because the factory hands each updater over to its user and
// the test keeps no hold on it.
class TAtualizadorGravado : public TAtualizadorTeste
{
public:
    explicit TAtualizadorGravado(TChamadasAtualizador &c) : FC(c) {}
    void Calcular() override
    {
        FC.listas.append(FLista);
        FC.obrigatorios.append(FObrigatorio);
        ++FC.calculos;
    }

private:
    // A reference to the fixture's record, which therefore has to outlive every updater made from
    // it.
    TChamadasAtualizador &FC;
};

class CadastroDividas : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // The global is copied before anything below changes it, so that TearDown can put it back
        // for the tests that follow.
        FInfo = Info;
        FPasta = std::make_unique<QTemporaryDir>();
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Info.Usuario = QStringLiteral("CARLA");
        Info.Codigo_Usuario = 31;
        Info.Data = QDate(2026, 3, 2);
        // The client row is added only when the table is empty, so a database that already has one
        // keeps it.
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_CLIENTES")).toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura')"));
        // The factory keeps a function that captures this fixture; TearDown has to remove it
        // before the fixture goes away.
        TFabrica<IAtualizaDivida>::Registrar([this] { return std::make_unique<TAtualizadorGravado>(chamadas); });
        // Debts of this suite: an inscription holding "'" and "%", one
        // that matches it only as a pattern would, a filed one and a
        // suspended one under one master inscription.
        TDadosTeste dados(AliasPadrao);
        // The debts share module, year, debtor and value, so a filter can tell them apart only by
        // inscription, status, filing or the fields altered below. The result is the new debt's
        // key.
        const auto divida = [&](const QString &inscricao, int status, const QString &ajuizamento) {
            TDividaTeste d;
            d.Modulo = QStringLiteral("IPTU");
            d.Ano = QStringLiteral("2024");
            d.Devedor = 1;
            d.Inscricao = inscricao;
            d.Status = status;
            d.Ajuizamento = ajuizamento;
            return dados.Divida(d, 10.0);
        };
        // The two inscriptions differ by one final "X": used as a pattern, "83'5%" would match
        // both, while as plain text it matches the first only.
        aspas = divida(QStringLiteral("83'5%"), 0, QStringLiteral("N"));
        parecida = divida(QStringLiteral("83'5%X"), 0, QStringLiteral("N"));
        // One inscription with two filed debts, one "S" and open, the other "P" and in status 1,
        // so tests can tell filing and status apart.
        filedA = divida(QStringLiteral("83-EXEC"), 0, QStringLiteral("S"));
        filedB = divida(QStringLiteral("83-EXEC"), 1, QStringLiteral("P"));
        suspensa = divida(QStringLiteral("83-SUSP"), 6, QStringLiteral("N"));
        for (int d : {aspas, parecida, filedA, filedB, suspensa}) {
            dados.AlterarDivida(d, QStringLiteral("D043"), QStringLiteral("M-83"));
            // The number comes from the key's last two digits: key 1234 gives 8300 + 34 = 8334.
            // Other debts may hold the same number, so the filter on this field is compared with a
            // query and not with a fixed key.
            dados.AlterarDivida(d, QStringLiteral("D017"), 8300 + d % 100);
            dados.AlterarDivida(d, QStringLiteral("D002"), 0);
        }
        // Of the five, only this debt gets a book above 0, which makes it the one the compact
        // variant has to leave out.
        dados.AlterarDivida(parecida, QStringLiteral("D002"), 5);
    }
    void TearDown() override
    {
        // The factory's function goes first, as it points at this fixture. The base class is torn
        // down last, the reverse of SetUp.
        TFabrica<IAtualizaDivida>::Remover();
        Info = FInfo;
        FPasta.reset();
        TesteBancoDividas::TearDown();
    }

    // Deleting before inserting leaves one row per code, however often a test sets it. Both texts
    // are pasted into the SQL, so they must not hold a quote. Tests set parameters before they
    // create the register that is to follow them.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(
            QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, "
                                        "TAMANHO, DECIMAIS, VALOR) values ('KOLT', '%1', '', 'C', 10, 0, '%2')")
                             .arg(codigo, valor));
    }

    // Gives the keys the grid shows, as a set, so the order of the rows does not matter in
    // comparisons.
    static QSet<int> Listadas(const TCadastroDividas &c)
    {
        QSet<int> d;
        TConjuntoDados *g = c.Dic().GridDataSet();
        // The grid may be read a page at a time, so all rows are fetched before they are counted
        // and walked.
        g->LerTodas();
        const int coluna = g->IndiceCampo(QStringLiteral("D000"));
        for (int linha = 0; linha < g->Quantidade(); ++linha)
            d.insert(g->index(linha, coluna).data(Qt::EditRole).toInt());
        return d;
    }

    // The expected side of a comparison: keys fetched by plain SQL, past the register and its
    // filters.
    QSet<int> Consulta(const QString &sql)
    {
        QSet<int> d;
        for (int v : InteirosSQL(AliasPadrao, sql, {}))
            d.insert(v);
        return d;
    }

    // Goes through the two steps a quick filter has: building the condition, which may refuse the
    // value, and applying it to the list. Module 0 sets no limit by module.
    void Filtrar(TCadastroDividas &c, TItemFiltroRapido item, const QString &valor, int modulo = 0)
    {
        TPedidoFiltroRapido p;
        p.Item = item;
        p.Valor = valor;
        p.Modulo = modulo;
        c.AplicarFiltroRapido(c.MontarFiltroRapido(p));
    }

    // GoogleTest makes a new fixture for each test, so the record starts empty, but registers
    // created within one test all add to it.
    TChamadasAtualizador chamadas;
    int aspas = 0, parecida = 0, filedA = 0, filedB = 0, suspensa = 0;

private:
    TInfo FInfo;
    // Held by pointer so that TearDown can delete the folder at a chosen moment, after Info no
    // longer points to it.
    std::unique_ptr<QTemporaryDir> FPasta;
};

// The composed condition lists the debts of the ticked statuses, leaves
// filed debts out while PREXECDA is "N" and booked debts out in the compact
// variant; checked against the rows themselves.
TEST_P(CadastroDividas, ChecaFiltroListaAsDividasDosStatusMarcados)
{
    // The last field is a condition for the checking query, written by hand and not taken from the
    // register.
    struct TCaso
    {
        const char *nome;
        QList<int> status;
        const char *prexecda;
        TVarianteCadastroDivida variante;
        const char *esperado;
    };
    // The second row passes the statuses out of order, and the third drops the filing condition
    // because PREXECDA is "S". The compact row also accepts debts whose book is null, which a bare
    // "D002 <= 0" would lose, since SQL does not count a comparison with null as true.
    const TCaso casos[] = {
        {"abertas", {0}, "N", TVarianteCadastroDivida::Completo, "D029 in (0) and D016 = 'N'"},
        {"varios", {6, 0, 3}, "N", TVarianteCadastroDivida::Completo, "D029 in (0,3,6) and D016 = 'N'"},
        {"com execucao", {0, 1, 2}, "S", TVarianteCadastroDivida::Completo, "D029 in (0,1,2)"},
        {"compacto", {0, 1}, "S", TVarianteCadastroDivida::Compacto,
         "D029 in (0,1) and (D002 <= 0 or D002 is null)"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Parametro(QStringLiteral("PREXECDA"), QString::fromLatin1(caso.prexecda));
        // A new register for each row, created after the parameter is set, so that no status
        // choice or filter is left from the row before.
        TCadastroDividas c(caso.variante);
        ASSERT_TRUE(c.Ativar());
        c.DefinirStatus(caso.status);
        // A total search adds no condition of its own, which leaves the ticked statuses, the
        // filing rule and the variant to decide the list.
        Filtrar(c, TItemFiltroRapido::PesquisaTotal, QString());
        const QSet<int> esperadas = Consulta(
            QStringLiteral("select D000 from KOLT_LDIVIDA where ") + QString::fromLatin1(caso.esperado));
        // Two empty sets would compare as equal, so the query has to find something for the next
        // check to mean anything.
        EXPECT_FALSE(esperadas.isEmpty());
        EXPECT_EQ(Listadas(c), esperadas);
    }
}

// Without a saved choice 0, 1, 2 and 6 are ticked (DIVFLTST first); the
// first list shows every status until the ticks apply; nothing ticked is
// refused; the choice comes back after a restart.
TEST_P(CadastroDividas, StatusMarcadosSobrevivemAoReinicio)
{
    {
        TCadastroDividas c;
        ASSERT_TRUE(c.Ativar());
        // The same choice is held in two forms, a list of numbers and the text joined by commas.
        EXPECT_EQ(c.StatusMarcados(), (QList<int>{0, 1, 2, 6}));
        EXPECT_EQ(c.FiltroStatus, QStringLiteral("0,1,2,6"));
        // Kept as it was: the first list carries no status restriction.
        EXPECT_TRUE(Listadas(c).contains(Consulta(QStringLiteral("select D000 from KOLT_LDIVIDA where D029 = 3 "
                                                                 "and D016 = 'N'"))));
        // Caught by hand because the message matters too; FAIL ends the test if nothing is thrown.
        try {
            c.DefinirStatus({});
            FAIL() << "nenhum status aceito";
        } catch (const ERecusa &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Ao menos um status deve estar selecionado!"));
        }
        // The refusal must leave the earlier choice as it was, not an empty one.
        EXPECT_EQ(c.FiltroStatus, QStringLiteral("0,1,2,6"));
        // The result tells whether the choice changed. The second call names the same two statuses
        // in another order, so it reports no change.
        EXPECT_TRUE(c.DefinirStatus({3, 4}));
        EXPECT_FALSE(c.DefinirStatus({4, 3}));
        // The choice is stored only by this call. The block then ends and destroys the register,
        // so the next one can get "3,4" only from what was saved.
        c.SalvarStatus();
    }
    TCadastroDividas depois;
    ASSERT_TRUE(depois.Ativar());
    EXPECT_EQ(depois.FiltroStatus, QStringLiteral("3,4"));

    // The parameter counts only for a user without a saved choice, so the user is changed as well:
    // CARLA would still get 3 and 4.
    Parametro(QStringLiteral("DIVFLTST"), QStringLiteral("5"));
    Info.Usuario = QStringLiteral("OUTRO");
    TCadastroDividas outro;
    ASSERT_TRUE(outro.Ativar());
    EXPECT_EQ(outro.FiltroStatus, QStringLiteral("5"));
}

// Each quick filter's debts and readable text; values are literal texts,
// never patterns or SQL.
TEST_P(CadastroDividas, FiltrosRapidosListamSuasDividas)
{
    // Filed debts stay in the list here, so the expected sets can include the two filed ones and
    // those of a court process.
    Parametro(QStringLiteral("PREXECDA"), QStringLiteral("S"));
    const int execucao = Banco().Valor(QStringLiteral("select min(ID_EXECUCAO) from KOLT_LDIVIDA where "
                                                      "ID_EXECUCAO > 0")).toInt();
    // Without a debt in execution the process filters below would have nothing to find, so the
    // test stops here.
    ASSERT_GT(execucao, 0);
    // Trimmed so that padding from the column does not become part of the value typed into the
    // filter.
    const QString processo = Banco().Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where "
                                                          "ID_EXECUCAO = %1").arg(execucao)).toString().trimmed();
    const QString anoProcesso = Banco().Valor(QStringLiteral("select PR_EXECUCAO_ANO from KOLT_EXECUCAO where "
                                                             "ID_EXECUCAO = %1").arg(execucao)).toString();
    Banco().Executar(QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE_ITENS, ID_LOTE, MODULO, ID_DIVIDA) "
                                    "values (1, 77, 'IPTU', %1)").arg(suspensa));
    // Batches past one list of keys (78: two lists) and past what a
    // condition lists (79: the subquery), holding keys of no debt that sort
    // first, the debts last and one debt twice.
    const auto lote = [&](int numero, int itens, const QList<int> &dividas) {
        QVariantList chaves, lotes, ids;
        const int primeira = numero * 10000;
        // The number of rows that point to no debt; it must not fall below zero, so itens has to
        // be at least the number of debts.
        const int semDivida = itens - int(dividas.size());
        for (int i = 0; i < itens; ++i) {
            chaves.append(primeira + i);
            lotes.append(numero);
            ids.append(i < semDivida ? -1 - i : dividas.at(i - semDivida));
        }
        chaves.append(primeira + itens);
        lotes.append(numero);
        ids.append(dividas.first());
        QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
        ASSERT_TRUE(q.prepare(QStringLiteral(
            "insert into ZEQ_LOTE_INSCRICOES (ID_LOTE_ITENS, ID_LOTE, ID_DIVIDA) values (?, ?, ?)")));
        // Each bound value is a whole column for execBatch, which takes one element of each list
        // per row; the three lists must have the same length.
        q.addBindValue(chaves);
        q.addBindValue(lotes);
        q.addBindValue(ids);
        ASSERT_TRUE(q.execBatch()) << q.lastError().text().toStdString();
    };
    lote(78, 1500, {suspensa, filedA});
    lote(79, 2100, {suspensa, filedB});
    // The court number of the process: bound, so a quote in it is text.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set PROCESSO_CNJ = '0000777-12.2024.8.26.0100' "
                                    "where ID_EXECUCAO = %1").arg(execucao));
    // An empty texto means that the readable text of that case is not checked.
    struct TCaso
    {
        TItemFiltroRapido item;
        QString valor;
        int modulo;
        QSet<int> esperadas;
        QString texto;
    };
    // A fresh choice of statuses also limits quick filters, hence "D029 in (0,1,2,6)" in the
    // queries; the suite's own debts all fall within it. Module 5 with an IPTU inscription finds
    // nothing, though the text stays the same. A process given as number/year is held to that
    // year, while the number alone finds it in all years. Batch 80 was never written and gives an
    // empty list.
    const QList<TCaso> casos = {
        {TItemFiltroRapido::InscricaoOrigem, QStringLiteral("83'5%"), 0, {aspas},
         QStringLiteral("Inscrição Origem = 83'5%")},
        {TItemFiltroRapido::InscricaoOrigem, QStringLiteral("83'5%"), 5, {}, QStringLiteral("Inscrição Origem = 83'5%")},
        {TItemFiltroRapido::RefDivida, QString::number(filedB), 0, {filedB},
         QStringLiteral("Ref. Dívida = ") + QString::number(filedB)},
        {TItemFiltroRapido::InscricaoDivida, QString::number(8300 + aspas % 100), 0,
         Consulta(QStringLiteral("select D000 from KOLT_LDIVIDA where D017 = %1 and D029 in (0,1,2,6)")
                      .arg(8300 + aspas % 100)),
         QStringLiteral("Inscrição da Dívida = ") + QString::number(8300 + aspas % 100)},
        {TItemFiltroRapido::InscricaoMestre, QStringLiteral("M-83"), 4, {aspas, parecida, filedA, filedB, suspensa}, {}},
        {TItemFiltroRapido::LoteExecucao, QStringLiteral("77"), 0, {suspensa},
         QStringLiteral("Lote de Execução = 77")},
        {TItemFiltroRapido::ProcessoExecucao, processo + u'/' + anoProcesso, 0,
         Consulta(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = %1 and D029 in (0,1,2,6)")
                      .arg(execucao)),
         QStringLiteral("Processo de Execução = ") + processo + u'/' + anoProcesso},
        {TItemFiltroRapido::ProcessoExecucao, processo, 0,
         Consulta(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO in (select ID_EXECUCAO from "
                                 "KOLT_EXECUCAO where PR_EXECUCAO = '%1') and D029 in (0,1,2,6)").arg(processo)),
         {}},
        {TItemFiltroRapido::ProcessoExecucao, QStringLiteral("999999/1990"), 0, {}, {}},
        {TItemFiltroRapido::ProcessoCNJ, QStringLiteral("0000777-12.2024.8.26.0100"), 0,
         Consulta(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = %1 and D029 in (0,1,2,6)")
                      .arg(execucao)),
         QStringLiteral("Processo CNJ = 0000777-12.2024.8.26.0100")},
        {TItemFiltroRapido::ProcessoCNJ, QStringLiteral("0000777' or '1'='1"), 0, {}, {}},
        {TItemFiltroRapido::LoteExecucao, QStringLiteral("78"), 0, {suspensa, filedA}, {}},
        {TItemFiltroRapido::LoteExecucao, QStringLiteral("79"), 0, {suspensa, filedB}, {}},
        {TItemFiltroRapido::LoteExecucao, QStringLiteral("80"), 0, {}, {}},
    };
    // One register serves all the filters below, so each one also shows that it replaces the one
    // before it.
    TCadastroDividas c;
    ASSERT_TRUE(c.Ativar());
    // The co-responsible: the inscriptions the person owns, in their modules.
    TPedidoFiltroRapido corresponsavel;
    // The person's key does the searching, and the name appears only in the readable text.
    corresponsavel.Item = TItemFiltroRapido::CoResponsavel;
    corresponsavel.Pessoa = 1;
    corresponsavel.NomePessoa = QStringLiteral("Dono");
    c.AplicarFiltroRapido(c.MontarFiltroRapido(corresponsavel));
    EXPECT_EQ(c.FiltroRapido, QStringLiteral("Co-Responsável = Dono"));
    EXPECT_EQ(Listadas(c), Consulta(QStringLiteral("select D000 from KOLT_LDIVIDA where D001 in ('IPTU', 'BLQ') and "
                                                   "D019 in (select I000 from DRYX_IMOVEIS where I001 = 1) and "
                                                   "D029 in (0,1,2,6)")));
    // Guards the comparison above, which two empty sets would also pass.
    EXPECT_FALSE(Listadas(c).isEmpty());
    // A partner of a property: its debts, though the person holds none.
    const int imovel = Banco().Valor(QStringLiteral("select max(I.REFERENCIAL) from DRYX_IMOVEIS I where I.I000 in "
                                                    "(select D019 from KOLT_LDIVIDA where D001 = 'IPTU' and D029 = 0)"))
                           .toInt();
    const QString socia =
        Banco().Valor(QStringLiteral("select I000 from DRYX_IMOVEIS where REFERENCIAL = %1").arg(imovel)).toString();
    // Code 4242 is linked to the property only as a partner; the debts still name their own
    // debtor.
    Banco().Executar(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, "
                                    "MODULO) values (1, %1, 4242, '2024-01-01', 'IPTU')").arg(imovel));
    corresponsavel.Pessoa = 4242;
    c.AplicarFiltroRapido(c.MontarFiltroRapido(corresponsavel));
    const QSet<int> daSocia = Consulta(QStringLiteral("select D000 from KOLT_LDIVIDA where D001 in ('IPTU', 'BLQ') and "
                                                      "D019 = '%1' and D029 in (0,1,2,6)").arg(socia.trimmed()));
    // Checked before the comparison, so an empty result on both sides cannot pass.
    EXPECT_FALSE(daSocia.isEmpty());
    EXPECT_EQ(Listadas(c), daSocia);
    for (const TCaso &caso : casos) {
        // Names the value in the messages of the failures below, as all cases run through the same
        // lines.
        SCOPED_TRACE(caso.valor.toStdString());
        Filtrar(c, caso.item, caso.valor, caso.modulo);
        EXPECT_EQ(Listadas(c), caso.esperadas);
        if (!caso.texto.isEmpty()) {
            EXPECT_EQ(c.FiltroRapido, caso.texto);
        }
    }
}

// Values that are not whole numbers must be refused while the filter is being built, before the
// list is touched.
TEST_P(CadastroDividas, ValorNaoInteiroEhRecusado)
{
    TCadastroDividas c;
    ASSERT_TRUE(c.Ativar());
    // Narrows the list to one known debt, so that the check near the end can see any change the
    // refused values might have caused.
    Filtrar(c, TItemFiltroRapido::RefDivida, QString::number(aspas));
    for (TItemFiltroRapido item : {TItemFiltroRapido::InscricaoDivida, TItemFiltroRapido::RefDivida,
                                   TItemFiltroRapido::LoteExecucao}) {
        // A trailing letter, a piece of SQL after a number, and a decimal: each begins with valid
        // digits, so reading just the front of the text would let it through.
        for (const QString &valor : {QStringLiteral("12a"), QStringLiteral("1 or 1=1"), QStringLiteral("1.5")}) {
            TPedidoFiltroRapido p;
            p.Item = item;
            p.Valor = valor;
            try {
                // Only the building step is called, as the refusal has to come from there; getting
                // past it is recorded as a failure and the loop goes on.
                c.MontarFiltroRapido(p);
                ADD_FAILURE() << valor.toStdString();
            } catch (const ERecusa &e) {
                EXPECT_EQ(e.Mensagem(), QStringLiteral("Valor inválido!"));
                EXPECT_EQ(e.Titulo(), QStringLiteral("Filtrar Dívidas"));
            }
        }
    }
    // A process's year is an integer too.
    for (const QString &valor : {QStringLiteral("12/20x4"), QStringLiteral("/2024")}) {
        TPedidoFiltroRapido p;
        p.Item = TItemFiltroRapido::ProcessoExecucao;
        p.Valor = valor;
        EXPECT_THROW(c.MontarFiltroRapido(p), ERecusa) << valor.toStdString();
    }
    // The list stays as the last filter left it.
    EXPECT_EQ(Listadas(c), QSet<int>{aspas});
    // An empty value does nothing.
    TPedidoFiltroRapido vazio;
    vazio.Item = TItemFiltroRapido::RefDivida;
    // Nothing is thrown for an empty value; the condition comes back empty instead.
    EXPECT_TRUE(c.MontarFiltroRapido(vazio).Condicao.isEmpty());
}

TEST_P(CadastroDividas, FiltroPorEndereco)
{
    TCadastroDividas c;
    ASSERT_TRUE(c.Ativar());
    TFiltroLogra rua;
    rua.LograApresentacao = QStringLiteral("Rua das Flores");
    // CAMPO takes the place of the street column, which differs by table: the queries below use
    // I002 for properties and M015 for businesses.
    rua.LograFiltro = QStringLiteral("(CAMPO = 9183)");
    try {
        // The cemetery module is refused whatever the street.
        c.CondicaoEndereco(2, rua);
        FAIL();
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Módulo Cemitério é incompatível com a pesquisa por endereços"));
    }
    try {
        // No property or business is on street 9183 yet, so this has to run before the updates
        // below. Finding no inscription is a refusal and not an empty condition, which would
        // restrict nothing.
        c.CondicaoEndereco(0, rua);
        FAIL();
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Nenhuma inscrição encontrada para o filtro"));
        EXPECT_EQ(e.Titulo(), QStringLiteral("Filtro"));
    }
    // A property and a business on the street, both modules installed.
    for (const char *m : {"IPTU", "PONF"}) {
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES where MODULO = '%1'").arg(QLatin1String(m)))
                .toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('%1', '1')")
                                 .arg(QLatin1String(m)));
    }
    // Limited to debts older than the suite's own, whose inscriptions were made up for these tests
    // and need not belong to a property.
    Banco().Executar(QStringLiteral("update DRYX_IMOVEIS set I002 = 9183 where I000 = "
                                    "(select min(D019) from KOLT_LDIVIDA where D001 = 'IPTU' and D000 < %1)").arg(aspas));
    Banco().Executar(QStringLiteral("update DRYX_MOBILIARIO set M015 = 9183 where M000 = "
                                    "(select min(D019) from KOLT_LDIVIDA where D001 = 'PONF')"));
    const QSet<int> iptu = Consulta(QStringLiteral("select D.D000 from KOLT_LDIVIDA D inner join DRYX_IMOVEIS I on "
                                                   "I.I000 = D.D019 where D.D001 = 'IPTU' and I.I002 = 9183"));
    const QSet<int> ponf = Consulta(QStringLiteral("select D.D000 from KOLT_LDIVIDA D inner join DRYX_MOBILIARIO M on "
                                                   "M.M000 = D.D019 where D.D001 = 'PONF' and M.M015 = 9183"));
    // Both sets must hold something, or the union and the single module checks below would prove
    // nothing.
    ASSERT_FALSE(iptu.isEmpty());
    ASSERT_FALSE(ponf.isEmpty());
    // Module 0 searches all modules, so the property part and the business part are joined by
    // "or".
    const QString todos = c.CondicaoEndereco(0, rua);
    EXPECT_TRUE(todos.contains(QStringLiteral(" or ")));
    // The condition names its columns through the alias A, so a query that uses it has to give
    // KOLT_LDIVIDA that alias.
    EXPECT_EQ(Consulta(QStringLiteral("select A.D000 from KOLT_LDIVIDA A where ") + todos), iptu + ponf);
    // Module 5 is the business one, so the property's debts must drop out.
    EXPECT_EQ(Consulta(QStringLiteral("select A.D000 from KOLT_LDIVIDA A where ") + c.CondicaoEndereco(5, rua)), ponf);
}

// A quick filter that finds only filed debts counts them (statuses 0 to 2).
TEST_P(CadastroDividas, NaoEncontradaContaAsDividasEmExecucao)
{
    TCadastroDividas c;
    ASSERT_TRUE(c.Ativar());
    // Both debts of this inscription are filed, one "S" and one "P", and the list takes only "N".
    // It comes out empty, and the message counts 2.
    Filtrar(c, TItemFiltroRapido::InscricaoOrigem, QStringLiteral("83-EXEC"));
    EXPECT_TRUE(c.Vazio());
    EXPECT_EQ(c.MensagemNaoEncontrado(), QStringLiteral("Não Existe Débito para Esta Inscrição na Dívida Ativa ,Porém "
                                                        "Existe(m) 2 Débito(s) em Execução Fiscal."));
    // With no filed debt either, the message ends after its first sentence and gives no count.
    Filtrar(c, TItemFiltroRapido::InscricaoOrigem, QStringLiteral("nenhuma"));
    EXPECT_EQ(c.MensagemNaoEncontrado(), QStringLiteral("Não Existe Débito para Esta Inscrição na Dívida Ativa."));
    // A filter that found something has no message to show.
    Filtrar(c, TItemFiltroRapido::InscricaoOrigem, QStringLiteral("83'5%"));
    EXPECT_TRUE(c.MensagemNaoEncontrado().isEmpty());
}

TEST_P(CadastroDividas, AtualizacaoDeValoresSegueOsParametros)
{
    {
        // "Nunca": the updater is never called.
        TCadastroDividas c;
        // No update parameter has been set by this test so far, so the register follows its
        // default.
        ASSERT_TRUE(c.Ativar());
        Filtrar(c, TItemFiltroRapido::InscricaoMestre, QStringLiteral("M-83"));
        EXPECT_FALSE(c.AtualizarAposFiltro());
        EXPECT_EQ(chamadas.calculos, 0);
    }
    Parametro(QStringLiteral("ATUADIVI"), QStringLiteral("0"));
    // Filed debts are now in the list, so their absence from the updater's list comes from the
    // update rule and not from the filter.
    Parametro(QStringLiteral("PREXECDA"), QStringLiteral("S"));
    {
        TCadastroDividas c;
        ASSERT_TRUE(c.Ativar());
        Filtrar(c, TItemFiltroRapido::InscricaoMestre, QStringLiteral("M-83"));
        EXPECT_TRUE(c.AtualizarAposFiltro());
        // Open debts only; the filed one and the suspended one stay out.
        ASSERT_EQ(chamadas.listas.size(), 1);
        // The keys arrive as one text joined by commas, in the order in which the debts were
        // created.
        EXPECT_EQ(chamadas.listas.at(0), QStringLiteral("%1,%2").arg(aspas).arg(parecida));
        EXPECT_TRUE(chamadas.obrigatorios.at(0));
        // A single filed debt is not updated while ATDEXCDA is "N".
        Filtrar(c, TItemFiltroRapido::RefDivida, QString::number(filedA));
        // The answer is false and the count stays at 1, which shows that the updater was not
        // called a second time.
        EXPECT_FALSE(c.AtualizarDividaSelecionada(QString::number(filedA), 0));
        EXPECT_EQ(chamadas.calculos, 1);
    }
    Parametro(QStringLiteral("ATUADIVI"), QStringLiteral("2"));
    // These two parameters let in the suspended debt and the filed one, in that order. The other
    // filed debt is in status 1 and still stays out.
    Parametro(QStringLiteral("ATDIVSUS"), QStringLiteral("S"));
    Parametro(QStringLiteral("ATDEXCDA"), QStringLiteral("S"));
    TCadastroDividas c;
    ASSERT_TRUE(c.Ativar());
    Filtrar(c, TItemFiltroRapido::InscricaoMestre, QStringLiteral("M-83"));
    EXPECT_TRUE(c.AtualizarAposFiltro());
    // The record also holds the call of the earlier register, so the newest entry is the one to
    // read.
    EXPECT_EQ(chamadas.listas.last(),
              QStringLiteral("%1,%2,%3,%4").arg(aspas).arg(parecida).arg(filedA).arg(suspensa));
    // ATUADIVI "2" updates without the mandatory flag, where "0" set it.
    EXPECT_FALSE(chamadas.obrigatorios.last());
}

TEST_P(CadastroDividas, AberturaComFiltroRapidoEVarianteCompacta)
{
    Parametro(QStringLiteral("FICADDIV"), QStringLiteral("S"));
    Parametro(QStringLiteral("PREXECDA"), QStringLiteral("S"));
    // With FICADDIV at "S" the register opens without listing anything, until a filter is applied.
    TCadastroDividas vazio;
    ASSERT_TRUE(vazio.Ativar());
    EXPECT_TRUE(vazio.Vazio());

    TCadastroDividas compacto(TVarianteCadastroDivida::Compacto);
    ASSERT_TRUE(compacto.Ativar());
    // This debt has book 5, so the compact variant finds nothing even when asked for its exact
    // inscription.
    Filtrar(compacto, TItemFiltroRapido::InscricaoOrigem, QStringLiteral("83'5%X"));
    EXPECT_TRUE(compacto.Vazio());
    Filtrar(compacto, TItemFiltroRapido::PesquisaTotal, QString());
    // The listed debts and the booked ones must have none in common. The next line makes sure that
    // the list is not simply empty.
    EXPECT_EQ(Listadas(compacto) & Consulta(QStringLiteral("select D000 from KOLT_LDIVIDA where D002 > 0")), QSet<int>());
    EXPECT_TRUE(Listadas(compacto).contains(aspas));
}

// Hand entry: the debtor is required before any process is asked; without
// an open book the proposed book is 0 and the save goes through; the page
// is never below FOLHAINI; the key and number come from their sources.
TEST_P(CadastroDividas, EntradaManualDeDivida)
{
    TDialogosTeste dialogos;
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("7"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
    Parametro(QStringLiteral("FOLHAINI"), QStringLiteral("7"));
    // Closes every book, so the proposal finds none open and falls back to 0.
    Banco().Executar(QStringLiteral("update KOLT_LIVROS set STATUS = 'F'"));
    // Brings the key generator level with the table, because the check on maior + 1 below needs
    // the next key to follow the highest one.
    AtualizaGenerator(QStringLiteral("KOLT_LDIVIDA_G01"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
    // Taken before any save, so that the refused save can be shown to add nothing and the good one
    // exactly one.
    const int ocorrencias = Banco().Valor(QStringLiteral("select count(*) from UVE_OCORRENCIAS")).toInt();
    const int maior = Banco().Valor(QStringLiteral("select max(D000) from KOLT_LDIVIDA")).toInt();

    TCadastroDividas c;
    ASSERT_TRUE(c.Ativar());
    // The proposal can be read before insertion starts; its page is FOLHAINI's 7.
    const TNovaDivida proposta = c.PropostaNova();
    EXPECT_EQ(proposta.D002, 0);
    EXPECT_EQ(proposta.D005, 7);
    c.Novo();
    try {
        c.Salvar();
        FAIL();
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("É Obrigatório informar o Devedor."));
    }
    // The refusal leaves the new record open, so the test fills in what was missing and saves the
    // same record again.
    EXPECT_TRUE(c.Editando());
    // No request reached the process window, which shows that the debtor is checked first.
    EXPECT_EQ(processo.pedidos.size(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_OCORRENCIAS")).toInt(), ocorrencias);

    c.Dic().DataSet()->DefinirValor(QStringLiteral("D001"), QStringLiteral("IPTU"));
    c.Dic().DataSet()->DefinirValor(QStringLiteral("D019"), QStringLiteral("NOVA-83"));
    // The debtor has its own method, unlike the two fields above, which are written straight to
    // the data set.
    c.DefinirDevedor(1);
    // The process has no protocol record: the clerk goes on.
    dialogos.respostas.enqueue(true);
    // This save needs both the accepted process and the answer queued above.
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(processo.pedidos.size(), 1);
    EXPECT_FALSE(c.Editando());
    const int nova = Banco().Valor(QStringLiteral("select D000 from KOLT_LDIVIDA where D019 = 'NOVA-83'")).toInt();
    // The key follows the highest one in the table from before the insertion.
    EXPECT_EQ(nova, maior + 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D002 from KOLT_LDIVIDA where D000 = %1").arg(nova)).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = %1").arg(nova)).toInt(), 7);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D037 from KOLT_LDIVIDA where D000 = %1").arg(nova)).toString(),
              QStringLiteral("002"));
    // The number is one more than the highest of the same year, leaving out the new row itself. If
    // the year had no other debt, max would be null, toInt would give 0 and the expected number
    // would be 1.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D017 from KOLT_LDIVIDA where D000 = %1").arg(nova)).toInt(),
              Banco().Valor(QStringLiteral("select max(D017) from KOLT_LDIVIDA where D028 = '2026' and D000 <> %1")
                                .arg(nova)).toInt() + 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_OCORRENCIAS")).toInt(), ocorrencias + 1);
    // The audit text names both the new key and the inscription, so the entry can be traced back
    // to the debt.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select max(OCORRENCIA) from UVE_AUDITORIA where OCORRENCIA like "
                                           "'Inseriu registro%'")).toString(),
              QStringLiteral("Inseriu registro nº %1 |Inscr. Origem: NOVA-83 (Cadastro de Dívida Ativa)").arg(nova));
}

// Without the process the save writes nothing and the record stays in edit.
TEST_P(CadastroDividas, SemProcessoNadaEhGravado)
{
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("7"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // The window keeps the process details given above but now answers as if the user had
    // declined.
    processo.DefinirAceite(false);
    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
    TCadastroDividas c;
    ASSERT_TRUE(c.Ativar());
    // Makes this debt the current record, which is the one Editar opens.
    Filtrar(c, TItemFiltroRapido::RefDivida, QString::number(aspas));
    c.Editar();
    c.Dic().DataSet()->DefinirValor(QStringLiteral("D005"), 99);
    // Declining the process gives false, where a missing debtor throws; in both cases the record
    // stays open.
    EXPECT_FALSE(c.Salvar());
    EXPECT_TRUE(c.Editando());
    c.Cancelar();
    // The page was null from the start, so a null now shows that the 99 never reached the table.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = %1").arg(aspas)).isNull());
}

// The seizure field of the register is a dictionary detail written as an
// expression of the row; a database whose row holds no statement at all
// opens the register too.
TEST_P(CadastroDividas, DetalheDoDicionarioSemSentenca)
{
    {
        // In its own block, so that this register is gone before the dictionary row is changed and
        // a second one is opened.
        TCadastroDividas c;
        ASSERT_TRUE(c.Ativar());
        EXPECT_NE(c.Dic().Lookup(QStringLiteral("D073")), nullptr);
    }
    Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set TE_PARAMETROS = null where TABELA = "
                                    "'KOLT_LDivida' and NOME_CAMPO = 'D073'"));
    TCadastroDividas c;
    // With no statement the field just has no lookup; opening must still succeed.
    EXPECT_TRUE(c.Ativar());
    EXPECT_EQ(c.Dic().Lookup(QStringLiteral("D073")), nullptr);
}

// A register read a page at a time counts its rows through a derived
// table, also when its dictionary describes no field (the list then ends
// in a constant column).
TEST_P(CadastroDividas, ListaEmPaginasSemDescricoes)
{
    // Pages of two rows, so that a count of the rows read so far would differ from the full count.
    Parametro(QStringLiteral("PAGGRADE"), QStringLiteral("2"));
    Parametro(QStringLiteral("PREXECDA"), QStringLiteral("S"));
    // Takes the type and the outer table away from each field of this register, not just from one.
    Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set TIPO_DADO = 0, TABELA_EXTERNA = null, "
                                    "TE_PARAMETROS = null where TABELA = 'KOLT_LDivida'"));
    TCadastroDividas c;
    ASSERT_TRUE(c.Ativar());
    EXPECT_EQ(c.Dic().GridDataSet()->LinhasPorPagina(), 2);
    // The whole table is the right count here: the first list has no status restriction yet, and
    // PREXECDA at "S" keeps filed debts in it.
    EXPECT_EQ(c.Dic().GridDataSet()->Quantidade(),
              Banco().Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA")).toInt());
}

// The arguments are the quick filter's text, a second filter's text and whether debts were found.
// The method is static, so neither a register nor a database is needed.
TEST(TituloConsultaDividas, QuebraOFiltroLongo)
{
    EXPECT_EQ(TCadastroDividas::TituloConsulta(QString(), QString(), true).Filtro,
              QStringLiteral("Pesquisa não realizada."));
    // A total search says nothing worth showing next to another filter, so only "R" remains; two
    // real filters are each put in brackets and joined.
    EXPECT_EQ(TCadastroDividas::TituloConsulta(QStringLiteral("Pesquisa Total"), QStringLiteral("R"), true).Filtro,
              QStringLiteral("R"));
    EXPECT_EQ(TCadastroDividas::TituloConsulta(QStringLiteral("Q"), QStringLiteral("R"), true).Filtro,
              QStringLiteral("(Q) e (R)"));
    // The longest text tried that stays on one line: 139 characters come back unchanged, with the
    // smaller margin.
    const QString curto(139, u'x');
    EXPECT_EQ(TCadastroDividas::TituloConsulta(curto, QString(), true).Margem, 30000);
    EXPECT_EQ(TCadastroDividas::TituloConsulta(curto, QString(), true).Filtro, curto);
    // With 150 characters the text is broken after the first 138 and the margin grows from 30000
    // to 36000 to make room. The false given here also makes the title say that no debt was found.
    const TTituloConsulta longo = TCadastroDividas::TituloConsulta(QString(150, u'y'), QString(), false);
    EXPECT_EQ(longo.Margem, 36000);
    EXPECT_EQ(longo.Filtro.indexOf(u'\r'), 138);
    EXPECT_TRUE(longo.Titulo.startsWith(QStringLiteral("Dívidas Ativas : Não existe Dívida para este Filtro\r\n Filtro : ")));
}

// The layout file of a user whose name walks up folders stays inside the
// module's data folder, for load and save alike.
TEST(LayoutCadastroDividas, NomeDoUsuarioNaoSaiDaPasta)
{
    // There is no fixture to look after the global here, so the test keeps its own copy.
    const TInfo antes = Info;
    QTemporaryDir pasta;
    Info.Caminho = pasta.path() + QLatin1Char('/');
    Info.Modulo = QStringLiteral("KOLT");
    // Used as a path, this name would mean a folder "a", one step back up and then "b".
    Info.Usuario = QStringLiteral("a/../b");
    const QString dados = QDir(pasta.path()).filePath(QStringLiteral("DATA/KOLT"));
    const QString arquivo = TCadastroDividas::ArquivoLayout();
    // The file must lie directly in the data folder, so the slashes in the name may not create or
    // climb levels.
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), dados);
    EXPECT_TRUE(QFileInfo(arquivo).fileName().endsWith(QStringLiteral("Cadastro.ini")));
    // The other layout file goes through the same method with its own ending, so the rule has to
    // hold for it too.
    const QString acordos = TCadastroDividas::ArquivoLayout(QStringLiteral("Acordo.ini"));
    EXPECT_EQ(QFileInfo(acordos).absolutePath(), dados);
    EXPECT_TRUE(QFileInfo(acordos).fileName().endsWith(QStringLiteral("Acordo.ini")));
    // The checks above are EXPECT, which carry on after a failure, so a failed check does not keep
    // the global from being restored.
    Info = antes;
}

} // namespace

// Runs each TEST_P once for every test server, with the server in the test's name. The plain TEST
// cases run once and use other suite names, because GoogleTest does not let one suite mix fixture
// classes.
INSTANTIATE_TEST_SUITE_P(Servidores, CadastroDividas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
