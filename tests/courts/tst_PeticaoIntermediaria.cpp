/*
 * Checks the XML body and the zip archive that TTJSPPetInter builds for an intermediate petition.
 * The tests fill in the petition through its setters, call GerarXML and then read both results,
 * since the archive must hold the files that the body names. They cover a full class petition, a
 * miscellaneous one, the court number's width, repeated generation and the cleaning of file names.
 */
#include "TJSPPetInter.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QByteArray ArquivoDeDados(const char *nome)
{
    // The folder is a string literal joined at compile time. The file is opened without text mode,
    // so line ends stay as stored and the body can be compared byte by byte. If it cannot be
    // opened, the expectation fails and the result is empty.
    QFile arquivo(QStringLiteral(KOLT_DADOS_TESTE_TRIBUNAL "/") + QLatin1String(nome));
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome;
    return arquivo.readAll();
}

QStringList NomesNoArquivo(TZipArquivo &zip)
{
    QStringList nomes;
    for (int i = 0; i < zip.Count(); ++i)
        nomes << zip.Nome(i);
    return nomes;
}

// The names of the body's Documento lines, read as the petition loader
// reads them (fourth piece between double quotes), entities undone.
QStringList NomesDosDocumentos(const QByteArray &corpo)
{
    QStringList nomes;
    for (const QByteArray &linha : corpo.split('\n'))
        if (linha.trimmed().startsWith("<Documento Tipo=")) {
            // A line such as <Documento Tipo="12" Nome="x.pdf" splits at the quotes into the tag,
            // 12, the next attribute's name and x.pdf, so the name is piece 3 counted from 0. The
            // body is read as Latin-1, which keeps the accents comparable with the archive's
            // names.
            QString nome = QString::fromLatin1(linha.split('"').at(3));
            nome.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            nomes << nome;
        }
    return nomes;
}

// A class petition of class 1234 in forum 53 with two parties and two
// documents, with accents and characters that XML must escape.
void MontarPeticao(TTJSPPetInter &peticao)
{
    peticao.setProcesso(QStringLiteral("1000123-45.2024.8.26.0053"));
    peticao.SetForo(53);
    peticao.SetTipo(1234);
    peticao.SetClasse(1234);
    peticao.SetAssuntoPrincipal(QStringLiteral("7750"));
    // The Windows folder here and the docs/ folder below must disappear: the tests expect just the
    // file name in the archive.
    peticao.AdicionaPeticao(QStringLiteral("C:\\Peticoes\\Petição.pdf"), QByteArray("%PDF-peticao"));
    peticao.AdicionaParte(QStringLiteral("Exequente"), QStringLiteral("Município de Exemplo"));
    peticao.AdicionaParte(QStringLiteral("Executado"), QStringLiteral("João & Cia <Ltda>"));
    peticao.AdicionaDocumento(QStringLiteral("12"), QStringLiteral("docs/Procuração.pdf"), QByteArray("%PDF-proc"));
    peticao.AdicionaDocumento(QStringLiteral("34"), QStringLiteral("Custas & taxas.pdf"), QByteArray("%PDF-custas"));
}

} // namespace

TEST(PeticaoIntermediaria, PeticaoDeClasseByteAByte)
{
    TTJSPPetInter peticao;
    MontarPeticao(peticao);
    EXPECT_FALSE(peticao.Diversa());
    ASSERT_TRUE(peticao.GerarXML());
    EXPECT_EQ(peticao.XML(), ArquivoDeDados("peticao_intermediaria.xml"));
    // The test stops here if there is no archive, because the lines below dereference the pointer.
    ASSERT_NE(peticao.Zip(), nullptr);
    EXPECT_EQ(NomesNoArquivo(*peticao.Zip()),
              QStringList({QStringLiteral("Petição.pdf"), QStringLiteral("Procuração.pdf"),
                           QStringLiteral("Custas & taxas.pdf")}));
    EXPECT_EQ(peticao.Zip()->Conteudo(0), QByteArray("%PDF-peticao"));
    EXPECT_EQ(peticao.Zip()->Conteudo(2), QByteArray("%PDF-custas"));
}

// No type is set, so the petition counts as miscellaneous and the body carries type 0. The
// requester takes the place of both parties added before, the class does not appear, and with no
// documents their block is left out altogether.
TEST(PeticaoIntermediaria, DiversaComSolicitanteSemDocumentos)
{
    TTJSPPetInter peticao;
    peticao.setProcesso(QStringLiteral("0001"));
    peticao.SetForo(7);
    peticao.SetClasse(88);
    peticao.AdicionaParte(QStringLiteral("Exequente"), QStringLiteral("Município"));
    peticao.AdicionaParte(QStringLiteral("Executado"), QStringLiteral("Fulano"));
    peticao.SetSolicitante(QStringLiteral("Procuradoria \"Geral\""));
    peticao.AdicionaPeticao(QStringLiteral("avulsa.pdf"), QByteArray("%PDF"));
    EXPECT_TRUE(peticao.Diversa());
    peticao.GerarXML();
    EXPECT_EQ(peticao.XML(), QByteArray("<MessageBody>\r\n"
                                        "  <Peticao Processo=\"0001\" Foro=\"007\" NomePeticao=\"avulsa.pdf\">\r\n"
                                        "    <Tipo>0</Tipo>\r\n"
                                        "  </Peticao>\r\n"
                                        "  <Partes>\r\n"
                                        "    <Parte Tipo=\"Solicitante\" Nome=\"Procuradoria &quot;Geral&quot;\"/>\r\n"
                                        "  </Partes>\r\n"
                                        "</MessageBody>\r\n"));
    EXPECT_EQ(NomesNoArquivo(*peticao.Zip()), QStringList({QStringLiteral("avulsa.pdf")}));
}

TEST(PeticaoIntermediaria, ForoComTresDigitos)
{
    const std::pair<int, QByteArray> casos[] = {{7, "007"}, {53, "053"}, {1234, "1234"}};
    for (const auto &[foro, texto] : casos) {
        TTJSPPetInter peticao;
        peticao.SetForo(foro);
        peticao.GerarXML();
        // The quotes around the number make the match exact, so 0007 would not pass for 007. Three
        // digits are a minimum: 1234 stays whole.
        EXPECT_TRUE(peticao.XML().contains("\" Foro=\"" + texto + "\" ")) << foro;
    }
}

TEST(PeticaoIntermediaria, GerarDuasVezesDaOMesmoCorpoEArquivoNovo)
{
    TTJSPPetInter peticao;
    MontarPeticao(peticao);
    peticao.GerarXML();
    const QByteArray corpo = peticao.XML();
    // Kept for its address only and not read after the second call, which replaces the archive.
    const TZipArquivo *primeiro = peticao.Zip();
    peticao.GerarXML();
    EXPECT_EQ(peticao.XML(), corpo);
    EXPECT_NE(peticao.Zip(), primeiro);
    // The archive lists the petition, then the documents the body names.
    QStringList nomes = NomesNoArquivo(*peticao.Zip());
    // Taking the petition off the front leaves the documents, which must match the body in both
    // name and order.
    EXPECT_EQ(nomes.takeFirst(), QStringLiteral("Petição.pdf"));
    EXPECT_EQ(nomes, NomesDosDocumentos(corpo));
}

TEST(PeticaoIntermediaria, NomesSemPastaESemCaracteresDeRisco)
{
    TTJSPPetInter peticao;
    peticao.AdicionaPeticao(QStringLiteral("/x/../peticao.pdf"), QByteArray("p"));
    EXPECT_EQ(peticao.NomePDF(), QStringLiteral("peticao.pdf"));
    // Cutting the folders leaves "..", which would still mean a parent folder, so its dots become
    // underscores. In the next name the tab, the bar and the question mark each become one.
    peticao.AdicionaDocumento(QStringLiteral("1"), QStringLiteral("..\\..\\.."), QByteArray("a"));
    peticao.AdicionaDocumento(QStringLiteral("2"), QStringLiteral("a\tb|c?.pdf"), QByteArray("b"));
    peticao.GerarXML();
    EXPECT_EQ(NomesNoArquivo(*peticao.Zip()),
              QStringList({QStringLiteral("peticao.pdf"), QStringLiteral("__"), QStringLiteral("a_b_c_.pdf")}));
    EXPECT_EQ(NomesDosDocumentos(peticao.XML()), QStringList({QStringLiteral("__"), QStringLiteral("a_b_c_.pdf")}));

    // Two documents of one name would make the archive ambiguous.
    const QByteArray corpo = peticao.XML();
    // The given names differ, but without its folder and after cleaning this one is also
    // a_b_c_.pdf. GerarXML must therefore compare the cleaned names, and when it throws, the body
    // of the previous call has to remain.
    peticao.AdicionaDocumento(QStringLiteral("3"), QStringLiteral("outra/a\tb|c?.pdf"), QByteArray("c"));
    EXPECT_THROW(peticao.GerarXML(), EKoltErro);
    EXPECT_EQ(peticao.XML(), corpo);
}
