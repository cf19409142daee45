#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TConjuntoDados;
class TConstrutorDeFiltro;

// The data sources of the remittance layouts and the queries a run and the
// data page build from them.

// A data source (TIPO_ARQUIVO is its position in the module's list).
struct TFonteRemessa
{
    QString Legenda;            // "Divida Ativa - Cadastro"
    QString TabelaDados;        // what a run reads row by row
    QString TabelaCadastro;     // what the register grid shows
    int TipoRegra = 0;          // formula kind of the prefix lookup
    QString ModuloDicionario;   // dictionary rows of the sort list; empty: none
};

// The module's data sources, in the order of the drop-down.
QList<TFonteRemessa> FontesRemessa(const QString &modulo);
// The source of that value for the running module; one without a data
// table throws EKoltErro "Tabela não cadastrada no vetor de constantes!!!".
TFonteRemessa FonteRemessa(int tipoArquivo);

// An entry of a layout's sort list: the field, or account, and its
// description.
struct TOrdemRemessa
{
    QString Campo;
    QString Descricao;
};
// The sort list of a layout over the data source: the fields of the
// source's dictionary module by name, then the running module's active
// accounts of the competence (ZEQ_PLANO_CONTAS) by number.
QList<TOrdemRemessa> OrdensRemessa(const TFonteRemessa &fonte);
// The description of the sort list's entry for that field or account;
// empty when the list has none.
QString DescricaoOrdemRemessa(const TFonteRemessa &fonte, const QString &campo);

// What the data page needs of the register table's row of the table
// dictionary: its key field and whether it holds monthly rows.
struct TTabelaDicionarioRemessa
{
    QString CampoChave = QStringLiteral("D000");
    bool Mensal = false;        // TIPO "M": filtered by the competence
};
TTabelaDicionarioRemessa TabelaDicionarioRemessa(const QString &tabela);

// The instalment label: "Única" for 0, else the last four digits and "ª".
QString RotuloParcela(int parcela);

// The main query of a run: the data table's rows under the register filter
// (as the dictionary component hands it out, built by the filter composer),
// ordered by ordem when given (a list of the table's columns). Columns are
// checked names; the filter is the program's own composed text.
QString SQLPrincipalRemessa(const TFonteRemessa &fonte, const QString &filtroCadastro, const QString &ordem);
// The detail query of a run: the carnês and instalments of the register row
// :REFERENCIAL that have an instalment, under the instalment filter (the
// composer's result; empty: all), by notice and instalment. Its columns are
// CamposDetalheRemessa().
QString SQLDetalheRemessa(const TFonteRemessa &fonte, const QString &filtroParcelas);

// The text of an instalment status (null: "Sem Pagamento", status 0).
QString TextoStatusParcelaRemessa(const QVariant &status);

// The fields of the instalment filter, declared on a composer in SQL mode,
// with the module's taxes (ZEQ_TRIBUTOS) as the values of "Tributo".
void DeclararFiltroParcelas(TConstrutorDeFiltro &filtro);

// The instalment grid of the data page: the carnês of status 1 of the
// current register row with their instalments, under the instalment filter.
// Besides the query's columns each row carries C_Parcela ("Parcela"),
// C_Status_Parcela ("Status"), C_Tributo (the tax's name, or its code) and
// C_Aviso (notice, carnê kind, carnê status and base competence in words),
// the last two the grid's groups.
class TParcelasRemessa
{
public:
    TParcelasRemessa(QString legenda, QString chavePesquisa);
    ~TParcelasRemessa();

    TConjuntoDados &Dados() { return *FDados; }
    // Reads the instalments of the register row.
    void Abrir(const QVariant &referencial);

    // Applies the composer's result. A condition the database refuses is
    // dropped (the query is read again without it), audited and refused
    // with "Construção de Filtro Inválido! ". Audits each change. True
    // while a filter is active.
    bool AplicarFiltro(const QString &resultado);
    // The filter in force (empty: none), for the runs' detail query.
    const QString &Filtro() const { return FFiltro; }

private:
    void LerTributos();
    void DeclararCampos();
    void Reabrir();

    std::unique_ptr<TConjuntoDados> FDados;
    QString FLegenda;
    QString FChave;
    QString FFiltro;
    QVariant FReferencial;
    QHash<QString, QString> FTributos;   // ZEQ_TRIBUTOS of the module: code, name
};
