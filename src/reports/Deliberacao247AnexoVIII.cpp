// Annex VIII: the debt register's inscriptions, revenue, executions and
// cancellations of the year, one row per credit type.

#include "Deliberacao247.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>

namespace Deliberacao247 {

namespace anexoviii {

// The credit types in print order.
const QList<std::pair<int, const char *>> Tipos = {
    {1, "a - IPTU"}, {2, "b - ISSQN"}, {3, "c - ITBI"}, {4, "d - Taxas"}, {7, "g - Créditos não tributários"},
};

// The accounts whose revenue of the year the administrative and execution
// parts divide, per credit type.
QStringList ContasReceita(int tipo)
{
    // Types 1 and 3 name the same two accounts. A type that is not listed gets an empty list; type
    // 7 would too, but LinhasAnexoVIII works out its columns without asking for accounts.
    switch (tipo) {
    case 1:
    case 3: return {QStringLiteral("1.1.1.8.01.1.3.00"), QStringLiteral("1.1.1.8.01.1.4.00")};
    case 2:
        return {QStringLiteral("1.1.1.8.02.3.3.00"), QStringLiteral("1.1.1.8.02.3.4.00"),
                QStringLiteral("1.1.2.1.01.1.3.01"), QStringLiteral("1.1.2.1.01.1.3.02"),
                QStringLiteral("1.1.2.1.01.1.3.03"), QStringLiteral("1.1.2.1.01.1.4.01"),
                QStringLiteral("1.1.2.1.01.1.4.02"), QStringLiteral("1.1.2.1.01.1.4.03")};
    case 4:
        return {QStringLiteral("1.1.2.1.01.1.3.04"), QStringLiteral("1.1.2.1.01.1.4.04"),
                QStringLiteral("1.1.2.2.01.1.3.01"), QStringLiteral("1.1.2.2.01.1.3.02"),
                QStringLiteral("1.1.2.2.01.1.4.01"), QStringLiteral("1.9.9.0.12.1.1.01"),
                QStringLiteral("1.9.9.0.99.1.3.00")};
    default: return {};
    }
}

// The credit type of a debt from its tribute and a module: 0 for none.
int TipoCredito(const QString &tributo, const QString &modulo)
{
    // The tribute is tested before the module, so tribute 04 under module IPTU is type 7, not 1.
    // Both texts are trimmed because a padded value would fail the comparisons.
    const QString t = tributo.trimmed();
    if (t == QLatin1String("04") || t == QLatin1String("51") || t == QLatin1String("52"))
        return 7;
    const QString m = modulo.trimmed();
    // The tribute splits this module in two: IPTU with tribute 01 is type 3, with another tribute
    // type 1.
    if (m == QLatin1String("IPTU"))
        return t == QLatin1String("01") ? 3 : 1;
    if (m == QLatin1String("PONF"))
        return 2;
    if (m == QLatin1String("ZOC"))
        return 4;
    // A null module, as a left join without a match gives, reads as an empty text and ends here.
    // The callers put type 0 in no row, though its weight still counts in their divisors.
    return 0;
}

// The paid-amounts base of a credit type.
struct TBasePagamentos
{
    // Before rounding, Total equals Execucao plus Administrativo, because each amount is added to
    // Total and to exactly one of the other two.
    double Total = 0;
    double Execucao = 0;
    double Administrativo = 0;
};

// One debt's part of a payment: the payment, the debt's weight and
// whether it is in execution, its type, and whether it takes a share.
struct TParte
{
    // Carries a prefix for its source, so instalment 500 reached through its carnê and through the
    // previous carnê becomes 1-500 and 2-500, each with its own divisor.
    QString Pagamento;
    double Valor = 0;
    double Peso = 0;
    bool Execucao = false;
    int Tipo = 0;
    // False keeps the debt out of the sums, but its Peso stays in the payment's divisor.
    bool Conta = true;
};

// The debt columns every source of payments reads, with the tribute's
// module deciding the type.
const char *const ColunasDivida = "d.D009, d.D016, d.D020, t.MODULO";
// A left join, so that a debt whose tribute has no row still arrives and weighs in the divisor.
// The closing space matters, as the next word of the SQL follows directly.
const char *const JuncaoTributo = "left join ZEQ_TRIBUTOS t on t.TRIBUTO = d.D020 ";

// Appends one part per row, reading by position: payment, paid value, the four columns of
// ColunasDivida (weight, execution mark, tribute, module) and, with ultimaColunaConta, a seventh
// that is 1 when the debt takes a share. A query passed here must keep this order.
void LerPartes(TConsulta &consulta, const QString &fonte, QList<TParte> &partes, bool ultimaColunaConta)
{
    consulta.Executar();
    while (consulta.Proximo()) {
        TParte p;
        p.Pagamento = fonte + consulta.Valor(0).toString();
        p.Valor = consulta.Valor(1).toDouble();
        p.Peso = consulta.Valor(2).toDouble();
        // Only S marks execution; a null or another value puts the part on the administrative
        // side.
        p.Execucao = consulta.Valor(3).toString().trimmed() == QLatin1String("S");
        p.Tipo = TipoCredito(consulta.Valor(4).toString(), consulta.Valor(5).toString());
        if (ultimaColunaConta)
            p.Conta = consulta.Valor(6).toInt() == 1;
        partes.append(p);
    }
}

// Splits what was paid in the year between administrative collection and execution, per credit
// type. A row comes for each pair of instalment and debt, so the paid value repeats and has to be
// divided by weight: 100 paid over debts weighing 300 and 100 gives 75 and 25. Type 0 gets no
// entry in the result.
QHash<int, TBasePagamentos> BasePagamentos(int ano)
{
    // Expects the instalment table under the alias p and leaves INICIO and FIM for preparar to
    // bind.
    const QString parcelasPagas = QStringLiteral(
        "p.STATUS in (4, 5, 12) and p.DATA_PAGTO between :INICIO and :FIM and p.VLR_PAGO > 0 ");
    QList<TParte> partes;
    QList<TParte> guias;
    TConsulta consulta(AliasPadrao);
    // One query object serves the four sources in turn, so LerPartes must read each one out before
    // the next is prepared. Each SQL has to contain both INICIO and FIM.
    const auto preparar = [&](const QString &sql) {
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("INICIO"), InicioAno(ano));
        consulta.Vincular(QStringLiteral("FIM"), FimAno(ano));
    };
    // 1. Instalments shared among the debts of their carnê.
    preparar(QStringLiteral("select p.REFERENCIAL, p.VLR_PAGO, %1 from KOLT_PARCELAS p "
                            "join KOLT_LDIVIDA d on d.D012 = p.REFERENCIAL_CARNE %2where %3")
                 .arg(QLatin1String(ColunasDivida), QLatin1String(JuncaoTributo), parcelasPagas));
    LerPartes(consulta, QStringLiteral("1-"), partes, false);
    // 2. Instalments of a carnê that replaced another, shared among the
    // debts of the previous carnê.
    preparar(QStringLiteral("select p.REFERENCIAL, p.VLR_PAGO, %1 from KOLT_PARCELAS p "
                            "join KOLT_CARNES c on c.REFERENCIAL = p.REFERENCIAL_CARNE "
                            "join KOLT_LDIVIDA d on d.D012 = c.CARNE_ANTERIOR %2where %3")
                 .arg(QLatin1String(ColunasDivida), QLatin1String(JuncaoTributo), parcelasPagas));
    LerPartes(consulta, QStringLiteral("2-"), partes, false);
    // 3. Instalments of an agreement, shared among the agreement's history
    // debts; a debt still on the carnê counted by the first source takes no
    // share here, though it weighs in the divisor.
    preparar(QStringLiteral("select p.REFERENCIAL, p.VLR_PAGO, %1, "
                            "case when d.D012 is null or d.D012 <> p.REFERENCIAL_CARNE then 1 else 0 end "
                            "from KOLT_PARCELAS p "
                            "join KOLT_ACORDOS_HISTORICO h on h.REF_ACORDO = p.REFERENCIAL_CARNE "
                            "join KOLT_LDIVIDA d on d.D000 = h.REF_DIVIDA %2where %3")
                 .arg(QLatin1String(ColunasDivida), QLatin1String(JuncaoTributo), parcelasPagas));
    LerPartes(consulta, QStringLiteral("3-"), partes, true);
    // 4. Payment guides: the guide's whole paid value for each debt.
    preparar(QStringLiteral("select det.REFERENCIAL, g.VALOR_PAGO, %1 from ZEQ_LOTE_PARCELAS g "
                            "join ZEQ_LOTE_PARCELAS_DET det on det.REF_LOTE = g.REFERENCIAL "
                            "join KOLT_LDIVIDA d on d.D000 = det.REF_ORIGEM %2"
                            "where g.DTPAGTO between :INICIO and :FIM and det.TIPO = 1 and det.MODULO = 'KOLT'")
                 .arg(QLatin1String(ColunasDivida), QLatin1String(JuncaoTributo)));
    // These parts go to guias, which keeps them out of the divisors below.
    LerPartes(consulta, QStringLiteral("4-"), guias, false);

    // The divisors need a full pass before the first share is worked out, and they take in parts
    // that are skipped later. If debts weighing 60 and 40 share 100 and the first has Conta false,
    // the second still gets 40, not 100.
    QHash<QString, double> divisores;
    for (const TParte &p : partes)
        divisores[p.Pagamento] += p.Peso;
    QHash<int, TBasePagamentos> base;
    const auto somar = [&](const TParte &p, double parte) {
        TBasePagamentos &b = base[p.Tipo];
        b.Total += parte;
        (p.Execucao ? b.Execucao : b.Administrativo) += parte;
    };
    for (const TParte &p : partes) {
        if (!p.Conta || p.Tipo == 0)
            continue;
        // When the weights add up to zero the divisor becomes 1, so zero weights give shares of 0
        // instead of a division by zero.
        const double divisor = divisores.value(p.Pagamento) > 0 ? divisores.value(p.Pagamento) : 1;
        somar(p, p.Valor * p.Peso / divisor);
    }
    for (const TParte &p : guias)
        if (p.Tipo != 0)
            somar(p, p.Valor);
    // Rounding waits until the sums are complete, so that cents lost on single shares do not pile
    // up. The three figures are rounded apart, so Total may not match the other two to the cent.
    for (TBasePagamentos &b : base) {
        b.Total = RoundDec(b.Total, 2);
        b.Execucao = RoundDec(b.Execucao, 2);
        b.Administrativo = RoundDec(b.Administrativo, 2);
    }
    return base;
}

} // namespace anexoviii

using namespace anexoviii;

// Opens a row for each listed type, adds to the rows from three queries, and last turns payments
// and revenue into columns 5 and 8. FCompetencia sets the year of the columns other than 4. A type
// without data keeps its row.
QList<TLinhaAnexoVIII> TRelDeliberacao247::LinhasAnexoVIII() const
{
    // QMap iterates in ascending key order, so the rows come out as 1, 2, 3, 4, 7. The order of
    // Tipos agrees with this but does not set it.
    QMap<int, TLinhaAnexoVIII> linhas;
    for (const auto &[tipo, descricao] : Tipos) {
        linhas[tipo].Tipo = tipo;
        linhas[tipo].Descricao = QString::fromUtf8(descricao);
    }
    TConsulta consulta(AliasPadrao);

    // Column 4: book 1, inscribed before the fixed date of the court's
    // first deliberation year, whatever year is chosen.
    consulta.Preparar(QStringLiteral("select d.D001, d.D020, d.D009 from KOLT_LDIVIDA d "
                                     "where d.D002 = 1 and d.D006 < :LIMITE"));
    // The comparison is strict: a debt dated 14 March 2019 counts, one dated 15 March at midnight
    // does not.
    consulta.Vincular(QStringLiteral("LIMITE"), QDateTime(QDate(2019, 3, 15), QTime(0, 0)));
    consulta.Executar();
    while (consulta.Proximo()) {
        // The module is the debt's own D001 here, while payments and executions take it from the
        // tribute's row. The contains test that follows is needed because operator[] would add a
        // row for type 0.
        const int tipo = TipoCredito(consulta.Valor(1).toString(), consulta.Valor(0).toString());
        if (linhas.contains(tipo))
            linhas[tipo].Inscrito += consulta.Valor(2).toDouble();
    }

    // Columns 6 and 7: the executions filed in the year, each counted once
    // per type of the debts it holds; the filed value shared by D009.
    consulta.Preparar(QStringLiteral("select e.ID_EXECUCAO, e.VL_AJUIZADO, d.D009, d.D020, t.MODULO "
                                     "from KOLT_EXECUCAO e join KOLT_LDIVIDA d on d.ID_EXECUCAO = e.ID_EXECUCAO "
                                     "left join ZEQ_TRIBUTOS t on t.TRIBUTO = d.D020 "
                                     "where e.DT_RETORNO_FORUM between :INICIO and :FIM"));
    consulta.Vincular(QStringLiteral("INICIO"), InicioAno(FCompetencia));
    consulta.Vincular(QStringLiteral("FIM"), FimAno(FCompetencia));
    consulta.Executar();
    // The debts are held in memory because a share depends on the sum over the whole execution,
    // which is known only after the last row.
    struct TDividaExecucao { int Execucao; double Ajuizado; double Valor; int Tipo; };
    QList<TDividaExecucao> dividas;
    QHash<int, double> somaExecucao;
    while (consulta.Proximo()) {
        const TDividaExecucao d{consulta.Valor(0).toInt(), consulta.Valor(1).toDouble(), consulta.Valor(2).toDouble(),
                                TipoCredito(consulta.Valor(3).toString(), consulta.Valor(4).toString())};
        // Debts of a type without a row are summed too, so their share is not passed on to the
        // others. With 1000 filed and debts of 600 (type 1), 300 (type 4) and 100 (type 0), the
        // rows get 600 and 300, and the last 100 is in no row.
        somaExecucao[d.Execucao] += d.Valor;
        dividas.append(d);
    }
    QHash<int, QSet<int>> execucoesPorTipo;
    for (const TDividaExecucao &d : dividas) {
        if (!linhas.contains(d.Tipo))
            continue;
        // A set, so an execution with three IPTU debts counts once for IPTU, and one with IPTU and
        // ISSQN debts counts once in each of the two rows.
        execucoesPorTipo[d.Tipo].insert(d.Execucao);
        const double soma = somaExecucao.value(d.Execucao) > 0 ? somaExecucao.value(d.Execucao) : 1;
        linhas[d.Tipo].Ajuizado += d.Ajuizado * d.Valor / soma;
    }

    // Columns 9.1 and 9.2: cancelled in the year, by prescription (an
    // occurrence of type 64) or otherwise.
    consulta.Preparar(QStringLiteral(
        "select d.D001, d.D020, coalesce(d.D009, 0) + coalesce(d.D034, 0) + coalesce(d.D035, 0) + coalesce(d.D036, 0), "
        "(select count(1) from UVE_OCORRENCIAS o where o.REF_ORIGEM = d.D000 and o.ID_TP_OCORRENCIA = 64) "
        "from KOLT_LDIVIDA d where d.D029 = 4 and d.D039 between :INICIO and :FIM"));
    // The occurrences are counted in a subselect, not joined, so a debt with two of type 64 still
    // gives one row and its value is added once. The coalesce calls keep one null part from making
    // the whole sum null.
    consulta.Vincular(QStringLiteral("INICIO"), InicioAno(FCompetencia));
    consulta.Vincular(QStringLiteral("FIM"), FimAno(FCompetencia));
    consulta.Executar();
    while (consulta.Proximo()) {
        const int tipo = TipoCredito(consulta.Valor(1).toString(), consulta.Valor(0).toString());
        if (!linhas.contains(tipo))
            continue;
        (consulta.Valor(3).toInt() > 0 ? linhas[tipo].Prescricao : linhas[tipo].Outros) += consulta.Valor(2).toDouble();
    }

    // Columns 5 and 8: the revenue of the type's accounts divided by the
    // administrative and execution parts of the year's payments.
    const QHash<int, TBasePagamentos> base = BasePagamentos(FCompetencia);
    QList<TLinhaAnexoVIII> resultado;
    for (TLinhaAnexoVIII &l : linhas) {
        const TBasePagamentos b = base.value(l.Tipo);
        // A type without payments in the year gets zeros in b, and the divisor 1 then makes both
        // revenue columns 0.
        const double total = b.Total > 0 ? b.Total : 1;
        // Type 7 has no accounts, so its administrative payments take the place of the revenue: 80
        // administrative out of 100 paid gives 80 * 80 / 100 = 64. Its execution column is fixed
        // at 0.
        if (l.Tipo == 7) {
            l.ArrecadadoAdm = b.Administrativo * b.Administrativo / total;
            l.ArrecadadoExec = 0;
        } else {
            // Revenue of 1000 with 750 paid administratively and 250 in execution gives 750 and
            // 250. The payments only set the proportion; the amount comes from the accounts.
            const double receita = Receita(ContasReceita(l.Tipo), true);
            l.ArrecadadoAdm = receita * b.Administrativo / total;
            l.ArrecadadoExec = receita * b.Execucao / total;
        }
        l.Inscrito = RoundDec(l.Inscrito, 2);
        l.ArrecadadoAdm = RoundDec(l.ArrecadadoAdm, 2);
        l.ArrecadadoExec = RoundDec(l.ArrecadadoExec, 2);
        l.Execucoes = execucoesPorTipo.value(l.Tipo).size();
        l.Ajuizado = RoundDec(l.Ajuizado, 2);
        l.Prescricao = RoundDec(l.Prescricao, 2);
        l.Outros = RoundDec(l.Outros, 2);
        resultado.append(l);
    }
    return resultado;
}

// Lays the rows out as a table. The column list, the cells of each row and the cells of the total
// line are matched by position alone, so a new column has to be added at the same place in the
// three.
TTabelaAnexo TRelDeliberacao247::AnexoVIII() const
{
    TTabelaAnexo tabela = NovaTabela(8, QStringLiteral("AnexoVIII.pdf"),
                                     {QStringLiteral("ANEXO VIII: Inscrição e arrecadação da Dívida Ativa")});
    QList<TColunaAnexo> colunas;
    const auto coluna = [&](const char *titulo, double largura, bool direita) {
        TColunaAnexo c;
        c.Titulo = QString::fromUtf8(titulo);
        c.Largura = largura;
        c.Alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft;
        colunas.append(c);
    };
    coluna("3 - Tipos de Créditos", 45, false);
    coluna("4 - valor total inscrito na dívida ativa", 30, true);
    coluna("5 -  valores arrecadados administrativamente (em R$)", 30, true);
    coluna("6 - quantidade de execuções fiscais ajuizadas no exerrcício", 28, true);
    coluna("7 - valor total dos créditos ajuizados (em R$)", 30, true);
    coluna("8 -  valores arrecadados no exercício decorrentes das execuções fiscais (R$)", 34, true);
    coluna("9.1 - motivo: prescrição", 30, true);
    coluna("9.2 - motivo: outros", 30, true);
    tabela.Colunas = colunas;
    // Columns 9.1 and 9.2 share a caption that no single column can hold, so it goes into the
    // introduction.
    tabela.Introducao = {QStringLiteral("9 - valores dos créditos cancelados (em R$): colunas 9.1 e 9.2")};
    TLinhaAnexoVIII total;
    for (const TLinhaAnexoVIII &l : LinhasAnexoVIII()) {
        // ArrecadadoExec stands after Execucoes and Ajuizado because it is column 8, although it
        // is worked out together with column 5.
        tabela.Linhas.append({l.Descricao, ValorEmTexto(l.Inscrito), ValorEmTexto(l.ArrecadadoAdm),
                              QString::number(l.Execucoes), ValorEmTexto(l.Ajuizado), ValorEmTexto(l.ArrecadadoExec),
                              ValorEmTexto(l.Prescricao), ValorEmTexto(l.Outros)});
        // The rows are already in cents, so the total is the sum of the printed figures; rounding
        // at each step keeps binary fractions from building up.
        total.Inscrito = RoundDec(total.Inscrito + l.Inscrito, 2);
        total.ArrecadadoAdm = RoundDec(total.ArrecadadoAdm + l.ArrecadadoAdm, 2);
        total.Execucoes += l.Execucoes;
        total.Ajuizado = RoundDec(total.Ajuizado + l.Ajuizado, 2);
        total.ArrecadadoExec = RoundDec(total.ArrecadadoExec + l.ArrecadadoExec, 2);
        total.Prescricao = RoundDec(total.Prescricao + l.Prescricao, 2);
        total.Outros = RoundDec(total.Outros + l.Outros, 2);
    }
    tabela.Sumario.append({QStringLiteral("Total"), ValorEmTexto(total.Inscrito), ValorEmTexto(total.ArrecadadoAdm),
                           QString::number(total.Execucoes), ValorEmTexto(total.Ajuizado),
                           ValorEmTexto(total.ArrecadadoExec), ValorEmTexto(total.Prescricao),
                           ValorEmTexto(total.Outros)});
    return tabela;
}

} // namespace Deliberacao247
