/*
 * Checks the geometry, naming and drag-data helpers of the designer, which work on plain values
 * and a TLayoutDocumento without opening a window. Two of the tests share a small layout whose
 * bands are stored out of print order, so that an index in the layout and a place on the page
 * cannot be confused. The other two run tables of named cases.
 */
#include "OperacoesDesigner.h"

#include <gtest/gtest.h>

namespace {

// The order of these calls matters, since the tests refer to bands by index: 0 is the summary, 1
// and 3 are details, 2 is the title. The last argument is the band's height.
TLayoutDocumento opdest_Bandas()
{
    TLayoutDocumento layout;
    layout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Sumario"), 10);
    layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 8);
    layout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Titulo"), 20);
    layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe2"), 6);
    return layout;
}

} // namespace

TEST(OperacoesDesigner, GradeArredondaAoPassoMaisProximoSemPosicaoNegativa)
{
    struct Caso {
        const char *nome;
        QRectF caixa;
        double passo;
        QPointF esperado;
    };
    const Caso casos[] = {
        {"abaixo da metade", QRectF(2.4, 7.49, 10, 5), 1, QPointF(2, 7)},
        {"acima da metade", QRectF(2.6, 7.51, 10, 5), 1, QPointF(3, 8)},
        {"meio milímetro", QRectF(3.3, 0.2, 10, 5), 0.5, QPointF(3.5, 0)},
        {"sem grade", QRectF(2.43, 1.17, 10, 5), 0, QPointF(2.43, 1.17)},
        {"fora da banda à esquerda e acima", QRectF(-3.2, -0.6, 10, 5), 1, QPointF(0, 0)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QRectF caixa = OperacoesDesigner::CaixaNaGrade(c.caixa, c.passo);
        EXPECT_DOUBLE_EQ(caixa.x(), c.esperado.x());
        EXPECT_DOUBLE_EQ(caixa.y(), c.esperado.y());
        EXPECT_EQ(caixa.size(), c.caixa.size());
    }
}

TEST(OperacoesDesigner, BandasNaOrdemDeImpressaoEOndeCadaUmaFica)
{
    const TLayoutDocumento layout = opdest_Bandas();
    // Title first, then the two details in the order they were added, and the summary last.
    EXPECT_EQ(OperacoesDesigner::OrdemDasBandas(layout), (QList<int>{2, 1, 3, 0}));
    // Each band's area and strip lead back to it; the gap between bands and
    // the margin beside the page to none.
    for (int i : {0, 1, 2, 3}) {
        SCOPED_TRACE(i);
        const double topo = OperacoesDesigner::TopoDaBanda(layout, i);
        EXPECT_EQ(OperacoesDesigner::BandaEm(layout, QPointF(5, topo + 1)), i);
        EXPECT_EQ(OperacoesDesigner::BandaEm(layout, QPointF(5, topo - 1)), i) << "its strip";
        EXPECT_EQ(OperacoesDesigner::BandaEm(layout, QPointF(-5, topo + 1)), -1);
    }
    // The 20 is the title's height from opdest_Bandas. Half-way through the gap must miss the
    // title above and also the strip of the band below.
    const double fimTitulo = OperacoesDesigner::TopoDaBanda(layout, 2) + 20;
    EXPECT_EQ(OperacoesDesigner::BandaEm(layout, QPointF(5, fimTitulo + OperacoesDesigner::EspacoEntreBandas / 2)),
              -1);
}

TEST(OperacoesDesigner, NomeNovoNuncaRepeteUmNomeDoLayout)
{
    TLayoutDocumento layout = opdest_Bandas();
    EXPECT_EQ(OperacoesDesigner::NomeLivre(layout, TTipoComponente::Campo), QStringLiteral("Campo1"));
    TComponenteLayout existente;
    existente.Nome = QStringLiteral("CAMPO1");
    // The taken names sit in the first and last stored bands, so a search that stopped early would
    // hand out a name already in use.
    layout.Bandas[0].Componentes.append(existente);
    existente.Nome = QStringLiteral("Campo2");
    layout.Bandas[3].Componentes.append(existente);
    const TComponenteLayout novo =
        OperacoesDesigner::NovoComponente(layout, TTipoComponente::Campo, QPointF(4, 2));
    EXPECT_EQ(novo.Nome, QStringLiteral("Campo3")) << "names are compared without letter case, in every band";
    EXPECT_EQ(novo.Tipo, TTipoComponente::Campo);
    EXPECT_EQ(novo.Caixa.topLeft(), QPointF(4, 2));
    // The caller passes just a point, so the new component has to bring a usable size of its own.
    EXPECT_FALSE(novo.Caixa.isEmpty());
}

// The accepted form is the one the field tree writes when dragging: data set, one line break,
// field, in UTF-8.
TEST(OperacoesDesigner, SoUmCampoArrastadoBemFormadoViraCampo)
{
    struct Caso {
        const char *nome;
        QByteArray dados;
        bool aceito;
    };
    const Caso casos[] = {
        {"conjunto e campo", QByteArray("TB_Dados\nVALOR"), true},
        {"acentuado", QStringLiteral("TB_Dados\nDESCRIÇÃO").toUtf8(), true},
        {"só o conjunto", QByteArray("TB_Dados"), false},
        {"conjunto vazio", QByteArray("\nVALOR"), false},
        {"linhas a mais", QByteArray("TB_Dados\nVALOR\nX"), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QString conjunto;
        QString campo;
        EXPECT_EQ(OperacoesDesigner::CampoArrastado(c.dados, conjunto, campo), c.aceito);
        if (c.aceito) {
            EXPECT_EQ(conjunto, QStringLiteral("TB_Dados"));
            // Joining the two parts again must give back the same bytes, which also shows that the
            // accented name was decoded correctly.
            EXPECT_EQ(QString(conjunto + QLatin1Char('\n') + campo).toUtf8(), c.dados);
        }
    }
}
