// The agreement calculator and writer against the engine's own speed, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server: the open debts of the debt generator's set (kept as a template
// between runs) each become a one-debt agreement of three instalments
// without formula (PreviaAcordo, SetParcelas, SetProcesso, GravaAcordo),
// confirmed in units of 1,000 by the batch runner (TExecucaoLote) as the
// batch agreements confirm; then the same rows are written bare: the debts
// and their details read by one query, the carnês, instalments, movements
// and history rows inserted and the debts updated by execBatch in one
// transaction. The two alternate on fresh
// copies of the generated database, as ComparacaoBench.h runs them.
//   ninja -C build/rel kolt_bench_acordo && build/rel/bench/kolt_bench_acordo [--verbose]
// The goal of the batch agreements is the writer within 3 times the bare
// baseline. KOLT_BENCH_ACORDOS sets how many debts (default 10,000) of the
// KOLT_BENCH_DIVIDAS generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "PassosKOLT.h"
#include "ProcessaAcordo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 bac_Semente = 1;
constexpr int bac_PorUnidade = 1000;
constexpr int bac_Parcelas = 3;

// The silent dialogs, keeping the last message: a refused agreement's.
class TDialogosBac : public IDialogos
{
public:
    void Mensagem(const QString &, const QString &texto, TIcone) override { Ultima = texto; }
    bool Pergunta(const QString &, const QString &) override { return false; }
    bool EntrarTexto(const QString &, const QString &, QString &) override { return false; }
    int Escolher(const QString &, const QString &, const QStringList &) override { return -1; }
    QString Ultima;
};
TDialogosBac bac_Dialogos;

int bac_Quantidade()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KOLT_BENCH_ACORDOS", &ok);
    return ok && n > 0 ? n : 10000;
}

// The open debts not in any agreement, the first ones by key.
QList<int> bac_DividasAbertas()
{
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    consulta.setForwardOnly(true);
    consulta.exec(QStringLiteral("select D000 from KOLT_LDIVIDA where D029 = 0 and D012 is null order by D000"));
    QList<int> dividas;
    const int quantidade = bac_Quantidade();
    while (consulta.next() && dividas.size() < quantidade)
        dividas.append(consulta.value(0).toInt());
    return dividas;
}

// One agreement of three instalments per debt, confirmed in units of
// 1,000, each an item of the batch runner.
std::function<void()> bac_GravaAcordos()
{
    const QList<int> dividas = bac_DividasAbertas();
    // The module parameters, read once for the whole batch.
    const TParametrosAcordo parametros = TParametrosAcordo::Ler();
    return [dividas, parametros] {
        TExecucaoLote lote(AliasPadrao, nullptr);
        lote.ConfirmarACada(bac_PorUnidade);
        lote.PararNaPrimeiraRecusa(true);
        lote.Executar(int(dividas.size()), QStringLiteral("Acordos"), [&](int j) { return QString::number(dividas[j]); },
                      [&](int j) {
                          TProcessaAcordo acordo(QStringLiteral("Bench"), QDateTime(QDate(2024, 7, 15), QTime(0, 0)),
                                                 TTipoCarne::tcDivida, parametros);
                          acordo.SetDividas({dividas[j]});
                          acordo.Formula = TProcessaAcordo::SemFormula;
                          acordo.MaxParcela = bac_Parcelas;
                          acordo.PreviaAcordo();
                          acordo.SetParcelas(acordo.PreviaParcelas());
                          acordo.SetProcesso(QStringLiteral("1/2024"));
                          acordo.GravaAcordo();
                      });
        // A refused agreement ends the measure with its error.
        if (!lote.Recusas().isEmpty())
            throw EKoltErro(lote.Recusas().first().Motivo);
    };
}

// The engine's floor: the debts and their details read by one query, the
// same rows written by one batch per statement, in one transaction: the
// carnê, its instalments, its two movements, the history row, the debt,
// the agreement's audit line and its occurrence with its own.
std::function<void()> bac_AcordoNu()
{
    const QList<int> dividas = bac_DividasAbertas();
    const int ultima = dividas.isEmpty() ? 0 : dividas.last();
    const int n = int(dividas.size());
    const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 2 * n);
    const QVariantList ocorrencias = ChavesNuas(QStringLiteral("UVE_OCORRENCIAS"), n);
    // Each agreement's notice, the next of the column's numbers.
    const int primeiroAviso = ProximoNumeroMacro(AliasPadrao, QStringLiteral("KOLT_CARNES"), QStringLiteral("AVISO"), QString());
    return [dividas, ultima, n, auditorias, ocorrencias, primeiroAviso] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        const QDateTime agora(QDate(2024, 7, 15), QTime(0, 0));
        const qint64 primeiroCarne = getGeneratorValor(QStringLiteral("KOLT_CARNES_1"), int(dividas.size()));
        const qint64 primeiraParcela =
            getGeneratorValor(QStringLiteral("KOLT_PARCELAS_1"), int(dividas.size()) * bac_Parcelas);
        db.transaction();
        const QString sql = QStringLiteral(
            "select a.D000, a.D009, a.D034, a.D035, a.D036, a.D010, a.D038, "
            "sum(coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)) "
            "from KOLT_LDIVIDA a join KOLT_DETALHE b on (b.REF_LDIVIDA = a.D000 and b.STATUS = 0) "
            "where a.D029 = 0 and a.D012 is null and a.D000 <= ? "
            "group by a.D000, a.D009, a.D034, a.D035, a.D036, a.D010, a.D038 order by a.D000");
        MostrarSentencaNua(sql);
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.prepare(sql);
        leitura.addBindValue(ultima);
        if (!leitura.exec())
            throw EKoltErro(leitura.lastError().text());
        QList<QVariantList> carne(6), parcela(6), movimento(3), historico(9), divida(3);
        qint64 chave = primeiroCarne - dividas.size() + 1;
        qint64 chaveParcela = primeiraParcela - qint64(dividas.size()) * bac_Parcelas + 1;
        while (leitura.next()) {
            const double total = leitura.value(7).toDouble();
            carne[0].append(chave), carne[1].append(leitura.value(0)), carne[2].append(agora), carne[3].append(total),
                carne[4].append(1), carne[5].append(primeiroAviso + int(carne[5].size()));
            for (int p = 1; p <= bac_Parcelas; ++p) {
                parcela[0].append(chaveParcela++), parcela[1].append(chave), parcela[2].append(p);
                parcela[3].append(agora.addMonths(p - 1)), parcela[4].append(total / bac_Parcelas), parcela[5].append(0);
            }
            // The principal and the rest, as the program's two accounts.
            movimento[0].append(chave), movimento[1].append(1), movimento[2].append(leitura.value(1));
            movimento[0].append(chave), movimento[1].append(2), movimento[2].append(total - leitura.value(1).toDouble());
            historico[0].append(leitura.value(0)), historico[1].append(chave), historico[2].append(agora);
            for (int c = 1; c <= 6; ++c)
                historico[2 + c].append(leitura.value(c));
            divida[0].append(chave), divida[1].append(agora), divida[2].append(leitura.value(0));
            ++chave;
        }
        leitura.finish();
        TEscritaNua escrita(db);
        // The notices are drawn under the column's numbering lock, taken
        // again in each unit of 1,000 agreements.
        escrita.Trava(TravaDaNumeracao(QStringLiteral("KOLT_CARNES"), QStringLiteral("AVISO")),
                      int((carne[0].size() + bac_PorUnidade - 1) / bac_PorUnidade));
        escrita.Lote(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, VENCIMENTO, TOTAL, STATUS, "
                                    "AVISO, TRIBUTO, SUBAVISO) values (?, ?, ?, ?, ?, ?, '00', 0)"),
                     carne);
        escrita.Lote(QStringLiteral("insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, "
                                    "VALOR, STATUS) values (?, ?, ?, ?, ?, ?)"),
                     parcela);
        escrita.Lote(QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR, ORIGEM_LANCAMENTO) "
                                    "values (?, ?, ?, 2)"),
                     movimento);
        escrita.Lote(QStringLiteral("insert into KOLT_ACDIV_HISTORICO (REF_DIVIDA, REF_ACORDO, DATA, VLR_INICIAL, "
                                    "VLR_MULTA, VLR_JUROS, VLR_CORRECAO, VLR_TOTAL, FRACAO_PAGA) values (?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?)"),
                     historico);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D012 = ?, D029 = 1, D022 = ? where D000 = ?"), divida);
        // The agreement's audit line, its occurrence and the occurrence's.
        escrita.Auditoria(auditorias.mid(0, n), QStringLiteral("(Bench) Ref Acordo"), agora);
        escrita.Ocorrencias(ocorrencias, divida[0], 1, QStringLiteral("Acordo"), agora);
        escrita.Auditoria(auditorias.mid(n), QStringLiteral("Incluiu processo."), agora);
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// The generated set stands at the base schema: the agreement's history
// table, the carnê type and the named locks come with the program's
// upgrade steps and start-up.
void bac_Completar()
{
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
    // The named locks' table that the start-up makes.
    CriarTabelaKOLT(QStringLiteral("UVE_TRAVAS"), QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                                                 "constraint PK_UVE_TRAVAS primary key (NOME))"));
    // The generator writes carnês and instalments by key.
    AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
    AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));

    const TOpcoesGerador opcoes{DividasBench(), bac_Semente, true};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_ac"));
    InstalarDialogos(&bac_Dialogos);
    return CompararCasosBench(argc, argv, banco, {{"acordo_uma_divida", bac_GravaAcordos, bac_AcordoNu}},
                              bac_Completar);
}
