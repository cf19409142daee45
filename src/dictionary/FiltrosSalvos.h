#pragma once

#include <QList>
#include <QString>

class TConjuntoDados;
class TFiltroAtual;

// A clerk's saved filter: a row of UVE_FILTRO_SQL. Filters are private to
// a user, a module and a window (TELA).
struct TFiltroSalvo
{
    int Referencial = 0;
    QString Modulo;
    int Usuario = 0;
    QString Tela;
    QString NomeFiltro;
    QString LinhaSQL;
    QString LinhaSTR;
    QString LinhaApres;   // the condition rows as a data packet; plain text for an old filter
    int IdCampo = 0;      // the row's check value

    // Saved from the text-only view, before filters kept their rows.
    bool Antigo() const { return !LinhaApres.trimmed().startsWith(u'<'); }
    // The check value's texts, in order, for that owner.
    QStringList TextosCRC(int usuario) const;
};

// The saved, shared and exchanged filters, on the main connection.
namespace FiltrosSalvos {

// Creates UVE_FILTRO_SQL when it is missing and moves the module's rows of
// the older uve_filtros_sql into it. Each statement runs in its own short
// transaction; a failure (no older table, a key already taken) ends the
// preparation silently, as it may well be expected to.
void PrepararTabela(const QString &modulo);

// The user's filters of a window, by number.
QList<TFiltroSalvo> Listar(const QString &modulo, int usuario, const QString &tela);

// Writes the filter as a new row of filtro.Usuario: the next free number
// among that user's rows and a fresh check value (the name cut to 50
// characters). Returns the number. Any failure throws EKoltErro "Erro ao
// gravar o Filtro.".
int Gravar(TFiltroSalvo filtro);

void Excluir(int referencial, int usuario);

// Copies the user's filter to each of the users, in one transaction; each
// copy gets a number free among its owner's rows and a check value for its
// owner.
void CopiarParaUsuarios(int referencial, int usuarioLogado, const QList<int> &usuarios);

// The users the filter may be copied to: those with rights in the module,
// by their own access row or through a group, except intruders and the
// logged-in user; columns ID_USUARIO "Código", USUARIO "Usuário",
// DS_USUARIO "Descrição", ordered by login.
void AbrirUsuariosParaCopia(TConjuntoDados &dados, const QString &modulo, int usuarioLogado);

// The exchange file's name for a chosen name: ".xml" is always added.
QString ArquivoExportacao(const QString &escolhido);
// Writes the filter to the exchange file (the chosen name followed by
// ".xml"); returns the file written.
QString Exportar(const TFiltroSalvo &filtro, const QString &escolhido);

// The rows of an exchange file. Throws EErroConversao "Arquivo de filtro em
// formato não suportado." when the file is no XML packet.
QList<TFiltroSalvo> LerArquivo(const QString &caminho);
// A row of an exchange file may come in: its check value fits its texts and
// it carries condition rows, no more of them than a packet file may hold.
bool Aceito(const TFiltroSalvo &filtro);

// What an import did: rows written for the user, and rows refused.
struct TResultadoImportacao
{
    int Gravados = 0;
    int Recusados = 0;
};
// Writes every accepted row of the exchange file as a filter of the user
// (new number, new check value), keeping its module, window and name. A
// refused row does not stop the others.
TResultadoImportacao Importar(const QString &caminho, int usuario);

} // namespace FiltrosSalvos
