/*
 * Runs the batch inscription of carnês into the debt register against a real database and checks
 * both halves of it: which carnês a filter lists, and what a run writes or undoes. Most cases
 * follow one path: fixture helpers insert carnês, SentencaCarnesLote turns a filter into a
 * statement, LerCarnesLote reads the rows, InscreverCarnesLote inscribes them, and counts on the
 * tables confirm the result. The process dialog is played by TJanelaProcessoTeste, which has to
 * exist, with its answers set, before a run starts. Rows inscribed by one run drop out of the next
 * listing, so cases with several runs depend on their order.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "InscricaoLote.h"
#include "Inscricao.h"
#include "JanelaProcessoTeste.h"
#include "ParametroTeste.h"
#include "Parametros.h"
#include "ProcessoOcorrencia.h"
#include "ControleProgresso.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>

namespace {

// The cutoff that the instalment dates are chosen around: 10 March and 10 April fall before it, 10
// June and 10 July after it. Moving it changes which carnês the modes list and so breaks the
// expected sets and counts.
const QDate DataVencimento(2024, 5, 20);
const QDate DataInscricao(2024, 5, 20);

// Properties with their owners and the IPTU tribute "00"; the carnês of each
// case are made on them.
class InscricaoLote : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the test data object is built on the default alias
        // and the inserts below already use the database.
        TesteBanco::SetUp();
        // Info is global state, so a copy is kept here and put back in TearDown; otherwise a
        // change made during one case would reach the next.
        FInfo = Info;
        Dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Dono = Dados->Pessoa(QStringLiteral("Maria Dona"));
        Outro = Dados->Pessoa(QStringLiteral("José Outro"));
        Imovel = DadosAnuais(QStringLiteral("01.001.001"), Dono);
        Dados->Tributo(QStringLiteral("00"), QStringLiteral("IPTU"), QStringLiteral("IPTU"), 0);
        // Both parameters are written explicitly so that a case starts from known values instead
        // of whatever the database holds.
        Parametro(QStringLiteral("OCINDINS"), QStringLiteral("N"));
        Parametro(QStringLiteral("INFPD031"), QStringLiteral("N"));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the global is restored and the data object released before the
        // base fixture takes its own part down.
        Info = FInfo;
        Dados.reset();
        TesteBanco::TearDown();
    }

    // Creates a property and its annual data row for 2019. The number returned is that of the
    // annual data row, not of the property, because the carnês point to annual data.
    int DadosAnuais(const QString &inscricao, int dono)
    {
        const int imovel = Dados->Imovel(inscricao, dono);
        // Takes the next free reference by hand; coalesce makes the first row 1 when the table is
        // empty.
        const int dados = Banco().Valor(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from IPTU_DADOS_ANUAIS")).toInt();
        Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000, COMPETENCIA) "
                                        "values (%1, %2, '%3', '2019')")
                             .arg(dados)
                             .arg(imovel)
                             .arg(inscricao));
        return dados;
    }

    struct TParc
    {
        // The cases use 0 for an open instalment, 1 for a pending one and 2 for a paid one; a
        // successful run turns the instalments it takes into 11.
        int status;
        QDate vencimento;
    };
    // An IPTU carnê of 2019 with one instalment of 100.00 per entry.
    int Carne(const QList<TParc> &parcelas, int status = 3, const QString &tributo = QStringLiteral("00"),
              int devedor = 0, int dados = 0, const QString &modulo = QStringLiteral("IPTU"))
    {
        TCarneTeste c;
        c.Modulo = modulo;
        // Zero means the property made in SetUp; the services-tax cases pass the reference of
        // their own annual data row.
        c.Dados = dados ? dados : Imovel;
        c.Tributo = tributo;
        c.Competencia = QStringLiteral("2019");
        c.Status = status;
        c.Devedor = devedor;
        const int carne = Dados->Carne(c);
        for (int i = 0; i < parcelas.size(); ++i)
            Dados->Parcela(modulo, carne, i + 1, parcelas.at(i).vencimento, 100.00, parcelas.at(i).status);
        // Instalments are numbered from 1 in list order and worth 100.00 each, so sums in the
        // cases follow from the number of entries. The reference returned is the carnê's.
        return carne;
    }
    // The plainest carnê the default mode accepts: a single open instalment, due 10 March, before
    // the cutoff of 20 May.
    int CarneVencido(int status = 3, int devedor = 0) { return Carne({{0, QDate(2024, 3, 10)}}, status, QStringLiteral("00"), devedor); }

    // Only the module, mode and cutoff are set; cases add the period, tributes, competence or
    // condition they need to the copy returned.
    TFiltroCarnesLote Filtro(int modo, const QString &modulo = QStringLiteral("IPTU"))
    {
        TFiltroCarnesLote f;
        f.Modulo = modulo;
        f.Modo = modo;
        f.DataVencimento = DataVencimento;
        return f;
    }
    QSet<int> Listados(const TFiltroCarnesLote &filtro)
    {
        // A set drops order and repeated references. Cases where one carnê may give several rows,
        // as with invoice tributes, read LerCarnesLote directly and count the rows instead.
        QSet<int> carnes;
        for (const TLinhaCarneLote &l : LerCarnesLote(AliasPadrao, SentencaCarnesLote(filtro)))
            carnes.insert(l.Referencial);
        return carnes;
    }
    // A book of -1 means friendly collection, with no book behind the debt; a positive number
    // names the book to inscribe in.
    TOpcoesInscricaoLote Opcoes(int modo = ModoInscricaoLote::CarneVencido, int livro = -1)
    {
        TOpcoesInscricaoLote o;
        o.Modulo = QStringLiteral("IPTU");
        o.Modo = modo;
        o.DataVencimento = DataVencimento;
        o.DataInscricao = DataInscricao;
        o.Livro = livro;
        return o;
    }
    TResultadoInscricaoLote Executar(const TOpcoesInscricaoLote &opcoes)
    {
        // The list is read anew at each call, from the module and mode alone. The cutoff comes
        // from the shared constant in both Filtro and Opcoes, so a case that changed it only in
        // the options would list by one date and inscribe by another. Carnês refused earlier are
        // listed again, those already inscribed are not.
        TFiltroCarnesLote f = Filtro(opcoes.Modo, opcoes.Modulo);
        return InscreverCarnesLote(LerCarnesLote(AliasPadrao, SentencaCarnesLote(f)), opcoes, nullptr);
    }

    // Reads a single number from a query. A null becomes 0 through toInt, so an expected 0 does
    // not tell a zero from a missing value.
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // The default module is the one that holds the debt parameters written in SetUp.
    void Parametro(const QString &codigo, const QString &valor, const QString &modulo = QStringLiteral("KOLT"))
    {
        GravarParametroTeste(modulo, codigo, valor);
    }

    std::unique_ptr<TDadosTeste> Dados;
    int Dono = 0;
    int Outro = 0;
    // Holds the reference of the annual data row that DadosAnuais returned, despite the name;
    // Carne uses it as the default link.
    int Imovel = 0;
    TInfo FInfo;
};

// Which carnês each mode lists, the due date being the 20th of May.
TEST_P(InscricaoLote, SelecaoPorModo)
{
    // A tribute flagged as voluntary payment for 2019. Its carnê is open and overdue like the
    // first one, so the flag alone must keep it out of the lists.
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('VV', 'IPTU', 'Voluntário')"));
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS_DETALHES (REFERENCIAL, TRIBUTO, COMPETENCIA, PAG_VOLUNTARIO) "
                                    "values (1, 'VV', '2019', 'S')"));
    const QDate antes(2024, 3, 10), naData = DataVencimento, depois(2024, 6, 10);
    const int vencido = Carne({{0, antes}, {0, QDate(2024, 4, 10)}});
    // An instalment due on the cutoff itself is not yet overdue: the carnê is listed by overdue
    // instalments, thanks to the March one, but not as a wholly overdue carnê.
    const int umaNaData = Carne({{0, antes}, {0, naData}});
    const int aVencer = Carne({{0, depois}});
    // Status 5 is listed although inscription will refuse it, so the refusal shows up in the log
    // of a run instead of the carnê silently missing from the list.
    const int cancelado5 = Carne({{0, antes}}, 5);
    // The paid instalment due in June does not hold the carnê back: only the unpaid March one
    // counts when deciding whether the whole carnê is overdue.
    const int pagaDepois = Carne({{2, depois}, {0, antes}});
    const int voluntario = Carne({{0, antes}}, 3, QStringLiteral("VV"));
    const int carneCancelado = Carne({{0, antes}}, 6);
    const int calculado = Carne({{0, antes}}, 1);
    // With nothing left unpaid there is nothing to inscribe, even though the due date has passed.
    const int pago = Carne({{2, antes}});

    struct Caso
    {
        const char *nome;
        int modo;
        QSet<int> esperados;
    };
    const Caso casos[] = {
        {"todas parcelas", ModoInscricaoLote::TodasParcelas, {vencido, umaNaData, aVencer, cancelado5, pagaDepois}},
        {"parcelas vencidas", ModoInscricaoLote::ParcelasVencidas, {vencido, umaNaData, cancelado5, pagaDepois}},
        {"carnê vencido", ModoInscricaoLote::CarneVencido, {vencido, cancelado5, pagaDepois}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Listados(Filtro(c.modo)), c.esperados);
    }
    // The sets above already leave these out; this loop adds the reference of the offending carnê
    // to the failure message.
    for (int nunca : {voluntario, carneCancelado, calculado, pago})
        for (const Caso &c : casos)
            EXPECT_FALSE(Listados(Filtro(c.modo)).contains(nunca)) << nunca;
}

// By issue date the last day counts whole: up to the next day's first
// instant; tributes filter by bound codes, and a code that is not two
// letters or digits is refused before any SQL is written.
TEST_P(InscricaoLote, PeriodoETributos)
{
    struct Criado
    {
        QDateTime quando;
        bool listado;
    };
    // The period asked for is 1 to 31 January. Three moments fall inside: the first instant of 1
    // January, 23:59 on the 31st and the first instant of 1 February. One second later is outside,
    // which fixes the upper limit as inclusive.
    const Criado criados[] = {
        {QDateTime(QDate(2023, 12, 31), QTime(23, 59)), false},
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), true},
        {QDateTime(QDate(2024, 1, 31), QTime(23, 59)), true},
        {QDateTime(QDate(2024, 2, 1), QTime(0, 0)), true},
        {QDateTime(QDate(2024, 2, 1), QTime(0, 0, 1)), false},
    };
    QSet<int> esperados;
    QList<int> carnes;
    for (const Criado &c : criados) {
        const int carne = CarneVencido();
        // The creation moment is overwritten after the insert, since Carne has no argument for it.
        // Binding it as a value avoids writing a date literal that each server would have to
        // parse.
        TConsulta q(AliasPadrao);
        q.Preparar(QStringLiteral("update IPTU_CARNES set DATA_CRIACAO = :D where REFERENCIAL = :C"));
        q.Vincular(QStringLiteral("D"), c.quando);
        q.Vincular(QStringLiteral("C"), carne);
        q.Executar();
        carnes.append(carne);
        if (c.listado)
            esperados.insert(carne);
    }
    TFiltroCarnesLote f = Filtro(ModoInscricaoLote::CarneVencido);
    f.PorDataLancamento = true;
    f.DataInicial = QDate(2024, 1, 1);
    f.DataFinal = QDate(2024, 1, 31);
    EXPECT_EQ(Listados(f), esperados);

    // Codes are accepted with or without quotes around them. The carnês all have tribute 00, so 01
    // alone lists none, and adding 00 brings back the same three.
    f.Tributos = {QStringLiteral("'01'")};
    EXPECT_TRUE(Listados(f).isEmpty());
    f.Tributos = {QStringLiteral("'00'"), QStringLiteral("01")};
    EXPECT_EQ(Listados(f), esperados);
    f.Tributos = {QStringLiteral("0') or (1=1")};
    EXPECT_THROW(SentencaCarnesLote(f), EKoltErro);

    // The competence is a bound value too.
    TFiltroCarnesLote porCompetencia = Filtro(ModoInscricaoLote::CarneVencido);
    // Pasted into the statement, the quote would close the literal and the dashes would comment
    // out what follows. As a bound value it is just a competence that no carnê has, so the list is
    // empty.
    porCompetencia.Competencia = QStringLiteral("2019'--");
    EXPECT_TRUE(Listados(porCompetencia).isEmpty());
    porCompetencia.Competencia = QStringLiteral("2019");
    // No period is set in this filter, so all five carnês come back, including the two outside
    // January.
    EXPECT_EQ(Listados(porCompetencia).size(), carnes.size());
}

// The register filter takes the carnê's reference as the data table's link
// column, leaves quoted values alone and counts inactive register rows.
TEST(InscricaoLoteFiltro, FiltroCadastro)
{
    // Only text is rewritten here, so the case needs no fixture or database. The reference outside
    // quotes becomes the link column of table b, the same words inside quotes stay, and the test
    // for active rows widens to 0 and 1.
    EXPECT_EQ(FiltroCadastroCarnes(QStringLiteral("CR.Referencial in (select x from t where nome = 'cr.referencial') "
                                                  "and X_DIC.ATIVO = 1"),
                                   QStringLiteral("Referencial_Imoveis")),
              QStringLiteral("b.Referencial_Imoveis in (select x from t where nome = 'cr.referencial') "
                             "and (X_DIC.ATIVO in (0,1))"));
    // The match is on the whole column name: cr.referencial_dados starts with cr.referencial but
    // must not turn into b.L_dados.
    EXPECT_EQ(FiltroCadastroCarnes(QStringLiteral("cr.referencial_dados = 1"), QStringLiteral("L")),
              QStringLiteral("cr.referencial_dados = 1"));
    // A blank condition gives an empty string, so a caller can tell that there is no filter to
    // add.
    EXPECT_TRUE(FiltroCadastroCarnes(QStringLiteral("  "), QStringLiteral("L")).isEmpty());
}

// The fields the clerk may filter the list by are expressions the list's
// statement runs, on both servers: the instalment sums as the list shows
// them (the carnê table has no paid-value column of its own), and every
// field of every module's composer, ZOC's guide fields included.
TEST_P(InscricaoLote, CamposDoFiltroDeCarnes)
{
    // Two open instalments make 200 due. The next carnê has one open and one paid, so 100 is due
    // and 100 paid, and the condition of more than 150 due picks only this one.
    const int devidos200 = Carne({{0, QDate(2024, 3, 10)}, {0, QDate(2024, 4, 10)}});
    const int pago100 = Carne({{0, QDate(2024, 3, 10)}, {2, QDate(2024, 4, 10)}});
    // Carne takes no paid amount, so it is written here for the instalment with status 2.
    Banco().Executar(QStringLiteral("update IPTU_PARCELAS set VLR_PAGO = 100 where REFERENCIAL_CARNE = %1 and STATUS = 2")
                         .arg(pago100));
    TConstrutorDeFiltro filtro;
    DeclararFiltroCarnesLote(filtro, QStringLiteral("IPTU"));
    // Finds a field's SQL expression by the label the clerk sees. An unknown label is recorded
    // with ADD_FAILURE because the fatal assertions return void and cannot be used in a lambda
    // that returns a string.
    const auto expressao = [&filtro](const QString &rotulo) {
        for (const TCampoFiltro &campo : filtro.Campos())
            if (campo.DescricaoCampo == rotulo)
                return campo.NomeCampo;
        ADD_FAILURE() << rotulo.toStdString();
        return QString();
    };
    struct Caso
    {
        const char *campo;
        const char *condicao;
        QSet<int> esperados;
    };
    const Caso casos[] = {
        {"Valor Devido", " > 150", {devidos200}},
        {"Valor Pago", " = 100", {pago100}},
        {"Inscricao", " = '01.001.001'", {devidos200, pago100}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        // This mode lists carnês whatever their due dates, so only the condition under test
        // decides the result.
        TFiltroCarnesLote f = Filtro(ModoInscricaoLote::TodasParcelas);
        f.Condicao = expressao(QString::fromUtf8(c.campo)) + QLatin1String(c.condicao);
        EXPECT_EQ(Listados(f), c.esperados);
    }

    for (const char *modulo : {"IPTU", "PONF", "ZOC", "BLQ", "DAV"}) {
        TConstrutorDeFiltro doModulo;
        DeclararFiltroCarnesLote(doModulo, QLatin1String(modulo));
        const bool zoc = QLatin1String(modulo) == QLatin1String("ZOC");
        // ZOC adds two guide fields to the eight that the other modules share; a field added to
        // the composer has to be counted here.
        EXPECT_EQ(doModulo.Campos().size(), zoc ? 10 : 8) << modulo;
        for (const TCampoFiltro &campo : doModulo.Campos()) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(modulo), campo.DescricaoCampo).toStdString());
            TFiltroCarnesLote f = Filtro(ModoInscricaoLote::TodasParcelas, QLatin1String(modulo));
            // Being null can be asked of a column of any type, so one condition serves all the
            // fields. The rows do not matter, only that the server accepts the expression: 42
            // statements over the five modules.
            f.Condicao = campo.NomeCampo + QStringLiteral(" is null");
            EXPECT_NO_THROW(Listados(f));
        }
    }
}

// Services-tax tributes billed by invoice: one row per open instalment,
// and a run makes one debt of the consecutive instalments of one
// registration, tribute and base year (overdue instalments order them by
// tribute and base year).
TEST_P(InscricaoLote, FaturaUmaDividaPorInscricaoTributoEAno)
{
    Dados->Tributo(QStringLiteral("IS"), QStringLiteral("PONF"), QStringLiteral("ISS fatura"), 0);
    Dados->Tributo(QStringLiteral("01"), QStringLiteral("PONF"), QStringLiteral("ISS fixo"), 0);
    // This parameter marks tribute IS as billed by invoice for 2019. Tribute 01 is left out of it
    // and stays an ordinary carnê, which gives the case one of each kind.
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, VALOR) "
                                    "values ('PONF', 'FATURA', '2019', 'IS')"));
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001) values (1, '123', %1)").arg(Dono));
    Banco().Executar(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, M000, COMPETENCIA) "
                                    "values (1, 1, '123', '2019')"));
    const QDate antes(2024, 3, 10);
    // Of the three instalments the middle one is paid, so this carnê gives two rows. With one from
    // the second invoice carnê there are three, all of one registration, tribute and year.
    const int fatura1 = Carne({{0, antes}, {2, antes}, {0, QDate(2024, 4, 10)}}, 3, QStringLiteral("IS"), Dono, 1,
                              QStringLiteral("PONF"));
    const int fatura2 = Carne({{0, antes}}, 3, QStringLiteral("IS"), Dono, 1, QStringLiteral("PONF"));
    const int fixo = Carne({{0, antes}}, 3, QStringLiteral("01"), Dono, 1, QStringLiteral("PONF"));

    TFiltroCarnesLote f = Filtro(ModoInscricaoLote::ParcelasVencidas, QStringLiteral("PONF"));
    f.Competencia = QStringLiteral("2019");
    const QList<TLinhaCarneLote> linhas = LerCarnesLote(AliasPadrao, SentencaCarnesLote(f));
    int simples = 0;
    // Type 1 marks an invoice instalment row. Three of these plus one row for the ordinary carnê
    // make the four rows expected below.
    for (const TLinhaCarneLote &l : linhas)
        simples += l.Tipo == 1 ? 1 : 0;
    EXPECT_EQ(simples, 3);
    ASSERT_EQ(linhas.size(), 4);

    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    TOpcoesInscricaoLote o = Opcoes(ModoInscricaoLote::ParcelasVencidas);
    o.Modulo = QStringLiteral("PONF");
    const TResultadoInscricaoLote r = InscreverCarnesLote(linhas, o, nullptr);
    ASSERT_TRUE(r.Erro.isEmpty()) << r.Erro.toStdString();
    EXPECT_EQ(r.Falhas, 0);
    // One debt gathers the three invoice instalments from both carnês and the other belongs to the
    // fixed tribute.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 2);
    // The inner query counts the details of each debt and the outer one takes the largest, so 3
    // shows that the invoice instalments ended up together.
    EXPECT_EQ(Contar(QStringLiteral("select max(n) from (select count(*) as n from KOLT_DETALHE group by REF_LDIVIDA) x")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from PONF_PARCELAS where STATUS = 11 and REFERENCIAL_CARNE in (%1, %2)")
                         .arg(fatura1)
                         .arg(fatura2)),
              3);
    // An ordinary carnê that is inscribed has its own status moved from 3 to 8, besides its
    // instalment.
    EXPECT_EQ(Contar(QStringLiteral("select STATUS from PONF_CARNES where REFERENCIAL = %1").arg(fixo)), 8);
}

// In the modes that list whole carnês, a registration's invoice
// instalments stay one debt even when one of its ordinary carnês has a
// reference among theirs.
TEST_P(InscricaoLote, FaturaNaoSeParteEntreCarnes)
{
    Dados->Tributo(QStringLiteral("IS"), QStringLiteral("PONF"), QStringLiteral("ISS fatura"), 0);
    Dados->Tributo(QStringLiteral("01"), QStringLiteral("PONF"), QStringLiteral("ISS fixo"), 0);
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, VALOR) "
                                    "values ('PONF', 'FATURA', '2019', 'IS')"));
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001) values (1, '123', %1)").arg(Dono));
    Banco().Executar(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, M000, COMPETENCIA) "
                                    "values (1, 1, '123', '2019')"));
    const QDate antes(2024, 3, 10);
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    for (const int modo : {ModoInscricaoLote::TodasParcelas, ModoInscricaoLote::CarneVencido}) {
        SCOPED_TRACE(modo);
        // Clears what the previous mode left, details before debts and instalments before carnês.
        // With the tables empty the references start from 1 again, which the overlap below depends
        // on.
        Banco().Executar(QStringLiteral("delete from KOLT_DETALHE"));
        Banco().Executar(QStringLiteral("delete from KOLT_LDIVIDA"));
        Banco().Executar(QStringLiteral("delete from PONF_PARCELAS"));
        Banco().Executar(QStringLiteral("delete from PONF_CARNES"));
        // The invoice carnê's instalments are 1 to 3, the ordinary carnê is 2.
        const int fatura = Carne({{0, antes}, {0, antes}, {0, antes}}, 3, QStringLiteral("IS"), Dono, 1,
                                 QStringLiteral("PONF"));
        const int fixo = Carne({{0, antes}}, 3, QStringLiteral("01"), Dono, 1, QStringLiteral("PONF"));
        // These two checks guard the setup itself: carnê 2 has to lie among instalments 1 to 3. If
        // rows were ordered by reference alone, the carnê would fall between the instalments and
        // split them into two debts, giving three in all instead of two.
        ASSERT_EQ(fixo, 2);
        ASSERT_EQ(Contar(QStringLiteral("select max(REFERENCIAL) from PONF_PARCELAS where REFERENCIAL_CARNE = %1")
                             .arg(fatura)),
                  3);

        TFiltroCarnesLote f = Filtro(modo, QStringLiteral("PONF"));
        f.Competencia = QStringLiteral("2019");
        TOpcoesInscricaoLote o = Opcoes(modo);
        o.Modulo = QStringLiteral("PONF");
        const TResultadoInscricaoLote r = InscreverCarnesLote(LerCarnesLote(AliasPadrao, SentencaCarnesLote(f)), o, nullptr);
        ASSERT_TRUE(r.Erro.isEmpty()) << r.Erro.toStdString();
        EXPECT_EQ(r.Falhas, 0);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 2);
        // Contar reads the first group only. The invoice carnê has exactly three instalments, so a
        // group of 3 means that no other debt holds one of them.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_DETALHE d join PONF_PARCELAS p on p.REFERENCIAL = "
                                        "d.REF_PARCELA where p.REFERENCIAL_CARNE = %1 group by d.REF_LDIVIDA")
                             .arg(fatura)),
                  3);
    }
}

// "Cancelar" in the mandatory process dialog ends the run with nothing
// written: before the first carnê, or before a later one when the process
// is asked for each (the carnês done before it are undone too).
TEST_P(InscricaoLote, ProcessoCanceladoNaoGravaNada)
{
    for (int i = 0; i < 3; ++i)
        CarneVencido();
    // cancelarNa is the number of the dialog call answered with Cancelar. Asked once per run, it
    // is the first; asked for each carnê, it is the third, after two carnês were already
    // inscribed.
    struct Caso
    {
        const char *nome;
        bool porLinha;
        int cancelarNa;
    };
    const Caso casos[] = {{"uma vez por execução", false, 1}, {"a cada carnê", true, 3}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TJanelaProcessoTeste processo;
        processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
        // Accepted until the call answered with "Cancelar".
        for (int i = 1; i < c.cancelarNa; ++i)
            processo.respostas.enqueue(processo.Permanente);
        // A default-constructed answer stands for Cancelar.
        processo.respostas.enqueue(TRespostaProcesso());
        TOpcoesInscricaoLote o = Opcoes();
        o.ProcessoPorLinha = c.porLinha;
        const TResultadoInscricaoLote r = Executar(o);
        EXPECT_TRUE(r.Cancelado);
        EXPECT_TRUE(r.Erro.isEmpty());
        // The two carnês finished before the third call are not reported either: since their debts
        // are undone, the counter and the log go back to nothing.
        EXPECT_EQ(r.Processados, 0);
        EXPECT_TRUE(r.Log.isEmpty());
        // No further request may follow the cancelled one, or the run went on after it.
        EXPECT_EQ(processo.pedidos.size(), c.cancelarNa);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 0);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);
        // Instalments still at 0 and carnês still at 3 also let the second case list the same
        // three carnês made at the top.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from IPTU_PARCELAS where STATUS <> 0")), 0);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from IPTU_CARNES where STATUS <> 3")), 0);
    }
}

// Ten carnês, two refused: the others are inscribed, the log names each
// refusal and the message counts both.
TEST_P(InscricaoLote, DuasFalhasEmDez)
{
    QList<int> carnes;
    for (int i = 0; i < 10; ++i)
        carnes.append(i == 2 ? CarneVencido(5)
                             : i == 6 ? Carne({{0, QDate(2024, 3, 10)}, {1, QDate(2024, 4, 10)}}) : CarneVencido());
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    const TResultadoInscricaoLote r = Executar(Opcoes());
    ASSERT_TRUE(r.Erro.isEmpty()) << r.Erro.toStdString();
    EXPECT_EQ(r.Processados, 10);
    EXPECT_EQ(r.Falhas, 2);
    // Compared by its beginning because the elapsed time at the end varies. The wording, spelling
    // included, has to match what Mensagem builds.
    EXPECT_TRUE(r.Mensagem().startsWith(QStringLiteral("8 carnês inscrito(s) em dívida\n2 carnês que não forão inscritos "
                                                       "em dívida\nTempo de processamento: ")))
        << r.Mensagem().toStdString();
    // The log has one entry for each carnê, refused or not, in list order, which here is the order
    // of creation; that is why indexes 2 and 6 can be used below.
    ASSERT_EQ(r.Log.size(), 10);
    EXPECT_EQ(r.Log.at(2).Carne, carnes.at(2));
    EXPECT_EQ(r.Log.at(2).Resultado, ResultadoInscricao::CarneInvalido);
    EXPECT_EQ(r.Log.at(2).Texto, QStringLiteral("Carne com status inválido para inscrição na dívida"));
    EXPECT_EQ(r.Log.at(6).Resultado, ResultadoInscricao::ParcelaInvalida);
    EXPECT_EQ(r.Log.at(0).Texto, QStringLiteral("Carnê OK"));
    EXPECT_EQ(r.Log.at(0).Inscricao, QStringLiteral("01.001.001"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 8);
    // The process was asked once, for the inscription subject.
    EXPECT_EQ(processo.pedidos.size(), 1);
    EXPECT_EQ(processo.pedidos.last().Assunto, 124);

    // In mode 1 only the overdue instalments go: the pending one, due later,
    // stays behind and the carnê is inscribed.
    const int pendenteDepois = Carne({{0, QDate(2024, 3, 10)}, {1, QDate(2024, 7, 10)}});
    // Only three carnês are left to list: the two refused above and the new one. The eight
    // inscribed ones no longer appear.
    const TResultadoInscricaoLote vencidas = Executar(Opcoes(ModoInscricaoLote::ParcelasVencidas));
    EXPECT_EQ(vencidas.Falhas, 2);   // the carnê of status 5 and the one with a pending overdue instalment
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL_CARNE = %1 and STATUS = 11")
                         .arg(pendenteDepois)),
              1);
}

// A debt that fails after writing (its detail refused by the server)
// leaves no row of itself; the nine others are committed, numbered on
// without a gap.
TEST_P(InscricaoLote, FalhaDepoisDeGravarNaoDeixaLinhas)
{
    QList<int> carnes;
    for (int i = 0; i < 10; ++i)
        carnes.append(CarneVencido());
    // The fifth carnê is the one to fail. The trigger below recognises its single instalment and
    // refuses only that detail.
    const int parcela = Banco().Valor(QStringLiteral("select REFERENCIAL from IPTU_PARCELAS where REFERENCIAL_CARNE = %1")
                                          .arg(carnes.at(4)))
                            .toInt();
    // Each server needs its own form: on PostgreSQL a trigger calls a separate function, while the
    // other server takes the body in the trigger and raises an exception declared beforehand.
    if (Postgres()) {
        Banco().Executar(QStringLiteral("create function kolt_teste_recusa() returns trigger as $$ begin "
                                        "if new.ref_parcela = %1 then raise exception 'Detalhe recusado pelo teste'; end if; "
                                        "return new; end $$ language plpgsql")
                             .arg(parcela));
        Banco().Executar(QStringLiteral("create trigger kolt_teste_recusa before insert on KOLT_DETALHE "
                                        "for each row execute function kolt_teste_recusa()"));
    } else {
        Banco().Executar(QStringLiteral("create exception KOLT_TESTE_RECUSA 'Detalhe recusado pelo teste'"));
        Banco().Executar(QStringLiteral("create trigger KOLT_TESTE_RECUSA for KOLT_DETALHE before insert as begin "
                                        "if (new.REF_PARCELA = %1) then exception KOLT_TESTE_RECUSA; end")
                             .arg(parcela));
    }
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    const TResultadoInscricaoLote r = Executar(Opcoes());
    // A database error inside one debt counts as a failure of that carnê and does not end the run,
    // unlike the dialog error in ProcessoPorLinhaEErroDesfazTudo.
    ASSERT_TRUE(r.Erro.isEmpty()) << r.Erro.toStdString();
    EXPECT_EQ(r.Falhas, 1);
    EXPECT_EQ(r.Log.at(4).Texto, QStringLiteral("Erro de Inscrição / Indefinido"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 9);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_DETALHE")), 9);
    // The run counts the inscription numbers on: the undone debt's is
    // given to the next, none repeated, none skipped.
    EXPECT_EQ(Contar(QStringLiteral("select count(distinct D017) from KOLT_LDIVIDA")), 9);
    // Nine distinct numbers whose highest and lowest differ by 8 must be consecutive. Neither
    // check is enough alone.
    EXPECT_EQ(Contar(QStringLiteral("select max(D017) - min(D017) from KOLT_LDIVIDA")), 8);
    EXPECT_EQ(Contar(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(parcela)), 0);
    EXPECT_EQ(Contar(QStringLiteral("select STATUS from IPTU_CARNES where REFERENCIAL = %1").arg(carnes.at(4))), 3);
}

// The debtor: a blocked carnê debtor gives way to the register's person;
// with both blocked the carnê fails with -6.
TEST_P(InscricaoLote, DevedorBloqueado)
{
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    // The carnê names another person as debtor than the owner in the register, so it is visible
    // which of the two the debt falls to.
    const int carne = CarneVencido(3, Outro);
    Dados->BloquearPessoa(Outro, 2);
    TResultadoInscricaoLote r = Executar(Opcoes());
    ASSERT_EQ(r.Log.size(), 1);
    ASSERT_GT(r.Log.at(0).Resultado, 0);
    // A positive result is the key of the debt that was written, which is how the row is found
    // here; negative values are reasons for refusal.
    EXPECT_EQ(Contar(QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = %1").arg(r.Log.at(0).Resultado)), Dono);

    // A new carnê is needed because the first one is inscribed and no longer listed, hence the
    // single log entry. With the owner now blocked as well, no debtor is left.
    CarneVencido(3, Outro);
    Dados->BloquearPessoa(Dono, 2);
    r = Executar(Opcoes());
    ASSERT_EQ(r.Log.size(), 1);
    EXPECT_EQ(r.Log.at(0).Resultado, ResultadoInscricao::SemDevedor);
    EXPECT_EQ(r.Log.at(0).Texto, QStringLiteral("Devedor não encontrado ou bloqueado para inscrição em dívida"));
    Q_UNUSED(carne);
}

// Friendly collection writes no book, page, certificate number nor D066;
// a book gives them.
TEST_P(InscricaoLote, CobrancaAmigavelELivro)
{
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    CarneVencido();
    TResultadoInscricaoLote r = Executar(Opcoes(ModoInscricaoLote::CarneVencido, -1));
    ASSERT_GT(r.Log.at(0).Resultado, 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D002 is null and D005 is null and D056 is null "
                                    "and D066 is null")),
              1);

    // The book and its model must exist before a run that names them.
    const int modelo = Dados->ModeloLivro(1, 60, 4, 100);
    Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, TIPO_LIVRO) "
                                    "values (1, 1, 2024, 'A', %1, 'D')")
                         .arg(modelo));
    // The carnê from the first run is already inscribed, so entry 0 of the new log belongs to this
    // one.
    CarneVencido();
    r = Executar(Opcoes(ModoInscricaoLote::CarneVencido, 1));
    ASSERT_GT(r.Log.at(0).Resultado, 0);
    EXPECT_EQ(r.Livro, 1);
    EXPECT_EQ(Contar(QStringLiteral("select D002 from KOLT_LDIVIDA where D000 = %1").arg(r.Log.at(0).Resultado)), 1);
}

// OCINDINS "S" asks the process before every debt; an error outside the
// per-debt routine undoes the whole run and names the row it stopped at.
TEST_P(InscricaoLote, ProcessoPorLinhaEErroDesfazTudo)
{
    for (int i = 0; i < 4; ++i)
        CarneVencido();
    {
        // The inner block ends the life of this failing dialog before the working one is created.
        TJanelaProcessoTeste processo;
        processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
        TOpcoesInscricaoLote o = Opcoes();
        o.ProcessoPorLinha = true;
        // The third call fails, as a dialog whose window broke would.
        processo.antes = [&processo] {
            // The request is recorded before this hook runs, so a size of 3 means the third call,
            // with two debts already written.
            if (processo.pedidos.size() == 3)
                throw EKoltErro(QStringLiteral("Falha da janela de processo"));
        };
        const TResultadoInscricaoLote r = Executar(o);
        EXPECT_EQ(r.Erro, QStringLiteral("Falha da janela de processo"));
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 0);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from IPTU_PARCELAS where STATUS = 11")), 0);
        // Unlike a cancelled run, a failed one keeps its log, so the clerk can see the row it
        // stopped at, even though the debts are undone.
        ASSERT_EQ(r.Log.size(), 3);
        EXPECT_EQ(r.Log.at(2).Texto, QStringLiteral("Falha da janela de processo"));
    }
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    TOpcoesInscricaoLote o = Opcoes();
    o.ProcessoPorLinha = true;
    const TResultadoInscricaoLote r = Executar(o);
    EXPECT_TRUE(r.Erro.isEmpty());
    // All four are asked for again, which also shows that the failed run left them open for
    // listing.
    EXPECT_EQ(processo.pedidos.size(), 4);
    EXPECT_EQ(r.Mensagem().section(u'\n', 0, 0), QStringLiteral("4 carnês inscritos em dívida"));
}

// The lower bar of mode 1, failing when the nth carnê gathers its
// instalments, as a window gone wrong would.
class TBarraParcelas : public IControleProgresso
{
public:
    void InitProgress(int maximo, const QString &texto, bool mostrarTempos) override
    {
        // Inicios is raised before the comparison, so it is at least 1 there and FalharNo at 0
        // never triggers. The failing call throws before it records its maximum.
        if (++Inicios == FalharNo)
            throw EKoltErro(QStringLiteral("Falha da barra de parcelas"));
        Maximos.append(maximo);
        Texto = texto;
        Tempos = mostrarTempos;
    }
    void UpdateProgress(const QString &) override { ++Passos; }
    void EndProgress() override { ++Fins; }
    int Inicios = 0;
    int FalharNo = 0;
    int Passos = 0;
    int Fins = 0;
    QList<int> Maximos;
    QString Texto;
    // Starts as true so that a false afterwards proves InitProgress was called with the times
    // turned off.
    bool Tempos = true;
};

// Mode 1 counts each carnê's overdue instalments on the lower bar; an
// error in the middle of the run's first chunk undoes every debt and logs
// each row once, the failing one with the error.
TEST_P(InscricaoLote, BarraDeParcelasEErroNoMeioDoBloco)
{
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    // Two of the three instalments fall before the cutoff; the July one must stay out of the bar,
    // the debts and the details.
    for (int i = 0; i < 4; ++i)
        Carne({{0, QDate(2024, 3, 10)}, {0, QDate(2024, 4, 10)}, {0, QDate(2024, 7, 10)}});
    const TOpcoesInscricaoLote o = Opcoes(ModoInscricaoLote::ParcelasVencidas);
    // Read once and used for both runs, which is valid only because the first run is undone and
    // leaves these carnês as they were.
    const QList<TLinhaCarneLote> linhas = LerCarnesLote(AliasPadrao, SentencaCarnesLote(Filtro(o.Modo)));
    {
        TBarraParcelas barra;
        // Each carnê starts the bar once, so the third start is the third carnê, after two have
        // gathered their instalments.
        barra.FalharNo = 3;
        const TResultadoInscricaoLote r = InscreverCarnesLote(linhas, o, nullptr, &barra);
        EXPECT_EQ(r.Erro, QStringLiteral("Falha da barra de parcelas"));
        ASSERT_EQ(r.Log.size(), 3);
        EXPECT_EQ(r.Log.at(2).Carne, linhas.at(2).Referencial);
        EXPECT_EQ(r.Log.at(2).Texto, QStringLiteral("Falha da barra de parcelas"));
        // The row that failed is counted as processed, in line with the three log entries.
        EXPECT_EQ(r.Processados, 3);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 0);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from IPTU_PARCELAS where STATUS = 11")), 0);
    }
    TBarraParcelas barra;
    const TResultadoInscricaoLote r = InscreverCarnesLote(linhas, o, nullptr, &barra);
    ASSERT_TRUE(r.Erro.isEmpty()) << r.Erro.toStdString();
    EXPECT_EQ(r.Processados, 4);
    EXPECT_EQ(r.Falhas, 0);
    // Four carnês with two overdue instalments each give four starts of 2, eight steps and, at the
    // end, eight details.
    EXPECT_EQ(barra.Maximos, QList<int>({2, 2, 2, 2}));
    EXPECT_EQ(barra.Passos, 8);
    EXPECT_EQ(barra.Texto, QStringLiteral("Agrupando parcelas"));
    EXPECT_FALSE(barra.Tempos);
    // The bar is started for each carnê but closed once, at the end of the run.
    EXPECT_EQ(barra.Fins, 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_DETALHE")), 8);
}

// Repeats each TEST_P case for each server that ServidoresDeTeste returns, with the server's name
// in the test name. The register filter case is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Servidores, InscricaoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
