#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class TConjuntoDados;
class TExecutorSQL;

// The value of a column as the data dictionary presents it in a document,
// masked, looked up in a descriptive or outside table, computed by its
// formula or fetched by its SQL, rather than as it is stored.
//
// The dictionary rows are read from UVE_DICIONARIO_DADOS, and for a column
// missing there from UVE_DICIONARIO_MESES, by bound names; a column with no
// row gives its stored value. Its kind is TIPO_DADO modulo 16: 0 plain, 1
// descriptive-table code, 2 outside-table code, 3 formula, 4 virtual (the
// SQL in TE_PARAMETROS when TABELA_EXTERNA is "SQL"). The outside table and
// columns of kind 2 must be plain names; its lookups and the SQL of kind 4
// run read-only, with every value bound. A null result is an empty text.
//
// One object serves a whole run of documents: the dictionary rows are read
// once per column, each descriptive table once, and the lookups are
// prepared once on a read-only transaction of their own.
class TValoresExibidos
{
public:
    explicit TValoresExibidos(const QString &conexao);
    ~TValoresExibidos();

    TValoresExibidos(const TValoresExibidos &) = delete;
    TValoresExibidos &operator=(const TValoresExibidos &) = delete;

    // The displayed value of the column of the table in the current row of
    // registro. Errors of the lookups and formulas are not caught here:
    // they end the merge that asked.
    QVariant AvalField(const QString &tabela, const QString &campo, TConjuntoDados &registro);
    // The value formatted by the dictionary's type and mask of the column;
    // the value as text when the column has no row, an empty text on any
    // error.
    QString formatartexto(const QString &tabela, const QString &campo, const QVariant &valor);

    static const QString CampoVirtualSemSuporte;   // "Campo Virtual sem suporte"
    static const QString CampoSemSuporte;          // "Campo sem suporte"

private:
    struct TLinhaDicionario
    {
        QString Tipo;
        int TipoDado = 0;
        QString Mascara;
        QString AssociaTabela;
        QString TabelaExterna;
        QString TeParametros;
        QString Validacao;
    };

    std::optional<TLinhaDicionario> Linha(const QString &tabela, const QString &campo);
    QString MascaraDoCampo(const QString &campo);
    QString Descricao(const QString &associaTabela, const QString &chave);
    QVariant TabelaExterna(const TLinhaDicionario &linha, const QVariant &valor);
    QVariant Virtual(const TLinhaDicionario &linha, const QString &mascara, TConjuntoDados &registro);
    QVariant Formula(const TLinhaDicionario &linha, TConjuntoDados &registro);
    TExecutorSQL &Leitor();

    QString FConexao;
    std::unique_ptr<TExecutorSQL> FLeitor;
    QHash<QString, std::optional<TLinhaDicionario>> FLinhas;     // "TABELA|CAMPO", upper case
    QHash<QString, QString> FMascaras;                            // column, upper case
    QHash<QString, QHash<QString, QString>> FDescritivas;         // ASSOCIA_TABELA -> chave -> descricao
};

// A value written by a dictionary type and mask: "C" the text under the
// edit mask, "D" the date under the date mask (every "a" read as the year
// letter "y"), "N" the number under the number format; other types, an
// empty mask or a null value give the value unchanged.
QVariant ValorComMascara(const QString &tipo, const QString &mascara, const QVariant &valor);

// A table or column name of the dictionary that goes into a statement,
// trimmed: letters, digits, "_" and "$", never a quote, a blank or a
// separator; anything else throws EKoltErro.
QString NomeDoDicionario(const QString &nome);
