#pragma once

#include "Banco.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TConjuntoDados;

// What is pending for a process, on the court's side (ID_PENDENCIA).
namespace PendenciaPainel {
inline constexpr int IntimacaoNaoRespondida = 0;
inline constexpr int RespostaNaoEnviada = 1;
inline constexpr int IntermediariaNaoEnviada = 2;
inline constexpr int ProcessoSemResposta = 4;
inline constexpr int IntimacaoArquivada = 5;
} // namespace PendenciaPainel

// The electronic execution processes behind a counter of the panel's last
// group (rows 28 to 34): the open processes that wait for an answer to the
// court (row 28), or the processes with pending petition events of the
// row's types (29 agreement, 30 paid off, 31 cancelled or removed debts,
// 32 seizure, 33 amendment or remission, 34 the users' types), each with
// what is pending and the action suggested.
//
// Both lists come from one procedure each, the attorney and the event
// types its inputs (ProcedimentoDeSelecao). The amounts owed are
// reckoned here from the processes' debts.
class TPendenciasPainel
{
public:
    // The suggested action for a code (TP_EVENTO); a user type's name for
    // codes of 100 and above.
    static QString TextoSugestao(int codigo, const QString &tipoUsuario);
    // The pending kind's text; empty for none.
    static QString TextoPendencia(const QVariant &pendencia);
    // "em aberto", "em acordo"...: how the band caption names the row.
    static QString Descricao(int linha);
    static QString TituloBanda(int linha);
    // " Nenhum processo selecionado", " 1 processo selecionado", ...
    static QString TextoSelecao(int quantidade);

    // The columns of the list, the selection tick first.
    static void CriarCampos(TConjuntoDados &lista);
    // Reads the row's processes into the list (made by CriarCampos), for the
    // attorney given (0 or less: every attorney), ordered by suggested
    // action, then pending kind.
    static void Filtrar(TConjuntoDados &lista, int linha, int procurador);

    // The debts of the processes of rows 30 and 31 (ID_EXECUCAO, ID_DIVIDA,
    // NR_CDA, INSCRICAO, ST_DIVIDA, MODULO, EXERCICIO, ST_EVENTO), ordered by
    // process: 1 a debt cancelled under a removal event, 2 a debt paid under
    // a payment event, 3 a debt that left the process under a removal event,
    // 0 the others. Other rows leave it empty. Opened again (a grid's
    // level under each process), it reads the debts of the process given
    // as ID_EXECUCAO.
    static void FiltrarDividas(TConjuntoDados &detalhe, int linha);
    // "CDA Cancelada", "CDA Quitada", "CDA Excluída", or blank.
    static QString TextoSituacaoGeradora(int situacao);

    // The amount owed of one debt: D010 while open (D029 0); in an agreement
    // (1) with a carnê of that many instalments, the share of the unpaid
    // ones rounded up to the cent; D010 in an agreement without a carnê; 0
    // otherwise.
    static double ValorDevidoDivida(double valor, int situacao, int carne, int parcelas, int naoPagas);

    // The events listed in a row (IDS_EVENTO).
    static QList<int> Eventos(const QString &ids);
    // The events of the rows disregarded (status 2), in one unit.
    static void Desconsiderar(const QStringList &idsPorLinha);

    // The procedures, for the benchmark's bare run.
    static TProcedimentoLinhas ProcedimentoEmAberto(const QString &conexao);
    static TProcedimentoLinhas ProcedimentoEventos(const QString &conexao);
    // The event types of a row (29 to 34), as the range bound to the
    // procedure.
    static std::pair<int, int> TiposDaLinha(int linha);
};
