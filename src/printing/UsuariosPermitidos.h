#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDialeto;

// The users allowed to see a row: the row's XML_USUARIOS holds them as a
// data packet; an empty or null column means everybody. The designed
// layouts and the stored statements are restricted this way.

// A user of the allowed-users list.
struct TUsuarioPermitido
{
    int Id = 0;
    QString Usuario;
    QString NomeCompleto;
};

// The list as a data packet: root "DATAPACKET", the fields under
// "METADATA"/"FIELDS", one "ROW" per user under "ROWDATA" with the
// attributes ID_USUARIO, DS_USUARIO and DS_COMPLETO, each value between
// double quotes (list filters look for ID_USUARIO="code").
QString PacoteUsuarios(const QList<TUsuarioPermitido> &usuarios);
// The users of a packet; none for a blank text. Throws EKoltErro when the
// text is not a packet.
QList<TUsuarioPermitido> LerPacoteUsuarios(const QString &pacote);
// The LIKE pattern (with "escape '\'") that finds the user's row in a packet.
QString PadraoUsuarioPermitido(int codigo);
// The condition, appended to a WHERE, that keeps a list to the rows the user
// may see: empty for a system administrator; otherwise the rows without a
// list or whose list names the user, compared with the server's
// case-insensitive LIKE (dialeto) against the parameter :parametro, which
// the caller binds to PadraoUsuarioPermitido of the user's code.
QString CondicaoUsuariosPermitidos(const TDialeto &dialeto, bool administrador,
                                   const QString &parametro = QStringLiteral("PADRAO_USUARIO"));

// ---- The list of one row of a table

// What a change of the list did, for its audit line.
enum class TAcaoUsuario { Limpar = 0, Adicionar = 1, Remover = 2 };

// The allowed users of the rows of one table with an integer key column and
// an XML_USUARIOS column, on the main connection. Every change is written
// at once, with its audit line.
class TUsuariosRegistro
{
public:
    // Throws ENomeSQLInvalido when the table or the key column is not a
    // plain SQL name.
    TUsuariosRegistro(const QString &tabela, const QString &campoId);

    QString Tabela() const { return FTabela; }
    int Id() const { return FId; }
    const QList<TUsuarioPermitido> &Usuarios() const { return FUsuarios; }
    // Something was written since the creation.
    bool Atualizado() const { return FAtualizar; }

    // Reads the list of the row (empty when the column is blank).
    void Carregar(int id);
    bool Contem(int codigoUsuario) const;
    // Adds a user who is not yet in the list and writes the row; false, and
    // nothing written, when the user is there already.
    bool Adicionar(const TUsuarioPermitido &usuario);
    // Removes the user and writes the row; false when the user is not there.
    bool Remover(int codigoUsuario);
    // Writes the list (null when empty) and the audit line of the action.
    void SalvarXMLUsuarios(int codigoUsuario, TAcaoUsuario acao);

    // ---- Batch: the same actions over several rows
    // Empties the list in memory and writes its audit line.
    void LimparComAuditoria();
    // Writes null into the row's column.
    void GravarVazio();

private:
    void Gravar();

    QString FTabela;     // lower case
    QString FCampoId;    // lower case
    int FId = 0;
    QList<TUsuarioPermitido> FUsuarios;
    bool FAtualizar = false;
};

// One action of a batch over several rows.
struct TAcaoLote
{
    TAcaoUsuario Acao = TAcaoUsuario::Adicionar;
    QString DsAcao;                 // "Adicionar", "Excluir" or "Limpar"
    TUsuarioPermitido Usuario;      // code 0 "TODOS" for the clearing
};

// The batch list: each user once, at most one clearing.
class TLoteUsuarios
{
public:
    const QList<TAcaoLote> &Acoes() const { return FAcoes; }
    bool Vazio() const { return FAcoes.isEmpty(); }
    bool TemLimpeza() const;
    // False when the user is in the list already, whatever its action.
    bool Adicionar(const TUsuarioPermitido &usuario, TAcaoUsuario acao);
    // Adds the clearing row (code 0, "TODOS"); false when there is one
    // already.
    bool AdicionarLimpeza();
    void Remover(int indice);

private:
    QList<TAcaoLote> FAcoes;
};

// Applies the batch to each key of ids (decimal texts), in order: the
// clearing first, then the additions and removals in the batch's order. A
// row that becomes empty gets null. A key that is not a number stops with
// EErroConversao; rows done before keep their changes.
void ProcessarLote(TUsuariosRegistro &registro, const QStringList &ids, const TLoteUsuarios &lote);
