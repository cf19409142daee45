/*
 * Turns the status of an execution process into text, colour and SQL expressions, and reads,
 * inserts and updates its row. One status table feeds both the text given to callers and the case
 * chain in the SQL, so the two agree. One column table likewise drives the select, the insert and
 * the update. Saving takes two rows, the one to write and the one read earlier, and goes ahead
 * only while the locked row still matches the earlier one.
 */
#include "ProcessoExecucao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "TabelasCarne.h"
#include "ValoresExecucao.h"

#include <array>

namespace processoExecucao {

struct TStatus {
    const char *Texto;
    QColor Cor;
};

// The position in the array is the status code, so the entries must keep the order of
// TStatusProcesso: Status()[3] is "Quitado", code 3. Moving an entry would relabel stored rows
// both in the texts and in the SQL.
const std::array<TStatus, 7> &Status()
{
    static const std::array<TStatus, 7> status{{
        {"Em Aberto", QColor(128, 0, 128)},
        {"Em Acordo", QColor(0, 0, 255)},
        {"Em Ajuizamento", QColor(255, 0, 0)},
        {"Quitado", QColor(0, 128, 0)},
        {"Cancelado", QColor(128, 128, 128)},
        {"Suspenso", QColor(128, 128, 0)},
        {"Desmembrado", QColor()},
    }};
    return status;
}

// The status text as an SQL literal chain.
QString CasoStatus(const QString &e)
{
    // The codes run from 0 to 6 by position. The texts go between single quotes unescaped, so none
    // may hold an apostrophe. A null or unknown status falls to the empty text.
    QString sql = QStringLiteral("case %1.STATUS").arg(e);
    for (int i = 0; i < int(Status().size()); ++i)
        sql += QStringLiteral(" when %1 then '%2'").arg(i).arg(QString::fromUtf8(Status()[i].Texto));
    return sql + QStringLiteral(" else '' end");
}

// coalesce turns the null sum of a process without active deposits into 0, so that Situacao can
// compare the result with > 0.
QString DepositosAtivos(const QString &e)
{
    return QStringLiteral("(select coalesce(sum(J.VL_DEPOSITO_JUDICIAL), 0) from KOLT_DEPOSITOS_JUDICIAIS J "
                          "where J.ID_EXECUCAO = %1.ID_EXECUCAO and J.ST_DEPOSITO_JUDICIAL = 1)")
        .arg(e);
}

} // namespace processoExecucao

QString TextoStatusProcesso(int status)
{
    using namespace processoExecucao;
    // The bounds are tested first because operator[] of std::array is unchecked; -1 or 7 gives an
    // empty text.
    if (status < 0 || status >= int(Status().size()))
        return {};
    return QString::fromUtf8(Status()[status].Texto);
}

QColor CorStatusProcesso(int status)
{
    using namespace processoExecucao;
    if (status < 0 || status >= int(Status().size()))
        return {};
    return Status()[status].Cor;
}

QString TextoApensamento(int tipo)
{
    // No case matches a type such as 5, which then reaches the empty text below.
    switch (TApensamento(tipo)) {
    case TApensamento::Apensado:
        return QStringLiteral("Apensado");
    case TApensamento::Mestre:
        return QStringLiteral("Mestre");
    case TApensamento::Normal:
        return QStringLiteral("Normal");
    }
    return {};
}

namespace SqlProcesso {

// The first matching branch wins, so the order matters: an open process without court number shows
// 'Ajuizado S/P' even when it was auctioned. An auctioned, settled process whose deposits sum to 0
// matches no special branch and shows the plain 'Quitado'.
QString Situacao(const QString &e)
{
    using namespace processoExecucao;
    // trim: Firebird pads the literals of a case to the longest one.
    return QStringLiteral(
               "trim(case when %1.STATUS = 1 and %1.ID_CARNE is null then 'Em Acordo (C.A)' "
               "when %1.STATUS = 0 and coalesce(trim(%1.PR_EXECUCAO), '') = '' then 'Ajuizado S/P' "
               "when %1.STATUS = 4 and not exists (select 1 from KOLT_LDIVIDA X where X.ID_EXECUCAO = %1.ID_EXECUCAO) "
               "then 'Excluido' "
               "when %1.STATUS = 0 and %1.ARREMATADO = 1 then 'Arrematado' "
               "when %1.STATUS = 3 and %1.ARREMATADO = 1 and %2 > 0 then 'Quitado por Arrematação' "
               "else %3 end)")
        .arg(e, DepositosAtivos(e), CasoStatus(e));
}

// A null ID_MESTRE counts as the process itself. The count includes the master's own row, which
// points to itself, hence the > 1: a lone process counts 1 and gives 2 (normal), one with a single
// attachment counts 2 and gives 1 (master).
QString TipoApensamento(const QString &e)
{
    return QStringLiteral("case when %1.ID_EXECUCAO <> coalesce(%1.ID_MESTRE, %1.ID_EXECUCAO) then 0 "
                          "when (select count(*) from KOLT_EXECUCAO A where A.ID_MESTRE = %1.ID_EXECUCAO) > 1 then 1 "
                          "else 2 end")
        .arg(e);
}

QString ValorAtualizado(const QString &e)
{
    return QStringLiteral("(select coalesce(sum(X.D010), 0) from KOLT_LDIVIDA X "
                          "where X.ID_EXECUCAO = %1.ID_EXECUCAO and X.D029 < 3)")
        .arg(e);
}

QString ValorDevido(const QString &e)
{
    const TTabelasCarne acordos = TabelasCarne(QStringLiteral("KOLT"));
    // Counts the instalments tied to the debt X of the outer select through D012; %3 takes an
    // extra filter, so one text serves both counts.
    const QString parcelas = QStringLiteral("(select count(*) from %1 P where P.%2 = X.D012%3)");
    const QString todas = parcelas.arg(acordos.Parcelas, acordos.LigacaoCarne, QString());
    const QString abertas = parcelas.arg(acordos.Parcelas, acordos.LigacaoCarne,
                                         QStringLiteral(" and coalesce(P.VLR_PAGO, 0) = 0"));
    // For a debt of 100.00 with 1 of 3 instalments open, 10000 / 3 * 1 is 3333.33, which ceiling
    // makes 3334 cents. nullif turns a count of 0 into null, so nothing is divided by zero and sum
    // skips that debt. An instalment with a non-zero VLR_PAGO is not open, even if paid in part.
    return QStringLiteral("(select coalesce(sum(case when X.D029 = 0 then X.D010 "
                          "when X.D029 = 1 and X.D012 is not null "
                          "then ceiling(X.D010 * 100 / nullif(%2, 0) * %3) / 100.0 "
                          "when X.D029 = 1 then X.D010 else 0 end), 0) "
                          "from KOLT_LDIVIDA X where X.ID_EXECUCAO = %1.ID_EXECUCAO)")
        .arg(e, todas, abertas);
}

QString DepositosJudiciais(const QString &e)
{
    return processoExecucao::DepositosAtivos(e);
}

QString CustasJudiciais(const QString &e)
{
    // A null FRACAO_PAGA counts as 0, so a cost leaves the sum by this test only when its fraction
    // is exactly 1.
    return QStringLiteral("(select coalesce(sum(%2), 0) from KOLT_EXECUCAO_TRAMITACAO T "
                          "join KOLT_MOTIVO_TRAMITACOES M on (M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
                          "where T.ID_EXECUCAO = %1.ID_EXECUCAO and T.ID_TRAMITACAO > 0 "
                          "and coalesce(T.FRACAO_PAGA, 0) <> 1 and %3)")
        .arg(e, SqlValorDespesa(), SqlMotivoComDespesa());
}

} // namespace SqlProcesso

namespace processoExecucao {

// The columns of the row beside the key, and where each is kept.
struct TColuna {
    const char *Nome;
    QVariant TProcessoExecucao::*Campo;
};

// The select list, the values read back by index and the locked row compared on saving all follow
// this order. A new column needs one line here and a QVariant field. The key stays out because it
// is bound apart and must not be updated.
const QList<TColuna> &Colunas()
{
    using P = TProcessoExecucao;
    static const QList<TColuna> colunas = {
        {"STATUS", &P::Status},
        {"ID_MESTRE", &P::Mestre},
        {"PR_SUBEXECUCAO", &P::SubExecucao},
        {"PR_EXECUCAO", &P::Processo},
        {"PR_EXECUCAO_ANO", &P::ProcessoAno},
        {"PROCESSO_CNJ", &P::ProcessoCnj},
        {"PR_EXECUCAO_FEDERAL", &P::ProcessoFederal},
        {"PR_EXEC_FEDERAL_ANO", &P::ProcessoFederalAno},
        {"LC_AJUIZAMENTO", &P::LocalAjuizamento},
        {"ELETRONICO", &P::Eletronico},
        {"PT_FORUM", &P::ProtocoloForum},
        {"PT_FORUM_ANO", &P::ProtocoloForumAno},
        {"SEQUENCIA", &P::Sequencia},
        {"SEQUENCIA_ANO", &P::SequenciaAno},
        {"ID_LOTE", &P::Lote},
        {"ID_VARA", &P::Vara},
        {"ID_PROCURADOR", &P::Procurador},
        {"ID_CARTORIO", &P::Cartorio},
        {"FORMA_INSCRICAO", &P::FormaInscricao},
        {"DT_ENVIO_FORUM", &P::EnvioForum},
        {"DT_RETORNO_FORUM", &P::RetornoForum},
        {"DT_ATUALIZACAO_CALCULO", &P::AtualizacaoCalculo},
        {"VL_AJUIZADO", &P::Ajuizado},
        {"VL_AJUIZADO_MULTA", &P::AjuizadoMulta},
        {"VL_AJUIZADO_JUROS", &P::AjuizadoJuros},
        {"VL_AJUIZADO_CORRECAO", &P::AjuizadoCorrecao},
        {"ID_CARNE", &P::Carne},
        {"HONORARIO_PAGO", &P::HonorarioPago},
        {"GARE_PAGO", &P::GarePago},
        {"GRU_PAGO", &P::GruPago},
        {"FRACAO_HONO", &P::FracaoHono},
        {"FRACAO_GARE", &P::FracaoGare},
        {"FRACAO_GRU", &P::FracaoGru},
        {"CANCELAMENTO_MANUAL", &P::CancelamentoManual},
        {"DT_QUITACAO", &P::Quitacao},
        {"DT_LEILAO", &P::Leilao},
        {"ARREMATADO", &P::Arrematado},
        {"ST_JURIDICO", &P::SituacaoJuridica},
        {"DT_DESPACHO", &P::Despacho},
        {"ST_EMBARGOS", &P::Embargos},
    };
    return colunas;
}

QString Nome(const TColuna &coluna)
{
    return QString::fromLatin1(coluna.Nome);
}

// Texts come back without the padding of fixed-width columns.
QVariant Lido(const QVariant &valor)
{
    // A null is passed on untouched, since trimming would make a plain text of it and lose the
    // null mark. The locked row goes through this same step on saving, so padding alone does not
    // count as a change.
    if (valor.typeId() == QMetaType::QString && !valor.isNull())
        return valor.toString().trimmed();
    return valor;
}

// The statement must carry a marker for every column and for ID_EXECUCAO, as the insert and the
// update do.
void VincularColunas(TConsulta &consulta, const TProcessoExecucao &processo)
{
    for (const TColuna &coluna : Colunas())
        consulta.Vincular(Nome(coluna), processo.*coluna.Campo);
    consulta.Vincular(QStringLiteral("ID_EXECUCAO"), processo.Id);
}

} // namespace processoExecucao

TProcessoExecucao LerProcessoExecucao(int idExecucao)
{
    using namespace processoExecucao;
    QStringList nomes;
    for (const TColuna &coluna : Colunas())
        nomes.append(Nome(coluna));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from KOLT_EXECUCAO where ID_EXECUCAO = :ID").arg(nomes.join(QStringLiteral(", "))));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Processo de execução %1 não encontrado.").arg(idExecucao));
    TProcessoExecucao processo;
    processo.Id = idExecucao;
    for (int i = 0; i < Colunas().size(); ++i)
        processo.*Colunas().at(i).Campo = Lido(consulta.Valor(i));
    return processo;
}

int InserirProcessoExecucao(TProcessoExecucao &processo)
{
    using namespace processoExecucao;
    QStringList nomes;
    QStringList marcadores;
    for (const TColuna &coluna : Colunas()) {
        nomes.append(Nome(coluna));
        marcadores.append(QLatin1Char(':') + Nome(coluna));
    }
    TTransacao transacao(AliasPadrao);
    // The work is done on a copy, so processo keeps its old id and master if the insert throws.
    TProcessoExecucao novo = processo;
    novo.Id = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"), QString());
    // The default master has to wait for this point, where the new key is known.
    if (ValorNulo(novo.Mestre))
        novo.Mestre = novo.Id;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, %1) values (:ID_EXECUCAO, %2)")
                          .arg(nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))));
    VincularColunas(consulta, novo);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
    processo = novo;
    return novo.Id;
}

void GravarProcessoExecucao(const TProcessoExecucao &processo, const TProcessoExecucao &lido)
{
    using namespace processoExecucao;
    QStringList nomes;
    QStringList atribuicoes;
    for (const TColuna &coluna : Colunas()) {
        nomes.append(Nome(coluna));
        atribuicoes.append(QStringLiteral("%1 = :%1").arg(Nome(coluna)));
    }
    TTransacao transacao(AliasPadrao);
    // Held from here to the commit, and written only while it holds what
    // the caller read: another station's change since is not overwritten.
    const std::optional<QVariantList> guardado =
        TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), nomes, {{QStringLiteral("ID_EXECUCAO"), processo.Id}});
    if (!guardado)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Processo de execução %1 não encontrado.").arg(processo.Id));
    for (int i = 0; i < Colunas().size(); ++i) {
        const QVariant agora = Lido(guardado->at(i));
        const QVariant antes = lido.*Colunas().at(i).Campo;
        // Two nulls match, a null and a value do not, and two values are compared as text, so that
        // the same number held in different integer types still matches. With STATUS read as 2 and
        // now 3, the save is refused, even if the caller changed another column.
        const bool igual =
            ValorNulo(agora) ? ValorNulo(antes) : !ValorNulo(antes) && agora.toString() == antes.toString();
        if (!igual)
            throw ERegistroDesatualizado(
                QStringLiteral("O processo de execução %1 foi alterado por outro usuário desde que foi lido. "
                               "Feche-o e abra-o novamente para ver os dados atuais.")
                    .arg(processo.Id));
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update KOLT_EXECUCAO set %1 where ID_EXECUCAO = :ID_EXECUCAO")
                          .arg(atribuicoes.join(QStringLiteral(", "))));
    // lido is not refreshed here, so a caller that saves again must read the row anew, or its own
    // change will look like another station's.
    VincularColunas(consulta, processo);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}
