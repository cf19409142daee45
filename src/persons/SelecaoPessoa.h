#pragma once

#include "CondicaoSQL.h"

#include <QString>
#include <QStringList>

class TConjuntoDados;

// The search rules of the person picker (TF_Seleciona_Pessoa): which
// condition each field choice puts on ROJ_PESSOA, the person query, and
// the document a person is shown with.

// The field choices, in the order the window offers them.
enum class TCampoSelecaoPessoa { Codigo = 0, Nome = 1, Documento = 2, Todos = 3 };

// The condition of a search; the value is taken in capitals. The
// component's filter (program text over the aliases p, f, j, e) is added
// to every search unless it is empty or "0=0". A "Código" value that is
// empty or not a number that fits an id gives a message instead (Mensagem
// not empty) and no search should run.
struct TBuscaPessoa
{
    TCondicaoSQL Condicao;
    QString Mensagem;
};
TBuscaPessoa CondicaoSelecaoPessoa(const QString &conexao, TCampoSelecaoPessoa campo, const QString &valor,
                                   const QString &filtro);

// Gives the data set the person query with the condition: CODIGO, NOME,
// TIPO (the kind id as text), NUM_CPF, NUM_RG, NUM_CNPJ, ordered by id.
void DefinirConsultaPessoas(TConjuntoDados &dados, const TCondicaoSQL &condicao);

// The document a person is shown with: the CNPJ when there is one, else
// the CPF, else the RG. Tipo "1" CNPJ, "2" CPF, "3" RG, "0" none (and an
// empty number).
struct TDocumentoPessoa
{
    QString Tipo;
    QString Numero;
};
TDocumentoPessoa DocumentoPrincipal(const QString &cnpj, const QString &cpf, const QString &rg);
// "CNPJ", "CPF", "RG", or "N/I" for any other kind of document.
QString TextoTipoDocumento(const QString &tipo);

// The person kinds by id (ROJ_TP_ENTIDADE), each cut to 30 characters;
// entry 0 is "N/A" unless kind 0 exists.
QStringList TiposDePessoa(const QString &conexao);
// The text of a kind: "Erro" when the kind is not a number, "N/I" when no
// such kind exists.
QString TextoTipoPessoa(const QStringList &tipos, const QString &tipo);
