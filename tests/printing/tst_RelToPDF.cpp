/*
 * Runs stored report layouts over small in-memory datasets and checks the PDFs and prepared pages
 * that come out. The fixture stores one layout with two user parameters as report 1 and registers
 * scripted windows in the factory, so whatever the print code would show on screen lands in
 * counters and captured values instead. Tests then call RelToPDF, or RelToStream followed by the
 * composing and preview functions, and read those captures back. The last two tests need no
 * database: they check how PDF bytes are recognised and passed through.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "RelToPDF.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

namespace {

} // namespace

// The scripted windows live outside the anonymous namespace: the
// fixture below holds one, and the fixture has external linkage.
// The windows, scripted: the parameter dialog records the values it was
// opened with and types the answers; the preview records the pages.
class reltopdft_Janelas : public IJanelasImpressao
{
public:
    // The opening value is recorded before the answer overwrites it, so Abertos can hold "Diretor"
    // for a row that leaves the dialog as "Tesoureira". Returning true stands for a confirmed
    // dialog.
    bool ParametrosUsuario(QList<TLinhaParametroUsuario> &linhas) override
    {
        ++Dialogos;
        // Cleared at each opening, so Abertos describes the last dialog only, while Dialogos keeps
        // adding up.
        Abertos.clear();
        for (TLinhaParametroUsuario &linha : linhas) {
            Abertos.insert(linha.Nome, linha.Valor.toString());
            if (Digitar.contains(linha.Nome))
                linha.Valor = Digitar.value(linha.Nome);
        }
        return true;
    }
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        ++Previas;
        Paginas = paginas.Quantidade();
        // Only the first page's texts are kept; the count is checked first because first() must
        // not be called on an empty list.
        Textos = paginas.Quantidade() > 0 ? paginas.TextosDasPaginas().first() : QStringList();
        return true;
    }
    bool VisualizarPDF(const QByteArray &pdf) override
    {
        PDF = pdf;
        return true;
    }

    int Dialogos = 0;
    QHash<QString, QString> Abertos;
    QHash<QString, QString> Digitar;
    int Previas = 0;
    int Paginas = 0;
    QStringList Textos;
    QByteArray PDF;
};

namespace {

// The master's NOME; with the signer, the user parameter Assinante too.
QByteArray reltopdft_Design(bool comAssinante = true)
{
    TLayoutDocumento layout;
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 20);
    TComponenteLayout nome;
    // This field leaves Dados unset, while the signer's names Tb_ParamUser, so one band draws from
    // two sources.
    nome.Tipo = TTipoComponente::Campo;
    nome.Campo = QStringLiteral("NOME");
    nome.Caixa = QRectF(0, 0, 90, 6);
    TComponenteLayout assinante;
    assinante.Tipo = TTipoComponente::Campo;
    assinante.Dados = QStringLiteral("Tb_ParamUser");
    assinante.Campo = QStringLiteral("Assinante");
    // Starts at 8, below the name that ends at 6, and ends at 14, inside the band's height of 20.
    assinante.Caixa = QRectF(0, 8, 90, 6);
    detalhe.Componentes = {nome};
    // The variant without the signer serves the RelToStream tests, which pass no parameter list.
    if (comAssinante)
        detalhe.Componentes.append(assinante);
    return layout.Gravar();
}

std::unique_ptr<TConjuntoDados> reltopdft_Dados(const QString &nome)
{
    auto dados = std::make_unique<TConjuntoDados>(QStringLiteral("TB_Dados"));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID")));
    dados->CriarDados();
    dados->Adicionar();
    // Values are set by position, in the order the fields were added: 0 is NOME and 1 is ID.
    dados->DefinirValor(0, nome);
    dados->DefinirValor(1, 12);
    dados->Gravar();
    return dados;
}

} // namespace

// Gives each test a database holding report 1, and window doubles that outlive every window object
// the factory makes during the test.
class RelToPDFTeste : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info is global state; the copy taken here is put back in TearDown so changes do not leak
        // into other tests.
        FInfo = Info;
        // Each request to the factory gets a new wrapper around the same Janelas, captured by
        // reference, so the counts survive the wrappers. TearDown must remove the registration
        // before the fixture, and Janelas with it, is destroyed.
        TFabrica<IJanelasImpressao>::Registrar([&j = Janelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, DESCRICAO, "
                                         "RELATORIO, PARAMETROS) values (1, 'KOLT', 'Aviso', :R, :P)"));
        consulta.Vincular(QStringLiteral("R"), reltopdft_Design());
        // The seventh part of each entry is the default, so a value not supplied by the caller
        // starts as "Padrão" or "Diretor".
        consulta.Vincular(QStringLiteral("P"), QStringLiteral("UserPar1=Assinante;Quem assina;;C;40;0;Padrão\r\n"
                                                              "UserPar2=Cargo;Cargo;;C;40;0;Diretor"));
        consulta.Executar();
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    reltopdft_Janelas Janelas;
    TInfo FInfo;
};

TEST_P(RelToPDFTeste, ParametrosDadosNaoAbremODialogoEOsQueFaltamSaoPedidos)
{
    auto dados = reltopdft_Dados(QStringLiteral("Ana Souza"));
    QStringList completos = {QStringLiteral("Assinante=Maria Lima"), QStringLiteral("Cargo=Secretária")};
    const QStringList antes = completos;
    QByteArray pdf;
    // Both parameters are in the list, so nothing is left to ask and the list must come back
    // unchanged, in content and in order.
    RelToPDF(1, *dados, pdf, &completos);
    EXPECT_EQ(Janelas.Dialogos, 0);
    EXPECT_EQ(completos, antes);
    EXPECT_TRUE(pdf.startsWith("%PDF"));

    // One value missing: the dialog opens with the given one filled in, and
    // afterwards the list holds both.
    QStringList parcial = {QStringLiteral("Assinante=Maria Lima")};
    // Only Cargo gets a typed answer; Assinante keeps whatever value the dialog was opened with.
    Janelas.Digitar.insert(QStringLiteral("Cargo"), QStringLiteral("Tesoureira"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("aviso.pdf"));
    RelToPDF(1, *dados, arquivo, &parcial);
    EXPECT_EQ(Janelas.Dialogos, 1);
    EXPECT_EQ(Janelas.Abertos.value(QStringLiteral("Assinante")), QStringLiteral("Maria Lima"));
    // The missing parameter opens with the layout's default, which the typed answer then replaces
    // in the list.
    EXPECT_EQ(Janelas.Abertos.value(QStringLiteral("Cargo")), QStringLiteral("Diretor"));
    EXPECT_EQ(parcial, (QStringList{QStringLiteral("Assinante=Maria Lima"), QStringLiteral("Cargo=Tesoureira")}));
    // Reading the text back proves that the dataset's name and the given signer both reached the
    // page, not just the list.
    const QString texto = TextoDoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Ana Souza")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Maria Lima")));
}

TEST_P(RelToPDFTeste, PaginasPreparadasJuntadasNumaPrevia)
{
    auto ana = reltopdft_Dados(QStringLiteral("Ana Souza"));
    auto bia = reltopdft_Dados(QStringLiteral("Bia Lima"));
    QByteArray paginasAna;
    QByteArray paginasBia;
    // Each call turns a one-row dataset into a blob holding one page, which is why the joined
    // preview below counts 2.
    RelToStream(reltopdft_Design(false), *ana, paginasAna);
    RelToStream(reltopdft_Design(false), *bia, paginasBia);
    ASSERT_TRUE(TPaginasPreparadas::SaoPaginasPreparadas(paginasAna));

    TRelatorioComposto composto = CriarRelatorio(QStringLiteral("Avisos"));
    EXPECT_TRUE(AddPageRel(*composto, paginasAna));
    EXPECT_FALSE(AddPageRel(*composto, QByteArray()));
    EXPECT_EQ(composto->Quantidade(), 1) << "a null blob adds nothing";
    EXPECT_TRUE(AddPageRel(*composto, paginasBia));
    // The composed report is moved into the preview, so composto must not be used after this line.
    EXPECT_TRUE(PreviewRelatorio(std::move(composto)));
    EXPECT_EQ(Janelas.Paginas, 2);

    EXPECT_TRUE(StreamToRel(paginasBia, QStringLiteral("Aviso"), true));
    // Textos was overwritten by this second preview, so the name found comes from the single blob
    // and not from the joined pages.
    EXPECT_TRUE(Janelas.Textos.contains(QStringLiteral("Bia Lima")));
}

TEST_P(RelToPDFTeste, DataSetToRelSoComColunaNulaNaoMostraNada)
{
    TConjuntoDados documentos(QStringLiteral("qryDocumentos"));
    documentos.AdicionarCampo(NovoCampo(QStringLiteral("PAGINAS"), QMetaType::QByteArray, QStringLiteral("Páginas")));
    documentos.CriarDados();
    for (int i = 0; i < 2; ++i) {
        // The rows are stored without setting PAGINAS, which leaves the column null in both.
        documentos.Adicionar();
        documentos.Gravar();
    }
    documentos.Primeiro();
    EXPECT_FALSE(DataSetToRel(documentos, QStringLiteral("PAGINAS"), QStringLiteral("Documentos")));
    EXPECT_EQ(Janelas.Previas, 0);
}

// Runs each TEST_P of the fixture once per test server; the plain TEST cases below run once.
INSTANTIATE_TEST_SUITE_P(Servidores, RelToPDFTeste, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

TEST(DocumentoPDF, ReconhecidoPelosQuatroPrimeirosCaracteres)
{
    struct Caso {
        const char *nome;
        QByteArray bytes;
        bool pdf;
    };
    const Caso casos[] = {
        {"maiúsculas", QByteArrayLiteral("%PDF-1.7\n..."), true},
        {"minúsculas", QByteArrayLiteral("%pdf-1.4"), true},
        {"curto demais", QByteArrayLiteral("%PD"), false},
        {"páginas preparadas", QByteArrayLiteral("KOLTPAG..."), false},
        {"vazio", QByteArray(), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(IsPDFFile(c.bytes), c.pdf);
        // QBuffer needs a modifiable array, and the case table is const.
        QByteArray copia = c.bytes;
        QBuffer buffer(&copia);
        buffer.open(QIODevice::ReadOnly);
        // Leaves the device at its end, where a read from the current position would find nothing.
        buffer.seek(buffer.size());
        EXPECT_EQ(IsPDFFile(buffer), c.pdf) << "read from the start, wherever the device stood";
    }
}

TEST(DocumentoPDF, RelToStreamDeUmPDFDevolveOsMesmosBytes)
{
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
    TConjuntoDados vazio(QStringLiteral("TB_Dados"));
    // Starts with other content to show that the output is replaced, not appended to.
    QByteArray saida = "lixo";
    RelToStream(pdf, vazio, saida);
    EXPECT_EQ(saida, pdf);
}
