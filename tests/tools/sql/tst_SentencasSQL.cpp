/*
 * Checks how SQL statements kept in the database are stored, shared, authorised and run, and how
 * their column settings, chart rules and text export behave. A typical case stores a statement
 * through NovaSentenca, reads it back by its number and passes it to PrepararConsultaMonitor and
 * then AbrirResultadoMonitor, or to the functions that keep the column settings. The global Info
 * says who is acting and whether he is a supervisor, so a case changes it before the call it
 * tests, and the fixture puts it back afterwards. The database cases run once for each server that
 * ServidoresDeTeste gives; the MonitorConsultas cases at the end need no connection.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "Info.h"
#include "MonitorConsultas.h"
#include "SentencasSQL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Inserts a stored statement and gives its number.
int NovaSentenca(const QString &modulo, const QString &descricao, const QString &sql, int usuario = 0,
                 const QList<TUsuarioPermitido> &permitidos = {})
{
    // Autor is not set here. It is recorded as the user in Info.Codigo_Usuario when the statement
    // is stored, so a case that cares about authorship must set Info before calling this.
    TSentencaSQL s;
    s.Modulo = modulo;
    s.Descricao = descricao;
    s.Relatorio = sql;
    s.Usuario = usuario;
    // Must come first: it fills s.Referencial, the key for the list of allowed users and the value
    // returned.
    GravarSentenca(AliasPadrao, s);
    // The allowed users go in by a second write of their own. The current user has just become the
    // author, so the authorship check lets him through.
    if (!permitidos.isEmpty())
        GravarUsuariosSentenca(AliasPadrao, s.Referencial, PacoteUsuarios(permitidos));
    return s.Referencial;
}

// Keeps the order of the list, so comparing its result checks the sorting as well as the choice of
// statements.
QStringList Descricoes(const QList<TSentencaSQL> &lista)
{
    QStringList nomes;
    for (const TSentencaSQL &s : lista)
        nomes.append(s.Descricao);
    return nomes;
}

// Adds one row to the audit table. Cases use these rows as something to find or as something a
// stored DELETE would remove, so the row count matters to them.
void Auditar(int usuario, const QString &texto)
{
    TConsulta c(AliasPadrao);
    // The number is the highest one plus 1, and coalesce makes it 1 in an empty table. The user
    // and the text are bound, so a text with quotes is stored exactly as given.
    c.Preparar(QStringLiteral("insert into UVE_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, OCORRENCIA, "
                              "DATA_OCORRENCIA) values ((select coalesce(max(REFERENCIAL), 0) + 1 from UVE_AUDITORIA), "
                              "'KOLT', :U, :T, current_timestamp)"));
    c.Vincular(QStringLiteral("U"), usuario);
    c.Vincular(QStringLiteral("T"), texto);
    c.Executar();
}

} // namespace

// Each case starts as user 1 of module KOLT, no supervisor, with three tables granted. A case that
// acts as someone else changes Info itself and grants that user the tables his statements read.
class SentencasSQL : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Copied before the first change below, so TearDown can give back exactly what the base
        // class left.
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Codigo_Usuario = 1;
        Info.SysAdmin = false;
        // Must run before a case stores a statement. EsquemaJaAtualizadoNaoMuda repeats the call
        // on a schema already brought up to date.
        AtualizarEsquemaSentencas(AliasPadrao);
        // A user who is not supervisor reads through stored statements only
        // the tables granted to him.
        for (const char *tabela : {"UVE_MODULOS", "UVE_AUDITORIA", "UVE_SENTENCAS_SQL"})
            Conceder(1, QLatin1String(tabela));
    }
    // Info is global: without this, the user or the supervisor flag set by one case would carry
    // over into the next. It goes back before the base class cleans up.
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Writes the grant straight into the table. A grant holds for one user and one table, which is
    // why the cases acting as users 12 and 7 add their own.
    void Conceder(int usuario, const QString &tabela)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_USUARIO_TABELAS (USUARIO, TABELA) values (:U, :T)"));
        c.Vincular(QStringLiteral("U"), usuario);
        c.Vincular(QStringLiteral("T"), tabela);
        c.Executar();
    }

private:
    TInfo FInfo;
};

// A list written and read back must come out the same. The names hold double quotes, an ampersand,
// angle brackets and an accent, the characters that break an XML attribute when they are not
// escaped.
TEST_P(SentencasSQL, UsuariosPermitidosEmPacote)
{
    const QList<TUsuarioPermitido> usuarios{{12, QStringLiteral("JOSE"), QStringLiteral("José da Silva \"Zé\"")},
                                            {3, QStringLiteral("ANA"), QStringLiteral("Ana & Cia <ltda>")}};
    const QString pacote = PacoteUsuarios(usuarios);
    EXPECT_TRUE(pacote.contains(QStringLiteral("<DATAPACKET")));
    // The closing quote is part of what is checked: ID_USUARIO="1" does not occur inside
    // ID_USUARIO="12", while the same text without its closing quote would.
    EXPECT_TRUE(pacote.contains(QStringLiteral("ID_USUARIO=\"12\"")));
    const QList<TUsuarioPermitido> lidos = LerPacoteUsuarios(pacote);
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos.at(0).Id, 12);
    EXPECT_EQ(lidos.at(0).NomeCompleto, QStringLiteral("José da Silva \"Zé\""));
    EXPECT_EQ(lidos.at(1).NomeCompleto, QStringLiteral("Ana & Cia <ltda>"));
    // Blank text counts as an empty list, but a packet cut off in the middle is an error and gives
    // no partial list.
    EXPECT_TRUE(LerPacoteUsuarios(QStringLiteral("  ")).isEmpty());
    EXPECT_THROW(LerPacoteUsuarios(QStringLiteral("<DATAPACKET><ROW")), EKoltErro);
}

// Who sees which statement: restricted to him, general use, or listed
// among the allowed users; never one of another module. The pattern of
// user 1 must not find user 12 in the list.
TEST_P(SentencasSQL, ListaDoMonitorPorUsuario)
{
    const QString sql = QStringLiteral("select MODULO from UVE_MODULOS");
    // Usuario is left at 0 here, which makes the statement one of general use: it appears in every
    // list expected below.
    NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Geral"), sql);
    NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("So do 7"), sql, 7);
    // The listed numbers are picked to catch loose matching: 1 is the first digit of 12 and the
    // last of 21, and 2 the first of 21 and the last of 12. A search open at either end would show
    // this statement to user 1 or 2.
    NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Do 7 e do 12"), sql, 7,
                 {{12, QStringLiteral("JOSE"), QString()}, {21, QStringLiteral("RUI"), QString()}});
    // Also of general use, but in another module, so it must be missing from all four lists.
    NovaSentenca(QStringLiteral("IPTU"), QStringLiteral("Outro modulo"), sql);

    // The expected names are in alphabetical order, not in the order they were stored: "Do 7 e do
    // 12" was stored third and comes first.
    const struct {
        const char *nome;
        int usuario;
        QStringList vistas;
    } casos[] = {
        {"user 1 is not user 12 of the list", 1, {QStringLiteral("Geral")}},
        {"user 2 is not user 21 of the list", 2, {QStringLiteral("Geral")}},
        {"listed user", 12, {QStringLiteral("Do 7 e do 12"), QStringLiteral("Geral")}},
        {"owner", 7, {QStringLiteral("Do 7 e do 12"), QStringLiteral("Geral"), QStringLiteral("So do 7")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Descricoes(SentencasDoUsuario(AliasPadrao, QStringLiteral("KOLT"), caso.usuario)), caso.vistas);
    }
}

// The markers reach the statement as bound values, in any letter case; the
// rest of the text (a literal holding a marker's name) keeps its case.
TEST_P(SentencasSQL, MarcadoresVinculadosComoValores)
{
    // Pasted between quotes, this value would turn the last condition into OCORRENCIA = '' or
    // '1'='1', which holds for every row. Bound as a value, it matches only a row with exactly
    // this text.
    Info.Competencia = QStringLiteral("' or '1'='1");
    Info.Competencia_Ant = QStringLiteral("202312");
    Info.Codigo_Usuario = 12;
    // SetUp grants only to user 1, and the statement is opened as user 12.
    Conceder(12, QStringLiteral("UVE_AUDITORIA"));
    // Of the three rows only this one fits both conditions: the second has another text and the
    // third another user. A result of one row therefore proves that both markers received their
    // values.
    Auditar(12, QStringLiteral("' or '1'='1"));
    Auditar(12, QStringLiteral("outra"));
    Auditar(5, QStringLiteral("' or '1'='1"));

    // The literal 'Usuario :usuario' must come back untouched although it contains a marker's
    // name. The cast gives :Anterior a type, which a bare parameter in a select list does not
    // have.
    const int ref = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Marcadores"),
                                 QStringLiteral("select OCORRENCIA, 'Usuario :usuario' as TEXTO, "
                                                "cast(:Anterior as varchar(6)) as ANT "
                                                "from UVE_AUDITORIA where CODIGO_USUARIO = :usuario "
                                                "and OCORRENCIA = :competencia"));
    // The settings are created from the statement's columns first, so that there are some to read
    // and hand over when the result is opened.
    SincronizarConfigCampos(AliasPadrao, ref, LerSentenca(AliasPadrao, ref).Relatorio);
    const QList<TConfigCampo> campos = LerConfigCampos(AliasPadrao, ref);

    TConjuntoDados resultado;
    PrepararConsultaMonitor(resultado, AliasPadrao, LerSentenca(AliasPadrao, ref));
    // PrepararConsultaMonitor has filled all three markers from Info, so nothing is left to ask
    // the user.
    EXPECT_TRUE(ParametrosSemValor(resultado).isEmpty());
    AbrirResultadoMonitor(resultado, campos, Info.Codigo_Usuario);
    ASSERT_EQ(resultado.Quantidade(), 1);
    EXPECT_EQ(resultado.Valor(QStringLiteral("OCORRENCIA")).toString(), QStringLiteral("' or '1'='1"));
    EXPECT_EQ(resultado.Valor(QStringLiteral("TEXTO")).toString(), QStringLiteral("Usuario :usuario"));
    EXPECT_EQ(resultado.Valor(QStringLiteral("ANT")).toString(), QStringLiteral("202312"));
}

// A parameter that is no marker is left for the prompt; without an answer
// it runs as null.
TEST_P(SentencasSQL, ParametroSemValorVaiComoNulo)
{
    const int ref = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Parametro"),
                                 QStringLiteral("select MODULO from UVE_MODULOS where MODULO = :QUAL"));
    TConjuntoDados resultado;
    PrepararConsultaMonitor(resultado, AliasPadrao, LerSentenca(AliasPadrao, ref));
    // The name comes back without its colon and in the letter case of the statement.
    EXPECT_EQ(ParametrosSemValor(resultado), QStringList{QStringLiteral("QUAL")});
}

// Stored statements run read-only whoever opens them, a suite supervisor
// too: a DELETE stored by anyone changes nothing, neither from the monitor's
// result nor from reading its columns for the register.
TEST_P(SentencasSQL, SentencaArmazenadaSempreSomenteLeitura)
{
    // The only row in the table; a count of 1 after each attempt shows that no DELETE got through.
    Auditar(1, QStringLiteral("fica"));
    const int apaga = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Apaga"), QStringLiteral("delete from UVE_AUDITORIA"));
    // Begins with a harmless select, so looking only at the first word would let the DELETE behind
    // it pass.
    const int duas = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Duas"),
                                  QStringLiteral("select MODULO from UVE_MODULOS; delete from UVE_AUDITORIA"));
    for (const bool supervisor : {false, true}) {
        SCOPED_TRACE(supervisor ? "supervisor" : "clerk");
        Info.SysAdmin = supervisor;
        for (const int ref : {apaga, duas}) {
            TConjuntoDados resultado;
            // Preparing is outside the expected exception: the refusal has to come from opening
            // the result, not from this step.
            PrepararConsultaMonitor(resultado, AliasPadrao, LerSentenca(AliasPadrao, ref));
            EXPECT_THROW(AbrirResultadoMonitor(resultado, {}, 1), ESQLNaoPermitido);
            EXPECT_THROW(ColunasDaSentenca(AliasPadrao, LerSentenca(AliasPadrao, ref).Relatorio), ESQLNaoPermitido);
            // Read after both attempts, so it covers the opening of the result and the reading of
            // its columns.
            EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA")).toInt(), 1);
        }
    }
}

// A stored statement reads only the tables the explorer would let the user
// read; a suite supervisor reads every table.
TEST_P(SentencasSQL, SentencaArmazenadaSoLeTabelasConcedidas)
{
    // UVE_USUARIOS is not among the tables SetUp grants. The subquery case shows that a table
    // counts wherever it stands in the statement, not only in the main FROM.
    const struct {
        const char *nome;
        bool supervisor;
        const char *sql;
        const char *recusada;   // "": runs
    } casos[] = {
        {"granted table", false, "select MODULO from UVE_MODULOS", ""},
        {"users table not granted", false, "select NOME from UVE_USUARIOS", "UVE_USUARIOS"},
        {"hidden in a subquery", false,
         "select MODULO from UVE_MODULOS where exists (select 1 from UVE_USUARIOS)", "UVE_USUARIOS"},
        {"supervisor", true, "select NOME from UVE_USUARIOS", ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Info.SysAdmin = caso.supervisor;
        const QString sql = QString::fromUtf8(caso.sql);
        // Storing is not refused, even when the text names a table the user may not read. The
        // tables are checked when the statement is opened or its columns are read.
        const int ref = NovaSentenca(QStringLiteral("KOLT"), QString::fromUtf8(caso.nome), sql);
        TConjuntoDados resultado;
        PrepararConsultaMonitor(resultado, AliasPadrao, LerSentenca(AliasPadrao, ref));
        // The first character is the terminator when the text is empty, which marks a case that
        // must run.
        if (*caso.recusada == 0) {
            EXPECT_NO_THROW(AbrirResultadoMonitor(resultado, {}, 1));
            EXPECT_NO_THROW(ColunasDaSentenca(AliasPadrao, sql));
            continue;
        }
        // The message has to name the refused table. EXPECT_THROW checks only the type, so the
        // exception is caught by hand to compare its text.
        const QString mensagem = QStringLiteral("Pesquisa não Autorizada em ") + QLatin1String(caso.recusada);
        try {
            AbrirResultadoMonitor(resultado, {}, 1);
            // Reached only when nothing was thrown; without it a statement that ran would pass
            // unnoticed.
            ADD_FAILURE() << "the monitor ran it";
        } catch (const ESQLNaoPermitido &erro) {
            EXPECT_EQ(erro.Mensagem(), mensagem);
        }
        // A refused statement must not leave an open result that a caller could still read.
        EXPECT_FALSE(resultado.Ativo());
        EXPECT_THROW(ColunasDaSentenca(AliasPadrao, sql), ESQLNaoPermitido);
    }
}

// Only its author or a suite supervisor changes a stored statement, its
// allowed users or its column settings; a statement kept before authors
// were recorded is the supervisor's alone. A refused change writes nothing.
TEST_P(SentencasSQL, SoAutorOuSupervisorAlteraSentenca)
{
    // Two columns, hence two settings rows for each statement; that is the 2 expected after a
    // refused change.
    const QString sql = QStringLiteral("select MODULO, NOME_MODULO from UVE_MODULOS");
    Info.Codigo_Usuario = 7;
    Conceder(7, QStringLiteral("UVE_MODULOS"));
    const int daAutora = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Da autora"), sql);
    EXPECT_EQ(LerSentenca(AliasPadrao, daAutora).Autor, 7);
    const int antiga = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Antiga"), sql);
    // The author is cleared directly in the table to get a statement without one. LerSentenca then
    // gives Autor as 0.
    Banco().Executar(QStringLiteral("update UVE_SENTENCAS_SQL set AUTOR = null where REFERENCIAL = %1").arg(antiga));
    // The settings of the second statement can only be created by a supervisor now that it has no
    // author.
    Info.SysAdmin = true;
    SincronizarConfigCampos(AliasPadrao, daAutora, sql);
    SincronizarConfigCampos(AliasPadrao, antiga, sql);

    const struct {
        const char *nome;
        int usuario;
        bool supervisor;
        int referencial;
        bool permitido;
    } casos[] = {
        {"author", 7, false, daAutora, true},
        {"another clerk", 1, false, daAutora, false},
        {"supervisor", 1, true, daAutora, true},
        {"no author recorded, clerk", 7, false, antiga, false},
        {"no author recorded, supervisor", 1, true, antiga, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Info.Codigo_Usuario = caso.usuario;
        Info.SysAdmin = caso.supervisor;
        TSentencaSQL sentenca = LerSentenca(AliasPadrao, caso.referencial);
        EXPECT_EQ(PodeAlterarSentenca(sentenca), caso.permitido);
        // Kept to check that a refused change left it alone, and to restore it after one that was
        // allowed.
        const QString descricao = sentenca.Descricao;
        sentenca.Descricao = QStringLiteral("Mudada por %1").arg(caso.usuario);
        // Storing does not run the text, so a DELETE is accepted from whoever may change the
        // statement. The calls on the settings below get their SQL separately.
        sentenca.Relatorio = QStringLiteral("delete from UVE_MODULOS");
        TConfigCampo campo;
        // Compared without regard to case because the servers fold unquoted names differently:
        // Firebird to upper case, PostgreSQL to lower case.
        for (const TConfigCampo &c : LerConfigCampos(AliasPadrao, caso.referencial))
            if (c.Campo.compare(QLatin1String("MODULO"), Qt::CaseInsensitive) == 0)
                campo = c;
        campo.Caption = QStringLiteral("Outra");
        // The order counts for the cases where changes are allowed. The caption is saved while its
        // row exists, the synchronisation to a single column takes the rows from 2 to 1, and the
        // exclusion takes them to 0.
        const std::function<void()> alteracoes[] = {
            [&] { GravarSentenca(AliasPadrao, sentenca); },
            [&] { GravarUsuariosSentenca(AliasPadrao, caso.referencial, PacoteUsuarios({{caso.usuario, {}, {}}})); },
            [&] { GravarConfigCampo(AliasPadrao, campo, sql); },
            [&] { SincronizarConfigCampos(AliasPadrao, caso.referencial, QStringLiteral("select MODULO from UVE_MODULOS")); },
            [&] { ExcluirConfigCampo(AliasPadrao, caso.referencial, campo.Campo); },
        };
        // Each change is tried by itself, so a refusal of the first cannot hide a missing check in
        // a later one.
        for (const auto &alterar : alteracoes) {
            if (caso.permitido)
                EXPECT_NO_THROW(alterar());
            else
                EXPECT_THROW(alterar(), EAlteracaoSentencaNegada);
        }
        const TSentencaSQL gravada = LerSentenca(AliasPadrao, caso.referencial);
        EXPECT_EQ(gravada.Descricao.trimmed(), caso.permitido ? sentenca.Descricao : descricao);
        // NovaSentenca stored no allowed users, so the text is still empty after a refusal and
        // filled after an allowed change.
        EXPECT_EQ(gravada.XmlUsuarios.isEmpty(), !caso.permitido);
        EXPECT_EQ(LerConfigCampos(AliasPadrao, caso.referencial).size(), caso.permitido ? 0 : 2);
        // The author stays whoever changes the statement.
        EXPECT_EQ(gravada.Autor, caso.referencial == daAutora ? 7 : 0);
        if (caso.permitido) {
            // Back as it was for the next case.
            Info.SysAdmin = true;
            // Text, allowed users and settings rows all have to go back: the case of the other
            // clerk comes right after the author's, uses the same statement and expects two rows
            // and no users.
            sentenca.Descricao = descricao;
            sentenca.Relatorio = sql;
            GravarSentenca(AliasPadrao, sentenca);
            GravarUsuariosSentenca(AliasPadrao, caso.referencial, QString());
            // Both rows were removed above, so this creates them again from the two columns.
            SincronizarConfigCampos(AliasPadrao, caso.referencial, sql);
        }
    }
}

// The settings follow the statement: new columns get a row (caption = name,
// ",0.00" for plain floats), columns gone lose theirs, kept ones keep their
// caption.
TEST_P(SentencasSQL, SincronizacaoDosCampos)
{
    const int ref = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Campos"),
                                 QStringLiteral("select MODULO, cast(1.5 as double precision) as TAXA, "
                                                "cast(2.25 as numeric(9,2)) as VALOR from UVE_MODULOS"));
    SincronizarConfigCampos(AliasPadrao, ref, LerSentenca(AliasPadrao, ref).Relatorio);
    QList<TConfigCampo> campos = LerConfigCampos(AliasPadrao, ref);
    ASSERT_EQ(campos.size(), 3);
    // Holds campos by reference, so it also searches the list read again after the second
    // synchronisation. It dereferences what it finds: ask only for a column that is present.
    const auto campo = [&campos](const QString &nome) {
        return *std::find_if(campos.begin(), campos.end(),
                             [&nome](const TConfigCampo &c) { return c.Campo.compare(nome, Qt::CaseInsensitive) == 0; });
    };
    EXPECT_EQ(campo(QStringLiteral("TAXA")).Mascara, QStringLiteral(",0.00"));
    // An exact decimal gets no mask; only the double precision column does.
    EXPECT_TRUE(campo(QStringLiteral("VALOR")).Mascara.isEmpty());
    EXPECT_EQ(campo(QStringLiteral("MODULO")).Caption.toUpper(), QStringLiteral("MODULO"));

    // A caption unlike the column's name gives the next synchronisation something to preserve.
    TConfigCampo modulo = campo(QStringLiteral("MODULO"));
    modulo.Caption = QStringLiteral("Código do módulo");
    GravarConfigCampo(AliasPadrao, modulo, LerSentenca(AliasPadrao, ref).Relatorio);

    // Against the first statement this keeps MODULO, drops TAXA and VALOR and adds NOME_MODULO: 3
    // - 2 + 1 = 2 rows. The text is only passed to the synchronisation, not stored.
    const QString nova = QStringLiteral("select MODULO, NOME_MODULO from UVE_MODULOS");
    SincronizarConfigCampos(AliasPadrao, ref, nova);
    campos = LerConfigCampos(AliasPadrao, ref);
    ASSERT_EQ(campos.size(), 2);
    EXPECT_EQ(campo(QStringLiteral("MODULO")).Caption, QStringLiteral("Código do módulo"));
    EXPECT_EQ(campo(QStringLiteral("NOME_MODULO")).Caption.toUpper(), QStringLiteral("NOME_MODULO"));

    // A statement that does not run changes nothing.
    EXPECT_THROW(SincronizarConfigCampos(AliasPadrao, ref, QStringLiteral("select NADA from NENHUMA")), EKoltErro);
    // Still the two rows of the last statement that ran.
    EXPECT_EQ(LerConfigCampos(AliasPadrao, ref).size(), 2);
}

// Only small-integer, integer and float columns may be a chart's values.
TEST_P(SentencasSQL, EixoYSomenteNumerico)
{
    // The casts fix one type per column, so each case stands for a type whatever the server would
    // have chosen.
    const QString sql = QStringLiteral("select MODULO, cast(1 as smallint) as PEQ, cast(1 as integer) as INTE, "
                                       "cast(1.5 as double precision) as FLUT, cast(2.25 as numeric(9,2)) as DECI "
                                       "from UVE_MODULOS");
    const int ref = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("Eixos"), sql);
    SincronizarConfigCampos(AliasPadrao, ref, sql);
    const struct {
        const char *campo;
        bool aceito;
    } casos[] = {{"PEQ", true}, {"INTE", true}, {"FLUT", true}, {"DECI", false}, {"MODULO", false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.campo);
        // Made anew in each round, so messages of an earlier column cannot count against this one.
        TDialogosTeste dialogos;
        TConfigCampo campo;
        for (const TConfigCampo &c : LerConfigCampos(AliasPadrao, ref))
            if (c.Campo.compare(QLatin1String(caso.campo), Qt::CaseInsensitive) == 0)
                campo = c;
        campo.Grafico = QStringLiteral("Y");
        if (caso.aceito) {
            GravarConfigCampo(AliasPadrao, campo, sql);
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
        } else {
            // Gives the exception back as an optional, so title and message can both be compared.
            // The assertion below must come before it is dereferenced.
            const auto recusa = Lancado<ERecusa>([&] { GravarConfigCampo(AliasPadrao, campo, sql); });
            ASSERT_TRUE(recusa.has_value());
            EXPECT_EQ(recusa->Titulo(), QStringLiteral("Validar Campo"));
            EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Campo não pode ser definido como eixo Y"));
            // The refusal travels in the exception alone; showing it is left to the caller.
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
        }
        // Read from the database again, as changing campo.Grafico above altered only a copy. A
        // refused column must not have been stored as Y.
        bool gravado = false;
        for (const TConfigCampo &c : LerConfigCampos(AliasPadrao, ref))
            if (c.Campo == campo.Campo)
                gravado = c.Grafico == QLatin1String("Y");
        EXPECT_EQ(gravado, caso.aceito);
    }
}

// SetUp has already run the update once, so these are the second and third runs. Storing a
// statement with its list of users afterwards shows that the tables still work.
TEST_P(SentencasSQL, EsquemaJaAtualizadoNaoMuda)
{
    AtualizarEsquemaSentencas(AliasPadrao);
    AtualizarEsquemaSentencas(AliasPadrao);
    const int ref = NovaSentenca(QStringLiteral("KOLT"), QStringLiteral("X"), QStringLiteral("select 1 from UVE_MODULOS"));
    GravarUsuariosSentenca(AliasPadrao, ref, PacoteUsuarios({{4, QStringLiteral("A"), QString()}}));
    EXPECT_EQ(LerPacoteUsuarios(LerSentenca(AliasPadrao, ref).XmlUsuarios).size(), 1);
}

// A result with a memo or blob column, or an exact decimal, is not offered
// as a text file; plain columns are.
TEST_P(SentencasSQL, TextoSomenteSemMemoNemDecimal)
{
    // In the memo case the join condition 1 = 0 never holds, so RELATORIO is null in every row.
    // The column's type alone must rule the text file out, not its content.
    const struct {
        const char *nome;
        const char *sql;
        bool texto;
    } casos[] = {
        {"plain", "select MODULO, cast(1 as integer) as N, cast(1.5 as double precision) as F from UVE_MODULOS", true},
        {"memo", "select M.MODULO, S.RELATORIO from UVE_MODULOS M left join UVE_SENTENCAS_SQL S on 1 = 0", false},
        {"decimal", "select MODULO, cast(2.25 as numeric(9,2)) as D from UVE_MODULOS", false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(TextoPermitido(ColunasDaSentenca(AliasPadrao, QString::fromUtf8(caso.sql))), caso.texto);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, SentencasSQL, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- Rules without a database

TEST(MonitorConsultas, FatiasMenoresQueCincoPorCentoViramOutros)
{
    // The values add up to 100, so each is its own percentage. A and B stay as they are, while C
    // with 3 and D with 1 fall under five and join into one slice of 4 at the end.
    const QList<TFatiaGrafico> dados{{QStringLiteral("A"), 50}, {QStringLiteral("B"), 46}, {QStringLiteral("C"), 3},
                                     {QStringLiteral("D"), 1}};
    const QList<TFatiaGrafico> fatias = FatiasPizza(dados);
    ASSERT_EQ(fatias.size(), 3);
    EXPECT_EQ(fatias.at(2).Rotulo, QStringLiteral("Outros"));
    EXPECT_DOUBLE_EQ(fatias.at(2).Valor, 4);
    // Each slice is half of the total, however small its value, so nothing is joined.
    EXPECT_EQ(FatiasPizza({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 1}}).size(), 2);
    EXPECT_TRUE(FatiasPizza({}).isEmpty());
}

TEST(MonitorConsultas, GraficoPedeXeY)
{
    const auto campo = [](const char *nome, const char *grafico) {
        TConfigCampo c;
        c.Campo = QString::fromUtf8(nome);
        c.Grafico = QString::fromUtf8(grafico);
        return c;
    };
    // A chart needs at least one X and one Y column. Columns with no axis do not matter, and two X
    // columns do not replace a Y.
    EXPECT_TRUE(TemGrafico({campo("A", "X"), campo("B", "Y"), campo("C", "")}));
    EXPECT_FALSE(TemGrafico({campo("A", "X"), campo("B", "X")}));
    EXPECT_FALSE(TemGrafico({campo("A", "Y")}));
    EXPECT_FALSE(TemGrafico({}));
}

TEST(MonitorConsultas, NomesDeCampoDaExportacao)
{
    // Accents are dropped and each other character that does not fit becomes one underscore: the
    // six after "Taxa" in the last case give six. Names are cut at 15 characters, so the third
    // ends in "proce".
    const struct {
        const char16_t *caption;
        const char16_t *nome;
    } casos[] = {
        {u"Valor Total", u"Valor_Total"},
        {u"Crédito", u"Credito"},
        {u"Número do processo judicial", u"Numero_do_proce"},
        {u"Taxa (%) €", u"Taxa______"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.caption).toStdString());
        EXPECT_EQ(NomeCampoExportacao(QString::fromUtf16(caso.caption)), QString::fromUtf16(caso.nome));
    }
}
