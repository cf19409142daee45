#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TConjuntoDados;

// The user parameters of a layout: the "UserPar" lines of its PARAMETROS
// text become a one-row in-memory table whose fields the layout reads,
// after the clerk typed the values in the dialog "Parâmetros do Relatório
// do Usuário" when at least one parameter is visible.

// How a parameter is edited, and so the type of its field.
enum class TEditorParametro {
    Nenhum,    // a type letter the program does not know: no field
    Texto,     // C below 256: text of that size
    Memo,      // C of 256 or more: memo
    Data,      // D: date and time
    Logico,    // L: "S" or "N"
    Inteiro,   // M or N without decimals
    Moeda,     // M or N with decimals: floating point
};

// One row of the dialog: the parameter, its editor and its value.
struct TLinhaParametroUsuario
{
    QString Nome;        // the field's name (the row's hint)
    QString Descricao;   // the row's caption
    QString Tipo;
    TEditorParametro Editor = TEditorParametro::Nenhum;
    int Tamanho = 0;
    int Decimais = 0;
    QString Formato;     // the currency editor's display format (",0.00")
    bool Visivel = true;
    QVariant Valor;      // QString, QDate, "S"/"N", int or double by editor
};

// Rebuilds Tabela (closed, its fields removed) with one field per parameter
// of the "UserPar" lines of Param and one record with the values, asking
// the clerk (IJanelasImpressao::ParametrosUsuario, JanelasImpressao.h) unless LoadOnly or no parameter is visible. False when the
// clerk cancelled: the table then stays closed and without fields, as it
// does for a text without parameters (which gives true). Throws
// EKoltErro for a parameter whose type letter is not C, D, L, M or N
// (nothing is printed then).
bool ProcessaParametros(const QStringList &Param, TConjuntoDados &Tabela, bool LoadOnly);

// The type, size, decimals and starting value of a parameter: from its
// variable of UVE_VARIAVEIS (running module, current competence) when it
// names one, else by its type and default.
void LerVariaveis(QString &ANomeVariavel, QString &AValorDefault, int &ADecimais, int &ATamanho, QString &AValor,
                  QString &ATipo);

// Adds the row of one parameter, its editor chosen by type and its value
// converted for that editor.
void MontarParametros(QList<TLinhaParametroUsuario> &linhas, const QString &ATipo, const QString &ADescricao, bool Visivel,
                      int ATamanho, int ADecimais, const QString &AValor, const QString &ANomeParam);
