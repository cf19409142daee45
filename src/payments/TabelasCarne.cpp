/*
 * Works out which tables and linking column a module's carnês use, so that other code can build
 * SQL for any module from one structure. MURV and the property revisions get fixed names and
 * return early; other modules go through the dictionary. Movimentos stays empty where nothing
 * fills it.
 */
#include "TabelasCarne.h"

#include "Banco.h"
#include "Excecoes.h"
#include "Info.h"
#include "TabelasModulo.h"

QString TTabelasCarne::ModuloVencimentos() const
{
    return Modulo == QLatin1String("IPTU_REVISOES") ? QStringLiteral("IPTU") : Modulo;
}

bool TTabelasCarne::Murv() const
{
    return Modulo == QLatin1String("MURV");
}

QString TTabelasCarne::ColunaValorPago() const
{
    return Murv() ? QStringLiteral("VALOR_PAGTO") : QStringLiteral("VLR_PAGO");
}

TTabelasCarne TabelasCarne(const QString &modulo)
{
    TTabelasCarne tabelas;
    // Upper-cased first because the comparisons below are case sensitive: "murv" left as it is
    // would fall through to the dictionary lookup.
    tabelas.Modulo = (modulo.isEmpty() ? Info.Modulo : modulo).toUpper();
    if (tabelas.Murv()) {
        tabelas.Carnes = QStringLiteral("MURV_CARNES");
        tabelas.Parcelas = QStringLiteral("MURV_PARCELAS");
        tabelas.Movimentos = QStringLiteral("MURV_MOVIMENTOS");
        tabelas.LigacaoCarne = QStringLiteral("REF_CARNE");
        return tabelas;
    }
    if (tabelas.Modulo == QLatin1String("IPTU_REVISOES")) {
        tabelas.Carnes = QStringLiteral("IPTU_REVISOES_CARNES");
        tabelas.Parcelas = QStringLiteral("IPTU_REVISOES_PARCELAS");
        tabelas.LigacaoCarne = QStringLiteral("REFERENCIAL_CARNE");
        return tabelas;
    }
    const TDicInfo dic = DicCamposLink(tabelas.Modulo);
    // Carnês and instalments are both required, while movements are optional and just leave their
    // name empty.
    if (dic.Tabela_Carnes.isEmpty() || dic.Tabela_Parcelas.isEmpty())
        throw EKoltErro(QStringLiteral("O módulo %1 não possui carnês.").arg(tabelas.Modulo));
    tabelas.Carnes = NomeSQL(dic.Tabela_Carnes);
    tabelas.Parcelas = NomeSQL(dic.Tabela_Parcelas);
    if (!dic.Tabela_Movimentos.isEmpty())
        tabelas.Movimentos = NomeSQL(dic.Tabela_Movimentos);
    tabelas.LigacaoCarne = QStringLiteral("REFERENCIAL_CARNE");
    return tabelas;
}
