#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>
#include <QStringList>

#include <memory>

class IControleProgresso;
class TRelatorioLayout;

// Which origin modules' carnês may count as debts of a person, read once
// per print from the module's parameters (a missing one reads "N").
struct TOrigensDevedores
{
    bool Imobiliario = false;    // "DBTOIMOB": property tax
    bool Mobiliario = false;     // "DBTOMOBI": services tax
    bool PrecosPublicos = false; // "DEBTOZOC": public prices

    static TOrigensDevedores Ler();
};

// What the clerk chose for the largest debtors.
struct TOpcoesMaioresDevedores
{
    int Numero = 0;              // how many debtors; 0: all
    bool Sintetico = false;      // one line per debtor
    int Honorario = 10;          // fee in %, 0 to 100, added to debts in execution
    bool ExibirHonorarios = true;
    bool Origem = false;         // "Utilizar Dívidas da Origem"
    bool NaoAjuizadas = true;    // "Utilizar Dívidas Não Ajuizadas"
    bool Ajuizadas = false;      // "Utilizar Dívidas Ajuizadas"
    QStringList Tributos;        // tribute codes; empty: every tribute
    QStringList Exercicios;      // years; empty: every year
    TOrigensDevedores Origens;
};

// The largest debtors ("Maiores Devedores"): the persons ranked by what
// they owe overdue (open register debts, the fee added to those in
// execution; overdue agreement instalments; when asked for and allowed,
// overdue origin carnês), each followed in the analytic report by its
// debts, agreements and origin carnês.
//
// The ranking and the lines are read with one statement each over the
// whole stock; the pass writes nothing and the clerk may stop it between
// ranked persons.
class TMaioresDevedores
{
public:
    explicit TMaioresDevedores(const TOpcoesMaioresDevedores &opcoes);
    ~TMaioresDevedores();

    TMaioresDevedores(const TMaioresDevedores &) = delete;
    TMaioresDevedores &operator=(const TMaioresDevedores &) = delete;

    // The number typed by the clerk: empty or not a whole number reads 0.
    static int NumeroDevedores(const QString &texto);

    // ERecusa for no debt option ticked or a fee outside 0 to 100.
    void Validar() const;
    // The ranking and the lines. False when the clerk stopped the pass (no
    // report then); ERecusa when nobody owes under the options.
    bool Gerar(IControleProgresso &progresso);

    // Codigo, Nome, Ano, Valor, Honorario, ValorTotal, in print order.
    const TConjuntoDados &Linhas() const { return FLinhas; }
    int Quantidade() const { return FQuantidade; }
    double Total() const { return FTotal; }
    // "Relação dos " [N " Maiores "] "Devedores " and, synthetic, the years.
    QString Titulo() const;
    TRelatorioLayout &Relatorio();
    // The audit line of a finished print.
    void Auditar() const;

    // The texts of the lines, as the report lines them up in a fixed-pitch
    // font.
    static QString NomeDevedor(qint64 codigo, const QString &nome);
    static QString NomeDetalhe(const QString &chave, const QString &descricao);

private:
    struct TLinhaDebito;
    QString TextoQuantidade() const;
    QString Condicoes(const QString &alias) const;
    QString CondicoesOrigem(const QString &alias) const;
    QString Ranking() const;
    QString Debitos() const;
    void Vincular(class TConsulta &consulta, bool fator) const;
    void NovaLinha(const QString &codigo, const QString &nome, const QString &ano, const QVariant &valor,
                   const QString &honorario, const QVariant &valorTotal);
    void Montar();

    TOpcoesMaioresDevedores FOpcoes;
    int FQuantidade = 0;
    double FTotal = 0;
    TQ_Padrao FBase;
    TConjuntoDados FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
