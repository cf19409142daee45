/*
 * Drives the layout designer with synthetic mouse, key and drop events sent straight to its scene,
 * then checks the layout document, the undo stack and the recorded dialogs. Small helpers build a
 * sample layout with two rows of data and turn band coordinates into page coordinates. One fixture
 * opens the window over that sample in memory. The other goes through ImprimeRel on each test
 * server, where the window is modal and its script has to be registered before the call. The tests
 * address bands and components by index, so they depend on the order in which the sample is built.
 */
#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CenaDesigner.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EdicaoLayout.h"
#include "F_Imprime_Rel_Gerado.h"
#include "Info.h"
#include "ItensDesigner.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "JanelasImpressaoQt.h"
#include "LeituraPdf.h"
#include "OperacoesDesigner.h"
#include "PaginasPreparadas.h"
#include "RelatoriosEspecificos.h"
#include "frmDesignerLayout.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>

#include <memory>

namespace {

using TConjuntos = QList<std::pair<QString, TConjuntoDados *>>;

// The fields are declared before CriarDados, and each row is then added, filled by field position
// and posted. The caller owns the result and has to keep it alive as long as a window uses it,
// since the windows get a raw pointer.
std::unique_ptr<TConjuntoDados> designt_Devedores()
{
    auto dados = std::make_unique<TConjuntoDados>(QStringLiteral("TB_Dados"));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor")));
    dados->CriarDados();
    const std::pair<const char *, double> linhas[] = {{"Ana Souza", 10.5}, {"Bruno Lima", 20}};
    for (const auto &[nome, valor] : linhas) {
        dados->Adicionar();
        dados->DefinirValor(0, QString::fromUtf8(nome));
        dados->DefinirValor(1, valor);
        dados->Gravar();
    }
    // Goes back to the first row, as the loop leaves the cursor on the last one written.
    dados->Primeiro();
    return dados;
}

// The box is x, y, width and height in millimetres, measured from the top left corner of the band
// and not of the page.
TComponenteLayout designt_Componente(TTipoComponente tipo, const QString &nome, const QRectF &caixa,
                                     const QString &texto = QString())
{
    TComponenteLayout c;
    c.Tipo = tipo;
    c.Nome = nome;
    c.Caixa = caixa;
    c.Texto = texto;
    return c;
}

// A title, a detail with two fields of TB_Dados, a summary with an
// expression and a barcode.
TLayoutDocumento designt_Exemplo()
{
    TLayoutDocumento layout;
    layout.Titulo = QStringLiteral("Relação de Devedores");
    // The bands come out as index 0 for the title, 1 for the detail and 2 for the summary, and the
    // tests use these numbers.
    layout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Titulo"), 15)
        .Componentes.append(designt_Componente(TTipoComponente::Rotulo, QStringLiteral("RotuloTitulo"),
                                               QRectF(0, 2, 120, 8), QStringLiteral("Relação de Devedores")));
    // This reference is used up before the summary is added, because growing the list of bands may
    // move its elements.
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 7);
    detalhe.Banda.Dados = QStringLiteral("TB_Dados");
    // Gives CampoNOME at (0, 1) with 80 by 5 and CampoVALOR at (90, 1) with 30 by 5, as components
    // 0 and 1 of the detail. Both end at 6 in a band 7 high.
    for (const auto &[campo, x, largura] : {std::tuple{"NOME", 0.0, 80.0}, std::tuple{"VALOR", 90.0, 30.0}}) {
        TComponenteLayout c = designt_Componente(TTipoComponente::Campo, QStringLiteral("Campo") + QLatin1String(campo),
                                                 QRectF(x, 1, largura, 5));
        c.Dados = QStringLiteral("TB_Dados");
        c.Campo = QLatin1String(campo);
        detalhe.Componentes.append(c);
    }
    TBandaLayout &sumario = layout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Sumario"), 25);
    // The inner single quotes make the text a constant of the expression language. Without them it
    // would be read as names and would not print as it stands.
    sumario.Componentes.append(designt_Componente(TTipoComponente::Expressao, QStringLiteral("Fim"),
                                                  QRectF(0, 1, 80, 5), QStringLiteral("'Fim da relação'")));
    sumario.Componentes.append(designt_Componente(TTipoComponente::CodigoBarras, QStringLiteral("Barras"),
                                                  QRectF(0, 8, 103, 13), QStringLiteral("'12345678901234567890'")));
    return layout;
}

// Sends one event to the scene synchronously, so its effect can be checked on the next line
// without a view or an event loop. The point is in scene coordinates.
void designt_Mouse(QGraphicsScene *cena, QEvent::Type tipo, const QPointF &ponto)
{
    QGraphicsSceneMouseEvent evento(tipo);
    evento.setScenePos(ponto);
    // As Qt reports them: a move has no button of its own but the left one is held, and a release
    // names the left button while none is held any more.
    evento.setButton(tipo == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    evento.setButtons(tipo == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    QApplication::sendEvent(cena, &evento);
}

// A click with the mouse at a point of the page.
void designt_Clicar(QGraphicsScene *cena, const QPointF &ponto)
{
    designt_Mouse(cena, QEvent::GraphicsSceneMousePress, ponto);
    designt_Mouse(cena, QEvent::GraphicsSceneMouseRelease, ponto);
}

// A drag with the mouse from one point of the page to another.
void designt_Arrastar(QGraphicsScene *cena, const QPointF &de, const QPointF &para)
{
    designt_Mouse(cena, QEvent::GraphicsSceneMousePress, de);
    // The stop halfway makes the drag arrive in more than one move, so a test that expects one
    // undo step also shows that the moves are not recorded one by one.
    designt_Mouse(cena, QEvent::GraphicsSceneMouseMove, (de + para) / 2);
    designt_Mouse(cena, QEvent::GraphicsSceneMouseMove, para);
    designt_Mouse(cena, QEvent::GraphicsSceneMouseRelease, para);
}

// Sends a key press with no release. It acts on the current selection, so a component has to be
// selected first.
void designt_Tecla(QGraphicsScene *cena, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QKeyEvent evento(QEvent::KeyPress, tecla, modificadores);
    QApplication::sendEvent(cena, &evento);
}

// Looks the entry up by its visible text, so renaming an entry breaks the callers. The failure is
// recorded with the name before null is returned.
QAction *designt_DaPaleta(TfrmDesignerLayout &janela, const QString &nome)
{
    for (QAction *acao : janela.Paleta->actions()) {
        if (acao->text() == nome)
            return acao;
    }
    ADD_FAILURE() << "no palette entry " << nome.toStdString();
    return nullptr;
}

// Where a point of a band is on the page view.
QPointF designt_NaPagina(const TLayoutDocumento &layout, int banda, const QPointF &ponto)
{
    // The vertical position alone shifts, since x is the same in band and page. The top of a band
    // depends on the bands above it, so the point must be worked out from the current layout after
    // a band is added or resized.
    return ponto + QPointF(0, OperacoesDesigner::TopoDaBanda(layout, banda));
}

// The text of the PDF the layout prints over the data sets.
QString designt_TextoImpresso(const TLayoutDocumento &layout, const TConjuntos &conjuntos)
{
    // The folder goes away with the function, after the text has been read out of the PDF.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("layout.pdf"));
    OperacoesDesigner::PrepararPrevia(layout, conjuntos).SalvarPDF(arquivo);
    return TextoDoPdf(arquivo);
}

} // namespace

// The preview, scripted: the pages it was given and whether the clerk
// printed them.
class designt_Janelas : public IJanelasImpressao
{
public:
    // Returns the scripted answer at once, where a real preview would wait for the clerk. The
    // counter shows whether a preview was reached at all.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        ++Previas;
        // Keeps the texts of the first page. The test for an empty list is needed because first()
        // may not be called on one.
        Textos = paginas.TextosDasPaginas().isEmpty() ? QStringList() : paginas.TextosDasPaginas().first();
        return Imprimir;
    }
    int Previas = 0;
    QStringList Textos;
    bool Imprimir = false;
};

// The designer over the sample layout and two rows of TB_Dados.
class DesignerJanelaTeste : public testing::Test
{
protected:
    // The data set is built before the window, which receives a raw pointer to it under the data
    // set's own name.
    void SetUp() override
    {
        Dados = designt_Devedores();
        Janela = std::make_unique<TfrmDesignerLayout>(designt_Exemplo(), TConjuntos{{Dados->objectName(), Dados.get()}});
    }
    // A registered factory may hold a reference to a local variable of the test body, which is
    // gone by now, so it must not stay for the next test. Removing it is done here for tests that
    // registered none as well.
    void TearDown() override { TFabrica<IJanelasImpressao>::Remover(); }

    const TLayoutDocumento &Layout() const { return Janela->Layout(); }
    QRectF Caixa(int banda, int componente) const { return Layout().Bandas.at(banda).Componentes.at(componente).Caixa; }
    // The number of commands on the undo stack. QUndoStack also counts undone commands until a new
    // one replaces them, so this does not go down after an undo.
    int Passos() { return Janela->Edicao().Pilha()->count(); }

    // The order of these members matters. They are destroyed in reverse, so the window goes before
    // the data set it points to, and the dialogs are already being recorded when the window is
    // built.
    TDialogosTeste Dialogos;
    std::unique_ptr<TConjuntoDados> Dados;
    std::unique_ptr<TfrmDesignerLayout> Janela;
};

TEST_F(DesignerJanelaTeste, ArrastarRedimensionarEExcluirDesfeitosDevolvemOLayoutExato)
{
    // The saved bytes serve as the measure of equality, so a difference anywhere in the saved
    // layout shows up after the undos.
    const QByteArray original = Layout().Gravar();
    TCenaDesigner *cena = Janela->Cena();

    // The VALOR field, grabbed in its middle and dropped off the grid: it
    // lands on the nearest millimetre, in one step.
    designt_Arrastar(cena, designt_NaPagina(Layout(), 1, QPointF(105, 3.5)),
                     designt_NaPagina(Layout(), 1, QPointF(110.4, 3.8)));
    // The drag moves by 5.4 and 0.3. From (90, 1) that gives 95.4 and 1.3, which land on 95 and 1,
    // with the size unchanged.
    EXPECT_EQ(Caixa(1, 1), QRectF(95, 1, 30, 5));
    EXPECT_EQ(Passos(), 1);
    // Its bottom-right handle, dragged out.
    designt_Arrastar(cena, designt_NaPagina(Layout(), 1, QPointF(125, 6)),
                     designt_NaPagina(Layout(), 1, QPointF(129.6, 7.2)));
    // The handle sits at 95 + 30 and 1 + 5. Dragged by 4.6 and 1.2, the width of 34.6 becomes 35
    // and the height of 6.2 becomes 6.
    EXPECT_EQ(Caixa(1, 1), QRectF(95, 1, 35, 6));
    EXPECT_EQ(Passos(), 2);
    const QByteArray redimensionado = Layout().Gravar();
    // The field is still selected from the drags, so Delete takes VALOR out and NOME remains.
    designt_Tecla(cena, Qt::Key_Delete);
    ASSERT_EQ(Layout().Bandas.at(1).Componentes.size(), 1);
    EXPECT_EQ(Passos(), 3);

    Janela->acDesfazer->trigger();
    EXPECT_EQ(Layout().Gravar(), redimensionado);
    // The first undo brought the field back at its new size. These two take back the resizing and
    // then the move.
    Janela->acDesfazer->trigger();
    Janela->acDesfazer->trigger();
    EXPECT_EQ(Layout().Gravar(), original);
    // Undoing all the way also brings the unmodified state back, not just the content.
    EXPECT_FALSE(Janela->Edicao().Modificado());
    // The three steps are applied again in order, the last being the removal, which leaves one
    // component.
    for (int i = 0; i < 3; ++i)
        Janela->acRefazer->trigger();
    EXPECT_EQ(Layout().Bandas.at(1).Componentes.size(), 1);
}

TEST_F(DesignerJanelaTeste, FecharComLayoutDefeituosoMostraOMotivoEContinuaAberto)
{
    // A second component named as the first field, and an expression that
    // does not compile: either keeps the layout from going back for saving.
    const struct {
        TComponenteLayout componente;
        QString motivo;
    } casos[] = {
        {designt_Componente(TTipoComponente::Rotulo, QStringLiteral("CampoNOME"), QRectF(0, 12, 20, 5),
                            QStringLiteral("x")),
         QStringLiteral("CampoNOME")},
        {designt_Componente(TTipoComponente::Expressao, QStringLiteral("Quebrada"), QRectF(0, 12, 20, 5),
                            QStringLiteral("1 +")),
         QStringLiteral("Quebrada")},
    };
    for (const auto &caso : casos) {
        // Alterar records the change as one undoable step. The defect goes into the summary band
        // and leaves the rest of the sample intact.
        Janela->Edicao().Alterar(QStringLiteral("Incluir"), [&](TLayoutDocumento &layout) {
            layout.Bandas[2].Componentes.append(caso.componente);
        });
        // Emptied for each case, so the count of one below belongs to this attempt to close.
        Dialogos.mensagens.clear();
        Janela->acFechar->trigger();
        // Rejected is also the result of a dialog that has not been closed, so here it means that
        // the window was not accepted.
        EXPECT_EQ(Janela->result(), QDialog::Rejected);
        ASSERT_EQ(Dialogos.mensagens.size(), 1);
        EXPECT_TRUE(Dialogos.mensagens.first().texto.contains(caso.motivo))
            << Dialogos.mensagens.first().texto.toStdString();
        // Takes the defect out again, so the next case has one defect of its own and the sample is
        // sound after the loop.
        Janela->acDesfazer->trigger();
    }
    Dialogos.mensagens.clear();
    // With both defects undone the same command accepts the window and shows no message.
    Janela->acFechar->trigger();
    EXPECT_EQ(Janela->result(), QDialog::Accepted);
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
}

TEST_F(DesignerJanelaTeste, SetasDeslocamUmPassoPorComponente)
{
    TCenaDesigner *cena = Janela->Cena();
    Janela->Edicao().Selecionar(1, 0);
    // From (0, 1), two plain arrows move 1 mm each and the one with Ctrl moves 0.1 mm, which gives
    // (2, 1.1). Shift changes the size instead of the position, here from 80 to 79 wide.
    designt_Tecla(cena, Qt::Key_Right);
    designt_Tecla(cena, Qt::Key_Right);
    designt_Tecla(cena, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Caixa(1, 0).topLeft(), QPointF(2, 1.1));
    EXPECT_EQ(Passos(), 1) << "a run of nudges is one step";
    designt_Tecla(cena, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Caixa(1, 0).size(), QSizeF(79, 5));
    Janela->Edicao().Selecionar(1, 1);
    designt_Tecla(cena, Qt::Key_Up);
    EXPECT_EQ(Caixa(1, 1).topLeft(), QPointF(90, 0));
    EXPECT_EQ(Passos(), 3) << "resizing and another component are steps of their own";
    designt_Tecla(cena, Qt::Key_Up);
    EXPECT_EQ(Caixa(1, 1).topLeft(), QPointF(90, 0)) << "never above the band";

    // Two undos are enough to take back the Up on VALOR and the resizing of NOME. The Up that was
    // stopped at the band's edge therefore left no step of its own, and the nudged position of
    // NOME remains.
    Janela->acDesfazer->trigger();
    Janela->acDesfazer->trigger();
    EXPECT_EQ(Caixa(1, 0), QRectF(2, 1.1, 80, 5));
    EXPECT_EQ(Caixa(1, 1), QRectF(90, 1, 30, 5));
}

TEST_F(DesignerJanelaTeste, CampoArrastadoDaListaViraCampoNaBanda)
{
    TCenaDesigner *cena = Janela->Cena();
    // Delivers a drop as the field list would and returns whether the scene accepted it. The
    // payload is the data set and the field, separated by a line break. The mime data lives on the
    // stack, which is enough because sendEvent returns after the event is handled.
    const auto soltar = [cena](const QPointF &ponto, const QByteArray &texto) {
        QMimeData dados;
        dados.setData(OperacoesDesigner::TipoMimeCampo(), texto);
        QGraphicsSceneDragDropEvent evento(QEvent::GraphicsSceneDrop);
        evento.setScenePos(ponto);
        evento.setMimeData(&dados);
        evento.setDropAction(Qt::CopyAction);
        QApplication::sendEvent(cena, &evento);
        return evento.isAccepted();
    };
    EXPECT_FALSE(soltar(QPointF(-5, 3), "TB_Dados\nVALOR")) << "beside the page";
    // The point is inside a band, so it is the payload without a line break that is refused.
    EXPECT_FALSE(soltar(designt_NaPagina(Layout(), 1, QPointF(130, 2)), "sem campo"));
    EXPECT_EQ(Passos(), 0);

    // Dropped at (120.3, 2.6), which goes to (120, 3) on the grid. The summary held two
    // components, so the new one is the third, with index 2.
    ASSERT_TRUE(soltar(designt_NaPagina(Layout(), 2, QPointF(120.3, 2.6)), "TB_Dados\nVALOR"));
    ASSERT_EQ(Layout().Bandas.at(2).Componentes.size(), 3);
    const TComponenteLayout &novo = Layout().Bandas.at(2).Componentes.last();
    EXPECT_EQ(novo.Tipo, TTipoComponente::Campo);
    EXPECT_EQ(novo.Dados, QStringLiteral("TB_Dados"));
    EXPECT_EQ(novo.Campo, QStringLiteral("VALOR"));
    // The sample's fields are CampoNOME and CampoVALOR, so the first number is still free.
    EXPECT_EQ(novo.Nome, QStringLiteral("Campo1"));
    EXPECT_EQ(novo.Caixa.topLeft(), QPointF(120, 3));
    EXPECT_EQ(Janela->Edicao().Componente()->Nome, novo.Nome) << "the new field is selected";
    EXPECT_EQ(Passos(), 1);
    // The scene has an item for the new component too, not just the document.
    ASSERT_NE(cena->ItemDoComponente(2, 2), nullptr);
}

TEST_F(DesignerJanelaTeste, PaletaInsereNaBandaSelecionadaComNomeNovo)
{
    // Selects the band without a component. The click that follows falls on the title's text and
    // still inserts, since an insertion is waiting.
    Janela->Edicao().Selecionar(0);
    designt_DaPaleta(*Janela, QStringLiteral("Código de Barras"))->trigger();
    designt_Clicar(Janela->Cena(), designt_NaPagina(Layout(), 0, QPointF(30, 4)));
    ASSERT_EQ(Layout().Bandas.at(0).Componentes.size(), 2);
    EXPECT_EQ(Layout().Bandas.at(0).Componentes.at(1).Tipo, TTipoComponente::CodigoBarras);
    EXPECT_EQ(Layout().Bandas.at(0).Componentes.at(1).Nome, QStringLiteral("CodigoBarras1"));

    // With no band the clerk is told to add one first.
    TfrmDesignerLayout vazio(TLayoutDocumento(), {});
    // The fixture's dialogs also record this second window, and the first one has shown no
    // message, so the count is 1.
    designt_DaPaleta(vazio, QStringLiteral("Texto"))->trigger();
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.first().texto, QStringLiteral("Inclua uma banda antes de inserir componentes."));
    EXPECT_EQ(vazio.Edicao().Pilha()->count(), 0);
}

// A component from the palette goes where the clerk clicks, on the grid,
// never to the band's corner: at the point of the band clicked just before,
// or, chosen first, at the next click on a band (over another component
// too); the palette's button stays pressed while it waits, and pressing it
// again, Esc or a click off the bands gives it up.
TEST_F(DesignerJanelaTeste, PaletaInsereOndeOFuncionarioClica)
{
    TCenaDesigner *cena = Janela->Cena();
    QAction *texto = designt_DaPaleta(*Janela, QStringLiteral("Texto"));
    // A free place to the right of the barcode, which ends at 103. The click leaves a point to
    // insert at, so the palette entry acts at once and its button does not stay pressed.
    designt_Clicar(cena, designt_NaPagina(Layout(), 2, QPointF(130.4, 10.3)));
    EXPECT_EQ(Janela->Edicao().BandaSelecionada(), 2);
    texto->trigger();
    EXPECT_EQ(Layout().Bandas.at(2).Componentes.last().Caixa.topLeft(), QPointF(130, 10));
    EXPECT_FALSE(texto->isChecked());
    EXPECT_EQ(Passos(), 1);

    // Chosen first: nothing is inserted until the click, which lands in the
    // band under it, the first band's corner untouched.
    const struct {
        const char *nome;
        int banda;
        QPointF ponto;
        QPointF esperado;
    } casos[] = {
        {"band selected, the click in another", 1, QPointF(60.2, 2.4), QPointF(60, 2)},
        {"the click over a component", 1, QPointF(10.6, 3.1), QPointF(11, 3)},
        {"the summary band", 2, QPointF(150, 20.7), QPointF(150, 21)},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Selecting by code leaves no clicked point, so the palette entry has to wait for one. It
        // also selects a band other than the one clicked later, to show that the click decides.
        Janela->Edicao().Selecionar(0);
        // The steps grow from case to case, so each is measured against its own starting count.
        const int passos = Passos();
        texto->trigger();
        EXPECT_TRUE(texto->isChecked());
        EXPECT_TRUE(cena->InsercaoPendente().has_value());
        EXPECT_EQ(Passos(), passos);
        designt_Clicar(cena, designt_NaPagina(Layout(), caso.banda, caso.ponto));
        EXPECT_EQ(Passos(), passos + 1);
        const TComponenteLayout &novo = Layout().Bandas.at(caso.banda).Componentes.last();
        EXPECT_EQ(novo.Tipo, TTipoComponente::Rotulo);
        // The corner is rounded to whole millimetres, as in 10.6 and 3.1 giving 11 and 3.
        EXPECT_EQ(novo.Caixa.topLeft(), caso.esperado);
        EXPECT_EQ(Janela->Edicao().BandaSelecionada(), caso.banda);
        EXPECT_EQ(Janela->Edicao().Componente()->Nome, novo.Nome) << "the new component is selected";
        EXPECT_FALSE(texto->isChecked());
        EXPECT_FALSE(cena->InsercaoPendente().has_value());
    }
    // The title band was selected each time the entry was chosen, yet it still holds its one
    // component.
    EXPECT_EQ(Layout().Bandas.at(0).Componentes.size(), 1);
    // KOLT_TEST_IMAGENS keeps a picture of the page for a look.
    if (const QString pasta = qEnvironmentVariable("KOLT_TEST_IMAGENS"); !pasta.isEmpty()) {
        QDir().mkpath(pasta);
        Janela->resize(1200, 800);
        Janela->grab().save(pasta + QStringLiteral("/designer_paleta.png"));
    }

    // Given up: the button pressed again, Esc, a click beside the page.
    const int passos = Passos();
    texto->trigger();
    texto->trigger();
    EXPECT_FALSE(cena->InsercaoPendente().has_value());
    texto->trigger();
    designt_Tecla(cena, Qt::Key_Escape);
    EXPECT_FALSE(texto->isChecked());
    texto->trigger();
    designt_Clicar(cena, QPointF(-5, 3));
    EXPECT_FALSE(cena->InsercaoPendente().has_value());
    // A click inside a band would insert if anything were still waiting, so the unchanged count
    // shows that the three ways of giving up leave nothing behind.
    designt_Clicar(cena, designt_NaPagina(Layout(), 1, QPointF(60, 2)));
    EXPECT_EQ(Passos(), passos);
}

TEST_F(DesignerJanelaTeste, VisualizarMostraOQueOMotorImprime)
{
    designt_Janelas janelas;
    // The factory hands out a new wrapper on each call, all around the same local object, so its
    // counter and texts can be read after the window has let its wrapper go.
    TFabrica<IJanelasImpressao>::Registrar([&j = janelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
    Janela->VisualizarClick();
    EXPECT_EQ(janelas.Previas, 1);
    for (const char *texto : {"Relação de Devedores", "Ana Souza", "Bruno Lima", "Fim da relação"})
        EXPECT_TRUE(janelas.Textos.contains(QString::fromUtf8(texto))) << texto;
    // The preview answered that nothing was printed, and Impresso passes this on. The second
    // preview answers yes.
    EXPECT_FALSE(Janela->Impresso());
    janelas.Imprimir = true;
    Janela->VisualizarClick();
    EXPECT_TRUE(Janela->Impresso());

    // A field the data set does not have: the engine's message, no preview.
    Janela->Edicao().Alterar(QStringLiteral("Campo"), [](TLayoutDocumento &layout) {
        layout.Bandas[1].Componentes[0].Campo = QStringLiteral("NAO_EXISTE");
    });
    Janela->VisualizarClick();
    // Still 2: the failure comes up while the pages are being prepared, before the preview is
    // reached.
    EXPECT_EQ(janelas.Previas, 2);
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_TRUE(Dialogos.mensagens.first().texto.contains(QStringLiteral("NAO_EXISTE")))
        << Dialogos.mensagens.first().texto.toStdString();
}

TEST(DesignerJanela, ListaDeCamposRecebeOsConjuntosDaGuiaDeQuitacao)
{
    // The payment guide's pair, as the report generator hands it over.
    const auto conjunto = [](const QString &nome, const QStringList &campos) {
        // The fields are all created as Double, since the test compares names and order, not
        // types.
        auto dados = std::make_unique<TConjuntoDados>(nome);
        for (const QString &campo : campos)
            dados->AdicionarCampo(NovoCampo(campo, QMetaType::Double, campo));
        dados->CriarDados();
        return dados;
    };
    const QStringList camposDetalhes{QStringLiteral("REFERENCIAL"), QStringLiteral("REF_LOTE"), QStringLiteral("TIPO"),
                                     QStringLiteral("VALOR"),       QStringLiteral("CORRECAO"), QStringLiteral("MULTA"),
                                     QStringLiteral("JUROS")};
    const QStringList camposGuia{QStringLiteral("REFERENCIAL"), QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR")};
    auto detalhes = conjunto(QStringLiteral("TB_Detalhes"), camposDetalhes);
    auto guia = conjunto(QStringLiteral("TB_Dados"), camposGuia);
    // Both data sets are declared before the window and so outlive it. The layout is empty, which
    // shows that the offered fields come from the data sets and not from the layout.
    TfrmDesignerLayout janela(TLayoutDocumento(), {{QStringLiteral("TB_Detalhes"), detalhes.get()},
                                                   {QStringLiteral("TB_Dados"), guia.get()}});
    const QList<TCamposConjunto> &oferecidos = janela.Edicao().Conjuntos;
    ASSERT_EQ(oferecidos.size(), 2);
    EXPECT_EQ(oferecidos.at(0).Nome, QStringLiteral("TB_Detalhes"));
    EXPECT_EQ(oferecidos.at(0).Campos, camposDetalhes);
    EXPECT_EQ(oferecidos.at(1).Nome, QStringLiteral("TB_Dados"));
    EXPECT_EQ(oferecidos.at(1).Campos, camposGuia);
}

TEST_F(DesignerJanelaTeste, ImagemDaJanelaComUmLayoutDeExemplo)
{
    Janela->resize(1400, 900);
    // With a field selected the picture also shows how the window presents a selection.
    Janela->Edicao().Selecionar(1, 1);
    Janela->show();
    // Lets the pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QImage imagem = Janela->grab().toImage();
    ASSERT_FALSE(imagem.isNull());
    const QString arquivo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("designer-layout.png"));
    EXPECT_TRUE(imagem.save(arquivo)) << arquivo.toStdString();
    EXPECT_EQ(Janela->windowTitle(), QStringLiteral("Designer de Layouts - Relação de Devedores"));
    // Every command and component of the tool bars shows its picture.
    for (const char *barra : {"tbComandos", "tbPaleta"}) {
        // The bars are found by object name. The ASSERT stops the test before a missing one is
        // used, and separators are skipped because they carry no picture.
        auto *ferramentas = Janela->findChild<QToolBar *>(QLatin1String(barra));
        ASSERT_NE(ferramentas, nullptr) << barra;
        for (QAction *acao : ferramentas->actions()) {
            if (!acao->isSeparator()) {
                EXPECT_FALSE(acao->icon().isNull()) << barra << " " << acao->text().toStdString();
            }
        }
    }
    Janela->hide();
}

// ---- The whole road: ImprimeRel in designer mode opens the window on the
// layout row, and what the clerk built there is what the row keeps.

class DesignerBancoTeste : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The whole of the global Info is copied so that TearDown can restore it, whatever a test
        // or the code under it changes.
        FInfo = Info;
        ASSERT_TRUE(CriarCamposContador());
        // The Qt implementation is registered here in place of the scripted one, so ImprimeRel
        // opens the real window.
        TFabrica<IJanelasImpressao>::Registrar([] { return std::make_unique<TJanelasImpressaoQt>(); });
        Dados = designt_Devedores();
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }
    // Inserts a report row without a layout. The designer therefore starts with no bands and takes
    // its title from the description, which the test checks.
    void GravarLinha(int id, const QString &descricao)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO) "
                                         "values (:ID, 'KOLT', 5, :DESCRICAO)"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Vincular(QStringLiteral("DESCRICAO"), descricao);
        consulta.Executar();
    }

    TDialogosTeste Dialogos;
    TAcessosTeste Direitos{{QStringLiteral("KOLT_GERE_GELAY")}};
    std::unique_ptr<TConjuntoDados> Dados;
    TInfo FInfo;
};

TEST_P(DesignerBancoTeste, LayoutCriadoNaJanelaGravadoEReabertoIgual)
{
    GravarLinha(1, QStringLiteral("Relação de Devedores"));
    // These variables outlive the window. The script fills them while ImprimeRel is running, and
    // they are checked once it has returned.
    TLayoutDocumento feito;
    bool novoComTitulo = false;
    // Registered before ImprimeRel is called, because that call does not return until the window
    // is closed and the script is what closes it.
    QuandoAbrir<TfrmDesignerLayout>([&](TfrmDesignerLayout *janela) {
        TEdicaoLayout &edicao = janela->Edicao();
        novoComTitulo = edicao.Layout().Bandas.isEmpty()
                        && edicao.Layout().Titulo == QStringLiteral("Relação de Devedores");
        // The bands, as the band list adds them.
        edicao.Alterar(QStringLiteral("Bandas"), [](TLayoutDocumento &layout) {
            layout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Titulo"), 15);
            layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 7).Banda.Dados =
                QStringLiteral("TB_Dados");
            layout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Sumario"), 25);
        });
        // A text from the palette, its words as the property panel sets them.
        const auto inserir = [&](int banda, const QString &paleta, const QString &texto, const QPointF &lugar) {
            designt_DaPaleta(*janela, paleta)->trigger();
            designt_Clicar(janela->Cena(), designt_NaPagina(edicao.Layout(), banda, lugar));
            // The component just inserted is the selected one, so its index is read from the
            // selection.
            const int c = edicao.ComponenteSelecionado();
            edicao.Alterar(QStringLiteral("Propriedades"), [&](TLayoutDocumento &layout) {
                layout.Bandas[banda].Componentes[c].Texto = texto;
                // Moves the box without changing its size, so the component keeps the size it was
                // inserted with.
                layout.Bandas[banda].Componentes[c].Caixa.moveTopLeft(lugar);
            });
        };
        inserir(0, QStringLiteral("Texto"), QStringLiteral("Relação de Devedores"), QPointF(0, 2));
        // Calls the scene's drop function directly. The place is worked out from the current
        // layout, where the detail begins below a title band 15 high.
        janela->Cena()->SoltarCampo(designt_NaPagina(edicao.Layout(), 1, QPointF(0, 1)), QStringLiteral("TB_Dados"),
                                    QStringLiteral("NOME"));
        janela->Cena()->SoltarCampo(designt_NaPagina(edicao.Layout(), 1, QPointF(90, 1)), QStringLiteral("TB_Dados"),
                                    QStringLiteral("VALOR"));
        inserir(2, QStringLiteral("Expressão"), QStringLiteral("'Fim da relação'"), QPointF(0, 1));
        inserir(2, QStringLiteral("Código de Barras"), QStringLiteral("'12345678901234567890'"), QPointF(0, 8));
        // A copy is taken before the window closes, to compare with what the row keeps.
        feito = edicao.Layout();
        // Esc is "Fechar": the layout goes back for saving.
        janela->reject();
    });
    // The answer to the question whether to save, queued before the call because the question
    // comes up inside it.
    Dialogos.respostas.enqueue(true);
    // False is the expected result even though the layout is saved, so the return value does not
    // tell whether it was.
    EXPECT_FALSE(ImprimeRel(1, *Dados, mdDesigner));
    EXPECT_TRUE(novoComTitulo);
    EXPECT_EQ(Dialogos.perguntas, QStringList{QStringLiteral("Confirma Gravação")});
    const QByteArray gravado = LerRelatorioEspecifico(1).Relatorio;
    // Compared byte by byte with the layout as it was built. An ASSERT, since the rest of the test
    // works on these bytes.
    ASSERT_EQ(gravado, feito.Gravar());

    QByteArray reaberto;
    // A new script for the second opening: it records what was loaded and leaves without saving.
    QuandoAbrir<TfrmDesignerLayout>([&](TfrmDesignerLayout *janela) {
        reaberto = janela->Layout().Gravar();
        janela->acSairSemGravar->trigger();
    });
    EXPECT_FALSE(ImprimeRel(1, *Dados, mdDesigner));
    EXPECT_EQ(reaberto, gravado);
    EXPECT_EQ(Dialogos.perguntas.size(), 1) << "leaving without saving asks nothing";

    const TLayoutDocumento lido = TLayoutDocumento::Ler(gravado);
    // The sizes are asserted before at() is used, which must not be called outside the list.
    ASSERT_EQ(lido.Bandas.size(), 3);
    ASSERT_EQ(lido.Bandas.at(1).Componentes.size(), 2);
    EXPECT_EQ(lido.Bandas.at(1).Componentes.at(1).Campo, QStringLiteral("VALOR"));
    ASSERT_EQ(lido.Bandas.at(2).Componentes.size(), 2);
    EXPECT_EQ(lido.Bandas.at(2).Componentes.at(1).Tipo, TTipoComponente::CodigoBarras);
    const TConjuntos conjuntos{{QStringLiteral("TB_Dados"), Dados.get()}};
    const QString impresso = designt_TextoImpresso(lido, conjuntos);
    // The layout read back must also print the same text as the one built in the window, and the
    // loop below checks that this text holds the expected words and is not just equal.
    EXPECT_EQ(impresso, designt_TextoImpresso(feito, conjuntos));
    for (const char *texto : {"Relação de Devedores", "Ana Souza", "Bruno Lima", "Fim da relação"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(texto))) << texto;
}

// Runs the database test once for each test server. The tests on DesignerJanelaTeste need no
// server and run once.
INSTANTIATE_TEST_SUITE_P(Servidores, DesignerBancoTeste, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
