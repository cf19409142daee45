#include "DialogosTeste.h"
#include "EdicaoLayout.h"
#include "LayoutGuiaTeste.h"
#include "MathParser.h"
#include "ModeloPropriedades.h"
#include "PainelBandas.h"

#include <gtest/gtest.h>

#include <QListWidget>

namespace {

QStringList bandtest_Nomes(const TLayoutDocumento &layout)
{
    QStringList nomes;
    for (const TBandaLayout &banda : layout.Bandas)
        nomes << banda.Banda.Nome;
    return nomes;
}

} // namespace

// Adding, moving and removing bands: each one step, the list and the
// selection follow, and undoing all of them gives back the layout exactly.
TEST(PainelBandas, AdicionarMoverRemover)
{
    const TLayoutDocumento original = LayoutGuiaTeste();
    TEdicaoLayout edicao(original);
    TPainelBandas painel(edicao);
    edicao.Selecionar(0);

    painel.Adicionar(TTipoBanda::Detalhe);
    painel.Adicionar(TTipoBanda::CabecalhoPagina);
    EXPECT_EQ(bandtest_Nomes(edicao.Layout()),
              QStringList({"Titulo", "Detalhe1", "CabecalhoDePagina1", "Detalhe", "Sumario"}));
    EXPECT_EQ(edicao.BandaSelecionada(), 2);
    EXPECT_EQ(painel.Lista()->count(), 5);
    EXPECT_EQ(painel.Lista()->currentRow(), 2);
    EXPECT_EQ(painel.Lista()->item(3)->text(), QStringLiteral("Detalhe - Detalhe (TB_Detalhes)"));

    painel.Mover(-1);
    painel.Mover(-1);
    painel.Mover(-1);  // already first: nothing
    EXPECT_EQ(bandtest_Nomes(edicao.Layout()).first(), QStringLiteral("CabecalhoDePagina1"));
    EXPECT_EQ(edicao.BandaSelecionada(), 0);

    // Removing takes the band's components along.
    edicao.Selecionar(4);
    painel.Remover();
    EXPECT_EQ(bandtest_Nomes(edicao.Layout()),
              QStringList({"CabecalhoDePagina1", "Titulo", "Detalhe1", "Detalhe"}));
    EXPECT_EQ(edicao.BandaSelecionada(), 3);
    EXPECT_EQ(edicao.Pilha()->count(), 5);

    while (edicao.Pilha()->canUndo())
        edicao.Pilha()->undo();
    EXPECT_EQ(edicao.Layout().Gravar(), original.Gravar());
    EXPECT_EQ(painel.Lista()->count(), 3);
}

// Picking a band in the list selects it; its kind, data set and
// expressions are edited in the table under the list, with the same
// refusals as the property panel.
TEST(PainelBandas, PropriedadesDaBandaSelecionada)
{
    TDialogosTeste dialogos;
    TLayoutDocumento layout = LayoutGuiaTeste();
    TEdicaoLayout edicao(layout);
    edicao.Conjuntos = ConjuntosGuiaTeste();
    TPainelBandas painel(edicao);
    painel.Lista()->setCurrentRow(1);
    EXPECT_EQ(edicao.BandaSelecionada(), 1);
    EXPECT_EQ(edicao.ComponenteSelecionado(), -1);

    // A component selected in the band still shows the band here.
    edicao.Selecionar(1, 0);
    TModeloPropriedades &modelo = *painel.Modelo();
    const QModelIndex dados = modelo.index(modelo.Linha(QStringLiteral("Conjunto de dados")), TModeloPropriedades::ColValor);
    EXPECT_EQ(dados.data(TModeloPropriedades::PapelOpcoes).toStringList(),
              QStringList({QString(), "TB_Detalhes", "TB_Dados", "qryExtra"}));
    EXPECT_TRUE(modelo.Definir(QStringLiteral("Conjunto de dados"), QStringLiteral("TB_Dados")));
    EXPECT_EQ(edicao.Layout().Bandas.at(1).Banda.Dados, QStringLiteral("TB_Dados"));

    EXPECT_TRUE(modelo.Definir(QStringLiteral("Tipo de banda"), QStringLiteral("Cabeçalho de grupo")));
    EXPECT_EQ(edicao.Layout().Bandas.at(1).Banda.Tipo, TTipoBanda::CabecalhoGrupo);
    EXPECT_FALSE(modelo.Definir(QStringLiteral("Tipo de banda"), QStringLiteral("Rodapé")));
    EXPECT_TRUE(modelo.Definir(QStringLiteral("Agrupar por"), QStringLiteral("TB_Dados->VENCIMENTO")));
    EXPECT_FALSE(modelo.Definir(QStringLiteral("Agrupar por"), QStringLiteral("TB_Dados->VENCTO")));
    EXPECT_EQ(edicao.Layout().Bandas.at(1).Banda.Grupo, QStringLiteral("TB_Dados->VENCIMENTO"));
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(1).texto, EParserError::TextoErro(6, QStringLiteral("VENCTO")));
    EXPECT_EQ(edicao.Pilha()->count(), 3);
}
