/*
 * Feeds the judicial deposit list of a set of execution processes and guards the actions on it.
 * The constructor sorts the processes and prepares three linked data sets; Abrir then builds the
 * deposit query and opens the master before its two details. The Conferir methods throw ERecusa
 * when an action is not allowed and change nothing, so a caller runs them before creating or
 * inactivating a deposit. Inativar commits its changes and goes through Recarregar, which
 * refreshes the process data and reopens the list with the last filter used.
 */
#include "ListaDepositosJudiciais.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Ocorrencia.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

const QString ldj_TituloNovo = QStringLiteral("Novo Depósito");
const QString ldj_TituloAviso = QStringLiteral("Aviso");

// "coluna in (:P0, :P1, ...)" for the processes, with their values.
std::pair<QString, TValoresSQL> ldj_Processos(const QString &coluna, const QList<TProcessoDepositoJudicial> &processos)
{
    QVariantList chaves;
    for (const TProcessoDepositoJudicial &processo : processos)
        chaves.append(processo.idProcExecucao);
    TValoresSQL valores;
    // CondicaoEmLista fills valores as an output argument while it returns the text, so the two
    // belong together: whoever uses the condition must also bind these values. The "P" prefix
    // keeps the generated names apart from others in the same query, such as INATIVOS.
    const QString condicao = CondicaoEmLista(coluna, chaves, QStringLiteral("P"), valores);
    return {condicao, valores};
}

TCampo ldj_Valor(const QString &nome, const QString &rotulo, const QString &formato = QStringLiteral(",0.00"))
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo, true, 0, 12);
    campo.FormatoExibicao = formato;
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

TCampo ldj_Data(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::QDateTime, rotulo, true, 0, 12);
    campo.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
    return campo;
}

} // namespace

// A null status converts to 0 and so reads "Inativo"; a code outside 0 to 2 gives an empty text.
QString TextoSituacaoDeposito(const QVariant &status)
{
    switch (status.toInt()) {
    case 0: return QStringLiteral("Inativo");
    case 1: return QStringLiteral("Ativo");
    case 2: return QStringLiteral("Pendente");
    default: return QString();
    }
}

// As with the status, a null kind converts to 0 and reads "Dívida", while an unknown code shows
// nothing.
QString TextoTipoMovimento(const QVariant &tipo)
{
    switch (tipo.toInt()) {
    case 0: return QStringLiteral("Dívida");
    case 1: return QStringLiteral("Honorários");
    case 2: return QStringLiteral("Tramitações");
    case 3: return QStringLiteral("Rendimentos");
    default: return QString();
    }
}

TListaDepositosJudiciais::TListaDepositosJudiciais(QList<TProcessoDepositoJudicial> processos, bool penhora)
    : FProcessos(std::move(processos))
    , FPenhora(penhora)
{
    // The order matters beyond display: ConferirInativar looks at the first process, which is
    // therefore the one with the lowest key, and ListaProcessos writes the keys in this order.
    std::sort(FProcessos.begin(), FProcessos.end(),
              [](const TProcessoDepositoJudicial &a, const TProcessoDepositoJudicial &b) {
                  return a.idProcExecucao < b.idProcExecucao;
              });
    Preparar();
}

// Called once, by the constructor. The details get their fixed SQL here, but Depositos gets only
// its columns, because its query depends on the number of processes and on FPenhora and is written
// by Abrir.
void TListaDepositosJudiciais::Preparar()
{
    Depositos.AdicionarCampo(NovoCampo(QStringLiteral("ID_DEPOSITO_JUDICIAL"), QMetaType::Int, QStringLiteral("Nº"), false));
    Depositos.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("Processo"), false));
    Depositos.AdicionarCampo(ldj_Data(QStringLiteral("DT_DEPOSITO_JUDICIAL"), QStringLiteral("Data")));
    Depositos.AdicionarCampo(ldj_Valor(QStringLiteral("VL_DEPOSITO_JUDICIAL"), QStringLiteral("Valor")));
    TCampo situacao = NovoCampo(QStringLiteral("ST_DEPOSITO_JUDICIAL"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 10);
    // Only the displayed text is translated; the field keeps the numeric code, which
    // ConferirInativar compares with 0.
    situacao.TextoExibicao = TextoSituacaoDeposito;
    Depositos.AdicionarCampo(situacao);
    Depositos.AdicionarCampo(NovoCampo(QStringLiteral("NUMGUIA"), QMetaType::Int, QStringLiteral("Guia"), true, 0, 10));
    Depositos.AdicionarCampo(ldj_Data(QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")));
    Depositos.AdicionarCampo(NovoCampo(QStringLiteral("OBS_DEPOSITO"), QMetaType::QString, QStringLiteral("Observações"), false));
    Depositos.AdicionarCampo(NovoCampo(QStringLiteral("ID_OCORRENCIA"), QMetaType::Int, QStringLiteral("Ocorrência"), false));
    Depositos.AdicionarCampo(NovoCampo(QStringLiteral("ID_DEPOSITO_MESTRE"), QMetaType::Int, QStringLiteral("Mestre"), false));

    Movimentos.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Conta"), true, 40, 30));
    Movimentos.AdicionarCampo(ldj_Valor(QStringLiteral("VL_CONTA"), QStringLiteral("Valor"), QStringLiteral("R$ ,0.00")));
    TCampo tipo = NovoCampo(QStringLiteral("TP_LANCAMENTO"), QMetaType::Int, QStringLiteral("Tipo"), true, 0, 14);
    tipo.TextoExibicao = TextoTipoMovimento;
    Movimentos.AdicionarCampo(tipo);
    // The left join keeps a movement whose account is not in the chart of accounts; coalesce then
    // shows the account number in place of the description.
    Movimentos.DefinirSQL(QStringLiteral(
        "select coalesce(P.DESCRICAO, cast(M.ID_CONTA as varchar(10))) as DESCRICAO, M.VL_CONTA, M.TP_LANCAMENTO "
        "from KOLT_DEPOSITOS_JUDICIAIS_MOV M "
        "left join ZEQ_PLANO_CONTAS P on P.MODULO = 'KOLT' and P.CONTA = M.ID_CONTA and P.COMPETENCIA = '' "
        "where M.ID_DEPOSITO_JUDICIAL = :ID_DEPOSITO_JUDICIAL order by M.TP_LANCAMENTO, M.ID_CONTA"));
    // The :ID_DEPOSITO_JUDICIAL of the query is not bound in this class; it bears the name of a
    // Depositos column and is left to the master link.
    Movimentos.DefinirMestre(&Depositos);

    Dividas.AdicionarCampo(NovoCampo(QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("Ref° Dívida"), true, 0, 9));
    Dividas.AdicionarCampo(ldj_Valor(QStringLiteral("VALOR_DIVIDA"), QStringLiteral("Valor da Dívida")));
    Dividas.AdicionarCampo(ldj_Valor(QStringLiteral("VALOR_PAGO"), QStringLiteral("Valor Pago")));
    Dividas.AdicionarCampo(NovoCampo(QStringLiteral("QUITADA"), QMetaType::QString, QStringLiteral("Quitada"), true, 3, 6));
    // Only a deposit with status 1 lists debts, so a pending or inactive one shows an empty grid.
    // QUITADA needs exact equality: 100.00 owed and 99.99 paid gives "Não", and so does a null on
    // either side.
    Dividas.DefinirSQL(QStringLiteral(
        "select F.ID_DIVIDA, F.VALOR_DIVIDA, F.VALOR_PAGO, "
        "case when F.VALOR_DIVIDA = F.VALOR_PAGO then 'Sim' else 'Não' end as QUITADA "
        "from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F join KOLT_DEPOSITOS_JUDICIAIS D "
        "on D.ID_DEPOSITO_JUDICIAL = F.ID_DEPOSITO_JUDICIAL "
        "where F.ID_DEPOSITO_JUDICIAL = :ID_DEPOSITO_JUDICIAL and D.ST_DEPOSITO_JUDICIAL = 1 order by F.ID_DIVIDA"));
    Dividas.DefinirMestre(&Depositos);
}

void TListaDepositosJudiciais::Abrir(bool inativos)
{
    // Kept so that Recarregar can reopen the list with the same choice.
    FInativos = inativos;
    const auto [lista, valores] = ldj_Processos(QStringLiteral("D.ID_EXECUCAO"), FProcessos);
    // A deposit is paired with its highest guide whose status is not 6. One with guides 50 (status
    // 6) and 51 (status 1) shows 51; one with only guide 50 leaves the list, because it has guide
    // rows but no match in G; one that never had a guide stays, with NUMGUIA null. The second half
    // of the G condition is what keeps that last case.
    Depositos.DefinirSQL(
        QStringLiteral("select D.ID_DEPOSITO_JUDICIAL, D.ID_EXECUCAO, D.DT_DEPOSITO_JUDICIAL, D.VL_DEPOSITO_JUDICIAL, "
                       "D.ST_DEPOSITO_JUDICIAL, G.REFERENCIAL as NUMGUIA, G.VENCIMENTO, D.OBS_DEPOSITO, D.ID_OCORRENCIA, "
                       "D.ID_DEPOSITO_MESTRE from KOLT_DEPOSITOS_JUDICIAIS D "
                       "left join ZEQ_LOTE_PARCELAS G on G.REFERENCIAL = (select max(T.REF_LOTE) "
                       "from ZEQ_LOTE_PARCELAS_DET T join ZEQ_LOTE_PARCELAS X on X.REFERENCIAL = T.REF_LOTE "
                       "where T.TIPO = 2 and T.REF_ORIGEM = D.ID_DEPOSITO_JUDICIAL and X.STATUS <> 6) "
                       "where %1 and D.ID_PENHORA is %2 "
                       "and (G.REFERENCIAL is not null or not exists (select 1 from ZEQ_LOTE_PARCELAS_DET T "
                       "where T.TIPO = 2 and T.REF_ORIGEM = D.ID_DEPOSITO_JUDICIAL)) "
                       "and (:INATIVOS = 1 or D.ST_DEPOSITO_JUDICIAL <> 0) "
                       "order by D.ID_EXECUCAO, D.DT_DEPOSITO_JUDICIAL, D.ID_DEPOSITO_JUDICIAL")
            .arg(lista, FPenhora ? QStringLiteral("not null") : QStringLiteral("null")));
    for (const auto &[nome, valor] : valores)
        Depositos.DefinirParametro(nome, valor);
    // With 1 the status test is bypassed; with 0 the deposits of status 0 are left out.
    Depositos.DefinirParametro(QStringLiteral("INATIVOS"), inativos ? 1 : 0);
    // The master opens first because the details take their key from its current row.
    Depositos.Abrir();
    Movimentos.Abrir();
    Dividas.Abrir();
}

void TListaDepositosJudiciais::ConferirNovo() const
{
    // These two checks throw at the first process that fails, while the access and auction
    // problems further down are gathered and reported together.
    for (const TProcessoDepositoJudicial &p : FProcessos) {
        if (p.stProcExecucao != 0)
            throw ERecusa(ldj_TituloNovo, QStringLiteral("Só é possível o lançamento de Depósitos Judiciais para Processos de "
                                                         "Execução com situação de Em Aberto"));
        const int abertas =
            ValorUnicoSQL(AliasPadrao,
                          QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO and D029 = 0"),
                          {{QStringLiteral("EXECUCAO"), p.idProcExecucao}})
                .toInt();
        if (abertas == 0)
            throw ERecusa(ldj_TituloNovo, QStringLiteral("Não há nenhuma dívida do processo com situação em aberto!"));
    }
    QStringList problemas;
    if (!AcessoGerenciaDepositos())
        problemas.append(QStringLiteral("Usuário sem acesso para cadastrar depósito judicial!"));
    const auto [lista, valores] = ldj_Processos(QStringLiteral("ID_EXECUCAO"), FProcessos);
    // The latest auction among the processes decides: with dates 10/03 and 25/03, a deposit on
    // 20/03 is refused. When no process has a date the maximum is null and raises no problem.
    const QVariant leilao = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select max(DT_LEILAO) from KOLT_EXECUCAO where %1").arg(lista), valores);
    // Written as "not later than", so the exact moment of the auction still counts as not held.
    if (!ValorNulo(leilao) && !(ServerNow() > leilao.toDateTime()))
        problemas.append(QStringLiteral("O Leilão ainda não foi realizado!\nA execução só poderá ser arrematada após a "
                                        "realização do mesmo."));
    if (!problemas.isEmpty())
        throw ERecusa(ldj_TituloNovo, problemas.join(QLatin1Char('\n')));
}

void TListaDepositosJudiciais::Recarregar()
{
    for (TProcessoDepositoJudicial &p : FProcessos) {
        TConsulta consulta(AliasPadrao);
        // The value sums the positive D010 of debts with D029 0 or 2; when none qualifies the sum
        // is null and is read as 0.
        consulta.Preparar(QStringLiteral(
            "select E.STATUS, (select sum(L.D010) from KOLT_LDIVIDA L where L.ID_EXECUCAO = E.ID_EXECUCAO "
            "and L.D010 > 0 and L.D029 in (0, 2)) from KOLT_EXECUCAO E where E.ID_EXECUCAO = :EXECUCAO"));
        consulta.Vincular(QStringLiteral("EXECUCAO"), p.idProcExecucao);
        consulta.Executar();
        // A process whose row is not found keeps the status and value it had.
        if (consulta.Proximo()) {
            p.stProcExecucao = consulta.Valor(0).toInt();
            p.Valor = consulta.Valor(1).toDouble();
        }
    }
    Abrir(FInativos);
}

void TListaDepositosJudiciais::ConferirInativar() const
{
    if (!AcessoGerenciaDepositos())
        throw ERecusa(ldj_TituloAviso, QStringLiteral("Usuário sem acesso para inativar depósito judicial!"));
    // An empty process list yields -1, which the next test refuses like a wrong status.
    const int status = FProcessos.isEmpty() ? -1 : FProcessos.first().stProcExecucao;
    if (status != 0 && status != 2 && status != 3)
        throw ERecusa(ldj_TituloAviso,
                      QStringLiteral("Só é permitido inativar depósitos judiciais para processos em aberto ou quitados!"));
    // Must come before the status test below, which reads the current row.
    if (Depositos.rowCount() == 0)
        throw ERecusa(ldj_TituloAviso, QStringLiteral("Não há depósitos judiciais para serem inativados!"));
    if (Depositos.Valor(QStringLiteral("ST_DEPOSITO_JUDICIAL")).toInt() == 0)
        throw ERecusa(ldj_TituloAviso, QStringLiteral("Somente depósitos judiciais ativos podem ser inativados!"));
}

// Does not check that there is a current deposit, so it belongs after ConferirInativar. The answer
// comes back as text instead of an exception, leaving the caller to decide how to present it.
QString TListaDepositosJudiciais::RecusaGrupo() const
{
    return TDepositoJudicial().CheckInativarDeposito(Depositos.Valor(QStringLiteral("ID_DEPOSITO_JUDICIAL")).toInt());
}

// Repeats none of the checks; the caller runs ConferirInativar and RecusaGrupo first.
void TListaDepositosJudiciais::Inativar()
{
    // Both keys are taken before anything changes, since Recarregar reopens the data set they come
    // from.
    const int deposito = Depositos.Valor(QStringLiteral("ID_DEPOSITO_JUDICIAL")).toInt();
    const int ocorrencia = Depositos.Valor(QStringLiteral("ID_OCORRENCIA")).toInt();
    TTransacao unidade(AliasPadrao);
    TDepositoJudicial().InativarDepositoJudicial(deposito);
    // A deposit without an occurrence has a null here, read as 0, and only the deposit is
    // inactivated.
    if (ocorrencia > 0)
        TOcorrencia().Inativar(ocorrencia, 0, true);
    // If either inactivation throws, this is not reached and the list is not reloaded either.
    unidade.Confirmar();
    Recarregar();
}

int TListaDepositosJudiciais::GuiaAtual() const
{
    // The row count is tested first so that an empty list takes the same refusal as a deposit
    // whose NUMGUIA is null.
    const QVariant guia = Depositos.rowCount() > 0 ? Depositos.Valor(QStringLiteral("NUMGUIA")) : QVariant();
    if (ValorNulo(guia) || guia.toInt() <= 0)
        throw ERecusa(QStringLiteral("Imprimir Guia"), QStringLiteral("Não há guia de depósito judicial gerada!"));
    return guia.toInt();
}

// Keys given as 12 and 7 come out as "7,12" because of the sort in the constructor; no processes
// give an empty string.
QString TListaDepositosJudiciais::ListaProcessos() const
{
    QStringList chaves;
    for (const TProcessoDepositoJudicial &p : FProcessos)
        chaves.append(QString::number(p.idProcExecucao));
    return chaves.join(QLatin1Char(','));
}
