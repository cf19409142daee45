#pragma once

#include "BancoSQL.h"

#include <QString>
#include <QStringList>

// The rules of the critique of an execution batch's items that stand
// without the run: the parameters it needs, the paid fraction a debt
// should carry, the characters a taxpayer's name may not hold, which items
// a run passes over and what it stores per item.

// The checks of a critique, in their order.
struct TChecagensCritica
{
    bool Fracao = true;            // always
    bool EnderecoEntrega = false;
    bool EnderecoImovel = false;
    bool CpfCnpj = false;
    bool Contribuinte = false;
    bool Situacao = false;
    bool Partes = false;
    // "Somente criticar os registros sem critica e os com problemas
    // (criticados anteriormente)."
    bool SomenteSemCriticaOuComProblemas = true;
};

// What one check found of an item: "S" a problem, "N" clean.
struct TResultadoCritica
{
    bool Fracao = false;
    bool EnderecoEntrega = false;
    bool EnderecoImovel = false;
    bool CpfCnpj = false;
    bool Contribuinte = false;
    bool Situacao = false;
    bool Partes = false;
    QStringList Log;               // one line per finding, in the checks' order

    bool Algum() const { return Fracao || EnderecoEntrega || EnderecoImovel || CpfCnpj || Contribuinte || Situacao || Partes; }
};

// The stored results of an item's last critique (CRIT_ columns; empty:
// never checked).
struct TCriticaAnterior
{
    QString Fracao, EnderecoEntrega, EnderecoImovel, CpfCnpj, Contribuinte, Situacao, Partes;
};

class TCriticaLote
{
public:
    // The delivery-address parameters a run needs (EFENDLOG, EFENDNUM,
    // EFENDBAI, EFENDCID, EFENDEST, EFENDCEP). Refuses (title "Atenção!!!")
    // naming the missing ones as "<EFENDLOG>, <EFENDNUM>".
    static void ConferirParametros();

    // Whether the name holds one of the 37 characters a taxpayer's name in
    // a court petition may not hold.
    static bool CaracteresInvalidos(const QString &nome);

    // The stored and the correct paid fraction are the same to 10 decimals.
    static bool FracoesIguais(double armazenada, double correta);

    // The paid fraction the debt should carry by its agreements (each
    // carnê's paid fraction from PROC_FRACAOPAGA where the database has it,
    // else from its paid instalments; the deductions of KOLT_DEDUCAO where
    // that table exists) and its deductions (FRACAO_REDUZIR of
    // KOLT_DEDUCOES), each fraction x joining as f + x - f·x.
    static double FracaoPorAcordos(int divida, const QString &conexao = AliasPadrao);

    // Whether a run that critiques only unchecked or problematic items
    // passes this one over: the situation check is not ticked and every
    // other ticked check was clean last time.
    static bool Pular(const TChecagensCritica &checagens, const TCriticaAnterior &anterior);

    // Stores the item's log (null when nothing was found) and the result of
    // each ticked check.
    static void Gravar(int item, const TChecagensCritica &checagens, const TResultadoCritica &resultado,
                       const QString &conexao = AliasPadrao);
};
