/*
 * Checks the tabs a layout generator offers and the data sets it hands over for each of them. The
 * fixture writes a small data dictionary into the test database, from which getCampos and
 * TGeradorLayouts derive their column lists. A test then creates a generator, calls Preparar and
 * asks for data with DadosDoTipo or DadosComplementar. The answer points at data sets that the
 * generator keeps and fills again on later calls, so the tests check it before asking for the next
 * kind.
 */
#include "Banco.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "GeradorLayouts.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The names of a data set's fields, in upper case (PostgreSQL names the
// columns of a result in lower case, Firebird in upper case).
QStringList gerlaytst_Campos(const TConjuntoDados &dados)
{
    // The order of the fields is kept, so the comparisons also check the order of the columns and
    // not just their presence.
    QStringList nomes;
    for (const TCampo &campo : dados.Campos())
        nomes.append(campo.Nome.toUpper());
    return nomes;
}

QStringList gerlaytst_Nomes(const TDadosLayout &dados)
{
    QStringList nomes;
    // A kind hands over either a single data set in Unico or several in Lista; Unico is null in
    // the second case. The names come back in one list, so both forms can be compared in the same
    // way.
    if (dados.Unico)
        nomes.append(dados.Unico->objectName());
    for (const TConjuntoDados *d : dados.Lista)
        nomes.append(d->objectName());
    return nomes;
}

} // namespace

// The fixed tabs come in the window's order with their kinds; the
// complementary registers' tab comes last and only when asked for.
TEST(GeradorLayouts, CatalogoDasAbas)
{
    const QList<TAbaGerador> abas = AbasGeradorLayouts(false);
    QStringList titulos;
    QList<int> tipos;
    for (const TAbaGerador &aba : abas) {
        titulos.append(aba.Titulo);
        tipos.append(aba.Tipo);
    }
    EXPECT_EQ(titulos.first(), QStringLiteral("&Carnê"));
    EXPECT_EQ(titulos.last(), QStringLiteral("Cert&idão Cadastral"));
    // This is the order of the tabs in the window, not a numeric one; there are thirteen fixed
    // kinds.
    EXPECT_EQ(tipos, (QList<int>{2, 5, 6, 7, 8, 20, 22, 13, 12, 11, 18, 21, 1100}));
    EXPECT_FALSE(titulos.contains(QStringLiteral("Cadastros Co&mplementares")));

    const QList<TAbaGerador> comComplementares = AbasGeradorLayouts(true);
    ASSERT_EQ(comComplementares.size(), abas.size() + 1);
    // Kind 100 belongs to the tab as a whole. The registers inside it are asked for as 100 plus
    // their own number, so register 7 is 107.
    EXPECT_EQ(comComplementares.last(), (TAbaGerador{QStringLiteral("Cadastros Co&mplementares"), 100}));
}

// Prepares the dictionary rows that decide which columns of KOLT_LDivida are listed, and offers
// short inserts for the three dictionary tables. Being derived from TesteBanco, it is set up again
// for each test and each server.
class GeradorLayouts : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The dictionary of the debt register (the steps' rows D029 and D031
        // outside the grid and D073, a value of its own statement, in place
        // of a new database's): a plain field and one with no kind in the
        // grid, one outside it, another value of its own statement (kind 4
        // with the display flag 16) and a decoration.
        Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_DADOS where TABELA = 'KOLT_LDivida' "
                                        "and NOME_CAMPO not in ('D029', 'D031', 'D073', 'D077')"));
        // Clears the grid positions of the rows that were kept, so only the fields inserted below
        // with a position above zero can appear in the grid.
        Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set ORDEM_GRID = null, ORDEM_FILTRO = null, "
                                        "APRESENTACAO = null where TABELA = 'KOLT_LDivida'"));
        // No module is left for the debt table; the tests that need one add it with
        // TabelaDicionario.
        Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_TABELAS where TABELA = 'KOLT_LDivida'"));
        // Of these five, D001 and D019 have a grid position and belong to both lists. D010 has
        // position 0 and shows up only in the full list. D099 has kind 20, that is 4 + 16, and
        // LINHA1 is a decoration, so neither may be listed as a column.
        Dicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("D001"), QStringLiteral("0"), 1);
        Dicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("D019"), QStringLiteral("null"), 2);
        Dicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("D010"), QStringLiteral("1"), 0);
        Dicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("D099"), QStringLiteral("20"), 4);
        Dicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("LINHA1"), QStringLiteral("5"), 0);
    }

    // tipoDado is a string because it goes into the statement without quotes: "null" then becomes
    // a real SQL null, and "0" a number.
    void Dicionario(const QString &tabela, const QString &campo, const QString &tipoDado, int ordemGrade)
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, TIPO, "
                                        "TIPO_DADO, ORDEM_GRID) values ('%1', '%2', 'KOLT', 'C', %3, %4)")
                             .arg(tabela, campo, tipoDado)
                             .arg(ordemGrade));
    }
    void TabelaDicionario(const QString &tabela, const QString &modulo)
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_TABELAS (TABELA, MODULO) values ('%1', '%2')")
                             .arg(tabela, modulo));
    }
    // The first arg fills %1 with the number, and the three texts then take the next markers in
    // one pass. The table is given without the DIC_ prefix it has in the database.
    void SubDicionario(int numero, const QString &tabela, const QString &pai, const QString &descricao)
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, "
                                        "DESCRICAO) values (%1, '%2', '%3', '%4')")
                             .arg(numero)
                             .arg(tabela, pai, descricao));
    }
};

// The column lists leave out what is no column of the table, keep the
// fields without a kind, and start with ID_Execucao where the table has it.
TEST_P(GeradorLayouts, CamposDoDicionario)
{
    // The grid list takes D001 and D019 alone; the full list adds D010, D029 and D031. A line
    // break follows each dictionary column and a comma precedes it unless it is the first. The
    // second call spells the table in upper case to show that the dictionary is searched without
    // regard to case.
    EXPECT_EQ(getCampos(QStringLiteral("KOLT_LDivida"), true), QStringLiteral("ID_Execucao, D001\n, D019\n"));
    EXPECT_EQ(getCampos(QStringLiteral("KOLT_LDIVIDA"), false), QStringLiteral("ID_Execucao, D001\n, D010\n, D019\n, D029\n, D031\n"));

    // A table without ID_EXECUCAO, and one the dictionary does not know.
    EXPECT_EQ(getCampos(QStringLiteral("ZEQ_TRIBUTOS"), false), QString());
    Dicionario(QStringLiteral("ZEQ_TRIBUTOS"), QStringLiteral("TRIBUTO"), QStringLiteral("0"), 1);
    // Without ID_EXECUCAO the list starts directly with the dictionary's first field, with no
    // comma in front.
    EXPECT_EQ(getCampos(QStringLiteral("ZEQ_TRIBUTOS"), true), QStringLiteral("TRIBUTO\n"));

    // A name from the dictionary never goes into a statement unchecked.
    Dicionario(QStringLiteral("ZEQ_TRIBUTOS"), QStringLiteral("X; drop table T"), QStringLiteral("0"), 2);
    // The bad name is the second field of the table. One such name makes the whole call fail; it
    // is not skipped in favour of the good one.
    EXPECT_THROW(getCampos(QStringLiteral("ZEQ_TRIBUTOS"), true), ENomeSQLInvalido);
}

// A sub-dictionary belongs to the module of its parent table; the technical
// register's tables count as the services and the property tax, in any
// letter case; its layouts have the kind 100 + its number.
TEST_P(GeradorLayouts, CadastrosComplementaresPorModulo)
{
    {
        // This has to run before the inserts below: a generator built without a module finds the
        // registers of KOLT tables, as the next test shows, and would then have the extra tab.
        TGeradorLayouts semComplementares;
        semComplementares.Preparar();
        EXPECT_FALSE(semComplementares.TemComplementares());
        EXPECT_EQ(semComplementares.Abas(), AbasGeradorLayouts(false));
    }
    TabelaDicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("KOLT"));
    // The module written here is deliberately one that no case asks for. The property table must
    // still count as IPTU, which shows that its module is fixed in the code and not taken from
    // this row.
    TabelaDicionario(QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("ZZZZ"));
    // The registers are inserted out of order and their parents spelled in mixed case. The
    // expected lists below are sorted by number, so 102 comes before 107 although 7 was inserted
    // first.
    SubDicionario(7, QStringLiteral("DIVIDA_EXTRA"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("Dados extras"));
    SubDicionario(2, QStringLiteral("DIVIDA_OBS"), QStringLiteral("kolt_ldivida"), QStringLiteral("Observações"));
    SubDicionario(3, QStringLiteral("IMOVEL_EXTRA"), QStringLiteral("DRYX_Imoveis"), QStringLiteral("Imóvel"));
    SubDicionario(4, QStringLiteral("LOGRA_EXTRA"), QStringLiteral("dryx_logra"), QStringLiteral("Logradouro"));
    SubDicionario(5, QStringLiteral("EMPRESA_EXTRA"), QStringLiteral("DRYX_MOBILIARIO"), QStringLiteral("Empresa"));

    // REFERENCIAL comes back already raised by 100 and TABELA already prefixed with DIC_, ready to
    // be used as a layout kind and as a table name. BLQ has no registers and stands for the empty
    // result.
    const struct Caso
    {
        const char *modulo;
        QList<int> tipos;
        QStringList tabelas;
    } casos[] = {
        {"KOLT", {102, 107}, {QStringLiteral("DIC_DIVIDA_OBS"), QStringLiteral("DIC_DIVIDA_EXTRA")}},
        {"IPTU", {103, 104}, {QStringLiteral("DIC_IMOVEL_EXTRA"), QStringLiteral("DIC_LOGRA_EXTRA")}},
        {"PONF", {105}, {QStringLiteral("DIC_EMPRESA_EXTRA")}},
        {"BLQ", {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modulo);
        // A new generator per case, because the module is fixed in the constructor and the
        // registers are read by Preparar.
        TGeradorLayouts gerador(QString::fromLatin1(c.modulo));
        gerador.Preparar();
        QList<int> tipos;
        QStringList tabelas;
        for (gerador.qrySubDicionario->Primeiro(); !gerador.qrySubDicionario->Fim(); gerador.qrySubDicionario->Proximo()) {
            tipos.append(gerador.qrySubDicionario->Valor(QStringLiteral("REFERENCIAL")).toInt());
            tabelas.append(gerador.qrySubDicionario->Valor(QStringLiteral("TABELA")).toString().trimmed());
        }
        EXPECT_EQ(tipos, c.tipos);
        EXPECT_EQ(tabelas, c.tabelas);
        EXPECT_EQ(gerador.TemComplementares(), !c.tipos.isEmpty());
        // The thirteen fixed tabs, plus a single one for the complementary registers however many
        // the module has.
        EXPECT_EQ(gerador.Abas().size(), c.tipos.isEmpty() ? 13 : 14);
    }
}

// The register of sub-dictionary 7 prints over its grid columns and its
// whole row; a register the module lacks is refused.
TEST_P(GeradorLayouts, DadosDeUmCadastroComplementar)
{
    TabelaDicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("KOLT"));
    SubDicionario(7, QStringLiteral("DIVIDA_EXTRA"), QStringLiteral("KOLT_LDivida"), QStringLiteral("Dados extras"));
    SubDicionario(8, QStringLiteral("DIVIDA_NOTA"), QStringLiteral("KOLT_LDivida"), QStringLiteral("Notas"));
    // The generator reads the table under the DIC_ name, so it has to exist here. The first table
    // has ID_EXECUCAO and the second has not, which gives the two shapes of the key column.
    Banco().Executar(QStringLiteral("create table DIC_DIVIDA_EXTRA (REFERENCIAL integer not null, ID_EXECUCAO integer, "
                                    "CONTA varchar(10), PESO integer)"));
    Banco().Executar(QStringLiteral("create table DIC_DIVIDA_NOTA (REFERENCIAL integer not null, NOTA varchar(40))"));
    // ID_EXECUCAO stays null in this row and REFERENCIAL is -1. The counts below depend on it: the
    // grid data set returns this row and the whole-row data set returns none.
    Banco().Executar(QStringLiteral("insert into DIC_DIVIDA_EXTRA (REFERENCIAL, CONTA) values (-1, 'nunca')"));
    // CONTA has a grid position and PESO has not, so PESO appears only in the whole row. TOTAL has
    // a position too, but kind 4 is a value of its own statement and the table has no such column,
    // so it must be left out.
    Dicionario(QStringLiteral("DIC_DIVIDA_EXTRA"), QStringLiteral("CONTA"), QStringLiteral("0"), 1);
    Dicionario(QStringLiteral("DIC_DIVIDA_EXTRA"), QStringLiteral("PESO"), QStringLiteral("0"), 0);
    Dicionario(QStringLiteral("DIC_DIVIDA_EXTRA"), QStringLiteral("TOTAL"), QStringLiteral("4"), 2);

    TGeradorLayouts gerador;
    gerador.Preparar();
    // 107 is 100 + 7, the number given to SubDicionario above.
    const TDadosLayout dados = gerador.DadosComplementar(107);
    EXPECT_EQ(dados.Unico, nullptr);
    EXPECT_EQ(gerlaytst_Nomes(dados), QStringList({QStringLiteral("TB_DadosGrid"), QStringLiteral("TB_Dados")}));
    EXPECT_EQ(gerlaytst_Campos(*gerador.TB_DadosGrid), QStringList({QStringLiteral("ID_EXECUCAO"), QStringLiteral("CONTA")}));
    EXPECT_EQ(gerlaytst_Campos(*gerador.TB_Dados),
              QStringList({QStringLiteral("REFERENCIAL"), QStringLiteral("ID_EXECUCAO"), QStringLiteral("CONTA"),
                           QStringLiteral("PESO")}));
    // The grid's key is -1: the designer's data must hold no row.
    EXPECT_EQ(gerador.TB_DadosGrid->Quantidade(), 1);
    EXPECT_EQ(gerador.TB_Dados->Quantidade(), 0);

    // A register without ID_EXECUCAO nor dictionary fields still opens.
    gerador.DadosComplementar(108);
    EXPECT_EQ(gerlaytst_Campos(*gerador.TB_DadosGrid), QStringList({QStringLiteral("REFERENCIAL")}));
    EXPECT_EQ(gerlaytst_Campos(*gerador.TB_Dados), QStringList({QStringLiteral("REFERENCIAL"), QStringLiteral("NOTA")}));

    // Register 9 does not exist. The number is refused with an exception, not answered with empty
    // data sets.
    EXPECT_THROW(gerador.DadosComplementar(109), EErroFaixa);
}

// Every fixed kind hands the frame its data sets by name, in order, open,
// with the fields the printing routines give and no row (or one of nulls).
TEST_P(GeradorLayouts, DadosDeCadaTipo)
{
    TGeradorLayouts gerador;
    gerador.Preparar();

    // The order of the names is part of the check, as the list is compared whole. Kind 13 is the
    // only one whose data sets hold a row, one of nulls in each of its twelve. Kind 5 is left to
    // the test that switches between tabs.
    const struct Caso
    {
        int tipo;
        bool unico;
        QStringList nomes;
        QStringList camposDoPrimeiro;   // empty: not checked here
        int linhas;                     // rows of each data set
    } casos[] = {
        {2, true, {QStringLiteral("Query")}, {}, 0},
        {6, true, {QStringLiteral("Query")}, {}, 0},
        {7, false, {QStringLiteral("TB_Detalhes"), QStringLiteral("TB_Dados")},
         {QStringLiteral("REFERENCIAL"), QStringLiteral("REF_LOTE"), QStringLiteral("TIPO"), QStringLiteral("REF_ORIGEM"),
          QStringLiteral("MODULO"), QStringLiteral("VALOR"), QStringLiteral("CORRECAO"), QStringLiteral("MULTA"),
          QStringLiteral("JUROS")},
         0},
        {8, false, {QStringLiteral("TB_Detalhes"), QStringLiteral("TB_Dados")}, {}, 0},
        {12, false, {QStringLiteral("TB_Detalhes"), QStringLiteral("TB_Dados")}, {}, 0},
        {20, false, {QStringLiteral("TB_DadosGrid"), QStringLiteral("TB_Dados")}, {QStringLiteral("ID_EXECUCAO")}, 0},
        {22, false, {QStringLiteral("MD_Impressao"), QStringLiteral("MD_Vencimento"), QStringLiteral("TB_MemPrevia")}, {}, 0},
        {13, false,
         {QStringLiteral("tbm_Previa"), QStringLiteral("tbm_PreviaGare"), QStringLiteral("tbm_PreviaTramitacoes"),
          QStringLiteral("tbm_Vencimentos"), QStringLiteral("tbm_VencimentosGare"),
          QStringLiteral("tbm_VencimentosTramitacoes"), QStringLiteral("QU_Endereco"), QStringLiteral("tbm_DadosDiversos"),
          QStringLiteral("Qu_ExecucaoImp"), QStringLiteral("quImpressao"), QStringLiteral("TBM_ImpressaoRel"),
          QStringLiteral("TBM_ImpressaoRelHono")},
         {QStringLiteral("PARCELAS"), QStringLiteral("VALOR")},
         1},
        {11, false, {QStringLiteral("mdtRelatorio"), QStringLiteral("mdtConfig")},
         {QStringLiteral("D000"), QStringLiteral("D010"), QStringLiteral("D034"), QStringLiteral("D035"),
          QStringLiteral("D036"), QStringLiteral("D004"), QStringLiteral("D045"), QStringLiteral("D029"),
          QStringLiteral("ID_NOTIFICACAO_GERADA"), QStringLiteral("ID_NOTIFICACAO_LOTE_ITEM"), QStringLiteral("MODULO"),
          QStringLiteral("ID_LOTE"), QStringLiteral("ID_DEVEDOR"), QStringLiteral("INSCRICAO_ORIGEM")},
         0},
        {18, true, {QStringLiteral("TB_Dados")},
         {QStringLiteral("ID_PENHORA"), QStringLiteral("NR_PENHORA"), QStringLiteral("ANO_PENHORA"),
          QStringLiteral("ST_PENHORA")},
         0},
        {21, true, {QStringLiteral("TB_Dados")},
         {QStringLiteral("NUMACORDO"), QStringLiteral("NUMINSCRICAODIV"), QStringLiteral("PROCESSO"),
          QStringLiteral("INSCRICAO_ORIGEM"), QStringLiteral("ORIGEM"), QStringLiteral("LIVRO"), QStringLiteral("ANOCOBRANCA"),
          QStringLiteral("INSCRICAO_DIVIDA"), QStringLiteral("AVISO_ORIGEM"), QStringLiteral("DTACORDO"),
          QStringLiteral("TOTALPARCELAS"), QStringLiteral("PARCELASPAGAS"), QStringLiteral("VALOR_PARCELAS"),
          QStringLiteral("VALOR_PARCELAS_PAGAS"), QStringLiteral("ULTIMO_PAGAMENTO"), QStringLiteral("VALOR_DEVIDO"),
          QStringLiteral("PARCELASATRASADAS")},
         0},
        {1100, false, {QStringLiteral("TB_Dados"), QStringLiteral("qryCertidao")}, {QStringLiteral("ID")}, 0},
    };
    // One generator serves the whole table, so a kind must open correctly whatever the previous
    // one left in the shared data sets.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        const TDadosLayout dados = gerador.DadosDoTipo(c.tipo);
        EXPECT_EQ(dados.Unico != nullptr, c.unico);
        EXPECT_EQ(gerlaytst_Nomes(dados), c.nomes);
        // Brings both forms of the answer to one list, so that the checks on open state, fields
        // and row count are written once.
        const QList<TConjuntoDados *> todos = dados.Unico ? QList<TConjuntoDados *>{dados.Unico} : dados.Lista;
        if (!c.camposDoPrimeiro.isEmpty()) {
            EXPECT_EQ(gerlaytst_Campos(*todos.first()), c.camposDoPrimeiro);
        }
        for (const TConjuntoDados *d : todos) {
            SCOPED_TRACE(d->objectName().toStdString());
            EXPECT_TRUE(d->Ativo());
            EXPECT_FALSE(d->Campos().isEmpty());
            // The layout is designed over the fields alone, so an empty result is enough, but the
            // data set has to be open for the fields to be known.
            EXPECT_EQ(d->Quantidade(), c.linhas);
        }
    }

    // The carnê and the data tab read the module's own tables.
    gerador.DadosDoTipo(2);
    EXPECT_TRUE(gerlaytst_Campos(*gerador.Query).contains(QStringLiteral("REFERENCIAL_DADOS")));
    gerador.DadosDoTipo(6);
    EXPECT_TRUE(gerlaytst_Campos(*gerador.Query).contains(QStringLiteral("D019")));
    // The guide tabs print the guide as TB_Dados.
    gerador.DadosDoTipo(7);
    EXPECT_TRUE(gerlaytst_Campos(*gerador.TB_Dados).contains(QStringLiteral("VENCIMENTO")));
    // The certificate row is the emitted document -1, bound.
    gerador.DadosDoTipo(1100);
    EXPECT_EQ(gerlaytst_Campos(*gerador.qryCertidao).size(), 12);
    EXPECT_TRUE(gerlaytst_Campos(*gerador.qryCertidao).contains(QStringLiteral("CERTIDAO_GERADA")));

    // 3 is not among the kinds of the catalogue and must raise the same error as an unknown
    // register.
    EXPECT_THROW(gerador.DadosDoTipo(3), EErroFaixa);
}

// The in-memory data sets carry the types and captions of the forecast
// routines' own tables.
TEST_P(GeradorLayouts, TabelasEmMemoriaDasPrevisoes)
{
    TGeradorLayouts gerador;
    gerador.Preparar();
    // Kind 22 has to be asked for first, as the checks below read the fields of the data sets it
    // hands over.
    gerador.DadosDoTipo(22);
    EXPECT_EQ(gerador.MD_Impressao->Campos().size(), 30);
    EXPECT_EQ(gerador.MD_Impressao->Campo(QStringLiteral("FRAPAG")).Rotulo, QStringLiteral("Fração Paga"));
    EXPECT_EQ(gerador.MD_Impressao->Campo(QStringLiteral("D013")).Tamanho, 60);
    // The two date fields differ on purpose: D014 carries a time and Vencimento is a plain date.
    // Their types decide how a value is shown.
    EXPECT_EQ(gerador.MD_Impressao->Campo(QStringLiteral("D014")).Tipo, QMetaType::QDateTime);
    EXPECT_EQ(gerador.MD_Vencimento->Campo(QStringLiteral("Vencimento")).Rotulo, QStringLiteral("Data"));
    EXPECT_EQ(gerador.MD_Vencimento->Campo(QStringLiteral("Vencimento")).Tipo, QMetaType::QDate);
    EXPECT_EQ(gerlaytst_Campos(*gerador.TB_MemPrevia),
              QStringList({QStringLiteral("REFERENCIAL"), QStringLiteral("PARCELAS"), QStringLiteral("VALOR"),
                           QStringLiteral("TOTAL")}));

    gerador.DadosDoTipo(13);
    const struct Caso
    {
        const char *tabela;
        int campos;
    } casos[] = {{"tbm_Previa", 2},        {"tbm_PreviaGare", 3},       {"tbm_Vencimentos", 5},
                 {"tbm_VencimentosGare", 4}, {"QU_Endereco", 6},          {"tbm_DadosDiversos", 22},
                 {"Qu_ExecucaoImp", 25},   {"quImpressao", 13},         {"TBM_ImpressaoRelHono", 6}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        // The tables are looked up by object name among the generator's children. Renaming one, or
        // giving it another parent, makes the lookup return null, and the ASSERT then ends the
        // test before the pointer is used.
        const TConjuntoDados *tabela = gerador.findChild<TConjuntoDados *>(QString::fromLatin1(c.tabela));
        ASSERT_NE(tabela, nullptr);
        EXPECT_EQ(tabela->Campos().size(), c.campos);
        // Reads the first field of the current row, which must be the row of nulls added for the
        // designer.
        EXPECT_TRUE(tabela->Valor(0).isNull());
    }
    const TConjuntoDados *rel = gerador.findChild<TConjuntoDados *>(QStringLiteral("TBM_ImpressaoRel"));
    EXPECT_EQ(rel->Campo(QStringLiteral("Selecionado")).Tipo, QMetaType::Bool);
}

// Switching between the register and a guide rebuilds TB_Dados each time,
// and the register's grid data set comes back after another tab moved it.
TEST_P(GeradorLayouts, TrocaDeAbaRefazTB_Dados)
{
    TGeradorLayouts gerador;
    gerador.Preparar();
    // The full column list of the register and its grid subset, both derived from the rows written
    // in SetUp: D010, D029 and D031 have no grid position and are missing from the second.
    const QStringList registro = {QStringLiteral("ID_EXECUCAO"), QStringLiteral("D001"), QStringLiteral("D010"),
                                  QStringLiteral("D019"), QStringLiteral("D029"), QStringLiteral("D031")};
    const QStringList grade = {QStringLiteral("ID_EXECUCAO"), QStringLiteral("D001"), QStringLiteral("D019")};
    // Already true after Preparar, before any kind has been asked for.
    EXPECT_EQ(gerlaytst_Campos(*gerador.TB_DadosGrid), grade);

    // The second round is the real test: it starts after kinds 7 and 20 have put other columns
    // into TB_Dados and TB_DadosGrid, and kind 5 must bring both back.
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        TDadosLayout dados = gerador.DadosDoTipo(5);
        EXPECT_EQ(gerlaytst_Nomes(dados), QStringList({QStringLiteral("TB_Dados"), QStringLiteral("TB_DadosGrid")}));
        EXPECT_EQ(gerlaytst_Campos(*gerador.TB_Dados), registro);
        EXPECT_EQ(gerlaytst_Campos(*gerador.TB_DadosGrid), grade);

        dados = gerador.DadosDoTipo(7);
        // Kind 7 puts the guide's columns into the same TB_Dados object the register used, so
        // DTPAGTO must appear and D001 must be gone.
        EXPECT_EQ(dados.Lista.first(), gerador.TB_Detalhes);
        EXPECT_TRUE(gerlaytst_Campos(*gerador.TB_Dados).contains(QStringLiteral("DTPAGTO")));
        EXPECT_FALSE(gerlaytst_Campos(*gerador.TB_Dados).contains(QStringLiteral("D001")));

        gerador.DadosDoTipo(20);
        // Here the grid data set is reduced to its key column, the state from which the next round
        // has to recover.
        EXPECT_EQ(gerlaytst_Campos(*gerador.TB_DadosGrid), QStringList({QStringLiteral("ID_EXECUCAO")}));
    }
    gerador.Fechar();
    EXPECT_FALSE(gerador.Query->Ativo());
}

// The instantiated suite is called Servidores/GeradorLayouts, so it stays apart from the plain
// test of the catalogue, which runs once and needs no server.
INSTANTIATE_TEST_SUITE_P(Servidores, GeradorLayouts, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
