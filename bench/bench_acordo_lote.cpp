// The batch agreements and the update of agreements by formula against the
// engine's own speed, on an embedded Firebird file, and on PostgreSQL too
// when KOLT_TEST_PG names a server, over the debt generator's set (kept as
// a template between runs; each measurement starts from its own copy):
//   - the batch agreements of the register's open debts, one carnê per debt
//     and one per inscription and module (the debts brought up to date
//     first by a formula that adds nothing, then each carnê one unit with
//     its instalments and movements);
//   - the batch agreements of the processes filed in court, one agreement
//     per process through the agreement calculator;
//   - the update of the instalments of every agreement by a kind-3 formula
//     (a tenth more), the formula compiled once;
// each beside its bare baseline, in the same run: the same rows read with
// one bare query and the same rows written with execBatch in one
// transaction, nothing of the program in between.
//   ninja -C build/rel kolt_bench_acordo_lote && build/rel/bench/kolt_bench_acordo_lote
// items_per_second counts carnês (agreements) for the batch agreements and
// instalments for the update, per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcordoPorLote.h"
#include "AcordoPorLoteExecucao.h"
#include "AtualizarAcordo.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "PassosKOLT.h"
#include "dmValoresExecucao.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bal_Dividas = 100000;
constexpr quint32 bal_Semente = 1;
constexpr int bal_Parcelas = 3;
constexpr int bal_FormulaAtualizacao = 9301;   // kind 2: the debts' update, adding nothing
constexpr int bal_FormulaAcordo = 9303;        // kind 3: the agreements' instalments a tenth more

struct TServidorBal
{
    std::function<void()> AbrirCopia;
};

const TBancoGeradoBench *bal_Banco = nullptr;

// Silent dialogs: a batch run asks nothing, and what it tells is dropped.
class TDialogosBal : public IDialogos
{
public:
    void Mensagem(const QString &, const QString &texto, TIcone) override { Ultima = texto; }
    bool Pergunta(const QString &, const QString &) override { return false; }
    bool EntrarTexto(const QString &, const QString &, QString &) override { return false; }
    int Escolher(const QString &, const QString &, const QStringList &) override { return -1; }
    QString Ultima;
};
TDialogosBal bal_Dialogos;

// An error as the report shows it: its last lines, not the list of debts
// that heads it.
QString bal_Curta(const QString &mensagem)
{
    return mensagem.section(QLatin1Char('\n'), -2).right(300);
}

QList<int> bal_Inteiros(const QString &sql)
{
    return InteirosSQL(AliasPadrao, sql, TValoresSQL());
}

void bal_GravarFormula(int codigo, int tipo, const QList<QPair<QString, QString>> &linhas)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, ATIVO) "
                               "values (:C, 'KOLT', 'Bench', :T, '', 'KOLT_LDivida', 1)"),
                {{QStringLiteral("C"), codigo}, {QStringLiteral("T"), tipo}});
    int ordem = 0;
    for (const auto &[resultado, expressao] : linhas) {
        ++ordem;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:I, :C, :O, :R, :E)"),
                    {{QStringLiteral("I"), codigo * 100 + ordem}, {QStringLiteral("C"), codigo}, {QStringLiteral("O"), ordem},
                     {QStringLiteral("R"), resultado}, {QStringLiteral("E"), expressao}});
    }
}

void bal_Parametro(const QString &parametro, const QString &valor)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                {{QStringLiteral("P"), parametro}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                               "values ('KOLT', :P, '', 'C', :V, 255)"),
                {{QStringLiteral("P"), parametro}, {QStringLiteral("V"), valor}});
}

// The generated set stands at the base schema: what the program's upgrade
// steps and start-up add and these runs use, the formulas and the limits.
void bal_Completar()
{
    // The session's date, which the login sets.
    Info.Data = ServerNow().date();
    CriarTabelaKOLT(QStringLiteral("KOLT_ACDIV_HISTORICO"),
                    QStringLiteral("CREATE TABLE KOLT_ACDIV_HISTORICO (REF_DIVIDA INTEGER NOT NULL, REF_ACORDO INTEGER NOT NULL, "
                                   "DATA TIMESTAMP, VLR_INICIAL DOUBLE PRECISION, VLR_CORRECAO DOUBLE PRECISION, "
                                   "VLR_MULTA DOUBLE PRECISION, VLR_JUROS DOUBLE PRECISION, VLR_TOTAL DOUBLE PRECISION, "
                                   "FRACAO_PAGA DOUBLE PRECISION, VLRINICIAL_DESC DOUBLE PRECISION, "
                                   "VLRCORRECAO_DESC DOUBLE PRECISION, VLRMULTA_DESC DOUBLE PRECISION, "
                                   "VLRJUROS_DESC DOUBLE PRECISION, FRACDESC_VLINICIAL DOUBLE PRECISION, "
                                   "FRACDESC_VLCORRECAO DOUBLE PRECISION, FRACDESC_VLMULTA DOUBLE PRECISION, "
                                   "FRACDESC_VLJUROS DOUBLE PRECISION, "
                                   "CONSTRAINT PK_KOLT_ACDIV_HISTORICO PRIMARY KEY (REF_DIVIDA, REF_ACORDO))"));
    CriarCampoKOLT(QStringLiteral("KOLT_CARNES"), QStringLiteral("TIPO_CARNE"), QStringLiteral("INTEGER"));
    // The protests the debt updater looks at, without rows, with their index.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA"))) {
        const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        ExecutarTexto(db, QStringLiteral("create table KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA integer not null "
                                         "primary key, ID_DIVIDA integer not null, DT_RETORNO timestamp)"));
        ExecutarTexto(db, QStringLiteral("create index KOLT_PROTESTO_DIVIDA_FK02 on KOLT_PROTESTO_DIVIDA (ID_DIVIDA)"));
    }
    CriarTabelaKOLT(QStringLiteral("UVE_TRAVAS"), QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                                                 "constraint PK_UVE_TRAVAS primary key (NOME))"));
    AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
    AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
    QList<QPair<QString, QString>> zeros;
    for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU",
                              "P_HONORARIOS"})
        zeros.append({QString::fromLatin1(saida), QStringLiteral("0")});
    bal_GravarFormula(bal_FormulaAtualizacao, 2, zeros);
    bal_GravarFormula(bal_FormulaAcordo, 3, {{QStringLiteral("P_Valor_Parcela"), QStringLiteral("I_Valor_Parcela * 1.1")}});
    bal_Parametro(QStringLiteral("FORMEXEC"), QString::number(bal_FormulaAtualizacao));
    bal_Parametro(QStringLiteral("NPARC_EE"), QString::number(bal_Parcelas));
}

// The rows an agreement of a batch leaves besides its instalments: the
// bare floor writes the same. Both modes first bring every debt and its
// details up to date.
struct TLinhasAcordoNuas
{
    int Carnes = 1;         // the agreement's carnê; in an execution, its link carnê too
    int Movimentos = 2;
    int Auditorias = 1;
    bool Execucao = false;  // the process's carnê and status, a history row per debt, one occurrence
};

// The bare floor of a batch of agreements: the debts and their details read
// by two queries, every debt's and detail's values rewritten, then per group
// (an agreement) its carnês, instalments, movements, the debts' link and the
// rows of `linhas` written by one batch per statement, in one transaction. grupo gives each debt's group key;
// debts of one key in a row share an agreement.
void bal_AcordosNus(benchmark::State &state, const QString &condicao, const TLinhasAcordoNuas &linhas,
                    const std::function<QString(const QSqlQuery &)> &grupo)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QDateTime agora(QDate(2026, 3, 2), QTime(0, 0));
    qint64 carnes = 0;
    for (auto _ : state) {
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        if (!leitura.exec(QStringLiteral("select a.D000, a.D019, a.D001, a.D011, a.ID_EXECUCAO, "
                                         "sum(coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)) "
                                         "from KOLT_LDIVIDA a join KOLT_DETALHE b on (b.REF_LDIVIDA = a.D000 and b.STATUS = 0) "
                                         "where %1 group by a.D000, a.D019, a.D001, a.D011, a.ID_EXECUCAO "
                                         "order by a.D019, a.D001, a.D000")
                              .arg(condicao)))
            state.SkipWithError(qPrintable(leitura.lastError().text()));
        struct TGrupo {
            QList<QVariant> Dividas;
            QVariant Devedor;
            QVariant Execucao;
            double Total = 0;
        };
        QList<TGrupo> grupos;
        QString anterior;
        while (leitura.next()) {
            const QString chave = grupo(leitura);
            if (grupos.isEmpty() || chave != anterior)
                grupos.append({{}, leitura.value(3), leitura.value(4), 0});
            anterior = chave;
            grupos.last().Dividas.append(leitura.value(0));
            grupos.last().Total += leitura.value(5).toDouble();
        }
        leitura.finish();
        QSqlQuery detalhes(db);
        detalhes.setForwardOnly(true);
        if (!detalhes.exec(QStringLiteral("select b.REF_LDIVIDA, b.REF_PARCELA, b.VALOR_IMPOSTO from KOLT_LDIVIDA a "
                                          "join KOLT_DETALHE b on (b.REF_LDIVIDA = a.D000 and b.STATUS = 0) where %1")
                               .arg(condicao)))
            state.SkipWithError(qPrintable(detalhes.lastError().text()));
        QList<QVariantList> detalhe(6);
        while (detalhes.next()) {
            const double valor = detalhes.value(2).toDouble();
            detalhe[0].append(valor * 0.02), detalhe[1].append(valor * 0.01), detalhe[2].append(valor * 0.03);
            detalhe[3].append(valor * 1.06), detalhe[4].append(detalhes.value(0)), detalhe[5].append(detalhes.value(1));
        }
        detalhes.finish();
        const int n = int(grupos.size());
        const int parcelasPorAcordo = bal_Parcelas + linhas.Carnes - 1;
        const qint64 primeiroCarne = getGeneratorValor(QStringLiteral("KOLT_CARNES_1"), n * linhas.Carnes);
        const qint64 primeiraParcela = getGeneratorValor(QStringLiteral("KOLT_PARCELAS_1"), n * parcelasPorAcordo);
        const QVariantList ocorrencias = linhas.Execucao ? ChavesNuas(QStringLiteral("UVE_OCORRENCIAS"), n) : QVariantList();
        const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), n * linhas.Auditorias);
        qint64 chave = primeiroCarne - qint64(n) * linhas.Carnes + 1;
        qint64 chaveParcela = primeiraParcela - qint64(n) * parcelasPorAcordo + 1;
        QList<QVariantList> carne(5), parcela(6), movimento(3), divida(3), historico(5), execucao(2), atualizada(6);
        QVariantList origens;
        for (const TGrupo &g : std::as_const(grupos)) {
            const qint64 acordo = chave;
            for (int c = 0; c < linhas.Carnes; ++c) {
                carne[0].append(chave), carne[1].append(g.Dividas.first()), carne[2].append(agora),
                    carne[3].append(g.Total), carne[4].append(g.Devedor);
                const int parcelas = c == 0 ? bal_Parcelas : 1;
                for (int p = 1; p <= parcelas; ++p) {
                    parcela[0].append(chaveParcela++), parcela[1].append(chave), parcela[2].append(p);
                    parcela[3].append(agora.addMonths(p)), parcela[4].append(g.Total / parcelas), parcela[5].append(1);
                }
                ++chave;
            }
            for (int conta = 1; conta <= linhas.Movimentos; ++conta)
                movimento[0].append(acordo), movimento[1].append(conta), movimento[2].append(g.Total / linhas.Movimentos);
            for (const QVariant &d : g.Dividas) {
                atualizada[0].append(g.Total / g.Dividas.size()), atualizada[1].append(agora);
                atualizada[2].append(0.0), atualizada[3].append(0.0), atualizada[4].append(0.0), atualizada[5].append(d);
                divida[0].append(acordo), divida[1].append(agora), divida[2].append(d);
                historico[0].append(d), historico[1].append(acordo), historico[2].append(agora),
                    historico[3].append(g.Total / g.Dividas.size()), historico[4].append(0.0);
            }
            execucao[0].append(acordo), execucao[1].append(g.Execucao);
            origens.append(g.Execucao);
        }
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("update KOLT_DETALHE set MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_CORRIGIDO = ? "
                                    "where REF_LDIVIDA = ? and REF_PARCELA = ?"),
                     detalhe);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ?, D034 = ?, D035 = ?, D036 = ? "
                                    "where D000 = ?"),
                     atualizada);
        escrita.Lote(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, VENCIMENTO, TOTAL, "
                                    "DEVEDOR, STATUS, TRIBUTO, SUBAVISO) values (?, ?, ?, ?, ?, 1, '00', 0)"),
                     carne);
        escrita.Lote(QStringLiteral("insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, "
                                    "VALOR, STATUS) values (?, ?, ?, ?, ?, ?)"),
                     parcela);
        escrita.Lote(QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR, ORIGEM_LANCAMENTO) "
                                    "values (?, ?, ?, 2)"),
                     movimento);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D012 = ?, D029 = 1, D022 = ? where D000 = ?"), divida);
        if (linhas.Execucao) {
            escrita.Lote(QStringLiteral("insert into KOLT_ACDIV_HISTORICO (REF_DIVIDA, REF_ACORDO, DATA, VLR_TOTAL, "
                                        "FRACAO_PAGA) values (?, ?, ?, ?, ?)"),
                         historico);
            escrita.Lote(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = ?, STATUS = 1 where ID_EXECUCAO = ?"),
                         execucao);
            escrita.Ocorrencias(ocorrencias, origens, 0, QStringLiteral("Acordo em lote"), agora);
        }
        escrita.Auditoria(auditorias, QStringLiteral("Acordo em lote"), agora);
        if (!escrita.Erro().isEmpty())
            state.SkipWithError(qPrintable(escrita.Erro()));
        db.commit();
        carnes = n;
    }
    state.SetItemsProcessed(state.iterations() * carnes);
}

QString bal_CondicaoDividas()
{
    return TAcordoPorLote::FiltroDividas;
}

QString bal_CondicaoExecucoes()
{
    return QStringLiteral("(%1) and a.ID_EXECUCAO is not null").arg(TAcordoPorLoteExecucao::FiltroExecucoes);
}

void BM_AcordoPorLoteNu(benchmark::State &state, const TServidorBal *servidor, bool agrupar)
{
    servidor->AbrirCopia();
    bal_AcordosNus(state, bal_CondicaoDividas(), TLinhasAcordoNuas{}, [agrupar](const QSqlQuery &q) {
        return agrupar ? q.value(1).toString() + QLatin1Char('=') + q.value(2).toString() : q.value(0).toString();
    });
}

void BM_AcordoPorLote(benchmark::State &state, const TServidorBal *servidor, bool agrupar)
{
    servidor->AbrirCopia();
    const QList<int> dividas = bal_Inteiros(QStringLiteral("select D000 from KOLT_LDIVIDA where %1 order by D019, D000")
                                                .arg(bal_CondicaoDividas()));
    TOpcoesAcordoLote opcoes;
    opcoes.MaxParcelas = bal_Parcelas;
    opcoes.DataInicial = QDate(2026, 3, 2);
    opcoes.Vencimentos = TAcordoPorLote::VencimentosParcelas(opcoes.DataInicial, bal_Parcelas);
    opcoes.Agrupar = agrupar;
    TResultadoAcordoLote resultado;
    for (auto _ : state) {
        try {
            TAcordoPorLote lote(nullptr);
            resultado = lote.GerarAcordoDivida(dividas, opcoes);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(bal_Curta(erro.Mensagem())));
        }
    }
    state.counters["dividas"] = dividas.size();
    state.counters["falhas"] = resultado.Falhas.size();
    if (!resultado.Falhas.isEmpty())
        state.SetLabel(resultado.Falhas.first().Motivo.left(400).toStdString());
    state.SetItemsProcessed(state.iterations() * resultado.Carnes.size());
}

void BM_AcordoExecucaoNu(benchmark::State &state, const TServidorBal *servidor)
{
    servidor->AbrirCopia();
    const TLinhasAcordoNuas linhas{2, 3, 2, true};
    bal_AcordosNus(state, bal_CondicaoExecucoes(), linhas, [](const QSqlQuery &q) { return q.value(4).toString(); });
}

void BM_AcordoExecucao(benchmark::State &state, const TServidorBal *servidor)
{
    servidor->AbrirCopia();
    const TLimitesAcordoExecucao limites = TLimitesAcordoExecucao::Ler();
    TConfigAcordoExecucao config = TConfigAcordoExecucao::Padrao(limites, QDate(2026, 3, 2));
    config.Processo = QStringLiteral("1/2026");
    config.ValorMinimo = 1;
    config.MaxParcelas = bal_Parcelas;
    const QList<TExecucaoListada> lista = TAcordoPorLoteExecucao::ListarExecucoes(TAcordoPorLoteExecucao::FiltroExecucoes);
    TResultadoAcordoExecucao resultado;
    for (auto _ : state) {
        try {
            TAcordoPorLoteExecucao lote(nullptr);
            resultado = lote.Gerar(lista, config, limites);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(bal_Curta(erro.Mensagem())));
        }
    }
    state.counters["processos"] = lista.size();
    state.counters["erros"] = resultado.Erros.size();
    if (resultado.Erros.size() > 1)
        state.SetLabel((resultado.Erros.at(0) + QStringLiteral(": ") + resultado.Erros.at(1)).left(200).toStdString());
    state.SetItemsProcessed(state.iterations() * resultado.Acordos.size());
}

QString bal_Inscricoes()
{
    return QStringLiteral("select distinct D019 from KOLT_LDIVIDA where D029 = 1 order by D019");
}

// The bare floor of the update: the instalments of every agreement read by
// one query, their new values computed in place, and the original and the
// value written by two batches in one transaction.
void BM_AtualizarAcordoNu(benchmark::State &state, const TServidorBal *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 parcelas = 0;
    for (auto _ : state) {
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        if (!leitura.exec(QStringLiteral("select p.REFERENCIAL, p.VALOR, p.VL_ORIGINAL from KOLT_LDIVIDA ld "
                                         "join KOLT_CARNES c on (c.REFERENCIAL = ld.D012) "
                                         "join KOLT_PARCELAS p on (p.REFERENCIAL_CARNE = c.REFERENCIAL) "
                                         "where ld.D029 = 1 and c.REFERENCIAL_DADOS = ld.D000 "
                                         "order by ld.D019, c.REFERENCIAL, p.PARCELA")))
            state.SkipWithError(qPrintable(leitura.lastError().text()));
        QVariantList chaves, valores;
        while (leitura.next()) {
            const double original = leitura.value(2).toDouble();
            const double base = original > 0 ? original : leitura.value(1).toDouble();
            chaves.append(leitura.value(0));
            valores.append(qRound64(base * 1.1 * 100) / 100.0);
        }
        leitura.finish();
        db.transaction();
        QSqlQuery o(db), v(db);
        o.prepare(QStringLiteral("update KOLT_PARCELAS set VL_ORIGINAL = VALOR where REFERENCIAL = ? "
                                 "and coalesce(VL_ORIGINAL, 0) = 0"));
        o.bindValue(0, chaves);
        v.prepare(QStringLiteral("update KOLT_PARCELAS set VALOR = ? where REFERENCIAL = ?"));
        v.bindValue(0, valores);
        v.bindValue(1, chaves);
        if (!o.execBatch() || !v.execBatch())
            state.SkipWithError(qPrintable(o.lastError().text() + v.lastError().text()));
        db.commit();
        parcelas = chaves.size();
    }
    state.SetItemsProcessed(state.iterations() * parcelas);
}

void BM_AtualizarAcordo(benchmark::State &state, const TServidorBal *servidor)
{
    servidor->AbrirCopia();
    QStringList inscricoes;
    {
        QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
        q.setForwardOnly(true);
        q.exec(bal_Inscricoes());
        while (q.next())
            inscricoes.append(q.value(0).toString().trimmed());
    }
    const qint64 parcelas =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_LDIVIDA ld join KOLT_CARNES c on "
                                                  "(c.REFERENCIAL = ld.D012) join KOLT_PARCELAS p on "
                                                  "(p.REFERENCIAL_CARNE = c.REFERENCIAL) where ld.D029 = 1 "
                                                  "and c.REFERENCIAL_DADOS = ld.D000"),
                      {})
            .toLongLong();
    int processos = 0;
    for (auto _ : state) {
        try {
            CalculoInicia();
            TFormulaRec formula = IniciaFormula(bal_FormulaAcordo, nullptr);
            TAtualizarAcordo::ConferirSaidas(formula);
            {
                TAtualizarAcordo atualizar(formula, nullptr);
                processos = atualizar.Processar(inscricoes);
            }
            FinalizaFormula(formula);
            CalculoFinaliza();
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(bal_Curta(erro.Mensagem())));
        }
    }
    state.counters["inscricoes"] = processos;
    state.SetItemsProcessed(state.iterations() * parcelas);
}

const TServidorBal bal_Firebird{[] {
    bal_Banco->AbrirCopiaFirebird();
    bal_Completar();
}};
const TServidorBal bal_Postgres{[] {
    bal_Banco->AbrirCopiaPostgres();
    bal_Completar();
}};

void bal_Registrar(const char *nome, const TServidorBal &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [](const std::string &titulo, auto funcao) {
        benchmark::RegisterBenchmark(titulo.c_str(), funcao)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    const TServidorBal *s = &servidor;
    registrar("BM_AcordoPorLoteNu/Divida" + sufixo, [s](benchmark::State &st) { BM_AcordoPorLoteNu(st, s, false); });
    registrar("BM_AcordoPorLote/Divida" + sufixo, [s](benchmark::State &st) { BM_AcordoPorLote(st, s, false); });
    registrar("BM_AcordoPorLoteNu/Inscricao" + sufixo, [s](benchmark::State &st) { BM_AcordoPorLoteNu(st, s, true); });
    registrar("BM_AcordoPorLote/Inscricao" + sufixo, [s](benchmark::State &st) { BM_AcordoPorLote(st, s, true); });
    registrar("BM_AcordoExecucaoNu" + sufixo, [s](benchmark::State &st) { BM_AcordoExecucaoNu(st, s); });
    registrar("BM_AcordoExecucao" + sufixo, [s](benchmark::State &st) { BM_AcordoExecucao(st, s); });
    registrar("BM_AtualizarAcordoNu" + sufixo, [s](benchmark::State &st) { BM_AtualizarAcordoNu(st, s); });
    registrar("BM_AtualizarAcordo" + sufixo, [s](benchmark::State &st) { BM_AtualizarAcordo(st, s); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));
    Info.Codigo_Usuario = 1;
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bal_Dividas = dividas;

    const TOpcoesGerador opcoes{bal_Dividas, bal_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_acordo_lote"));
    bal_Banco = &banco;
    InstalarDialogos(&bal_Dialogos);
    // The execution values the agreement calculator asks for, as the
    // program registers them at start.
    RegistrarValoresExecucao();
    bal_Registrar("Firebird", bal_Firebird);
    if (banco.Postgres())
        bal_Registrar("Postgres", bal_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
