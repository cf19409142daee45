#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A court expense of the process being split (KOLT_EXECUCAO_TRAMITACAO).
struct TDespesaDesmembrar
{
    int IdTramitacao = 0;
    int Motivo = 0;           // ID_MOTIVO_TRAMITACAO
    QDateTime Lancamento;     // DT_LANCAMENTO
    double Valor = 0;         // the stored value: an amount, or a quantity for a kind Q reason
    QString Complemento;
    QString Obs;
    double FracaoPaga = 0;
    // What the list shows besides: the reason's description, the user's
    // full name, "Sim"/"Não" for a reason with a value, the reason's value.
    QString Descricao;
    QString Usuario;
    QString PossuiValor;
    double ValorMotivo = 0;
};

// A debt of the process being split: its current value (D010), by which
// "Ratear" prorates, and the texts its list shows for its codes.
struct TDividaDesmembrar
{
    int Divida = 0;
    double ValorAtual = 0;
    QString Situacao;       // D029's text; "Excluido" for a cancelled debt with details of status 12
    QString Livro;          // D002: its book's number; "Sem Livro" when none
    QString LivroExecucao;  // D026: its book's number; empty when -1 or none
    QString Devedor;        // D011: the debtor's name
    QString Ajuizamento;    // D016: "Não Ajuizado", "Em Ajuizamento", "Em Execução"

    // The columns of the debt list shown by a text, and the text of one of
    // them; an empty text for any other column.
    static QStringList ColunasComTexto();
    QString Texto(const QString &coluna) const;
};

// An expense given to a debt: one row of what the split hands back.
struct TLinhaDesmembrada
{
    int IdTramitacao = 0;     // a running number from 1
    int IdDivida = 0;
    int IdUsuario = 0;
    int IdMotivoTramitacao = 0;
    QDateTime Lancamento;
    double Valor = 0;
    QString Complemento;
    QString Obs;
    double FracaoPaga = 0;
};

enum class TTipoDesmembramento { Nenhum, Copiar, Ratear };

// How the court expenses of a process being split go to its debts: each
// chosen expense is copied whole to each chosen debt, or prorated by the
// debts' current values (the last debt takes what the rounding leaves).
// Nothing is written here: the split writes the rows it hands back.
class TDesmembraDespesa
{
public:
    explicit TDesmembraDespesa(int idExecucao) : FIdExecucao(idExecucao) {}

    // The expenses of the process, by date.
    static QList<TDespesaDesmembrar> Despesas(int idExecucao);
    // The debts of the process, by key.
    static QList<TDividaDesmembrar> Dividas(int idExecucao);
    // The condition the debt dictionary lists the process's debts by.
    static QString CondicaoDividas(int idExecucao);

    // Gives the chosen expenses to the chosen debts, appending to the
    // result. Refuses (ERecusa "Atenção...") a missing kind or an empty
    // choice. Over debts whose values sum to 0 "Ratear" splits in equal
    // shares.
    void Processar(TTipoDesmembramento tipo, const QList<TDividaDesmembrar> &dividas,
                   const QList<TDespesaDesmembrar> &despesas);
    const QList<TLinhaDesmembrada> &Resultado() const { return FResultado; }

private:
    int FIdExecucao;
    QList<TLinhaDesmembrada> FResultado;
};
