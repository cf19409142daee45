/*
 * Gathers one person's open items into an in-memory table by running one SELECT per tax module and
 * one over the debt register. The SELECTs deliver the same fourteen column names, which
 * Acrescentar copies by position into the fields declared in the constructor, so these lists have
 * to change together. A search by inscription first finds the person through the yearly data of
 * the latest competence and then continues as a search by person. The table belongs to the
 * collector, is returned by reference and is not emptied between searches.
 */
#include "Devedor.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Inscricao.h"

#include <QMetaType>

namespace devedor {

// The person's Simples Nacional flag: "S" when any of the person's
// businesses opted, else "N" (also without a business row).
const char *const FlagSimples =
    "case when exists (select 1 from DRYX_MOBILIARIO A where A.M012 = PE.ID_PESSOA and A.M047 = 'S') "
    "then 'S' else 'N' end";

// Starts with "and", so it can only follow another condition, and it needs the person joined under
// the alias PE.
const char *const CondicaoSimples =
    " and exists (select 1 from DRYX_MOBILIARIO A where A.M012 = PE.ID_PESSOA and A.M047 = 'S')";

// The columns and conditions every instalment row shares.
const char *const ColunasParcela =
    "C.REFERENCIAL as REF_CARNE, substring(C.COMPETENCIA from 1 for 4) as COMPETENCIA, "
    "substring(C.COMPETENCIA_BASE from 1 for 4) as COMPETENCIA_BASE, C.DEVEDOR, PE.NOME_RAZAO as NOME_DEVEDOR, "
    "C.AVISO, T.DESCRICAO as TRIBUTO, P.REFERENCIAL as REF_PARCELA, P.PARCELA, P.VENCIMENTO, "
    "P.VALOR as VL_PARCELA";

// Needs the carnê as C and the instalment as P. Since it tests C, a registration without a carnê
// is dropped even where C is left joined. Instalment number 0 and instalments not yet due stay
// out.
const char *const CondicoesParcela =
    "P.PARCELA > 0 and P.VENCIMENTO < CURRENT_TIMESTAMP and P.STATUS = 0 and C.STATUS < 6 and "
    "C.DEVEDOR = :DEVEDOR";

} // namespace devedor

using namespace devedor;

// The position of each field counts: Acrescentar fills field i from the i-th name of its own list.
// A field added in the middle shifts those after it, including Aviso at position 6.
TDevedor::TDevedor()
    : FTBMDividas(QStringLiteral("FTBMDividas"))
{
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Inscricao"), QMetaType::QString, QStringLiteral("Inscrição"), true, 20));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("ref_Carne"), QMetaType::Int, QStringLiteral("Ref. Carnê")));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Competencia"), QMetaType::QString, QStringLiteral("Competência"), true, 4));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Competencia_Base"), QMetaType::QString,
                                         QStringLiteral("Competência Base"), true, 4));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Devedor"), QMetaType::Int, QStringLiteral("Devedor")));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Nome_Devedor"), QMetaType::QString,
                                         QStringLiteral("Nome do Devedor"), true, 60));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Aviso"), QMetaType::QString, QStringLiteral("Aviso"), true, 6));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Tributo"), QMetaType::QString, QStringLiteral("Tributo"), true, 35));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Ref_Parcela"), QMetaType::Int, QStringLiteral("Ref. Parcela")));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Parcela"), QMetaType::Int, QStringLiteral("Parcela")));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Vencimento"), QMetaType::QDateTime, QStringLiteral("Dt. Vencimento")));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Vl_Parcela"), QMetaType::Double, QStringLiteral("Vl. Parcela")));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Modulo"), QMetaType::QString, QStringLiteral("Módulo"), true, 4));
    FTBMDividas.AdicionarCampo(NovoCampo(QStringLiteral("Adepto_Simples"), QMetaType::QString,
                                         QStringLiteral("Adepto do Simples"), true, 1));
    FTBMDividas.CriarDados();
}

TDevedor::~TDevedor() = default;

// Fills one SELECT template with the parts that differ by module: the inscription column, the
// tables and the flag. The module code also becomes the prefix of the instalment table, so PONF
// reads PONF_PARCELAS; only a code with such a table can be passed. Each origin has to end in a
// space because the next join follows it directly.
QString TDevedor::SqlModulo(const QString &modulo, bool soAdeptoSimples) const
{
    QString inscricao, origem, flag = QString::fromLatin1(FlagSimples);
    if (modulo == QLatin1String("PONF")) {
        inscricao = QStringLiteral("M.M000");
        origem = QStringLiteral("from DRYX_MOBILIARIO M "
                                "left join PONF_DADOS_ANUAIS DA on (DA.REFERENCIAL_MOBILIARIO = M.REFERENCIAL) "
                                "left join PONF_CARNES C on (C.REFERENCIAL_DADOS = DA.REFERENCIAL) ");
        // A services tax row takes the flag of its own business, a null counting as N; the other
        // modules look at any business of the person.
        flag = QStringLiteral("coalesce(M.M047, 'N')");
    } else if (modulo == QLatin1String("IPTU")) {
        inscricao = QStringLiteral("I.I000");
        origem = QStringLiteral("from DRYX_IMOVEIS I "
                                "left join IPTU_DADOS_ANUAIS DA on (DA.REFERENCIAL_IMOVEIS = I.REFERENCIAL) "
                                "left join IPTU_CARNES C on (C.REFERENCIAL_DADOS = DA.REFERENCIAL) ");
    } else if (modulo == QLatin1String("BLQ")) {
        inscricao = QStringLiteral("M.M001");
        origem = QStringLiteral("from BLQ_CADASTRO M left join BLQ_CARNES C on (C.REFERENCIAL_DADOS = M.REFERENCIAL) ");
    } else {
        // This source has no registration to join, so the inscription is a null with a type, which
        // keeps the column in the result for Acrescentar to read by name.
        inscricao = QStringLiteral("cast(null as varchar(20))");
        origem = QStringLiteral("from ZOC_CARNES C ");
    }
    return QStringLiteral("select %1 as INSCRICAO, %2, '%3' as MODULO, %4 as ADEPTO_SIMPLES %5"
                          "left join ZEQ_TRIBUTOS T on (T.TRIBUTO = C.TRIBUTO) "
                          "join %3_PARCELAS P on (P.REFERENCIAL_CARNE = C.REFERENCIAL) "
                          "left join ROJ_PESSOA PE on (PE.ID_PESSOA = C.DEVEDOR) "
                          "where %6%7")
        .arg(inscricao, QLatin1String(ColunasParcela), modulo, flag, origem, QLatin1String(CondicoesParcela),
             soAdeptoSimples ? QLatin1String(CondicaoSimples) : QLatin1String(""));
}

// The two halves of the union are matched by position, so the first lists its columns in the order
// of ColunasParcela and puts typed nulls where a debt has no carnê, notice, instalment or due
// date. Status 1 is left out of the first half because the second reads those debts through their
// instalments; otherwise they would be listed both ways. The DEVEDOR parameter occurs in both
// halves and is bound once, by name.
QString TDevedor::SqlKOLT(bool soAdeptoSimples) const
{
    const QLatin1String simples = soAdeptoSimples ? QLatin1String(CondicaoSimples) : QLatin1String("");
    // Debts outside an agreement (status 0, 2 or 5), then the overdue
    // unpaid instalments of the agreements of debts in agreement.
    return QStringLiteral(
               "select D.D019 as INSCRICAO, cast(null as integer) as REF_CARNE, "
               "substring(D.D045 from 1 for 4) as COMPETENCIA, substring(D.D004 from 1 for 4) as COMPETENCIA_BASE, "
               "D.D011 as DEVEDOR, PE.NOME_RAZAO as NOME_DEVEDOR, cast(null as integer) as AVISO, "
               "T.DESCRICAO as TRIBUTO, cast(null as integer) as REF_PARCELA, cast(null as integer) as PARCELA, "
               "cast(null as timestamp) as VENCIMENTO, D.D010 as VL_PARCELA, 'KOLT' as MODULO, "
               "%1 as ADEPTO_SIMPLES "
               "from KOLT_LDIVIDA D "
               "left join ZEQ_TRIBUTOS T on (T.TRIBUTO = D.D020) "
               "left join ROJ_PESSOA PE on (PE.ID_PESSOA = D.D011) "
               "where D.D029 not in (6, 4, 3, 1) and D.D011 = :DEVEDOR%2 "
               "union "
               "select D.D019 as INSCRICAO, %3, 'KOLT' as MODULO, %1 as ADEPTO_SIMPLES "
               "from KOLT_LDIVIDA D "
               "join KOLT_CARNES C on (C.REFERENCIAL_DADOS = D.D000) "
               "join KOLT_PARCELAS P on (P.REFERENCIAL_CARNE = C.REFERENCIAL) "
               "left join ZEQ_TRIBUTOS T on (T.TRIBUTO = C.TRIBUTO) "
               "left join ROJ_PESSOA PE on (PE.ID_PESSOA = C.DEVEDOR) "
               "where D.D029 = 1 and %4%2")
        .arg(QLatin1String(FlagSimples), simples, QLatin1String(ColunasParcela), QLatin1String(CondicoesParcela));
}

void TDevedor::Acrescentar(const QString &sql, int idDevedor)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("DEVEDOR"), idDevedor);
    consulta.Executar();
    // Same order as the fields declared in the constructor; the 14 in the loop below is the length
    // of this list.
    static const char *const colunas[] = {"INSCRICAO", "REF_CARNE", "COMPETENCIA", "COMPETENCIA_BASE",
                                          "DEVEDOR", "NOME_DEVEDOR", "AVISO", "TRIBUTO", "REF_PARCELA",
                                          "PARCELA", "VENCIMENTO", "VL_PARCELA", "MODULO", "ADEPTO_SIMPLES"};
    while (consulta.Proximo()) {
        FTBMDividas.Adicionar();
        for (int i = 0; i < 14; ++i) {
            QVariant valor = consulta.Valor(QString::fromLatin1(colunas[i]));
            // Position 6 is the notice. It is trimmed only when it has a value, since toString
            // would turn a null into an empty text.
            if (i == 6 && !valor.isNull())
                valor = valor.toString().trimmed();
            FTBMDividas.DefinirValor(i, valor);
        }
        FTBMDividas.Gravar();
    }
}

// The code is compared with the four tax modules only. KOLT matches none of them, so passing it
// leaves just the debt register, which is read whatever the code.
TConjuntoDados &TDevedor::getDividas(int idDevedor, const QString &moduloOrigem, bool soAdeptoSimples)
{
    for (const QString modulo : {QStringLiteral("PONF"), QStringLiteral("IPTU"), QStringLiteral("BLQ"),
                                 QStringLiteral("ZOC")}) {
        if (moduloOrigem.isEmpty() || moduloOrigem == modulo)
            Acrescentar(SqlModulo(modulo, soAdeptoSimples), idDevedor);
    }
    Acrescentar(SqlKOLT(soAdeptoSimples), idDevedor);
    return FTBMDividas;
}

TConjuntoDados &TDevedor::getDividas(const QString &inscricao, const QString &moduloOrigem, bool soDivAtiva,
                                     bool soAdeptoSimples, bool soModuloOrigem)
{
    const int devedor = getIDDevedor(inscricao, moduloOrigem);
    // Zero means that no person was found. The table is returned as it stands, so rows of an
    // earlier search on this collector are still in it.
    if (devedor == 0)
        return FTBMDividas;
    QString modulo = soModuloOrigem ? moduloOrigem : QString();
    // This wins over soModuloOrigem. The person has already been looked up with moduloOrigem, so
    // an IPTU inscription can lead to a list of debts from the register alone.
    if (soDivAtiva)
        modulo = QStringLiteral("KOLT");
    return getDividas(devedor, modulo, soAdeptoSimples);
}

// Sorting downwards and keeping one row gives the latest competence.
QString TDevedor::getCompetencia(const QString &modulo)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select COMPETENCIA from UVE_COMPETENCIAS where MODULO = :MODULO "
                                        "order by COMPETENCIA desc $$rows(1)$$"),
                         {{QStringLiteral("MODULO"), modulo}})
        .toString();
}

int TDevedor::getIDDevedor(const QString &inscricao, const QString &modulo) const
{
    QString sql;
    QString competencia;
    if (modulo == QLatin1String("PONF")) {
        sql = QStringLiteral("select M.M001 as DEVEDOR from PONF_DADOS_ANUAIS M "
                             "where M.M000 = :INSC and M.COMPETENCIA = :COMPET $$rows(1)$$");
        competencia = getCompetencia(QStringLiteral("PONF"));
    } else if (modulo == QLatin1String("IPTU") || modulo == QLatin1String("BLQ")) {
        // The promissory buyer before the owner when the property tax says so.
        const QString devedor = TParametrosInscricao::Ler().CompromissarioPrimeiro
                                    ? QStringLiteral("coalesce(I.I011, I.I001)")
                                    : QStringLiteral("coalesce(I.I001, I.I011)");
        // The coalesce falls back only on null: with the buyer first, I011 = 12 and I001 = 7 give
        // 12, while a null I011 gives 7.
        sql = QStringLiteral("select %1 as DEVEDOR from IPTU_DADOS_ANUAIS I "
                             "where I.I000 = :INSC and I.COMPETENCIA = :COMPET $$rows(1)$$")
                  .arg(devedor);
        // Contributions use the property tax's competence too, because the query reads
        // IPTU_DADOS_ANUAIS for both modules.
        competencia = getCompetencia(QStringLiteral("IPTU"));
    } else {
        // Other codes, ZOC and KOLT among them, have no lookup by inscription, so getDividas by
        // inscription reads nothing for them.
        return 0;
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("INSC"), inscricao);
    consulta.Vincular(QStringLiteral("COMPET"), competencia);
    consulta.Executar();
    // A row whose person is null also gives 0, the same answer as no row.
    return consulta.Proximo() ? consulta.Valor(0).toInt() : 0;
}
