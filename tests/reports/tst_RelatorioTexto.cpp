// The raw text report viewer offscreen: raw print to a queue double (the
// copies, an empty list, the "Porta" setting, a port that names no queue),
// saving the lines, and the program's text window opening it.

#include "AmbienteTeste.h"
#include "ArquivoIni.h"
#include "DialogosQt.h"
#include "DialogosTeste.h"
#include "EscolhaImpressora.h"
#include "F_Relatorio_Texto_Visualizar.h"
#include "Fabricas.h"
#include "ImpressoraBruta.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "Q_Padrao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace tstRelatorioTexto {

// The system's queues: the jobs each received, in order.
class TImpressoraBrutaTeste : public IImpressoraBruta
{
public:
    // The jobs go to a list owned by the fixture, not by this object, so a test can still read
    // them when the code that asked for the printer has let its double go.
    explicit TImpressoraBrutaTeste(QList<std::pair<QString, QByteArray>> &trabalhos) : FTrabalhos(trabalhos) {}
    QStringList Filas() override { return {QStringLiteral("Matricial"), QStringLiteral("Laser")}; }
    void Enviar(const QString &fila, const QByteArray &dados, const QString &) override
    {
        FTrabalhos.append({fila, dados});
    }

private:
    QList<std::pair<QString, QByteArray>> &FTrabalhos;
};

// Swaps the program's folder, the raw printer and the printer choice for test ones, and puts the
// global state back afterwards. FTrabalhos and FCopias are the two ends a test works with: copies
// asked for, jobs received.
class RelatorioTexto : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TemQApplication());
        FCaminho = Info.Caminho;
        Info.Caminho = FPasta.path() + QLatin1Char('/');
        // Both lambdas hold a pointer to this fixture, so TearDown has to remove them before the
        // fixture is destroyed.
        TFabrica<IImpressoraBruta>::Registrar([this] { return std::make_unique<TImpressoraBrutaTeste>(FTrabalhos); });
        // Accepts at once instead of showing a dialog. FCopias is read at the moment of the call,
        // so a test may change it between two clicks.
        TFabrica<IEscolhaImpressora>::RegistrarChamada([this](QPrinter &impressora, QWidget *) {
            impressora.setCopyCount(FCopias);
            return true;
        });
    }
    void TearDown() override
    {
        TFabrica<IImpressoraBruta>::Remover();
        TFabrica<IEscolhaImpressora>::Remover();
        TFabrica<IVisualizadorTextoRelatorio>::Remover();
        Info.Caminho = FCaminho;
    }

    void Porta(const QString &valor)
    {
        TArquivoIni ini(ArquivoConfiguracaoLocal());
        ini.Gravar(QStringLiteral("IMPRESSORA"), QStringLiteral("Porta"), valor);
        ini.Salvar();
    }

    QTemporaryDir FPasta;
    QString FCaminho;
    QList<std::pair<QString, QByteArray>> FTrabalhos;
    int FCopias = 1;
};

TEST_F(RelatorioTexto, ImprimeCopiasNaFilaDaPortaOuAvisa)
{
    TDialogosTeste dialogos;
    TF_Relatorio_Texto_Visualizar janela;
    const QStringList linhas = {QStringLiteral("LINHA  1   São"), QStringLiteral("  TOTAL       10,00")};
    janela.DefinirLinhas(linhas);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Visualização de Relatório Texto"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("relatorio_texto.png")));

    Porta(QStringLiteral("Matricial"));
    FCopias = 2;
    janela.BT_Imprimir->click();
    // Each line ends in CR LF, the runs of spaces are kept, and "ã" goes out as the single byte E3
    // rather than as the two bytes of UTF-8.
    const QByteArray esperado = QByteArrayLiteral("LINHA  1   S\xe3o\r\n  TOTAL       10,00\r\n");
    // Two copies arrive as two whole jobs, yet the user gets a single message for both.
    ASSERT_EQ(FTrabalhos.size(), 2);
    for (const auto &[fila, dados] : FTrabalhos) {
        EXPECT_EQ(fila, QStringLiteral("Matricial"));
        EXPECT_EQ(dados, esperado);
    }
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("O relatório foi impresso."));

    // A port that names no queue is refused, never written as a file.
    const QString porta = FPasta.filePath(QStringLiteral("LPT1"));
    // The port is a path inside the temporary folder, so code that opened it as a file would leave
    // one there for the check below to find.
    Porta(porta);
    FTrabalhos.clear();
    FCopias = 1;
    janela.DefinirLinhas({});
    janela.BT_Imprimir->click();
    EXPECT_TRUE(FTrabalhos.isEmpty());
    EXPECT_FALSE(QFile::exists(porta));
    // The messages add up over the whole test, so this click's message is the second one, at index
    // 1.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Não foi possível imprimir o relatório.\rVerifique a impressora."));

    // An empty list still sends an empty job.
    Porta(QStringLiteral("Laser"));
    janela.BT_Imprimir->click();
    ASSERT_EQ(FTrabalhos.size(), 1);
    // No lines means zero bytes, not a lone line ending.
    EXPECT_EQ(FTrabalhos[0], std::make_pair(QStringLiteral("Laser"), QByteArray()));
}

TEST_F(RelatorioTexto, PortaAusenteGravaDefaultEUsaAImpressoraEscolhida)
{
    TArquivoIni ini(ArquivoConfiguracaoLocal());
    EXPECT_EQ(DestinoImpressaoBruta(ini, QStringLiteral("Laser")), QStringLiteral("Laser"));
    // A second object reads the file again, so this passes only if "default" was really saved and
    // not just held in memory by ini.
    EXPECT_EQ(TArquivoIni(ArquivoConfiguracaoLocal()).Ler(QStringLiteral("IMPRESSORA"), QStringLiteral("Porta"), QString()),
              QStringLiteral("default"));
    // With "default" now stored, the printer passed in still decides: the answer follows the
    // argument and is not fixed to the first call's Laser.
    EXPECT_EQ(DestinoImpressaoBruta(ini, QStringLiteral("Matricial")), QStringLiteral("Matricial"));
    Porta(QStringLiteral("Matricial"));
    TArquivoIni relida(ArquivoConfiguracaoLocal());
    EXPECT_EQ(DestinoImpressaoBruta(relida, QStringLiteral("Laser")), QStringLiteral("Matricial"));
    EXPECT_TRUE(ImprimirTextoBruto({QStringLiteral("A")}, QStringLiteral("Laser"), 0, QString()));
    EXPECT_EQ(FTrabalhos.size(), 1); // at least one copy
    EXPECT_FALSE(ImprimirTextoBruto({QStringLiteral("A")}, QString(), 1, QString()));
}

TEST_F(RelatorioTexto, SalvaAsLinhasComoTexto)
{
    TF_Relatorio_Texto_Visualizar janela;
    janela.DefinirLinhas({QStringLiteral("primeira"), QStringLiteral("segunda")});
    const QString arquivo = FPasta.filePath(QStringLiteral("relatorio"));
    // Must be set up before the click, because the click opens the dialog and only goes on once
    // that dialog is closed.
    QuandoAbrir<QFileDialog>([arquivo](QFileDialog *dialogo) {
        EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Salvar Relatório Texto"));
        dialogo->selectFile(arquivo);
        // QFileDialog declares accept() as protected. Calling it through QDialog, where it is
        // public, still runs the file dialog's own version.
        static_cast<QDialog *>(dialogo)->accept();
    });
    janela.BT_Salvar->click();
    // The name was chosen without an extension, so the saved file is "relatorio.txt".
    QFile salvo(arquivo + QStringLiteral(".txt"));
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), QByteArrayLiteral("primeira\r\nsegunda\r\n"));
}

TEST_F(RelatorioTexto, JanelaDeTextoDoProgramaAbreOVisualizador)
{
    TFabrica<IVisualizadorTextoRelatorio>::RegistrarChamada(&TF_Relatorio_Texto_Visualizar::Visualizar);
    const QStringList log = {QStringLiteral("Erro 1"), QStringLiteral("Erro 2")};
    QStringList vistas;
    QString titulo;
    QuandoAbrir<TF_Relatorio_Texto_Visualizar>([&](TF_Relatorio_Texto_Visualizar *janela) {
        titulo = janela->windowTitle();
        // The lines and title are copied before the close click, as the window may not outlive it.
        vistas = janela->Linhas();
        janela->BT_Fechar->click();
    });
    TDialogosQt().VisualizarTexto(QStringLiteral("Log de Erros da Unificação de Pessoas"), log);
    EXPECT_EQ(titulo, QStringLiteral("Log de Erros da Unificação de Pessoas"));
    EXPECT_EQ(vistas, log);
}

} // namespace tstRelatorioTexto
