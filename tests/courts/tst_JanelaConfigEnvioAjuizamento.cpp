// "Configurações de Execução Eletrônica" offscreen: the tabs that need
// earlier settings refuse to open, each tab's "&Salvar" writes its own
// settings (a new local court announced first), and tab 0's blank fields
// come back in one box.

#include "BancoSQL.h"
#include "AmbienteTribunal.h"
#include "AutoridadeTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "ConfiguracaoAjuizamento.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "TribunalSPTeste.h"
#include "frmConfigEnvioAjuizamento.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QCheckBox>
#include <QAbstractItemView>

#include <gtest/gtest.h>

namespace {

// Each test starts in state "SP" with one forum (100) holding one vara (5) of competence 12, so
// the ids expected below come from SetUp unless a test adds or deletes rows itself. The window
// under test is built inside the test body, after this data exists, because it takes its lists and
// settings when it is created.
class JanelaConfigEnvioAjuizamento : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        // Info outlives the test, so the state found here is kept and put back in TearDown.
        // Without that, the tests that run afterwards would inherit "SP", or the "RJ" that one
        // test sets.
        FEstado = Info.Cliente.Estado;
        Info.Cliente.Estado = QStringLiteral("SP");
        // As the sole forum, this row is what the forum tab saves without anything being picked:
        // configuration 1 becomes "100".
        Executar(QStringLiteral("insert into KOLT_TJSP_FOROS (ID_FORO, DS_FORO, DS_MUNICIPIO) values "
                                "(100, 'Foro Central', 'São Paulo')"));
        // The row ties the three numbers the competence tab deals with. Under forum 100, vara 5
        // ends as NR_VARA in KOLT_VARAS and competence 12 ends in configuration 2.
        Executar(QStringLiteral("insert into KOLT_TJSP_VARAS (ID_FORO, ID_VARA, ID_COMPETENCIA, DS_VARA, DS_COMPETENCIA) "
                                "values (100, 5, 12, '1ª Vara das Execuções Fiscais', 'Execução Fiscal')"));
    }
    void TearDown() override
    {
        // Restored before the base class takes the database down, so this undoes SetUp in reverse
        // order.
        Info.Cliente.Estado = FEstado;
        TesteJanela<TesteBanco>::TearDown();
    }
    static void Executar(const QString &sql) { ExecutarSQL(AliasPadrao, sql, {}); }

    QString FEstado;
};

TEST_P(JanelaConfigEnvioAjuizamento, AbasNaOrdemESalvarDeCadaAba)
{
    // Stands in for the message boxes: it records what would be shown and hands out the answers
    // queued beforehand. It is declared before the window, and so destroyed after it, because the
    // window may still ask something while closing.
    TDialogosTeste dialogos;
    TfrmConfigEnvioAjuizamento janela(nullptr);
    janela.resize(900, 760);
    janela.show();
    Capturar(janela, QStringLiteral("config_envio_ajuizamento"));
    EXPECT_TRUE(janela.btnSincronizar->isVisible());
    EXPECT_TRUE(janela.pcAbas->isTabEnabled(TfrmConfigEnvioAjuizamento::abaForo));

    // Without a forum the competence tab stays closed.
    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaCompetencia);
    // The refused change has to leave the current tab where it was, not merely show a message.
    EXPECT_EQ(janela.pcAbas->currentIndex(), TfrmConfigEnvioAjuizamento::abaGeral);
    // An ASSERT rather than an EXPECT, because the next lines index mensagens[0] and would read
    // past the end of an empty list.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Configurar Competência"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("É necessário foro definido para configurar competência."));

    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaForo);
    // "&Salvar" acts on the tab in view. Here that stores the forum, and the stored forum is what
    // lets the competence tab open in the next step.
    janela.btnSalvar->click();
    EXPECT_EQ(LerConfiguracao(1, QString()), QStringLiteral("100"));

    // The vara: announced for 10 seconds, then created once.
    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaCompetencia);
    // Stops the test if the tab is still refused; otherwise the click below would save a different
    // tab and the later failures would mislead.
    ASSERT_EQ(janela.pcAbas->currentIndex(), TfrmConfigEnvioAjuizamento::abaCompetencia);
    // The answer must be queued before the click, because the box is asked and answered while
    // click() is running.
    dialogos.botoes.enqueue(IDialogos::mrOK);
    janela.btnSalvar->click();
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].titulo, QStringLiteral("Criação de vara para ajuizamento eletrônico"));
    EXPECT_EQ(dialogos.mensagensBotoes[0].segundos, 10);
    // The second save queues no answer on purpose. The vara already exists, so no box may appear:
    // the count of button boxes stays at 1, and so does the count of rows with NR_VARA = 5.
    janela.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_VARAS where NR_VARA = 5"), {}).toInt(), 1);
    EXPECT_EQ(LerConfiguracao(2, QString()), QStringLiteral("12"));

    // Tab 0 with blank required fields: one box, nothing saved.
    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaGeral);
    // The name is filled so that the first blank field reported is Logradouro. Número is blank
    // too, which is why the text is compared by its beginning and the number of boxes must still
    // be 1.
    janela.edtNome->setText(QStringLiteral("Prefeitura"));
    janela.edtLogradouro->clear();
    janela.edtNumero->clear();
    // The refusal of the competence tab is still in the list; clearing it makes the size of 1
    // below count this save alone.
    dialogos.mensagens.clear();
    janela.btnSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Campo Não Preenchido"));
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Logradouro não preenchido!")));
    // Reading back the empty default shows that the refused save did not store part of the tab.
    EXPECT_EQ(LerConfiguracao(6, QString()), QString());
}

// "Partes do Processo": a party type is edited in its own record cycle;
// "Todos" only for an exclusive type; the row written is the one of its
// module (ids repeat across modules); a cancelled edit writes nothing; an
// edit in progress is asked about when the window closes.
TEST_P(JanelaConfigEnvioAjuizamento, TiposDeParteEditadosPorModulo)
{
    // Both rows carry ID_SOCIO_TP = 1 and differ by MODULO. An update filtered by id alone would
    // also change the IPTU row, which the check after the save would catch.
    Executar(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, ORDEM_AJUIZAMENTO, "
                            "TODOS) values ('IPTU', 1, 'Proprietário', 'S', 1, 'S')"));
    Executar(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, ORDEM_AJUIZAMENTO, "
                            "TODOS) values ('PONF', 1, 'Sócio', 'N', 4, 'S')"));
    const auto tipo = [](const char *modulo) {
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select EXCLUSIVO || '|' || ORDEM_AJUIZAMENTO || '|' || TODOS from "
                                            "DRYX_SOCIOS_TP where MODULO = :M and ID_SOCIO_TP = 1"),
                             {{QStringLiteral("M"), QString::fromLatin1(modulo)}})
            .toString();
    };
    TDialogosTeste dialogos;
    TfrmConfigEnvioAjuizamento janela(nullptr);
    janela.resize(900, 760);
    janela.show();
    EXPECT_TRUE(janela.btnEditarParte->isEnabled());
    EXPECT_FALSE(janela.btnSalvarParte->isEnabled());
    EXPECT_FALSE(janela.cbExclusivo->isEnabled());

    // Editing works on the query's current record, so the PONF row has to be made current before
    // the click.
    ASSERT_TRUE(janela.qryPartes->Localizar(QStringLiteral("MODULO"), QStringLiteral("PONF")));
    janela.btnEditarParte->click();
    EXPECT_EQ(janela.edtTipoParte->text(), QStringLiteral("Sócio"));
    EXPECT_FALSE(janela.grdPartes->isEnabled());
    EXPECT_FALSE(janela.btnEditarParte->isEnabled());
    EXPECT_TRUE(janela.spnOrdem->isEnabled());
    EXPECT_FALSE(janela.cbTodos->isEnabled());
    janela.cbExclusivo->setCurrentText(QStringLiteral("Sim"));
    EXPECT_TRUE(janela.cbTodos->isEnabled());
    janela.spnOrdem->setValue(2);
    janela.cbTodos->setCurrentText(QStringLiteral("Não"));
    Capturar(janela, QStringLiteral("config_envio_ajuizamento_partes"));

    // Closing with the edit open asks; "Cancelar" keeps the window and the edit.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    // close() runs the window's own closing check, which takes the queued "Cancelar" and refuses.
    // The new values must survive this, because the save that follows writes them without setting
    // them again.
    janela.close();
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_TRUE(dialogos.mensagensBotoes[0].texto.startsWith(QStringLiteral("Existem alterações não salvas")));

    janela.btnSalvarParte->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // "Sim", 2 and "Não" are stored as S, 2 and N. The IPTU row must still read as it was
    // inserted, S|1|S.
    EXPECT_EQ(tipo("PONF"), QStringLiteral("S|2|N"));
    EXPECT_EQ(tipo("IPTU"), QStringLiteral("S|1|S"));
    EXPECT_TRUE(janela.grdPartes->isEnabled());
    EXPECT_FALSE(janela.cbExclusivo->isEnabled());
    // The row is located again instead of being taken as still current after the save. The query
    // holds the display text "Sim" where the table holds 'S'.
    ASSERT_TRUE(janela.qryPartes->Localizar(QStringLiteral("MODULO"), QStringLiteral("PONF")));
    EXPECT_EQ(janela.qryPartes->Valor(QStringLiteral("EXCLUSIVO")).toString(), QStringLiteral("Sim"));

    janela.btnEditarParte->click();
    janela.spnOrdem->setValue(9);
    janela.btnCancelarParte->click();
    // Cancelling goes back to the last saved order, 2, and neither the 9 just typed nor the 4
    // first inserted.
    EXPECT_EQ(janela.spnOrdem->value(), 2);
    EXPECT_EQ(tipo("PONF"), QStringLiteral("S|2|N"));

    // The type removed meanwhile: the save is refused and the edit stays.
    janela.btnEditarParte->click();
    // The row is deleted behind the window while its edit is open, so the save finds nothing to
    // update and has to say so rather than end as if it had worked.
    Executar(QStringLiteral("delete from DRYX_SOCIOS_TP where MODULO = 'PONF'"));
    janela.btnSalvarParte->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("O tipo de parte 1 do módulo PONF não existe mais. Feche e abra a janela para ver a lista atual."));
    EXPECT_TRUE(janela.btnSalvarParte->isEnabled());
    // The refused save left the edit open. It is cancelled first because closing with an open edit
    // asks a question, and no answer is queued for one here.
    janela.btnCancelarParte->click();
    janela.close();
    EXPECT_FALSE(janela.isVisible());
}

// The hidden co-responsible lists are filled from the party types of their
// modules, checked as stored (a stored "11" checks id 11 only), and saved
// with tab 0 as the checked ids in list order, beside the attorney binding.
TEST_P(JanelaConfigEnvioAjuizamento, CoResponsaveisLidosEGravadosComAGeral)
{
    // The PONF rows go against id order: Administrador has id 11 but order 1, Sócio has id 1 but
    // order 2. This shows that the lists follow ORDEM_AJUIZAMENTO. The ITBI row belongs to none of
    // the three lists and must not turn up in them.
    const char *tipos[] = {
        "('PONF', 1, 'Sócio', 'S', 2, 'N')",           "('PONF', 11, 'Administrador', 'S', 1, 'N')",
        "('IPTU', 3, 'Compromissário', 'N', 1, 'N')", "('ZOC', 4, 'Permissionário', 'N', 1, 'N')",
        "('ITBI', 5, 'Adquirente', 'N', 1, 'N')",
    };
    for (const char *tipo : tipos)
        Executar(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, "
                                "ORDEM_AJUIZAMENTO, TODOS) values ")
                 + QString::fromUtf8(tipo));
    // Stored before the window is built, since the ticks are read on opening. "11" also contains
    // the text of id 1, so a substring match would wrongly tick Sócio as well.
    GravarConfiguracao(19, QStringLiteral("11"));
    GravarConfiguracao(33, QStringLiteral("4"));
    GravarConfiguracao(21, QStringLiteral("S"));
    // Renders a list as texts with "+" for ticked and "-" for unticked, so one comparison covers
    // the items, their order and their state.
    const auto itens = [](const QListWidget *lista) {
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            textos << lista->item(i)->text() + (lista->item(i)->checkState() == Qt::Checked ? "+" : "-");
        return textos;
    };

    TDialogosTeste dialogos;
    TfrmConfigEnvioAjuizamento janela(nullptr);
    janela.resize(900, 880);
    janela.show();
    // The groups are hidden, yet their contents are loaded and saved all the same, so the lists
    // are checked and changed through their items and not by clicks.
    EXPECT_FALSE(janela.gbCoResponsaveis->isVisible());
    EXPECT_FALSE(janela.gbProcurador->isVisible());
    EXPECT_EQ(itens(janela.lstMobiliario), (QStringList{"Administrador+", "Sócio-"}));
    EXPECT_EQ(itens(janela.lstImobiliario), (QStringList{"Compromissário-"}));
    EXPECT_EQ(itens(janela.lstPrecosPublicos), (QStringList{"Permissionário+"}));
    // This test stores 21 and not 34, yet both boxes open ticked. After both are cleared, the save
    // has to write "N" under 34 and under 21.
    EXPECT_TRUE(janela.chkAdicionarTitular->isChecked());
    EXPECT_TRUE(janela.chkVincularProcurador->isChecked());

    // Item 1 is Sócio, id 1. With Administrador already ticked the saved text is "11,1", which is
    // list order and not numeric order.
    janela.lstMobiliario->item(1)->setCheckState(Qt::Checked);
    // Unticks the one item of this list, so configuration 33 must go from "4" to empty instead of
    // keeping its old value.
    janela.lstPrecosPublicos->item(0)->setCheckState(Qt::Unchecked);
    janela.chkAdicionarTitular->setChecked(false);
    janela.chkVincularProcurador->setChecked(false);
    // The address fields are filled because tab 0 refuses to save while a required one is blank,
    // and the lists are saved together with them.
    janela.edtNome->setText(QStringLiteral("Prefeitura"));
    janela.edtLogradouro->setText(QStringLiteral("Rua A"));
    janela.edtNumero->setText(QStringLiteral("10"));
    janela.edtCEP->setText(QStringLiteral("01001000"));
    janela.edtBairro->setText(QStringLiteral("Centro"));
    janela.edtMunicipio->setText(QStringLiteral("São Paulo"));
    janela.edtUF->setText(QStringLiteral("SP"));
    janela.edtCNPJ->setText(QStringLiteral("12345678000195"));
    janela.btnSalvar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(LerConfiguracao(19, QString()), QStringLiteral("11,1"));
    EXPECT_EQ(LerConfiguracao(20, QString()), QString());
    EXPECT_EQ(LerConfiguracao(33, QString()), QString());
    EXPECT_EQ(LerConfiguracao(34, QString()), QStringLiteral("N"));
    EXPECT_EQ(LerConfiguracao(21, QString()), QStringLiteral("N"));
}

// "Assunto Principal" shows the configured subject and lists ids beside
// descriptions; choosing in it moves the subject list, and "&Salvar" takes
// the list's subject. Every tab is pictured on the way.
TEST_P(JanelaConfigEnvioAjuizamento, AssuntoPrincipalMoveAListaDeAssuntos)
{
    Executar(QStringLiteral("insert into KOLT_TJSP_ASSUNTOS (ID_ASSUNTO, DS_ASSUNTO, TP_ASSUNTO) values "
                            "(6017, 'Dívida Ativa', 1)"));
    Executar(QStringLiteral("insert into KOLT_TJSP_ASSUNTOS (ID_ASSUNTO, DS_ASSUNTO, TP_ASSUNTO) values "
                            "(6018, 'IPTU/ Imposto Predial e Territorial Urbano', 1)"));
    // With the forum and the competence already configured, the tabs that depend on them open,
    // which the loop below needs in order to visit them all.
    GravarConfiguracao(1, QStringLiteral("100"));
    GravarConfiguracao(2, QStringLiteral("12"));
    GravarConfiguracao(4, QStringLiteral("1116"));
    // Points at the second subject inserted, so a window that merely showed the first row would
    // fail the check on the text.
    GravarConfiguracao(5, QStringLiteral("6018"));
    Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values "
                            "('01', 'IPTU', 'Imposto Predial e Territorial')"));

    TDialogosTeste dialogos;
    TfrmConfigEnvioAjuizamento janela(nullptr);
    janela.resize(900, 880);
    janela.show();
    for (int aba = 0; aba < janela.pcAbas->count(); ++aba) {
        janela.pcAbas->setCurrentIndex(aba);
        // A refused tab would put the index back, and the picture would then show the wrong tab
        // under this number.
        ASSERT_EQ(janela.pcAbas->currentIndex(), aba);
        Capturar(janela, QStringLiteral("config_envio_ajuizamento_aba%1").arg(aba));
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaAssunto);
    EXPECT_EQ(janela.cbAssunto->currentText(), QStringLiteral("IPTU/ Imposto Predial e Territorial Urbano"));
    // The headers are read from the model behind the drop-down view, since that is the list with
    // the id beside the description; the closed box shows the description alone.
    const QAbstractItemModel *lista = janela.cbAssunto->view()->model();
    EXPECT_EQ(lista->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID do Assunto"));
    EXPECT_EQ(lista->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Assunto"));
    // The popup has to be open before its window is grabbed, so that the picture has a list laid
    // out in it.
    janela.cbAssunto->showPopup();
    janela.cbAssunto->view()->window()->grab().save(
        QDir(PastaImagensTeste()).filePath(QStringLiteral("config_envio_ajuizamento_lista_assuntos.png")));
    janela.cbAssunto->hidePopup();

    janela.cbAssunto->setCurrentIndex(janela.cbAssunto->findText(QStringLiteral("Dívida Ativa")));
    // Choosing in the box must move the query behind the subject list as well, because the save
    // takes its id from there: 6017 in place of the configured 6018.
    EXPECT_EQ(janela.qryAssuntos->Valor(QStringLiteral("ID_ASSUNTO")).toInt(), 6017);
    janela.btnSalvar->click();
    EXPECT_EQ(LerConfiguracao(5, QString()), QStringLiteral("6017"));
    EXPECT_EQ(janela.lblAssunto->text(), QStringLiteral("  Configuração de Assunto atual: 6017"));
    EXPECT_EQ(janela.cbAssunto->currentText(), QStringLiteral("Dívida Ativa"));

    // A subject the list no longer has shows none, and saving keeps the setting.
    GravarConfiguracao(5, QStringLiteral("9999"));
    // A second window is needed because the setting is read on opening; the first one would go on
    // showing 6017.
    TfrmConfigEnvioAjuizamento outra(nullptr);
    outra.show();
    outra.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaAssunto);
    EXPECT_EQ(outra.cbAssunto->currentIndex(), -1);
    // Nothing is chosen, so the save must leave 9999 alone instead of replacing it with whichever
    // subject the list happens to stand on.
    outra.btnSalvar->click();
    EXPECT_EQ(LerConfiguracao(5, QString()), QStringLiteral("9999"));
}

// Another state: the MNI user and password in place of the certificate,
// the four codes typed and saved as typed, no synchronisation, the court's
// tabs closed.
TEST_P(JanelaConfigEnvioAjuizamento, OutroEstadoDigitaOsCodigos)
{
    // Replaces the "SP" of SetUp before the window is built, since the window arranges its fields
    // by state when created. TearDown restores the original value as usual.
    Info.Cliente.Estado = QStringLiteral("RJ");
    TDialogosTeste dialogos;
    TfrmConfigEnvioAjuizamento janela(nullptr);
    janela.resize(900, 880);
    janela.show();
    Capturar(janela, QStringLiteral("config_envio_ajuizamento_rj"));
    EXPECT_EQ(janela.lblCertificado->text(), QStringLiteral("Usuário"));
    EXPECT_FALSE(janela.edtCertificado->isVisible());
    EXPECT_TRUE(janela.edtSenha->isVisible());
    EXPECT_FALSE(janela.btnSincronizar->isVisible());
    EXPECT_FALSE(janela.pcAbas->isTabEnabled(TfrmConfigEnvioAjuizamento::abaForo));
    EXPECT_GE(janela.minimumHeight(), 485);

    janela.edtNome->setText(QStringLiteral("Prefeitura"));
    janela.edtLogradouro->setText(QStringLiteral("Rua A"));
    janela.edtNumero->setText(QStringLiteral("10"));
    janela.edtCEP->setText(QStringLiteral("20000000"));
    janela.edtBairro->setText(QStringLiteral("Centro"));
    janela.edtMunicipio->setText(QStringLiteral("Rio de Janeiro"));
    janela.edtUF->setText(QStringLiteral("RJ"));
    janela.edtCNPJ->setText(QStringLiteral("12345678000195"));
    // The leading zeros matter: the code must come back as "0001", which it would not if it passed
    // through a number on the way.
    janela.edtLocalidadeRJ->setText(QStringLiteral("0001"));
    janela.edtCompetenciaRJ->setText(QStringLiteral("26"));
    janela.btnSalvar->click();
    // Two of the typed codes were left blank, and the save must still raise no box.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(LerConfiguracao(1, QString()), QStringLiteral("0001"));
    EXPECT_EQ(LerConfiguracao(2, QString()), QStringLiteral("26"));
}

// "Si&ncronizar Dados" for a configured forum, against the court's double:
// every list filled, the court's tabs opened, the bar hidden afterwards; a
// refused logon is shown and writes nothing.
TEST_P(JanelaConfigEnvioAjuizamento, SincronizarComForoConfigurado)
{
    TAmbienteTribunal ambiente;
    TTribunalSPTeste tribunal;
    // The address of system 6 is what the synchronisation connects to, so it is pointed at the
    // double before the first click.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into ROJ_URL_SISTEMA (ID_SISTEMA, URL) values (6, :U)"),
                {{QStringLiteral("U"), tribunal.Url()}});
    GravarConfiguracao(ConfigAjuizamento::CertificadoInstituicao.Id, TAutoridadeTeste::Instituicao());
    GravarConfiguracao(1, QStringLiteral("100"));
    GravarConfiguracao(2, QStringLiteral("12"));
    GravarConfiguracao(4, QStringLiteral("1116"));
    // The rows of SetUp are removed so that whatever is counted later can only come from the
    // synchronisation. Forum 100 stays configured but is no longer in any table.
    Executar(QStringLiteral("delete from KOLT_TJSP_VARAS"));
    Executar(QStringLiteral("delete from KOLT_TJSP_FOROS"));
    const auto contar = [](const char *tabela) {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from ") + QLatin1String(tabela), {}).toInt();
    };

    TDialogosTeste dialogos;
    TfrmConfigEnvioAjuizamento janela(nullptr);
    janela.show();
    // A configured forum is not enough to open the court's tabs; with the forum table empty they
    // stay closed until the lists arrive.
    EXPECT_FALSE(janela.pcAbas->isTabEnabled(TfrmConfigEnvioAjuizamento::abaForo));

    // Makes the double refuse the logon, so the first click has to stop before any list is
    // written.
    tribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
    janela.btnSincronizar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Conectar no Serviço"));
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Erro ao conectar no serviço do tribunal!\r\n")));
    EXPECT_EQ(contar("KOLT_TJSP_FOROS"), 0);

    // A second double replaces the refusing one, and the table is updated with its address. The
    // window stays the same, so its second click has to use the new address and not one remembered
    // from the first.
    TTribunalSPTeste atendendo;
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_URL_SISTEMA set URL = :U where ID_SISTEMA = 6"),
                {{QStringLiteral("U"), atendendo.Url()}});
    dialogos.mensagens.clear();
    janela.btnSincronizar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_FALSE(janela.pbSincronizacao->isVisible());
    EXPECT_TRUE(janela.pcAbas->isTabEnabled(TfrmConfigEnvioAjuizamento::abaForo));
    for (const char *tabela : {"KOLT_TJSP_FOROS", "KOLT_TJSP_VARAS", "KOLT_TJSP_AREASCOMPECLASSES",
                               "KOLT_TJSP_ASSUNTOS", "KOLT_TJSP_TIPOSDOCDIGITAL", "KOLT_TJSP_CATEGORIASECLASSES"}) {
        // Adds the table's name to a failure message, since the same check runs for six tables.
        SCOPED_TRACE(tabela);
        EXPECT_GT(contar(tabela), 0);
    }
}

// Runs each test above once for every server returned by ServidoresDeTeste, so the SQL in this
// file has to be accepted by all of them.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaConfigEnvioAjuizamento, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
