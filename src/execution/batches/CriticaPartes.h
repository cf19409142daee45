#pragma once

#include "BancoSQL.h"
#include "ConsultaPartes.h"

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

// The check of the parties of a batch item for an electronic filing: each
// person the process would name needs a full identification and address;
// a blocked person and a minor are pointed out; the clerk may remove
// persons, so that pre-filing leaves them out.

// What the check of one item found.
enum TCriticaPartes
{
    cpNenhum = 0,          // nothing to report
    cpSomenteAviso = 1,    // warnings only (a minor)
    cpCritica = 2,         // problems
};

// A person of the persons list, the detail of a listed item.
struct TPessoaCritica
{
    int Item = 0;
    int IdPessoa = 0;
    QString NomeRazao;
    QString DsCritica;       // "Motivo da Crítica"
    bool Bloqueado = false;
    bool Removido = false;   // "Remover Pessoa" ticked
    bool Removida = false;   // removed earlier and kept so
    int TpPessoa = 0;        // 0 principal, 1 other party
    int Cor = 0;             // 0 correct, 1 warning, 2 problem
    bool Ocultar = false;    // needs no attention: not shown
};

struct TResultadoCriticaPartes
{
    TCriticaPartes Resultado = cpNenhum;
    QString Log;                      // one line per finding, each ended by a line break
    QList<TPessoaCritica> Pessoas;
    bool PrincipalRemovido = false;   // the principal was removed: the debt's CPF/CNPJ finding goes with him
};

class TCriticaPartesItem
{
public:
    // The check of an item over the persons the party query gave. hoje is
    // the server's date (a minor was born after it less 18 years);
    // somenteSemCritica keeps earlier removals (and leaves those persons
    // out of the count); checarDocumento asks for the CPF/CNPJ.
    static TResultadoCriticaPartes Avaliar(int item, const QList<TPessoaParte> &pessoas, const QDate &hoje,
                                           bool somenteSemCritica, bool checarDocumento);

    // The required fields the person lacks, ", "-joined; empty when none.
    static QString CamposFaltando(const TPessoaParte &pessoa, bool checarDocumento);

    // Records the persons the party query gave each item (item, persons)
    // in ZEQ_CRITICA_PESSOA anew, in the caller's unit, a statement per
    // group; somenteSemCritica keeps earlier removals.
    static void Gravar(const QList<std::pair<int, QList<TPessoaParte>>> &itens, bool somenteSemCritica,
                       const QString &conexao = AliasPadrao);

    // Ticks "Remover Pessoa" for the person among the item's persons: a
    // blocked person is left unticked (false); the last person neither
    // removed nor blocked is refused (ERecusa, title "Remover Pessoa").
    static bool MarcarRemocao(QList<TPessoaCritica> &pessoasDoItem, int pessoa);

    // "Selecionar e Remover Pessoas": ticks every shown person that is not
    // blocked, has a problem and is not the principal, in an item of more
    // than one person. Returns how many were ticked.
    static int MarcarComProblema(QList<TPessoaCritica> &pessoas);

    // "Pessoas Selecionadas": each ticked person is kept out of the item's
    // process (REMOVIDA = 1), all in one unit.
    static void RemoverMarcadas(const QList<TPessoaCritica> &pessoas, const QString &conexao = AliasPadrao);
};
