#pragma once

#include "LayoutsRemessa.h"
#include "Valor.h"

#include <QDate>
#include <QList>
#include <QString>

// The values a clerk types for a layout's parameters before a run.

// The value typed for a parameter row, checked by its kind and returned as
// it is kept (a number rounded to its decimals). Throws ERecusaRemessa
// ("EXPRESSAO") with the refusal's message.
QString VerificarValorParametro(const TItemRemessa &parametro, const QString &valor);
// The check of "&Ok": a "Data" row without a value is refused ("A data deve
// ser preenchida."); returns the position of the refused row, or -1.
int LinhaParametroRecusada(const QList<TItemRemessa> &parametros);
// The initial value of each row for a new run: "Data" today's date,
// "Lógica" "N", "Numérica" "0", "Caracter" empty.
void IniciarParametros(QList<TItemRemessa> &parametros, const QDate &hoje);
// The typed text as the value of the row's variable.
TValor ValorParametro(const TItemRemessa &parametro);
