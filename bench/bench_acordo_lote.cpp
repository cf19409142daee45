// The batch agreements and the update of agreements by formula against the
// engine's own speed, over the debt generator's set:
//   - the batch agreements of the register's open debts, one carnê per debt
//     and one per inscription and module (the debts brought up to date
//     first by a formula that adds nothing, then each carnê one unit with
//     its instalments and movements);
//   - the batch agreements of the processes filed in court, one agreement
//     per process through the agreement calculator;
//   - the update of the instalments of every agreement by a kind-3 formula
//     (a tenth more), the formula compiled once;
// each against its bare baseline through the harness of ComparacaoBench.h:
// program and bare runs alternate on fresh copies, on embedded Firebird and
// on PostgreSQL when KOLT_TEST_PG names a server. The bare side reads the
// same rows with one bare query and writes the same rows with execBatch in
// one transaction, nothing of the program in between.
//   build/bench/bench/kolt_bench_acordo_lote [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcordoPorLote.h"
#include "AcordoPorLoteExecucao.h"
#include "AtualizarAcordo.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "PassosKOLT.h"
#include "dmValoresExecucao.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 bal_Semente = 1;
constexpr int bal_Parcelas = 3;
constexpr int bal_FormulaAtualizacao = 9301;   // kind 2: the debts' update, adding nothing
constexpr int bal_FormulaAcordo = 9303;        // kind 3: the agreements' instalments a tenth more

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
    CriarProtestosBench();
    CriarTravasBench();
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
// bare floor writes the same. Both modes first run the debt updater over
// every debt, which writes its audit line; it brings the open debts and
// their details up to date and writes nothing of the debts filed in court
// here.
struct TLinhasAcordoNuas
{
    int Carnes = 1;         // the agreement's carnê; in an execution, its link carnê too
    int Movimentos = 2;
    int AuditoriasPorDivida = 1;
    int AuditoriasPorAcordo = 0;
    bool AtualizaValores = true;    // the debts' and details' values rewritten
    int AcordosPorConfirmacao = 1000;
    bool Execucao = false;  // the process's carnê and status, a history row per debt, one occurrence
};

// The lock of the carnês' notice numbers, which the program takes in each
// transaction it commits: on Firebird a write of its row per chunk (on
// PostgreSQL a lock that writes no row).
const QString bal_TravaAviso = QStringLiteral("NUMERO:KOLT_CARNES.AVISO");

// The bare floor of a batch of agreements: the debts and their details read
// by two queries, the debts' and details' values rewritten where the updater
// rewrites them, then per group (an agreement) its carnês, instalments,
// movements, the debts' link, the audit lines (the updater's too), the rows
// of `linhas` and on Firebird the notice lock's row per chunk, written by
// one batch per statement, in one transaction. grupo gives each debt's
// group key; debts of one key in a row share an agreement.
void bal_AcordosNus(const QString &condicao, const TLinhasAcordoNuas &linhas,
                    const std::function<QString(const QSqlQuery &)> &grupo)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QDateTime agora(QDate(2026, 3, 2), QTime(0, 0));
    QSqlQuery leitura(db);
    leitura.setForwardOnly(true);
    const QString sqlLeitura = QStringLiteral("select a.D000, a.D019, a.D001, a.D011, a.ID_EXECUCAO, "
                                              "sum(coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)), "
                                              "sum(coalesce(b.VALOR_IMPOSTO, 0)), sum(coalesce(b.VALOR_TAXA, 0)) "
                                              "from KOLT_LDIVIDA a join KOLT_DETALHE b on (b.REF_LDIVIDA = a.D000 and "
                                              "b.STATUS = 0) where %1 group by a.D000, a.D019, a.D001, a.D011, "
                                              "a.ID_EXECUCAO order by a.D019, a.D001, a.D000")
                                   .arg(condicao);
    MostrarSentencaNua(sqlLeitura);
    if (!leitura.exec(sqlLeitura))
        throw EKoltErro(leitura.lastError().text());
    struct TGrupo {
        QList<QVariant> Dividas;
        QVariant Devedor;
        QVariant Execucao;
        double Total = 0;
        double Imposto = 0;
        double Taxa = 0;
    };
    QList<TGrupo> grupos;
    QString anterior;
    while (leitura.next()) {
        const QString chave = grupo(leitura);
        if (grupos.isEmpty() || chave != anterior)
            grupos.append({{}, leitura.value(3), leitura.value(4), 0, 0, 0});
        anterior = chave;
        grupos.last().Dividas.append(leitura.value(0));
        grupos.last().Total += leitura.value(5).toDouble();
        grupos.last().Imposto += leitura.value(6).toDouble();
        grupos.last().Taxa += leitura.value(7).toDouble();
    }
    leitura.finish();
    QSqlQuery detalhes(db);
    detalhes.setForwardOnly(true);
    const QString sqlDetalhes = QStringLiteral("select b.REF_LDIVIDA, b.REF_PARCELA, b.VALOR_IMPOSTO from KOLT_LDIVIDA a "
                                               "join KOLT_DETALHE b on (b.REF_LDIVIDA = a.D000 and b.STATUS = 0) "
                                               "where %1")
                                    .arg(condicao);
    MostrarSentencaNua(sqlDetalhes);
    if (!detalhes.exec(sqlDetalhes))
        throw EKoltErro(detalhes.lastError().text());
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
    qsizetype dividasLidas = 0;
    for (const TGrupo &g : std::as_const(grupos))
        dividasLidas += g.Dividas.size();
    const QVariantList auditorias = ChavesNuas(
        QStringLiteral("UVE_AUDITORIA"),
        int(dividasLidas) * linhas.AuditoriasPorDivida + n * linhas.AuditoriasPorAcordo + 1);
    const int primeiroAviso =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(AVISO), 0) + 1 from KOLT_CARNES"), {}).toInt();
    qint64 chave = primeiroCarne - qint64(n) * linhas.Carnes + 1;
    qint64 chaveParcela = primeiraParcela - qint64(n) * parcelasPorAcordo + 1;
    QList<QVariantList> carne(7), parcela(6), movimento(3), divida(3), historico(5), execucao(2), atualizada(6);
    QVariantList origens;
    for (const TGrupo &g : std::as_const(grupos)) {
        const qint64 acordo = chave;
        for (int c = 0; c < linhas.Carnes; ++c) {
            carne[0].append(chave), carne[1].append(g.Dividas.first()), carne[2].append(g.Devedor),
                carne[3].append(agora), carne[4].append(g.Total), carne[5].append(primeiroAviso + carne[5].size()),
                carne[6].append(agora);
            const int parcelas = c == 0 ? bal_Parcelas : 1;
            for (int p = 1; p <= parcelas; ++p) {
                parcela[0].append(chaveParcela++), parcela[1].append(chave), parcela[2].append(p);
                parcela[3].append(agora.addMonths(p)), parcela[4].append(g.Total / parcelas), parcela[5].append(1);
            }
            ++chave;
        }
        for (int conta = 1; conta <= linhas.Movimentos; ++conta) {
            // The agreement calculator writes no movement of nothing: in an
            // execution, the tax and fee principals are the first two.
            if (linhas.Execucao && ((conta == 1 && g.Imposto == 0) || (conta == 2 && g.Taxa == 0)))
                continue;
            movimento[0].append(acordo), movimento[1].append(conta), movimento[2].append(g.Total / linhas.Movimentos);
        }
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
    if (linhas.AtualizaValores) {
        escrita.Lote(QStringLiteral("update KOLT_DETALHE set MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_CORRIGIDO = ? "
                                    "where REF_LDIVIDA = ? and REF_PARCELA = ?"),
                     detalhe);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ?, D034 = ?, D035 = ?, D036 = ? "
                                    "where D000 = ?"),
                     atualizada);
    }
    escrita.Lote(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, DEVEDOR, VENCIMENTO, "
                                "COMPETENCIA, TIPO_CARNE, STATUS, TOTAL, AVISO, RESPONSAVEL, DATA_CRIACAO) "
                                "values (?, ?, ?, ?, '', 1, 1, ?, ?, 1, ?)"),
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
    if (!ConexaoPostgres(db) && n > 0)
        escrita.Lote(QStringLiteral("update or insert into UVE_TRAVAS (NOME) values (?) matching (NOME)"),
                     {QVariantList((n + linhas.AcordosPorConfirmacao - 1) / linhas.AcordosPorConfirmacao, bal_TravaAviso)});
    if (!escrita.Erro().isEmpty()) {
        db.rollback();
        throw EKoltErro(escrita.Erro());
    }
    db.commit();
}

QString bal_CondicaoDividas()
{
    return TAcordoPorLote::FiltroDividas;
}

QString bal_CondicaoExecucoes()
{
    return QStringLiteral("(%1) and a.ID_EXECUCAO is not null").arg(TAcordoPorLoteExecucao::FiltroExecucoes);
}

// The bare side of the batch agreements of the register's debts: one
// agreement per debt, or per inscription and module with agrupar.
TLadoBench bal_AcordoPorLoteNu(bool agrupar)
{
    return [agrupar] {
        return std::function<void()>([agrupar] {
            bal_AcordosNus(bal_CondicaoDividas(), TLinhasAcordoNuas{}, [agrupar](const QSqlQuery &q) {
                return agrupar ? q.value(1).toString() + QLatin1Char('=') + q.value(2).toString()
                               : q.value(0).toString();
            });
        });
    };
}

// The program: the batch agreements of the register's open debts, the list
// read outside the clock.
TLadoBench bal_AcordoPorLote(bool agrupar)
{
    return [agrupar] {
        const QList<int> dividas = bal_Inteiros(
            QStringLiteral("select D000 from KOLT_LDIVIDA where %1 order by D019, D000").arg(bal_CondicaoDividas()));
        TOpcoesAcordoLote opcoes;
        opcoes.MaxParcelas = bal_Parcelas;
        opcoes.DataInicial = QDate(2026, 3, 2);
        opcoes.Vencimentos = TAcordoPorLote::VencimentosParcelas(opcoes.DataInicial, bal_Parcelas);
        opcoes.Agrupar = agrupar;
        return std::function<void()>([dividas, opcoes] {
            TAcordoPorLote lote(nullptr);
            const TResultadoAcordoLote resultado = lote.GerarAcordoDivida(dividas, opcoes);
            if (!resultado.Falhas.isEmpty())
                throw EKoltErro(QStringLiteral("%1 falhas; a primeira: %2")
                                    .arg(resultado.Falhas.size())
                                    .arg(bal_Curta(resultado.Falhas.first().Motivo)));
        });
    };
}

// The bare side of the batch agreements of the processes filed in court:
// one agreement per process, with its link carnê, history rows and
// occurrence.
std::function<void()> bal_AcordoExecucaoNu()
{
    return [] {
        bal_AcordosNus(bal_CondicaoExecucoes(), TLinhasAcordoNuas{2, 3, 0, 2, false, 1000, true},
                       [](const QSqlQuery &q) { return q.value(4).toString(); });
    };
}

// The program: one agreement per process through the agreement calculator,
// the list of processes read outside the clock.
std::function<void()> bal_AcordoExecucao()
{
    const TLimitesAcordoExecucao limites = TLimitesAcordoExecucao::Ler();
    TConfigAcordoExecucao config = TConfigAcordoExecucao::Padrao(limites, QDate(2026, 3, 2));
    config.Processo = QStringLiteral("1/2026");
    config.ValorMinimo = 1;
    config.MaxParcelas = bal_Parcelas;
    const QList<TExecucaoListada> lista = TAcordoPorLoteExecucao::ListarExecucoes(TAcordoPorLoteExecucao::FiltroExecucoes);
    return [limites, config, lista] {
        TAcordoPorLoteExecucao lote(nullptr);
        const TResultadoAcordoExecucao resultado = lote.Gerar(lista, config, limites);
        if (!resultado.Erros.isEmpty())
            throw EKoltErro(QStringLiteral("processos com erro; o primeiro: %1")
                                .arg(bal_Curta(resultado.Erros.mid(0, 2).join(QStringLiteral(": ")))));
    };
}

// The bare floor of the update: the instalments of every agreement read by
// one query, their new values computed in place, and the original and the
// value written by two batches in one transaction.
std::function<void()> bal_AtualizarAcordoNu()
{
    return [] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        const QString sql = QStringLiteral("select p.REFERENCIAL, p.VALOR, p.VL_ORIGINAL from KOLT_LDIVIDA ld "
                                           "join KOLT_CARNES c on (c.REFERENCIAL = ld.D012) "
                                           "join KOLT_PARCELAS p on (p.REFERENCIAL_CARNE = c.REFERENCIAL) "
                                           "where ld.D029 = 1 and c.REFERENCIAL_DADOS = ld.D000 "
                                           "order by ld.D019, c.REFERENCIAL, p.PARCELA");
        MostrarSentencaNua(sql);
        if (!leitura.exec(sql))
            throw EKoltErro(leitura.lastError().text());
        QVariantList chaves, valores;
        while (leitura.next()) {
            const double original = leitura.value(2).toDouble();
            const double base = original > 0 ? original : leitura.value(1).toDouble();
            chaves.append(leitura.value(0));
            valores.append(qRound64(base * 1.1 * 100) / 100.0);
        }
        leitura.finish();
        db.transaction();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("update KOLT_PARCELAS set VL_ORIGINAL = VALOR where REFERENCIAL = ? "
                                    "and coalesce(VL_ORIGINAL, 0) = 0"),
                     {chaves});
        escrita.Lote(QStringLiteral("update KOLT_PARCELAS set VALOR = ? where REFERENCIAL = ?"), {valores, chaves});
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// The program: the instalments of every agreement updated by the kind-3
// formula, compiled once; the inscriptions read outside the clock.
std::function<void()> bal_AtualizarAcordo()
{
    QStringList inscricoes;
    {
        QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select distinct D019 from KOLT_LDIVIDA where D029 = 1 order by D019"));
        while (q.next())
            inscricoes.append(q.value(0).toString().trimmed());
    }
    return [inscricoes] {
        CalculoInicia();
        TFormulaRec formula = IniciaFormula(bal_FormulaAcordo, nullptr);
        TAtualizarAcordo::ConferirSaidas(formula);
        {
            TAtualizarAcordo atualizar(formula, nullptr);
            atualizar.Processar(inscricoes);
        }
        FinalizaFormula(formula);
        CalculoFinaliza();
    };
}

} // namespace

int main(int argc, char **argv)
{
    InstalarDialogos(&bal_Dialogos);
    // The execution values the agreement calculator asks for, as the
    // program registers them at start.
    RegistrarValoresExecucao();
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, bal_Semente, false},
                                   QStringLiteral("kolt_bench_acordo_lote"),
                                   {{"acordo_lote_divida", bal_AcordoPorLote(false), bal_AcordoPorLoteNu(false)},
                                    {"acordo_lote_inscricao", bal_AcordoPorLote(true), bal_AcordoPorLoteNu(true)},
                                    {"acordo_lote_execucao", bal_AcordoExecucao, bal_AcordoExecucaoNu},
                                    {"atualizar_acordo", bal_AtualizarAcordo, bal_AtualizarAcordoNu}},
                                   bal_Completar);
}
