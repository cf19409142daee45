/*
 * Edits a guide layout through the property model and the panels built over it, and checks what
 * each edit leaves behind. Values go in through Definir, setData, CarregarImagem or a real cell
 * editor; the results are read back from the layout, from the undo stack in Pilha and from the
 * dialog messages TDialogosTeste collects. Exactness is judged on the bytes Gravar returns, before
 * an edit and after its undo. Models and panels keep following the editing state they were built
 * on, so that state is declared before them and outlives them. The last test saves pictures and
 * checks little beyond the saving.
 */
#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "DialogoConsultasLayout.h"
#include "DialogosDesigner.h"
#include "DialogosTeste.h"
#include "EdicaoLayout.h"
#include "LayoutGuiaTeste.h"
#include "MathParser.h"
#include "ListaCamposLayout.h"
#include "ModeloPropriedades.h"
#include "PainelBandas.h"
#include "PainelPropriedades.h"
#include "TrocaLayouts.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTableView>

namespace {

// The guide layout in an editing state, with the guide's data sets, the
// field CAMPO_VALOR of the detail band selected.
struct prop_TEdicao
{
    // Each instance starts from its own guide layout with an empty undo stack, so the step counts
    // in a test include only that test's edits.
    prop_TEdicao() : Edicao(LayoutGuiaTeste())
    {
        // The data sets are handed over apart from the layout; the field choices and the refusal
        // of unknown fields or sets are expected to follow this list.
        Edicao.Conjuntos = ConjuntosGuiaTeste();
        Edicao.Selecionar(1, 0);
    }
    // Tests read Pilha, Layout and Componente from here directly, and build the model or panel
    // over it afterwards.
    TEdicaoLayout Edicao;
};

// Lets the view finish with an editor: the queued commit and close, the
// calls they queue in turn, and the deletion of the editor closed.
void prop_Assentar()
{
    // One pass delivers what is queued now; a commit handled in it can queue a reopening of the
    // editor, which needs a later pass.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // processEvents leaves deferred deletions pending when no event loop is running, so they are
    // sent by hand, for all receivers. Otherwise an editor already closed would still be a child
    // of the viewport and findChild could return it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each kind of property is stored as one step and undone exactly: the
// layout after the undo is byte for byte the one before the edit.
TEST(PainelPropriedades, CadaAlteracaoUmPassoDesfeitoExatamente)
{
    // A case is the property's label as the table shows it, the value as an editor would hand it
    // over, and a predicate on the component after the edit.
    struct Caso {
        const char *rotulo;
        QVariant valor;
        std::function<bool(const TComponenteLayout &)> gravado;
    };
    // The first two cases also check the neighbouring value. The guide's box starts at x 0 with
    // width 40: moving the left edge to 12.5 must keep the width at 40, and widening to 55 must
    // keep x at 0. Alignment likewise changes only its horizontal part and stays vertically
    // centred.
    const Caso casos[] = {
        {"Esquerda (mm)", 12.5, [](const TComponenteLayout &c) { return c.Caixa.x() == 12.5 && c.Caixa.width() == 40; }},
        {"Largura (mm)", 55.0, [](const TComponenteLayout &c) { return c.Caixa.width() == 55 && c.Caixa.x() == 0; }},
        {"Negrito", true, [](const TComponenteLayout &c) { return c.Negrito; }},
        {"Alinhamento", QStringLiteral("Direita"),
         [](const TComponenteLayout &c) { return c.Alinhamento == (Qt::AlignRight | Qt::AlignVCenter); }},
        {"Cor", QStringLiteral("#000080"), [](const TComponenteLayout &c) { return c.Cor == QColor(0, 0, 0x80); }},
        {"Fundo", QStringLiteral("#ffff00"), [](const TComponenteLayout &c) { return c.Fundo == QColor(Qt::yellow); }},
        {"Conjunto de dados", QStringLiteral("TB_Dados"), [](const TComponenteLayout &c) { return c.Dados == "TB_Dados"; }},
        {"Campo", QStringLiteral("JUROS"), [](const TComponenteLayout &c) { return c.Campo == "JUROS"; }},
        {"Máscara", QStringLiteral("#,##0.00"), [](const TComponenteLayout &c) { return c.Mascara == "#,##0.00"; }},
        {"Nome", QStringLiteral("CAMPO_JUROS"), [](const TComponenteLayout &c) { return c.Nome == "CAMPO_JUROS"; }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.rotulo);
        // A new state per case keeps the count at 1 and lets the undo come back to the unmodified
        // layout.
        prop_TEdicao e;
        TModeloPropriedades modelo(e.Edicao);
        const QByteArray antes = e.Edicao.Layout().Gravar();
        // The labels hold accented letters, so they are decoded as UTF-8; a plain Latin-1 reading
        // would not match "Máscara".
        ASSERT_TRUE(modelo.Definir(QString::fromUtf8(c.rotulo), c.valor));
        EXPECT_TRUE(c.gravado(*e.Edicao.Componente()));
        EXPECT_EQ(e.Edicao.Pilha()->count(), 1);
        const QByteArray depois = e.Edicao.Layout().Gravar();
        e.Edicao.Pilha()->undo();
        EXPECT_EQ(e.Edicao.Layout().Gravar(), antes);
        // Undoing the only step must also clear the modified mark, not just restore the content.
        EXPECT_FALSE(e.Edicao.Modificado());
        // Redo is compared with the bytes taken right after the edit, so a step that restores well
        // but reapplies badly is caught too.
        e.Edicao.Pilha()->redo();
        EXPECT_EQ(e.Edicao.Layout().Gravar(), depois);
    }
}

// Through the table as the clerk edits it: the value column, the tick of a
// yes/no property; a value equal to the stored one makes no step.
TEST(PainelPropriedades, EdicaoPelaTabela)
{
    prop_TEdicao e;
    TPainelPropriedades painel(e.Edicao);
    TModeloPropriedades &modelo = *painel.Modelo();
    // The tester listens to the model's signals for the rest of the test and aborts on an
    // inconsistency, so it is attached before the first edit and before the selection changes.
    QAbstractItemModelTester testador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(painel.findChild<QLabel *>(QStringLiteral("lbTitulo"))->text(), QStringLiteral("Campo CAMPO_VALOR"));

    // Rows are looked up by label because the set of rows depends on what is selected.
    const QModelIndex topo = modelo.index(modelo.Linha(QStringLiteral("Topo (mm)")), TModeloPropriedades::ColValor);
    EXPECT_TRUE(modelo.setData(topo, 3.0));
    EXPECT_EQ(e.Edicao.Componente()->Caixa.y(), 3.0);
    // Setting 3.0 again is accepted, hence true, yet the count below stays at 1: the return value
    // tells whether the value was allowed, not whether a step was made.
    EXPECT_TRUE(modelo.setData(modelo.index(topo.row(), TModeloPropriedades::ColValor), 3.0));
    EXPECT_EQ(e.Edicao.Pilha()->count(), 1);

    const QModelIndex italico = modelo.index(modelo.Linha(QStringLiteral("Itálico")), TModeloPropriedades::ColValor);
    EXPECT_TRUE(modelo.flags(italico) & Qt::ItemIsUserCheckable);
    // A yes/no property is set through the check state role, the way a view reports a click on the
    // tick, and not through the edit role.
    EXPECT_TRUE(modelo.setData(italico, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(e.Edicao.Componente()->Italico);
    EXPECT_EQ(e.Edicao.Pilha()->count(), 2);

    // The field choices follow the component's data set.
    const QModelIndex campo = modelo.index(modelo.Linha(QStringLiteral("Campo")), TModeloPropriedades::ColValor);
    // The component starts on the first guide data set, so its fields are the ones offered.
    EXPECT_EQ(campo.data(TModeloPropriedades::PapelOpcoes).toStringList(), ConjuntosGuiaTeste().at(0).Campos);
    ASSERT_TRUE(modelo.Definir(QStringLiteral("Conjunto de dados"), QStringLiteral("TB_Dados")));
    // The index is fetched again, since one obtained before a model change should not be kept in
    // use.
    const QModelIndex campoDados = modelo.index(modelo.Linha(QStringLiteral("Campo")), TModeloPropriedades::ColValor);
    EXPECT_EQ(campoDados.data(TModeloPropriedades::PapelOpcoes).toStringList(), ConjuntosGuiaTeste().at(1).Campos);

    // With no component selected the panel shows the band.
    e.Edicao.Selecionar(2);
    // Selecting a band without naming a component leaves none selected; the title then gives the
    // band's kind followed by its name.
    EXPECT_EQ(painel.findChild<QLabel *>(QStringLiteral("lbTitulo"))->text(), QStringLiteral("Banda: Sumário Sumario"));
    EXPECT_GE(modelo.Linha(QStringLiteral("Imprimir se")), 0);
    // Linha gives a negative number for a label the current selection does not have; that is how
    // the absence of a component's row is checked here.
    EXPECT_LT(modelo.Linha(QStringLiteral("Campo")), 0);
}

// What would spoil the layout is refused, told to the clerk, and not stored.
TEST(PainelPropriedades, ValoresRecusadosNaoGravam)
{
    // The selection is given by position, with -1 as componente meaning the band itself; mensagem
    // is the whole text the clerk must see.
    struct Caso {
        const char *nome;
        int banda;
        int componente;
        const char *rotulo;
        QVariant valor;
        QString mensagem;
    };
    // Names are compared without regard to case: "rotulo_titulo" and "DETALHE" both clash with
    // names the guide spells otherwise. In the expressions, error 6 goes with a field missing from
    // a known data set and error 0 with a bare name nobody knows.
    const Caso casos[] = {
        {"expressao que nao compila", 2, 0, "Expressão", QStringLiteral("TB_Dados->NAOEXISTE * 2"),
         EParserError::TextoErro(6, QStringLiteral("NAOEXISTE"))},
        {"condicao da banda", 1, -1, "Imprimir se", QStringLiteral("VALR > 0"),
         EParserError::TextoErro(0, QStringLiteral("VALR"))},
        {"nome de outro componente", 1, 0, "Nome", QStringLiteral("rotulo_titulo"),
         QStringLiteral("Já existe um componente com o nome rotulo_titulo.")},
        {"nome de outra banda", 2, -1, "Nome", QStringLiteral("DETALHE"),
         QStringLiteral("Já existe uma banda com o nome DETALHE.")},
        {"cor", 1, 0, "Cor", QStringLiteral("azulado"),
         QStringLiteral("A cor \"azulado\" não é válida; use #rrggbb (por exemplo #000080).")},
        {"numero negativo", 1, 0, "Altura (mm)", -2.0,
         QStringLiteral("Informe em Altura (mm) um número maior ou igual a zero.")},
        {"conjunto nao entregue", 1, 0, "Conjunto de dados", QStringLiteral("TB_Parcelas"),
         QStringLiteral("O layout usa o conjunto de dados TB_Parcelas, que não foi entregue à impressão.")},
        {"banda de conjunto nao entregue", 1, -1, "Conjunto de dados", QStringLiteral("DS_TB_Parcelas"),
         QStringLiteral("O layout usa o conjunto de dados DS_TB_Parcelas, que não foi entregue à impressão.")},
        {"campo que o mestre nao tem", 1, 0, "Campo", QStringLiteral("VENCIMENTO"),
         QStringLiteral("O campo VENCIMENTO do layout não existe nos dados principais.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Created inside the loop and before the edit, so that exactly one message belongs to this
        // case.
        TDialogosTeste dialogos;
        prop_TEdicao e;
        e.Edicao.Selecionar(c.banda, c.componente);
        TPainelPropriedades painel(e.Edicao);
        const QByteArray antes = e.Edicao.Layout().Gravar();
        TModeloPropriedades &modelo = *painel.Modelo();
        const QModelIndex valor = modelo.index(modelo.Linha(QString::fromUtf8(c.rotulo)), TModeloPropriedades::ColValor);
        // A mistyped label would give an invalid index, which setData also refuses; without this
        // check the case would pass for the wrong reason.
        ASSERT_TRUE(valor.isValid());
        EXPECT_FALSE(modelo.setData(valor, c.valor));
        // A refusal has to leave no trace: the same bytes and no step, not even one that changes
        // nothing.
        EXPECT_EQ(e.Edicao.Layout().Gravar(), antes);
        EXPECT_EQ(e.Edicao.Pilha()->count(), 0);
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.at(0).texto, c.mensagem);
    }

    // A component keeps its own name in another case; an empty name is free.
    prop_TEdicao e;
    TModeloPropriedades modelo(e.Edicao);
    EXPECT_TRUE(modelo.Definir(QStringLiteral("Nome"), QStringLiteral("campo_valor")));
    EXPECT_TRUE(modelo.Definir(QStringLiteral("Nome"), QString()));
    // The query's fields are not known before its test: taken on trust.
    EXPECT_TRUE(modelo.Definir(QStringLiteral("Conjunto de dados"), QStringLiteral("DS_qryExtra")));
    // This depends on the data set chosen just above: against the main data an unknown field is
    // refused, as the VENCIMENTO case shows.
    EXPECT_TRUE(modelo.Definir(QStringLiteral("Campo"), QStringLiteral("CPF")));
}

// Typed into the table, a refused expression stays in its editor for
// correction instead of giving way to the stored one; corrected, it is
// stored as one step.
TEST(PainelPropriedades, ExpressaoRecusadaFicaParaCorrecao)
{
    TDialogosTeste dialogos;
    prop_TEdicao e;
    e.Edicao.Selecionar(2, 0);
    TPainelPropriedades painel(e.Edicao);
    painel.resize(400, 500);
    // The panel has to be on screen, because isVisible on the editor is true only when its
    // ancestors are visible as well.
    painel.show();
    auto *tabela = painel.findChild<QTableView *>(QStringLiteral("tbPropriedades"));
    ASSERT_NE(tabela, nullptr);
    TModeloPropriedades &modelo = *painel.Modelo();
    const QString guardada = e.Edicao.Componente()->Texto;
    const QModelIndex valor = modelo.index(modelo.Linha(QStringLiteral("Expressão")), TModeloPropriedades::ColValor);
    // Types as the clerk does: making the cell current is enough to open its editor, Return
    // commits it, and the queued work is then allowed to finish. The ASSERT inside leaves only the
    // lambda, not the test.
    const auto digitar = [&](const QString &texto) {
        tabela->setCurrentIndex(valor);
        auto *editor = tabela->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(texto);
        QTest::keyClick(editor, Qt::Key_Return);
        prop_Assentar();
    };

    // The second field exists and the first does not, so the message must name NAOEXISTE while the
    // whole text, good part included, comes back in the editor.
    const QString errada = QStringLiteral("TB_Dados->NAOEXISTE * 2 + TB_Dados->TOTAL");
    digitar(errada);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, EParserError::TextoErro(6, QStringLiteral("NAOEXISTE")));
    EXPECT_EQ(e.Edicao.Componente()->Texto, guardada);
    // The editor is searched for again, since the one typed into may have been closed and deleted
    // meanwhile.
    auto *reaberto = tabela->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(reaberto, nullptr);
    EXPECT_TRUE(reaberto->isVisible());
    // The reopened editor holds the refused text; the layout still holds the stored one, checked
    // above.
    EXPECT_EQ(reaberto->text(), errada);
    EXPECT_EQ(tabela->currentIndex(), valor);

    // Moving on to another property with the text still refused brings
    // the clerk back to it, text and all.
    const QString outra = QStringLiteral("TB_Dados->OUTRA + 1");
    reaberto->setText(outra);
    // This time the editor is left by changing the current cell instead of pressing Return, so the
    // refusal must also win over the move to row 0.
    tabela->setCurrentIndex(modelo.index(0, TModeloPropriedades::ColValor));
    prop_Assentar();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(e.Edicao.Componente()->Texto, guardada);
    EXPECT_EQ(tabela->currentIndex(), valor);
    // Asked for by cell, so an editor open on row 0 could not be mistaken for the one wanted.
    reaberto = qobject_cast<QLineEdit *>(tabela->indexWidget(valor));
    ASSERT_NE(reaberto, nullptr);
    EXPECT_EQ(reaberto->text(), outra);

    const QString certa = QStringLiteral("TB_Dados->TOTAL * 2");
    reaberto->setText(certa);
    QTest::keyClick(reaberto, Qt::Key_Return);
    prop_Assentar();
    EXPECT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(e.Edicao.Componente()->Texto, certa);
    // Two refusals and one acceptance make a single step.
    EXPECT_EQ(e.Edicao.Pilha()->count(), 1);
    // Stored, nothing is reopened.
    EXPECT_EQ(tabela->indexWidget(valor), nullptr);
}

// A band renamed takes the bands that named it as parent along, in the same
// step.
TEST(PainelPropriedades, BandaRenomeadaLevaAsFilhas)
{
    TLayoutDocumento layout = LayoutGuiaTeste();
    // The guide has three bands, so the child lands at index 3; its parent is held as a name,
    // which is why a rename has to reach it.
    layout.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("Observacao"), 5).Banda.Pai = QStringLiteral("Detalhe");
    TEdicaoLayout edicao(layout);
    edicao.Selecionar(1);
    TModeloPropriedades modelo(edicao);
    ASSERT_TRUE(modelo.Definir(QStringLiteral("Nome"), QStringLiteral("Parcelas")));
    EXPECT_EQ(edicao.Layout().Bandas.at(3).Banda.Pai, QStringLiteral("Parcelas"));
    // A single undo must bring back both the name and the child's reference, which proves they
    // were one step.
    edicao.Pilha()->undo();
    EXPECT_EQ(edicao.Layout().Gravar(), layout.Gravar());
}

// A picture file goes into an image component as one undoable step, converted to PNG; whatever
// cannot be read as a picture is refused with one message and no step. The button for it shows
// only while an image component is selected.
TEST(PainelPropriedades, ImagemDeArquivo)
{
    TDialogosTeste dialogos;
    auto pasta = PastaTemporariaTeste(QStringLiteral("designer"));
    const QString figura = QDir(pasta->path()).filePath(QStringLiteral("logo.bmp"));
    // The source is a BMP on purpose, so that finding PNG data in the component later proves a
    // conversion.
    QImage imagem(8, 4, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(figura));
    // The name promises a PNG but the content is plain text: the content must decide.
    const QString texto = QDir(pasta->path()).filePath(QStringLiteral("nota.png"));
    QFile arquivo(texto);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("nada de imagem");
    arquivo.close();

    TLayoutDocumento layout = LayoutGuiaTeste();
    layout.Bandas[0].Componentes.append(ComponenteTeste(TTipoComponente::Imagem, QStringLiteral("LOGO")));
    TEdicaoLayout edicao(layout);
    // The guide's first band has one component, so the one just appended is number 1.
    edicao.Selecionar(0, 1);
    TPainelPropriedades painel(edicao);
    // isHidden is used because the panel is never shown here: isVisible would be false for the
    // button in either state.
    EXPECT_FALSE(painel.findChild<QPushButton *>(QStringLiteral("btImagem"))->isHidden());

    EXPECT_FALSE(painel.CarregarImagem(texto));
    EXPECT_EQ(edicao.Pilha()->count(), 0);
    ASSERT_EQ(dialogos.mensagens.size(), 1);

    // A pipe, a device, a folder or a file too large for a layout: refused
    // at once, saying why.
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta->path(), TamanhoMaximoLayout)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("A imagem %1").arg(hostil.Caminho));
        // Cleared for each file, so the size of 1 below counts this refusal alone.
        dialogos.mensagens.clear();
        EXPECT_FALSE(painel.CarregarImagem(hostil.Caminho));
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_TRUE(dialogos.mensagens[0].texto.contains(hostil.Mensagem)) << dialogos.mensagens[0].texto.toStdString();
    }
    EXPECT_EQ(edicao.Pilha()->count(), 0);

    ASSERT_TRUE(painel.CarregarImagem(figura));
    // Decoding is forced to PNG, so stored BMP bytes would give a null image and fail the size
    // check.
    const QImage guardada = QImage::fromData(edicao.Componente()->Png, "PNG");
    EXPECT_EQ(guardada.size(), QSize(8, 4));
    // PNG loses nothing, so the colour can be compared exactly.
    EXPECT_EQ(guardada.pixelColor(0, 0), QColor(Qt::red));
    edicao.Pilha()->undo();
    EXPECT_TRUE(edicao.Componente()->Png.isEmpty());

    edicao.Selecionar(0, 0);
    EXPECT_TRUE(painel.findChild<QPushButton *>(QStringLiteral("btImagem"))->isHidden());
}

// A picture of the three panels over the guide layout, for a person to
// look at (under the build folder).
TEST(PainelPropriedades, ImagemDosPaineis)
{
    TEdicaoLayout edicao(LayoutGuiaTeste());
    edicao.Conjuntos = ConjuntosGuiaTeste();
    edicao.Selecionar(1, 0);
    // Declared after the editing state, so the window and the panels it owns are destroyed first.
    QWidget janela;
    auto *lado = new QHBoxLayout(&janela);
    auto *bandas = new TPainelBandas(edicao, &janela);
    auto *propriedades = new TPainelPropriedades(edicao, &janela);
    auto *campos = new TListaCamposLayout(edicao, &janela);
    lado->addWidget(bandas);
    lado->addWidget(propriedades);
    lado->addWidget(campos);
    janela.resize(1100, 650);
    janela.show();
    const QString arquivo = QDir(PastaImagensTeste()).filePath(QStringLiteral("designer_paineis.png"));
    EXPECT_TRUE(janela.grab().save(arquivo));

    // The dialogs are opened with show, which returns at once; a modal exec would stop the test
    // waiting for a person.
    TdlgVariaveisLayout variaveis(edicao.Layout(), edicao.Conjuntos);
    variaveis.show();
    EXPECT_TRUE(variaveis.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("designer_variaveis.png"))));
    TdlgPaginaLayout pagina(TPaginaLayout::DoLayout(edicao.Layout()));
    pagina.show();
    EXPECT_TRUE(pagina.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("designer_pagina.png"))));
    TdlgConsultasLayout consultas(edicao.Layout().Consultas);
    consultas.show();
    EXPECT_TRUE(consultas.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("designer_consultas.png"))));
}
