#pragma once

// The amounts a debt formula gives for one instalment of a debt, or their
// sums over the debt.
struct TSomasDivida
{
    double Imposto = 0;
    double Taxa = 0;
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
    double Desconto = 0;
    double Gare = 0;
    double Gru = 0;
    double Honorarios = 0;
    double Corrigido = 0;
    double JurosCont = 0;

    void Somar(const TSomasDivida &outro)
    {
        Imposto += outro.Imposto;
        Taxa += outro.Taxa;
        Multa += outro.Multa;
        Juros += outro.Juros;
        Correcao += outro.Correcao;
        Desconto += outro.Desconto;
        Gare += outro.Gare;
        Gru += outro.Gru;
        Honorarios += outro.Honorarios;
        Corrigido += outro.Corrigido;
        JurosCont += outro.JurosCont;
    }
};
