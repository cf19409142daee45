#pragma once

#include "CriticaLote.h"
#include "CriticaPartes.h"

#include <QList>
#include <QString>

class IControleProgresso;

// A listed row of a critique: an item with findings.
struct TLinhaCritica
{
    int Item = 0;
    int Divida = 0;
    QString Inscricao;
    QString Ano;
    QString Ida;
    TDadosCritica Dados;
    TResultadoCritica Resultado;
    bool FracaoCorrigida = false;
};

// What "Corrigir Fração" did: the fractions written, and the rows passed
// over because their correct fraction is 1 (a settled agreement that was
// cancelled, to be reactivated instead).
struct TCorrecaoFracoes
{
    int Alterados = 0;
    int Quitados = 0;
    QList<int> Mudadas;   // debts whose fraction changed since the critique read it: left as they are
};

// The counters of a run, one per check, and the items with findings.
struct TContadoresCritica
{
    int Total = 0;
    int Pendencias = 0;
    int Fracao = 0;
    int EnderecoEntrega = 0;
    int EnderecoImovel = 0;
    int CpfCnpj = 0;
    int Contribuinte = 0;
    int Situacao = 0;
    int Partes = 0;
};

struct TFimCritica
{
    QList<TLinhaCritica> Linhas;
    QList<TPessoaCritica> Pessoas;   // the persons of the listed items
    TContadoresCritica Contadores;
    bool Interrompido = false;
    QString Opcoes;   // "Opções de Crítica utilizadas: ...", for the audit line of pre-filing
};

// How a run ends for the clerk: whether pre-filing opens, and the message.
struct TDecisaoCritica
{
    bool PreAjuizar = false;
    QString Mensagem;   // empty for an interrupted run
};

// The critique run over a batch's items in chunks of one unit each, the
// chunks cut in the order of the items' debts (their keys) and each
// chunk's items taken in the order of the item list: the chunk's debts
// brought to date together (unless APENEXEC says the program only files),
// each item checked, and the chunk's results stored together at its end,
// so a stop after an item keeps the items critiqued so far. The run reads
// the stop request of the progress after each item.
// The parties are read with the address option UTMSENPE.
class TExecucaoCritica
{
public:
    // Items per unit of work: each chunk's debts are brought to date
    // together and its results written at its end; a stop keeps the chunks
    // confirmed before it and the items of the chunk under way done before
    // it. A batch's debts lie all over the debt table: a chunk of the item
    // list would update rows on nearly every page of the debts and their
    // instalments, and every commit would write those pages again (and the
    // engine clean their old versions again); a chunk of neighbouring keys
    // updates pages of its own.
    static constexpr int ItensPorConfirmacao = 5000;

    // Refuses missing parameters before anything runs; a failing debt update
    // ("Pré-ajuizamento não realizado. Erro na atualização da dívida!") or
    // address query ends the run with its refusal.
    static TFimCritica Executar(int lote, const TChecagensCritica &checagens, IControleProgresso *progresso);

    // The paid fraction the debt should carry: by the module's formula
    // FORMCANA (its T_FRACAO for I_REFDIVIDA) where it is set and the
    // database has no PROC_FRACAOPAGA, else by its agreements and deductions.
    static double FracaoCorreta(int divida);
    static double FracaoCorreta(int divida, const TRegrasFracao &regras);

    // Writes the correct fraction into D038 of the rows with a fraction
    // finding not yet corrected, in one unit, and marks them corrected with
    // their item's CRIT_FRACAO "N"; a correct fraction of exactly 1 is never
    // written, only counted. A debt whose stored fraction another clerk
    // changed since the critique read it is left as it is (Mudadas).
    static TCorrecaoFracoes CorrigirFracoes(QList<TLinhaCritica *> linhas);

    // The end of a run: with CARACESP "S" the rows whose only finding is
    // the taxpayer name's characters leave the decision, and so do the rows
    // whose only finding is a warning of the parties (a minor); no row left opens
    // pre-filing ("Não há inscrições criticadas..."), saying ", ou somente
    // inscrições com alertas" when rows were left out; otherwise the times
    // alone. tempos is "Início: %s - Fim: %s = %s" filled in.
    static TDecisaoCritica Decidir(const TFimCritica &fim, bool caracteresEspeciais, const QString &tempos);

    // "Opções de Crítica utilizadas: " and the captions of the ticked checks.
    static QString TextoOpcoes(const TChecagensCritica &checagens);
};
