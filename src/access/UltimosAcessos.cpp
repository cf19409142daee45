/*
 * Lists the newest login session per user, or per module, as a read-only query shown in a grid.
 * The constructor fixes the grouping and declares the fields; Filtrar then turns the caller's
 * choices into a condition, rebuilds the SQL around it and reopens the dataset. When the rows are
 * displayed, data joins codes and names into one text, reading hidden fields that the query brings
 * along for this purpose.
 */
#include "UltimosAcessos.h"

#include <QDateTime>

namespace {

// Doubles as valid SQL that lets every row through and as the marker for "no condition", which
// Condicao and Filtrar recognise by comparing the text.
const QString ultac_SemCondicao = QStringLiteral("(0=0)");

TCampo ultac_Campo(const QString &nome, QMetaType::Type tipo, int tamanho, const QString &rotulo,
                   bool visivel = true)
{
    TCampo campo;
    campo.Nome = nome;
    campo.Tipo = tipo;
    campo.Tamanho = tamanho;
    campo.Rotulo = rotulo;
    campo.Visivel = visivel;
    return campo;
}

// The newest session of each user (or module) among the sessions that pass
// the filter, with its user and module.
QString ultac_SQL(bool porModulo, const QString &filtro)
{
    const QString agrupamento = porModulo ? QStringLiteral("S.MODULO") : QStringLiteral("S.ID_USUARIO");
    // The highest id_sessao stands for the newest session, so ids must grow with time. The left
    // join keeps a session whose module has no row in UVE_MODULOS. Both texts go into one arg
    // call, so a "%2" inside the filter is not replaced.
    return QStringLiteral("select ss.id_usuario, u.nome, u.nome_completo, u.intruso, "
                          " ss.dt_login, ss.modulo, m.nome_modulo "
                          "from (select max(s.id_sessao) id_sessao "
                          "      from UVE_SESSOES s "
                          "      where %1 "
                          "      group by %2) ultima "
                          "  inner join UVE_SESSOES ss on (ss.id_sessao = ultima.id_sessao) "
                          "  inner join UVE_USUARIOS u on (u.codigo_usuario = ss.id_usuario) "
                          "  left join UVE_MODULOS m on (m.modulo = ss.modulo) "
                          "order by ss.id_sessao desc")
        .arg(filtro, agrupamento);
}

} // namespace

TUltimosAcessos::TUltimosAcessos(bool porModulo, QObject *dono)
    : TConjuntoDados(QStringLiteral("qryUsuarios"), dono)
    , FPorModulo(porModulo)
{
    const TCampo modulo = ultac_Campo(QStringLiteral("MODULO"), QMetaType::QString, 4, QStringLiteral("Módulo"));
    if (porModulo)
        AdicionarCampo(modulo);
    AdicionarCampo(ultac_Campo(QStringLiteral("ID_USUARIO"), QMetaType::Int, 0, QStringLiteral("Usuário")));
    AdicionarCampo(ultac_Campo(QStringLiteral("INTRUSO"), QMetaType::QString, 1, QStringLiteral("Ativo")));
    AdicionarCampo(ultac_Campo(QStringLiteral("DT_LOGIN"), QMetaType::QDateTime, 0, QStringLiteral("Data Acesso")));
    if (!porModulo)
        AdicionarCampo(modulo);
    // Not shown as columns, but data looks these three up by name to complete the user and module
    // texts.
    AdicionarCampo(ultac_Campo(QStringLiteral("NOME"), QMetaType::QString, 15, QString(), false));
    AdicionarCampo(ultac_Campo(QStringLiteral("NOME_COMPLETO"), QMetaType::QString, 40, QString(), false));
    AdicionarCampo(ultac_Campo(QStringLiteral("NOME_MODULO"), QMetaType::QString, 40, QString(), false));
}

QString TUltimosAcessos::Condicao(bool exibirInativos, const QString &condicaoFiltro)
{
    QString condicao = ultac_SemCondicao;
    if (!exibirInativos)
        condicao = QStringLiteral(" (u.INTRUSO <> 'I') ");
    if (!condicaoFiltro.trimmed().isEmpty()) {
        // The brackets keep an OR of the caller inside its own term: "A or B" becomes (u.INTRUSO
        // <> 'I') AND (A or B).
        const QString filtro = u'(' + condicaoFiltro + u')';
        condicao = condicao == ultac_SemCondicao ? filtro : condicao + QStringLiteral(" AND ") + filtro;
    }
    return condicao;
}

// The user and session fields can both be used in the condition: it is
// checked in a subquery on the user of each session.
void TUltimosAcessos::Filtrar(bool exibirInativos, const QString &condicaoFiltro)
{
    const QString condicao = Condicao(exibirInativos, condicaoFiltro);
    QString filtro = ultac_SemCondicao;
    // The filter acts before the grouping: if a module's session 90 is of an inactive user and 85
    // of an active one, hiding inactive users yields 85 instead of dropping the module.
    if (condicao != ultac_SemCondicao)
        filtro = QStringLiteral("S.ID_USUARIO = (SELECT U.CODIGO_USUARIO FROM UVE_USUARIOS U "
                                "WHERE U.CODIGO_USUARIO = S.ID_USUARIO AND ")
                 + condicao + u')';
    Fechar();
    DefinirSQL(ultac_SQL(FPorModulo, filtro));
    Abrir();
}

QVariant TUltimosAcessos::data(const QModelIndex &indice, int papel) const
{
    if (papel != Qt::DisplayRole || !indice.isValid())
        return TConjuntoDados::data(indice, papel);
    const QString campo = Campos().value(indice.column()).Nome;
    // Asks the base class for the EditRole value, so the composed display text never feeds back
    // into itself.
    const auto valor = [&](const QString &nome) {
        return TConjuntoDados::data(index(indice.row(), IndiceCampo(nome)), Qt::EditRole).toString().trimmed();
    };
    if (campo == QLatin1String("ID_USUARIO"))
        return valor(QStringLiteral("ID_USUARIO")) + QStringLiteral(" - ") + valor(QStringLiteral("NOME"))
               + QStringLiteral(" - ") + valor(QStringLiteral("NOME_COMPLETO"));
    // Only "I" reads as inactive, the same split Condicao makes; a user in state "S" is shown as
    // "Ativo".
    if (campo == QLatin1String("INTRUSO"))
        return valor(QStringLiteral("INTRUSO")) == QLatin1String("I") ? QStringLiteral("Inativo")
                                                                       : QStringLiteral("Ativo");
    // Without a module name the text ends after the dash, as in "12 - ".
    if (campo == QLatin1String("MODULO"))
        return valor(QStringLiteral("MODULO")) + QStringLiteral(" - ") + valor(QStringLiteral("NOME_MODULO"));
    return TConjuntoDados::data(indice, papel);
}

#include "moc_UltimosAcessos.cpp"
