// The agreement writer of TProcessaAcordo: the main carnê and its
// instalments, the debts' history and status, the executions, the audit,
// the occurrence, the movements and the complementary carnês, in one unit
// of work.

#include "ProcessaAcordo.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "LoteSQL.h"
#include "Parcelamento.h"
#include "ProcessoOcorrencia.h"
#include "StatusDivida.h"

#include <QStringList>

namespace gravaAcordo {

constexpr int motivoAcordo = 115;

// The debt statuses an agreement may take: open, in execution, amnestied,
// and in agreement without a carnê; never paid (3), cancelled (4) or
// suspended (6).
const QList<int> StatusQueAceitamAcordo = {0, 1, 2, 5};
// Names the module when ParcelarNovo has to build its own instalment writer.
const QString modulo = QStringLiteral("KOLT");

// Four decimals, for amounts and for the discount fractions alike: a fraction of 1/12 is stored as
// 0.0833. Round only when binding; a product made from the rounded fraction would drift.
double Dinheiro(double valor)
{
    return RoundDec(valor, 4);
}

// An empty list gives an empty text, so the audit line then shows "Execs: []".
QString Juntar(const QList<int> &itens)
{
    QStringList textos;
    for (const int item : itens)
        textos.append(QString::number(item));
    return textos.join(QLatin1Char(','));
}

// Main and complementary carnês draw their keys from this one generator, so the two kinds cannot
// collide. Firebird does not roll generators back: a save that fails leaves a gap in the
// numbering, which is harmless.
int NovoCarne()
{
    return int(getGeneratorValor(QStringLiteral("KOLT_CARNES_1"), 1));
}

int Gravada(TFormaPagamento forma)
{
    return FormaPagamentoGravada(forma);
}

} // namespace gravaAcordo

// The split of a carnê this save has just inserted with its status, debtor,
// user and moment: it has no instalment, bank reference number or payment
// to look for.
void TProcessaAcordo::ParcelarNovo(int carne, int parcelas, const QList<double> &valores, const QList<QDate> &vencimentos,
                                   double minimo)
{
    // An instalment writer set beforehand wins. Otherwise one is built on first need and kept in
    // FParcelamentoProprio, which owns it; Parcelamento only points at it, so the owner must not
    // be released while the pointer is in use.
    if (!Parcelamento) {
        if (!FParcelamentoProprio)
            FParcelamentoProprio = std::make_unique<TParcelamentoCarneNovo>(gravaAcordo::modulo);
        Parcelamento = FParcelamentoProprio.get();
    }
    Parcelamento->GravarParcelas(carne, parcelas, valores, vencimentos, minimo);
}


// FMensagem has to bring the opening of the question, with its trailing space; here come the count
// and the noun: 1 gives "1 parcela?", 3 gives "3 parcelas?".
QString TProcessaAcordo::PerguntaConfirmacao() const
{
    return FMensagem + QString::number(FParcelas) + (FParcelas == 1 ? QStringLiteral(" parcela?") : QStringLiteral(" parcelas?"));
}

// Runs the save in a fixed order: the new key and moment are set first because the steps after
// them read FReferencialAcordo and FAgora, the debts hand their values on to the history, and the
// complementary carnês come last, as they point back to the main one. An exception at any step
// leaves the unit unconfirmed.
void TProcessaAcordo::GravaAcordo()
{
    // Refused before the unit opens. The count also serves as an index further down (FParcelas - 1
    // in GravarComplementares), so it has to be at least 1 from here on.
    if (FParcelas < 1)
        throw EErroFaixa(QStringLiteral("Escolha o número de parcelas do acordo antes de gravá-lo."));
    ConferirParcelas();
    TTransacao transacao(AliasPadrao);
    // The agreement's audit lines (its own, its occurrence's) join this
    // unit: a failing line fails the save, which undoes the unit whole.
    const TAuditoriaSemPontoSalvamento linhasSemPontoSalvamento;
    // The carnê inserts take FDividas.first(), which needs a list that is not empty.
    ExigirDividas();
    // One moment for the whole agreement.
    const QDateTime agora = ServerNow();
    // Kept in the object for GravarHistorico and GravarComplementar, which do not receive the
    // moment as a parameter.
    FAgora = agora;
    // Drawn before the carnê row exists, because the debts and executions are written first and
    // already store this key.
    FReferencialAcordo = gravaAcordo::NovoCarne();
    // The debts and executions first, the rows other writers contend
    // for, then the notice number under its lock.
    const QList<QVariantList> historico = GravarDividas(agora);
    GravarExecucoes();
    const QString aviso = ProximoAviso();
    GravarCarnePrincipal(aviso, agora);
    GravarHistorico(historico);
    // Must follow the main carnê's instalments, since the text quotes the last instalment key read
    // back from the table. The same text then opens the occurrence.
    const QString auditoria = GravarAuditoria();
    GravaProc(Info.Modulo, FReferencialAcordo, gravaAcordo::motivoAcordo, QString(), agora,
              auditoria + QStringLiteral("\r\n") + ParcelasModificadas, true, 0, 0, false, nullptr);

    // The main carnê's movements are the agreement's accounts plus each expense that is not paid
    // by a carnê of its own. FDespesas is laid out by slot: 0 fees, 1 Gare, 2 GRU, 3 onwards the
    // Tramitacoes. GravarComplementares uses the same slots with the opposite test, so an expense
    // is not entered on both carnês; change the two together.
    QList<TConta> movimentos = FContas;
    // FDespesas may be shorter than the slots asked for; a slot it lacks adds nothing.
    const auto despesa = [&](int slot) {
        if (slot < FDespesas.size())
            movimentos.append(FDespesas.at(slot));
    };
    if (GarePagamento != TFormaPagamento::fpCarne)
        despesa(1);
    if (GRUPagamento != TFormaPagamento::fpCarne)
        despesa(2);
    if (TramitacoesPagamento != TFormaPagamento::fpCarne)
        for (int slot = 3; slot < FDespesas.size(); ++slot)
            despesa(slot);
    if (HonorariosPagamento != TFormaPagamento::fpCarne)
        despesa(0);
    // With false, accounts whose value is zero get no row.
    GravarMovimentos(FReferencialAcordo, movimentos, false);
    GravarComplementares(aviso);
    transacao.Confirmar();
}

// Inserts the main carnê with status 1 and SUBAVISO 0, then its instalments. The complementary
// carnês share the AVISO and count their SUBAVISO from 1, so 0 marks the main one within the
// notice.
void TProcessaAcordo::GravarCarnePrincipal(const QString &aviso, const QDateTime &agora)
{
    TConsulta carne(AliasPadrao);
    carne.Preparar(QStringLiteral(
        "insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, VENCIMENTO, TRIBUTO, TIPO_CARNE, STATUS, PROCESSO, "
        "AVISO, TERMO, DEVEDOR, RESPONSAVEL_CARNE, DEDUCAO, DESCONTO, TOTAL, HONO, GARE, TRAM, GRU, SUBAVISO, "
        "RESPONSAVEL, DATA_CRIACAO) "
        "values (:REFERENCIAL, :DADOS, :VENCIMENTO, '00', :TIPO_CARNE, 1, :PROCESSO, :AVISO, :TERMO, :DEVEDOR, "
        ":RESPONSAVEL, :DEDUCAO, :DESCONTO, :TOTAL, :HONO, :GARE, :TRAM, :GRU, 0, :USUARIO, :CRIACAO)"));
    carne.Vincular(QStringLiteral("REFERENCIAL"), FReferencialAcordo);
    // The first debt stands for the whole agreement here and on the complementary carnês; the full
    // list of debts is tied to it through D012 and the history rows.
    carne.Vincular(QStringLiteral("DADOS"), FDividas.first());
    // The carnê's own VENCIMENTO is the day of the save at midnight. The agreement's due dates are
    // in its instalments.
    carne.Vincular(QStringLiteral("VENCIMENTO"), QDateTime(agora.date(), QTime(0, 0)));
    // -1 means that no kind was chosen, and the carnê is then stored as an initial agreement.
    carne.Vincular(QStringLiteral("TIPO_CARNE"), TipoCarne == -1 ? TipoCarneAcordo::Inicial : TipoCarne);
    carne.Vincular(QStringLiteral("PROCESSO"), FProcesso);
    carne.Vincular(QStringLiteral("AVISO"), aviso.toInt());
    carne.Vincular(QStringLiteral("TERMO"), Termo);
    carne.Vincular(QStringLiteral("DEVEDOR"), Devedor);
    carne.Vincular(QStringLiteral("RESPONSAVEL"), Responsavel);
    carne.Vincular(QStringLiteral("DEDUCAO"), gravaAcordo::Dinheiro(Desconto));
    carne.Vincular(QStringLiteral("DESCONTO"), gravaAcordo::Dinheiro(FDescontoLanc));
    carne.Vincular(QStringLiteral("TOTAL"), gravaAcordo::Dinheiro(Total()));
    carne.Vincular(QStringLiteral("HONO"), gravaAcordo::Gravada(HonorariosPagamento));
    carne.Vincular(QStringLiteral("GARE"), gravaAcordo::Gravada(GarePagamento));
    carne.Vincular(QStringLiteral("TRAM"), gravaAcordo::Gravada(TramitacoesPagamento));
    carne.Vincular(QStringLiteral("GRU"), gravaAcordo::Gravada(GRUPagamento));
    carne.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    carne.Vincular(QStringLiteral("CRIACAO"), agora);
    carne.Executar();
    // Comes after the insert, as the instalments belong to a carnê row that has to be there
    // already.
    ParcelarNovo(FReferencialAcordo, FParcelas, FValorParcelas, FVencimentoParcelas, MinValor);
}

// One history row per debt, with the values read when the debt was locked
// (initial, fine, interest, correction, total, paid fraction).
void TProcessaAcordo::GravarHistorico(const QList<QVariantList> &valores)
{
    const QString prefixo = PrefixoContaAcordo(FModulo);
    // Without a parser, or when the formula left the variable empty or null, the reduction counts
    // as 0 and the history shows no discount for that part.
    const auto variavel = [&](const QString &nome) {
        if (!FFormRec.Parser)
            return 0.0;
        const TValor valor = FFormRec.Parser->GetVar(QStringLiteral("C_") + prefixo + nome);
        return valor.EhVazio() || valor.EhNulo() ? 0.0 : valor.ParaNumero();
    };
    // Turns the formula's amount for the whole agreement into a fraction that is applied to each
    // debt. With PRIN at 50 over a tax and fee total of 500 the fraction is 0.1: a debt of 200
    // records 20 and one of 300 records 30, together the 50 again. A total of zero or less gives 0
    // instead of a division by zero.
    const auto fator = [&](const QString &nome, double denominador) {
        return denominador > 0 ? variavel(nome) / denominador : 0.0;
    };
    const double fInicial = fator(QStringLiteral("PRIN"), FTotalImposto + FTotalTaxa);
    const double fCorrecao = fator(QStringLiteral("CORR"), FTotalCorrecao);
    const double fMulta = fator(QStringLiteral("MUL"), FTotalMulta);
    const double fJuros = fator(QStringLiteral("JUR"), FTotalJuros);
    const QDate hoje = FAgora.date();
    TLoteSQL historico(
        AliasPadrao,
        QStringLiteral(
            "insert into KOLT_ACDIV_HISTORICO (REF_DIVIDA, REF_ACORDO, DATA, VLR_INICIAL, VLR_CORRECAO, VLR_MULTA, "
            "VLR_JUROS, VLR_TOTAL, FRACAO_PAGA, VLRINICIAL_DESC, VLRCORRECAO_DESC, VLRMULTA_DESC, VLRJUROS_DESC, "
            "FRACDESC_VLINICIAL, FRACDESC_VLCORRECAO, FRACDESC_VLMULTA, FRACDESC_VLJUROS) values (:DIVIDA, :ACORDO, "
            ":DATA, :INICIAL, :CORRECAO, :MULTA, :JUROS, :TOTAL, :FRACAO, :INICIAL_DESC, :CORRECAO_DESC, "
            ":MULTA_DESC, :JUROS_DESC, :F_INICIAL, :F_CORRECAO, :F_MULTA, :F_JUROS)"));
    for (qsizetype i = 0; i < FDividas.size(); ++i) {
        // Matched by position: valores must hold one entry per debt, in the order of FDividas, as
        // GravarDividas returns it.
        const QVariantList &lidos = valores.at(i);
        // The positions follow the returning clause of GravarDividas: 0 initial, 1 fine, 2
        // interest, 3 correction, 4 total, 5 paid fraction. The insert names its columns in
        // another order, so check both when either changes.
        const double inicial = lidos.at(0).toDouble(), multa = lidos.at(1).toDouble();
        const double juros = lidos.at(2).toDouble(), correcao = lidos.at(3).toDouble();
        historico.Vincular(QStringLiteral("DIVIDA"), FDividas.at(i));
        historico.Vincular(QStringLiteral("ACORDO"), FReferencialAcordo);
        historico.Vincular(QStringLiteral("DATA"), QDateTime(hoje, QTime(0, 0)));
        // The values read are bound as they came, so a null stays null in the history; the doubles
        // above, where a null becomes 0, serve only the discount products.
        historico.Vincular(QStringLiteral("INICIAL"), lidos.at(0));
        historico.Vincular(QStringLiteral("CORRECAO"), lidos.at(3));
        historico.Vincular(QStringLiteral("MULTA"), lidos.at(1));
        historico.Vincular(QStringLiteral("JUROS"), lidos.at(2));
        historico.Vincular(QStringLiteral("TOTAL"), lidos.at(4));
        historico.Vincular(QStringLiteral("FRACAO"), lidos.at(5));
        // Multiplies by the unrounded fraction and rounds once: a third of 1000 is stored as
        // 333.3333, while the rounded 0.3333 would give 333.3.
        historico.Vincular(QStringLiteral("INICIAL_DESC"), gravaAcordo::Dinheiro(fInicial * inicial));
        historico.Vincular(QStringLiteral("CORRECAO_DESC"), gravaAcordo::Dinheiro(fCorrecao * correcao));
        historico.Vincular(QStringLiteral("MULTA_DESC"), gravaAcordo::Dinheiro(fMulta * multa));
        historico.Vincular(QStringLiteral("JUROS_DESC"), gravaAcordo::Dinheiro(fJuros * juros));
        historico.Vincular(QStringLiteral("F_INICIAL"), gravaAcordo::Dinheiro(fInicial));
        historico.Vincular(QStringLiteral("F_CORRECAO"), gravaAcordo::Dinheiro(fCorrecao));
        historico.Vincular(QStringLiteral("F_MULTA"), gravaAcordo::Dinheiro(fMulta));
        historico.Vincular(QStringLiteral("F_JUROS"), gravaAcordo::Dinheiro(fJuros));
        historico.AdicionarLinha();
    }
    historico.Executar();
}

// The debts join the agreement (D012, status 1, D022 the moment); with
// INTPREAC the prescription interruption D074 moves to now while it is at
// most five years old. A debt another agreement took since the calculation,
// or one paid, cancelled or suspended since, is refused. Gives, per debt,
// what its history row keeps: initial value, fine, interest, correction,
// total and paid fraction, as the debt stood when it joined.
//
// Each debt is linked by one update that holds only while the debt may
// still take the agreement and gives back the values: a row locked and then
// changed in one transaction costs Firebird a second version of it. A debt
// the update does not find is locked and looked at, for the refusal's
// words.
QList<QVariantList> TProcessaAcordo::GravarDividas(const QDateTime &agora)
{
    QString sql = QStringLiteral("update KOLT_LDIVIDA set D012 = :D012, D029 = 1, D022 = :D022");
    // The INTPREAC and D074 parameters exist only in this longer text, so the binding below tests
    // the same flag. A debt whose D074 is null keeps it null, because the comparison is then not
    // true.
    if (FSalvarInterrupcaoPrescricao)
        sql += QStringLiteral(", D074 = case when $$datediff(year, D074, cast(CURRENT_TIMESTAMP as timestamp))$$ <= 5 "
                              "and cast(:INTPREAC as char(1)) = 'S' then :D074 else D074 end");
    // A debt with status 1 passes only while it has no carnê: D012 at 0 or null is taken, D012 at
    // 812 is not. A null status counts as 0, open. The excluded statuses mirror
    // StatusQueAceitamAcordo, which the refusal path uses; keep the two in step.
    sql += QStringLiteral(" where D000 = :D000 and (coalesce(D029, 0) <> 1 or coalesce(D012, 0) <= 0) "
                          "and coalesce(D029, 0) not in (3, 4, 6) "
                          "returning D000, D009, D034, D035, D036, D010, D038");
    // Asked once before the loop, so that the debts of one agreement get the same answer.
    const QString interrompe = InterrompePrescricao();
    TConsulta dividas(AliasPadrao);
    dividas.Preparar(sql);
    // Runs the one prepared update for a debt and tells whether it was linked. On true the query
    // stands on the returned row, so the values have to be read before the next call.
    const auto vincular = [&](int divida) {
        dividas.Vincular(QStringLiteral("D012"), FReferencialAcordo);
        dividas.Vincular(QStringLiteral("D022"), agora);
        if (FSalvarInterrupcaoPrescricao) {
            dividas.Vincular(QStringLiteral("INTPREAC"), interrompe);
            dividas.Vincular(QStringLiteral("D074"), agora);
        }
        dividas.Vincular(QStringLiteral("D000"), divida);
        dividas.Executar();
        // Firebird gives back a row of nulls when the update found none.
        return dividas.Proximo() && !dividas.Valor(0).isNull();
    };
    QList<QVariantList> historico;
    for (const int divida : FDividas) {
        if (!vincular(divida)) {
            const TDividaTravada travada = TravarDivida(divida, gravaAcordo::StatusQueAceitamAcordo);
            // Tested apart from Motivo because status 1 is on the accepted list: the status alone
            // does not say that the debt already belongs to another agreement.
            if (travada.Existe && travada.Status == 1 && travada.Acordo > 0)
                throw EKoltErro(MotivoDividaAlterada(divida, travada.Status, travada.Acordo));
            if (!travada.Motivo.isEmpty())
                throw EKoltErro(travada.Motivo);
            // Changed and committed by another writer in between: under the
            // lock it stands still.
            if (!vincular(divida))
                throw EKoltErro(QStringLiteral("A dívida %1 não pôde ser ligada ao acordo.").arg(divida));
        }
        QVariantList valores;
        // Column 0 is D000, used only to tell whether a row was found. Columns 1 to 6 land at
        // positions 0 to 5, where GravarHistorico reads them.
        for (int k = 1; k <= 6; ++k)
            valores.append(dividas.Valor(k));
        historico.append(valores);
    }
    return historico;
}

// The processes take the agreement. Nothing is read from them first: the
// update takes their rows' lock.
void TProcessaAcordo::GravarExecucoes()
{
    // For the other carnê kinds the executions stay untouched, even if the list is filled.
    if (FTpCarne != TTipoCarne::tcExecucao && FTpCarne != TTipoCarne::tcExecDespesas)
        return;
    for (const int execucao : FExecucoes) {
        TConsulta processo(AliasPadrao);
        processo.Preparar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = :ID_CARNE, STATUS = 1 "
                                         "where ID_EXECUCAO = :ID_EXECUCAO"));
        processo.Vincular(QStringLiteral("ID_CARNE"), FReferencialAcordo);
        processo.Vincular(QStringLiteral("ID_EXECUCAO"), execucao);
        processo.Executar();
    }
    if (!Apensa())
        return;
    // The master is the execution with the lowest year, then number, then subnumber among those of
    // this carnê: of 500/2019 and 12/2021 it is 500/2019. The query finds them by the ID_CARNE
    // written in the loop above, so it cannot move ahead of it.
    TConsulta mestre(AliasPadrao);
    mestre.Preparar(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where ID_CARNE = :ID_CARNE "
                                   "order by PR_EXECUCAO_ANO, PR_EXECUCAO, PR_SUBEXECUCAO $$rows(1)$$"));
    mestre.Vincular(QStringLiteral("ID_CARNE"), FReferencialAcordo);
    const QVariant idMestre = mestre.ValorUnico();
    if (idMestre.isNull())
        return;
    // Executions still grouped under this master from before become their own masters, so one that
    // is not in this agreement does not stay attached. This has to precede the loop below; run
    // after it, it would undo the new grouping.
    TConsulta libera(AliasPadrao);
    libera.Preparar(QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO where ID_MESTRE = :MESTRE"));
    libera.Vincular(QStringLiteral("MESTRE"), idMestre);
    libera.Executar();
    // The master is in the list too and simply ends up pointing at itself.
    for (const int execucao : FExecucoes) {
        TConsulta apensa(AliasPadrao);
        apensa.Preparar(QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = :MESTRE where ID_EXECUCAO = :ID_EXECUCAO"));
        apensa.Vincular(QStringLiteral("MESTRE"), idMestre);
        apensa.Vincular(QStringLiteral("ID_EXECUCAO"), execucao);
        apensa.Executar();
    }
}

// The audit line; "Ref Parc" is the last instalment this save wrote.
QString TProcessaAcordo::GravarAuditoria()
{
    // Filtered by the main carnê. If it had no instalment, the null maximum would read as 0 in the
    // text.
    TConsulta ultima(AliasPadrao);
    ultima.Preparar(QStringLiteral("select max(REFERENCIAL) from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE"));
    ultima.Vincular(QStringLiteral("CARNE"), FReferencialAcordo);
    const int refParcela = ultima.ValorUnico().toInt();
    // The cut at 250 characters applies to the whole text, and the debts come last, so a long
    // agreement loses the end of its debt list first. The returned text is the cut one.
    const QString texto = (QStringLiteral("(") + TelaAuditoria + QStringLiteral(")") + QStringLiteral("Ref Acordo: ")
                           + QString::number(FReferencialAcordo) + QStringLiteral(" Ref Parc: ")
                           + QString::number(refParcela) + QStringLiteral(" Num Parc: ") + QString::number(FParcelas)
                           + QStringLiteral(" Vlr Total: ") + QString::number(Total(), 'f', 2)
                           + QStringLiteral(" Venc1: ") + Vencimento(1).toString(QStringLiteral("dd/MM/yyyy"))
                           + QStringLiteral(" Form Ac Exec: ") + QString::number(Formula) + QStringLiteral(" Execs: [")
                           + gravaAcordo::Juntar(FExecucoes) + QStringLiteral("]") + QStringLiteral(" Divs: [") + gravaAcordo::Juntar(FDividas)
                           + QStringLiteral("]"))
                              .left(250);
    AuditarNoPrograma(texto);
    return texto;
}

// The carnê was inserted by this save: it has no movements to replace.
void TProcessaAcordo::GravarMovimentos(int carne, const QList<TConta> &movimentos, bool mesmoZero)
{
    TLoteSQL insere(AliasPadrao, QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR, "
                                                "ORIGEM_LANCAMENTO) values (:REF, :CON, :VAL, 2)"));
    // mesmoZero decides about accounts worth zero: the main carnê and the expense carnês skip
    // them, while the carnês built from a formula's accounts keep a row for each named account.
    for (const TConta &conta : movimentos) {
        if (!mesmoZero && conta.Valor == 0)
            continue;
        insere.Vincular(QStringLiteral("REF"), carne);
        insere.Vincular(QStringLiteral("CON"), conta.Numero);
        insere.Vincular(QStringLiteral("VAL"), gravaAcordo::Dinheiro(conta.Valor));
        insere.AdicionarLinha();
    }
    insere.Executar();
}

// Inserts only the carnê row, tied to the main one by CARNE_ANTERIOR, and returns its key; the
// caller must still add instalments and movements. It needs FReferencialAcordo and FAgora set by
// GravaAcordo.
int TProcessaAcordo::GravarComplementar(int tipo, const QString &aviso, int subaviso)
{
    const int carne = gravaAcordo::NovoCarne();
    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, CARNE_ANTERIOR, TIPO_CARNE, "
                                   "AVISO, SUBAVISO, STATUS, DEVEDOR, RESPONSAVEL, DATA_CRIACAO) values (:REFERENCIAL, "
                                   ":DADOS, :ANTERIOR, :TIPO, :AVISO, :SUBAVISO, 1, :DEVEDOR, :USUARIO, :CRIACAO)"));
    insere.Vincular(QStringLiteral("REFERENCIAL"), carne);
    insere.Vincular(QStringLiteral("DADOS"), FDividas.first());
    insere.Vincular(QStringLiteral("ANTERIOR"), FReferencialAcordo);
    insere.Vincular(QStringLiteral("TIPO"), tipo);
    insere.Vincular(QStringLiteral("AVISO"), aviso.toInt());
    insere.Vincular(QStringLiteral("SUBAVISO"), subaviso);
    insere.Vincular(QStringLiteral("DEVEDOR"), Devedor);
    insere.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    insere.Vincular(QStringLiteral("CRIACAO"), FAgora);
    insere.Executar();
    return carne;
}

// Unpacks a scheme worked out beforehand; values and due dates are the scheme's own, not those of
// the agreement's instalments.
void TProcessaAcordo::ParcelarEsquema(int carne, const TEsquema &esquema, double minimo)
{
    ParcelarNovo(carne, esquema.Parcelas, esquema.Valor, esquema.Vencimento, minimo);
}

// The accounts named by a complementary carnê's list, with the values of
// the list (element k for item k, or the single value).
QList<TProcessaAcordo::TConta> TProcessaAcordo::ContasDaLista(const QString &contas, const TValor &valores) const
{
    QList<TConta> lista;
    // A list holding a null character is split by it, any other by a semicolon.
    const QChar separador = contas.contains(QChar(0)) ? QChar(0) : QLatin1Char(';');
    // Empty entries are dropped before counting, so "A;;B" puts B at position 1 and gives it the
    // second value of the vector, not the third.
    const QStringList itens = contas.split(separador, Qt::SkipEmptyParts);
    for (int k = 0; k < itens.size(); ++k) {
        const QString variavel = itens.at(k).trimmed().toUpper();
        // A name that matches no account is ignored, though it still uses up its position. The
        // name was put in upper case, so Variavel has to be stored that way to match.
        for (const TConta &conta : FContas) {
            if (conta.Variavel != variavel)
                continue;
            double valor = 0;
            // A vector gives each name its own element; a missing or null one leaves 0, and the
            // account is still listed. A single value goes whole to each name: "A;B" with 10
            // yields 10 and 10, so the carnê built from them totals 20.
            if (valores.EhVetor()) {
                if (k < int(valores.ValorVetor().size()) && !valores.ValorVetor().at(size_t(k)).EhNulo())
                    valor = valores.ValorVetor().at(size_t(k)).ParaNumero();
            } else if (!valores.EhVazio() && !valores.EhNulo()) {
                valor = valores.ParaNumero();
            }
            lista.append({conta.Numero, variavel, valor});
        }
    }
    return lista;
}

// Writes the extra carnês in a fixed order: fees, Gare, GRU, Tramitacoes, then the three that the
// formula may ask for. That order decides their SUBAVISO.
void TProcessaAcordo::GravarComplementares(const QString &aviso)
{
    // Both lists are indexed by the number of instalments less one: an agreement in 3 uses entry
    // 2. A missing entry yields a default-constructed value rather than an error.
    const TComplementar complementar = FComplementar.value(FParcelas - 1);
    const TComplementar porTipo = FComplementarPorTipo.value(FParcelas - 1);
    // Raised only when a carnê is really written, so the numbers have no gaps: with just Gare and
    // Tramitacoes on their own carnês, they get 1 and 2.
    int subaviso = 0;
    const auto esquema = [&](TFormaPagamento forma, double total, int tipo, const TEsquema &dados, double minimo,
                             const QList<TConta> &movimentos) {
        // An expense paid another way already has its movement on the main carnê; one without a
        // positive total needs no carnê.
        if (forma != TFormaPagamento::fpCarne || total <= 0)
            return;
        const int carne = GravarComplementar(tipo, aviso, ++subaviso);
        ParcelarEsquema(carne, dados, minimo);
        GravarMovimentos(carne, movimentos, false);
    };
    const auto faixaDespesas = [&](int de, int ate) {
        QList<TConta> lista;
        for (int slot = de; slot <= ate && slot < FDespesas.size(); ++slot)
            lista.append(FDespesas.at(slot));
        return lista;
    };
    esquema(HonorariosPagamento, Honorarios(), TipoCarneAcordo::Honorarios, FHonorarios, MinValorHonorarios, faixaDespesas(0, 0));
    esquema(GarePagamento, Gare(), TipoCarneAcordo::Gare, FGare, MinValorGare, faixaDespesas(1, 1));
    esquema(GRUPagamento, GRU(), TipoCarneAcordo::Gru, FGRU, MinValorGRU, faixaDespesas(2, 2));
    // Takes whatever follows slot 2. With three slots or fewer the range is empty and the carnê
    // gets no movements.
    esquema(TramitacoesPagamento, Tramitacoes(), TipoCarneAcordo::Tramitacoes, FTramitacoes, MinValorTramitacoes,
            faixaDespesas(3, int(FDespesas.size()) - 1));

    // One instalment for the sum of the accounts, due with the agreement's first instalment. Zero
    // accounts keep their movement, so the named accounts remain visible on the carnê.
    const auto umaParcela = [&](int tipo, const QList<TConta> &movimentos) {
        const int carne = GravarComplementar(tipo, aviso, ++subaviso);
        double soma = 0;
        for (const TConta &conta : movimentos)
            soma += conta.Valor;
        ParcelarNovo(carne, 1, QList<double>{soma}, QList<QDate>{Vencimento(1)}, MinValor);
        GravarMovimentos(carne, movimentos, true);
    };
    if (complementar.Cria)
        umaParcela(TipoCarneAcordo::Complementar, ContasDaLista(complementar.Contas, complementar.Valores));
    // Independent of the carnê above: the formula may ask for both, each with its own SUBAVISO.
    if (porTipo.Cria)
        umaParcela(porTipo.Tipo, ContasDaLista(porTipo.Contas, porTipo.Valores));
    if (FCriaCarneTipo) {
        double soma = 0, somaParcelas = 0;
        for (const TConta &conta : FContasValorNome)
            soma += conta.Valor;
        for (const double valor : FCarneTipoValorParc)
            somaParcelas += valor;
        const int carne = GravarComplementar(FTpCriaCarne, aviso, ++subaviso);
        // Two or more values with a positive sum become instalments of their own: 100 and 50 in an
        // agreement of 3 fall due on its first two dates. Otherwise there is a single instalment
        // for the sum of the accounts, and a lone value in the list is not used.
        if (FCarneTipoValorParc.size() >= 2 && somaParcelas > 0) {
            // Each value borrows the due date of the agreement's instalment at the same position,
            // so there cannot be more values than instalments. The error comes before Confirmar
            // and so abandons the whole agreement, not just this carnê.
            if (FCarneTipoValorParc.size() > FParcelas)
                throw EErroFaixa(QStringLiteral("A fórmula deu mais valores de parcela do carnê que parcelas do acordo."));
            // The formula's values are passed with a minimum of 0, unlike the single instalment
            // below, which goes with MinValor.
            ParcelarNovo(carne, int(FCarneTipoValorParc.size()), FCarneTipoValorParc,
                         FVencimentoParcelas.mid(0, FCarneTipoValorParc.size()), 0);
        } else {
            ParcelarNovo(carne, 1, QList<double>{soma}, QList<QDate>{Vencimento(1)}, MinValor);
        }
        // The movements come from the accounts in both cases, even when the instalments were taken
        // from the formula's own values.
        GravarMovimentos(carne, FContasValorNome, true);
    }
}
