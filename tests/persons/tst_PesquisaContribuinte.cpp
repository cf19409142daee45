/*
 * Tests the taxpayer search from the typed text to the chosen person, with plain tests for the
 * text rules and parameterised ones that run on each test database server. ClassificarPesquisa
 * sorts the text into nothing, too short, document or name, and the database tests pass digits to
 * Pesquisar or a name to PesquisarNome, which refill the list that Lista gives. The tests store
 * persons with direct SQL, search, then read the list back through helpers that move its current
 * row. That row is also what ValidarSelecaoContribuinte judges, so the list must be placed on a
 * person before the selection rules are tried. The last tests load the chosen person's record with
 * CarregarDadosPessoa.
 */
#include "PessoasTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DadosPessoa.h"
#include "DialogosTeste.h"
#include "FuncoesDatas.h"
#include "PesquisaContribuinte.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

// What the search box's text asks for.
TEST(ClassificarPesquisa, DigitosSaoDocumentoLetrasSaoNome)
{
    // One row of the table below: the text as typed and the classification it must give. Digitos
    // is filled for documents alone; the other kinds must leave it empty.
    struct Caso {
        const char *nome;
        QString texto;
        TClassePesquisa::TTipo tipo;
        QString digitos;
    };
    // The cases sit at the limits of each kind. Blanks around the text do not count, so " ab " has
    // two characters and is too short, while "123" is already a document. One inner space or one
    // letter turns short digits into a name. Fourteen characters mixing digits and letters are a
    // CNPJ, raised to capitals, but fourteen letters without a digit are a name.
    const Caso casos[] = {
        {"vazio", QStringLiteral("   "), TClassePesquisa::Total, QString()},
        {"dois caracteres", QStringLiteral(" ab "), TClassePesquisa::Curta, QString()},
        {"dois digitos", QStringLiteral("12"), TClassePesquisa::Curta, QString()},
        {"tres digitos", QStringLiteral("123"), TClassePesquisa::Documento, QStringLiteral("123")},
        {"cpf pontuado", QStringLiteral("111.444.777-35"), TClassePesquisa::Documento, QStringLiteral("11144477735")},
        {"cnpj pontuado", QStringLiteral("11.222.333/0001-81"), TClassePesquisa::Documento,
         QStringLiteral("11222333000181")},
        {"nome", QStringLiteral("SILVA"), TClassePesquisa::Nome, QString()},
        {"digitos e letra", QStringLiteral("123a"), TClassePesquisa::Nome, QString()},
        {"digitos com espaco", QStringLiteral("111 444"), TClassePesquisa::Nome, QString()},
        {"cnpj com letras", QStringLiteral("12.ABC.345/01DE-35"), TClassePesquisa::Documento,
         QStringLiteral("12ABC34501DE35")},
        {"cnpj com letras minusculas", QStringLiteral("12abc34501de35"), TClassePesquisa::Documento,
         QStringLiteral("12ABC34501DE35")},
        {"quatorze letras", QStringLiteral("ABCDEFGHIJKLMN"), TClassePesquisa::Nome, QString()},
    };
    for (const Caso &c : casos) {
        // The checks are shared by all the cases, so the trace puts the case's name into a failure
        // message.
        SCOPED_TRACE(c.nome);
        const TClassePesquisa classe = ClassificarPesquisa(c.texto);
        EXPECT_EQ(classe.Tipo, c.tipo);
        EXPECT_EQ(classe.Digitos, c.digitos);
        // The text loses its outer blanks whatever the kind, so the "vazio" case must come back
        // with an empty Texto.
        EXPECT_EQ(classe.Texto, c.texto.trimmed());
    }
}

TEST(PesquisaContribuinte, MensagemDoQueNaoFoiEncontrado)
{
    // The result is 1 for a CPF, 0 for a CNPJ and -1 for what is neither, such as twelve digits or
    // no text at all.
    EXPECT_EQ(TPesquisaContribuinte::TipoDocNaoEncontrado(QStringLiteral("11144477735")), 1);
    EXPECT_EQ(TPesquisaContribuinte::TipoDocNaoEncontrado(QStringLiteral("11222333000181")), 0);
    EXPECT_EQ(TPesquisaContribuinte::TipoDocNaoEncontrado(QStringLiteral("123456789012")), -1);
    EXPECT_EQ(TPesquisaContribuinte::TipoDocNaoEncontrado(QString()), -1);

    // The two spaces before "para" are expected: with aPesqTodos the kind between them is empty.
    // The typed text is trimmed but keeps its punctuation, and the last argument, 1 for a CPF,
    // brings the offer of a new record.
    EXPECT_EQ(TPesquisaContribuinte::MensagemNaoEncontrado(aPesqTodos, QStringLiteral(" 111.444.777-35 "), false, 1),
              QStringLiteral("Não foi encontrado nenhum Contribuinte  para a pesquisa: 111.444.777-35\r\r"
                             "Para um novo cadastro com referência ao documento informado clique em Ok."));
    // The third argument says that the link filter was on, which adds the hint to repeat the
    // search without it. With -1 there is no document to register, so the offer is left out.
    EXPECT_EQ(TPesquisaContribuinte::MensagemNaoEncontrado(aPesqPessoaJuridica, QStringLiteral("SOUZA"), true, -1),
              QStringLiteral("Não foi encontrado nenhum Contribuinte pessoa jurídica para a pesquisa: SOUZA\r\r"
                             "Para mais resultados, repita a pesquisa com a opção\r"
                             "\"Somente exibir pessoas vinculadas aos tributos\" desmarcada."));
    // Without a typed text the sentence ends at "pesquisa", with no colon, and neither hint
    // follows.
    EXPECT_EQ(TPesquisaContribuinte::MensagemNaoEncontrado(aPesqPessoaFisica, QString(), false, -1),
              QStringLiteral("Não foi encontrado nenhum Contribuinte pessoa física para a pesquisa"));
}

// Stores persons by plain SQL, so a test can set up states such as a unified taxpayer or a person
// with no taxpayer row. Ids and Coluna both move the list's current row; a test that depends on
// that row must place it again afterwards.
class TestePesquisaContribuinte : public TTestePessoas
{
protected:
    // A person stored row by row: kind 2 gets a natural row with the CPF,
    // kind 1 a legal row with the CNPJ; ativo -1 leaves it without
    // taxpayer row; codigo 0 without code.
    void Pessoa(int id, int tipo, const QString &nome, const QString &documento = QString(), int ativo = 1,
                int codigo = 0)
    {
        // The natural or legal row takes the person's own id as its key, and the person row
        // repeats it in the matching column. The other column is null, and both are null for kinds
        // such as 0 and 3.
        const QString fisica = tipo == 2 ? QString::number(id) : QStringLiteral("null");
        const QString juridica = tipo == 1 ? QString::number(id) : QStringLiteral("null");
        // The natural or legal row goes in before the person row, which names it by id.
        if (tipo == 2)
            Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (%1, '%2')")
                                 .arg(id)
                                 .arg(documento));
        if (tipo == 1)
            Banco().Executar(
                QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (%1, '%2')")
                    .arg(id)
                    .arg(documento));
        // The name becomes an SQL literal, so its quotes are doubled: D'ÁVILA is sent as D''ÁVILA.
        // It must not hold a percent sign followed by a digit, because the later arg calls would
        // take that for a place marker. The document goes into CD_ESPECIAL for kind 3 only; for
        // kind 0 it is not stored.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, "
                                        "ID_PESSOA_FISICA, ID_PESSOA_JURIDICA, CD_ESPECIAL) values (%1, %2, '%3', %4, %5, %6)")
                             .arg(id)
                             .arg(tipo)
                             .arg(QString(nome).replace(u'\'', QStringLiteral("''")))
                             .arg(fisica, juridica)
                             .arg(tipo == 3 ? u'\'' + documento + u'\'' : QStringLiteral("null")));
        // ATIVO takes the number as given, so 0 makes an inactive taxpayer and 3 a unified one. A
        // missing code is stored as null rather than 0.
        if (ativo >= 0)
            Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) "
                                            "values (%1, %2, %3)")
                                 .arg(id)
                                 .arg(ativo)
                                 .arg(codigo > 0 ? QString::number(codigo) : QStringLiteral("null")));
    }

    // Walks the whole list and returns the ids in its order, so comparing them directly also
    // checks the sorting by name. The walk leaves the list at its end.
    static QList<int> Ids(TPesquisaContribuinte &pesquisa)
    {
        QList<int> ids;
        TConjuntoDados &lista = pesquisa.Lista();
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
            ids << lista.Valor(QStringLiteral("ID_PESSOA")).toInt();
        return ids;
    }
    // Runs the same checks with LUV_CREDOR as a table or as a view. It must exist before the
    // search object is made, since TemCredor is asked right after the construction.
    void ConferirCredor(bool comoVisao)
    {
        Pessoa(1, 2, QStringLiteral("A CREDOR"), QStringLiteral("11111111111"));
        Pessoa(3, 2, QStringLiteral("C NADA"), QStringLiteral("33333333333"));
        if (comoVisao) {
            // The view offers ID_PESSOA alone, without the ID_CREDOR that the table has, so the
            // search may rely on no other column of LUV_CREDOR.
            Banco().Executar(QStringLiteral("create view LUV_CREDOR (ID_PESSOA) as select ID_PESSOA from YEV_CREDOR"));
            Banco().Executar(QStringLiteral("insert into YEV_CREDOR (ID_CREDOR, ID_PESSOA) values (1, 1)"));
        } else {
            Banco().Executar(QStringLiteral("create table LUV_CREDOR (ID_CREDOR integer not null, ID_PESSOA integer)"));
            Banco().Executar(QStringLiteral("insert into LUV_CREDOR (ID_CREDOR, ID_PESSOA) values (1, 1)"));
        }
        TPesquisaContribuinte comCredor;
        EXPECT_TRUE(comCredor.TemCredor());
        EXPECT_TRUE(comCredor.Lista().Campo(QStringLiteral("CREDOR")).Visivel);
        // The second argument is a condition in which CREDOR counts as a number, 1 or 0. The list
        // shows the same column as "Sim" or "Não", which the next checks read.
        comCredor.Pesquisar(QString(), QStringLiteral(" CREDOR = 1"), QString());
        EXPECT_EQ(Ids(comCredor), (QList<int>{1}));
        comCredor.Pesquisar(QString(), QString(), QString());
        EXPECT_EQ(Coluna(comCredor, 1, QStringLiteral("CREDOR")), QStringLiteral("Sim"));
        EXPECT_EQ(Coluna(comCredor, 3, QStringLiteral("CREDOR")), QStringLiteral("Não"));
    }
    // Places the list on the person before reading the column. A person who is not listed fails
    // the test at the first check, but does not stop it.
    static QString Coluna(TPesquisaContribuinte &pesquisa, int id, const QString &campo)
    {
        EXPECT_TRUE(pesquisa.Lista().Localizar(QStringLiteral("ID_PESSOA"), id));
        return pesquisa.Lista().Valor(campo).toString();
    }
};

// Digits find a part of a CPF, CNPJ or special code, or exactly a person
// id or a taxpayer code; the document shows laid into its mask.
TEST_P(TestePesquisaContribuinte, DigitosAchamDocumentosECodigos)
{
    // Each person can be reached by "123" in one way: 123 by id, 5 by taxpayer code, 6 by part of
    // the CPF 11231231234 and 8 by part of the special code X0123. Person 9 has code 1234, which
    // contains 123 but is not equal to it, so he must stay out. The initials A to F fix the
    // expected order.
    Pessoa(123, 2, QStringLiteral("A PESSOA 123"), QStringLiteral("99999999999"));
    Pessoa(5, 2, QStringLiteral("B CODIGO 123"), QStringLiteral("88888888888"), 1, 123);
    Pessoa(6, 2, QStringLiteral("C CPF COM 123"), QStringLiteral("11231231234"));
    Pessoa(7, 1, QStringLiteral("D EMPRESA"), QStringLiteral("11222333000181"));
    Pessoa(8, 3, QStringLiteral("E ESPECIAL"), QStringLiteral("X0123"));
    Pessoa(9, 2, QStringLiteral("F NENHUM"), QStringLiteral("77777777777"), 1, 1234);

    TPesquisaContribuinte pesquisa;
    pesquisa.Pesquisar(QString(), QString(), QStringLiteral("123"));
    EXPECT_EQ(Ids(pesquisa), (QList<int>{123, 5, 6, 8}));
    EXPECT_EQ(Coluna(pesquisa, 6, QStringLiteral("DOCUMENTO")), QStringLiteral("112.312.312-34"));
    // A special code has no mask and leaves the document column empty, although it was the code
    // that matched.
    EXPECT_EQ(Coluna(pesquisa, 8, QStringLiteral("DOCUMENTO")), QString());

    // Pesquisar receives the document already stripped, so ClassificarPesquisa takes the dots,
    // slash and dash out first, leaving 11222333000181.
    pesquisa.Pesquisar(QString(), QString(), ClassificarPesquisa(QStringLiteral("11.222.333/0001-81")).Digitos);
    EXPECT_EQ(Ids(pesquisa), (QList<int>{7}));
    EXPECT_EQ(Coluna(pesquisa, 7, QStringLiteral("DOCUMENTO")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(Coluna(pesquisa, 7, QStringLiteral("ENTIDADE")), QStringLiteral("Pessoa Jurídica"));

    // A CNPJ with letters is found whole, shown in its mask.
    Pessoa(10, 1, QStringLiteral("G EMPRESA NOVA"), QStringLiteral("12ABC34501DE35"));
    // The small letters are raised by ClassificarPesquisa, which is what makes them meet the
    // stored 12ABC34501DE35.
    pesquisa.Pesquisar(QString(), QString(), ClassificarPesquisa(QStringLiteral("12.abc.345/01de-35")).Digitos);
    EXPECT_EQ(Ids(pesquisa), (QList<int>{10}));
    EXPECT_EQ(Coluna(pesquisa, 10, QStringLiteral("DOCUMENTO")), QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(TPesquisaContribuinte::TipoDocNaoEncontrado(QStringLiteral("12ABC34501DE35")), 0);
    // Only the last check digit differs from the number above, and that is enough for the text to
    // count as no CNPJ.
    EXPECT_EQ(TPesquisaContribuinte::TipoDocNaoEncontrado(QStringLiteral("12ABC34501DE36")), -1);

        // Too long for the integer comparisons: only the document parts, no error.
    pesquisa.Pesquisar(QString(), QString(), QStringLiteral("123456789012345678901234567890"));
    EXPECT_TRUE(Ids(pesquisa).isEmpty());
    // Eleven nines are also above 2147483647, the largest 32-bit integer, and the CPF must still
    // be found.
    pesquisa.Pesquisar(QString(), QString(), QStringLiteral("99999999999"));
    EXPECT_EQ(Ids(pesquisa), (QList<int>{123}));

    // Nothing at all: every taxpayer, by name.
    pesquisa.Pesquisar(QString(), QString(), QString());
    EXPECT_EQ(Ids(pesquisa), (QList<int>{123, 5, 6, 7, 8, 9, 10}));
}

// A register that holds two principal (and two delivery) addresses for one
// person still lists the person once, with the lowest of each role.
TEST_P(TestePesquisaContribuinte, DoisEnderecosPrincipaisUmaLinha)
{
    Pessoa(1, 2, QStringLiteral("A DOIS ENDERECOS"), QStringLiteral("11111111111"));
    Pessoa(2, 2, QStringLiteral("B UM ENDERECO"), QStringLiteral("22222222222"));
    // The higher id of each pair goes in first, 12 before 11 and 14 before 13, so the expected
    // street cannot come from the order of insertion. Person 2 has one row that serves both roles.
    const char *const enderecos[] = {
        "(12, 1, 1, 0, 'RUA SEGUNDA')", "(11, 1, 1, 0, 'RUA PRIMEIRA')", "(14, 1, 0, 1, 'RUA ENTREGA B')",
        "(13, 1, 0, 1, 'RUA ENTREGA A')", "(15, 2, 1, 1, 'RUA UNICA')",
    };
    for (const char *valores : enderecos)
        Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA, "
                                        "DS_LOGRADOURO) values %1")
                             .arg(QLatin1String(valores)));

    TPesquisaContribuinte pesquisa;
    pesquisa.Pesquisar(QString(), QString(), QString());
    // Joining every principal address with every delivery one would list person 1 four times, two
    // by two.
    EXPECT_EQ(Ids(pesquisa), (QList<int>{1, 2}));
    EXPECT_EQ(Coluna(pesquisa, 1, QStringLiteral("DS_LOGRADOURO")), QStringLiteral("RUA PRIMEIRA"));
    EXPECT_EQ(Coluna(pesquisa, 2, QStringLiteral("DS_LOGRADOURO")), QStringLiteral("RUA UNICA"));
    // The document search must keep to one row per person as well, not only the search without
    // text.
    pesquisa.Pesquisar(QString(), QString(), QStringLiteral("11111111111"));
    EXPECT_EQ(Ids(pesquisa), (QList<int>{1}));
}

// Names compare in capitals with the accents folded, on both servers;
// what is typed is bound, so quotes and LIKE wildcards are plain
// characters.
TEST_P(TestePesquisaContribuinte, NomeComAspasECuringasNaoEscapa)
{
    // The stored names differ in case and accents on purpose, so both the column and the typed
    // text have to be folded before they can match.
    Pessoa(1, 2, QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("52998224725"));
    Pessoa(2, 2, QStringLiteral("Maria da Silva"), QStringLiteral("11144477735"));
    Pessoa(3, 2, QStringLiteral("ana da Sílva"), QStringLiteral("22222222222"));
    Pessoa(4, 1, QStringLiteral("CEM POR CENTO 100% LTDA"), QStringLiteral("11222333000181"));

    struct TCaso {
        const char *texto;
        QList<int> ids;
    };
    // As wildcards, "%" would find all four persons and "_A" every name with a character before an
    // A. As plain characters the first finds only the name holding "100%" and the second none. The
    // text with the drop command is likewise just a name that nobody has.
    const TCaso casos[] = {
        {"Maria", {2}},
        {"MARIA", {2}},
        {"maria", {2}},
        {"maría", {2}},
        {"SILVA", {2, 3}},
        {"sílva", {2, 3}},
        {"joao d'avila", {1}},
        {"D'ÁVILA", {1}},
        {"%", {4}},
        {"_A", {}},
        {"x'; drop table ROJ_PESSOA; --", {}},
    };
    TPesquisaContribuinte pesquisa;
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.texto);
        // The literals are bytes in UTF-8; reading them as such keeps the accents that the folding
        // has to deal with.
        pesquisa.PesquisarNome(QString::fromUtf8(c.texto));
        QList<int> ids = Ids(pesquisa);
        // The list comes by name, which puts "ana da Sílva" (3) before "Maria da Silva" (2).
        // Sorting the ids leaves only the matches to be compared.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    // Four rows still in the table show that the drop command was searched for and not run.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ROJ_PESSOA")).toInt(), 4);
}

// On PostgreSQL an index fits the name's comparison: with the table scan
// ruled out, the server still answers it through the index.
TEST_P(TestePesquisaContribuinte, IndiceDoNomeServeAPesquisa)
{
    if (!Postgres())
        GTEST_SKIP() << "no index of Firebird serves a text searched inside a column";
    // On a table this small the planner would prefer to read it whole. The setting makes that look
    // very costly, so the index appears in the plan if it fits the condition. It belongs to the
    // session, so the explain must run on the same connection.
    Banco().Executar(QStringLiteral("set enable_seqscan = off"));
    // EXPLAIN cannot be prepared: the value goes into the text, as a literal.
    QSqlQuery plano(QSqlDatabase::database(AliasPadrao));
    // The condition is taken from CondicaoNome and not copied, so a change there that no longer
    // fits the index fails here. Without a plan there is nothing to examine, hence the assertion
    // that ends the test.
    ASSERT_TRUE(plano.exec(QStringLiteral("explain select p.ID_PESSOA from ROJ_PESSOA p where ")
                           + QString(TPesquisaContribuinte::CondicaoNome())
                                 .replace(QStringLiteral(":NOME_PESQUISA"), QStringLiteral("'%MARIA%'"))))
        << plano.lastError().text().toStdString();
    // The plan comes as one line of text per row, and the index may be named on any of them, so
    // they are joined before the search.
    QStringList linhas;
    while (plano.next())
        linhas << plano.value(0).toString();
    // Puts the session's planner setting back before the check, so that a failed expectation does
    // not leave it changed.
    Banco().Executar(QStringLiteral("reset enable_seqscan"));
    EXPECT_TRUE(linhas.join(u'\n').contains(QStringLiteral("roj_pessoa_nome_busca"))) << linhas.join(u'\n').toStdString();
}

// Unified taxpayers never show; inactive ones do; the kind restriction
// holds for every kind of search.
TEST_P(TestePesquisaContribuinte, UnificadosNuncaETipoRestringe)
{
    // All five documents begin with 111444, so the document search alone would find everyone.
    // Person 3 is left out as unified (ATIVO 3) and person 5 for having no taxpayer row. The order
    // 1, 4, 2 is that of the names ATIVA, EMPRESA, INATIVA.
    Pessoa(1, 2, QStringLiteral("ATIVA"), QStringLiteral("11144477735"));
    Pessoa(2, 2, QStringLiteral("INATIVA"), QStringLiteral("11144477000"), 0);
    Pessoa(3, 2, QStringLiteral("UNIFICADA"), QStringLiteral("11144477001"), 3);
    Pessoa(4, 1, QStringLiteral("EMPRESA"), QStringLiteral("11144477000181"));
    Pessoa(5, 2, QStringLiteral("SEM CONTRIBUINTE"), QStringLiteral("11144477002"), -1);

    TPesquisaContribuinte todos;
    todos.Pesquisar(QString(), QString(), QStringLiteral("111444"));
    EXPECT_EQ(Ids(todos), (QList<int>{1, 4, 2}));

    // The kind is given once, when the object is made, and must hold both for digits and for
    // names.
    TPesquisaContribuinte juridicas(aPesqPessoaJuridica);
    juridicas.Pesquisar(QString(), QString(), QStringLiteral("111444"));
    EXPECT_EQ(Ids(juridicas), (QList<int>{4}));
    // ATIVA is part of two stored names, ATIVA and INATIVA, but both are natural persons, so a
    // search for legal ones must come back empty.
    juridicas.PesquisarNome(QStringLiteral("ATIVA"));
    EXPECT_TRUE(Ids(juridicas).isEmpty());

    TPesquisaContribuinte fisicas(aPesqPessoaFisica);
    // The first argument is a ready SQL condition, where C stands for the taxpayer row. It takes
    // the inactive person 2 out of the natural ones, leaving 1.
    fisicas.Pesquisar(QStringLiteral("(C.ATIVO = 1)"), QString(), QString());
    EXPECT_EQ(Ids(fisicas), (QList<int>{1}));
}

// The link filter reads only the modules installed; a partner of a
// business is always tied.
TEST_P(TestePesquisaContribuinte, FiltroDeVinculoSoDosModulosInstalados)
{
    Pessoa(1, 2, QStringLiteral("DEVEDOR NO LIVRO"), QStringLiteral("11111111111"));
    Pessoa(2, 2, QStringLiteral("DONO DE IMOVEL"), QStringLiteral("22222222222"));
    Pessoa(3, 2, QStringLiteral("SOCIO"), QStringLiteral("33333333333"));
    Pessoa(4, 2, QStringLiteral("TITULAR DE EMPRESA"), QStringLiteral("44444444444"));
    Pessoa(5, 2, QStringLiteral("SEM VINCULO"), QStringLiteral("55555555555"));
    // Two debt rows carry person 1 in D066, and the person must still be listed once.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D066) values (1, 1)"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D011, D066) values (2, 1, 1)"));
    // Person 2 is tied only through a property and person 4 only through a business. Neither may
    // show while the module concerned is not in UVE_MODULOS, although the rows exist.
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001) values (1, '1', 2)"));
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M012) values (1, '1', 4)"));
    // The partner row ties person 3 to business 1, and this tie counts without any module
    // registered.
    Banco().Executar(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO) "
                                    "values (1, 1, 3, '2020-01-01 00:00:00')"));

    TPesquisaContribuinte pesquisa;
    // The filter is set before Pesquisar, which is what applies it to the list.
    pesquisa.SetSomenteVinculados(true);
    pesquisa.Pesquisar(QString(), QString(), QString());
    EXPECT_EQ(Ids(pesquisa), (QList<int>{1, 3}));

    // A module installed after the window was made counts at the next one.
    Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO, VERSAO) values ('PONF', 'ISS', '1')"));
    pesquisa.Pesquisar(QString(), QString(), QString());
    EXPECT_EQ(Ids(pesquisa), (QList<int>{1, 3}));
    // The first object keeps the modules it already knew and goes on listing 1 and 3. A new one
    // sees PONF and adds person 4, the holder of the business; person 2 stays out, as no property
    // module was registered.
    TPesquisaContribuinte depois;
    depois.SetSomenteVinculados(true);
    depois.Pesquisar(QString(), QString(), QString());
    EXPECT_EQ(Ids(depois), (QList<int>{1, 3, 4}));
}

// "Prestador" holds an active business; "Credor" is a creditor of the
// finance module, a column only when its table or view is there. The
// composer compares them with 1 ("Sim") and 0 ("Não").
TEST_P(TestePesquisaContribuinte, CredorEPrestador)
{
    Pessoa(1, 2, QStringLiteral("A CREDOR"), QStringLiteral("11111111111"));
    Pessoa(2, 1, QStringLiteral("B PRESTADOR"), QStringLiteral("11222333000181"));
    Pessoa(3, 2, QStringLiteral("C NADA"), QStringLiteral("33333333333"));
    Pessoa(4, 1, QStringLiteral("D EMPRESA BAIXADA"), QStringLiteral("44444444000144"));
    // Two active businesses: one row still.
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M005) values (1, '1', 2, 'S')"));
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M005) values (2, '2', 2, 'S')"));
    // M005 'N' marks a closed business, so person 4 has a business row and still must not count as
    // "Prestador".
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M005) values (3, '3', 4, 'N')"));

    {
        // There is no LUV_CREDOR at this point, so the column is hidden and TemCredor is false.
        TPesquisaContribuinte semCredor;
        EXPECT_FALSE(semCredor.TemCredor());
        EXPECT_FALSE(semCredor.Lista().Campo(QStringLiteral("CREDOR")).Visivel);
        semCredor.Pesquisar(QString(), QStringLiteral(" PRESTADOR = 1"), QString());
        EXPECT_EQ(Ids(semCredor), (QList<int>{2}));
        // A condition on CREDOR is still accepted without the creditor table. It counts as 0 for
        // everybody, so asking for 1 finds nobody instead of failing.
        semCredor.Pesquisar(QString(), QStringLiteral(" CREDOR = 1"), QString());
        EXPECT_TRUE(Ids(semCredor).isEmpty());
        // No stored name is exactly PRESTADOR, so the name test holds for all four and PRESTADOR =
        // 0 alone decides. The quoted word puts the column's name inside a literal, where it must
        // not disturb the condition.
        semCredor.Pesquisar(QString(), QStringLiteral(" PRESTADOR = 0 AND TD.NOME_RAZAO <> 'PRESTADOR'"), QString());
        EXPECT_EQ(Ids(semCredor), (QList<int>{1, 3, 4}));
        semCredor.Pesquisar(QString(), QString(), QString());
        EXPECT_EQ(Ids(semCredor), (QList<int>{1, 2, 3, 4}));
        EXPECT_EQ(Coluna(semCredor, 2, QStringLiteral("PRESTADOR")), QStringLiteral("Sim"));
        EXPECT_EQ(Coluna(semCredor, 4, QStringLiteral("PRESTADOR")), QStringLiteral("Não"));
    }

}

// The creditor table of the finance module, as a table or as a view.
TEST_P(TestePesquisaContribuinte, CredorComoTabela)
{
    // The table and the view share the name LUV_CREDOR, so a single test could not create both.
    ConferirCredor(false);
}
TEST_P(TestePesquisaContribuinte, CredorComoVisao)
{
    ConferirCredor(true);
}

// The checks before a row is chosen: each refusal thrown with its title,
// both broken rules in one.
TEST_P(TestePesquisaContribuinte, RegrasDaSelecao)
{
    // Kind 0 is the migrated person, stored with neither a natural nor a legal row. Person 4 is
    // both migrated and inactive and breaks the two rules at once.
    Pessoa(1, 2, QStringLiteral("ATIVA"), QStringLiteral("11111111111"));
    Pessoa(2, 2, QStringLiteral("INATIVA"), QStringLiteral("22222222222"), 0);
    Pessoa(3, 0, QStringLiteral("MIGRADA"), QString());
    Pessoa(4, 0, QStringLiteral("MIGRADA INATIVA"), QString(), 0);

    TPesquisaContribuinte pesquisa;
    // Records the dialogs shown during the test; the check after the loop requires that there be
    // none, since the refusals have to arrive as exceptions.
    TDialogosTeste dialogos;
    // No search has been made yet, so the list has no row to choose and the choice is refused
    // whatever the flags.
    const auto vazia = Lancado<ERecusa>(
        [&] { ValidarSelecaoContribuinte(QStringLiteral("Consultar"), pesquisa.Lista(), false, false); });
    ASSERT_TRUE(vazia.has_value());
    EXPECT_EQ(vazia->Mensagem(), QStringLiteral("Nenhum registro selecionado"));
    pesquisa.Pesquisar(QString(), QString(), QString());

    const QString migracao = QStringLiteral("Usuário com tipo inválido para a seleção: Migração");
    const QString inativo = QStringLiteral("Usuário inativo não pode ser selecionado!");
    // An empty mensagem marks a case that must be accepted, with esperado as the person's id. In a
    // refused case esperado is -1, the value escolhido has before the call.
    struct Caso {
        const char *nome;
        int id;
        QString acao;
        bool selMigracao, selInativo;
        int esperado;
        QString titulo, mensagem;
    };
    const QString titulo = QStringLiteral("Validar Condições de Seleção");
    // The two flags lift one rule each: selMigracao for migrated persons and selInativo for
    // inactive ones. Editing or inserting is refused even with both flags on, under another title.
    // When both rules are broken the messages come in one text, migration first, parted by a line
    // break.
    const Caso casos[] = {
        {"ativa", 1, QStringLiteral("Consultar"), false, false, 1, QString(), QString()},
        {"inativa recusada", 2, QStringLiteral("Consultar"), false, false, -1, titulo, inativo},
        {"inativa aceita", 2, QStringLiteral("Consultar"), false, true, 2, QString(), QString()},
        {"migracao recusada", 3, QStringLiteral("Consultar"), false, false, -1, titulo, migracao},
        {"migracao aceita", 3, QStringLiteral("Consultar"), true, false, 3, QString(), QString()},
        {"ambas", 4, QStringLiteral("Consultar"), false, false, -1, titulo, migracao + u'\n' + inativo},
        {"editando", 1, QStringLiteral("Editar"), true, true, -1, QStringLiteral("Atenção"),
         QStringLiteral("Usuário em Edição ou Inserção")},
        {"inserindo", 1, QStringLiteral("Inserir"), true, true, -1, QStringLiteral("Atenção"),
         QStringLiteral("Usuário em Edição ou Inserção")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The validation judges the list's current row, so a person not found here would make the
        // checks below speak of somebody else.
        ASSERT_TRUE(pesquisa.Lista().Localizar(QStringLiteral("ID_PESSOA"), c.id));
        // A refusal is thrown before the assignment takes place, so escolhido keeps its -1.
        int escolhido = -1;
        const auto recusa = Lancado<ERecusa>(
            [&] { escolhido = ValidarSelecaoContribuinte(c.acao, pesquisa.Lista(), c.selMigracao, c.selInativo); });
        EXPECT_EQ(escolhido, c.esperado);
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(recusa.has_value());
        } else {
            ASSERT_TRUE(recusa.has_value());
            EXPECT_EQ(recusa->Titulo(), c.titulo);
            EXPECT_EQ(recusa->Mensagem(), c.mensagem);
        }
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // A search that finds nobody leaves the list empty again, and the flags, both on, do not help:
    // there is still no row.
    pesquisa.Pesquisar(QString(), QString(), QStringLiteral("999999"));
    EXPECT_EQ(Recusa([&] { ValidarSelecaoContribuinte(QStringLiteral("Consultar"), pesquisa.Lista(), true, true); }),
              QStringLiteral("Nenhum registro selecionado"));
}

// The chosen person as the other windows receive it; the list's dates of
// the first name and the last change.
TEST_P(TestePesquisaContribuinte, DadosDaPessoaEscolhida)
{
    // This person is saved through its own class and not through the helper, because the record
    // read below needs the mother, the birth date, the RG and an address.
    auto pessoa = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, true);
    pessoa->SetMae(QStringLiteral("JOANA"));
    pessoa->SetDTNascimento(QDate(1980, 5, 17));
    pessoa->SetRGNumero(QStringLiteral("1234567"));
    // Save returns an empty text on success. The id is read only after it, for the rows inserted
    // below.
    ASSERT_EQ(pessoa->Save(), QString());
    const int id = pessoa->IDPessoa();
    Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) values (%1, 1, 77)")
                         .arg(id));
    // Rows of history left by the save would mix with the dates set here, so both tables are
    // emptied first.
    Banco().Executar(QStringLiteral("delete from ROJ_PESSOA_HISTORICO"));
    Banco().Executar(QStringLiteral("delete from ROJ_PESSOA_MEM"));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_HISTORICO (ID_PESSOA_HISTORICO, ID_PESSOA, NOME, DT_ALTERACAO) "
                                    "values (901, %1, 'A', '2001-02-03 00:00:00')").arg(id));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_HISTORICO (ID_PESSOA_HISTORICO, ID_PESSOA, NOME, DT_ALTERACAO) "
                                    "values (902, %1, 'B', '2005-02-03 00:00:00')").arg(id));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, DT_HR_ALTERACAO) "
                                    "values (901, %1, '2010-01-01 10:00:00')").arg(id));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, DT_HR_ALTERACAO) "
                                    "values (902, %1, '2012-06-30 15:30:00')").arg(id));

    TPesquisaContribuinte pesquisa;
    // "77" is the taxpayer code inserted above. ClassificarPesquisa would call two digits too
    // short, but Pesquisar is called directly and searches them.
    pesquisa.Pesquisar(QString(), QString(), QStringLiteral("77"));
    ASSERT_EQ(Ids(pesquisa), (QList<int>{id}));
    // The registration date is the earliest of the two history rows, 2001 and not 2005. The last
    // change is the latest of the two change rows, 2012 with its time.
    EXPECT_EQ(pesquisa.Lista().Valor(QStringLiteral("DT_CADASTRO")).toDateTime(), QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
    EXPECT_EQ(pesquisa.Lista().Valor(QStringLiteral("DT_ULTIMA_ALTERACAO")).toDateTime(),
              QDateTime(QDate(2012, 6, 30), QTime(15, 30)));
    EXPECT_EQ(pesquisa.Lista().Valor(QStringLiteral("DS_LOGRADOURO")).toString(), QStringLiteral("DAS FLORES"));

    const TDadosPessoa dados = CarregarDadosPessoa(id);
    EXPECT_EQ(dados.IDPessoa, id);
    EXPECT_EQ(dados.TipoPessoa, 2);
    EXPECT_EQ(dados.Nome, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(dados.CPF, CpfA);
    EXPECT_EQ(dados.NomeMae, QStringLiteral("JOANA"));
    EXPECT_EQ(dados.RG, QStringLiteral("1234567"));
    // The record holds dates as numbers, so the expected one goes through DataParaNumero. A date
    // never filled in, like the issue of the RG, is 0.
    EXPECT_EQ(dados.DataNascimento, DataParaNumero(QDate(1980, 5, 17)));
    EXPECT_EQ(dados.DataExpedicaoRG, 0);
    EXPECT_EQ(dados.Endereco, QStringLiteral("DAS FLORES"));
    EXPECT_EQ(dados.Numero, QStringLiteral("10"));
    EXPECT_EQ(dados.Bairro, QStringLiteral("CENTRO"));
    EXPECT_EQ(dados.CEP, QStringLiteral("01001000"));
    EXPECT_EQ(dados.Cidade, QStringLiteral("VILA SÃO TESTE"));
    EXPECT_EQ(dados.UF, QStringLiteral("ZZ"));
    EXPECT_TRUE(dados.CNPJ.isEmpty());

    // Nothing chosen, or no taxpayer: the empty record.
    for (const int nenhum : {-1, 0, id + 1000}) {
        const TDadosPessoa vazio = CarregarDadosPessoa(nenhum);
        EXPECT_EQ(vazio.IDPessoa, 0);
        EXPECT_EQ(vazio.TipoPessoa, 0);
        EXPECT_TRUE(vazio.Nome.isEmpty());
        EXPECT_TRUE(vazio.CPF.isEmpty());
        EXPECT_EQ(vazio.DataNascimento, 0);
        EXPECT_EQ(vazio.DataCriacaoCNPJ, 0);
    }
}

// A wider column than the record's field (customer databases vary): the
// value comes back cut to the field.
TEST_P(TestePesquisaContribuinte, TextoMaiorQueOCampoECortado)
{
    // PostgreSQL does not change the type of a column that a view uses, so the view is dropped
    // first.
    if (Postgres()) {
        Banco().Executar(QStringLiteral("drop view ROJ_PESSOA_VIEW"));
        Banco().Executar(QStringLiteral("alter table ROJ_PESSOA alter column NOME_RAZAO type varchar(150)"));
    } else {
        Banco().Executar(QStringLiteral("alter table ROJ_PESSOA alter NOME_RAZAO type varchar(150)"));
    }
    // The name has 120 characters, 100 of A and 20 of B. The record must keep exactly the first
    // 100, so a single B in the result would show a wrong cut.
    const QString nome = QString(100, u'A') + QString(20, u'B');
    Pessoa(1, 2, nome, QStringLiteral("11111111111"));
    const TDadosPessoa dados = CarregarDadosPessoa(1);
    EXPECT_EQ(dados.Nome, QString(100, u'A'));
}

// Runs every TEST_P above once for each server in ServidoresDeTeste; the plain TESTs at the top
// need no database and run once.
INSTANTIATE_TEST_SUITE_P(Servidores, TestePesquisaContribuinte, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
