/*
 * Builds the protest remittance in memory from one fixed header and one fixed item, then checks
 * both of its forms. The text form is read back by column positions and the XML form through
 * QXmlStreamReader, so a slip in width, order or escaping shows as a wrong field. The expected
 * strings depend on the values in the two builders below, and a change there has to be followed
 * through the tests. Cents, file name and letters are checked as free functions.
 */
#include "ArquivoProtesto.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

// The protest remittance's records without a database: amounts, names,
// the cuts of each kind of field and the XML form.

namespace {

// The caller picks the form, "TXT" or "XML". NomeArquivo equals what NomeArquivoProtesto gives for
// 999 and this date, and the XML test looks for it.
TCabecalhoProtesto ap_Cabecalho(const QString &formato)
{
    TCabecalhoProtesto c;
    c.Apresentante = QStringLiteral("999");
    c.Cliente = QStringLiteral("PREFEITURA");
    c.Data = QDate(2024, 3, 25);
    c.Sequencia = 7;
    c.Municipio = 3550308;
    c.Formato = formato;
    c.NomeArquivo = QStringLiteral("B9992503.241");
    return c;
}

TItemProtesto ap_Item()
{
    TItemProtesto item;
    item.IdDivida = 42;
    item.AgConta = QStringLiteral("1234-5678901234567");    // 18: cut to 15
    item.Favorecido = QString(50, u'F');                    // cut to 45
    item.DocSacador = QStringLiteral("12345678000199");
    item.EndSacador = QStringLiteral("RUA A");
    item.CepSacador = QStringLiteral("1310");               // zero-text(8): "00001310"
    item.CidadeSacador = QStringLiteral("CIDADE");
    item.UfSacador = QStringLiteral("SP");
    item.NrTitulo = QStringLiteral("123456789012");         // cut to 11
    item.Emissao = QDate(2024, 1, 2);
    item.Valor = 10.5;
    item.Devedor = QStringLiteral("Silva & Filhos <ME> \"X\"");
    item.TipoDevedor = QStringLiteral("1");
    // The two trailing blanks must not reach the XML: t25 is expected with the 14 digits alone.
    item.DocDevedor = QStringLiteral("12345678000199  ");
    item.EnderecoDevedor = QStringLiteral("RUA B, 1");
    item.CepDevedor = QStringLiteral("13100000");
    item.CidadeDevedor = QStringLiteral("CIDADE");
    item.UfDevedor = QStringLiteral("SP");
    item.BairroDevedor = QStringLiteral("CENTRO");
    return item;
}

// The text at positions de..ate (from 1, both included).
QString ap_Campo(const QString &linha, int de, int ate)
{
    // Layout positions count from 1 and mid counts from 0: 5..19 becomes mid(4, 15).
    return linha.mid(de - 1, ate - de + 1);
}

} // namespace

TEST(ArquivoProtesto, CentavosComEmpatePar)
{
    struct Caso {
        double valor;
        qint64 centavos;
    };
    // A tie goes to the even cent: 12.5 gives 12 and 37.5 gives 38, 266.5 gives 266 and 267.5
    // gives 268. Rounding half up would give 13 and 267. 2.675 has no exact binary form and lies
    // just under the tie, yet it must count as one.
    const Caso casos[] = {{0.125, 12}, {0.375, 38}, {2.665, 266}, {2.675, 268}, {1234.375, 123438}, {0, 0}, {10.5, 1050}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(CentavosProtesto(c.valor), c.centavos);
    }
}

TEST(ArquivoProtesto, NomeLetrasEDeclaracao)
{
    // The letter B, the 999, day and month, then the two-digit year and one digit of sequence:
    // without a sequence the last digit is 1. There is room for a single digit, so 10 ends in 0.
    EXPECT_EQ(NomeArquivoProtesto(QStringLiteral("999"), QDate(2024, 3, 25)), QStringLiteral("B9992503.241"));
    EXPECT_EQ(NomeArquivoProtesto(QStringLiteral("999"), QDate(2024, 3, 25), 2), QStringLiteral("B9992503.242"));
    EXPECT_EQ(NomeArquivoProtesto(QStringLiteral("999"), QDate(2024, 3, 25), 9), QStringLiteral("B9992503.249"));
    EXPECT_EQ(NomeArquivoProtesto(QStringLiteral("999"), QDate(2024, 3, 25), 10), QStringLiteral("B9992503.240"));
    EXPECT_EQ(LetraAceiteProtesto(QStringLiteral("B")), QStringLiteral(" "));
    EXPECT_EQ(LetraAceiteProtesto(QString()), QStringLiteral("N"));
    EXPECT_EQ(LetraAceiteProtesto(QStringLiteral("S")), QStringLiteral("S"));
    EXPECT_EQ(DeclaracaoPortadorProtesto(QStringLiteral(" ")), QStringLiteral("C"));
    EXPECT_EQ(DeclaracaoPortadorProtesto(QStringLiteral("I")), QStringLiteral("I"));
}

// Each kind of field cut and padded where the layout puts it.
TEST(ArquivoProtesto, CamposDoTexto)
{
    TArquivoProtesto arquivo(ap_Cabecalho(QStringLiteral("TXT")));
    // The detail goes in first, yet it is read below at index 1, after the header: the order of
    // the lines does not follow the order of these calls. The 2 is the detail's line number,
    // written as 0002 at 597..600.
    arquivo.AddDetailArquivo(ap_Item(), 2, QStringLiteral("ignorado"), QStringLiteral(" "), QStringLiteral("C"));
    arquivo.AddHeaderArquivo(2);
    arquivo.AddTraillerArquivo(2, 1050);
    ASSERT_EQ(arquivo.Linhas().size(), 3);
    for (const QString &linha : arquivo.Linhas())
        EXPECT_EQ(linha.size(), 600);
    const QString d = arquivo.Linhas()[1];
    EXPECT_EQ(ap_Campo(d, 5, 19), QStringLiteral("1234-5678901234"));
    EXPECT_EQ(ap_Campo(d, 20, 64), QString(45, u'F'));
    EXPECT_EQ(ap_Campo(d, 169, 176), QStringLiteral("00001310"));
    // Here 42 stands at the left with 13 blanks after it, while the amount at 247..260 is filled
    // with zeros on its left.
    EXPECT_EQ(ap_Campo(d, 199, 213), QStringLiteral("42") + QString(13, u' '));
    EXPECT_EQ(ap_Campo(d, 217, 227), QStringLiteral("12345678901"));
    EXPECT_EQ(ap_Campo(d, 247, 260), QStringLiteral("00000000001050"));
    EXPECT_EQ(ap_Campo(d, 296, 296), QStringLiteral(" "));
    EXPECT_EQ(ap_Campo(d, 343, 345), QStringLiteral("001"));
    EXPECT_EQ(ap_Campo(d, 477, 477), QStringLiteral("C"));
    EXPECT_EQ(ap_Campo(d, 597, 600), QStringLiteral("0002"));
    const QString h = arquivo.Linhas()[0];
    EXPECT_EQ(ap_Campo(h, 62, 67), QStringLiteral("000007"));
    EXPECT_EQ(ap_Campo(h, 93, 99), QStringLiteral("3550308"));
    const QString t = arquivo.Linhas()[2];
    // The trailer was given 2 and shows one more, both here and in its line number at 597..600.
    EXPECT_EQ(ap_Campo(t, 53, 57), QStringLiteral("00003"));
    EXPECT_EQ(ap_Campo(t, 58, 75), QStringLiteral("000000000000001050"));
    EXPECT_EQ(ap_Campo(t, 597, 600), QStringLiteral("0003"));
    EXPECT_FALSE(arquivo.Texto().contains(QStringLiteral("ignorado")));
}

// Typed names with the XML's special characters come out escaped and the
// file parses; amounts lose their leading zeros, t26 is one blank, t51
// carries the attachments.
TEST(ArquivoProtesto, XmlEscapadoELegivel)
{
    TArquivoProtesto arquivo(ap_Cabecalho(QStringLiteral("XML")));
    arquivo.AddDetailArquivo(ap_Item(), 2, QStringLiteral("UEsDBA=="), QStringLiteral("N"), QStringLiteral("C"));
    arquivo.AddHeaderArquivo(2);
    arquivo.AddTraillerArquivo(2, 1050);
    EXPECT_EQ(arquivo.Linhas().first(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\" ?>"));
    EXPECT_TRUE(arquivo.Linhas()[4].endsWith(QStringLiteral("\" />")));

    QXmlStreamReader leitor(arquivo.Texto());
    QHash<QString, QString> tr;
    QString nome;
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement() && leitor.name() == QStringLiteral("tr"))
            for (const QXmlStreamAttribute &a : leitor.attributes())
                tr.insert(a.name().toString(), a.value().toString());
        if (leitor.isStartElement() && leitor.name() == QStringLiteral("nome_arquivo"))
            nome = leitor.readElementText();
    }
    // The loop also ends at a parse error, and the map could then be half filled; the test stops
    // here before it compares values.
    ASSERT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    EXPECT_EQ(nome, QStringLiteral(" B9992503.241 "));
    // Keys are unique in the map, so 52 means that many differently named attributes.
    EXPECT_EQ(tr.size(), 52);
    EXPECT_EQ(tr.value(QStringLiteral("t23")), QStringLiteral("Silva & Filhos <ME> \"X\""));
    EXPECT_EQ(tr.value(QStringLiteral("t17")), QStringLiteral("1050"));
    EXPECT_EQ(tr.value(QStringLiteral("t25")), QStringLiteral("12345678000199"));
    EXPECT_EQ(tr.value(QStringLiteral("t26")), QStringLiteral(" "));
    EXPECT_EQ(tr.value(QStringLiteral("t51")), QStringLiteral("UEsDBA=="));
    EXPECT_EQ(tr.value(QStringLiteral("t52")), QStringLiteral("0002"));
}
