// Two batch actions of the process window against the engine's own speed,
// on an embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG
// names a server, over the debt generator's set with its execution data:
//   - "Tramitar Processos do Filtro" over every process, DUPLTRAM "N" (a
//     tenth of the processes already hold the reason), in one unit of work;
//     beside the bare baseline: which processes hold the reason read in one
//     query, then one row per other process by a batched insert;
//   - the CDA preparation of every process in preview mode: the values of
//     their debts frozen and the debts loaded into the in-memory table;
//     beside the bare baseline: the same update by batched statements per
//     process and the same columns read forward only.
// Program and bare runs alternate on fresh copies of the set, as
// ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_acoes_processo [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesExecucao.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "ImpressaoCDA.h"
#include "Info.h"
#include "TramitacaoLote.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <string>

namespace {

constexpr quint32 bap_Semente = 1;
constexpr int bap_Motivo = 900;

// Commits the bare writes, or rolls them back and throws the first error.
void bap_Confirmar(QSqlDatabase &db, const TEscritaNua &escrita)
{
    if (!escrita.Erro().isEmpty()) {
        db.rollback();
        throw EKoltErro(escrita.Erro());
    }
    db.commit();
}

// What the start of the program gives every database and the set lacks
// (the named locks' table), DUPLTRAM "N", the reason, and a tenth of the
// processes with it already.
void bap_Preparar()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(db, QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                         "constraint PK_UVE_TRAVAS primary key (NOME))"));
    TTransacao unidade(AliasPadrao);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'DUPLTRAM'"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, TAMANHO, "
                               "VALOR) values ('KOLT', 'DUPLTRAM', '', 'DUPLTRAM', 'C', 1, 'N')"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_MOTIVO_TRAMITACOES (ID_MOTIVO_TRAMITACAO, DESCRICAO, POSSUI_VALOR, VALOR) "
                               "values (:M, 'Citação', 'S', 0)"),
                {{QStringLiteral("M"), bap_Motivo}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, ID_MOTIVO_TRAMITACAO, "
                               "FRACAO_PAGA) select ID_EXECUCAO + 10000000, ID_EXECUCAO, :M, 0 from KOLT_EXECUCAO "
                               "where mod(ID_EXECUCAO, 10) = 0"),
                {{QStringLiteral("M"), bap_Motivo}});
    unidade.Confirmar();
}

QList<TProcessoAcao> bap_Listados()
{
    QList<TProcessoAcao> processos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO, STATUS, PR_EXECUCAO from KOLT_EXECUCAO order by ID_EXECUCAO"));
    consulta.Executar();
    while (consulta.Proximo())
        processos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), false, consulta.Valor(2).isNull(),
                          consulta.Valor(2).toString(), 0});
    return processos;
}

std::function<void()> bap_Tramitar()
{
    bap_Preparar();
    const QList<TProcessoAcao> processos = bap_Listados();
    TTramitacaoLote tramitacao;
    tramitacao.Motivo = bap_Motivo;
    tramitacao.Data = QDateTime::currentDateTime();
    tramitacao.Complemento = QStringLiteral("lote");
    return [processos, tramitacao] { TramitarProcessos(processos, tramitacao, processos.first().IdExecucao); };
}

std::function<void()> bap_NuaTramitar()
{
    bap_Preparar();
    const QVariantList auditoria = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 1);
    // The audit line names the process the clerk stands on: the list's first.
    const int atual = bap_Listados().first().IdExecucao;
    return [auditoria, atual] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        QVariantList processos;
        {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            const QString sql = QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where not exists (select 1 from "
                                               "KOLT_EXECUCAO_TRAMITACAO T where T.ID_EXECUCAO = E.ID_EXECUCAO and "
                                               "T.ID_MOTIVO_TRAMITACAO = ?) order by E.ID_EXECUCAO");
            MostrarSentencaNua(sql);
            leitura.prepare(sql);
            leitura.addBindValue(bap_Motivo);
            if (!leitura.exec())
                throw EKoltErro(leitura.lastError().text());
            while (leitura.next())
                processos.append(leitura.value(0));
        }
        const qsizetype n = processos.size();
        db.transaction();
        const int primeiro = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(ID_TRAMITACAO) from KOLT_EXECUCAO_TRAMITACAO"), {})
                                 .toInt() + 1;
        QVariantList ids;
        for (qsizetype i = 0; i < n; ++i)
            ids.append(primeiro + int(i));
        const QDateTime agora = QDateTime::currentDateTime();
        TEscritaNua escrita(db);
        // The keys are drawn under the table's numbering lock.
        escrita.Trava(TravaDaNumeracao(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), QStringLiteral("ID_TRAMITACAO")));
        escrita.Lote(QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, ID_MOTIVO_TRAMITACAO, "
                                    "ID_USUARIO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, FRACAO_PAGA) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {ids, processos, ColunaRepetida(bap_Motivo, n), ColunaRepetida(1, n), ColunaRepetida(agora, n),
                      ColunaRepetida(0.0, n), ColunaRepetida(QStringLiteral("lote"), n), ColunaRepetida(QVariant(), n),
                      ColunaRepetida(0.0, n)});
        // The run's one audit line.
        escrita.Auditoria(auditoria, QStringLiteral("Tramitou Registro do grid |ID_Execucao: %1 (Processo de Execução)").arg(atual), agora);
        bap_Confirmar(db, escrita);
    };
}

QList<int> bap_Ids()
{
    return InteirosSQL(AliasPadrao, QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO order by ID_EXECUCAO"), {});
}

std::function<void()> bap_PrepararCDA()
{
    const QList<int> processos = bap_Ids();
    return [processos] {
        TImpressaoCDA impressao;
        impressao.Preparar(processos, nullptr, nullptr);
        if (impressao.Tabela().Quantidade() == 0)
            throw EKoltErro(QStringLiteral("a CDA não carregou dívidas"));
    };
}

std::function<void()> bap_NuaCDA()
{
    QVariantList processos;
    for (const int id : bap_Ids())
        processos.append(id);
    return [processos] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D049 = D034, D050 = D035, D051 = D036, "
                                    "D052 = D038, D053 = ? where D053 is null and ID_EXECUCAO = ?"),
                     {ColunaRepetida(QDateTime::currentDateTime(), processos.size()), processos});
        bap_Confirmar(db, escrita);
        const QString sql = QStringLiteral("select D.*, D.D000 as ID_DIVIDA from KOLT_LDIVIDA D where D.ID_EXECUCAO is not null "
                                           "order by D.ID_EXECUCAO, D.D000");
        MostrarSentencaNua(sql);
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.exec(sql);
        QList<QVariantList> linhas;
        const int colunas = leitura.record().count();
        while (leitura.next()) {
            QVariantList linha;
            linha.reserve(colunas);
            for (int c = 0; c < colunas; ++c)
                linha.append(leitura.value(c));
            linhas.append(linha);
        }
        if (linhas.isEmpty())
            throw EKoltErro(QStringLiteral("a leitura nua não viu dívidas"));
    };
}

} // namespace

int main(int argc, char **argv)
{
    TOpcoesGerador opcoes{0, bap_Semente, false};
    opcoes.Execucoes = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_acoes_processo"),
                                   {{"tramitar_filtro", bap_Tramitar, bap_NuaTramitar},
                                    {"preparar_cda", bap_PrepararCDA, bap_NuaCDA}});
}
