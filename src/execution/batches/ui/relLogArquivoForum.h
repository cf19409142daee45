#pragma once

#include "ConjuntoDados.h"
#include "Q_Padrao.h"

#include <QStringList>

// "Relatório de Log das Execuções que NÂO retornaram do Forum": the lines of
// the court file window's log, one detail band each.
class TRelLogArquivoForum : public TQ_Padrao
{
public:
    explicit TRelLogArquivoForum(const QStringList &linhas);

protected:
    double AlturaDetalhe() const override;
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;

private:
    TConjuntoDados FLinhas;
};
