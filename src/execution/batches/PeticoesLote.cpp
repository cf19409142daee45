/*
 * Runs petition lots from creation to printing, and keeps the petition models and the reasons
 * linked to each layout. The status of a lot steers the rest: while it is 1, models can be
 * assigned, petitions removed and the lot closed; Encerrar sets 2 after a check without findings,
 * and Imprimir accepts only that state. Criticar compares each petition's execution with what its
 * model expects, and Aprovada condenses the result into the yes or no that Encerrar needs. Methods
 * that write through their own transaction confirm it as the last step, so a refusal thrown
 * earlier leaves the change unconfirmed.
 */
#include "PeticoesLote.h"

#include "Acessos.h"
#include "Banco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "ProcessoExecucao.h"

#include <QVariant>

namespace peticoes_lote {

const QString TituloAtencao = QStringLiteral("Atenção");
const QString TituloAtencao3 = QStringLiteral("Atenção!!!");

// Reads the lot through Ler, so a lot that does not exist is refused with its own message before
// any status is compared. The text has two forms, one for Ativo and one for the closed state, the
// two states the methods below ask for.
void ExigirStatus(int lote, TStatusLotePeticao status)
{
    if (TLotesPeticao::Ler(lote).Status != int(status))
        throw ERecusa(TituloAtencao, status == TStatusLotePeticao::Ativo
                                         ? QStringLiteral("O lote %1 não está ativo.").arg(lote)
                                         : QStringLiteral("O lote %1 não está encerrado.").arg(lote));
}

// Refuses by exception, so callers simply place it first: Vincular and Desvincular run it before
// opening their transaction.
void ExigirGerenciaLayouts()
{
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_GELAY")))
        throw ERecusa(QStringLiteral("Acesso Negado"), QStringLiteral("Usuário sem acesso a esta tela."));
}

// Shared by Disponiveis and Vinculados. The SQL given must have a :LAYOUT parameter and select
// key, description and value in that order, since the columns are read by position. A null
// description or value, possible with a left join, reads as empty text or 0.
QList<TMotivoVinculavel> LerMotivos(const QString &sql, int layout)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("LAYOUT"), layout);
    consulta.Executar();
    QList<TMotivoVinculavel> motivos;
    while (consulta.Proximo())
        motivos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed(), consulta.Valor(2).toDouble()});
    return motivos;
}

} // namespace peticoes_lote

using namespace peticoes_lote;

// A status outside 0 to 2 gives a null string instead of a refusal, so a list can still show the
// row.
QString TextoStatusLotePeticao(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("Inativo");
    case 1:
        return QStringLiteral("Ativo");
    case 2:
        return QStringLiteral("Finalizado");
    default:
        return QString();
    }
}

TCondicaoPeticao FiltroRapidoLotes(TFiltroRapidoLote tipo, const QString &valor)
{
    TCondicaoPeticao c;
    if (tipo == TFiltroRapidoLote::Todos)
        return c;
    const QString texto = valor.trimmed();
    // One refusal serves an empty value, a number that cannot be read and an invalid date; it is
    // built here and thrown only where needed.
    const ERecusa invalido(QStringLiteral("Filtro Inválido"), QStringLiteral("Filtro Inválido"));
    if (texto.isEmpty())
        throw invalido;
    switch (tipo) {
    case TFiltroRapidoLote::Numero: {
        // The flag tells a typed 0 from text that is no number, as toInt gives 0 for both. A
        // number too large for an int also clears it.
        bool ok = false;
        const int numero = texto.toInt(&ok);
        if (!ok)
            throw invalido;
        // The typed number does not enter the SQL text itself: the condition gets what Valor
        // returns, and Listar binds the entries of Valores.
        c.Texto = QStringLiteral("P.ID_PETICAO_LOTE = %1").arg(c.Valor(QStringLiteral("NUMERO"), numero));
        break;
    }
    // The percent sign is added after the escaping, so it keeps its meaning as a wildcard and the
    // search is by prefix: "exec" finds "Execuções 2020" but not "Lote exec".
    case TFiltroRapidoLote::Descricao:
        // Both sides are upper-cased by the server, the same way.
        c.Texto = QStringLiteral("upper(P.DS_PETICAO_LOTE) like upper(%1) escape '\\'")
                      .arg(c.Valor(QStringLiteral("DESCRICAO"), EscaparLike(texto) + u'%'));
        break;
    case TFiltroRapidoLote::DataAbertura: {
        // The format is strict and the date must exist: 31/02/2024 is refused.
        const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            throw invalido;
        // The range includes its start and excludes its end, so the whole day matches whatever the
        // time stored: 05/03/2024 becomes from 05/03 at 00:00 to before 06/03 at 00:00.
        c.Texto = QStringLiteral("P.DT_ABERTURA >= %1 and P.DT_ABERTURA < %2")
                      .arg(c.Valor(QStringLiteral("DE"), QDateTime(data, QTime(0, 0))),
                           c.Valor(QStringLiteral("ATE"), QDateTime(data.addDays(1), QTime(0, 0))));
        break;
    }
    case TFiltroRapidoLote::Todos:
        break;
    }
    return c;
}

// --- Lots -------------------------------------------------------------------

QList<TLotePeticao> TLotesPeticao::Listar(const TCondicaoPeticao &filtro, bool exibirInativos)
{
    TConsulta consulta(AliasPadrao);
    // The parentheses around the filter keep an "or" inside it from bypassing the status
    // condition. The left join keeps lots whose user is no longer found; their user name comes out
    // empty.
    consulta.Preparar(QStringLiteral("select P.ID_PETICAO_LOTE, P.DT_ABERTURA, P.ST_PETICAO_LOTE, P.ID_USUARIO, "
                                     "P.DS_PETICAO_LOTE, U.NOME_COMPLETO from KOLT_PETICAO_LOTE P "
                                     "left join UVE_USUARIOS U on (U.CODIGO_USUARIO = P.ID_USUARIO) "
                                     "where (%1) and (%2) order by P.ID_PETICAO_LOTE")
                          .arg(filtro.Texto, exibirInativos ? QStringLiteral("0=0")
                                                            : QStringLiteral("P.ST_PETICAO_LOTE > 0")));
    for (const auto &valor : filtro.Valores)
        consulta.Vincular(valor.first, valor.second);
    consulta.Executar();
    QList<TLotePeticao> lotes;
    // The name, column 5, goes before the description, column 4, because the values fill the
    // fields of TLotePeticao by position. Changing the select list or the struct means changing
    // this line too.
    while (consulta.Proximo())
        lotes.append({consulta.Valor(0).toInt(), consulta.Valor(1).toDateTime(), consulta.Valor(2).toInt(),
                      consulta.Valor(3).toInt(), consulta.Valor(5).toString().trimmed(),
                      consulta.Valor(4).toString()});
    return lotes;
}

// Reads one lot through the same query as the list. Inactive lots are included on purpose: without
// that, AlternarAtivacao would not find a lot with status 0 and could never activate it again.
TLotePeticao TLotesPeticao::Ler(int lote)
{
    TCondicaoPeticao filtro;
    filtro.Texto = QStringLiteral("P.ID_PETICAO_LOTE = %1").arg(filtro.Valor(QStringLiteral("LOTE"), lote));
    const QList<TLotePeticao> lotes = Listar(filtro, true);
    if (lotes.isEmpty())
        throw ERecusa(TituloAtencao, QStringLiteral("Lote %1 não encontrado.").arg(lote));
    return lotes.first();
}

int TLotesPeticao::Criar(const QString &descricao, const QString &conexao)
{
    // The key is obtained and the row inserted in the same transaction, so they are confirmed
    // together. A caller's connection is used throughout, the locking of the number included.
    TTransacao transacao(conexao);
    const int lote = ProximoNumeroTravado(conexao, QStringLiteral("KOLT_PETICAO_LOTE"),
                                          QStringLiteral("ID_PETICAO_LOTE"), false, QString());
    // A new lot starts active, with status 1. 'TODAY' gives the date at midnight, without the time
    // of day, and a description longer than 150 characters is cut, not refused.
    ExecutarSQL(conexao,
                QStringLiteral("insert into KOLT_PETICAO_LOTE (ID_PETICAO_LOTE, DT_ABERTURA, ST_PETICAO_LOTE, ID_USUARIO, "
                               "DS_PETICAO_LOTE) values (:LOTE, cast('TODAY' as timestamp), 1, :USUARIO, "
                               ":DESCRICAO)"),
                {{QStringLiteral("LOTE"), lote},
                 {QStringLiteral("USUARIO"), Info.Codigo_Usuario},
                 {QStringLiteral("DESCRICAO"), descricao.left(150)}});
    transacao.Confirmar();
    return lote;
}

void TLotesPeticao::AlternarAtivacao(int lote)
{
    TTransacao transacao(AliasPadrao);
    // The status is read inside the transaction and decides the new value. A closed lot is refused
    // here, so this method cannot take a lot out of status 2.
    const TLotePeticao dados = Ler(lote);
    if (dados.Status == int(TStatusLotePeticao::Finalizado))
        throw ERecusa(TituloAtencao, QStringLiteral("Um lote encerrado não pode ser alterado."));
    TConsulta consulta(AliasPadrao);
    // Each switch also replaces the opening date and the user: a lot opened on Monday by one user
    // and switched on Wednesday by another carries Wednesday and the second user afterwards.
    consulta.Preparar(QStringLiteral("update KOLT_PETICAO_LOTE set ST_PETICAO_LOTE = :STATUS, "
                                     "DT_ABERTURA = cast('TODAY' as timestamp), ID_USUARIO = :USUARIO "
                                     "where ID_PETICAO_LOTE = :LOTE"));
    consulta.Vincular(QStringLiteral("STATUS"), dados.Status == 1 ? 0 : 1);
    consulta.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TLotesPeticao::Excluir(int lote)
{
    TTransacao transacao(AliasPadrao);
    // The petitions are counted before the status is read, so a closed lot that still has
    // petitions is refused with the message about petitions. The status test then covers a closed
    // lot left without any, and Ler refuses a lot that does not exist.
    if (ValorUnicoSQL(AliasPadrao,
                       QStringLiteral("select count(*) from KOLT_PETICAO where ID_PETICAO_LOTE = :LOTE"),
                       {{QStringLiteral("LOTE"), lote}})
             .toInt() > 0)
        throw ERecusa(TituloAtencao3, MensagemComPeticoes);
    if (Ler(lote).Status == int(TStatusLotePeticao::Finalizado))
        throw ERecusa(TituloAtencao3, QStringLiteral("Um lote encerrado não pode ser excluído."));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from KOLT_PETICAO_LOTE where ID_PETICAO_LOTE = :LOTE"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TLotesPeticao::Encerrar(int lote)
{
    TTransacao transacao(AliasPadrao);
    ExigirStatus(lote, TStatusLotePeticao::Ativo);
    // The check is run again here, so closing does not depend on a result the caller obtained
    // earlier. The count is needed as well: an empty lot has an empty result, which Aprovada
    // accepts, and it would otherwise be closed.
    if (TPeticoesLote::Quantidade(lote) == 0 || !TPeticoesLote::Aprovada(TPeticoesLote::Criticar(lote)))
        throw ERecusa(TituloAtencao3, QStringLiteral("O lote só pode ser encerrado após uma crítica sem pendências."));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(
        QStringLiteral("update KOLT_PETICAO_LOTE set ST_PETICAO_LOTE = 2 where ID_PETICAO_LOTE = :LOTE"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

// --- Petitions --------------------------------------------------------------

QString SqlListaPeticoes(bool umaPeticao)
{
    // The alias of the execution in the query below; the two SqlProcesso fragments are built on
    // it, so it must change together with the from clause.
    const QString e = QStringLiteral("E");
    // One row for each petition. The left joins keep petitions whose execution or model is not
    // found, and the debtor is taken from the single debt with the lowest D000, so an execution
    // with several debts does not repeat its petition. A number and year joined with || give null
    // when either part is null, so an execution without a protocol shows none rather than half of
    // one. SELECIONADO and CRITICA leave the server as 0 in every row. With umaPeticao the caller
    // has to supply :PETICAO besides :LOTE.
    return QStringLiteral(
               "select P.ID_PETICAO, P.ID_PETICAO_LOTE, P.ID_PETICAO_MODELO, M.DS_MODELO, M.ID_STATUS_EXECUCAO,\n"
               "  P.ID_EXECUCAO, E.STATUS,\n"
               "  cast(E.PT_FORUM as varchar(12)) || '/' || cast(E.PT_FORUM_ANO as varchar(6)) as PROTOCOLO,\n"
               "  trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as varchar(6)) as PROCESSO,\n"
               "  E.PROCESSO_CNJ,\n"
               "  cast(E.SEQUENCIA as varchar(12)) || '/' || cast(E.SEQUENCIA_ANO as varchar(6)) as NUMSEQUENCIA,\n"
               "  case when E.ID_MESTRE is not null then trim(EM.PR_EXECUCAO) || '/' ||"
               " cast(EM.PR_EXECUCAO_ANO as varchar(6)) end as PROCESSO_MESTRE,\n"
               "  %1 as VL_DEP_JUDICIAIS,\n"
               "  (select sum(LD.D010) from KOLT_LDIVIDA LD where LD.ID_EXECUCAO = E.ID_EXECUCAO) as VL_ATUALIZADO,\n"
               "  TC.DESCRICAO as TIPO_CARNE,\n"
               "  (select count(distinct H.REF_ACORDO) from KOLT_LDIVIDA LA\n"
               "     join KOLT_ACORDOS_HISTORICO H on (H.REF_DIVIDA = LA.D000)\n"
               "     join KOLT_CARNES CH on (CH.REFERENCIAL = H.REF_ACORDO)\n"
               "   where LA.ID_EXECUCAO = E.ID_EXECUCAO and (CH.TIPO_CARNE in (0, 1) or CH.TIPO_CARNE > 20"
               " or CH.TIPO_CARNE is null)) as QTD_ACORDOS,\n"
               "  %2 as TIPOAPENSAMENTO,\n"
               "  PD.NOME_RAZAO as DEVEDOR,\n"
               "  0 as SELECIONADO, 0 as CRITICA\n"
               "from KOLT_PETICAO P\n"
               "left join KOLT_EXECUCAO E on (E.ID_EXECUCAO = P.ID_EXECUCAO)\n"
               "left join KOLT_PETICAO_MODELO M on (M.ID_PETICAO_MODELO = P.ID_PETICAO_MODELO)\n"
               "left join KOLT_EXECUCAO EM on (EM.ID_EXECUCAO = E.ID_MESTRE)\n"
               "left join KOLT_CARNES CA on (CA.REFERENCIAL = E.ID_CARNE)\n"
               "left join KOLT_TIPO_CARNE TC on (TC.REFERENCIAL = CA.TIPO_CARNE)\n"
               // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
               "left join KOLT_LDIVIDA D on (D.D000 = (select min(L.D000 + 0) from KOLT_LDIVIDA L"
               " where L.ID_EXECUCAO = E.ID_EXECUCAO))\n"
               "left join ROJ_PESSOA PD on (PD.ID_PESSOA = D.D011)\n"
               "where P.ID_PETICAO_LOTE = :LOTE%3\n"
               "order by P.ID_PETICAO")
        .arg(SqlProcesso::DepositosJudiciais(e), SqlProcesso::TipoApensamento(e),
             umaPeticao ? QStringLiteral(" and P.ID_PETICAO = :PETICAO") : QString());
}

QList<TPeticao> TPeticoesLote::Listar(int lote)
{
    TConsulta consulta(AliasPadrao);
    // The fourth column is the process as number/year, which Remover shows in its progress text;
    // it is empty when the execution is missing or either part is null.
    consulta.Preparar(QStringLiteral("select P.ID_PETICAO, P.ID_EXECUCAO, P.ID_PETICAO_MODELO, "
                                     "trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as varchar(6)) "
                                     "from KOLT_PETICAO P left join KOLT_EXECUCAO E on (E.ID_EXECUCAO = P.ID_EXECUCAO) "
                                     "where P.ID_PETICAO_LOTE = :LOTE order by P.ID_PETICAO"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    QList<TPeticao> peticoes;
    while (consulta.Proximo())
        peticoes.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toInt(),
                         consulta.Valor(3).toString()});
    return peticoes;
}

int TPeticoesLote::Quantidade(int lote)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_PETICAO where ID_PETICAO_LOTE = :LOTE"),
                         {{QStringLiteral("LOTE"), lote}})
        .toInt();
}

// Gives a finding for each petition key of the lot and writes nothing, so it can be repeated at
// will. A lot without petitions gives an empty map.
QHash<int, int> TPeticoesLote::Criticar(int lote)
{
    TConsulta consulta(AliasPadrao);
    // QNT looks at petitions of the same execution in all lots, not just this one, and counts
    // those with an enabled model for the same process status. The petition itself is among them
    // when its own model is enabled, which is why the limit below is 1 and not 0: two such
    // petitions for one execution give 2.
    consulta.Preparar(QStringLiteral(
        "select P.ID_PETICAO, E.STATUS, M.ID_STATUS_EXECUCAO,\n"
        "  (select count(0) from KOLT_PETICAO P2\n"
        "     join KOLT_PETICAO_MODELO M2 on (M2.ID_PETICAO_MODELO = P2.ID_PETICAO_MODELO)\n"
        "   where P2.ID_EXECUCAO = P.ID_EXECUCAO and M2.STATUS > 0\n"
        "     and M2.ID_STATUS_EXECUCAO = M.ID_STATUS_EXECUCAO) as QNT\n"
        "from KOLT_PETICAO P\n"
        "left join KOLT_EXECUCAO E on (E.ID_EXECUCAO = P.ID_EXECUCAO)\n"
        "left join KOLT_PETICAO_MODELO M on (M.ID_PETICAO_MODELO = P.ID_PETICAO_MODELO)\n"
        "where P.ID_PETICAO_LOTE = :LOTE"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    QHash<int, int> critica;
    while (consulta.Proximo()) {
        // The two statuses stay as QVariant until tested for null. Converted at once, a missing
        // execution would read as 0 and agree with a model made for status 0, which Salvar
        // accepts.
        const QVariant statusProcesso = consulta.Valor(1);
        const QVariant statusModelo = consulta.Valor(2);
        int resultado = int(TCriticaPeticao::Nenhuma);
        // A repeated petition takes precedence: when it also diverges in status, only Anterior is
        // reported. A petition without a model has a QNT of 0, as null equals nothing, and falls
        // to Divergente.
        if (consulta.Valor(3).toInt() > 1)
            resultado = int(TCriticaPeticao::Anterior);
        else if (statusModelo.isNull() || statusProcesso.isNull() || statusProcesso.toInt() != statusModelo.toInt())
            resultado = int(TCriticaPeticao::Divergente);
        critica.insert(consulta.Valor(0).toInt(), resultado);
    }
    return critica;
}

bool TPeticoesLote::Aprovada(const QHash<int, int> &critica)
{
    // Compares with 0, so it relies on TCriticaPeticao::Nenhuma being 0. An empty map passes,
    // which is why Encerrar also asks for the number of petitions.
    for (int resultado : critica)
        if (resultado != 0)
            return false;
    return true;
}

int TPeticoesLote::AtribuirModelo(int lote, const QList<int> &peticoes, int modelo)
{
    TTransacao transacao(AliasPadrao);
    // A model that does not exist gives a null status, read as 0, so it is refused just like a
    // disabled one. Keys of 0 or less are refused without a query.
    if (modelo <= 0 ||
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select STATUS from KOLT_PETICAO_MODELO where ID_PETICAO_MODELO = :MODELO"),
                      {{QStringLiteral("MODELO"), modelo}})
                .toInt() != 1)
        throw ERecusa(TituloAtencao, QStringLiteral("Não existe nenhum modelo para ser atribuído"));
    ExigirStatus(lote, TStatusLotePeticao::Ativo);
    TConsulta consulta(AliasPadrao);
    // The lot is part of the condition, so a petition key belonging to another lot changes nothing
    // and adds nothing to the count. The statement is prepared once and bound again for each
    // petition.
    consulta.Preparar(QStringLiteral("update KOLT_PETICAO set ID_PETICAO_MODELO = :MODELO "
                                     "where ID_PETICAO = :PETICAO and ID_PETICAO_LOTE = :LOTE"));
    int alteradas = 0;
    for (int peticao : peticoes) {
        consulta.Vincular(QStringLiteral("MODELO"), modelo);
        consulta.Vincular(QStringLiteral("PETICAO"), peticao);
        consulta.Vincular(QStringLiteral("LOTE"), lote);
        consulta.Executar();
        alteradas += consulta.LinhasAfetadas();
    }
    // Zero covers both an empty selection and keys that are not in this lot. The returned number
    // is of rows changed, so it can be smaller than the list received.
    if (alteradas == 0)
        throw ERecusa(TituloAtencao3, QStringLiteral("Selecione ao menos uma inscrição para que seja atribuido o modelo"));
    transacao.Confirmar();
    return alteradas;
}

TResultadoLote TPeticoesLote::Remover(int lote, const QList<TPeticao> &peticoes, IControleProgresso *progresso)
{
    // The status is tested once, before the run starts, and not again for each petition.
    ExigirStatus(lote, TStatusLotePeticao::Ativo);
    TExecucaoLote execucao(AliasPadrao, progresso);
    // The first function gives the progress text of item i and the second deletes that item. Both
    // hold their variables by reference, so they are valid only while this call lasts. The delete
    // names the lot too, so a key from another lot removes nothing.
    return execucao.Executar(
        int(peticoes.size()), QStringLiteral("Removendo Processos"),
        [&](int i) { return QStringLiteral("Removendo o Processo %1").arg(peticoes[i].Processo); },
        [&](int i) {
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("delete from KOLT_PETICAO where ID_PETICAO = :ID and ID_PETICAO_LOTE = :LOTE"),
                        {{QStringLiteral("ID"), peticoes[i].Peticao}, {QStringLiteral("LOTE"), lote}});
        });
}

int TPeticoesLote::Imprimir(int lote, int peticao,
                            const std::function<void(int layout, TConjuntoDados &peticao)> &imprimir)
{
    // Only a closed lot is printed, and so one whose status Encerrar set after its check.
    ExigirStatus(lote, TStatusLotePeticao::Finalizado);
    TConsulta consulta(AliasPadrao);
    // A petition of 0 or less means the whole lot. The :PETICAO parameter exists in the text only
    // for a single petition, so the binding below has to follow the same test.
    consulta.Preparar(QStringLiteral("select P.ID_PETICAO, M.ID_RELATORIO from KOLT_PETICAO P "
                                     "left join KOLT_PETICAO_MODELO M on (M.ID_PETICAO_MODELO = P.ID_PETICAO_MODELO) "
                                     "where P.ID_PETICAO_LOTE = :LOTE%1 order by P.ID_PETICAO")
                          .arg(peticao > 0 ? QStringLiteral(" and P.ID_PETICAO = :PETICAO") : QString()));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    if (peticao > 0)
        consulta.Vincular(QStringLiteral("PETICAO"), peticao);
    consulta.Executar();
    // The keys and layouts are all collected before the first call to imprimir, so an empty lot,
    // or a petition that is not in it, is refused before anything is printed.
    QList<QPair<int, int>> itens;
    while (consulta.Proximo())
        itens.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt()});
    if (itens.isEmpty())
        throw ERecusa(TituloAtencao, QStringLiteral("Não há petições adicionadas para impressão!"));
    for (const auto &item : itens) {
        // Each petition gets its own data set, holding just its row from the full list query. It
        // is destroyed at the end of the turn, so imprimir must finish with the reference before
        // it returns.
        TConjuntoDados linha(QStringLiteral("qryPeticao"));
        linha.DefinirConexao(AliasPadrao);
        linha.DefinirSQL(SqlListaPeticoes(true));
        linha.DefinirParametro(QStringLiteral("LOTE"), lote);
        linha.DefinirParametro(QStringLiteral("PETICAO"), item.first);
        linha.Abrir();
        // A petition without a model, or whose model has no layout, passes 0 as the layout;
        // handling that is left to the callback.
        imprimir(item.second, linha);
    }
    return int(itens.size());
}

// --- Models -----------------------------------------------------------------

QList<TModeloPeticao> TModelosPeticao::Listar(bool exibirInativos)
{
    TConsulta consulta(AliasPadrao);
    // The left join keeps models without a layout, which come out with layout 0 and an empty
    // layout name. Without exibirInativos only status 1 is listed, the same status AtribuirModelo
    // demands.
    consulta.Preparar(QStringLiteral("select M.ID_PETICAO_MODELO, M.ID_STATUS_EXECUCAO, M.ID_RELATORIO, M.DS_MODELO, "
                                     "R.DESCRICAO, M.STATUS from KOLT_PETICAO_MODELO M "
                                     "left join UVE_RELATORIOS_ESPECIFICOS R on (R.REFERENCIAL = M.ID_RELATORIO) "
                                     "where %1 order by M.ID_PETICAO_MODELO")
                          .arg(exibirInativos ? QStringLiteral("0=0") : QStringLiteral("M.STATUS = 1")));
    consulta.Executar();
    QList<TModeloPeticao> modelos;
    while (consulta.Proximo())
        modelos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toInt(),
                        consulta.Valor(3).toString(), consulta.Valor(4).toString().trimmed(),
                        consulta.Valor(5).toInt()});
    return modelos;
}

QList<QPair<int, QString>> TModelosPeticao::Layouts()
{
    TConsulta consulta(AliasPadrao);
    // The keys given here are what a model stores in ID_RELATORIO, and what Imprimir later hands
    // to its callback as the layout.
    consulta.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from UVE_RELATORIOS_ESPECIFICOS "
                                     "where MODULO = 'KOLT' and TIPO = 5 order by DESCRICAO"));
    consulta.Executar();
    QList<QPair<int, QString>> layouts;
    while (consulta.Proximo())
        layouts.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    return layouts;
}

// Inserts when Modelo is 0 and otherwise updates that model, returning the key in both cases so
// the caller learns the new one. Both validations come before the transaction, so bad input does
// not touch the database.
int TModelosPeticao::Salvar(const TModeloPeticao &modelo)
{
    if (modelo.StatusExecucao < 0 || modelo.StatusExecucao > 6)
        throw ERecusa(QStringLiteral("Validação"), QStringLiteral("Situação do processo inválida."));
    if (modelo.Descricao.trimmed().isEmpty())
        throw ERecusa(QStringLiteral("Validação"), QStringLiteral("Informe a descrição do modelo."));
    TTransacao transacao(AliasPadrao);
    int chave = modelo.Modelo;
    if (chave == 0) {
        chave = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_PETICAO_MODELO"),
                                     QStringLiteral("ID_PETICAO_MODELO"), false, QString());
        // A new model starts enabled. The update below leaves STATUS alone, so editing a disabled
        // model does not enable it; AlternarStatus does that. modelo.Status is not used in either
        // case.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICAO_MODELO (ID_PETICAO_MODELO, ID_STATUS_EXECUCAO, "
                                   "ID_RELATORIO, DS_MODELO, STATUS) values (:MODELO, :SITUACAO, :RELATORIO, "
                                   ":DESCRICAO, 1)"),
                    {{QStringLiteral("MODELO"), chave},
                     {QStringLiteral("SITUACAO"), modelo.StatusExecucao},
                     {QStringLiteral("RELATORIO"), modelo.Relatorio > 0 ? QVariant(modelo.Relatorio) : QVariant()},
                     {QStringLiteral("DESCRICAO"), modelo.Descricao.left(150)}});
    } else {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update KOLT_PETICAO_MODELO set ID_STATUS_EXECUCAO = :SITUACAO, "
                                         "ID_RELATORIO = :RELATORIO, DS_MODELO = :DESCRICAO "
                                         "where ID_PETICAO_MODELO = :MODELO"));
        consulta.Vincular(QStringLiteral("SITUACAO"), modelo.StatusExecucao);
        // No layout is stored as null and not as 0; Listar reads that null back as 0, so a model
        // can be loaded and saved without change.
        consulta.Vincular(QStringLiteral("RELATORIO"), modelo.Relatorio > 0 ? QVariant(modelo.Relatorio) : QVariant());
        consulta.Vincular(QStringLiteral("DESCRICAO"), modelo.Descricao.left(150));
        consulta.Vincular(QStringLiteral("MODELO"), chave);
        consulta.ExecutarUmaLinha();
    }
    transacao.Confirmar();
    return chave;
}

void TModelosPeticao::AlternarStatus(int modelo)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    // The new value is worked out by the server from the row itself, so no earlier read can be out
    // of date. Whatever is not 1, null included, becomes 1.
    consulta.Preparar(QStringLiteral("update KOLT_PETICAO_MODELO set STATUS = case when STATUS = 1 then 0 else 1 end "
                                     "where ID_PETICAO_MODELO = :MODELO"));
    consulta.Vincular(QStringLiteral("MODELO"), modelo);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TModelosPeticao::Excluir(int modelo)
{
    TTransacao transacao(AliasPadrao);
    // Petitions of any lot count, closed ones too, because they still take their layout from the
    // model when printed. A model in use can still be withdrawn with AlternarStatus.
    if (ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select count(0) from KOLT_PETICAO where ID_PETICAO_MODELO = :MODELO"),
                      {{QStringLiteral("MODELO"), modelo}})
            .toInt() > 0)
        throw ERecusa(TituloAtencao3, QStringLiteral("Há Inscrições utilizando esse modelo!"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from KOLT_PETICAO_MODELO where ID_PETICAO_MODELO = :MODELO"));
    consulta.Vincular(QStringLiteral("MODELO"), modelo);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

// --- Links of the layouts to the reasons -------------------------------------

QList<TMotivoVinculavel> TVinculosTramitacao::Disponiveis(int layout)
{
    // Offers active reasons with a value above 0 that this layout does not have yet. The "not
    // exists" is tied to the layout, so a reason linked to another one is still offered.
    return LerMotivos(QStringLiteral("select T.ID_MOTIVO_TRAMITACAO, T.DESCRICAO, T.VALOR from KOLT_MOTIVO_TRAMITACOES T "
                                     "where T.ATIVO = 'S' and T.VALOR > 0 and not exists (select 1 from "
                                     "KOLT_PETICIONAMENTO_TRAMITACAO Z where Z.ID_LAYOUT_PETICAO = :LAYOUT "
                                     "and Z.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
                                     "order by T.ID_MOTIVO_TRAMITACAO"),
                      layout);
}

QList<TMotivoVinculavel> TVinculosTramitacao::Vinculados(int layout)
{
    // Neither activity nor value is tested here: a reason made inactive after it was linked stays
    // in this list and can still be unlinked, though Disponiveis would not offer it again. The
    // left join likewise keeps a link whose reason is gone, with an empty description and value 0.
    return LerMotivos(QStringLiteral("select P.ID_MOTIVO_TRAMITACAO, T.DESCRICAO, T.VALOR "
                                     "from KOLT_PETICIONAMENTO_TRAMITACAO P left join KOLT_MOTIVO_TRAMITACOES T "
                                     "on (T.ID_MOTIVO_TRAMITACAO = P.ID_MOTIVO_TRAMITACAO) "
                                     "where P.ID_LAYOUT_PETICAO = :LAYOUT order by P.ID_MOTIVO_TRAMITACAO"),
                      layout);
}

void TVinculosTramitacao::Vincular(int layout, int motivo)
{
    // The permission is tested here and not only in the window, so it holds for every caller;
    // reading the two lists does not need it.
    ExigirGerenciaLayouts();
    TTransacao transacao(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PETICIONAMENTO_TRAMITACAO (ID_LAYOUT_PETICAO, ID_MOTIVO_TRAMITACAO) "
                               "values (:LAYOUT, :MOTIVO)"),
                {{QStringLiteral("LAYOUT"), layout}, {QStringLiteral("MOTIVO"), motivo}});
    transacao.Confirmar();
}

void TVinculosTramitacao::Desvincular(int layout, int motivo)
{
    ExigirGerenciaLayouts();
    TTransacao transacao(AliasPadrao);
    // Only the link goes; the layout and the reason stay. Both keys are needed in the condition:
    // with the layout alone, all its reasons would be unlinked.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("delete from KOLT_PETICIONAMENTO_TRAMITACAO where ID_LAYOUT_PETICAO = :LAYOUT "
                               "and ID_MOTIVO_TRAMITACAO = :MOTIVO"),
                {{QStringLiteral("LAYOUT"), layout}, {QStringLiteral("MOTIVO"), motivo}});
    transacao.Confirmar();
}
