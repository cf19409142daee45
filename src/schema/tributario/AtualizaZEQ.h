#pragma once

// The upgrade procedure of the common tax module (ZEQO): its numbered steps
// bring the module's tables, procedures and triggers to the version the
// program needs. Called with the program's version; the module's own
// version is read from the database.
void Atualiza_ZEQ(int Versao, int SubVersao);
