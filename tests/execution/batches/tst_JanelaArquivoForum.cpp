// The court file batches window: the debt grid of a batch with its footer
// sum and the boxes that hide debts, a send that fails leaving the batch in
// the send list, the paid debts moved out of the batch for a state client
// and only left out for a Rio de Janeiro one, and the printouts.

#include "frmArquivoForum.h"

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "ImpressaoGrade.h"
#include "ImprimirGrade.h"
#include "JanelaTeste.h"
#include "JanelaModalTeste.h"
#include "LeituraPdf.h"
#include "RetornoForum.h"
#include "Win1252.h"
#include "frmPrintGridConfig.h"
#include "relLogArquivoForum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The windows here run against a small seeded court batch: one client in Rio de Janeiro, batch 7,
// execution 801 and three debts that differ in value and status. The tests drive the window
// through its own widgets, then compare what the clerk sees with what the tables and written files
// hold. FDialogos keeps the messages shown, so a test reads the last one after a click. Counts and
// sums expected below all start from the three debts of SetUp; another debt there would shift
// them.
class JanelaArquivoForum : public TesteJanela<TesteBanco>
{
protected:
    // Parents go in before the rows that point to them: batch 7 and person 501 before execution
    // 801, and that before the debts, which name both the execution and the batch.
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        // The table is emptied first so that the Rio row is the one client the window can find;
        // the state client test later updates the table with no condition and relies on this.
        Executar(QStringLiteral("delete from UVE_CLIENTES"));
        Executar(QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO, CGC) values ('Rio', 3304557, "
                                "'12.345.678/0001-95')"));
        // The 33 set here is the number expected in the name of the send file, execfiscal33_7.txt,
        // next to batch key 7.
        Executar(QStringLiteral("update UVE_MUNICIPIOS set CODIGO_TJRJ = 33 where CODIGO_MUNICIPIO = 3304557"));
        Executar(QStringLiteral("update ZEQ_TRIBUTOS set ID_TRIBUTO_TJRJ = 9"));
        Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'DRYX'"));
        Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('DRYX', '6.000007')"));
        Executar(QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, STATUS, DESCRICAO, TIPO_EXECUCAO) "
                                "values (7, 'KOLT', 1, 1, 'Lote', '1')"));
        // The doubled apostrophe is SQL quoting: the stored name is José D'Ávila, which carries
        // both an accent and a quote through the window.
        Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) "
                                "values (501, 0, 'José D''Ávila')"));
        Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_LOTE, PT_FORUM, PT_FORUM_ANO, "
                                "ID_MESTRE) values (801, 2, 7, 500001, 2015, 801)"));
        // The three values add up to 1.384,50. Status 3 on 1002 is the paid debt that the
        // ckQuitado box hides, and status 1 on 1003 is the one in agreement, which stays in the
        // file.
        Debito(1001, 1234.50, 0);
        Debito(1002, 100.00, 3);
        Debito(1003, 50.00, 1);
    }

    void Executar(const QString &sql)
    {
        ExecutarSQL(AliasPadrao, sql, {});
    }

    // Reads the single value of a query as a number, so it also serves to fetch a key such as
    // ID_LOTE. A null turns into 0, which makes an expected 0 weaker proof than other values.
    int Contar(const QString &sql)
    {
        return ValorUnicoSQL(AliasPadrao, sql, {}).toInt();
    }

    // The written file's bytes.
    static QByteArray Ler(const QString &arquivo)
    {
        // A file that cannot be opened gives empty bytes. The checks for text that must be present
        // then fail, but a check for absent text would pass, so keep at least one of the former
        // beside it.
        QFile file(arquivo);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Writes a debt and its place in batch 7. The same key goes to D000 and D056, and also to
    // ID_LOTE_ITENS, so ids must differ between calls.
    void Debito(int id, double valor, int status)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D004, D010, D014, D019, D020, D028, D029, "
                                   "D045, D056, D067, ID_EXECUCAO) values (:ID, 'ITBI', '2015', :V, :D, '01.02.003', "
                                   "'01', '2015', :S, '2014', :ID, 501, 801)"),
                    {{QStringLiteral("ID"), id},
                     {QStringLiteral("V"), valor},
                     {QStringLiteral("D"), QDateTime(QDate(2015, 3, 10), QTime(0, 0))},
                     {QStringLiteral("S"), status}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE_ITENS, ID_LOTE, MODULO, ID_DIVIDA) "
                                   "values (:ID, 7, 'ITBI', :ID)"),
                    {{QStringLiteral("ID"), id}});
    }

    // Members are built with the fixture object, before SetUp runs, so this and FDialogos are in
    // place by the time a test creates its window.
    TAcessosTeste FAcessos{{QStringLiteral("KOLT_GERE_ARQFO")}};
    TDialogosTeste FDialogos;
};

// One window goes through the whole life of a batch: shown, filtered, refused, sent and offered
// again for resending. The steps build on each other; the paid box ticked early on stays ticked
// for both sends.
TEST_P(JanelaArquivoForum, GradeRodapeCaixasEEnvioQueFalha)
{
    TfrmArquivoForum janela;
    janela.resize(1000, 600);
    janela.show();
    // The rest of the test holds for a Rio client, for whom paid debts stay in the batch, so a
    // wrong state stops it here.
    ASSERT_TRUE(janela.Estado.ClienteRJ);
    ASSERT_EQ(janela.cbLote->count(), 1);
    EXPECT_EQ(janela.LoteEscolhido(), 7);
    EXPECT_EQ(janela.lbTotal->text(), QStringLiteral("Total de registros -> 3"));
    // The footer sums the rows shown: 1.234,50 + 100,00 + 50,00.
    EXPECT_EQ(janela.grDividas->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("1.384,50"));
    // The clerk sees captions, and neither the keys nor the status code.
    QStringList titulos;
    // Hidden columns are skipped and the rest compared in model order, so a key column that became
    // visible would lengthen the list and fail the comparison.
    for (int c = 0; c < janela.grDividas->model()->columnCount(); ++c) {
        if (!janela.grDividas->isColumnHidden(c))
            titulos.append(janela.grDividas->model()->headerData(c, Qt::Horizontal).toString());
    }
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Inscrição"), QStringLiteral("Origem"), QStringLiteral("Valor"),
                                    QStringLiteral("Ano"), QStringLiteral("Devedor Ajuizado")}));
    janela.pnLegenda->setVisible(true);
    Capturar(janela, QStringLiteral("arquivo_forum_envio"));

    // click() is used because it emits the clicked signal as a user would, which setChecked() does
    // not. Debt 1002 leaves the grid and the sum falls by 100,00 to 1.284,50.
    janela.ckQuitado->click();
    EXPECT_EQ(janela.lbTotal->text(), QStringLiteral("Total de registros -> 2"));
    EXPECT_EQ(janela.grDividas->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("1.284,50"));

    // Without a UFIR value the send fails: the batch stays to be sent.
    QTemporaryDir pasta;
    janela.edPasta->setText(pasta.path());
    janela.btGerar->click();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.contains(QStringLiteral("UFIR"))) << FDialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(janela.cbLote->count(), 1);
    // A refused send must leave no record of a file either, or the batch would count as sent while
    // still in the list.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from KOLT_ARQUIVO_FORUM"), {}).toInt(), 0);

    // With it the file leaves the paid debt out and the batch moves on.
    Executar(QStringLiteral("insert into UVE_VALOR_UF (SIGLA, VIGENCIA, VALOR) values ('UFIR', '2015-01-01', 2.5)"));
    // The same window sends again with nothing reset in between, so the earlier refusal must not
    // have left it in a state that blocks a retry.
    janela.btGerar->click();
    EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(QStringLiteral("Arquivo remessa gerado com sucesso!")))
        << FDialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(janela.cbLote->count(), 0);
    // Once sent, the batch moves from the send choice to the resend choice: the list goes from one
    // entry to none, and back to one with this button.
    janela.rbReenvio->setChecked(true);
    EXPECT_EQ(janela.cbLote->count(), 1);

    // The paid debt is only left out of the file: it stays in the batch.
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from ZEQ_LOTE")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from ZEQ_LOTE_INSCRICOES where ID_LOTE = 7")), 3);
    const QByteArray arquivo = Ler(QDir(pasta.path()).filePath(QStringLiteral("execfiscal33_7.txt")));
    // The field is the year followed by the key padded to nine digits: 2015 and 1001 give
    // 2015000001001. The tabs on both sides make the match cover a whole field.
    EXPECT_TRUE(arquivo.contains("\t2015000001001\t"));
    EXPECT_TRUE(arquivo.contains("\t2015000001003\t")) << "debts in agreement stay in the file";
    EXPECT_FALSE(arquivo.contains("\t2015000001002\t"));
}

// A client of another state: "&Gerar" moves the paid debts into a new
// batch before the send file is written, and the new batch waits in the
// send list.
TEST_P(JanelaArquivoForum, ClienteEstadualMoveAsQuitadasAoGerar)
{
    // This municipality lies in SP yet has a CODIGO_TJRJ of its own, so having that code is not
    // enough to make ClienteRJ true. The client is changed before the window is built, since the
    // state is checked right after it shows.
    Executar(QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, CODIGO_TJRJ) "
                            "values (9999001, 'São José', 'SP', 35)"));
    Executar(QStringLiteral("update UVE_CLIENTES set CODIGO_MUNICIPIO = 9999001, ENDERECO = 'RUA X, 123', "
                            "BAIRRO = 'CENTRO', CEP = '12345678'"));
    TfrmArquivoForum janela;
    janela.show();
    ASSERT_FALSE(janela.Estado.ClienteRJ);
    janela.ckQuitado->click();
    QTemporaryDir pasta;
    janela.edPasta->setText(pasta.path());
    janela.btGerar->click();

    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    // The move and the send are reported in a single message, so its start and its end are checked
    // separately.
    const QString mensagem = FDialogos.mensagens.last().texto;
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Dividas com status de  'Quitado'  foram movidas para o lote nº 8")))
        << mensagem.toStdString();
    EXPECT_TRUE(mensagem.endsWith(QStringLiteral("Arquivo remessa gerado com sucesso!"))) << mensagem.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("EXPREF.txt"))));
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select DESCRICAO from ZEQ_LOTE where ID_LOTE = 8"), {}).toString(),
              QStringLiteral("REMOVIDO DO LOTE 7"));
    // This reads the batch key of debt 1002, not a count: it went from 7 to the new batch 8. With
    // the next check, three rows less one leaves two in batch 7, so the debt was moved and not
    // copied.
    EXPECT_EQ(Contar(QStringLiteral("select ID_LOTE from ZEQ_LOTE_INSCRICOES where ID_DIVIDA = 1002")), 8);
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from ZEQ_LOTE_INSCRICOES where ID_LOTE = 7")), 2);
    // The file is recorded under the batch that was sent, not under the one created for the paid
    // debts.
    EXPECT_EQ(Contar(QStringLiteral("select ID_LOTE from KOLT_ARQUIVO_FORUM")), 7);

    // The send list now offers the new batch; its paid debt shows once the
    // box is clear.
    ASSERT_EQ(janela.cbLote->count(), 1);
    EXPECT_EQ(janela.LoteEscolhido(), 8);
    // The box is still ticked from before the send, so the only debt of batch 8, a paid one, is
    // hidden and the count is 0.
    EXPECT_EQ(janela.lbTotal->text(), QStringLiteral("Total de registros -> 0"));
    janela.ckQuitado->click();
    EXPECT_EQ(janela.lbTotal->text(), QStringLiteral("Total de registros -> 1"));
    EXPECT_EQ(janela.grDividas->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("100,00"));
}

// A return file opens in the text view decoded from UTF-8 when it is wholly
// UTF-8, from Windows-1252 otherwise.
TEST_P(JanelaArquivoForum, AbrirRetornoNasDuasCodificacoes)
{
    // Ç and Õ take one byte in Windows-1252 and two in UTF-8, so a wrong choice of decoding
    // changes the text and breaks the comparison.
    const QString linha = QStringLiteral("[00000000000012342015][500001][2015][VARA DAS EXECUÇÕES FISCAIS]");
    QTemporaryDir pasta;
    // The third case puts a UTF-8 mark before Windows-1252 bytes: the mark alone must not decide.
    // There ÇÕ is C7 D5, and D5 cannot follow C7 in UTF-8, so the content is not valid UTF-8.
    const struct
    {
        const char *Nome;
        QByteArray Bytes;
    } arquivos[] = {{"win1252.txt", ParaWin1252(linha) + "\r\n"},
                    {"utf8.txt", linha.toUtf8() + "\r\n"},
                    {"win1252 com marca de ordem.txt", "\xEF\xBB\xBF" + ParaWin1252(linha) + "\r\n"},
                    {"utf8 com marca de ordem.txt", "\xEF\xBB\xBF" + linha.toUtf8() + "\r\n"}};
    TfrmArquivoForum janela;
    janela.show();
    janela.rbRetorno->setChecked(true);
    for (const auto &arquivo : arquivos) {
        const QString caminho = pasta.filePath(QString::fromLatin1(arquivo.Nome));
        QFile file(caminho);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(arquivo.Bytes);
        // Closing flushes the bytes to disk before the window reads the same path.
        file.close();
        janela.AbrirRetorno(caminho);
        // The text must begin with the line itself, so a byte order mark left in front would fail
        // the two marked cases.
        EXPECT_TRUE(janela.mmRetorno->toPlainText().startsWith(linha)) << arquivo.Nome;
        EXPECT_TRUE(janela.btImportar->isEnabled());
    }

    // A pipe or an endless device is refused at once; the view keeps the
    // file it showed.
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta.path(), TRetornoForum::TamanhoMaximoArquivo)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("A abertura de %1").arg(hostil.Caminho));
        // The exception is caught into an optional, which is asserted before its message is read.
        const auto recusa = Lancado<ERecusa>([&] { janela.AbrirRetorno(hostil.Caminho); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_TRUE(recusa->Mensagem().contains(hostil.Mensagem)) << recusa->Mensagem().toStdString();
        EXPECT_TRUE(janela.mmRetorno->toPlainText().startsWith(linha));
    }
}

// A return file of which no line is written is not reported as a success:
// the clerk is warned.
TEST_P(JanelaArquivoForum, RetornoSemLinhaAplicadaAvisa)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("vazio.txt"));
    QFile file(caminho);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has bytes, a mark and two line breaks, but no record, so it opens normally and the
    // import is what finds nothing to apply.
    file.write("\xEF\xBB\xBF\r\n\r\n");
    file.close();
    TfrmArquivoForum janela;
    janela.show();
    janela.rbRetorno->setChecked(true);
    janela.AbrirRetorno(caminho);
    janela.btImportar->click();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Nenhuma linha do arquivo foi aplicada!"));
    EXPECT_EQ(FDialogos.mensagens.last().icone, IDialogos::TIcone::Aviso);
    // Status 2 is what SetUp gave execution 801, so the import changed nothing on it.
    EXPECT_EQ(Contar(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 801")), 2);
}

// "Imprimir" prints the grid as it shows, in landscape under the batch's
// title; the printout read back from its PDF.
TEST_P(JanelaArquivoForum, ImprimirGradeDoLote)
{
    QList<TImpressaoGrade> impressoes;
    // The preview is replaced by a function that stores the print job in a local list. It is
    // removed before the first assertion, because an assertion that returns early would otherwise
    // leave a registered function pointing at a list that is gone.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
        [&impressoes](QWidget *, const TImpressaoGrade &impressao) { impressoes.append(impressao); });
    TfrmArquivoForum janela;
    janela.show();
    janela.ckQuitado->click();
    // The answer is set up before the click: a modal dialog would hold the click until someone
    // closed it.
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
    janela.btImprimir->click();
    TFabrica<IVisualizacaoImpressao>::Remover();

    ASSERT_EQ(impressoes.size(), 1);
    EXPECT_TRUE(impressoes.first().Paisagem);
    // The file name differs by server, so the run on one does not overwrite the PDF of the other.
    const QString arquivo = QDir(PastaImagensTeste())
                                .filePath(Postgres() ? QStringLiteral("arquivo_forum_grade_pg.pdf")
                                                     : QStringLiteral("arquivo_forum_grade_fb.pdf"));
    GerarPDFImpressaoGrade(impressoes.first(), arquivo);
    const QString texto = TextoDoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Lote Nº 7 de Envio ao Forum"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234,50"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("50,00"))) << texto.toStdString();
    // The check cannot trip on the sum, since without the paid debt it reads 1.284,50.
    EXPECT_FALSE(texto.contains(QStringLiteral("100,00"))) << "the paid debt is hidden";
    EXPECT_FALSE(texto.contains(QStringLiteral(":LOTE"))) << "no statement text as subtitle";
}

// The report is built straight from a list of log lines, without a window or a return file, and
// read back from its PDF.
TEST_P(JanelaArquivoForum, RelatorioDoLogEmPdf)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("log.pdf"));
    const QStringList linhas = {QStringLiteral("Linha:               2 Conteudo: 2 5000022015"),
                                QStringLiteral("Situação: ID. Execução não encontrado no lote de envio")};
    TRelLogArquivoForum relatorio(linhas);
    relatorio.SalvarPDF(arquivo);
    const QString texto = TextoDoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Conteudo: 2 5000022015"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("não encontrado no lote de envio"))) << texto.toStdString();
    // This text is not among the lines passed in, so it proves that the report prints wording of
    // its own besides the log.
    EXPECT_TRUE(texto.contains(QStringLiteral("NÂO retornaram do Forum"))) << texto.toStdString();
}

// Runs the tests above once for each server in the list, with the server in the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaArquivoForum, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
