#pragma once

#include "ServicosDicionario.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class TConjuntoDados;

// One row of the change-memory viewer: a memory row with the user's name,
// the field's description and both contents rendered for the clerk.
struct TLinhaHistorico
{
    QString Usuario;
    QDateTime Data;
    QString Campo;
    QString DescCampo;
    QString Acao;
    QString Desc_Cont_Mod;
    QString Desc_Valor_Atual;
};

// The history of one record as the viewer shows it, read from the companion
// table the request names. Coded contents are shown through the dictionary
// of the base table (the companion's name less "_M"): a description, an
// external table's column, a calculation or an SQL detail over the record
// as it stands now.
class THistoricoMemoria
{
public:
    explicit THistoricoMemoria(const TPedidoMemoria &pedido);
    ~THistoricoMemoria();

    THistoricoMemoria(const THistoricoMemoria &) = delete;
    THistoricoMemoria &operator=(const THistoricoMemoria &) = delete;

    // Newest first, then by field. Database errors of the history itself
    // reach the caller; rendering never fails.
    QList<TLinhaHistorico> Carregar();

    // A stored content as the clerk reads it; APadrao when a coded value
    // has nothing to show. The stored text when the field is in neither
    // dictionary.
    QString Renderizar(const QString &ACampo, const QString &AValor,
                       const QString &APadrao = QStringLiteral("Não havia valor"));

    QString TabelaBase() const { return FTabelaBase; }
    // The table's name as the dictionary spells it; empty when the
    // dictionary does not describe the table.
    QString TabelaDicionario() const { return FTabelaDic; }

private:
    void LerTabelaDicionario();
    void LerRegistroBase();

    TPedidoMemoria FPedido;
    QString FTabelaBase;
    QString FTabelaDic;
    std::unique_ptr<TConjuntoDados> FRegistro;   // the record as it stands, for calculations and SQL details
};
