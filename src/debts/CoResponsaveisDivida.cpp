/*
 * Builds and opens the query that lists the partners or co-owners answerable for a debt.
 * AbrirCoResponsaveis turns the debt's module into one of three SELECTs, which share the column
 * list Colunas and the joins Pessoa, so the one field list from Campos fits whichever is chosen.
 * Each SELECT ends inside its WHERE clause, which lets the opener append a further condition and
 * then the order. For businesses and properties the holder's percentage is worked out in SQL
 * instead of taken from his row.
 */
#include "CoResponsaveisDivida.h"

#include "ConjuntoDados.h"

#include <QMetaType>

namespace coresp {

// The columns every branch gives, after the partner row S, its person P
// (with PF and PJ) and its kind TP.
const QString Colunas = QStringLiteral(
    "SELECT S.CODIGO_SOCIO, COALESCE(P.NOME_RAZAO, '') AS NOME_RAZAO, TP.DS_SOCIO_TP, %1 AS PERCENTAGEM, "
    "COALESCE(PF.CPF, PJ.CNPJ) AS DOCUMENTO, PF.RG_NUMERO, S.DATA_INICIO, S.DATA_TERMINO, %2 AS CADASTRADO ");

// These joins lean on the alias S, so the FROM before them must already name it. They are outer
// joins: a partner without a person record still gives a row, with the empty name that COALESCE in
// Colunas supplies.
const QString Pessoa = QStringLiteral(
    "LEFT JOIN ROJ_PESSOA P ON (P.ID_PESSOA = S.CODIGO_SOCIO) "
    "LEFT JOIN ROJ_PESSOA_FISICA PF ON (PF.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA) "
    "LEFT JOIN ROJ_PESSOA_JURIDICA PJ ON (PJ.ID_PESSOA_JURIDICA = P.ID_PESSOA_JURIDICA) "
    "LEFT JOIN DRYX_SOCIOS_TP TP ON (TP.MODULO = S.MODULO AND TP.ID_SOCIO_TP = S.ID_TIPO_SOCIO) ");

// The sum of the shares of the other partners of the same kind who are
// active now (started, not ended), the holder's own rows left out.
QString SomaOutros(const QString &registro, const QString &dono)
{
    // S2 is tied to the outer row through S.MODULO and S.ID_TIPO_SOCIO, so the text works only
    // inside a SELECT that has S. The test in dono must be written on S2, as it picks the rows to
    // leave out. COALESCE turns the null sum of no rows into 0.
    return QStringLiteral(
               "COALESCE((SELECT SUM(S2.PERCENTAGEM) FROM DRYX_SOCIOS S2 WHERE S2.REFERENCIAL_MOB = %1 "
               "AND S2.MODULO = S.MODULO AND S2.ID_TIPO_SOCIO = S.ID_TIPO_SOCIO AND NOT (%2) "
               "AND S2.DATA_INICIO <= CURRENT_TIMESTAMP "
               "AND (S2.DATA_TERMINO IS NULL OR S2.DATA_TERMINO > CURRENT_TIMESTAMP)), 0)")
        .arg(registro, dono);
}

// The partners of the business M000 = :INSC.
QString Empresa()
{
    const QString dono = QStringLiteral("S.CODIGO_SOCIO = M.M012");
    const QString dono2 = QStringLiteral("S2.CODIGO_SOCIO = M.M012");
    // With other active partners of the same kind at 30 and 20, the holder shows 100 - 50 = 50,
    // whatever his own row stores; alone in his kind, he shows 100. If M012 is null the test is
    // not true and the stored PERCENTAGEM is used.
    const QString percentual = QStringLiteral("CAST(CASE WHEN %1 THEN 100 - %2 ELSE S.PERCENTAGEM END "
                                              "AS DOUBLE PRECISION)")
                                   .arg(dono, SomaOutros(QStringLiteral("M.REFERENCIAL"), dono2));
    return Colunas.arg(percentual, QStringLiteral("CASE WHEN S.ID_TIPO_SOCIO = 4 AND %1 THEN 1 ELSE 0 END").arg(dono))
        + QStringLiteral("FROM DRYX_MOBILIARIO M "
                         "INNER JOIN DRYX_SOCIOS S ON (S.REFERENCIAL_MOB = M.REFERENCIAL AND S.MODULO = 'PONF') ")
        + Pessoa + QStringLiteral("WHERE M.M000 = :INSC ");
}

// The co-owners of the property I000 = :INSC. The holder is the owner
// (I001), or the promissory buyer (I011, kept as the text of the person)
// when there is no owner.
QString Imovel()
{
    // I011 is text, so the person's code is cast before comparing; %1 takes the row alias, S or
    // S2.
    const QString comprador = QStringLiteral("CAST(%1.CODIGO_SOCIO AS VARCHAR(10)) = I.I011");
    const QString dono = QStringLiteral("(S.CODIGO_SOCIO = I.I001 OR (I.I001 IS NULL AND %1))")
                             .arg(comprador.arg(QStringLiteral("S")));
    const QString dono2 = QStringLiteral("(S2.CODIGO_SOCIO = I.I001 OR (I.I001 IS NULL AND %1))")
                              .arg(comprador.arg(QStringLiteral("S2")));
    const QString percentual = QStringLiteral("CAST(CASE WHEN %1 THEN 100 - %2 ELSE S.PERCENTAGEM END "
                                              "AS DOUBLE PRECISION)")
                                   .arg(dono, SomaOutros(QStringLiteral("I.REFERENCIAL"), dono2));
    // Unlike dono, this ties the owner to kind 1 and the buyer to kind 2, and does not ask for
    // I001 to be null. A property with both an owner and a buyer can therefore have a flagged row
    // for each.
    const QString cadastrado = QStringLiteral("CASE WHEN (S.ID_TIPO_SOCIO = 1 AND S.CODIGO_SOCIO = I.I001) "
                                              "OR (S.ID_TIPO_SOCIO = 2 AND %1) THEN 1 ELSE 0 END")
                                   .arg(comprador.arg(QStringLiteral("S")));
    return Colunas.arg(percentual, cadastrado)
        + QStringLiteral("FROM DRYX_IMOVEIS I "
                         "INNER JOIN DRYX_SOCIOS S ON (S.REFERENCIAL_MOB = I.REFERENCIAL AND S.MODULO = 'IPTU') ")
        + Pessoa + QStringLiteral("WHERE I.I000 = :INSC ");
}

// The partners of the records the debt's origin carnês belong to.
QString PrecosPublicos()
{
    // No holder is worked out here, so the stored percentage is given as it is and the flag is 0.
    // IN keeps a partner row single even when several instalments of the debt lead to the same
    // record.
    return Colunas.arg(QStringLiteral("CAST(S.PERCENTAGEM AS DOUBLE PRECISION)"), QStringLiteral("0"))
        + QStringLiteral("FROM DRYX_SOCIOS S ") + Pessoa
        + QStringLiteral("WHERE S.MODULO = 'ZOC' AND S.REFERENCIAL_MOB IN ("
                         "SELECT C.REFERENCIAL_DADOS FROM KOLT_DETALHE D "
                         "INNER JOIN ZOC_PARCELAS ZP ON (ZP.REFERENCIAL = D.REF_PARCELA) "
                         "INNER JOIN ZOC_CARNES C ON (C.REFERENCIAL = ZP.REFERENCIAL_CARNE) "
                         "WHERE D.REF_LDIVIDA = :DIVIDA) ");
}

void Campos(TConjuntoDados &dados)
{
    // Clearing first keeps a data set that is opened again from gathering the same fields twice.
    // The names below must match the columns of Colunas.
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO_SOCIO"), QMetaType::Int, QStringLiteral("Cód. Pessoa"),
                                   false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Nome"), true,
                                   100, 40));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_SOCIO_TP"), QMetaType::QString, QStringLiteral("Tipo"), true,
                                   50, 20));
    TCampo percentual = NovoCampo(QStringLiteral("PERCENTAGEM"), QMetaType::Double,
                                  QStringLiteral("Percentagem (%)"), true, 0, 12);
    percentual.FormatoExibicao = QStringLiteral(",0 %");
    percentual.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    dados.AdicionarCampo(percentual);
    TCampo documento = NovoCampo(QStringLiteral("DOCUMENTO"), QMetaType::QString, QStringLiteral("Documento"), true,
                                 14, 20);
    documento.TextoExibicao = [](const QVariant &valor) { return MascararDocumento(valor.toString()); };
    dados.AdicionarCampo(documento);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RG_NUMERO"), QMetaType::QString, QStringLiteral("RG"), true,
                                   15, 15));
    // Dates show as "dd/MM/yyyy".
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DATA_INICIO"), QMetaType::QDate, QStringLiteral("Início")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DATA_TERMINO"), QMetaType::QDate, QStringLiteral("Término")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CADASTRADO"), QMetaType::Int, QStringLiteral("Cadastrado"),
                                   false));
}

} // namespace coresp

QString ModuloCoResponsaveis(const QString &modulo)
{
    const QString codigo = modulo.trimmed().toUpper();
    if (codigo == QLatin1String("BLQ") || codigo == QLatin1String("IPTU"))
        return QStringLiteral("IPTU");
    if (codigo == QLatin1String("PONF") || codigo == QLatin1String("ZOC"))
        return codigo;
    return QString();
}

QString MascararDocumento(const QString &documento)
{
    const QString texto = documento.trimmed();
    if (texto.isEmpty())
        return QString();
    // Each 0 in the mask is a slot for one character; the rest is copied. "12345678901" gives
    // "123.456.789-01", while "123456789" takes the longer mask and gives "12.345.678/9***-**".
    // Characters past the 14th are dropped. The text should come without punctuation, because
    // every character counts towards the length of 11.
    const QString mascara = texto.size() == 11 ? QStringLiteral("000.000.000-00") : QStringLiteral("00.000.000/0000-00");
    QString resultado;
    int proximo = 0;
    for (QChar c : mascara) {
        if (c != QLatin1Char('0')) {
            resultado += c;
            continue;
        }
        resultado += proximo < texto.size() ? texto.at(proximo) : QLatin1Char('*');
        ++proximo;
    }
    return resultado;
}

void AbrirCoResponsaveis(TConjuntoDados &dados, const QString &conexao, const TDividaAtual &divida, bool inativos)
{
    const QString modulo = ModuloCoResponsaveis(divida.Modulo);
    QString sql;
    if (modulo == QLatin1String("PONF"))
        sql = coresp::Empresa();
    else if (modulo == QLatin1String("IPTU"))
        sql = coresp::Imovel();
    else if (modulo == QLatin1String("ZOC"))
        sql = coresp::PrecosPublicos();
    else
        sql = coresp::Empresa() + QStringLiteral("AND (1 = 0) ");   // the same columns, no row
    if (!inativos)
        sql += QStringLiteral("AND (S.DATA_TERMINO IS NULL) ");
    // The numbers are positions in Colunas: 2 is NOME_RAZAO and 1 is CODIGO_SOCIO, which settles
    // equal names. Moving columns there changes this order.
    sql += QStringLiteral("ORDER BY 2, 1");

    dados.Fechar();
    coresp::Campos(dados);
    dados.DefinirConexao(ConexaoAbas(conexao));
    dados.DefinirSQL(sql);
    // Only a parameter the chosen text holds is set: PrecosPublicos uses :DIVIDA, the other two
    // :INSC. The branch without rows is built on Empresa, so it needs :INSC as well.
    if (sql.contains(QLatin1String(":INSC")))
        dados.DefinirParametro(QStringLiteral("INSC"), divida.Inscricao);
    if (sql.contains(QLatin1String(":DIVIDA")))
        dados.DefinirParametro(QStringLiteral("DIVIDA"), divida.Divida);
    dados.Abrir();
}
