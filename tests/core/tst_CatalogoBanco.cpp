// Catalogue probes and DDL helpers, on each server, over small tables made
// for each test.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <functional>

namespace {

// Gives each test two tables and a view with known traits: T_CAT_PAI has a named primary key,
// T_CAT_FILHO an unnamed one and a named unique constraint, and V_CAT reads two columns of
// T_CAT_PAI. The expected values further down depend on these definitions, so a column or
// constraint changed here has to be followed through the case tables.
class CatalogoBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A failed ASSERT in the base SetUp returns from that method only; without this check the
        // statements below would run with no usable database.
        if (HasFatalFailure())
            return;
        // ANO is not null but outside the key. This lets tests tell a key column from one that is
        // merely required, and every insert without a default must supply it.
        Banco().Executar(QStringLiteral(
            "create table T_CAT_PAI (ID integer not null, ANO integer not null, NOME varchar(60),"
            " constraint PK_T_CAT_PAI primary key (ID))"));
        // The primary key has no name of its own, for the probes that must find it by its columns
        // or must not report its index. The %1 and %2 take the server's own types for long text
        // and binary data.
        Banco().Executar(QStringLiteral(
            "create table T_CAT_FILHO (ID integer not null primary key, PAI integer, A integer, B integer,"
            " C integer, D integer, CODIGO char(10), NOME varchar(60), QTD smallint, VALOR double precision,"
            " MOMENTO timestamp, TEXTO %1, BINARIO %2, constraint UQ_T_CAT_FILHO unique (D))")
                             .arg(TextoLongo(), Binario()));
        Banco().Executar(QStringLiteral("create view V_CAT as select ID, NOME from T_CAT_PAI"));
    }

    QString TextoLongo() const
    {
        // The Firebird form spells out sub type and segment size because getFieldType is expected
        // to return that same text, on PostgreSQL as well.
        return Postgres() ? QStringLiteral("text") : QStringLiteral("blob sub_type 1 segment size 80");
    }
    QString Binario() const
    {
        return Postgres() ? QStringLiteral("bytea") : QStringLiteral("blob sub_type 0 segment size 80");
    }

    int Contar(const QString &tabela, const QString &condicao = QString())
    {
        // The condition is joined to the statement as it stands, so it must be valid SQL; an empty
        // one leaves out the where and counts the whole table.
        return Banco().Valor(QStringLiteral("select count(*) from ") + tabela
                             + (condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao))
            .toInt();
    }
};

TEST_P(CatalogoBanco, ProbesSeparamTabelaDeViewEAchamColunas)
{
    // 48 characters, more than the 31 of a classic Firebird name. The probes must answer false for
    // it and not fail.
    const QString longo = QStringLiteral("T_NOME_BEM_MAIS_LONGO_QUE_TRINTA_E_UM_CARACTERES");
    struct Caso {
        const char *nome;
        QString objeto;
        bool tabela, view, porAlias;
    };
    // TableExistePorAlias accepts a table or a view, while ExisteTabela and ExisteView keep them
    // apart. The prefix T_CAT must match nothing, so the comparison is on the whole name, and the
    // server's own relations do not count as tables.
    const Caso casos[] = {
        {"tabela", QStringLiteral("T_CAT_PAI"), true, false, true},
        {"tabela em minúsculas", QStringLiteral("t_cat_pai"), true, false, true},
        {"view", QStringLiteral("V_CAT"), false, true, true},
        {"inexistente", QStringLiteral("T_CAT_NADA"), false, false, false},
        {"prefixo de uma tabela", QStringLiteral("T_CAT"), false, false, false},
        {"nome longo", longo, false, false, false},
        {"relação do próprio servidor", QStringLiteral("RDB$RELATIONS"), false, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ExisteTabela(AliasPadrao, c.objeto), c.tabela);
        EXPECT_EQ(ExisteView(AliasPadrao, c.objeto), c.view);
        EXPECT_EQ(TableExistePorAlias(AliasPadrao, c.objeto), c.porAlias);
    }

    EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME")));
    EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("t_cat_pai"), QStringLiteral("nome")));
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("CODIGO")));
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("T_CAT_PAI"), longo));
    // A view or a missing table has no columns for ExisteCampo.
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("V_CAT"), QStringLiteral("NOME")));
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("T_CAT_NADA"), QStringLiteral("NOME")));
}

TEST_P(CatalogoBanco, ProbesDeIndiceTriggerGeneratorProcedureEConstraint)
{
    // Names are written without quotes, so Firebird stores them in upper case and PostgreSQL in
    // lower case. The probes have to find them under either.
    Banco().Executar(QStringLiteral("create index IX_CAT_NOME on T_CAT_PAI (NOME)"));
    Banco().Executar(QStringLiteral("create sequence G_CAT"));
    // PostgreSQL has no trigger body of its own: the trigger calls a function, which must exist
    // first. P_CAT is a function there, and ExisteProcedure must find it as it finds Firebird's
    // procedure.
    if (Postgres()) {
        Banco().Executar(QStringLiteral("create function P_CAT() returns integer as $$ select 1 $$ language sql"));
        Banco().Executar(QStringLiteral(
            "create function TR_CAT_F() returns trigger as $$ begin return new; end $$ language plpgsql"));
        Banco().Executar(QStringLiteral(
            "create trigger TR_CAT before insert on T_CAT_PAI for each row execute procedure TR_CAT_F()"));
    } else {
        Banco().Executar(QStringLiteral(
            "create procedure P_CAT returns (X integer) as begin X = 1; suspend; end"));
        Banco().Executar(QStringLiteral(
            "create trigger TR_CAT for T_CAT_PAI active before insert position 0 as begin end"));
    }

    struct Caso {
        const char *nome;
        // Wraps probes of different signatures as one call that takes a name, so the loop can put
        // the same four questions to each.
        std::function<bool(const QString &)> probe;
        QString existente;
    };
    const Caso casos[] = {
        {"índice", [](const QString &n) { return ExisteIndice(AliasPadrao, n); }, QStringLiteral("IX_CAT_NOME")},
        {"generator", [](const QString &n) { return ExisteGenerator(AliasPadrao, n); }, QStringLiteral("G_CAT")},
        {"procedure", [](const QString &n) { return ExisteProcedure(AliasPadrao, n); }, QStringLiteral("P_CAT")},
        {"trigger", [](const QString &n) { return ExisteTrigger(AliasPadrao, n); }, QStringLiteral("TR_CAT")},
        {"chave primária",
         [](const QString &n) { return ExisteConstraints(AliasPadrao, n, QStringLiteral("PRIMARY KEY")); },
         QStringLiteral("PK_T_CAT_PAI")},
        {"única", [](const QString &n) { return ExisteConstraints(AliasPadrao, n, QStringLiteral("unique")); },
         QStringLiteral("UQ_T_CAT_FILHO")},
    };
    // Asks for the name as created, in lower case, for a missing one and for one longer than 31
    // characters. The unique case also passes its constraint type in lower case.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(c.probe(c.existente));
        EXPECT_TRUE(c.probe(c.existente.toLower()));
        EXPECT_FALSE(c.probe(QStringLiteral("X_CAT_NADA")));
        EXPECT_FALSE(c.probe(QStringLiteral("X_NOME_BEM_MAIS_LONGO_QUE_TRINTA_E_UM_CARACTERES")));
    }
    // A constraint of another type is not found under that name.
    EXPECT_FALSE(ExisteConstraints(AliasPadrao, QStringLiteral("PK_T_CAT_PAI"), QStringLiteral("FOREIGN KEY")));
}

TEST_P(CatalogoBanco, ExisteCampoDicDados)
{
    // Stored in mixed case and asked for in upper case: the dictionary holds names as typed, so
    // the comparison must ignore case on the stored side too.
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO) values ('t_cat_pai', 'Nome')"));
    EXPECT_TRUE(ExisteCampoDicDados(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME")));
    EXPECT_FALSE(ExisteCampoDicDados(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("ANO")));
    EXPECT_FALSE(ExisteCampoDicDados(AliasPadrao, QStringLiteral("T_CAT_PAI"),
                                     QStringLiteral("X_NOME_BEM_MAIS_LONGO_QUE_TRINTA_E_UM_CARACTERES")));
}

// Repeated, they do nothing, and say so in the log of what was skipped.
TEST_P(CatalogoBanco, CreateTableFieldEDropTableFieldSaoRepetiveis)
{
    // The log outlives a single call, so entries from earlier work would otherwise end up in the
    // exact list compared at the end.
    LimparAlteracoesIgnoradas();
    // A missing table is not created for the sake of the column; the call returns false and logs
    // the reason.
    EXPECT_FALSE(CreateTableField(AliasPadrao, QStringLiteral("T_CAT_NADA"), QStringLiteral("X"),
                                  QStringLiteral("integer")));
    EXPECT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("T_CAT_NADA")));

    // The result tells that the column is there, not that it was added now: the second pass also
    // returns true, and only the log shows that it did nothing.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_TRUE(CreateTableField(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("EXTRA"),
                                     QStringLiteral("varchar(20)")));
        EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("EXTRA")));
    }
    // A row that must still be there after the column is dropped, as the count below checks.
    Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ID, ANO, EXTRA) values (1, 2024, 'x')"));

    // This column never existed, so the first call is already a skip and is logged as ausente.
    DropTableField(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NADA"));
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        DropTableField(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("EXTRA"));
        EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("EXTRA")));
    }
    EXPECT_EQ(Contar(QStringLiteral("T_CAT_PAI")), 1);

    QStringList ignoradas;
    for (const TAlteracaoIgnorada &ignorada : AlteracoesIgnoradas()) {
        // Indexed by the numeric value of Motivo, so the order of these texts must follow the
        // order of the enumerators; a change there would mislabel the log.
        static const QString motivos[] = {QStringLiteral("existe"), QStringLiteral("sem tabela"),
                                          QStringLiteral("ausente")};
        ignoradas << ignorada.Rotina + QLatin1Char(' ') + ignorada.Objeto + QLatin1Char(' ')
                + motivos[static_cast<int>(ignorada.Motivo)];
    }
    // Four entries in call order. The first pass of each loop did real work and logs nothing; only
    // the second passes, the missing table and the missing column appear.
    EXPECT_EQ(ignoradas, QStringList({QStringLiteral("CreateTableField T_CAT_NADA.X sem tabela"),
                                      QStringLiteral("CreateTableField T_CAT_PAI.EXTRA existe"),
                                      QStringLiteral("DropTableField T_CAT_PAI.NADA ausente"),
                                      QStringLiteral("DropTableField T_CAT_PAI.EXTRA ausente")}));
}

TEST_P(CatalogoBanco, CriaForeignKeyDistingueOsQuatroCasos)
{
    const QString filho = QStringLiteral("T_CAT_FILHO");
    const QString pai = QStringLiteral("T_CAT_PAI");
    // The same call is repeated with small changes, each building on the key made here. The result
    // depends on two questions: whether the columns already have such a key, and whether the name
    // is taken.
    EXPECT_EQ(CriaForeignKey(AliasPadrao, filho, QStringLiteral("PAI"), QStringLiteral("FK_CAT_PAI"), pai,
                             QStringLiteral("ID")),
              cvCriou);
    EXPECT_EQ(CriaForeignKey(AliasPadrao, filho, QStringLiteral("PAI"), QStringLiteral("FK_CAT_PAI"), pai,
                             QStringLiteral("ID")),
              cvJaExisteMesmoNome);
    EXPECT_EQ(CriaForeignKey(AliasPadrao, filho, QStringLiteral("pai"), QStringLiteral("fk_cat_pai"), pai,
                             QStringLiteral("id")),
              cvJaExisteMesmoNome);
    // The key over PAI exists under another name, so no second key is made for the same columns.
    EXPECT_EQ(CriaForeignKey(AliasPadrao, filho, QStringLiteral("PAI"), QStringLiteral("FK_CAT_OUTRA"), pai,
                             QStringLiteral("ID")),
              cvJaExisteOutroNome);
    // The name is taken by the key over PAI: nothing is made over A.
    EXPECT_EQ(CriaForeignKey(AliasPadrao, filho, QStringLiteral("A"), QStringLiteral("FK_CAT_PAI"), pai,
                             QStringLiteral("ID")),
              cvNomeJaExiste);
    QString nome;
    // Confirms from the catalogue that the refused call left no key over A; the name returned is
    // empty when nothing is found.
    EXPECT_FALSE(ExisteConstraintsAvancado(AliasPadrao, filho, QStringLiteral("A"), QStringLiteral("FOREIGN KEY"),
                                           nome, pai, QStringLiteral("ID")));
    EXPECT_TRUE(nome.isEmpty());

    // PostgreSQL's index of the key, lost by a run cut between the two
    // statements, comes back with the key found there.
    if (Postgres()) {
        // PostgreSQL makes no index for a foreign key by itself, so CriaForeignKey creates one
        // with the key's name. The assert makes sure there is something to drop in the next step.
        ASSERT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("FK_CAT_PAI")));
        Banco().Executar(QStringLiteral("drop index fk_cat_pai"));
        // The answer is still that the key exists, though this call also restored the index.
        EXPECT_EQ(CriaForeignKey(AliasPadrao, filho, QStringLiteral("PAI"), QStringLiteral("FK_CAT_PAI"), pai,
                                 QStringLiteral("ID")),
                  cvJaExisteMesmoNome);
        EXPECT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("FK_CAT_PAI")));
    }

    // The key holds.
    Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ID, ANO) values (1, 2024)"));
    Banco().Executar(QStringLiteral("insert into T_CAT_FILHO (ID, PAI) values (1, 1)"));
    // Written as try and catch because the kind of error matters: EXPECT_THROW would accept any
    // EBancoDados, even one from a mistyped statement.
    try {
        Banco().Executar(QStringLiteral("insert into T_CAT_FILHO (ID, PAI) values (2, 99)"));
        ADD_FAILURE() << "a child without parent was accepted";
    } catch (const EBancoDados &erro) {
        EXPECT_EQ(erro.Tipo(), EBancoDados::TTipo::Referenciado);
    }
    EXPECT_EQ(Contar(filho), 1);
}

TEST_P(CatalogoBanco, ExisteConstraintsAvancadoComparaColunasETabelaLigada)
{
    // A key of two columns and a named foreign key, needed to test column lists in another order,
    // too short and too long.
    Banco().Executar(QStringLiteral(
        "create table T_CAT_NETO (ID integer not null, ANO integer not null, PAI integer,"
        " constraint PK_T_CAT_NETO primary key (ID, ANO),"
        " constraint FK_CAT_NETO foreign key (PAI) references T_CAT_PAI (ID))"));
    struct Caso {
        const char *nome;
        QString tabela, campos, tipo, ligacao, camposLigacao;
        bool existe;
        QString constraint;
    };
    // The columns must be the same set as the constraint's, in any order: for the key (ID, ANO)
    // the list ANO,ID matches, while ID alone and ID,ANO,PAI do not. For a foreign key the linked
    // table must match too. Linked columns are compared when given, and an empty list accepts the
    // key whatever it points to.
    const Caso casos[] = {
        {"chave em qualquer ordem", "T_CAT_NETO", "ANO,ID", "PRIMARY KEY", "", "", true, "PK_T_CAT_NETO"},
        {"parte da chave", "T_CAT_NETO", "ID", "PRIMARY KEY", "", "", false, ""},
        {"chave e mais uma coluna", "T_CAT_NETO", "ID,ANO,PAI", "PRIMARY KEY", "", "", false, ""},
        {"estrangeira ligada", "T_CAT_NETO", "PAI", "FOREIGN KEY", "T_CAT_PAI", "ID", true, "FK_CAT_NETO"},
        {"estrangeira sem colunas ligadas", "T_CAT_NETO", "PAI", "FOREIGN KEY", "T_CAT_PAI", "", true,
         "FK_CAT_NETO"},
        {"outra tabela ligada", "T_CAT_NETO", "PAI", "FOREIGN KEY", "T_CAT_FILHO", "ID", false, ""},
        {"outras colunas ligadas", "T_CAT_NETO", "PAI", "FOREIGN KEY", "T_CAT_PAI", "ID,ANO", false, ""},
        {"única", "T_CAT_FILHO", "D", "UNIQUE", "", "", true, "UQ_T_CAT_FILHO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts with junk so that the comparison below shows the name is cleared when no
        // constraint is found, not just left untouched.
        QString nome = QStringLiteral("lixo");
        EXPECT_EQ(ExisteConstraintsAvancado(AliasPadrao, c.tabela, c.campos, c.tipo, nome, c.ligacao,
                                            c.camposLigacao),
                  c.existe);
        // Raised to upper case because PostgreSQL returns the stored name in lower case.
        EXPECT_EQ(nome.toUpper(), c.constraint);
    }
}

TEST_P(CatalogoBanco, ExistePrimaryKeyAvancado)
{
    struct Caso {
        const char *nome;
        QString tabela, campos;
        bool existe;
    };
    // Looser than ExisteConstraintsAvancado: one listed column in the key is enough. T_CAT_PAI has
    // its key on ID alone, yet ID,ANO is true; ANO,NOME has no key column and is false. A unique
    // constraint does not count as a key.
    const Caso casos[] = {
        {"uma das colunas está na chave", "T_CAT_PAI", "ID,ANO", true},
        {"minúsculas", "t_cat_pai", "ano,id", true},
        {"nenhuma na chave", "T_CAT_PAI", "ANO,NOME", false},
        {"chave sem nome", "T_CAT_FILHO", "ID", true},
        {"coluna de uma única", "T_CAT_FILHO", "D", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ExistePrimaryKeyAvancado(AliasPadrao, c.tabela, c.campos), c.existe);
    }
}

TEST_P(CatalogoBanco, ExisteIndiceAvancadoExigeColunasOrdemUnicidadeEDirecao)
{
    // The two indexes share columns A and B, so a search for A,B must be turned down by one for
    // its order and by the other for its extra column.
    Banco().Executar(QStringLiteral("create index IX_CAT_BA on T_CAT_FILHO (B, A)"));
    Banco().Executar(QStringLiteral("create index IX_CAT_ABC on T_CAT_FILHO (A, B, C)"));
    // PostgreSQL sets the direction on each column, Firebird on the index as a whole; over one
    // column the two mean the same.
    Banco().Executar(Postgres() ? QStringLiteral("create unique index IX_CAT_C on T_CAT_FILHO (C desc)")
                                : QStringLiteral("create unique descending index IX_CAT_C on T_CAT_FILHO (C)"));
    // Adds an index that belongs to a foreign key, for the last case of the table.
    ASSERT_EQ(CriaForeignKey(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("PAI"),
                             QStringLiteral("FK_CAT_IDX"), QStringLiteral("T_CAT_PAI"), QStringLiteral("ID")),
              cvCriou);

    struct Caso {
        const char *nome;
        QString campos;
        // As the cases use it, 0 asks for an ascending index, 1 for a descending one and 2 for
        // either.
        int tipo;
        bool unico;
        QString indice;  // empty: none found
    };
    // Columns, order, uniqueness and direction must agree together. IX_CAT_C is unique and
    // descending, so C is found with type 1 or 2 and unico true, but not as ascending, nor with
    // unico false. The last three cases show that indexes held by a primary key, a unique
    // constraint or a foreign key are not reported.
    const Caso casos[] = {
        {"A,B não é B,A nem A,B,C", "A,B", 0, false, ""},
        {"B,A", "B,A", 0, false, "IX_CAT_BA"},
        {"minúsculas e brancos", " b , a ", 0, false, "IX_CAT_BA"},
        {"A,B,C", "A,B,C", 0, false, "IX_CAT_ABC"},
        {"B,A descendente", "B,A", 1, false, ""},
        {"B,A único", "B,A", 0, true, ""},
        {"C único descendente", "C", 1, true, "IX_CAT_C"},
        {"C único em qualquer direção", "C", 2, true, "IX_CAT_C"},
        {"C único ascendente", "C", 0, true, ""},
        {"C não único", "C", 2, false, ""},
        {"chave primária sem nome", "ID", 2, true, ""},
        {"restrição única", "D", 2, true, ""},
        {"chave estrangeira", "PAI", 2, false, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QString nome = QStringLiteral("lixo");
        EXPECT_EQ(ExisteIndiceAvancado(AliasPadrao, QStringLiteral("T_CAT_FILHO"), c.campos, nome, c.tipo, c.unico),
                  !c.indice.isEmpty());
        EXPECT_EQ(nome.toUpper(), c.indice);
        // The overload without a name must give the same answer, so a change to one has to be made
        // in step with the other.
        EXPECT_EQ(ExisteIndiceAvancado(AliasPadrao, QStringLiteral("T_CAT_FILHO"), c.campos, c.tipo, c.unico),
                  !c.indice.isEmpty());
    }
}

TEST_P(CatalogoBanco, TipoTamanhoENotNullDasColunas)
{
    struct Caso {
        const char *campo;
        QString tipo, base;
        int tamanho;
        bool naoNulo;
    };
    // Types are reported in Firebird's words on both servers, so PostgreSQL's text and bytea come
    // back as BLOB of sub type 1 and 0. The size is the declared length for character columns and
    // the storage size for numbers, for example 4 for INTEGER and 2 for SMALLINT; a BLOB gives 8.
    // A missing column gives empty texts, 0 and false.
    const Caso casos[] = {
        {"CODIGO", "CHAR(10)", "CHAR", 10, false},
        {"nome", "VARCHAR(60)", "VARCHAR", 60, false},
        {"ID", "INTEGER", "INTEGER", 4, true},
        {"QTD", "SMALLINT", "SMALLINT", 2, false},
        {"VALOR", "DOUBLE PRECISION", "DOUBLE PRECISION", 8, false},
        {"MOMENTO", "TIMESTAMP", "TIMESTAMP", 8, false},
        {"TEXTO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80", "BLOB", 8, false},
        {"BINARIO", "BLOB SUB_TYPE 0 SEGMENT SIZE 80", "BLOB", 8, false},
        {"NADA", "", "", 0, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        const QString campo = QString::fromUtf8(c.campo);
        // Junk again, to show that the base type is overwritten even for the column that does not
        // exist.
        QString base = QStringLiteral("lixo");
        EXPECT_EQ(getFieldType(AliasPadrao, QStringLiteral("T_CAT_FILHO"), campo, base), c.tipo);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("T_CAT_FILHO"), campo), c.tamanho);
        EXPECT_EQ(VerificaCampoNotNull(AliasPadrao, QStringLiteral("t_cat_filho"), campo), c.naoNulo);
    }
    QString base;
    EXPECT_EQ(getFieldType(AliasPadrao, QStringLiteral("T_CAT_NADA"), QStringLiteral("ID"), base), QString());
    EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("T_CAT_NADA"), QStringLiteral("ID")), 0);
    EXPECT_FALSE(VerificaCampoNotNull(AliasPadrao, QStringLiteral("T_CAT_NADA"), QStringLiteral("ID")));
}

// A join of a number column to a text one finds its rows on both servers;
// columns of one kind are compared as they are.
TEST_P(CatalogoBanco, IgualdadeDeColunasDeTiposDiferentes)
{
    // Key 7 appears in the child both as the number in PAI and as the text in NOME, so each of the
    // three joins must find exactly one pair.
    Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ID, ANO, NOME) values (7, 2024, 'sete')"));
    Banco().Executar(QStringLiteral("insert into T_CAT_FILHO (ID, PAI, NOME) values (1, 7, '7')"));
    struct Caso {
        const char *nome;
        QString tabelaA, colunaA, tabelaB, colunaB;
    };
    const Caso casos[] = {
        {"número com texto", "T_CAT_PAI", "ID", "T_CAT_FILHO", "NOME"},
        {"texto com número", "T_CAT_FILHO", "NOME", "T_CAT_PAI", "ID"},
        {"número com número", "T_CAT_PAI", "ID", "T_CAT_FILHO", "PAI"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The alias follows the table, not the position, because the query below fixes P and F
        // while the cases swap the sides.
        const QString apelidoA = c.tabelaA == QLatin1String("T_CAT_PAI") ? QStringLiteral("P") : QStringLiteral("F");
        const QString apelidoB = apelidoA == QLatin1String("P") ? QStringLiteral("F") : QStringLiteral("P");
        const QString igualdade =
            IgualdadeDeColunas(AliasPadrao, apelidoA + QLatin1Char('.') + c.colunaA, c.tabelaA, c.colunaA,
                               apelidoB + QLatin1Char('.') + c.colunaB, c.tabelaB, c.colunaB);
        // PostgreSQL has no equality between integer and varchar and would refuse a plain
        // comparison, so a condition without the needed conversion fails here with an error, not
        // with a count of 0. The condition is printed when the count is wrong.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_CAT_PAI P join T_CAT_FILHO F on (%1)")
                                    .arg(igualdade))
                      .toInt(),
                  1)
            << igualdade.toStdString();
    }
}

// Text columns of their own character set or collation are named where the
// server keeps them per column; none where the database holds them.
TEST_P(CatalogoBanco, ColunasForaDaColacao)
{
    // Only Firebird gets columns with character sets of their own: A has the expected pair, B
    // another one, and C is no text at all.
    if (Postgres())
        Banco().Executar(QStringLiteral("create table T_COLACAO (A varchar(10), B varchar(10), C integer)"));
    else
        Banco().Executar(QStringLiteral("create table T_COLACAO (A varchar(10) character set WIN1252 collate "
                                        "WIN_PTBR, B varchar(10) character set ASCII, C integer)"));
    // The list also names a table that does not exist, which must be passed over without an error.
    const QStringList colunas{QStringLiteral("T_COLACAO.A"), QStringLiteral("T_COLACAO.B"),
                              QStringLiteral("T_COLACAO.C"), QStringLiteral("T_CAT_NADA.X")};
    const QList<QPair<QString, QString>> fora =
        ColunasForaDaColacao(AliasPadrao, colunas, QStringLiteral("WIN1252"), QStringLiteral("WIN_PTBR"));
    // On Firebird only B is returned, as a pair of table and column; A matches what is asked for
    // and the integer has no collation to compare.
    if (Postgres())
        EXPECT_TRUE(fora.isEmpty());
    else
        EXPECT_EQ(fora, (QList<QPair<QString, QString>>{{QStringLiteral("T_COLACAO"), QStringLiteral("B")}}));
}

TEST_P(CatalogoBanco, SetNotNullRecusaNulosEGuardaOsDados)
{
    // Rows 1 to 3 get a null NOME, rows 4 and 5 get 'nome 4' and 'nome 5'. The refusal must
    // therefore count 3 rows, and the two filled ones show later whether data survived.
    for (int id = 1; id <= 5; ++id) {
        Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ID, ANO, NOME) values (%1, 2024, %2)")
                             .arg(id)
                             .arg(id <= 3 ? QStringLiteral("null") : QStringLiteral("'nome %1'").arg(id)));
    }
    try {
        SetNotNull(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME"), QStringLiteral("varchar(60)"),
                   true);
        ADD_FAILURE() << "null rows were not refused";
    } catch (const EAbortado &e) {
        // The text is compared to the letter, double space included, so a rewording in SetNotNull
        // has to be made here as well.
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Existe 3 Registro(s)  com o campo NOME nulos, verifique a tabela T_CAT_PAI"));
    }
    // The refusal comes before any change: the column still accepts nulls and the three null rows
    // are as they were.
    EXPECT_FALSE(VerificaCampoNotNull(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME")));
    EXPECT_EQ(Contar(QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME is null")), 3);

    // Fills the nulls from the key, so row 2 becomes 'nome 2', which is read back after both
    // changes of the column.
    Banco().Executar(QStringLiteral("update T_CAT_PAI set NOME = 'nome ' || ID where NOME is null"));
    SetNotNull(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME"), QStringLiteral("varchar(60)"), true);
    EXPECT_TRUE(VerificaCampoNotNull(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME")));
    // Tests the rule by its effect, not only by what the catalogue says: an insert without NOME
    // must now fail.
    EXPECT_THROW(Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ID, ANO) values (6, 2024)")), EBancoDados);
    // Already so: nothing to do, no null count.
    SetNotNull(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME"), QStringLiteral("varchar(60)"), true);

    SetNotNull(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME"), QStringLiteral("varchar(60)"), false);
    EXPECT_FALSE(VerificaCampoNotNull(AliasPadrao, QStringLiteral("T_CAT_PAI"), QStringLiteral("NOME")));
    // The same kind of insert that failed above must pass once the column accepts nulls again. It
    // leaves row 6 with a null NOME.
    Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ID, ANO) values (6, 2024)"));

    // One value filled by the update and one from the first inserts are read, after the column was
    // made required and then optional again.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from T_CAT_PAI where ID = 2")).toString(),
              QStringLiteral("nome 2"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from T_CAT_PAI where ID = 5")).toString(),
              QStringLiteral("nome 5"));
    // The view over the column still reads it.
    EXPECT_EQ(Contar(QStringLiteral("V_CAT"), QStringLiteral("NOME is not null")), 5);
}

TEST_P(CatalogoBanco, SetNotNullNaoRelataRecusaDoServidor)
{
    // A view's column cannot be altered: the refusal is rolled back and
    // not reported, and the connection goes on working.
    Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ID, ANO, NOME) values (1, 2024, 'a')"));
    // Differs from the null rows of the test above, which do raise an error: a refusal by the
    // server itself stays silent, so a caller that needs certainty must ask VerificaCampoNotNull
    // afterwards.
    EXPECT_NO_THROW(SetNotNull(AliasPadrao, QStringLiteral("V_CAT"), QStringLiteral("NOME"),
                               QStringLiteral("varchar(60)"), true));
    // A transaction left open or failed would make later statements on this connection fail or
    // stay uncommitted; the count that follows shows that it still answers.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Contar(QStringLiteral("V_CAT")), 1);
}

TEST_P(CatalogoBanco, GeneratorTriggerEAtualizaGenerator)
{
    // True means created by this call, so the second call returns false for the same name. This is
    // unlike CreateTableField, which returns true for a column already there.
    EXPECT_TRUE(CreateGenerator(AliasPadrao, QStringLiteral("G_CAT_PAI")));
    EXPECT_FALSE(CreateGenerator(AliasPadrao, QStringLiteral("G_CAT_PAI")));
    EXPECT_TRUE(ExisteGenerator(AliasPadrao, QStringLiteral("G_CAT_PAI")));
    // Twice: the second replaces the first.
    for (int vez = 1; vez <= 2; ++vez)
        EXPECT_TRUE(CreateAutoIncTrigger(AliasPadrao, QStringLiteral("TR_CAT_PAI_ID"), QStringLiteral("T_CAT_PAI"),
                                         QStringLiteral("ID"), QStringLiteral("G_CAT_PAI")));
    EXPECT_TRUE(ExisteTrigger(AliasPadrao, QStringLiteral("TR_CAT_PAI_ID")));

    // An empty table: the next value is 1.
    AtualizaGenerator(QStringLiteral("G_CAT_PAI"), QStringLiteral("T_CAT_PAI"), QStringLiteral("ID"));
    // ID is left out, though it is not null: the trigger has to fill it from the generator before
    // the insert is checked.
    Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ANO) values (2024)"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select max(ID) from T_CAT_PAI")).toInt(), 1);

    // A given key is kept; the next generated one follows the maximum.
    Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ID, ANO) values (50, 2024)"));
    // Brings the generator up to the largest key, 50, which was given by hand; the next insert
    // without a key must then get 51.
    AtualizaGenerator(QStringLiteral("G_CAT_PAI"), QStringLiteral("T_CAT_PAI"), QStringLiteral("ID"));
    Banco().Executar(QStringLiteral("insert into T_CAT_PAI (ANO, NOME) values (2025, 'gerado')"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID from T_CAT_PAI where NOME = 'gerado'")).toInt(), 51);
}

TEST_P(CatalogoBanco, AlterTableFieldAlargaOuAvisaDaRecusa)
{
    // Takes the place of the real message boxes and keeps what would have been shown, so the test
    // can run unattended and count the warnings.
    TDialogosTeste dialogos;
    Banco().Executar(QStringLiteral("create table T_CAT_ALT (ID integer not null, CURTO varchar(10), LONGO varchar(60))"));
    // The ten letters fill CURTO completely, and the 21 characters of LONGO cannot fit the five
    // asked for further down.
    Banco().Executar(QStringLiteral("insert into T_CAT_ALT values (1, 'abcdefghij', 'texto maior que cinco')"));

    EXPECT_TRUE(AlterTableField(AliasPadrao, QStringLiteral("T_CAT_ALT"), QStringLiteral("CURTO"),
                                QStringLiteral("varchar(60)")));
    EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("T_CAT_ALT"), QStringLiteral("CURTO")), 60);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CURTO from T_CAT_ALT")).toString(), QStringLiteral("abcdefghij"));
    // A missing column gives false without a message, unlike a refusal by the server, which is
    // shown to the user.
    EXPECT_FALSE(AlterTableField_BDE(AliasPadrao, QStringLiteral("T_CAT_ALT"), QStringLiteral("NADA"),
                                     QStringLiteral("varchar(60)")));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // Refused inside the caller's transaction: the caller's work goes on.
    {
        TTransacao transacao(AliasPadrao);
        Banco().Executar(QStringLiteral("insert into T_CAT_ALT (ID) values (2)"));
        // PostgreSQL fails every later statement of a transaction after an error unless the failed
        // part is undone alone. The insert that follows and the commit show that the caller's
        // transaction is still usable.
        EXPECT_FALSE(AlterTableField(AliasPadrao, QStringLiteral("T_CAT_ALT"), QStringLiteral("LONGO"),
                                     QStringLiteral("varchar(5)")));
        Banco().Executar(QStringLiteral("insert into T_CAT_ALT (ID) values (3)"));
        transacao.Confirmar();
    }
    // Neither the widening nor the missing column added a message, so the single one here is from
    // the refused change.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Alteração de Tipo de Campo"));
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(
        QStringLiteral("Não foi possível alterar o  campo [LONGO].\n\rMensagem: ")));
    // The fixed opening takes 54 characters, so a text longer than 60 must also carry the server's
    // own words.
    EXPECT_GT(dialogos.mensagens[0].texto.size(), 60);
    EXPECT_EQ(dialogos.mensagens[0].icone, IDialogos::TIcone::Erro);
    EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("T_CAT_ALT"), QStringLiteral("LONGO")), 60);
    // Row 1 from outside the transaction plus rows 2 and 3, inserted before and after the refusal:
    // none was lost with it.
    EXPECT_EQ(Contar(QStringLiteral("T_CAT_ALT")), 3);
}

TEST_P(CatalogoBanco, RenameCampoGuardaOsDados)
{
    Banco().Executar(QStringLiteral("insert into T_CAT_FILHO (ID, NOME, TEXTO) values (1, 'n', 'um texto longo')"));
    // Renames a long text column and a plain one, since the two are stored in different ways and
    // both must keep their contents.
    RenameCampo(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("TEXTO"), QStringLiteral("OBSERVACAO"));
    RenameCampo(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("NOME"), QStringLiteral("TITULO"));
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("TEXTO")));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select OBSERVACAO from T_CAT_FILHO")).toString(),
              QStringLiteral("um texto longo"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TITULO from T_CAT_FILHO")).toString(), QStringLiteral("n"));
    QString base;
    // The renamed column must also keep its type, here in the Firebird wording that getFieldType
    // uses for both servers.
    EXPECT_EQ(getFieldType(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("OBSERVACAO"), base),
              QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80"));
}

TEST_P(CatalogoBanco, IndiceEConstraintCriadosEDesfeitos)
{
    EXPECT_TRUE(CreateIndice(AliasPadrao, QStringLiteral("IX_CAT_NOVO"), QStringLiteral("T_CAT_FILHO"),
                             QStringLiteral("A,B")));
    // Looked up by its columns, ascending and not unique, which shows what kind of index
    // CreateIndice makes when given nothing more.
    EXPECT_TRUE(ExisteIndiceAvancado(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("A,B"), 0, false));

    EXPECT_TRUE(DropConstraint(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("UQ_T_CAT_FILHO"),
                               QStringLiteral("UNIQUE")));
    // The constraint is already gone: the second call returns false and raises no error.
    EXPECT_FALSE(DropConstraint(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("UQ_T_CAT_FILHO"),
                                QStringLiteral("UNIQUE")));
    EXPECT_FALSE(ExisteConstraints(AliasPadrao, QStringLiteral("UQ_T_CAT_FILHO"), QStringLiteral("UNIQUE")));
    // Two rows with D equal to 7 can be stored only if the unique rule is really gone, together
    // with the index that enforced it.
    Banco().Executar(QStringLiteral("insert into T_CAT_FILHO (ID, D) values (1, 7)"));
    Banco().Executar(QStringLiteral("insert into T_CAT_FILHO (ID, D) values (2, 7)"));
}

TEST_P(CatalogoBanco, NomeQueNaoEIdentificadorERecusado)
{
    // The semicolon makes this an invalid identifier. It would end one statement and begin another
    // if a helper joined it to its SQL unchecked.
    const QString mau = QStringLiteral("X;DROP");
    const QString t = QStringLiteral("T_CAT_PAI");
    const QString c = QStringLiteral("NOME");
    struct Caso {
        const char *nome;
        std::function<void()> chamada;
    };
    // The bad name goes in as table, column, linked column or generator, depending on the helper.
    // In ExisteIndiceAvancado it follows a valid ID, so the names of a list must be checked one by
    // one and not just the first. A new helper that builds SQL from names belongs in this table.
    const Caso casos[] = {
        {"ExisteTabela", [&] { ExisteTabela(AliasPadrao, mau); }},
        {"ExisteCampo", [&] { ExisteCampo(AliasPadrao, t, mau); }},
        {"ExisteIndiceAvancado", [&] { ExisteIndiceAvancado(AliasPadrao, t, QStringLiteral("ID,") + mau, 0, false); }},
        {"CreateTableField", [&] { CreateTableField(AliasPadrao, t, mau, QStringLiteral("integer")); }},
        {"AlterTableField", [&] { AlterTableField(AliasPadrao, mau, c, QStringLiteral("varchar(80)")); }},
        {"RenameCampo", [&] { RenameCampo(AliasPadrao, t, c, mau); }},
        {"SetNotNull", [&] { SetNotNull(AliasPadrao, t, mau, QString(), true); }},
        {"CreateIndice", [&] { CreateIndice(AliasPadrao, QStringLiteral("IX_CAT_X"), t, mau); }},
        {"CriaForeignKey",
         [&] { CriaForeignKey(AliasPadrao, QStringLiteral("T_CAT_FILHO"), QStringLiteral("PAI"),
                              QStringLiteral("FK_X"), t, mau); }},
        {"CreateAutoIncTrigger",
         [&] { CreateAutoIncTrigger(AliasPadrao, QStringLiteral("TR_X"), t, QStringLiteral("ID"), mau); }},
        {"AtualizaGenerator", [&] { AtualizaGenerator(mau, t, QStringLiteral("ID")); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // ENomeSQLInvalido is expected by type, so an error from the server about a broken
        // statement would not pass for a refusal of the name.
        EXPECT_THROW(caso.chamada(), ENomeSQLInvalido);
    }
    // The table named in several of the calls is still there, and the index asked for with a bad
    // column was not made.
    EXPECT_TRUE(ExisteTabela(AliasPadrao, t));
    EXPECT_FALSE(ExisteIndice(AliasPadrao, QStringLiteral("IX_CAT_X")));
}

// Each server gets its own run of every test above, so a difference between them shows up under
// the name that NomeServidorTeste gives.
INSTANTIATE_TEST_SUITE_P(Servidores, CatalogoBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
