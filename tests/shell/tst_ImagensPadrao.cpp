/*
 * Checks that the icon names in the program's image lists can be drawn from the installed theme,
 * that buttons take their picture by number, that bar captions fit their button, and that a bar
 * layout survives being written to an ini file and read back. The layout tests share a fixture
 * that gives each one its own ini path. They write raw bytes there and read them through
 * LerLayoutBarra, whose empty optional means that the file holds no usable layout.
 */
#include "AmbienteTeste.h"

#include "ArquivoIni.h"
#include "FormBarra.h"
#include "ImagensPadrao.h"
#include "LayoutBarra.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// An icon name resolves when the installed theme has it and Qt can draw
// it (the SVG plugin is there).
void imgt_EsperarNoTema(const QString &nome)
{
    // The loops below call this for whole lists, so the trace is what tells which icon failed.
    SCOPED_TRACE(nome.toStdString());
    EXPECT_TRUE(QIcon::hasThemeIcon(nome));
    EXPECT_FALSE(QIcon::fromTheme(nome).pixmap(16, 16).isNull());
}

TEST(ImagensPadrao, TodaImagemExisteNoTemaInstalado)
{
    // Fatal, because without the theme each lookup below would fail too and bury this message.
    ASSERT_TRUE(CarregarImagens()) << "the icon theme is not installed (scripts/install-deps)";
    EXPECT_EQ(QIcon::themeName(), NomeTemaImagens());
    for (const QList<TImagemTema> *lista : {&ImagePadrao(), &ImageFiltro(), &imgDeskTop(), &imglstFormBarra(),
                                            &ImagensArvoreAcessos(), &ImagensTipoIntimacao(),
                                            &ImagensRespostaIntimacao()}) {
        for (const TImagemTema &imagem : *lista)
            imgt_EsperarNoTema(QString::fromLatin1(imagem.Icone));
    }
    // These lists hold another element type, so they need a loop of their own.
    for (const QList<TImagemItemBarra> *lista : {&ImagensItensBarra(), &ImagensDesigner()}) {
        for (const TImagemItemBarra &imagem : *lista)
            imgt_EsperarNoTema(QString::fromLatin1(imagem.Icone));
    }
    imgt_EsperarNoTema(NomeIconePrograma());
    EXPECT_FALSE(IconeAtalho(0).pixmap(48, 48).isNull());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// Every number whose meaning the windows rely on has a picture.
TEST(ImagensPadrao, NumerosDosBotoesTemFigura)
{
    // The numbers have gaps: 3 is not among them and serves below as a number without a picture.
    const int fixados[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 16, 17, 18, 20, 21, 22,
                           23, 24, 25, 26, 27, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                           46, 56, 62, 63, 64, 65, 70, 72, 73, 74, 78, 79, 81, 86, 87, 88, 89, 90, 93, 94,
                           96, 97, 98, 99, 101, 102, 103, 104};
    for (int indice : fixados) {
        SCOPED_TRACE(indice);
        EXPECT_FALSE(NomeImagemPadrao(indice).isEmpty());
    }
    // Each number once.
    QList<int> vistos;
    for (const TImagemTema &imagem : ImagePadrao()) {
        EXPECT_FALSE(vistos.contains(imagem.Indice)) << imagem.Indice;
        vistos.append(imagem.Indice);
    }
    EXPECT_TRUE(NomeImagemPadrao(3).isEmpty());
    // QIcon has no equality operator, so the theme names are compared instead.
    EXPECT_TRUE(IconeFiltro(0).name() != IconeFiltro(1).name());
}

TEST(ImagensPadrao, ImgBotaoSoMudaBotoesComNumeroConhecido)
{
    QPushButton salvar;
    ImgBotao(&salvar, 42);
    EXPECT_EQ(salvar.icon().name(), QStringLiteral("document-save"));

    QToolButton fechar;
    ImgBotao(&fechar, 24);
    EXPECT_EQ(fechar.icon().name(), QStringLiteral("window-close"));

    // A number the list lacks leaves the button as it was.
    ImgBotao(&salvar, 3);
    EXPECT_EQ(salvar.icon().name(), QStringLiteral("document-save"));

    // Anything but a button: nothing happens.
    QLabel rotulo(QStringLiteral("Nome"));
    ImgBotao(&rotulo, 42);
    EXPECT_EQ(rotulo.text(), QStringLiteral("Nome"));
    EXPECT_TRUE(rotulo.pixmap().isNull());
    // There is nothing to check after a null pointer: the call only has to return.
    ImgBotao(nullptr, 42);
}

TEST(ImagensPadrao, LegendaDoBotaoCabeNaLargura)
{
    QFont fonte = QApplication::font();
    const QFontMetrics metrica(fonte);
    // Pixel widths depend on the font of the machine, so the limit is tested with the same metrics
    // that TextoDoBotao receives.
    const int largura = TFormBarra::LarguraBotao - 6;
    struct TCaso {
        const char *nome;
        const char *caption;
        const char *esperado;   // null: only the limits are checked
    };
    const TCaso casos[] = {
        {"duas linhas próprias", "Lista\nTelefônica", "Lista\nTelefônica"},
        {"palavra curta", "Follow-Up", "Follow-Up"},
        {"quebra nos espaços", "Monitor de Relatórios", nullptr},
        {"três palavras longas", "Atualizações do Sistema Municipal", nullptr},
        {"palavra que não cabe", "Procedimentosadministrativos", nullptr},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto = TFormBarra::TextoDoBotao(QString::fromUtf8(c.caption), metrica, largura, 2);
        if (c.esperado) {
            EXPECT_EQ(texto, QString::fromUtf8(c.esperado));
        }
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        EXPECT_LE(linhas.size(), 2);
        for (const QString &linha : linhas) {
            // Splitting an empty text gives one empty part, so this also catches a caption that
            // was lost altogether.
            EXPECT_FALSE(linha.isEmpty());
            EXPECT_LE(metrica.horizontalAdvance(linha), largura) << linha.toStdString();
        }
    }
    // Shortened text ends in an ellipsis.
    EXPECT_TRUE(TFormBarra::TextoDoBotao(QStringLiteral("Procedimentosadministrativos"), metrica, largura, 2)
                    .endsWith(QChar(0x2026)));
}

class LayoutBarraArquivo : public testing::Test
{
protected:
    void SetUp() override
    {
        FPasta = PastaTemporariaTeste(QStringLiteral("barra"));
        // A fatal failure in SetUp keeps the test body from running without a folder.
        ASSERT_TRUE(FPasta && FPasta->isValid());
        FArquivo = FPasta->filePath(QStringLiteral("MARIA.ini"));
    }

    // Replaces the whole file with these exact bytes: WriteOnly truncates, and without text mode
    // line ends stay as given. The file closes on return, so the next reader sees everything.
    void Escrever(const QByteArray &conteudo)
    {
        QFile f(FArquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // The button names a layout may use; SpeedItem99, for one, is refused below.
    const QStringList FConhecidos = {QStringLiteral("SpeedItem4"), QStringLiteral("SpeedItem7"),
                                     QStringLiteral("spiSOS")};
    std::unique_ptr<QTemporaryDir> FPasta;
    QString FArquivo;
};

TEST_F(LayoutBarraArquivo, GravaELeMantendoOResto)
{
    // The user's other settings, in Windows-1252, stay as they were.
    Escrever("[Parametros]\r\nAbrirMaximizado=1\r\n[Notas]\r\nTexto=Opera\xE7\xE3o\r\n");
    // A file that exists but has no bar section gives no layout, not a default one.
    EXPECT_FALSE(LerLayoutBarra(FArquivo, FConhecidos).has_value());

    TLayoutBarra layout;
    layout.Etiquetas = false;
    // Not in the order of FConhecidos, and with SpeedItem7 left out.
    layout.Itens = {QStringLiteral("spiSOS"), QStringLiteral("SpeedItem4")};
    GravarLayoutBarra(FArquivo, layout);
    // An empty optional never equals a value, so this also proves that a layout was found.
    EXPECT_EQ(LerLayoutBarra(FArquivo, FConhecidos), layout);
    EXPECT_EQ(LerIni(FArquivo, QStringLiteral("Parametros"), QStringLiteral("AbrirMaximizado"), QString()),
              QStringLiteral("1"));
    // Read as raw bytes, since E7 and E3 must still be single bytes; a file rewritten in UTF-8
    // would hold two for each letter.
    QFile f(FArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Opera\xE7\xE3o"));

    // A bar with every button hidden is a layout too.
    layout.Etiquetas = true;
    layout.Itens.clear();
    GravarLayoutBarra(FArquivo, layout);
    // An empty Itens must come back as a layout with no buttons, distinct from the empty optional
    // of a file without one.
    EXPECT_EQ(LerLayoutBarra(FArquivo, FConhecidos), layout);
}

TEST_F(LayoutBarraArquivo, ArquivoDanificadoNaoDaLayout)
{
    struct TCaso {
        const char *nome;
        const char *conteudo;
    };
    // One bad value refuses the whole layout: SpeedItem4 is known, yet beside SpeedItem99 or its
    // own repetition it is not kept as a partial list. A height must be more than numeric, as 31
    // is refused too.
    const TCaso casos[] = {
        {"altura não numérica", "[TF_PrincipalSpeedBar1]\nBtnHeight=abc\nItens=SpeedItem4\n"},
        {"altura desconhecida", "[TF_PrincipalSpeedBar1]\nBtnHeight=31\nItens=SpeedItem4\n"},
        {"sem altura", "[TF_PrincipalSpeedBar1]\nItens=SpeedItem4\n"},
        {"botão desconhecido", "[TF_PrincipalSpeedBar1]\nBtnHeight=50\nItens=SpeedItem4,SpeedItem99\n"},
        {"botão repetido", "[TF_PrincipalSpeedBar1]\nBtnHeight=50\nItens=SpeedItem4,SpeedItem4\n"},
        {"bytes soltos", "\xFF\xFE\x00\x01[TF_PrincipalSpeedBar1\nBtnHeight\n"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        Escrever(QByteArray(c.conteudo));
        EXPECT_FALSE(LerLayoutBarra(FArquivo, FConhecidos).has_value());
    }
}

} // namespace
