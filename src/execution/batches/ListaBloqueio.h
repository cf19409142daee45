#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The execution block list: persons for whom the program must not generate
// carnês, must not inscribe debts or must not file lawsuits, in any
// combination. Every block and unblock is a new row of KOLT_LISTA_BLOQUEIO
// (the database gives its key, in increasing order); a person's latest row
// is his state. Only the blocked purposes of the latest row are ever
// changed in place.
//
// The purposes are stored as a bit sum: 1 carnê generation, 2 debt
// inscription, 4 lawsuit. Other parts of the program ask the database
// function PROC_PESSOA_BLOQUEADA in their own SQL, or Bloqueada() here.

// What a caller asks the block list about.
enum class TFinalidadeBloqueio { GeracaoCarne = 1, InscricaoDivida = 2, Ajuizamento = 3 };

// A person's state: his latest row.
struct TSituacaoBloqueio
{
    int Registro = 0;        // ID_LISTA_BLOQUEIO of the latest row; 0: never listed
    int Pessoa = 0;
    QString Nome;
    bool Bloqueado = false;  // the latest row blocks (ST_BLOQUEIO 0)
    int Opcoes = 0;          // TP_BLOQUEIO of the latest row

    bool Listada() const { return Registro > 0; }
};

class TListaBloqueio
{
public:
    // The purposes a clerk may choose, 1 to 7, with their texts.
    static QList<QPair<int, QString>> Opcoes();
    // The text of a stored purpose value; empty for a value outside 1 to 7.
    static QString TextoOpcoes(int opcoes);
    static QString TextoSituacao(int stBloqueio);   // "Bloqueado" / "Desbloqueado"
    static QString TextoAcao(int stBloqueio);       // "Bloqueio" / "Desbloqueio"

    // Whether the person's latest row blocks the purpose (the database
    // function's answer).
    static bool Bloqueada(int pessoa, TFinalidadeBloqueio finalidade);
    static TSituacaoBloqueio Situacao(int pessoa);

    // A block row with the chosen purposes (1 to 7; anything else is
    // refused): a new person, or one already listed, who gets a new latest
    // row. An empty reason is stored as null.
    static void Bloquear(int pessoa, int opcoes, const QString &motivo);
    // The person blocked again with the purposes of his latest row.
    static void BloquearNovamente(int pessoa, const QString &motivo);
    // An unblock row keeping the purposes of the latest row.
    static void Desbloquear(int pessoa, const QString &motivo);
    // The purposes of a blocked person's latest row changed in place, with
    // an audit line giving the old and the new value; no history row.
    // False when the value is the one stored.
    static bool AlterarOpcoes(int pessoa, int opcoes);

    // The persons list (one row per person, his latest row) and a person's
    // history (newest first), for the window.
    static const QString SQLPessoas;
    static const QString SQLHistorico;   // :PESSOA

    static const QString ChaveAcesso;    // KOLT_GERE_LSTBLQE
};
