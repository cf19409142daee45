#pragma once

#include <QString>

#include <optional>

// The suite's proxy to the internet: the newest active mail-server row of
// kind 2 (ROJ_SERVIDOR_EMAIL), which the support chat, the company lookup
// and the court portals go through.
struct TProxySuporte
{
    QString Host;
    int Porta = 0;
    QString Login;
    QString Senha;   // as stored (the caller turns it into the clear one)
};

// The proxy row; none when there is no such row or no such table.
std::optional<TProxySuporte> LerProxySuporte();
