#pragma once

#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "FiltroProcessos.h"

#include <QList>
#include <QString>

#include <functional>

class IControleProgresso;

// The CDAs of the listed processes: the values they print are frozen at
// the first print (D049 to D053), then the processes' debts are loaded in
// groups of 500 processes, each group one item of a batch run; printing
// directly sends each group as it is loaded, the preview takes them all.
class TImpressaoCDA
{
public:
    static constexpr int ProcessosPorGrupo = 500;

    // The CDA layout (PREX_CDA); below 0 refused (ERecusa "Atenção!!!").
    static int ModeloCDA();

    // For the debts of the processes whose D053 is still empty: D049 to
    // D052 from D034, D035, D036 and D038, D053 the server's time. One unit
    // of work; the keys are bound in groups.
    static void CongelarValores(const QList<int> &processos);

    // Freezes the values, then walks the groups under the bar
    // ("Processando...", "Preparando Impressão da Execução " + key). With
    // imprimirGrupo (direct printing) each loaded group is handed over and
    // the table emptied; without it the table keeps every group. A stop
    // asked through the bar ends the walk after the group under way.
    TResultadoLote Preparar(const QList<int> &processos, const std::function<void(TConjuntoDados &)> &imprimirGrupo,
                            IControleProgresso *progresso);

    // The debts loaded: every column of the debt, D000 also as ID_DIVIDA,
    // by process and key.
    TConjuntoDados &Tabela() { return FTabela; }

private:
    void CarregarGrupo(const QList<int> &processos);
    void CarregarParte(const QList<int> &processos);

    TConjuntoDados FTabela{QStringLiteral("qryCDA")};
};

// "Dívidas Em Ajuizamento" prints the batch a quick search by batch number
// found; after any other search it is refused (ERecusa "Validar Filtro").
int LoteDividasEmAjuizamento(const TFiltroProcessos &filtro);

// The line that names the search under the printed list: the quick
// filter's readable text and the composer's, a long line broken in two.
QString LinhaFiltroConsulta(const QString &filtroRapido, const QString &filtroComposto);
// The page header of the printed list.
QString CabecalhoConsulta(bool vazia, const QString &linhaFiltro);
