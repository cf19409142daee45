#pragma once

#include "Acessos.h"
#include "AcoesDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "BaseNua.h"
#include "ComparacaoBench.h"
#include "DepositosJudiciais.h"
#include "GeradorDividas.h"
#include "Info.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

// What the benchmarks of the debt register's actions share: the register's
// rows of every debt as the window holds them before the action, and the
// bare side beside each action on the harness: the bare read of every debt
// with its details and the bare write of the action's rows with execBatch
// in one transaction.

// The register's rows of every debt, in key order.
inline QList<TDividaAcao> LinhasDividasBench()
{
    QList<TDividaAcao> linhas;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D001, D012, D016, D019, D029, D038, ID_EXECUCAO from KOLT_LDIVIDA "
                              "order by D000"));
    c.Executar();
    while (c.Proximo()) {
        TDividaAcao linha;
        linha.Divida = c.Valor(0).toInt();
        linha.Modulo = c.Valor(1).toString().trimmed();
        linha.Acordo = c.Valor(2).toInt();
        linha.Ajuizamento = c.Valor(3).toString().trimmed();
        linha.Inscricao = c.Valor(4).toString().trimmed();
        linha.Status = c.Valor(5).toInt();
        linha.FracaoPaga = c.Valor(6).toDouble();
        linha.Execucao = c.Valor(7).toInt();
        linhas.append(linha);
    }
    return linhas;
}

// The debts of a bare write of the same rows, the moment it writes, and
// the keys drawn ahead for one occurrence and the audit lines of each.
struct TDividasNuas
{
    QVariantList Dividas;
    QDateTime Agora;
    QVariantList Ocorrencias;
    QVariantList Auditorias;   // AuditoriasPorDivida runs of one key per debt

    // One value for every debt.
    QVariantList Coluna(const QVariant &valor) const { return QVariantList(Dividas.size(), valor); }
    // The audit keys of the run-th line of every debt, from 0.
    QVariantList AuditoriasDaVez(int vez) const { return Auditorias.mid(vez * Dividas.size(), Dividas.size()); }
};

// The agreements a cancellation cancels with its debts: each debt in an
// agreement (status 1) and its agreement's carnê.
struct TAcordosNuos
{
    QVariantList Dividas;
    QVariantList Carnes;
};

inline TAcordosNuos LerAcordosNuos()
{
    TAcordosNuos acordos;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D012 from KOLT_LDIVIDA where D029 = 1 and D012 is not null order by D000"));
    c.Executar();
    while (c.Proximo()) {
        acordos.Dividas.append(c.Valor(0));
        acordos.Carnes.append(c.Valor(1));
    }
    return acordos;
}

// The bare rows of the agreements' cancellation: each carnê's status, its
// history row and its audit line (under the keys given, one per carnê).
inline void CancelarAcordosNuos(TEscritaNua &escrita, const TAcordosNuos &acordos, const QVariantList &auditorias,
                                const QDateTime &agora)
{
    const qsizetype n = acordos.Carnes.size();
    escrita.Lote(QStringLiteral("update KOLT_CARNES set STATUS = 6 where REFERENCIAL = ?"), {acordos.Carnes});
    escrita.Lote(QStringLiteral("insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA, DATA, USUARIO, "
                                "VALOR_QUITADO, ID_EXECUCAO) values (?, ?, ?, ?, ?, ?)"),
                 {acordos.Carnes, acordos.Dividas, QVariantList(n, agora), QVariantList(n, 1), QVariantList(n, 0.0),
                  QVariantList(n, QVariant(QMetaType::fromType<int>()))});
    escrita.Auditoria(auditorias.mid(0, n), QStringLiteral("Cancelou acordo"), agora);
}

// The harness's bare side of an action: on the fresh copy, dividas gives the
// debts written and the keys are drawn ahead (not measured); measured are
// the bare read of every debt with its details and escrever's writes of
// their rows in one transaction.
inline TLadoBench LadoEscritaNua(const std::function<QVariantList()> &dividas, int auditoriasPorDivida,
                                 const std::function<void(TEscritaNua &, const TDividasNuas &)> &escrever)
{
    return [=]() -> std::function<void()> {
        TDividasNuas nuas;
        nuas.Dividas = dividas();
        const int n = int(nuas.Dividas.size());
        nuas.Agora = QDateTime::currentDateTime();
        nuas.Ocorrencias = ChavesNuas(QStringLiteral("UVE_OCORRENCIAS"), n);
        nuas.Auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), auditoriasPorDivida * n);
        return [nuas, escrever] {
            MostrarSentencaNua(QStringLiteral("(LerDividasNuas) cada dívida com seus detalhes, em ordem de D000"));
            const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
            benchmark::DoNotOptimize(leitura.Total);
            QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
            db.transaction();
            TEscritaNua escrita(db);
            escrever(escrita, nuas);
            if (!escrita.Erro().isEmpty()) {
                db.rollback();
                throw EKoltErro(escrita.Erro());
            }
            db.commit();
        };
    };
}

// Runs the cases of the register's actions through the harness over the
// generator's set of the options given, of KOLT_BENCH_DIVIDAS debts
// (100,000 when unset); preparar, when given, runs on each copy once it is
// open.
inline int CompararAcoesBench(int argc, char **argv, TOpcoesGerador opcoes, const QString &copiaPostgres,
                              const QList<TCasoBench> &casos, const std::function<void()> &preparar = {})
{
    RegistrarDepositoJudicial();
    return ExecutarComparacaoBench(argc, argv, opcoes, copiaPostgres, casos, preparar);
}
