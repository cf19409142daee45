/*
 * Drives the phone list, follow-up, research source and calculator windows through their own
 * widgets on a test database, once for each server in ServidoresDeTeste. The fixture makes user 80
 * the current one; where rights matter, a test grants the access keys first and only then builds
 * the window. What a window does is read back from its widgets, from the tables by SQL and from
 * TDialogosTeste, which records the messages and questions and gives the answers queued
 * beforehand. Those records grow through a test, so the expected sizes and indexes count from the
 * moment the dialog object was created. Pictures of the windows are saved along the way for a
 * person to look at; no check depends on them.
 */
#include "AberturaArquivo.h"
#include "AmbienteTeste.h"
#include "Auditoria.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "EscritorioTeste.h"
#include "F_Calculadora.h"
#include "F_Follow_Up.h"
#include "F_ListaTelef.h"
#include "F_Pesquisas.h"
#include "FerramentasEscritorio.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "QReport1_ListaL.h"
#include "CalculadoraDatas.h"
#include "FuncoesDatas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

// The path of a picture to look at, under the build folder; one per
// server, as the tests of both servers may run at the same time.
QString janelastst_ArquivoCaptura(const QString &nome, const QString &extensao)
{
    // The dot belongs to the server suffix, so extensao comes without one: "F_ListaTelef" with
    // "png" gives F_ListaTelef_pg.png on Postgres and F_ListaTelef_fb.png otherwise. The same name
    // used twice on one server overwrites the earlier picture, so every capture needs its own.
    const QString pasta = PastaImagensTeste();
    return pasta + u'/' + nome + (BancoSQL.Postgres ? QStringLiteral("_pg.") : QStringLiteral("_fb.")) + extensao;
}

void janelastst_Capturar(QWidget &janela, const QString &nome)
{
    // The widget is rendered as it stands at this call, so the place of a capture within a test
    // decides which page and which typed values the picture shows.
    janela.grab().save(janelastst_ArquivoCaptura(nome, QStringLiteral("png")));
}

// A document to attach: "acordao.pdf" in the folder, with those bytes.
QString janelastst_Arquivo(const QTemporaryDir &pasta, const QByteArray &conteudo)
{
    // The name is fixed, so a second call with the same folder would overwrite the first document.
    // The path is good only while the caller's QTemporaryDir lives, as its destructor deletes the
    // folder.
    const QString arquivo = pasta.filePath(QStringLiteral("acordao.pdf"));
    // The file is closed by the destructor when the function returns, so the bytes are on disk
    // before a caller attaches the path.
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    return arquivo;
}

} // namespace

// Gives each test the user 80, MARIA, with no keys granted here: every test states its own. SetUp
// changes state that outlives a test (the current user and a static flag of TF_Padrao), so what is
// added there needs its counterpart in TearDown.
class JanelasEscritorio : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A failed ASSERT in SetUp makes gtest skip the test body, so no widget is created without
        // an application; TearDown still runs.
        ASSERT_TRUE(TemQApplication());
        Info.Codigo_Usuario = 80;
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        // The two names must differ: the follow-up caption is checked against the full name "Maria
        // Souza", the managers' users list against the login name "MARIA".
        Banco().Executar(QStringLiteral("update UVE_USUARIOS set NOME_COMPLETO = 'Maria Souza' where CODIGO_USUARIO = 80"));
        TF_Padrao::AutoSaveGridError = true;   // no layout files here
    }
    void TearDown() override
    {
        ConfAcessos1().Limpar();
        TF_Padrao::AutoSaveGridError = false;
        // The opener registered by the documents test captures a local list of that test by
        // reference. The list is gone by now, so the registration must not outlive the test.
        TFabrica<IAberturaArquivo>::Remover();
        TesteBanco::TearDown();
    }

    // As a member it is constructed before SetUp writes Info.Codigo_Usuario and destroyed after
    // TearDown, so its lifetime spans the changes a test makes to Info.
    TInfoGuardado info;
};

// Without UVE_GERI_RAMAIS the list can be filtered and printed but not
// changed; with it an entry is typed and saved, and a refused save keeps the
// clerk editing.
TEST_P(JanelasEscritorio, ListaTelefonicaDireitosEEdicao)
{
    Banco().Executar(QStringLiteral("insert into UVE_TELEFONES (NOME, LOCAL, RAMAL, TELEFONE, EMAIL) "
                                    "values ('Carla Dias', 'Procuradoria', '210', '3333-1000', 'carla@prefeitura.gov')"));
    ConcederChavesTeste(80, {QStringLiteral("UVE_PESQ_RAMAIS")});
    {
        // The inner block destroys this window before the keys change, so the second part works on
        // a window built under the new right and not on this one.
        TF_ListaTelef janela;
        janela.show();
        EXPECT_FALSE(janela.btnNovo->isEnabled());
        EXPECT_FALSE(janela.btnEditar->isEnabled());
        EXPECT_FALSE(janela.btnExcluir->isEnabled());
        EXPECT_TRUE(janela.btnFiltrar->isEnabled());
        EXPECT_TRUE(janela.btnImprimir->isEnabled());
        // The editors follow the current row even for a user who cannot edit, and the window
        // stands on a row as soon as it shows.
        EXPECT_EQ(janela.edtNome->text(), QStringLiteral("Carla Dias"));
        janela.CopiarClick();
        EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
    }

    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_RAMAIS")});
    TF_ListaTelef janela;
    janela.show();
    ASSERT_TRUE(janela.btnNovo->isEnabled());
    janela.btnNovo->click();
    // Page 0 is the list and page 1 the details. While an entry is being typed, Novo is disabled
    // and Fechar hidden, so a second entry cannot be started over the first.
    EXPECT_EQ(janela.pcPaginas->currentIndex(), 1);
    EXPECT_FALSE(janela.btnNovo->isEnabled());
    EXPECT_FALSE(janela.btnFechar->isVisible());
    TDialogosTeste dialogos;
    // Only the name is filled, with no telephone, extension or mobile, so the save is refused with
    // a single message and the window stays in editing.
    janela.edtNome->setText(QStringLiteral("Ana Lopes"));
    janelastst_Capturar(janela, QStringLiteral("F_ListaTelef_Detalhes"));
    janela.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_FALSE(janela.Navegando());
    // A mobile number alone meets the condition that refused the first save; the name typed before
    // the refusal is still in its editor and is not typed again.
    janela.edtCelular->setText(QStringLiteral("99999-0000"));
    janela.edtLocal->setText(QStringLiteral("Fazenda"));
    janela.btnSalvar->click();
    EXPECT_TRUE(janela.Navegando());
    EXPECT_EQ(janela.pcPaginas->currentIndex(), 0);
    // Carla from the insert plus Ana from the window. The editors must now show Ana, the entry
    // just saved, and not the row the list stood on before.
    EXPECT_EQ(janela.Dados->Lista->Quantidade(), 2);
    EXPECT_EQ(janela.edtNome->text(), QStringLiteral("Ana Lopes"));
    janelastst_Capturar(janela, QStringLiteral("F_ListaTelef"));
    // The report only points at the window's dataset. Declared after janela, it is destroyed
    // first, while that dataset still exists.
    TQReport1_ListaL relatorio;
    relatorio.DataSet = janela.Dados->Lista;
    relatorio.SalvarPDF(janelastst_ArquivoCaptura(QStringLiteral("QReport1_ListaL"), QStringLiteral("pdf")));
}

// The print's audit line goes through the program's auditor, so the data
// module's switch holds for this window as for the others: off, no line;
// on, one.
TEST_P(JanelasEscritorio, ListaTelefonicaImprimirSegueAAuditoriaDoPrograma)
{
    Banco().Executar(QStringLiteral("insert into UVE_TELEFONES (NOME, LOCAL, RAMAL, TELEFONE, EMAIL) "
                                    "values ('Carla Dias', 'Procuradoria', '210', '3333-1000', 'carla@prefeitura.gov')"));
    ConcederChavesTeste(80, {QStringLiteral("UVE_PESQ_RAMAIS")});
    TDM_Geral dados;
    dados.Inicializa(false);
    // The loop below switches the auditor on and off through this pointer, so a missing one has to
    // stop the test here.
    ASSERT_NE(dados.Auditor(), nullptr);
    TF_ListaTelef janela;
    janela.show();
    // The % signs stand where the accented letters of "Relatório Lista Telefônica" go, so the
    // count does not depend on how those letters are stored.
    const QString linhas = QStringLiteral("select count(*) from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'UVE_PESQ_RAMAIS' "
                                          "and OCORRENCIA like 'Relat%rio Lista Telef%nica'");
    // Off must come first: the count covers the whole table and nothing is deleted between the
    // passes. It goes 0, then 1; in the other order the line written while on would still be
    // counted while off.
    for (const bool ativo : {false, true}) {
        SCOPED_TRACE(ativo ? "ligada" : "desligada");
        dados.Auditor()->DefinirAtivo(ativo);
        // Set before the click, which is what opens the print dialog. The dialog is rejected, yet
        // the pass with the auditor on expects its line: the audit does not depend on the user
        // confirming the print.
        QuandoAbrir<QPrintDialog>([](QPrintDialog *dialogo) { dialogo->reject(); });
        janela.btnImprimir->click();
        EXPECT_EQ(Banco().Valor(linhas).toInt(), ativo ? 1 : 0);
    }
}

// A user without UVE_GERI_FOLLOW gets a caption naming him, no users' list,
// and keeps his notes through the window's editors.
TEST_P(JanelasEscritorio, FollowUpDoProprioUsuario)
{
    Banco().Executar(QStringLiteral("insert into UVE_TAREFAS (REFERENCIAL, GRUPO, ASSUNTO, DESCRICAO, USUARIO, ALARME, "
                                    "REMETENTE) values (1, 'Cobrança', 'Prazo de defesa', 'Conferir o prazo', 80, 'S', 80)"));
    ConcederChavesTeste(80, {QStringLiteral("UVE_PESQ_RAMAIS")});
    TF_Follow_Up janela;
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Follow-Up do usuário Maria Souza"));
    EXPECT_FALSE(janela.grdUsuarios->isVisible());
    // Top-level items are groups, with the notes as their children. One note in 'Cobrança' gives
    // one item, and the note saved below under "Execução" brings a second group, so 2.
    EXPECT_EQ(janela.arvNotas->topLevelItemCount(), 1);

    TDialogosTeste dialogos;
    janela.btnNovoClick();
    EXPECT_TRUE(janela.pnlEdicao->isVisible());
    // A new note starts with its alarm on. The tree is disabled while editing, so the clerk cannot
    // move to another note with this one half typed.
    EXPECT_TRUE(janela.chkAlarme->isChecked());
    EXPECT_FALSE(janela.arvNotas->isEnabled());
    janela.cbGrupo->setEditText(QStringLiteral("Execução"));
    janela.cbAssunto->setEditText(QStringLiteral("Penhora online"));
    janela.memDescricao->setPlainText(QStringLiteral("Pedir bloqueio de valores"));
    janela.btnSalvarClick();
    EXPECT_TRUE(janela.Navegando());
    EXPECT_FALSE(janela.pnlEdicao->isVisible());
    EXPECT_EQ(janela.arvNotas->topLevelItemCount(), 2);
    EXPECT_TRUE(janela.arvNotas->topLevelItem(0)->isExpanded());
    // Counting by USUARIO shows that the new note was stored for user 80, although the test chose
    // no user in the window.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TAREFAS where USUARIO = 80")).toInt(), 2);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    janelastst_Capturar(janela, QStringLiteral("F_Follow_Up"));

    // A save that fails keeps the clerk editing with what he typed.
    janela.btnEditarClick();
    ASSERT_FALSE(janela.Navegando());
    janela.memDescricao->setPlainText(QStringLiteral("Texto novo"));
    // Lets the pending layout of the edit panel run; without it the width read next could be the
    // one from before the panel was laid out.
    QApplication::processEvents();
    EXPECT_GT(janela.cbGrupo->width(), 100);
    janelastst_Capturar(janela, QStringLiteral("F_Follow_Up_Edicao"));
    // Removes the row behind the window's back, so the edit has nothing left to update. This is
    // what makes the save fail, not the text typed.
    Banco().Executar(QStringLiteral("delete from UVE_TAREFAS"));
    janela.btnSalvarClick();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Salvar Assunto"));
    EXPECT_FALSE(janela.Navegando());
    EXPECT_EQ(janela.memDescricao->toPlainText(), QStringLiteral("Texto novo"));
    // Cancelling brings no message: the next refusal is the second one recorded, at index 1.
    janela.btnCancelarClick();
    EXPECT_TRUE(janela.Navegando());

    // A field left empty is refused under the save's title and gets the
    // focus; nothing is saved.
    janela.btnNovoClick();
    // The subject is filled and the group left empty, so the message has to name Grupo and no
    // other field.
    janela.cbAssunto->setEditText(QStringLiteral("Sem grupo"));
    janela.btnSalvarClick();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].titulo, QStringLiteral("Salvar Assunto"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("É necessário o preenchimento do campo Grupo!"));
    EXPECT_EQ(dialogos.mensagens[1].icone, IDialogos::TIcone::Aviso);
    EXPECT_FALSE(janela.Navegando());
    janela.btnCancelarClick();

    // With no note left: editing and deleting are refused under their
    // titles, without a question.
    TF_Follow_Up vazia;
    vazia.show();
    // This window was built after the delete and so starts on an empty table, while janela had
    // loaded its notes before it.
    vazia.btnEditarClick();
    vazia.btnExcluirClick();
    // Two messages from before plus one for each refused click. Excluir reports the missing note
    // before asking, so no answer had to be queued.
    ASSERT_EQ(dialogos.mensagens.size(), 4);
    EXPECT_EQ(dialogos.mensagens[2].titulo, QStringLiteral("Edição de Assuntos"));
    EXPECT_EQ(dialogos.mensagens[2].texto, QStringLiteral("Não existe assunto para editar!"));
    EXPECT_EQ(dialogos.mensagens[3].titulo, QStringLiteral("Exclusão de Assunto"));
    EXPECT_EQ(dialogos.mensagens[3].texto, QStringLiteral("Não existe assunto para excluir!"));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(vazia.Navegando());
}

// A manager sees every user, starts on his own notes with his own row
// chosen, and moves to another user's notes through the users' list.
TEST_P(JanelasEscritorio, FollowUpDoGerente)
{
    CriarUsuarioTeste(81, QStringLiteral("JOAO"));
    // João's note is the first row of the table and has the lower REFERENCIAL, so opening on "Da
    // Maria" shows that the window chose by user and not by row order. Each user has a single
    // note, which is why looking at the first one is enough.
    Banco().Executar(QStringLiteral("insert into UVE_TAREFAS (REFERENCIAL, GRUPO, ASSUNTO, USUARIO, ALARME, REMETENTE) "
                                    "values (1, 'Cobrança', 'Do João', 81, 'N', 81)"));
    Banco().Executar(QStringLiteral("insert into UVE_TAREFAS (REFERENCIAL, GRUPO, ASSUNTO, USUARIO, ALARME, REMETENTE) "
                                    "values (2, 'Execução', 'Da Maria', 80, 'S', 81)"));
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_FOLLOW")});
    TF_Follow_Up janela;
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Follow-Up"));
    ASSERT_TRUE(janela.grdUsuarios->isVisible());
    // The text of the first note in the first group. topLevelItem returns null on an empty tree,
    // and a group may have no children; both give an empty string, so the comparison fails instead
    // of crashing.
    const auto notaMostrada = [&] {
        QTreeWidgetItem *grupo = janela.arvNotas->topLevelItem(0);
        return grupo && grupo->childCount() > 0 ? grupo->child(0)->text(0) : QString();
    };
    // Reads the cell the grid's cursor is on, in whatever column that is. The search below
    // compares in that same column, so both look at the login name.
    const auto usuarioEscolhido = [&] {
        return janela.grdUsuarios->TextoExibido(janela.grdUsuarios->currentIndex());
    };
    EXPECT_EQ(notaMostrada(), QStringLiteral("Da Maria"));
    EXPECT_EQ(usuarioEscolhido(), QStringLiteral("MARIA"));
    janelastst_Capturar(janela, QStringLiteral("F_Follow_Up_Gerente"));

    const QAbstractItemModel *modelo = janela.grdUsuarios->model();
    // João is found by the text shown, so the test does not rely on the order of the users. Moving
    // the grid's current cell must by itself reload the notes: no click follows.
    for (int linha = 0; linha < modelo->rowCount(); ++linha) {
        const QModelIndex indice = modelo->index(linha, janela.grdUsuarios->currentIndex().column());
        if (janela.grdUsuarios->TextoExibido(indice) == QStringLiteral("JOAO"))
            janela.grdUsuarios->setCurrentIndex(indice);
    }
    EXPECT_EQ(usuarioEscolhido(), QStringLiteral("JOAO"));
    EXPECT_EQ(notaMostrada(), QStringLiteral("Do João"));
    EXPECT_EQ(janela.Dados->UsuarioSelecionado(), 81);
}

// A query-only user opens documents but changes nothing; a document reaches
// the desktop only as a temporary copy; with an empty list no tab but the
// list can be reached.
TEST_P(JanelasEscritorio, FontesDePesquisaConsultaEDocumentos)
{
    {
        ConcederChavesTeste(80, {QStringLiteral("UVE_PESQ_FONTES")});
        TF_Pesquisas vazia;
        vazia.show();
        // With no sources in the table the move to the documents page is undone, and the index
        // comes back to the list at 0.
        vazia.pcPaginas->setCurrentIndex(2);
        EXPECT_EQ(vazia.pcPaginas->currentIndex(), 0);
        EXPECT_FALSE(vazia.pcPaginas->isTabEnabled(1));
    }
    // One source with a date and one without: the editing loop below needs both to show that a
    // save neither invents a date nor loses one.
    Banco().Executar(QStringLiteral("insert into UVE_FONTE_PESQUISA (REFERENCIAL, ASSUNTO, FONTE, PALAVRA_CHAVE, DATA) "
                                    "values (1, 'Prescrição intercorrente', 'STJ - REsp 1.340.553', 'prescrição', "
                                    "'2024-03-15 00:00:00')"));
    Banco().Executar(QStringLiteral("insert into UVE_FONTE_PESQUISA (REFERENCIAL, ASSUNTO, FONTE, PALAVRA_CHAVE) "
                                    "values (2, 'Redirecionamento', 'Súmula 435', 'sócio')"));
    QTemporaryDir pasta;
    // The text holds accented letters, so the bytes go beyond ASCII and the comparison at the end
    // would notice a copy that passed through a text conversion.
    const QString arquivo = janelastst_Arquivo(pasta, "%PDF-1.4 acórdão");
    {
        // The manage key is held only inside this block, to attach the document and save the
        // sources. The window goes away with the block, and the query-only part below builds
        // another.
        ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_FONTES")});
        TF_Pesquisas janela;
        janela.show();
        // No source is chosen before attaching; the document is found further down as the only one
        // of source 1.
        janela.AdicionarArquivos({arquivo});

        // Saving sources through the editors keeps their dates: a source
        // without one stays without, the other keeps its own.
        TDialogosTeste dialogos;
        // Each pass enters and leaves editing without typing anything, so a changed DATA could
        // only come from loading the value into the editor and writing it back.
        for (const int referencial : {2, 1}) {
            ASSERT_TRUE(janela.Dados->Lista->Localizar(QStringLiteral("REFERENCIAL"), referencial));
            janela.btnEditar->click();
            ASSERT_TRUE(janela.Ciclo().EmEdicao());
            if (referencial == 2)
                janelastst_Capturar(janela, QStringLiteral("F_Pesquisas_Detalhes"));
            janela.btnSalvar->click();
            EXPECT_FALSE(janela.Ciclo().EmEdicao());
        }
        // An empty date field has to reach the table as NULL and not as today's date or some
        // placeholder.
        EXPECT_TRUE(Banco().Valor(QStringLiteral("select DATA from UVE_FONTE_PESQUISA where REFERENCIAL = 2")).isNull());
        // The column holds a timestamp, so only its date part is compared with the day.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select DATA from UVE_FONTE_PESQUISA where REFERENCIAL = 1"))
                      .toDateTime()
                      .date(),
                  QDate(2024, 3, 15));
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
    }

    ConcederChavesTeste(80, {QStringLiteral("UVE_PESQ_FONTES")});
    TF_Pesquisas janela;
    janela.show();
    janelastst_Capturar(janela, QStringLiteral("F_Pesquisas"));
    for (QPushButton *botao : {janela.btnNovo, janela.btnEditar, janela.btnExcluir, janela.btnAdicionar, janela.btnRemover})
        EXPECT_FALSE(botao->isEnabled()) << botao->text().toStdString();
    EXPECT_TRUE(janela.btnImprimir->isEnabled());

    // Source 1 is the one holding the document. As the list is no longer empty, page 2 can now be
    // reached, unlike in the first block.
    janela.Dados->Lista->Localizar(QStringLiteral("REFERENCIAL"), 1);
    janela.pcPaginas->setCurrentIndex(2);
    ASSERT_EQ(janela.pcPaginas->currentIndex(), 2);
    EXPECT_FALSE(janela.pnlBotoes->isVisible());
    ASSERT_EQ(janela.lstDocumentos->topLevelItemCount(), 1);
    janelastst_Capturar(janela, QStringLiteral("F_Pesquisas_Fontes"));

    QStringList abertos;
    // Takes the place of the desktop's opener and must be registered before the click. It notes
    // the path and returns true for success, which is why no message is expected afterwards.
    TFabrica<IAberturaArquivo>::RegistrarChamada([&](const QString &caminho) {
        abertos.append(caminho);
        return true;
    });
    TDialogosTeste dialogos;
    janela.btnAbrirClick();
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_NE(abertos[0], arquivo);
    // The copy has to be still there after btnAbrirClick returns, as an outside program would read
    // it only later, and it must hold the same bytes as the attached file.
    QFile copia(abertos[0]);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("%PDF-1.4 acórdão"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Deleting a source and removing a document ask first, in the window's
// words; "Não" keeps them.
TEST_P(JanelasEscritorio, FontesDePesquisaPerguntaAntesDeExcluir)
{
    Banco().Executar(QStringLiteral("insert into UVE_FONTE_PESQUISA (REFERENCIAL, ASSUNTO) values (1, 'Prescrição')"));
    Banco().Executar(QStringLiteral("insert into UVE_FONTE_PESQUISA (REFERENCIAL, ASSUNTO) values (2, 'Decadência')"));
    QTemporaryDir pasta;
    const QString arquivo = janelastst_Arquivo(pasta, "%PDF-1.4");
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_FONTES")});
    TDialogosTeste dialogos;
    TF_Pesquisas janela;
    janela.show();
    janela.AdicionarArquivos({arquivo});
    janela.pcPaginas->setCurrentIndex(2);
    ASSERT_EQ(janela.lstDocumentos->topLevelItemCount(), 1);
    // One answer is taken by each question in order: no and yes for the document, then no and yes
    // for the source. An extra question anywhere would shift the answers that follow.
    for (bool r : {false, true, false, true})
        dialogos.respostas.enqueue(r);
    janela.btnRemover->click();
    EXPECT_EQ(janela.lstDocumentos->topLevelItemCount(), 1);
    janela.btnRemover->click();
    EXPECT_EQ(janela.lstDocumentos->topLevelItemCount(), 0);

    janela.pcPaginas->setCurrentIndex(0);
    janela.btnExcluir->click();
    // "Não" leaves both sources and "Sim" takes one away, which is why two were inserted.
    EXPECT_EQ(janela.Dados->Lista->Quantidade(), 2);
    janela.btnExcluir->click();
    EXPECT_EQ(janela.Dados->Lista->Quantidade(), 1);
    // Comparing the whole list also shows that each click asked exactly once, in the order of the
    // clicks.
    EXPECT_EQ(dialogos.perguntas, QList<QString>({QStringLiteral("Deseja realmente remover o documento selecionado?"),
                                                  QStringLiteral("Deseja realmente remover o documento selecionado?"),
                                                  QStringLiteral("Deseja realmente excluir a fonte de pesquisa selecionada?"),
                                                  QStringLiteral("Deseja realmente excluir a fonte de pesquisa selecionada?")}));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A date is typed into the research source's empty date field as a clerk
// types it; a date that does not exist is refused where it is typed. The
// source being typed is not lost by closing the window: Cancelar keeps it,
// Sim saves it with its date.
TEST_P(JanelasEscritorio, FontesDePesquisaDataDigitadaENadaSePerdeAoFechar)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_FONTES")});
    TDialogosTeste dialogos;
    TAreaTeste area(QSize(900, 600));
    // Created with new because the subwindow takes it over: closing destroys it, as checked at the
    // end through vigia.
    auto *janela = new TF_Pesquisas;
    QMdiSubWindow *sub = area.Hospedar(janela);
    // A widget reports focus only inside the active window, so without this the hasFocus checks
    // below would mean nothing.
    QApplication::setActiveWindow(&area.Area);
    janela->btnNovo->click();
    janela->cbAssunto->setEditText(QStringLiteral("Prescrição"));
    janela->cbFonte->setEditText(QStringLiteral("STJ"));
    janela->edtPalavraChave->setText(QStringLiteral("prazo"));

    // The event goes straight to the date field, whichever widget has the focus, and is handled
    // before sendEvent returns. The text goes with the key because an editor inserts the text of
    // the event.
    const auto tecla = [&](int chave, const QString &texto = QString()) {
        QKeyEvent evento(QEvent::KeyPress, chave, Qt::NoModifier, texto);
        QApplication::sendEvent(janela->dtData, &evento);
    };
    // '3' becomes Key_0 + 3, which is Key_3, and '/' becomes Key_Slash. For other characters
    // digitValue gives -1 and a wrong key, so the text may hold only digits and slashes.
    const auto digitar = [&](const QString &texto) {
        for (const QChar c : texto)
            tecla(c == u'/' ? Qt::Key_Slash : Qt::Key_0 + c.digitValue(), QString(c));
    };
    janela->dtData->setFocus();
    // February 2024 ends on the 29th. The date is refused when Tab tries to leave the field, and
    // the focus stays there so the clerk can correct it.
    digitar(QStringLiteral("31/02/2024"));
    tecla(Qt::Key_Tab);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Data inválida"));
    EXPECT_TRUE(janela->dtData->hasFocus());
    // Ten backspaces for the ten characters of "31/02/2024", which the refusal left in the field.
    for (int i = 0; i < 10; ++i)
        tecla(Qt::Key_Backspace);
    digitar(QStringLiteral("15/03/2024"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(DataDoCampo(janela->dtData), QDate(2024, 3, 15));
    EXPECT_FALSE(janela->dtData->hasFocus());
    janelastst_Capturar(*sub, QStringLiteral("F_Pesquisas_DataDigitada"));

    QPointer<TF_Pesquisas> vigia(janela);
    // Kept now because the window no longer exists when the question's text is compared.
    const QString titulo = janela->windowTitle();
    // The answer must be waiting before close, which asks its question while it runs.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    sub->close();
    ASSERT_FALSE(vigia.isNull());
    EXPECT_TRUE(janela->Ciclo().EmEdicao());
    EXPECT_EQ(janela->edtPalavraChave->text(), QStringLiteral("prazo"));

    dialogos.botoes.enqueue(IDialogos::mrSim);
    sub->close();
    // The closed window is only marked for deletion, and this test does not return to an event
    // loop. Sending the deferred deletions by hand destroys it; otherwise vigia would still point
    // at it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 2);
    EXPECT_EQ(dialogos.mensagensBotoes[1].texto,
              QStringLiteral("Existem alterações não salvas em ") + titulo + QStringLiteral(". Deseja salvá-las?"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DATA from UVE_FONTE_PESQUISA where PALAVRA_CHAVE = 'prazo'"))
                  .toDateTime()
                  .date(),
              QDate(2024, 3, 15));
}

// A keyword column of 20 characters is enlarged when the window shows, and
// the window closes itself.
TEST_P(JanelasEscritorio, FontesDePesquisaAumentaPalavraChaveEFecha)
{
    Banco().Executar(QStringLiteral("drop table UVE_FONTE_PESQUISA"));
    // The same table, but with PALAVRA_CHAVE at the 20 characters that make the window enlarge it.
    Banco().Executar(QStringLiteral("create table UVE_FONTE_PESQUISA (REFERENCIAL integer not null primary key, "
                                    "ASSUNTO varchar(50), COMPLEMENTO varchar(50), FONTE varchar(30), "
                                    "PALAVRA_CHAVE char(20), DATA timestamp)"));
    TDialogosTeste dialogos;
    // On the heap and watched by a QPointer, as the window may delete itself after closing.
    auto *janela = new TF_Pesquisas;
    QPointer<TF_Pesquisas> vigia(janela);
    janela->show();
    // The window closes itself from the event loop; a loaded machine gets
    // a generous bound.
    QElapsedTimer espera;
    espera.start();
    // vigia is tested first because the window may be gone after any round of events. The loop
    // ends when it is deleted, hidden or ten seconds have passed, and the next check tells the
    // last case from the others.
    while (vigia && vigia->isVisible() && espera.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(!vigia || !vigia->isVisible());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Aumento de Campo"));
    // If the window already deleted itself the pointer is null and delete does nothing; if it was
    // only hidden, this frees it.
    delete vigia.data();
}

// The calculator opens from its menu row floating above the other windows;
// a cleared date stops the calculation, and a worked example comes out.
TEST_P(JanelasEscritorio, CalculadoraPeloMenu)
{
    TPrincipalTeste principal(RegistrarFerramentasEscritorio);
    // The dates start on the server's date: the one before opening or, past
    // midnight, the one after.
    const QDate antes = ServerNow().date();
    // The window is opened by its menu number, so the test also covers its registration by
    // RegistrarFerramentasEscritorio.
    principal.Despachante.AbreModulo(1015);
    const QDate depois = ServerNow().date();
    ASSERT_EQ(principal.Area->subWindowList().size(), 1);
    QMdiSubWindow *sub = principal.Area->subWindowList().first();
    auto *calculadora = qobject_cast<TF_Calculadora *>(sub->widget());
    ASSERT_NE(calculadora, nullptr);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(calculadora->Pagina(), TF_Calculadora::pgNumerica);
    // Types 12 + 30 =, so the display must show 42. The result stays there as the first operand of
    // the division typed below.
    for (const char *tecla : {"1", "2", "+", "3", "0", "="})
        calculadora->Tecla(QString::fromLatin1(tecla));
    EXPECT_EQ(calculadora->edtVisor->text(), QStringLiteral("42"));
    // The keyboard works the same keys: 42 / 8 = 5,25; Esc clears.
    const auto digitar = [&](Qt::Key tecla, const QString &texto) {
        QKeyEvent pressiona(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(calculadora->pnlNumerica, &pressiona);
    };
    digitar(Qt::Key_Slash, QStringLiteral("/"));
    digitar(Qt::Key_8, QStringLiteral("8"));
    digitar(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(calculadora->edtVisor->text(), QStringLiteral("5,25"));
    digitar(Qt::Key_Escape, QString());
    EXPECT_EQ(calculadora->edtVisor->text(), QStringLiteral("0"));
    // Puts 42 back on the display only so that the picture does not show a bare 0.
    digitar(Qt::Key_4, QStringLiteral("4"));
    digitar(Qt::Key_2, QStringLiteral("2"));
    janelastst_Capturar(*sub, QStringLiteral("F_Calculadora_Numerica"));

    // F3 is also the main window's "Portal de Comunicação": while the
    // calculator has the focus its own F3 wins, and only it fires.
    int portal = 0;
    auto *acaoPortal = new QAction(&principal.Principal);
    acaoPortal->setShortcut(QKeySequence(Qt::Key_F3));
    principal.Principal.addAction(acaoPortal);
    QObject::connect(acaoPortal, &QAction::triggered, [&] { ++portal; });
    calculadora->pnlNumerica->setFocus();
    digitar(Qt::Key_F3, QString());
    EXPECT_EQ(calculadora->Pagina(), TF_Calculadora::pgDatas);
    EXPECT_EQ(portal, 0);
    // Text that does not parse gives an invalid date, equal to neither antes nor depois, so a
    // wrong format fails here too.
    const QDate inicial = QDate::fromString(calculadora->edtData1->text(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(inicial == antes || inicial == depois) << calculadora->edtData1->text().toStdString();
    EXPECT_EQ(calculadora->edtData2->text(), calculadora->edtData1->text());
    TDialogosTeste dialogos;
    calculadora->edtData1->clear();
    calculadora->CalcularDataClick();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Data informada inválida."));
    EXPECT_TRUE(calculadora->edtResultadoData->text().isEmpty());

    calculadora->cbOperacaoData->setCurrentIndex(odSomarAnos);
    EXPECT_EQ(calculadora->lblQuantidadeData->text(), QStringLiteral("Anos:"));
    // 01/03/2024 plus one year is expected as 28/02/2025, the day before 01/03/2025. A bare
    // QDate::addYears would give 01/03/2025, so it cannot stand in for this calculation.
    calculadora->edtData1->setText(QStringLiteral("01/03/2024"));
    calculadora->spnQuantidadeData->setValue(1);
    calculadora->CalcularDataClick();
    EXPECT_EQ(calculadora->edtResultadoData->text(), QStringLiteral("28/02/2025"));
    calculadora->cbOperacaoData->setCurrentIndex(odDiferenca);
    // Changing the operation shows the second date and clears the previous result, so the
    // 28/02/2025 of the sum is never read as the answer to a difference.
    EXPECT_TRUE(calculadora->edtData2->isVisible());
    EXPECT_TRUE(calculadora->edtResultadoData->text().isEmpty());
    // daysTo between these dates gives 28, while the expected text says 27 days and no month: the
    // calculator's own rule is what is being checked here.
    calculadora->edtData1->setText(QStringLiteral("31/01/2024"));
    calculadora->edtData2->setText(QStringLiteral("28/02/2024"));
    calculadora->CalcularDataClick();
    EXPECT_EQ(calculadora->edtResultadoData->text(), QStringLiteral("0 ano(s), 0 mês(es) e 27 dia(s)"));
    calculadora->CopiarClick();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0 ano(s), 0 mês(es) e 27 dia(s)"));
    // Pasting fills the first date; the copy above took the result.
    QApplication::clipboard()->setText(QStringLiteral("10/01/2024"));
    calculadora->ColarClick();
    EXPECT_EQ(calculadora->edtData1->text(), QStringLiteral("10/01/2024"));
    janelastst_Capturar(*sub, QStringLiteral("F_Calculadora_Datas"));

    calculadora->actHoras->trigger();
    calculadora->cbOperacaoHora->setCurrentIndex(ohSomarHoras);
    // 23:00 plus two hours passes midnight and starts again at 01:00:00, with nothing in the
    // result about the next day.
    calculadora->edtHora1->setTime(QTime(23, 0));
    calculadora->spnQuantidadeHora->setValue(2);
    calculadora->CalcularHoraClick();
    EXPECT_EQ(calculadora->edtResultadoHora->text(), QStringLiteral("01:00:00"));
    janelastst_Capturar(*sub, QStringLiteral("F_Calculadora_Horas"));
    sub->close();
    LimparRegistroJanelas();
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasEscritorio, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
