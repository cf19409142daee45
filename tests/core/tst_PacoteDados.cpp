// The XML data packet over a data set's fields: the characters a value may
// hold go out as character references and come back as they were, a null
// goes out as no attribute and comes back null, and any other content is
// refused.

#include "ArquivosHostis.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "PacoteDados.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Source and destination of the round trip both get their fields here, so names and types match on
// each side. The 40 given to NOME is the WIDTH expected in its FIELD element.
void pacdt_CriarCampos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NUMERO"), QMetaType::Int, QStringLiteral("Número")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome"), true, 40));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TEXTO"), QMetaType::QString, QStringLiteral("Texto")));
}

} // namespace

TEST(PacoteDados, ValoresVoltamComoEram)
{
    const QStringList textos{QStringLiteral("aspas \" e ' juntas"), QStringLiteral("a < b && c > d"),
                             QStringLiteral("linha 1\r\nlinha 2\tfim"), QStringLiteral("C:\\pasta\\n"),
                             QStringLiteral("ação € ç"), QString()};
    TConjuntoDados origem;
    pacdt_CriarCampos(origem);
    origem.CriarDados();
    for (int i = 0; i < textos.size(); ++i) {
        origem.Adicionar();
        // Runs from -2 to 3 over the six texts, which covers negative numbers and zero. The last
        // row, whose text is null, gets 3.
        origem.DefinirValor(QStringLiteral("NUMERO"), i - 2);
        origem.DefinirValor(QStringLiteral("NOME"), textos[i].left(40));
        // For the null text TEXTO is left untouched, while NOME was set to a null string. The
        // packet must leave both attributes out.
        if (!textos[i].isNull())
            origem.DefinirValor(QStringLiteral("TEXTO"), textos[i]);
        origem.Gravar();
    }

    const QString xml = PacoteDoConjunto(origem).Escrever();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<FIELD attrname=\"NUMERO\" fieldtype=\"i4\"/>"
                                            "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"40\"/>")));
    for (const char *referencia : {"&quot;", "&#39;", "&lt;", "&amp;", "&gt;", "&#13;", "&#10;", "&#9;", "&#92;"})
        EXPECT_TRUE(xml.contains(QLatin1String(referencia))) << referencia;
    // Inside the rows no character that needs a reference stands as it is.
    const qsizetype inicio = xml.indexOf(QStringLiteral("<ROWDATA>"));
    const QString linhas = xml.mid(inicio, xml.indexOf(QStringLiteral("</ROWDATA>")) - inicio);
    // The double quote, the angle brackets and the ampersand are not in this set, because the row
    // markup and the references themselves contain them.
    for (QChar c : {QChar(u'\''), QChar(u'\\'), QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
        EXPECT_FALSE(linhas.contains(c)) << int(c.unicode());
    // The null row carries only its number.
    EXPECT_TRUE(linhas.endsWith(QStringLiteral("<ROW NUMERO=\"3\"/>"))) << linhas.toStdString();

    TConjuntoDados destino;
    pacdt_CriarCampos(destino);
    CarregarPacote(TPacoteDados::Ler(xml), destino);
    ASSERT_EQ(destino.Quantidade(), textos.size());
    for (int i = 0; i < textos.size(); ++i) {
        SCOPED_TRACE(i);
        destino.IrPara(i);
        EXPECT_EQ(destino.Valor(QStringLiteral("NUMERO")).toInt(), i - 2);
        EXPECT_EQ(destino.Valor(QStringLiteral("TEXTO")).toString(), textos[i]);
        // Qt compares a null string equal to an empty one, so the check above would still pass if
        // null came back as empty. This one tells them apart.
        EXPECT_EQ(destino.Valor(QStringLiteral("TEXTO")).isNull(), textos[i].isNull());
    }
}

TEST(PacoteDados, OutroConteudoRecusado)
{
    // The first text stops at its first zero byte, so it holds five characters. The others are
    // well-formed XML with a different root, a ROW never closed, and a null string.
    const QString casos[] = {QString::fromLatin1("\x96\x19\xE0\xBD\x01\x00\x00\x00"), QStringLiteral("<outro/>"),
                             QStringLiteral("<DATAPACKET Version=\"2.0\"><ROWDATA><ROW A=\"1\"></DATAPACKET>"), QString()};
    for (const QString &texto : casos) {
        SCOPED_TRACE(texto.toStdString());
        try {
            TPacoteDados::Ler(texto);
            ADD_FAILURE() << "accepted";
        } catch (const EErroConversao &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Pacote de dados em formato não suportado."));
        }
    }
}

namespace {

// Truncates, so one path can serve several cases in turn. The file is closed when f goes out of
// scope, so the content is complete on disk before the caller reads it. The function returns void
// because the ASSERT macros require it.
void pacdt_Gravar(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(conteudo), conteudo.size());
}

// Everything a packet needs before its rows, with the single field A. Tests put their rows between
// this and pacdt_Fim.
const QByteArray pacdt_Inicio = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
                                "<FIELDS><FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS>"
                                "</METADATA><ROWDATA>";
const QByteArray pacdt_Fim = "</ROWDATA></DATAPACKET>";

} // namespace

TEST(PacoteDadosArquivo, ArquivosHostisRecusadosSemEsperar)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta.path(), TPacoteDados::TamanhoMaximoArquivo)) {
        SCOPED_TRACE(hostil.Nome);
        // Needs a name: a temporary would be destroyed at the end of this statement, before the
        // read begins.
        const TVigia vigia(QStringLiteral("A leitura do pacote %1").arg(hostil.Caminho));
        try {
            TPacoteDados::LerArquivo(hostil.Caminho);
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
    }
}

TEST(PacoteDadosArquivo, NoLimiteLidoAlemDosValoresOuFundoDemaisRecusado)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("pacote.xml"));

    // Exactly at the limit: one row, the rest blanks between the elements.
    QByteArray noLimite = pacdt_Inicio + "<ROW A=\"x\"/>";
    // The filler is the limit less what is already written and less the closing tags, so the total
    // is the limit to the byte.
    noLimite += QByteArray(TPacoteDados::TamanhoMaximoArquivo - noLimite.size() - pacdt_Fim.size(), ' ') + pacdt_Fim;
    ASSERT_EQ(noLimite.size(), TPacoteDados::TamanhoMaximoArquivo);
    pacdt_Gravar(arquivo, noLimite);
    const TPacoteDados lido = TPacoteDados::LerArquivo(arquivo);
    ASSERT_EQ(lido.Linhas.size(), 1);
    EXPECT_EQ(lido.Linhas.first().value(QStringLiteral("A")), QStringLiteral("x"));

    // Within the size, tiny rows or tiny values: each takes many times its
    // text once read, so the file is refused by their number.
    struct Caso
    {
        const char *linha;
        const char *oQue;
    };
    // Each case must meet its own limit first. Ten values a row reach 50000 values at 5000 rows,
    // well before the 10000 rows of the other case.
    const Caso casos[] = {
        {"<ROW/>", "10000 linhas"},
        {"<ROW A=\"\" B=\"\" C=\"\" D=\"\" E=\"\" F=\"\" G=\"\" H=\"\" I=\"\" J=\"\"/>", "50000 valores"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.oQue);
        QByteArray miudos = pacdt_Inicio;
        // The margin of 100 keeps the file within the size limit. The longer row has 56 bytes and
        // the closing tags 23, so the largest result is limit - 101 + 56 + 23, or 22 bytes below
        // it.
        while (miudos.size() < TPacoteDados::TamanhoMaximoArquivo - 100)
            miudos += c.linha;
        pacdt_Gravar(arquivo, miudos + pacdt_Fim);
        try {
            TPacoteDados::LerArquivo(arquivo);
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("O arquivo %1 tem mais de %2, acima do limite para pacotes de "
                                                      "dados.")
                                           .arg(arquivo, QString::fromUtf8(c.oQue)));
        }
    }

    // Markup nested far deeper than a packet's four levels.
    QByteArray fundo = pacdt_Inicio;
    // Makes 500,000 bytes of opening tags with no closing ones. The expected answer is the format
    // error, not the refusal by size or count.
    for (int i = 0; i < 100000; ++i)
        fundo += "<ROW>";
    pacdt_Gravar(arquivo, fundo);
    try {
        TPacoteDados::LerArquivo(arquivo);
        ADD_FAILURE() << "accepted";
    } catch (const EErroConversao &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Pacote de dados em formato não suportado."));
    }
}
