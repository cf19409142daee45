#include "AtualizaKOLT.h"

#include "PassosAlteracao.h"

#include <QString>

void Atualiza_KOLT(int Versao, int SubVersao)
{
    Q_UNUSED(Versao);
    Q_UNUSED(SubVersao);
    TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
    Q_UNUSED(cadeia);
}
