/*
 * Turns what the clerk asks for, by the quick filter or by the composer, into a sub-selection of
 * execution ids with its bound values, and wraps such a sub-selection in the statements behind the
 * process list. A quick request is validated first; its condition is then built with TCondicao and
 * normally placed by GetIDExecucao over the processes, over their debts, or over a union with the
 * history and the attached processes. SQL text and values travel together in TSubSelecao, so
 * parameter names must stay distinct when two pieces are joined. The composer's fields rely on the
 * aliases of SubSelecaoComposta's select.
 */
#include "FiltroProcessos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "LoteExecucao.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoExecucao.h"
#include "ServicosDicionario.h"

#include <QRegularExpression>

namespace filtro_processos {

const QString Modulo = QStringLiteral("KOLT");
const QString TituloFiltro = QStringLiteral("Filtro Rápido");
const QString ConteudoInvalido = QStringLiteral("Conteúdo Inválido.");

// The trimming lets callers compare the result directly with "S" even when the stored text carries
// blanks.
QString Parametro(const char *codigo, const char *padrao)
{
    return ParametroValor(QString::fromLatin1(codigo), Modulo, QString::fromLatin1(padrao)).toString().trimmed();
}

// The default travels as text through Parametro and is used again when the stored text is no
// integer: with a default of 5, "8" gives 8, while "abc" or an empty text gives 5.
int ParametroInteiro(const char *codigo, int padrao)
{
    bool ok = false;
    const int valor = Parametro(codigo, QByteArray::number(padrao).constData()).toInt(&ok);
    return ok ? valor : padrao;
}

// An empty text is not a number here, so callers need no separate check for it; signs, blanks and
// separators also make it false.
bool SoDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

bool TemLetra(const QString &texto)
{
    for (const QChar c : texto)
        if (c.isLetter())
            return true;
    return false;
}

// Being noreturn, it lets callers use a converted value right after the check without a branch for
// the refused case.
[[noreturn]] void Recusar(const QString &mensagem)
{
    throw ERecusa(TituloFiltro, mensagem);
}

// A number with an optional "/" and a year of digits: the number and the
// year (empty when none). Anything else is refused.
QPair<qlonglong, QString> NumeroAno(const QString &valor)
{
    // Splits at the first slash only: "123/2020" gives 123 and "2020", "123" gives 123 and an
    // empty year. "123/" is refused because a slash demands a year, and "1/2/2020" because
    // "2/2020" is not all digits.
    const int barra = valor.indexOf(QLatin1Char('/'));
    const QString numero = barra < 0 ? valor : valor.left(barra);
    const QString ano = barra < 0 ? QString() : valor.mid(barra + 1);
    bool ok = false;
    const qlonglong n = numero.toLongLong(&ok);
    // The digits are tested as well as the conversion, because toLongLong alone would take a sign;
    // the conversion flag in turn catches a number too large for 64 bits.
    if (!SoDigitos(numero) || !ok || (barra >= 0 && !SoDigitos(ano)))
        Recusar(ConteudoInvalido);
    return {n, ano};
}

// The four characters after the first "/", as the year of a number.
int AnoAposBarra(const QString &valor, int barra)
{
    // Takes at most four characters, so what follows the year is ignored: "123/2020-1" gives 2020.
    // Nothing after the slash is refused.
    const QString ano = valor.mid(barra + 1, 4);
    bool ok = false;
    const int n = ano.toInt(&ok);
    if (!SoDigitos(ano) || !ok)
        Recusar(ConteudoInvalido);
    return n;
}

// Builds a condition with its bound values, each value under a name of
// its own (the same value may be bound once per alias).
class TCondicao
{
public:
    explicit TCondicao(QString prefixo)
        : FPrefixo(std::move(prefixo))
    {
    }
    // Stores the value and returns the placeholder to write in the text. The name is the prefix
    // plus the count so far, so with prefix "F" the first call gives ":F1" and the second ":F2".
    // Binding goes by name, so a placeholder may be obtained before the text around it is
    // appended. Each call must have its result used in the SQL, or the list would hold a value
    // without a placeholder.
    QString Valor(const QVariant &valor)
    {
        const QString nome = QStringLiteral("%1%2").arg(FPrefixo).arg(FSub.Parametros.size() + 1);
        FSub.Parametros.append({nome, valor});
        return QLatin1Char(':') + nome;
    }
    TCondicao &operator<<(const QString &texto)
    {
        FSub.Sql += texto;
        return *this;
    }
    // Hands out a copy of text and values, so what is appended to the builder later does not reach
    // it.
    TSubSelecao Pronta() const { return FSub; }

private:
    // Two conditions that end up in one statement need different prefixes, otherwise both would
    // claim the name ending in 1.
    QString FPrefixo;
    TSubSelecao FSub;
};

// The process-number rules on one alias (PE for the process, H for the
// extra condition of the history and the attached processes).
TSubSelecao CondicaoNumero(const QString &valor, const QString &alias, const QString &prefixo)
{
    TCondicao c(prefixo);
    const QString v = valor.trimmed();
    const int barra = v.indexOf(QLatin1Char('/'));
    const QString antes = barra < 0 ? v : v.left(barra);
    // A text that begins with the slash asks for a year alone: "/2020" finds the processes of 2020
    // whatever their number.
    if (barra == 0) {
        c << alias + QStringLiteral(".PR_EXECUCAO_ANO = ") << c.Valor(AnoAposBarra(v, barra));
        return c.Pronta();
    }
    // The length is that of the whole trimmed text, slash and year included. Below 16 characters
    // the digits fit exactly in a double, so the number is compared by value and leading zeros or
    // punctuation do not matter: "1234/2020" binds 1234 and then 2020, and also finds a stored
    // "001234".
    if (v.size() < 16) {
        const QString digitos = Digitos(antes);
        bool ok = false;
        const double numero = digitos.toDouble(&ok);
        // Without this check a text with no digits before the slash would have no number to
        // compare.
        if (digitos.isEmpty() || !ok)
            Recusar(ConteudoInvalido);
        // The '0' put in front keeps the cast valid when the column yields an empty string of
        // digits, and does not change the value of the others.
        c << QStringLiteral("CAST('0' || (UDF_TRIM(UDF_DIGITS(%1.PR_EXECUCAO))) AS DOUBLE PRECISION) = ").arg(alias)
          << c.Valor(numero);
    } else {
        // A long number could lose digits as a double, so it is compared as text, exactly as typed
        // before the slash, punctuation included.
        c << alias + QStringLiteral(".PR_EXECUCAO = ") << c.Valor(antes);
    }
    // The year is a separate column, so it is added to either form of the number; a number without
    // a slash matches in any year.
    if (barra > 0)
        c << QStringLiteral(" AND %1.PR_EXECUCAO_ANO = ").arg(alias) << c.Valor(AnoAposBarra(v, barra));
    return c.Pronta();
}

// Puts text around a condition and leaves its values untouched, so the text added must not contain
// placeholders of its own.
TSubSelecao Unir(const QString &inicio, const TSubSelecao &meio, const QString &fim = QString())
{
    TSubSelecao sub;
    sub.Sql = inicio + meio.Sql + fim;
    sub.Parametros = meio.Parametros;
    return sub;
}

// Joins text and values without looking at the names; the caller must see to it that the two parts
// share none.
void Acrescentar(TSubSelecao &destino, const TSubSelecao &parte)
{
    destino.Sql += parte.Sql;
    destino.Parametros += parte.Parametros;
}

const QStringList CondicoesModulo = {
    QString(),
    QStringLiteral(" AND PE.D001 = 'BLQ'"),
    QStringLiteral(" AND PE.D001 = 'DAV'"),
    QStringLiteral(" AND PE.D001 = 'YOTZ'"),
    QStringLiteral(" AND PE.D001 = 'IPTU'"),
    QStringLiteral(" AND PE.D001 = 'PONF'"),
    QStringLiteral(" AND PE.D001 = 'ZOC'"),
};

// The debt that stands for the process: the smallest debt of the process,
// or for a split process of the first process of its forum protocol that
// was not split.
const char *const SqlProcessoDaDivida =
    // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
    "case when GE.STATUS = 6 then (select min(X.ID_EXECUCAO + 0) from KOLT_EXECUCAO X "
    "where X.PT_FORUM = GE.PT_FORUM and X.PT_FORUM_ANO = GE.PT_FORUM_ANO and X.STATUS <> 6) "
    "else GE.ID_EXECUCAO end";

} // namespace filtro_processos

using namespace filtro_processos;

// Gathers the settings once so that the functions below take them as a value and do not read
// parameters themselves. The yes/no settings count as on only for exactly "S"; FiltroInicial is
// the one whose default is on.
TParametrosProcessos TParametrosProcessos::Ler()
{
    TParametrosProcessos p;
    p.NumeroCnj = TParametrosLoteExecucao::Ler().PadraoRetornoForum == 1;
    p.FiltroInicial = Parametro("FILEXFIS", "S") == QStringLiteral("S");
    p.FiltrarExcluidos = Parametro("FILTRORE.EXCLUIDO", "N") == QStringLiteral("S");
    p.FiltrarApensados = Parametro("FILTRORE.APENSADO", "N") == QStringLiteral("S");
    p.AtualizaDividas = ParametroInteiro("ATUADIEX", 1);
    p.FormulaExecucao = TParametrosDividas::Ler().FormulaExecucao;
    p.AtualizarSuspensas = Parametro("ATDIVSUS", "N") == QStringLiteral("S");
    p.AlterarNumeros = Parametro("HAVAEPRO", "N") == QStringLiteral("S");
    p.SegundosConfirmacao = ParametroInteiro("TEMPPERG", 5);
    return p;
}

QString SqlListaProcessos(const TSubSelecao &subSelecao, bool apenasPendentes, int limite, const TDialeto &dialeto)
{
    // The status test is written so that there is always a condition after "where"; a process with
    // a null status does not pass the pending one.
    const QString pendente =
        apenasPendentes ? QStringLiteral("(GE.STATUS <= 2 OR GE.STATUS = 5)") : QStringLiteral("(0=0)");
    // Zero or a negative limit means no limit. The limit is written right after the sub-selection,
    // so it cuts its rows before repeated ids are merged and before the status condition applies:
    // with a limit of 100 and several debts per process, fewer than 100 processes can come out.
    const QString limiteSql = limite > 0 ? dialeto.LimitaLinhas(limite) : QString();
    const QString g = QStringLiteral("GE");
    // One row per process is the rule to keep. The distinct merges the ids that a selection over
    // debts repeats, and the debt join is tied to one single key, the least D000, so a process
    // with five debts still gives one row. The joins to the side tables are left joins, so a
    // process without debts, court or attorney stays in the list with those columns null. A
    // process whose number is null shows the greatest number its history holds, marked
    // "(EXCLUÍDO)".
    const QString sql =
        QStringLiteral(
            "select GE.ID_EXECUCAO, GE.STATUS, GE.ID_CARNE, GE.ID_LOTE, GE.PROCESSO_CNJ, GE.DT_RETORNO_FORUM,\n"
            "  GE.PR_EXECUCAO, GE.PT_FORUM, GE.PT_FORUM_ANO, GE.PR_EXECUCAO_ANO, GE.PR_SUBEXECUCAO, GE.ID_MESTRE,\n"
            "  GE.SEQUENCIA, GE.SEQUENCIA_ANO, GE.ID_VARA, GE.ID_PROCURADOR, GE.FORMA_INSCRICAO, GE.DT_ENVIO_FORUM,\n"
            "  GE.DT_ATUALIZACAO_CALCULO, GE.VL_AJUIZADO, GE.VL_AJUIZADO_MULTA, GE.VL_AJUIZADO_JUROS,\n"
            "  GE.VL_AJUIZADO_CORRECAO, GE.HONORARIO_PAGO, GE.GARE_PAGO, GE.GRU_PAGO, GE.FRACAO_HONO, GE.FRACAO_GARE,\n"
            "  GE.FRACAO_GRU, GE.CANCELAMENTO_MANUAL, GE.DT_LEILAO, GE.ARREMATADO, GE.PR_EXECUCAO_FEDERAL,\n"
            "  GE.PR_EXEC_FEDERAL_ANO, GE.LC_AJUIZAMENTO, GE.ELETRONICO as ISELETRONICA, GE.ID_CARTORIO, GE.DT_QUITACAO,\n"
            "  GE.ST_JURIDICO, GE.DT_DESPACHO, GE.ST_EMBARGOS,\n"
            "  V.NR_VARA, PR.NOME as PROCURADOR, SJ.DS_STATUS as DS_ST_JURIDICO,\n"
            "  %1 as SITUACAO, %2 as TIPOAPENSAMENTO, %3 as VL_ATUALIZADO, %4 as VALOR_DEVIDO,\n"
            "  %5 as VL_DEP_JUDICIAIS, %6 as VL_CUSTAS_JUDICIAIS,\n"
            "  (select count(distinct AH.REF_ACORDO) from KOLT_LDIVIDA LA\n"
            "     join KOLT_ACORDOS_HISTORICO AH on AH.REF_DIVIDA = LA.D000\n"
            "     join KOLT_CARNES CH on CH.REFERENCIAL = AH.REF_ACORDO\n"
            "   where LA.ID_EXECUCAO = GE.ID_EXECUCAO\n"
            "     and (CH.TIPO_CARNE in (0, 1) or CH.TIPO_CARNE > 20 or CH.TIPO_CARNE is null)) as QTD_ACORDOS,\n"
            "  case when GE.STATUS = 1 and exists (select 1 from KOLT_LDIVIDA LH\n"
            "     join KOLT_PARCELAS PH on PH.REFERENCIAL_CARNE = LH.D012\n"
            "   where LH.ID_EXECUCAO = GE.ID_EXECUCAO and LH.D012 > 0 and PH.STATUS in (4, 5, 12)) then 1 else 0 end\n"
            "    as AC_HOMOLOGADO,\n"
            "  (select max(PT.DT_HR_PROTOCOLO) from KOLT_PETICIONAMENTO PT\n"
            "   where PT.ID_EXECUCAO = GE.ID_EXECUCAO and PT.ST_PETICIONAMENTO > 0 and PT.ST_ENVIO = 1)\n"
            "    as DATA_ULTIMA_PETICAO,\n"
            "  (select coalesce(cast(PI.NOME as varchar(60)), '<Sem procurador atribuído>') from KOLT_INTIMACAO I\n"
            "     left join KOLT_PROCURADORES PI on PI.ID_PROCURADOR = I.ID_PROCURADOR\n"
            "   where I.ID_EXECUCAO = GE.ID_EXECUCAO\n"
            "   order by I.DT_DISPONIBILIZACAO desc nulls last, I.ID_INTIMACAO desc $$rows(1)$$) as PROCURADOR_INTIMACAO,\n"
            "  cast(GE.PT_FORUM as varchar(12)) || '/' || cast(GE.PT_FORUM_ANO as varchar(6)) as PROTOCOLO,\n"
            "  case when GE.PR_EXECUCAO is null then\n"
            "    (select max(trim(H.PR_EXECUCAO) || '/' || cast(H.PR_EXECUCAO_ANO as varchar(6)))\n"
            "     from KOLT_EXECUCAO_HISTORICO H where H.ID_EXECUCAO = GE.ID_EXECUCAO) || '(EXCLUÍDO)'\n"
            "  else trim(GE.PR_EXECUCAO) || '/' || cast(GE.PR_EXECUCAO_ANO as varchar(6)) end as PROCESSO,\n"
            "  cast(GE.SEQUENCIA as varchar(12)) || '/' || cast(GE.SEQUENCIA_ANO as varchar(6)) as NUMSEQUENCIA,\n"
            "  case when GE.ID_MESTRE is not null then trim(M.PR_EXECUCAO) || '/' || cast(M.PR_EXECUCAO_ANO as varchar(6))"
            " end as PROCESSO_MESTRE,\n"
            "  GE.PR_EXECUCAO_FEDERAL || '/' || GE.PR_EXEC_FEDERAL_ANO as EXECUCAO_FEDERAL,\n"
            "  CA.TIPO as TIPO_CARNE,\n"
            "  P.NOME_RAZAO as CONTRIBUINTE, D.D011 as DEVEDOR, PA.NOME_RAZAO as DEVAJUIZADO, D.D067 as ID_DEVAJUIZADO,\n"
            "  D.D019 as INSCRICAO, D.D001 as MODULO, D.D017 as IDA, D.D000 as REFDIVIDA, D.D029 as STATUSLDIVIDA,\n"
            "  D.D043 as INSCRICAO_MESTRE\n"
            "from (select distinct X.ID_EXECUCAO from (%7%8) X) S\n"
            "join KOLT_EXECUCAO GE on GE.ID_EXECUCAO = S.ID_EXECUCAO\n"
            "left join KOLT_PROCURADORES PR on PR.ID_PROCURADOR = GE.ID_PROCURADOR\n"
            "left join KOLT_VARAS V on V.ID_VARA = GE.ID_VARA\n"
            "left join KOLT_EXECUCAO_STATUS SJ on SJ.ID_STATUS = GE.ST_JURIDICO\n"
            "left join KOLT_EXECUCAO M on M.ID_EXECUCAO = GE.ID_MESTRE\n"
            "left join KOLT_CARNES CA on CA.REFERENCIAL = GE.ID_CARNE\n"
            "left join KOLT_LDIVIDA D on D.D000 = (select min(L.D000 + 0) from KOLT_LDIVIDA L where L.ID_EXECUCAO = %9)\n"
            "left join ROJ_PESSOA P on P.ID_PESSOA = D.D011\n"
            "left join ROJ_PESSOA PA on PA.ID_PESSOA = D.D067\n"
            "where %10\n"
            "order by GE.ID_EXECUCAO")
            .arg(SqlProcesso::Situacao(g), SqlProcesso::TipoApensamento(g), SqlProcesso::ValorAtualizado(g),
                 SqlProcesso::ValorDevido(g), SqlProcesso::DepositosJudiciais(g), SqlProcesso::CustasJudiciais(g),
                 subSelecao.Sql, limiteSql, QString::fromLatin1(SqlProcessoDaDivida))
            .arg(pendente);
    // The text is adapted to the database only after all parts are in place, so the inserted
    // expressions and the sub-selection are adapted with it.
    return PadronizaSQLFirebirdPostgres(sql, dialeto);
}

// A light version of SqlListaProcessos with the id and the number alone. It applies the same
// sub-selection, limit, status test and order, so both must change together to keep naming the
// same processes. Here PROCESSO is null for a process without a number, as the history is not
// consulted.
QString SqlProcessosListados(const TSubSelecao &subSelecao, bool apenasPendentes, int limite, const TDialeto &dialeto)
{
    const QString sql =
        QStringLiteral("select GE.ID_EXECUCAO,\n"
                       "  trim(GE.PR_EXECUCAO) || '/' || cast(GE.PR_EXECUCAO_ANO as varchar(6)) as PROCESSO\n"
                       "from (select distinct X.ID_EXECUCAO from (%1%2) X) S\n"
                       "join KOLT_EXECUCAO GE on GE.ID_EXECUCAO = S.ID_EXECUCAO\n"
                       "where %3\n"
                       "order by GE.ID_EXECUCAO")
            .arg(subSelecao.Sql, limite > 0 ? dialeto.LimitaLinhas(limite) : QString(),
                 apenasPendentes ? QStringLiteral("(GE.STATUS <= 2 OR GE.STATUS = 5)") : QStringLiteral("(0=0)"));
    return PadronizaSQLFirebirdPostgres(sql, dialeto);
}

// Wraps a condition in a select of ids. The condition must use the alias PE, which stands for
// KOLT_EXECUCAO or for KOLT_LDIVIDA according to sobreProcessos; the extra one must use the alias
// H. When the extra condition is given and one of the two options is on, the union is built and
// sobreProcessos is not looked at, so such a condition has to be one on processes.
TSubSelecao GetIDExecucao(const TSubSelecao &condicao, bool sobreProcessos, const TParametrosProcessos &parametros,
                          const TSubSelecao *extra)
{
    if ((parametros.FiltrarApensados || parametros.FiltrarExcluidos) && extra) {
        // The unions remove duplicates, so a process found both by its own number and through the
        // history comes once.
        TSubSelecao sub = Unir(QStringLiteral("SELECT PE.ID_EXECUCAO FROM KOLT_EXECUCAO PE WHERE "), condicao);
        if (parametros.FiltrarExcluidos) {
            Acrescentar(sub, Unir(QStringLiteral(" UNION SELECT H.ID_EXECUCAO FROM KOLT_EXECUCAO_HISTORICO H WHERE "),
                                  *extra));
        }
        if (parametros.FiltrarApensados) {
            // The extra condition again, under names of its own.
            TSubSelecao outra = *extra;
            // For "1234/2020" the condition holds F1 and F2, the history part H1 and H2, and this
            // copy H1A and H2A. The word boundary in the pattern keeps the renaming of :H1 from
            // touching a name that merely starts the same way, such as :H10 or the :H1A just
            // written.
            for (auto &p : outra.Parametros) {
                const QString novo = p.first + QStringLiteral("A");
                outra.Sql.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(p.first)), QLatin1Char(':') + novo);
                p.first = novo;
            }
            // Goes through the master: the inner select finds the master of the process with that
            // number, the outer one brings the processes under that master.
            Acrescentar(sub, Unir(QStringLiteral(" UNION SELECT PE.ID_EXECUCAO FROM KOLT_EXECUCAO PE WHERE PE.ID_MESTRE IN "
                                                 "( SELECT H.ID_MESTRE FROM KOLT_EXECUCAO H WHERE "),
                                  outra, QStringLiteral(" )")));
        }
        return sub;
    }
    if (sobreProcessos)
        return Unir(QStringLiteral("SELECT PE.ID_EXECUCAO FROM KOLT_EXECUCAO PE WHERE "), condicao);
    // Debts outside any execution have a null ID_EXECUCAO and are left out here. The condition
    // follows an AND, so one that contains an OR must come in parentheses.
    return Unir(QStringLiteral("SELECT PE.ID_EXECUCAO FROM KOLT_LDIVIDA PE WHERE (PE.ID_EXECUCAO IS NOT NULL) AND "),
                condicao);
}

// The kinds offered depend on the settings. When searching by process number already reaches the
// history or the attached processes, the separate kind for it is left out, and the C.N.J. kind
// appears only when that numbering is in use.
QList<TItemFiltroProcessos> ItensFiltroRapido(const TParametrosProcessos &parametros)
{
    using T = TTipoFiltroRapido;
    QList<TItemFiltroProcessos> itens = {
        {T::Devedor, QStringLiteral("Devedor")},
        {T::CoResponsavel, QStringLiteral("Co-Responsável")},
        {T::InscricaoDivida, QStringLiteral("Inscrição da Dívida")},
        {T::InscricaoOrigem, QStringLiteral("Inscrição de Origem")},
        {T::InscricaoMestre, QStringLiteral("Inscrição Mestre")},
        {T::Processo, QStringLiteral("Processo de Execução")},
    };
    if (!parametros.FiltrarExcluidos)
        itens.append({T::ProcessoExcluido, QStringLiteral("Processo Excluído")});
    if (parametros.NumeroCnj)
        itens.append({T::ProcessoCnj, QStringLiteral("Processo C.N.J")});
    itens.append({T::NumeroLote, QStringLiteral("Número do Lote")});
    itens.append({T::ProtocoloForum, QStringLiteral("Protocolo Fórum")});
    itens.append({T::ProcessoAdministrativo, QStringLiteral("Processo Administrativo")});
    if (!parametros.FiltrarApensados)
        itens.append({T::ProcessoMestre, QStringLiteral("Processo Mestre")});
    itens.append({T::RefDivida, QStringLiteral("Ref. Dívida")});
    itens.append({T::IdExecucao, QStringLiteral("ID Execução")});
    itens.append({T::Procurador, QStringLiteral("Procurador")});
    itens.append({T::FiltroDivida, QStringLiteral("Filtro da Divida")});
    itens.append({T::PesquisaTotal, QStringLiteral("Pesquisa Total")});
    return itens;
}

// The position in this list is what picks the entry of CondicoesModulo, so a module must be
// inserted, moved or removed at the same place in both.
QStringList ModulosFiltroRapido()
{
    return {QStringLiteral("Todos"),       QStringLiteral("Contribuição de Melhorias"),
            QStringLiteral("Cemitério"),   QStringLiteral("Fiscalização"),
            QStringLiteral("Imobiliário"), QStringLiteral("Mobiliário"),
            QStringLiteral("Receitas Diversas")};
}

namespace filtro_processos {

// Throws ERecusa on the first rule broken and returns nothing otherwise, so the order of the
// checks decides which message the clerk sees. It works on the trimmed text, as MontarFiltroRapido
// does.
void Validar(const TPedidoFiltroProcessos &pedido)
{
    using T = TTipoFiltroRapido;
    const QString v = pedido.Valor.trimmed();
    switch (pedido.Tipo) {
    case T::InscricaoDivida:
    case T::NumeroLote:
    case T::IdExecucao:
        // Only letters are refused at this point, so an inscription with punctuation such as
        // "12-3" goes through; the lot and the execution id meet the stricter digits test at the
        // end.
        if (TemLetra(v))
            Recusar(ConteudoInvalido);
        break;
    case T::Processo:
    case T::ProtocoloForum:
    case T::ProcessoAdministrativo:
    case T::ProcessoMestre: {
        // Works with or without a slash. "12/" looks at the character after the slash and finds
        // none, so it is refused; "12" has position -1, so the first character is examined and
        // only an empty text fails.
        const int barra = v.indexOf(QLatin1Char('/'));
        if (v.mid(barra + 1, 1).isEmpty())
            Recusar(ConteudoInvalido);
        break;
    }
    case T::ProcessoCnj: {
        // Punctuation does not count: "0001234-56.2020.8.26.0001" has 20 digits, the full length
        // of a C.N.J. number, and is accepted.
        const int digitos = Digitos(v).size();
        if (digitos < 4 || digitos > 20)
            throw ERecusa(TituloFiltro, QStringLiteral("Número de Processo inválido."));
        break;
    }
    default:
        break;
    }
    const int tipo = int(pedido.Tipo);
    // The ranges are over the numeric values of TTipoFiltroRapido, so inserting or reordering its
    // values changes which kinds demand a text. Standing before the digits test, this gives an
    // empty text of those kinds its own message.
    if (((tipo >= 2 && tipo <= 4) || (tipo >= 6 && tipo <= 13)) && v.isEmpty())
        Recusar(QStringLiteral("Filtro inválido"));
    if (pedido.Tipo == T::Procurador && pedido.Procurador <= 0)
        Recusar(QStringLiteral("Procurador não selecionado!"));
    // These three texts are later converted to integers without a check of the result, so anything
    // other than digits has to stop here.
    if ((pedido.Tipo == T::NumeroLote || pedido.Tipo == T::RefDivida || pedido.Tipo == T::IdExecucao)
        && !SoDigitos(v))
        Recusar(ConteudoInvalido);
}

// "number[/year]" on the columns of a process, as kinds 9 and 10 ask.
TSubSelecao NumeroEAno(const QString &valor, const QString &numero, const QString &ano)
{
    // "55/2019" gives number = :F1 AND year = :F2 with 55 and 2019, while "55" leaves the year
    // out. NumeroAno has already proved that both are digits, and "/2019" is refused there, unlike
    // in CondicaoNumero, because the number is empty.
    const auto [n, a] = NumeroAno(valor);
    TCondicao c(QStringLiteral("F"));
    c << numero + QStringLiteral(" = ") << c.Valor(n);
    if (!a.isEmpty())
        c << QStringLiteral(" AND ") + ano + QStringLiteral(" = ") << c.Valor(a.left(4).toInt());
    return c.Pronta();
}

} // namespace filtro_processos

// Builds the sub-selection and the caption of a quick request. Kinds that only need a condition
// write it in c and leave the switch, to be wrapped at the end; those that need the union,
// NumeroEAno or a complete select fill SubSelecao themselves and return at once. A refused text
// throws ERecusa and no filter comes out.
TFiltroProcessos MontarFiltroRapido(const TPedidoFiltroProcessos &pedido, const TParametrosProcessos &parametros)
{
    using T = TTipoFiltroRapido;
    Validar(pedido);
    const QString v = pedido.Valor.trimmed();
    TFiltroProcessos filtro;
    TCondicao c(QStringLiteral("F"));
    bool sobreProcessos = true;
    // Must be called by the kinds whose condition uses the D columns, since they belong to the
    // debts; without it PE would be the process table, and the column would not be found.
    auto porDividas = [&] { sobreProcessos = false; };
    // An index outside the list gives an empty text, which means all modules.
    const QString modulo = CondicoesModulo.value(pedido.Modulo);
    switch (pedido.Tipo) {
    case T::Devedor:
        porDividas();
        c << QStringLiteral("PE.D011 = ") << c.Valor(pedido.Pessoa);
        filtro.Texto = QStringLiteral("Devedor = ") + pedido.NomePessoa;
        break;
    case T::CoResponsavel: {
        // The person is bound three times under F1, F2 and F3, one name for each place where the
        // id appears in the text.
        const QString pessoa1 = c.Valor(pedido.Pessoa);
        const QString pessoa2 = c.Valor(pedido.Pessoa);
        const QString pessoa3 = c.Valor(pedido.Pessoa);
        // Finds the person as a partner in the register behind the debt, by company for PONF and
        // by property for IPTU. Debts whose main debtor is that same person are excluded, since
        // the Devedor kind finds those. The condition is on the execution id, so the outer select
        // stays over the processes.
        c << QStringLiteral("PE.ID_EXECUCAO IN (SELECT L.ID_EXECUCAO FROM KOLT_LDIVIDA L WHERE L.ID_EXECUCAO IS NOT NULL "
                            "AND L.D011 <> %1 AND ((L.D001 = 'PONF' AND L.D019 IN (SELECT M.M000 FROM DRYX_MOBILIARIO M "
                            "JOIN DRYX_SOCIOS S ON S.REFERENCIAL_MOB = M.REFERENCIAL AND S.MODULO = 'PONF' "
                            "WHERE S.CODIGO_SOCIO = %2)) OR (L.D001 = 'IPTU' AND L.D019 IN (SELECT I.I000 FROM "
                            "DRYX_IMOVEIS I JOIN DRYX_SOCIOS S ON S.REFERENCIAL_MOB = I.REFERENCIAL AND S.MODULO = 'IPTU' "
                            "WHERE S.CODIGO_SOCIO = %3))))")
                 .arg(pessoa1, pessoa2, pessoa3);
        filtro.Texto = QStringLiteral("Co-Responsável = ") + pedido.NomePessoa;
        break;
    }
    case T::InscricaoDivida:
        porDividas();
        c << QStringLiteral("PE.D017 = ") << c.Valor(v);
        filtro.Texto = QStringLiteral("Inscrição da Dívida = ") + v;
        filtro.GuardarUltimoFiltro = true;
        break;
    case T::InscricaoOrigem:
        porDividas();
        // The same inscription text is compared in all modules unless one was chosen, in which
        // case the module condition narrows it.
        c << QStringLiteral("PE.D019 = ") << c.Valor(v) << modulo;
        filtro.Texto = QStringLiteral("Inscrição de Origem = ") + v;
        filtro.GuardarUltimoFiltro = true;
        break;
    case T::InscricaoMestre:
        porDividas();
        c << QStringLiteral("PE.D043 = ") << c.Valor(v) << modulo;
        filtro.Texto = (pedido.LegendaD043.isEmpty() ? QStringLiteral("Inscrição Mestre") : pedido.LegendaD043)
                       + QStringLiteral(" = ") + v;
        filtro.GuardarUltimoFiltro = true;
        break;
    case T::Processo: {
        // The number rules are written twice because the alias and the parameter names differ: one
        // text for the process table, the other for the history and the attached processes.
        // GetIDExecucao uses the second only if the settings ask for it.
        const TSubSelecao condicao = CondicaoNumero(v, QStringLiteral("PE"), QStringLiteral("F"));
        const TSubSelecao extra = CondicaoNumero(v, QStringLiteral("H"), QStringLiteral("H"));
        filtro.SubSelecao = GetIDExecucao(condicao, true, parametros, &extra);
        filtro.Texto = QStringLiteral("Processo de Execução = ") + (v.isEmpty() ? QStringLiteral("Nulo") : v);
        return filtro;
    }
    case T::ProcessoExcluido: {
        const int barra = v.indexOf(QLatin1Char('/'));
        // Looks the number up in the history but returns processes of KOLT_EXECUCAO. The number is
        // compared as text, without the comparison by value that the Processo kind uses for short
        // numbers.
        c << QStringLiteral("PE.ID_EXECUCAO IN  (SELECT H.ID_EXECUCAO FROM KOLT_EXECUCAO_HISTORICO H   WHERE "
                            "H.PR_EXECUCAO = ");
        // A year is taken only when something follows the slash: "1234/2020" binds "1234" and
        // 2020.
        if (barra >= 0 && barra < v.size() - 1)
            c << c.Valor(v.left(barra)) << QStringLiteral("  AND   H.PR_EXECUCAO_ANO = ")
              << c.Valor(AnoAposBarra(v, barra)) << QStringLiteral(")");
        else
            c << c.Valor(v) << QStringLiteral(" )");
        filtro.Texto = QStringLiteral("Processo Excluído = ") + v;
        filtro.TodosStatus = true;
        break;
    }
    case T::ProcessoCnj:
        // Both sides are reduced to digits, so the number is found whether or not it was typed or
        // stored with its punctuation.
        c << QStringLiteral("UDF_DIGITS(PE.PROCESSO_CNJ) = ") << c.Valor(Digitos(v));
        filtro.Texto = QStringLiteral("Processo C.N.J = ") + v;
        break;
    case T::NumeroLote:
        filtro.Lote = v.toInt();
        c << QStringLiteral("PE.ID_LOTE = ") << c.Valor(filtro.Lote);
        filtro.BuscaLote = true;
        filtro.Texto = QStringLiteral("Número do Lote = ") + v;
        break;
    case T::ProtocoloForum:
        // No extra condition is passed, so the settings on deleted and attached processes have no
        // effect on a search by protocol.
        filtro.SubSelecao = GetIDExecucao(NumeroEAno(v, QStringLiteral("PE.PT_FORUM"), QStringLiteral("PE.PT_FORUM_ANO")),
                                          true, parametros);
        filtro.Texto = QStringLiteral("Protocolo do Forum = ") + v;
        return filtro;
    case T::ProcessoAdministrativo:
        filtro.SubSelecao = GetIDExecucao(
            NumeroEAno(v, QStringLiteral("PE.SEQUENCIA"), QStringLiteral("PE.SEQUENCIA_ANO")), true, parametros);
        filtro.Texto = QStringLiteral("Número Sequencial = ") + v;
        return filtro;
    case T::ProcessoMestre: {
        // The master is recognised by pointing to itself. Because of that, the outer PE.ID_MESTRE
        // test returns the master together with the processes attached to it.
        const TSubSelecao mestre = NumeroEAno(v, QStringLiteral("GE.PR_EXECUCAO"), QStringLiteral("GE.PR_EXECUCAO_ANO"));
        filtro.SubSelecao =
            GetIDExecucao(Unir(QStringLiteral("PE.ID_MESTRE IN  (SELECT GE.ID_EXECUCAO FROM KOLT_EXECUCAO GE    WHERE "
                                              "GE.ID_MESTRE = GE.ID_EXECUCAO      AND "),
                               mestre, QStringLiteral(")")),
                          true, parametros);
        filtro.Texto = QStringLiteral("Processo Mestre = ") + v;
        filtro.AtualizarDividas = false;
        return filtro;
    }
    case T::RefDivida:
        porDividas();
        c << QStringLiteral("PE.D000 = ") << c.Valor(v.toLongLong());
        filtro.Texto = QStringLiteral("Ref. Dívida = ") + v;
        filtro.GuardarUltimoFiltro = true;
        break;
    case T::IdExecucao:
        c << QStringLiteral("PE.ID_EXECUCAO = ") << c.Valor(v.toLongLong());
        filtro.Texto = QStringLiteral("ID Execução = ") + v;
        break;
    case T::Procurador:
        c << QStringLiteral("PE.ID_PROCURADOR = ") << c.Valor(pedido.Procurador);
        filtro.Texto = QStringLiteral("Procurador = ") + pedido.NomeProcurador;
        break;
    case T::FiltroDivida:
        porDividas();
        // The parentheses keep an OR inside the received condition from undoing the null test that
        // GetIDExecucao puts before it. A blank condition becomes 0=0, as empty parentheses would
        // not be valid SQL. Its columns have to be those of the debts, under PE or without an
        // alias.
        c << QStringLiteral("(") + (pedido.CondicaoDivida.trimmed().isEmpty() ? QStringLiteral("0=0")
                                                                              : pedido.CondicaoDivida)
                 + QStringLiteral(")");
        filtro.Texto = QStringLiteral("Filtro Dívida");
        break;
    case T::PesquisaTotal:
        // Already a whole select, so it must not pass through GetIDExecucao.
        filtro.SubSelecao = SubSelecaoTotal();
        filtro.Texto = QStringLiteral("Pesquisa Total");
        return filtro;
    }
    filtro.SubSelecao = GetIDExecucao(c.Pronta(), sobreProcessos, parametros);
    return filtro;
}

// A selection that runs like the others but asks for id -1, so a list statement can be built and
// opened with no rows.
TSubSelecao SubSelecaoVazia()
{
    return {QStringLiteral("SELECT PE.ID_EXECUCAO FROM KOLT_EXECUCAO PE WHERE (PE.ID_EXECUCAO = -1)"), {}};
}

// The lower bound is a constant written in the text, so there is nothing to bind;
// SubSelecaoComposta starts from the same bound.
TSubSelecao SubSelecaoTotal()
{
    return {QStringLiteral("SELECT PE.ID_EXECUCAO FROM KOLT_EXECUCAO PE WHERE (PE.ID_EXECUCAO > %1)")
                .arg(IdExecucaoMinimo),
            {}};
}

namespace filtro_processos {

// The petition-lot field of the composer is a name that is no column: the
// composer writes it compared with a lot's value ("12*)*"), and the
// comparison becomes a sub-select with the lot bound.
const QString CampoLotePeticao = QStringLiteral("LOTE_PETICAO");

} // namespace filtro_processos

// Turns the composer's condition into a sub-selection. The condition is written with the aliases E
// and GV declared in the select below and must not be blank, since it is placed alone between
// parentheses.
TSubSelecao SubSelecaoComposta(const QString &condicao)
{
    TCondicao c(QStringLiteral("C"));
    QString texto = condicao;
    // Matches the field in either case, an equal or a different sign, and a quoted value made of
    // the lot's digits and the suffix that PrepararConstrutorProcessos adds. A change to that
    // suffix must be made in both places.
    static const QRegularExpression lote(
        QStringLiteral("\\b%1\\s*(=|<>)\\s*'(\\d+)\\*\\)\\*'").arg(CampoLotePeticao),
        QRegularExpression::CaseInsensitiveOption);
    QString montado;
    // The end of the last match handled; the text between two matches is copied as it stands.
    qsizetype desde = 0;
    auto it = lote.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        montado += texto.mid(desde, m.capturedStart() - desde);
        // LOTE_PETICAO = '12*)*' becomes E.ID_EXECUCAO IN (...) with C1 = 12, and <> becomes NOT
        // IN. Several lots in one condition take C1, C2 and so on.
        montado += QStringLiteral("E.ID_EXECUCAO %1 (SELECT EX.ID_EXECUCAO FROM KOLT_PETICAO EX WHERE "
                                  "EX.ID_PETICAO_LOTE = %2)")
                       .arg(m.captured(1) == QStringLiteral("=") ? QStringLiteral("IN") : QStringLiteral("NOT IN"),
                            c.Valor(m.captured(2).toInt()));
        desde = m.capturedEnd();
    }
    // The rest after the last match, or the entire condition when the petition lot is not used.
    montado += texto.mid(desde);
    // The court is joined only to make GV.NR_VARA available to the condition; as a left join it
    // keeps the processes without a court.
    c << QStringLiteral("SELECT E.ID_EXECUCAO FROM KOLT_EXECUCAO E LEFT JOIN KOLT_VARAS GV ON GV.ID_VARA = E.ID_VARA "
                        "WHERE (E.ID_EXECUCAO > %1) AND (")
             .arg(IdExecucaoMinimo)
      << montado << QStringLiteral(")");
    return c.Pronta();
}

// Fills the composer with the tables of choices and then with the fields that refer to them by
// name. A field's name is SQL that lands in the condition, so it must make sense inside the select
// of SubSelecaoComposta.
void PrepararConstrutorProcessos(TConstrutorDeFiltro &construtor, const TDialeto &dialeto)
{
    // Clearing fields and tables first lets the same composer be prepared again without its
    // entries doubling.
    construtor.LimpaCampos();
    construtor.ListaTabelas.clear();
    construtor.SetMode(TConstrutorDeFiltro::moSQL);
    construtor.ExibirLimite();
    // One entry for each status from 0 to 6, shown by its text and compared by its number; a new
    // status needs this bound raised.
    for (int status = 0; status <= 6; ++status)
        construtor.AddTabela(QStringLiteral("TABSTATUS"), TextoStatusProcesso(status), u'N', QString::number(status));
    {
        TConsulta lotes(AliasPadrao);
        lotes.Preparar(QStringLiteral("select ID_PETICAO_LOTE, DS_PETICAO_LOTE from KOLT_PETICAO_LOTE "
                                      "order by ID_PETICAO_LOTE"));
        lotes.Executar();
        while (lotes.Proximo()) {
            const QString id = lotes.Valor(0).toString();
            const QString ds = lotes.Valor(1).toString().trimmed();
            // Lot 12 is shown as "12 - " and its description, or "12 - <N/D>" when that is blank,
            // and its value is "12*)*". The suffix is what lets SubSelecaoComposta recognise the
            // comparison and take the 12 out of it.
            construtor.AddTabela(QStringLiteral("TABPETLOTE"),
                                 id + QStringLiteral(" - ") + (ds.isEmpty() ? QStringLiteral("<N/D>") : ds), u'C',
                                 id + QStringLiteral("*)*"));
        }
    }
    {
        TConsulta situacoes(AliasPadrao);
        situacoes.Preparar(QStringLiteral("select ID_STATUS, DS_STATUS from KOLT_EXECUCAO_STATUS order by ID_STATUS"));
        situacoes.Executar();
        while (situacoes.Proximo())
            construtor.AddTabela(QStringLiteral("TABSTJURIDICO"), situacoes.Valor(1).toString(), u'N',
                                 situacoes.Valor(0).toString());
    }
    construtor.AddTabela(QStringLiteral("LOGICO"), QStringLiteral("Sim"), u'N', QStringLiteral("1"));
    construtor.AddTabela(QStringLiteral("LOGICO"), QStringLiteral("Não"), u'N', QStringLiteral("0"));

    // The text passed as the table of a field that has no list of choices.
    const QString nil = QStringLiteral("nil");
    const QString normal = QStringLiteral("ECNORMAL");
    const QString limite1 = dialeto.LimitaLinhas(1);
    // Declares a numeric field, with a table of choices when one is named; the two helpers after
    // it do the same for dates and for texts. Only the texts are declared with ECUPPERCASE.
    auto n = [&](const QString &campo, const QString &rotulo, int decimais = 0, const QString &tabela = QString()) {
        construtor.AddCampos(campo, rotulo, u'N', 15, decimais, tabela.isEmpty() ? nil : tabela, normal);
    };
    auto d = [&](const QString &campo, const QString &rotulo) {
        construtor.AddCampos(campo, rotulo, u'D', 10, 0, nil, normal);
    };
    auto t = [&](const QString &campo, const QString &rotulo, int tamanho, const QString &tabela = QString()) {
        construtor.AddCampos(campo, rotulo, u'C', tamanho, 0, tabela.isEmpty() ? nil : tabela,
                             QStringLiteral("ECUPPERCASE"));
    };
    n(QStringLiteral("E.ID_EXECUCAO"), QStringLiteral("ID Execução"));
    n(QStringLiteral("E.PR_EXECUCAO_ANO"), QStringLiteral("Ano do Processo"));
    d(QStringLiteral("E.DT_ATUALIZACAO_CALCULO"), QStringLiteral("Data de Atualização do Cálculo"));
    d(QStringLiteral("E.DT_ENVIO_FORUM"), QStringLiteral("Data de Envio"));
    d(QStringLiteral("E.DT_RETORNO_FORUM"), QStringLiteral("Data de Retorno"));
    n(QStringLiteral("E.ID_MESTRE"), QStringLiteral("ID Mestre"));
    n(QStringLiteral("E.ID_PROCURADOR"), QStringLiteral("ID Procurador"));
    t(QStringLiteral("E.FORMA_INSCRICAO"), QStringLiteral("Forma Inscrição"), 1);
    t(QStringLiteral("E.GARE_PAGO"), QStringLiteral("Gare Pago"), 1);
    t(QStringLiteral("E.HONORARIO_PAGO"), QStringLiteral("Honorário Pago"), 1);
    n(QStringLiteral("E.ID_LOTE"), QStringLiteral("Lote"));
    // Not a column: this comparison has to go through SubSelecaoComposta before the database sees
    // it.
    t(CampoLotePeticao, QStringLiteral("Lote de Petição"), 20, QStringLiteral("TABPETLOTE"));
    n(QStringLiteral("E.ID_CARNE"), QStringLiteral("Número do Acordo"));
    n(QStringLiteral("E.PT_FORUM"), QStringLiteral("Protocolo Fórum"));
    n(QStringLiteral("E.SEQUENCIA"), QStringLiteral("Processo Admin."));
    n(QStringLiteral("E.SEQUENCIA_ANO"), QStringLiteral("Processo Admin. Ano"));
    t(QStringLiteral("E.PR_EXECUCAO"), QStringLiteral("Processo de Execução"), 20);
    n(QStringLiteral("E.PT_FORUM_ANO"), QStringLiteral("Pt. Fórum Ano"));
    n(QStringLiteral("E.STATUS"), QStringLiteral("Situação"), 0, QStringLiteral("TABSTATUS"));
    n(QStringLiteral("E.PR_SUBEXECUCAO"), QStringLiteral("Sub Execução"));
    n(QStringLiteral("E.VL_AJUIZADO"), QStringLiteral("Valor Ajuizado"), 2);
    // The only field outside the alias E, apart from the sub-selects; it is the reason for the
    // court join.
    n(QStringLiteral("GV.NR_VARA"), QStringLiteral("Vara"));
    n(QStringLiteral("E.VL_AJUIZADO_CORRECAO"), QStringLiteral("Vlr. Ajuizado Correção"), 2);
    n(QStringLiteral("E.VL_AJUIZADO_JUROS"), QStringLiteral("Vlr. Ajuizado Juros"), 2);
    n(QStringLiteral("E.VL_AJUIZADO_MULTA"), QStringLiteral("Vlr. Ajuizado Multa"), 2);
    t(QStringLiteral("E.PROCESSO_CNJ"), QStringLiteral("Processo C.N.J."), 25);
    // Counts the instalments of the process's agreement that fell due before today and have
    // nothing paid, whether the payment is null or zero. One due today is not yet counted.
    n(QStringLiteral("(SELECT COUNT(*) FROM KOLT_PARCELAS PV WHERE PV.REFERENCIAL_CARNE = E.ID_CARNE "
                     "AND PV.VENCIMENTO < CURRENT_DATE AND (PV.VLR_PAGO IS NULL OR PV.VLR_PAGO = 0))"),
      QStringLiteral("Num. de Parcelas Vencidas"));
    // The sum is null for a process without debts, so comparing it with a number, even zero, does
    // not select that process.
    n(QStringLiteral("(SELECT SUM(LV.D010) FROM KOLT_LDIVIDA LV WHERE LV.ID_EXECUCAO = E.ID_EXECUCAO)"),
      QStringLiteral("Valor Atualizado"), 2);
    t(QStringLiteral("E.PR_EXECUCAO_FEDERAL"), QStringLiteral("Número de Execução Federal"), 20);
    t(QStringLiteral("E.PR_EXEC_FEDERAL_ANO"), QStringLiteral("Ano de Execução Federal"), 6);
    n(QStringLiteral("E.ELETRONICO"), QStringLiteral("Execução Eletrônica"), 0, QStringLiteral("LOGICO"));
    d(QStringLiteral("E.DT_QUITACAO"), QStringLiteral("Data de Quitação"));
    n(QStringLiteral("E.ST_JURIDICO"), QStringLiteral("Situação Jurídica"), 0, QStringLiteral("TABSTJURIDICO"));
    d(QStringLiteral("E.DT_DESPACHO"), QStringLiteral("Data Despacho Citatório"));
    n(QStringLiteral("E.ST_EMBARGOS"), QStringLiteral("Embargos / Exceção"), 0, QStringLiteral("LOGICO"));
    // Uses the same process status and instalment statuses as AC_HOMOLOGADO in SqlListaProcessos;
    // change both together, or the filter and the column will disagree. It yields 1 or 0 to match
    // the values of LOGICO.
    n(QStringLiteral("(CASE WHEN E.STATUS = 1 AND EXISTS (SELECT 1 FROM KOLT_LDIVIDA LH JOIN KOLT_PARCELAS PH "
                     "ON PH.REFERENCIAL_CARNE = LH.D012 WHERE LH.ID_EXECUCAO = E.ID_EXECUCAO "
                     "AND PH.STATUS IN (4, 5, 12)) THEN 1 ELSE 0 END)"),
      QStringLiteral("Acordo Homologado"), 0, QStringLiteral("LOGICO"));
    // Gives one name per process, as a comparison needs a single value: that of the debt with the
    // least D000 among those whose person is registered. The order by comes before the row limit,
    // or any of the debts could answer.
    t(QStringLiteral("(SELECT PD.NOME_RAZAO FROM KOLT_LDIVIDA LD JOIN ROJ_PESSOA PD ON PD.ID_PESSOA = LD.D011 "
                     "WHERE LD.ID_EXECUCAO = E.ID_EXECUCAO ORDER BY LD.D000")
          + limite1 + QStringLiteral(")"),
      QStringLiteral("Devedor"), 100);
    // Built like the previous field but through D067, the person the list shows as DEVAJUIZADO, so
    // the two can name different people for the same debt.
    t(QStringLiteral("(SELECT PJ.NOME_RAZAO FROM KOLT_LDIVIDA LJ JOIN ROJ_PESSOA PJ ON PJ.ID_PESSOA = LJ.D067 "
                     "WHERE LJ.ID_EXECUCAO = E.ID_EXECUCAO ORDER BY LJ.D000")
          + limite1 + QStringLiteral(")"),
      QStringLiteral("Devedor Ajuizado"), 100);
}
