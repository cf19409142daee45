// The data set of the windows and the helpers over it: refreshing back to
// the same row, opening a window's data sets by tag (masters first, a
// failing one reported), master/detail, copying rows and field definitions
// into in-memory data sets, the loop with a progress control, and what a
// grid sees of the model.

#include "AvisosModeloTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesDataSet.h"

#include <QAbstractItemModelTester>
#include <QObject>
#include <QRegularExpression>

#include <functional>
#include <stdexcept>

namespace {

// ---- Doubles and small helpers

class TProgressoTeste : public IControleProgresso
{
public:
    // Starts at -1, a value no test passes as a maximum, so a run in which InitProgress is not
    // called can't look like one with a maximum of 0.
    int maximo = -1;
    QString texto;
    bool tempos = false;
    // Counts calls only and drops the text. DefaultWhile makes one such call for each row whose
    // callback returns true, so this is not the number of rows visited.
    int passos = 0;
    int finais = 0;

    void InitProgress(int m, const QString &t, bool mostrarTempos) override
    {
        maximo = m;
        texto = t;
        tempos = mostrarTempos;
    }
    void UpdateProgress(const QString &) override { ++passos; }
    void EndProgress() override { ++finais; }
};

// Counts what a view and a detail would be told.
struct TSinaisConjunto
{
    // The counters only go up. A test that counts over several steps keeps the value from before
    // and compares the difference.
    int resets = 0;
    int inseridas = 0;
    int alteradas = 0;
    int registroMudou = 0;

    // Counting begins here, so a test that builds this after Abrir leaves the opening out. The
    // lambdas hold `this` and the connections last as long as the data set, so the object must
    // stay where it is while the data set can still emit.
    explicit TSinaisConjunto(TConjuntoDados &c)
    {
        QObject::connect(&c, &QAbstractItemModel::modelReset, &c, [this] { ++resets; });
        QObject::connect(&c, &QAbstractItemModel::rowsInserted, &c, [this] { ++inseridas; });
        QObject::connect(&c, &QAbstractItemModel::dataChanged, &c, [this] { ++alteradas; });
        QObject::connect(&c, &TConjuntoDados::RegistroMudou, &c, [this] { ++registroMudou; });
    }
};

// An empty label is a valid case: the header of such a column falls back to the field's name.
// Whatever else a test needs, such as Obrigatorio or SomenteLeitura, it sets on the returned copy
// before adding the field.
TCampo CampoConj(const QString &nome, QMetaType::Type tipo, const QString &rotulo = QString())
{
    TCampo campo;
    campo.Nome = nome;
    campo.Tipo = tipo;
    campo.Rotulo = rotulo;
    return campo;
}

// An in-memory data set ID (integer), NOME (text), open with the given rows.
void PreencherMemoria(TConjuntoDados &conjunto, int linhas)
{
    // The fields must be there before CriarDados, which throws on a data set that has none.
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("ID"), QMetaType::Int));
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("NOME"), QMetaType::QString));
    conjunto.CriarDados();
    // IDs start at 1 and row positions at 0, so the row with ID n is at position n - 1. Each
    // Adicionar puts its row at the end, which leaves the last row current; callers that need
    // another one move there themselves.
    for (int i = 1; i <= linhas; ++i) {
        conjunto.Adicionar();
        conjunto.DefinirValor(QStringLiteral("ID"), i);
        conjunto.DefinirValor(QStringLiteral("NOME"), QStringLiteral("n%1").arg(i));
        conjunto.Gravar();
    }
}

// ---- Database fixture: T_CONJ with five rows, IDs 1 to 5

class ConjuntoDados : public TesteBanco
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp only returns from that function. Without the check
        // that follows, the table would be created and filled on a connection that may not be
        // there.
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        // NOME has no "not null", because several tests put a null there and look at how it is
        // read, copied and shown.
        Banco().Executar(QStringLiteral(
            "create table T_CONJ (ID integer not null primary key, ANO integer, NOME varchar(40),"
            " VALOR double precision)"));
        const QStringList nomes = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três"),
                                   QStringLiteral("quatro"), QStringLiteral("cinco")};
        // ANO alternates between 2023 for odd IDs and 2022 for even ones, and VALOR is ID * 1.5.
        // Row 4 is therefore (4, 2022, "quatro", 6.0), which the tests below rely on.
        for (int i = 1; i <= 5; ++i)
            Inserir(i, 2022 + i % 2, nomes.at(i - 1), i * 1.5);
    }

    // The values go in as bound parameters, not as part of the SQL text, so a name with quotes,
    // accents or a null needs no escaping. It writes straight to the table: a data set that is
    // already open doesn't see the row until it reads again.
    void Inserir(int id, int ano, const QVariant &nome, double valor)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into T_CONJ (ID, ANO, NOME, VALOR) values (:ID, :ANO, :NOME, :VALOR)"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Vincular(QStringLiteral("ANO"), ano);
        consulta.Vincular(QStringLiteral("NOME"), nome);
        consulta.Vincular(QStringLiteral("VALOR"), valor);
        consulta.Executar();
    }
};

TEST_P(ConjuntoDados, RefreshVoltaAoMesmoRegistroOuAoPrimeiro)
{
    struct Caso {
        const char *nome;
        // With key fields, the row is found again by those alone, even if other columns changed.
        // Left empty, the row's own values have to match, so a change to NOME is enough to lose
        // it.
        QString camposChave;
        QString mudanca;     // run between taking the row and refreshing
        // The 0 in the cases is a real ID, not a mark for "not found": it belongs to the row
        // inserted before each refresh, which sorts first and is where a failed search ends.
        int idEsperado;      // current row after the refresh
    };
    const Caso casos[] = {
        {"chave ID, registro alterado", QStringLiteral("ID"),
         QStringLiteral("update T_CONJ set NOME = 'mudou' where ID = 4"), 4},
        {"sem chave, registro intacto", QString(), QStringLiteral("update T_CONJ set NOME = 'x' where ID = 2"), 4},
        {"sem chave, registro alterado", QString(), QStringLiteral("update T_CONJ set NOME = 'mudou' where ID = 4"), 0},
        {"chave ID, registro excluído", QStringLiteral("ID"), QStringLiteral("delete from T_CONJ where ID = 4"), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the table back for the next case: the row with ID 0 left by the previous pass goes,
        // and row 4, which a case may have renamed or deleted, is made anew with the fixture's
        // values. Without this the second pass would break the primary key on ID 0.
        Banco().Executar(QStringLiteral("delete from T_CONJ where ID = 0 or ID = 4"));
        Inserir(4, 2022, QStringLiteral("quatro"), 6);
        TConjuntoDados conjunto(QStringLiteral("qConj"));
        conjunto.DefinirSQL(QStringLiteral("select ID, NOME from T_CONJ order by ID"));
        conjunto.DefinirCamposChave(c.camposChave);
        conjunto.Abrir();
        // Positions count from 0, so position 3 is the row with ID 4.
        conjunto.IrPara(3);
        ASSERT_EQ(conjunto.Valor(QStringLiteral("ID")).toInt(), 4);

        // A new first row moves every row down: the position alone would miss.
        Inserir(0, 2024, QStringLiteral("zero"), 0);
        Banco().Executar(c.mudanca);
        // Connected after the opening and the move, so the counts below come from the refresh
        // alone.
        TSinaisConjunto sinais(conjunto);
        RefreshDataSetBookmark(conjunto);

        EXPECT_EQ(conjunto.Valor(QStringLiteral("ID")).toInt(), c.idEsperado);
        // With ID 0 in front, the rows are 0, 1, 2, 3, 4, 5 and ID 4 has moved from position 3 to
        // position 4. When the row can't be found, the current row is the first one, position 0.
        if (c.idEsperado == 4)
            EXPECT_EQ(conjunto.Linha(), 4);
        else
            EXPECT_EQ(conjunto.Linha(), 0);
        EXPECT_FALSE(conjunto.ControlesDesabilitados());
        // The refresh closes and opens the data set with its controls disabled, so a view gets one
        // reset and a detail one change of row, not one for each step.
        EXPECT_EQ(sinais.resets, 1);
        EXPECT_EQ(sinais.registroMudou, 1);
    }

    // The plain refresh always goes back to the first row.
    TConjuntoDados conjunto(QStringLiteral("qConj"));
    conjunto.DefinirSQL(QStringLiteral("select ID from T_CONJ order by ID"));
    conjunto.Abrir();
    // Leaves the first row on purpose: otherwise the check for row 0 would pass even if the
    // refresh kept the position.
    conjunto.Ultimo();
    RefreshDataSet(conjunto);
    EXPECT_EQ(conjunto.Linha(), 0);
    EXPECT_TRUE(conjunto.Inicio());
}

TEST_P(ConjuntoDados, AtualizarDadosVaiParaAChave)
{
    TConjuntoDados conjunto(QStringLiteral("qConj"));
    conjunto.DefinirSQL(QStringLiteral("select ID, ANO, NOME from T_CONJ order by ID"));
    conjunto.Abrir();
    // Inserted after Abrir, so the open data set still holds five rows. Finding ID 6 needs a new
    // read, not just a search.
    Inserir(6, 2024, QStringLiteral("seis"), 9);

    Atualizar_Dados(conjunto, QStringLiteral("ID"), 6);
    EXPECT_EQ(conjunto.Quantidade(), 6);
    EXPECT_EQ(conjunto.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("seis"));

    // Several key fields, a 64-bit value against an integer column.
    Atualizar_Dados(conjunto, QStringLiteral("ANO;ID"), QVariantList{qint64(2022), 2});
    // The names are separated by semicolons and the list gives the values in the same order. ID 2
    // is even, so its ANO is 2022 + 0 = 2022 and both parts match the row "dois".
    EXPECT_EQ(conjunto.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("dois"));

    // No row has ID 99. The call doesn't throw: the data is read again, the first row becomes
    // current, and the controls are enabled on this path too.
    Atualizar_Dados(conjunto, QStringLiteral("ID"), 99);
    EXPECT_EQ(conjunto.Linha(), 0);
    EXPECT_FALSE(conjunto.ControlesDesabilitados());
}

TEST_P(ConjuntoDados, AbrirComParametrosEFalhas)
{
    // Mixes what tends to break when SQL is put together as text or re-encoded: a quote, accents,
    // the euro sign, LIKE wildcards, a backslash, a semicolon and a comment mark.
    const QString estranho = QStringLiteral("O'Brien ção € %_\\;--");
    Inserir(7, 2024, estranho, 1);

    TConjuntoDados conjunto(QStringLiteral("qConj"));
    // ":X" inside quotes is text, not a placeholder.
    conjunto.DefinirSQL(QStringLiteral("select ID, NOME from T_CONJ where NOME = :nome and NOME <> ':X'"));
    // The SQL says :nome and the value is set for NOME, so parameter names match without regard to
    // case. Nothing is given for X: if the quoted text were read as a placeholder, Abrir would
    // throw for lack of a value.
    conjunto.DefinirParametro(QStringLiteral("NOME"), estranho);
    conjunto.Abrir();
    ASSERT_EQ(conjunto.Quantidade(), 1);
    // Field names are looked up without regard to case as well.
    EXPECT_EQ(conjunto.Valor(QStringLiteral("id")).toInt(), 7);
    EXPECT_EQ(conjunto.Valor(QStringLiteral("NOME")).toString(), estranho);
    // No field was defined here, so the type and the alignment come from the query's result: a
    // varchar column becomes text and an integer column is aligned to the right.
    EXPECT_EQ(conjunto.Campo(QStringLiteral("NOME")).Tipo, QMetaType::QString);
    EXPECT_EQ(conjunto.Campo(QStringLiteral("ID")).Alinhamento, Qt::AlignRight | Qt::AlignVCenter);
    conjunto.Fechar();
    // Fields built from a result last only while the data set is open. Fields added with
    // AdicionarCampo stay after Fechar, as EstadosEEdicao checks.
    EXPECT_TRUE(conjunto.Campos().isEmpty()) << "campos do resultado somem ao fechar";

    const auto pronto = AutoDataSet(QStringLiteral("select ID from T_CONJ"));
    EXPECT_TRUE(pronto->Ativo());
    // The expected number is asked of the database, since this test has added a row to the
    // fixture's five.
    EXPECT_EQ(pronto->Quantidade(), Banco().Valor(QStringLiteral("select count(*) from T_CONJ")).toInt());

    struct Caso {
        const char *nome;
        QString sql;
        QString campoDefinido;
        // Tells an error reported by the server from one the data set raises itself, when a
        // parameter has no value or a defined field isn't in the result.
        bool erroDoBanco;
    };
    const Caso casos[] = {
        {"tabela inexistente", QStringLiteral("select ID from T_NAO_EXISTE"), QString(), true},
        {"parâmetro sem valor", QStringLiteral("select ID from T_CONJ where ID = :OUTRO"), QString(), false},
        {"campo definido fora do resultado", QStringLiteral("select ID from T_CONJ"), QStringLiteral("NOME"), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TConjuntoDados falho(QStringLiteral("qFalho"));
        falho.DefinirSQL(c.sql);
        if (!c.campoDefinido.isEmpty())
            falho.AdicionarCampo(CampoConj(c.campoDefinido, QMetaType::QString));
        // EXPECT_THROW also takes a class derived from the one it names, so the case with the
        // missing table asks for the narrower EBancoDados.
        if (c.erroDoBanco)
            EXPECT_THROW(falho.Abrir(), EBancoDados);
        else
            EXPECT_THROW(falho.Abrir(), EKoltErro);
        // A failed Abrir must leave the data set closed, not half open with fields and no rows.
        EXPECT_FALSE(falho.Ativo());
    }
}

TEST_P(ConjuntoDados, CampoDataSobreTimestampGuardaSoAData)
{
    Banco().Executar(QStringLiteral("create table T_DATAS (ID integer not null primary key, DATA timestamp)"));
    Banco().Executar(QStringLiteral("insert into T_DATAS (ID, DATA) values (1, '2024-03-15 10:20:30')"));
    Banco().Executar(QStringLiteral("insert into T_DATAS (ID, DATA) values (2, null)"));
    TConjuntoDados conjunto(QStringLiteral("qDatas"));
    conjunto.DefinirSQL(QStringLiteral("select ID, DATA from T_DATAS order by ID"));
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("ID"), QMetaType::Int));
    // The defined type wins over the column's: the column is a timestamp and the field a date, so
    // the value is converted as the rows are read.
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("DATA"), QMetaType::QDate));
    conjunto.Abrir();
    // The comparison is between variants, so the type counts too. A QDateTime at midnight of the
    // same day would not be equal, which shows that 10:20:30 is really gone.
    EXPECT_EQ(conjunto.Valor(QStringLiteral("DATA")), QVariant(QDate(2024, 3, 15)));
    conjunto.Proximo();
    EXPECT_TRUE(conjunto.Valor(QStringLiteral("DATA")).isNull());
    // The null carries the field's type, QDate, not the timestamp type of the column and not an
    // invalid variant.
    EXPECT_EQ(conjunto.Valor(QStringLiteral("DATA")).typeId(), QMetaType::QDate);
}

TEST_P(ConjuntoDados, LigarTabelasMestresPrimeiroFalhaRelatadaEDesligar)
{
    // The data sets below are its children. That is how LigarTabelas and DesligarTabelas reach
    // them, and it also frees them at the end of the test.
    QObject janela;
    // Created before its master: the tag walk must still open the master first.
    auto *detalhe = new TConjuntoDados(QStringLiteral("qDetalhe"), &janela);
    auto *mestre = new TConjuntoDados(QStringLiteral("qMestre"), &janela);
    auto *quebrada = new TConjuntoDados(QStringLiteral("qQuebrada"), &janela);
    auto *outraTag = new TConjuntoDados(QStringLiteral("qOutraTag"), &janela);
    // Has the tag but no SQL. The walk must pass over it: it is not opened, adds no note and
    // doesn't count as a failure.
    auto *memoria = new TConjuntoDados(QStringLiteral("cdsMemoria"), &janela);
    mestre->DefinirSQL(QStringLiteral("select ID from T_CONJ order by ID"));
    detalhe->DefinirSQL(QStringLiteral("select ID, NOME from T_CONJ where ID = :ID"));
    detalhe->DefinirMestre(mestre);
    quebrada->DefinirSQL(QStringLiteral("select ID from T_NAO_EXISTE"));
    outraTag->DefinirSQL(QStringLiteral("select ID from T_CONJ"));
    memoria->AdicionarCampo(CampoConj(QStringLiteral("ID"), QMetaType::Int));
    for (TConjuntoDados *c : {detalhe, mestre, quebrada, memoria})
        c->DefinirTag(1);
    outraTag->DefinirTag(2);

    // In place before the first call, so that any message box opened on the way is recorded and
    // the last check of this test can prove there was none.
    TDialogosTeste dialogos;
    QList<TAvisoTabela> avisos;
    // "S" asks for a note with the opening time of each table, and "N" further down for none. The
    // result is false because qQuebrada can't open, yet the others are still opened.
    EXPECT_FALSE(LigarTabelas(&janela, AliasPadrao, 1, QStringLiteral("S"), avisos));

    EXPECT_TRUE(mestre->Ativo());
    EXPECT_TRUE(detalhe->Ativo());
    EXPECT_FALSE(quebrada->Ativo());
    EXPECT_FALSE(outraTag->Ativo());
    EXPECT_FALSE(memoria->Ativo());
    // The master stands on its first row, ID 1, and the detail's :ID takes its value from the
    // master's field of the same name, so exactly one row fits.
    ASSERT_EQ(detalhe->Quantidade(), 1);
    EXPECT_EQ(detalhe->Valor(QStringLiteral("ID")).toInt(), 1);

    // The order of the notes is the order of opening: qMestre, qQuebrada, qDetalhe. The detail was
    // created first but opens last, and the failure between the two doesn't stop it. The in-memory
    // set and the one with tag 2 leave no note.
    ASSERT_EQ(avisos.size(), 3);
    // The time changes from run to run, so only its form is checked. The anchors make the pattern
    // cover the whole text, and the brackets are escaped because they are part of it.
    const QRegularExpression tempoMestre(QStringLiteral("^Tempo de Abertura da Tabela \\[qMestre\\] :\\d\\d:\\d\\d:\\d\\d$"));
    const QRegularExpression tempoDetalhe(QStringLiteral("^Tempo de Abertura da Tabela \\[qDetalhe\\] :\\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(tempoMestre.match(avisos.at(0).Texto).hasMatch()) << avisos.at(0).Texto.toStdString();
    EXPECT_EQ(avisos.at(1).Titulo, QStringLiteral("Erro !!!"));
    // Only the beginning is compared, since the text after "Mensagem: " depends on the server the
    // test runs against.
    EXPECT_TRUE(avisos.at(1).Texto.startsWith(
        QStringLiteral("Não foi possivel ativar a tabela [qQuebrada].\n\rMensagem: ")))
        << avisos.at(1).Texto.toStdString();
    EXPECT_TRUE(tempoDetalhe.match(avisos.at(2).Texto).hasMatch()) << avisos.at(2).Texto.toStdString();

    // Closing by tag leaves the other tag's data set open.
    outraTag->Abrir();
    // Succeeds although qQuebrada and cdsMemoria have the tag and are already closed: closing a
    // closed data set is not an error.
    EXPECT_TRUE(DesligarTabelas(&janela, AliasPadrao, 1, avisos));
    EXPECT_FALSE(mestre->Ativo());
    EXPECT_FALSE(detalhe->Ativo());
    EXPECT_TRUE(outraTag->Ativo());

    // Mended and without times: every one opens, nothing is shown.
    quebrada->DefinirSQL(QStringLiteral("select ID from T_CONJ"));
    // Emptied so that the check below speaks only of the next call.
    avisos.clear();
    EXPECT_TRUE(LigarTabelas(&janela, AliasPadrao, 1, QStringLiteral("N"), avisos));
    EXPECT_TRUE(quebrada->Ativo());
    EXPECT_TRUE(avisos.isEmpty());
    // The logic shows nothing: the window shows the notes.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST_P(ConjuntoDados, DetalheSegueOMestre)
{
    // Declared from master to last detail, so they are destroyed in the opposite order and a
    // detail goes before the master it points to.
    TConjuntoDados mestre(QStringLiteral("qMestre"));
    mestre.DefinirSQL(QStringLiteral("select ID from T_CONJ order by ID"));
    TConjuntoDados detalhe(QStringLiteral("qDetalhe"));
    detalhe.DefinirSQL(QStringLiteral("select NOME from T_CONJ where ID = :ID"));
    detalhe.DefinirMestre(&mestre);
    TConjuntoDados neto(QStringLiteral("qNeto"));
    // The link goes by name at each level: :ID here above takes the master's ID, and :NOME takes
    // the NOME of the detail in the middle.
    neto.DefinirSQL(QStringLiteral("select ID from T_CONJ where NOME = :NOME"));
    neto.DefinirMestre(&detalhe);

    // Opening the last one opens the chain above it first.
    LigarTabelasDependentes(&neto);
    EXPECT_TRUE(mestre.Ativo());
    // The chain resolves from the top: the master on ID 1 gives the detail "um", and "um" leads
    // the last one back to ID 1.
    EXPECT_EQ(detalhe.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("um"));
    EXPECT_EQ(neto.Valor(QStringLiteral("ID")).toInt(), 1);

    // One move reaches both levels: ID 2 reopens the detail with "dois", and that change of row in
    // turn reopens the last data set.
    mestre.Proximo();
    EXPECT_EQ(detalhe.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("dois"));
    EXPECT_EQ(neto.Valor(QStringLiteral("ID")).toInt(), 2);

    // Disabled, the master's moves are not followed until it is enabled.
    mestre.DesabilitarControles();
    // Two moves, from ID 2 over 3 to 4, while the detail stays on "dois". Enabling then takes it
    // straight to "quatro", the row where the master has stopped.
    mestre.Proximo();
    mestre.Proximo();
    EXPECT_EQ(detalhe.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("dois"));
    mestre.HabilitarControles();
    EXPECT_EQ(detalhe.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("quatro"));
    EXPECT_EQ(neto.Valor(QStringLiteral("ID")).toInt(), 4);

    // A parameter given explicitly keeps its value.
    detalhe.Fechar();
    // The master is on ID 4 here, so getting "cinco" shows that the explicit 5 wins over the
    // master's field.
    detalhe.DefinirParametro(QStringLiteral("ID"), 5);
    detalhe.Abrir();
    EXPECT_EQ(detalhe.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("cinco"));

    // A detail in edit is left alone; a circle of masters is refused.
    detalhe.Editar();
    // Reopening the detail would throw away the edit in progress, so the call must leave its state
    // as it is.
    LigarTabelasDependentes(&detalhe);
    EXPECT_TRUE(inEdit(detalhe));
    // The last data set already depends on this one through the detail. Accepting it as master
    // would close the ring, and a change of row would go round without end.
    EXPECT_THROW(mestre.DefinirMestre(&neto), EKoltErro);
}

TEST_P(ConjuntoDados, CopiarDadosERegistroPorPosicao)
{
    // A null in the middle of the rows serves twice: it must arrive as null in the copy, and it is
    // what the destination with a required field refuses.
    Banco().Executar(QStringLiteral("update T_CONJ set NOME = null where ID = 3"));
    TConjuntoDados origem(QStringLiteral("qOrigem"));
    origem.DefinirSQL(QStringLiteral("select ID, NOME, VALOR from T_CONJ order by ID"));
    origem.Abrir();

    // Other names, same positions.
    TConjuntoDados destino(QStringLiteral("cdsDestino"));
    destino.AdicionarCampo(CampoConj(QStringLiteral("CODIGO"), QMetaType::Int));
    destino.AdicionarCampo(CampoConj(QStringLiteral("DESCRICAO"), QMetaType::QString));
    destino.AdicionarCampo(CampoConj(QStringLiteral("QUANTIA"), QMetaType::Double));
    // The destination must have its data created before anything is copied into it.
    CreateOrEmptyClient(destino);

    // The first source field goes to the first destination field and so on, whatever their names:
    // ID to CODIGO, NOME to DESCRICAO, VALOR to QUANTIA.
    CopiarDados(origem, destino);
    // The copy leaves the source after its last row, so the code below moves it before it uses a
    // current row.
    EXPECT_TRUE(origem.Fim());
    ASSERT_EQ(destino.Quantidade(), 5);
    // Position 3 holds the copy of ID 4, whose VALOR is 4 * 1.5 = 6.0.
    destino.IrPara(3);
    EXPECT_EQ(destino.Valor(QStringLiteral("CODIGO")).toInt(), 4);
    EXPECT_EQ(destino.Valor(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("quatro"));
    EXPECT_DOUBLE_EQ(destino.Valor(QStringLiteral("QUANTIA")).toDouble(), 6.0);
    destino.IrPara(2);
    EXPECT_TRUE(destino.Valor(QStringLiteral("DESCRICAO")).isNull());

    // Position 1 is ID 2, "dois". CopiarRegistro adds that one row at the end, so the destination
    // goes from five rows to six and stands on position 5.
    origem.IrPara(1);
    CopiarRegistro(origem, destino);
    ASSERT_EQ(destino.Quantidade(), 6);
    EXPECT_EQ(destino.Linha(), 5);
    EXPECT_EQ(destino.Valor(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("dois"));

    // A row the destination refuses is not left half-inserted.
    TConjuntoDados exigente(QStringLiteral("cdsExigente"));
    TCampo descricao = CampoConj(QStringLiteral("DESCRICAO"), QMetaType::QString);
    descricao.Obrigatorio = true;
    exigente.AdicionarCampo(CampoConj(QStringLiteral("CODIGO"), QMetaType::Int));
    exigente.AdicionarCampo(descricao);
    exigente.AdicionarCampo(CampoConj(QStringLiteral("QUANTIA"), QMetaType::Double));
    CreateOrEmptyClient(exigente);
    EXPECT_THROW(CopiarDados(origem, exigente), EKoltErro);
    // Rows 1 and 2 were saved before row 3, with its null NOME, was refused. They stay: the copy
    // is not undone as a whole, only the insert that failed is cancelled. Two rows also show that
    // the copy starts at the first source row, since the source stood on the second.
    EXPECT_EQ(exigente.Quantidade(), 2);
    EXPECT_EQ(exigente.Estado(), TEstadoDados::Navegacao);

    // Too few fields: refused before any row.
    TConjuntoDados estreito(QStringLiteral("cdsEstreito"));
    estreito.AdicionarCampo(CampoConj(QStringLiteral("CODIGO"), QMetaType::Int));
    estreito.CriarDados();
    // One field can't take three. The number of fields is checked before the loop, so the
    // destination stays empty instead of getting one column of each row.
    EXPECT_THROW(CopiarDados(origem, estreito), EErroFaixa);
    EXPECT_EQ(estreito.Quantidade(), 0);

    // An empty source has no current row to copy.
    TConjuntoDados vazia(QStringLiteral("qVazia"));
    vazia.DefinirSQL(QStringLiteral("select ID, NOME, VALOR from T_CONJ where ID < 0"));
    vazia.Abrir();
    // With no current row the call does nothing. It neither throws nor adds a blank row, so the
    // six rows remain.
    CopiarRegistro(vazia, destino);
    EXPECT_EQ(destino.Quantidade(), 6);

    // The usual round: the fields of a query into an in-memory copy.
    TConjuntoDados copia(QStringLiteral("cdsCopia"));
    // The order matters: the source has to be open, because its fields come from the result, and
    // the destination still closed, because CopiarCampos refuses an open one. Only then can the
    // data be created and filled.
    CopiarCampos(origem, copia, true);
    CreateOrEmptyClient(copia);
    CopiarDados(origem, copia);
    EXPECT_EQ(copia.Quantidade(), 5);
    EXPECT_EQ(copia.Campo(QStringLiteral("ID")).Tipo, origem.Campo(QStringLiteral("ID")).Tipo);
    copia.Ultimo();
    EXPECT_EQ(copia.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("cinco"));
}

TEST_P(ConjuntoDados, OModeloMostraLinhasERotulos)
{
    TConjuntoDados conjunto(QStringLiteral("qGrade"));
    // Fixes the rows to IDs 1 to 3, so the model's row r shows ID r + 1.
    conjunto.DefinirSQL(QStringLiteral("select ID, NOME, VALOR from T_CONJ where ID <= 3 order by ID"));
    TCampo id = CampoConj(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Código"));
    id.SomenteLeitura = true;
    id.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    conjunto.AdicionarCampo(id);
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Descrição")));
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("VALOR"), QMetaType::Double));
    // Done before Abrir, so the null is part of what the model reads.
    Banco().Executar(QStringLiteral("update T_CONJ set NOME = null where ID = 2"));

    TSinaisConjunto sinais(conjunto);
    conjunto.Abrir();
    // Opening replaces all rows and columns at once, so a view is told by a reset and not row by
    // row.
    EXPECT_EQ(sinais.resets, 1);
    ASSERT_EQ(conjunto.rowCount(), 3);
    ASSERT_EQ(conjunto.columnCount(), 3);
    EXPECT_EQ(conjunto.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(conjunto.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    // VALOR was defined without a label, so its header shows the field name.
    EXPECT_EQ(conjunto.headerData(2, Qt::Horizontal).toString(), QStringLiteral("VALOR"));
    EXPECT_EQ(conjunto.data(conjunto.index(2, 1)).toString(), QStringLiteral("três"));
    EXPECT_DOUBLE_EQ(conjunto.data(conjunto.index(0, 2)).toDouble(), 1.5);
    // A null is handed to the view as an invalid variant, which leaves the cell blank.
    EXPECT_FALSE(conjunto.data(conjunto.index(1, 1)).isValid()) << "nulo aparece vazio";
    EXPECT_EQ(conjunto.data(conjunto.index(0, 0), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(conjunto.flags(conjunto.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(conjunto.flags(conjunto.index(0, 1)) & Qt::ItemIsEditable);

    // An edit in a cell edits that row in memory only.
    EXPECT_TRUE(conjunto.setData(conjunto.index(1, 1), QStringLiteral("editado")));
    // The edit went to model row 1 while row 0 was current. setData makes the touched row current
    // and puts it in edit, since a data set edits only its current row.
    EXPECT_EQ(conjunto.Linha(), 1);
    EXPECT_EQ(conjunto.Estado(), TEstadoDados::Edicao);
    EXPECT_EQ(conjunto.data(conjunto.index(1, 1)).toString(), QStringLiteral("editado"));
    EXPECT_FALSE(conjunto.setData(conjunto.index(1, 0), 9)) << "campo somente leitura";
    // Where DefinirValor throws on a value that doesn't convert, setData only returns false, which
    // is how a Qt delegate expects a refusal.
    EXPECT_FALSE(conjunto.setData(conjunto.index(1, 2), QStringLiteral("abc"))) << "não é número";
    // Gravar ends the edit in the data set's own rows and sends no update, so the null written
    // before the opening is still in the table.
    conjunto.Gravar();
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select NOME from T_CONJ where ID = 2")).isNull());

    // Disabled: no notice per change, one reset at the end.
    const int resetsAntes = sinais.resets;
    const int inseridasAntes = sinais.inseridas;
    const int alteradasAntes = sinais.alteradas;
    // Disabled twice to show that the calls are counted: the first HabilitarControles leaves the
    // controls disabled, and only the second one sends the notice.
    conjunto.DesabilitarControles();
    conjunto.DesabilitarControles();
    conjunto.Adicionar();
    conjunto.DefinirValor(QStringLiteral("NOME"), QStringLiteral("novo"));
    conjunto.Gravar();
    conjunto.Primeiro();
    conjunto.HabilitarControles();
    EXPECT_TRUE(conjunto.ControlesDesabilitados());
    conjunto.HabilitarControles();
    EXPECT_FALSE(conjunto.ControlesDesabilitados());
    // The insert, the value and the save took place without a notice of their own. The single
    // reset is what tells the views about the fourth row.
    EXPECT_EQ(sinais.inseridas, inseridasAntes);
    EXPECT_EQ(sinais.alteradas, alteradasAntes);
    EXPECT_EQ(sinais.resets - resetsAntes, 1);
    EXPECT_EQ(conjunto.rowCount(), 4);
}

// The data set keeps Qt's rules for models, as Qt's own tester checks them
// after every notice a grid gets, through a fill, cell and row edits, new
// rows, a new row dropped, and refills (one of them with the controls
// disabled, and one after a row was deleted in the database).
TEST_P(ConjuntoDados, ModeloSegueAsRegrasDeModeloDoQt)
{
    // Collects the warnings of the model tester, so it has to exist before the tester, which
    // already checks the model when it is constructed.
    TAvisosModeloTeste avisos;
    TConjuntoDados conjunto(QStringLiteral("qTestado"));
    conjunto.DefinirSQL(QStringLiteral("select ID, NOME, VALOR from T_CONJ order by ID"));
    // The key lets RefreshDataSetBookmark find its row by ID, although the edits made here in
    // memory never reach the table.
    conjunto.DefinirCamposChave(QStringLiteral("ID"));
    // In Warning mode a broken rule is only logged, so the test can go on and name the step. The
    // Fatal mode would end the whole program.
    QAbstractItemModelTester testador(&conjunto, QAbstractItemModelTester::FailureReportingMode::Warning);

    // Notes how many warnings there are, runs the step, and compares only those added since with
    // an empty list. A broken rule is thus reported with the name of the step that caused it and
    // doesn't repeat in the next ones.
    const auto passo = [&](const char *nome, const std::function<void()> &acao) {
        SCOPED_TRACE(nome);
        const qsizetype antes = TAvisosModeloTeste::Avisos().size();
        acao();
        EXPECT_EQ(TAvisosModeloTeste::Avisos().mid(antes), QStringList());
    };
    passo("abrir", [&] { conjunto.Abrir(); });
    passo("editar uma célula", [&] {
        EXPECT_TRUE(conjunto.setData(conjunto.index(1, 1), QStringLiteral("editado")));
        conjunto.Gravar();
    });
    // The current row is the one just edited through its cell, position 1.
    passo("editar a linha atual", [&] {
        conjunto.Editar();
        conjunto.DefinirValor(QStringLiteral("VALOR"), 9.5);
        conjunto.Gravar();
    });
    // Inserir puts the new row at the current position and pushes the others down, unlike
    // Adicionar, which goes to the end. It needs another notice for the views, hence a step for
    // each.
    passo("inserir no meio", [&] {
        conjunto.Inserir();
        conjunto.DefinirValor(QStringLiteral("ID"), 10);
        conjunto.Gravar();
    });
    // Starting from position 2 makes the return matter: cancelling removes the new last row and
    // has to go back to a row far from it.
    passo("adicionar e cancelar", [&] {
        conjunto.IrPara(2);
        conjunto.Adicionar();
        conjunto.DefinirValor(QStringLiteral("ID"), 11);
        conjunto.Cancelar();
    });
    passo("inserir no meio e cancelar", [&] {
        conjunto.IrPara(2);
        conjunto.Inserir();
        conjunto.DefinirValor(QStringLiteral("ID"), 12);
        conjunto.Cancelar();
    });
    // Reads the table again, which drops the row with ID 10 and the edited values, since these
    // existed in memory only.
    passo("reabrir desabilitado", [&] { RefreshDataSetBookmark(conjunto); });
    passo("excluir no banco e reabrir", [&] {
        Banco().Executar(QStringLiteral("delete from T_CONJ where ID = 2"));
        conjunto.Fechar();
        conjunto.Abrir();
    });
    // Five rows from the fixture less the one deleted. Row 10 isn't counted, as it was never in
    // the table.
    EXPECT_EQ(conjunto.rowCount(), 4);
}

// Runs each TEST_P above once for each server that ServidoresDeTeste returns, with
// NomeServidorTeste giving the name shown for it.
INSTANTIATE_TEST_SUITE_P(Servidores, ConjuntoDados, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- In-memory data sets: no database involved

TEST(ConjuntoDadosMemoria, EstadosEEdicao)
{
    TConjuntoDados conjunto(QStringLiteral("cdsEstados"));
    EXPECT_TRUE(inState(conjunto, TEstadoDados::Inativo));
    EXPECT_THROW(conjunto.CriarDados(), EKoltErro) << "sem campos";
    // The failed CriarDados leaves the data set usable: fields can still be added and the data
    // created afterwards.
    PreencherMemoria(conjunto, 2);
    conjunto.Primeiro();

    struct Passo {
        const char *nome;
        std::function<void()> acao;
        TEstadoDados estado;
    };
    // Each step starts from the state the one before it left, so the order can't change:
    // "cancelar" needs the edit and "gravar" the insert.
    const Passo passos[] = {
        {"navegação", [] {}, TEstadoDados::Navegacao},
        {"editar", [&] { conjunto.Editar(); }, TEstadoDados::Edicao},
        {"cancelar", [&] { conjunto.Cancelar(); }, TEstadoDados::Navegacao},
        {"adicionar", [&] { conjunto.Adicionar(); }, TEstadoDados::Insercao},
        {"gravar", [&] { conjunto.Gravar(); }, TEstadoDados::Navegacao},
        {"fechar", [&] { conjunto.Fechar(); }, TEstadoDados::Inativo},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        p.acao();
        EXPECT_TRUE(inState(conjunto, p.estado));
        // inEdit covers both states in which the row accepts values, the edit of an existing row
        // and the insert of a new one.
        EXPECT_EQ(inEdit(conjunto), p.estado == TEstadoDados::Edicao || p.estado == TEstadoDados::Insercao);
    }
    EXPECT_FALSE(conjunto.Campos().isEmpty()) << "campos definidos ficam ao fechar";

    // A required field refuses the row and keeps it in insert; cancelling
    // drops the new row and returns to the row that was current.
    TConjuntoDados exigente(QStringLiteral("cdsExigente"));
    TCampo nome = CampoConj(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome"));
    nome.Obrigatorio = true;
    exigente.AdicionarCampo(CampoConj(QStringLiteral("ID"), QMetaType::Int));
    exigente.AdicionarCampo(nome);
    exigente.CriarDados();
    exigente.Adicionar();
    // A text is converted to the field's type as it is stored, so "7" is read back as an integer.
    exigente.DefinirValor(QStringLiteral("ID"), QStringLiteral("7"));
    EXPECT_EQ(exigente.Valor(QStringLiteral("ID")).metaType().id(), QMetaType::Int);
    // A text that doesn't convert is refused at once, while the insert goes on. Only this
    // assignment fails.
    EXPECT_THROW(exigente.DefinirValor(QStringLiteral("ID"), QStringLiteral("sete")), EErroConversao);
    // A null text counts as not filled in, so Gravar must refuse it just as if the field had not
    // been touched.
    exigente.DefinirValor(QStringLiteral("NOME"), QString());
    try {
        exigente.Gravar();
        ADD_FAILURE() << "gravou sem nome";
    } catch (const EKoltErro &erro) {
        // The message names the field by its label, "Nome", and not by its name, NOME.
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("O campo \"Nome\" deve ser preenchido."));
    }
    // The refused row stays open with the values it has, so the caller can fill in what is missing
    // and save again, as the next two lines do.
    EXPECT_EQ(exigente.Estado(), TEstadoDados::Insercao);
    exigente.DefinirValor(QStringLiteral("NOME"), QStringLiteral("sete"));
    exigente.Gravar();
    // With one row, which is current, the new row takes position 0 and "sete" moves to position 1.
    // Cancelling brings it back to 0.
    exigente.Inserir();
    EXPECT_TRUE(exigente.ValorOriginal(QStringLiteral("NOME")).isNull()) << "linha nova não tem valor anterior";
    EXPECT_EQ(exigente.Quantidade(), 2);
    EXPECT_EQ(exigente.Linha(), 0);
    exigente.Cancelar();
    EXPECT_EQ(exigente.Quantidade(), 1);
    EXPECT_EQ(exigente.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("sete"));
    EXPECT_THROW(exigente.DefinirValor(QStringLiteral("NOME"), QStringLiteral("x")), EKoltErro) << "fora de edição";

    // Moving saves the row being edited.
    exigente.Editar();
    exigente.DefinirValor(QStringLiteral("NOME"), QStringLiteral("oito"));
    EXPECT_EQ(exigente.ValorOriginal(QStringLiteral("NOME")).toString(), QStringLiteral("sete"))
        << "o valor de antes da edição";
    // The only row is already the first, so there is nowhere to go, and the call still saves the
    // edit. It is the request to move that saves, not a change of position.
    exigente.Primeiro();
    EXPECT_EQ(exigente.Estado(), TEstadoDados::Navegacao);
    EXPECT_EQ(exigente.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("oito"));
}

// Every form of "no value" a program hands over (a null text, an invalid
// date) is kept as the field's null, the form the database gives: the data
// set then has one null, as binding has (ValorNulo), and a key search or a
// comparison of old and new values sees no difference between the forms.
TEST(ConjuntoDadosMemoria, FormasDeNuloViramONuloDoCampo)
{
    TConjuntoDados conjunto(QStringLiteral("cdsNulos"));
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("NOME"), QMetaType::QString));
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("DIA"), QMetaType::QDate));
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("MOMENTO"), QMetaType::QDateTime));
    conjunto.CriarDados();
    struct Caso {
        const char *campo;
        QVariant valor;
        QMetaType::Type tipo;
    };
    // Each case adds a row, so these fill positions 0 to 5. In the date cases NOME is left
    // untouched and is null as well. A null text given to a date field has to become a null date,
    // not a failed conversion.
    const Caso casos[] = {
        {"NOME", QVariant(), QMetaType::QString},
        {"NOME", QString(), QMetaType::QString},
        {"NOME", QVariant(QMetaType(QMetaType::QString)), QMetaType::QString},
        {"DIA", QDate(), QMetaType::QDate},
        {"DIA", QString(), QMetaType::QDate},
        {"MOMENTO", QDateTime(), QMetaType::QDateTime},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + (c.valor.isValid() ? c.valor.typeName() : "inválido"));
        const QString campo = QString::fromLatin1(c.campo);
        conjunto.Adicionar();
        conjunto.DefinirValor(campo, c.valor);
        conjunto.Gravar();
        EXPECT_TRUE(conjunto.Valor(campo).isNull());
        // The type is the field's, whatever form came in: an invalid variant, a null text or an
        // invalid date.
        EXPECT_EQ(conjunto.Valor(campo).typeId(), c.tipo);
        EXPECT_FALSE(conjunto.data(conjunto.index(conjunto.Linha(), conjunto.IndiceCampo(campo))).isValid());
    }
    // A null text is looked up as null, and an empty text as itself.
    conjunto.Adicionar();
    conjunto.DefinirValor(QStringLiteral("NOME"), QStringLiteral(""));
    conjunto.Gravar();
    ASSERT_TRUE(conjunto.Localizar(QStringLiteral("NOME"), QStringLiteral("")));
    // The six cases took positions 0 to 5, so the row just added is at 6. Reaching it means the
    // search went past all the null names before it.
    EXPECT_EQ(conjunto.Linha(), 6);
    ASSERT_TRUE(conjunto.Localizar(QStringLiteral("NOME"), QString()));
    // The row at position 0 got its null from an invalid variant, and a null QString finds it: the
    // two forms compare as equal.
    EXPECT_EQ(conjunto.Linha(), 0);
}

// A block run with the controls disabled enables them again however it
// ends, so a grid is never left frozen. Enabling tells the views and the
// details, and that may fail as well (a detail that cannot reopen): that
// error reaches the caller when the block ended well, and gives way to the
// block's own error when it did not.
TEST(ConjuntoDadosMemoria, BlocoComControlesDesabilitadosSempreOsHabilita)
{
    TConjuntoDados conjunto(QStringLiteral("cdsBloco"));
    PreencherMemoria(conjunto, 2);
    TSinaisConjunto sinais(conjunto);
    // Read by the slot below through its reference, so a test case turns the failure on by giving
    // it a text and off by emptying it.
    QString falhaAoAvisar;
    // Stands in for a detail that can't reopen. The connection is direct, so the exception comes
    // out of the emit, that is, out of the call that enables the controls.
    QObject::connect(&conjunto, &TConjuntoDados::RegistroMudou, &conjunto, [&falhaAoAvisar] {
        if (!falhaAoAvisar.isEmpty())
            throw EKoltErro(falhaAoAvisar);
    });

    const QString erroAoPreencher = QStringLiteral("\"três\" não é um valor válido para o campo ID.");
    struct Caso {
        const char *nome;
        QVariant id;            // "três" does not convert: the fill fails
        QString falhaAoAvisar;  // empty: the views and details take the notice
        QString erroEsperado;   // empty: none
    };
    const Caso casos[] = {
        {"preenchimento falha", QStringLiteral("três"), QString(), erroAoPreencher},
        {"aviso falha depois de um bloco bom", 3, QStringLiteral("detalhe falhou"), QStringLiteral("detalhe falhou")},
        {"aviso falha depois de um erro", QStringLiteral("três"), QStringLiteral("detalhe falhou"), erroAoPreencher},
        {"tudo certo", 4, QString(), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int resetsAntes = sinais.resets;
        falhaAoAvisar = c.falhaAoAvisar;
        QString erro;
        try {
            // Declared inside the try, so it ends, and enables the controls, before the catch is
            // reached. If the block ended well, an error of the notice leaves from here and is
            // caught below. If another error is already on its way, this one has to be dropped,
            // since a second exception during unwinding would end the program.
            const TControlesDesabilitados desabilitados(conjunto);
            conjunto.Adicionar();
            conjunto.DefinirValor(QStringLiteral("ID"), c.id);
            conjunto.Gravar();
        } catch (const EKoltErro &e) {
            erro = e.Mensagem();
        }
        // Turned off before the Cancelar below, whose own notice would otherwise throw outside the
        // try.
        falhaAoAvisar.clear();
        EXPECT_EQ(erro, c.erroEsperado);
        EXPECT_FALSE(conjunto.ControlesDesabilitados());
        // One reset in each case, also when the block or the notice failed, since the views must
        // learn the state in which the rows were left.
        EXPECT_EQ(sinais.resets - resetsAntes, 1) << "a grade recebe o estado final";
        // When the fill failed, the data set is still in insert. This drops the unfinished row
        // before the next case. After a saved row there is nothing to cancel.
        conjunto.Cancelar();
    }
    // Two rows to begin with and one for each block that ended well, IDs 3 and 4. The first of
    // these stays although its notice failed, because it had been saved by then.
    EXPECT_EQ(conjunto.Quantidade(), 4);
    EXPECT_EQ(sinais.inseridas, 0);
}

TEST(ConjuntoDadosMemoria, CreateOrEmptyClientNosDoisSentidos)
{
    TConjuntoDados conjunto(QStringLiteral("cdsCliente"));
    conjunto.AdicionarCampo(CampoConj(QStringLiteral("ID"), QMetaType::Int));
    // The data set is closed here, so the call creates the data. The second call finds it open
    // with one row and has to empty it, keeping its fields.
    CreateOrEmptyClient(conjunto);
    EXPECT_TRUE(conjunto.Ativo());
    EXPECT_EQ(conjunto.Quantidade(), 0);
    EXPECT_TRUE(conjunto.Fim());
    conjunto.Adicionar();
    // The field is given here by its position, not by name.
    conjunto.DefinirValor(0, 1);
    conjunto.Gravar();
    CreateOrEmptyClient(conjunto);
    EXPECT_TRUE(conjunto.Ativo());
    EXPECT_EQ(conjunto.Quantidade(), 0);
    // With no rows there is no current row, and the position is -1, not 0.
    EXPECT_EQ(conjunto.Linha(), -1);
    EXPECT_EQ(conjunto.Campos().size(), 1);
}

TEST(ConjuntoDadosMemoria, CopiarCamposSemDuplicarELimpando)
{
    TConjuntoDados origem(QStringLiteral("cdsOrigem"));
    TCampo id = CampoConj(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Código"));
    id.Obrigatorio = true;
    id.Largura = 8;
    id.FormatoExibicao = QStringLiteral("000");
    id.Restricao = QStringLiteral("ID > 0");
    id.MensagemRestricao = QStringLiteral("Código positivo");
    origem.AdicionarCampo(id);
    origem.AdicionarCampo(CampoConj(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome da origem")));

    TConjuntoDados destino(QStringLiteral("cdsDestino"));
    // The same name in lower case, with a label of its own: it has to be taken as the field NOME
    // and not be doubled.
    destino.AdicionarCampo(CampoConj(QStringLiteral("nome"), QMetaType::QString, QStringLiteral("Nome próprio")));

    CopiarCampos(origem, destino, false);
    // Repeated to show that a second copy adds nothing.
    CopiarCampos(origem, destino, false);
    ASSERT_EQ(destino.Campos().size(), 2);
    // Without clearing, a field the destination already has keeps its place and its label. Only ID
    // is new, and it goes after it.
    EXPECT_EQ(destino.Campos().at(0).Rotulo, QStringLiteral("Nome próprio"));
    const TCampo &copiado = destino.Campo(QStringLiteral("ID"));
    EXPECT_EQ(copiado.Nome, QStringLiteral("ID"));
    EXPECT_EQ(copiado.Tipo, QMetaType::Int);
    EXPECT_EQ(copiado.Rotulo, QStringLiteral("Código"));
    EXPECT_TRUE(copiado.Obrigatorio);
    EXPECT_EQ(copiado.Largura, 8);
    EXPECT_EQ(copiado.FormatoExibicao, QStringLiteral("000"));
    EXPECT_EQ(copiado.MensagemRestricao, QStringLiteral("Código positivo"));

    // With true the destination's fields are removed first, so the order and the labels are now
    // those of the source. The reference `copiado` points into the old list and must not be used
    // from here on.
    CopiarCampos(origem, destino, true);
    ASSERT_EQ(destino.Campos().size(), 2);
    EXPECT_EQ(destino.Campos().at(0).Nome, QStringLiteral("ID"));
    EXPECT_EQ(destino.Campo(QStringLiteral("NOME")).Rotulo, QStringLiteral("Nome da origem"));

    destino.CriarDados();
    EXPECT_THROW(CopiarCampos(origem, destino, true), EKoltErro) << "destino aberto";
    // The refusal comes before the clearing, so the open data set doesn't lose the fields its rows
    // depend on.
    EXPECT_EQ(destino.Campos().size(), 2);
}

TEST(ConjuntoDadosMemoria, DefaultWhileContaAvancaERestaura)
{
    TConjuntoDados conjunto(QStringLiteral("cdsLaco"));
    PreencherMemoria(conjunto, 250);
    // Away from both ends, so that the first ID seen and the final position show that the loop
    // goes to the first row before and after, and doesn't come back here.
    conjunto.IrPara(100);
    TSinaisConjunto sinais(conjunto);

    TProgressoTeste progresso;
    QList<int> vistos;
    // The third argument from the end is the text, then comes the maximum, where 0 means the
    // number of rows, and then whether times are shown. The first value after the data set is
    // handed to the callback as it is.
    DefaultWhile(conjunto, QStringLiteral("param"), &progresso,
                 [&](const QVariant &parametro) {
                     EXPECT_EQ(parametro.toString(), QStringLiteral("param"));
                     EXPECT_TRUE(conjunto.ControlesDesabilitados());
                     const int id = conjunto.Valor(QStringLiteral("ID")).toInt();
                     vistos.append(id);
                     // The result says whether this row counts as a step of the progress. It
                     // doesn't stop the loop: all 250 rows are visited and the 125 even IDs are
                     // counted.
                     return id % 2 == 0;
                 },
                 QStringLiteral("Gerando"), 0, true);
    EXPECT_EQ(progresso.maximo, 250);
    EXPECT_EQ(progresso.texto, QStringLiteral("Gerando"));
    EXPECT_TRUE(progresso.tempos);
    EXPECT_EQ(progresso.passos, 125);
    EXPECT_EQ(progresso.finais, 1);
    ASSERT_EQ(vistos.size(), 250);
    EXPECT_EQ(vistos.first(), 1);
    EXPECT_EQ(vistos.last(), 250);
    EXPECT_EQ(conjunto.Linha(), 0);
    EXPECT_FALSE(conjunto.ControlesDesabilitados());
    // The 250 moves go unannounced, as the controls are disabled during the loop. Views get one
    // reset at the end.
    EXPECT_EQ(sinais.resets, 1);
    EXPECT_EQ(sinais.registroMudou, 1) << "uma só notícia, ao habilitar";

    // A given maximum, and no progress control at all.
    TProgressoTeste outro;
    DefaultWhile(conjunto, QVariant(), &outro, [](const QVariant &) { return true; }, QString(), 10, false);
    // A maximum other than 0 is passed on as given, even though the loop visits 250 rows.
    EXPECT_EQ(outro.maximo, 10);
    int chamadas = 0;
    // The count goes up before it is compared, so the callback returns true for each row and the
    // loop reaches the point where it would report to a control, with none there.
    DefaultWhile(conjunto, QVariant(), nullptr, [&](const QVariant &) { return ++chamadas > 0; }, QString(), 0, false);
    EXPECT_EQ(chamadas, 250);

    // A failing call still ends the progress and restores the data set.
    TProgressoTeste interrompido;
    // Position 7 is ID 8. The callback below can meet ID 5 only because the loop begins at the
    // first row.
    conjunto.IrPara(7);
    EXPECT_THROW(DefaultWhile(conjunto, QVariant(), &interrompido,
                              [&](const QVariant &) {
                                  if (conjunto.Valor(QStringLiteral("ID")).toInt() == 5)
                                      throw EKoltErro(QStringLiteral("falhou"));
                                  return true;
                              },
                              QString(), 0, false),
                 EKoltErro);
    // IDs 1 to 4 returned true and counted. The call for ID 5 threw before it could.
    EXPECT_EQ(interrompido.passos, 4);
    EXPECT_EQ(interrompido.finais, 1);
    // The way out by exception ends like the normal one: first row current and controls enabled.
    EXPECT_EQ(conjunto.Linha(), 0);
    EXPECT_FALSE(conjunto.ControlesDesabilitados());
}

} // namespace
