#pragma once

#include "TJSPXML.h"
#include "TJWebService.h"

#include <QByteArray>
#include <QString>

#include <QStringList>

#include <functional>
#include <memory>

class TProcessoPDF;
class TTJSPIntimacao;
class TTJSPPetInter;
class TTJSPProcesso;

// The client of the São Paulo court's electronic-filing service (SOAP 1.1,
// namespace "ServicoPJ", empty SOAPAction). Every request is a message of
// TTJSPXML signed with the institution certificate; the logon
// (SolicitaLogon) fixes that certificate and must come first.
class TTJSPWebService : public TTJWebService
{
public:
    explicit TTJSPWebService(const QString &url,
                             TConfiguracaoLocalTribunal configuracao = TConfiguracaoLocalTribunal::Ler());
    ~TTJSPWebService() override;

    TTJSPXML &TJSPXML() { return FTJSPXML; }

    // Asks the court for a challenge, signs it with the institution
    // certificate (selected again unless handed in) and sends it back. True
    // when the court accepts it; false with the court's code and
    // description otherwise.
    bool SolicitaLogon(const QString &ACertInstituicao) override;

    // ---- Operations after the logon. Each answers true when the court
    // accepted the call (code 0); false with the court's code and
    // description otherwise, or with code -1 when a zipped reply holds no
    // "Resposta.xml". Transport errors, SOAP faults and reply archives over
    // the limits throw to the caller.

    // Sends the filing: its XML as the message and a copy of its archive
    // whose entries are signed with the attorney certificate (with
    // ACDAsAssinadas only those whose name holds "Pet": the CDAs came
    // signed from the kit). The filing keeps its own archive.
    bool Ajuizamento(TTJSPProcesso &processo, bool ACDAsAssinadas, const QString &ACertProcurador) override;
    // Sends the intermediate petition, every entry signed.
    virtual bool Intermediaria(TTJSPPetInter &peticao, const QString &ACertProcurador);
    // Adds to the list the subpoenas (citations) awaiting acknowledgment.
    // A count or act code that is no integer throws EKoltErro; the records
    // read before it stay in the list.
    bool PegarListaIntimacoes(TTJSPIntimacoes &intimacoes) override;
    // A list of subpoenas awaiting acknowledgment saved from the court's
    // answer (the subpoena desk's test mode): the content of "Resposta"
    // without its "Mensagem", read as the court's list is read; a count
    // that is no number reads as none.
    static void LerListaIntimacoesSalva(const QString &texto, TTJSPIntimacoes &intimacoes);
    bool PegarListaCitacoes(TTJSPIntimacoes &intimacoes) override;
    // Fills the record with the next subpoena whose deadline the court
    // started; cdAto, when not -1, confirms the reading of that act first.
    bool PegarIntimacaoAutoConfirmada(TTJSPIntimacao &intimacao, int cdAto);
    // Fetches the act's acknowledgment document and its attached documents,
    // one request each, into the record (cdAto -1: the record's).
    bool IntimacaoCompleta(TTJSPIntimacao &intimacao, int cdAto = -1);
    // Acknowledges the act: its acknowledgment document goes back signed
    // with the attorney certificate and the record is filled from the
    // court's reply.
    bool IntimacaoCiencia(TTJSPIntimacao &intimacao, const QString &ACertProcurador, int cdAto = -1);

    // ---- Reference tables: the court's text as it comes.
    QString getForoseVaras();
    QString getTiposDocDigital();
    QString getTiposDiversas();
    QString getClasseTpParte();
    QString getCategoriasEClasses();
    QString getAreasCompetenciasEClasses(int foro);
    QString getAssuntos(int competencia, int classe);

    // Reads a reply message: the payload (Resposta without its Mensagem),
    // the code and the description of Mensagem. A reply without Codigo, or
    // with one that is not a number, fails with code -1.
    void ProcessarRetorno(const QString &retorno);
    // Reads a reply that is a zip archive in Base64: the archive becomes
    // LastZip and the code -1, unless it holds an entry "Resposta.xml" (any
    // case), which is read as a reply message. Throws EKoltErro when the
    // text is no archive or passes the archive limits.
    void ProcessarRetornoZip(const QString &base64);
    // The Base64 RSA signature (PKCS#1 v1.5, SHA-1) of the text's bytes, one
    // byte per character, with the institution certificate: what the raw
    // signature value of a detached PKCS#7 signature without signed
    // attributes holds.
    QString AssinaString(const QString &texto);
    // Signs the CDA (the bytes of a PDF) with the debt-register officer's
    // certificate (CertificadoResponsavelDA), as TAssinaturaPDF signs: the
    // bytes become the signed document. False, with the bytes unchanged,
    // when they are not taken as a PDF. A certificate that cannot be used
    // throws ERecusa with its message, and nothing is signed.
    bool AssinarCDA(QByteArray &pdf);
    // Writes the text to the court message log (switch -PETLOG) under the
    // label and gives it back unchanged.
    QString WriteLog(const QString &texto, const QString &rotulo);

    // The SOAP request of an operation with its parameters (in1 only when
    // not null), as sent.
    static QByteArray EnvelopeSoap(const QString &operacao, const QString &in0, const QString &in1 = QString());
    // The same with any number of parameters (in0, in1, ...), none included.
    static QByteArray EnvelopeSoap(const QString &operacao, const QStringList &parametros);

protected:
    // The message for the service, written, signed and logged as sent.
    QString EnvelopeAssinado(const QString &servico, const QString &descricao, const QString &corpo);
    QString EnvelopeAssinado(const QString &servico, const QString &descricao, const QString &corpo,
                             const QString &rotulo);
    // The request cycle of a message operation with a plain message reply:
    // build, sign, log, call, log (LastXML), read.
    void Solicitar(const QString &servico, const QString &descricao, const QString &corpo, const QString &operacao);
    // The same for an operation whose reply is a zip archive in Base64.
    void SolicitarZip(const QString &servico, const QString &descricao, const QString &corpo, const QString &operacao,
                      const QString &in1 = QString());
    // Calls the operation and gives the text of its result part ("out").
    // A SOAP fault, an HTTP error or an answer without the result throws
    // EComunicacaoTribunal.
    QString ChamarServico(const QString &operacao, const QString &in0, const QString &in1 = QString());
    QString ChamarServico(const QString &operacao, const QStringList &parametros);

private:
    // A reference call: logged under its label, its text unchanged.
    QString Referencia(const QString &operacao, const QStringList &parametros, const QString &rotulo);
    // Signs the entries of the archive for which assinar answers true with
    // the attorney certificate, all in one run of the reader.
    void AssinarEntradas(TZipArquivo &arquivo, const std::function<bool(const QString &)> &assinar);
    // Filing and petition: the archive signed, the message and the archive
    // sent, the zipped reply read.
    bool EnviarComArquivo(const QString &servico, const QString &descricao, const QByteArray &corpo,
                          TZipArquivo &arquivo, const QString &rotuloArquivo, const QString &operacao);
    // Reads the zipped reply; on a failure the last result keeps nothing of
    // it and the error goes on.
    void LerRetornoZip(const QString &base64);
    // Only loads the archive of a reply as LastZip (code -1), the same way.
    void CarregarZip(const QByteArray &bytes);
    // Requests the act's acknowledgment document ("SolicitacaoDocCienciaAto").
    void SolicitarDocCiencia(int cdAto);
    // Reads the list of the reply into the records.
    bool LerLista(const QString &quantidade, const QString &lista, const QString &elemento, TTJSPIntimacoes &intimacoes);
    TProcessoPDF &LeitorPDF();

    TTJSPXML FTJSPXML;
    // The text of the last zipped reply's "Resposta.xml"; null without one.
    QString FRetornoZip;
    // The PDF reader the client's signatures share, started on the first.
    std::unique_ptr<TProcessoPDF> FLeitorPDF;
};
