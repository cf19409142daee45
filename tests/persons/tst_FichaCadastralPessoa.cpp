/*
 * Checks the registration sheet of persons by the text it prints. The tests insert persons and
 * addresses, search them with TPesquisaContribuinte, and hand the resulting statement and its
 * bound values to TrelFichaCadastralPessoa. From there the output is followed along two paths: Pdf
 * saves the sheet and reads the file back, with PorPessoa cutting it into one block per name,
 * while Imprimir ends in a preview double held by the fixture. The search has to come before the
 * sheet, because the sheet takes the list's SQL and parameters as they stand at that moment.
 */
#include "PessoasTeste.h"

#include "AmbienteTeste.h"
#include "FichaCadastralPessoa.h"
#include "JanelasImpressao.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "PesquisaContribuinte.h"
#include "RelatorioLayout.h"

#include <QDir>
#include <QMap>

#include <algorithm>

// The preview as the printing engine reaches it: it keeps what it was shown.
class TJanelasFichaTeste : public IJanelasImpressao
{
public:
    // Answers false without opening anything, so a test never waits for a user. Imprimir is still
    // expected to return true, which means its result does not repeat this answer.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        ++Vezes;
        // Replaces the texts of an earlier preview, while the counter keeps adding up.
        Textos = paginas.TextosDasPaginas();
        return false;
    }

    int Vezes = 0;
    // One entry per page, each with the list of texts on that page.
    QList<QStringList> Textos;
};

// Fixture that adds a second town, the insert helpers and the preview double to the base fixture
// for persons. The double is a member, so it starts with a zero count in each test.
class FichaCadastralPessoa : public TTestePessoas
{
protected:
    void SetUp() override
    {
        TTestePessoas::SetUp();
        // The factory's objects refer to FJanelas instead of owning a copy, so what they are shown
        // can be read in the test after they are gone. The registration must not outlive the
        // fixture, hence the Remover in TearDown.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        // A birthplace in another state than the town used by Endereco. The sheet prints them as
        // "OUTRA TERRA - YY" and "VILA SÃO TESTE - ZZ", so a mix-up between the two shows.
        Banco().Executar(QStringLiteral("insert into ROJ_ESTADO (ID_ESTADO, UF) values (97, 'YY')"));
        Banco().Executar(QStringLiteral("insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) "
                                        "values (9700001, 'OUTRA TERRA', 97)"));
    }

    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        TTestePessoas::TearDown();
    }

    // Doubles each apostrophe for use inside an SQL literal: D'ÁVILA becomes D''ÁVILA. It works on
    // a copy because QString::replace changes the string in place.
    static QString Q(const QString &texto) { return QString(texto).replace(u'\'', QStringLiteral("''")); }

    // A taxpayer of kind 0 to 3 with its kind row (natural: RG, birth,
    // parents, born in OUTRA TERRA; legal: trade name and registrations;
    // special: the code in `documento`).
    void Pessoa(int id, int tipo, const QString &nome, const QString &documento = QString())
    {
        // The kind row takes the same id as the person, which lets the ROJ_PESSOA insert below
        // refer to it by that number. It has to exist first. The document is put in as given,
        // without Q, so it must not hold an apostrophe.
        if (tipo == 2)
            Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO, "
                                            "RG_ORGAO_EXPEDITOR, RG_EXPEDICAO, ID_TP_ESTADO_CIVIL, ID_TP_SEXO, "
                                            "DT_NASCIMENTO, PAI, MAE, PIS_PASEP_NIT) values (%1, '%2', '12345678', "
                                            "'SSP', '2001-02-03 00:00:00', 1, 1, '1970-05-06 00:00:00', "
                                            "'PAI D''ÁVILA', 'MÃE DA SILVA', '12345678901')")
                                 .arg(id)
                                 .arg(documento));
        if (tipo == 1)
            Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ, FANTASIA, IE, "
                                            "IM) values (%1, '%2', 'LOJA DO ZÉ', '110.042.490.114', '4455-6')")
                                 .arg(id)
                                 .arg(documento));
        // Kind 2 fills the first reference, kind 1 the second and kind 3 the special code; the
        // others stay null, and kind 0 leaves all three null. The last arg call fills %4 to %6 in
        // one pass. The name goes in before that, so it must not contain such a marker itself.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, "
                                        "ID_PESSOA_FISICA, ID_PESSOA_JURIDICA, CD_ESPECIAL, FONE1, EMAIL) "
                                        "values (%1, %2, '%3', %4, %5, %6, '(11) 5555-0101', 'contato@exemplo.org')")
                             .arg(id)
                             .arg(tipo)
                             .arg(Q(nome))
                             .arg(tipo == 2 ? QString::number(id) : QStringLiteral("null"),
                                  tipo == 1 ? QString::number(id) : QStringLiteral("null"),
                                  tipo == 3 ? u'\'' + documento + u'\'' : QStringLiteral("null")));
        // One arg call replaces every occurrence of the lowest marker, so the id becomes both the
        // person's id and the taxpayer code. Persons of all kinds get this row; the birthplace is
        // set for kind 2 alone.
        Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE, APELIDO, "
                                        "PROFISSAO, NATURALIDADE, NOME_CONJUGE) values (%1, 1, %1, 'ZEZINHO', "
                                        "'PEDREIRO', %2, 'MARIA CÔNJUGE')")
                             .arg(id)
                             .arg(tipo == 2 ? QStringLiteral("9700001") : QStringLiteral("null")));
    }

    // The id is also printed as the house number, so address 11 stands at number 11. Street kind
    // 901 gives the "RUA" that the tests expect before the name, and town 9800001 must already
    // exist in the base data.
    void Endereco(int id, int pessoa, const QString &logradouro, int principal, int entrega)
    {
        Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA, "
                                        "ID_TP_LOGRADOURO, DS_LOGRADOURO, NR_ENDERECO, COMPLEMENTO, BAIRRO, CEP, "
                                        "ID_MUNICIPIO) values (%1, %2, %3, %4, 901, '%5', '%1', 'FUNDOS', 'CENTRO', "
                                        "'01001000', 9800001)")
                             .arg(id)
                             .arg(pessoa)
                             .arg(principal)
                             .arg(entrega)
                             .arg(Q(logradouro)));
    }

    // The sheet written as a PDF under the build folder, read back as a
    // reader sees it.
    QString Pdf(TrelFichaCadastralPessoa &ficha, const QString &nome)
    {
        // The suffix keeps the runs on the two kinds of server from writing over each other's
        // file, as in ficha_cadastral_tipos_pg.pdf and ficha_cadastral_tipos_fb.pdf.
        const QString arquivo = QDir(PastaImagensTeste())
                                    .filePath(nome + (Postgres() ? QStringLiteral("_pg.pdf") : QStringLiteral("_fb.pdf")));
        ficha.Relatorio().SalvarPDF(arquivo);
        return TextoDoPdf(arquivo, true);
    }

    // The text under each person's heading, by the name the heading gives
    // (a person running into the next page gets its heading again).
    static QMap<QString, QString> PorPessoa(const QString &texto)
    {
        QMap<QString, QString> blocos;
        const QString marca = QStringLiteral("Dados Pessoais de ");
        const QStringList partes = texto.split(marca);
        // Starts at 1 because part 0 is whatever stands before the first heading. A text without
        // headings therefore gives an empty map.
        for (qsizetype i = 1; i < partes.size(); ++i) {
            const QString &parte = partes.at(i);
            const qsizetype fim = parte.indexOf(u'\n');
            // The name runs up to the line break and the rest is added to its block, so "Dados
            // Pessoais de ANA" followed by a line "RG:" puts "RG:" under "ANA". Appending joins
            // the pieces of a person split over pages. It would also merge two persons of equal
            // name, so names within a test must differ.
            blocos[parte.left(fim).trimmed()] += parte.mid(fim);
        }
        return blocos;
    }

    // Passes the statement and its values, not the rows, so the sheet runs the query itself. The
    // list must have been searched before this call. The flag chooses whether the taxpayer's own
    // data is printed.
    TrelFichaCadastralPessoa Ficha(TPesquisaContribuinte &pesquisa, bool contribuinte)
    {
        TConjuntoDados &lista = pesquisa.Lista();
        return TrelFichaCadastralPessoa(QStringLiteral("Ficha Cadastral de Pessoas"), lista.SQL(), lista.Parametros(),
                                        contribuinte);
    }

    // Outlives the registration: TearDown removes the factory before the fixture's members are
    // destroyed.
    TJanelasFichaTeste FJanelas;
};

// Each person gets the band of its kind and its address blocks: one shared
// address one block, none without addresses.
TEST_P(FichaCadastralPessoa, BandasPorTipoEEnderecos)
{
    // One person of each kind. Address 11 is both main and delivery address and must give a single
    // block, while 21 and 22 split the two roles and must give two. Persons 3 and 4 have no
    // address.
    Pessoa(1, 2, QStringLiteral("JOSÉ D'ÁVILA"), CpfA);
    Endereco(11, 1, QStringLiteral("DAS FLORES"), 1, 1);
    Pessoa(2, 1, QStringLiteral("COMÉRCIO ALFA LTDA"), CnpjA);
    Endereco(21, 2, QStringLiteral("DO COMÉRCIO"), 1, 0);
    Endereco(22, 2, QStringLiteral("DAS CARTAS"), 0, 1);
    Pessoa(3, 3, QStringLiteral("ESPECIAL SEM DOCUMENTO"), QStringLiteral("ESP-77"));
    Pessoa(4, 0, QStringLiteral("MIGRADO ANTIGO"));

    TPesquisaContribuinte pesquisa;
    // Three empty conditions restrict nothing, so all four persons are listed.
    pesquisa.Pesquisar(QString(), QString(), QString());
    TrelFichaCadastralPessoa ficha = Ficha(pesquisa, true);
    const QMap<QString, QString> blocos = PorPessoa(Pdf(ficha, QStringLiteral("ficha_cadastral_tipos")));
    // Fatal because blocos.value gives an empty text for a missing name, and every check for
    // absent texts would then pass. The names are in the map's key order, not in the order of
    // printing.
    ASSERT_EQ(blocos.keys(), (QStringList{QStringLiteral("COMÉRCIO ALFA LTDA"), QStringLiteral("ESPECIAL SEM DOCUMENTO"),
                                          QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("MIGRADO ANTIGO")}));

    const QStringList comuns{QStringLiteral("Código da Pessoa:"), QStringLiteral("Documento:"), QStringLiteral("Tipo:"),
                             QStringLiteral("Telefone 1:"), QStringLiteral("(11) 5555-0101"),
                             QStringLiteral("contato@exemplo.org"), QStringLiteral("Ativo:"), QStringLiteral("Sim"),
                             QStringLiteral("Credor:"), QStringLiteral("Prestador:")};
    const QStringList fisica{QStringLiteral("RG:"), QStringLiteral("Nascimento:"), QStringLiteral("Naturalidade:")};
    const QStringList juridica{QStringLiteral("Nome Fantasia:"), QStringLiteral("Inscrição Estadual:"),
                               QStringLiteral("Inscrição Municipal:")};
    const QStringList especial{QStringLiteral("Código Especial:")};
    // "Endereço Principal" is also the start of "Endereço Principal (Mesmo para Entrega)", so
    // finding it does not tell a shared address from a separate one. The cases below settle that
    // with the words in parentheses.
    const QStringList enderecos{QStringLiteral("Endereço Principal"), QStringLiteral("Endereço de Entrega"),
                                QStringLiteral("Logradouro:")};
    struct Caso
    {
        const char *nome;
        QStringList presentes;
        QStringList ausentes;
    };
    // The values are expected as printed, not as stored: the date 2001-02-03 appears as
    // 03/02/2001, the CPF and CNPJ get their punctuation, and the codes 1 for sex and marital
    // status become words. The labels of the other kinds go into the absent list, which catches a
    // band printed for the wrong person.
    const Caso casos[] = {
        {"JOSÉ D'ÁVILA",
         QStringList{QStringLiteral("Pessoa Física"), QStringLiteral("529.982.247-25"), QStringLiteral("12345678 / SSP"),
                     QStringLiteral("03/02/2001"), QStringLiteral("06/05/1970"), QStringLiteral("Masculino"),
                     QStringLiteral("Casado(a)"), QStringLiteral("PAI D'ÁVILA"), QStringLiteral("MÃE DA SILVA"),
                     QStringLiteral("PEDREIRO"), QStringLiteral("ZEZINHO"), QStringLiteral("MARIA CÔNJUGE"),
                     QStringLiteral("OUTRA TERRA - YY"), QStringLiteral("Endereço Principal (Mesmo para Entrega)"),
                     QStringLiteral("RUA DAS FLORES"), QStringLiteral("VILA SÃO TESTE - ZZ"), QStringLiteral("FUNDOS")}
             + fisica,
         juridica + especial + QStringList{QStringLiteral("Endereço de Entrega")}},
        {"COMÉRCIO ALFA LTDA",
         QStringList{QStringLiteral("Pessoa Jurídica"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("LOJA DO ZÉ"),
                     QStringLiteral("110.042.490.114"), QStringLiteral("4455-6"), QStringLiteral("Endereço Principal"),
                     QStringLiteral("RUA DO COMÉRCIO"), QStringLiteral("Endereço de Entrega"),
                     QStringLiteral("RUA DAS CARTAS")}
             + juridica,
         fisica + especial + QStringList{QStringLiteral("(Mesmo para Entrega)")}},
        {"ESPECIAL SEM DOCUMENTO", QStringList{QStringLiteral("ESP-77")} + especial, fisica + juridica + enderecos},
        {"MIGRADO ANTIGO", QStringList{QStringLiteral("Migração")}, fisica + juridica + especial + enderecos},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString bloco = blocos.value(QString::fromUtf8(c.nome));
        // Not fatal, so one run reports all the texts that are wrong for a person.
        for (const QString &texto : comuns + c.presentes)
            EXPECT_TRUE(bloco.contains(texto)) << texto.toStdString();
        for (const QString &texto : c.ausentes)
            EXPECT_FALSE(bloco.contains(texto)) << texto.toStdString();
    }
    // Counts persons, not address blocks: the company has two addresses and still adds one. The
    // count is read after Pdf has produced the sheet.
    EXPECT_EQ(ficha.Relatorio().RegistrosImpressos(), 4);
}

// Outside the taxpayer variant the taxpayer's own data stays out.
TEST_P(FichaCadastralPessoa, VarianteSemContribuinte)
{
    Pessoa(1, 2, QStringLiteral("JOSÉ D'ÁVILA"), CpfA);
    TPesquisaContribuinte pesquisa;
    pesquisa.Pesquisar(QString(), QString(), QString());
    // Pessoa has also inserted this person's taxpayer row, with PEDREIRO and the birthplace, so
    // their absence below comes from the false flag and not from missing data.
    TrelFichaCadastralPessoa ficha = Ficha(pesquisa, false);
    const QString bloco = PorPessoa(Pdf(ficha, QStringLiteral("ficha_cadastral_pessoa"))).value(QStringLiteral("JOSÉ D'ÁVILA"));
    // These checks also guard the next loop: if the heading were missing, the block would be empty
    // and the absence of the taxpayer's texts would prove nothing.
    for (const char *texto : {"Código da Pessoa:", "RG:", "12345678 / SSP", "Nome da Mãe:", "MÃE DA SILVA"})
        EXPECT_TRUE(bloco.contains(QString::fromUtf8(texto))) << texto;
    for (const char *texto : {"Ativo:", "Credor:", "Prestador:", "Profissão:", "PEDREIRO", "Naturalidade:",
                              "OUTRA TERRA", "Cônjuge"})
        EXPECT_FALSE(bloco.contains(QString::fromUtf8(texto))) << texto;
}

// The list searched by a name with an apostrophe gives the sheet its
// statement and bound values: the sheet covers exactly the list's persons,
// and the preview gets it.
TEST_P(FichaCadastralPessoa, ListaPesquisadaComApostrofo)
{
    // Persons 1, 2 and 4 contain D'ÁVILA in three positions: at the end, in the middle and at the
    // start. Person 3 lacks the apostrophe and person 5 has a space in its place, so neither may
    // be found.
    Pessoa(1, 2, QStringLiteral("JOSÉ D'ÁVILA"), CpfA);
    Pessoa(2, 2, QStringLiteral("ANA D'ÁVILA NETO"), CpfB);
    Pessoa(3, 2, QStringLiteral("JOSÉ DAVILA"), QStringLiteral("39053344705"));
    Pessoa(4, 1, QStringLiteral("D'ÁVILA & FILHOS"), CnpjA);
    Pessoa(5, 3, QStringLiteral("D ÁVILA"), QStringLiteral("X-1"));

    TPesquisaContribuinte pesquisa;
    pesquisa.PesquisarNome(QStringLiteral("D'ÁVILA"));
    TConjuntoDados &lista = pesquisa.Lista();
    QStringList nomes;
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
        nomes << lista.Valor(QStringLiteral("NOME_RAZAO")).toString();
    // Sorted so that the order of the list plays no part here, and so that the names can be
    // compared with the sorted keys of PorPessoa further down.
    std::sort(nomes.begin(), nomes.end());
    ASSERT_EQ(nomes, (QStringList{QStringLiteral("ANA D'ÁVILA NETO"), QStringLiteral("D'ÁVILA & FILHOS"),
                                  QStringLiteral("JOSÉ D'ÁVILA")}));
    // The searched name must travel as a bound value. That is why the sheet needs
    // lista.Parametros() along with the SQL.
    EXPECT_FALSE(lista.SQL().contains(QStringLiteral("ÁVILA"), Qt::CaseInsensitive));

    TrelFichaCadastralPessoa ficha = Ficha(pesquisa, true);
    EXPECT_EQ(PorPessoa(Pdf(ficha, QStringLiteral("ficha_cadastral_apostrofo"))).keys(), nomes);

    ASSERT_TRUE(TrelFichaCadastralPessoa::Imprimir(QStringLiteral("Ficha Cadastral de Pessoas"), lista.SQL(),
                                                   lista.Parametros(), true));
    // Exactly one, although a PDF was also made above: saving the sheet does not go through the
    // preview.
    ASSERT_EQ(FJanelas.Vezes, 1);
    QString mostrado;
    // as_const keeps the range loop from detaching the shared Qt list, which would copy it.
    for (const QStringList &pagina : std::as_const(FJanelas.Textos))
        mostrado += pagina.join(u'\n') + u'\n';
    EXPECT_TRUE(mostrado.contains(QStringLiteral("Ficha Cadastral de Pessoas")));
    // Three persons with one heading each. This relies on nobody running into a second page, since
    // the heading would then be repeated and counted again.
    EXPECT_EQ(mostrado.count(QStringLiteral("Dados Pessoais de ")), 3);
}

// A list without persons still previews the frame, with no heading.
TEST_P(FichaCadastralPessoa, ListaVaziaSoAMoldura)
{
    TPesquisaContribuinte pesquisa;
    pesquisa.PesquisarNome(QStringLiteral("NINGUÉM"));
    // Makes sure that the search really finds nobody; otherwise the checks below would not be
    // about an empty list.
    ASSERT_EQ(pesquisa.Lista().Quantidade(), 0);
    ASSERT_TRUE(TrelFichaCadastralPessoa::Imprimir(QStringLiteral("Ficha Cadastral de Pessoas"), pesquisa.Lista().SQL(),
                                                   pesquisa.Lista().Parametros(), true));
    ASSERT_EQ(FJanelas.Textos.size(), 1);
    // On a list of strings, contains looks for a whole entry equal to the title. The next check
    // joins the page first, because a heading has the name after these words and would not equal
    // them.
    EXPECT_TRUE(FJanelas.Textos.first().contains(QStringLiteral("Ficha Cadastral de Pessoas")));
    EXPECT_FALSE(FJanelas.Textos.first().join(u' ').contains(QStringLiteral("Dados Pessoais de")));
}

// A statement that fails, lacks a column the sheet prints or a value for
// its placeholder shows nothing and answers false.
TEST_P(FichaCadastralPessoa, FalhaNaoMostraNada)
{
    Pessoa(1, 2, QStringLiteral("JOSÉ D'ÁVILA"), CpfA);
    TPesquisaContribuinte pesquisa;
    pesquisa.PesquisarNome(QStringLiteral("D'ÁVILA"));
    // Shows that the statement works with its values and finds a person, so in the last case below
    // the missing value is the sole cause of the failure.
    ASSERT_EQ(pesquisa.Lista().Quantidade(), 1);
    struct Caso
    {
        const char *nome;
        QString sql;
        QHash<QString, QVariant> valores;
    };
    // The three fail for different reasons: the first statement cannot run, the second is valid
    // but returns two columns, and the third is the list's own statement with an empty set of
    // values for its placeholder.
    const Caso casos[] = {
        {"tabela que nao existe", QStringLiteral("select * from NAO_EXISTE"), {}},
        {"sem as colunas da ficha", QStringLiteral("select ID_PESSOA, NOME_RAZAO from ROJ_PESSOA"), {}},
        {"parametro sem valor", pesquisa.Lista().SQL(), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(TrelFichaCadastralPessoa::Imprimir(QStringLiteral("Ficha"), c.sql, c.valores, true));
    }
    // Checked once after the loop: the count adds up over the cases, so zero covers all three.
    EXPECT_EQ(FJanelas.Vezes, 0);
}

// NomeServidorTeste gives each instance its name, so a failure in the output can be traced to its
// server.
INSTANTIATE_TEST_SUITE_P(Servidores, FichaCadastralPessoa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
