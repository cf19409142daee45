// The deposit windows offscreen on both servers: the register window's
// amounts as the clerk types them, its save with the guide's due date
// asked and cancelled, and the list window's movements grouped by kind,
// the refusals of a new deposit and of an inactivation.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "frmCadastroDepositoJudicial.h"
#include "frmDepositoJudicial.h"
#include "LeituraPdf.h"
#include "RelatorioLayout.h"
#include "relDepositoJudicial.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// Runs the deposit register window, the deposit list window and the deposit report over real rows
// in a test database, once for each server. SetUp gives each test one process, 515, with a single
// debt of 500 and a cost of 40, and the tests add deposits through the windows' own classes or
// through TDepositoJudicial. What the clerk would see is read back from widgets, from the boxes
// caught by TDialogosTeste, from the PDF text and from KOLT_DEPOSITOS_JUDICIAIS. The global Info
// and the deposit factory are changed in SetUp and put back in TearDown, so SetUp's steps must
// stay paired with it.
class JanelasDepositos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        // The base goes first because the generators and the test rows below already work on its
        // database.
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info is global to the program, so it is copied whole before two of its fields are
        // overwritten; taking the copy later would restore the test user.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        Info.Data = ServerNow().date();
        RegistrarDepositoJudicial();
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                          QStringLiteral("REFERENCIAL"));
        // Built here and not as a plain member, because the fixture's members are constructed
        // before SetUp has prepared the database.
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        processo = dados->Execucao(0, QStringLiteral("515"), 2022);
        TDividaTeste d;
        d.Ano = QStringLiteral("2019");
        d.Ajuizamento = QStringLiteral("S");
        d.Execucao = processo;
        divida = dados->Divida(d, 500);
        // 400 and 100 make up the 500 given to Divida. The report test depends on that sum: 500
        // less a deposit of 120 leaves 380,00.
        dados->Detalhe(divida, 1, 1, {400, 100, QDate(2019, 3, 10)}, 0, 0);
        // A cost of 40 on the process itself, dated before the deposits of 2 May 2022. The
        // register test expects its expenses box enabled with this row in place.
        dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("V"), 0, 22), 40,
                          QDate(2022, 1, 10));
    }
    void TearDown() override
    {
        // Released before the base takes down the database it was built over.
        dados.reset();
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    // The suffix keeps the two servers' pictures apart; with one name the second run would
    // overwrite the first. Pictures are not compared with anything.
    void Capturar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(
            QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
    }
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // As a member, the manage right exists before SetUp and lasts until after TearDown.
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_DEPJU")}};
    TInfo FInfo;
    std::unique_ptr<TDadosTeste> dados;
    int processo = 0;
    int divida = 0;
};

// Calculated, an amount above the maximum leaves the maximum and shows the
// excess as yield; the total is what was typed. With the guide box a
// cancelled due date saves nothing.
TEST_P(JanelasDepositos, CadastroValoresEGuia)
{
    // Declared before the window, so it is destroyed after it and can answer boxes during the
    // window's whole life.
    TDialogosTeste dialogos;
    TfrmCadastroDepositoJudicial janela({TProcessoDepositoJudicial{processo, 0, 0}});
    janela.show();
    EXPECT_FALSE(janela.btnSalvar->isEnabled());
    janela.btnCalcular->click();
    ASSERT_TRUE(janela.btnSalvar->isEnabled());
    const double maximo = janela.Cadastro().ValorMaximo();
    // The amounts below are built from this maximum, and with zero there would be no split between
    // deposit and yield to test.
    ASSERT_GT(maximo, 0);
    EXPECT_TRUE(janela.chkDespesas->isEnabled());

    janela.edtValor->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(maximo + 100, 'f', 2));
    // setText does not emit the signals that come from typing, so the handler is called by hand.
    janela.ValorDigitado();
    EXPECT_EQ(janela.edtValorRendimento->text(), QStringLiteral("100,00"));
    EXPECT_EQ(janela.edtValorRendimentoP->text(), QStringLiteral("100,00"));
    // The yield is part of the total and not added on top: with a maximum of 600 the typed 700,00
    // stays 700,00 and does not become 800,00.
    EXPECT_EQ(janela.edtValorTotal->text(), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(maximo + 100, 'f', 2));
    Capturar(janela, QStringLiteral("frmCadastroDepositoJudicial"));

    janela.chkHonorarios->setChecked(false);
    EXPECT_EQ(janela.edtHonorarios->text(), QStringLiteral("0,00"));

    janela.chkGuia->setChecked(true);
    // An invalid QVariant plays the cancelled input box. It must be queued before the click, since
    // the date is asked while the click is still running.
    dialogos.entradas.enqueue(QVariant());
    janela.btnSalvar->click();
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS")), 0);
    EXPECT_TRUE(janela.isVisible());
}

// The list: a saved deposit's movements grouped by kind add up to the
// deposit; a pending auction refuses a new deposit; an inactivation is
// refused for a process in agreement.
TEST_P(JanelasDepositos, ListaMovimentosEAcoes)
{
    TDialogosTeste dialogos;
    TCadastroDepositoJudicial cadastro({TProcessoDepositoJudicial{processo, 0, 0}});
    cadastro.Calcular(QDate(2022, 5, 2));
    // Half the maximum stays under the limit, so the yield of this deposit is just the 3.5 set on
    // the next line.
    cadastro.DefinirValor(cadastro.ValorMaximo() / 2);
    cadastro.DefinirRendimento(3.5);
    // The false asks for no guide, which is what makes ImprimirGuia answer further down that none
    // was generated.
    cadastro.Salvar(QStringLiteral("Depósito na conta judicial"), false, [](QDate &) { return true; });

    TfrmDepositoJudicial janela({TProcessoDepositoJudicial{processo, 0, 0}}, false);
    janela.show();
    ASSERT_EQ(janela.Lista().Depositos.rowCount(), 1);
    EXPECT_EQ(janela.memObservacoes->toPlainText(), QStringLiteral("Depósito na conta judicial"));
    const double valor = janela.Lista().Depositos.Valor(QStringLiteral("VL_DEPOSITO_JUDICIAL")).toDouble();
    double soma = 0;
    QSet<int> tipos;
    for (int linha = 0; linha < janela.Lista().Movimentos.rowCount(); ++linha) {
        // Valor reads the current row, so without this move the loop would add the first row's
        // amount over and over.
        janela.Lista().Movimentos.IrPara(linha);
        soma += janela.Lista().Movimentos.Valor(QStringLiteral("VL_CONTA")).toDouble();
        tipos.insert(janela.Lista().Movimentos.Valor(QStringLiteral("TP_LANCAMENTO")).toInt());
    }
    // Lets a rounding difference of one cent pass, but not one of two cents.
    EXPECT_NEAR(soma, valor, 0.011);
    EXPECT_TRUE(tipos.contains(0));
    EXPECT_TRUE(tipos.contains(3));
    EXPECT_TRUE(janela.grdMovimentos->Agrupada());
    EXPECT_FALSE(janela.grdMovimentos->TextoRodape(QStringLiteral("VL_CONTA")).isEmpty());
    EXPECT_EQ(janela.Lista().Dividas.rowCount(), 1);
    Capturar(janela, QStringLiteral("frmDepositoJudicial"));

    janela.ImprimirGuia();
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Imprimir Guia"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há guia de depósito judicial gerada!"));

    // A date in 2099 keeps the auction pending whatever day the test runs. The window is already
    // open, so the refusal also shows that the button looks at the process again.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set DT_LEILAO = '2099-01-01' where ID_EXECUCAO = %1").arg(processo));
    janela.btnNovo->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("O Leilão ainda não foi realizado!")))
        << dialogos.mensagens.last().texto.toStdString();

    // Only the second field differs between the windows: 1 is a process in agreement and 3, below,
    // a settled one. The deposit is the same.
    TfrmDepositoJudicial emAcordo({TProcessoDepositoJudicial{processo, 1, 0}}, false);
    emAcordo.btnInativar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Só é permitido inativar depósitos judiciais para processos em aberto ou quitados!"));
    TfrmDepositoJudicial quitado({TProcessoDepositoJudicial{processo, 3, 0}}, false);
    dialogos.respostas.enqueue(true);
    quitado.btnInativar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Depósitos Judicial inativado."));
    // The table holds a single deposit, so the query needs no filter; 0 is the inactive state.
    EXPECT_EQ(Inteiro(QStringLiteral("select ST_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS")), 0);
}

// The report of two processes: each process's header, the composition of
// its own deposits only, and what remains of a debt a deposit paid part of.
TEST_P(JanelasDepositos, RelatorioDeDoisProcessos)
{
    const int outro = dados->Execucao(0, QStringLiteral("616"), 2023);
    TDividaTeste d;
    d.Ano = QStringLiteral("2020");
    d.Ajuizamento = QStringLiteral("S");
    d.Execucao = outro;
    dados->Divida(d, 80);
    // Posts a deposit made of a single movement, each in its own transaction that is confirmed
    // before the lambda returns.
    const auto lancar = [](int execucao, double valor, const TMovimentoDeposito &movimento) {
        TLancamentoDeposito l;
        l.Execucao = execucao;
        l.Data = QDate(2022, 5, 2);
        l.Valor = valor;
        l.Obs = QStringLiteral("Obs %1").arg(execucao);
        l.Movimentos = {movimento};
        TTransacao unidade(AliasPadrao);
        TDepositoJudicial().LancarDepositoJudicial(l);
        unidade.Confirmar();
    };
    lancar(processo, 120, {1, 120, 0});
    lancar(outro, 33, {21, 33, 1});

    // The order of this list is the order of the sections, and the position checks below rely on
    // 515 coming before 616.
    TrelDepositoJudicial relatorio({processo, outro});
    const QString base = QDir(PastaImagensTeste()).filePath(QStringLiteral("relDepositoJudicial") +
                                                           (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    relatorio.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    EXPECT_EQ(texto.count(QStringLiteral("Processo de Execução:")), 2) << texto.toStdString();
    const qsizetype primeiro = texto.indexOf(QStringLiteral("515"));
    const qsizetype segundo = texto.indexOf(QStringLiteral("616"));
    ASSERT_GE(primeiro, 0);
    ASSERT_GT(segundo, primeiro);
    EXPECT_EQ(texto.count(QStringLiteral("33,00")), 2) << texto.toStdString();   // the deposit and its one line
    // indexOf finds the first match, so if that one lies past 616, both matches belong to the
    // second process.
    EXPECT_GT(texto.indexOf(QStringLiteral("33,00")), segundo);
    EXPECT_EQ(texto.count(QStringLiteral("120,00")), 3) << texto.toStdString();  // the deposit, its line, paid
    EXPECT_LT(texto.indexOf(QStringLiteral("120,00")), segundo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Restante")));
    // The remainder of the first process's debt: 500 - 120 = 380.
    EXPECT_TRUE(texto.contains(QStringLiteral("380,00")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasDepositos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
