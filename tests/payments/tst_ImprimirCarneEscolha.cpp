/*
 * Runs the printing of a carnê from the chooser window to the preview, the status and the audit
 * line, with scripts in place of the clerk. A test creates its data, registers with QuandoAbrir
 * what to do when a window opens, and then calls Imprimir; the results are looked at after that
 * call returns. The scripts must therefore be registered before it. Preview and printing windows
 * come from factories, which SetUp fills and TearDown empties, and the fixture's FJanelas and
 * FDialogos record what was shown and asked.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoCanonico.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "F_Impressao_Carne_Escolha.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "ImprimirCarne.h"
#include "ImprimirCarneEscolha.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "JanelasPagamentos.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "RelToPDF.h"
#include "RelatoriosEspecificos.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

namespace {

// The preview, scripted: the first page's texts of each preview, and
// whether the clerk prints from it.
class imprimircarnet_Janelas : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        // One entry is added per preview, so the size of the list is the number of previews. A
        // document without pages is recorded as an empty text, since value(0) returns a default
        // instead of failing.
        Previas.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        // The answer tells the caller whether the clerk printed. With false, a carnê at 1 must
        // stay at 1 and unaudited.
        return Imprime;
    }
    QStringList Previas;
    bool Imprime = true;
};

// The database fixture plus the windows and the single layout that the chooser needs in order to
// offer a carnê.
class ImprimirCarneEscolha : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // The cases count and number the layouts they write themselves.
        Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
        // Windows cannot be created without a QApplication; a fatal failure here keeps the test
        // body from running.
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        // The factory hands out wrappers around the fixture's own FJanelas, so the previews of any
        // instance end up in the same list. The reference is valid only while the fixture lives,
        // hence the removal in TearDown.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        RegistrarJanelasPagamentos();
        TFabrica<ICriarImprimirCarne>::RegistrarChamada(&NovoImprimirCarne);
        GravarLayout();
    }
    void TearDown() override
    {
        TFabrica<ICriarImprimirCarne>::Remover();
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // The one carnê layout of the module: a title and the carnê's columns.
    void GravarLayout()
    {
        // Components added through the band reference below become part of this layout, which is
        // saved as a whole at the end.
        TLayoutDocumento layout;
        TBandaLayout &banda = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Carne"), 14);
        TComponenteLayout titulo;
        titulo.Tipo = TTipoComponente::Rotulo;
        titulo.Caixa = QRectF(0, 0, 60, 6);
        titulo.Texto = QStringLiteral("Carnê de Acordo");
        banda.Componentes.append(titulo);
        // The title ends at 60. The three fields are 30 wide and advance by 32, so they start at
        // 62, 94 and 126 with a gap of 2 between them.
        double x = 62;
        for (const char *campo : {"REFERENCIAL", "AVISO", "COMPETENCIA"}) {
            TComponenteLayout c;
            c.Tipo = TTipoComponente::Campo;
            c.Caixa = QRectF(x, 0, 30, 6);
            c.Campo = QString::fromLatin1(campo);
            banda.Componentes.append(c);
            x += 32;
        }
        TConsulta c(AliasPadrao);
        // The fixed key 1 relies on the table having been emptied in SetUp. It is also the key the
        // chooser must return and the one CarneEmPdf passes to RelToPDF.
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                                  "ST_RELATORIO) values (1, 'KOLT', 2, 'Carnê de Acordo', :RELATORIO, 1)"));
        // The saved layout is bound as a parameter, so its content cannot disturb the SQL text.
        c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
        c.Executar();
    }

    // The notice 4321 is the value searched for in the preview, where it proves that the carnê's
    // own data reached the layout.
    int Carne(int status)
    {
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Competencia = QStringLiteral("202403");
        carne.Status = status;
        carne.Aviso = 4321;
        return dados.Carne(carne);
    }
    int Status(int carne)
    {
        return Banco().Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carne)).toInt();
    }
    // Sorted by REFERENCIAL, so that mid(auditadas) returns just the lines added since the count.
    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like '%Imprimiu carn%' "
                                  "order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas << c.Valor(0).toString();
        return linhas;
    }

    TInfo FInfo;
    TDialogosTeste FDialogos;
    imprimircarnet_Janelas FJanelas;
};

// The carnê chosen in the chooser, case by case: what is previewed, asked,
// written and audited.
TEST_P(ImprimirCarneEscolha, ImprimeOCarne)
{
    const QString semCalculo = QStringLiteral("O carnê não possui calculo e não poderá ser impresso");
    const QString segundaVia = QStringLiteral("O carnê já foi impresso, deseja imprimir a 2ª via?");
    // One visit of the clerk: the state before, the scripted answers, and everything that should
    // be seen afterwards.
    struct TCaso
    {
        const char *nome;
        int status;
        bool escolhe;          // the clerk prints from the chooser (else closes it)
        QList<bool> respostas; // to the second-copy question
        bool imprimePrevia;
        int esperado;
        int previas;
        QString mensagem;
        QStringList perguntas;
        bool audita;
    };
    // Status 1 becomes 2 with an audit line only when the clerk goes on from the chooser and also
    // prints from the preview. At 0 a message ends it before any preview. At 2 the question comes
    // first: a refusal stops there, while a yes gives a preview but neither a new status nor an
    // audit line.
    const QList<TCaso> casos{
        {"fechou a escolha", 1, false, {}, true, 1, 0, {}, {}, false},
        {"sem calculo", 0, true, {}, true, 0, 0, semCalculo, {}, false},
        {"primeira via", 1, true, {}, true, 2, 1, {}, {}, true},
        {"previa sem imprimir", 1, true, {}, false, 1, 1, {}, {}, false},
        {"segunda via recusada", 2, true, {false}, true, 2, 0, {}, {segundaVia}, false},
        {"segunda via", 2, true, {true}, true, 2, 1, {}, {segundaVia}, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new carnê for each case, because a printed one would carry its status 2 into the next.
        const int carne = Carne(caso.status);
        // The recorders live through the whole test, so what the previous case left must be
        // cleared before this one is measured.
        FJanelas.Previas.clear();
        FJanelas.Imprime = caso.imprimePrevia;
        FDialogos.mensagens.clear();
        FDialogos.perguntas.clear();
        // The queue must be empty again at the end of the case, which shows that every scripted
        // answer was actually asked for.
        for (bool resposta : caso.respostas)
            FDialogos.respostas.enqueue(resposta);
        const int auditadas = Auditoria().size();

        std::unique_ptr<IImprimirCarne> impressao = CriarImprimirCarne(QStringLiteral("KOLT"));
        ASSERT_NE(dynamic_cast<TImprimirCarneKOLT *>(impressao.get()), nullptr);
        // What the calling form supplies before printing; AuditoriaForm becomes the start of the
        // audit line.
        impressao->Referencial = carne;
        impressao->Tributo = QStringLiteral("00");
        impressao->AuditoriaForm = QStringLiteral("Acordos: ");
        QList<int> tipos;
        QString mensagem;
        const bool escolhe = caso.escolhe;
        QuandoAbrir<TF_Impressao_Carne_Escolha>([&, escolhe](TF_Impressao_Carne_Escolha *janela) {
            // Copied out while the window is open, to be compared after Imprimir has returned.
            tipos = janela->xTipoRel;
            mensagem = janela->Pnl_Mensagem->text();
            // Nothing has been clicked yet: the chooser must open with the carnê already selected,
            // although the consultation comes first in its list, and with layout 1 as the key.
            EXPECT_EQ(janela->RelEscolhido, tipoImpressaoCarne);
            EXPECT_EQ(janela->Chave().toInt(), 1);
            (escolhe ? janela->Btn_Imprimir : janela->Btn_Fechar)->click();
        });
        impressao->Imprimir();

        EXPECT_EQ(tipos, (QList<int>{tipoImpressaoConsulta, tipoImpressaoCarne}));
        EXPECT_EQ(mensagem, QStringLiteral("Tributo: 00 Aviso: 4321 Competencia: 2024"));
        EXPECT_EQ(Status(carne), caso.esperado);
        // Fatal on a mismatch, since the first preview is read just below.
        ASSERT_EQ(FJanelas.Previas.size(), caso.previas);
        if (caso.previas > 0) {
            EXPECT_TRUE(FJanelas.Previas[0].contains(QStringLiteral("4321"))) << FJanelas.Previas[0].toStdString();
        }
        // An empty expected text means that no message at all may appear.
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(FDialogos.mensagens.isEmpty());
        } else {
            ASSERT_EQ(FDialogos.mensagens.size(), 1);
            EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Aviso"));
            EXPECT_EQ(FDialogos.mensagens[0].texto, caso.mensagem);
        }
        EXPECT_EQ(FDialogos.perguntas, caso.perguntas);
        EXPECT_TRUE(FDialogos.respostas.isEmpty());
        const QStringList novas = Auditoria().mid(auditadas);
        EXPECT_EQ(novas, caso.audita ? QStringList{QStringLiteral("Acordos: Imprimiu carnê 1ª via Referencial Carnê:%1")
                                                       .arg(carne)}
                                     : QStringList());
    }
}

// The consultation of an IPTU search: the grid printed under the property's
// heading, on a portrait page; the promissory buyer where there is no owner.
TEST_P(ImprimirCarneEscolha, ConsultaIptuSemDono)
{
    // Declared before the grid, so that it is destroyed after it: the grid only refers to the
    // model.
    QStandardItemModel modelo;
    modelo.setHorizontalHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Valor")});
    modelo.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("100,00"))});
    TGradeKolt grade;
    grade.setModel(&modelo);

    QList<TImpressaoGrade> impressas;
    // The callback keeps a reference to the local list, so it is removed as soon as Imprimir
    // returns.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
        [&](QWidget *, const TImpressaoGrade &impressao) { impressas.append(impressao); });

    // KRAZ is served by the IPTU class, and the object reports IPTU as its module.
    std::unique_ptr<IImprimirCarne> impressao = CriarImprimirCarne(QStringLiteral("KRAZ"));
    ASSERT_NE(dynamic_cast<TImprimirCarneIPTU *>(impressao.get()), nullptr);
    EXPECT_EQ(impressao->Modulo(), QStringLiteral("IPTU"));
    impressao->Referencial = Banco().Valor(QStringLiteral("select max(REFERENCIAL) from IPTU_CARNES")).toInt();
    impressao->Identificacao = QStringLiteral("01.001.0002");
    impressao->IdentificacaoFmt = QStringLiteral("01.001.0002");
    impressao->DxDBGrid = &grade;
    // The chooser starts on the carnê, so the consultation has to be selected before printing. The
    // grid's configuration window, scripted next, follows from that choice.
    QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *janela) {
        janela->RadioClick(tipoImpressaoConsulta);
        janela->Btn_Imprimir->click();
    });
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
    impressao->Imprimir();
    TFabrica<IVisualizacaoImpressao>::Remover();

    ASSERT_EQ(impressas.size(), 1);
    EXPECT_FALSE(impressas[0].Paisagem);
    EXPECT_TRUE(impressas[0].Cabecalho.Centro.contains(
        QStringLiteral("Identificação: 01.001.0002\nCompromissário: ") + ConjuntoCanonico::NomeCompromissario))
        << impressas[0].Cabecalho.Centro.toStdString();
    // A consultation goes out through the grid's own printing and must not open the page preview.
    EXPECT_TRUE(FJanelas.Previas.isEmpty());
}

// A carnê rendered to PDF on its layout, left under the build folder to be
// looked at.
TEST_P(ImprimirCarneEscolha, CarneEmPdf)
{
    const int carne = Carne(1);
    std::unique_ptr<TConjuntoDados> dados = AbrirCarneImpressao(QStringLiteral("KOLT"), carne);
    // The server's name is part of the file name, so runs on different servers do not overwrite
    // each other.
    const QString arquivo = PastaImagensTeste() + QStringLiteral("/carne_%1.pdf")
                                .arg(QString::fromStdString(NomeServidorTeste({GetParam(), 0})));
    RelToPDF(1, *dados, arquivo);
    // The size of a file that does not exist is 0, so this also catches a PDF that was never
    // written.
    EXPECT_GT(QFileInfo(arquivo).size(), 0);
    // Opening the data and rendering it do not count as a printing: the carnê stays at 1.
    EXPECT_EQ(Status(carne), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ImprimirCarneEscolha, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
