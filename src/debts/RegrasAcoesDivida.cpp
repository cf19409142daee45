/*
 * Decides which debt actions a clerk sees, may use and may carry out. An action maps to a text and
 * an access key; the menu side combines the key with module parameters and the current debt's
 * situation, while the Exigir functions test the key, and the origin parameter where it applies,
 * again when the action runs. The remaining functions check debts before filing, occurrences,
 * settlement and guides. Refusals are thrown as ERecusa with a title and a message for the clerk,
 * so a normal return means the action may go on.
 */
#include "RegrasAcoesDivida.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"

#include <QDateTime>
#include <QTime>

namespace regras_acoes {

// These constants hold the keys that several actions share; a key used by a single action is
// written directly in ChaveAcaoDivida.
const QString ChaveCancelar = QStringLiteral("KOLT_GERE_CADCA");
const QString ChaveSuspender = QStringLiteral("KOLT_GERE_SUDCA");
const QString ChaveNotificar = QStringLiteral("KOLT_GERE_NTFDIV");
const QString ChaveQuitacao = QStringLiteral("KOLT_GERE_QUITPRO");
const QString ChaveOrigem = QStringLiteral("KOLT_GERE_ATORI");
const QString ChaveFracao = QStringLiteral("KOLT_GERE_FRAPAG");
const QString ChaveGuia = QStringLiteral("KOLT_GERE_GUQTDV");
const QString ChavePrescrever = QStringLiteral("KOLT_GERE_PRESCANC");

// A module parameter counts as on only when its text is S after trimming and upper-casing, so " s
// " is on, while an empty text or "1" is off.
bool Sim(const QString &codigo)
{
    return ParametroValor(codigo, Info.Modulo, QStringLiteral("N")).toString().trimmed().toUpper() == u"S";
}

bool FracaoPaga(TAcaoDivida acao)
{
    return acao == TAcaoDivida::RecalcularFracao || acao == TAcaoDivida::RecalcularFracaoFiltradas;
}

// Both the menu state and ExigirAcaoDivida use this test, so the two agree on which actions depend
// on REATORIG.
bool RetornoOrigem(TAcaoDivida acao)
{
    return acao == TAcaoDivida::VoltarOrigem || acao == TAcaoDivida::VoltarOrigemFiltradas;
}

} // namespace regras_acoes

using namespace regras_acoes;

QList<TAcaoDivida> AcoesDoMenuDivida()
{
    QList<TAcaoDivida> acoes;
    // The walk goes by the enumerators' numeric values, so they must stay contiguous, and their
    // declaration order is the order of the list. An action declared outside these two ends would
    // not be listed.
    for (int a = int(TAcaoDivida::Cancelar); a <= int(TAcaoDivida::PrescreverCancelarFiltradas); ++a)
        acoes.append(TAcaoDivida(a));
    return acoes;
}

QString TextoAcaoDivida(TAcaoDivida acao)
{
    // The "&" marks the menu mnemonic; code that uses a text as a message title strips it first.
    // The prescription entries carry only short labels, so the individual and the filtered
    // "Inserir" read the same.
    switch (acao) {
    case TAcaoDivida::Cancelar: return QStringLiteral("Cancelar Dí&vida (o Débito não será mais cobrado)");
    case TAcaoDivida::Reativar: return QStringLiteral("Reativar &Dívida (Reativa a dívida cancelada)");
    case TAcaoDivida::Suspender: return QStringLiteral("&Suspender Dívida");
    case TAcaoDivida::Notificar: return QStringLiteral("Notificar Dívida");
    case TAcaoDivida::QuitarPorProcesso: return QStringLiteral("&Quitação por Processo");
    case TAcaoDivida::ReverterQuitacao: return QStringLiteral("Reverter Quitação por Processo");
    case TAcaoDivida::VoltarOrigem: return QStringLiteral("Voltar ao Módulo de Origem");
    case TAcaoDivida::RecalcularFracao: return QStringLiteral("Recalcular Fração Paga de Dívida");
    case TAcaoDivida::ConsultarInterrupcoes: return QStringLiteral("Consultar Interrupções de Prescrição de Dívida");
    case TAcaoDivida::ConsultarProcesso: return QStringLiteral("Consulta Processo por Inscrição");
    case TAcaoDivida::ConsultarOcorrencias: return QStringLiteral("Consultar Ocorrências");
    case TAcaoDivida::Transferir: return QStringLiteral("Transferir Débitos");
    case TAcaoDivida::GerarGuia: return QStringLiteral("Gerar Guia de Quitação");
    case TAcaoDivida::PrepararLote: return QStringLiteral("Preparar Lote");
    case TAcaoDivida::ConsultarTransferencia: return QStringLiteral("Consultar Transferência de Débito");
    case TAcaoDivida::SimularAcordo: return QStringLiteral("Simulação de Acordo");
    case TAcaoDivida::CancelarFiltradas: return QStringLiteral("Cancelar Dívidas Filtradas");
    case TAcaoDivida::ReativarFiltradas: return QStringLiteral("Reativar Dívidas Filtradas");
    case TAcaoDivida::SuspenderFiltradas: return QStringLiteral("Suspender Dívidas Filtradas");
    case TAcaoDivida::NotificarFiltradas: return QStringLiteral("Notificar Dívidas Filtradas");
    case TAcaoDivida::VoltarOrigemFiltradas: return QStringLiteral("Voltar ao Módulo de Origem as Dívidas Filtradas");
    case TAcaoDivida::RecalcularFracaoFiltradas: return QStringLiteral("Recalcular Fração Paga de Dívidas Filtradas");
    case TAcaoDivida::GerarGuiaFiltradas: return QStringLiteral("Gerar Guia de Quitação para as Dívidas Filtradas");
    case TAcaoDivida::ImprimirGuiaFiltradas:
        return QStringLiteral("Imprimir Guia de Quitação para as Dívidas do Filtradas");
    case TAcaoDivida::PrescreverInserir:
    case TAcaoDivida::PrescreverFiltradasInserir: return QStringLiteral("Inserir");
    case TAcaoDivida::PrescreverRemover:
    case TAcaoDivida::PrescreverFiltradasRemover: return QStringLiteral("Remover");
    case TAcaoDivida::PrescreverCancelar: return QStringLiteral("Individual");
    case TAcaoDivida::PrescreverCancelarFiltradas: return QStringLiteral("Filtradas");
    }
    return QString();
}

QString ChaveAcaoDivida(TAcaoDivida acao)
{
    switch (acao) {
    case TAcaoDivida::Cancelar:
    case TAcaoDivida::CancelarFiltradas: return ChaveCancelar;
    // Reactivation is the one action whose individual and filtered forms ask for different keys.
    case TAcaoDivida::Reativar: return QStringLiteral("KOLT_GERE_REDCA");
    case TAcaoDivida::ReativarFiltradas: return QStringLiteral("KOLT_GERE_REDAL");
    case TAcaoDivida::Suspender:
    case TAcaoDivida::SuspenderFiltradas: return ChaveSuspender;
    case TAcaoDivida::Notificar:
    case TAcaoDivida::NotificarFiltradas: return ChaveNotificar;
    case TAcaoDivida::QuitarPorProcesso:
    case TAcaoDivida::ReverterQuitacao: return ChaveQuitacao;
    case TAcaoDivida::VoltarOrigem:
    case TAcaoDivida::VoltarOrigemFiltradas: return ChaveOrigem;
    case TAcaoDivida::RecalcularFracao:
    case TAcaoDivida::RecalcularFracaoFiltradas: return ChaveFracao;
    case TAcaoDivida::Transferir: return QStringLiteral("KOLT_GERE_TRDCA");
    case TAcaoDivida::GerarGuia:
    case TAcaoDivida::GerarGuiaFiltradas:
    case TAcaoDivida::ImprimirGuiaFiltradas: return ChaveGuia;
    case TAcaoDivida::PrepararLote: return QStringLiteral("KOLT_GERE_EXCAO");
    case TAcaoDivida::SimularAcordo: return QStringLiteral("KOLT_GERA_SIMDA");
    case TAcaoDivida::PrescreverInserir:
    case TAcaoDivida::PrescreverRemover:
    case TAcaoDivida::PrescreverFiltradasInserir:
    case TAcaoDivida::PrescreverFiltradasRemover:
    case TAcaoDivida::PrescreverCancelar:
    case TAcaoDivida::PrescreverCancelarFiltradas: return ChavePrescrever;
    // An empty key means that no right is demanded. A new action therefore needs its own case
    // above if it is to be restricted, since falling out of the switch gives an empty key too.
    case TAcaoDivida::ConsultarInterrupcoes:
    case TAcaoDivida::ConsultarProcesso:
    case TAcaoDivida::ConsultarOcorrencias:
    case TAcaoDivida::ConsultarTransferencia: return QString();
    }
    return QString();
}

TParametrosAcoesDivida TParametrosAcoesDivida::Ler()
{
    TParametrosAcoesDivida p;
    p.RetornoOrigem = Sim(QStringLiteral("REATORIG"));
    p.TransferirEmExecucao = Sim(QStringLiteral("TRADEBEX"));
    p.AlteraDividaEmExecucao = Sim(QStringLiteral("ACOREXDA"));
    p.PermiteSuspenderExec = Sim(QStringLiteral("SUSEXEC"));
    return p;
}

// The right is asked through the direito callback, so the caller decides how keys are looked up.
// The steps only narrow what the key granted: none of them enables an action again.
TEstadoAcaoDivida EstadoAcaoDivida(TAcaoDivida acao, const TDireitoAcao &direito, const TParametrosAcoesDivida &p,
                                   const TSituacaoAcoesDivida &s)
{
    TEstadoAcaoDivida estado;
    const QString chave = ChaveAcaoDivida(acao);
    estado.Habilitada = chave.isEmpty() || direito(chave);
    if (RetornoOrigem(acao))
        estado.Visivel = p.RetornoOrigem;
    if (acao == TAcaoDivida::PrepararLote)
        estado.Visivel = s.Variante != TVarianteCadastroDivida::Compacto;
    // The paid fraction follows the cursor: only an open debt, not in edit,
    // for a clerk who may also start agreements.
    if (FracaoPaga(acao))
        estado.Habilitada = estado.Habilitada && s.TemDivida && !s.Editando && s.Status == 0
                            && direito(QStringLiteral("KOLT_GERE_PFORM"));
    // This must come after the other rules, so that a hidden action ends up disabled even when the
    // clerk holds its key.
    if (!estado.Visivel)
        estado.Habilitada = false;
    return estado;
}

void ExigirChaveAcaoDivida(TAcaoDivida acao)
{
    const QString chave = ChaveAcaoDivida(acao);
    if (!chave.isEmpty() && !Acessos().Conferir(chave))
        throw ERecusa(QString(TextoAcaoDivida(acao)).remove(u'&'),
                      QStringLiteral("Usuário sem permissão para esta operação."));
}

// The key is tested first, and the parameters are read only for the two return-to-origin actions.
// The debt's own state plays no part here; callers such as TPrescricaoDivida check it afterwards.
void ExigirAcaoDivida(TAcaoDivida acao)
{
    ExigirChaveAcaoDivida(acao);
    if (RetornoOrigem(acao) && !TParametrosAcoesDivida::Ler().RetornoOrigem)
        throw ERecusa(QString(TextoAcaoDivida(acao)).remove(u'&'),
                      QStringLiteral("Usuário sem permissão para esta operação."));
}

bool SuspendeDividaEmExecucao(bool lote, const TParametrosAcoesDivida &p)
{
    // A batch needs ACOREXDA as well as SUSEXEC, a single debt only SUSEXEC. With SUSEXEC on and
    // ACOREXDA off, one filed debt can be suspended but a filtered walk cannot include it.
    return lote ? p.AlteraDividaEmExecucao && p.PermiteSuspenderExec : p.PermiteSuspenderExec;
}

QList<int> DividasParaAjuizar(const QList<TDividaAcao> &dividas)
{
    QList<int> ajuizar;
    for (const TDividaAcao &divida : dividas) {
        // Debts that do not qualify are dropped without a message; the refusal comes only when
        // none is left. Of three debts with status and filing 0/N, 0/S and 1/N, just the first is
        // returned.
        if (divida.Status == 0 && divida.Ajuizamento == u"N")
            ajuizar.append(divida.Divida);
    }
    if (ajuizar.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("Apenas Inscrições não ajuizadas e com Situação \"Em Aberto\" pode ser Ajuizadas"));
    return ajuizar;
}

void ConferirOcorrenciasDivida(const TDividaAcao &divida)
{
    const QString titulo = QStringLiteral("Consultar Ocorrências");
    if (divida.Divida <= 0)
        throw ERecusa(titulo, QStringLiteral("Não há dívida selecionada para consultar ocorrências."));
    if (divida.Modulo != u"IPTU" && divida.Modulo != u"PONF" && divida.Modulo != u"ZOC")
        throw ERecusa(titulo, QStringLiteral("Origem da dívida não tem ocorrência."));
}

QDate DataLeilaoDivida(int divida)
{
    // The inner join gives no row for a debt without an execution. A null result becomes an
    // invalid QDate, which ConferirLimiteQuitacao takes as no deadline.
    const QVariant leilao = ValorUnicoSQL(AliasPadrao,
                                          QStringLiteral("select e.DT_LEILAO from KOLT_LDIVIDA d join KOLT_EXECUCAO e "
                                                         "on e.ID_EXECUCAO = d.ID_EXECUCAO where d.D000 = :D000"),
                                          {{QStringLiteral("D000"), divida}});
    return ValorNulo(leilao) ? QDate() : leilao.toDateTime().date();
}

void ConferirLimiteQuitacao(const QDate &dataLeilao, const QDate &hoje)
{
    const int dias = TParametrosDividas::Ler().QuitacaoLeilao;
    // Either an invalid auction date or the value -1 turns the deadline off. Zero does not: it
    // allows settlement up to the auction day itself.
    if (dataLeilao.isValid() && dias != -1) {
        const QDate ultimo = dataLeilao.addDays(-dias);
        // The last day is still accepted. With an auction on the 20th and 5 days, ultimo is the
        // 15th: settling on the 15th passes and on the 16th is refused.
        if (hoje > ultimo) {
            const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
            throw ERecusa(QStringLiteral("Atenção!"),
                          QStringLiteral("A Quitação não pode ser realizada, pois a data limite era %1, %2 dias antes "
                                         "da data do Leilão: %3.")
                              .arg(QDateTime(ultimo, QTime(0, 0)).toString(formato))
                              .arg(dias)
                              .arg(QDateTime(dataLeilao, QTime(0, 0)).toString(formato)));
        }
    }
}

void ConferirGuiaDivida(const TDividaAcao &divida, const QDate &dataLeilao, const QDate &hoje,
                        const TParametrosCadastroDivida &p)
{
    // The deadline comes first, so a debt that is past it and also not permitted is refused with
    // the deadline message.
    ConferirLimiteQuitacao(dataLeilao, hoje);
    // The status is tested only for a debt not filed (N), which must be open. For P and S the
    // matching parameter alone decides, whatever the status; any other filing value is refused.
    const bool permitida = (divida.Ajuizamento == u"N" && divida.Status == 0)
                           || (divida.Ajuizamento == u"P" && p.AcordoEmAjuizamento)
                           || (divida.Ajuizamento == u"S" && p.AlteraDividaEmExecucao);
    if (!permitida)
        throw ERecusa(QStringLiteral("Validar Geração de Guia"),
                      QStringLiteral("Não é possível gerar guia de quitação para a dívida selecionada."));
}
