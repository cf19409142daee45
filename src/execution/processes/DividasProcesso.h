#pragma once

#include "Banco.h"

#include <QList>
#include <QString>

#include <functional>

struct TInfoOcorrencia;

// The process whose debts the page works on.
struct TProcessoDividas
{
    int IdExecucao = 0;
    int Status = 0;             // STATUS
    bool Eletronico = false;    // ELETRONICO 1
    int Lote = 0;               // ID_LOTE; 0 none
    QString Processo;           // number/year, as the list shows it
    QString Modulo;             // D001 of its debts
    QString Inscricao;          // D019 of its debts
    // Cancelled and left without debts: its debts are those its history
    // keeps.
    bool Removido = false;
};

// Reads the process; throws ERecusa when it is gone.
TProcessoDividas LerProcessoDividas(int idExecucao);

// A statement and the values it binds, for a list the page shows.
struct TConsultaLista
{
    QString Sql;
    TValoresSQL Valores;
};

// What the removal and the re-addition ask the clerk, answered by the
// window through its dialogs (a test scripts them).
struct TPerguntasDividasProcesso
{
    // A Yes/No question under a title.
    std::function<bool(const QString &titulo, const QString &texto)> Perguntar;
    // The administrative process of the occurrence subject; not Confirmado
    // when the clerk leaves the dialog.
    std::function<TInfoOcorrencia(int assunto)> InformarProcesso;
};

// Debts leaving a process and coming back to it. Each debt is its own unit
// of work: a failure stops the run with the database's message, and the
// debts handled before it stay done (the process occurrence then names
// them, so the removed-debts list finds them).
class TDividasProcesso
{
public:
    static constexpr int MotivoRemocao = 132;         // on the process
    static constexpr int MotivoRemocaoDivida = 218;   // on the debt
    static constexpr int MotivoReadicao = 142;
    static constexpr int MotivoReadicaoDivida = 219;
    static inline const QString Marcador = QStringLiteral("Dívida(s) excluída(s): ");

    // The page's debt list: the debts of the process, or for a removed one
    // those its history keeps.
    static QString FiltroDividas(const TProcessoDividas &processo);

    // "E&xcluir" over the selected debts (in grid order) of a process that
    // holds totalDividas. Refusals (ERecusa) come before anything is
    // written; empty when the clerk declined the question; the success
    // text otherwise.
    static QString Remover(const TProcessoDividas &processo, const QList<int> &selecionadas, int totalDividas,
                           const TPerguntasDividasProcesso &perguntas);

    // The debt ids a removal occurrence names: the comma-separated items
    // after the marker (found without regard to case and accents), each
    // item's digits, each id once, in order.
    static QList<int> IdsDoHistorico(const QString &historico);
    // The removed debts of the process that are in no execution now: the
    // process's removal occurrences read once, then one bound read of the
    // debts.
    static TConsultaLista DividasExcluidas(int idExecucao);

    // "Readicionar" > "Dívida Excluída": the checks of the removed-debts
    // grid, shown together (ERecusa).
    static void ConferirReadicao(bool gradeAberta, int linhas, int selecionadas);
    // Puts the selected removed debts back. A debt whose status is not the
    // process's is put back only when the clerk agrees, asked once.
    // Empty when the clerk declined the question; the success text
    // otherwise.
    static QString Readicionar(const TProcessoDividas &processo, const QList<int> &dividas,
                               const TPerguntasDividasProcesso &perguntas);

    // "Readicionar" > "Dívida em Cobrança": the candidates (refused for an
    // electronic process, and when there are none).
    static TConsultaLista CandidatasCobranca(const TProcessoDividas &processo);
    // Puts the picked debts in the process for a register correction;
    // nothing when none is picked.
    static void AdicionarCobranca(const TProcessoDividas &processo, const QList<int> &dividas,
                                  const TPerguntasDividasProcesso &perguntas);

private:
    static void RemoverDivida(const TProcessoDividas &processo, int divida, const TInfoOcorrencia &info);
    static void VoltarParaExecucao(const TProcessoDividas &processo, int divida);
    static void ExecutarPorDivida(const QList<int> &dividas, const QString &titulo,
                                  const std::function<void(int divida)> &trabalho, QList<int> &feitas,
                                  QString &falha);
};
