#pragma once

#include "ConjuntoDados.h"

#include <QString>

// The list of the last accesses: from the login-session registry
// (UVE_SESSOES), the newest session of each user or of each module, the
// newest first. Only the sessions that pass the condition count when the
// newest one is chosen, so a filter on the login date shows the latest
// login inside that period.
//
// Fields: ID_USUARIO (shown as code - login - full name), NOME,
// NOME_COMPLETO, INTRUSO (shown "Inativo" for "I", "Ativo" otherwise),
// DT_LOGIN, MODULO (shown as code - module name), NOME_MODULO; NOME,
// NOME_COMPLETO and NOME_MODULO are hidden. By module the MODULO column
// comes first.
class TUltimosAcessos : public TConjuntoDados
{
    Q_OBJECT

public:
    explicit TUltimosAcessos(bool porModulo, QObject *dono = nullptr);

    bool PorModulo() const { return FPorModulo; }

    // The condition on users and sessions: the inactive users left out
    // unless exibirInativos, and the filter composer's condition (SQL
    // written by the composer over u.* and s.* columns) when there is one.
    // "(0=0)" when nothing limits the list.
    static QString Condicao(bool exibirInativos, const QString &condicaoFiltro);

    // Reopens the list under the condition.
    void Filtrar(bool exibirInativos, const QString &condicaoFiltro);

    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;

private:
    bool FPorModulo;
};
