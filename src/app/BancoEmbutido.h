#pragma once

#include "FuncoesDB.h"

#include <QString>

// The embedded Firebird database the program uses when nothing else is
// configured: a file in the data folder, created on first start by the
// new-database road (the base schema, then the upgrade steps) for a program
// of the given version, with the procedures of RegistroAlteracoes().
class TBancoEmbutido
{
public:
    // Creates the database file. The file appears only when complete: a
    // failed first start never leaves half a database.
    static void Criar(const QString &arquivo, const TVersaoModulo &programa);
    // Criar with a small window on screen while it runs (it takes several
    // seconds), so that a first start does not look like a program that
    // hangs. The work runs apart from the window, which stays drawn.
    static void CriarComJanela(const QString &arquivo, const TVersaoModulo &programa);

    // The empty database the build makes by the same road, installed beside
    // the program (empty when there is none).
    static QString Modelo();
    // A first start: copies the installed empty database into place, which
    // takes a moment where the road takes seconds; the start-up upgrade then
    // runs whatever the copy lacks. Without a model, the road with its window.
    static void CriarNoPrimeiroInicio(const QString &arquivo, const TVersaoModulo &programa);
    // Copies Modelo into place; the file appears only when complete.
    static void CopiarModelo(const QString &modelo, const QString &arquivo);
};
