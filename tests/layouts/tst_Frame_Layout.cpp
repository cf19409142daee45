/*
 * Drives a layout management frame through its buttons, menu actions and public handlers, then
 * checks the controls, the stored rows and the audit table. The fixture supplies a test database,
 * a global user with the rights a case grants, scripted print windows and scripted dialogs, and
 * tears them down in the opposite direction. Modal windows are handled by a callback registered
 * with QuandoAbrir before the click or trigger that opens them, because that call does not return
 * until the window closes. Answers to yes/no questions are likewise queued in advance. Results are
 * read back with SQL where the stored value matters, not just what the frame shows.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "F_EditParam.h"
#include "F_Padrao.h"
#include "Frame_Layout.h"
#include "FrameDocumentos.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "RelatoriosEspecificos.h"
#include "TrocaLayouts.h"
#include "UsuariosPermitidos.h"
#include "frmMarcaDagua.h"
#include "frmPadraoSelecao.h"
#include "frmSelecaoPasta.h"
#include "frmUsuariosXML.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

// The engine's windows, scripted: how often each opened. Outside the
// anonymous namespace: the fixture below holds one.
class TJanelasFrameLayoutTeste : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &) override
    {
        ++Previas;
        return false;
    }
    bool Imprimir(const TPaginasPreparadas &, int, int) override
    {
        ++Impressoes;
        return true;
    }
    bool Designer(TDesignLayout &design) override
    {
        ++Designs;
        // Overwritten on each call, not summed: it tells how many data sets the latest design
        // offered.
        Conjuntos = int(design.Conjuntos.size());
        // Returns false, yet the designer case still expects the "Editou" audit line, so that line
        // must not depend on a true result here.
        return false;
    }

    int Previas = 0;
    int Impressoes = 0;
    int Designs = 0;
    int Conjuntos = 0;
};

namespace {

// Serialises a small design with a title and one detail band, so that rows inserted by the fixture
// carry a report that preview, print and export can load.
QByteArray framelt_Design()
{
    TLayoutDocumento layout;
    layout.Titulo = QStringLiteral("Carnê");
    layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 20);
    return layout.Gravar();
}

void framelt_Salvar(QWidget &janela, const QString &nome)
{
    // The result of save is ignored: a picture that cannot be written does not fail a case.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
}

// Selects the rows of the grid (rows of the list) as the clerk's clicks do.
void framelt_Selecionar(TGradeKolt *grade, const QList<int> &linhas)
{
    // Starts from an empty selection, since the selects below add to whatever is already there.
    grade->clearSelection();
    for (int linha : linhas) {
        // Select without Clear accumulates rows, and Rows widens column 0 to the whole line, as a
        // click in a row-selecting grid would.
        grade->selectionModel()->select(grade->model()->index(linha, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Moves the current row to the first one given. NoUpdate keeps the multiple selection built
    // above. The list must not be empty, because constFirst needs an element.
    grade->selectionModel()->setCurrentIndex(grade->model()->index(linhas.constFirst(), 0),
                                             QItemSelectionModel::NoUpdate);
}

} // namespace

// Fixture that shows a frame inside a plain host widget, with an in-memory data set standing for
// the host's data. Cases insert their layouts with Layout(), call FrameOn to load them, and then
// work the frame's controls.
class FrameLayout : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The cases count and number the layouts they write themselves.
        Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
        // Info is shared by the whole process, so it is copied before being changed and put back
        // in TearDown.
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        // The same user number has to appear here, in CriarUsuarioTeste and in the
        // ConcederChavesTeste calls of the cases; otherwise the granted keys would belong to
        // somebody else.
        Info.Codigo_Usuario = 12;
        // Not an administrator, so that what the frame allows can be traced to the granted keys.
        Info.SysAdmin = false;
        CriarUsuarioTeste(12, QStringLiteral("JOAO"));
        InstalarAcessos(&ConfAcessos1());
        // The factory wraps the fixture's own Janelas by reference, so the counters survive
        // however many window objects the frame asks for. The lambda must be removed before the
        // fixture dies.
        TFabrica<IJanelasImpressao>::Registrar([&j = Janelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        // The data set gets a field but is left closed; the first case checks that FrameOn opens
        // it.
        Dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
        Host = std::make_unique<QWidget>();
        // Host owns the frame through Qt parenting, which is why Frame is a raw pointer and is
        // never deleted directly.
        Frame = new TFrame_Layout(Host.get());
        auto *layout = new QVBoxLayout(Host.get());
        layout->addWidget(Frame);
        Host->resize(900, 480);
        // isVisible() is true only when the ancestors are shown as well, so the visibility checks
        // need the host on screen.
        Host->show();
    }
    void TearDown() override
    {
        // The widgets go first, while the factory, the access rights and Info they may still use
        // are in place. Frame dangles from here on.
        Host.reset();
        TFabrica<IJanelasImpressao>::Remover();
        // Withdraws the pointer installed in SetUp before the rights behind it are emptied.
        InstalarAcessos(nullptr);
        ConfAcessos1().Limpar();
        Info = FInfo;
        TesteBanco::TearDown();
    }
    // Inserts a layout with a number chosen by the case, active (ST_RELATORIO 1) and under module
    // KOLT, the same module SetUp puts in Info. It writes straight to the table, so a case must
    // call it before the FrameOn that loads the list.
    void Layout(int id, const QString &descricao, int tipo = 2, const QString &parametros = QString())
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                  "RELATORIO, PARAMETROS, ST_RELATORIO) values (:ID, 'KOLT', :TIPO, :D, :R, :P, 1)"));
        c.Vincular(QStringLiteral("ID"), id);
        c.Vincular(QStringLiteral("TIPO"), tipo);
        c.Vincular(QStringLiteral("D"), descricao);
        c.Vincular(QStringLiteral("R"), framelt_Design());
        c.Vincular(QStringLiteral("P"), TextoOuNulo(parametros));
        c.Executar();
    }
    // A value that cannot be converted gives 0, as QVariant::toInt does.
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // Reads the stored text, not the frame's copy, so it proves that a save reached the database.
    QString Parametros(int id)
    {
        return Banco()
            .Valor(QStringLiteral("select PARAMETROS from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = %1").arg(id))
            .toString();
    }
    // Returns the audit trail as "key|text" lines in the order of their numbers, which lets a case
    // compare the whole trail at once and notice an extra line as well as a missing one.
    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CHAVE_DO_ACESSO, OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas << c.Valor(0).toString() + QLatin1Char('|') + c.Valor(1).toString();
        return linhas;
    }
    // Reads the descriptions from the frame's data set in its current order, so comparisons check
    // both the content and the sorting of the list.
    QStringList Descricoes()
    {
        QStringList descricoes;
        TConjuntoDados *lista = Frame->Relatorios();
        for (int linha = 0; linha < lista->Quantidade(); ++linha)
            descricoes << lista->data(lista->index(linha, lista->IndiceCampo(QStringLiteral("DESCRICAO")))).toString();
        return descricoes;
    }

    TInfo FInfo;
    TJanelasFrameLayoutTeste Janelas;
    // Takes the place of the message and question boxes: it records what was shown and answers
    // questions from the respostas queue.
    TDialogosTeste Dialogos;
    TConjuntoDados Dados{QStringLiteral("TB_Dados")};
    std::unique_ptr<QWidget> Host;
    TFrame_Layout *Frame = nullptr;
};

// Without the manage key the clerk sees the list, previews and prints, and
// nothing else, not even through the handlers hosts call. The first opening
// also gives an older database its print counters.
TEST_P(FrameLayout, SemGerenciaSoVisualizaEImprime)
{
    // Grants the search key alone; the manage key is KOLT_GERE_GELAY.
    ConcederChavesTeste(12, {QStringLiteral("KOLT_PESQ_GELAY")});
    Layout(1, QStringLiteral("Carnê anual"));
    // The first argument is the kind of layout to list and matches the default kind of Layout().
    // The last one decides whether Fechar is offered: the call with false further down expects it
    // hidden.
    Frame->FrameOn(2, &Dados, true);
    EXPECT_TRUE(Dados.Ativo()) << "the host's data set is opened";
    EXPECT_FALSE(Frame->Gerencia());
    ASSERT_EQ(Frame->Relatorios()->Quantidade(), 1);
    for (QPushButton *b : {Frame->BT_Novo, Frame->BT_Editar, Frame->BT_EditarRel, Frame->BT_Excluir, Frame->BT_Opcoes})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(Frame->BT_Visualizar->isEnabled());
    EXPECT_TRUE(Frame->BT_Imprimir->isEnabled());
    EXPECT_FALSE(Frame->BT_Salvar->isVisible());

    Frame->BT_Visualizar->click();
    Frame->BT_Imprimir->click();
    // Called directly because click() does nothing on a disabled button; the handlers have to
    // refuse by themselves.
    Frame->BT_EditarRelClick();
    Frame->BT_NovoClick();
    EXPECT_EQ(Janelas.Previas, 1);
    EXPECT_EQ(Janelas.Impressoes, 1);
    EXPECT_EQ(Janelas.Designs, 0);
    EXPECT_FALSE(Frame->Editando());
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
    // The preview came first and did not add to the count: one preview and one print give "1".
    EXPECT_EQ(Frame->lblNumeroImpressoes->text(), QStringLiteral("1")) << "the print was counted";

    // A kind without layouts: nothing to preview.
    Frame->FrameOn(7, &Dados, false);
    EXPECT_FALSE(Frame->BT_Visualizar->isEnabled());
    EXPECT_FALSE(Frame->BT_Fechar->isVisibleTo(Frame));
}

// The buttons follow the record cycle: the state, the manage key and the
// rows of the list.
TEST_P(FrameLayout, BotoesSeguemEstadoDireitoELista)
{
    Layout(1, QStringLiteral("Carnê anual"));
    // The first three flags set up the situation and the remaining ones are the expected state.
    // The editing row comes last, so no pass begins with an edit still pending.
    struct Caso
    {
        const char *nome;
        bool gerencia, linhas, editando;
        bool novo, editar, visualizar, salvar, param, lista;
    } casos[] = {
        {"manager browsing", true, true, false, true, true, true, false, false, true},
        {"reader browsing: only preview and print", false, true, false, false, false, true, false, false, true},
        {"manager, empty list", true, false, false, true, false, false, false, false, true},
        {"editing", true, true, true, false, false, false, true, true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The reader row follows a manager row, so this grant has to replace the earlier keys, not
        // add to them.
        ConcederChavesTeste(12, {c.gerencia ? QStringLiteral("KOLT_GERE_GELAY") : QStringLiteral("KOLT_PESQ_GELAY")});
        // Kind 7 has no layouts in this case, which is how the empty list is produced without
        // deleting the row.
        Frame->FrameOn(c.linhas ? 2 : 7, &Dados, true);
        if (c.editando)
            Frame->BT_Editar->click();
        ASSERT_EQ(Frame->Editando(), c.editando);
        const bool navegando = !c.editando;
        EXPECT_EQ(Frame->BT_Novo->isEnabled(), c.novo);
        EXPECT_EQ(Frame->BT_Opcoes->isEnabled(), c.novo);
        // Enabled and visible are separate rules: for the reader Opções is disabled but still
        // shown, and it disappears only while editing.
        EXPECT_EQ(Frame->BT_Opcoes->isVisibleTo(Frame), navegando);
        for (QPushButton *b : {Frame->BT_Editar, Frame->BT_EditarRel, Frame->BT_Excluir})
            EXPECT_EQ(b->isEnabled(), c.editar) << b->text().toStdString();
        // Preview and print depend on there being a row, not on the manage key: true for the
        // reader, false for the manager with an empty list.
        for (QPushButton *b : {Frame->BT_Visualizar, Frame->BT_Imprimir}) {
            EXPECT_EQ(b->isEnabled(), c.visualizar) << b->text().toStdString();
            EXPECT_EQ(b->isVisibleTo(Frame), navegando) << b->text().toStdString();
        }
        EXPECT_EQ(Frame->BT_Fechar->isEnabled(), navegando);
        for (QPushButton *b : {Frame->BT_Salvar, Frame->BT_Cancelar}) {
            EXPECT_EQ(b->isEnabled(), c.salvar) << b->text().toStdString();
            EXPECT_EQ(b->isVisibleTo(Frame), c.salvar) << b->text().toStdString();
        }
        EXPECT_EQ(Frame->BT_Param->isEnabled(), c.param);
        EXPECT_EQ(Frame->grdRelatorios->isEnabled(), c.lista);
        // Even a manager cannot type into these fields until an edit has begun.
        EXPECT_EQ(Frame->edDescricao->isEnabled(), c.editando);
        EXPECT_EQ(Frame->mmAplicacao->isEnabled(), c.editando);
    }
}

// "&Fechar" closes the module window around the frame, not the main window
// that holds it.
TEST_P(FrameLayout, FecharFechaAJanelaDoModulo)
{
    QWidget principal;
    auto *modulo = new TF_Padrao(QStringLiteral("Gerador de Layouts"), &principal);
    // Keeps the module window alive after closing, so that its visibility can still be asked;
    // principal deletes it as its parent.
    modulo->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *frame = new TFrame_Layout(modulo);
    (new QVBoxLayout(modulo))->addWidget(frame);
    frame->FrameOn(2, &Dados, true);
    principal.show();
    // Without this check, a window that was never shown would pass the test below.
    ASSERT_TRUE(modulo->isVisible());
    frame->BT_Fechar->click();
    EXPECT_FALSE(modulo->isVisible());
    EXPECT_TRUE(principal.isVisible());
}

// A manager inserts, changes, opens in the designer and deletes a layout;
// each change leaves its audit line under his key.
TEST_P(FrameLayout, NovoEditarDesignerExcluirComAuditoria)
{
    ConcederChavesTeste(12, {QStringLiteral("KOLT_GERE_GELAY")});
    Layout(1, QStringLiteral("Carnê anual"));
    // Uses the overload that takes a list of data sets; the designer check further down relies on
    // them arriving there.
    Frame->FrameOn(2, QList<TConjuntoDados *>{&Dados}, true);
    EXPECT_TRUE(Frame->BT_Novo->isEnabled());

    Frame->BT_Novo->click();
    EXPECT_TRUE(Frame->BT_Salvar->isVisible());
    EXPECT_TRUE(Frame->BT_Param->isEnabled());
    EXPECT_FALSE(Frame->grdRelatorios->isEnabled());
    EXPECT_FALSE(Frame->BT_Visualizar->isVisible());
    // Saving with an empty description is refused with a warning, and the frame stays in edit mode
    // so that nothing typed is lost.
    Frame->BT_Salvar->click();
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(Dialogos.mensagens[0].texto, QStringLiteral("Especificar uma Descrição para o Relatório"));
    EXPECT_EQ(Dialogos.mensagens[0].icone, IDialogos::TIcone::Aviso);
    EXPECT_TRUE(Frame->Editando());

    Frame->edDescricao->setText(QStringLiteral("Carnê mensal"));
    Frame->mmAplicacao->setPlainText(QStringLiteral("Cobrança do mês"));
    Frame->BT_Salvar->click();
    EXPECT_FALSE(Frame->Editando());
    // The only existing layout is number 1, so the inserted one receives 2.
    EXPECT_EQ(Frame->ReferencialAtual(), 2) << "the list stands on the new row";
    EXPECT_EQ(Descricoes(), (QStringList{QStringLiteral("Carnê anual"), QStringLiteral("Carnê mensal")}));

    Frame->BT_Editar->click();
    EXPECT_EQ(Frame->mmAplicacao->toPlainText(), QStringLiteral("Cobrança do mês"));
    Frame->edDescricao->setText(QStringLiteral("Carnê do mês"));
    Frame->BT_Salvar->click();
    EXPECT_EQ(Frame->edDescricao->text(), QStringLiteral("Carnê do mês"));

    Frame->BT_EditarRel->click();
    EXPECT_EQ(Janelas.Designs, 1);
    EXPECT_GE(Janelas.Conjuntos, 1) << "the designer lists the host's data";

    // A refused question must leave both rows; the second round answers yes. The list still stands
    // on layout 2, so that is the row that goes.
    Dialogos.respostas.enqueue(false);
    Frame->BT_Excluir->click();
    EXPECT_EQ(Dialogos.perguntas.value(0), QStringLiteral("Confirma Exclusão do Relatório?"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS")), 2);
    Dialogos.respostas.enqueue(true);
    Frame->BT_Excluir->click();
    EXPECT_EQ(Descricoes(), QStringList{QStringLiteral("Carnê anual")});

    // Refused actions leave no line: neither the save without a description nor the first deletion
    // appears. The "Alterou" line carries the description from before the change, "Carnê mensal",
    // while the lines after it carry "Carnê do mês".
    EXPECT_EQ(Auditoria(), (QStringList{QStringLiteral("KOLT_GERE_GELAY|Inseriu o Layout Carnê mensal"),
                                        QStringLiteral("KOLT_GERE_GELAY|Alterou o Layout Carnê mensal"),
                                        QStringLiteral("KOLT_GERE_GELAY|Editou o Layout Carnê do mês"),
                                        QStringLiteral("KOLT_GERE_GELAY|Deletou o Layout Carnê do mês")}));
}

// A certificate layout: editing its parameters keeps its document type,
// and "Definir Tipo" over a row with two types leaves the chosen one only.
TEST_P(FrameLayout, CertidaoMantemEDefineOTipo)
{
    ConcederChavesTeste(12, {QStringLiteral("KOLT_GERE_GELAY")});
    // Parameters are lines separated by CRLF: here one user parameter and the document type.
    Layout(1, QStringLiteral("Certidão cadastral"), TipoLayoutCertidao,
           QStringLiteral("UserPar1=Obs;Observação;;C;30;0;\r\nTipoRel=4"));
    Frame->FrameOn(TipoLayoutCertidao, &Dados, true);

    Frame->BT_Editar->click();
    // Queued before the click below, since the editor runs and is answered inside it.
    Dialogos.respostas.enqueue(true);
    QuandoAbrir<TF_EditParam>([](TF_EditParam *editor) {
        // Deletes the first listed parameter, the user one. TipoRel has to survive although the
        // editor hands back the rest of the parameters.
        editor->lstParametros->setCurrentRow(0);
        editor->BT_Excluir->click();
        editor->BT_Fechar->click();
    });
    Frame->BT_Param->click();
    // The frame holds the edited parameters at this point; the table is checked only after Salvar.
    EXPECT_EQ(Frame->xParametros(), QStringList{QStringLiteral("TipoRel=4")});
    Frame->BT_Salvar->click();
    EXPECT_EQ(Parametros(1), QStringLiteral("TipoRel=4"));

    // Two document types to choose from; their numbers differ from the 4 and 5 used in the
    // parameters, so the result shows where the type came from.
    for (const auto &[id, descricao] : {std::pair{9001, "CLV - Certidão"}, std::pair{9002, "CND - Negativa"}})
        Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO) "
                                        "values (%1, 0, '%2')").arg(id).arg(QString::fromUtf8(descricao)));
    TConsulta duas(AliasPadrao);
    // There is no where clause because the case has a single layout. The change bypasses the
    // frame, so the Tributos line expected at the end can only come from reading the row again.
    duas.Preparar(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS set PARAMETROS = :P"));
    duas.Vincular(QStringLiteral("P"), QStringLiteral("TipoRel=4\r\nTributos='IP'\r\nTipoRel=5"));
    duas.Executar();

    Frame->PrepararOpcoes();
    EXPECT_TRUE(Frame->mnDefinirTipo->isVisible());
    EXPECT_TRUE(Frame->mnDefinirTipo->isEnabled());
    QString titulo;
    QuandoAbrir<TfrmPadraoSelecao>([&titulo](TfrmPadraoSelecao *janela) {
        titulo = janela->windowTitle();
        QAbstractItemModel *modelo = janela->grdSelecao->model();
        // Looks for the row by its number in column 0, so the case does not depend on how the
        // selection window sorts the types.
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            if (modelo->index(linha, 0).data(Qt::EditRole).toInt() == 9002)
                janela->grdSelecao->selectionModel()->setCurrentIndex(
                    modelo->index(linha, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        janela->btnSelecionar->click();
    });
    Frame->mnDefinirTipo->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Definir Tipo"));
    // Both old types, 4 and 5, are taken out, the unrelated Tributos line stays, and the chosen
    // type is added at the end.
    EXPECT_EQ(Parametros(1), QStringLiteral("Tributos='IP'\r\nTipoRel=9002"));
}

// Switching a layout off takes it out of the list; "Exibir inativos" brings
// it back in silver, to be switched on again.
TEST_P(FrameLayout, InativoEmPrataSoComExibirInativos)
{
    ConcederChavesTeste(12, {QStringLiteral("KOLT_GERE_GELAY")});
    // Gives the code IP a description, so that layout 1, whose parameters name it, can show a
    // checked "IP - Imposto predial".
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, ST_TRIBUTO) "
                                    "values ('IP', 'KOLT', 'Imposto predial', 1)"));
    Layout(1, QStringLiteral("Carnê anual"), 2, QStringLiteral("Tributos='IP'"));
    Layout(2, QStringLiteral("Carnê de taxas"));
    Layout(3, QStringLiteral("Carnê mensal"));
    Frame->FrameOn(2, &Dados, true);
    const QColor prata(192, 192, 192);

    // Moves the current row, which the menu acts on. PrepararOpcoes must follow, because it
    // adjusts the menu texts to that row.
    ASSERT_TRUE(Frame->Relatorios()->Localizar(QStringLiteral("REFERENCIAL"), 2));
    Frame->PrepararOpcoes();
    EXPECT_EQ(Frame->mnAtivacao->text(), QStringLiteral("Inativar"));
    // Kind 2 is not the certificate kind, so setting a document type is not offered.
    EXPECT_FALSE(Frame->mnDefinirTipo->isVisible());
    Frame->mnAtivacao->trigger();
    EXPECT_EQ(Descricoes(), (QStringList{QStringLiteral("Carnê anual"), QStringLiteral("Carnê mensal")}));

    Frame->mnExibirInativos->trigger();
    EXPECT_TRUE(Frame->mnExibirInativos->isChecked());
    ASSERT_EQ(Descricoes().size(), 3);
    // With the inactive one back, the order is anual, de taxas, mensal, so row 1 is layout 2. An
    // invalid colour on row 0 means that no special colour applies to it.
    EXPECT_EQ(Frame->grdRelatorios->CorLinha(Frame->grdRelatorios->model()->index(1, 0)), prata);
    EXPECT_FALSE(Frame->grdRelatorios->CorLinha(Frame->grdRelatorios->model()->index(0, 0)).isValid());

    ASSERT_TRUE(Frame->Relatorios()->Localizar(QStringLiteral("REFERENCIAL"), 1));
    ASSERT_EQ(Frame->lstTributos->count(), 1);
    EXPECT_EQ(Frame->lstTributos->item(0)->text(), QStringLiteral("IP - Imposto predial"));
    EXPECT_EQ(Frame->lstTributos->item(0)->checkState(), Qt::Checked);
    framelt_Salvar(*Host, QStringLiteral("frame_layout"));

    // The list was moved to layout 1 for the tax check, so the inactive one has to be located
    // again.
    ASSERT_TRUE(Frame->Relatorios()->Localizar(QStringLiteral("REFERENCIAL"), 2));
    Frame->PrepararOpcoes();
    EXPECT_EQ(Frame->mnAtivacao->text(), QStringLiteral("Reativar"));
    Frame->mnAtivacao->trigger();
    // Toggles the inactive ones off again: all three remaining in the list shows that layout 2 is
    // active once more.
    Frame->mnExibirInativos->trigger();
    EXPECT_EQ(Descricoes().size(), 3);
}

// Copy and export act on every selected row; import adds the files as
// layouts of the kind; the users of several rows go through the batch.
TEST_P(FrameLayout, CopiarExportarImportarEUsuarios)
{
    ConcederChavesTeste(12, {QStringLiteral("KOLT_GERE_GELAY")});
    Layout(1, QStringLiteral("Carnê anual"));
    Layout(2, QStringLiteral("Carnê mensal"));
    Frame->FrameOn(2, &Dados, true);

    framelt_Selecionar(Frame->grdRelatorios, {0, 1});
    EXPECT_EQ(Frame->ReferenciaisSelecionados(), (QList<int>{1, 2}));
    Frame->mnCopiar->trigger();
    // The copies sort after the originals, so rows 0 and 1 are still layouts 1 and 2 for the
    // selections that follow.
    EXPECT_EQ(Descricoes(), (QStringList{QStringLiteral("Carnê anual"), QStringLiteral("Carnê mensal"),
                                         QStringLiteral("Cópia de Carnê anual"), QStringLiteral("Cópia de Carnê mensal")}));

    // The temporary folder must outlive the export and the import, because the import reads the
    // exported file from it.
    auto pasta = PastaTemporariaTeste(QStringLiteral("frame_layout"));
    framelt_Selecionar(Frame->grdRelatorios, {0, 1});
    QuandoAbrir<TfrmSelecaoPasta>([&pasta](TfrmSelecaoPasta *janela) {
        janela->IrParaPasta(pasta->path());
        janela->BT_Confirmar->click();
    });
    Frame->mnExportar->trigger();
    const QString arquivo = QDir(pasta->path()).filePath(NomeArquivoLayout(QStringLiteral("Carnê mensal")));
    ASSERT_TRUE(QFile::exists(arquivo)) << QDir(pasta->path()).entryList().join(QLatin1Char(',')).toStdString()
                                         << Dialogos.mensagens.value(0).texto.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(pasta->path()).filePath(NomeArquivoLayout(QStringLiteral("Carnê anual")))));

    Frame->ImportarArquivos({arquivo});
    // Two originals, two copies and one imported file make five.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS where TIPO = 2")), 5);

    // Several rows: the batch, which applies nothing when cancelled.
    framelt_Selecionar(Frame->grdRelatorios, {0, 1});
    bool lote = false;
    QuandoAbrir<TfrmUsuariosXML>([&lote](TfrmUsuariosXML *janela) {
        // The confirm button tells the batch page from the individual one, where changes are saved
        // at once.
        lote = janela->btnConfirmar->isVisible();
        janela->btnCancelar->click();
    });
    Frame->mnUsuarios->trigger();
    EXPECT_TRUE(lote);

    // The watermark: the documents of the selected layout.
    QString titulo;
    QSize tamanho;
    QuandoAbrir<TfrmMarcaDagua>([&](TfrmMarcaDagua *janela) {
        titulo = janela->windowTitle();
        tamanho = janela->size();
        framelt_Salvar(*janela, QStringLiteral("frame_layout_marca_dagua"));
        // The button belongs to the documents frame inside the window; it has to close the window
        // around it, or the trigger below would not return.
        janela->FrameDocumentos->btFechar->click();
    });
    Frame->mnMarcaDagua->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Marca d´água (somente o 1º .bmp será considerado)"));
    EXPECT_EQ(tamanho, QSize(600, 500));
}

// Runs every case of the fixture once per server in ServidoresDeTeste(), with the server in the
// test name.
INSTANTIATE_TEST_SUITE_P(Servidores, FrameLayout, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
