/*
 * Lists the certificates emitted for properties and businesses in a period and words the subtitle
 * that describes that period. Each end of the period is optional: an invalid QDate leaves its side
 * open, and the subtitle, the where clause and the parameter binding all test validity for
 * themselves. PesquisarCertidoesEmitidas does not put the dates in order, so a reversed pair has
 * to pass through OrdenarPeriodoCertidoes first, or the range matches no row.
 */
#include "CertidoesEmitidas.h"

#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"

#include <QDateTime>
#include <QTime>

#include <utility>

void OrdenarPeriodoCertidoes(QDate &inicial, QDate &final)
{
    if (inicial.isValid() && final.isValid() && final < inicial)
        std::swap(inicial, final);
}

QString SubtituloCertidoesEmitidas(bool pesquisado, const QDate &inicial, const QDate &final)
{
    if (!pesquisado)
        return QStringLiteral("Nenhuma Pesquisa Efetuada");
    const QString formato = QStringLiteral("dd/MM/yyyy");
    if (inicial.isValid() && final.isValid())
        return QStringLiteral("Emitidas entre ") + inicial.toString(formato) + QStringLiteral(" e ") + final.toString(formato);
    // The search includes the initial day but "após" excludes the day it names, so the day before
    // is shown: from 10/03/2024 on reads "Emitidas após 09/03/2024".
    if (inicial.isValid())
        return QStringLiteral("Emitidas após ") + inicial.addDays(-1).toString(formato);
    if (final.isValid())
        return QStringLiteral("Emitidas antes de ") + final.addDays(1).toString(formato);
    return QString();
}

void PesquisarCertidoesEmitidas(TConjuntoDados &dados, const QDate &inicial, const QDate &final)
{
    QString sql = QStringLiteral(
        "select coalesce(M.M000, I.I000) as INSCRICAO, P.NOME_RAZAO as CONTRIBUINTE, "
        "cast(DE.NUMERO as varchar(10)) || '/' || DE.ANO as NUMERO_CERTIDAO, DT.DESCRICAO as TIPO_CERTIDAO, "
        "DE.DATA, case when DE.USUARIO = 0 then 'Gerado pela WEB' else U.NOME_COMPLETO end as USUARIO, "
        "DE.REFERENCIAL, DE.TIPO, DE.MODULO "
        "from UVE_DOCUMENTOS_EMISSAO DE "
        "left join UVE_DOCUMENTOS_TIPO DT on DT.REFERENCIAL = DE.REF_DOCUMENTO_TIPO "
        "left join DRYX_MOBILIARIO M on DE.MODULO = 'PONF' and M.REFERENCIAL = DE.REF_ORIGEM "
        "left join DRYX_IMOVEIS I on DE.MODULO = 'IPTU' and I.REFERENCIAL = DE.REF_ORIGEM "
        "left join ROJ_PESSOA P on P.ID_PESSOA = coalesce(M.M001, I.I001) "
        "left join UVE_USUARIOS U on U.CODIGO_USUARIO = DE.USUARIO "
        "where DE.MODULO in ('IPTU', 'PONF')");
    if (inicial.isValid())
        sql += QStringLiteral(" AND (DE.DATA >= :DTINICIAL)");
    if (final.isValid())
        sql += QStringLiteral(" AND (DE.DATA <= :DTFINAL)");
    sql += QStringLiteral(" order by DE.DATA, DE.REFERENCIAL");
    dados.Fechar();
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(sql);
    // Bound under the same test that added the placeholder; the two must change together.
    if (inicial.isValid())
        dados.DefinirParametro(QStringLiteral("DTINICIAL"), QDateTime(inicial, QTime(0, 0)));
    // DATA may carry a time, so the final day runs to 23:59:59; bound at midnight, it would lose
    // what was emitted later that day.
    if (final.isValid())
        dados.DefinirParametro(QStringLiteral("DTFINAL"), QDateTime(final, QTime(23, 59, 59)));
    dados.Abrir();
    const QList<std::pair<const char *, const char *>> rotulos{
        {"INSCRICAO", "Inscrição"},         {"CONTRIBUINTE", "Contribuinte"}, {"NUMERO_CERTIDAO", "Nº Certidão"},
        {"TIPO_CERTIDAO", "Tipo Certidão"}, {"DATA", "Data Emissão"},         {"USUARIO", "Usuário"}};
    for (const auto &[campo, rotulo] : rotulos)
        dados.DefinirRotulo(QLatin1String(campo), QString::fromUtf8(rotulo));
}
