/*
 * Tests the text side of document generation without a database: the FOR commands, parameter
 * references and record tags of an RTF template, the collecting of finished documents, and the
 * helpers behind the editor's insert menus. A template first goes through PrepararModelo, which
 * expands loops and parameters, and its result through MesclarRegistro, which fills the tags of
 * one record and splits at page breaks. Warnings gather in Avisos along the way. Most results are
 * compared as the plain text that TLeitorRTF reads from the merged RTF, so escaping is checked
 * too.
 */
#include "ConjuntoDados.h"
#include "DocumentoRico.h"
#include "InsercoesEditor.h"
#include "LeitorRTF.h"
#include "MathParser.h"
#include "MesclagemDocumento.h"
#include "ModelosGerador.h"
#include "Valor.h"
#include "Win1252.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A record of fixed values; displayed values are told apart by a prefix.
class TRegistroFixo : public IRegistroMesclagem
{
public:
    explicit TRegistroFixo(QHash<QString, QString> valores) : FValores(std::move(valores)) {}
    // A column the record does not have gives an empty text.
    QString TextoColuna(const QString &coluna) override { return FValores.value(coluna); }
    QString ValorExibido(const QString &coluna) override { return QStringLiteral("exibido:") + FValores.value(coluna); }
    QHash<QString, QString> FValores;
};

// The outer group is left open, so whoever appends to this header must close it, as mdt_Rtf does.
const QString mdt_Cabecalho = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n");

QString mdt_Rtf(const QString &corpo)
{
    // The space after \pard ends the control word; without it the first letters of the body would
    // be read as part of it.
    return mdt_Cabecalho + QStringLiteral("\\pard ") + corpo + QStringLiteral("\\par }");
}

// What a reader of the merged RTF sees.
QString mdt_Texto(const QString &rtf)
{
    // Trimming drops the empty paragraph left by the closing \par, and with it any spaces at the
    // ends of the body.
    return TLeitorRTF::Ler(ParaWin1252(rtf)).Corpo().toPlainText().trimmed();
}

} // namespace

TEST(MesclagemDocumento, ComandoForRepeteOCorpoComOValorDeCadaRepeticao)
{
    struct Caso
    {
        const char *comando;
        const char *esperado;
    };
    const Caso casos[] = {
        {"[> FOR \\{I;1;3\\} /*<<I>>;*/]", "1;2;3;"},
        {"[> FOR \\{I;3;1\\} /* <<I>>;*/]", ""},
        // Two parts: the body once, its reference left to pass 2 (unknown: empty).
        {"[> FOR \\{J;1\\} /* x<<J>>y*/]", "xy"},
        // No condition list: the content itself.
        {"[> texto simples */]", " texto simples "},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.comando);
        TMathParser parser;
        TMesclagemDocumento mesclagem(parser);
        const QString preparado = mesclagem.PrepararModelo(mdt_Rtf(QString::fromUtf8(caso.comando)));
        // The expected text is trimmed as well, because mdt_Texto strips the outer spaces of "
        // texto simples ".
        EXPECT_EQ(mdt_Texto(preparado), QString::fromUtf8(caso.esperado).trimmed());
        EXPECT_TRUE(mesclagem.Avisos().isEmpty());
    }
}

// A loop runs its repetitions once each, in time, up to the interpreter's
// limit of executed lines; beyond it (up to the integer's limit, which must
// not wrap round) the merge stops with a message naming the loop.
TEST(MesclagemDocumento, ForLimitadoAteOLimiteDoInteiro)
{
    {
        TMathParser parser;
        TMesclagemDocumento mesclagem(parser);
        // The command goes in without an RTF wrapper, so the start and end of the raw result can
        // be checked directly.
        const QString preparado = mesclagem.PrepararModelo(QStringLiteral("[> FOR \\{I;1;200000\\} /*<<I>>;*/]"));
        EXPECT_TRUE(preparado.startsWith(QStringLiteral("1;2;3;")));
        EXPECT_TRUE(preparado.endsWith(QStringLiteral(";199999;200000;")));
        // One semicolon per repetition, so the count proves that none was skipped or run twice.
        EXPECT_EQ(preparado.count(u';'), 200000);
    }
    struct Caso {
        const char *Nome;
        const char *Comando;
        const char *Laco;
    };
    // The second loop would need 4294967295 repetitions, more than a signed 32-bit integer can
    // hold, so the count itself must not overflow. The third runs from 0 to 1000000 inclusive,
    // which is 1000001 repetitions, one beyond the limit.
    const Caso casos[] = {
        {"até o limite do inteiro", "[> FOR \\{I;1;2147483647\\} /*x*/]", "{I;1;2147483647}"},
        {"do menor ao maior inteiro", "[> FOR \\{I;-2147483647;2147483647\\} /*x*/]", "{I;-2147483647;2147483647}"},
        {"uma além do limite", "[> FOR \\{K;0;1000000\\} /*x*/]", "{K;0;1000000}"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        TMathParser parser;
        TMesclagemDocumento mesclagem(parser);
        try {
            mesclagem.PrepararModelo(QString::fromUtf8(c.Comando));
            ADD_FAILURE() << "sem recusa";
        } catch (const EMesclagemDocumento &e) {
            // The message shows the loop with plain braces, without the RTF escapes of the
            // command.
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.Laco))) << e.what();
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("1000000"))) << e.what();
        }
    }
}

TEST(MesclagemDocumento, ForComValorInicialNaoInteiroAvisaENaoDeixaTexto)
{
    TMathParser parser;
    TMesclagemDocumento mesclagem(parser);
    const QString preparado = mesclagem.PrepararModelo(mdt_Rtf(QStringLiteral("a[> FOR \\{I;1.5;3\\} /* corpo*/]b")));
    // The whole command disappears, body included, and the text on both sides of it joins up.
    EXPECT_EQ(mdt_Texto(preparado), QStringLiteral("ab"));
    ASSERT_EQ(mesclagem.Avisos().size(), 1);
    EXPECT_EQ(mesclagem.Avisos().first(),
              QStringLiteral("Commando FOR: Parâmetro ValorInicial não Retorna um valor Inteiro.\rParâmetro = 1.5"));
}

TEST(MesclagemDocumento, ReferenciasDeParametro)
{
    TMathParser parser;
    // The value holds the three characters RTF reserves; it must be escaped on insertion to be
    // read back unchanged.
    parser.SetVar(QStringLiteral("NOME"), TValor::Texto(QStringLiteral("a{b}\\c")));
    parser.SetVar(QStringLiteral("V"), TValor::Vetor({TValor::Inteiro(7), TValor::Inteiro(8)}));
    TMesclagemDocumento mesclagem(parser);
    // An unknown name gives nothing; "[" and "]" make an expression; a ">>"
    // before the first "<<" changes nothing.
    const QString preparado =
        mesclagem.PrepararModelo(mdt_Rtf(QStringLiteral(">> [<<NOME>>] [<<DESCONHECIDO>>] [<<V[1]>>]")));
    // The expected value of V[1] is asked of the parser itself, so the test does not depend on
    // whether vectors count from 0 or 1.
    EXPECT_EQ(mdt_Texto(preparado), QStringLiteral(">> [a{b}\\c] [] [%1]").arg(parser.Exec(QStringLiteral("V[1]")).ParaTexto()));
}

TEST(MesclagemDocumento, TagsDeUmRegistro)
{
    TMathParser parser;
    TMesclagemDocumento mesclagem(parser);
    TRegistroFixo registro({{QStringLiteral("D019"), QStringLiteral("a{b}\\c")}});
    const QString preparado = mesclagem.PrepararModelo(
        mdt_Rtf(QStringLiteral("[[D019]]|[[$X]]|[[AvaliarCampo( D019 )]]|[[AvaliarCampo(D019)]]|[[Length('abc')]]")));
    const QStringList partes = mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Impressao);
    ASSERT_EQ(partes.size(), 1);
    // In order: the stored text, a $ tag that stays as written, the displayed value with and
    // without spaces round the column name, and an expression evaluated by the parser.
    EXPECT_EQ(mdt_Texto(partes.first()), QStringLiteral("a{b}\\c|[[$X]]|exibido:a{b}\\c|exibido:a{b}\\c|3"));
}

TEST(MesclagemDocumento, FormulaQueFalhaAvisaEContinua)
{
    TMathParser parser;
    TMesclagemDocumento mesclagem(parser);
    TRegistroFixo registro({});
    const QString preparado = mesclagem.PrepararModelo(mdt_Rtf(QStringLiteral("a[[NAOEXISTE(1)]]b")));
    const QStringList partes = mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Visualizacao);
    // The formula's own text stays in place without its brackets, and the rest of the document is
    // still merged.
    EXPECT_EQ(mdt_Texto(partes.first()), QStringLiteral("aNAOEXISTE(1)b"));
    ASSERT_EQ(mesclagem.Avisos().size(), 1);
    EXPECT_EQ(mesclagem.Avisos().first(), QStringLiteral("Erro ao executar o comando: \n\rNAOEXISTE(1)"));
}

TEST(MesclagemDocumento, TagSemFechamentoFalhaNaImpressaoEFicaNaVisualizacao)
{
    TMathParser parser;
    TMesclagemDocumento mesclagem(parser);
    TRegistroFixo registro({});
    const QString preparado = mesclagem.PrepararModelo(mdt_Rtf(QStringLiteral("a [[D019")));
    // PrepararModelo lets the open tag through; the error comes when a record is merged for
    // printing, while the preview shows the tag as typed.
    EXPECT_THROW(mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Impressao), EMesclagemDocumento);
    EXPECT_EQ(mdt_Texto(mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Visualizacao).first()),
              QStringLiteral("a [[D019"));
}

TEST(MesclagemDocumento, QuebraDePaginaNoInicioDaUmDocumentoVazioAntes)
{
    TMathParser parser;
    TMesclagemDocumento mesclagem(parser);
    TRegistroFixo registro({{QStringLiteral("NOME"), QStringLiteral("Ana")}});
    // The second break falls inside a bold group, so the cut has to close that group in one part
    // and open it again in the next.
    const QString preparado = mesclagem.PrepararModelo(
        mdt_Cabecalho + QStringLiteral("[[SaltarPagina()]]\\pard {\\b [[NOME]][[SaltarPagina()]]fim}\\par }"));
    const QStringList partes = mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Impressao);
    ASSERT_EQ(partes.size(), 3);
    // Each part is a whole document with the template's header.
    for (const QString &parte : partes) {
        EXPECT_TRUE(parte.startsWith(mdt_Cabecalho));
        // Counting braces works here because the record's value contains none, so those found are
        // group marks.
        EXPECT_EQ(parte.count(QLatin1Char('{')), parte.count(QLatin1Char('}')));
    }
    // The break stands before any text, which makes the first part an empty document instead of
    // being ignored.
    EXPECT_EQ(mdt_Texto(partes.at(0)), QString());
    EXPECT_EQ(mdt_Texto(partes.at(1)), QStringLiteral("Ana"));
    EXPECT_EQ(mdt_Texto(partes.at(2)), QStringLiteral("fim"));
    // The preview keeps one document and drops the breaks.
    const QStringList visualizacao = mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Visualizacao);
    ASSERT_EQ(visualizacao.size(), 1);
    EXPECT_EQ(mdt_Texto(visualizacao.first()), QStringLiteral("Anafim"));
}

TEST(MesclagemDocumento, SaidaIgualAAnteriorEntraUmaVezEOProximoRegistroEntra)
{
    TDocumentosGerados documentos;
    documentos.Adicionar({QString()});              // an empty output adds nothing
    documentos.Adicionar({QStringLiteral("A")});
    documentos.Adicionar({QStringLiteral("A")});    // repeated
    documentos.Adicionar({QStringLiteral("B")});    // the record after it is merged
    // B is left out again even though p comes before it in this output, so the comparison reaches
    // further back than the document just added.
    documentos.Adicionar({QStringLiteral("p"), QStringLiteral("B")});
    EXPECT_EQ(documentos.Documentos(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("p")}));
}

TEST(InsercoesEditor, EscolhaDoSeletorEntreDelimitadores)
{
    // The part before the arrow is taken and trimmed: "D019 " becomes D019 between the tag marks.
    EXPECT_EQ(EscolhaDoSeletor(QStringLiteral("D019 -> Nome do devedor"), AberturaTag, FechamentoTag),
              QStringLiteral("[[D019]]"));
    // A line without "->" goes in whole and unchanged.
    EXPECT_EQ(EscolhaDoSeletor(QStringLiteral(" Str(x) "), AberturaTag, FechamentoTag), QStringLiteral("[[ Str(x) ]]"));
    // A "->" at the very start is not a separator.
    EXPECT_EQ(EscolhaDoSeletor(QStringLiteral("->x"), AberturaParametro, FechamentoParametro), QStringLiteral("<<->x>>"));
}

TEST(InsercoesEditor, LinhasDosMenus)
{
    const QStringList funcoes = {QStringLiteral("M|Idade(|Idade do devedor"), QStringLiteral("G|Hoje(|Data de hoje")};
    // Each entry has the form group|opening|description. The group filters the entries, and the
    // other two parts are joined with nothing between them.
    EXPECT_EQ(LinhasFuncoes(funcoes, QStringLiteral("M")), QStringList{QStringLiteral("Idade(Idade do devedor")});
    EXPECT_TRUE(LinhasFuncoes({funcoes.first()}, QStringLiteral("G")).isEmpty());

    TConjuntoDados parametros;
    // The fields must be defined before CriarDados, which builds the empty data set from them.
    DefinirCamposParametros(parametros);
    parametros.CriarDados();
    EXPECT_TRUE(LinhasParametros(parametros).isEmpty());   // "Parâmetros Não Disponiveis"
    parametros.Adicionar();
    parametros.DefinirValor(QStringLiteral("NOME_PAR"), QStringLiteral("PRAZO"));
    parametros.DefinirValor(QStringLiteral("DESCRICAO_PAR"), QStringLiteral("Prazo em dias"));
    parametros.Gravar();
    EXPECT_EQ(LinhasParametros(parametros), QStringList{QStringLiteral("PRAZO -> Prazo em dias")});
}

TEST(InsercoesEditor, IntervaloDePaginas)
{
    // A range includes both ends, so 8-13 adds six pages.
    EXPECT_EQ(PaginasDoIntervalo(QStringLiteral("1,3,5,8-13")), (QList<int>{1, 3, 5, 8, 9, 10, 11, 12, 13}));
    // Spaces are ignored, and page 2, already given by the range, is not repeated.
    EXPECT_EQ(PaginasDoIntervalo(QStringLiteral(" 2 - 3 , 2")), (QList<int>{2, 3}));
    // One malformed item empties the whole result; the readable start of the range is not used.
    EXPECT_TRUE(PaginasDoIntervalo(QStringLiteral("1-99x")).isEmpty());
    // A range written backwards is not turned round but gives no pages.
    EXPECT_TRUE(PaginasDoIntervalo(QStringLiteral("5-3")).isEmpty());
}
