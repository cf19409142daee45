/*
 * Drives registers that are described only by rows of the dictionary tables, on each test server,
 * and checks the generated pages, the field rules, the lists and the saves. A test writes the
 * description first, since Activate reads it; the page builder is created over the dictionary
 * object and the tabs before Activate, and Gerar then makes the controls. From there a record goes
 * through Edit or Append, gets its values, and ends in Post or Cancel, with the result read from
 * the controls, the captured messages and the tables. Two further fixtures work without page
 * controls, on a register described by competence and on a versioned one. The global Info is
 * shared state: the fixtures that change it keep a copy and put it back.
 */
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "FuncoesControles.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "LocalizarCampo.h"
#include "PaginasDicionario.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

#include "DocumentoRico.h"
#include "LeitorRTF.h"

#include <functional>

using namespace Dicionario;

namespace {

// A small register described by the dictionary: one page of fields of
// every kind of rule, an empty page, a change-memory table and a check
// that the server enforces.
class PaginasDicionario : public TesteBanco
{
protected:
    // Builds the tables and their description but leaves the dictionary inactive, so that a test
    // can still change the description before it is read.
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The pages are made of widgets, which need a QApplication; a fatal failure in SetUp keeps
        // the test body from running.
        ASSERT_TRUE(TemQApplication());
        // The copy is taken before the user is changed, so TearDown can give the next test the
        // earlier values.
        FInfo = Info;
        Info.Codigo_Usuario = 80;
        // The two servers name a long text column differently.
        const QString texto = Postgres() ? QStringLiteral("text") : QStringLiteral("blob sub_type text");
        Banco().Executar(QStringLiteral("create table TST_UF (ID_UF integer not null primary key, NOME varchar(30))"));
        Banco().Executar(QStringLiteral("insert into TST_UF values (1, 'São Paulo')"));
        Banco().Executar(QStringLiteral("insert into TST_UF values (2, 'Rio de Janeiro')"));
        // State 1 has an active and an inactive city and state 2 one active city, so the filter by
        // state and the filter by ATIVA give different counts.
        Banco().Executar(QStringLiteral("create table TST_CIDADE (ID_CIDADE integer not null primary key, ID_UF integer, "
                                        "NOME varchar(30), ATIVA char(1))"));
        Banco().Executar(QStringLiteral("insert into TST_CIDADE values (10, 1, 'Santos', 'S')"));
        Banco().Executar(QStringLiteral("insert into TST_CIDADE values (11, 1, 'Vila Antiga', 'N')"));
        Banco().Executar(QStringLiteral("insert into TST_CIDADE values (20, 2, 'Niterói', 'S')"));
        // The server's own check on VALOR lets a test reach a refusal that no rule of the
        // dictionary stops first.
        Banco().Executar(QStringLiteral("create table TST_CADASTRO (ID integer not null primary key, NOME varchar(40), "
                                        "OBS %1, VALOR numeric(9,2), ATIVO char(1), UF integer, CIDADE integer, "
                                        "APELIDO varchar(20), EXTERNO varchar(20), "
                                        "constraint CK_TST_CADASTRO_VALOR check (VALOR >= 0))")
                             .arg(texto));
        Banco().Executar(QStringLiteral("create table TST_CADASTRO_M (CAMPO_CHAVE integer, CAMPO varchar(31), DATA timestamp, "
                                        "USUARIO integer, CONTEUDO_MODIFICADO varchar(255), VALOR_ATUAL varchar(255))"));
        // OBS is left null on purpose: it is mandatory on edit, so a test that saves this record
        // must fill it first.
        Banco().Executar(QStringLiteral("insert into TST_CADASTRO (ID, NOME, VALOR, ATIVO, UF, CIDADE) "
                                        "values (1, 'ALFA', 10, 'S', 1, 10)"));
        Banco().Executar(QStringLiteral("insert into UVE_SECOES_CADASTROS (TABELA, SECAO, NOME) values ('TST_CADASTRO', 1, 'Dados Gerais')"));
        Banco().Executar(QStringLiteral("insert into UVE_SECOES_CADASTROS (TABELA, SECAO, NOME) values ('TST_CADASTRO', 2, 'Vazia')"));
        // name, caption, TIPO, TIPO_DADO, OBRIGATORIO, top, left, width, height, extra columns and values
        Campo("ID", "Código", "N", 0, "_", 20, 10, 80, 0);
        Campo("NOME", "Nome", "C", 0, "I", 60, 10, 200, 0);
        Campo("OBS", "Observação", "M", 0, "A", 100, 10, 300, 60);
        Campo("VALOR", "Valor", "N", 0, "S", 180, 10, 120, 0, ", DECIMAIS", ", 2");
        Campo("ATIVO", "Ativo", "S", 0, "X", 180, 150, 80, 0);
        // The last number is the height, which for a coded field is the width of its code box.
        // With 0 there is no box and the list takes the whole 200.
        Campo("UF", "Estado", "N", 2, "Z", 220, 10, 200, 0, ", TABELA_EXTERNA, TE_PARAMETROS",
              ", 'TST_UF', 'ID_UF;NOME'");
        // The last two columns tie the list to the record: the record's UF is compared with ID_UF
        // of the cities. The sixth part of the parameters is a condition, with its quotes doubled
        // because it stands inside an SQL text.
        Campo("CIDADE", "Cidade", "N", 2, "N", 220, 230, 250, 60, ", TABELA_EXTERNA, TE_PARAMETROS, CAMPO_CHAVE, CAMPO_RELACAO",
              ", 'TST_CIDADE', 'ID_CIDADE;NOME;;;;ATIVA = ''S''', 'UF', 'ID_UF'");
        // SQL in place of a table name means that the field brings its own query; :UF takes the
        // record's value and DESCR is the column shown.
        Campo("NOME_UF", "Nome do estado", "C", 4, "N", 260, 10, 200, 0, ", TABELA_EXTERNA, TE_PARAMETROS",
              ", 'SQL', ';DESCR;select NOME as DESCR from TST_UF where ID_UF = :UF'");
        // A calculated field, whose VALIDACAO column holds the formula instead of a check.
        Campo("DOBRO", "Dobro", "N", 3, "N", 260, 230, 100, 0, ", VALIDACAO", ", 'VALOR * 2'");
        Campo("APELIDO", "Apelido", "C", 0, "N", 300, 10, 100, 0);
        Campo("EXTERNO", "Externo", "C", 0, "N", 300, 150, 100, 0);
        // The restrictions are for user 80, the one put in Info above; for another user they would
        // not show in these tests.
        Banco().Executar(QStringLiteral("insert into UVE_RESTRICAO_CAMPO (USUARIO, TABELA, CAMPO, TIPO_RESTRICAO) "
                                        "values (80, 'TST_CADASTRO', 'APELIDO', 'V')"));
        Banco().Executar(QStringLiteral("insert into UVE_RESTRICAO_CAMPO (USUARIO, TABELA, CAMPO, TIPO_RESTRICAO) "
                                        "values (80, 'TST_CADASTRO', 'EXTERNO', 'E')"));
        Dic.Table = QStringLiteral("TST_CADASTRO");
        Dic.KeyField = QStringLiteral("ID");
        // Two pages of the window itself, so that the place of the generated ones between them can
        // be checked.
        Abas.addTab(new QWidget(), QStringLiteral("Lista"));
        Abas.addTab(new QWidget(), QStringLiteral("Outros"));
        Abas.resize(640, 420);
    }

    // The pages go first, as they were built over the dictionary and the tabs; the dictionary is
    // then closed while the database is still open.
    void TearDown() override
    {
        Paginas.reset();
        Dic.Deactivate();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // The extra columns and values are pasted in as SQL, so each list must begin with a comma and
    // both must have the same number of entries. A quote inside a value must come already doubled.
    void Campo(const char *nome, const char *rotulo, const char *tipo, int tipoDado, const char *obrigatorio, int topo,
               int esquerda, int largura, int altura, const char *colunas = "", const char *valores = "")
    {
        // The counter lives on across tests, so the numbers differ from one test to the next; only
        // their rising order matters, and it follows the order of the calls.
        static int ordem = 0;
        // The first arg call fills markers 1 to 4 together and each later one the lowest marker
        // left, so the calls must keep this order. Marker 7 appears twice and gives APRESENTACAO
        // and ORDEM_GRID the same number; at the end, 10%12 is the TAMANHO 10 followed by the
        // extra values.
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                        "TIPO_DADO, OBRIGATORIO, SECAO, APRESENTACAO, ORDEM_GRID, TOPO, ESQUERDA, LARGURA, "
                                        "ALTURA, TAMANHO%1) values ('TST_CADASTRO', '%2', '%3', '%4', %5, '%6', 1, %7, %7, "
                                        "%8, %9, %10, %11, 10%12)")
                             .arg(QString::fromUtf8(colunas), QString::fromUtf8(nome), QString::fromUtf8(rotulo),
                                  QString::fromUtf8(tipo))
                             .arg(tipoDado)
                             .arg(QString::fromUtf8(obrigatorio))
                             .arg(++ordem)
                             .arg(topo)
                             .arg(esquerda)
                             .arg(largura)
                             .arg(altura)
                             .arg(QString::fromUtf8(valores)));
    }

    // The old pages are dropped before new ones are built on the same tabs, so a test may call
    // this again after changing the description.
    void Ativar()
    {
        Paginas.reset();
        Paginas = std::make_unique<TPaginasDicionario>(Dic, Abas);
        ASSERT_TRUE(Dic.Activate());
        ASSERT_TRUE(Paginas->Gerar());
    }

    // Looks a control up by its field name; a field without a control gives null. The list of a
    // coded field has the same name with _LookUp after it.
    QWidget *Controle(const QString &nome) { return Ache_Campo(nome, &Abas); }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    TInfo FInfo;
    // Keeps the messages and alerts raised during a test, so they can be counted and read without
    // a click.
    TDialogosTeste Dialogos;
    TDicionario_Dados Dic;
    QTabWidget Abas;
    // Declared after Dic and Abas, so it is destroyed before the objects it was built over.
    std::unique_ptr<TPaginasDicionario> Paginas;
};

TEST_P(PaginasDicionario, PaginasGeradasEntreAsDaJanela)
{
    Ativar();
    // Two pages of the window and two sections, the empty one included.
    ASSERT_EQ(Abas.count(), 4);
    EXPECT_EQ(Abas.tabText(0), QStringLiteral("Lista"));
    EXPECT_EQ(Abas.tabText(1), QStringLiteral("' Dados Gerais '"));
    EXPECT_EQ(Abas.widget(1)->objectName(), QStringLiteral("Secao_001"));
    EXPECT_EQ(Abas.tabText(2), QStringLiteral("' Vazia '"));
    EXPECT_EQ(Abas.tabText(3), QStringLiteral("Outros"));
    EXPECT_NE(Abas.widget(1)->findChild<QWidget *>(QStringLiteral("SCROLL_001")), nullptr);
    // A section without fields gives an empty page.
    ASSERT_EQ(Paginas->Caixas().size(), 2);
    EXPECT_TRUE(Paginas->Caixas().at(1)->findChildren<QWidget *>().isEmpty());

    auto *nome = qobject_cast<QLineEdit *>(Controle(QStringLiteral("NOME")));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), QStringLiteral("ALFA"));
    // The place comes straight from the description, left 10 and top 60; the label stands 15 above
    // the control, at 45.
    EXPECT_EQ(nome->geometry().topLeft(), QPoint(10, 60));
    const auto *rotulo = Abas.findChild<QLabel *>(QStringLiteral("Label_NOME"));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->pos(), QPoint(10, 45));
    // The extra label marks a mandatory field and its hint says when the rule applies; CIDADE has
    // rule N and gets no mark.
    const auto *marca = Abas.findChild<QLabel *>(QStringLiteral("OLabel_NOME"));
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->toolTip(), QStringLiteral("Obrigatório na Inclusão"));
    EXPECT_EQ(Abas.findChild<QLabel *>(QStringLiteral("OLabel_CIDADE")), nullptr);

    // A coded field without a code box: its list takes the whole place.
    const auto *uf = Controle(QStringLiteral("UF"));
    auto *ufLista = qobject_cast<QComboBox *>(Controle(QStringLiteral("UF_LookUp")));
    ASSERT_NE(ufLista, nullptr);
    EXPECT_TRUE(uf->isHidden());
    EXPECT_EQ(ufLista->x(), 10);
    EXPECT_EQ(ufLista->width(), 200);
    EXPECT_EQ(ufLista->currentText(), QStringLiteral("São Paulo"));
    const auto *cidadeLista = Controle(QStringLiteral("CIDADE_LookUp"));
    // Left 230, a code box of 60 and a gap of 10 put the list at 300.
    EXPECT_EQ(cidadeLista->x(), 230 + 60 + 10);
    EXPECT_EQ(qobject_cast<QLineEdit *>(Controle(QStringLiteral("NOME_UF")))->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(TagControle(Controle(QStringLiteral("DOBRO"))), 6);
    // The record's VALOR is 10 and the formula doubles it.
    EXPECT_DOUBLE_EQ(qobject_cast<QDoubleSpinBox *>(Controle(QStringLiteral("DOBRO")))->value(), 20.0);

    // "V" hides label and control; "E" shows a control never enabled.
    EXPECT_EQ(Controle(QStringLiteral("APELIDO")), nullptr);
    EXPECT_EQ(Abas.findChild<QLabel *>(QStringLiteral("Label_APELIDO")), nullptr);
    // An ASSERT, because the loop below uses this control without looking at null again.
    ASSERT_NE(Controle(QStringLiteral("EXTERNO")), nullptr);

    // The cases are steps of one session and their order matters: each action starts from the
    // state the one before it left.
    struct Caso
    {
        const char *nome;
        std::function<void()> acao;
        QStringList habilitados;
    };
    // UF is checked through its list, since its own control is hidden.
    const QStringList todos = {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("OBS"), QStringLiteral("ATIVO"),
                               QStringLiteral("UF_LookUp"), QStringLiteral("EXTERNO"), QStringLiteral("DOBRO")};
    const Caso casos[] = {
        {"navegação", [] {}, {}},
        {"inclusão", [this] { Dic.Append(); },
         {QStringLiteral("NOME"), QStringLiteral("OBS"), QStringLiteral("ATIVO"), QStringLiteral("UF_LookUp")}},
        {"cancelada", [this] { Dic.Cancel(); }, {}},
        {"edição", [this] { Dic.Edit(); }, {QStringLiteral("NOME"), QStringLiteral("OBS")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.acao();
        for (const QString &campo : todos)
            EXPECT_EQ(Controle(campo)->isEnabled(), c.habilitados.contains(campo)) << campo.toStdString();
    }
    // An insert puts the controls in their open state for the picture.
    Dic.Append();
    Abas.show();
    Abas.setCurrentIndex(1);
    // The pending show and layout events must run before the grab, or the picture could miss them.
    QApplication::processEvents();
    Abas.grab().save(QDir(PastaImagensTeste()).filePath(
        QStringLiteral("PaginasDicionario_%1.png").arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));
}

TEST_P(PaginasDicionario, LocalizarCampoEObrigatoriosForaDasSecoes)
{
    // A mandatory field without a section can be filled on no page, which is what the alert has to
    // report.
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                                    "OBRIGATORIO, TOPO, ESQUERDA, LARGURA) values ('TST_CADASTRO', 'FORA', 'Fora', 'C', 0, "
                                    "'S', 5, 5, 5)"));
    // Ativar is not used here because the flag must be set between the construction of the pages
    // and Gerar.
    Paginas = std::make_unique<TPaginasDicionario>(Dic, Abas);
    Paginas->ValidarCamposObrigatorios = true;
    ASSERT_TRUE(Dic.Activate());
    ASSERT_TRUE(Paginas->Gerar());
    ASSERT_EQ(Dialogos.alertas.size(), 1);
    EXPECT_EQ(Dialogos.alertas.at(0).titulo, QStringLiteral("Campos obrigatórios do dicionário de dados"));
    EXPECT_EQ(Dialogos.alertas.at(0).campoChave, QStringLiteral("CAMPO"));
    ASSERT_EQ(Dialogos.alertas.at(0).linhas.size(), 1);
    EXPECT_EQ(Dialogos.alertas.at(0).linhas.at(0).at(0).toString().trimmed(), QStringLiteral("FORA"));

    // Every placed field the clerk may see, sorted; typing narrows the list;
    // choosing opens the field's page.
    Paginas->mniDicPesqClick();
    TLocalizarCampo *localizar = Paginas->FormDicPesquisa();
    ASSERT_NE(localizar, nullptr);
    EXPECT_EQ(localizar->windowTitle(), QStringLiteral("Localizar Campo"));
    // Eleven fields have a place in the section; APELIDO is hidden from this user, which leaves
    // ten, and FORA has no page to open.
    ASSERT_EQ(localizar->lstDicPesq->count(), 10);
    EXPECT_EQ(localizar->lstDicPesq->item(0)->text(), QStringLiteral("ATIVO - Ativo"));
    // The search ignores letter case: nome finds NOME and NOME_UF.
    localizar->edtDicPesq->setText(QStringLiteral("nome"));
    ASSERT_EQ(localizar->lstDicPesq->count(), 2);
    EXPECT_EQ(localizar->lstDicPesq->item(1)->text(), QStringLiteral("NOME_UF - Nome do estado"));
    // Starts from another page, so the move to page 1 can only come from the choice.
    Abas.setCurrentIndex(0);
    localizar->Escolher(localizar->lstDicPesq->item(1));
    EXPECT_EQ(Abas.currentIndex(), 1);
    // A second call brings back the same window with the search text cleared and the full list.
    Paginas->mniDicPesqClick();
    EXPECT_EQ(Paginas->FormDicPesquisa(), localizar);
    EXPECT_TRUE(localizar->edtDicPesq->text().isEmpty());
    EXPECT_EQ(localizar->lstDicPesq->count(), 10);
}

TEST_P(PaginasDicionario, ObrigatoriosPorEstado)
{
    Ativar();
    struct Caso
    {
        const char *nome;
        bool inclusao;
        QString faltando;
    };
    // On insert the record is empty, so NOME, VALOR and ATIVO are missing while UF is not asked
    // for. On edit the emptied NOME passes, and OBS, null since the setup, is reported with the
    // zero in VALOR.
    const Caso casos[] = {
        // X on insert, Z never; I on insert only, A on edit only, S on both.
        {"inclusão", true, QStringLiteral("Nome\nValor\nAtivo")},
        {"edição", false, QStringLiteral("Observação\nValor")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Dialogos.mensagens.clear();
        if (c.inclusao) {
            Dic.Append();
        } else {
            Dic.Edit();
            Dic.DataSet()->DefinirValor(QStringLiteral("NOME"), QVariant());
            // A number 0 counts as empty.
            Dic.DataSet()->DefinirValor(QStringLiteral("VALOR"), 0);
        }
        // CheckPost answers false and shows the message, and also brings the page of the fields to
        // the front. Post on the same record stops with EAbortado.
        EXPECT_FALSE(Dic.CheckPost());
        ASSERT_EQ(Dialogos.mensagens.size(), 1);
        EXPECT_EQ(Dialogos.mensagens.at(0).titulo, QStringLiteral("Erro"));
        EXPECT_EQ(Dialogos.mensagens.at(0).texto, QStringLiteral("Preenchimento Obrigatório para: \n") + c.faltando);
        EXPECT_EQ(Abas.currentIndex(), 1);
        EXPECT_THROW(Dic.Post(), EAbortado);
        // Back to browsing, so the next case can open its own state.
        Dic.Cancel();
    }
}

TEST_P(PaginasDicionario, ListasSeguemORegistroEFiltramNaEdicao)
{
    Ativar();
    // The pointer is taken once and used across Edit and Cancel, so the lists must be refilled in
    // place and not replaced.
    TConjuntoDados *cidades = Dic.Lookup(QStringLiteral("CIDADE"));
    ASSERT_NE(cidades, nullptr);
    EXPECT_EQ(cidades->objectName(), QStringLiteral("Q_CIDADE"));
    // Browsing, the list still holds an inactive city.
    EXPECT_EQ(cidades->Quantidade(), 2);
    // On edit the condition ATIVA = 'S' comes into force: Vila Antiga drops out and only Santos
    // stays for state 1.
    Dic.Edit();
    EXPECT_EQ(cidades->Quantidade(), 1);
    Dic.DataSet()->DefinirValor(QStringLiteral("UF"), 2);
    // The state is set in the dataset and not through its control, so the test asks for the refill
    // itself. With state 2 the list holds Niterói, and the state's name follows from the same
    // value.
    Dic.RefreshLookups();
    ASSERT_EQ(cidades->Quantidade(), 1);
    EXPECT_EQ(cidades->Valor(QStringLiteral("NOME")).toString(), QStringLiteral("Niterói"));
    EXPECT_EQ(Dic.Lookup(QStringLiteral("NOME_UF"))->Valor(QStringLiteral("DESCR")).toString(), QStringLiteral("Rio de Janeiro"));
    // Cancel puts UF back to 1 and lifts the condition on active cities, so both cities of that
    // state return.
    Dic.Cancel();
    EXPECT_EQ(cidades->Quantidade(), 2);
    EXPECT_EQ(Dic.Lookup(QStringLiteral("NOME_UF"))->Valor(QStringLiteral("DESCR")).toString(), QStringLiteral("São Paulo"));
}

TEST_P(PaginasDicionario, Validacoes)
{
    struct Caso
    {
        const char *nome;
        const char *validacao;
        QString mensagem;
    };
    // Both expressions fail for the value 500. ErrorMsg supplies its own text, while a plain false
    // result gives the standard message with the field's name.
    const Caso casos[] = {
        {"mensagem própria", "IF(VALOR > 100; ErrorMsg('Valor alto demais'); TRUE)", QStringLiteral("Valor alto demais")},
        {"resultado falso", "VALOR <= 100", QStringLiteral("Falha de Validação em VALOR")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The first expression holds quotes, which are doubled to pass inside the SQL text.
        Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set VALIDACAO = '%1' where TABELA = 'TST_CADASTRO' "
                                        "and NOME_CAMPO = 'VALOR'")
                             .arg(QString::fromUtf8(c.validacao).replace(u'\'', QStringLiteral("''"))));
        // The pages and the dictionary are opened again for each case, after the update, so that
        // the new expression is the one read.
        Ativar();
        Dic.Edit();
        // OBS is mandatory on edit and null in this record; left empty, it would bring the message
        // for mandatory fields instead of the one tested here.
        Dic.DataSet()->DefinirValor(QStringLiteral("OBS"), QStringLiteral("texto"));
        Dic.DataSet()->DefinirValor(QStringLiteral("VALOR"), 500);
        Dialogos.mensagens.clear();
        EXPECT_THROW(Dic.Post(), EAbortado);
        ASSERT_EQ(Dialogos.mensagens.size(), 1);
        EXPECT_EQ(Dialogos.mensagens.at(0).titulo, QStringLiteral("Erro"));
        EXPECT_EQ(Dialogos.mensagens.at(0).texto, c.mensagem);
        // A refused save leaves the clerk's edit open and the table untouched, with the 10 from
        // the setup.
        EXPECT_EQ(Dic.DataSet()->Estado(), TEstadoDados::Edicao);
        EXPECT_EQ(Contar(QStringLiteral("select VALOR from TST_CADASTRO where ID = 1")), 10);
        Dic.Cancel();
    }
}

// A value typed into a control that its validation refuses does not stay.
TEST_P(PaginasDicionario, ValorDigitadoRecusado)
{
    Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set VALIDACAO = 'VALOR <= 100' where TABELA = 'TST_CADASTRO' "
                                    "and NOME_CAMPO = 'VALOR'"));
    Ativar();
    Dic.Edit();
    auto *valor = qobject_cast<QDoubleSpinBox *>(Controle(QStringLiteral("VALOR")));
    ASSERT_NE(valor, nullptr);
    // 50 passes the check, so the control hands it to the dataset and no message appears.
    valor->setValue(50);
    EXPECT_DOUBLE_EQ(Dic.DataSet()->Valor(QStringLiteral("VALOR")).toDouble(), 50.0);
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
    valor->setValue(500);
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.at(0).texto, QStringLiteral("Falha de Validação em VALOR"));
    // The refusal goes back to 10, the stored value, and not to the 50 accepted a moment before.
    // Dataset and control must agree on it.
    EXPECT_DOUBLE_EQ(Dic.DataSet()->Valor(QStringLiteral("VALOR")).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(valor->value(), 10.0);
    Dic.Cancel();
}

TEST_P(PaginasDicionario, GravacaoComMemoria)
{
    Ativar();
    ASSERT_EQ(Dic.TabelaMemoria(), QStringLiteral("TST_CADASTRO_M"));
    // A new record: no memory.
    Dic.Append();
    // The reference is taken once and used through several saves and a refresh, so the dictionary
    // has to keep the same dataset object.
    TConjuntoDados &registro = *Dic.DataSet();
    registro.DefinirValor(QStringLiteral("ID"), 2);
    registro.DefinirValor(QStringLiteral("NOME"), QStringLiteral("BETA"));
    registro.DefinirValor(QStringLiteral("VALOR"), 5);
    registro.DefinirValor(QStringLiteral("ATIVO"), QStringLiteral("S"));
    Dic.Post();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_CADASTRO where ID = 2 and NOME = 'BETA'")), 1);
    // An insert has no earlier contents to compare, so the memory table stays empty.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_CADASTRO_M")), 0);
    // After the save the grid stands on the new record, so the Edit that follows opens record 2.
    EXPECT_EQ(Dic.GridDataSet()->Valor(QStringLiteral("ID")).toInt(), 2);

    // An edit that changes nothing writes nothing.
    Dic.Edit();
    // The new record was saved without OBS, which is mandatory on edit; filling it gives one
    // memory row and lets the empty edit below pass the check.
    registro.DefinirValor(QStringLiteral("OBS"), QStringLiteral("primeira"));
    Dic.Post();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_CADASTRO_M")), 1);
    // The table is emptied so that the next count shows only what the unchanged save writes.
    Banco().Executar(QStringLiteral("delete from TST_CADASTRO_M"));
    Dic.Edit();
    Dic.Post();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_CADASTRO_M")), 0);

    // A memo as its mark; a field from empty has an empty old content.
    Banco().Executar(QStringLiteral("update TST_CADASTRO set UF = null where ID = 2"));
    // The row was changed behind the dictionary's back, so it is read again before the edit takes
    // its earlier contents.
    Dic.Refresh();
    Dic.Edit();
    registro.DefinirValor(QStringLiteral("OBS"), QStringLiteral("segunda"));
    registro.DefinirValor(QStringLiteral("UF"), 2);
    registro.DefinirValor(QStringLiteral("NOME"), QStringLiteral("GAMA"));
    Dic.Post();
    EXPECT_EQ(registro.Estado(), TEstadoDados::Navegacao);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TST_CADASTRO where ID = 2")).toString(), QStringLiteral("GAMA"));
    TConjuntoDados memoria;
    memoria.DefinirSQL(QStringLiteral("select CAMPO, CONTEUDO_MODIFICADO, VALOR_ATUAL, DATA, USUARIO, CAMPO_CHAVE "
                                      "from TST_CADASTRO_M order by CAMPO"));
    memoria.Abrir();
    ASSERT_EQ(memoria.Quantidade(), 3);
    // The time of the first row is the measure for the others: the rows of one save must share it.
    const QDateTime momento = memoria.Valor(QStringLiteral("DATA")).toDateTime();
    // In the order of CAMPO. OBS went from primeira to segunda, but a long text shows the same
    // mark on both sides, so the row tells only that it changed.
    const QStringList esperado = {QStringLiteral("NOME|BETA|GAMA"),
                                  QStringLiteral("OBS|[Campo do Tipo Texto]|[Campo do Tipo Texto]"),
                                  QStringLiteral("UF||2")};
    for (int i = 0; i < 3; ++i) {
        memoria.IrPara(i);
        EXPECT_EQ(QStringList({memoria.Valor(QStringLiteral("CAMPO")).toString(),
                               memoria.Valor(QStringLiteral("CONTEUDO_MODIFICADO")).toString(),
                               memoria.Valor(QStringLiteral("VALOR_ATUAL")).toString()})
                      .join(u'|'),
                  esperado.at(i));
        EXPECT_EQ(memoria.Valor(QStringLiteral("DATA")).toDateTime(), momento);
        EXPECT_EQ(memoria.Valor(QStringLiteral("USUARIO")).toInt(), 80);
        EXPECT_EQ(memoria.Valor(QStringLiteral("CAMPO_CHAVE")).toInt(), 2);
    }
}

// A rich-text field shows its RTF formatted; a save that left it alone
// keeps the stored RTF byte for byte, and a text typed in edit goes back as
// RTF with its formatting.
TEST_P(PaginasDicionario, TextoRicoEditadoEGuardadoComoRTF)
{
    const QString tipo = Postgres() ? QStringLiteral("text") : QStringLiteral("blob sub_type text");
    Banco().Executar(QStringLiteral("alter table TST_CADASTRO add RICO %1").arg(tipo));
    // In code page 1252 the escapes e7 and e3 are ç and ã, so the text reads Negrito e nação, with
    // only the first word in bold.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252 {\\b Negrito} e na\\'e7\\'e3o\\par}");
    TConsulta gravar(AliasPadrao);
    // Bound as a parameter, so the quotes and backslashes of the RTF reach the column unchanged.
    gravar.Preparar(QStringLiteral("update TST_CADASTRO set RICO = :RICO where ID = 1"));
    gravar.Vincular(QStringLiteral("RICO"), rtf);
    gravar.Executar();
    // The description of the field is added before Ativar, which reads it and makes the control.
    Campo("RICO", "Parecer", "T", 0, "N", 340, 10, 300, 60);
    Ativar();

    auto *rico = qobject_cast<QTextEdit *>(Controle(QStringLiteral("RICO")));
    ASSERT_NE(rico, nullptr);
    EXPECT_FALSE(rico->isReadOnly());
    EXPECT_EQ(rico->toPlainText().trimmed(), QStringLiteral("Negrito e nação"));
    QTextCursor cursor(rico->document());
    // charFormat describes the character before the cursor, so position 1 asks about the N of
    // Negrito.
    cursor.setPosition(1);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);

    Dic.Edit();
    // Other fields are changed so that a real save takes place while the rich text is left alone;
    // OBS has to be filled because the record is in edit.
    Dic.DataSet()->DefinirValor(QStringLiteral("NOME"), QStringLiteral("ALFA 2"));
    Dic.DataSet()->DefinirValor(QStringLiteral("OBS"), QStringLiteral("revisto"));
    // Showing the text in the control must not write it back: Qt would produce different RTF for
    // the same text, and the stored one would be lost.
    EXPECT_EQ(Dic.DataSet()->Valor(QStringLiteral("RICO")).toString(), rtf);
    Dic.Post();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select RICO from TST_CADASTRO where ID = 1")).toString(), rtf);

    // The clerk types at the end of the text; the bold word stays bold.
    Dic.Edit();
    QTextCursor fim(rico->document());
    fim.movePosition(QTextCursor::End);
    rico->setTextCursor(fim);
    // The euro sign is not in Latin-1, so it survives only if the writer escapes it.
    rico->insertPlainText(QStringLiteral(" revisto €"));
    Dic.Post();
    const QString gravado = Banco().Valor(QStringLiteral("select RICO from TST_CADASTRO where ID = 1")).toString();
    ASSERT_TRUE(gravado.startsWith(QStringLiteral("{\\rtf1"))) << gravado.toStdString();
    // The stored RTF is read back and compared as text and format, since its exact bytes belong to
    // the writer. toLatin1 would turn an unescaped euro sign into a question mark and fail the
    // next check.
    const TDocumentoRico lido = TLeitorRTF::Ler(gravado.toLatin1());
    EXPECT_EQ(lido.Texto().trimmed(), QStringLiteral("Negrito e nação revisto €"));
    QTextCursor negrito(&lido.Corpo());
    negrito.setPosition(1);
    EXPECT_GE(negrito.charFormat().fontWeight(), QFont::Bold);
}

// The server refuses the row (its check): the clerk reads why, and the
// record stays in edit with nothing of the save stored.
TEST_P(PaginasDicionario, GravacaoRecusadaPeloServidor)
{
    Ativar();
    Dic.Edit();
    // Fills the field that is mandatory on edit, so the save gets as far as the server.
    Dic.DataSet()->DefinirValor(QStringLiteral("OBS"), QStringLiteral("nova"));
    // Breaks the table's check that VALOR is at least 0.
    Dic.DataSet()->DefinirValor(QStringLiteral("VALOR"), -5);
    EXPECT_THROW(Dic.Post(), EAbortado);
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.at(0).titulo, QStringLiteral("Erro ao Salvar"));
    EXPECT_TRUE(Dialogos.mensagens.at(0).texto.startsWith(
        QStringLiteral("Não foi possível salvar as alterações feitas no registro:\n")));
    // The fixed sentence with its line break has 58 characters, so more than 60 means that the
    // server's reason follows it.
    EXPECT_GT(Dialogos.mensagens.at(0).texto.size(), 60);
    EXPECT_EQ(Dic.DataSet()->Estado(), TEstadoDados::Edicao);
    // The history and the record are stored together or not at all: the refused save leaves no
    // memory row.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_CADASTRO_M")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select VALOR from TST_CADASTRO where ID = 1")), 10);
    // Put right, the same edit goes through.
    Dic.DataSet()->DefinirValor(QStringLiteral("VALOR"), 7);
    Dic.Post();
    EXPECT_EQ(Contar(QStringLiteral("select VALOR from TST_CADASTRO where ID = 1")), 7);
    // One row for OBS, from null to nova, and one for VALOR, from 10 to 7; the refused attempt
    // adds none.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_CADASTRO_M")), 2);
}

// Repeats the tests on each server; the fixtures further down have lists of their own, as
// GoogleTest ties an instantiation to one fixture.
INSTANTIATE_TEST_SUITE_P(Servidores, PaginasDicionario, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// A register described per competence: its record for the pages is
// composed from the placed fields of that competence and follows the grid;
// no lists and no history are prepared.
class CompetenciaDicionario : public TesteBanco
{
};

TEST_P(CompetenciaDicionario, RegistroDosCamposColocados)
{
    TDialogosTeste dialogos;
    Banco().Executar(QStringLiteral("create table TST_MENSAL (ID integer not null primary key, COMPETENCIA varchar(7), "
                                    "SUPLEMENTAR integer, VALOR numeric(9,2), NOTA varchar(20))"));
    Banco().Executar(QStringLiteral("insert into TST_MENSAL values (1, '2024', 0, 10, 'janeiro')"));
    Banco().Executar(QStringLiteral("insert into TST_MENSAL values (2, '2024', 0, 20, 'fevereiro')"));
    Banco().Executar(QStringLiteral("insert into TST_MENSAL values (3, '2023', 0, 30, 'antigo')"));
    // Each text gives the name, the type, the place in the grid and the place on the page. NOTA
    // has a null place in the grid but a place on the page, so it belongs to the record and not to
    // the grid.
    for (const char *linha : {"'ID', 'N', 1, 1", "'VALOR', 'N', 2, 2", "'NOTA', 'C', null, 3"})
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_MESES (TABELA, COMPETENCIA, SUPLEMENTAR, NOME_CAMPO, "
                                        "TIPO, ORDEM_GRID, APRESENTACAO, DESCRICAO_CAMPO, TIPO_DADO, TAMANHO, MASCARA) "
                                        "values ('TST_MENSAL', '2024', 0, %1, 'x', 0, 10, '#0.00')")
                             .arg(QLatin1String(linha)));
    TDicionario_Dados dic;
    dic.Table = QStringLiteral("TST_MENSAL");
    dic.KeyField = QStringLiteral("ID");
    // The competence selects both the description and the rows: of the three records only the two
    // of 2024 are in the grid.
    dic.Compet = QStringLiteral("2024");
    // Asks for the page record although no page builder is created in this test.
    dic.ComPaginas = true;
    ASSERT_TRUE(dic.Activate());
    TConjuntoDados &grade = *dic.GridDataSet();
    ASSERT_EQ(grade.Quantidade(), 2);
    // A negative index means that the grid has no such field.
    EXPECT_LT(grade.IndiceCampo(QStringLiteral("NOTA")), 0);
    TConjuntoDados &registro = *dic.DataSet();
    EXPECT_EQ(registro.objectName(), QStringLiteral("TB_Dados"));
    EXPECT_EQ(dic.DataSet()->Quantidade(), 1);
    // Moving the grid is enough: the record, which holds one row at a time, must follow to ID 2
    // without a further call.
    grade.Localizar(QStringLiteral("ID"), 2);
    EXPECT_EQ(registro.Valor(QStringLiteral("NOTA")).toString(), QStringLiteral("fevereiro"));
    // The description gives the mask #0.00, but the record's field gets no edit mask from it.
    EXPECT_TRUE(registro.Campo(QStringLiteral("VALOR")).MascaraEdicao.isEmpty());
    EXPECT_EQ(dic.Lookup(QStringLiteral("VALOR")), nullptr);
    EXPECT_FALSE(dic.Versionado());
    EXPECT_TRUE(dic.TabelaMemoria().isEmpty());
    dic.Deactivate();
}

INSTANTIATE_TEST_SUITE_P(Servidores, CompetenciaDicionario, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// A versioned register: each save of a changed record is a new current row
// under a new key; the old row keeps its values with who and when.
class VersoesDicionario : public TesteBanco
{
protected:
    // Prepares one current version under key 1000 and opens the dictionary on it, since the test
    // needs it active from its first line.
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 80;
        // The check on NOME gives the test a value that only the server refuses.
        Banco().Executar(QStringLiteral("create table TST_VERSAO (REFERENCIAL integer not null primary key, "
                                        "ID_PRINCIPAL integer, NOME varchar(40), ATIVO char(1), ID_USUARIO integer, "
                                        "DT_ALTERACAO timestamp, constraint CK_TST_VERSAO_NOME check (NOME <> 'PROIBIDO'))"));
        // New versions take their keys from this sequence; the first row has 1000, well away from
        // the values it starts with.
        Banco().Executar(QStringLiteral("create sequence TST_VERSAO_G01"));
        Banco().Executar(QStringLiteral("insert into TST_VERSAO (REFERENCIAL, ID_PRINCIPAL, NOME, ATIVO) values (1000, 1, 'ALFA', 'S')"));
        // ATIVO and the two stamp columns are not described, so the test can see whether a new
        // version still carries ATIVO over.
        for (const char *campo : {"REFERENCIAL", "ID_PRINCIPAL", "NOME"})
            Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                            "TIPO_DADO, ORDEM_GRID, APRESENTACAO, TAMANHO) values ('TST_VERSAO', '%1', '%1', "
                                            "'%2', 0, 1, 1, 40)")
                                 .arg(QLatin1String(campo), QLatin1String(qstrcmp(campo, "NOME") == 0 ? "C" : "N")));
        Dic.Table = QStringLiteral("TST_VERSAO");
        Dic.KeyField = QStringLiteral("REFERENCIAL");
        Dic.ComPaginas = true;
        // A row without a user is the current version, so the filter keeps the superseded ones out
        // of the grid.
        Dic.SetExternalFilter(QStringLiteral("A.ID_USUARIO is null"));
        ASSERT_TRUE(Dic.Activate());
        ASSERT_TRUE(Dic.Versionado());
    }

    void TearDown() override
    {
        Dic.Deactivate();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Makes one whole save of the current record; given the name it already has, the record is
    // posted unchanged.
    void Salvar(const QString &nome)
    {
        Dic.Edit();
        Dic.DataSet()->DefinirValor(QStringLiteral("NOME"), nome);
        Dic.Post();
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    TInfo FInfo;
    TDialogosTeste Dialogos;
    TDicionario_Dados Dic;
};

TEST_P(VersoesDicionario, CadaGravacaoUmaVersaoNova)
{
    Salvar(QStringLiteral("BETA"));
    Salvar(QStringLiteral("GAMA"));
    // Unchanged: no version.
    Salvar(QStringLiteral("GAMA"));
    // The first row and two versions; the third save changed nothing and added none.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_VERSAO")), 3);
    // Exactly one row is without a stamp, which is what marks it as the current one.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_VERSAO where ID_USUARIO is null and DT_ALTERACAO is null")), 1);
    // The versions keep the identity of the record and its ATIVO, which the test never sets
    // itself.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_VERSAO where ID_PRINCIPAL = 1 and ATIVO = 'S'")), 3);
    // The old values stay under the old key and the new ones move to a new key, so anything that
    // holds key 1000 still finds ALFA.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TST_VERSAO where REFERENCIAL = 1000")).toString(), QStringLiteral("ALFA"));
    EXPECT_EQ(Contar(QStringLiteral("select ID_USUARIO from TST_VERSAO where REFERENCIAL = 1000")), 80);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_VERSAO where REFERENCIAL = 1000 and DT_ALTERACAO is not null")), 1);
    const int atual = Contar(QStringLiteral("select REFERENCIAL from TST_VERSAO where ID_USUARIO is null"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TST_VERSAO where ID_USUARIO is null")).toString(), QStringLiteral("GAMA"));
    // The grid shows the current row under its new key.
    ASSERT_EQ(Dic.GridDataSet()->Quantidade(), 1);
    // The grid was opened on key 1000 and has to move to the key of the newest row after the
    // saves.
    EXPECT_EQ(Dic.GridDataSet()->Valor(QStringLiteral("REFERENCIAL")).toInt(), atual);
    EXPECT_EQ(Dic.DataSet()->Valor(QStringLiteral("NOME")).toString(), QStringLiteral("GAMA"));

    // A version the server refuses leaves no new row and no stamp.
    Dic.Edit();
    Dic.DataSet()->DefinirValor(QStringLiteral("NOME"), QStringLiteral("PROIBIDO"));
    // Saving a version means stamping the old row and adding a new one, so a refusal must undo
    // both; the counts below find three rows and still one without a stamp.
    EXPECT_THROW(Dic.Post(), EAbortado);
    EXPECT_EQ(Dialogos.mensagens.last().titulo, QStringLiteral("Erro ao Salvar"));
    EXPECT_EQ(Dic.DataSet()->Estado(), TEstadoDados::Edicao);
    // The record in edit has its earlier key again, so another attempt starts from the version
    // that is really stored.
    EXPECT_EQ(Dic.DataSet()->Valor(QStringLiteral("REFERENCIAL")).toInt(), atual);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_VERSAO")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from TST_VERSAO where ID_USUARIO is null")), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, VersoesDicionario, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
