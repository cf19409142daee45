// The column chooser of the grid's titles: the clerk shows, hides and
// moves columns, and finds them so when the window opens again, for his
// login only.

#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "F_Padrao.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "LayoutGrade.h"
#include "MenuGrade.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// A list of debts: the key (invisible), the taxpayer, the amount, the
// situation and the due date.
class TJanelaDebitos : public TF_Padrao
{
public:
    // guardarLayout: the window keeps its grid's layout (its exit needs a
    // database, for the audit).
    explicit TJanelaDebitos(bool guardarLayout = true)
        : TF_Padrao(QStringLiteral("Débitos"))
    {
        AutoSaveGridSettings = guardarLayout;
        Dados = new TConjuntoDados(QStringLiteral("cdsDebitos"), this);
        TCampo id = NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Código"));
        id.Visivel = false;
        Dados->AdicionarCampo(id);
        Dados->AdicionarCampo(
            NovoCampo(QStringLiteral("CONTRIBUINTE"), QMetaType::QString, QStringLiteral("Contribuinte")));
        Dados->AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor")));
        Dados->AdicionarCampo(NovoCampo(QStringLiteral("SITUACAO"), QMetaType::Int, QStringLiteral("Situação")));
        Dados->AdicionarCampo(
            NovoCampo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento")));
        Dados->CriarDados();
        for (int i = 1; i <= 3; ++i) {
            Dados->Adicionar();
            Dados->DefinirValor(QStringLiteral("ID"), i);
            Dados->DefinirValor(QStringLiteral("CONTRIBUINTE"), QStringLiteral("Contribuinte %1").arg(i));
            Dados->DefinirValor(QStringLiteral("VALOR"), 100.0 * i);
            Dados->DefinirValor(QStringLiteral("SITUACAO"), i);
            Dados->DefinirValor(QStringLiteral("VENCIMENTO"), QDate(2024, i, 10));
            Dados->Gravar();
        }
        Grade = new TGradeKolt(this);
        Grade->setObjectName(QStringLiteral("grdDebitos"));
        Grade->setModel(Dados);
        PadronizaCxGridDBTableView(Grade);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Grade);
        resize(640, 260);
    }

    // The names of the columns shown, in screen order.
    QStringList Colunas() const
    {
        QStringList nomes;
        const QHeaderView *titulos = Grade->horizontalHeader();
        for (int v = 0; v < titulos->count(); ++v) {
            if (!titulos->isSectionHidden(titulos->logicalIndex(v)))
                nomes.append(Grade->NomeColuna(titulos->logicalIndex(v)));
        }
        return nomes;
    }

    // Runs an entry of the titles' menu opened on a column.
    void Escolher(const QString &coluna, const QString &entrada) const
    {
        std::unique_ptr<QMenu> menu(MenuTitulosGrade(*Grade, Grade->IndiceColuna(coluna)));
        QAction *item = menu->findChild<QAction *>(entrada);
        ASSERT_NE(item, nullptr) << entrada.toStdString();
        ASSERT_TRUE(item->isEnabled()) << entrada.toStdString();
        item->trigger();
    }

    TConjuntoDados *Dados = nullptr;
    TGradeKolt *Grade = nullptr;
};

// The entries of the chooser's columns: name, ticked, enabled.
QStringList EntradasColunas(QMenu &menu)
{
    QStringList entradas;
    for (QAction *item : menu.actions()) {
        if (!item->objectName().startsWith(QStringLiteral("padraoColuna")))
            continue;
        entradas.append(item->objectName().mid(12) + (item->isChecked() ? QStringLiteral(" [x]") : QString())
                        + (item->isEnabled() ? QString() : QStringLiteral(" (fixa)")));
    }
    return entradas;
}

struct TSessaoColunas
{
    decltype(Info.Caminho) caminho = Info.Caminho;
    decltype(Info.Usuario) usuario = Info.Usuario;
    ~TSessaoColunas()
    {
        Info.Caminho = caminho;
        Info.Usuario = usuario;
    }
};

} // namespace

// The exit of a module window is audited: the window needs a database.
class MenuGradeColunas : public TesteBanco
{
};

TEST_P(MenuGradeColunas, EscolhaDeColunasSobreviveAoReinicio)
{
    TDialogosTeste dialogos;
    TSessaoColunas sessao;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    Info.Caminho = pasta.path();
    Info.Usuario = QStringLiteral("maria");
    const QStringList desenho = {QStringLiteral("CONTRIBUINTE"), QStringLiteral("VALOR"), QStringLiteral("SITUACAO"),
                                 QStringLiteral("VENCIMENTO")};

    auto *primeira = new TJanelaDebitos;
    primeira->show();
    ASSERT_EQ(primeira->Colunas(), desenho);
    {
        // The invisible key is not offered; every shown column is ticked.
        std::unique_ptr<QMenu> menu(MenuTitulosGrade(*primeira->Grade, primeira->Grade->IndiceColuna(QStringLiteral("VALOR"))));
        EXPECT_EQ(EntradasColunas(*menu),
                  (QStringList{QStringLiteral("CONTRIBUINTE [x]"), QStringLiteral("VALOR [x]"),
                               QStringLiteral("SITUACAO [x]"), QStringLiteral("VENCIMENTO [x]")}));
        EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("padraoColunaVALOR"))->text(), QStringLiteral("Valor"));
    }
    primeira->Escolher(QStringLiteral("VALOR"), QStringLiteral("padraoColunaSITUACAO"));
    primeira->Escolher(QStringLiteral("VALOR"), QStringLiteral("padraoMoverEsquerda"));
    // Moving right passes over the hidden situation.
    primeira->Escolher(QStringLiteral("CONTRIBUINTE"), QStringLiteral("padraoMoverDireita"));
    const QStringList escolhidas = {QStringLiteral("VALOR"), QStringLiteral("VENCIMENTO"),
                                    QStringLiteral("CONTRIBUINTE")};
    EXPECT_EQ(primeira->Colunas(), escolhidas);
    {
        // At the ends there is nowhere to move.
        std::unique_ptr<QMenu> menu(MenuTitulosGrade(*primeira->Grade, primeira->Grade->IndiceColuna(QStringLiteral("VALOR"))));
        EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("padraoMoverEsquerda"))->isEnabled());
        EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("padraoMoverDireita"))->isEnabled());
    }
    primeira->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFileInfo::exists(ArquivoLayoutGrades()));

    // The program started again: a new window reads the same layout file.
    auto *segunda = new TJanelaDebitos;
    segunda->show();
    EXPECT_EQ(segunda->Colunas(), escolhidas);
    {
        std::unique_ptr<QMenu> menu(MenuTitulosGrade(*segunda->Grade, -1));
        EXPECT_EQ(EntradasColunas(*menu),
                  (QStringList{QStringLiteral("VALOR [x]"), QStringLiteral("SITUACAO"), QStringLiteral("VENCIMENTO [x]"),
                               QStringLiteral("CONTRIBUINTE [x]")}));
        EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("padraoMoverEsquerda"))->isEnabled());
    }
    // Shown again from the chooser, it comes back where it stood.
    segunda->Escolher(QStringLiteral("VALOR"), QStringLiteral("padraoColunaSITUACAO"));
    EXPECT_EQ(segunda->Colunas(), (QStringList{QStringLiteral("VALOR"), QStringLiteral("SITUACAO"),
                                               QStringLiteral("VENCIMENTO"), QStringLiteral("CONTRIBUINTE")}));
    segunda->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Another login keeps its own layouts: his window opens as designed.
    Info.Usuario = QStringLiteral("joao");
    auto *outro = new TJanelaDebitos;
    outro->show();
    EXPECT_EQ(outro->Colunas(), desenho);
    outro->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, MenuGradeColunas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// A list whose columns come from its query, read when the clerk asks
// (after the window opened, and again on each refresh): what he chose in
// the chooser holds over a refresh, and over the window's closing, which
// closes the query before the layout is kept.
class TJanelaConsulta : public TF_Padrao
{
public:
    TJanelaConsulta()
        : TF_Padrao(QStringLiteral("Consulta"))
    {
        Dados = new TConjuntoDados(QStringLiteral("qConsulta"), this);
        Dados->DefinirSQL(QStringLiteral("select ID, NOME, VALOR, BAIRRO from T_LISTA order by ID"));
        Grade = new TGradeKolt(this);
        Grade->setObjectName(QStringLiteral("grdConsulta"));
        Grade->setModel(Dados);
        PadronizaCxGridDBTableView(Grade);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Grade);
        resize(640, 260);
    }

    void Atualizar()
    {
        Dados->Fechar();
        Dados->Abrir();
    }

    QStringList Colunas() const
    {
        QStringList nomes;
        const QHeaderView *titulos = Grade->horizontalHeader();
        for (int v = 0; v < titulos->count(); ++v) {
            if (!titulos->isSectionHidden(titulos->logicalIndex(v)))
                nomes.append(Grade->NomeColuna(titulos->logicalIndex(v)).toUpper());
        }
        return nomes;
    }

    TConjuntoDados *Dados = nullptr;
    TGradeKolt *Grade = nullptr;
};

TEST_P(MenuGradeColunas, ColunasDaConsultaLidaDepoisDeAbrir)
{
    TDialogosTeste dialogos;
    TSessaoColunas sessao;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    Info.Caminho = pasta.path();
    Info.Usuario = QStringLiteral("maria");
    Banco().Executar(QStringLiteral("create table T_LISTA (ID integer not null primary key, NOME varchar(30), "
                                    "VALOR double precision, BAIRRO varchar(30))"));
    Banco().Executar(QStringLiteral("insert into T_LISTA values (1, 'Ana', 10.5, 'Centro')"));

    auto *primeira = new TJanelaConsulta;
    primeira->show();
    primeira->Atualizar();
    ASSERT_EQ(primeira->Colunas(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("VALOR"),
                                                QStringLiteral("BAIRRO")}));
    TGradeKolt &grade = *primeira->Grade;
    const auto escolher = [](TGradeKolt &g, const QString &coluna, const QString &entrada) {
        std::unique_ptr<QMenu> menu(MenuTitulosGrade(g, g.IndiceColuna(coluna)));
        QAction *item = menu->findChild<QAction *>(entrada);
        ASSERT_NE(item, nullptr) << entrada.toStdString();
        item->trigger();
    };
    // The query gives its own letter case to the names (lower on PostgreSQL).
    escolher(grade, QStringLiteral("NOME"),
             QStringLiteral("padraoColuna") + grade.NomeColuna(grade.IndiceColuna(QStringLiteral("NOME"))));
    escolher(grade, QStringLiteral("BAIRRO"), QStringLiteral("padraoMoverEsquerda"));
    grade.setColumnWidth(grade.IndiceColuna(QStringLiteral("VALOR")), 177);
    const QStringList escolhidas = {QStringLiteral("ID"), QStringLiteral("BAIRRO"), QStringLiteral("VALOR")};
    ASSERT_EQ(primeira->Colunas(), escolhidas);

    primeira->Atualizar();
    EXPECT_EQ(primeira->Colunas(), escolhidas) << "depois de atualizar a consulta";
    EXPECT_EQ(grade.columnWidth(grade.IndiceColuna(QStringLiteral("VALOR"))), 177);
    primeira->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto *segunda = new TJanelaConsulta;
    segunda->show();
    segunda->Atualizar();
    EXPECT_EQ(segunda->Colunas(), escolhidas) << "na janela aberta de novo";
    segunda->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// The last column shown cannot be hidden; grouped columns are not offered
// (the grouping hides them); a right click on a title opens the chooser.
// "Imprimir Grid > com opção de informar título": Cancelar on the title
// prints nothing; a title given opens the print settings.
TEST(MenuGrade, TituloCanceladoNaoImprime)
{
    ASSERT_TRUE(TemQApplication());
    QStandardItemModel modelo(2, 2);
    TGradeKolt grade;
    grade.setModel(&modelo);
    PadronizaCxGridDBTableView(&grade);
    QAction *imprimir = grade.findChild<QAction *>(QStringLiteral("padraoPrintTitulo"));
    ASSERT_NE(imprimir, nullptr);
    TDialogosTeste dialogos;
    for (const QString &titulo : {QString(), QStringLiteral("Segunda linha")}) {
        SCOPED_TRACE(titulo.toStdString());
        bool abriu = false;
        // Whatever modal window the print opens is seen and closed.
        QTimer::singleShot(0, [&abriu] {
            if (QWidget *janela = QApplication::activeModalWidget()) {
                abriu = true;
                janela->close();
            }
        });
        dialogos.textos.enqueue(titulo);
        imprimir->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(abriu, !titulo.isNull());
    }
}

TEST(MenuGrade, EscolhaDeColunasPeloTitulo)
{
    ASSERT_TRUE(TemQApplication());
    TJanelaDebitos janela(false);
    janela.show();
    TGradeKolt &grade = *janela.Grade;
    for (const char *coluna : {"CONTRIBUINTE", "VALOR", "SITUACAO"})
        janela.Escolher(QStringLiteral("VENCIMENTO"), QStringLiteral("padraoColuna") + QLatin1String(coluna));
    EXPECT_EQ(janela.Colunas(), QStringList{QStringLiteral("VENCIMENTO")});
    {
        std::unique_ptr<QMenu> menu(MenuTitulosGrade(grade, grade.IndiceColuna(QStringLiteral("VENCIMENTO"))));
        EXPECT_EQ(EntradasColunas(*menu),
                  (QStringList{QStringLiteral("CONTRIBUINTE"), QStringLiteral("VALOR"), QStringLiteral("SITUACAO"),
                               QStringLiteral("VENCIMENTO [x] (fixa)")}));
        EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("padraoMoverEsquerda"))->isEnabled());
        EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("padraoMoverDireita"))->isEnabled());
    }
    for (const char *coluna : {"CONTRIBUINTE", "VALOR", "SITUACAO"})
        janela.Escolher(QStringLiteral("VENCIMENTO"), QStringLiteral("padraoColuna") + QLatin1String(coluna));

    grade.DefinirAgrupamento({{QStringLiteral("SITUACAO"), false}});
    {
        std::unique_ptr<QMenu> menu(MenuTitulosGrade(grade, -1));
        EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("padraoColunaSITUACAO")), nullptr);
    }
    grade.DefinirAgrupamento({});

    // A right click on a title: the chooser, for that column, on every
    // grid of the program (this one has no standard menu).
    QStandardItemModel modelo(2, 3);
    modelo.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    TGradeKolt avulsa;
    avulsa.setModel(&modelo);
    avulsa.resize(400, 150);
    avulsa.show();
    const auto clicarTitulo = [&](int coluna) {
        QStringList visto;
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                visto << menu->objectName()
                      << (menu->findChild<QAction *>(QStringLiteral("padraoMoverEsquerda"))->isEnabled()
                              ? QStringLiteral("esquerda")
                              : QStringLiteral("-"));
                menu->close();
            }
        });
        QHeaderView *titulos = avulsa.horizontalHeader();
        const QPoint ponto(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2);
        QContextMenuEvent clique(QContextMenuEvent::Mouse, ponto, titulos->viewport()->mapToGlobal(ponto));
        QCoreApplication::sendEvent(titulos->viewport(), &clique);
        return visto;
    };
    EXPECT_EQ(clicarTitulo(0), (QStringList{QStringLiteral("padraoMenuTitulos"), QStringLiteral("-")}));
    EXPECT_EQ(clicarTitulo(1), (QStringList{QStringLiteral("padraoMenuTitulos"), QStringLiteral("esquerda")}));
}

// A data set made again with other fields keeps the columns the clerk hid;
// a field that was hidden for being invisible shows once it comes visible.
TEST(MenuGrade, CamposRefeitosGuardamSoOQueOEscrivaoEscondeu)
{
    ASSERT_TRUE(TemQApplication());
    const auto campos = [](TConjuntoDados &dados, bool bVisivel, bool comD) {
        for (const char *nome : {"A", "B", "C", "D"}) {
            TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::Int, QString::fromLatin1(nome));
            campo.Visivel = campo.Nome != QLatin1String("B") || bVisivel;
            if (campo.Nome != QLatin1String("D") || comD)
                dados.AdicionarCampo(campo);
        }
        dados.CriarDados();
    };
    TConjuntoDados dados(QStringLiteral("cdsCampos"));
    campos(dados, false, false);
    TGradeKolt grade;
    grade.setModel(&dados);
    grade.show();
    std::unique_ptr<QMenu> menu(MenuTitulosGrade(grade, -1));
    menu->findChild<QAction *>(QStringLiteral("padraoColunaC"))->trigger();
    const auto oculta = [&](const char *nome) { return grade.isColumnHidden(grade.IndiceColuna(QString::fromLatin1(nome))); };
    ASSERT_TRUE(oculta("B"));
    ASSERT_TRUE(oculta("C"));

    dados.Fechar();
    dados.RemoverCampos();
    campos(dados, true, true);
    EXPECT_FALSE(oculta("A"));
    EXPECT_FALSE(oculta("B")) << "invisível antes, visível agora";
    EXPECT_TRUE(oculta("C")) << "escondida pelo escrivão";
    EXPECT_FALSE(oculta("D"));
}

// What the clerk sees: the chooser open under a title, with a column hidden.
TEST(MenuGrade, RetratoDaEscolhaDeColunas)
{
    ASSERT_TRUE(TemQApplication());
    TJanelaDebitos janela(false);
    janela.show();
    janela.Escolher(QStringLiteral("VALOR"), QStringLiteral("padraoColunaSITUACAO"));
    TGradeKolt &grade = *janela.Grade;
    const int valor = grade.IndiceColuna(QStringLiteral("VALOR"));
    QHeaderView *titulos = grade.horizontalHeader();
    const QPoint ponto(titulos->sectionViewportPosition(valor) + 10, titulos->height() / 2);
    std::unique_ptr<QMenu> menu(MenuTitulosGrade(grade, valor, &janela));
    menu->popup(titulos->viewport()->mapToGlobal(ponto));
    ASSERT_TRUE(menu->isVisible());
    QPixmap retrato = janela.grab();
    {
        QPainter pintor(&retrato);
        pintor.drawPixmap(janela.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    }
    retrato.save(QDir(PastaImagensTeste()).filePath(QStringLiteral("EscolhaColunas.png")));
    menu->close();
}
