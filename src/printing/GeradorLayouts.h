#pragma once

#include "TabelasModulo.h"

#include <QList>
#include <QObject>
#include <QString>

class TConjuntoDados;

// The report generator's catalogue of this module's documents: one tab per
// document kind, and for each kind the data sets its layouts print over.
// The data sets hold no row (their conditions never hold) or one row of
// nulls; they exist so that the designer offers the fields, with the names
// and types, that the module's printing routines hand the layout later (a
// layout finds its data sets by name).

// The document kinds of the generator's tabs (column TIPO of the layouts).
namespace TiposGerador {
constexpr int Carne = 2;
constexpr int Cadastro = 5;
constexpr int BaseDados = 6;
constexpr int GuiaQuitacao = 7;
constexpr int GuiaAgrupamento = 8;
constexpr int Notificacao = 11;
constexpr int DepositoJudicial = 12;
constexpr int PrevisaoExecucao = 13;
constexpr int ProjecaoPenhora = 18;
constexpr int ProcessoExecucao = 20;
constexpr int NotificacaoCancelamento = 21;
constexpr int PrevisaoDivida = 22;
constexpr int CertidaoCadastral = 1100;
// A complementary register's layouts have this + the number of its
// sub-dictionary; the tab itself carries it alone.
constexpr int Complementar = 100;
} // namespace TiposGerador

// One tab: its caption and the kind of its layouts.
struct TAbaGerador
{
    QString Titulo;
    int Tipo = 0;

    bool operator==(const TAbaGerador &) const = default;
};

// The tabs in order; "Cadastros Co&mplementares" only when the module has
// sub-dictionaries.
QList<TAbaGerador> AbasGeradorLayouts(bool comComplementares);

// The columns of a register table, as the select list of its data set:
// "ID_Execucao" (when the table has that column), then ", " + the name +
// a line break for each field the data dictionary (UVE_DICIONARIO_DADOS)
// describes for the table, except SQL details and decorations (kinds 4
// and 5), which are no columns of the table. With AGrade only the fields
// the register's grid shows (ORDEM_GRID above 0). Every name is checked
// (NomeSQL) before it goes into a statement. Empty when there is none.
QString getCampos(const QString &ATabela, bool AGrade);

// What a tab hands the layout manager frame: one data set (printed as the
// engine's TB_Dados) or a list whose first data set is the master.
struct TDadosLayout
{
    TConjuntoDados *Unico = nullptr;
    QList<TConjuntoDados *> Lista;
};

// The data sets of the generator, by the names the layouts use. Owns them.
class TGeradorLayouts : public QObject
{
    Q_OBJECT

public:
    // AModulo empty: the running module (Info.Modulo).
    explicit TGeradorLayouts(const QString &AModulo = QString(), QObject *dono = nullptr);
    ~TGeradorLayouts() override;

    // Opens the list of complementary registers and the data sets the
    // window opens on creation (TB_Detalhes, TB_Dados, TB_DadosGrid).
    void Preparar();

    // The tabs of this module.
    QList<TAbaGerador> Abas() const;
    bool TemComplementares() const;

    // The data of a fixed tab's kind, as the tab change builds it:
    // TB_Dados rewritten for the tab, Query closed, then the kind's data
    // sets rebuilt and opened. Throws EErroFaixa for a kind no tab has.
    TDadosLayout DadosDoTipo(int ATipo);
    // The data of a complementary register by its kind (100 + the number
    // of its sub-dictionary): TB_DadosGrid and TB_Dados over its table.
    // Throws EErroFaixa when the module has no such register.
    TDadosLayout DadosComplementar(int ATipo);

    // Closes the generic query (the window is closing).
    void Fechar();

    const TDicInfo &DicInfo() const { return FDicInfo; }
    QString Modulo() const { return FModulo; }

    // The data sets, by their component names.
    TConjuntoDados *Query;
    TConjuntoDados *TB_Dados;
    TConjuntoDados *TB_DadosGrid;
    TConjuntoDados *TB_Detalhes;
    // The complementary registers: referencial (100 + the sub-dictionary's
    // number), descricao, tabela ("DIC_" + its table).
    TConjuntoDados *qrySubDicionario;
    // Agreement forecast over debts (kind 22), in memory.
    TConjuntoDados *MD_Impressao;
    TConjuntoDados *MD_Vencimento;
    TConjuntoDados *TB_MemPrevia;
    // Agreement forecast within an execution (kind 13), in memory, one row
    // of nulls each.
    QList<TConjuntoDados *> TabelasPrevisaoExecucao;
    // Notice (kind 11).
    TConjuntoDados *mdtRelatorio;
    TConjuntoDados *mdtConfig;
    // Cadastral certificate (kind 1100): the emitted document, row -1.
    TConjuntoDados *qryCertidao;

private:
    TConjuntoDados *Novo(const QString &nome);
    void Reabrir(TConjuntoDados &dados, const QString &sql);
    void AbrirQuery(const QString &tabela, const QString &chave);
    QString SQLGradePrincipal() const;
    void AbrirMemoria(const QList<TConjuntoDados *> &lista);

    QString FModulo;
    TDicInfo FDicInfo;
};
