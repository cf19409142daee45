/*
 * Supplies the process window's pages with rights, tab flags, petition data and document origins,
 * without keeping any state between calls. The court-cost rights come in two layers: one overload
 * gathers the user's rights and the parameter, the other decides from plain arguments. The
 * petition query is only built here; the caller runs it and binds :EXECUCAO, plus :PETICAO when a
 * single petition was asked for. The remaining lookups run their own queries on AliasPadrao.
 */
#include "PaginasProcesso.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Parametros.h"
#include "ProcessoExecucao.h"

#include <QSet>
#include <QVariant>

TDireitosDespesas DireitosDespesasProcesso(int statusProcesso, bool tramitaQualquer, bool gereDespesas,
                                           bool acordoPreAjuizado)
{
    TDireitosDespesas direitos;
    // Showing the buttons depends on the status alone, so they can be visible to a user who may
    // not manage the costs.
    direitos.Botoes = statusProcesso == 0 || statusProcesso == 2;
    // With tramitaQualquer the status no longer counts: at status 1 a user with gereDespesas gets
    // Gerencia true and Botoes false. Without it, status 0 is enough, status 2 also needs
    // acordoPreAjuizado, and any other status gives false. In no case does Gerencia come true
    // without gereDespesas.
    direitos.Gerencia = tramitaQualquer
                            ? gereDespesas
                            : gereDespesas && (statusProcesso == 0 || (statusProcesso == 2 && acordoPreAjuizado));
    return direitos;
}

TDireitosDespesas DireitosDespesasProcesso(int statusProcesso)
{
    // Only a trimmed "S" switches the agreement condition on; any other content of the parameter
    // counts as no.
    return DireitosDespesasProcesso(
        statusProcesso, Acessos().Conferir(QStringLiteral("KOLT_TRAM_TDPRO")),
        Acessos().Conferir(QStringLiteral("KOLT_GERE_DESPJ")),
        ParametroValor(QStringLiteral("ACPREAJU"), QStringLiteral("KOLT"), QStringLiteral("N")).toString().trimmed()
            == QStringLiteral("S"));
}

TAbasPartes AbasPartes(bool temPeticoes, bool eletronico)
{
    // Filled by position: Manual first, then Eletronica. Both are bool, so reordering the struct's
    // fields would swap the tabs without a compile error.
    return {temPeticoes, eletronico};
}

// The left joins keep a petition in the result when it has no lot, model, master process, carnê or
// debt; those columns are then null. The names CONTRIBUINTE and DEVAJUIZADO come from a single
// debt, the one with the lowest D000 of the process, so several debts do not multiply the
// petition's rows.
QString SqlPeticoesProcesso(bool umaPeticao)
{
    // Must equal the alias of KOLT_EXECUCAO in the from clause, because the SqlProcesso fragments
    // are built on it.
    const QString e = QStringLiteral("E");
    // %1 to %3 take the fragments and %4 the optional petition filter, which is empty when all
    // petitions are wanted. All four go through one arg call, so a percent sign with a digit
    // inside a fragment is not replaced again.
    const QString sql =
        QStringLiteral(
            "select P.ID_PETICAO, P.ID_PETICAO_MODELO, P.ID_EXECUCAO, L.DT_ABERTURA as DATA_LOTE,\n"
            "  M.DS_MODELO as MODELO_LOTE, L.DS_PETICAO_LOTE as DESCC_LOTE, L.ID_PETICAO_LOTE as NUM_LOTE,\n"
            "  case L.ST_PETICAO_LOTE when 1 then 'Ativo' when 0 then 'Inativo' when 2 then 'Finalizado' else '' end\n"
            "    as STUACAO_LOTE,\n"
            "  E.STATUS, %1 as SITUACAO,\n"
            "  cast(E.PT_FORUM as varchar(12)) || '/' || cast(E.PT_FORUM_ANO as varchar(6)) as PROTOCOLO,\n"
            "  trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as varchar(6)) as PROCESSO,\n"
            "  cast(E.SEQUENCIA as varchar(12)) || '/' || cast(E.SEQUENCIA_ANO as varchar(6)) as NUMSEQUENCIA,\n"
            "  trim(MS.PR_EXECUCAO) || '/' || cast(MS.PR_EXECUCAO_ANO as varchar(6)) as PROCESSO_MESTRE,\n"
            "  %2 as VL_DEP_JUDICIAIS,\n"
            "  (select sum(X.D010) from KOLT_LDIVIDA X where X.ID_EXECUCAO = E.ID_EXECUCAO) as VL_ATUALIZADO,\n"
            "  CA.TIPO as TIPO_CARNE,\n"
            "  (select count(distinct X.D012) from KOLT_LDIVIDA X where X.ID_EXECUCAO = E.ID_EXECUCAO\n"
            "     and X.D012 is not null) as QTD_ACORDOS,\n"
            "  %3 as TIPOAPENSAMENTO,\n"
            "  PE.NOME_RAZAO as CONTRIBUINTE, PA.NOME_RAZAO as DEVAJUIZADO\n"
            "from KOLT_PETICAO P\n"
            "join KOLT_EXECUCAO E on E.ID_EXECUCAO = P.ID_EXECUCAO\n"
            "left join KOLT_PETICAO_LOTE L on L.ID_PETICAO_LOTE = P.ID_PETICAO_LOTE\n"
            "left join KOLT_PETICAO_MODELO M on M.ID_PETICAO_MODELO = P.ID_PETICAO_MODELO\n"
            "left join KOLT_EXECUCAO MS on MS.ID_EXECUCAO = E.ID_MESTRE\n"
            "left join KOLT_CARNES CA on CA.REFERENCIAL = E.ID_CARNE\n"
            // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
            "left join KOLT_LDIVIDA D on D.D000 = (select min(X.D000 + 0) from KOLT_LDIVIDA X where X.ID_EXECUCAO = E.ID_EXECUCAO)\n"
            "left join ROJ_PESSOA PE on PE.ID_PESSOA = D.D011\n"
            "left join ROJ_PESSOA PA on PA.ID_PESSOA = D.D067\n"
            "where P.ID_EXECUCAO = :EXECUCAO%4\n"
            "order by P.ID_PETICAO")
            .arg(SqlProcesso::Situacao(e), SqlProcesso::DepositosJudiciais(e), SqlProcesso::TipoApensamento(e),
                 umaPeticao ? QStringLiteral(" and P.ID_PETICAO = :PETICAO") : QString());
    // The text is adapted to the dialect of the AliasPadrao connection, so it should be run on
    // that connection.
    return PadronizaSQLFirebirdPostgres(sql, TDialeto::DaConexao(AliasPadrao));
}

int LayoutPeticao(int peticao)
{
    // The inner join yields no row for a petition without a model; toInt turns that, like a null
    // ID_RELATORIO, into 0.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select M.ID_RELATORIO from KOLT_PETICAO P join KOLT_PETICAO_MODELO M "
                                        "on M.ID_PETICAO_MODELO = P.ID_PETICAO_MODELO where P.ID_PETICAO = :P"),
                         {{QStringLiteral("P"), peticao}})
        .toInt();
}

bool ProcessoEletronico(int execucao)
{
    // A null ELETRONICO converts to 0 and so counts as not electronic.
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select ELETRONICO from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                         {{QStringLiteral("E"), execucao}})
               .toInt()
           == 1;
}

QList<TOrigemDocumentosProcesso> OrigensDocumentosProcesso(int execucao)
{
    TConsulta consulta(AliasPadrao);
    // D019 points to a different register depending on D001, hence one branch per module; debts of
    // other modules give no origin. The final order is module, then inscription.
    consulta.Preparar(QStringLiteral(
        "select distinct 'IPTU', I.REFERENCIAL, I.I000 from KOLT_LDIVIDA L join DRYX_IMOVEIS I on I.I000 = L.D019 "
        "where L.ID_EXECUCAO = :E and L.D001 = 'IPTU' "
        "union "
        "select distinct 'PONF', B.REFERENCIAL, B.M000 from KOLT_LDIVIDA L join DRYX_MOBILIARIO B on B.M000 = L.D019 "
        "where L.ID_EXECUCAO = :E and L.D001 = 'PONF' "
        "order by 1, 3"));
    consulta.Vincular(QStringLiteral("E"), execucao);
    consulta.Executar();
    QList<TOrigemDocumentosProcesso> origens;
    QSet<QString> vistas;
    while (consulta.Proximo()) {
        TOrigemDocumentosProcesso origem;
        origem.Modulo = consulta.Valor(0).toString().trimmed();
        origem.Id = consulta.Valor(1).toLongLong();
        origem.Inscricao = consulta.Valor(2).toString().trimmed();
        // The query returns just IPTU and PONF, so whatever is not IPTU is taken as the business
        // register. A third branch in the union would need its own table here.
        origem.Tabela = origem.Modulo == QStringLiteral("IPTU") ? QStringLiteral("DRYX_IMOVEIS")
                                                                : QStringLiteral("DRYX_MOBILIARIO");
        // The union only removes rows equal in all three columns. Two register rows with the same
        // inscription but different REFERENCIAL both arrive, and the first one read wins. Both
        // module codes have four letters, so joining module and inscription cannot make two
        // different pairs look alike.
        if (vistas.contains(origem.Modulo + origem.Inscricao))
            continue;
        vistas.insert(origem.Modulo + origem.Inscricao);
        origens.append(origem);
    }
    return origens;
}
