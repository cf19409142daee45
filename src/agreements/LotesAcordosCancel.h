#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The batches of cancelled agreements: rows of the suite's batch table
// UVE_LOTES of type 1. A carnê belongs to a batch through its
// ID_LOTE_CANCELAMENTO, which the cancellation writes when given a batch.
// The register changes only the batches of this program's module, and only
// for a holder of the keys of the windows that open it.

inline constexpr int TipoLoteAcordosCancelados = 1;

struct TLoteCancelamento
{
    int Id = 0;                 // ID_LOTE; 0 for a batch not yet written
    QString Descricao;          // DS_LOTE
    int Sequencia = 0;          // within its module and year
    int Ano = 0;                // SEQUENCIA_ANO
    QString Modulo;
    bool Ativo = true;          // ST_LOTE 1
    QDateTime Cadastro;         // DT_CADASTRO_LOTE

    // "Descrição - 3/2024", as the batch choices show it.
    QString Texto() const;
    // "3/2024", as the batch picker hands it back.
    QString Numero() const;
};

namespace LotesAcordosCancel {

// The keys that let a clerk create, edit or delete a batch.
inline const QString ChavesEdicao = QStringLiteral("KOLT_GERE_ACOTP;UVE_USERS_SUPER");

// The statements of the windows (bound :ID_LOTE where they take one).
// The register: the batches of type 1 of every module.
QString SQLRegistro();
// The agreements of a batch, for the register's detail.
QString SQLAcordosDoLote();
// The active batches of the module, years ascending and numbers descending.
QString SQLEscolhaLotes();
// One row per agreement of the batch, by origin inscription.
QString SQLConsultaLote();

// A new batch as the register proposes it: active, of the module, dated
// now, numbered after the module's highest of the server's year.
TLoteCancelamento Novo();
// The number a new batch of the module would get in that year.
int ProximaSequencia(int ano);

// Writes the batch in a unit of its own: a new one gets its key from the
// table and its number drawn again under the numbering lock (so two clerks
// never share it); an edit changes the description and the active flag.
// Refuses (ERecusa) a clerk without the keys, an empty description, and a
// batch of another module. Returns the key.
int Gravar(TLoteCancelamento lote);
// The batch of that key; Id 0 when none.
TLoteCancelamento Ler(int id);
// Some carnê names the batch.
bool ExisteAcordCancelados(int id);
// Deletes the batch; refuses (ERecusa) without the keys, a batch of another
// module and one that some carnê names.
void Excluir(int id);

} // namespace LotesAcordosCancel
