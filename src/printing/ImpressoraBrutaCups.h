#pragma once

#include "ImpressoraBruta.h"

// Raw printing through CUPS: the destinations CUPS knows, and a job of
// format "application/vnd.cups-raw" written from memory.
class TImpressoraBrutaCups : public IImpressoraBruta
{
public:
    QStringList Filas() override;
    void Enviar(const QString &fila, const QByteArray &dados, const QString &titulo) override;
};
