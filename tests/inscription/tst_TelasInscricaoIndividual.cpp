// The screens of the individual inscription as a clerk uses them, over the
// controller: typed identifications under their masks, the carnê list, the
// instalments with their footers and the status dialog, the fines of a
// plate. Questions and messages go through the dialogs double, the process
// dialog is answered by script and the status dialog by the test.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "InscricaoIndividual.h"
#include "JanelaModalTeste.h"
#include "JanelaProcessoTeste.h"
#include "ParametroTeste.h"
#include "ProcessoOcorrencia.h"
#include "TelasInscricaoIndividual.h"
#include "frmInscIndividualTela01.h"
#include "frmInscIndividualTela02.h"
#include "frmInscIndividualTela03.h"
#include "frmInscIndividualTela04.h"
#include "frmMudaStatusParcela.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

namespace {
namespace telas_teste {

// A property with its yearly data, the owner's CPF, a plate with fines and
// an open IPTU book.
class TelasInscricaoIndividual : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A failed ASSERT in the base only leaves the base's SetUp, so without this test the lines
        // below would run with no database ready.
        if (HasFatalFailure())
            return;
        // Widgets cannot be created without a QApplication, so the test stops here if there is
        // none.
        ASSERT_TRUE(TemQApplication());
        // Copied before the date is changed, so that TearDown can put the global Info back.
        FInfo = Info;
        Info.Data = QDate(2024, 5, 20);
        Dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Dono = Dados->Pessoa(QStringLiteral("Maria Dona"));
        const int imovel = Dados->Imovel(QStringLiteral("01.001.001"), Dono);
        // The yearly row gets the fixed key 1: Carne() hangs its carnês on it, and screen 1 is
        // expected to filter by it.
        Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000, "
                                        "COMPETENCIA) values (1, %1, '01.001.001', '201900')")
                             .arg(imovel));
        // The CPF is stored as digits only, so a number typed with dots and a dash is found only
        // after these are removed.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) "
                                        "values (%1, '12345678901', '5544')")
                             .arg(Dono));
        // Key 60 differs from the property's 1, so the filter expected on screen 1 shows which
        // register the search went through.
        Banco().Executar(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C001) values (60, %1)").arg(Dono));
        Dados->CriarTabelaMultas();
        Dados->ColunasValorMultas();
        Dados->UnidadeFiscal(QStringLiteral("UFIR"), QStringLiteral("UFIR"), 0);
        Dados->ValorUnidadeFiscal(QStringLiteral("UFIR"), QDate(2000, 1, 1), 3.3333);
        Dados->Tributo(QStringLiteral("00"), QStringLiteral("IPTU"), QStringLiteral("IPTU"), 0);
        // No process is demanded and NUMLIVOB is "0", which gives the screens their normal
        // wording; the refusals test sets it to "1" and gets the friendly collection instead.
        for (const auto &[codigo, valor] : {std::pair{"INFPD031", "N"}, {"NUMLIVOB", "0"}, {"INSDEVCC", "0"},
                                            {"FOLHAINI", "2"}, {"PROCESSO", "0"}})
            GravarParametroTeste(QStringLiteral("KOLT"), QLatin1String(codigo), QLatin1String(valor));
        GravarParametroTeste(QStringLiteral("WEXL"), QStringLiteral("HABILNDC"), QStringLiteral("N"));
        GravarParametroTeste(QStringLiteral("WEXL"), QStringLiteral("UNF_UFIR"), QStringLiteral("UFIR"));
    }
    void TearDown() override
    {
        Info = FInfo;
        Dados.reset();
        TesteBanco::TearDown();
    }
    // Creates an open book that the screens can offer: its model, the book itself and the row that
    // says the module uses it. One number serves as key of all of them, so each call needs a new
    // one.
    int Livro(int referencial, const QString &modulo = QStringLiteral("IPTU"))
    {
        const int modelo = Dados->ModeloLivro(referencial, 60, 1, 100);
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, "
                                        "TIPO_LIVRO, DESCRICAO) values (%1, %1, 2024, 'A', %2, 'D', 'Livro')")
                             .arg(referencial)
                             .arg(modelo));
        Banco().Executar(
            QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (%1, '%2')").arg(referencial).arg(modulo));
        return referencial;
    }
    // One instalment for each status in the list, numbered from 1, all with the same value and
    // paid amount. {0, 1, 0} with 100.00 and 12.50 makes three instalments that add up to 300.00
    // and 37.50.
    int Carne(const QList<int> &status, double valor = 100.00, double pago = 0)
    {
        TCarneTeste c;
        c.Dados = 1;
        c.Competencia = QStringLiteral("2019");
        c.Status = 3;
        c.Devedor = Dono;
        const int carne = Dados->Carne(c);
        for (int i = 0; i < status.size(); ++i) {
            // Due on 10 March 2024, before the 20 May that SetUp puts in Info.Data, so the
            // instalments are already overdue.
            const int parcela = Dados->Parcela(QStringLiteral("IPTU"), carne, i + 1, QDate(2024, 3, 10), valor, status.at(i));
            // The paid amount is written afterwards, as the call that creates the instalment is
            // not given one.
            Banco().Executar(QStringLiteral("update IPTU_PARCELAS set VLR_PAGO = %1 where REFERENCIAL = %2")
                                 .arg(pago)
                                 .arg(parcela));
        }
        return carne;
    }
    // The controller on screen 3 of the carnê, as screens 1 and 2 leave it.
    void NaTela3(TCtrlWinInscricaoIndividual &ctrl, int carne)
    {
        TIdentificacaoInscricao id;
        id.Modulo = QStringLiteral("IPTU");
        id.Inscricao = QStringLiteral("01.001.001");
        ctrl.Identificar(id);
        // The carnê is taken from the controller's own list, as a click on screen 2 would do. If
        // the key is not in it, nothing is chosen and the controller does not move on.
        for (const TCarneIndividual &c : ctrl.Carnes())
            if (c.Referencial == carne)
                ctrl.EscolherCarne(c);
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
    void Retratar(QWidget &janela, const QString &nome)
    {
        // The result of save() is not looked at: a picture that cannot be written does not fail
        // the test.
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }

    std::unique_ptr<TDadosTeste> Dados;
    int Dono = 0;
    TInfo FInfo;
};

// Escape and the window's close button end the wizard as "Fechar" does,
// instead of showing the same screen again.
TEST_P(TelasInscricaoIndividual, EscapeEFecharDaJanelaEncerram)
{
    struct Caso
    {
        const char *nome;
        std::function<void(QDialog &)> sair;
    };
    const Caso casos[] = {
        {"Escape",
         [](QDialog &tela) {
             // The key goes straight to the dialog, so the test does not depend on which window
             // has the focus.
             QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&tela, &tecla);
         }},
        {"botão fechar da janela", [](QDialog &tela) { tela.close(); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        int aberturas = 0;
        // AbrirInscricaoIndividual does not return until the wizard ends, so the window has to be
        // handled from a timer that fires inside its event loop.
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto *tela = qobject_cast<TfrmInscIndividualTela01 *>(QApplication::activeModalWidget());
            // The mark is kept on the window itself: later ticks skip a window already dealt with,
            // while a new one, shown by mistake, has no mark and is counted.
            if (!tela || tela->property("vista").toBool())
                return;
            tela->setProperty("vista", true);
            // Shown again: the wizard did not end; leave by its button.
            if (++aberturas > 1)
                tela->btnFechar->click();
            else
                c.sair(*tela);
        });
        vigia.start();
        AbrirInscricaoIndividual();
        vigia.stop();
        // One opening means that leaving the window ended the wizard.
        EXPECT_EQ(aberturas, 1);
    }
}

// Screen 1: what is typed goes through the module's mask; found moves on
// and closes, not found keeps the screen with the module's warning.
TEST_P(TelasInscricaoIndividual, Tela1Identifica)
{
    // The plate is stored in capitals, for the last case to find it when typed in small letters.
    Dados->Multa(Dono, QStringLiteral("ABC1234"), QDate(2024, 1, 10), 50);
    struct Caso
    {
        const char *nome;
        int modulo;
        std::function<void(TfrmInscIndividualTela01 &)> digitar;
        QString aviso;   // empty: found
        // Where the controller stands afterwards: 0 still on screen 1, 2 at the carnê list, 4 at
        // the fines of the plate.
        int acao;
        QString filtro;
    };
    // Shows the masks through their results: "20a19" loses its letter and finds the year 2019, and
    // "abc1234" becomes ABC1234. A quote in the document must end as an ordinary "not found", and
    // "7a" must not be taken for burial 7.
    const Caso casos[] = {
        {"IPTU com competência em letras e dígitos", 0,
         [](TfrmInscIndividualTela01 &t) {
             t.edInscricaoIPTU->setText(QStringLiteral("01.001.001"));
             Digitar(t.edCompetenciaIPTU, QStringLiteral("20a19"));
         },
         {}, 2, QStringLiteral("(REFERENCIAL_DADOS = 1)")},
        {"IPTU desconhecido", 0, [](TfrmInscIndividualTela01 &t) { t.edInscricaoIPTU->setText(QStringLiteral("9")); },
         QStringLiteral("Inscrição cadastral não encontrada."), 0, {}},
        {"ZOC pelo CPF com pontos", 3,
         [](TfrmInscIndividualTela01 &t) { Digitar(t.edDocumento, QStringLiteral("123.456.789-01")); }, {}, 2,
         QStringLiteral("(REFERENCIAL_DADOS = 60)")},
        {"ZOC com aspas", 3, [](TfrmInscIndividualTela01 &t) { Digitar(t.edDocumento, QStringLiteral("1'23")); },
         QStringLiteral("Documento não encontrado."), 0, {}},
        {"DAV não inteiro", 4, [](TfrmInscIndividualTela01 &t) { t.edSepultamento->setText(QStringLiteral("7a")); },
         QStringLiteral("Número do sepultamento não encontrado."), 0, {}},
        {"WEXL em minúsculas", 5, [](TfrmInscIndividualTela01 &t) { Digitar(t.edPlaca, QStringLiteral("abc1234")); },
         {}, 4, QStringLiteral("ABC1234")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // All new for each case, so the messages counted below belong to it alone. The controller
        // is declared before the screen, which uses it, and so is destroyed after it.
        TDialogosTeste dialogos;
        TCtrlWinInscricaoIndividual ctrl;
        TfrmInscIndividualTela01 tela(ctrl);
        tela.show();
        // The module is chosen before typing, as a clerk would do; the numbers are positions in
        // the combo box.
        tela.cbModulo->setCurrentIndex(c.modulo);
        c.digitar(tela);
        tela.btnProximo->click();
        if (c.aviso.isEmpty()) {
            // The text after << is evaluated only if the check fails, so first() is not called on
            // the empty list.
            EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();
            EXPECT_EQ(tela.result(), QDialog::Accepted);
            EXPECT_EQ(ctrl.Filtro(), c.filtro);
        } else {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Atenção!!!"));
            EXPECT_EQ(dialogos.mensagens.first().texto, c.aviso);
            EXPECT_TRUE(tela.isVisible());
        }
        EXPECT_EQ(ctrl.AcaoMov(), c.acao);
        // Both cases of module 3 save under the same name, so the picture left is that of the
        // second.
        if (c.modulo == 3)
            Retratar(tela, QStringLiteral("frmInscIndividualTela01"));
    }
    // The person's table is still there with its one row after the document with a quote was
    // searched.
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from ROJ_PESSOA_FISICA")), 1);
}

// Screen 2: a carnê of total 0 is listed, painted, and "&Próximo" stays
// disabled on it; on the other it moves to screen 3.
TEST_P(TelasInscricaoIndividual, Tela2CarneZerado)
{
    // Created first, so it takes row 0, where the screen opens; the payable one, two instalments
    // of 100.00, takes row 1.
    Carne({0}, 0);
    const int normal = Carne({0, 0});
    TDialogosTeste dialogos;
    TCtrlWinInscricaoIndividual ctrl;
    TIdentificacaoInscricao id;
    id.Modulo = QStringLiteral("IPTU");
    id.Inscricao = QStringLiteral("01.001.001");
    ctrl.Identificar(id);
    TfrmInscIndividualTela02 tela(ctrl);
    tela.show();
    // The carnê without value is shown instead of being filtered out, which is why the button has
    // to block it.
    ASSERT_EQ(tela.grdCarnes->model()->rowCount(), 2);
    EXPECT_EQ(tela.lbModulo->text(), QStringLiteral("Módulo: IPTU"));
    EXPECT_FALSE(tela.btnProximo->isEnabled());
    // A valid colour means that the row is painted apart; which colour it is does not matter here.
    EXPECT_TRUE(tela.grdCarnes->CorLinha(tela.grdCarnes->model()->index(0, 0)).isValid());
    tela.acLegenda->trigger();
    EXPECT_TRUE(tela.lbLegenda->isVisible());
    Retratar(tela, QStringLiteral("frmInscIndividualTela02"));
    // Moving to the payable row must enable the button. RefCarne below confirms that this row is
    // the second carnê created.
    tela.grdCarnes->selectRow(1);
    ASSERT_TRUE(tela.btnProximo->isEnabled());
    tela.btnProximo->click();
    EXPECT_EQ(ctrl.RefCarne(), normal);
    EXPECT_EQ(ctrl.AcaoMov(), 3);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Screen 3: the footers; a pending instalment opens the status dialog,
// whose cancel leaves nothing and keeps the screen, whose "Sem Pagamento"
// lets it in; the inscription returns to the carnês.
TEST_P(TelasInscricaoIndividual, Tela3ParcelaPendente)
{
    // The book has to exist before the screen is built, as the screen is expected to show it
    // already chosen.
    const int livro = Livro(1);
    // The middle instalment has status 1, which the dialog shows as "Pendente"; the other two do
    // not raise the question.
    const int carne = Carne({0, 1, 0}, 100.00, 12.50);
    TDialogosTeste dialogos;
    TJanelaProcessoTeste processo;
    // The process dialog is always answered the same way, so the two rounds below differ only in
    // the status dialog.
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    TCtrlWinInscricaoIndividual ctrl;
    NaTela3(ctrl, carne);
    TfrmInscIndividualTela03 tela(ctrl);
    tela.show();
    // The first footer counts instalments, the others add them up: 3 x 100.00 and 3 x 12.50,
    // written with a decimal comma.
    EXPECT_EQ(tela.grdParcelas->TextoRodape(QStringLiteral("PARCELA")), QStringLiteral("3"));
    EXPECT_EQ(tela.grdParcelas->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("300,00"));
    EXPECT_EQ(tela.grdParcelas->TextoRodape(QStringLiteral("VLR_PAGO")), QStringLiteral("37,50"));
    EXPECT_EQ(tela.btnInscrever->text(), QStringLiteral("&Inscrever"));
    EXPECT_EQ(tela.Destino->Livro(), livro);
    Retratar(tela, QStringLiteral("frmInscIndividualTela03"));

    // Cancelling must come first: it leaves the screen open for the second round, whereas a
    // confirmed inscription closes it.
    for (const bool confirmar : {false, true}) {
        SCOPED_TRACE(confirmar ? "Sem Pagamento" : "Cancelar");
        dialogos.respostas.enqueue(true);   // "Deseja realizar a inscrição em dívida ativa?"
        dialogos.respostas.enqueue(true);   // the occurrence without protocol
        QString situacao;
        // Prepared before the click, because the click does not return until the status dialog is
        // closed. The text is copied to a local variable, since the dialog is gone when it is
        // compared.
        QuandoAbrir<TfrmMudaStatusParcela>([&](TfrmMudaStatusParcela *d) {
            situacao = d->edSituacao->text();
            if (!confirmar) {
                d->btnCancelar->click();
                return;
            }
            d->rbSemPagamento->setChecked(true);
            d->btnConfirmar->click();
        });
        tela.btnInscrever->click();
        // Answers that a cancelled round did not use would otherwise be taken by the questions of
        // the next one.
        dialogos.respostas.clear();
        EXPECT_EQ(dialogos.perguntas.first(), QStringLiteral("Deseja realizar a inscrição em dívida ativa?"));
        EXPECT_EQ(situacao, QStringLiteral("Pendente"));
        // The cancelled round must leave no debt at all, not even for the two instalments that
        // needed no question.
        EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA")), confirmar ? 1 : 0);
        EXPECT_EQ(tela.result() == QDialog::Accepted, confirmar);
        dialogos.perguntas.clear();
    }
    // All three instalments went in under the single debt, the pending one included; a detail left
    // over from the cancelled round would show up here.
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_DETALHE")), 3);
    EXPECT_EQ(ctrl.AcaoMov(), 2);
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();
}

// Screen 3's refusals: no book (also for friendly collection, the book list
// hidden), none chosen, and a result worded by its code.
TEST_P(TelasInscricaoIndividual, Tela3Recusas)
{
    // Its only instalment has status 2, which cannot be inscribed; that matters only in the last
    // part, as the earlier refusals come before it.
    const int semValidas = Carne({2});
    TDialogosTeste dialogos;
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    // Set before the controller and the screen exist, so that both start in friendly collection.
    GravarParametroTeste(QStringLiteral("KOLT"), QStringLiteral("NUMLIVOB"), QStringLiteral("1"));
    {
        // In a block of its own, so this controller and screen are gone before the parameter
        // changes back.
        TCtrlWinInscricaoIndividual ctrl;
        NaTela3(ctrl, semValidas);
        TfrmInscIndividualTela03 tela(ctrl);
        tela.show();
        EXPECT_FALSE(tela.Destino->cbLivro->isVisible());
        EXPECT_EQ(tela.btnInscrever->text(), QStringLiteral("&Enviar"));
        EXPECT_EQ(tela.windowTitle(), QStringLiteral("Enviar para Cobrança Amigável"));
        tela.btnInscrever->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Não há livros cadastrados. Impossível realizar a inscrição."));
        // The lack of a book is noticed before the clerk is asked to confirm anything.
        EXPECT_TRUE(dialogos.perguntas.isEmpty());
    }
    GravarParametroTeste(QStringLiteral("KOLT"), QStringLiteral("NUMLIVOB"), QStringLiteral("0"));
    Livro(1);
    // The same dialogs double serves both parts, so the message of the first is cleared before
    // counting again.
    dialogos.mensagens.clear();
    TCtrlWinInscricaoIndividual ctrl;
    NaTela3(ctrl, semValidas);
    TfrmInscIndividualTela03 tela(ctrl);
    tela.show();
    // The screen starts with all instalments included, as the previous test inscribes them without
    // choosing; clearing the box leaves none chosen.
    tela.chkTodas->setChecked(false);
    tela.btnInscrever->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Escolha pelo menos uma parcela."));

    // Now one instalment is chosen, so the run goes ahead, and the refusal comes from its result
    // instead of from the screen's own checks.
    tela.grdParcelas->selectRow(0);
    dialogos.respostas.enqueue(true);
    dialogos.respostas.enqueue(true);
    tela.btnInscrever->click();
    // The earlier warning is still in the list, so the new message is the second and is read with
    // last().
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Inscrição em Dívida Ativa"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Carnê sem parcelas validas para a inscrição na dívida ativa."));
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA")), 0);
}

// Screen 4: the plate's fines with their values; all of them inscribed,
// back to screen 1.
TEST_P(TelasInscricaoIndividual, Tela4Multas)
{
    // The book must be in use by WEXL, the module of the fines, instead of the default IPTU.
    const int livro = Livro(1, QStringLiteral("WEXL"));
    // The first fine has 10 units with half settled: 33.33 / 2 = 16.67. The second has 20 units
    // with nothing settled.
    Dados->MultaValorada(Dono, QStringLiteral("R1"), QDateTime(QDate(2024, 1, 5), QTime(0, 0)), 10, 0.5, 0);
    Dados->MultaValorada(Dono, QStringLiteral("R1"), QDateTime(QDate(2024, 2, 5), QTime(0, 0)), 20, 0, 0);
    TDialogosTeste dialogos;
    TCtrlWinInscricaoIndividual ctrl;
    TIdentificacaoInscricao id;
    id.Modulo = QStringLiteral("WEXL");
    id.Placa = QStringLiteral("ABC1234");
    ctrl.Identificar(id);
    TfrmInscIndividualTela04 tela(ctrl);
    tela.show();
    // The plate is identified without a dash and shown with one.
    EXPECT_EQ(tela.lbPlaca->text(), QStringLiteral("ABC-1234"));
    EXPECT_EQ(tela.lbProprietario->text(), QStringLiteral("Maria Dona"));
    const QAbstractItemModel *multas = tela.grdMultas->model();
    ASSERT_EQ(multas->rowCount(), 2);
    // The edit role gives the value as a number, so the comparison does not depend on how the cell
    // is formatted.
    EXPECT_DOUBLE_EQ(multas->index(0, 4).data(Qt::EditRole).toDouble(), 16.67);
    EXPECT_FALSE(tela.chkTodas->isChecked());
    EXPECT_EQ(tela.chkTodas->text(), QStringLiteral("Inscrever em dívida ativa todas as multas"));
    Retratar(tela, QStringLiteral("frmInscIndividualTela04"));
    // This box starts clear, unlike the one of screen 3, so the test has to tick it to inscribe
    // every fine.
    tela.chkTodas->setChecked(true);
    // One answer is enough here: the check on the questions below finds only the confirmation.
    dialogos.respostas.enqueue(true);
    tela.btnInscrever->click();
    EXPECT_EQ(dialogos.perguntas, QStringList{QStringLiteral("Deseja realizar a inscrição em dívida ativa?")});
    // Two debts, one for each fine, both carrying the key of the book in D002.
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA where D002 = %1").arg(livro)), 2);
    // After fines the wizard goes back to the identification, not to a list of carnês as after
    // instalments.
    EXPECT_EQ(ctrl.AcaoMov(), 0);
    EXPECT_EQ(tela.result(), QDialog::Accepted);
}

// The screens are tested in full against each server, since every test here reads or writes
// through the database.
INSTANTIATE_TEST_SUITE_P(Servidores, TelasInscricaoIndividual, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace telas_teste
} // namespace
