#include "AcordoDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoCanonico.h"
#include "DadosTeste.h"
#include "FuncoesMatematicas.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace {

using ConjuntoCanonicoDividas = TesteBancoDividas;

QList<int> canonico_Inteiros(const QString &sql)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    QList<int> valores;
    while (consulta.Proximo())
        valores.append(consulta.Valor(0).toInt());
    return valores;
}

// Debts whose initial value is not the sum of the tax and fee of their
// active details; a debt without active details counts only when it is not
// cancelled (a cancellation excludes every detail and keeps D009).
QList<int> canonico_ValorInicialDiferente()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select d.D000, d.D009, d.D029, "
        "(select sum(coalesce(t.VALOR_IMPOSTO, 0) + coalesce(t.VALOR_TAXA, 0)) from KOLT_DETALHE t "
        " where t.REF_LDIVIDA = d.D000 and t.STATUS = 0) as ATIVOS "
        "from KOLT_LDIVIDA d order by d.D000"));
    consulta.Executar();
    QList<int> erradas;
    while (consulta.Proximo()) {
        const QVariant ativos = consulta.Valor(QStringLiteral("ATIVOS"));
        if (ativos.isNull()) {
            if (consulta.Valor(QStringLiteral("D029")).toInt() != 4)
                erradas.append(consulta.Valor(QStringLiteral("D000")).toInt());
            continue;
        }
        if (RoundDec(ativos.toDouble(), 2) != RoundDec(consulta.Valor(QStringLiteral("D009")).toDouble(), 2))
            erradas.append(consulta.Valor(QStringLiteral("D000")).toInt());
    }
    return erradas;
}

// Debts whose D012 names an agreement carnê that does not exist.
QList<int> canonico_AcordoSemCarne()
{
    return canonico_Inteiros(QStringLiteral("select d.D000 from KOLT_LDIVIDA d where not %1 and not exists "
                                            "(select 1 from KOLT_CARNES c where c.REFERENCIAL = d.D012) "
                                            "order by d.D000")
                                 .arg(CondicaoSemAcordo(u"d.D012")));
}

// Debts with an active detail whose origin instalment, in the instalment
// table of the debt's module, is missing or not at status 11.
QList<int> canonico_OrigemForaDaDivida()
{
    QList<int> erradas;
    TConsulta modulos(AliasPadrao);
    modulos.Preparar(QStringLiteral("select distinct D001 from KOLT_LDIVIDA"));
    modulos.Executar();
    QStringList codigos;
    while (modulos.Proximo())
        codigos.append(modulos.Valor(0).toString().trimmed());
    for (const QString &codigo : codigos) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select t.REF_LDIVIDA from KOLT_DETALHE t "
                                         "join KOLT_LDIVIDA d on d.D000 = t.REF_LDIVIDA "
                                         "where d.D001 = :MODULO and t.STATUS = 0 and not exists "
                                         "(select 1 from %1 p where p.REFERENCIAL = t.REF_PARCELA and p.STATUS = 11)")
                              .arg(NomeSQL(codigo + QStringLiteral("_PARCELAS"))));
        consulta.Vincular(QStringLiteral("MODULO"), codigo);
        consulta.Executar();
        while (consulta.Proximo())
            erradas.append(consulta.Valor(0).toInt());
    }
    return erradas;
}

void canonico_ExigirInvariantes()
{
    EXPECT_EQ(canonico_ValorInicialDiferente(), QList<int>());
    EXPECT_EQ(canonico_AcordoSemCarne(), QList<int>());
    EXPECT_EQ(canonico_OrigemForaDaDivida(), QList<int>());
}

// The set keeps the rules every writer of debts keeps, and holds what the
// rules are about: debts in agreement, with active details, one cancelled.
TEST_P(ConjuntoCanonicoDividas, GuardaAsRegrasDasDividas)
{
    canonico_ExigirInvariantes();
    EXPECT_EQ(canonico_Inteiros(QStringLiteral("select count(*) from KOLT_LDIVIDA where D012 > 0")).value(0), 3);
    EXPECT_EQ(canonico_Inteiros(QStringLiteral("select count(*) from KOLT_LDIVIDA d where not exists "
                                               "(select 1 from KOLT_DETALHE t where t.REF_LDIVIDA = d.D000 "
                                               "and t.STATUS = 0)")),
              QList<int>({1}));
    const QList<int> status =
        canonico_Inteiros(QStringLiteral("select distinct D029 from KOLT_LDIVIDA order by D029"));
    EXPECT_EQ(status, QList<int>({0, 1, 2, 3, 4, 5, 6}));
    TConsulta ajuizamento(AliasPadrao);
    ajuizamento.Preparar(QStringLiteral("select distinct D016 from KOLT_LDIVIDA order by D016"));
    ajuizamento.Executar();
    QStringList estados;
    while (ajuizamento.Proximo())
        estados.append(ajuizamento.Valor(0).toString());
    EXPECT_EQ(estados, QStringList({QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("S")}));
}

// A scenario a later test adds through the builder lands beside the set
// under fresh keys and keeps the same rules.
TEST_P(ConjuntoCanonicoDividas, CenarioAcrescentadoGuardaAsRegras)
{
    const int antes = canonico_Inteiros(QStringLiteral("select max(D000) from KOLT_LDIVIDA")).value(0);
    TDadosTeste dados(AliasPadrao);
    TDividaTeste divida;
    divida.Modulo = QStringLiteral("PONF");
    divida.Ano = QStringLiteral("2022");
    divida.Devedor = dados.Pessoa(QStringLiteral("Novo Devedor"));
    divida.Inscricao = QStringLiteral("80");
    const TInscricaoTeste nova =
        dados.Inscrever(divida, {{10.10, 2.02, QDate(2022, 3, 10)}, {10.10, 2.02, QDate(2022, 4, 10)}});
    dados.Acordo({nova.Divida}, {24.24}, 2, 1, QDate(2022, 6, 1));

    EXPECT_EQ(nova.Divida, antes + 1);
    canonico_ExigirInvariantes();
    TConsulta valor(AliasPadrao);
    valor.Preparar(QStringLiteral("select D009 from KOLT_LDIVIDA where D000 = :D"));
    valor.Vincular(QStringLiteral("D"), nova.Divida);
    EXPECT_DOUBLE_EQ(valor.ValorUnico().toDouble(), 24.24);
}

// Names with a quote, "%", "_", "ç", "ã" and "€" come back as written, found
// by an equality on the name.
TEST_P(ConjuntoCanonicoDividas, NomesVoltamComoForamEscritos)
{
    for (const QString &nome : {ConjuntoCanonico::NomeApostrofo, ConjuntoCanonico::NomePorcento,
                                ConjuntoCanonico::NomeSublinhado, ConjuntoCanonico::NomeAcentos}) {
        SCOPED_TRACE(nome.toStdString());
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where NOME_RAZAO = :NOME"));
        consulta.Vincular(QStringLiteral("NOME"), nome);
        EXPECT_EQ(consulta.ValorUnico().toString(), nome);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, ConjuntoCanonicoDividas, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
