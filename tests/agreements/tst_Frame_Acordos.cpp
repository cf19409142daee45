// The execution screen's agreements frame in a small host offscreen, on
// both servers: the listing grouped by carnê, a posting that brings the
// execution in line, the cancel handing the debts to the host, a redo
// abandoned, and the composition report printed from its page.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "DialogosTeste.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Padrao.h"
#include "Fabricas.h"
#include "Frame_Acordos.h"
#include "GradeKolt.h"
#include "ImprimirCarne.h"
#include "ImprimirCarneEscolha.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "ManutCarneKOLT.h"
#include "ObjetosAcordoKOLT.h"
#include "PaginasPreparadas.h"
#include "PegarPessoa.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tst_frame_acordos_ui {

// The preview keeps the pages it was given.
class TPreviaAnotada : public IJanelasImpressao
{
public:
    // The factory hands out wrappers around this one object, so the pages reach it whichever code
    // asks for the preview. It must be created before the print and must outlive it.
    TPreviaAnotada() { TFabrica<IJanelasImpressao>::Registrar([this] { return std::make_unique<TJanelasImpressaoDe>(*this); }); }
    ~TPreviaAnotada() override { TFabrica<IJanelasImpressao>::Remover(); }
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        // The pages are copied, so the test can count and draw them after the print call is over.
        // A further print replaces them.
        Paginas = paginas;
        ++Vezes;
        return false;
    }
    TPaginasPreparadas Paginas;
    int Vezes = 0;
};

// The host as the process window will hold the frame: it searches, sets
// the execution's data, listens to the two events and hands its edit cycle
// to the frame.
class THostAcordos : public TF_Padrao
{
public:
    // The order matters: the frame is placed, initialised with the manager's flag and carnê type,
    // then switched on, and only then are the events connected. Refreshes therefore counts what
    // happens after construction. Passing false gives a host without the manager's flag.
    explicit THostAcordos(bool gerencia = true)
        : TF_Padrao(QStringLiteral("Processos de Execução"))
    {
        auto *layout = new QVBoxLayout(this);
        Frame = new TFrame_Acordos(this);
        layout->addWidget(Frame);
        Frame->Incializar(gerencia, TTipoCarne::tcExecucao);
        Frame->FrameOn();
        Frame->FOnRefresh = [this] { ++Refreshes; };
        // The debts arrive as a single text separated by commas, and each call adds one entry to
        // the list.
        Frame->FOnUpdate = [this](const QString &dividas) { Atualizadas << dividas; };
        resize(1200, 620);
    }
    // Created with the host as its parent, so Qt deletes it together with the host.
    TFrame_Acordos *Frame = nullptr;
    int Refreshes = 0;
    QStringList Atualizadas;

protected:
    // The base window asks these three when it is about to close: whether something is pending,
    // and then to save or to drop it. All the answers come from the frame, since the host has no
    // edit of its own.
    bool AlteracoesPendentes() const override { return Frame->AlteracoesPendentes(); }
    void SalvarAlteracoes() override { Frame->SalvarAlteracoes(); }
    void DescartarAlteracoes() override { Frame->DescartarAlteracoes(); }
};

// SetUp builds an execution with two debts of 150.00, an agreement over both in three instalments
// of 100.00, and a fee carnê of 30.00 tied to it. The tests open a host, call Pesquisar to load
// the frame, and choose rows by the instalment's reference.
class Frame_AcordosHost : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // The keys have no say over new agreements, so in NovoAcordo the host's flag alone
        // decides.
        FAcessos = std::make_unique<TAcessosTeste>(QStringList{QStringLiteral("KOLT_GERE_BPARC"), QStringLiteral("KOLT_GERE_CAACO"),
                                                               QStringLiteral("KOLT_GERE_ACHONO"), QStringLiteral("KOLT_GERE_GEGQU")});
        TFabrica<IDepositoJudicial>::Registrar([] { return std::make_unique<TDepositoJudicial>(); });
        // Each parameter is deleted and inserted again, which leaves one row with the value 1
        // whatever the database held before.
        for (const char *parametro : {"PROC_ACO", "PROCESSO"}) {
            Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(QLatin1String(parametro)));
            Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                            "values ('KOLT', '%1', '', 'C', 1, 0, '1')")
                                 .arg(QLatin1String(parametro)));
        }
        TDadosTeste dados(AliasPadrao);
        TTransacao transacao(AliasPadrao);
        FDevedor = dados.Pessoa(QStringLiteral("Devedora da Execução"));
        FExecucao = dados.Execucao(5, QStringLiteral("300/2030"), 2030);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2029");
        divida.Devedor = FDevedor;
        divida.Execucao = FExecucao;
        FDivida1 = dados.Divida(divida, 150.00);
        FDivida2 = dados.Divida(divida, 150.00);
        // The first due date is ten days ahead, so the instalments are not overdue on the day of
        // the run.
        const QDate inicio = QDate::currentDate().addDays(10);
        // The amounts agree on both sides: two debts of 150.00 and three instalments of 100.00
        // make 300.00.
        const TAcordoTeste acordo = dados.Acordo({FDivida1, FDivida2}, {100.00, 100.00, 100.00}, 3, 1, inicio);
        FAcordo = acordo.Carne;
        FParcelas = acordo.Parcelas;
        // Two entries of 250.00 and 50.00, again 300.00 in all. They become the two rows expected
        // on the composition page.
        dados.Movimento(QStringLiteral("KOLT"), FAcordo, 1, 250.00);
        dados.Movimento(QStringLiteral("KOLT"), FAcordo, 2, 50.00);
        FHonorarios = dados.CarneHonorarios(FAcordo, 30.00, inicio.addMonths(1));
        transacao.Confirmar();
        // CARNE_ANTERIOR ties the fee carnê to the agreement. The search then lists both, and a
        // change of the responsible person covers both.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1, TIPO_CARNE = 6 where REFERENCIAL = %2")
                             .arg(FAcordo)
                             .arg(FHonorarios));
        Banco().Executar(QStringLiteral("update KOLT_CARNES set TIPO_CARNE = 1, RESPONSAVEL_CARNE = %1 where REFERENCIAL = %2")
                             .arg(FDevedor)
                             .arg(FAcordo));
        // The execution has to point at the agreement for the frame to treat it as already in
        // agreement and keep the new agreement button off.
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = %1 where ID_EXECUCAO = %2").arg(FAcordo).arg(FExecucao));
        Banco().Executar(QStringLiteral("update KOLT_ACORDOS_HISTORICO set ID_EXECUCAO = %1 where REF_ACORDO = %2").arg(FExecucao).arg(FAcordo));
    }
    // Info is put back whole, because SetUp changes the user's code in a global value.
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        FAcessos.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    // The server's suffix keeps the second run from overwriting the pictures of the first.
    QString Imagem(const QString &nome)
    {
        return QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png")));
    }
    // The host's data go into the frame before the search, which receives the first debt, the
    // agreement and the execution. Everything a test does with rows needs this call first.
    void Pesquisar(THostAcordos &host)
    {
        host.Frame->FIdExecucao = FExecucao;
        host.Frame->FDevedor = FDevedor;
        host.Frame->FModulo = QStringLiteral("KOLT");
        host.Frame->StatusExecucaoHost = 1;
        host.Frame->Pesquisar(FDivida1, FAcordo, FExecucao, QDate(2030, 6, 1), 1);
    }
    // Moves the cursor of the frame's own search until the reference matches and leaves it there.
    // The result is -1 when the instalment is not listed, for example when its agreement is
    // cancelled and the cancelled ones are not shown.
    static int Linha(TFrame_Acordos &frame, int parcela)
    {
        TConjuntoDados &carnes = frame.PesqCarne().QueryCarnes();
        for (int i = 0; i < carnes.Quantidade(); ++i) {
            carnes.IrPara(i);
            if (carnes.Valor(QStringLiteral("REFPARCELA")).toInt() == parcela)
                return i;
        }
        return -1;
    }
    // The position is given in the search's rows and the grid translates it. The click is emitted
    // by hand because a selection made by code does not send it.
    static void Selecionar(TFrame_Acordos &frame, int linha)
    {
        frame.grdAcordos->IrParaLinhaOrigem(linha);
        const QModelIndex indice = frame.grdAcordos->currentIndex();
        frame.grdAcordos->selectionModel()->select(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        emit frame.grdAcordos->clicked(indice);
    }
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    int StatusCarne() { return Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(FAcordo)); }

    std::unique_ptr<TAcessosTeste> FAcessos;
    TInfo FInfo;
    int FDevedor = 0, FExecucao = 0, FDivida1 = 0, FDivida2 = 0, FAcordo = 0, FHonorarios = 0;
    QList<int> FParcelas;
};

// The agreement and its fee carnê grouped by carnê, expanded; a posting of
// one instalment brings the execution back to the base debt's status.
TEST_P(Frame_AcordosHost, ListagemEBaixa)
{
    TDialogosEstritos dialogos{false};
    THostAcordos host;
    host.show();
    Pesquisar(host);
    TFrame_Acordos &frame = *host.Frame;
    // Three instalments of the agreement and one of the fee carnê.
    ASSERT_EQ(frame.PesqCarne().QueryCarnes().Quantidade(), 4);
    EXPECT_TRUE(frame.grdAcordos->Agrupada());
    EXPECT_TRUE(frame.btnExpandir->isVisible());
    EXPECT_TRUE(frame.btnRefazer->isEnabled());
    EXPECT_FALSE(frame.btnNovo->isEnabled()) << "the execution is in agreement";

    Selecionar(frame, Linha(frame, FParcelas[0]));
    ASSERT_EQ(frame.Selecionadas(), QStringList{QString::number(FParcelas[0])});
    EXPECT_TRUE(frame.btnBaixar->isEnabled());
    EXPECT_EQ(frame.btnCarne->text(), QStringLiteral("Cancelar Aco&rdo"));
    frame.btnBaixar->click();
    ASSERT_TRUE(frame.Ciclo().Inserindo());
    EXPECT_EQ(frame.edtValor->text(), QStringLiteral("100,00"));
    EXPECT_FALSE(frame.grdAcordos->isEnabled());
    frame.pgcAcordos->setCurrentIndex(1);
    // The page was asked to change to 1 and must have gone back to 0.
    EXPECT_EQ(frame.pgcAcordos->currentIndex(), 0) << "no page change while an instalment is entered";
    // Pending layout and paint events are handled first, so that the picture shows the frame in
    // its current state.
    QCoreApplication::processEvents();
    host.grab().save(Imagem(QStringLiteral("Frame_Acordos_baixa")));

    frame.btnSalvar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração efetuada com sucesso"));
    EXPECT_FALSE(frame.AlteracoesPendentes());
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_PARCELAS where REFERENCIAL = %1").arg(FParcelas[0])), 4);
    // The execution's own row must follow the posting, and the next check looks for exactly one
    // movement written for it.
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(FExecucao)), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_M where CAMPO_CHAVE = %1").arg(FExecucao)), 1);
    // Only a minimum is required, as the number of refreshes during a posting is not part of what
    // is being tested.
    EXPECT_GE(host.Refreshes, 1);
    // the dates show the day alone
    {
        TConjuntoDados &carnes = frame.PesqCarne().QueryCarnes();
        const int linha = Linha(frame, FParcelas[0]);
        // Goes from the search's field to the grid's index and reads the text as displayed, so the
        // date format is what gets tested.
        const auto texto = [&](const char *campo) {
            return frame.grdAcordos->TextoExibido(frame.grdAcordos->IndiceNaGrade(carnes.index(linha, carnes.IndiceCampo(QString::fromLatin1(campo)))));
        };
        // Valor reads the current record, so the set is placed on the row before the expected due
        // date is taken from it.
        carnes.IrPara(linha);
        EXPECT_EQ(texto("VENCIMENTO"), carnes.Valor(QStringLiteral("VENCIMENTO")).toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
        // The payment date is the day of the run, so only its length is checked: dd/MM/yyyy has
        // ten characters, and a time would make it longer.
        EXPECT_EQ(texto("DATA_PAGTO").size(), 10);
    }
    QCoreApplication::processEvents();
    host.grab().save(Imagem(QStringLiteral("Frame_Acordos")));

    // an edit left pending asks before the host closes; "Não" drops it
    Selecionar(frame, Linha(frame, FParcelas[1]));
    frame.btnEditar->click();
    ASSERT_TRUE(frame.Ciclo().Estado() == TEstadoCadastro::Editando);
    EXPECT_TRUE(frame.rbEscolha[1]->isEnabled()) << "an open instalment may be annulled";
    EXPECT_FALSE(frame.rbEscolha[0]->isEnabled());
    // nothing chosen and the due date kept: refused, the edit stays with
    // what was typed, and "Sim" to the closing question keeps the host open
    frame.edtValor->setText(QStringLiteral("77,00"));
    // The refusal must not reload the frame: the typed 77,00, the chosen instalment and the locked
    // grid are all checked after it.
    frame.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("A Data do Vencimento não pode ser menor ou igual ao da Parcela anterior e "
                                                              "nem igual a Parcela selecionada!!!"));
    ASSERT_TRUE(frame.AlteracoesPendentes());
    EXPECT_EQ(frame.edtValor->text(), QStringLiteral("77,00"));
    EXPECT_EQ(frame.Selecionadas(), QStringList{QString::number(FParcelas[1])});
    EXPECT_FALSE(frame.grdAcordos->isEnabled());
    // The answer is queued before the question. "Sim" leads to a save, which is refused again for
    // the same reason, so the host receives false and the edit stays pending.
    dialogos.botoes.enqueue(IDialogos::mrSim);
    EXPECT_FALSE(host.ConfirmarAlteracoesPendentes()) << "a refused save does not let the host close";
    EXPECT_TRUE(frame.AlteracoesPendentes());
    // "Não" drops it
    dialogos.botoes.enqueue(IDialogos::mrNao);
    // Dropping the edit counts as settled, so the host may close. The selection is emptied with
    // it.
    EXPECT_TRUE(host.ConfirmarAlteracoesPendentes());
    ASSERT_FALSE(dialogos.mensagensBotoes.isEmpty());
    EXPECT_EQ(dialogos.mensagensBotoes.last().texto,
              QStringLiteral("Existem alterações não salvas em Processos de Execução. Deseja salvá-las?"));
    EXPECT_FALSE(frame.AlteracoesPendentes());
    EXPECT_TRUE(frame.Selecionadas().isEmpty());

    // a transaction left open refuses the operation
    {
        // The block keeps the transaction open during the click and ends it afterwards. The
        // posting must be refused before the cycle starts, so nothing is left pending.
        TTransacao pendente(AliasPadrao);
        Selecionar(frame, Linha(frame, FParcelas[1]));
        frame.btnBaixar->click();
        EXPECT_FALSE(frame.AlteracoesPendentes());
        EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Validar Transação"));
    }
}

// The cancel hands the host the agreement's debts; a redo abandoned in the
// execution agreement window leaves the agreement as it was.
TEST_P(Frame_AcordosHost, CancelamentoERefazer)
{
    TDialogosEstritos dialogos{false};
    FAcessos = std::make_unique<TAcessosTeste>(QStringList{QStringLiteral("KOLT_GERE_CAACO"), QStringLiteral("KOLT_GERE_ACHONO")});
    THostAcordos host;
    Pesquisar(host);
    TFrame_Acordos &frame = *host.Frame;
    QList<int> dadas;
    // Takes the place of the execution agreement window: it notes the executions it was given and
    // returns false, which the frame takes as abandoned.
    frame.RefazerAcordoExecucaoJanela = [&](const QList<int> &execucoes) {
        dadas = execucoes;
        return false;
    };
    Selecionar(frame, Linha(frame, FParcelas[1]));
    dialogos.respostas.enqueue(true);
    frame.btnRefazer->click();
    EXPECT_EQ(dadas, QList<int>{FExecucao});
    EXPECT_EQ(StatusCarne(), 3);
    // The host is refreshed once even though the redo was abandoned.
    EXPECT_EQ(host.Refreshes, 1);

    // The instalment is looked up and chosen again, since the redo has refreshed the search in
    // between.
    Selecionar(frame, Linha(frame, FParcelas[1]));
    dialogos.respostas.enqueue(true);
    frame.btnCarne->click();
    EXPECT_EQ(StatusCarne(), 6);
    // Both debts come in one text and one call, in the order they were created: "11,12" for debts
    // 11 and 12.
    EXPECT_EQ(host.Atualizadas, QStringList{QStringLiteral("%1,%2").arg(FDivida1).arg(FDivida2)});
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração de status efetuada com sucesso"));

    // shown again among the cancelled ones, the agreement is reactivated
    // with its execution
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = null where ID_EXECUCAO = %1").arg(FExecucao));
    frame.chkCancelados->setChecked(true);
    const int linha = Linha(frame, FParcelas[1]);
    // Until the cancelled agreements are shown the instalment is not in the search, and Linha
    // would give -1.
    ASSERT_GE(linha, 0);
    Selecionar(frame, linha);
    EXPECT_EQ(frame.btnCarne->text(), QStringLiteral("Reativar Aco&rdo"));
    ASSERT_TRUE(frame.btnCarne->isEnabled());
    dialogos.respostas.enqueue(true);
    frame.btnCarne->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração de status efetuada com sucesso"));
    EXPECT_NE(StatusCarne(), 6);
    // ID_CARNE was set to null before the reactivation, so finding the agreement's number here
    // proves that the reactivation wrote it. The coalesce turns a null into 0, which cannot be
    // mistaken for the agreement.
    EXPECT_EQ(Inteiro(QStringLiteral("select coalesce(ID_CARNE, 0) from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(FExecucao)), FAcordo);
}

// The composition page's print previews the composition report of the
// current carnê.
TEST_P(Frame_AcordosHost, ComposicaoImpressa)
{
    TDialogosEstritos dialogos{false};
    // Declared before the host, so the preview is still there for as long as the host can print.
    TPreviaAnotada previa;
    THostAcordos host;
    host.show();
    Pesquisar(host);
    TFrame_Acordos &frame = *host.Frame;
    Selecionar(frame, Linha(frame, FParcelas[0]));
    frame.pgcAcordos->setCurrentIndex(1);
    // Asserted because the frame can refuse a change of page, and the print below belongs to this
    // one.
    ASSERT_EQ(frame.pgcAcordos->currentIndex(), 1);
    // One row for each of the two entries written in SetUp.
    EXPECT_EQ(frame.grdContas->model()->rowCount(), 2);
    frame.btnImprimirComposicao->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << (dialogos.mensagens.isEmpty() ? QString() : dialogos.mensagens.last().texto).toStdString();
    ASSERT_EQ(previa.Vezes, 1);
    ASSERT_GE(previa.Paginas.Quantidade(), 1);
    previa.Paginas.Imagem(0, 100).save(Imagem(QStringLiteral("Frame_Acordos_composicao")));
    host.grab().save(Imagem(QStringLiteral("Frame_Acordos_pagina_composicao")));

    // the register's agreement objects preview the same report
    TObjetosAcordoKOLT objetos;
    // Called without any window, straight on the objects. The count goes to 2, and the pages kept
    // are now those of this second report.
    objetos.ImprimirComposicao(FAcordo, QString());
    EXPECT_EQ(previa.Vezes, 2);
    EXPECT_EQ(previa.Paginas.Quantidade(), 1);
}

// "Imprimir" with "Consulta" chosen previews the agreements grid.
TEST_P(Frame_AcordosHost, ImprimirConsulta)
{
    TDialogosEstritos dialogos{false};
    TFabrica<ICriarImprimirCarne>::RegistrarChamada(&NovoImprimirCarne);
    QList<TImpressaoGrade> impressas;
    // Each print is copied into the list instead of opening a preview, so its heading and rows can
    // be read after the click.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
        [&](QWidget *, const TImpressaoGrade &impressao) { impressas.append(impressao); });
    {
        THostAcordos host;
        host.show();
        Pesquisar(host);
        TFrame_Acordos &frame = *host.Frame;
        Selecionar(frame, Linha(frame, FParcelas[0]));
        ASSERT_TRUE(frame.btnImprimir->isEnabled());
        // Two modal windows open one after the other during a single click, the choice and then
        // the grid's configuration. Both answers must be in place before the click, which only
        // returns once the windows are closed.
        QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *janela) {
            janela->RadioClick(tipoImpressaoConsulta);
            janela->Btn_Imprimir->click();
        });
        QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
        frame.btnImprimir->click();
        EXPECT_TRUE(dialogos.mensagens.isEmpty())
            << (dialogos.mensagens.isEmpty() ? QString() : dialogos.mensagens.last().texto).toStdString();
        ASSERT_EQ(impressas.size(), 1);
        EXPECT_TRUE(impressas[0].Cabecalho.Centro.contains(QStringLiteral("Devedor: ")))
            << impressas[0].Cabecalho.Centro.toStdString();
        EXPECT_FALSE(impressas[0].Linhas.isEmpty());
    }
    // These factories belong to this test alone, and one of them refers to its local list, so they
    // are removed here and not in TearDown.
    TFabrica<IVisualizacaoImpressao>::Remover();
    TFabrica<ICriarImprimirCarne>::Remover();
}

// A new agreement needs the manager's flag or its key, and no deposit
// waiting for its guide; a saved one refreshes the host.
TEST_P(Frame_AcordosHost, NovoAcordo)
{
    TDialogosEstritos dialogos{false};
    {
        THostAcordos host(false);
        Pesquisar(host);
        bool aberta = false;
        // The lambda sets the flag and returns true in one expression, so any call at all would
        // show up in the check that follows.
        host.Frame->AbrirAcordoExecucao = [&](bool) { return aberta = true; };
        host.Frame->BTN_IncluirClick();
        EXPECT_FALSE(aberta);
        EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("O Usuário atual não tem permissão para efetuar acordo !"));
    }
    THostAcordos host;
    Pesquisar(host);
    QList<bool> simulacoes;
    host.Frame->AbrirAcordoExecucao = [&](bool simulacao) {
        simulacoes << simulacao;
        return true;
    };
    // The simulation is allowed although the execution is already in agreement. It passes true to
    // the window, where a real agreement passes false, and the saved result refreshes the host
    // once.
    host.Frame->SimulacaodeAcordo1Click();
    EXPECT_EQ(simulacoes, QList<bool>{true});
    EXPECT_EQ(host.Refreshes, 1);

    // Releases both debts through their execution, so that the only thing left in the way of a new
    // agreement is the deposit inserted next.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 0, D012 = null where ID_EXECUCAO = %1").arg(FExecucao));
    Banco().Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, ST_DEPOSITO_JUDICIAL) "
                                    "values (1, %1, 2)")
                         .arg(FExecucao));
    host.Frame->BTN_IncluirClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é possível fazer Acordo com  Depósito Judicial em Aberto."));
    // Still one entry, the simulation: the refusal came before the window was opened.
    EXPECT_EQ(simulacoes.size(), 1);
    // From status 2 to 1 the deposit no longer holds up the agreement. The next click goes through
    // without a new search, so the deposit is read at each attempt.
    Banco().Executar(QStringLiteral("update KOLT_DEPOSITOS_JUDICIAIS set ST_DEPOSITO_JUDICIAL = 1"));
    host.Frame->BTN_IncluirClick();
    EXPECT_EQ(simulacoes, (QList<bool>{true, false}));
}

// A due date moved on the page: with "Sim" the later open instalments
// follow to the same day; with "Não" a date on the next one is refused.
TEST_P(Frame_AcordosHost, VencimentoPelaTela)
{
    TDialogosEstritos dialogos{false};
    // Fixed dates take the place of those counted from today: 5 March, 5 April and 5 May 2031, so
    // the expected results can be written out.
    for (int i = 0; i < 3; ++i)
        Banco().Executar(QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = '%1' where REFERENCIAL = %2")
                             .arg(QDate(2031, 3 + i, 5).toString(QStringLiteral("yyyy-MM-dd")))
                             .arg(FParcelas[i]));
    THostAcordos host;
    Pesquisar(host);
    TFrame_Acordos &frame = *host.Frame;
    const auto vencimento = [&](int i) {
        return Banco().Valor(QStringLiteral("select VENCIMENTO from KOLT_PARCELAS where REFERENCIAL = %1").arg(FParcelas[i])).toDateTime().date();
    };

    Selecionar(frame, Linha(frame, FParcelas[0]));
    frame.btnEditar->click();
    ASSERT_TRUE(frame.edtVencimento->isEnabled());
    // 5 April is the due date of the second instalment. Without moving the later ones, two
    // instalments would fall on the same day, so the save is refused and the table keeps 5 March.
    MostrarDataNoCampo(frame.edtVencimento, QDate(2031, 4, 5));
    dialogos.respostas.enqueue(false);
    frame.btnSalvar->click();
    EXPECT_TRUE(dialogos.mensagens.last().texto.endsWith(QStringLiteral("sem replicar as alterações nas próximas parcelas!!!")));
    EXPECT_EQ(vencimento(0), QDate(2031, 3, 5));
    // the refused date stays in the field for the clerk to correct
    ASSERT_TRUE(frame.AlteracoesPendentes());
    EXPECT_EQ(DataDoCampo(frame.edtVencimento), QDate(2031, 4, 5));

    MostrarDataNoCampo(frame.edtVencimento, QDate(2031, 3, 9));
    dialogos.respostas.enqueue(true);
    frame.btnSalvar->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja alterar o vencimento das outras parcelas?"));
    // The later instalments take the new day and keep their own month: 5 April becomes 9 April and
    // 5 May becomes 9 May.
    EXPECT_EQ(vencimento(0), QDate(2031, 3, 9));
    EXPECT_EQ(vencimento(1), QDate(2031, 4, 9));
    EXPECT_EQ(vencimento(2), QDate(2031, 5, 9));
    EXPECT_FALSE(frame.AlteracoesPendentes());
}

// The person picker gives one person.
class TPickerPessoa : public IJanelaSelecaoPessoa
{
public:
    explicit TPickerPessoa(int pessoa) : FPessoa(pessoa) {}
    // No window is opened and the request is ignored: the chosen person is filled in and true
    // reports a choice made.
    bool Exibir(const TPedidoSelecaoPessoa &, TEscolhaPessoa &escolha) override
    {
        escolha.Codigo = FPessoa;
        escolha.Nome = QStringLiteral("Responsável Novo");
        return true;
    }

private:
    int FPessoa;
};

// The responsible page shows the agreement's person; a change covers the
// main and the complementary carnê and writes its audit line.
TEST_P(Frame_AcordosHost, TrocaDoResponsavel)
{
    TDialogosEstritos dialogos{false};
    TDadosTeste dados(AliasPadrao);
    const int novo = dados.Pessoa(QStringLiteral("Responsável Novo"));
    // The number is captured by value, and each request to the factory gets a new picker with the
    // same person.
    TFabrica<IJanelaSelecaoPessoa>::Registrar([novo] { return std::make_unique<TPickerPessoa>(novo); });
    THostAcordos host;
    Pesquisar(host);
    TFrame_Acordos &frame = *host.Frame;
    Selecionar(frame, Linha(frame, FParcelas[0]));
    frame.pgcAcordos->setCurrentIndex(5);
    host.show();
    QCoreApplication::processEvents();
    host.grab().save(Imagem(QStringLiteral("Frame_Acordos_responsavel")));
    EXPECT_EQ(frame.Responsavel.Campos[0]->text(), QStringLiteral("Devedora da Execução"));
    // The debtor was created without a document, so the field shows the placeholder.
    EXPECT_EQ(frame.Responsavel.Campos[1]->text(), QStringLiteral("<NÃO DEFINIDO>"));
    ASSERT_TRUE(frame.btnEditarResponsavel->isEnabled());
    dialogos.respostas.enqueue(true);
    frame.btnEditarResponsavel->click();
    TFabrica<IJanelaSelecaoPessoa>::Remover();
    // The agreement and its fee carnê make two. The new person was created in this test and can
    // have no other carnês.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_CARNES where RESPONSAVEL_CARNE = %1").arg(novo)), 2);
    EXPECT_EQ(frame.Responsavel.Campos[0]->text(), QStringLiteral("Responsável Novo"));
    // The audit text must name the carnê, the old person and the new one in this order, each in
    // brackets. QString::arg does not treat %% as an escape, so both signs reach the server, where
    // two wildcards in a row match the same as one.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%%Editou o respons%%' "
                                     "and OCORRENCIA like '%%[%1] de [%2] para [%3]%%'")
                          .arg(FAcordo)
                          .arg(FDevedor)
                          .arg(novo)),
              1);
}

// Every test of this fixture runs once per server, under a name that carries the server.
INSTANTIATE_TEST_SUITE_P(Servidores, Frame_AcordosHost, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tst_frame_acordos_ui
