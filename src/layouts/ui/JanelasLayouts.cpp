#include "JanelasLayouts.h"

#include "Despachante.h"
#include "F_Gerador_Carnes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Monitor_de_Relatorios.h"
#include "F_SubDic.h"
#include "ImpressaoEscolhida.h"
#include "frmGeradorRelatorios.h"

void RegistrarJanelasLayouts()
{
    RegistrarJanela(QStringLiteral("TF_Gerador_Carnes"), [](QWidget *dono) { return new TF_Gerador_Carnes(dono); });
    RegistrarJanela(QStringLiteral("TF_Monitor_de_Relatorios"), [](QWidget *dono) { return new TF_Monitor_de_Relatorios(dono); });
    RegistrarJanela(QStringLiteral("TfrmGeradorRelatorios"), [](QWidget *dono) { return new TfrmGeradorRelatorios(dono); });
    // Windows below this library print with a chosen layout through it.
    InstalarImprimirComEscolha([](int tipo, TConjuntoDados &dados, const QString &mensagem) {
        return ImprimirRelatorio(tipo, dados, mensagem);
    });
    // A sub-dictionary's designed reports run over its grid and its record.
    TF_SubDic::ImprimirRelatorio() = [](int tipo, TConjuntoDados &grade, TConjuntoDados &registro) {
        ImprimirRelatorio(QList<int>{tipo}, QList<TConjuntoDados *>{&grade, &registro});
    };
}
