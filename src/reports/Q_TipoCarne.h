#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TRelatorioLayout;

// A carnê type the clerk may tick: the register's types, then the five
// fixed kinds.
struct TTipoCarneLista
{
    int Referencial = 0;
    QString Descricao;
};

// What the clerk chose for the agreements by carnê type.
struct TOpcoesTipoCarne
{
    // "Filtrar Por:" 0 settled agreements, 1 all carnês, 2 instalments
    // overdue beyond a number of days, 3 at least a number of unpaid
    // instalments.
    int Filtro = 0;
    QDate DataBase;             // null: not given
    // "Filtro": 0 only in execution, 1 only in debt, 2 both, 3 none.
    int Execucao = 3;
    bool Quitados = false;      // "Todos os Acordos Quitados"
    bool SemPagamento = false;  // "Acordos Sem Pagamento"
    int Dias = -1;              // -1: not given
    int Parcelas = -1;          // -1: not given
    bool Intercalado = false;
    QList<int> Tipos;           // ticked types; none: every type
};

// "Relatório de Acordos por Tipo de Carnê": the module's agreements grouped
// by carnê type, each with its instalments counted and summed.
class TQ_TipoCarne
{
public:
    explicit TQ_TipoCarne(const TOpcoesTipoCarne &opcoes);
    ~TQ_TipoCarne();

    TQ_TipoCarne(const TQ_TipoCarne &) = delete;
    TQ_TipoCarne &operator=(const TQ_TipoCarne &) = delete;

    // The types of the list: KOLT_TIPO_CARNE by description, then 11 "GRU",
    // 8 "Gare", 7 "Tramitações", 6 "Honorários" and 1 "Inicial".
    static QList<TTipoCarneLista> TiposDaLista();
    // The description a fixed kind prints with; empty for the others.
    static QString DescricaoFixa(int tipo);

    // The refusals of the options; the window puts the focus on the field
    // each names.
    enum class TCampo { Nenhum, DataBase, Parcelas };
    static TCampo CampoInvalido(const TOpcoesTipoCarne &opcoes);
    // ERecusa ("Atenção!!!") for the first refusal.
    static void Validar(const TOpcoesTipoCarne &opcoes);
    // "Filtro: " + the selection and its details.
    static QString Titulo(const TOpcoesTipoCarne &opcoes);

    void Gerar();

    // TIPO (1 type header, 2 agreement, 3 type subtotal), the agreement's
    // columns (D012, D019, QTDPARC, PAGAS, PRIVENC, ULTPAGA, NVENC, ACORDO,
    // PAGO) and the type (TIPOCARNE, DESCTPCARNE).
    TConjuntoDados &Linhas() { return *FLinhas; }
    int Acordos() const { return FAcordos; }
    double TotalAcordo() const { return FTotalAcordo; }
    double TotalPago() const { return FTotalPago; }
    TRelatorioLayout &Relatorio();

private:
    QString SQL(class TConsulta &consulta) const;
    void Montar();

    TOpcoesTipoCarne FOpcoes;
    int FAcordos = 0;
    double FTotalAcordo = 0;
    double FTotalPago = 0;
    TQ_Padrao FBase;
    std::unique_ptr<TConjuntoDados> FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
