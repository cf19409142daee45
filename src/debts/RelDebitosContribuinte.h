#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

class TConsulta;
class TDebitosContribuinte;
class TRelatorioLayout;

// "Relatório de Débitos por Contribuinte": the taxpayer's properties (where
// he is the owner, or the promissory buyer) and his businesses, each with
// its inscription, owner, buyer, street, sector, district and region, and
// under each the blocks of what is owed:
// - "Dívida Ativa": the inscription's debts that are open, in agreement or
//   in execution: the overdue instalments of their agreements, and the
//   debts without agreement at their current value, as the list has them,
//   with the situation of the debt;
// - "IPTU": the property's overdue instalments;
// - "ISS": the business's overdue instalments;
// - "ZOC": the taxpayer's overdue guide instalments.
// A block prints only when it has rows; the total of the list at the end.
// A layout built in code on the portrait report base.
class TQ_Rel_02
{
public:
    TQ_Rel_02(int pessoa, bool compromissario, TDebitosContribuinte &debitos, const QDateTime &agora);
    ~TQ_Rel_02();

    TQ_Rel_02(const TQ_Rel_02 &) = delete;
    TQ_Rel_02 &operator=(const TQ_Rel_02 &) = delete;

    TRelatorioLayout &Relatorio() { return *FRelatorio; }
    const TConjuntoDados &Cadastros() const { return FCadastros; }

    enum TBloco { blDividaAtiva, blIptu, blIss, blZoc };
    // The rows of a block (INSCRICAO, REFCARNE, PARCELA, VALOR, VENCIMENTO,
    // COMPETENCIA, V_STATUS, SITUACAO).
    const TConjuntoDados &Bloco(TBloco bloco) const { return *FBlocos[bloco]; }

private:
    void LerCadastros(int pessoa, bool compromissario);
    void LerBlocos(const TDebitosContribuinte &debitos, const QDateTime &agora);
    void LerDividaAtiva(const QString &inscricao, const QDateTime &agora);
    void LerParcelas(TConsulta &consulta, TBloco bloco, const QString &inscricao);
    void Montar(double total);

    TQ_Padrao FBase;
    TConjuntoDados FCadastros;
    std::array<std::unique_ptr<TConjuntoDados>, 4> FBlocos;
    std::array<std::unique_ptr<TConjuntoDados>, 4> FCabecalhos;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
