#pragma once

#include "ProcessoOcorrencia.h"

#include <QList>
#include <QString>

class TContribuinte;
class TConjuntoDados;

// A postal code the clerk typed for a street of the street register that
// had none.
struct TCepLogradouro
{
    int IdLogra = 0;
    QString CEP;
};

// What the register's "&Salvar" writes, once the clerk answered every
// question: the taxpayer (with its person and addresses), the occurrence of
// an edit, and the side rows that follow the person.
struct TGravacaoContribuinte
{
    TContribuinte *Contribuinte = nullptr;
    // An edit records the process the clerk gave (subject 261, module ROJ).
    bool Edicao = false;
    TInfoOcorrencia Processo;
    // The finance module is there: a creditor changed here goes back to
    // "no pending operation".
    bool TemSup = false;
    QList<TCepLogradouro> CepsLogradouro;
    // The code as the clerk typed it, for the duplicate message.
    QString CodigoDigitado;
};

// Writes it all as one unit of work on AliasPadrao: the occurrence, the
// taxpayer's save, the creditor's operation, the typed postal codes and the
// cemetery requester names. Any failure undoes everything, so an occurrence
// never tells of a change that did not happen. Answers the text the clerk
// reads ("Erro ao Salvar alterações no Banco de Dados..."), empty when all
// was stored; a failure of the occurrence or the side rows is thrown.
QString GravarContribuinte(const TGravacaoContribuinte &gravacao);

// The rows that tie a person to properties, businesses, protocol processes
// and public-price guides (only the tables present), with the columns
// ORIGEM, ORDEM, CHAVE and DESCRICAO: what a rename of a person without
// document may wrongly carry to a namesake. Null when no table is there.
TConjuntoDados *VinculosPessoaSemDocumento(int idPessoa, QObject *dono);

// The notice over those rows, naming the new name.
QString AvisoVinculosPessoaSemDocumento(const QString &novoNome);
