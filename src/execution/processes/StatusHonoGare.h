#pragma once

// The paid fractions of the fees, GARE and GRU of a debt's agreements, as
// the judicial-deposit class answers them for the process window.
struct TRetornoHonoGare
{
    double Hono = 0;
    double Gare = 0;
    double Gru = 0;
};

// The fractions for the debt (D000): here those kept on the debt's process
// (FRACAO_HONO, FRACAO_GARE, FRACAO_GRU), all 0 when the debt is in none.
TRetornoHonoGare RetornarStatusHonoGare(int divida);
