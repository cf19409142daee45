#pragma once

#include <QString>

// How a library below access asks whether the logged-in user holds a right.
// The rights component of the access library implements it and the program
// installs it at start; before that, nobody holds anything.
class IAcessos
{
public:
    virtual ~IAcessos() = default;

    // The logged-in user holds at least one key of a ";" list (any case).
    virtual bool Conferir(const QString &chaves) const = 0;
    // Whether another user (by login name) holds a key in another module,
    // from the database.
    virtual bool ConferirAcessoOutroModulo(const QString &chave, const QString &usuario, const QString &modulo) = 0;
};

// The installed implementation; before any is installed, one that grants
// nothing.
IAcessos &Acessos();
// Installs acessos (not owned; nullptr restores the one that grants nothing).
void InstalarAcessos(IAcessos *acessos);
