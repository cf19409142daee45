#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TConjuntoDados;
class TDialeto;

// The rules of the layout manager frame ("Layouts Definidos"): the designed
// layouts of one document kind of the running module (Info.Modulo) in
// UVE_RELATORIOS_ESPECIFICOS, which buttons a clerk may use, how a layout
// row is saved, deleted, switched off and given a document type, and the
// audit lines each change leaves. The frame passes in the clerk's rights;
// nothing here asks the rights component. Which buttons a clerk may use is
// the record cycle's (the frame's TCicloCadastro).

// The refusal of a layout saved without a description.
QString LayoutSemDescricao();

// ---- The options menu

// The items of "&Opções" as the selected row leaves them.
struct TOpcoesLayout
{
    bool Copiar = false;            // also "Exportar"
    QString TextoAtivacao;          // "Reativar" for an inactive row, else "Inativar"
    bool DefinirTipoVisivel = false;
    bool DefinirTipo = false;
};
// stRelatorio: the row's ST_RELATORIO (0 inactive); tipo: the row's TIPO.
TOpcoesLayout OpcoesLayout(bool linhas, int stRelatorio, int tipo);

// The kind whose layouts record their emitted documents under a document
// type ("Definir Tipo"): the cadastral certificate.
constexpr int TipoLayoutCertidao = 1100;

// ---- The module's tributes, shown for carnê layouts

struct TTributoLayout
{
    QString Codigo;     // two characters
    QString Texto;      // "code - description"
    bool Habilitado = false;   // ST_TRIBUTO 1
};
// The list shows only for kinds 2, 9 and 10 (the carnês).
bool TributosVisiveis(int tipo);
// The tributes of the running module, by code.
QList<TTributoLayout> TributosDoModulo();
// The layout's Tributos parameter names the tribute: "'" + code + "'".
bool TributoMarcado(const QString &codigo, const QString &tributos);

// ---- The list

// The list's statement: the layouts of :xModulo and :xTipo whose
// ST_RELATORIO (null counts as active: rows from before the column) is at
// least :st_relatorio, limited to the rows the clerk may see (the allowed
// users condition, bound as :PADRAO_USUARIO, none for an administrator),
// ordered by description.
QString SQLListaLayouts(const TDialeto &dialeto, bool administrador);
// Makes sure the layout table has its allowed-users column.
void GarantirCampoUsuariosLayouts();
// Opens the list for the kind on the main connection, for the clerk of
// Info (Codigo_Usuario, SysAdmin); exibirInativos lists the inactive rows
// too. An opening that fails is tried once more after the print-counter
// columns are created (an older database); a second failure reaches the
// caller.
void AbrirListaLayouts(TConjuntoDados &lista, int tipo, bool exibirInativos);

// ---- The parameters text

// The parameters after the parameter editor: the edited "UserPar" lines
// first, then every other line of the working copy (TipoRel, Tributos...),
// which the editor never sees and must not lose.
QStringList MesclarParametros(const QStringList &userPar, const QStringList &parametros);
// Every line named TipoRel removed, "TipoRel=<id>" appended.
QStringList DefinirTipoRel(const QStringList &parametros, int idTipo);

// ---- Changes of a layout row

// The row being inserted or edited in the frame.
struct TLayoutEdicao
{
    int Referencial = 0;        // 0 while a new row is not saved
    QString Descricao;
    QString Aplicacao;
    QStringList Parametros;     // the working copy of PARAMETROS (xParametros)
    QString DescricaoOriginal;  // what the row was called when the edit began
    bool Novo() const { return Referencial == 0; }
};

// The layouts of one kind of the running module, changed with the audit
// lines under the clerk's held manage key (empty when he holds none).
class TGerenciaLayouts
{
public:
    TGerenciaLayouts(int tipo, const QString &chave);

    int Tipo() const { return FTipo; }

    // A new row: nothing but the module.
    TLayoutEdicao Novo() const;
    // The row as stored. Throws EKoltErro when it is gone.
    TLayoutEdicao Editar(int referencial) const;

    // Saves the row as a layout of this kind: a new one under the next free
    // REFERENCIAL (active), an edited one in place, each in one unit with
    // its audit line ("Inseriu o Layout " + its description, "Alterou o
    // Layout " + the description it had). Without a description nothing is
    // saved and EKoltErro asks for one. On success edicao.Referencial holds
    // the row's key.
    void Salvar(TLayoutEdicao &edicao) const;
    // Deletes the row with its audit line "Deletou o Layout " + descricao.
    void Excluir(int referencial, const QString &descricao) const;
    // The audit line of a visit to the designer: "Editou o Layout " + descricao.
    void AuditarDesigner(const QString &descricao) const;
    // Switches the row between active and inactive.
    void AlternarAtivo(int referencial) const;
    // Records the document type of the row's emitted documents in its
    // parameters (DefinirTipoRel).
    void GravarTipoRel(int referencial, int idTipo) const;

    // The document types a layout may record under ("Definir Tipo"): ID
    // and TIPO of UVE_DOCUMENTOS_TIPO's types for layouts.
    static QString SQLTiposDocumento();

private:
    void Auditar(const QString &texto) const;

    int FTipo;
    QString FChave;
};
