#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The versions of one record of a versioned table (one row per version,
// sharing ID_PRINCIPAL) compared pair by pair: for each save, the fields
// whose value it changed, with the previous and the new value side by side.

// A field of the version tables: its name in the record's data set, its
// label, and its tag (the kind of value; below 0 for bookkeeping fields,
// never compared).
struct TCampoVersao
{
    QString Nome;
    QString Descricao;
    int Tag = 0;
};

// One version of the record: its caption and its values as text, in the
// order of the fields.
struct TVersaoRegistro
{
    int Ordem = 0;             // 1 for the oldest
    QDateTime DtAlteracao;     // null for the current version
    QString Usuario;           // who replaced it, or "Registro Atual(Sem Alterações)"
    QString DSVersao;
    QStringList Valores;
};

// One changed field between a version and the next.
struct TLinhaComparacao
{
    int Versao = 0;
    QDate DataAlteracao;
    QString DescricaoVersao;
    QString NomeCampo;
    QString DescricaoCampo;
    int TipoCampo = 0;
    QString ValorAnterior;
    QString ValorAtual;
};

// How a value cell is painted.
enum class TCorComparacao { Branco, Adicao, Alteracao, Exclusao };

class TComparacaoVersoes
{
public:
    // Whether the table keeps its versions (ID_USUARIO, DT_ALTERACAO and
    // ID_PRINCIPAL).
    static bool TabelaVersionada(const QString &ATabela);

    // Reads the dictionary's fields of the table and the record's active and
    // inactive versions, oldest first (versions replaced by a bulk update
    // or deleted are left out).
    void Carregar(const QString &ATabela, const QVariant &ARefOrigem, const QVariant &AIdPrincipal);

    const QList<TCampoVersao> &Campos() const { return FCampos; }
    const QList<TVersaoRegistro> &Versoes() const { return FVersoes; }

    // The changes of each save, oldest first: the texts compared exactly,
    // shown trimmed and simplified by the field's tag.
    QList<TLinhaComparacao> Comparar() const;

    // Yes-no fields as "Sim"/"Não", decimal numbers with two decimals.
    static QString Simplificar(const QString &AValor, int ATag);
    // The colour of the previous and of the new value, by the ticked kinds.
    static TCorComparacao CorAnterior(const QString &AAnterior, const QString &AAtual, bool AAlteracoes,
                                      bool AExclusoes);
    static TCorComparacao CorAtual(const QString &AAnterior, const QString &AAtual, bool AAdicoes,
                                   bool AAlteracoes);

private:
    void LerCampos(const QString &ATabela);
    QString NomeUsuario(const QVariant &AIdUsuario) const;

    QList<TCampoVersao> FCampos;
    QList<TVersaoRegistro> FVersoes;
};
