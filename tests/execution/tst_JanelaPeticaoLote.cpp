// The petition lots window offscreen on both servers, from its menu Tag: a
// new lot, its petitions grouped with the critique's colours, assigning a
// model, closing the lot, and the quick filter's refusal. Pictures go to
// the test pictures folder.

#include "AdicionarPeticoes.h"
#include "PeticoesLote.h"

#include "Acessos.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "JanelasExecucaoLotes.h"
#include "Fabricas.h"
#include "Frame_Layout.h"
#include "JanelasImpressao.h"
#include "JanelasImpressaoQt.h"
#include "LayoutDocumento.h"
#include "LeituraPdf.h"
#include "SeletorColunas.h"
#include "frmLayoutPeticaoCDA.h"
#include "frmPeticaoLote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidgetItem>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test of this fixture starts signed in as user 81, JOANA, with KOLT_GERA_PETLO as the one
// right named, and with the access configuration installed. The test body then opens the window
// itself, because several tests must write their rows to the database before the window exists.
class JanelaPeticaoLote : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the access configuration is
        // installed and removed while the base is still standing.
        TesteJanela::SetUp();
        InstalarAcessos(&ConfAcessos1());
        EntrarComo(81, QStringLiteral("JOANA"), {QStringLiteral("KOLT_GERA_PETLO")});
    }
    void TearDown() override
    {
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }
};

TEST_P(JanelaPeticaoLote, LotePeticoesCriticaEEncerramento)
{
    // TDialogosTeste stands in for the user: it records each message in mensagens and takes its
    // replies from the queues respostas and botoes. A reply must therefore be queued before the
    // click that raises the question.
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1100, 680));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmPeticaoLote>(63);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Petição em Lote"));

    // The quick filter refuses an empty value.
    janela->cbFiltro->setCurrentIndex(2);
    janela->btnFiltrar->click();
    // An assertion rather than an expectation, because the next line reads the first message and
    // needs it to exist.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Filtro Inválido"));
    // Item 0 goes back in and is applied, so the refused filter is not left chosen for the rest of
    // the test.
    janela->cbFiltro->setCurrentIndex(0);
    janela->btnFiltrar->click();

    // A new lot: while its description is edited no page change is taken.
    janela->btnNovo->click();
    EXPECT_TRUE(janela->Editando());
    // The rows of lstEtapas choose the pages: 0 the lots, 1 the petitions, 2 the closed lot, 3 the
    // models. Row 3 would leave pgNovoLote if the step were taken.
    janela->lstEtapas->setCurrentRow(3);
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgNovoLote));
    janela->edDescricao->setText(QStringLiteral("Petições de teste"));
    // The button is looked up by its object name, so renaming it in the form breaks this line at
    // run time and not when compiling.
    janela->findChild<QPushButton *>(QStringLiteral("btnSalvarLote"))->click();
    const int lote = janela->LoteAtual();
    // The number is the key for everything inserted below, so the test stops here if the window
    // kept no current lot.
    ASSERT_GT(lote, 0);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Lote de número %1 adicionado!").arg(lote));
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgPeticoes));
    // The lot holds no petition yet, so there is nothing to criticise and the button is off.
    EXPECT_FALSE(janela->btnCriticar->isEnabled());

    TDadosTeste dados(AliasPadrao);
    QList<TPeticao> processos;
    // The status alternates with i % 2: processes 500 and 502 get status 0, 501 and 503 get status
    // 1. The grouping, the marking and the removal further down all count on this split of two and
    // two.
    for (int i = 0; i < 4; ++i)
        processos.append({0, dados.Execucao(i % 2, QStringLiteral("%1").arg(500 + i), 2020), 0, QString()});
    // The petitions are inserted behind the window's back, so the petitions page shows them only
    // after AbrirPeticoes below reads the lot again.
    TAdicionarPeticoes::Inserir(lote, processos, nullptr);
    // Only the description is filled in, so the layout and the execution status keep the defaults
    // of the type. With those defaults the critique later accepts the model on the processes of
    // status 0.
    TModeloPeticao modelo;
    modelo.Descricao = QStringLiteral("Citação");
    const int emAberto = TModelosPeticao::Salvar(modelo);
    janela->AbrirPeticoes();
    EXPECT_EQ(janela->lblTotal->text(), QStringLiteral("Total de Petições Adicionadas: 4"));
    // The expand button belongs to a grouped list: it is hidden here and appears once the grid is
    // grouped by STATUS.
    EXPECT_FALSE(janela->btnExpandir->isVisible());

    // Grouped by status, the critique colours the petitions and leaves the
    // group rows alone.
    janela->grdPeticoes->AgruparPorColuna(QStringLiteral("STATUS"));
    // The groups are opened before the colours are counted, so the loop below meets the petitions
    // as well as their group rows.
    janela->grdPeticoes->ExpandirTudo();
    EXPECT_TRUE(janela->btnExpandir->isVisible());
    janela->btnCriticar->click();
    // The button has two stages. No petition has a model at this point, so the critique does not
    // pass and the caption stays at the first stage instead of turning into "&Encerrar".
    EXPECT_EQ(janela->btnCriticar->text(), QStringLiteral("&Criticar"));
    int grupos = 0;
    int coloridas = 0;
    const QAbstractItemModel *modeloGrade = janela->grdPeticoes->model();
    // The grid's model mixes group rows with petition rows, so LinhaDeGrupo has to sort them out
    // before a colour is judged. A row without a colour of its own gives an invalid QColor, which
    // is what a group row must return.
    for (int linha = 0; linha < modeloGrade->rowCount(); ++linha) {
        const QModelIndex indice = modeloGrade->index(linha, 0);
        if (janela->grdPeticoes->LinhaDeGrupo(linha)) {
            ++grupos;
            EXPECT_FALSE(janela->grdPeticoes->CorLinha(indice).isValid());
        } else if (janela->grdPeticoes->CorLinha(indice) == QColor(0xF7, 0xE1, 0xCE)) {
            ++coloridas;
        }
    }
    // Statuses 0 and 1 make the two groups, with processes 500 and 502 in one and 501 and 503 in
    // the other. All four petitions are coloured, since none has a model.
    EXPECT_EQ(grupos, 2);
    EXPECT_EQ(coloridas, 4);
    Capturar(*janela, QStringLiteral("frmPeticaoLote_agrupada"));

    // Assigning the open model to the open processes only and removing the
    // others lets the lot pass and close.
    janela->grdPeticoes->DesagruparColuna(QStringLiteral("STATUS"));
    // This loop walks the records and not the grid rows. Each record is made current, put in edit,
    // changed and stored, in that order. Both values are written, 1 for status 0 and 0 for the
    // rest, so no mark from before survives: 500 and 502 end up marked.
    for (int linha = 0; linha < janela->Peticoes().Quantidade(); ++linha) {
        janela->Peticoes().IrPara(linha);
        janela->Peticoes().Editar();
        janela->Peticoes().DefinirValor(QStringLiteral("SELECIONADO"),
                                        janela->Peticoes().Valor(QStringLiteral("STATUS")).toInt() == 0 ? 1 : 0);
        janela->Peticoes().Gravar();
    }
    // The item's data holds the model's id, so the choice does not depend on where the model
    // stands in the list.
    janela->cbModelo->setCurrentIndex(janela->cbModelo->findData(emAberto));
    janela->btnAtribuir->click();
    // The marks are turned round: status 1 gets 1 and status 0 gets 0. Without clearing the first
    // two marks, the removal would also take the petitions that have just received their model.
    for (int linha = 0; linha < janela->Peticoes().Quantidade(); ++linha) {
        janela->Peticoes().IrPara(linha);
        janela->Peticoes().Editar();
        janela->Peticoes().DefinirValor(QStringLiteral("SELECIONADO"),
                                        janela->Peticoes().Valor(QStringLiteral("STATUS")).toInt() == 1 ? 1 : 0);
        janela->Peticoes().Gravar();
    }
    // The removal asks for confirmation, and the click runs through the question without coming
    // back to the test, so the yes has to be waiting already.
    dialogos.respostas.enqueue(true);
    janela->btnRemover->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Processo Concluido com sucesso"));
    // Four petitions less the two of status 1 leaves 500 and 502, both with the model.
    EXPECT_EQ(janela->Peticoes().Quantidade(), 2);
    janela->btnCriticar->click();
    EXPECT_EQ(janela->btnCriticar->text(), QStringLiteral("&Encerrar"));
    // Opening the petitions again throws the passed critique away and puts the caption back to its
    // first stage. A lot can thus not be closed from this page on a critique made before the rows
    // were read again.
    janela->AbrirPeticoes();
    EXPECT_EQ(janela->btnCriticar->text(), QStringLiteral("&Criticar"));
    // The first click criticises and turns the button into "&Encerrar"; the second click, on the
    // same button, closes the lot.
    janela->btnCriticar->click();
    janela->btnCriticar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Lote de Petições Encerrada"));
    // Status 2 is what a closed lot holds in the database, read here directly and not through the
    // window.
    EXPECT_EQ(TLotesPeticao::Ler(lote).Status, 2);
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgLotes));
    // The window went back to the lots page by itself, but the lot is still the current one, so
    // the step for closed lots shows its two remaining petitions.
    janela->lstEtapas->setCurrentRow(2);
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgEncerrado));
    EXPECT_EQ(janela->Peticoes().Quantidade(), 2);
    Capturar(*janela, QStringLiteral("frmPeticaoLote_encerrado"));
    janela->lstEtapas->setCurrentRow(0);
    Capturar(*janela, QStringLiteral("frmPeticaoLote_lotes"));
}


// The model register on its own page of the record cycle: no step is taken
// while a model is edited, an empty description is refused and the record
// stays in edit, an edit keeps the stored status, and closing the window
// with a model under edit asks and saves it.
TEST_P(JanelaPeticaoLote, CadastroDeModelos)
{
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1100, 680));
    TDialogosTeste dialogos;
    // The layout has to exist before the model is filled in: the test picks it in cbRelatorio by
    // its id, 9101, and expects that id in the saved model.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO) "
                               "values (9101, 'KOLT', 5, 'Petição de citação')"),
                {});
    auto *janela = principal.AbrirPeloMenu<TfrmPeticaoLote>(63);
    ASSERT_NE(janela, nullptr);
    janela->lstEtapas->setCurrentRow(3);
    ASSERT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgModelos));
    // There is no model to edit yet; the same button is checked again, enabled, after the first
    // one is saved.
    EXPECT_FALSE(janela->btnEditarModelo->isEnabled());

    janela->btnNovoModelo->click();
    EXPECT_TRUE(janela->Editando());
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgCadastroModelo));
    // isVisibleTo asks whether the button is hidden in relation to the window, so the answer does
    // not depend on the window itself being on screen.
    EXPECT_FALSE(janela->btnNovoModelo->isVisibleTo(janela));
    janela->lstEtapas->setCurrentRow(0);
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgCadastroModelo));
    // The refused step also has to put the selection back on row 3; otherwise the list would point
    // at the lots while the page shows the model.
    EXPECT_EQ(janela->lstEtapas->currentRow(), 3);

    janela->btnSalvarModelo->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Informe a descrição do modelo."));
    EXPECT_TRUE(janela->Editando());
    janela->edDescricaoModelo->setText(QStringLiteral("Citação"));
    janela->cbRelatorio->setCurrentIndex(janela->cbRelatorio->findData(9101));
    janela->cbSituacaoModelo->setCurrentIndex(janela->cbSituacaoModelo->findData(1));
    Capturar(*janela, QStringLiteral("frmPeticaoLote_modelo"));
    janela->btnSalvarModelo->click();
    EXPECT_FALSE(janela->Editando());
    EXPECT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgModelos));
    QList<TModeloPeticao> modelos = TModelosPeticao::Listar(true);
    ASSERT_EQ(modelos.size(), 1);
    EXPECT_EQ(modelos[0].Descricao, QStringLiteral("Citação"));
    EXPECT_EQ(modelos[0].Relatorio, 9101);
    EXPECT_EQ(modelos[0].StatusExecucao, 1);
    EXPECT_TRUE(janela->btnEditarModelo->isEnabled());
    Capturar(*janela, QStringLiteral("frmPeticaoLote_modelos"));

    // The status list left elsewhere does not reach an edit of the model.
    janela->cbSituacaoModelo->setCurrentIndex(0);
    // Entering the edit loads the status from the stored model. If the box kept what was on
    // screen, the save below would write that over the stored 1.
    janela->btnEditarModelo->click();
    EXPECT_EQ(janela->cbSituacaoModelo->currentData().toInt(), 1);
    janela->edDescricaoModelo->setText(QStringLiteral("Citação do executado"));
    // Yes to the pending-changes question saves the record, ends the edit and lets the caller go
    // on, which is what the true result says.
    dialogos.botoes.enqueue(IDialogos::mrSim);
    EXPECT_TRUE(janela->ConfirmarAlteracoesPendentes());
    EXPECT_FALSE(janela->Editando());
    modelos = TModelosPeticao::Listar(true);
    ASSERT_EQ(modelos.size(), 1);
    EXPECT_EQ(modelos[0].Descricao, QStringLiteral("Citação do executado"));
    EXPECT_EQ(modelos[0].StatusExecucao, 1);

    // Inactivated, it leaves the list of active models; shown again, it is
    // deleted.
    dialogos.respostas.enqueue(true);
    janela->btnAtivarModelo->click();
    EXPECT_TRUE(TModelosPeticao::Ativos().isEmpty());
    // The model still exists in the database; the grid leaves it out because chkModelosInativos is
    // not ticked.
    EXPECT_EQ(janela->grdModelos->model()->rowCount(), 0);
    janela->chkModelosInativos->setChecked(true);
    // The caption follows the current model: on an inactive one the same button offers to activate
    // it.
    EXPECT_EQ(janela->btnAtivarModelo->text(), QStringLiteral("&Ativar"));
    dialogos.respostas.enqueue(true);
    janela->btnExcluirModelo->click();
    EXPECT_TRUE(TModelosPeticao::Listar(true).isEmpty());
}

// The petition grid: the model column picks among the active models and
// writes at once, a row keeps showing an inactive model it holds, the
// column chooser hides a column, and the legends show and close.
TEST_P(JanelaPeticaoLote, ModeloNaGradeColunasELegendas)
{
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1100, 680));
    TDialogosTeste dialogos;
    TDadosTeste dados(AliasPadrao);
    // Lot, petitions and models are all written before the window opens, so that it opens with
    // this lot as the current one.
    const int lote = TLotesPeticao::Criar(QStringLiteral("Grade"));
    TAdicionarPeticoes::Inserir(lote,
                                {{0, dados.Execucao(0, QStringLiteral("700"), 2021), 0, QString()},
                                 {0, dados.Execucao(0, QStringLiteral("701"), 2021), 0, QString()}},
                                nullptr);
    TModeloPeticao citacao;
    citacao.Descricao = QStringLiteral("Citação");
    const int ativo = TModelosPeticao::Salvar(citacao);
    TModeloPeticao antigo;
    antigo.Descricao = QStringLiteral("Modelo antigo");
    const int inativo = TModelosPeticao::Salvar(antigo);
    const QList<TPeticao> peticoes = TPeticoesLote::Listar(lote);
    // The order matters: the model is assigned while active and switched off afterwards. This
    // leaves the second petition, process 701, holding a model that the list no longer offers.
    TPeticoesLote::AtribuirModelo(lote, {peticoes[1].Peticao}, inativo);
    TModelosPeticao::AlternarStatus(inativo);

    auto *janela = principal.AbrirPeloMenu<TfrmPeticaoLote>(63);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->LoteAtual(), lote);
    janela->acLegendaLotes->trigger();
    EXPECT_TRUE(janela->pnLegendaLotes->isVisible());
    Capturar(*janela, QStringLiteral("frmPeticaoLote_legenda_lotes"));
    // Both legend panels have a button with this same name, so the search starts from the panel
    // and not from the window.
    janela->pnLegendaLotes->findChild<QPushButton *>(QStringLiteral("btnFecharLegenda"))->click();
    EXPECT_FALSE(janela->pnLegendaLotes->isVisible());
    janela->lstEtapas->setCurrentRow(1);
    ASSERT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgPeticoes));
    TGradeKolt *grade = janela->grdPeticoes;
    // The column is found by its field name, so the test holds whatever the order of the columns.
    const int coluna = grade->IndiceColuna(QStringLiteral("ID_PETICAO_MODELO"));
    EXPECT_EQ(grade->TextoExibido(grade->model()->index(1, coluna)), QStringLiteral("Modelo antigo"));

    const QModelIndex celula = grade->model()->index(0, coluna);
    grade->setCurrentIndex(celula);
    // Making the cell current may already open its editor, depending on the grid's edit triggers.
    // edit() is called only when no widget sits on the cell yet.
    if (grade->indexWidget(celula) == nullptr)
        grade->edit(celula);
    auto *lista = qobject_cast<QComboBox *>(grade->indexWidget(celula));
    ASSERT_NE(lista, nullptr);
    // Two models are registered but one is inactive, so the list offers one entry.
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->itemText(0), QStringLiteral("Citação"));
    lista->setCurrentIndex(0);
    // Choosing an item in code only changes the list box. The Tab key is what makes the delegate
    // commit the value and close the editor, and processEvents lets the events this leaves behind
    // run before the database is read.
    QTest::keyClick(lista, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Read from the database and not from the grid, with no save button pressed in between.
    EXPECT_EQ(TPeticoesLote::Listar(lote)[0].Modelo, ativo);
    EXPECT_EQ(grade->TextoExibido(grade->model()->index(0, coluna)), QStringLiteral("Citação"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // Taking one mark off unticks "Selecionar Todos" without running it.
    janela->chkTodos->click();
    ASSERT_TRUE(janela->chkTodos->isChecked());
    const int selecao = grade->IndiceColuna(QStringLiteral("SELECIONADO"));
    grade->model()->setData(grade->model()->index(1, selecao), 0);
    EXPECT_FALSE(janela->chkTodos->isChecked());
    // Row 0 keeps its mark. If unticking the box had run its action, this mark would have been
    // cleared along with the one of row 1.
    EXPECT_EQ(grade->model()->index(0, selecao).data(Qt::EditRole).toInt(), 1);

    // Fields other than the mark and the model take no typing.
    EXPECT_FALSE(grade->model()->flags(grade->model()->index(0, grade->IndiceColuna(QStringLiteral("PROCESSO"))))
                     .testFlag(Qt::ItemIsEditable));

    janela->btnColunas->click();
    auto *seletor = grade->findChild<TSeletorColunas *>();
    ASSERT_NE(seletor, nullptr);
    // The CRITICA column is not offered in the chooser, so a user can neither show nor hide it
    // there.
    EXPECT_EQ(seletor->ItemDaColuna(grade->IndiceColuna(QStringLiteral("CRITICA"))), nullptr);
    QTreeWidgetItem *devedor = seletor->ItemDaColuna(grade->IndiceColuna(QStringLiteral("DEVEDOR")));
    ASSERT_NE(devedor, nullptr);
    // The change reaches the grid as soon as the tick is removed, before the chooser is closed.
    devedor->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(grade->isColumnHidden(grade->IndiceColuna(QStringLiteral("DEVEDOR"))));
    Capturar(*seletor, QStringLiteral("frmPeticaoLote_colunas"));
    seletor->close();

    janela->btnLegenda->click();
    EXPECT_TRUE(janela->pnLegendaPeticoes->isVisible());
    Capturar(*janela, QStringLiteral("frmPeticaoLote_legenda"));
    janela->pnLegendaPeticoes->findChild<QPushButton *>(QStringLiteral("btnFecharLegenda"))->click();
    EXPECT_FALSE(janela->pnLegendaPeticoes->isVisible());
}

// A printer that writes each job to a PDF file of its own.
class jpl_ImpressoraPDF : public TJanelasImpressaoQt
{
public:
    // Path and start of the file names, without extension. It has to be set before the first job,
    // because NovaImpressora builds each name from it.
    QString Base;
    // One entry for each printer created, in the order of the jobs.
    QStringList Arquivos;
    // One entry for each job reported as sent, holding the copies its printer was set to.
    QList<int> Copias;

protected:
    std::unique_ptr<QPrinter> NovaImpressora(int) override
    {
        auto impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impressora->setOutputFormat(QPrinter::PdfFormat);
        // The number comes from the size of the list before this name is added: with a Base ending
        // in peticoes_pg, the first job goes to peticoes_pg_1.pdf and the second to
        // peticoes_pg_2.pdf.
        Arquivos.append(QStringLiteral("%1_%2.pdf").arg(Base).arg(Arquivos.size() + 1));
        impressora->setOutputFileName(Arquivos.last());
        return impressora;
    }
    void Enviada(const QPrinter &impressora) override { Copias.append(impressora.copyCount()); }
};

// A closed lot printed through its model's layout from "Modelo - Imprimir":
// one job per petition in stored order, each with the chosen copies, each
// the petition's own process. The PDF files and a picture of the first
// page stay in the test pictures folder.
TEST_P(JanelaPeticaoLote, LoteEncerradoImprimeEmPDF)
{
    TDialogosTeste dialogos;
    jpl_ImpressoraPDF impressora;
    // Each server gets a base name of its own, so the run on one does not overwrite the files of
    // the other.
    impressora.Base = QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("peticoes_pg")
                                                                     : QStringLiteral("peticoes_fb"));
    // The factory keeps a function that refers to the local printer, so the registration must end
    // before that object does. The guard on the next line is declared later and therefore runs
    // first, even when an assertion leaves the test early.
    TFabrica<IJanelasImpressao>::Registrar([&impressora] { return std::make_unique<TJanelasImpressaoDe>(impressora); });
    const auto remover = qScopeGuard([] { TFabrica<IJanelasImpressao>::Remover(); });

    TLayoutDocumento layout;
    layout.Titulo = QStringLiteral("Petição de citação");
    // The band is filled through this reference, and both components must be in it before
    // layout.Gravar() turns the layout into the stored content.
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 40);
    TComponenteLayout cabecalho;
    cabecalho.Tipo = TTipoComponente::Rotulo;
    cabecalho.Texto = QStringLiteral("EXCELENTISSIMO JUIZ DA VARA DAS EXECUCOES FISCAIS");
    cabecalho.Caixa = QRectF(10, 0, 180, 8);
    detalhe.Componentes.append(cabecalho);
    // A field and not a fixed label: it prints the PROCESSO of the record, such as 800/2022, which
    // tells the two files apart below.
    TComponenteLayout processo;
    processo.Tipo = TTipoComponente::Campo;
    processo.Campo = QStringLiteral("PROCESSO");
    processo.Caixa = QRectF(10, 12, 120, 8);
    detalhe.Componentes.append(processo);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO) "
                               "values (9301, 'KOLT', 5, 'Petição de citação', :RELATORIO)"),
                {{QStringLiteral("RELATORIO"), layout.Gravar()}});

    TDadosTeste dados(AliasPadrao);
    const int lote = TLotesPeticao::Criar(QStringLiteral("Citações"));
    TAdicionarPeticoes::Inserir(lote,
                                {{0, dados.Execucao(0, QStringLiteral("800"), 2022), 0, QString()},
                                 {0, dados.Execucao(0, QStringLiteral("801"), 2022), 0, QString()}},
                                nullptr);
    TModeloPeticao modelo;
    modelo.Descricao = QStringLiteral("Citação");
    modelo.Relatorio = 9301;
    const int idModelo = TModelosPeticao::Salvar(modelo);
    QList<int> peticoes;
    for (const TPeticao &p : TPeticoesLote::Listar(lote))
        peticoes.append(p.Peticao);
    // The assignment comes before the closing: the model names layout 9301, and the closed lot is
    // printed through it.
    TPeticoesLote::AtribuirModelo(lote, peticoes, idModelo);
    TLotesPeticao::Encerrar(lote);

    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1100, 680));
    auto *janela = principal.AbrirPeloMenu<TfrmPeticaoLote>(63);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->LoteAtual(), lote);
    janela->lstEtapas->setCurrentRow(2);
    ASSERT_EQ(janela->pgcPaginas->currentIndex(), int(TfrmPeticaoLote::pgEncerrado));
    EXPECT_EQ(janela->grdEncerrado->TextoExibido(janela->grdEncerrado->model()->index(
                  0, janela->grdEncerrado->IndiceColuna(QStringLiteral("ID_PETICAO_MODELO")))),
              QStringLiteral("Citação"));
    janela->edCopias->setValue(2);
    // The menu entry is taken by position, so an entry added before the third one would make this
    // line run something else.
    janela->btnImprimirEncerrado->menu()->actions().at(2)->trigger();

    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    ASSERT_EQ(impressora.Arquivos.size(), 2);
    // The two copies are a setting of each job: two petitions make two jobs with 2 copies each,
    // not four files.
    EXPECT_EQ(impressora.Copias, (QList<int>{2, 2}));
    const QString primeira = TextoDoPdf(impressora.Arquivos[0]);
    const QString segunda = TextoDoPdf(impressora.Arquivos[1]);
    EXPECT_TRUE(primeira.contains(QStringLiteral("EXCELENTISSIMO JUIZ"))) << primeira.toStdString();
    EXPECT_TRUE(primeira.contains(QStringLiteral("800/2022"))) << primeira.toStdString();
    EXPECT_FALSE(primeira.contains(QStringLiteral("801/2022")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("801/2022"))) << segunda.toStdString();

    const QString imagem = impressora.Base + QStringLiteral("_pagina");
    // A picture left by an earlier run is removed first, so that finding the file at the end
    // proves this run made it.
    QFile::remove(imagem + QStringLiteral(".png"));
    // pdftoppm has to be installed on the machine. With -singlefile it converts only the first
    // page and adds just ".png" to the name given. A program that cannot start gives a negative
    // result, so 0 also shows that it ran.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                 QStringLiteral("-singlefile"), impressora.Arquivos[0], imagem}),
              0);
    EXPECT_TRUE(QFile::exists(imagem + QStringLiteral(".png")));
}

} // namespace

// Repeats the tests of the fixture for each server that ServidoresDeTeste returns, with
// NomeServidorTeste giving the name that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaPeticaoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

namespace {

// The same user and the same order of set-up and tear-down as the fixture above, but with the
// right KOLT_GERE_GELAY for the layouts window.
class JanelaLayoutPeticaoCDA : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        InstalarAcessos(&ConfAcessos1());
        EntrarComo(81, QStringLiteral("JOANA"), {QStringLiteral("KOLT_GERE_GELAY")});
    }
    void TearDown() override
    {
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }
};

// Tag 78: four pages of layout kinds; only the petition page links its
// layouts to reasons, and the link window moves a reason between its grids.
TEST_P(JanelaLayoutPeticaoCDA, PaginasEVinculos)
{
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1100, 680));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmLayoutPeticaoCDA>(78);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->pgcLayouts->count(), 4);
    EXPECT_EQ(janela->pgcLayouts->tabText(0), QStringLiteral("&Petições"));
    EXPECT_EQ(janela->pgcLayouts->tabText(3), QStringLiteral("CDAs (I&mpressão em Lote)"));
    // The menus of pages 1 and 3 are searched for an entry beginning with "Vincular"; the page
    // number is added to the message, as both share one expectation.
    for (int pagina : {1, 3}) {
        for (QAction *acao : janela->Frames[pagina]->mnOpcoes->actions())
            EXPECT_FALSE(acao->text().startsWith(QStringLiteral("Vincular"))) << pagina;
    }
    // Each page's frame answers with its own report type, 1001 on the second tab and 1000 on the
    // first. The layout inserted below uses 1000, so it belongs to the petition page.
    janela->pgcLayouts->setCurrentIndex(1);
    EXPECT_EQ(janela->Frames[1]->TipoRelatorio(), 1001);
    janela->pgcLayouts->setCurrentIndex(0);
    EXPECT_EQ(janela->Frames[0]->TipoRelatorio(), 1000);
    Capturar(*janela, QStringLiteral("frmLayoutPeticaoCDA"));

    TDadosTeste dados(AliasPadrao);
    // Two reasons are created, one with the value 35.5 and one with 0, and only the first should
    // be offered for linking.
    const int motivo = dados.MotivoTramitacao(QStringLiteral("Custas de citação"), QStringLiteral("F"), 35.5, 22);
    dados.MotivoTramitacao(QStringLiteral("Sem valor"), QStringLiteral("S"), 0, 22);
    // Both reasons are made active, so being inactive cannot be why the second one is missing from
    // the grid.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'S'"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO) "
                               "values (9200, 'KOLT', 1000, 'Petição intermediária')"),
                {});
    TfrmVincularTramitacaoPeticao vinculo;
    // The layout has to be set before refreshTram, which fills the two grids for it. This window
    // is created directly and not through the menu.
    vinculo.setIdLayout(9200);
    vinculo.setTitulo(QStringLiteral("9200 - Petição intermediária"));
    vinculo.show();
    vinculo.refreshTram();
    ASSERT_EQ(vinculo.grdDisponiveis->rowCount(), 1);
    vinculo.btnDesvincular->click();   // empty grid: nothing
    vinculo.btnVincular->click();
    EXPECT_EQ(vinculo.grdDisponiveis->rowCount(), 0);
    ASSERT_EQ(vinculo.grdVinculados->rowCount(), 1);
    // The first column of the linked grid holds the reason's id, which shows that the row moved is
    // the reason with a value.
    EXPECT_EQ(vinculo.grdVinculados->item(0, 0)->text().toInt(), motivo);
    Capturar(vinculo, QStringLiteral("frmVincularTramitacaoPeticao"));
    vinculo.btnVincular->click();      // empty grid: nothing
    vinculo.btnDesvincular->click();
    EXPECT_EQ(vinculo.grdDisponiveis->rowCount(), 1);
    EXPECT_EQ(vinculo.grdVinculados->rowCount(), 0);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaLayoutPeticaoCDA, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
