#pragma once

// Scripted rights for tests of libraries below access: the logged-in user
// holds exactly the keys listed. Installed for the life of the object.

#include "Acessos.h"

#include <QString>
#include <QStringList>

class TAcessosTeste : public IAcessos
{
public:
    explicit TAcessosTeste(QStringList chaves = {})
        : chaves(std::move(chaves))
    {
        InstalarAcessos(this);
    }
    ~TAcessosTeste() override { InstalarAcessos(nullptr); }

    TAcessosTeste(const TAcessosTeste &) = delete;
    TAcessosTeste &operator=(const TAcessosTeste &) = delete;

    bool Conferir(const QString &lista) const override
    {
        for (const QString &chave : lista.split(u';')) {
            if (chaves.contains(chave.trimmed(), Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    bool ConferirAcessoOutroModulo(const QString &, const QString &, const QString &) override { return false; }

    QStringList chaves;
};
