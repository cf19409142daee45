/*
 * Cancels, suspends and reactivates execution processes and their debts, one at a time or as a
 * batch. ExecutarAcao drives a run: ValidarAcao checks and asks, the clerk supplies the occurrence
 * data, and then, inside one transaction, the process row is locked, ExecutarScripts picks the
 * routine that writes, and the occurrence is registered. The run shares its question answers, the
 * chosen kind of reactivation and the log of skipped processes through members that ExecutarAcao
 * resets first. CancelarProcesso stores a process's data in KOLT_EXECUCAO_HISTORICO, and
 * ReativarProcesso later rebuilds the process from those rows, so the two have to stay in step.
 */
#include "AcoesExecucao.h"

#include "AjudaExecucao.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FiltroProcessos.h"
#include "FuncoesDatas.h"
#include "FuncoesDivida.h"
#include "Info.h"
#include "InternasSemPontoSalvamento.h"
#include "Parametros.h"
#include "ProcessoExecucao.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace acoesexec {

const QString CRLF = QStringLiteral("\r\n");
// Passed to AdicionarMemoria with each change recorded for a KOLT_LDIVIDA debt.
const QString MemoriaDivida = QStringLiteral("KOLT_LDIVIDA_M");
const QString ChaveAcesso = QStringLiteral("KOLT_GERE_PROEX");
const QString AcaoCancelamento = QStringLiteral("Cancelamento de Processo de Execução");
const QString AcaoSuspensao = QStringLiteral("Suspensão de Processo de Execução");
const QString AcaoReativacao = QStringLiteral("Reativação de Processo de Execução");
// More than a caption: ExecutarAcao compares a refusal's title with this text to decide whether
// the clerk sees the refusal's own message or the general failure.
const QString TituloValidar = QStringLiteral("Validar Ação");
const QString Falha = QStringLiteral("Falha ao concluir a operação, a mesma será desfeita!");

// Blanks and case are ignored, so \" s \" counts as yes. A parameter that is not set falls back to
// \"N\" and reads as no.
bool ParametroSim(const QString &parametro)
{
    return ParametroValor(parametro, Info.Modulo, QStringLiteral("N")).toString().trimmed().toUpper()
           == QStringLiteral("S");
}

// The SQL must use :ID as its one parameter. A null value converts to 0, so callers cannot tell
// null from a real zero.
int Inteiro(const QString &sql, int execucao)
{
    return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("ID"), execucao}}).toInt();
}

// Shared by the refusal and the confirmation of a process reactivation. The four conditions put
// into words the six tests of ValidaReativacaoProcesso: the second covers tests 2 and 3, the
// fourth covers tests 5 and 6.
QString CondicoesReativacao()
{
    return QStringLiteral("1 - devem estar lançadas no Histórico da Execução.") + CRLF
           + QStringLiteral("2 - não podem estar em outro Lote de Inscrições ou Processo.") + CRLF
           + QStringLiteral("3 - devem estar com o Status de \"Em Aberto\".") + CRLF
           + QStringLiteral("4 - não podem estar em Acordo Ativo ou Cancelado com data posterior a data do "
                            "Cancelamento do Processo.");
}

// The process changed by the system rather than a clerk.
bool AlteradoAutomaticamente(int execucao)
{
    // A null flag counts as 0, and so as automatic. Both cancellations in this code set the flag
    // to 1, and both reactivations set it back to 0.
    return Inteiro(QStringLiteral("select coalesce(CANCELAMENTO_MANUAL, 0) from KOLT_EXECUCAO where ID_EXECUCAO = :ID"),
                   execucao)
           == 0;
}

// A debt's values before a change: Status holds D029 and Data holds D039. They are read before the
// update so that the memory records can keep the old values.
struct TDividaMemoria
{
    int Divida = 0;
    QString Status;
    QVariant Data;
};

// The debts of a process in key order. The order is made here: asked of
// Firebird, it walks the whole debt table by its key instead of reading the
// process's few debts by their process index.
QList<TDividaMemoria> DividasDoProcesso(int execucao, const QString &condicao)
{
    TConsulta consulta(AliasPadrao);
    // The condition is pasted into the statement as it stands, so it must be a fixed SQL fragment
    // and not typed text. It can use no parameter of its own, since :ID is the only one bound
    // here.
    consulta.Preparar(QStringLiteral("select D000, D029, D039 from KOLT_LDIVIDA where ID_EXECUCAO = :ID and ")
                      + condicao);
    consulta.Vincular(QStringLiteral("ID"), execucao);
    consulta.Executar();
    QList<TDividaMemoria> dividas;
    while (consulta.Proximo())
        dividas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed(), consulta.Valor(2)});
    // Debt keys are compared as numbers, so 9 comes before 10.
    std::sort(dividas.begin(), dividas.end(),
              [](const TDividaMemoria &a, const TDividaMemoria &b) { return a.Divida < b.Divida; });
    return dividas;
}

// The process's status now, its row locked until the action's unit ends:
// the list the action was given was read before the unit. None when the
// process is gone.
std::optional<int> TravarStatusProcesso(int execucao)
{
    // The lock lasts as long as the surrounding transaction, so this has to be called inside one.
    // Called outside, the status could change again before the action writes.
    const std::optional<QVariantList> linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"),
                                                          {QStringLiteral("STATUS")},
                                                          {{QStringLiteral("ID_EXECUCAO"), execucao}});
    if (!linha)
        return std::nullopt;
    return linha->at(0).toInt();
}

// What a process changed since it was listed now is, for the log and the refusal.
QString SituacaoAtual(const std::optional<int> &status)
{
    // An empty status stands for a process that is gone, which is worded differently from a status
    // that merely changed.
    return status ? TextoStatusProcesso(*status) : QStringLiteral("Processo não encontrado");
}

} // namespace acoesexec

using namespace acoesexec;

// Since a missing column reads as null, it turns into 0, false or an empty text. The exception is
// PR_EXECUCAO: without that column SemNumero becomes true, and reactivating the debts would then
// lead to status 2 instead of 0. A list that feeds these actions should therefore carry the
// column.
TProcessoAcao ProcessoDaLinha(const TConjuntoDados &dados)
{
    // A column the list lacks reads as null.
    auto valor = [&dados](const QString &campo) {
        return dados.IndiceCampo(campo) >= 0 ? dados.Valor(campo) : QVariant();
    };
    TProcessoAcao p;
    p.IdExecucao = valor(QStringLiteral("ID_EXECUCAO")).toInt();
    p.Status = valor(QStringLiteral("STATUS")).toInt();
    p.Eletronico = valor(QStringLiteral("ISELETRONICA")).toInt() == 1;
    p.SemNumero = valor(QStringLiteral("PR_EXECUCAO")).isNull();
    p.Processo = valor(QStringLiteral("PROCESSO")).toString();
    p.IdCarne = valor(QStringLiteral("ID_CARNE")).toInt();
    return p;
}

// Walks the dataset with its own cursor and leaves it at the end, so a caller that depends on the
// current row has to put it back.
QList<TProcessoAcao> ProcessosDoConjunto(TConjuntoDados &dados)
{
    QList<TProcessoAcao> processos;
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        processos.append(ProcessoDaLinha(dados));
    return processos;
}

// Normalises what the clerk typed, on a copy. A process number left as an empty mask, such as \"
// /  \", has just blanks once the slashes are removed and is cleared. An invalid date becomes the
// server's current time, not that of the workstation.
TInfoOcorrencia ProcessoDaAcao(const TInfoOcorrencia &ocorrencia)
{
    TInfoOcorrencia dado = ocorrencia;
    if (QString(dado.Processo).remove(u'/').trimmed().isEmpty())
        dado.Processo.clear();
    if (!dado.Data.isValid())
        dado.Data = ServerNow();
    return dado;
}

// The three parameters are read once, here, so a change to them takes effect with the next object
// and not in the middle of a batch.
TdmAcoesExecucao::TdmAcoesExecucao()
    : FCancelarEletronico(ParametroSim(QStringLiteral("CANCELET"))),
      FReativaCancSusp(ParametroSim(QStringLiteral("REACANSU"))),
      FParcelaAcordoCA(ParametroSim(QStringLiteral("PARCODCA")))
{
}

// The number is the subject under which the occurrence is asked for and registered. Both
// reactivations share 131, so the subject alone does not tell a reactivated debt from a
// reactivated process.
int TdmAcoesExecucao::RetornarOcorrencia(TTipoAcaoExecucao acao)
{
    switch (acao) {
    case taeCancelarProcesso: return 130;
    case taeSuspenderDebitos: return 133;
    case taeReativarDebitos: return 131;
    case taeCancelarDebitos: return 132;
    case taeReativarProcesso: return 131;
    }
    return 0;
}

int TdmAcoesExecucao::TempoConfirmacao()
{
    return TParametrosProcessos::Ler().SegundosConfirmacao;
}

// Some texts are left open for the caller to complete: the tmaStatus ones mostly end in \"Status
// de \" and get the status text appended, and the tmaAudit ones end in \"nº \". The batch flag
// changes the wording of some actions only.
QString TdmAcoesExecucao::RetornarMensagem(TTipoMensagemAcao tipo, TTipoAcaoExecucao acao, bool lote) const
{
    const QString deLote = lote ? QStringLiteral("Lote de ") : QString();
    switch (tipo) {
    case tmaCaption: {
        // Indexed by the enum value of the action, so the order of the names has to follow the
        // declaration of TTipoAcaoExecucao. An action added or moved there needs the same change
        // here.
        static const QStringList nomes{QStringLiteral("Cancelar Processo de Execução"),
                                       QStringLiteral("Suspender Débito da Execução"),
                                       QStringLiteral("Reativar Débito da Execução"),
                                       QStringLiteral("Cancelar Débito da Execução"),
                                       QStringLiteral("Reativar Processo de Execução")};
        return nomes.at(acao);
    }
    case tmaSucess:
        switch (acao) {
        case taeCancelarProcesso:
            return QStringLiteral("Cancelamento do ") + deLote + QStringLiteral("Processo de Execução realizado com sucesso!");
        case taeSuspenderDebitos: return QStringLiteral("Suspensão do Débito da Execução realizado com sucesso!");
        case taeReativarDebitos: return QStringLiteral("Reativação do Débito da Execução realizado com sucesso!");
        case taeCancelarDebitos: return QStringLiteral("Cancelamento do Débito da Execução realizado com sucesso!");
        case taeReativarProcesso:
            return QStringLiteral("Reativamento do ") + deLote + QStringLiteral("Processo de Execução realizado com sucesso!");
        }
        break;
    case tmaInvalid:
        switch (acao) {
        case taeCancelarProcesso:
            return QStringLiteral("Cancelamento do ") + deLote + QStringLiteral("Processo de Execução não pode ser executado!");
        case taeSuspenderDebitos: return QStringLiteral("Suspensão do Débito não pode ser executado!");
        case taeReativarDebitos: return QStringLiteral("Reativação do Débito não pode ser executado!");
        case taeCancelarDebitos: return QStringLiteral("Cancelamento do Débito não pode ser executado!");
        case taeReativarProcesso:
            return QStringLiteral("Reativação do ") + deLote + QStringLiteral("Processo de Execução não pode ser executado!");
        }
        break;
    case tmaAbort:
        switch (acao) {
        case taeCancelarProcesso:
            return QStringLiteral("Cancelamento do ") + deLote + QStringLiteral("Processo de Execução abortado pelo usuário!");
        case taeSuspenderDebitos: return QStringLiteral("Suspensão do Débito da Execução abortada pelo usuário!");
        case taeReativarDebitos: return QStringLiteral("Reativação do Débito da Execução abortada pelo usuário!");
        case taeCancelarDebitos: return QStringLiteral("Cancelamento do Débito da Execução abortado pelo usuário!");
        case taeReativarProcesso:
            return QStringLiteral("Reativação do") + deLote + QStringLiteral("Processo de Execução abortada pelo usuário!");
        }
        break;
    case tmaStatus:
        switch (acao) {
        case taeCancelarProcesso: return QStringLiteral("Não é possível Cancelar o Processo de Execução com Status de ");
        case taeSuspenderDebitos: return QStringLiteral("Não é possível Suspender o Débito da Execução com Status de ");
        case taeReativarDebitos: return QStringLiteral("Não é possível Reativar o Débito da Execução com Status de ");
        case taeCancelarDebitos: return QStringLiteral("Não é possível Cancelar o Débito da Execução com Status de ");
        // Unlike its neighbours this text is complete and ends with the list of conditions, so no
        // status text belongs after it.
        case taeReativarProcesso:
            return QStringLiteral("Não é possível Reativar o Processo") + CRLF
                   + QStringLiteral(" - As dividas do Processo a ser Reativado:") + CRLF + CondicoesReativacao();
        }
        break;
    case tmaAudit:
        switch (acao) {
        case taeCancelarProcesso: return QStringLiteral("Cancelou Processo de Execução de nº ");
        case taeSuspenderDebitos: return QStringLiteral("Suspendeu o Débito da Execução de nº ");
        case taeReativarDebitos:
            // Depends on the choice ValidarAcao stored for this run: 1 for cancelled debts, 2 for
            // suspended ones. With -1, when no choice was asked for, the neutral text is used.
            if (FTipoReativacao == 1)
                return QStringLiteral("Reativou somente os débito cancelado da Execução de nº ");
            if (FTipoReativacao == 2)
                return QStringLiteral("Reativou somente os débito suspenso da Execução de nº ");
            return QStringLiteral("Reativou o Débito da Execução de nº ");
        case taeCancelarDebitos: return QStringLiteral("Cancelou o Débito da Execução de nº ");
        case taeReativarProcesso: return QStringLiteral("Reativou o Processo de Execução de nº ");
        }
        break;
    case tmaDialog:
        switch (acao) {
        // The wording follows the CANCELET parameter, because CancelarProcesso accepts an
        // electronic process at status 0 only when that parameter is on. A change to the rule
        // there has to be repeated in these texts.
        case taeCancelarProcesso: {
            const QString inicio =
                QStringLiteral("Esta opção irá remover o processo da Execução Fiscal, transferindo a cobrança para a "
                               "Dívida Ativa.%1Deseja realmente cancelar o %2processo de execução?%3%4")
                    .arg(CRLF, lote ? QStringLiteral("lote de ") : QString(), CRLF,
                         lote ? QStringLiteral("Serão cancelados os processos")
                              : QStringLiteral("Só será cancelado o processo"));
            if (FCancelarEletronico)
                return inicio
                       + QStringLiteral(" com status \"Em Aberto\",\"Em Ajuizamento\" ou \"Ajuizado Sem Processo\"");
            const QString s = lote ? QStringLiteral("s") : QString();
            return inicio + QStringLiteral(" não eletrônico") + s + QStringLiteral(" se com status \"Em Aberto\",")
                   + CRLF + QStringLiteral("\"Em Ajuizamento\" ou \"Ajuizado Sem Processo\", e eletrônico") + s
                   + QStringLiteral(" se com status \"Em Ajuizamento\"");
        }
        case taeSuspenderDebitos:
            return (lote ? QStringLiteral("Confirma a Suspensão do Débitos da Execução dos Processos do Filtro?") + CRLF
                               + QStringLiteral("Só serão Suspensos os Débitos dos Processos com Status \"")
                         : QStringLiteral("Confirma a Suspensão do Débito da Execução?") + CRLF
                               + QStringLiteral("Só será Suspenso o Débito do Processo com Status \""))
                   + QStringLiteral("Em Aberto\", \"Em Acordo\", \"Em Ajuizamento\" ou \"Ajuizado Sem Processo\"");
        case taeReativarDebitos:
            return QStringLiteral("Confirma a Reativação do Débito da Execução?") + CRLF
                   + QStringLiteral("Só será Reativado o Débito do Processo com Status \"Suspenso\" ou \"Cancelado\"");
        case taeCancelarDebitos:
            return (lote ? QStringLiteral("Confirma o Cancelamento dos Débitos da Execução dos Processos do Filtro?")
                               + CRLF + QStringLiteral("Só serão Cancelado os Débitos dos Processos com Status \"")
                         : QStringLiteral("Confirma o Cancelamento do Débito da Execução?") + CRLF
                               + QStringLiteral("Só será Cancelado o Débito do Processo com Status \""))
                   + QStringLiteral("Em Aberto\", \"Em Ajuizamento\" ou \"Ajuizado Sem Processo\"");
        case taeReativarProcesso:
            return QStringLiteral("Esta Opção irá Reativar o Processo da Execução Fiscal, Retornando a Cobrança para a "
                                  "Execução ")
                   + CRLF + QStringLiteral("Deseja realmente Reativar o ") + deLote
                   + QStringLiteral("Processo de Execução?") + CRLF
                   + (lote ? QStringLiteral("Obs: Só seram Reativados os Processos que")
                           : QStringLiteral("Obs: Só será Reativado o Processo que"))
                   + QStringLiteral(" as dividas do Processo a ser Reativado:") + CRLF + CondicoesReativacao();
        }
        break;
    }
    return QString();
}

// Filled for suspending and cancelling debts, as in AvisoLog; the other actions get an empty text,
// although ExecutarAcao can log skipped processes for them too.
QString TdmAcoesExecucao::TituloLog(TTipoAcaoExecucao acao)
{
    return acao == taeSuspenderDebitos || acao == taeCancelarDebitos ? QStringLiteral("Inscrições não processadas")
                                                                     : QString();
}

QString TdmAcoesExecucao::AvisoLog(TTipoAcaoExecucao acao)
{
    if (acao == taeSuspenderDebitos)
        return QStringLiteral("Não foi possível suspender os débitos das execuções abaixo por estarem com status inválido");
    if (acao == taeCancelarDebitos)
        return QStringLiteral("Não foi possível cancelar os débitos das execuções abaixo por estarem com status inválido");
    return QString();
}

// The one way a process at status 1 can be cancelled: it has no IdCarne and the PARCODCA parameter
// is on. A null ID_CARNE was read as 0 and so passes too. ValidarAcao and CancelarProcesso both
// ask here, which keeps their rules alike.
bool TdmAcoesExecucao::AcordoCA(const TProcessoAcao &processo) const
{
    return processo.Status == 1 && processo.IdCarne == 0 && FParcelaAcordoCA;
}

// Returns how many tests failed, so 0 means the process can be reactivated. The tests compare the
// debts in the history with their present state: a history exists, no other batch, no other
// process, D029 at 0, D012 not above 0, and no agreement dated at or after the history row. A
// history row without a batch counts as batch 0, so a debt that has since entered batch 12 fails,
// because 12 differs from 0.
int TdmAcoesExecucao::ValidaReativacaoProcesso(int idExecucao)
{
    // Six tests, each 1 when failed.
    const QString sql = QStringLiteral(
        "select "
        "(case when exists (select 1 from KOLT_EXECUCAO_HISTORICO H where H.ID_EXECUCAO = :ID1) then 0 else 1 end) + "
        "(case when exists (select 1 from KOLT_EXECUCAO_HISTORICO H join ZEQ_LOTE_INSCRICOES Z on Z.ID_DIVIDA = "
        " H.ID_DIVIDA where H.ID_EXECUCAO = :ID2 and Z.ID_LOTE <> coalesce(H.ID_LOTE, 0)) then 1 else 0 end) + "
        "(case when exists (select 1 from KOLT_EXECUCAO_HISTORICO H join KOLT_LDIVIDA D on D.D000 = H.ID_DIVIDA "
        " where H.ID_EXECUCAO = :ID3 and D.ID_EXECUCAO is not null and D.ID_EXECUCAO <> H.ID_EXECUCAO) then 1 else 0 end) + "
        "(case when exists (select 1 from KOLT_EXECUCAO_HISTORICO H join KOLT_LDIVIDA D on D.D000 = H.ID_DIVIDA "
        " where H.ID_EXECUCAO = :ID4 and coalesce(D.D029, 0) <> 0) then 1 else 0 end) + "
        "(case when exists (select 1 from KOLT_EXECUCAO_HISTORICO H join KOLT_LDIVIDA D on D.D000 = H.ID_DIVIDA "
        " where H.ID_EXECUCAO = :ID5 and coalesce(D.D012, 0) > 0) then 1 else 0 end) + "
        "(case when exists (select 1 from KOLT_EXECUCAO_HISTORICO H join KOLT_ACORDOS_HISTORICO A on A.REF_DIVIDA = "
        " H.ID_DIVIDA where H.ID_EXECUCAO = :ID6 and A.DATA >= H.DATA_HISTORICO) then 1 else 0 end) "
        "from RDB$DATABASE");
        // The same process key is bound under six names, ID1 to ID6, one for each subquery. A
        // seventh test needs its own name and a higher limit in the loop.
        TValoresSQL valores;
    for (int i = 1; i <= 6; ++i)
        valores.append({QStringLiteral("ID%1").arg(i), idExecucao});
    return ValorUnicoSQL(AliasPadrao, sql, valores).toInt();
}

// Kind 1 looks for debts with D029 = 4, kind 2 for D029 = 6, and other kinds accept both. One
// matching debt is enough. The KOLT_DETALHE condition that ReativarDebitos adds is not tested
// here, so a pass does not promise that a debt will be updated.
bool TdmAcoesExecucao::ValidaReativacao(int idExecucao, int tipo)
{
    const QString status = tipo == 1 ? QStringLiteral("(4)") : tipo == 2 ? QStringLiteral("(6)") : QStringLiteral("(4, 6)");
    return Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = :ID and D029 in ") + status,
                   idExecucao)
           > 0;
}

// Puts the standard text from the HISTCNEX parameter ahead of the clerk's own, separated by a
// dashed line. If the parameter does not start with \"S;\", the clerk's text comes back unchanged.
QString TdmAcoesExecucao::HistoricoPadraoDivida(const QString &processo, const QString &historico)
{
    const QStringList partes =
        ParametroValor(QStringLiteral("HISTCNEX"), Info.Modulo, QString()).toString().split(QLatin1Char(';'));
    if (partes.size() < 2 || partes.at(0).trimmed().toUpper() != QStringLiteral("S"))
        return historico;
    // Joining the parts again keeps semicolons that belong to the text: \"S;Processo <PROCESSO>;
    // <USUARIO>\" splits into three parts, and the last two become \"Processo <PROCESSO>;
    // <USUARIO>\" again.
    QString padrao = partes.mid(1).join(QLatin1Char(';'));
    padrao.replace(QStringLiteral("<PROCESSO>"), processo);
    padrao.replace(QStringLiteral("<DATA>"), ServerNow().date().toString(QStringLiteral("dd/MM/yyyy")));
    padrao.replace(QStringLiteral("<USUARIO>"), Info.Usuario);
    return padrao + CRLF + CRLF + QStringLiteral("---------------------------") + CRLF + CRLF + historico;
}

bool TdmAcoesExecucao::AceitaAlteracaoAutomatica(int idExecucao, const QString &titulo, const QString &texto,
                                                 const TPerguntasAcaoExecucao &perguntas)
{
    if (!AlteradoAutomaticamente(idExecucao))
        return true;
    if (!FCheckEmLote) {
        FCheckEmLote = true;
        FCancelarMesmoComAlteracaoAutomatica = perguntas.Perguntar && perguntas.Perguntar(titulo, texto);
    }
    return FCancelarMesmoComAlteracaoAutomatica;
}

// Leaves by ERecusa when the action may not go on and returns normally otherwise. For a batch the
// checks of a single process are skipped, because they would look at the first row only;
// ExecutarScripts applies its rules to each process instead. The questions come after the checks,
// so the clerk is not asked to confirm something that would be refused anyway.
void TdmAcoesExecucao::ValidarAcao(const TProcessoAcao &processo, TTipoAcaoExecucao acao, bool temLinhas, bool lote,
                                   const TPerguntasAcaoExecucao &perguntas)
{
    // Comes first because with an empty list the process passed in is just a default record, whose
    // status and key mean nothing.
    if (!temLinhas)
        throw ERecusa(TituloValidar, QStringLiteral("Não existem processos para ") + RetornarMensagem(tmaCaption, acao, lote));
    const QString statusTexto = RetornarMensagem(tmaStatus, acao, lote) + TextoStatusProcesso(processo.Status);
    const QString abortado = RetornarMensagem(tmaAbort, acao, lote);
    const QString perguntaAutomatica = QStringLiteral("O Processo de Execução foi alterado automaticamente por um "
                                                      "procedimento do sistema")
                                       + CRLF + QStringLiteral("Deseja continuar com o cancelamento manual?");
    if (!lote) {
        switch (acao) {
        case taeCancelarProcesso:
            // Tested ahead of the general status rule, which would let status 0 through, so that
            // the clerk learns that the electronic process is the obstacle.
            if (processo.Eletronico && processo.Status == 0 && !FCancelarEletronico)
                throw ERecusa(TituloValidar,
                              QStringLiteral("Processos de execução eletrônicos Em Aberto não podem ser cancelados!"));
            if (processo.Status != 0 && processo.Status != 2 && !AcordoCA(processo))
                throw ERecusa(TituloValidar, statusTexto);
            break;
        case taeSuspenderDebitos:
            // Statuses 0, 1 and 2 can be suspended. ExecutarScripts repeats the limit, and
            // SuspenderOuCancelarDebitos has it in its update, so the three have to change
            // together.
            if (processo.Status >= 3)
                throw ERecusa(TituloValidar, statusTexto);
            break;
        case taeReativarDebitos:
            if (processo.Status != 4 && processo.Status != 5)
                throw ERecusa(TituloValidar, statusTexto);
            // A missing callback counts as a \"no\", so without someone to ask, a process changed
            // automatically is refused.
            if (AlteradoAutomaticamente(processo.IdExecucao)
                && !(perguntas.Perguntar && perguntas.Perguntar(QStringLiteral("Reativar Débitos"), perguntaAutomatica)))
                throw ERecusa(TituloValidar, abortado);
            break;
        case taeCancelarDebitos:
            if (processo.Status != 0 && processo.Status != 2)
                throw ERecusa(TituloValidar, statusTexto);
            break;
        case taeReativarProcesso:
            // The six tests run just for status 4. A process in another status is turned down
            // later, when ReativarProcesso returns false.
            if (processo.Status == 4 && ValidaReativacaoProcesso(processo.IdExecucao) != 0)
                throw ERecusa(TituloValidar, RetornarMensagem(tmaStatus, acao, lote));
            if (AlteradoAutomaticamente(processo.IdExecucao)
                && !(perguntas.Perguntar && perguntas.Perguntar(QStringLiteral("Atenção"), perguntaAutomatica)))
                throw ERecusa(TituloValidar, abortado);
            break;
        }
    }
    if (!FReativaCancSusp) {
        if (!(perguntas.Confirmar && perguntas.Confirmar(RetornarMensagem(tmaDialog, acao, lote), TempoConfirmacao())))
            throw ERecusa(TituloValidar, abortado);
    } else if (acao == taeReativarDebitos) {
        // Here the choice of what to reactivate takes the place of the confirmation. A negative
        // answer, or no callback to ask with, aborts; a valid one stays in FTipoReativacao for
        // ReativarDebitos and for the audit text.
        FTipoReativacao = perguntas.EscolherReativacao ? perguntas.EscolherReativacao() : -1;
        if (FTipoReativacao < 0)
            throw ERecusa(TituloValidar, abortado);
        // A batch skips this test because ReativarDebitos repeats it for each process and leaves
        // out those with no matching debt.
        if (!lote && !ValidaReativacao(processo.IdExecucao, FTipoReativacao))
            throw ERecusa(TituloValidar, QStringLiteral("Não foi possível realizar a reativação dos débitos."));
    }
}

// Works out the status to register with the occurrence and writes nothing. It has to be called
// before the action runs, since a process reactivation reads its old status from history rows that
// ReativarProcesso deletes.
int TdmAcoesExecucao::NovoStatusProcesso(const TProcessoAcao &processo, TTipoAcaoExecucao acao) const
{
    switch (acao) {
    case taeCancelarProcesso: return 4;
    case taeSuspenderDebitos: return 5;
    case taeReativarDebitos: return processo.SemNumero ? 2 : 0;
    case taeCancelarDebitos: return 4;
    case taeReativarProcesso:
        // Takes the row with the lowest debt key, the same one from which ReativarProcesso
        // restores the status, so the registered value matches the written one.
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select ST_PROCESSO from KOLT_EXECUCAO_HISTORICO where ID_EXECUCAO = :ID "
                                            "order by ID_DIVIDA $$rows(1)$$"),
                             {{QStringLiteral("ID"), processo.IdExecucao}})
            .toInt();
    }
    return processo.Status;
}

// Returns the success message, or an empty text when a single process was left as it was. Failures
// leave as exceptions. In a batch, processes that do not qualify are noted in FLog and the rest go
// on, so a success message can come with a list of skipped ones.
QString TdmAcoesExecucao::ExecutarAcao(const QList<TProcessoAcao> &processos, TTipoAcaoExecucao acao, bool lote,
                                       const TPerguntasAcaoExecucao &perguntas, IControleProgresso *progresso)
{
    // Answers, choice and log belong to one run. Without the reset, a \"yes\" given for an earlier
    // batch would silently apply to this one.
    FCheckEmLote = false;
    FCancelarMesmoComAlteracaoAutomatica = false;
    FTipoReativacao = -1;
    FLog.clear();
    const TProcessoAcao atual = processos.isEmpty() ? TProcessoAcao() : processos.first();
    ValidarAcao(atual, acao, !processos.isEmpty(), lote, perguntas);

    const int assunto = RetornarOcorrencia(acao);
    TInfoOcorrencia informado;
    // The callback takes the place of the InformaProcesso dialog when the caller supplies one. In
    // both cases the run goes on only if the data was confirmed.
    if (perguntas.InformarProcesso)
        informado = perguntas.InformarProcesso(assunto);
    else
        informado.Confirmado = InformaProcesso(informado.TipoOcorrencia, informado.IdOcorrencia, informado.Historico,
                                               assunto, informado.Data, informado.Processo);
    if (!informado.Confirmado)
        throw ERecusa(TituloValidar,
                      RetornarMensagem(tmaAbort, acao, lote) + CRLF + QStringLiteral("Preenchimento do processo é obrigatório"));
    // From here on the normalised copy is used, so the date is valid and an empty process mask is
    // gone before anything is registered.
    const TInfoOcorrencia ocorrencia = ProcessoDaAcao(informado);

    // A deposit still active keeps the single process in execution; nothing
    // is written.
    if (!lote && acao == taeCancelarProcesso
        && Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS where ID_EXECUCAO = :ID and "
                                  "ST_DEPOSITO_JUDICIAL = 1"),
                   atual.IdExecucao)
               > 0)
        throw ERecusa(QStringLiteral("Validar Cancelamento de Processo"),
                      QStringLiteral("O Processo se encontra em Depósito Judicial"));

    const QString caption = RetornarMensagem(tmaCaption, acao, lote);
    // Registers the occurrence with the status before and after. The standard text of
    // HistoricoPadraoDivida is added only when a process is cancelled. It is called after the
    // scripts succeed, inside the same transaction, so an undone action leaves no occurrence
    // behind.
    auto registrar = [&](const TProcessoAcao &processo, int novoStatus) {
        const QString historico = acao == taeCancelarProcesso
                                      ? HistoricoPadraoDivida(processo.Processo, ocorrencia.Historico)
                                      : ocorrencia.Historico;
        HistoricoProcesso(ocorrencia.TipoOcorrencia, ocorrencia.IdOcorrencia, processo.IdExecucao, assunto,
                          ocorrencia.Data, ocorrencia.Processo, historico, QString::number(processo.Status),
                          QString::number(novoStatus), ChaveAcesso, RetornarMensagem(tmaAudit, acao, lote),
                          processo.Processo, caption);
    };

    bool feito = false;
    try {
        TTransacao transacao(AliasPadrao);
        if (!lote) {
            const std::optional<int> agora = acoesexec::TravarStatusProcesso(atual.IdExecucao);
            // The optional is compared with a plain number, and an empty one equals no number, so
            // a process that is gone is refused here as well as one whose status changed.
            if (agora != atual.Status)
                throw ERecusa(TituloValidar, QStringLiteral("A situação do processo foi alterada por outro usuário (%1). "
                                                            "Atualize a lista e tente de novo.")
                                                 .arg(acoesexec::SituacaoAtual(agora)));
            // Read ahead of the scripts, because reactivating a process deletes the history rows
            // this value comes from.
            const int novoStatus = NovoStatusProcesso(atual, acao);
            feito = ExecutarScripts(atual, acao, lote, perguntas);
            if (feito)
                registrar(atual, novoStatus);
        } else {
            TExecucaoLote execucao(AliasPadrao, progresso);
            // An error in one process ends the batch instead of being passed over. Processes that
            // merely do not qualify are no refusals: the item function logs them and returns
            // normally.
            execucao.PararNaPrimeiraRecusa(true);
            execucao.JuntarUnidadesDosItens(true);
            const TResultadoLote fim = execucao.Executar(
                int(processos.size()), caption, [&](int i) { return processos.at(i).Processo; },
                [&](int i) {
                    const TProcessoAcao &processo = processos.at(i);
                    // A process another clerk changed since the list was read
                    // is left as it is and listed with what it now is.
                    const std::optional<int> agora = acoesexec::TravarStatusProcesso(processo.IdExecucao);
                    if (agora != processo.Status) {
                        FLog.append({processo.IdExecucao, processo.Processo, acoesexec::SituacaoAtual(agora)});
                        // Returning normally, and not by an exception, lets the batch go on with
                        // the next process.
                        return;
                    }
                    const int novoStatus = NovoStatusProcesso(processo, acao);
                    if (ExecutarScripts(processo, acao, lote, perguntas))
                        registrar(processo, novoStatus);
                    else
                        FLog.append({processo.IdExecucao, processo.Processo, TextoStatusProcesso(processo.Status)});
                });
            // Thrown before Confirmar, so the processes already handled are not confirmed either.
            // The handler below replaces the reason with the general failure text.
            if (fim.Recusados > 0)
                throw EKoltErro(execucao.Recusas().first().Motivo);
            // An interruption by the user also drops the whole batch, including the processes
            // already done.
            if (fim.Interrompido)
                throw EAbortado(RetornarMensagem(tmaAbort, acao, lote));
            feito = true;
        }
        // The single place where the work is confirmed. Each exception above leaves the block
        // before this line.
        transacao.Confirmar();
    } catch (const EAbortado &) {
        // The log is emptied in each handler: with the whole run undone, a list of skipped
        // processes would suggest that the others had been changed.
        FLog.clear();
        throw;
    } catch (const ERecusa &recusa) {
        FLog.clear();
        // Refusals with these titles carry a message meant for the clerk and pass unchanged. Those
        // with another title are turned into the general failure text.
        if (recusa.Titulo() == TituloValidar || recusa.Titulo() == QStringLiteral("Validar Cancelamento de Processo"))
            throw;
        throw ERecusa(QStringLiteral("Erro"), Falha);
    } catch (const EKoltErro &) {
        FLog.clear();
        throw ERecusa(QStringLiteral("Erro"), Falha);
    }
    return feito ? RetornarMensagem(tmaSucess, acao, lote) : QString();
}

// Returns false when the process does not qualify, and then nothing has been written for it. The
// status rules are checked here again because ValidarAcao does not check the processes of a batch
// one by one.
bool TdmAcoesExecucao::ExecutarScripts(const TProcessoAcao &processo, TTipoAcaoExecucao acao, bool lote,
                                       const TPerguntasAcaoExecucao &perguntas)
{
    switch (acao) {
    case taeCancelarProcesso: return CancelarProcesso(processo, lote);
    case taeSuspenderDebitos:
        if (processo.Status >= 3)
            return false;
        SuspenderOuCancelarDebitos(processo, false);
        return true;
    case taeCancelarDebitos:
        if (processo.Status != 0 && processo.Status != 2)
            return false;
        SuspenderOuCancelarDebitos(processo, true);
        return true;
    case taeReativarDebitos: return ReativarDebitos(processo, perguntas);
    case taeReativarProcesso: return ReativarProcesso(processo, perguntas);
    }
    return false;
}

// Takes the process out of execution: it saves debts, batches and number to the history, then
// removes the batch rows and detaches the debts. The order matters, since the later steps destroy
// what the earlier ones read. ReativarProcesso depends on the history rows written here.
bool TdmAcoesExecucao::CancelarProcesso(const TProcessoAcao &processo, bool lote)
{
    const int id = processo.IdExecucao;
    // Status 2 can be cancelled for both kinds of process. Status 0 is open to non-electronic
    // ones, and to electronic ones only with CANCELET on. Status 1 passes only through AcordoCA.
    const bool permitido = (!processo.Eletronico && (processo.Status == 0 || processo.Status == 2))
                           || (processo.Eletronico && (processo.Status == 2 || (processo.Status == 0 && FCancelarEletronico)))
                           || AcordoCA(processo);
    if (!permitido)
        return false;
    // For a single process ExecutarAcao has already refused this case with a message; in a batch
    // the process is just skipped and logged.
    if (lote
        && Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS where ID_EXECUCAO = :ID and "
                                  "ST_DEPOSITO_JUDICIAL = 1"),
                   id)
               > 0)
        return false;

    const TValoresSQL chave{{QStringLiteral("ID"), id}};
    // The number and year are kept now because the update below clears them, and the change
    // history still needs the old values.
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(QStringLiteral("select STATUS, PR_EXECUCAO, PR_EXECUCAO_ANO from KOLT_EXECUCAO where ID_EXECUCAO = :ID"));
    leitura.Vincular(QStringLiteral("ID"), id);
    leitura.Executar();
    if (!leitura.Proximo())
        throw EKoltErro(QStringLiteral("Processo de execução %1 não encontrado.").arg(id));
    const int statusAnterior = leitura.Valor(0).toInt();
    const QString numero = leitura.Valor(1).toString().trimmed();
    const QString ano = leitura.Valor(2).toString();

    // The batches the process's debts were in, each noted once.
    QSet<int> lotes;
    {
        // Has to run before the batch rows are deleted further down; afterwards there would be
        // nothing left to tell which batches may have become empty.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select distinct Z.ID_LOTE from ZEQ_LOTE_INSCRICOES Z join KOLT_LDIVIDA D on "
                                         "D.D000 = Z.ID_DIVIDA where D.ID_EXECUCAO = :ID"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
        while (consulta.Proximo())
            if (consulta.Valor(0).toInt() != 0)
                lotes.insert(consulta.Valor(0).toInt());
    }
    // One moment serves the history rows and the debt memory, so they can be matched later. The
    // insert takes status and number from KOLT_EXECUCAO and so must precede its update. The left
    // join keeps debts that have no batch, with a null ID_LOTE. For a debt with batch rows 10 and
    // 14, the data of row 14 is stored.
    const QDateTime momento = ServerNow();
    // One history row per debt, with the batch row it had (its latest).
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA, ID_USUARIO, DATA_HISTORICO, "
                               "PR_EXECUCAO, PR_EXECUCAO_ANO, ID_LOTE, DT_PROCESSAMENTO, SEQUENCIA, SEQUENCIA_ANO, "
                               "ST_PROCESSO) select E.ID_EXECUCAO, D.D000, :USUARIO, :MOMENTO, E.PR_EXECUCAO, "
                               "E.PR_EXECUCAO_ANO, Z.ID_LOTE, Z.DT_PROCESSAMENTO, Z.SEQUENCIA, Z.SEQUENCIA_ANO, E.STATUS "
                               "from KOLT_EXECUCAO E join KOLT_LDIVIDA D on D.ID_EXECUCAO = E.ID_EXECUCAO "
                               "left join ZEQ_LOTE_INSCRICOES Z on Z.ID_LOTE_ITENS = (select max(Z2.ID_LOTE_ITENS) "
                               "from ZEQ_LOTE_INSCRICOES Z2 where Z2.ID_DIVIDA = D.D000) where E.ID_EXECUCAO = :ID"),
                {{QStringLiteral("USUARIO"), Info.Codigo_Usuario}, {QStringLiteral("MOMENTO"), momento},
                 {QStringLiteral("ID"), id}});
    {
        // Notes the change of D016 to \"N\" for each debt while the old value can still be read;
        // the update itself is the last step.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select D000, D016 from KOLT_LDIVIDA where ID_EXECUCAO = :ID"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
        while (consulta.Proximo())
            TF_Mem::AdicionarMemoria(MemoriaDivida, consulta.Valor(0).toInt(), QString(), QStringLiteral("N"),
                                     consulta.Valor(1).toString().trimmed(), QStringLiteral("D016"), momento);
    }
    // Setting CANCELAMENTO_MANUAL to 1 marks the cancellation as made by a clerk, so a later
    // reactivation does not ask about an automatic change.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, PR_EXECUCAO = null, PR_EXECUCAO_ANO = null, "
                               "CANCELAMENTO_MANUAL = 1 where ID_EXECUCAO = :ID"),
                chave);
    // Finds the batch rows through the debts' ID_EXECUCAO, so the debts must still be attached to
    // the process.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("delete from ZEQ_LOTE_INSCRICOES where ID_DIVIDA in "
                               "(select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :ID)"),
                chave);
    CriaHistorico(id, QStringLiteral("STATUS"), AcaoCancelamento, QString::number(statusAnterior), QStringLiteral("4"));
    CriaHistorico(id, QStringLiteral("PR_EXECUCAO"), AcaoCancelamento, numero, QString());
    CriaHistorico(id, QStringLiteral("PR_EXECUCAO_ANO"), AcaoCancelamento, ano, QString());
    // Uses the status read at the start, since the row itself already holds 4. Only a process that
    // was at status 2 loses its batch link, parties and petition records.
    if (statusAnterior == 2) {
        // Cleared before the batches are deleted: the delete spares a batch that some process
        // still points to, and this one would otherwise keep its own batch alive.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = null where ID_EXECUCAO = :ID"), chave);
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :ID"), chave);
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID"), chave);
        // A batch goes only when neither a debt nor a process refers to it any more. If batch 7
        // also holds debts of another process, it stays. The same number is bound under three
        // names, one for each place in the statement.
        for (const int lote : lotes)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("delete from ZEQ_LOTE where ID_LOTE = :LOTE and not exists "
                                       "(select 1 from ZEQ_LOTE_INSCRICOES Z where Z.ID_LOTE = :LOTE_ITENS) and not exists "
                                       "(select 1 from KOLT_EXECUCAO E where E.ID_LOTE = :LOTE_EXEC)"),
                        {{QStringLiteral("LOTE"), lote}, {QStringLiteral("LOTE_ITENS"), lote},
                         {QStringLiteral("LOTE_EXEC"), lote}});
    }
    // Last on purpose: the statements above find the debts by ID_EXECUCAO, and after this update
    // they would match none.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D016 = 'N', ID_EXECUCAO = null where ID_EXECUCAO = :ID"), chave);
    return true;
}

// Changes the status of the process and of its debts but, unlike CancelarProcesso, leaves the
// debts attached and the batches alone. ReativarDebitos can therefore find them again by
// ID_EXECUCAO.
void TdmAcoesExecucao::SuspenderOuCancelarDebitos(const TProcessoAcao &processo, bool cancelar)
{
    const int id = processo.IdExecucao;
    const QDateTime momento = ServerNow();
    // Process and debt use different codes for a suspension: 5 on the process and 6 on the debt. A
    // cancellation is 4 on both.
    const QString novo = cancelar ? QStringLiteral("4") : QStringLiteral("5");
    const QString statusDivida = cancelar ? QStringLiteral("4") : QStringLiteral("6");
    // Read before the update, which overwrites it; the test at the end and the change history need
    // the old value.
    const int statusAnterior =
        Inteiro(QStringLiteral("select coalesce(STATUS, 0) from KOLT_EXECUCAO where ID_EXECUCAO = :ID"), id);
    if (cancelar)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, CANCELAMENTO_MANUAL = 1 where ID_EXECUCAO = :ID "
                                   "and coalesce(STATUS, 0) in (0, 2)"),
                    {{QStringLiteral("ID"), id}});
    else
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set STATUS = 5 where ID_EXECUCAO = :ID and "
                                   "coalesce(STATUS, 0) in (0, 1, 2)"),
                    {{QStringLiteral("ID"), id}});
    // Debts at 3, 4 or 6 keep their status, and a null counts as 0. Of debts at 0, 1 and 6, the
    // first two change. The loop and the update share this condition, so a memory record is
    // written for exactly the debts that are updated.
    const QString fora = QStringLiteral("coalesce(D029, 0) not in (3, 4, 6)");
    // Records D029 and D039 before the update below replaces them. Run after it, the condition
    // would no longer match the changed debts.
    for (const TDividaMemoria &divida : DividasDoProcesso(id, fora)) {
        TF_Mem::AdicionarMemoria(MemoriaDivida, divida.Divida, QString(), statusDivida, divida.Status,
                                 QStringLiteral("D029"), momento);
        TF_Mem::AdicionarMemoria(MemoriaDivida, divida.Divida, QString(), TextoMemoria(momento),
                                 TextoMemoria(divida.Data), QStringLiteral("D039"), momento);
    }
    // The second placeholder directly follows :MOMENTO, so its text starts with a comma. For a
    // suspension it is empty and the debts' CANCELAMENTO_MANUAL stays as it is.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D029 = %1, D039 = :MOMENTO%2 where ID_EXECUCAO = :ID and ")
                        .arg(statusDivida, cancelar ? QStringLiteral(", CANCELAMENTO_MANUAL = 1") : QString())
                    + fora,
                {{QStringLiteral("MOMENTO"), momento}, {QStringLiteral("ID"), id}});
    // Repeats the status conditions of the two updates above, so the change history gets a line
    // only when the process row was really changed.
    if (cancelar ? (statusAnterior == 0 || statusAnterior == 2) : statusAnterior < 3)
        CriaHistorico(id, QStringLiteral("STATUS"), cancelar ? AcaoCancelamento : AcaoSuspensao,
                      QString::number(statusAnterior), novo);
}

// Returns cancelled or suspended debts to D029 0 or 1 and then derives the process status from the
// result. It returns false before writing when the status, the choice or the automatic mark rules
// the process out.
bool TdmAcoesExecucao::ReativarDebitos(const TProcessoAcao &processo, const TPerguntasAcaoExecucao &perguntas)
{
    const int id = processo.IdExecucao;
    const bool automatico = AlteradoAutomaticamente(id);
    // Asked at the first automatically changed process of a run, and the answer then holds for the
    // others. With REACANSU on there is no question, because the clerk already chose the kind of
    // debt.
    if (automatico && !FReativaCancSusp && !FCheckEmLote) {
        FCheckEmLote = true;
        FCancelarMesmoComAlteracaoAutomatica =
            perguntas.Perguntar
            && perguntas.Perguntar(
                QStringLiteral("Reativar Débitos"),
                QStringLiteral("Existe(m) Processo(s) de Execução cancelado(s) ou suspenso(s) automaticamente por um "
                               "procedimento do sistema")
                    + CRLF
                    + QStringLiteral("Deseja reativar o(s) processo(s) de execução cancelado(s) ou suspenso(s) "
                                     "automaticamente pelo sistema?")
                    + CRLF
                    + QStringLiteral("Ao negar a reativação, apenas o(s) processo(s) cancelado(s) ou suspenso(s) "
                                     "manualmente será(ão) reativado(s)"));
    }
    if (processo.Status != 4 && processo.Status != 5)
        return false;
    QString filtro = QStringLiteral("(4, 6)");
    if (FReativaCancSusp) {
        // In a batch this is where the choice is tested against each process; one without a debt
        // of the chosen kind is skipped.
        if (FTipoReativacao < 0 || !ValidaReativacao(id, FTipoReativacao))
            return false;
        filtro = FTipoReativacao == 1 ? QStringLiteral("(4)") : FTipoReativacao == 2 ? QStringLiteral("(6)") : filtro;
    } else if (automatico && !FCancelarMesmoComAlteracaoAutomatica) {
        // After a \"no\", processes changed automatically are left alone while those cancelled by
        // hand still go through.
        return false;
    }
    // A debt also needs at least one KOLT_DETALHE row with STATUS 0. The select and the update
    // share the condition, so the memory records match the debts updated.
    const QString condicao = QStringLiteral("D029 in ") + filtro
                             + QStringLiteral(" and exists (select 1 from KOLT_DETALHE T where T.REF_LDIVIDA = "
                                              "KOLT_LDIVIDA.D000 and T.STATUS = 0)");
    const QDateTime momento = ServerNow();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000, D029, D039, coalesce(D012, 0) from KOLT_LDIVIDA where "
                                     "ID_EXECUCAO = :ID and ")
                      + condicao);
    consulta.Vincular(QStringLiteral("ID"), id);
    consulta.Executar();
    while (consulta.Proximo()) {
        const int divida = consulta.Valor(0).toInt();
        // The same rule as the case expression in the update below: D012 above 0 gives 1,
        // otherwise 0. If the two drift apart, the memory would record a status the debt never
        // got.
        const QString novo = consulta.Valor(3).toInt() > 0 ? QStringLiteral("1") : QStringLiteral("0");
        TF_Mem::AdicionarMemoria(MemoriaDivida, divida, QString(), novo, consulta.Valor(1).toString().trimmed(),
                                 QStringLiteral("D029"), momento);
        TF_Mem::AdicionarMemoria(MemoriaDivida, divida, QString(), QString(), TextoMemoria(consulta.Valor(2)),
                                 QStringLiteral("D039"), momento);
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D029 = case when coalesce(D012, 0) > 0 then 1 else 0 end, "
                               "D039 = null where ID_EXECUCAO = :ID and ")
                    + condicao,
                {{QStringLiteral("ID"), id}});
    // Counted after the update and over the whole process, so debts that were already at 0 or 1
    // are included.
    const int abertas =
        Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = :ID and D029 = 0"), id);
    const int emAcordo =
        Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = :ID and D029 = 1"), id);
    // Each updated debt now stands at 0 or 1, so a sum of zero means the update touched none, and
    // returning false leaves nothing half done.
    if (abertas + emAcordo == 0)
        return false;
    // A process without a number goes to 2 whatever its debts are. With a number, one open debt is
    // enough for 0: one open and one in agreement give 0, while none open and two in agreement
    // give 1.
    int novoStatus = processo.SemNumero ? 2 : 0;
    if (novoStatus == 0 && abertas == 0)
        novoStatus = 1;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set STATUS = :STATUS, CANCELAMENTO_MANUAL = 0 where ID_EXECUCAO = :ID"),
                {{QStringLiteral("STATUS"), novoStatus}, {QStringLiteral("ID"), id}});
    CriaHistorico(id, QStringLiteral("STATUS"), AcaoReativacao, QString::number(processo.Status),
                  QString::number(novoStatus));
    return true;
}

// Rebuilds a process from the history rows CancelarProcesso wrote: batch rows, debts, number and
// status, and then deletes those rows. It returns false before writing if the process does not
// qualify.
bool TdmAcoesExecucao::ReativarProcesso(const TProcessoAcao &processo, const TPerguntasAcaoExecucao &perguntas)
{
    const int id = processo.IdExecucao;
    const bool automatico = AlteradoAutomaticamente(id);
    // One question covers the whole run; the answer is kept for the processes that follow.
    if (automatico && !FCheckEmLote) {
        FCheckEmLote = true;
        FCancelarMesmoComAlteracaoAutomatica =
            perguntas.Perguntar
            && perguntas.Perguntar(
                QStringLiteral("Reativação de Processos"),
                QStringLiteral("Existe(m) Processo(s) de Execução cancelado(s) automaticamente por um procedimento do "
                               "sistema")
                    + CRLF
                    + QStringLiteral("Deseja reativar o(s) processo(s) de execução cancelado(s) automaticamente pelo "
                                     "sistema?")
                    + CRLF
                    + QStringLiteral("Ao negar a reativação, apenas o(s) processo(s) cancelado(s) manualmente "
                                     "será(ão) reativado(s)"));
    }
    // The six tests are repeated here because a batch gets no check per process in ValidarAcao,
    // and an earlier process of the same batch may have changed the debts.
    if (processo.Status != 4 || ValidaReativacaoProcesso(id) != 0
        || (automatico && !FCancelarMesmoComAlteracaoAutomatica))
        return false;

    const TValoresSQL chave{{QStringLiteral("ID"), id}};
    // Restores one batch row for each debt that had one, with its old sequence. Debts saved
    // without a batch have a null ID_LOTE and get none. The tests above made sure that the debts
    // are in no other batch.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE, MODULO, ID_DIVIDA, INSCRITO, DT_PROCESSAMENTO, "
                               "CRITICADO, SEQUENCIA, SEQUENCIA_ANO) select H.ID_LOTE, D.D001, H.ID_DIVIDA, 'N', "
                               "H.DT_PROCESSAMENTO, 'N', H.SEQUENCIA, H.SEQUENCIA_ANO from KOLT_EXECUCAO_HISTORICO H "
                               "join KOLT_LDIVIDA D on D.D000 = H.ID_DIVIDA where H.ID_EXECUCAO = :ID and "
                               "H.ID_LOTE is not null"),
                chave);
    const QDateTime momento = ServerNow();
    {
        // Goes through the history rows because the cancelled debts no longer carry the process
        // key. It runs before the update so that the old D016 can be recorded.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select D.D000, D.D016 from KOLT_EXECUCAO_HISTORICO H join KOLT_LDIVIDA D on "
                                         "D.D000 = H.ID_DIVIDA where H.ID_EXECUCAO = :ID"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
        while (consulta.Proximo())
            TF_Mem::AdicionarMemoria(MemoriaDivida, consulta.Valor(0).toInt(), QString(), QStringLiteral("S"),
                                     consulta.Valor(1).toString().trimmed(), QStringLiteral("D016"), momento);
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D016 = 'S', ID_EXECUCAO = :EXECUCAO where D000 in "
                               "(select ID_DIVIDA from KOLT_EXECUCAO_HISTORICO where ID_EXECUCAO = :ID)"),
                {{QStringLiteral("EXECUCAO"), id}, {QStringLiteral("ID"), id}});
    // Read before the history is deleted. The debts were saved from the same process row, so the
    // first one serves for status and number.
    TConsulta historico(AliasPadrao);
    historico.Preparar(QStringLiteral("select ST_PROCESSO, PR_EXECUCAO, PR_EXECUCAO_ANO from KOLT_EXECUCAO_HISTORICO "
                                      "where ID_EXECUCAO = :ID order by ID_DIVIDA"));
    historico.Vincular(QStringLiteral("ID"), id);
    historico.Executar();
    if (!historico.Proximo())
        throw EKoltErro(Falha);
    const int status = historico.Valor(0).toInt();
    // Kept as a variant so that a process that had no number gets null back, and not 0 or an empty
    // text.
    const QVariant numero = historico.Valor(1);
    const QVariant ano = historico.Valor(2);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set STATUS = :STATUS, PR_EXECUCAO = :NUMERO, PR_EXECUCAO_ANO = :ANO, "
                               "CANCELAMENTO_MANUAL = 0 where ID_EXECUCAO = :ID"),
                {{QStringLiteral("STATUS"), status}, {QStringLiteral("NUMERO"), numero}, {QStringLiteral("ANO"), ano},
                 {QStringLiteral("ID"), id}});
    // The rows have been used up. If they stayed, a second cancellation would add new ones beside
    // them, and the next reactivation could restore outdated values or insert batch rows twice.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_EXECUCAO_HISTORICO where ID_EXECUCAO = :ID"), chave);
    // Written from the values read above, since the history rows are already gone. Number and year
    // show an empty old value because the cancellation had cleared them.
    CriaHistorico(id, QStringLiteral("STATUS"), AcaoReativacao, QString::number(processo.Status), QString::number(status));
    CriaHistorico(id, QStringLiteral("PR_EXECUCAO"), AcaoReativacao, QString(), numero.toString().trimmed());
    CriaHistorico(id, QStringLiteral("PR_EXECUCAO_ANO"), AcaoReativacao, QString(), ano.toString());
    return true;
}
