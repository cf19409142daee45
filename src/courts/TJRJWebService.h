#pragma once

#include "TJWebService.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class TProcessoPDF;
class TTJSPProcesso;

// The client of the Rio de Janeiro court's service of the national
// interoperability model (MNI 2.2.2, SOAP 1.1): it files initial execution
// processes with entregarManifestacaoProcessual, the request written around
// the filing body the filing model writes for this court. No logon; the
// court's subpoenas are not fetched from here.
//
// The manifestant id and password come from the filing configuration; none
// is built in. An endpoint without "tjrj" (in lower case) is replaced by the
// court's homologation endpoint of the local settings
// (EnderecoHomologacaoMNI); without one, a filing fails with a message
// saying so.
class TTJRJWebService : public TTJWebService
{
public:
    static const QString NamespaceEnvelope;
    static const QString NamespaceServico;          // ends with a slash
    static const QString NamespaceTipos;            // the service types
    static const QString NamespaceIntercomunicacao;

    explicit TTJRJWebService(const QString &url,
                             const TConfiguracaoLocalTribunal &configuracao = TConfiguracaoLocalTribunal::Ler());
    ~TTJRJWebService() override;

    // The client GetWebService makes, with the configured credentials.
    static std::unique_ptr<TTJWebService> Criar(const QString &url, const QString &usuario, const QString &senha);

    const QString &idManifestante() const { return FidManifestante; }
    void SetidManifestante(const QString &valor) { FidManifestante = valor; }
    void SetsenhaManifestante(const QString &valor) { FsenhaManifestante = valor; }

    // Nothing to send: true with code 0.
    bool SolicitaLogon(const QString &ACertInstituicao) override;

    // Files the process: the first document of its archive signed with the
    // attorney certificate goes into the first "<conteudo>" of its XML (the
    // model is reloaded from that XML), and the request goes out. The
    // court's sucesso: true (code 0) with LastZip holding "Resposta.xml",
    // the signed document under its entry's name and "recibo.pdf"; false
    // with code 1 and the court's mensagem on a refusal, with code 2 and the
    // fault's text on a SOAP fault. Transport errors throw
    // EComunicacaoTribunal. ACDAsAssinadas is not used by this court.
    bool Ajuizamento(TTJSPProcesso &processo, bool ACDAsAssinadas, const QString &ACertProcurador) override;

    // "DataHora" (yyyy-mm-dd hh:nn), "Protocolo" (the unified process
    // number) and "ORGAO_DESTINO" (any case) of the last filing's reply;
    // empty for any other tag or a value missing.
    QString GetResposta(const QString &tag) override;

    // The whole request of a filing, as sent: the body with the moment of
    // sending (dataEnvio, yyyyMMddHHmmss) before its parameters.
    static QByteArray Requisicao(const QString &idManifestante, const QString &senhaManifestante,
                                 const QByteArray &corpo, const QDateTime &envio);

private:
    TProcessoPDF &LeitorPDF();
    // The reply without the service types' default namespace attribute.
    QString RespostaSemNamespace() const;

    QString FidManifestante;
    QString FsenhaManifestante;
    // The homologation endpoint was wanted but none is set.
    bool FSemHomologacao = false;
    std::unique_ptr<TProcessoPDF> FLeitorPDF;
};
