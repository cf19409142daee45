#include "FiltroLogra.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "DividaAtual.h"

#include <QMetaType>

void AcrescentarLogradouros(TFiltroLogra &filtro, const QString &campoFiltro,
                            const QList<TLogradouroEscolhido> &logradouros)
{
    for (const TLogradouroEscolhido &logradouro : logradouros) {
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
    if (!texto.isEmpty())
        sql += QStringLiteral("AND ((CAST(L.L000 AS VARCHAR(20)) LIKE :PESQUISA ESCAPE '\\') "
                              "OR (UPPER(L.L004) LIKE :PESQUISA_NOME ESCAPE '\\')) ");
    sql += QStringLiteral("ORDER BY 3, 1");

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
    if (!texto.isEmpty()) {
        const QString padrao = QLatin1Char('%') + EscaparLike(texto) + QLatin1Char('%');
        dados.DefinirParametro(QStringLiteral("PESQUISA"), padrao);
        dados.DefinirParametro(QStringLiteral("PESQUISA_NOME"), padrao);
    }
    dados.Abrir();
}
