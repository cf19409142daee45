// The spreadsheet a clerk exports from the program's grid, opened back: it
// holds what the grid showed, amounts as numbers rounded as the grid rounds
// them, dates as dates, plain and grouped.

#include "ConjuntoDados.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "LeituraPlanilha.h"
#include "PlanilhaXLSX.h"
#include "ValoresTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>

namespace {

TCampo expplan_Campo(const char *nome, QMetaType::Type tipo, const char *rotulo, const QString &formato = QString())
{
    TCampo campo;
    campo.Nome = QString::fromLatin1(nome);
    campo.Tipo = tipo;
    campo.Rotulo = QString::fromUtf8(rotulo);
    campo.FormatoExibicao = formato;
    return campo;
}

// A grid over the table of amounts: each amount under its owner, due on the
// last day of May.
struct expplan_Grade
{
    expplan_Grade()
    {
        Dados.AdicionarCampo(expplan_Campo("DONO", QMetaType::QString, "Responsável"));
        Dados.AdicionarCampo(expplan_Campo("VENCIMENTO", QMetaType::QDate, "Vencimento"));
        Dados.AdicionarCampo(expplan_Campo("VALOR", QMetaType::Double, "Valor", QStringLiteral("#,##0.00")));
        Dados.CriarDados();
        for (const TValorExibido &v : ValoresExibidos()) {
            Dados.Adicionar();
            Dados.DefinirValor(QStringLiteral("DONO"), QStringLiteral("JOÃO"));
            Dados.DefinirValor(QStringLiteral("VENCIMENTO"), QDate(2024, 5, 31));
            Dados.DefinirValor(QStringLiteral("VALOR"), v.Valor);
            Dados.Gravar();
        }
        Grade.setModel(&Dados);
    }

    TConjuntoDados Dados{QStringLiteral("qryValores")};
    TGradeKolt Grade;
};

} // namespace

TEST(ExportaPlanilhaGrade, PlanilhaGuardaOQueAGradeMostra)
{
    ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
    expplan_Grade g;
    const std::vector<TValorExibido> valores = ValoresExibidos();

    // Plain: one sheet row per grid row, under the titles.
    const TDadosGrade plana = ColetarDadosGrade(g.Grade);
    const QMap<QString, TCelulaLida> celulas = LerPlanilha(ConteudoXLSX(plana));
    EXPECT_EQ(celulas.value(QStringLiteral("C1")).Conteudo, QStringLiteral("Valor"));
    for (int l = 0; l < int(valores.size()); ++l) {
        SCOPED_TRACE(valores.at(l).Nome);
        const QString linha = QString::number(l + 2);
        EXPECT_EQ(g.Grade.TextoExibido(g.Grade.model()->index(l, 2)), QString::fromUtf8(valores.at(l).DuasCasas));
        EXPECT_EQ(celulas.value(u'A' + linha).Conteudo, QStringLiteral("JOÃO"));
        EXPECT_EQ(celulas.value(u'B' + linha).Conteudo, QStringLiteral("45443"));
        EXPECT_EQ(celulas.value(u'B' + linha).Formato, QStringLiteral("dd/mm/yyyy"));
        const TCelulaLida valor = celulas.value(u'C' + linha);
        EXPECT_TRUE(valor.Numero);
        EXPECT_EQ(valor.Formato, QStringLiteral("#,##0.00"));
        EXPECT_EQ(valor.Conteudo.toDouble(), NumeroBrasileiro(QString::fromUtf8(valores.at(l).DuasCasas)).value_or(-1));
    }

    // Grouped, with a footer: the group's caption and the total are the
    // grid's texts; the rows under the group keep their numbers. The
    // grouped column leaves the grid: the amounts are in the second.
    g.Grade.DefinirAgrupamento({{QStringLiteral("DONO"), false}});
    g.Grade.DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
    const TDadosGrade agrupada = ColetarDadosGrade(g.Grade);
    ASSERT_EQ(agrupada.Linhas.size(), qsizetype(valores.size()) + 2);
    ASSERT_EQ(agrupada.Titulos, (QStringList{QStringLiteral("Vencimento"), QStringLiteral("Valor")}));
    const QMap<QString, TCelulaLida> agrupadas = LerPlanilha(ConteudoXLSX(agrupada));
    EXPECT_EQ(agrupadas.value(QStringLiteral("A2")).Conteudo, agrupada.Linhas.at(0).at(0));
    EXPECT_FALSE(agrupadas.value(QStringLiteral("A2")).Numero);
    const TCelulaLida primeiro = agrupadas.value(QStringLiteral("B3"));
    EXPECT_TRUE(primeiro.Numero);
    EXPECT_EQ(primeiro.Conteudo, QStringLiteral("2.68"));
    const QString rodape = QStringLiteral("B") + QString::number(agrupada.Linhas.size() + 1);
    EXPECT_EQ(agrupadas.value(rodape).Conteudo, agrupada.Linhas.last().value(1));
    EXPECT_FALSE(agrupadas.value(rodape).Conteudo.isEmpty());
}
