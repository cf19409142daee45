/*
 * Lays out a landscape list of a person's collected items from a dataset that the caller already
 * filled. The constructor does all the work: it sets the title and print options, fills a column
 * header band and a detail band from one table of columns, adds the standard frame and binds the
 * dataset. Nothing is read from the dataset by name here; the layout's fields name it through
 * DadosExtrato, so the binding must use the same name.
 */
#include "relDevedoresSimplesNac.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "ConjuntoDados.h"
#include "RelatorioLayout.h"

using namespace BandasLayout;

namespace reldevedoressimples {

const QString DadosExtrato = QStringLiteral("tbmExtrato");

} // namespace reldevedoressimples

using namespace reldevedoressimples;

QString TrelDevedoresSimplesNac::Titulo()
{
    return QStringLiteral("Relatório de Devedores Optantes pelo Simples Nacional");
}

TrelDevedoresSimplesNac::TrelDevedoresSimplesNac(TConjuntoDados &extrato)
{
    FBase.ReportTitle = Titulo();
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));

    // Columns (caption, field, x, width, right-aligned) on 277 mm.
    struct TColuna { const char *Titulo; const char *Campo; double X, Largura; bool Direita; };
    // One table feeds both bands, so a caption and its values share x, width and alignment. The
    // columns leave at least 2 mm between them (0 + 38 ends before 40) and the last ends at 264 +
    // 13 = 277, the full width.
    static const TColuna colunas[] = {
        {"Inscrição", "Inscricao", 0, 38, false},       {"Ref. Carnê", "ref_Carne", 40, 20, true},
        {"Aviso", "Aviso", 62, 16, true},               {"Compet.", "Competencia", 80, 14, false},
        {"Compet. Base", "Competencia_Base", 96, 20, false}, {"Tributo", "Tributo", 118, 56, false},
        {"Parcela", "Parcela", 176, 14, true},          {"Ref. Parcela", "Ref_Parcela", 192, 20, true},
        {"Data Venc.", "Vencimento", 214, 20, false},   {"Vl. Parcela", "Vl_Parcela", 236, 24, true},
        {"Módulo", "Modulo", 264, 13, false},
    };
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    // AdicionarBanda hands back a reference, so the header is completed before another band is
    // appended; growing the band list could leave the reference dangling.
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 3 * Linha);
    cabecalho.Componentes.append(Texto(QStringLiteral("Devedor"), QRectF(0, 0, 18, Linha), true));
    cabecalho.Componentes.append(Campo(DadosExtrato, QStringLiteral("Nome_Devedor"), QRectF(20, 0, 150, Linha)));
    cabecalho.Componentes.append(Texto(QStringLiteral("Optante do Simples Nacional:"), QRectF(175, 0, 50, Linha), true));
    cabecalho.Componentes.append(Campo(DadosExtrato, QStringLiteral("Adepto_Simples"), QRectF(226, 0, 10, Linha)));
    for (const TColuna &c : colunas)
        cabecalho.Componentes.append(Texto(QString::fromUtf8(c.Titulo), QRectF(c.X, 1.5 * Linha, c.Largura, Linha), true,
                                           c.Direita ? direita : Qt::AlignLeft | Qt::AlignVCenter));
    cabecalho.Componentes.append(Regua(2.7 * Linha, 277));

    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha);
    for (const TColuna &c : colunas) {
        const QString campo = QString::fromLatin1(c.Campo);
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        if (campo == QLatin1String("Vl_Parcela"))
            detalhe.Componentes.append(Moeda(DadosExtrato, campo, caixa));
        else if (campo == QLatin1String("Vencimento"))
            detalhe.Componentes.append(Campo(DadosExtrato, campo, caixa, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dd/MM/yyyy")));
        else
            detalhe.Componentes.append(Campo(DadosExtrato, campo, caixa, c.Direita ? direita : Qt::AlignLeft | Qt::AlignVCenter));
    }
    FLayout.Bandas.append(detalhe);

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(DadosExtrato, &extrato);
}

// Defined here because the header only declares TRelatorioLayout, and destroying the unique_ptr
// needs the complete type.
TrelDevedoresSimplesNac::~TrelDevedoresSimplesNac() = default;
