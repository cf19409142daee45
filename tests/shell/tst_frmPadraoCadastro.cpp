// The standard register window over a small table of its own (with its
// change-memory table and a generator), driven through its buttons on both
// servers: saving with memory and audit in one transaction, a failing save
// that leaves nothing behind, the search, the status filter, required
// fields, upper-case input, rights, the filter composer and printing.

#include "Banco.h"
#include "BancoSQL.h"
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "PainelAgrupamento.h"
#include "ServicosDicionario.h"
#include "frmPadraoCadastro.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Labels carry accents and are converted from UTF-8; column names are plain ASCII. The defaults
// describe an optional field with neither label nor Tag.
TCampo cadt_Campo(const char *nome, QMetaType::Type tipo, const char *rotulo = "", bool obrigatorio = false,
                  int tag = 0)
{
    TCampo campo;
    campo.Nome = QString::fromLatin1(nome);
    campo.Tipo = tipo;
    campo.Rotulo = QString::fromUtf8(rotulo);
    campo.Obrigatorio = obrigatorio;
    campo.Tag = tag;
    return campo;
}

// A register as a concrete window makes one: a table of types with a name,
// a rate and an order (all three required), a note and a status. The rate
// stands on a page of its own.
class TfrmTipos : public TfrmPadraoCadastro
{
public:
    // The pages created in the base window or in the constructor own these editors through Qt
    // parentage; the pointers only let the tests drive them.
    QLineEdit *edNome = nullptr;
    QDoubleSpinBox *edTaxa = nullptr;
    QSpinBox *edOrdem = nullptr;
    QPlainTextEdit *edObs = nullptr;
    QCheckBox *ckAtivo = nullptr;
    QWidget *tsValores = nullptr;

    // The memory table is a parameter so that a test can name one that does not exist. The body
    // sets names, queries, editors and bindings first and calls FormCreate last, when all of them
    // are in place.
    explicit TfrmTipos(const QString &tabelaMemoria = QStringLiteral("TIPOS_M"))
        : TfrmPadraoCadastro(QStringLiteral("Tipos"))
    {
        NomeTabela = QStringLiteral("TIPOS");
        NomeCampoID = QStringLiteral("ID");
        NomeGeradorID = QStringLiteral("TIPOS_G01");
        NomeCampoPesquisa = QStringLiteral("t.NOME");
        NomeCampoStatus = QStringLiteral("t.ATIVO");
        ChaveAcesso = QStringLiteral("KOLT_GERE_TABEL");
        TabelaMemoria = tabelaMemoria;
        BotaoFiltro = true;

        // The three % marks are where the search, the status and the composed filter enter the
        // where clause. Column names carry the alias t, as NomeCampoPesquisa and NomeCampoStatus
        // do, so the conditions fit this query.
        quPadrao->DefinirSQL(QStringLiteral("select t.ID, t.NOME, t.TAXA, t.ATIVO from TIPOS t "
                                            "where %pesquisa and %ativos and %Filtro order by t.NOME"));
        quPadrao->AdicionarCampo(cadt_Campo("ID", QMetaType::Int, "Código", false, 1));
        TCampo nome = cadt_Campo("NOME", QMetaType::QString, "Nome", false, 2);
        nome.Largura = 30;
        quPadrao->AdicionarCampo(nome);
        quPadrao->AdicionarCampo(cadt_Campo("TAXA", QMetaType::Double, "Taxa", false, 1));
        // Without a Tag, unlike the three fields above it; the filter test counts on finding three
        // fields and not four.
        quPadrao->AdicionarCampo(cadt_Campo("ATIVO", QMetaType::Int, "Ativo"));

        // The edit has a query of its own for a single row, with ORDEM and OBS that the list does
        // not show. Required fields are marked here and not in the list, since this is the data
        // set that gets saved.
        quPadraoEdicao->DefinirSQL(QStringLiteral("select * from TIPOS where ID = :id"));
        quPadraoEdicao->AdicionarCampo(cadt_Campo("ID", QMetaType::Int, "Código"));
        quPadraoEdicao->AdicionarCampo(cadt_Campo("NOME", QMetaType::QString, "Nome", true, 1));
        quPadraoEdicao->AdicionarCampo(cadt_Campo("TAXA", QMetaType::Double, "Taxa", true, 2));
        quPadraoEdicao->AdicionarCampo(cadt_Campo("ORDEM", QMetaType::Int, "Ordem", true, 1));
        quPadraoEdicao->AdicionarCampo(cadt_Campo("OBS", QMetaType::QString, "Observação", false, 1));
        quPadraoEdicao->AdicionarCampo(cadt_Campo("ATIVO", QMetaType::Int, "Ativo", false, 1));

        auto *detalhes = new QFormLayout(tsDetalhes);
        edNome = new QLineEdit(tsDetalhes);
        // The limit of 40 is the size of the NOME column. ModoMaiusculas relies on this validator
        // still working after the window adds its own upper-case handling.
        edNome->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,40}")), edNome));
        edOrdem = new QSpinBox(tsDetalhes);
        edObs = new QPlainTextEdit(tsDetalhes);
        ckAtivo = new QCheckBox(QStringLiteral("Ativo"), tsDetalhes);
        detalhes->addRow(QStringLiteral("Nome:"), edNome);
        detalhes->addRow(QStringLiteral("Ordem:"), edOrdem);
        detalhes->addRow(QStringLiteral("Observação:"), edObs);
        detalhes->addRow(QString(), ckAtivo);
        tsValores = new QWidget(PageControl1);
        tsValores->setProperty("Tag", 1);
        auto *valores = new QFormLayout(tsValores);
        // The spin box keeps its default range of 0 to 99.99. Setting a rate outside it in a test
        // would be clamped without notice.
        edTaxa = new QDoubleSpinBox(tsValores);
        edTaxa->setDecimals(2);
        valores->addRow(QStringLiteral("Taxa:"), edTaxa);
        PageControl1->addTab(tsValores, QStringLiteral("&Valores"));

        // Each editor is tied to a field by name, so these names must match the fields declared
        // for quPadraoEdicao above.
        LigarCampo(edNome, QStringLiteral("NOME"));
        LigarCampo(edTaxa, QStringLiteral("TAXA"));
        LigarCampo(edOrdem, QStringLiteral("ORDEM"));
        LigarCampo(edObs, QStringLiteral("OBS"));
        LigarCampo(ckAtivo, QStringLiteral("ATIVO"));
        FormCreate();
    }

    // New rows start with order 0 and active.
    void NovoRegistro() override
    {
        // The base call comes first because it opens the new row that the two values go into. With
        // the order preset to 0, a clerk who fills only the name is missing just the rate, which
        // the closing test uses.
        TfrmPadraoCadastro::NovoRegistro();
        quPadraoEdicao->DefinirValor(QStringLiteral("ORDEM"), 0);
        quPadraoEdicao->DefinirValor(QStringLiteral("ATIVO"), 1);
    }

    // A new row as the clerk fills it in.
    void Preencher(const QString &nome, double taxa, int ordem)
    {
        // setText does not emit textEdited, which Qt keeps for typing, so the signal is emitted by
        // hand to make the text count as typed. The spin boxes need no such help: setValue emits
        // valueChanged, though only if the value differs from the one shown.
        edNome->setText(nome);
        emit edNome->textEdited(nome);
        edTaxa->setValue(taxa);
        edOrdem->setValue(ordem);
        ckAtivo->setChecked(true);
    }
};

// One row of the change memory: key, field, content before, content after and user. The date is
// left out because it comes from the server and cannot be predicted.
struct TLinhaMemoria
{
    int chave;
    QString campo;
    QString anterior;
    QString atual;
    int usuario;
};

// Lets the tests compare whole vectors of rows with one EXPECT_EQ, which checks their number and
// order too.
bool operator==(const TLinhaMemoria &a, const TLinhaMemoria &b)
{
    return a.chave == b.chave && a.campo == b.campo && a.anterior == b.anterior && a.atual == b.atual
           && a.usuario == b.usuario;
}

// GoogleTest finds this by its argument type and uses it in failure messages; without it a
// mismatch would print raw bytes. A row reads like: 3 NOME [ALFA] -> [ZZZ] 80.
void PrintTo(const TLinhaMemoria &l, std::ostream *os)
{
    *os << l.chave << " " << l.campo.toStdString() << " [" << l.anterior.toStdString() << "] -> ["
        << l.atual.toStdString() << "] " << l.usuario;
}

// Rows with the same date come sorted by key and field, so the changes of one save read NOME, OBS,
// TAXA whatever the order they were written in. Expected vectors must be listed that way.
std::vector<TLinhaMemoria> cadt_Memoria()
{
    std::vector<TLinhaMemoria> linhas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select CAMPO_CHAVE, CAMPO, CONTEUDO_MODIFICADO, VALOR_ATUAL, USUARIO, DATA "
                                     "from TIPOS_M order by DATA, CAMPO_CHAVE, CAMPO"));
    consulta.Executar();
    while (consulta.Proximo()) {
        // The date is checked here, as it is not in the returned rows. It has to be an EXPECT: the
        // ASSERT macros return without a value and cannot stand in a function that returns one.
        EXPECT_FALSE(consulta.Valor(5).isNull()) << "a data vem do servidor";
        linhas.push_back({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), consulta.Valor(2).toString(),
                          consulta.Valor(3).toString(), consulta.Valor(4).toInt()});
    }
    return linhas;
}

// Sorted by REFERENCIAL so that the lines come in a fixed order; several tests take last() as the
// newest one.
QStringList cadt_Auditoria()
{
    QStringList linhas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
    consulta.Executar();
    while (consulta.Proximo())
        linhas.append(consulta.Valor(0).toString());
    return linhas;
}

QStringList cadt_NomesDaLista(const TfrmPadraoCadastro &janela)
{
    QStringList nomes;
    // Reads through the model, so the names come in the order and with the filtering that the list
    // has now. Column 1 is NOME, the second field declared for quPadrao.
    for (int linha = 0; linha < janela.quPadrao->Quantidade(); ++linha)
        nomes.append(janela.quPadrao->data(janela.quPadrao->index(linha, 1)).toString());
    return nomes;
}

// The controls Tab reaches in the window, in the order it reaches them,
// from the search box.
QList<QWidget *> cadt_OrdemTab(TfrmPadraoCadastro &janela)
{
    QList<QWidget *> ordem;
    QWidget *widget = janela.edPesquisa;
    // The focus chain is a ring over the whole top-level window, so the walk ends on coming back
    // to the search box. It may start there even when the box is disabled, as in an edit; the box
    // is then just not listed.
    do {
        // The ancestor test drops controls outside the register, such as the OK button of a dialog
        // that hosts it, which belong to the same chain.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&janela) && widget->isEnabled()
            && janela.isAncestorOf(widget))
            ordem.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != janela.edPesquisa);
    return ordem;
}

} // namespace

class Cadastro : public TesteBanco
{
protected:
    // The base runs first, since the statements below need its database. If the ASSERT fails,
    // GoogleTest skips the test body but still calls TearDown.
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication());
        pasta = std::make_unique<QTemporaryDir>();
        // The program's folder points into a temporary directory that is deleted with the fixture.
        // The path needs the slash at its end, as path() returns none.
        Info.Caminho = pasta->path() + QLatin1Char('/');
        // User 80 is the one the memory rows are expected to name, and the key granted is the
        // ChaveAcesso of TfrmTipos; without it the edit buttons stay disabled.
        Info.Codigo_Usuario = 80;
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_TABEL")});

        // Long text has a different type on each server. The check on ATIVO is there to be broken:
        // the refused edit writes a 5 into it.
        const QString texto = Postgres() ? QStringLiteral("text") : QStringLiteral("blob sub_type 1 segment size 80");
        Banco().Executar(QStringLiteral("create table TIPOS (ID integer not null primary key, NOME varchar(40), "
                                        "TAXA double precision, ORDEM integer, OBS %1, ATIVO integer, "
                                        "constraint TIPOS_CK_ATIVO check (ATIVO in (0, 1)))")
                             .arg(texto));
        Banco().Executar(QStringLiteral("create table TIPOS_M (CAMPO_CHAVE integer, CAMPO varchar(31), DATA timestamp, "
                                        "USUARIO integer, CONTEUDO_MODIFICADO varchar(255), VALOR_ATUAL varchar(255))"));
        // A new sequence gives 1 first. GravacaoRecusadaNaoDeixaMemoriaNemAuditoria uses that to
        // prove that nobody took a value before.
        Banco().Executar(QStringLiteral("create sequence TIPOS_G01"));
    }
    void TearDown() override
    {
        // Registrations and rights are not members of the fixture and would reach the next test.
        // One registered viewer also holds a reference to a local variable of its test, so it must
        // not stay behind.
        TFabrica<IDialogoFiltro>::Remover();
        TFabrica<IVisualizadorMemoria>::Remover();
        ConfAcessos1().Limpar();
        TesteBanco::TearDown();
    }

    // Inserts straight into the table, past the window, so these rows leave no memory and no audit
    // lines. The order is fixed at 2, and bound values let names such as D'ÁGUA pass unchanged.
    void Tipo(int id, const QString &nome, double taxa, int ativo, const QString &obs = QStringLiteral("nota"))
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into TIPOS (ID, NOME, TAXA, ORDEM, OBS, ATIVO) values (:I, :N, :T, 2, :O, :A)"));
        c.Vincular(QStringLiteral("I"), id);
        c.Vincular(QStringLiteral("N"), nome);
        c.Vincular(QStringLiteral("T"), taxa);
        c.Vincular(QStringLiteral("O"), obs);
        c.Vincular(QStringLiteral("A"), ativo);
        c.Executar();
    }

    std::unique_ptr<QTemporaryDir> pasta;
    // GoogleTest builds a new fixture for each test, so queued answers and recorded messages start
    // empty; only a test that loops over cases has to clear them itself.
    TDialogosTeste dialogos;
};

// Every button carries the picture its number gives, and the filter button
// starts with the picture of a filter without a condition.
TEST_P(Cadastro, BotoesComAsFigurasPadrao)
{
    Tipo(3, QStringLiteral("ALFA"), 1.5, 1);
    TfrmTipos janela;
    janela.show();
    const QList<QPair<QAbstractButton *, int>> figuras = {
        {janela.btVisualizar, 25}, {janela.btPrimeiro, 14}, {janela.btAnterior, 12}, {janela.btProximo, 16},
        {janela.btUltimo, 18},     {janela.btMemoria, 34},  {janela.btNovo, 35},     {janela.btEditar, 20},
        {janela.btImprimir, 32},   {janela.btFechar, 24},   {janela.btSalvar, 42},   {janela.btCancelar, 10},
        {janela.btnExpandir, 1},   {janela.btnRetrair, 40}};
    for (const auto &[botao, figura] : figuras) {
        SCOPED_TRACE(botao->objectName().toStdString());
        // The name proves which picture was chosen and the pixmap proves that it can be drawn: an
        // icon may keep its name and still have no image.
        EXPECT_EQ(botao->icon().name(), NomeImagemPadrao(figura));
        EXPECT_FALSE(botao->icon().pixmap(16, 16).isNull());
    }
    EXPECT_EQ(janela.btFiltrar->icon().name(), IconeFiltro(0).name());
    EXPECT_EQ(janela.windowIcon().name(), NomeIconePrograma());
    // The server is part of the file name so that the run on one server does not overwrite the
    // picture of the other.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(
        QStringLiteral("frmPadraoCadastro_lista_%1.png").arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));
}

// A new row takes its key from the generator; the row, its memory row and
// the audit lines are there after the save, and the window is back on the
// list with the browse buttons.
TEST_P(Cadastro, NovoRegistroGravaLinhaMemoriaEAuditoria)
{
    // Each call takes one value from the generator, so the empty loop leaves it at 14 and the row
    // created below must get key 15.
    while (getGeneratorValor(QStringLiteral("TIPOS_G01"), 1) < 14) {
    }
    Tipo(3, QStringLiteral("ALFA"), 1.5, 1);
    TfrmTipos janela;
    janela.show();
    ASSERT_EQ(janela.quPadrao->Quantidade(), 1);
    EXPECT_TRUE(janela.btNovo->isEnabled());
    EXPECT_TRUE(janela.btEditar->isEnabled());
    EXPECT_FALSE(janela.tsDetalhes->isEnabled()) << "só leitura fora da edição";

    janela.btNovoClick();
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.tsDetalhes);
    EXPECT_TRUE(janela.tsDetalhes->isEnabled());
    EXPECT_FALSE(janela.tsPrincipal->isEnabled());
    EXPECT_TRUE(janela.btSalvar->isVisibleTo(&janela));
    EXPECT_FALSE(janela.btNovo->isVisibleTo(&janela));
    EXPECT_FALSE(janela.edPesquisa->isEnabled());
    EXPECT_TRUE(janela.edNome->text().isEmpty());
    janela.Preencher(QStringLiteral("Beta"), 2.5, 4);

    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmPadraoCadastro_detalhes.png")));

    ASSERT_TRUE(janela.btSalvarClick());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TIPOS where ID = 15")).toString(), QStringLiteral("Beta"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ORDEM from TIPOS where ID = 15")).toInt(), 4);
    // A new row leaves a single memory line, on the key field: a fixed text in place of the
    // earlier content and the new key, 15, as the current one. The fields typed are not listed one
    // by one.
    const std::vector<TLinhaMemoria> memoria{{15, QStringLiteral("ID"), QStringLiteral("Inclusão do novo registro"),
                                              QStringLiteral("15"), 80}};
    EXPECT_EQ(cadt_Memoria(), memoria);
    EXPECT_EQ(cadt_Auditoria(),
              QStringList({QStringLiteral("Formulário: Tipos || Criar o novo registro"),
                           QStringLiteral("Formulário: Tipos || Gravou a criação do novo registro de identificação: 15")}));
    // Both audit lines should carry the window's access key; max only serves to bring them down to
    // one value.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select max(CHAVE_DO_ACESSO) from UVE_AUDITORIA")).toString(),
              QStringLiteral("KOLT_GERE_TABEL"));

    EXPECT_EQ(janela.PageControl1->currentIndex(), 0);
    EXPECT_EQ(janela.quPadrao->Quantidade(), 2);
    EXPECT_TRUE(janela.btNovo->isVisibleTo(&janela));
    EXPECT_FALSE(janela.btSalvar->isVisibleTo(&janela));
}

// A save the database refuses leaves no memory row and no save line, and the
// window stays in the edit; a key filled by the window takes no generator
// value. Corrected, the same edit saves once.
TEST_P(Cadastro, GravacaoRecusadaNaoDeixaMemoriaNemAuditoria)
{
    Tipo(20, QStringLiteral("VINTE"), 1, 1);
    TfrmTipos janela;
    janela.show();

    janela.btNovoClick();
    janela.Preencher(QStringLiteral("OUTRO"), 1, 1);
    // Key 20 is already in the table, so the insert breaks the primary key. Setting it by hand
    // also shows that the window respects a key it finds filled.
    janela.quPadraoEdicao->DefinirValor(QStringLiteral("ID"), 20);
    try {
        // The handler is called directly and not through the button's click, so the database
        // exception reaches the test. The ADD_FAILURE catches a save that goes through.
        janela.btSalvarClick();
        ADD_FAILURE() << "gravou uma chave repetida";
    } catch (const EBancoDados &erro) {
        EXPECT_EQ(erro.Tipo(), EBancoDados::TTipo::Duplicado);
    }
    EXPECT_TRUE(cadt_Memoria().empty());
    EXPECT_EQ(janela.quPadraoEdicao->Estado(), TEstadoDados::Insercao);
    EXPECT_TRUE(janela.btSalvar->isVisibleTo(&janela));

    // Only the key changes. The name typed before the refusal is still in the row, which proves
    // that the failed save did not spoil the edit.
    janela.quPadraoEdicao->DefinirValor(QStringLiteral("ID"), 21);
    ASSERT_TRUE(janela.btSalvarClick());
    EXPECT_EQ(cadt_Memoria().size(), 1u);
    // This call itself takes the value: getting 1, the first of the sequence, means neither of the
    // two saves used the generator.
    EXPECT_EQ(getGeneratorValor(QStringLiteral("TIPOS_G01"), 1), 1) << "o gerador não foi usado";

    // An edit the table's check refuses.
    ASSERT_TRUE(janela.quPadrao->Localizar(QStringLiteral("ID"), 20));
    janela.btEditarClick();
    janela.edNome->setText(QStringLiteral("MUDADO"));
    emit janela.edNome->textEdited(QStringLiteral("MUDADO"));
    // Written into the data set because the check box could not produce a 5. The name is changed
    // as well, so a save done in part would show in the table or in the memory.
    janela.quPadraoEdicao->DefinirValor(QStringLiteral("ATIVO"), 5);
    EXPECT_THROW(janela.btSalvarClick(), EBancoDados);
    EXPECT_EQ(cadt_Memoria().size(), 1u);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TIPOS where ID = 20")).toString(), QStringLiteral("VINTE"));
    const QStringList auditoria = cadt_Auditoria();
    // Only the save lines are compared. The lines written on starting a new row or an edit remain
    // even if the save is refused later.
    EXPECT_EQ(auditoria.filter(QStringLiteral("Gravou")),
              QStringList({QStringLiteral("Formulário: Tipos || Gravou a criação do novo registro de identificação: 21")}));

    janela.btCancelarClick();
    EXPECT_EQ(cadt_Auditoria().last(),
              QStringLiteral("Formulário: Tipos || Cancelou a alteração do registro de identificação: 20"));
    EXPECT_EQ(janela.PageControl1->currentIndex(), 0);
    EXPECT_EQ(janela.edNome->text(), QString()) << "a edição fechou";
}

// An edit writes only what the clerk changed (a change saved meanwhile by
// someone else to another field stays) and one memory row per changed
// field, texts of any length only marked.
TEST_P(Cadastro, AlteracaoGravaSoOQueMudouComMemoria)
{
    Tipo(3, QStringLiteral("ALFA"), 1.5, 1, QStringLiteral("antiga"));
    // The second name is chosen for its place: ALFA sorts before ZULU, but once renamed ZZZ it
    // sorts after. The row moves when the list is read again, so the last check fails if only its
    // position is kept.
    Tipo(4, QStringLiteral("ZULU"), 1, 1);
    TfrmTipos janela;
    janela.show();
    janela.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("ALFA")) << "os detalhes mostram a linha da lista";

    janela.btEditarClick();
    EXPECT_EQ(janela.PageControl1->currentIndex(), 1) << "fica na página editável";
    // Plays another user saving while the edit is open. The window still holds the old order of 2;
    // a save that wrote every field would put it back over the 9.
    Banco().Executar(QStringLiteral("update TIPOS set ORDEM = 9 where ID = 3"));
    janela.edNome->setText(QStringLiteral("ZZZ"));
    emit janela.edNome->textEdited(QStringLiteral("ZZZ"));
    janela.edTaxa->setValue(2.25);
    janela.edObs->setPlainText(QStringLiteral("nova"));
    // This pair is added to the save's audit line, giving the ending ", Nome: ZZZ". It must be
    // empty after the save, or the next one would repeat it.
    janela.AuditoriaCampo = QStringLiteral("Nome");
    janela.AuditoriaValor = QStringLiteral("ZZZ");
    ASSERT_TRUE(janela.btSalvarClick());

    EXPECT_EQ(Banco().Valor(QStringLiteral("select ORDEM from TIPOS where ID = 3")).toInt(), 9);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TIPOS where ID = 3")).toString(), QStringLiteral("ZZZ"));
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select TAXA from TIPOS where ID = 3")).toDouble(), 2.25);
    // The untouched ORDEM and ATIVO leave no line. Numbers are kept as the clerk reads them, with
    // a decimal comma: 1,5 became 2,25.
    const std::vector<TLinhaMemoria> memoria{
        {3, QStringLiteral("NOME"), QStringLiteral("ALFA"), QStringLiteral("ZZZ"), 80},
        {3, QStringLiteral("OBS"), QStringLiteral("[Campo do Tipo Texto]"), QStringLiteral("[Campo do Tipo Texto]"), 80},
        {3, QStringLiteral("TAXA"), QStringLiteral("1,5"), QStringLiteral("2,25"), 80}};
    EXPECT_EQ(cadt_Memoria(), memoria);
    EXPECT_EQ(cadt_Auditoria(),
              QStringList({QStringLiteral("Formulário: Tipos || Editar o registro de identificação: 3"),
                           QStringLiteral("Formulário: Tipos || Gravou a alteração do registro de identificação: 3, "
                                          "Nome: ZZZ")}));
    EXPECT_TRUE(janela.AuditoriaValor.isEmpty());
    EXPECT_EQ(janela.quPadrao->Valor(QStringLiteral("NOME")).toString(), QStringLiteral("ZZZ"))
        << "lista relida, na mesma linha";
}

// A required rate of 0 is refused on the page that holds it; an order of 0
// is a value.
TEST_P(Cadastro, ObrigatorioRealZeroRecusadoInteiroZeroAceito)
{
    TfrmTipos janela;
    janela.show();
    janela.btNovoClick();
    // Rate and order are both 0 and both required, yet only the rate may be complained about.
    janela.Preencher(QStringLiteral("ZERO"), 0, 0);
    EXPECT_FALSE(janela.btSalvarClick());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("O campo \"Taxa\" deve ser preenchido."));
    // The window was on the details page; it has to turn to the page with the missing field so
    // that the clerk sees what to fill in.
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.tsValores);
    EXPECT_EQ(janela.quPadraoEdicao->Estado(), TEstadoDados::Insercao);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TIPOS")).toInt(), 0);

    janela.edTaxa->setValue(0.5);
    ASSERT_TRUE(janela.btSalvarClick()) << dialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ORDEM from TIPOS")).toInt(), 0);
    // toInt gives 0 for a null as well, so the line above alone would not tell a stored 0 from an
    // empty column.
    EXPECT_FALSE(Banco().Valor(QStringLiteral("select ORDEM from TIPOS")).isNull());
}

// The search finds what contains the text as typed (an apostrophe or "%"
// is just a character), within the status chosen in the menu.
TEST_P(Cadastro, PesquisaEStatus)
{
    Tipo(1, QStringLiteral("D'ÁGUA"), 1, 1);
    Tipo(2, QStringLiteral("100% JUROS"), 1, 1);
    Tipo(3, QStringLiteral("OUTRO"), 1, 0);
    Tipo(4, QStringLiteral("D'ÁGUA VELHA"), 1, 0);
    TfrmTipos janela;
    janela.show();
    // A window opens on the active rows only, which leaves out rows 3 and 4. The names come
    // sorted, digits before letters.
    EXPECT_EQ(cadt_NomesDaLista(janela), QStringList({QStringLiteral("100% JUROS"), QStringLiteral("D'ÁGUA")}));

    // Typed key by key and not set, because the search box turns the text into upper case as it is
    // entered.
    Digitar(janela.edPesquisa, QStringLiteral("d'á"));
    EXPECT_EQ(janela.edPesquisa->text(), QStringLiteral("D'Á"));
    janela.btPesquisarClick();
    EXPECT_EQ(cadt_NomesDaLista(janela), QStringList({QStringLiteral("D'ÁGUA")}));
    // A status chosen in the menu applies at once and keeps the search: D'Á now finds the inactive
    // row too, with no new click on the search button.
    janela.mnAmbosClick();
    EXPECT_EQ(cadt_NomesDaLista(janela), QStringList({QStringLiteral("D'ÁGUA"), QStringLiteral("D'ÁGUA VELHA")}));
    janela.mnInativosClick();
    EXPECT_EQ(cadt_NomesDaLista(janela), QStringList({QStringLiteral("D'ÁGUA VELHA")}));
    EXPECT_TRUE(janela.mnInativos->isChecked());

    // Taken as a wildcard, "%" would match all four rows; as a plain character it is found only in
    // 100% JUROS.
    janela.edPesquisa->setText(QStringLiteral("%"));
    janela.mnAmbosClick();
    janela.btPesquisarClick();
    EXPECT_EQ(cadt_NomesDaLista(janela), QStringList({QStringLiteral("100% JUROS")}));
    // One character more than the 40 of the column. The search must come back empty, without a
    // database error or a message.
    janela.edPesquisa->setText(QString(41, u'X'));
    janela.btPesquisarClick();
    EXPECT_TRUE(cadt_NomesDaLista(janela).isEmpty()) << "texto maior que a coluna não acha nada";
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Navigation buttons follow the grid's row and reload the details shown.
TEST_P(Cadastro, NavegacaoRecarregaDetalhes)
{
    Tipo(1, QStringLiteral("A"), 1, 1);
    Tipo(2, QStringLiteral("B"), 1, 1);
    Tipo(3, QStringLiteral("C"), 1, 1);
    TfrmTipos janela;
    janela.show();
    EXPECT_FALSE(janela.btPrimeiro->isEnabled());
    EXPECT_TRUE(janela.btProximo->isEnabled());
    // With the details page open, each move in the list has to load the new row into the editors,
    // which the next checks read.
    janela.PageControl1->setCurrentIndex(1);
    janela.btUltimoClick();
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("C"));
    EXPECT_FALSE(janela.btUltimo->isEnabled());
    EXPECT_TRUE(janela.btAnterior->isEnabled());
    janela.btAnteriorClick();
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("B"));
    janela.btEditarClick();
    EXPECT_EQ(janela.quPadraoEdicao->Valor(QStringLiteral("ID")).toInt(), 2);
    janela.btCancelarClick();

    // Sorting by a column title moves the current row: the buttons follow.
    janela.btPrimeiroClick();
    // The grid stays on the same record and not on the same line: A, first in rising order,
    // becomes the last of three, at row 2. First is therefore enabled and last is not, without any
    // move by the user.
    janela.dxDBGrid1->DefinirColunasOrdenadas({TColunaOrdenada{QStringLiteral("NOME"), true}});
    EXPECT_EQ(janela.dxDBGrid1->currentIndex().row(), 2);
    EXPECT_TRUE(janela.btPrimeiro->isEnabled());
    EXPECT_FALSE(janela.btUltimo->isEnabled());

    // Grouped, the group panel and the group buttons show, and the buttons
    // open and close every group; without CanUngroup neither shows.
    janela.dxDBGrid1->DefinirAgrupamento({TColunaOrdenada{QStringLiteral("NOME"), false}});
    EXPECT_TRUE(janela.btnExpandir->isVisible());
    EXPECT_TRUE(janela.dxDBGrid1->PainelAgrupamento()->isVisible());
    janela.btnExpandir->click();
    // Each name is its own group, so the open grid has 3 group lines plus 3 records, 6 in all;
    // closed, only the 3 group lines remain.
    EXPECT_EQ(janela.dxDBGrid1->model()->rowCount(), 6);
    janela.btnRetrair->click();
    EXPECT_EQ(janela.dxDBGrid1->model()->rowCount(), 3);
    janela.CanUngroup = false;
    // Changing CanUngroup has no effect on the screen by itself in this test; the call makes the
    // window decide again what to show.
    janela.dxDBGrid1ReloadGroupList();
    EXPECT_FALSE(janela.btnRetrair->isVisible());
    EXPECT_FALSE(janela.dxDBGrid1->PainelAgrupamento()->isVisible());
}

// Enter in the search box searches and goes no further (a register placed
// in a dialog does not close it); Tab runs from the search box to its
// button, then through the page's editors to the bottom buttons.
TEST_P(Cadastro, TeclaEnterEOrdemDeTabulacao)
{
    Tipo(1, QStringLiteral("ALFA"), 1, 1);
    Tipo(2, QStringLiteral("GAMA"), 1, 1);
    QDialog dialogo;
    auto *caixa = new QVBoxLayout(&dialogo);
    auto *janela = new TfrmTipos;
    caixa->addWidget(janela);
    // The OK button is what makes the test meaningful: a dialog that receives an Enter nobody took
    // presses its default button and closes as accepted.
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok, &dialogo);
    caixa->addWidget(botoes);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    dialogo.show();
    ASSERT_EQ(janela->quPadrao->Quantidade(), 2);

    Digitar(janela->edPesquisa, QStringLiteral("gam"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(janela->edPesquisa, &enter);
    EXPECT_EQ(cadt_NomesDaLista(*janela), QStringList({QStringLiteral("GAMA")}));
    EXPECT_TRUE(dialogo.isVisible()) << "o Enter fechou o diálogo";
    // A dialog that was accepted would have a result of 1, so this catches an Enter that got
    // through even if the dialog were visible again.
    EXPECT_EQ(dialogo.result(), 0);

    QList<QWidget *> ordem = cadt_OrdemTab(*janela);
    ASSERT_GE(ordem.size(), 3);
    // Position 0 is the search box, where the walk begins. The dialog's own OK button is not
    // counted, which is why Fechar can be the last.
    EXPECT_EQ(ordem.at(1), janela->btPesquisar);
    EXPECT_EQ(ordem.last(), janela->btFechar);

    janela->btEditarClick();
    ordem = cadt_OrdemTab(*janela);
    EXPECT_EQ(ordem.indexOf(janela->edNome), 2) << "depois das abas";
    EXPECT_LT(ordem.indexOf(janela->ckAtivo), ordem.indexOf(janela->btSalvar));
    EXPECT_EQ(ordem.mid(ordem.size() - 2), QList<QWidget *>({janela->btSalvar, janela->btCancelar}));
    janela->btCancelarClick();
}

// Without the key nothing can be created or changed; an empty list offers
// neither edit, print nor memory, and its details page cannot be reached,
// while a new row still can be made.
TEST_P(Cadastro, DireitosEListaVazia)
{
    // SetUp has granted the key, so it is withdrawn before the first window is created.
    ConfAcessos1().Limpar();
    {
        Tipo(1, QStringLiteral("A"), 1, 1);
        TfrmTipos janela;
        janela.show();
        EXPECT_FALSE(janela.Ciclo().Gerencia());
        EXPECT_FALSE(janela.btNovo->isEnabled());
        EXPECT_FALSE(janela.btEditar->isEnabled());
        // Changing the status reads the list again and updates the buttons; that must not bring
        // back what the missing right forbids.
        janela.mnInativosClick();
        EXPECT_FALSE(janela.btNovo->isEnabled());
        // Leaves the table empty for the second window, which is created only after the key has
        // been granted again.
        Banco().Executar(QStringLiteral("delete from TIPOS"));
    }
    ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_TABEL")});
    TfrmTipos janela;
    janela.show();
    EXPECT_TRUE(janela.btMemoria->isVisibleTo(&janela));
    EXPECT_FALSE(janela.btMemoria->isEnabled());
    EXPECT_FALSE(janela.btEditar->isEnabled());
    EXPECT_FALSE(janela.btImprimir->isEnabled());
    EXPECT_TRUE(janela.btNovo->isEnabled());
    // The page change is requested as a click on the tab would do it, and the window has to turn
    // back to the list by itself.
    janela.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(janela.PageControl1->currentIndex(), 0) << "sem linhas não há detalhes";

    janela.btNovoClick();
    EXPECT_EQ(janela.quPadraoEdicao->Estado(), TEstadoDados::Insercao);
    // The opposite refusal: while a row is being typed, the request for the list is undone and the
    // details stay in front.
    janela.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(janela.PageControl1->currentIndex(), 1) << "durante a edição a lista fica fechada";
    janela.btCancelarClick();
    // The line has no identification number, unlike that of a cancelled edit, because the row
    // never got a key.
    EXPECT_EQ(cadt_Auditoria().last(), QStringLiteral("Formulário: Tipos || Cancelou a criação do novo registro"));
    EXPECT_EQ(janela.PageControl1->currentIndex(), 0);
}

// With MODOMAIU the bound text editors take upper case only, an editor's
// own validator still applying; without it, what is typed.
TEST_P(Cadastro, ModoMaiusculas)
{
    {
        // The first window lives in its own block and is gone before the parameter is stored; the
        // second is created afterwards and finds it set.
        TfrmTipos janela;
        janela.show();
        janela.btNovoClick();
        Digitar(janela.edNome, QStringLiteral("ação"));
        EXPECT_EQ(janela.edNome->text(), QStringLiteral("ação"));
        janela.btCancelarClick();
    }
    TConsulta parametro(AliasPadrao);
    parametro.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                      "DECIMAIS, VALOR) values ('KOLT', 'MODOMAIU', '', 'C', 1, 0, 'S')"));
    parametro.Executar();
    TfrmTipos janela;
    janela.show();
    janela.btNovoClick();
    // 44 characters are typed, 4 and then 40. The field stops at 40, so AÇÃO is followed by only
    // 36 of the X.
    Digitar(janela.edNome, QStringLiteral("ação") + QString(40, u'x'));
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("AÇÃO") + QString(36, u'X')) << "o validador do campo continua";
    EXPECT_EQ(janela.quPadraoEdicao->Valor(QStringLiteral("NOME")).toString(), janela.edNome->text());
    // The note is a multi-line editor, with no validator to rely on, so its upper case is checked
    // apart, on the screen and in the bound field.
    janela.edObs->insertPlainText(QStringLiteral("nota"));
    EXPECT_EQ(janela.edObs->toPlainText(), QStringLiteral("NOTA"));
    EXPECT_EQ(janela.quPadraoEdicao->Valor(QStringLiteral("OBS")).toString(), QStringLiteral("NOTA"));
    janela.btCancelarClick();
}

// The list fields with a Tag go to the filter composer under their column
// expressions; its condition filters the list. Printing names the status
// in the title and leaves an audit line.
TEST_P(Cadastro, FiltroImpressaoEMemoria)
{
    Tipo(1, QStringLiteral("A"), 1, 1);
    Tipo(2, QStringLiteral("B"), 3, 1);
    TfrmTipos janela;
    janela.show();
    const QList<TCampoFiltro> &campos = janela.ConstrutorDeFiltro1.Campos();
    // Three of the four list fields have a Tag: ID, NOME and TAXA. ATIVO has none and is not
    // offered.
    ASSERT_EQ(campos.size(), 3);
    EXPECT_EQ(campos[0].NomeCampo, QStringLiteral("T.ID"));
    EXPECT_EQ(campos[0].TabelaExterna, QStringLiteral("nil"));
    EXPECT_EQ(campos[1].NomeCampo, QStringLiteral("T.NOME"));
    EXPECT_EQ(campos[1].Tipo, u'C');
    // NOME was declared with Tag 2 and names its own column here, while ID, with Tag 1, has "nil".
    EXPECT_EQ(campos[1].TabelaExterna, QStringLiteral("NOME"));
    EXPECT_EQ(campos[2].DescricaoCampo, QStringLiteral("Taxa"));
    EXPECT_EQ(campos[2].Decimais, 2);
    EXPECT_FALSE(janela.ConstrutorDeFiltro1.ExibeLimite());

    // The registered function stands in for the filter dialog: it fills in the condition as if the
    // user had composed it. T.TAXA > 2 keeps B, with a rate of 3, and drops A, with 1.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL = QStringLiteral("T.TAXA > 2");
        construtor.AcaoBotao = 1;
    });
    janela.btFiltrarClick();
    EXPECT_EQ(cadt_NomesDaLista(janela), QStringList({QStringLiteral("B")}));
    // The same answer with an empty condition lifts the filter, so both rows are listed again.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL.clear();
        construtor.AcaoBotao = 1;
    });
    janela.btFiltrarClick();
    EXPECT_EQ(janela.quPadrao->Quantidade(), 2);

    janela.GeraCabecalho();
    EXPECT_EQ(janela.CabecalhoRelatorio, QStringLiteral("Tipos\r\nRegistros Ativos"));
    janela.mnAmbosClick();
    janela.GeraCabecalho();
    // With both statuses listed there is nothing to name, so the second line of the title stays
    // empty but its line break remains.
    EXPECT_EQ(janela.CabecalhoRelatorio, QStringLiteral("Tipos\r\n"));
    // Has to be set before the click: printing opens a modal window that would otherwise wait for
    // a user and hold the test. It is dismissed at once, and the audit line is expected all the
    // same.
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->reject(); });
    janela.btImprimirClick();
    EXPECT_EQ(cadt_Auditoria().last(), QStringLiteral("Formulário: Tipos || Imprimiu Tipos"));

    TPedidoMemoria pedido;
    TFabrica<IVisualizadorMemoria>::RegistrarChamada([&pedido](const TPedidoMemoria &p) { pedido = p; });
    // Moves away from the first row, so the key in the request has to be that of the current row
    // and cannot match by chance.
    janela.btUltimoClick();
    janela.btMemoriaClick();
    EXPECT_EQ(pedido.Tabela, QStringLiteral("TIPOS_M"));
    EXPECT_EQ(pedido.NomeCampoChave, QStringLiteral("ID"));
    EXPECT_EQ(pedido.CampoChave.toInt(), janela.quPadrao->Valor(QStringLiteral("ID")).toInt());
}

// A register whose memory table does not exist saves without memory and
// hides the memory button.
TEST_P(Cadastro, SemTabelaDeMemoria)
{
    TfrmTipos janela(QStringLiteral("TIPOS_INEXISTENTE_M"));
    janela.show();
    EXPECT_FALSE(janela.QueryMemoria());
    EXPECT_FALSE(janela.btMemoria->isVisibleTo(&janela));
    janela.btNovoClick();
    janela.Preencher(QStringLiteral("SEM"), 1, 1);
    ASSERT_TRUE(janela.btSalvarClick());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TIPOS")).toInt(), 1);
    // TIPOS_M exists in each test, but this window was given another table, so nothing may turn up
    // there.
    EXPECT_TRUE(cadt_Memoria().empty());
}

// Closing a register that holds a row being typed never throws it away: the
// sub-window's X asks per window; Cancelar keeps the window and the edit, a
// refused save keeps them too, Não drops the row, Sim saves it.
TEST_P(Cadastro, FecharComAlteracoesPendentesPergunta)
{
    struct TCaso {
        const char *nome;
        QList<int> respostas;   // to "Existem alterações não salvas em Tipos. Deseja salvá-las?"
        bool preencher;         // the row has every required field
        bool fechou;
        int linhasGravadas;
        int avisos;             // messages of the refused save
    };
    // In "sim recusado" the clerk answers Sim to a row without its rate: the required-field check
    // warns once, nothing is stored and the window stays. Only the last case adds a row to the
    // table.
    const TCaso casos[] = {
        {"cancelar", {IDialogos::mrCancelar}, true, false, 0, 0},
        {"sim recusado", {IDialogos::mrSim}, false, false, 0, 1},
        {"nao", {IDialogos::mrNao}, true, true, 0, 0},
        {"sim", {IDialogos::mrSim}, true, true, 1, 0},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The cases share one fixture, so rows and recorded messages of the case before are
        // cleared for the counts below to hold.
        Banco().Executar(QStringLiteral("delete from TIPOS"));
        dialogos.mensagensBotoes.clear();
        dialogos.mensagens.clear();
        TAreaTeste area;
        auto *janela = new TfrmTipos;
        QMdiSubWindow *sub = area.Hospedar(janela);
        janela->btNovoClick();
        if (caso.preencher)
            janela->Preencher(QStringLiteral("Gama"), 1.0, 3);
        else {   // the name only: the rate is missing
            // The order already has its starting 0, so the rate is the only required field missing
            // and a single warning is expected.
            janela->edNome->setText(QStringLiteral("Gama"));
            emit janela->edNome->textEdited(janela->edNome->text());
        }
        for (int resposta : caso.respostas)
            dialogos.botoes.enqueue(resposta);

        // Becomes null when the window is destroyed, so the test can ask whether it is gone
        // without touching a pointer that may be invalid.
        QPointer<TfrmTipos> vigia(janela);
        sub->close();
        // Objects released with deleteLater go only when their event is handled, and no event loop
        // runs here. Without this call a closed window would still seem alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
        EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
                  QStringLiteral("Existem alterações não salvas em Tipos. Deseja salvá-las?"));
        EXPECT_EQ(dialogos.mensagensBotoes[0].botoes,
                  IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnCancelar);
        EXPECT_EQ(vigia.isNull(), caso.fechou);
        EXPECT_EQ(area.Area.subWindowList().isEmpty(), caso.fechou);
        // Only here may the plain pointer be used: in the other cases the window has already been
        // deleted.
        if (!caso.fechou) {
            EXPECT_EQ(janela->quPadraoEdicao->Estado(), TEstadoDados::Insercao) << "o que foi digitado continua";
            EXPECT_EQ(janela->edNome->text(), QStringLiteral("Gama"));
        }
        EXPECT_EQ(dialogos.mensagens.size(), caso.avisos);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TIPOS where NOME = 'Gama'")).toInt(),
                  caso.linhasGravadas);
        if (!caso.fechou) {
            // Nothing pending any more: the window closes without a question.
            janela->btCancelarClick();
            dialogos.mensagensBotoes.clear();
            sub->close();
            EXPECT_TRUE(dialogos.mensagensBotoes.isEmpty());
            EXPECT_TRUE(area.Area.subWindowList().isEmpty());
        }
        // Carries out the deletion asked for by the second close while the area that held the
        // window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs each test of the fixture once for every server in the list and puts the server's name into
// the test's name, so a failure tells where it happened.
INSTANTIATE_TEST_SUITE_P(Servidores, Cadastro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
