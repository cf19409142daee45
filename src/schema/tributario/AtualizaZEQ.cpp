#include "AtualizaZEQ.h"

#include "PassosAlteracao.h"

#include <QString>

void Atualiza_ZEQ(int Versao, int SubVersao)
{
    Q_UNUSED(Versao);
    Q_UNUSED(SubVersao);
    TCadeiaAlteracoes cadeia(QStringLiteral("ZEQO"));
    Q_UNUSED(cadeia);
}
