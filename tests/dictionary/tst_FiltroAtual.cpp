/*
 * Tests the filter composer TFiltroAtual from end to end: conditions and parentheses added as rows
 * become an SQL predicate, a readable text and an XML packet, and the predicate is run against a
 * real table to see which codes it finds. The fixture LinhasFiltro creates that table and declares
 * the fields in Construtor, from which the database tests build their composers. Rows are numbered
 * in the order of adding, and the tests address them by that number later. The last tests need no
 * database and check the splitting of value lists and the quoting of SQL literals.
 */
#include "AvisosModeloTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"
#include "FiltroAtual.h"
#include "PacoteDados.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDate>

namespace {

// A composer over a small table of users (alias U), with a value table of
// their situation that also offers a predicate of the program's own.
class LinhasFiltro : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base class sets up first; the statements after it already need Banco() and the
        // connection.
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table FILTRO_USUARIOS (CODIGO_USUARIO integer not null primary key, "
                                        "NOME varchar(15), INTRUSO char(1))"));
        // Codes 1 to 6 are named USUARIO1 to USUARIO6. Even codes get 'I' and odd ones 'N', so
        // Intruso finds 2, 4 and 6. The code lists expected by the tests are worked out from this
        // pattern.
        for (int codigo = 1; codigo <= 6; ++codigo) {
            TConsulta c(AliasPadrao);
            c.Preparar(QStringLiteral("insert into FILTRO_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (:C, :N, :I)"));
            c.Vincular(QStringLiteral("C"), codigo);
            c.Vincular(QStringLiteral("N"), QStringLiteral("USUARIO%1").arg(codigo));
            c.Vincular(QStringLiteral("I"), codigo % 2 == 0 ? QStringLiteral("I") : QStringLiteral("N"));
            c.Executar();
        }
        // The order of these calls fixes the field numbers used by the tests: 1 is Código, 2 is
        // Situação and 3 is Login. A declaration inserted in between would shift them and break
        // the conditions below as well as the ID_CAMPO values in the packet test.
        Construtor.AddCampos(QStringLiteral("U.CODIGO_USUARIO"), QStringLiteral("Código"), u'N', 5, 0,
                             QStringLiteral("nil"), QStringLiteral("ecNormal"));
        Construtor.AddCampos(QStringLiteral("U.INTRUSO"), QStringLiteral("Situação"), u'C', 1, 0,
                             QStringLiteral("Tbl_Situacao"), QStringLiteral("ecNormal"));
        Construtor.AddCampos(QStringLiteral("U.NOME"), QStringLiteral("Login"), u'C', 15, 0, QStringLiteral("nil"),
                             QStringLiteral("ecUpperCase"));
        // The u'C' entries stand for a stored value, such as Intruso for 'I'. The u'S' entry
        // carries a whole predicate that is used in place of a comparison, so Baixos finds codes 1
        // and 2 whatever their situation.
        Construtor.AddTabela(QStringLiteral("Tbl_Situacao"), QStringLiteral("Intruso"), u'C', QStringLiteral("I"));
        Construtor.AddTabela(QStringLiteral("Tbl_Situacao"), QStringLiteral("Normal"), u'C', QStringLiteral("N"));
        Construtor.AddTabela(QStringLiteral("Tbl_Situacao"), QStringLiteral("Baixos"), u'S',
                             QStringLiteral("U.CODIGO_USUARIO < 3"));
    }

    // Puts the composed text straight into a where clause and returns the codes in ascending
    // order, so a malformed predicate fails in the database. The table alias must stay U, because
    // the declared fields are written with it, and the condition must not be empty.
    QList<int> Encontrados(const QString &condicao)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select U.CODIGO_USUARIO from FILTRO_USUARIOS U where %1 order by 1").arg(condicao));
        c.Executar();
        QList<int> ids;
        while (c.Proximo())
            ids.append(c.Valor(0).toInt());
        return ids;
    }

    // Numeric fields take their operand from Numero, while text and table fields take it from
    // Texto; the other members keep their defaults.
    static TValorFiltro Numero(double numero)
    {
        TValorFiltro valor;
        valor.Numero = numero;
        return valor;
    }
    static TValorFiltro Texto(const QString &texto)
    {
        TValorFiltro valor;
        valor.Texto = texto;
        return valor;
    }

    // Filled by SetUp before a test body runs. Composers within one test share it, so a packet
    // written by one is read by another under the same declarations.
    TConstrutorDeFiltro Construtor;
};

// Código > 1 E ( Situação = Intruso OU Código = 5 ): connections where the
// rows need them, groups by the open parenthesis, and an SQL that runs.
TEST_P(LinhasFiltro, ConexoesGruposESQL)
{
    TFiltroAtual filtro(Construtor);
    // The arguments are the field number, the position of the condition among those of the field,
    // the value, and the connection: true joins with OR, false with AND. Position 1 is "Maior que"
    // for this numeric field. The first row has nothing before it, so its true has no effect.
    filtro.AdicionarCondicao(1, 1, Numero(1), true);
    filtro.AbrirParenteses(false);
    filtro.AdicionarCondicao(2, 0, Texto(QStringLiteral("Intruso")), false);
    filtro.AdicionarCondicao(1, 0, Numero(5), true);
    EXPECT_TRUE(filtro.PodeFechar());
    filtro.FecharParenteses();
    EXPECT_FALSE(filtro.PodeFechar());

    const QList<TLinhaFiltro> &linhas = filtro.Linhas();
    ASSERT_EQ(linhas.size(), 5);
    QStringList conexoes;
    QList<int> pais;
    for (const TLinhaFiltro &linha : linhas) {
        conexoes.append(linha.ConexaoSQL);
        pais.append(linha.IdRegistroPai);
    }
    // The "(" carries the AND that joins the whole group, so the first row inside it has no
    // connection of its own, and neither has the ")".
    EXPECT_EQ(conexoes, (QStringList{QString(), QStringLiteral("AND"), QString(), QStringLiteral("OR"), QString()}));
    // Parent 0 is the top level. The two conditions and the ")" hang under row 2, the "(", so the
    // closing row is a child of the opening one and not its sibling.
    EXPECT_EQ(pais, (QList<int>{0, 0, 2, 2, 2}));
    EXPECT_EQ(filtro.UltimaExp(), QStringLiteral(")"));
    EXPECT_TRUE(filtro.Conferir().isEmpty());
    EXPECT_EQ(filtro.Apresentacao(),
              QStringLiteral("'Código' Maior que '1' E '(' '' 'Situação' Igual a 'Intruso' OU 'Código' Igual a '5' ')' ''"));
    // Codes above 1 are 2 to 6; of these the group keeps the even ones and 5, so 3 falls out.
    EXPECT_EQ(Encontrados(filtro.LinhaSQL()), (QList<int>{2, 4, 5, 6}));

    // A row removed from the middle: the next row of its group stands alone
    // and a new row numbers above every row there is.
    filtro.Remover(3);
    // With Situação gone, the group holds just Código = 5. Had row 4 kept its OR, the SQL would
    // have an operator directly after the "(".
    EXPECT_TRUE(filtro.Linha(4)->ConexaoSQL.isEmpty());
    EXPECT_EQ(Encontrados(filtro.LinhaSQL()), QList<int>{5});
    filtro.AdicionarCondicao(2, 0, Texto(QStringLiteral("Baixos")), true);
    EXPECT_EQ(filtro.Linhas().last().IdRegistro, 6);
    // The new row is joined with OR at the top level: 5 comes from the earlier rows, 1 and 2 from
    // the predicate of Baixos.
    EXPECT_EQ(Encontrados(filtro.LinhaSQL()), (QList<int>{1, 2, 5}));

    // Removing the "(" removes its group; with the first row gone the next
    // one stands alone, not " OR ...".
    filtro.Remover(2);
    // Rows 2, 4 and 5 leave together, so rows 1 and 6 remain.
    EXPECT_EQ(filtro.Linhas().size(), 2);
    filtro.Remover(1);
    ASSERT_EQ(filtro.Linhas().size(), 1);
    EXPECT_TRUE(filtro.Linhas().first().ConexaoSQL.isEmpty());
    EXPECT_EQ(Encontrados(filtro.LinhaSQL()), (QList<int>{1, 2}));
}

// Replays a short script on a new composer and compares the complaints of Conferir as a whole
// list, so an extra complaint fails just like a missing one.
TEST_P(LinhasFiltro, ConferenciaDosParenteses)
{
    struct Caso {
        const char *nome;
        QString passos;   // "(" , ")" and "c" for a condition
        QStringList motivos;
    };
    const QString vazio = QStringLiteral("Existe(m) parênteses vazio(s)(Sem Conteúdo) dentro do filtro criado");
    const QString aberto = QStringLiteral("Existe(m) parênteses aberto(s) que não foi(am) fechado(s)");
    // In "()" the group is closed but has no content; in "(c" it has content but stays open. The
    // nested script opens a group directly inside another and adds a condition after an inner ")",
    // which are the places where a connection is easily misplaced.
    const QList<Caso> casos{
        {"vazios", QStringLiteral("()"), {vazio}},
        {"aberto", QStringLiteral("(c"), {aberto}},
        {"aninhados", QStringLiteral("c((c)c)"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TFiltroAtual filtro(Construtor);
        for (const QChar passo : c.passos) {
            if (passo == u'(')
                filtro.AbrirParenteses(false);
            else if (passo == u')')
                filtro.FecharParenteses();
            else
                filtro.AdicionarCondicao(1, 0, Numero(3), false);
        }
        EXPECT_EQ(filtro.Conferir(), c.motivos);
        // Just the accepted script is run as SQL. All its conditions are Código = 3 joined with
        // AND, so the nesting changes nothing and 3 is the result.
        if (c.motivos.isEmpty()) {
            EXPECT_EQ(Encontrados(filtro.LinhaSQL()), QList<int>{3});
        }
    }
}

// The tree's edits rebuild the row's piece the way adding does.
TEST_P(LinhasFiltro, EdicaoNaArvore)
{
    TAvisosModeloTeste avisos;
    TFiltroAtual filtro(Construtor);
    // In Warning mode the tester logs a broken model rule instead of aborting. The check on avisos
    // at the end turns such a report into a failure, which is why avisos is declared first and
    // outlives both the model and the tester.
    QAbstractItemModelTester testador(&filtro, QAbstractItemModelTester::FailureReportingMode::Warning);
    filtro.AdicionarCondicao(3, 0, Texto(QStringLiteral("USUARIO")), false);
    filtro.AbrirParenteses(false);
    filtro.AdicionarCondicao(1, 0, Numero(3), false);
    filtro.AdicionarCondicao(1, 0, Numero(5), false);
    filtro.FecharParenteses();
    EXPECT_EQ(filtro.rowCount(), 2);
    // The children of the "(" are its two conditions and the ")". They are asked for through
    // column 0, where Qt models by convention hang their children.
    EXPECT_EQ(filtro.rowCount(filtro.IndiceDe(2, 0)), 3);
    EXPECT_FALSE(filtro.flags(filtro.IndiceDe(2, TFiltroAtual::colCondicao)) & Qt::ItemIsEditable);

    // No name equals USUARIO, so the row as added would find nothing. "Começa com" rebuilds the
    // same value as the pattern USUARIO%, which fits all six names and leaves the result to the
    // group.
    EXPECT_TRUE(filtro.setData(filtro.IndiceDe(1, TFiltroAtual::colCondicao), QStringLiteral("Começa com")));
    EXPECT_EQ(filtro.Linha(1)->ValorApresentacao, QStringLiteral("USUARIO%"));
    // The group began as Código = 3 AND Código = 5, which no row can satisfy. With OU and the
    // value 6 it finds 3 and 6.
    EXPECT_TRUE(filtro.setData(filtro.IndiceDe(4, TFiltroAtual::colConexao), QStringLiteral("OU")));
    EXPECT_TRUE(filtro.setData(filtro.IndiceDe(4, TFiltroAtual::colValor), 6.0));
    EXPECT_EQ(Encontrados(filtro.LinhaSQL()), (QList<int>{3, 6}));
    // The condition is changed before the value, since a list of values belongs to "Está em". Row
    // 3 then finds 1 and 2, and row 4 still adds 6.
    EXPECT_TRUE(filtro.setData(filtro.IndiceDe(3, TFiltroAtual::colCondicao), QStringLiteral("Está em")));
    EXPECT_TRUE(filtro.setData(filtro.IndiceDe(3, TFiltroAtual::colValor), QStringList{QStringLiteral("1"),
                                                                                     QStringLiteral("2")}));
    EXPECT_EQ(Encontrados(filtro.LinhaSQL()), (QList<int>{1, 2, 6}));
    // Ticking the remove column of the "(" takes its whole group away, as Remover does, and leaves
    // the Login row.
    EXPECT_TRUE(filtro.setData(filtro.IndiceDe(2, TFiltroAtual::colRemover), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(filtro.Linhas().size(), 1);
    EXPECT_TRUE(avisos.Avisos().isEmpty()) << avisos.Avisos().join(u'\n').toStdString();
}

// The rows travel as a packet; a packet is believed only as far as the
// window's declarations go.
TEST_P(LinhasFiltro, PacoteDasLinhas)
{
    TFiltroAtual filtro(Construtor);
    filtro.AdicionarCondicao(2, 1, Texto(QStringLiteral("Intruso")), false);
    filtro.AbrirParenteses(true);
    // The value holds characters that have a meaning in XML. The line break matters too: a parser
    // turns a raw one inside an attribute into a blank, so it has to be written as a character
    // reference to come back unchanged.
    filtro.AdicionarCondicao(3, 7, Texto(QStringLiteral("O'B <&> \"x\"\nz")), false);
    filtro.FecharParenteses();
    const QString xml = filtro.ParaXML();
    ASSERT_TRUE(xml.contains(QStringLiteral("<DATAPACKET")));

    TFiltroAtual lido(Construtor);
    lido.CarregarXML(xml);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(lido.Linhas().size(), filtro.Linhas().size());
    for (int i = 0; i < lido.Linhas().size(); ++i) {
        const TLinhaFiltro &a = filtro.Linhas()[i];
        const TLinhaFiltro &b = lido.Linhas()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.DescricaoCampo, a.DescricaoCampo);
        EXPECT_EQ(b.ConexaoApresentacao, a.ConexaoApresentacao);
        EXPECT_EQ(b.IdRegistro, a.IdRegistro);
        EXPECT_EQ(b.IdRegistroPai, a.IdRegistroPai);
        EXPECT_EQ(b.LinhaSQL, a.LinhaSQL);
        EXPECT_EQ(b.ValorApresentacao, a.ValorApresentacao);
        EXPECT_EQ(b.ValorSQL, a.ValorSQL);
        EXPECT_EQ(b.IdCampo, a.IdCampo);
    }
    EXPECT_EQ(lido.LinhaSQL(), filtro.LinhaSQL());
    EXPECT_EQ(lido.Apresentacao(), filtro.Apresentacao());

    // A piece edited by hand is not taken: the SQL comes from the rows.
    QString editado = xml;
    // This is the piece of the first row as it stands escaped in the packet. If the writer's
    // escaping changed, replace would alter nothing and the comparison below would pass without
    // testing anything, so the contains check stops the test first.
    const QString peca = QStringLiteral("LINHA_SQL=\"U.INTRUSO &lt;&gt;&#39;I&#39;\"");
    ASSERT_TRUE(editado.contains(peca)) << xml.toStdString();
    editado.replace(peca, QStringLiteral("LINHA_SQL=\"1=1) or (1=1\""));
    TFiltroAtual reconstruido(Construtor);
    reconstruido.CarregarXML(editado);
    EXPECT_EQ(reconstruido.LinhaSQL(), filtro.LinhaSQL());

    struct Caso {
        const char *nome;
        QString de;
        QString para;
    };
    // The edited piece above is ignored, but these edits touch what the rows are rebuilt from, so
    // the packet is refused. Field 9 is not among the three declared, and Login is the caption of
    // field 3, not of field 2.
    const QList<Caso> recusas{
        {"campo desconhecido", QStringLiteral("ID_CAMPO=\"2\""), QStringLiteral("ID_CAMPO=\"9\"")},
        {"legenda de outro campo", QStringLiteral("DESCRICAO_CAMPO=\"Situação\""),
         QStringLiteral("DESCRICAO_CAMPO=\"Login\"")},
        {"valor fora da tabela", QStringLiteral("VALOR_APRESENTACAO=\"Intruso\""),
         QStringLiteral("VALOR_APRESENTACAO=\"X' or 1=1 --\"")},
        {"conexao estranha", QStringLiteral("CONEXAO_SQL=\"OR\""), QStringLiteral("CONEXAO_SQL=\"; drop\"")},
    };
    for (const Caso &c : recusas) {
        SCOPED_TRACE(c.nome);
        QString texto = xml;
        ASSERT_TRUE(texto.contains(c.de)) << xml.toStdString();
        texto.replace(c.de, c.para);
        TFiltroAtual recusado(Construtor);
        try {
            recusado.CarregarXML(texto);
            ADD_FAILURE() << "accepted";
        } catch (const EErroConversao &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Dados do Filtro Modificados."));
        }
        // A refusal leaves nothing half loaded. The strange connection sits on the "(" in row 2,
        // so here even the valid first row must not remain.
        EXPECT_TRUE(recusado.Linhas().isEmpty());
    }
    TFiltroAtual semLinhas(Construtor);
    // With true as the second argument, a packet from a composer without rows is refused.
    EXPECT_THROW(semLinhas.CarregarXML(TFiltroAtual(Construtor).ParaXML(), true), EErroConversao);
}

// GoogleTest needs this instantiation to run the TEST_P cases; it repeats them for each entry of
// ServidoresDeTeste(). The plain TEST cases below run once.
INSTANTIATE_TEST_SUITE_P(Servidores, LinhasFiltro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// A list of numbers is read item by item as numbers: "." is the decimal
// separator, since commas, blanks and line breaks separate the items; blank
// items are dropped; anything else refuses the whole list, naming the item.
TEST(ListaDeValores, NumerosItemAItem)
{
    struct Caso {
        const char *nome;
        QString texto;
        QStringList itens;
        QString recusado;   // the item named by the refusal; null: accepted
    };
    // Accepted numbers come back in one form: "+2 007 1.50" gives 2, 7 and 1.5. Quotes hold an
    // item together, so a bare 1,5 is two items while the quoted one is a single item that is not
    // a number. In the SQL case the blank ends the first item, so the message names "1);".
    const QList<Caso> casos{
        {"sinal e decimal", QStringLiteral("-3, 1.5"), {QStringLiteral("-3"), QStringLiteral("1.5")}, {}},
        {"virgula separa", QStringLiteral("1,5"), {QStringLiteral("1"), QStringLiteral("5")}, {}},
        {"espacos e linhas", QStringLiteral(" 15 \n\t3\r\n"), {QStringLiteral("15"), QStringLiteral("3")}, {}},
        {"itens vazios", QStringLiteral(",, ,\"\",\" \""), {}, {}},
        {"forma do SQL", QStringLiteral("+2 007 1.50 -0.25"),
         {QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("1.5"), QStringLiteral("-0.25")}, {}},
        {"virgula decimal entre aspas", QStringLiteral("2 \"1,5\""), {}, QStringLiteral("1,5")},
        {"letras", QStringLiteral("1 12a 3"), {}, QStringLiteral("12a")},
        {"so letras", QStringLiteral("x"), {}, QStringLiteral("x")},
        {"expoente", QStringLiteral("1e3"), {}, QStringLiteral("1e3")},
        {"ponto sem digitos", QStringLiteral("1."), {}, QStringLiteral("1.")},
        {"sinal so", QStringLiteral("-"), {}, QStringLiteral("-")},
        {"digitos de outra escrita", QStringLiteral("\uFF11\uFF12"), {}, QStringLiteral("\uFF11\uFF12")},
        {"SQL", QStringLiteral("1); delete from UVE_USUARIOS; --"), {}, QStringLiteral("1);")},
        {"SQL entre aspas", QStringLiteral("\"1 or 1=1\""), {}, QStringLiteral("1 or 1=1")},
    };
    // When ItensDaLista throws, both expectations in the try are skipped and the catch compares
    // the item named in the message. A null recusado marks an accepted case.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            EXPECT_EQ(ItensDaLista(c.texto, true), c.itens);
            EXPECT_TRUE(c.recusado.isNull()) << "accepted";
        } catch (const EErroConversao &e) {
            ASSERT_FALSE(c.recusado.isNull()) << e.Mensagem().toStdString();
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("O item \"%1\" da lista não é um número.").arg(c.recusado)))
                << e.Mensagem().toStdString();
        }
    }
    // One entry of the entry line is one item: blank is nothing, a comma
    // inside is no decimal separator.
    EXPECT_EQ(ItemDaLista(QStringLiteral("  "), true), QString());
    EXPECT_EQ(ItemDaLista(QStringLiteral(" -1.50 "), true), QStringLiteral("-1.5"));
    EXPECT_THROW(ItemDaLista(QStringLiteral("1,5"), true), EErroConversao);
    // A long item is named cut short.
    try {
        // The limit of 300 leaves room for the sentence around the shortened item, yet fails if
        // all 5000 letters are repeated in it.
        ItensDaLista(QStringLiteral("a").repeated(5000), true);
        ADD_FAILURE() << "accepted";
    } catch (const EErroConversao &e) {
        EXPECT_LT(e.Mensagem().size(), 300);
    }
}

// With false, items stay text and are not checked as numbers. A bare SAO PAULO splits at the blank
// into two items, while the quoted one stays whole.
TEST(ListaDeValores, Textos)
{
    EXPECT_EQ(ItensDaLista(QStringLiteral("SAO PAULO,\"SAO PAULO\" RIO"), false),
              (QStringList{QStringLiteral("SAO"), QStringLiteral("PAULO"), QStringLiteral("SAO PAULO"),
                           QStringLiteral("RIO")}));
}

// In the input O'B\' both apostrophes are doubled, but the backslash stays single, since standard
// SQL gives it no special meaning in a literal. A text with a null character is refused instead of
// being cut at it.
TEST(TextoLiteralSQL, AspasDobradasENuloRecusado)
{
    EXPECT_EQ(TextoLiteralSQL(QStringLiteral("O'B\\'")), QStringLiteral("'O''B\\'''"));
    EXPECT_THROW(TextoLiteralSQL(QStringLiteral("a") + QChar(u'\0')), EErroConversao);
}

} // namespace
