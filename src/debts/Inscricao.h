#pragma once

#include "ProcessoOcorrencia.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

// Inscription: unpaid instalments of a carnê of another tax module, or an
// unpaid traffic fine, become one debt of the register (KOLT_LDIVIDA with
// its KOLT_DETALHE rows); the origin instalments are marked inscribed (11)
// and a carnê left without open instalments goes to "Em Divida Ativa" (8).
//
// Everything runs on the main connection in one unit of work: its own
// transaction, or a savepoint inside the caller's. The inscription number
// (D017) and the certificate number (D056) of the year are drawn under the
// year's named lock (NomeTravaInscricao), and a book slot under the book's
// (LivroDivida.h); both are held until the unit that holds them ends, so
// two workstations inscribing at once never draw the same numbers.
//
// The questions come before: the window asks the inscription date, the
// book and the process, and passes the answers in.

// The results of InscreveDividaParcela and InscreveDividaCarne other than
// a new debt (> 0). Nothing of the debt is left behind by any of them.
namespace ResultadoInscricao {
constexpr int NadaGravado = 0;        // an error, or a process is required and none was given
constexpr int Diverge = -1;           // tribute, debtor, competence or inscription differ
constexpr int ParcelaInvalida = -2;   // an instalment not at 0, 3 or 7
constexpr int CarneInvalido = -3;     // a carnê not at 2, 3, 4 or 8
constexpr int ListaVazia = -4;
constexpr int SemDevedor = -6;        // none found, or every candidate blocked
} // namespace ResultadoInscricao

// Which debtor to take (module parameter INSDEVCC, read by the caller):
// 0 and 2 the carnê's, 1 and 3 the register's when they differ.
namespace OrigemDevedorInscricao {
constexpr int Carne = 0;
constexpr int Cadastro = 1;
} // namespace OrigemDevedorInscricao

// The parameters an inscription reads: a batch reads them once and passes
// them to every call; a call without them reads them itself.
struct TParametrosInscricao
{
    bool ExigeProcesso = false;           // KOLT INFPD031 "S": no process, nothing written
    bool CompromissarioPrimeiro = false;  // IPTU TIPODEV 1: the promissory buyer before the owner
    QString TributoMulta;                 // WEXL TRIB_PAR: the tribute of a fine's debt

    static TParametrosInscricao Ler();
};

// The name of the lock held over the inscription numbers of a year.
QString NomeTravaInscricao(const QString &ano);

// The inscription numbers of a batch that inscribes many debts in one
// transaction: Travar takes the lock of the server's year in that
// transaction, before the batch's first debt, so that it is held until the
// batch commits or rolls back (not by a debt's unit, which could let it go
// when undone). The highest numbers of the year are then read once and
// counted on in memory, a debt's numbers kept only once its unit is
// confirmed: a debt undone leaves no gap (one undone with a unit around it
// after its own was confirmed leaves a gap at worst, never a repeat). A debt of another year (the run
// went past midnight of the year's last day) draws its numbers as alone.
// Give it to every inscription of the batch, and only inside the
// transaction that took the lock.
class TNumeracaoInscricao
{
public:
    static TNumeracaoInscricao Travar();

    const QString &Ano() const { return FAno; }
    // The highest number of the year in the column (D017 or D056),
    // read on first use.
    int Ultimo(const QString &coluna);
    void Usar(const QString &coluna, int numero);

private:
    QString FAno;
    int FInscricao = -1;   // -1: not read yet
    int FCertidao = -1;
};

// The open instalments of a batch's carnês of one module, for a batch that
// inscribes them one by one: the carnê asked and the next ones of the list
// not read yet are read together, their instalments, their carnês' columns
// and tax shares in one statement each for a slice of carnês
// (ListaChaves.h), instead of those statements for every carnê. What was
// read serves its carnê once; a carnê asked again, or not in the list, is
// read alone as without this object. Give it to InscreveDividaCarne or
// InscreverCarneNoItem with the carnês of its module, in the order the
// batch takes them.
class TCarnesInscricao
{
public:
    TCarnesInscricao(const QString &modulo, const QList<int> &carnes);
    ~TCarnesInscricao();
    TCarnesInscricao(const TCarnesInscricao &) = delete;
    TCarnesInscricao &operator=(const TCarnesInscricao &) = delete;

    const QString &Modulo() const;

    struct TDados;   // in Inscricao.cpp
    TDados &Dados() { return *FDados; }

private:
    std::unique_ptr<TDados> FDados;
};

// Inscribes the instalments Parcelas (keys of the module's instalment
// table, of one or more carnês alike) as one debt. Ref_Livro > 0 places
// the debt in that book and receives the book actually used (a full book
// is replaced). InfoOcorrencia's process, when not empty, is recorded on
// every instalment and on the debt. Returns the new debt's D000 or a
// ResultadoInscricao code; never throws: an error undoes this debt's unit
// and gives NadaGravado.
//
// A batch passes its TNumeracaoInscricao (Numeracao) to draw the numbers
// of the year whose lock it holds.
int InscreveDividaParcela(const QString &Modulo, const QList<int> &Parcelas, const QDate &DataInsc, int &Ref_Livro,
                          const TInfoOcorrencia &InfoOcorrencia, int OrigemDevedor,
                          const TParametrosInscricao *Parametros = nullptr,
                          TNumeracaoInscricao *Numeracao = nullptr);

// Inscribes every open instalment (0, 1, 3, 7; not the single payment) of
// the carnê, as InscreveDividaParcela; a pending one (1) refuses the carnê
// with ParcelaInvalida.
// Carnes, when given (of the same module), holds the carnê's instalments
// read beforehand with a slice of the batch's carnês.
int InscreveDividaCarne(const QString &Modulo, int Carne, int &Ref_Livro, const QDate &DataInsc,
                        const TInfoOcorrencia &InfoOcorrencia, int OrigemDevedor,
                        const TParametrosInscricao *Parametros = nullptr,
                        TNumeracaoInscricao *Numeracao = nullptr, TCarnesInscricao *Carnes = nullptr);

// As InscreveDividaParcela and InscreveDividaCarne, for the item of a batch
// run whose items' helpers join the item's unit (TExecucaoLote::
// JuntarUnidadesDosItens): the debt's unit joins the item's, sending no
// savepoint of its own, and an error reaches the caller, for the item's
// unit to undo the debt whole, instead of giving NadaGravado. The codes of
// a refusal (≤ 0) are returned as there, nothing written.
int InscreverParcelasNoItem(const QString &Modulo, const QList<int> &Parcelas, const QDate &DataInsc, int &Ref_Livro,
                            const TInfoOcorrencia &InfoOcorrencia, int OrigemDevedor,
                            const TParametrosInscricao &Parametros, TNumeracaoInscricao &Numeracao);
int InscreverCarneNoItem(const QString &Modulo, int Carne, int &Ref_Livro, const QDate &DataInsc,
                         const TInfoOcorrencia &InfoOcorrencia, int OrigemDevedor,
                         const TParametrosInscricao &Parametros, TNumeracaoInscricao &Numeracao,
                         TCarnesInscricao *Carnes = nullptr);

// A traffic fine of WEXL_MULTAS, as the fines list shows it.
struct TMultaInscricao
{
    int IdMulta = 0;
    QDate Infracao;
    QDate Vencimento;          // null: the infraction's date
    double ValorAtualizado = 0;
    int Devedor = 0;
    QString Renavam;
};

// Inscribes one fine as a debt of one detail and marks the fine inscribed
// (ST_MULTA 4). Processo is the process the window asked for (written into
// D031 when the KOLT parameter INFPD031 is "S"). Runs in the caller's unit
// of work, or its own transaction when there is none; errors are thrown.
// Returns the new debt's D000. A batch passes the parameters it read and
// its numbering, as to InscreveDividaParcela.
int InscreveDividaMultas(const TMultaInscricao &Multa, int &RefLivro, const QDate &DataInsc, const QString &Processo,
                         const TParametrosInscricao *Parametros = nullptr, TNumeracaoInscricao *Numeracao = nullptr);
