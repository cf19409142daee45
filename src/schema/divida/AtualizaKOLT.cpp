#include "AtualizaKOLT.h"

#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "PassosKOLT.h"

#include <QString>

void Atualiza_KOLT(int Versao, int SubVersao)
{
    // The steps run up to the last one whatever the program's version.
    Q_UNUSED(Versao);
    Q_UNUSED(SubVersao);
    TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));

    // A database met at start-up this old was brought here by a program
    // that no longer fits it: the steps still run, and the program ends
    // after them, telling the clerk why. A new database starts at this version by
    // design and is not warned about.
    const bool avisar = !ConstruindoBancoNovo() && cadeia.Versao().Versao <= 9 && cadeia.Versao().SubVersao <= 99;
    const QString aviso = QStringLiteral("Para atualizar o KOLT corretamente, utilize uma versão até a 9.105.x.x");

    PassosKOLT100(cadeia);
    PassosKOLT110(cadeia);
    PassosKOLT120(cadeia);
    PassosKOLT130(cadeia);
    PassosKOLT140(cadeia);
    PassosKOLT150(cadeia);
    PassosKOLT160(cadeia);
    PassosKOLT170(cadeia);

    if (avisar)
        throw EEncerrarPrograma(aviso, QStringLiteral("Atualização do KOLT"), IDialogos::TIcone::Aviso);
}
