/*
 * Plain tests check file names, size limits and a file's own PDF test; the fixture's tests then
 * run the petition model against a real database, once per server. SetUp stores a user, a court
 * class with its party kinds, and an execution with debts and two parties. Servicos swaps the
 * model's outside services for lambdas that talk to the court double or read and fill fixture
 * fields, and Modelo builds on them a petition that passes validation. Tests act through the
 * model, then read the stored rows by SQL and the messages the double received. Since the lambdas
 * capture the fixture, no model may outlive it.
 */
#include "AmbienteTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "PacoteDados.h"
#include "Parametros.h"
#include "PdfUmaPagina.h"
#include "Sessoes.h"
#include "PeticionamentoIntermediario.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"
#include "ZipArquivo.h"

#include <gtest/gtest.h>

// The intermediate petition: its files' names, limits and generation, and
// its drafts, loose petitions and sends against the São Paulo court's
// double, on each server.

TEST(ArquivosPeticao, TratarNomeArquivo)
{
    struct Caso
    {
        QString nome;
        bool somenteExtensao;
        QString esperado;
    };
    // With somenteExtensao false, the folder, accents and spaces go and an extension is added only
    // when there is none, so "Despacho.rtf" stays. With true, the spaces stay and the extension
    // becomes .pdf: "Laudo.DOC" gives "Laudo.pdf". The << >> marks survive, because placeholders
    // are recognised by them.
    const Caso casos[] = {
        {QStringLiteral("C:\\x\\Petição Inicial"), false, QStringLiteral("PeticaoInicial.pdf")},
        {QStringLiteral("<<CDA>>"), false, QStringLiteral("<<CDA>>.pdf")},
        {QStringLiteral("<<Certidão>>"), false, QStringLiteral("<<Certidao>>.pdf")},
        {QStringLiteral("Modelo de Penhora"), true, QStringLiteral("Modelo de Penhora.pdf")},
        {QStringLiteral("Despacho.rtf"), false, QStringLiteral("Despacho.rtf")},
        {QStringLiteral("Laudo.DOC"), true, QStringLiteral("Laudo.pdf")},
        {QStringLiteral("/pasta/Ofício.PDF"), false, QStringLiteral("Oficio.PDF")},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(TratarNomeArquivo(caso.nome, caso.somenteExtensao), caso.esperado) << caso.nome.toStdString();
}

TEST(ArquivosPeticao, LimitesDeTamanho)
{
    struct Caso
    {
        qint64 bytes;
        int paginas;
        bool valido;
    };
    // Two limits apply together: 31457280 bytes (30 x 1024 x 1024) in all and 307200 (300 x 1024)
    // a page on average. At the full size, 103 pages average about 305418 and pass, while 102
    // average about 308405 and fail. One byte over the total fails even with 1000 pages. A count
    // of 0 is judged as one page, so 307200 passes and 307201 doesn't.
    const Caso casos[] = {
        {31457280, 103, true}, {31457280, 102, false}, {31457281, 1000, false}, {307200, 0, true}, {307201, 0, false},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(TamanhoPeticaoValido(caso.bytes, caso.paginas), caso.valido) << caso.bytes << " " << caso.paginas;
    // Counted by the PDF helper: a small real PDF passes, a damaged one is
    // refused and the program goes on.
    EXPECT_TRUE(TamanhoPeticaoValido(PdfUmaPagina(QStringLiteral("Petição"))));
    EXPECT_FALSE(TamanhoPeticaoValido(QByteArray("%PDF-1.4\nnada aqui\n%%EOF")));
}

TEST(ArquivosPeticao, ArquivoDaPeticaoSabeSeEPDF)
{
    // No contents are set when isPDF is asked, so the answer comes from the name's extension
    // alone, in upper or lower case.
    TArquivoPeticao arquivo;
    arquivo.setNomeArquivo(QStringLiteral("Despacho.rtf"));
    EXPECT_FALSE(arquivo.isPDF());
    arquivo.setNomeArquivo(QStringLiteral("Despacho.PDF"));
    EXPECT_TRUE(arquivo.isPDF());
    // A file without contents has an empty size text, not "0 KB"; 2048 bytes then give 2048 / 1024
    // = 2 KB.
    EXPECT_TRUE(arquivo.Tamanho().isEmpty());
    arquivo.setArquivo(QByteArray(2048, 'x'));
    EXPECT_EQ(arquivo.Tamanho(), QStringLiteral("2 KB"));
}

namespace {

// A progress bar whose clerk asks to stop once paraApos items were told.
class TProgressoPeticao : public IControleProgresso
{
public:
    explicit TProgressoPeticao(int paraApos)
        : FParaApos(paraApos)
    {
    }
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override { ++FFeitos; }
    void EndProgress() override {}
    // The request is a comparison, not an event: with paraApos 1 it is false until the first
    // UpdateProgress and stays true after it. A value of 0 would ask for the stop before any item.
    bool ParadaSolicitada() const override { return FFeitos >= FParaApos; }

private:
    int FParaApos;
    int FFeitos = 0;
};

} // namespace

// Each test starts from the same execution, with debts 101, 102 and 105. Tests steer the services
// through FGrandes and FRecusarEnvio, which the lambdas read when they are called, so a change
// also reaches models already built.
class PeticionamentoIntermediario : public TesteBanco
{
protected:
    static constexpr int Classe = 1116;

    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info is global and the next lines change its user, so a copy is kept for TearDown.
        // Without it user 5 would leak into later tests.
        FInfo = Info;
        // The court calls are logged with the login session.
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (5, 'ANA', 'N')"));
        Info.Codigo_Usuario = 5;
        Sessoes().open();
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        GravarConfiguracao(1, QStringLiteral("53"));
        GravarConfiguracao(5, QStringLiteral("7750"));
        GravarConfiguracao(6, QStringLiteral("Município de Exemplo"));
        // Party kinds are stored by class, and these two rows are the ones NomearPartes fills for
        // Classe: the first with the municipality, the second with the debtor's mark.
        for (const auto &[id, parte] : {std::pair{1, "Exequente"}, std::pair{2, "Executado"}})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_TJSP_CLASSETPPARTE (ID_CLASSE, ID_PARTE, DS_PARTE) "
                                       "values (:C, :P, :D)"),
                        {{QStringLiteral("C"), Classe}, {QStringLiteral("P"), id}, {QStringLiteral("D"), QString::fromUtf8(parte)}});
        FExecucao = Execucao({101, 102, 105});
        const int devedor = FDados.Pessoa(QStringLiteral("Maria Devedora"));
        const int outro = FDados.Pessoa(QStringLiteral("José Corresponsável"));
        // The second party is registered before the debtor and with higher numbers. A mark filled
        // from the first row stored, instead of by TP_PESSOA, would therefore put the wrong name
        // in the petition and fail the send test.
        FDados.ParteProcesso(FExecucao, 2, outro, 3);
        FDados.ParteProcesso(FExecucao, 1, devedor, 1);
    }
    void TearDown() override
    {
        // The session is closed while its user and the database are still in place; Info comes
        // back next, and the base, which SetUp started first, ends last.
        Sessoes().close();
        FAmbiente.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // An execution with its debts.
    int Execucao(const QList<int> &dividas)
    {
        // The caller picks the debt ids because they show up in the results: debt 101 becomes the
        // file CDA101.pdf with ID_CDA 101. An empty list gives an execution without debts.
        const int execucao = FDados.Execucao(2, QStringLiteral("1500"), 2024);
        for (int divida : dividas)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D016, D029, ID_EXECUCAO) "
                                       "values (:D, 'IPTU', 10, 'S', 2, :E)"),
                        {{QStringLiteral("D"), divida}, {QStringLiteral("E"), execucao}});
        return execucao;
    }

    TServicosPeticionamento Servicos()
    {
        // Starting from the standard services leaves in place whatever a test doesn't replace. The
        // result is returned by value, so a test can still change one entry before handing it to
        // its model, as the editor text test does with ConverterTexto.
        TServicosPeticionamento s = TServicosPeticionamento::Padrao();
        s.CriarCliente = [this](std::unique_ptr<TTJWebService> &cliente) {
            auto sp = std::make_unique<TTJSPWebService>(FTribunal.Url());
            // Bounds the wait for an answer, so a double that stays silent costs seconds instead
            // of hanging the run.
            sp->setPrazoRespostaSegundos(5);
            cliente = std::move(sp);
            return true;
        };
        // The refusal is armed here, in the middle of a send, because the logon has been made by
        // then. Armed before the send, it would be spent on the logon and the petition itself
        // would go through.
        s.ValidarProcurador = [this](int) {
            if (FRecusarEnvio)
                FTribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
            return 7;
        };
        s.ProcuradorLogado = [] { return 7; };
        s.CertificadoInstituicao = [] { return TAutoridadeTeste::Instituicao(); };
        s.CertificadoProcurador = [] { return TAutoridadeTeste::Procurador(); };
        // Notes the pause without sleeping, so a send that waits between calls takes no real time
        // in the tests.
        s.Esperar = [this](int ms) { FPausas << ms; };
        // Stands in for the report engine: the first column of the current row is taken as the
        // record's id, which for a CDA is the debt.
        s.Renderizar = [this](int layout, TConjuntoDados &dados, QStringList &parametros, int &paginas) {
            FRenderizados << dados.Valor(0).toInt();
            // Parameters are given only when the list comes empty, as a clerk would be asked once.
            // Adding them at each rendering would repeat "Ano=2024" for every debt of the
            // execution.
            if (parametros.isEmpty())
                parametros << QStringLiteral("Ano=2024");
            paginas = 1;
            // 400000 bytes on the single page reported exceed the 307200 allowed per page, though
            // they are far below the total limit. That is enough for the model to refuse the
            // document, and the bytes needn't be a real PDF.
            if (FGrandes.contains(dados.Valor(0).toInt()))
                return QByteArray(400000, 'x');
            return PdfUmaPagina(QStringLiteral("layout %1 registro %2").arg(layout).arg(dados.Valor(0).toInt()));
        };
        return s;
    }

    // A class petition of the execution, ready to store: a PDF petition, one
    // document of type 12 and both parties named.
    std::unique_ptr<TPeticionamentoIntermediario> Modelo(bool diversa = false)
    {
        // The other kind of petition takes class 88 and its own type; everything else is the same
        // for both.
        auto modelo = std::make_unique<TPeticionamentoIntermediario>(false, Servicos());
        modelo->setIDExecucao(FExecucao);
        modelo->setNumeroProcesso(QStringLiteral("15001234520248260053"));
        modelo->setIDProcurador(3);
        modelo->setTipoPeticionamento(diversa ? TTipoPeticionamento::tppPeticoesDiversas
                                              : TTipoPeticionamento::tppIntermediario);
        modelo->setTipoClassePeticao(diversa ? 88 : Classe);
        // The true flag makes this the petition itself, kept in ArquivoPeticao and not among the
        // rows of cdsArquivos, which is why its type may be 0. The checks are EXPECT because
        // ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(modelo->AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Petição")), QStringLiteral("Petição"), true, 0),
                  TRetornoArquivo::ceSucesso);
        // An accessory document needs a type other than 0: adding it without one is accepted, but
        // Validar then refuses the petition.
        EXPECT_EQ(modelo->AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Procuração")),
                                                 QStringLiteral("Procuração.pdf"), false, 12),
                  TRetornoArquivo::ceSucesso);
        // The second party gets the debtor's mark instead of a name. A draft stores the mark as it
        // is, and the send puts the execution's debtor in its place.
        NomearPartes(*modelo, {QStringLiteral("Município de Exemplo"), TPeticionamentoIntermediario::MarcaDevedor});
        return modelo;
    }

    static void NomearPartes(TPeticionamentoIntermediario &modelo, const QStringList &nomes)
    {
        // Names go to the rows in order and the loop ends at the shorter of the two, so spare
        // names are dropped and spare rows keep what they had. Each row has to be opened with
        // Editar and stored with Gravar before moving on.
        TConjuntoDados &partes = modelo.qryTiposParte();
        int i = 0;
        for (partes.Primeiro(); !partes.Fim() && i < nomes.size(); partes.Proximo(), ++i) {
            partes.Editar();
            partes.DefinirValor(QStringLiteral("DS_NOMEPARTE"), nomes.at(i));
            partes.Gravar();
        }
    }

    static QStringList Nomes(TConjuntoDados &arquivos)
    {
        // The walk leaves the cursor past the last row. A caller that then wants a row has to
        // position it again, with Primeiro or Ultimo.
        QStringList nomes;
        for (arquivos.Primeiro(); !arquivos.Fim(); arquivos.Proximo())
            nomes << arquivos.Valor(QStringLiteral("NOME_ARQUIVO")).toString();
        return nomes;
    }

    QVariant Coluna(int id, const QString &coluna)
    {
        // A column name can't be a bound parameter, so it is put into the text; callers pass
        // literals only. The id is bound.
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select %1 from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID").arg(coluna),
                             {{QStringLiteral("ID"), id}});
    }

    // The parties of the message body the court received last.
    QString CorpoEnviado() const
    {
        // Needs at least one recorded call, since last() on an empty list is invalid. Use it right
        // after a send, while the petition's call is still the latest one.
        return TTJWebService::FindTag(FTribunal.Chamadas.last().Mensagem, QStringLiteral("MessageBody"));
    }

    TTribunalSPTeste FTribunal;
    TDadosTeste FDados{AliasPadrao};
    int FExecucao = 0;
    QList<int> FPausas;
    QList<int> FRenderizados;
    // Ids whose rendering comes out too large. It is looked up at every rendering, so a test can
    // empty it between two batches on the same model.
    QSet<int> FGrandes;
    bool FRecusarEnvio = false;

private:
    TInfo FInfo;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

TEST_P(PeticionamentoIntermediario, AssinaturaRecusadaAntesDoTamanho)
{
    TPeticionamentoIntermediario modelo(false, Servicos());
    QByteArray grande(31457281, ' ');
    // The text is exactly 20 characters and replaces 20 blanks, so the file stays one byte above
    // the limit. Both refusals then apply, and the result shows that the signature is looked for
    // first.
    grande.replace(0, 20, "%PDF-1.4 /adbe.pkcs7");
    EXPECT_EQ(modelo.AdicionarArquivoAvulso(grande, QStringLiteral("a.pdf"), false, 1), TRetornoArquivo::ceComAssinatura);
    // The same size without the signature mark gets the size refusal, which proves that the first
    // result didn't come from a file that was otherwise acceptable.
    EXPECT_EQ(modelo.AdicionarArquivoAvulso(QByteArray(31457281, ' '), QStringLiteral("a.pdf"), false, 1),
              TRetornoArquivo::ceTamanhoInvalido);
    // Neither refusal may leave a row behind.
    EXPECT_TRUE(modelo.cdsArquivos().Vazio());
}

TEST_P(PeticionamentoIntermediario, CDAPorDividaDaExecucao)
{
    auto modelo = Modelo();
    // "<CDA>" here and plain "CDA" below both end as the placeholder <<CDA>>.pdf, the one form the
    // generation has to recognise.
    ASSERT_EQ(modelo->AdicionarLayoutCDA(40, QStringLiteral("<CDA>")), TRetornoArquivo::ceSucesso);
    EXPECT_EQ(Nomes(modelo->cdsArquivos()), QStringList({QStringLiteral("Procuracao.pdf"), QStringLiteral("<<CDA>>.pdf")}));
    // Generation replaces the placeholder with one file per debt, in the debts' order and named by
    // their ids, and leaves the ordinary documents ahead of them untouched.
    ASSERT_EQ(modelo->GerarArquivosIndividuais(0), TRetornoArquivo::ceSucesso);
    EXPECT_EQ(Nomes(modelo->cdsArquivos()), QStringList({QStringLiteral("Procuracao.pdf"), QStringLiteral("CDA101.pdf"),
                                                         QStringLiteral("CDA102.pdf"), QStringLiteral("CDA105.pdf")}));
    QList<int> cdas;
    TConjuntoDados &arquivos = modelo->cdsArquivos();
    for (arquivos.Primeiro(); !arquivos.Fim(); arquivos.Proximo())
        cdas << arquivos.Valor(QStringLiteral("ID_CDA")).toInt();
    // ID_CDA ties a generated file to its debt; a document that came from no debt has 0.
    EXPECT_EQ(cdas, QList<int>({0, 101, 102, 105}));
    // One set of parameters for every CDA.
    QStringList parametros;
    // The parameters stay under the placeholder's name even after its row was replaced by the CDA
    // files, so they are asked for by that name and not by CDA101.pdf.
    modelo->getListaParams(parametros, QStringLiteral("<<CDA>>"));
    EXPECT_EQ(parametros, QStringList({QStringLiteral("Ano=2024")}));

    // Without debts the placeholder just goes.
    auto vazio = Modelo();
    // Modelo had pointed the petition at the execution with three debts; this moves it to one that
    // has none.
    vazio->setIDExecucao(Execucao({}));
    vazio->AdicionarLayoutCDA(40, QStringLiteral("CDA"));
    ASSERT_EQ(vazio->GerarArquivosIndividuais(0), TRetornoArquivo::ceSucesso);
    EXPECT_EQ(Nomes(vazio->cdsArquivos()), QStringList({QStringLiteral("Procuracao.pdf")}));
}

TEST_P(PeticionamentoIntermediario, Validar)
{
    TPeticionamentoIntermediario vazio(false, Servicos());
    const TRetornoEnvio nada = vazio.Validar();
    // An empty model lacks its petition file as well, but the class is checked first and only one
    // problem is returned at a time.
    EXPECT_EQ(nada.StatusEnvio, TStatusEnvio::eeClasseTipoObrigatorio);
    EXPECT_EQ(nada.Descricao, QStringLiteral("Classe de petição é de preenchimento obrigatório!"));

    auto modelo = Modelo();
    EXPECT_EQ(modelo->Validar().StatusEnvio, TStatusEnvio::eeSucesso);
    modelo->AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Sem tipo")), QStringLiteral("SemTipo.pdf"), false, 0);
    const TRetornoEnvio semTipo = modelo->Validar();
    EXPECT_EQ(semTipo.StatusEnvio, TStatusEnvio::eeDocumentoSemTipo);
    EXPECT_EQ(semTipo.Descricao, QStringLiteral("Todos os arquivos adicionados devem ter a classe / tipo preenchidos!"));
}

TEST_P(PeticionamentoIntermediario, RascunhoEPeticaoAvulsa)
{
    struct Caso
    {
        bool avulsa;
        bool intimacao;
        int envio;
        int rascunho;
        QString protocolo;
        QString descricao;
    };
    // RASCUNHO tells the origin: 1 for a plain draft, 2 for a draft answering a subpoena, 3 for a
    // loose petition. Only the loose petition counts as sent, with ST_ENVIO 1 and the protocol
    // given; the drafts stay at 0 and carry the process number.
    const Caso casos[] = {
        {false, false, 0, 1, QStringLiteral("15001234520248260053"), QStringLiteral("Rascunho salvo com sucesso!")},
        {false, true, 0, 2, QStringLiteral("15001234520248260053"), QStringLiteral("Rascunho salvo com sucesso!")},
        {true, false, 1, 3, QStringLiteral("PROT-99"), QStringLiteral("Petição salva com sucesso!")},
    };
    const QDateTime dataAvulsa(QDate(2024, 5, 2), QTime(10, 0));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.rascunho);
        auto modelo = Modelo();
        modelo->setRascunhoIntimacao(caso.intimacao);
        // The date and PROT-99 are passed in all three cases, so the drafts also show that a
        // protocol given to them is ignored.
        const TRetornoEnvio retorno = modelo->SalvarRascunho(caso.avulsa, dataAvulsa, QStringLiteral("PROT-99"), 0);
        ASSERT_EQ(retorno.StatusEnvio, TStatusEnvio::eeSucesso) << retorno.Descricao.toStdString();
        EXPECT_EQ(retorno.Descricao, caso.descricao);
        const int id = modelo->IDPeticionamento();
        ASSERT_GT(id, 0);
        EXPECT_EQ(Coluna(id, QStringLiteral("ST_ENVIO")).toInt(), caso.envio);
        EXPECT_EQ(Coluna(id, QStringLiteral("RASCUNHO")).toInt(), caso.rascunho);
        EXPECT_EQ(Coluna(id, QStringLiteral("NR_PROTOCOLO")).toString(), caso.protocolo);
        if (caso.avulsa)
            EXPECT_EQ(Coluna(id, QStringLiteral("DT_HR_PROTOCOLO")).toDateTime(), dataAvulsa);
        // A draft keeps the debtor's mark.
        EXPECT_TRUE(Coluna(id, QStringLiteral("XML_ENVIO")).toByteArray().contains("&lt;&lt;DEVEDOR&gt;&gt;"));
    }
}

TEST_P(PeticionamentoIntermediario, EnvioDiretoERecusaDoTribunal)
{
    auto modelo = Modelo();
    modelo->setPedidoPeticionamento(1);
    // No draft was saved before, so the send creates the row itself and IDPeticionamento is known
    // only afterwards.
    const TRetornoEnvio retorno = modelo->EnviarPeticionamento();
    ASSERT_EQ(retorno.StatusEnvio, TStatusEnvio::eeSucesso) << retorno.Descricao.toStdString();
    EXPECT_EQ(retorno.Descricao, QStringLiteral("Peticionamento realizado com sucesso!"));
    const int id = modelo->IDPeticionamento();
    EXPECT_EQ(Coluna(id, QStringLiteral("ST_ENVIO")).toInt(), 1);
    EXPECT_EQ(Coluna(id, QStringLiteral("RASCUNHO")).toInt(), 0);
    EXPECT_EQ(Coluna(id, QStringLiteral("NR_PROTOCOLO")).toString(), FTribunal.Protocolo);
    // A fixed past time can only come from the court's answer, so this fails if the model stamps
    // the clock's time instead.
    EXPECT_EQ(Coluna(id, QStringLiteral("DT_HR_PROTOCOLO")).toDateTime(), QDateTime(QDate(2024, 3, 25), QTime(14, 30, 15)));
    // The court's archive, not the files sent.
    TZipArquivo zip(Coluna(id, QStringLiteral("ZIP_ENVIO")).toByteArray());
    EXPECT_FALSE(ExtrairArquivoDoZIP(zip, QStringLiteral("Resposta.xml")).isEmpty());
    // The call is logged with its return.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where ID_ORIGEM = %1 and TP_ORIGEM = 1 "
                                           "and DS_FUNCAO = 'Intermediaria' and DT_RETORNO is not null")
                                .arg(id))
                  .toInt(),
              1);
    // The debtor mark became the first party by TP_PESSOA.
    EXPECT_TRUE(CorpoEnviado().contains(QStringLiteral("Maria Devedora")));
    // The search is case-sensitive, and it has to be: the debtor's name, which the message must
    // hold, contains the same letters in mixed case.
    EXPECT_FALSE(CorpoEnviado().contains(QStringLiteral("DEVEDOR")));
    // Request kind 1: legal situation 2, one memory row; a repeat adds none.
    const QString memoria = QStringLiteral("select count(*) from KOLT_EXECUCAO_M where CAMPO_CHAVE = %1").arg(FExecucao);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ST_JURIDICO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(FExecucao)).toInt(), 2);
    EXPECT_EQ(Banco().Valor(memoria).toInt(), 1);
    // A second model without an id files a new petition for the same execution. Its legal
    // situation is already 2 by then, so there is no change to record.
    auto repeticao = Modelo();
    repeticao->setPedidoPeticionamento(1);
    ASSERT_EQ(repeticao->EnviarPeticionamento().StatusEnvio, TStatusEnvio::eeSucesso);
    EXPECT_EQ(Banco().Valor(memoria).toInt(), 1);

    // A refusal leaves the row open with the court's code and description
    // (scripted once the logon was made, for the petition's call).
    FRecusarEnvio = true;
    auto recusado = Modelo();
    const TRetornoEnvio recusa = recusado->EnviarPeticionamento();
    const QString log = QStringLiteral("7: Certificado não autorizado");
    EXPECT_EQ(recusa.StatusEnvio, TStatusEnvio::eeEnvioWebService);
    // The caller gets the general message, a line break and then the court's "code: description";
    // LOG_RETORNO keeps just that last part.
    EXPECT_EQ(recusa.Descricao, TPeticionamentoIntermediario::MsgErroEnvio + QStringLiteral("\n") + log);
    EXPECT_EQ(Coluna(recusado->IDPeticionamento(), QStringLiteral("ST_ENVIO")).toInt(), 0);
    EXPECT_EQ(Coluna(recusado->IDPeticionamento(), QStringLiteral("LOG_RETORNO")).toString(), log);
}

TEST_P(PeticionamentoIntermediario, DiversaComSolicitante)
{
    auto modelo = Modelo(true);
    ASSERT_EQ(modelo->EnviarPeticionamento().StatusEnvio, TStatusEnvio::eeSucesso);
    const QString corpo = CorpoEnviado();
    // Modelo gave two names, yet one party goes out: this kind of petition has just the requester,
    // who takes the first name. The space after "<Parte" keeps a longer tag that starts the same
    // way out of the count.
    EXPECT_EQ(corpo.count(QStringLiteral("<Parte ")), 1);
    EXPECT_TRUE(corpo.contains(QStringLiteral("Solicitante")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("Município de Exemplo")));
    EXPECT_EQ(Coluna(modelo->IDPeticionamento(), QStringLiteral("ST_PETICIONAMENTO")).toInt(), 2);
}

TEST_P(PeticionamentoIntermediario, SituacaoInvalidaParaEnvio)
{
    auto modelo = Modelo();
    ASSERT_EQ(modelo->SalvarRascunho(false, QDateTime(), QString(), 0).StatusEnvio, TStatusEnvio::eeSucesso);
    const int id = modelo->IDPeticionamento();
    // A petition that already has a row can't be sent from open (0), sent (1) or claimed (4). The
    // row has to be moved to 3 first, as the next test does with StatusPeticionamento. A model
    // without an id, as in the direct send, isn't held to this.
    for (int situacao : {0, 1, 4}) {
        SCOPED_TRACE(situacao);
        // No where clause is needed because the draft just saved is the only petition stored.
        Banco().Executar(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = %1").arg(situacao));
        auto envio = Modelo();
        envio->setIDPeticionamento(id);
        const TRetornoEnvio retorno = envio->EnviarPeticionamento();
        EXPECT_EQ(retorno.StatusEnvio, TStatusEnvio::eeMsgErro);
        EXPECT_EQ(retorno.Descricao, TPeticionamentoIntermediario::MsgSituacaoInvalida);
        // The refusal must not touch the row: putting a 4 back to open, for instance, would
        // release a petition another station is sending.
        EXPECT_EQ(Coluna(id, QStringLiteral("ST_ENVIO")).toInt(), situacao);
    }
}

TEST_P(PeticionamentoIntermediario, DoisEnviosDaMesmaPeticao)
{
    auto modelo = Modelo();
    ASSERT_EQ(modelo->SalvarRascunho(false, QDateTime(), QString(), 0).StatusEnvio, TStatusEnvio::eeSucesso);
    const int id = modelo->IDPeticionamento();
    // Moves the row from open (0) to 3, the status both models will try to claim. It returns true
    // when the change was made.
    ASSERT_TRUE(modelo->StatusPeticionamento(id, 0, 3));
    auto primeiro = Modelo();
    auto segundo = Modelo();
    primeiro->setIDPeticionamento(id);
    segundo->setIDPeticionamento(id);
    // The second station claimed the row first (3 -> 4) and is waiting for
    // the court.
    ExecutarEmOutraConexao(Banco().Parametros(),
                           {QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 4 where ID_PETICIONAMENTO = %1 "
                                           "and ST_ENVIO = 3")
                                .arg(id)});
    // The claim is an update conditional on status 3. The other connection has already made it 4,
    // so no row matches and this send stops before the petition reaches the court.
    const TRetornoEnvio retorno = primeiro->EnviarPeticionamento();
    EXPECT_EQ(retorno.Descricao, TPeticionamentoIntermediario::MsgSituacaoInvalida);
    // Only the petition's operations are excluded; other calls, such as a logon, may have been
    // recorded.
    for (const auto &chamada : FTribunal.Chamadas)
        EXPECT_FALSE(chamada.Operacao.startsWith(QStringLiteral("peticionar")));

    // The legal situation's write fails after the court's answer: row,
    // situation and events stay as they were, the row at 4.
    Banco().Executar(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 3"));
    const int evento = FDados.EventoProcesso(FExecucao, 1, FExecucao, 1, false);
    // Lets the court accept the petition and then makes the database refuse situation 2, which
    // request kind 1 sets. The execution is still at 1, so the constraint can be added.
    Banco().Executar(QStringLiteral("alter table KOLT_EXECUCAO add constraint CK_TESTE_JURIDICO check (ST_JURIDICO <> 2)"));
    segundo->setPedidoPeticionamento(1);
    segundo->setEventos(QString::number(evento));
    EXPECT_THROW(segundo->EnviarPeticionamento(), EKoltErro);
    // The claim was stored before the court was called, so undoing the later writes leaves it at
    // 4. Since a row at 4 can't be sent again, a petition the court may already have received
    // isn't filed twice.
    EXPECT_EQ(Coluna(id, QStringLiteral("ST_ENVIO")).toInt(), 4);
    EXPECT_TRUE(Coluna(id, QStringLiteral("NR_PROTOCOLO")).isNull());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ST_JURIDICO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(FExecucao)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ST_EVENTO from KOLT_EVENTOS where ID_EVENTO = %1").arg(evento)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_EXECUCAO_M where CAMPO_CHAVE = %1").arg(FExecucao)).toInt(), 0);
    // The call's return is stamped all the same.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where ID_ORIGEM = %1 "
                                           "and DT_RETORNO is null")
                                .arg(id))
                  .toInt(),
              0);
}

TEST_P(PeticionamentoIntermediario, LoteDeExecucoes)
{
    auto modelo = Modelo();
    modelo->AdicionarLayoutCDA(40, QStringLiteral("CDA"));
    // The clerk gives the placeholder its document type, as the editor's grid does.
    TConjuntoDados &arquivos = modelo->cdsArquivos();
    // The layout was added last, so Ultimo lands on the placeholder. Each CDA generated from it
    // needs a document type, or validation would refuse every execution of the batch.
    arquivos.Ultimo();
    arquivos.Editar();
    arquivos.DefinirValor(QStringLiteral("TIPO"), 20);
    arquivos.Gravar();
    const int segunda = Execucao({201, 202});
    const int terceira = Execucao({301});
    // CDA 201 fits and 202 doesn't, so the refusal comes with part of the execution's files
    // already generated. Nothing of that execution may be stored, its first CDA included.
    FGrandes = {202};   // the second execution's second CDA is too large
    const QList<TLotePeticionamento> execucoes = {
        {QStringLiteral("1"), TDadosExecucao(FExecucao, 3, 0)},
        {QStringLiteral("2"), TDadosExecucao(segunda, 3, 0)},
        {QStringLiteral("3"), TDadosExecucao(terceira, 3, 0)},
    };
    TExecucaoLote lote(AliasPadrao, nullptr);
    const TResultadoLote resultado = ExecutarLotePeticionamento(*modelo, execucoes, false, lote);
    // A refused execution doesn't end the batch: the first and the third are stored, and the
    // second is reported under the item text it was given in the list.
    EXPECT_EQ(resultado.Concluidos, 2);
    EXPECT_EQ(resultado.Recusados, 1);
    ASSERT_EQ(lote.Recusas().size(), 1);
    EXPECT_EQ(lote.Recusas().first().Item, QStringLiteral("2"));
    EXPECT_EQ(lote.Recusas().first().Motivo, QStringLiteral("Documento convertido com tamanho inválido!"));
    // The template came back after each: the third has its own CDA only.
    EXPECT_EQ(Nomes(modelo->cdsArquivos()), QStringList({QStringLiteral("Procuracao.pdf"), QStringLiteral("<<CDA>>.pdf")}));
    // The packet lists the files in the order they are sent. The petition comes first here,
    // although cdsArquivos never shows it.
    const QByteArray dados = ValorUnicoSQL(AliasPadrao,
                                           QStringLiteral("select ZIP_ENVIO_DADOS from KOLT_PETICIONAMENTO where ID_EXECUCAO = :E"),
                                           {{QStringLiteral("E"), terceira}})
                                 .toByteArray();
    const TPacoteDados pacote = TPacoteDados::Ler(QString::fromUtf8(dados));
    QStringList nomes;
    for (const auto &linha : pacote.Linhas)
        nomes << linha.value(QStringLiteral("NOME_ARQUIVO"));
    EXPECT_EQ(nomes, QStringList({QStringLiteral("Peticao.pdf"), QStringLiteral("Procuracao.pdf"), QStringLiteral("CDA301.pdf")}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = %1").arg(segunda)).toInt(), 0);

    // A stop after the first: the others untouched.
    Banco().Executar(QStringLiteral("delete from KOLT_PETICIONAMENTO"));
    // With no oversized CDA left, whatever stays unstored in the second run is due to the stop and
    // not to a refusal.
    FGrandes.clear();
    TProgressoPeticao progresso(1);
    TExecucaoLote parado(AliasPadrao, &progresso);
    // The same model runs again, which works because the batch gave it back its template. After
    // the first item the progress asks to stop, so Concluidos is 1 and Interrompido tells this
    // apart from a finished batch.
    const TResultadoLote interrompido = ExecutarLotePeticionamento(*modelo, execucoes, false, parado);
    EXPECT_TRUE(interrompido.Interrompido);
    EXPECT_EQ(interrompido.Concluidos, 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO")).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_EXECUCAO from KOLT_PETICIONAMENTO")).toInt(), FExecucao);
}

TEST_P(PeticionamentoIntermediario, ListasGravadasVoltamIguais)
{
    auto modelo = Modelo();
    modelo->AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Anexo")), QStringLiteral("Anexo & cia.pdf"), false, 34);
    // The line break and quotes here, and the ampersand in the attachment's name above, are
    // characters a stored text loses or breaks on unless it escapes them.
    modelo->setListaParams({QStringLiteral("Ano=2024"), QStringLiteral("Obs=linha 1\nlinha \"2\"")}, QStringLiteral("Peticao.pdf"));
    ASSERT_EQ(modelo->SalvarRascunho(false, QDateTime(), QString(), 0).StatusEnvio, TStatusEnvio::eeSucesso);
    const int id = modelo->IDPeticionamento();

    // A fresh model, so everything compared below can only have come from the database.
    TPeticionamentoIntermediario lido(false, Servicos());
    lido.EditarPeticionamento(id);
    EXPECT_EQ(lido.ArquivoPeticao().NomeArquivo(), QStringLiteral("Peticao.pdf"));
    EXPECT_EQ(lido.ArquivoPeticao().Arquivo(), modelo->ArquivoPeticao().Arquivo());
    EXPECT_EQ(lido.TipoClassePeticao(), Classe);
    EXPECT_EQ(Nomes(lido.cdsArquivos()), Nomes(modelo->cdsArquivos()));
    QStringList parametros;
    lido.getListaParams(parametros, QStringLiteral("Peticao.pdf"));
    EXPECT_EQ(parametros, QStringList({QStringLiteral("Ano=2024"), QStringLiteral("Obs=linha 1\nlinha \"2\"")}));
    // Comparing the written packets covers every field and row at once, not just the names.
    EXPECT_EQ(PacoteDoConjunto(lido.cdsParams()).Escrever(), PacoteDoConjunto(modelo->cdsParams()).Escrever());
    TConjuntoDados &partes = lido.qryTiposParte();
    partes.Primeiro();
    EXPECT_EQ(partes.Valor(QStringLiteral("DS_NOMEPARTE")).toString(), QStringLiteral("Município de Exemplo"));

    // A packet written by another module in the XML form loads.
    Banco().Executar(QStringLiteral(
        "update KOLT_PETICIONAMENTO set XML_PARAMS_LAYOUT = null"));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONAMENTO set XML_PARAMS_LAYOUT = :X"),
                {{QStringLiteral("X"),
                  QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                             "<FIELD attrname=\"NOME_ARQUIVO\" fieldtype=\"string\" WIDTH=\"255\"/>"
                             "<FIELD attrname=\"PARAM\" fieldtype=\"string\" WIDTH=\"255\"/>"
                             "<FIELD attrname=\"VALOR\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/></FIELDS>"
                             "<PARAMS/></METADATA><ROWDATA><ROW NOME_ARQUIVO=\"Peticao.pdf\" PARAM=\"Mes\" VALOR=\"5\"/>"
                             "</ROWDATA></DATAPACKET>")}});
    TPeticionamentoIntermediario outro(false, Servicos());
    outro.EditarPeticionamento(id);
    QStringList deOutro;
    outro.getListaParams(deOutro, QStringLiteral("Peticao.pdf"));
    // Loading replaces the parameters: the earlier Ano and Obs are gone, not merged with Mes.
    EXPECT_EQ(deOutro, QStringList({QStringLiteral("Mes=5")}));

    // A binary packet is refused, nothing changed.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONAMENTO set ZIP_ENVIO_DADOS = :X"),
                {{QStringLiteral("X"), QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00\x18\x00\x00\x00", 12)}});
    // The model already holds this petition from the load above, so the checks that follow show
    // that a packet is read successfully before anything in the model is replaced.
    const auto recusa = Lancado<EKoltErro>([&] { outro.EditarPeticionamento(id); });
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Mensagem(), TPeticionamentoIntermediario::MsgFormatoPacote);
    QStringList depois;
    outro.getListaParams(depois, QStringLiteral("Peticao.pdf"));
    EXPECT_EQ(depois, deOutro);
    EXPECT_EQ(Nomes(outro.cdsArquivos()), Nomes(modelo->cdsArquivos()));
}

TEST_P(PeticionamentoIntermediario, ArquivoSemDocumentoListadoPulaODocumento)
{
    auto modelo = Modelo();
    ASSERT_EQ(modelo->SalvarRascunho(false, QDateTime(), QString(), 0).StatusEnvio, TStatusEnvio::eeSucesso);
    const int id = modelo->IDPeticionamento();
    // Entry 0 of the stored archive is the petition and the documents follow it. The archive
    // rebuilt below keeps only that entry, while the list in ZIP_ENVIO_DADOS still names
    // Procuracao.pdf.
    TZipArquivo zip(Coluna(id, QStringLiteral("ZIP_ENVIO")).toByteArray());
    TZipArquivo semDocumento;
    semDocumento.Adicionar(zip.Nome(0), zip.Conteudo(0));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONAMENTO set ZIP_ENVIO = :Z"),
                {{QStringLiteral("Z"), semDocumento.Salvar()}});
    TPeticionamentoIntermediario lido(false, Servicos());
    lido.EditarPeticionamento(id);
    EXPECT_EQ(lido.ArquivoPeticao().NomeArquivo(), QStringLiteral("Peticao.pdf"));
    // The listed document without contents is left out; it neither stops the load nor appears as
    // an empty file.
    EXPECT_TRUE(lido.cdsArquivos().Vazio());
}

TEST_P(PeticionamentoIntermediario, AtualizacaoSemFormulaAvisaUmaVez)
{
    NovoParametro(Info.Modulo, QStringLiteral("ATDIVPET"), QStringLiteral("Atualizar dívidas"), QStringLiteral("L"), 1, 0,
                  QStringLiteral("S"), QStringLiteral("S"), QString(), QString(), QString(), QString());
    // The parameter has to exist and be on before Modelo runs, so that the model finds it among
    // its settings.
    ParametroGrava(Info.Modulo, QStringLiteral("ATDIVPET"), QStringLiteral("S"));
    auto modelo = Modelo();
    ASSERT_TRUE(modelo->Parametros().AtualizarDividas);
    EXPECT_TRUE(modelo->PrecisaFormula());
    // A missing formula doesn't stop the generation, it only leaves a warning. Two runs must still
    // give one warning, and from then on PrecisaFormula is false, so the clerk isn't asked again.
    EXPECT_EQ(modelo->GerarArquivosIndividuais(0), TRetornoArquivo::ceSucesso);
    EXPECT_EQ(modelo->GerarArquivosIndividuais(0), TRetornoArquivo::ceSucesso);
    EXPECT_EQ(modelo->Avisos(), QStringList({TPeticionamentoIntermediario::MsgSemFormula}));
    EXPECT_FALSE(modelo->PrecisaFormula());
}

TEST_P(PeticionamentoIntermediario, TextoDoEditorComoArquivo)
{
    // Texts marked "grande" convert beyond the limits.
    TServicosPeticionamento servicos = Servicos();
    // Converts in place: on success the text is replaced by the PDF, and false means the result
    // would break the size limits.
    servicos.ConverterTexto = [](QByteArray &texto, const TConjuntoDados *) {
        if (texto.contains("grande"))
            return false;
        texto = PdfUmaPagina(QString::fromLatin1(texto));
        return true;
    };
    TPeticionamentoIntermediario modelo(false, servicos);
    modelo.setIDExecucao(FExecucao);
    // The texts' model data: the first debt's debtor with the principal address.
    const int devedor = Banco().Valor(QStringLiteral("select ID_PESSOA from ROJ_PESSOA where NOME_RAZAO = 'Maria Devedora'")).toInt();
    // These rows are written before DadosModelo is first called, because that call reads them.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D011 = %1 where D000 = 101").arg(devedor));
    Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO) "
                                    "values (900, %1, 1, 'Rua das Flores', '12')")
                         .arg(devedor));
    TConjuntoDados &dados = modelo.DadosModelo();
    EXPECT_EQ(dados.Valor(QStringLiteral("EX_NOME")).toString(), QStringLiteral("Maria Devedora"));
    EXPECT_EQ(dados.Valor(QStringLiteral("EX_LOGRADOURO")).toString(), QStringLiteral("Rua das Flores"));
    EXPECT_EQ(dados.Valor(QStringLiteral("EX_NUMERO")).toString(), QStringLiteral("12"));
    dados.Fechar();

    // An empty name counts as the clerk giving up, so no row is added. That leaves the list empty
    // for the next call, which is cancelled for want of a row to change.
    EXPECT_EQ(modelo.AdicionarEditorTexto(QByteArray("{\\rtf1 despacho}"), false, QString()), TRetornoArquivo::ceCancelado);
    EXPECT_EQ(modelo.AlterarArquivoAcessorio(QByteArray("{\\rtf1 nada}")), TRetornoArquivo::ceCancelado);
    ASSERT_EQ(modelo.AdicionarEditorTexto(QByteArray("{\\rtf1 despacho}"), false, QStringLiteral("Despacho")),
              TRetornoArquivo::ceSucesso);
    TConjuntoDados &arquivos = modelo.cdsArquivos();
    EXPECT_EQ(Nomes(arquivos), QStringList({QStringLiteral("Despacho.rtf")}));

    // Edited again: kept when it fits, the row as it was when not.
    arquivos.Primeiro();
    // The conversion only serves to test the limits: the row keeps the editable text and its size,
    // not the PDF, so the clerk can open it again.
    const QByteArray revisto("{\\rtf1 despacho revisto e ampliado}");
    EXPECT_EQ(modelo.AlterarArquivoAcessorio(revisto), TRetornoArquivo::ceSucesso);
    EXPECT_EQ(arquivos.Valor(QStringLiteral("ARQUIVO")).toByteArray(), revisto);
    EXPECT_EQ(arquivos.Valor(QStringLiteral("TAMANHO")).toString(), TamanhoArquivo(revisto.size()));
    EXPECT_EQ(modelo.AlterarArquivoAcessorio(QByteArray("{\\rtf1 grande}")), TRetornoArquivo::ceTamanhoInvalido);
    EXPECT_EQ(arquivos.Valor(QStringLiteral("ARQUIVO")).toByteArray(), revisto);

    // The send's conversion makes it a PDF.
    ASSERT_EQ(modelo.GerarArquivosDefinitivos(), TRetornoArquivo::ceSucesso);
    // The name and the contents change together; a PDF still called .rtf would fail the isPDF
    // test.
    EXPECT_EQ(Nomes(arquivos), QStringList({QStringLiteral("Despacho.pdf")}));
    arquivos.Primeiro();
    EXPECT_TRUE(arquivos.Valor(QStringLiteral("ARQUIVO")).toByteArray().startsWith("%PDF"));
}

TEST_P(PeticionamentoIntermediario, PerfilGravadoVoltaIgual)
{
    const QString contar = QStringLiteral("select count(*) from KOLT_PETICIONA_PERFIS");
    const int perfis = Banco().Valor(contar).toInt();   // the initial profile a new database ships
    TPeticionamentoIntermediario perfil(true, Servicos());
    // A profile the validation refuses is not stored.
    EXPECT_EQ(perfil.SalvarPerfil(QStringLiteral("Penhora")).StatusEnvio, TStatusEnvio::eeClasseTipoObrigatorio);
    EXPECT_EQ(Banco().Valor(contar).toInt(), perfis);

    perfil.setTipoClassePeticao(Classe);
    perfil.setPedidoPeticionamento(2);
    // The spaces go and the ampersand stays, giving Pedido&Penhora.pdf, so the stored profile also
    // has to carry a character that XML escapes.
    ASSERT_EQ(perfil.AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Petição")), QStringLiteral("Pedido & Penhora"),
                                            true, 0),
              TRetornoArquivo::ceSucesso);
    perfil.AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Procuração")), QStringLiteral("Procuração.pdf"), false, 12);
    perfil.AdicionarLayoutCDA(40, QStringLiteral("CDA"));
    TConjuntoDados &arquivos = perfil.cdsArquivos();
    arquivos.Ultimo();
    arquivos.Editar();
    arquivos.DefinirValor(QStringLiteral("TIPO"), 20);
    arquivos.Gravar();
    // Party kinds belong to a class, so the names are given only after setTipoClassePeticao;
    // before it there would be no rows to fill.
    NomearPartes(perfil, {QStringLiteral("Município de Exemplo"), TPeticionamentoIntermediario::MarcaDevedor});
    const TRetornoEnvio salvo = perfil.SalvarPerfil(QStringLiteral("Penhora"));
    ASSERT_EQ(salvo.StatusEnvio, TStatusEnvio::eeSucesso) << salvo.Descricao.toStdString();
    const int id = perfil.IDPerfil();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TP_PERFIL from KOLT_PETICIONA_PERFIS where ID_PERFIL = %1").arg(id)).toInt(), 1);

    TPeticionamentoIntermediario lido(true, Servicos());
    // Setting the id is what loads the profile: class, request kind, petition, documents and
    // parties are all compared below.
    lido.setIDPerfil(id);
    EXPECT_EQ(lido.IDPerfil(), id);
    EXPECT_EQ(lido.TipoPeticionamento(), TTipoPeticionamento::tppIntermediario);
    EXPECT_EQ(lido.TipoClassePeticao(), Classe);
    EXPECT_EQ(lido.PedidoPeticionamento(), 2);
    EXPECT_EQ(lido.ArquivoPeticao().NomeArquivo(), QStringLiteral("Pedido&Penhora.pdf"));
    EXPECT_EQ(lido.ArquivoPeticao().TipoArquivo, perfil.ArquivoPeticao().TipoArquivo);
    EXPECT_EQ(lido.ArquivoPeticao().Arquivo(), perfil.ArquivoPeticao().Arquivo());
    EXPECT_EQ(PacoteDoConjunto(lido.cdsArquivos()).Escrever(), PacoteDoConjunto(perfil.cdsArquivos()).Escrever());
    EXPECT_EQ(PacoteDoConjunto(lido.qryTiposParte()).Escrever(), PacoteDoConjunto(perfil.qryTiposParte()).Escrever());
    // Saved again it stays the same profile; an id of 0 changes nothing.
    ASSERT_EQ(lido.SalvarPerfil(QStringLiteral("Penhora de bens")).StatusEnvio, TStatusEnvio::eeSucesso);
    // The loaded id makes the second save an update under the new name, so the count rises by one
    // in the whole test, not by two.
    EXPECT_EQ(lido.IDPerfil(), id);
    EXPECT_EQ(Banco().Valor(contar).toInt(), perfis + 1);
    lido.setIDPerfil(0);
    EXPECT_EQ(lido.IDPerfil(), id);
    EXPECT_EQ(lido.TipoClassePeticao(), Classe);

    // A binary packet is refused and the model keeps what it had.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICIONA_PERFIS_INT set XML_ARQUIVOS = :X, TIPO_CLASSE = 99"),
                {{QStringLiteral("X"), QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00\x18\x00\x00\x00", 12)}});
    TPeticionamentoIntermediario outro(true, Servicos());
    const auto recusa = Lancado<EKoltErro>([&] { outro.setIDPerfil(id); });
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Mensagem(), TPeticionamentoIntermediario::MsgFormatoPacote);
    EXPECT_EQ(outro.IDPerfil(), 0);
    EXPECT_EQ(outro.TipoClassePeticao(), 0);
    EXPECT_TRUE(outro.ArquivoPeticao().NomeArquivo().isEmpty());
}

TEST_P(PeticionamentoIntermediario, RascunhoDoPerfilParaAExecucao)
{
    TPeticionamentoIntermediario perfil(true, Servicos());
    perfil.setTipoClassePeticao(Classe);
    perfil.AdicionarArquivoAvulso(PdfUmaPagina(QStringLiteral("Petição")), QStringLiteral("Penhora"), true, 0);
    NomearPartes(perfil, {QStringLiteral("Município de Exemplo"), TPeticionamentoIntermediario::MarcaDevedor});
    ASSERT_EQ(perfil.SalvarPerfil(QStringLiteral("Penhora")).StatusEnvio, TStatusEnvio::eeSucesso);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_INTIMACAO (ID_INTIMACAO, ID_EXECUCAO, ST_INTIMACAO, ID_PROCURADOR, "
                               "DT_DISPONIBILIZACAO, DT_INTIMACAO) values (10, :E, 0, 3, :D, :D)"),
                {{QStringLiteral("E"), FExecucao}, {QStringLiteral("D"), QDateTime(QDate(2024, 3, 1), QTime(8, 0))}});

    // Answering subpoena 10, then without a subpoena (-1).
    GerarPeticaoIntermediaria(perfil.IDPerfil(), FExecucao, 3, QStringLiteral("1500123-45.2024.8.26.0053"), 10);
    // The number is given with its punctuation and stored as digits only:
    // 1500123-45.2024.8.26.0053 becomes 15001234520248260053.
    GerarPeticaoIntermediaria(perfil.IDPerfil(), FExecucao, 3, QStringLiteral("1500123-45.2024.8.26.0053"), -1);
    TConsulta linhas(AliasPadrao);
    linhas.Preparar(QStringLiteral("select ID_PETICIONAMENTO, ST_ENVIO, RASCUNHO, NR_PROTOCOLO, ID_PROCURADOR "
                                   "from KOLT_PETICIONAMENTO where ID_EXECUCAO = :E order by ID_PETICIONAMENTO"));
    linhas.Vincular(QStringLiteral("E"), FExecucao);
    linhas.Executar();
    QList<int> rascunhos;
    QList<int> ids;
    while (linhas.Proximo()) {
        ids << linhas.Valor(QStringLiteral("ID_PETICIONAMENTO")).toInt();
        rascunhos << linhas.Valor(QStringLiteral("RASCUNHO")).toInt();
        EXPECT_EQ(linhas.Valor(QStringLiteral("ST_ENVIO")).toInt(), StatusPeticao::Aberto);
        EXPECT_EQ(linhas.Valor(QStringLiteral("NR_PROTOCOLO")).toString(), QStringLiteral("15001234520248260053"));
        EXPECT_EQ(linhas.Valor(QStringLiteral("ID_PROCURADOR")).toInt(), 3);
    }
    // Ordered by id, the first draft is the one answering the subpoena. This is an ASSERT because
    // ids.first() is used next and needs a row.
    ASSERT_EQ(rascunhos, QList<int>({OrigemPeticao::RascunhoIntimacao, OrigemPeticao::Rascunho}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_PETICIONAMENTO from KOLT_INTIMACAO where ID_INTIMACAO = 10")).toInt(),
              ids.first());

    // The draft and its link are one unit: when the subpoena cannot take
    // its answer, no draft is left without one.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_INTIMACAO (ID_INTIMACAO, ID_EXECUCAO, ST_INTIMACAO, ID_PROCURADOR, "
                               "DT_DISPONIBILIZACAO, DT_INTIMACAO) values (11, :E, 0, 3, :D, :D)"),
                {{QStringLiteral("E"), FExecucao}, {QStringLiteral("D"), QDateTime(QDate(2024, 3, 1), QTime(8, 0))}});
    // Refuses only the link for subpoena 11, so the draft's own insert succeeds and the failure
    // comes after it. Subpoena 10 keeps its link and doesn't break the constraint.
    Banco().Executar(QStringLiteral("alter table KOLT_INTIMACAO add constraint CK_RASCUNHO_SEM_VINCULO "
                                    "check (ID_INTIMACAO <> 11 or ID_PETICIONAMENTO is null)"));
    EXPECT_TRUE(Lancado<EKoltErro>([&] {
        GerarPeticaoIntermediaria(perfil.IDPerfil(), FExecucao, 3, QStringLiteral("1500123-45.2024.8.26.0053"), 11);
    }));
    // The two earlier drafts remain and the third is gone: its insert was undone together with the
    // failed link.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_EXECUCAO = %1").arg(FExecucao))
                  .toInt(),
              2);
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select ID_PETICIONAMENTO from KOLT_INTIMACAO where ID_INTIMACAO = 11")).isNull());
    // The failed call has to end its own transaction; one left open would take in whatever the
    // program writes next.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

// Repeats each TEST_P of the fixture for every server listed, naming the runs with
// NomeServidorTeste. The ArquivosPeticao tests use no database and run once.
INSTANTIATE_TEST_SUITE_P(Servidores, PeticionamentoIntermediario, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
