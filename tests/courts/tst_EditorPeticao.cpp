/*
 * Tests the merging of RTF petitions and the rules around it: marks replaced by data, dates and
 * answered parameters, conversion to PDF, size limits, a per-user menu setting and the stored
 * models. The conversion tests build RTF with Peticao, let ConverterRTFparaPDF replace the byte
 * array in place with the PDF, and read the text back from a temporary file. Info and the dialog
 * factory are global state, so tests put values there before the call that reads them. The model
 * tests need a database and run once per test server; the others work on text and files.
 */
#include "BancoTeste.h"
#include "AmbienteTeste.h"
#include "ConjuntoDados.h"
#include "ConversaoPeticao.h"
#include "EscritorRTF.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "LeituraPdf.h"
#include "MesclagemPeticao.h"
#include "ModelosDocumento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A one-row merge data set: NOME and a date field.
std::unique_ptr<TConjuntoDados> DadosMesclagem(const QString &nome)
{
    auto dados = std::make_unique<TConjuntoDados>();
    dados->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento")));
    dados->CriarDados();
    dados->Adicionar();
    dados->DefinirValor(QStringLiteral("NOME"), nome);
    // A day and a month that differ and are both below ten: the expected "05/01/2024" shows both
    // the day-first order and the zero padding.
    dados->DefinirValor(QStringLiteral("VENCIMENTO"), QDate(2024, 1, 5));
    dados->Gravar();
    return dados;
}

// A petition's RTF: a body paragraph holding texto and a footer showing
// "Página x de y".
QByteArray Peticao(const QByteArray &texto)
{
    // texto goes in raw, so a caller writes its own RTF escapes and control words, as in "\\page
    // ". The space after \\fs24 ends that control word; without it the first letters of texto
    // could be read as part of it.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
           "{\\footer\\pard\\qr\\plain\\f0\\fs16 P\\'e1gina {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} de "
           "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
           "\\pard\\plain\\f0\\fs24 " + texto + "\\par}";
}

// TextoDoPdf takes a path, so the bytes go through a file. The file is closed first so that
// buffered bytes reach the disk, and pasta lives until the text has been read.
QString TextoDoPdfGerado(const QByteArray &pdf)
{
    auto pasta = PastaTemporariaTeste(QStringLiteral("peticao"));
    const QString arquivo = QDir(pasta->path()).filePath(QStringLiteral("peticao.pdf"));
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    return TextoDoPdf(arquivo);
}

// The parameter dialog answered by the test: records the names listed and
// types valor followed by the name, or cancels.
struct TParametrosRoteiro
{
    QStringList Listados;
    bool Confirmar = true;

    // The registered function captures this, so the object must stay in place while conversions
    // run. The destructor takes the registration away before the pointer dangles. Confirmar is
    // read when the dialog is called, so a test can change it after construction.
    TParametrosRoteiro()
    {
        TFabrica<IParametrosPeticao>::RegistrarChamada([this](TConjuntoDados &parametros) {
            for (int linha = 0; linha < parametros.Quantidade(); ++linha) {
                parametros.IrPara(linha);
                const QString nome = parametros.Valor(QStringLiteral("NOME")).toString();
                Listados << nome;
                parametros.Editar();
                // Values are written even when the answer will be a cancel, which lets the cancel
                // case show that they are then ignored.
                parametros.DefinirValor(QStringLiteral("VALOR"), QStringLiteral("valor de ") + nome);
                parametros.Gravar();
            }
            return Confirmar;
        });
    }
    ~TParametrosRoteiro() { TFabrica<IParametrosPeticao>::Remover(); }
};

} // namespace

// The date is passed in, so results don't depend on the day of the run. Expected texts are RTF:
// accented letters appear as code page 1252 escapes, such as \\'e7 for ç. In "[[NOME [[NOME]]" the
// name read is "NOME [[NOME", which no field has, hence the invalid field text.
TEST(MesclagemPeticao, MarcasSubstituidas)
{
    const auto dados = DadosMesclagem(QStringLiteral("Ana Souza"));
    const QDate data(2024, 3, 25);
    const struct {
        const char *fonte;
        const char *esperado;
    } casos[] = {
        {"Sr. [[NOME]].", "Sr. Ana Souza."},
        {"[[VENCIMENTO]]", "05/01/2024"},
        {"[[XYZ]]", "||CAMPO INV\\'c1LIDO||"},
        {"<<DATA>>", "25/03/2024"},
        {"<<DATA_EXTENSO>>", "25 de Mar\\'e7o de 2024"},
        {"<<OUTRO>>", "||PAR\\'c2METRO INV\\'c1LIDO||"},
        // An opening with nothing to close it stays and ends the fields.
        {"[[NOME]] e [[NOME", "Ana Souza e [[NOME"},
        // The first closing after an opening closes it.
        {"[[NOME [[NOME]]", "||CAMPO INV\\'c1LIDO||"},
        // A mark typed with a change of format inside is left alone.
        {"[[NO{\\b ME}]]", "[[NO{\\b ME}]]"},
        {"<[PRAZO]>", "<[PRAZO]>"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(SubstituirMacros(QString::fromLatin1(caso.fonte), dados.get(), data), QString::fromLatin1(caso.esperado))
            << caso.fonte;
    // Without a data set the fields stay; the dates are still replaced.
    EXPECT_EQ(SubstituirMacros(QStringLiteral("[[NOME]] <<DATA>>"), nullptr, data), QStringLiteral("[[NOME]] 25/03/2024"));
}

// Backslashes and braces are RTF syntax, so a merged value must be escaped. Put in raw, the lone
// "}" of this name would close the document group early and "\\par" would break the paragraph
// instead of being printed.
TEST(MesclagemPeticao, ChavesEContrabarrasChegamIntactasAoPdf)
{
    TParametrosRoteiro roteiro;
    const QDate dataSessao = Info.Data;
    // The conversion takes no date argument; the date marks follow the session date in Info, which
    // is fixed here and put back after the call.
    Info.Data = QDate(2024, 3, 25);
    const auto dados = DadosMesclagem(QStringLiteral("C:\\Pasta {Ana} }\\par"));
    QByteArray stream = Peticao("Executado: [[NOME]] em <<DATA_EXTENSO>>.");
    ASSERT_TRUE(ConverterRTFparaPDF(0, stream, dados.get()));
    Info.Data = dataSessao;
    ASSERT_TRUE(stream.startsWith("%PDF"));
    const QString texto = TextoDoPdfGerado(stream);
    EXPECT_TRUE(texto.contains(QStringLiteral("Executado: C:\\Pasta {Ana} }\\par em 25 de Março de 2024."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de 1"))) << texto.toStdString();
}

// Each block has its own TParametrosRoteiro, whose destructor unregisters the dialog before the
// next block registers another.
TEST(MesclagemPeticao, ParametrosPerguntadosUmaVezCada)
{
    {
        TParametrosRoteiro roteiro;
        QByteArray stream = Peticao("<[PRAZO]> / <[VARA]> / <[PRAZO]>");
        ASSERT_TRUE(ConverterRTFparaPDF(0, stream, nullptr));
        // Three marks but two names: PRAZO is listed once, in order of first appearance, and its
        // answer fills both places.
        EXPECT_EQ(roteiro.Listados, (QStringList{QStringLiteral("PRAZO"), QStringLiteral("VARA")}));
        EXPECT_TRUE(TextoDoPdfGerado(stream).contains(QStringLiteral("valor de PRAZO / valor de VARA / valor de PRAZO")));
    }
    {
        TParametrosRoteiro roteiro;
        roteiro.Confirmar = false;
        QByteArray stream = Peticao("<[PRAZO]> / <[VARA]>");
        // Cancelling doesn't stop the conversion: it still succeeds and the marks are printed as
        // typed.
        ASSERT_TRUE(ConverterRTFparaPDF(0, stream, nullptr));
        EXPECT_TRUE(TextoDoPdfGerado(stream).contains(QStringLiteral("<[PRAZO]> / <[VARA]>")));
    }
    {
        // A text without parameters asks nothing.
        TParametrosRoteiro roteiro;
        QByteArray stream = Peticao("Sem par\\'e2metros");
        ASSERT_TRUE(ConverterRTFparaPDF(0, stream, nullptr));
        EXPECT_TRUE(roteiro.Listados.isEmpty());
    }
}

// CamposFechados looks at the double brackets alone, while CamposEParametrosFechados needs the
// parameter marks closed too, so "[[A]] <[B" gives true and false. Openings and closings are
// matched by number, not position: "]] [[" has one of each and passes, "[[A]] [[B" has two against
// one and fails.
TEST(MesclagemPeticao, MarcasFechadas)
{
    const struct {
        const char *texto;
        bool campos;
        bool todos;
    } casos[] = {
        {"", true, true},
        {"[[A]] <[B]>", true, true},
        {"[[A]] [[B", false, false},
        {"[[A]] <[B", true, false},
        {"]] [[", true, true},
        // Occurrences do not overlap: "]]]" closes one field.
        {"[[A]]] <[B]>", true, true},
        {"[[[A]]", true, true},
    };
    for (const auto &caso : casos) {
        EXPECT_EQ(CamposFechados(QString::fromLatin1(caso.texto)), caso.campos) << caso.texto;
        EXPECT_EQ(CamposEParametrosFechados(QString::fromLatin1(caso.texto)), caso.todos) << caso.texto;
    }
}

TEST(ValidarTamanhoArquivo, LimitesDoArquivoEDaPagina)
{
    // Three pages: the size per page is a third of the stream's.
    QByteArray corpo;
    for (int i = 0; i < 3; ++i)
        corpo += "P\\'e1gina [[NOME]]\\page ";
    const QByteArray stream = Peticao(corpo);
    const auto dados = DadosMesclagem(QStringLiteral("Ana"));
    const qint64 tamanho = stream.size();
    // Rounds the third up: 100 bytes would give 34. One more than that is above the size per page,
    // so the page limit can't decide the next two checks.
    const qint64 porPagina = (tamanho + 2) / 3;
    // The file limit is inclusive: a stream of exactly that size passes, and lowering the limit by
    // one byte refuses it.
    EXPECT_TRUE(ValidarTamanhoArquivo(0, tamanho, porPagina + 1, stream, dados.get()));
    EXPECT_FALSE(ValidarTamanhoArquivo(0, tamanho - 1, porPagina + 1, stream, dados.get()));
    // A size per page equal to the limit fails.
    const QByteArray umaPagina = Peticao("[[NOME]]");
    EXPECT_FALSE(ValidarTamanhoArquivo(0, umaPagina.size(), umaPagina.size(), umaPagina, dados.get()));
    EXPECT_TRUE(ValidarTamanhoArquivo(0, umaPagina.size(), umaPagina.size() + 1, umaPagina, dados.get()));
}

// Info is redirected to a temporary folder and restored at the end. With no file yet the answer is
// true, and each written value is read back. The user name holds "../" to check that the file
// still lands under the module folder.
TEST(ConfiguracaoEditor, ExibirMenuPorUsuario)
{
    auto pasta = PastaTemporariaTeste(QStringLiteral("editorini"));
    const QString caminho = Info.CaminhoModulo;
    const QString usuario = Info.Usuario;
    Info.CaminhoModulo = pasta->path() + QLatin1Char('/');
    Info.Usuario = QStringLiteral("../fulano");
    EXPECT_TRUE(ExibirModelosEmMenu());
    GravarExibirModelosEmMenu(false);
    EXPECT_FALSE(ExibirModelosEmMenu());
    const QString arquivo = ArquivoConfiguracaoEditor();
    EXPECT_TRUE(QFileInfo(arquivo).absoluteFilePath().startsWith(QDir(pasta->path()).absolutePath() + QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    GravarExibirModelosEmMenu(true);
    EXPECT_TRUE(ExibirModelosEmMenu());
    Info.CaminhoModulo = caminho;
    Info.Usuario = usuario;
}

class ModelosDocumento : public TesteBanco
{
protected:
    TModelosDocumento Modelos{AliasPadrao, QStringLiteral("KOLT"), 0};

    // Joins number and shown text in the order Listar gives, so one comparison covers order,
    // numbering and the default mark.
    QStringList Exibidos() const
    {
        QStringList textos;
        for (const TModeloDocumento &m : Modelos.Listar())
            textos << QStringLiteral("%1:%2").arg(m.Numero).arg(m.TextoExibido());
        return textos;
    }
};

TEST_P(ModelosDocumento, CicloDosModelos)
{
    EXPECT_TRUE(Modelos.DocumentoPadrao().isEmpty());
    EXPECT_THROW(Modelos.SalvarNovo(QStringLiteral("   "), "x"), EKoltErro);

    // The returned description is the key for the later calls. The name comes back cut from 40
    // characters to 26, which makes 30 with "[1] ".
    const QString longo = Modelos.SalvarNovo(QString(40, QLatin1Char('L')), "{\\rtf1 L}");
    EXPECT_EQ(longo, QStringLiteral("[1] ") + QString(26, QLatin1Char('L')));
    const QString citacao = Modelos.SalvarNovo(QStringLiteral("Citação"), "{\\rtf1 C}");
    EXPECT_EQ(citacao, QStringLiteral("[2] Citação"));
    // Another module's and another type's models stay apart.
    TModelosDocumento(AliasPadrao, QStringLiteral("KOLT"), 1).SalvarNovo(QStringLiteral("Outro tipo"), "{\\rtf1 T}");

    // Two calls in a row: the second takes the default from the first, so just one model shows the
    // mark.
    Modelos.TornarPadrao(longo);
    Modelos.TornarPadrao(citacao);
    EXPECT_EQ(Exibidos(), (QStringList{QStringLiteral("1:") + QString(26, QLatin1Char('L')),
                                      QStringLiteral("2:Citação (Padrão)")}));
    EXPECT_EQ(Modelos.DocumentoPadrao(), QByteArray("{\\rtf1 C}"));

    Modelos.SalvarExistente(citacao, "{\\rtf1 C2}");
    EXPECT_EQ(Modelos.Documento(citacao), QByteArray("{\\rtf1 C2}"));

    // After a deletion the next number repeats an existing one; the
    // descriptions keep them apart.
    Modelos.Excluir(longo);
    // One model is left, numbered 2, and the new one also gets 2; the highest number plus one
    // would have been 3. A lookup therefore needs the whole description, not the number alone.
    const QString penhora = Modelos.SalvarNovo(QStringLiteral("Penhora"), "{\\rtf1 P}");
    EXPECT_EQ(penhora, QStringLiteral("[2] Penhora"));
    EXPECT_EQ(Exibidos(), (QStringList{QStringLiteral("2:Citação (Padrão)"), QStringLiteral("2:Penhora")}));
    EXPECT_EQ(Modelos.Documento(penhora), QByteArray("{\\rtf1 P}"));

    Modelos.RemoverPadrao();
    EXPECT_TRUE(Modelos.DocumentoPadrao().isEmpty());
    EXPECT_EQ(TModelosDocumento(AliasPadrao, QStringLiteral("KOLT"), 1).Listar().size(), 1);
}

TEST(DescricaoModelo, NumeroENome)
{
    EXPECT_EQ(TModelosDocumento::NumeroDoModelo(QStringLiteral("[12] Citação inicial")), 12);
    EXPECT_EQ(TModelosDocumento::NomeDoModelo(QStringLiteral("[12] Citação inicial")), QStringLiteral("Citação inicial"));
    // A text without a bracketed number gives 0 rather than an error.
    EXPECT_EQ(TModelosDocumento::NumeroDoModelo(QStringLiteral("sem número")), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ModelosDocumento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
