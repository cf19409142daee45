/*
 * Gathers what a taxpayer owes into one flat list, from four queries on instalments and one on the
 * debt register. Carregar is the way in: it rebuilds the list and then appends one source after
 * another. The four instalment queries take their shared columns and the overdue rule as inserted
 * text, so one reader, CarregarParcelas, serves them all. Total and TituloConsulta work on
 * whatever rows the last Carregar left.
 */
#include "DebitosContribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"

#include <QLocale>

namespace {

// The overdue rule on the instalments p of the carnês c.
const QString debcont_Vencidas = QStringLiteral(
    " and p.VENCIMENTO <= :AGORA and p.PARCELA > 0 and p.STATUS in (0, 1, 2, 3, 6, 10) and p.VALOR > 0");

// The carnê's status is renamed SC because p.STATUS already takes the name STATUS and the rows are
// read by name. The text ends in a comma, as each query adds its TRIBUTO after it.
const QString debcont_Colunas = QStringLiteral(
    "c.STATUS as SC, c.REFERENCIAL as REFCARNE, p.PARCELA, p.STATUS, p.VENCIMENTO, p.VALOR, c.COMPETENCIA, ");

// %1 takes the shared columns and %2 the overdue rule, which starts with " and" and so needs a
// condition before it. The outer join on ZEQ_TRIBUTOS keeps an instalment whose tribute has no row
// there.
const QString debcont_SQLIptu = QStringLiteral(
    "select i.I000 as INSCRICAO, %1t.DESCRICAO as TRIBUTO from DRYX_IMOVEIS i "
    "join IPTU_DADOS_ANUAIS d on d.REFERENCIAL_IMOVEIS = i.REFERENCIAL join IPTU_CARNES c on c.REFERENCIAL_DADOS = d.REFERENCIAL "
    "join IPTU_PARCELAS p on p.REFERENCIAL_CARNE = c.REFERENCIAL left join ZEQ_TRIBUTOS t on t.TRIBUTO = c.TRIBUTO "
    "where i.I001 = :PESSOA and c.STATUS between 2 and 5%2");

// With one OR instead of two queries, a business that has the person in both M001 and M012 still
// gives each instalment once. Unlike the IPTU query, this one sets no condition on the carnê's
// status.
const QString debcont_SQLIss = QStringLiteral(
    "select m.M000 as INSCRICAO, %1t.DESCRICAO as TRIBUTO from DRYX_MOBILIARIO m "
    "join PONF_DADOS_ANUAIS d on d.REFERENCIAL_MOBILIARIO = m.REFERENCIAL join PONF_CARNES c on c.REFERENCIAL_DADOS = d.REFERENCIAL "
    "join PONF_PARCELAS p on p.REFERENCIAL_CARNE = c.REFERENCIAL left join ZEQ_TRIBUTOS t on t.TRIBUTO = c.TRIBUTO "
    "where (m.M001 = :PESSOA or m.M012 = :PESSOA)%2");

const QString debcont_SQLZoc = QStringLiteral(
    "select g.REFERENCIAL as INSCRICAO, %1t.DESCRICAO as TRIBUTO from ZOC_CADASTRO_GUIAS g "
    "join ZOC_CARNES c on c.REFERENCIAL_DADOS = g.REFERENCIAL join ZOC_PARCELAS p on p.REFERENCIAL_CARNE = c.REFERENCIAL "
    "left join ZEQ_TRIBUTOS t on t.TRIBUTO = c.TRIBUTO where g.C001 = :PESSOA%2");

// Each agreement once, however many of the taxpayer's debts it holds,
// under the inscription of the debt it was made from.
const QString debcont_SQLAcordo = QStringLiteral(
    "select l.D019 as INSCRICAO, %1cast(null as varchar(35)) as TRIBUTO from KOLT_CARNES c "
    "join KOLT_PARCELAS p on p.REFERENCIAL_CARNE = c.REFERENCIAL left join KOLT_LDIVIDA l on l.D000 = c.REFERENCIAL_DADOS "
    "where c.REFERENCIAL in (select a.D012 from KOLT_LDIVIDA a where a.D011 = :PESSOA) and c.STATUS between 2 and 5%2");

const QString debcont_ModuloSemAcordo = QStringLiteral("Dívida Ativa sem Acordo");

QString debcont_Texto(const TTabelaConstante &tabela, int codigo)
{
    // A code outside the table shows as its number: in a table of 5 texts, code 7 gives "7".
    return codigo >= 0 && codigo < tabela.Count() ? tabela.Texto(codigo) : QString::number(codigo);
}

} // namespace

TDebitosContribuinte::TDebitosContribuinte() : FDebitos(QStringLiteral("cdsDebitos"))
{
    const auto campo = [this](const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel = true) {
        TCampo definicao = NovoCampo(nome, tipo, rotulo, visivel);
        if (tipo == QMetaType::Double)
            definicao.FormatoExibicao = QStringLiteral(",0.00");
        FDebitos.AdicionarCampo(definicao);
    };
    campo(QStringLiteral("INSCRICAO_ORIGEM"), QMetaType::QString, QStringLiteral("Inscrição"));
    campo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"));
    campo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"));
    campo(QStringLiteral("REFCARNE"), QMetaType::Int, QStringLiteral("Carnê"));
    // Kept as text because it holds a status number for an instalment but "Em Aberto" or "Em
    // Execução" for a debt without agreement.
    campo(QStringLiteral("STATUSCARNE"), QMetaType::QString, QStringLiteral("Status do Carnê"), false);
    campo(QStringLiteral("V_STATUSCARNE"), QMetaType::QString, QStringLiteral("Situação"));
    campo(QStringLiteral("COMPETENCIA"), QMetaType::QString, QStringLiteral("Competência"));
    campo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela"));
    campo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Status"), false);
    campo(QStringLiteral("V_STATUS"), QMetaType::QString, QStringLiteral("Situação da Parcela"));
    campo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
    campo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Data de Vencimento"));
    FDebitos.CriarDados();
}

void TDebitosContribuinte::Carregar(int pessoa, const QDateTime &agora)
{
    // quietos lives until the method returns, so it spans all the loads and the early return too.
    TControlesDesabilitados quietos(FDebitos);
    FDebitos.CriarDados();
    // A negative person stops after the list is rebuilt, before any query runs.
    if (pessoa < 0)
        return;
    CarregarParcelas(debcont_SQLIptu, QStringLiteral("IPTU"), pessoa, agora);
    CarregarParcelas(debcont_SQLIss, QStringLiteral("ISS"), pessoa, agora);
    CarregarParcelas(debcont_SQLZoc, QStringLiteral("ZOC"), pessoa, agora);
    CarregarParcelas(debcont_SQLAcordo, QStringLiteral("Dívida Ativa com Acordo"), pessoa, agora);
    // No moment is passed: these debts are chosen by state and amount, not by due date.
    CarregarDividasSemAcordo(pessoa);
    FDebitos.Primeiro();
}

void TDebitosContribuinte::CarregarParcelas(const QString &sql, const QString &modulo, int pessoa, const QDateTime &agora)
{
    TConsulta consulta(AliasPadrao);
    // One arg call fills both markers in a single pass. Each query must give the names read below,
    // INSCRICAO and TRIBUTO included.
    consulta.Preparar(sql.arg(debcont_Colunas, debcont_Vencidas));
    consulta.Vincular(QStringLiteral("PESSOA"), pessoa);
    consulta.Vincular(QStringLiteral("AGORA"), agora);
    consulta.Executar();
    while (consulta.Proximo()) {
        const int statusCarne = consulta.Valor(QStringLiteral("SC")).toInt();
        const int status = consulta.Valor(QStringLiteral("STATUS")).toInt();
        FDebitos.Adicionar();
        FDebitos.DefinirValor(QStringLiteral("INSCRICAO_ORIGEM"), consulta.Valor(QStringLiteral("INSCRICAO")).toString().trimmed());
        FDebitos.DefinirValor(QStringLiteral("MODULO"), modulo);
        FDebitos.DefinirValor(QStringLiteral("TRIBUTO"), consulta.Valor(QStringLiteral("TRIBUTO")).toString().trimmed());
        FDebitos.DefinirValor(QStringLiteral("REFCARNE"), consulta.Valor(QStringLiteral("REFCARNE")));
        FDebitos.DefinirValor(QStringLiteral("STATUSCARNE"), QString::number(statusCarne));
        FDebitos.DefinirValor(QStringLiteral("V_STATUSCARNE"), QStringLiteral("Carnê ") + debcont_Texto(vt_Status_Carne, statusCarne));
        // Only the first four characters are kept, so "2023/05" becomes "2023".
        FDebitos.DefinirValor(QStringLiteral("COMPETENCIA"), consulta.Valor(QStringLiteral("COMPETENCIA")).toString().left(4));
        FDebitos.DefinirValor(QStringLiteral("PARCELA"), consulta.Valor(QStringLiteral("PARCELA")));
        FDebitos.DefinirValor(QStringLiteral("STATUS"), status);
        FDebitos.DefinirValor(QStringLiteral("V_STATUS"), debcont_Texto(vt_Status_Parcela, status));
        FDebitos.DefinirValor(QStringLiteral("VALOR"), consulta.Valor(QStringLiteral("VALOR")).toDouble());
        FDebitos.DefinirValor(QStringLiteral("VENCIMENTO"), consulta.Valor(QStringLiteral("VENCIMENTO")).toDate());
        FDebitos.Gravar();
    }
}

void TDebitosContribuinte::CarregarDividasSemAcordo(int pessoa)
{
    TConsulta consulta(AliasPadrao);
    // D029 in (0, 2) is what marks a debt without agreement here. The columns are read by position
    // below, 0 to 3 in this order, so a change to the select list must be carried into the Valor
    // calls.
    consulta.Preparar(QStringLiteral("select D019, D029, D010, D004 from KOLT_LDIVIDA where D011 = :PESSOA and D029 in (0, 2) "
                                     "and D009 > 0 and D010 > 0 order by D019"));
    consulta.Vincular(QStringLiteral("PESSOA"), pessoa);
    consulta.Executar();
    while (consulta.Proximo()) {
        // The filter lets through only 0 and 2, so whatever is not 2 here is 0.
        const QString situacao = consulta.Valor(1).toInt() == 2 ? QStringLiteral("Em Execução") : QStringLiteral("Em Aberto");
        // REFCARNE, PARCELA, STATUS, V_STATUS and VENCIMENTO are left unset, since the row is a
        // whole debt and not an instalment.
        FDebitos.Adicionar();
        FDebitos.DefinirValor(QStringLiteral("INSCRICAO_ORIGEM"), consulta.Valor(0).toString().trimmed());
        FDebitos.DefinirValor(QStringLiteral("MODULO"), debcont_ModuloSemAcordo);
        FDebitos.DefinirValor(QStringLiteral("TRIBUTO"), QString());
        FDebitos.DefinirValor(QStringLiteral("STATUSCARNE"), situacao);
        FDebitos.DefinirValor(QStringLiteral("V_STATUSCARNE"), QStringLiteral("Processo ") + situacao);
        FDebitos.DefinirValor(QStringLiteral("COMPETENCIA"), consulta.Valor(3).toString().left(4));
        FDebitos.DefinirValor(QStringLiteral("VALOR"), consulta.Valor(2).toDouble());
        FDebitos.Gravar();
    }
}

QString TDebitosContribuinte::RegraVencidas()
{
    // The same text the loads insert, so a change to the rule reaches this list and the callers'
    // queries together.
    return debcont_Vencidas;
}

QString TDebitosContribuinte::TextoStatusParcela(int status)
{
    return debcont_Texto(vt_Status_Parcela, status);
}

QString TDebitosContribuinte::TextoStatusCarne(int status)
{
    return debcont_Texto(vt_Status_Carne, status);
}

double TDebitosContribuinte::Total() const
{
    double total = 0;
    const int coluna = FDebitos.IndiceCampo(QStringLiteral("VALOR"));
    // Rounding at each step keeps binary remainders from piling up: 0.1 + 0.2 is carried on as
    // 0.30, not as 0.30000000000000004. EditRole asks for the number rather than the formatted
    // text. An empty list gives 0.
    for (int linha = 0; linha < FDebitos.rowCount(); ++linha)
        total = RoundDec(total + FDebitos.data(FDebitos.index(linha, coluna), Qt::EditRole).toDouble(), 2);
    return total;
}

QString TDebitosContribuinte::TituloConsulta(const QString &nome) const
{
    // Name and total go in through one arg call, so a name that happens to contain "%2" is not
    // filled with the total.
    return QStringLiteral("Débitos por Contribuinte\rContribuinte %1\rTotal Débitos = R$ %2").arg(nome, ValorEmTexto(Total()));
}
