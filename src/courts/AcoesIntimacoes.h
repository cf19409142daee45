#pragma once

#include "Banco.h"
#include "MesaIntimacoes.h"
#include "PeticionamentoIntermediario.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class IControleProgresso;
class TTJSPWebService;

// One subpoena of the desk's list, as the actions read it.
struct TLinhaIntimacao
{
    int Id = 0;
    QString Processo;
    int Status = 0;
    int IdExecucao = 0;
    int IdPeticionamento = 0;
    QVariant StResposta;           // the answer's ST_ENVIO; null without answer
    int IdProcurador = 0;          // the subpoena's attorney, 0 none
    int IdProcuradorResposta = 0;  // the answer's attorney
    int DiasPrazo = 0;
    QDate Disponibilizacao;
    QDate Intimacao;
    QDate Movimentacao;
    QString DsClasse;
    QString DsMovimentacao;
    QString DsComplementoResumo;   // the first 100 characters, "..." when longer
    QString CnjOriginal;           // the process of origin, for a process not found
    int Tipo = 2;                  // 0 "Original", 1 "Dependente de outro processo", 2 "Não encontrado"
    std::optional<double> VlAjuizado;   // the execution's filed value
    QString Contribuinte;          // the debtors of the execution's debts
    QString StExecucao;            // the debts' statuses, "1,3"; "-1" a process without debts
    QDateTime Atribuicao;          // the latest attribution, invalid when none
    int IdProcuradorAnterior = 0;  // whom it was attributed from, 0 unknown
    QString DsProcuradorAnterior;
    QString ObsAtribuicao;
    QString ObsExtra;              // the office's free note
    QString DescricaoExtra;        // the key of the extra description chosen, empty none
    QString PalavrasChave;         // the office's keywords found in the complement, ", "
    int IdCarne = 0;               // the execution's agreement carnê
    QDate UltimoPagamento;         // in agreement: the latest instalment paid, and its due date
    QDate VencimentoUltimoPagamento;
    std::optional<double> VlAtualizado;   // the debts still open (status below 3)
    QString Inscricoes;            // the debts' inscriptions, ", "
    QString Modulos;               // the debts' modules, ", "
    QString Tributos;              // the debts' tributes, ", "
    QString MatriculaImovel;       // the registry numbers of the debts' properties, ", "
    QString DocumentoContribuinte; // a debtor's CNPJ or CPF, formatted, or the register's other code
    QString DsMotivoArquivamento;
    QString DsProcuradorAtribuido; // the answer's attorney
    QString DsTipoDiversa;         // the answer's kind of petition
    int FaixaProcesso = -1;        // the seventh digit of the process number
    TPrazoIntimacao Prazo;

    bool TemResposta() const { return IdPeticionamento > 0; }
    int EstadoResposta() const { return StResposta.isNull() ? -1 : StResposta.toInt(); }
};

// The subpoenas of an attorney (0: those without attorney) whose status is
// in the list, with their deadlines on the day given, ordered by status,
// deadline days and id.
QList<TLinhaIntimacao> LerIntimacoes(int procurador, const QList<int> &status, const QDate &hoje,
                                     const QString &conexao = QString());
// The list's statement in both server forms; it takes :PROCURADOR (0: none)
// and :ST1 to :ST4 (-1: unused).
TProcedimentoLinhas ProcedimentoListaIntimacoes();

// The list's extra description: its caption (filing configuration id 27)
// and the entries the clerk picks from, the active ones of the descriptive
// table of configuration id 28, after an empty entry that clears it.
struct TDescricaoExtra
{
    QString Titulo;
    QList<QPair<QString, QString>> Itens;   // key and description, in the table's order

    // The column is offered only with a caption and a table that has entries.
    bool Visivel() const { return !Titulo.isEmpty() && Itens.size() > 1; }
    // The description of a key; empty for an unknown key.
    QString Descricao(const QString &chave) const;
};
TDescricaoExtra LerDescricaoExtra(const QString &conexao = QString());

// A list of the debts' statuses ("1,3") shown by their texts, one per
// line; "<<Processo Excluído>>" for -1, a process whose debts are all gone.
QString TextoStatusDividas(const QString &lista);

// A value of a fractional column as the list's filter shows it: without the
// thousands points and with the decimal comma turned into a point
// ("1.234,56" reads "1234.56").
QString ValorFiltroDecimal(const QString &texto);

// The actions of the desk on the subpoenas a clerk chose. Each walks the
// rows on TExecucaoLote: those that wait on the court one row at a time
// without a unit, their failures collected; the others one unit per row,
// an error ending the run with the rows before it kept. Rows that do not
// take part are skipped silently.
class TAcoesIntimacoes
{
public:
    // The logged attorney (0 none) and whether he may delete other
    // attorneys' answers.
    TAcoesIntimacoes(int idProcurador, bool acessoExclusao, const QString &conexao = QString());

    // Acknowledgment at the court with the attorney's certificate; the
    // desk's focused attorney row must be the logged attorney's own. The
    // client must be logged on. Answers the rows that failed.
    QList<TErroIntimacao> TomarCiencia(TTJSPWebService &webService, const QString &certificado, int procuradorFocado,
                                       const QList<TLinhaIntimacao> &linhas, IControleProgresso *progresso);
    // Attributes the rows to the attorney chosen.
    void Atribuir(const QList<TLinhaIntimacao> &linhas, int procurador, const QString &nome,
                  const QString &observacao, const QString &nomeAnterior, IControleProgresso *progresso);
    // Gives each row back to the attorney it came from; to "Sem Procurador"
    // when that one is not known.
    void Devolver(const QList<TLinhaIntimacao> &linhas, const QString &nomeFocado, IControleProgresso *progresso);
    // Archives the rows not archived yet; answers how many.
    int Arquivar(const QList<TLinhaIntimacao> &linhas, const QString &motivo, const QString &descricao,
                 const QString &observacao, IControleProgresso *progresso);
    // The office's free note of the rows: the first 50 characters of a text
    // that is not blank. Answers how many.
    int EditarObsExtra(const QList<TLinhaIntimacao> &linhas, const QString &texto, IControleProgresso *progresso);
    // The extra description chosen in the list for one row (an empty key
    // clears it): stored with its history row, in a unit of its own, only
    // when the parameter INTDESEX is "S" and the row is a stored subpoena
    // (id above 0). Answers whether it was stored.
    bool SalvarDescricaoExtra(const TLinhaIntimacao &linha, const QString &chave, const TDescricaoExtra &descricao);
    // The new deadline of the acknowledged rows; answers how many.
    int EditarPrazo(const QList<TLinhaIntimacao> &linhas, int novo, IControleProgresso *progresso);

    // The rows that get an answer drafted: with an execution and no answer.
    // Throws ERecusa "Todas as intimações selecionadas estão respondidas!"
    // when none.
    static QList<TLinhaIntimacao> ParaResposta(const QList<TLinhaIntimacao> &linhas);
    // Finalises (3) the open answers or reopens (0) the finalised ones;
    // answers how many.
    int MudarEstadoResposta(const QList<TLinhaIntimacao> &linhas, int novo, IControleProgresso *progresso);
    // Deletes the answers not sent that this attorney may delete.
    int ExcluirRespostas(const QList<TLinhaIntimacao> &linhas, IControleProgresso *progresso);
    // The deletion's confirmation for a selection.
    QString ConfirmacaoExclusao() const;
    // After an answer was sent: its history row and, with configuration
    // id 25 "S", the archive of the subpoena with the reason of id 26.
    void AposEnvioResposta(const TLinhaIntimacao &linha);

    // Sends one row's answer: the petition model loads it and calls the
    // court. A test gives a sender of its own.
    using TEnvioResposta = std::function<TRetornoEnvio(const TLinhaIntimacao &)>;
    static TRetornoEnvio EnviarPeloModelo(const TLinhaIntimacao &linha);
    // Sends the finalised answers of the rows one at a time, outside any
    // unit of the desk (the model writes its own after the court's answer);
    // a refusal is collected and the next row still goes. Each answer sent
    // gets what AposEnvioResposta writes. Answers the rows refused.
    QList<TErroIntimacao> EnviarRespostas(const QList<TLinhaIntimacao> &linhas, IControleProgresso *progresso,
                                          const TEnvioResposta &enviar = EnviarPeloModelo);
    // Looks up, for each row whose process was not found (kind 2), the
    // process of origin at the court's portal; a number found is linked
    // with its history row, in a unit of its own after the portal's answer.
    // Failures are collected and the next row still goes. Answers the rows
    // that failed.
    using TLocalizarCNJ = std::function<QString(const QString &processo)>;
    QList<TErroIntimacao> EncontrarCNJOriginal(const QList<TLinhaIntimacao> &linhas, const TLocalizarCNJ &localizar,
                                               IControleProgresso *progresso);
    // Attaches the rows' executions to the reminder, each with the
    // subpoena's attorney (0 none), once per execution and attorney; rows
    // without execution are skipped and a refused attachment is ignored.
    // Answers how many were attached.
    int AdicionarLembrete(const QList<TLinhaIntimacao> &linhas, int prazo);
    // The row's answer is finalised and may be sent.
    static bool ProntaParaEnvio(const TLinhaIntimacao &linha);
    // The row has an execution and an answer in that state.
    static bool RespostaNoEstado(const TLinhaIntimacao &linha, int estado);

private:
    bool PodeExcluir(const TLinhaIntimacao &linha) const;
    // Runs the rows one at a time outside any unit (each waits on the court
    // or its portal and writes its own unit after the answer); an error of
    // a row is collected and the next row still goes.
    QList<TErroIntimacao> NoTribunal(const QList<TLinhaIntimacao> &linhas, const QString &texto,
                                     const std::function<void(const TLinhaIntimacao &)> &trabalho,
                                     IControleProgresso *progresso);
    // Runs the rows that take part, one unit each.
    int PorLinha(const QList<TLinhaIntimacao> &linhas, const QString &texto,
                 const std::function<bool(const TLinhaIntimacao &)> &participa,
                 const std::function<void(const TLinhaIntimacao &)> &trabalho, IControleProgresso *progresso);

    QString FConexao;
    int FIDProcurador;
    bool FAcessoExclusao;
};
