#pragma once

#include "ConjuntoDados.h"

#include <QString>
#include <QStringList>

#include <functional>

// A field list of the user reports shown in the program's grid with tick
// boxes the clerk turns over (TGradeKolt::TEstiloColuna::MarcacaoEditavel):
// only the named tick columns take input, each row's cell only where the
// rule allows it ("Dados Associados" only for a field with a description
// elsewhere); every other cell is read-only. The window follows the ticks
// through dataChanged.
class TListaMarcavel : public TConjuntoDados
{
public:
    using TPermite = std::function<bool(int linha, const QString &coluna)>;

    explicit TListaMarcavel(const QString &nome, QObject *dono = nullptr);

    void DefinirEditaveis(const QStringList &colunas, TPermite permite = {});

    Qt::ItemFlags flags(const QModelIndex &indice) const override;

    // Writes a value into a row and posts it, as the window fills the
    // list or follows a tick.
    void Escrever(int linha, const QString &campo, const QVariant &valor);

private:
    QStringList FEditaveis;
    TPermite FPermite;
};
