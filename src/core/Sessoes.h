#pragma once

#include <QPointer>
#include <QString>

class QTimer;

// The login-session registry. Every running program of the suite records
// its login in UVE_SESSOES: one row per login, with the server's number of
// the main connection (ID_BANCO), the user, the module, the computer and
// its address, the times of login, logout and last sign of life, and a
// status:
//   -1 prepared by another program for an automatic logon (switch -L)
//    0 open
//    1 closed by logout
//    2 dropped: the program went away without logging out (clean-up)
// Refused logins go to a second table, UVE_ERRO_LOGIN (GravaErroLogin).
// Both tables are created on first use when they are missing. Times come
// from the server's clock; every statement runs on AliasPadrao.
//
// While a session is open a timer on the main thread keeps DT_LASTSEEN
// fresh, so that the clean-up of another program never takes a running one
// for dropped.
class TSessoes
{
public:
    // DT_LASTSEEN is refreshed every 5 minutes, far below the 3 hours after
    // which a silent session counts as dropped.
    static constexpr int IntervaloLastSeenPadrao = 5 * 60 * 1000;

    explicit TSessoes(int intervaloLastSeenMs = IntervaloLastSeenPadrao);
    ~TSessoes();

    TSessoes(const TSessoes &) = delete;
    TSessoes &operator=(const TSessoes &) = delete;

    // The open session's number; -1 when none.
    int IdSessao() const { return FIdSessao; }
    // The server lists its attachments in MON$ATTACHMENTS (Firebird).
    bool FB21Disponivel() const { return FB21; }
    // The timer that refreshes DT_LASTSEEN is running.
    bool MantendoLastSeen() const;

    // Probes the server's monitoring table and creates UVE_SESSOES (with
    // its indexes and sequence) when missing.
    void Initialize();
    // Creates what is missing of UVE_SESSOES, its indexes and its sequence.
    void CreateStruct();

    // Opens a new row for the logged-in user (Info.Codigo_Usuario,
    // Info.Modulo) and starts refreshing it.
    void open();
    // Adopts the row another program prepared for an automatic logon: it
    // gets this connection's number, new login and last-seen times and
    // status 0; user, module and address stay as written. Only a row in
    // status -1 can be adopted, and only once: otherwise EKoltErro
    // "Sessão Invalida" and nothing changes.
    void openID(int id);
    // Marks the open row closed (status 1) and stops refreshing it. Does
    // nothing when no session is open.
    void close();
    // Marks as dropped (status 2) the open rows of programs that are gone:
    // the rows whose server connection no longer exists, or, where the
    // server cannot tell, the rows silent for more than 3 hours. Never this
    // program's own row or a row of this connection; rows in status -1, 1
    // and 2 are left alone.
    void cleanup();

    // The two rules of cleanup on their own. Both throw EBancoDados.
    void MarcarQuedasSemConexao();
    void MarcarQuedasPorIdade();

    // Sets DT_LASTSEEN of the open row to the server's time; the timer's
    // work. Nothing when no session is open.
    void AtualizarLastSeen();

private:
    void IniciarLastSeen();
    void PararLastSeen();
    void AtualizarLastSeenPeloTimer();

    int FIdSessao = -1;
    bool FB21 = false;
    int FIntervaloLastSeen;
    // Parented to the application object when there is one, so that it
    // goes with it at exit.
    QPointer<QTimer> FTimerLastSeen;
};

// The program's one registry.
TSessoes &Sessoes();

// The client's address as the server sees it without the port: what
// follows the last "/" is dropped ("192.168.0.10/3050" is "192.168.0.10"),
// then the text is cut to the 15 characters of IP_COMPUTADOR. A null
// QString for an empty address.
QString IpSemPorta(const QString &endereco);
// This program's address as the server of the main connection sees it,
// without the port (null for a local connection).
QString IpDoCliente();

// Creates UVE_ERRO_LOGIN and its sequence, each when missing.
void CriaEstruturaErroLogin();
// Records a refused login: the login text as typed (up to 250 characters),
// the block letter of the user's row as the login window read it, and the
// kind of refusal ("BLOQUEADO/INATIVO", "RH", "CRC", "USUARIO/SENHA",
// "FORCAR TROCA SENHA"). ID_USUARIO is the user whose NOME equals the login
// text, null when none. Creates the table on first use.
void GravaErroLogin(const QString &Login, const QString &Intruso, const QString &TipoErro);
