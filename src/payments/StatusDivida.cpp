#include "StatusDivida.h"

#include "AjudaAcordo.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "ServicosDicionario.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace {

const QString statusdiv_MemoriaDivida = QStringLiteral("KOLT_LDIVIDA_M");
const QString statusdiv_MemoriaExecucao = QStringLiteral("KOLT_EXECUCAO_M");

// Debt statuses (D029).
constexpr int statusdiv_DividaAberta = 0;
constexpr int statusdiv_DividaAcordo = 1;
constexpr int statusdiv_DividaCancelada = 4;

// Execution statuses.
constexpr int statusdiv_ExecucaoCancelada = 4;
constexpr int statusdiv_ExecucaoDesmembrada = 6;

// Carnê kind of the court costs, and when a carnê pays them (TRAM).
constexpr int statusdiv_CarneCustas = 7;
constexpr int statusdiv_CarneQuitado = 10;
constexpr int statusdiv_CustasNaPrimeira = 2;
constexpr int statusdiv_CustasNaQuitacao = 3;

void statusdiv_Auditar(const QString &tela, const QString &texto)
{
    TAuditoria auditoria;
    auditoria.Auditar(QStringLiteral("(%1)%2").arg(tela, texto));
}

// The columns of the debt's row the helpers read, in TDividaLida's order.
const QStringList statusdiv_Colunas = {QStringLiteral("D012"), QStringLiteral("D019"), QStringLiteral("ID_EXECUCAO"),
                                       QStringLiteral("D029"), QStringLiteral("D039"), QStringLiteral("D016")};

TDividaLida statusdiv_Linha(const QVariantList &linha)
{
    TDividaLida d;
    d.Acordo = InteiroOuZero(linha.at(0));
    d.Inscricao = linha.at(1).toString().trimmed();
    d.Execucao = InteiroOuZero(linha.at(2));
    d.Status = InteiroOuZero(linha.at(3));
    d.Cancelamento = linha.at(4);
    d.Ajuizamento = linha.at(5).toString().trimmed();
    d.Valores = linha.mid(statusdiv_Colunas.size());
    return d;
}

std::optional<TDividaLida> statusdiv_TravarDivida(int divida)
{
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), statusdiv_Colunas,
                                   {{QStringLiteral("D000"), divida}});
    if (!linha)
        return std::nullopt;
    return statusdiv_Linha(*linha);
}

std::optional<TDividaLida> statusdiv_LerDivida(int divida)
{
    return LerDividaParaCancelar(divida);
}

// What the debts of an execution add up to, and the execution's status.
struct TResumoExecucao
{
    int Total = 0;
    int EmAberto = 0;
    int EmAcordo = 0;
    int Quitado = 0;
    int Cancelado = 0;
    int Suspenso = 0;
};

TResumoExecucao statusdiv_Resumo(int execucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select count(*), "
        "sum(case when D029 in (0, 2) then 1 else 0 end), "
        "sum(case when D029 = 1 then 1 else 0 end), "
        "sum(case when D029 = 3 then 1 else 0 end), "
        "sum(case when D029 in (4, 5) then 1 else 0 end), "
        "sum(case when D029 = 6 then 1 else 0 end) "
        "from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO"));
    consulta.Vincular(QStringLiteral("EXECUCAO"), execucao);
    consulta.Executar();
    TResumoExecucao r;
    if (consulta.Proximo()) {
        r.Total = InteiroOuZero(consulta.Valor(0));
        r.EmAberto = InteiroOuZero(consulta.Valor(1));
        r.EmAcordo = InteiroOuZero(consulta.Valor(2));
        r.Quitado = InteiroOuZero(consulta.Valor(3));
        r.Cancelado = InteiroOuZero(consulta.Valor(4));
        r.Suspenso = InteiroOuZero(consulta.Valor(5));
    }
    // The execution counts as one row even without debts.
    r.Total = qMax(r.Total, 1);
    return r;
}

// The status the debts give an execution, with the action the change
// memory records and the audit text.
struct TRegraExecucao
{
    int Status;
    QString Acao;
    QString Texto;
    QString Sufixo;   // written after the execution's id
};

std::optional<TRegraExecucao> statusdiv_Regra(const TResumoExecucao &r)
{
    if (r.EmAberto >= 1)
        return TRegraExecucao{0, QStringLiteral("Reabertura de Processo de Execução"),
                              QStringLiteral("Reabriu o Débito da Execução de nº "), QString()};
    if (r.EmAcordo >= 1)
        return TRegraExecucao{1, QStringLiteral("Reativação de Processo de Execução"),
                              QStringLiteral("Reativou o Débito da Execução de nº "), QStringLiteral("(Em Acordo)")};
    if (r.Cancelado == r.Total)
        return TRegraExecucao{statusdiv_ExecucaoCancelada, QStringLiteral("Cancelamento de Processo de Execução"),
                              QStringLiteral("Cancelou o Débito da Execução de nº "), QString()};
    if (r.Suspenso > 0)
        return TRegraExecucao{5, QStringLiteral("Suspensão de Processo de Execução"),
                              QStringLiteral("Suspendeu o Débito da Execução de nº"), QString()};
    if (r.Cancelado + r.Quitado == r.Total)
        return TRegraExecucao{3, QStringLiteral("Quitação de Processo de Execução"),
                              QStringLiteral("Quitou o Débito da Execução de nº"), QString()};
    return std::nullopt;
}

// Cancels the execution with its debts still owing: the execution when it
// is open or filing, and every debt not paid, cancelled or suspended, with
// their change memory, all at one moment and as cancelled by hand.
void statusdiv_CancelarExecucao(int execucao)
{
    const QDateTime momento = ServerNow();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, CANCELAMENTO_MANUAL = 1 "
                               "where ID_EXECUCAO = :EXECUCAO and STATUS in (0, 2)"),
                {{QStringLiteral("EXECUCAO"), execucao}});
    QList<std::pair<int, std::pair<int, QVariant>>> dividas;   // D000, D029 and D039 before
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select D000, D029, D039 from KOLT_LDIVIDA "
                                         "where ID_EXECUCAO = :EXECUCAO and D029 not in (3, 4, 6) order by D000"));
        consulta.Vincular(QStringLiteral("EXECUCAO"), execucao);
        consulta.Executar();
        while (consulta.Proximo())
            dividas.append({consulta.Valor(0).toInt(), {InteiroOuZero(consulta.Valor(1)), consulta.Valor(2)}});
    }
    for (const auto &[divida, anterior] : dividas) {
        TF_Mem::AdicionarMemoria(statusdiv_MemoriaDivida, divida, QString(), QString::number(statusdiv_DividaCancelada),
                                 QString::number(anterior.first), QStringLiteral("D029"), momento);
        TF_Mem::AdicionarMemoria(statusdiv_MemoriaDivida, divida, QString(), TextoMemoria(momento),
                                 TextoMemoria(anterior.second), QStringLiteral("D039"), momento);
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = :MOMENTO "
                               "where ID_EXECUCAO = :EXECUCAO and D029 not in (3, 4, 6)"),
                {{QStringLiteral("MOMENTO"), momento}, {QStringLiteral("EXECUCAO"), execucao}});
}

// The execution whose own agreement carnê is the carnê's agreement (the
// carnê, or the one it complements); 0 when none.
int statusdiv_ExecucaoDoAcordo(int carne)
{
    return InteiroOuZero(
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select min(E.ID_EXECUCAO) from KOLT_EXECUCAO E join KOLT_CARNES C "
                                     "on E.ID_CARNE = case when C.CARNE_ANTERIOR is not null and C.CARNE_ANTERIOR <> 0 "
                                     "then C.CARNE_ANTERIOR else C.REFERENCIAL end where C.REFERENCIAL = :CARNE"),
                      {{QStringLiteral("CARNE"), carne}}));
}

// The debt's row cancelled, with the caller's other columns, by one update.
// With lida, the update holds only while the row is still as it was read
// (status, agreement and execution): false when it no longer is.
bool statusdiv_GravarCancelamento(int divida, const TDividaLida *lida, bool manual, const QDateTime &momento,
                                  const TValoresSQL &outrasColunas)
{
    QString sql = QStringLiteral("update KOLT_LDIVIDA set D029 = :STATUS, CANCELAMENTO_MANUAL = :MANUAL, D039 = :MOMENTO");
    for (qsizetype i = 0; i < outrasColunas.size(); ++i)
        sql += QStringLiteral(", %1 = :OUTRA%2").arg(NomeSQL(outrasColunas.at(i).first)).arg(i);
    sql += QStringLiteral(" where D000 = :DIVIDA");
    if (lida)
        sql += QStringLiteral(" and D029 = :LIDO_STATUS and coalesce(D012, 0) = :LIDO_ACORDO "
                              "and coalesce(ID_EXECUCAO, 0) = :LIDO_EXECUCAO");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("STATUS"), statusdiv_DividaCancelada);
    consulta.Vincular(QStringLiteral("MANUAL"), manual ? 1 : 0);
    consulta.Vincular(QStringLiteral("MOMENTO"), momento);
    for (qsizetype i = 0; i < outrasColunas.size(); ++i)
        consulta.Vincular(QStringLiteral("OUTRA%1").arg(i), outrasColunas.at(i).second);
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    if (lida) {
        consulta.Vincular(QStringLiteral("LIDO_STATUS"), lida->Status);
        consulta.Vincular(QStringLiteral("LIDO_ACORDO"), lida->Acordo);
        consulta.Vincular(QStringLiteral("LIDO_EXECUCAO"), lida->Execucao);
    }
    consulta.Executar();
    return consulta.LinhasAfetadas() > 0;
}

// What a cancelled debt leaves behind: its change memory (of the status
// too unless the release from its agreement wrote it), the audit line,
// and its execution's status when it was filed.
void statusdiv_RegistrarCancelamento(int divida, const TDividaLida &antes, const QDateTime &momento,
                                     const QString &tela, bool manual, bool memoriaStatus = true)
{
    if (memoriaStatus)
        TF_Mem::AdicionarMemoria(statusdiv_MemoriaDivida, divida, QString(), QString::number(statusdiv_DividaCancelada),
                                 QString::number(antes.Status), QStringLiteral("D029"), momento);
    TF_Mem::AdicionarMemoria(statusdiv_MemoriaDivida, divida, QString(), TextoMemoria(momento),
                             TextoMemoria(antes.Cancelamento), QStringLiteral("D039"), momento);
    statusdiv_Auditar(tela, QStringLiteral("Cancelou registro de n.º:%1|Inscr. Origem %2").arg(divida).arg(antes.Inscricao));
    if (antes.Ajuizada() && antes.Execucao > 0)
        AtualizarSTProcessoExecucao(antes.Execucao, tela, manual);
}

} // namespace

namespace {

// What a cancellation from a row read without its lock does when the row
// changed before the update could hold.
enum class TAlteradaNoMeio
{
    CancelarComoEsta,   // the row is locked and cancelled as it now stands
    Recusar,            // ERegistroDesatualizado: the caller chose it as it was
};

// The debt changed under a cancellation that must refuse it: why, from the
// row as it now stands.
[[noreturn]] void statusdiv_RecusarAlterada(int divida)
{
    const std::optional<TDividaLida> agora = statusdiv_LerDivida(divida);
    throw ERegistroDesatualizado(agora ? MotivoDividaAlterada(divida, agora->Status, agora->Acordo)
                                       : MotivoDividaAlterada(divida, QVariant(), QVariant()));
}

// CancelarDivida from the row as read (lida) in unidade, which it ends.
bool statusdiv_Cancelar(TTransacao &unidade, int ARefDivida, const TDividaLida &lida, const QString &ATelaAuditoria,
                        bool ACancelamentoManual, bool ACancelarAcordo, bool ACancelarComPagto,
                        bool ACancelarDividaEmExecucao, const TValoresSQL &AOutrasColunas,
                        TAlteradaNoMeio alterada = TAlteradaNoMeio::CancelarComoEsta)
{
    // Firebird writes pages out in the middle of a walk when a transaction
    // changes a row it has already locked or changed. So the debt is read,
    // its agreement cancelled first when asked (which changes the row once
    // more), then the debt cancelled by one update that holds only while
    // the row is as it was read; a row changed in between takes the way
    // under the row's lock.
    // A debt gone, or of an execution the caller does not cancel, ends the
    // unit well with nothing written: a unit joined to its caller's would
    // otherwise undo the caller's work.
    if (lida.Execucao > 0 && !ACancelarDividaEmExecucao) {
        unidade.Confirmar();
        return false;
    }
    std::optional<TDividaLida> antes = lida;
    if (ACancelarAcordo && lida.Acordo > 0) {
        // The debt's cancellation goes in the update that releases it from
        // its agreement: one change of the row, one memory row of its
        // status (from in agreement to cancelled).
        const QDateTime momento = ServerNow();
        TValoresSQL colunas{{QStringLiteral("D029"), statusdiv_DividaCancelada},
                            {QStringLiteral("CANCELAMENTO_MANUAL"), ACancelamentoManual ? 1 : 0},
                            {QStringLiteral("D039"), momento}};
        colunas.append(AOutrasColunas);
        CancelaAcordo(lida.Acordo, ATelaAuditoria, ACancelarComPagto, -1, {ARefDivida, colunas});
        antes = statusdiv_LerDivida(ARefDivida);
        const bool liberada = antes && antes->Status == statusdiv_DividaCancelada && antes->Acordo == 0;
        if (!liberada && alterada == TAlteradaNoMeio::Recusar)
            statusdiv_RecusarAlterada(ARefDivida);
        if (!antes)
            return false;
        if (liberada) {
            statusdiv_RegistrarCancelamento(ARefDivida, lida, momento, ATelaAuditoria, ACancelamentoManual, false);
            unidade.Confirmar();
            return true;
        }
        // Released otherwise (it had left the agreement meanwhile): the
        // memory below goes on from the row as it is now.
    }
    {
        const QDateTime momento = ServerNow();
        if (statusdiv_GravarCancelamento(ARefDivida, &*antes, ACancelamentoManual, momento, AOutrasColunas)) {
            statusdiv_RegistrarCancelamento(ARefDivida, *antes, momento, ATelaAuditoria, ACancelamentoManual);
            unidade.Confirmar();
            return true;
        }
    }
    if (alterada == TAlteradaNoMeio::Recusar)
        statusdiv_RecusarAlterada(ARefDivida);

    std::optional<TDividaLida> divida = statusdiv_TravarDivida(ARefDivida);
    if (!divida || (divida->Execucao > 0 && !ACancelarDividaEmExecucao)) {
        unidade.Confirmar();
        return false;
    }
    if (ACancelarAcordo && divida->Acordo > 0) {
        CancelaAcordo(divida->Acordo, ATelaAuditoria, ACancelarComPagto, -1);
        // The row's lock is still held.
        divida = statusdiv_LerDivida(ARefDivida);
        if (!divida)
            return false;
    }
    const QDateTime momento = ServerNow();
    statusdiv_GravarCancelamento(ARefDivida, nullptr, ACancelamentoManual, momento, AOutrasColunas);
    statusdiv_RegistrarCancelamento(ARefDivida, *divida, momento, ATelaAuditoria, ACancelamentoManual);
    unidade.Confirmar();
    return true;
}

} // namespace

std::optional<TDividaLida> LerDividaParaCancelar(int ARefDivida, const QStringList &AColunas)
{
    QString colunas = statusdiv_Colunas.join(QStringLiteral(", "));
    for (const QString &coluna : AColunas)
        colunas += QStringLiteral(", ") + NomeSQL(coluna);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = :DIVIDA").arg(colunas));
    consulta.Vincular(QStringLiteral("DIVIDA"), ARefDivida);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    QVariantList linha;
    for (qsizetype i = 0; i < statusdiv_Colunas.size() + AColunas.size(); ++i)
        linha.append(consulta.Valor(int(i)));
    return statusdiv_Linha(linha);
}

bool CancelarDivida(int ARefDivida, const QString &ATelaAuditoria, bool ACancelamentoManual, bool ACancelarAcordo,
                    bool ACancelarComPagto, bool ACancelarDividaEmExecucao, const TValoresSQL &AOutrasColunas)
{
    TTransacao unidade(AliasPadrao);
    const std::optional<TDividaLida> lida = statusdiv_LerDivida(ARefDivida);
    if (!lida) {
        unidade.Confirmar();
        return false;
    }
    return statusdiv_Cancelar(unidade, ARefDivida, *lida, ATelaAuditoria, ACancelamentoManual, ACancelarAcordo,
                              ACancelarComPagto, ACancelarDividaEmExecucao, AOutrasColunas);
}

bool CancelarDividaLida(int ARefDivida, const TDividaLida &ALida, const QString &ATelaAuditoria,
                        bool ACancelamentoManual, bool ACancelarAcordo, bool ACancelarComPagto,
                        bool ACancelarDividaEmExecucao, const TValoresSQL &AOutrasColunas)
{
    TTransacao unidade(AliasPadrao);
    return statusdiv_Cancelar(unidade, ARefDivida, ALida, ATelaAuditoria, ACancelamentoManual, ACancelarAcordo,
                              ACancelarComPagto, ACancelarDividaEmExecucao, AOutrasColunas);
}

bool CancelarDividaEscolhida(int ARefDivida, const TDividaLida &ALida, const QString &ATelaAuditoria,
                             bool ACancelamentoManual, bool ACancelarAcordo, bool ACancelarComPagto,
                             bool ACancelarDividaEmExecucao)
{
    TTransacao unidade(AliasPadrao);
    return statusdiv_Cancelar(unidade, ARefDivida, ALida, ATelaAuditoria, ACancelamentoManual, ACancelarAcordo,
                              ACancelarComPagto, ACancelarDividaEmExecucao, {}, TAlteradaNoMeio::Recusar);
}

namespace {

// The debt reactivated from its row as read (lida: without the lock, and
// then the update holds only while the row is still as read). False,
// having written nothing, when the row no longer is.
bool statusdiv_Reativar(int divida, const TDividaLida &antes, bool lida, const QString &tela)
{
    const int status = antes.Acordo > 0 ? statusdiv_DividaAcordo : statusdiv_DividaAberta;
    const QDateTime momento = ServerNow();
    QString sql = QStringLiteral("update KOLT_LDIVIDA set D029 = :STATUS, CANCELAMENTO_MANUAL = 0, D039 = null "
                                 "where D000 = :DIVIDA");
    TValoresSQL valores{{QStringLiteral("STATUS"), status}, {QStringLiteral("DIVIDA"), divida}};
    if (lida) {
        sql += QStringLiteral(" and D029 = :LIDO_STATUS and coalesce(D012, 0) = :LIDO_ACORDO "
                              "and coalesce(ID_EXECUCAO, 0) = :LIDO_EXECUCAO");
        valores.append({QStringLiteral("LIDO_STATUS"), antes.Status});
        valores.append({QStringLiteral("LIDO_ACORDO"), antes.Acordo});
        valores.append({QStringLiteral("LIDO_EXECUCAO"), antes.Execucao});
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    if (lida && consulta.LinhasAfetadas() == 0)
        return false;
    TF_Mem::AdicionarMemoria(statusdiv_MemoriaDivida, divida, QString(), QString::number(status),
                             QString::number(antes.Status), QStringLiteral("D029"), momento);
    TF_Mem::AdicionarMemoria(statusdiv_MemoriaDivida, divida, QString(), QString(), TextoMemoria(antes.Cancelamento),
                             QStringLiteral("D039"), momento);
    statusdiv_Auditar(tela, QStringLiteral("Reativou o registro nº:%1|Inscr. Origem: %2").arg(divida).arg(antes.Inscricao));

    // The agreement carnê: with payment when any of its instalments is paid.
    if (antes.Acordo > 0)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_CARNES set STATUS = case when exists "
                                   "(select 1 from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = :PARCELAS "
                                   "and P.STATUS in (4, 5)) then 4 else 2 end where REFERENCIAL = :CARNE"),
                    {{QStringLiteral("PARCELAS"), antes.Acordo}, {QStringLiteral("CARNE"), antes.Acordo}});
    if (antes.Execucao > 0)
        AtualizarSTProcessoExecucao(antes.Execucao, tela, false);
    return true;
}

} // namespace

void ReativarDivida(int ARefDivida, const QString &ATelaAuditoria)
{
    TTransacao unidade(AliasPadrao);
    // Read first without the row's lock (see CancelarDivida); a row changed
    // in between is reactivated under its lock.
    const std::optional<TDividaLida> lida = statusdiv_LerDivida(ARefDivida);
    if (!lida)
        return;
    const int excluidos = InteiroOuZero(ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA and STATUS = 2"),
        {{QStringLiteral("DIVIDA"), ARefDivida}}));
    if (excluidos > 0)
        return;
    if (!statusdiv_Reativar(ARefDivida, *lida, true, ATelaAuditoria)) {
        const std::optional<TDividaLida> divida = statusdiv_TravarDivida(ARefDivida);
        if (!divida)
            return;
        statusdiv_Reativar(ARefDivida, *divida, false, ATelaAuditoria);
    }
    unidade.Confirmar();
}

void AtualizarSTProcessoExecucao(int AIDExecucao, const QString &ATelaAuditoria, bool ACancelamentoManual)
{
    TTransacao unidade(AliasPadrao);
    const auto execucao = TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), {QStringLiteral("STATUS")},
                                      {{QStringLiteral("ID_EXECUCAO"), AIDExecucao}});
    if (!execucao)
        return;
    const int atual = InteiroOuZero(execucao->at(0));
    if (atual == statusdiv_ExecucaoDesmembrada)
        return;
    // No rule holds for an execution without debts: its status stays.
    const std::optional<TRegraExecucao> regra = statusdiv_Regra(statusdiv_Resumo(AIDExecucao));
    if (!regra)
        return;

    if (regra->Status == statusdiv_ExecucaoCancelada)
        statusdiv_CancelarExecucao(AIDExecucao);
    // A row the cancellation above left as this would is not changed again:
    // Firebird writes pages out mid-transaction for a row changed twice.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set STATUS = :STATUS, CANCELAMENTO_MANUAL = :MANUAL "
                               "where ID_EXECUCAO = :EXECUCAO "
                               "and (STATUS is null or STATUS <> :STATUS or CANCELAMENTO_MANUAL is null "
                               "or CANCELAMENTO_MANUAL <> :MANUAL)"),
                {{QStringLiteral("STATUS"), regra->Status},
                 {QStringLiteral("MANUAL"), ACancelamentoManual ? 1 : 0},
                 {QStringLiteral("EXECUCAO"), AIDExecucao}});
    TF_Mem::AdicionarMemoria(statusdiv_MemoriaExecucao, AIDExecucao, regra->Acao, QString::number(regra->Status),
                             QString::number(atual), QStringLiteral("STATUS"));
    statusdiv_Auditar(ATelaAuditoria, regra->Texto + QString::number(AIDExecucao) + regra->Sufixo);
    unidade.Confirmar();
}

bool ValidarQuitacaoExecucao(int RefParcela)
{
    // The agreement: the carnê the instalment's carnê complements, or that
    // carnê itself.
    const QVariant acordo =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select case when C.CARNE_ANTERIOR is not null and C.CARNE_ANTERIOR <> 0 "
                                     "then C.CARNE_ANTERIOR else C.REFERENCIAL end "
                                     "from KOLT_PARCELAS P join KOLT_CARNES C on C.REFERENCIAL = P.REFERENCIAL_CARNE "
                                     "where P.REFERENCIAL = :PARCELA"),
                      {{QStringLiteral("PARCELA"), RefParcela}});
    if (ValorNulo(acordo))
        return true;
    const QVariant devendo = ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral("select count(*) from KOLT_PARCELAS P join KOLT_CARNES C on C.REFERENCIAL = P.REFERENCIAL_CARNE "
                       "where (C.REFERENCIAL = :ACORDO or C.CARNE_ANTERIOR = :COMPLEMENTO) "
                       "and (C.STATUS = 1 or C.STATUS not in (0, 1, 6, 7, 8, 9, 11, 12)) "
                       "and P.STATUS in (0, 3, 7)"),
        {{QStringLiteral("ACORDO"), acordo}, {QStringLiteral("COMPLEMENTO"), acordo}});
    return InteiroOuZero(devendo) == 0;
}

void updateExecucaoTramitacao(int ReferencialCarne, int Parcela, int idExecucao)
{
    TConsulta carne(AliasPadrao);
    carne.Preparar(QStringLiteral("select TIPO_CARNE, STATUS, DATA_CRIACAO, TRAM from KOLT_CARNES where REFERENCIAL = :CARNE"));
    carne.Vincular(QStringLiteral("CARNE"), ReferencialCarne);
    carne.Executar();
    if (!carne.Proximo())
        return;
    const int tipo = InteiroOuZero(carne.Valor(0));
    const int status = InteiroOuZero(carne.Valor(1));
    const QVariant criacao = carne.Valor(2);
    const int tram = InteiroOuZero(carne.Valor(3));
    const int execucao = idExecucao > 0 ? idExecucao : statusdiv_ExecucaoDoAcordo(ReferencialCarne);
    if (execucao <= 0)
        return;

    bool pagas = false;
    if (tipo == statusdiv_CarneCustas)
        pagas = status == statusdiv_CarneQuitado;
    else if (tram == statusdiv_CustasNaPrimeira)
        pagas = Parcela == 1;
    else if (tram == statusdiv_CustasNaQuitacao && status == statusdiv_CarneQuitado)
        pagas = InteiroOuZero(ValorUnicoSQL(
                    AliasPadrao, QStringLiteral("select ID_CARNE from KOLT_EXECUCAO where ID_EXECUCAO = :EXECUCAO"),
                    {{QStringLiteral("EXECUCAO"), execucao}})) == ReferencialCarne;
    if (!pagas || ValorNulo(criacao))
        return;

    TTransacao unidade(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 1 "
                               "where ID_EXECUCAO = :EXECUCAO and DT_LANCAMENTO <= :CRIACAO"),
                {{QStringLiteral("EXECUCAO"), execucao}, {QStringLiteral("CRIACAO"), criacao}});
    unidade.Confirmar();
}

QString MotivoDividaAlterada(int ARefDivida, const QVariant &AStatus, const QVariant &AAcordo)
{
    if (ValorNulo(AStatus))
        return QStringLiteral("A dívida %1 não existe mais.").arg(ARefDivida);
    const int status = AStatus.toInt();
    const int acordo = InteiroOuZero(AAcordo);
    if (status == statusdiv_DividaAcordo && acordo > 0)
        return QStringLiteral("A dívida %1 já está no acordo %2.").arg(ARefDivida).arg(acordo);
    const QString situacao = status >= 0 && status < vt_Status_DividaAtiva.Count() && !vt_Status_DividaAtiva[status].isEmpty()
                                 ? vt_Status_DividaAtiva[status]
                                 : QString::number(status);
    return QStringLiteral("A dívida %1 mudou de situação (agora: %2).").arg(ARefDivida).arg(situacao);
}

TDividaTravada TravarDivida(int ARefDivida, const QList<int> &AStatus, const QStringList &AColunas)
{
    const std::optional<QVariantList> linha =
        TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                    QStringList{QStringLiteral("D029"), QStringLiteral("D012")} + AColunas,
                    {{QStringLiteral("D000"), ARefDivida}});
    TDividaTravada divida;
    if (!linha) {
        divida.Motivo = MotivoDividaAlterada(ARefDivida, QVariant(), QVariant());
        return divida;
    }
    divida.Existe = true;
    divida.Status = InteiroOuZero(linha->at(0));
    divida.Acordo = InteiroOuZero(linha->at(1));
    divida.Valores = linha->mid(2);
    if (!AStatus.contains(divida.Status))
        divida.Motivo = MotivoDividaAlterada(ARefDivida, divida.Status, divida.Acordo);
    return divida;
}
