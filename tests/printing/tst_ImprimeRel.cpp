/*
 * Drives ImprimeRel from a layout row in UVE_RELATORIOS_ESPECIFICOS to its outcome: a preview, a
 * printed PDF, a designer session, a stored document or a refusal. The database tests share one
 * pattern: insert the layout row, set the scripted windows' and dialogs' answers, call ImprimeRel
 * with the row's id, then compare what the windows received with what the tables hold. The answers
 * have to be in place before the call, because the engine reaches the scripted windows through a
 * factory while it runs. The tests at the end use no database and check QR code, mark label and
 * watermark directly on the URL, image or rectangle produced.
 */
#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DocumentosEmitidos.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "F_Imprime_Rel_Gerado.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "JanelasImpressaoQt.h"
#include "LayoutDocumento.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "Parametros.h"
#include "QRCode.h"
#include "RelatorioLayout.h"
#include "RelatoriosEspecificos.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include <qrencode.h>

namespace {

} // namespace

// The scripted windows live outside the anonymous namespace: the
// fixture below holds one, and the fixture has external linkage.
// The engine's windows, scripted: what each was given and what it answers.
class imprelt_Janelas : public IJanelasImpressao
{
public:
    // The returned answer stands for the clerk printing from the preview, which ImprimeRel turns
    // into its own result and into the print count.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        ++Previas;
        // Only the first page's texts are kept, while Paginas still holds the full page count. The
        // empty check is needed because first() may not be called on an empty list.
        Textos = paginas.TextosDasPaginas().isEmpty() ? QStringList() : paginas.TextosDasPaginas().first();
        Paginas = paginas.Quantidade();
        return ImprimirNaPrevia;
    }
    // The parameter list is left as it came, so a confirmed dialog keeps the values the engine put
    // there.
    bool ParametrosUsuario(QList<TLinhaParametroUsuario> &) override
    {
        ++DialogosParametros;
        return ConfirmarParametros;
    }
    bool VisualizarPDF(const QByteArray &pdf) override
    {
        PDFMostrado = pdf;
        return ImprimirPDF;
    }
    // The design travels both ways: the engine's bytes come in through Relatorio and the edited
    // ones go back in the same field. The return value says whether to save, while Impresso
    // reports separately that something was printed.
    bool Designer(TDesignLayout &design) override
    {
        ++Designs;
        DesignRecebido = design.Relatorio;
        TituloRecebido = design.Titulo;
        ConjuntosRecebidos.clear();
        // Datasets are reduced to their name and field names, so checks made after the call need
        // nothing from the datasets themselves.
        for (const auto &[nome, dados] : design.Conjuntos) {
            QStringList campos;
            for (const TCampo &campo : dados->Campos())
                campos << campo.Nome;
            ConjuntosRecebidos.append({nome, campos});
        }
        // The outgoing values are written only after the incoming ones were recorded; in the other
        // order DesignRecebido would hold DesignNovo.
        design.Impresso = ImprimirNoDesigner;
        design.Relatorio = DesignNovo;
        return GravarDesign;
    }

    // gtest builds a new fixture for each test, so these start from their defaults every time.
    // Within a test they accumulate, so loops that compare a counter per case reset it first.
    int Previas = 0;
    QStringList Textos;
    int Paginas = 0;
    bool ImprimirNaPrevia = false;
    int DialogosParametros = 0;
    bool ConfirmarParametros = true;
    QByteArray PDFMostrado;
    bool ImprimirPDF = false;
    // The designer: what it was given, what the clerk left in it.
    int Designs = 0;
    QByteArray DesignRecebido;
    QString TituloRecebido;
    QList<std::pair<QString, QStringList>> ConjuntosRecebidos;
    // Empty unless a test sets it. Tests that reach the designer without setting it turn
    // GravarDesign off, so empty bytes are not offered for saving.
    QByteArray DesignNovo;
    bool GravarDesign = true;
    bool ImprimirNoDesigner = false;
};

namespace {

// A Qt printer that writes a PDF file instead of reaching a real one.
class imprelt_ImpressoraPDF : public TJanelasImpressaoQt
{
public:
    QString Arquivo;
    // Starts at a value the test does not pass, so finding the requested id here proves that
    // NovaImpressora was called with it.
    int IdPedido = -99;
    int Copias = 0;

protected:
    // Replaces only the creation of the printer, so the rest of the Qt printing path runs as it
    // is. Arquivo must be set before printing, and the caller owns the printer returned.
    std::unique_ptr<QPrinter> NovaImpressora(int idImpressora) override
    {
        IdPedido = idImpressora;
        auto impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impressora->setOutputFormat(QPrinter::PdfFormat);
        impressora->setOutputFileName(Arquivo);
        return impressora;
    }
    // Copies are read once the job was sent, because NovaImpressora hands the printer out before a
    // copy count is put on it.
    void Enviada(const QPrinter &impressora) override { Copias = impressora.copyCount(); }
};

// A name is given only to components the engine has to find by name, such as
// LABEL_CODIGO_VERACIDADE and QRCODE_VERACIDADE; the others leave it empty.
TComponenteLayout imprelt_Componente(TTipoComponente tipo, const QString &texto, const QRectF &caixa,
                                     const QString &nome = QString())
{
    TComponenteLayout c;
    c.Tipo = tipo;
    c.Texto = texto;
    c.Caixa = caixa;
    c.Nome = nome;
    return c;
}

// A one-band layout: the master's NOME on every row, and what extra adds.
QByteArray imprelt_Layout(const QList<TComponenteLayout> &extra = {})
{
    TLayoutDocumento layout;
    layout.Titulo = QStringLiteral("Certidão de teste");
    // This is a reference into layout, so both appends must come before Gravar or the components
    // would be missing from the bytes.
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 60);
    TComponenteLayout nome = imprelt_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 90, 6));
    nome.Campo = QStringLiteral("NOME");
    detalhe.Componentes.append(nome);
    // NOME occupies 0 to 6 of the band, so the tests place their extras from 10 down and within
    // the band's height of 60. The tallest one runs from 25 to 55.
    detalhe.Componentes.append(extra);
    return layout.Gravar();
}

// Every row gets the description 'Teste', which the designer test expects back as the title. The
// print counter is left out of the insert, so Impressoes has to cope with a null.
void imprelt_GravarLayout(int id, const QByteArray &design, const QString &parametros = QString())
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                     "RELATORIO, PARAMETROS) values (:ID, 'KOLT', 1, 'Teste', :RELATORIO, :PARAMETROS)"));
    consulta.Vincular(QStringLiteral("ID"), id);
    // An empty design is bound as a typed null instead of zero bytes, which gives the row of a
    // layout that was never drawn.
    consulta.Vincular(QStringLiteral("RELATORIO"), design.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(design));
    consulta.Vincular(QStringLiteral("PARAMETROS"), parametros);
    consulta.Executar();
}

// Builds a dataset with ID counted from 1 and NOME taken from the list; an empty list gives the
// fields with no rows. The caller owns the result and must keep it alive during ImprimeRel, which
// gets only a reference or a raw pointer.
std::unique_ptr<TConjuntoDados> imprelt_Dados(const QString &nome, const QStringList &nomes)
{
    auto dados = std::make_unique<TConjuntoDados>(nome);
    dados->AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados->CriarDados();
    int id = 0;
    for (const QString &n : nomes) {
        dados->Adicionar();
        // Indexes 0 and 1 follow the order of the AdicionarCampo calls above, so a field added
        // before these would shift them.
        dados->DefinirValor(0, ++id);
        dados->DefinirValor(1, n);
        dados->Gravar();
    }
    // Whatever row the loop left current, the dataset is handed over standing on its first one.
    dados->Primeiro();
    return dados;
}

// It starts like a PDF but is no rendered document, so finding exactly these bytes shows that the
// stored ones were used and not a new rendering.
const QByteArray imprelt_PDFGuardado = QByteArrayLiteral("%PDF-1.4 guardado");

} // namespace

// The tests run once per database server. They change two things that outlive a test, the global
// Info and the window factory, so SetUp and TearDown must stay paired.
class ImprimeRelTeste : public TesteBanco
{
protected:
    // The base runs first because CriarCamposContador at the end needs its database. Info is
    // copied before the date and user are changed, so that TearDown can put back the earlier
    // values.
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        // The tests depend on these values: the year is stored as ANO '2026' and user 7 as USUARIO
        // in the emitted documents.
        Info.Data = QDate(2026, 3, 15);
        Info.Codigo_Usuario = 7;
        // The factory hands out a wrapper around the fixture's own Janelas, so what the engine's
        // window recorded is still readable after the engine has let go of it. The capture is a
        // reference, hence the removal in TearDown.
        TFabrica<IJanelasImpressao>::Registrar([&j = Janelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        // A fatal failure here skips the test body, but gtest still runs TearDown.
        ASSERT_TRUE(CriarCamposContador());
    }
    void TearDown() override
    {
        // Removed first because the registration refers to a member that is destroyed soon after.
        // The base comes last, mirroring SetUp.
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }
    int Impressoes(int id)
    {
        // A layout that was never printed may hold a null counter; coalesce makes it read as 0.
        return Banco().Valor(QStringLiteral("select coalesce(NUMERO_IMPRESSAO, 0) from UVE_RELATORIOS_ESPECIFICOS "
                                            "where REFERENCIAL = %1").arg(id)).toInt();
    }
    // Counts every emitted row whatever its type, so tests with several emissions compare the
    // count before and after.
    int Emitidos() { return Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_EMISSAO")).toInt(); }
    // AUDITAR decides what becomes of an emitted PDF of this type: 0 stores it, 2 asks the clerk
    // first and 1 does not store it. GravacaoDoPDFConformeOTipoDeDocumento checks each of these.
    void TipoDocumento(int id, const QString &descricao, const QVariant &auditar)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO, AUDITAR) "
                                         "values (:ID, 0, :DESCRICAO, :AUDITAR)"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Vincular(QStringLiteral("DESCRICAO"), descricao);
        consulta.Vincular(QStringLiteral("AUDITAR"), auditar);
        consulta.Executar();
    }

    imprelt_Janelas Janelas;
    TDialogosTeste Dialogos;
    TInfo FInfo;
};

// The result means printed or stored, and the print count rises exactly when it is true. Closing
// the preview in mdPDFVisualizar gives false and a count of 0, although a PDF mode was asked for,
// while mdPDF gives true with no preview at all.
TEST_P(ImprimeRelTeste, ResultadoDeCadaModoEContagem)
{
    struct Caso {
        const char *nome;
        int modo;
        bool imprimeNaPrevia;
        bool resultado;
        int previas;
    };
    const Caso casos[] = {
        {"visualizar e fechar sem imprimir", mdVisualizar, false, false, 1},
        {"visualizar e imprimir", mdVisualizar, true, true, 1},
        {"PDF e gravar sempre responde sim", mdPDF, false, true, 0},
        {"PDF, gravar e visualizar sem imprimir", mdPDFVisualizar, false, false, 1},
    };
    int id = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own row, so the expected count is 1 or 0 and not a running total.
        imprelt_GravarLayout(++id, imprelt_Layout());
        Janelas.Previas = 0;
        Janelas.ImprimirNaPrevia = c.imprimeNaPrevia;
        auto dados = imprelt_Dados(QStringLiteral("qryDebitos"), {QStringLiteral("Ana Souza")});
        EXPECT_EQ(ImprimeRel(id, *dados, c.modo), c.resultado);
        EXPECT_EQ(Janelas.Previas, c.previas);
        EXPECT_EQ(Impressoes(id), c.resultado ? 1 : 0);
        // Textos is not cleared between cases, so without a preview it would still hold the texts
        // of the case before.
        if (c.previas > 0) {
            EXPECT_TRUE(Janelas.Textos.contains(QStringLiteral("Ana Souza")));
        }
    }
}

// With no rights installed the answer is no. An empty requested key means the module's
// KOLT_GERE_GELAY, and a given key takes its place instead of adding to it: holding
// KOLT_GERE_GELAY does not open a call that asks for KOLT_GERE_CARNE.
TEST_P(ImprimeRelTeste, DesignerSoParaQuemTemAChave)
{
    struct Caso {
        const char *nome;
        bool instalarDireitos;
        QStringList chaves;
        QString chavePedida;
        bool abre;
    };
    const Caso casos[] = {
        {"nenhuma conferência instalada", false, {}, QString(), false},
        {"sem a chave do módulo", true, {QStringLiteral("KOLT_GERE_CARNE")}, QString(), false},
        {"com a chave do módulo", true, {QStringLiteral("KOLT_GERE_GELAY")}, QString(), true},
        {"carnê: só a chave do carnê", true, {QStringLiteral("KOLT_GERE_CARNE")}, QStringLiteral("KOLT_GERE_CARNE"),
         true},
        {"carnê sem a chave do carnê", true, {QStringLiteral("KOLT_GERE_GELAY")}, QStringLiteral("KOLT_GERE_CARNE"),
         false},
    };
    const QByteArray design = imprelt_Layout();
    imprelt_GravarLayout(1, design);
    // Declining to save leaves row 1 unchanged for all cases, so each opening must receive the
    // same design, and no save question may appear.
    Janelas.GravarDesign = false;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Held for one pass only. The list call after the loop relies on no rights being left
        // installed.
        std::unique_ptr<TAcessosTeste> direitos;
        if (c.instalarDireitos)
            direitos = std::make_unique<TAcessosTeste>(c.chaves);
        Janelas.Designs = 0;
        Dialogos.mensagens.clear();
        auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
        // Starts as true so that a false afterwards can only come from ImprimeRel having returned
        // it; a refusal leaves the variable untouched.
        bool impresso = true;
        const auto recusa = Lancado<ERecusa>(
            [&] { impresso = ImprimeRel(1, *dados, mdDesigner, 0, -1, 1, QString(), 0, c.chavePedida); });
        EXPECT_EQ(Janelas.Designs, c.abre ? 1 : 0);
        EXPECT_TRUE(Dialogos.mensagens.isEmpty());
        if (c.abre) {
            EXPECT_FALSE(recusa.has_value());
            EXPECT_FALSE(impresso);
            EXPECT_EQ(Janelas.DesignRecebido, design);
        } else {
            // An assertion and not an expectation, because the lines below dereference the
            // optional.
            ASSERT_TRUE(recusa.has_value());
            EXPECT_EQ(recusa->Titulo(), QStringLiteral("Acesso Negado"));
            EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Usuário sem acesso a esta tela."));
        }
    }
    // The list form checks the key too.
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    EXPECT_EQ(Recusa([&] { ImprimeRel(1, {dados.get()}, mdDesigner, 0, -1, 1, QString(), 0, 2); }),
              QStringLiteral("Usuário sem acesso a esta tela."));
    // The last case reset this counter and opened nothing, so 0 here shows that the list call did
    // not open the designer either.
    EXPECT_EQ(Janelas.Designs, 0);
    EXPECT_TRUE(Dialogos.perguntas.isEmpty());
}

// The clerk saves in the designer in both cases; only the answer to the confirmation decides
// whether the row changes.
TEST_P(ImprimeRelTeste, ConfirmaGravacaoSimGravaNaoDeixaALinhaComoEstava)
{
    TAcessosTeste direitos({QStringLiteral("KOLT_GERE_GELAY")});
    const QByteArray antes = imprelt_Layout();
    // Reading the layout back and changing its title gives bytes that differ from the stored ones
    // but that the engine still accepts.
    TLayoutDocumento alterado = TLayoutDocumento::Ler(antes);
    alterado.Titulo = QStringLiteral("Alterado no designer");
    Janelas.DesignNovo = alterado.Gravar();
    struct Caso {
        const char *nome;
        bool sim;
        QByteArray gravado;
    };
    int id = 0;
    for (const Caso &c : {Caso{"não", false, antes}, Caso{"sim", true, Janelas.DesignNovo}}) {
        SCOPED_TRACE(c.nome);
        imprelt_GravarLayout(++id, antes);
        Dialogos.perguntas.clear();
        // The answer is queued ahead because the question is asked inside ImprimeRel.
        Dialogos.respostas.enqueue(c.sim);
        auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
        EXPECT_FALSE(ImprimeRel(id, *dados, mdDesigner));
        EXPECT_EQ(Dialogos.perguntas, QStringList{QStringLiteral("Confirma Gravação")});
        EXPECT_EQ(LerRelatorioEspecifico(id).Relatorio, c.gravado);
        // Saving a design is not a print, so the result is false and the counter stays at 0 even
        // after a yes.
        EXPECT_EQ(Impressoes(id), 0);
    }
}

// A row without a design opens the designer with empty bytes, whereas mdVisualizar refuses the
// same row in SemDesignRecusaENaoImprime.
TEST_P(ImprimeRelTeste, LayoutNuncaDesenhadoAbreNovoComADescricao)
{
    TAcessosTeste direitos({QStringLiteral("KOLT_GERE_GELAY")});
    imprelt_GravarLayout(1, QByteArray());
    Janelas.DesignNovo = imprelt_Layout();
    Dialogos.respostas.enqueue(true);
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    EXPECT_FALSE(ImprimeRel(1, *dados, mdDesigner));
    EXPECT_EQ(Janelas.Designs, 1);
    EXPECT_TRUE(Janelas.DesignRecebido.isEmpty());
    // This is the row's DESCRICAO. The title inside DesignNovo is a different text, so the two
    // cannot be confused.
    EXPECT_EQ(Janelas.TituloRecebido, QStringLiteral("Teste"));
    EXPECT_TRUE(Dialogos.mensagens.isEmpty()) << "no warning of a missing design in mode 1";
    EXPECT_EQ(LerRelatorioEspecifico(1).Relatorio, Janelas.DesignNovo);
}

TEST_P(ImprimeRelTeste, DesignDeOutroFormatoRecusadoEGuardadoComoEstava)
{
    TAcessosTeste direitos({QStringLiteral("KOLT_GERE_GELAY")});
    // A design of the original kit: a binary form stream, not this format.
    const QByteArray antigo = QByteArrayLiteral("TPF0\x0bTQuickRep\x08Relatorio\x00\x01\xff\xfe");
    // QByteArrayLiteral takes its length from the literal, so bytes after the embedded zero are
    // stored too and the last comparison covers them.
    imprelt_GravarLayout(1, antigo);
    // A yes is waiting although no question should come, so a save attempted by mistake would go
    // through and show up in the row.
    Dialogos.respostas.enqueue(true);
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    try {
        ImprimeRel(1, *dados, mdDesigner);
        ADD_FAILURE() << "an unreadable design must be refused";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), MensagemFormatoLayout());
    }
    EXPECT_EQ(Janelas.Designs, 0);
    EXPECT_TRUE(Dialogos.perguntas.isEmpty());
    EXPECT_EQ(LerRelatorioEspecifico(1).Relatorio, antigo);
}

// The scripted designer returns a design with a forbidden statement and asks to save it. The
// engine must check it before asking the clerk: no question is recorded, and the queued yes is
// never used.
TEST_P(ImprimeRelTeste, DesignQueOMotorRecusariaNaoChegaALinha)
{
    TAcessosTeste direitos({QStringLiteral("KOLT_GERE_GELAY")});
    const QByteArray antes = imprelt_Layout();
    imprelt_GravarLayout(1, antes);
    QByteArray comAtualizacao = antes;
    // Works on the serialised text and relies on imprelt_Layout writing a "<Banda" element.
    // Without one nothing is inserted, the design stays valid and the expected exception does not
    // come.
    comAtualizacao.replace("<Banda", "<Consulta nome=\"q\">update UVE_RELATORIOS_ESPECIFICOS set RELATORIO = null</Consulta><Banda");
    Janelas.DesignNovo = comAtualizacao;
    Dialogos.respostas.enqueue(true);
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    EXPECT_THROW(ImprimeRel(1, *dados, mdDesigner), ESQLNaoPermitido);
    EXPECT_TRUE(Dialogos.perguntas.isEmpty());
    EXPECT_EQ(LerRelatorioEspecifico(1).Relatorio, antes);
}

TEST_P(ImprimeRelTeste, DesignerRecebeOsConjuntosEContaAImpressaoDaPrevia)
{
    TAcessosTeste direitos({QStringLiteral("KOLT_GERE_GELAY")});
    imprelt_GravarLayout(1, imprelt_Layout());
    // The payment guide's pair, as the report generator hands it over.
    auto detalhes = imprelt_Dados(QStringLiteral("TB_Detalhes"), {});
    // Both datasets have no rows, yet their field names must still reach the designer.
    auto guia = imprelt_Dados(QStringLiteral("TB_Dados"), {});
    // With saving off and printing on, the true result below can come only from the print.
    Janelas.GravarDesign = false;
    Janelas.ImprimirNoDesigner = true;
    EXPECT_TRUE(ImprimeRel(1, {detalhes.get(), guia.get()}, mdDesigner, 0, -1, 1, QString(), 0, 2));
    EXPECT_EQ(Impressoes(1), 1) << "a print from the designer's preview counts";
    QStringList nomes;
    for (const auto &[nome, campos] : Janelas.ConjuntosRecebidos)
        nomes << nome;
    // The caller's datasets come first, in the order of the list, followed by the two parameter
    // datasets the engine adds itself.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("TB_Detalhes"), QStringLiteral("TB_Dados"),
                                  QStringLiteral("Tb_ParamSys"), QStringLiteral("Tb_ParamUser")}));
    // Stops the test before at(0) and at(1) could index past the end of a shorter list.
    ASSERT_GE(Janelas.ConjuntosRecebidos.size(), 2);
    EXPECT_EQ(Janelas.ConjuntosRecebidos.at(0).second, (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
    EXPECT_EQ(Janelas.ConjuntosRecebidos.at(1).second, (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
}

// The refusal comes before any preview and leaves the counter alone. It arrives as an ERecusa with
// title and message, so no dialog is recorded.
TEST_P(ImprimeRelTeste, SemDesignRecusaENaoImprime)
{
    imprelt_GravarLayout(1, QByteArray());
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    const auto recusa = Lancado<ERecusa>([&] { ImprimeRel(1, *dados, mdVisualizar); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Imprimir Relatório"));
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Relatório Sem Moldura para ser Impresso ou Visualizado"));
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
    EXPECT_EQ(Janelas.Previas, 0);
    EXPECT_EQ(Impressoes(1), 0);
}

TEST_P(ImprimeRelTeste, ListaPreencheTB_DadosSoQuandoOPrimeiroTemEsseNome)
{
    struct Caso {
        const char *nome;
        const char *primeiro;
        int linhasTB_Dados;
    };
    // Both cases pass the same two rows; only the dataset's name decides whether TB_Dados ends
    // with 2 rows or 0.
    for (const Caso c : {Caso{"TB_Dados", "TB_Dados", 2}, Caso{"outro nome", "qryContribuintes", 0}}) {
        SCOPED_TRACE(c.nome);
        auto dados = imprelt_Dados(QLatin1String(c.primeiro), {QStringLiteral("Ana"), QStringLiteral("Bia")});
        // Leaves the cursor on the second row, index 1, so that the check below notices a copy
        // that ends on the first row or past the last.
        dados->IrPara(1);
        TF_Imprime_Rel_Gerado motor;
        motor.CopiarLista({dados.get()}, true, 0, 2);
        EXPECT_EQ(motor.TB_Dados.Quantidade(), c.linhasTB_Dados);
        EXPECT_EQ(dados->Linha(), 1) << "the caller's current row is put back";
    }
    // The first of the list is the master the layout prints.
    imprelt_GravarLayout(1, imprelt_Layout());
    Janelas.ImprimirNaPrevia = true;
    auto contribuintes = imprelt_Dados(QStringLiteral("qryContribuintes"), {QStringLiteral("Bia Lima")});
    auto outros = imprelt_Dados(QStringLiteral("qryOutros"), {QStringLiteral("Não é o mestre")});
    EXPECT_TRUE(ImprimeRel(1, {contribuintes.get(), outros.get()}, mdVisualizar, 0, -1, 1, QString(), 0, 2));
    EXPECT_TRUE(Janelas.Textos.contains(QStringLiteral("Bia Lima")));
    EXPECT_FALSE(Janelas.Textos.contains(QStringLiteral("Não é o mestre")));
}

// PAGECOUNT prints the real total only when HABETTPG is S. For this one-page document that is "1",
// and with N it prints "0". The run also cancels the user parameter dialog, which must not stop
// the print.
TEST_P(ImprimeRelTeste, TotalDePaginasSegueHABETTPGEDialogoCanceladoAindaImprime)
{
    const QList<TComponenteLayout> total = {
        imprelt_Componente(TTipoComponente::Expressao, QStringLiteral("PAGECOUNT"), QRectF(0, 10, 40, 6))};
    // The UserPar1 definition is what makes the engine open the parameter dialog.
    imprelt_GravarLayout(1, imprelt_Layout(total), QStringLiteral("UserPar1=Assinante;Quem assina;;C;40;0;Fulano"));
    Janelas.ConfirmarParametros = false;
    Janelas.ImprimirNaPrevia = true;
    ASSERT_TRUE(NovoParametro(QStringLiteral("KOLT"), QStringLiteral("HABETTPG"), QStringLiteral("HABETTPG"),
                              QStringLiteral("L"), 1, 0, QStringLiteral("N"), QStringLiteral("S"), QString(), QString(),
                              QString(), QString()));
    for (const auto &[habettpg, esperado] : {std::pair{"N", "0"}, std::pair{"S", "1"}}) {
        SCOPED_TRACE(habettpg);
        ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("HABETTPG"), QLatin1String(habettpg)));
        auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
        EXPECT_TRUE(ImprimeRel(1, *dados, mdVisualizar));
        // contains on a string list matches whole entries, so "0" or "1" has to be the complete
        // text of a component and not part of a longer one.
        EXPECT_TRUE(Janelas.Textos.contains(QLatin1String(esperado))) << Janelas.Textos.join('|').toStdString();
    }
    // One dialog for each pass of the loop, cancelled both times.
    EXPECT_EQ(Janelas.DialogosParametros, 2);
}

// An unknown function stops the report before the preview, so nothing is counted. The test holds
// only as long as no code in the test program publishes Barra001.
TEST_P(ImprimeRelTeste, FuncaoDoNucleoDePagamentosAindaAusente)
{
    imprelt_GravarLayout(1, imprelt_Layout({imprelt_Componente(TTipoComponente::Expressao,
                                                               QStringLiteral("Barra001(123)"),
                                                               QRectF(0, 10, 40, 6))}));
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    try {
        ImprimeRel(1, *dados, mdVisualizar);
        ADD_FAILURE() << "a layout calling a function nobody published must not print";
    } catch (const EKoltErro &erro) {
        // The comparison ignores case, so the message may quote the function's name in a different
        // case from the layout.
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("Barra001"), Qt::CaseInsensitive))
            << erro.Mensagem().toStdString();
    }
    EXPECT_EQ(Janelas.Previas, 0);
    EXPECT_EQ(Impressoes(1), 0);
}

TEST_P(ImprimeRelTeste, ImprimeNaImpressoraDadaComAsCopias)
{
    QTemporaryDir pasta;
    imprelt_ImpressoraPDF impressora;
    impressora.Arquivo = pasta.filePath(QStringLiteral("impresso.pdf"));
    // Takes the place of the windows registered in SetUp, so Janelas records nothing in this test.
    // The reference is to a local, so printing through the factory must stay within this body;
    // TearDown drops the registration.
    TFabrica<IJanelasImpressao>::Registrar([&j = impressora] { return std::make_unique<TJanelasImpressaoDe>(j); });
    imprelt_GravarLayout(1, imprelt_Layout());
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Carlos Mendes")});
    // The last two arguments are the printer id, 3, and the number of copies, 2.
    EXPECT_TRUE(ImprimeRel(1, *dados, mdImprimir, 0, 3, 2));
    EXPECT_EQ(impressora.IdPedido, 3);
    EXPECT_EQ(impressora.Copias, 2);
    EXPECT_TRUE(TextoDoPdf(impressora.Arquivo).contains(QStringLiteral("Carlos Mendes")));
    // Two copies of one job count as a single print.
    EXPECT_EQ(Impressoes(1), 1);
}

// The type comes from TipoRel in the layout's parameters, and that type's AUDITAR decides whether
// the PDF is stored. A type with no row is stored without a question, while a layout with no
// TipoRel stores nothing.
TEST_P(ImprimeRelTeste, GravacaoDoPDFConformeOTipoDeDocumento)
{
    TipoDocumento(10, QStringLiteral("DOC - Sempre"), 0);
    TipoDocumento(11, QStringLiteral("PER - Pergunta"), 2);
    TipoDocumento(12, QStringLiteral("NAO - Nunca"), 1);
    struct Caso {
        const char *nome;
        const char *parametros;
        bool resposta;
        int novas;
        int perguntas;
    };
    const Caso casos[] = {
        {"AUDITAR 0 grava", "TipoRel=10", false, 1, 0},
        {"AUDITAR 2 e sim grava", "TipoRel=11", true, 1, 1},
        {"AUDITAR 2 e não deixa sem linha", "TipoRel=11", false, 0, 1},
        {"outro AUDITAR não grava", "TipoRel=12", false, 0, 0},
        {"tipo sem linha grava", "TipoRel=13", false, 1, 0},
        {"sem TipoRel e sem código não grava", "", false, 0, 0},
    };
    int id = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        imprelt_GravarLayout(++id, imprelt_Layout(), QLatin1String(c.parametros));
        Dialogos.perguntas.clear();
        Dialogos.respostas.clear();
        // An answer is queued even for cases that should not ask, so it may remain unused; the
        // clear above keeps it from reaching the next case.
        Dialogos.respostas.enqueue(c.resposta);
        // Rows pile up over the cases, so each one is judged by the difference it makes.
        const int antes = Emitidos();
        auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
        // The result is true in every case, even when the clerk declines or the type is not
        // stored. The 55 ends up in REF_ORIGEM.
        EXPECT_TRUE(ImprimeRel(id, *dados, mdPDF, 55));
        EXPECT_EQ(Emitidos() - antes, c.novas);
        EXPECT_EQ(Dialogos.perguntas.size(), c.perguntas);
        if (c.perguntas > 0) {
            EXPECT_EQ(Dialogos.perguntas.first(), QStringLiteral("Deseja salvar o documento no banco de dados?"));
        }
    }
    // Numbered per kind and year from 1, the login date's year, module "-".
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_EMISSAO where TIPO = 10 and NUMERO = 1 "
                                           "and ANO = '2026' and MODULO = '-' and REF_ORIGEM = 55 and USUARIO = 7")).toInt(), 1);
    // Layout 1 has TipoRel=10, so this is the second emission of that type and must take number 2.
    // The rows of types 11 and 13 made in between do not move its numbering.
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    EXPECT_TRUE(ImprimeRel(1, *dados, mdPDF));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select max(NUMERO) from UVE_DOCUMENTOS_EMISSAO where TIPO = 10")).toInt(), 2);
    const QByteArray pdf = Banco().Valor(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTOS_EMISSAO where TIPO = 10 "
                                                        "and NUMERO = 2")).toByteArray();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

TEST_P(ImprimeRelTeste, FalhaAoGravarAvisaEModo4RespondeFalso)
{
    // A row the database refuses: the clerk is told and the caller must
    // not take the document as stored.
    Banco().Executar(QStringLiteral("alter table UVE_DOCUMENTOS_EMISSAO add constraint CK_TESTE_TIPO check (TIPO <> 77)"));
    // Type 77 has no row in UVE_DOCUMENTOS_TIPO, so the PDF is stored without a question and the
    // insert runs into the constraint.
    imprelt_GravarLayout(1, imprelt_Layout(), QStringLiteral("TipoRel=77"));
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    EXPECT_FALSE(ImprimeRel(1, *dados, mdPDF));
    // Exactly one message is required before first() is read, since first() on an empty list is
    // not allowed.
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_TRUE(Dialogos.mensagens.first().texto.startsWith(QStringLiteral("Erro ao gravar documento!\n")));
    EXPECT_EQ(Emitidos(), 0);
    EXPECT_EQ(Impressoes(1), 0);
}

// The code is obtained before rendering so that it can be printed, which creates the document's
// row early. The finished PDF must then go into that same row.
TEST_P(ImprimeRelTeste, CertidaoRecebeCodigoEOPDFSoUmaVez)
{
    TipoDocumento(1, QStringLiteral("CLV - Geração de Código de Veracidade"), 0);
    // The label has no text of its own; the engine finds it by name and writes the code into it.
    const QList<TComponenteLayout> rotulo = {imprelt_Componente(TTipoComponente::Rotulo, QString(),
                                                                QRectF(0, 10, 90, 6),
                                                                QStringLiteral("LABEL_CODIGO_VERACIDADE"))};
    imprelt_GravarLayout(1, imprelt_Layout(rotulo), QStringLiteral("TipoRel=5"));
    Janelas.ImprimirNaPrevia = true;
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    EXPECT_TRUE(ImprimeRel(1, *dados, mdPDFVisualizar, 40));
    ASSERT_EQ(Emitidos(), 1) << "the procedure's row, no second one";
    // Trimmed so that padding from the column does not spoil the comparison with the printed text.
    const QString codigo =
        Banco().Valor(QStringLiteral("select COD_CERTIDAO from UVE_DOCUMENTOS_EMISSAO")).toString().trimmed();
    EXPECT_FALSE(codigo.isEmpty());
    EXPECT_TRUE(Janelas.Textos.contains(codigo)) << Janelas.Textos.join('|').toStdString();
    const int ref = Banco().Valor(QStringLiteral("select REFERENCIAL from UVE_DOCUMENTOS_EMISSAO")).toInt();
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTOS_EMISSAO")).toByteArray().startsWith("%PDF"));

    // A row that holds its PDF keeps it.
    TConsulta troca(AliasPadrao);
    troca.Preparar(QStringLiteral("update UVE_DOCUMENTOS_EMISSAO set DOCUMENTO = :D where REFERENCIAL = :R"));
    troca.Vincular(QStringLiteral("D"), imprelt_PDFGuardado);
    troca.Vincular(QStringLiteral("R"), ref);
    troca.Executar();
    // Passing the code and the row's reference makes this a reprint. The PDF was swapped for the
    // marker bytes just before, so overwriting it or adding a second row would both be noticed.
    EXPECT_TRUE(ImprimeRel(1, *dados, mdPDF, 40, -1, 1, codigo, ref));
    EXPECT_EQ(LerDocumentoEmitido(ref), imprelt_PDFGuardado);
    EXPECT_EQ(Emitidos(), 1);
}

// When the list carries qryCertidao and the reference points to a row with a stored PDF,
// ImprimeRel shows that PDF and emits nothing new.
TEST_P(ImprimeRelTeste, CertidaoAindaValidaMostraOPDFGuardado)
{
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, TIPO, NUMERO, ANO, MODULO, "
                                     "DOCUMENTO, COD_CERTIDAO) values (3, 1, 15, '2024', 'KOLT', :D, 'ABCD')"));
    insercao.Vincular(QStringLiteral("D"), imprelt_PDFGuardado);
    insercao.Executar();
    imprelt_GravarLayout(1, imprelt_Layout());
    // With no preview involved, the true result comes from the answer of the PDF window.
    Janelas.ImprimirPDF = true;
    auto dados = imprelt_Dados(QStringLiteral("TB_Dados"), {QStringLiteral("Ana")});
    TConjuntoDados certidao(QStringLiteral("qryCertidao"));
    EXPECT_TRUE(ImprimeRel(1, {dados.get(), &certidao}, mdPDF, 0, -1, 1, QString(), 3, 2));
    ASSERT_FALSE(Dialogos.mensagens.isEmpty());
    // The 15/2024 is built from NUMERO and ANO of the row inserted above, not from the login date.
    EXPECT_EQ(Dialogos.mensagens.first().texto,
              QStringLiteral("A certidão emitida 15/2024 ainda é válida, portanto não será impressa uma nova certidão."));
    EXPECT_EQ(Janelas.PDFMostrado, imprelt_PDFGuardado);
    EXPECT_EQ(Janelas.Previas, 0);
    EXPECT_EQ(Emitidos(), 1);

    // Shown again later from its row.
    Janelas.PDFMostrado.clear();
    EXPECT_TRUE(ImprimeRelDB(3));
    EXPECT_EQ(Janelas.PDFMostrado, imprelt_PDFGuardado);
}

// The QR code's URL is filled from three places: the template in ROJ_URL_SISTEMA, the property's
// I000 found through REF_ORIGEM 40, and the document row's own id and code.
TEST_P(ImprimeRelTeste, QRCodeDaCertidaoLidaDepoisDoCodigo)
{
    Banco().Executar(QStringLiteral("insert into ROJ_URL_SISTEMA (ID_SISTEMA, URL) values "
                                    "(11, 'https://consulta.exemplo/v?i={INSCRICAO}&c={Cod_Controle}&id={id_certidao}')"));
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000) values (40, '01.02.003')"));
    Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, "
                                    "MODULO) values (8, 40, 1, 1, '2026', 'IPTU')"));
    TConjuntoDados certidao(QStringLiteral("qryCertidao"));
    TF_Imprime_Rel_Gerado motor;
    motor.CopiarLista({&certidao}, true, 8, 2);
    // The row has no COD_CERTIDAO yet, so c stays empty while i and id are already filled.
    EXPECT_EQ(motor.URLCertidao(), QStringLiteral("https://consulta.exemplo/v?i=01.02.003&c=&id=8"));
    // The code given to the row afterwards reaches the QR code once the
    // row is read again.
    Banco().Executar(QStringLiteral("update UVE_DOCUMENTOS_EMISSAO set COD_CERTIDAO = '12AB.34CD.5EF67'"));
    // The certificate's data was copied in CopiarLista, so a later change to the table is not seen
    // until this call.
    motor.RelerCertidao(8);
    EXPECT_EQ(motor.URLCertidao(), QStringLiteral("https://consulta.exemplo/v?i=01.02.003&c=12AB.34CD.5EF67&id=8"));
    // This matches the last argument of CopiarLista and must still be there after the row was read
    // again.
    EXPECT_EQ(motor.Certidao()->Valor(QStringLiteral("NATUREZA_COBRANCA")).toInt(), 2);

    TLayoutDocumento layout;
    TComponenteLayout imagem = imprelt_Componente(TTipoComponente::Imagem, QString(), QRectF(0, 0, 30, 30),
                                                  QStringLiteral("QRCODE_VERACIDADE"));
    layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 40).Componentes.append(imagem);
    // Fills the image component named QRCODE_VERACIDADE inside layout. PNG loses nothing, so the
    // decoded picture can be compared exactly with a freshly made one.
    motor.DefinirQRCode(layout);
    const QImage figura = QImage::fromData(layout.Bandas.first().Componentes.first().Png);
    EXPECT_EQ(figura, TQRCode::GetBitmapImage(motor.URLCertidao(), 1, 3, TQRCode::QualityLow));
}

TEST_P(ImprimeRelTeste, CodigoDeRelatorioDoMonitorSemLinhaDeCliente)
{
    Banco().Executar(QStringLiteral("delete from UVE_CLIENTES"));
    const QString codigo = getCodigoVeracidadeRel();
    EXPECT_FALSE(codigo.isEmpty());
    // A failure is reported as this text in place of the code, so checking for a non-empty string
    // would not be enough.
    EXPECT_NE(codigo, QStringLiteral("ERRO AO GRAVAR"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_TIPO where DESCRICAO = "
                                           "'CLV - Geração de Código de Veracidade'")).toInt(), 1);
    // The second call must find the type created by the first one and not insert another.
    getCodigoVeracidadeRel();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_TIPO")).toInt(), 1)
        << "the type is made once";
}

// Two clerks emitting the same kind at once: the second emission, on its
// own connection, waits for the first to end and takes the next number.
TEST_P(ImprimeRelTeste, EmissoesSimultaneasDoMesmoTipoNaoRepetemONumero)
{
    TipoDocumento(10, QStringLiteral("Certidão"), 0);
    // Copied here so that the other thread can open its own connection without touching the
    // fixture's database object.
    const TParametrosConexao parametros = Banco().Parametros();

    // Stays open until Confirmar below, so the first emission is still uncommitted when the second
    // one starts.
    TTransacao transacao(AliasPadrao);
    EXPECT_EQ(InserirDocumentoEmitido(AliasPadrao, imprelt_PDFGuardado, 10, 1, QString()), 1);

    // The two flags are atomic because they are read while the thread runs. The number and the
    // error text are plain variables and may be read only after join.
    std::atomic<bool> pronta{false};
    std::atomic<bool> terminou{false};
    int numeroDaOutra = 0;
    QString erroDaOutra;
    std::thread outra([&] {
        // Qt allows a connection to be used only in the thread that created it, so opening, use
        // and removal all happen in here.
        const QString nome = QStringLiteral("kolt_teste_outra_emissao");
        {
            AbrirConexao(nome, parametros);
            pronta = true;
            // An exception leaving a std::thread ends the whole program, so an EKoltErro is
            // carried out as text and checked after join.
            try {
                numeroDaOutra = InserirDocumentoEmitido(nome, imprelt_PDFGuardado, 10, 2, QString());
            } catch (const EKoltErro &erro) {
                erroDaOutra = erro.Mensagem();
            }
            terminou = true;
        }
        // Comes after the inner block so that nothing declared there still uses the connection
        // when it is removed.
        QSqlDatabase::removeDatabase(nome);
    });
    while (!pronta)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Gives the second insert time to arrive at the wait. The flag alone cannot tell waiting from
    // slowness, so the numbers checked at the end matter as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Must not be a fatal assertion: returning here would destroy a thread that was never joined,
    // which terminates the program.
    EXPECT_FALSE(terminou);
    // Has to come before join, because the other emission waits for this transaction and the two
    // would otherwise block each other.
    transacao.Confirmar();
    outra.join();

    EXPECT_EQ(erroDaOutra, QString());
    EXPECT_EQ(numeroDaOutra, 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(distinct NUMERO) from UVE_DOCUMENTOS_EMISSAO "
                                           "where TIPO = 10")).toInt(), 2);
}

TEST_P(ImprimeRelTeste, CertidaoComCodigoQRCodeEMarcaDAgua)
{
    // A certificate-like document with all three, written under the build
    // folder for a person to look at.
    TipoDocumento(1, QStringLiteral("CLV - Geração de Código de Veracidade"), 0);
    Banco().Executar(QStringLiteral("insert into ROJ_URL_SISTEMA (ID_SISTEMA, URL) values "
                                    "(11, 'https://consulta.exemplo/v?c={cod_controle}&id={id_certidao}')"));
    QImage marca(200, 100, QImage::Format_RGB32);
    marca.fill(Qt::white);
    // Draws a pale rectangle of 160 by 60 pixels with a white border of 20 on each side.
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 180; ++x)
            marca.setPixel(x, y, qRgb(210, 225, 245));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    // QBuffer has to be open for writing before save; the encoded picture then lands in bmp.
    buffer.open(QIODevice::WriteOnly);
    marca.save(&buffer, "BMP");
    TConsulta documento(AliasPadrao);
    // The watermark is tied to its layout by table name and id, so ID_REG_TABELA 1 must match the
    // id given to imprelt_GravarLayout below.
    documento.Preparar(QStringLiteral("insert into UVE_DOCUMENTO_DIGITALIZADO (ID_DOCUMENTO, DS_DOCUMENTO, DOCUMENTO, "
                                      "MODULO, TABELA, ID_REG_TABELA, EXTENSAO) values (1, 'marca', :D, 'KOLT', "
                                      "'uve_relatorios_especificos', 1, '.bmp')"));
    documento.Vincular(QStringLiteral("D"), bmp);
    documento.Executar();

    TComponenteLayout titulo = imprelt_Componente(TTipoComponente::Rotulo, QStringLiteral("CERTIDÃO NEGATIVA DE DÉBITOS"),
                                                  QRectF(0, 10, 190, 8));
    titulo.Tamanho = 14;
    titulo.Negrito = true;
    const QList<TComponenteLayout> extra = {
        titulo,
        imprelt_Componente(TTipoComponente::Rotulo, QString(), QRectF(0, 25, 90, 6), QStringLiteral("LABEL_CODIGO_VERACIDADE")),
        imprelt_Componente(TTipoComponente::Imagem, QString(), QRectF(150, 25, 30, 30), QStringLiteral("QRCODE_VERACIDADE")),
    };
    imprelt_GravarLayout(1, imprelt_Layout(extra), QStringLiteral("TipoRel=5"));
    auto dados = imprelt_Dados(QStringLiteral("TB_Dados"), {QStringLiteral("Ana Souza")});
    TConjuntoDados certidao(QStringLiteral("qryCertidao"));
    // Reference 0 means there is no earlier certificate, so a new row with its code is created,
    // unlike in CertidaoAindaValidaMostraOPDFGuardado.
    EXPECT_TRUE(ImprimeRel(1, {dados.get(), &certidao}, mdPDF, 40, -1, 1, QString(), 0, 2));
    const QByteArray pdf = Banco().Valor(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTOS_EMISSAO")).toByteArray();
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The server goes into the file name so that one server's run does not overwrite the sample of
    // another.
    const QString arquivo = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("certidao_exemplo_%1.pdf").arg(Postgres() ? "pg" : "fb"));
    QFile saida(arquivo);
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(pdf);
    // Closed before TextoDoPdf opens the same path, so that buffered bytes have reached the file.
    saida.close();
    const QString codigo =
        Banco().Valor(QStringLiteral("select COD_CERTIDAO from UVE_DOCUMENTOS_EMISSAO")).toString().trimmed();
    EXPECT_TRUE(TextoDoPdf(arquivo).contains(codigo));
}

TEST_P(ImprimeRelTeste, RotuloDaMarcaSoComTextoConfigurado)
{
    imprelt_GravarLayout(1, imprelt_Layout());
    QTemporaryDir pasta;
    // Points the settings folder at an empty directory, so the first print finds no settings file.
    // TearDown restores Info.
    Info.Caminho = pasta.path();
    auto dados = imprelt_Dados(QStringLiteral("qry"), {QStringLiteral("Ana")});
    ImprimeRel(1, *dados, mdVisualizar);
    // Compares the whole list, so any extra text on the page would fail the test and not only the
    // mark.
    EXPECT_EQ(Janelas.Textos, QStringList{QStringLiteral("Ana")}) << "no setting, no label";

    QFile ini(pasta.filePath(QStringLiteral("QELM2000.DAT")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Impressao]\r\nTextoMarca=Emitido pelo sistema\r\n");
    ini.close();
    // The same process prints again with no other step, so the setting has to be read at print
    // time and not kept from the first call.
    ImprimeRel(1, *dados, mdVisualizar);
    EXPECT_TRUE(Janelas.Textos.contains(QStringLiteral("Emitido pelo sistema")));
}

// Runs every TEST_P above once for each test server; the TEST cases below take no server.
INSTANTIATE_TEST_SUITE_P(Servidores, ImprimeRelTeste, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- QR code

TEST(QRCode, PreencheOsMarcadoresEmQualquerCaixa)
{
    struct Caso {
        const char *nome;
        const char *modelo;
        const char *esperado;
    };
    const Caso casos[] = {
        {"minúsculas", "u?i={inscricao}&c={cod_controle}&d={id_certidao}", "u?i=123&c=AB.CD&d=9"},
        {"maiúsculas e repetidos", "{INSCRICAO}/{Cod_Controle}/{ID_CERTIDAO}/{inscricao}", "123/AB.CD/9/123"},
        {"sem marcadores", "Definir a URL", "Definir a URL"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The first value is padded with spaces on purpose: the expected URLs hold a plain 123, so
        // it must be trimmed before it is filled in.
        EXPECT_EQ(PreencherURLQRCode(QLatin1String(c.modelo), QStringLiteral("  123 "), QStringLiteral("AB.CD"),
                                     QStringLiteral("9")),
                  QLatin1String(c.esperado));
    }
}

// Compares the drawn picture module by module with the matrix that libqrencode gives for the same
// text.
TEST(QRCode, FiguraEhAMatrizDoCodificador)
{
    const QString url = QStringLiteral("https://consulta.exemplo/v?c=12AB.34CD.5EF67&id=8");
    const QImage figura = TQRCode::GetBitmapImage(url, 1, 3, TQRCode::QualityLow);
    // Version 0 lets the library choose the smallest symbol that fits, and level L is the
    // counterpart of QualityLow. The matrices agree only if both sides use the same settings.
    QRcode *codigo = QRcode_encodeString8bit(url.toUtf8().constData(), 0, QR_ECLEVEL_L);
    ASSERT_NE(codigo, nullptr);
    const int modulos = codigo->width;
    // One light module surrounds the symbol on each side and each module is 3 pixels wide. A
    // symbol of 29 modules, for example, gives (29 + 2) * 3 = 93 pixels.
    ASSERT_EQ(figura.width(), (modulos + 2) * 3);
    ASSERT_EQ(figura.height(), (modulos + 2) * 3);
    for (int y = 0; y < modulos + 2; ++y) {
        for (int x = 0; x < modulos + 2; ++x) {
            const bool margem = x == 0 || y == 0 || x == modulos + 1 || y == modulos + 1;
            // The margin test comes first so that the matrix is not indexed with -1 or past its
            // last column. Only the lowest bit of each byte says dark or light; the others carry
            // further information about the module.
            const bool escuro = !margem && (codigo->data[(y - 1) * modulos + (x - 1)] & 1);
            // Probes a diagonal of the 3 by 3 block, which touches each of its rows and columns
            // with three reads.
            for (int d = 0; d < 3; ++d)
                ASSERT_EQ(qGray(figura.pixel(x * 3 + d, y * 3 + 2 - d)) < 128, escuro) << x << "," << y;
        }
    }
    // The library allocated the code, and the caller has to release it with the library's own
    // function.
    QRcode_free(codigo);
}

// ---- Mark label

TEST(RotuloMarca, PosicaoPeloParametro)
{
    TLayoutDocumento layout;   // A4, margins of 10 mm
    const QPageLayout pagina = layout.Pagina();
    struct Caso {
        int posicao;
        bool noTopo;
        Qt::Alignment horizontal;
    };
    // Values 0 to 2 lie at the top and 3 to 5 at the bottom, each in the order left, right,
    // centre. The unknown value 9 is placed like 3, at the bottom left.
    const Caso casos[] = {
        {0, true, Qt::AlignLeft},    {1, true, Qt::AlignRight},   {2, true, Qt::AlignHCenter},
        {3, false, Qt::AlignLeft},   {4, false, Qt::AlignRight},  {5, false, Qt::AlignHCenter},
        {9, false, Qt::AlignLeft},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.posicao);
        const auto lugar = TF_Imprime_Rel_Gerado::PosicaoMarca(c.posicao, pagina);
        // The alignment may carry a vertical flag as well, so it is masked before comparing.
        EXPECT_EQ(lugar.Alinhamento & Qt::AlignHorizontal_Mask, c.horizontal);
        if (c.noTopo) {
            EXPECT_LT(lugar.Topo, 5);
        }
        else
            EXPECT_GT(lugar.Topo, 260) << "near the bottom of the 277 mm area";
    }
}

// ---- Watermark

TEST(MarcaDAgua, RetanguloPadraoEManual)
{
    const QSize a4(4960, 7016);
    struct Caso {
        const char *nome;
        const char *propriedades;
        QRect esperado;
    };
    // The default spans the middle half of the width and the middle third of the height: 4960 / 4
    // = 1240 to 3720, and 7016 / 3 = 2338 to 4676. The bottom is twice the truncated third, not
    // two thirds of 7016, which would be 4677. After M come left, top, right and bottom; an empty
    // or non-numeric one falls back to its own default, even if the right edge then lies left of
    // the left edge.
    const Caso casos[] = {
        {"padrão", "", QRect(QPoint(1240, 2338), QPoint(3720, 4676))},
        {"manual", "M;100;200;300;400", QRect(QPoint(100, 200), QPoint(300, 400))},
        {"manual sem a direita", "M;100;200;;400", QRect(QPoint(100, 200), QPoint(3720, 400))},
        {"manual com texto", "M;x;200;300;y", QRect(QPoint(1240, 200), QPoint(300, 4676))},
        {"outra letra é o padrão", "A;1;2;3;4", QRect(QPoint(1240, 2338), QPoint(3720, 4676))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TMarcaDAgua::Retangulo(a4, QLatin1String(c.propriedades)), c.esperado);
    }
}

TEST(MarcaDAgua, FiguraBrancaNaoMudaAsPaginasEEscuraAparece)
{
    TLayoutDocumento layout;
    layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 20)
        .Componentes.append(imprelt_Componente(TTipoComponente::Rotulo, QStringLiteral("Texto da página"),
                                               QRectF(0, 0, 80, 6)));
    // Builds a new report on every call, so a hook set for one figure cannot leak into the next. A
    // null image means no hook and gives the plain page for comparison.
    const auto imagemDaPagina = [&](const QImage &figura) {
        TRelatorioLayout relatorio(layout);
        if (!figura.isNull()) {
            const TMarcaDAgua marca(figura, TMarcaDAgua::Retangulo(TMarcaDAgua::Papel(layout.Pagina()), QString()));
            const QPageLayout pagina = layout.Pagina();
            // Both are captured by value because the hook runs in PrepararPaginas, after the block
            // that declares them has ended.
            relatorio.AoIniciarPagina = [marca, pagina](TPaginaRelatorio &p) { marca.Desenhar(p, pagina); };
        }
        return relatorio.PrepararPaginas().Imagem(0, 50);
    };
    QImage branca(40, 40, QImage::Format_RGB32);
    branca.fill(Qt::white);
    QImage escura = branca;
    escura.fill(qRgb(40, 40, 40));
    const QImage semMarca = imagemDaPagina(QImage());
    // White on white paper must leave every pixel as it was.
    EXPECT_EQ(imagemDaPagina(branca), semMarca);
    const QImage comMarca = imagemDaPagina(escura);
    // The centre lies inside the default rectangle and well away from the text at the top, so it
    // is blank paper, grey 255, unless the mark covers it. The dark figure has grey 40, and the
    // limit of 100 leaves room for scaling and colour conversion.
    const QPoint meio(comMarca.width() / 2, comMarca.height() / 2);
    EXPECT_EQ(qGray(semMarca.pixel(meio)), 255);
    EXPECT_LT(qGray(comMarca.pixel(meio)), 100);
}
