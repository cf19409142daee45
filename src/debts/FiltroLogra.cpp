/*
 * Builds the street filter of the register in two halves: one function opens the list of active
 * streets for the clerk to search, the other turns the chosen streets into an SQL condition and a
 * heading. They share no state; the caller carries the choice from the data set to the filter.
 */
#include "FiltroLogra.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "DividaAtual.h"

#include <QMetaType>

void AcrescentarLogradouros(TFiltroLogra &filtro, const QString &campoFiltro,
                            const QList<TLogradouroEscolhido> &logradouros)
{
    for (const TLogradouroEscolhido &logradouro : logradouros) {
        // Each text tests its own emptiness, so a filter already holding streets is continued.
        // Over CAMPO, references 12 and 40 give "(CAMPO = 12) or (CAMPO = 40)". There are no outer
        // parentheses: put them round the whole before joining it to another condition with "and".
        if (!filtro.LograFiltro.isEmpty())
            filtro.LograFiltro += QStringLiteral(" or ");
        filtro.LograFiltro += QStringLiteral("(%1 = %2)").arg(campoFiltro).arg(logradouro.Referencial);
        if (!filtro.LograApresentacao.isEmpty())
            filtro.LograApresentacao += QStringLiteral(", ");
        filtro.LograApresentacao += logradouro.Nome.trimmed();
    }
}

void AbrirLogradourosAtivos(TConjuntoDados &dados, const QString &conexao, const QString &pesquisa)
{
    QString sql = QStringLiteral("SELECT DISTINCT L.REFERENCIAL, L.L000 AS CODIGO, L.L004 AS LOGRADOURO "
                                 "FROM DRYX_LOGRA L WHERE (L.L000 > 0) AND (L.L009 = 'S') ");
    const QString texto = pesquisa.trimmed().toUpper();
    // No street name is longer than its column: a longer text finds none.
    if (texto.size() > TamanhoNomeLogradouro)
        sql += QStringLiteral("AND (1 = 0) ");
    // The patterns are cast to a width that holds any escaped text of a
    // name's length, so that Firebird does not take the column's width
    // for them.
    else if (!texto.isEmpty())
        sql += QStringLiteral("AND ((CAST(L.L000 AS VARCHAR(20)) LIKE CAST(:PESQUISA AS VARCHAR(210)) ESCAPE '\\') "
                              "OR (UPPER(L.L004) LIKE CAST(:PESQUISA_NOME AS VARCHAR(210)) ESCAPE '\\')) ");
    // Sorts by name, then by reference, so that streets of the same name keep a steady order.
    sql += QStringLiteral("ORDER BY 3, 1");

    // The fields of an earlier search are removed before they are defined again, since this runs
    // once per search on the same data set.
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial"),
                                   false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("CODIGO"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("LOGRADOURO"), QMetaType::QString, QStringLiteral("LOGRADOURO"),
                                   true, 100, 50));
    dados.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    dados.DefinirConexao(ConexaoAbas(conexao));
    dados.DefinirSQL(sql);
    // This must repeat the condition under which the SQL received its two markers: with no text,
    // or one over 100 characters, there is no parameter to set. An escape before each of 100
    // characters plus the two percent signs makes 202, within the cast width of 210.
    if (!texto.isEmpty() && texto.size() <= TamanhoNomeLogradouro) {
        const QString padrao = QLatin1Char('%') + EscaparLike(texto) + QLatin1Char('%');
        dados.DefinirParametro(QStringLiteral("PESQUISA"), padrao);
        dados.DefinirParametro(QStringLiteral("PESQUISA_NOME"), padrao);
    }
    dados.Abrir();
}
