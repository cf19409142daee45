#pragma once

#include "Certidao.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The services-tax checks of a business's certificate: invoices whose tax
// never went into a guide, other taxable entries not yet billed, and the
// months whose bookkeeping the business never closed.
struct TResultadoServicos
{
    QList<TLinhaCertidao> Linhas;    // invoices and entries, by value
    QList<TLinhaCertidao> Lacunas;   // bookkeeping gaps
    QString Regimes;                 // "Regimes de Imposto: ..." or empty
};

// On AliasPadrao, for the business of inscription M000 (active or not), the
// tributes of the natures listed ("0", "1", "0,1"), due dates before agora
// plus tolerar days. The court charge of invoices comes from the function
// named by PROCJUR of PONF (per year) when it is a plain name the database
// has; otherwise it is 0.
TResultadoServicos ChecarServicosCertidao(const QString &inscricao, const QString &naturezas, int tolerar,
                                          const QDateTime &agora);
