/*
 * Merges short RTF bodies with one fixed record and parameter list, then compares the text a
 * reader would see. A case's body is wrapped by mge_Rtf, merged by ConverterCampos and read back
 * by LerTextoOuRTF, so a value that upset the RTF would surface as wrong text. Unknown names must
 * come out as a visible marker, while unclosed tags and overlong names must throw EMesclagemEmail,
 * the latter only in the sending variant. The record and parameters are built anew for each merge,
 * so no test depends on another.
 */
#include "DocumentoRico.h"
#include "Excecoes.h"
#include "LeitorRTF.h"
#include "MesclagemEmail.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QTextDocument>

namespace {

// The preview's marker asks for \f1 and \cf1, so the header must define a second font and a colour
// 1; the empty entry before the first semicolon is colour 0. The final space ends \f0, or a body
// starting with a letter would be read as part of that control word.
const QString mge_Inicio = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1 Arial;}}"
                                          "{\\colortbl;\\red255\\green0\\blue0;}\\f0 ");

// The closing brace here ends the group opened in mge_Inicio, so a body must balance its own
// braces.
QString mge_Rtf(const QString &corpo)
{
    return mge_Inicio + corpo + QStringLiteral("\\par}");
}

TRegistroEmail mge_Registro()
{
    TRegistroEmail registro;
    // Colunas and Valores match by position and must grow together. APELIDO is null, NOTA holds
    // the characters RTF reserves, and PROPRIO and COM_DATA carry tags inside their values.
    registro.Colunas = {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("APELIDO"), QStringLiteral("NOTA"),
                        QStringLiteral("PROPRIO"), QStringLiteral("COM_DATA")};
    registro.Valores = {7, QStringLiteral("José Ção"), QVariant(), QStringLiteral("a{b}\\c"),
                        QStringLiteral("[[NOME]] e <<X>>"), QStringLiteral("em <<data>>")};
    return registro;
}

TParametrosEmail mge_Parametros()
{
    return {{QStringLiteral("DATA"), QStringLiteral("25/03/2024")}, {QStringLiteral("CIDADE"), QStringLiteral("Niterói")}};
}

// The merged body's text as a reader sees it.
QString mge_Texto(const QString &corpo, TVarianteMesclagem variante = TVarianteMesclagem::Envio)
{
    const QString mesclado = TMesclagemEmail::ConverterCampos(mge_Rtf(corpo), mge_Registro(), mge_Parametros(), variante);
    return LerTextoOuRTF(mesclado).Corpo().toPlainText();
}

TEST(MesclagemEmail, TagsDeCamposEParametros)
{
    struct Caso
    {
        QString corpo;
        QString esperado;
    };
    // A merged value is searched for parameter tags but not for field tags: PROPRIO keeps its
    // "[[NOME]]" as text, while its "<<X>>" becomes the marker because X is neither DATA nor
    // CIDADE.
    const Caso casos[] = {
        {QStringLiteral("[[nome]]|[[NOME]]|[[Nome]]"), QStringLiteral("José Ção|José Ção|José Ção")},
        {QStringLiteral("[[ NOME]]"), CampoInvalidoEmail},
        {QStringLiteral("[[XYZ]]"), CampoInvalidoEmail},
        {QStringLiteral("<[[APELIDO]]>"), QStringLiteral("<>")},
        {QStringLiteral("[[ID]]"), QStringLiteral("7")},
        {QStringLiteral("<<data>> em <<Cidade>>"), QStringLiteral("25/03/2024 em Niterói")},
        {QStringLiteral("<<PRAZO>>"), ParametroInvalidoEmail},
        // A field's value holding a parameter tag receives its value.
        {QStringLiteral("[[COM_DATA]]"), QStringLiteral("em 25/03/2024")},
        // A tag with its first letter bold is split in the source.
        {QStringLiteral("{\\b [[N}OME]] fim"), CampoInvalidoEmail + QStringLiteral(" fim")},
        {QStringLiteral("[[{\\b N}OME]]"), CampoInvalidoEmail},
        {QStringLiteral("<<{\\b D}ATA>>"), ParametroInvalidoEmail},
        // Values merge once and read back as they stand.
        {QStringLiteral("[[NOTA]]"), QStringLiteral("a{b}\\c")},
        {QStringLiteral("[[PROPRIO]]"), QStringLiteral("[[NOME]] e ") + ParametroInvalidoEmail},
        // A closing pair before the first opening one is text.
        {QStringLiteral("x]] [[NOME]]"), QStringLiteral("x]] José Ção")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.corpo.toStdString());
        EXPECT_EQ(mge_Texto(caso.corpo), caso.esperado);
        // The preview's marker has its own formatting, yet its plain text must equal the sending
        // one, so one expected string serves both variants.
        EXPECT_EQ(mge_Texto(caso.corpo, TVarianteMesclagem::Visualizacao), caso.esperado);
    }
}

TEST(MesclagemEmail, NomesLongosNoEnvioEMarcadoresDaVisualizacao)
{
    // These two names sit on either side of the limit: sending accepts 253 letters and reports an
    // unknown field, but throws at 254.
    const QString nome253 = QStringLiteral("[[") + QString(253, u'N') + QStringLiteral("]]");
    const QString nome254 = QStringLiteral("[[") + QString(254, u'N') + QStringLiteral("]]");
    EXPECT_EQ(mge_Texto(nome253), CampoInvalidoEmail);
    EXPECT_THROW(mge_Texto(nome254), EMesclagemEmail);
    EXPECT_THROW(mge_Texto(QStringLiteral("<<") + QString(254, u'P') + QStringLiteral(">>")), EMesclagemEmail);

    // The preview turns both into its RTF group, whose text the check finds.
    for (const QString &corpo : {nome253, nome254}) {
        const QString mesclado = TMesclagemEmail::ConverterCampos(mge_Rtf(corpo), mge_Registro(), mge_Parametros(),
                                                                  TVarianteMesclagem::Visualizacao);
        EXPECT_TRUE(mesclado.contains(TMesclagemEmail::MarcadorCampo(TVarianteMesclagem::Visualizacao)));
        EXPECT_TRUE(mesclado.startsWith(QStringLiteral("{\\rtf1")));
        const TDocumentoRico documento = LerTextoOuRTF(mesclado);
        EXPECT_TRUE(TMesclagemEmail::TemMarcador(documento));
        EXPECT_EQ(documento.Corpo().toPlainText(), CampoInvalidoEmail);
    }
    EXPECT_TRUE(TMesclagemEmail::MarcadorParametro(TVarianteMesclagem::Visualizacao)
                    .startsWith(QStringLiteral("{\\pard{\\ql\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f1\\fs22\\cf1\\b||PAR")));
    // A body without tags must answer false, or the positive answers above would prove nothing.
    EXPECT_FALSE(TMesclagemEmail::TemMarcador(LerTextoOuRTF(mge_Rtf(QStringLiteral("sem marcas")))));
}

TEST(MesclagemEmail, ParSemFechamentoFalha)
{
    // An earlier complete tag does not make up for a later open one, and a "]]" standing before
    // the "[[" does not close it.
    for (const QString &corpo : {QStringLiteral("[[NOME"), QStringLiteral("[[NOME]] e [[ID"),
                                 QStringLiteral("<<DATA"), QStringLiteral("]] antes [[NOME")}) {
        SCOPED_TRACE(corpo.toStdString());
        EXPECT_THROW(mge_Texto(corpo), EMesclagemEmail);
        EXPECT_THROW(mge_Texto(corpo, TVarianteMesclagem::Visualizacao), EMesclagemEmail);
    }
}

} // namespace
