#pragma once

#include "GeradorDividas.h"

#include <QString>
#include <QtGlobal>

// One person's debts as the certificate search of a person finds them, for
// opcoes.Certidao: the person (named CertidaoPessoaNome), a tribute of
// its own (CertidaoTributo, nature 0, no detail), 1,000 register debts of
// the property module linked to the person (800 open; 200 in 20 agreements,
// each agreement a register carnê with 10 open instalments) and 100
// property-tax carnês of the person with 10 open instalments each. Every due
// date lies in 2024, so every instalment is overdue. The rows are the same
// on every run; keys follow the highest ones present. One unit of work;
// returns how many rows it wrote.
inline const QString CertidaoPessoaNome = QStringLiteral("Contribuinte da certidão");
inline const QString CertidaoTributo = QStringLiteral("Q9");
qint64 GerarDebitosCertidao(const QString &conexao, const TOpcoesGerador &opcoes);

// The id of the generated person; 0 when the set has none.
int PessoaCertidaoGerada(const QString &conexao);
