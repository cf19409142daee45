#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QLibrary;
class TMathParser;

// The formula-functions library: a library outside the program, loaded by
// the data module (TDM_Geral::FuncDLL_Abrir), that lists for a module,
// formula kind and letter the functions formulas may call, and exports
// them.
//
// Its entry point "EXPORTAR" receives the array [module code, kind
// (integer), letter] and the caller's function list (which it may fill
// with lines describing the functions), and returns a new list of lines
// "export name;function name", which the caller frees. Every export named
// there follows the routine contract of the language (TRotinaFuncao).
extern "C" {
using TFuncaoExportar = QStringList *(*)(const QVariantList *argumentos, QStringList *funcoes);
}

inline constexpr const char *NomeExportacaoFuncoes = "EXPORTAR";

// Asks the library for the functions of the running module (Info.Modulo),
// the kind and the letter and, when a parser is given, registers each on
// it under its function name; an export the library lacks removes that
// name from the parser instead. funcoes receives what the library writes
// there (a temporary list is used when none is given). Nothing happens,
// and nothing is reported, without a library or without its entry point.
void RegistrarFuncoes(QLibrary *biblioteca, TMathParser *parser, int tipo, const QString &letra,
                      QStringList *funcoes = nullptr);

// The formula-functions library while the data module holds it open
// (TDM_Geral::FuncDLL_Apertos above 0); null otherwise. The object only
// reaches the file the data module loaded: it never loads or unloads it,
// and the functions resolved through it stay valid while the data module
// keeps the library open.
std::unique_ptr<QLibrary> BibliotecaFuncoesAberta();
