/*
 * Takes a protest lot through its window from generated to confirmed to protested, checking
 * messages, grids and stored state at each stage. Files reach the window in two ways: downloaded
 * from FCentral, a double that serves what was put in Arquivos and records the calls it gets, or
 * picked through EscolherOrigem, which stands in for the file dialog. A file is first read into a
 * preview and changes the lot only when the button on that page is clicked and its question
 * accepted. The order matters, as a return is refused until the lot is confirmed. Answers are
 * queued in TDialogosTeste before the click that asks.
 */
#include "CenarioRetornoProtesto.h"
#include "CentralProtestoTeste.h"
#include "frmProtesto.h"

#include "AutoridadeTeste.h"
#include "ConfiguracaoLocalTribunal.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

// The protest window and the notaries' centre offscreen: the XML lot
// transmitted, its confirmation and return fetched from the centre's
// double, previewed and applied; a text lot's files chosen on disk.

class JanelaRetornoProtesto : public TesteRetornoProtesto
{
protected:
    // Leaves an XML configuration ready, with the user and password the double expects. The text
    // tests save a TXT configuration over it before generating their lot.
    void SetUp() override
    {
        TesteRetornoProtesto::SetUp();
        TConfiguracaoProtesto c = Configuracao(QStringLiteral("XML"));
        c.Usuario = FCentral.Usuario;
        c.Senha = FCentral.Senha;
        SalvarConfiguracaoProtesto(c);
        // The state selects the address: Configuracoes writes its keys with the ending .SP.
        Info.Cliente.Estado = QStringLiteral("SP");
        Info.Caminho = FPasta.path();
        Configuracoes(false);
    }

    // The workstation's settings: the double as São Paulo's centre, and
    // whether this workstation uses the homologation address.
    void Configuracoes(bool homologacao)
    {
        // Opening for writing empties the file, so a second call replaces the settings whole. Both
        // addresses point to the same double: only the flag differs, and a call is recorded
        // whichever address is used.
        QFile arquivo(TConfiguracaoLocalTribunal::Arquivo());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(QStringLiteral("[Tribunal]\r\nPastaAutoridades=%1\r\n[Protesto]\r\nEndereco.SP=%2\r\n"
                                     "EnderecoHomologacao.SP=%2\r\nHomologacao=%3\r\nPrazoResposta=20\r\n")
                          .arg(TAutoridadeTeste::Instancia().PastaAutoridades(), FCentral.Base(),
                               homologacao ? QStringLiteral("S") : QStringLiteral("N"))
                          .toUtf8());
    }
    void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                  : QStringLiteral("_fb.png"))));
    }
    // The name is chosen by the caller because the window shows it in the preview's band title.
    // EXPECT is used since ASSERT cannot stand in a function that returns a value. The file is
    // closed on return, so its content is on disk before the window reads it.
    QString Copia(const char *fixture, const QString &nome)
    {
        const QString caminho = QDir(FPasta.path()).filePath(nome);
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(lp_Fixture(fixture));
        return caminho;
    }
    QColor Cor(TGradeKolt *grade, int linha) { return grade->CorLinha(grade->model()->index(linha, 1)); }

    // Built anew with each fixture, so the calls counted in a test are its own.
    TCentralProtestoTeste FCentral;
};

// Transmission with an occurrence: the notice, the transmission stored;
// the confirmation fetched and previewed with its bands, footers and
// colours, then applied; the return the same.
TEST_P(JanelaRetornoProtesto, TransmiteConfirmaERetorna)
{
    const int lote = LoteGerado();
    TDialogosTeste dialogos;
    TfrmProtesto janela;
    janela.show();
    ASSERT_EQ(janela.LoteAtual(), lote);
    EXPECT_FALSE(janela.EnderecoCentral().Homologacao);
    ASSERT_TRUE(janela.MostrarPagina(2));
    EXPECT_TRUE(janela.btnTransmitir->isVisible());
    EXPECT_FALSE(janela.lbHomologacao->isVisible());
    // Set before the click, since the double answers while the transmission runs.
    FCentral.OcorrenciaRemessa = QStringLiteral("Arquivo recebido com ressalvas");
    janela.btnTransmitir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Aviso de Comunicação"));
    EXPECT_TRUE(dialogos.mensagens[0].texto.contains(QStringLiteral("Mensagem: Arquivo recebido com ressalvas")));
    // An occurrence is a notice, not a failure: the transmission date is stored all the same, and
    // the window returns to its first tab.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select DT_TRANSMISSAO from KOLT_PROTESTO where ID_PROTESTO = %1").arg(lote))
                    .toDateTime()
                    .isValid());
    EXPECT_EQ(janela.pgcProtesto->currentIndex(), 0);

    // The return is refused while the lot is not confirmed.
    dialogos.mensagens.clear();
    janela.mniArquivoRetorno->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Só é possível importar Retorno de arquivo com tipo: Confirmado"));
    // Still only the transmission: the return was refused before the centre was contacted.
    EXPECT_TRUE(FCentral.Chamadas.size() == 1);

    dialogos.mensagens.clear();
    // Stored under the name the window will ask for. Confirmation and return differ here only in
    // the first letter, C or R.
    FCentral.Arquivos.insert(QStringLiteral("C9992503.241"), Fixture("confirmacao_tres.xml"));
    janela.mniArquivoConfirmacao->trigger();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 2);
    EXPECT_EQ(janela.grdConfirmacao->Bandas().constFirst().Titulo, QStringLiteral("Dados da dívida - Arquivo C9992503.241"));
    EXPECT_EQ(janela.grdConfirmacao->Bandas().size(), 4);
    // The footers work over the three rows read: a count under the debt and a money total under
    // the costs.
    EXPECT_EQ(janela.grdConfirmacao->TextoRodape(QStringLiteral("ID_DIVIDA")), QStringLiteral("Qtde: 3"));
    EXPECT_EQ(janela.grdConfirmacao->TextoRodape(QStringLiteral("VL_CUSTAS_PROTESTO")), QStringLiteral("R$ 25,00"));
    EXPECT_EQ(Cor(janela.grdConfirmacao, 0), QColor(Qt::white));
    EXPECT_EQ(Cor(janela.grdConfirmacao, 1), QColor(251, 253, 215));
    Foto(janela, QStringLiteral("frmProtesto_confirmacao"));

    // Queued first, because the question opens inside the click. Until it is accepted the lot has
    // only been previewed.
    dialogos.respostas.enqueue(true);
    janela.btnConfirmar->click();
    ASSERT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_TRUE(dialogos.perguntas[0].startsWith(QStringLiteral("As dívidas sem protesto encontrado serão ignoradas e as com\r\n")));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Confirmar Arquivo"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Lote confirmado com sucesso. Se haviam erros, um novo lote foi criado."));
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 0);
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoConfirmado);
    // Confirming must leave the window on the same lot, as the return below is imported for the
    // current one.
    ASSERT_EQ(janela.LoteAtual(), lote);

    dialogos.mensagens.clear();
    FCentral.Arquivos.insert(QStringLiteral("R9992503.241"), Fixture("retorno_um.xml"));
    // The same action that was refused earlier now goes through, because the lot has been
    // confirmed.
    janela.mniArquivoRetorno->trigger();
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 3);
    EXPECT_EQ(janela.grdRetorno->Bandas().size(), 5);
    EXPECT_EQ(janela.grdRetorno->Bandas().last().Titulo, QStringLiteral("Valores de Retorno"));
    EXPECT_EQ(Cor(janela.grdRetorno, 1), QColor(255, 225, 225));   // debt 2 left for the error lot
    Foto(janela, QStringLiteral("frmProtesto_retorno"));
    dialogos.respostas.enqueue(true);
    janela.btnRetorno->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Lote protestado com sucesso. Se haviam erros, um novo lote foi criado."));
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoProtestado);
}

// An answer with a code offers the manual import; No ends it, Yes reads the
// chosen file. With the homologation setting, No to the first question
// ends the import without calling the centre or offering the manual one.
TEST_P(JanelaRetornoProtesto, ImportacaoManualEHomologacao)
{
    const int lote = LoteGerado();
    TDialogosTeste dialogos;
    {
        // The inner block destroys this window before the settings are rewritten, so the second
        // window is built with the new ones.
        TfrmProtesto janela;
        ASSERT_EQ(janela.LoteAtual(), lote);
        int escolhas = 0;
        janela.EscolherOrigem = [&](const QString &filtro) {
            ++escolhas;
            EXPECT_EQ(filtro, QStringLiteral("Arquivo de confirmação (C*.*)"));
            return Copia("confirmacao_tres.txt", QStringLiteral("C9992503.241"));
        };
        // Nothing was put in the double's Arquivos, so it has no file to give and the window falls
        // back to its question. With "no", the file chooser must not open.
        dialogos.respostas.enqueue(false);
        janela.mniArquivoConfirmacao->trigger();
        EXPECT_EQ(dialogos.perguntas, QStringList{QStringLiteral("Deseja importar o arquivo de confirmação manualmente?")});
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Aviso de Comunicação"));
        EXPECT_EQ(escolhas, 0);
        EXPECT_EQ(janela.stkPaginas->currentIndex(), 0);

        // The chosen file is in text form although the configuration says XML, and its three rows
        // are read all the same.
        dialogos.respostas.enqueue(true);
        janela.mniArquivoConfirmacao->trigger();
        EXPECT_EQ(escolhas, 1);
        EXPECT_EQ(janela.stkPaginas->currentIndex(), 2);
        EXPECT_EQ(janela.LinhasLidas(TTipoRetornoProtesto::Confirmacao).size(), 3);
        // Going back returns to the first page without applying what was read.
        janela.findChild<QPushButton *>(QStringLiteral("btnVoltarConfirmacao"))->click();
        EXPECT_EQ(janela.stkPaginas->currentIndex(), 0);
    }
    // One call for each of the two attempts: the centre is tried first even when the file ends up
    // coming from disk. The same 2 is expected after the homologation part, which must not call
    // it.
    EXPECT_EQ(FCentral.Chamadas.size(), 2);

    Configuracoes(true);
    dialogos.perguntas.clear();
    dialogos.mensagens.clear();
    TfrmProtesto janela;
    EXPECT_TRUE(janela.EnderecoCentral().Homologacao);
    janela.EscolherOrigem = [&](const QString &) {
        // Reaching this is itself the failure; the empty path only lets the test run on.
        ADD_FAILURE() << "import manual oferecida";
        return QString();
    };
    dialogos.respostas.enqueue(false);
    janela.mniArquivoConfirmacao->trigger();
    EXPECT_EQ(dialogos.perguntas,
              QStringList{QStringLiteral("O arquivo confirmação será baixado do servidor de homologação. Deseja realmente baixar?")});
    EXPECT_EQ(FCentral.Chamadas.size(), 2);
    ASSERT_TRUE(janela.MostrarPagina(2));
    // This window is never shown, so isVisible() would be false whatever the label's state;
    // isVisibleTo asks whether it would appear along with its window.
    EXPECT_TRUE(janela.lbHomologacao->isVisibleTo(&janela));
}

// A text lot: "&Importar" reads the confirmation and then the return
// from the files chosen on disk, without calling the centre; each page,
// shown alone, names itself in the caption; both are applied.
TEST_P(JanelaRetornoProtesto, LoteTextoImportaArquivosDoDisco)
{
    // Saved before LoteGerado, so that the lot is generated under the text configuration.
    SalvarConfiguracaoProtesto(Configuracao(QStringLiteral("TXT")));
    const int lote = LoteGerado();
    TDialogosTeste dialogos;
    TfrmProtesto janela;
    janela.resize(1100, 520);
    janela.show();
    ASSERT_EQ(janela.LoteAtual(), lote);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Manutenção de Protestos"));
    EXPECT_EQ(janela.btnImportar->icon().name(), NomeImagemPadrao(31));
    for (const char *voltar : {"btnVoltarConfirmacao", "btnVoltarRetorno"})
        EXPECT_EQ(janela.findChild<QPushButton *>(QLatin1String(voltar))->icon().name(), NomeImagemPadrao(44));
    EXPECT_EQ(janela.btnConfirmar->icon().name(), NomeImagemPadrao(11));
    EXPECT_EQ(janela.btnRetorno->icon().name(), NomeImagemPadrao(11));

    QStringList filtros;
    janela.EscolherOrigem = [&](const QString &filtro) {
        // The filter is appended before the size is read, so the first call sees 1 and gets the
        // confirmation, and the next gets the return.
        filtros.append(filtro);
        return filtros.size() == 1 ? Copia("confirmacao_tres.txt", QStringLiteral("C9992503.241"))
                                   : Copia("retorno_um.txt", QStringLiteral("R9992503.241"));
    };
    janela.mniArquivoConfirmacao->trigger();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 2);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Manutenção de Protestos [Importação de Arquivo Confirmação]"));
    EXPECT_EQ(janela.grdConfirmacao->Bandas().constFirst().Titulo, QStringLiteral("Dados da dívida - Arquivo C9992503.241"));
    EXPECT_EQ(janela.LinhasLidas(TTipoRetornoProtesto::Confirmacao).size(), 3);
    EXPECT_EQ(janela.grdConfirmacao->TextoRodape(QStringLiteral("ID_DIVIDA")), QStringLiteral("Qtde: 3"));
    Foto(janela, QStringLiteral("frmProtesto_confirmacao_txt"));
    dialogos.respostas.enqueue(true);
    janela.btnConfirmar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Lote confirmado com sucesso. Se haviam erros, um novo lote foi criado."));
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoConfirmado);
    // The bracketed part belongs to the import page only; once the file is applied the plain
    // caption is back.
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Manutenção de Protestos"));

    dialogos.mensagens.clear();
    ASSERT_EQ(janela.LoteAtual(), lote);
    janela.mniArquivoRetorno->trigger();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 3);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Manutenção de Protestos [Importação de Arquivo Retorno]"));
    EXPECT_EQ(janela.grdRetorno->Bandas().constFirst().Titulo, QStringLiteral("Dados da dívida - Arquivo R9992503.241"));
    EXPECT_FALSE(janela.LinhasLidas(TTipoRetornoProtesto::Retorno).isEmpty());
    Foto(janela, QStringLiteral("frmProtesto_retorno_txt"));
    dialogos.respostas.enqueue(true);
    janela.btnRetorno->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Lote protestado com sucesso. Se haviam erros, um novo lote foi criado."));
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoProtestado);
    EXPECT_EQ(filtros, (QStringList{QStringLiteral("Arquivo de confirmação (C*.*)"), QStringLiteral("Arquivo de retorno (R*.*)")}));
    // Checked at the end to cover both imports: a text lot never reaches for the centre.
    EXPECT_TRUE(FCentral.Chamadas.isEmpty());
}

// A broken file chosen on disk (cut short, a FIFO) is refused with its
// reason: the preview stays empty, "&Confirmar" disabled, the lot
// generated; a whole file enables it.
TEST_P(JanelaRetornoProtesto, ArquivoRecusadoNaoAplica)
{
    SalvarConfiguracaoProtesto(Configuracao(QStringLiteral("TXT")));
    const int lote = LoteGerado();
    TDialogosTeste dialogos;
    TfrmProtesto janela;
    ASSERT_EQ(janela.LoteAtual(), lote);
    // Placed in a folder of its own so that it can bear the same name as the regular file; the
    // name therefore cannot be the reason for the refusal.
    const QString fifo = QDir(FPasta.path()).filePath(QStringLiteral("fifo/C9992503.241"));
    // Has to come before mkfifo, which does not create missing folders.
    QDir(FPasta.path()).mkpath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString escolhido;
    // Captured by reference: assigning another path to escolhido changes what the next import
    // reads.
    janela.EscolherOrigem = [&](const QString &) { return escolhido; };

    escolhido = Copia("confirmacao_tres.txt", QStringLiteral("C9992503.241"));
    QFile cortado(escolhido);
    // A record takes 602 bytes, 600 characters plus CRLF. Three whole records and 100 bytes more
    // leave a fourth one cut short, which is what the message reports: record 4 with 100
    // characters.
    ASSERT_TRUE(cortado.resize(602 * 3 + 100));
    janela.mniArquivoConfirmacao->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Registro 4: tem 100 caracteres; cada registro do arquivo tem 600."));
    EXPECT_TRUE(janela.LinhasLidas(TTipoRetornoProtesto::Confirmacao).isEmpty());
    EXPECT_FALSE(janela.btnConfirmar->isEnabled());

    // Opening a FIFO for reading normally blocks until something writes to it, so the kind of file
    // has to be checked beforehand or this import would hang.
    escolhido = fifo;
    janela.mniArquivoConfirmacao->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_TRUE(dialogos.mensagens[1].texto.contains(QStringLiteral("não é um arquivo comum")));
    EXPECT_FALSE(janela.btnConfirmar->isEnabled());
    // Neither refusal may touch the database: the lot keeps its state and the log has no row.
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoGerado);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_LOG")), 0);

    // Copia truncates and rewrites the shortened file. The same window must recover from the
    // refusals: no third message, three rows, and the button enabled.
    escolhido = Copia("confirmacao_tres.txt", QStringLiteral("C9992503.241"));
    janela.mniArquivoConfirmacao->trigger();
    EXPECT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(janela.LinhasLidas(TTipoRetornoProtesto::Confirmacao).size(), 3);
    EXPECT_TRUE(janela.btnConfirmar->isEnabled());
}

// Runs the tests above against each server in the list.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaRetornoProtesto, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
