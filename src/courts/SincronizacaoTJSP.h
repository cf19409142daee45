#pragma once

#include "Banco.h"
#include "ExecucaoLote.h"

#include <QHash>
#include <QList>
#include <QString>

class IControleProgresso;
class TTJSPWebService;

// Reads the São Paulo court's reference answers by plain text search, one
// element after another: an element opens with "<" + its start (such as
// "Foro Codigo=") and its content runs up to the next closing marker (such
// as "</Foro>" or "/>"). The reader walks the text by position; what it has
// passed counts as consumed.
class TLeitorTagSync
{
public:
    explicit TLeitorTagSync(QString texto)
        : FTexto(std::move(texto))
    {
    }

    // The next element: true with its content when "<" + inicio occurs
    // from the current position and its content, trimmed, is not empty; the
    // reader then moves past the closing marker (to the end of the text
    // when none follows). Without the start the reader stays where it is.
    bool LerTagSync(const QString &inicio, const QString &fecho, QString &conteudo);

    // Attribute n (from 1) of an element's content: the text between its
    // (2n-1)-th and 2n-th double quote, blanks kept; empty when there are
    // not so many quotes. Value 1 is the attribute named in the start.
    static QString Atributo(const QString &conteudo, int n);

private:
    QString FTexto;
    qsizetype FPosicao = 0;
};

// The reference tables the synchronisation fills, each by its own
// insert-if-absent statement.
enum class TTabelaReferenciaTJSP {
    Foro,
    Vara,
    Classe,
    Assunto,
    TipoDocDigital,
    TipoDiversa,
    ClasseTpParte,
    CategoriaClasse,
};

// A row the court's answer gives for one table: its values by parameter
// name, as the court wrote them.
struct TLinhaReferenciaTJSP
{
    TTabelaReferenciaTJSP Tabela;
    QHash<QString, QString> Valores;
};

// The synchronisation of the court reference tables (KOLT_TJSP_...): each
// step asks the court for one answer, reads its rows in the court's order
// and adds those whose key is not stored yet. Rows are never updated nor
// deleted.
class TSincronizacaoTJSP
{
public:
    static inline const QString TituloConexao = QStringLiteral("Conectar no Serviço");

    // Rows written per confirmation.
    static constexpr int LinhasPorConfirmacao = 500;

    // Logs on with the institution certificate (configuration id 23).
    // Throws ERecusa (TituloConexao) with the court's code and description
    // when the court refuses.
    static void Conectar(TTJSPWebService &cliente);

    // The rows of each answer, in the order written.
    static QList<TLinhaReferenciaTJSP> LerForosEVaras(const QString &resposta);
    static QList<TLinhaReferenciaTJSP> LerClasses(const QString &resposta);
    static QList<TLinhaReferenciaTJSP> LerAssuntos(const QString &resposta);
    static QList<TLinhaReferenciaTJSP> LerTiposDocDigital(const QString &resposta);
    static QList<TLinhaReferenciaTJSP> LerTiposDiversas(const QString &resposta);
    static QList<TLinhaReferenciaTJSP> LerClasseTpParte(const QString &resposta);
    static QList<TLinhaReferenciaTJSP> LerCategoriasEClasses(const QString &resposta);

    // The insert-if-absent statement of the table (one text for both
    // servers): the values come from the one row of ROJ_SEQUENCIA and are
    // inserted only when no row of the table has the key.
    static QString SQLInsercao(TTabelaReferenciaTJSP tabela);
    // The values of a row bound to its statement: the ids as integers,
    // descriptions cut to their parameters' widths. Throws ERecusa for an id
    // that is not a whole number.
    static TValoresSQL ValoresInsercao(const TLinhaReferenciaTJSP &linha);

    // Writes the rows on AliasPadrao in chunks of LinhasPorConfirmacao,
    // stopping at the first row that fails: the chunks confirmed before it
    // stay, and a later run adds the rest. The refusal is in the result and
    // in the run's Recusas.
    TResultadoLote Gravar(const QList<TLinhaReferenciaTJSP> &linhas, const QString &texto);

    // The steps; each asks the court and writes what it answered. Step 1:
    // forums and varas; 2: the classes of the forum's competences; 3: the
    // subjects of a competence and class; 4: document types, miscellaneous
    // petition types, party types per class, categories and classes.
    TResultadoLote Passo1(TTJSPWebService &cliente);
    TResultadoLote Passo2(TTJSPWebService &cliente, int foro);
    TResultadoLote Passo3(TTJSPWebService &cliente, int competencia, int classe);
    TResultadoLote Passo4(TTJSPWebService &cliente);

    explicit TSincronizacaoTJSP(IControleProgresso *progresso = nullptr);

    const QList<TRecusaLote> &Recusas() const { return FLote.Recusas(); }

private:
    TExecucaoLote FLote;
};
