/*
 * Offers the instalments of an inscription that can go into a debt, and splits a chosen one into
 * tax and fee. CompetenciaEscolhida turns the clerk's entry into the competence that Listar
 * filters by and Dividir uses for the chart of accounts; an empty one means no filter in both. The
 * tables differ by module, so Tabelas looks up their names first and refuses a module that lacks
 * them. Nothing is written here: the results are plain values for the caller.
 */
#include "PegarParcelas.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "TabelasModulo.h"

#include <QVariant>

namespace pegarparcelas {

// The module is trimmed and upper-cased for the lookup only; the refusal shows it as it was given.
// "FALTA" in the identifying field counts as missing, like an empty name, so that no statement is
// built on it.
TDicInfo Tabelas(const QString &modulo)
{
    const TDicInfo dic = DicCamposLink(modulo.trimmed().toUpper());
    if (dic.Tabela_Parcelas.isEmpty() || dic.Tabela_Carnes.isEmpty() || dic.Tabela_Dados.isEmpty()
        || dic.Campo_Ident.isEmpty() || dic.Campo_Ident == u"FALTA")
        throw ERecusa(QStringLiteral("Pegar parcelas"),
                      QStringLiteral("O módulo %1 não tem parcelas que possam ser escolhidas.").arg(modulo));
    return dic;
}

} // namespace pegarparcelas

QStringList TPegarParcelas::Competencias(const QString &modulo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select COMPETENCIA from UVE_COMPETENCIAS where MODULO = :MODULO "
                              "order by COMPETENCIA desc"));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Executar();
    QStringList lista;
    while (c.Proximo())
        lista.append(c.Valor(0).toString().trimmed());
    return lista;
}

QString TPegarParcelas::CompetenciaEscolhida(const QString &modulo, const QString &entrada, bool primeira)
{
    // Empty makes Listar leave the competence condition out altogether, whatever was entered.
    if (primeira)
        return QString();
    // BLQ keeps the entry whole; other modules keep the first four characters and add "00", so
    // "202405" becomes "202400".
    return modulo == u"BLQ" ? entrada : entrada.left(4) + QStringLiteral("00");
}

QList<TParcelaOferecida> TPegarParcelas::Listar(const QString &modulo, const QString &inscricao, const QString &ano,
                                                const QString &competencia)
{
    // Throws ERecusa before any statement is prepared when the module has no usable tables.
    const TDicInfo dic = pegarparcelas::Tabelas(modulo);
    TConsulta c(AliasPadrao);
    // An instalment is left out when a detail row at status 0 or 1 already ties it to a debt of
    // this same year and inscription; one held by a debt of another year is still offered. The
    // left join keeps instalments whose tax has no description. Table and field names go in as
    // text through NomeSQL, the values are bound.
    c.Preparar(QStringLiteral(
                   "select p.REFERENCIAL, p.REFERENCIAL_CARNE, p.PARCELA, p.STATUS, t.DESCRICAO, p.VENCIMENTO, p.VALOR "
                   "from %1 d join %2 c on c.REFERENCIAL_DADOS = d.%3 "
                   "join %4 p on p.REFERENCIAL_CARNE = c.REFERENCIAL "
                   "left join ZEQ_TRIBUTOS t on t.MODULO = :MODULO and t.TRIBUTO = c.TRIBUTO "
                   "where d.%5 = :INSCRICAO %6 and c.STATUS > 1 and c.STATUS <> 6 and p.PARCELA > 0 "
                   "and p.STATUS in (0, 1, 3, 7) "
                   "and not exists (select 1 from KOLT_DETALHE k join KOLT_LDIVIDA l on l.D000 = k.REF_LDIVIDA "
                   "where k.REF_PARCELA = p.REFERENCIAL and k.STATUS in (0, 1) and l.D004 = :ANO "
                   "and l.D019 = :INSCRICAO2) "
                   "order by p.REFERENCIAL_CARNE, p.PARCELA")
                   .arg(NomeSQL(dic.Tabela_Dados), NomeSQL(dic.Tabela_Carnes), NomeSQL(dic.Campo_Dados_Ref),
                        NomeSQL(dic.Tabela_Parcelas), NomeSQL(dic.Campo_Ident),
                        competencia.isEmpty() ? QString() : QStringLiteral("and d.COMPETENCIA = :COMPETENCIA")));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Vincular(QStringLiteral("INSCRICAO"), inscricao);
    c.Vincular(QStringLiteral("INSCRICAO2"), inscricao);
    c.Vincular(QStringLiteral("ANO"), ano);
    // The placeholder exists only when the condition was added above, so both tests must stay the
    // same.
    if (!competencia.isEmpty())
        c.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    c.Executar();
    QList<TParcelaOferecida> lista;
    while (c.Proximo()) {
        TParcelaOferecida p;
        // The indexes follow the column order of the SELECT; a column added in the middle would
        // shift them.
        p.RefParcela = c.Valor(0).toInt();
        p.RefCarne = c.Valor(1).toInt();
        p.Parcela = c.Valor(2).toInt();
        p.Status = c.Valor(3).toInt();
        p.Tributo = c.Valor(4).toString().trimmed();
        p.Vencimento = c.Valor(5).toDate();
        p.Valor = c.Valor(6).toDouble();
        lista.append(p);
    }
    return lista;
}

TInfoParcela TPegarParcelas::Dividir(const QString &modulo, const TParcelaOferecida &parcela, const QString &competencia)
{
    TInfoParcela info;
    info.RefParcela = parcela.RefParcela;
    info.Parcela = parcela.Parcela;
    info.Vencimento = parcela.Vencimento;
    // A ratio of 0 stands for ZOC and BLQ, which skip the movements: their whole value becomes fee
    // and the tax part is 0.
    double razao = 0;
    if (modulo != u"ZOC" && modulo != u"BLQ") {
        const TDicInfo dic = pegarparcelas::Tabelas(modulo);
        const bool porCompetencia = !competencia.isEmpty();
        TConsulta c(AliasPadrao);
        // Each account once, though the chart repeats it per competence.
        c.Preparar(QStringLiteral("select a.TIPO, sum(m.VALOR) from %1 m join (select distinct CONTA, TIPO "
                                  "from ZEQ_PLANO_CONTAS where MODULO = :MODULO %2 and TIPO < 2) a on a.CONTA = m.CONTA "
                                  "where m.REFERENCIAL_CARNE = :CARNE group by a.TIPO")
                       .arg(NomeSQL(dic.Tabela_Movimentos),
                            porCompetencia ? QStringLiteral("and COMPETENCIA = :COMPETENCIA") : QString()));
        // The movements are those of the whole carnê, so its instalments share one ratio for a
        // given competence.
        c.Vincular(QStringLiteral("MODULO"), modulo);
        c.Vincular(QStringLiteral("CARNE"), parcela.RefCarne);
        if (porCompetencia)
            c.Vincular(QStringLiteral("COMPETENCIA"), competencia);
        c.Executar();
        double imposto = 0;
        double taxa = 0;
        while (c.Proximo()) {
            // TIPO 0 is the tax share; the other types the statement lets through count as fee.
            if (c.Valor(0).toInt() == 0)
                imposto += c.Valor(1).toDouble();
            else
                taxa += c.Valor(1).toDouble();
        }
        // Without movements of either kind the value has no split to follow:
        // it is all tax.
        razao = imposto + taxa == 0 ? 1 : RoundDec(imposto / (imposto + taxa), 4);
    }
    // With movements of 200 tax and 100 fee the ratio is 0.6667, and an instalment of 100.00 gives
    // 66.67 tax and 33.33 fee. The fee is what remains after the tax is rounded, not a second
    // product, so the two parts add up to the instalment's value to the cent.
    info.ValorImposto = RoundDec(parcela.Valor * razao, 2);
    info.ValorTaxa = RoundDec(parcela.Valor - info.ValorImposto, 2);
    return info;
}
