// The older register's tabs of the other modules' data, on a bare page
// control, offscreen on both servers; a picture of the tributes' tab goes
// under the build folder.

#include "../DadosVinculadosTeste.h"

#include "AbasDadosVinculadosPessoa.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "ImpressaoGrade.h"
#include "ImprimirGrade.h"
#include "JanelaModalTeste.h"
#include "Parametros.h"
#include "frmPrintGridConfig.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Puts TAbasDadosVinculadosPessoa on a QTabWidget of its own, without the register's window. A
// test first writes the visibility parameters and only then builds a TRegistro, because the tabs
// are created from the parameters at construction. After that it changes page or person and checks
// which datasets are open and what they hold.
class AbasDadosVinculadosPessoa : public TesteDadosVinculados
{
protected:
    void SetUp() override
    {
        TesteDadosVinculados::SetUp();
        // TRegistro creates widgets, and Qt aborts the program when a widget is built without a
        // QApplication.
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
    }

    // Writes a visibility parameter of module DRYX, where "S" brings the tab and "N" leaves it
    // out. TRegistro has a Mostrar as well, which turns to a page instead.
    static void Mostrar(const char *parametro, const char *valor)
    {
        NovoParametro(QStringLiteral("DRYX"), QLatin1String(parametro), QStringLiteral("Visualizar"),
                      QStringLiteral("L"), 1, 0, QLatin1String(valor), QStringLiteral("S"), QString(), QString(),
                      QString(), QString());
    }

    // The register's page control: its main page and the tabs after it.
    struct TRegistro
    {
        // Members are destroyed in reverse order: vinculados, declared last, goes before the page
        // control it works on and before the fields its lambdas read.
        QTabWidget abas;
        // A QVariant, so that a test can clear it to mean that there is no current person.
        QVariant pessoa = 10;
        // The apostrophe and the accent must reach the print header unchanged.
        QString nome = QStringLiteral("ANA D'ÁVILA");
        std::unique_ptr<TAbasDadosVinculadosPessoa> vinculados;

        TRegistro()
        {
            // TabelaAusente expects this window title as the title of its message.
            abas.setWindowTitle(QStringLiteral("Cadastro de Pessoas Físicas e Jurídicas"));
            abas.addTab(new QLabel(QStringLiteral("Dados da pessoa")), QStringLiteral("&Principal"));
            // The lambdas capture this and read pessoa and nome at the time of the call. A test
            // can therefore assign registro.pessoa and call PaginaMudou to simulate a move to
            // another person.
            vinculados = std::make_unique<TAbasDadosVinculadosPessoa>(
                &abas, [this] { return pessoa; }, [this] { return nome; });
            abas.resize(900, 400);
        }

        void Mostrar(const QString &titulo)
        {
            // Titles are compared as they stand, with the "&" of the shortcut and the two blanks
            // of "Dív&ida  Ativa".
            for (int i = 0; i < abas.count(); ++i) {
                if (abas.tabText(i) == titulo)
                    abas.setCurrentIndex(i);
            }
            // An unknown title leaves the index alone and fails here. The ASSERT only ends this
            // helper: PaginaMudou is skipped, but the calling test goes on.
            ASSERT_EQ(abas.tabText(abas.currentIndex()), titulo);
            // Called by hand, so it also runs when the wanted page was already the current one.
            vinculados->PaginaMudou();
        }
    };

    void Guardar(QWidget &abas, const QString &nome)
    {
        // QPixmap::save creates no folders. The server's name is part of the file name, so the
        // runs on the two servers don't overwrite each other's picture.
        QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
        EXPECT_TRUE(abas.grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/abas_dados_vinculados_%1_%2.png")
                                         .arg(nome, Postgres() ? QStringLiteral("postgres") : QStringLiteral("firebird"))));
    }

    static QStringList Abertas(const TAbasDadosVinculadosPessoa &v)
    {
        QStringList abertas;
        // The names come back in this fixed order, which the expected lists have to follow. The
        // null test covers the datasets of tabs that were not built.
        for (const TConjuntoDados *dados : {v.qryImoveis, v.qryComercio, v.qrySocios, v.qryCreditos, v.qryTributos,
                                            v.qryDivida, v.qryEducacao}) {
            if (dados && dados->Ativo())
                abertas.append(dados->objectName());
        }
        return abertas;
    }
};

// The tabs follow their parameters; only the shown tab's lists are open,
// for the current person, and reopen when the person changes.
TEST_P(AbasDadosVinculadosPessoa, AbasPorParametroEPagina)
{
    TDialogosTeste dialogos;
    // Five parameters on and one off give the main page and five tabs. VISEMPEN is the one behind
    // "Cr&éditos", and VISEDUCA "N" leaves grdEducacao null.
    Mostrar("VISIMOVE", "S");
    Mostrar("VISCOMER", "S");
    Mostrar("VISEMPEN", "S");
    Mostrar("VISTRIBU", "S");
    Mostrar("VISDIVID", "S");
    Mostrar("VISEDUCA", "N");
    TRegistro registro;
    const TAbasDadosVinculadosPessoa &v = *registro.vinculados;

    QStringList titulos;
    for (int i = 0; i < registro.abas.count(); ++i)
        titulos.append(registro.abas.tabText(i));
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("&Principal"), QStringLiteral("Imó&veis"),
                                    QStringLiteral("&Comércio"), QStringLiteral("Cr&éditos"),
                                    QStringLiteral("&Tributos"), QStringLiteral("Dív&ida  Ativa")}));
    EXPECT_EQ(v.grdEducacao, nullptr);
    // Building the tabs opens nothing; data is read once a page is shown.
    EXPECT_EQ(Abertas(v), QStringList());

    registro.Mostrar(QStringLiteral("&Comércio"));
    // This tab opens two lists. Person 10 has a row in the first only and person 11 in the second
    // only, so the change of person further down shows in both counts.
    EXPECT_EQ(Abertas(v), (QStringList{QStringLiteral("qryComercio"), QStringLiteral("qrySocios")}));
    EXPECT_EQ(v.qryComercio->Quantidade(), 1);
    EXPECT_EQ(v.qrySocios->Quantidade(), 0);
    EXPECT_EQ(v.grdComercio->Bandas().value(0).Titulo, QStringLiteral("Comércio"));

    registro.abas.show();
    registro.Mostrar(QStringLiteral("Cr&éditos"));
    Guardar(registro.abas, QStringLiteral("creditos"));
    EXPECT_EQ(Abertas(v), QStringList{QStringLiteral("qryCreditos")});
    EXPECT_EQ(v.qryCreditos->Quantidade(), 2);   // of Info.Competencia, 202401
    // Looks the column up by field name and compares the text as displayed, with two decimals and
    // a decimal comma.
    EXPECT_EQ(v.grdCreditos->TextoExibido(v.grdCreditos->model()->index(0, v.grdCreditos->IndiceColuna(
                                                                                   QStringLiteral("SALDO")))),
              QStringLiteral("12,50"));

    // Another person while the businesses are shown: reopened for it.
    registro.Mostrar(QStringLiteral("&Comércio"));
    registro.pessoa = 11;
    // The page stays the same here; the new person alone must make the lists reopen.
    registro.vinculados->PaginaMudou();
    EXPECT_EQ(v.qryComercio->Quantidade(), 0);
    EXPECT_EQ(v.qrySocios->Quantidade(), 1);

    // Ticking "Apenas pendentes" reopens the debts.
    registro.pessoa = 10;
    registro.Mostrar(QStringLiteral("Dív&ida  Ativa"));
    EXPECT_EQ(v.qryDivida->Quantidade(), 5);
    // No PaginaMudou follows: the click itself has to reopen the list. Two of the five debts are
    // pending, and the second click must bring back all five.
    v.chkApenasPendentes->click();
    EXPECT_EQ(v.qryDivida->Quantidade(), 2);
    Guardar(registro.abas, QStringLiteral("divida"));
    v.chkApenasPendentes->click();
    EXPECT_EQ(v.qryDivida->Quantidade(), 5);

    registro.Mostrar(QStringLiteral("&Tributos"));
    EXPECT_EQ(Abertas(v), QStringList{QStringLiteral("qryTributos")});
    EXPECT_EQ(v.qryTributos->Quantidade(), 2);
    Guardar(registro.abas, QStringLiteral("tributos"));

    // No current person: empty lists.
    registro.pessoa = QVariant();
    // Without a person the dataset stays open with no rows, and no message appears.
    registro.vinculados->PaginaMudou();
    EXPECT_TRUE(v.qryTributos->Ativo());
    EXPECT_EQ(v.qryTributos->Quantidade(), 0);

    registro.Mostrar(QStringLiteral("&Principal"));
    EXPECT_EQ(Abertas(v), QStringList());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// "Imprimir Grid" prints the tributes' grid under the standard header with
// the person's name and code.
TEST_P(AbasDadosVinculadosPessoa, ImprimirGridDosTributos)
{
    Mostrar("VISTRIBU", "S");
    TRegistro registro;
    registro.Mostrar(QStringLiteral("&Tributos"));
    QList<TImpressaoGrade> impressoes;
    // The lambda takes the place of the preview and copies the print job, which is examined after
    // the click has returned. It holds a reference to a local list, hence the Remover below.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada([&](QWidget *, const TImpressaoGrade &impressao) {
        impressoes.append(impressao);
    });
    // Has to be set up before the click, because the configuration dialogue opens while the click
    // is still being handled.
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
    registro.vinculados->btnImprimirGrid->click();
    TFabrica<IVisualizacaoImpressao>::Remover();

    ASSERT_EQ(impressoes.size(), 1);
    const TImpressaoGrade &impressao = impressoes.first();
    EXPECT_TRUE(impressao.Cabecalho.Centro.contains(
        QStringLiteral("Consulta de Tributos KOLT\nANA D'ÁVILA\n Inscrição - 10")))
        << impressao.Cabecalho.Centro.toStdString();
    QStringList colunas;
    for (const TColunaImpressao &coluna : impressao.Colunas)
        colunas.append(coluna.Titulo);
    // Only the first five columns are compared, in the order of the grid.
    EXPECT_EQ(colunas.mid(0, 5), (QStringList{QStringLiteral("Data de Vencimento"), QStringLiteral("Data do Pagamento"),
                                              QStringLiteral("Parcela"), QStringLiteral("Status"),
                                              QStringLiteral("Tributo")}));
    EXPECT_EQ(impressao.Linhas.size(), 2);
}

// A module whose tables the database lacks: the tab says so and stays empty.
TEST_P(AbasDadosVinculadosPessoa, TabelaAusente)
{
    TDialogosTeste dialogos;
    // The table goes before the tabs are built, so the failure comes up when the page is shown.
    Executar("drop table MUVA_CURSOS");
    Mostrar("VISEDUCA", "S");
    TRegistro registro;
    registro.Mostrar(QStringLiteral("Ed&ucação"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Cadastro de Pessoas Físicas e Jurídicas"));
    // The failed query leaves the dataset closed, unlike a missing person, which gives an open and
    // empty one.
    EXPECT_FALSE(registro.vinculados->qryEducacao->Ativo());
}

INSTANTIATE_TEST_SUITE_P(Servidores, AbasDadosVinculadosPessoa, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
