// The program's grid with cell rules, a detail level and preview lines over
// data sets of a database: lots of debts with their items, on both servers.

#include "AvisosModeloTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "LeituraPdf.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace {

const QColor gdt_Vermelho(220, 40, 40);
const QColor gdt_Amarelo(250, 230, 80);

// Lots of debts (the master) and their items (the detail): the items of a
// lot are named after it, "D2a" of lot 2, so that a row under the wrong
// master shows at once. Lot 3 has no items.
struct gdt_TJanela : QWidget
{
    gdt_TJanela()
    {
        setObjectName(QStringLiteral("F_Lotes"));
        setWindowTitle(QStringLiteral("Lotes de Notificação"));
        Lotes = new TConjuntoDados(QStringLiteral("qLotes"), this);
        Lotes->DefinirSQL(QStringLiteral("select LOTE, DESCRICAO, SITUACAO, OBS from T_LOTE order by LOTE"));
        Lotes->DefinirCamposChave(QStringLiteral("LOTE"));
        Lotes->Abrir();
        Itens = new TConjuntoDados(QStringLiteral("qItens"), this);
        Itens->DefinirSQL(QStringLiteral("select DEBITO, VALOR from T_ITEM_LOTE where LOTE = :LOTE order by ID"));
        Itens->AdicionarCampo(NovoCampo(QStringLiteral("DEBITO"), QMetaType::QString, QStringLiteral("Débito")));
        TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor do Débito"));
        valor.FormatoExibicao = QStringLiteral(",0.00");
        valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        Itens->AdicionarCampo(valor);
        Grade = new TGradeKolt(this);
        Grade->setObjectName(QStringLiteral("grdLotes"));
        Grade->setModel(Lotes);
        Grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
        Grade->DefinirDetalhe(Itens, QStringLiteral("LOTE"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Grade);
        resize(640, 380);
    }

    // The lot of a data row of the grid.
    int Lote(int linha) const
    {
        const QModelIndex origem = Grade->IndiceOrigem(Grade->model()->index(linha, 0));
        return Lotes->index(origem.row(), Lotes->IndiceCampo(QStringLiteral("LOTE"))).data(Qt::EditRole).toInt();
    }

    int Linha(int lote) const
    {
        for (int l = 0; l < Grade->model()->rowCount(); ++l)
            if (Grade->IndiceOrigem(Grade->model()->index(l, 0)).isValid() && Lote(l) == lote)
                return l;
        return -1;
    }

    // The grid's rows as read: "L2" a lot ("L2+" with its detail open),
    // "T" a detail's title row naming its master ("T2"), a debt's name.
    QStringList Linhas() const
    {
        QStringList linhas;
        for (int l = 0; l < Grade->model()->rowCount(); ++l) {
            const int mestre = Grade->LinhaMestre(l);
            if (mestre < 0) {
                linhas.append(QStringLiteral("L%1%2").arg(Lote(l)).arg(Grade->DetalheAberto(l) ? "+" : ""));
                continue;
            }
            const int lote = Lotes->index(mestre, Lotes->IndiceCampo(QStringLiteral("LOTE"))).data(Qt::EditRole).toInt();
            linhas.append(Grade->LinhaDoDetalhe(l) < 0 ? QStringLiteral("T%1").arg(lote)
                                                       : Grade->ValorDetalhe(l, QStringLiteral("DEBITO")).toString());
        }
        return linhas;
    }

    TConjuntoDados *Lotes = nullptr;
    TConjuntoDados *Itens = nullptr;
    TGradeKolt *Grade = nullptr;
};

QString gdt_Pasta()
{
    QString base = qEnvironmentVariable("KOLT_TEST_TMP");
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base);
    return base + QStringLiteral("/grade-detalhe-XXXXXX");
}

// The situation's cell: red when cancelled (3), yellow and bold when
// suspended (2).
TEstiloCelula gdt_Situacao(const TConjuntoDados &lotes, int linha)
{
    const int situacao = lotes.index(linha, lotes.IndiceCampo(QStringLiteral("SITUACAO"))).data(Qt::EditRole).toInt();
    TEstiloCelula estilo;
    if (situacao == 3)
        estilo.Fundo = gdt_Vermelho;
    if (situacao == 2) {
        estilo.Fundo = gdt_Amarelo;
        estilo.Negrito = true;
    }
    return estilo;
}

// The colour the grid paints in the middle of a cell's right end (away
// from its text).
QColor gdt_CorPintada(TGradeKolt &grade, const QModelIndex &indice)
{
    const QImage imagem = grade.viewport()->grab().toImage();
    const QRect celula = grade.visualRect(indice);
    return imagem.pixelColor(celula.right() - 3, celula.top() + 4);
}

void gdt_Fotografar(QWidget &janela, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("KOLT_TEST_IMAGENS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    janela.grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}

} // namespace

class GradeDetalhe : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        Banco().Executar(QStringLiteral("create table T_LOTE (LOTE integer not null primary key,"
                                        " DESCRICAO varchar(40), SITUACAO integer, OBS varchar(80))"));
        Banco().Executar(QStringLiteral("create table T_ITEM_LOTE (ID integer not null primary key,"
                                        " LOTE integer not null, DEBITO varchar(20), VALOR double precision)"));
        TTransacao transacao(AliasPadrao);
        TConsulta lote(AliasPadrao);
        lote.Preparar(QStringLiteral("insert into T_LOTE (LOTE, DESCRICAO, SITUACAO, OBS)"
                                     " values (:LOTE, :DESCRICAO, :SITUACAO, :OBS)"));
        const QList<QVariantList> lotes = {{1, QStringLiteral("Lote 1 IPTU"), 1, QStringLiteral("Remessa de março")},
                                           {2, QStringLiteral("Lote 2 ISS"), 2, QStringLiteral("Aguarda a impressão")},
                                           {3, QStringLiteral("Lote 3 Taxas"), 1, QVariant(QMetaType(QMetaType::QString))},
                                           {4, QStringLiteral("Lote 4 ITBI"), 3, QStringLiteral("Cancelado pela procuradoria")}};
        for (const QVariantList &l : lotes) {
            lote.Vincular(QStringLiteral("LOTE"), l.at(0));
            lote.Vincular(QStringLiteral("DESCRICAO"), l.at(1));
            lote.Vincular(QStringLiteral("SITUACAO"), l.at(2));
            lote.Vincular(QStringLiteral("OBS"), l.at(3));
            lote.Executar();
        }
        TConsulta item(AliasPadrao);
        item.Preparar(QStringLiteral("insert into T_ITEM_LOTE (ID, LOTE, DEBITO, VALOR) values (:ID, :LOTE, :DEBITO, :VALOR)"));
        const QList<QVariantList> itens = {{1, 4, QStringLiteral("D4a"), 40.0}, {2, 1, QStringLiteral("D1a"), 10.0},
                                           {3, 2, QStringLiteral("D2a"), 1234.5}, {4, 1, QStringLiteral("D1b"), 11.0},
                                           {5, 4, QStringLiteral("D4b"), 41.0}, {6, 4, QStringLiteral("D4c"), 42.0}};
        for (const QVariantList &i : itens) {
            item.Vincular(QStringLiteral("ID"), i.at(0));
            item.Vincular(QStringLiteral("LOTE"), i.at(1));
            item.Vincular(QStringLiteral("DEBITO"), i.at(2));
            item.Vincular(QStringLiteral("VALOR"), i.at(3));
            item.Executar();
        }
        transacao.Confirmar();
    }
};

// A master opens its own items beneath it, and they stay under it when the
// grid sorts, when the data set is reopened in another order, and when the
// grid is grouped; a detail row is selected like any row and gives its
// values and its master.
TEST_P(GradeDetalhe, DetalheSegueOSeuMestre)
{
    gdt_TJanela janela;
    TGradeKolt &grade = *janela.Grade;
    grade.AbrirDetalhe(janela.Linha(2));
    EXPECT_EQ(janela.Linhas(), (QStringList{"L1", "L2+", "T2", "D2a", "L3", "L4"}));
    EXPECT_EQ(grade.model()->index(2, 1).data().toString(), QStringLiteral("Valor do Débito"));
    EXPECT_EQ(grade.model()->index(3, 1).data().toString(), QStringLiteral("1.234,50"));

    grade.DefinirColunasOrdenadas({{QStringLiteral("LOTE"), true}});
    EXPECT_EQ(janela.Linhas(), (QStringList{"L4", "L3", "L2+", "T2", "D2a", "L1"}));
    grade.AbrirDetalhe(janela.Linha(4));
    grade.AbrirDetalhe(janela.Linha(3));   // no items: the title alone
    EXPECT_EQ(janela.Linhas(),
              (QStringList{"L4+", "T4", "D4a", "D4b", "D4c", "L3+", "T3", "L2+", "T2", "D2a", "L1"}));

    // A detail row selected: its values and its master, no row of the data set.
    grade.setCurrentIndex(grade.model()->index(3, 0));
    EXPECT_EQ(grade.ValorDetalhe(3, QStringLiteral("DEBITO")).toString(), QStringLiteral("D4b"));
    EXPECT_DOUBLE_EQ(grade.ValorDetalhe(3, QStringLiteral("VALOR")).toDouble(), 41.0);
    EXPECT_EQ(grade.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(grade.LinhasSelecionadasOrigem().isEmpty());
    EXPECT_EQ(grade.LinhaAtualOrigem(), -1);

    // Reopened in another order by the window's query: the open details
    // read their items again, under the same lots.
    grade.DefinirColunasOrdenadas({});
    janela.Lotes->DefinirSQL(QStringLiteral("select LOTE, DESCRICAO, SITUACAO, OBS from T_LOTE order by SITUACAO desc, LOTE"));
    Banco().Executar(QStringLiteral("insert into T_ITEM_LOTE (ID, LOTE, DEBITO, VALOR) values (7, 2, 'D2b', 2)"));
    janela.Lotes->Fechar();
    janela.Lotes->Abrir();
    EXPECT_EQ(janela.Linhas(),
              (QStringList{"L4+", "T4", "D4a", "D4b", "D4c", "L2+", "T2", "D2a", "D2b", "L1", "L3+", "T3"}));

    // The clerk closes a detail with its +/- box, and opens one with +.
    janela.show();
    const int lote4 = janela.Linha(4);
    const QRect celula = grade.visualRect(grade.model()->index(lote4, grade.ColunaDoExpansor()));
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(celula.left() + 8, celula.top() + grade.AlturaLinhaDados() / 2));
    grade.setCurrentIndex(grade.model()->index(janela.Linha(1), 1));
    QTest::keyClick(&grade, Qt::Key_Plus);
    EXPECT_EQ(janela.Linhas(), (QStringList{"L4", "L2+", "T2", "D2a", "D2b", "L1+", "T1", "D1a", "D1b", "L3+", "T3"}));
    EXPECT_EQ(janela.Lote(grade.currentIndex().row()), 1) << "lot 1 stays current";
    QTest::keyClick(&grade, Qt::Key_Minus);

    grade.DefinirAgrupamento({{QStringLiteral("SITUACAO"), false}});
    grade.ExpandirTudo();
    EXPECT_EQ(janela.Linhas(), (QStringList{"L0", "L1", "L3+", "T3", "L0", "L2+", "T2", "D2a", "D2b", "L0", "L4"}))
        << "group rows read as L0";
}

// A detail that cannot be read leaves the grid as it was; the error reaches
// the caller.
TEST_P(GradeDetalhe, DetalheQueFalhaNaoMudaAGrade)
{
    gdt_TJanela janela;
    janela.Itens->DefinirSQL(QStringLiteral("select DEBITO, VALOR from T_NAO_EXISTE where LOTE = :LOTE"));
    EXPECT_THROW(janela.Grade->AbrirDetalhe(janela.Linha(1)), EKoltErro);
    EXPECT_EQ(janela.Linhas(), (QStringList{"L1", "L2", "L3", "L4"}));

    TConjuntoDados semLigacao(QStringLiteral("qSemLigacao"));
    semLigacao.DefinirSQL(QStringLiteral("select DEBITO from T_ITEM_LOTE where LOTE = :LOTE"));
    janela.Grade->DefinirDetalhe(&semLigacao, QStringLiteral("NUMERO_LOTE"));
    EXPECT_THROW(janela.Grade->AbrirDetalhe(0), EKoltErro);
    EXPECT_EQ(janela.Linhas(), (QStringList{"L1", "L2", "L3", "L4"}));
    janela.Grade->DefinirDetalhe(nullptr, QString());
}

// A cell rule colours its own column alone, on the screen too, and follows
// its column by name through grouping, sorting and a reopening that moves
// the column.
TEST_P(GradeDetalhe, RegraDeCelulaSoNaSuaColuna)
{
    gdt_TJanela janela;
    janela.show();
    TGradeKolt &grade = *janela.Grade;
    const TConjuntoDados &lotes = *janela.Lotes;
    grade.DefinirRegraCelula(QStringLiteral("SITUACAO"), [&](int linha) { return gdt_Situacao(lotes, linha); });
    const auto conferir = [&](const char *passo) {
        SCOPED_TRACE(passo);
        const int situacao = grade.IndiceColuna(QStringLiteral("SITUACAO"));
        for (int l = 0; l < grade.model()->rowCount(); ++l) {
            const QModelIndex origem = grade.IndiceOrigem(grade.model()->index(l, 0));
            for (int c = 0; c < grade.model()->columnCount(); ++c) {
                const TEstiloCelula estilo = grade.EstiloCelula(grade.model()->index(l, c));
                const TEstiloCelula esperado = origem.isValid() && c == situacao ? gdt_Situacao(lotes, origem.row())
                                                                                 : TEstiloCelula();
                EXPECT_EQ(estilo.Fundo, esperado.Fundo) << "row " << l << " column " << c;
                EXPECT_EQ(estilo.Negrito, esperado.Negrito) << "row " << l << " column " << c;
            }
        }
    };
    conferir("as opened");
    const int lote4 = janela.Linha(4);
    EXPECT_EQ(gdt_CorPintada(grade, grade.model()->index(lote4, grade.IndiceColuna(QStringLiteral("SITUACAO")))),
              gdt_Vermelho);
    EXPECT_NE(gdt_CorPintada(grade, grade.model()->index(lote4, grade.IndiceColuna(QStringLiteral("DESCRICAO")))),
              gdt_Vermelho);

    grade.DefinirColunasOrdenadas({{QStringLiteral("DESCRICAO"), true}});
    conferir("sorted");
    grade.DefinirAgrupamento({{QStringLiteral("OBS"), false}});
    grade.ExpandirTudo();
    conferir("grouped");
    grade.DefinirAgrupamento({});
    janela.Lotes->Fechar();
    janela.Lotes->DefinirSQL(QStringLiteral("select SITUACAO, OBS, DESCRICAO, LOTE from T_LOTE order by LOTE"));
    janela.Lotes->Abrir();
    ASSERT_EQ(grade.IndiceColuna(QStringLiteral("SITUACAO")), 0);
    conferir("reopened with the column first");
    QCoreApplication::processEvents();
    EXPECT_EQ(gdt_CorPintada(grade, grade.model()->index(janela.Linha(4), 0)), gdt_Vermelho);
}

// The middle of a detail's cell (a column of the detail) on a row of the
// grid, in the viewport; a null point when the column is not on the screen.
QPoint gdt_CentroDetalhe(const TGradeKolt &grade, int linha, int coluna)
{
    int inicio = -1;
    int fim = -1;
    for (int x = 0; x < grade.viewport()->width(); ++x)
        if (grade.ColunaDetalheEm(x) == coluna) {
            inicio = inicio < 0 ? x : inicio;
            fim = x;
        }
    if (inicio < 0)
        return QPoint();
    return QPoint((inicio + fim) / 2, grade.visualRect(grade.model()->index(linha, 0)).center().y());
}

// A rule of a detail's column colours that column of the detail rows alone
// (on the screen too, swapped on the selected row); a tick-box column
// signals a click on its box with the row and field, unless greyed, and a
// double click is one more click, not an activation of the row.
TEST_P(GradeDetalhe, RegraDeDetalheColoreEMarca)
{
    gdt_TJanela janela;
    TCampo alto = NovoCampo(QStringLiteral("ALTO"), QMetaType::Bool, QStringLiteral("Alto"));
    alto.Calculo = [](const TConjuntoDados &d) { return d.Valor(QStringLiteral("VALOR")).toDouble() > 40.5; };
    janela.Itens->AdicionarCampo(alto);
    TGradeKolt &grade = *janela.Grade;
    grade.DefinirDetalhe(janela.Itens, QStringLiteral("LOTE"),
                         {QStringLiteral("DEBITO"), QStringLiteral("VALOR"), QStringLiteral("ALTO")});
    grade.DefinirRegraDetalhe(QStringLiteral("valor"), [&grade](int linha) {
        TGradeKolt::TCelulaDetalhe celula;
        if (grade.ValorDetalhe(linha, QStringLiteral("VALOR")).toDouble() > 40.5)
            celula.Estilo = {gdt_Vermelho, gdt_Amarelo};
        return celula;
    });
    grade.DefinirRegraDetalhe(QStringLiteral("ALTO"), [&grade](int linha) {
        TGradeKolt::TCelulaDetalhe celula;
        celula.Marcacao = true;
        celula.Esmaecida = grade.ValorDetalhe(linha, QStringLiteral("DEBITO")).toString() == QStringLiteral("D4c");
        return celula;
    });
    QStringList clicadas;
    QObject::connect(&grade, &TGradeKolt::MarcacaoDetalhe, &grade, [&](int linha, const QString &campo) {
        clicadas.append(grade.ValorDetalhe(linha, QStringLiteral("DEBITO")).toString() + u'.' + campo);
    });
    int ativadas = 0;
    QObject::connect(&grade, &QAbstractItemView::activated, &grade, [&ativadas] { ++ativadas; });
    janela.show();
    grade.AbrirDetalhe(janela.Linha(4));
    ASSERT_EQ(janela.Linhas(), (QStringList{"L1", "L2", "L3", "L4+", "T4", "D4a", "D4b", "D4c"}));
    const int d4a = 5, d4b = 6, d4c = 7;

    EXPECT_EQ(grade.CelulaDetalhe(d4b, 1).Estilo.Fundo, gdt_Vermelho);
    EXPECT_EQ(grade.CelulaDetalhe(d4c, 1).Estilo.Texto, gdt_Amarelo);
    for (const auto &[linha, coluna] : {std::pair{d4a, 1}, std::pair{d4b, 0}, std::pair{4, 1}, std::pair{3, 1}}) {
        SCOPED_TRACE(linha * 10 + coluna);
        EXPECT_TRUE(grade.CelulaDetalhe(linha, coluna).Estilo.Vazio());
    }
    EXPECT_FALSE(grade.CelulaDetalhe(4, 2).Marcacao) << "the detail's title row";
    const auto pintada = [&grade](int linha, int coluna) {
        const QPoint centro = gdt_CentroDetalhe(grade, linha, coluna);
        return grade.viewport()->grab().toImage().pixelColor(centro.x() - 15, centro.y() - 4);   // left of the figures
    };
    EXPECT_EQ(pintada(d4b, 1), gdt_Vermelho);
    EXPECT_NE(pintada(d4a, 1), gdt_Vermelho);
    grade.selectRow(d4b);
    EXPECT_EQ(pintada(d4b, 1), gdt_Amarelo) << "swapped on the selected row";
    gdt_Fotografar(janela, QStringLiteral("grade_regra_detalhe"));

    QTest::mouseClick(grade.viewport(), Qt::LeftButton, Qt::NoModifier, gdt_CentroDetalhe(grade, d4a, 2));
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, Qt::NoModifier, gdt_CentroDetalhe(grade, d4c, 2));
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, Qt::NoModifier, gdt_CentroDetalhe(grade, d4b, 1));
    EXPECT_EQ(clicadas, QStringList{QStringLiteral("D4a.ALTO")});
    // A double click: its first click, then the double-click event.
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, Qt::NoModifier, gdt_CentroDetalhe(grade, d4b, 2));
    QTest::mouseDClick(grade.viewport(), Qt::LeftButton, Qt::NoModifier, gdt_CentroDetalhe(grade, d4b, 2));
    EXPECT_EQ(clicadas, (QStringList{"D4a.ALTO", "D4b.ALTO", "D4b.ALTO"}));
    EXPECT_EQ(ativadas, 0);
}

// Qt's rules of models hold while details open and close, the grid sorts
// and groups and the data set is reopened.
TEST_P(GradeDetalhe, SegueAsRegrasDeModeloDoQtComDetalhesAbertos)
{
    gdt_TJanela janela;
    TGradeKolt &grade = *janela.Grade;
    TAvisosModeloTeste avisos;
    QAbstractItemModelTester testador(grade.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const auto passo = [&](const char *nome, const std::function<void()> &acao) {
        SCOPED_TRACE(nome);
        const qsizetype antes = TAvisosModeloTeste::Avisos().size();
        acao();
        EXPECT_EQ(TAvisosModeloTeste::Avisos().mid(antes), QStringList());
    };
    passo("abrir", [&] { grade.AbrirDetalhe(janela.Linha(4)); });
    passo("abrir outro", [&] { grade.AbrirDetalhe(janela.Linha(1)); });
    passo("selecionar um detalhe", [&] { grade.setCurrentIndex(grade.model()->index(janela.Linha(1) + 2, 1)); });
    passo("ordenar", [&] { grade.DefinirColunasOrdenadas({{QStringLiteral("LOTE"), true}}); });
    passo("agrupar", [&] { grade.DefinirAgrupamento({{QStringLiteral("SITUACAO"), false}}); });
    passo("expandir", [&] { grade.ExpandirTudo(); });
    passo("reabrir", [&] {
        janela.Lotes->Fechar();
        janela.Lotes->Abrir();
    });
    passo("fechar", [&] { grade.AbrirDetalhe(janela.Linha(1), false); });
    passo("desagrupar", [&] { grade.DefinirAgrupamento({}); });
    passo("tirar o detalhe", [&] { grade.DefinirDetalhe(nullptr, QString()); });
    EXPECT_EQ(janela.Linhas(), (QStringList{"L4", "L3", "L2", "L1"}));
}

// The preview line shows the field's text under each data row, and the
// printout holds what the grid shows: the cell's colours, the preview
// lines while shown and the open detail beneath its master, in its own
// columns; the PDF reads in that order.
TEST_P(GradeDetalhe, ImpressaoComDetalhePreviaECores)
{
    gdt_TJanela janela;
    janela.show();
    TGradeKolt &grade = *janela.Grade;
    const TConjuntoDados &lotes = *janela.Lotes;
    grade.DefinirRegraCelula(QStringLiteral("SITUACAO"), [&](int linha) { return gdt_Situacao(lotes, linha); });
    grade.DefinirPrevia(QStringLiteral("OBS"));
    EXPECT_FALSE(grade.PreviaVisivel());
    const int simples = grade.rowHeight(0);
    grade.MostrarPrevia(true);
    grade.AbrirDetalhe(janela.Linha(2));
    EXPECT_EQ(grade.TextoPrevia(0), QStringLiteral("Remessa de março"));
    EXPECT_GT(grade.rowHeight(janela.Linha(2)), simples) << "a data row makes room for its preview";
    EXPECT_EQ(grade.rowHeight(janela.Linha(2) + 1), simples) << "a detail's row does not";
    EXPECT_EQ(grade.rowHeight(janela.Linha(3)), simples) << "nor a lot without a text to preview";
    EXPECT_GT(grade.rowHeight(janela.Linha(4)), simples);
    QCoreApplication::processEvents();
    gdt_Fotografar(janela, QStringLiteral("grade_detalhe_previa_cores"));

    TOpcoesImpressaoGrade opcoes;
    opcoes.Colunas = ColunasParaImpressao(grade);
    TImpressaoGrade impressao = MontarImpressaoGrade(grade, opcoes);
    const QStringList lote2 = impressao.Linhas.value(2);
    ASSERT_EQ(impressao.Linhas.size(), 9) << "4 lots, 3 previews, the title and 1 item";
    EXPECT_EQ(impressao.Linhas.at(1), QStringList{QStringLiteral("Remessa de março")});
    EXPECT_EQ(impressao.LinhasPrevia, (QSet<int>{1, 3, 8})) << "lot 3 has no text to preview";
    EXPECT_EQ(impressao.LinhasTituloDetalhe, QSet<int>{4});
    EXPECT_EQ(impressao.LinhasDetalhe, QSet<int>{5});
    EXPECT_EQ(impressao.Linhas.at(4), (QStringList{QStringLiteral("Débito"), QStringLiteral("Valor do Débito")}));
    EXPECT_EQ(impressao.Linhas.at(5), (QStringList{QStringLiteral("D2a"), QStringLiteral("1.234,50")}));
    ASSERT_EQ(impressao.ColunasDetalhe.size(), 2);
    EXPECT_EQ(impressao.ColunasDetalhe.at(1).Alinhamento, Qt::AlignRight);
    int situacao = -1;   // its place among the printed columns
    for (int i = 0; i < opcoes.Colunas.size(); ++i)
        if (opcoes.Colunas.at(i).Indice == grade.IndiceColuna(QStringLiteral("SITUACAO")))
            situacao = i;
    ASSERT_EQ(situacao, 2);
    EXPECT_EQ(impressao.Estilos.keys().size(), 2) << "lot 2 suspended, lot 4 cancelled";
    EXPECT_EQ(impressao.Estilos.value({2, situacao}).Fundo, gdt_Amarelo);
    EXPECT_TRUE(impressao.Estilos.value({2, situacao}).Negrito);
    EXPECT_EQ(impressao.Estilos.value({7, situacao}).Fundo, gdt_Vermelho);

    QTemporaryDir pasta(gdt_Pasta());
    ASSERT_TRUE(pasta.isValid());
    CabecalhoImpressaoGrade(impressao, QStringLiteral("Lotes"), QString(), QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
    const QString arquivo = pasta.filePath(QStringLiteral("lotes.pdf"));
    GerarPDFImpressaoGrade(impressao, arquivo);
    const QString texto = TextoDoPdf(arquivo, true);   // lines in place: read top to bottom
    const QStringList emOrdem = {QStringLiteral("Lote 1 IPTU"), QStringLiteral("Remessa de março"),
                                 QStringLiteral("Lote 2 ISS"), QStringLiteral("Aguarda a impressão"),
                                 QStringLiteral("Valor do Débito"), QStringLiteral("D2a"), QStringLiteral("1.234,50"),
                                 QStringLiteral("Lote 3 Taxas"), QStringLiteral("Lote 4 ITBI")};
    qsizetype desde = 0;
    for (const QString &trecho : emOrdem) {
        const qsizetype onde = texto.indexOf(trecho, desde);
        EXPECT_GE(onde, 0) << trecho.toStdString() << " after the text before it in:\n" << texto.toStdString();
        desde = std::max(desde, onde);
    }
    if (const QString imagens = qEnvironmentVariable("KOLT_TEST_IMAGENS"); !imagens.isEmpty())
        GerarPDFImpressaoGrade(impressao, imagens + QStringLiteral("/grade_detalhe_previa_cores.pdf"));

    // Hidden, the preview is neither shown nor printed.
    grade.MostrarPrevia(false);
    EXPECT_EQ(grade.rowHeight(janela.Linha(2)), simples);
    const TImpressaoGrade semPrevia = MontarImpressaoGrade(grade, opcoes);
    EXPECT_TRUE(semPrevia.LinhasPrevia.isEmpty());
    EXPECT_EQ(semPrevia.Linhas.size(), 6);
    EXPECT_FALSE(lote2.isEmpty());
}

// With previews shown, a cell's editor stands on the row's first line, and
// in the column of the +/- box it leaves the box free.
TEST_P(GradeDetalhe, EditorNaPrimeiraLinhaDaCelula)
{
    gdt_TJanela janela;
    janela.show();
    TGradeKolt &grade = *janela.Grade;
    grade.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade.DefinirPrevia(QStringLiteral("OBS"));
    grade.MostrarPrevia(true);
    for (const int coluna : {grade.ColunaDoExpansor(), grade.IndiceColuna(QStringLiteral("DESCRICAO"))}) {
        SCOPED_TRACE(coluna);
        const QModelIndex indice = grade.model()->index(1, coluna);
        grade.setCurrentIndex(indice);
        grade.edit(indice);
        QWidget *editor = nullptr;
        for (QWidget *filho : grade.viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (filho->isVisible())
                editor = filho;
        ASSERT_NE(editor, nullptr);
        const QRect celula = grade.visualRect(indice);
        EXPECT_LE(editor->geometry().bottom(), celula.top() + grade.AlturaLinhaDados());
        EXPECT_EQ(editor->geometry().left() > celula.left() + 10, coluna == grade.ColunaDoExpansor());
        grade.closePersistentEditor(indice);
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, GradeDetalhe, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
