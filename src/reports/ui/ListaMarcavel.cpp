/*
 * Narrows the data set's item flags to the permitted tick cells, and writes single values through
 * a full edit and post.
 */
#include "ListaMarcavel.h"

#include <QModelIndex>

TListaMarcavel::TListaMarcavel(const QString &nome, QObject *dono)
    : TConjuntoDados(nome, dono)
{
}

void TListaMarcavel::DefinirEditaveis(const QStringList &colunas, TPermite permite)
{
    FEditaveis = colunas;
    FPermite = std::move(permite);
}

Qt::ItemFlags TListaMarcavel::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags resultado = TConjuntoDados::flags(indice);
    if (!indice.isValid() || indice.column() >= Campos().size())
        return resultado;
    const QString coluna = Campos().at(indice.column()).Nome;
    // Column names compare without regard to case. Without a rule, all rows of the named columns
    // are open.
    const bool editavel = FEditaveis.contains(coluna, Qt::CaseInsensitive)
                          && (!FPermite || FPermite(indice.row(), coluna));
    if (!editavel)
        resultado &= ~Qt::ItemIsEditable;
    return resultado;
}

void TListaMarcavel::Escrever(int linha, const QString &campo, const QVariant &valor)
{
    // A tick the grid wrote is posted first.
    if (Estado() != TEstadoDados::Navegacao)
        Gravar();
    if (Linha() != linha)
        IrPara(linha);
    // Editing acts on the current row, hence the move before it; that row stays current
    // afterwards.
    Editar();
    DefinirValor(campo, valor);
    Gravar();
}
