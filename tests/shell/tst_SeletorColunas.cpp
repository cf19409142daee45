#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "SeletorColunas.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <tuple>

// The grid's column chooser: the columns under their bands with a tick
// each, the band's tick reaching all of its columns, and the columns the
// clerk may not choose (fields kept hidden, grouped columns) left out.

namespace {

class SeletorColunas : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto &[nome, rotulo, visivel] :
             {std::tuple{"CODIGO", "Código", true}, std::tuple{"NOME", "Nome", true},
              std::tuple{"VALOR", "Valor", true}, std::tuple{"PAGO", "Pago", true},
              std::tuple{"OBS", "Observação", true}, std::tuple{"CHAVE", "Chave", false}}) {
            TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::QString, QString::fromUtf8(rotulo), visivel);
            dados.AdicionarCampo(campo);
        }
        dados.CriarDados();
        for (const char *nome : {"Ana", "Bruno"}) {
            dados.Adicionar();
            dados.DefinirValor(QStringLiteral("NOME"), QString::fromLatin1(nome));
            dados.DefinirValor(QStringLiteral("PAGO"), QStringLiteral("N"));
            dados.Gravar();
        }
        grade.setModel(&dados);
        grade.DefinirBandas({{QStringLiteral("Devedor"), {QStringLiteral("CODIGO"), QStringLiteral("NOME")}},
                             {QStringLiteral("Situação"), {QStringLiteral("VALOR"), QStringLiteral("PAGO")}}});
        grade.resize(600, 200);
        grade.show();
    }

    // The tree as text: a band's title with its tick, then its columns
    // indented; "x" ticked, "-" partly, "o" not.
    static QStringList Arvore(const TSeletorColunas &seletor)
    {
        const auto marca = [](const QTreeWidgetItem *item) {
            return item->checkState(0) == Qt::Checked ? QStringLiteral("x")
                   : item->checkState(0) == Qt::PartiallyChecked ? QStringLiteral("-")
                                                                 : QStringLiteral("o");
        };
        QStringList linhas;
        for (int i = 0; i < seletor.Arvore()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = seletor.Arvore()->topLevelItem(i);
            linhas.append(marca(item) + u' ' + item->text(0));
            for (int f = 0; f < item->childCount(); ++f)
                linhas.append(QStringLiteral("  ") + marca(item->child(f)) + u' ' + item->child(f)->text(0));
        }
        return linhas;
    }

    bool Oculta(const char *nome) const { return grade.isColumnHidden(grade.IndiceColuna(QString::fromLatin1(nome))); }

    TConjuntoDados dados{QStringLiteral("cdsDividas")};
    TGradeKolt grade;
};

TEST_F(SeletorColunas, ColunasPorBandaComMarca)
{
    grade.setColumnHidden(grade.IndiceColuna(QStringLiteral("PAGO")), true);
    TSeletorColunas seletor(&grade);
    EXPECT_EQ(Arvore(seletor), (QStringList{QStringLiteral("x Devedor"), QStringLiteral("  x Código"),
                                            QStringLiteral("  x Nome"), QStringLiteral("- Situação"),
                                            QStringLiteral("  x Valor"), QStringLiteral("  o Pago"),
                                            QStringLiteral("x Observação")}));

    // A column's tick shows or hides it; the band's tick follows.
    seletor.ItemDaColuna(grade.IndiceColuna(QStringLiteral("PAGO")))->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(Oculta("PAGO"));
    EXPECT_EQ(Arvore(seletor).at(3), QStringLiteral("x Situação"));

    // The band's tick reaches all of its columns, and only them.
    seletor.Arvore()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(Oculta("CODIGO"));
    EXPECT_TRUE(Oculta("NOME"));
    EXPECT_FALSE(Oculta("VALOR"));
    seletor.Arvore()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(Oculta("CODIGO"));
    EXPECT_FALSE(Oculta("NOME"));
}

// A field the data set keeps hidden and a column hidden because the grid
// is grouped by it are not offered; without bands the columns stand alone.
TEST_F(SeletorColunas, ColunasForaDaEscolha)
{
    grade.DefinirBandas({});
    grade.AgruparPorColuna(QStringLiteral("NOME"));
    TSeletorColunas seletor(&grade);
    EXPECT_EQ(Arvore(seletor), (QStringList{QStringLiteral("x Código"), QStringLiteral("x Valor"),
                                            QStringLiteral("x Pago"), QStringLiteral("x Observação")}));
    EXPECT_EQ(seletor.ItemDaColuna(grade.IndiceColuna(QStringLiteral("CHAVE"))), nullptr);
    grade.DesagruparColuna(QStringLiteral("NOME"));
    EXPECT_FALSE(Oculta("NOME"));
}

} // namespace
