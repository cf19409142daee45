#pragma once

#include "Valor.h"

#include <QList>
#include <QString>
#include <QStringList>

class TMathParser;

// The catalogue of formula kinds: for every kind of a module, what it
// computes, the table it works on, its inputs (I_ variables) and outputs
// (P_ variables). The catalogue is compiled into the program and loaded,
// for one module at a time, into seven process-wide lists of ";"-separated
// lines (kind numbers written with three digits, "NNN"):
//
//   Lista_TipoFormula  MODULE;NNN;kind name
//   Lista_Regras       the kind's rule row: 14 fields, each followed by ";"
//                      (see TRegraFormula)
//   Lista_Variaveis    MODULE;NNN;I_NAME;type;default;description
//   Lista_Config       NNN;SETTING;value (the setting TEMCARNE, "S"/"N")
//   Lista_Campos       NNN;FIELD
//   Lista_Parametros   NNN;P_NAME;obligatory;keeps;description;default;type name
//   Descr_Parametros   four labels of the fields of a parameter line
//
// The lists are shared by counting their users: VetorFormulas_Criar and
// VetorFormulas_Destruir go in pairs, and VetorFormulas_Preencher fills the
// lists for a module. Main thread only.

// One rule row: the fields of a kind, with the defaults of a new row.
struct TRegraFormula {
    QString P00_Modulo;
    int P01_Tipo_Da_Formula = 0;
    QString P02_Tabela_Nome;
    QString P03_Campo_No_Resulta = QStringLiteral("N");
    QString P04_Pode_Gravar = QStringLiteral("N");
    QString P05_Letra;
    QString P06_Competencia = QStringLiteral("S");
    QString P07_Tem_Conta = QStringLiteral("N");
    QString P08_Arq_Movim = QStringLiteral("nill");
    QString P09_Uso = QStringLiteral("A");
    QString P10_CampoChave;
    QString P11_FiltroExtra = QStringLiteral("0=0");
    QString P12_Tipo_Arquivo = QStringLiteral("D");
    QString P13_CampoCritica;

    // Back to the defaults.
    void Limpar() { *this = TRegraFormula(); }
    // The line of Lista_Regras.
    QString Linha() const;
};

void VetorFormulas_Criar();
// Empties the lists, writes the four lines of Descr_Parametros and appends
// the module's rows. The supplementary flag selects among variants of
// another module's kinds; it changes nothing for the modules carried here.
void VetorFormulas_Preencher(const QString &modulo, int suplementar);
void VetorFormulas_Destruir();
// Users of the lists; they exist while it is above 0.
int VetorFormulas_Usuarios();

// The lists. Throws EKoltErro while no user holds them.
const QStringList &Lista_TipoFormula();
const QStringList &Lista_Regras();
const QStringList &Lista_Variaveis();
const QStringList &Lista_Config();
const QStringList &Lista_Campos();
const QStringList &Lista_Parametros();
const QStringList &Descr_Parametros();

// Selectors of Regras: a field of the kind's rule row.
enum TSeletorRegra {
    srCampoNoResulta = 0,   // field 3
    srPodeGravar = 1,       // field 4
    srLetra = 2,            // field 5
    srCompetencia = 3,      // field 6
    srTemConta = 4,         // field 7
    srArqMovim = 5,         // field 8
    srUso = 6,              // field 9
    srCampoChave = 7,       // field 10
    srFiltroExtra = 8,      // field 11
    srTipoArquivo = 9,      // field 12
    srCampoCritica = 10,    // field 13
};

// One field of the first rule row of that module (compared exactly), kind
// and table (compared without regard to case): selectors 0 to 10 give the
// fields 3 to 13, any other selector field 0. Empty when no row matches.
// A kind field that is not a number throws EErroConversao.
QString Regras(const QString &modulo, const QString &tabela, int tipo, int seletor);
// The value of the kind's setting (name compared without regard to case),
// or an empty text.
QString ParametroFormula(int tipo, const QString &nome);
// Whether the kind has outputs.
bool TemParametros(int tipo);
// Declares every output of the kind on the parser with the value 0.
void Parametros(int tipo, TMathParser &parser);
// Resets every output of the kind that does not keep its value: to its
// default as a text, or to 0 when the default is "nill".
void ZerarParametros(int tipo, TMathParser &parser);

// An output of a kind that does not keep its value, and the value it is
// reset to.
struct TSaidaZerada
{
    QString Nome;
    TValor Padrao;
};
// The outputs ZerarParametros resets for the kind, with their values, read
// from the catalogue once: a loop over many records works them out once
// per formula and resets them per record with the list.
QList<TSaidaZerada> SaidasZeradas(int tipo);
void ZerarParametros(const QList<TSaidaZerada> &saidas, TMathParser &parser);
// Declares every input of the module and kind on the parser with the value 0.
void VariaveisInternas(const QString &modulo, int tipo, TMathParser &parser);
