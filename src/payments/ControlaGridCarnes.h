#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rules by which a grid of a module's instalments turns the clerk's
// multiple selection into the instalment group of a maintenance operation,
// and the status groups that colour the grid's status column. The window
// side (ui/ControlaGridCarnesGrade.h) attaches them to a TGradeKolt.

// The status groups of the instalments, 1 to 15; 0 for none.
enum TGrupoStatusParcela : int {
    gspNenhum = 0,
    gspAnulada = 1,
    gspCarneCancelado = 2,      // 8 "Carnê Cancelado", 13 "Carnê Suspenso"
    gspPagoEmParcelas = 3,
    gspDividaAtiva = 4,         // 11 whose debt's state is not known
    gspPaga = 5,                // 4, 5, 6 and 12
    gspPagoEmUnica = 6,
    gspPendente = 7,
    gspAberta = 8,              // 0, 3 and 7
    gspDividaEmAberto = 9,      // 11 by the state of the debt: 9 to 15
    gspDividaEmAcordo = 10,
    gspDividaEmExecucao = 11,
    gspDividaQuitada = 12,
    gspDividaCancelada = 13,
    gspDividaAnistiada = 14,
    gspDividaSuspensa = 15,
};

// The group of a stored instalment status; an instalment in the debt
// register (11) is in gspDividaAtiva here, whatever its debt. gspNenhum
// for a code outside 0..13.
int GrupoStatusParcela(int status);

// The group of a status text as the status column shows it (DescStatusParc):
// "Em Acordo (Cobrança Amigavel)" by the debt's state, any other by the
// instalment status texts. gspNenhum for a text that is none of them.
int GrupoTextoStatusParcela(const QString &texto);

// The colour of a group's status text, as "#rrggbb"; empty for gspNenhum.
QString CorGrupoStatusParcela(int grupo);

// A data row of the grid, as the rules read it.
struct TLinhaGradeParcela
{
    int RefParcela = 0;     // refparcela
    int RefCarne = 0;       // RefCarne
    QString NomeParcela;    // V_Nome_Parcela: "Única" for the single instalment
};

// The selection rules. Referenciais is the instalment group (the list of a
// maintenance operation, DefinirReferenciais; its own list until one is
// given). The grid tells it of each click and each change of the selection,
// giving the selected data rows in the grid's order.
class TControlaGridCarnes
{
public:
    TControlaGridCarnes();

    // The list the group is kept in (the maintenance operation's); null
    // returns to the controller's own list. It must outlive the controller.
    void DefinirReferenciais(QStringList *referenciais);
    const QStringList &Referenciais() const { return *FReferenciais; }

    // A click: with exactly one row selected the group becomes that row and
    // a new group may begin with it.
    void Clique(const QList<TLinhaGradeParcela> &selecionadas);

    // The selection changed. Fewer rows than last accepted: the group
    // becomes the rows still selected. More, and more than one: every row
    // is checked against the carnê of the last row clicked and the status
    // group of the rows before it, as its instalment stands in the database
    // (the instalment table of the running module). The refusal's message
    // when a row breaks a rule: the group is then emptied, and the caller
    // tells the clerk ("Atenção!!!") and clears the grid's selection. Empty
    // when accepted (or nothing to do).
    QString SelecaoMudou(const QList<TLinhaGradeParcela> &selecionadas);

    int OldCount() const { return FOldCount; }
    int GrupoAtual() const { return FGrupoAtual; }
    int CarneSelecionado() const { return FCarneSelecionado; }

private:
    QString Verificar(const QList<TLinhaGradeParcela> &selecionadas);

    QStringList FProprias;
    QStringList *FReferenciais = &FProprias;
    int FOldCount = 0;
    int FGrupoAtual = -1;
    int FCarneSelecionado = -1;
};
