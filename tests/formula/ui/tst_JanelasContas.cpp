// The variables register, its batch window, the chart of accounts and the
// account summary, driven offscreen on both servers.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfAcessos.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "EntreguesTeste.h"
#include "F_Padrao.h"
#include "F_Sumario.h"
#include "F_Variaveis.h"
#include "F_Zeq_Plano_Contas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "QReport1_Contas.h"
#include "ServicosDicionario.h"
#include "frmAtualizacaoVariaveis.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Each of these helpers opens its own query on AliasPadrao, so a test compares what the server
// holds and not what a window has in its list. This one suits statements that give one row and one
// column, such as a count or a lookup by id.
QVariant jcont_Valor(const QString &sql)
{
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    return c.ValorUnico();
}

// Runs a fixture statement as it stands (table changes cannot be prepared).
void jcont_Executar(const QString &sql)
{
    TConsulta c(AliasPadrao);
    c.ExecutarDireto(sql);
}

// Each row becomes one text, its columns joined by '|' in the order of the select, so a single
// comparison checks number, order and content: VARIAVEL and CONTEUDO of one row read as "S_A|110".
// Statements that give several rows need an order by, or the comparison would depend on the
// server.
QStringList jcont_Lista(const QString &sql)
{
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    c.Executar();
    QStringList linhas;
    while (c.Proximo()) {
        QStringList colunas;
        for (int i = 0; i < c.Registro().count(); ++i)
            colunas.append(c.Valor(i).toString());
        linhas.append(colunas.join(u'|'));
    }
    return linhas;
}

// The name is stored as given, so the caller writes the prefix too (S_ or E_). The id must be
// free, and each variable is an 'I' with content '1'.
void jcont_NovaVariavel(int id, const QString &nome)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, TIPO, CONTEUDO, DESCRICAO, "
                              "COMPETENCIA) values (:ID, 'KOLT', :NOME, 'I', '1', :DESCRICAO, '')"));
    c.Vincular(QStringLiteral("ID"), id);
    c.Vincular(QStringLiteral("NOME"), nome);
    c.Vincular(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição ") + nome);
    c.Executar();
}

// The suffix keeps the two servers' pictures apart, or the second run would overwrite the first.
// No test compares the pictures.
void jcont_Capturar(QWidget &janela, const QString &nome)
{
    janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (BancoSQL.Postgres ? QStringLiteral("_pg.png")
                                                                                    : QStringLiteral("_fb.png"))));
}

} // namespace

// User 81 holding the register's keys; layouts not saved.
class JanelasContas : public TesteBanco
{
protected:
    // The base class goes first because the steps after it write to the test database. The rest
    // must be in place before a test builds its window: the user, the rights and the folder are
    // all set here.
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The formulas a new database ships would take the codes and the
        // lists the tests give their own formulas.
        SemFormulasEntregues(AliasPadrao);
        ASSERT_TRUE(TemQApplication());
        // Info is global. This copy, taken before the first change, is what TearDown puts back, so
        // that user, competence and path do not reach the next test.
        FInfo = Info;
        // The fixture holds the folder because a QTemporaryDir deletes it when destroyed, and
        // Info.Caminho points into it for the whole test.
        pasta = PastaTemporariaTeste(QStringLiteral("contas"));
        Info.Codigo_Usuario = 81;
        Info.Competencia.clear();
        // path() comes without a final separator, so one is added here.
        Info.Caminho = pasta->path() + u'/';
        CriarUsuarioTeste(81, QStringLiteral("JOANA"));
        // The rights go to the same code as Info.Codigo_Usuario. That 81 also comes back as
        // USUARIO in the memory rows.
        ConcederChavesTeste(81, {QStringLiteral("KOLT_GERE_VARIA"), QStringLiteral("KOLT_PESQ_VARIA"),
                                 QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("KOLT_PESQ_PCONT")});
        // Static, so it outlives the test's windows; TearDown sets it back to false.
        TF_Padrao::AutoSaveGridError = true;
    }
    void TearDown() override
    {
        ConfAcessos1().Limpar();
        // The viewer a test registers captures a local variable of that test by reference, so it
        // must not stay registered once the test body has ended.
        TFabrica<IVisualizadorMemoria>::Remover();
        TF_Padrao::AutoSaveGridError = false;
        Info = FInfo;
        // Last, in the reverse order of SetUp, after the test's own global state has been undone.
        TesteBanco::TearDown();
    }

    // A new variable typed into the register and saved.
    bool NovaVariavel(TF_Variaveis &janela, const QString &nome, int tipoVariavel, int tipo)
    {
        janela.btNovoClick();
        janela.cbTipoVariavel->setCurrentIndex(tipoVariavel);
        janela.edVariavel->setText(nome);
        janela.edDescricao->setText(QStringLiteral("Descrição ") + nome);
        janela.cbTipo->setCurrentIndex(tipo);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand for whatever the window does on it.
        emit janela.cbTipo->activated(tipo);
        // False means the save was refused and the window is still in edit; the caller cancels
        // before starting another variable.
        return janela.btSalvarClick();
    }

    // The filter goes inside a LIKE pattern that already ends in '%', so a caller adds a leading
    // '%' only when the text is not at the start of the line. Ordering by REFERENCIAL lets tests
    // compare the lines as a sequence.
    QStringList Auditoria(const QString &filtro)
    {
        return jcont_Lista(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like '%1' "
                                          "order by REFERENCIAL")
                               .arg(filtro));
    }

    TInfo FInfo;
    std::unique_ptr<QTemporaryDir> pasta;
    // Takes the place of the message boxes: it records messages, alerts and questions, and answers
    // the questions from the queue in respostas. googletest builds a new fixture for each test, so
    // the lists start empty.
    TDialogosTeste dialogos;
};

// The name takes its kind's prefix; names with a blank or none are
// refused; a Caracter of size 0 is warned of and stored.
TEST_P(JanelasContas, VariavelNovaPrefixoENome)
{
    TF_Variaveis janela;
    janela.show();
    // Kind 0 gives the prefix S_ and kind 1 gives E_, so the same name can be saved twice. The
    // lower-case "taxa" is stored as S_TAXA.
    EXPECT_TRUE(NovaVariavel(janela, QStringLiteral("taxa"), 0, 0));
    EXPECT_TRUE(NovaVariavel(janela, QStringLiteral("TAXA"), 1, 0));
    // Sorted by name, E_TAXA comes first although it was saved second. Both carry content 0, which
    // the test never typed.
    EXPECT_EQ(jcont_Lista(QStringLiteral("select VARIAVEL, TIPO, CONTEUDO, SISTEMA from UVE_VARIAVEIS where MODULO = 'KOLT' "
                                         "and VARIAVEL like '%TAXA' order by VARIAVEL")),
              QStringList({QStringLiteral("E_TAXA|I|0|N"), QStringLiteral("S_TAXA|I|0|N")}));
    // The audit follows the order of the saves, so here S_TAXA comes first.
    EXPECT_EQ(Auditoria(QStringLiteral("%Incluiu a Vari%")),
              QStringList({QStringLiteral("Formulário: Variáveis do Sistema || Incluiu a Variável 'S_TAXA'"),
                           QStringLiteral("Formulário: Variáveis do Sistema || Incluiu a Variável 'E_TAXA'")}));

    struct Caso {
        const char *nome;
        QString texto, mensagem;
    };
    const Caso recusas[] = {{"branco", QStringLiteral("TA XA"), QStringLiteral("O Nome da Variável não deve conter espaços!")},
                            {"vazio", QString(), QStringLiteral("O Nome da Variável deve ser informado!")}};
    for (const Caso &c : recusas) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(NovaVariavel(janela, c.texto, 0, 0));
        EXPECT_EQ(dialogos.mensagens.last().texto, c.mensagem);
        // A refusal must not throw away what was typed: the window stays in edit until it is
        // cancelled, which also readies it for the next case.
        EXPECT_TRUE(janela.Editando());
        janela.btCancelarClick();
    }
    // Index 4 of the type list is the one stored as 'C', as index 0 was stored as 'I' above. The
    // save returns true, so the message about the size does not stop it.
    EXPECT_TRUE(NovaVariavel(janela, QStringLiteral("NOME"), 0, 4));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("O tamanho deve ser informado!"));
    EXPECT_EQ(jcont_Valor(QStringLiteral("select TIPO from UVE_VARIAVEIS where VARIAVEL = 'S_NOME'")).toString(),
              QStringLiteral("C"));
    jcont_Capturar(janela, QStringLiteral("F_Variaveis"));
}

// A Lógica variable from "Sim" to "Não" stores "N" with one memory row;
// a save the server refuses leaves neither memory nor audit line; the
// memory button shows the row.
TEST_P(JanelasContas, VariavelLogicaMemoriaERecusa)
{
    // This is the only variable the window lists, so it is already the current row and needs no
    // search before the edit.
    jcont_Executar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, TIPO, CONTEUDO, DESCRICAO, "
                                  "COMPETENCIA) values (7, 'KOLT', 'S_ATIVO', 'L', 'S', 'Ativo', '')"));
    TF_Variaveis janela;
    janela.show();
    janela.EditarSelecionado();
    EXPECT_EQ(janela.cbLogica->currentText(), QStringLiteral("Sim"));
    janela.cbLogica->setCurrentIndex(1);
    // The text after << is evaluated only when the assertion fails. It tests for an empty list
    // first because last() needs at least one message.
    ASSERT_TRUE(janela.btSalvarClick()) << (dialogos.mensagens.isEmpty() ? std::string()
                                                                         : dialogos.mensagens.last().texto.toStdString());
    EXPECT_EQ(jcont_Valor(QStringLiteral("select CONTEUDO from UVE_VARIAVEIS where ID_VARIAVEL = 7")).toString(),
              QStringLiteral("N"));
    // Read as key 7, field Conteúdo, old value S, new value N, user 81: CONTEUDO_MODIFICADO holds
    // what was there before and VALOR_ATUAL what replaced it.
    EXPECT_EQ(jcont_Lista(QStringLiteral("select CAMPO_CHAVE, CAMPO, CONTEUDO_MODIFICADO, VALOR_ATUAL, USUARIO "
                                         "from UVE_VARIAVEIS_M")),
              QStringList{QStringLiteral("7|Conteúdo|S|N|81")});

    // The constraint makes the server do the refusing, after the window has accepted the data. It
    // can be added at this point because the stored description, 'Ativo', satisfies it.
    jcont_Executar(QStringLiteral("alter table UVE_VARIAVEIS add constraint UVE_VARIAVEIS_CK_TESTE check "
                                  "(DESCRICAO <> 'Recusada')"));
    janela.EditarSelecionado();
    // The value changes together with the description, since a changed value is what writes a
    // memory row. The count staying at 1 then shows that nothing of the failed save was kept.
    janela.cbLogica->setCurrentIndex(0);
    janela.edDescricao->setText(QStringLiteral("Recusada"));
    EXPECT_FALSE(janela.btSalvarClick());
    EXPECT_TRUE(janela.Editando());
    EXPECT_EQ(jcont_Valor(QStringLiteral("select count(*) from UVE_VARIAVEIS_M")).toInt(), 1);
    EXPECT_EQ(Auditoria(QStringLiteral("%Alterou a Vari%")).size(), 1);
    janela.btCancelarClick();

    bool abriu = false;
    // Checks the request instead of opening a viewer: it must name the memory table and the key of
    // the current variable, 7. The click below runs this before abriu is read.
    TFabrica<IVisualizadorMemoria>::RegistrarChamada([&abriu](const TPedidoMemoria &pedido) {
        abriu = pedido.Tabela == QStringLiteral("UVE_VARIAVEIS_M") && pedido.CampoChave.toInt() == 7;
    });
    janela.btMemoria->click();
    EXPECT_TRUE(abriu);
}

// A variable a formula mentions: only its value may change, and deleting
// shows the formulas and asks twice.
TEST_P(JanelasContas, VariavelUsadaEmFormula)
{
    jcont_Executar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, TIPO, CONTEUDO, DESCRICAO, "
                                  "COMPETENCIA) values (8, 'KOLT', 'S_PERC', 'F', '2', 'Percentual', '')"));
    jcont_Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME) values (1, 'IPTU', 'Juros IPTU')"));
    // The expression mentions the variable by its full stored name, prefix included, and the row
    // belongs to formula 1 through CODIGO. 'Juros IPTU', the name of that formula, is what the
    // alert shows further on.
    jcont_Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                  "values (1, 1, 1, 'X', 'V * S_PERC')"));
    TF_Variaveis janela;
    janela.show();
    janela.EditarSelecionado();
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("O acesso à variável foi restringido por ela já ser utilizada em fórmulas."));
    jcont_Capturar(janela, QStringLiteral("F_Variaveis_Edicao"));
    EXPECT_FALSE(janela.edVariavel->isEnabled());
    EXPECT_FALSE(janela.edDescricao->isEnabled());
    EXPECT_FALSE(janela.cbTipo->isEnabled());
    // The editor of the value is the one left open; the name, the description and the type are
    // locked above.
    EXPECT_TRUE(janela.edDecimal->isEnabled());
    janela.edDecimal->setValue(2.5);
    ASSERT_TRUE(janela.btSalvarClick());
    // The number 2.5 is stored as text with a decimal comma, whatever the server.
    EXPECT_EQ(jcont_Valor(QStringLiteral("select CONTEUDO from UVE_VARIAVEIS where ID_VARIAVEL = 8")).toString(),
              QStringLiteral("2,5"));

    // Answers are used in the order of the questions: yes to deleting despite the formulas, no to
    // the final confirmation. The row must therefore still be there.
    dialogos.respostas.append({true, false});
    janela.btExcluirClick();
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().titulo, QStringLiteral("Fórmulas que utilizam a variável S_PERC"));
    EXPECT_EQ(dialogos.alertas.first().linhas.first().first().toString(), QStringLiteral("Juros IPTU"));
    // The whole list is compared, so this also shows that the save above asked nothing.
    EXPECT_EQ(dialogos.perguntas, QStringList({QStringLiteral("Deseja excluir a variável assim mesmo?"),
                                               QStringLiteral("Confirma a Deleção da Variável 'S_PERC'?")}));
    EXPECT_EQ(jcont_Valor(QStringLiteral("select count(*) from UVE_VARIAVEIS where ID_VARIAVEL = 8")).toInt(), 1);
    // With both answers yes the same click deletes the row, although the formula still mentions
    // it.
    dialogos.respostas.append({true, true});
    janela.btExcluirClick();
    EXPECT_EQ(jcont_Valor(QStringLiteral("select count(*) from UVE_VARIAVEIS where ID_VARIAVEL = 8")).toInt(), 0);
}

// The reload button and "Ler Todos" read the list again, whole, keeping the
// current variable; neither can be used while a variable is being edited.
TEST_P(JanelasContas, VariaveisRecarregarELerTodos)
{
    jcont_NovaVariavel(1, QStringLiteral("S_A"));
    jcont_NovaVariavel(2, QStringLiteral("S_B"));
    TF_Variaveis janela;
    janela.show();
    // S_B is not the first row, so a reload that went back to the top would be noticed.
    ASSERT_TRUE(janela.TB_Variaveis->Localizar(QStringLiteral("VARIAVEL"), QStringLiteral("S_B")));
    struct Caso {
        const char *nome;
        QPushButton *botao;
    };
    const Caso casos[] = {{"recarregar", janela.btAtualizar}, {"ler todos", janela.btLerTodos}};
    // The id doubles as the expected number of rows: with two variables already there, adding
    // number 3 gives 3 rows and adding number 4 gives 4.
    int id = 2;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++id;
        jcont_NovaVariavel(id, QStringLiteral("S_N%1").arg(id));   // written behind the window
        EXPECT_TRUE(c.botao->isEnabled());
        c.botao->click();
        EXPECT_EQ(janela.TB_Variaveis->Quantidade(), id);
        EXPECT_EQ(janela.TB_Variaveis->Valor(QStringLiteral("VARIAVEL")).toString(), QStringLiteral("S_B"));
        // The editor shows the name without its prefix, so S_B reads "B".
        EXPECT_EQ(janela.edVariavel->text(), QStringLiteral("B"));
        // Editing is entered and cancelled in each round, so the next button is tried with the
        // window back out of edit.
        janela.EditarSelecionado();
        EXPECT_FALSE(c.botao->isEnabled());
        janela.btCancelarClick();
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A list that cannot open closes the window after saying why: a database
// older than both the variables' id and their change memory is told which
// update it needs; any other failure shows its own text. Each case adds to
// the changes of the one before.
TEST_P(JanelasContas, VariaveisBancoSemAtualizacao)
{
    struct Caso {
        const char *nome;
        // One list per server, because the statements differ: Firebird drops a column without the
        // word column, and here its trigger and primary key go before ID_VARIAVEL does.
        QStringList alteracoesFirebird, alteracoesPostgres;
        bool pedeAtualizacao;
    };
    // The order matters, as nothing is restored between cases. The last one drops only the memory
    // table because the id is already gone, and it alone expects the request to update.
    const Caso casos[] = {
        {"sem conteúdo",
         {QStringLiteral("alter table UVE_VARIAVEIS drop CONTEUDO")},
         {QStringLiteral("alter table UVE_VARIAVEIS drop column CONTEUDO")},
         false},
        {"sem id, com memória",
         {QStringLiteral("drop trigger UVE_VARIAVEIS_TG01"),
          QStringLiteral("alter table UVE_VARIAVEIS drop constraint PK_UVE_VARIAVEIS"),
          QStringLiteral("alter table UVE_VARIAVEIS drop ID_VARIAVEL")},
         {QStringLiteral("alter table UVE_VARIAVEIS drop column ID_VARIAVEL")},
         false},
        {"sem id nem memória", {QStringLiteral("drop table UVE_VARIAVEIS_M")}, {QStringLiteral("drop table UVE_VARIAVEIS_M")},
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString &sql : BancoSQL.Postgres ? c.alteracoesPostgres : c.alteracoesFirebird)
            jcont_Executar(sql);
        // Created on the heap because the window is expected to destroy itself; the QPointer turns
        // null when it does.
        QPointer<TF_Variaveis> janela = new TF_Variaveis;
        janela->show();
        EXPECT_FALSE(janela->Aberta());
        QApplication::processEvents();
        // processEvents leaves deferred deletions pending when no event loop is running, so they
        // are delivered explicitly before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull()) << "a janela fecha";
        // Does nothing when the window has gone; otherwise it frees the window so that a failed
        // check does not leave it behind for the next case.
        delete janela.data();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!"));
        // Comparing two booleans checks both directions: the update text must appear in the last
        // case and must not appear in the other two.
        EXPECT_EQ(dialogos.mensagens[0].texto == QStringLiteral("Favor Atualizar o UVE 9.72!"), c.pedeAtualizacao);
        EXPECT_EQ(dialogos.mensagens[0].icone,
                  c.pedeAtualizacao ? IDialogos::TIcone::Aviso : IDialogos::TIcone::Erro);
        // Cleared so that the next case can again require exactly one message.
        dialogos.mensagens.clear();
    }
}

// The filter composer's condition narrows the list and is audited with
// the rows it gave; a condition the server refuses is dropped with a
// message; an empty one removes the filter.
TEST_P(JanelasContas, VariaveisFiltro)
{
    jcont_NovaVariavel(1, QStringLiteral("S_A"));
    jcont_NovaVariavel(2, QStringLiteral("S_B"));
    TF_Variaveis janela;
    janela.show();
    // Plays the part of the filter composer: it hands back the condition as if the user had
    // composed it, then is removed so each call answers with its own. The condition is captured by
    // value, so it does not depend on the caller's text.
    const auto filtrar = [&janela](const QString &condicao) {
        TFabrica<IDialogoFiltro>::RegistrarChamada([condicao](TConstrutorDeFiltro &construtor) {
            construtor.LinhaRetornoSQL = condicao;
            construtor.LinhaRetornoStr = condicao;
            construtor.AcaoBotao = 1;
        });
        janela.btFiltrar->click();
        TFabrica<IDialogoFiltro>::Remover();
    };
    filtrar(QStringLiteral("variavel = 'S_B'"));
    EXPECT_EQ(janela.TB_Variaveis->Quantidade(), 1);
    EXPECT_EQ(janela.TB_Variaveis->Valor(QStringLiteral("VARIAVEL")).toString(), QStringLiteral("S_B"));
    // Icon 26 is shown while a filter is active and 25 when there is none. Names are compared
    // because QIcon has no equality operator.
    EXPECT_EQ(janela.btFiltrar->icon().name(), IconePadrao(26).name());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // Only the server can tell that the column does not exist, so this reaches the query before it
    // fails.
    filtrar(QStringLiteral("coluna_que_nao_existe = 1"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Construção do Filtro Inválido! "));
    // Both rows are back: the refused condition does not leave the earlier filter on S_B in force.
    EXPECT_EQ(janela.TB_Variaveis->Quantidade(), 2);
    EXPECT_EQ(janela.btFiltrar->icon().name(), IconePadrao(25).name());

    // A valid filter comes first so that the empty condition has something to remove.
    filtrar(QStringLiteral("variavel = 'S_A'"));
    filtrar(QString());
    EXPECT_EQ(janela.TB_Variaveis->Quantidade(), 2);
    // Four calls leave four lines. The refused condition gives a single line, with no "Ativou"
    // before it.
    EXPECT_EQ(Auditoria(QStringLiteral("%Filtro%")),
              QStringList({QStringLiteral("Formulário: Variáveis do Sistema || Ativou o Filtro \"variavel = 'S_B'\". "
                                          "Resultado: 1 Registro(s)."),
                           QStringLiteral("Formulário: Variáveis do Sistema || Construção do Filtro Inválido! O Filtro foi "
                                          "Desativado."),
                           QStringLiteral("Formulário: Variáveis do Sistema || Ativou o Filtro \"variavel = 'S_A'\". "
                                          "Resultado: 1 Registro(s)."),
                           QStringLiteral("Formulário: Variáveis do Sistema || Desativou o Filtro.")}));
}

// Printing previews the grid in landscape under the list's title with the
// filter's caption, and leaves its audit line.
TEST_P(JanelasContas, VariaveisImpressao)
{
    jcont_NovaVariavel(1, QStringLiteral("S_A"));
    jcont_NovaVariavel(2, QStringLiteral("E_B"));
    QList<TImpressaoGrade> impressoes;
    // Keeps a copy of each print job instead of showing a preview, so its content can be checked
    // after the click.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada([&impressoes](QWidget *, const TImpressaoGrade &impressao) {
        impressoes.append(impressao);
    });
    TF_Variaveis janela;
    janela.show();
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL = QStringLiteral("variavel = 'S_A'");
        construtor.LinhaRetornoStr = construtor.LinhaRetornoSQL;
        // The caption differs from the SQL condition, so finding it in the margins shows that the
        // readable text was printed.
        construtor.LinhaApres = QStringLiteral("Variável igual a S_A");
        construtor.AcaoBotao = 1;
    });
    janela.btFiltrarClick();
    TFabrica<IDialogoFiltro>::Remover();
    // Set up before the click on btImprimir, because the configuration window opens during that
    // click and has to be answered there.
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
    janela.btImprimir->click();
    TFabrica<IVisualizacaoImpressao>::Remover();

    ASSERT_EQ(impressoes.size(), 1);
    const TImpressaoGrade &impressao = impressoes[0];
    EXPECT_TRUE(impressao.Paisagem);
    // The six header and footer texts are joined so the test does not fix where the title and the
    // caption go. The line break keeps a match from running across two of them.
    const QString margens = QStringList({impressao.Cabecalho.Esquerda, impressao.Cabecalho.Centro,
                                         impressao.Cabecalho.Direita, impressao.Rodape.Esquerda,
                                         impressao.Rodape.Centro, impressao.Rodape.Direita})
                                .join(u'\n');
    EXPECT_TRUE(margens.contains(QStringLiteral("Relação das Variáveis de Sistema"))) << margens.toStdString();
    EXPECT_TRUE(margens.contains(QStringLiteral("Variável igual a S_A"))) << margens.toStdString();
    QStringList celulas;
    for (const QStringList &linha : impressao.Linhas)
        celulas += linha;
    EXPECT_TRUE(celulas.contains(QStringLiteral("S_A")));
    // The row the filter left out must be missing from the paper too.
    EXPECT_FALSE(celulas.contains(QStringLiteral("E_B")));
    EXPECT_EQ(Auditoria(QStringLiteral("%Imprimiu%")),
              QStringList{QStringLiteral("Formulário: Variáveis do Sistema || Imprimiu a Relação das Variáveis de Sistema.")});
}

// The batch window: an index over the selected rows, an index out of
// range taken as 1, only the changed rows written.
TEST_P(JanelasContas, AtualizacaoEmLote)
{
    int id = 0;
    // Three rows are of types 'F' and 'M' and two of types 'I' and 'C'. The batch list takes the
    // first three, hence the size checked below.
    for (const char *linha : {"'S_A', 'F', '100'", "'S_B', 'M', '2,5'", "'S_C', 'M', '7'", "'S_D', 'I', '3'",
                              "'S_E', 'C', 'x'"})
        jcont_Executar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, TIPO, CONTEUDO, "
                                      "DESCRICAO, COMPETENCIA) values (%1, 'KOLT', %2, 'D', '')")
                           .arg(++id)
                           .arg(QLatin1String(linha)));
    TfrmAtualizacaoVariaveis janela(Variaveis::ListarLote(QStringLiteral("KOLT")));
    janela.show();
    ASSERT_EQ(janela.Linhas().size(), 3);
    for (const double digitado : {0.0, 20000.0}) {
        janela.edIndice->setValue(digitado);
        // setValue does not emit editingFinished, so it is sent by hand; the window puts the index
        // back to 1 both for 0 and for 20000.
        emit janela.edIndice->editingFinished();
        EXPECT_EQ(janela.edIndice->value(), 1.0);
    }
    janela.edIndice->setValue(1.1);
    janela.Selecionar(0, true);
    janela.Selecionar(1, true);
    janela.btAplicarClick();
    // Applied twice on purpose of the check below: the index works on the stored value each time,
    // so 100 becomes 110 and not 121.
    janela.btAplicarClick();
    QStringList novos;
    for (const Variaveis::TLinhaLote &l : janela.Linhas())
        novos.append(l.NovoValor);
    // 100 x 1.1 gives 110 and 2,5 x 1.1 gives 2,75; the third row was not selected and keeps 7.
    EXPECT_EQ(novos, QStringList({QStringLiteral("110"), QStringLiteral("2,75"), QStringLiteral("7")}));
    jcont_Capturar(janela, QStringLiteral("frmAtualizacaoVariaveis"));
    // The answer is queued before the save, which runs to its end within the call.
    dialogos.respostas.enqueue(true);
    ASSERT_TRUE(janela.btSalvarClick());
    EXPECT_EQ(jcont_Lista(QStringLiteral("select VARIAVEL, CONTEUDO from UVE_VARIAVEIS order by VARIAVEL")),
              QStringList({QStringLiteral("S_A|110"), QStringLiteral("S_B|2,75"), QStringLiteral("S_C|7"),
                           QStringLiteral("S_D|3"), QStringLiteral("S_E|x")}));
    // Two lines for the two rows that changed; S_C was in the window but kept its value and adds
    // none.
    EXPECT_EQ(Auditoria(QStringLiteral("Formulário: Atualização%")).size(), 2);
}

// The chart of accounts lists the system accounts, numbers a new account
// from 1001, keeps types 0 and 1 at 2 decimals, and refuses to edit or
// delete a system account or one with movements before any question.
TEST_P(JanelasContas, PlanoDeContas)
{
    // Account 23 becomes the inactive one: the list shows 29 accounts without it and 30 once
    // ckInativas is ticked. The flags for passing to the next month are written in lower case here
    // and on account 22.
    jcont_Executar(QStringLiteral("update ZEQ_PLANO_CONTAS set ATIVA = 'N', PASSA_PROXIMO_MES = 'n' where CONTA = 23"));
    jcont_Executar(QStringLiteral("update ZEQ_PLANO_CONTAS set PASSA_PROXIMO_MES = 's' where CONTA = 22"));
    TF_Zeq_Plano_Contas janela;
    janela.show();
    EXPECT_EQ(janela.qryContas->Quantidade(), 29) << "a conta inativa fica de fora";
    jcont_Capturar(janela, QStringLiteral("F_Zeq_Plano_Contas"));
    // The printed list holds what the window lists; "Passa" in words.
    {
        TQReport1_Contas relatorio;
        // The report reads the window's own list and does not own it. The list must be set before
        // Preparar, and the inner block ends the report before the window's filter changes.
        relatorio.DataSet = janela.qryContas.get();
        relatorio.Preparar();
        EXPECT_EQ(relatorio.RegistrosImpressos(), 29);
        QStringList textos;
        for (const QStringList &pagina : relatorio.TextosDasPaginas())
            textos += pagina;
        EXPECT_FALSE(textos.contains(QStringLiteral("GARE")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Tramitações do Processo")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Sim")));
    }
    janela.ckInativas->setChecked(true);
    EXPECT_EQ(janela.qryContas->Quantidade(), 30);
    // Moving through the list: no previous on the first account.
    janela.qryContas->Primeiro();
    EXPECT_FALSE(janela.btAnterior->isEnabled());
    janela.btProximo->click();
    // Linha counts from 0, so 1 is the second account.
    EXPECT_EQ(janela.qryContas->Linha(), 1);
    EXPECT_TRUE(janela.btAnterior->isEnabled());

    ASSERT_TRUE(janela.qryContas->Localizar(QStringLiteral("CONTA"), 24));
    janela.btEditarClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Esta Conta não pode ser editada."));
    EXPECT_FALSE(janela.Editando());
    janela.btExcluirClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Esta Conta não Pode ser Excluída."));

    janela.btNovoClick();
    EXPECT_EQ(janela.edConta->value(), 1001);
    // A number left below 1000 brings the focus back to it.
    janela.activateWindow();
    QApplication::processEvents();
    // Leaving the field with 999 returns the focus to it, while 1001 lets it move on to the name.
    // The valid number comes last, so the account can be saved afterwards.
    for (const int numero : {999, 1001}) {
        SCOPED_TRACE(numero);
        janela.edConta->setValue(numero);
        janela.edConta->setFocus();
        // Focus changes are delivered through events, so they are processed after each move,
        // before the result is read.
        QApplication::processEvents();
        janela.edNome->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(janela.edConta->hasFocus(), numero < 1000);
    }
    janela.edNome->setText(QStringLiteral("MULTA"));
    janela.edDescricao->setText(QStringLiteral("Multa avulsa"));
    janela.cbTipo->setCurrentIndex(2);
    // Type 2 accepts 4 decimals; going back to type 0 must bring the field to 2 by itself.
    janela.edDecimais->setValue(4);
    janela.cbTipo->setCurrentIndex(0);
    EXPECT_EQ(janela.edDecimais->value(), 2);
    janela.edVariavel->setText(QString());
    EXPECT_FALSE(janela.btSalvarClick());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Campo Nome da Variável é de preenchimento obrigatório!"));
    janela.edVariavel->setText(QStringLiteral("MULTA"));
    jcont_Capturar(janela, QStringLiteral("F_Zeq_Plano_Contas_Edicao"));
    // A save the server refuses is told under "Atenção!!!" and keeps the
    // account in edit.
    jcont_Executar(QStringLiteral("alter table ZEQ_PLANO_CONTAS add constraint ZEQ_PLANO_CONTAS_CK_TESTE check "
                                  "(DESCRICAO <> 'Recusada')"));
    janela.edDescricao->setText(QStringLiteral("Recusada"));
    EXPECT_FALSE(janela.btSalvarClick());
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.last().icone, IDialogos::TIcone::Erro);
    EXPECT_TRUE(janela.Editando());
    // The editor still shows the name without a prefix after the failed save, so the next save
    // stores C_MULTA and does not add the prefix twice.
    EXPECT_EQ(janela.edVariavel->text(), QStringLiteral("MULTA"));
    janela.edDescricao->setText(QStringLiteral("Multa avulsa"));
    ASSERT_TRUE(janela.btSalvarClick());
    EXPECT_EQ(jcont_Valor(QStringLiteral("select VARIAVEL from ZEQ_PLANO_CONTAS where CONTA = 1001")).toString(),
              QStringLiteral("C_MULTA"));

    // One movement is enough to block the deletion of an account that was created here and is not
    // a system account.
    jcont_Executar(QStringLiteral("insert into KOLT_MOVIMENTOS (CONTA, VALOR) values (1001, 10)"));
    ASSERT_TRUE(janela.qryContas->Localizar(QStringLiteral("CONTA"), 1001));
    janela.btExcluirClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Consta Lançamento para este elemento!!!"));
    // Nothing in this test clears the questions, so this covers the earlier refusal on account 24
    // as well.
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
}

// The summary window over a small fixture: no list ticked covers all and
// audits so; the chart is drawn.
TEST_P(JanelasContas, SumarioDeContas)
{
    // Set before the window is built, which opens with this competence selected and shows 202400
    // as "2024".
    Info.Competencia = QStringLiteral("202400");
    // The debt register lacks the reference and competence the statement
    // joins on; the fixture gives them to it.
    jcont_Executar(QStringLiteral("alter table KOLT_LDIVIDA add REFERENCIAL integer"));
    jcont_Executar(QStringLiteral("alter table KOLT_LDIVIDA add COMPETENCIA varchar(8)"));
    jcont_Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, REFERENCIAL, COMPETENCIA) values (1, 1, '202400')"));
    jcont_Executar(QStringLiteral("insert into UVE_COMPETENCIAS (MODULO, COMPETENCIA) values ('KOLT', '202400')"));
    // Links the other rows: REFERENCIAL_DADOS 1 points to the debt inserted above, and the
    // movements below point to REFERENCIAL 10.
    jcont_Executar(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO, STATUS) "
                                  "values (10, 1, '01', 1)"));
    // Account 3 gets 100 and 300, account 7 gets 50. The summary must therefore give two rows, the
    // first with 2 occurrences and a total of 400.
    for (const char *movimento : {"3, 100", "3, 300", "7, 50"})
        jcont_Executar(QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR) values (10, %1)")
                           .arg(QLatin1String(movimento)));
    // Each text is cut at its first comma: the number fills %1 and the quoted description fills
    // %2.
    for (const char *conta : {"3, 'IPTU Multa'", "7, 'ISS Multa'"})
        jcont_Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, ATIVA, RESUMO, COMPETENCIA, "
                                      "DESCRICAO, TIPO) values ('KOLT', %1, 'S', 'S', '202400', %2, 1)")
                           .arg(QString::fromLatin1(conta).section(u',', 0, 0), QString::fromLatin1(conta).section(u',', 1)));
    TF_Sumario janela;
    janela.show();
    EXPECT_EQ(janela.lstSituacoes->count(), 13);
    EXPECT_EQ(janela.lstContas->count(), 2);
    EXPECT_EQ(janela.cbCompetencia->currentText(), QStringLiteral("2024"));
    janela.btSumarizarClick();
    ASSERT_EQ(janela.cdsSumario->Quantidade(), 2);
    EXPECT_EQ(janela.cdsSumario->Valor(QStringLiteral("OCORRENCIAS")).toInt(), 2);
    EXPECT_DOUBLE_EQ(janela.cdsSumario->Valor(QStringLiteral("RESUMO")).toDouble(), 400);
    EXPECT_TRUE(janela.btImprimir->isEnabled());
    EXPECT_EQ(Auditoria(QStringLiteral("Verificou%")), QStringList{QStringLiteral("Verificou o sumário com todas as contas")});
    // Changing a filter alone makes the result out of date, so printing stays off until the
    // summary is run again.
    janela.lstSituacoes->item(1)->setCheckState(Qt::Checked);
    EXPECT_FALSE(janela.btImprimir->isEnabled()) << "o resultado já não corresponde aos filtros";
    janela.lstContas->item(1)->setCheckState(Qt::Checked);
    janela.btSumarizarClick();
    // One row remains because only account 7 is ticked now; the debt's status still matches the
    // ticked situation.
    EXPECT_EQ(janela.cdsSumario->Quantidade(), 1);
    EXPECT_EQ(Auditoria(QStringLiteral("Verificou%")).last(),
              QStringLiteral("Verificou o sumário para as contas 7 (Sumário de Contas)"));
    // Account 7 is unticked and the summary run again, so the chart is tried on a result limited
    // by the situation alone.
    janela.lstContas->item(1)->setCheckState(Qt::Unchecked);
    janela.btSumarizarClick();
    // The chart's boxes: Total alone disables the others; of the other
    // three one always stays ticked.
    janela.ckTotal->click();
    EXPECT_FALSE(janela.ckMaximo->isEnabled());
    janela.ckTotal->click();
    EXPECT_TRUE(janela.ckMaximo->isEnabled());
    // click() toggles a box as a user would. The first two clicks untick their boxes, and the
    // third is undone because ckMinimo is the last one ticked.
    janela.ckMaximo->click();
    janela.ckMedia->click();
    janela.ckMinimo->click();
    EXPECT_TRUE(janela.ckMinimo->isChecked()) << "a última marcada não se desmarca";
    // Ticks the two boxes again, so the picture is taken with all three on.
    for (QCheckBox *marca : {janela.ckMaximo, janela.ckMedia})
        marca->click();
    janela.pcPaginas->setCurrentIndex(1);
    // Lets the newly shown page be laid out and painted before the picture is taken.
    QCoreApplication::processEvents();
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Sumario_grafico.png")));
}

// Runs each test above once for each server ServidoresDeTeste() gives, with NomeServidorTeste
// naming the runs.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasContas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
