/*
 * Walks the rows kept in FLinhas with the index FAtual, which PrimeiroRegistro rewinds,
 * ProximoRegistro advances and FimDosRegistros compares with the size, so an empty list ends at
 * once.
 */
#pragma once

#include "Q_Padrao.h"

#include <QList>
#include <QString>

// The list of institutions: bank, branch and address.
class TQReport1_Bancos : public TQ_Padrao
{
public:
    TQReport1_Bancos();

    struct TLinha
    {
        QString Banco;
        QString Agencia;
        QString Endereco;
    };
    // A reference into the report, valid only as long as the report lives.
    const QList<TLinha> &Linhas() const { return FLinhas; }

protected:
    void PrimeiroRegistro() override { FAtual = 0; }
    bool FimDosRegistros() const override { return FAtual >= FLinhas.size(); }
    void ProximoRegistro() override { ++FAtual; }
    double AlturaTitulosColunas() const override { return 6; }
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaDetalhe() const override { return 5; }
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;

private:
    QList<TLinha> FLinhas;
    int FAtual = 0;
};
