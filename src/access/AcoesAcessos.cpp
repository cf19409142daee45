/*
 * Feeds the pages that register modules and members in groups and users, and writes those changes
 * to the database. Each list function runs one query and turns its rows into page rows; module
 * rows also carry a flag telling whether the administrator may act on them. The TAcoesAcessos
 * methods follow one course: check the scope, open a transaction, write with bound parameters,
 * audit, then confirm, except that ExcluirGrupo does not audit. Rights and membership rows are
 * inserted with a CRC over their own columns, so whoever changes those columns must also renew the
 * CRC.
 */
#include "AcoesAcessos.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Criptografia.h"
#include "Excecoes.h"
#include "FactoryUsuario.h"

namespace {

// Counted from 1 in the acessos string, so the character sits at index 199. It lies within the 255
// positions of a new rights row, which therefore starts without supervision.
constexpr int aca_PosicaoSupervisorModulo = 200;
constexpr int aca_TamanhoAcessos = 255;

// Trims both ends, so it suits names and module codes only. The acessos string must not be read
// through it, because a lost leading blank would shift every position.
QString aca_Texto(const TConsulta &c, int coluna)
{
    return c.Valor(coluna).toString().trimmed();
}

// Module rows (MODULO, NOME_MODULO) with Acesso by the scope.
QList<TModuloPagina> aca_LerModulos(TConsulta &c, const TEscopoAcessos &escopo)
{
    QList<TModuloPagina> modulos;
    // The query must already be executed, with the module and its name as columns 0 and 1. The
    // loop reads the cursor to its end and keeps the order of the query.
    while (c.Proximo()) {
        const QString modulo = aca_Texto(c, 0);
        modulos.append({modulo, aca_Texto(c, 1), escopo.Alcanca(modulo) ? 1 : 0});
    }
    return modulos;
}

QList<TUsuarioPagina> aca_LerUsuarios(TConsulta &c)
{
    // Columns are taken by position: code, login, full name. A query handed to this function must
    // select them in that order.
    QList<TUsuarioPagina> usuarios;
    while (c.Proximo())
        usuarios.append({c.Valor(0).toInt(), aca_Texto(c, 1), aca_Texto(c, 2)});
    return usuarios;
}

// A new rights row: every position "0", not blocked, with its integrity
// value over the columns the rights component checks.
void aca_InserirDireitos(const QString &tabela, int codigo, const QString &modulo)
{
    const QString acessos(aca_TamanhoAcessos, u'0');
    const QString bloqueado = QStringLiteral("N");
    TConsulta c(AliasPadrao);
    // A table name cannot be a bound parameter, so it is joined into the text. The callers pass
    // fixed names; it must never be built from input.
    c.Preparar(QStringLiteral("insert into ") + tabela +
               QStringLiteral(" (codigo, modulo, acessos, bloqueado, crc) values (:C, :M, :A, :B, :CRC)"));
    c.Vincular(QStringLiteral("C"), codigo);
    c.Vincular(QStringLiteral("M"), modulo);
    c.Vincular(QStringLiteral("A"), acessos);
    c.Vincular(QStringLiteral("B"), bloqueado);
    // The order of the list is part of the value: code, module, positions, blocked. For code 7 and
    // module ABC it is "7", "ABC", the 255 zeros and "N". The same variables are bound above, so
    // the stored columns and the CRC cannot drift apart.
    c.Vincular(QStringLiteral("CRC"), GerarCRC({QString::number(codigo), modulo, acessos, bloqueado}));
    c.Executar();
}

// The column codigo holds a group code in one rights table and a user code in the other. The equal
// column names let one statement serve both.
void aca_ExcluirDireitos(const QString &tabela, int codigo, const QString &modulo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("delete from ") + tabela + QStringLiteral(" where codigo = :C and modulo = :M"));
    c.Vincular(QStringLiteral("C"), codigo);
    c.Vincular(QStringLiteral("M"), modulo);
    c.Executar();
}

// The statement must select the name first and use the marker :C. A code without a row and a blank
// name both give an empty text, so a caller cannot tell them apart.
QString aca_NomePorCodigo(const QString &sql, int codigo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    c.Vincular(QStringLiteral("C"), codigo);
    c.Executar();
    return c.Proximo() ? aca_Texto(c, 0) : QString();
}

} // namespace

QString NomeDoGrupo(int grupo)
{
    return aca_NomePorCodigo(QStringLiteral("select nome_grupo from uve_grupo_usuarios where codigo_grupo = :C"), grupo);
}

QString LoginDoUsuario(int usuario)
{
    return aca_NomePorCodigo(QStringLiteral("select nome from uve_usuarios where codigo_usuario = :C"), usuario);
}

// ---- Lists of the pages

QList<TModuloPagina> ModulosDoGrupo(const TEscopoAcessos &escopo, int grupo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select m.modulo, m.nome_modulo from uve_acessos_grupo ag "
                              "join uve_modulos m on (m.modulo = ag.modulo) "
                              "where ag.codigo = :GRUPO order by m.modulo"));
    c.Vincular(QStringLiteral("GRUPO"), grupo);
    c.Executar();
    return aca_LerModulos(c, escopo);
}

QList<TModuloPagina> ModulosDisponiveisGrupo(const TEscopoAcessos &escopo, int grupo)
{
    TConsulta c(AliasPadrao);
    // The group is tested in the join and not in the where. A module without a row for this group
    // then comes back with a null ag.codigo and is kept; testing the group in the where would drop
    // exactly those modules.
    c.Preparar(QStringLiteral("select m.modulo, m.nome_modulo from uve_modulos m "
                              "left join uve_acessos_grupo ag on (ag.modulo = m.modulo and ag.codigo = :GRUPO) "
                              "where ag.codigo is null order by m.modulo"));
    c.Vincular(QStringLiteral("GRUPO"), grupo);
    c.Executar();
    return aca_LerModulos(c, escopo);
}

QList<TUsuarioPagina> UsuariosDoGrupo(int grupo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select u.codigo_usuario, u.nome, u.nome_completo from uve_componentes_grupo cg "
                              "join uve_usuarios u on (u.codigo_usuario = cg.codigo_usuario) "
                              "where cg.codigo_grupo = :GRUPO and u.intruso <> 'I' order by u.nome, u.codigo_usuario"));
    c.Vincular(QStringLiteral("GRUPO"), grupo);
    c.Executar();
    return aca_LerUsuarios(c);
}

QList<TUsuarioPagina> UsuariosDisponiveisGrupo(int grupo)
{
    TConsulta c(AliasPadrao);
    // Membership is matched for this group alone. A user who belongs only to group 5 finds no
    // match when group 3 is asked for, so he is still offered.
    c.Preparar(QStringLiteral(
        "select u.codigo_usuario, u.nome, u.nome_completo from uve_usuarios u "
        "left join uve_componentes_grupo cg on (cg.codigo_usuario = u.codigo_usuario and cg.codigo_grupo = :GRUPO) "
        "where u.intruso <> 'I' and cg.codigo_usuario is null order by u.nome, u.codigo_usuario"));
    c.Vincular(QStringLiteral("GRUPO"), grupo);
    c.Executar();
    return aca_LerUsuarios(c);
}

QList<TModuloPagina> ModulosDoUsuario(const TEscopoAcessos &escopo, int usuario)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select m.modulo, m.nome_modulo, au.acessos from uve_acessos_usuario au "
                              "join uve_modulos m on (m.modulo = au.modulo) "
                              "where au.codigo = :USUARIO order by m.modulo"));
    c.Vincular(QStringLiteral("USUARIO"), usuario);
    c.Executar();
    // Not read through aca_LerModulos, because the flag comes from the listed user's own rights
    // row and not from the modules the administrator supervises.
    QList<TModuloPagina> modulos;
    while (c.Proximo()) {
        // Position 200 is index 199. A text shorter than that makes mid return an empty string,
        // which counts as not supervisor. The value is left untrimmed so that the positions hold.
        const bool supervisor = c.Valor(2).toString().mid(aca_PosicaoSupervisorModulo - 1, 1) == QLatin1String("1");
        modulos.append({aca_Texto(c, 0), aca_Texto(c, 1), escopo.AcessoTotal || supervisor ? 1 : 0});
    }
    return modulos;
}

QList<TModuloPagina> ModulosDisponiveisUsuario(const TEscopoAcessos &escopo, int usuario)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select m.modulo, m.nome_modulo from uve_modulos m "
                              "left join uve_acessos_usuario au on (au.modulo = m.modulo and au.codigo = :USUARIO) "
                              "where au.codigo is null order by m.modulo"));
    c.Vincular(QStringLiteral("USUARIO"), usuario);
    c.Executar();
    // Alcanca is deliberately not asked here: adding a module to a user demands total access, so
    // supervising the module alone still gives 0.
    QList<TModuloPagina> modulos;
    while (c.Proximo())
        modulos.append({aca_Texto(c, 0), aca_Texto(c, 1), escopo.AcessoTotal ? 1 : 0});
    return modulos;
}

// ---- Actions

TAcoesAcessos::TAcoesAcessos(const TEscopoAcessos &escopo)
    : FEscopo(escopo)
{
}

// Throws instead of returning a result, so callers put it first, before a transaction is opened.
// It tests the scope held in FEscopo since construction; rights changed later are not seen by this
// object.
void TAcoesAcessos::ExigirAcessoTotal() const
{
    if (!FEscopo.AcessoTotal)
        throw EGerenciadorAcessos(QStringLiteral("Somente o supervisor do sistema pode executar esta ação."));
}

void TAcoesAcessos::ExcluirGrupo(int grupo)
{
    ExigirAcessoTotal();
    TTransacao transacao(AliasPadrao);
    // The rows that refer to the group go first and the group itself last, so no statement leaves
    // rights or memberships pointing to a deleted group. All three use the same marker, which lets
    // the loop bind them alike.
    const QStringList comandos{
        QStringLiteral("delete from uve_acessos_grupo where codigo = :GRUPO"),
        QStringLiteral("delete from uve_componentes_grupo where codigo_grupo = :GRUPO"),
        QStringLiteral("delete from uve_grupo_usuarios where codigo_grupo = :GRUPO"),
    };
    for (const QString &sql : comandos) {
        TConsulta c(AliasPadrao);
        c.Preparar(sql);
        c.Vincular(QStringLiteral("GRUPO"), grupo);
        c.Executar();
    }
    transacao.Confirmar();
}

bool TAcoesAcessos::AdicionarModuloGrupo(int grupo, const QString &modulo)
{
    // Leaves before the transaction, with nothing written or audited. No exception is thrown, so
    // the caller learns of the skip only from the result.
    if (!FEscopo.Alcanca(modulo))
        return false;
    TTransacao transacao(AliasPadrao);
    aca_InserirDireitos(QStringLiteral("uve_acessos_grupo"), grupo, modulo);
    // Both values go into a single arg call, which replaces the markers in one pass. With chained
    // calls, a module text containing "%2" would itself be replaced.
    TAuditoria().Auditar(QStringLiteral("Adicionou o módulo [%1] ao grupo [%2]").arg(modulo, NomeDoGrupo(grupo)));
    transacao.Confirmar();
    return true;
}

bool TAcoesAcessos::RemoverModuloGrupo(int grupo, const QString &modulo)
{
    if (!FEscopo.Alcanca(modulo))
        return false;
    TTransacao transacao(AliasPadrao);
    aca_ExcluirDireitos(QStringLiteral("uve_acessos_grupo"), grupo, modulo);
    TAuditoria().Auditar(QStringLiteral("Removeu o módulo [%1] do grupo [%2]").arg(modulo, NomeDoGrupo(grupo)));
    transacao.Confirmar();
    return true;
}

void TAcoesAcessos::AdicionarUsuarioGrupo(int grupo, int usuario)
{
    // Stricter than for a single module: the check covers the group's registered modules together,
    // since a new member gains the group as a whole. It reads the database, so it runs before the
    // transaction.
    if (!PodeGerirMembros(FEscopo, grupo))
        throw EGerenciadorAcessos(QStringLiteral("Você não tem acesso de supervisão em todos os módulos do grupo."));
    TTransacao transacao(AliasPadrao);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral(
        "insert into uve_componentes_grupo (codigo_grupo, codigo_usuario, crc) values (:GRUPO, :USUARIO, :CRC)"));
    c.Vincular(QStringLiteral("GRUPO"), grupo);
    c.Vincular(QStringLiteral("USUARIO"), usuario);
    // Group first, then user: group 3 and user 15 give "3", "15". Swapping them would yield the
    // value of another membership.
    c.Vincular(QStringLiteral("CRC"), GerarCRC({QString::number(grupo), QString::number(usuario)}));
    c.Executar();
    TAuditoria().Auditar(
        QStringLiteral("Adicionou o usuário [%1] ao grupo [%2]").arg(LoginDoUsuario(usuario), NomeDoGrupo(grupo)));
    transacao.Confirmar();
}

void TAcoesAcessos::RemoverUsuarioGrupo(int grupo, int usuario)
{
    if (!PodeGerirMembros(FEscopo, grupo))
        throw EGerenciadorAcessos(QStringLiteral("Você não tem acesso de supervisão em todos os módulos do grupo."));
    TTransacao transacao(AliasPadrao);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("delete from uve_componentes_grupo where codigo_grupo = :GRUPO and codigo_usuario = :USUARIO"));
    c.Vincular(QStringLiteral("GRUPO"), grupo);
    c.Vincular(QStringLiteral("USUARIO"), usuario);
    c.Executar();
    // The login and the group name can still be read after the delete, because only the membership
    // row is gone.
    TAuditoria().Auditar(
        QStringLiteral("Removeu o usuário [%1] do grupo [%2]").arg(LoginDoUsuario(usuario), NomeDoGrupo(grupo)));
    transacao.Confirmar();
}

void TAcoesAcessos::AdicionarModuloUsuario(int usuario, const QString &modulo)
{
    ExigirAcessoTotal();
    TTransacao transacao(AliasPadrao);
    aca_InserirDireitos(QStringLiteral("uve_acessos_usuario"), usuario, modulo);
    TAuditoria().Auditar(QStringLiteral("Adicionou o módulo [%1] ao usuário [%2]").arg(modulo, LoginDoUsuario(usuario)));
    transacao.Confirmar();
}

void TAcoesAcessos::RemoverModuloUsuario(int usuario, const QString &modulo)
{
    ExigirAcessoTotal();
    TTransacao transacao(AliasPadrao);
    aca_ExcluirDireitos(QStringLiteral("uve_acessos_usuario"), usuario, modulo);
    TAuditoria().Auditar(QStringLiteral("Removeu o módulo [%1] do usuário [%2]").arg(modulo, LoginDoUsuario(usuario)));
    transacao.Confirmar();
}

QString TAcoesAcessos::Verbo(TAcaoEstado acao)
{
    switch (acao) {
    case aeInativar: return QStringLiteral("Inativar");
    case aeReativar: return QStringLiteral("Reativar");
    case aeDesbloquear: return QStringLiteral("Desbloquear");
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return QString();
}

// The order matters: the new status is written first, then SetCRC renews the integrity value of
// the row, and Confirmar comes last so that both take effect together.
void TAcoesAcessos::MudarEstadoUsuario(int usuario, TAcaoEstado acao)
{
    ExigirAcessoTotal();
    const QString verbo = Verbo(acao);
    TTransacao transacao(AliasPadrao);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("update uve_usuarios set intruso = :INTRUSO where codigo_usuario = :USUARIO"));
    // Reactivating and unblocking store the same "N"; they differ only in the verb that reaches
    // the audit line.
    c.Vincular(QStringLiteral("INTRUSO"), acao == aeInativar ? QStringLiteral("I") : QStringLiteral("N"));
    c.Vincular(QStringLiteral("USUARIO"), usuario);
    // Only the result-shape exception of the one-row update is turned into the message of a
    // missing user. Other exceptions pass through unchanged.
    try {
        c.ExecutarUmaLinha();
    } catch (const EFormaResultado &) {
        throw EGerenciadorAcessos(QStringLiteral("Usuário não encontrado."));
    }
    // The same integrity value the login checks (code, login, full name,
    // password, status).
    TFactoryUsuario().SetCRC(usuario);
    // Makes the past form by replacing the first "ar" with "ou": "Inativar" has it at index 6 and
    // becomes "Inativou", "Desbloquear" at index 9 and becomes "Desbloqueou". A new verb must
    // contain "ar" only as its ending; "Marcar" would turn into "Moucar".
    QString feito = verbo;
    feito.replace(feito.indexOf(QLatin1String("ar")), 2, QStringLiteral("ou"));
    TAuditoria().Auditar(QStringLiteral("%1 o usuário %2").arg(feito, LoginDoUsuario(usuario)));
    transacao.Confirmar();
}
