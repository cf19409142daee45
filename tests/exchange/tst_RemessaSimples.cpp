/*
 * Covers the export that writes a fixed-width line for each row of a data source. The field
 * formatting is tested alone from a table of cases. The fixture stores one layout and its fields,
 * then reads the source into a data set and generates a file in a temporary folder, whose bytes
 * are compared. The last tests turn to the source itself: reading it by pages for the grid, and
 * refusing statements that would write.
 */
#include "CenarioRemessa.h"

#include "ConjuntoDados.h"
#include "ExecutorSQL.h"
#include "RemessaSimples.h"

// The simple field-list export: a field's text, the data source and the
// generation.

TEST(FormataValorRemessaSimples, Casos)
{
    // Alignment 0 pushes the text to the right and 1 to the left. Numbers are filled with zeros on
    // the free side, so 125 in 6 places gives 000125 or 125000, while values, texts and dates are
    // filled with blanks. Text is trimmed, put in capitals and cut at the end, whichever the
    // alignment. A date loses its time and slashes.
    const struct {
        const char *valor;
        int tipo;
        int alinhamento;
        int tamanho;
        const char *esperado;
    } casos[] = {
        {"2.345,67", tcsValor, 0, 10, "    234567"},
        // Rounded to the cent before the separators go.
        {"3,456", tcsValor, 0, 10, "       346"},
        {"125", tcsNumero, 1, 6, "125000"},
        {"125", tcsNumero, 0, 6, "000125"},
        {"1.250,5", tcsNumero, 0, 8, "00012505"},
        {"   ", tcsTexto, 0, 10, "          "},
        {"", tcsNumero, 1, 10, "0000000000"},
        {"  abc\t", tcsTexto, 1, 5, "ABC  "},
        {"abcdefgh", tcsTexto, 0, 5, "ABCDE"},
        {"abcdefgh", tcsTexto, 1, 5, "ABCDE"},
        {"25/03/2024 14:30:00", tcsData, 0, 8, "25032024"},
        {"25/03/2024", tcsData, 1, 10, "25032024  "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(formataValor(QString::fromUtf8(c.valor), c.tipo, c.alinhamento, c.tamanho), QString::fromUtf8(c.esperado));
    }
    // Text that cannot be read as a value or a date is an error, not a blank field.
    EXPECT_THROW(formataValor(QStringLiteral("abc"), tcsValor, 0, 10), EKoltErro);
    EXPECT_THROW(formataValor(QStringLiteral("32/13/2024"), tcsData, 0, 8), EKoltErro);
}

class RemessaSimples : public TesteRemessa
{
protected:
    // The layout has the fixed number 1, so a test that needs another must delete the first.
    // Source 1 takes the statement and source 0 the dictionary table. The statement is bound as a
    // parameter, so its own quotes and colons need no escaping.
    void LayoutSimples(int fonte, const QString &sql, const QString &tabela = QString())
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_REMESSA_SIMPLES (ID_ARQUIVO, NOME_ARQUIVO, MODULO, FONTE_DADOS, SQL_DADOS, "
                                   "TABELA_DICIONARIO) values (1, 'DEVEDORES', 'KOLT', :FONTE, :SQL, :TABELA)"),
                    {{QStringLiteral("FONTE"), fonte}, {QStringLiteral("SQL"), sql}, {QStringLiteral("TABELA"), tabela}});
    }
    // Adds a field to layout 1; the position, not the order of the calls, decides its place in the
    // line.
    void Campo(int posicao, const char *descricao, int tamanho, const char *expressao, int alinhamento, int tipo)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_REMESSA_SIMPLES_ITENS (ID_ARQUIVO, POSICAO, DESCRICAO, TAMANHO, "
                                   "TIPO_PREENCHIMENTO, EXPRESSAO, ALINHAMENTO, TIPO_CAMPO) "
                                   "values (1, :P, :D, :T, 0, :E, :A, :C)"),
                    {{QStringLiteral("P"), posicao},
                     {QStringLiteral("D"), QString::fromUtf8(descricao)},
                     {QStringLiteral("T"), tamanho},
                     {QStringLiteral("E"), QString::fromUtf8(expressao)},
                     {QStringLiteral("A"), alinhamento},
                     {QStringLiteral("C"), tipo}});
    }
    // Runs the whole path: the layout is read back from the table, the source is read into the
    // data set with the given parameters, and the file is written from it. Layout and fields must
    // therefore be inserted before the call.
    TResultadoRemessaSimples Gerar(const QHash<QString, QVariant> &parametros = {})
    {
        const TLayoutRemessaSimples layout = TRemessaSimples::Layout(1);
        TConjuntoDados dados;
        TRemessaSimples::LerFonte(dados, layout, parametros);
        return TGeracaoRemessaSimples(nullptr).Gerar(layout, dados, Arquivo());
    }
    QString Arquivo() const { return QDir(FPasta.path()).filePath(QStringLiteral("simples.txt")); }
    // The folder and the generated file are deleted when the fixture is destroyed.
    QTemporaryDir FPasta;
};

// A line per row by the fields in position order, Windows-1252 and CR LF
// as the fixture holds them; the parameter bound as text; no row gives an
// empty file.
TEST_P(RemessaSimples, GeraUmaLinhaPorRegistro)
{
    CadastroDividas();
    LayoutSimples(1, QStringLiteral("select D000, 'Ação' as NOME, 1234.5 as VALOR, "
                                    "cast('2024-03-25 14:30:00' as timestamp) as VENCIMENTO, "
                                    "cast(null as varchar(5)) as NADA "
                                    "from KOLT_LDIVIDA where D000 <= :MAXIMO order by D000"));
    // Position 2 is inserted before position 1 on purpose of the check: output in insertion order
    // would not match the expected file. The first record's D000 of 1 becomes 0001 in its 4
    // places.
    Campo(2, "Nome", 6, "tb->NOME", 1, tcsTexto);
    Campo(1, "Dívida", 4, "tb->D000", 0, tcsNumero);
    Campo(3, "Valor", 9, "tb->VALOR", 0, tcsValor);
    Campo(4, "Vencimento", 8, "tb->VENCIMENTO", 0, tcsData);
    Campo(5, "Nada", 3, "tb->NADA", 0, tcsNumero);
    // The parameter names are found in the statement's text, and the time written as 14:30:00
    // inside quotes is not taken for one.
    EXPECT_EQ(TRemessaSimples::Parametros(TRemessaSimples::Layout(1)), QStringList{QStringLiteral("MAXIMO")});
    const TResultadoRemessaSimples r = Gerar({{QStringLiteral("MAXIMO"), 2}});
    EXPECT_TRUE(r.Concluida()) << r.Erro.toStdString();
    EXPECT_EQ(r.Linhas, 2);
    EXPECT_EQ(rm_Ler(Arquivo()), rm_Fixture("exportacao_simples.txt"));

    // No debt has a number of 0 or less, so the run completes without rows and replaces the
    // earlier file with an empty one.
    EXPECT_TRUE(Gerar({{QStringLiteral("MAXIMO"), 0}}).Concluida());
    EXPECT_EQ(rm_Ler(Arquivo()), QByteArray());
}

// A failing field stops the run at its row, the lines before it kept.
TEST_P(RemessaSimples, ErroParaNoRegistro)
{
    CadastroDividas();
    // Row 1 gives '10,50' and row 2 'abc'; the ordering by D000 makes the failing record the
    // second.
    LayoutSimples(1, QStringLiteral("select D000, case when D000 = 2 then 'abc' else '10,50' end as VALOR "
                                    "from KOLT_LDIVIDA order by D000"));
    Campo(1, "Valor", 6, "tb->VALOR", 0, tcsValor);
    const TResultadoRemessaSimples r = Gerar();
    // The message carries the record number, the field's expression and its description, followed
    // by the conversion error.
    EXPECT_EQ(r.Erro, QStringLiteral("Ocorreu um erro com a Geração do Arquivo Remessa no Registro 2 com a expressão: "
                                     "tb->VALOR(Valor):\r'abc' não é um valor numérico válido"));
    // Counts the lines written, so the failing record is not in it. The line kept is 10,50 without
    // its comma, right-aligned in 6 places.
    EXPECT_EQ(r.Linhas, 1);
    EXPECT_EQ(rm_Ler(Arquivo()), QByteArray("  1050\r\n"));
}

// The grid's data source reads a page at a time, in the statement's
// order with the first column after it, so that rows of one value in the
// order neither repeat nor go missing from one page to the next.
TEST_P(RemessaSimples, FonteDaGradeLidaPorPaginas)
{
    CadastroDividas();
    // Any existing page size is removed first, so that the 2 inserted next is the one in force.
    Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PAGGRADE'"));
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                    "VALOR) values ('KOLT', 'PAGGRADE', '', 'C', 10, 0, '2')"));
    // GRUPO is 'X' in every row, so the statement's own order decides nothing and the added first
    // column has to settle the sequence.
    LayoutSimples(1, QStringLiteral("select D000, 'X' as GRUPO from KOLT_LDIVIDA where D000 <= :MAXIMO order by GRUPO"));
    TConjuntoDados dados;
    // The parameter is passed in lower case and still reaches :MAXIMO.
    TRemessaSimples::AbrirFonte(dados, TRemessaSimples::Layout(1), {{QStringLiteral("maximo"), 3}});
    EXPECT_EQ(dados.LinhasPorPagina(), 2);
    // Opening reads the first page, 2 of the 3 rows; the loop below brings in the rest as it moves
    // forward.
    EXPECT_EQ(dados.QuantidadeLida(), 2);
    EXPECT_FALSE(dados.TodasLidas());
    EXPECT_EQ(dados.CamposChave().toUpper(), QStringLiteral("D000"));
    QList<int> dividas;
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        dividas << dados.Valor(QStringLiteral("D000")).toInt();
    EXPECT_EQ(dividas, (QList<int>{1, 2, 3}));
}

// The data source reads only: an UPDATE or two statements are refused and
// change nothing; a table outside the dictionary is refused.
TEST_P(RemessaSimples, FonteSomenteLeitura)
{
    CadastroDividas();
    // Adding 100 to D000 would move debt 1 to 101 and lower this count, which exposes the UPDATE;
    // the total of 3 rows checked in the loop exposes the DELETE.
    const int antes = Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = 1"));
    const QString casos[] = {QStringLiteral("update KOLT_LDIVIDA set D000 = D000 + 100"),
                             QStringLiteral("select D000 from KOLT_LDIVIDA; delete from KOLT_LDIVIDA")};
    for (const QString &sql : casos) {
        SCOPED_TRACE(sql.toStdString());
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_REMESSA_SIMPLES"), {});
        LayoutSimples(1, sql);
        TConjuntoDados dados;
        // Both ways of reading the source, by pages and in full, must refuse the statement by
        // themselves.
        EXPECT_THROW(TRemessaSimples::AbrirFonte(dados, TRemessaSimples::Layout(1), {}), ESQLNaoPermitido);
        EXPECT_THROW(TRemessaSimples::LerFonte(dados, TRemessaSimples::Layout(1), {}), ESQLNaoPermitido);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = 1")), antes);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 3);
    }
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_REMESSA_SIMPLES"), {});
    // Here the second statement hides in the table name. It is refused while the SELECT is being
    // built, before anything is run.
    LayoutSimples(0, QString(), QStringLiteral("KOLT_LDIVIDA; delete from KOLT_LDIVIDA"));
    EXPECT_THROW(TRemessaSimples::SQLFonte(TRemessaSimples::Layout(1)), ERecusa);
    // The same layout row with a plain dictionary table is accepted, so the refusal above was due
    // to the name.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_REMESSA_SIMPLES set TABELA_DICIONARIO = 'KOLT_LDIVIDA'"), {});
    EXPECT_EQ(TRemessaSimples::SQLFonte(TRemessaSimples::Layout(1)).toUpper(), QStringLiteral("SELECT * FROM KOLT_LDIVIDA"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, RemessaSimples, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
