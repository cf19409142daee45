/*
 * Fills the dispatcher's table with the formula windows, pairing a text key with a factory for
 * each one.
 */
#include "JanelasFormula.h"

#include "Despachante.h"
#include "F_Formula_Calculo.h"
#include "F_Parametros.h"
#include "F_ProcFormulas.h"
#include "F_Sumario.h"
#include "F_Variaveis.h"
#include "F_Zeq_Plano_Contas.h"

void RegistrarJanelasFormula()
{
    // The lambda builds nothing now; a window is created when the factory is called, with dono
    // handed to its constructor. The key is plain text, so the compiler cannot catch a mismatch
    // with the class name.
    RegistrarJanela(QStringLiteral("TF_Parametros"), [](QWidget *dono) { return new TF_Parametros(dono); });
    RegistrarJanela(QStringLiteral("TF_Variaveis"), [](QWidget *dono) { return new TF_Variaveis(dono); });
    RegistrarJanela(QStringLiteral("TF_Sumario"), [](QWidget *dono) { return new TF_Sumario(dono); });
    RegistrarJanela(QStringLiteral("TF_Zeq_Plano_Contas"), [](QWidget *dono) { return new TF_Zeq_Plano_Contas(dono); });
    RegistrarJanela(QStringLiteral("TF_Formula_Calculo"), [](QWidget *dono) { return new TF_Formula_Calculo(dono); });
    RegistrarJanela(QStringLiteral("TF_ProcFormulas"), [](QWidget *dono) { return new TF_ProcFormulas(dono); });
}
