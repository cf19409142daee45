#pragma once

#include "PeticionamentoIntermediario.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class IControleProgresso;

// One intermediate petition of the petition list.
struct TLinhaPeticao
{
    int IdPeticionamento = 0;
    int IdExecucao = 0;
    int IdProcurador = 0;
    int StEnvio = 0;
    int IdIntimacao = 0;
    int IdLayout = 0;
    QString NrProtocolo;   // only for a sent petition
    int StIntimacao = -1;  // the status of the subpoena it answers, -1 none
    int Rascunho = -1;     // 0 sent directly, 1 draft, 2 a subpoena's answer, 3 loose; -1 not said
    int Pedido = 0;        // TP_PETICIONAMENTO: 1 "Sobrestamento", 2 "Extinção"
    int Peticao = 1;       // ST_PETICIONAMENTO: 1 of a class, 2 miscellaneous
    QString ProcessoCNJ;
    QString Processo;      // "number/year"; the last one, "(EXCLUÍDO)", for a deleted process
    QDateTime Data;
    QString Procurador;
    std::optional<double> VlAjuizado;
    int TipoApensamento = 2;  // 0 attached to a master, 1 master of others, 2 neither
    QString ProcessoMestre;   // "number/year" of the master process
    QString Usuario;          // who wrote it
    QString ProcuradorAtribuido;   // the attorney of the subpoena it answers
    QString TipoDiversa;      // the kind of a miscellaneous petition
    QString Contribuinte;     // the debtor of the execution's first debt
    QString StExecucao;       // the debts' statuses, "1,3"
};

// A petition the court refused, and why.
struct TErroPeticao
{
    int Id = 0;
    QString Processo;
    QString Motivo;
};

// The intermediate petitions (ST_PETICIONAMENTO above 0) of one execution,
// or of one attorney (0: everyone's), whose send status is in the list,
// newest first.
QList<TLinhaPeticao> LerPeticoes(int execucao, int procurador, const QList<int> &status);

// The row steps of the petition list on the rows a clerk chose; each row
// that takes part is one unit, an error ends the run with the rows before
// it kept. Rows that do not take part are skipped silently.
class TListaPeticoes
{
public:
    TListaPeticoes(int idProcurador, bool acessoExclusao);

    // Finalise (3) the open ones, reopen (0) the finalised and those left
    // in sending, mark as sent (1) any. The procedural charges of the
    // petition's layout are recorded once, when it becomes sent.
    int MudarStatus(const QList<TLinhaPeticao> &linhas, int alvo, IControleProgresso *progresso);
    // The finalised ones, which a send takes.
    static QList<TLinhaPeticao> ParaEnvio(const QList<TLinhaPeticao> &linhas);
    // Deletes the open and finalised ones this attorney may delete.
    int Excluir(const QList<TLinhaPeticao> &linhas, IControleProgresso *progresso);
    QString ConfirmacaoExclusao() const;

    // Sends one petition: the model loads it and calls the court. A test
    // gives a sender of its own.
    using TEnvioPeticao = std::function<TRetornoEnvio(const TLinhaPeticao &)>;
    static TRetornoEnvio EnviarPeloModelo(const TLinhaPeticao &linha);
    // Sends the finalised ones one at a time, outside any unit of the list
    // (the model writes its own after the court's answer); a refusal is
    // collected and the next one still goes. A sent answer to a subpoena
    // gets the subpoena's history row and, with configuration id 25 "S",
    // archives it. Answers the refusals.
    QList<TErroPeticao> Enviar(const QList<TLinhaPeticao> &linhas, IControleProgresso *progresso,
                               const TEnvioPeticao &enviar = EnviarPeloModelo);
    // A petition left in sending that the clerk found filed at the court:
    // sent, and the execution's legal situation by its request (suspension
    // 2, extinction 3).
    void MarcarComoEnviado(const TLinhaPeticao &linha);

    // A sent petition without protocol number: "&Editar" offers to add one.
    static bool OferecerProtocolo(const TLinhaPeticao &linha);
    // Stores the number typed (trimmed, at most 50 characters).
    static void AdicionarProtocolo(int peticionamento, const QString &numero);

private:
    bool PodeExcluir(const TLinhaPeticao &linha) const;
    int PorLinha(const QList<TLinhaPeticao> &linhas, const QString &texto,
                 const std::function<bool(const TLinhaPeticao &)> &participa,
                 const std::function<void(const TLinhaPeticao &)> &trabalho, IControleProgresso *progresso);

    int FIDProcurador;
    bool FAcessoExclusao;
};
