#pragma once

#include "Q_Padrao.h"

#include <QList>
#include <QString>

// The printed manual of a group: for each procedure listed in the window
// (only the active ones unless todos) its group, code and title, last
// update and document.
class TQReport1_Procedim : public TQ_Padrao
{
public:
    TQReport1_Procedim(int grupo, bool todos);

    // The printed lines, in order (kind and text), read at construction.
    enum class TTipoLinha { Grupo, Procedimento, Atualizacao, Titulo, Texto, Espaco };
    struct TLinha
    {
        TTipoLinha Tipo;
        QString Texto;
    };
    const QList<TLinha> &Linhas() const { return FLinhas; }

protected:
    void PrimeiroRegistro() override { FAtual = 0; }
    bool FimDosRegistros() const override { return FAtual >= FLinhas.size(); }
    void ProximoRegistro() override { ++FAtual; }
    double AlturaDetalhe() const override;
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;

private:
    void AcrescentarDocumento(const QString &documento);

    QList<TLinha> FLinhas;
    int FAtual = 0;
};
