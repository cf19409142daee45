/*
 * Drives a filing kit through its whole life: generation for a lot's executions, signing of its
 * CDAs, sending to a scripted double of the court, and storage of the answer. The database tests
 * seed rows through a shared fixture, run the generation or sending code, then read back the kit's
 * ST_ENVIO, the lot's STATUS, the log and the audit. Sending works on what generation stored, so a
 * kit must be generated before it can be sent. The global Info and the configuration rows steer
 * both stages, so they must be set before a run. One suite calls the classes directly and another
 * clicks through the windows.
 */
#include "AmbienteTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "ControleProgresso.h"
#include "CoresLegenda.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "EntreguesTeste.h"
#include "EnvioLotesAjuizamento.h"
#include "FuncoesDB.h"
#include "GeracaoArquivosAjuizamento.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "LogKit.h"
#include "LotesKit.h"
#include "Parametros.h"
#include "PartesProcesso.h"
#include "PdfUmaPagina.h"
#include "Sessoes.h"
#include "TJSPWebService.h"
#include "TamanhoKit.h"
#include "TribunalSPTeste.h"
#include "ZipArquivo.h"
#include "frmEnviarArquivosAjuizamento.h"
#include "frmGerarArquivosAjuizamento.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>
#include <functional>
#include "CheckColuna.h"
#include "GradeKolt.h"
#include <QCheckBox>

namespace {

// Kits rendered without layouts: the petition and the CDAs as one-page
// PDFs, the petition of a chosen size and page count.
class TRenderizadorTeste : public IRenderizadorKit
{
public:
    // A size in bytes that can only make the document grow: a value below the length of the
    // rendered PDF changes nothing.
    qsizetype TamanhoPeticao = 0;   // 0: as it comes
    // Reported with the document, not rendered: the bytes stay those of a one-page PDF. A test can
    // therefore pair any size with any page count to reach one limit without the other.
    int PaginasPeticao = 1;
    // The layout id whose petition throws. With -1 no petition fails, since the profile used here
    // has 10 as its petition layout.
    int LayoutFalho = -1;
    // Counts the petitions that were rendered, not those asked for, because a failing layout
    // throws before the increment. A test clears it to find out whether a later run rendered
    // anything.
    int Peticoes = 0;

    // Fails first, counts next, then builds the document, so a failed call leaves no trace in the
    // counter. The execution id goes into the text, which makes the petitions of two executions
    // differ.
    TDocumentoKit Peticao(int layout, int execucao) override
    {
        if (layout == LayoutFalho)
            throw EKoltErro(QStringLiteral("Relatório Sem Moldura para ser Impresso ou Visualizado"));
        ++Peticoes;
        TDocumentoKit documento{PdfUmaPagina(QStringLiteral("Peticao %1").arg(execucao)), PaginasPeticao};
        // The padding goes after the end of the PDF, so the document keeps its start. The
        // comparison also keeps the difference from being negative.
        if (TamanhoPeticao > documento.Bytes.size())
            documento.Bytes.append(QByteArray(TamanhoPeticao - documento.Bytes.size(), ' '));
        return documento;
    }
    // The first argument is ignored, so LayoutFalho has no effect here: a test that breaks the
    // petition layout still gets its CDAs.
    TDocumentoKit CDA(int, int divida) override
    {
        return {PdfUmaPagina(QStringLiteral("CDA %1").arg(divida)), 1};
    }
};

// A bar whose stop button the test presses.
class TProgressoTeste : public IControleProgresso
{
public:
    // Set from inside the court's callback while a send is running; the sender sees it through
    // ParadaSolicitada.
    bool Parar = false;
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString & = QString()) override {}
    void EndProgress() override {}
    bool ParadaSolicitada() const override { return Parar; }
};

// On an empty table max() is null and reads as 0, so the first key is 1. Nothing reserves the key:
// two calls without an insert between them give the same number.
int ProximaChave(const QString &tabela, const QString &coluna)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(%1) from %2").arg(coluna, tabela), {}).toInt() + 1;
}

// Builds the column list and the markers from the same pairs that are then bound, so names and
// values cannot drift apart. ID_LOTE and STATUS, for example, give "(ID_LOTE,STATUS) values
// (:ID_LOTE,:STATUS)". Table and column names are pasted into the SQL as they come, so they must
// be constants of the test.
void Inserir(const QString &tabela, const TValoresSQL &colunas)
{
    QStringList nomes;
    QStringList marcas;
    for (const auto &coluna : colunas) {
        nomes << coluna.first;
        marcas << QLatin1Char(':') + coluna.first;
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(QLatin1Char(',')),
                                                                       marcas.join(QLatin1Char(','))),
                colunas);
}

// Tries to write the value first and creates the parameter when that reports false, so it serves
// both for a new code and for changing one in mid-test. The module written is the one SetUp puts
// in Info.Modulo; with another one the filing would not read it.
void DefinirParametroKolt(const QString &codigo, const QString &valor)
{
    if (!ParametroGrava(QStringLiteral("KOLT"), codigo, valor))
        NovoParametro(QStringLiteral("KOLT"), codigo, codigo, QStringLiteral("C"), 10, 0, valor, QStringLiteral("S"),
                      QString(), QString(), QString(), QString());
}

} // namespace

// Filing kits generated, signed and sent against the São Paulo court's
// double, on both servers.
template <class TBase>
class TCenarioKits : public TBase
{
protected:
    // The base goes first because the rows below need its database. Info is copied before any of
    // its fields change, so that TearDown can put back the whole structure and no state passes to
    // the next test.
    void SetUp() override
    {
        TBase::SetUp();
        FInfo = Info;
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        // User 5 is the one Info names just below and the one Lote() records as having opened the
        // lot; the lot list is expected to show this full name. The call needs "this->" because
        // the base class is a template parameter.
        this->Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                        "values (5, 'ANA', 'Ana Clara', 'N')"));
        Info.Codigo_Usuario = 5;
        Info.Cliente.Estado = QStringLiteral("SP");
        Info.Modulo = QStringLiteral("KOLT");   // the module whose parameters the filing reads
        Sessoes().open();
        // The base settings, which tests override one at a time. Id 3 is the court the filed
        // execution is expected to end up with, 7 here. Id 36 at S makes new kits wait for the
        // signature of their CDAs, and id 21 at S leaves out executions of another attorney; both
        // start at N.
        const QList<std::pair<int, QString>> config = {
            {6, QStringLiteral("Prefeitura Teste")}, {7, QStringLiteral("Rua Um")}, {8, QStringLiteral("10")},
            {10, QStringLiteral("Centro")}, {11, QStringLiteral("Cidade")}, {12, QStringLiteral("SP")},
            {13, QStringLiteral("01001000")}, {14, QStringLiteral("12345678000190")}, {21, QStringLiteral("N")},
            {36, QStringLiteral("N")}, {38, QStringLiteral("N")}, {3, QStringLiteral("7")}};
        for (const auto &[id, valor] : config)
            GravarConfiguracao(id, valor);
        // The profile the kits are made with is the test's own.
        SemPerfilEntregue(AliasPadrao);
        DefinirParametroKolt(QStringLiteral("UTMSENPE"), QStringLiteral("0"));
        // With N, an execution whose debt is in an agreement is refused before the court is
        // called; DividaEmAcordoSegundoPEAJUACO tries both values.
        DefinirParametroKolt(QStringLiteral("PEAJUACO"), QStringLiteral("N"));
        // One petition layout, 10, and one CDA layout, 11, for debts of whatever module. Tests
        // make the petition fail by giving IdPeticao to the renderer, and turn CDAUnico off to
        // have the layout chosen by module.
        Perfil.IdPerfil = 1;
        Perfil.IdPeticao = 10;
        Perfil.CDAUnico = true;
        Perfil.IdCDA = 11;
        Procurador = Dados.Procurador(QStringLiteral("Dr. Teste"), 5, true);
    }
    // Undoes SetUp in reverse: the session and the court environment go while the database is
    // still there, and the base is torn down last.
    void TearDown() override
    {
        Sessoes().close();
        FAmbiente.reset();
        Info = FInfo;
        TBase::TearDown();
    }

    // Writes a lot directly in a given state: 1 is still to be generated, 2 generated, 3 sent. The
    // type decides how filed executions end: type 1 leaves them with status 0, type 2 with status
    // 5.
    int Lote(int status = 1, int tipo = 1)
    {
        const int lote = ProximaChave(QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE"));
        Inserir(QStringLiteral("ZEQ_LOTE"), {{QStringLiteral("ID_LOTE"), lote},
                                                   {QStringLiteral("MODULO"), QStringLiteral("KOLT")},
                                                   {QStringLiteral("STATUS"), status},
                                                   {QStringLiteral("TIPO_LOTE"), tipo},
                                                   {QStringLiteral("TIPO_EXECUCAO"), QStringLiteral("2")},
                                                   {QStringLiteral("ARQUIVADO"), 0},
                                                   {QStringLiteral("USUARIO_ABERTURA"), 5},
                                                   {QStringLiteral("DESCRICAO"), QStringLiteral("Lote %1").arg(lote)}});
        return lote;
    }
    // An execution awaiting filing with one open debt and its debtor.
    int Execucao(int lote, int status = 2, int dividaStatus = 0)
    {
        const int execucao = Dados.Execucao(status, QString(), 0);
        Dados.AlterarExecucao(execucao, QStringLiteral("ID_LOTE"), lote);
        Dados.AlterarExecucao(execucao, QStringLiteral("ID_PROCURADOR"), Procurador);
        // Three decimals on purpose: the kit must carry the claim's value in whole cents, so
        // 150.456 becomes 150.46 and the XML says 15046.
        Dados.AlterarExecucao(execucao, QStringLiteral("VL_AJUIZADO"), 150.456);
        Dados.AlterarExecucao(execucao, QStringLiteral("LC_AJUIZAMENTO"), 0);
        // A dividaStatus of 1 makes this a debt in agreement, which the sender refuses or lets
        // through according to PEAJUACO.
        Divida(execucao, QStringLiteral("00"), 100, dividaStatus);
        // The execution's number in the name gives each debtor a name of its own.
        Dados.ParteProcesso(execucao, 1, Dados.Pessoa(QStringLiteral("Devedor %1").arg(execucao)), 0);
        return execucao;
    }
    // Adds a further debt to an execution. Tests that need a certain tribute or value call it
    // themselves, as the debt made by Execucao() is fixed at tribute 00 and 100.
    int Divida(int execucao, const QString &tributo, double valor, int status = 0)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2020");
        divida.Tributo = tributo;
        divida.Status = status;
        divida.Execucao = execucao;
        return Dados.Divida(divida, valor);
    }
    // Puts a kit straight into a state without generating it. ST_ENVIO is 0 for a kit ready to
    // send, 1 for sent, 2 for refused on our side, 3 for waiting for the CDA signature, and 4 for
    // claimed by a send or left without a settled answer. An empty log is stored as null, not as
    // an empty text.
    void Kit(int lote, int execucao, int stEnvio, const QString &log = QString())
    {
        Inserir(QStringLiteral("KOLT_PETICIONAMENTO"),
                      {{QStringLiteral("ID_PETICIONAMENTO"), getGeneratorValor(QStringLiteral("KOLT_PETICIONAMENTO_G01"), 1)},
                       {QStringLiteral("ID_LOTE"), lote},
                       {QStringLiteral("ID_EXECUCAO"), execucao},
                       {QStringLiteral("ST_PETICIONAMENTO"), 0},
                       {QStringLiteral("ST_ENVIO"), stEnvio},
                       {QStringLiteral("LOG_RETORNO"), log.isEmpty() ? QVariant() : QVariant(log)}});
    }
    // Passes the same lots as both the ticked ones and the ones listed; the test that needs them
    // to differ calls the generator itself. The result is false when an execution is refused,
    // while an error that ends the run comes out as an exception.
    bool Gerar(const QList<int> &lotes, bool somenteNaoGerados = false)
    {
        TOpcoesGeracaoKit opcoes;
        opcoes.Perfil = Perfil;
        opcoes.SomenteNaoGerados = somenteNaoGerados;
        opcoes.AtualizarEnderecos = false;
        TGeracaoArquivosAjuizamento geracao(Renderizador, Log);
        return geracao.Gerar(lotes, lotes, opcoes);
    }
    // The id is bound in each call, so the query must contain the marker :ID. That is why counts
    // over a whole table carry the condition "0 = :ID" and are called with 0.
    QVariant Valor(const QString &sql, int id)
    {
        return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("ID"), id}});
    }
    // A null result would read as 0, the same number as a kit ready to send. Tests that expect no
    // kit at all therefore count the rows instead.
    int StEnvio(int execucao)
    {
        return Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toInt();
    }
    int StatusLote(int lote) { return Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = :ID"), lote).toInt(); }
    // Keeps the order in which the lines were logged. Callers often take value(0), which gives a
    // default line when there is none, so the comparison fails instead of reading past the end.
    QList<TLinhaLogKit> LogDa(int execucao) const
    {
        QList<TLinhaLogKit> linhas;
        for (const TLinhaLogKit &linha : Log.Linhas())
            if (linha.IdExecucao == execucao)
                linhas.append(linha);
        return linhas;
    }
    // Reads the stored settings at the moment of the call, so a test must change the configuration
    // before it. The two certificates are then replaced by those of the test authority.
    TParametrosEnvioKit ParametrosEnvio()
    {
        TParametrosEnvioKit p = TParametrosEnvioKit::Ler();
        p.CertificadoInstituicao = TAutoridadeTeste::Instituicao();
        p.CertificadoProcurador = TAutoridadeTeste::Procurador();
        return p;
    }
    // Logs on and sends the lots of the sending list.
    void Enviar(TTJWebService &cliente, IControleProgresso *progresso = nullptr,
                std::optional<TParametrosEnvioKit> parametros = std::nullopt)
    {
        // Parameters given by the test win over the stored ones. The log is the same one
        // generation writes to.
        TEnvioLotesAjuizamento envio(cliente, parametros ? *parametros : ParametrosEnvio(), &Log, progresso);
        // Replaces the real wait with a note of its length, so that a retried logon takes no time
        // and the test can check the waits. It must be set before Conectar, where the waits
        // happen.
        envio.DefinirPausa([this](int ms) { Pausas.append(ms); });
        envio.Conectar();
        // Sends whatever the sending list offers at this moment, not a lot named by the test, so
        // other lots left generated go along.
        envio.Enviar(TLotesKit::LotesEnvio(), Procurador);
    }
    // Matches the fragment anywhere in the text. A caller that ends its fragment at the lot number
    // adds a space after it, because "lote 1" would also count the entries of lot 10.
    int Auditorias(const QString &trecho)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like :T"),
                             {{QStringLiteral("T"), QLatin1Char('%') + trecho + QLatin1Char('%')}})
            .toInt();
    }

    TDadosTeste Dados{AliasPadrao};
    TPerfilKit Perfil;
    // A member, so that a test can change the size or the failing layout between two runs, or from
    // the court's callback during a send.
    TRenderizadorTeste Renderizador;
    TModeloLogKit Log;
    // The waits in milliseconds, in the order they were asked for, filled by the function given to
    // DefinirPausa.
    QList<int> Pausas;
    int Procurador = 0;

private:
    // Info as it stood before the test, put back whole by TearDown.
    TInfo FInfo;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

// Joins the scenario to the plain database fixture. The scenario is a template so that JanelasKits
// can put the same helpers on top of the window fixture.
class KitsAjuizamento : public TCenarioKits<TesteBanco>
{
};

// Checks each limit at its last accepted value and one byte above. The limits count in powers of
// 1024: 30 MB is 31457280 bytes and 300 KB is 307200.
TEST(TamanhoKit, LimitesDoTribunal)
{
    struct Caso
    {
        qint64 tamanho;
        int paginas;
        bool peticao;
        QString falha;
    };
    const QString maior = QStringLiteral("Arquivo de Petição maior que o tamanho máximo permitido (30 MB)");
    const QString pagina = QStringLiteral("Arquivo de Petição com página de tamanho maior que o permitido (300 KB)");
    // The page limit applies to the average, so 10 pages may take 3072000 bytes and one byte more
    // is refused. The 30 MB cases use 200 pages, about 157286 bytes each, to keep the page limit
    // out of the way.
    const QList<Caso> casos = {
        {31457280, 200, true, QString()},
        {31457281, 200, true, maior},
        {3072000, 10, true, QString()},
        {3072001, 10, true, pagina},
        {307200, 0, true, QString()},   // no page counted as one
        {307201, 0, true, pagina},
        {31457281, 200, false, QStringLiteral("Arquivo de CDA maior que o tamanho máximo permitido (30 MB)")},
        {3072001, 10, false, QStringLiteral("Arquivo de CDA com página de tamanho maior que o permitido (300 KB)")},
    };
    for (const Caso &caso : casos) {
        const auto falha = TTamanhoKit::ConferirPDF(caso.tamanho, caso.paginas, caso.peticao);
        // No failure comes as an empty optional; it is turned into an empty text so that accepted
        // and refused cases share one comparison.
        EXPECT_EQ(falha.value_or(QString()), caso.falha) << caso.tamanho << " " << caso.paginas;
    }
    // One byte above 80 x 1024 x 1024 = 83886080. The petition is empty and there are no CDAs, so
    // the total is the one limit that can be passed.
    EXPECT_EQ(TTamanhoKit::Conferir(83886081, {}, {}, false).value_or(QString()),
              QStringLiteral("Total de arquivos maior que o tamanho máximo permitido (80 MB)"));
    // Rio de Janeiro kits carry no CDA documents to check.
    EXPECT_FALSE(TTamanhoKit::Conferir(10, {QByteArray(10, 'x'), 1}, {{QByteArray(31457281, 'x'), 1}}, true));

    // An archive holds its own directory besides the entries, so the size of the entries must come
    // out above zero and below the length of the file.
    TZipArquivo zip;
    zip.Adicionar(QStringLiteral("a.pdf"), QByteArray(1000, 'a'));
    const QByteArray bytes = zip.Salvar();
    const qint64 entradas = TTamanhoKit::TamanhoEntradas(bytes);
    EXPECT_GT(entradas, 0);
    EXPECT_LT(entradas, bytes.size());
}

// Derives a lot's situation from its own status and the states of its kits, one lot for each case,
// and checks that the list also brings the text and the name of the user who opened it.
TEST_P(KitsAjuizamento, SituacoesDosLotes)
{
    struct Caso
    {
        int status;
        QList<int> kits;
        int situacao;
    };
    // Lots with status 1 and 3 give situations 1 and 6. For status 2 the kits decide: all ready
    // gives 5, sent with ready 2, unresolved with ready 4, and one waiting for signature 7. A sent
    // kit beside a refused or an unresolved one gives 3.
    const QList<Caso> casos = {
        {1, {}, 1}, {2, {1, 2}, 3}, {2, {1, 4}, 3}, {2, {1, 0}, 2}, {2, {4, 0}, 4},
        {2, {3, 0}, 7}, {2, {0}, 5}, {3, {1}, 6},
    };
    // The lots are compared with the list by position, so they have to be created in the order of
    // the cases; their keys rise with each one.
    QList<int> lotes;
    for (const Caso &caso : casos) {
        const int lote = Lote(caso.status);
        lotes.append(lote);
        // Each kit gets an execution of its own, since StEnvio and the generator look a kit up by
        // execution.
        for (int st : caso.kits)
            Kit(lote, Execucao(lote), st);
    }
    const QList<TLoteKit> lidos = TLotesKit::LotesGeracao(true);
    // Stops here on a different count, because the loop below reads the list by index.
    ASSERT_EQ(lidos.size(), casos.size());
    for (int i = 0; i < casos.size(); ++i) {
        EXPECT_EQ(lidos.at(i).IdLote, lotes.at(i));
        EXPECT_EQ(lidos.at(i).Situacao, casos.at(i).situacao) << i;
        EXPECT_EQ(lidos.at(i).TextoSituacao, TLotesKit::TextoSituacao(casos.at(i).situacao));
        EXPECT_EQ(lidos.at(i).Usuario, QStringLiteral("Ana Clara"));
    }
    EXPECT_EQ(TLotesKit::TextoSituacao(7), QStringLiteral("Aguardando assinatura de CDA"));
    // The generation list leaves the sent lots out.
    EXPECT_EQ(TLotesKit::LotesGeracao().size(), casos.size() - 1);
}

// Gives the generator one execution in each situation it must tell apart: kit sent, kit
// unresolved, no kit yet, and a process no longer waiting to be filed. Each must leave exactly one
// log line, and the kits already sent or unresolved must keep their state.
TEST_P(KitsAjuizamento, PassoDaExecucao)
{
    const int lote = Lote();
    const int enviada = Execucao(lote);
    Kit(lote, enviada, 1);
    const int emEnvio = Execucao(lote);
    Kit(lote, emEnvio, 4, QStringLiteral("Processando"));
    const int nova = Execucao(lote);
    const int outroLote = Lote();
    // Execution status 5 is the one the log calls "Suspenso"; the others are created with 2,
    // waiting to be filed.
    const int suspensa = Execucao(outroLote, 5);

    // The result covers the whole run: it is false although the first lot gets as far as status 2.
    EXPECT_FALSE(Gerar({lote, outroLote}));
    struct Caso
    {
        int execucao;
        QString log;
        int status;
    };
    // In the log, status 1 marks a problem and 0 a normal outcome. An execution already sent
    // counts as normal, while one whose kit is unresolved does not.
    const QList<Caso> casos = {
        {enviada, QStringLiteral("Execução já enviada ao tribunal."), 0},
        {emEnvio, QStringLiteral("Não é possível verificar se a execução está ajuizada - Consultar TJ."), 1},
        {nova, QStringLiteral("Execução salva com sucesso"), 0},
        {suspensa, QStringLiteral("Execução não se encontra mais aguardando ajuizamento. Sua situação atual é \"Suspenso\""), 1},
    };
    for (const Caso &caso : casos) {
        const QList<TLinhaLogKit> linhas = LogDa(caso.execucao);
        ASSERT_EQ(linhas.size(), 1) << caso.execucao;
        EXPECT_EQ(linhas.at(0).Log, caso.log);
        EXPECT_EQ(linhas.at(0).Status, caso.status);
    }
    // The sent and the unresolved kits do not hold the lot back; the
    // suspended process does.
    EXPECT_EQ(StatusLote(lote), 2);
    EXPECT_EQ(StatusLote(outroLote), 1);
    EXPECT_EQ(StEnvio(nova), 0);
    EXPECT_EQ(StEnvio(enviada), 1);
    EXPECT_EQ(StEnvio(emEnvio), 4);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), suspensa).toInt(), 0);
    const QByteArray xml = Valor(QStringLiteral("select XML_ENVIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), nova).toByteArray();
    EXPECT_TRUE(xml.contains("ValorCausa=\"15046\"")) << xml.constData();

    // Option 1 leaves the generated kit as it is.
    Renderizador.Peticoes = 0;
    EXPECT_TRUE(Gerar({lote}, true));
    EXPECT_EQ(LogDa(nova).value(0).Log, QStringLiteral("Arquivos já gerados para essa execução."));
    EXPECT_EQ(LogDa(nova).value(0).Status, 0);
    // ST_ENVIO alone could not show this, as a kit built again would also stand at 0. The
    // renderer's counter shows that the stored kit was not rebuilt.
    EXPECT_EQ(Renderizador.Peticoes, 0);
    // Two entries, one for each run, although the second left the kit alone. The second "Lote %1"
    // is the description that Lote() gave the lot.
    EXPECT_EQ(Auditorias(QStringLiteral("Gerou arquivos para ajuizamento eletrônico do lote %1 - Lote %1").arg(lote)), 2);
}

// Checks what goes into the XML when an execution has several tributes and parties: the main
// subject, and the numbers and order of the parties. Two executions with the same people numbered
// in opposite ways must come out numbered alike.
TEST_P(KitsAjuizamento, PartesEAssuntosDoKit)
{
    Dados.Tributo(QStringLiteral("01"), QStringLiteral("IPTU"), QStringLiteral("IPTU"), 0);
    Dados.Tributo(QStringLiteral("02"), QStringLiteral("IPTU"), QStringLiteral("Taxa"), 0);
    Banco().Executar(QStringLiteral("insert into KOLT_TJSP_ASSUNTOS (ID_ASSUNTO) values (1111)"));
    Banco().Executar(QStringLiteral("insert into KOLT_TJSP_ASSUNTOS (ID_ASSUNTO) values (2222)"));
    Banco().Executar(QStringLiteral("insert into KOLT_TJSP_TRIBASSUNTOS (ID, ID_TRIBUTO, ID_ASSUNTO) values (1, '01', 1111)"));
    Banco().Executar(QStringLiteral("insert into KOLT_TJSP_TRIBASSUNTOS (ID, ID_TRIBUTO, ID_ASSUNTO) values (2, '02', 2222)"));
    const int lote = Lote();
    // Built by hand because Execucao() would add a debt of tribute 00 and a debtor of its own,
    // which would disturb both the subjects and the numbering.
    const int execucao = Dados.Execucao(2, QString(), 0);
    Dados.AlterarExecucao(execucao, QStringLiteral("ID_LOTE"), lote);
    Divida(execucao, QStringLiteral("01"), 100);
    // The larger debt, 300 against 100, so its subject 2222 is expected as the main one and 1111
    // as a further subject.
    Divida(execucao, QStringLiteral("02"), 300);
    // Pre-filed 1, 2, 3: the debtor, then the others by name.
    const int devedor = Dados.Pessoa(QStringLiteral("Zeca"));
    const int beto = Dados.Pessoa(QStringLiteral("Beto"));
    const int alice = Dados.Pessoa(QStringLiteral("Alice"));
    Dados.ParteProcesso(execucao, 1, devedor, 0);
    Dados.ParteProcesso(execucao, 2, beto, 1);
    Dados.ParteProcesso(execucao, 3, alice, 1);
    // The same parties pre-filed the other way round.
    const int outra = Dados.Execucao(2, QString(), 0);
    Dados.AlterarExecucao(outra, QStringLiteral("ID_LOTE"), lote);
    Divida(outra, QStringLiteral("01"), 100);
    Dados.ParteProcesso(outra, 3, devedor, 0);
    Dados.ParteProcesso(outra, 2, beto, 1);
    Dados.ParteProcesso(outra, 1, alice, 1);

    ASSERT_TRUE(Gerar({lote}));
    // Two values are bound here, so the helper Valor, which binds just :ID, does not serve. The
    // debtor must get number 2, Alice 3 and Beto 4; none of them keeps 1.
    const QString sql = QStringLiteral("select ID_PARTE from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :E and ID_PESSOA = :P");
    for (int e : {execucao, outra}) {
        EXPECT_EQ(ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("E"), e}, {QStringLiteral("P"), devedor}}).toInt(), 2);
        EXPECT_EQ(ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("E"), e}, {QStringLiteral("P"), alice}}).toInt(), 3);
        EXPECT_EQ(ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("E"), e}, {QStringLiteral("P"), beto}}).toInt(), 4);
    }
    const QByteArray xml = Valor(QStringLiteral("select XML_ENVIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toByteArray();
    EXPECT_TRUE(xml.contains("<AssuntoPrincipal>2222</AssuntoPrincipal>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<Assunto>1111</Assunto>"));
    // The names are chosen to tell the two rules apart: Zeca comes last in the alphabet but leads
    // as the debtor, while Alice and Beto follow in order of name.
    EXPECT_LT(xml.indexOf("Zeca"), xml.indexOf("Alice"));
    EXPECT_LT(xml.indexOf("Alice"), xml.indexOf("Beto"));
}

// For Rio de Janeiro the kit carries the legal basis of the debt's tribute. Tribute 01 has a law
// registered, which must appear in the XML; tribute 00 has none, and a single dot takes its place.
TEST_P(KitsAjuizamento, BaseLegalDoRioDeJaneiro)
{
    // Changing it after SetUp is enough, since the generator runs later in the test; TearDown puts
    // back the old Info.
    Info.Cliente.Estado = QStringLiteral("RJ");
    Dados.Tributo(QStringLiteral("01"), QStringLiteral("IPTU"), QStringLiteral("IPTU"), 0);
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS_LEIS (TRIBUTO, LINHA, REFERENCIA) values ('01', 1, 'Lei 10/2001')"));
    const int lote = Lote();
    // Not made with Execucao(), whose debt has tribute 00 and so no law: here the one debt must be
    // of tribute 01.
    const int comLei = Dados.Execucao(2, QString(), 0);
    Dados.AlterarExecucao(comLei, QStringLiteral("ID_LOTE"), lote);
    Divida(comLei, QStringLiteral("01"), 100);
    Dados.ParteProcesso(comLei, 1, Dados.Pessoa(QStringLiteral("Rita")), 0);
    const int semLei = Dados.Execucao(2, QString(), 0);
    Dados.AlterarExecucao(semLei, QStringLiteral("ID_LOTE"), lote);
    Divida(semLei, QStringLiteral("00"), 100);
    Dados.ParteProcesso(semLei, 1, Dados.Pessoa(QStringLiteral("Caio")), 0);

    ASSERT_TRUE(Gerar({lote}));
    const auto xml = [&](int e) {
        return Valor(QStringLiteral("select XML_ENVIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), e).toByteArray();
    };
    EXPECT_TRUE(xml(comLei).contains("valor=\"Lei 10/2001\"")) << xml(comLei).constData();
    EXPECT_TRUE(xml(semLei).contains("<outroParametro nome=\"BASE_LEGAL\" valor=\".\"/>")) << xml(semLei).constData();
}

// A kit over the limit is still stored, as refused, with the reason both in the log and in
// LOG_RETORNO, and its lot stays at status 1. That differs from a failed layout, which stores no
// kit.
TEST_P(KitsAjuizamento, KitGrandeDemaisFicaRecusado)
{
    const int lote = Lote();
    const int execucao = Execucao(lote);
    // One byte above 30 MB; with 200 pages the average per page stays under its own limit, so the
    // text must be the one about the total size.
    Renderizador.TamanhoPeticao = 31457281;
    Renderizador.PaginasPeticao = 200;
    EXPECT_FALSE(Gerar({lote}));
    const QString texto = QStringLiteral("Arquivo de Petição maior que o tamanho máximo permitido (30 MB)");
    EXPECT_EQ(LogDa(execucao).value(0).Log, texto);
    EXPECT_EQ(StEnvio(execucao), 2);
    EXPECT_EQ(Valor(QStringLiteral("select LOG_RETORNO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toString(), texto);
    EXPECT_EQ(StatusLote(lote), 1);

    // The status-only run makes only the refusals before sending ready.
    const int recusada = Execucao(lote);
    // Both kits now stand at ST_ENVIO 2, and the stored text tells them apart. This one carries
    // the sender's own refusal, which can be tried again, while the other is too large and would
    // still be so.
    Kit(lote, recusada, 2, TEnvioLotesAjuizamento::TextoDividasImpedidas);
    TGeracaoArquivosAjuizamento geracao(Renderizador, Log);
    geracao.AtualizarSituacao({lote});
    EXPECT_EQ(StEnvio(execucao), 2);
    EXPECT_EQ(StEnvio(recusada), 0);
    EXPECT_EQ(LogDa(recusada).value(0).Log, QStringLiteral("Situação atualizada"));
    EXPECT_EQ(Auditorias(QStringLiteral("Atualizou situação do lote %1 - Lote %1").arg(lote)), 1);
}

// A failing layout is caught for each execution: Gerar returns false instead of throwing, the log
// line gets status 1, no kit row is stored and the lot is not advanced.
TEST_P(KitsAjuizamento, LayoutQueFalhaNaoGuardaKit)
{
    const int lote = Lote();
    const int execucao = Execucao(lote);
    Renderizador.LayoutFalho = Perfil.IdPeticao;
    EXPECT_FALSE(Gerar({lote}));
    EXPECT_EQ(LogDa(execucao).value(0).Status, 1);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toInt(), 0);
    EXPECT_EQ(StatusLote(lote), 1);

    // A debt of a module the profile has no CDA layout for refuses its execution.
    Renderizador.LayoutFalho = -1;
    // The renderer works again, so what follows can only come from the profile. With CDAUnico off
    // the layout is looked up by module in CDAModulo, where PONF is the only entry.
    Perfil.CDAUnico = false;
    Perfil.CDAModulo.insert(QStringLiteral("PONF"), {12, QStringLiteral("CDA PONF")});
    EXPECT_FALSE(Gerar({lote}));
    EXPECT_EQ(LogDa(execucao).value(0).Status, 1);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toInt(), 0);
}

// Contrast with the failing layout: this error ends the whole run as an exception. The kit made
// before it must survive, the failing execution must have none, and the lot must stay at status 1
// because the run did not finish.
TEST_P(KitsAjuizamento, ErroNaGeracaoGuardaOsKitsAnteriores)
{
    const int lote = Lote();
    const int primeira = Execucao(lote);
    // Created second so that it comes after the healthy one; otherwise there would be no earlier
    // kit to keep.
    const int segunda = Execucao(lote);
    // A party without a name is refused by the filing model: the run ends.
    Banco().Executar(QStringLiteral("update ROJ_PESSOA set NOME_RAZAO = '' where ID_PESSOA = "
                                    "(select ID_PESSOA from KOLT_PARTES_PROCESSO where ID_EXECUCAO = %1)").arg(segunda));
    EXPECT_THROW(Gerar({lote}), EKoltErro);
    EXPECT_EQ(StEnvio(primeira), 0);
    // Its unit undone and run again, the first execution is told once.
    ASSERT_EQ(LogDa(primeira).size(), 1);
    EXPECT_EQ(LogDa(primeira).value(0).Log, QStringLiteral("Execução salva com sucesso"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), segunda).toInt(), 0);
    EXPECT_EQ(StatusLote(lote), 1);
}

// For Rio de Janeiro, a run puts back to ready one of the kits that stopped at a postal code
// error, and just one in each lot even when several have it.
TEST_P(KitsAjuizamento, RioDeJaneiroReiniciaUmErroDeCEPPorLote)
{
    Info.Cliente.Estado = QStringLiteral("RJ");
    const int lote = Lote(2);
    // The generator's own prefix with a free ending, as such an error is known by how its text
    // begins.
    const QString erro = TGeracaoArquivosAjuizamento::PrefixoErroCEP + QStringLiteral("inválido");
    const int primeira = Execucao(lote);
    Kit(lote, primeira, 4, erro);
    const int segunda = Execucao(lote);
    Kit(lote, segunda, 4, erro);
    // An unticked lot of the list is reset all the same.
    TOpcoesGeracaoKit opcoes;
    opcoes.Perfil = Perfil;
    opcoes.AtualizarEnderecos = false;
    TGeracaoArquivosAjuizamento geracao(Renderizador, Log);
    // Called directly because the helper Gerar would pass the lot as ticked too; here nothing is
    // ticked and the lot is merely on the list.
    geracao.Gerar({}, {lote}, opcoes);
    // Two kits that both started at 4 must add up to 4, and one of them must be 0: exactly one was
    // reset, whichever it was.
    EXPECT_EQ(StEnvio(primeira) + StEnvio(segunda), 4);
    EXPECT_TRUE(StEnvio(primeira) == 0 || StEnvio(segunda) == 0);
}

// With id 36 at S a new kit waits at 3 and its lot shows situation 7. Signing replaces the CDAs
// inside the stored archive and moves the kit to 0, ready to send.
TEST_P(KitsAjuizamento, AssinaturaDasCDAs)
{
    GravarConfiguracao(36, QStringLiteral("S"));
    const int lote = Lote();
    const int execucao = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    EXPECT_EQ(StEnvio(execucao), 3);
    EXPECT_EQ(TLotesKit::LotesGeracao().value(0).Situacao, 7);

    TTJSPWebService cliente{QString()};
    // The signature is made with the certificate set on this client, and the check further down
    // expects the same one as signer.
    cliente.setCertificadoResponsavelDA(TAutoridadeTeste::Responsavel());
    TGeracaoArquivosAjuizamento geracao(Renderizador, Log);
    geracao.AssinarCDAs({lote}, cliente);
    // One debt means one CDA and so one line: what generation logged earlier is no longer there.
    ASSERT_EQ(Log.Linhas().size(), 1);
    EXPECT_EQ(Log.Linhas().at(0).Log, QStringLiteral("CDA assinada com sucesso."));
    EXPECT_TRUE(Log.Linhas().at(0).NomeCDA.startsWith(QStringLiteral("CDA")));
    EXPECT_EQ(StEnvio(execucao), 0);
    // Reads the archive back from the database, which shows that the signed files were saved and
    // not just signed in memory. The entries are told apart by name, so the petition is left out
    // of the check.
    TZipArquivo zip(Valor(QStringLiteral("select ZIP_ENVIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toByteArray());
    for (int n = 0; n < zip.Count(); ++n)
        if (zip.Nome(n).contains(QStringLiteral("CDA")))
            EXPECT_EQ(TTribunalSPTeste::AssinantePDF(zip.Conteudo(n)), TAutoridadeTeste::Responsavel());

    // Signed before: told so, and the kit stays ready.
    Banco().Executar(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 3"));
    // The row was put back to 3 while its PDFs kept their signatures. The run must notice them,
    // say so, and still release the kit.
    geracao.AssinarCDAs({lote}, cliente);
    ASSERT_EQ(Log.Linhas().size(), 1);
    EXPECT_EQ(Log.Linhas().at(0).Log, QStringLiteral("CDA já assinada anteriormente."));
    EXPECT_EQ(StEnvio(execucao), 0);
    EXPECT_EQ(Auditorias(QStringLiteral("Assinou CDAs do lote %1").arg(lote)), 2);
}

// The full successful path, once for each lot type: kits generated, claimed, filed and answered,
// then the answer spread over the execution, its debts, the kit, the lot and the audit.
TEST_P(KitsAjuizamento, LoteEnviadoAoTribunal)
{
    for (int tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        const int lote = Lote(1, tipo);
        const int primeira = Execucao(lote);
        const int segunda = Execucao(lote);
        ASSERT_TRUE(Gerar({lote}));
        ASSERT_EQ(StatusLote(lote), 2);

        TTribunalSPTeste tribunal;
        // Punctuated as the court sends it. The execution stores just the digits,
        // 12345678920208260100, and the first nine of them, 123456789, go to PR_EXECUCAO.
        tribunal.Protocolo = QStringLiteral("1234567-89.2020.8.26.0100");
        // The court, before it answers, sees the kit claimed through another connection.
        QStringList vistos;
        // Runs when a call arrives and before its answer. Calls other than the filing, such as the
        // logon, are passed over, so the list gets entries just for kits being sent.
        tribunal.AoReceber = [&](const TTribunalSPTeste::TChamada &chamada) {
            if (chamada.Operacao != QStringLiteral("ajuizar"))
                return;
            QSqlQuery outra(Banco().Conexao());
            outra.exec(QStringLiteral("select ST_ENVIO, LOG_RETORNO from KOLT_PETICIONAMENTO where ST_ENVIO = 4"));
            while (outra.next())
                vistos << outra.value(1).toString().trimmed();
        };
        TTJSPWebService cliente(tribunal.Url());
        Enviar(cliente);

        // One claimed kit at each of the two calls. The claim must therefore be committed before
        // the court is called, and by the second call the first kit must have left state 4.
        EXPECT_EQ(vistos, QStringList({QStringLiteral("Processando"), QStringLiteral("Processando")}));
        for (int e : {primeira, segunda}) {
            EXPECT_EQ(StEnvio(e), 1);
            EXPECT_EQ(Valor(QStringLiteral("select PROCESSO_CNJ from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), e).toString(),
                      QStringLiteral("12345678920208260100"));
            EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), e).toString(),
                      QStringLiteral("123456789"));
            // Not taken from the process number, whose year part is 2020.
            EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO_ANO from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), e).toInt(), 2024);
            // The lot type decides: a filed execution of a type 1 lot becomes 0 and one of type 2
            // becomes 5.
            EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), e).toInt(), tipo == 1 ? 0 : 5);
            // The value SetUp stored under configuration id 3.
            EXPECT_EQ(Valor(QStringLiteral("select ID_VARA from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), e).toInt(), 7);
            EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = :ID and D016 = 'S'"), e).toInt(), 1);
            EXPECT_EQ(Valor(QStringLiteral("select ID_USUARIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), e).toInt(), 5);
            EXPECT_TRUE(Valor(QStringLiteral("select LOG_RETORNO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), e).isNull());
            const TZipArquivo resposta(
                Valor(QStringLiteral("select ZIP_ENVIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), e).toByteArray());
            // After filing, ZIP_ENVIO holds the court's reply in place of the files that were
            // sent.
            EXPECT_EQ(resposta.Nome(0), QStringLiteral("Resposta.xml"));
        }
        EXPECT_EQ(StatusLote(lote), 3);
        EXPECT_EQ(Auditorias(QStringLiteral("Ajuizou execuções do lote %1 - Lote %1 através de ajuizamento eletrônico.").arg(lote)), 1);
        // No call may be left without its time of return. The condition "0 = :ID" just gives the
        // helper a value to bind.
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where DT_RETORNO is null and 0 = :ID"), 0).toInt(), 0);
        // The logon was accepted at the first attempt, so nothing had to wait.
        EXPECT_TRUE(Pausas.isEmpty());
    }
}

// Two connections ask for the same kit, as two workstations sending at once would. The first gets
// it together with the execution's status; the second must be told not to send, otherwise the
// process would be filed twice.
TEST_P(KitsAjuizamento, UmaSoConexaoReivindicaOKit)
{
    const int lote = Lote();
    const int execucao = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    const int kit = Valor(QStringLiteral("select ID_PETICIONAMENTO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toInt();
    const QString segunda = QStringLiteral("kit_segunda");
    {
        AbrirConexao(segunda, Banco().Parametros());
        const TReivindicacaoKit primeira = TEnvioLotesAjuizamento::Reivindicar(kit, execucao, 0, AliasPadrao);
        const TReivindicacaoKit outra = TEnvioLotesAjuizamento::Reivindicar(kit, execucao, 0, segunda);
        EXPECT_TRUE(primeira.Enviar);
        EXPECT_EQ(primeira.StatusExecucao, 2);
        EXPECT_FALSE(outra.Enviar);
    }
    // Qt wants nothing to be using a connection when it is removed, so the work with it sits in
    // the inner block, which has ended here.
    QSqlDatabase::removeDatabase(segunda);
    // Claimed but not sent: the kit stays at 4, the same state a broken send leaves behind.
    EXPECT_EQ(StEnvio(execucao), 4);
}

// The same debt in agreement under both values of the parameter. With N the kit is refused as 2
// and the lot stays open at 2; with S it is filed and the lot closes at 3.
TEST_P(KitsAjuizamento, DividaEmAcordoSegundoPEAJUACO)
{
    for (const QString &acordo : {QStringLiteral("N"), QStringLiteral("S")}) {
        SCOPED_TRACE(acordo.toStdString());
        // Written before the sending parameters are read, so that each turn of the loop sends
        // under its own value.
        DefinirParametroKolt(QStringLiteral("PEAJUACO"), acordo);
        const int lote = Lote();
        const int execucao = Execucao(lote, 2, 1);
        ASSERT_TRUE(Gerar({lote}));
        TTribunalSPTeste tribunal;
        TTJSPWebService cliente(tribunal.Url());
        Enviar(cliente);
        if (acordo == QStringLiteral("N")) {
            EXPECT_EQ(StEnvio(execucao), 2);
            EXPECT_EQ(Valor(QStringLiteral("select LOG_RETORNO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toString(),
                      TEnvioLotesAjuizamento::TextoDividasImpedidas);
            EXPECT_EQ(StatusLote(lote), 2);
        } else {
            EXPECT_EQ(StEnvio(execucao), 1);
            EXPECT_EQ(StatusLote(lote), 3);
        }
    }
}

// A refusal by the court leaves the kit at 4 with the reason in LOG_RETORNO, and does not throw.
// The execution keeps status 2, no protocol time is written and the lot stays open.
TEST_P(KitsAjuizamento, RecusaDoTribunalFicaParaCorrecao)
{
    const int lote = Lote();
    const int execucao = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    TTribunalSPTeste tribunal;
    // Longer than what is kept: with the code in front the text has 1203 characters, of which the
    // first 950 are stored, that is "7: " and 947 of the x.
    tribunal.DescricaoRecusa = QString(1200, QLatin1Char('x'));
    TTJSPWebService cliente(tribunal.Url());
    TEnvioLotesAjuizamento envio(cliente, ParametrosEnvio(), &Log);
    envio.Conectar();
    // Queued after the logon, since a refusal applies to the next call and would otherwise be
    // spent on connecting. That is why the test does not use the helper Enviar.
    tribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
    envio.Enviar(TLotesKit::LotesEnvio(), Procurador);
    EXPECT_EQ(StEnvio(execucao), 4);
    const QString log = Valor(QStringLiteral("select LOG_RETORNO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).toString();
    EXPECT_EQ(log, (QStringLiteral("7: ") + QString(1200, QLatin1Char('x'))).left(950));
    EXPECT_TRUE(Valor(QStringLiteral("select DT_HR_PROTOCOLO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), execucao).isNull());
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), execucao).toInt(), 2);
    EXPECT_EQ(StatusLote(lote), 2);
}

// A kit refused before the call and one the court refuses are written and
// listed, and the run goes on: the kits after them are filed.
TEST_P(KitsAjuizamento, KitRecusadoNaoImpedeOsOutros)
{
    const int lote = Lote();
    // The last argument puts the debt in agreement, and PEAJUACO is N, so this kit is stopped
    // before a call is made.
    const int impedida = Execucao(lote, 2, 1);
    const int recusada = Execucao(lote);
    const int enviada = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    TTribunalSPTeste tribunal;
    int ajuizamentos = 0;
    // Counts the filing calls alone, as the count is reached just for that operation. The first
    // one belongs to the second execution, because the blocked kit makes no call. The refusal is
    // queued before the double answers, so it falls on this same call.
    tribunal.AoReceber = [&](const TTribunalSPTeste::TChamada &chamada) {
        if (chamada.Operacao == QStringLiteral("ajuizar") && ++ajuizamentos == 1)
            tribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
    };
    TTJSPWebService cliente(tribunal.Url());
    TEnvioLotesAjuizamento envio(cliente, ParametrosEnvio(), &Log);
    envio.Conectar();
    envio.Enviar(TLotesKit::LotesEnvio(), Procurador);

    EXPECT_EQ(StEnvio(impedida), 2);
    EXPECT_EQ(StEnvio(recusada), 4);
    EXPECT_EQ(StEnvio(enviada), 1);
    // Three kits but two calls: the blocked one did not reach the court.
    EXPECT_EQ(ajuizamentos, 2);
    // Refusals of both kinds share one list, in the order of the run, each with the execution and
    // the reason.
    ASSERT_EQ(envio.Recusas().size(), 2);
    EXPECT_EQ(envio.Recusas().at(0).Item, QStringLiteral("Execução %1").arg(impedida));
    EXPECT_EQ(envio.Recusas().at(0).Motivo, TEnvioLotesAjuizamento::TextoDividasImpedidas);
    EXPECT_EQ(envio.Recusas().at(1).Item, QStringLiteral("Execução %1").arg(recusada));
    EXPECT_EQ(envio.Recusas().at(1).Motivo, QStringLiteral("7: Certificado não autorizado"));
    // One kit was filed, but with two unsent the lot cannot close.
    EXPECT_EQ(StatusLote(lote), 2);
    EXPECT_EQ(Auditorias(QStringLiteral("Ajuizou execuções do lote %1 ").arg(lote)), 1);
}

// A dropped connection does not tell whether the court filed the process. The kit must stay
// claimed at 4 so that it is not sent again by itself, and the run ends with an exception before
// the next kit is claimed.
TEST_P(KitsAjuizamento, QuedaDaConexaoEncerraOEnvio)
{
    const int lote = Lote();
    const int primeira = Execucao(lote);
    const int segunda = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    TTribunalSPTeste tribunal;
    TTJSPWebService cliente(tribunal.Url());
    TEnvioLotesAjuizamento envio(cliente, ParametrosEnvio(), &Log);
    envio.Conectar();
    tribunal.Falhar(TTribunalSPTeste::TFalha::Queda);
    EXPECT_THROW(envio.Enviar(TLotesKit::LotesEnvio(), Procurador), EComunicacaoTribunal);
    EXPECT_EQ(StEnvio(primeira), 4);
    EXPECT_EQ(Valor(QStringLiteral("select LOG_RETORNO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), primeira).toString(),
              QStringLiteral("Processando"));
    EXPECT_EQ(StEnvio(segunda), 0);
    // The return is stamped even when the call ended in a drop, and the next line shows that just
    // one call was made.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where DT_RETORNO is null and 0 = :ID"), 0).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where 0 = :ID"), 0).toInt(), 1);
    EXPECT_EQ(StatusLote(lote), 2);
    // The lot is audited although the run was cut short and no answer came.
    EXPECT_EQ(Auditorias(QStringLiteral("Ajuizou execuções do lote %1 ").arg(lote)), 1);
}

// With the petitions rendered again at sending (id 38), a render that fails
// ends the run without leaving its kit claimed: the kit before it stays
// filed, the failed one is ready to send again, and the lot is closed and
// audited.
TEST_P(KitsAjuizamento, RenderizacaoQueFalhaDevolveOKit)
{
    const int lote = Lote();
    const int primeira = Execucao(lote);
    const int segunda = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    TTribunalSPTeste tribunal;
    // Breaks the layout once the first filing call has arrived. The first petition is already
    // rendered by then, so the failure falls on the second kit.
    tribunal.AoReceber = [&](const TTribunalSPTeste::TChamada &chamada) {
        if (chamada.Operacao == QStringLiteral("ajuizar"))
            Renderizador.LayoutFalho = Perfil.IdPeticao;
    };
    TTJSPWebService cliente(tribunal.Url());
    TParametrosEnvioKit parametros = ParametrosEnvio();
    parametros.RegerarPeticao = true;
    TEnvioLotesAjuizamento envio(cliente, parametros, &Log);
    // The sender needs a renderer here because it makes the petitions anew; the tests that send
    // the stored ones do not set it.
    envio.DefinirRenderizador(&Renderizador);
    envio.Conectar();
    EXPECT_THROW(envio.Enviar(TLotesKit::LotesEnvio(), Procurador), EKoltErro);

    EXPECT_EQ(StEnvio(primeira), 1);
    EXPECT_EQ(StEnvio(segunda), 0);
    EXPECT_TRUE(Valor(QStringLiteral("select LOG_RETORNO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), segunda).isNull());
    // A single logged call: rendering comes before the call, so the second kit did not reach the
    // court. This is why it can go back to 0, unlike a kit whose connection dropped.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where 0 = :ID"), 0).toInt(), 1);
    EXPECT_EQ(StatusLote(lote), 2);
    EXPECT_EQ(Auditorias(QStringLiteral("Ajuizou execuções do lote %1 ").arg(lote)), 1);
}

// The court has filed the process, but storing its answer fails. The kit must stay at 4, since 0
// would let it be filed a second time, and the writes already made for that answer must be undone
// together.
TEST_P(KitsAjuizamento, FalhaNasEscritasDaRespostaDeixaOKitReivindicado)
{
    const int lote = Lote();
    const int primeira = Execucao(lote);
    const int segunda = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    // Makes the database refuse the mark D016 = 'S' on the debts of the second execution alone, so
    // the first is stored as usual and the second fails halfway through its answer.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add constraint KOLT_LDIVIDA_TESTE check (D016 <> 'S' or ID_EXECUCAO <> %1)")
                         .arg(segunda));
    TTribunalSPTeste tribunal;
    TTJSPWebService cliente(tribunal.Url());
    TEnvioLotesAjuizamento envio(cliente, ParametrosEnvio(), &Log);
    envio.Conectar();
    EXPECT_THROW(envio.Enviar(TLotesKit::LotesEnvio(), Procurador), EBancoDados);
    EXPECT_EQ(StEnvio(primeira), 1);
    EXPECT_EQ(StEnvio(segunda), 4);
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), segunda).toInt(), 2);
    EXPECT_TRUE(Valor(QStringLiteral("select PROCESSO_CNJ from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), segunda).isNull());
    // Both calls logged, the second's return stamped although its answer's unit was undone.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where 0 = :ID"), 0).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where DT_RETORNO is null and 0 = :ID"), 0).toInt(), 0);
}

// The answer of a kit waits for the next kit's claim to be committed with
// it: a claim that fails keeps the answer before it.
TEST_P(KitsAjuizamento, FalhaNaReivindicacaoGuardaARespostaAnterior)
{
    const int lote = Lote();
    const int primeira = Execucao(lote);
    const int segunda = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    // Keeps the second kit from reaching state 4, so the claim itself fails, before the call. The
    // kit is at 0 when the constraint is added, which the condition allows.
    Banco().Executar(QStringLiteral("alter table KOLT_PETICIONAMENTO add constraint KOLT_PETICIONAMENTO_TESTE "
                                    "check (ST_ENVIO <> 4 or ID_EXECUCAO <> %1)")
                         .arg(segunda));
    TTribunalSPTeste tribunal;
    TTJSPWebService cliente(tribunal.Url());
    TModeloLogKit log;
    TEnvioLotesAjuizamento envio(cliente, ParametrosEnvio(), &log);
    envio.Conectar();
    EXPECT_THROW(envio.Enviar(TLotesKit::LotesEnvio(), Procurador), EBancoDados);
    EXPECT_EQ(StEnvio(primeira), 1);
    EXPECT_FALSE(Valor(QStringLiteral("select PROCESSO_CNJ from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), primeira).isNull());
    EXPECT_EQ(StEnvio(segunda), 0);
    // Just the first call was made, as a kit that cannot be claimed is not sent.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where 0 = :ID"), 0).toInt(), 1);
    ASSERT_EQ(log.Linhas().size(), 1);
    EXPECT_EQ(log.Linhas().at(0).IdExecucao, primeira);
}

// A refused logon is tried six times in all and then given up with a message that carries the
// court's own text.
TEST_P(KitsAjuizamento, LogonRecusadoSeisVezes)
{
    TTribunalSPTeste tribunal;
    for (int i = 0; i < 6; ++i)
        tribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
    TTJSPWebService cliente(tribunal.Url());
    TEnvioLotesAjuizamento envio(cliente, ParametrosEnvio(), &Log);
    envio.DefinirPausa([this](int ms) { Pausas.append(ms); });
    try {
        envio.Conectar();
        FAIL() << "o logon foi aceito";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Titulo(), QStringLiteral("Conectar no serviço"));
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Erro ao conectar no serviço do tribunal!\n7: Certificado não autorizado"));
    }
    // Six attempts have five gaps of 3000 ms between them; there is no wait after the last
    // failure.
    EXPECT_EQ(Pausas, QList<int>({3000, 3000, 3000, 3000, 3000}));
    // One call for each attempt. An accepted logon takes two, so a refused one stops at its first.
    EXPECT_EQ(tribunal.Chamadas.size(), 6);
    // A failed logon must leave no current proxy behind for other code to pick up.
    EXPECT_EQ(TTJProxy::Atual(), nullptr);

    // The fifth failure still lets the sixth attempt in.
    Pausas.clear();
    for (int i = 0; i < 5; ++i)
        tribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
    // The same object can connect again, and its count of attempts starts afresh.
    envio.Conectar();
    EXPECT_EQ(Pausas.size(), 5);
}

// A request to stop does not cut off what is under way: the answer is stored, the first lot is
// closed and audited, and the second lot is left as generated, ready for a later run.
TEST_P(KitsAjuizamento, ParadaFechaOLoteEmAndamento)
{
    const int lote = Lote();
    const int execucao = Execucao(lote);
    const int outroLote = Lote();
    const int outra = Execucao(outroLote);
    ASSERT_TRUE(Gerar({lote, outroLote}));
    TTribunalSPTeste tribunal;
    TProgressoTeste progresso;
    // Pressed while the court files the first lot's last execution.
    tribunal.AoReceber = [&](const TTribunalSPTeste::TChamada &chamada) {
        if (chamada.Operacao == QStringLiteral("ajuizar"))
            progresso.Parar = true;
    };
    TTJSPWebService cliente(tribunal.Url());
    Enviar(cliente, &progresso);
    EXPECT_EQ(StEnvio(execucao), 1);
    EXPECT_EQ(StatusLote(lote), 3);
    EXPECT_EQ(Auditorias(QStringLiteral("Ajuizou execuções do lote %1 ").arg(lote)), 1);
    EXPECT_EQ(StEnvio(outra), 0);
    EXPECT_EQ(StatusLote(outroLote), 2);
}

// With id 21 at S an execution of another attorney is skipped without being refused: its kit stays
// at 0 and the lot at 2.
TEST_P(KitsAjuizamento, OutroProcuradorFicaDeFora)
{
    GravarConfiguracao(21, QStringLiteral("S"));
    const int lote = Lote();
    const int execucao = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    // Changed after generation, so the kit is valid and the attorney is the one thing that keeps
    // it from being sent.
    Dados.AlterarExecucao(execucao, QStringLiteral("ID_PROCURADOR"), Dados.Procurador(QStringLiteral("Outro"), 0, true));
    TTribunalSPTeste tribunal;
    TTJSPWebService cliente(tribunal.Url());
    Enviar(cliente);
    EXPECT_EQ(StEnvio(execucao), 0);
    EXPECT_EQ(StatusLote(lote), 2);
    // A lot from which no kit was tried gets no audit entry, in contrast to one whose send broke
    // off.
    EXPECT_EQ(Auditorias(QStringLiteral("Ajuizou execuções do lote %1 ").arg(lote)), 0);
    EXPECT_EQ(tribunal.Chamadas.size(), 2);   // the logon only
}

// Runs the whole suite once for each server that ServidoresDeTeste() returns, with the server in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, KitsAjuizamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The text holds blue, green and red in that order, the reverse of QColor's arguments: in
// $00DFFECF, DF is blue 223, FE green 254 and CF red 207. Named colours are read too, and a text
// that cannot be read gives an invalid colour.
TEST(CoresLegenda, TextoDaCor)
{
    EXPECT_EQ(TCoresLegenda::LerCor(QStringLiteral("$00DFFECF")), QColor(207, 254, 223));
    EXPECT_EQ(TCoresLegenda::TextoCor(QColor(207, 254, 223)), QStringLiteral("$00DFFECF"));
    EXPECT_EQ(TCoresLegenda::LerCor(QStringLiteral("clRed")), QColor(Qt::red));
    EXPECT_FALSE(TCoresLegenda::LerCor(QStringLiteral("$00XYZ")).isValid());
    EXPECT_EQ(TCoresLegenda::PadraoDe(QStringLiteral("shpFalha")), QColor(255, 225, 225));
}

// Both windows offscreen: a lot's kits generated and sent to the double.
class JanelasKits : public TCenarioKits<TesteJanela<TesteBanco>>
{
protected:
    // Completes the fixture's attorney with what the windows look for: a type, a certificate, a
    // court and the link to it. Call it before RegistrarProcuradorLogado, as the tests here do.
    void CadastrarProcurador()
    {
        Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES_TIPOS (ID_TIPO, DS_TIPO, ST_TIPO, AC_PETICIONA_INICIAL, "
                                        "AC_PETICIONA_INTERMEDIARIO, AC_INTIMACAO) values (2, 'Procurador', 1, 1, 1, 1)"));
        Banco().Executar(QStringLiteral("update KOLT_PROCURADORES set TP_PROCURADOR = 2, CERTIFICADO = 'Procurador Teste' "
                                        "where ID_PROCURADOR = %1").arg(Procurador));
        Banco().Executar(QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, DS_VARA, ST_VARA) values (10, 1, 'Vara', 1)"));
        Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR_VARA, ID_PROCURADOR, ID_VARA, "
                                        "ST_PROCURADOR_VARA) values (1, %1, 10, 1)").arg(Procurador));
        // Replaces the 7 from SetUp with the court registered just above.
        GravarConfiguracao(3, QStringLiteral("10"));
        // The windows are not given the parameters of ParametrosEnvio(), so the institution's
        // certificate has to come from the configuration.
        GravarConfiguracao(23, TAutoridadeTeste::Instituicao());
    }
};

TEST_P(JanelasKits, DoKitAoAjuizamentoPelasJanelas)
{
    TDialogosTeste dialogos;
    CadastrarProcurador();
    RegistrarProcuradorLogado();
    // Removes the registered attorney when the test ends, also when an ASSERT returns early, so
    // that the registration does not reach the next test.
    struct TRemoverFabrica
    {
        ~TRemoverFabrica() { TFabrica<IProcuradorLogado>::Remover(); }
    } removerFabrica;
    Banco().Executar(QStringLiteral("insert into KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) values (1, 'Perfil Teste', 0)"));
    Banco().Executar(QStringLiteral("insert into KOLT_PETICIONA_PERFIS_INI (ID_PERFIL, ID_PETICAO, CDA_UNICO, ID_CDA) values (1, 10, 1, 11)"));
    // Chooses the profile inserted above as the default one; the options page is expected to open
    // with "1 - Perfil Teste".
    GravarConfiguracao(15, QStringLiteral("1"));
    const int lote = Lote();
    const int execucao = Execucao(lote);
    {
        TfrmGerarArquivosAjuizamento janela(nullptr, nullptr, false);
        // Put in place before the buttons are clicked, so the window makes its kits without real
        // layouts.
        janela.Renderizador = &Renderizador;
        janela.resize(900, 600);
        EXPECT_FALSE(janela.btAvancar->isEnabled());
        janela.Marcar(lote, true);
        EXPECT_EQ(janela.LotesSelecionados(), 1);
        EXPECT_EQ(janela.lbSelecao->text(), QStringLiteral("  1 lote selecionado"));
        Capturar(janela, QStringLiteral("kits_gerar_lotes"));
        // The same button does two things: on the first page it moves on to the options, and there
        // its text changes and the next click generates.
        janela.btAvancar->click();
        ASSERT_EQ(janela.pgPaginas->currentIndex(), 1);
        EXPECT_EQ(janela.edPerfil->text(), QStringLiteral("1 - Perfil Teste"));
        EXPECT_EQ(janela.btAvancar->text(), QStringLiteral("Ger&ar"));
        EXPECT_EQ(janela.lbEtapa->text(), QStringLiteral("Gerar Arquivos de Ajuizamento Eletrônico\n  1 lote selecionado"));
        Capturar(janela, QStringLiteral("kits_gerar_opcoes"));
        janela.btAvancar->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.at(0).texto,
                  QStringLiteral("Execução(ões) do lote gerada(s) com sucesso!\nExecuções agora estão disponíveis para envio."));
        EXPECT_EQ(janela.pgPaginas->currentIndex(), 0);
        janela.pgPaginas->setCurrentIndex(1);
        Capturar(janela, QStringLiteral("kits_gerar_log"));
    }
    EXPECT_EQ(StEnvio(execucao), 0);
    EXPECT_EQ(StatusLote(lote), 2);

    TTribunalSPTeste tribunal;
    // The window builds its own client, so the address of the double reaches it through this
    // table. The double must already be running, as its address is not known before.
    Banco().Executar(QStringLiteral("insert into ROJ_URL_SISTEMA (ID_SISTEMA, URL) values (6, '%1')").arg(tribunal.Url()));
    {
        TfrmEnviarArquivosAjuizamento janela(nullptr, nullptr);
        janela.resize(900, 600);
        ASSERT_EQ(janela.Lotes().size(), 1);
        EXPECT_EQ(janela.Lotes().at(0).SemEnvio, 1);
        EXPECT_FALSE(janela.btEnviar->isEnabled());
        janela.Marcar(0, true);
        EXPECT_TRUE(janela.btEnviar->isEnabled());
        Capturar(janela, QStringLiteral("kits_enviar_lotes"));
        janela.btEnviar->click();
        // The first message is the one from generation, checked above. Any later one means that
        // sending complained, and its text is printed with the failure.
        for (const auto &mensagem : dialogos.mensagens.mid(1))
            ADD_FAILURE() << mensagem.titulo.toStdString() << ": " << mensagem.texto.toStdString();
        // A lot that was filed leaves the sending list once the run ends.
        EXPECT_TRUE(janela.Lotes().isEmpty());
        EXPECT_FALSE(janela.btInterromper->isVisible());
        Capturar(janela, QStringLiteral("kits_enviar_fim"));
    }
    EXPECT_EQ(StEnvio(execucao), 1);
    EXPECT_EQ(StatusLote(lote), 3);

    // The user's legend colour replaces the default of its box only.
    TCoresLegenda cores;
    cores.Gravar(QStringLiteral("shpOK"), QColor(1, 2, 3));
    // A second object, so the colour must come from what was stored and not from the memory of the
    // first.
    const TCoresLegenda lidas;
    EXPECT_EQ(lidas.Cor(QStringLiteral("shpOK")), QColor(1, 2, 3));
    EXPECT_EQ(lidas.Cor(QStringLiteral("shpFalha")), QColor(255, 225, 225));
}

// The kits the send refused are shown to the clerk once the run ends.
TEST_P(JanelasKits, EnvioMostraOsKitsRecusados)
{
    TDialogosTeste dialogos;
    CadastrarProcurador();
    RegistrarProcuradorLogado();
    struct TRemoverFabrica
    {
        ~TRemoverFabrica() { TFabrica<IProcuradorLogado>::Remover(); }
    } removerFabrica;
    const int lote = Lote();
    const int impedida = Execucao(lote, 2, 1);
    const int enviada = Execucao(lote);
    ASSERT_TRUE(Gerar({lote}));
    TTribunalSPTeste tribunal;
    Banco().Executar(QStringLiteral("insert into ROJ_URL_SISTEMA (ID_SISTEMA, URL) values (6, '%1')").arg(tribunal.Url()));
    {
        TfrmEnviarArquivosAjuizamento janela(nullptr, nullptr);
        janela.Marcar(0, true);
        janela.btEnviar->click();
    }
    EXPECT_EQ(StEnvio(impedida), 2);
    EXPECT_EQ(StEnvio(enviada), 1);
    // One alert with one row: the filed execution is not listed, and the row holds the execution
    // and the reason, as in the sender's list of refusals.
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.at(0).titulo, QStringLiteral("Execuções não enviadas"));
    EXPECT_EQ(dialogos.alertas.at(0).aviso, QStringLiteral("1 item não foi processado."));
    ASSERT_EQ(dialogos.alertas.at(0).linhas.size(), 1);
    EXPECT_EQ(dialogos.alertas.at(0).linhas.at(0),
              QVariantList({QStringLiteral("Execução %1").arg(impedida), TEnvioLotesAjuizamento::TextoDividasImpedidas}));
}

// The header box over the lot lists ticks every lot the list offers and
// clears them all again; the generation list ticks only the lots its
// filter shows. Reading the lots again leaves the box clear.
TEST_P(JanelasKits, CaixaDeSelecaoDosLotes)
{
    TDialogosTeste dialogos;
    CadastrarProcurador();
    RegistrarProcuradorLogado();
    struct TRemoverFabrica
    {
        ~TRemoverFabrica() { TFabrica<IProcuradorLogado>::Remover(); }
    } removerFabrica;
    // Stays at status 1 while the two lots below are generated, which gives the two lists
    // different contents.
    const int aguardando = Lote();
    Execucao(aguardando);
    const int gerado = Lote();
    Execucao(gerado);
    const int outroGerado = Lote();
    Execucao(outroGerado);
    ASSERT_TRUE(Gerar({gerado, outroGerado}));
    // Opened after the generation, so that both lists already show the lots in their final states.
    TfrmGerarArquivosAjuizamento gerar(nullptr, nullptr, false);
    TfrmEnviarArquivosAjuizamento enviar(nullptr, nullptr);
    struct TCaso
    {
        const char *nome;
        TGradeKolt *grade;
        std::function<int()> selecionados;
        // How each window is made to read its lots again: one by switching the filter, the other
        // by a direct call.
        std::function<void()> reler;
        int linhas;
        int marcadas;
    };
    // The generation list holds all three lots, but its filter shows just the one still waiting,
    // so one is ticked. The sending list holds the two generated lots and hides none.
    const TCaso casos[] = {
        {"gerar", gerar.grdLotes, [&] { return gerar.LotesSelecionados(); }, [&] { gerar.chkTodasSituacoes->toggle(); },
         3, 1},
        {"enviar", enviar.grdLotes, [&] { return enviar.LotesSelecionados(); }, [&] { enviar.AbrirLotes(); }, 2, 2},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The model beneath the filter, so that a tick put on a hidden row would be counted too.
        QAbstractItemModel *modelo = caso.grade->ModeloOrigem();
        ASSERT_EQ(modelo->rowCount(), caso.linhas);
        const auto marcadas = [modelo] {
            int quantas = 0;
            for (int linha = 0; linha < modelo->rowCount(); ++linha)
                quantas += modelo->index(linha, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
            return quantas;
        };
        QCheckBox *caixa = CaixaSelecao(caso.grade);
        ASSERT_TRUE(caixa);
        caixa->click();
        EXPECT_TRUE(caixa->isChecked());
        EXPECT_EQ(marcadas(), caso.marcadas);
        // The ticks in the model and the number the window reports must agree, as the window's
        // buttons and texts go by the latter.
        EXPECT_EQ(caso.selecionados(), caso.marcadas);
        caixa->click();
        EXPECT_EQ(marcadas(), 0);
        EXPECT_EQ(caso.selecionados(), 0);
        // Ticked once more so that the reading that follows has something to clear.
        caixa->click();
        caso.reler();
        EXPECT_FALSE(caixa->isChecked());
        EXPECT_EQ(caso.selecionados(), 0);
    }
}

// The window tests run on the same servers as the class tests.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasKits, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
