#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class TTransacao;

// A value as the drivers must receive it to write the same on both
// servers: the one check of every value bound to a statement (TConsulta,
// the SQL console, the batches of rows). A number that is not finite, or a
// text the servers would read as one ("NaN", "inf", "Infinity"), is
// refused with EErroConversao.
QVariant ValorParaVincular(const QVariant &valor, bool postgres);

// A reading that must change nothing, whatever its statement calls (a
// function that writes): on a connection without a transaction open, the
// reading runs in a read-only transaction, undone when the guard ends, on
// PostgreSQL; on Firebird a reading outside a transaction already runs in
// the connection's read-only transaction. With a transaction open, the
// reading is part of it and its owner decides. Declared before the
// TConsulta that reads, so that it outlives it. ativa false: nothing.
class TLeituraSomenteLeitura
{
public:
    explicit TLeituraSomenteLeitura(const QString &conexao, bool ativa = true);
    ~TLeituraSomenteLeitura();
    TLeituraSomenteLeitura(const TLeituraSomenteLeitura &) = delete;
    TLeituraSomenteLeitura &operator=(const TLeituraSomenteLeitura &) = delete;

private:
    std::unique_ptr<TTransacao> FTransacao;
};
