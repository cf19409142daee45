#pragma once

#include "GeradorDividas.h"

#include <QString>
#include <QtGlobal>

// Open traffic fines for the batch inscription of fines: vehicles (a plate
// and a RENAVAM each) with their owners (ROJ_PESSOA), and opcoes.Multas
// fines over them (WEXL_MULTAS, ST_MULTA 0), three fines a vehicle on
// average, infractions of 2023, each valued in fiscal units and by a
// reference value, some a quarter or half paid. The fines table is created
// with the columns the inscription reads when the database has none. The
// same seed gives the same rows; keys follow the highest ones present.
// One unit of work for the rows; returns how many fines it wrote.
qint64 GerarMultasAbertas(const QString &conexao, const TOpcoesGerador &opcoes);
