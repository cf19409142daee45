#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The rules of the user-parameter editor (TF_EditParam): the "UserPar"
// lines of a layout's PARAMETROS as rows with a position, and back. A line
// written here has seven fields: name, description, variable, type, size,
// decimals and default (empty when a variable gives the value); the fields
// after those are neither read nor written.

struct TParametroEditor
{
    int Ordem = 0;          // position from 1; gaps stay after a removal
    QString NomeInterno;    // "UserPar" + a number, kept for the parameter's life
    QString Nome;
    QString Descricao;
    QString Variavel;
    QString Tipo;           // C, D, M, N or L
    QString Tamanho;        // integer text, or empty
    QString Decimais;       // integer text, or empty
    QString Padrao;
};

class TEditorParametros
{
public:
    // Takes the lines whose first seven characters are "UserPar".
    void Carregar(const QStringList &AParam);
    // One line per row in position order.
    QStringList Resultado() const;

    // Rows in position order.
    const QList<TParametroEditor> &Linhas() const { return FLinhas; }
    int Quantidade() const { return int(FLinhas.size()); }

    // A new row at the end ("UserPar" + the greatest number of the internal
    // names + 1), empty otherwise; gives its index.
    int Novo();
    // Every rule the row breaks, one message each; empty when it may be saved.
    static QStringList Validar(const TParametroEditor &p);
    // Stores the row at the index (after Validar). "L" keeps size 1.
    void Salvar(int indice, TParametroEditor p);
    void Excluir(int indice);
    // Swap the row with the one above or below through position 0; false
    // when it is first or last. Give the row's new index in indice.
    bool Subir(int &indice);
    bool Descer(int &indice);

private:
    bool Trocar(int &indice, int alvo);
    void Ordenar();

    QList<TParametroEditor> FLinhas;
};

// The variables offered to a parameter: first an empty code "<Sem
// Variável>", then the distinct codes and descriptions of the module's
// variables of UVE_VARIAVEIS.
QList<QPair<QString, QString>> VariaveisParaParametros(const QString &modulo);
