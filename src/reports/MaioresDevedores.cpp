/*
 * Ranks the persons who owe the most and prints them, with or without the debts behind each sum.
 * Gerar drives the work: Ranking gives one sum per person, Debitos the detail lines unless the
 * report is synthetic, NovaLinha stores both in FLinhas, and Montar lays out the page over that
 * data set. Both statements are joined from the same kinds of part (agreements, open debts, origin
 * carnês) and share the filters of Condicoes and CondicoesOrigem, whose placeholders Vincular
 * fills. The report can be taken from Relatorio once Gerar has returned true.
 */
#include "MaioresDevedores.h"

#include "ArquivoIni.h"
#include "Auditoria.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Parametros.h"
#include "RelatorioLayout.h"

#include <QHash>
#include <QList>

namespace {

using namespace BandasLayout;

// The layout's fields find their lines by this name, so Montar must register FLinhas under the
// same one.
const QString maidev_Linhas = QStringLiteral("TB_Relatorio");
const QString maidev_Titulo = QStringLiteral("Imprimir Maiores Devedores");

// The instalment statuses that count as owed: of an agreement, of an
// origin carnê.
const QString maidev_StatusAcordo = QStringLiteral("(0, 1, 2, 3, 6, 10)");
// Both lists carry their own parentheses and are pasted into the statements as they stand. Ranking
// and Debitos share them, so a change here moves the sums and the detail lines together.
const QString maidev_StatusOrigem = QStringLiteral("(0, 1, 3, 7, 10)");

// An origin module's register: how its carnês reach the person who owes
// them and the inscription shown.
struct maidev_Origem
{
    // Also compared with D001 of the register debts in maidev_ParcelaOrigemConta, so it must be
    // spelled as that column holds it.
    const char *Modulo;
    const char *Carnes;
    const char *Parcelas;
    const char *Registro; // joins from the carnê C to the register row R
    // Pessoa and Inscricao are column expressions over R, so Registro has to bring in a table
    // under that alias.
    const char *Pessoa;
    const char *Inscricao;
    // Empty, or a clause that starts with its own "and", because it is pasted straight after the
    // carnê's status conditions.
    const char *Condicao;
};

// The carnê leads to a yearly data row and that row to the property, hence two joins to reach R.
const maidev_Origem maidev_Imobiliario{
    "IPTU", "IPTU_CARNES", "IPTU_PARCELAS",
    "join IPTU_DADOS_ANUAIS DD on (DD.REFERENCIAL = C.REFERENCIAL_DADOS) "
    "join DRYX_IMOVEIS R on (R.REFERENCIAL = DD.REFERENCIAL_IMOVEIS)",
    "R.I001", "R.I000", ""};
const maidev_Origem maidev_Mobiliario{
    "PONF", "PONF_CARNES", "PONF_PARCELAS",
    "join PONF_DADOS_ANUAIS DD on (DD.REFERENCIAL = C.REFERENCIAL_DADOS) "
    "join DRYX_MOBILIARIO R on (R.REFERENCIAL = DD.REFERENCIAL_MOBILIARIO)",
    "R.M001", "R.M000", ""};
// The business's responsible person, when another than its owner: the
// carnê counts for both.
const maidev_Origem maidev_Responsavel{
    "PONF", "PONF_CARNES", "PONF_PARCELAS",
    "join PONF_DADOS_ANUAIS DD on (DD.REFERENCIAL = C.REFERENCIAL_DADOS) "
    "join DRYX_MOBILIARIO R on (R.REFERENCIAL = DD.REFERENCIAL_MOBILIARIO)",
    "R.M012", "R.M000", "and R.M012 <> R.M001"};
// Here the carnê's REFERENCIAL_DADOS points directly at the register row, so one join is enough.
const maidev_Origem maidev_PrecosPublicos{
    "ZOC", "ZOC_CARNES", "ZOC_PARCELAS", "join ZOC_CADASTRO_GUIAS R on (R.REFERENCIAL = C.REFERENCIAL_DADOS)",
    "R.C001", "R.C000", ""};

// An origin instalment P that counts: overdue, owed, of a carnê past its
// issue and not cancelled, and not part of a cancelled register debt (an
// instalment named by several details counts once).
QString maidev_ParcelaOrigemConta(const maidev_Origem &o, const QString &agora)
{
    // The condition names the instalment as P, so the statement that includes it must use that
    // alias. It tests the instalment only; the carnê's own status is tested by the caller's where
    // clause.
    return QStringLiteral("P.VENCIMENTO <= %1 and P.PARCELA > 0 and P.STATUS in %2 "
                          "and not exists (select 1 from KOLT_DETALHE KD join KOLT_LDIVIDA LD on (LD.D000 = KD.REF_LDIVIDA) "
                          "where KD.REF_PARCELA = P.REFERENCIAL and LD.D001 = '%3' and LD.D029 = 4)")
        .arg(agora, maidev_StatusOrigem, QLatin1String(o.Modulo));
}

QList<maidev_Origem> maidev_Origens(const TOrigensDevedores &origens)
{
    QList<maidev_Origem> lista;
    if (origens.Imobiliario)
        lista.append(maidev_Imobiliario);
    // One register gives two entries: the second reaches the responsible person, and its Condicao
    // leaves out businesses where that person is also the owner, whose carnê would otherwise count
    // twice for the same person.
    if (origens.Mobiliario)
        lista << maidev_Mobiliario << maidev_Responsavel;
    if (origens.PrecosPublicos)
        lista.append(maidev_PrecosPublicos);
    return lista;
}

// A bound list "(:T0, :T1, ...)".
QString maidev_Lista(const QString &prefixo, int quantidade)
{
    // Prefix T and quantity 2 give "(:T0, :T1)". Vincular builds the same names from the same
    // prefix and index, so the two must change together. Callers test for an empty list first,
    // since quantity 0 would give "()", which is not valid SQL.
    QStringList nomes;
    for (int i = 0; i < quantidade; ++i)
        nomes.append(QStringLiteral(":%1%2").arg(prefixo).arg(i));
    return QStringLiteral("(") + nomes.join(QStringLiteral(", ")) + QStringLiteral(")");
}

} // namespace

TOrigensDevedores TOrigensDevedores::Ler()
{
    // An origin is on only when its parameter reads S after trimming and upper-casing, so " s "
    // turns it on; a parameter without a value falls back to N.
    const auto sim = [](const char *codigo) {
        return ParametroValor(QString::fromLatin1(codigo), QStringLiteral("KOLT"), QStringLiteral("N"))
                   .toString()
                   .trimmed()
                   .toUpper() == QLatin1String("S");
    };
    TOrigensDevedores origens;
    origens.Imobiliario = sim("DBTOIMOB");
    origens.Mobiliario = sim("DBTOMOBI");
    origens.PrecosPublicos = sim("DEBTOZOC");
    return origens;
}

TMaioresDevedores::TMaioresDevedores(const TOpcoesMaioresDevedores &opcoes)
    : FOpcoes(opcoes)
    , FLinhas(maidev_Linhas)
{
    // Tributes are compared as text in the statements, so "5" must become "05" to match. Codes of
    // two or more characters stay as they are.
    for (QString &tributo : FOpcoes.Tributos)
        tributo = tributo.trimmed().rightJustified(2, QLatin1Char('0'));
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"Valor", QMetaType::Double}, {"Nome", QMetaType::QString},     {"ValorTotal", QMetaType::Double},
        {"Codigo", QMetaType::QString}, {"Ano", QMetaType::QString},    {"Honorario", QMetaType::QString}};
    for (const auto &[nome, tipo] : campos)
        FLinhas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FLinhas.CriarDados();
}

TMaioresDevedores::~TMaioresDevedores() = default;

// Empty text, text that is not a number, zero and negatives all give 0, which Gerar reads as no
// limit and TextoQuantidade as no number in the title.
int TMaioresDevedores::NumeroDevedores(const QString &texto)
{
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    return ok && numero > 0 ? numero : 0;
}

// The code is right-aligned in 10 places and the name padded to 58, so names line up in the
// fixed-pitch font. Code 123 gives seven spaces, "123", a space and the name. A longer name is not
// cut.
QString TMaioresDevedores::NomeDevedor(qint64 codigo, const QString &nome)
{
    return QStringLiteral("%1").arg(codigo, 10) + QLatin1Char(' ') + nome.leftJustified(58);
}

// Exactly 36 characters: the key cut or padded to 20, a space, and the description cut or padded
// to 15. The limit matters because the Nome field runs on beneath the year and amount columns,
// which detail lines fill.
QString TMaioresDevedores::NomeDetalhe(const QString &chave, const QString &descricao)
{
    return chave.leftJustified(20, QLatin1Char(' '), true) + QLatin1Char(' ') +
           descricao.left(15).leftJustified(15);
}

void TMaioresDevedores::Validar() const
{
    if (!FOpcoes.Origem && !FOpcoes.NaoAjuizadas && !FOpcoes.Ajuizadas)
        throw ERecusa(maidev_Titulo, QStringLiteral("Deve-se indicar ao menos uma das opções de dívidas a listar."));
    // The range keeps the factor bound by Vincular between 1.00 and 2.00.
    if (FOpcoes.Honorario < 0 || FOpcoes.Honorario > 100)
        throw ERecusa(maidev_Titulo, QStringLiteral("O honorário deve ser um número inteiro de 0 a 100."));
}

// Returns clauses that each start with " and", to follow an existing where condition, or nothing
// when no filter applies. The alias is a parameter because the agreement and open-debt parts name
// KOLT_LDIVIDA differently.
QString TMaioresDevedores::Condicoes(const QString &alias) const
{
    QString condicoes;
    if (!FOpcoes.Tributos.isEmpty())
        condicoes += QStringLiteral(" and %1.D020 in %2").arg(alias, maidev_Lista(QStringLiteral("T"), int(FOpcoes.Tributos.size())));
    if (!FOpcoes.Exercicios.isEmpty())
        condicoes +=
            QStringLiteral(" and %1.D004 in %2").arg(alias, maidev_Lista(QStringLiteral("E"), int(FOpcoes.Exercicios.size())));
    // With both options on, no clause is needed, as every debt qualifies. A null D016 counts as N,
    // so such a debt is listed among the ones not filed.
    if (FOpcoes.NaoAjuizadas && !FOpcoes.Ajuizadas)
        condicoes += QStringLiteral(" and coalesce(%1.D016, 'N') = 'N'").arg(alias);
    else if (FOpcoes.Ajuizadas && !FOpcoes.NaoAjuizadas)
        condicoes += QStringLiteral(" and coalesce(%1.D016, 'N') <> 'N'").arg(alias);
    return condicoes;
}

// The counterpart of Condicoes for origin carnês. It reuses the T and E placeholders, so one
// binding serves all parts of the statement, and it has no test for filing, which is kept on
// register debts.
QString TMaioresDevedores::CondicoesOrigem(const QString &alias) const
{
    QString condicoes;
    if (!FOpcoes.Tributos.isEmpty())
        condicoes +=
            QStringLiteral(" and %1.TRIBUTO in %2").arg(alias, maidev_Lista(QStringLiteral("T"), int(FOpcoes.Tributos.size())));
    // The year is the first four characters of COMPETENCIA, compared as text with the years
    // chosen.
    if (!FOpcoes.Exercicios.isEmpty())
        condicoes += QStringLiteral(" and substring(%1.COMPETENCIA from 1 for 4) in %2")
                         .arg(alias, maidev_Lista(QStringLiteral("E"), int(FOpcoes.Exercicios.size())));
    return condicoes;
}

// Per person: the sum of every part that counts, largest first (equal
// sums by the person's code).
QString TMaioresDevedores::Ranking() const
{
    // An SQL expression in the connection's dialect, pasted into the text rather than bound.
    const QString agora = TDialeto::DaConexao(AliasPadrao).Agora();
    QStringList partes;
    if (FOpcoes.NaoAjuizadas || FOpcoes.Ajuizadas) {
        // Only debts with D016 = 'S' take the fee: with a fee of 10 the factor is 1.1 and a debt
        // of 200 enters the sum as 220. Any other value, null included, enters unchanged.
        partes.append(QStringLiteral(
                          "select DA.D011 as CODIGO, case when DA.D016 = 'S' then DA.D010 * :FATOR else DA.D010 end as VALOR "
                          "from KOLT_LDIVIDA DA where DA.D029 in (0, 2) and DA.D009 > 0 and DA.D010 > 0")
                      + Condicoes(QStringLiteral("DA")));
        // The distinct subquery reduces an agreement to one row per person before its instalments
        // are joined. Without it, an agreement made from three debts would count an instalment of
        // 100 as 300.
        partes.append(QStringLiteral("select AC.D011 as CODIGO, PA.VALOR as VALOR "
                                     "from (select distinct DC.D011, DC.D012 from KOLT_LDIVIDA DC "
                                     "where DC.D029 = 1 and DC.D012 > 0%1) AC "
                                     "join KOLT_CARNES CA on (CA.REFERENCIAL = AC.D012) "
                                     "join KOLT_PARCELAS PA on (PA.REFERENCIAL_CARNE = CA.REFERENCIAL) "
                                     "where CA.STATUS <> 6 and PA.VENCIMENTO <= %2 and PA.PARCELA > 0 and PA.STATUS in %3")
                          .arg(Condicoes(QStringLiteral("DC")), agora, maidev_StatusAcordo));
    }
    if (FOpcoes.Origem) {
        for (const maidev_Origem &o : maidev_Origens(FOpcoes.Origens))
            partes.append(QStringLiteral("select %1 as CODIGO, P.VALOR as VALOR from %2 P "
                                         "join %3 C on (C.REFERENCIAL = P.REFERENCIAL_CARNE) %4 "
                                         "where C.STATUS > 1 and C.STATUS <> 6 %5%6 and %7")
                              .arg(QLatin1String(o.Pessoa), QLatin1String(o.Parcelas), QLatin1String(o.Carnes),
                                   QLatin1String(o.Registro), QLatin1String(o.Condicao), CondicoesOrigem(QStringLiteral("C")),
                                   maidev_ParcelaOrigemConta(o, agora)));
    }
    // This happens when only origin debts were asked for and no origin module is enabled. Gerar
    // then runs no statement and refuses with the message for an empty result.
    if (partes.isEmpty())
        return QString();
    // The parts need union all: a plain union would merge equal rows, and two instalments of 50
    // owed by one person would sum to 50 instead of 100.
    return QStringLiteral("select X.CODIGO, PE.NOME_RAZAO, sum(X.VALOR) as SOMATOTAL from (")
           + partes.join(QStringLiteral(" union all ")) +
           QStringLiteral(") X join ROJ_PESSOA PE on (PE.ID_PESSOA = X.CODIGO) "
                          "group by X.CODIGO, PE.NOME_RAZAO order by 3 desc, 1");
}

// The lines of every debtor: TIPO 1 an agreement, 2 an open debt, 3 an
// origin carnê.
QString TMaioresDevedores::Debitos() const
{
    const QString agora = TDialeto::DaConexao(AliasPadrao).Agora();
    QStringList partes;
    if (FOpcoes.NaoAjuizadas || FOpcoes.Ajuizadas) {
        // An agreement can cover several debts, so min(D019) picks one key to show for it. The
        // blank year and the typed null keep this part's columns in line with the other parts of
        // the union, which must agree in number, order and type.
        partes.append(QStringLiteral(
                          "select 1 as TIPO, AC.D011 as CODIGO, AC.D012 as REFERENCIAL, AC.CHAVE, '    ' as ANO, "
                          "sum(PA.VALOR) as VALOR, cast(null as varchar(35)) as DESCRICAO, AC.D016 as EXECUCAO "
                          "from (select DC.D011, DC.D012, DC.D016, min(DC.D019) as CHAVE from KOLT_LDIVIDA DC "
                          "where DC.D029 = 1 and DC.D012 > 0%1 group by DC.D011, DC.D012, DC.D016) AC "
                          "join KOLT_CARNES CA on (CA.REFERENCIAL = AC.D012) "
                          "join KOLT_PARCELAS PA on (PA.REFERENCIAL_CARNE = CA.REFERENCIAL) "
                          "where CA.STATUS <> 6 and PA.VENCIMENTO <= %2 and PA.PARCELA > 0 and PA.STATUS in %3 "
                          "group by AC.D011, AC.D012, AC.CHAVE, AC.D016")
                          .arg(Condicoes(QStringLiteral("DC")), agora, maidev_StatusAcordo));
        // The tribute description comes from a subquery with max, so it yields a single value even
        // if the tribute has several rows; a join could repeat the debt.
        partes.append(QStringLiteral("select 2 as TIPO, DA.D011 as CODIGO, DA.D000 as REFERENCIAL, DA.D019 as CHAVE, "
                                     "DA.D004 as ANO, DA.D010 as VALOR, "
                                     "(select max(T.DESCRICAO) from ZEQ_TRIBUTOS T where T.TRIBUTO = DA.D020) as DESCRICAO, "
                                     "DA.D016 as EXECUCAO from KOLT_LDIVIDA DA where DA.D029 in (0, 2) and DA.D010 > 0")
                      + Condicoes(QStringLiteral("DA")));
    }
    if (FOpcoes.Origem) {
        // One line per carnê, where Ranking takes instalments one by one. The exists clause keeps
        // out carnês without a counting instalment of positive value. The first arg call fills
        // markers %1 to %9, the most it takes, and the second fills %10.
        for (const maidev_Origem &o : maidev_Origens(FOpcoes.Origens))
            partes.append(
                QStringLiteral(
                    "select 3 as TIPO, %1 as CODIGO, C.REFERENCIAL as REFERENCIAL, %2 as CHAVE, "
                    "substring(C.COMPETENCIA from 1 for 4) as ANO, "
                    "(select sum(Q.VALOR) from %3 Q where Q.REFERENCIAL_CARNE = C.REFERENCIAL and Q.VENCIMENTO <= %4 "
                    "and Q.PARCELA > 0 and Q.STATUS in %5) as VALOR, "
                    "(select max(T.DESCRICAO) from ZEQ_TRIBUTOS T where T.TRIBUTO = C.TRIBUTO) as DESCRICAO, "
                    "cast(null as varchar(1)) as EXECUCAO from %6 C %7 "
                    "where C.STATUS > 1 and C.STATUS <> 6 %8%9 "
                    "and exists (select 1 from %3 P where P.REFERENCIAL_CARNE = C.REFERENCIAL and P.VALOR > 0 and %10)")
                    .arg(QLatin1String(o.Pessoa), QLatin1String(o.Inscricao), QLatin1String(o.Parcelas), agora,
                         maidev_StatusOrigem, QLatin1String(o.Carnes), QLatin1String(o.Registro),
                         QLatin1String(o.Condicao), CondicoesOrigem(QStringLiteral("C")))
                    .arg(maidev_ParcelaOrigemConta(o, agora)));
    }
    return partes.join(QStringLiteral(" union all "));
}

// Binds each name once, however many parts of the statement use it. Pass fator only when the text
// contains :FATOR, which is in the open-debt part of Ranking and nowhere in Debitos.
void TMaioresDevedores::Vincular(TConsulta &consulta, bool fator) const
{
    for (int i = 0; i < FOpcoes.Tributos.size(); ++i)
        consulta.Vincular(QStringLiteral("T%1").arg(i), FOpcoes.Tributos[i]);
    for (int i = 0; i < FOpcoes.Exercicios.size(); ++i)
        consulta.Vincular(QStringLiteral("E%1").arg(i), FOpcoes.Exercicios[i].trimmed());
    // A fee of 10 gives 1.1; a fee of 0 gives 1 and leaves the sums unchanged.
    if (fator)
        consulta.Vincular(QStringLiteral("FATOR"), (100.0 + FOpcoes.Honorario) / 100.0);
}

// One row of Debitos, held until its debtor's turn comes in the ranking. The person's code is not
// kept here, as it is the key of the hash in Gerar.
struct TMaioresDevedores::TLinhaDebito
{
    int Tipo = 0;
    // The agreement's number for Tipo 1, the only kind whose text prints it.
    qint64 Referencial = 0;
    QString Chave;
    QString Ano;
    double Valor = 0;
    QString Descricao;
    QString Execucao;
};

bool TMaioresDevedores::Gerar(IControleProgresso &progresso)
{
    // Comes before anything is cleared, so refused options leave an earlier result as it was.
    Validar();
    // The earlier report was given a pointer to FLinhas, so it goes before the lines are emptied.
    FRelatorio.reset();
    FLinhas.Esvaziar();
    FQuantidade = 0;
    FTotal = 0;

    struct TRanqueado { qint64 Codigo; QString Nome; double Soma; };
    QList<TRanqueado> ranking;
    const QString sqlRanking = Ranking();
    if (!sqlRanking.isEmpty()) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sqlRanking);
        // The condition repeats the one under which Ranking adds the part holding :FATOR; the two
        // must stay equal.
        Vincular(consulta, FOpcoes.NaoAjuizadas || FOpcoes.Ajuizadas);
        consulta.Executar();
        while (consulta.Proximo())
            ranking.append({consulta.Valor(0).toLongLong(), consulta.Valor(1).toString().trimmed(),
                            consulta.Valor(2).toDouble()});
    }
    if (ranking.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!"),
                      QStringLiteral("Não há devedor(es) com o(s) tributo(s)\re exercício(s) selecionado(s)."));

    // Debitos runs once for all debtors and its rows are grouped by person, which avoids a
    // statement per debtor. Rows of persons who do not reach the report are simply not looked up.
    QHash<qint64, QList<TLinhaDebito>> debitos;
    if (!FOpcoes.Sintetico) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(Debitos());
        Vincular(consulta, false);
        consulta.Executar();
        while (consulta.Proximo()) {
            TLinhaDebito d;
            d.Tipo = consulta.Valor(0).toInt();
            d.Referencial = consulta.Valor(2).toLongLong();
            d.Chave = consulta.Valor(3).toString().trimmed();
            d.Ano = consulta.Valor(4).toString();
            d.Valor = RoundDec(consulta.Valor(5).toDouble(), 2);
            d.Descricao = consulta.Valor(6).toString().trimmed();
            // Normalised here because the marks and the fee below compare it with exact capitals.
            // A null becomes an empty text, treated as not filed.
            d.Execucao = consulta.Valor(7).toString().trimmed().toUpper();
            debitos[consulta.Valor(1).toLongLong()].append(d);
        }
    }

    const int honorario = FOpcoes.Honorario;
    progresso.InitProgress(int(ranking.size()), QStringLiteral("Processando..."), true);
    for (const TRanqueado &r : ranking) {
        // Tests the debtors printed, not those visited, so skipped ones do not use up the limit.
        // Since the ranking comes largest first, stopping here keeps the greatest sums.
        if (FOpcoes.Numero > 0 && FQuantidade >= FOpcoes.Numero)
            break;
        // Stopping discards the lines already written and builds no report, so the caller must not
        // ask for Relatorio after false.
        if (progresso.ParadaSolicitada()) {
            progresso.EndProgress();
            FLinhas.Esvaziar();
            return false;
        }
        // A total of nothing owed takes no place among the N.
        if (r.Soma > 0) {
            const QString codigo = QString::number(r.Codigo);
            NovaLinha(codigo, NomeDevedor(r.Codigo, r.Nome), QString(), QVariant(), QString(), RoundDec(r.Soma, 2));
            // Adds the rounded sums so that the total equals the amounts printed: two sums of
            // 10.004 print as 10.00 each and total 20.00, not 20.01.
            FTotal += RoundDec(r.Soma, 2);
            if (!FOpcoes.Sintetico) {
                for (const TLinhaDebito &d : debitos.value(r.Codigo)) {
                    // Origin carnês take [O] whatever else they hold. For the others, an empty or
                    // N Execucao gives [N] and anything else [A].
                    const QString marca = d.Tipo == 3                               ? QStringLiteral("[O] ")
                                          : d.Execucao.isEmpty() || d.Execucao == u'N' ? QStringLiteral("[N] ")
                                                                                       : QStringLiteral("[A] ");
                    const QString descricao =
                        marca + (d.Tipo == 1 ? QStringLiteral("Acordo No. ") + QString::number(d.Referencial) : d.Descricao);
                    // Narrower than the [A] mark: the fee applies to S alone, as in the open-debt
                    // part of Ranking.
                    const bool emExecucao = d.Execucao == QLatin1String("S");
                    // A debt of 200 with a fee of 10 prints a fee of 20.00 and a total of 220.00;
                    // without the fee, the total is the value itself. The fee is passed as text
                    // because the Honorario field is a string.
                    NovaLinha(codigo, NomeDetalhe(d.Chave, descricao), d.Ano, d.Valor,
                              emExecucao ? TextoDinheiro(RoundDec(d.Valor * honorario / 100.0, 2))
                                         : TextoDinheiro(0),
                              emExecucao ? RoundDec(d.Valor * (honorario + 100) / 100.0, 2) : d.Valor);
                }
                // Closes the debtor's block in the detailed report; the other fields stay empty so
                // that only the dashes show.
                NovaLinha(codigo, QString(188, QLatin1Char('-')), QString(), QVariant(), QString(), QVariant());
            }
            ++FQuantidade;
        }
        progresso.UpdateProgress();
    }
    progresso.EndProgress();
    // Writing leaves the data set on its last line, so it goes back to the first before the report
    // is built on it.
    FLinhas.Primeiro();
    Montar();
    return true;
}

// Debtor lines, detail lines and rulers share these fields. Empty texts and null values mark the
// columns a kind of line does not use.
void TMaioresDevedores::NovaLinha(const QString &codigo, const QString &nome, const QString &ano, const QVariant &valor,
                                  const QString &honorario, const QVariant &valorTotal)
{
    FLinhas.Adicionar();
    FLinhas.DefinirValor(QStringLiteral("Codigo"), codigo);
    FLinhas.DefinirValor(QStringLiteral("Nome"), nome);
    FLinhas.DefinirValor(QStringLiteral("Ano"), ano);
    FLinhas.DefinirValor(QStringLiteral("Valor"), valor);
    FLinhas.DefinirValor(QStringLiteral("Honorario"), honorario);
    FLinhas.DefinirValor(QStringLiteral("ValorTotal"), valorTotal);
    FLinhas.Gravar();
}

// The trailing space lets the callers append "Devedores" directly. It shows the number asked for,
// which can exceed the number of debtors found.
QString TMaioresDevedores::TextoQuantidade() const
{
    return FOpcoes.Numero > 0 ? QString::number(FOpcoes.Numero) + QStringLiteral(" Maiores ") : QString();
}

// With a limit of 10 it begins "Relação dos 10 Maiores Devedores", without one "Relação dos
// Devedores". The synthetic report adds a second line with the chosen years, left blank after the
// colon when there is no year filter.
QString TMaioresDevedores::Titulo() const
{
    QString titulo = QStringLiteral("Relação dos ") + TextoQuantidade() + QStringLiteral("Devedores ");
    if (FOpcoes.Sintetico) {
        QString anos;
        if (!FOpcoes.Exercicios.isEmpty())
            anos = QStringLiteral("(") + FOpcoes.Exercicios.join(QStringLiteral(", ")) + QStringLiteral(")");
        titulo += QStringLiteral("\r Competências selecionadas: ") + anos;
    }
    return titulo;
}

// Takes the quantity from the same function as the title, so the audit entry and the printed page
// agree.
void TMaioresDevedores::Auditar() const
{
    AuditarNoPrograma((QStringLiteral("Imprimiu relação dos ") + TextoQuantidade() + QStringLiteral("Devedores")).left(255));
}

// Dereferences FRelatorio, which exists only between a Gerar that returned true and the next one
// that gets past Validar.
TRelatorioLayout &TMaioresDevedores::Relatorio()
{
    return *FRelatorio;
}

// Runs at the end of Gerar, since the title, the count and the total are written into the layout
// as fixed text.
void TMaioresDevedores::Montar()
{
    // Starts from an empty layout; otherwise a second Gerar would add its bands to those of the
    // first.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = Titulo();
    FBase.lblqreg.Enabled = false;
    FBase.ContagemRegistros().Enabled = false;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));

    // Columns (x, width) on a portrait page; without the fee column Valor
    // moves left over it and both amounts widen by half of it.
    const bool honorarios = FOpcoes.ExibirHonorarios && !FOpcoes.Sintetico;
    const double wHon = 30;
    double xAno = 78, xHon = 94, xValor = 126, wValor = 30, xTotal = 158, wTotal = 32;
    // With the fee, Valor spans 126 to 156 and the total 158 to 190. Without it, Valor spans 96 to
    // 141 and the total 143 to 190, so the right edge of the page's content does not move.
    if (!honorarios) {
        xValor -= wHon;
        wValor += wHon / 2;
        xTotal -= wHon / 2;
        wTotal += wHon / 2;
    }
    const double fimNome = FOpcoes.Sintetico ? xValor + wValor : xValor + wValor;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    // This is a reference to a band held by the layout, so it is completed before another band is
    // added, which could move the stored ones.
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), Linha + 2);
    cabecalho.Componentes.append(Texto(QStringLiteral("Codigo"), QRectF(0, 0, 20, Linha), true));
    cabecalho.Componentes.append(Texto(QStringLiteral("Nome"), QRectF(24, 0, 40, Linha), true));
    if (!FOpcoes.Sintetico) {
        cabecalho.Componentes.append(Texto(QStringLiteral("Ano"), QRectF(xAno, 0, 14, Linha), true, direita));
        cabecalho.Componentes.append(Texto(QStringLiteral("Valor"), QRectF(xValor, 0, wValor, Linha), true, direita));
        if (honorarios)
            cabecalho.Componentes.append(Texto(QStringLiteral("Honorário"), QRectF(xHon, 0, wHon, Linha), true, direita));
    }
    // The position is fixed, yet it fits both arrangements: the text is right-aligned and the
    // total column ends at 190 either way.
    cabecalho.Componentes.append(Texto(QStringLiteral("Valor Total"), QRectF(158, 0, 32, Linha), true, direita));
    TComponenteLayout regua = Regua(Linha + 1, 190);
    regua.Espessura = 0.6;
    cabecalho.Componentes.append(regua);

    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha + 0.5);
    // The padding done by NomeDevedor and NomeDetalhe lines up only in a fixed-pitch font, so the
    // detail fields all pass through here.
    const auto fixo = [](TComponenteLayout c) {
        c.Fonte = QStringLiteral("Courier New");
        c.Tamanho = 10;
        return c;
    };
    // The field reaches past the year column to the end of Valor, giving room to a debtor's name
    // of 58 or more characters; debtor lines leave the columns it crosses empty.
    detalhe.Componentes.append(fixo(Campo(maidev_Linhas, QStringLiteral("Nome"), QRectF(0, 0, fimNome, Linha + 0.5))));
    if (!FOpcoes.Sintetico) {
        detalhe.Componentes.append(fixo(Campo(maidev_Linhas, QStringLiteral("Ano"), QRectF(xAno, 0, 14, Linha + 0.5), direita)));
        if (honorarios)
            detalhe.Componentes.append(
                fixo(Campo(maidev_Linhas, QStringLiteral("Honorario"), QRectF(xHon, 0, wHon, Linha + 0.5), direita)));
        detalhe.Componentes.append(fixo(Moeda(maidev_Linhas, QStringLiteral("Valor"), QRectF(xValor, 0, wValor, Linha + 0.5))));
    }
    detalhe.Componentes.append(
        fixo(Moeda(maidev_Linhas, QStringLiteral("ValorTotal"), QRectF(xTotal, 0, wTotal, Linha + 0.5))));
    FLayout.Bandas.append(detalhe);

    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Resumo"), 3 * Linha);
    resumo.Componentes.append(Regua(0.5, 190));
    // Counts debtors, not printed lines, so detail lines and rulers are left out.
    resumo.Componentes.append(Texto(QString::number(FQuantidade) + QStringLiteral(" Registro(s) Impresso(s)"),
                                    QRectF(0, 1, 80, Linha), true));
    resumo.Componentes.append(Texto(TextoDinheiro(FTotal), QRectF(140, 1, 50, Linha), true, direita));
    resumo.Componentes.append(
        Texto(QStringLiteral("Legenda: [O] = Dívidas da Origem    [N] = Dívidas Não Ajuizadas   [A] = Dívidas Ajuizadas"),
              QRectF(0, 1 + Linha, 190, Linha)));

    // Comes after the title and print options are set on FBase, from which the frame is made, and
    // before the report is created from the finished layout.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The report receives the address of FLinhas, so this object must live as long as the report
    // is in use.
    FRelatorio->AdicionarDados(maidev_Linhas, &FLinhas);
}
