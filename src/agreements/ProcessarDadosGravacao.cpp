// The save of the new-agreement wizard: the checks of the schedule and of
// the agreement's data, then, in one unit of work, the carnê, its
// instalments, the debts, their executions, the accounts, the audit line
// and the occurrence.

#include "ProcessarDados.h"

#include "AjudaAcordo.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesDivida.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "MathParser.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "Parcelamento.h"
#include "ProcessoOcorrencia.h"
#include "StatusDivida.h"
#include "Valor.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include <cmath>
#include <optional>

namespace processarGravacao {

// Parameters, the split into instalments and the occurrence all go under this module. The debts'
// own module is another thing, FRef.D001, and it picks the accounts.
const QString Modulo = QStringLiteral("KOLT");
const QString TituloSalvar = QStringLiteral("Salvar Acordo");
// How often GravarCarne tries to insert a carnê before it lets the database's error through.
constexpr int TentativasCarne = 12;

QVariant Parametro(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, Modulo, padrao);
}

// A check of the save that fails: told under its title, nothing written.
[[noreturn]] void Recusar(const QString &texto, const QString &titulo = QStringLiteral("Atenção"))
{
    // Control does not come back from here, so the checks call it without a return and the code
    // after them may count on the condition they tested.
    throw ERecusa(titulo, texto);
}

// A carnê without movements after the writing: the save is undone.
class ESemMovimento : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

QString Dinheiro(double valor)
{
    return ValorEmTexto(valor);
}

// What a debt's active origin instalments add up to, by part (see the
// agreement formula's preview for the tax and fee shares of the amended
// balance). comValor: only rows with a tax or a fee value.
struct TSomas
{
    // Gross sums in money. The discounts are kept apart from them, and the callers decide what to
    // take off.
    double Imposto = 0, Taxa = 0, Multa = 0, Juros = 0, Correcao = 0;
    // DescValor adds up the fixed DESCONTO of the rows. The others are the row's PORCENTAGEM of
    // each part: 10 percent on a fine of 50 gives 5 in DescMulta.
    double DescImposto = 0, DescTaxa = 0, DescValor = 0, DescCorrecao = 0, DescMulta = 0, DescJuros = 0;
    double Fracao = 1;   // 1 - D038, the part still due
};

const QString Imposto = QStringLiteral(
    "(coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.SALDO_IMPOSTO, 0) + case when coalesce(b.VALOR_IMPOSTO, 0) > 0 "
    "or coalesce(b.VALOR_TAXA, 0) > 0 then floor((coalesce(b.SALDO_ADITADO, 0) * coalesce(b.VALOR_IMPOSTO, 0) "
    "/ (coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)) * 100 + 0.5) / 100) else 0 end)");
// The fee share of SALDO_ADITADO is the balance less the very expression used for the tax share,
// so the two shares add up to the whole balance. With a tax of 75, a fee of 25 and a balance of 40
// they are 30 and 10. The case keeps the division away from rows where both values are zero.
// Change both expressions together.
const QString Taxa = QStringLiteral(
    "(coalesce(b.VALOR_TAXA, 0) + coalesce(b.SALDO_TAXA, 0) + case when coalesce(b.VALOR_IMPOSTO, 0) > 0 "
    "or coalesce(b.VALOR_TAXA, 0) > 0 then coalesce(b.SALDO_ADITADO, 0) - floor((coalesce(b.SALDO_ADITADO, 0) "
    "* coalesce(b.VALOR_IMPOSTO, 0) / (coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)) * 100 + 0.5) "
    "/ 100) else 0 end)");

// Grouping by D038 means that a debt without matching rows gives an empty list instead of a row of
// zeros, so the callers' loops simply add nothing for it. Null columns count as 0.
QList<TSomas> SomasDivida(int divida, bool comValor)
{
    // The reading loop below takes the columns by position, 0 to 11. A column added or moved here
    // has to be moved there as well.
    const QString sql =
        QStringLiteral("select sum(%1), sum(%2), sum(coalesce(b.MULTA, 0)), sum(coalesce(b.JUROS, 0)), "
                       "sum(coalesce(b.CORRECAO, 0)), sum(%1 * coalesce(b.PORCENTAGEM, 0) / 100), "
                       "sum(%2 * coalesce(b.PORCENTAGEM, 0) / 100), sum(coalesce(b.DESCONTO, 0)), "
                       "sum(coalesce(b.CORRECAO, 0) * coalesce(b.PORCENTAGEM, 0) / 100), "
                       "sum(coalesce(b.MULTA, 0) * coalesce(b.PORCENTAGEM, 0) / 100), "
                       "sum(coalesce(b.JUROS, 0) * coalesce(b.PORCENTAGEM, 0) / 100), coalesce(a.D038, 0) "
                       "from KOLT_DETALHE b join KOLT_LDIVIDA a on (a.D000 = b.REF_LDIVIDA) "
                       "where b.REF_LDIVIDA = :DIVIDA and b.STATUS = 0 %3 group by a.D038")
            .arg(Imposto, Taxa,
                 comValor ? QStringLiteral("and (coalesce(b.VALOR_IMPOSTO, 0) > 0 or coalesce(b.VALOR_TAXA, 0) > 0)")
                          : QString());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Executar();
    QList<TSomas> somas;
    while (consulta.Proximo()) {
        auto v = [&](int c) { return consulta.Valor(c).toDouble(); };
        TSomas s;
        s.Imposto = v(0);
        s.Taxa = v(1);
        s.Multa = v(2);
        s.Juros = v(3);
        s.Correcao = v(4);
        s.DescImposto = v(5);
        s.DescTaxa = v(6);
        s.DescValor = v(7);
        s.DescCorrecao = v(8);
        s.DescMulta = v(9);
        s.DescJuros = v(10);
        // D038 is the fraction already settled: with 0.25 the callers count 0.75 of each sum.
        s.Fracao = 1 - v(11);
        somas.append(s);
    }
    return somas;
}

// GravarMovimento only adds rows and never merges them, so this runs before a carnê's accounts are
// written. Without it, rows already there would be counted on top of the new ones.
void LimparMovimentos(int carne)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_MOVIMENTOS where REFERENCIAL_CARNE = :REF"),
                {{QStringLiteral("REF"), carne}});
}

// Values are kept to four decimals. Two calls for the same account leave two rows.
void GravarMovimento(int carne, int conta, double valor)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR, ORIGEM_LANCAMENTO) "
                               "values (:REF, :CON, :VAL, 2)"),
                {{QStringLiteral("REF"), carne}, {QStringLiteral("CON"), conta}, {QStringLiteral("VAL"), RoundDec(valor, 4)}});
}

// Every written carnê has a movement.
bool TodosComMovimento(const QList<int> &carnes)
{
    for (const int carne : carnes) {
        const int movimentos =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from KOLT_MOVIMENTOS where REFERENCIAL_CARNE = :REF"),
                          {{QStringLiteral("REF"), carne}})
                .toInt();
        if (movimentos <= 0)
            return false;
    }
    // An empty list fails too, so a save that wrote no carnê cannot pass for a complete one.
    return !carnes.isEmpty();
}

// The base account of a module's tax parts.
int BaseContas(const QString &modulo)
{
    // The result is the first of four accounts in a row, for principal, correction, fine and
    // interest: IPTU uses 1 to 4, PONF 5 to 8, BLQ 9 to 12 and WEXL 26 to 29. GravarContasFixas
    // counts up from it.
    if (modulo == u"IPTU")
        return 1;
    if (modulo == u"PONF")
        return 5;
    if (modulo == u"BLQ")
        return 9;
    if (modulo == u"WEXL")
        return 26;
    // Any other module uses 13 to 16, just below the fee accounts 17 to 20 that are shared by all
    // modules.
    return 13;
}

// A formula variable as a number; an empty or unreadable one is 0.
double Numero(const TValor &valor)
{
    if (valor.EhVazio() || valor.EhNulo())
        return 0;
    try {
        return valor.ParaNumero();
    } catch (const std::exception &) {
        return 0;
    }
}

bool Preenchido(const TValor &valor)
{
    // Text made only of blanks counts as not filled, so a formula that leaves "  " in an account
    // list asks for no complementary carnê.
    return !valor.EhVazio() && !valor.EhNulo() && !(valor.EhTexto() && valor.ValorTexto().trimmed().isEmpty());
}

QStringList ItensLista(const QString &texto)
{
    QStringList itens;
    // Items may be parted by a semicolon, a comma or a null character. " a1; b2,," gives A1 and
    // B2; the upper case matches the names read from the account plan.
    for (const QString &item : texto.split(QRegularExpression(QStringLiteral("[;,\\x{0}]")), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            itens.append(item.trimmed().toUpper());
    return itens;
}

} // namespace processarGravacao

// ---- The checks before the writing

TConferenciaAcordo TProcessarDados::ConferirGravacao()
{
    TConferenciaAcordo conferencia;
    if (FSimulacao)
        return conferencia;
    // A redo already runs inside the transaction its caller opened, so this check is made only
    // when there is none of that kind.
    if (!FRefazer)
        ValidarTransacao();
    // The checks fill conferencia as they go and end in one of three ways: true, false when the
    // clerk has to look at the schedule again, or a thrown refusal.
    conferencia.Pronta = ConferirAntesDeGravar(conferencia);
    return conferencia;
}

bool TProcessarDados::Salvar(const TConferenciaAcordo &conferencia)
{
    using namespace processarGravacao;
    // Tested again here, so that no question is asked and nothing is written for an agreement that
    // did not pass ConferirGravacao.
    if (FSimulacao || !conferencia.Pronta)
        return false;
    // Open payoff guides: cancelled inside the agreement's unit of work.
    FCancelarGuias = false;
    // The first debt with an open guide is enough: the question covers all the chosen debts and is
    // asked once. Only the answer is kept here; the cancelling waits for Gravar, where a failed
    // save undoes it too. The flag is reset first, so a yes given in an earlier attempt does not
    // carry over.
    for (const QString &divida : std::as_const(FListadeDividas))
        if (ExisteGuiaQuitacao(divida.toInt())) {
            if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"),
                                     QStringLiteral("Esse Processo Cancelará todas as Guias de Quitação Referentes as "
                                                    "Dívidas Selecionadas\r\nDeseja Continuar?")))
                return false;
            FCancelarGuias = true;
            break;
        }
    // When a handler runs, Gravar's unit of work has already been left without its confirmation.
    // ESemMovimento derives from EKoltErro, so it has to be caught before it to get its own text.
    try {
        Gravar(conferencia.Parcelas, conferencia.Modificadas);
    } catch (const ESemMovimento &) {
        Recusar(QStringLiteral("Erro ao processar acordo, não foi encontrado movimento para um ou mais carnês!"),
                TituloSalvar);
    } catch (const EAbortado &) {
        throw;
    } catch (const EKoltErro &erro) {
        // A lost connection goes on as it is instead of becoming a refusal, since correcting the
        // data and saving again would not help.
        if (ConexaoPerdida(erro))
            throw;
        Recusar(QStringLiteral("Ocorreu um erro ao realizar o acordo!") + QStringLiteral("\r\n") + erro.Mensagem(),
                TituloSalvar);
    }
    // Reached only after a successful save. A failed one leaves the state as it was, so the clerk
    // can try again.
    FAlterado = false;
    FTotalAcordo = 0;
    return true;
}

bool TProcessarDados::ProcessoOpcionalMalPreenchido() const
{
    // The same case that ConferirAntesDeGravar refuses: "/2024" gives true, while "12/2024" and an
    // empty process give false.
    return FProcessoObrigatorio == 2 && Processo.trimmed().startsWith(u'/');
}

bool TProcessarDados::ConferirAntesDeGravar(TConferenciaAcordo &conferencia)
{
    // These are references, so the texts and the count land in the caller's object at once, and
    // may be partly filled when the method returns false or throws.
    int &parcelas = conferencia.Parcelas;
    QString &confirmacao = conferencia.Pergunta;
    QString &modificadas = conferencia.Modificadas;
    using namespace processarGravacao;
    const int dias1Par = Parametro(QStringLiteral("DIAS1PAR"), QStringLiteral("0")).toInt();
    TVencimentosAcordo &v = *FVencimentos;
    // A null minimum means there is none; it becomes 0 here, which a total of zero or more always
    // meets.
    const double minAcordo = NumeroOuZero(FMinAcordo);

    // With neither a schedule nor a formula, a total under the minimum gets this more exact
    // message before the general one about the number of instalments further down.
    if (v.Quantidade() == 0 && !(FUsarFormula && FFormula > 0) && FTotalCarne < minAcordo) {
        Recusar(QStringLiteral("Valor do acordo menor do que Valor mínimo permitido no Parâmetro MinAcord."));
    }

    // Edited values.
    if (FRegras.AlteraValor && v.Quantidade() > 0) {
        // Kept counting from 1, because drawing the question may be followed by a return to this
        // row, which IrPara takes counting from 0.
        const int atual = FTabelaVencimentos.Linha() + 1;
        // Both values are rounded to cents, so 100.001 against 100.00 is not listed as an edit.
        // The widths of 8, 16 and 12 line the figures up under the heading added below.
        for (const TParcelaVencimento &p : v.Parcelas())
            if (RoundDec(p.Valor, 2) != RoundDec(p.ValorOriginal, 2))
                modificadas += QStringLiteral("\r\n") + QString::asprintf("%-8d", p.Parcela) +
                               Dinheiro(p.ValorOriginal).rightJustified(16) + Dinheiro(p.Valor).rightJustified(12);
        // Comparing the totals as text with two decimals keeps the tiny remainders of
        // floating-point sums from showing up as a difference: 299.9999999 and 300 both read
        // "300.00".
        const QString atualTexto = QString::number(v.SomaValores(), 'f', 2);
        const QString originalTexto = QString::number(v.SomaOriginais(), 'f', 2);
        // A changed total only produces a notice and does not stop the save. With
        // TipoAlteracaoParcela 2 the edits are listed without that notice.
        if (FRegras.TipoAlteracaoParcela != 2 && atualTexto != originalTexto) {
            conferencia.Aviso = QStringLiteral("Valor Total Atual é diferente do Valor Total Original:\r  Total Atual    : ") +
                                atualTexto + QStringLiteral("\r") + QStringLiteral("  Total Original : ") + originalTexto;
            modificadas = QStringLiteral("Parcelas Modificadas:\r\nParcela | Valor Original | Valor Atual") + modificadas;
        } else if (!modificadas.isEmpty()) {
            modificadas = QStringLiteral("Parcelas Modificadas:\r\nParcela | Valor Original | Valor Atual") + modificadas;
        }
        const double ultima = v.Parcelas().last().Valor;
        // Only the last instalment is held against the minimum here. With a minimum of 50, an
        // FValorAcordMin of 1 and a last value of 30, the question is asked unless the table
        // stands on its first row.
        if (ultima < FValorParMin && !(atual == 1 && ultima > FValorAcordMin)) {
            const bool regenera = Dialogos().Pergunta(
                QStringLiteral("Atenção"),
                QStringLiteral("Existe(m) parcela(s) onde o valor é menor que o mínimo:\r  (R$ ") +
                    QString::number(FValorParMin, 'f', 2) + QStringLiteral(")") + QStringLiteral("\r") +
                    QStringLiteral("Gerar o parcelamento restante conforme o mínimo?"));
            if (regenera) {
                FPrevia.Primeiro();
                const double total = FPrevia.Valor(QStringLiteral("Valor")).toDouble();
                v.RegenerarPeloMinimo(total);
            } else if (atual >= 1 && atual <= FTabelaVencimentos.Quantidade()) {
                FTabelaVencimentos.IrPara(atual - 1);
            }
            // Both answers end the attempt. A regenerated schedule is new to the clerk, and a kept
            // one still has the low value, so the save has to be started again from the checks.
            return false;
        }
    }

    // The first due date.
    if (v.Quantidade() > 0) {
        // The server's date is used, so the clock of the workstation has no say in the limit.
        const QDate hoje = ServerToday();
        const QDate primeira = v.Parcelas().first().Vencimento;
        const QDate ultimoDia = UltimoDiadoMes(hoje);
        // Here the module's default keeps the first due date in the month.
        const bool noMes = Parametro(QStringLiteral("PRVMMSSE"), QStringLiteral("N")).toString().trimmed() == u"N";
        // Say today is 10 May. Kept in the month, a first date of 5 June is limited to 31 May when
        // DIAS1PAR is 30, and to 15 May when it is 5. A date inside the month still falls under
        // the second test: 25 May with DIAS1PAR 5 is limited to 15 May. There, a DIAS1PAR of 0
        // sets no limit.
        std::optional<QDate> limite;
        if (noMes && primeira > ultimoDia)
            limite = qMin(hoje.addDays(dias1Par), ultimoDia);
        else if (dias1Par > 0 && primeira > hoje.addDays(dias1Par))
            limite = hoje.addDays(dias1Par);
        // The schedule is corrected before the refusal is thrown, so the clerk finds the allowed
        // date in place when saving again.
        if (limite) {
            v.CorrigirPrimeiroVencimento(*limite);
            Recusar(QStringLiteral("A data de vencimento da primeira parcela não pode ser maior que ") +
                    limite->toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("!"));
        }
    }

    // This comes after the edits and the first date have passed, so it judges the schedule that
    // will be written. The total it may change is the one Gravar later reads through TotalDoCarne.
    ConferirParcelas();

    // The process: a number, "/" and a four-digit year.
    confirmacao = QStringLiteral("Confirma parcelamento em ");
    // The member itself is trimmed, because Gravar writes it to the carnê and to the occurrence.
    Processo = Processo.trimmed();
    const int barra = Processo.indexOf(u'/');
    // A position above 0 means there is something before the slash, and that part is not looked at
    // further. "1234/2024" passes; "1234" and "1234/24" are refused. So is "12/3/2024", whose text
    // after the first slash is too long for a year.
    if (!Processo.isEmpty() && barra != 0) {
        const QString ano = barra < 0 ? QString() : Processo.mid(barra + 1);
        // toInt accepts a sign, so "-202" would pass as four characters and as a year of QDate;
        // the digit test is what stops it. "0000" fails because QDate has no year 0.
        const bool anoValido = ano.size() == 4 && QDate(ano.toInt(), 1, 1).isValid() &&
                               std::all_of(ano.cbegin(), ano.cend(), [](QChar c) { return c.isDigit(); });
        if (barra < 0 || !anoValido)
            Recusar(QStringLiteral("Ano do Processo não preeenchido ou inválido!"));
    } else if (FProcessoObrigatorio == 2) {
        if (Processo.isEmpty()) {
            // An empty optional process is let through, but the question the clerk confirms says
            // so.
            confirmacao = QStringLiteral("Confirma acordo com processo não preenchido e parcelamento em ");
        } else {
            // The window offers to go on without it (ProcessoOpcionalMalPreenchido).
            Recusar(QStringLiteral("Ano do Processo não preeenchido ou inválido!"));
        }
    } else if (FProcessoObrigatorio == 0) {
        // 0 makes the process compulsory. With 1 the field is disabled, and an empty process
        // passes without remark.
        Recusar(QStringLiteral("O processo deve ser preenchido!!!"));
    }

    // The test is on the name. When FBloqueioRespTermo is 0 the agreement may go without a
    // responsible person.
    if (NomeResponsavel.trimmed().isEmpty() && FBloqueioRespTermo > 0)
        Recusar(QStringLiteral("O responsável não foi preenchido"));

    // The number comes from the row the preview stands on. With no row it is 0, which is refused
    // below.
    parcelas = FPrevia.Quantidade() > 0 && !FPrevia.Fim() ? FPrevia.Valor(QStringLiteral("Parcelas")).toInt() : 0;
    // A reference debt with D016 "S" has no limit here. For the others NPARC_EE holds unless the
    // carnê type brings its own: with NPARC_EE 12 and a MAX_PARC of 24, 18 instalments pass only
    // if the type has USAR_PARAMETROS "S".
    if (FRef.D016 != u"S") {
        int limite = Parametro(QStringLiteral("NPARC_EE"), QStringLiteral("1")).toInt();
        // Localizar has to come before the two reads, which take their values from the row it
        // finds.
        if (FTipoCarne > 0 && FTiposCarne.Localizar(QStringLiteral("REFERENCIAL"), FTipoCarne) &&
            FTiposCarne.Valor(QStringLiteral("USAR_PARAMETROS")).toString().trimmed() == u"S")
            limite = FTiposCarne.Valor(QStringLiteral("MAX_PARC")).toInt();
        if (parcelas > limite)
            Recusar(QStringLiteral("O número de parcelas não pode ultrapassar o permitido em parâmetro! ( %1 )").arg(limite));
    }
    // Gravar takes the first and last elements of the schedule without asking whether there are
    // any, so an empty one must be stopped here.
    if (parcelas == 0 || v.Quantidade() == 0)
        Recusar(QStringLiteral("Numero de Parcelas Inválidas Para Fazer Acordo!"));
    confirmacao += QString::number(v.Quantidade()) + (parcelas == 1 ? QStringLiteral(" parcela?") : QStringLiteral(" parcelas?"));
    return true;
}

// ---- The writing

namespace processarGravacao {

// The carnê row: a new key from the generator and a new notice number,
// drawn under the notice column's lock in this unit of work, for each
// attempt; each attempt is a nested unit, so a refused insert leaves the
// transaction sound. After the last refused attempt the error goes on.
struct TCarneNovo
{
    // The D000 of the first chosen debt, for the main carnê and the complementary ones alike.
    // Gravar finds the carnês by it when it writes the formula codes.
    int Dados = 0;
    int Devedor = 0;
    int Tipo = 1;
    // For a complementary carnê, the main one it belongs to; 0 is written as null.
    int Anterior = 0;
    QString Processo, Termo;
    int Responsavel = 0;
    // Null when the amount comes from a formula, and always null in complementary carnês.
    QVariant Deducao, Total, Desconto;
};

// Returns the new REFERENCIAL and adds it to carnes, the list by which Gravar later writes the
// formula codes and checks the movements. The loop has no end condition of its own: it stops by
// the break or by the error thrown on.
int GravarCarne(const TCarneNovo &c, QList<int> &carnes)
{
    int referencial = 0;
    for (int tentativa = 1;; ++tentativa) {
        referencial = int(getGeneratorValor(QStringLiteral("KOLT_CARNES_1"), 1));
        try {
            TTransacao unidade(AliasPadrao);
            const int aviso =
                ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_CARNES"), QStringLiteral("AVISO"), QString());
            // The VENCIMENTO written here is today's date on the server; the due dates of the
            // schedule go to Parcelar. COMPETENCIA fills both COMPETENCIA and COMPETENCIA_BASE.
            ExecutarSQL(
                AliasPadrao,
                QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, VENCIMENTO, TIPO_CARNE, STATUS, "
                               "AVISO, DEVEDOR, PROCESSO, TERMO, RESPONSAVEL_CARNE, COMPETENCIA, COMPETENCIA_BASE, "
                               "CARNE_ANTERIOR, DEDUCAO, TOTAL, DESCONTO) values (:REFERENCIAL, :DADOS, :VENCIMENTO, "
                               ":TIPO, 1, :AVISO, :DEVEDOR, :PROCESSO, :TERMO, :RESPONSAVEL, :COMPETENCIA, "
                               ":COMPETENCIA, :ANTERIOR, :DEDUCAO, :TOTAL, :DESCONTO)"),
                {{QStringLiteral("REFERENCIAL"), referencial},
                 {QStringLiteral("DADOS"), c.Dados},
                 {QStringLiteral("VENCIMENTO"), QDateTime(ServerToday(), QTime(0, 0))},
                 {QStringLiteral("TIPO"), c.Tipo},
                 {QStringLiteral("AVISO"), aviso},
                 {QStringLiteral("DEVEDOR"), c.Devedor},
                 {QStringLiteral("PROCESSO"), TextoOuNulo(c.Processo)},
                 {QStringLiteral("TERMO"), TextoOuNulo(c.Termo)},
                 {QStringLiteral("RESPONSAVEL"), c.Responsavel > 0 ? QVariant(c.Responsavel) : QVariant(QMetaType::fromType<int>())},
                 {QStringLiteral("COMPETENCIA"), TextoOuNulo(Info.Competencia)},
                 {QStringLiteral("ANTERIOR"), c.Anterior > 0 ? QVariant(c.Anterior) : QVariant(QMetaType::fromType<int>())},
                 {QStringLiteral("DEDUCAO"), c.Deducao},
                 {QStringLiteral("TOTAL"), c.Total},
                 {QStringLiteral("DESCONTO"), c.Desconto}});
            unidade.Confirmar();
            break;
        } catch (const EBancoDados &) {
            // Attempts 1 to 11 go round again and the twelfth passes its error on. Errors other
            // than database ones leave at the first attempt.
            if (tentativa >= TentativasCarne)
                throw;
        }
    }
    // Added only once the insert is confirmed, so the key of a refused attempt never reaches the
    // later steps.
    carnes.append(referencial);
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_CADIV"),
                            QStringLiteral("Inseriu registro nº: %1 (Cadastro de Dívida Ativa/Acordos)").arg(referencial));
    return referencial;
}

} // namespace processarGravacao

void TProcessarDados::Gravar(int parcelas, const QString &modificadas)
{
    using namespace processarGravacao;
    // Read once, so each step below works on the same debts in the same order.
    const QList<TSelecionada> selecionadas = LinhasSelecionadas();
    if (selecionadas.isEmpty())
        throw EKoltErro(QStringLiteral("Nenhuma dívida escolhida."));
    // Both are needed: the choice to use a formula and a formula code. This decides the carnê's
    // totals, the way the accounts are written and the codes stored.
    const bool comFormula = FUsarFormula && FFormula > 0;
    TVencimentosAcordo &v = *FVencimentos;
    const QDate hoje = ServerToday();

    // A nested unit inside the caller's transaction in a redo: undone alone
    // when it fails, so the clerk may correct and save again.
    TTransacao transacao(AliasPadrao);

    // The debts are locked before they are read: a second save over the
    // same debt waits for this one and then finds it no longer open.
    QList<QVariant> datasD074;
    for (const TSelecionada &divida : selecionadas) {
        const TDividaTravada travada = TravarDivida(divida.Divida, {0}, {QStringLiteral("D074")});
        // One debt that can't be taken undoes the whole save; there is no agreement over the rest.
        if (!travada.Motivo.isEmpty())
            throw EKoltErro(travada.Motivo + QStringLiteral(" Nenhum acordo foi gravado."));
        // Kept in the order of selecionadas, since the update loop below pairs the two lists by
        // index.
        datasD074.append(travada.Valores.at(0));
    }
    // Done after the locks and inside the unit of work, so the guides come back if a later step
    // fails.
    if (FCancelarGuias)
        for (const TSelecionada &divida : selecionadas)
            CancelaGuiaDivida(divida.Divida);

    QList<int> carnes;
    TCarneNovo dados;
    dados.Dados = selecionadas.first().Divida;
    dados.Devedor = FRef.D011;
    // Type 20 and a missing type are written as type 1.
    dados.Tipo = FTipoCarne == 20 || FTipoCarne <= 0 ? 1 : FTipoCarne;
    dados.Processo = Processo;
    dados.Termo = Termo;
    dados.Responsavel = Responsavel;
    dados.Deducao = FDesconto;
    // With a formula, the total and the discount stay null on the carnê.
    dados.Total = comFormula ? QVariant(QMetaType::fromType<double>()) : TotalDoCarne();
    dados.Desconto = comFormula ? QVariant(QMetaType::fromType<double>()) : QVariant(FDescontoCarne);
    // The carnê comes first because the instalments, debts, executions and movements all point to
    // its number.
    const int carne = GravarCarne(dados, carnes);

    // The split: the schedule's rows, its dates, and the total, the
    // formula's values or the edited values.
    const int linhas = v.Quantidade();
    QList<QDate> datas;
    QList<double> valoresEditados;
    for (const TParcelaVencimento &p : v.Parcelas()) {
        datas.append(p.Vencimento);
        valoresEditados.append(p.Valor);
    }
    // The sources of the amount, the later ones replacing the earlier: the preview's total to be
    // split, the formula's values for this number of instalments, then the clerk's values. The
    // formula's list counts from 0, so 6 instalments are in slot 5; value() gives an empty slot
    // when the list is too short, and the total stands.
    TValoresParcelamento valor = FPrevia.Valor(QStringLiteral("Total")).toDouble();
    if (!FListaValor.value(linhas - 1).isEmpty())
        valor = FListaValor.value(linhas - 1);
    if (FRegras.AlteraValor && (RoundDec(v.Parcelas().last().Valor, 2) != RoundDec(v.Parcelas().last().ValorOriginal, 2) ||
                                v.SomaValores() != v.SomaOriginais()))
        valor = valoresEditados;
    const TParametrosPagamentos acordo = TParametrosPagamentos::Ler();
    // RestoNaPrimeira applies to this carnê only; the complementary ones pass false.
    Parcelar(Modulo, carne, linhas, FRef.D011, valor, datas, 0, 0, acordo.RestoNaPrimeira, false);

    // The debts join the agreement.
    const bool intPreAc = acordo.InterrompePrescricaoNoAcordo();
    for (int i = 0; i < selecionadas.size(); ++i) {
        const TSelecionada &divida = selecionadas.at(i);
        const QVariant d074 = datasD074.at(i);
        QVariant novaD074 = d074;
        // The gap is counted in calendar years, not days. In 2024 a D074 of December 2019 (5)
        // becomes today, while one of December 2018 (6) stays. A null stays null, and without the
        // parameter no date changes.
        if (!ValorNulo(d074) && hoje.year() - d074.toDateTime().date().year() <= 5 && intPreAc)
            novaD074 = QDateTime(hoje, QTime(0, 0));
        // D012 and D029 must be written before the query for covered executions below, which
        // counts the debts by these columns.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_LDIVIDA set D012 = :CARNE, D029 = 1, D022 = :HOJE, D074 = :D074 "
                                   "where D000 = :D000"),
                    {{QStringLiteral("CARNE"), carne},
                     {QStringLiteral("HOJE"), QDateTime(hoje, QTime(0, 0))},
                     {QStringLiteral("D074"), novaD074},
                     {QStringLiteral("D000"), divida.Divida}});
        // Debts of one execution share this update. After the first, the condition on ID_CARNE
        // finds nothing left to change.
        if (FDiviExec != u"N" && divida.Execucao > 0)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = :CARNE where ID_EXECUCAO = :EXECUCAO "
                                       "and (ID_CARNE is null or ID_CARNE <> :CARNE)"),
                        {{QStringLiteral("CARNE"), carne}, {QStringLiteral("EXECUCAO"), divida.Execucao}});
    }

    // The formula may add complementary carnês to the list, so the codes and the movement check
    // have to come after this step.
    if (comFormula)
        GravarContasFormula(carne, parcelas, selecionadas, datas, carnes);
    else
        GravarContasFixas(carne, selecionadas);

    // The formula codes, on this save's carnês only.
    for (const TSelecionada &divida : selecionadas) {
        if (divida.FormulaAtualizacao == -1)
            continue;
        // The SQL text and its values hang on the same test, so FORMULA is bound only when the
        // statement names it.
        for (const int c : std::as_const(carnes))
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_CARNES set FORM_ATUAL_DIV = :D054%1 where REFERENCIAL_DADOS = :D000 "
                                       "and REFERENCIAL = :CARNE")
                            .arg(comFormula ? QStringLiteral(", FORM_AC_DIV = :FORMULA") : QString()),
                        comFormula ? TValoresSQL{{QStringLiteral("D054"), divida.FormulaAtualizacao},
                                                 {QStringLiteral("FORMULA"), FFormula},
                                                 {QStringLiteral("D000"), divida.Divida},
                                                 {QStringLiteral("CARNE"), c}}
                                   : TValoresSQL{{QStringLiteral("D054"), divida.FormulaAtualizacao},
                                                 {QStringLiteral("D000"), divida.Divida},
                                                 {QStringLiteral("CARNE"), c}});
    }

    // The audit line and the occurrence.
    const int ultimaParcela =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(REFERENCIAL) from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE"),
                      {{QStringLiteral("CARNE"), carne}})
            .toInt();
    QStringList execucoes, dividas;
    for (const TSelecionada &divida : selecionadas) {
        // A debt without an execution leaves an empty place, so the two lists pair by position:
        // Execs [55,,60] with Divs [1,2,3] says that debt 2 has none.
        execucoes.append(divida.Execucao > 0 ? QString::number(divida.Execucao) : QString());
        dividas.append(QString::number(divida.Divida));
    }
    // The cut to 250 applies to the whole line, and the debts stand last, so a long selection
    // loses its tail there. The edited instalments are added only to the occurrence, after the
    // cut.
    const QString auditoria =
        (QStringLiteral("(Dívida)Ref Acordo: ") + QString::number(carne) + QStringLiteral(" Ref Parc: ") +
         QString::number(ultimaParcela) + QStringLiteral(" Num Parc: ") + QString::number(parcelas) +
         QStringLiteral(" Vlr Total: ") + QString::number(FTotalAcordo, 'f', 2) + QStringLiteral(" Venc1: ") +
         datas.first().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Form Ac Div: ") +
         (comFormula ? QString::number(FFormula) : QString()) + QStringLiteral(" Execs: [") +
         execucoes.join(QLatin1Char(',')) + QStringLiteral("]") + QStringLiteral(" Divs: [") +
         dividas.join(QLatin1Char(',')) + QStringLiteral("]"))
            .left(250);
    AuditarNoPrograma(auditoria);
    GravaProc(Modulo, carne, 115, Processo, ServerNow(), auditoria + QStringLiteral("\r\n") + modificadas, true, 0, 0,
              false, nullptr);

    // Executions the agreement now covers whole go from 0 to 1.
    const QList<int> cobertas = InteirosSQL(
        AliasPadrao,
        QStringLiteral("select distinct a.ID_EXECUCAO from KOLT_LDIVIDA a where a.D012 = :CARNE and a.ID_EXECUCAO > 0 "
                       "and (select count(1) from KOLT_LDIVIDA b where b.ID_EXECUCAO = a.ID_EXECUCAO and b.D029 = 0) = 0 "
                       "and (select count(1) from KOLT_LDIVIDA b where b.ID_EXECUCAO = a.ID_EXECUCAO and b.D029 = 1) > 0"),
        {{QStringLiteral("CARNE"), carne}});
    // An execution with debts 10 and 11 is missing from this list while debt 11 is still at D029 =
    // 0. The condition on STATUS leaves executions in any other state as they are.
    for (const int execucao : cobertas)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set STATUS = 1 where STATUS = 0 and ID_EXECUCAO = :EXECUCAO"),
                    {{QStringLiteral("EXECUCAO"), execucao}});

    // The last step before the confirmation, once both ways of writing accounts are done. Throwing
    // here undoes everything above, and Salvar turns it into the message for the clerk.
    if (!TodosComMovimento(carnes))
        throw ESemMovimento(QStringLiteral("Carnê sem movimento."));
    transacao.Confirmar();
    // Set only after the confirmation, so a failed save never shows the number of a carnê that was
    // undone.
    FCarneGravado = carne;
}

// Splits each debt into a tax side and a fee side by their weights, adds the sides up over all the
// debts and writes them to fixed accounts. With a tax of 80, a fee of 20, a fine of 10, no
// discounts and nothing settled, r is 0.2: principal goes 80 to the tax and 20 to the fee, the
// fine 8 and 2.
void TProcessarDados::GravarContasFixas(int carne, const QList<TSelecionada> &selecionadas)
{
    using namespace processarGravacao;
    const bool wexl = FRef.D001 == u"WEXL";
    // Places 1 to 4 hold the tax side's principal, correction, fine and interest; 5 to 8 hold the
    // same for the fee side. Place 0 is not used.
    double a[9] = {0};
    double fundo = 0;
    for (const TSelecionada &divida : selecionadas) {
        for (const TSomas &s : SomasDivida(divida.Divida, false)) {
            const double f = s.Fracao;
            // With neither tax nor fee there is nothing to divide by. r is then 1, which sends the
            // correction, fine and interest wholly to the fee side.
            const double r = s.Imposto + s.Taxa == 0 ? 1 : s.Taxa / (s.Imposto + s.Taxa);
            const double t = (s.Imposto + s.Taxa - (s.DescImposto + s.DescValor)) * f;
            double p = (s.Imposto - (s.DescImposto + s.DescValor) * (1 - r)) * f;
            double c = (s.Correcao - s.DescCorrecao) * (1 - r) * f;
            double m = (s.Multa - s.DescMulta) * (1 - r) * f;
            double j = (s.Juros - s.DescJuros) * (1 - r) * f;
            // The fee parts are what is left of the whole after the tax
            // part, taken before the traffic-safety fund's share.
            a[5] += t - p;
            a[6] += (s.Correcao - s.DescCorrecao) * f - c;
            a[7] += (s.Multa - s.DescMulta) * f - m;
            a[8] += (s.Juros - s.DescJuros) * f - j;
            if (wexl)
                for (double *parte : {&p, &c, &m, &j}) {
                    // The fund takes 5 percent of each tax part, rounded to cents, and the part
                    // keeps the rest, so nothing is lost: 80 becomes 4 and 76. The fee sides were
                    // added before this and are not touched.
                    const double cota = RoundDec(*parte * 0.05, 2);
                    fundo += cota;
                    *parte -= cota;
                }
            a[1] += p;
            a[2] += c;
            a[3] += m;
            a[4] += j;
        }
    }
    LimparMovimentos(carne);
    const int base = BaseContas(FRef.D001);
    for (int k = 1; k <= 8; ++k) {
        // Rounded once, after all the debts are added, so the cents of each debt don't pile up.
        // Places 1 to 4 go to the module's own accounts and 5 to 8 to accounts 17 to 20: for PONF,
        // place 2 is account 6 and place 5 is account 17. Accounts at zero get no row.
        const double valor = RoundDec(a[k], 2);
        if (valor != 0)
            GravarMovimento(carne, k <= 4 ? base + k - 1 : k + 12, valor);
    }
    // Account 30 follows WEXL's own 26 to 29, and only that module fills it.
    if (fundo > 0)
        GravarMovimento(carne, 30, fundo);
}

// Feeds the debts' sums to the agreement formula and reads the accounts from its variables. The
// order matters: the history rows use the formula's results, the first complementary carnê then
// takes accounts out of the variables, and the main carnê gets what is left. Carnês made on the
// way are added to carnes for Gravar's final check.
void TProcessarDados::GravarContasFormula(int carne, int parcelas, const QList<TSelecionada> &selecionadas,
                                          const QList<QDate> &datas, QList<int> &carnes)
{
    using namespace processarGravacao;
    // Ties a formula variable to the account its value is posted to.
    struct TConta { QString Variavel; int Conta = 0; };
    QList<TConta> plano;
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select VARIAVEL, CONTA from ZEQ_PLANO_CONTAS where MODULO = 'KOLT'"));
        consulta.Executar();
        while (consulta.Proximo()) {
            // Upper case and trimmed, so the names match what contaDe and ItensLista look for.
            const QString variavel = consulta.Valor(0).toString().trimmed().toUpper();
            if (!variavel.isEmpty())
                plano.append({variavel, consulta.Valor(1).toInt()});
        }
    }
    auto contaDe = [&](const QString &variavel) {
        for (const TConta &c : plano)
            if (c.Variavel == variavel.toUpper())
                return c.Conta;
        // 0 stands for a variable without an account, and the callers post nothing for it. If a
        // name is in the plan twice, the first row counts.
        return 0;
    };

    double imposto = 0, taxa = 0, multa = 0, juros = 0, correcao = 0, desconto = 0;
    QStringList dividas;
    for (const TSelecionada &divida : selecionadas) {
        dividas.append(QString::number(divida.Divida));
        // Only instalments with a tax or a fee value count here, unlike in GravarContasFixas.
        for (const TSomas &s : SomasDivida(divida.Divida, true)) {
            // The formula works on the part still due: a tax of 200 with D038 at 0.25 enters as
            // 150.
            imposto += s.Imposto * s.Fracao;
            taxa += s.Taxa * s.Fracao;
            multa += s.Multa * s.Fracao;
            juros += s.Juros * s.Fracao;
            correcao += s.Correcao * s.Fracao;
            desconto += s.DescImposto + s.DescValor + s.DescTaxa + s.DescJuros + s.DescMulta + s.DescCorrecao;
        }
    }

    CalculoInicia();
    // Closes the formula and the calculation on every way out, also when a step below throws.
    // Iniciada keeps FinalizaFormula from running on a formula that IniciaFormula never delivered.
    struct TFim {
        TFormulaRec Formula;
        bool Iniciada = false;
        ~TFim()
        {
            if (Iniciada)
                FinalizaFormula(Formula);
            CalculoFinaliza();
        }
    } execucao;
    execucao.Formula = IniciaFormula(FFormula, nullptr);
    execucao.Iniciada = true;
    // Belongs to the formula held in execucao, so it may be used until the method ends.
    TMathParser &p = *execucao.Formula.Parser;
    p.SetVar(QStringLiteral("I_Hoje"), TValor::Data(DataParaNumero(ServerToday())));
    p.SetVar(QStringLiteral("I_NParcela"), TValor::Inteiro(parcelas));
    p.SetVar(QStringLiteral("I_Valor_Imposto"), TValor::Numero(imposto));
    p.SetVar(QStringLiteral("I_Valor_Taxa"), TValor::Numero(taxa));
    p.SetVar(QStringLiteral("I_Multa"), TValor::Numero(multa));
    p.SetVar(QStringLiteral("I_Juros"), TValor::Numero(juros));
    p.SetVar(QStringLiteral("I_Correcao"), TValor::Numero(correcao));
    p.SetVar(QStringLiteral("I_RefDivida"), TValor::Inteiro(FRef.D000));
    p.SetVar(QStringLiteral("I_Dividas"), TValor::Texto(dividas.join(QLatin1Char(','))));
    p.SetVar(QStringLiteral("I_Desconto"), TValor::Numero(desconto));
    p.SetVar(QStringLiteral("_Modulo"), TValor::Texto(FRef.D001));
    // Each account starts at 0, so one the formula doesn't set reads as nothing to post.
    for (const TConta &c : std::as_const(plano))
        p.SetVar(c.Variavel, TValor::Numero(0));
    CalcularFormula(execucao.Formula);

    // Taken from the formula's variable after the run and not from FRef.D001. It picks the result
    // names: BLQ reads C_RUSKPRIN, for instance, and modules without a name of their own read
    // C_OUTRPRIN.
    const QString moduloFormula = p.GetVar(QStringLiteral("_MODULO")).ParaTexto().trimmed();
    const QString prefixo = moduloFormula == u"IPTU"   ? QStringLiteral("IPTU")
                            : moduloFormula == u"PONF" ? QStringLiteral("ISS")
                            : moduloFormula == u"BLQ"  ? QStringLiteral("RUSK")
                                                       : QStringLiteral("OUTR");
    auto fator = [&](const QString &sufixo, double total) {
        // What the formula gave for a part, divided by what went into it: 150 out of 200 is 0.75.
        // A part with nothing in it gets 0, which avoids the division.
        return total > 0 ? Numero(p.GetVar(QStringLiteral("C_") + prefixo + sufixo)) / total : 0.0;
    };
    const double fPrin = fator(QStringLiteral("PRIN"), imposto + taxa);
    const double fCorr = fator(QStringLiteral("CORR"), correcao);
    const double fMul = fator(QStringLiteral("MUL"), multa);
    const double fJur = fator(QStringLiteral("JUR"), juros);
    const QDateTime agora(ServerToday(), QTime(0, 0));
    // The factors come from all the debts together and are applied to each one's own columns: with
    // 0.75, a D009 of 120 is recorded as 90.
    for (const TSelecionada &divida : selecionadas) {
        TConsulta d(AliasPadrao);
        d.Preparar(QStringLiteral("select D009, D034, D035, D036, D010, D038 from KOLT_LDIVIDA where D000 = :D000"));
        d.Vincular(QStringLiteral("D000"), divida.Divida);
        d.Executar();
        if (!d.Proximo())
            continue;
        const double d009 = d.Valor(0).toDouble(), d034 = d.Valor(1).toDouble(), d035 = d.Valor(2).toDouble();
        const double d036 = d.Valor(3).toDouble();
        // The history keeps four decimals, for the amounts and for the factors.
        auto q = [](double x) { return RoundDec(x, 4); };
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_ACDIV_HISTORICO (REF_DIVIDA, REF_ACORDO, DATA, VLR_INICIAL, "
                                   "VLR_CORRECAO, VLR_MULTA, VLR_JUROS, VLR_TOTAL, FRACAO_PAGA, FRACDESC_VLINICIAL, "
                                   "FRACDESC_VLCORRECAO, FRACDESC_VLMULTA, FRACDESC_VLJUROS, VLRINICIAL_DESC, "
                                   "VLRCORRECAO_DESC, VLRMULTA_DESC, VLRJUROS_DESC) values (:DIVIDA, :ACORDO, :DATA, "
                                   ":INICIAL, :CORRECAO, :MULTA, :JUROS, :TOTAL, :FRACAO, :F1, :F2, :F3, :F4, :V1, :V2, "
                                   ":V3, :V4)"),
                    {{QStringLiteral("DIVIDA"), divida.Divida}, {QStringLiteral("ACORDO"), carne},
                     {QStringLiteral("DATA"), agora}, {QStringLiteral("INICIAL"), q(d009)},
                     {QStringLiteral("CORRECAO"), q(d036)}, {QStringLiteral("MULTA"), q(d034)},
                     {QStringLiteral("JUROS"), q(d035)}, {QStringLiteral("TOTAL"), q(d.Valor(4).toDouble())},
                     {QStringLiteral("FRACAO"), q(d.Valor(5).toDouble())}, {QStringLiteral("F1"), q(fPrin)},
                     {QStringLiteral("F2"), q(fCorr)}, {QStringLiteral("F3"), q(fMul)}, {QStringLiteral("F4"), q(fJur)},
                     {QStringLiteral("V1"), q(fPrin * d009)}, {QStringLiteral("V2"), q(fCorr * d036)},
                     {QStringLiteral("V3"), q(fMul * d034)}, {QStringLiteral("V4"), q(fJur * d035)}});
    }

    // Makes an empty carnê tied to the main one through Anterior. It goes on the same list, so
    // Gravar undoes the whole save if it ends up without movements.
    auto novoComplementar = [&](int tipo) {
        TCarneNovo dados;
        dados.Dados = selecionadas.first().Divida;
        dados.Devedor = FRef.D011;
        dados.Tipo = tipo;
        dados.Anterior = carne;
        dados.Processo = Processo;
        dados.Termo = Termo;
        dados.Responsavel = Responsavel;
        dados.Deducao = QVariant(QMetaType::fromType<double>());
        dados.Total = QVariant(QMetaType::fromType<double>());
        dados.Desconto = QVariant(QMetaType::fromType<double>());
        const int complementar = GravarCarne(dados, carnes);
        LimparMovimentos(complementar);
        return complementar;
    };

    // A complementary carnê of the listed accounts.
    const TValor compContas = p.GetVar(QStringLiteral("I_COMPCONTAS"));
    if (Preenchido(compContas)) {
        const TValor tipoComp = p.GetVar(QStringLiteral("I_TPCARNECMP"));
        // Type 2 unless the formula names another.
        const int complementar = novoComplementar(Preenchido(tipoComp) ? int(Numero(tipoComp)) : 2);
        double total = 0;
        for (const QString &variavel : ItensLista(compContas.ParaTexto())) {
            const TValor valor = p.GetVar(variavel);
            if (!Preenchido(valor))
                continue;
            total += Numero(valor);
            const int conta = contaDe(variavel);
            if (conta != 0 && Numero(valor) != 0) {
                GravarMovimento(complementar, conta, Numero(valor));
                // Set to zero once posted; otherwise the main carnê, which reads the same
                // variables at the end, would charge the amount again. A name listed twice
                // therefore posts only once.
                p.SetVar(variavel, TValor::Numero(0));
            }
        }
        const TValor valoresParcela = p.GetVar(QStringLiteral("I_COMPVALPAR"));
        // A filled list makes one instalment per value. Without one, or with an empty one, the
        // total falls due whole on the first date.
        if (valoresParcela.EhVetor() && !valoresParcela.ValorVetor().empty()) {
            QList<double> valores;
            QList<QDate> vencimentos;
            for (const TValor &item : valoresParcela.ValorVetor()) {
                valores.append(RoundDec(Numero(item), 2));
                // The size before the append is the index of this value's date. Values beyond the
                // schedule take its last date: with 3 dates and 5 values, the fourth and fifth
                // fall on the third.
                vencimentos.append(datas.value(int(vencimentos.size()), datas.last()));
            }
            Parcelar(Modulo, complementar, int(valores.size()), FRef.D011, valores, vencimentos, 0, 0, false, false);
        } else {
            Parcelar(Modulo, complementar, 1, FRef.D011, RoundDec(total, 2), datas.first(), 0, 0, false, false);
        }
    }

    // A complementary carnê of an account and a value, due on its own date.
    const TValor contaComp = p.GetVar(QStringLiteral("I_CONTA_COMP"));
    // Independent of the one above, so a formula may ask for both. Its amounts come from
    // I_VALOR_COMP and no variable is set to zero, so the main carnê's accounts keep their values.
    if (Preenchido(contaComp)) {
        const int complementar = novoComplementar(2);
        const TValor valorComp = p.GetVar(QStringLiteral("I_VALOR_COMP"));
        double total = 0;
        const QStringList variaveis = ItensLista(contaComp.ParaTexto());
        for (int i = 0; i < variaveis.size(); ++i) {
            const int conta = contaDe(variaveis.at(i));
            // The index moves on all the same, so the values after an unknown name still meet
            // their own accounts.
            if (conta == 0)
                continue;
            // A list gives each account its own value, and 0 where it is too short. A single value
            // goes whole to each account: 50 with two accounts posts 50 twice and makes a total of
            // 100.
            double valor = 0;
            if (valorComp.EhVetor())
                valor = i < int(valorComp.ValorVetor().size()) ? Numero(valorComp.ValorVetor().at(size_t(i))) : 0;
            else
                valor = Numero(valorComp);
            GravarMovimento(complementar, conta, valor);
            total += valor;
        }
        // The clerk's date for this carnê, or the first due date of the schedule when none was
        // given.
        const QDate vencimento = FVencimentoComplementar.isValid() ? FVencimentoComplementar : datas.first();
        Parcelar(Modulo, complementar, 1, FRef.D011, RoundDec(total, 2), vencimento, 0, 0, false, false);
    }

    // The main carnê gets every account the formula left.
    LimparMovimentos(carne);
    // Has to run after the complementary carnês, when the accounts moved to them already read 0.
    // If no account is left with a value, the carnê has no movements and Gravar undoes the save.
    for (const TConta &c : std::as_const(plano)) {
        const double valor = Numero(p.GetVar(c.Variavel));
        if (valor != 0)
            GravarMovimento(carne, c.Conta, valor);
    }
}
