/*
 * Brings a database to the state it would have without its shipped formulas and petition profile.
 * Both public functions keep one order: read the keys held in a settings table, delete the rows
 * those keys point to, delete the setting, then restart the sequences. The keys must be read first
 * because the setting is the link by which the rows are found. The restart must come last because
 * it takes the largest key still in the table.
 */
#include "EntreguesTeste.h"

#include "Banco.h"
#include "Dialeto.h"

#include <QSqlDatabase>
#include <QStringList>

namespace {

void entregues_Executar(const QString &conexao, const QString &sql)
{
    ExecutarTexto(QSqlDatabase::database(conexao, false), sql);
}

// Flattens the columns of all the rows into one list of positive numbers. Values go through text,
// so " 12 " gives 12, while null, blank or non-numeric content converts to 0 and is left out. The
// result can therefore be joined straight into an SQL list.
QStringList entregues_Inteiros(const QString &conexao, const QString &sql)
{
    TConsulta consulta(conexao);
    consulta.Preparar(sql);
    consulta.Executar();
    QStringList valores;
    while (consulta.Proximo()) {
        for (int coluna = 0; coluna < consulta.Registro().count(); ++coluna) {
            const int valor = consulta.Valor(coluna).toString().trimmed().toInt();
            if (valor > 0)
                valores.append(QString::number(valor));
        }
    }
    return valores;
}

// The sequence restarted so that its next value follows the column's
// largest.
void entregues_Reiniciar(const QString &conexao, const QString &sequencia, const QString &tabela,
                         const QString &coluna)
{
    // On an empty table max is null, which converts to 0, so the sequence starts again at 1.
    TConsulta maximo(conexao);
    maximo.Preparar(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    const qlonglong proximo = maximo.ValorUnico().toLongLong() + 1;
    const qlonglong reinicio =
        TDialeto::DaConexao(QSqlDatabase::database(conexao, false)).ReinicioDeSequencia(proximo);
    entregues_Executar(conexao, QStringLiteral("alter sequence %1 restart with %2").arg(sequencia).arg(reinicio));
}

} // namespace

void SemFormulasEntregues(const QString &conexao)
{
    const QStringList codigos = entregues_Inteiros(
        conexao, QStringLiteral("select VALOR from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO in "
                                "('FORMGUIE', 'FORMDIVA')"));
    // With no code found the list would become "in ()", which is not valid SQL.
    if (!codigos.isEmpty()) {
        const QString lista = codigos.join(QLatin1Char(','));
        entregues_Executar(conexao, QStringLiteral("delete from UVE_FORMULA where CODIGO in (%1)").arg(lista));
        entregues_Executar(conexao, QStringLiteral("delete from UVE_FORMULAS_DE_CALCULO where CODIGO in (%1)").arg(lista));
    }
    entregues_Executar(conexao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO in "
                                               "('FORMGUIE', 'FORMDIVA')"));
    entregues_Reiniciar(conexao, QStringLiteral("UVE_FORMULAS_DE_CALCULO_G01"), QStringLiteral("UVE_FORMULAS_DE_CALCULO"),
                        QStringLiteral("CODIGO"));
    entregues_Reiniciar(conexao, QStringLiteral("UVE_FORMULA_G01"), QStringLiteral("UVE_FORMULA"),
                        QStringLiteral("REF_FORMULA_ITEM"));
}

void SemPerfilEntregue(const QString &conexao)
{
    const QStringList perfis = entregues_Inteiros(
        conexao, QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 15"));
    for (const QString &perfil : perfis) {
        // Both layout columns go into one list, and it is read before the profile's rows are
        // deleted, since those rows are what names the layouts.
        const QStringList layouts = entregues_Inteiros(
            conexao, QStringLiteral("select ID_PETICAO, ID_CDA from KOLT_PETICIONA_PERFIS_INI where ID_PERFIL = %1")
                         .arg(perfil));
        entregues_Executar(conexao, QStringLiteral("delete from KOLT_PETICIONA_PERFIS_INI where ID_PERFIL = %1").arg(perfil));
        entregues_Executar(conexao, QStringLiteral("delete from KOLT_PETICIONA_PERFIS where ID_PERFIL = %1").arg(perfil));
        if (!layouts.isEmpty())
            entregues_Executar(conexao, QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL in (%1)")
                                            .arg(layouts.join(QLatin1Char(','))));
    }
    entregues_Executar(conexao, QStringLiteral("delete from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 15"));
    entregues_Reiniciar(conexao, QStringLiteral("KOLT_PETICIONA_PERFIS_G01"), QStringLiteral("KOLT_PETICIONA_PERFIS"),
                        QStringLiteral("ID_PERFIL"));
}
