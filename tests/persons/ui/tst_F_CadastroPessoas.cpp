// The older person register and its pre-registration dialog, offscreen on
// both servers; pictures of the windows go under the build folder.

#include "../PessoasDryxTeste.h"

#include "AcessosTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "F_CadastroPessoas.h"
#include "F_Imprime_Dic.h"
#include "F_Pre_Cadastro.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "PegarPessoa.h"
#include "PegarPessoa1.h"
#include "ServicosDicionario.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

namespace {

// Works the register's window as a clerk would: a test sets parameters or rights, builds the
// window, clicks, and then checks the list, the messages and the table. SetUp writes three
// persons: 1 natural and active, 2 natural and inactive, 3 legal and active. Info and the
// pre-registration hook are global and are reset in TearDown, while Dialogos and Acessos live as
// long as the fixture.
class JanelaCadastroPessoas : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info is copied whole before the first change, so one assignment in TearDown restores it.
        FInfo = Info;
        Info.Codigo_Usuario = 80;
        Info.Data = QDate(2026, 12, 14);
        // The register opens on the whole list unless a test switches the
        // quick filter on; the program declares KOLT's FILTRAP as "S".
        DefinirParametroDryx(Banco(), QStringLiteral("KOLT"), QStringLiteral("FILTRAP"), QStringLiteral("N"));
        CriarPessoasDryx(Banco());
        // The name and the RG both contain an apostrophe, for the searches that must treat it as
        // part of the value. The last argument tells active ("1") from inactive ("0"), as for
        // person 2 below.
        InserirPessoaDryx(Banco(), 1, QStringLiteral("ANA D'ÁVILA"), QStringLiteral("001"),
                          QStringLiteral("52998224725"), QStringLiteral("12'34"), QString(), QStringLiteral("1"));
        InserirPessoaDryx(Banco(), 2, QStringLiteral("BRUNO INATIVO"), QStringLiteral("001"),
                          QStringLiteral("11144477735"), QString(), QString(), QStringLiteral("0"));
        InserirPessoaDryx(Banco(), 3, QStringLiteral("COMÉRCIO LTDA"), QStringLiteral("002"), QString(), QString(),
                          QStringLiteral("11222333000181"), QStringLiteral("1"));
    }

    void TearDown() override
    {
        // The hook is static; a lambda left in it would answer "&Novo" in later tests too.
        TF_CadastroPessoas::PedirPreCadastro() = nullptr;
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // The suffix keeps the pictures of the two servers apart. The result of save is not checked,
    // so a picture that can't be written doesn't fail the test.
    void Foto(QWidget &janela, const char *nome)
    {
        QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
        janela.grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/%1_%2.png")
                               .arg(QString::fromLatin1(nome), Postgres() ? QStringLiteral("pg") : QStringLiteral("fb")));
    }

    static QList<int> Codigos(TF_CadastroPessoas &janela)
    {
        // The codes are sorted before they are returned, so comparisons tell who is listed and not
        // in which order. Rows are read by index, which leaves the current person alone.
        QList<int> codigos;
        // GridDataSet is the list; the record being edited is in Dic().DataSet(), where the
        // editing tests write.
        TConjuntoDados *grade = janela.Cadastro().Dic().GridDataSet();
        const int coluna = grade->IndiceCampo(QStringLiteral("P000"));
        for (int linha = 0; linha < grade->Quantidade(); ++linha)
            codigos << grade->index(linha, coluna).data(Qt::EditRole).toInt();
        std::sort(codigos.begin(), codigos.end());
        return codigos;
    }

    // Trimmed, so the padding of fixed-length columns doesn't matter in comparisons.
    QString Texto(const QString &sql) { return Banco().Valor(sql).toString().trimmed(); }

    TInfo FInfo;
    // Collects messages and questions. The answers in respostas and the texts in textos are taken
    // in order, so a test queues them before the action that asks.
    TDialogosTeste Dialogos;
    // Both rights are granted by default; BotoesPorEstadoEDireitos replaces the list case by case.
    TAcessosTeste Acessos{{QStringLiteral("KOLT_GERE_PESSO"), QStringLiteral("DRYX_GERE_CANSE")}};
};

// Quick-filter mode: the list opens empty; a document typed with an
// apostrophe is searched as typed; separators are refused as typed;
// "Filtrar Todos" lists everyone, inactive persons in light red.
TEST_P(JanelaCadastroPessoas, FiltroRapido)
{
    // Overrides the "N" from SetUp, and must come before the window, which decides at construction
    // what to list.
    DefinirParametroDryx(Banco(), QStringLiteral("KOLT"), QStringLiteral("FILTRAP"), QStringLiteral("S"));
    TF_CadastroPessoas janela;
    ASSERT_TRUE(janela.Ativo());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de Pessoas Físicas e Jurídicas"));
    // The window has not been shown yet, so isVisible() would be false for any child; isVisibleTo
    // asks whether it would appear together with the window.
    EXPECT_TRUE(janela.pnlFiltroRapido->isVisibleTo(&janela));
    EXPECT_TRUE(Codigos(janela).isEmpty());
    EXPECT_FALSE(janela.Btn_Alterar->isEnabled());

    // The enum value serves as the index, so the entries of the combo box must keep the order of
    // TCampoFiltroRapido.
    janela.cbCampo->setCurrentIndex(int(TCampoFiltroRapido::RG));
    janela.cbCampoChange();
    ASSERT_TRUE(janela.edtDocumento->isVisibleTo(&janela));
    // Of "12.'34" only the dot is refused, with a single message; the other characters stay and
    // give 12'34, the RG of person 1.
    Digitar(janela.edtDocumento, QStringLiteral("12.'34"));
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens[0].texto, QStringLiteral("Carácter Inválido."));
    EXPECT_EQ(janela.edtDocumento->text(), QStringLiteral("12'34"));
    janela.btnSelecionar->click();
    EXPECT_EQ(Codigos(janela), QList<int>{1});
    EXPECT_EQ(janela.pnlIdentidade->text(), QStringLiteral("ANA D'ÁVILA"));

    // The record sheet covers exactly the persons of the list.
    int fichas = -1;
    // fichas starts at -1, so a sheet that never opened differs from one without records. The
    // handler is set up before trigger(), since the dialogue runs inside it, and reject leaves
    // without printing.
    QuandoAbrir<TF_Imprime_Dic>([&fichas](TF_Imprime_Dic *ficha) {
        fichas = ficha->Ficha().Registros().Quantidade();
        ficha->reject();
    });
    janela.mniLayout->trigger();
    EXPECT_EQ(fichas, 1);

    // The change memory of the current person.
    TPedidoMemoria pedido;
    // The request is copied into a local variable that the lambda refers to, so the factory is
    // removed right after the click.
    TFabrica<IVisualizadorMemoria>::RegistrarChamada([&pedido](const TPedidoMemoria &p) { pedido = p; });
    janela.Btn_Memoria->click();
    TFabrica<IVisualizadorMemoria>::Remover();
    EXPECT_EQ(pedido.Tabela, QStringLiteral("DRYX_Pessoas_M"));
    EXPECT_EQ(pedido.NomeCampoChave, QStringLiteral("P000"));
    EXPECT_EQ(pedido.CampoChave.toInt(), 1);

    janela.cbCampo->setCurrentIndex(int(TCampoFiltroRapido::Todos));
    janela.cbCampoChange();
    EXPECT_EQ(Codigos(janela), (QList<int>{1, 2, 3}));
    janela.resize(900, 520);
    janela.show();
    QApplication::processEvents();
    Foto(janela, "F_CadastroPessoas_lista");
    TConjuntoDados *grade = janela.Cadastro().Dic().GridDataSet();
    for (int linha = 0; linha < grade->Quantidade(); ++linha) {
        // CorLinha expects an index of the grid, so the dataset's index is translated first. Only
        // person 2 gets the colour; the others give an invalid QColor, meaning no colour of their
        // own.
        const QModelIndex celula = janela.dxDBGrid->IndiceNaGrade(grade->index(linha, 0));
        const bool inativo = grade->index(linha, grade->IndiceCampo(QStringLiteral("P000"))).data(Qt::EditRole).toInt() == 2;
        EXPECT_EQ(janela.dxDBGrid->CorLinha(celula), inativo ? QColor(255, 155, 155) : QColor());
    }

    // Ctrl+L: the first row starting with the text, in the current column.
    janela.dxDBGrid->setCurrentIndex(janela.dxDBGrid->model()->index(0, janela.dxDBGrid->IndiceColuna(QStringLiteral("P001"))));
    // The search asks for its text, so the answer is queued first. "com" in lower case finds
    // "COMÉRCIO LTDA", person 3.
    Dialogos.textos.enqueue(QStringLiteral("com"));
    janela.ProcurarNaGrade();
    EXPECT_EQ(janela.Cadastro().CodigoAtual().toInt(), 3);
    Dialogos.textos.enqueue(QStringLiteral("zz"));
    janela.ProcurarNaGrade();
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Expressão nao encontrada"));

    // The grid print needs the advanced grid.
    janela.mniGrid->trigger();
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Disponivel apenas para o grid avancado"));
}

// The quick filter's "Nome": the main window's person picker opens at
// once, preselected with the last person; leaving it without a person
// changes nothing.
class cadpt_JanelaPessoa : public IJanelaSelecaoPessoa
{
public:
    // Keeps references only: the test owns both lists and reads pedidos afterwards, and they must
    // outlive every window the factory makes.
    explicit cadpt_JanelaPessoa(QList<int> &pedidos, QQueue<int> &respostas)
        : FPedidos(pedidos), FRespostas(respostas)
    {
    }
    bool Exibir(const TPedidoSelecaoPessoa &pedido, TEscolhaPessoa &escolha) override
    {
        // Records the code the request came with, which is how the test sees the preselection.
        FPedidos.append(pedido.Codigo);
        // An empty queue counts as leaving without a person. Only codes above 0 are a choice: 3
        // returns true, -1 returns false.
        const int codigo = FRespostas.isEmpty() ? -1 : FRespostas.dequeue();
        escolha.Codigo = codigo;
        return codigo > 0;
    }

private:
    QList<int> &FPedidos;
    QQueue<int> &FRespostas;
};

TEST_P(JanelaCadastroPessoas, FiltroRapidoPorNome)
{
    DefinirParametroDryx(Banco(), QStringLiteral("KOLT"), QStringLiteral("FILTRAP"), QStringLiteral("S"));
    QList<int> pedidos;
    QQueue<int> respostas;
    // The first opening picks person 3, the second is left without one.
    respostas << 3 << -1;
    TFabrica<IJanelaSelecaoPessoa>::Registrar(
        [&pedidos, &respostas] { return std::make_unique<cadpt_JanelaPessoa>(pedidos, respostas); });
    // The picker is released before the window is built, so that the factory just registered
    // supplies the next one.
    PegarPessoa1().LiberarJanela();
    {
        TF_CadastroPessoas janela;
        ASSERT_TRUE(janela.Ativo());
        janela.cbCampo->setCurrentIndex(int(TCampoFiltroRapido::Nome));
        // Choosing "Nome" opens the picker by itself, with -1 because no person is known yet. The
        // click on btnPessoa below is the second request and comes with 3.
        janela.cbCampoChange();
        EXPECT_EQ(Codigos(janela), QList<int>{3});
        EXPECT_EQ(janela.edtPessoa->text(), QStringLiteral("COMÉRCIO LTDA"));
        janela.btnPessoa->click();
        EXPECT_EQ(pedidos, (QList<int>{-1, 3}));
        // The second answer was -1, so the list must still hold person 3.
        EXPECT_EQ(Codigos(janela), QList<int>{3});
    }
    // The picker refers to locals of this test, so it is released before they go out of scope,
    // after the register's window has been destroyed.
    PegarPessoa1().LiberarJanela();
    TFabrica<IJanelaSelecaoPessoa>::Remover();
}

// Editing: the main tab is locked until save or cancel; a CPF of another
// person is refused and put back; the password is only cleared.
TEST_P(JanelaCadastroPessoas, EdicaoTravaAPaginaPrincipal)
{
    TF_CadastroPessoas janela;
    ASSERT_TRUE(janela.Ativo());
    janela.resize(900, 520);
    janela.show();
    QApplication::processEvents();
    // Btn_Alterar works on the current row, so the cursor is put on person 1 first.
    ASSERT_TRUE(janela.Cadastro().Dic().GridDataSet()->Localizar(QStringLiteral("P000"), 1));
    EXPECT_TRUE(janela.Btn_Alterar->isEnabled());
    janela.Btn_Alterar->click();
    ASSERT_TRUE(janela.Cadastro().Editando());
    EXPECT_TRUE(janela.Btn_Gravar->isVisible());
    EXPECT_FALSE(janela.btnImprimir->isVisible());
    // Starting the edit leaves the main tab without any action of the test.
    ASSERT_NE(janela.PageControl1->currentWidget(), janela.TabPrincipal);
    Foto(janela, "F_CadastroPessoas_edicao");
    const int pagina = janela.PageControl1->currentIndex();
    // Does what a click on the tab would do. The window has to turn back to the page it was on and
    // show the message.
    janela.PageControl1->setCurrentWidget(janela.TabPrincipal);
    EXPECT_EQ(janela.PageControl1->currentIndex(), pagina);
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Grave ou Cancele antes de voltar"));

    // This CPF belongs to person 2, who is inactive: inactive persons count as duplicates too.
    janela.Cadastro().Dic().DataSet()->DefinirValor(QStringLiteral("P003"), QStringLiteral("11144477735"));
    janela.Btn_Gravar->click();
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Número de CPF já cadastrado com o Código :2"));
    // The refused save leaves the record in edit, so the clerk can correct it or cancel.
    EXPECT_TRUE(janela.Cadastro().Editando());
    EXPECT_TRUE(janela.Btn_Gravar->isVisible());
    janela.Btn_Cancelar->click();
    EXPECT_FALSE(janela.Cadastro().Editando());
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.TabPrincipal);
    EXPECT_EQ(janela.Cadastro().CodigoAtual().toInt(), 1);

    // Gives all three persons a password, so a count of exactly one null shows that only the
    // current person's was cleared.
    Banco().Executar(QStringLiteral("update DRYX_PESSOAS set SENHA = 'x'"));
    Dialogos.respostas.enqueue(true);
    janela.mniCancelaSenha->trigger();
    EXPECT_EQ(Dialogos.perguntas.last(), QStringLiteral("Confirma o cancelamento da Senha?"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from DRYX_PESSOAS where SENHA is null")), QStringLiteral("1"));
}

// The buttons follow the record cycle, the clerk's two rights (manage,
// clear the password) and the list: its first row has no "previous", an
// empty list nothing to edit, print or look up.
TEST_P(JanelaCadastroPessoas, BotoesPorEstadoEDireitos)
{
    // Returns the names of the enabled buttons joined by blanks, in the order of this list, so a
    // single comparison covers the whole state. The expected strings must keep the same order.
    const auto habilitados = [](TF_CadastroPessoas &janela) {
        const QList<QPair<QString, bool>> botoes = {
            {QStringLiteral("Novo"), janela.Btn_Incluir->isEnabled()},
            {QStringLiteral("Editar"), janela.Btn_Alterar->isEnabled()},
            {QStringLiteral("Imprimir"), janela.btnImprimir->isEnabled()},
            {QStringLiteral("CancelaSenha"), janela.mniCancelaSenha->isEnabled()},
            {QStringLiteral("Anterior"), janela.btnAnterior->isEnabled()},
            {QStringLiteral("Proximo"), janela.btnProximo->isEnabled()},
            {QStringLiteral("Filtrar"), janela.Btn_Filtrar->isEnabled()},
            {QStringLiteral("Memoria"), janela.Btn_Memoria->isEnabled()},
            {QStringLiteral("Salvar"), janela.Btn_Gravar->isEnabled()},
            {QStringLiteral("Cancelar"), janela.Btn_Cancelar->isEnabled()},
        };
        QStringList nomes;
        for (const auto &[nome, habilitado] : botoes) {
            if (habilitado)
                nomes.append(nome);
        }
        return nomes.join(u' ');
    };
    struct Caso
    {
        const char *nome;
        QStringList chaves;
        bool editando;
        bool listaVazia;
        QString habilitados;
    };
    const QStringList ambos{QStringLiteral("KOLT_GERE_PESSO"), QStringLiteral("DRYX_GERE_CANSE")};
    // The window stands on the first row, so "Anterior" appears in none of the cases. While
    // editing, both rights leave only the password, save and cancel enabled. An empty list also
    // disables "Filtrar", while "Novo" and "CancelaSenha" depend on the rights alone.
    const Caso casos[] = {
        {"sem direitos", {}, false, false, QStringLiteral("Imprimir Proximo Filtrar Memoria")},
        {"gerência", {QStringLiteral("KOLT_GERE_PESSO")}, false, false,
         QStringLiteral("Novo Editar Imprimir Proximo Filtrar Memoria")},
        {"cancela senha", {QStringLiteral("DRYX_GERE_CANSE")}, false, false,
         QStringLiteral("Imprimir CancelaSenha Proximo Filtrar Memoria")},
        {"editando", ambos, true, false, QStringLiteral("CancelaSenha Salvar Cancelar")},
        {"lista vazia", ambos, false, true, QStringLiteral("Novo CancelaSenha")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Set before the window is built. A new window for each case keeps one state from leaking
        // into the next.
        Acessos.chaves = c.chaves;
        TF_CadastroPessoas janela;
        ASSERT_TRUE(janela.Ativo());
        janela.Cadastro().Dic().GridDataSet()->Primeiro();
        if (c.editando) {
            ASSERT_TRUE(janela.CicloEditar());
        }
        if (c.listaVazia) {
            // No person has code 99, so this empties the list. The filter goes straight to the
            // register and past the window, which is why Botoes() has to be called to refresh the
            // buttons.
            janela.Cadastro().FiltrarPorPessoa(99);
            janela.Botoes();
        }
        EXPECT_EQ(habilitados(janela), c.habilitados);
        // Save and print take turns: one is shown while editing, the other the rest of the time.
        EXPECT_EQ(janela.Btn_Gravar->isVisibleTo(&janela), c.editando);
        EXPECT_EQ(janela.btnImprimir->isVisibleTo(&janela), !c.editando);
    }
    // The last row has no "next".
    Acessos.chaves = ambos;
    TF_CadastroPessoas janela;
    ASSERT_TRUE(janela.Ativo());
    // Rows count from 0, so 2 is the last of the three. The buttons must follow the move of the
    // cursor without a call to Botoes().
    janela.Cadastro().Dic().GridDataSet()->IrPara(2);
    EXPECT_TRUE(janela.btnAnterior->isEnabled());
    EXPECT_FALSE(janela.btnProximo->isEnabled());
}

// The window asks the save's questions before it: "Não" to a new name
// drops the edit, "Sim" saves it; a refusal of the save shows its message
// and keeps what was typed.
TEST_P(JanelaCadastroPessoas, PerguntasAntesDeGravar)
{
    TF_CadastroPessoas janela;
    ASSERT_TRUE(janela.Ativo());
    ASSERT_TRUE(janela.Cadastro().Dic().GridDataSet()->Localizar(QStringLiteral("P000"), 3));
    janela.Btn_Alterar->click();
    TConjuntoDados &registro = *janela.Cadastro().Dic().DataSet();
    registro.DefinirValor(QStringLiteral("P001"), QStringLiteral("COMÉRCIO S/A"));
    // A legal person has no RG, so this value raises the first question and the changed name the
    // second.
    registro.DefinirValor(QStringLiteral("P004"), QStringLiteral("77"));
    Dialogos.respostas.enqueue(true);    // the RG is dropped
    Dialogos.respostas.enqueue(false);   // not the new name
    // Both questions are asked inside this click, which is why the answers were queued beforehand.
    janela.Btn_Gravar->click();
    ASSERT_EQ(Dialogos.perguntas.size(), 2);
    EXPECT_EQ(Dialogos.perguntas[0], QStringLiteral("O CPF e RG serão perdidos, já que não diz respeito a pessoa "
                                                    "jurídica. Deseja continuar?"));
    EXPECT_TRUE(Dialogos.perguntas[1].startsWith(QStringLiteral("Você alterou o nome da pessoa.")));
    EXPECT_TRUE(janela.Ciclo().Navegando());
    // The "Não" ends the edit as a whole, so the RG typed along with the name is not saved either.
    EXPECT_FALSE(janela.Cadastro().Editando());
    EXPECT_FALSE(janela.Btn_Gravar->isVisibleTo(&janela));
    EXPECT_EQ(Texto(QStringLiteral("select P001 from DRYX_PESSOAS where P000 = 3")), QStringLiteral("COMÉRCIO LTDA"));

    janela.Btn_Alterar->click();
    janela.Cadastro().Dic().DataSet()->DefinirValor(QStringLiteral("P001"), QStringLiteral("COMÉRCIO S/A"));
    // The check digits worked out from 112223330001 are 8 and 1, so the ending 82 is invalid and
    // the save is refused.
    janela.Cadastro().Dic().DataSet()->DefinirValor(QStringLiteral("P005"), QStringLiteral("11222333000182"));
    // No RG was typed this time, so there is only the question about the name.
    Dialogos.respostas.enqueue(true);
    janela.Btn_Gravar->click();
    ASSERT_FALSE(Dialogos.mensagens.isEmpty());
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Número de CNPJ inválido."));
    EXPECT_EQ(Dialogos.mensagens.last().titulo, QStringLiteral("Cadastro de Pessoas Físicas e Jurídicas"));
    EXPECT_TRUE(janela.Ciclo().EmEdicao());
    // The value is read from the record in edit, not from the table: the typed name must survive
    // the refusal.
    EXPECT_EQ(TextoDoCampo(janela.Cadastro().Dic().DataSet()->Valor(QStringLiteral("P001"))),
              QStringLiteral("COMÉRCIO S/A"));

    janela.Cadastro().Dic().DataSet()->DefinirValor(QStringLiteral("P005"), QStringLiteral("11222333000181"));
    // The save starts over from its questions, so the name has to be confirmed again even though
    // "Sim" was given before the refusal.
    Dialogos.respostas.enqueue(true);
    janela.Btn_Gravar->click();
    EXPECT_TRUE(janela.Ciclo().Navegando());
    EXPECT_EQ(Texto(QStringLiteral("select P001 from DRYX_PESSOAS where P000 = 3")), QStringLiteral("COMÉRCIO S/A"));
}

// "&Novo" starts with the pre-registration; its cancel creates nothing.
TEST_P(JanelaCadastroPessoas, NovoComPreCadastro)
{
    TF_CadastroPessoas janela;
    ASSERT_TRUE(janela.Ativo());
    // The hook takes the place of the dialogue; false stands for its cancel.
    TF_CadastroPessoas::PedirPreCadastro() = [](QWidget *, TDadosPreCadastro &) { return false; };
    janela.Btn_Incluir->click();
    EXPECT_FALSE(janela.Cadastro().Editando());

    TF_CadastroPessoas::PedirPreCadastro() = [](QWidget *, TDadosPreCadastro &dados) {
        // The three values are the name, the document and whether the person is a legal one.
        dados = {QStringLiteral("JOÃO D'ARC"), QStringLiteral("12345678909"), false};
        return true;
    };
    janela.Btn_Incluir->click();
    ASSERT_TRUE(janela.Cadastro().Inserindo());
    // Nothing else is typed: what the pre-registration hands over is enough for the save.
    janela.Btn_Gravar->click();
    EXPECT_FALSE(janela.Cadastro().Editando());
    // The highest code was 3, so the new person gets 4. The apostrophe in the name has to arrive
    // in the table unchanged.
    EXPECT_EQ(Texto(QStringLiteral("select P001 from DRYX_PESSOAS where P000 = 4 and P003 = '12345678909'")),
              QStringLiteral("JOÃO D'ARC"));
    // The window opened on the whole list; after the save it is narrowed to the new person.
    EXPECT_EQ(Codigos(janela), QList<int>{4});

    // The record sheet of the narrowed list, then its audit line.
    int fichas = -1;
    // Closed with accept this time, which counts as printed and leads to the audit line checked
    // below.
    QuandoAbrir<TF_Imprime_Dic>([&fichas](TF_Imprime_Dic *ficha) {
        fichas = ficha->Ficha().Registros().Quantidade();
        ficha->accept();
    });
    janela.mniLayout->trigger();
    EXPECT_EQ(fichas, 1);
    // The audit key is DRYX_GERE_PESSO, not the KOLT_GERE_PESSO of the window's right. The leading
    // "%" allows for text before the phrase.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'DRYX_GERE_PESSO' "
                                   "and OCORRENCIA like '%Imprimiu o Cadastro de Pessoas Físicas e Jurídicas'")),
              QStringLiteral("1"));
}

TEST_P(JanelaCadastroPessoas, PreCadastro)
{
    // The dialogue is never run with exec(): clicks go straight to its OK button, and result()
    // shows whether it accepted.
    TF_Pre_Cadastro dialogo;
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Incluir Pessoa"));
    // Keys and entries run in parallel: index 0 is '001' with a CPF, index 1 is '002' with a CNPJ.
    EXPECT_EQ(dialogo.Lista_Chaves, (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(dialogo.ItemIndex(), 0);
    EXPECT_EQ(dialogo.lblDocumento->text(), QStringLiteral("CPF"));
    dialogo.show();
    QApplication::processEvents();
    Foto(dialogo, "F_Pre_Cadastro");

    dialogo.BitBtn2->click();
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("O Nome deve ser Preenchido."));
    // 0 is what result() gives before any decision, so the refused click has not accepted the
    // dialogue.
    EXPECT_EQ(dialogo.result(), 0);

    dialogo.Ed_Nome->setText(QStringLiteral("BRUNO"));
    // The CPF of person 2; the message must name its holder and the code.
    dialogo.MaskEdit1->setText(QStringLiteral("11144477735"));
    dialogo.BitBtn2->click();
    EXPECT_EQ(Dialogos.mensagens.last().texto,
              QStringLiteral("Número de CPF já Cadastrado Para \"BRUNO INATIVO\", com o Código \"2\""));

    // Switching the type changes the label, and the same field then takes the 14 digits of a CNPJ.
    dialogo.SetItemIndex(1);
    EXPECT_EQ(dialogo.lblDocumento->text(), QStringLiteral("CNPJ"));
    dialogo.MaskEdit1->setText(QStringLiteral("11444777000161"));
    dialogo.BitBtn2->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    const TDadosPreCadastro dados = dialogo.Dados();
    EXPECT_TRUE(dados.Juridica);
    // The document comes back as digits only, without the punctuation of a mask.
    EXPECT_EQ(dados.Documento, QStringLiteral("11444777000161"));

    // Without CPF_CNPJ "S" a name alone is enough.
    DefinirParametroDryx(Banco(), QStringLiteral("KOLT"), QStringLiteral("CPF_CNPJ"), QStringLiteral("N"));
    // The parameter is written before this second dialogue is built. "123" is no complete CPF, yet
    // it no longer stops the clerk.
    TF_Pre_Cadastro semDocumento;
    semDocumento.Ed_Nome->setText(QStringLiteral("X"));
    semDocumento.MaskEdit1->setText(QStringLiteral("123"));
    semDocumento.BitBtn2->click();
    EXPECT_EQ(semDocumento.result(), QDialog::Accepted);
}

} // namespace

// Runs the whole fixture once for each server, with NomeServidorTeste giving the suffix of the
// test names.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaCadastroPessoas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
