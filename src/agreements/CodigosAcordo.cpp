/*
 * Turns payment forms, debt parts and origin modules into the account numbers, stored values and
 * variable names of agreements. Whatever depends on the module goes through codac_Grupo, whose
 * result serves both as a row of the module table and as the multiplier of the account blocks, so
 * the order of that table is part of the stored data.
 */
#include "CodigosAcordo.h"

#include "Excecoes.h"

#include <iterator>

namespace {

// The origin modules with accounts and variables of their own, in the
// order of their accounts; any other module takes the fourth group.
struct TModuloConta {
    QStringView Modulo;
    QStringView Prefixo;
};

// Appending a fourth row would move "any other" to group 4, whose accounts start at 17 and collide
// with those of ContaTaxaAcordo.
constexpr TModuloConta codac_Modulos[] = {
    {u"IPTU", u"IPTU"},
    {u"PONF", u"ISS"},
    {u"BLQ", u"RUSK"},
};
constexpr QStringView codac_PrefixoOutros = u"OUTR";

constexpr QStringView codac_Sufixos[] = {u"PRIN", u"CORR", u"MUL", u"JUR"};

// The group of the module: 0 IPTU, 1 PONF, 2 BLQ, 3 any other.
int codac_Grupo(const QString &modulo)
{
    // Surrounding blanks are ignored but case is not: " PONF " gives 1, "ponf" gives 3.
    const QString codigo = modulo.trimmed();
    for (int i = 0; i < static_cast<int>(std::size(codac_Modulos)); ++i)
        if (codac_Modulos[i].Modulo == codigo)
            return i;
    return static_cast<int>(std::size(codac_Modulos));
}

} // namespace

int FormaPagamentoGravada(TFormaPagamento forma)
{
    return static_cast<int>(forma) + 1;
}

TFormaPagamento FormaPagamentoDaGravada(int gravada)
{
    // Tested before the cast, which would otherwise produce an enum value without a member.
    if (gravada < 1 || gravada > 3)
        throw EErroFaixa(QStringLiteral("Forma de pagamento %1 inválida (1 a 3)").arg(gravada));
    return static_cast<TFormaPagamento>(gravada - 1);
}

int ContaImpostoAcordo(const QString &moduloOrigem, TParteDivida parte)
{
    // Four accounts per group: Multa (2) of BLQ (group 2) gives 1 + 8 + 2 = 11.
    return 1 + 4 * codac_Grupo(moduloOrigem) + static_cast<int>(parte);
}

int ContaTaxaAcordo(TParteDivida parte)
{
    return 17 + static_cast<int>(parte);
}

QString PrefixoContaAcordo(const QString &moduloOrigem)
{
    const int grupo = codac_Grupo(moduloOrigem);
    if (grupo < static_cast<int>(std::size(codac_Modulos)))
        return codac_Modulos[grupo].Prefixo.toString();
    return codac_PrefixoOutros.toString();
}

QString VariavelContaAcordo(const QString &moduloOrigem, TParteDivida parte)
{
    QString variavel = QStringLiteral("C_") + PrefixoContaAcordo(moduloOrigem);
    variavel += codac_Sufixos[static_cast<int>(parte)];
    return variavel;
}
