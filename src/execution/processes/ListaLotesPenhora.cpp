/*
 * Builds the columns and queries behind the seizure lot window: the filtered list of lots, the
 * debts inside a lot and the processes related to a debt. A caller validates the filter with
 * ConferirFiltroLotesPenhora, defines the columns once and then calls AbrirLotesPenhora for each
 * new search, which rewrites the SQL, binds the values and reopens the set. The functions keep no
 * state of their own; it lives in the TConjuntoDados passed in. SqlDividasPenhora only returns
 * text, so its caller sets and opens that query.
 */
#include "ListaLotesPenhora.h"

#include "DadosVinculadosPessoa.h"
#include "Excecoes.h"
#include "LotesPenhora.h"

#include <QStringList>

namespace {

TCampo llp_Valor(const QString &nome, const QString &rotulo, int largura = 14)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo, true, 0, largura);
    campo.FormatoExibicao = QStringLiteral("R$ ,0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

TCampo llp_Data(const QString &nome, const QString &rotulo, bool visivel = true)
{
    TCampo campo = NovoCampo(nome, QMetaType::QDateTime, rotulo, visivel, 0, 10);
    campo.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
    return campo;
}

} // namespace

QString DescricaoStatusPenhora(int status)
{
    switch (status) {
    case penhoraAberta: return QStringLiteral("Aberta");
    case penhoraCancelada: return QStringLiteral("Cancelada");
    case penhoraEncerrada: return QStringLiteral("Encerrada");
    case penhoraSuspensa: return QStringLiteral("Suspensa");
    }
    // Reached by a code outside the four known ones, which shows as blank.
    return QString();
}

void ConferirFiltroLotesPenhora(const TFiltroLotesPenhora &filtro)
{
    // Problems are gathered and thrown together: a search by process with an empty text reports
    // both the format and the missing content.
    QStringList problemas;
    // Only the presence of the slash is checked, so "abc/x" passes here and simply finds its own
    // literal number and year 0.
    if (filtro.Por == TFiltroPenhoraPor::Processo && !filtro.Texto.contains(QLatin1Char('/')))
        problemas.append(QStringLiteral("Formato do processo informado é inválido!"));
    if (filtro.Por == TFiltroPenhoraPor::Devedor && filtro.Devedor <= 0)
        problemas.append(QStringLiteral("Devedor não selecionado!"));
    // This also applies to a search by debtor: a selected Devedor is not enough, Texto must hold
    // something too, although the query uses only the key.
    if (filtro.Por != TFiltroPenhoraPor::Todos && filtro.Texto.trimmed().isEmpty())
        problemas.append(QStringLiteral("Não há conteúdo informado para realizar o filtro!"));
    if (!problemas.isEmpty())
        throw ERecusa(QStringLiteral("Validar Filtro"), problemas.join(QLatin1Char('\n')));
}

// Adds the columns without checking for existing ones, unlike AbrirProcessosRelacionadosPenhora,
// so it is meant for one call per data set.
void CamposLotesPenhora(TConjuntoDados &lotes)
{
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("ID_PENHORA"), QMetaType::Int, QStringLiteral("ID"), false));
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("NR_PENHORA"), QMetaType::Int, QStringLiteral("Número"), true, 0, 7));
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("ANO_PENHORA"), QMetaType::Int, QStringLiteral("Ano"), true, 0, 5));
    lotes.AdicionarCampo(llp_Data(QStringLiteral("DT_PENHORA"), QStringLiteral("Data")));
    TCampo status = NovoCampo(QStringLiteral("ST_PENHORA"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 9);
    status.TextoExibicao = [](const QVariant &v) { return DescricaoStatusPenhora(v.toInt()); };
    lotes.AdicionarCampo(status);
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("GUIA_GERADA"), QMetaType::QString, QStringLiteral("Guia Gerada?"), true, 3, 6));
    TCampo tipo = NovoCampo(QStringLiteral("TP_PENHORA"), QMetaType::Int, QStringLiteral("Tipo"), true, 0, 8);
    // Only 1 is "Arresto"; other values, null included, read "Penhora".
    tipo.TextoExibicao = [](const QVariant &v) { return v.toInt() == 1 ? QStringLiteral("Arresto") : QStringLiteral("Penhora"); };
    lotes.AdicionarCampo(tipo);
    lotes.AdicionarCampo(llp_Valor(QStringLiteral("VL_SOLICITADO"), QStringLiteral("Valor da Solicitação de Penhora"), 18));
    lotes.AdicionarCampo(llp_Valor(QStringLiteral("VL_PENHORA"), QStringLiteral("Valor Penhorado")));
    lotes.AdicionarCampo(llp_Data(QStringLiteral("DT_ENCERRAMENTO"), QStringLiteral("Encerramento"), false));
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("OBSERVACAO"), QMetaType::QString, QStringLiteral("Observações"), false));
    lotes.DefinirCamposChave(QStringLiteral("ID_PENHORA"));
}

void AbrirLotesPenhora(TConjuntoDados &lotes, const TFiltroLotesPenhora &filtro)
{
    // Codes outside penhoraAberta to penhoraSuspensa are ignored, which relies on those two being
    // the lowest and highest. If nothing is left, no status condition is added and lots of every
    // status are listed.
    QStringList status;
    for (int s : filtro.Status)
        if (s >= penhoraAberta && s <= penhoraSuspensa)
            status.append(QStringLiteral("(P.ST_PENHORA = %1)").arg(s));
    // This base condition is there so that the later pieces can start with " and " without knowing
    // whether they come first.
    QString condicoes = QStringLiteral("(P.ID_PENHORA > 0)");
    if (filtro.Id > 0)
        condicoes += QStringLiteral(" and (P.ID_PENHORA = :ID)");
    else if (!status.isEmpty())
        condicoes += QStringLiteral(" and (") + status.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // A Tipo other than 0 or 1 means both kinds and adds no condition.
    if ((filtro.Tipo == 0 || filtro.Tipo == 1) && filtro.Id <= 0)
        condicoes += QStringLiteral(" and (P.TP_PENHORA = :TIPO)");
    // The lots holding a debt of the source, each once.
    const QString porDivida = QStringLiteral(" and P.ID_PENHORA in (select PD.ID_PENHORA from KOLT_PENHORA_DETALHE PD "
                                             "join KOLT_LDIVIDA L on (L.D000 = PD.ID_DIVIDA) ");
    // The porDivida text leaves its "in (" open, so each case that uses it must end with the extra
    // closing parenthesis. The "in" also keeps a lot with several matching debts from being
    // repeated, as a plain join would do.
    switch (filtro.Id > 0 ? TFiltroPenhoraPor::Todos : filtro.Por) {
    case TFiltroPenhoraPor::Todos:
        break;
    case TFiltroPenhoraPor::Inscricao:
        condicoes += porDivida + QStringLiteral("where (L.D019 = :INSCRICAO) and (L.D001 = :MODULO))");
        break;
    case TFiltroPenhoraPor::Devedor:
        condicoes += porDivida + QStringLiteral("where L.D011 = :DEVEDOR)");
        break;
    case TFiltroPenhoraPor::Processo:
        condicoes += porDivida + QStringLiteral("join KOLT_EXECUCAO E on (E.ID_EXECUCAO = L.ID_EXECUCAO) "
                                                "where (E.PR_EXECUCAO = :NUMERO) and (E.PR_EXECUCAO_ANO = :ANO))");
        break;
    case TFiltroPenhoraPor::ProcessoCnj:
        condicoes += porDivida + QStringLiteral("join KOLT_EXECUCAO E on (E.ID_EXECUCAO = L.ID_EXECUCAO) "
                                                "where E.PROCESSO_CNJ = :CNJ)");
        break;
    }
    // Closed before the new text is set, since the same data set is reused from one search to the
    // next.
    lotes.Fechar();
    // GUIA_GERADA is "Sim" as soon as one judicial deposit points to the lot, whatever that
    // deposit's status.
    lotes.DefinirSQL(QStringLiteral(
        "select P.ID_PENHORA, P.NR_PENHORA, P.ANO_PENHORA, P.DT_PENHORA, P.ST_PENHORA, "
        "case when exists (select 1 from KOLT_DEPOSITOS_JUDICIAIS DJ where DJ.ID_PENHORA = P.ID_PENHORA) "
        "then 'Sim' else 'Não' end as GUIA_GERADA, P.TP_PENHORA, P.VL_SOLICITADO, P.VL_PENHORA, P.DT_ENCERRAMENTO, "
        "P.OBSERVACAO from KOLT_PENHORA P where ")
                     + condicoes + QStringLiteral(" order by P.ID_PENHORA desc"));
    const QString texto = filtro.Texto.trimmed();
    // Values are set whether or not the chosen text has their placeholder, so this relies on
    // DefinirParametro accepting names the query lacks. A new filter kind needs its value added
    // here as well as its case above.
    lotes.DefinirParametro(QStringLiteral("ID"), filtro.Id);
    if (filtro.Tipo == 0 || filtro.Tipo == 1)
        lotes.DefinirParametro(QStringLiteral("TIPO"), filtro.Tipo);
    lotes.DefinirParametro(QStringLiteral("INSCRICAO"), texto);
    lotes.DefinirParametro(QStringLiteral("MODULO"), filtro.Modulo);
    lotes.DefinirParametro(QStringLiteral("DEVEDOR"), filtro.Devedor);
    // The text "123 / 2021" gives NUMERO "123" and ANO 2021. A further slash and what follows it
    // are ignored, and a year that is not a number becomes 0.
    lotes.DefinirParametro(QStringLiteral("NUMERO"), texto.section(QLatin1Char('/'), 0, 0).trimmed());
    lotes.DefinirParametro(QStringLiteral("ANO"), texto.section(QLatin1Char('/'), 1, 1).trimmed().toInt());
    lotes.DefinirParametro(QStringLiteral("CNJ"), texto);
    lotes.Abrir();
}

void CamposDividasPenhora(TConjuntoDados &dividas)
{
    TCampo guia = NovoCampo(QStringLiteral("LIBERAR_GUIA"), QMetaType::Int, QStringLiteral("Liberar geração de guia"), true, 0, 10);
    guia.TextoExibicao = [](const QVariant &v) { return v.toInt() == 1 ? QStringLiteral("Liberada") : QStringLiteral("Bloqueada"); };
    dividas.AdicionarCampo(guia);
    TCampo acordo = NovoCampo(QStringLiteral("LIBERAR_ACORDO"), QMetaType::Int, QStringLiteral("Liberar geração de acordo"), true, 0, 10);
    // Shares the formatter of the guide column, so both flags read "Liberada" for 1 and
    // "Bloqueada" for the rest.
    acordo.TextoExibicao = guia.TextoExibicao;
    dividas.AdicionarCampo(acordo);
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução"), true, 0, 8));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo de Execução"), true, 30, 12));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("Ref. Dívida"), true, 0, 8));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição"), true, 30, 12));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"), true, 10, 6));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor"), true, 100, 24));
    TCampo situacao = NovoCampo(QStringLiteral("SITUACAO"), QMetaType::Int, QStringLiteral("Situação da Dívida"), true, 0, 12);
    situacao.TextoExibicao = [](const QVariant &v) { return TextoSituacaoDivida(v); };
    dividas.AdicionarCampo(situacao);
    // VL_PENHORA is the D010 stored in the lot's detail row, while the D010 column further down is
    // the debt's own; the two can differ.
    dividas.AdicionarCampo(llp_Valor(QStringLiteral("VL_PENHORA"), QStringLiteral("Valor em Penhora")));
    dividas.AdicionarCampo(llp_Valor(QStringLiteral("D009"), QStringLiteral("Valor Inicial")));
    dividas.AdicionarCampo(llp_Valor(QStringLiteral("D034"), QStringLiteral("Valor Multa")));
    dividas.AdicionarCampo(llp_Valor(QStringLiteral("D035"), QStringLiteral("Valor Juros")));
    dividas.AdicionarCampo(llp_Valor(QStringLiteral("D036"), QStringLiteral("Valor Correção")));
    dividas.AdicionarCampo(llp_Valor(QStringLiteral("D010"), QStringLiteral("Valor Atual Dívida")));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("ID_PENHORA"), QMetaType::Int, QStringLiteral("Lote"), false));
    // The key takes both columns because the same debt may appear under more than one lot.
    dividas.DefinirCamposChave(QStringLiteral("ID_PENHORA;ID_DIVIDA"));
}

// The inner join drops a detail row whose debt no longer exists, while the left joins keep a debt
// without process or debtor. In that case PROCESSO is null as a whole, because joining text with a
// null gives null. The caller supplies :ID_PENHORA.
QString SqlDividasPenhora()
{
    return QStringLiteral(
        "select D.LIBERAR_GUIA, D.LIBERAR_ACORDO, L.ID_EXECUCAO, "
        "trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as varchar(4)) as PROCESSO, D.ID_DIVIDA, "
        "L.D019 as INSCRICAO, L.D001 as MODULO, PS.NOME_RAZAO as DEVEDOR, L.D029 as SITUACAO, D.D010 as VL_PENHORA, "
        "L.D009, L.D034, L.D035, L.D036, L.D010, D.ID_PENHORA from KOLT_PENHORA_DETALHE D "
        "join KOLT_LDIVIDA L on (L.D000 = D.ID_DIVIDA) left join KOLT_EXECUCAO E on (E.ID_EXECUCAO = L.ID_EXECUCAO) "
        "left join ROJ_PESSOA PS on (PS.ID_PESSOA = L.D011) where D.ID_PENHORA = :ID_PENHORA order by L.ID_EXECUCAO, D.ID_DIVIDA");
}

QString PreviaLotePenhora(int status, const QDate &fim, const QDate &hoje)
{
    // Only a suspended lot with a valid end date has a notice; otherwise the text is empty.
    if (status != penhoraSuspensa || !fim.isValid())
        return QString();
    // The last day still counts as running: with an end on 10/05 the text says "expira" on 10/05
    // and "expirou" from 11/05.
    return QStringLiteral("   Suspensão ") + (hoje > fim ? QStringLiteral("expirou") : QStringLiteral("expira"))
           + QStringLiteral(" em ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

void AbrirProcessosRelacionadosPenhora(TConjuntoDados &processos, int idDivida, bool porDevedor)
{
    // The columns are added on the first call only, so the function can be called again for
    // another debt on the same data set.
    if (processos.Campos().isEmpty()) {
        processos.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução"), true, 0, 8));
        processos.AdicionarCampo(NovoCampo(QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Número"), false));
        processos.AdicionarCampo(NovoCampo(QStringLiteral("PR_EXECUCAO_ANO"), QMetaType::Int, QStringLiteral("Ano"), false));
        processos.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo / Ano"), true, 40, 14));
        processos.AdicionarCampo(NovoCampo(QStringLiteral("PROTOCOLO"), QMetaType::QString, QStringLiteral("Protocolo / Ano"), true, 40, 12));
        processos.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO_CNJ"), QMetaType::QString, QStringLiteral("Processo CNJ"), true, 25, 20));
        processos.AdicionarCampo(llp_Valor(QStringLiteral("VL_EXECUCAO"), QStringLiteral("Vl. Execução")));
    }
    // A column name cannot be bound as a parameter, so it is chosen from two fixed names and put
    // into the text; the debt key is bound as usual.
    const QString coluna = porDevedor ? QStringLiteral("D011") : QStringLiteral("D019");
    processos.Fechar();
    // The innermost select reads the debtor or inscription of the given debt, and a process
    // qualifies when one of its debts with D029 below 3 shares it. The debt's own process is not
    // excluded. VL_EXECUCAO sums the process's debts with D029 below 3, not just the matching
    // ones. If the source value is null the comparison matches nothing and the list is empty. Only
    // processes with STATUS 0 and a PR_SUBEXECUCAO of null or 0 take part.
    processos.DefinirSQL(QStringLiteral(
        "select E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, "
        "trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as varchar(4)) as PROCESSO, "
        "cast(E.PT_FORUM as varchar(12)) || '/' || cast(E.PT_FORUM_ANO as varchar(4)) as PROTOCOLO, E.PROCESSO_CNJ, "
        "(select sum(V.D010) from KOLT_LDIVIDA V where (V.ID_EXECUCAO = E.ID_EXECUCAO) and (V.D029 < 3)) as VL_EXECUCAO "
        "from KOLT_EXECUCAO E where (E.STATUS = 0) and (coalesce(E.PR_SUBEXECUCAO, 0) = 0) and exists (select 1 from "
        "KOLT_LDIVIDA L where (L.ID_EXECUCAO = E.ID_EXECUCAO) and (L.D029 < 3) and (L.%1 = (select S.%1 from "
        "KOLT_LDIVIDA S where S.D000 = :DIVIDA))) order by E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PR_SUBEXECUCAO")
                             .arg(coluna));
    processos.DefinirParametro(QStringLiteral("DIVIDA"), idDivida);
    processos.Abrir();
    processos.LerTodas();
}
