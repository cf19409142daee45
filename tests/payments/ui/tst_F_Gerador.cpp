/*
 * Drives the layout window TF_Gerador against a real database while test doubles stand in for the
 * dialogs, the access rights and the print windows. The fixture registers its own
 * IJanelasImpressao in the factory, so a preview or a design started by the window ends up in
 * FJanelas, where the tests read counters and page texts. One test takes a layout from creation
 * through design, export, import and preview. The other stores an old-format document directly and
 * checks that it is refused and left intact, then that a user with only the consulting right can
 * change nothing. Each test runs once per server of ServidoresDeTeste.
 */
#include "F_Gerador.h"

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "FuncoesFormulaPagamentos.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The length is given explicitly because the data contains a zero byte, at which QByteArray would
// otherwise stop copying.
const QByteArray tger_FormatoAntigo = QByteArray("TPF0\x0bTQRDesignRpt\x00\x01\x02relatorio antigo", 33);

// The preview and the designer as the engine reaches them: what they got.
class TJanelasGeradorTeste : public IJanelasImpressao
{
public:
    // Keeps the texts of the latest preview only, while Previas counts them all. Nothing is shown
    // on screen, so the test does not block.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Textos = paginas.TextosDasPaginas();
        ++Previas;
        return false;
    }
    // Plays the part of a user who draws one field and saves. It fills design.Relatorio with a
    // serialized layout and returns true, and the test then expects the window to have stored a
    // non-empty document.
    bool Designer(TDesignLayout &design) override
    {
        ++Designs;
        TLayoutDocumento layout;
        layout.Titulo = design.Titulo;
        // The band has to be held by reference: a copy would take the field and the data source
        // with it, and Gravar would write an empty band.
        TBandaLayout &banda = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 8);
        TComponenteLayout campo;
        campo.Tipo = TTipoComponente::Campo;
        campo.Nome = QStringLiteral("TB_Dados.D019");
        campo.Dados = QStringLiteral("TB_Dados");
        campo.Campo = QStringLiteral("D019");
        campo.Caixa = QRectF(0, 0, 60, 5);
        banda.Banda.Dados = QStringLiteral("TB_Dados");
        banda.Componentes.append(campo);
        design.Relatorio = layout.Gravar();
        return true;
    }
    QList<QStringList> Textos;
    int Previas = 0;
    int Designs = 0;
};

class GeradorJanela : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // GTEST_SKIP leaves SetUp and keeps the test body from running, so no widget is built
        // without a QApplication.
        if (!TemQApplication())
            GTEST_SKIP() << "needs a QApplication";
        // A static initializer runs once per process, so the formula functions are registered a
        // single time although SetUp runs for each test and server.
        static const bool publicadas = [] {
            RegistrarFuncoesPagamentos();
            return true;
        }();
        Q_UNUSED(publicadas);
        FInfo = Info;
        // The factory function holds a reference to FJanelas, a member of this fixture, so it must
        // not stay registered after the fixture is gone; TearDown removes it.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        FPasta = PastaTemporariaTeste(QStringLiteral("gerador"));
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    TInfo FInfo;
    TJanelasGeradorTeste FJanelas;
    std::unique_ptr<QTemporaryDir> FPasta;
};

// Designed, exported and imported through the window: the same bytes come
// back; the preview prints over the debt records.
TEST_P(GeradorJanela, DesenharExportarImportar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_CARNE")});
    TDialogosTeste dialogos;
    TF_Gerador janela;
    janela.show();
    // The streamed text is evaluated only when the assertion fails, so first() is not called on an
    // empty list.
    ASSERT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();
    janela.btnNovoClick();
    janela.edtDescricao->setText(QStringLiteral("Carnê de acordo"));
    ASSERT_TRUE(janela.btnGravarClick());
    const int codigo = janela.xCodOld;
    ASSERT_GT(codigo, 0);
    // The answer is queued before the call because the whole design runs inside it, leaving no
    // later moment to reply.
    dialogos.respostas.enqueue(true);
    janela.btnLayoutClick();
    EXPECT_EQ(FJanelas.Designs, 1);
    const QByteArray desenho = janela.Layouts().Relatorio(codigo);
    ASSERT_FALSE(desenho.isEmpty());

    const QString arquivo = FPasta->filePath(QStringLiteral("carne.rel"));
    // The lambda ignores its argument, so export and import both use the same path and the import
    // reads back what the export wrote.
    janela.EscolherArquivo = [&](bool) { return arquivo; };
    janela.EscolherOpcao = [] { return int(TF_Relatorio_Opcoes::opExportar); };
    janela.btnOpcoes->click();
    QFile exportado(arquivo);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    EXPECT_EQ(exportado.readAll(), desenho);
    janela.EscolherOpcao = [] { return int(TF_Relatorio_Opcoes::opImportar); };
    janela.btnOpcoes->click();
    EXPECT_EQ(janela.Layouts().Relatorio(codigo), desenho);

    janela.btnVisualizar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();
    EXPECT_EQ(FJanelas.Previas, 1);
    ASSERT_FALSE(FJanelas.Textos.isEmpty());
    // The picture's name depends on the server, so that the run on one does not overwrite the
    // picture of the other.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("gerador_pg.png") : QStringLiteral("gerador_fb.png")));
}

// An old-format document: refused by "&Visualizar" and "Alterar &Layout"
// with the engine's message, kept byte for byte. A consulting user sees
// the buttons that change disabled.
TEST_P(GeradorJanela, FormatoAntigoEConsulta)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_CARNE")});
    // The old document is written through TLayoutsCarne, past the window, before the window is
    // opened and finds it.
    TLayoutsCarne layouts(QStringLiteral("KOLT"));
    const int codigo = layouts.Salvar(0, QStringLiteral("Antigo"), QString());
    layouts.GravarRelatorio(codigo, tger_FormatoAntigo);

    TDialogosTeste dialogos;
    TF_Gerador janela;
    janela.show();
    janela.btnVisualizar->click();
    janela.btnLayoutClick();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, MensagemFormatoLayout());
    EXPECT_EQ(dialogos.mensagens.at(1).texto, MensagemFormatoLayout());
    // A count of 0 shows that the refusal comes before the designer is reached.
    EXPECT_EQ(FJanelas.Designs, 0);
    EXPECT_EQ(layouts.Relatorio(codigo), tger_FormatoAntigo);

    // The rights are exchanged before a new window is built, so its buttons are set from the
    // consulting right alone.
    acessos.chaves = QStringList{QStringLiteral("KOLT_PESQ_CARNE")};
    TF_Gerador consulta;
    consulta.show();
    EXPECT_FALSE(consulta.btnNovo->isEnabled());
    EXPECT_FALSE(consulta.btnEditar->isEnabled());
    EXPECT_FALSE(consulta.btnLayout->isEnabled());
    EXPECT_FALSE(consulta.btnExcluir->isEnabled());
    EXPECT_FALSE(consulta.btnOpcoes->isEnabled());
    EXPECT_TRUE(consulta.btnVisualizar->isEnabled());
    EXPECT_TRUE(consulta.btnImprimir->isEnabled());
    // The actions check the right again when called without their buttons.
    consulta.btnNovoClick();
    consulta.btnEditarClick();
    EXPECT_FALSE(consulta.Editando());
    // A "yes" is waiting in case the deletion asks its question, so the record's survival is due
    // to the missing right and not to a refused confirmation.
    dialogos.respostas.enqueue(true);
    consulta.btnExcluirClick();
    EXPECT_EQ(layouts.Relatorio(codigo), tger_FormatoAntigo);

    // An edit cancelled shows the stored description again.
    acessos.chaves = QStringList{QStringLiteral("KOLT_GERE_CARNE")};
    TF_Gerador gerente;
    gerente.show();
    gerente.btnEditarClick();
    ASSERT_TRUE(gerente.Editando());
    gerente.edtDescricao->setText(QStringLiteral("Outro"));
    gerente.btnCancelarClick();
    EXPECT_FALSE(gerente.Editando());
    EXPECT_EQ(gerente.edtDescricao->text(), QStringLiteral("Antigo"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeradorJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
