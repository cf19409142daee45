// The seizure lot window offscreen: a number and year add the process with
// its sub-execution grouped under the number, with the group and grid
// footers; a saved lot appears in the lot list with the preview line of a
// suspended lot, its release flags written from the grid, its status
// dialog, its guide's refusal and its report.

#include "AcessosTeste.h"
#include "AgrupamentoGrade.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "F_Impressao_Carne_Escolha.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "IntermediariaPenhora.h"
#include "JanelaModalTeste.h"
#include "JanelaProcessoTeste.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "ProcessoOcorrencia.h"
#include "RelatorioLayout.h"
#include "frmCadPessoaContribuinte.h"
#include "frmDadosPenhora.h"
#include "frmDepositoJudicial.h"
#include "frmGeraGuiaQuitacaoExec.h"
#include "frmPenhora.h"
#include "relPenhora.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QValidator>

namespace {

// The process dialog: confirmed or not as told, keeping what it was asked.
class penjt_Processo : public TJanelaProcessoTeste
{
public:
    // Padrao reads this at each request, so one test can refuse the process first and accept it
    // later, as GuiaDoLoteEConsulta does.
    bool aceitar = true;

protected:
    // Only Aceito is set; the rest of the answer keeps what TRespostaProcesso starts with. The
    // requests themselves are read by the tests from pedidos, which this class inherits.
    TRespostaProcesso Padrao(const TPedidoProcesso &) override
    {
        TRespostaProcesso resposta;
        resposta.Aceito = aceitar;
        return resposta;
    }
};

// The preview: the texts of the first page it was given.
class penjt_Previas : public IJanelasImpressao
{
public:
    // One entry is added per preview asked for, so the size of the list also tells how many times
    // the code under test printed.
    QStringList textos;

    // The registered lambda holds this object's address and wraps it in a new TJanelasImpressaoDe
    // at each request. The unique_ptr owns the wrapper and not this object, which must therefore
    // outlive any printing that may ask the factory for it.
    penjt_Previas() { TFabrica<IJanelasImpressao>::Registrar([this] { return std::make_unique<TJanelasImpressaoDe>(*this); }); }
    // Taking the registration away here keeps the factory from calling a lambda whose captured
    // address is no longer valid.
    ~penjt_Previas() override { TFabrica<IJanelasImpressao>::Remover(); }

    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        // value(0) gives an empty list when there are no pages, so an empty preview adds an empty
        // text instead of reading out of range. Texts of the page are joined by a bar; a page with
        // a single field gives that field's text alone.
        textos.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        return false;
    }
};

// Fixture of the window's tests. Each test writes its processes and debts with Processo, drives
// TfrmPenhora through its buttons or its methods, and then compares what the window shows with
// what the tables hold, read through Contar. Dialogs are answered from queues or by callbacks that
// have to be prepared before the action that opens them, because that action does not return until
// the dialog is closed.
class JanelaPenhora : public TesteBancoDividas
{
protected:
    // The base set-up comes first; the data writer and the parameters work on the AliasPadrao
    // connection and are created only after it.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        CarregaParametrosModulo();
        ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("OCPENARR"), QStringLiteral("N"));
    }

    // Writes one process of 2023 with a single filed debt of the given value and returns its
    // ID_EXECUCAO. The year is fixed, which is why the tests type "number/2023". Calling it again
    // with the same number and another sub adds a sub-execution: "1234" with 0 and 1 gives two
    // rows that the window groups under 1234/2023.
    int Processo(const QString &numero, int sub, double valor, const QString &cnj = QString())
    {
        const int id = dados->Execucao(0, numero, 2023);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set PR_SUBEXECUCAO = :S, PROCESSO_CNJ = :CNJ where ID_EXECUCAO = :ID"),
                    {{QStringLiteral("S"), sub},
                     {QStringLiteral("CNJ"), cnj.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cnj)},
                     {QStringLiteral("ID"), id}});
        TDividaTeste d;
        d.Ano = QStringLiteral("2020");
        d.Ajuizamento = QStringLiteral("S");
        // The debt is tied to the process by this id. Lots are stored by debt, in
        // KOLT_PENHORA_DETALHE, so a process without one would add no detail row to count.
        d.Execucao = id;
        dados->Divida(d, valor);
        return id;
    }
    // Takes no parameters, so callers put ids into the text with arg(). A null result reads as 0
    // through toInt.
    int Contar(const QString &sql) { return ValorUnicoSQL(AliasPadrao, sql, {}).toInt(); }
    // Gives a path without extension; callers add ".png" or ".pdf". The suffix of the server keeps
    // a run on one database from overwriting the files of the other.
    QString Imagem(const QString &nome)
    {
        return QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    }
    // A lot of the window's processes, saved through the window.
    void SalvarLote(TfrmPenhora &janela, const QString &processo)
    {
        // Calls the window's methods directly instead of clicking. The order matters: Novo opens
        // the composition, the box must hold the text before Adicionar reads it, and Salvar stores
        // what was gathered. Given "10/2023" with a sub-execution, the one call saves a lot of two
        // debts.
        janela.Novo();
        janela.edtProcesso->setText(processo);
        janela.Adicionar();
        janela.Salvar();
    }
    // Goes through the button, unlike SalvarLote, so it also depends on the button being enabled:
    // click() on a disabled button does nothing. It needs a composition already started with
    // btnNovo.
    static void Adicionar(TfrmPenhora &janela, const QString &texto)
    {
        janela.edtProcesso->setText(texto);
        janela.btnAdicionar->click();
    }
    // Triggers the item at that path of the button's menu.
    static void Acionar(QPushButton *botao, const QStringList &caminho)
    {
        // Walks the path one level at a time without showing the menus, so nothing tied to a menu
        // being opened takes place. The ASSERT checks leave only this helper when they fail; the
        // calling test goes on and fails at its own expectations.
        QMenu *menu = botao->menu();
        for (const QString &texto : caminho) {
            ASSERT_NE(menu, nullptr) << texto.toStdString();
            QAction *item = nullptr;
            // The comparison uses the whole text of the action, with any "&" of its shortcut. If
            // two items of a menu had the same text, the last one would be taken.
            for (QAction *acao : menu->actions())
                if (acao->text() == texto)
                    item = acao;
            ASSERT_NE(item, nullptr) << texto.toStdString();
            // The end of the path is recognised by its text and not by its position, so no earlier
            // step may have the same text as the last one.
            if (texto == caminho.last())
                item->trigger();
            else
                menu = item->menu();
        }
    }
    // Deletes before inserting, so the call works whether or not the parameter already has a row
    // and leaves a single one. It writes to the table directly; a window already open sees the
    // value when it next reads the parameter.
    void Parametro(const QString &codigo, const QString &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                                "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // Created in SetUp and not with the fixture, since it needs the base set-up done. GoogleTest
    // builds a new fixture for each test, so nothing is shared between tests.
    std::unique_ptr<TDadosTeste> dados = nullptr;
    // Built with the fixture, so the seizure management key is in place before any test creates
    // its window.
    TAcessosTeste acessos{{QString::fromLatin1(chaveGerenciaPenhora)}};
};

// One box takes a number and year (the process with its sub-executions) or
// a CNJ number, bare or masked (that process only); the footers and the
// requested value follow a removal; a number already used in the year
// refuses the save and keeps the composition.
TEST_P(JanelaPenhora, ComposicaoPelaCaixaUnica)
{
    // The two rows of 1234 differ in their sub-execution, and only sub 0 has a CNJ number. That is
    // what lets the test tell a search by number, which brings both, from one by CNJ, which brings
    // one.
    Processo(QStringLiteral("1234"), 0, 1000, QStringLiteral("00000011220238260002"));
    Processo(QStringLiteral("1234"), 1, 800);
    Processo(QStringLiteral("99"), 0, 300, QStringLiteral("12345671220238260001"));
    TDialogosTeste dialogos;

    TfrmPenhora janela;
    janela.btnNovo->click();
    ASSERT_EQ(janela.pgcPaginas->currentIndex(), 1);
    struct TTexto {
        const char *texto;
        QValidator::State estado;
    };
    // The masked CNJ number is complete as typed, while the same twenty digits bare are only
    // Intermediate: allowed in the box but not yet in final form. A letter is refused outright.
    for (const TTexto &t : {TTexto{"1234/2023", QValidator::Acceptable}, TTexto{"1234567-12.2023.8.26.0001", QValidator::Acceptable},
                            TTexto{"12345671220238260001", QValidator::Intermediate}, TTexto{"12a", QValidator::Invalid}}) {
        // validate takes the text and the cursor by reference and may change them, so each case
        // passes copies of its own.
        QString texto = QString::fromLatin1(t.texto);
        int posicao = 0;
        EXPECT_EQ(janela.edtProcesso->validator()->validate(texto, posicao), t.estado) << t.texto;
    }
    Adicionar(janela, QStringLiteral("1234/2023"));
    EXPECT_EQ(janela.Processos.Quantidade(), 2);
    // Without its mask this is 12345671220238260001, the number stored for process 99. The footer
    // then adds 1000 + 800 + 300 = 2.100,00.
    Adicionar(janela, QStringLiteral("1234567-12.2023.8.26.0001"));
    ASSERT_EQ(janela.Processos.Quantidade(), 3);
    EXPECT_EQ(janela.grdProcessos->TextoRodape(QStringLiteral("VL_EXECUCAO")), QStringLiteral("Total R$ 2.100,00"));
    janela.grab().save(Imagem(QStringLiteral("janela_penhora")) + QStringLiteral(".png"));
    // The same number again brings a message and leaves the three rows as they were; processes are
    // not repeated in a composition.
    Adicionar(janela, QStringLiteral("1234/2023"));
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Processo de execução já adicionado."));
    EXPECT_EQ(janela.Processos.Quantidade(), 3);

    // The menu item removes the current row, so the dataset is placed on process 99 first. What is
    // left is 2100 - 300 = 1.800,00.
    janela.Processos.Localizar(QStringLiteral("PROCESSO"), QStringLiteral("99/2023"));
    Acionar(janela.btnRemover, {QStringLiteral("Processo de execução selecionado")});
    EXPECT_EQ(janela.Processos.Quantidade(), 2);
    EXPECT_EQ(janela.grdProcessos->TextoRodape(QStringLiteral("VL_EXECUCAO")), QStringLiteral("Total R$ 1.800,00"));
    // Row 0 of the grouped grid is the heading of group 1234, not a process. As this is the only
    // group left, its total equals the footer of the grid.
    ASSERT_TRUE(janela.grdProcessos->LinhaDeGrupo(0));
    EXPECT_EQ(janela.grdProcessos->ModeloAgrupado()->TextoResumoGrupo(0, janela.Processos.IndiceCampo(QStringLiteral("VL_EXECUCAO"))),
              QStringLiteral("Total do Processo R$ 1.800,00"));
    EXPECT_DOUBLE_EQ(janela.edtValor->value(), 1800);

    // The confirmation is queued before the click because the question is asked and answered
    // inside it.
    dialogos.respostas.enqueue(true);
    Acionar(janela.btnRemover, {QStringLiteral("Limpar todos")});
    EXPECT_TRUE(janela.Composicao.Vazia());
    // The bare CNJ number brings in sub-execution 0 alone, with 1000, where "1234/2023" brought
    // both rows and 1800.
    Adicionar(janela, QStringLiteral("00000011220238260002"));
    ASSERT_EQ(janela.Processos.Quantidade(), 1);
    EXPECT_EQ(janela.Processos.Valor(QStringLiteral("PR_SUBEXECUCAO")).toInt(), 0);
    EXPECT_DOUBLE_EQ(janela.edtValor->value(), 1000);

    // NovoIdPenhora spends a number, so the window will draw the one after it. If the call returns
    // 7, the window takes 8: the row written below already uses NR_PENHORA 8 in the year shown in
    // the window, and its id of 1008 stays clear of the ids drawn next.
    const int proximo = NovoIdPenhora() + 1;
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                                            "values (:ID, :NR, :ANO, 1, 0)"),
                {{QStringLiteral("ID"), proximo + 1000}, {QStringLiteral("NR"), proximo},
                 {QStringLiteral("ANO"), janela.edtAno->value()}});
    janela.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Número / Ano já utilizado!"));
    EXPECT_EQ(janela.Processos.Quantidade(), 1);
    // The refusal must come before any detail is written; a count above zero would mean that part
    // of the lot was stored.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE")), 0);

    // The refused save spent its number; the next one is saved.
    janela.btnSalvar->click();
    EXPECT_TRUE(janela.Composicao.Vazia());
    EXPECT_EQ(janela.pgcPaginas->currentIndex(), 0);
    // With the numbers above, the refused save used 8 and this one gets 9. The page is back to the
    // list and the new lot is the current row.
    EXPECT_EQ(janela.Lotes.Valor(QStringLiteral("NR_PENHORA")).toInt(), proximo + 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE")), 1);
}

// A suspended lot past its date shows the expired preview line, an open
// one none; the guide flag turned in the grid and the agreement flags set
// from their header box are written at once.
TEST_P(JanelaPenhora, PreviaELiberacoes)
{
    // Number 10 has a sub-execution, so its lot will hold two debts, against one for number 11.
    // The two debts are needed further down to tell one row turned in the grid from all rows set
    // by the header box.
    Processo(QStringLiteral("10"), 0, 100);
    Processo(QStringLiteral("10"), 1, 50);
    Processo(QStringLiteral("11"), 0, 70);
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    SalvarLote(janela, QStringLiteral("10/2023"));
    SalvarLote(janela, QStringLiteral("11/2023"));
    // The smallest id belongs to the lot saved first, that of process 10. The change is made
    // behind the window's back and reaches it when ticking the status box reloads the list.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set ST_PENHORA = 3, DT_ENCERRAMENTO = :FIM "
                                            "where ID_PENHORA = (select min(ID_PENHORA) from KOLT_PENHORA)"),
                {{QStringLiteral("FIM"), QDate(2020, 2, 3)}});
    janela.chkSuspensas->setChecked(true);
    ASSERT_EQ(janela.Lotes.Quantidade(), 2);
    // The list runs from newest to oldest, so row 0 is the open lot of process 11 and row 1 the
    // suspended lot of process 10.
    EXPECT_EQ(janela.grdLotes->TextoPrevia(0), QString());
    EXPECT_EQ(janela.grdLotes->TextoPrevia(1), QStringLiteral("   Suspensão expirou em 03/02/2020"));

    // Unchecking every status keeps the last one.
    janela.chkAbertas->setChecked(false);
    janela.chkSuspensas->setChecked(false);
    EXPECT_TRUE(janela.chkSuspensas->isChecked());
    // Only the suspended lot remains, which shows that the box really kept its effect on the list
    // and not just its tick.
    EXPECT_EQ(janela.Lotes.Quantidade(), 1);
    janela.chkAbertas->setChecked(true);

    janela.Lotes.IrPara(1);
    ASSERT_EQ(janela.Dividas.Quantidade(), 2);
    const int lote = janela.Lotes.Valor(QStringLiteral("ID_PENHORA")).toInt();
    const QModelIndex guia = janela.Dividas.index(0, janela.Dividas.IndiceCampo(QStringLiteral("LIBERAR_GUIA")));
    // Writes through the model with EditRole, the path an edit in the grid takes. The count below
    // finds the flag in the table without any save being called.
    ASSERT_TRUE(janela.Dividas.setData(guia, 1, Qt::EditRole));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE where ID_PENHORA = %1 and LIBERAR_GUIA = 1")
                         .arg(lote)),
              1);
    // Back in browsing state, so no edit is left pending that a later move could post or lose.
    EXPECT_EQ(janela.Dividas.Estado(), TEstadoDados::Navegacao);
    // The header box writes every debt of the lot, hence 2 here against the 1 of the single cell
    // above. The loaded rows must follow too, as the check on LIBERAR_ACORDO shows.
    janela.chkAcordoTodas->click();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE where ID_PENHORA = %1 and LIBERAR_ACORDO = 1")
                         .arg(lote)),
              2);
    EXPECT_EQ(janela.Dividas.Valor(QStringLiteral("LIBERAR_ACORDO")).toInt(), 1);
    janela.resize(900, 600);
    janela.grab().save(Imagem(QStringLiteral("janela_penhora_lotes")) + QStringLiteral(".png"));

    // Without the account the guide is refused before anything is asked.
    janela.Lotes.IrPara(0);
    janela.GerarGuia();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Para gerar guia é necessário \ndefinir uma conta no parâmetro CNTGQPNH."));
}

// Closing asks its date (not before today) and value: an earlier date is
// refused in the dialog, today's with 0,01 closes the lot.
TEST_P(JanelaPenhora, EncerrarPelaJanelaDeDados)
{
    Processo(QStringLiteral("20"), 0, 100);
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    SalvarLote(janela, QStringLiteral("20/2023"));
    ASSERT_EQ(janela.Lotes.Quantidade(), 1);
    // Today comes from ServerNow, so the limit under test does not depend on a separate reading of
    // the local clock.
    const QDate hoje = ServerNow().date();
    bool recusou = false;
    // Queued before MudarStatus, which blocks in the modal dialog; the event loop of that dialog
    // is what runs this. The local dados hides the fixture's member of the same name, and a failed
    // ASSERT leaves only the lambda.
    QTimer::singleShot(0, [&] {
        auto *dados = qobject_cast<TfrmDadosPenhora *>(QApplication::activeModalWidget());
        ASSERT_NE(dados, nullptr);
        EXPECT_EQ(dados->windowTitle(), QStringLiteral("Encerrar Penhora"));
        EXPECT_DOUBLE_EQ(dados->edtValor->value(), 0.01);
        dados->grab().save(Imagem(QStringLiteral("dados_penhora")) + QStringLiteral(".png"));
        MostrarDataNoCampo(dados->edtData, hoje.addDays(-1));
        dados->btnConfirmar->click();
        // Judged while the dialog is still open: a refusal gives a message and keeps it visible,
        // so the same dialog can then be confirmed with today's date.
        recusou = dados->isVisible() && !dialogos.mensagens.isEmpty();
        MostrarDataNoCampo(dados->edtData, hoje);
        dados->btnConfirmar->click();
    });
    // Returns only after the dialog is closed, so the result of the lambda is ready for the checks
    // that follow.
    janela.MudarStatus(penhoraEncerrada);
    EXPECT_TRUE(recusou);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ST_PENHORA = 2 and VL_PENHORA = 0.01")), 1);
}

// "Registros listados" with open and suspended lots prints both kinds
// named in its title, each lot followed by its own debts only, the seized
// value only for a closed lot.
TEST_P(JanelaPenhora, RelatorioDosListados)
{
    // The ids are kept to find the lots later through their debts. Each value repeats its own
    // digit, so 111,11, 222,22 and 333,33 can be told apart in the text of the PDF.
    const int a = Processo(QStringLiteral("30"), 0, 111.11);
    const int b = Processo(QStringLiteral("31"), 0, 222.22);
    Processo(QStringLiteral("32"), 0, 333.33);
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    SalvarLote(janela, QStringLiteral("30/2023"));
    SalvarLote(janela, QStringLiteral("31/2023"));
    SalvarLote(janela, QStringLiteral("32/2023"));
    // Reaches the lot from the process: the detail rows give the debt, and the debt gives its
    // execution. This way the test does not need to know the ids the window drew.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set ST_PENHORA = 3, DT_ENCERRAMENTO = :FIM where ID_PENHORA in "
                                            "(select D.ID_PENHORA from KOLT_PENHORA_DETALHE D join KOLT_LDIVIDA L "
                                            "on L.D000 = D.ID_DIVIDA where L.ID_EXECUCAO = :B)"),
                {{QStringLiteral("FIM"), QDate(2030, 1, 1)}, {QStringLiteral("B"), b}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set ST_PENHORA = 2, VL_PENHORA = 987.65 where ID_PENHORA in "
                                            "(select D.ID_PENHORA from KOLT_PENHORA_DETALHE D join KOLT_LDIVIDA L "
                                            "on L.D000 = D.ID_DIVIDA where L.ID_EXECUCAO = :A)"),
                {{QStringLiteral("A"), a}});
    janela.chkSuspensas->setChecked(true);
    // Open and suspended are ticked but closed is not, so the lot of process 30 stays out: two
    // lots of the three.
    ASSERT_EQ(janela.Lotes.Quantidade(), 2);
    EXPECT_EQ(janela.TituloListados(), QStringLiteral("Penhoras / Arrestos Abertas / Suspensas"));

    // The report receives the window's own filter and title, so it has to print the same selection
    // as the list.
    TrelPenhora relatorio(janela.Filtro(), janela.TituloListados());
    const QString base = Imagem(QStringLiteral("relPenhora"));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Penhoras / Arrestos Abertas / Suspensas"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("111,11"))) << texto.toStdString();
    // The title also contains "Aberta" and "Suspensa", inside "Abertas / Suspensas". Searching
    // from the column heading on skips it and finds the status of the lots themselves.
    const qsizetype corpo = texto.indexOf(QStringLiteral("Número / Ano"));
    const qsizetype suspensa = texto.indexOf(QStringLiteral("Suspensa"), corpo);
    const qsizetype aberta = texto.indexOf(QStringLiteral("Aberta"), corpo);
    ASSERT_GE(suspensa, 0);
    ASSERT_GE(aberta, 0);
    // Newest first: the open lot (32) and its debt, then the suspended one.
    EXPECT_LT(aberta, texto.indexOf(QStringLiteral("333,33")));
    EXPECT_LT(texto.indexOf(QStringLiteral("333,33")), suspensa);
    EXPECT_GT(texto.indexOf(QStringLiteral("222,22")), suspensa);
    EXPECT_EQ(texto.count(QStringLiteral("R$ 333,33")), 2) << texto.toStdString();   // requested and in seizure

    // The closed lot alone prints its seized value.
    TFiltroLotesPenhora encerradas;
    // The filter is built by hand, so this report does not depend on the boxes ticked in the
    // window.
    encerradas.Status = {penhoraEncerrada};
    TrelPenhora fechado(encerradas, QStringLiteral("Encerradas"));
    fechado.Relatorio().SalvarPDF(base + QStringLiteral("_encerrada.pdf"));
    EXPECT_TRUE(TextoDoPdf(base + QStringLiteral("_encerrada.pdf")).contains(QStringLiteral("R$ 987,65")));
    // Here texto is still the first report, which must not show the value of a lot it does not
    // list.
    EXPECT_FALSE(texto.contains(QStringLiteral("987,65")));
}

// The batch seizure asks its choices, seizes what it can and shows its
// log; cancelling the choices seizes nothing.
TEST_P(JanelaPenhora, PenhoraEmLoteComLog)
{
    Processo(QStringLiteral("50"), 0, 100, QStringLiteral("11111111111111111111"));
    TDialogosTeste dialogos;
    // Has to be queued before PenhorarProcesso, whose dialog blocks until this callback confirms
    // it.
    QTimer::singleShot(0, [] {
        auto *dados = qobject_cast<TfrmDadosPenhora *>(QApplication::activeModalWidget());
        ASSERT_NE(dados, nullptr);
        // The projection comes ticked. Unticking it below is what makes the later count of
        // projections zero.
        EXPECT_TRUE(dados->chkProjetar->isChecked());
        dados->cbxTipo->setCurrentIndex(1);
        dados->chkProjetar->setChecked(false);
        dados->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("dados_penhora_lote.png")));
        dados->btnConfirmar->click();
    });
    // The first item is the process written above and "999" matches none. Both get a line in the
    // log, so an item that cannot be seized is reported without stopping the other.
    const QList<TItemPenhoraLote> itens{{QStringLiteral("11111111111111111111"), -1}, {QStringLiteral("999"), -1}};
    ASSERT_TRUE(TfrmPenhora::PenhorarProcesso(itens, nullptr));
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().titulo, QStringLiteral("Log de penhoras / arrestos em lote"));
    ASSERT_EQ(dialogos.alertas.first().linhas.size(), 2);
    EXPECT_EQ(dialogos.alertas.first().linhas.at(0).at(3).toString(),
              QStringLiteral("Penhora / arresto adicionado para o processo de execução."));
    // Index 1 chosen in the type box is stored as TP_PENHORA 1.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where TP_PENHORA = 1")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_PROJECAO")), 0);

    // Closing the dialog without confirming makes the call return false, and the number of alerts
    // stays at 1 because no log is shown.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(TfrmPenhora::PenhorarProcesso(itens, nullptr));
    EXPECT_EQ(dialogos.alertas.size(), 1);
}

// The payoff guide window lists the inscription's processes with their
// open debts and sums; a past due date typed is put back to today; a debt
// of an open lot blocked for guides stops the guide and is listed.
TEST_P(JanelaPenhora, GuiaDeQuitacaoDosProcessos)
{
    // One record serves as a model for several debts: the process is changed between calls and the
    // other fields stay as set here.
    TDividaTeste d;
    d.Ano = QStringLiteral("2020");
    d.Ajuizamento = QStringLiteral("S");
    d.Inscricao = QStringLiteral("0101");
    d.Execucao = Processo(QStringLiteral("40"), 0, 0);
    // Processo has already written a debt of its own, without this inscription. It is removed so
    // that only the debts added from d count.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LDIVIDA where ID_EXECUCAO = :E"), {{QStringLiteral("E"), d.Execucao}});
    // The id is kept because this is the debt that will be blocked and must be named in the
    // refusal.
    const int bloqueada = dados->Divida(d, 400);
    dados->Divida(d, 100);
    d.Execucao = Processo(QStringLiteral("41"), 0, 0);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LDIVIDA where ID_EXECUCAO = :E"), {{QStringLiteral("E"), d.Execucao}});
    // Inscription 0101 now has 400 + 100 in process 40 and 250 in process 41, the 750,00 expected
    // in both footers.
    dados->Divida(d, 250);
    d.Inscricao = QStringLiteral("0202");
    // Processo builds its debt from a record of its own, so the 999 does not fall under 0101; the
    // two processes and the 750,00 would change if it were listed.
    d.Execucao = Processo(QStringLiteral("42"), 0, 999);
    const int lote = NovoIdPenhora();
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                                            "values (:ID, :ID, 2024, 0, 0)"),
                {{QStringLiteral("ID"), lote}});
    // LIBERAR_GUIA 0 is what blocks the guide for this debt. The lot is written by SQL because the
    // test uses the guide window alone, without the seizure window.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO, LIBERAR_GUIA) "
                                            "values (:ID, :D, 0, 0)"),
                {{QStringLiteral("ID"), lote}, {QStringLiteral("D"), bloqueada}});
    TDialogosTeste dialogos;

    TfrmGeraGuiaQuitacaoExec janela;
    janela.Abrir(QStringLiteral("0101"));
    ASSERT_EQ(janela.Processos.Quantidade(), 2);
    // Opening the window selects every process it lists, so generating without touching the grid
    // covers both.
    EXPECT_EQ(janela.Selecionados().size(), 2);
    EXPECT_EQ(janela.Dividas.Quantidade(), 3);
    EXPECT_EQ(janela.grdProcessos->TextoRodape(QStringLiteral("VL_ATUALIZADO")), QStringLiteral("750,00"));
    EXPECT_EQ(janela.grdDividas->TextoRodape(QStringLiteral("D010")), QStringLiteral("750,00"));
    janela.grab().save(Imagem(QStringLiteral("guia_quitacao_exec")) + QStringLiteral(".png"));

    const QDate hoje = ServerNow().date();
    MostrarDataNoCampo(janela.edtVencimento, hoje.addDays(-2));
    // The handler is called directly after the date is shown in the field, standing for the end of
    // typing.
    janela.VencimentoDigitado();
    EXPECT_EQ(DataDoCampo(janela.edtVencimento), hoje);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("A Data não pode ser menor que %1.").arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));

    // Counted before and compared after, so the check holds whatever rows the table already had.
    const int guias = Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS"));
    janela.Gerar();
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().titulo, QStringLiteral("Validação de Guia"));
    ASSERT_EQ(dialogos.alertas.first().linhas.size(), 1);
    // Column 2 of the listed line holds the id of the debt, and the one line shows that the debts
    // not blocked are left out.
    EXPECT_EQ(dialogos.alertas.first().linhas.first().at(2).toInt(), bloqueada);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS")), guias);

    // With nothing selected the refusal is a plain message, asked for before any debt is looked
    // at.
    janela.grdProcessos->clearSelection();
    janela.Gerar();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Selecione um processo de execução para gerar a guia!"));
}

// "Guias" > "Gerar" over an open lot: refused without the account; then
// the due date and value asked, the process asked, and a guide of 1.500,00
// over processes of 1.000,00 and 800,00 recorded as deposits of 1.000,00
// and 500,00; "Consultar" lists them in the seizure form.
TEST_P(JanelaPenhora, GuiaDoLoteEConsulta)
{
    // The ids are needed at the end to check which process each deposit was recorded for, and in
    // which order.
    const int primeiro = Processo(QStringLiteral("75"), 0, 1000);
    const int segundo = Processo(QStringLiteral("76"), 0, 800);
    TDialogosTeste dialogos;
    penjt_Processo processo;
    TfrmPenhora janela;
    janela.btnNovo->click();
    // Both processes go into the same lot; SalvarLote would make one lot for each.
    Adicionar(janela, QStringLiteral("75/2023"));
    Adicionar(janela, QStringLiteral("76/2023"));
    janela.btnSalvar->click();
    ASSERT_EQ(janela.Lotes.Quantidade(), 1);
    const int lote = janela.Lotes.Valor(QStringLiteral("ID_PENHORA")).toInt();

    Acionar(janela.btnOpcoes, {QStringLiteral("Guias"), QStringLiteral("Gerar")});
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Para gerar guia é necessário \ndefinir uma conta no parâmetro CNTGQPNH."));
    // The account is checked first: the process dialog was not even requested.
    EXPECT_TRUE(processo.pedidos.isEmpty());

    Parametro(QStringLiteral("CNTGQPNH"), QStringLiteral("4321"));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                      QStringLiteral("REFERENCIAL"));
    const QDate vencimento = ServerNow().date().addDays(10);
    // The callback is armed again before each attempt, since each one opens a new dialog. The
    // limit shown is the sum of the lot, 1000 + 800 = 1.800,00, and the 1500 typed stays under it.
    const auto responder = [&] {
        QuandoAbrir<TfrmDadosPenhora>([vencimento](TfrmDadosPenhora *dados) {
            EXPECT_EQ(dados->windowTitle(), QStringLiteral("Gerar Guia"));
            EXPECT_TRUE(dados->lblMaximo->text().endsWith(QStringLiteral("R$ 1.800,00"))) << dados->lblMaximo->text().toStdString();
            MostrarDataNoCampo(dados->edtData, vencimento);
            dados->edtValor->setValue(1500);
            dados->btnConfirmar->click();
        });
    };
    // The process not given: nothing is written.
    processo.aceitar = false;
    responder();
    Acionar(janela.btnOpcoes, {QStringLiteral("Guias"), QStringLiteral("Gerar")});
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Geração de guia cancelada pelo usuário."));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS")), 0);

    processo.aceitar = true;
    responder();
    Acionar(janela.btnOpcoes, {QStringLiteral("Guias"), QStringLiteral("Gerar")});
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Guia gerada com sucesso!"));
    // Two requests: the one cancelled and the one accepted. The first attempt, refused for want of
    // the account, made none.
    ASSERT_EQ(processo.pedidos.size(), 2);
    EXPECT_TRUE(processo.pedidos.last().Obrigatorio);
    EXPECT_EQ(processo.pedidos.last().Assunto, 138);
    TConsulta depositos(AliasPadrao);
    // Ordered by the deposit id, so the list below also checks the order in which the deposits
    // were recorded.
    depositos.Preparar(QStringLiteral("select ID_EXECUCAO, VL_DEPOSITO_JUDICIAL, ID_PENHORA from KOLT_DEPOSITOS_JUDICIAIS "
                                      "order by ID_DEPOSITO_JUDICIAL"));
    depositos.Executar();
    QList<QPair<int, double>> gravados;
    while (depositos.Proximo()) {
        EXPECT_EQ(depositos.Valor(2).toInt(), lote);
        gravados.append({depositos.Valor(0).toInt(), depositos.Valor(1).toDouble()});
    }
    // The guide is spread in the order of the processes: the first takes its full 1000, and the
    // remaining 500 of the 1500 go to the second, short of its 800.
    EXPECT_EQ(gravados, (QList<QPair<int, double>>{{primeiro, 1000}, {segundo, 500}}));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS where VALOR = 1500")), 1);
    // The list is refreshed after the guide but stays on the same lot, which now shows that it has
    // one.
    EXPECT_EQ(janela.Lotes.Valor(QStringLiteral("ID_PENHORA")).toInt(), lote);
    EXPECT_EQ(janela.Lotes.Valor(QStringLiteral("GUIA_GERADA")).toString(), QStringLiteral("Sim"));

    // Both start with values that fail the checks below, so the test cannot pass if the form never
    // opens.
    int listados = -1;
    bool cadastra = true;
    QuandoAbrir<TfrmDepositoJudicial>([&](TfrmDepositoJudicial *consulta) {
        listados = consulta->grdDepositos->model()->rowCount();
        cadastra = consulta->btnNovo->isVisibleTo(consulta) && consulta->btnNovo->isEnabled();
        consulta->grab().save(Imagem(QStringLiteral("penhora_guias_consulta")) + QStringLiteral(".png"));
        // Without this the form would stay open and the menu action would not return.
        consulta->btnFechar->click();
    });
    Acionar(janela.btnOpcoes, {QStringLiteral("Guias"), QStringLiteral("Consultar")});
    EXPECT_EQ(listados, 2);
    EXPECT_FALSE(cadastra);
}

// "Filtrar" checks what it is given and lists the lots holding a debt of
// the number and year, of the CNJ number, of the inscription in its module
// or of the debtor picked with the typed name; the read-only observations
// follow the selected lot.
TEST_P(JanelaPenhora, FiltrosEDevedor)
{
    const int maria = 901;
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (901, '11144477735')"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA) "
                                            "values (901, 2, 'MARIA DA SILVA', 901)"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) values (901, 1, 10)"), {});
    const int daMaria = Processo(QStringLiteral("60"), 0, 100);
    // D011 receives the id of the debtor, which is how the filter by the picked person finds this
    // lot.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D011 = :P where ID_EXECUCAO = :E"),
                {{QStringLiteral("P"), maria}, {QStringLiteral("E"), daMaria}});
    const int comCnj = Processo(QStringLiteral("61"), 0, 200, QStringLiteral("12345671220238260001"));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D019 = '0101', D001 = 'IPTU' where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), comCnj}});
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    janela.btnNovo->click();
    // Only this lot gets an observation. SalvarLote writes none for the second, so the box must
    // become empty when that lot is selected.
    janela.edtObservacao->setText(QStringLiteral("Penhora no rosto dos autos"));
    Adicionar(janela, QStringLiteral("60/2023"));
    janela.btnSalvar->click();
    SalvarLote(janela, QStringLiteral("61/2023"));
    ASSERT_EQ(janela.Lotes.Quantidade(), 2);
    // Reads the lot numbers row by row in the order listed, so comparing two results checks the
    // order as well as the contents.
    const auto listados = [&janela] {
        QStringList numeros;
        for (int i = 0; i < janela.Lotes.Quantidade(); ++i)
            numeros.append(janela.Lotes.index(i, janela.Lotes.IndiceCampo(QStringLiteral("NR_PENHORA"))).data().toString());
        return numeros;
    };
    const QStringList todos = listados();
    // Newest first: the last number is the lot of process 60, saved first, and the first number is
    // that of process 61.
    const QString loteMaria = todos.last();

    // The kind is chosen before the text, because it decides how the text is checked and shown.
    const auto filtrar = [&](int por, const QString &texto) {
        janela.cbxFiltrarPor->setCurrentIndex(por);
        janela.edtFiltro->setText(texto);
        janela.btnFiltrar->click();
    };
    struct TRecusa {
        int por;
        const char *texto;
        const char *mensagem;
    };
    // One refusal for each rule: a process number without its year, a debtor typed but not picked,
    // and an empty text.
    for (const TRecusa &r : {TRecusa{3, "60", "Formato do processo informado é inválido!"},
                             TRecusa{2, "MARIA", "Devedor não selecionado!"},
                             TRecusa{1, "", "Não há conteúdo informado para realizar o filtro!"}}) {
        SCOPED_TRACE(r.mensagem);
        // Cleared at each case, so the count of one proves that this case gave exactly one
        // message.
        dialogos.mensagens.clear();
        filtrar(r.por, QString::fromUtf8(r.texto));
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Validar Filtro"));
        EXPECT_TRUE(dialogos.mensagens.first().texto.contains(QString::fromUtf8(r.mensagem)))
            << dialogos.mensagens.first().texto.toStdString();
        EXPECT_EQ(listados(), todos);
    }

    filtrar(3, QStringLiteral("60/2023"));
    EXPECT_EQ(listados(), QStringList{loteMaria});
    EXPECT_EQ(janela.memObservacoes->toPlainText(), QStringLiteral("Penhora no rosto dos autos"));
    EXPECT_TRUE(janela.memObservacoes->isReadOnly());
    janela.grab().save(Imagem(QStringLiteral("janela_penhora_filtro")) + QStringLiteral(".png"));
    filtrar(4, QStringLiteral("12345671220238260001"));
    // The bare digits typed are shown with the CNJ mask, while the filter still finds the process
    // stored without it.
    EXPECT_EQ(janela.edtFiltro->displayText(), QStringLiteral("1234567-12.2023.8.26.0001"));
    EXPECT_EQ(listados(), QStringList{todos.first()});
    EXPECT_TRUE(janela.memObservacoes->toPlainText().isEmpty());
    janela.cbxFiltrarPor->setCurrentIndex(1);
    // The same inscription is looked for first in another module and finds nothing, then in IPTU
    // and finds the lot; the inscription alone does not identify it.
    janela.cbxModulo->setCurrentText(QStringLiteral("PONF"));
    janela.edtFiltro->setText(QStringLiteral("0101"));
    janela.btnFiltrar->click();
    EXPECT_TRUE(listados().isEmpty());
    janela.cbxModulo->setCurrentText(QStringLiteral("IPTU"));
    janela.btnFiltrar->click();
    EXPECT_EQ(listados(), QStringList{todos.first()});

    janela.cbxFiltrarPor->setCurrentIndex(2);
    EXPECT_TRUE(janela.btnDevedor->isVisibleTo(&janela));
    janela.edtFiltro->setText(QStringLiteral("MARIA"));
    QString pesquisado;
    // Armed before btnDevedor is clicked. The text typed in the filter arrives in the search box
    // of the picker, and selecting the row found brings the full name back.
    QuandoAbrir<TfrmCadPessoaContribuinte>([&pesquisado](TfrmCadPessoaContribuinte *picker) {
        pesquisado = picker->edtPesquisa->text();
        picker->btnPesquisar->click();
        picker->btnSelecionar->click();
    });
    janela.btnDevedor->click();
    EXPECT_EQ(pesquisado, QStringLiteral("MARIA"));
    EXPECT_EQ(janela.edtFiltro->text(), QStringLiteral("MARIA DA SILVA"));
    janela.btnFiltrar->click();
    EXPECT_EQ(listados(), QStringList{loteMaria});
    EXPECT_EQ(janela.TituloListados(), QStringLiteral("Penhoras / Arrestos Abertas / MARIA DA SILVA"));

    // "Exibir" keeps the kind asked for.
    janela.cbxFiltrarPor->setCurrentIndex(0);
    janela.btnFiltrar->click();
    janela.cbxExibir->setCurrentIndex(1);
    // Neither lot is of the kind chosen, so the list empties; returning to index 0 brings both
    // back.
    EXPECT_TRUE(listados().isEmpty());
    janela.cbxExibir->setCurrentIndex(0);
    EXPECT_EQ(listados(), todos);
}

// "&Projetar" projects an open lot once the clerk agrees; "Imprimir" >
// "Projeção" offers the layouts of kind 18 over the selected lot, titled
// with its kind.
TEST_P(JanelaPenhora, ProjecaoEImpressao)
{
    Processo(QStringLiteral("80"), 0, 100);
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    // No lot has been saved yet, so there is no current record and the report is refused.
    Acionar(janela.btnImprimir, {QStringLiteral("Projeção")});
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há registro selecionado para imprimir!"));
    SalvarLote(janela, QStringLiteral("80/2023"));
    ASSERT_EQ(janela.Lotes.Quantidade(), 1);
    const QString numero = janela.Lotes.Valor(QStringLiteral("NR_PENHORA")).toString();

    // No answer is queued for this first question, and nothing is projected; only the second
    // click, with a Yes queued, writes the projection.
    janela.btnProjetar->click();
    ASSERT_FALSE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(dialogos.perguntas.last().endsWith(QStringLiteral("Deseja realizar a projeção?")));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_PROJECAO")), 0);
    dialogos.respostas.enqueue(true);
    janela.btnProjetar->click();
    // One row for each month from the current one to December: in March 13 - 3 = 10 rows, in
    // December 1.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_PROJECAO")), 13 - ServerNow().date().month());

    // Info is global, so it is copied here and restored right after printing, before the checks,
    // to keep the changed user and module from reaching other tests.
    const TInfo info = Info;
    Info.Modulo = QStringLiteral("KOLT");
    Info.SysAdmin = true;
    // The layout has one detail band with a single field, so each lot printed gives only its
    // number. That lets the check compare the preview with numero directly.
    TLayoutDocumento layout;
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    TComponenteLayout campo;
    campo.Tipo = TTipoComponente::Campo;
    campo.Caixa = QRectF(0, 0, 90, 6);
    campo.Campo = QStringLiteral("NR_PENHORA");
    detalhe.Componentes.append(campo);
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                            "RELATORIO, ST_RELATORIO) values (1, 'KOLT', 18, 'Projeção mensal', :R, 1)"),
                {{QStringLiteral("R"), layout.Gravar()}});
    penjt_Previas previas;
    QString mensagem;
    QuandoAbrir<TF_Impressao_Carne_Escolha>([&mensagem](TF_Impressao_Carne_Escolha *escolha) {
        mensagem = escolha->Pnl_Mensagem->text();
        escolha->RxDBLookupCombo2->setCurrentIndex(escolha->RxDBLookupCombo2->findText(QStringLiteral("Projeção mensal")));
        escolha->Btn_Imprimir->click();
    });
    Acionar(janela.btnImprimir, {QStringLiteral("Projeção")});
    Info = info;
    EXPECT_EQ(mensagem, QStringLiteral("Projeção de Penhora"));
    EXPECT_EQ(previas.textos, QStringList{numero});
}

// Closing while a composition holds processes asks the unsaved-changes
// question: "Cancelar" keeps the window and the composition, "Sim" saves
// the lot through "&Salvar" and lets the window close.
TEST_P(JanelaPenhora, FecharComComposicaoPendente)
{
    Processo(QStringLiteral("90"), 0, 100);
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    janela.show();
    janela.btnNovo->click();
    Adicionar(janela, QStringLiteral("90/2023"));
    ASSERT_FALSE(janela.Composicao.Vazia());

    // close() returns false when the window refuses the close event, which is what the Cancel
    // queued here must cause.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(janela.close());
    EXPECT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(janela.Processos.Quantidade(), 1);

    dialogos.botoes.enqueue(IDialogos::mrSim);
    EXPECT_TRUE(janela.close());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE")), 1);
}

// With the intermediate petitions enabled and a seizure profile, saving a
// lot asks for them after the projection: Yes makes one for the lot's
// electronic process with the profile picked, No none.
TEST_P(JanelaPenhora, IntermediariaAoSalvar)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) "
                                            "values (5, 'Penhora', 1)"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_EVENTOS_PERFIS (ID_EVENTO_TIPO, ID_PERFIL) values (11, 5)"), {});
    // Enabled as the parameter window writes a ticked box.
    Parametro(QStringLiteral("PERPTPEN"), QStringLiteral("True|-1"));
    QStringList feitas;
    // Records each petition as one text instead of making it; the third argument is left out. The
    // lambda writes to feitas by reference, so it must not be called after the test ends.
    TFabrica<IPeticaoIntermediaria>::RegistrarChamada([&](int perfil, int execucao, int, const QString &cnj, int intimacao) {
        feitas.append(QStringLiteral("%1 %2 %3 %4").arg(perfil).arg(execucao).arg(cnj).arg(intimacao));
    });
    // Removes the registration however the test ends, including an early return from a failed
    // ASSERT. Declared after feitas, it runs before that list is destroyed.
    const auto remover = qScopeGuard([] { TFabrica<IPeticaoIntermediaria>::Remover(); });
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    struct TCaso {
        const char *numero;
        const char *cnj;
        bool sim;
    };
    for (const TCaso &c : {TCaso{"20", "00000201220238260001", true}, TCaso{"21", "00000211220238260001", false}}) {
        SCOPED_TRACE(c.numero);
        const int eletronico = Processo(QString::fromLatin1(c.numero), 0, 100, QString::fromLatin1(c.cnj));
        // Only sub-execution 0 is marked electronic; the paper one added next must not give a
        // petition.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ELETRONICO = 1 where ID_EXECUCAO = :ID"),
                    {{QStringLiteral("ID"), eletronico}});
        Processo(QString::fromLatin1(c.numero), 1, 50);     // a sub-execution on paper
        feitas.clear();
        dialogos.respostas.enqueue(false);     // no projection
        // Answers are taken in the order queued: the first goes to the projection question, this
        // one to the petition question. A profile is picked only after a Yes, so a choice is
        // queued just in that case.
        dialogos.respostas.enqueue(c.sim);
        if (c.sim)
            dialogos.escolhas.enqueue(0);
        SalvarLote(janela, QString::fromLatin1(c.numero) + QStringLiteral("/2023"));
        ASSERT_FALSE(dialogos.perguntas.isEmpty());
        EXPECT_EQ(dialogos.perguntas.last(),
                  QStringLiteral("Deseja gerar peticionamento intermediário para os processos eletrônicos da penhora?"));
        // Empty queues show that each question was really asked; an answer left over would also be
        // taken by the wrong question in the next case.
        EXPECT_TRUE(dialogos.respostas.isEmpty());
        EXPECT_TRUE(dialogos.escolhas.isEmpty());
        // For "20" the single entry has profile 5, the id and CNJ number of the electronic
        // process, and -1 for the last argument; for "21" the list stays empty.
        EXPECT_EQ(feitas, c.sim ? QStringList{QStringLiteral("5 %1 %2 -1").arg(eletronico).arg(QString::fromLatin1(c.cnj))}
                                : QStringList{});
    }
}

} // namespace

// Runs each test of the fixture once for every server in ServidoresDeTeste, with NomeServidorTeste
// naming the run, so the SQL in these tests has to work on all of them.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaPenhora, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
