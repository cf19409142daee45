/*
 * Checks the procedure manual at two levels, on each database server of the test setup. The
 * Procedimentos tests call TCadastroProcedimentos and TQReport1_Procedim directly, then read the
 * tables back through Banco(). The JanelaProcedimentos tests drive TF_Procedimentos through its
 * pages, buttons and fields and compare the window, the recorded dialogs and the stored rows. Both
 * start from the rows of proct_Preencher, so the codes 1, 2, 10 and 20 in the expectations refer
 * to that data. Window tests grant rights before they build the window, and register a document
 * editor before they open a document.
 */
#include "AmbienteTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EditorDocumentoRico.h"
#include "EditorTextoRico.h"
#include "EscritorRTF.h"
#include "LeitorRTF.h"
#include "EscritorioTeste.h"
#include "Excecoes.h"
#include "Despachante.h"
#include "F_Bancos.h"
#include "F_Carga.h"
#include "F_Procedimentos.h"
#include "FerramentasEscritorio.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "Procedimentos.h"
#include "QReport1_Procedim.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Two groups; group 1 holds an active and an inactive procedure.
void proct_Preencher(TBancoTeste &banco)
{
    // Groups go in before the procedures that name them by CODIGO_GRUPO. Group 2 stays without
    // procedures, so it serves both as the empty list and as the group that can be deleted.
    banco.Executar(QStringLiteral("insert into UVE_GRUPO_PROCEDIMENTO (CODIGO_GRUPO, DESCRICAO) values (1, 'Cobrança')"));
    banco.Executar(QStringLiteral("insert into UVE_GRUPO_PROCEDIMENTO (CODIGO_GRUPO, DESCRICAO) values (2, 'Protesto')"));
    // The fixed time in 2020 lets a test tell a renewed ATUALIZACAO from an untouched one. This is
    // the only row with a document text.
    banco.Executar(QStringLiteral(
        "insert into UVE_PROCEDIMENTOS (CODIGO_GRUPO, CODIGO_PROCEDIMENTO, TITULO, RESPONSAVEL, ATIVO, ATUALIZACAO, "
        "PROCEDIMENTO) values (1, 10, 'Abertura de processo', 'Setor de Cobrança', 'S', '2020-05-04 08:30:00', "
        "'Primeiro passo')"));
    // PROCEDIMENTO is left out here, so procedure 20 starts with a null document as well as being
    // inactive.
    banco.Executar(QStringLiteral(
        "insert into UVE_PROCEDIMENTOS (CODIGO_GRUPO, CODIGO_PROCEDIMENTO, TITULO, RESPONSAVEL, ATIVO, ATUALIZACAO) "
        "values (1, 20, 'Arquivamento', 'Arquivo', 'N', '2020-05-04 08:30:00')"));
}

// Walks the rows in dataset order, so comparing the result also checks the sorting. The walk moves
// the current row and leaves it on the last one; a caller must call IrPara before it reads fields
// again.
QList<int> proct_Codigos(TConjuntoDados &dados)
{
    QList<int> codigos;
    for (int linha = 0; linha < dados.Quantidade(); ++linha) {
        dados.IrPara(linha);
        codigos.append(dados.Valor(QStringLiteral("CODIGO_PROCEDIMENTO")).toInt());
    }
    return codigos;
}

// The group is fixed at 1, so a procedure saved in another group is not found here. The field name
// is put into the SQL text as it stands, which is why callers pass a literal column name.
QVariant proct_Valor(TBancoTeste &banco, const QString &campo, int codigo)
{
    return banco.Valor(QStringLiteral("select %1 from UVE_PROCEDIMENTOS where CODIGO_GRUPO = 1 and "
                                      "CODIGO_PROCEDIMENTO = %2")
                           .arg(campo)
                           .arg(codigo));
}

// The seconds between a stored update time and the server's clock now.
qint64 proct_SegundosDoServidor(TBancoTeste &banco, bool postgres, int codigo)
{
    // The clock is read from the server under test, so a difference between its time and that of
    // the test machine does not count. PostgreSQL and Firebird need different statements: Firebird
    // selects from its one-row table rdb$database, and localtimestamp gives PostgreSQL's time
    // without a zone, like the stored value.
    const QDateTime agora = banco.Valor(postgres ? QStringLiteral("select localtimestamp")
                                                 : QStringLiteral("select current_timestamp from rdb$database"))
                                .toDateTime();
    // The absolute value matters because callers only test an upper limit: a stored time far in
    // the future would otherwise give a negative number and pass.
    return qAbs(proct_Valor(banco, QStringLiteral("ATUALIZACAO"), codigo).toDateTime().secsTo(agora));
}

} // namespace

// Adds nothing to the base fixture but a suite name of its own. Each test fills the database
// itself, unlike the window fixture further down.
class Procedimentos : public TTesteEscritorio
{
};

// The last argument of CarregarProcedimentos decides whether rows with ATIVO = 'N' are included.
TEST_P(Procedimentos, InactiveProceduresAreListedOnlyWhenAllAreAsked)
{
    proct_Preencher(Banco());
    TConjuntoDados dados;
    TCadastroProcedimentos::CarregarProcedimentos(dados, 1, false);
    EXPECT_EQ(proct_Codigos(dados), QList<int>({10}));
    // The same dataset is loaded twice on purpose: the second load must replace the rows of the
    // first, giving 10, 20 and not 10, 10, 20.
    TCadastroProcedimentos::CarregarProcedimentos(dados, 1, true);
    EXPECT_EQ(proct_Codigos(dados), QList<int>({10, 20}));
    // Row 1 is procedure 20, as the list just compared shows. ATIVO_MARCADO and HORA are not
    // columns of the insert: they come with the load, the first as a boolean for 'N', the second
    // as the time part of 2020-05-04 08:30:00.
    dados.IrPara(1);
    EXPECT_EQ(dados.Valor(QStringLiteral("ATIVO_MARCADO")).toBool(), false);
    EXPECT_EQ(dados.Valor(QStringLiteral("HORA")).toString(), QStringLiteral("08:30:00"));
    dados.IrPara(0);
    EXPECT_EQ(dados.Valor(QStringLiteral("PROCEDIMENTO")).toString(), QStringLiteral("Primeiro passo"));
}

// Covers both ways a code can be refused: a duplicate is reported with the program's own message,
// an empty one by the database error EBancoDados. After each kind of refusal the stored rows are
// read to see that nothing changed.
TEST_P(Procedimentos, DuplicateOrEmptyCodesAreRefused)
{
    proct_Preencher(Banco());
    // Turns the outcome of a save into a string that can be compared: the message of an EKoltErro,
    // or an empty string when the save went through. An exception of an unrelated type is not
    // caught here and fails the test.
    const auto mensagem = [](const auto &gravar) {
        try {
            gravar();
        } catch (const EKoltErro &erro) {
            return erro.Mensagem();
        }
        return QString();
    };
    const QString esperada = QStringLiteral("Código do Registro já Cadastrado!.");
    // Without a second argument the group is saved as new, and code 2 is taken by 'Protesto'.
    EXPECT_EQ(mensagem([] { TCadastroProcedimentos::GravarGrupo({2, QStringLiteral("Outro")}); }), esperada);
    // The second argument is the code the group has now, so this tries to renumber group 1 to 2
    // and meets the same duplicate.
    EXPECT_EQ(mensagem([] { TCadastroProcedimentos::GravarGrupo({2, QStringLiteral("Outro")}, 1); }), esperada);
    TProcedimento procedimento;
    // Code 20 belongs to the inactive procedure of group 1: a procedure hidden from the usual list
    // still occupies its code.
    procedimento.Codigo = 20;
    procedimento.Titulo = QStringLiteral("Repetido");
    EXPECT_EQ(mensagem([&] { TCadastroProcedimentos::GravarProcedimento(procedimento, 1); }), esperada);
    // The same code in another group is another procedure.
    EXPECT_EQ(mensagem([&] { TCadastroProcedimentos::GravarProcedimento(procedimento, 2); }), QString());
    // The old description shows that neither refused save wrote 'Outro' over group 2.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DESCRICAO from UVE_GRUPO_PROCEDIMENTO where CODIGO_GRUPO = 2")),
              QStringLiteral("Protesto"));

    // A code left empty is not a code 0: the database refuses it.
    TGrupoProcedimento grupoSemCodigo;
    grupoSemCodigo.Descricao = QStringLiteral("Sem código");
    // SemCodigo tells an empty code apart from the number 0, which an integer field alone could
    // not do.
    grupoSemCodigo.SemCodigo = true;
    EXPECT_THROW(TCadastroProcedimentos::GravarGrupo(grupoSemCodigo), EBancoDados);
    // The same refusal is expected when an existing group, here 2, is edited and its code emptied.
    EXPECT_THROW(TCadastroProcedimentos::GravarGrupo(grupoSemCodigo, 2), EBancoDados);
    TProcedimento procedimentoSemCodigo;
    procedimentoSemCodigo.Titulo = QStringLiteral("Sem código");
    procedimentoSemCodigo.SemCodigo = true;
    EXPECT_THROW(TCadastroProcedimentos::GravarProcedimento(procedimentoSemCodigo, 1), EBancoDados);
    // The third argument names procedure 10 as the row being edited; the line above tries the same
    // data as a new row.
    EXPECT_THROW(TCadastroProcedimentos::GravarProcedimento(procedimentoSemCodigo, 1, 10), EBancoDados);
    // A row with code 0 would mean that the empty code had been turned into a number on its way to
    // the database.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_GRUPO_PROCEDIMENTO where CODIGO_GRUPO = 0")),
              0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PROCEDIMENTOS where CODIGO_PROCEDIMENTO = 0")),
              0);
    // The refused edit of procedure 10 must not have left its new title behind.
    EXPECT_EQ(proct_Valor(Banco(), QStringLiteral("TITULO"), 10).toString(), QStringLiteral("Abertura de processo"));
}

// An edit has to write the inactive state as given and take the update time from the server, and a
// renumbered group must not lose its procedures.
TEST_P(Procedimentos, EditingKeepsTheActiveStateAndTakesTheServerClock)
{
    proct_Preencher(Banco());
    TProcedimento procedimento;
    procedimento.Codigo = 20;
    procedimento.Titulo = QStringLiteral("Arquivamento definitivo");
    procedimento.Responsavel = QStringLiteral("Arquivo Geral");
    procedimento.Ativo = false;
    // The last argument is the code the row already has. Keeping that code, 20 to 20, must not
    // count as a duplicate of the row itself.
    TCadastroProcedimentos::GravarProcedimento(procedimento, 1, 20);

    EXPECT_EQ(proct_Valor(Banco(), QStringLiteral("ATIVO"), 20).toString(), QStringLiteral("N"));
    EXPECT_EQ(proct_Valor(Banco(), QStringLiteral("TITULO"), 20).toString(), QStringLiteral("Arquivamento definitivo"));
    // Sixty seconds allow for a slow run, while the seeded time of 2020 would miss the limit by
    // years.
    EXPECT_LE(proct_SegundosDoServidor(Banco(), Postgres(), 20), 60);
    // A new group code carries its procedures along.
    TCadastroProcedimentos::GravarGrupo({7, QStringLiteral("Cobrança")}, 1);
    // The count of 2 takes in procedures 10 and 20, so the inactive one moves to group 7 as well.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PROCEDIMENTOS where CODIGO_GRUPO = 7")).toInt(), 2);
}

// GravarDocumento takes an optional text. With none it leaves the document as it is but still sets
// ATUALIZACAO; with one it replaces the document.
TEST_P(Procedimentos, ClosingTheEditorWithoutSavingStillRenewsTheUpdate)
{
    proct_Preencher(Banco());
    TCadastroProcedimentos::GravarDocumento(1, 10, std::nullopt);
    EXPECT_EQ(TCadastroProcedimentos::Documento(1, 10), QStringLiteral("Primeiro passo"));
    EXPECT_LE(proct_SegundosDoServidor(Banco(), Postgres(), 10), 60);

    // The text holds what could be damaged on the way to the server and back: a line break, quotes
    // that would end an SQL literal, a semicolon, a percent sign and characters outside ASCII. It
    // must return exactly as written.
    const QString texto = QStringLiteral("Passo 1: abrir o processo\nPasso 2: 'citar' o devedor; 100% ção €");
    TCadastroProcedimentos::GravarDocumento(1, 10, texto);
    EXPECT_EQ(TCadastroProcedimentos::Documento(1, 10), texto);
    // Saving a document touches the same row as the procedure's other data, so the active state is
    // checked to be still 'S'.
    EXPECT_EQ(proct_Valor(Banco(), QStringLiteral("ATIVO"), 10).toString(), QStringLiteral("S"));
}

// Deletion is tried at the level below the window, where a group that still has procedures is
// refused and an empty one goes.
TEST_P(Procedimentos, AGroupWithProceduresIsKept)
{
    proct_Preencher(Banco());
    TDialogosTeste d;
    TCadastroProcedimentos::ExcluirProcedimento(1, 10);
    // Procedure 20 is still in group 1 after 10 is deleted, so an inactive procedure alone is
    // enough to hold its group.
    EXPECT_THROW(TCadastroProcedimentos::ExcluirGrupo(1), EBancoDados);
    TCadastroProcedimentos::ExcluirGrupo(2);
    // The dialog recorder exists only for this check: the deleting methods must not put a question
    // to the user themselves.
    EXPECT_TRUE(d.perguntas.isEmpty()) << "the window asks";
    // What remains is procedure 20 and its group 1; procedure 10 and group 2 are gone.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PROCEDIMENTOS")).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_GRUPO_PROCEDIMENTO")).toInt(), 1);
}

// Reads the report as a flat list of lines: four heading lines, the document broken to the page
// width, then whatever follows. A second report object is then prepared into pages.
TEST_P(Procedimentos, TheReportPrintsEachListedProcedureWithItsDocument)
{
    proct_Preencher(Banco());
    // Forty times "palavra " is 320 characters, 319 after the trim. The last blank has to go, or
    // the pieces joined again with single blanks would differ from the text.
    const QString longa = QStringLiteral("palavra ").repeated(40).trimmed();
    TCadastroProcedimentos::GravarDocumento(1, 10, longa + QStringLiteral("\nsegunda linha"));
    // Copies the texts out of the report, so the list outlives the temporary report object passed
    // in.
    const auto textos = [](const TQReport1_Procedim &relatorio) {
        QStringList linhas;
        for (const auto &linha : relatorio.Linhas())
            linhas.append(linha.Texto);
        return linhas;
    };
    const QStringList ativos = textos(TQReport1_Procedim(1, false));
    // Stops the test here if the list is too short, because at() below must not be called with an
    // index out of range.
    ASSERT_GE(ativos.size(), 8);
    EXPECT_EQ(ativos.at(0), QStringLiteral("Grupo: 1 - Cobrança"));
    EXPECT_EQ(ativos.at(1), QStringLiteral("Procedimento: 10 - Abertura de processo"));
    EXPECT_TRUE(ativos.at(2).startsWith(QStringLiteral("Atualização: "))) << ativos.at(2).toStdString();
    EXPECT_EQ(ativos.at(3), QStringLiteral("Descrição do Procedimento"));
    // The long line is broken at blanks into lines that fit the page.
    const int quebra = ativos.indexOf(QStringLiteral("segunda linha"));
    // Document lines start at index 4. An index above 5 for the second line means that at least
    // entries 4 and 5 belong to the long line, so it really was broken; a text not found gives -1
    // and fails too.
    ASSERT_GT(quebra, 5);
    // With the second line at index 7, for example, this joins entries 4, 5 and 6. Equality shows
    // that no word was lost, repeated or cut in the middle.
    EXPECT_EQ(ativos.mid(4, quebra - 4).join(u' '), longa);
    // The flag of the report works like the one of the list: false leaves out the inactive
    // procedure 20, true prints it.
    EXPECT_FALSE(ativos.join(u'\n').contains(QStringLiteral("Arquivamento")));
    EXPECT_TRUE(textos(TQReport1_Procedim(1, true)).join(u'\n').contains(QStringLiteral("20 - Arquivamento")));

    TQReport1_Procedim relatorio(1, false);
    // Asserted before the first page is taken, since first() needs a list that is not empty.
    ASSERT_EQ(relatorio.Preparar(), 1);
    EXPECT_TRUE(relatorio.TextosDasPaginas().first().contains(QStringLiteral("UVE - 011")));
}

// A document stored as RTF must be printed as words, without control words or backslashes, both in
// the list of lines and on the prepared page.
TEST_P(Procedimentos, TheReportPrintsTheWordsOfAnRTFDocument)
{
    proct_Preencher(Banco());
    // The sample mixes the cases that matter for line breaks: \'e7 and \'e3 stand for ç and ã, a
    // bold group lies inside a paragraph, a table has one cell, and \line breaks a line within a
    // paragraph.
    TCadastroProcedimentos::GravarDocumento(
        1, 10, QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Cita\\'e7\\'e3o do {\\b devedor}\\par"
                              "\\trowd\\cellx2000\\pard\\intbl Prazo\\cell\\row\\pard Fim\\line linha}"));
    QStringList linhas;
    const TQReport1_Procedim manual(1, false);
    for (const auto &linha : manual.Linhas())
        linhas.append(linha.Texto);
    // The document begins right after this heading, so the heading is looked up instead of relying
    // on a fixed position.
    const int inicio = linhas.indexOf(QStringLiteral("Descrição do Procedimento"));
    ASSERT_GE(inicio, 0);
    // The bold group does not split "Citação do devedor", the cell gives a line of its own, and
    // \line separates "Fim" from "linha". The fifth entry is the empty line after the document.
    EXPECT_EQ(linhas.mid(inicio + 1, 5),
              (QStringList{QStringLiteral("Citação do devedor"), QStringLiteral("Prazo"), QStringLiteral("Fim"),
                           QStringLiteral("linha"), QString()}));
    const QString tudo = linhas.join(u'\n');
    EXPECT_FALSE(tudo.contains(QStringLiteral("rtf1")));
    EXPECT_FALSE(tudo.contains(u'\\'));

    // The lines alone do not show what lands on paper, so the same words are looked for again in
    // the texts of the page.
    TQReport1_Procedim relatorio(1, false);
    ASSERT_EQ(relatorio.Preparar(), 1);
    const QString pagina = relatorio.TextosDasPaginas().first().join(u'\n');
    EXPECT_TRUE(pagina.contains(QStringLiteral("Citação do devedor")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("\\rtf1")));
    EXPECT_TRUE(relatorio.TextosDasPaginas().first().contains(QStringLiteral("UVE - 011")));
}

// ---------------------------------------------------------------- window

class JanelaProcedimentos : public TTesteEscritorio
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because Banco() is used two lines below.
        TTesteEscritorio::SetUp();
        // Widgets cannot be created without a QApplication. A failure here ends the set-up, and
        // GoogleTest then skips the test body.
        ASSERT_TRUE(TemQApplication());
        proct_Preencher(Banco());
    }
    void TearDown() override
    {
        // The editor factory is shared by all tests and keeps what a test registered. One of those
        // functions captures local variables of its test by reference, so it must not stay
        // registered after that test ends.
        TFabrica<IEditorTextoRico>::Remover();
        TTesteEscritorio::TearDown();
    }
};

// A refused save must leave the window in edit mode with the typed data, so that the clerk can
// correct the code and save again.
TEST_P(JanelaProcedimentos, AManagerIsToldOfADuplicateCodeAndStaysInEdit)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_PROCED")});
    TDialogosTeste d;
    TF_Procedimentos janela;
    janela.show();
    // Documents and printing belong to procedures, so on the groups page even a manager finds both
    // buttons disabled.
    EXPECT_FALSE(janela.btnDocumento->isEnabled()) << "groups page";
    EXPECT_FALSE(janela.btnImprimir->isEnabled()) << "groups page";
    ASSERT_TRUE(janela.btnNovo->isEnabled());

    janela.btnNovo->click();
    EXPECT_FALSE(janela.pgcPrincipal->isTabEnabled(1)) << "no page change while editing";
    // Code 2 is already used by 'Protesto', which provokes the refusal.
    janela.edtCodigoGrupo->setText(QStringLiteral("2"));
    janela.edtDescricaoGrupo->setText(QStringLiteral("Repetido"));
    janela.btnSalvar->click();
    ASSERT_EQ(d.mensagens.size(), 1);
    EXPECT_EQ(d.mensagens.first().texto, QStringLiteral("Código do Registro já Cadastrado!."));
    EXPECT_TRUE(janela.Ciclo().EmEdicao());
    EXPECT_TRUE(janela.btnSalvar->isVisible());

    // Only the code is corrected; the description typed before the refused save is still in its
    // field.
    janela.edtCodigoGrupo->setText(QStringLiteral("3"));
    janela.btnSalvar->click();
    EXPECT_FALSE(janela.Ciclo().EmEdicao());
    // Two seeded groups and the new one make 3. The new group must also be the current row after
    // the list is loaded again.
    EXPECT_EQ(janela.Grupos()->Quantidade(), 3);
    EXPECT_EQ(janela.Grupos()->Valor(QStringLiteral("CODIGO_GRUPO")).toInt(), 3);
}

// The check box has to be filled from the row when editing starts; otherwise saving another field
// would quietly make the procedure active.
TEST_P(JanelaProcedimentos, EditingAnInactiveProcedureKeepsItInactive)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_PROCED")});
    TDialogosTeste d;
    TF_Procedimentos janela;
    janela.show();
    janela.pgcPrincipal->setCurrentIndex(1);
    EXPECT_EQ(janela.Procedimentos()->Quantidade(), 1) << "the inactive one is hidden";
    // Ticking the box is enough to load the list again: it grows from 1 row to 2 without any
    // button.
    janela.chkExibirTodos->setChecked(true);
    ASSERT_EQ(janela.Procedimentos()->Quantidade(), 2);
    // With all procedures shown in the order 10, 20, row 1 is the inactive one.
    janela.Procedimentos()->IrPara(1);

    janela.btnEditar->click();
    EXPECT_FALSE(janela.chkAtivo->isChecked());
    janela.edtResponsavel->setText(QStringLiteral("Arquivo Central"));
    janela.btnSalvar->click();
    EXPECT_TRUE(d.mensagens.isEmpty());
    EXPECT_EQ(proct_Valor(Banco(), QStringLiteral("ATIVO"), 20).toString(), QStringLiteral("N"));
    EXPECT_EQ(proct_Valor(Banco(), QStringLiteral("RESPONSAVEL"), 20).toString(), QStringLiteral("Arquivo Central"));
    // Procedure 20 is still the current row after the save, although the list has procedure 10
    // before it.
    EXPECT_EQ(janela.Procedimentos()->Valor(QStringLiteral("CODIGO_PROCEDIMENTO")).toInt(), 20);
}

// The buttons follow the page, the state of the row and the two rights.
TEST_P(JanelaProcedimentos, ButtonsFollowPageStateAndRights)
{
    // Each case is a starting situation followed by the button states expected from it.
    struct Caso
    {
        const char *nome;
        int pagina;
        QStringList chaves;
        // The situation: grupoVazio selects group 2, which has no procedures, and editar clicks
        // the edit button before anything is checked.
        bool grupoVazio, editar;
        // The expected states. Two of them serve twice: editarHab also stands for the delete
        // button and salvar for the cancel button, because the window switches these in pairs.
        bool novo, editarHab, documento, imprimir, salvar, exibirTodosVisivel;
    } casos[] = {
        {"manager on groups", 0, {QStringLiteral("UVE_GERI_PROCED")}, false, false, true, true, false, false, false, false},
        {"manager on procedures", 1, {QStringLiteral("UVE_GERI_PROCED")}, false, false, true, true, true, true, false, true},
        {"editor alone edits documents only", 1, {QStringLiteral("UVE_EDIT_PROCED")}, false, false, false, false, true,
         true, false, true},
        {"reader prints", 1, {QStringLiteral("UVE_PESQ_PROCED")}, false, false, false, false, false, true, false, true},
        {"empty list", 1, {QStringLiteral("UVE_GERI_PROCED"), QStringLiteral("UVE_EDIT_PROCED")}, true, false, true,
         false, false, false, false, true},
        {"view page", 2, {QStringLiteral("UVE_GERI_PROCED"), QStringLiteral("UVE_EDIT_PROCED")}, false, false, false,
         false, true, true, false, false},
        {"editing", 1, {QStringLiteral("UVE_GERI_PROCED")}, false, true, false, false, false, false, true, true},
    };
    TDialogosTeste d;
    for (const Caso &c : casos) {
        // Adds the name of the case to a failure message, since the checks below are shared by all
        // seven.
        SCOPED_TRACE(c.nome);
        // The rights given here must replace those of the case before: "editor alone" expects no
        // new or edit button although two manager cases ran just ahead of it. The window is built
        // afterwards, once for each case.
        ConcederChavesTeste(80, c.chaves);
        TF_Procedimentos janela;
        janela.show();
        // The group is changed while the groups page is still the current one, so the procedures
        // page opens on an empty list.
        if (c.grupoVazio)
            janela.Grupos()->Localizar(QStringLiteral("CODIGO_GRUPO"), 2);
        janela.pgcPrincipal->setCurrentIndex(c.pagina);
        if (c.editar)
            janela.btnEditar->click();
        EXPECT_EQ(janela.btnNovo->isEnabled(), c.novo);
        EXPECT_EQ(janela.btnEditar->isEnabled(), c.editarHab);
        EXPECT_EQ(janela.btnExcluir->isEnabled(), c.editarHab);
        EXPECT_EQ(janela.btnDocumento->isEnabled(), c.documento);
        EXPECT_EQ(janela.btnImprimir->isEnabled(), c.imprimir);
        // Print and close are hidden during an edit, while save appears; the box that shows all
        // procedures stays visible but cannot be changed.
        EXPECT_EQ(janela.btnImprimir->isVisible(), !c.editar);
        EXPECT_EQ(janela.btnFechar->isVisible(), !c.editar);
        EXPECT_EQ(janela.btnSalvar->isVisible(), c.salvar);
        EXPECT_EQ(janela.btnCancelar->isEnabled(), c.salvar);
        EXPECT_EQ(janela.chkExibirTodos->isVisible(), c.exibirTodosVisivel);
        EXPECT_EQ(janela.chkExibirTodos->isEnabled(), !c.editar);
    }
}

// The delete question is the window's; "Não" keeps the row.
TEST_P(JanelaProcedimentos, DeletingAsksFirst)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_PROCED")});
    TDialogosTeste d;
    TF_Procedimentos janela;
    janela.show();
    janela.pgcPrincipal->setCurrentIndex(1);
    // The two answers are used in order: the first click gets "no", the second "yes". They are
    // queued before the clicks because the question is answered during the click.
    for (bool r : {false, true})
        d.respostas.enqueue(r);
    janela.btnExcluir->click();
    EXPECT_EQ(janela.Procedimentos()->Quantidade(), 1);
    janela.btnExcluir->click();
    EXPECT_EQ(d.perguntas, QList<QString>(2, QStringLiteral("Deseja realmente excluir o registro selecionado?")));
    // The list is empty although one procedure is left in the table: number 20 is inactive and is
    // not shown here, which is why the count below gives 1.
    EXPECT_EQ(janela.Procedimentos()->Quantidade(), 0);
    EXPECT_FALSE(janela.btnEditar->isEnabled()) << "nothing left to edit";
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PROCEDIMENTOS")).toInt(), 1);
}

TEST_P(JanelaProcedimentos, AnEditorOfDocumentsEditsTheDocumentOnly)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_EDIT_PROCED")});
    TDialogosTeste d;
    QString recebido;
    // Stands in for the rich editor. It notes the text it receives, writes the new text through
    // the reference and returns true, which makes the window store it.
    TFabrica<IEditorTextoRico>::RegistrarChamada([&](QWidget *, int tipo, const QString &nome, QString &texto) {
        EXPECT_EQ(tipo, 1);
        // The editor is handed the title of the procedure, not its code.
        EXPECT_EQ(nome, QStringLiteral("Abertura de processo"));
        recebido = texto;
        texto = QStringLiteral("Novo texto");
        return true;
    });
    TF_Procedimentos janela;
    janela.show();
    janela.pgcPrincipal->setCurrentIndex(1);
    EXPECT_FALSE(janela.btnNovo->isEnabled());
    EXPECT_FALSE(janela.btnEditar->isEnabled());
    EXPECT_FALSE(janela.btnExcluir->isEnabled());
    ASSERT_TRUE(janela.btnDocumento->isEnabled());

    janela.btnDocumentoClick();
    EXPECT_EQ(recebido, QStringLiteral("Primeiro passo"));
    EXPECT_EQ(TCadastroProcedimentos::Documento(1, 10), QStringLiteral("Novo texto"));
    // The preview must show the new text at once, without another selection of the row.
    EXPECT_EQ(janela.memVisualizacao->toPlainText(), QStringLiteral("Novo texto"));
    EXPECT_TRUE(d.mensagens.isEmpty());
}

// A procedure kept as plain text (as it was before rich text) opens with its
// text in the rich editor and is stored as RTF once saved; closing leaves it.
TEST_P(JanelaProcedimentos, TheRichEditorSavesOrLeavesTheText)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_PROCED")});
    // Uses the real editor here, in place of the small function of the test above.
    TFabrica<IEditorTextoRico>::RegistrarChamada(&EditarDocumentoRico);
    TF_Procedimentos janela;
    janela.show();
    // Set up before the document is opened: the editor is modal, so btnDocumentoClick() returns
    // only once this function has closed the dialog.
    QuandoAbrir<QDialog>([](QDialog *editor) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editando Documento Abertura de processo"));
        auto *texto = editor->findChild<QTextEdit *>(QStringLiteral("Editor"));
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(texto->toPlainText(), QStringLiteral("Primeiro passo"));
        // The text is changed before closing; without a change the check after it could not tell
        // discarding from saving.
        texto->setPlainText(QStringLiteral("Revisado"));
        editor->findChild<QPushButton *>(QStringLiteral("btnFechar"))->click();
    });
    janela.btnDocumentoClick();
    EXPECT_EQ(TCadastroProcedimentos::Documento(1, 10), QStringLiteral("Primeiro passo"));
    QuandoAbrir<QDialog>([](QDialog *editor) {
        auto *texto = editor->findChild<QTextEdit *>(QStringLiteral("Editor"));
        texto->setPlainText(QStringLiteral("Revisado ção"));
        // Everything is selected first, so that bold applies to the whole text and not just to the
        // cursor position.
        texto->selectAll();
        editor->findChild<QToolButton *>(QStringLiteral("btnNegrito"))->click();
        EXPECT_TRUE(editor->findChild<QToolButton *>(QStringLiteral("btnNegrito"))->isChecked());
        editor->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("editor_texto_rico.png")));
        editor->findChild<QPushButton *>(QStringLiteral("btnSalvar"))->click();
    });
    janela.btnDocumentoClick();
    const QString guardado = TCadastroProcedimentos::Documento(1, 10);
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("{\\rtf1"))) << guardado.toStdString();
    // Read back into a document, because the wording of the RTF says little by itself; the text
    // and the weight of its first fragment are what count.
    const TDocumentoRico lido = LerTextoOuRTF(guardado);
    EXPECT_EQ(lido.Texto(), QStringLiteral("Revisado ção"));
    EXPECT_EQ(lido.Corpo().begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(janela.memVisualizacao->toPlainText(), QStringLiteral("Revisado ção"));
    EXPECT_TRUE(janela.memVisualizacao->isReadOnly());
}

// A document with bold text and a table, opened in the editor and saved
// unchanged, keeps its text and formats: what is stored is the document
// written again.
TEST_P(JanelaProcedimentos, ARichDocumentSavedUnchangedKeepsItsFormats)
{
    // A centred title in a second font with one bold run, a table of two rows and two columns, and
    // a closing paragraph: enough to notice if text, alignment, bold or cells are lost. In RTF,
    // \fs counts half points, so \fs28 is 14 points.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
        "\\pard\\qc\\plain\\f1\\fs28 Intima\\'e7\\'e3o {\\b em negrito}\\par"
        "\\trowd\\cellx2000\\cellx5000\\pard\\intbl Prazo\\cell 15 dias\\cell\\row"
        "\\trowd\\cellx2000\\cellx5000\\pard\\intbl Valor\\cell R$ 10,00\\cell\\row"
        "\\pard\\plain\\f0\\fs24 Fim}");
    TCadastroProcedimentos::GravarDocumento(1, 10, rtf);
    ConcederChavesTeste(80, {QStringLiteral("UVE_EDIT_PROCED")});
    TFabrica<IEditorTextoRico>::RegistrarChamada(&EditarDocumentoRico);
    TF_Procedimentos janela;
    janela.show();
    // Page 2 shows the stored document as text, so the RTF must already be read at this point,
    // before the editor is opened.
    janela.pgcPrincipal->setCurrentIndex(2);
    EXPECT_TRUE(janela.memVisualizacao->toPlainText().startsWith(QStringLiteral("Intimação em negrito")))
        << janela.memVisualizacao->toPlainText().toStdString();
    QuandoAbrir<QDialog>([](QDialog *editor) {
        editor->findChild<QPushButton *>(QStringLiteral("btnSalvar"))->click();
    });
    janela.btnDocumentoClick();

    const QString guardado = TCadastroProcedimentos::Documento(1, 10);
    // The stored text is not compared with the sample itself, since the writer may choose other
    // control words for the same content. Reading the sample and writing it again gives the form
    // to expect.
    const TDocumentoRico original = TLeitorRTF::Ler(rtf.toLatin1());
    EXPECT_EQ(guardado, QString::fromLatin1(TEscritorRTF::Gravar(original)));
    const TDocumentoRico lido = LerTextoOuRTF(guardado);
    EXPECT_EQ(lido.Texto(), original.Texto());
    // Blocks and fragments refer to the document they come from, so lido has to stay alive while
    // they are in use.
    const QTextBlock titulo = lido.Corpo().begin();
    EXPECT_EQ(titulo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The flag is needed because the loop would also end without a failure if no fragment had
    // exactly this text. Fragments with other texts must not be bold, so the format may not spread
    // either.
    bool negrito = false;
    for (auto it = titulo.begin(); !it.atEnd(); ++it) {
        if (it.fragment().text() == QStringLiteral("em negrito"))
            negrito = it.fragment().charFormat().fontWeight() == QFont::Bold;
        else
            EXPECT_NE(it.fragment().charFormat().fontWeight(), QFont::Bold);
    }
    EXPECT_TRUE(negrito);
    QTextTable *tabela = nullptr;
    // The iterator passes over paragraphs and frames alike. For a paragraph currentFrame() is null
    // and so is the cast, and the search goes on until the first table.
    for (auto it = lido.Corpo().rootFrame()->begin(); !it.atEnd() && !tabela; ++it)
        tabela = qobject_cast<QTextTable *>(it.currentFrame());
    ASSERT_NE(tabela, nullptr);
    EXPECT_EQ(tabela->rows(), 2);
    EXPECT_EQ(tabela->columns(), 2);
    // Rows and columns count from 0, so this is the second cell of the second row.
    EXPECT_EQ(QTextCursor(tabela->cellAt(1, 1).firstCursorPosition()).block().text(), QStringLiteral("R$ 10,00"));
}

// The tools' menu rows open their windows.
TEST_P(JanelaProcedimentos, TheMenuRowsOpenTheThreeTools)
{
    // One reading right for each of the three tools.
    ConcederChavesTeste(80, {QStringLiteral("UVE_PESQ_PROCED"), QStringLiteral("UVE_PESQ_BANCOS"),
                             QStringLiteral("UVE_PESQ_RECIBO")});
    TPrincipalTeste principal(RegistrarFerramentasEscritorio);
    // Opened in this order, which is also the order in which the windows are expected below.
    for (const int tag : {1006, 1007, 1009})
        principal.Despachante.AbreModulo(tag);
    QStringList titulos;
    // The class name comes from the object's own meta-object, so the check tells which window was
    // really opened and not just which title it has.
    for (QMdiSubWindow *sub : principal.Area->subWindowList())
        titulos.append(QString::fromLatin1(sub->widget()->metaObject()->className()) + u'|' + sub->widget()->windowTitle());
    EXPECT_EQ(titulos, QStringList({QStringLiteral("TF_Procedimentos|Normas e Procedimentos"),
                                    QStringLiteral("TF_Bancos|Cadastro Geral de Instituições Financeiras"),
                                    QStringLiteral("TF_Carga|Recibo de Doumentos")}));
    // The windows are closed and the window registry emptied while the main window still exists,
    // so that the run on the next server does not find them there.
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// A TEST_P suite runs only for the parameters given here. Each of the two fixtures needs its own
// line, and a server added to ServidoresDeTeste() reaches both.
INSTANTIATE_TEST_SUITE_P(Servidores, Procedimentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaProcedimentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
