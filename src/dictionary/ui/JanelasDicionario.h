#pragma once

#include <QString>

// Registers the data dictionary's windows with the main window's
// dispatcher. Called once at start-up.
void RegistrarJanelasDicionario();

// A sub-dictionary's record sheet for the rows of the parent record that
// meet the condition: what the program registers behind IFichaSubDic.
void ImprimirFichaSubDic(const QString &tabela, const QString &condicao, const QString &ordem, const QString &titulo,
                         qint64 refPai);
