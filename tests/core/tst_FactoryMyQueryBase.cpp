/*
 * Checks, on every server listed by ServidoresDeTeste, who ends a transaction when data-access
 * objects work alone or inside one another, and how a script runs its commands by position. A
 * small object derived from TFactoryMyQueryBase writes rows and an audit line through the
 * inherited query and audit members; the tests then count the rows and ask TransacaoAberta what is
 * still open on AliasPadrao. Each test creates FAB_TESTE first, since the writes and the counts
 * both need it.
 */
#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FactoryMyQueryBase.h"

namespace {

// Gravar throws this type and the tests catch it as EFactoryError, so the public derivation is
// part of what they rely on.
class EFabTesteGravar : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

// A data-access object as the program's own are written: its own
// transaction, or the caller's, around its work and its audit line.
class TFabTeste : public TFactoryMyQueryBase
{
public:
    // Stores one row per code, all or none.
    void Gravar(const QList<int> &codigos)
    {
        // Started outside the try, so a failure to start does not run the Rollback below and
        // leaves Gravar with its own error.
        StartTransaction();
        try {
            // Prepared once and run again with new bindings for each code; code 3 stores the row
            // (3, 'n3').
            quMyQuery.Preparar(QStringLiteral("insert into FAB_TESTE (ID, NOME) values (:ID, :NOME)"));
            for (const int codigo : codigos) {
                quMyQuery.Vincular(QStringLiteral("ID"), codigo);
                quMyQuery.Vincular(QStringLiteral("NOME"), QStringLiteral("n%1").arg(codigo));
                quMyQuery.Executar();
            }
            // Written before Commit, so the audit line stands or falls with the rows it reports.
            objAuditoria.Auditar(QStringLiteral("Gravou %1 registros").arg(codigos.size()));
            Commit();
        } catch (const EKoltErro &) {
            Rollback();
            throw EFabTesteGravar(QStringLiteral("Registro já cadastrado."));
        }
    }

    // Starts its transaction, writes and returns without ending it.
    void GravarSemTerminar(int codigo)
    {
        StartTransaction();
        quMyQuery.Preparar(QStringLiteral("insert into FAB_TESTE (ID) values (:ID)"));
        quMyQuery.Vincular(QStringLiteral("ID"), codigo);
        quMyQuery.Executar();
    }
};

// NOME holds 10 characters, so the 12 of "longo demais" make an update fail in the script test;
// the primary key makes a repeated ID fail.
void fab_CriarTabela(TBancoTeste &banco)
{
    banco.Executar(QStringLiteral("create table FAB_TESTE (ID integer not null primary key, NOME varchar(10))"));
}

// SQL cannot bind a table name as a parameter, so it goes into the text; the callers here pass
// fixed names.
int fab_Quantos(TBancoTeste &banco, const QString &tabela)
{
    return banco.Valor(QStringLiteral("select count(*) from %1").arg(tabela)).toInt();
}

} // namespace

class FactoryMyQueryBase : public TesteBanco
{
};

TEST_P(FactoryMyQueryBase, SozinhoConfirmaOuDesfazASuaTransacao)
{
    fab_CriarTabela(Banco());
    TFabTeste objeto;
    objeto.Rollback();   // nothing started: nothing happens
    objeto.Commit();

    objeto.Gravar({1, 2});
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(fab_Quantos(Banco(), QStringLiteral("FAB_TESTE")), 2);
    EXPECT_EQ(fab_Quantos(Banco(), QStringLiteral("UVE_AUDITORIA")), 1);

    // The second row repeats a key: the first row and the audit line go.
    try {
        // 3 is inserted before 1 breaks the primary key, so a count still at 2 shows that row 3
        // was undone.
        objeto.Gravar({3, 1});
        ADD_FAILURE() << "a repeated key must raise";
    } catch (const EFactoryError &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Registro já cadastrado."));
    }
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_FALSE(objeto.TransactionStarting());
    EXPECT_EQ(fab_Quantos(Banco(), QStringLiteral("FAB_TESTE")), 2);
    EXPECT_EQ(fab_Quantos(Banco(), QStringLiteral("UVE_AUDITORIA")), 1);
}

TEST_P(FactoryMyQueryBase, DentroDeOutroObjetoQuemComecouTermina)
{
    fab_CriarTabela(Banco());
    // Both endings use the same tables, which are emptied at the top of each pass so that the
    // counts start from zero.
    for (const bool confirmar : {true, false}) {
        SCOPED_TRACE(confirmar ? "commit" : "rollback");
        Banco().Executar(QStringLiteral("delete from FAB_TESTE"));
        Banco().Executar(QStringLiteral("delete from UVE_AUDITORIA"));

        TFabTeste externo;
        externo.StartTransaction();
        ASSERT_TRUE(externo.TransactionStarting());
        TFabTeste interno;
        interno.Gravar({1});   // its Commit leaves the transaction to the outer object
        EXPECT_FALSE(interno.TransactionStarting());
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));

        // A failure inside undoes the inner object's own writes alone; the
        // outer work goes on sound, on both servers.
        EXPECT_THROW(interno.Gravar({1}), EFactoryError);
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));

        if (confirmar)
            externo.Commit();
        else
            externo.Rollback();
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        // The inner object has already called Commit, so a count of 0 after the outer rollback
        // shows that its Commit made nothing final.
        const int esperadas = confirmar ? 1 : 0;
        EXPECT_EQ(fab_Quantos(Banco(), QStringLiteral("FAB_TESTE")), esperadas);
        EXPECT_EQ(fab_Quantos(Banco(), QStringLiteral("UVE_AUDITORIA")), esperadas);
    }
}

TEST_P(FactoryMyQueryBase, ObjetoDestruidoSemTerminarDesfaz)
{
    fab_CriarTabela(Banco());
    {
        // The inner block ends the object's life before the checks, as its destruction is what has
        // to close the transaction.
        TFabTeste objeto;
        objeto.GravarSemTerminar(1);
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));
    }
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(fab_Quantos(Banco(), QStringLiteral("FAB_TESTE")), 0);
}

TEST_P(FactoryMyQueryBase, ScriptPorPosicaoComParametrosPorNomeOuOrdem)
{
    fab_CriarTabela(Banco());
    TScriptComandos script;
    script.AdicionarComando(QStringLiteral("Inserir"),
                            QStringLiteral("insert into FAB_TESTE (ID, NOME) values (:ID, :NOME)"));
    script.AdicionarComando(QStringLiteral("Renomear"),
                            QStringLiteral("update FAB_TESTE set NOME = :NOVO where ID = :ID and NOME <> 'a:b'"));
    // Names come once each in the order they first appear across both commands. The :b inside the
    // quoted 'a:b' is text, not a parameter.
    EXPECT_EQ(script.Parametros(), QStringList({QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("NOVO")}));

    // A parameter without a value is refused, not sent as null.
    EXPECT_THROW(ExecStatement(script, 0), EKoltErro);

    const auto nome = [this](int id) {
        return Banco().Valor(QStringLiteral("select NOME from FAB_TESTE where ID = %1").arg(id)).toString();
    };
    EXPECT_TRUE(ExecuteScriptWithParameters(script, {QStringLiteral("id"), QStringLiteral("NOME")},
                                            {1, QStringLiteral("um")}, 0));
    // With no names, values follow the order of Parametros: 2 goes to ID and "dois" to NOME. NOVO
    // may stay without a value, since command 0 does not use it.
    EXPECT_TRUE(ExecuteScriptWithParameters(script, {}, {2, QStringLiteral("dois")}, 0));
    EXPECT_TRUE(ExecuteScriptWithParameters(script, {QStringLiteral("NOVO"), QStringLiteral("ID")},
                                            {QStringLiteral("UM"), 1}, 1));
    EXPECT_EQ(nome(1), QStringLiteral("UM"));
    EXPECT_EQ(nome(2), QStringLiteral("dois"));

    struct TRecusa {
        const char *caso;
        QStringList nomes;
        QVariantList valores;
        int indice;
    };
    // Each row has one reason to fail: ID_PRAZO is unknown, two names meet one value, four values
    // meet three parameters, index 2 is past commands 0 and 1, and ID 1 is already stored. The
    // call must answer false, not throw, and leave the two rows as they were.
    const QList<TRecusa> recusas = {
        {"nome que o script não tem", {QStringLiteral("ID"), QStringLiteral("ID_PRAZO")}, {3, 0}, 0},
        {"nome sem valor", {QStringLiteral("ID"), QStringLiteral("NOME")}, {3}, 0},
        {"mais valores que parâmetros", {}, {3, QStringLiteral("x"), QStringLiteral("y"), 4}, 0},
        {"comando que não existe", {}, {3}, 2},
        {"chave repetida", {}, {1, QStringLiteral("x")}, 0},
        // The whole script in one transaction: the insert of 3 goes with
        // the failing update.
        {"script inteiro com o segundo falhando", {}, {3, QStringLiteral("tres"), QStringLiteral("longo demais")}, -1},
    };
    for (const TRecusa &recusa : recusas) {
        SCOPED_TRACE(recusa.caso);
        EXPECT_FALSE(ExecuteScriptWithParameters(script, recusa.nomes, recusa.valores, recusa.indice));
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        EXPECT_EQ(fab_Quantos(Banco(), QStringLiteral("FAB_TESTE")), 2);
    }
    // ExecStatement passes the server's refusal on.
    script.DefinirParametro(QStringLiteral("ID"), 1);
    EXPECT_THROW(ExecStatement(script, 0), EBancoDados);

    // Index -1 runs both commands: row 3 goes in as "tres" and the update, sharing the ID value,
    // renames it to "TRES".
    EXPECT_TRUE(ExecuteScriptWithParameters(script, {}, {3, QStringLiteral("tres"), QStringLiteral("TRES")}, -1));
    EXPECT_EQ(nome(3), QStringLiteral("TRES"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, FactoryMyQueryBase, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
