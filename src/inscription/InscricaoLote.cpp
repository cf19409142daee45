/*
 * Selects the carnês that still have open instalments and inscribes them as debts in one batch.
 * SentencaCarnesLote composes the query together with its bound values, LerCarnesLote reduces the
 * result to rows, and InscreverCarnesLote folds those rows into items and inscribes them one by
 * one inside a single transaction. The order of the rows matters, since neighbouring instalment
 * rows are merged into one debt. The grid fields and the filter fields lean on the column names
 * and table aliases of that query, so they have to change along with it. Results above 0 are debt
 * references and the others are codes, which the log turns into text.
 */
#include "InscricaoLote.h"

#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "ExportaGrade.h"
#include "FuncoesDatas.h"
#include "Inscricao.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"
#include "Cronometro.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <QtDebug>

#include <algorithm>
#include <optional>

namespace {
namespace inscricaolote {

// Occurrence subject of a debt inscription.
constexpr int AssuntoInscricao = 124;
// The open statuses of an origin instalment.
const QString StatusAbertos = QStringLiteral("(0,1,3,7)");

// Outer blanks go first, then quotes, and what is left must be exactly two ASCII letters or
// digits, returned in upper case: "'1a'" gives "1A", while "123" or an empty code throws. The
// error quotes the code as it was received.
QString ExigirCodigoTributo(const QString &codigo)
{
    static const QRegularExpression formato(QStringLiteral("^[A-Za-z0-9]{2}$"));
    const QString limpo = codigo.trimmed().remove(u'\'').remove(u'"');
    if (!formato.match(limpo).hasMatch())
        throw EKoltErro(QStringLiteral("Código de tributo inválido: \"%1\".").arg(codigo));
    return limpo.toUpper();
}

// ":PREFIXO0, :PREFIXO1..." with each code bound.
QString ListaVinculada(const QString &prefixo, const QStringList &codigos, TValoresSQL &valores)
{
    // The values are appended to the statement's own list, so each prefix may be used once per
    // statement or two lists would share names. An empty list gives an empty text, and with it an
    // "in ()" the database refuses; callers therefore test for emptiness first.
    QStringList nomes;
    for (int i = 0; i < codigos.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        nomes.append(u':' + nome);
        valores.append({nome, ExigirCodigoTributo(codigos.at(i))});
    }
    return nomes.join(QStringLiteral(", "));
}

QDateTime InicioDoDia(const QDate &data)
{
    // Date limits are bound as timestamps at midnight, so a comparison with "<=" reaches the first
    // instant of the day given.
    return QDateTime(data, QTime(0, 0));
}

// The sum of a column of the carnê's instalments (PARCELA > 0), of the
// open ones only when asked.
QString SomaParcelas(const TTabelasCarne &tab, const QString &coluna, bool abertas)
{
    // The column name is spliced into the text, not bound, so it has to be a constant of the code.
    // With no matching instalment the sum is null, not 0; a test such as "> 0" then fails and
    // leaves the carnê out.
    return QStringLiteral("(select sum(P.%1) from %2 P where P.%3 = CR.REFERENCIAL and P.PARCELA > 0%4)")
        .arg(coluna, tab.Parcelas, tab.LigacaoCarne,
             abertas ? QStringLiteral(" and P.STATUS in ") + StatusAbertos : QString());
}

// The sum of the carnê's paid values, over all its instalments.
QString SomaPaga(const TTabelasCarne &tab)
{
    return QStringLiteral("(select sum(P.VLR_PAGO) from %1 P where P.%2 = CR.REFERENCIAL)").arg(tab.Parcelas, tab.LigacaoCarne);
}

TCampo Moedas(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo);
    campo.FormatoExibicao = MascaraDinheiro;
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

// One unit of work of the run: either a whole carnê (one row) or a group of single instalments
// that become one debt together.
struct TItemLote
{
    int Linha = 0;           // its first row
    bool Grupo = false;      // single instalments, not a carnê
    QList<int> Parcelas;     // the group's instalments
};

// Folds the rows into items in one pass, comparing neighbours only, so the rows must arrive in the
// order the query gives them. Three instalment rows of registration 10, tribute 01, base year
// 2020, followed by a carnê row of registration 10, make two items: a group with three instalments
// at row 0 and a carnê at row 3.
QList<TItemLote> Itens(const QList<TLinhaCarneLote> &linhas)
{
    QList<TItemLote> itens;
    for (int i = 0; i < linhas.size();) {
        const TLinhaCarneLote &linha = linhas.at(i);
        TItemLote item;
        item.Linha = i;
        if (linha.Tipo == 2) {
            itens.append(item);
            ++i;
            continue;
        }
        // Only instalment rows join a group: a carnê row of the same
        // registration is a carnê of its own.
        item.Grupo = true;
        // The first row is compared with itself and so matches at once; the loop takes at least
        // one row, which is what keeps the outer loop moving. A change of registration, tribute or
        // base year starts a new group.
        while (i < linhas.size() && linhas.at(i).Tipo != 2 && linhas.at(i).Inscricao == linha.Inscricao
               && linhas.at(i).Tributo == linha.Tributo && linhas.at(i).CompetenciaBase == linha.CompetenciaBase) {
            item.Parcelas.append(linhas.at(i).Referencial);
            ++i;
        }
        itens.append(item);
    }
    return itens;
}

// The carnê's open instalments due up to the date (within the interval
// when asked), counted on the lower bar as they are gathered.
QList<int> ParcelasVencidas(const TOpcoesInscricaoLote &opcoes, int carne, IControleProgresso *barra)
{
    // The limit date itself counts as overdue. With an interval from 1 April to 10 May, an open
    // instalment due on 1 April or 10 May is taken and one due on 31 March is not; without the
    // interval all three are.
    const TTabelasCarne tab = TabelasCarne(opcoes.Modulo);
    TValoresSQL valores{{QStringLiteral("CARNE"), carne},
                        {QStringLiteral("VENCIMENTO"), InicioDoDia(opcoes.DataVencimento)}};
    QString intervalo;
    if (opcoes.IntervaloVencimento) {
        // The condition and its value are added together, so that the statement never names a
        // parameter without a value, nor the reverse.
        intervalo = QStringLiteral(" and VENCIMENTO >= :INICIO");
        valores.append({QStringLiteral("INICIO"), InicioDoDia(opcoes.InicioVencimento)});
    }
    const QList<int> referencias =
        InteirosSQL(AliasPadrao,
                    QStringLiteral("select REFERENCIAL from %1 where %2 = :CARNE and STATUS in %3 and PARCELA > 0 "
                                   "and VENCIMENTO <= :VENCIMENTO%4 order by PARCELA")
                        .arg(tab.Parcelas, tab.LigacaoCarne, StatusAbertos, intervalo),
                        valores);
    // The bar is only a display: without one, the same references are returned in the same order.
    if (!barra)
        return referencias;
    barra->InitProgress(int(referencias.size()), QStringLiteral("Agrupando parcelas"), false);
    QList<int> reunidas;
    for (const int referencial : referencias) {
        reunidas.append(referencial);
        barra->UpdateProgress();
    }
    return reunidas;
}

} // namespace inscricaolote
} // namespace


// Each VALOR may hold several codes separated by commas, with or without quotes. The rows are
// merged into one list without repeats, in the order met: "'01', 02,01" gives 01 and 02. The codes
// are not checked here; ListaVinculada does that when it binds them.
QStringList TributosFatura(const QString &competencia)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select VALOR from UVE_PARAMETROS where MODULO = 'PONF' and PARAMETRO = 'FATURA' "
                                     "and COMPETENCIA = :COMPETENCIA"));
    consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Executar();
    QStringList tributos;
    while (consulta.Proximo()) {
        const QStringList partes = consulta.Valor(0).toString().split(u',', Qt::SkipEmptyParts);
        for (const QString &parte : partes) {
            const QString codigo = parte.trimmed().remove(u'\'').remove(u'"');
            if (!codigo.isEmpty() && !tributos.contains(codigo))
                tributos.append(codigo);
        }
    }
    return tributos;
}

// Rewrites a condition made on the carnê's reference into one on the registration's link field,
// under the alias b that SentencaCarnesLote gives to the data table. With a link field X,
// "CR.Referencial > 10" becomes "b.X > 10". The text is walked character by character because a
// plain replacement would also alter quoted values. An empty condition stays empty.
QString FiltroCadastroCarnes(const QString &condicao, const QString &campoDadosLink)
{
    if (condicao.trimmed().isEmpty())
        return QString();
    const QString alvo = QStringLiteral("cr.referencial");
    const QString novo = QStringLiteral("b.") + NomeSQL(campoDadosLink);
    const auto identificador = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    QString resultado;
    bool entreAspas = false;
    for (int i = 0; i < condicao.size();) {
        const QChar c = condicao.at(i);
        // A doubled quote inside a literal flips the flag twice and leaves it as it was, so the
        // walk still knows that it is within the literal.
        if (c == u'\'') {
            entreAspas = !entreAspas;
            resultado.append(c);
            ++i;
            continue;
        }
        // The neighbouring characters are tested so that a longer name which merely contains the
        // target, such as cr.referencial_dados, is left alone.
        if (!entreAspas && condicao.mid(i, alvo.size()).compare(alvo, Qt::CaseInsensitive) == 0
            && (i == 0 || !identificador(condicao.at(i - 1)))
            && (i + alvo.size() >= condicao.size() || !identificador(condicao.at(i + alvo.size())))) {
            resultado.append(novo);
            i += alvo.size();
            continue;
        }
        resultado.append(c);
        ++i;
    }
    // Widens the dictionary's own condition so that records with ATIVO 0 are found as well as
    // those with 1.
    resultado.replace(QStringLiteral("X_DIC.ATIVO = 1"), QStringLiteral("(X_DIC.ATIVO in (0,1))"), Qt::CaseInsensitive);
    return resultado;
}

// Each piece of SQL that names a parameter appends its value to s.Valores in the same branch; keep
// the two together when changing a branch. Table and field names come from the module's dictionary
// and cannot be bound, so those taken from it pass through NomeSQL.
TSentencaLote SentencaCarnesLote(const TFiltroCarnesLote &filtro)
{
    const TDicInfo dic = DicCamposLink(filtro.Modulo);
    if (dic.Tabela_Principal.isEmpty() || filtro.Modulo == QLatin1String("WEXL"))
        throw EKoltErro(QStringLiteral("O módulo \"%1\" não tem carnês para inscrever em dívida.").arg(filtro.Modulo));
    const TTabelasCarne tab = TabelasCarne(filtro.Modulo);
    const QString ident = QStringLiteral("B.") + NomeSQL(dic.Campo_Ident);

    TSentencaLote s;
    TValoresSQL &v = s.Valores;

    // Services-tax tributes billed by invoice: one row per open instalment.
    QString tipo = QStringLiteral("2"), referencial = QStringLiteral("CR.REFERENCIAL"), parcela = QStringLiteral("0");
    QString juncaoFatura;
    // When the carnê's tribute is billed by invoice, the left join multiplies its row: three open
    // instalments give three rows of TIPO 1, each with its own reference and number. Any other
    // tribute finds no match in Y, and the coalesce and case expressions fall back to a single row
    // of TIPO 2 for the carnê.
    if (filtro.Modulo == QLatin1String("PONF")) {
        const QStringList faturas = TributosFatura(filtro.Competencia);
        if (!faturas.isEmpty()) {
            tipo = QStringLiteral("case when Y.REFERENCIAL is null then 2 else 1 end");
            referencial = QStringLiteral("coalesce(Y.REFERENCIAL, CR.REFERENCIAL)");
            parcela = QStringLiteral("coalesce(Y.PARCELA, 0)");
            juncaoFatura = QStringLiteral(" left join PONF_PARCELAS Y on Y.REFERENCIAL_CARNE = CR.REFERENCIAL "
                                          "and CR.TRIBUTO in (%1) and Y.STATUS in %2 and Y.PARCELA > 0")
                               .arg(inscricaolote::ListaVinculada(QStringLiteral("FATURA"), faturas, v), inscricaolote::StatusAbertos);
        }
    }

    // TIPO and REFERENCIAL must remain the first two columns, because the order clauses below
    // refer to them by position as 1 and 2. TOTAL adds up the instalments of any status,
    // VLR_DEVIDO just the open ones.
    QString sql =
        QStringLiteral(
            "select %1 as TIPO, %2 as REFERENCIAL, %3 as PARCELA, CR.REFERENCIAL as REFCARNE, CR.COMPETENCIA_BASE, "
            "CR.REFERENCIAL_DADOS, cast(case CR.STATUS when 1 then 'Calculado' when 2 then 'Impresso' "
            "when 3 then 'Entregue' when 4 then 'Com Pagamento' when 5 then 'Com Pagamento(s) Cancelado(s)' "
            "when 6 then 'Cancelado' else '' end as varchar(30)) as STATUS, CR.TIPO_CARNE, %4 as TOTAL, "
            "%5 as VLR_DEVIDO, %6 as VLR_PAGO, "
            "CR.COMPETENCIA, CR.AVISO, CR.TRIBUTO, CR.DEVEDOR, PE.NOME_RAZAO as NOMEDEVEDOR, A.%7 as DEV_ATUAL, "
            "cast(%8 as varchar(30)) as INSCRICAO ")
            .arg(tipo, referencial, parcela, inscricaolote::SomaParcelas(tab, QStringLiteral("VALOR"), false),
                 inscricaolote::SomaParcelas(tab, QStringLiteral("VALOR"), true), inscricaolote::SomaPaga(tab),
                 NomeSQL(dic.Pessoa), ident);
    // The inner joins drop a carnê whose registration data or tribute does not exist. The details
    // and the person are left joins, so a carnê lacking either is still listed, with an empty
    // debtor name in the second case.
    sql += QStringLiteral("from %1 CR join %2 B on B.%3 = CR.REFERENCIAL_DADOS join %4 A on A.REFERENCIAL = B.%5 "
                          "join ZEQ_TRIBUTOS T on T.TRIBUTO = CR.TRIBUTO "
                          "left join ZEQ_TRIBUTOS_DETALHES TD on TD.TRIBUTO = CR.TRIBUTO and TD.COMPETENCIA = CR.COMPETENCIA "
                          "left join ROJ_PESSOA PE on PE.ID_PESSOA = CR.DEVEDOR")
               .arg(tab.Carnes, NomeSQL(dic.Tabela_Dados), NomeSQL(dic.Campo_Dados_Ref), NomeSQL(dic.Tabela_Principal),
                    NomeSQL(dic.Campo_Dados_Link));
    sql += juncaoFatura;
    // A tribute without a details row counts as 'N' and stays in. Statuses 2 to 5 pass, so a carnê
    // merely calculated (1) or cancelled (6) is left out, as is one whose open instalments do not
    // add up to more than 0.
    sql += QStringLiteral(" where coalesce(TD.PAG_VOLUNTARIO, 'N') <> 'S' and CR.STATUS > 1 and CR.STATUS < 6 and %1 > 0")
               .arg(inscricaolote::SomaParcelas(tab, QStringLiteral("VALOR"), true));
    if (!filtro.Tributos.isEmpty())
        sql += QStringLiteral(" and CR.TRIBUTO in (%1)").arg(inscricaolote::ListaVinculada(QStringLiteral("TRIBUTO"), filtro.Tributos, v));

    // The period: by competence and base year, or by issue date.
    const bool blq = filtro.Modulo == QLatin1String("BLQ");
    if (!filtro.PorDataLancamento) {
        // An empty competence or base year does not restrict the list. Module BLQ is not
        // restricted by either of the two, and ZOC not by the base year.
        if (!filtro.Competencia.isEmpty() && !blq) {
            sql += QStringLiteral(" and CR.COMPETENCIA = :COMPETENCIA");
            v.append({QStringLiteral("COMPETENCIA"), filtro.Competencia});
        }
        if (!filtro.CompetenciaBase.isEmpty() && !blq && filtro.Modulo != QLatin1String("ZOC")) {
            sql += QStringLiteral(" and CR.COMPETENCIA_BASE = :COMPETENCIA_BASE");
            v.append({QStringLiteral("COMPETENCIA_BASE"), filtro.CompetenciaBase});
        }
    } else {
        // Unlike an empty competence, a missing date is an error, so a search by issue date cannot
        // run without limits.
        if (!filtro.DataInicial.isValid() || !filtro.DataFinal.isValid())
            throw EKoltErro(QStringLiteral("Informe as datas inicial e final de lançamento do carnê."));
        // The last day counts whole: up to the next day's first instant.
        sql += QStringLiteral(" and CR.DATA_CRIACAO >= :DATA_INICIAL and CR.DATA_CRIACAO <= :DATA_FINAL");
        v.append({QStringLiteral("DATA_INICIAL"), inscricaolote::InicioDoDia(filtro.DataInicial)});
        v.append({QStringLiteral("DATA_FINAL"), inscricaolote::InicioDoDia(filtro.DataFinal.addDays(1))});
    }
    // The parentheses keep an "or" inside the condition from breaking out of the "and" chain and
    // undoing the restrictions before it.
    if (!filtro.Condicao.trimmed().isEmpty())
        sql += QStringLiteral(" and (%1)").arg(filtro.Condicao);
    if (!filtro.FiltroCadastro.trimmed().isEmpty())
        sql += QStringLiteral(" and (%1)").arg(filtro.FiltroCadastro);

    // The mode, and an order that ends in a unique key (REFERENCIAL, TIPO).
    // Within a registration the single instalments come first, by tribute
    // and base year, so that no carnê row splits the group they form.
    const QString abertas = QStringLiteral("select 1 from %1 P where P.%2 = CR.REFERENCIAL and P.STATUS in %3 "
                                           "and P.PARCELA > 0")
                                .arg(tab.Parcelas, tab.LigacaoCarne, inscricaolote::StatusAbertos);
    // The due date is bound just for the modes whose SQL names :VENCIMENTO; in TodasParcelas the
    // parameter does not exist.
    if (filtro.Modo != ModoInscricaoLote::TodasParcelas) {
        if (!filtro.DataVencimento.isValid())
            throw EKoltErro(QStringLiteral("Informe a data de vencimento das parcelas."));
        v.append({QStringLiteral("VENCIMENTO"), inscricaolote::InicioDoDia(filtro.DataVencimento)});
    }
    switch (filtro.Modo) {
    case ModoInscricaoLote::TodasParcelas:
        sql += QStringLiteral(" order by %1, 1, CR.TRIBUTO, CR.COMPETENCIA_BASE, 2").arg(ident);
        break;
    // One open instalment due up to the date is enough to list the carnê. The run then gathers
    // just the overdue instalments of a carnê row, leaving the later ones out of the debt.
    case ModoInscricaoLote::ParcelasVencidas:
        sql += QStringLiteral(" and exists (%1 and P.VENCIMENTO <= :VENCIMENTO) order by %2, CR.TRIBUTO, "
                              "CR.COMPETENCIA_BASE, 2, 1")
                   .arg(abertas, ident);
        break;
    case ModoInscricaoLote::CarneVencido:
        if (filtro.IntervaloVencimento) {
            if (!filtro.InicioVencimento.isValid())
                throw EKoltErro(QStringLiteral("Informe a data inicial de vencimento das parcelas."));
            sql += QStringLiteral(" and CR.REFERENCIAL_DADOS > 0 and not exists (%1 and P.VENCIMENTO between "
                                  ":INICIO_VENCIMENTO and :VENCIMENTO)")
                       .arg(abertas);
            v.append({QStringLiteral("INICIO_VENCIMENTO"), inscricaolote::InicioDoDia(filtro.InicioVencimento)});
        } else {
            // The carnê is listed when none of its open instalments is due on the date or after
            // it. For 10 May, a carnê with open instalments due on 9 April and 9 May is listed;
            // one more due on 10 May keeps it out.
            sql += QStringLiteral(" and CR.REFERENCIAL_DADOS > 0 and not exists (%1 and P.VENCIMENTO >= :VENCIMENTO)")
                       .arg(abertas);
        }
        sql += QStringLiteral(" order by %1, 1, CR.TRIBUTO, CR.COMPETENCIA_BASE, 2").arg(ident);
        break;
    default:
        throw EKoltErro(QStringLiteral("Modo de seleção de parcelas inválido."));
    }
    s.Sql = sql;
    return s;
}

// Keeps just the five columns that the grouping and the log need, and preserves the query's order,
// on which the grouping depends.
QList<TLinhaCarneLote> LerCarnesLote(const QString &conexao, const TSentencaLote &sentenca)
{
    TConsulta consulta(conexao);
    consulta.Preparar(sentenca.Sql);
    for (const auto &[nome, valor] : sentenca.Valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    QList<TLinhaCarneLote> linhas;
    while (consulta.Proximo()) {
        TLinhaCarneLote linha;
        linha.Tipo = consulta.Valor(QStringLiteral("TIPO")).toInt();
        linha.Referencial = consulta.Valor(QStringLiteral("REFERENCIAL")).toInt();
        linha.Inscricao = consulta.Valor(QStringLiteral("INSCRICAO")).toString();
        linha.Tributo = consulta.Valor(QStringLiteral("TRIBUTO")).toString();
        linha.CompetenciaBase = consulta.Valor(QStringLiteral("COMPETENCIA_BASE")).toString();
        linhas.append(linha);
    }
    return linhas;
}

// The field names repeat the column aliases of SentencaCarnesLote. DESC_TIPOCARNE is the
// exception: the query does not return it, and it is worked out per row from TIPO_CARNE.
void DefinirCamposCarnesLote(TConjuntoDados &dados)
{
    using inscricaolote::Moedas;
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFCARNE"), QMetaType::Int, QStringLiteral("Ref° Carnê")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Status do Carnê")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO_CARNE"), QMetaType::Int, QStringLiteral("Código do Tipo"), false));
    TCampo tipo = NovoCampo(QStringLiteral("DESC_TIPOCARNE"), QMetaType::QString, QStringLiteral("Tipo do Carnê"));
    tipo.Calculo = [](const TConjuntoDados &linha) {
        // A null type gives an empty description; converted to a number it would become 0 and be
        // looked up as if it were a real type.
        const QVariant codigo = linha.Valor(QStringLiteral("TIPO_CARNE"));
        return QVariant(codigo.isNull() ? QString() : BuscarDesTipoCarne(codigo.toInt()));
    };
    dados.AdicionarCampo(tipo);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")));
    dados.AdicionarCampo(Moedas(QStringLiteral("TOTAL"), QStringLiteral("Total")));
    dados.AdicionarCampo(Moedas(QStringLiteral("VLR_PAGO"), QStringLiteral("Valor Pago")));
    dados.AdicionarCampo(Moedas(QStringLiteral("VLR_DEVIDO"), QStringLiteral("Valor Devido")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("COMPETENCIA"), QMetaType::QString, QStringLiteral("Competência")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("AVISO"), QMetaType::QString, QStringLiteral("Aviso")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::Int, QStringLiteral("Devedor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOMEDEVEDOR"), QMetaType::QString, QStringLiteral("Nome do Devedor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("COMPETENCIA_BASE"), QMetaType::QString, QStringLiteral("Ano Base"), false));
}

// The expressions use the aliases CR and B, and two of them are subqueries tied to CR.REFERENCIAL,
// so a condition built from them is valid only within a statement that defines both, as
// SentencaCarnesLote does. The fields are cleared first, so that another module's do not remain.
void DeclararFiltroCarnesLote(TConstrutorDeFiltro &filtro, const QString &modulo)
{
    const TTabelasCarne tab = TabelasCarne(modulo);
    const QString ident = QStringLiteral("B.") + NomeSQL(DicCamposLink(modulo).Campo_Ident);
    filtro.LimpaCampos();
    filtro.AddCampos(QStringLiteral("CR.aviso"), QStringLiteral("Nº de Aviso"), u'C', 6, 0, QString(), QString());
    filtro.AddCampos(QStringLiteral("CR.Status"), QStringLiteral("Status"), u'N', 4, 0, QString(), QString());
    filtro.AddCampos(inscricaolote::SomaParcelas(tab, QStringLiteral("VALOR"), true), QStringLiteral("Valor Devido"), u'N',
                     8, 2, QString(), QString());
    filtro.AddCampos(inscricaolote::SomaPaga(tab), QStringLiteral("Valor Pago"), u'N', 10, 2, QString(), QString());
    filtro.AddCampos(QStringLiteral("CR.Devedor"), QStringLiteral("Devedor"), u'N', 10, 0, QString(), QString());
    filtro.AddCampos(QStringLiteral("CR.Tributo"), QStringLiteral("Tributo"), u'C', 2, 0, QString(), QString());
    filtro.AddCampos(QStringLiteral("CR.TIPO_CARNE"), QStringLiteral("Tipo de Carnê"), u'N', 4, 0, QString(), QString());
    if (modulo == QLatin1String("ZOC")) {
        filtro.AddCampos(QStringLiteral("B.C007"), QStringLiteral("Ativo"), u'C', 1, 0, QStringLiteral("tblAtivo"),
                         QString());
        filtro.AddTabela(QStringLiteral("tblAtivo"), QStringLiteral("Sim"), u'C', QStringLiteral("S"));
        filtro.AddTabela(QStringLiteral("tblAtivo"), QStringLiteral("Não"), u'C', QStringLiteral("N"));
        filtro.AddCampos(QStringLiteral("B.C000"), QStringLiteral("Histórico"), u'C', 200, 0, QString(), QString());
    }
    filtro.AddCampos(ident, QStringLiteral("Inscricao"), u'C', 20, 0, QString(), QString());
}

// Only the exact value "S" turns on a process per item; a missing parameter counts as "N" and one
// process then serves the run.
TParametrosInscricaoLote TParametrosInscricaoLote::Ler()
{
    TParametrosInscricaoLote p;
    p.Devedor = TParametrosDividas::Ler().DevedorInscricao;
    p.ProcessoPorLinha =
        ParametroValor(QStringLiteral("OCINDINS"), QStringLiteral("KOLT"), QStringLiteral("N")).toString() == QLatin1String("S");
    return p;
}

// ID_INSCRICAO_DA has a double role: above 0 it is the reference of the debt created, otherwise
// the code of the reason why there is none.
void DefinirCamposLogLote(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_CARNE"), QMetaType::Int, QStringLiteral("Referencial do Carnê")));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("ID_INSCRICAO_DA"), QMetaType::Int, QStringLiteral("Ref. Dívida / Código Erro")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição"), true, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Log"), true, 255));
}

void PreencherLogLote(TConjuntoDados &dados, const QList<TLogInscricaoLote> &log)
{
    dados.Esvaziar();
    for (const TLogInscricaoLote &linha : log) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("ID_CARNE"), linha.Carne);
        dados.DefinirValor(QStringLiteral("ID_INSCRICAO_DA"), linha.Resultado);
        dados.DefinirValor(QStringLiteral("INSCRICAO"), linha.Inscricao);
        // Cut to the 255 characters that DefinirCamposLogLote declares for the field.
        dados.DefinirValor(QStringLiteral("LOG"), linha.Texto.left(255));
        dados.Gravar();
    }
    if (dados.Quantidade() > 0)
        dados.Primeiro();
}

// Any positive number is a debt reference and therefore a success, so it is tested before the
// codes. NadaGravado has no case of its own and gets the default text.
QString TextoResultadoInscricao(int resultado)
{
    if (resultado > 0)
        return QStringLiteral("Carnê OK");
    switch (resultado) {
    case ResultadoInscricao::Diverge:
        return QStringLiteral("Tributo, devedor, inscrição de origem ou competência diferentes entre as parcelas");
    case ResultadoInscricao::ParcelaInvalida:
        return QStringLiteral("Parcela com status inválido para inscrição na dívida");
    case ResultadoInscricao::CarneInvalido:
        return QStringLiteral("Carne com status inválido para inscrição na dívida");
    case ResultadoInscricao::ListaVazia:
        return QStringLiteral("Carnê sem parcelas válidas");
    case ResultadoInscricao::SemDevedor:
        return QStringLiteral("Devedor não encontrado ou bloqueado para inscrição em dívida");
    default:
        return QStringLiteral("Erro de Inscrição / Indefinido");
    }
}

// With failures the first figure is the number inscribed and the second the number refused or
// failed; without them Processados can stand for the inscribed ones, as each item processed
// succeeded.
QString TResultadoInscricaoLote::Mensagem() const
{
    const QString tempo = QStringLiteral("Tempo de processamento: ") + FormatarDuracao(Segundos);
    if (Falhas > 0)
        return QStringLiteral("%1 carnês inscrito(s) em dívida\n%2 carnês que não forão inscritos em dívida\n%3")
            .arg(Inscritos())
            .arg(Falhas)
            .arg(tempo);
    return QStringLiteral("%1 carnês inscritos em dívida\n%2").arg(Processados).arg(tempo);
}

// Ends in one of three ways: confirmed, with Livro updated; cancelled, with an otherwise blank
// result; or stopped by an error, with Erro filled. In the last two no debt of the run is kept. A
// carnê that is refused or fails on its own does not stop the run. The rows must come in the
// query's order, and the bar in parcelas may be null.
TResultadoInscricaoLote InscreverCarnesLote(const QList<TLinhaCarneLote> &linhas, const TOpcoesInscricaoLote &opcoes,
                                            IControleProgresso *progresso, IControleProgresso *parcelas)
{
    TResultadoInscricaoLote resultado;
    resultado.Livro = opcoes.Livro;
    const QList<inscricaolote::TItemLote> itens = inscricaolote::Itens(linhas);
    const QDateTime inicio = ServerNow();
    // A working copy, handed to each inscription. The result takes it over only after the
    // confirmation, so a run that was cancelled or failed reports the book it was given.
    int livro = opcoes.Livro;
    int ultimo = 0;
    // Stays at -1 until the first item starts; an error before that, for instance while reading
    // the parameters, has no carnê to be logged against.
    int indiceAtual = -1;
    try {
        const TParametrosInscricao parametros = TParametrosInscricao::Ler();
        TTransacao transacao(AliasPadrao);
        // The year's numbers under the lock the run holds to its end.
        TNumeracaoInscricao numeracao = TNumeracaoInscricao::Travar();
        TExecucaoLote lote(AliasPadrao, progresso);
        // A carnê's debt, audit line and occurrences join the item's unit,
        // which undoes the carnê alone when its inscription fails: the run
        // logs it and goes on. Any other error stops the run, undone whole.
        lote.JuntarUnidadesDosItens(true);
        // The open instalments of the carnês inscribed whole, read a slice
        // of carnês at a time.
        QList<int> carnesInteiros;
        // In ParcelasVencidas this list stays empty, because that mode gathers the instalments
        // item by item. Groups are left out as they already carry theirs.
        if (opcoes.Modo != ModoInscricaoLote::ParcelasVencidas) {
            for (const inscricaolote::TItemLote &item : itens) {
                if (!item.Grupo)
                    carnesInteiros.append(linhas.at(item.Linha).Referencial);
            }
        }
        TCarnesInscricao carnes(opcoes.Modulo, carnesInteiros);
        TInfoOcorrencia processo;
        bool perguntado = false;
        // Carries the message of an error that must end the run. The item is left with EAbortado,
        // and the message is thrown again once the batch has returned, before anything is
        // confirmed.
        std::optional<QString> erroDoLote;

        const auto nome = [&](int i) {
            return QStringLiteral("Carnê %1").arg(linhas.at(itens.at(i).Linha).Referencial);
        };
        // The instalments of the item: a group's, the carnê's overdue ones,
        // or none (every open one of the carnê, read by the inscription).
        const auto parcelasDoItem = [&](const inscricaolote::TItemLote &item, const TLinhaCarneLote &linha) {
            if (!item.Grupo && opcoes.Modo == ModoInscricaoLote::ParcelasVencidas)
                return inscricaolote::ParcelasVencidas(opcoes, linha.Referencial, parcelas);
            return item.Parcelas;
        };
        const auto inscrever = [&](const inscricaolote::TItemLote &item, const TLinhaCarneLote &linha,
                                   const QList<int> &lista) {
            // Groups and overdue instalments are inscribed from an explicit list. A whole carnê
            // passes no list and draws on the instalments held in carnes instead.
            if (item.Grupo || opcoes.Modo == ModoInscricaoLote::ParcelasVencidas)
                return InscreverParcelasNoItem(opcoes.Modulo, lista, opcoes.DataInscricao, livro, processo,
                                               opcoes.OrigemDevedor, parametros, numeracao);
            return InscreverCarneNoItem(opcoes.Modulo, linha.Referencial, livro, opcoes.DataInscricao, processo,
                                        opcoes.OrigemDevedor, parametros, numeracao, &carnes);
        };
        const auto trabalho = [&](int i) {
            indiceAtual = i;
            const inscricaolote::TItemLote &item = itens.at(i);
            const TLinhaCarneLote &linha = linhas.at(item.Linha);
            QList<int> lista;
            try {
                // With three items the question comes once, before the first, and its answer
                // serves the other two; with ProcessoPorLinha it comes three times.
                if (!perguntado || opcoes.ProcessoPorLinha) {
                    processo = PegarProcesso(true, inscricaolote::AssuntoInscricao, QString(), nullptr);
                    perguntado = true;
                    // The process is mandatory: without it the run ends and
                    // nothing of it is kept.
                    if (!processo.Confirmado) {
                        resultado.Cancelado = true;
                        throw EAbortado(QStringLiteral("Inscrição em lote cancelada."));
                    }
                }
                // Counted after the process is confirmed, so an item abandoned at the question is
                // not among those processed. The previous result is cleared as well, or an error
                // while gathering instalments would be logged with the debt of the carnê before.
                ++resultado.Processados;
                ultimo = 0;
                lista = parcelasDoItem(item, linha);
            } catch (const EAbortado &) {
                // A cancellation goes on unchanged and leaves erroDoLote empty, which keeps it
                // apart from an error.
                throw;
            } catch (const EKoltErro &erro) {
                // Failing to obtain the process or the instalments ends the whole run, unlike a
                // failure in the inscription itself, which costs one carnê.
                erroDoLote = erro.Mensagem();
                throw EAbortado(erro.Mensagem());
            }
            // The lower bar follows the item: the overdue instalments as
            // they are gathered, or the item's instalments once inscribed.
            const bool reunidas = !item.Grupo && opcoes.Modo == ModoInscricaoLote::ParcelasVencidas;
            // A whole carnê has an empty list here but still needs one step for the bar to fill: a
            // group of three instalments gives 3 steps, a whole carnê 1.
            const int passos = std::max(1, int(lista.size()));
            if (parcelas && !reunidas)
                parcelas->InitProgress(passos, QStringLiteral("Inscrevendo parcelas"), false);
            try {
                ultimo = inscrever(item, linha, lista);
                if (parcelas && !reunidas) {
                    for (int passo = 0; passo < passos; ++passo)
                        parcelas->UpdateProgress();
                }
            } catch (const std::exception &erro) {
                // The item's unit undoes what the carnê wrote.
                qWarning().noquote() << QStringLiteral("Inscrição em dívida ativa não gravada:") << erro.what();
                // The failure is counted and logged before the error is thrown again, since the
                // lines after this block are then skipped. The throw is still needed: it is what
                // makes the item's unit undo its writes.
                ++resultado.Falhas;
                resultado.Log.append({linha.Referencial, ResultadoInscricao::NadaGravado, linha.Inscricao,
                                      TextoResultadoInscricao(ResultadoInscricao::NadaGravado)});
                throw EKoltErro(QString::fromUtf8(erro.what()));
            }
            // A refusal comes back as a code, not as an exception, and is counted here. If one of
            // ten items throws and another returns SemDevedor, Falhas is 2 and Processados 10,
            // with ten rows in the log.
            if (ultimo <= 0)
                ++resultado.Falhas;
            resultado.Log.append({linha.Referencial, ultimo, linha.Inscricao, TextoResultadoInscricao(ultimo)});
        };
        lote.Executar(itens.size(), QStringLiteral("Inscrevendo em Dìvida"), nome, trabalho);
        if (resultado.Cancelado) {
            // The transaction is left unconfirmed: it undoes every debt of the run.
            resultado = TResultadoInscricaoLote();
            resultado.Cancelado = true;
            resultado.Livro = opcoes.Livro;
        } else {
            // Must come before the confirmation: the batch returns normally after such a stop, and
            // the debts written up to then would otherwise be kept.
            if (erroDoLote)
                throw EKoltErro(*erroDoLote);
            transacao.Confirmar();
            resultado.Livro = livro;
        }
    } catch (const EKoltErro &erro) {
        // Nothing of the run stays: the row under way is logged with the error.
        resultado.Erro = erro.Mensagem();
        if (indiceAtual >= 0) {
            const TLinhaCarneLote &linha = linhas.at(itens.at(indiceAtual).Linha);
            // If the last log row already belongs to this carnê, its text is replaced by the
            // error, so the carnê is neither listed nor counted twice. Otherwise the error came
            // before the item was logged, and it gets a row and a failure of its own.
            if (resultado.Log.isEmpty() || resultado.Log.constLast().Carne != linha.Referencial) {
                ++resultado.Falhas;
                resultado.Log.append({linha.Referencial, ultimo, linha.Inscricao, erro.Mensagem().left(255)});
            } else {
                resultado.Log.last().Texto = erro.Mensagem().left(255);
            }
        }
    }
    // Placed after the catch so that the bar is closed however the run ended.
    if (parcelas)
        parcelas->EndProgress();
    // Both instants come from ServerNow, so a difference between the workstation's clock and the
    // server's does not distort the duration.
    resultado.Segundos = inicio.secsTo(ServerNow());
    return resultado;
}
