/*
 * Adds up fields, builds the forecast header band and paints report rows on alternating colours.
 * TRelatorioAcordo keeps one counter per registered band: Alternar registers it, Bandas wraps the
 * band's drawing so that each row painted advances it, and AntesDeExecutar and FundoDaPagina set
 * it back to 0. Registration has to come before Bandas is called, because only names known by then
 * are wrapped.
 */
#include "RelatorioAcordo.h"

#include "ConjuntoDados.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "PaginaRelatorio.h"

namespace RelAcordo {

double Soma(TConjuntoDados &dados, const QString &campo)
{
    if (!dados.Ativo())
        return 0;
    // The loop moves the data set's own cursor, so the row is remembered here for the caller.
    const int atual = dados.Linha();
    double soma = 0;
    for (int linha = 0; linha < dados.Quantidade(); ++linha) {
        dados.IrPara(linha);
        soma += dados.Valor(campo).toDouble();
    }
    // With no rows, or a row out of range at the start, there is nothing valid to go back to.
    if (atual >= 0 && atual < dados.Quantidade())
        dados.IrPara(atual);
    return soma;
}

bool NaUltimaLinha(const TConjuntoDados &dados)
{
    // For an empty set Quantidade() - 1 is -1, so the count is tested first to keep a row of -1
    // from matching.
    return dados.Quantidade() > 0 && dados.Linha() == dados.Quantidade() - 1;
}

void CriarLinhaUnica(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("LINHA"), QMetaType::Int, QString()));
    dados.CriarDados();
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("LINHA"), 1);
    dados.Gravar();
}

} // namespace RelAcordo

void AdicionarCabecalhoPrevisao(TLayoutDocumento &layout, const TCabecalhoPrevisao &cabecalho, double largura,
                                bool espacado)
{
    using namespace RelAcordo;
    const auto rotulo = [espacado](const char *texto) {
        return QString::fromUtf8(texto) + (espacado ? QStringLiteral(" : ") : QStringLiteral(": "));
    };
    // Four text lines end at 4 * Linha + 1, the rule lies at 4 * Linha + 2, and one unit remains
    // below it.
    TBandaLayout &banda = layout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("CabecalhoPrevisao"),
                                                4 * Linha + 3);
    banda.Componentes.append(Texto(cabecalho.Inscricao, QRectF(0, 0, largura, Linha), true));
    const double y1 = Linha + 1;
    banda.Componentes.append(Texto(rotulo("Contribuinte"), QRectF(0, y1, 22, Linha), true));
    banda.Componentes.append(Texto(cabecalho.Contribuinte, QRectF(22, y1, 100, Linha)));
    banda.Componentes.append(Texto(rotulo("Responsável"), QRectF(124, y1, 22, Linha), true));
    // The right-hand values take what is left after column 146, so largura has to be greater than
    // 146.
    banda.Componentes.append(Texto(cabecalho.Responsavel, QRectF(146, y1, largura - 146, Linha)));
    const double y2 = y1 + Linha;
    banda.Componentes.append(Texto(rotulo("Endereço"), QRectF(0, y2, 22, Linha), true));
    banda.Componentes.append(Texto(cabecalho.Endereco, QRectF(22, y2, 100, Linha)));
    banda.Componentes.append(Texto(rotulo("Bairro"), QRectF(124, y2, 22, Linha), true));
    banda.Componentes.append(Texto(cabecalho.Bairro, QRectF(146, y2, largura - 146, Linha)));
    const double y3 = y2 + Linha;
    banda.Componentes.append(Texto(rotulo("Cidade"), QRectF(0, y3, 22, Linha), true));
    banda.Componentes.append(Texto(cabecalho.Cidade, QRectF(22, y3, 100, Linha)));
    banda.Componentes.append(Texto(rotulo("Estado"), QRectF(124, y3, 22, Linha), true));
    banda.Componentes.append(Texto(cabecalho.Estado, QRectF(146, y3, largura - 146, Linha)));
    banda.Componentes.append(Regua(4 * Linha + 2, largura));
}

void TRelatorioAcordo::Alternar(const QString &banda, const QColor &primeira, const QColor &segunda,
                                bool recomecarNaPagina)
{
    // The key ignores case, and registering a band again replaces its colours and restarts its
    // count.
    FAlternancias.insert(banda.toCaseFolded(), {primeira, segunda, recomecarNaPagina, 0});
}

QList<TBanda> TRelatorioAcordo::Bandas()
{
    QList<TBanda> bandas = TRelatorioLayout::Bandas();
    for (TBanda &banda : bandas) {
        const QString nome = banda.Nome.toCaseFolded();
        if (!FAlternancias.contains(nome))
            continue;
        // The original drawing is copied first; the new function would otherwise end up calling
        // itself. It also captures this, so the bands must not outlive the report.
        auto desenhar = banda.Desenhar;
        banda.Desenhar = [this, nome, desenhar](TPaginaRelatorio &pagina, const QRectF &area) {
            TAlternancia &a = FAlternancias[nome];
            // Counts 0, 1, 2 give first, second, first colour.
            const QColor cor = a.Linhas % 2 == 0 ? a.Primeira : a.Segunda;
            ++a.Linhas;
            // The background goes before the content, which it would otherwise cover.
            pagina.Forma(TPaginaRelatorio::TForma::Retangulo, area, 0, cor, cor);
            desenhar(pagina, area);
        };
    }
    return bandas;
}

void TRelatorioAcordo::AntesDeExecutar()
{
    TRelatorioLayout::AntesDeExecutar();
    // A second run of the same report thus begins in the first colour again.
    for (TAlternancia &a : FAlternancias)
        a.Linhas = 0;
}

void TRelatorioAcordo::FundoDaPagina(TPaginaRelatorio &pagina)
{
    TRelatorioLayout::FundoDaPagina(pagina);
    // Bands without the flag carry their count over, so the colours keep alternating across the
    // page break.
    for (TAlternancia &a : FAlternancias) {
        if (a.RecomecarNaPagina)
            a.Linhas = 0;
    }
}
