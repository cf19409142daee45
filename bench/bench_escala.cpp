// The debt side over a state capital's stock on a PostgreSQL server, and
// its reports read from a streaming replica of that server.
//
// The benchmark makes two throw-away clusters of its own, as the test
// script makes the suite's (initdb as the postgres user, 127.0.0.1, a free
// port): a primary (wal_level=replica, a replication user and its pg_hba
// line) and a replica made from it by pg_basebackup -R, a hot standby. On
// the primary it builds the stock: the debt generator's set of 100,000
// debts with its carnês to inscribe (kept as a template on the primary),
// copied on the server by INSERT ... SELECT over generate_series with the
// keys moved past the set's (debts, their details and origin instalments,
// agreements with their instalments and movements, executions), until it
// holds KOLT_BENCH_DIVIDAS debts (5,000,000 when unset). The carnês to
// inscribe are not copied: the stock gets one batch of them. Then:
// - the debt register's first page, as the register builds its query, and
//   "Localizar" of a row nine tenths down and of the last row (medians of
//   three, each on a new register);
// - one monthly update of 100,000 debts of the stock by the debt updater
//   (TAtualizaDivida over their list, as the wizards and batches run it)
//   against its bare baseline (the same debts and details read by one bare
//   query and the same columns written by batched statements), on the
//   harness of ComparacaoBench.h;
// - the batch inscription of the IPTU carnês to inscribe (the selection
//   statement, then the run) against its bare baseline, on the harness;
// - the update again while a report reads the whole stock over and over
//   through the report connection (AliasRel, in a thread of its own with
//   its connection, as the reports' connection is), first on the primary,
//   then on the replica: the update's figures and the report's read times
//   side by side.
// The harness runs each case on one database, not on fresh copies (a copy
// of this stock would not fit on the disk beside the replica): the update
// rewrites the same debts every run, and after every inscription run the
// carnês and instalments go back to their statuses and the new debts and
// details are deleted before the next run.
//   KOLT_BENCH_DIVIDAS        debts of the stock (a multiple of 100,000)
//   KOLT_BENCH_ESCALA_PASTA   the clusters' folder (a new one under the
//                             system's temporary folder when unset)
//   KOLT_BENCH_MANTER=1       keeps the clusters (and reuses the ones in the
//                             folder) for a later run; else they are stopped
//                             and removed at the end
//   KOLT_BENCH_PARES          pairs per case (3 when unset, never fewer)
//   --etapas=TEXTO            only the measurements named (pagina,
//                             atualizacao, inscricao, replica), comma-separated
//   build/bench/bench/kolt_bench_escala [--verbose] [--etapas=...]

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "CatalogoBanco.h"
#include "ClusterBench.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "Fabricas.h"
#include "FormulaAtualizacaoBench.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "InscricaoBench.h"
#include "InscricaoLote.h"
#include "ModeloGerado.h"
#include "ProcessoOcorrencia.h"
#include "SentencasPreparadas.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace benchinscricao;

constexpr int esc_Base = 100000;
constexpr quint32 esc_Semente = 1;
constexpr int esc_Atualizadas = 100000;
constexpr int esc_Formula = 2;
const QDate esc_DataInscricao(2024, 6, 3);
const QString esc_MarcaInscrever = QStringLiteral("ESCALA_A_INSCREVER");

void esc_Etapa(const char *nome, const QElapsedTimer &relogio)
{
    std::printf("etapa %-44s %8.1f s  carga %s\n", nome, double(relogio.elapsed()) / 1000.0,
                qPrintable(ComparacaoBench::CargaMaquina()));
    std::fflush(stdout);
}

qint64 esc_Numero(const QString &sql)
{
    return ValorUnicoSQL(AliasPadrao, sql, {}).toLongLong();
}

void esc_Executar(const QString &sql)
{
    ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), sql);
}

// ---- The stock

// A table copied once per round k of generate_series, the columns named
// moved by their expression ("%K" is the round).
struct TCopiaTabela
{
    QString Tabela;
    QString Filtro;
    QList<QPair<QString, QString>> Chaves;
};

QString esc_SelecaoCopia(const TCopiaTabela &copia, QStringList &colunas)
{
    TConsulta nomes(AliasPadrao);
    nomes.Preparar(QStringLiteral("select column_name from information_schema.columns where table_name = :T "
                                  "and table_schema = current_schema() order by ordinal_position"));
    nomes.Vincular(QStringLiteral("T"), copia.Tabela.toLower());
    nomes.Executar();
    QStringList valores;
    while (nomes.Proximo()) {
        const QString coluna = nomes.Valor(0).toString();
        QString valor = QStringLiteral("t.") + coluna;
        for (const auto &[nome, expressao] : copia.Chaves)
            if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
                valor = expressao;
        colunas.append(coluna);
        valores.append(valor);
    }
    return valores.join(QStringLiteral(", "));
}

// Copies the generated set vezes - 1 times on the server, one round per
// unit of work, and moves the counters past the new keys.
void esc_Multiplicar(int vezes)
{
    const qint64 divida = esc_Numero(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
    const qint64 carne = esc_Numero(QStringLiteral("select greatest((select max(REFERENCIAL) from IPTU_CARNES), "
                                                   "(select max(REFERENCIAL) from PONF_CARNES))"));
    const qint64 parcela = esc_Numero(QStringLiteral("select greatest((select max(REFERENCIAL) from IPTU_PARCELAS), "
                                                     "(select max(REFERENCIAL) from PONF_PARCELAS))"));
    const qint64 acordo = esc_Numero(QStringLiteral("select max(REFERENCIAL) from KOLT_CARNES"));
    const qint64 parcelaAcordo = esc_Numero(QStringLiteral("select max(REFERENCIAL) from KOLT_PARCELAS"));
    const qint64 execucao = esc_Numero(QStringLiteral("select coalesce(max(ID_EXECUCAO), 0) from KOLT_EXECUCAO"));
    auto mais = [](const QString &coluna, qint64 passo) {
        return QStringLiteral("t.%1 + %K * %2").arg(coluna).arg(passo);
    };
    QList<TCopiaTabela> copias = {
        {QStringLiteral("KOLT_LDIVIDA"), QString(),
         {{QStringLiteral("D000"), mais(QStringLiteral("D000"), divida)},
          {QStringLiteral("D012"), mais(QStringLiteral("D012"), acordo)},
          {QStringLiteral("ID_EXECUCAO"), mais(QStringLiteral("ID_EXECUCAO"), execucao)}}},
        {QStringLiteral("KOLT_DETALHE"), QString(),
         {{QStringLiteral("REF_LDIVIDA"), mais(QStringLiteral("REF_LDIVIDA"), divida)},
          {QStringLiteral("REF_PARCELA"), mais(QStringLiteral("REF_PARCELA"), parcela)}}},
        {QStringLiteral("KOLT_CARNES"), QString(),
         {{QStringLiteral("REFERENCIAL"), mais(QStringLiteral("REFERENCIAL"), acordo)},
          {QStringLiteral("REFERENCIAL_DADOS"), mais(QStringLiteral("REFERENCIAL_DADOS"), divida)}}},
        {QStringLiteral("KOLT_PARCELAS"), QString(),
         {{QStringLiteral("REFERENCIAL"), mais(QStringLiteral("REFERENCIAL"), parcelaAcordo)},
          {QStringLiteral("REFERENCIAL_CARNE"), mais(QStringLiteral("REFERENCIAL_CARNE"), acordo)}}},
        {QStringLiteral("KOLT_MOVIMENTOS"), QString(),
         {{QStringLiteral("REFERENCIAL_CARNE"), mais(QStringLiteral("REFERENCIAL_CARNE"), acordo)}}},
        {QStringLiteral("KOLT_EXECUCAO"), QString(),
         {{QStringLiteral("ID_EXECUCAO"), mais(QStringLiteral("ID_EXECUCAO"), execucao)},
          {QStringLiteral("PR_EXECUCAO"),
           QStringLiteral("lpad(cast(t.ID_EXECUCAO + %K * %1 as varchar(20)), 7, '0')").arg(execucao)}}},
    };
    // The debts' origin carnês (status 8) and their instalments (11); the
    // carnês to inscribe stay one batch.
    for (const QString &modulo : {QStringLiteral("IPTU"), QStringLiteral("PONF")}) {
        copias.append({modulo + QStringLiteral("_CARNES"), QStringLiteral("t.STATUS = 8"),
                       {{QStringLiteral("REFERENCIAL"), mais(QStringLiteral("REFERENCIAL"), carne)}}});
        copias.append({modulo + QStringLiteral("_PARCELAS"), QStringLiteral("t.STATUS = 11"),
                       {{QStringLiteral("REFERENCIAL"), mais(QStringLiteral("REFERENCIAL"), parcela)},
                        {QStringLiteral("REFERENCIAL_CARNE"), mais(QStringLiteral("REFERENCIAL_CARNE"), carne)}}});
    }
    QStringList sentencas;
    for (const TCopiaTabela &copia : copias) {
        QStringList colunas;
        const QString selecao = esc_SelecaoCopia(copia, colunas);
        sentencas.append(QStringLiteral("insert into %1 (%2) select %3 from %1 t where t.%4 <= %5%6")
                             .arg(copia.Tabela, colunas.join(QStringLiteral(", ")), selecao,
                                  copia.Tabela == QLatin1String("KOLT_LDIVIDA") ? QStringLiteral("D000")
                                  : copia.Tabela == QLatin1String("KOLT_DETALHE") ? QStringLiteral("REF_LDIVIDA")
                                  : copia.Tabela == QLatin1String("KOLT_EXECUCAO") ? QStringLiteral("ID_EXECUCAO")
                                  : copia.Tabela == QLatin1String("KOLT_MOVIMENTOS") ? QStringLiteral("REFERENCIAL_CARNE")
                                                                                      : QStringLiteral("REFERENCIAL"),
                                  QString::number(copia.Tabela == QLatin1String("KOLT_LDIVIDA")
                                                          || copia.Tabela == QLatin1String("KOLT_DETALHE")
                                                      ? divida
                                                  : copia.Tabela == QLatin1String("KOLT_EXECUCAO") ? execucao
                                                  : copia.Tabela.startsWith(QLatin1String("KOLT_")) ? acordo
                                                  : copia.Tabela.endsWith(QLatin1String("_PARCELAS")) ? parcela
                                                                                                     : carne),
                                  copia.Filtro.isEmpty() ? QString() : QStringLiteral(" and ") + copia.Filtro));
    }
    for (int k = 1; k < vezes; ++k) {
        QElapsedTimer relogio;
        relogio.start();
        TTransacao transacao(AliasPadrao);
        for (const QString &sql : sentencas)
            esc_Executar(QString(sql).replace(QStringLiteral("%K"), QString::number(k)));
        transacao.Confirmar();
        std::printf("  cópia %d de %d: %.1f s\n", k, vezes - 1, double(relogio.elapsed()) / 1000.0);
        std::fflush(stdout);
    }
    const struct {
        const char *sequencia;
        const char *tabela;
    } contadores[] = {{"KOLT_CARNES_1", "KOLT_CARNES"},
                      {"KOLT_PARCELAS_1", "KOLT_PARCELAS"},
                      {"IPTU_CARNES_1", "IPTU_CARNES"},
                      {"PONF_CARNES_1", "PONF_CARNES"}};
    for (const auto &c : contadores)
        esc_Executar(QStringLiteral("alter sequence %1 restart with %2")
                         .arg(QString::fromLatin1(c.sequencia))
                         .arg(esc_Numero(QStringLiteral("select max(REFERENCIAL) from %1")
                                             .arg(QString::fromLatin1(c.tabela)))
                              + 1));
}

void esc_AbrirEscala(const TClusterBench &primario, const QString &banco)
{
    RemoverConexao(AliasPadrao);
    AbrirConexao(AliasPadrao, primario.Parametros(banco));
    ConfigurarVariaveisBancoSQL(DriverNamePostgres);
}

bool esc_BancoExiste(const TClusterBench &primario, const QString &banco)
{
    const QString nome = QStringLiteral("ESCALA_ADMIN");
    bool existe = false;
    {
        QSqlDatabase admin = AbrirConexao(nome, primario.Parametros(QStringLiteral("postgres")));
        QSqlQuery q(admin);
        q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
        q.addBindValue(banco);
        existe = q.exec() && q.next();
    }
    RemoverConexao(nome);
    return existe;
}

void esc_Administrar(const TClusterBench &primario, const QString &sql)
{
    const QString nome = QStringLiteral("ESCALA_ADMIN");
    {
        QSqlDatabase admin = AbrirConexao(nome, primario.Parametros(QStringLiteral("postgres")));
        ExecutarTexto(admin, sql);
    }
    RemoverConexao(nome);
}

// What the update and the inscription need beside the generated rows, once.
void esc_Preparar()
{
    bin_PrepararCadastro(true);
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA"))) {
        esc_Executar(QStringLiteral("create table KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA integer not null "
                                    "primary key, ID_DIVIDA integer not null, DT_RETORNO timestamp)"));
        esc_Executar(QStringLiteral("create index KOLT_PROTESTO_DIVIDA_FK02 on KOLT_PROTESTO_DIVIDA (ID_DIVIDA)"));
    }
    if (esc_Numero(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO where CODIGO = %1").arg(esc_Formula)) == 0)
        CriarFormulaAtualizacaoBench(esc_Formula);
    if (!ExisteTabela(AliasPadrao, esc_MarcaInscrever)) {
        esc_Executar(QStringLiteral("create table %1 (REFERENCIAL integer not null primary key)").arg(esc_MarcaInscrever));
        esc_Executar(QStringLiteral("insert into %1 select REFERENCIAL from IPTU_CARNES where STATUS = 2")
                         .arg(esc_MarcaInscrever));
    }
}

// The stock of the given debts on the primary: built when missing.
QString esc_Estoque(const TClusterBench &primario, int dividas)
{
    const QString banco = QStringLiteral("escala_%1").arg(dividas);
    if (esc_BancoExiste(primario, banco))
        return banco;
    QElapsedTimer relogio;
    relogio.start();
    const QString modelo =
        ModeloGeradoPostgres(primario.Parametros(QStringLiteral("postgres")), {esc_Base, esc_Semente, true});
    esc_Etapa("gerador: 100.000 dívidas (linha a linha)", relogio);
    relogio.restart();
    esc_Administrar(primario, QStringLiteral("drop database if exists %1_novo").arg(banco));
    esc_Administrar(primario, QStringLiteral("create database %1_novo template %2").arg(banco, modelo));
    esc_AbrirEscala(primario, banco + QStringLiteral("_novo"));
    esc_Multiplicar(dividas / esc_Base);
    esc_Etapa("cópias no servidor (insert ... select)", relogio);
    relogio.restart();
    esc_Preparar();
    esc_Executar(QStringLiteral("vacuum analyze"));
    esc_Etapa("cadastros, fórmula, vacuum analyze", relogio);
    RemoverConexao(AliasPadrao);
    esc_Administrar(primario, QStringLiteral("alter database %1_novo rename to %1").arg(banco));
    return banco;
}

// ---- The register

double esc_Mediana(QList<double> v)
{
    return ComparacaoBench::Mediana(std::move(v));
}

void esc_Registro()
{
    // Open debts outside execution, which the register lists as it opens.
    const QString abertas = QStringLiteral("D029 = 0 and D016 = 'N'");
    const qint64 maximo = esc_Numero(QStringLiteral("select max(D000) from KOLT_LDIVIDA where %1").arg(abertas));
    const qint64 longe = esc_Numero(QStringLiteral("select min(D000) from KOLT_LDIVIDA where D000 >= %1 and %2")
                                        .arg(maximo / 10 * 9)
                                        .arg(abertas));
    QList<double> paginas;
    QList<double> longes;
    QList<double> ultimas;
    for (int i = 0; i < 3; ++i) {
        for (const qint64 chave : {longe, maximo}) {
            QElapsedTimer relogio;
            relogio.start();
            TCadastroDividas cadastro;
            if (!cadastro.Ativar())
                throw EKoltErro(QStringLiteral("o dicionário recusou o cadastro"));
            TConjuntoDados *grade = cadastro.Dic().GridDataSet();
            grade->Valor(QStringLiteral("D000"));
            const double pagina = double(relogio.nsecsElapsed()) / 1.0e6;
            relogio.restart();
            if (!grade->Localizar(QStringLiteral("D000"), chave) || grade->Valor(QStringLiteral("D000")).toLongLong() != chave)
                throw EKoltErro(QStringLiteral("Localizar não achou a dívida %1").arg(chave));
            (chave == maximo ? ultimas : longes).append(double(relogio.nsecsElapsed()) / 1.0e6);
            paginas.append(pagina);
        }
    }
    std::printf("== cadastro de dívidas (%lld dívidas): primeira página %.0f ms; Localizar a 9/10 %.0f ms; "
                "Localizar da última %.0f ms (medianas de %lld, %lld e %lld)  carga %s\n",
                static_cast<long long>(esc_Numero(QStringLiteral("select count(*) from KOLT_LDIVIDA"))),
                esc_Mediana(paginas), esc_Mediana(longes), esc_Mediana(ultimas),
                static_cast<long long>(paginas.size()), static_cast<long long>(longes.size()),
                static_cast<long long>(ultimas.size()), qPrintable(ComparacaoBench::CargaMaquina()));
    std::fflush(stdout);
}

// ---- The monthly update

class TProgressoEsc : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

struct TFaixa
{
    qint64 De = 0;
    qint64 Ate = 0;
};

// 100,000 debts in the middle of the stock, open for the updater.
TFaixa esc_FaixaAtualizada()
{
    const qint64 meio = esc_Numero(QStringLiteral("select max(D000) from KOLT_LDIVIDA")) / 2;
    return {meio, meio + esc_Atualizadas - 1};
}

std::function<void()> esc_Atualizador(TFaixa faixa)
{
    esc_Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D000 between %1 and %2 and D029 <> 0")
                     .arg(faixa.De)
                     .arg(faixa.Ate));
    QStringList lista;
    for (qint64 d = faixa.De; d <= faixa.Ate; ++d)
        lista.append(QString::number(d));
    auto atualizador = std::make_shared<TAtualizaDivida>();
    auto progresso = std::make_shared<TProgressoEsc>();
    atualizador->SetExibeForm(false);
    atualizador->SetFormulaPadrao(esc_Formula);
    atualizador->SetConcatenacaoD000(lista.join(QLatin1Char(',')));
    atualizador->SetProgresso(progresso.get());
    atualizador->Preparar(QDateTime(QDate(2024, 6, 30), QTime(0, 0)));
    return [atualizador, progresso] {
        atualizador->Calcular();
        if (!atualizador->Calculado())
            throw EKoltErro(QStringLiteral("a atualização não terminou"));
    };
}

// The engine's floor: the same debts with their details read by one bare
// query, and the columns the updater writes written in one batch per
// table, with the run's audit line, in one transaction, the values computed
// before the clock.
std::function<void()> esc_AtualizacaoNua(TFaixa faixa)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    QList<QVariantList> parcelas(7);
    QList<QVariantList> dividas(10);
    QSqlQuery ativas(db);
    ativas.setForwardOnly(true);
    ativas.prepare(QStringLiteral("select REF_LDIVIDA, REF_PARCELA from KOLT_DETALHE where STATUS = 0 "
                                  "and REF_LDIVIDA between ? and ? order by REF_LDIVIDA, REF_PARCELA"));
    ativas.addBindValue(faixa.De);
    ativas.addBindValue(faixa.Ate);
    if (!ativas.exec())
        throw EKoltErro(ativas.lastError().text());
    while (ativas.next())
        bin_Acrescentar(parcelas, {1.11, 2.22, 3.33, 113.33, 0.0, ativas.value(0), ativas.value(1)});
    ativas.finish();
    for (qint64 d = faixa.De; d <= faixa.Ate; ++d)
        bin_Acrescentar(dividas, {350.0, 3.33, 6.66, 9.99, 0.0, 0.0, 0.0, 340.0, 0.0, d});
    const QVariantList auditoria = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 1);
    return [db, faixa, parcelas, dividas, auditoria]() mutable {
        const QString leitura = QStringLiteral(
            "select D.D000, D.D001, D.D004, D.D009, D.D010, D.D011, D.D012, D.D016, D.D019, D.D020, D.D025, D.D029, "
            "D.D034, D.D035, D.D036, D.D038, D.ID_EXECUCAO, T.REF_PARCELA, T.PARCELA, T.VENCIMENTO, T.VALOR_IMPOSTO, "
            "T.VALOR_TAXA, T.SALDO_ADITADO, T.STATUS from KOLT_LDIVIDA D join KOLT_DETALHE T on T.REF_LDIVIDA = D.D000 "
            "where D.D000 between ? and ? order by D.D000, T.REF_PARCELA");
        MostrarSentencaNua(leitura);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(leitura);
        q.addBindValue(faixa.De);
        q.addBindValue(faixa.Ate);
        if (!q.exec())
            throw EKoltErro(q.lastError().text());
        double soma = 0;
        while (q.next())
            soma += q.value(3).toDouble() + q.value(20).toDouble();
        q.finish();
        if (soma <= 0)
            throw EKoltErro(QStringLiteral("a leitura nua não viu as dívidas"));
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("UPDATE KOLT_DETALHE SET MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_CORRIGIDO = ?, "
                                    "VALOR_JUROS_CONT = ? WHERE REF_LDIVIDA = ? AND REF_PARCELA = ?"),
                     parcelas);
        escrita.Lote(QStringLiteral("UPDATE KOLT_LDIVIDA SET D010 = ?, D025 = current_timestamp, D034 = ?, D035 = ?, "
                                    "D036 = ?, D041 = ?, D070 = ?, D042 = ?, D047 = ?, D048 = ? WHERE D000 = ?"),
                     dividas);
        escrita.Auditoria(auditoria, QStringLiteral("Processou a Fórmula"), QDateTime::currentDateTime());
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// ---- The batch inscription

class TProcessoEmBrancoEsc : public IJanelaProcesso
{
public:
    TRespostaProcesso Mostrar(const TPedidoProcesso &) override
    {
        TRespostaProcesso r;
        r.Aceito = true;
        return r;
    }
};

// The stock as it was before an inscription run: the carnês to inscribe
// and their instalments at their statuses, the debts and audit lines the
// run made gone.
struct TAntesInscricao
{
    qint64 UltimaDivida = 0;
    qint64 UltimaAuditoria = 0;

    void Restaurar() const
    {
        TTransacao transacao(AliasPadrao);
        esc_Executar(QStringLiteral("delete from KOLT_DETALHE where REF_LDIVIDA > %1").arg(UltimaDivida));
        esc_Executar(QStringLiteral("delete from KOLT_LDIVIDA where D000 > %1").arg(UltimaDivida));
        // The bare side's audit keys follow the highest key, not the
        // program's counter: left, the program's next run would meet them.
        esc_Executar(QStringLiteral("delete from UVE_AUDITORIA where REFERENCIAL > %1").arg(UltimaAuditoria));
        esc_Executar(QStringLiteral("update IPTU_PARCELAS set STATUS = 0 where STATUS <> 0 and REFERENCIAL_CARNE in "
                                    "(select REFERENCIAL from %1)").arg(esc_MarcaInscrever));
        esc_Executar(QStringLiteral("update IPTU_CARNES set STATUS = 2 where STATUS <> 2 and REFERENCIAL in "
                                    "(select REFERENCIAL from %1)").arg(esc_MarcaInscrever));
        transacao.Confirmar();
    }
};

int esc_CarnesAInscrever()
{
    return int(esc_Numero(QStringLiteral("select count(*) from %1").arg(esc_MarcaInscrever)));
}

std::function<void()> esc_Inscricao()
{
    const int esperados = esc_CarnesAInscrever();
    return [esperados] {
        TFiltroCarnesLote filtro;
        filtro.Modulo = QStringLiteral("IPTU");
        filtro.Modo = ModoInscricaoLote::TodasParcelas;
        filtro.DataVencimento = esc_DataInscricao;
        TOpcoesInscricaoLote opcoes;
        opcoes.Modulo = filtro.Modulo;
        opcoes.Modo = filtro.Modo;
        opcoes.DataVencimento = esc_DataInscricao;
        opcoes.DataInscricao = esc_DataInscricao;
        opcoes.Livro = -1;
        TProcessoEmBrancoEsc processo;
        TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
        const QList<TLinhaCarneLote> linhas = LerCarnesLote(AliasPadrao, SentencaCarnesLote(filtro));
        const TResultadoInscricaoLote r = InscreverCarnesLote(linhas, opcoes, nullptr);
        TFabrica<IJanelaProcesso>::Remover();
        if (!r.Erro.isEmpty())
            throw EKoltErro(r.Erro);
        if (r.Falhas > 0 || r.Processados != esperados)
            throw EKoltErro(QStringLiteral("%1 de %2 carnês, %3 falhas").arg(r.Processados).arg(esperados).arg(r.Falhas));
    };
}

// The same debts as the inscription writes, bare: one read of every open
// instalment with its carnê and register, then five batches (the debts,
// their details, the instalments' and carnês' statuses, the audit lines).
std::function<void()> esc_InscricaoNua()
{
    const int esperados = esc_CarnesAInscrever();
    return [esperados] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        QList<QVariantList> dividas(12);
        QList<QVariantList> detalhes(6);
        QList<QVariantList> parcelas(1);
        QList<QVariantList> carnes(1);
        int d000 = int(esc_Numero(QStringLiteral("select max(D000) from KOLT_LDIVIDA")));
        int d017 = 0;
        int lidos = 0;
        const QString erro = bin_LerCarnesNus(db, QStringLiteral("IPTU"), esc_DataInscricao, d000, d017, lidos, dividas,
                                              detalhes, parcelas, carnes);
        if (!erro.isEmpty())
            throw EKoltErro(erro);
        if (lidos != esperados)
            throw EKoltErro(QStringLiteral("a leitura nua viu %1 de %2 carnês").arg(lidos).arg(esperados));
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D004, D006, D007, D011, D014, D009, D010, "
                                    "D017, D019, D020, D016, D028, D029, D037, D044) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', '2024', 0, '001', 'S')"),
                     dividas);
        escrita.Lote(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, "
                                    "VALOR_IMPOSTO, VALOR_TAXA, STATUS) values (?, ?, ?, ?, ?, ?, 0)"),
                     detalhes);
        escrita.Lote(QStringLiteral("update IPTU_PARCELAS set STATUS = 11 where REFERENCIAL = ?"), parcelas);
        escrita.Lote(QStringLiteral("update IPTU_CARNES set STATUS = 8 where REFERENCIAL = ?"), carnes);
        // The program's audit line of each debt inscribed.
        escrita.Auditoria(ChavesNuas(QStringLiteral("UVE_AUDITORIA"), lidos), QStringLiteral("Inscreveu a dívida"),
                          QDateTime::currentDateTime());
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// ---- A report reading while the batch writes

// The stock by origin and year, as the debt reports sum it: every active
// detail of every debt.
const QString esc_SQLRelatorio = QStringLiteral(
    "select L.D001, L.D004, count(*) as DIVIDAS, sum(T.VALOR_IMPOSTO + T.VALOR_TAXA) as ORIGINAL, "
    "sum(L.D010) as ATUALIZADO from KOLT_LDIVIDA L join KOLT_DETALHE T on T.REF_LDIVIDA = L.D000 "
    "where T.STATUS = 0 group by L.D001, L.D004 order by L.D001, L.D004");

// Reads the report over and over on the report connection, opened in a
// thread of its own on the server given, until stopped; keeps each read's
// time.
class TLeitorRelatorio
{
public:
    explicit TLeitorRelatorio(const TParametrosConexao &servidor)
        : FServidor(servidor)
    {
        FLinha = std::thread([this] { Ler(); });
    }

    ~TLeitorRelatorio() { Parar(); }

    TLeitorRelatorio(const TLeitorRelatorio &) = delete;
    TLeitorRelatorio &operator=(const TLeitorRelatorio &) = delete;

    void Parar()
    {
        FParar = true;
        if (FLinha.joinable())
            FLinha.join();
    }

    QList<double> Tempos() const
    {
        std::lock_guard<std::mutex> trava(FTrava);
        return FTempos;
    }

    QString Erro() const
    {
        std::lock_guard<std::mutex> trava(FTrava);
        return FErro;
    }

private:
    void Ler()
    {
        try {
            AbrirConexao(AliasRel, FServidor);
            {
                TExecutorSQL executor(AliasRel, TModoSQL::SomenteLeitura);
                while (!FParar) {
                    QElapsedTimer relogio;
                    relogio.start();
                    const TResultadoSQL resultado = executor.Executar(esc_SQLRelatorio);
                    if (resultado.Linhas.isEmpty())
                        throw EKoltErro(QStringLiteral("o relatório não leu nada"));
                    std::lock_guard<std::mutex> trava(FTrava);
                    FTempos.append(double(relogio.nsecsElapsed()) / 1.0e6);
                }
            }
        } catch (const EKoltErro &erro) {
            std::lock_guard<std::mutex> trava(FTrava);
            FErro = erro.Mensagem();
        }
        RemoverConexao(AliasRel);
    }

    TParametrosConexao FServidor;
    std::atomic<bool> FParar{false};
    mutable std::mutex FTrava;
    QList<double> FTempos;
    QString FErro;
    std::thread FLinha;
};

// The report read alone, three times, on the server given.
void esc_RelatorioSozinho(const char *servidor, const TParametrosConexao &parametros)
{
    TLeitorRelatorio leitor(parametros);
    while (leitor.Tempos().size() < 3 && leitor.Erro().isEmpty())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    leitor.Parar();
    std::printf("== relatório sozinho no %s: mediana %.0f ms de %lld leituras%s  carga %s\n", servidor,
                esc_Mediana(leitor.Tempos()), static_cast<long long>(leitor.Tempos().size()),
                qPrintable(leitor.Erro().isEmpty() ? QString() : QStringLiteral(" ERRO ") + leitor.Erro()),
                qPrintable(ComparacaoBench::CargaMaquina()));
    std::fflush(stdout);
}

// The update's pairs while the report reads on the server given.
void esc_AtualizacaoComRelatorio(const char *servidor, const TParametrosConexao &parametros,
                                 const TCasoBench &caso, const std::function<void()> &abrir, int pares)
{
    TLeitorRelatorio leitor(parametros);
    ComparacaoBench::CompararCaso(caso, servidor, abrir, pares);
    leitor.Parar();
    const QList<double> tempos = leitor.Tempos();
    std::printf("== relatório durante a atualização, no %s: mediana %.0f ms, máximo %.0f ms, %lld leituras%s\n",
                servidor, esc_Mediana(tempos), tempos.isEmpty() ? 0.0 : *std::max_element(tempos.begin(), tempos.end()),
                static_cast<long long>(tempos.size()),
                qPrintable(leitor.Erro().isEmpty() ? QString() : QStringLiteral(" ERRO ") + leitor.Erro()));
    std::fflush(stdout);
}

// How far the replica is behind the primary, in bytes of WAL.
qint64 esc_AtrasoReplica()
{
    return esc_Numero(QStringLiteral("select coalesce(max(pg_wal_lsn_diff(pg_current_wal_lsn(), replay_lsn)), -1) "
                                     "from pg_stat_replication"));
}

void esc_Espaco(const char *quando, const QString &pasta)
{
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-sh"), pasta + QStringLiteral("/primario"),
                                    pasta + QStringLiteral("/replica")});
    du.waitForFinished(-1);
    std::printf("espaço %s:\n%s", quando, du.readAllStandardOutput().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));
    using namespace ComparacaoBench;
    SentencasNuasVerbosas() = !Opcao(argc, argv, QStringLiteral("--verbose")).isEmpty();
    const QString etapasPedidas = Opcao(argc, argv, QStringLiteral("--etapas"));
    auto etapa = [&](const char *nome) {
        return etapasPedidas.isEmpty() || etapasPedidas.split(QLatin1Char(',')).contains(QLatin1String(nome));
    };
    const int dividas = std::max(1, DividasBench(5000000) / esc_Base) * esc_Base;
    const int pares = std::max(3, qEnvironmentVariableIntValue("KOLT_BENCH_PARES"));
    const bool manter = qEnvironmentVariableIntValue("KOLT_BENCH_MANTER") > 0;
    QString pasta = qEnvironmentVariable("KOLT_BENCH_ESCALA_PASTA");
    if (pasta.isEmpty())
        pasta = QDir::temp().filePath(QStringLiteral("kolt-escala-%1").arg(QCoreApplication::applicationPid()));
    std::printf("estoque: %d dívidas; pares por caso: %d; pasta %s; carga %s\n", dividas, pares, qPrintable(pasta),
                qPrintable(CargaMaquina()));

    TClusterBench primario(pasta + QStringLiteral("/primario"));
    TClusterBench replica(pasta + QStringLiteral("/replica"));
    int resultado = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        primario.CriarPrimario();
        primario.Iniciar(55600);
        {
            const QString nome = QStringLiteral("ESCALA_ADMIN");
            {
                QSqlDatabase admin = AbrirConexao(nome, primario.Parametros(QStringLiteral("postgres")));
                QSqlQuery existe(admin);
                existe.prepare(QStringLiteral("select 1 from pg_roles where rolname = ?"));
                existe.addBindValue(TClusterBench::UsuarioReplicacao);
                if (existe.exec() && !existe.next())
                    ExecutarTexto(admin, QStringLiteral("create role %1 with replication login password %2")
                                             .arg(TClusterBench::UsuarioReplicacao, TextoLiteralSQL(primario.Senha())));
            }
            RemoverConexao(nome);
        }
        esc_Etapa("servidor primário", relogio);
        relogio.restart();
        const QString banco = esc_Estoque(primario, dividas);
        esc_Etapa("estoque pronto", relogio);
        relogio.restart();
        replica.CriarReplica(primario);
        replica.Iniciar(primario.Porta() + 1);
        esc_Etapa("réplica (pg_basebackup -R) iniciada", relogio);
        esc_Espaco("em disco", pasta);

        const auto abrir = [&] { esc_AbrirEscala(primario, banco); };
        abrir();
        TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
        if (etapa("pagina"))
            esc_Registro();
        const TFaixa faixa = esc_FaixaAtualizada();
        const TCasoBench atualizacao{"atualiza_divida 100.000 do estoque", [faixa] { return esc_Atualizador(faixa); },
                                     [faixa] { return esc_AtualizacaoNua(faixa); }};
        if (etapa("atualizacao"))
            CompararCaso(atualizacao, "Postgres", abrir, pares);
        if (etapa("inscricao")) {
            abrir();
            const TAntesInscricao antes{
                esc_Numero(QStringLiteral("select max(D000) from KOLT_LDIVIDA")),
                esc_Numero(QStringLiteral("select coalesce(max(REFERENCIAL), 0) from UVE_AUDITORIA"))};
            antes.Restaurar();
            CompararCaso({"inscricao_lote IPTU", esc_Inscricao, esc_InscricaoNua}, "Postgres", [&] {
                abrir();
                antes.Restaurar();
            }, pares);
            antes.Restaurar();
        }
        if (etapa("replica")) {
            esc_RelatorioSozinho("primário", primario.Parametros(banco));
            esc_RelatorioSozinho("réplica", replica.Parametros(banco));
            esc_AtualizacaoComRelatorio("primário", primario.Parametros(banco),
                                        {"atualiza_divida, relatório no primário", atualizacao.Programa,
                                         atualizacao.Nua},
                                        abrir, pares);
            esc_AtualizacaoComRelatorio("réplica", replica.Parametros(banco),
                                        {"atualiza_divida, relatório na réplica", atualizacao.Programa,
                                         atualizacao.Nua},
                                        abrir, pares);
            abrir();
            std::printf("atraso da réplica ao fim: %lld bytes de WAL\n", static_cast<long long>(esc_AtrasoReplica()));
        }
        esc_Espaco("ao fim", pasta);
    } catch (const EKoltErro &erro) {
        std::printf("ERRO: %s\n", qPrintable(erro.Mensagem()));
        resultado = 1;
    }
    RemoverConexao(AliasPadrao);
    if (manter) {
        replica.Parar();
        primario.Parar();
        std::printf("servidores parados e mantidos em %s\n", qPrintable(pasta));
    } else {
        replica.Remover();
        primario.Remover();
        QDir(pasta).removeRecursively();
    }
    return resultado;
}
