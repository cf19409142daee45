/*
 * Checks the occurrences frame as a clerk would use it: which rows and columns it lists, which
 * buttons and bars it offers, and what its actions write to the database and the audit. Tests
 * insert occurrences, build the frame in a named window and call FrameOn, which loads the list and
 * fills the panel from the current row. Most changes made behind the frame's back, in the database
 * or the rights, are followed by another FrameOn so that it reads them. Dialog handlers and
 * answers are queued before the click that opens the dialog.
 */
#include "AmbienteTeste.h"
#include "DialogosTeste.h"
#include "DocumentosOcorrencia.h"
#include "F_Processos.h"
#include "FrameDocumentos.h"
#include "FrameOcorrenciasTeste.h"
#include "Frame_Ocorrencias.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "frmVisualizarRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The texts a grid column shows, top to bottom, group rows left out.
QStringList frameocot_Coluna(TGradeKolt &grade, const QString &campo)
{
    QStringList textos;
    // The column is found by its field name, so the tests do not depend on the order of the
    // columns. The texts are those displayed, such as "3ª", and they come in display order, so
    // comparing the list also checks the sorting.
    const int coluna = grade.IndiceColuna(campo);
    for (int linha = 0; linha < grade.model()->rowCount(); ++linha) {
        if (!grade.LinhaDeGrupo(linha))
            textos << grade.TextoExibido(grade.model()->index(linha, coluna));
    }
    return textos;
}

// Fixture that owns the host window, and through Qt's parenting also the frame inside it.
// FDialogos is declared before FJanela, so it is destroyed after the window that may still use it.
class FrameOcorrencias : public TesteFrameOcorrencias
{
protected:
    // The frame on a window of the given component name.
    TFrame_Ocorrencias &Frame(const char *janela)
    {
        // A second call destroys the previous window together with its frame, so a reference
        // returned earlier must not be used afterwards.
        FJanela = std::make_unique<QWidget>();
        // The name decides what the frame offers: as "frmProcessosExecucao" it shows the top bar,
        // as "F_Contribuintes" it does not. It is set before the frame is created, while the title
        // stays the same for every name and appears in the audit text.
        FJanela->setObjectName(QString::fromLatin1(janela));
        FJanela->setWindowTitle(QStringLiteral("Processos de Execução"));
        auto *frame = new TFrame_Ocorrencias(FJanela.get());
        auto *layout = new QVBoxLayout(FJanela.get());
        layout->addWidget(frame);
        FJanela->resize(1000, 480);
        return *frame;
    }
    void Gravar(const QString &nome)
    {
        FJanela->grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                   : QStringLiteral("_fb.png"))));
    }

    TDialogosTeste FDialogos;
    std::unique_ptr<QWidget> FJanela;
};

// In the execution window a debt lists every debt of the execution with
// "Ref. Dívida" and the inscription; the top bar offers the execution, and
// its choice rebinds to it.
TEST_P(FrameOcorrencias, DividasDaExecucaoEBarra)
{
    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01"});
    // Belongs to debt 102, while the frame is bound to debt 101. It has to be listed all the same,
    // because both debts are part of one execution.
    Ocorrencia({2, "KOCD", 102, 8, "2024-03-05", 0, 1, "77/2023", "segunda dívida", 0, 9001, 9101});
    Ocorrencia({3, "KOPR", 50, 7, "2024-03-07", 0, 1, "5/2024", "da execução", 0, 9003});
    TFrame_Ocorrencias &frame = Frame("frmProcessosExecucao");
    frame.FrameOn(QStringLiteral("KOCD"), 101, true);
    // isVisible is false for every child of a hidden window, so the window has to be shown before
    // these checks.
    FJanela->show();
    EXPECT_TRUE(frame.pnlTopo->isVisible());
    EXPECT_TRUE(frame.rbDivida->isChecked());
    EXPECT_TRUE(frame.rbExecucao->isEnabled());
    EXPECT_FALSE(frame.chk_TodasParcelas->isVisible());
    EXPECT_TRUE(frame.chkExibirInativos->isVisible());
    EXPECT_FALSE(frame.ManutOcorrencia());
    EXPECT_FALSE(frame.grdOcorrencias->isColumnHidden(frame.grdOcorrencias->IndiceColuna(QStringLiteral("ID_DIVIDA"))));
    EXPECT_TRUE(frame.grdOcorrencias->isColumnHidden(frame.grdOcorrencias->IndiceColuna(QStringLiteral("REF_CARNE"))));
    EXPECT_EQ(frame.grdOcorrencias->model()->headerData(frame.grdOcorrencias->IndiceColuna(QStringLiteral("ID_DIVIDA")),
                                                       Qt::Horizontal),
              QStringLiteral("Ref. Dívida"));
    // The newest comes first: 346/2023 goes with the occurrence of 5 March and 345/2023 with that
    // of 1 March. The execution's own occurrence of 7 March is absent, since this list is about
    // debts.
    EXPECT_EQ(frameocot_Coluna(*frame.grdOcorrencias, QStringLiteral("IDA")), QStringList({"346/2023", "345/2023"}));
    // The panel shows the first row, read-only.
    EXPECT_EQ(frame.edtProcesso->text(), QStringLiteral("77"));
    EXPECT_EQ(frame.edtAno->text(), QStringLiteral("2023"));
    EXPECT_EQ(frame.edtData->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(frame.cbTipo->currentText(), QStringLiteral("BAIXA"));
    EXPECT_EQ(frame.cbOcorrencia->currentText(), QStringLiteral("PAGA EM DIA"));
    EXPECT_TRUE(frame.mmHistorico->isReadOnly());
    EXPECT_FALSE(frame.cbTipo->isEnabled());
    Gravar(QStringLiteral("frame_ocorrencias_execucao"));

    // The click alone has to rebind the frame: the type of the list changes to "KOPR" and the row
    // of execution 50 is the one left.
    frame.rbExecucao->click();
    EXPECT_EQ(frame.Lista().Tipo, QStringLiteral("KOPR"));
    EXPECT_TRUE(frame.rbExecucao->isChecked());
    EXPECT_EQ(frameocot_Coluna(*frame.grdOcorrencias, QStringLiteral("PROCESSO")), QStringList({"5/2024"}));

    // An execution without debts leaves "Dívida" off; other windows show no bar.
    frame.FrameOn(QStringLiteral("KOPR"), 60, true);
    EXPECT_FALSE(frame.rbDivida->isEnabled());
    // This replaces the window, so the frame used so far no longer exists from here on.
    TFrame_Ocorrencias &outra = Frame("F_Contribuintes");
    outra.FrameOn(QStringLiteral("WUXE"), 1, false);
    FJanela->show();
    EXPECT_FALSE(outra.pnlTopo->isVisible());
    // Without maintenance only viewing and printing are offered.
    EXPECT_FALSE(outra.Bt_IncOco->isVisible() || outra.Bt_AltOco->isVisible() || outra.btnInativarOco->isVisible());
    EXPECT_TRUE(outra.btVisualizar->isVisible() && outra.btImprimir->isVisible());
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
}

// "Todas as Parcelas" lists the carnê's instalments grouped by carnê, each
// with its number; "Exibir Inativos" adds the inactive ones.
TEST_P(FrameOcorrencias, ParcelasAgrupadas)
{
    Ocorrencia({1, "KOPA", 5003, 7, "2024-03-01", 0, 1, "1/2024", "vencimento prorrogado", 0, 9002});
    Ocorrencia({2, "KOPA", 5000, 8, "2024-03-02", 0, 1, "2/2024", "parcela única paga", 0, 9002});
    // The seventh value, 0 here and 1 in the rows above, marks the occurrence as inactive, so it
    // stays out until "Exibir Inativos" is ticked.
    Ocorrencia({3, "KOPA", 5000, 7, "2024-03-03", 0, 0, "3/2024", "lançada por engano", 0, 9002});
    TFrame_Ocorrencias &frame = Frame("F_CadastroDA");
    frame.FrameOn(QStringLiteral("KOPA"), 5003, true);
    FJanela->show();
    EXPECT_TRUE(frame.chk_TodasParcelas->isVisible());
    // Bound to instalment 5003 alone, so the two occurrences of 5000, the "Única", are not listed
    // yet.
    EXPECT_EQ(frameocot_Coluna(*frame.grdOcorrencias, QStringLiteral("PARCELA")), QStringList({"3ª"}));

    frame.chk_TodasParcelas->click();
    EXPECT_TRUE(frame.chk_TodasParcelas->isChecked());
    // Asserted because the next check takes the first grouped column, which an ungrouped grid
    // would not have.
    ASSERT_TRUE(frame.grdOcorrencias->Agrupada());
    EXPECT_EQ(frame.grdOcorrencias->ColunasAgrupadas().first().Campo, QStringLiteral("REF_CARNE"));
    EXPECT_TRUE(frame.btExpandir->isVisible());
    EXPECT_EQ(frameocot_Coluna(*frame.grdOcorrencias, QStringLiteral("PARCELA")), QStringList({"Única", "3ª"}));

    frame.chkExibirInativos->click();
    EXPECT_EQ(frameocot_Coluna(*frame.grdOcorrencias, QStringLiteral("PARCELA")), QStringList({"Única", "Única", "3ª"}));
    // Read together with the instalments above, the order follows the dates downwards: 3 March is
    // the inactive "Única", 2 March the active one and 1 March the "3ª".
    EXPECT_EQ(frameocot_Coluna(*frame.grdOcorrencias, QStringLiteral("ATIVO")), QStringList({"Não", "Sim", "Sim"}));
    Gravar(QStringLiteral("frame_ocorrencias_parcelas"));
}

// The buttons: refusals with their messages, a new occurrence through the
// process dialog, inactivation asked and audited, the attachments of the
// principal occurrence, the report in the preview.
TEST_P(FrameOcorrencias, Acoes)
{
    TFrame_Ocorrencias &frame = Frame("F_CadastroDA");
    frame.FrameOn(QStringLiteral("KOCD"), 101, true);
    // Debt 101 has no occurrence yet, so the frame must refuse the attachments tab and go back to
    // the list. This gives the first of the three messages checked below.
    frame.pgcOcorrencias->setCurrentWidget(frame.tabAnexos);
    EXPECT_EQ(frame.pgcOcorrencias->currentWidget(), frame.tabOcorrencias);
    frame.btImprimir->click();
    // Without any right, "Incluir" must be refused. The frame is bound again after the rights
    // change and before the click.
    FAcessos.chaves.clear();
    frame.FrameOn(QStringLiteral("KOCD"), 101, true);
    frame.Bt_IncOco->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 3);
    EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Anexos"));
    EXPECT_EQ(FDialogos.mensagens[0].texto, QStringLiteral("É preciso criar uma ocorrência antes."));
    EXPECT_EQ(FDialogos.mensagens[1].titulo, QStringLiteral("Imprimir Ocorrência"));
    EXPECT_EQ(FDialogos.mensagens[1].texto, QStringLiteral("Não há Ocorrência à ser Impressa."));
    EXPECT_EQ(FDialogos.mensagens[2].titulo, QStringLiteral("Inserir Ocorrência"));
    EXPECT_EQ(FDialogos.mensagens[2].texto, QStringLiteral("Usuário não Possui Acesso ao cadastro de Ocorrências."));
    EXPECT_EQ(FDialogos.mensagens[2].icone, IDialogos::TIcone::Erro);

    // With the rights: cancelling the dialog refreshes without a word; a
    // saved occurrence shows in the list.
    FAcessos.chaves = QStringList{QStringLiteral("KOLT_GERE_INOCO"), QStringLiteral("KOLT_GERE_ALOCO")};
    frame.FrameOn(QStringLiteral("KOCD"), 101, true);
    // Cancelling must add no message, so the count stays at three.
    QuandoAbrir<TF_Processos>([](TF_Processos *janela) { janela->btCancelar->click(); });
    frame.Bt_IncOco->click();
    EXPECT_EQ(FDialogos.mensagens.size(), 3);
    FDialogos.respostas.enqueue(true);   // no protocol register: go on
    QuandoAbrir<TF_Processos>([](TF_Processos *janela) {
        janela->edtProcesso->setText(QStringLiteral("55"));
        janela->edtAno->setText(QStringLiteral("2024"));
        // The type is looked up by its key, so its position in the combo box does not matter.
        janela->cbTipo->setCurrentIndex(janela->cbTipo->findData(9001));
        janela->mmHistorico->setPlainText(QStringLiteral("nova pelo quadro"));
        janela->btOK->click();
        // A refused save leaves the dialog open. Closing it here lets the click on "Incluir"
        // return, and the checks that follow then report the failure where the test would
        // otherwise hang.
        if (janela->isVisible())
            janela->reject();
    });
    frame.Bt_IncOco->click();
    EXPECT_EQ(frameocot_Coluna(*frame.grdOcorrencias, QStringLiteral("PROCESSO")), QStringList({"55/2024"}));
    EXPECT_EQ(frame.mmHistorico->toPlainText(), QStringLiteral("nova pelo quadro"));
    EXPECT_EQ(FDialogos.mensagens.size(), 3);

    // The clerk's own manual occurrence is edited in place, once the clerk
    // goes on without the protocol register (declining fails the save);
    // "Visualizar" shows it read-only.
    const auto editar = [](TF_Processos *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Editar Ocorrência"));
        janela->mmHistorico->setPlainText(QStringLiteral("editada pelo quadro"));
        janela->btOK->click();
        if (janela->isVisible())
            janela->reject();
    };
    // Declining makes the save fail, which adds the fourth message, and the panel must still show
    // "nova pelo quadro".
    FDialogos.respostas.enqueue(false);
    QuandoAbrir<TF_Processos>(editar);
    frame.Bt_AltOco->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 4);
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Salvar Ocorrência"));
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Ocorreu um erro ao salvar a ocorrência!"));
    EXPECT_EQ(frame.mmHistorico->toPlainText(), QStringLiteral("nova pelo quadro"));
    FDialogos.respostas.enqueue(true);
    QuandoAbrir<TF_Processos>(editar);
    frame.Bt_AltOco->click();
    EXPECT_EQ(frame.mmHistorico->toPlainText(), QStringLiteral("editada pelo quadro"));
    QuandoAbrir<TF_Processos>([](TF_Processos *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Visualização de Ocorrência"));
        EXPECT_EQ(janela->mmHistorico->toPlainText(), QStringLiteral("editada pelo quadro"));
        janela->btCancelar->click();
    });
    frame.btVisualizar->click();
    EXPECT_EQ(FDialogos.mensagens.size(), 4);

    // An automatic occurrence of the clerk: not editable, but inactivated
    // after the question.
    Banco().Executar(QStringLiteral("update UVE_OCORRENCIAS set MOTIVO = 125, EDITAVEL = 1"));
    frame.FrameOn(QStringLiteral("KOCD"), 101, true);
    frame.Bt_AltOco->click();
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Editar Ocorrência"));
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Não é permitido alterar ocorrência automática gerada pelo sistema."));
    EXPECT_EQ(frame.btnInativarOco->text(), QStringLiteral("&Inativar"));
    // The first answer declines and the row must stay. The second agrees, and the list becomes
    // empty because inactive rows are hidden by default.
    FDialogos.respostas.enqueue(false);
    frame.btnInativarOco->click();
    EXPECT_EQ(FDialogos.perguntas.last(), QStringLiteral("Deseja realmente inativar a ocorrência selecionada?"));
    EXPECT_FALSE(frame.Lista().Vazia());
    FDialogos.respostas.enqueue(true);
    frame.btnInativarOco->click();
    EXPECT_TRUE(frame.Lista().Vazia());
    // The key was given out when the dialog saved, so the test reads it back from the table; as
    // the one row there, it is also the highest.
    EXPECT_TRUE(UltimaAuditoria().endsWith(QStringLiteral("Inativou a Ocorrência de Processo 55/2024 do cadastro | "
                                                          "referencial ")
                                           + Valor(QStringLiteral("select max(REFERENCIAL) from UVE_OCORRENCIAS"))));
    // Showing the inactive rows brings the occurrence back, and the same button now has to offer
    // the opposite action.
    frame.chkExibirInativos->click();
    EXPECT_EQ(frame.btnInativarOco->text(), QStringLiteral("&Ativar"));

    // A corrected occurrence shows the documents of the one it replaced.
    GarantirPivotDocumentos();
    // Occurrence 901 replaces 900 and names it in its last value. The document is stored under
    // 900, yet it must count as one attachment on the row of 901, and the tab must bind to record
    // 900.
    Ocorrencia({900, "KOCD", 103, 7, "2024-01-01", 125, 2});
    Ocorrencia({901, "KOCD", 103, 7, "2024-01-02", 0, 1, "9/2024", "corrigida", 900});
    qrySalvarDocumento(QStringLiteral("termo"), "%PDF", QStringLiteral("KOLT"), QStringLiteral("UVE_OCORRENCIAS"), 900,
                       QStringLiteral(".pdf"));
    frame.FrameOn(QStringLiteral("KOCD"), 103, true);
    EXPECT_EQ(frameocot_Coluna(*frame.grdOcorrencias, QStringLiteral("QTDEANEXO")), QStringList({"1"}));
    frame.pgcOcorrencias->setCurrentWidget(frame.tabAnexos);
    // Unlike at the start of the test, there is an occurrence now, so the tab change is accepted.
    EXPECT_EQ(frame.pgcOcorrencias->currentWidget(), frame.tabAnexos);
    EXPECT_EQ(frame.FrameDocumentos->Documentos().Registro(), 900);
    EXPECT_EQ(frame.FrameDocumentos->Documentos().Documentos().size(), 1);
    // The clerk holds neither documents right: the list, but no page read.
    EXPECT_EQ(frame.FrameDocumentos->FormPDF, nullptr);
    EXPECT_TRUE(frame.FrameDocumentos->lblSemVisualizacao->text().contains(
        QStringLiteral("O usuário não possui acesso de Pesquisar Documentos!")));
    // With the query right the same tab previews it.
    FAcessos.chaves << QStringLiteral("KOLT_PESQ_DOCOC");
    // Leaving the tab and entering it again is enough for the new right to count; the frame itself
    // is not bound again.
    frame.pgcOcorrencias->setCurrentWidget(frame.tabOcorrencias);
    frame.pgcOcorrencias->setCurrentWidget(frame.tabAnexos);
    EXPECT_NE(frame.FrameDocumentos->FormPDF, nullptr);

    // The report in the preview, audited once shown.
    QuandoAbrir<TfrmVisualizarRelatorio>([](TfrmVisualizarRelatorio *previa) {
        EXPECT_GE(previa->QuantidadePaginas(), 1);
        previa->reject();
    });
    frame.btImprimir->click();
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Processos de Execução || Imprimiu as Ocorrências para o "
                                                "registro | referencial de origem 103"));
}

// With the protocol check on, the process and year take the colour of the
// check and one mark shows; with "1" nothing is looked up.
TEST_P(FrameOcorrencias, ConferenciaDoProcesso)
{
    // The register keeps the number padded with zeros to ten digits, while the occurrence says
    // "123/2024". The check must treat both as the same process.
    Banco().Executar(QStringLiteral("insert into PRO_CADASTRO (NUMERO_PROCESSO, ANO_PROCESSO, ASSUNTO) "
                                    "values ('0000000123', '2024', 40)"));
    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01", 0, 1, "123/2024"});
    TFrame_Ocorrencias &frame = Frame("F_CadastroDA");
    // Set before the first binding, so that even the first load runs with the check off and shows
    // neither legend nor mark.
    Protocolo(QStringLiteral("1"));
    frame.FrameOn(QStringLiteral("KOCD"), 101, true);
    FJanela->show();
    EXPECT_FALSE(frame.pnLegenda->isVisible());
    EXPECT_FALSE(frame.imgValido->isVisible() || frame.imgInvalido->isVisible() || frame.imgInexistente->isVisible());

    // The process is found, but its subject 40 is not linked to the occurrence type yet. That has
    // to give the invalid mark and its colour in both fields, not the mark for a missing process.
    Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '2' where PARAMETRO = 'ZEQEPROT'"));
    frame.FrameOn(QStringLiteral("KOCD"), 101, true);
    EXPECT_TRUE(frame.pnLegenda->isVisible());
    EXPECT_TRUE(frame.imgInvalido->isVisible());
    EXPECT_FALSE(frame.imgValido->isVisible());
    EXPECT_EQ(frame.edtProcesso->palette().color(QPalette::Base), QColor(251, 253, 215));
    EXPECT_EQ(frame.edtAno->palette().color(QPalette::Base), QColor(251, 253, 215));

    // Registering subject 40 and linking it to type 9001 is all that changes, so the same process
    // must turn valid at the next binding.
    Banco().Executar(QStringLiteral("insert into PRO_ASSUNTOS (CODIGO_ASSUNTO, DESCRICAO) values (40, 'COBRANÇA')"));
    Banco().Executar(QStringLiteral("insert into ZEQ_LINK_ASSUNTO (REF_TP_OCORRENCIA, REF_ASSUNTO) values (9001, 40)"));
    frame.FrameOn(QStringLiteral("KOCD"), 101, true);
    EXPECT_TRUE(frame.imgValido->isVisible());
    EXPECT_EQ(frame.edtProcesso->palette().color(QPalette::Base), QColor(207, 254, 223));
    Gravar(QStringLiteral("frame_ocorrencias_legenda"));
}

// Repeats every test of the fixture once for each server under test, so both lists and audit texts
// are checked on each database.
INSTANTIATE_TEST_SUITE_P(Servidores, FrameOcorrencias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
