#include "AberturaArquivo.h"
#include "ArquivoIni.h"
#include "BancoTeste.h"
#include "CabecalhoBandas.h"
#include "CheckColuna.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "MenuGrade.h"
#include "PainelAgrupamento.h"
#include "RodapeGrade.h"
#include "SincronizaGrade.h"
#include "Win1252.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Runs acao on the modal window of that class as soon as it is open (acao
// closes it); a window that never opens fails the test.
template <class TJanela>
void gradet_QuandoAbrir(std::function<void(TJanela *)> acao)
{
    auto *relogio = new QTimer;
    auto tentativas = std::make_shared<int>(0);
    relogio->setInterval(10);
    QObject::connect(relogio, &QTimer::timeout, [relogio, tentativas, acao] {
        auto *janela = qobject_cast<TJanela *>(QApplication::activeModalWidget());
        if (!janela && ++*tentativas < 500)
            return;
        relogio->stop();
        relogio->deleteLater();
        if (!janela) {
            ADD_FAILURE() << "the window never opened";
            return;
        }
        acao(janela);
    });
    relogio->start();
}

QString gradet_PastaTemporaria(const QString &nome)
{
    QString base = qEnvironmentVariable("KOLT_TEST_TMP");
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base);
    return base + u'/' + nome + QStringLiteral("-XXXXXX");
}

TCampo gradet_Campo(const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel = true)
{
    TCampo campo;
    campo.Nome = nome;
    campo.Tipo = tipo;
    campo.Rotulo = rotulo;
    campo.Visivel = visivel;
    return campo;
}

// A module window with a grid over a small data set: codes, names, values
// and a field the window keeps hidden.
class gradet_TJanela : public QWidget
{
public:
    gradet_TJanela()
    {
        setObjectName(QStringLiteral("F_Teste"));
        setWindowTitle(QStringLiteral("Janela de Teste"));
        Dados = new TConjuntoDados(QStringLiteral("qryDados"), this);
        Dados->AdicionarCampo(gradet_Campo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Código")));
        Dados->AdicionarCampo(gradet_Campo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
        Dados->AdicionarCampo(gradet_Campo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor Total")));
        Dados->AdicionarCampo(gradet_Campo(QStringLiteral("CHAVE"), QMetaType::Int, QStringLiteral("Chave"), false));
        Dados->CriarDados();
        const QList<QVariantList> linhas = {{3, QStringLiteral("Carla"), 10.5, 30},
                                            {1, QStringLiteral("Ana"), 1234.5, 10},
                                            {2, QStringLiteral("Bruno"), 7.0, 20}};
        for (const QVariantList &linha : linhas) {
            Dados->Adicionar();
            for (int c = 0; c < linha.size(); ++c)
                Dados->DefinirValor(c, linha.at(c));
            Dados->Gravar();
        }
        Grade = new TGradeKolt(this);
        Grade->setObjectName(QStringLiteral("grdDados"));
        Grade->setModel(Dados);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Grade);
        resize(520, 220);
    }

    TConjuntoDados *Dados = nullptr;
    TGradeKolt *Grade = nullptr;
};

QStringList gradet_Nomes(const QList<QAction *> &acoes)
{
    QStringList nomes;
    for (const QAction *acao : acoes)
        nomes.append(acao->objectName());
    return nomes;
}

QStringList gradet_Textos(const QList<QAction *> &acoes)
{
    QStringList textos;
    for (const QAction *acao : acoes)
        textos.append(acao->isSeparator() ? QStringLiteral("-") : acao->text());
    return textos;
}

QAction *gradet_Acao(QWidget *grade, const QString &nome)
{
    for (QAction *acao : grade->findChildren<QAction *>()) {
        if (acao->objectName() == nome)
            return acao;
    }
    return nullptr;
}

} // namespace

class GradeKolt : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr); }
    void TearDown() override
    {
        TFabrica<IEscolhaArquivoExportacao>::Remover();
        TFabrica<IAberturaArquivo>::Remover();
    }
};

// The standard entries come first, in their order and with their names, the
// window's own entries below them; a second call repeats nothing. The older
// grid's export offers only XLS and HTML.
TEST_F(GradeKolt, MenuPadraoNaOrdemComAsEntradasDaJanelaAbaixo)
{
    gradet_TJanela janela;
    auto *propria = new QAction(QStringLiteral("Detalhar"), janela.Grade);
    propria->setObjectName(QStringLiteral("mniDetalhar"));
    janela.Grade->addAction(propria);

    PadronizaCxGridDBTableView(janela.Grade);
    PadronizaCxGridDBTableView(janela.Grade);
    EXPECT_EQ(gradet_Nomes(janela.Grade->actions()),
              (QStringList{QStringLiteral("padraoCopiar"), QStringLiteral("padraoSubMenuExportar"),
                           QStringLiteral("padraoSubMenPrint"), QStringLiteral("padraoSeparador1"),
                           QStringLiteral("padraoContrair"), QStringLiteral("padraoExpandir"),
                           QStringLiteral("padraoSeparador2"), QStringLiteral("mniDetalhar")}));
    EXPECT_EQ(gradet_Textos(janela.Grade->actions()),
              (QStringList{QStringLiteral("Copiar"), QStringLiteral("Exportar Grid"), QStringLiteral("Imprimir Grid"),
                           QStringLiteral("-"), QStringLiteral("Retrair Grid"), QStringLiteral("Expandir Grid"),
                           QStringLiteral("-"), QStringLiteral("Detalhar")}));
    EXPECT_EQ(janela.Grade->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction *> exportar = janela.Grade->actions().at(1)->menu<QMenu *>()->actions();
    EXPECT_EQ(gradet_Nomes(exportar), (QStringList{QStringLiteral("padraoExportarXLS"), QStringLiteral("padraoExportarXLSX"),
                                                  QStringLiteral("padraoExportarHTML"), QStringLiteral("padraoExportarCSV")}));
    EXPECT_EQ(gradet_Textos(exportar),
              (QStringList{QStringLiteral("em XLS (até 65635 linhas)"), QStringLiteral("em XLSX (até 1048576 linhas)"),
                           QStringLiteral("em HTML"), QStringLiteral("em CSV")}));
    const QList<QAction *> imprimir = janela.Grade->actions().at(2)->menu<QMenu *>()->actions();
    EXPECT_EQ(gradet_Textos(imprimir), (QStringList{QStringLiteral("com título padrão (nome do formulário)"),
                                                   QStringLiteral("com opção de informar título")}));
    EXPECT_EQ(janela.Grade->findChildren<QMenu *>().size(), 2);   // the former submenus are gone

    PadronizadxGrid(janela.Grade);
    EXPECT_EQ(janela.Grade->actions().size(), 8);
    EXPECT_EQ(gradet_Textos(janela.Grade->actions().at(1)->menu<QMenu *>()->actions()),
              (QStringList{QStringLiteral("em XLS"), QStringLiteral("em HTML")}));

    // A view that is not a table (a card-like list) keeps its own menu.
    QListView lista;
    auto *daLista = new QAction(QStringLiteral("Abrir"), &lista);
    lista.addAction(daLista);
    lista.setContextMenuPolicy(Qt::DefaultContextMenu);
    PadronizaCxGridDBTableView(&lista);
    PadronizadxGrid(&lista);
    EXPECT_EQ(lista.actions(), QList<QAction *>{daLista});
    EXPECT_EQ(lista.contextMenuPolicy(), Qt::DefaultContextMenu);
}

// "Copiar": the first selected row's visible columns in screen order, each
// after " | " except the grid's first column, so a hidden first column
// starts the text with " | "; a focused cell copies only itself; nothing
// without a selection.
TEST_F(GradeKolt, CopiarLinhaOuCelula)
{
    gradet_TJanela janela;
    PadronizaCxGridDBTableView(janela.Grade);
    EXPECT_EQ(TextoCopiarGrade(*janela.Grade), QString());

    janela.Grade->selectRow(1);   // Ana
    EXPECT_EQ(TextoCopiarGrade(*janela.Grade), QStringLiteral("1 | Ana | 1.234,50"));
    janela.Grade->setColumnHidden(0, true);
    EXPECT_EQ(TextoCopiarGrade(*janela.Grade), QStringLiteral(" | Ana | 1.234,50"));
    QGuiApplication::clipboard()->clear();
    gradet_Acao(janela.Grade, QStringLiteral("padraoCopiar"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" | Ana | 1.234,50"));

    janela.Grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    janela.Grade->setCurrentIndex(janela.Grade->model()->index(2, 2));
    EXPECT_EQ(TextoCopiarGrade(*janela.Grade), QStringLiteral("7,00"));

    // The texts of a field in the selected rows.
    janela.Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    janela.Grade->clearSelection();
    janela.Grade->selectionModel()->select(janela.Grade->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    janela.Grade->selectionModel()->select(janela.Grade->model()->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList nomes{QStringLiteral("sobra")};
    dxSelecaoFieldName(*janela.Grade, nomes, QStringLiteral("nome"));
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Bruno"), QStringLiteral("Carla")}));
}

// The export entries ask for the file with the type proposed, write what
// the grid shows (visible columns in screen order, rows in the grid's
// order) and open it; a file that does not open, or cannot be written, is
// told to the clerk.
TEST_F(GradeKolt, ExportarPeloMenu)
{
    TDialogosTeste dialogos;
    QTemporaryDir pasta(gradet_PastaTemporaria(QStringLiteral("menu")));
    gradet_TJanela janela;
    janela.Grade->horizontalHeader()->moveSection(2, 0);        // Valor Total first
    janela.Grade->DefinirColunasOrdenadas({{QStringLiteral("NOME"), false}});
    PadronizaCxGridDBTableView(janela.Grade);

    QStringList pedidos;
    QString destino = pasta.filePath(QStringLiteral("Consulta.csv"));
    TFabrica<IEscolhaArquivoExportacao>::RegistrarChamada([&](QWidget *, TTipoGrade tipo, const QString &extensao) {
        pedidos.append(QStringLiteral("%1 %2").arg(tipo == TTipoGrade::Nova ? "nova" : "antiga", extensao));
        return destino;
    });
    QStringList abertos;
    TFabrica<IAberturaArquivo>::RegistrarChamada([&](const QString &arquivo) {
        abertos.append(arquivo);
        return false;
    });

    gradet_Acao(janela.Grade, QStringLiteral("padraoExportarCSV"))->trigger();
    QFile csv(destino);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(DeWin1252(csv.readAll()), QStringLiteral("Valor Total;Código;Nome\r\n1.234,50;1;Ana\r\n"
                                                       "7,00;2;Bruno\r\n10,50;3;Carla\r\n"));
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("nova CSV")});
    EXPECT_EQ(abertos, QStringList{destino});
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Exportar"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Não foi possível abrir o programa relacionado ao arquivo!"));
    EXPECT_EQ(dialogos.mensagens.at(0).icone, IDialogos::TIcone::Aviso);

    PadronizadxGrid(janela.Grade);
    destino = pasta.filePath(QStringLiteral("Consulta.html"));
    gradet_Acao(janela.Grade, QStringLiteral("padraoExportarHTML"))->trigger();
    EXPECT_EQ(pedidos.last(), QStringLiteral("antiga HTML"));
    EXPECT_TRUE(QFile::exists(destino));
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não foi possível abrir o programa relacionado ao arquivo !"));

    destino = pasta.filePath(QStringLiteral("nao/existe/Consulta.xls"));
    gradet_Acao(janela.Grade, QStringLiteral("padraoExportarXLS"))->trigger();
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Exportar"));
    EXPECT_TRUE(dialogos.mensagens.last().texto.contains(destino));
    EXPECT_EQ(dialogos.mensagens.last().icone, IDialogos::TIcone::Erro);
    EXPECT_FALSE(QFile::exists(destino));

    // Cancelling the file choice exports nothing.
    destino.clear();
    EXPECT_EQ(ExportaCxGrid(*janela.Grade, true, QStringLiteral("XLS")), QString());
}

// The style option the grid's delegate gives a cell.
struct gradet_SondaDelegado : QStyledItemDelegate
{
    static QStyleOptionViewItem Opcao(const TGradeKolt &grade, int linha, int coluna)
    {
        auto *delegado = static_cast<QStyledItemDelegate *>(grade.itemDelegate());
        QStyleOptionViewItem opcao;
        (delegado->*(&gradet_SondaDelegado::initStyleOption))(&opcao, grade.model()->index(linha, coluna));
        return opcao;
    }
};

// A column can be drawn as a tick box of its value or in bold, by name;
// Normal gives the text back.
TEST_F(GradeKolt, EstiloDaColunaPorNome)
{
    gradet_TJanela janela;
    janela.Grade->DefinirEstiloColuna(QStringLiteral("valor"), TGradeKolt::TEstiloColuna::Negrito);
    janela.Grade->DefinirEstiloColuna(QStringLiteral("CODIGO"), TGradeKolt::TEstiloColuna::Marcacao);
    janela.Dados->Primeiro();   // Carla: code 3 becomes 0
    janela.Dados->Editar();
    janela.Dados->DefinirValor(0, 0);
    janela.Dados->Gravar();

    const QStyleOptionViewItem negrito = gradet_SondaDelegado::Opcao(*janela.Grade, 0, 2);
    EXPECT_TRUE(negrito.font.bold());
    EXPECT_EQ(negrito.text, QStringLiteral("10,50"));
    EXPECT_FALSE(gradet_SondaDelegado::Opcao(*janela.Grade, 0, 1).font.bold());

    const QStyleOptionViewItem desmarcado = gradet_SondaDelegado::Opcao(*janela.Grade, 0, 0);
    EXPECT_TRUE(desmarcado.features.testFlag(QStyleOptionViewItem::HasCheckIndicator));
    EXPECT_FALSE(desmarcado.features.testFlag(QStyleOptionViewItem::HasDisplay));
    EXPECT_EQ(desmarcado.checkState, Qt::Unchecked);
    EXPECT_EQ(gradet_SondaDelegado::Opcao(*janela.Grade, 1, 0).checkState, Qt::Checked);
    EXPECT_FALSE(janela.Grade->model()->flags(janela.Grade->model()->index(1, 0)).testFlag(Qt::ItemIsUserCheckable))
        << "a tick box the clerk cannot change";

    janela.Grade->DefinirEstiloColuna(QStringLiteral("CODIGO"), TGradeKolt::TEstiloColuna::Normal);
    const QStyleOptionViewItem texto = gradet_SondaDelegado::Opcao(*janela.Grade, 1, 0);
    EXPECT_FALSE(texto.features.testFlag(QStyleOptionViewItem::HasCheckIndicator));
    EXPECT_EQ(texto.text, QStringLiteral("1"));
}

// Amounts show two decimals in the Brazilian form and stand at the right of
// their cells, over a data set (fields from a result or declared by the
// window) and over a plain model; a date held with a midnight time shows the
// date alone, another time stays.
TEST_F(GradeKolt, ValoresComDuasCasasADireitaEDatasSemHora)
{
    gradet_TJanela janela;
    struct Caso {
        const char *nome;
        int linha;
        int coluna;
        const char *texto;
        bool direita;
    };
    // Rows in the data set's order: Carla 10.5, Ana 1234.5, Bruno 7.0.
    const Caso casos[] = {{"fração de um dígito", 0, 2, "10,50", true},
                          {"milhar", 1, 2, "1.234,50", true},
                          {"valor inteiro", 2, 2, "7,00", true},
                          {"código", 0, 0, "3", false},
                          {"texto", 0, 1, "Carla", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QStyleOptionViewItem opcao = gradet_SondaDelegado::Opcao(*janela.Grade, c.linha, c.coluna);
        EXPECT_EQ(opcao.text, QString::fromUtf8(c.texto));
        EXPECT_EQ(opcao.displayAlignment.testFlag(Qt::AlignRight), c.direita);
    }

    QStandardItemModel simples(2, 2);
    simples.setData(simples.index(0, 0), 2563.7);
    simples.setData(simples.index(0, 1), QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
    simples.setData(simples.index(1, 0), 918.2);
    simples.setData(simples.index(1, 1), QDateTime(QDate(2021, 1, 20), QTime(14, 30)));
    TGradeKolt grade;
    grade.setModel(&simples);
    const QStyleOptionViewItem valor = gradet_SondaDelegado::Opcao(grade, 0, 0);
    EXPECT_EQ(valor.text, QStringLiteral("2.563,70"));
    EXPECT_TRUE(valor.displayAlignment.testFlag(Qt::AlignRight));
    EXPECT_EQ(grade.TextoExibido(grade.model()->index(1, 0)), QStringLiteral("918,20"));
    EXPECT_EQ(grade.TextoExibido(grade.model()->index(0, 1)), QStringLiteral("16/12/2026"));
    EXPECT_EQ(grade.TextoExibido(grade.model()->index(1, 1)), QStringLiteral("20/01/2021 14:30:00"));
    EXPECT_FALSE(gradet_SondaDelegado::Opcao(grade, 0, 1).displayAlignment.testFlag(Qt::AlignRight));
}

// A click on a title sorts by that column, a second one descending; sorted
// columns make the ORDER BY of the grid. Hidden fields of the data set stay
// hidden and out of the print list.
TEST_F(GradeKolt, OrdenacaoPelaGradeECamposInvisiveis)
{
    gradet_TJanela janela;
    const auto nomes = [&janela] {
        QStringList lista;
        for (int l = 0; l < janela.Grade->model()->rowCount(); ++l)
            lista.append(janela.Grade->model()->index(l, 1).data().toString());
        return lista;
    };
    EXPECT_TRUE(janela.Grade->isColumnHidden(3));
    EXPECT_FALSE(janela.Grade->Personalizavel(3));
    EXPECT_EQ(ColunasParaImpressao(*janela.Grade).size(), 3);

    emit janela.Grade->horizontalHeader()->sectionClicked(2);   // Valor Total
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("Bruno"), QStringLiteral("Carla"), QStringLiteral("Ana")}));
    emit janela.Grade->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Carla"), QStringLiteral("Bruno")}));
    EXPECT_EQ(janela.Grade->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(CamposOrdenadosDxGrid(janela.Grade->ColunasOrdenadas(), false, true), QStringLiteral("a.VALOR DESC "));
    // The model behind the grid keeps its own order.
    EXPECT_EQ(janela.Grade->IndiceOrigem(janela.Grade->model()->index(0, 1)).row(), 1);

    janela.Grade->DefinirColunasOrdenadas({{QStringLiteral("CODIGO"), true}, {QStringLiteral("NOME"), false}});
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("Carla"), QStringLiteral("Bruno"), QStringLiteral("Ana")}));
    EXPECT_EQ(CamposOrdenadosDxGrid(janela.Grade->ColunasOrdenadas(), false, false), QStringLiteral("CODIGO DESC ,NOME"));
}

// The print's column list and the column chooser offer the grid's
// captions: a code the window keeps hidden behind its description (a field
// without a caption of its own in a data set that captions its fields) is
// the program's, never offered by its bare name, whatever grid it stands
// in; a column the clerk hid stays his to show again, and a view other
// than the program's grid offers what it shows.
TEST_F(GradeKolt, ListaDeImpressaoComOsTitulosDaGrade)
{
    const auto impressas = [](const QAbstractItemView &grade) {
        QStringList lista;
        for (const TItemColuna &item : ColunasParaImpressao(grade))
            lista.append(item.Texto + (item.Marcado ? QString() : QStringLiteral(" (oculta)")));
        return lista;
    };
    TConjuntoDados dados(QStringLiteral("qryCarnes"));
    dados.AdicionarCampo(gradet_Campo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
    dados.AdicionarCampo(gradet_Campo(QStringLiteral("STATUSPARCELA"), QMetaType::Int, QString()));
    dados.AdicionarCampo(gradet_Campo(QStringLiteral("TIPO_CARNE"), QMetaType::Int, QString()));
    dados.AdicionarCampo(gradet_Campo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor")));
    dados.AdicionarCampo(gradet_Campo(QStringLiteral("CARNEINICIAL"), QMetaType::Int, QString()));
    dados.CriarDados();
    TGradeKolt grade;
    grade.setModel(&dados);
    for (const char *oculta : {"STATUSPARCELA", "TIPO_CARNE", "CARNEINICIAL"})
        grade.setColumnHidden(grade.IndiceColuna(QLatin1String(oculta)), true);
    EXPECT_EQ(impressas(grade), (QStringList{QStringLiteral("Parcela"), QStringLiteral("Valor")}));
    EXPECT_EQ(grade.ColunasEscolhiveis(), (QList<int>{0, 3}));

    // The clerk hides a column in the chooser: it stays on the lists,
    // unticked, also one that shows its bare name.
    grade.setColumnHidden(2, false);
    EXPECT_EQ(impressas(grade), (QStringList{QStringLiteral("Parcela"), QStringLiteral("TIPO_CARNE"),
                                             QStringLiteral("Valor")}));
    grade.EscolherColuna(3, false);
    grade.EscolherColuna(2, false);
    EXPECT_EQ(impressas(grade), (QStringList{QStringLiteral("Parcela"), QStringLiteral("TIPO_CARNE (oculta)"),
                                             QStringLiteral("Valor (oculta)")}));
    // Reopened with the same fields, the program's columns stay its own.
    dados.Fechar();
    dados.CriarDados();
    EXPECT_EQ(impressas(grade), (QStringList{QStringLiteral("Parcela"), QStringLiteral("TIPO_CARNE (oculta)"),
                                             QStringLiteral("Valor (oculta)")}));

    // A data set that captions no field (one taken from a query's result)
    // shows its names: the clerk finds them all.
    TConjuntoDados resultado(QStringLiteral("qryResultado"));
    resultado.AdicionarCampo(gradet_Campo(QStringLiteral("NOME"), QMetaType::QString, QString()));
    resultado.AdicionarCampo(gradet_Campo(QStringLiteral("ID"), QMetaType::Int, QString()));
    resultado.CriarDados();
    TGradeKolt lista;
    lista.setModel(&resultado);
    lista.setColumnHidden(1, true);
    EXPECT_EQ(impressas(lista), (QStringList{QStringLiteral("NOME"), QStringLiteral("ID (oculta)")}));

    QStandardItemModel modelo(1, 3);
    modelo.setHorizontalHeaderLabels({QStringLiteral("Processo"), QStringLiteral("ID_EXECUCAO"), QStringLiteral("Vara")});
    QTableView simples;
    simples.setModel(&modelo);
    simples.setColumnHidden(1, true);
    EXPECT_EQ(impressas(simples), (QStringList{QStringLiteral("Processo"), QStringLiteral("Vara")}));
}

// Ordering by the query: each click gives the window the new ORDER BY and
// the title shows its arrow; the rows are left for the query to order.
TEST_F(GradeKolt, OrdenacaoPelaConsulta)
{
    gradet_TJanela janela;
    janela.Grade->DefinirOrdemSQL(QStringLiteral("CODIGO"), QStringLiteral("NOME=upper(nome)/upper(nome) desc"));
    janela.Grade->DefinirOrigemCampo(QStringLiteral("VALOR"), QStringLiteral("a.VALOR"));
    QStringList ordens;
    QObject::connect(janela.Grade, &TGradeKolt::OrdemMudou, [&ordens](const QString &o) { ordens.append(o); });
    QHeaderView *cabecalho = janela.Grade->horizontalHeader();
    EXPECT_EQ(cabecalho->sortIndicatorSection(), 0);

    for (int i = 0; i < 3; ++i)
        emit cabecalho->sectionClicked(1);
    EXPECT_EQ(cabecalho->sortIndicatorSection(), 1);
    emit cabecalho->sectionClicked(2);
    emit cabecalho->sectionClicked(2);
    EXPECT_EQ(ordens, (QStringList{QStringLiteral("upper(nome)"), QStringLiteral("upper(nome) desc"),
                                   QStringLiteral("upper(nome)"), QStringLiteral("a.VALOR"),
                                   QStringLiteral("a.VALOR DESC")}));
    EXPECT_EQ(cabecalho->sortIndicatorSection(), 2);
    EXPECT_EQ(cabecalho->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(janela.Grade->model()->index(0, 1).data().toString(), QStringLiteral("Carla"));
}

// The layout comes back by column names: order, widths, hidden columns and
// sorting; a section without a layout changes nothing.
TEST_F(GradeKolt, LayoutSalvoERecarregado)
{
    QTemporaryDir pasta(gradet_PastaTemporaria(QStringLiteral("layout")));
    const QString arquivo = pasta.filePath(QStringLiteral("DATA/KOLT/MARIA/KOLT.ini"));
    {
        gradet_TJanela janela;
        janela.Grade->horizontalHeader()->moveSection(2, 0);
        janela.Grade->setColumnWidth(1, 155);
        janela.Grade->setColumnHidden(0, true);
        janela.Grade->DefinirColunasOrdenadas({{QStringLiteral("NOME"), true}});
        janela.Grade->SalvarLayout(arquivo, QStringLiteral("F_Teste.grdDados"));
    }
    gradet_TJanela outra;
    EXPECT_FALSE(outra.Grade->CarregarLayout(arquivo, QStringLiteral("F_Outra.grdDados")));
    ASSERT_TRUE(outra.Grade->CarregarLayout(arquivo, QStringLiteral("F_Teste.grdDados")));
    const QHeaderView *cabecalho = outra.Grade->horizontalHeader();
    EXPECT_EQ(cabecalho->logicalIndex(0), 2);
    EXPECT_EQ(outra.Grade->columnWidth(1), 155);
    EXPECT_TRUE(outra.Grade->isColumnHidden(0));
    EXPECT_TRUE(outra.Grade->isColumnHidden(3));   // the data set's hidden field stays hidden
    EXPECT_EQ(outra.Grade->model()->index(1, 1).data().toString(), QStringLiteral("Bruno"));   // NOME descending

    const TInfo guardado = Info;
    Info.Caminho = QStringLiteral("/opt/kolt");
    Info.Modulo = QStringLiteral("KOLT");
    Info.Usuario = QStringLiteral("../maria");
    EXPECT_EQ(ArquivoLayoutGrades(), QStringLiteral("/opt/kolt/DATA/KOLT/maria/KOLT.ini"));
    EXPECT_EQ(ArquivoLayoutGrades(true), QStringLiteral("/opt/kolt/DATA/KOLT/KOLT.ini"));
    // Once connected, the data folder holds them, not the program's folder.
    Info.CaminhoDATA = QStringLiteral("/var/dados/");
    EXPECT_EQ(ArquivoLayoutGrades(), QStringLiteral("/var/dados/KOLT/maria/KOLT.ini"));
    Info = guardado;
}

// The "select all" box sits over its column's title while the column shows,
// and one watcher serves however many calls.
TEST_F(GradeKolt, CaixaDeMarcarSobreOTituloDaColuna)
{
    gradet_TJanela janela;
    janela.show();
    auto *marcar = new QCheckBox(&janela);
    ReposicionarCheckColuna(marcar, janela.Grade, 1);
    ReposicionarCheckColuna(marcar, janela.Grade, 1);
    EXPECT_EQ(janela.Grade->findChildren<TCheckColuna *>().size(), 1);
    QHeaderView *cabecalho = janela.Grade->horizontalHeader();
    EXPECT_EQ(marcar->parentWidget(), cabecalho->viewport());
    EXPECT_TRUE(marcar->isVisible());
    EXPECT_EQ(marcar->x(), cabecalho->sectionViewportPosition(1) + 3);

    cabecalho->moveSection(1, 2);
    EXPECT_EQ(marcar->x(), cabecalho->sectionViewportPosition(1) + 3);
    janela.Grade->setColumnHidden(1, true);
    janela.Grade->horizontalHeader()->resizeSection(0, 90);
    EXPECT_FALSE(marcar->isVisible());
}

// A field without a width of its own gets a column its title fits in.
TEST_F(GradeKolt, ColunaSemLarguraCabeOTitulo)
{
    TConjuntoDados dados(QStringLiteral("qryTitulos"));
    dados.AdicionarCampo(gradet_Campo(QStringLiteral("D005"), QMetaType::QString, QStringLiteral("Inscrição Origem do Débito")));
    dados.AdicionarCampo(gradet_Campo(QStringLiteral("D001"), QMetaType::Int, QStringLiteral("Ano")));
    dados.CriarDados();
    TGradeKolt grade;
    grade.setModel(&dados);
    const QHeaderView *cabecalho = grade.horizontalHeader();
    EXPECT_GE(grade.columnWidth(0), cabecalho->sectionSizeHint(0));
    EXPECT_GT(grade.columnWidth(0), cabecalho->defaultSectionSize());
    EXPECT_EQ(grade.columnWidth(1), cabecalho->defaultSectionSize()) << "a short title keeps the usual width";
}

// The last visible column takes the room the others leave.
TEST_F(GradeKolt, ResizeGridPreencheALargura)
{
    gradet_TJanela janela;
    janela.show();
    ResizeGrid(*janela.Grade);
    EXPECT_EQ(janela.Grade->horizontalHeader()->length(), janela.Grade->viewport()->width());
    EXPECT_GT(janela.Grade->columnWidth(2), 100);   // the hidden field after it is left alone
    janela.Grade->setColumnWidth(0, 2000);
    const int antes = janela.Grade->columnWidth(2);
    ResizeGrid(*janela.Grade);
    EXPECT_EQ(janela.Grade->columnWidth(2), antes);
}

// ---- Grouping, summaries and the group panel

namespace {

// Loans of documents: who holds which, and its value; a grid with a check
// column over them.
class gradet_TJanelaEmprestimos : public QWidget
{
public:
    gradet_TJanelaEmprestimos()
    {
        setObjectName(QStringLiteral("F_Emprestimos"));
        setWindowTitle(QStringLiteral("Empréstimos"));
        Dados = new TConjuntoDados(QStringLiteral("qryEmprestimos"), this);
        Dados->AdicionarCampo(gradet_Campo(QStringLiteral("RESPONSAVEL"), QMetaType::QString, QStringLiteral("Responsável")));
        Dados->AdicionarCampo(gradet_Campo(QStringLiteral("DOCUMENTO"), QMetaType::QString, QStringLiteral("Documento")));
        TCampo valor = gradet_Campo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
        valor.FormatoExibicao = QStringLiteral("#,##0.00");
        valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        Dados->AdicionarCampo(valor);
        Dados->AdicionarCampo(gradet_Campo(QStringLiteral("DEVOLVIDO"), QMetaType::Bool, QStringLiteral("Devolvido")));
        Dados->CriarDados();
        const QList<QVariantList> linhas = {{QStringLiteral("MARIA"), QStringLiteral("D1"), 10.5, false},
                                            {QStringLiteral("JOAO"), QStringLiteral("D2"), 20.0, true},
                                            {QStringLiteral("MARIA"), QStringLiteral("D3"), 1000.0, true},
                                            {QStringLiteral("ANA"), QStringLiteral("D4"), QVariant(), false},
                                            {QStringLiteral("JOAO"), QStringLiteral("D5"), 5.0, false}};
        for (const QVariantList &linha : linhas) {
            Dados->Adicionar();
            for (int c = 0; c < linha.size(); ++c)
                Dados->DefinirValor(c, linha.at(c));
            Dados->Gravar();
        }
        Grade = new TGradeKolt(this);
        Grade->setObjectName(QStringLiteral("grdEmprestimos"));
        Grade->setModel(Dados);
        Grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
        Grade->DefinirEstiloColuna(QStringLiteral("DEVOLVIDO"), TGradeKolt::TEstiloColuna::Marcacao);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Grade);
        resize(560, 320);
    }

    TConjuntoDados *Dados = nullptr;
    TGradeKolt *Grade = nullptr;
};

// Writes what the window shows when KOLT_TEST_IMAGENS names a folder (to
// look at by eye; never part of the result).
void gradet_Fotografar(QWidget &janela, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("KOLT_TEST_IMAGENS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    janela.grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}

} // namespace

// Grouped, the grid still answers with the data set's rows: the current
// row, the selection (group rows left out), a move of the data set (which
// opens the groups around its row); a click on the grouped column's title
// turns the groups around instead of sorting.
TEST_F(GradeKolt, AgrupadaRespondeComLinhasDeDados)
{
    gradet_TJanelaEmprestimos janela;
    SincronizarGradeConjunto(janela.Grade, janela.Dados);
    janela.Grade->DefinirAgrupamento({{QStringLiteral("RESPONSAVEL"), false}});
    QAbstractItemModel *modelo = janela.Grade->model();
    ASSERT_EQ(modelo->rowCount(), 3);

    EXPECT_TRUE(janela.Dados->Localizar(QStringLiteral("DOCUMENTO"), QStringLiteral("D3")));
    EXPECT_EQ(janela.Grade->LinhaAtualOrigem(), 2);
    EXPECT_EQ(janela.Grade->currentIndex().row(), 4) << "ANA, JOAO, MARIA, D1, D3";

    janela.Grade->setCurrentIndex(modelo->index(2, 1));   // MARIA's group row
    EXPECT_EQ(janela.Grade->LinhaAtualOrigem(), -1);
    EXPECT_EQ(janela.Dados->Linha(), 2) << "a group row does not move the data set";
    janela.Grade->selectionModel()->select(QItemSelection(modelo->index(2, 0), modelo->index(4, 0)),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(janela.Grade->LinhasSelecionadasOrigem(), (QList<int>{0, 2}));
    QStringList documentos;
    dxSelecaoFieldName(*janela.Grade, documentos, QStringLiteral("DOCUMENTO"));
    EXPECT_EQ(documentos, (QStringList{QStringLiteral("D1"), QStringLiteral("D3")}));

    // Expanding every group (the popup's "Expandir Grid") keeps the data rows
    // selected; "Retrair Grid" closes them all.
    PadronizaCxGridDBTableView(janela.Grade);
    gradet_Acao(janela.Grade, QStringLiteral("padraoExpandir"))->trigger();
    EXPECT_EQ(modelo->rowCount(), 8);
    EXPECT_EQ(janela.Grade->LinhasSelecionadasOrigem(), (QList<int>{0, 2}));
    gradet_Acao(janela.Grade, QStringLiteral("padraoContrair"))->trigger();
    EXPECT_EQ(modelo->rowCount(), 3);
    janela.Grade->ExpandirTudo();

    emit janela.Grade->horizontalHeader()->sectionClicked(0);
    EXPECT_TRUE(janela.Grade->ColunasAgrupadas().first().Descendente);
    EXPECT_EQ(modelo->index(0, 0).data(TAgrupamentoGrade::PapelTextoGrupo).toString(),
              QStringLiteral("Responsável : MARIA (2)"));
    EXPECT_TRUE(janela.Grade->ColunasOrdenadas().isEmpty());

    // Sorting orders the rows inside their groups.
    emit janela.Grade->horizontalHeader()->sectionClicked(2);
    emit janela.Grade->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(modelo->index(1, 1).data().toString(), QStringLiteral("D3"));
    janela.Grade->IrParaLinhaOrigem(4);
    EXPECT_EQ(janela.Dados->Linha(), 4);
}

// A code column that shows a text for its code groups under that text.
TEST_F(GradeKolt, GrupoDeCodigoMostraOTexto)
{
    TConjuntoDados dados(QStringLiteral("qryTipos"));
    dados.AdicionarCampo(gradet_Campo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Código")));
    TCampo assunto = gradet_Campo(QStringLiteral("ASSUNTO"), QMetaType::Int, QStringLiteral("Assunto"));
    assunto.TextoExibicao = [](const QVariant &valor) {
        return valor.toInt() == 2 ? QStringLiteral("Cobrança") : valor.toString();
    };
    dados.AdicionarCampo(assunto);
    dados.CriarDados();
    for (const int id : {1, 2}) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("ID"), id);
        dados.DefinirValor(QStringLiteral("ASSUNTO"), 2);
        dados.Gravar();
    }
    TGradeKolt grade;
    grade.setModel(&dados);
    grade.DefinirAgrupamento({{QStringLiteral("ASSUNTO"), false}});
    EXPECT_EQ(grade.model()->index(0, 0).data(TAgrupamentoGrade::PapelTextoGrupo).toString(),
              QStringLiteral("Assunto : Cobrança (2)"));
}

// The group panel shows the grouped columns while the window allows it; a
// column dropped on it groups at the level where it falls, dropped back on
// the titles it ungroups. The footer sums under its column and the group
// rows carry their own sums.
TEST_F(GradeKolt, PainelDeGruposERodape)
{
    gradet_TJanelaEmprestimos janela;
    janela.show();
    TPainelAgrupamento *painel = janela.Grade->PainelAgrupamento();
    EXPECT_FALSE(painel->isVisible());

    janela.Grade->AgruparPorColuna(QStringLiteral("DEVOLVIDO"));
    painel->SoltarColuna(QStringLiteral("RESPONSAVEL"), QPoint(0, 0));
    EXPECT_TRUE(painel->isVisible());
    EXPECT_EQ(painel->Titulos(), (QStringList{QStringLiteral("Responsável"), QStringLiteral("Devolvido")}));
    painel->SoltarColuna(QStringLiteral("RESPONSAVEL"), QPoint(painel->width(), 0));   // moved to the end
    EXPECT_EQ(painel->Titulos(), (QStringList{QStringLiteral("Devolvido"), QStringLiteral("Responsável")}));
    janela.Grade->DesagruparColuna(QStringLiteral("DEVOLVIDO"));
    EXPECT_EQ(painel->Titulos(), QStringList{QStringLiteral("Responsável")});
    janela.Grade->DefinirPainelAgrupamento(false);
    EXPECT_FALSE(painel->isVisible());
    janela.Grade->DefinirPainelAgrupamento(true);

    janela.Grade->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")},
                                  {QStringLiteral("DOCUMENTO"), TTipoResumo::Contagem, QStringLiteral("Registros: 0")}});
    EXPECT_TRUE(janela.Grade->Rodape()->isVisible());
    EXPECT_EQ(janela.Grade->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("1.035,50"));
    EXPECT_EQ(janela.Grade->TextoRodape(QStringLiteral("DOCUMENTO")), QStringLiteral("Registros: 5"));
    // The footer stands under the rows, in the grid's frame.
    EXPECT_EQ(janela.Grade->Rodape()->geometry().top(), janela.Grade->viewport()->geometry().bottom() + 1);
    EXPECT_GE(janela.Grade->viewport()->geometry().top(), painel->geometry().bottom());

    janela.Grade->ExpandirTudo();
    EXPECT_EQ(janela.Grade->model()->index(5, 2).data().toString(), QStringLiteral("1.010,50"));
    janela.Dados->IrPara(0);
    janela.Dados->Editar();
    janela.Dados->DefinirValor(QStringLiteral("VALOR"), 0.5);
    janela.Dados->Gravar();
    EXPECT_EQ(janela.Grade->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("1.025,50"));
    EXPECT_EQ(janela.Grade->model()->index(5, 2).data().toString(), QStringLiteral("1.000,50"));
    gradet_Fotografar(janela, QStringLiteral("grade_agrupada"));
}

// A saved layout brings back the grouping and the summaries; a layout kept
// before grids grouped leaves the window's own grouping alone.
TEST_F(GradeKolt, LayoutGuardaAgrupamentoEResumos)
{
    QTemporaryDir pasta(gradet_PastaTemporaria(QStringLiteral("layoutgrupos")));
    const QString arquivo = pasta.filePath(QStringLiteral("KOLT.ini"));
    {
        gradet_TJanelaEmprestimos janela;
        janela.Grade->DefinirAgrupamento({{QStringLiteral("RESPONSAVEL"), true}});
        janela.Grade->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
        janela.Grade->SalvarLayout(arquivo, QStringLiteral("F_Emprestimos.grdEmprestimos"));
    }
    {
        TArquivoIni antigo(arquivo);
        antigo.Gravar(QStringLiteral("F_Antiga.grd"), QStringLiteral("Colunas"), QStringLiteral("1"));
        antigo.Gravar(QStringLiteral("F_Antiga.grd"), QStringLiteral("Coluna1"), QStringLiteral("80;1;DOCUMENTO"));
        antigo.Salvar();
    }
    gradet_TJanelaEmprestimos outra;
    ASSERT_TRUE(outra.Grade->CarregarLayout(arquivo, QStringLiteral("F_Emprestimos.grdEmprestimos")));
    ASSERT_EQ(outra.Grade->ColunasAgrupadas().size(), 1);
    EXPECT_EQ(outra.Grade->ColunasAgrupadas().first().Campo, QStringLiteral("RESPONSAVEL"));
    EXPECT_TRUE(outra.Grade->ColunasAgrupadas().first().Descendente);
    EXPECT_EQ(outra.Grade->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("1.035,50"));

    gradet_TJanelaEmprestimos declarada;
    declarada.Grade->DefinirAgrupamento({{QStringLiteral("DOCUMENTO"), false}});
    ASSERT_TRUE(declarada.Grade->CarregarLayout(arquivo, QStringLiteral("F_Antiga.grd")));
    EXPECT_EQ(declarada.Grade->ColunasAgrupadas().value(0).Campo, QStringLiteral("DOCUMENTO"));
}

// A grouped grid prints its group rows (caption first, the group's sums
// under their columns) and the footer's totals last; without "Expandir
// seleção do grid" only what is expanded on the screen. Export writes the
// same rows.
TEST_F(GradeKolt, ImpressaoEExportacaoAgrupadas)
{
    gradet_TJanelaEmprestimos janela;
    janela.Grade->DefinirAgrupamento({{QStringLiteral("RESPONSAVEL"), false}});
    janela.Grade->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
    janela.Grade->ExpandirGrupo(2);   // MARIA only
    TOpcoesImpressaoGrade opcoes;
    opcoes.Colunas = ColunasParaImpressao(*janela.Grade);
    for (TItemColuna &item : opcoes.Colunas)
        item.Marcado = item.Marcado && item.Texto != QStringLiteral("Devolvido");

    TImpressaoGrade tudo = MontarImpressaoGrade(*janela.Grade, opcoes);
    ASSERT_EQ(tudo.Linhas.size(), 9);
    EXPECT_EQ(tudo.Linhas.at(2), (QStringList{QStringLiteral("Responsável : JOAO (2)"), QStringLiteral("25,00")}));
    EXPECT_EQ(tudo.Linhas.at(3), (QStringList{QStringLiteral("D2"), QStringLiteral("20,00")}));
    EXPECT_EQ(tudo.Linhas.last(), (QStringList{QString(), QStringLiteral("1.035,50")}));
    EXPECT_EQ(tudo.LinhasGrupo, (QSet<int>{0, 2, 5}));
    EXPECT_EQ(tudo.LinhasTotal, QSet<int>{8});
    EXPECT_EQ(tudo.Niveis, (QList<int>{0, 1, 0, 1, 1, 0, 1, 1, 0}));

    opcoes.ExpandirGrade = false;
    const TImpressaoGrade visivel = MontarImpressaoGrade(*janela.Grade, opcoes);
    EXPECT_EQ(visivel.Linhas.size(), 6) << "ANA, JOAO, MARIA with D1 and D3, the totals";

    const TDadosGrade exportados = ColetarDadosGrade(*janela.Grade);
    EXPECT_EQ(exportados.Titulos, (QStringList{QStringLiteral("Documento"), QStringLiteral("Valor"),
                                               QStringLiteral("Devolvido")}));
    EXPECT_EQ(exportados.Linhas.size(), 9);
    EXPECT_EQ(exportados.Linhas.at(5).value(0), QStringLiteral("Responsável : MARIA (2)"));

    const QString pasta = qEnvironmentVariable("KOLT_TEST_IMAGENS");
    if (!pasta.isEmpty()) {
        CabecalhoImpressaoGrade(tudo, QStringLiteral("Empréstimos"), QString(), QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
        GerarPDFImpressaoGrade(tudo, pasta + QStringLiteral("/grade_agrupada.pdf"));
    }
}

// Bands stand over their columns, go when all their columns are hidden, and
// name the columns of the later bands in the print list.
TEST_F(GradeKolt, BandasSobreAsColunas)
{
    gradet_TJanelaEmprestimos janela;
    janela.show();
    janela.Grade->DefinirBandas({{QStringLiteral("Empréstimo"), {QStringLiteral("RESPONSAVEL"), QStringLiteral("DOCUMENTO")}},
                                 {QStringLiteral("Situação"), {QStringLiteral("VALOR"), QStringLiteral("DEVOLVIDO")}}});
    const TCabecalhoBandas *bandas = janela.Grade->CabecalhoDeBandas();
    ASSERT_TRUE(bandas->isVisible());
    const auto titulos = [bandas] {
        QStringList lista;
        for (const TCabecalhoBandas::TTrecho &t : bandas->Trechos())
            lista.append(t.Titulo);
        return lista;
    };
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Empréstimo"), QStringLiteral("Situação")}));
    const QRect primeira = bandas->Trechos().first().Retangulo;
    EXPECT_EQ(primeira.width(), janela.Grade->columnWidth(0) + janela.Grade->columnWidth(1));
    EXPECT_EQ(bandas->geometry().bottom() + 1, janela.Grade->horizontalHeader()->geometry().top());

    QStringList impressas;
    for (const TItemColuna &item : ColunasParaImpressao(*janela.Grade))
        impressas.append(item.Texto);
    EXPECT_EQ(impressas, (QStringList{QStringLiteral("Responsável"), QStringLiteral("Documento"),
                                      QStringLiteral("Situação - Valor"), QStringLiteral("Situação - Devolvido")}));

    janela.Grade->setColumnHidden(2, true);
    janela.Grade->setColumnHidden(3, true);
    EXPECT_EQ(titulos(), QStringList{QStringLiteral("Empréstimo")});
    janela.Grade->setColumnHidden(3, false);
    janela.Grade->DefinirAgrupamento({{QStringLiteral("RESPONSAVEL"), false}});
    janela.Grade->DefinirResumos({{QStringLiteral("DOCUMENTO"), TTipoResumo::Contagem, QStringLiteral("Registros: 0")}});
    janela.Grade->ExpandirTudo();
    gradet_Fotografar(janela, QStringLiteral("grade_bandas"));
}

// ---- Printing (the footer takes the server's clock)

class GradeKoltImpressao : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FGuardado = Info;
        FPasta = std::make_unique<QTemporaryDir>(gradet_PastaTemporaria(QStringLiteral("modulo")));
        Info.CaminhoModulo = FPasta->path();
        TFabrica<IVisualizacaoImpressao>::RegistrarChamada([this](QWidget *, const TImpressaoGrade &impressao) {
            FImpressoes.append(impressao);
        });
    }
    void TearDown() override
    {
        TFabrica<IVisualizacaoImpressao>::Remover();
        Info = FGuardado;
        TesteBanco::TearDown();
    }

    struct TEstado
    {
        QList<int> Larguras;
        QList<bool> Ocultas;
        QList<int> Ordem;
    };
    static TEstado Estado(const TGradeKolt &grade)
    {
        TEstado estado;
        for (int c = 0; c < grade.model()->columnCount(); ++c) {
            estado.Larguras.append(grade.columnWidth(c));
            estado.Ocultas.append(grade.isColumnHidden(c));
            estado.Ordem.append(grade.horizontalHeader()->logicalIndex(c));
        }
        return estado;
    }

    TInfo FGuardado;
    std::unique_ptr<QTemporaryDir> FPasta;
    QList<TImpressaoGrade> FImpressoes;
};

// Cancel prints nothing; printing without a column leaves it on the screen.
// The window lists the columns the clerk may choose (hidden ones
// unchecked, the data set's invisible field left out) and offers the saved
// configurations of this grid.
TEST_P(GradeKoltImpressao, CancelarOuImprimirSemUmaColunaNaoMudaAGrade)
{
    gradet_TJanela janela;
    janela.Grade->setColumnHidden(0, true);
    janela.Grade->setColumnWidth(2, 140);
    const TEstado antes = Estado(*janela.Grade);

    gradet_QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) {
        config->lstColunas->item(1)->setCheckState(Qt::Unchecked);
        config->rdbAjustarLargura->setChecked(true);
        config->btnCancelar->click();
    });
    PrintCxGrid(*janela.Grade, QStringLiteral("Título"), QString(), true, 30000, 0);
    EXPECT_TRUE(FImpressoes.isEmpty());
    EXPECT_EQ(Estado(*janela.Grade).Larguras, antes.Larguras);
    EXPECT_EQ(Estado(*janela.Grade).Ocultas, antes.Ocultas);

    QStringList itens;
    bool configuracoesOferecidas = false;
    gradet_QuandoAbrir<TfrmPrintGridConfig>([&](TfrmPrintGridConfig *config) {
        for (int i = 0; i < config->lstColunas->count(); ++i)
            itens.append(config->lstColunas->item(i)->text()
                         + (config->lstColunas->item(i)->checkState() == Qt::Checked ? "+" : "-"));
        configuracoesOferecidas = config->btnConfigurar->isVisible() && config->FormParent == "F_Teste__grdDados";
        config->lstColunas->item(1)->setCheckState(Qt::Unchecked);   // Nome
        config->lstColunas->item(0)->setCheckState(Qt::Checked);     // Código, hidden on the screen
        config->rdbPaisagem->setChecked(true);
        config->btnImprimir->click();
    });
    PrintCxGrid(*janela.Grade, QStringLiteral("Título"), QStringLiteral("Filtro"), true, 30000, 0);
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Código-"), QStringLiteral("Nome+"), QStringLiteral("Valor Total+")}));
    EXPECT_TRUE(configuracoesOferecidas);
    ASSERT_EQ(FImpressoes.size(), 1);
    const TImpressaoGrade &impressao = FImpressoes.at(0);
    ASSERT_EQ(impressao.Colunas.size(), 2);
    EXPECT_EQ(impressao.Colunas.at(0).Titulo, QStringLiteral("Código"));
    EXPECT_EQ(impressao.Colunas.at(1).Titulo, QStringLiteral("Valor Total"));
    EXPECT_EQ(impressao.Colunas.at(1).Largura, 140);
    EXPECT_EQ(impressao.Linhas.value(1), (QStringList{QStringLiteral("1"), QStringLiteral("1.234,50")}));
    EXPECT_TRUE(impressao.Paisagem);
    EXPECT_EQ(impressao.MargemSuperior, 30000);
    EXPECT_TRUE(impressao.Rodape.Esquerda.endsWith(QStringLiteral("\rFiltro")));
    EXPECT_TRUE(impressao.Rodape.Direita.contains(u'/'));   // the server's date and time
    EXPECT_EQ(Estado(*janela.Grade).Ocultas, antes.Ocultas);
    EXPECT_FALSE(janela.Grade->isColumnHidden(1));
}

// The print entry with a title asks for its second line; the window's
// caption is the first.
TEST_P(GradeKoltImpressao, ImprimirComTituloInformadoPeloMenu)
{
    TDialogosTeste dialogos;
    dialogos.textos << QStringLiteral("Exercício 2024");
    gradet_TJanela janela;
    PadronizaCxGridDBTableView(janela.Grade);
    gradet_QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
    gradet_Acao(janela.Grade, QStringLiteral("padraoPrintTitulo"))->trigger();
    ASSERT_EQ(FImpressoes.size(), 1);
    EXPECT_TRUE(FImpressoes.at(0).Cabecalho.Centro.endsWith(QStringLiteral("\rJanela de Teste\r\nExercício 2024")));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A damaged "PrintGrid.xml" is reported, the window stays open and the
// file is not written over; a sound one is read back by "Carregar".
TEST_P(GradeKoltImpressao, ConfiguracaoSalvaNaJanela)
{
    TDialogosTeste dialogos;
    gradet_TJanela janela;
    const QString arquivo = QDir(Info.CaminhoModulo).filePath(QStringLiteral("PrintGrid.xml"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<DATAPACKET><ROWDATA><ROW");
    }
    bool abertaAposErro = false;
    gradet_QuandoAbrir<TfrmPrintGridConfig>([&](TfrmPrintGridConfig *config) {
        config->mniSalvar->trigger();
        abertaAposErro = config->isVisible();
        config->btnCancelar->click();
    });
    PrintCxGrid(*janela.Grade, QStringLiteral("Título"), QString(), true, 30000, 0);
    EXPECT_TRUE(abertaAposErro);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).icone, IDialogos::TIcone::Erro);
    EXPECT_TRUE(dialogos.mensagens.at(0).texto.contains(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<DATAPACKET><ROWDATA><ROW"));
    f.close();
    QFile::remove(arquivo);

    // Saved without "Nome", then loaded back in another print.
    gradet_QuandoAbrir<TfrmPrintGridConfig>([&](TfrmPrintGridConfig *config) {
        config->lstColunas->item(1)->setCheckState(Qt::Unchecked);
        config->rdbPaisagem->setChecked(true);
        dialogos.textos << QStringLiteral("Sem nome");
        config->mniSalvar->trigger();
        config->btnCancelar->click();
    });
    PrintCxGrid(*janela.Grade, QStringLiteral("Título"), QString(), true, 30000, 0);
    gradet_QuandoAbrir<TfrmPrintGridConfig>([&](TfrmPrintGridConfig *config) {
        dialogos.escolhas << 0;
        config->mniCarregar->trigger();
        config->btnImprimir->click();
    });
    PrintCxGrid(*janela.Grade, QStringLiteral("Título"), QString(), true, 30000, 0);
    ASSERT_EQ(FImpressoes.size(), 1);
    EXPECT_TRUE(FImpressoes.at(0).Paisagem);
    ASSERT_EQ(FImpressoes.at(0).Colunas.size(), 2);
    EXPECT_EQ(FImpressoes.at(0).Colunas.at(1).Titulo, QStringLiteral("Valor Total"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, GradeKoltImpressao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
