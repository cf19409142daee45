/*
 * Drives the layout window, its option, variable and parameter dialogs, the simple-file window and
 * the structure printout, and compares what they leave on screen, on disk and in the database.
 * Rows that a window is to show are inserted before it is built, because it reads them as it
 * opens. Boxes that would wait for a person are answered from the queues in FDialogos or by a
 * callback registered in a factory, so the answer has to be in place before the click that
 * consumes it. Output files go to the fixture's temporary folder, pictures to the shared image
 * folder. The whole suite runs once per test server.
 */
#include "CenarioRemessa.h"
#include "F_Remessa.h"
#include "F_Remessa_Opcoes.h"
#include "F_Remessa_Parametros.h"
#include "F_Remessa_Variavel.h"
#include "F_RemessaGerar.h"
#include "JanelaModalTeste.h"
#include "LeituraPdf.h"
#include "QReport1_Remessa.h"
#include "RelatorioLayout.h"

#include "EscolhaImpressora.h"
#include "Fabricas.h"
#include "FontesRemessa.h"
#include "ServicosDicionario.h"
#include "TrocaRemessa.h"
#include "Win1252.h"
#include "frmVisualizarRelatorio.h"

#include "GradeKolt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

// The layout window offscreen: a run through "&Gerar" writes the fixture's
// file, the edit panel and the page rule, and the parameter dialog.

class JanelaRemessa : public TesteRemessa
{
protected:
    // Both servers' runs save into the same folder, so the suffix keeps one from overwriting the
    // other's picture. No assertion reads the picture back.
    void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                  : QStringLiteral("_fb.png"))));
    }
    // The register filter's dialog, applying the condition given (empty:
    // every row); counts its calls.
    void FiltroCadastro(const QString &condicao)
    {
        // The condition is captured by value because the callback runs later, when the window
        // opens the filter and this method has already returned. The counter is reached through
        // the fixture itself, so the registration must not outlive it.
        TFabrica<IDialogoFiltro>::RegistrarChamada([this, condicao](TConstrutorDeFiltro &c) {
            ++FFiltros;
            c.LinhaRetornoSQL = condicao;
            c.LinhaApres = condicao;
            c.AcaoBotao = 1;
        });
    }
    void TearDown() override
    {
        // The factory keeps its callback in the class, not in the fixture, and the callback holds
        // a pointer to this fixture. It is removed before the base is torn down, so a later test
        // cannot reach a destroyed object.
        TFabrica<IDialogoFiltro>::Remover();
        TesteRemessa::TearDown();
    }
    // Deleted with its contents when the fixture goes. GoogleTest builds a new fixture for each
    // test, so two tests can both write REM.rem without meeting.
    QTemporaryDir FPasta;
    // Moves only through the callback of FiltroCadastro; a test that registers its own lambda
    // leaves the count as it was.
    int FFiltros = 0;
};

TEST_P(JanelaRemessa, GeraOArquivoEMostraOsErros)
{
    // Debts and layout come first, since the window must open on layout 1 and the run needs rows
    // to write.
    CadastroDividas();
    LayoutSimples();
    TF_Remessa janela;
    janela.resize(900, 600);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Arquivo Remessa"));
    ASSERT_EQ(janela.LayoutAtual(), 1);
    // Page 3 is hidden until a run has something to report; the same check after GerarClick
    // expects it visible, along with text in memErros.
    EXPECT_FALSE(janela.pgcPaginas->isTabVisible(3));
    Foto(janela, QStringLiteral("F_Remessa_arquivos"));

    const QString arquivo = QDir(FPasta.path()).filePath(QStringLiteral("REM.rem"));
    // The data page has not been visited here, so the run itself opens the register filter. The
    // callback must therefore be registered before GerarClick, and the count of 1 shows that it
    // was asked exactly once.
    FiltroCadastro(QString());
    janela.GerarClick(arquivo);
    EXPECT_EQ(FFiltros, 1);
    // Compared byte for byte, so a changed line ending or character encoding fails here just as a
    // wrong field does.
    EXPECT_EQ(rm_Ler(arquivo), rm_Fixture("remessa_simples.txt"));
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    // A row that fails does not turn the run into a failure: the message still announces success
    // while memErros names the row. Only the start is compared, as the text goes on after "em "
    // with a part left free here.
    EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído com sucesso em ")));
    EXPECT_TRUE(janela.pgcPaginas->isTabVisible(3));
    EXPECT_TRUE(janela.memErros->toPlainText().contains(QStringLiteral("Referencial: 2")));
    // The grid shows the sequence the run used.
    EXPECT_EQ(janela.FLayouts.Valor(QStringLiteral("NSA")).toInt(), 1);

    janela.pgcPaginas->setCurrentIndex(1);
    ASSERT_EQ(janela.pgcPaginas->currentIndex(), 1);
    EXPECT_EQ(janela.lstSecoes->count(), 7);
    // The steps are read after a section is chosen; this one holds 2, and with it chosen a new
    // step may be added.
    janela.SelecionarSecao(4);   // "Detalhe - 1"
    EXPECT_EQ(janela.FPassos.Quantidade(), 2);
    EXPECT_TRUE(janela.btnNovo->isEnabled());
    Foto(janela, QStringLiteral("F_Remessa_secoes"));
}

// While a layout is edited the pages stay put, only "&Salvar" and
// "&Cancelar" act, and a new layout takes the next number.
TEST_P(JanelaRemessa, EdicaoDoLayout)
{
    LayoutSimples();
    TF_Remessa janela;
    janela.resize(900, 600);
    janela.show();
    // Editing shows as page 1 of stkArquivos; saving brings it back to 0, which is checked at the
    // end.
    janela.NovoClick();
    EXPECT_EQ(janela.stkArquivos->currentIndex(), 1);
    EXPECT_FALSE(janela.btnNovo->isEnabled());
    EXPECT_TRUE(janela.btnSalvar->isEnabled());
    EXPECT_FALSE(janela.btnFechar->isVisible());
    // The index reads 0 straight after the call, so the window has refused or undone the change of
    // page before control returns here.
    janela.pgcPaginas->setCurrentIndex(1);
    EXPECT_EQ(janela.pgcPaginas->currentIndex(), 0);
    // The Ç makes the name travel through the server's character set as well; it is compared below
    // with what the register gives back, not with the edit box.
    janela.edNome->setText(QStringLiteral("COBRANÇA"));
    janela.edNumero->setValue(9);
    janela.edDetalhes->setValue(2);
    Foto(janela, QStringLiteral("F_Remessa_edicao"));
    janela.SalvarClick();
    EXPECT_EQ(janela.stkArquivos->currentIndex(), 0);
    // The fixture's layout holds number 1, so the new one gets 2. The 9 typed in edNumero is a
    // separate value and does not become the layout's number.
    EXPECT_EQ(janela.LayoutAtual(), 2);
    EXPECT_EQ(TCadastroRemessa::Layout(2).Nome, QStringLiteral("COBRANÇA"));
}

// The data page: entering it for a layout asks the register filter once;
// the instalments of the current row are grouped by tax and carnê and
// expanded; an invalid instalment filter is told and dropped; a run covers
// the filtered rows only.
TEST_P(JanelaRemessa, PaginaDeDadosEFiltros)
{
    CadastroDividas();
    LayoutSimples();
    TF_Remessa janela;
    janela.resize(900, 700);
    janela.show();
    // Leaves debts 1 and 2. The first has three instalments and the second none, so a single step
    // between rows covers both the filled and the empty instalment grid. The callback has to be
    // there before the page is entered, because entering it opens the filter.
    FiltroCadastro(QStringLiteral("A.D000 <= 2"));
    janela.pgcPaginas->setCurrentIndex(2);
    ASSERT_EQ(janela.pgcPaginas->currentIndex(), 2);
    EXPECT_EQ(FFiltros, 1);
    EXPECT_FALSE(janela.pnlBotoes->isVisible());
    // The pointer is dereferenced on the next line; stopping here turns a null into a plain
    // failure instead of a crash.
    ASSERT_NE(janela.DadosCadastro(), nullptr);
    EXPECT_EQ(janela.DadosCadastro()->Quantidade(), 2);
    EXPECT_EQ(janela.Parcelas().Dados().Quantidade(), 3);
    EXPECT_EQ(janela.Parcelas().Dados().Valor(QStringLiteral("C_Parcela")).toString(), QStringLiteral("1ª"));
    EXPECT_TRUE(janela.grdParcelas->Agrupada());
    // Two group rows (tax, carnê) above the three instalments.
    EXPECT_EQ(janela.grdParcelas->model()->rowCount(), 5);
    // On the first of two rows there is nothing before it. After one step forward the second row
    // is the last, and the other button goes dark instead.
    EXPECT_FALSE(janela.btnAnteriorCadastro->isEnabled());
    EXPECT_TRUE(janela.btnPosteriorCadastro->isEnabled());
    EXPECT_TRUE(janela.btnGerarDados->isEnabled());
    Foto(janela, QStringLiteral("F_Remessa_dados"));

    // A click on a disabled button does nothing in Qt, so these steps also depend on the enabled
    // states just checked. Linha counts from zero: 1 is the second row.
    janela.btnPosteriorCadastro->click();
    EXPECT_EQ(janela.DadosCadastro()->Linha(), 1);
    EXPECT_EQ(janela.Parcelas().Dados().Quantidade(), 0);
    EXPECT_FALSE(janela.btnPosteriorCadastro->isEnabled());
    janela.btnAnteriorCadastro->click();
    EXPECT_EQ(janela.Parcelas().Dados().Quantidade(), 3);

    // Leaving and entering again with the same layout keeps the filter already chosen, so the
    // count stays at 1.
    janela.pgcPaginas->setCurrentIndex(0);
    janela.pgcPaginas->setCurrentIndex(2);
    EXPECT_EQ(FFiltros, 1);

    // Both filters come from the same factory, so this replaces the register's callback. The
    // condition names a column that does not exist, which makes the query itself fail after the
    // dialog has been accepted.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &c) {
        c.LinhaRetornoSQL = QStringLiteral("parcela.nao_existe = 1");
        c.AcaoBotao = 1;
    });
    janela.btnFiltrarParcelas->click();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Construção de Filtro Inválido! "));
    // The rejected text is not kept, and the grid goes back to the three instalments instead of
    // staying empty.
    EXPECT_TRUE(janela.Parcelas().Filtro().isEmpty());
    EXPECT_EQ(janela.Parcelas().Dados().Quantidade(), 3);

    // Only the first debt: three detail lines.
    FiltroCadastro(QStringLiteral("A.D000 = 1"));
    // FiltroCadastro had to be called again first: the factory still held the callback with the
    // bad condition.
    janela.btnFiltrarCadastro->click();
    EXPECT_EQ(janela.DadosCadastro()->Quantidade(), 1);
    const QString arquivo = QDir(FPasta.path()).filePath(QStringLiteral("REM.rem"));
    janela.GerarClick(arquivo);
    // Latin-1 turns each byte into one character, so any file content can be searched. Debt 1 has
    // three instalments, and each gives one DET line.
    EXPECT_EQ(QString::fromLatin1(rm_Ler(arquivo)).count(QStringLiteral("DET")), 3);
}

// Deleting asks in the window: "no" keeps the row; a layout with steps asks
// again whether they go too, and "no" is refused with its message.
TEST_P(JanelaRemessa, ExclusaoPerguntaNaJanela)
{
    LayoutSimples();
    TF_Remessa janela;
    janela.resize(900, 600);
    janela.show();
    // One queued answer is consumed per question, in order.
    FDialogos.respostas.enqueue(false);
    janela.ExcluirClick();
    // The whole list is compared, so a second question after the "no" would fail here too.
    EXPECT_EQ(FDialogos.perguntas, QStringList{QStringLiteral("Deseja excluir este registro?")});
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA")), 1);

    // The first answer agrees to the deletion, the second declines to take the steps along. The
    // row must still be there afterwards, although the first question was answered "yes".
    FDialogos.respostas.enqueue(true);
    FDialogos.respostas.enqueue(false);
    janela.ExcluirClick();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto,
              QStringLiteral("Não é possível excluir este registro pois\rexistem dados nas seções deste arquivo."));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA")), 1);

    // ExcluirClick acts on the page being shown: here it removes one step of the section, leaving
    // 1 of 2, and needs a single answer.
    janela.pgcPaginas->setCurrentIndex(1);
    janela.SelecionarSecao(4);   // "Detalhe - 1"
    ASSERT_EQ(janela.FPassos.Quantidade(), 2);
    FDialogos.respostas.enqueue(true);
    janela.ExcluirClick();
    EXPECT_EQ(janela.FPassos.Quantidade(), 1);
    // Back on the first page, so that the next deletion is aimed at the layout again and not at
    // the remaining step.
    janela.pgcPaginas->setCurrentIndex(0);

    // Steps are still left, so both questions come again. With both accepted the items table must
    // be empty as well, or steps would remain without their layout.
    FDialogos.respostas.enqueue(true);
    FDialogos.respostas.enqueue(true);
    janela.ExcluirClick();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS")), 0);
}

// The bottom bar's previous and next walk the layouts.
TEST_P(JanelaRemessa, AnteriorEPosterior)
{
    LayoutSimples(1);
    LayoutSimples(2);
    TF_Remessa janela;
    janela.resize(900, 600);
    janela.show();
    ASSERT_EQ(janela.LayoutAtual(), 1);
    EXPECT_FALSE(janela.btnAnterior->isEnabled());
    EXPECT_TRUE(janela.btnPosterior->isEnabled());
    // Goes through the button rather than a method, so the connection to it is tested as well.
    // With two layouts, one step reaches the end.
    janela.btnPosterior->click();
    EXPECT_EQ(janela.LayoutAtual(), 2);
    EXPECT_FALSE(janela.btnPosterior->isEnabled());
    janela.btnAnterior->click();
    EXPECT_EQ(janela.LayoutAtual(), 1);
    janela.btnAtualizar->click();
    EXPECT_EQ(janela.LayoutAtual(), 1);
}

// "Nova Variável": each refusal keeps the dialog; a new "T_" name passes.
TEST_P(JanelaRemessa, DialogoNovaVariavel)
{
    const int layout = LayoutSimples();
    TMotorRemessa motor;
    QList<TItemRemessa> itens = TCadastroRemessa::Passos(layout);
    // The engine learns the layout's variables here, before the dialog is built on it; "T_VALOR"
    // can only be refused as a duplicate because it is already known.
    motor.Preparar(TCadastroRemessa::Layout(layout), itens);
    // One row per refusal, each with its own message. "T_Saida" gets the message for the output
    // variable instead of the one for duplicates, and " :FIM" shows that a leading blank does not
    // hide the label.
    const struct {
        const char *nome;
        const char *mensagem;
    } recusas[] = {{"T_VALOR", "Esta variavel já existe."},
                   {"", "O nome da variável deve ser preenchido."},
                   {"T_Saida", "Esta variável é exclusiva para gravar o arquivo de remessa."},
                   {" :FIM", "O parâmetro não aceita label."},
                   {"X_NOVA", "O nome dado à variável não é válido."}};
    TF_Remessa_Variavel dialogo(motor, QStringLiteral("T_VALOR"), QStringLiteral("T_VALOR"));
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Nova Variável"));
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.nome);
        // The same dialog serves all rows, so a refusal must leave it ready for the next attempt.
        dialogo.edVariavel->setText(QString::fromUtf8(r.nome));
        EXPECT_FALSE(dialogo.Confirmar());
        ASSERT_FALSE(FDialogos.mensagens.isEmpty());
        EXPECT_EQ(FDialogos.mensagens.last().texto, QString::fromUtf8(r.mensagem));
    }
    // The blanks around the name are dropped: " T_NOVA " comes back as "T_NOVA", and it is under
    // that form that the engine knows it once confirmed.
    dialogo.edVariavel->setText(QStringLiteral(" T_NOVA "));
    EXPECT_TRUE(dialogo.Confirmar());
    EXPECT_EQ(dialogo.Variavel(), QStringLiteral("T_NOVA"));
    EXPECT_TRUE(motor.Conhece(QStringLiteral("T_NOVA")));
}

// "&Opções": a layout's copy after its question, shown in the window; the
// export writes the layout's records; importing them while the name exists
// points to the log, and with another name gives a new layout.
TEST_P(JanelaRemessa, OpcoesCopiaExportaImporta)
{
    LayoutSimples();
    TF_Remessa janela;
    janela.resize(900, 600);
    janela.show();
    TMotorRemessa motor;
    // The context is taken from the window again for each dialog, because the current layout
    // changes: after the copy it is 2, and that is the one exported.
    TF_Remessa_Opcoes copiar(janela.ContextoOpcoes(), motor, &janela);
    EXPECT_EQ(copiar.windowTitle(), QStringLiteral("Opções do Arquivo Remessa"));
    EXPECT_TRUE(copiar.rbCopiar->isChecked());
    FDialogos.respostas.enqueue(true);
    copiar.OkClick();
    EXPECT_EQ(FDialogos.perguntas, QStringList{QStringLiteral("Deseja copiar este arquivo remessa?")});
    ASSERT_EQ(copiar.NovoLayout(), 2);
    // The test opens the dialog itself, so it also has to hand the result to the window, which
    // then moves to the new layout.
    janela.OpcoesDepois(copiar);
    EXPECT_EQ(janela.LayoutAtual(), 2);
    EXPECT_EQ(TCadastroRemessa::Layout(2).Nome, QStringLiteral("BANCO TESTE (Cópia)"));

    const QString arquivo = QDir(FPasta.path()).filePath(QStringLiteral("copia.lar"));
    TF_Remessa_Opcoes exportar(janela.ContextoOpcoes(), motor, &janela);
    exportar.rbExportar->setChecked(true);
    exportar.OkClick(arquivo);
    // The expected bytes use CRLF between the records and once more after the last, encoded in
    // Windows-1252.
    EXPECT_EQ(rm_Ler(arquivo), ParaWin1252(RegistrosTrocaRemessa(2).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));

    TF_Remessa_Opcoes importar(janela.ContextoOpcoes(), motor, &janela);
    importar.rbImportar->setChecked(true);
    importar.OkClick(arquivo);
    // Layout 2 still bears the name stored in the file, so nothing is created and the number stays
    // 0. The log takes the file's folder and base name: copia.lar gives copia.Log.
    EXPECT_EQ(importar.NovoLayout(), 0);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto,
              QStringLiteral("Ocorreram problemas na importação.\rVerifique em '")
                  + QDir(FPasta.path()).filePath(QStringLiteral("copia.Log")) + QStringLiteral("'"));

    // Renaming layout 2 frees the name in the file. The same file then imports, and takes 3
    // because 1 and 2 are in use.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_ARQUIVO_REMESSA set NOME_CONVENIO = 'OUTRO' where NUM_CONVENIO = 2"),
                {});
    TF_Remessa_Opcoes outra(janela.ContextoOpcoes(), motor, &janela);
    outra.rbImportar->setChecked(true);
    outra.OkClick(arquivo);
    EXPECT_EQ(outra.NovoLayout(), 3);
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Importação concluída com sucesso."));
}

// The parameter dialog refuses a value above its size and keeps the row.
TEST_P(JanelaRemessa, DialogoDeParametros)
{
    TItemRemessa valor;
    valor.Parametro = true;
    valor.Tipo = prmNumerica;
    // For a numeric parameter, Passo and Decimais give the size: 3 digits before the comma and 2
    // after make 999,99 the top value. 1000 needs a fourth digit and is refused.
    valor.Passo = 3;
    valor.Decimais = 2;
    valor.Descricao = QStringLiteral("Valor mínimo");
    TItemRemessa data;
    data.Parametro = true;
    data.Tipo = prmData;
    data.Descricao = QStringLiteral("Vencimento");
    TF_Remessa_Parametros dialogo({valor, data});
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Parâmetros do Arquivo Remessa"));
    dialogo.grdParametros->item(0, 1)->setText(QStringLiteral("1000"));
    EXPECT_FALSE(dialogo.Confirmar());
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.at(0).texto, QStringLiteral("O tamanho deve ser inferior a 999,99."));
    dialogo.grdParametros->item(0, 1)->setText(QStringLiteral("999,99"));
    // Still refused, but now for the date in the second row; the changed message is the proof that
    // 999,99 itself was accepted.
    EXPECT_FALSE(dialogo.Confirmar());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("A data deve ser preenchida."));
    dialogo.grdParametros->item(1, 1)->setText(QStringLiteral("25/03/2024"));
    EXPECT_TRUE(dialogo.Confirmar());
    // The value is kept as the text typed, with its decimal comma.
    EXPECT_EQ(dialogo.Parametros().at(0).Expressao, QStringLiteral("999,99"));
}

// "Arquivo Remessa Simples": a cancelled parameter box binds "0", which
// here leaves no row: an empty file and the success message; a field that
// fails shows the row and the expression.
TEST_P(JanelaRemessa, RemessaSimplesPelaJanela)
{
    CadastroDividas();
    // The :MAXIMO in the query is what makes the window ask for a parameter value when it opens
    // the data.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_REMESSA_SIMPLES (ID_ARQUIVO, NOME_ARQUIVO, MODULO, FONTE_DADOS, SQL_DADOS) "
                               "values (1, 'DEVEDORES', 'KOLT', 1, 'select D000 from KOLT_LDIVIDA where D000 <= :MAXIMO "
                               "order by D000')"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_REMESSA_SIMPLES_ITENS (ID_ARQUIVO, POSICAO, DESCRICAO, TAMANHO, EXPRESSAO, "
                               "ALINHAMENTO, TIPO_CAMPO) values (1, 1, 'Dívida', 4, 'tb->D000', 0, 1)"),
                {});
    TF_RemessaGerar janela;
    janela.resize(700, 500);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Arquivo Remessa Simples"));
    EXPECT_TRUE(janela.btnGerar->isEnabled());
    const QString arquivo = QDir(FPasta.path()).filePath(QStringLiteral("simples.txt"));
    // This answers the question only. Nothing is queued in textos, so the parameter box comes back
    // cancelled, and D000 <= 0 matches no debt.
    FDialogos.respostas.enqueue(true);
    janela.GerarClick(arquivo);
    EXPECT_EQ(janela.pgcPaginas->currentIndex(), 1);
    EXPECT_EQ(rm_Ler(arquivo), QByteArray());
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Arquivo gerado com sucesso!"));

    // The parameter is asked for on entering page 1, so the test leaves the page and returns with
    // "2" queued. The run that follows starts from the open data and needs no further text.
    FDialogos.textos.enqueue(QStringLiteral("2"));
    janela.pgcPaginas->setCurrentIndex(0);
    janela.pgcPaginas->setCurrentIndex(1);
    EXPECT_EQ(janela.FDados.Quantidade(), 2);
    Foto(janela, QStringLiteral("F_RemessaGerar"));
    FDialogos.respostas.enqueue(true);
    janela.GerarClick(arquivo);
    // Debts 1 and 2, each padded with zeros to the field's size of 4 and closed by CRLF, the last
    // one included.
    EXPECT_EQ(rm_Ler(arquivo), QByteArray("0001\r\n0002\r\n"));

    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_REMESSA_SIMPLES_ITENS set EXPRESSAO = 'tb->D000 + NAO_EXISTE'"), {});
    FDialogos.respostas.enqueue(true);
    FDialogos.textos.enqueue(QStringLiteral("1"));
    // Starting from the first page makes the run open the data again, with the value "1", so the
    // failing record is number 1. Only the start of the message is compared, since the reason
    // follows the colon.
    janela.pgcPaginas->setCurrentIndex(0);
    janela.GerarClick(arquivo);
    EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(
        QStringLiteral("Ocorreu um erro com a Geração do Arquivo Remessa no Registro 1 com a expressão: tb->D000 + NAO_EXISTE(Dívida):")))
        << FDialogos.mensagens.last().texto.toStdString();
}

// The structure's printout: without parameters the step titles print
// above the first header line and no parameter titles; a line's caption on
// its first step only; the layout's number with its thousands separator and
// the counts in three digits; printing is audited.
TEST_P(JanelaRemessa, ImpressaoDaEstrutura)
{
    // A number above 999 is needed for the thousands separator to appear: 1234 prints as 1.234.
    Layout(1234, 1, 1, 1);
    Passos(1234, {{"AC0001", 5, "T_Saida", "'cab'"},
                  {"DT0001", 5, "T_A", "1"},
                  {"DT0001", 10, "T_B", "2"},
                  {"DT0001", 15, "T_Saida", "'det'"},
                  {"AR0001", 5, "T_Saida", "'fim'"}});
    {
        TQReport1_Remessa relatorio(1234);
        const QString pdf = QDir(FPasta.path()).filePath(QStringLiteral("estrutura.pdf"));
        relatorio.Relatorio().SalvarPDF(pdf);
        relatorio.Relatorio().Imagens(100).first().save(
            QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("QReport1_Remessa_pg.png")
                                                          : QStringLiteral("QReport1_Remessa_fb.png")));
        // The checks read the text back from the finished PDF, so they cover what was drawn and
        // not just what the report holds in memory.
        const QString texto = TextoDoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("Estrutura do Arquivo Remessa"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("1.234"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("000"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("001"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Variável"))) << texto.toStdString();
        // One set of step titles, above the first header line (the page
        // shows it; the text comes out in drawing order).
        EXPECT_EQ(texto.count(QStringLiteral("Resultado")), 1) << texto.toStdString();
        // Three steps share DT0001, yet the caption is expected once, not three times.
        EXPECT_EQ(texto.count(QStringLiteral("Detalhe - 01")), 1) << texto.toStdString();
    }
    // Printing asks the printer once, then previews under the report's title.
    int escolhas = 0;
    // Returning true stands for a printer having been chosen. The lambda refers to a local
    // variable, which is why it is taken out of the factory again before the test ends.
    TFabrica<IEscolhaImpressora>::RegistrarChamada([&](QPrinter &, QWidget *) {
        ++escolhas;
        return true;
    });
    QString titulo;
    int paginas = 0;
    // Must be armed before Imprimir, which opens the preview. Title and page count are copied out
    // while the window exists, and accept() then closes it.
    QuandoAbrir<TfrmVisualizarRelatorio>([&](TfrmVisualizarRelatorio *janela) {
        titulo = janela->windowTitle();
        paginas = janela->QuantidadePaginas();
        janela->accept();
    });
    TQReport1_Remessa::Imprimir(1234, QStringLiteral("Arquivo Remessa"), QStringLiteral("KOLT_PESQ_REMES"));
    TFabrica<IEscolhaImpressora>::Remover();
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(titulo, QStringLiteral("Estrutura do Arquivo Remessa"));
    EXPECT_EQ(paginas, 1);
    // The count covers the whole test, so saving the PDF earlier must not leave an entry of its
    // own. The form's name in the text is the second argument given to Imprimir.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Formulário: Arquivo Remessa || "
                                    "Imprimiu a Estrutura do Arquivo Remessa.'")),
              1);
}

// The orientation chosen for the printer is the report's: the layout is
// laid out over its base's page.
TEST_P(JanelaRemessa, ImpressaoNaOrientacaoEscolhida)
{
    Layout(1234, 1, 1, 1);
    Passos(1234, {{"AC0001", 5, "T_Saida", "'cab'"}});
    TQReport1_Remessa relatorio(1234);
    // Set on the base before Relatorio() is asked for its pages. A low resolution is enough, as
    // only width and height are compared.
    relatorio.Base().Pagina.setOrientation(QPageLayout::Landscape);
    const QImage pagina = relatorio.Relatorio().Imagens(30).first();
    EXPECT_GT(pagina.width(), pagina.height());
}

// A layout sorted by an account of the chart prints the account's
// description, from the same list the window offers: the source's
// dictionary fields, then the module's active accounts of the competence.
TEST_P(JanelaRemessa, OrdemPorContaDoPlano)
{
    Layout(1234, 1, 1, 1);
    Passos(1234, {{"AC0001", 5, "T_Saida", "'cab'"}});
    // The two accounts differ in ATIVA, so the tests below can tell whether the inactive one is
    // left out.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, COMPETENCIA, CONTA, DESCRICAO, ATIVA) "
                               "values ('KOLT', '2024', 1001, 'IPTU PRINCIPAL', 'S')"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, COMPETENCIA, CONTA, DESCRICAO, ATIVA) "
                               "values ('KOLT', '2024', 1002, 'TAXA INATIVA', 'N')"),
                {});
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_ARQUIVO_REMESSA set ORDEM_CLASSIFICACAO = '1001'"), {});

    const QList<TOrdemRemessa> ordens = OrdensRemessa(FonteRemessa(0));
    ASSERT_FALSE(ordens.isEmpty());
    // Accounts follow the dictionary fields, so the single active account has to be last; 1002 is
    // inactive and gets an empty description.
    EXPECT_EQ(ordens.last().Campo, QStringLiteral("1001"));
    EXPECT_EQ(DescricaoOrdemRemessa(FonteRemessa(0), QStringLiteral("1002")), QString());
    TF_Remessa janela;
    janela.show();
    janela.EditarClick();
    ASSERT_EQ(janela.cbOrdem->count(), ordens.size());
    // Compared position by position, so the window must offer the same entries in the same order,
    // not just the same number of them.
    for (int i = 0; i < ordens.size(); ++i)
        EXPECT_EQ(janela.cbOrdem->itemData(i).toString(), ordens.at(i).Campo);
    EXPECT_EQ(janela.cbOrdem->currentData().toString(), QStringLiteral("1001"));
    EXPECT_EQ(janela.cbOrdem->currentText(), QStringLiteral("1001 - IPTU PRINCIPAL"));
    // Ends the editing without saving, so the report reads the order stored by the update above.
    janela.CancelarClick();

    TQReport1_Remessa relatorio(1234);
    const QString pdf = QDir(FPasta.path()).filePath(QStringLiteral("ordem.pdf"));
    relatorio.Relatorio().SalvarPDF(pdf);
    EXPECT_TRUE(TextoDoPdf(pdf).contains(QStringLiteral("IPTU PRINCIPAL"))) << TextoDoPdf(pdf).toStdString();
}

// Each test runs once for each server in the list, with the server's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaRemessa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
