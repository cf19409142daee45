/*
 * Works out in the database what a list of processes owes and keeps the results in memory, where
 * the totals and lists are then drawn from. Carregar parses the keys, empties the three lists
 * FExecucoes, FDespesas and FComposicao and refills them process by process; the const methods
 * read these lists without touching the database, so they give 0 or an empty list until a load has
 * run. The heavy arithmetic runs on the server, written twice, as a Firebird block and as a
 * PostgreSQL session function, and the two must stay equal in formula and column order. Amounts
 * are rounded to two decimals as they are read, so later sums add rounded figures.
 */
#include "dmValoresExecucao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesMatematicas.h"

#include <QStringList>

#include <algorithm>

namespace dmValoresExecucao {

// The three accounts Fixa recognises, which ValorDespesaConta leaves out when asked for
// TodasAsContas. The fee itself reaches a process's total through Hono, from the values procedure.
constexpr int contaHonorarios = 21;
// This number and the next are also written as literals in the second and third selects of
// SqlDespesas. Changed in one place alone, those rows would no longer be recognised by Fixa and
// would enter the sum over TodasAsContas.
constexpr int contaGare = 23;
constexpr int contaGru = 24;

// ---- The values procedure: gross, discounted, updated, fee and filed
// totals of one process's debts.

// Firebird: the block, prepared once per connection and run for each
// process with its key bound to the block's input parameter. Inside the
// body a variable is written ": NAME", with a blank after the colon: the
// server reads it as ":NAME", while the placeholder scan of the SQL layer,
// which takes a colon followed by a letter for a value to bind, leaves it
// alone. A body variable written ":NAME" would become a "?" and break the
// block.
const char *const valoresBloco = R"(execute block (P_EXECUCAO integer = :ID_EXECUCAO)
returns (VL_TOTAL_BRUTO double precision, VL_TOTAL_DESCONTADO double precision, VL_TOTAL_ATUAL double precision,
         VL_TOTAL_HONO double precision, VL_TOTAL_EM_EXECUCAO double precision)
as
declare variable DIVIDA integer;
declare variable PARCELA integer;
declare variable F double precision;
declare variable C double precision;
declare variable H double precision;
declare variable VALOR double precision;
declare variable DESCONTO_VALOR double precision;
declare variable DESCONTO_PORC double precision;
declare variable DESCONTADO double precision;
begin
  VL_TOTAL_BRUTO = 0;
  VL_TOTAL_DESCONTADO = 0;
  VL_TOTAL_ATUAL = 0;
  VL_TOTAL_HONO = 0;
  VL_TOTAL_EM_EXECUCAO = 0;
  H = 0;
  select case when HONORARIO_PAGO = 'S' then 1 else coalesce(FRACAO_HONO, 0) end
    from KOLT_EXECUCAO where ID_EXECUCAO = : P_EXECUCAO into : H;
  H = coalesce(H, 0);
  for select D000, coalesce(D038, 0), coalesce(D052, 0) from KOLT_LDIVIDA where ID_EXECUCAO = : P_EXECUCAO
      into : DIVIDA, : F, : C do
  begin
    DESCONTADO = 0;
    for select REF_PARCELA, coalesce(VALOR_IMPOSTO, 0) + coalesce(VALOR_TAXA, 0) + coalesce(SALDO_ADITADO, 0)
               + coalesce(SALDO_TAXA, 0) + coalesce(SALDO_IMPOSTO, 0) + coalesce(MULTA, 0) + coalesce(JUROS, 0)
               + coalesce(CORRECAO, 0)
          from KOLT_DETALHE where REF_LDIVIDA = : DIVIDA and STATUS = 0
          into : PARCELA, : VALOR do
    begin
      VL_TOTAL_BRUTO = VL_TOTAL_BRUTO + VALOR;
      for select coalesce(VALOR, 0), coalesce(PORCENTAGEM, 0) from KOLT_DETALHE_DESCONTO
            where REF_LDIVIDA = : DIVIDA and REF_PARCELA = : PARCELA and ESTORNO = 'N' order by ID_DESCONTO
            into : DESCONTO_VALOR, : DESCONTO_PORC do
        VALOR = VALOR - (DESCONTO_VALOR + (VALOR - DESCONTO_VALOR) * DESCONTO_PORC / 100);
      DESCONTADO = DESCONTADO + VALOR;
      VL_TOTAL_DESCONTADO = VL_TOTAL_DESCONTADO + VALOR;
      VL_TOTAL_ATUAL = VL_TOTAL_ATUAL + VALOR * (1 - F);
    end
    VL_TOTAL_HONO = VL_TOTAL_HONO + (DESCONTADO * (1 - C) / 10) * (1 - H);
    VL_TOTAL_EM_EXECUCAO = VL_TOTAL_EM_EXECUCAO + DESCONTADO * (1 - C);
  end
  suspend;
end)";

// PostgreSQL: the same as a function of the session.
const char *const valoresFuncao = R"(create or replace function pg_temp.udmValoresExecucao_qryValores(p_execucao integer)
returns table (VL_TOTAL_BRUTO double precision, VL_TOTAL_DESCONTADO double precision, VL_TOTAL_ATUAL double precision,
               VL_TOTAL_HONO double precision, VL_TOTAL_EM_EXECUCAO double precision)
language plpgsql as $fn$
declare
  d record;
  p record;
  x record;
  h double precision;
  valor double precision;
  descontado double precision;
begin
  VL_TOTAL_BRUTO := 0;
  VL_TOTAL_DESCONTADO := 0;
  VL_TOTAL_ATUAL := 0;
  VL_TOTAL_HONO := 0;
  VL_TOTAL_EM_EXECUCAO := 0;
  select case when e.HONORARIO_PAGO = 'S' then 1 else coalesce(e.FRACAO_HONO, 0) end into h
    from KOLT_EXECUCAO e where e.ID_EXECUCAO = p_execucao;
  h := coalesce(h, 0);
  for d in select l.D000, coalesce(l.D038, 0) as f, coalesce(l.D052, 0) as c
             from KOLT_LDIVIDA l where l.ID_EXECUCAO = p_execucao loop
    descontado := 0;
    for p in select t.REF_PARCELA, coalesce(t.VALOR_IMPOSTO, 0) + coalesce(t.VALOR_TAXA, 0)
                    + coalesce(t.SALDO_ADITADO, 0) + coalesce(t.SALDO_TAXA, 0) + coalesce(t.SALDO_IMPOSTO, 0)
                    + coalesce(t.MULTA, 0) + coalesce(t.JUROS, 0) + coalesce(t.CORRECAO, 0) as v
               from KOLT_DETALHE t where t.REF_LDIVIDA = d.D000 and t.STATUS = 0 loop
      valor := p.v;
      VL_TOTAL_BRUTO := VL_TOTAL_BRUTO + valor;
      for x in select coalesce(k.VALOR, 0) as v, coalesce(k.PORCENTAGEM, 0) as porc from KOLT_DETALHE_DESCONTO k
                where k.REF_LDIVIDA = d.D000 and k.REF_PARCELA = p.REF_PARCELA and k.ESTORNO = 'N'
                order by k.ID_DESCONTO loop
        valor := valor - (x.v + (valor - x.v) * x.porc / 100.0);
      end loop;
      descontado := descontado + valor;
      VL_TOTAL_DESCONTADO := VL_TOTAL_DESCONTADO + valor;
      VL_TOTAL_ATUAL := VL_TOTAL_ATUAL + valor * (1 - d.f);
    end loop;
    VL_TOTAL_HONO := VL_TOTAL_HONO + (descontado * (1 - d.c) / 10.0) * (1 - h);
    VL_TOTAL_EM_EXECUCAO := VL_TOTAL_EM_EXECUCAO + descontado * (1 - d.c);
  end loop;
  return next;
end
$fn$)";

// ---- The composition procedure: the raw sum of each revenue account of
// the open debt, in the order base, base+1, base+2, base+3, 17 to 20. The
// tax share of an amended balance is a whole unit: floor(share + 0.005).

const char *const composicaoBloco = R"(execute block (P_EXECUCAO integer = :ID_EXECUCAO, P_BASE integer = :BASE)
returns (CONTA integer, VALOR double precision)
as
declare variable DIVIDA integer;
declare variable U double precision;
declare variable VI double precision;
declare variable VT double precision;
declare variable SA double precision;
declare variable SI double precision;
declare variable ST double precision;
declare variable SH double precision;
declare variable BI double precision;
declare variable BT double precision;
declare variable PC double precision;
declare variable MU double precision;
declare variable JU double precision;
declare variable CO double precision;
declare variable DE double precision;
declare variable N integer;
declare variable I double precision;
declare variable T double precision;
declare variable CC double precision;
declare variable M double precision;
declare variable J double precision;
declare variable D double precision;
declare variable DI double precision;
declare variable DC double precision;
declare variable DM double precision;
declare variable DJ double precision;
declare variable RATIO double precision;
declare variable P double precision;
declare variable XC double precision;
declare variable XM double precision;
declare variable XJ double precision;
declare variable IP double precision = 0;
declare variable IC double precision = 0;
declare variable IM double precision = 0;
declare variable IJ double precision = 0;
declare variable TP double precision = 0;
declare variable TC double precision = 0;
declare variable TM double precision = 0;
declare variable TJ double precision = 0;
begin
  for select D000, 1 - coalesce(D038, 0) from KOLT_LDIVIDA where ID_EXECUCAO = : P_EXECUCAO into : DIVIDA, : U do
  begin
    N = 0; I = 0; T = 0; CC = 0; M = 0; J = 0; D = 0; DI = 0; DC = 0; DM = 0; DJ = 0;
    for select coalesce(VALOR_IMPOSTO, 0), coalesce(VALOR_TAXA, 0), coalesce(SALDO_ADITADO, 0),
               coalesce(SALDO_IMPOSTO, 0), coalesce(SALDO_TAXA, 0), coalesce(PORCENTAGEM, 0), coalesce(MULTA, 0),
               coalesce(JUROS, 0), coalesce(CORRECAO, 0), coalesce(DESCONTO, 0)
          from KOLT_DETALHE where REF_LDIVIDA = : DIVIDA and STATUS = 0
          into : VI, : VT, : SA, : SI, : ST, : PC, : MU, : JU, : CO, : DE do
    begin
      N = N + 1;
      if ((VI > 0 or VT > 0) and VI + VT <> 0) then
        SH = floor((SA * VI / (VI + VT) * 100 + 0.5) / 100);
      else
      begin
        SH = 0;
        SA = 0;
      end
      BI = VI + SI + SH;
      BT = VT + ST + (SA - SH);
      I = I + BI;
      T = T + BT;
      CC = CC + CO;
      M = M + MU;
      J = J + JU;
      D = D + DE;
      DI = DI + BI * PC / 100;
      DC = DC + CO * PC / 100;
      DM = DM + MU * PC / 100;
      DJ = DJ + JU * PC / 100;
    end
    if (N > 0) then
    begin
      RATIO = case when I + T <> 0 then T / (I + T) else 1 end;
      P = (I - (D + DI) * (1 - RATIO)) * U;
      XC = (CC - DC) * (1 - RATIO) * U;
      XM = (M - DM) * (1 - RATIO) * U;
      XJ = (J - DJ) * (1 - RATIO) * U;
      IP = IP + P;
      IC = IC + XC;
      IM = IM + XM;
      IJ = IJ + XJ;
      TP = TP + ((I + T) - (D + DI)) * U - P;
      TC = TC + (CC - DC) * U - XC;
      TM = TM + (M - DM) * U - XM;
      TJ = TJ + (J - DJ) * U - XJ;
    end
  end
  CONTA = P_BASE; VALOR = IP; suspend;
  CONTA = P_BASE + 1; VALOR = IC; suspend;
  CONTA = P_BASE + 2; VALOR = IM; suspend;
  CONTA = P_BASE + 3; VALOR = IJ; suspend;
  CONTA = 17; VALOR = TP; suspend;
  CONTA = 18; VALOR = TC; suspend;
  CONTA = 19; VALOR = TM; suspend;
  CONTA = 20; VALOR = TJ; suspend;
end)";

// PostgreSQL: the same computation, with the discount sum named de because d is the debt record
// here. With vi 1, vt 2 and sa 100 the tax share is floor(33.338) = 33 and the other 67 joins bt;
// with neither vi nor vt positive, sa is dropped. Each debt is then split by ratio = t / (i + t):
// i 80, t 20, de 10, no percentage and u 1 give p = 80 - 10 * 0.8 = 72 and tp = 90 - 72 = 18, so
// the pair still adds up to the discounted 90. Eight rows come back even for a process without
// debts.
const char *const composicaoFuncao = R"(create or replace function pg_temp.udmValoresExecucao_qryComposicao(p_execucao integer, p_base integer)
returns table (CONTA integer, VALOR double precision)
language plpgsql as $fn$
declare
  d record;
  r record;
  sa double precision;
  sh double precision;
  bi double precision;
  bt double precision;
  n integer;
  i double precision; t double precision; cc double precision; m double precision; j double precision;
  de double precision; di double precision; dc double precision; dm double precision; dj double precision;
  ratio double precision; p double precision; xc double precision; xm double precision; xj double precision;
  ip double precision := 0; ic double precision := 0; im double precision := 0; ij double precision := 0;
  tp double precision := 0; tc double precision := 0; tm double precision := 0; tj double precision := 0;
begin
  for d in select l.D000, 1 - coalesce(l.D038, 0) as u from KOLT_LDIVIDA l where l.ID_EXECUCAO = p_execucao loop
    n := 0; i := 0; t := 0; cc := 0; m := 0; j := 0; de := 0; di := 0; dc := 0; dm := 0; dj := 0;
    for r in select coalesce(x.VALOR_IMPOSTO, 0) as vi, coalesce(x.VALOR_TAXA, 0) as vt,
                    coalesce(x.SALDO_ADITADO, 0) as sa, coalesce(x.SALDO_IMPOSTO, 0) as si,
                    coalesce(x.SALDO_TAXA, 0) as st, coalesce(x.PORCENTAGEM, 0) as pc, coalesce(x.MULTA, 0) as mu,
                    coalesce(x.JUROS, 0) as ju, coalesce(x.CORRECAO, 0) as co, coalesce(x.DESCONTO, 0) as de
               from KOLT_DETALHE x where x.REF_LDIVIDA = d.D000 and x.STATUS = 0 loop
      n := n + 1;
      sa := r.sa;
      if (r.vi > 0 or r.vt > 0) and r.vi + r.vt <> 0 then
        sh := floor((sa * r.vi / (r.vi + r.vt) * 100.0 + 0.5) / 100.0);
      else
        sh := 0;
        sa := 0;
      end if;
      bi := r.vi + r.si + sh;
      bt := r.vt + r.st + (sa - sh);
      i := i + bi;
      t := t + bt;
      cc := cc + r.co;
      m := m + r.mu;
      j := j + r.ju;
      de := de + r.de;
      di := di + bi * r.pc / 100.0;
      dc := dc + r.co * r.pc / 100.0;
      dm := dm + r.mu * r.pc / 100.0;
      dj := dj + r.ju * r.pc / 100.0;
    end loop;
    if n > 0 then
      ratio := case when i + t <> 0 then t / (i + t) else 1 end;
      p := (i - (de + di) * (1 - ratio)) * d.u;
      xc := (cc - dc) * (1 - ratio) * d.u;
      xm := (m - dm) * (1 - ratio) * d.u;
      xj := (j - dj) * (1 - ratio) * d.u;
      ip := ip + p;
      ic := ic + xc;
      im := im + xm;
      ij := ij + xj;
      tp := tp + ((i + t) - (de + di)) * d.u - p;
      tc := tc + (cc - dc) * d.u - xc;
      tm := tm + (m - dm) * d.u - xm;
      tj := tj + (j - dj) * d.u - xj;
    end if;
  end loop;
  CONTA := p_base; VALOR := ip; return next;
  CONTA := p_base + 1; VALOR := ic; return next;
  CONTA := p_base + 2; VALOR := im; return next;
  CONTA := p_base + 3; VALOR := ij; return next;
  CONTA := 17; VALOR := tp; return next;
  CONTA := 18; VALOR := tc; return next;
  CONTA := 19; VALOR := tm; return next;
  CONTA := 20; VALOR := tj; return next;
end
$fn$)";

// The court costs of one process by account, open and paid: the motives'
// accounts by the one expense rule, then GARE and GRU from the debts.
QString SqlDespesas()
{
    // Columns are account, open part, paid part, which LerDespesas reads by position. A D041 of
    // 100 with FRACAO_GARE 0.25 gives 75 open and 25 paid; GARE_PAGO 'S' counts as fraction 1 and
    // leaves 0 open. The last two selects have no group by, so each returns exactly one row, with
    // zeros when the process has no debts. The four texts go in through a single arg call, which
    // fills the markers in one pass and does not rescan what it inserted.
    return QStringLiteral(
               "select M.ID_CONTA, coalesce(sum(%1 * (1 - T.FRACAO_PAGA)), 0), coalesce(sum(%1 * T.FRACAO_PAGA), 0) "
               "from KOLT_EXECUCAO_TRAMITACAO T "
               "join KOLT_MOTIVO_TRAMITACOES M on (M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
               "where T.ID_EXECUCAO = :ID and T.ID_TRAMITACAO > 0 and %2 group by M.ID_CONTA "
               "union all "
               "select 23, coalesce(sum(L.D041 * (1 - %3)), 0), coalesce(sum(L.D041 * %3), 0) "
               "from KOLT_LDIVIDA L join KOLT_EXECUCAO E on (E.ID_EXECUCAO = L.ID_EXECUCAO) where L.ID_EXECUCAO = :ID "
               "union all "
               "select 24, coalesce(sum(L.D070 * (1 - %4)), 0), coalesce(sum(L.D070 * %4), 0) "
               "from KOLT_LDIVIDA L join KOLT_EXECUCAO E on (E.ID_EXECUCAO = L.ID_EXECUCAO) where L.ID_EXECUCAO = :ID")
        .arg(SqlValorDespesa(), SqlMotivoComDespesa(),
             QStringLiteral("case when E.GARE_PAGO = 'S' then 1 else coalesce(E.FRACAO_GARE, 0) end"),
             QStringLiteral("case when E.GRU_PAGO = 'S' then 1 else coalesce(E.FRACAO_GRU, 0) end"));
}

// True for the accounts that have their own place in the figures, so that a sum over the remaining
// expense accounts can pass over them.
bool Fixa(int conta)
{
    return conta == contaHonorarios || conta == contaGare || conta == contaGru;
}

// Reads a procedure's rows with its values bound, in the form its server
// runs. The statement is prepared once per connection and taken again from
// its store for the next process.
void Executar(TConsulta &consulta, const TProcedimentoLinhas &procedimento, const TValoresSQL &valores)
{
    // The preparation comes first because the values are bound to the statement it sets up.
    PrepararProcedimento(consulta, procedimento);
    // One list of values serves both servers: the block's header and the PostgreSQL call use the
    // same placeholder names. A placeholder added to one form has to be added to the other and to
    // the caller's list.
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
}

} // namespace dmValoresExecucao

// Replaces the previous load with the processes of the list. Empty items are skipped, so with ";"
// as delimiter "12;;15;" loads 12 and 15, while an item made of blanks is refused like any other
// text that is not an integer. A key given twice is loaded twice and counts twice in the totals.
void TdmValoresExecucao::Carregar(QChar delimitador, const QString &execucoes)
{
    // The keys are parsed in full before anything is cleared, so a bad item throws with the
    // earlier load still in place.
    QList<int> ids;
    for (const QString &item : execucoes.split(delimitador, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = item.trimmed().toInt(&ok);
        // Reached also for a number too large for an int, since toInt reports that as a failure.
        if (!ok)
            throw EKoltErro(QStringLiteral("Processo de execução inválido: \"%1\".").arg(item.trimmed()));
        ids.append(id);
    }
    // The three lists are cleared together because they describe the same set of processes; one
    // left uncleared would mix rows of the earlier load into the new sums.
    FExecucoes.clear();
    FDespesas.clear();
    FComposicao.clear();
    for (const int id : ids)
        CarregarExecucao(id);
}

// Reads one process into the lists. The two readings fill the fields Total is made of, so they
// have to run before the sum; the composition depends on neither and comes last.
void TdmValoresExecucao::CarregarExecucao(int idExecucao)
{
    TExecucao execucao;
    execucao.Id = idExecucao;
    LerValores(execucao);
    LerDespesas(execucao);
    // Adds three figures already rounded to cents: Atual 36.00, Hono 5.40 and Despesas 75.00 give
    // 116.40. Bruto, Descontado and EmExecucao are other views of the same debts and stay out, or
    // the debt would be counted more than once.
    execucao.Total = execucao.Atual + execucao.Hono + execucao.Despesas;
    FExecucoes.append(execucao);
    // The composition costs two more queries per process, so it is read just for a complete load;
    // otherwise FComposicao stays empty.
    if (FCarga == TCarga::Completa)
        LerComposicao(idExecucao);
}

// Fills the five debt figures. An installment of 100 with a discount of value 10 and percentage 20
// becomes 100 - (10 + 90 * 0.20) = 72. If its debt has D038 0.5 and D052 0.25 and the process has
// no fee fraction paid, Atual is 72 * 0.5 = 36, EmExecucao 72 * 0.75 = 54 and Hono a tenth of
// that, 5.40. Several discounts apply one after another, in key order, each on what the one before
// left.
void TdmValoresExecucao::LerValores(TExecucao &execucao)
{
    using namespace dmValoresExecucao;
    TConsulta valores(AliasPadrao);
    // The three texts are the Firebird block, the PostgreSQL function and the select that calls
    // this function; the name in the select must match the one the function is created under.
    Executar(valores,
             {QString::fromUtf8(valoresBloco), QString::fromUtf8(valoresFuncao),
              QStringLiteral("select * from pg_temp.udmValoresExecucao_qryValores(:ID_EXECUCAO)")},
             {{QStringLiteral("ID_EXECUCAO"), execucao.Id}});
    // Both forms return one row even for a process without debts, with zeros. Should no row come,
    // execucao is left as it was received.
    if (!valores.Proximo())
        return;
    // The positions follow the returns clause of the block and of the function, so a column added
    // or moved there must be moved here too. Rounding happens once, on the process's sums, and not
    // on every installment.
    execucao.Bruto = RoundDec(valores.Valor(0).toDouble(), 2);
    execucao.Descontado = RoundDec(valores.Valor(1).toDouble(), 2);
    execucao.Atual = RoundDec(valores.Valor(2).toDouble(), 2);
    execucao.Hono = RoundDec(valores.Valor(3).toDouble(), 2);
    execucao.EmExecucao = RoundDec(valores.Valor(4).toDouble(), 2);
}

// Appends one TDespesa for each row that still has an open part and leaves the process's open
// total in Despesas. CarregarExecucao needs that total before it can close the process.
void TdmValoresExecucao::LerDespesas(TExecucao &execucao)
{
    TConsulta despesas(AliasPadrao);
    despesas.Preparar(dmValoresExecucao::SqlDespesas());
    despesas.Vincular(QStringLiteral("ID"), execucao.Id);
    despesas.Executar();
    double total = 0;
    while (despesas.Proximo()) {
        const double aberta = despesas.Valor(1).toDouble();
        // Written as a negation so that NaN is skipped along with zero and negative amounts. A row
        // with nothing open leaves no entry, so its paid part is not kept either.
        if (!(aberta > 0))
            continue;
        TDespesa despesa{execucao.Id, despesas.Valor(0).toInt(), RoundDec(aberta, 2),
                         RoundDec(despesas.Valor(2).toDouble(), 2)};
        // Sums the unrounded amount, to round once at the end: three rows of 0.333 are stored as
        // 0.33 each, yet Despesas becomes 1.00. The total may therefore differ by cents from the
        // sum of the stored entries.
        total += aberta;
        FDespesas.append(despesa);
    }
    execucao.Despesas = RoundDec(total, 2);
}

// Appends the process's revenue accounts that have a positive amount. The procedure returns eight
// accounts, the first four counted from the base, so a process with base 5 yields at most 5 to 8
// and 17 to 20.
void TdmValoresExecucao::LerComposicao(int idExecucao)
{
    using namespace dmValoresExecucao;
    // The base is settled before the procedure runs because the server code receives it as a
    // parameter and knows nothing of modules.
    const int base = ContaBaseComposicao(ModuloExecucao(idExecucao));
    TConsulta composicao(AliasPadrao);
    Executar(composicao,
             {QString::fromUtf8(composicaoBloco), QString::fromUtf8(composicaoFuncao),
              QStringLiteral("select * from pg_temp.udmValoresExecucao_qryComposicao(:ID_EXECUCAO, :BASE)")},
             {{QStringLiteral("ID_EXECUCAO"), idExecucao}, {QStringLiteral("BASE"), base}});
    while (composicao.Proximo()) {
        const double valor = RoundDec(composicao.Valor(1).toDouble(), 2);
        // Tested after rounding, so an amount that rounds to 0.00 is dropped, as are the negative
        // ones.
        if (valor > 0)
            FComposicao.append({idExecucao, composicao.Valor(0).toInt(), valor});
    }
}

// Takes the D001 of a single debt for the whole process, since one base must serve all its
// accounts. Without debts the result is empty and ContaBaseComposicao falls to its last case.
QString TdmValoresExecucao::ModuloExecucao(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D001 from KOLT_LDIVIDA where ID_EXECUCAO = :ID $$rows(1)$$"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    // Trimmed because a fixed-width column comes back padded with blanks, and the comparison with
    // the module names is exact.
    return consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString();
}

// Each base opens a run of four accounts, as the procedure writes base to base + 3: 1 to 4, 5 to
// 8, 9 to 12 and 13 to 16. A new base has to keep clear of these runs and of 17 to 20, which the
// procedure uses for every module.
int TdmValoresExecucao::ContaBaseComposicao(const QString &modulo)
{
    if (modulo == QStringLiteral("IPTU"))
        return 1;
    if (modulo == QStringLiteral("PONF"))
        return 5;
    if (modulo == QStringLiteral("BLQ"))
        return 9;
    // Every other module shares this run, including the empty name of a process without debts.
    return 13;
}

// Sums the filed amounts, which take off the D052 fraction and carry neither fee nor court costs.
double TdmValoresExecucao::ValorTotalEmExecucao() const
{
    double total = 0;
    for (const TExecucao &execucao : FExecucoes)
        total += execucao.EmExecucao;
    return total;
}

// Goes through ValorHonorarios so that the total and the per-process figure come from the same
// loop.
double TdmValoresExecucao::ValorTotalHono() const
{
    return ValorHonorarios(TodasAsExecucoes);
}

// Updated debt, fee and open court costs of the whole load, as CarregarExecucao added them up.
double TdmValoresExecucao::ValorTotal() const
{
    double total = 0;
    for (const TExecucao &execucao : FExecucoes)
        total += execucao.Total;
    return total;
}

// TodasAsExecucoes switches the filter off. A process that was not loaded gives 0, the same answer
// as one without a fee.
double TdmValoresExecucao::ValorHonorarios(int idExecucao) const
{
    double total = 0;
    for (const TExecucao &execucao : FExecucoes)
        if (idExecucao == TodasAsExecucoes || execucao.Id == idExecucao)
            total += execucao.Hono;
    return total;
}

// Reads the total kept with each process rather than adding up FDespesas, so the result carries
// the single rounding made in LerDespesas.
double TdmValoresExecucao::ValorDespesas(int idExecucao) const
{
    double total = 0;
    for (const TExecucao &execucao : FExecucoes)
        if (idExecucao == TodasAsExecucoes || execucao.Id == idExecucao)
            total += execucao.Despesas;
    return total;
}

// Returns at the first match, so a key loaded twice still answers with one process's total.
// TodasAsExecucoes has no special meaning here; ValorTotal serves that case.
double TdmValoresExecucao::ValorPorExecucao(int idExecucao) const
{
    for (const TExecucao &execucao : FExecucoes)
        if (execucao.Id == idExecucao)
            return execucao.Total;
    return 0;
}

// Sums the stored expense entries by process and account, taking the open or the paid part. The
// paid part covers just the entries LerDespesas kept, those with something still open.
double TdmValoresExecucao::ValorDespesaConta(int idExecucao, int conta, bool despesaPaga) const
{
    double total = 0;
    for (const TDespesa &despesa : FDespesas) {
        if (idExecucao != TodasAsExecucoes && despesa.Execucao != idExecucao)
            continue;
        // Three cases. With entries of 10 on account 22, 50 on 23 and 30 on 24, TodasAsContas
        // gives 10, as Fixa drops the other two; conta 23 gives 50; any other conta of zero or
        // less gives 90, with no account left out. TodasAsContas is tested first so that it is not
        // taken for one of the other two cases.
        if (conta == TodasAsContas ? dmValoresExecucao::Fixa(despesa.Conta) : (conta > 0 && despesa.Conta != conta))
            continue;
        total += despesaPaga ? despesa.Pago : despesa.Valor;
    }
    return total;
}

// Matches the exact key, in the order the rows were read; the query sets no order of accounts.
QList<TdmValoresExecucao::TDespesa> TdmValoresExecucao::DespesasPorExecucao(int idExecucao) const
{
    QList<TDespesa> lista;
    for (const TDespesa &despesa : FDespesas)
        if (despesa.Execucao == idExecucao)
            lista.append(despesa);
    return lista;
}

// Merges the entries of the loaded processes into one per account, in order of first appearance.
// An account 23 with 10 open and 5 paid in one process and 20 open and 0 paid in another comes out
// as 30 and 5. A conta of zero or less takes every account, the ones Fixa names included, unlike
// TodasAsContas in ValorDespesaConta.
QList<TdmValoresExecucao::TDespesa> TdmValoresExecucao::DespesasPorConta(int conta) const
{
    QList<TDespesa> lista;
    for (const TDespesa &despesa : FDespesas) {
        if (conta > 0 && despesa.Conta != conta)
            continue;
        // A linear search is enough, as the list grows by account and not by process.
        auto it = std::find_if(lista.begin(), lista.end(), [&](const TDespesa &d) { return d.Conta == despesa.Conta; });
        if (it == lista.end()) {
            // The process key is 0 because the merged entry may stand for several processes.
            lista.append({0, despesa.Conta, despesa.Valor, despesa.Pago});
        } else {
            it->Valor += despesa.Valor;
            it->Pago += despesa.Pago;
        }
    }
    return lista;
}

// Gives an empty list for a process that was not loaded, and for every process when the object was
// created with TCarga::SemComposicao.
QList<TdmValoresExecucao::TComposicao> TdmValoresExecucao::ComposicaoPorExecucao(int idExecucao) const
{
    QList<TComposicao> lista;
    for (const TComposicao &item : FComposicao)
        if (item.Execucao == idExecucao)
            lista.append(item);
    return lista;
}

// Makes this class the one the factory creates for IValoresExecucao. Each call of the maker builds
// a new object, so one caller's load does not replace another's.
void RegistrarValoresExecucao()
{
    // Created without the composition, so callers that come through the interface do not pay for
    // its queries; code that needs ComposicaoPorExecucao has to create the class itself with
    // TCarga::Completa.
    TFabrica<IValoresExecucao>::Registrar(
        [] { return std::make_unique<TdmValoresExecucao>(TdmValoresExecucao::TCarga::SemComposicao); });
}
