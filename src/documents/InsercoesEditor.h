#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TConjuntoDados;

// What the template editor's insert menus offer and put into the text.

// Delimiters of the inserted markers.
extern const QString AberturaTag;          // "[["
extern const QString FechamentoTag;        // "]]"
extern const QString AberturaParametro;    // "<<"
extern const QString FechamentoParametro;  // ">>"

// The messages of a menu with nothing to offer.
extern const QString CamposNaoDisponiveis;      // "Campos Não Disponiveis"
extern const QString FuncoesNaoDisponiveis;     // "Funções Não Disponiveis"
extern const QString ParametrosNaoDisponiveis;  // "Parâmetros Não Disponiveis"

// The "Comando" entry's text: a FOR over a variable, to be filled in.
QString ModeloComandoFor();

// A picker line chosen: the text before its first "->" (after the first
// character), trimmed, or the whole line unchanged, between the delimiters.
QString EscolhaDoSeletor(const QString &linha, const QString &abertura, const QString &fechamento);

// "&Campos da Tabela" over dictionary rows (Nome_Campo, Descricao_Campo,
// Tipo_Dado): "NAME->Description" for each row whose kind (modulo 16) is
// neither a formula nor a virtual column.
QStringList LinhasCamposDicionario(const TConjuntoDados &dicionario);
// The function lines of one group ("M" the module's, "G" the general ones)
// of the library's list "group|name|description": name and description
// joined.
QStringList LinhasFuncoes(const QStringList &funcoes, const QString &grupo);
// "Parâmetro": "NAME -> description" for each row of the parameter table.
QStringList LinhasParametros(const TConjuntoDados &parametros);

// A page range as the clerk types it ("1,3,5,8-13"): the pages in order,
// each once. Empty when the text holds anything else.
QList<int> PaginasDoIntervalo(const QString &texto);
