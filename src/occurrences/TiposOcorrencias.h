#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TConjuntoDados;

// The rules of the occurrence-types window (TfrmTiposOcorrencias): the
// statements of its lists, the occurrences of a type with the type's
// default occurrence, and the protocol subjects linked to a type. No
// widgets here; everything runs on AliasPadrao and binds its values.

// ---- Display texts

// The subject of an occurrence type: 0 "Parcelas" ... 5 "Alteração
// Cadastral"; another number is shown as the number.
QString TextoAssuntoOcorrencia(const QVariant &assunto);
// The six subject texts, in the order of their values 0 to 5.
QStringList AssuntosOcorrencia();
// The situation of a type or of an occurrence: 0 "Inativo", 1 "Ativo".
QString TextoSituacaoOcorrencia(const QVariant &situacao);
// The kind of a protocol subject (TIPO of PRO_ASSUNTOS): 0 "Solicitado em
// Entrada", 1 "Interno", 2 "Externo".
QString TextoTipoAssuntoProtocolo(const QVariant &tipo);

// ---- Types

// The list of types, with the register window's search and status macros,
// and the edited type by its key.
inline const QString SQLListaTiposOcorrencia =
    QStringLiteral("select * from zeq_tp_ocorrencia where %pesquisa and %ativos order by assunto, ds_tp_ocorrencia");
inline const QString SQLEdicaoTipoOcorrencia =
    QStringLiteral("select * from zeq_tp_ocorrencia where id_tp_ocorrencia = :id");

// The types table has the columns the window edits (OBRIGATORIO and
// PADRAO). A database that lacks them has missed the suite's update that
// adds them: the window then asks for it (MensagemAtualizarTipos) and
// closes.
bool TiposOcorrenciaAtualizados();
inline const QString MensagemAtualizarTipos = QStringLiteral("Favor Atualizar o UVE 9.67");

// The protocol-subjects tab exists: the links table is there and the
// protocol module does not switch the protocol off (ZEQEPROT of "VASK",
// "2" when unset, is not "1").
bool AssuntosProtocoloDisponiveis();

// ---- Occurrences of a type

// One occurrence as the window edits it; Id 0 for a new one.
struct TOcorrenciaDoTipo
{
    int Id = 0;
    int IdTipo = 0;
    QString Descricao;
    int Situacao = 1;
};

// Gives the list its statement, fields and the type: every occurrence of
// the type, ordered by text, with PADRAO "S" on the type's default
// occurrence and "N" on the others. The data set is left closed.
void DefinirOcorrenciasDoTipo(TConjuntoDados &lista, int idTipo);

// Saves an occurrence: a new one takes its key from ZEQ_OCORRENCIA_GN
// (moved past the highest key in use first); an existing one gets its
// text and situation. A blank text is refused with "Não é permitido a
// inserção de ocorrências em branco."; an occurrence that is gone with
// EFormaResultado. Gives the occurrence's key.
int GravarOcorrenciaDoTipo(const TOcorrenciaDoTipo &ocorrencia);

// Makes an occurrence the type's default, or leaves the type without one.
void DefinirOcorrenciaPadrao(int idTipo, int idOcorrencia);
void LimparOcorrenciaPadrao(int idTipo);

// ---- Protocol subjects

// Gives the list the subjects linked to a type (CODIGO_ASSUNTO, DESCRICAO,
// TIPO). The data set is left closed.
void DefinirAssuntosDoTipo(TConjuntoDados &lista, int idTipo);
// Gives the list the active protocol subjects, which may be linked.
void DefinirAssuntosProtocoloAtivos(TConjuntoDados &lista);
// Links the subjects to the type, in one transaction; a subject linked
// already is left as it is (no second link row).
void LigarAssuntos(int idTipo, const QList<int> &assuntos);
// Removes the links of those subjects from the type, in one transaction.
void DesligarAssuntos(int idTipo, const QList<int> &assuntos);
