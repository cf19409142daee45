#pragma once

#include "ServidorTlsTeste.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QList>
#include <QQueue>
#include <QString>

#include <functional>
#include <optional>

// A double of the São Paulo court's filing service over TLS on 127.0.0.1.
// SolicitaLogon answers a challenge:
//   <Resposta><Mensagem><Codigo>0</Codigo><Descricao></Descricao></Mensagem>
//   <Desafio>...</Desafio></Resposta>
// confirmaLogon answers code 0 only when the message's XML signature
// verifies against the certificate in its KeyInfo and DesafioAssinado is
// the RSA-SHA1 signature of the challenge by that certificate's key; code 3
// otherwise. Failures are scripted for the next requests, one each.
//
// The other operations, their zipped replies in Base64 ("Resposta.xml"
// holds the reply message):
//   ajuizar, peticionarIntermediaria, peticionarIntermediariaDiversa: code
//     0 with Protocolo and DataHora; the archive received (in1) is kept
//     with the signer of each entry;
//   SolicitaListaIntimacoesAguardandoCiencia, ...CitacoesAguardandoCiencia
//     (plain message): qtIntimacoes (qtCitacoes) and the acts of the list;
//   SolicitacaoIntimacaoAutoConfirmada: the first act of the queue; a
//     ConfirmacaoLeitura of act n takes act n out of it first; an empty
//     queue answers code 0 with a Descricao;
//   solicitacaoDocCienciaAto: "Ciencia.pdf" (none when Ciencia is empty);
//   obterDocumentoAnexoAoAto: "Resposta.xml" and the document n while n is
//     at most DocumentosDoAto, "Resposta.xml" alone after;
//   SolicitacaoIntimacaoAto: code 0 with the act, and CienciaConfirmada as
//     "Ciencia.pdf"; the archive received is kept as for a filing;
//   reference calls: the court's text (Referencias, else TextoReferencia).
class TTribunalSPTeste
{
public:
    enum class TFalha {
        Http500,       // HTTP 500 without SOAP
        FalhaSoap,     // a SOAP fault (HTTP 500)
        Queda,         // the connection dropped once the request came, and
                       // every connection after it
        SemMensagem,   // a reply whose Resposta has no Mensagem
        Silencio,      // no answer at all
        Recusa,        // Mensagem with CodigoRecusa and DescricaoRecusa (in
                       // "Resposta.xml" for a zipped reply)
        SemResposta,   // a zipped reply without "Resposta.xml"
        ZipGrande,     // a zipped reply over the unpacking limits
    };

    // An entry of an archive the double received, with the subject of the
    // certificate whose signature verifies on it (empty when none does).
    struct TEntradaRecebida
    {
        QString Nome;
        QByteArray Conteudo;
        QString Assinante;
    };

    struct TChamada
    {
        QString Operacao;
        QString Mensagem;    // in0, as the double read it
        QString Parametro2;  // in1
        QByteArray Corpo;    // the HTTP body as sent
        QByteArray SoapAction;
        QList<TEntradaRecebida> Entradas; // of in1, for the calls that send an archive
    };

    // An act of the lists and of the subpoena replies, as the court writes
    // its elements.
    struct TAto
    {
        QString cdAto;
        QString nuProcesso;
        QString dtDisponibilizacao = QStringLiteral("2024-03-20");
        QString cdForo = QStringLiteral("100");
        QString nmForo = QStringLiteral("Foro Central");
        QString cdVara = QStringLiteral("5");
        QString nmVara = QStringLiteral("1ª Vara das Execuções Fiscais");
        QString cdClasse = QStringLiteral("1116");
        QString deClasse = QStringLiteral("Execução Fiscal");
        QString cdAssunto = QStringLiteral("5952");
        QString deAssunto = QStringLiteral("IPTU");
        QString cdMovimentacao = QStringLiteral("12265");
        QString deMovimentacao = QStringLiteral("Intimação eletrônica");
        QString nuDiasPrazo = QStringLiteral("15");
        QString dtIntimacao = QStringLiteral("2024-03-21");
        QString dtMovimentacao = QStringLiteral("2024-03-19");
        QString deComplemento = QStringLiteral("Manifeste-se a exequente");

        // Act n of process "150000n-...".
        static TAto Numero(int cdAto);
        QString Xml() const;
    };

    // Served with the trusted authority's certificate for 127.0.0.1, or with
    // the untrusted one.
    explicit TTribunalSPTeste(bool certificadoConfiavel = true);
    // Served with a certificate and key of the caller's, the signatures
    // checked against the authority given (PEM).
    TTribunalSPTeste(const QSslCertificate &certificado, const QSslKey &chave, QByteArray autoridadePem);

    QString Url() const { return FServidor.Url(); }
    void Falhar(TFalha falha) { FFalhas.enqueue(falha); }

    QString Desafio = QStringLiteral("desafio-KOLT-2014");
    int CodigoRecusa = 7;
    QString DescricaoRecusa = QStringLiteral("Certificado não autorizado");

    // The filing reply.
    QString Protocolo = QStringLiteral("1500123-45.2024.8.26.0100");
    QString DataHora = QStringLiteral("2024-03-25 14:30:15");
    // The lists; QuantidadeLista, when set, is written as the count in
    // place of the list's size, and DescricaoLista as the Descricao of a
    // code 0.
    QList<TAto> Intimacoes;
    QList<TAto> Citacoes;
    QString QuantidadeLista;
    QString DescricaoLista;
    // The subpoenas whose deadline the court started, in order; the
    // readings confirmed, in order.
    QList<TAto> AutoConfirmadas;
    QList<int> LeiturasConfirmadas;
    // The acknowledgment document; with CienciaComResposta its archive also
    // holds a "Resposta.xml" with CodigoRecusa and DescricaoRecusa.
    QByteArray Ciencia;
    bool CienciaComResposta = false;
    int DocumentosDoAto = 2;
    // The document the acknowledgment reply carries.
    QByteArray CienciaConfirmada = QByteArrayLiteral("%PDF-1.4 ciencia confirmada");
    // Archives received are opened and their signatures checked; off for
    // the benchmarks.
    bool ConferirArquivos = true;

    static QString TextoReferencia(const QString &operacao);
    // The answers of reference calls given in place of TextoReferencia's,
    // by operation.
    QHash<QString, QString> Referencias;
    // The subject of the certificate whose PDF signature verifies over the
    // bytes its ByteRange names, against the test authority; empty when
    // there is none or it does not verify.
    static QString AssinantePDF(const QByteArray &pdf);
    static QString AssinantePDF(const QByteArray &pdf, const QByteArray &autoridadePem);
    // A Base64 archive of the entries, in order.
    static QString ZipBase64(const QList<QPair<QString, QByteArray>> &entradas);

    QList<TChamada> Chamadas;
    // Called with each request as it arrives, before the double answers.
    std::function<void(const TChamada &)> AoReceber;
    // Of the last confirmaLogon.
    bool AssinaturaValida = false;
    bool DesafioValido = false;
    int HandshakesRecusados() const { return FServidor.HandshakesRecusados; }

    // The XML signature of the message verifies against its KeyInfo
    // certificate, whose DER comes in certificado.
    static bool VerificarAssinatura(const QString &mensagem, QByteArray *certificado = nullptr);
    static bool VerificarAssinatura(const QString &mensagem, const QByteArray &autoridadePem, QByteArray *certificado);
    // The Base64 signature is the RSA-SHA1 signature of the text's bytes by
    // the key of the certificate (DER).
    static bool VerificarDesafio(const QString &texto, const QString &assinaturaBase64, const QByteArray &certificado);

private:
    void Atender(QSslSocket *socket, const QByteArray &corpo, const QByteArray &soapAction);
    void Responder(QSslSocket *socket, int status, const QByteArray &tipo, const QByteArray &corpo);
    QByteArray RespostaOperacao(const QString &operacao, const QString &saida) const;
    // The reply of an operation other than the logon's; null for an
    // unknown one.
    QString Saida(TChamada &chamada, std::optional<TFalha> falha);
    QString RespostaZip(const QString &mensagem, QList<QPair<QString, QByteArray>> outras = {}) const;
    void ReceberArquivo(TChamada &chamada) const;

    TServidorTlsTeste FServidor;
    QByteArray FAutoridadePem;
    QQueue<TFalha> FFalhas;
    bool FCaido = false;
    TPedidosSoapTeste FPedidos{&FServidor};
};
