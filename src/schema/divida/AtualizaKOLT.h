#pragma once

// The upgrade procedure of this program's own module (KOLT): its numbered
// steps, from the version of the base schema on, bring the database to the
// program's version. Called with the program's version.
void Atualiza_KOLT(int Versao, int SubVersao);
