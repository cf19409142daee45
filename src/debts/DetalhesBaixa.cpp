/*
 * Builds the statement that pairs instalments with the bank movements that paid them, and loads it
 * into a data set. A movement can be posted on the instalment itself or on a guide that holds it,
 * so both entry points join two Ramo branches with union all. Preparar then binds the parameters,
 * opens the statement once to learn its columns, adds the computed ones and opens it again. The
 * computed columns read the aliases of Ramo by name, so the two must change together.
 */
#include "DetalhesBaixa.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "TabelasCarne.h"

#include <QStringList>

#include <utility>

namespace detalhes_baixa {

// The codes are integers, so their text goes straight into the statement: {1, 3, 4} gives "1, 3,
// 4". Both callers test for an empty list first, since "in ()" is not valid SQL.
QString ListaStatus(const QList<int> &status)
{
    QStringList codigos;
    for (int s : status)
        codigos << QString::number(s);
    return codigos.join(QStringLiteral(", "));
}

// One branch of the union: the movements of the instalment itself, or of
// the guides that hold it.
QString Ramo(const TTabelasCarne &t, bool pelaGuia, const QString &campo, bool soComDiscrepancia, int corteTributo,
             bool numeroDoMovimento, const QString &condicaoStatus)
{
    const QString origem = pelaGuia ? QStringLiteral("'Guia'") : QStringLiteral("'Parcela'");
    // The null is cast so that GUIA has the same type in both branches of the union.
    const QString guia = pelaGuia ? QStringLiteral("g.REFERENCIAL") : QStringLiteral("cast(null as integer)");
    // REF_PARCELA of a movement holds a guide's key or an instalment's key according to its
    // MODULO, so the module test must stay beside the key: without it, equal numbers from the two
    // tables would match.
    const QString juncaoMovimento =
        pelaGuia ? QStringLiteral("join ZEQ_LOTE_PARCELAS_DET gd on gd.REF_ORIGEM = p.REFERENCIAL and gd.MODULO = :MODULO "
                                  "join ZEQ_LOTE_PARCELAS g on g.REFERENCIAL = gd.REF_LOTE "
                                  "join FYQ_MOVIMENTOS m on m.MODULO = 'ZEQ' and m.REF_PARCELA = g.REFERENCIAL ")
                 : QStringLiteral("join FYQ_MOVIMENTOS m on m.MODULO = :MODULO2 and m.REF_PARCELA = p.REFERENCIAL ");
    // When the movement's own number is not wanted, it is looked up in ZEQ_NUMERO; min keeps the
    // subselect to one value when several numbers exist.
    const QString nossoNumero = numeroDoMovimento ? QStringLiteral("m.NOSSO_NUMERO")
                                                  : QStringLiteral("(select min(cast(zn.NUMERO as varchar(20))) from ZEQ_NUMERO zn "
                                                                   "where zn.MODULO = %1 and zn.REF_PARCELA = %2)")
                                                        .arg(pelaGuia ? QStringLiteral("'ZEQ'") : QStringLiteral(":MODULO3"),
                                                             pelaGuia ? QStringLiteral("g.REFERENCIAL") : QStringLiteral("p.REFERENCIAL"));
    // The first arg fills %1 and the second call fills %2 to %7 in order, so a new placeholder
    // must respect that numbering. The file, bank, discrepancy, tax and user come by left joins,
    // so a movement without them still gives its row, unless soComDiscrepancia asks for a matched
    // discrepancy.
    return QStringLiteral(
               "select c.AVISO, c.STATUS as STCARNE, p.REFERENCIAL as REFPARCELA, p.PARCELA, p.STATUS as STPAR, p.VENCIMENTO, "
               "p.VALOR, c.TRIBUTO, substring(c.TRIBUTO || ' ' || trim(t.DESCRICAO) from 1 for %1) as DESCTRIBUTO, "
               "a.DATA_IMPORTACAO as DT_IMPORTACAO, a.DATA_MOVIMENTO as DT_MOVIMENTO, a.SEQUENCIA_BANCO, m.REF_MOVIMENTO, p.DATA_PAGTO as PAGTO_PARCELA, "
               "p.VLR_PAGO as PAGO_PARCELA, m.DATA_PAGTO as PAGTO_MOVIMENTO, m.VALOR_PAGO as PAGO_MOVIMENTO, "
               "m.STATUS as STMOV, m.STATUS_CONTAB as STATUS_CONTABIL, b.BANCO, b.NOME_BANCO, cv.CONVENIO, cv.AGENCIA, cv.CONTA, "
               "d.REFERENCIAL as ID_DISCREPANCIA, d.DESCRICAO as DESC_DISCREPANCIA, %2 as NOSSO_NUMERO, m.DT_HR_BAIXA, "
               "substring(u.NOME_COMPLETO from 1 for 40) as USUARIO_BAIXA, c.REFERENCIAL as REFCARNE, "
               "%3 as ORIGEM, %4 as GUIA "
               "from %5 p join %6 c on c.REFERENCIAL = p.%7 ")
               .arg(corteTributo)
               .arg(nossoNumero, origem, guia, t.Parcelas, t.Carnes, t.LigacaoCarne)
           + juncaoMovimento
           + QStringLiteral("left join FYQ_ARQUIVOS a on a.REFERENCIAL = m.REF_ARQUIVO "
                            "left join FYQ_CONVENIOS cv on cv.REFERENCIAL = a.REF_CONVENIO "
                            "left join UVE_BANCOS b on b.REFERENCIAL = cv.REF_BANCO "
                            "left join FYQ_DISCREPANCIA d on d.REFERENCIAL = m.DISCREPANCIA "
                            "left join ZEQ_TRIBUTOS t on t.TRIBUTO = c.TRIBUTO "
                            "left join UVE_USUARIOS u on u.CODIGO_USUARIO = m.USER_BAIXA "
                            "where ")
           + campo + QStringLiteral(" = :VALOR") + (soComDiscrepancia ? QStringLiteral(" and (d.REFERENCIAL is not null)") : QString())
           + condicaoStatus;
}

// The type starts as text; a column with another kind of value sets Tipo afterwards, as DATAPAGO
// and VALORPAGO do.
TCampo Calculado(const QString &nome, const QString &rotulo, std::function<QVariant(const TConjuntoDados &)> calculo)
{
    TCampo campo = NovoCampo(nome, QMetaType::QString, rotulo);
    campo.Calculo = std::move(calculo);
    return campo;
}

QVariant PrimeiroNaoNulo(const QVariant &a, const QVariant &b) { return a.isNull() ? b : a; }

// A null code becomes -1, so it shares the range test with unknown codes and gives an empty text.
QString TextoDe(const TTabelaConstante &tabela, const QVariant &codigo)
{
    const int c = codigo.isNull() ? -1 : codigo.toInt();
    return c >= 0 && c < tabela.Count() ? tabela.Texto(c) : QString();
}

// Opens the statement once for its columns, then adds the computed ones.
void Preparar(TConjuntoDados &dados, const QString &sql, int valor, bool pagoPelaGuia)
{
    dados.Fechar();
    dados.RemoverCampos();
    dados.DefinirLinhasPorPagina(0);
    dados.DefinirSQL(sql);
    const QString modulo = TabelasCarne(QStringLiteral("KOLT")).Modulo;
    // A statement need not have all three names: MODULO3 appears only when the number comes from
    // ZEQ_NUMERO. The space or parenthesis belongs to the test because ":MODULO" alone is also
    // found inside ":MODULO2", so Ramo must follow each of these placeholders with one of the two.
    for (const QString &nome : {QStringLiteral("MODULO"), QStringLiteral("MODULO2"), QStringLiteral("MODULO3")})
        if (sql.contains(QLatin1Char(':') + nome + QLatin1Char(' ')) || sql.contains(QLatin1Char(':') + nome + QLatin1Char(')')))
            dados.DefinirParametro(nome, modulo);
    dados.DefinirParametro(QStringLiteral("VALOR"), valor);
    dados.Abrir();
    // The columns are copied before the data set is cleared, then added back as fields, so that
    // the computed ones can join them before the final opening.
    QList<TCampo> campos = dados.Campos();
    dados.Fechar();
    dados.RemoverCampos();
    for (const TCampo &campo : std::as_const(campos))
        dados.AdicionarCampo(campo);
    dados.AdicionarCampo(Calculado(QStringLiteral("NOMEPARCELA"), QStringLiteral("Parcela"), [](const TConjuntoDados &d) {
        return TextoNumeroParcela(d.Valor(QStringLiteral("PARCELA")).toInt());
    }));
    dados.AdicionarCampo(Calculado(QStringLiteral("STATUSCARNE"), QStringLiteral("Status Carnê"), [](const TConjuntoDados &d) {
        return TextoDe(vt_Status_Carne, d.Valor(QStringLiteral("STCARNE")));
    }));
    dados.AdicionarCampo(Calculado(QStringLiteral("STATUSPARCELA"), QStringLiteral("Status Parcela"), [](const TConjuntoDados &d) {
        return TextoDe(vt_Status_Parcela, d.Valor(QStringLiteral("STPAR")));
    }));
    dados.AdicionarCampo(Calculado(QStringLiteral("STATUSMOVIMENTO"), QStringLiteral("Status Movimento"), [](const TConjuntoDados &d) {
        return TextoStatusMovimento(d.Valor(QStringLiteral("STMOV")), d.Valor(QStringLiteral("ID_DISCREPANCIA")));
    }));
    dados.AdicionarCampo(Calculado(QStringLiteral("STATUSCONTABIL"), QStringLiteral("Status Contábil"), [](const TConjuntoDados &d) {
        return TextoStatusContabil(d.Valor(QStringLiteral("STATUS_CONTABIL")));
    }));
    TCampo dataPaga = Calculado(QStringLiteral("DATAPAGO"), QStringLiteral("Data Pagto."), [](const TConjuntoDados &d) {
        return PrimeiroNaoNulo(d.Valor(QStringLiteral("PAGTO_MOVIMENTO")), d.Valor(QStringLiteral("PAGTO_PARCELA")));
    });
    dataPaga.Tipo = QMetaType::QDateTime;
    dados.AdicionarCampo(dataPaga);
    // A guide's movement carries the amount paid for the whole guide. With pagoPelaGuia, a guide
    // row shows the instalment's own amount instead: if a guide paid with 300.00 holds three
    // instalments of 100.00, each row shows 100.00, not 300.00 three times. Other rows show the
    // movement's amount, or the instalment's when that is null.
    TCampo valorPago = Calculado(QStringLiteral("VALORPAGO"), QStringLiteral("Valor Pago"), [pagoPelaGuia](const TConjuntoDados &d) {
        const QVariant movimento = d.Valor(QStringLiteral("PAGO_MOVIMENTO"));
        if (pagoPelaGuia && !d.Valor(QStringLiteral("GUIA")).isNull())
            return d.Valor(QStringLiteral("PAGO_PARCELA"));
        return PrimeiroNaoNulo(movimento, d.Valor(QStringLiteral("PAGO_PARCELA")));
    });
    valorPago.Tipo = QMetaType::Double;
    valorPago.FormatoExibicao = QStringLiteral(",0.00");
    dados.AdicionarCampo(valorPago);
    dados.Abrir();
}

} // namespace detalhes_baixa

using namespace detalhes_baixa;

void PrepararBaixasAcordo(TConjuntoDados &dados, int valor, bool todasDoCarne, const QList<int> &status)
{
    const TTabelasCarne t = TabelasCarne(QStringLiteral("KOLT"));
    const QString campo = todasDoCarne ? QStringLiteral("p.") + t.LigacaoCarne : QStringLiteral("p.REFERENCIAL");
    const QString condicao = status.isEmpty() ? QString() : QStringLiteral(" and p.STATUS in (") + ListaStatus(status) + QStringLiteral(")");
    // Both branches take the same key column and status condition. With union all, an instalment
    // that has a movement of its own and another through a guide keeps both rows.
    const QString sql = Ramo(t, true, campo, true, 50, false, condicao) + QStringLiteral(" union all ")
                        + Ramo(t, false, campo, true, 50, false, condicao);
    Preparar(dados, sql, valor, false);
}

void PrepararDetalhesBaixaCarne(TConjuntoDados &dados, int carne, const QList<int> &status)
{
    const TTabelasCarne t = TabelasCarne(QStringLiteral("KOLT"));
    const QString campo = QStringLiteral("p.") + t.LigacaoCarne;
    const QString condicao = status.isEmpty() ? QString() : QStringLiteral(" and p.STATUS in (") + ListaStatus(status) + QStringLiteral(")");
    // Unlike the agreement's postings, movements without a discrepancy are kept and the number is
    // the movement's own.
    const QString sql = Ramo(t, false, campo, false, 38, true, condicao) + QStringLiteral(" union all ")
                        + Ramo(t, true, campo, false, 38, true, condicao);
    Preparar(dados, sql, carne, true);
}

// Status 5 has two readings, told apart by the discrepancy: with 150 it is "Evento de Registro",
// with null (taken as 0) it is "Estornado". The range test must come before the list, which knows
// only the second.
QString TextoStatusMovimento(const QVariant &status, const QVariant &idDiscrepancia)
{
    if (status.isNull())
        return QString();
    const int s = status.toInt();
    const int id = InteiroOuZero(idDiscrepancia);
    if (s == 5 && id >= 101 && id <= 999)
        return QStringLiteral("Evento de Registro");
    static const QStringList textos = {QStringLiteral("Importado"), QStringLiteral("Baixado"),   QStringLiteral("Irregular"),
                                       QStringLiteral("Cancelado"), QStringLiteral("Restituido"), QStringLiteral("Estornado")};
    return s >= 0 && s < textos.size() ? textos[s] : QString();
}

QString TextoStatusContabil(const QVariant &status)
{
    // The position in the list is the stored code, so the order must not change; null and codes
    // outside 0 to 3 give an empty text.
    static const QStringList textos = {QStringLiteral("Importado"), QStringLiteral("Classificado (Parcial)"),
                                       QStringLiteral("Classificado"), QStringLiteral("Contabilizado")};
    const int s = status.isNull() ? -1 : status.toInt();
    return s >= 0 && s < textos.size() ? textos[s] : QString();
}

QString TextoNumeroParcela(int numero)
{
    return numero == 0 ? QStringLiteral("Única") : QString::number(numero) + QStringLiteral("ª");
}
