#include "EdicaoLayout.h"
#include "LayoutGuiaTeste.h"
#include "ListaCamposLayout.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>

namespace {

// Each top item's caption with its children's, as the clerk reads the tree.
QList<QStringList> listtest_Arvore(const QTreeWidget &arvore)
{
    QList<QStringList> linhas;
    for (int i = 0; i < arvore.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *no = arvore.topLevelItem(i);
        QStringList linha{no->text(0)};
        for (int j = 0; j < no->childCount(); ++j)
            linha << no->child(j)->text(0);
        linhas << linha;
    }
    return linhas;
}

} // namespace

// The payment guide's data sets, as the report generator hands them over,
// are both offered with their fields, and a field drags as
// "<data set>\n<field>"; the layout's query is listed, without fields
// until its test gave its columns.
TEST(ListaCamposLayout, ConjuntosDaGuiaEConsultas)
{
    TEdicaoLayout edicao(LayoutGuiaTeste());
    edicao.Conjuntos = ConjuntosGuiaTeste();
    TListaCamposLayout lista(edicao);
    TArvoreCamposLayout &arvore = *lista.Arvore();

    const QList<QStringList> esperado{
        QStringList{"TB_Detalhes"} + ConjuntosGuiaTeste().at(0).Campos,
        QStringList{"TB_Dados"} + ConjuntosGuiaTeste().at(1).Campos,
        {"qryExtra (consulta)", "(teste a consulta para ver os campos)"},
    };
    EXPECT_EQ(listtest_Arvore(arvore), esperado);

    QTreeWidgetItem *vencimento = arvore.topLevelItem(1)->child(1);
    EXPECT_TRUE(vencimento->flags() & Qt::ItemIsDragEnabled);
    std::unique_ptr<QMimeData> mime(arvore.mimeData({vencimento}));
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->data(QStringLiteral("application/x-kolt-campo")), QByteArray("TB_Dados\nVENCIMENTO"));
    // A data set and the hint are not fields.
    EXPECT_EQ(arvore.mimeData({arvore.topLevelItem(0)}), nullptr);
    EXPECT_EQ(arvore.mimeData({arvore.topLevelItem(2)->child(0)}), nullptr);
    EXPECT_FALSE(arvore.topLevelItem(2)->child(0)->flags() & Qt::ItemIsDragEnabled);

    // Tested: the query's columns under it, while its text stays as tested.
    const TConsultaLayout consulta = edicao.Layout().Consultas.at(0);
    edicao.ConsultasTestadas.append({consulta.Nome, consulta.SQL, {QStringLiteral("NOME"), QStringLiteral("CPF")}});
    lista.Recarregar();
    EXPECT_EQ(listtest_Arvore(arvore).size(), 3);
    EXPECT_EQ(listtest_Arvore(arvore).at(2), QStringList({"qryExtra (consulta)", "NOME", "CPF"}));
    mime.reset(arvore.mimeData({arvore.topLevelItem(2)->child(1)}));
    EXPECT_EQ(mime->data(QStringLiteral("application/x-kolt-campo")), QByteArray("qryExtra\nCPF"));

    edicao.Alterar(QStringLiteral("Editar consultas"),
                   [](TLayoutDocumento &layout) { layout.Consultas[0].SQL = QStringLiteral("select CPF from PESSOA"); });
    EXPECT_EQ(listtest_Arvore(arvore).at(2),
              QStringList({"qryExtra (consulta)", "(teste a consulta para ver os campos)"}));
}
