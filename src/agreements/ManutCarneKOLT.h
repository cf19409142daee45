#pragma once

#include "ManutCarne.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

class TConjuntoDados;

// The debt register's carnê objects: the agreements of a debt with their
// instalments, and the changes of an agreement carnê or instalment, after
// which the debts of the agreement follow.

// The agreement carnês of a debt (Referencial, D000): the active agreement
// ReferencialAcordo (D012) and its complementary carnês, and, unless
// cancelled ones are hidden, the cancelled agreements of its history and
// their settled complementary carnês. Every instalment row gets its fine,
// interest, correction, expected value and payment difference, a one-line
// description of its carnê and the status texts; with ComContas the
// accounts and debts of the current agreement follow the current row.
class TPesqCarneKOLT : public TPesqCarne
{
public:
    TPesqCarneKOLT();
    ~TPesqCarneKOLT() override;

    // The debt's agreement carnê, given by the caller; after a search, the
    // initial agreement of the current row.
    int ReferencialAcordo = 0;
    int ID_Execucao = 0;          // only the history rows of that execution, when not 0
    QDate DataExecucao;

    bool SomenteHonorarios() const { return FSomenteHonorarios; }
    void DefinirSomenteHonorarios(bool valor) { FSomenteHonorarios = valor; }
    void DefinirExibirCancelados(bool valor) override;

    void Pesquisar() override;
    // Prints the agreement carnê of the current row.
    void Imprimir() override;

    // The name of an agreement kind of the register (KOLT_TIPO_CARNE).
    static QString BuscarDesTipoCarneAlternativo(int tipo);
    // Fee carnês only: the user may consult no other carnê and the module
    // says so (PSQCARHO).
    static bool DecidirSomenteHonorarios();

private:
    void ConfigurarQueryCarnes();
    void PrepararQueryCarnes() override;
    void PrepararQueryContas() override;
    QString SQLCarnes() const;
    void CarnesAfterScroll();
    // The calculated fields of the current row, computed once per row.
    struct TCalculados
    {
        QVariant Multa, Juros, Correcao, Previsto, Diferenca;
        QString DescricaoCarne, NomeParcela, StatusParcela, StatusCarne;
    };
    const TCalculados &CarnesCalcFields(const TConjuntoDados &dados);
    QString DescricaoCarne(const TConjuntoDados &dados);

    TCalculados FCalculados;
    QVariantList FLinhaCalculada; // the row FCalculados belongs to

    bool FSomenteHonorarios = false;
    int FReferencialAtual = -1;   // the description last built: carnê, status, text
    int StatusOld = -1;
    QString DescricaoCarneOld;
};

// An agreement carnê cancelled or reactivated, with its debts and their
// executions following; each is one unit of work.
class TManutCarneKOLT : public TManutCarne
{
public:
    TManutCarneKOLT();

    bool Cancelar() override;
    bool Reativar() override;
};

// The instalment changes of the agreement carnês: after each one that
// wrote its change, the status of the debt behind the carnê is derived
// again, in the same unit of work.
class TManutParcelaKOLT : public TManutParcela
{
public:
    TManutParcelaKOLT();

    bool AlterarDados() override;
    bool AlterarGrupo(int TipoAlteracao) override;
    bool Anular() override;
    bool Baixar() override;
    bool BaixarGrupo() override;
    bool CancelarPagamento() override;
    bool ReativarParcela() override;
    bool RestituirPagamento() override;

private:
    template <class TOperacao>
    bool ComDividas(TOperacao &&operacao);
};
