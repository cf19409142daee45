#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class TConstrutorDeFiltro;
class TRelatorioLayout;

// What the clerk chose: the due period (both days whole), the revenue
// accounts (none: "<Todas>"), only the open instalments, and the condition
// of the filter composer (its SQL, empty for none).
struct TFiltroLancamentos
{
    QDate Inicial;
    QDate Final;
    QList<int> Contas;
    bool ApenasEmAberto = false;
    QString Condicao;
};

// The instalments of the module's carnês falling due in a period
// ("Relatório de Lançamentos"), with the debtor, the carnê, the instalment
// number "n de N", its value, and what was paid and when. With accounts
// chosen, an instalment gives one line per movement of its carnê in them,
// valued at the instalment's share of that movement. Tables and columns
// are the running module's (DicCamposLink).
class TrelLancamentos
{
public:
    static const QString Nome;

    explicit TrelLancamentos(const QString &modulo);
    ~TrelLancamentos();

    TrelLancamentos(const TrelLancamentos &) = delete;
    TrelLancamentos &operator=(const TrelLancamentos &) = delete;

    // Refuses a final date before the initial one; reads the lines. False
    // when there is none (the window gives MensagemVazio).
    bool Abrir(const TFiltroLancamentos &filtro);

    // REFERENCIAL, PARCELA, VALOR, VENCIMENTO, NOME, NR_GUIA, DATA_PAGTO,
    // VLR_PAGO.
    TConjuntoDados &Linhas() { return FLinhas; }

    // "Não localizado lançamento em aberto para este período e tipo de Guia !".
    static QString MensagemVazio(const TFiltroLancamentos &filtro);
    // The subtitle of the accounts: "Código: 1,2" for several or all, the
    // description of one.
    QString DescricaoContas(const QList<int> &contas) const;
    static QString Titulo(bool apenasEmAberto);
    TRelatorioLayout &Relatorio(const TFiltroLancamentos &filtro, const QString &usuario);

    // The fields the filter composer offers over the statement.
    void DeclararFiltro(TConstrutorDeFiltro &filtro) const;

    // The revenue accounts offered: of the module, of the competence or
    // active; code and description.
    static QList<std::pair<int, QString>> Contas(const QString &modulo, const QString &competencia);

private:
    QString FModulo;
    TConjuntoDados FLinhas;
    TQ_Padrao FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
