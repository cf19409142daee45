/*
 * Works out page-view geometry, builds new components from one table of kinds, packs and unpacks
 * dragged fields and runs the preview. Positions rest on the band order: TopoDaBanda adds up
 * strips, heights and gaps in that order, and BandaEm tests a point against those same tops, so
 * the two cannot disagree. The functions keep no state between calls and take the layout as const,
 * so a caller has to insert a new component or store a snapped box itself.
 */
#include "OperacoesDesigner.h"

#include "ConjuntoDados.h"
#include "F_Imprime_Rel_Gerado.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "ValidacaoLayout.h"

#include <algorithm>
#include <cmath>

namespace {

struct opdes_Tipo {
    TTipoComponente tipo;
    const char *nome;
    const char *prefixo;
    double largura;
    double altura;
};

// The palette: each kind with its name, the prefix of its components'
// names and its usual size in millimetres.
const opdes_Tipo opdes_Tipos[] = {
    {TTipoComponente::Rotulo, "Texto", "Rotulo", 30, 5},
    {TTipoComponente::Campo, "Campo", "Campo", 30, 5},
    {TTipoComponente::Expressao, "Expressão", "Expressao", 30, 5},
    {TTipoComponente::Sistema, "Sistema", "Sistema", 25, 5},
    {TTipoComponente::Memo, "Memo", "Memo", 60, 15},
    {TTipoComponente::Imagem, "Imagem", "Imagem", 25, 25},
    {TTipoComponente::CodigoBarras, "Código de Barras", "CodigoBarras", 103, 13},
    {TTipoComponente::Forma, "Forma", "Forma", 30, 10},
    {TTipoComponente::CaixaMarcar, "Caixa de Marcar", "CaixaMarcar", 4, 4},
};

// Falls back to the first row (Rotulo) for a kind the table lacks, so callers can use the
// reference without a check. A new kind needs its own row, or it gets the name, prefix and size of
// a text.
const opdes_Tipo &opdes_DoTipo(TTipoComponente tipo)
{
    for (const opdes_Tipo &t : opdes_Tipos) {
        if (t.tipo == tipo)
            return t;
    }
    return opdes_Tipos[0];
}

const char *opdes_NomeBanda(TTipoBanda tipo)
{
    switch (tipo) {
    case TTipoBanda::Titulo: return "Título";
    case TTipoBanda::CabecalhoPagina: return "Cabeçalho de Página";
    case TTipoBanda::CabecalhoColuna: return "Cabeçalho de Coluna";
    case TTipoBanda::CabecalhoGrupo: return "Cabeçalho de Grupo";
    case TTipoBanda::Detalhe: return "Detalhe";
    case TTipoBanda::SubDetalhe: return "Subdetalhe";
    case TTipoBanda::Filha: return "Filha";
    case TTipoBanda::RodapeGrupo: return "Rodapé de Grupo";
    case TTipoBanda::RodapePagina: return "Rodapé de Página";
    case TTipoBanda::Sumario: return "Sumário";
    }
    return "";
}

} // namespace

namespace OperacoesDesigner {

QList<int> OrdemDasBandas(const TLayoutDocumento &layout)
{
    QList<int> ordem;
    for (int i = 0; i < layout.Bandas.size(); ++i)
        ordem.append(i);
    // Compares the numeric values of TTipoBanda, so reordering its enumerators changes the page
    // order. The sort has to be stable: two Detalhe bands at indexes 0 and 2 must stay in that
    // order.
    std::stable_sort(ordem.begin(), ordem.end(), [&layout](int a, int b) {
        return layout.Bandas.at(a).Banda.Tipo < layout.Bandas.at(b).Banda.Tipo;
    });
    return ordem;
}

// With two bands of height 10, the first top is 5 and the second is 5 + 10 + 2 + 5 = 22. An index
// that is not in the layout gives the height of the whole stack, here 34.
double TopoDaBanda(const TLayoutDocumento &layout, int banda)
{
    double topo = 0;
    for (int i : OrdemDasBandas(layout)) {
        topo += AlturaTituloBanda;
        if (i == banda)
            return topo;
        topo += layout.Bandas.at(i).Banda.Altura + EspacoEntreBandas;
    }
    return topo;
}

// Both ends of a band's range count as inside. With two bands of height 10, y from 0 to 15 hits
// the first, the gap between 15 and 17 hits none, and 17 starts the second one's strip. Points
// beyond the printable width also give -1.
int BandaEm(const TLayoutDocumento &layout, const QPointF &ponto)
{
    const double largura = layout.Pagina().paintRect(QPageLayout::Millimeter).width();
    if (ponto.x() < 0 || ponto.x() > largura)
        return -1;
    for (int i : OrdemDasBandas(layout)) {
        const double topo = TopoDaBanda(layout, i);
        if (ponto.y() >= topo - AlturaTituloBanda && ponto.y() <= topo + layout.Bandas.at(i).Banda.Altura)
            return i;
    }
    return -1;
}

QString TituloDaBanda(const TBandaLayout &banda)
{
    QString titulo = QString::fromUtf8(opdes_NomeBanda(banda.Banda.Tipo));
    if (!banda.Banda.Nome.isEmpty())
        titulo += QStringLiteral(": ") + banda.Banda.Nome;
    if (!banda.Banda.Dados.isEmpty())
        titulo += QStringLiteral(" [") + banda.Banda.Dados + QLatin1Char(']');
    return titulo;
}

double NaGrade(double valor, double passo)
{
    if (passo <= 0)
        return valor;
    // With a step of 5, 12.4 becomes 10 and 12.5 becomes 15, since std::round takes halves away
    // from zero.
    return std::round(valor / passo) * passo;
}

QRectF CaixaNaGrade(const QRectF &caixa, double passo)
{
    // Clamps after rounding: with a step of 5, the corner (-3, 12.6) rounds to (-5, 15) and ends
    // at (0, 15). The size is kept, so the right and bottom edges can lie off the grid.
    const QPointF canto(std::max(0.0, NaGrade(caixa.x(), passo)), std::max(0.0, NaGrade(caixa.y(), passo)));
    return QRectF(canto, caixa.size());
}

QString NomeDoTipo(TTipoComponente tipo)
{
    return QString::fromUtf8(opdes_DoTipo(tipo).nome);
}

QList<TTipoComponente> TiposDaPaleta()
{
    QList<TTipoComponente> tipos;
    for (const opdes_Tipo &t : opdes_Tipos)
        tipos.append(t.tipo);
    return tipos;
}

QString NomeLivre(const TLayoutDocumento &layout, TTipoComponente tipo)
{
    // Latin-1 is enough because the prefixes are plain ASCII; the captions in the same table have
    // accents and are read as UTF-8.
    const QString prefixo = QLatin1String(opdes_DoTipo(tipo).prefixo);
    for (int numero = 1;; ++numero) {
        const QString nome = prefixo + QString::number(numero);
        // An empty answer means the name is free. Gaps are filled: with Campo1 and Campo3 present,
        // the result is Campo2.
        if (ValidacaoLayout::NomeComponenteEmUso(layout, nome, -1, -1).isEmpty())
            return nome;
    }
}

// The layout is only read, to find a free name. Two calls without inserting the first component in
// between return the same name.
TComponenteLayout NovoComponente(const TLayoutDocumento &layout, TTipoComponente tipo, const QPointF &ponto)
{
    const opdes_Tipo &t = opdes_DoTipo(tipo);
    TComponenteLayout c;
    c.Tipo = tipo;
    c.Nome = NomeLivre(layout, tipo);
    c.Caixa = QRectF(ponto, QSizeF(t.largura, t.altura));
    switch (tipo) {
    case TTipoComponente::Rotulo:
        c.Texto = QStringLiteral("Texto");
        break;
    case TTipoComponente::Sistema:
        c.Texto = QStringLiteral("pagina");
        break;
    case TTipoComponente::Memo:
        c.Texto = QStringLiteral("Memo");
        c.QuebrarLinhas = true;
        break;
    default:
        break;
    }
    return c;
}

QString TipoMimeCampo()
{
    return QStringLiteral("application/x-kolt-campo");
}

QByteArray DadosCampoArrastado(const QString &conjunto, const QString &campo)
{
    return (conjunto + QLatin1Char('\n') + campo).toUtf8();
}

// Reverses DadosCampoArrastado. There must be exactly two parts, neither blank, so a name holding
// a line break is refused. The outputs are written only on success, and trimmed.
bool CampoArrastado(const QByteArray &dados, QString &conjunto, QString &campo)
{
    const QStringList partes = QString::fromUtf8(dados).split(QLatin1Char('\n'));
    if (partes.size() != 2 || partes.at(0).trimmed().isEmpty() || partes.at(1).trimmed().isEmpty())
        return false;
    conjunto = partes.at(0).trimmed();
    campo = partes.at(1).trimmed();
    return true;
}

QString TextoDeDesenho(const TComponenteLayout &c)
{
    // An empty data set is drawn as TB_Dados. Both values go in through one arg call, so a "%2"
    // inside the data set's name is not taken for a placeholder.
    const QString campo = QStringLiteral("[%1.%2]").arg(c.Dados.isEmpty() ? QStringLiteral("TB_Dados") : c.Dados,
                                                         c.Campo);
    switch (c.Tipo) {
    case TTipoComponente::Campo:
        return campo;
    case TTipoComponente::Expressao:
        return QStringLiteral("[%1]").arg(c.Texto);
    case TTipoComponente::Sistema:
        // The mask counts only when it has a place for the value: "Pag. %1" with the text "pagina"
        // draws "Pag. [pagina]", while a mask without %1 is left out of the drawing.
        return c.Mascara.contains(QLatin1String("%1")) ? c.Mascara.arg(QStringLiteral("[%1]").arg(c.Texto))
                                                        : QStringLiteral("[%1]").arg(c.Texto);
    case TTipoComponente::Memo:
        return c.Campo.isEmpty() ? c.Texto : campo;
    default:
        return c.Texto;
    }
}

// Keeps the order of the pairs. Each pointer is dereferenced, so none may be null.
QList<TCamposConjunto> CamposDosConjuntos(const QList<std::pair<QString, TConjuntoDados *>> &conjuntos)
{
    QList<TCamposConjunto> lista;
    for (const auto &[nome, dados] : conjuntos) {
        TCamposConjunto item;
        item.Nome = nome;
        for (const TCampo &campo : dados->Campos())
            item.Campos.append(campo.Nome);
        lista.append(item);
    }
    return lista;
}

TPaginasPreparadas PrepararPrevia(const TLayoutDocumento &layout,
                                  const QList<std::pair<QString, TConjuntoDados *>> &conjuntos)
{
    TRelatorioLayout relatorio(layout);
    for (const auto &[nome, dados] : conjuntos)
        relatorio.AdicionarDados(nome, dados);
    // The functions are registered before ConferirFuncoes checks the layout against the same
    // parser, and both the data sets and the functions are in place before the pages are prepared.
    TF_Imprime_Rel_Gerado::RegistrarFunc(relatorio.Parser());
    TF_Imprime_Rel_Gerado::ConferirFuncoes(layout, relatorio.Parser());
    return relatorio.PrepararPaginas();
}

} // namespace OperacoesDesigner
