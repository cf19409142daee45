/*
 * Ties window class names to functions that create those windows, so that a window can be opened
 * by name without its caller including its header. No window is built here; each function creates
 * a new one, under the owner it is given, when it is called.
 */
#include "JanelasPagamentos.h"

#include "Despachante.h"
#include "F_Gerador.h"
#include "F_Tabelas.h"
#include "F_Tributos.h"
#include "frmAtualizacaoMonetariaParcelas.h"
#include "frmBuscaNossoNumero.h"
#include "frmGeraZeqNumero.h"
#include "frmGuiadeQuitacaoDivida.h"

void RegistrarJanelasPagamentos()
{
    // The text is the lookup key, so it must stay equal to the name callers ask for; the compiler
    // does not check it against the class.
    RegistrarJanela(QStringLiteral("TfrmGeraZeqNumero"), [](QWidget *dono) { return new TfrmGeraZeqNumero(dono); });
    // Payment guides of debts.
    RegistrarJanela(QStringLiteral("TfrmGuiadeQuitacaoDivida"),
                    [](QWidget *dono) { return new TfrmGuiadeQuitacaoDivida(dono); });
    RegistrarJanela(QStringLiteral("TfrmAtualizacaoMonetariaParcelas"),
                    [](QWidget *dono) { return new TfrmAtualizacaoMonetariaParcelas(dono); });
    RegistrarJanela(QStringLiteral("TF_Tributos"), [](QWidget *dono) { return new TF_Tributos(dono); });
    RegistrarJanela(QStringLiteral("TF_Tabelas"), [](QWidget *dono) { return new TF_Tabelas(dono); });
    RegistrarJanela(QStringLiteral("TfrmBuscaNossoNumero"), [](QWidget *dono) { return new TfrmBuscaNossoNumero(dono); });
    RegistrarJanela(QStringLiteral("TF_Gerador"), [](QWidget *dono) { return new TF_Gerador(dono); });
}
