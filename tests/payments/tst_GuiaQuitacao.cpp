/*
 * Runs the printing of settlement guides and the guide lookups against a test database, then reads
 * the tables back to see what was stored. Before each parameterised test the fixture puts a
 * scripted printer in the factory, so jobs are recorded instead of printed. A test stores a layout
 * row if it needs one, creates a guide with two details, calls the function and compares the
 * guide's status and the audit lines. The status moves to 2, with one audit line, only when the
 * output was really produced. Those tests repeat for each server in ServidoresDeTeste().
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "AmbienteTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "GuiaQuitacao.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "RelatoriosEspecificos.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace {

// The printer, scripted: the first page's texts of each job, and whether
// the job goes out.
class guiaquitacaot_Janelas : public IJanelasImpressao
{
public:
    // Records the job before answering, so a refused job leaves its entries too. A job without
    // pages is stored as an empty text, because value(0) falls back to an empty list instead of
    // failing.
    bool Imprimir(const TPaginasPreparadas &paginas, int idImpressora, int) override
    {
        Trabalhos.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        Impressoras.append(idImpressora);
        return Sai;
    }
    QStringList Trabalhos;
    QList<int> Impressoras;
    bool Sai = true;
};

// Parameterised by server through the base class. The helpers below write and read on the default
// connection, so the checks see what is stored and not what an object remembers.
class GuiaQuitacao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // A copy of the global Info as the base SetUp left it; TearDown writes it back, so a
        // change made during one test does not leak into the next.
        FInfo = Info;
        // A fatal failure here makes googletest skip the test body, so no test runs without these
        // counter fields.
        ASSERT_TRUE(CriarCamposContador());
        // The lambda holds a reference to FJanelas, a member of this fixture. The registration
        // must therefore be removed before the fixture is destroyed, which TearDown does first.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A guide layout: the guide's number and value, one line per detail.
    void GravarLayout(int id, bool comDesenho = true)
    {
        // The layout is built in memory and stored as the bytes Gravar() returns, the form in
        // which the printing code gets its design.
        TLayoutDocumento layout;
        TBandaLayout &guia = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Guia"), 12);
        TComponenteLayout titulo;
        titulo.Tipo = TTipoComponente::Rotulo;
        titulo.Caixa = QRectF(0, 0, 60, 6);
        titulo.Texto = QStringLiteral("Guia de Quitação");
        guia.Componentes.append(titulo);
        // Both fields are 28 wide: the number spans 70 to 98 and the value 100 to 128, clear of
        // the title, which ends at 60.
        for (const auto &[campo, x] : {std::pair{QStringLiteral("REFERENCIAL"), 70.0}, std::pair{QStringLiteral("VALOR"), 100.0}}) {
            TComponenteLayout c;
            c.Tipo = TTipoComponente::Campo;
            c.Caixa = QRectF(x, 0, 28, 6);
            c.Campo = campo;
            guia.Componentes.append(c);
        }
        TBandaLayout &detalhes = layout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Detalhes"), 6);
        // Links the detail band to the guide band: a detail row belongs to the guide whose
        // REFERENCIAL equals its REF_LOTE.
        detalhes.Banda.Dados = QStringLiteral("TB_Detalhes");
        detalhes.Banda.Pai = QStringLiteral("Guia");
        detalhes.Banda.CamposMestre = QStringLiteral("REFERENCIAL");
        detalhes.Banda.CamposDetalhe = QStringLiteral("REF_LOTE");
        TComponenteLayout origem;
        origem.Tipo = TTipoComponente::Campo;
        origem.Caixa = QRectF(10, 0, 40, 5);
        origem.Dados = QStringLiteral("TB_Detalhes");
        origem.Campo = QStringLiteral("REF_ORIGEM");
        detalhes.Componentes.append(origem);

        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                                  "ST_RELATORIO, NUMERO_IMPRESSAO) values (:ID, 'KOLT', 8, 'Guia', :RELATORIO, 1, 0)"));
        c.Vincular(QStringLiteral("ID"), id);
        // Without a design the row still exists but RELATORIO is null. The null is typed as a byte
        // array, so the parameter keeps the same type in both cases.
        c.Vincular(QStringLiteral("RELATORIO"), comDesenho ? QVariant(layout.Gravar()) : QVariant(QMetaType(QMetaType::QByteArray)));
        c.Executar();
    }

    // The two details add up to the guide's value, 100.00 + 23.45 = 123.45. Other tests look for
    // their origins, 880011 and 880012, in the PDF text and in the lookup result, so changing them
    // here means changing them there.
    int Guia(int status)
    {
        TDadosTeste dados(AliasPadrao);
        const int guia = dados.Guia(QStringLiteral("IPTU"), QDate(2024, 7, 31), 123.45, status);
        dados.DetalheGuia(guia, 0, 880011, QStringLiteral("IPTU"), 100.00);
        dados.DetalheGuia(guia, 0, 880012, QStringLiteral("IPTU"), 23.45);
        return guia;
    }
    int Status(int guia)
    {
        return Banco().Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)).toInt();
    }
    // Returns every print line stored so far in REFERENCIAL order, not just those of one guide. A
    // caller that wants only the new ones must note the size beforehand.
    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like 'Imprimiu a Guia%' order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas << c.Valor(0).toString();
        return linhas;
    }

    TInfo FInfo;
    guiaquitacaot_Janelas FJanelas;
};

// What a print does to a guide, by status and by the way it was printed.
TEST_P(GuiaQuitacao, RegistrarImpressaoPorStatus)
{
    struct TCaso
    {
        const char *nome;
        int status;
        TImpressaoGuia forma;
        bool segundaVia;
        int esperado;
        QString auditoria;   // %1 the guide; empty: no line
        int outras;          // status of the guides in refs afterwards
    };
    // Only guides in status 1 or 12 change; 2 and 10 stay as they are and write no audit line. The
    // guides in refs follow in one case alone: a suspended guide printed by choice moves them from
    // 1 to 12, while the same guide printed directly leaves them at 1. Audit texts are compared
    // exactly, spacing and punctuation included.
    const QList<TCaso> casos{
        {"nova pela escolha", 1, TImpressaoGuia::Escolhida, false, 2,
         QStringLiteral("Imprimiu a Guia de Quitação  1ª via  Referencial da Quia:%1"), 1},
        {"suspensa pela escolha", 12, TImpressaoGuia::Escolhida, true, 2,
         QStringLiteral("Imprimiu a Guia de Quitação  2ª via  Referencial da Guia:%1"), 12},
        {"nova direta", 1, TImpressaoGuia::Direta, false, 2,
         QStringLiteral("Imprimiu a Guia de Quitação. Referencial da Guia: %1"), 1},
        {"suspensa direta", 12, TImpressaoGuia::Direta, false, 2,
         QStringLiteral("Imprimiu a Guia de Quitação. Referencial da Guia: %1"), 1},
        {"impressa", 2, TImpressaoGuia::Escolhida, true, 2, QString(), 1},
        {"paga", 10, TImpressaoGuia::Escolhida, true, 10, QString(), 1},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int guia = Guia(caso.status);
        // Fresh guides in status 1 for each case, so a change made by an earlier case cannot be
        // taken for one of this case.
        const QList<int> outras{Guia(1), Guia(1)};
        const QStringList antes = Auditoria();
        RegistrarImpressaoGuia(guia, caso.forma, caso.segundaVia, outras);
        EXPECT_EQ(Status(guia), caso.esperado);
        EXPECT_EQ(Status(outras[0]), caso.outras);
        EXPECT_EQ(Status(outras[1]), caso.outras);
        // The audit lines of earlier cases are still in the table; skipping the first antes.size()
        // leaves those this call added.
        const QStringList novas = Auditoria().mid(antes.size());
        EXPECT_EQ(novas, caso.auditoria.isEmpty() ? QStringList() : QStringList{caso.auditoria.arg(guia)});
    }
    EXPECT_THROW(RegistrarImpressaoGuia(999999, TImpressaoGuia::Direta, false, {}), EKoltErro);
}

// Needs no database, hence a plain TEST. Spaces are trimmed and empty pieces dropped, so " 12, 15
// ,,3" gives 12, 15 and 3 in that order, but one piece that is not a number fails the whole list.
TEST(GuiaQuitacaoLista, GuiasDaLista)
{
    EXPECT_EQ(GuiasDaLista(QString()), QList<int>());
    EXPECT_EQ(GuiasDaLista(QStringLiteral(" 12, 15 ,,3")), (QList<int>{12, 15, 3}));
    EXPECT_THROW(GuiasDaLista(QStringLiteral("12, 1 or 1=1")), EErroConversao);
}

// The PDF of a guide is rendered from its row and details; the guide is
// marked printed only when the file or the stream holds it.
TEST_P(GuiaQuitacao, PDFMarcaImpressaSoQuandoGerado)
{
    GravarLayout(1);
    const int guia = Guia(1);
    const QString pasta = PastaImagensTeste();
    // Each kind of server gets its own file name, and any old file is removed first, so the text
    // read below can only come from this run.
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("guia_quitacao_%1.pdf").arg(Postgres() ? "pg" : "fb"));
    QFile::remove(arquivo);
    ImprimirGuiaQuitaPDF(guia, 1, arquivo, nullptr);
    const QString texto = TextoDoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Guia de Quitação"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("880011")));
    EXPECT_TRUE(texto.contains(QStringLiteral("880012")));
    EXPECT_EQ(Status(guia), 2);
    EXPECT_EQ(Auditoria(), QStringList{QStringLiteral("Imprimiu a Guia de Quitação. Referencial da Guia: %1").arg(guia)});

    // Into a folder that does not exist: the failure reaches the caller and
    // the guide is left as it was.
    const int outra = Guia(1);
    const QString semPasta = QDir(pasta).filePath(QStringLiteral("nao_existe/guia.pdf"));
    EXPECT_THROW(ImprimirGuiaQuitaPDF(outra, 1, semPasta, nullptr), EKoltErro);
    EXPECT_EQ(Status(outra), 1);
    // A layout without a design renders nothing.
    GravarLayout(2, false);
    // An empty file name together with a buffer asks for the PDF in memory.
    QByteArray pdf;
    EXPECT_THROW(ImprimirGuiaQuitaPDF(outra, 2, QString(), &pdf), EKoltErro);
    EXPECT_EQ(Status(outra), 1);
    // Still the one line of the first, successful print: neither failure above was audited.
    EXPECT_EQ(Auditoria().size(), 1);

    // Into a stream: a suspended guide becomes printed.
    const int suspensa = Guia(12);
    ImprimirGuiaQuitaPDF(suspensa, 1, QString(), &pdf);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(Status(suspensa), 2);
    EXPECT_THROW(ImprimirGuiaQuitaPDF(999999, 1, QString(), &pdf), EKoltErro);
}

// Printing without asking marks the guide only when the job went out.
TEST_P(GuiaQuitacao, ImpressaoEmLote)
{
    GravarLayout(1);
    const int guia = Guia(1);
    // The printer refuses the first job, then accepts the same guide, so the status is seen on
    // both sides of a successful print.
    FJanelas.Sai = false;
    EXPECT_FALSE(ImprimirGuiaQuitaLote(guia, 1, 3));
    EXPECT_EQ(Status(guia), 1);
    FJanelas.Sai = true;
    EXPECT_TRUE(ImprimirGuiaQuitaLote(guia, 1, 3));
    EXPECT_EQ(Status(guia), 2);
    // Both attempts reached printer 3, the refused one included. Trabalhos[1] below is thus the
    // accepted job, and the size is asserted first because indexing past the end is not allowed.
    EXPECT_EQ(FJanelas.Impressoras, (QList<int>{3, 3}));
    ASSERT_EQ(FJanelas.Trabalhos.size(), 2);
    EXPECT_TRUE(FJanelas.Trabalhos[1].contains(QString::number(guia)));
    EXPECT_EQ(Auditoria().size(), 1);
}

// The guide lookups of the reversal.
TEST_P(GuiaQuitacao, Consultas)
{
    const int guia = Guia(1);
    TDadosTeste dados(AliasPadrao);
    const int sequencia = dados.Sequencia(QStringLiteral("Guias"));
    // Two numbers point to the same guide under different modules. Only the one registered under
    // ZEQ finds it, and the answer, IPTU, is the guide's own module and not that of the number.
    dados.Numero(sequencia, 4455, QStringLiteral("ZEQ"), guia);
    dados.Numero(sequencia, 4456, QStringLiteral("IPTU"), guia);
    EXPECT_EQ(RetornaModuloGuia(4455), QStringLiteral("IPTU"));
    EXPECT_EQ(RetornaModuloGuia(4456), QString());
    EXPECT_EQ(RetornaModuloRefGuia(guia), QStringLiteral("IPTU"));
    EXPECT_EQ(RetornaModuloRefGuia(999999), QString());
    EXPECT_EQ(RetornaParcelasGuia(guia), (QList<int>{880011, 880012}));
    EXPECT_EQ(RetornaParcelasGuia(999999), QList<int>());
}

// Without this instantiation the TEST_P bodies above would not run at all.
INSTANTIATE_TEST_SUITE_P(Servidores, GuiaQuitacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
