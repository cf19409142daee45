#pragma once

#include "BancoSQL.h"

class IControleProgresso;

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Adding debts to an execution batch as items (ZEQ_LOTE_INSCRICOES) with
// their group numbers (ID_AGRUPA_CONTRIBUINTE): the debts of one group
// become one execution process at pre-filing.

// What the debts of one group share.
enum class TChaveGrupoLote
{
    Inscricao,               // D019
    Contribuinte,            // D011
    ContribuinteInscricao    // D011 and D019
};

// The key of a grouping entry chosen in a window ("Inscrição",
// "Contribuinte", "Contribuinte e Inscrição", in that order).
TChaveGrupoLote ChaveGrupoDoIndice(int indice);

// A debt on its way into a batch.
struct TDividaLote
{
    int Divida = 0;          // D000
    QString Modulo;          // D001
    QString Inscricao;       // D019
    int Devedor = 0;         // D011
};

// The group numbers of one batch while debts are added to it. Made inside
// the unit of work that inserts the items: it locks the batch's row first,
// so two workstations adding to one batch take turns, and then reads the
// greatest group number and, per grouping value, its last group and how
// many items that group holds.
class TGruposLote
{
public:
    // ERecusa when the batch does not exist.
    TGruposLote(int lote, TChaveGrupoLote chave, int dividasPorGrupo, const QString &conexao = AliasPadrao);

    // The group of the next debt: the last group of its grouping value
    // while it holds fewer than dividasPorGrupo items, a new group
    // otherwise. Counts the debt in.
    int Grupo(const TDividaLote &divida);
    // A new group number, for callers that form their groups themselves.
    int NovoGrupo() { return FProximo++; }

    int Lote() const { return FLote; }
    QString Valor(const TDividaLote &divida) const;

private:
    struct TUltimo
    {
        int Grupo = 0;
        int Itens = 0;
    };

    int FLote;
    TChaveGrupoLote FChave;
    int FPorGrupo;
    int FProximo = 1;
    QHash<QString, TUltimo> FUltimos;
};

// Inserts the items (INSCRITO and CRITICADO "N", now as processing time)
// on the connection, within the caller's unit; the database gives
// their keys.
class TInsercaoItensLote
{
public:
    explicit TInsercaoItensLote(int lote, const QString &conexao = AliasPadrao);
    void Inserir(const TDividaLote &divida, int grupo);
    int Inseridos() const { return FInseridos; }

private:
    int FLote;
    QString FConexao;
    int FInseridos = 0;
};

// Adds the chosen debts to the batch in one unit of work ("Adicionando
// dívidas" on the progress, when given), each one joining the last group of
// its inscription (or debtor) while that holds fewer than dividasPorGrupo
// items; clears the forum protocols of the batch. A debt refused, or a stop
// asked for, undoes the whole run. Gives the number of items written.
int AdicionarDividasAoLote(int lote, const QList<TDividaLote> &dividas, TChaveGrupoLote chave, int dividasPorGrupo,
                           IControleProgresso *progresso = nullptr);

// Runs one insertion per position as one unit of work already open on the
// connection, with the progress under the title: a refused item or a stop
// undoes it all (the caller's unit is left to roll back).
void InserirItensEmUmaUnidade(const QString &conexao, int quantidade, const QString &titulo,
                              IControleProgresso *progresso, const std::function<void(int indice)> &inserir);

// The debts of the ids that have no item in any batch yet, in the order
// the chosen-debts window lists them; semLivro false leaves out the debts
// without book and page (D002 and D005 above 0).
QList<TDividaLote> DividasForaDeLote(const QList<int> &dividas, bool semLivro);

// The same debts with what the chosen-debts window shows of them, sorted
// by debtor.
struct TDividaEscolhida
{
    TDividaLote Divida;
    QString Ida;           // D017/D028
    QString Tributo;       // D020
    QString Ano;           // D004
    QString AnoBase;       // D045
    QString Contribuinte;  // name of D011
    double Valor = 0;      // D010
};
QList<TDividaEscolhida> DividasEscolhidas(const QList<int> &dividas, bool semLivro);
