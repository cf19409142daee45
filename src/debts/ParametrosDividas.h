#pragma once

#include <QString>

// The module parameters that the debt register and the subsystems above it
// (agreements, execution batches) read, declared once: each field says its
// code, module and default, and Ler() reads them all. Read it once per
// action and pass the fields on (see Parametros.h).
struct TParametrosDividas
{
    // FORMCANA of KOLT, default "0": the formula run when an agreement is
    // cancelled; 0 none.
    int FormulaCancelamento = 0;
    // PROC_DAT of KOLT, default "0": the process of a change in the debt
    // register: 0 compulsory, 1 not asked, 2 optional.
    int ProcessoCadastro = 0;
    // QUITLEIL of KOLT, default "-1": the days before an auction after
    // which a debt of the process may no longer be settled; -1 no limit.
    int QuitacaoLeilao = -1;
    // TIPODEV of IPTU, default "0": who answers for a property's debt:
    // "1" the promissory buyer before the owner, any other value the owner
    // first.
    QString TipoDevedor = QStringLiteral("0");

    // FORMEXEC of KOLT, default "0": the formula that brings debts in
    // execution to date; 0 the updater's own choice.
    int FormulaExecucao = 0;
    // FORMDED of KOLT, default "0": the formula of a debt's deductions.
    int FormulaDeducao = 0;
    // FOLHAINI of KOLT, default "2": the first page of a debt book.
    int FolhaInicial = 2;
    // NUMLIVOB of KOLT, default "0": the book number at inscription: 0
    // always, 1 never, 2 optional.
    int NumeroLivroInscricao = 0;
    // INSDEVCC of KOLT, default "0": whose debtor an inscription takes: 0
    // chosen (the carnê's first), 1 chosen (the register's first), 2 always
    // the carnê's, 3 always the register's.
    int DevedorInscricao = 0;

    // TIPODEV is "1".
    bool CompromissarioPrimeiro() const { return TipoDevedor == QLatin1String("1"); }

    static TParametrosDividas Ler();
};

// What a cancelled agreement asks, read once per batch (LidoNoLote): a run
// that cancels thousands reads the parameter and the catalogue once, and
// the next run reads a clerk's change again.
// The database has the procedure PROC_FRACAOPAGA, which gives an
// agreement carnê's paid fraction.
bool ExisteProcedimentoFracaoPaga();
// FORMCANA: the module's agreement-cancellation formula; 0 none.
int CodigoFormulaCancelamento();
// The cancellation formula runs after an agreement's cancellation and
// stands in for the recomputation of the paid fractions: FORMCANA is above
// 0 and the database has no PROC_FRACAOPAGA.
bool FormulaCancelamentoAcordo();
