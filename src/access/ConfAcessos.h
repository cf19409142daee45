#pragma once

#include "Acessos.h"
#include "Fabricas.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The rights component: which functions the logged-in user may use.
//
// Rights are kept per user and module (UVE_ACESSOS_USUARIO) and per group
// and module (UVE_ACESSOS_GRUPO) as strings of 255 digits, one per
// position of the module's key catalogue: "0" not granted, "1" granted,
// "9" restricted. A user's rights in a module are the merge of his own row
// and the rows of his groups: the highest digit wins, so a "9" anywhere
// denies even what another row grants; after the merge only exactly 1
// grants. Position 200 of a module's row makes its holder supervisor of
// that module (every position not "9" counts as "1"); position 201 of the
// administration module ("UVEZ") makes him supervisor of the whole suite:
// every key of this module and every common tool, "9" included.
//
// Every window asks the one instance (ConfAcessos1) before it enables a
// function; libraries below access ask it through core's Acessos(), where
// the program installs it. Checks are in memory; only Atualizar and the
// questions about another user read the database.
class TConfAcessos;

// The login window: runs modally and answers whether a logon succeeded.
// Registered by the program (the access windows' TF_Login).
class IJanelaLogin : public IChamada<bool(TConfAcessos &acessos)>
{
};

// The window that shows the user's granted and not granted keys.
class IJanelaAcessosDisponiveis : public IChamada<void(TConfAcessos &acessos)>
{
};

class TConfAcessos : public QObject, public IAcessos
{
    Q_OBJECT

public:
    explicit TConfAcessos(QObject *dono = nullptr);

    // Runs the login window and, on success, loads the rights. False when
    // the logon failed; a user with no key of this module is refused
    // (ERecusa "Acesso Negado!"). A rights row that fails its integrity
    // check or is blocked raises EEncerrarPrograma, with the message to show.
    bool Login();
    // After a Login that went through: a follow-up alarm of the user is
    // pending (the main window warns of it).
    bool AlarmeFollowUp() const { return FAlarmeFollowUp; }
    // Rebuilds the granted lines for Info.Modulo and Info.Codigo_Usuario,
    // and sets Info.SysAdmin to whether the user is suite supervisor.
    void Atualizar();
    // Forgets the granted lines (a change of user).
    void Limpar();

    // The user holds the key (any case).
    bool ConferirChave(const QString &xChave) const;
    // The first key of a ";" list that the user holds, trimmed; "" when none.
    QString ConferirChaves(const QString &xChaves) const;
    // The user holds at least one key of a ";" list.
    bool Conferir(const QString &xChaves) const override;
    // The condition, when the user holds the key; false otherwise.
    bool Acesso(const QString &xChave, bool Condicao) const;

    // Whether another user (by login name) holds a key in a module, from
    // the database, decided exactly as for the logged-in user. False for a
    // user who is not active ("N") or whose rows fail their checks. A suite
    // supervisor (by stored right) passes every key of every module, also
    // keys no catalogue of this program lists.
    bool AcessosUsuario(const QString &xChave, const QString &xNome, const QString &xModulo);
    bool ConferirAcessoOutroModulo(const QString &xChave, const QString &xNome, const QString &xModulo) override;

    // Appends the module's catalogue lines to the list.
    void Exportar(QStringList &ObjLista, const QString &Modulo);
    // Shows the granted and not granted keys of this module.
    void AcessosDisponiveis();

    // The granted lines: this module's in catalogue order, then the granted
    // common tools of the administration module.
    const QStringList &Lista() const { return FListaTx; }
    QString Chave(int iPosicao) const;
    int Numero(int iPosicao) const;
    QString Descricao(int iPosicao) const;

    // Set by the login window when a logon succeeds.
    bool Retorno = false;

    // The merged digits of one module, by position (slot 0 unused).
    using TDigitos = std::array<int, 256>;

private:
    void DefinirLista(const QStringList &linhas);

    QStringList FListaTx;
    bool FAlarmeFollowUp = false;
    QSet<QString> FChaves;   // upper-case keys of FListaTx
};

// The program's one rights component.
TConfAcessos &ConfAcessos1();

// Module code of the administration module, whose rows hold the common
// tools and the suite supervisor.
inline const QString ModuloAdministracao = QStringLiteral("UVEZ");
