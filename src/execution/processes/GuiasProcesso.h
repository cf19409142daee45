#pragma once

#include "GuiasQuitacaoParcela.h"

#include <QDate>
#include <QList>
#include <QString>

// The payoff guides made for the debts of one execution process (guides
// of debts, REF_CARNE -1, of this module), and what the process window's
// guide page does to them: cancel, post by hand, refund. The rights are
// read at construction: KOLT_GERE_GUQTDV cancels and refunds, KOLT_GERE_PROEX
// posts.
class TGuiasProcesso
{
public:
    explicit TGuiasProcesso(int execucao);

    int Execucao() const { return FExecucao; }

    // The guides, one row per guide, cancelled ones (status 6) only when
    // asked. The responsible person's name only with RESPGUIA 'S'.
    QList<TGuiaParcela> Guias(bool canceladas) const;
    // The statement of the list (:E the process), for the page's grid.
    static QString SqlGuias(bool canceladas);
    // A guide's debt lines (:GUIA) and its bank payments (:GUIA).
    static const QString SQLDividasGuia;
    static const QString SQLPagamentosGuia;
    static bool MostrarResponsavel();

    // What the page lets the clerk do with the current guide (temGuias:
    // the list has one): cancel one neither paid nor cancelled, post by
    // hand, refund a paid one that has debts.
    bool PodeCancelar(bool temGuias, int status) const;
    bool PodeBaixar(bool temGuias) const { return FGereProcesso && temGuias; }
    bool PodeRestituir(bool temGuias, int status, bool temDividas) const;

    // The text a status shows (the carnê statuses).
    static QString TextoStatus(int status);
    // "Pagamentos da Dívida Selecionada\r" + guide + "  -  " + due date.
    static QString RotuloPagamentos(int guia, const QDate &vencimento);
    // The title of the printed guide data.
    static QString TituloDadosGuia(const TGuiaParcela &guia);

    // Sets the guide to status 6 when it is neither paid, cancelled nor
    // settled and nothing was paid into it. False when no row changed.
    bool Cancelar(int guia) const;

    // The manual posting: the process as PROCESSO of KOLT asks it (0 the
    // mandatory dialog, 2 the dialog that may be left, else none), then in one unit of work the
    // payment posted into the guide, an occurrence 100 on each of its debt
    // lines and an audit line with the process's inscription. False when
    // the mandatory process was not given; a guide with status 4 or above
    // is refused (ERecusa).
    bool Baixar(int guia, double valor, const QDate &dataPagamento) const;

    // The refund of a paid guide: the process (mandatory, subject 101),
    // then in one unit of work an occurrence on each debt line, the
    // payment reversed and the movement set to status 4. False when the
    // process was not given; any failure undoes all of it.
    bool Restituir(int guia, int refMovimento) const;

private:
    int FExecucao = 0;
    bool FGereGuias = false;     // KOLT_GERE_GUQTDV
    bool FGereProcesso = false;  // KOLT_GERE_PROEX
};
