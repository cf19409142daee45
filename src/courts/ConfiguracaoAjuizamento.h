#pragma once

#include "Fabricas.h"
#include "TJWebService.h"

#include <QString>

#include <functional>
#include <memory>

// The electronic-filing configuration: one text per id in
// KOLT_AJUIZAMENTO_CONFIG, on the main connection. A flag is on only when
// its text is exactly "S" (id 32 takes "True" and "False").

// An id with the default its reader passes (returned when the row is
// missing or its text blank). Each id is declared once here; where two
// readers pass different defaults, each has its own entry.
struct TConfigAjuizamento
{
    int Id;
    const char *Padrao;
};

namespace ConfigAjuizamento {
// The local court (ID_VARA of KOLT_VARAS) of the configured court vara, as
// the attorney check and the lot sending read it.
inline constexpr TConfigAjuizamento VaraAjuizamento{3, "0"};
// Use a proxy for the court service ("S"), and its "host:port".
inline constexpr TConfigAjuizamento UsarProxy{17, ""};
inline constexpr TConfigAjuizamento EnderecoProxy{18, ""};
// Only the attorney assigned to an execution may send it ("S").
inline constexpr TConfigAjuizamento SomenteProcuradorDaExecucao{21, ""};
// The subject of the institution certificate (the São Paulo logon).
inline constexpr TConfigAjuizamento CertificadoInstituicao{23, ""};
// The Rio de Janeiro court's manifestant id and password; the password is
// kept encrypted (SenhaMNI, GravarSenhaMNI).
inline constexpr TConfigAjuizamento UsuarioMNI{29, ""};
inline constexpr TConfigAjuizamento SenhaMNI{30, ""};
// Kit generation updates the parties' addresses ("True" or "False").
inline constexpr TConfigAjuizamento AtualizarPartesKit{32, "True"};
} // namespace ConfigAjuizamento

// The value of the id, trimmed; the default when it is blank or missing.
// Throws EErroFaixa for an id outside 0 to 255.
QString LerConfiguracao(int id, const QString &padrao);
QString LerConfiguracao(const TConfigAjuizamento &config);
// Stores the value as given (untrimmed), updating the id's row or inserting
// it.
void GravarConfiguracao(int id, const QString &valor);

// The Rio de Janeiro manifestant password (id 30) in the clear. A value
// kept by this program ("aesgcm1:...") is decrypted; any other is a
// password an older program kept as typed, which the next GravarSenhaMNI
// encrypts. Throws ESegredo naming the setting when the kept value does not
// decrypt with this workstation's key.
QString SenhaMNI();
// Keeps the password encrypted (CriptografarSenha).
void GravarSenhaMNI(const QString &senha);

// The court endpoint: URL of ROJ_URL_SISTEMA row 7 (homologation) on a
// workstation whose local settings ask for homologation
// (TConfiguracaoLocalTribunal::Homologacao), row 6 otherwise; empty when
// the row is missing.
QString GetURLTJ();

// The Rio de Janeiro court's client, made by the library that provides it,
// on the endpoint with the manifestant id and password.
class IClienteTribunalRJ
    : public IChamada<std::unique_ptr<TTJWebService>(const QString &url, const QString &usuario, const QString &senha)>
{
};

// Creates the court client of the client municipality's state (the São
// Paulo one for "SP", the Rio de Janeiro one otherwise) on GetURLTJ and
// applies the proxy (GetProxyUsuario). The client exists even when false
// is answered (the clerk did not give the proxy's user).
bool GetWebService(std::unique_ptr<TTJWebService> &cliente);

// The proxy's user and password, typed once per run of the program.
class TTJProxy
{
public:
    TTJProxy(QString usuario, QString senha)
        : FNomeUsuario(std::move(usuario))
        , FSenhaUsuario(std::move(senha))
    {
    }
    const QString &NomeUsuario() const { return FNomeUsuario; }
    const QString &SenhaUsuario() const { return FSenhaUsuario; }

    // The one kept, null when none.
    static const TTJProxy *Atual();
    // Forgets it: the next connection asks again (after a failed logon).
    static void Liberar();

private:
    friend bool GetProxyUsuario(TTJWebService &cliente);
    QString FNomeUsuario;
    QString FSenhaUsuario;
};

// Applies the proxy settings to the client: nothing unless id 17 is "S";
// then the address of id 18 and the user and password kept for this run,
// asked ("Usuário Proxy") when none is kept. False when the clerk cancels;
// nothing is kept then.
bool GetProxyUsuario(TTJWebService &cliente);

// Id 23, the subject of the institution certificate.
QString CertificadoInstituicao();
// The certificate subject of the first active staff member linked to the
// logged-in user; empty when none.
QString CertificadoProcuradorLogado();

enum class TAcaoTJ { taAjuizamento = 0, taPetIntermediario = 1, taIntimacao = 2 };

// What the window shows after a check that passed: a notice (empty when
// none) under its title.
struct TValidacaoProcurador
{
    int IDProcurador = 0;
    QString TituloAviso;
    QString Aviso;
};

// Whether the logged-in attorney may act for the configured court: the
// court exists and is active, (for São Paulo) the attorney's certificate is
// registered, he is linked to the court and his staff type holds the right
// of the action. A failed step throws ERecusa under its title. An initial
// filing with id 21 "S" comes back with the notice of who may send it.
// procuradorExecucao is the execution's attorney, 0 or less when none.
TValidacaoProcurador ValidarProcurador(TAcaoTJ acao, int procuradorExecucao);

// The call log: a row of KOLT_PETICIONAMENTO_LOG for each court call, with
// the current login session, written and committed on its own; never inside
// an open unit of work. IniciarLog answers the row's id; RetornoLog stamps
// its return time.
int IniciarLog(int origem, int tipoOrigem, const QString &funcao);
void RetornoLog(int idLog);
// The same two rows written inside the unit the caller holds open on the
// default connection, for a sender that commits the row with the claim
// before the call and stamps its return with the answer's writes: the row
// is committed before the call all the same, and a sender whose answer's
// unit fails stamps the return again with RetornoLog.
int GravarInicioLog(int origem, int tipoOrigem, const QString &funcao);
void GravarRetornoLog(int idLog);
// Runs the court call between the two, stamping the return also when the
// call throws.
void ChamadaRegistrada(int origem, int tipoOrigem, const QString &funcao, const std::function<void()> &chamada);
