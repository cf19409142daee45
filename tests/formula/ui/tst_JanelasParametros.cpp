// The module parameters register, its value editor and its tag editor,
// driven offscreen on both servers.

#include "AmbienteTeste.h"
#include "AvisosModeloTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "F_ParamManut.h"
#include "F_Parametros.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "frmParametrosTags.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Renders the widget into a picture in the folder of test images. The suffix names the server, so
// the second server's run of the same test does not overwrite the first one's picture. No test
// compares the pictures.
void jparam_Capturar(QWidget &janela, const QString &nome)
{
    janela.grab().save(PastaImagensTeste() + u'/' + nome + (BancoSQL.Postgres ? QStringLiteral("_pg.png")
                                                                               : QStringLiteral("_fb.png")));
}

// The codes the register lists, in order.
QStringList jparam_Listados(const TF_Parametros &janela)
{
    // Reads the rows from the list model and not from the grid, so filters that reload the model
    // show here at once, whatever the grid has painted.
    QStringList codigos;
    for (const TLinhaParametro &l : janela.Lista->Linhas())
        codigos.append(l.Parametro);
    return codigos;
}

// Ticks or unticks by exact text, case and accents included. The change goes through the item, so
// the list widget signals it as it would a click. A text that is not in the list changes nothing,
// and the mistake only shows in the caller's next expectation.
void jparam_Marcar(QListWidget *lista, const QString &texto, bool marcado)
{
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->text() == texto)
            lista->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    }
}

// Makes the row with this text current, which is what the add and remove buttons act on; its tick
// is left alone. With no match, the earlier current row stays.
void jparam_Atual(QListWidget *lista, const QString &texto)
{
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->text() == texto)
            lista->setCurrentRow(i);
    }
}

// A user, logged in as 80 ("Maria Souza"), with no key until a test grants
// some; the module's declarations registered; layouts not saved.
class TTesteParametros
{
protected:
    // Returns void because gtest's fatal assertions need it. It writes to the database, so it runs
    // after the base fixture's SetUp.
    void Preparar()
    {
        ASSERT_TRUE(TemQApplication());
        // Info is global to the process. The copy has to be taken before the first assignment
        // below, since Terminar puts it back for the next test.
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Codigo_Usuario = 80;
        Info.SysAdmin = false;
        // The path of a QTemporaryDir has no final separator, so one is added for code that
        // appends a file name to Caminho.
        Info.Caminho = FPasta.path() + u'/';
        // Starts as false so that PrimeiraESegundaAbertura can tell that closing the window is
        // what turns it on.
        Info.RefreshPrincipal = false;
        // Only declares the parameters: the table still has no row for the module after this. The
        // rows are inserted when a TF_Parametros is built.
        RegistraParametrosKolt();
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        TConsulta c(AliasPadrao);
        // The history shows the full name and not the login, so EdicaoAuditoriaEMemoria depends on
        // this text.
        c.Preparar(QStringLiteral("update UVE_USUARIOS set NOME_COMPLETO = 'Maria Souza' where CODIGO_USUARIO = 80"));
        c.Executar();
        // Comes after the user row exists and Info names that user; Terminar clears the same
        // object so that no key granted here reaches another test.
        ConfAcessos1().Atualizar();
        // A static flag, which outlives each window, so Terminar has to set it back to false.
        TF_Padrao::AutoSaveGridError = true;
    }
    // Undoes Preparar's changes to global state. What was written to the database is left to the
    // base fixture, whose TearDown runs after this.
    void Terminar()
    {
        ConfAcessos1().Limpar();
        TF_Padrao::AutoSaveGridError = false;
        Info = FInfo;
    }

    // Runs the text as it stands, with nothing bound, so callers write their values as SQL
    // literals.
    static void Executar(const QString &sql)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(sql);
        c.Executar();
    }
    static QVariant Valor(const QString &sql)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(sql);
        return c.ValorUnico();
    }
    // All arguments are strings, so a swapped pair still compiles: here the order is code, type,
    // value, description, while NovoParametro takes the description before the type and the value
    // after the two zeros. The empty string right after visivel is the competence, which makes
    // these parameters general ones that the first tab lists.
    static void Parametro(const QString &codigo, const QString &tipo, const QString &valor, const QString &descricao,
                          const QString &itens = QString(), const QString &visivel = QStringLiteral("S"))
    {
        NovoParametro(QStringLiteral("KOLT"), codigo, descricao, tipo, 0, 0, valor, visivel, QString(), QString(), itens,
                      QString());
    }
    // The tag comes first and the parameter second, the reverse of the column order in the insert.
    // Tests call it before building the window, so the tag list already has the tag when it is
    // filled.
    static void Tag(const QString &tag, const QString &parametro)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_PARAMETROS_TAG (MODULO, PARAMETRO, TAG) values ('KOLT', :P, :T)"));
        c.Vincular(QStringLiteral("P"), parametro);
        c.Vincular(QStringLiteral("T"), tag);
        c.Executar();
    }
    // A login session of user 80 on the test's connection, by which the
    // history trigger knows who changed a value.
    static void Sessao()
    {
        // The expression for the connection's number, and the way to select without a table,
        // differ between Firebird and PostgreSQL, so the dialect supplies both.
        const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
        const int idBanco = Valor(dialeto.SelectSemTabela(dialeto.IdConexao())).toInt();
        // The number replaces %1 first, then the dialect's current time replaces both occurrences
        // of %2, the login and the last-seen columns. The fixed session number 9002 lets a test
        // delete this very row later.
        Executar(QStringLiteral("insert into UVE_SESSOES (ID_SESSAO, ID_BANCO, ID_USUARIO, MODULO, DT_LOGIN, DT_LASTSEEN, "
                                "STATUS) values (9002, %1, 80, 'KOLT', %2, %2, 1)")
                     .arg(idBanco)
                     .arg(dialeto.Agora()));
    }
    // Gives each audit row as "key|text", in order of REFERENCIAL. The key is trimmed so that
    // padding from the column cannot break a comparison. It reads the whole table, so a test sees
    // every row and not only its own parameter's.
    static QStringList Auditoria()
    {
        QStringList linhas;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CHAVE_DO_ACESSO, OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
        c.Executar();
        while (c.Proximo())
            linhas.append(c.Valor(0).toString().trimmed() + u'|' + c.Valor(1).toString());
        return linhas;
    }

private:
    TInfo FInfo;
    // Removed from disk when the fixture is destroyed, which gtest does after TearDown; by then
    // Terminar has pointed Info.Caminho back to its earlier value.
    QTemporaryDir FPasta;
};

// The register on the bare base: the parameters, tags and history rows are
// the tests' own.
class JanelaParametros : public TesteBancoBase, protected TTesteParametros
{
protected:
    void SetUp() override
    {
        TesteBancoBase::SetUp();
        // Empties the table before each test so that counts start from zero and the window's own
        // inserts can be told apart.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS"));
        Preparar();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the module's state is cleared while the base fixture is still up.
        Terminar();
        TesteBancoBase::TearDown();
    }
};

// The first opening declares the module's parameters and the six general
// ones; a second inserts nothing and keeps a changed value; closing asks
// the main window to re-read the parameters.
TEST_P(JanelaParametros, PrimeiraESegundaAbertura)
{
    const QString contagem = QStringLiteral("select count(*) from UVE_PARAMETROS where MODULO = 'KOLT'");
    // Takes the place of the dialogs: mensagens and perguntas record what was shown, respostas and
    // entradas hold answers queued beforehand. It is declared before the window because building
    // the window can already show a message.
    TDialogosTeste dialogos;
    ASSERT_EQ(Valor(contagem).toInt(), 0);
    {
        TF_Parametros janela;
        // 185 rows come from the module's declarations and 6 are the general ones, 191 in all,
        // every one under module KOLT. A declaration added to or taken from the module changes the
        // first number, here and after the second opening.
        EXPECT_EQ(Valor(contagem).toInt(), 185 + 6);
        EXPECT_FALSE(Info.RefreshPrincipal);
        janela.FecharJanela();
        EXPECT_TRUE(Info.RefreshPrincipal);
    }
    // The table keeps the option's number, while the list's Conteudo shows its caption: "1" for
    // POSMARCA must read "Superior Direita", and "2" for ACORDO "Opcional".
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("POSMARCA"), QStringLiteral("1")));
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("ACORDO"), QStringLiteral("2")));
    TF_Parametros janela;
    EXPECT_EQ(Valor(contagem).toInt(), 185 + 6);
    janela.IrParaParametro(QStringLiteral("POSMARCA"));
    // Stops the test if the parameter was not found, since the next line uses the row number as an
    // index. The last recorded message is added to the failure, as it may tell why.
    ASSERT_GE(janela.LinhaAtual(), 0) << (dialogos.mensagens.isEmpty() ? std::string() : dialogos.mensagens.last().texto.toStdString());
    EXPECT_EQ(janela.Lista->Linha(janela.LinhaAtual()).Conteudo, QStringLiteral("Superior Direita"));
    janela.IrParaParametro(QStringLiteral("ACORDO"));
    EXPECT_EQ(janela.Lista->Linha(janela.LinhaAtual()).Conteudo, QStringLiteral("Opcional"));
    // Reports each unexpected message with its text, which says more than a wrong count would.
    for (const auto &m : dialogos.mensagens)
        ADD_FAILURE() << m.texto.toStdString();
}

// A patch that fails tells the clerk and the window does not open.
TEST_P(JanelaParametros, TabelasInconsistentesNaoAbrem)
{
    TDialogosTeste dialogos;
    Banco().Executar(QStringLiteral("drop table UVE_PARAMETROS_TAG"));
    // The name stays taken, but by a view with no TAG column, so the tags table is neither absent
    // nor usable.
    Banco().Executar(QStringLiteral("create view UVE_PARAMETROS_TAG as select MODULO, PARAMETRO from UVE_PARAMETROS"));
    // The window is declared inside the macro because it is the constructor that throws. EAbortado
    // follows a message already shown, hence exactly one message below.
    EXPECT_THROW(TF_Parametros janela, EAbortado);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Encontrada inconsistência na tabela de parâmetros, entre em contato com o suporte"));
}

// Without the editing key: list, search, tag filter and history work and
// "E&ditar" stays off (a double click too); hidden parameters only for a
// system administrator.
TEST_P(JanelaParametros, AcessoSemEdicao)
{
    Parametro(QStringLiteral("ZZOCULTO"), QStringLiteral("C"), QStringLiteral("x"), QStringLiteral("Oculto"), QString(),
              QStringLiteral("N"));
    Tag(QStringLiteral("_Minha"), QStringLiteral("DIASCERT"));
    ConcederChavesTeste(80, {QStringLiteral("KOLT_PESQ_PARAM")});
    TDialogosTeste dialogos;
    {
        TF_Parametros janela;
        janela.show();
        EXPECT_TRUE(janela.GERE_Chave.isEmpty());
        EXPECT_FALSE(janela.btnEditar->isEnabled());
        EXPECT_FALSE(jparam_Listados(janela).contains(QStringLiteral("ZZOCULTO")));
        // Lower case finds DIASCERT, so the search ignores case.
        janela.edtPesquisa->setText(QStringLiteral("diascert"));
        EXPECT_EQ(jparam_Listados(janela), QStringList{QStringLiteral("DIASCERT")});
        janela.edtPesquisa->clear();
        jparam_Marcar(janela.lstTags, QStringLiteral("_Minha"), true);
        EXPECT_EQ(jparam_Listados(janela), QStringList{QStringLiteral("DIASCERT")});
        EXPECT_EQ(janela.lblTags->text(), QStringLiteral("Tags: _Minha"));
        // The signal is raised by hand with the only listed row current. No QuandoAbrir is set up
        // because no editor may open.
        emit janela.grdParametros->doubleClicked(janela.grdParametros->currentIndex());
        // The tabs are 0 for the general parameters, 1 for the competence and 2 for the history.
        // The history takes its parameter from the row current in the list, here the one left by
        // the tag filter.
        janela.pcPaginas->setCurrentIndex(2);
        EXPECT_EQ(janela.pcPaginas->currentIndex(), 2);
        EXPECT_EQ(janela.lblMemoria->text(), QStringLiteral("Parâmetro: DIASCERT"));
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // The first window is gone by now. The new key and the administrator flag are both set before
    // the second window is built, so it opens with them in force.
    ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_PARAM")});
    Info.SysAdmin = true;
    TF_Parametros janela;
    EXPECT_TRUE(jparam_Listados(janela).contains(QStringLiteral("ZZOCULTO")));
    EXPECT_EQ(janela.GERE_Chave, QStringLiteral("KOLT_GERE_PARAM"));
    EXPECT_TRUE(janela.btnEditar->isEnabled());
}

// The search text is bound, never SQL: a quote, a "%" that means itself,
// and a text longer than any column find what they should.
TEST_P(JanelaParametros, PesquisaComCaracteresEspeciais)
{
    Parametro(QStringLiteral("ZZAGUA"), QStringLiteral("C"), QString(), QStringLiteral("Taxa d'Água da sede"));
    Parametro(QStringLiteral("ZZPERC"), QStringLiteral("N"), QStringLiteral("10"), QStringLiteral("Desconto em % à vista"));
    Parametro(QStringLiteral("ZZ_SUB"), QStringLiteral("C"), QString(), QStringLiteral("Sublinhado"));
    TDialogosTeste dialogos;
    TF_Parametros janela;
    // The list keeps Qt's rules of models through every reopening.
    TAvisosModeloTeste avisos;
    // In Warning mode the tester writes broken model rules to Qt's log instead of ending the
    // program. TAvisosModeloTeste, created just before it, collects them for the last expectation
    // of the test.
    QAbstractItemModelTester testador(janela.Lista, QAbstractItemModelTester::FailureReportingMode::Warning);
    struct Caso {
        const char *pesquisa;
        QStringList esperado;
    };
    // Each text separates a literal search from a pattern. As a pattern, "%" would list every
    // parameter and "zz_" all three ZZ ones, because "_" matches any one character; taken
    // literally, each finds a single row. "d'água" also has to match the capital "Á" of the
    // description.
    const Caso casos[] = {
        {"d'água", {QStringLiteral("ZZAGUA")}},
        {"%", {QStringLiteral("ZZPERC")}},
        {"zz_", {QStringLiteral("ZZ_SUB")}},
        {"zz", {QStringLiteral("ZZ_SUB"), QStringLiteral("ZZAGUA"), QStringLiteral("ZZPERC")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pesquisa);
        janela.edtPesquisa->setText(QString::fromUtf8(c.pesquisa));
        QStringList listados = jparam_Listados(janela);
        // Both sides are sorted by QString's order because the servers' collations may place "_"
        // before or after the letters, and order is not what this test is about.
        listados.sort();
        QStringList esperado = c.esperado;
        esperado.sort();
        EXPECT_EQ(listados, esperado);
    }
    // A text as long as the search allows matches nothing. With an empty list there is no current
    // parameter, so the edit button must go off even for a user who could edit.
    janela.edtPesquisa->setText(QString(TListaParametros::TamanhoPesquisa, u'x'));
    EXPECT_TRUE(jparam_Listados(janela).isEmpty());
    EXPECT_FALSE(janela.btnEditar->isEnabled());
    janela.edtPesquisa->clear();
    janela.chkDetalhado->setChecked(true);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(TAvisosModeloTeste::Avisos(), QStringList());
}

// Two ticked tags list the parameters carrying either; a system tag cannot
// be removed, a clerk's tag can.
TEST_P(JanelaParametros, FiltroERemocaoDeTags)
{
    Tag(QStringLiteral("Certidão"), QStringLiteral("DIASCERT"));
    Tag(QStringLiteral("_Acordos"), QStringLiteral("FORMACOR"));
    Tag(QStringLiteral("_Acordos"), QStringLiteral("DIASCERT"));
    Tag(QStringLiteral("_Outra"), QStringLiteral("IMPTOTPG"));
    TDialogosTeste dialogos;
    TF_Parametros janela;
    janela.show();
    // Kept to show that unticking the last tag brings back the whole list and not an empty one.
    const int todos = int(jparam_Listados(janela).size());
    jparam_Marcar(janela.lstTags, QStringLiteral("Certidão"), true);
    jparam_Marcar(janela.lstTags, QStringLiteral("_Outra"), true);
    // One ticked tag gives DIASCERT and the other IMPTOTPG. FORMACOR stays out because its only
    // tag, "_Acordos", is not ticked.
    EXPECT_EQ(jparam_Listados(janela), QStringList({QStringLiteral("DIASCERT"), QStringLiteral("IMPTOTPG")}));
    jparam_Marcar(janela.lstTags, QStringLiteral("Certidão"), false);
    jparam_Marcar(janela.lstTags, QStringLiteral("_Outra"), false);
    EXPECT_EQ(jparam_Listados(janela).size(), todos);
    janela.IrParaParametro(QStringLiteral("DIASCERT"));
    EXPECT_EQ(janela.lblTags->text(), QStringLiteral("Tags: Certidão,_Acordos"));
    jparam_Capturar(janela, QStringLiteral("F_Parametros"));
    // The C++ escape puts a real line break inside the SQL literal, so the stored description has
    // two lines.
    Executar(QStringLiteral("update UVE_PARAMETROS set DESCRICAO_COMPLETA = 'Linha um do detalhe' || '\n' || 'Linha dois' "
                            "where PARAMETRO = 'DIASCERT'"));
    janela.chkDetalhado->setChecked(true);
    // The description was changed by SQL behind the window's back, so the list has to be read
    // again. The row is looked up only afterwards, as a reload may move it.
    janela.AbrirLista();
    const QModelIndex descricao = janela.Lista->index(janela.Lista->LinhaDoParametro(QStringLiteral("DIASCERT")),
                                                      TListaParametros::colDescricao);
    EXPECT_EQ(descricao.data(TListaParametros::RoleDetalhe).toString(), QStringLiteral("Linha um do detalhe\nLinha dois"));
    jparam_Capturar(janela, QStringLiteral("F_Parametros_detalhado"));
    janela.chkDetalhado->setChecked(false);

    // With no current tag the button only asks for one. The system tag is refused next without a
    // question, so these two calls need no queued answer.
    janela.lstTags->setCurrentRow(-1);
    janela.btnRemoverTagClick();
    jparam_Atual(janela.lstTags, QStringLiteral("Certidão"));
    janela.btnRemoverTagClick();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Selecione uma tag para remover!"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Não é possível remover tags do sistema!"));

    jparam_Atual(janela.lstTags, QStringLiteral("_Acordos"));
    // Queued before the call because the question is asked inside it. The "yes" removes the tag
    // from both FORMACOR and DIASCERT, leaving "Certidão" and "_Outra" in the list.
    dialogos.respostas.enqueue(true);
    janela.btnRemoverTagClick();
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_PARAMETROS_TAG where TAG = '_Acordos'")).toInt(), 0);
    EXPECT_EQ(janela.lstTags->count(), 2);
}

// IMPTOTPG from "N" to "S": declining the question stores nothing and
// audits nothing; accepting stores, audits once and leaves a history row
// with the clerk's name; a row without a user says so.
TEST_P(JanelaParametros, EdicaoAuditoriaEMemoria)
{
    ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_PARAM")});
    // Has to come before the edits, since the history row takes its user from the session at the
    // moment the value changes.
    Sessao();
    TDialogosTeste dialogos;
    TF_Parametros janela;
    janela.show();
    janela.IrParaParametro(QStringLiteral("IMPTOTPG"));
    // Runs while the modal editor is open: it chooses "Sim" and saves, which closes the editor and
    // lets the click on btnEditar return.
    const auto escolherSim = [](TF_ParamManut *editor) {
        editor->rbSim->setChecked(true);
        editor->btnSalvar->click();
    };

    dialogos.respostas.enqueue(false);
    // Registered before the click, because the click does not return until the modal editor
    // closes. It is registered again for the second opening below.
    QuandoAbrir<TF_ParamManut>(escolherSim);
    janela.btnEditar->click();
    EXPECT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_EQ(ParametroValor(QStringLiteral("IMPTOTPG"), QStringLiteral("KOLT"), QString()).toString(), QStringLiteral("N"));
    EXPECT_TRUE(Auditoria().isEmpty());

    dialogos.respostas.enqueue(true);
    QuandoAbrir<TF_ParamManut>(escolherSim);
    janela.btnEditar->click();
    EXPECT_EQ(ParametroValor(QStringLiteral("IMPTOTPG"), QStringLiteral("KOLT"), QString()).toString(), QStringLiteral("S"));
    // The audit text carries the captions [Não] and [Sim], not the stored "N" and "S". Comparing
    // the whole list also proves that the declined attempt left no row.
    EXPECT_EQ(Auditoria(),
              QStringList{QStringLiteral("KOLT_GERE_PARAM|Formulário: Parâmetros || Alterou o valor do parâmetro: "
                                         "IMPTOTPG - Imprimir total de páginas nos relatórios, de [Não] para [Sim] "
                                         "(Cadastro de Parâmetros)")});
    // The list is read again after a save, and the edited parameter must still be the current one.
    EXPECT_EQ(janela.Lista->Linha(janela.LinhaAtual()).Parametro, QStringLiteral("IMPTOTPG"));

    // A change made by the database itself, by no session's user.
    Executar(QStringLiteral("delete from UVE_SESSOES where ID_SESSAO = 9002"));
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("IMPTOTPG"), QStringLiteral("N")));
    janela.pcPaginas->setCurrentIndex(2);
    // One row for the accepted change and one for the change without a session; the declined edit
    // left none. The newest comes first, so the database's own change precedes Maria Souza's.
    ASSERT_EQ(janela.Memoria->Quantidade(), 2);
    janela.Memoria->Primeiro();
    const QString primeiro = janela.Memoria->Valor(QStringLiteral("DS_USUARIO")).toString();
    janela.Memoria->Proximo();
    const QString segundo = janela.Memoria->Valor(QStringLiteral("DS_USUARIO")).toString();
    EXPECT_EQ(QStringList({primeiro, segundo}),
              QStringList({QStringLiteral("<Alterado pelo banco de dados>"), QStringLiteral("Maria Souza")}));
    janela.pcPaginas->setCurrentIndex(0);
    EXPECT_EQ(janela.Lista->Linha(janela.LinhaAtual()).Parametro, QStringLiteral("IMPTOTPG"));
}

// What each editor stores, and the module's rules keeping the editor open.
TEST_P(JanelaParametros, EditoresPorTipo)
{
    TMathParser parser;
    TDialogosTeste dialogos;
    // Builds a row in memory only, with no counterpart of these codes and values written to the
    // table. That is enough for checking what an editor reads from a row and what it would store.
    const auto linha = [](const char *codigo, const char *tipo, const QString &valor, const QString &itens = QString()) {
        TLinhaParametro l;
        l.Modulo = QStringLiteral("KOLT");
        l.Parametro = QString::fromUtf8(codigo);
        l.Tipo = QString::fromUtf8(tipo);
        l.Valor = valor;
        l.Itens = itens;
        l.Descricao = QStringLiteral("Descrição de ") + l.Parametro;
        return l;
    };
    {
        TF_ParamManut b(linha("ZB", "B", QStringLiteral("1"), QStringLiteral("Um\nDois")), parser);
        // The value of this type is the index in the combo box, so having nothing chosen gives
        // "-1" and not an empty text.
        b.cbxLista->setCurrentIndex(-1);
        EXPECT_EQ(b.ValorDigitado(), QStringLiteral("-1"));
    }
    {
        TF_ParamManut i(linha("ZI", "I", QStringLiteral("1"), QStringLiteral("A\nB\nC")), parser);
        // The value lists the ticked positions, counted from zero: "1" ticks "B". With none ticked
        // the value is empty.
        EXPECT_EQ(i.lstMarcados->item(1)->checkState(), Qt::Checked);
        i.lstMarcados->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(i.ValorDigitado(), QString());
        // Ticked in the order 2, 0, yet stored as "0,2": the value follows the list's order and
        // not the order of the clicks.
        i.lstMarcados->item(2)->setCheckState(Qt::Checked);
        i.lstMarcados->item(0)->setCheckState(Qt::Checked);
        EXPECT_EQ(i.ValorDigitado(), QStringLiteral("0,2"));
    }
    {
        // Each line describes one field as code, caption and type, and the value holds the fields'
        // contents in the same order, parted by "|". Here "True|5" fills a check box (L) and a
        // spin box (I), and must come back unchanged.
        const QString atintpre = QStringLiteral("ATDEBITO|Atualizar todas as dívidas independente de prazo|L\n"
                                                "ATDPRAZO|Prazo de atualização (em anos)|I");
        EXPECT_EQ(TF_ParamManut(linha("ATINTPRE", "V", QStringLiteral("True|5"), atintpre), parser).ValorDigitado(),
                  QStringLiteral("True|5"));
        // A third field is added while the value still has two parts. The missing part reads as
        // empty, and the value then gains its place: "True|5|".
        const QString itens = atintpre + QStringLiteral("\nOBS|Observação|C|20");
        TF_ParamManut v(linha("ATINTPRE", "V", QStringLiteral("True|5"), itens), parser);
        auto *marca = qobject_cast<QCheckBox *>(v.EditoresEstruturados.value(0));
        auto *prazo = qobject_cast<QSpinBox *>(v.EditoresEstruturados.value(1));
        auto *obs = qobject_cast<QLineEdit *>(v.EditoresEstruturados.value(2));
        // A missing editor or one of another class gives a null pointer, so the test stops here
        // before using them.
        ASSERT_TRUE(marca && prazo && obs);
        EXPECT_TRUE(marca->isChecked());
        EXPECT_EQ(prazo->value(), 5);
        EXPECT_EQ(v.ValorDigitado(), QStringLiteral("True|5|"));
        // The "|" typed by the clerk is dropped, since it is the separator: kept, "a|b" would read
        // back as two fields.
        obs->setText(QStringLiteral("a|b"));
        EXPECT_EQ(v.ValorDigitado(), QStringLiteral("True|5|ab"));
        v.show();
        jparam_Capturar(v, QStringLiteral("F_ParamManut_V"));
        v.btnDetalhesClick();
        EXPECT_EQ(v.width(), TF_ParamManut::MaxWidth);
        jparam_Capturar(v, QStringLiteral("F_ParamManut_V_detalhes"));
    }
    {
        // FORMACOR refused: the message, an emptied edit, the editor open.
        TF_ParamManut f(linha("FORMACOR", "N", QStringLiteral("0")), parser);
        // No agreement formula has the code 77 in this base, so the module's rule for FORMACOR
        // refuses it.
        f.edtNumero->setText(QStringLiteral("77"));
        f.btnSalvar->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Validar Parâmetro"));
        EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Código Inválido para uma Fórmula de Acordo de Execução"));
        EXPECT_TRUE(f.edtNumero->text().isEmpty());
        // Rejected is also the result a QDialog starts with, so this shows that saving did not
        // accept the editor.
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    {
        TLinhaParametro cep = linha("ZCEP", "C", QStringLiteral("01310100"));
        // The mask only dresses the text: "01310100" is displayed as "01310-100", and the hyphen
        // is not part of the value to store.
        cep.Mascara = QStringLiteral("99999-999;0; ");
        TF_ParamManut c(cep, parser);
        EXPECT_EQ(c.edtTexto->displayText(), QStringLiteral("01310-100"));
        EXPECT_EQ(c.ValorDigitado(), QStringLiteral("01310100"));
    }
    // A stored value that is not a number makes the constructor itself throw, so no numeric editor
    // exists to show it.
    EXPECT_THROW(TF_ParamManut(linha("ZN", "N", QStringLiteral("abc")), parser), EKoltErro);
}

// A memo keeps its whole text in ITEMS and its first line as the value,
// whatever its validation expression says; another kind's expression
// keeps a refused value out.
TEST_P(JanelaParametros, MemoriaEValidacao)
{
    Parametro(QStringLiteral("ZZMEMO"), QStringLiteral("M"), QStringLiteral("velho"), QStringLiteral("Memo"));
    Parametro(QStringLiteral("ZZNUM"), QStringLiteral("N"), QStringLiteral("5"), QStringLiteral("Número"));
    // Both parameters get the same expression, so the difference in outcome comes from their types
    // alone. It is written before the window is built, because the editors receive their rows from
    // its list.
    Executar(QStringLiteral("update UVE_PARAMETROS set VALIDACAO = 'Variavel > 3' where PARAMETRO in ('ZZMEMO', 'ZZNUM')"));
    TMathParser parser;
    TDialogosTeste dialogos;
    TF_Parametros janela;
    janela.IrParaParametro(QStringLiteral("ZZMEMO"));
    TF_ParamManut memo(janela.Lista->Linha(janela.LinhaAtual()), parser);
    memo.mmoTexto->setPlainText(QStringLiteral("primeira\nsegunda"));
    // The editor is never run as a modal dialog: the click calls its save directly, and result()
    // tells whether it accepted.
    memo.btnSalvar->click();
    EXPECT_EQ(memo.result(), QDialog::Accepted);
    EXPECT_EQ(Valor(QStringLiteral("select VALOR from UVE_PARAMETROS where PARAMETRO = 'ZZMEMO'")).toString(),
              QStringLiteral("primeira"));
    EXPECT_EQ(TextoDoCampo(Valor(QStringLiteral("select ITEMS from UVE_PARAMETROS where PARAMETRO = 'ZZMEMO'"))),
              QStringLiteral("primeira\nsegunda"));

    janela.IrParaParametro(QStringLiteral("ZZNUM"));
    TF_ParamManut numero(janela.Lista->Linha(janela.LinhaAtual()), parser);
    // With "Variavel > 3", 2 is refused and 4 accepted. The same editor is used for both, showing
    // that a refusal leaves it usable. The refusal adds nothing to mensagens, as the end of the
    // test checks.
    numero.edtNumero->setText(QStringLiteral("2"));
    numero.btnSalvar->click();
    EXPECT_NE(numero.result(), QDialog::Accepted);
    numero.edtNumero->setText(QStringLiteral("4"));
    numero.btnSalvar->click();
    EXPECT_EQ(numero.result(), QDialog::Accepted);
    EXPECT_EQ(Valor(QStringLiteral("select VALOR from UVE_PARAMETROS where PARAMETRO = 'ZZNUM'")).toString(),
              QStringLiteral("4"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// The tag editor: a new tag left without parameters is not stored; a new
// tag with one is, and the register lists it afterwards.
TEST_P(JanelaParametros, EditorDeTags)
{
    TDialogosTeste dialogos;
    TF_Parametros janela;
    // The text that btnNovaTag will ask for. The editor puts "_" before it, the mark of a clerk's
    // tag, so "Vazia" becomes "_Vazia".
    dialogos.entradas.enqueue(QStringLiteral("Vazia"));
    QuandoAbrir<TfrmParametrosTags>([](TfrmParametrosTags *tags) {
        tags->btnNovaTag->click();
        tags->btnConfirmar->click();
    });
    janela.btnAdicionarTagClick();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("A tag _Vazia não será criada, pois não tem parâmetros!"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_PARAMETROS_TAG")).toInt(), 0);

    dialogos.entradas.enqueue(QStringLiteral("Certidoes"));
    QuandoAbrir<TfrmParametrosTags>([](TfrmParametrosTags *tags) {
        tags->btnNovaTag->click();
        jparam_Atual(tags->lstDisponiveis, QStringLiteral("DIASCERT"));
        tags->btnAdicionar->click();
        tags->btnAdicionar->click();   // already there: a warning
        jparam_Capturar(*tags, QStringLiteral("frmParametrosTags"));
        tags->btnConfirmar->click();
    });
    janela.btnAdicionarTagClick();
    // mensagens keeps growing through the test: the first is the one about "_Vazia", the second
    // the warning for the repeated parameter.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Parâmetro já está com essa tag!"));
    EXPECT_EQ(Valor(QStringLiteral("select PARAMETRO from UVE_PARAMETROS_TAG where TAG = '_Certidoes'")).toString(),
              QStringLiteral("DIASCERT"));
    ASSERT_EQ(janela.lstTags->count(), 1);
    EXPECT_EQ(janela.lstTags->item(0)->text(), QStringLiteral("_Certidoes"));

    // Its only parameter taken away: the clerk is asked, and "no" keeps it.
    QuandoAbrir<TfrmParametrosTags>([&dialogos](TfrmParametrosTags *tags) {
        // Nothing is selected first: the editor opens on the existing tag with its only parameter
        // current, so the button empties the tag.
        tags->btnRemover->click();
        EXPECT_EQ(tags->lstDaTag->count(), 0);
        dialogos.respostas.enqueue(false);
        tags->btnConfirmar->click();
    });
    EXPECT_TRUE(janela.lstTags->count() == 1);
    // Opens the editor through the static function and not the register's button. It returns true
    // here even though the removal was declined.
    EXPECT_TRUE(TfrmParametrosTags::ControleTags(&janela));
    ASSERT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_EQ(dialogos.perguntas[0],
              QStringLiteral("A tag _Certidoes será removida, pois não tem parâmetros!\nDeseja remover a tag?"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_PARAMETROS_TAG where TAG = '_Certidoes'")).toInt(), 1);

    // Cancelling asks first; "no" keeps the editor open.
    QuandoAbrir<TfrmParametrosTags>([&dialogos](TfrmParametrosTags *tags) {
        // The first answer refuses to cancel and the second accepts. The second click is also what
        // closes the editor and lets btnAdicionarTagClick return.
        dialogos.respostas.enqueue(false);
        tags->btnCancelar->click();
        EXPECT_TRUE(tags->isVisible());
        dialogos.respostas.enqueue(true);
        tags->btnCancelar->click();
    });
    janela.btnAdicionarTagClick();
    // One question from the emptied tag and one for each of the two cancel clicks.
    EXPECT_EQ(dialogos.perguntas.size(), 3);
}

// The competence tab lists the parameters of the current competence, and
// their history names it.
TEST_P(JanelaParametros, AbaDaCompetencia)
{
    // Set before both the parameter and the window, so the two agree on the competence. The
    // history label shows only its first four digits: "20260100" gives "2026".
    Info.Competencia = QStringLiteral("20260100");
    NovoParametro(QStringLiteral("KOLT"), QStringLiteral("ZZCOMP"), QStringLiteral("Da competência"), QStringLiteral("C"), 0,
                  0, QStringLiteral("a"), QStringLiteral("S"), Info.Competencia, QString(), QString(), QString());
    TDialogosTeste dialogos;
    TF_Parametros janela;
    EXPECT_FALSE(jparam_Listados(janela).contains(QStringLiteral("ZZCOMP")));
    janela.pcPaginas->setCurrentIndex(1);
    EXPECT_EQ(jparam_Listados(janela), QStringList{QStringLiteral("ZZCOMP")});
    // Both tabs share one list panel, which is moved to whichever is chosen. Code that looks for
    // the list inside a fixed tab would miss it.
    EXPECT_EQ(janela.pnlLista->parentWidget(), janela.tsCompetencia);
    // The history follows the tab it was entered from, so its label names the competence parameter
    // and not one from the general list.
    janela.pcPaginas->setCurrentIndex(2);
    EXPECT_EQ(janela.lblMemoria->text(), QStringLiteral("Parâmetro: ZZCOMP Competência: 2026"));
    janela.pcPaginas->setCurrentIndex(0);
    EXPECT_TRUE(jparam_Listados(janela).contains(QStringLiteral("DIASCERT")));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Runs every TEST_P above once for each server that ServidoresDeTeste returns, with
// NomeServidorTeste giving each run its name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaParametros, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
