#pragma once

#include "Fabricas.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <functional>

// What the windows of the shell use of the data dictionary: the filter
// composer and the change-memory viewer. The dictionary's windows plug in
// here at program start; until they do, the composer offers nothing (its
// dialog is never applied) and the viewer only checks its table.

// One field offered to the filter composer (a row of its field list).
struct TCampoFiltro
{
    int Numero = 0;              // the field's ID_CAMPO: order of declaration, from 1
    QString NomeCampo;           // column or expression tested, written into the condition as given ("u.NOME")
    QString DescricaoCampo;      // caption
    QChar Tipo = u' ';           // 'C' text, 'D' date, 'L'/'S' yes-no, 'N' number
    int Tamanho = 0;
    int Decimais = 0;
    int OrdemFiltro = 0;         // below 1000: shown in bold
    QString TabelaExterna;       // value table or lookup of the field's values; "nil": typed
    QString CharCase;            // letter case of the typed text, upper-cased ("ECUPPERCASE", "ECNORMAL")
    QString TabelaSubDic;        // sub-dictionary table holding the field; empty for the main table
    QString Competencia;         // competence of a per-competence sub-dictionary field
};

class TConjuntoDados;

// A lookup offered to the composer: its entry "name;shown field;return
// field;type letter" and the data set holding its rows (not owned).
struct TLookUpFiltro
{
    QString Entrada;
    TConjuntoDados *Dados = nullptr;
};

// The non-visual filter composer of a window. The window declares the
// fields, value tables and lookups once and calls Executar whenever the
// clerk asks for a filter; the last filter stays between calls.
class TConstrutorDeFiltro
{
public:
    enum TModo { moSTR = 0, moSQL = 1 };

    // The filter as an SQL condition (moSQL) or as an in-memory data-set
    // expression (moSTR), set by Executar; empty: no condition. Callers put
    // "WHERE " in front of it when it is not empty.
    QString Resultado;
    QString LinhaRetornoStr;
    QString LinhaRetornoSQL;     // without the word WHERE
    QString LinhaApres;          // readable text of the conditions
    QString UltimaExp;           // "(", "." or ")": the last element the dialog added
    QString Old_Resultado;
    QString Old_LinhaRetornoStr;
    QString Old_LinhaRetornoSQL;
    QString Old_LinhaApres;
    QString XMLFiltro;           // the condition rows of the last applied filter, as a data packet
    QString Old_UltimaExp;
    // Value-table entries "table;shown value;type letter;real value"; one
    // table is the entries of one name, in order.
    QStringList ListaTabelas;
    QList<TLookUpFiltro> ListaLookUp;
    int AcaoBotao = 0;           // 1 when the dialog was closed by applying
    int Limite = 0;              // row limit; 0: none
    // The window the filter belongs to (the saved filters' TELA): the
    // holding window's class name without its leading "T" ("F_ListaTelef").
    QString NomeTela;

    void AddCampos(const QString &ANomeCampo, const QString &ANomeApres, QChar ATipo, int ATamanho,
                   int ADecimal, const QString &ATabela, const QString &ACharCase,
                   const QString &TabelaDic = QString(), const QString &Compet = QString());
    void AddCamposDic(const QString &ANomeCampo, const QString &ANomeApres, QChar ATipo, int ATamanho,
                      int ADecimal, int AOrdemFiltro, const QString &ATabela, const QString &ACharCase,
                      const QString &TabelaDic = QString(), const QString &Compet = QString());
    void AddTabela(const QString &ANomeTabela, const QString &AValorApres, QChar ATipoValorReal,
                   const QString &AValorReal);
    void AddLookUp(const QString &ANomeLookUp, const QString &ACampoApres, const QString &ACampoRetorno,
                   QChar ATipoValorReal, TConjuntoDados *ADataSource);
    // Forgets the declarations; the results stay.
    void LimpaCampos();
    // Forgets the results; UltimaExp, Limite and the declarations stay.
    void LimpaFiltro();

    TModo Mode() const { return FMode; }
    void SetMode(TModo modo) { FMode = modo; }
    // The row-limit box is offered only to system administrators.
    bool ExibeLimite() const { return FExibeLimite; }
    void SetExibeLimite(bool exibe);
    // Offers the row-limit box to any user.
    void ExibirLimite() { FExibeLimite = true; }

    const QList<TCampoFiltro> &Campos() const { return FCampos; }
    // The field of that number; an unknown number gives empty texts, a
    // blank type, Tamanho and Decimais -1 and OrdemFiltro 0.
    TCampoFiltro GetCampo(int AIdCampo) const;
    bool TemCampos() const { return !FCampos.isEmpty(); }

    // Shows the dialog "Filtragem de Dados"; true when the clerk applied.
    // Resultado is set either way; a cancelled or closed dialog leaves the
    // results as they were.
    bool Executar();

    // The name a window's class gives its filters: without the leading "T".
    static QString NomeTelaDaClasse(const QString &classe);

private:
    QList<TCampoFiltro> FCampos;
    TModo FMode = moSQL;
    bool FExibeLimite = false;
};

// The composer's dialog, registered by the program with the dictionary's
// window (tests may register a scripted one). It reads the composer and
// writes back what the clerk applied (LinhaRetornoSQL, LinhaRetornoStr,
// LinhaApres, XMLFiltro, UltimaExp, Limite, AcaoBotao 1) or, when
// cancelled, the Old_ copies. Without one, Executar answers false.
class IDialogoFiltro : public IChamada<void(TConstrutorDeFiltro &construtor)>
{
};

// The change memory of a register table: its companion table (the table's
// name followed by "_M") holds one row per changed field: key, field,
// moment, user, previous and new content as text, and in some tables the
// action. TF_Mem writes those rows and shows them.
class TF_Mem
{
public:
    // Records the changes of one record in the companion table aTabelaM,
    // creating the table when it is missing (an integer key when
    // Tamanho_CampoChave is 0, else a text key of that many characters).
    // With a data set and a snapshot of its current row taken before the
    // edit (the values in the data set's field order), every field whose
    // value differs is recorded; without a snapshot, the single field
    // aNmCampo with the given contents, as they are. Every row of one call
    // carries one server time. Runs inside the main connection's open
    // transaction, if any. Database errors reach the caller.
    static void AddMemoria(const TConjuntoDados *aDataSet, const QVariantList *aOldDataSet, int Tamanho_CampoChave,
                           const QString &aValorNovo, const QString &aValorAntigo, const QString &aNmCampo,
                           const QVariant &aIdCampoChave, const QString &aTabelaM);
    // Records one field of one record, with the action in words (empty:
    // none; the table must then have an ACAO column), when the previous and
    // the new content differ beyond outer blanks. AMomento is the time of
    // the save the row belongs to (null: the server's time now), so that a
    // save of several fields gives them all one time. The companion table
    // is never created here.
    // Creates the companion table aTabelaM when the database lacks it, in
    // the shape AddMemoria gives it. Call it before a transaction that
    // writes memory rows: Firebird uses a new table only once committed.
    static void GarantirTabelaMemoria(const QString &aTabelaM, int Tamanho_CampoChave);
    static void AdicionarMemoria(const QString &ATabelaMemoria, const QVariant &AReferencial, const QString &AAcao,
                                 const QString &AValorAtual, const QString &AConteudoAnterior, const QString &ACampo,
                                 const QDateTime &AMomento = QDateTime());

    // Shows the memory rows of one key of a register's "_M" table, newest
    // first. Tamanho_CampoChave is 0 for a numeric key. A table that does
    // not exist on the main connection is refused (ERecusa without a title,
    // "Tabela de Memória não encontrada !"), shown by the window's boundary.
    static void Executa(const QString &Tabela, const QString &NomeCampoChave, const QVariant &CampoChave,
                        int Tamanho_CampoChave, const QString &ChaveAcess, const QString &NomeTela,
                        const QString &Referencial, const QString &InscOrig);
};

// The viewer's window, registered by the program with the dictionary's
// window; called only when the table exists. Without one, nothing shows.
struct TPedidoMemoria
{
    QString Tabela;
    QString NomeCampoChave;
    QVariant CampoChave;
    int Tamanho_CampoChave = 0;
    QString ChaveAcess;
    QString NomeTela;
    QString Referencial;
    QString InscOrig;
};
class IVisualizadorMemoria : public IChamada<void(const TPedidoMemoria &pedido)>
{
};
