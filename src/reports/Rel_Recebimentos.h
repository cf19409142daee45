#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class TRelatorioLayout;

// The origin modules the receipts by tribute offer, in their order.
const QStringList &OrigensRecebimentos();

// What the clerk chose for the receipts by tribute.
struct TOpcoesRecebimentos
{
    QDate Inicial;
    QDate Final;
    QStringList Origens;       // ticked origin modules ("IPTU", ...)
    bool Detalhado = false;    // "&Detalhado": the split of every payment
    bool Tributo = false;      // "Exibir o Tributo.": the debts under each row
};

// The receipts of a period by filing stage and debt status, on the
// module's agreement instalments and on the payment guides of inscribed
// debts of the chosen origin modules. The detailed report splits every
// payment into the state guide ("GARE"), the attorneys' fees, the
// procedural costs, the federal guide ("GRU") and the city's share.
//
// A carnê of type 8, 6, 7 or 11 holds nothing but GARE, fees, costs or GRU:
// its whole payment is that part. An agreement carnê's flag puts the
// carnê's total on the part's account on instalment 1 (2) or shares it
// equally among the instalments (3). A guide's parts are its account
// lines (costs: account 22 and every account above 1000).
class TRelRecebimentos
{
public:
    explicit TRelRecebimentos(const TOpcoesRecebimentos &opcoes);
    ~TRelRecebimentos();

    TRelRecebimentos(const TRelRecebimentos &) = delete;
    TRelRecebimentos &operator=(const TRelRecebimentos &) = delete;

    // Refuses (ERecusa, "Atenção") a final date before the initial one and
    // no origin ticked; reads the payments and builds the report.
    void Gerar();

    // The printed lines (field TIPO tells the kind of line), the period's
    // totals and the report.
    TConjuntoDados &Linhas() { return *FLinhas; }
    struct TPartes
    {
        double Valor = 0, Prefeitura = 0, Gare = 0, Hono = 0, Tram = 0, Gru = 0;
        void Somar(const TPartes &outro);
    };
    const TPartes &Totais() const { return FTotais; }
    TRelatorioLayout &Relatorio();

private:
    struct TPagamento;
    QString SQL(class TConsulta &consulta) const;
    void Montar();
    void MontarSimples();
    void MontarDetalhado();

    TOpcoesRecebimentos FOpcoes;
    TPartes FTotais;
    int FPagamentos = 0;
    TQ_Padrao FBaseRetrato;
    TQ_Padrao_L FBasePaisagem;
    std::unique_ptr<TConjuntoDados> FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
