#pragma once

#include "ArvoreAcessos.h"

#include <QList>
#include <QString>

// What the access manager changes besides the rights themselves: groups,
// the modules registered in a group or a user, the members of a group and
// the status of a user. Every change is written at once, each in its own
// transaction with its audit line (the deletion of a group leaves none).

// A row of the module lists of the manager's pages. Acesso is 1 when the
// administrator may add or remove it (drawn bold for a non-supervisor).
struct TModuloPagina
{
    QString Modulo;
    QString Descricao;
    int Acesso = 0;

    bool operator==(const TModuloPagina &outro) const = default;
};

// A row of the user lists.
struct TUsuarioPagina
{
    int Codigo = 0;
    QString Usuario;
    QString NomeCompleto;

    bool operator==(const TUsuarioPagina &outro) const = default;
};

// The group's modules that exist in UVE_MODULOS, and the modules it lacks.
QList<TModuloPagina> ModulosDoGrupo(const TEscopoAcessos &escopo, int grupo);
QList<TModuloPagina> ModulosDisponiveisGrupo(const TEscopoAcessos &escopo, int grupo);
// The group's members and the users that are not, inactive users left out.
QList<TUsuarioPagina> UsuariosDoGrupo(int grupo);
QList<TUsuarioPagina> UsuariosDisponiveisGrupo(int grupo);
// The user's modules that exist in UVE_MODULOS (Acesso 1 for a supervisor,
// or where that row makes the user supervisor of the module), and the
// modules he lacks (Acesso 1 only for a supervisor).
QList<TModuloPagina> ModulosDoUsuario(const TEscopoAcessos &escopo, int usuario);
QList<TModuloPagina> ModulosDisponiveisUsuario(const TEscopoAcessos &escopo, int usuario);

// The actions of the menus and pages, each checked against the scope of the
// logged-in administrator.
class TAcoesAcessos
{
public:
    explicit TAcoesAcessos(const TEscopoAcessos &escopo);

    // Deletes the group with its rights rows and memberships (suite
    // supervisor only). No audit line.
    void ExcluirGrupo(int grupo);

    // Registers a module in the group with every position "0"; a module
    // outside the scope is skipped (false).
    bool AdicionarModuloGrupo(int grupo, const QString &modulo);
    bool RemoverModuloGrupo(int grupo, const QString &modulo);

    // Members: allowed when PodeGerirMembros (EGerenciadorAcessos
    // otherwise).
    void AdicionarUsuarioGrupo(int grupo, int usuario);
    void RemoverUsuarioGrupo(int grupo, int usuario);

    // A user's modules (suite supervisor only: the users tree is his).
    void AdicionarModuloUsuario(int usuario, const QString &modulo);
    void RemoverModuloUsuario(int usuario, const QString &modulo);

    // The status actions of the users tree, by the menu entry's Tag.
    enum TAcaoEstado { aeInativar = 0, aeReativar = 1, aeDesbloquear = 2 };
    // "Inativar", "Reativar", "Desbloquear".
    static QString Verbo(TAcaoEstado acao);
    // Writes "I" (inactivate) or "N" and the row's integrity value over the
    // columns the login checks; audits "Inativou o usuário LOGIN", ...
    // (suite supervisor only).
    void MudarEstadoUsuario(int usuario, TAcaoEstado acao);

    const TEscopoAcessos &Escopo() const { return FEscopo; }

private:
    void ExigirAcessoTotal() const;

    TEscopoAcessos FEscopo;
};

// The group's name and the user's login, trimmed; empty when missing.
QString NomeDoGrupo(int grupo);
QString LoginDoUsuario(int usuario);
