#include "DepositoJudicialMinimo.h"

#include "Auditoria.h"
#include "Banco.h"
#include "Calculo.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Parametros.h"
#include "ServicosDicionario.h"
#include "StatusDivida.h"
#include "ParametrosDividas.h"

#include <QDateTime>
#include <QMetaType>
#include <QTime>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString depmin_TelaRecalculo = QStringLiteral("Depósitos Judiciais");

// Deposit statuses.
constexpr int depmin_Ativo = 1;
constexpr int depmin_AguardandoGuia = 2;

// Carnê statuses.
constexpr int depmin_CarneQuitado = 10;

int depmin_Inteiro(const QVariant &valor)
{
    return ValorNulo(valor) ? 0 : valor.toInt();
}

double depmin_Real(const QVariant &valor)
{
    return ValorNulo(valor) ? 0.0 : valor.toDouble();
}

QString depmin_Texto(const QList<int> &numeros)
{
    QStringList textos;
    for (const int n : numeros)
        textos.append(QString::number(n));
    return textos.join(QLatin1Char(','));
}

// The session's module is KOLT for the length of a call.
class TModuloKolt
{
public:
    TModuloKolt()
        : FAnterior(Info.Modulo)
    {
        Info.Modulo = QStringLiteral("KOLT");
    }
    ~TModuloKolt() { Info.Modulo = FAnterior; }
    TModuloKolt(const TModuloKolt &) = delete;
    TModuloKolt &operator=(const TModuloKolt &) = delete;

private:
    QString FAnterior;
};

void depmin_AtualizarExecucoes(const QList<int> &execucoes, const QString &tela)
{
    for (const int execucao : execucoes)
        AtualizarSTProcessoExecucao(execucao, tela, false);
}

// The executions named, each once and in order (0 and null: none).
QList<int> depmin_Unicas(const QList<int> &execucoes)
{
    QList<int> unicas;
    for (const int execucao : execucoes)
        if (execucao > 0 && !unicas.contains(execucao))
            unicas.append(execucao);
    std::sort(unicas.begin(), unicas.end());
    return unicas;
}

// What the debt's cancelled agreements and active deposits paid of it,
// read in one statement. The carnês are reached only from the debt's
// history: written as "is null or = 0", the test of the main carnê lets
// Firebird start from the index on CARNE_ANTERIOR, which lists nearly every
// carnê, and read them all for each debt.
double depmin_FracaoPaga(int divida)
{
    TConsulta consulta(AliasPadrao);
    const TDialeto dialeto = TDialeto::DaConexao(consulta.Conexao());
    consulta.Preparar(dialeto.SelectSemTabela(QStringLiteral(
        "(select sum(H.VALOR_QUITADO) from KOLT_ACORDOS_HISTORICO H "
        "join KOLT_CARNES C on C.REFERENCIAL = H.REF_ACORDO "
        "where H.REF_DIVIDA = :DIVIDA and C.STATUS = 6 and coalesce(C.CARNE_ANTERIOR, 0) = 0), "
        "(select sum(F.FRACAO_PAGA) from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F "
        "join KOLT_DEPOSITOS_JUDICIAIS D on D.ID_DEPOSITO_JUDICIAL = F.ID_DEPOSITO_JUDICIAL "
        "where F.ID_DIVIDA = :DEPOSITOS and D.ST_DEPOSITO_JUDICIAL = 1)")));
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Vincular(QStringLiteral("DEPOSITOS"), divida);
    consulta.Executar();
    if (!consulta.Proximo())
        return 0;
    return std::clamp(depmin_Real(consulta.Valor(0)) + depmin_Real(consulta.Valor(1)), 0.0, 1.0);
}

// D038 of the debt locked (its value before in anterior) recomputed, with
// change memory at momento.
void depmin_GravarFracao(int divida, const QVariant &anterior, const QDateTime &momento)
{
    const double fracao = depmin_FracaoPaga(divida);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D038 = :FRACAO where D000 = :DIVIDA"),
                {{QStringLiteral("FRACAO"), fracao}, {QStringLiteral("DIVIDA"), divida}});
    TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), TextoMemoria(fracao),
                             TextoMemoria(anterior), QStringLiteral("D038"), momento);
}

// A paid fraction as the guard of an update compares it: a null one as -1,
// which no fraction is.
double depmin_FracaoGuarda(const QVariant &fracao)
{
    return ValorNulo(fracao) ? -1.0 : fracao.toDouble();
}

// Firebird writes pages out in the middle of a walk for a row that one
// transaction changes twice (a lock taken by a select is a change). So the
// debts are read without the lock and changed by one update that holds
// only while the row is as it was read; when it no longer is, the debt
// takes the way under the row's lock.

// D038 of the debt recomputed by one update that holds while D038 is
// still anterior; false, having written nothing, when it no longer is.
// A fraction that comes out as read is not written again: a row changed
// twice in one transaction costs Firebird more than one changed once (the
// reactivation has just written the debt's row).
bool depmin_GravarFracaoSe(int divida, const QVariant &anterior, const QDateTime &momento)
{
    const double fracao = depmin_FracaoPaga(divida);
    if (!ValorNulo(anterior) && anterior.toDouble() == fracao)
        return true;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update KOLT_LDIVIDA set D038 = :FRACAO "
                                     "where D000 = :DIVIDA and coalesce(D038, -1) = :LIDA"));
    consulta.Vincular(QStringLiteral("FRACAO"), fracao);
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Vincular(QStringLiteral("LIDA"), depmin_FracaoGuarda(anterior));
    consulta.Executar();
    if (consulta.LinhasAfetadas() == 0)
        return false;
    TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), TextoMemoria(fracao),
                             TextoMemoria(anterior), QStringLiteral("D038"), momento);
    return true;
}

// The columns of the debt's row read without its lock; none when no row
// has that key.
std::optional<QVariantList> depmin_LerDivida(int divida, const QString &colunas, int quantas)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = :DIVIDA").arg(colunas));
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    QVariantList linha;
    for (int i = 0; i < quantas; ++i)
        linha.append(consulta.Valor(i));
    return linha;
}

// Recomputes the debts' paid fractions; returns their executions, each
// once, for the statuses that follow.
QList<int> depmin_RecalcularFracoes(const QList<int> &dividas)
{
    if (dividas.isEmpty())
        return {};
    const QDateTime momento = ServerNow();
    QList<int> execucoes;
    for (const int divida : dividas) {
        const auto lida = depmin_LerDivida(divida, QStringLiteral("D038, ID_EXECUCAO"), 2);
        if (!lida)
            continue;
        if (depmin_GravarFracaoSe(divida, lida->at(0), momento)) {
            execucoes.append(depmin_Inteiro(lida->at(1)));
            continue;
        }
        const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                       {QStringLiteral("D038"), QStringLiteral("ID_EXECUCAO")},
                                       {{QStringLiteral("D000"), divida}});
        if (!linha)
            continue;
        execucoes.append(depmin_Inteiro(linha->at(1)));
        depmin_GravarFracao(divida, linha->at(0), momento);
    }
    return depmin_Unicas(execucoes);
}

// The share of the carnê paid: 1 with its single payment paid, else the
// value of its paid regular instalments over the value of them all.
double depmin_FracaoCarne(int carne)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select sum(case when PARCELA > 0 then VALOR else 0 end), "
        "sum(case when PARCELA > 0 and STATUS in (4, 5, 6, 12) then VALOR else 0 end), "
        "sum(case when PARCELA = 0 and STATUS in (4, 5, 6, 12) then 1 else 0 end) "
        "from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE"));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    if (!consulta.Proximo())
        return 0;
    if (depmin_Inteiro(consulta.Valor(2)) > 0)
        return 1;
    const double total = depmin_Real(consulta.Valor(0));
    return total > 0 ? std::min(depmin_Real(consulta.Valor(1)) / total, 1.0) : 0.0;
}

// The refusal of an agreement carnê of that status, or empty.
QString depmin_Recusa(const std::optional<QVariantList> &carne, bool cancelarComPagamento)
{
    const QString tipo = QStringLiteral("Principal");
    if (!carne)
        return QStringLiteral("Carnê %1 inválido").arg(tipo);
    const int status = depmin_Inteiro(carne->at(0));
    if ((status == 4 || status == 5) && !cancelarComPagamento)
        return QStringLiteral("Carnê %1 com Pagamento").arg(tipo);
    if (status >= 6 && status <= 12)
        return QStringLiteral("Status inválido para Cancelamento do Carnê %1").arg(tipo);
    return QString();
}

// A debt of the agreement with its execution (ExecucaoDivida) and that
// execution again when it is the agreement's own (Execucao), and its
// status and paid fraction as read without its lock (see
// depmin_Desvincular).
struct TDividaAcordo
{
    int Divida = 0;
    QVariant Execucao;
    int ExecucaoDivida = 0;
    QVariant Status;
    QVariant Fracao;
};

// In the order of the debts' keys, sorted here: ordered by the server,
// Firebird walks the whole key index of the debts to find the agreement's.
QList<TDividaAcordo> depmin_DividasAcordo(int acordo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select L.D000, E.ID_EXECUCAO, L.ID_EXECUCAO, L.D029, L.D038 from KOLT_LDIVIDA L "
                                     "left join KOLT_EXECUCAO E on E.ID_EXECUCAO = L.ID_EXECUCAO and E.ID_CARNE = :PROPRIO "
                                     "where L.D012 = :ACORDO"));
    consulta.Vincular(QStringLiteral("PROPRIO"), acordo);
    consulta.Vincular(QStringLiteral("ACORDO"), acordo);
    consulta.Executar();
    QList<TDividaAcordo> dividas;
    while (consulta.Proximo())
        dividas.append({consulta.Valor(0).toInt(), consulta.Valor(1), depmin_Inteiro(consulta.Valor(2)),
                        consulta.Valor(3), consulta.Valor(4)});
    std::sort(dividas.begin(), dividas.end(),
              [](const TDividaAcordo &a, const TDividaAcordo &b) { return a.Divida < b.Divida; });
    return dividas;
}

// One cancelled carnê of the agreement: its status, its history rows in
// place of those it had, and its audit line. With lido, the carnê's status
// changes only while it is still the one read: false, having written
// nothing, when it no longer is.
bool depmin_CancelarCarne(int carne, int lote, const QList<TDividaAcordo> &dividas, const QString &auditoria,
                          const QDateTime &momento, const std::optional<int> &lido = std::nullopt)
{
    const double fracao = depmin_FracaoCarne(carne);
    QString sql = lote > 0 ? QStringLiteral("update KOLT_CARNES set STATUS = 6, ID_LOTE_CANCELAMENTO = :LOTE "
                                            "where REFERENCIAL = :CARNE")
                           : QStringLiteral("update KOLT_CARNES set STATUS = 6 where REFERENCIAL = :CARNE");
    if (lido)
        sql += QStringLiteral(" and coalesce(STATUS, 0) = :LIDO");
    TConsulta status(AliasPadrao);
    status.Preparar(sql);
    if (lote > 0)
        status.Vincular(QStringLiteral("LOTE"), lote);
    status.Vincular(QStringLiteral("CARNE"), carne);
    if (lido)
        status.Vincular(QStringLiteral("LIDO"), *lido);
    status.Executar();
    if (lido && status.LinhasAfetadas() == 0)
        return false;
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_ACORDOS_HISTORICO where REF_ACORDO = :CARNE"),
                {{QStringLiteral("CARNE"), carne}});
    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral("insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA, DATA, USUARIO, VALOR_QUITADO, "
                                   "ID_EXECUCAO) values (:CARNE, :DIVIDA, :DATA, :USUARIO, :FRACAO, :EXECUCAO)"));
    for (const TDividaAcordo &divida : dividas) {
        insere.Vincular(QStringLiteral("CARNE"), carne);
        insere.Vincular(QStringLiteral("DIVIDA"), divida.Divida);
        insere.Vincular(QStringLiteral("DATA"), momento);
        insere.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
        insere.Vincular(QStringLiteral("FRACAO"), fracao);
        insere.Vincular(QStringLiteral("EXECUCAO"), ValorNulo(divida.Execucao) ? QVariant(QMetaType::fromType<int>())
                                                                               : divida.Execucao);
        insere.Executar();
    }
    TAuditoria auditor;
    auditor.Auditar(auditoria.left(255));
    return true;
}

// The debt leaves the agreement under the row's lock: an agreement status
// goes back to open, or becomes the caller's (LiberacaoDivida), the
// caller's other columns in the same update. Then its paid fraction is
// recomputed, when recalcular. The row is locked once for both.
void depmin_DesvincularTravada(int acordo, int divida, bool recalcular, const QDateTime &momento,
                               const TColunasDivida &colunas)
{
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                   {QStringLiteral("D029"), QStringLiteral("D038")},
                                   {{QStringLiteral("D000"), divida}});
    if (!linha)
        return;
    const int anterior = depmin_Inteiro(linha->at(0));
    const TLiberacaoDivida liberacao = LiberacaoDivida(colunas, divida, anterior == 1 ? 0 : anterior);
    QString sql = QStringLiteral("update KOLT_LDIVIDA set D012 = null, D029 = :STATUS");
    for (qsizetype i = 0; i < liberacao.Outras.size(); ++i)
        sql += QStringLiteral(", %1 = :OUTRA%2").arg(NomeSQL(liberacao.Outras.at(i).first)).arg(i);
    sql += QStringLiteral(" where D012 = :ACORDO and D000 = :DIVIDA");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("STATUS"), liberacao.Status);
    for (qsizetype i = 0; i < liberacao.Outras.size(); ++i)
        consulta.Vincular(QStringLiteral("OUTRA%1").arg(i), liberacao.Outras.at(i).second);
    consulta.Vincular(QStringLiteral("ACORDO"), acordo);
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Executar();
    if (consulta.LinhasAfetadas() == 0) {
        // No longer in this agreement: only the caller's marking.
        GravarColunasDivida({divida, liberacao.Outras});
        return;
    }
    TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), QString::number(liberacao.Status),
                             QString::number(anterior), QStringLiteral("D029"), momento);
    if (recalcular)
        depmin_GravarFracao(divida, linha->at(1), momento);
}

// The same by one update of the row as read without its lock with the
// agreement's debts (the cancellation writes nothing of the debts before),
// holding while the row is still in the agreement and as it was read;
// under the lock when it no longer is. The caller's columns of this debt,
// if any, go in the same update.
void depmin_Desvincular(int acordo, const TDividaAcordo &lida, bool recalcular, const QDateTime &momento,
                        const TColunasDivida &colunas)
{
    const int divida = lida.Divida;
    const int anterior = depmin_Inteiro(lida.Status);
    const TLiberacaoDivida liberacao = LiberacaoDivida(colunas, divida, anterior == 1 ? 0 : anterior);
    const TValoresSQL &outras = liberacao.Outras;
    const int novo = liberacao.Status;
    const double fracao = recalcular ? depmin_FracaoPaga(divida) : 0.0;
    QString sql = QStringLiteral("update KOLT_LDIVIDA set D012 = null, D029 = :STATUS");
    if (recalcular)
        sql += QStringLiteral(", D038 = :FRACAO");
    for (qsizetype i = 0; i < outras.size(); ++i)
        sql += QStringLiteral(", %1 = :OUTRA%2").arg(NomeSQL(outras.at(i).first)).arg(i);
    sql += QStringLiteral(" where D000 = :DIVIDA and D012 = :ACORDO and coalesce(D029, 0) = :LIDO "
                          "and coalesce(D038, -1) = :LIDA");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("STATUS"), novo);
    if (recalcular)
        consulta.Vincular(QStringLiteral("FRACAO"), fracao);
    for (qsizetype i = 0; i < outras.size(); ++i)
        consulta.Vincular(QStringLiteral("OUTRA%1").arg(i), outras.at(i).second);
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Vincular(QStringLiteral("ACORDO"), acordo);
    consulta.Vincular(QStringLiteral("LIDO"), anterior);
    consulta.Vincular(QStringLiteral("LIDA"), depmin_FracaoGuarda(lida.Fracao));
    consulta.Executar();
    if (consulta.LinhasAfetadas() == 0) {
        depmin_DesvincularTravada(acordo, divida, recalcular, momento, colunas);
        return;
    }
    TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), QString::number(novo),
                             QString::number(anterior), QStringLiteral("D029"), momento);
    if (recalcular)
        TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), TextoMemoria(fracao),
                                 TextoMemoria(lida.Fracao), QStringLiteral("D038"), momento);
}

// The paid fractions are the cancellation formula's, which the caller runs
// afterwards, when the module has one and the database lacks the procedure.
bool depmin_FracaoPelaFormula()
{
    return TParametrosDividas::Ler().FormulaCancelamento > 0
           && !ExisteProcedure(AliasPadrao, QStringLiteral("PROC_FRACAOPAGA"));
}

QString depmin_TextoAcordo(const QString &tela, const QString &acao, int carne, const QVariant &aviso,
                           const QList<int> &execucoes, const QList<int> &dividas)
{
    return QStringLiteral("(%1)%2 %3 aviso %4 exec:[%5] div:[%6]")
        .arg(tela, acao)
        .arg(carne)
        .arg(ValorNulo(aviso) ? QString() : aviso.toString(), depmin_Texto(execucoes), depmin_Texto(dividas));
}

} // namespace

bool TDepositoJudicialMinimo::QuitarGuiaDepositoJudicial(int idDeposito)
{
    const TModuloKolt modulo;
    TTransacao unidade(AliasPadrao);
    const auto deposito = TravarLinha(AliasPadrao, QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"),
                                      {QStringLiteral("ST_DEPOSITO_JUDICIAL")},
                                      {{QStringLiteral("ID_DEPOSITO_JUDICIAL"), idDeposito}});
    // Only a deposit waiting for its guide is applied by paying it.
    if (!deposito || depmin_Inteiro(deposito->at(0)) != depmin_AguardandoGuia)
        return false;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_DEPOSITOS_JUDICIAIS set ST_DEPOSITO_JUDICIAL = :STATUS "
                               "where ID_DEPOSITO_JUDICIAL = :DEPOSITO"),
                {{QStringLiteral("STATUS"), depmin_Ativo}, {QStringLiteral("DEPOSITO"), idDeposito}});
    const QList<int> dividas =
        InteirosSQL(AliasPadrao,
                    QStringLiteral("select distinct ID_DIVIDA from KOLT_DEPOSITOS_JUDICIAIS_FRACAO "
                                   "where ID_DEPOSITO_JUDICIAL = :DEPOSITO order by ID_DIVIDA"),
                    {{QStringLiteral("DEPOSITO"), idDeposito}});
    RecalcularFracao(dividas, 0, false);
    unidade.Confirmar();
    return true;
}

void TDepositoJudicialMinimo::ReverterGuiaDepositoJudicial(int idDeposito)
{
    const TModuloKolt modulo;
    TTransacao unidade(AliasPadrao);
    const auto deposito = TravarLinha(AliasPadrao, QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"),
                                      {QStringLiteral("ST_DEPOSITO_JUDICIAL")},
                                      {{QStringLiteral("ID_DEPOSITO_JUDICIAL"), idDeposito}});
    if (!deposito)
        throw EKoltErro(QStringLiteral("Depósito judicial %1 não encontrado: o pagamento da sua guia não pode ser estornado.")
                            .arg(idDeposito));
    const QList<int> dividas =
        InteirosSQL(AliasPadrao,
                    QStringLiteral("select distinct ID_DIVIDA from KOLT_DEPOSITOS_JUDICIAIS_FRACAO "
                                   "where ID_DEPOSITO_JUDICIAL = :DEPOSITO order by ID_DIVIDA"),
                    {{QStringLiteral("DEPOSITO"), idDeposito}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_DEPOSITOS_JUDICIAIS set ST_DEPOSITO_JUDICIAL = :STATUS "
                               "where ID_DEPOSITO_JUDICIAL = :DEPOSITO"),
                {{QStringLiteral("STATUS"), depmin_AguardandoGuia}, {QStringLiteral("DEPOSITO"), idDeposito}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("delete from KOLT_DEPOSITOS_JUDICIAIS_FRACAO where ID_DEPOSITO_JUDICIAL = :DEPOSITO"),
                {{QStringLiteral("DEPOSITO"), idDeposito}});
    RecalcularFracao(dividas, 0, false);
    unidade.Confirmar();
}

namespace {

// A carnê of an agreement: its key, status and notice.
struct TCarneACancelar
{
    int Carne = 0;
    QVariant Status;
    QVariant Aviso;
};

// The agreement carnê first, when it exists, then its complementary carnês
// not yet cancelled.
QList<TCarneACancelar> depmin_CarnesAcordo(int carneAcordo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, STATUS, AVISO from KOLT_CARNES "
                                     "where REFERENCIAL = :ACORDO or (CARNE_ANTERIOR = :COMPLEMENTO and STATUS <> 6) "
                                     "order by case when REFERENCIAL = :PRIMEIRO then 0 else 1 end, REFERENCIAL"));
    consulta.Vincular(QStringLiteral("ACORDO"), carneAcordo);
    consulta.Vincular(QStringLiteral("COMPLEMENTO"), carneAcordo);
    consulta.Vincular(QStringLiteral("PRIMEIRO"), carneAcordo);
    consulta.Executar();
    QList<TCarneACancelar> carnes;
    while (consulta.Proximo())
        carnes.append({consulta.Valor(0).toInt(), consulta.Valor(1), consulta.Valor(2)});
    return carnes;
}

// The agreement cancelled from its carnê's row as read (lido: without the
// lock). Read without the lock, the agreement carnê's status changes only
// while it is as read, and nothing is written (false) when it no longer is.
bool depmin_CancelarAcordo(int carneAcordo, const std::optional<QVariantList> &acordo, bool lido,
                           const QList<TCarneACancelar> &carnes, bool cancelarComPagamento, int loteCancelamento,
                           const QString &tela, const TColunasDivida &colunas)
{
    const QString recusa = depmin_Recusa(acordo, cancelarComPagamento);
    if (!recusa.isEmpty())
        throw EKoltErro(recusa);

    const QList<TDividaAcordo> dividas = depmin_DividasAcordo(carneAcordo);
    QList<int> referencias;
    QList<int> execucoesDividas;
    for (const TDividaAcordo &divida : dividas) {
        referencias.append(divida.Divida);
        execucoesDividas.append(divida.ExecucaoDivida);
    }
    const QList<int> execucoes = depmin_Unicas(execucoesDividas);
    const QDateTime momento = ServerNow();

    // A settled carnê stays as it is.
    QList<std::pair<int, QVariant>> cancelar;
    for (const TCarneACancelar &carne : carnes)
        if (depmin_Inteiro(carne.Status) != depmin_CarneQuitado)
            cancelar.append({carne.Carne, carne.Aviso});
    // The agreement carnê no longer as read: it is read again under its lock.
    if (lido && (cancelar.isEmpty() || cancelar.first().first != carneAcordo))
        return false;
    for (const auto &[carne, aviso] : cancelar) {
        std::optional<int> guarda;
        if (lido && carne == carneAcordo)
            guarda = depmin_Inteiro(acordo->at(0));
        if (!depmin_CancelarCarne(carne, loteCancelamento, dividas,
                                  depmin_TextoAcordo(tela, QStringLiteral("Cancelou Acordo"), carne, aviso, execucoes,
                                                     referencias),
                                  momento, guarda))
            return false;
    }

    // The paid fractions are recomputed as each debt is released, after
    // every carnê's history is written.
    const bool recalcular = !depmin_FracaoPelaFormula();
    for (const TDividaAcordo &divida : dividas)
        depmin_Desvincular(carneAcordo, divida, recalcular, momento, colunas);
    if (!referencias.contains(colunas.Divida))
        GravarColunasDivida(SemStatus(colunas));
    depmin_AtualizarExecucoes(execucoes, tela);
    return true;
}

} // namespace

void TDepositoJudicialMinimo::CancelarAcordo(int carneAcordo, bool cancelarComPagamento, int loteCancelamento,
                                             const QString &tela)
{
    CancelarAcordoComColunas(carneAcordo, cancelarComPagamento, loteCancelamento, tela, TColunasDivida());
}

void TDepositoJudicialMinimo::CancelarAcordoComColunas(int carneAcordo, bool cancelarComPagamento, int loteCancelamento,
                                                       const QString &tela, const TColunasDivida &colunas)
{
    TTransacao unidade(AliasPadrao);
    // Read first without the carnê's lock (see depmin_Desvincular), with
    // the complementary carnês; a carnê changed in between is cancelled
    // under its lock.
    const QList<TCarneACancelar> carnes = depmin_CarnesAcordo(carneAcordo);
    std::optional<QVariantList> acordo;
    if (!carnes.isEmpty() && carnes.first().Carne == carneAcordo)
        acordo = QVariantList{carnes.first().Status};
    if (!depmin_CancelarAcordo(carneAcordo, acordo, acordo.has_value(), carnes, cancelarComPagamento, loteCancelamento,
                               tela, colunas)) {
        const auto travado = TravarLinha(AliasPadrao, QStringLiteral("KOLT_CARNES"), {QStringLiteral("STATUS")},
                                         {{QStringLiteral("REFERENCIAL"), carneAcordo}});
        depmin_CancelarAcordo(carneAcordo, travado, false, depmin_CarnesAcordo(carneAcordo), cancelarComPagamento,
                              loteCancelamento, tela, colunas);
    }
    unidade.Confirmar();
}

void TDepositoJudicialMinimo::ReativarAcordo(int carneAcordo, const QString &tela)
{
    TTransacao unidade(AliasPadrao);
    // The carnê's notice with the debts back in the agreement, in one read.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select C.AVISO, L.D000, L.ID_EXECUCAO from KOLT_CARNES C "
                                     "left join KOLT_LDIVIDA L on L.D012 = C.REFERENCIAL "
                                     "where C.REFERENCIAL = :ACORDO order by L.D000"));
    consulta.Vincular(QStringLiteral("ACORDO"), carneAcordo);
    consulta.Executar();
    QVariant aviso;
    QList<int> dividas;
    QList<int> execucoes;
    while (consulta.Proximo()) {
        aviso = consulta.Valor(0);
        if (ValorNulo(consulta.Valor(1)))
            continue;
        dividas.append(consulta.Valor(1).toInt());
        execucoes.append(depmin_Inteiro(consulta.Valor(2)));
    }
    TAuditoria auditor;
    auditor.Auditar(depmin_TextoAcordo(tela, QStringLiteral("Reativou o acordo"), carneAcordo, aviso,
                                       depmin_Unicas(execucoes), dividas)
                        .left(255));
    unidade.Confirmar();
}

void TDepositoJudicialMinimo::CalculoFracaoFormula(int carneAcordo)
{
    const int codigo = TParametrosDividas::Ler().FormulaCancelamento;
    if (codigo <= 0)
        return;
    CalculoInicia();
    TFormulaRec formula;
    try {
        formula = IniciaFormula(codigo, nullptr);
        if (formula.Parser) {
            formula.Parser->SetVar(QStringLiteral("I_REFCARNE"), TValor::Inteiro(carneAcordo));
            CalcularFormula(formula);
        }
    } catch (...) {
        if (formula.Parser)
            FinalizaFormula(formula);
        CalculoFinaliza();
        throw;
    }
    if (formula.Parser)
        FinalizaFormula(formula);
    CalculoFinaliza();
}

void TDepositoJudicialMinimo::RecalcularFracao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal)
{
    Q_UNUSED(tipoAcao);
    Q_UNUSED(cancelamentoPrincipal);
    TTransacao unidade(AliasPadrao);
    depmin_AtualizarExecucoes(depmin_RecalcularFracoes(dividas), depmin_TelaRecalculo);
    unidade.Confirmar();
}

void RegistrarDepositoJudicialMinimo()
{
    TFabrica<IDepositoJudicial>::Registrar([] { return std::make_unique<TDepositoJudicialMinimo>(); });
}

int TDepositoJudicialMinimo::LancarDepositoJudicial(const TLancamentoDeposito &lancamento)
{
    const QString titulo = lancamento.Tipo == 1 ? QStringLiteral("Erro ao Lançar Dedução")
                                                : QStringLiteral("Erro ao Lançar Depósito Judicial");
    if (!lancamento.Data.isValid())
        throw ERecusa(titulo, QStringLiteral("Data do lançamento não informada."));
    if (lancamento.Valor <= 0)
        throw ERecusa(titulo, QStringLiteral("O valor do lançamento deve ser maior que zero."));
    if (lancamento.Dividas.isEmpty())
        throw ERecusa(titulo, QStringLiteral("Nenhuma dívida informada para o lançamento."));
    TTransacao unidade(AliasPadrao);
    double total = 0;
    QList<double> valores;
    for (const int divida : lancamento.Dividas) {
        const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), {QStringLiteral("D010")},
                                       {{QStringLiteral("D000"), divida}});
        if (!linha)
            throw ERecusa(titulo, QStringLiteral("Dívida %1 não encontrada.").arg(divida));
        const QVariant posterior = ValorUnicoSQL(
            AliasPadrao,
            QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_DIVIDA = :DIVIDA and DATA > :DATA"),
            {{QStringLiteral("DIVIDA"), divida}, {QStringLiteral("DATA"), QDateTime(lancamento.Data, QTime(23, 59, 59))}});
        if (posterior.toInt() > 0)
            throw ERecusa(titulo, QStringLiteral("A dívida %1 possui acordo feito após a data do lançamento.").arg(divida));
        valores.append(depmin_Real(linha->at(0)));
        total += valores.last();
    }
    const int id = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"),
                                        QStringLiteral("ID_DEPOSITO_JUDICIAL"), false, QString());
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, "
                               "DT_DEPOSITO_JUDICIAL, VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL, TP_DEPOSITO_JUDICIAL) "
                               "values (:ID, :EXECUCAO, :DATA, :VALOR, :STATUS, :TIPO)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("EXECUCAO"),
                  lancamento.Execucao > 0 ? QVariant(lancamento.Execucao) : QVariant(QMetaType(QMetaType::Int))},
                 {QStringLiteral("DATA"), QDateTime(lancamento.Data, QTime(0, 0))},
                 {QStringLiteral("VALOR"), lancamento.Valor},
                 {QStringLiteral("STATUS"), depmin_Ativo},
                 {QStringLiteral("TIPO"), lancamento.Tipo}});
    int fracaoId = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FRACAO"),
                                        QStringLiteral("ID_DEPOSITO_JUDICIAL_FRACAO"), false, QString());
    for (int i = 0; i < lancamento.Dividas.size(); ++i) {
        const double valorDivida = valores[i];
        const double pago = total > 0 ? lancamento.Valor * valorDivida / total : 0;
        const double fracao = valorDivida > 0 ? std::min(1.0, pago / valorDivida) : 0;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS_FRACAO (ID_DEPOSITO_JUDICIAL_FRACAO, "
                                   "ID_DEPOSITO_JUDICIAL, ID_DIVIDA, FRACAO_PAGA, VALOR_DIVIDA, VALOR_PAGO) "
                                   "values (:ID, :DEPOSITO, :DIVIDA, :FRACAO, :VALOR_DIVIDA, :PAGO)"),
                    {{QStringLiteral("ID"), fracaoId++},
                     {QStringLiteral("DEPOSITO"), id},
                     {QStringLiteral("DIVIDA"), lancamento.Dividas[i]},
                     {QStringLiteral("FRACAO"), fracao},
                     {QStringLiteral("VALOR_DIVIDA"), valorDivida},
                     {QStringLiteral("PAGO"), pago}});
    }
    RecalcularFracao(lancamento.Dividas, 0, false);
    AuditarAcessoNoPrograma(QString(), QStringLiteral("Lançou o depósito judicial %1 do tipo %2 no valor de %3")
                                           .arg(id)
                                           .arg(lancamento.Tipo)
                                           .arg(lancamento.Valor, 0, 'f', 2));
    unidade.Confirmar();
    return id;
}

void TDepositoJudicialMinimo::InativarDepositoJudicial(int idDeposito)
{
    TTransacao unidade(AliasPadrao);
    const auto deposito = TravarLinha(AliasPadrao, QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"),
                                      {QStringLiteral("ST_DEPOSITO_JUDICIAL")},
                                      {{QStringLiteral("ID_DEPOSITO_JUDICIAL"), idDeposito}});
    if (!deposito || depmin_Inteiro(deposito->at(0)) != depmin_Ativo)
        throw ERecusa(QStringLiteral("Inativar Depósito Judicial"),
                      QStringLiteral("O depósito judicial %1 não está ativo.").arg(idDeposito));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_DEPOSITOS_JUDICIAIS set ST_DEPOSITO_JUDICIAL = 0 "
                               "where ID_DEPOSITO_JUDICIAL = :DEPOSITO"),
                {{QStringLiteral("DEPOSITO"), idDeposito}});
    const QList<int> dividas =
        InteirosSQL(AliasPadrao,
                    QStringLiteral("select distinct ID_DIVIDA from KOLT_DEPOSITOS_JUDICIAIS_FRACAO "
                                   "where ID_DEPOSITO_JUDICIAL = :DEPOSITO order by ID_DIVIDA"),
                    {{QStringLiteral("DEPOSITO"), idDeposito}});
    RecalcularFracao(dividas, 0, false);
    AuditarAcessoNoPrograma(QString(), QStringLiteral("Inativou o depósito judicial %1").arg(idDeposito));
    unidade.Confirmar();
}

bool TDepositoJudicialMinimo::ExisteDepositoPendente(int idExecucao)
{
    const bool semDividas =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select count(1) from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO and D029 = 0"),
                      {{QStringLiteral("EXECUCAO"), idExecucao}})
            .toInt() == 0;
    if (semDividas)
        return true;
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from KOLT_DEPOSITOS_JUDICIAIS where ID_EXECUCAO = :EXECUCAO "
                                        "and ST_DEPOSITO_JUDICIAL = :STATUS"),
                         {{QStringLiteral("EXECUCAO"), idExecucao}, {QStringLiteral("STATUS"), depmin_AguardandoGuia}})
               .toInt() > 0;
}

bool TDepositoJudicialMinimo::ValidaDepositoFuturo(const QList<int> &dividas, const QDateTime &momento)
{
    // A hundred debts a statement, each bound.
    constexpr int porSentenca = 100;
    for (int inicio = 0; inicio < dividas.size(); inicio += porSentenca) {
        TValoresSQL valores{{QStringLiteral("MOMENTO"), momento}};
        QStringList nomes;
        for (int i = inicio; i < qMin(inicio + porSentenca, int(dividas.size())); ++i) {
            const QString nome = QStringLiteral("D%1").arg(i - inicio);
            valores.append({nome, dividas.at(i)});
            nomes.append(QLatin1Char(':') + nome);
        }
        const int futuros =
            ValorUnicoSQL(AliasPadrao,
                          QStringLiteral("select count(1) from KOLT_DEPOSITOS_JUDICIAIS d "
                                         "join KOLT_DEPOSITOS_JUDICIAIS_FRACAO f on (f.ID_DEPOSITO_JUDICIAL = d.ID_DEPOSITO_JUDICIAL) "
                                         "where d.ST_DEPOSITO_JUDICIAL <> 0 and d.DT_DEPOSITO_JUDICIAL >= :MOMENTO "
                                         "and f.ID_DIVIDA in (%1)")
                              .arg(nomes.join(QStringLiteral(", "))),
                          valores)
                .toInt();
        if (futuros > 0)
            return true;
    }
    return false;
}
