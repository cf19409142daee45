#pragma once

#include "Assinantes.h"
#include "ConjuntoDados.h"
#include "Q_Padrao.h"

#include <QList>
#include <QString>

// "Inscrições a serem ajuizadas": the debts of one execution batch grouped
// by origin inscription, each group with its running index and the sum of
// its values, the batch's totals in the summary and the first two signers
// of the pre-filing documents at the foot of every page. Portrait.
class TrelDividasAjuizar : public TQ_Padrao
{
public:
    TrelDividasAjuizar();

    // emAjuizamento: the debts of the batch's items; otherwise the debts
    // of the batch's processes still being filed (D016 "P"). Reads the
    // rows, the batch's heading and the signers.
    void Inicia(int lote, bool emAjuizamento);

    const TConjuntoDados &Dividas() const { return FDividas; }

protected:
    QList<TBanda> Bandas() override;
    void QuickRepBeforePrint() override;
    double AlturaTitulosColunas() const override { return 11; }
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaDetalhe() const override { return 4.5; }
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaRodapePagina() const override;
    void DesenharRodapePagina(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaSumario() const override;
    void DesenharSumario(TPaginaRelatorio &pagina, const QRectF &area) override;

private:
    void DesenharGrupo(TPaginaRelatorio &pagina, const QRectF &area);
    void DesenharRodapeGrupo(TPaginaRelatorio &pagina, const QRectF &area);
    void DesenharAssinatura(TPaginaRelatorio &pagina, const QRectF &area, const TAssinante &assinante);

    int FLote = 0;
    bool FEmAjuizamento = true;
    TConjuntoDados FDividas;
    QString FCabecalhoLote;
    QList<TAssinante> FAssinantes;
    // Per printing.
    int FContador = 0;
    QString FUltimaInscricao;
    double FTotal = 0;
    double FTotalGrupo = 0;
    int FLinhas = 0;
};
