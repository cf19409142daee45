#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The audit trail: every action that changes data, and every entry into and
// exit from a window, leaves one line in UVE_AUDITORIA (module, user, access
// key, computer, server time and a text of at most 200 characters). When the
// action changes fields, the line also gets one row per changed field in
// UVE_AUDITORIA_CAMPOS, tied to the line by its REFERENCIAL.
//
// Texts given to the auditor are stored as they are: callers never pass
// passwords or other secrets in them.

// One field change: the table, the field, its old and its new value.
struct TAuditarCampo
{
    QString Tabela;
    QString Campo;
    QString ValorAntigo;
    QString ValorNovo;
};
using TAuditarCampos = QList<TAuditarCampo>;

// Writes audit lines on AliasPadrao. The data module owns one; each
// data-access object owns its own.
class TAuditoria : public QObject
{
    Q_OBJECT

public:
    // Active from creation.
    explicit TAuditoria(QObject *dono = nullptr);

    bool Ativo() const { return FAtivo; }
    void DefinirAtivo(bool ativo) { FAtivo = ativo; }

    // Writes one line with the access key and the first 200 characters of the
    // text, and one row per change whose old and new values differ (exact
    // comparison, letter case counts). Inside a transaction already open on
    // AliasPadrao the line belongs to it (it is committed or rolled back with
    // the caller's changes); otherwise the line is committed on its own. Does
    // nothing while inactive. Database errors reach the caller; a
    // transaction the auditor started is rolled back first, the caller's is
    // left open.
    void AuditarAcesso(const QString &chave, const QString &texto, const TAuditarCampos &campos = {});
    // AuditarAcesso with an empty access key.
    void Auditar(const QString &texto, const TAuditarCampos &campos = {});
    // One line per text with the same access key, in order, as that many
    // AuditarAcesso calls write them, but with their references drawn from
    // the generator in one step: for a batch that audits every item.
    void AuditarVarios(const QString &chave, const QStringList &textos);

    // The next value of a generator on AliasPadrao.
    qint64 Sequencia(const QString &gerador);

private:
    void InserirLinha(const QString &chave, const QString &texto, qint64 referencial);
    void InserirCampos(qint64 referencial, const TAuditarCampos &campos);

    bool FAtivo = true;
};

// While an object of this class lives, every audit line written inside a
// unit already open on AliasPadrao joins that unit without a savepoint of
// its own (TTransacao::SemPontoSalvamento), whichever auditor writes it: a
// batch that writes a line per item in one unit pays no savepoint per line
// (on PostgreSQL thousands of them also slow every later statement of the
// transaction). A line that fails then dooms the unit around it, which the
// batch undoes whole anyway. Lines written outside a unit are committed on
// their own as always. Nests; main thread only.
class TAuditoriaSemPontoSalvamento
{
public:
    TAuditoriaSemPontoSalvamento();
    ~TAuditoriaSemPontoSalvamento();

    TAuditoriaSemPontoSalvamento(const TAuditoriaSemPontoSalvamento &) = delete;
    TAuditoriaSemPontoSalvamento &operator=(const TAuditoriaSemPontoSalvamento &) = delete;
};

// One audit line through the program's auditor (the data module's, which
// the login sets up and may switch off) or, before a login and in tools
// that run without the data module, through a fresh one. The auditor cuts
// the text to its column.
void AuditarNoPrograma(const QString &texto);
// Several lines so, their references drawn in one step (AuditarVarios).
void AuditarVariosNoPrograma(const QStringList &textos);
void AuditarAcessoNoPrograma(const QString &chave, const QString &texto);
