/*
 * Works out the instalment options of a debt agreement and turns the chosen one into dated
 * amounts. PreviaAcordo sums the debts' active origin instalments into totals and accounts, then
 * fills a set of parallel lists with one entry per instalment count, either by plain division or
 * by running a formula for each count. SetParcelas picks one entry and builds its values and due
 * dates. The GARE, GRU, tramitações and fee schemes come after that: a Previa method lists their
 * options from the chosen count's totals, and the matching Set method splits one of them. The
 * order is therefore debts and executions, PreviaAcordo, SetParcelas, then the schemes.
 */
#include "ProcessaAcordo.h"

#include "AjudaAcordo.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConferenciaParcelas.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "MathParser.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "Parcelamento.h"
#include "ValoresExecucao.h"

#include <QStringList>

#include <cmath>

namespace processaAcordo {

// The least instalment an option may have: the minimum, and never less
// than a cent (an option of instalments of nothing is no option).
double MenorParcela(double minValor)
{
    // The finiteness test comes first so that a NaN or infinite minimum also falls back to one
    // cent; without it an infinite minimum would leave only the single-instalment option.
    return std::isfinite(minValor) && minValor > 0.01 ? minValor : 0.01;
}

// Tells whether a formula gave an output at all. A number 0 counts as filled, since only the empty
// value, null and the empty text are refused.
bool Preenchido(const TValor &valor)
{
    return !valor.EhVazio() && !valor.EhNulo() && !(valor.EhTexto() && valor.ParaTexto().isEmpty());
}

// A value of a formula as an amount; one that cannot be read counts 0.
double Numero(const TValor &valor)
{
    // Both are settled before the conversion, so the exception path below is left for values that
    // are present but do not read as a number.
    if (valor.EhVazio() || valor.EhNulo())
        return 0;
    try {
        return valor.ParaNumero();
    } catch (const std::exception &) {
        return 0;
    }
}

// The items of an account list: ";"-separated, or by a character 0 when
// the text holds one.
QStringList ItensLista(const QString &texto)
{
    // A single character 0 anywhere in the text switches the separator for the whole list, and any
    // ";" then stays inside its item.
    const QChar separador = texto.contains(QChar(0)) ? QChar(0) : QLatin1Char(';');
    QStringList itens;
    for (const QString &item : texto.split(separador, Qt::SkipEmptyParts))
        itens.append(item.trimmed().toUpper());
    // Upper case matters: SetParcelas compares these names with the account variables, which
    // CarregaContas also stores trimmed and in upper case. "a1; b2;" gives A1 and B2.
    return itens;
}

// What a debt's active origin instalments owe, summed row by row: the tax
// and fee amounts (VI, VT), with the added balance split between them in
// whole units as the debt updater splits it (the exact tax share plus
// 0.005, rounded down to a unit), correction, fine and interest, their
// parts under the row's discount percentage (DI, DT, DCOR, DMUL, DJUR) and
// the discounts (DES).
struct TSomaDetalhes
{
    // Counts the rows summed. CarregaContas reads 0 here as a debt without active instalments,
    // which it leaves out of the totals.
    int Linhas = 0;
    double VI = 0, VT = 0, COR = 0, MUL = 0, JUR = 0, DI = 0, DT = 0, DES = 0, DCOR = 0, DMUL = 0, DJUR = 0;

    // A row of VALOR_IMPOSTO, SALDO_IMPOSTO, VALOR_TAXA, SALDO_TAXA,
    // SALDO_ADITADO, CORRECAO, MULTA, JUROS, PORCENTAGEM, DESCONTO; null
    // counts 0.
    void Somar(const TConsulta &linha)
    {
        const auto v = [&](int coluna) { return linha.Valor(coluna).toDouble(); };
        const double valorImposto = v(0), saldoImposto = v(1), valorTaxa = v(2), saldoTaxa = v(3), aditado = v(4);
        const double correcao = v(5), multa = v(6), juros = v(7), porcentagem = v(8);
        double imposto = valorImposto + saldoImposto;
        double taxa = valorTaxa + saldoTaxa;
        // The ratio needs a positive amount on at least one side; with both at 0 the division
        // would have no meaning, and the added balance then enters neither sum.
        if (valorImposto > 0 || valorTaxa > 0) {
            // With an added balance of 10, tax 30 and fee 60, the exact tax share is 3.333; plus
            // 0.005 and rounded down it is 3, and the fee side takes the other 7. Taking the fee
            // part as the remainder keeps the two parts equal to the balance.
            const double parte = std::floor((aditado * valorImposto / (valorImposto + valorTaxa) * 100 + 0.5) / 100);
            imposto += parte;
            taxa += aditado - parte;
        }
        ++Linhas;
        VI += imposto;
        VT += taxa;
        COR += correcao;
        MUL += multa;
        JUR += juros;
        // The percentage applies to the amount with its balances already added: 200 at 10 percent
        // adds 20 to DI.
        DI += imposto * porcentagem / 100;
        DT += taxa * porcentagem / 100;
        // This discount is a plain amount of the row, so the percentage is not applied to it.
        DES += v(9);
        DCOR += correcao * porcentagem / 100;
        DMUL += multa * porcentagem / 100;
        DJUR += juros * porcentagem / 100;
    }
};

// The base of the tax accounts of an origin module.
int BaseContas(const QString &modulo)
{
    // Each base opens a block of four consecutive numbers, used in CarregaContas for principal,
    // correction, fine and interest: IPTU has 1 to 4, PONF 5 to 8, BLQ 9 to 12 and the other
    // modules 13 to 16. The fee accounts, 17 to 20, do not depend on the module.
    if (modulo == QStringLiteral("IPTU"))
        return 1;
    if (modulo == QStringLiteral("PONF"))
        return 5;
    if (modulo == QStringLiteral("BLQ"))
        return 9;
    return 13;
}

// Each module parameter of the agreement, read alone. The agreement's
// switches that other subsystems read too are declared in
// TParametrosPagamentos.
bool LerDataPrimeiraParcela()
{
    return TParametrosPagamentos::Ler().DataPrimeiraParcela;
}

bool LerSalvarInterrupcaoPrescricao()
{
    return TParametrosPagamentos::Ler().InterrompePrescricaoNoAcordo();
}

QString LerInterrompePrescricao()
{
    return TParametrosPagamentos::Ler().InterrompePrescricao;
}

bool LerRestoNaPrimeira()
{
    return TParametrosPagamentos::Ler().RestoNaPrimeira;
}

int LerRegraProcesso()
{
    // Text that is not a number converts to 0, and 0 is the rule under which SetProcesso refuses a
    // blank process.
    return ParametroValor(QStringLiteral("ACORDO"), QStringLiteral("KOLT"), QStringLiteral("2")).toInt();
}

bool LerApensa()
{
    // Only the exact capital "S" turns the switch on.
    return ParametroValor(QStringLiteral("APENSA"), QStringLiteral("KOLT"), QStringLiteral("NULL")).toString()
           == QStringLiteral("S");
}

// HONOFORM: HABILITA, PARCMAX1 (the largest count whose first fee
// instalment is set apart), PCRMIN1P.
QVariant LerPrimeiraHonorariosAte()
{
    return ParametroValor(QStringLiteral("HONOFORM.PARCMAX1"), QStringLiteral("KOLT"), QStringLiteral("NULL"));
}

} // namespace processaAcordo

// Takes all the parameters at once, reading the payment parameters a single time for the four
// fields that come from them. An object built with this result uses it in place of its own reads.
TParametrosAcordo TParametrosAcordo::Ler()
{
    TParametrosAcordo p;
    const TParametrosPagamentos pagamentos = TParametrosPagamentos::Ler();
    p.DataPrimeiraParcela = pagamentos.DataPrimeiraParcela;
    p.SalvarInterrupcaoPrescricao = pagamentos.InterrompePrescricaoNoAcordo();
    p.InterrompePrescricao = pagamentos.InterrompePrescricao;
    p.RestoNaPrimeira = pagamentos.RestoNaPrimeira;
    p.RegraProcesso = processaAcordo::LerRegraProcesso();
    p.Apensa = processaAcordo::LerApensa();
    p.PrimeiraHonorariosAte = processaAcordo::LerPrimeiraHonorariosAte();
    p.Vencimento = TParametrosVencimentoAcordo::Ler();
    return p;
}


// With parametros given, the accessors below answer from that copy; without it they read the
// parameter each time they are called. An invalid hoje is replaced by the server's time, so the
// due dates have a real date to start from.
TProcessaAcordo::TProcessaAcordo(const QString &telaAuditoria, const QDateTime &hoje, TTipoCarne tipoCarne,
                                 const std::optional<TParametrosAcordo> &parametros)
    : TelaAuditoria(telaAuditoria), FTpCarne(tipoCarne), FParametros(parametros),
      FHoje(hoje.isValid() ? hoje : ServerNow())
{
    DataPrimeiraParcela = FParametros ? FParametros->DataPrimeiraParcela : processaAcordo::LerDataPrimeiraParcela();
    FSalvarInterrupcaoPrescricao =
        FParametros ? FParametros->SalvarInterrupcaoPrescricao : processaAcordo::LerSalvarInterrupcaoPrescricao();
}

// Undoes PrepararFormula in reverse order: the prepared formula goes first, then the calculation
// environment, and that one only if this object started it.
TProcessaAcordo::~TProcessaAcordo()
{
    if (FFormRec.Parser)
        FinalizaFormula(FFormRec);
    if (FCalculoIniciado)
        CalculoFinaliza();
}

// Rebuilds the whole preview, so the debts must be set before the discount. Instalments already
// built by SetParcelas keep their old values until it is called again.
void TProcessaAcordo::SetDescontoLanc(double valor)
{
    FDescontoLanc = valor;
    PreviaAcordo();
}

// The share of option n before any cut to cents; SetParcelas does the cutting and places what is
// left over.
double TProcessaAcordo::PreviaValores(int n) const
{
    return Item(FAcordoParcelas, n);
}

double TProcessaAcordo::Valor(int i) const
{
    return Item(FValorParcelas, i);
}

QDate TProcessaAcordo::Vencimento(int i) const
{
    return Item(FVencimentoParcelas, i);
}

// Replaces one instalment without touching the others or the total. ConferirParcelas is where the
// edited values are held against the expected sum.
void TProcessaAcordo::SetValor(int i, double valor)
{
    Trocar(FValorParcelas, i, valor);
}

void TProcessaAcordo::SetVencimento(int i, const QDate &data)
{
    Trocar(FVencimentoParcelas, i, data);
}

void TProcessaAcordo::ExigirDividas() const
{
    if (FDividas.isEmpty())
        throw EKoltErro(QStringLiteral("Informe as dívidas do acordo."));
}

// CarregaDespesas builds its SQL "in" list from the executions, and an empty list would give an
// invalid statement.
void TProcessaAcordo::ExigirExecucoes() const
{
    if (FExecucoes.isEmpty())
        throw EKoltErro(QStringLiteral("Informe os processos de execução do acordo."));
}

QString TProcessaAcordo::ListaDividas() const
{
    QStringList itens;
    for (const int divida : FDividas)
        itens.append(QString::number(divida));
    return itens.join(QLatin1Char(','));
}

// The accounts must be loaded first, because both branches start from the totals and the module
// that CarregaContas leaves in the object.
void TProcessaAcordo::PreviaAcordo()
{
    ExigirDividas();
    CarregaContas();
    if (Formula == SemFormula)
        CarneSemFormula();
    else
        CarneComFormula();
}

// Sums every debt into eight running amounts: principal, correction, fine and interest on the tax
// side (tp, tc, tf, ti) and the same on the fee side (fp, fc, ff, fi). The charges are not stored
// by side, so they are divided in the proportion of the two principals.
void TProcessaAcordo::CarregaContas()
{
    Desconto = 0;
    double tp = 0, tc = 0, tf = 0, ti = 0, fp = 0, fc = 0, ff = 0, fi = 0;
    // The debt's active origin instalments, summed here: an aggregate of
    // these expressions costs the server more to set up than to run. The
    // module of the agreement is the first debt's, read with its rows.
    TConsulta detalhes(AliasPadrao);
    detalhes.Preparar(QStringLiteral(
        "select b.VALOR_IMPOSTO, b.SALDO_IMPOSTO, b.VALOR_TAXA, b.SALDO_TAXA, b.SALDO_ADITADO, b.CORRECAO, b.MULTA, "
        "b.JUROS, b.PORCENTAGEM, b.DESCONTO, a.D038, a.D001 from KOLT_DETALHE b "
        "join KOLT_LDIVIDA a on (a.D000 = b.REF_LDIVIDA) "
        "where b.REF_LDIVIDA = :DIVIDA and b.STATUS = 0 order by b.REF_PARCELA"));
    for (const int divida : FDividas) {
        detalhes.Vincular(QStringLiteral("DIVIDA"), divida);
        detalhes.Executar();
        processaAcordo::TSomaDetalhes soma;
        double pago = 0;
        while (detalhes.Proximo()) {
            soma.Somar(detalhes);
            // The value belongs to the debt, not to the instalment: the join repeats it on each
            // row, so keeping the last one read loses nothing.
            pago = detalhes.Valor(10).toDouble();
            // The module follows the order of FDividas, so putting another debt first can change
            // the tax accounts chosen below.
            if (divida == FDividas.first() && soma.Linhas == 1)
                FModulo = detalhes.Valor(11).toString().trimmed();
        }
        // With no active row the joined query returned nothing to read the module from, so it
        // takes a query of its own.
        if (divida == FDividas.first() && soma.Linhas == 0)
            FModulo = ModuloDaDivida(divida);
        if (soma.Linhas == 0)
            continue;
        // The part of the debt not yet paid; a pago of 0.25 leaves 0.75 of each amount below.
        const double u = 1 - pago;
        // The fee side's share of the principal. With VI 60 and VT 40, r is 0.4, so a correction
        // of 10 gives 6 to the tax side and 4 to the fee side, before u is applied. When both
        // principals are 0, r is 1 and the charges go wholly to the fee side, which also avoids
        // dividing by zero.
        const double r = soma.VI + soma.VT == 0 ? 1 : soma.VT / (soma.VI + soma.VT);
        tp += (soma.VI - (soma.DES + soma.DI) * (1 - r)) * u;
        tc += (soma.COR - soma.DCOR) * (1 - r) * u;
        tf += (soma.MUL - soma.DMUL) * (1 - r) * u;
        ti += (soma.JUR - soma.DJUR) * (1 - r) * u;
        fp += (soma.VT - (soma.DES + soma.DT) * (1 - r)) * u;
        fc += (soma.COR - soma.DCOR) * r * u;
        ff += (soma.MUL - soma.DMUL) * r * u;
        fi += (soma.JUR - soma.DJUR) * r * u;
        Desconto += soma.DI + soma.DES + soma.DT + soma.DMUL + soma.DJUR + soma.DCOR;
    }
    const double s = tp + fp == 0 ? 1 : tp / (tp + fp);
    // Only the tax part of the discount is rounded; the fee part is the remainder, so the two add
    // up to the whole discount. With tp 75, fp 25 and a discount of 10, they are 7.5 and 2.5.
    const double descontoImposto = RoundDec(FDescontoLanc * s, 2);
    FTotalImposto = tp - descontoImposto;
    FTotalTaxa = fp - (FDescontoLanc - descontoImposto);
    FTotalMulta = tf + ff;
    FTotalJuros = ti + fi;
    FTotalCorrecao = tc + fc;

    FContas.clear();
    // Without a formula the accounts take their amounts here and now. With one, only the chart's
    // numbers and variable names are loaded, at 0, and SetParcelas fills in the values after
    // running the formula for the chosen count.
    if (Formula == SemFormula) {
        const int base = processaAcordo::BaseContas(FModulo);
        const double valores[] = {tp, tc, tf, ti, fp, fc, ff, fi};
        // The order must match valores position by position. For PONF the numbers are 5, 6, 7 and
        // 8, followed by the four fee accounts.
        const int numeros[] = {base, base + 1, base + 2, base + 3, 17, 18, 19, 20};
        for (int i = 0; i < 8; ++i)
            FContas.append({numeros[i], QString(), valores[i]});
        return;
    }
    TConsulta plano(AliasPadrao);
    plano.Preparar(QStringLiteral("select CONTA, VARIAVEL from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' order by CONTA"));
    plano.Executar();
    while (plano.Proximo())
        FContas.append({plano.Valor(0).toInt(), plano.Valor(1).toString().trimmed().toUpper(), 0});
}

QString TProcessaAcordo::ModuloDaDivida(int divida)
{
    TConsulta modulo(AliasPadrao);
    modulo.Preparar(QStringLiteral("select D001 from KOLT_LDIVIDA where D000 = :REF"));
    modulo.Vincular(QStringLiteral("REF"), divida);
    return modulo.ValorUnico().toString().trimmed();
}

// Sums what is still owed on the executions' tramitações, one row per account. A cost of 100 with
// a FRACAO_PAGA of 0.25 counts 75, and one fully paid is left out.
void TProcessaAcordo::CarregaDespesas()
{
    ExigirExecucoes();
    QStringList marcas;
    // One placeholder per execution, named by position; the binding loop further down must produce
    // the same names.
    for (int i = 0; i < FExecucoes.size(); ++i)
        marcas.append(QStringLiteral(":EXEC%1").arg(i));
    TConsulta custas(AliasPadrao);
    custas.Preparar(QStringLiteral(
        "select C.CONTA, V.VALOR from (select M.ID_CONTA, coalesce(sum(%2 * (1 - coalesce(T.FRACAO_PAGA, 0))), 0) as VALOR "
        "from KOLT_EXECUCAO_TRAMITACAO T "
        "left join KOLT_MOTIVO_TRAMITACOES M on (M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
        "where T.ID_TRAMITACAO > 0 and %3 and T.ID_EXECUCAO in (%1) "
        "and coalesce(T.FRACAO_PAGA, 0) <> 1 group by M.ID_CONTA) V "
        "left join ZEQ_PLANO_CONTAS C on (C.MODULO = 'KOLT' and C.USAR_EXECUCAO = 'S' and C.CONTA = V.ID_CONTA) "
        "order by V.ID_CONTA")
                        .arg(marcas.join(QStringLiteral(", ")), SqlValorDespesa(), SqlMotivoComDespesa()));
    for (int i = 0; i < FExecucoes.size(); ++i)
        custas.Vincular(QStringLiteral("EXEC%1").arg(i), FExecucoes.at(i));
    custas.Executar();
    // SetParcelas writes to these three by index, so fees, GARE and GRU must stay first and in
    // this order. The costs read from the database are appended after them.
    FDespesas = {{ContaAcordo::Honorarios, QString(), 0}, {ContaAcordo::Gare, QString(), 0}, {ContaAcordo::Gru, QString(), 0}};
    FTotalCustas = 0;
    while (custas.Proximo()) {
        const double valor = custas.Valor(1).toDouble();
        FDespesas.append({custas.Valor(0).toInt(), QString(), valor});
        FTotalCustas += valor;
    }
}

// The total is the same for every count, so the options differ only in the division. Costs and
// fees of the executions are read for the two expense carnê types alone; for the others they stay
// 0 and no execution is required.
void TProcessaAcordo::CarneSemFormula()
{
    double total = FTotalImposto + FTotalTaxa + FTotalMulta + FTotalJuros + FTotalCorrecao;
    double gare = 0, gru = 0, honorarios = 0, custas = 0;
    if (FTpCarne == TTipoCarne::tcDespesas || FTpCarne == TTipoCarne::tcExecDespesas) {
        CarregaDespesas();
        custas = FTotalCustas;
        QStringList lista;
        for (const int execucao : FExecucoes)
            lista.append(QString::number(execucao));
        const auto valores = ValoresExecucao(QLatin1Char(','), lista.join(QLatin1Char(',')));
        for (const int execucao : FExecucoes) {
            honorarios += valores->ValorHonorarios(execucao);
            gare += valores->ValorDespesaConta(execucao, ContaAcordo::Gare, false);
            gru += valores->ValorDespesaConta(execucao, ContaAcordo::Gru, false);
        }
    }
    // Only a cost paid by fpRateio joins the total that is divided. The others are kept in their
    // own lists, where SetParcelas and GetTotalDespesas find them according to their payment form.
    if (GarePagamento == TFormaPagamento::fpRateio)
        total += gare;
    if (TramitacoesPagamento == TFormaPagamento::fpRateio)
        total += custas;
    if (HonorariosPagamento == TFormaPagamento::fpRateio)
        total += honorarios;
    if (GRUPagamento == TFormaPagamento::fpRateio)
        total += gru;
    // Kept for GetParcelaUnica, which returns it as it is when no formula is in use.
    FParcelaUnica = RoundDec(total, 4);

    // These lists run in parallel: position n - 1 of each belongs to the option of n instalments.
    // They must be cleared and filled together or the options would mix.
    FAcordoTotal.clear(), FAcordoParcelas.clear(), FTotalGare.clear(), FTotalGRU.clear();
    FTotalHonorarios.clear(), FTotalTramitacoes.clear(), FComplementar.clear(), FComplementarPorTipo.clear();
    for (int n = 1; n <= MaxParcela; ++n) {
        // A single instalment is offered whatever its size. With a total of 1000 and a minimum of
        // 300, the shares are 1000, 500 and 333.33; the fourth would be 250, so there are three
        // options.
        if (n > 1 && total / n < processaAcordo::MenorParcela(MinValor))
            break;
        FAcordoTotal.append(total);
        FAcordoParcelas.append(total / n);
        FTotalGare.append(gare);
        FTotalGRU.append(gru);
        FTotalHonorarios.append(honorarios);
        FTotalTramitacoes.append(custas);
        // No formula means no complementary carnê, but an empty entry still goes in to keep the
        // positions aligned.
        FComplementar.append(TComplementar());
        FComplementarPorTipo.append(TComplementar());
    }
}

// Prepares the formula once and keeps it for later runs, until Formula changes. The calculation
// environment is started on the first use and lasts as long as the object.
void TProcessaAcordo::PrepararFormula()
{
    if (FFormRec.Parser && FFormulaPreparada == Formula)
        return;
    if (!FCalculoIniciado) {
        CalculoInicia();
        FCalculoIniciado = true;
    }
    // The former formula is released before its record is overwritten, since the destructor can
    // only release the last one.
    if (FFormRec.Parser)
        FinalizaFormula(FFormRec);
    FFormRec = IniciaFormula(Formula, nullptr);
    FFormulaPreparada = Formula;
}

// The inputs of every run: the debts, the count, the totals, the discount,
// the module and every account at 0.
void TProcessaAcordo::EntradasFormula(int n)
{
    TMathParser &p = *FFormRec.Parser;
    p.SetVar(QStringLiteral("I_DIVIDAS"), TValor::Texto(ListaDividas()));
    p.SetVar(QStringLiteral("I_NPARCELA"), TValor::Inteiro(n));
    p.SetVar(QStringLiteral("I_VALOR_IMPOSTO"), TValor::Numero(FTotalImposto));
    p.SetVar(QStringLiteral("I_VALOR_TAXA"), TValor::Numero(FTotalTaxa));
    p.SetVar(QStringLiteral("I_MULTA"), TValor::Numero(FTotalMulta));
    p.SetVar(QStringLiteral("I_JUROS"), TValor::Numero(FTotalJuros));
    p.SetVar(QStringLiteral("I_CORRECAO"), TValor::Numero(FTotalCorrecao));
    p.SetVar(QStringLiteral("I_DESCONTO"), TValor::Numero(Desconto));
    p.SetVar(QStringLiteral("_MODULO"), TValor::Texto(FModulo));
    // The same parser serves many runs, so an account the formula does not assign this time would
    // otherwise keep the amount of the previous run.
    for (const TConta &conta : FContas)
        if (!conta.Variavel.isEmpty())
            p.SetVar(conta.Variavel, TValor::Numero(0));
}

// An output as an amount: a value rounded to cents, or the sum of the
// first n elements of an array, each rounded.
double TProcessaAcordo::LerSaida(const QString &nome, int n) const
{
    // An array is cut at n and may also be shorter. Since each element is rounded before the sum,
    // 10.004 and 20.006 with n at 2 give 10.00 + 20.01 = 30.01. For a single value n plays no
    // part.
    const TValor valor = FFormRec.Parser->GetVar(nome);
    if (!valor.EhVetor())
        return RoundDec(processaAcordo::Numero(valor), 2);
    double soma = 0;
    const TListaValores &itens = valor.ValorVetor();
    for (int i = 0; i < n && i < int(itens.size()); ++i)
        soma += RoundDec(processaAcordo::Numero(itens.at(size_t(i))), 2);
    return soma;
}

// Runs the formula once for each count, because its total, costs and complementary carnês may all
// depend on the number of instalments. CarregaDespesas makes the executions mandatory on this
// path.
void TProcessaAcordo::CarneComFormula()
{
    PrepararFormula();
    CarregaDespesas();
    const double custas = FTotalCustas;

    QVariantList chaves;
    for (const int divida : std::as_const(FDividas))
        chaves.append(divida);
    TValoresSQL valores;
    const QString dividas = CondicaoEmLista(QStringLiteral("a.D000"), chaves, QStringLiteral("DIV"), valores);
    TConsulta despesas(AliasPadrao);
    // Adds up what remains of GARE, fees and GRU over the debts' rows. The fee is a tenth of the
    // four added columns after the D052 reduction, times the unpaid fraction. With the left join,
    // a debt without an execution has null fractions and flags, and so counts in full.
    despesas.Preparar(QStringLiteral(
        "select sum(case when (b.GARE_PAGO = 'S' or b.FRACAO_GARE = 1) then 0 "
        "else a.D041 * (1 - coalesce(b.FRACAO_GARE, 0)) end), "
        "sum((((a.D009 + coalesce(a.D034, 0) + coalesce(a.D035, 0) + coalesce(a.D036, 0)) "
        "* (1 - coalesce(a.D052, 0))) / 10) * (1 - coalesce(case when b.HONORARIO_PAGO = 'S' then 1 "
        "else b.FRACAO_HONO end, 0))), "
        "sum(case when (b.GRU_PAGO = 'S' or b.FRACAO_GRU = 1) then 0 else a.D070 * (1 - coalesce(b.FRACAO_GRU, 0)) end) "
        "from KOLT_LDIVIDA a left join KOLT_EXECUCAO b on (a.ID_EXECUCAO = b.ID_EXECUCAO) "
        "where %1")
                          .arg(dividas));
    for (const auto &[nome, valor] : valores)
        despesas.Vincular(nome, valor);
    despesas.Executar();
    if (despesas.Proximo()) {
        FGareExecucao = RoundDec(despesas.Valor(0).toDouble(), 2);
        FHonorariosExecucao = RoundDec(despesas.Valor(1).toDouble(), 2);
        FGRUExecucao = RoundDec(despesas.Valor(2).toDouble(), 2);
    }

    FAcordoTotal.clear(), FAcordoParcelas.clear(), FTotalGare.clear(), FTotalGRU.clear();
    FTotalHonorarios.clear(), FTotalTramitacoes.clear(), FComplementar.clear(), FComplementarPorTipo.clear();
    TMathParser &p = *FFormRec.Parser;
    for (int n = 1; n <= MaxParcela; ++n) {
        EntradasFormula(n);
        p.SetVar(QStringLiteral("I_TOTPARC"), TValor::DeQVariant(TotParc));
        p.SetVar(QStringLiteral("I_GARE"), TValor::Numero(FGareExecucao));
        p.SetVar(QStringLiteral("I_GRU"), TValor::Numero(FGRUExecucao));
        p.SetVar(QStringLiteral("I_HONORARIOS"), TValor::Numero(FHonorariosExecucao));
        p.SetVar(QStringLiteral("I_PARCHONO"), TValor::Inteiro(MaxParcelaHonorarios));
        p.SetVar(QStringLiteral("I_DIFPARCHONO"), TValor::Texto(DifParcelaHonorarios));
        p.SetVar(QStringLiteral("I_HOJE"), TValor::Data(DataHoraParaNumero(FHoje)));
        CalcularFormula(FFormRec);

        // The formula may change the fee limit and the first-instalment switch. The new values are
        // written back to the object, so they feed the next count and later rule PreviaHonorarios
        // and SetHonorariosParcelas.
        const TValor parcHono = p.GetVar(QStringLiteral("I_PARCHONO"));
        if (processaAcordo::Preenchido(parcHono))
            MaxParcelaHonorarios = int(processaAcordo::Numero(parcHono));
        const TValor difParcHono = p.GetVar(QStringLiteral("I_DIFPARCHONO"));
        if (processaAcordo::Preenchido(difParcHono))
            DifParcelaHonorarios = difParcHono.ParaTexto();

        // When P_TOTAL is an array, it holds values per instalment and the total is the sum of the
        // first n.
        double total = LerSaida(QStringLiteral("P_TOTAL"), n);
        if (n > 1 && (GetTotalDespesas(3) + total) / n < processaAcordo::MenorParcela(MinValor))
            break;
        const double gare = LerSaida(QStringLiteral("P_GARE"), n);
        const double gru = LerSaida(QStringLiteral("P_GRU"), n);
        const double honorarios = LerSaida(QStringLiteral("P_HONORARIOS"), n);
        if (GarePagamento == TFormaPagamento::fpRateio)
            total += gare;
        if (TramitacoesPagamento == TFormaPagamento::fpRateio)
            total += custas;
        if (HonorariosPagamento == TFormaPagamento::fpRateio)
            total += honorarios;
        if (GRUPagamento == TFormaPagamento::fpRateio)
            total += gru;
        FAcordoTotal.append(total);
        FAcordoParcelas.append(total / n);
        FTotalGare.append(gare);
        FTotalGRU.append(gru);
        FTotalHonorarios.append(honorarios);
        FTotalTramitacoes.append(custas);

        // Starts empty, and its first field becomes true only when the formula names an account;
        // it is appended either way, so that position n - 1 exists for every option.
        TComplementar complementar;
        const TValor contaComp = p.GetVar(QStringLiteral("I_CONTA_COMP"));
        if (processaAcordo::Preenchido(contaComp))
            complementar = {true, TipoCarneAcordo::Complementar, contaComp.ParaTexto(),
                            p.GetVar(QStringLiteral("I_VALOR_COMP"))};
        FComplementar.append(complementar);
        TComplementar porTipo;
        const TValor compContas = p.GetVar(QStringLiteral("I_COMPCONTAS"));
        if (processaAcordo::Preenchido(compContas))
            porTipo = {true, int(processaAcordo::Numero(p.GetVar(QStringLiteral("I_TPCARNECMP")))), compContas.ParaTexto(),
                       p.GetVar(QStringLiteral("I_COMPVALPAR"))};
        FComplementarPorTipo.append(porTipo);
        // One count whose formula lists accounts is enough to set the flag, and later counts
        // without a list leave it set.
        if (processaAcordo::Preenchido(p.GetVar(QStringLiteral("I_ARRAYCONTAS")))) {
            FCriaCarneTipo = true;
            const TValor tipo = p.GetVar(QStringLiteral("I_TPCARNE"));
            FTpCriaCarne = tipo.EhVazio() || tipo.EhNulo() ? TipoCarneAcordo::Complementar : int(processaAcordo::Numero(tipo));
        }
    }
}

// Works on a copy of the due date parameters: the object's own DataPrimeiraParcela can force the
// first due date to today, but cannot cancel a VenceHoje that is already on.
QDate TProcessaAcordo::PrimeiroVencimento() const
{
    TParametrosVencimentoAcordo parametros = FParametros ? FParametros->Vencimento : TParametrosVencimentoAcordo::Ler();
    parametros.VenceHoje = parametros.VenceHoje || DataPrimeiraParcela;
    return CalculaVencimento1Parcela(FHoje.date(), parametros);
}

bool TProcessaAcordo::RestoNaPrimeira() const
{
    return FParametros ? FParametros->RestoNaPrimeira : processaAcordo::LerRestoNaPrimeira();
}

int TProcessaAcordo::RegraProcesso() const
{
    return FParametros ? FParametros->RegraProcesso : processaAcordo::LerRegraProcesso();
}

QString TProcessaAcordo::InterrompePrescricao() const
{
    return FParametros ? FParametros->InterrompePrescricao : processaAcordo::LerInterrompePrescricao();
}

bool TProcessaAcordo::Apensa() const
{
    return FParametros ? FParametros->Apensa : processaAcordo::LerApensa();
}

// Stays a QVariant so that SetHonorariosParcelas can tell a missing parameter from a limit of 0.
QVariant TProcessaAcordo::PrimeiraHonorariosAte() const
{
    return FParametros ? FParametros->PrimeiraHonorariosAte : processaAcordo::LerPrimeiraHonorariosAte();
}

// Builds the instalments of the option of n, which PreviaAcordo must have offered. The formula is
// run again because the parser still holds the results of the last count tried in the preview, not
// those of n.
void TProcessaAcordo::SetParcelas(int n)
{
    if (n < 1 || n > PreviaParcelas())
        throw EErroFaixa(QStringLiteral("O número de parcelas deve estar entre 1 e %1.").arg(PreviaParcelas()));
    FParcelas = n;
    // An edited total was a difference against the former option and has no meaning for the new
    // one.
    FTotalEditado.reset();
    // What the formula fixes for each instalment; it stays at 0 when there is no formula or when
    // P_TOTAL is a single value.
    QList<double> fixos(n, 0.0);
    double somaFixos = 0;
    if (Formula != SemFormula) {
        TMathParser &p = *FFormRec.Parser;
        EntradasFormula(n);
        CalcularFormula(FFormRec);
        for (TConta &conta : FContas) {
            if (conta.Variavel.isEmpty())
                continue;
            conta.Valor = processaAcordo::Numero(p.GetVar(conta.Variavel));
            for (TConta &despesa : FDespesas) {
                // Numbers up to 20 are the tax and fee accounts. An amount above that which
                // matches a cost already listed moves to that cost, and the account is set to 0 so
                // that it is not counted twice.
                if (conta.Numero > 20 && conta.Numero == despesa.Numero) {
                    despesa.Valor = conta.Valor;
                    conta.Valor = 0;
                }
            }
        }
        const TValor arrayContas = p.GetVar(QStringLiteral("I_ARRAYCONTAS"));
        if (processaAcordo::Preenchido(arrayContas)) {
            FContasValorNome.clear();
            for (const QString &variavel : processaAcordo::ItensLista(arrayContas.ParaTexto())) {
                const double valor = processaAcordo::Numero(p.GetVar(variavel));
                // Names that are not in the chart and amounts of 0 add nothing.
                for (const TConta &conta : FContas)
                    if (valor != 0 && conta.Variavel == variavel)
                        FContasValorNome.append({conta.Numero, variavel, valor});
                // Cleared once read, so a name listed twice is counted once: its second reading
                // gives 0.
                p.SetVar(variavel, TValor::Numero(0));
            }
        }
        const TValor vlParcela = p.GetVar(QStringLiteral("I_VLPARCELA"));
        if (processaAcordo::Preenchido(vlParcela)) {
            FCarneTipoValorParc.clear();
            if (vlParcela.EhVetor())
                for (const TValor &item : vlParcela.ValorVetor())
                    FCarneTipoValorParc.append(processaAcordo::Numero(item));
            else
                FCarneTipoValorParc.append(processaAcordo::Numero(vlParcela));
        }
        const TValor total = p.GetVar(QStringLiteral("P_TOTAL"));
        if (total.EhVetor()) {
            const TListaValores &itens = total.ValorVetor();
            // More values than instalments would be written past the end of fixos. Fewer are
            // accepted, and the remaining positions keep 0.
            if (int(itens.size()) > n)
                throw EErroFaixa(QStringLiteral("A fórmula do acordo deu %1 valores de parcela para %2 parcelas.")
                                     .arg(itens.size())
                                     .arg(n));
            for (int i = 0; i < int(itens.size()); ++i) {
                fixos[i] = RoundDec(processaAcordo::Numero(itens.at(size_t(i))), 2);
                somaFixos += fixos[i];
            }
        }
    }
    const double total = FAcordoTotal.at(n - 1);
    // The share common to all instalments, cut to cents and never rounded up. With a total of 100,
    // n at 3 and fixed values of 10 each, 70 / 3 gives 23.33.
    const double parte = somaFixos > 0 ? std::trunc((total - somaFixos) / n * 100) / 100
                                       : TruncDec(FAcordoParcelas.at(n - 1), 2);
    // Index of the instalment that takes the cents left over: the first or the last, as the
    // parameter says.
    const int resto = RestoNaPrimeira() ? 0 : n - 1;
    const QDate primeiro = PrimeiroVencimento();
    FValorParcelas.clear();
    FVencimentoParcelas.clear();
    for (int i = 0; i < n; ++i) {
        // Counted from the first date and not from the previous one, so a short month does not
        // shift those after it: 31 January, then the end of February, then 31 March.
        FVencimentoParcelas.append(primeiro.addMonths(i));
        // The chosen instalment gets whatever the others do not cover. Continuing with 100, 3 and
        // fixed values of 10, two instalments are 33.33 and the remaining one is 100 - 30 + 10 -
        // 46.66 = 33.34, so the sum is exactly 100.
        FValorParcelas.append(i == resto ? total - somaFixos + fixos[i] - (n - 1) * parte : fixos[i] + parte);
    }
    // The list is empty when CarneSemFormula had no reason to load the costs.
    if (FDespesas.size() >= 3) {
        FDespesas[0].Valor = FTotalHonorarios.at(n - 1);
        FDespesas[1].Valor = FTotalGare.at(n - 1);
        FDespesas[2].Valor = FTotalGRU.at(n - 1);
    }
    // Costs paid by fpParcela enter whole, after the split, so that they weigh on the first
    // instalment alone and the others stay equal.
    if (GarePagamento == TFormaPagamento::fpParcela)
        FValorParcelas[0] += FTotalGare.at(n - 1);
    if (TramitacoesPagamento == TFormaPagamento::fpParcela)
        FValorParcelas[0] += FTotalTramitacoes.at(n - 1);
    if (HonorariosPagamento == TFormaPagamento::fpParcela)
        FValorParcelas[0] += FTotalHonorarios.at(n - 1);
    if (GRUPagamento == TFormaPagamento::fpParcela)
        FValorParcelas[0] += FTotalGRU.at(n - 1);
    // Rounded at each step so that binary fractions do not build up. This sum is the reference
    // that ConferirParcelas later holds the edited instalments against.
    FSomaParcelasOpcao = 0;
    for (const double valor : std::as_const(FValorParcelas))
        FSomaParcelasOpcao = RoundDec(FSomaParcelasOpcao + RoundDec(valor, 2), 2);
}

// The difference is taken from the option's own total, so a second call replaces the first and
// does not add to it. With a total of 1000, a difference of 5 gives 1005, while 0.004 rounds to 0
// and clears the edit.
void TProcessaAcordo::DefinirDiferencaTotal(double diferenca)
{
    if (RoundDec(diferenca, 2) == 0)
        FTotalEditado.reset();
    else
        FTotalEditado = RoundDec(NaOpcao(FAcordoTotal) + diferenca, 4);
}

// The instalments as the writer will write them: what the windows checked,
// checked again for every caller; the dates against the agreement's date
// are the windows' to check (the clerk may hold the right to date back).
void TProcessaAcordo::ConferirParcelas() const
{
    QList<TParcelaVencimento> parcelas;
    for (int i = 1; i <= FParcelas; ++i)
        parcelas.append({i, Vencimento(i), Valor(i), Valor(i)});
    TRegrasParcelas regras;
    regras.Retroativo = true;
    // Starts from the sum of the built instalments because it includes the costs placed in the
    // first one, which the option's total does not. With instalments adding to 1050, an option
    // total of 1000 and an edited total of 1005, the expected sum is 1055.
    regras.Total = FSomaParcelasOpcao + (FTotalEditado ? *FTotalEditado - NaOpcao(FAcordoTotal) : 0);
    ConferirParcelasAcordo(parcelas, regras);
}

// With a formula, runs it for one instalment, which replaces the parser's last results. It also
// reloads FDespesas, whose first three amounts return to 0, so SetParcelas must come afterwards
// for them to be filled.
double TProcessaAcordo::GetParcelaUnica()
{
    if (Formula <= 0)
        return FParcelaUnica;
    PrepararFormula();
    CarregaDespesas();
    EntradasFormula(1);
    CalcularFormula(FFormRec);
    const TValor total = FFormRec.Parser->GetVar(QStringLiteral("P_TOTAL"));
    // For an array the single instalment is its first element; an empty array gives 0.
    if (total.EhVetor())
        return total.ValorVetor().empty() ? 0 : RoundDec(processaAcordo::Numero(total.ValorVetor().front()), 2);
    return RoundDec(processaAcordo::Numero(total), 2);
}

// Sums, for the chosen count, the costs whose payment form matches tipo: 1 for a carnê apart, 2
// for the first instalment and any other value for those spread over the instalments. Before a
// count is chosen the answer is 0.
double TProcessaAcordo::GetTotalDespesas(int tipo) const
{
    if (FParcelas < 1)
        return 0;
    const TFormaPagamento forma = tipo == 1   ? TFormaPagamento::fpCarne
                                  : tipo == 2 ? TFormaPagamento::fpParcela
                                              : TFormaPagamento::fpRateio;
    const int k = FParcelas;
    double soma = 0;
    const auto somar = [&](TFormaPagamento pagamento, const QList<double> &lista) {
        // CarneComFormula calls this while it is still rebuilding the lists, so a list may be
        // shorter than k; it then adds nothing.
        if (pagamento == forma && lista.size() >= k)
            soma += lista.at(k - 1);
    };
    somar(GarePagamento, FTotalGare);
    // For spread costs the tramitações count by one instalment of their own scheme, cut to cents,
    // and not by their total. This needs a count already chosen for that scheme; otherwise they
    // add nothing.
    if (tipo == 3) {
        const int custas = FTramitacoes.Parcelas;
        if (TramitacoesPagamento == forma && custas >= 1 && custas <= FTramitacoes.Acordo.size()
            && FTramitacoes.Acordo.size() >= k)
            soma += TruncDec(FTramitacoes.Acordo.at(custas - 1), 2);
    } else {
        somar(TramitacoesPagamento, FTotalTramitacoes);
    }
    somar(HonorariosPagamento, FTotalHonorarios);
    somar(GRUPagamento, FTotalGRU);
    return soma;
}

// The rule matters only for a blank process: 0 refuses it, 2 accepts it with a question that says
// so, and other values accept it with the ordinary question. The message ends open, for the number
// of instalments to follow.
void TProcessaAcordo::SetProcesso(const QString &processo)
{
    FProcesso = processo;
    FMensagem = QStringLiteral("Confirma parcelamento em ");
    const int regra = RegraProcesso();
    if (processo.trimmed().isEmpty()) {
        if (regra == 0)
            throw EKoltErro(QStringLiteral("O processo deve ser preenchido!!!"));
        if (regra == 2)
            FMensagem = QStringLiteral("Confirma acordo com processo não preenchido e parcelamento em ");
    }
}

// Takes the number in a transaction of its own and commits it at once. ProximoAviso opens none, so
// it can serve inside a transaction that is already open.
QString TProcessaAcordo::GetAviso()
{
    TTransacao transacao(AliasPadrao);
    const QString aviso = ProximoAviso();
    transacao.Confirmar();
    return aviso;
}

QString TProcessaAcordo::ProximoAviso()
{
    const int aviso = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_CARNES"), QStringLiteral("AVISO"), QString());
    // Filled with zeros on the left to eight digits: 42 becomes 00000042.
    return QStringLiteral("%1").arg(aviso, 8, 10, QLatin1Char('0'));
}

// ---- The schemes

void TProcessaAcordo::PreviaEsquema(TEsquema &esquema, const QList<double> &totais, double minimo, int maximo)
{
    // The totals depend on the agreement's chosen count, so without one the scheme is left as it
    // was.
    if (FParcelas <= 0)
        return;
    // A position the list does not have reads as 0 instead of failing.
    const double total = totais.value(FParcelas - 1);
    esquema.Acordo.clear();
    for (int j = 1; j <= maximo; ++j) {
        // As in the agreement itself, the single instalment is kept whatever the minimum. With a
        // total of 90, a minimum of 25 and a maximum of 6, the options are 90, 45 and 30; 22.50
        // ends the list.
        if (j > 1 && total / j < minimo)
            break;
        esquema.Acordo.append(total / j);
    }
}

void TProcessaAcordo::PreviaGare()
{
    PreviaEsquema(FGare, FTotalGare, MinValorGare, MaxParcelaGare);
}

void TProcessaAcordo::PreviaGRU()
{
    PreviaEsquema(FGRU, FTotalGRU, MinValorGRU, MaxParcelaGRU);
}

// GetTotalDespesas with tipo 3 reads this scheme's options, so they should be rebuilt after
// SetParcelas changes the agreement's count.
void TProcessaAcordo::PreviaTramitacoes()
{
    PreviaEsquema(FTramitacoes, FTotalTramitacoes, MinValorTramitacoes, MaxParcelaTramitacoes);
}

// Unlike the other schemes, each fee count j uses the fee total that the agreement option of j
// instalments gave, since a formula may charge differently by count. That is why the options also
// stop at the number of options of the agreement.
void TProcessaAcordo::PreviaHonorarios()
{
    if (FParcelas <= 0)
        return;
    FHonorarios.Acordo.clear();
    const double escolhido = FTotalHonorarios.at(FParcelas - 1);
    for (int j = 1; j <= MaxParcelaHonorarios && j <= PreviaParcelas(); ++j) {
        const double total = FTotalHonorarios.at(j - 1);
        if (j > 1 && total / j < MinValorHonorarios)
            break;
        // A fee total in whole cents keeps its options only while the
        // chosen option's share is whole cents too.
        const double arredondado = RoundDec(total, 2);
        if (std::fabs(arredondado - TruncDec(arredondado, 2)) <= 0.001) {
            const double parte = RoundDec(escolhido / j, 2);
            if (parte != TruncDec(parte, 2))
                break;
        }
        FHonorarios.Acordo.append(total / j);
    }
}

// Splits total into k instalments the way SetParcelas does, from the same first due date: 100 in 3
// gives 33.33, 33.33 and 33.34, with the odd cent first or last by the parameter. A k of 0 leaves
// the scheme empty; any other must be an option already listed in Acordo.
void TProcessaAcordo::EsquemaParcelas(TEsquema &esquema, int k, double total)
{
    esquema.Parcelas = k;
    esquema.Valor = QList<double>(k, 0.0);
    esquema.Vencimento = QList<QDate>(k, QDate());
    if (k == 0)
        return;
    const double parte = TruncDec(esquema.Acordo.at(k - 1), 2);
    const int resto = RestoNaPrimeira() ? 0 : k - 1;
    const QDate primeiro = PrimeiroVencimento();
    for (int i = 0; i < k; ++i) {
        esquema.Vencimento[i] = primeiro.addMonths(i);
        esquema.Valor[i] = i == resto ? total - parte * (k - 1) : parte;
    }
}

namespace processaAcordo {

// With no options at all every count is refused, so a scheme cannot be chosen before its preview
// has run.
void ExigirContagem(int k, int opcoes)
{
    if (k < 1 || k > opcoes)
        throw EErroFaixa(QStringLiteral("O número de parcelas deve estar entre 1 e %1.").arg(opcoes));
}

} // namespace processaAcordo

void TProcessaAcordo::SetGareParcelas(int k)
{
    // Must come before the split, which reads Acordo at k - 1 without checking the range itself.
    processaAcordo::ExigirContagem(k, PreviaGareParcelas());
    EsquemaParcelas(FGare, k, Gare());
}

void TProcessaAcordo::SetGRUParcelas(int k)
{
    processaAcordo::ExigirContagem(k, PreviaGRUParcelas());
    EsquemaParcelas(FGRU, k, GRU());
}

void TProcessaAcordo::SetTramitacoesParcelas(int k)
{
    processaAcordo::ExigirContagem(k, PreviaTramitacoesParcelas());
    EsquemaParcelas(FTramitacoes, k, Tramitacoes());
}

void TProcessaAcordo::SetHonorariosParcelas(int k)
{
    // A first option of 0 means there are no fees to charge: the scheme is emptied and k is not
    // even checked.
    if (PreviaHonorariosParcelas() > 0 && FHonorarios.Acordo.first() == 0) {
        EsquemaParcelas(FHonorarios, 0, 0);
        return;
    }
    processaAcordo::ExigirContagem(k, PreviaHonorariosParcelas());
    if (DifParcelaHonorarios == QStringLiteral("S")) {
        const QVariant maximo = PrimeiraHonorariosAte();
        bool ok = false;
        const int parcMax1 = maximo.toInt(&ok);
        // A null parameter and one that is not a number are both refused, because either would
        // otherwise read as a limit of 0 and quietly turn the distinction off.
        if (maximo.isNull() || !ok)
            throw EKoltErro(QStringLiteral("O parâmetro HONOFORM deve ser preenchido para diferenciar a primeira "
                                           "parcela dos honorários."));
        // Up to the limit, only the count is set here, with amounts at 0 and invalid dates; above
        // it the ordinary split applies. With a limit of 3, k at 2 stops here and k at 4 goes on.
        if (k <= parcMax1) {
            FHonorarios.Parcelas = k;
            FHonorarios.Valor = QList<double>(k, 0.0);
            FHonorarios.Vencimento = QList<QDate>(k, QDate());
            return;
        }
    }
    // Uses the total of count k, the same one PreviaHonorarios divided to offer this option, and
    // not that of the agreement's chosen count.
    EsquemaParcelas(FHonorarios, k, FTotalHonorarios.at(k - 1));
}
