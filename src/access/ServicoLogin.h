#pragma once

#include "Dialogos.h"
#include "Fabricas.h"

#include <QString>
#include <QStringList>

#include <functional>

class TConfAcessos;
class TvoUVE_Usuario;

// The password change of a user (the forced one of a user in state "F", and
// the main window's "Alterar a Senha"): asks for the new password and keeps
// it; false when the clerk gives up. Registered by the program; without one
// the change counts as given up.
class ITrocaSenha : public IChamada<bool(int codigoUsuario)>
{
};

// The login, without its window: chooses the database, identifies the user
// and, on success, fills Info, opens the login-session row, audits "Entrou
// no Sistema", records the last access and sets the rights component's
// Retorno. The login window (TF_Login) is a thin shell over it.
//
// Four ways in:
//   1. the operating-system account, when the administration module's
//      parameter LOGONDM names its domain (AutoLogon_Dominio);
//   2. a login session prepared by another program of the suite, when the
//      program was started with the switch -L (AutoLogon);
//   3. name and password checked by the outside authentication library,
//      when a service is configured for the chosen database;
//   4. name and password checked against the users table.
// 1 and 2 run when the window first shows (LogonAutomatico says which);
// 3 and 4 at each "OK" (Entrar).
//
// Every answer about a user is checked the same way whichever way he came
// in: his state (INTRUSO "S" or "I" blocked or inactive, "R" blocked by the
// personnel register) and the integrity value of his row. Every refusal is
// written to the failed-login log with its kind ("BLOQUEADO/INATIVO", "RH",
// "CRC", "USUARIO/SENHA", "FORCAR TROCA SENHA").
//
// Wrong passwords are counted in the database (UVE_TENTATIVAS_LOGIN) under
// the login name of the user the typed name stands for (under the typed
// name when it stands for nobody), so neither closing the program nor typing another
// name in between starts the count again; a good logon does. From the third
// the window shows a hint, at the sixth the last warning, and the seventh
// blocks the user (INTRUSO "S"), support users included. A block stays
// until an administrator lifts it.
//
// The service tells the clerk nothing itself: each way in leaves what the
// window shows (Mensagem) with its result. Database failures are thrown
// as the data-access layer's exceptions; the window shows them and stays
// open.
class TServicoLogin
{
public:

    enum class TResultado {
        Entrou,        // logged in
        Permanecer,    // not logged in; the window stays open for another try
        SenhaErrada,   // a wrong password; the window stays open
        Encerrar,      // refused; the clerk was told why; the program ends
    };

    // What the hint panel shows after the last wrong password.
    enum class TAviso { Nenhum, Dica, UltimaTentativa };

    // The logon that runs by itself when the window first shows.
    enum class TLogonAutomatico { Nenhum, Dominio, Sessao };

    // Reads the databases the clerk may choose from.
    explicit TServicoLogin(TConfAcessos &confAcessos);

    // ---- Database choice

    // The entries of the database list, sorted: "(Padrao)" for the alias
    // "QELM2000", the text after "QELM2000_" for the others. Empty when
    // there is only one database: then the list is not shown.
    const QStringList &BasesDeDados() const { return FBases; }
    // The entry chosen at the start: the developer's database when its
    // file is there, else the database the program is connected to, else
    // the first.
    const QString &BaseInicial() const { return FBaseInicial; }
    // The alias an entry of the list stands for.
    QString AliasDaBase(const QString &base) const;

    // ---- Start values of the window

    // The operating-system account's login name, in upper case, without
    // its domain.
    static QString UsuarioDoSistema();

    // The developer's pre-fill of "Desenvolvimento.ini" beside the program
    // (section DESENVOLVIMENTO: emDesenvolvimento "S", usuario, cliente).
    // Read only in a debug build, and never a password.
    struct TPreenchimento
    {
        bool Ativo = false;
        QString Usuario;
        QString Base;
    };
    TPreenchimento PreenchimentoDesenvolvimento() const;

    // ---- Ways in

    // Dominio when LOGONDM is set (it wins over -L), Sessao when the
    // program was started with -L, Nenhum otherwise.
    TLogonAutomatico LogonAutomatico() const;
    // The operating-system account on the main connection: its domain must
    // be LOGONDM and its exact name a user's.
    TResultado AutoLogon_Dominio();
    // Adopts the session AutoLogonSession: prepared for this module, from
    // this computer, within the last 3 hours, for a user who may log on.
    TResultado AutoLogon();
    // Opens the chosen database and checks name and password, through the
    // outside service when one is configured for that database.
    TResultado Entrar(const QString &base, const QString &usuario, const QString &senha);

    // After SenhaErrada: what the hint panel shows.
    TAviso Aviso() const { return FAviso; }

    // What the window tells the clerk after the last way in (a refusal, a
    // wrong password, a configuration to mend); an empty text when nothing.
    struct TMensagem
    {
        QString Titulo;
        QString Texto;
        IDialogos::TIcone Icone = IDialogos::TIcone::Erro;
    };
    const TMensagem &Mensagem() const { return FMensagem; }

private:
    void MontarBases();
    void AbrirBanco(const QString &base);
    TResultado EntrarComSenha(const QString &nome, const QString &senha);
    TResultado EntrarPeloServico(const QString &nome, const QString &senha, const QString &endereco);
    TResultado SenhaErrada(const QString &nome, const TvoUVE_Usuario *usuario, const QString &titulo,
                           const QString &texto);
    TResultado Concluir(const TvoUVE_Usuario &usuario);
    // Leaves the message for the window and answers resultado.
    TResultado Avisar(TResultado resultado, const QString &titulo, const QString &texto,
                      IDialogos::TIcone icone = IDialogos::TIcone::Erro);
    TResultado ConcluirAutomatico(const TvoUVE_Usuario &usuario, int idSessao);

    TConfAcessos &FConfAcessos;
    QStringList FAliases;     // the aliases behind the list, as configured
    QStringList FBases;
    QString FBaseInicial;
    TAviso FAviso = TAviso::Nenhum;
    TMensagem FMensagem;
};

// Records the user's last access in UVE_USUARIOS_LOG_ACESSO, when the
// database has that table.
void GravaUltimoAcessoUsr(int codigoUsuario);
