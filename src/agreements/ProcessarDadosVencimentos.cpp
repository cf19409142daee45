/*
 * Keeps an agreement's instalments as a list in memory and copies the whole list into a table
 * after each change. Montar fills the list; AlterarVencimento and AlterarValor check an edit,
 * store it and rework the instalments after it; Publicar then rewrites the table, from which only
 * the current row is ever read back. FMinimoNaoCalc decides how an edit spreads: while it is true,
 * dates move monthly and values follow TipoAlteracaoParcela; once RegenerarPeloMinimo has run,
 * edits go through that split, until Montar or Limpar sets the flag again.
 */
#include "ProcessarDadosVencimentos.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace processarVencimentos {

const QString TituloRecusa = QStringLiteral("Atenção!!!");

QString TextoData(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString LimiteSuperior(const QDate &data)
{
    return QStringLiteral("Esta parcela não pode ter o vencimento superior à ") + TextoData(data) + QStringLiteral(".");
}

} // namespace processarVencimentos

TVencimentosAcordo::TVencimentosAcordo(TConjuntoDados &tabela, const TRegrasVencimento &regras)
    : FTabela(tabela)
    , FRegras(regras)
{
    // The table is closed and stripped of any earlier fields before its own are added, and
    // CriarDados comes last, when the set is complete. Publicar writes by these same names, so a
    // renamed field must change in both places.
    FTabela.Fechar();
    FTabela.RemoverCampos();
    TCampo parcela = NovoCampo(QStringLiteral("Parcela"), QMetaType::Int, QStringLiteral("Parcela"));
    FTabela.AdicionarCampo(parcela);
    TCampo vencimento = NovoCampo(QStringLiteral("Vencimento"), QMetaType::QDate, QStringLiteral("Data"));
    FTabela.AdicionarCampo(vencimento);
    TCampo dia = NovoCampo(QStringLiteral("Dia_Semana"), QMetaType::QString, QStringLiteral("Dia da Semana"), true, 15);
    FTabela.AdicionarCampo(dia);
    TCampo valor = NovoCampo(QStringLiteral("Valor"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    FTabela.AdicionarCampo(valor);
    FTabela.AdicionarCampo(NovoCampo(QStringLiteral("ValorOriginal"), QMetaType::Double, QStringLiteral("Valor Original"), false));
    FTabela.AdicionarCampo(NovoCampo(QStringLiteral("Cod_Formula"), QMetaType::Int, QStringLiteral("Fórmula"), false));
    FTabela.CriarDados();
}

QString TVencimentosAcordo::DiaSemana(const QDate &data)
{
    static const char *const nomes[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                        "Sexta-Feira", "Sábado", "Domingo"};
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so the index is one less. An invalid
    // date has day 0 and would read before the array, hence the test.
    return data.isValid() ? QString::fromUtf8(nomes[data.dayOfWeek() - 1]) : QString();
}

void TVencimentosAcordo::Mostrar()
{
    // Linha counts from 0 and instalments from 1; adding one keeps the table on the row where it
    // stood.
    Publicar(FTabela.Linha() + 1);
}

void TVencimentosAcordo::Limpar()
{
    FParcelas.clear();
    FTotal = 0;
    FSomaMontada = 0;
    FMinimoNaoCalc = true;
    FAlterouValor = false;
    FMaiorParcAlterada = 0;
    Publicar(0);
}

void TVencimentosAcordo::Montar(int parcelas, double total, const QDate &primeiro,
                                const QList<double> &valoresFormula, int codFormula)
{
    FParcelas.clear();
    FTotal = total;
    FCodFormula = codFormula;
    FMinimoNaoCalc = true;
    FAlterouValor = false;
    FMaiorParcAlterada = 0;
    // With no instalments the division is skipped, the loop below does not run and the schedule
    // ends up empty.
    const double base = parcelas > 0 ? RoundDec(total / parcelas, 2) : 0;
    // One instalment absorbs the rounding so that the sum stays exact: 100.00 in 3 gives a base of
    // 33.33, and the chosen one gets 100.00 - 2 * 33.33 = 33.34.
    const int parcelaResto = FRegras.RestoNaPrimeira ? 1 : parcelas;
    for (int k = 1; k <= parcelas; ++k) {
        TParcelaVencimento p;
        p.Parcela = k;
        // Counted from the first date, not from the previous instalment, so a short month does not
        // pull the later ones back: 31 January, 28 February, then 31 March again.
        p.Vencimento = primeiro.addMonths(k - 1);
        // Formula values are taken as given, without spreading any rest; a list shorter than the
        // schedule yields 0 for the instalments beyond its end.
        if (!valoresFormula.isEmpty())
            p.Valor = valoresFormula.value(k - 1);
        else if (k == parcelaResto)
            p.Valor = RoundDec(total - (parcelas - 1) * base, 2);
        else
            p.Valor = base;
        p.ValorOriginal = p.Valor;
        FParcelas.append(p);
    }
    // Taken from the rows rather than from total, since formula values need not add up to it.
    // Rounding at each step keeps binary fractions from piling up.
    double soma = 0;
    for (const TParcelaVencimento &p : std::as_const(FParcelas))
        soma = RoundDec(soma + RoundDec(p.Valor, 2), 2);
    FSomaMontada = soma;
    Publicar(1);
}

void TVencimentosAcordo::Recusar(const QString &texto, int parcelaAtual)
{
    // Rewriting the table from the untouched list is what puts the old value back on screen, so it
    // must happen before the throw.
    Publicar(parcelaAtual);
    throw ERecusa(processarVencimentos::TituloRecusa, texto);
}

bool TVencimentosAcordo::PedeRetroativo(int parcela, const QDate &data) const
{
    return parcela == 1 && data.isValid() && data < FRegras.Hoje && FRegras.Retroativo;
}

QString TVencimentosAcordo::TomarAviso()
{
    // Reads and clears in one step, so a notice is not shown again after a later change.
    return std::exchange(FAviso, QString());
}

void TVencimentosAcordo::AlterarVencimento(int parcela, const QDate &data, bool retroativoConfirmado)
{
    using namespace processarVencimentos;
    // The range test comes first because the code below indexes the list by parcela. Recusar does
    // not return, so each check can rely on the ones before it, and all of them stand before the
    // first write.
    if (parcela < 1 || parcela > Quantidade() || !data.isValid())
        Recusar(QStringLiteral("Data inválida."), parcela);
    if (parcela == 1) {
        // Both the right and the confirmation are needed for a past date; the agreement's own date
        // passes without either.
        if (data < FRegras.Hoje && !(FRegras.Retroativo && retroativoConfirmado))
            Recusar(QStringLiteral("Esta data não pode ser menor que a data do Acordo."), parcela);
        if (FRegras.LimiteVencimento.isValid() && data > FRegras.LimiteVencimento)
            Recusar(LimiteSuperior(FRegras.LimiteVencimento), parcela);
        const QDate ultimoDia = UltimoDiadoMes(FRegras.Hoje);
        if (FRegras.ObrigaUltimoDia && data > ultimoDia)
            Recusar(LimiteSuperior(ultimoDia), parcela);
        // Together with the lower limit above, this leaves the agreement's date as the one choice,
        // unless a retroactive date was confirmed.
        if (FRegras.IgualDataAcordo && data > FRegras.Hoje)
            Recusar(LimiteSuperior(FRegras.Hoje), parcela);
    } else if (data < FParcelas.at(parcela - 2).Vencimento) {
        // The same day as the previous instalment is accepted; only an earlier one is refused.
        Recusar(QStringLiteral("Esta data não pode ser menor que a anterior."), parcela);
    }
    FParcelas[parcela - 1].Vencimento = data;
    if (FMinimoNaoCalc)
        MoverSeguintes(parcela);
    else
        RegenerarPeloMinimo(FTotalRegeneracao());
    Publicar(parcela);
}

void TVencimentosAcordo::MoverSeguintes(int parcela)
{
    // Works from the date just stored, so it must run after the assignment in AlterarVencimento,
    // which also publishes the result. Moving instalment 2 to 10 May puts 3 on 10 June and 4 on 10
    // July.
    const QDate base = FParcelas.at(parcela - 1).Vencimento;
    for (int j = parcela + 1; j <= Quantidade(); ++j)
        FParcelas[j - 1].Vencimento = base.addMonths(j - parcela);
}

bool TVencimentosAcordo::AlterarValor(int parcela, double valor)
{
    if (!FRegras.AlteraValor || parcela < 1 || parcela > Quantidade())
        return false;
    const int n = Quantidade();
    // In this mode the last instalment is what balances the total, so it cannot be set by hand.
    // This also keeps n - parcela at 1 or more for the division below.
    if (FRegras.TipoAlteracaoParcela == 2 && parcela == n)
        return false;
    // Rounded before the comparison, so that the minimum is tested against the value that will be
    // stored.
    valor = RoundDec(valor, 2);
    if (valor < FRegras.ValorParMin) {
        FAviso = QStringLiteral("O Valor informado não pode ser menor que o valor mínimo:\r  (R$ ") +
                 QString::number(FRegras.ValorParMin, 'f', 2) + QStringLiteral(")") + QStringLiteral("\r") +
                 QStringLiteral("O mesmo será aplicado!");
        valor = FRegras.ValorParMin;
    }
    FAlterouValor = true;
    // Keeps the highest instalment edited so far, even when an earlier one is edited afterwards;
    // the minimum-based split starts after it.
    FMaiorParcAlterada = qMax(FMaiorParcAlterada, parcela);
    // ValorOriginal is left alone here, so SomaValores and SomaOriginais can be compared to see
    // what the edits changed.
    FParcelas[parcela - 1].Valor = valor;
    if (!FMinimoNaoCalc) {
        RegenerarPeloMinimo(FTotalRegeneracao());
    } else if (FRegras.TipoAlteracaoParcela == 1) {
        for (int j = parcela + 1; j <= n; ++j)
            FParcelas[j - 1].Valor = valor;
    } else if (FRegras.TipoAlteracaoParcela == 2) {
        double soma = 0;
        for (int j = 1; j <= parcela; ++j)
            soma += FParcelas.at(j - 1).Valor;
        // The later instalments share the rest in cents, the last one
        // taking what makes the total exact: the instalments are written
        // in cents and must still add up to the total.
        const double resto = RoundDec(FTotal - soma, 2);
        // With a total of 100.00 in 4 and the first set to 50.00, the rest of 50.00 gives 16.67 to
        // the second and third, and the last takes 50.00 - 2 * 16.67 = 16.66.
        const double parte = resto > 0 ? RoundDec(resto / (n - parcela), 2) : 0;
        for (int j = parcela + 1; j <= n; ++j)
            FParcelas[j - 1].Valor = parte;
        if (resto > 0)
            FParcelas[n - 1].Valor = RoundDec(resto - (n - parcela - 1) * parte, 2);
    }
    Publicar(parcela);
    return true;
}

void TVencimentosAcordo::RegenerarPeloMinimo(double totalAcordo)
{
    if (FParcelas.isEmpty())
        return;
    // The total is remembered together with the mode, because later edits repeat the split without
    // being given a total.
    FTotalAcordoRegeneracao = totalAcordo;
    FMinimoNaoCalc = false;
    const double minimo = FRegras.ValorParMin;
    // What the instalments kept (up to the last edited one) already carry;
    // the later ones are rewritten, so they do not count.
    double restantes = 0;
    for (int j = 1; j <= FMaiorParcAlterada && j <= Quantidade(); ++j)
        restantes += FParcelas.at(j - 1).Valor;
    restantes = RoundDec(restantes, 2);
    const double falta = RoundDec(totalAcordo - restantes, 2);
    // As many instalments as the minimum allows, but no more than the
    // schedule has after the last edited one (it never grows): a tiny
    // minimum must not ask for a million instalments of nothing.
    const int livres = qMax(1, Quantidade() - FMaiorParcAlterada);
    const double cabem = minimo > 0 ? std::trunc(falta / minimo) : 1;
    // The count is compared as a double and converted only once it is known to be below livres, so
    // a huge quotient cannot overflow the int. Anything below 1 becomes a single instalment.
    const int numParcRest = !(cabem >= 1) ? 1 : cabem >= livres ? livres : int(cabem);
    // With nothing edited, 100.00 over 5 rows and a minimum of 30.00, three instalments fit: two
    // of 33.33 and a last one of 33.34, and the other two rows are dropped.
    const double valorCalc = RoundDec(falta / numParcRest, 2);
    // Instalments after the last edited one take the share; the one after
    // them takes the rest. The schedule never grows: with too few rows the
    // last row takes the rest.
    const int ultimaLinha = Quantidade();
    int parcela = FMaiorParcAlterada + 1;
    for (int i = 1; i < numParcRest && parcela < ultimaLinha; ++i, ++parcela) {
        FParcelas[parcela - 1].Valor = valorCalc;
        FParcelas[parcela - 1].ValorOriginal = valorCalc;
    }
    parcela = qMin(parcela, ultimaLinha);
    const double ultima = RoundDec(valorCalc + (falta - numParcRest * valorCalc), 2);
    FParcelas[parcela - 1].Valor = ultima;
    FParcelas[parcela - 1].ValorOriginal = ultima;
    FMaiorParcAlterada = parcela;
    while (Quantidade() > parcela)
        FParcelas.removeLast();
    Publicar(parcela);
}

void TVencimentosAcordo::CorrigirPrimeiroVencimento(const QDate &data)
{
    // An empty schedule has no first row to write to, so the call does nothing.
    if (FParcelas.isEmpty())
        return;
    FParcelas[0].Vencimento = data;
    Publicar(1);
}

double TVencimentosAcordo::SomaValores() const
{
    double soma = 0;
    for (const TParcelaVencimento &p : FParcelas)
        soma += p.Valor;
    // The sum is rounded once at the end, which removes the binary noise of adding cents as
    // doubles.
    return RoundDec(soma, 2);
}

double TVencimentosAcordo::SomaOriginais() const
{
    double soma = 0;
    for (const TParcelaVencimento &p : FParcelas)
        soma += p.ValorOriginal;
    return RoundDec(soma, 2);
}

void TVencimentosAcordo::Publicar(int parcelaAtual)
{
    // Controls are switched off while the table is emptied and refilled, and back on before the
    // move to the wanted row.
    FTabela.DesabilitarControles();
    FTabela.Esvaziar();
    for (const TParcelaVencimento &p : std::as_const(FParcelas)) {
        FTabela.Adicionar();
        FTabela.DefinirValor(QStringLiteral("Parcela"), p.Parcela);
        FTabela.DefinirValor(QStringLiteral("Vencimento"), p.Vencimento);
        FTabela.DefinirValor(QStringLiteral("Dia_Semana"), DiaSemana(p.Vencimento));
        FTabela.DefinirValor(QStringLiteral("Valor"), p.Valor);
        FTabela.DefinirValor(QStringLiteral("ValorOriginal"), p.ValorOriginal);
        FTabela.DefinirValor(QStringLiteral("Cod_Formula"), FCodFormula);
        FTabela.Gravar();
    }
    FTabela.HabilitarControles();
    // The position is clamped to the existing rows, so callers may pass 0 or a number past the
    // end; with no rows there is nothing to move to.
    if (!FParcelas.isEmpty())
        FTabela.IrPara(qBound(0, parcelaAtual - 1, Quantidade() - 1));
}
