// The change memory: its two writers over real companion tables, the
// viewer's history with coded contents rendered through the dictionary,
// and the registration window's memory button opening the viewer.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Excecoes.h"
#include "F_MemVisualizador.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "MemoriaRegistro.h"
#include "ServicosDicionario.h"
#include "frmPadraoCadastro.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The fields are plain texts so that a whole row can be compared and printed at once. Acao stays a
// null text for tables that have no ACAO column.
struct TLinhaMemoriaLida
{
    QString Campo;
    QString Anterior;
    QString Atual;
    QString Acao;
};

// EXPECT_EQ on vectors of rows needs this operator. QString takes a null and an empty text as
// equal, so a database null passes where the test expects an empty content.
bool operator==(const TLinhaMemoriaLida &a, const TLinhaMemoriaLida &b)
{
    return a.Campo == b.Campo && a.Anterior == b.Anterior && a.Atual == b.Atual && a.Acao == b.Acao;
}

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// the struct; without it a failed comparison would print the raw bytes of the row.
void PrintTo(const TLinhaMemoriaLida &l, std::ostream *os)
{
    *os << "{" << l.Campo.toStdString() << ", '" << l.Anterior.toStdString() << "' -> '" << l.Atual.toStdString()
        << "', " << l.Acao.toStdString() << "}";
}

// The rows of a companion table for one key, in field order.
std::vector<TLinhaMemoriaLida> memt_Linhas(const QString &tabela, const QVariant &chave, bool comAcao)
{
    std::vector<TLinhaMemoriaLida> linhas;
    TConsulta consulta(AliasPadrao);
    // ACAO joins the column list only on request, because a table without that column would refuse
    // the whole query. The table name cannot be a bound parameter and is written into the text,
    // while the key is bound.
    consulta.Preparar(QStringLiteral("select CAMPO, CONTEUDO_MODIFICADO, VALOR_ATUAL%1 from %2 "
                                     "where CAMPO_CHAVE = :K order by CAMPO, DATA")
                          .arg(comAcao ? QStringLiteral(", ACAO") : QString(), tabela));
    consulta.Vincular(QStringLiteral("K"), chave);
    consulta.Executar();
    while (consulta.Proximo())
        linhas.push_back({consulta.Valor(0).toString(), consulta.Valor(1).toString(), consulta.Valor(2).toString(),
                          comAcao ? consulta.Valor(3).toString() : QString()});
    return linhas;
}

// Gives the single value of a counting query as a number; a null or a text that is no number would
// come out as 0.
int memt_Contar(const QString &sql)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    return consulta.ValorUnico().toInt();
}

} // namespace

// The tests run once for each server in ServidoresDeTeste(), each from the FICHAS register and the
// dictionary rows that SetUp makes.
class Memoria : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The writers are given no user by their callers: they take it from Info. The rows of
        // these tests must therefore carry 81, which the history later turns into the name JOANA.
        Info.Codigo_Usuario = 81;
        CriarUsuarioTeste(81, QStringLiteral("JOANA"));
        // A register described by the dictionary: a name, a coded situation
        // (descriptive table 77) and a district from an outside table.
        Banco().Executar(QStringLiteral("create table FICHAS (ID integer not null primary key, NOME varchar(40), "
                                        "SITUACAO integer, BAIRRO varchar(10))"));
        Banco().Executar(QStringLiteral("create table BAIRROS_T (SIGLA varchar(10), NOME varchar(40))"));
        Banco().Executar(QStringLiteral("insert into BAIRROS_T values ('CEN', 'Centro')"));
        Banco().Executar(QStringLiteral("insert into FICHAS values (7, 'ANA', 1, 'CEN')"));
        Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) "
                                        "values (77, '1', 'Regular', 'S')"));
        // The last argument holds three ready SQL values, for ASSOCIA_TABELA, TABELA_EXTERNA and
        // TE_PARAMETROS. The number before it chooses how a content is rendered: 0 as stored, 1
        // through a descriptive table, 2 through an outside table.
        Dicionario(QStringLiteral("NOME"), QStringLiteral("Nome do Titular"), 0, QStringLiteral("null, null, null"));
        Dicionario(QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 1, QStringLiteral("'77', null, null"));
        // SIGLA is the column matched with the stored code and NOME the one shown, so CEN is
        // rendered as Centro.
        Dicionario(QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 2,
                   QStringLiteral("null, 'BAIRROS_T', 'SIGLA;NOME;\"0\"=\"0\"'"));
    }
    void TearDown() override
    {
        // The registration belongs to the whole process, not to the fixture, so the viewer that
        // one test registers must not stay for the tests after it.
        TFabrica<IVisualizadorMemoria>::Remover();
        TesteBanco::TearDown();
    }

    // The table goes in as Fichas while the tests ask for FICHAS_M, which makes the spelling in
    // the dictionary visible in the results. The texts are placed between quotes as they come, so
    // a name or caption given here must hold no quote of its own; the last argument must bring its
    // quotes with it.
    void Dicionario(const QString &campo, const QString &descricao, int tipoDado, const QString &associaExternaParam)
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                        "TIPO_DADO, TAMANHO, DECIMAIS, ASSOCIA_TABELA, TABELA_EXTERNA, TE_PARAMETROS) "
                                        "values ('Fichas', '%1', '%2', 'C', %3, 40, 0, %4)")
                             .arg(campo, descricao)
                             .arg(tipoDado)
                             .arg(associaExternaParam));
    }

    // Collects the messages shown during a test, so that they can be counted and read instead of
    // waiting for a click.
    TDialogosTeste dialogos;
};

// Contents that differ only in outer blanks are no change; letter case is.
// The action, quote and all, is stored as typed, and a text longer than
// the column is cut to it instead of failing the save.
TEST_P(Memoria, AdicionarMemoriaGravaSoOQueMudou)
{
    // This table is made by hand because the one AddMemoria makes has no ACAO column.
    Banco().Executar(QStringLiteral("create table EXEC_M (CAMPO_CHAVE integer not null, CAMPO char(31) not null, "
                                    "DATA timestamp not null, USUARIO integer not null, CONTEUDO_MODIFICADO char(255), "
                                    "VALOR_ATUAL char(255), ACAO varchar(40))"));
    // 300 characters against columns of 255, so 45 must be cut.
    const QString longo = QString(300, u'x');
    struct Caso {
        const char *nome;
        QString campo, anterior, atual, acao;
        bool grava;
    };
    const Caso casos[] = {
        {"brancos de fora", QStringLiteral("A1"), QStringLiteral(" abc"), QStringLiteral("abc  "), QString(), false},
        {"maiúsculas", QStringLiteral("A2"), QStringLiteral("abc"), QStringLiteral("ABC"), QString(), true},
        {"ação com aspa", QStringLiteral("A3"), QString(), QStringLiteral("1"), QStringLiteral("Quitação d'Execução"), true},
        {"texto longo", QStringLiteral("A4"), QStringLiteral("a"), longo, QString(), true},
    };
    // The writer takes the current content before the previous one, the reverse of their order in
    // the struct. Swapping the two would still compile, since both are texts.
    for (const Caso &c : casos)
        TF_Mem::AdicionarMemoria(QStringLiteral("EXEC_M"), 5, c.acao, c.atual, c.anterior, c.campo);
    // Four calls leave three rows: A1 is missing because both of its sides come to abc without the
    // outer blanks. The rows stand in the order of CAMPO, as memt_Linhas reads them.
    const std::vector<TLinhaMemoriaLida> esperado{
        {QStringLiteral("A2"), QStringLiteral("abc"), QStringLiteral("ABC"), QString()},
        {QStringLiteral("A3"), QString(), QStringLiteral("1"), QStringLiteral("Quitação d'Execução")},
        {QStringLiteral("A4"), QStringLiteral("a"), longo.left(255), QString()}};
    EXPECT_EQ(memt_Linhas(QStringLiteral("EXEC_M"), 5, true), esperado);
    EXPECT_EQ(memt_Contar(QStringLiteral("select count(*) from EXEC_M where USUARIO = 81")), 3);

    // A companion table without ACAO refuses an action: the caller hears it.
    TF_Mem::AddMemoria(nullptr, nullptr, 0, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("X"), 5,
                       QStringLiteral("SEM_ACAO_M"));
    // The call above has already made SEM_ACAO_M, so the error comes from the missing column and
    // not from a missing table. An empty action is accepted by such a table, as the history test
    // shows.
    EXPECT_THROW(TF_Mem::AdicionarMemoria(QStringLiteral("SEM_ACAO_M"), 5, QStringLiteral("Cancelamento"),
                                          QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("X")),
                 EBancoDados);
}

// AddMemoria makes a missing companion table; with a snapshot it records
// every field that differs (null to a value with an empty previous
// content, a field that stayed null not at all), all with one time.
TEST_P(Memoria, AddMemoriaCriaTabelaEGravaCamposAlterados)
{
    // With the district null in the table and in the first snapshot, the test covers a field that
    // is null on both sides.
    Banco().Executar(QStringLiteral("update FICHAS set BAIRRO = null"));
    TConjuntoDados ficha(QStringLiteral("Fichas"));
    // The snapshot is matched with the fields by position, so the columns here and the values in
    // antes must keep the same order.
    ficha.DefinirSQL(QStringLiteral("select ID, NOME, SITUACAO, BAIRRO from FICHAS where ID = 7"));
    ficha.Abrir();
    // Against the row 7, ANA, 1, null only the third value differs: the situation goes from null
    // to 1 and gives the single row expected below.
    const QVariantList antes{7, QStringLiteral("ANA"), QVariant(), QVariant()};
    // Proves that the table comes from the next call and was not left there by the setup.
    ASSERT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("FICHAS_M")));
    TF_Mem::AddMemoria(&ficha, &antes, 0, QString(), QString(), QString(), 7, QStringLiteral("FICHAS_M"));
    EXPECT_EQ(memt_Linhas(QStringLiteral("FICHAS_M"), 7, false),
              std::vector<TLinhaMemoriaLida>({{QStringLiteral("SITUACAO"), QString(), QStringLiteral("1"), QString()}}));

    // The save runs before the second AddMemoria because the current contents are read from the
    // dataset, while the snapshot still holds those from before the edit.
    ficha.Editar();
    ficha.DefinirValor(QStringLiteral("NOME"), QStringLiteral("BIA"));
    ficha.DefinirValor(QStringLiteral("BAIRRO"), QStringLiteral("CEN"));
    ficha.Gravar();
    // Two fields differ now, NOME from ANA to BIA and BAIRRO from null to CEN.
    const QVariantList antes2{7, QStringLiteral("ANA"), 1, QVariant()};
    TF_Mem::AddMemoria(&ficha, &antes2, 0, QString(), QString(), QString(), 7, QStringLiteral("FICHAS_M"));
    // SITUACAO is left out because it was written by the earlier call, with a time of its own. The
    // two rows that remain must share one time, since the viewer orders the saves by it.
    EXPECT_EQ(memt_Contar(QStringLiteral("select count(distinct DATA) from FICHAS_M where CAMPO <> 'SITUACAO'")), 1)
        << "uma gravação, um momento";
    // Without a snapshot: the given field, unconditionally.
    TF_Mem::AddMemoria(&ficha, nullptr, 0, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("NOTA"), 7,
                       QStringLiteral("FICHAS_M"));
    // One row from the first snapshot, two from the second and one for NOTA, written although both
    // of its contents are x.
    EXPECT_EQ(memt_Contar(QStringLiteral("select count(*) from FICHAS_M")), 4);
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("FICHAS_M"), QStringLiteral("ACAO")));
}

// The viewer's history: newest save first, then by field; the action
// "Alteração Cadastral" where the table has none; the dictionary's captions;
// coded contents rendered, a code without description as "Não havia
// valor", a field outside the dictionary as stored, and a stored text with
// a quote looked up without a database error.
TEST_P(Memoria, HistoricoRenderizaPeloDicionario)
{
    // AddMemoria comes first because it also makes FICHAS_M, which the later calls then find. The
    // previous code 2 has no description in table 77.
    TF_Mem::AddMemoria(nullptr, nullptr, 0, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("SITUACAO"), 7,
                       QStringLiteral("FICHAS_M"));
    // A full minute ahead of the server's clock, so the next rows sort before the first however
    // fast the test runs. They share this one time, which leaves the field name to decide their
    // order.
    const QDateTime depois = ServerNow().addSecs(60);
    TF_Mem::AdicionarMemoria(QStringLiteral("FICHAS_M"), 7, QString(), QStringLiteral("CEN"), QStringLiteral("O'B"),
                             QStringLiteral("BAIRRO"), depois);
    TF_Mem::AdicionarMemoria(QStringLiteral("FICHAS_M"), 7, QString(), QStringLiteral("BIA"), QStringLiteral("ANA"),
                             QStringLiteral("NOME"), depois);
    TF_Mem::AdicionarMemoria(QStringLiteral("FICHAS_M"), 7, QString(), QStringLiteral("b"), QStringLiteral("a"),
                             QStringLiteral("NOTA"), depois);
    // A row of another record, key 8: five rows are stored and only four may be listed.
    TF_Mem::AdicionarMemoria(QStringLiteral("FICHAS_M"), 8, QString(), QStringLiteral("b"), QStringLiteral("a"),
                             QStringLiteral("NOME"), depois);

    TPedidoMemoria pedido;
    pedido.Tabela = QStringLiteral("FICHAS_M");
    pedido.NomeCampoChave = QStringLiteral("ID");
    pedido.CampoChave = 7;
    THistoricoMemoria historico(pedido);
    const QList<TLinhaHistorico> linhas = historico.Carregar();
    // The dictionary's table is found from the name of the memory table, FICHAS_M, and comes back
    // in the spelling the dictionary holds.
    EXPECT_EQ(historico.TabelaDicionario(), QStringLiteral("Fichas"));
    struct Esperada {
        const char *campo, *descricao, *anterior, *atual;
    };
    // O'B is in no row of BAIRROS_T and 2 in none of table 77, so both come out as Não havia
    // valor, while CEN and 1 find their descriptions. NOTA has no dictionary row and keeps its own
    // name as its description.
    const Esperada esperadas[] = {
        {"BAIRRO", "Bairro", "Não havia valor", "Centro"},
        {"NOME", "Nome do Titular", "ANA", "BIA"},
        {"NOTA", "NOTA", "a", "b"},
        {"SITUACAO", "Situação", "Não havia valor", "Regular"},
    };
    // An ASSERT, because the loop below reads four positions and must not run over a shorter list.
    ASSERT_EQ(linhas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(esperadas[i].campo);
        EXPECT_EQ(linhas.at(i).Campo, QString::fromUtf8(esperadas[i].campo));
        EXPECT_EQ(linhas.at(i).DescCampo, QString::fromUtf8(esperadas[i].descricao));
        EXPECT_EQ(linhas.at(i).Desc_Cont_Mod, QString::fromUtf8(esperadas[i].anterior));
        EXPECT_EQ(linhas.at(i).Desc_Valor_Atual, QString::fromUtf8(esperadas[i].atual));
        EXPECT_EQ(linhas.at(i).Acao, QStringLiteral("Alteração Cadastral"));
        EXPECT_EQ(linhas.at(i).Usuario, QStringLiteral("JOANA"));
    }
    // The first line comes from the later save and the last from the earlier one, so the order is
    // by time before it is by field.
    EXPECT_GT(linhas.at(0).Data, linhas.at(3).Data);
}

// A descriptive table's key is text: a key of letters is rendered by its
// description as a key of digits is.
TEST_P(Memoria, ChaveDescritivaDeLetras)
{
    Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) "
                                    "values (77, 'SUSP', 'Suspensa', 'S')"));
    // One change from a key of digits to a key of letters passes both kinds through the same
    // lookup.
    TF_Mem::AddMemoria(nullptr, nullptr, 0, QStringLiteral("SUSP"), QStringLiteral("1"), QStringLiteral("SITUACAO"), 7,
                       QStringLiteral("FICHAS_M"));
    TPedidoMemoria pedido;
    pedido.Tabela = QStringLiteral("FICHAS_M");
    pedido.NomeCampoChave = QStringLiteral("ID");
    pedido.CampoChave = 7;
    const QList<TLinhaHistorico> linhas = THistoricoMemoria(pedido).Carregar();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.at(0).Desc_Cont_Mod, QStringLiteral("Regular"));
    EXPECT_EQ(linhas.at(0).Desc_Valor_Atual, QStringLiteral("Suspensa"));
}

// A table that names its actions shows them, with the field's name as its
// description; the print's title and audit text follow the caller's screen.
TEST_P(Memoria, TabelaComAcaoEImpressao)
{
    Banco().Executar(QStringLiteral("create table FICHAS_M (CAMPO_CHAVE integer not null, CAMPO char(31) not null, "
                                    "DATA timestamp not null, USUARIO integer not null, CONTEUDO_MODIFICADO char(255), "
                                    "VALOR_ATUAL char(255), ACAO varchar(40))"));
    // The previous content 3 has no description in table 77; only the current 1, which has one, is
    // checked below.
    TF_Mem::AdicionarMemoria(QStringLiteral("FICHAS_M"), 7, QStringLiteral("Reabertura de Processo de Execução"),
                             QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("SITUACAO"));
    struct Caso {
        const char *nome;
        QString tela, insc, titulo, auditoria;
    };
    // Without a screen the title is the bare heading and there is no audit text. Execucao puts a
    // label before the number 123, while Divida uses the text Funcionário 4 as it is given.
    const Caso casos[] = {
        {"sem tela", QString(), QString(), QStringLiteral("Dados de Alteração Cadastrado"), QString()},
        {"execução", QStringLiteral("Execucao"), QStringLiteral("123"),
         QStringLiteral("Dados de Alteração Cadastrado\nInscrição: 123"),
         QStringLiteral("Imprimiu Memória do Registro Corrente de Processo nº 9/2024 |Inscr. Origem: 123 "
                        "(Processo de Execução)")},
        {"dívida", QStringLiteral("Divida"), QStringLiteral("Funcionário 4"),
         QStringLiteral("Dados de Alteração Cadastrado\nFuncionário 4"),
         QStringLiteral("Imprimiu Memória da Dívida 9/2024 |Inscr. Origem: Funcionário 4 (Cadastro de Dívida Ativa)")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The request is filled by position, so the values must follow the order in which
        // TPedidoMemoria declares its fields.
        TPedidoMemoria pedido{QStringLiteral("FICHAS_M"), QStringLiteral("ID"), 7, 0, QStringLiteral("KOLT_GERE_PROEX"),
                              c.tela, QStringLiteral("9/2024"), c.insc};
        // The window is never shown: its rows, title and audit text must be ready once it is
        // constructed.
        TF_MemVisualizador janela(pedido);
        EXPECT_EQ(janela.TituloImpressao(), c.titulo);
        EXPECT_EQ(janela.TextoAuditoriaImpressao(), c.auditoria);
        TConjuntoDados &dados = *janela.Dados();
        ASSERT_EQ(dados.Quantidade(), 1);
        EXPECT_EQ(dados.Valor(QStringLiteral("Acao")).toString(), QStringLiteral("Reabertura de Processo de Execução"));
        // The dictionary calls this field Situação, but a table with actions keeps the bare field
        // name. The value is still rendered through the dictionary, as the next check shows.
        EXPECT_EQ(dados.Valor(QStringLiteral("DescCampo")).toString(), QStringLiteral("SITUACAO"));
        EXPECT_EQ(dados.Valor(QStringLiteral("Desc_Valor_Atual")).toString(), QStringLiteral("Regular"));
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, Memoria, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

namespace {

// The smallest register: a name, with its memory table.
class TfrmNomes : public TfrmPadraoCadastro
{
public:
    // Owned by its parent tsDetalhes, so the window must not delete it.
    QLineEdit *edNome = nullptr;

    // The names, queries and fields are set first and FormCreate runs last, when the edit control
    // is already tied to its field.
    TfrmNomes() : TfrmPadraoCadastro(QStringLiteral("Nomes"))
    {
        NomeTabela = QStringLiteral("NOMES");
        NomeCampoID = QStringLiteral("ID");
        NomeGeradorID = QStringLiteral("NOMES_G01");
        NomeCampoPesquisa = QStringLiteral("n.NOME");
        ChaveAcesso = QStringLiteral("KOLT_GERE_TABEL");
        TabelaMemoria = QStringLiteral("NOMES_M");
        // The alias n must agree with NomeCampoPesquisa, which is n.NOME; the mark %pesquisa is
        // left for the base window to replace before the query can run.
        quPadrao->DefinirSQL(QStringLiteral("select n.ID, n.NOME from NOMES n where %pesquisa order by n.NOME"));
        quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Código")));
        quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
        quPadraoEdicao->DefinirSQL(QStringLiteral("select * from NOMES where ID = :id"));
        quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Código")));
        quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
        auto *detalhes = new QFormLayout(tsDetalhes);
        edNome = new QLineEdit(tsDetalhes);
        detalhes->addRow(QStringLiteral("Nome:"), edNome);
        LigarCampo(edNome, QStringLiteral("NOME"));
        FormCreate();
    }
};

} // namespace

// A fixture of its own, because the window test also needs a folder for Info.Caminho.
class MemoriaCadastro : public Memoria
{
protected:
    void SetUp() override
    {
        Memoria::SetUp();
        pasta = PastaTemporariaTeste(QStringLiteral("memoria"));
        // The path ends in a slash, so a file name can be joined to it directly.
        Info.Caminho = pasta->path() + QLatin1Char('/');
    }
    // The folder is deleted when this object goes, so it is held here for the length of the test
    // and not as a local of SetUp.
    std::unique_ptr<QTemporaryDir> pasta;
};

// A register saved twice shows both saves in the viewer, opened by the
// window's memory button; a register without its table hears so.
TEST_P(MemoriaCadastro, BotaoMemoriaAbreVisualizador)
{
    ASSERT_TRUE(TemQApplication());
    // The same key as the window's ChaveAcesso, given to the user that SetUp put in Info.
    ConcederChavesTeste(81, {QStringLiteral("KOLT_GERE_TABEL")});
    Banco().Executar(QStringLiteral("create table NOMES (ID integer not null primary key, NOME varchar(40))"));
    Banco().Executar(QStringLiteral("create table NOMES_M (CAMPO_CHAVE integer, CAMPO varchar(31), DATA timestamp, "
                                    "USUARIO integer, CONTEUDO_MODIFICADO varchar(255), VALOR_ATUAL varchar(255))"));
    Banco().Executar(QStringLiteral("insert into NOMES values (1, 'ANA')"));
    // The memory button reaches the viewer through this factory, so the registration must come
    // before the click; TearDown removes it.
    TFabrica<IVisualizadorMemoria>::RegistrarChamada(&TF_MemVisualizador::Exibir);
    TfrmNomes janela;
    janela.show();
    for (const QString &nome : {QStringLiteral("BIA"), QStringLiteral("CIDA")}) {
        janela.btEditarClick();
        janela.edNome->setText(nome);
        // QLineEdit sends textEdited only for typing, not for setText, so the test sends it by
        // hand as if the clerk had typed the name.
        emit janela.edNome->textEdited(nome);
        ASSERT_TRUE(janela.btSalvarClick());
    }
    QStringList vistos;
    // The handler is set before the click because the viewer is modal: the click returns only once
    // the window has closed. It can fill vistos by reference, since both live in this function.
    QuandoAbrir<TF_MemVisualizador>([&vistos](TF_MemVisualizador *visor) {
        TConjuntoDados &dados = *visor->Dados();
        for (int i = 0; i < dados.Quantidade(); ++i) {
            // Valor reads the current row, so the cursor has to be moved before the two contents
            // are taken.
            dados.IrPara(i);
            vistos.append(dados.Valor(QStringLiteral("Desc_Cont_Mod")).toString() + QStringLiteral(">") +
                          dados.Valor(QStringLiteral("Desc_Valor_Atual")).toString());
        }
        visor->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_MemVisualizador.png")));
        // Closing the viewer ends its modal loop; without this the click below would never return.
        visor->findChild<QPushButton *>(QStringLiteral("btnFechar"))->click();
    });
    janela.btMemoria->click();
    // The saves went from ANA to BIA and then from BIA to CIDA, and the newest is listed first.
    EXPECT_EQ(vistos, QStringList({QStringLiteral("BIA>CIDA"), QStringLiteral("ANA>BIA")}));

    Banco().Executar(QStringLiteral("drop table NOMES_M"));
    // Called directly, the refusal reaches the caller as an exception; the click further down
    // shows the same text as a message.
    const auto recusa = Lancado<ERecusa>([] {
        TF_Mem::Executa(QStringLiteral("NOMES_M"), QStringLiteral("ID"), 1, 0, QString(), QString(), QString(), QString());
    });
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Tabela de Memória não encontrada !"));
    // The window's button shows it through its boundary.
    dialogos.mensagens.clear();
    janela.btMemoria->click();
    // The list was emptied just before the click, so the one message counted here is the button's
    // own.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Tabela de Memória não encontrada !"));
    EXPECT_TRUE(dialogos.mensagens[0].titulo.isEmpty());
}

// GoogleTest does not pass an instantiation on to a derived fixture, so this one needs its own
// list of servers.
INSTANTIATE_TEST_SUITE_P(Servidores, MemoriaCadastro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
