#pragma once

#include <QObject>
#include <QString>

#include <optional>

class TConjuntoDados;

// One entry of the internal phone list, as the clerk types it.
struct TTelefone
{
    QString Nome;
    QString Local;
    QString Ramal;
    QString Telefone;
    QString Celular;
    QString Email;
};

// The internal phone list of the municipality's offices (UVE_TELEFONES),
// shared by every module of the suite. Everyone who opens it may browse,
// filter and print it; only a holder of UVE_GERI_RAMAIS (Gerir) may add,
// edit and delete entries.
//
// The table has no key: an entry is found by the values it holds. Two
// entries holding the same values are the same to the clerk, so changing or
// deleting one of them leaves the other as it was.
class TListaTelefonica : public QObject
{
    Q_OBJECT

public:
    TListaTelefonica(bool gerir, QObject *dono = nullptr);

    // The list, ordered by name, under the current filter.
    TConjuntoDados *Lista = nullptr;

    bool Gerir() const { return FGerir; }

    // Adds the columns older databases lack (TELEFONE, CELULAR, CARTAO).
    // A failure stops there without a message: the window opens all the
    // same.
    static void AjustarEsquema();

    // (Re)opens the list. The condition comes from the filter composer;
    // empty lists every entry.
    void Abrir(const QString &condicao = QString());
    bool FiltroAtivo() const { return !FCondicao.isEmpty(); }

    // The entry of the list's current row.
    TTelefone Atual() const;

    // "Validar Campos": a phone, extension or mobile and a name are
    // required; both messages show in one box. True when the entry is valid.
    static bool Validar(const TTelefone &telefone);

    // Saves a new entry (no original) or the change of an entry, writes the
    // audit line, reloads the list and stands on the first entry of that
    // name. False when the entry is not valid (nothing saved). Throws
    // EKoltErro without the manage right; database errors reach the caller
    // with nothing saved.
    bool Salvar(const TTelefone &telefone, const std::optional<TTelefone> &original);

    // Whether there is an entry to delete (the window then asks); throws
    // EKoltErro without the manage right.
    bool PodeExcluir() const;
    // Audits and deletes the current entry. False when the list is empty.
    // Throws EKoltErro without the manage right.
    bool Excluir();

    // The audit text of an action ("Incluiu", "Editou", "Excluiu") on an
    // entry.
    static QString TextoAuditoria(const QString &acao, const TTelefone &telefone);

private:
    void ExigirGerir() const;

    bool FGerir;
    QString FCondicao;
};
