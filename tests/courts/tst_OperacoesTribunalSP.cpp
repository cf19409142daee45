#include "AmbienteTribunal.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "LogPeticionamento.h"
#include "TJSPIntimacao.h"
#include "TJSPPetInter.h"
#include "TJSPProcesso.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"
#include "Win1252.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamReader>

// The São Paulo client's operations after the logon, against the court's
// double over TLS: what the double received (signatures checked as the
// court checks them) and what the client made of the replies.

namespace {

QByteArray operacoesSP_Zip(const QList<QPair<QString, QByteArray>> &entradas)
{
    return DecodeBase64(TTribunalSPTeste::ZipBase64(entradas).toLatin1());
}

// The signer of each entry the double received, by entry name.
QMap<QString, QString> operacoesSP_Assinantes(const TTribunalSPTeste::TChamada &chamada)
{
    QMap<QString, QString> assinantes;
    for (const auto &entrada : chamada.Entradas)
        assinantes.insert(entrada.Nome, entrada.Assinante);
    return assinantes;
}

QString operacoesSP_Corpo(const TTribunalSPTeste::TChamada &chamada)
{
    return TTJWebService::FindTag(chamada.Mensagem, QStringLiteral("MessageBody"));
}

} // namespace

// The message log stamps its entries with the server's clock, so the
// suite runs on each server.
class OperacoesTribunalSP : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        FCliente = std::make_unique<TTJSPWebService>(FTribunal.Url());
        FCliente->setPrazoRespostaSegundos(2);
        ASSERT_TRUE(FCliente->SolicitaLogon(TAutoridadeTeste::Instituicao()));
        FTribunal.Chamadas.clear();
    }
    void TearDown() override
    {
        FCliente.reset();
        FAmbiente.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // A filing whose archive holds the petition, two CDAs and an entry with
    // "pet" only in lower case.
    void MontarProcesso(TTJSPProcesso &processo)
    {
        processo.Load(QByteArrayLiteral("<MessageBody><Processo Foro=\"100\"/></MessageBody>"),
                      operacoesSP_Zip({{QStringLiteral("PetInicial.pdf"), PdfUmaPagina(QStringLiteral("Petição"))},
                                       {QStringLiteral("CDA1.pdf"), PdfUmaPagina(QStringLiteral("CDA 1"))},
                                       {QStringLiteral("CDA2.pdf"), PdfUmaPagina(QStringLiteral("CDA 2"))},
                                       {QStringLiteral("anexo_pet.pdf"), PdfUmaPagina(QStringLiteral("Anexo"))}}));
    }

    TTribunalSPTeste FTribunal;
    std::unique_ptr<TTJSPWebService> FCliente;

private:
    TInfo FInfo;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

// With the CDAs signed at kit generation only the entries whose name holds
// "Pet" (that case) are signed with the attorney's certificate; without,
// every entry is. The court's protocol comes back, and the filing keeps its
// own archive unsigned.
TEST_P(OperacoesTribunalSP, AjuizamentoAssinaAsEntradasDevidas)
{
    const QString procurador = TAutoridadeTeste::Procurador();
    struct Caso
    {
        bool cdasAssinadas;
        QMap<QString, QString> assinantes;
    };
    const Caso casos[] = {
        {true,
         {{QStringLiteral("PetInicial.pdf"), procurador},
          {QStringLiteral("CDA1.pdf"), QString()},
          {QStringLiteral("CDA2.pdf"), QString()},
          {QStringLiteral("anexo_pet.pdf"), QString()}}},
        {false,
         {{QStringLiteral("PetInicial.pdf"), procurador},
          {QStringLiteral("CDA1.pdf"), procurador},
          {QStringLiteral("CDA2.pdf"), procurador},
          {QStringLiteral("anexo_pet.pdf"), procurador}}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.cdasAssinadas);
        FTribunal.Chamadas.clear();
        TTJSPProcesso processo;
        MontarProcesso(processo);
        const QByteArray arquivoAntes = processo.Zip()->Salvar();
        ASSERT_TRUE(FCliente->Ajuizamento(processo, caso.cdasAssinadas, procurador)) << FCliente->GetDescricao().toStdString();
        ASSERT_EQ(FTribunal.Chamadas.size(), 1);
        const auto &chamada = FTribunal.Chamadas.first();
        EXPECT_EQ(chamada.Operacao, QStringLiteral("ajuizar"));
        EXPECT_EQ(TTJWebService::FindTag(chamada.Mensagem, QStringLiteral("ServiceId")), QStringLiteral("Ajuizamento"));
        EXPECT_EQ(operacoesSP_Corpo(chamada), QStringLiteral("<Processo Foro=\"100\"/>"));
        EXPECT_TRUE(TTribunalSPTeste::VerificarAssinatura(chamada.Mensagem));
        EXPECT_EQ(operacoesSP_Assinantes(chamada), caso.assinantes);

        EXPECT_EQ(FCliente->GetCodigo(), 0);
        EXPECT_EQ(FCliente->GetResposta(QStringLiteral("Protocolo")), FTribunal.Protocolo);
        EXPECT_EQ(FCliente->GetResposta(QStringLiteral("Protocolo")).size(), 25);
        EXPECT_EQ(FCliente->GetResposta(QStringLiteral("DataHora")), QStringLiteral("2024-03-25 14:30:15"));
        // The message sent, then the court's reply message.
        EXPECT_TRUE(FCliente->GetLastXML().startsWith(chamada.Mensagem.left(40)));
        EXPECT_TRUE(FCliente->GetLastXML().endsWith(QStringLiteral("</Message>")));
        EXPECT_TRUE(FCliente->GetLastXML().contains(QStringLiteral("<Protocolo>")));
        EXPECT_EQ(ExtrairArquivoDoZIP(FCliente->getLastZip(), QStringLiteral("Resposta.xml")).isEmpty(), false);
        EXPECT_EQ(processo.Zip()->Salvar(), arquivoAntes);
    }
}

// A body built in Windows-1252 whose name holds characters beyond Latin-1
// reaches the court as those characters: the signed message, read by an
// XML reader in the encoding it declares, holds the clerk's text, and its
// signature verifies.
TEST_P(OperacoesTribunalSP, NomeForaDoLatin1ChegaComoEscrito)
{
    const QString nome = QStringLiteral("\u201CZ\u00E9\u201D \u2013 D\u2019\u00C1vila \u20AC 5");
    TTJSPProcesso processo;
    processo.Load("<MessageBody><Processo Foro=\"100\"><Pessoa Nome=\"" + ParaWin1252(nome) + "\"/></Processo></MessageBody>",
                  operacoesSP_Zip({{QStringLiteral("PetInicial.pdf"), PdfUmaPagina(QStringLiteral("Petição"))}}));
    ASSERT_TRUE(FCliente->Ajuizamento(processo, true, TAutoridadeTeste::Procurador()));
    ASSERT_EQ(FTribunal.Chamadas.size(), 1);
    const QString mensagem = FTribunal.Chamadas.first().Mensagem;
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")));
    // Every character of the text is one the declared encoding holds, and
    // none is a control character.
    for (const QChar c : mensagem)
        ASSERT_TRUE(c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)) << int(c.unicode());
    QXmlStreamReader leitor(mensagem.toLatin1());
    QString lido;
    while (!leitor.atEnd())
        if (leitor.readNext() == QXmlStreamReader::StartElement && leitor.name() == QLatin1String("Pessoa"))
            lido = leitor.attributes().value(QLatin1String("Nome")).toString();
    EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    EXPECT_EQ(lido, nome);
    EXPECT_TRUE(TTribunalSPTeste::VerificarAssinatura(mensagem));
}

// Every entry of a petition is signed; the miscellaneous petition goes to
// its own operation under its own service.
TEST_P(OperacoesTribunalSP, IntermediariaAssinaTodasAsEntradas)
{
    struct Caso
    {
        bool diversa;
        const char *operacao;
        const char *servico;
    };
    const Caso casos[] = {{false, "peticionarIntermediaria", "PetIntermediario"},
                          {true, "peticionarIntermediariaDiversa", "PetDiversa"}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.operacao);
        FTribunal.Chamadas.clear();
        TTJSPPetInter peticao;
        peticao.setProcesso(QStringLiteral("1000123-45.2024.8.26.0053"));
        peticao.SetForo(53);
        if (caso.diversa)
            peticao.SetTipo(12);
        else
            peticao.SetClasse(1234);
        peticao.AdicionaPeticao(QStringLiteral("Petição.pdf"), PdfUmaPagina(QStringLiteral("Petição")));
        peticao.AdicionaDocumento(QStringLiteral("12"), QStringLiteral("Procuração.pdf"),
                                  PdfUmaPagina(QStringLiteral("Procuração")));
        ASSERT_TRUE(peticao.GerarXML());
        ASSERT_TRUE(FCliente->Intermediaria(peticao, TAutoridadeTeste::Procurador()));
        const auto &chamada = FTribunal.Chamadas.first();
        EXPECT_EQ(chamada.Operacao, QLatin1String(caso.operacao));
        EXPECT_EQ(TTJWebService::FindTag(chamada.Mensagem, QStringLiteral("ServiceId")), QLatin1String(caso.servico));
        ASSERT_EQ(chamada.Entradas.size(), 2);
        for (const auto &entrada : chamada.Entradas)
            EXPECT_EQ(entrada.Assinante, TAutoridadeTeste::Procurador()) << entrada.Nome.toStdString();
    }
}

// The court's refusal and a reply without "Resposta.xml" answer false; a
// reply archive over the limits, an HTTP error, a dropped connection and a
// silent court throw, and the last result keeps nothing of the reply.
TEST_P(OperacoesTribunalSP, RespostasDoAjuizamentoQueNaoSaoSucesso)
{
    using TFalha = TTribunalSPTeste::TFalha;
    struct Caso
    {
        const char *nome;
        TFalha falha;
        int codigo;            // when answered
        QString descricao;
        QString erro;          // when thrown
    };
    const Caso casos[] = {
        {"recusa do tribunal", TFalha::Recusa, 7, QStringLiteral("Certificado não autorizado"), QString()},
        {"sem Resposta.xml", TFalha::SemResposta, -1, QString(), QString()},
        {"arquivo além dos limites", TFalha::ZipGrande, 0, QString(), QStringLiteral("excede os limites")},
        {"HTTP 500", TFalha::Http500, 0, QString(), QStringLiteral("erro HTTP 500")},
        {"conexão caída", TFalha::Queda, 0, QString(), QStringLiteral("Não foi possível comunicar com o tribunal")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TTribunalSPTeste tribunal;
        TTJSPWebService cliente(tribunal.Url());
        cliente.setPrazoRespostaSegundos(2);
        ASSERT_TRUE(cliente.SolicitaLogon(TAutoridadeTeste::Instituicao()));
        tribunal.Falhar(caso.falha);
        TTJSPProcesso processo;
        MontarProcesso(processo);
        if (caso.erro.isEmpty()) {
            EXPECT_FALSE(cliente.Ajuizamento(processo, true, TAutoridadeTeste::Procurador()));
            EXPECT_EQ(cliente.GetCodigo(), caso.codigo);
            EXPECT_EQ(cliente.GetDescricao(), caso.descricao);
            continue;
        }
        const auto erro = Lancado<EKoltErro>([&] { cliente.Ajuizamento(processo, true, TAutoridadeTeste::Procurador()); });
        ASSERT_TRUE(erro.has_value());
        EXPECT_TRUE(erro->Mensagem().contains(caso.erro)) << erro->Mensagem().toStdString();
        EXPECT_EQ(cliente.getLastZip().Count(), 0);
        if (caso.falha == TFalha::ZipGrande) {
            EXPECT_TRUE(cliente.GetLastXML().isEmpty());
        }
    }

    // A court that does not answer within the deadline.
    TTribunalSPTeste calado;
    TTJSPWebService cliente(calado.Url());
    cliente.setPrazoRespostaSegundos(1);
    ASSERT_TRUE(cliente.SolicitaLogon(TAutoridadeTeste::Instituicao()));
    calado.Falhar(TFalha::Silencio);
    const auto erro = Lancado<EComunicacaoTribunal>([&] { cliente.PegarListaIntimacoes(*std::make_unique<TTJSPIntimacoes>()); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->Mensagem().contains(QStringLiteral("não respondeu em 1 segundos")));
}

// The lists: the acts read into records in order, the act code's text as
// its type; a count of 0 reads nothing whatever follows; a Descricao means
// failure even with code 0; an act code that is no number stops the
// reading after the records before it.
TEST_P(OperacoesTribunalSP, ListasDeIntimacoesECitacoes)
{
    FTribunal.Intimacoes = {TTribunalSPTeste::TAto::Numero(11), TTribunalSPTeste::TAto::Numero(12)};
    FTribunal.Intimacoes[1].nmVara = QStringLiteral("Vara & Anexo");
    TTJSPIntimacoes intimacoes;
    ASSERT_TRUE(FCliente->PegarListaIntimacoes(intimacoes));
    ASSERT_EQ(intimacoes.Count(), 2);
    const TTJSPIntimacao &segunda = intimacoes.Intimacao(1);
    EXPECT_EQ(segunda.cdAto, 12);
    EXPECT_EQ(segunda.cdTipoAto(), QStringLiteral("12"));
    EXPECT_EQ(segunda.nuProcesso, QStringLiteral("1500012-12.2023.8.26.0100"));
    EXPECT_EQ(segunda.cdForo(), QStringLiteral("100"));
    EXPECT_EQ(segunda.nmVara, QStringLiteral("Vara &amp; Anexo"));
    EXPECT_EQ(segunda.deClasse, QStringLiteral("Execução Fiscal"));
    EXPECT_EQ(segunda.cdAssunto(), QStringLiteral("5952"));
    EXPECT_EQ(segunda.deMovimentacao, QStringLiteral("Intimação eletrônica"));
    EXPECT_TRUE(segunda.nuDiasPrazo.isEmpty());
    EXPECT_EQ(FTribunal.Chamadas.last().Operacao, QStringLiteral("SolicitaListaIntimacoesAguardandoCiencia"));
    EXPECT_EQ(operacoesSP_Corpo(FTribunal.Chamadas.last()), QString());

    FTribunal.Citacoes = {TTribunalSPTeste::TAto::Numero(21)};
    TTJSPIntimacoes citacoes;
    ASSERT_TRUE(FCliente->PegarListaCitacoes(citacoes));
    ASSERT_EQ(citacoes.Count(), 1);
    EXPECT_EQ(citacoes.Intimacao(0).cdAto, 21);
    EXPECT_EQ(FTribunal.Chamadas.last().Operacao, QStringLiteral("SolicitaListaCitacoesAguardandoCiencia"));

    FTribunal.QuantidadeLista = QStringLiteral("0");
    TTJSPIntimacoes vazia;
    EXPECT_TRUE(FCliente->PegarListaIntimacoes(vazia));
    EXPECT_EQ(vazia.Count(), 0);

    FTribunal.QuantidadeLista.clear();
    FTribunal.DescricaoLista = QStringLiteral("Serviço indisponível");
    EXPECT_FALSE(FCliente->PegarListaIntimacoes(vazia));
    EXPECT_EQ(FCliente->GetCodigo(), 0);
    EXPECT_EQ(vazia.Count(), 0);

    FTribunal.DescricaoLista.clear();
    FTribunal.Intimacoes.append(TTribunalSPTeste::TAto::Numero(13));
    FTribunal.Intimacoes[2].cdAto = QStringLiteral("13a");
    TTJSPIntimacoes parcial;
    EXPECT_TRUE(Lancado<EKoltErro>([&] { FCliente->PegarListaIntimacoes(parcial); }).has_value());
    EXPECT_EQ(parcial.Count(), 2);
}

// The desk's loop: the first call asks with an empty body, each next one
// confirms the act just read; an empty queue answers false.
TEST_P(OperacoesTribunalSP, IntimacoesAutoConfirmadasEmFila)
{
    FTribunal.AutoConfirmadas = {TTribunalSPTeste::TAto::Numero(31), TTribunalSPTeste::TAto::Numero(32)};
    TTJSPIntimacao intimacao;
    int cdAto = -1;
    QList<int> lidos;
    while (FCliente->PegarIntimacaoAutoConfirmada(intimacao, cdAto)) {
        lidos << intimacao.cdAto;
        cdAto = intimacao.cdAto;
        ASSERT_LE(lidos.size(), 2);
    }
    EXPECT_EQ(lidos, (QList<int>{31, 32}));
    EXPECT_EQ(FTribunal.LeiturasConfirmadas, (QList<int>{31, 32}));
    ASSERT_EQ(FTribunal.Chamadas.size(), 3);
    EXPECT_EQ(operacoesSP_Corpo(FTribunal.Chamadas.at(0)), QString());
    EXPECT_TRUE(FTribunal.Chamadas.at(0).Mensagem.contains(QStringLiteral("<MessageBody/>")));
    EXPECT_EQ(operacoesSP_Corpo(FTribunal.Chamadas.at(1)),
              QStringLiteral("<ConfirmacaoLeitura><cdAto>31</cdAto></ConfirmacaoLeitura>"));
    EXPECT_EQ(intimacao.nuDiasPrazo, QStringLiteral("15"));
    EXPECT_EQ(intimacao.deComplemento, QStringLiteral("Manifeste-se a exequente"));
    EXPECT_EQ(intimacao.cdTipoAto(), QStringLiteral("32"));
    EXPECT_EQ(FCliente->GetDescricao(), QStringLiteral("Não há intimações com prazo iniciado"));
}

// The documents of an act come one request at a time until the court
// answers with the reply alone; act -1 takes the record's act, even 0.
TEST_P(OperacoesTribunalSP, DocumentosDoAto)
{
    FTribunal.Ciencia = PdfUmaPagina(QStringLiteral("Ciência"));
    TTJSPIntimacao intimacao;
    intimacao.cdAto = 0;
    ASSERT_TRUE(FCliente->IntimacaoCompleta(intimacao, -1));
    EXPECT_EQ(FCliente->GetCodigo(), 0);
    ASSERT_TRUE(intimacao.CienciaPDF);
    EXPECT_EQ(*intimacao.CienciaPDF, FTribunal.Ciencia);
    ASSERT_TRUE(intimacao.DocumentosZIP);
    ASSERT_EQ(intimacao.DocumentosZIP->Count(), 2);
    EXPECT_EQ(intimacao.DocumentosZIP->Nome(0), QStringLiteral("Doc1.zip"));
    EXPECT_EQ(intimacao.DocumentosZIP->Nome(1), QStringLiteral("Doc2.zip"));
    TZipArquivo documentos(intimacao.DocumentosZIP->Salvar());
    TZipArquivo segundo(documentos.Conteudo(1));
    EXPECT_EQ(segundo.Nome(1), QStringLiteral("Documento2.pdf"));

    ASSERT_EQ(FTribunal.Chamadas.size(), 4);
    EXPECT_EQ(FTribunal.Chamadas.at(0).Operacao, QStringLiteral("solicitacaoDocCienciaAto"));
    EXPECT_EQ(operacoesSP_Corpo(FTribunal.Chamadas.at(0)), QStringLiteral("<cdAto>0</cdAto>"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(FTribunal.Chamadas.at(n).Operacao, QStringLiteral("obterDocumentoAnexoAoAto"));
        EXPECT_EQ(operacoesSP_Corpo(FTribunal.Chamadas.at(n)),
                  QStringLiteral("<cdAto>0</cdAto><nuDocumento>%1</nuDocumento>").arg(n));
    }

    // Without the acknowledgment document nothing more is asked.
    FTribunal.Ciencia.clear();
    FTribunal.Chamadas.clear();
    EXPECT_FALSE(FCliente->IntimacaoCompleta(intimacao, 44));
    EXPECT_EQ(FTribunal.Chamadas.size(), 1);
    EXPECT_EQ(operacoesSP_Corpo(FTribunal.Chamadas.at(0)), QStringLiteral("<cdAto>44</cdAto>"));
}

// The acknowledgment: without the court's document it fails as the court
// says, or with "Documento Ciencia Não Encontrado"; with it, the document
// goes back signed by the attorney and the record takes the court's reply.
TEST_P(OperacoesTribunalSP, CienciaDoAto)
{
    TTJSPIntimacao intimacao;
    intimacao.cdAto = 51;
    EXPECT_FALSE(FCliente->IntimacaoCiencia(intimacao, TAutoridadeTeste::Procurador()));
    EXPECT_EQ(FCliente->GetCodigo(), -1);
    EXPECT_EQ(FCliente->GetDescricao(), QStringLiteral("Documento Ciencia Não Encontrado"));

    FTribunal.CienciaComResposta = true;
    EXPECT_FALSE(FCliente->IntimacaoCiencia(intimacao, TAutoridadeTeste::Procurador()));
    EXPECT_EQ(FCliente->GetCodigo(), 7);
    EXPECT_EQ(FCliente->GetDescricao(), QStringLiteral("Certificado não autorizado"));
    EXPECT_EQ(FTribunal.Chamadas.size(), 2);

    FTribunal.CienciaComResposta = false;
    FTribunal.Ciencia = PdfUmaPagina(QStringLiteral("Ciência do ato 51"));
    FTribunal.Chamadas.clear();
    ASSERT_TRUE(FCliente->IntimacaoCiencia(intimacao, TAutoridadeTeste::Procurador()));
    ASSERT_EQ(FTribunal.Chamadas.size(), 2);
    const auto &ciencia = FTribunal.Chamadas.at(1);
    EXPECT_EQ(ciencia.Operacao, QStringLiteral("SolicitacaoIntimacaoAto"));
    EXPECT_EQ(operacoesSP_Corpo(ciencia), QStringLiteral("<cdAto>51</cdAto>"));
    ASSERT_EQ(ciencia.Entradas.size(), 1);
    EXPECT_EQ(ciencia.Entradas.first().Nome, QStringLiteral("Ciencia.pdf"));
    EXPECT_EQ(ciencia.Entradas.first().Assinante, TAutoridadeTeste::Procurador());
    EXPECT_EQ(intimacao.nuProcesso, QStringLiteral("1500051-12.2023.8.26.0100"));
    EXPECT_EQ(intimacao.dtIntimacao, QStringLiteral("2024-03-21"));
    EXPECT_EQ(intimacao.cdVara(), QStringLiteral("5"));
    ASSERT_TRUE(intimacao.CienciaPDF);
    EXPECT_EQ(*intimacao.CienciaPDF, FTribunal.CienciaConfirmada);
}

// The reference tables come as the court wrote them, each call with its
// parameters and under its label in the message log.
TEST_P(OperacoesTribunalSP, TabelasDeReferencia)
{
    const auto pasta = PastaTemporariaTeste(QStringLiteral("petlog"));
    Info.CaminhoModulo = pasta->path() + QStringLiteral("/");
    Info.LogPeticionamento = true;
    struct Caso
    {
        const char *operacao;
        std::function<QString()> chamar;
        QStringList parametros;
        QString rotulo;
    };
    TTJSPWebService &cliente = *FCliente;
    const Caso casos[] = {
        {"getForosEVaras", [&] { return cliente.getForoseVaras(); }, {}, QStringLiteral("Sincronização de Foros e Varas")},
        {"getTiposDocDigital", [&] { return cliente.getTiposDocDigital(); }, {QStringLiteral("0")},
         QStringLiteral("Sincronização de Tipos de Documentos Digitais")},
        {"getTiposDiversas", [&] { return cliente.getTiposDiversas(); }, {}, QStringLiteral("Sincronização de Tipos de Diversas")},
        {"getClasseTpParte", [&] { return cliente.getClasseTpParte(); }, {}, QStringLiteral("Sincronização de Tipos de Partes")},
        {"getCategoriasEClasses", [&] { return cliente.getCategoriasEClasses(); }, {},
         QStringLiteral("Sincronização de Categorias")},
        {"getAreasCompetenciasEClasses", [&] { return cliente.getAreasCompetenciasEClasses(100); }, {QStringLiteral("100")},
         QStringLiteral("Sincronização de Competências (Foro: 100)")},
        {"getAssuntos", [&] { return cliente.getAssuntos(12, 1116); }, {QStringLiteral("12"), QStringLiteral("1116")},
         QStringLiteral("Sincronização de Assunto (Competência: 12 e Classe 1116)")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.operacao);
        FTribunal.Chamadas.clear();
        EXPECT_EQ(caso.chamar(), TTribunalSPTeste::TextoReferencia(QLatin1String(caso.operacao)));
        ASSERT_EQ(FTribunal.Chamadas.size(), 1);
        const auto &chamada = FTribunal.Chamadas.first();
        EXPECT_EQ(chamada.Operacao, QLatin1String(caso.operacao));
        EXPECT_EQ(chamada.Corpo.contains("in0"), !caso.parametros.isEmpty());
        EXPECT_EQ(chamada.Mensagem, caso.parametros.value(0));
        EXPECT_EQ(chamada.Parametro2, caso.parametros.value(1));
    }
    QFile log(TLogPeticionamento::Arquivo());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(log.readAll());
    for (const Caso &caso : casos)
        EXPECT_TRUE(texto.contains(caso.rotulo + QStringLiteral(" em "))) << caso.rotulo.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("</Vara>")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, OperacoesTribunalSP, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
