// The logic of the register windows: without a database, the column
// expressions offered to the filter composer, the macros of the list
// statement and the audit texts; on both servers, a save that meets a row
// another workstation saved or deleted since the edit began, and a save the
// server refuses in the record cycle.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CadastroPadrao.h"
#include "CicloCadastro.h"
#include "ConexaoThread.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Info.h"

#include <gtest/gtest.h>

// Table-driven: for one list statement and one field name, the function must give back the
// expression to filter on. The answer comes in capitals whatever the case of the statement, since
// an unquoted SQL name means the same in either case.
TEST(CadastroPadrao, ExpressaoDaColunaNoFiltro)
{
    // Column id also stands in the join condition as b.id; the answer for it must come from the
    // select list, so A.ID is expected.
    const QString juncao = QStringLiteral("select a.id, b.nome as descricao from TIPOS a join PESSOAS b on b.id = a.id");
    // Windows line breaks, indentation and a mixed-case "As" are part of the input: the column
    // list must be read across them, and T.TAXA * 2 comes out without its spaces as T.TAXA*2.
    const QString linhas = QStringLiteral("SELECT\r\n  T.ID,\r\n  T.TAXA * 2 As DOBRO,\r\n  T.NOME\r\nFROM TIPOS T");
    struct Caso
    {
        const char *nome;
        QString sql;
        QString campo;
        QString esperado;
    };
    // Three cases fix the choice between candidates. For NOME, a.nome wins because it comes before
    // b.nome, which goes by the name outro. For ID, a.idade is passed over, as ID is only the
    // start of that name, and b.id is taken. A field the list lacks comes back as its own bare
    // name instead of an error.
    const Caso casos[] = {
        {"qualificado", juncao, QStringLiteral("id"), QStringLiteral("A.ID")},
        {"apelido de outra coluna", juncao, QStringLiteral("DESCRICAO"), QStringLiteral("B.NOME")},
        {"todas de uma tabela", QStringLiteral("select a.* from TIPOS a"), QStringLiteral("NOME"),
         QStringLiteral("A.NOME")},
        {"todas sem tabela", QStringLiteral("select * from TIPOS"), QStringLiteral("NOME"), QStringLiteral("NOME")},
        {"coluna simples", QStringLiteral("select ID, NOME from TIPOS"), QStringLiteral("NOME"),
         QStringLiteral("NOME")},
        {"a primeira qualificada vence", QStringLiteral("select a.nome, b.nome as outro from A a, B b"),
         QStringLiteral("NOME"), QStringLiteral("A.NOME")},
        {"nome dentro de outro nome", QStringLiteral("select a.idade, b.id from A a, B b"), QStringLiteral("ID"),
         QStringLiteral("B.ID")},
        {"quebras de linha e expressão com apelido", linhas, QStringLiteral("DOBRO"), QStringLiteral("T.TAXA*2")},
        {"coluna que a lista não tem", QStringLiteral("select ID from TIPOS"), QStringLiteral("NOME"),
         QStringLiteral("NOME")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ExpressaoColunaFiltro(c.sql, c.campo), c.esperado);
    }
}

// The macros become program-written conditions; what the clerk typed goes
// only into bound values, and a "%" inside quotes is left alone.
TEST(CadastroPadrao, MacrosDaLista)
{
    // Nothing is defined yet, so each macro expands to 0=0, a condition that is true for each row
    // and leaves the rest of the "and" chain to decide.
    TMacrosSQL macros;
    // The names are written here in mixed case, while FILTRO is defined below in capitals: macro
    // names match without regard to case.
    const QString sql = QStringLiteral("select * from TIPOS where %pesquisa and %ativos and %Filtro and X like '%abc'");
    EXPECT_EQ(macros.Expandir(sql), QStringLiteral("select * from TIPOS where 0=0 and 0=0 and 0=0 and X like '%abc'"));

    // The apostrophe and the semicolon would break the statement if the text were pasted into it;
    // they must show up only in the bound value checked below.
    DefinirMacroPesquisa(macros, QStringLiteral("t.NOME"), QStringLiteral("d'água; drop"));
    // The list is split at the comma and each item gets its own parameter, numbered from 0: "0,1"
    // gives STATUS_0 and STATUS_1.
    DefinirMacroAtivos(macros, QStringLiteral("ATIVO"), QStringLiteral("0,1"));
    macros.Definir(QStringLiteral("FILTRO"), QStringLiteral("T.TAXA > 1"));
    const QString expandido = macros.Expandir(sql);
    // The column keeps the caller's spelling, t.NOME. UPPER on the column goes with the capitals
    // of the bound text, and the doubled backslash is a single one in the SQL.
    EXPECT_EQ(expandido, QStringLiteral("select * from TIPOS where UPPER(t.NOME) like cast(:PESQUISA_TEXTO as "
                                        "varchar(1000)) escape '\\' and ATIVO in (:STATUS_0, :STATUS_1) and "
                                        "T.TAXA > 1 and X like '%abc'"));
    const auto valores = macros.Valores();
    // Capitals must cover accented letters too: d'água becomes D'ÁGUA. The percent signs around
    // the text make it match anywhere in the column.
    EXPECT_EQ(valores.value(QStringLiteral("PESQUISA_TEXTO")).toString(), QStringLiteral("%D'ÁGUA; DROP%"));
    EXPECT_EQ(valores.value(QStringLiteral("STATUS_1")).toInt(), 1);

    // An empty search text takes back the condition defined above, so clearing the search box
    // lists the rows again.
    DefinirMacroPesquisa(macros, QStringLiteral("NOME"), QString());
    EXPECT_EQ(macros.Condicao(QStringLiteral("pesquisa")), QStringLiteral("0=0"));
    // The status list is made of numbers; an item that cannot be read as one is refused with an
    // exception before a condition is built from it.
    EXPECT_THROW(DefinirMacroAtivos(macros, QStringLiteral("ATIVO"), QStringLiteral("1) or (1=1")), EErroConversao);
    // A column name cannot be a bound value and goes into the statement as text, so it has to be
    // checked as an SQL name first.
    EXPECT_THROW(DefinirMacroPesquisa(macros, QStringLiteral("NOME) or (1"), QStringLiteral("x")), ENomeSQLInvalido);
}

TEST(CadastroPadrao, TextosDeAuditoria)
{
    TTextosAuditoria textos;
    // Sets the form's name, which opens each text, and the default wording "o novo registro" used
    // by the creation texts.
    textos.Padroes(QStringLiteral("Tipos"));
    EXPECT_EQ(textos.GravouCriacao(QStringLiteral("15")),
              QStringLiteral("Formulário: Tipos || Gravou a criação do novo registro de identificação: 15"));
    EXPECT_EQ(textos.AntesInserir(), QStringLiteral("Formulário: Tipos || Criar o novo registro"));
    EXPECT_EQ(textos.CancelouCriacao(), QStringLiteral("Formulário: Tipos || Cancelou a criação do novo registro"));
    EXPECT_EQ(textos.Imprimiu(), QStringLiteral("Formulário: Tipos || Imprimiu Tipos"));

    // The phrase carries its article because the texts join it in two ways: "Editar " + "o tipo",
    // and "alteração d" + "o tipo", which reads "do tipo". A phrase without the article would
    // break the second.
    textos.Editar = QStringLiteral("o tipo");
    textos.Campo = QStringLiteral("Nome");
    EXPECT_EQ(textos.AntesEditar(QStringLiteral("3")), QStringLiteral("Formulário: Tipos || Editar o tipo de identificação: 3"))
        << "sem valor, o campo não entra";
    // With a value present, the pair is added after the identification as ", Nome: BETA".
    textos.Valor = QStringLiteral("BETA");
    EXPECT_EQ(textos.GravouAlteracao(QStringLiteral("3")),
              QStringLiteral("Formulário: Tipos || Gravou a alteração do tipo de identificação: 3, Nome: BETA"));
    EXPECT_EQ(textos.CancelouAlteracao(QStringLiteral("3")),
              QStringLiteral("Formulário: Tipos || Cancelou a alteração do tipo de identificação: 3, Nome: BETA"));
}

// A required field: an empty text, a real number 0 and the date 0 count as
// empty; a whole number 0 is a value.
TEST(CadastroPadrao, CamposObrigatorios)
{
    // A data set held in memory, with no statement: its fields are declared first and CriarDados
    // then makes it ready for rows.
    TConjuntoDados dados(QStringLiteral("cdsObrigatorios"));
    const auto campo = [&dados](const char *nome, QMetaType::Type tipo) {
        TCampo c;
        c.Nome = QString::fromLatin1(nome);
        c.Tipo = tipo;
        c.Obrigatorio = true;
        dados.AdicionarCampo(c);
    };
    // The order of these calls fixes the indexes the check answers with: ORDEM 0, NOME 1, TAXA 2,
    // INICIO 3.
    campo("ORDEM", QMetaType::Int);
    campo("NOME", QMetaType::QString);
    campo("TAXA", QMetaType::Double);
    campo("INICIO", QMetaType::QDateTime);
    dados.CriarDados();
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("ORDEM"), 0);
    dados.DefinirValor(QStringLiteral("NOME"), QString());
    // TAXA and INICIO are unset as well, but the answer is the first missing field in field order.
    // ORDEM, at index 0, is passed over because its whole number 0 counts as filled.
    EXPECT_EQ(CampoObrigatorioFaltando(dados), 1);
    dados.DefinirValor(QStringLiteral("NOME"), QStringLiteral("A"));
    dados.DefinirValor(QStringLiteral("TAXA"), 0.0);
    EXPECT_EQ(CampoObrigatorioFaltando(dados), 2);
    EXPECT_TRUE(dados.Valor(QStringLiteral("TAXA")).isNull()) << "o zero vira nulo";
    dados.DefinirValor(QStringLiteral("TAXA"), 0.5);
    // 30/12/1899 at midnight is day zero of the Delphi date count, what an unset date turns into
    // when it is kept as a number.
    dados.DefinirValor(QStringLiteral("INICIO"), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(CampoObrigatorioFaltando(dados), 3);
    dados.DefinirValor(QStringLiteral("INICIO"), QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    // With the four fields filled the answer is -1, which cannot be mistaken for index 0.
    EXPECT_EQ(CampoObrigatorioFaltando(dados), -1);
    EXPECT_EQ(dados.Valor(QStringLiteral("ORDEM")).toInt(), 0);
}

// ---- Two workstations saving the same row

namespace {

// Builds a field with name and type alone; its other settings keep their defaults.
TCampo cadp_Campo(const char *nome, QMetaType::Type tipo)
{
    TCampo campo;
    campo.Nome = QString::fromLatin1(nome);
    campo.Tipo = tipo;
    return campo;
}

} // namespace

// Gives both tests below a fresh pair of tables and a register configured for them, on the server
// the test parameter names.
class CadastroConcorrente : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would go on to use a database that was not prepared.
        if (HasFatalFailure())
            return;
        Info.Codigo_Usuario = 80;
        // The tests lean on two limits of this table: NOME holds 40 characters, and the primary
        // key refuses a second row with the same ID.
        Banco().Executar(QStringLiteral("create table TIPOS (ID integer not null primary key, NOME varchar(40), "
                                        "ORDEM integer, INICIO timestamp)"));
        // Receives one row per changed field of a saved record, which is why the tests count its
        // rows.
        Banco().Executar(QStringLiteral("create table TIPOS_M (CAMPO_CHAVE integer, CAMPO varchar(31), DATA timestamp, "
                                        "USUARIO integer, CONTEUDO_MODIFICADO varchar(255), VALOR_ATUAL varchar(255))"));
        cadastro.NomeTabela = QStringLiteral("TIPOS");
        cadastro.NomeCampoID = QStringLiteral("ID");
        cadastro.TabelaMemoria = QStringLiteral("TIPOS_M");
        cadastro.Auditoria.Padroes(QStringLiteral("Tipos"));
        // Comes last because it takes no arguments: the table names must already be set in the
        // register and the tables created.
        cadastro.VerificarMemoria();
    }

    // The row as the edit window reads it; the start date is kept as a
    // date over its timestamp column.
    void AbrirEdicao(TConjuntoDados &dados)
    {
        dados.DefinirSQL(QStringLiteral("select * from TIPOS where ID = :id"));
        dados.DefinirParametro(QStringLiteral("id"), 1);
        dados.AdicionarCampo(cadp_Campo("ID", QMetaType::Int));
        dados.AdicionarCampo(cadp_Campo("NOME", QMetaType::QString));
        dados.AdicionarCampo(cadp_Campo("ORDEM", QMetaType::Int));
        dados.AdicionarCampo(cadp_Campo("INICIO", QMetaType::QDate));
        dados.Abrir();
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    TCadastroPadrao cadastro;
};

// The other workstation saves (committed) after this clerk began the edit
// and before this clerk saves. A change to a field this clerk also wrote,
// or a deleted row, stops the save with nothing of it stored and the data
// set still in edit; a change to another field, or none, lets it through.
TEST_P(CadastroConcorrente, GravacaoConfereOQueOutroGravouAntes)
{
    const QString alterado =
        QStringLiteral("O registro foi alterado por outro usuário. Feche-o e abra-o novamente para ver os dados atuais.");
    const QString excluido = QStringLiteral("O registro foi excluído por outro usuário.");
    struct Caso
    {
        const char *nome;
        QString outro;      // what the other workstation runs
        QString mensagem;   // empty: the save goes through
        QString guardado;   // the stored name afterwards
        int ordem;          // the stored order afterwards
    };
    // "mesmo valor" is refused although both clerks want MEU: the stored name is compared with
    // ALFA, as read when the edit began, not with what is being saved. In "outro campo" the 9
    // survives, so the save writes only the fields this clerk changed. After the deletion no row
    // is found, and the reads below give an empty text and 0.
    const Caso casos[] = {
        {"ninguém mexeu", QString(), QString(), QStringLiteral("MEU"), 2},
        {"outro campo", QStringLiteral("update TIPOS set ORDEM = 9 where ID = 1"), QString(), QStringLiteral("MEU"), 9},
        {"mesmo campo", QStringLiteral("update TIPOS set NOME = 'OUTRO' where ID = 1"), alterado,
         QStringLiteral("OUTRO"), 2},
        {"mesmo valor", QStringLiteral("update TIPOS set NOME = 'MEU' where ID = 1"), alterado, QStringLiteral("MEU"), 2},
        {"excluído", QStringLiteral("delete from TIPOS where ID = 1"), excluido, QString(), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The three tables are emptied for each case, so the counts at the end are those of this
        // case's save alone.
        Banco().Executar(QStringLiteral("delete from TIPOS"));
        Banco().Executar(QStringLiteral("delete from TIPOS_M"));
        Banco().Executar(QStringLiteral("delete from UVE_AUDITORIA"));
        Banco().Executar(QStringLiteral("insert into TIPOS values (1, 'ALFA', 2, '2024-05-02 00:00:00')"));

        TConjuntoDados dados(QStringLiteral("cdsTipos"));
        AbrirEdicao(dados);
        // The edit starts before the other workstation writes, so the data set holds ALFA as the
        // value it began from.
        dados.Editar();
        if (!c.outro.isEmpty()) {
            // A second connection with its own name plays the other workstation. It lives only in
            // this block and is gone before the clerk saves.
            TConexaoThread outra(QStringLiteral("kolt_teste_outra_estacao"));
            ExecutarTexto(outra.Conexao(), c.outro);
        }
        // Two fields are changed, NOME and INICIO, hence the two rows expected in TIPOS_M after a
        // save that goes through.
        dados.DefinirValor(QStringLiteral("NOME"), QStringLiteral("MEU"));
        dados.DefinirValor(QStringLiteral("INICIO"), QDate(2024, 6, 1));

        QString mensagem;
        // Only the outdated-record exception is caught; another one leaves the test and fails it
        // instead of passing for a refusal.
        try {
            cadastro.Gravar(dados, opEditar);
        } catch (const ERegistroDesatualizado &erro) {
            mensagem = erro.Mensagem();
        }
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TIPOS where ID = 1")).toString(), c.guardado);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select ORDEM from TIPOS where ID = 1")).toInt(), c.ordem);
        const bool gravou = c.mensagem.isEmpty();
        // The field history and the audit line share the fate of the row: 2 and 1 when it is
        // saved, none when it is refused.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from TIPOS_M")), gravou ? 2 : 0);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA")), gravou ? 1 : 0);
        EXPECT_EQ(dados.Estado(), gravou ? TEstadoDados::Navegacao : TEstadoDados::Edicao);
    }
}

// The record cycle saving through the row writer: a name longer than the
// column and a key already in use are refused by the server; the record
// stays in edit with what was typed and nothing is stored; corrected, the
// same record saves.
TEST_P(CadastroConcorrente, CicloComGravacaoRecusadaFicaEmEdicao)
{
    Banco().Executar(QStringLiteral("insert into TIPOS values (1, 'ALFA', 2, '2024-05-02 00:00:00')"));
    TConjuntoDados dados(QStringLiteral("cdsTipos"));
    AbrirEdicao(dados);
    TCicloCadastro ciclo;
    // The cycle takes its saving from the register and the data set; the test supplies only the
    // steps that begin an insert or an edit.
    ciclo.GravarCom(cadastro, dados);
    ciclo.Passos.Inserir = [&dados] { dados.Adicionar(); };
    ciclo.Passos.Editar = [&dados] { dados.Editar(); };
    // Novo needs the right and Editar also needs a row in the list; without these two lines the
    // cycle would refuse to start.
    ciclo.DefinirGerencia(true);
    ciclo.DefinirListaVazia(false);
    // Reads the name from the server and not from the data set, so unsaved typing cannot pass for
    // stored data.
    const auto guardado = [this](int id) {
        return Banco().Valor(QStringLiteral("select NOME from TIPOS where ID = %1").arg(id)).toString();
    };

    struct Caso
    {
        const char *nome;
        bool novo;
        QString digitado;
        int idCorrigido;
        QString nomeCorrigido;
    };
    // 41 letters are one more than the column holds. The order of the cases matters: the first
    // leaves one row, as the count of 1 below expects, while the second ends with two, so a case
    // added after it would need another count.
    const Caso casos[] = {
        {"nome maior que a coluna", false, QString(41, u'X'), 1, QStringLiteral("BETA")},
        {"chave repetida", true, QStringLiteral("GAMA"), 2, QStringLiteral("GAMA")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString antes = guardado(1);
        ASSERT_TRUE(c.novo ? ciclo.Novo() : ciclo.Editar());
        // In the edit this repeats the row's own key and changes nothing; in the insert it is the
        // key already taken.
        dados.DefinirValor(QStringLiteral("ID"), 1);
        dados.DefinirValor(QStringLiteral("NOME"), c.digitado);

        EXPECT_THROW(ciclo.Salvar(), EBancoDados);
        // The cycle and the data set keep separate states and both must still be open, or the
        // window would show one thing and the data set another.
        EXPECT_EQ(ciclo.Estado(), c.novo ? TEstadoCadastro::Inserindo : TEstadoCadastro::Editando);
        EXPECT_EQ(dados.Estado(), c.novo ? TEstadoDados::Insercao : TEstadoDados::Edicao);
        EXPECT_EQ(dados.Valor(QStringLiteral("NOME")).toString(), c.digitado);
        EXPECT_EQ(guardado(1), antes);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from TIPOS")), 1);

        // No new edit is begun here: the correction goes into the record still open, and the
        // second Salvar must work from there.
        dados.DefinirValor(QStringLiteral("ID"), c.idCorrigido);
        dados.DefinirValor(QStringLiteral("NOME"), c.nomeCorrigido);
        EXPECT_TRUE(ciclo.Salvar());
        EXPECT_EQ(guardado(c.idCorrigido), c.nomeCorrigido);
        EXPECT_TRUE(ciclo.Navegando());
        EXPECT_EQ(dados.Estado(), TEstadoDados::Navegacao);
    }
}

// Runs both TEST_P bodies once for each server the test setup returns, with the server's name in
// the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, CadastroConcorrente, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
