// The occurrence-types window offscreen on both servers: opened by its menu
// Tag for a holder of its key, a new type, the occurrences tab with its
// default, the protocol-subjects tab with the chooser, and a database that
// missed the update the window needs.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasOcorrencias.h"
#include "frmLigaAssunto.h"
#include "frmTiposOcorrencias.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Drives the real window through its widgets and checks the result twice, on the controls and in
// the rows read back by SQL. SetUp logs in user 80 with the window's key and stores type 9001 with
// occurrences 800 (active) and 801 (inactive), the fixed keys the tests rely on. Most tests then
// build the window, call Abrir to show it on that type, click its buttons and compare. A
// TDialogosTeste declared before the window collects the messages, so a test can demand a given
// text or none. Rows that change how the window opens must be stored before it is created.
class JanelaTiposOcorrencias : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        EntrarComo(80, QStringLiteral("MARIA"), {QStringLiteral("KOLT_GERE_TPOCO")});
        // PADRAO is left out, so type 9001 starts without a default occurrence and the tests can
        // watch it being set and cleared.
        Banco().Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, "
                                        "ST_TP_OCORRENCIA, CODSIS, OBRIGATORIO) values (9001, 'AAA BAIXA', 0, 1, 0, 'S')"));
        Banco().Executar(QStringLiteral("insert into ZEQ_OCORRENCIA (ID_OCORRENCIA, ID_TP_OCORRENCIA, DS_OCORRENCIA, "
                                        "ST_OCORRENCIA) values (800, 9001, 'PAGO NO BANCO', 1)"));
        // The two occurrences differ in ST_OCORRENCIA, 1 for 800 and 0 for 801, so the tab must
        // list inactive ones too to reach its expected count of two.
        Banco().Executar(QStringLiteral("insert into ZEQ_OCORRENCIA (ID_OCORRENCIA, ID_TP_OCORRENCIA, DS_OCORRENCIA, "
                                        "ST_OCORRENCIA) values (801, 9001, 'COMPENSADO', 0)"));
    }

    // Shows the window and puts the list on the test's type.
    void Abrir(TfrmTiposOcorrencias &janela)
    {
        // Showing comes first because isVisible is true only when the widget and its parents up to
        // the window are shown; without it the checks for visible buttons would fail whatever the
        // window did.
        janela.show();
        // Later steps act on the current record: the occurrences and links they expect are those
        // of 9001, not of whichever type the list opened on.
        ASSERT_TRUE(janela.quPadrao->Localizar(QStringLiteral("ID_TP_OCORRENCIA"), 9001));
    }

    QVariant Valor(const QString &sql) { return Banco().Valor(sql); }
};

// Tag 51 opens the window for a holder of the types key; without it the
// dispatcher refuses.
TEST_P(JanelaTiposOcorrencias, AbertaPeloMenu)
{
    TPrincipalTeste principal(RegistrarJanelasOcorrencias);

    // The refusal below depends on this call replacing the key granted in SetUp, not adding to it.
    ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_INOCO")});
    TDialogosTeste dialogos;
    principal.Despachante.AbreModulo(51);
    EXPECT_TRUE(principal.Area->subWindowList().isEmpty());
    // The count is asserted before the text is read, as indexing an empty list would abort the run
    // instead of failing the test.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Usuário sem acesso a esta tela."));

    ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_TPOCO")});
    principal.Despachante.AbreModulo(51);
    ASSERT_EQ(principal.Area->subWindowList().size(), 1);
    // The cast gives null for a subwindow of another class, so the next check proves which window
    // tag 51 opens, not just that one opened.
    auto *janela = qobject_cast<TfrmTiposOcorrencias *>(principal.Area->subWindowList().first()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Tipos de Ocorrências"));
    EXPECT_TRUE(janela->btNovo->isEnabled());
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// A new type is a user type (CODSIS 0), active, with the chosen subject and
// its audit lines naming it; editing it cannot change the subject.
TEST_P(JanelaTiposOcorrencias, NovoTipo)
{
    TDialogosTeste dialogos;
    TfrmTiposOcorrencias janela;
    Abrir(janela);
    // Column 1 gives the subject in words: the stored ASSUNTO 0 is expected to read "Parcelas".
    EXPECT_EQ(janela.dxDBGrid1->TextoExibido(janela.dxDBGrid1->model()->index(0, 1)), QStringLiteral("Parcelas"));

    janela.btNovo->click();
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.tsDetalhes);
    EXPECT_TRUE(janela.cbAssunto->isEnabled());
    EXPECT_TRUE(janela.btSalvar->isVisible());
    EXPECT_FALSE(janela.btNovo->isVisible());
    EXPECT_FALSE(janela.btPrimeiro->isVisible());
    janela.edDescricao->setText(QStringLiteral("multa d'água"));
    // QLineEdit emits textEdited only for typing, not for setText, so the signal is sent by hand
    // to run the conversion to capitals. The text also carries an accent and an apostrophe, to
    // follow both through the conversion, the insert and the audit line.
    emit janela.edDescricao->textEdited(janela.edDescricao->text());
    EXPECT_EQ(janela.edDescricao->text(), QStringLiteral("MULTA D'ÁGUA"));
    janela.cbAssunto->setCurrentIndex(3);
    // QComboBox emits activated only for a choice made by the user; setCurrentIndex alone would
    // leave its handler unrun. Index 3 is expected to be stored as ASSUNTO 3.
    emit janela.cbAssunto->activated(3);
    janela.ckObrigatorio->setChecked(true);
    Capturar(janela, QStringLiteral("frmTiposOcorrencias_Detalhes"));
    janela.btSalvar->click();
    // The streamed text is evaluated only when the assertion fails, that is, when there is a first
    // message to read.
    ASSERT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens[0].texto.toStdString();

    // The apostrophe is doubled because the name stands inside an SQL literal; the stored text has
    // just one.
    const QString onde = QStringLiteral(" from ZEQ_TP_OCORRENCIA where DS_TP_OCORRENCIA = 'MULTA D''ÁGUA'");
    EXPECT_EQ(Valor(QStringLiteral("select count(*)") + onde).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select CODSIS") + onde).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select ST_TP_OCORRENCIA") + onde).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select ASSUNTO") + onde).toInt(), 3);
    EXPECT_EQ(Valor(QStringLiteral("select OBRIGATORIO") + onde).toString(), QStringLiteral("S"));
    EXPECT_TRUE(Valor(QStringLiteral("select PADRAO") + onde).isNull());
    // At least one line, not exactly one, since saving may write several audit lines that name the
    // type.
    EXPECT_GE(Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like "
                                   "'%Tipo de Ocorrência: MULTA D''ÁGUA%'"))
                  .toInt(),
              1);

    // Found by its description because the test does not know the key given to the new type.
    ASSERT_TRUE(janela.quPadrao->Localizar(QStringLiteral("DS_TP_OCORRENCIA"), QStringLiteral("MULTA D'ÁGUA")));
    janela.btEditar->click();
    EXPECT_FALSE(janela.cbAssunto->isEnabled());
    EXPECT_TRUE(janela.edDescricao->isEnabled());
    janela.btCancelar->click();
}

// The occurrences tab: the type's occurrences, a new one with a fresh key,
// the default painted and cleared, and no way out of the tab while an
// occurrence is being written.
TEST_P(JanelaTiposOcorrencias, OcorrenciasDoTipo)
{
    TDialogosTeste dialogos;
    TfrmTiposOcorrencias janela;
    Abrir(janela);
    // Changing the page is what loads the occurrences, for the type that Abrir made current.
    janela.PageControl1->setCurrentWidget(janela.tsOcorrencias);
    EXPECT_EQ(janela.lblTipo->text(), QStringLiteral("AAA BAIXA"));
    ASSERT_EQ(janela.quOcorrencias->Quantidade(), 2);
    EXPECT_FALSE(janela.Panel1->isVisible());
    EXPECT_FALSE(janela.btImprimir->isVisible());
    EXPECT_FALSE(janela.btPrimeiro->isVisible());
    EXPECT_TRUE(janela.btNovo->isVisible());
    EXPECT_TRUE(janela.btEditar->isEnabled());
    EXPECT_FALSE(janela.pnlOcorrencia->isEnabled());
    // The tab is expected to open on 801, although 800 was inserted first; its ST_OCORRENCIA 0
    // reads "Inativo" in the combo.
    EXPECT_EQ(janela.edOcorrencia->text(), QStringLiteral("COMPENSADO"));
    EXPECT_EQ(janela.cbSituacaoOcorrencia->currentText(), QStringLiteral("Inativo"));

    janela.btNovo->click();
    EXPECT_TRUE(janela.EditandoOcorrencia());
    EXPECT_TRUE(janela.pnlOcorrencia->isEnabled());
    EXPECT_TRUE(janela.btSalvar->isVisible());
    EXPECT_FALSE(janela.btFechar->isVisible());
    EXPECT_FALSE(janela.PageControl1->isTabEnabled(janela.PageControl1->indexOf(janela.tsPrincipal)));
    // Unlike edDescricao, this field is expected to turn to capitals on setText alone, so no
    // signal is sent by hand.
    janela.edOcorrencia->setText(QStringLiteral("parcelado"));
    EXPECT_EQ(janela.edOcorrencia->text(), QStringLiteral("PARCELADO"));
    janela.btSalvar->click();
    ASSERT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens[0].texto.toStdString();
    EXPECT_FALSE(janela.EditandoOcorrencia());
    EXPECT_TRUE(janela.PageControl1->isTabEnabled(janela.PageControl1->indexOf(janela.tsPrincipal)));
    // The new key must be the highest in the table, and so above 801, the highest one SetUp
    // stored.
    EXPECT_EQ(Valor(QStringLiteral("select ID_OCORRENCIA from ZEQ_OCORRENCIA where DS_OCORRENCIA = 'PARCELADO'")).toInt(),
              Valor(QStringLiteral("select max(ID_OCORRENCIA) from ZEQ_OCORRENCIA")).toInt());
    EXPECT_GT(Valor(QStringLiteral("select ID_OCORRENCIA from ZEQ_OCORRENCIA where DS_OCORRENCIA = 'PARCELADO'")).toInt(),
              801);
    EXPECT_EQ(janela.quOcorrencias->Quantidade(), 3);
    // After saving, the list must hold the new row and stand on it, not go back to the first.
    EXPECT_EQ(janela.quOcorrencias->Valor(QStringLiteral("DS_OCORRENCIA")).toString(), QStringLiteral("PARCELADO"));

    // A blank occurrence is refused and the clerk keeps writing.
    janela.btNovo->click();
    janela.btSalvar->click();
    // No message had been shown up to the first save, so exactly one means this refusal and
    // nothing else.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Não é permitido a inserção de ocorrências em branco."));
    EXPECT_TRUE(janela.EditandoOcorrencia());
    janela.btCancelar->click();
    EXPECT_FALSE(janela.EditandoOcorrencia());

    // "Padrão" on "PAGO NO BANCO": stored, marked and painted.
    ASSERT_TRUE(janela.quOcorrencias->Localizar(QStringLiteral("ID_OCORRENCIA"), 800));
    janela.btPadrao->click();
    // Two columns share the name PADRAO: in the type's table it holds the key of the default
    // occurrence, here 800, while in quOcorrencias it is an S or N mark on each row.
    EXPECT_EQ(Valor(QStringLiteral("select PADRAO from ZEQ_TP_OCORRENCIA where ID_TP_OCORRENCIA = 9001")).toInt(), 800);
    EXPECT_EQ(janela.quOcorrencias->Valor(QStringLiteral("ID_OCORRENCIA")).toInt(), 800);
    EXPECT_EQ(janela.quOcorrencias->Valor(QStringLiteral("PADRAO")).toString(), QStringLiteral("S"));
    // The row comes from the grid, so the colour check also needs the grid to follow the current
    // record of quOcorrencias.
    const int linha = janela.grdOcorrencias->currentIndex().row();
    EXPECT_EQ(janela.grdOcorrencias->CorLinha(janela.grdOcorrencias->model()->index(linha, 0)),
              TfrmTiposOcorrencias::CorPadrao());
    Capturar(janela, QStringLiteral("frmTiposOcorrencias_Ocorrencias"));

    janela.btLimparPadrao->click();
    // Clearing must leave null, as in a type that never had a default, not a zero.
    EXPECT_TRUE(Valor(QStringLiteral("select PADRAO from ZEQ_TP_OCORRENCIA where ID_TP_OCORRENCIA = 9001")).isNull());
    EXPECT_EQ(janela.quOcorrencias->Valor(QStringLiteral("PADRAO")).toString(), QStringLiteral("N"));

    // Editing changes the text and the situation of the current one.
    janela.btEditar->click();
    janela.edOcorrencia->setText(QStringLiteral("PAGO"));
    // Occurrence 800 was stored with situation 1, so reading back 0 proves that the combo's choice
    // was saved along with the text.
    janela.cbSituacaoOcorrencia->setCurrentIndex(0);
    janela.btSalvar->click();
    EXPECT_EQ(Valor(QStringLiteral("select DS_OCORRENCIA from ZEQ_OCORRENCIA where ID_OCORRENCIA = 800")).toString(),
              QStringLiteral("PAGO"));
    EXPECT_EQ(Valor(QStringLiteral("select ST_OCORRENCIA from ZEQ_OCORRENCIA where ID_OCORRENCIA = 800")).toInt(), 0);

    // Back on the list the base's buttons return.
    janela.PageControl1->setCurrentWidget(janela.tsPrincipal);
    EXPECT_TRUE(janela.Panel1->isVisible());
    EXPECT_TRUE(janela.btImprimir->isVisible());
    // Leaving the tab closes the query; the occurrences are read again when the tab is next
    // opened.
    EXPECT_FALSE(janela.quOcorrencias->Ativo());
}

// The subjects tab: linking through the chooser and removing.
TEST_P(JanelaTiposOcorrencias, AssuntosDoProtocolo)
{
    Banco().Executar(QStringLiteral("insert into PRO_ASSUNTOS (CODIGO_ASSUNTO, DESCRICAO, TIPO, ATIVO) "
                                    "values (1, 'REVISÃO DE IPTU', 0, 'S')"));
    Banco().Executar(QStringLiteral("insert into PRO_ASSUNTOS (CODIGO_ASSUNTO, DESCRICAO, TIPO, ATIVO) "
                                    "values (2, 'CERTIDÃO', 2, 'S')"));
    // This third subject, with TIPO 1 and ATIVO 'N', is the one the chooser must leave out: three
    // are stored and two offered.
    Banco().Executar(QStringLiteral("insert into PRO_ASSUNTOS (CODIGO_ASSUNTO, DESCRICAO, TIPO, ATIVO) "
                                    "values (3, 'EXTINTO', 1, 'N')"));
    TDialogosTeste dialogos;
    TfrmTiposOcorrencias janela;
    Abrir(janela);
    // indexOf gives -1 for a page that is not in the tab widget, so zero or more means the tab is
    // there.
    ASSERT_GE(janela.PageControl1->indexOf(janela.tsAssuntos), 0);
    janela.PageControl1->setCurrentWidget(janela.tsAssuntos);
    EXPECT_FALSE(janela.Panel1->isVisible());
    EXPECT_FALSE(janela.Panel2->isVisible());
    EXPECT_FALSE(janela.btRemover->isEnabled());

    // Filled inside the callback, while the chooser exists. Were the chooser never to open, it
    // would stay 0 and the comparison with 2 would fail.
    int oferecidos = 0;
    // The callback has to be set before btAdicionar is clicked, because it is what answers the
    // chooser that the click opens.
    QuandoAbrir<TfrmLigaAssunto>([&](TfrmLigaAssunto *escolha) {
        EXPECT_EQ(escolha->windowTitle(), QStringLiteral("Assuntos Protocolo"));
        oferecidos = escolha->quAssuntos->Quantidade();
        escolha->grdAssuntos->selectAll();
        Capturar(*escolha, QStringLiteral("frmLigaAssunto"));
        escolha->btOk->click();
    });
    janela.btAdicionar->click();
    EXPECT_EQ(oferecidos, 2);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from ZEQ_LINK_ASSUNTO where REF_TP_OCORRENCIA = 9001")).toInt(), 2);
    ASSERT_EQ(janela.quAssuntos->Quantidade(), 2);
    EXPECT_TRUE(janela.btRemover->isEnabled());
    Capturar(janela, QStringLiteral("frmTiposOcorrencias_Assuntos"));

    // Cancelling the chooser links nothing.
    QuandoAbrir<TfrmLigaAssunto>([](TfrmLigaAssunto *escolha) {
        escolha->grdAssuntos->selectAll();
        escolha->btCancelar->click();
    });
    janela.btAdicionar->click();
    // Counts the whole table, without the filter by type, so a link stored under another type
    // would show as well.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from ZEQ_LINK_ASSUNTO")).toInt(), 2);

    janela.grdAssuntos->selectRow(0);
    janela.btRemover->click();
    // Subjects 1 and 2 were linked; with 2 the one left, the first row must have been subject 1.
    EXPECT_EQ(Valor(QStringLiteral("select REF_ASSUNTO from ZEQ_LINK_ASSUNTO where REF_TP_OCORRENCIA = 9001")).toInt(), 2);
    EXPECT_EQ(janela.quAssuntos->Quantidade(), 1);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// With the protocol switched off there is no subjects tab.
TEST_P(JanelaTiposOcorrencias, SemProtocolo)
{
    // With this parameter at '1' the tab must be missing; AssuntosDoProtocolo, which does not
    // store it, finds the tab. It is inserted before the window is built.
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                    "DECIMAIS, VALOR) values ('VASK', 'ZEQEPROT', '', 'S', 1, 0, '1')"));
    TfrmTiposOcorrencias janela;
    Abrir(janela);
    EXPECT_EQ(janela.PageControl1->indexOf(janela.tsAssuntos), -1);
    EXPECT_GE(janela.PageControl1->indexOf(janela.tsOcorrencias), 0);
}

// A database without the default column asks for the update and closes.
TEST_P(JanelaTiposOcorrencias, BancoDesatualizado)
{
    Banco().Executar(QStringLiteral("alter table ZEQ_TP_OCORRENCIA drop PADRAO"));
    TDialogosTeste dialogos;
    // The window frees itself on closing.
    QPointer<TfrmTiposOcorrencias> janela = new TfrmTiposOcorrencias;
    janela->show();
    // Lets the window close through the event loop, in at most 20 passes of up to 20 ms each. The
    // pointer is tested before each use because it turns null as soon as the window is destroyed.
    for (int i = 0; i < 20 && janela && janela->isVisible(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(!janela || !janela->isVisible());
    // Frees a window that has closed but still exists; if it is already gone, data() is null and
    // the delete does nothing.
    delete janela.data();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Favor Atualizar o UVE 9.67"));
    EXPECT_EQ(dialogos.mensagens[0].icone, IDialogos::TIcone::Erro);
}

// Runs every TEST_P of this fixture once per server in ServidoresDeTeste, so the SQL written in
// the tests must be accepted by each of them.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaTiposOcorrencias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
