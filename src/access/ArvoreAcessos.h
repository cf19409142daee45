#pragma once

#include "Excecoes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

// The three trees of the access manager (groups, users, modules), read as
// flat lists of rows: every level-0 row (the entity) is followed by its two
// level-1 folder rows, each folder by its level-2 items.
//
// What the logged-in administrator sees is his scope: a suite supervisor
// (key UVE_USERS_SUPER) sees everything; anyone else only the modules he
// supervises through his own rights row (position 200 = "1"; rights given
// through groups do not count here).

// A refusal of the access manager: an action outside the administrator's
// scope. Mensagem() is the text the clerk sees.
class EGerenciadorAcessos : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// What the logged-in administrator may see and change.
struct TEscopoAcessos
{
    int Usuario = 0;
    bool AcessoTotal = false;
    QSet<QString> Supervisionados;   // module codes, upper case

    // The module is within the scope.
    bool Alcanca(const QString &modulo) const;
};

// The scope of a user: acessoTotal as the rights component answered for
// UVE_USERS_SUPER; the supervised modules from the user's own rows.
TEscopoAcessos LerEscopoAcessos(int usuario, bool acessoTotal);

// One row of a tree.
//   Nivel 0, 1 or 2.
//   Id: group or user code; -1 and -2 for the first and second folder;
//       null where the entity has no number (modules).
//   Extra: groups tree: ACESSO (0/1; on the "Usuários" folder 1 when the
//       administrator may change the group's members; on module rows 1);
//       users and modules trees: the user's status letter on user rows,
//       null elsewhere.
struct TLinhaArvore
{
    int Nivel = 0;
    QVariant Id;
    QString Nome;
    QString Descricao;
    QVariant Extra;

    bool operator==(const TLinhaArvore &outra) const = default;
};

// Folder identifiers of the tree rows.
inline constexpr int IdPrimeiraPasta = -1;
inline constexpr int IdSegundaPasta = -2;

// The groups tree. pesquisa (when not blank) keeps the groups whose name or
// description contains it, as typed.
QList<TLinhaArvore> ArvoreGrupos(const TEscopoAcessos &escopo, const QString &pesquisa);
// The users tree: every account, support accounts included (nobody is set
// apart by his name), and, unless incluirInativos, without inactive users
// ("I"). A whole number
// searches the user code or staff number; other texts the login or the
// full name.
QList<TLinhaArvore> ArvoreUsuarios(const TEscopoAcessos &escopo, const QString &pesquisa, bool incluirInativos);
// The modules tree, modules in scope only; pesquisa searches the code or
// the name.
QList<TLinhaArvore> ArvoreModulos(const TEscopoAcessos &escopo, const QString &pesquisa);

// The status text of a status letter: "Ativo", "Bloqueado", "Bloqueado
// pelo RH", "Inativo" for any other letter.
QString GetIntruso(const QString &intruso);

// How a user node is drawn by its status letter.
enum class TSituacaoUsuario { Ativo, Bloqueado, Inativo };
TSituacaoUsuario SituacaoUsuario(const QString &intruso);

// The administrator may add and remove members of the group: suite
// supervisor, or every module row of the group whose module exists is in
// scope.
bool PodeGerirMembros(const TEscopoAcessos &escopo, int grupo);

// Some group has a rights row for the module.
bool ExisteGrupoDoModulo(const QString &modulo);

// Users linked to an employee and still without a document number receive
// the digits of the employee's CPF (first 14 characters of C031).
void PreencherDocumentosFuncionarios();
