#pragma once

#include <QString>

// What the tabs of the debt register read of the current debt: its key,
// origin module (D001), origin inscription (D019) and status (D029).
struct TDividaAtual
{
    int Divida = 0;        // D000; 0: no debt
    QString Modulo;        // D001
    QString Inscricao;     // D019, without its padding
    int Status = 0;        // D029

    bool Existe() const { return Divida > 0; }
};

// The connection a tab reads on: the name given, or the main one.
QString ConexaoAbas(const QString &conexao);

// The debt of that D000 on the connection; an empty record when there is
// none. Database errors reach the caller.
TDividaAtual LerDividaAtual(const QString &conexao, int divida);
