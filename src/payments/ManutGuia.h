#pragma once

#include "OcorrenciaLoop.h"
#include "TabelasCarne.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The maintenance actions on one payment guide: its manual posting, the
// cancellation of its payment, its cancellation and its reactivation. Each
// action first checks that the guide, the instalments it pays and their
// carnês stand in fit statuses, asks the administrative process once (module
// parameter PROCESSO: 0 mandatory, 1 none, 2 optional), records it on every
// instalment of the guide and writes an audit line.
//
// An action is one unit of work on AliasPadrao, with the guide row locked
// from the first read: a failure after the checks undoes everything the
// action wrote (the process records, the posting, the sister guides) and
// reaches the caller.

enum class TAcaoGuia { agBaixaManual = 0, agCancelamentoPagamento = 1, agCancelaGuia = 2, agReativaGuia = 3 };

// How an action ended, for the window to tell: whether it was done, the
// notice (title and text; none for a posting or a payment cancellation
// left without its process) and the warnings met on the way (carnês or
// instalments in different statuses), to be shown under "Atenção".
struct TResultadoAcaoGuia
{
    bool Feito = false;
    QString Titulo;
    QString Texto;
    QStringList Avisos;
};

class TManutGuia
{
public:
    TManutGuia();

    // Set before each call of Acao; Acao clears them afterwards.
    int Referencial = -1;          // the guide (ZEQ_LOTE_PARCELAS.REFERENCIAL)
    double ValorPago = -1;         // the posting's value; -1 when not given
    QDate DataPagamento;           // the posting's date; invalid when not given
    QString TipoGuia;              // "Guia Mensal" or "Guia Avulsa" name the guide; anything else is "Guia"
    // The clerk may post instalments that are in the debt register (the
    // caller reads the right through Acessos()). Kept across calls.
    bool BaixaPosDivida = false;
    // Kept for callers; the actions do not use them.
    bool MobiliarioNovo = false;
    int IDMobiliario = 0;

    // The question the window asks before it runs the action (the
    // cancellation and the reactivation of the guide Referencial, named
    // after TipoGuia); empty for the actions asked nothing.
    QString Confirmacao(TAcaoGuia AAcao) const;

    // Runs the action on the guide Referencial with the values set before
    // the call; they are cleared afterwards whatever happened. A check that
    // refuses the action throws ERecusa (title "Erro") before anything is
    // written, the warnings met appended to its message; a failure while
    // writing is undone and thrown. Not done when the action did not go
    // on: no value or date for a posting, or the process refused.
    TResultadoAcaoGuia Acao(TAcaoGuia AAcao);

private:
    // An instalment the guide pays, in the order of the guide's details.
    struct TParcelaGuia
    {
        int Referencial = 0;
        int Parcela = 0;
        int Carne = 0;
        int Status = 0;
        int StatusCarne = 0;
    };

    void Limpar();
    TResultadoAcaoGuia Executar(TAcaoGuia AAcao);
    void LerGuia();
    void LerStatusCarnes();
    void LerStatusParcelas();
    void LerIdentificacao();

    QString Validar(TAcaoGuia AAcao) const;
    QString ValidarBaixa() const;
    QString ValidarCancelamentoPagamento() const;
    QString ValidarCancelamento() const;
    QString ValidarReativacao() const;
    int GuiaQuitadaComMesmosCarnes() const;

    // Asks the process of the motive; false when the action must not go on.
    bool PerguntarProcesso(int AMotivo, const QString &AHistorico);
    void GravarProcessoParcelas();
    void Auditar(const QString &AInicio) const;
    void RecalcularCarnes() const;

    void BaixaManual();
    void CancelamentoPagamento();
    void CancelaGuia();
    void ReativaGuia();
    void CancelarGuiasIrmas() const;
    QString NomeGuia() const;
    QString Historico(const QString &AAcao) const;

    QString FModuloGuia;       // the module of the guide's details
    QString FModuloLote;       // MODULO of the guide row
    TTabelasCarne FTabelas;
    QString FIdentificacao;
    QString FCampoIdent;
    int FStatus = -1;
    int FStatusParcela = -1;
    int FStatusCarne = -1;
    bool FComProcesso = false; // a process was asked and confirmed
    QList<TParcelaGuia> FParcelas;
    QStringList FAvisos;       // statuses that differ, as read
    TOcorrenciaLoop FOcorrencia;
};
