#include "AgrupamentoGrade.h"
#include "AvisosModeloTeste.h"
#include "ConjuntoDados.h"
#include "ExportaGrade.h"
#include "ResumoGrade.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <functional>

namespace {

// Loans: who holds which document, and its value.
enum { colResp, colDoc, colValor };

void agrupt_Preencher(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RESPONSAVEL"), QMetaType::QString, QStringLiteral("Responsável")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DOCUMENTO"), QMetaType::QString, QStringLiteral("Documento")));
    TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral("#,##0.00");
    dados.AdicionarCampo(valor);
    dados.CriarDados();
    const QList<QVariantList> linhas = {{QStringLiteral("MARIA"), QStringLiteral("D1"), 10.5},
                                        {QStringLiteral("JOAO"), QStringLiteral("D2"), 20.0},
                                        {QStringLiteral("MARIA"), QStringLiteral("D3"), 1000.0},
                                        {QStringLiteral("ANA"), QStringLiteral("D4"), QVariant()},
                                        {QStringLiteral("JOAO"), QStringLiteral("D5"), 5.0}};
    for (const QVariantList &linha : linhas) {
        dados.Adicionar();
        for (int c = 0; c < linha.size(); ++c)
            dados.DefinirValor(c, linha.at(c));
        dados.Gravar();
    }
}

// Each row as the grid would name it: a group's caption, or the document.
QStringList agrupt_Linhas(const TAgrupamentoGrade &modelo)
{
    QStringList linhas;
    for (int l = 0; l < modelo.rowCount(); ++l) {
        const QModelIndex indice = modelo.index(l, colDoc);
        linhas.append(modelo.LinhaDeGrupo(l) ? indice.data(TAgrupamentoGrade::PapelTextoGrupo).toString()
                                             : indice.data().toString());
    }
    return linhas;
}

} // namespace

class AgrupamentoGrade : public testing::Test
{
protected:
    void SetUp() override
    {
        agrupt_Preencher(Dados);
        Modelo.DefinirFormatador(TextoCelula);
        Modelo.setSourceModel(&Dados);
    }

    TConjuntoDados Dados{QStringLiteral("qryEmprestimos")};
    TAgrupamentoGrade Modelo;
};

// Grouped by one column: one collapsed row per value in the column's order,
// with caption, value and count; expanding shows the rows under it, and the
// data rows map to the data set's rows and back. A collapsed row maps to
// nothing, and its group stands for it.
TEST_F(AgrupamentoGrade, GruposDeUmNivelExpandirEMapear)
{
    Modelo.DefinirAgrupamento({{colResp, false}});
    EXPECT_EQ(agrupt_Linhas(Modelo), (QStringList{QStringLiteral("Responsável : ANA (1)"),
                                                  QStringLiteral("Responsável : JOAO (2)"),
                                                  QStringLiteral("Responsável : MARIA (2)")}));
    EXPECT_FALSE(Modelo.mapFromSource(Dados.index(2, colDoc)).isValid());
    EXPECT_EQ(Modelo.LinhaVisivel(2), 2);

    Modelo.Expandir(2);
    EXPECT_EQ(agrupt_Linhas(Modelo).mid(2), (QStringList{QStringLiteral("Responsável : MARIA (2)"),
                                                         QStringLiteral("D1"), QStringLiteral("D3")}));
    EXPECT_EQ(Modelo.mapToSource(Modelo.index(4, colDoc)), Dados.index(2, colDoc));
    EXPECT_EQ(Modelo.mapFromSource(Dados.index(2, colValor)), Modelo.index(4, colValor));
    EXPECT_FALSE(Modelo.mapToSource(Modelo.index(2, colDoc)).isValid());
    EXPECT_EQ(Modelo.LinhasOrigem(2), (QList<int>{0, 2}));
    EXPECT_EQ(Modelo.NivelLinha(3), 1);

    // Descending groups, the expansion kept by value.
    Modelo.DefinirAgrupamento({{colResp, true}});
    EXPECT_EQ(agrupt_Linhas(Modelo).mid(0, 3), (QStringList{QStringLiteral("Responsável : MARIA (2)"),
                                                            QStringLiteral("D1"), QStringLiteral("D3")}));

    Modelo.MostrarLinhaOrigem(4);   // D5, under JOAO
    EXPECT_EQ(Modelo.mapFromSource(Dados.index(4, colDoc)).data().toString(), QStringLiteral("D5"));
    Modelo.ExpandirTudo(false);
    EXPECT_EQ(Modelo.rowCount(), 3);
    Modelo.ExpandirTudo(true);
    EXPECT_EQ(Modelo.rowCount(), 8);

    Modelo.DefinirAgrupamento({});
    EXPECT_EQ(Modelo.rowCount(), 5);
    EXPECT_EQ(Modelo.mapToSource(Modelo.index(3, colDoc)), Dados.index(3, colDoc));
}

// Two levels: each level in its own column's order, the rows inside in the
// grid's sort order; a level expands or collapses as a whole.
TEST_F(AgrupamentoGrade, NiveisAninhadosEOrdemDentroDosGrupos)
{
    Dados.IrPara(4);
    Dados.Editar();
    Dados.DefinirValor(colDoc, QStringLiteral("D2"));   // JOAO holds D2 twice
    Dados.Gravar();
    Modelo.DefinirOrdenacao({{colValor, true}});
    Modelo.DefinirAgrupamento({{colResp, false}, {colDoc, true}});
    Modelo.ExpandirNivel(0);
    EXPECT_EQ(agrupt_Linhas(Modelo), (QStringList{QStringLiteral("Responsável : ANA (1)"),
                                                  QStringLiteral("Documento : D4 (1)"),
                                                  QStringLiteral("Responsável : JOAO (2)"),
                                                  QStringLiteral("Documento : D2 (2)"),
                                                  QStringLiteral("Responsável : MARIA (2)"),
                                                  QStringLiteral("Documento : D3 (1)"),
                                                  QStringLiteral("Documento : D1 (1)")}));
    Modelo.ExpandirNivel(1);
    const int d2 = 4;   // ANA, D4, its row, JOAO, D2
    EXPECT_EQ(Modelo.NivelLinha(d2), 1);
    // Inside the group, the larger value first.
    EXPECT_EQ(Modelo.index(d2 + 1, colValor).data().toDouble(), 20.0);
    EXPECT_EQ(Modelo.index(d2 + 2, colValor).data().toDouble(), 5.0);

    Modelo.DefinirOrdenacao({{colValor, false}});
    EXPECT_EQ(Modelo.index(d2 + 1, colValor).data().toDouble(), 5.0);
    Modelo.ExpandirNivel(0, false);
    EXPECT_EQ(Modelo.rowCount(), 3);
}

// The footer sums the whole list and each group row its own rows, in the
// column's format or the summary's own; every change of the rows or of the
// grouping gives new figures.
TEST_F(AgrupamentoGrade, ResumosNoRodapeENosGrupos)
{
    QSignalSpy avisos(&Modelo, &TAgrupamentoGrade::ResumosMudaram);
    Modelo.DefinirResumos({{colValor, TTipoResumo::Soma, QStringLiteral(",0.00")},
                           {colDoc, TTipoResumo::Contagem, QStringLiteral("Registros: 0")},
                           {colValor, TTipoResumo::Media, QString(), false, true}});
    EXPECT_EQ(Modelo.TextoRodape(colValor), QStringLiteral("1.035,50"));
    EXPECT_EQ(Modelo.TextoRodape(colDoc), QStringLiteral("Registros: 5"));
    EXPECT_EQ(Modelo.TextoRodape(colResp), QString());

    Modelo.DefinirAgrupamento({{colResp, false}});
    EXPECT_EQ(Modelo.TextoResumoGrupo(2, colValor), QStringLiteral("1.010,50  505,25"));
    EXPECT_EQ(Modelo.index(2, colValor).data().toString(), QStringLiteral("1.010,50  505,25"));
    EXPECT_EQ(Modelo.TextoResumoGrupo(0, colValor), QString()) << "ANA has no value to sum";
    EXPECT_EQ(Modelo.TextoResumoGrupo(0, colDoc), QStringLiteral("Registros: 1"));

    Dados.IrPara(0);
    Dados.Editar();
    Dados.DefinirValor(colValor, 0.25);
    Dados.Gravar();
    EXPECT_EQ(Modelo.TextoRodape(colValor), QStringLiteral("1.025,25"));
    EXPECT_EQ(Modelo.TextoResumoGrupo(2, colValor), QStringLiteral("1.000,25  500,13"));
    EXPECT_GE(avisos.count(), 3);

    struct Caso
    {
        const char *nome;
        TTipoResumo tipo;
        QVariant esperado;
    };
    const Caso casos[] = {{"soma", TTipoResumo::Soma, 1025.25},
                          {"contagem sem nulos", TTipoResumo::Contagem, 4},
                          {"média", TTipoResumo::Media, 1025.25 / 4},
                          {"mínimo", TTipoResumo::Minimo, 0.25},
                          {"máximo", TTipoResumo::Maximo, 1000.0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CalcularResumo(Dados, {colValor, c.tipo, QString()}, {0, 1, 2, 3, 4}), c.esperado);
    }
    EXPECT_EQ(CalcularResumo(Dados, {colResp, TTipoResumo::Maximo, QString()}, {0, 1, 3}), QVariant(QStringLiteral("MARIA")));
    EXPECT_FALSE(CalcularResumo(Dados, {colValor, TTipoResumo::Soma, QString()}, {3}).isValid());
}

// A filter leaves out the rows it refuses everywhere: from the rows shown
// and their groups, the footer, the printed rows, and again after an edit
// that makes a row fail it; removed, every row is back.
TEST_F(AgrupamentoGrade, FiltroValeParaGruposRodapeEImpressao)
{
    Modelo.DefinirResumos({{colValor, TTipoResumo::Soma, QStringLiteral(",0.00")}});
    Modelo.DefinirFiltro([this](int linha) { return Dados.index(linha, colResp).data() != QStringLiteral("MARIA"); });
    EXPECT_EQ(agrupt_Linhas(Modelo), (QStringList{QStringLiteral("D2"), QStringLiteral("D4"), QStringLiteral("D5")}));
    EXPECT_EQ(Modelo.TextoRodape(colValor), QStringLiteral("25,00"));

    Modelo.DefinirAgrupamento({{colResp, false}});
    Modelo.ExpandirTudo();
    EXPECT_EQ(agrupt_Linhas(Modelo), (QStringList{QStringLiteral("Responsável : ANA (1)"), QStringLiteral("D4"),
                                                  QStringLiteral("Responsável : JOAO (2)"), QStringLiteral("D2"),
                                                  QStringLiteral("D5")}));
    EXPECT_EQ(Modelo.LinhasImpressas(true).size(), 5);
    EXPECT_EQ(Modelo.LinhaVisivel(2), -1) << "a refused row has no place";

    Dados.IrPara(1);
    Dados.Editar();
    Dados.DefinirValor(colResp, QStringLiteral("MARIA"));
    Dados.Gravar();
    EXPECT_EQ(agrupt_Linhas(Modelo), (QStringList{QStringLiteral("Responsável : ANA (1)"), QStringLiteral("D4"),
                                                  QStringLiteral("Responsável : JOAO (1)"), QStringLiteral("D5")}));
    EXPECT_EQ(Modelo.TextoRodape(colValor), QStringLiteral("5,00"));

    Modelo.DefinirFiltro({});
    EXPECT_EQ(Modelo.TextoRodape(colValor), QStringLiteral("1.035,50"));
    EXPECT_EQ(Modelo.LinhasImpressas(true).size(), 5 + 3);
}

// Qt's rules for models hold through every change a grid meets: grouping,
// sorting, expanding, edits that move a row to another group, rows added
// and dropped, a refill; and a grid that neither groups nor sorts gets the
// data set's own notices (a new row is inserted, not a reset).
TEST_F(AgrupamentoGrade, SegueAsRegrasDeModeloDoQt)
{
    TAvisosModeloTeste avisos;
    QAbstractItemModelTester testador(&Modelo, QAbstractItemModelTester::FailureReportingMode::Warning);
    const auto passo = [&](const char *nome, const std::function<void()> &acao) {
        SCOPED_TRACE(nome);
        const qsizetype antes = TAvisosModeloTeste::Avisos().size();
        acao();
        EXPECT_EQ(TAvisosModeloTeste::Avisos().mid(antes), QStringList());
    };
    {
        QSignalSpy resets(&Modelo, &QAbstractItemModel::modelReset);
        QSignalSpy inseridas(&Modelo, &QAbstractItemModel::rowsInserted);
        passo("inserir sem agrupar", [&] {
            Dados.IrPara(1);
            Dados.Inserir();
            Dados.DefinirValor(colResp, QStringLiteral("BIA"));
            Dados.Gravar();
        });
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(inseridas.count(), 1);
    }
    passo("agrupar", [&] { Modelo.DefinirAgrupamento({{colResp, false}, {colDoc, false}}); });
    passo("ordenar", [&] { Modelo.DefinirOrdenacao({{colValor, true}}); });
    passo("expandir um", [&] { Modelo.Expandir(1); });
    passo("expandir o de dentro", [&] { Modelo.Expandir(2); });
    passo("retrair", [&] { Modelo.Expandir(1, false); });
    passo("expandir tudo", [&] { Modelo.ExpandirTudo(); });
    passo("filtrar", [&] { Modelo.DefinirFiltro([](int linha) { return linha % 2 == 0; }); });
    passo("tirar o filtro", [&] { Modelo.DefinirFiltro({}); });
    passo("mudar o grupo de uma linha", [&] {
        Dados.IrPara(0);
        Dados.Editar();
        Dados.DefinirValor(colResp, QStringLiteral("ZECA"));
        Dados.Gravar();
    });
    EXPECT_EQ(Modelo.index(Modelo.rowCount() - 3, colDoc).data(TAgrupamentoGrade::PapelTextoGrupo).toString(),
              QStringLiteral("Responsável : ZECA (1)"));
    passo("mudar um valor ordenado", [&] {
        Dados.IrPara(2);
        Dados.Editar();
        Dados.DefinirValor(colValor, 1.0);
        Dados.Gravar();
    });
    passo("adicionar agrupado", [&] {
        Dados.Adicionar();
        Dados.DefinirValor(colResp, QStringLiteral("ANA"));
        Dados.DefinirValor(colDoc, QStringLiteral("D9"));
        Dados.Gravar();
    });
    EXPECT_EQ(agrupt_Linhas(Modelo).first(), QStringLiteral("Responsável : ANA (2)"));
    passo("adicionar e desistir", [&] {
        Dados.Adicionar();
        Dados.Cancelar();
    });
    passo("esvaziar", [&] { Dados.Esvaziar(); });
    EXPECT_EQ(Modelo.rowCount(), 0);
    passo("desagrupar", [&] { Modelo.DefinirAgrupamento({}); });
}

// Any flat model will do, not only a data set.
TEST(AgrupamentoGradeModelo, QualquerModeloPlano)
{
    QStandardItemModel tabela(0, 2);
    tabela.setHorizontalHeaderLabels({QStringLiteral("Setor"), QStringLiteral("Nome")});
    for (const auto &[setor, nome] : {std::pair{"B", "x"}, {"A", "y"}, {"B", "z"}})
        tabela.appendRow({new QStandardItem(QString::fromLatin1(setor)), new QStandardItem(QString::fromLatin1(nome))});
    TAgrupamentoGrade modelo;
    modelo.setSourceModel(&tabela);
    modelo.DefinirAgrupamento({{0, false}});
    modelo.ExpandirTudo();
    ASSERT_EQ(modelo.rowCount(), 5);
    EXPECT_EQ(modelo.index(2, 0).data(TAgrupamentoGrade::PapelTextoGrupo).toString(), QStringLiteral("Setor : B (2)"));
    EXPECT_EQ(modelo.index(4, 1).data().toString(), QStringLiteral("z"));

    // A list may word its captions; without its rule the standard form is back.
    modelo.DefinirTextoGrupo([](int coluna, const QString &valor, int quantidade) {
        return QStringLiteral("%1|%2|%3").arg(coluna).arg(valor).arg(quantidade);
    });
    EXPECT_EQ(modelo.index(2, 0).data(TAgrupamentoGrade::PapelTextoGrupo).toString(), QStringLiteral("0|B|2"));
    modelo.DefinirTextoGrupo({});
    EXPECT_EQ(modelo.index(2, 0).data(TAgrupamentoGrade::PapelTextoGrupo).toString(), QStringLiteral("Setor : B (2)"));
}
