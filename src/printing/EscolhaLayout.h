#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the layout choosers, without their windows: which designed
// layouts of a document kind the clerk is offered before a print, in what
// order, and what stops a direct print.

// The two rows of the list that are not layouts and cannot be printed.
inline constexpr int RefMaisUsados = -1;   // "--- Mais Usados ---"
inline constexpr int RefTodos = -2;        // "------ Todos ------"

// The text of a separator row: six non-breaking spaces (they keep the
// separator apart from the layouts' names in the drop-down) and its title.
// Empty for any other id.
QString TextoSeparadorEscolha(int referencial);

// A row of the chooser's list: a layout, or a separator (Referencial < 0).
struct TLayoutEscolha
{
    int Referencial = 0;
    QString Modulo;
    int Tipo = 0;
    QString Descricao;
    QString Parametros;
    int NumeroImpressao = 0;

    bool Separador() const { return Referencial < 0; }
};

// The list of layouts a chooser offers for one kind of the running module.
//
// Only active layouts are listed (ST_RELATORIO 1), only those the user may
// use (a system administrator every one; anyone else those without a list
// of allowed users or whose list names them), and only those that fit the
// data: the tribute rule (Tributo) on every layout, the certificate filter
// (ModuloCertidao, TipoCert) on the rows copied into the list. With the
// module parameter RELUSADO "S" (the default) the five most printed
// layouts come first under "--- Mais Usados ---", the others under
// "------ Todos ------"; otherwise the list is the layouts by description.
//
// A database older than the print counters or the allowed users lacks
// their columns: the first failing query then creates them
// (CriarCamposContador) and runs once more.
class TEscolhaLayout
{
public:
    // The running module and the logged-in user (Info).
    TEscolhaLayout();

    QString Modulo;
    int CodigoUsuario = 0;
    bool Administrador = false;
    // The data's tribute (empty: none), certificate kind (three letters,
    // empty: no filter) and certificate module (0: no filter).
    QString Tributo;
    QString TipoCert;
    int ModuloCertidao = 0;

    // Fills the list for the kind (PreencherCombo). Throws EBancoDados when
    // the layouts cannot be read even after the columns were created.
    void Preencher(int tipo);
    int Tipo() const { return FTipo; }

    // The rows of the list: layouts and separators.
    const QList<TLayoutEscolha> &Lista() const { return FLista; }
    // The layouts of the kind by description, the tribute rule applied:
    // what the chooser's query holds once the list is filled.
    const QList<TLayoutEscolha> &Layouts() const { return FLayouts; }

    // The position in the list of a layout; -1 when it is not there.
    int IndiceDe(int referencial) const;
    // The position of the first layout of the list (not a separator); -1
    // when there is none.
    int PrimeiroLayoutDaLista() const;
    // The first layout of the query; -1 when it has none.
    int PrimeiroDaConsulta() const;
    // "Imprimir" finds nothing to print: the query has no layout and
    // neither the kind nor the kind chosen last is "Consulta" (-1).
    bool SemLayout(int relEscolhido) const;

    // The tribute rule: a layout without a Tributos list fits any data;
    // one with a list fits when the tribute, between single quotes, is in
    // it. An empty tribute is no exception: it looks for two quotes in a
    // row.
    static bool AceitaTributo(const QString &parametros, const QString &tributo);
    // The certificate filter: the layout's Modulo (when above 0) must be
    // ModuloCertidao, and the document type of its FiltroRel (when above 0)
    // must exist and begin with TipoCert.
    bool AceitaCertidao(const TLayoutEscolha &layout) const;

private:
    QList<TLayoutEscolha> Consultar(const QString &ordem, const QList<int> &excluidos, bool somenteUsados) const;
    QList<TLayoutEscolha> ConsultarComReparo(const QString &ordem, const QList<int> &excluidos,
                                             bool somenteUsados) const;
    bool MaisUsadosPrimeiro() const;

    int FTipo = 0;
    QList<TLayoutEscolha> FLista;
    QList<TLayoutEscolha> FLayouts;
};

// ---- Direct print

// The active layouts of the running module and kind by description, as the
// direct-print chooser lists them (no users or tribute filter).
QList<TLayoutEscolha> LayoutsSemPreview(int tipo);

// What keeps a direct print from starting: no printer, no layout.
QStringList ImpedimentosImpressao(bool temImpressora, bool temLayout);
// The warning that lists them, one per line.
QString MensagemImpedimentos(const QStringList &impedimentos);
