#pragma once

#include <QString>

// The return of debts to their origin module in batch ("Voltar ao Módulo de
// Origem em Lote"): which debts it lists. The return itself is
// TdmAcoesDivida::VoltarAoModuloOrigem in batch mode.
class TVoltaOrigemLote
{
public:
    // Open, without agreement, not filed, nothing paid; joined with the
    // composer's condition (empty: every such debt). The alias of the
    // register's table is "A".
    static QString Condicao(const QString &filtro);
    // The keys of the window's menu row, any of which opens it; its run
    // asks the same.
    static QString Chaves() { return QStringLiteral("UVE_USERS_SUPER;KOLT_GERE_ATORI"); }
};
