/*
 * Collects instalment amounts by group, writes them as named fields of a data set line, and builds
 * the layout bands that print such lines. The amounts go from TBlocosLevantamento through
 * DefinirValoresLevantamento into fields that the detail bands read by the same names, so a field
 * renamed on one side must be renamed on the other. The summary skips the data set and prints
 * numbers formatted at once. Detail bands join the layout in the order their methods are called.
 */
#include "LevantamentoBandas.h"

#include "BandasLayout.h"
#include "ConjuntoDados.h"

using namespace BandasLayout;

namespace {

// The width of an amount column.
constexpr double levbnd_Largura = 24;

} // namespace

// Each instalment counts twice: in the group and in one block. An overdue instalment 3 of 100
// raises Grupo.Inicial and Vencidas.Inicial by 100 and appends "3" to ListaVencidas.
void TBlocosLevantamento::Somar(int parcela, bool vencida, const TValoresLevantamento &valores)
{
    Grupo += valores;
    (vencida ? ListaVencidas : ListaAVencer).append(QString::number(parcela));
    (vencida ? Vencidas : AVencer) += valores;
}

// Lists and sums go together, or a new block would print old instalment numbers beside new sums.
// Grupo keeps the blocks already cleared, so a new group must reset it separately.
void TBlocosLevantamento::LimparBlocos()
{
    Vencidas = {};
    AVencer = {};
    ListaVencidas.clear();
    ListaAVencer.clear();
}

void DefinirValoresLevantamento(TConjuntoDados &linhas, const QString &lista, const TValoresLevantamento &v)
{
    linhas.DefinirValor(QStringLiteral("LISTA"), lista);
    linhas.DefinirValor(QStringLiteral("INICIAL"), v.Inicial);
    // An amendment of -12.5 goes to ADITAMENTO_NEG with its sign; zero or more goes to ADITAMENTO.
    // Just one of the two is set per call, which lets Valores place both in the same spot.
    linhas.DefinirValor(v.Aditamento < 0 ? QStringLiteral("ADITAMENTO_NEG") : QStringLiteral("ADITAMENTO"), v.Aditamento);
    linhas.DefinirValor(QStringLiteral("CORRECAO"), v.Correcao);
    linhas.DefinirValor(QStringLiteral("MULTA"), v.Multa);
    linhas.DefinirValor(QStringLiteral("JUROS"), v.Juros);
    linhas.DefinirValor(QStringLiteral("ATUAL"), v.Atual);
    linhas.DefinirValor(QStringLiteral("ABATIMENTOS"), v.Abatimentos);
    linhas.DefinirValor(QStringLiteral("DEVIDO"), v.Devido());
}

// The layout is held by reference and must outlive this object. Copying the columns copies only
// their char pointers, so the texts behind them must stay alive too.
TBandasLevantamento::TBandasLevantamento(TLayoutDocumento &layout, const QString &conjunto,
                                         const QList<TColunaLevantamento> &colunas, double recuoRotulos,
                                         double largura)
    : FLayout(layout), FConjunto(conjunto), FColunas(colunas), FRecuoRotulos(recuoRotulos), FLargura(largura)
{
}

void TBandasLevantamento::Valores(TBandaLayout &banda, bool longa, double y, bool negrito) const
{
    for (const TColunaLevantamento &c : FColunas) {
        // X is a fixed position, so a column left out of a short band leaves a gap and the others
        // do not shift.
        if (c.SoLonga && !longa)
            continue;
        TComponenteLayout campo =
            Moeda(FConjunto, QString::fromLatin1(c.Campo), QRectF(c.X, y, levbnd_Largura, Linha));
        campo.Negrito = negrito;
        banda.Componentes.append(campo);
        // The red twin lies exactly over the normal field; a line fills one or the other, so they
        // do not overprint.
        if (QLatin1String(c.Campo) == QLatin1String("ADITAMENTO")) {
            TComponenteLayout vermelho =
                Moeda(FConjunto, QStringLiteral("ADITAMENTO_NEG"), QRectF(c.X, y, levbnd_Largura, Linha));
            vermelho.Cor = Qt::red;
            vermelho.Negrito = negrito;
            banda.Componentes.append(vermelho);
        }
    }
}

void TBandasLevantamento::RotulosColunas(TBandaLayout &banda, bool longa, double y, bool parcela) const
{
    if (parcela) {
        banda.Componentes.append(Texto(QStringLiteral("Parcela"), QRectF(0, y, 14, Linha), true));
        banda.Componentes.append(Texto(QStringLiteral("Vencimento"), QRectF(16, y, 22, Linha), true));
    }
    // The skip rule must match the one in Valores, or captions would stand over missing amounts.
    // The box starts further left but keeps its right edge: with X 60 and a recuo of 6 it runs
    // from 54 to 84, as the amount does.
    for (const TColunaLevantamento &c : FColunas) {
        if (!c.SoLonga || longa)
            banda.Componentes.append(Texto(QString::fromUtf8(c.Rotulo),
                                           QRectF(c.X - FRecuoRotulos, y, levbnd_Largura + FRecuoRotulos, Linha),
                                           true, Qt::AlignRight | Qt::AlignVCenter));
    }
}

// The texts are fixed when this is called, so the header must have been read before.
void TBandasLevantamento::Cabecalho(const TCabecalhoLevantamento &cabecalho, const QString &inscricao)
{
    TBandaLayout &banda =
        FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("CabecalhoInscricao"), 3 * Linha + 2);
    banda.Componentes.append(Texto(QStringLiteral("Inscrição : "), QRectF(0, 0, 20, Linha), true));
    // Prints the inscription as the caller gave it, not cabecalho.Inscricao, and leaves it blank
    // when no register was found.
    banda.Componentes.append(Texto(cabecalho.Encontrado ? inscricao : QString(), QRectF(20, 0, 80, Linha)));
    banda.Componentes.append(Texto(QStringLiteral("Nome : "), QRectF(0, Linha, 20, Linha), true));
    banda.Componentes.append(Texto(cabecalho.Nome, QRectF(20, Linha, 160, Linha)));
    banda.Componentes.append(Texto(QStringLiteral("Endereço : "), QRectF(0, 2 * Linha, 20, Linha), true));
    banda.Componentes.append(Texto(cabecalho.Endereco, QRectF(20, 2 * Linha, FLargura - 20, Linha)));
    banda.Componentes.append(Regua(3 * Linha + 1, FLargura));
}

// Appending copies the band, so the condition and components must be complete before the last
// line. The rule at Linha + 0.5 fits within the height of Linha + 1.
void TBandasLevantamento::Rotulos(const TCondicao &condicao, bool longa, bool parcela)
{
    TBandaLayout banda = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Rotulos"), Linha + 1);
    banda.Banda.Condicao = condicao;
    banda.Banda.ManterComProxima = true;
    RotulosColunas(banda, longa, 0, parcela);
    banda.Componentes.append(Regua(Linha + 0.5, FLargura));
    FLayout.Bandas.append(banda);
}

// PARCELA and VENCIMENTO are not set by DefinirValoresLevantamento; the caller fills them. Their
// boxes match the captions in RotulosColunas.
void TBandasLevantamento::Parcela(const TCondicao &condicao, bool longa)
{
    TBandaLayout banda = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Parcela"), Linha);
    banda.Banda.Condicao = condicao;
    banda.Componentes.append(Campo(FConjunto, QStringLiteral("PARCELA"), QRectF(0, 0, 14, Linha)));
    banda.Componentes.append(Campo(FConjunto, QStringLiteral("VENCIMENTO"), QRectF(16, 0, 22, Linha)));
    Valores(banda, longa, 0, false);
    FLayout.Bandas.append(banda);
}

void TBandasLevantamento::Bloco(const TCondicao &condicao, bool longa)
{
    TBandaLayout banda = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Bloco"), Linha + 1);
    banda.Banda.Condicao = condicao;
    banda.Componentes.append(Campo(FConjunto, QStringLiteral("TEXTO"), QRectF(0, 0.5, 16, Linha)));
    // The list ends at 59 (16 + 43), so a column with a smaller X would print over it.
    banda.Componentes.append(Campo(FConjunto, QStringLiteral("LISTA"), QRectF(16, 0.5, 43, Linha)));
    Valores(banda, longa, 0.5, false);
    FLayout.Bandas.append(banda);
}

// Two rows: the group's amounts at 1, the running total at Linha + 1. The caller must set TEXTO
// and ACUMULADO on the line, the latter already accumulated, since nothing is summed here.
void TBandasLevantamento::TotalGrupo(const TCondicao &condicao, bool longa)
{
    TBandaLayout banda = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("TotalAno"), 2 * Linha + 3);
    banda.Banda.Condicao = condicao;
    banda.Componentes.append(Regua(0.5, FLargura));
    TComponenteLayout rotulo = Campo(FConjunto, QStringLiteral("TEXTO"), QRectF(0, 1, 58, Linha));
    rotulo.Negrito = true;
    banda.Componentes.append(rotulo);
    Valores(banda, longa, 1, true);
    banda.Componentes.append(Texto(QStringLiteral("Acumulado: "), QRectF(0, Linha + 1, 20, Linha), true));
    banda.Componentes.append(Moeda(FConjunto, QStringLiteral("ACUMULADO"), QRectF(20, Linha + 1, 30, Linha)));
    FLayout.Bandas.append(banda);
}

void TBandasLevantamento::Resumo(const QList<std::pair<QString, TValoresLevantamento>> &linhas)
{
    // The height holds the caption row and three lines; a fourth would run past it.
    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Resumo"), 4 * Linha + 3);
    resumo.Componentes.append(Regua(0.5, FLargura));
    RotulosColunas(resumo, true, 1, false);
    for (int i = 0; i < linhas.size(); ++i) {
        const double y = 1 + (i + 1) * Linha;
        const TValoresLevantamento &v = linhas[i].second;
        resumo.Componentes.append(Texto(linhas[i].first, QRectF(0, y, 58, Linha), true));
        // Matched to the columns by position, not by Campo: the report must list its columns in
        // this order, and no more than eight of them.
        const QList<double> numeros{v.Inicial, v.Aditamento, v.Correcao, v.Multa, v.Juros, v.Atual, v.Abatimentos,
                                    v.Devido()};
        for (int c = 0; c < FColunas.size(); ++c) {
            TComponenteLayout t = Texto(TextoMoeda(numeros[c]), QRectF(FColunas[c].X, y, levbnd_Largura, Linha),
                                        false, Qt::AlignRight | Qt::AlignVCenter);
            // Column 1 is the amendment. The sign is sought in the formatted text, so the colour
            // follows what is printed, not the raw number.
            if (c == 1 && TextoMoeda(numeros[c]).contains(QLatin1Char('-')))
                t.Cor = Qt::red;
            resumo.Componentes.append(t);
        }
    }
}
