/*
 * Exercises the data dictionary component against a test database, from the rows that describe a
 * table to the composed SELECT, the filter, the order, the record and the visible grid. A test
 * prepares dictionary rows and data, sets Table, KeyField and Options, and calls Activate. It then
 * reads the pieces of the statement through the macros and the rows through GridDataSet or
 * DataSet. Changes to the dictionary or the table come before Activate or LoadFields, which read
 * them. Answers of the filter dialog are supplied through a registered factory call, and messages
 * are collected in Dialogos. A second fixture uses the dictionary as a new database has it, and a
 * last test covers text helpers without a database.
 */
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DicionarioDados.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "Info.h"
#include "Parametros.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>

using namespace Dicionario;

namespace {

// The debt register described by four grid fields: two plain ones, the
// status through the internal table (as the upgrade leaves it) and the
// protest situation as an SQL detail (as the upgrade stores it, with IIF).
class DicionarioDados : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // D029 and D077 keep their seeded rows because these carry the internal table and the SQL
        // detail under test. The rest goes, so the grid's columns are exactly the four placed
        // below.
        Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_DADOS where TABELA = 'KOLT_LDivida' "
                                        "and NOME_CAMPO not in ('D029', 'D077')"));
        Campo(QStringLiteral("D000"), QStringLiteral("Código"), QStringLiteral("N"), QStringLiteral("0"), QStringLiteral("1"));
        Campo(QStringLiteral("D001"), QStringLiteral("Exercício"), QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("2"));
        // The seeded rows only get a place: with D000 at 1 and D001 at 2, the status comes third
        // and the protest fourth.
        Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set ORDEM_GRID = 3, APRESENTACAO = 3 "
                                        "where TABELA = 'KOLT_LDivida' and NOME_CAMPO = 'D029'"));
        Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set ORDEM_GRID = 4, APRESENTACAO = 4 "
                                        "where TABELA = 'KOLT_LDivida' and NOME_CAMPO = 'D077'"));
        // The protest detail selects from UVE_CLIENTES and joins the protest to it. With no client
        // row that sub-select would return nothing, and the column would be null instead of 'Sem
        // Protesto'.
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_CLIENTES")).toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura')"));
        // Debt 1 is open (status 0) and has no protest; debt 2 is settled (status 3) and gets one
        // below. Each description therefore has two different results to show.
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D029) values (1, '2023', 0)"));
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D029) values (2, '2024', 3)"));
        // The protest's own links (batch, person) are not what is shown here.
        for (const char *fk : {"FK01", "FK02", "FK03"})
            Banco().Executar(QStringLiteral("alter table KOLT_PROTESTO_DIVIDA drop constraint KOLT_PROTESTO_DIVIDA_%1")
                                 .arg(QLatin1String(fk)));
        // The protest belongs to debt 2 and leaves DT_RETORNO null, which the detail turns into
        // 'Aguardando Protesto'.
        Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA) "
                                        "values (1, 1, 2, 1)"));
        // Activation is left to the tests, since many of them change options, columns or
        // dictionary rows first.
        Dic.Table = QStringLiteral("KOLT_LDivida");
        Dic.KeyField = QStringLiteral("D000");
    }

    void TearDown() override
    {
        // Deactivates the component before the base fixture finishes with the database.
        Dic.Deactivate();
        TesteBanco::TearDown();
    }

    // Adds a dictionary row for the debt table. The arguments are pasted into the statement:
    // tipoDado and ordemGrid go in as bare numbers, and the texts must not contain apostrophes.
    // ordemGrid fills both ORDEM_GRID and APRESENTACAO. A further column needs extra and valores
    // together, each starting with its own comma, as in ", VALIDACAO" and ", 'D000 * 2'".
    void Campo(const QString &nome, const QString &rotulo, const QString &tipo, const QString &tipoDado,
               const QString &ordemGrid, const QString &extra = QString(), const QString &valores = QString())
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                        "TIPO_DADO, ORDEM_GRID, APRESENTACAO, TAMANHO, DECIMAIS%1) values ('KOLT_LDivida', "
                                        "'%2', '%3', '%4', %5, %6, %6, 10, 0%7)")
                             .arg(extra, nome, rotulo, tipo, tipoDado, ordemGrid, valores));
    }

    // Reads one piece of the grid's statement, so the grid must exist: call it only after an
    // activation that builds one.
    QString Macro(const QString &nome) { return Dic.Grade()->Macros.Condicao(nome); }
    QString Sql() { return Dic.GridDataSet()->SQL(); }
    // Makes the row of that debt current.
    bool IrPara(int divida)
    {
        // Goes row by row from the top. When the debt is not there, the last row visited stays
        // current and the result is false, so callers assert on it before reading values.
        TConjuntoDados &grade = *Dic.GridDataSet();
        for (int i = 0; i < grade.Quantidade(); ++i) {
            grade.IrPara(i);
            if (grade.Valor(QStringLiteral("D000")).toInt() == divida)
                return true;
        }
        return false;
    }

    // Collects the messages shown, so that tests can count them and compare title and text.
    TDialogosTeste Dialogos;
    TDicionario_Dados Dic;
};

// Follows one activation from the composed pieces to the values on screen.
TEST_P(DicionarioDados, ExemploDaDividaComposto)
{
    ASSERT_TRUE(Dic.Activate());
    // The stored columns end in a comma because VFields follows them in the select list. D077 is
    // missing here since it exists only as a sub-select.
    EXPECT_EQ(Macro(QStringLiteral("LFields")), QStringLiteral("A.D000, A.D001, A.D029, "));
    const QString protesto = QStringLiteral("(\r\nSELECT IIF(P.ID_DIVIDA IS NULL, 'Sem Protesto', IIF(P.DT_RETORNO IS NULL, "
                                            "'Aguardando Protesto', 'Protestada')) AS PROTESTO FROM UVE_CLIENTES LEFT JOIN "
                                            "KOLT_PROTESTO_DIVIDA P ON (P.ID_DIVIDA =  A.D000)) as D077L");
    // A description is named after its field plus "L". The status comes from the joined table TB1
    // and the protest from the sub-select, whose key is the grid's own A.D000.
    EXPECT_EQ(Macro(QStringLiteral("VFields")), QStringLiteral("TB1.DESCRICAO as D029L, ") + protesto);
    if (GetParam() == TServidorTeste::Firebird) {
        EXPECT_EQ(Macro(QStringLiteral("Tables")),
                  QStringLiteral("kolt_ldivida A \n Left Join UVE_TABELAS_INTERNAS TB1 on TB1.CHAVE = A.D029 and TB1.TIPO='STDIVIDA'"));
    }
    // With no competence and no filter set, the neutral condition fills both places, so the where
    // clause stays valid.
    EXPECT_EQ(Macro(QStringLiteral("Compet")), ct0Igual0);
    EXPECT_EQ(Macro(QStringLiteral("Filter")), ct0Igual0);
    EXPECT_EQ(Macro(QStringLiteral("Order")), QString());
    EXPECT_EQ(Macro(QStringLiteral("Limite")), QString());
    // LookupOrd is the place in the select list, counted from 1: the three stored columns come
    // first, so D029L is 4 and D077L is 5.
    EXPECT_EQ(Dic.GetFieldDef(QStringLiteral("D029"))->LookupOrd, 4);
    EXPECT_EQ(Dic.GetFieldDef(QStringLiteral("D077"))->LookupOrd, 5);

    TConjuntoDados &grade = *Dic.GridDataSet();
    EXPECT_EQ(grade.objectName(), QStringLiteral("TB_DadosGrid"));
    ASSERT_EQ(grade.Quantidade(), 2);
    EXPECT_EQ(grade.Campo(QStringLiteral("D001")).Rotulo, QStringLiteral("Exercício"));
    ASSERT_TRUE(IrPara(1));
    EXPECT_EQ(grade.Valor(QStringLiteral("D029L")).toString(), QStringLiteral("Em Aberto"));
    EXPECT_EQ(grade.Valor(QStringLiteral("D077L")).toString(), QStringLiteral("Sem Protesto"));
    ASSERT_TRUE(IrPara(2));
    EXPECT_EQ(grade.Valor(QStringLiteral("D029L")).toString(), QStringLiteral("Quitado"));
    EXPECT_EQ(grade.Valor(QStringLiteral("D077L")).toString(), QStringLiteral("Aguardando Protesto"));
    // The record follows the grid's row.
    EXPECT_EQ(Dic.DataSet()->Valor(QStringLiteral("D001")).toString(), QStringLiteral("2024"));
}

// Windows name the debt table in capitals; the seeded dictionary spells it
// mixed. Both find the same fields, and the filter composer lists them.
TEST_P(DicionarioDados, NomeDaTabelaSemDistinguirMaiusculas)
{
    Dic.Table = QStringLiteral("KOLT_LDIVIDA");
    ASSERT_TRUE(Dic.Activate());
    EXPECT_EQ(Macro(QStringLiteral("LFields")), QStringLiteral("A.D000, A.D001, A.D029, "));
    EXPECT_EQ(Dic.GridDataSet()->Quantidade(), 2);
    // Asserted before the next line follows the pointer.
    ASSERT_NE(Dic.GetFieldDef(QStringLiteral("D001")), nullptr);
    EXPECT_EQ(Dic.GetFieldDef(QStringLiteral("D001"))->Caption, QStringLiteral("Exercício"));
}

// A descriptive table's key is text: the grid shows the description of a
// code kept in a number column as of one kept in a text column.
TEST_P(DicionarioDados, CodigosDescritivosEmColunaNumericaEDeTexto)
{
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add CLASSE integer"));
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add FAIXA varchar(8)"));
    // Only debt 2 gets codes; debt 1 keeps nulls for the last check.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set CLASSE = 10, FAIXA = 'A1' where D000 = 2"));
    // Table 90 holds both '1' and '10', so a match on part of the code would give "Um" instead of
    // "Dez".
    for (const char *linha : {"(90, '1', 'Um')", "(90, '10', 'Dez')", "(91, 'A1', 'Primeira')"})
        Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values %1")
                             .arg(QLatin1String(linha)));
    // The additional column links the field to descriptive table 90; the field below is linked to
    // 91 in the same way.
    Campo(QStringLiteral("CLASSE"), QStringLiteral("Classe"), QStringLiteral("N"), QStringLiteral("1"), QStringLiteral("5"),
          QStringLiteral(", ASSOCIA_TABELA"), QStringLiteral(", '90'"));
    Campo(QStringLiteral("FAIXA"), QStringLiteral("Faixa"), QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("6"),
          QStringLiteral(", ASSOCIA_TABELA"), QStringLiteral(", '91'"));
    ASSERT_TRUE(Dic.Activate());
    TConjuntoDados &grade = *Dic.GridDataSet();
    ASSERT_TRUE(IrPara(2));
    EXPECT_EQ(grade.Valor(QStringLiteral("CLASSEL")).toString(), QStringLiteral("Dez"));
    EXPECT_EQ(grade.Valor(QStringLiteral("FAIXAL")).toString(), QStringLiteral("Primeira"));
    ASSERT_TRUE(IrPara(1));
    // A null code finds no description, yet the debt is still listed, as the successful IrPara(1)
    // shows: the description must not filter rows out.
    EXPECT_TRUE(grade.Valor(QStringLiteral("CLASSEL")).isNull());
}

TEST_P(DicionarioDados, SemCampoCodificadoEChaveUmaVez)
{
    // Without a grid order a field leaves the grid even though its dictionary row remains. This
    // also takes out the key D000, which the component then has to add itself.
    Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set ORDEM_GRID = null where TABELA = 'KOLT_LDivida' "
                                    "and NOME_CAMPO <> 'D001'"));
    // D001 is already in the grid through the dictionary, so only D010 is new.
    Dic.SetCamposAdicionais(QStringLiteral("D010, D001"));
    ASSERT_TRUE(Dic.Activate());
    // The key and the extra column outside the dictionary join the list once.
    EXPECT_EQ(Macro(QStringLiteral("LFields")), QStringLiteral("A.D001, A.D000, A.D010, "));
    // Without descriptions a named constant closes the list.
    EXPECT_EQ(Macro(QStringLiteral("VFields")), QStringLiteral("0 as SEM_DESCRICAO"));
    EXPECT_EQ(Dic.GridDataSet()->Quantidade(), 2);
}

TEST_P(DicionarioDados, ColunaExtraJaPresenteComoDescricao)
{
    // D029 is already selected as the stored code behind its description, so asking for it again
    // must not repeat the column.
    Dic.SetCamposAdicionais(QStringLiteral("D029"));
    ASSERT_TRUE(Dic.Activate());
    EXPECT_EQ(Macro(QStringLiteral("LFields")), QStringLiteral("A.D000, A.D001, A.D029, "));
}

TEST_P(DicionarioDados, FiltrosCombinados)
{
    ASSERT_TRUE(Dic.Activate());
    Dic.SetExternalFilter(QString());
    // An empty external filter still leaves a complete condition: the neutral term stands in for
    // it and is joined to another one by "and".
    EXPECT_EQ(Macro(QStringLiteral("Filter")), QStringLiteral("((0=0)) and (0=0)"));
    Dic.SetExternalFilter(QStringLiteral("A.D000 = 2"));
    // The new condition is followed by Refresh, which brings the grid to the one matching debt.
    Dic.Refresh();
    EXPECT_EQ(Dic.GridDataSet()->Quantidade(), 1);
    EXPECT_EQ(Dic.GetFilter(), QStringLiteral("(A.D000 = 2)"));

    // A stored condition of bare parentheses is no condition at all.
    TDicionario_Dados outro;
    outro.Table = Dic.Table;
    outro.KeyField = Dic.KeyField;
    // Put into the statement as it is, this text would be a syntax error. Activation has to drop
    // it and list both debts.
    outro.SetExternalFilter(QStringLiteral("(( ))"));
    ASSERT_TRUE(outro.Activate());
    EXPECT_EQ(outro.GridDataSet()->Quantidade(), 2);
}

TEST_P(DicionarioDados, FiltroCanceladoDeixaGradeVazia)
{
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &) {});
    Dic.Options = TDicionario_Dados::ddUseFilter;
    // The argument makes activation ask for the filter first, so the registered call must already
    // be in place.
    ASSERT_TRUE(Dic.Activate(true));
    // The registration is shared by the program, so it is removed before another test could
    // receive this answer.
    TFabrica<IDialogoFiltro>::Remover();
    // A cancelled filter turns into a condition that is false for each row. The grid opens empty
    // although two debts exist, instead of listing the whole register.
    EXPECT_EQ(Dic.InternalFilter(), ct0Igual1P);
    EXPECT_EQ(Dic.FilterObj()->Resultado, ct0Igual1P);
    EXPECT_EQ(Dic.GridDataSet()->Quantidade(), 0);
}

// Report mode builds only the data set of the placed fields, which then
// takes the condition and the order.
TEST_P(DicionarioDados, ModoRelatorio)
{
    Dic.Options = TDicionario_Dados::ddForReport | TDicionario_Dados::ddUseFilter;
    ASSERT_TRUE(Dic.Activate());
    // Report mode leaves no grid data set, so helpers such as Sql and IrPara, which dereference
    // it, cannot be used in this test.
    EXPECT_EQ(Dic.GridDataSet(), nullptr);
    ASSERT_NE(Dic.FilterObj(), nullptr);
    TConjuntoDados &relatorio = *Dic.DataSet();
    EXPECT_EQ(relatorio.objectName(), QStringLiteral("TB_Dados"));
    ASSERT_EQ(relatorio.Quantidade(), 2);
    EXPECT_GE(relatorio.IndiceCampo(QStringLiteral("D029L")), 0);
    // The order takes effect without a Refresh and leaves the first row current: exercise 2024
    // comes before 2023, so debt 2 is read next.
    Dic.SetOrder(QStringLiteral("D001 desc"));
    EXPECT_EQ(relatorio.Valor(QStringLiteral("D000")).toInt(), 2);
    EXPECT_EQ(relatorio.Valor(QStringLiteral("D077L")).toString(), QStringLiteral("Aguardando Protesto"));
    // The condition, unlike the order above, is followed by a Refresh before the rows are counted.
    Dic.SetExternalFilter(QStringLiteral("A.D000 = 1"));
    Dic.Refresh();
    ASSERT_EQ(relatorio.Quantidade(), 1);
    EXPECT_EQ(relatorio.Valor(QStringLiteral("D029L")).toString(), QStringLiteral("Em Aberto"));
    EXPECT_EQ(Dic.GetFilter(), QStringLiteral("(A.D000 = 1)"));
}

TEST_P(DicionarioDados, LimiteDeLinhasNoSQL)
{
    // Adds 23 debts to the two of the fixture, 25 in all, so a limit of 20 really cuts some off.
    for (int i = 3; i <= 25; ++i)
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D029) values (%1, '2024', 0)").arg(i));
    Dic.Options = TDicionario_Dados::ddUseFilter;
    ASSERT_TRUE(Dic.Activate());
    EXPECT_EQ(Dic.GridDataSet()->Quantidade(), 25);
    Dic.FilterObj()->Limite = 20;
    Dic.Refresh();
    // The limit must be the very end of the statement, after condition and order, and each server
    // has its own word for it.
    EXPECT_TRUE(Sql().endsWith(GetParam() == TServidorTeste::Firebird ? QStringLiteral(" rows 20")
                                                                       : QStringLiteral(" limit 20")))
        << Sql().toStdString();
    EXPECT_EQ(Dic.GridDataSet()->Quantidade(), 20);
}

TEST_P(DicionarioDados, OrdemPorNomeEPorPosicao)
{
    ASSERT_TRUE(Dic.Activate());
    Dic.SetOrder(QStringLiteral("D001 desc"));
    // The alias is added only in the statement: GetOrder below still returns the order as it was
    // given.
    EXPECT_EQ(Macro(QStringLiteral("Order")), QStringLiteral(" Order by A.D001 desc"));
    EXPECT_EQ(Dic.GridDataSet()->Valor(QStringLiteral("D000")).toInt(), 2);
    EXPECT_EQ(Dic.GetOrder(), QStringLiteral("D001 desc"));
    // A position in the select list goes without the alias, and is not
    // applied while composing.
    Dic.SetOrder(QStringLiteral(" Order by 4"));
    // Place 4 is D029L, after the three stored columns. Prefixing the number with "A." would not
    // be valid SQL.
    EXPECT_EQ(Macro(QStringLiteral("Order")), QStringLiteral(" Order by 4"));
    ASSERT_TRUE(Dic.Activate());
    EXPECT_EQ(Macro(QStringLiteral("Order")), QString());
}

TEST_P(DicionarioDados, LeituraDasLinhasDoDicionario)
{
    // Holds the awkward values on purpose: a null data type, a negative filter order and an empty
    // associated table.
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                                    "ORDEM_FILTRO, ASSOCIA_TABELA, MASCARA) values ('KOLT_LDivida', 'D010', 'Valor', 'N', null, "
                                    "-3, '', '#0.00')"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                                    "ORDEM_FILTRO) values ('KOLT_LDivida', 'D011', 'Aviso', 'N', 1, 0)"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                                    "ORDEM_FILTRO) values ('KOLT_LDivida', 'D012', 'Parcela', 'N', 0, 12)"));
    // Reads the dictionary rows alone; no data set is needed to check the field records.
    Dic.LoadFields();
    const FieldRecord *valor = Dic.GetFieldDef(QStringLiteral("D010"));
    ASSERT_NE(valor, nullptr);
    // The null type and the empty table number are both read as 0.
    EXPECT_EQ(valor->DataType, 0);
    // A filter order that is not positive, -3 here and 0 for D011, becomes 1999 and so falls
    // behind the numbered fields.
    EXPECT_EQ(valor->FilterOrder, 1999);
    // Ordem is a text key made of the order in four digits and the caption. The padding lets text
    // sorting follow the numbers: "0012Parcela" comes before "1999Valor". Fields with equal orders
    // are sorted by caption.
    EXPECT_EQ(valor->Ordem, QStringLiteral("1999Valor"));
    EXPECT_EQ(valor->DescID, 0);
    EXPECT_EQ(valor->Mask, QStringLiteral("#0.00"));
    EXPECT_EQ(Dic.GetFieldDef(QStringLiteral("D011"))->Ordem, QStringLiteral("1999Aviso"));
    EXPECT_EQ(Dic.GetFieldDef(QStringLiteral("D012"))->Ordem, QStringLiteral("0012Parcela"));

    // With a competence the per-competence rows are read, without the mask,
    // and a supplementary number narrows them.
    for (const char *linha : {"'2024', 0, 'Valor 2024'", "'2024', 1, 'Valor suplementar'", "'2023', 0, 'Valor 2023'"})
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_MESES (TABELA, NOME_CAMPO, COMPETENCIA, SUPLEMENTAR, "
                                        "DESCRICAO_CAMPO, TIPO, MASCARA) values ('KOLT_LDivida', 'D010', %1, 'N', '#0.00')")
                             .arg(QLatin1String(linha)));
    // Of the three rows, competence 2024 leaves two and supplementary number 1 leaves one.
    Dic.Compet = QStringLiteral("2024");
    Dic.Suplementar = QStringLiteral("1");
    Dic.LoadFields();
    ASSERT_EQ(Dic.FieldsList().size(), 1u);
    EXPECT_EQ(Dic.GetCaption(QStringLiteral("D010")), QStringLiteral("Valor suplementar"));
    // The row does store '#0.00', so an empty mask shows that it was not taken over.
    EXPECT_TRUE(Dic.GetFieldDef(QStringLiteral("D010"))->Mask.isEmpty());
}

TEST_P(DicionarioDados, TipoDesconhecidoRecusaAJanela)
{
    // Type X with data type 0 counts as a real field, so its unknown letter is an error.
    Campo(QStringLiteral("D099"), QStringLiteral("Errado"), QStringLiteral("X"), QStringLiteral("0"), QStringLiteral("9"));
    // A decoration of any letter is never part of the data set.
    Campo(QStringLiteral("D098"), QStringLiteral("Moldura"), QStringLiteral("Q"), QStringLiteral("5"), QStringLiteral("8"));
    // The decoration has the lower grid order, 8 against 9, and still the single message names
    // D099. The refusal leaves the component inactive and without a grid.
    EXPECT_FALSE(Dic.Activate());
    EXPECT_FALSE(Dic.Active());
    EXPECT_EQ(Dic.GridDataSet(), nullptr);
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.at(0).titulo, QStringLiteral("Erro de Dicionario Dados"));
    EXPECT_EQ(Dialogos.mensagens.at(0).texto, QStringLiteral("Tipo de campo incompativel: [X] Tabela [KOLT_LDivida] campo D099"));
}

// A column of the table of a type the pages cannot show (a boolean) keeps
// the window with pages closed, under its own message; without pages the
// grid opens all the same.
TEST_P(DicionarioDados, ColunaDeTipoIlegalRecusaAsPaginas)
{
    // The column is added to the table only, with no dictionary row: what refuses the pages is the
    // table's structure.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add TST_MARCA boolean"));
    Dic.ComPaginas = true;
    EXPECT_FALSE(Dic.Activate());
    EXPECT_FALSE(Dic.Active());
    EXPECT_EQ(Dic.DataSet(), nullptr);
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.at(0).titulo, QStringLiteral("Erro do Dicionário de Dados"));
    EXPECT_EQ(Dialogos.mensagens.at(0).texto, QStringLiteral("Tipo de Campo Ilegal"));

    // The same component is used again after the refusal, so a failed activation must not block a
    // later one.
    Dic.ComPaginas = false;
    ASSERT_TRUE(Dic.Activate());
    EXPECT_EQ(Dic.GridDataSet()->Quantidade(), 2);
    // Still the one message of the first attempt: opening without pages adds none.
    EXPECT_EQ(Dialogos.mensagens.size(), 1);
}

TEST_P(DicionarioDados, CalculadoESimNaoNosTextosDaGrade)
{
    Campo(QStringLiteral("D011"), QStringLiteral("Ajuizada"), QStringLiteral("L"), QStringLiteral("0"), QStringLiteral("5"));
    // Data type 3 takes its value from the expression in VALIDACAO, so D012 is twice the key: 4
    // for debt 2 and 2 for debt 1.
    Campo(QStringLiteral("D012"), QStringLiteral("Dobro"), QStringLiteral("N"), QStringLiteral("3"), QStringLiteral("6"),
          QStringLiteral(", VALIDACAO"), QStringLiteral(", 'D000 * 2'"));
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D011 = 1 where D000 = 2"));
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D011 = 0 where D000 = 1"));
    ASSERT_TRUE(Dic.Activate());
    TConjuntoDados &grade = *Dic.GridDataSet();
    ASSERT_TRUE(IrPara(2));
    const int linha = grade.Linha();
    EXPECT_EQ(grade.Valor(QStringLiteral("D012")).toDouble(), 4.0);
    // data() gives the text the grid displays, where the stored 1 appears as "Sim".
    EXPECT_EQ(grade.data(grade.index(linha, grade.IndiceCampo(QStringLiteral("D011")))).toString(), QStringLiteral("Sim"));
    EXPECT_EQ(grade.Campo(QStringLiteral("D012")).Rotulo, QStringLiteral("Dobro"));
    ASSERT_TRUE(IrPara(1));
    EXPECT_EQ(grade.data(grade.index(grade.Linha(), grade.IndiceCampo(QStringLiteral("D011")))).toString(), QStringLiteral("Não"));
    EXPECT_EQ(grade.Valor(QStringLiteral("D012")).toDouble(), 2.0);
}

TEST_P(DicionarioDados, CamposDoFiltro)
{
    // D019 text, D010 memo (never offered), D011 yes/no (offered by the engine only).
    Campo(QStringLiteral("D019"), QStringLiteral("Inscrição"), QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("5"));
    Campo(QStringLiteral("D010"), QStringLiteral("Observação"), QStringLiteral("M"), QStringLiteral("0"), QStringLiteral("6"));
    Campo(QStringLiteral("D011"), QStringLiteral("Ajuizada"), QStringLiteral("L"), QStringLiteral("0"), QStringLiteral("7"));
    Dic.Options = TDicionario_Dados::ddUseFilter;
    ASSERT_TRUE(Dic.Activate());
    // Keyed by caption, since the name of an SQL detail is its whole sub-select.
    QHash<QString, TCampoFiltro> campos;
    for (const TCampoFiltro &c : Dic.FilterObj()->Campos())
        campos.insert(c.DescricaoCampo, c);
    EXPECT_FALSE(campos.contains(QStringLiteral("Observação")));
    EXPECT_EQ(campos.value(QStringLiteral("Ajuizada")).NomeCampo, QStringLiteral("A.D011"));
    // The coded field points to an external table under its own name, from which its choices come.
    EXPECT_EQ(campos.value(QStringLiteral("Situação")).TabelaExterna, QStringLiteral("D029"));
    EXPECT_TRUE(campos.value(QStringLiteral("Protesto")).NomeCampo.startsWith(QStringLiteral("(\r\nSELECT IIF")));
    EXPECT_TRUE(campos.value(QStringLiteral("Protesto")).NomeCampo.contains(QStringLiteral("(P.ID_DIVIDA =  A.D000)")));
    // A condition on the SQL detail runs the sub-select for each row.
    const QString condicao = campos.value(QStringLiteral("Protesto")).NomeCampo + QStringLiteral(" = 'Sem Protesto'");
    // Plays the clerk accepting the filter: the button is set to 1 and the finished condition is
    // handed back. The text is captured by value, so the call does not depend on the local
    // variable.
    TFabrica<IDialogoFiltro>::RegistrarChamada([condicao](TConstrutorDeFiltro &f) {
        f.AcaoBotao = 1;
        f.LinhaRetornoSQL = condicao;
    });
    EXPECT_TRUE(Dic.FilterExecute());
    TFabrica<IDialogoFiltro>::Remover();
    // Debt 2 has a protest, so only debt 1 meets the condition.
    ASSERT_EQ(Dic.GridDataSet()->Quantidade(), 1);
    EXPECT_EQ(Dic.GridDataSet()->Valor(QStringLiteral("D000")).toInt(), 1);

    QObject dono;
    TConstrutorDeFiltro direto;
    // Fills a builder straight from the dictionary, without the component. The names come without
    // the "A." alias, and the yes/no field is left out as well as the memo.
    dicEncherFiltro(QStringLiteral("KOLT_LDivida"), direto, &dono, QString(), false);
    QStringList nomes;
    for (const TCampoFiltro &c : direto.Campos())
        nomes.append(c.NomeCampo);
    EXPECT_TRUE(nomes.contains(QStringLiteral("D019")));
    EXPECT_FALSE(nomes.contains(QStringLiteral("D011")));
    EXPECT_FALSE(nomes.contains(QStringLiteral("D010")));

    // Called twice to show that a repeated call does not add the field again.
    AdicionarFiltroVinculo(direto);
    AdicionarFiltroVinculo(direto);
    EXPECT_EQ(std::count_if(direto.Campos().begin(), direto.Campos().end(),
                            [](const TCampoFiltro &c) { return c.NomeCampo == QStringLiteral("a.vinculo_esocial"); }),
              1);
}

TEST_P(DicionarioDados, GradeDaJanela)
{
    // The layout files go to a temporary folder, so the test neither reads nor overwrites a real
    // layout. The previous path is put back at the end.
    QTemporaryDir pasta;
    const QString caminho = Info.Caminho;
    Info.Caminho = pasta.path();
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add ATIVO char(1)"));
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set ATIVO = 'S'"));
    Dic.SetCamposAdicionais(QStringLiteral("ATIVO"));
    {
        TGradeKolt grade;
        // The assembler is tied to the component and the grid before activation; Montar comes
        // after it, once there are columns to arrange.
        TGradeDicionario montagem(Dic, grade, QStringLiteral("F_Divida"));
        ASSERT_TRUE(Dic.Activate());
        montagem.Montar();
        EXPECT_EQ(grade.property("Tag").toInt(), -1);
        QStringList visiveis;
        // Walks the header by visual position and translates each one to its column, because the
        // expected list is the order seen on screen.
        for (int v = 0; v < grade.horizontalHeader()->count(); ++v) {
            const int coluna = grade.horizontalHeader()->logicalIndex(v);
            if (!grade.isColumnHidden(coluna))
                visiveis.append(grade.model()->headerData(coluna, Qt::Horizontal).toString());
        }
        // Six columns are selected but four are shown: one of the two status columns, code and
        // description, and the additional ATIVO stay hidden.
        EXPECT_EQ(visiveis, (QStringList{QStringLiteral("Código"), QStringLiteral("Exercício"), QStringLiteral("Situação"),
                                         QStringLiteral("Protesto")}));
        // A hidden column keeps its index, title and display text, so 'S' still reads "Sim".
        const int ativo = grade.IndiceColuna(QStringLiteral("ATIVO"));
        ASSERT_GE(ativo, 0);
        EXPECT_TRUE(grade.isColumnHidden(ativo));
        EXPECT_EQ(grade.model()->headerData(ativo, Qt::Horizontal).toString(), QStringLiteral("Situação"));
        EXPECT_EQ(grade.TextoExibido(grade.model()->index(0, ativo)), QStringLiteral("Sim"));
        grade.resize(640, 160);
        // The picture is saved for viewing only; its name carries the server so that the runs do
        // not overwrite each other.
        grade.grab().save(QDir(PastaImagensTeste()).filePath(
            QStringLiteral("GradeDicionario_%1.png").arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));

        // A title clicked twice sorts descending, a third time ascending;
        // a description column sorts by its place in the select list.
        const int exercicio = grade.IndiceColuna(QStringLiteral("D001"));
        // Emitting the signal stands in for a mouse click on the title. The first click sorts
        // ascending, so exercise 2023, debt 1, comes first.
        emit grade.horizontalHeader()->sectionClicked(exercicio);
        EXPECT_EQ(Dic.GridDataSet()->Valor(QStringLiteral("D000")).toInt(), 1);
        emit grade.horizontalHeader()->sectionClicked(exercicio);
        EXPECT_EQ(Dic.GridDataSet()->Valor(QStringLiteral("D000")).toInt(), 2);
        EXPECT_TRUE(Dic.GetOrder().contains(QStringLiteral("desc"), Qt::CaseInsensitive));
        emit grade.horizontalHeader()->sectionClicked(exercicio);
        EXPECT_EQ(Dic.GridDataSet()->Valor(QStringLiteral("D000")).toInt(), 1);
        emit grade.horizontalHeader()->sectionClicked(grade.IndiceColuna(QStringLiteral("D029L")));
        // ATIVO stands among the stored columns, so the description is 5th.
        EXPECT_EQ(Dic.Grade()->Macros.Condicao(QStringLiteral("Order")), QStringLiteral(" Order by 5"));

        // One empty menu and one that already has 20 entries: the items are added to the first,
        // while the second must stay as it is.
        QMenu curto, longo;
        for (int i = 0; i < 20; ++i)
            longo.addAction(QString::number(i));
        montagem.AcrescentarItensCabecalho(curto);
        montagem.AcrescentarItensCabecalho(longo);
        ASSERT_EQ(curto.actions().size(), 3);
        EXPECT_EQ(curto.actions().at(0)->objectName(), QStringLiteral("mniSepMenu"));
        EXPECT_EQ(curto.actions().at(2)->text(), QStringLiteral("Salvar configuração"));
        EXPECT_EQ(longo.actions().size(), 20);
        // Assembling the grid has already written the default layout, while the clerk's own file
        // appears only after saving.
        EXPECT_TRUE(QFileInfo::exists(montagem.ArquivoPadrao()));
        EXPECT_FALSE(QFileInfo::exists(montagem.ArquivoUsuario()));

        // The clerk's layout, saved from the menu, is what the next
        // activation shows.
        grade.setColumnWidth(exercicio, 177);
        // Action 2 is the save item checked above. It must run before the new activation, which
        // would otherwise have no stored width to bring back.
        curto.actions().at(2)->trigger();
        ASSERT_TRUE(Dic.Activate());
        montagem.Montar();
        // The column is looked up again, since the activation may have rebuilt the columns.
        EXPECT_EQ(grade.columnWidth(grade.IndiceColuna(QStringLiteral("D001"))), 177);
    }
    Info.Caminho = caminho;
}

// The debt register is large: its grid reads a page of the size the
// setting gives, in an order that ends in the key, and finds a row far
// down through the server.
TEST_P(DicionarioDados, RegistroGrandeLidoPorPaginas)
{
    // Seven more debts, all of exercise 2025, make nine. Their equal exercise matters for the last
    // check.
    for (int divida = 3; divida <= 9; ++divida)
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D029) values (%1, '2025', 0)").arg(divida));
    // Updates the page size when the setting exists and creates it with the same value when the
    // update reports failure. It has to be in place before Activate.
    if (!ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("PAGGRADE"), QStringLiteral("2")))
        NovoParametro(QStringLiteral("KOLT"), QStringLiteral("PAGGRADE"), QStringLiteral("Linhas"), QStringLiteral("N"), 5,
                      0, QStringLiteral("2"), QStringLiteral("S"), QString(), QString(), QString(), QString());
    ASSERT_TRUE(Dic.Activate());
    TConjuntoDados &grade = *Dic.GridDataSet();
    EXPECT_EQ(grade.LinhasPorPagina(), 2);
    // Only the first page of two rows has been read, while Quantidade below gives the full count
    // of nine.
    EXPECT_EQ(grade.QuantidadeLida(), 2);
    EXPECT_TRUE(Sql().contains(QStringLiteral("Order by A.D000")));
    EXPECT_EQ(grade.Quantidade(), 9);
    ASSERT_TRUE(grade.Localizar(QStringLiteral("D000"), 9));
    // Rows count from 0, so the last of nine is row 8.
    EXPECT_EQ(grade.Linha(), 8);
    EXPECT_EQ(grade.Valor(QStringLiteral("D029L")).toString(), QStringLiteral("Em Aberto"));
    // Fewer than nine rows read means the search did not load everything on its way down.
    EXPECT_LT(grade.QuantidadeLida(), 9);
    // An order chosen by the clerk ends in the key too.
    Dic.SetOrder(QStringLiteral("D001 desc"));
    EXPECT_TRUE(Sql().contains(QStringLiteral("Order by A.D001 desc, A.D000")));
    grade.Primeiro();
    // Debts 3 to 9 tie on exercise 2025, and the key added to the order settles which one comes
    // first. Without it the pages could repeat or miss rows.
    EXPECT_EQ(grade.Valor(QStringLiteral("D000")).toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Servidores, DicionarioDados, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The debt register as a new database describes it, nothing added: the key
// named by the dictionary's row of the table, the grid's columns and the
// filter's fields (what the formula run and the macros open).
class DicionarioBancoNovo : public TesteBanco
{
protected:
    // The same order as in the fixture above: the component first, the database after.
    void TearDown() override
    {
        Dic.Deactivate();
        TesteBanco::TearDown();
    }

    TDialogosTeste Dialogos;
    TDicionario_Dados Dic;
};

// Here D001 holds the module and D004 the year, and the captions are those of the seeded
// dictionary, so renaming a seeded field breaks this test.
TEST_P(DicionarioBancoNovo, CadastroDeDividasListadoEFiltrado)
{
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D019, D004, D010, D029) "
                                    "values (1, 'IPTU', '0101', '2024', 150.5, 0)"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D019, D004, D010, D029) "
                                    "values (2, 'PONF', '0202', '2025', 80, 3)"));
    Dic.Table = QStringLiteral("KOLT_LDivida");
    // The table name is compared in capitals because its spelling varies, and trimmed() removes
    // any padding around the key's name.
    Dic.KeyField = Banco().Valor(QStringLiteral("select CAMPO_CHAVE from UVE_DICIONARIO_TABELAS "
                                                "where upper(TABELA) = 'KOLT_LDIVIDA'")).toString().trimmed();
    Dic.Options = TDicionario_Dados::ddUseFilter;
    ASSERT_EQ(Dic.KeyField, QStringLiteral("D000"));
    ASSERT_TRUE(Dic.Activate());
    // No message means that every seeded field of the table was accepted.
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());

    TConjuntoDados &grade = *Dic.GridDataSet();
    ASSERT_EQ(grade.Quantidade(), 2);
    EXPECT_EQ(grade.Campo(QStringLiteral("D000")).Rotulo, QStringLiteral("Ref. da Dívida"));
    EXPECT_EQ(grade.Campo(QStringLiteral("D019")).Rotulo, QStringLiteral("Inscrição Origem"));
    // Searches by key, as no order was set that would fix the row of debt 2.
    for (int i = 0; i < grade.Quantidade(); ++i) {
        grade.IrPara(i);
        if (grade.Valor(QStringLiteral("D000")).toInt() == 2) {
            EXPECT_EQ(grade.Valor(QStringLiteral("D029L")).toString(), QStringLiteral("Quitado"));
        }
    }

    // Maps each caption to the name a condition needs, so the test can build one from the label a
    // clerk would see.
    QHash<QString, QString> campos;
    for (const TCampoFiltro &c : Dic.FilterObj()->Campos())
        campos.insert(c.DescricaoCampo, c.NomeCampo);
    for (const char *rotulo : {"Ref. da Dívida", "Inscrição Origem", "Módulo de Origem", "Ano", "Valor Atualizado",
                               "Situação", "Data da Dívida"}) {
        SCOPED_TRACE(rotulo);
        EXPECT_TRUE(campos.contains(QString::fromUtf8(rotulo)));
    }
    const QString condicao = campos.value(QStringLiteral("Módulo de Origem")) + QStringLiteral(" = 'PONF'");
    // Accepts the filter with the module condition, which only debt 2 ('PONF') meets.
    TFabrica<IDialogoFiltro>::RegistrarChamada([condicao](TConstrutorDeFiltro &f) {
        f.AcaoBotao = 1;
        f.LinhaRetornoSQL = condicao;
    });
    EXPECT_TRUE(Dic.FilterExecute());
    TFabrica<IDialogoFiltro>::Remover();
    ASSERT_EQ(grade.Quantidade(), 1);
    EXPECT_EQ(grade.Valor(QStringLiteral("D000")).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Servidores, DicionarioBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// Plain functions, so there is no fixture and the test runs once, not per server.
TEST(DicionarioTextos, SubstituicaoSemDiferencaDeCaixa)
{
    // The replacement contains the searched text: ":x" turns into ":xx" once per match and is not
    // searched again. The capital X is matched too.
    EXPECT_EQ(ReplaceStrNoCase(QStringLiteral("a:X b:x"), QStringLiteral(":x"), QStringLiteral(":xx")),
              QStringLiteral("a:xx b:xx"));
    // Elements count from 0, so 2 is the third one; an index past the end gives an empty text
    // instead of failing.
    EXPECT_EQ(ElementoParametros(QStringLiteral("CHAVE;DESCRICAO;TIPO='X'"), 2), QStringLiteral("TIPO='X'"));
    EXPECT_EQ(ElementoParametros(QStringLiteral("a;b"), 5), QString());
    // A null value counts as type 0, so a dictionary row without a type needs no check of its own.
    EXPECT_EQ(TipoCampo(QVariant()), 0);
    EXPECT_EQ(TipoCampo(18), 2);
    EXPECT_TRUE(SomenteExibicao(18));
    EXPECT_EQ(CodigoAcesso(QStringLiteral("X")), 5);
    EXPECT_EQ(CodigoAcesso(QStringLiteral("N")), 0);
    EXPECT_EQ(MarcaObrigatorio(QStringLiteral("I")), 4);
    EXPECT_EQ(FiltroCadastro(QStringLiteral("p"), QStringLiteral("S")).endsWith(QStringLiteral(" and (p.vinculo_esocial = 2 )")), true);
}

} // namespace
