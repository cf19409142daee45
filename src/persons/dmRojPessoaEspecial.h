#pragma once

#include <QString>

// The SQL of the special code (ROJ_PESSOA.CD_ESPECIAL): the duplicate
// check, the look-up, the next free code and the write.
class TdmRojPessoaEspecial
{
public:
    // The duplicate text of the first other person with this code.
    QString CdEspecialExiste(int idPessoa, const QString &cdEspecial);
    // The person of the code; -1 when none, or when it is already a
    // taxpayer.
    static int GetIdPessoa(const QString &cdEspecial);
    // One more than the largest code made only of digits (blanks around
    // allowed), as decimal text; "0" when there is none. Nothing is
    // reserved: the duplicate check refuses a second person with it.
    static QString getCdEspecial();
    // Writes the trimmed code into the person row.
    QString InsUpdPessoaEspecial(int idPessoa, const QString &cdEspecial, bool edicao);
};
