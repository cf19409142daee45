// The XML data packet over a data set's fields: the characters a value may
// hold go out as character references and come back as they were, a null
// goes out as no attribute and comes back null, and any other content is
// refused.

#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "PacoteDados.h"

#include <gtest/gtest.h>

namespace {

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
        origem.DefinirValor(QStringLiteral("NUMERO"), i - 2);
        origem.DefinirValor(QStringLiteral("NOME"), textos[i].left(40));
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
        EXPECT_EQ(destino.Valor(QStringLiteral("TEXTO")).isNull(), textos[i].isNull());
    }
}

TEST(PacoteDados, OutroConteudoRecusado)
{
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
