/*
 * Exercises the filing model of two courts: a TTJSPProcesso is filled, its TJ field picks the São
 * Paulo or Rio de Janeiro layout, and GerarXML then produces the XML text and the archive that the
 * checks read through XML() and Zip(). The output is compared byte by byte with stored fixtures,
 * searched for fragments, or walked with an XML reader. MontarProcesso builds the rich filing
 * behind both fixtures, so a value changed there must change in the fixture files too, while
 * ComUmaCDA builds a small filing for checks on amounts. The default postal code and the locale
 * are process-wide state, so the tests that set them also reset them.
 */
#include "Excecoes.h"
#include "TJRJWebService.h"
#include "TJSPProcesso.h"
#include "ValoresTeste.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

#include <clocale>

namespace {

QByteArray FixtureAjuizamento(const char *nome)
{
    // The path is joined at compile time, so KOLT_DADOS_TESTE_TRIBUNAL has to be a string literal.
    QFile arquivo(QStringLiteral(KOLT_DADOS_TESTE_TRIBUNAL "/") + QLatin1String(nome));
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. A file
    // that cannot be opened is reported here and then yields an empty array, so the caller's
    // comparison fails as well.
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome;
    return arquivo.readAll();
}

// Splits text whose lines all end in CR LF and returns them without the endings. "a\r\nb\r\n"
// splits into "a\r", "b\r" and an empty tail; the tail is dropped and the CRs cut, leaving "a" and
// "b". A lone LF inside a value shows up as a line without CR and fails the check.
QList<QByteArray> LinhasXML(const QByteArray &xml)
{
    QList<QByteArray> linhas = xml.split('\n');
    EXPECT_TRUE(linhas.last().isEmpty()) << "the last line ends with CR LF";
    linhas.removeLast();
    for (QByteArray &linha : linhas) {
        EXPECT_TRUE(linha.endsWith('\r'));
        linha.chop(1);
    }
    return linhas;
}

// Lists the entry names in archive order, so comparing the result checks the order as well as the
// names.
QStringList EntradasZip(TZipArquivo &zip)
{
    QStringList nomes;
    for (int i = 0; i < zip.Count(); ++i)
        nomes << zip.Nome(i);
    return nomes;
}

// The filing of the fixtures: parties of every kind, accents, an "&", a
// kind assigned after a CPF, CDAs with and without terms.
void MontarProcesso(TTJSPProcesso &processo)
{
    processo.Foro = 7;
    // 7.125 is exact in binary, a true half cent. In São Paulo's cents it is expected as 713,
    // rounded up.
    processo.ValorCausa = 7.125;
    processo.Competencia = 2;
    processo.Classe = 1116;
    processo.AssuntoPrincipal = QStringLiteral("6017");
    processo.OutrosAssuntos = {QStringLiteral("6018"), QStringLiteral("5952")};
    processo.BaseLegal = QStringLiteral("Lei nº 6.830/80 & CTN");
    // The folder is part of the input on purpose: the archive entry is expected to be just
    // "Peticao inicial.pdf".
    processo.AdicionaPeticao(QStringLiteral("/tmp/kit/Peticao inicial.pdf"), QByteArray("%PDF-peticao"));

    TTJSPPessoa &orgao = processo.Orgao;
    orgao.setNome(QStringLiteral("Prefeitura do Município de Exemplo"));
    orgao.setTipoPessoa(QStringLiteral("Juridica"));
    orgao.setEmail(QStringLiteral("divida@exemplo.sp.gov.br"));
    orgao.setLogradouro(QStringLiteral("Rua Líbero Badaró"));
    orgao.setNumero(QStringLiteral("100"));
    orgao.setBairro(QStringLiteral("Centro"));
    orgao.setMunicipio(QStringLiteral("Exemplo"));
    orgao.setUF(QStringLiteral("SP"));
    orgao.setCep(QStringLiteral("01008000"));
    orgao.setCNPJ(QStringLiteral("12.345.678/0001-95"));

    processo.Executados.Add(std::make_unique<TTJSPPessoa>(
        QStringLiteral("Maria da Conceição"), QStringLiteral("Feminino"), QStringLiteral("Fisica"),
        QStringLiteral("Av. Brasil"), QStringLiteral("12A"), QStringLiteral("apto 3"),
        QStringLiteral("Jardim América"), QStringLiteral("Exemplo"), QStringLiteral("SP"), QString(), QString(),
        QStringLiteral("123.456.789-09")));
    // Add takes ownership and returns a reference to the stored object, so a party can be filled
    // in after it has joined the list.
    TTJSPPessoa &espolio = processo.Executados.Add(std::make_unique<TTJSPPessoa>());
    espolio.setNome(QStringLiteral("Espólio de João & Ana"));
    espolio.setCPF(QStringLiteral("111.222.333-96"));
    // Must stay after setCPF: changing the kind to "Outros" is expected to empty the CPF, which
    // the São Paulo test checks on party 1. With the two calls swapped that case would go
    // untested.
    espolio.setTipoPessoa(QStringLiteral("Outros"));
    espolio.setLogradouro(QStringLiteral("Rua Sem Nome"));
    espolio.setNumero(QStringLiteral("s/n"));
    // This party gets no street, which is what makes its address disappear from the Rio de Janeiro
    // request.
    TTJSPPessoa &empresa = processo.Executados.Add(std::make_unique<TTJSPPessoa>());
    empresa.setNome(QStringLiteral("Comércio Ltda"));
    empresa.setTipoPessoa(QStringLiteral("Juridica"));
    empresa.setCNPJ(QStringLiteral("98765432000110"));

    // The amounts are the original value, 1.005, and the updated one, 2.675. Both doubles lie
    // slightly below the half cent, so rounding the raw binary value would give 2,67 where 2,68 is
    // expected. The Windows path also has to be cut to "CDA123.pdf", whatever the platform running
    // the test.
    TTJSPCDA &cda = processo.CDAS.Add(std::make_unique<TTJSPCDA>(
        QStringLiteral("123"), QDate(2019, 3, 10), 1.005, QDate(2024, 1, 15), 2.675, qint16(2019),
        QStringLiteral("C:\\kits\\CDA123.pdf"), QByteArray("%PDF-cda123")));
    cda.Termos.Add(std::make_unique<TTJSPTermo>(true, QStringLiteral("T-1"), QDate(2019, 3, 10), 0.125));
    // A negative amount smaller than half a cent, so the rounding to zero is exercised with a sign
    // present.
    cda.Termos.Add(std::make_unique<TTJSPTermo>(false, QStringLiteral("T-2"), QDate(2019, 4, 1), -0.004));
    processo.CDAS.Add(std::make_unique<TTJSPCDA>(QStringLiteral("124"), QDate(2020, 5, 5), 1234567.125,
                                                 QDate(2024, 1, 15), 1234.565, qint16(2020),
                                                 QStringLiteral("CDA124.pdf"), QByteArray("%PDF-cda124")));
}

// The model with one CDA of the given values, written in the layout.
QByteArray ComUmaCDA(tribunal tj, double valorCausa, double valorCDA, const QString &numero = QStringLiteral("123"))
{
    TTJSPProcesso processo;
    processo.TJ = tj;
    processo.ValorCausa = valorCausa;
    processo.AdicionaPeticao(QStringLiteral("peticao.pdf"), QByteArray());
    processo.Orgao.setNome(QStringLiteral("Prefeitura"));
    // The same amount serves as original value, updated value and, below, the value of the term,
    // so one call lets the caller check three attributes.
    TTJSPCDA &cda = processo.CDAS.Add(std::make_unique<TTJSPCDA>(numero, QDate(2019, 1, 2), valorCDA,
                                                                 QDate(2024, 1, 2), valorCDA, qint16(2019)));
    // The name must differ from "peticao.pdf", since GerarXML throws when two entries would share
    // a name.
    cda.NomePDF = QStringLiteral("CDA%1.pdf").arg(numero);
    cda.Termos.Add(std::make_unique<TTJSPTermo>(false, QStringLiteral("T"), QDate(2019, 1, 2), valorCDA));
    processo.GerarXML();
    return processo.XML();
}

} // namespace

// The kit generation's postal code for parties without one.
class ModeloAjuizamentoCep : public ::testing::Test
{
protected:
    void SetUp() override { cepDefault = QStringLiteral("20000000"); }
    // cepDefault outlives the test, so it is cleared here; tests outside this class then run
    // without a default postal code.
    void TearDown() override { cepDefault.clear(); }
};

// TJ is left untouched here, so this also pins São Paulo as the layout of a newly constructed
// process.
TEST_F(ModeloAjuizamentoCep, SaoPauloByteAByteEArquivoNaOrdem)
{
    TTJSPProcesso processo;
    MontarProcesso(processo);
    EXPECT_TRUE(processo.Executados.Pessoa(1).CPF().isEmpty());

    ASSERT_TRUE(processo.GerarXML());
    EXPECT_EQ(processo.XML(), FixtureAjuizamento("ajuizamento_sp.xml"));
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(processo.Zip(), nullptr);
    // The petition comes first and the CDA files follow in the order of CDAS, with their folders
    // removed.
    EXPECT_EQ(EntradasZip(*processo.Zip()),
              QStringList({"Peticao inicial.pdf", "CDA123.pdf", "CDA124.pdf"}));
    EXPECT_EQ(processo.Zip()->Conteudo(0), QByteArray("%PDF-peticao"));
    EXPECT_EQ(processo.Zip()->Conteudo(2), QByteArray("%PDF-cda124"));

    // What the lot consultation reads: the second line is the process, each
    // CDA one line.
    const QList<QByteArray> linhas = LinhasXML(processo.XML());
    EXPECT_TRUE(linhas.at(1).trimmed().startsWith("<Processo "));
    int cdas = 0;
    for (const QByteArray &linha : linhas)
        cdas += linha.trimmed().startsWith("<CDA Numero") ? 1 : 0;
    EXPECT_EQ(cdas, 2);
}

// The whole Rio de Janeiro request of the fixture (a natural, a legal and an
// "Outros" party, and one without a street), read by an XML reader: every
// element and attribute the national model requires, in its order.
TEST_F(ModeloAjuizamentoCep, RioDeJaneiroRequisicaoNaFormaDoModelo)
{
    TTJSPProcesso processo;
    MontarProcesso(processo);
    // The layout can be chosen after the model is filled, as long as it is set before GerarXML.
    processo.TJ = tjRJ;
    ASSERT_TRUE(processo.GerarXML());
    const QByteArray requisicao = TTJRJWebService::Requisicao(QStringLiteral("id"), QStringLiteral("senha"), processo.XML(),
                                                              QDateTime(QDate(2024, 3, 25), QTime(14, 30, 15)));
    // The postal code is missing from this list because it is an attribute of the address, checked
    // separately. The estate has only a street and a number, yet its address must still carry all
    // seven elements in this order.
    const QStringList ordemEndereco = {"logradouro", "numero", "complemento", "bairro", "cidade", "estado", "pais"};
    QXmlStreamReader leitor(requisicao);
    // Names of the elements currently open. A name is pushed only at the end of the loop body, so
    // during the checks the last entry is the parent of the element being read.
    QStringList pilha;
    QStringList daManifestacao;
    QList<QStringList> enderecos;
    int pessoas = 0;
    QString dataEnvio;
    while (!leitor.atEnd()) {
        const auto token = leitor.readNext();
        if (token == QXmlStreamReader::EndElement) {
            pilha.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // name() gives the local name, so prefixes such as "dados:" play no part in the
        // comparisons.
        const QString nome = leitor.name().toString();
        const QXmlStreamAttributes atributos = leitor.attributes();
        if (!pilha.isEmpty() && pilha.last() == QLatin1String("entregarManifestacaoProcessual"))
            daManifestacao << nome;
        if (nome == QLatin1String("dadosBasicos")) {
            EXPECT_EQ(atributos.value(QLatin1String("nivelSigilo")), QLatin1String("0"));
            EXPECT_FALSE(atributos.value(QLatin1String("numero")).isEmpty());
            EXPECT_FALSE(atributos.value(QLatin1String("classeProcessual")).isEmpty());
        } else if (nome == QLatin1String("pessoa")) {
            ++pessoas;
            SCOPED_TRACE(atributos.value(QLatin1String("nome")).toString().toStdString());
            EXPECT_TRUE(QStringList({"M", "F", "D"}).contains(atributos.value(QLatin1String("sexo")).toString()));
            // "Outros" is not accepted here, so a party of that kind has to be written as one of
            // these two.
            EXPECT_TRUE(QStringList({"fisica", "juridica"}).contains(atributos.value(QLatin1String("tipoPessoa")).toString()));
        } else if (nome == QLatin1String("endereco")) {
            EXPECT_TRUE(atributos.hasAttribute(QLatin1String("cep")));
            // Starts a new list for this address; its child elements are appended to the last list
            // by the branch below.
            enderecos.append(QStringList());
        } else if (!pilha.isEmpty() && pilha.last() == QLatin1String("endereco")) {
            enderecos.last() << nome;
        }
        // readElementText consumes the end tag too, so the loop never sees an EndElement for
        // dataEnvio. Pushing its name would leave it on the stack, and the following "parametros"
        // would be taken for its child and go missing from daManifestacao.
        if (nome == QLatin1String("dataEnvio"))
            dataEnvio = leitor.readElementText();   // the reader is left at its end
        else
            pilha << nome;
    }
    // atEnd() also becomes true after a parse error, so without this check a malformed request
    // could look like a short one.
    ASSERT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    EXPECT_EQ(daManifestacao, QStringList({"idManifestante", "senhaManifestante", "dadosBasicos", "documento",
                                           "dataEnvio", "parametros"}));
    EXPECT_EQ(dataEnvio, QStringLiteral("20240325143015"));
    // The public body plus the three parties being sued.
    EXPECT_EQ(pessoas, 4);
    ASSERT_EQ(enderecos.size(), 3);   // the party without a street has none
    for (const QStringList &endereco : enderecos)
        EXPECT_EQ(endereco, ordemEndereco);
}

TEST_F(ModeloAjuizamentoCep, RioDeJaneiroByteAByteEmUTF8)
{
    TTJSPProcesso processo;
    MontarProcesso(processo);
    processo.TJ = tjRJ;

    ASSERT_TRUE(processo.GerarXML());
    EXPECT_EQ(processo.XML(), FixtureAjuizamento("ajuizamento_rj.xml"));
    // Unlike São Paulo, this layout keeps the CDA files out of the archive; the CDAs appear as
    // parameters in the XML.
    EXPECT_EQ(EntradasZip(*processo.Zip()), QStringList({"Peticao inicial.pdf"}));

    // What the lot consultation reads: the CDA parameters between the two
    // closing lines, and the document after the second.
    const QList<QByteArray> linhas = LinhasXML(processo.XML());
    // The whole line is matched, indentation included. A line that is not found gives -1, which
    // the two assertions catch before the index is used.
    const qsizetype assunto = linhas.indexOf("  </assunto>");
    const qsizetype basicos = linhas.indexOf("</dados:dadosBasicos>");
    ASSERT_GT(assunto, 0);
    ASSERT_GT(basicos, assunto);
    EXPECT_TRUE(linhas.at(assunto + 1).contains("\"DADOS_CDA\""));
    EXPECT_TRUE(linhas.at(assunto + 2).contains("\"DADOS_CDA\""));
    EXPECT_TRUE(linhas.at(basicos + 1).startsWith("<dados:documento "));
}

// Checks one amount in both notations: whole cents for São Paulo, two decimals with a comma for
// Rio de Janeiro's DADOS_CDA.
TEST(ModeloAjuizamento, ValoresEmCentavosEDadosCDA)
{
    struct Caso
    {
        const char *nome;
        double valor;
        QByteArray centavos;
        QByteArray dadosCDA; // the amount in DADOS_CDA
    };
    std::vector<Caso> casos = {
        {"meio centavo", 7.125, "713", "7,13"},
        {"atualizado do exemplo", 1500.5, "150050", "1500,50"},
    };
    for (const TValorExibido &v : ValoresExibidos()) {
        // Derives both expected texts from the displayed form. A display of "1.234,57" loses its
        // dot to give "1234,57" for DADOS_CDA, then its comma to give "123457" cents.
        QByteArray duasCasas(v.DuasCasas);
        duasCasas.replace(".", "");
        QByteArray centavos = duasCasas;
        centavos.replace(",", "");
        // The trip through a number drops leading zeros: "0,05" becomes "005" and then "5".
        casos.push_back({v.Nome, v.Valor, QByteArray::number(centavos.toLongLong()), duasCasas});
    }
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QByteArray sp = ComUmaCDA(tjSP, caso.valor, caso.valor);
        EXPECT_TRUE(sp.contains(" ValorCausa=\"" + caso.centavos + '"'));
        // The leading space keeps longer attribute names that end in "Valor" from matching, and
        // the DataAtualizacao that follows tells the CDA's value from the term's, which closes its
        // element.
        EXPECT_TRUE(sp.contains(" Valor=\"" + caso.centavos + "\" DataAtualizacao="));
        EXPECT_TRUE(sp.contains(" ValorAtualizado=\"" + caso.centavos + '"'));
        EXPECT_TRUE(sp.contains("Numero=\"T\" Data=\"2019-01-02\" Valor=\"" + caso.centavos + "\"/>"));
        const QByteArray rj = ComUmaCDA(tjRJ, caso.valor, caso.valor);
        EXPECT_TRUE(rj.contains("valor=\"123_2019_R$_" + caso.dadosCDA + "_1,00\"")) << rj.constData();
    }
    // Rio de Janeiro's value of the claim is the amount as it is.
    EXPECT_TRUE(ComUmaCDA(tjRJ, 7.125, 0).contains("<valorCausa>7.125</valorCausa>"));
}

TEST(ModeloAjuizamento, DadosCDAComVirgulaEmQualquerIdioma)
{
    // A default-constructed QLocale holds the current default, kept here to be restored at the
    // end.
    const QLocale antes;
    for (const char *idioma : {"C", "en_US", "pt_BR"}) {
        SCOPED_TRACE(idioma);
        QLocale::setDefault(QLocale(QLatin1String(idioma)));
        // Both locale systems are switched, since Qt and the C library keep separate settings. If
        // the system lacks the locale, setlocale returns null and leaves the previous one in
        // force; the checks hold either way.
        std::setlocale(LC_ALL, (QByteArray(idioma) + ".UTF-8").constData());
        // In the same text the CDA amount must use a comma and the value of the claim a point,
        // under each of the three locales.
        const QByteArray rj = ComUmaCDA(tjRJ, 1500.5, 1500.5);
        EXPECT_TRUE(rj.contains("<outroParametro nome=\"DADOS_CDA\" valor=\"123_2019_R$_1500,50_1,00\"/>\r\n"));
        EXPECT_TRUE(rj.contains("<valorCausa>1500.5</valorCausa>"));
        EXPECT_TRUE(ComUmaCDA(tjRJ, 0, 2.675).contains("valor=\"123_2019_R$_2,68_1,00\""));
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(antes);
}

TEST(ModeloAjuizamento, ForoComTresDigitosESemOutrosAssuntos)
{
    // Three digits is a minimum width, not a limit: 7 is padded to "007", while 1234 keeps its
    // four digits.
    const std::pair<int, QByteArray> casos[] = {{0, "000"}, {7, "007"}, {53, "053"}, {1234, "1234"}};
    for (const auto &[foro, texto] : casos) {
        TTJSPProcesso processo;
        processo.Foro = foro;
        processo.GerarXML();
        EXPECT_TRUE(processo.XML().contains("<Processo Foro=\"" + texto + "\" ")) << foro;
        EXPECT_FALSE(processo.XML().contains("OutrosAssuntos")) << "no further subjects, no element";
    }
}

TEST(ModeloAjuizamento, ValoresDeUsuarioEscapadosUmElementoPorLinha)
{
    TTJSPProcesso processo;
    MontarProcesso(processo);
    processo.AssuntoPrincipal = QStringLiteral("<6017>");
    // Still two subjects, as in MontarProcesso. Each takes a line of its own, and the line count
    // is compared with the fixture below.
    processo.OutrosAssuntos = {QStringLiteral("a&b"), QStringLiteral("6018")};
    processo.CDAS.CDA(0).Numero = QStringLiteral("12\"3");
    processo.CDAS.CDA(0).Termos.Termo(0).Numero = QStringLiteral("T'1");
    processo.CDAS.CDA(1).NomePDF = QStringLiteral("CDA & 124.pdf");
    // The line break must survive as character references, while the control character, which XML
    // 1.0 does not allow, is dropped. The space after \x01 ends the hex escape and stays in the
    // text.
    processo.Executados.Pessoa(0).setComplemento(QStringLiteral("bloco 2\r\napto\x01 3"));
    processo.BaseLegal = QStringLiteral("Lei 6.830\nart. 2");
    processo.GerarXML();
    const QByteArray sp = processo.XML();
    // Equal counts show that no value broke its line; the lot consultation relies on one element
    // per line.
    EXPECT_EQ(sp.count('\n'), FixtureAjuizamento("ajuizamento_sp.xml").count('\n'));
    EXPECT_TRUE(sp.contains(" Complemento=\"bloco 2&#13;&#10;apto 3\" "));
    EXPECT_TRUE(sp.contains("    <AssuntoPrincipal>&lt;6017&gt;</AssuntoPrincipal>\r\n"));
    EXPECT_TRUE(sp.contains("      <Assunto>a&amp;b</Assunto>\r\n"));
    EXPECT_TRUE(sp.contains("<CDA Numero=\"12&quot;3\" "));
    EXPECT_TRUE(sp.contains("Numero=\"T&apos;1\""));
    EXPECT_TRUE(sp.contains("NomeDocumento=\"CDA &amp; 124.pdf\">\r\n"));
    // Escaping belongs to the XML alone, so the archive entry keeps the plain "&".
    EXPECT_EQ(EntradasZip(*processo.Zip()).at(2), QStringLiteral("CDA & 124.pdf"));

    // The same object is generated again in the other layout, and the new text replaces the
    // earlier one.
    processo.TJ = tjRJ;
    processo.GerarXML();
    const QByteArray rj = processo.XML();
    EXPECT_EQ(rj.count('\n'), FixtureAjuizamento("ajuizamento_rj.xml").count('\n'));
    EXPECT_TRUE(rj.contains("<complemento>bloco 2&#13;&#10;apto 3</complemento>"));
    EXPECT_TRUE(rj.contains("valor=\"Lei 6.830&#10;art. 2\"/>"));
    EXPECT_TRUE(rj.contains("    <codigoNacional>&lt;6017&gt;</codigoNacional>\r\n"));
    // The amount is the updated value, 2.675 shown as 2,68, and not the original 1.005.
    EXPECT_TRUE(rj.contains("valor=\"12&quot;3_2019_R$_2,68_1,00\"/>\r\n"));
}

TEST(ModeloAjuizamento, NomesDeArquivoSemPastaESeguros)
{
    TTJSPProcesso processo;
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the "ca"
    // of "cao" would become part of the character code.
    processo.AdicionaPeticao(QStringLiteral("../../etc/peti\x01" "cao.pdf"), QByteArray("p"));
    // AdicionaPeticao removes only the folder. The control character is still in the field and
    // becomes "_" when GerarXML names the entry.
    EXPECT_EQ(processo.NomePDF, QStringLiteral("peti\x01" "cao.pdf"));
    // The last path component is "..", which would point to a parent folder; its dots are
    // replaced, giving "__".
    processo.CDAS.Add(std::make_unique<TTJSPCDA>(QStringLiteral("1"), QDate(), 0, QDate(), 0, qint16(0),
                                                 QStringLiteral("C:\\cdas\\.."), QByteArray("c")));
    // The colon counts as a separator, like the one after a drive letter, so "a:" goes away; "<"
    // and ">" are then replaced, giving "b_c_.pdf".
    processo.CDAS.Add(std::make_unique<TTJSPCDA>()).NomePDF = QStringLiteral("a:b<c>.pdf");
    processo.GerarXML();
    // The XML names the entries as the archive holds them.
    EXPECT_EQ(EntradasZip(*processo.Zip()), QStringList({"peti_cao.pdf", "__", "b_c_.pdf"}));
    EXPECT_TRUE(processo.XML().contains("NomePeticaoInicial=\"peti_cao.pdf\""));
    EXPECT_TRUE(processo.XML().contains("NomeDocumento=\"__\""));
    EXPECT_TRUE(processo.XML().contains("NomeDocumento=\"b_c_.pdf\""));
}

TEST(ModeloAjuizamento, NomeRepetidoNaoMudaOKit)
{
    TTJSPProcesso processo;
    processo.AdicionaPeticao(QStringLiteral("kit.pdf"), QByteArray("p"));
    processo.GerarXML();
    const QByteArray antes = processo.XML();
    TZipArquivo *zip = processo.Zip();
    // Changes the model so that a partly finished generation would be visible in the XML.
    processo.Foro = 99;
    // Without its folder this is "kit.pdf" again, the name of the petition, so the clash appears
    // only after the folder is removed.
    processo.CDAS.Add(std::make_unique<TTJSPCDA>()).NomePDF = QStringLiteral("pasta/kit.pdf");
    EXPECT_THROW(processo.GerarXML(), EKoltErro);
    EXPECT_EQ(processo.XML(), antes);
    // The same pointer as before: a failed generation leaves the earlier archive in place along
    // with the earlier text.
    EXPECT_EQ(processo.Zip(), zip);
}

TEST(ModeloAjuizamento, LoadCopiaOArquivo)
{
    TTJSPProcesso processo;
    MontarProcesso(processo);
    processo.GerarXML();
    const QByteArray xml = processo.XML();
    const QByteArray bytes = processo.Zip()->Salvar();

    // Its own archive: serialised before the old one goes.
    processo.Load(QByteArray("<x/>"), *processo.Zip());
    // Load keeps the text as given, without requiring it to be a filing.
    EXPECT_EQ(processo.XML(), QByteArray("<x/>"));
    EXPECT_EQ(EntradasZip(*processo.Zip()), QStringList({"Peticao inicial.pdf", "CDA123.pdf", "CDA124.pdf"}));
    EXPECT_EQ(processo.Zip()->Conteudo(1), QByteArray("%PDF-cda123"));

    TTJSPProcesso outro;
    outro.Foro = 53;
    outro.Load(xml, bytes);
    EXPECT_EQ(outro.XML(), xml);
    EXPECT_EQ(outro.Zip()->Count(), 3);
    // Load replaces the text and the archive but does not read fields back: the loaded XML was
    // generated with Foro 7, yet the model keeps 53.
    EXPECT_EQ(outro.Foro, 53);

    // Bytes that are no archive change nothing.
    EXPECT_THROW(outro.Load(QByteArray("<y/>"), QByteArray("nao e zip")), EArquivoZipInvalido);
    // The XML passed along with the bad bytes is not kept either, so text and archive stay a
    // matching pair.
    EXPECT_EQ(outro.XML(), xml);
    EXPECT_EQ(outro.Zip()->Count(), 3);
}

// Each refused value must raise ETJSPCDAError with the exact message and leave the field as it
// was. Member pointers let one loop run every setter with its getter.
TEST(ModeloAjuizamento, SetterRecusaEMantemOValor)
{
    using Setter = void (TTJSPPessoa::*)(const QString &);
    using Getter = const QString &(TTJSPPessoa::*)() const;
    struct Caso
    {
        Setter set;
        Getter get;
        QString valor;
        QString mensagem;
    };
    // 121 characters, one over the limit, and nearly all accented, so the message has to carry the
    // long value through intact.
    const QString nome121 = QString(120, u'ã') + u'a';
    const QString rua101(101, u'r');
    // "fisica" fails on its lower-case initial alone. "-1234" would pass a conversion to a number,
    // so the postal code has to be checked digit by digit.
    const Caso casos[] = {
        {&TTJSPPessoa::setNome, &TTJSPPessoa::Nome, nome121,
         QStringLiteral("Nome \"%1\" com mais que 120 caracteres.").arg(nome121)},
        {&TTJSPPessoa::setNome, &TTJSPPessoa::Nome, QString(), QStringLiteral("Nome não pode ser vazio.")},
        {&TTJSPPessoa::setTipoPessoa, &TTJSPPessoa::TipoPessoa, QStringLiteral("fisica"),
         QStringLiteral("Pessoa \"fisica\" não esta dentro da lista [Fisica, Juridica, Outros].")},
        {&TTJSPPessoa::setLogradouro, &TTJSPPessoa::Logradouro, rua101,
         QStringLiteral("Logradouro \"%1\" com mais que 100 caracteres.").arg(rua101)},
        {&TTJSPPessoa::setNumero, &TTJSPPessoa::Numero, QStringLiteral("1234567890123"),
         QStringLiteral("Numero \"1234567890123\" com mais que 12 caracteres.")},
        {&TTJSPPessoa::setComplemento, &TTJSPPessoa::Complemento, QString(51, u'c'),
         QStringLiteral("Complemento \"%1\" com mais que 50 caracteres.").arg(QString(51, u'c'))},
        {&TTJSPPessoa::setBairro, &TTJSPPessoa::Bairro, QString(61, u'b'),
         QStringLiteral("Bairro \"%1\" com mais que 60 caracteres.").arg(QString(61, u'b'))},
        {&TTJSPPessoa::setMunicipio, &TTJSPPessoa::Municipio, QString(41, u'm'),
         QStringLiteral("Município \"%1\" com mais que 40 caracteres.").arg(QString(41, u'm'))},
        {&TTJSPPessoa::setUF, &TTJSPPessoa::UF, QStringLiteral("SPX"),
         QStringLiteral("UF \"SPX\" com mais que 2 caracteres.")},
        {&TTJSPPessoa::setCep, &TTJSPPessoa::Cep, QStringLiteral("123456789"),
         QStringLiteral("CEP \"123456789\" com mais que 8 caracteres.")},
        {&TTJSPPessoa::setCep, &TTJSPPessoa::Cep, QStringLiteral("12A45"),
         QStringLiteral("CEP \"12A45\" somente pode conter numeros.")},
        {&TTJSPPessoa::setCep, &TTJSPPessoa::Cep, QStringLiteral("-1234"),
         QStringLiteral("CEP \"-1234\" somente pode conter numeros.")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.mensagem.toStdString());
        // Starts from accepted values, so a setter that stored its argument before refusing it
        // would be noticed.
        TTJSPPessoa pessoa(QStringLiteral("Nome"), QString(), QStringLiteral("Juridica"), QStringLiteral("Rua"),
                           QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("M"),
                           QStringLiteral("SP"), QStringLiteral("01000000"), QStringLiteral("1"), QString());
        // A copy, because the getter returns a reference; held as a reference, the old value would
        // be compared with itself.
        const QString antes = (pessoa.*caso.get)();
        try {
            (pessoa.*caso.set)(caso.valor);
            ADD_FAILURE() << "accepted";
        } catch (const ETJSPCDAError &erro) {
            EXPECT_EQ(erro.Mensagem(), caso.mensagem);
        }
        EXPECT_EQ((pessoa.*caso.get)(), antes);
    }
    // At the limit, counted in Windows-1252 characters.
    TTJSPPessoa pessoa;
    // Exactly 120 characters, though 240 bytes in UTF-8. No assertion is needed, as an exception
    // would fail the test.
    pessoa.setNome(QString(120, u'ç'));
    pessoa.setUF(QStringLiteral("SP"));
    // An empty postal code is accepted, whereas an empty name is refused.
    pessoa.setCep(QString());
    // The twelve-value constructor stops at the first refused value.
    EXPECT_THROW(TTJSPPessoa(QStringLiteral("N"), QString(), QStringLiteral("PF"), QString(), QString(), QString(),
                             QString(), QString(), QString(), QString(), QString(), QString()),
                 ETJSPCDAError);
}

TEST(ModeloAjuizamento, PessoaRJSemCepNemPadrao)
{
    TTJSPPessoa pessoa;
    pessoa.setNome(QStringLiteral("Ana"));
    pessoa.setTipoPessoa(QStringLiteral("Fisica"));
    // The street is what makes the address element appear; a party without one gets no address.
    pessoa.setLogradouro(QStringLiteral("Rua A"));
    // Without its document: the kind, and the sex unknown.
    EXPECT_TRUE(pessoa.GerarXMLRJ(2).startsWith("  <pessoa nome=\"Ana\" sexo=\"D\" tipoPessoa=\"fisica\">\r\n"));
    EXPECT_TRUE(pessoa.GerarXMLRJ(2).contains("\r\n    <endereco>\r\n"));
    // The argument is the indentation of the outer element, with children two spaces deeper. The
    // text ends without CR LF, so whoever joins the pieces has to add the line ending.
    EXPECT_TRUE(pessoa.GerarXMLRJ(2).endsWith("\r\n  </pessoa>"));
    EXPECT_TRUE(pessoa.GerarXML(0).startsWith("<Pessoa Nome=\"Ana\" TipoPessoa=\"Fisica\">\r\n"));
    // With neither CPF nor CNPJ set, the document element is left out instead of being written
    // empty.
    EXPECT_FALSE(pessoa.GerarXML(0).contains("<Documento"));
}
