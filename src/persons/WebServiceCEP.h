#pragma once

#include "ProxySuporte.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// Turns a Brazilian postal code (CEP) into an address: municipality,
// state, district, street type and street. One object serves the whole
// run (Instancia()); its source is chosen when it is first asked for, by
// the parameter CONSUCEP of the module UVEZ and the postal-code database:
//   0 the post office's SOAP service (consultaCEP),
//   1 the public postal-code service that answers XML over HTTP (through
//     the suite's proxy, the newest active ROJ_SERVIDOR_EMAIL row of
//     kind 2),
//   2 the local postal-code database (connection AliasCEP).
// The services' addresses are read from the section [Servicos] of the
// configuration file QELM2000.DAT beside the program (keys CEPCorreios,
// CEPCorreiosNamespace and CEPPublico); the public addresses are the
// defaults.
//
// A lookup returns to the caller once the answer has come whole, or when
// its deadline (20 s unless setPrazo says otherwise) has passed, however the
// answer trickles in. Meanwhile the event loop runs in full under a busy
// cursor: the windows repaint and answer the clerk, so a window that starts
// a lookup must expect to be closed before it returns (hold a QPointer). A
// lookup asked for while one waits finds nothing and says nothing. Status
// tells whether the last lookup found the address; when it did not, Aviso
// holds what the window tells the clerk (title "Erro"). A service out of
// reach (no connection) is one Aviso, whatever the source, and no
// exception.
class TWebServiceCEP
{
public:
    enum TErrorCode { ecCepVazio = 0, ecEndNaoEncontrado = 1, ecSemConexao = 2, ecHTTPError = 3 };
    enum TFonteConsulta { fcCorreios = 0, fcHTTP = 1, fcBanco = 2 };

    // The one object of the run, built at the first call.
    static TWebServiceCEP &Instancia();
    // Frees the object; the next Instancia() builds it again (and chooses
    // its source again).
    static void Liberar();

    TWebServiceCEP(const TWebServiceCEP &) = delete;
    TWebServiceCEP &operator=(const TWebServiceCEP &) = delete;
    ~TWebServiceCEP();

    // Looks the text up; afterwards Status and the address hold the outcome.
    void setCEP(const QString &cep);
    // The deadline of each lookup from now on, in milliseconds; 0 or less
    // restores the 20 s.
    static void setPrazo(int milissegundos);

    const QString &CEP() const { return FCep; }
    const QString &Municipio() const { return FMunicipio; }
    const QString &UF() const { return FUF; }
    const QString &Bairro() const { return FBairro; }
    const QString &TipoLogradouro() const { return FTipoLogradouro; }
    const QString &Logradouro() const { return FLogradouro; }
    bool Status() const { return FStatus; }
    // The message of the last lookup's failure; empty when it found the
    // address or said nothing.
    const QString &Aviso() const { return FAviso; }
    int FonteConsulta() const { return FFonteConsulta; }

    // The text with every character other than 0-9 removed.
    static QString Digitos(const QString &texto);
    // The message of a code, with the complement; kept as Aviso.
    QString Avisos(TErrorCode codigo, const QString &complemento = QString());

    // The post office's request for a CEP, in the service's namespace.
    static QByteArray EnvelopeConsultaCEP(const QString &cep, const QString &espacoNomes);

private:
    TWebServiceCEP();
    void ConfiguraServidorProxy();
    void EscolherFonte();
    void LimparEndereco();
    void getDadosFromCorreios();
    void getDadosFromHTTP();
    void LerXMLFromHTML(const QByteArray &xml);
    void getDadosFromBanco();

    QString FCep, FMunicipio, FUF, FBairro, FTipoLogradouro, FLogradouro;
    bool FStatus = false;
    QString FAviso;
    bool FConsultando = false;
    int FFonteConsulta = fcHTTP;
    std::optional<TProxySuporte> FProxy;   // password in the clear, or no credentials
    QUrl FUrlCorreios, FUrlPublico;
    QString FNamespaceCorreios;

    static std::unique_ptr<TWebServiceCEP> FInstancia;
};
