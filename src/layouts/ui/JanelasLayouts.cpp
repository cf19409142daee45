/*
 * Adapts the layout windows and print routines to the plain functions the rest of the program
 * registers. Each window is filed under its class name with a lambda that builds it only when
 * called.
 */
#include "JanelasLayouts.h"

#include "Despachante.h"
#include "F_Gerador_Carnes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Monitor_de_Relatorios.h"
#include "frmGeradorRelatorios.h"

void RegistrarJanelasLayouts()
{
    RegistrarJanela(QStringLiteral("TF_Gerador_Carnes"), [](QWidget *dono) { return new TF_Gerador_Carnes(dono); });
    RegistrarJanela(QStringLiteral("TF_Monitor_de_Relatorios"), [](QWidget *dono) { return new TF_Monitor_de_Relatorios(dono); });
    RegistrarJanela(QStringLiteral("TfrmGeradorRelatorios"), [](QWidget *dono) { return new TfrmGeradorRelatorios(dono); });
}

int ImprimirComLayoutEscolhido(int tipo, TConjuntoDados &dados, const QString &mensagem)
{
    return ImprimirRelatorio(tipo, dados, mensagem);
}

// The order of the list matters: the grid goes first, the record second.
void ImprimirRelatorioSubDic(int tipo, TConjuntoDados &grade, TConjuntoDados &registro)
{
    ImprimirRelatorio(QList<int>{tipo}, QList<TConjuntoDados *>{&grade, &registro});
}
