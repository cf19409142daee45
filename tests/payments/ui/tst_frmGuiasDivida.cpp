/*
 * Exercises the windows that make payoff guides: the batch by condition, the payoff of debts, the
 * payoff of agreement instalments, the menu window, and the frame that lists, cancels and posts
 * guides. The tests seed debts and agreements, drive a window through its buttons or handlers, and
 * then read the guide tables to see what was written. Answers to questions are queued in FDialogos
 * before the action that asks them, and notices and refusals are read from it afterwards. Previews
 * are replaced through TFabrica, while modal dialogs are handled by a callback registered before
 * they open.
 */
#include "../GuiaDividaTeste.h"

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "GuiaQuitacaoLote.h"
#include "JanelaModalTeste.h"
#include "frmGeraGuiaQuitacao.h"
#include "frmGeraGuiaQuitacaoDiv.h"
#include "frmGuiaQuitacaoLote.h"
#include "frmGuiadeQuitacaoDivida.h"
#include "Frame_GuiasQuitacao.h"
#include "GuiaQuitacao.h"
#include "F_Impressao_Carne_Escolha.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "RelatoriosEspecificos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include "FuncoesDatas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPushButton>

namespace {

// The preview: a picture of its first page, and the clerk prints.
class guiasdivw_Janelas : public IJanelasImpressao
{
public:
    // Keeps the first page's texts joined by a bar, or an empty string when there are no pages.
    // Returning true stands for the clerk printing, after which GuiaDoMenu expects the guide to
    // have STATUS 2.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Previas.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        if (paginas.Quantidade() > 0)
            paginas.Imagem(0, 100).save(QDir(PastaImagensTeste()).filePath(QStringLiteral("guia_quitacao_menu_previa.png")));
        return true;
    }
    // One entry per preview, so its size also tells how many were opened.
    QStringList Previas;
};

// The preview saving what it shows as a PDF.
class guiasdivw_PrevisaoPdf : public IJanelasImpressao
{
public:
    // The path is fixed at construction, so a second preview would write to the same file; Vezes
    // lets the test make sure there was just one.
    explicit guiasdivw_PrevisaoPdf(QString arquivo) : Arquivo(std::move(arquivo)) {}
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        paginas.SalvarPDF(Arquivo);
        ++Vezes;
        return true;
    }
    QString Arquivo;
    int Vezes = 0;
};

// The captions of the grid's visible columns, in order.
QStringList guiasdivw_Colunas(TGradeKolt &grade)
{
    // Walks the model's columns, so the order is the model's even if the grid shows them moved.
    // The frame's tests use it to tell its two column sets apart.
    QStringList colunas;
    QAbstractItemModel *modelo = grade.model();
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
        if (!grade.isColumnHidden(coluna))
            colunas << modelo->headerData(coluna, Qt::Horizontal).toString();
    return colunas;
}

// Adds to the debt guide fixture what the window tests share: a stored layout, debts marked for
// the batch condition, and pictures of the windows.
class JanelasGuiaDivida : public TesteGuiaDivida
{
protected:
    // A guide layout of kind 7: the guide's number and value, and a band
    // per detail with the debt and its value.
    int GravarLayout()
    {
        TLayoutDocumento layout;
        TBandaLayout &cabecalho = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Guia"), 12);
        // Two fields, each 45 wide, at 0 and 50, which leaves a gap of 5 between them. REFERENCIAL
        // prints the guide's number and VALOR its amount, the two texts that the preview and PDF
        // checks look for.
        for (const auto &campo : {std::pair{"REFERENCIAL", 0}, std::pair{"VALOR", 50}}) {
            TComponenteLayout componente;
            componente.Tipo = TTipoComponente::Campo;
            componente.Caixa = QRectF(campo.second, 0, 45, 6);
            componente.Campo = QString::fromLatin1(campo.first);
            cabecalho.Componentes.append(componente);
        }
        // Takes the next free key; coalesce makes it 1 when the table is empty. The key is
        // returned because the LYPDGQDV parameter and the layout chooser refer to the layout by
        // it.
        const int referencial = Inteiro(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from UVE_RELATORIOS_ESPECIFICOS"));
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                  "RELATORIO, ST_RELATORIO) values (:R, 'KOLT', 7, 'Guia de Quitação da Dívida', :RELATORIO, 1)"));
        c.Vincular(QStringLiteral("R"), referencial);
        c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
        c.Executar();
        return referencial;
    }

    void SetUp() override
    {
        // Checked before the base SetUp, so a run without an application skips before any data is
        // prepared.
        if (!TemQApplication())
            GTEST_SKIP() << "sem QApplication";
        TesteGuiaDivida::SetUp();
        FDialogos.Estrito = false;   // the windows show their notices
    }
    // Creates a debt with one instalment and sets its D045 to J90, the value that the batch
    // windows' condition selects by.
    int DividaMarcada(const QString &origem, const QString &inscricao, double valor)
    {
        const int divida = Divida(inscricao, {{valor, 0}}, origem);
        FDados->AlterarDivida(divida, QStringLiteral("D045"), QStringLiteral("J90"));
        return divida;
    }
    // The name does not include the server, so with several servers the picture left behind is
    // that of the last run.
    static void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }
};

// The batch window lists the condition's debts grouped by inscription and,
// on "Processar", writes one guide per group and offers to print them.
TEST_P(JanelasGuiaDivida, LoteAgrupadoGeraUmaGuiaPorGrupo)
{
    FormulasPadrao();
    // Two debts share inscription 93.1 and one has 93.2, so three debts must form two groups and
    // two guides.
    const int a1 = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.1"), 30);
    const int a2 = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.1"), 12.5);
    const int b = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.2"), 40);

    TfrmGuiaQuitacaoLote janela(QStringLiteral("a.D045 = :MARCA"), {{QStringLiteral("MARCA"), QStringLiteral("J90")}});
    // Ler() loads the debts into the batch and Mostrar() brings them to the window. Processing
    // needs only the first: other tests here click the button without calling Mostrar().
    janela.Lote().Ler();
    janela.Mostrar();
    janela.resize(1100, 420);
    janela.show();
    QApplication::processEvents();
    Foto(janela, QStringLiteral("guia_quitacao_lote"));
    EXPECT_EQ(janela.Dividas().rowCount(), 3);
    EXPECT_TRUE(janela.grdDividas->Agrupada());

    // The question is asked while the click is still running, so its answer must already be in the
    // queue.
    FDialogos.respostas.enqueue(false);   // do not print
    janela.btnProcessar->click();
    ASSERT_EQ(janela.Lote().Guias().size(), 2);
    // Counts the guides through their details: three debts with two distinct REF_LOTE. TIPO 1
    // marks details that refer to debts; the agreement test counts instalment details with TIPO 0.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(distinct REF_LOTE) from ZEQ_LOTE_PARCELAS_DET where REF_ORIGEM in "
                                     "(%1, %2, %3) and TIPO = 1")
                          .arg(a1)
                          .arg(a2)
                          .arg(b)),
              2);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Guias geradas com sucesso."));
    EXPECT_EQ(FDialogos.perguntas.size(), 1);
}

// Nothing listed: the clerk is told and nothing is generated.
TEST_P(JanelasGuiaDivida, LoteVazio)
{
    // No debt carries the mark NADA, so the batch is read but stays empty.
    TfrmGuiaQuitacaoLote janela(QStringLiteral("a.D045 = :MARCA"), {{QStringLiteral("MARCA"), QStringLiteral("NADA")}});
    janela.Lote().Ler();
    janela.btnProcessar->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.first().texto, QStringLiteral("Não há dívidas para a geração de guia de quitação!"));
}

// The debt payoff window lists the current debt's companions with their
// sums, paints the seized one, refuses it, and makes the guide of the
// others.
TEST_P(JanelasGuiaDivida, QuitacaoDeDividas)
{
    FormulasPadrao();
    // Three debts under one inscription: two that can be paid off, the second from another origin,
    // and one that is then seized.
    const int a = Divida(QStringLiteral("98.1"), {{30, 10}});
    const int b = Divida(QStringLiteral("98.1"), {{25, 0}}, QStringLiteral("BLQ"));
    const int penhorada = Divida(QStringLiteral("98.1"), {{5, 0}});
    Penhorar(penhorada, 3, 2025);

    TfrmGeraGuiaQuitacaoDiv janela;
    // Only the first debt is passed in; the window finds the other two by itself, hence the three
    // rows expected below.
    janela.Abrir(a, false);
    janela.resize(900, 360);
    janela.show();
    QApplication::processEvents();
    Foto(janela, QStringLiteral("guia_quitacao_dividas"));
    ASSERT_EQ(janela.Dividas().rowCount(), 3);

    // The selection mixes good debts with the seized one. A single refusal blocks the whole guide,
    // so GuiaGerada() must remain 0 rather than cover the other two.
    janela.grdDividas->selectAll();
    janela.btnGerarClick();
    ASSERT_EQ(FDialogos.alertas.size(), 1);
    EXPECT_EQ(FDialogos.alertas.first().titulo, QStringLiteral("Validação do Acordo"));
    // The seized debt is listed with its reason, as every refused item is.
    ASSERT_EQ(FDialogos.alertas.first().linhas.size(), 1);
    // Each line holds the debt at position 0 and the reason at position 1. value() returns an
    // empty variant for a missing position, so a short line fails the check without crashing.
    EXPECT_EQ(FDialogos.alertas.first().linhas.first().value(0).toString(), QString::number(penhorada));
    EXPECT_FALSE(FDialogos.alertas.first().linhas.first().value(1).toString().isEmpty());
    EXPECT_EQ(janela.GuiaGerada(), 0);

    // The earlier selection is cleared first, because the seized debt would otherwise block the
    // guide again. Row 1 is then added to row 0 through the selection model with the Select flag,
    // which extends the selection instead of replacing it. The count of details below confirms
    // that these rows were the two good debts.
    janela.grdDividas->clearSelection();
    janela.grdDividas->selectRow(0);
    janela.grdDividas->selectionModel()->select(janela.grdDividas->model()->index(1, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FDialogos.respostas.enqueue(false);   // do not print
    janela.btnGerarClick();
    ASSERT_GT(janela.GuiaGerada(), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and REF_ORIGEM in "
                                     "(%2, %3)")
                          .arg(janela.GuiaGerada())
                          .arg(a)
                          .arg(b)),
              2);
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Guia Gerada com Sucesso."));
}

// The agreement payoff window groups the instalments by carnê with their
// count and sums; nothing selected is refused; the selected instalments
// make one guide.
TEST_P(JanelasGuiaDivida, QuitacaoDeAcordo)
{
    const int d1 = Divida(QStringLiteral("99.1"), {{300, 0}});
    const int d2 = Divida(QStringLiteral("99.2"), {{300, 0}});
    // One agreement has three instalments of 100 and the other two of 150, so five instalments
    // from two carnês end up in one guide.
    const TAcordoTeste primeiro = FDados->Acordo({d1}, {100, 100, 100}, 0, 1, QDate(2024, 1, 10));
    const TAcordoTeste segundo = FDados->Acordo({d2}, {150, 150}, 0, 1, QDate(2024, 1, 10));

    TfrmGeraGuiaQuitacao janela;
    int id = 0;
    // IDGeraGuia runs on across both agreements, 1 to 3 and then 4 to 5, so each row has its own
    // identity, while NumParc starts again at 1 for each agreement.
    for (const TAcordoTeste &acordo : {primeiro, segundo}) {
        for (int i = 0; i < acordo.Parcelas.size(); ++i) {
            TParcelaGuiaAcordo parcela;
            parcela.IDGeraGuia = ++id;
            parcela.RefCarne = acordo.Carne;
            parcela.RefOrigem = acordo.Parcelas.at(i);
            parcela.NumParc = QString::number(i + 1);
            // Due dates are counted from the server's date, 30, 60 and 90 days ahead, so the
            // instalments are not overdue on whatever day the test runs.
            parcela.Vencimento = ServerToday().addDays(30 * (i + 1));
            // Must agree with the instalment values given when the agreements were created above.
            parcela.Valor = acordo.Carne == primeiro.Carne ? 100 : 150;
            parcela.Total = parcela.Valor;
            janela.AdicionarParcela(parcela);
        }
    }
    janela.resize(640, 420);
    janela.show();
    QApplication::processEvents();
    Foto(janela, QStringLiteral("guia_quitacao_acordo"));
    EXPECT_TRUE(janela.btnGerar->isEnabled());

    janela.btnGerarClick();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Selecione pelo menos uma Parcela!"));

    // Selects across both carnês, which is what makes the guide belong to no single one.
    janela.grdParcelas->selectAll();
    FDialogos.respostas.enqueue(false);   // do not print
    janela.btnGerarClick();
    ASSERT_GT(janela.GuiaGerada(), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and TIPO = 0")
                          .arg(janela.GuiaGerada())),
              5);
    // With instalments of more than one carnê the guide has -1 in place of a carnê. The frame's
    // test stores the same value in REF_CARNE and expects it to be shown as "Multiplos".
    EXPECT_EQ(janela.Geracao().RefCarneGuia, -1);
}

// Each guide window shows the debts it refuses under its own notice.
TEST_P(JanelasGuiaDivida, RecusasSobOAvisoDaJanela)
{
    FormulasPadrao();
    // Each case builds its own data and window inside its function; the loop then looks for the
    // notice by title and compares its text.
    struct Caso
    {
        const char *nome;
        std::function<void()> executar;
        QString titulo;
        QString aviso;
    };
    const Caso casos[] = {
        {"lote",
         [&] {
             // Each case has its own inscription, 94.1, 95.1 or 96.1, so debts left by one case do
             // not turn up in the list of another.
             Protestar(DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("94.1"), 30));
             TfrmGuiaQuitacaoLote janela(QStringLiteral("a.D045 = :MARCA"),
                                         {{QStringLiteral("MARCA"), QStringLiteral("J90")}});
             janela.Lote().Ler();
             FDialogos.respostas.enqueue(false);   // do not print
             janela.btnProcessar->click();
         },
         QStringLiteral("Validação de Penhora"), QStringLiteral("Não foi gerada guia para as seguintes dívidas")},
        {"guia do menu",
         [&] {
             const int atualizacao = FDados->Formula(QStringLiteral("KOLT"), QStringLiteral("Atualização"), 2,
                                                     QStringLiteral("P_NADA"), QStringLiteral("0"));
             Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMGUIE"), QString::number(atualizacao));
             Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QString::number(FormulaContas(1, 100)));
             Parametro(QStringLiteral("KOLT"), QStringLiteral("LYPDGQDV"), QString::number(GravarLayout()));
             Penhorar(Divida(QStringLiteral("95.1"), {{30, 0}}), 4, 2025);
             TfrmGuiadeQuitacaoDivida janela;
             janela.ValidarAtribuicaoConfigs();
             janela.edPesquisa->setText(QStringLiteral("95.1"));
             janela.btnPesquisarClick();
             janela.chkTodos->setChecked(true);
             janela.btnGerarClick();
             EXPECT_EQ(janela.GuiaGerada(), 0);
         },
         QStringLiteral("Validação de Guia"), QStringLiteral("As seguintes dívidas impedem a geração de guia")},
        {"quitação das dívidas",
         [&] {
             const int a = Divida(QStringLiteral("96.1"), {{30, 0}});
             // The inscription has two debts and only this one is seized, so the refusal must name
             // one debt and not the whole selection.
             Penhorar(Divida(QStringLiteral("96.1"), {{5, 0}}), 5, 2025);
             TfrmGeraGuiaQuitacaoDiv janela;
             janela.Abrir(a, false);
             janela.grdDividas->selectAll();
             janela.btnGerarClick();
             EXPECT_EQ(janela.GuiaGerada(), 0);
         },
         QStringLiteral("Validação do Acordo"), QStringLiteral("As seguintes dívidas impedem a geração de guia")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Alerts accumulate in the fixture; without clearing them, a case could match one raised
        // by the case before it.
        FDialogos.alertas.clear();
        caso.executar();
        const auto alerta = std::find_if(FDialogos.alertas.cbegin(), FDialogos.alertas.cend(),
                                         [&](const auto &a) { return a.titulo == caso.titulo; });
        // Must be an assertion that stops the test, as the iterator is dereferenced right after
        // it.
        ASSERT_NE(alerta, FDialogos.alertas.cend());
        EXPECT_EQ(alerta->aviso, caso.aviso);
        EXPECT_EQ(alerta->linhas.size(), 1);
    }
}

// Menu 70: the defaults come from the parameters; "Todos" makes one guide
// of every listed debt, previewed with the chosen layout and marked
// printed; the same guide printed to PDF.
TEST_P(JanelasGuiaDivida, GuiaDoMenu)
{
    ASSERT_TRUE(CriarCamposContador());
    guiasdivw_Janelas previas;
    // The factory holds a reference to the local previas, so it has to be removed while previas
    // still exists.
    TFabrica<IJanelasImpressao>::Registrar([&previas] { return std::make_unique<TJanelasImpressaoDe>(previas); });
    const int atualizacao = FDados->Formula(QStringLiteral("KOLT"), QStringLiteral("Atualização"), 2,
                                            QStringLiteral("P_NADA"), QStringLiteral("0"));
    const int guiaFormula = FormulaContas(1, 100);
    const int layout = GravarLayout();
    // The parameters must be stored before ValidarAtribuicaoConfigs() runs, because the window
    // takes its default formulas and layout from them. With all three present it has nothing to
    // complain about, hence the check for no messages.
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMGUIE"), QString::number(atualizacao));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QString::number(guiaFormula));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("LYPDGQDV"), QString::number(layout));
    const int a = Divida(QStringLiteral("87.1"), {{30, 10}});
    const int b = Divida(QStringLiteral("87.1"), {{20, 0}}, QStringLiteral("BLQ"));

    TfrmGuiadeQuitacaoDivida janela;
    janela.ValidarAtribuicaoConfigs();
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
    janela.edPesquisa->setText(QStringLiteral("87.1"));
    janela.btnPesquisarClick();
    // The search should raise no notice; if it does, each one is reported with its text, which
    // explains the failure better than a count would.
    for (const auto &mensagem : FDialogos.mensagens)
        ADD_FAILURE() << mensagem.titulo.toStdString() << ": " << mensagem.texto.toStdString();
    ASSERT_EQ(janela.Guia().Itens().size(), 2);
    ASSERT_EQ(janela.Lista().rowCount(), 2);
    // The updater receives one list for both debts rather than one for each, and both debts end up
    // with the update formula recorded in D054.
    EXPECT_EQ(TAtualizadorGuiaTeste::Estado().Listas.size(), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D054 = %1").arg(atualizacao)), 2);
    janela.resize(860, 560);
    janela.show();
    QApplication::processEvents();
    Foto(janela, QStringLiteral("guia_quitacao_menu"));

    janela.btnGerarClick();   // nothing selected, "Todos" unchecked
    EXPECT_EQ(FDialogos.mensagens.last().texto,
              QStringLiteral("É necessário selecionar ao menos um registro para gerar a guia."));
    janela.chkTodos->setChecked(true);
    janela.btnGerarClick();
    const int guia = janela.GuiaGerada();
    // The message after the assertion is evaluated only on failure, and the list is not empty by
    // then, since the refused attempt above left its notice in it.
    ASSERT_GT(guia, 0) << FDialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and REF_ORIGEM in "
                                     "(%2, %3)").arg(guia).arg(a).arg(b)),
              2);
    ASSERT_EQ(previas.Previas.size(), 1);
    // The guide's number reaches the preview through the REFERENCIAL field of the layout stored
    // above, so this also shows that the chosen layout was used.
    EXPECT_TRUE(previas.Previas.first().contains(QString::number(guia))) << previas.Previas.first().toStdString();
    // The status is changed once the preview reports that the clerk printed; a guide shown but not
    // printed is not covered here.
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 2);

    const QString pdf = QDir(PastaImagensTeste()).filePath(QStringLiteral("guia_quitacao_menu.pdf"));
    // Prints the same guide straight to a file. Only the signature at its start is checked: a PDF
    // begins with the four characters %PDF.
    ImprimirGuiaQuitaPDF(guia, layout, pdf, nullptr);
    QFile arquivo(pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.read(4) == "%PDF");
    TFabrica<IJanelasImpressao>::Remover();
}

// The guide frame: the instalment's guides ("Multiplos" for several
// carnês), cancelled ones behind their check box, cancellation through the
// button, which a paid guide does not offer.
TEST_P(JanelasGuiaDivida, FrameDeGuias)
{
    const int divida = Divida(QStringLiteral("85.1"), {{200, 0}});
    const TAcordoTeste acordo = FDados->Acordo({divida}, {100, 100}, 0, 1, QDate(2024, 1, 10));
    // Makes a guide with the given status, paid value and carnê. The last two are set with an
    // update after the guide is created, and each instalment of the agreement gets a detail of 50.
    // Every guide therefore covers both instalments, so the frame finds them all from either one.
    const auto guia = [&](int status, double pago, int carne) {
        const int numero = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 100, status);
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = :P, REF_CARNE = :C where "
                                                "REFERENCIAL = :G"),
                    {{QStringLiteral("P"), pago}, {QStringLiteral("C"), carne}, {QStringLiteral("G"), numero}});
        for (int parcela : acordo.Parcelas)
            FDados->DetalheGuia(numero, 0, parcela, QStringLiteral("KOLT"), 50);
        return numero;
    };
    // The three guides differ in what the frame must tell apart: an open one without a single
    // carnê, a paid one, and a cancelled one with status 6, the same status that the cancellation
    // at the end must produce.
    const int aberta = guia(2, 0, -1);
    const int paga = guia(10, 100, acordo.Carne);
    const int cancelada = guia(6, 0, acordo.Carne);

    TFrame_GuiasQuitacao frame;
    frame.FrameOn(acordo.Parcelas.first(), true, false);
    frame.resize(900, 520);
    frame.show();
    QApplication::processEvents();
    Foto(frame, QStringLiteral("frame_guias_quitacao"));
    // The cancelled guide is left out until the check box is ticked, so two of the three are
    // listed.
    ASSERT_EQ(frame.QU_GuiaQ().rowCount(), 2);
    EXPECT_EQ(frame.QU_GuiaQ().data(frame.QU_GuiaQ().index(0, 1)).toString(), QStringLiteral("Multiplos"));
    EXPECT_EQ(frame.QU_ParcGuia().rowCount(), 2);
    // Over an instalment the frame shows the calculation date and hides the paid value; over a
    // debt it does the reverse, as AbaGuiasDaDivida checks.
    EXPECT_FALSE(guiasdivw_Colunas(*frame.DBG_GuiasQuitacao).contains(QStringLiteral("Valor Pago")));
    EXPECT_TRUE(guiasdivw_Colunas(*frame.DBG_GuiasQuitacao).contains(QStringLiteral("Data de Cálculo")));
    frame.chkCanceladas->setChecked(true);
    EXPECT_EQ(frame.QU_GuiaQ().rowCount(), 3);

    // Rows are addressed by their position in the source data, which follows the order of
    // creation: 0 open, 1 paid, 2 cancelled. The change handler is called after every move, before
    // the current guide and the state of the buttons are read.
    frame.DBG_GuiasQuitacao->IrParaLinhaOrigem(1);
    frame.DBG_GuiasQuitacaoChangeNodeEx();
    EXPECT_EQ(frame.GuiaAtual(), paga);
    EXPECT_FALSE(frame.Btn_Cancelar->isEnabled());
    frame.DBG_GuiasQuitacao->IrParaLinhaOrigem(2);
    frame.DBG_GuiasQuitacaoChangeNodeEx();
    EXPECT_EQ(frame.GuiaAtual(), cancelada);
    EXPECT_TRUE(frame.btnReativar->isEnabled());

    frame.DBG_GuiasQuitacao->IrParaLinhaOrigem(0);
    frame.DBG_GuiasQuitacaoChangeNodeEx();
    ASSERT_EQ(frame.GuiaAtual(), aberta);
    ASSERT_TRUE(frame.Btn_Cancelar->isEnabled());
    // The yes must be queued before the handler runs, because the confirmation is asked inside it.
    FDialogos.respostas.enqueue(true);
    frame.Btn_CancelarClick();
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Guia Cancelada com Sucesso!"));
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(aberta)), 6);
}

// The register's guides tab (the frame over a debt): the guide's debts
// with their values and year, no reactivation; the manual posting through
// "Dados da Baixa" with the register's manage right; "Boleto" on the
// layouts of debt guides (kind 7), read back from the PDF.
TEST_P(JanelasGuiaDivida, AbaGuiasDaDivida)
{
    ASSERT_TRUE(CriarCamposContador());
    Parametro(QStringLiteral("KOLT"), QStringLiteral("PROCESSO"), QStringLiteral("1"));
    const int layout = GravarLayout();
    const int divida = Divida(QStringLiteral("86.T"), {{70, 0}});
    // D004 is the value the frame later shows as ANO_BASE.
    FDados->AlterarDivida(divida, QStringLiteral("D004"), QStringLiteral("2019"));
    // The guide's value is the sum of the detail set up below: 70 + 7.1 + 4.3 + 6.25 = 87.65. The
    // boleto, the posting dialog and the paid value are all checked against it, so a change to one
    // part must be carried through to the total.
    const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 87.65, 1);
    // Starts the paid value at 0, so that the 87.65 read at the end can only come from the
    // posting.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 0 where REFERENCIAL = :G"),
                {{QStringLiteral("G"), guia}});
    const int detalhe = FDados->DetalheGuia(guia, 1, divida, QStringLiteral("KOLT"), 70);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS_DET set CORRECAO = 7.1, MULTA = 4.3, JUROS = 6.25 "
                                            "where REFERENCIAL = :D"),
                {{QStringLiteral("D"), detalhe}});
    // The rights are in place before the frame opens, as the posting button is expected to be
    // enabled as soon as the guide is listed.
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_GUQTDV")}};

    TFrame_GuiasQuitacao frame;
    frame.FrameOnDivida(divida, true);
    frame.resize(980, 520);
    frame.show();
    QApplication::processEvents();
    Foto(frame, QStringLiteral("aba_guias_divida"));
    // isVisible() is true only once the frame itself is shown, so these checks depend on the
    // show() above.
    EXPECT_TRUE(frame.DBG_DividasGuia->isVisible());
    EXPECT_FALSE(frame.DBG_ParcGuia->isVisible());
    EXPECT_FALSE(frame.btnReativar->isVisible());
    TConjuntoDados &dividas = frame.QU_DividasGuia();
    const QStringList guias = guiasdivw_Colunas(*frame.DBG_GuiasQuitacao);
    EXPECT_TRUE(guias.contains(QStringLiteral("Valor Pago"))) << guias.join(u',').toStdString();
    EXPECT_TRUE(guias.contains(QStringLiteral("Data de Pagamento"))) << guias.join(u',').toStdString();
    EXPECT_FALSE(guias.contains(QStringLiteral("Data de Cálculo"))) << guias.join(u',').toStdString();
    // Compares the whole list, so an extra, missing or moved column fails as well.
    EXPECT_EQ(guiasdivw_Colunas(*frame.DBG_DividasGuia), (QStringList{QStringLiteral("Referencial"), QStringLiteral("Tipo"), QStringLiteral("Ref. Carnê"),
                                    QStringLiteral("Valor"), QStringLiteral("Correção"), QStringLiteral("Multa"),
                                    QStringLiteral("Juros"), QStringLiteral("ANO_BASE")}));
    ASSERT_EQ(dividas.rowCount(), 1);
    // Finds the column by field name, so the check does not depend on column order, and asks for
    // the edit role to compare values rather than display text.
    const auto celula = [&](const char *campo) {
        return dividas.data(dividas.index(0, dividas.IndiceCampo(QString::fromLatin1(campo))), Qt::EditRole);
    };
    EXPECT_EQ(celula("REF_ORIGEM").toInt(), divida);
    EXPECT_DOUBLE_EQ(celula("JUROS").toDouble(), 6.25);
    EXPECT_EQ(celula("ANO_BASE").toString(), QStringLiteral("2019"));
    ASSERT_TRUE(frame.btnBaixar->isEnabled());
    EXPECT_FALSE(frame.btn_Restituir2->isEnabled());

    // "Boleto": the kind-7 chooser, the preview as a PDF.
    const QString pdf = QDir(PastaImagensTeste()).filePath(QStringLiteral("aba_guias_divida_boleto.pdf"));
    // Removes the file of an earlier run, so the text read below can only come from this preview.
    QFile::remove(pdf);
    guiasdivw_PrevisaoPdf previa(pdf);
    TFabrica<IJanelasImpressao>::Registrar([&previa] { return std::make_unique<TJanelasImpressaoDe>(previa); });
    // Registered beforehand because Boleto1Click() opens the chooser and returns only after it is
    // closed. The callback checks that the layout stored by this test is the one preselected, then
    // prints.
    QuandoAbrir<TF_Impressao_Carne_Escolha>([layout](TF_Impressao_Carne_Escolha *escolha) {
        EXPECT_EQ(escolha->Chave().toInt(), layout);
        escolha->Btn_Imprimir->click();
    });
    frame.Boleto1Click();
    TFabrica<IJanelasImpressao>::Remover();
    // Stops here if no preview was opened, as there would then be no file to read.
    ASSERT_EQ(previa.Vezes, 1);
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QString::number(guia))) << texto.toStdString();
    // The document writes the value with a decimal comma, unlike the SQL and the code.
    EXPECT_TRUE(texto.contains(QStringLiteral("87,65"))) << texto.toStdString();

    // "&Baixar": the value and date of "Dados da Baixa", the guide paid.
    QuandoAbrir<QDialog>([](QDialog *dialogo) {
        EXPECT_EQ(dialogo->objectName(), QStringLiteral("frmDadosBaixa"));
        auto *valor = dialogo->findChild<QDoubleSpinBox *>(QStringLiteral("edValorPago"));
        // Leaves only this callback, not the test: without the field the button is not pressed and
        // the dialog stays unconfirmed.
        ASSERT_NE(valor, nullptr);
        // The dialog proposes the full value of the guide, and the test accepts it unchanged.
        EXPECT_DOUBLE_EQ(valor->value(), 87.65);
        // The button is found by its caption, which includes the ampersand of the keyboard
        // shortcut.
        for (QPushButton *botao : dialogo->findChildren<QPushButton *>())
            if (botao->text() == QStringLiteral("&Confirmar"))
                botao->click();
    });
    frame.btnBaixarClick();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Baixa concluída com sucesso!"));
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR_PAGO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 87.65);
    // The exact status is left open; 4 or anything above it counts as posted.
    EXPECT_GE(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 4);
    // The frame must have read its list again after the posting, since this value comes from its
    // own data and not from a new query.
    EXPECT_DOUBLE_EQ(frame.QU_GuiaQ().data(frame.QU_GuiaQ().index(0, frame.QU_GuiaQ().IndiceCampo(QStringLiteral("VALOR_PAGO"))),
                                           Qt::EditRole)
                         .toDouble(),
                     87.65);

    // Posted: a second posting is refused before the dialog.
    const int mensagens = FDialogos.mensagens.size();
    // No callback is registered for this call, so it must end with the notice alone. The count is
    // compared with the one taken just before, because the successful posting has already left
    // messages.
    frame.btnBaixarClick();
    ASSERT_EQ(FDialogos.mensagens.size(), mensagens + 1);
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Não é possível baixar guia com o status atual!"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasGuiaDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
