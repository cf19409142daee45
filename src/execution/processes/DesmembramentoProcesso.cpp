/*
 * Splits one execution process into one new process per debt, inside a single transaction.
 * Desmembrar locks and checks the process, gives it status 6, locks its debts and, unless a
 * parameter turns it off, obtains an occurrence to record. It then creates the processes, moves
 * the debts to them, and inserts the expenses last, through the debt-to-process map built on the
 * way. Validar and ValidarVara make the same checks without taking the lock first, so their answer
 * can be out of date when Desmembrar runs.
 */
#include "DesmembramentoProcesso.h"

#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "Parametros.h"
#include "ProcessoOcorrencia.h"

#include <QHash>
#include <QVariant>

namespace {

const QString desm_Titulo = QStringLiteral("Desmembrar Processo");

// A copy of the process row as desm_Ler found it. Later updates do not reach it, so Status still
// holds the old value after the row is set to 6. Mestre and Carne stay QVariant so that a null can
// be passed on as null to the new rows.
struct TProcessoDesmembrar
{
    int Status = 0;
    bool Eletronico = false;
    QString Numero;
    QString Ano;
    QString Vara;
    QVariant Mestre;
    QVariant Carne;
    int Dividas = 0;

    // Number "123" and year "2010" give "123/2010"; without a year the number stands alone.
    QString Processo() const { return Ano.isEmpty() ? Numero : Numero + QStringLiteral("/") + Ano; }
};

TProcessoDesmembrar desm_Ler(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select E.STATUS, E.ELETRONICO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.ID_VARA, E.ID_MESTRE, E.ID_CARNE,\n"
        "  (select count(*) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO)\n"
        "from KOLT_EXECUCAO E where E.ID_EXECUCAO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(desm_Titulo, QStringLiteral("Processo de execução %1 não encontrado.").arg(idExecucao));
    TProcessoDesmembrar p;
    p.Status = consulta.Valor(0).toInt();
    p.Eletronico = consulta.Valor(1).toInt() == 1;
    p.Numero = consulta.Valor(2).toString().trimmed();
    // A null year or court is kept as an empty text, because Processo() and desm_ValidarVara
    // decide by isEmpty().
    p.Ano = consulta.Valor(3).isNull() ? QString() : consulta.Valor(3).toString();
    p.Vara = consulta.Valor(4).isNull() ? QString() : consulta.Valor(4).toString();
    p.Mestre = consulta.Valor(5);
    p.Carne = consulta.Valor(6);
    p.Dividas = consulta.Valor(7).toInt();
    return p;
}

void desm_Validar(const TProcessoDesmembrar &p)
{
    // Only 0 and 2 pass. Status 6, which Desmembrar itself sets, is therefore refused, so a
    // process already split cannot be split again.
    if (p.Status != 0 && p.Status != 2)
        throw ERecusa(QStringLiteral("Aviso"),
                      QStringLiteral("Só é possível Desmembrar os Processos com Status \"Em Aberto\", \"Em Ajuizamento\" "
                                     "ou \"Ajuizado Sem Processo\"!"));
    if (p.Eletronico)
        throw ERecusa(desm_Titulo, QStringLiteral("Processo Eletrônico não pode ser desmembrado."));
    if (p.Dividas <= 1)
        throw ERecusa(desm_Titulo, QStringLiteral("Não há dívidas suficientes para o desmembramento."));
}

void desm_ValidarVara(const TProcessoDesmembrar &p)
{
    // The court is demanded only when number and year are both filled: "123" of "2010" without a
    // court is refused, while a process with no number yet passes.
    if (!p.Numero.isEmpty() && !p.Ano.isEmpty() && p.Vara.isEmpty())
        throw ERecusa(QStringLiteral("Atenção"),
                      QStringLiteral("Processos com Nº do processo definido precisam ter a vara definida para poder ser "
                                     "desmembrado"));
}

// The process status a debt's status gives its new process.
int desm_StatusNovo(int statusDivida)
{
    // The two tables use different codes for some states: a debt in 5 gives a process in 4, 2
    // gives 0 and 6 gives 5. Any other code passes unchanged, so 1 stays 1.
    switch (statusDivida) {
    case 5: return 4;
    case 2: return 0;
    case 6: return 5;
    default: return statusDivida;
    }
}

// Filled by position in desm_Dividas, so the field order must follow the indexes used there. The
// values stay QVariant and go to the insert as they were read.
struct TDividaSeparada
{
    int Divida = 0;
    int Status = 0;
    QVariant Carne;
    QVariant Multa, Juros, Correcao, Valor;
};

// The process's debts, each locked as it is read: its status and values
// go to its new process as they stand.
QList<TDividaSeparada> desm_Dividas(int idExecucao)
{
    // This first read takes only the keys, in ascending order. That order also decides which debt
    // gets the lower process key and sub-execution number in Desmembrar.
    const QList<int> chaves = InteirosSQL(
        AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :ID order by D000"),
        {{QStringLiteral("ID"), idExecucao}});
    QList<TDividaSeparada> dividas;
    for (const int chave : chaves) {
        // ID_EXECUCAO is read again with the lock because the key list was read before it and may
        // already be out of date.
        const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                       {QStringLiteral("D029"), QStringLiteral("D012"), QStringLiteral("D034"),
                                        QStringLiteral("D035"), QStringLiteral("D036"), QStringLiteral("D010"),
                                        QStringLiteral("ID_EXECUCAO")},
                                       {{QStringLiteral("D000"), chave}});
        // One another clerk moved to another process meanwhile stays there.
        if (!linha || linha->at(6).toInt() != idExecucao)
            continue;
        dividas.append({chave, linha->at(0).toInt(), linha->at(1), linha->at(2), linha->at(3), linha->at(4), linha->at(5)});
    }
    return dividas;
}

} // namespace

void TDesmembramentoProcesso::Validar() const
{
    desm_Validar(desm_Ler(FIdExecucao));
}

void TDesmembramentoProcesso::ValidarVara() const
{
    desm_ValidarVara(desm_Ler(FIdExecucao));
}

TResultadoDesmembramento TDesmembramentoProcesso::Desmembrar(const QList<TLinhaDesmembrada> &despesas,
                                                            const TInformarProcesso &informarProcesso)
{
    TResultadoDesmembramento resultado;
    TTransacao transacao(AliasPadrao);
    // The process is locked before it is read and checked: another clerk's
    // change of its status waits for this unit instead of being overwritten.
    TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), {QStringLiteral("STATUS")},
                {{QStringLiteral("ID_EXECUCAO"), FIdExecucao}});
    // These checks repeat Validar and ValidarVara on purpose: only what is read after the lock can
    // be relied on for the rest of the unit.
    const TProcessoDesmembrar antigo = desm_Ler(FIdExecucao);
    desm_Validar(antigo);
    desm_ValidarVara(antigo);

    // Numbering continues after the value returned for this number, year and court: if it is 3,
    // three debts receive 4, 5 and 6, and UltimaSubExecucao ends as 6.
    int subExecucao = RetornaSubExecucaoTravada(antigo.Numero, antigo.Ano, antigo.Vara) + 1;
    // The history takes the old status from the copy in antigo, which the update below does not
    // alter.
    CriaHistorico(FIdExecucao, QStringLiteral("STATUS"), desm_Titulo, QString::number(antigo.Status),
                  QStringLiteral("6"));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = 6 where ID_EXECUCAO = :ID"),
                {{QStringLiteral("ID"), FIdExecucao}});
    const QList<TDividaSeparada> dividas = desm_Dividas(FIdExecucao);

    // The occurrence is asked for unless PROCDESM is 1; the default "0" asks. This comes before
    // the keys are drawn, so the table locks taken for them are not held while an answer is
    // awaited.
    const bool perguntar = ParametroValor(QStringLiteral("PROCDESM"), Info.Modulo, QStringLiteral("0")).toInt() != 1;
    TInfoOcorrencia ocorrencia;
    if (perguntar) {
        const QString historico = QStringLiteral("Dívida Desmembrada do Processo de Execução ") + antigo.Processo();
        // A caller that supplies informarProcesso answers in place of PegarProcesso; both get the
        // same code and history text.
        ocorrencia = informarProcesso ? informarProcesso(141, historico)
                                      : PegarProcesso(true, 141, historico, nullptr);
        // Leaving here, or below when GravarProcesso returns 0, skips Confirmar: the status 6 and
        // its history are not committed, and Feito is not set.
        if (!ocorrencia.Confirmado)
            return resultado;
        // Set again after the answer, so the occurrence is recorded under 141 whatever code came
        // back in it.
        ocorrencia.CodSis = 141;
        if (GravarProcesso(Info.Modulo, FIdExecucao, ocorrencia, QString(), true) == 0)
            return resultado;
    }

    // The keys are drawn once under the tables' locks, held to the commit.
    int proximoProcesso = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"),
                                               QStringLiteral("ID_EXECUCAO"), false, QString());
    // A process that is its own master gives way to new ones that are each their own master.
    // Otherwise they all keep the old master, null included.
    const bool mestreProprio = antigo.Mestre.toInt() == FIdExecucao;
    QHash<int, int> processoDaDivida;
    for (const TDividaSeparada &divida : dividas) {
        const int novo = proximoProcesso++;
        // The new row is copied from the old one except for what belongs to the debt: the filed
        // values, the status, the carnê, the sub-execution and the master. STATUS has to be bound,
        // since the old row already holds 6. A debt in status 1 brings its own carnê (D012); the
        // others take the old process's.
        ExecutarSQL(
            AliasPadrao,
            QStringLiteral(
                "insert into KOLT_EXECUCAO (ID_EXECUCAO, DT_ENVIO_FORUM, DT_RETORNO_FORUM, PR_EXECUCAO, PR_EXECUCAO_ANO,\n"
                "  ID_VARA, ID_PROCURADOR, FORMA_INSCRICAO, ID_LOTE, DT_ATUALIZACAO_CALCULO, SEQUENCIA, SEQUENCIA_ANO,\n"
                "  PT_FORUM, PT_FORUM_ANO, FRACAO_HONO, FRACAO_GARE, CANCELAMENTO_MANUAL, HONORARIO_PAGO, GARE_PAGO,\n"
                "  VL_AJUIZADO, VL_AJUIZADO_MULTA, VL_AJUIZADO_JUROS, VL_AJUIZADO_CORRECAO, STATUS, ID_CARNE,\n"
                "  PR_SUBEXECUCAO, ID_MESTRE)\n"
                "select :NOVO, DT_ENVIO_FORUM, DT_RETORNO_FORUM, PR_EXECUCAO, PR_EXECUCAO_ANO,\n"
                "  ID_VARA, ID_PROCURADOR, FORMA_INSCRICAO, ID_LOTE, DT_ATUALIZACAO_CALCULO, SEQUENCIA, SEQUENCIA_ANO,\n"
                "  PT_FORUM, PT_FORUM_ANO, FRACAO_HONO, FRACAO_GARE, CANCELAMENTO_MANUAL, HONORARIO_PAGO, GARE_PAGO,\n"
                "  :VALOR, :MULTA, :JUROS, :CORRECAO, :STATUS, :CARNE, :SUBEXECUCAO, :MESTRE\n"
                "from KOLT_EXECUCAO where ID_EXECUCAO = :ANTIGO"),
            {{QStringLiteral("NOVO"), novo},
             {QStringLiteral("VALOR"), divida.Valor},
             {QStringLiteral("MULTA"), divida.Multa},
             {QStringLiteral("JUROS"), divida.Juros},
             {QStringLiteral("CORRECAO"), divida.Correcao},
             {QStringLiteral("STATUS"), desm_StatusNovo(divida.Status)},
             {QStringLiteral("CARNE"), divida.Status == 1 ? divida.Carne : antigo.Carne},
             {QStringLiteral("SUBEXECUCAO"), subExecucao},
             {QStringLiteral("MESTRE"), mestreProprio ? QVariant(novo) : antigo.Mestre},
             {QStringLiteral("ANTIGO"), FIdExecucao}});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = :NOVO where D000 = :DIVIDA"),
                    {{QStringLiteral("NOVO"), novo}, {QStringLiteral("DIVIDA"), divida.Divida}});
        // The agreement history follows the debt, but only its entries under the old process;
        // those recorded under another process stay where they are.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_ACORDOS_HISTORICO set ID_EXECUCAO = :NOVO\n"
                                   "where REF_DIVIDA = :DIVIDA and ID_EXECUCAO = :ANTIGO"),
                    {{QStringLiteral("NOVO"), novo},
                     {QStringLiteral("DIVIDA"), divida.Divida},
                     {QStringLiteral("ANTIGO"), FIdExecucao}});
        // The occurrence already recorded on the old process is repeated on each new one, without
        // asking again.
        if (perguntar)
            GravarProcesso(Info.Modulo, novo, ocorrencia, QString(), false);
        // The expenses below know only their debt; this map is how they find its new process.
        processoDaDivida.insert(divida.Divida, novo);
        resultado.Processos.append(novo);
        resultado.UltimaSubExecucao = subExecucao;
        ++subExecucao;
    }

    // Without expenses no key is drawn, so the expense table is not locked for nothing.
    int proximaDespesa = despesas.isEmpty() ? 0
                                            : ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                                                                   QStringLiteral("ID_TRAMITACAO"), false, QString());
    for (const TLinhaDesmembrada &linha : despesas) {
        const auto processo = processoDaDivida.constFind(linha.IdDivida);
        // Reached when an expense names a debt that desm_Dividas did not return, for instance one
        // moved to another process after the choice was made. Throwing before Confirmar keeps a
        // split from being committed without that expense.
        if (processo == processoDaDivida.constEnd())
            throw EKoltErro(QStringLiteral("A dívida %1 não pertence ao processo desmembrado.").arg(linha.IdDivida));
        // The key comes from proximaDespesa; the running number in linha.IdTramitacao only counts
        // rows within the list and is not used.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, "
                                   "ID_MOTIVO_TRAMITACAO, ID_USUARIO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, FRACAO_PAGA)\n"
                                   "values (:ID, :EXECUCAO, :MOTIVO, :USUARIO, :DATA, :VALOR, :COMPLEMENTO, :OBS, :FRACAO)"),
                    {{QStringLiteral("ID"), proximaDespesa++},
                     {QStringLiteral("EXECUCAO"), processo.value()},
                     {QStringLiteral("MOTIVO"), linha.IdMotivoTramitacao},
                     {QStringLiteral("USUARIO"), linha.IdUsuario},
                     {QStringLiteral("DATA"), linha.Lancamento},
                     {QStringLiteral("VALOR"), linha.Valor},
                     {QStringLiteral("COMPLEMENTO"), TextoOuNulo(linha.Complemento)},
                     {QStringLiteral("OBS"), TextoOuNulo(linha.Obs)},
                     {QStringLiteral("FRACAO"), linha.FracaoPaga}});
    }

    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_PROEX"),
                            QStringLiteral("Desmembrou o Processo nº %1 em %2 execuções |ID_Execucao: %3 (Processo de "
                                           "Execução)")
                                .arg(antigo.Processo())
                                .arg(resultado.UltimaSubExecucao)
                                .arg(FIdExecucao));
    transacao.Confirmar();
    // Set only once Confirmar has returned. Processos can be trusted as the list of created
    // processes only when this is true.
    resultado.Feito = true;
    return resultado;
}
