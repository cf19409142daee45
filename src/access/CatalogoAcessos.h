#pragma once

#include <QString>
#include <QStringList>

// The access-key catalogues compiled into the program: for each module of
// the suite, the functions a user can be granted. A catalogue line is
// "KEY;NNN;Description": the key (upper case, with the module's prefix),
// its position in the module's rights string as three digits (001..255)
// and the text shown to administrators (which may begin with a blank).
// Positions are unique within a module; the same key may stand at two
// positions, and the lines keep the catalogue's order, which is not always
// the order of the positions.
//
// The program carries two catalogues: its own (KOLT) and the common tools of
// the administration module (UVEZ, positions 171 and above). Any other code
// of the suite has no catalogue here.

// The catalogue lines of a module (code compared in upper case), in
// catalogue order; "ALL" gives every catalogue, the administration module's
// first. A code without a catalogue gives an empty list.
QStringList PREENCHERACESSO(const QString &Modulo);

// The key of a catalogue line, trimmed.
QString ChaveDaLinha(const QString &Linha);
// The position of a catalogue line. Throws EErroConversao when the field is
// not a number.
int PosicaoDaLinha(const QString &Linha);
// The description of a catalogue line, as it stands.
QString DescricaoDaLinha(const QString &Linha);
