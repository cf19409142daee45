/*
 * Checks the conditions built from a declared field, an operator number and a value: their SQL
 * text, their shown form and the rows they find on the test servers. SetUp creates and fills two
 * tables, declares the fields on Construtor and ties the lookup to Pessoas. A test then wraps
 * Construtor in TDeclaracoesFiltro, calls Montar and compares the returned piece. Encontrados runs
 * the piece's LinhaSQL as a real where clause, so text that looks right but selects the wrong rows
 * still fails. Expected rows are literal id lists, so they depend on the values SetUp inserts.
 */
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FiltroAtual.h"
#include "PacoteDados.h"

#include "ValoresTeste.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// The fields of the fixture table FILTRO_PESSOAS (alias TD, or "a" for the
// sub-dictionary field) as a window declares them.
enum : int { cNome = 1, cNasc, cValor, cAtiva, cSub, cLogico, cPessoa };

// The order of the AddCampos calls must follow the enum above, because the tests pass its values
// to GetCampo: the first call is cNome = 1 and the seventh is cPessoa = 7. A field inserted in the
// middle shifts the numbers after it.
void tcond_Declarar(TConstrutorDeFiltro &construtor)
{
    construtor.AddCampos(QStringLiteral("NOME"), QStringLiteral("Nome"), u'C', 60, 0, QStringLiteral("nil"),
                         QStringLiteral("ecNormal"));
    construtor.AddCampos(QStringLiteral("NASC"), QStringLiteral("Nascimento"), u'D', 0, 0, QString(),
                         QStringLiteral("ecNormal"));
    construtor.AddCampos(QStringLiteral("VALOR"), QStringLiteral("Valor"), u'N', 10, 2, QStringLiteral("nil"),
                         QStringLiteral("ecNormal"));
    // The value table named here is filled by the AddTabela calls at the end, and the two are
    // joined only by the name "Tbl_Ativa".
    construtor.AddCampos(QStringLiteral("TD.ATIVA"), QStringLiteral("Ativa"), u'C', 1, 0, QStringLiteral("Tbl_Ativa"),
                         QStringLiteral("ecNormal"));
    // The extra last argument names the table that holds the complement, which makes this the
    // sub-dictionary field.
    construtor.AddCampos(QStringLiteral("X_DIC.VALOR"), QStringLiteral("Complemento"), u'C', 20, 0,
                         QStringLiteral("nil"), QStringLiteral("ecNormal"), QStringLiteral("FILTRO_SUB"));
    // The same column as cAtiva, declared a second time as yes/no, so that one stored letter is
    // tested both through a value table and through a logical value.
    construtor.AddCampos(QStringLiteral("TD.ATIVA"), QStringLiteral("Ativa (S/N)"), u'L', 1, 0, QStringLiteral("nil"),
                         QStringLiteral("ecNormal"));
    construtor.AddCampos(QStringLiteral("TD.ID"), QStringLiteral("Pessoa"), u'N', 5, 0, QStringLiteral("Lkp_Pessoa"),
                         QStringLiteral("ecNormal"));
    // The shown text comes first and the stored one last: a condition on "Sim" has to come out as
    // TD.ATIVA ='S'.
    construtor.AddTabela(QStringLiteral("Tbl_Ativa"), QStringLiteral("Sim"), u'C', QStringLiteral("S"));
    construtor.AddTabela(QStringLiteral("Tbl_Ativa"), QStringLiteral("Não"), u'C', QStringLiteral("N"));
}

// Sets only the text; the other members keep their defaults.
TValorFiltro tcond_Texto(const QString &texto)
{
    TValorFiltro valor;
    valor.Texto = texto;
    return valor;
}

TValorFiltro tcond_Data(const QDate &data)
{
    TValorFiltro valor;
    valor.Data = data;
    return valor;
}

class Condicoes : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The program's connection reads dates month first on PostgreSQL.
        for (const QString &ajuste : TDialeto::DaConexao(AliasPadrao).AjustesDaSessao())
            Banco().Executar(ajuste);
        // NASC is a timestamp, not a plain date, so a condition on a day has to cover its hours.
        Banco().Executar(QStringLiteral("create table FILTRO_PESSOAS (ID integer not null primary key, "
                                        "REFERENCIAL integer, NOME varchar(60), NASC timestamp, VALOR double precision, "
                                        "ATIVA char(1))"));
        Banco().Executar(QStringLiteral("create table FILTRO_SUB (REF_ORIGEM integer, VALOR varchar(20), "
                                        "ATIVO integer, ID_USUARIO integer, DT_ALTERACAO timestamp)"));
        // Position i becomes ID i + 1, and the expected lists rely on it. The names carry what
        // could break a quoted literal or a pattern: apostrophes, parentheses, a percent sign, an
        // underscore, a backslash, comment marks, accents and the euro sign.
        const QStringList nomes{QStringLiteral("DA SILVA"), QStringLiteral("DA SÍLVA"), QStringLiteral("O'BRIEN"),
                                QStringLiteral("JOAO (FILHO)"), QStringLiteral("a'b"),  QStringLiteral("100%"),
                                QStringLiteral("x_y"),         QStringLiteral("c:\\d"), QStringLiteral("1;--"),
                                QStringLiteral("ação €")};
        // The other columns are derived from i. For i = 1 the row has ID 2, REFERENCIAL 102, 5
        // March 2024 at 10:00, VALOR 3.0 and ATIVA 'N'. The days repeat every three rows, so 5
        // March belongs to ids 2, 5 and 8, and odd ids hold 'S'.
        for (int i = 0; i < nomes.size(); ++i) {
            TConsulta c(AliasPadrao);
            c.Preparar(QStringLiteral("insert into FILTRO_PESSOAS (ID, REFERENCIAL, NOME, NASC, VALOR, ATIVA) "
                                      "values (:I, :R, :N, :D, :V, :A)"));
            c.Vincular(QStringLiteral("I"), i + 1);
            c.Vincular(QStringLiteral("R"), 100 + i + 1);
            c.Vincular(QStringLiteral("N"), nomes[i]);
            c.Vincular(QStringLiteral("D"), QDateTime(QDate(2024, 3, 4 + i % 3), QTime(10, 0)));
            c.Vincular(QStringLiteral("V"), 1.5 * (i + 1));
            c.Vincular(QStringLiteral("A"), i % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N"));
            c.Executar();
        }
        // Row 2's current complement is "AZUL"; row 3's only in a superseded version.
        Banco().Executar(QStringLiteral("insert into FILTRO_SUB values (102, 'AZUL', 1, null, null)"));
        // The first column refers to REFERENCIAL, not to ID: 103 is row 3. The third column,
        // ATIVO, is 2 here and 1 in the row above, and it is what tells the two versions apart.
        Banco().Executar(QStringLiteral("insert into FILTRO_SUB values (103, 'AZUL', 2, 5, '01/02/2024')"));
        tcond_Declarar(Construtor);
        Pessoas.DefinirConexao(AliasPadrao);
        Pessoas.DefinirSQL(QStringLiteral("select ID, NOME from FILTRO_PESSOAS order by NOME"));
        // The lookup shows NOME and yields ID as a number, so choosing O'BRIEN has to produce
        // TD.ID =3 rather than a comparison of names.
        Construtor.AddLookUp(QStringLiteral("Lkp_Pessoa"), QStringLiteral("NOME"), QStringLiteral("ID"), u'N', &Pessoas);
    }

    // The ids of the fixture rows the condition finds.
    QList<int> Encontrados(const QString &condicao, const QString &apelido = QStringLiteral("TD"))
    {
        TConsulta c(AliasPadrao);
        // The two-argument arg() replaces both places in one pass, so percent signs inside the
        // condition are not taken for placeholders. The alias has to be the one the piece was
        // written with, and the sort lets the ids be compared with ascending literals.
        c.Preparar(QStringLiteral("select %1.ID from FILTRO_PESSOAS %1 where %2 order by 1").arg(apelido, condicao));
        c.Executar();
        QList<int> ids;
        while (c.Proximo())
            ids.append(c.Valor(0).toInt());
        return ids;
    }

    TConstrutorDeFiltro Construtor;
    TConjuntoDados Pessoas;   // the rows of the lookup "Lkp_Pessoa"
};

// One condition from the field, the operator and the value to the rows it
// finds, with the pieces that tell the servers apart.
TEST_P(Condicoes, CasosDeCondicao)
{
    // One row of the table below. The initialisers are positional, so the order of the members
    // matters.
    struct Caso {
        const char *nome;
        int campo;
        // The number is read according to the field's type: 6 is "is null" on the date field but
        // "in" on the numeric one.
        int operador;
        TValorFiltro valor;
        QString peca;          // part of the row's piece ("" : not checked)
        QString pecaPostgres;  // the same on PostgreSQL, when it differs
        QList<int> ids;
        QList<int> idsPostgres;   // when the server finds others
    };
    TValorFiltro lista;
    lista.Lista = QStringList{QStringLiteral("O'BRIEN"), QStringLiteral("x_y")};
    TValorFiltro numero;
    numero.Numero = 4.5;
    TValorFiltro numeros;
    // "4.50" has to reach the statement as 4.5, which shows that the items are converted and not
    // copied as text.
    numeros.Lista = QStringList{QStringLiteral("-3"), QStringLiteral("1.5"), QStringLiteral("4.50")};
    TValorFiltro nao;
    nao.Sim = false;
    // Day and month differ and both are below 13, so a swapped order would give another valid date
    // and find other rows.
    const QDate dia(2024, 3, 5);
    // A null pecaPostgres means that both servers share the piece, and an empty idsPostgres that
    // they share the rows. The first case differs in both: PostgreSQL strips accents and finds 'DA
    // SÍLVA' too, {1, 2}, while the other finds {1}. For the numeric case, VALOR is 1.5 times the
    // ID, so >= 4.5 starts at row 3.
    const QList<Caso> casos{
        {"contenha", cNome, 7, tcond_Texto(QStringLiteral("SILVA")), QStringLiteral("NOME  Like '%SILVA%'"),
         QStringLiteral("lower(unaccent(NOME ))  Like '%silva%'"), {1}, {1, 2}},
        {"aspas", cNome, 0, tcond_Texto(QStringLiteral("O'BRIEN")), QStringLiteral("'O''BRIEN'"),
         QStringLiteral("'o''brien'"), {3}, {}},
        {"parenteses no valor", cNome, 0, tcond_Texto(QStringLiteral("JOAO (FILHO)")),
         QStringLiteral("NOME ='JOAO (FILHO)'"), QStringLiteral("'joao (filho)'"), {4}, {}},
        {"aspa so", cNome, 0, tcond_Texto(QStringLiteral("a'b")), QString(), QString(), {5}, {}},
        {"porcento", cNome, 0, tcond_Texto(QStringLiteral("100%")), QString(), QString(), {6}, {}},
        {"sublinhado", cNome, 0, tcond_Texto(QStringLiteral("x_y")), QString(), QString(), {7}, {}},
        {"barra invertida", cNome, 0, tcond_Texto(QStringLiteral("c:\\d")), QString(), QString(), {8}, {}},
        {"comentario", cNome, 0, tcond_Texto(QStringLiteral("1;--")), QString(), QString(), {9}, {}},
        {"acentos e euro", cNome, 0, tcond_Texto(QStringLiteral("ação €")), QString(), QString(), {10}, {}},
        {"termina com", cNome, 8, tcond_Texto(QStringLiteral("LVA")), QStringLiteral("'%LVA'"), QStringLiteral("'%lva'"),
         {1, 2}, {}},
        {"lista de textos", cNome, 14, lista, QStringLiteral(" in ('O''BRIEN','x_y')"),
         QStringLiteral(" in ('o''brien','x_y')"), {3, 7}, {}},
        {"vazio", cNome, 12, {}, QStringLiteral("NOME  is null "), QString(), {}, {}},
        {"data igual",
         cNasc,
         0,
         tcond_Data(dia),
         QStringLiteral(" between '03/05/2024 00:00:00' and '03/05/2024 23:59:59'"),
         QString(),
         {2, 5, 8},
         {}},
        {"data maior", cNasc, 1, tcond_Data(dia), QStringLiteral(" > '03/05/2024 23:59:59'"), QString(), {3, 6, 9}, {}},
        {"data menor ou igual", cNasc, 5, tcond_Data(dia), QStringLiteral(" <= '03/05/2024 23:59:59'"), QString(),
         {1, 2, 4, 5, 7, 8, 10}, {}},
        {"data nula", cNasc, 6, {}, QStringLiteral("NASC  is null"), QString(), {}, {}},
        {"lista de numeros", cValor, 6, numeros, QStringLiteral("VALOR  in (-3,1.5,4.5)"), QString(), {1, 3}, {}},
        {"numero", cValor, 4, numero, QStringLiteral("VALOR >=4.5"), QString(), {3, 4, 5, 6, 7, 8, 9, 10}, {}},
        {"tabela de valores", cAtiva, 0, tcond_Texto(QStringLiteral("Sim")), QStringLiteral("TD.ATIVA ='S'"), QString(),
         {1, 3, 5, 7, 9}, {}},
        {"lookup", cPessoa, 0, tcond_Texto(QStringLiteral("O'BRIEN")), QStringLiteral("TD.ID =3"), QString(), {3}, {}},
        {"lookup preenchido", cPessoa, 3, {}, QStringLiteral("TD.ID  IS NOT NULL "), QString(),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
        {"logico nao", cLogico, 0, nao, QStringLiteral("TD.ATIVA ='N'"), QString(), {2, 4, 6, 8, 10}, {}},
    };
    const TDeclaracoesFiltro declaracoes(Construtor);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TPecaFiltro peca = declaracoes.Montar(Construtor.GetCampo(c.campo), c.operador, c.valor);
        // isNull, not isEmpty, decides the fallback: a null string takes the common piece, while
        // an empty but non-null one would switch the text check off for PostgreSQL.
        const QString esperada = Postgres() && !c.pecaPostgres.isNull() ? c.pecaPostgres : c.peca;
        if (!esperada.isEmpty()) {
            EXPECT_TRUE(peca.LinhaSQL.contains(esperada)) << peca.LinhaSQL.toStdString();
        }
        // An empty list falls back to ids, so this table cannot express a case that finds rows
        // elsewhere and none on PostgreSQL.
        const QList<int> ids = Postgres() && !c.idsPostgres.isEmpty() ? c.idsPostgres : c.ids;
        EXPECT_EQ(Encontrados(peca.LinhaSQL), ids) << peca.LinhaSQL.toStdString();
    }
}

// A list of numbers is built and read back item by item as numbers; an
// item that is not one refuses the condition, from the clerk's values or
// from a stored row's shown value.
TEST_P(Condicoes, ListaDeNumeros)
{
    const TDeclaracoesFiltro declaracoes(Construtor);
    const TCampoFiltro valor = Construtor.GetCampo(cValor);
    TValorFiltro lista;
    lista.Lista = QStringList{QStringLiteral("-3"), QStringLiteral("1.5")};
    // Operator 7 is the negated list: only row 1 holds 1.5 and no row holds -3, so rows 2 to 10
    // remain.
    const TPecaFiltro peca = declaracoes.Montar(valor, 7, lista);
    EXPECT_EQ(peca.ValorSQL, QStringLiteral("(-3,1.5)"));
    EXPECT_EQ(peca.ValorApresentacao, QStringLiteral("(-3,1.5)"));
    EXPECT_EQ(Encontrados(peca.LinhaSQL), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The way back: the shown text "(-3,1.5)" is split again into the same two items that built
    // it.
    EXPECT_EQ(declaracoes.ValorDaPeca(valor, 7, peca.ValorApresentacao).Lista, lista.Lista);

    // The second list would close the parenthesis and add its own condition if items were pasted
    // in as text.
    for (const QStringList &itens : {QStringList{QStringLiteral("1"), QStringLiteral("x")},
                                     QStringList{QStringLiteral("1) or (1=1")}}) {
        SCOPED_TRACE(itens.join(u'|').toStdString());
        TValorFiltro recusado;
        recusado.Lista = itens;
        EXPECT_THROW(declaracoes.Montar(valor, 6, recusado), EErroConversao);
    }
    // These go in as already shown text. "(3;15)" is refused because a semicolon does not separate
    // items, so "3;15" is one item and not a number.
    for (const QString &mostrado : {QStringLiteral("(1,x)"), QStringLiteral("(1) or (1=1)"), QStringLiteral("(3;15)")}) {
        SCOPED_TRACE(mostrado.toStdString());
        EXPECT_THROW(declaracoes.ValorDaPeca(valor, 6, mostrado), EErroConversao);
    }
}

// The number a condition shows is rounded as every amount is, to the
// field's decimals; the statement keeps the number typed.
TEST_P(Condicoes, NumeroMostradoArredondado)
{
    const TDeclaracoesFiltro declaracoes(Construtor);
    for (const TValorExibido &c : ValoresExibidos()) {
        SCOPED_TRACE(c.Nome);
        TValorFiltro numero;
        numero.Numero = c.Valor;
        // VALOR is declared with two decimals, hence the comparison with DuasCasas.
        const TPecaFiltro peca = declaracoes.Montar(Construtor.GetCampo(cValor), 4, numero);
        EXPECT_EQ(peca.ValorApresentacao, QString::fromUtf8(c.DuasCasas));
    }
}

// A sub-dictionary field is tested in the current row of its table, and the
// piece closes the sub-select with the server's one-row limit.
TEST_P(Condicoes, CampoDeSubdicionario)
{
    const TDeclaracoesFiltro declaracoes(Construtor);
    const TPecaFiltro peca
        = declaracoes.Montar(Construtor.GetCampo(cSub), 0, tcond_Texto(QStringLiteral("AZUL")));
    EXPECT_EQ(peca.FlagDic, 1);
    // The closing parentheses belong to the piece itself, so it can be placed in a where clause as
    // it stands.
    EXPECT_TRUE(peca.LinhaSQL.endsWith(QStringLiteral(" )) "))) << peca.LinhaSQL.toStdString();
    EXPECT_TRUE(peca.LinhaSQL.contains(Postgres() ? QStringLiteral(" limit 1") : QStringLiteral(" rows 1")));
    // The piece refers to the outer table as "a", so the query has to use that alias. Row 2
    // matches through REFERENCIAL 102; row 3 has the same text but only with ATIVO 2, and stays
    // out.
    EXPECT_EQ(Encontrados(peca.LinhaSQL, QStringLiteral("a")), QList<int>{2});
}

// Runs the whole suite once for each server ServidoresDeTeste returns, which is why the tests
// branch on Postgres().
INSTANTIATE_TEST_SUITE_P(Servidores, Condicoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
