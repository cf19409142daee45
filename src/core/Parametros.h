#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// System parameters: the switches and values of every module of the suite,
// one row of UVE_PARAMETROS per module, code and competence, on the main
// connection (AliasPadrao). Nothing is cached: every call reads or writes
// the table. A read always names its own default, returned while the row
// does not exist; the running module's declarations become rows at every
// start (CarregaParametrosAoIniciar) and when its parameters window opens.
//
// A parameter read in more than one place is declared once, in its
// subsystem's typed parameter struct: the fields with the code, module and
// default said beside each, and a static Ler() that reads them all, called
// once per action (TParametrosCadastroPessoas, TParametrosOcorrencias,
// TParametrosRelatorio, TParametrosLogin, TParametrosPrincipal). A new
// reader adds its field there instead of writing the code and the default
// again; where two readers want different defaults for one parameter, each
// keeps its own field, and the comment beside them says so.
//
// Mind the order of the first two arguments: reading and testing take the
// code first, writing and deleting take the module first.
//
// Type letters of TIPO and what a read returns:
//   C text, cut to TAMANHO          N number (integer when DECIMAIS <= 0)
//   L "S"/"N"                       D date ("dd/mm/yyyy"; empty when invalid)
//   M the whole ITEMS text          B, I, S, O, F, P the VALOR text
//   V composite: a list of the sub-values, or one sub-value for
//     "CODE.SUB"; ITEMS holds one line "NAME|Label|type[|size or mask]" per
//     sub-value, VALOR the sub-values joined by "|".

// The parameter's value converted by its type. Campo is the code, or
// "CODE.SUB" for one sub-value of a composite. Without a row, or when the
// value does not convert: Default as text, or a null QVariant when Default
// is exactly "NULL". An empty Competencia reads any competence (the general
// row first, then the newest competence).
QVariant ParametroValor(const QString &Campo, const QString &Modulo, const QString &Default,
                        const QString &Competencia = QString());
QVariant ValorParametro(const QString &NomeParametro, const QString &Modulo,
                        const QString &Default, const QString &Competencia = QString());

// A row of that module and code exists (of that competence when one is
// given). The code is compared exactly as stored.
bool ParametroExiste(const QString &NomeParametro, const QString &Modulo, const QString &Competencia);
bool ExisteParametro(const QString &NomeParametro, const QString &Modulo, const QString &Competencia);
// What a window tells the clerk (under "Atenção!!!") when a parameter it
// relies on does not exist.
QString MensagemParametroInexistente(const QString &NomeParametro);

// Sets VALOR of the row of that module, code and competence (empty: the
// general row). True only when a row was changed.
bool ParametroGrava(const QString &Modulo, const QString &NomeParametro, const QVariant &Valor,
                    const QString &Competencia = QString());
bool GravaParametro(const QString &Modulo, const QString &NomeParametro, const QVariant &Valor,
                    const QString &Competencia = QString());

// Deletes the row of that module, code and competence ("TODAS" or empty:
// the general row). False when the server refuses.
bool ParametroDeleta(const QString &Modulo, const QString &NomeParametro,
                     const QString &Competencia);
bool DeletaParametro(const QString &Modulo, const QString &NomeParametro,
                     const QString &Competencia);

// Declares a parameter: inserts its row with the declared default unless a
// row of that module, code and competence exists (then nothing changes and
// the result is false). Itens holds the ITEMS lines separated by ";" (or by
// the #0 character when it holds one).
bool NovoParametro(const QString &Modulo, const QString &NomeParametro, const QString &Descricao,
                   const QString &Tipo, int Tamanho, int Decimais, const QString &Valor,
                   const QString &Visivel, const QString &Competencia, const QString &Mascara,
                   const QString &Itens, const QString &ADescricaoCompleta);

// Rewrites the named columns (any case) of every row of the module and
// code, all competences; VALOR and IMAGEM are never touched. False, with
// nothing changed, when no row of the code exists, a column is not one of
// the table's or the server refuses. Rows that hold those values already
// are only read: nothing is written, no row is locked.
bool ReconfiguraParametro(const QString &Modulo, const QString &NomeParametro,
                          const QStringList &Campos, const QStringList &Valores);

// A module's declaration procedure, registered once at start-up. It runs
// at every start, after the schema upgrade of the first paint, and when the
// parameters window opens. It inserts only the rows that are missing (one
// read of the codes there are, CodigosParametrosGerais) and never rewrites
// a value: a value chosen in the parameters window survives every start.
using TFuncaoParametros = std::function<void()>;
void RegistraFuncaoModulo(const QString &Modulo, TFuncaoParametros Funcao);
// Runs the declarations registered under Info.Modulo, in one unit of work.
// Throws EKoltErro when none is registered.
void CarregaParametros();
// The same at start-up: false, and nothing done, when the running module
// registered no declarations. A run that collides with another station
// declaring the same rows at the same moment is run once more.
bool CarregaParametrosAoIniciar();
// The codes of the module's general rows (empty competence), as stored.
QSet<QString> CodigosParametrosGerais(const QString &Modulo);

// The lines of an ITEMS text as the parameters keep them: one per line
// break; a break at the end does not start another line.
QStringList LinhasItens(const QString &itens);
