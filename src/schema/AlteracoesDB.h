#pragma once

#include "FuncoesDB.h"

#include <QList>
#include <QString>

#include <functional>

// The schema upgrades of the suite's modules: which procedure brings a
// module's objects up to date, how a version is recorded, and the check
// that another module is recent enough. Every statement runs on
// AliasPadrao.

// An upgrade procedure, called with the program's major and minor version.
using TAlteracaoFuncao = std::function<void(int Versao, int SubVersao)>;

// The upgrade procedures by module code, in the order they were registered.
// The same code may be registered twice: the first entry wins.
class TRegistroAlteracoes
{
public:
    // VersaoMinima: the oldest version the procedure's steps start from
    // (0.0: any).
    void Registrar(const QString &Modulo, TAlteracaoFuncao Funcao, const TVersaoModulo &VersaoMinima = {});
    // The first procedure registered under the code, compared without
    // regard to case; an empty function when there is none.
    TAlteracaoFuncao Procurar(const QString &Modulo) const;
    // The oldest version the first procedure of the code starts from.
    TVersaoModulo VersaoMinima(const QString &Modulo) const;

private:
    struct TEntrada {
        QString Modulo;
        TAlteracaoFuncao Funcao;
        TVersaoModulo VersaoMinima;
    };
    const TEntrada *Entrada(const QString &Modulo) const;
    QList<TEntrada> FEntradas;
};

// The program's registry, filled at start-up.
TRegistroAlteracoes &RegistroAlteracoes();
void RegistraAlteracaoFuncao(const QString &Modulo, TAlteracaoFuncao Funcao, const TVersaoModulo &VersaoMinima = {});

// Records a module's version: UVE_VERSOES (with the server's time; a module
// without a row gets none), UVE_MODULOS, and one row of
// UVE_VERSOES_HISTORICO carrying the current login session. Opens no
// transaction: the three statements belong to the caller's TTransacao on
// AliasPadrao.
void GravarVersaoBanco(const QString &Modulo, int Versao, int SubVersao);

// Creates UVE_VERSOES_HISTORICO and its sequence, widens
// UVE_MODULOS.VERSAO to the 8 characters of a version text and copies into
// it the versions of UVE_VERSOES. Each statement stands on its own.
void CreateHistTable();

// Makes sure UVE_VERSOES holds a row for the module ROJ ("0.000000" when it
// had none).
void CriarVersaoROJ();

// The module AModuloValidacao is recorded in UVE_VERSOES at the given
// version or later (no row reads 0.0). When it is not and AFecharSistema is
// set, EEncerrarPrograma is raised with the version needed, for the clerk;
// otherwise the answer is false, with no message.
bool ValidaVersaoModulo(const QString &AModuloValidacao, int AVersaoValidacao, int ASubVersaoValidacao,
                        bool AFecharSistema);
