/*
 * Turns the instalments picked by row number into one payment guide. Gerar checks the due date and
 * the rows, settles which carnê the guide belongs to, then feeds a TGeraLote one detail per
 * instalment and saves it. No movements are added, so the guide takes its value from the details,
 * which TGeraLote does for type 0.
 */
#include "GeraGuiaQuitacao.h"

#include "Acessos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GeraLote.h"
#include "Info.h"
#include "Parametros.h"
#include "ValoresParcela.h"

bool TGeraGuiaQuitacao::PodeIsentarMultaJuros()
{
    return Acessos().Conferir(Info.Modulo + QStringLiteral("_GERE_ISECMJ"))
           && ParametroValor(QStringLiteral("ISENGUIA"), QStringLiteral("KOLT"), QStringLiteral("S")).toString().trimmed()
                  == QLatin1String("S");
}

bool TGeraGuiaQuitacao::PodeEscolherDataCalculo()
{
    return Acessos().Conferir(Info.Modulo + QStringLiteral("_GERE_GUIDTC"));
}

int TGeraGuiaQuitacao::Gerar(const QList<int> &linhas, const QDate &vencimento, const QDate &dataCalculo,
                             int responsavel, bool semMultaJuros)
{
    const QString titulo = QStringLiteral("Gerar Guia");
    const QDate hoje = ServerToday();
    if (!vencimento.isValid() || vencimento < hoje)
        throw ERecusa(titulo, QStringLiteral("Vencimento não pode ser menor que %1.")
                                  .arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    QList<TParcelaGuiaAcordo> escolhidas;
    for (int linha : linhas) {
        // Rows outside the list are skipped silently: rows 0 and 7 of a list of three leave one
        // instalment, and only an empty result is refused.
        if (linha >= 0 && linha < Parcelas.size())
            escolhidas.append(Parcelas.at(linha));
    }
    if (escolhidas.isEmpty())
        throw ERecusa(titulo, QStringLiteral("Selecione pelo menos uma Parcela!"));

    // Once a different carnê turns up this becomes -1 and stays there: 10, 10, 12 ends as -1.
    RefCarneGuia = escolhidas.first().RefCarne;
    for (const TParcelaGuiaAcordo &parcela : std::as_const(escolhidas)) {
        if (parcela.RefCarne != RefCarneGuia)
            RefCarneGuia = -1;
    }
    const QDate calculo = dataCalculo.isValid() ? dataCalculo : vencimento;
    TGeraLote guia(Info.Modulo, vencimento, RefCarneGuia, TipoLoteDet, responsavel, calculo);
    guia.LoteDet().Modulo = Info.Modulo;
    for (const TParcelaGuiaAcordo &parcela : std::as_const(escolhidas)) {
        const TValoresParcela valores = CalculaValores(Info.Modulo, calculo, parcela.RefOrigem);
        guia.LoteDet().RefOrigem = parcela.RefOrigem;
        guia.LoteDet().DefinirValor(RoundDec(parcela.Valor, 2));
        // The waiver zeroes fine and interest only; the correction is still charged.
        guia.LoteDet().DefinirMulta(semMultaJuros ? 0.0 : RoundDec(valores.Multa, 2));
        guia.LoteDet().DefinirJuros(semMultaJuros ? 0.0 : RoundDec(valores.Juros, 2));
        guia.LoteDet().DefinirCorrecao(RoundDec(valores.Correcao, 2));
        guia.LoteDet().Save();
    }
    guia.Save();
    return guia.Lote().Referencial();
}
