#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The pending work of the tag editor: the module's tags and which
// parameters carry them (UVE_PARAMETROS_TAG), changed in memory and written
// together when the clerk confirms.
//
// A tag exists only through its rows. Tags whose name begins with "_" are
// the clerks' own, the only ones this editor lists and creates; the others
// belong to the system (written by the upgrade steps) and are left alone.
class TEdicaoTags
{
public:
    enum class TStatus { Gravada = 0, Nova = 1, Removida = 2 };

    struct TTag {
        QString Tag;
        TStatus Status;
    };
    struct TAssociacao {
        QString Parametro;
        QString Tag;
        TStatus Status;
    };

    // The longest name a clerk may type: the column holds 20 characters,
    // one of them the "_" the editor puts in front.
    static constexpr int TamanhoNome = 19;

    explicit TEdicaoTags(const QString &modulo);

    // Reads the module's tags and their parameters, all as stored.
    void Carregar();

    // The module's parameter codes a clerk may tag: the visible ones, or
    // every one for a system administrator.
    static QStringList ParametrosDisponiveis(const QString &modulo, bool sysAdmin);

    const QList<TTag> &Tags() const { return FTags; }
    const QList<TAssociacao> &Associacoes() const { return FAssociacoes; }

    enum class TNovaTag { Criada, JaExiste, NomeInvalido };
    // A new tag "_" + nome. The name is 1 to TamanhoNome letters or digits;
    // a tag of that name already stored for the module, or already made
    // here, is refused.
    TNovaTag NovaTag(const QString &nome);

    enum class TInclusao { Incluido, SemTag, JaTem };
    // The parameter gets the tag. A parameter removed from it in this
    // editor gets its stored association back.
    TInclusao Adicionar(const QString &tag, const QString &parametro);

    // The parameter loses the tag: a stored association is marked to be
    // deleted, one made here is forgotten. False when the tag does not
    // have it.
    bool Remover(const QString &tag, const QString &parametro);

    // The parameters that carry the tag once the changes are written, in
    // the order the associations were made.
    QStringList ParametrosDaTag(const QString &tag) const;

    // The tags that would be left without parameters, in order: a new one
    // is not created, a stored one is deleted unless the clerk says no.
    QList<TTag> TagsSemParametros() const;

    // Writes every change in one transaction on the main connection,
    // except those of the tags named in ignoradas. A failure undoes
    // everything and reaches the caller (the changes stay pending here).
    void Confirmar(const QStringList &ignoradas = {});

private:
    int IndiceTag(const QString &tag) const;
    int IndiceAssociacao(const QString &tag, const QString &parametro) const;

    QString FModulo;
    QList<TTag> FTags;
    QList<TAssociacao> FAssociacoes;
};
