// The debt register with its agreements tab over a debt in agreement, on
// both servers: the tab lists the agreement's instalments, and an
// instalment left in posting keeps the clerk on the tab and counts as an
// unsaved edit. The picture goes to the test pictures folder.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "DialogosTeste.h"
#include "F_CadastroDA.h"
#include "FrameAcordosDivida.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ManutCarne.h"
#include "ObjetosAcordoDivida.h"
#include "ObjetosAcordoKOLT.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// Gives the window one debt with one agreement, a logged-in clerk and the rights listed in
// Acessos. The agreements tab gets its objects through a factory, so SetUp must register it before
// a test creates the window.
class CadastroDAAcordos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // The tests create real widgets, which Qt allows only when a QApplication exists.
        ASSERT_TRUE(TemQApplication());
        // Info is global; the copy lets TearDown drop the clerk and the temporary path set below.
        FInfo = Info;
        FPasta = std::make_unique<QTemporaryDir>();
        // path() comes without a trailing separator, so one is added for code that appends file
        // names to Caminho.
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Info.Usuario = QStringLiteral("CARLA");
        Info.Codigo_Usuario = 31;
        // Adds a client only to an empty table, leaving a database that already has one as it is.
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_CLIENTES")).toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura')"));
        // Deleted before being inserted so that exactly one row remains with the value 'S',
        // whatever the database held before.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'FICADDIV'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', 'FICADDIV', '', 'C', 1, 0, 'S')"));
        RegistrarObjetosAcordoDivida();
        TDadosTeste dados(AliasPadrao);
        TDividaTeste d;
        d.Modulo = QStringLiteral("KOLT");
        d.Ano = QStringLiteral("2023");
        d.Inscricao = QStringLiteral("AC-85");
        FDivida = dados.Divida(d, 300.0);
        // The 300.00 debt becomes three instalments of 100.00, which is the count the tab is
        // checked against.
        FAcordo = dados.Acordo({FDivida}, {100.0, 100.0, 100.0}, 3, 1, QDate::currentDate()).Carne;
    }
    // Undoes SetUp before the base class closes the database. Info goes back before the folder is
    // deleted, so it never points to a directory that is gone.
    void TearDown() override
    {
        TFabrica<IObjetosAcordoDivida>::Remover();
        Info = FInfo;
        FPasta.reset();
        TesteBancoDividas::TearDown();
    }

    TInfo FInfo;
    std::unique_ptr<QTemporaryDir> FPasta;
    TDialogosEstritos Dialogos{false};
    TAcessosTeste Acessos{{QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_BPARC"), QStringLiteral("KOLT_GERE_CAACO")}};
    int FDivida = 0, FAcordo = 0;
};

// Filters the register down to the debt, opens its agreements tab, then starts a posting and tries
// to leave.
TEST_P(CadastroDAAcordos, AbaDeAcordos)
{
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.resize(1200, 700);
    janela.show();
    // Lets Qt deliver the show and layout events before the widgets are used and, further down,
    // photographed.
    QApplication::processEvents();
    janela.cbFiltro->setCurrentIndex(int(TItemFiltroRapido::InscricaoOrigem));
    janela.edtFiltro->setText(QStringLiteral("AC-85"));
    janela.Btn_ConfFiltro->click();
    // The steps below act on the current debt, so the filter must leave just this one.
    ASSERT_EQ(janela.Cadastro().Dic().GridDataSet()->Quantidade(), 1);

    TFrameAcordosDivida *aba = janela.FrameAcordos;
    ASSERT_NE(aba, nullptr);
    janela.PageControl1->setCurrentWidget(aba);
    QApplication::processEvents();
    ASSERT_EQ(janela.PageControl1->currentWidget(), aba);
    EXPECT_EQ(aba->Objetos().Pesquisa().QueryCarnes().Quantidade(), 3);
    EXPECT_FALSE(janela.Panel1->isVisible());
    EXPECT_TRUE(aba->btnRefazer->isEnabled());
    EXPECT_TRUE(aba->btnCancelarAcordo->isEnabled());
    // QPixmap's save does not create folders, so the folder must exist first.
    QDir().mkpath(PastaImagensTeste());
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("F_CadastroDA_acordos_pg.png")
                                                                      : QStringLiteral("F_CadastroDA_acordos_fb.png")));

    // An instalment in posting holds the clerk on the tab.
    aba->grdAcordos->IrParaLinhaOrigem(0);
    const QModelIndex indice = aba->grdAcordos->currentIndex();
    aba->grdAcordos->selectionModel()->select(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Selecting a row through the model does not emit clicked, which a real mouse click would, so
    // the test emits it for whatever the tab does on a click.
    emit aba->grdAcordos->clicked(indice);
    aba->btnBaixar->click();
    ASSERT_TRUE(aba->Manutenindo());
    // The change is asked for in code and must be undone by the window, which is why the current
    // tab is read again afterwards.
    janela.PageControl1->setCurrentWidget(janela.TabPrincipal);
    EXPECT_EQ(janela.PageControl1->currentWidget(), aba);
    ASSERT_FALSE(Dialogos.mensagens.isEmpty());
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Salve ou Cancele as Alterações."));
    // Ends the posting before the window is closed, since a posting in progress counts as an
    // unsaved edit.
    aba->btnCancelar->click();
    EXPECT_FALSE(aba->Manutenindo());
    janela.close();
}

// A cancellation that leaves the debt without agreements to list takes the
// clerk back to the main tab.
TEST_P(CadastroDAAcordos, CancelamentoQueEsvaziaVoltaAPrincipal)
{
    // Both parameters are left with a single row of value '1', so the cancellation does not depend
    // on what the database already had.
    for (const char *parametro : {"PROC_ACO", "PROCESSO"}) {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(QLatin1String(parametro)));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', '%1', '', 'C', 1, 0, '1')").arg(QLatin1String(parametro)));
    }
    // The cancellation is run with the real judicial deposit object, registered before the window
    // exists and removed at the end of the test.
    TFabrica<IDepositoJudicial>::Registrar([] { return std::make_unique<TDepositoJudicial>(); });
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    QApplication::processEvents();
    janela.cbFiltro->setCurrentIndex(int(TItemFiltroRapido::InscricaoOrigem));
    janela.edtFiltro->setText(QStringLiteral("AC-85"));
    janela.Btn_ConfFiltro->click();
    TFrameAcordosDivida *aba = janela.FrameAcordos;
    janela.PageControl1->setCurrentWidget(aba);
    QApplication::processEvents();
    ASSERT_EQ(janela.PageControl1->currentWidget(), aba);
    ASSERT_TRUE(aba->btnCancelarAcordo->isEnabled());
    // The answer must be queued before the click: click() runs the whole cancellation, its
    // question included, before it returns.
    Dialogos.respostas.enqueue(true);
    aba->btnCancelarAcordo->click();
    ASSERT_FALSE(Dialogos.mensagens.isEmpty());
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Alteração de status efetuada com sucesso"));
    // The debt had a single agreement, so cancelling it empties the list, and the window itself
    // must switch tabs; the test never asks for it.
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.TabPrincipal);
    janela.close();
    TFabrica<IDepositoJudicial>::Remover();
}

// Runs both tests once per configured server, with the server's name in the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, CadastroDAAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
