#pragma once

#include <QList>
#include <QString>

#include <functional>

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
