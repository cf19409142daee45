/*
 * Checks the unification of persons, which moves the records of absorbed persons to a principal,
 * by reading the tables back after each run. The fixture inserts the persons and occurrence 9, and
 * its Unificar helper sets up a run, starts it and keeps the log. Three outcomes are told apart: a
 * successful run commits and keeps the occurrence, a failed one returns false, undoes its changes
 * and removes the occurrence, and a refused one throws EAbortado before changing anything. An
 * occurrence must therefore be recorded before each run.
 */
#include "PessoasTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ControleProgresso.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "UnificacaoPessoa.h"

namespace {

// Counts what the run shows of its progress.
class TProgressoUnificacao : public IControleProgresso
{
public:
    // The title and the flag are ignored; a second call would replace the maximum, not add to it.
    void InitProgress(int valor, const QString &, bool) override { maximo = valor; }
    // One entry per call, so the size of the list is the number of steps shown.
    void UpdateProgress(const QString &texto) override { textos << texto; }
    void EndProgress() override { fechado = true; }

    int maximo = 0;
    QStringList textos;
    bool fechado = false;
};

} // namespace

// A natural principal (100), a migration person (200) and a special one
// (300) to absorb, and the occurrence recorded for the unification.
class TesteUnificacao : public TTestePessoas
{
protected:
    void SetUp() override
    {
        TTestePessoas::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is tested here before
        // more rows are inserted.
        if (HasFatalFailure())
            return;
        // The same year as in the COMPETENCIA of the activity rows that the duplicate business
        // test inserts.
        Info.Competencia = QStringLiteral("2026");
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) values (100, 2, 'PRINCIPAL')"));
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) values (200, 0, 'MIGRADA')"));
        Banco().Executar(
            QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL) values (300, 3, 'ESPECIAL', '9')"));
        Ocorrencia(9);
    }
    // A failed run deletes its occurrence, so a test that runs again records a new one under
    // another number.
    void Ocorrencia(int referencial)
    {
        Banco().Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL) values (%1)").arg(referencial));
    }
    // Absorbs 200 and 300 into 100 at a fixed date and time. The log is copied to FLog before the
    // local object goes, and each call replaces the log of the one before. A refusal is not caught
    // here and reaches the test as an exception.
    bool Unificar(int ocorrencia, TProgressoUnificacao &progresso)
    {
        TUnificacaoPessoa unificacao(100, QDateTime(QDate(2026, 12, 14), QTime(1, 30)));
        unificacao.LoadFromDataSet({{200, QStringLiteral("MIGRADA")}, {300, QStringLiteral("ESPECIAL")}});
        unificacao.SetRefOcorrencia(ocorrencia);
        // Passed by address, so the progress object must live until the run ends.
        unificacao.SetProgresso(&progresso);
        const bool unificou = unificacao.Unificar();
        FLog = unificacao.Log();
        return unificou;
    }
    QStringList FLog;   // the errors of the last run
    // Trimmed so that blanks filling up a column do not matter. A null reads as an empty text
    // here, so a test for null has to use ValorNulo.
    QString Texto(const QString &sql) { return Banco().Valor(sql).toString().trimmed(); }
};

TEST_P(TesteUnificacao, MoveReferenciasEContribuintes)
{
    // Debt 1 has an absorbed person in both columns and both must change. Debt 2 has '200' in D019
    // too, but it is an IPTU debt, so only D011 moves. Debt 3 belongs to person 7, who takes no
    // part, and must stay as it is.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D011, D019) values (1, 'ZOC', 200, '200')"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D011, D019) values (2, 'IPTU', 300, '200')"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D011, D019) values (3, 'ZOC', 7, '7')"));
    // Only an absorbed person is a taxpayer.
    Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) values (200, 1, 5)"));

    TDialogosTeste dialogos;
    TProgressoUnificacao progresso;
    ASSERT_TRUE(Unificar(9, progresso));

    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D011 = 100")), 2);
    // D019 holds a person only on debts of public prices.
    EXPECT_EQ(Texto(QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = 1")), QStringLiteral("100"));
    EXPECT_EQ(Texto(QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = 2")), QStringLiteral("200"));
    EXPECT_EQ(Texto(QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = 3")), QStringLiteral("7"));
    // One memory row for each of the two debts moved, holding the new value and the user.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO = 'D011' and VALOR_ATUAL = '100'"
                                    " and USUARIO = 80")),
              2);
    // Asked without a key, because debt 1 is the only one whose D019 changes.
    EXPECT_EQ(Texto(QStringLiteral("select CAMPO_CHAVE from KOLT_LDIVIDA_M where CAMPO = 'D019'")), QStringLiteral("1"));
    // CONTEUDO_MODIFICADO keeps the value from before the move: debt 2 went from 300 to 100.
    EXPECT_EQ(Texto(QStringLiteral("select CONTEUDO_MODIFICADO from KOLT_LDIVIDA_M where CAMPO = 'D011' and CAMPO_CHAVE = '2'")),
              QStringLiteral("300"));

    // The principal becomes an active taxpayer without code; the absorbed
    // one is marked absorbed; every absorbed person leaves a log row.
    EXPECT_EQ(Contar(QStringLiteral("select ATIVO from NAQ_CONTRIBUINTE where ID_PESSOA = 100")), 1);
    // Code 5 of person 200 is not handed on to the principal.
    EXPECT_TRUE(ValorNulo(Banco().Valor(QStringLiteral("select CD_CONTRIBUINTE from NAQ_CONTRIBUINTE where ID_PESSOA = 100"))));
    EXPECT_EQ(Contar(QStringLiteral("select ATIVO from NAQ_CONTRIBUINTE where ID_PESSOA = 200")), 3);
    // Person 300 was no taxpayer and still gets a log row, hence two.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE_UNIFICACAO where ID_PESSOA_PRINCIPAL = 100"
                                    " and ID_OCORRENCIA = 9 and ID_USUARIO = 80 and ID_PESSOA_UNIFICADA in (200, 300)")),
              2);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REFERENCIAL = 9")), 1);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(FLog.isEmpty());
    // The run announces 48 steps and shows 47 texts when it succeeds; the undone run further down
    // shows 46. A change in the passes of the unification is likely to change these numbers, which
    // then have to be updated together.
    EXPECT_EQ(progresso.maximo, 48);
    EXPECT_EQ(progresso.textos.size(), 47);
    EXPECT_EQ(progresso.textos.first(), QStringLiteral("Atualizando Tabela 'Unificação de Contribuintes'"));
    EXPECT_TRUE(progresso.fechado);
    // A run refuses to start inside an open transaction, so one left open would block the next.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

// An absorbed person holding a debt, a property, a contribution register
// row and a public-price guide: everything moves in one committed run on a
// new database, and each register keeps what it changed in its memory.
TEST_P(TesteUnificacao, DividasECadastrosComMemoria)
{
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D011) values (1, 'IPTU', 200)"));
    // One property names both absorbed persons: 200 as a number in I001 and 300 as text in I011.
    // Both columns must end at 100, each with its own memory row.
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I011) values (5, 'IMOV-5', 200, '300')"));
    // REFERENCIAL and M000 differ here (6 and 60) to show which one the memory uses as its key.
    Banco().Executar(QStringLiteral("insert into BLQ_CADASTRO (REFERENCIAL, M000, M002) values (6, 60, 300)"));
    Banco().Executar(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C001) values (7, 200)"));

    TDialogosTeste dialogos;
    TProgressoUnificacao progresso;
    // The log is printed on failure, as it names the table and field that went wrong.
    ASSERT_TRUE(Unificar(9, progresso)) << FLog.join(u'\n').toStdString();
    EXPECT_TRUE(FLog.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = 1")), 100);
    EXPECT_EQ(Contar(QStringLiteral("select I001 from DRYX_IMOVEIS where REFERENCIAL = 5")), 100);
    EXPECT_EQ(Texto(QStringLiteral("select I011 from DRYX_IMOVEIS where REFERENCIAL = 5")), QStringLiteral("100"));
    EXPECT_EQ(Contar(QStringLiteral("select M002 from BLQ_CADASTRO where REFERENCIAL = 6")), 100);
    EXPECT_EQ(Contar(QStringLiteral("select C001 from ZOC_CADASTRO_GUIAS where REFERENCIAL = 7")), 100);

    // One expected memory row: its table, the field changed, the key of the record and the value
    // before the move. For BLQ_CADASTRO the key is M000 (60); for the other two tables it is
    // REFERENCIAL.
    struct TMemoria { const char *tabela; const char *campo; const char *chave; const char *anterior; };
    for (const TMemoria &m : {TMemoria{"DRYX_IMOVEIS_M", "I001", "5", "200"}, TMemoria{"DRYX_IMOVEIS_M", "I011", "5", "300"},
                              TMemoria{"BLQ_CADASTRO_M", "M002", "60", "300"},
                              TMemoria{"ZOC_CADASTRO_GUIAS_M", "C001", "7", "200"}}) {
        SCOPED_TRACE(m.tabela);
        // Exactly one row is expected, so a change recorded twice fails as well as one not
        // recorded.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from %1 where CAMPO = '%2' and CAMPO_CHAVE = %3 "
                                        "and CONTEUDO_MODIFICADO = '%4' and VALOR_ATUAL = '100' and USUARIO = 80")
                             .arg(QLatin1String(m.tabela), QLatin1String(m.campo), QLatin1String(m.chave),
                                  QLatin1String(m.anterior))),
                  1);
    }
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REFERENCIAL = 9")), 1);
}

// The same object is used throughout: a refused call leaves it usable, and the missing occurrence
// can be set afterwards.
TEST_P(TesteUnificacao, TextoDaOcorrenciaERecusasAntesDeComecar)
{
    TUnificacaoPessoa unificacao(100, QDateTime::currentDateTime());
    unificacao.LoadFromDataSet({{200, QStringLiteral("MIGRADA")}, {300, QStringLiteral("D'ÁVILA")}});
    // The text needs only the loaded persons, not an occurrence. It has a heading and one line per
    // person in the order loaded, with a line break at both ends. The quote in D'ÁVILA is not
    // doubled: this is plain text and not an SQL literal.
    EXPECT_EQ(unificacao.GetTextoOcorrencia(),
              QStringLiteral("\r\nPessoas Unificadas: \r\nCódigo da Pessoa: '200' Nome / Razão Social: 'MIGRADA'\r\n"
                             "Código da Pessoa: '300' Nome / Razão Social: 'D'ÁVILA'\r\n"));
    try {
        unificacao.Unificar();
        // Reached only if nothing was thrown. ADD_FAILURE does not stop the test, so the later
        // checks still run.
        ADD_FAILURE() << "sem ocorrência";
    } catch (const EAbortado &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Ocorrência não definida para o processo"));
    }
    // With the occurrence set, the next refusal can only come from the open transaction.
    unificacao.SetRefOcorrencia(9);
    {
        // The inner block ends this object's life before the counts below are read.
        TTransacao aberta(AliasPadrao);
        try {
            unificacao.Unificar();
            ADD_FAILURE() << "com transação aberta";
        } catch (const EAbortado &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Transação inválida para o processo"));
        }
    }
    // A refusal keeps the occurrence, unlike a run that starts and fails.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REFERENCIAL = 9")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE_UNIFICACAO")), 0);
}

// The principal listed among the persons to absorb is refused before
// anything is touched: its taxpayer row stays active, no log row.
TEST_P(TesteUnificacao, PrincipalEntreOsAbsorvidosRecusado)
{
    // Had the principal been absorbed into itself, this row would end with ATIVO 3, the mark of an
    // absorbed taxpayer.
    Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) values (100, 1, 5)"));
    // The principal comes second, after a valid person, so looking at the first entry alone would
    // not find it.
    const QList<TPessoaUnificada> pessoas = {{200, QStringLiteral("MIGRADA")}, {100, QStringLiteral("PRINCIPAL")}};
    const QString recusa = QStringLiteral("A Pessoa Principal (Código 100) não pode estar entre as Pessoas Selecionadas "
                                          "para a Unificação com o Cadastro Principal");
    // Returns the reason for refusing, or an empty text when the principal is not in the list, as
    // with 300. Unificar throws the same text, so a caller can ask first and show it without
    // starting a run.
    EXPECT_EQ(TUnificacaoPessoa::RecusaPrincipalAbsorvido(100, pessoas), recusa);
    EXPECT_EQ(TUnificacaoPessoa::RecusaPrincipalAbsorvido(300, pessoas), QString());

    TDialogosTeste dialogos;
    TUnificacaoPessoa unificacao(100, QDateTime(QDate(2026, 12, 14), QTime(1, 30)));
    unificacao.LoadFromDataSet(pessoas);
    unificacao.SetRefOcorrencia(9);
    try {
        unificacao.Unificar();
        ADD_FAILURE() << "principal entre os absorvidos";
    } catch (const EAbortado &e) {
        EXPECT_EQ(e.Mensagem(), recusa);
    }
    EXPECT_EQ(Contar(QStringLiteral("select ATIVO from NAQ_CONTRIBUINTE where ID_PESSOA = 100")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE_UNIFICACAO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REFERENCIAL = 9")), 1);
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

// A natural principal with an active business of activity A and an
// absorbed person with another of activity A: the business would be
// duplicated, so nothing is moved, the log says which business, and the
// occurrence goes. A failing pass is logged too, and the others still run.
// With activity B the owner moves.
TEST_P(TesteUnificacao, MobiliarioDuplicadoDesfazTudo)
{
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M005) values (1, 'INS-P', 100, 'S')"));
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M005) values (2, 'INS-A', 200, 'S')"));
    // REFERENCIAL_MOB ties an activity to its business, and A000 is the code looked up in S000 of
    // PONF_SUB_ATIVIDADES. Code A on both businesses makes them duplicates; its description,
    // COMÉRCIO, is what the log shows.
    Banco().Executar(QStringLiteral("insert into DRYX_MOB_ATIVIDADE (REFERENCIAL, REFERENCIAL_MOB, A000) values (1, 1, 'A')"));
    Banco().Executar(QStringLiteral("insert into DRYX_MOB_ATIVIDADE (REFERENCIAL, REFERENCIAL_MOB, A000) values (2, 2, 'A')"));
    Banco().Executar(QStringLiteral("insert into PONF_SUB_ATIVIDADES (REFERENCIAL, S000, COMPETENCIA, S002) values (1, 'A', '2026', 'COMÉRCIO')"));
    Banco().Executar(QStringLiteral("insert into PONF_SUB_ATIVIDADES (REFERENCIAL, S000, COMPETENCIA, S002) values (2, 'B', '2026', 'SERVIÇOS')"));
    // A debt that can be moved without trouble: if it still belongs to 200 afterwards, the work of
    // the other passes was undone too.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D011) values (1, 'IPTU', 200)"));
    // A module table whose person column refuses the principal's id.
    Banco().Executar(QStringLiteral("alter table DAV_CARNES add constraint CK_DAV_CARNES_TESTE check (DEVEDOR <> 100)"));
    // 300 satisfies the constraint, so the insert works and the error comes only when the run
    // tries to write 100.
    Banco().Executar(QStringLiteral("insert into DAV_CARNES (REFERENCIAL, DEVEDOR) values (1, 300)"));

    {
        TDialogosTeste dialogos;
        TProgressoUnificacao progresso;
        // Once started, a failed run reports through its return value and the log, not with an
        // exception.
        EXPECT_FALSE(Unificar(9, progresso));
        // The run does not display the log itself; that is left to the caller.
        EXPECT_TRUE(dialogos.textosVisualizados.isEmpty());
        const QStringList log = FLog;
        EXPECT_TRUE(log.contains(QStringLiteral(" -> Não foi possível unificar a tabela DRYX_MOBILIARIO pois existem"
                                                " mobilíarios duplicados: ")))
            << log.join(u'\n').toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Nome / Razão Social: 'MIGRADA' - Inscrição: 'INS-A' - Atividade: 'COMÉRCIO'")));
        // An error takes three log entries: the table and field, the server's message and an empty
        // line. The carnê error comes first because its pass runs before the business check
        // reports.
        EXPECT_EQ(log.value(0), QStringLiteral("-> Erro na Tabela 'DAV_CARNES' com o campo 'DEVEDOR'"));
        // Only the beginning is compared, since the rest is the error text and depends on the
        // server.
        EXPECT_TRUE(log.value(1).startsWith(QStringLiteral("Erro Encontrado: '")));
        EXPECT_EQ(log.value(2), QString());
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
        EXPECT_EQ(progresso.textos.size(), 46);
    }
    EXPECT_EQ(Contar(QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = 1")), 200);
    // The memory rows are undone together with the moves they describe.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA_M")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE_UNIFICACAO")), 0);
    // The occurrence was inserted before the run, so undoing the run's own changes would not
    // remove it; the run has to delete it separately.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REFERENCIAL = 9")), 0);
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));

    // Activity B, and the carnê table fixed: the owner moves.
    Banco().Executar(QStringLiteral("update DRYX_MOB_ATIVIDADE set A000 = 'B' where REFERENCIAL = 2"));
    // Without this the carnê pass would fail again and undo the second run as well.
    Banco().Executar(QStringLiteral("alter table DAV_CARNES drop constraint CK_DAV_CARNES_TESTE"));
    // Number 9 was deleted by the failed run, so this run needs an occurrence of its own.
    Ocorrencia(10);
    TDialogosTeste dialogos;
    TProgressoUnificacao progresso;
    ASSERT_TRUE(Unificar(10, progresso));
    // Business 2 now has activity B and business 1 still has A, so both may belong to the
    // principal.
    EXPECT_EQ(Contar(QStringLiteral("select M001 from DRYX_MOBILIARIO where REFERENCIAL = 2")), 100);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from DRYX_MOBILIARIO_M where CAMPO = 'M001' and CAMPO_CHAVE = '2'")), 1);
    // The same debt and carnê that stayed put in the failed run move now, which shows that a run
    // can be repeated once the cause is gone.
    EXPECT_EQ(Contar(QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = 1")), 100);
    EXPECT_EQ(Contar(QStringLiteral("select DEVEDOR from DAV_CARNES where REFERENCIAL = 1")), 100);
}

// Repeats the whole suite on each server, since the constraint, the transactions and the updates
// depend on the database in use.
INSTANTIATE_TEST_SUITE_P(Servidores, TesteUnificacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
