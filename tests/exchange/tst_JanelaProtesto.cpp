/*
 * Exercises the protest window from an open lot to its exported file, and then its configuration
 * page. The first test prepares a lot in the database, opens the window on it, generates the file
 * and compares the saved and exported bytes with a fixture, checking on the way which pages,
 * columns and buttons each state of the lot allows. The second edits the settings and reads them
 * back through TParametrosProtesto::Ler, so it sees what was stored and not what the fields show.
 * Dialog answers are queued before the action that asks for them.
 */
#include "CenarioProtesto.h"
#include "frmProtesto.h"

#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "SeletorBanco.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

// The protest window offscreen: it generates a lot, shows and exports its
// file, refuses what the rules refuse and edits the configuration.

class JanelaProtesto : public TesteProtesto
{
protected:
    // Saves a picture of the window under a name that carries the server, so that runs on
    // different servers keep separate images.
    void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                  : QStringLiteral("_fb.png"))));
    }
};

// Follows one lot through its change of state. While open it has no file page, and its balance
// column is hidden; once generated it shows the file and the answer's columns, can't be generated
// again and can't be deleted. The steps build on each other, so their order matters.
TEST_P(JanelaProtesto, GeraEExportaOArquivo)
{
    // The lot must exist before the window is created, since the window is expected to open
    // already positioned on it.
    const int lote = LoteCom(TresDividas());
    TDialogosTeste dialogos;
    TfrmProtesto janela;
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Manutenção de Protestos"));
    ASSERT_EQ(janela.LoteAtual(), lote);
    EXPECT_TRUE(janela.btnGerarLotes->isEnabled());
    EXPECT_FALSE(janela.MostrarPagina(2));   // an open lot has no file yet
    ASSERT_TRUE(janela.MostrarPagina(1));
    // The debt and debtor bands with the delivery address; the footer
    // counts and sums; the answer's bands wait for a generated lot.
    EXPECT_EQ(janela.grdDividas->TextoRodape(QStringLiteral("TITULO_CEDENTE")), QStringLiteral("Qtde: 3"));
    EXPECT_TRUE(janela.grdDividas->TextoRodape(QStringLiteral("VL_TITULO")).startsWith(QStringLiteral("R$ ")))
        << janela.grdDividas->TextoRodape(QStringLiteral("VL_TITULO")).toStdString();
    EXPECT_EQ(janela.grdDividas->Bandas().size(), 6);
    // Turns a field name into a column number, so the checks survive a change in column order. The
    // cast relies on the grid's source model being a TConjuntoDados.
    const auto coluna = [&](const char *campo) {
        return static_cast<const TConjuntoDados *>(janela.grdDividas->ModeloOrigem())->IndiceCampo(QString::fromLatin1(campo));
    };
    // Row 1 is the second debt. Its address is shown as a single text: street, number after a
    // comma, complement after a dash.
    EXPECT_EQ(janela.grdDividas->ModeloOrigem()->index(1, coluna("ENDERECO_DEVEDOR")).data().toString(),
              QStringLiteral("AVENIDA BRASIL, 2000 - SALA 5"));
    EXPECT_EQ(janela.grdDividas->ModeloOrigem()->index(1, coluna("UF_DEVEDOR")).data().toString(), QStringLiteral("SP"));
    EXPECT_FALSE(janela.grdDividas->isColumnHidden(coluna("CEP_DEVEDOR")));
    EXPECT_TRUE(janela.grdDividas->isColumnHidden(coluna("VL_SALDO")));
    Foto(janela, QStringLiteral("frmProtesto_composicao"));

    // After generation the clerk is offered to save the file under its
    // computed name.
    const QString salvo = QDir(FPasta.path()).filePath(QStringLiteral("salvo.241"));
    QStringList propostas;
    // Takes the place of the file dialog and records what was proposed. Each call adds two
    // strings, so the comparison with a list of exactly two also proves that the clerk was asked
    // once.
    janela.EscolherDestino = [&](const QString &proposto, const QString &filtro) {
        propostas << proposto << filtro;
        return salvo;
    };
    janela.btnGerarComposicao->click();
    EXPECT_EQ(propostas, (QStringList{QStringLiteral("B9992503.241"), QStringLiteral("Arquivo de protesto (*.241)")}));
    QFile arquivoSalvo(salvo);
    ASSERT_TRUE(arquivoSalvo.open(QIODevice::ReadOnly));
    // The file is opened without the Text flag, so the line ends are compared byte for byte too.
    EXPECT_EQ(arquivoSalvo.readAll(), lp_Fixture("protesto_tres.txt"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Arquivo gerado com sucesso!"));
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Gerar Arquivo"));
    EXPECT_EQ(janela.pgcProtesto->currentIndex(), 2);
    // QPlainTextEdit returns lines separated by \n alone, so the stored file's \r\n has to be
    // reduced before the two can be equal.
    EXPECT_EQ(janela.memArquivo->toPlainText(), TLotesProtesto::RetornaArquivo(lote).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(janela.lbPosicao->text(), QStringLiteral("Linha 1  Coluna 1"));
    EXPECT_FALSE(janela.btnGerarLotes->isEnabled());
    Foto(janela, QStringLiteral("frmProtesto_arquivo"));
    ASSERT_TRUE(janela.MostrarPagina(1));
    // The same column was hidden while the lot was open; its return shows that the grid was
    // rearranged after generation.
    EXPECT_FALSE(janela.grdDividas->isColumnHidden(coluna("VL_SALDO")));
    EXPECT_FALSE(janela.grdDividas->isColumnHidden(coluna("DS_ERROS")));
    Foto(janela, QStringLiteral("frmProtesto_composicao_gerado"));
    ASSERT_TRUE(janela.MostrarPagina(2));

    const QString destino = QDir(FPasta.path()).filePath(QStringLiteral("B9992503.241"));
    // Exports to a second path, past the dialog. The bytes equal the same fixture, so exporting
    // again yields the same file.
    janela.ExportarArquivo(destino);
    QFile exportado(destino);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    EXPECT_EQ(exportado.readAll(), lp_Fixture("protesto_tres.txt"));

    ASSERT_TRUE(janela.MostrarPagina(0));
    // Drops the success message of the generation, so that the refusal is the single entry and
    // sits at index 0.
    dialogos.mensagens.clear();
    janela.btnExcluir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Somente lote aberto pode ser excluído!"));
    Foto(janela, QStringLiteral("frmProtesto_lotes"));
}

// Covers the settings page: what it loads, what it stores, how closing treats unsaved edits, and
// what a new lot demands. Later steps depend on values saved by earlier ones.
TEST_P(JanelaProtesto, Configuracao)
{
    Banco().Executar(QStringLiteral("insert into UVE_BANCOS (REFERENCIAL, BANCO, AGENCIA, NOME_BANCO) "
                                    "values (7002, '104', '0001', 'CAIXA TESTE')"));
    // Stands in for the bank chooser: a click on btnBanco gets the key 7002 at once, which is the
    // row inserted just above.
    TFabrica<ISeletorBanco>::RegistrarChamada([](QWidget *) { return 7002; });
    // The factory registration is static and would outlast the test. A destructor removes it even
    // when an ASSERT returns early, and since locals die in reverse order the window is gone by
    // then.
    const struct TRemoverSeletor {
        ~TRemoverSeletor() { TFabrica<ISeletorBanco>::Remover(); }
    } remover;
    TDialogosTeste dialogos;
    TfrmProtesto janela;
    janela.show();
    janela.btnConfigurar->click();
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 1);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Manutenção de Protestos [Configuração]"));
    EXPECT_EQ(janela.edApresentante->text(), QStringLiteral("999"));
    EXPECT_EQ(janela.edMunicipio->value(), 3550308);
    EXPECT_EQ(janela.edSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(janela.edBanco->text(), QStringLiteral("001 BANCO TESTE Agência 1234-5"));
    // The debt guide a new database ships is offered.
    EXPECT_GE(janela.cbLayoutGuia->findData(801), 0);
    Foto(janela, QStringLiteral("frmProtesto_configuracao"));
    // Two digits on purpose: the value is read back below as 990, so saving fills it up to three
    // places with a zero on the right.
    janela.edApresentante->setText(QStringLiteral("99"));
    janela.edSenha->setText(QStringLiteral("segredo"));
    // The first entry stands for no layout and is stored as -1.
    janela.cbLayoutCDA->setCurrentIndex(0);
    janela.btnBanco->click();
    EXPECT_EQ(janela.edBanco->text(), QStringLiteral("104 CAIXA TESTE Agência 0001"));
    janela.btnSalvar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 0);
    const TParametrosProtesto p = TParametrosProtesto::Ler();
    EXPECT_EQ(p.Apresentante, QStringLiteral("990"));
    EXPECT_EQ(p.LayoutCDA, -1);
    EXPECT_EQ(p.Banco, 7002);
    // The stored password is not the typed text. The test compares the prefix and leaves the rest
    // open.
    EXPECT_TRUE(p.SenhaWebService.startsWith(QStringLiteral("aesgcm1:")));

    // Closing with the configuration open asks first: "Cancelar" keeps the
    // window, "Sim" saves and closes.
    janela.btnConfigurar->click();
    // Opening the page already counts as a pending change, before any field is touched.
    EXPECT_TRUE(janela.CicloConfiguracao().AlteracoesPendentes());
    janela.edConta->setText(QStringLiteral("55555-1"));
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(janela.close());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
              QStringLiteral("Existem alterações não salvas em Configuração. Deseja salvá-las?"));
    // Read from the database again: the edit to 55555-1 was neither saved by the refused close nor
    // lost its chance to be, as the page is still open.
    EXPECT_EQ(TParametrosProtesto::Ler().Conta, QStringLiteral("99887-6"));
    janela.btnCancelar->click();
    EXPECT_FALSE(janela.CicloConfiguracao().AlteracoesPendentes());
    EXPECT_EQ(janela.stkPaginas->currentIndex(), 0);

    // New lot without bank and account: both texts under "Salvar Lote".
    janela.btnConfigurar->click();
    // Key 0 means no bank and empties the field. Saving accepts the missing bank and account
    // without a message; the demand comes when a lot is created.
    janela.MostrarBanco(0);
    EXPECT_TRUE(janela.edBanco->text().isEmpty());
    janela.edConta->clear();
    janela.btnSalvar->click();
    janela.btnNovoLote->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Salvar Lote"));
    // Both gaps are reported in one message, each on its own line. Checking the start and the end
    // leaves room for further lines between them.
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Banco / Agência não configurado.\r\n")));
    EXPECT_TRUE(dialogos.mensagens[0].texto.endsWith(QStringLiteral("\r\nNúmero da conta não configurado.")));

    janela.btnConfigurar->click();
    janela.edConta->setText(QStringLiteral("55555-1"));
    dialogos.botoes.enqueue(IDialogos::mrSim);
    EXPECT_TRUE(janela.close());
    // The bank is still missing here, and the save on closing goes through all the same.
    EXPECT_EQ(TParametrosProtesto::Ler().Conta, QStringLiteral("55555-1"));
}

// Runs both tests once for each configured server, with NomeServidorTeste naming the runs.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaProtesto, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
