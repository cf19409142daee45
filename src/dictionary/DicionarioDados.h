#pragma once

#include "CadastroPadrao.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

class TConjuntoDados;
class TConstrutorDeFiltro;
class TListasDicionario;

// What the dictionary rows (UVE_DICIONARIO_DADOS and its per-competence twin
// UVE_DICIONARIO_MESES) mean: field kinds, value types, mandatory codes and
// the parameter text of coded fields.
namespace Dicionario {

inline const QString ct0Igual0 = QStringLiteral("0=0");
inline const QString ct0Igual0P = QStringLiteral("(0=0)");
inline const QString ct0Igual1 = QStringLiteral("0=1");
inline const QString ct0Igual1P = QStringLiteral("(0=1)");
inline const QString tabDicionario = QStringLiteral("UVE_DICIONARIO_DADOS");
inline const QString tabDicMeses = QStringLiteral("UVE_DICIONARIO_MESES");
constexpr int obnInvisivel = 1000;

// Field kinds: the low four bits of TIPO_DADO (null counts as plain).
enum TTipoCampo { tcSimples = 0, tcDescritivo = 1, tcExterno = 2, tcCalculado = 3, tcDetalheSQL = 4,
                  tcDecoracao = 5 };
// Added to TIPO_DADO: the field is shown in one read-only box.
constexpr int flagSomenteExibicao = 16;
// An ORDEM_FILTRO that is missing, null or not positive sorts as this.
constexpr int OrdemFiltroPadrao = 1999;
// The key value no row has: composing reads the columns without rows.
inline const QString ChaveImpossivel = QStringLiteral("-1245434");

int TipoCampo(const QVariant &tipoDado);
bool SomenteExibicao(const QVariant &tipoDado);
// The value types a field of kind 0 to 3 may have.
bool TipoValorConhecido(QChar tipo);
// The filter composer's type of a value type; a blank for E, M, T and
// unknown letters, which are never offered.
QChar TipoFiltro(QChar tipo);
// OBRIGATORIO: the access code (position in "IAS_XYZ", 0 when absent) and
// the mark after the label (position in "SXZIA", 0 for none).
int CodigoAcesso(const QString &obrigatorio);
int MarcaObrigatorio(const QString &obrigatorio);
// The elements of TE_PARAMETROS: separated by ";" (by a zero character when
// the text holds one), counted from 0, untrimmed. Missing elements are empty.
QString ElementoParametros(const QString &parametros, int indice);
// ":Competencia" (quoted), ":Suplementar" and ":id_estabelecimento" put in
// from the session, letter case ignored, and double quotes made single.
QString SubstituirMarcadores(const QString &texto, const QString &competencia, const QString &suplementar);
// The text as the grid SELECT uses it: placeholders put in and every
// remaining ":" turned into " A." so that ":D000" names the row's column.
QString ExpressaoDaLinha(const QString &texto, const QString &competencia, const QString &suplementar,
                         const QString &alias = QStringLiteral(" A."));

} // namespace Dicionario

// S with every occurrence of Search (letter case ignored) replaced; replaced
// text is never scanned again.
QString ReplaceStrNoCase(const QString &S, const QString &Search, const QString &Replacement);

// One dictionary row of a field.
struct FieldRecord
{
    QString Nome;
    QString Ordem;          // filter sort key: ORDEM_FILTRO in 4 digits + caption
    QString Caption;
    int DataType = 0;       // TIPO_DADO, null as 0
    QString FieldType;      // TIPO
    int FieldSize = 0;
    int FieldDec = 0;
    QString LookupExp;      // expression of the description column
    int LookupOrd = 0;      // its position in the grid's select list; 0 = none
    int Section = -1;
    int GridOrder = -1;
    int DisplayOrder = -1;
    int FilterOrder = Dicionario::OrdemFiltroPadrao;
    QString Table;          // TABELA_EXTERNA
    int DescID = 0;         // ASSOCIA_TABELA
    QString Parameters;     // TE_PARAMETROS
    QString LinkField;      // CAMPO_CHAVE
    QString LinkExt;        // CAMPO_RELACAO
    QString Mask;           // MASCARA, only without a competence
    QString Validacao;
    QVariant OldValue;
    QString PrefixSubDic;   // "DIC" + REFERENCIAL of a sub-dictionary field
    QString SubDic;         // "DIC_" + its TABELA
    QString dsSubDic;       // its caption
    QString Compet;

    int Tipo() const { return DataType & 15; }
};

// A data set composed from the dictionary: its statement with %macros and
// the macros' values.
struct TDadosDicionario
{
    std::unique_ptr<TConjuntoDados> Dados;
    QString Modelo;
    TMacrosSQL Macros;
    // The grid's columns in ORDEM_GRID order: the field, or its description
    // column (name + "L") for a coded field.
    QStringList ColunasGrade;
};

// The dictionary engine of a register window: from the dictionary rows of a
// table it composes the grid data set ("TB_DadosGrid") with the
// descriptions of coded fields joined in, the record data set ("TB_Dados")
// that follows the grid's row, and the filter composer's fields. The window
// attaches grid and pages; this class never touches a widget.
class TDicionario_Dados : public QObject
{
    Q_OBJECT

public:
    enum TDicionario_Option { ddForReport = 1, ddAllFields = 2, ddUseFilter = 4, dddxLoadAllRecords = 8,
                              ddMostFields = 16 };
    enum TCDDOption { CDDAllFields, CDDMostFields, CDDGridFields };

    explicit TDicionario_Dados(QObject *dono = nullptr);
    ~TDicionario_Dados() override;

signals:
    // The record entered or left insert or edit: the pages enable their
    // controls by CodigosHabilitados.
    void EstadoEdicaoMudou();

public:

    QString Table;
    QString KeyField;
    QString Compet;
    QString Suplementar;
    int Options = 0;
    QString GeoField;
    bool ViewBase = false;
    // Set by a window that gives the engine a page control: the record
    // data set then carries the fields of the edit pages and, without a
    // competence, the lists of its coded fields and the change memory.
    bool ComPaginas = false;

    void SetCamposAdicionais(const QString &valor);
    QString CamposAdicionais() const { return FCamposAdicionais; }

    // Builds the data sets and the filter. With filtrado the filter dialog
    // runs before the grid is first opened. A dictionary row of an unknown
    // type shows "Erro de Dicionario Dados" and refuses the activation
    // (false): the window closes, the rest of the program goes on.
    bool Activate(bool filtrado = false);
    void Deactivate();
    bool Active() const { return FActive; }

    void SetExternalFilter(const QString &valor);
    QString GetExternalFilter() const;
    QString GetFilter() const;
    QString GetOrder();
    void SetOrder(const QString &valor);
    // Reopens the grid (the report data set in report mode) and comes back
    // to the row that was current.
    void Refresh();
    // The lists of the coded fields follow a code changed in the program.
    void RefreshLookups();
    // Lists with a filter offer only its rows while the record is edited.
    void FiltraLookups();
    // The list "Q_" + field of a coded field of the edit pages.
    TConjuntoDados *Lookup(const QString &campo) const;
    bool FilterExecute();
    void ClearFilter();
    QString GetCaption(const QString &campo) const;
    const FieldRecord *GetFieldDef(const QString &campo) const;

    TConjuntoDados *GridDataSet() const;
    TConjuntoDados *DataSet() const;
    TDadosDicionario *Grade() const { return FGrade.get(); }
    TConstrutorDeFiltro *FilterObj() const { return FFiltro.get(); }
    QString InternalFilter() const { return FInternalFilter; }
    const std::map<QString, FieldRecord> &FieldsList() const { return FFieldsList; }
    const std::map<QString, FieldRecord> &FieldsListFiltroSubDic() const { return FFieldsListSubDic; }

    // ---- Editing the record (with ComPaginas). Append and Edit put
    // "TB_Dados" in insert or edit (Edit keeps every field's value as its
    // OldValue); Cancel drops the changes and reads the row again. Post
    // checks (CheckPost) and saves in one transaction: an edit of a
    // versioned table (columns ID_USUARIO and DT_ALTERACAO) that changed
    // something becomes a new row under a new key from the generator
    // table + "_G01", the old row keeping its values and receiving the user
    // and the server's time; an edit of a table with a change-memory table
    // (table + "_M") writes one memory row per changed field, all with one
    // time. A new record writes no memory and no version. A refused check
    // or save throws EAbortado (a server's refusal is shown first, captioned
    // "Erro ao Salvar") and leaves the record in its state.
    void Append();
    void Edit();
    void Post();
    void Cancel();
    // Whether the record in edit differs from its stored row.
    bool Changed();
    // The edit pages' required-field check (installed by the window), then
    // every validation; a failed validation throws EAbortado.
    bool CheckPost();
    std::function<bool()> VerificarPaginas;
    // The access codes of the controls the record's state enables.
    QList<int> CodigosHabilitados() const;
    bool Versionado() const { return FVersionado; }
    QString TabelaMemoria() const { return FTabelaMemoria; }
    // Generator of a new record's key when the window leaves it empty.
    QString Gerador;

    // Reads the table's dictionary rows and those of its sub-dictionaries.
    void LoadFields();
    // Composes a data set of the table's fields; throws EKoltErro with the
    // dictionary's message for a field of an unknown type.
    std::unique_ptr<TDadosDicionario> CreateDicDataset(TCDDOption opcao);
    // The grid's row limit from the filter composer: " rows N" / " limit N".
    void SetaLimite();
    // Fills the filter composer from the dictionary.
    void SetFilter();

private:
    void Limpar();
    TDadosDicionario *Alvo() const;
    void Reabrir(TDadosDicionario &dados);
    void CombinarFiltro();
    QString CompetSQL() const;
    void MontarRegistro();
    void PrepararMemoria();
    void GravarRegistro(bool edicao);
    void EdicaoMudou();
    void CamposDoRegistro(TConjuntoDados &registro);

    bool FActive = false;
    bool FDefaultOrder = true;
    QString FCamposAdicionais;
    QString FExternalFilter;
    QString FOrder;
    QString FInternalFilter = Dicionario::ct0Igual0P;
    std::map<QString, FieldRecord> FFieldsList;
    std::map<QString, FieldRecord> FFieldsListSubDic;
    std::unique_ptr<TDadosDicionario> FGrade;
    std::unique_ptr<TDadosDicionario> FRegistro;
    std::unique_ptr<TConstrutorDeFiltro> FFiltro;
    std::unique_ptr<TListasDicionario> FLookups;
    bool FVersionado = false;
    QString FTabelaMemoria;
    QList<TConjuntoDados *> FListas;   // "DS_" lookups of the filter, owned
};

// ---- Filling a filter composer without an engine

// The composer's fields from the dictionary rows of a table: by grid order,
// or the fields placed on the pages when todos; types C, D, N and S (as L).
// The lookups' data sets are created owned by dono.
void dicEncherFiltro(const QString &Tabela, TConstrutorDeFiltro &Filtro, QObject *dono,
                     const QString &Competencia, bool Todos);
// The current filter establishment, and third parties ("S") or own staff
// ("N") of a person register.
QString FiltroCadastro(const QString &Alias, const QString &Terceiro);
bool ExisteFiltro(const TConstrutorDeFiltro &Filtro, const QString &Descricao);
void AdicionarFiltroVinculo(TConstrutorDeFiltro &Filtro);
