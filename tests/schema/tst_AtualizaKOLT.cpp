/*
 * Runs the KOLT upgrade chain on a bare test database and checks the schema, the seed rows and the
 * converted data it leaves behind. Several tests insert old-style rows first, run the chain or one
 * block of steps, then read the result back with SQL. Which steps run depends on the stored
 * version, so setting that version back makes the chain resume from there on a schema that already
 * holds the later changes. The history table must exist before a step records its version. The
 * last test builds the same database on two servers and compares their catalogues.
 */
#include "AlteracoesDB.h"
#include "AlteracoesPrograma.h"
#include "AtualizadorBanco.h"
#include "DM_Geral.h"
#include "AtualizaKOLT.h"
#include "AtualizaZEQ.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "CatalogoTeste.h"
#include "EntreguesTeste.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Parametros.h"
#include "PassosAlteracao.h"
#include "PassosKOLT.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

// The program's own upgrade steps (9.100 to 9.186) on the bare base.

namespace {

// The base starts with KOLT at 9.000099, so a first chain runs from step 9.100. The helpers can be
// called repeatedly within one test. Setting the version back does not undo schema changes, so a
// rerun meets tables, columns and rows that exist already, which is what the repeat tests depend
// on.
class AtualizaKOLT : public TesteBancoBase
{
protected:
    // The whole chain from where the database stands, as the new-database
    // road runs it: every question answered Yes, no warning.
    void Cadeia()
    {
        // The steps write to the history table as they record their versions. A second call in the
        // same test finds it in place and does not create it again.
        if (!dbTableExist(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")))
            CreateHistTable();
        // The guard is a named object because it has to last until the chain returns; an unnamed
        // temporary would end on this line and the steps would run outside the new-database mode.
        const TConstrucaoBancoNovo construcao;
        Atualiza_KOLT(9, 186);
    }
    // Only the steps 9.100 to 9.109, where 9.107 writes the events of the
    // execution processes: enough for the tests of those events.
    void PassosAte109()
    {
        if (!dbTableExist(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")))
            CreateHistTable();
        const TConstrucaoBancoNovo construcao;
        TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
        PassosKOLT100(cadeia);
    }
    // Pads the minor to six digits, so 99 becomes 9.000099. Both tables get the same text, because
    // a higher version left in one of them could win when the larger of the two is taken, and the
    // steps would not run again.
    void VersaoKOLT(int subVersao)
    {
        const QString texto = QStringLiteral("9.%1").arg(subVersao, 6, 10, QLatin1Char('0'));
        Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '%1' where MODULO = 'KOLT'").arg(texto));
        Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '%1' where MODULO = 'KOLT'").arg(texto));
    }
    QString Versao(const char *modulo)
    {
        return Banco()
            .Valor(QStringLiteral("select VERSAO from UVE_VERSOES where MODULO = '%1'").arg(QString::fromLatin1(modulo)))
            .toString();
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
};

// What a fresh chain skipped. Only the columns that the common tax
// module's procedure installers add each time they install a procedure may
// be found there already; anything else means the base holds what a step
// creates.
QStringList atualizaKOLT_Ignoradas()
{
    const QStringList repetidasDeProposito{
        QStringLiteral("UVE_DOCUMENTOS_TIPO.DIAS_VALIDADE"), QStringLiteral("UVE_DOCUMENTOS_EMISSAO.INFO_VERACIDADE"),
        QStringLiteral("UVE_DOCUMENTOS_EMISSAO.CODIGO_VERIFICADOR"),
        QStringLiteral("UVE_DOCUMENTOS_EMISSAO.INSCRICAO_VERIFICADOR")};
    QStringList ignoradas;
    for (const TAlteracaoIgnorada &ignorada : AlteracoesIgnoradas()) {
        // An entry is left out when reason, routine and column match together; one of these four
        // columns skipped for another reason is still reported.
        if (ignorada.Motivo == TAlteracaoIgnorada::TMotivo::Existe && ignorada.Rotina == QStringLiteral("CreateTableField")
            && repetidasDeProposito.contains(ignorada.Objeto))
            continue;
        ignoradas << ignorada.Rotina + QLatin1Char(' ') + ignorada.Objeto;
    }
    return ignoradas;
}

TEST_P(AtualizaKOLT, CadeiaNaBaseChegaAoFimSemPularNada)
{
    // The list of skipped changes outlives a single chain, so entries from earlier runs are
    // cleared before the one under test.
    LimparAlteracoesIgnoradas();
    Cadeia();
    EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000186"));
    // The KOLT steps raise the common tax module along the way, although the helper asks for KOLT
    // alone.
    EXPECT_EQ(Versao("ZEQO"), QStringLiteral("9.000045"));
    EXPECT_EQ(atualizaKOLT_Ignoradas(), QStringList());

    // Nothing is left to run: no history row is added.
    const int historico = Contar(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO"));
    Cadeia();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO")), historico);
}

// A step whose work was committed but whose version was not runs again on
// the next start: the seed rows keep their counts.
TEST_P(AtualizaKOLT, PassosRepetidosNaoDobramLinhas)
{
    Cadeia();
    // Steps 9.107 to 9.186 now run a second time over tables that already hold their rows.
    VersaoKOLT(106);
    Cadeia();
    EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000186"));
    struct TCaso {
        const char *nome;
        const char *sql;
        int linhas;
    };
    // The counts are those of a single run. Settings 27 to 38, for example, are twelve rows (38 -
    // 27 + 1), and a step that inserted without looking would leave 24 or fail on a key. Accounts
    // 25 to 30 are six of the module's 30.
    const TCaso casos[] = {
        {"tipos de evento", "select count(*) from KOLT_EVENTOS_TIPOS", 12},
        {"situações da execução", "select count(*) from KOLT_EXECUCAO_STATUS", 3},
        {"tipos de peticionamento", "select count(*) from KOLT_PETICIONAMENTO_TP", 2},
        {"ocorrências de protesto", "select count(*) from KOLT_PROTESTO_OCORRENCIA_TP", 18},
        {"erros de protesto", "select count(*) from KOLT_PROTESTO_ERRO_TP", 68},
        {"configurações 27 a 38", "select count(*) from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG between 27 and 38", 12},
        {"contas 25 a 30", "select count(*) from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and CONTA between 25 and 30", 6},
        {"contas do módulo", "select count(*) from ZEQ_PLANO_CONTAS where MODULO = 'KOLT'", 30},
        {"situações da dívida", "select count(*) from UVE_TABELAS_INTERNAS where TIPO = 'STDIVIDA'", 7},
        {"campo D077", "select count(*) from UVE_DICIONARIO_DADOS where NOME_CAMPO = 'D077'", 1},
        {"tipos de ocorrência", "select count(*) from ZEQ_TP_OCORRENCIA where CODSIS in (142, 143, 218, 219)", 4},
        {"ocorrência de ajuizamento manual", "select count(*) from ZEQ_OCORRENCIA", 1},
        {"tabela interna de classificação", "select count(*) from UVE_CADASTRO_TABELAS", 1},
        {"fórmulas entregues", "select count(*) from UVE_FORMULAS_DE_CALCULO", 2},
        {"linhas das fórmulas entregues", "select count(*) from UVE_FORMULA", 17},
        {"perfil de peticionamento entregue", "select count(*) from KOLT_PETICIONA_PERFIS_INI", 1},
        {"layouts de petição e CDA", "select count(*) from UVE_RELATORIOS_ESPECIFICOS where TIPO in (1000, 1001)", 2},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Contar(QString::fromUtf8(caso.sql)), caso.linhas);
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DESCRICAO from UVE_TABELAS_INTERNAS where TIPO = 'STDIVIDA' and CHAVE = '2'")),
              QStringLiteral("Em Execução"));
    // Setting 28 stores the ID of the one row in UVE_CADASTRO_TABELAS, so the two must still agree
    // after the steps have run twice.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 28")).toInt(),
              Banco().Valor(QStringLiteral("select ID from UVE_CADASTRO_TABELAS")).toInt());
}

// Covers two separate changes of parameter format. From 9.99 the switch FILTEXCL gives way to
// FILTRORE and EFMANUAL is rewritten; from 9.117 PERPTPEN takes its later form. Each case
// therefore sets the version back twice and runs the chain twice.
TEST_P(AtualizaKOLT, ParametrosRemodelados)
{
    struct TCaso {
        const char *nome;
        const char *filtExcl;      // old switch, from 9.99
        const char *efManual;
        const char *perptpen;      // as 9.107 left it, from 9.117
        const char *filtrore;
        const char *efManualDepois;
        const char *perptpenDepois;
    };
    // In the first field S becomes True, while N and an empty value become False. EFMANUAL 3 on
    // its own turns into 0,1,2, but 1,3 and the empty value stay as they are. PERPTPEN ends with
    // -1 as its second field: True|| gives True|-1 and N|| gives False|-1.
    const TCaso casos[] = {
        {"sim", "S", "3", "True||", "True|False", "0,1,2", "True|-1"},
        {"não", "N", "1,3", "N||", "False|False", "1,3", "False|-1"},
        {"vazios", "", "", "", "False|False", "", "False|-1"},
    };
    const QString kolt = QStringLiteral("KOLT");
    // Looks a parameter up by name alone, which works while the table holds one row per name.
    const auto valor = [this](const char *parametro) {
        return Banco()
            .Valor(QStringLiteral("select VALOR from UVE_PARAMETROS where PARAMETRO = '%1'").arg(QString::fromLatin1(parametro)))
            .toString();
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // From the second case on, the table holds the parameters of the case before, FILTRORE
        // among them; left there, they could hide what the steps make of the new values.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS"));
        VersaoKOLT(99);
        NovoParametro(kolt, QStringLiteral("FILTEXCL"), QStringLiteral("Filtro"), QStringLiteral("L"), 1, 0,
                      QString::fromLatin1(caso.filtExcl), QStringLiteral("S"), QString(), QString(), QString(), QString());
        NovoParametro(kolt, QStringLiteral("EFMANUAL"), QStringLiteral("Manual"), QStringLiteral("C"), 20, 0,
                      QString::fromLatin1(caso.efManual), QStringLiteral("S"), QString(), QString(), QString(), QString());
        Cadeia();
        EXPECT_EQ(valor("FILTRORE"), QString::fromLatin1(caso.filtrore));
        EXPECT_FALSE(ParametroExiste(QStringLiteral("FILTEXCL"), kolt, QString()));
        EXPECT_EQ(valor("EFMANUAL"), QString::fromLatin1(caso.efManualDepois));

        // The chain resumes at 9.118, past the step that gave PERPTPEN its earlier shape, so the
        // value written here is the one that a later step converts.
        VersaoKOLT(117);
        NovoParametro(kolt, QStringLiteral("PERPTPEN"), QStringLiteral("Projeção"), QStringLiteral("V"), 255, 0,
                      QString::fromLatin1(caso.perptpen), QStringLiteral("S"), QString(), QString(),
                      QStringLiteral("HABILITA|Habilitar geração automática|L"), QString());
        Cadeia();
        EXPECT_EQ(valor("PERPTPEN"), QString::fromLatin1(caso.perptpenDepois));
    }
}

// A database at 9.120 whose common tax module stands at 9.5: step 9.121
// brings that module to 9.8 before it records its own version.
TEST_P(AtualizaKOLT, Passo121TrazOTributarioAte98Antes)
{
    if (!dbTableExist(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")))
        CreateHistTable();
    const TConstrucaoBancoNovo construcao;
    // The tax module is raised on its own first, to 9.5, which leaves 9.6 to 9.8 for step 9.121 to
    // supply.
    Atualiza_ZEQ(9, 5);
    VersaoKOLT(120);
    // The highest history key so far separates the rows written by the steps from those of the
    // preparation. For an empty table coalesce gives 0, so the comparison further down still
    // works.
    const int antes = Contar(QStringLiteral("select coalesce(max(ID_VERSOES_HISTORICO), 0) from UVE_VERSOES_HISTORICO"));
    // The steps of this ten (9.121 to 9.129) alone: they need nothing the
    // steps before them create.
    TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
    PassosKOLT120(cadeia);
    TConsulta historico(AliasPadrao);
    // Keys rise in the order of recording, so sorting by them shows which module was written
    // first. The $$rows(4)$$ marker limits the result to four rows, which leaves out those of KOLT
    // after 9.121.
    historico.Preparar(QStringLiteral("select MODULO, VERSAO from UVE_VERSOES_HISTORICO where ID_VERSOES_HISTORICO > :ANTES "
                                      "order by ID_VERSOES_HISTORICO $$rows(4)$$"));
    historico.Vincular(QStringLiteral("ANTES"), antes);
    historico.Executar();
    QStringList gravadas;
    while (historico.Proximo())
        gravadas << historico.Valor(0).toString().trimmed() + QLatin1Char(' ') + historico.Valor(1).toString().trimmed();
    // From 9.5 the tax module takes three steps, 6, 7 and 8, and KOLT 9.121 comes fourth. Recorded
    // the other way round, an interruption could leave KOLT at 9.121 with the tax module still too
    // old.
    EXPECT_EQ(gravadas, (QStringList{QStringLiteral("ZEQO 9.000006"), QStringLiteral("ZEQO 9.000007"),
                                     QStringLiteral("ZEQO 9.000008"), QStringLiteral("KOLT 9.000121")}));
    EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000129"));
}

// Runs a statement with bound values (bytes for the petitions' envelopes).
void atualizaKOLT_Inserir(const QString &sql, const QVariantMap &valores)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    // The names come without the colon used in the SQL text, and binding by name makes the order
    // of the map irrelevant.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        consulta.Vincular(it.key(), it.value());
    consulta.Executar();
}

// Gives midnight of a calendar date, with months counted from 1.
QDateTime atualizaKOLT_Data(int ano, int mes, int dia)
{
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

// 9.107 on processes whose petition waits: one event per block.
TEST_P(AtualizaKOLT, EventosDosQuatroBlocos)
{
    // Process 1 gets status 3, process 5 status 1 and the other three status 2. The return date of
    // 2024-06-01 reappears as the event date of process 3, whose rows below offer no other date.
    for (int processo : {1, 2, 3, 4, 5})
        Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, DT_RETORNO_FORUM) "
                                        "values (%1, %2, '2024-06-01')")
                             .arg(processo)
                             .arg(processo == 1 ? 3 : processo == 5 ? 1 : 2));
    // Ties process 5 to agreement 500, which is inserted further down.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = 500 where ID_EXECUCAO = 5"));
    // ST_ENVIO is 1 for every petition built from this text; what varies is ST, the filing time
    // and the XML.
    const QString peticao = QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, "
                                           "ST_PETICIONAMENTO, ST_ENVIO, DT_HR_PROTOCOLO, XML_ENVIO) "
                                           "values (:ID, :PROCESSO, :ST, 1, :PROTOCOLO, :XML)");
    // Petitions are numbered process * 100 + 1, so 101 to 501. Process 4 is given ST 1 instead of
    // 0 and is the one that ends without an event. The XML of process 3 names its debt by a padded
    // number, 0000001002, which has to be matched to debt 1002. The filing time is a null that
    // still carries its date and time type for the binding.
    for (int processo : {1, 2, 3, 4, 5})
        atualizaKOLT_Inserir(peticao, {{QStringLiteral("ID"), processo * 100 + 1},
                                       {QStringLiteral("PROCESSO"), processo},
                                       {QStringLiteral("ST"), processo == 4 ? 1 : 0},
                                       {QStringLiteral("PROTOCOLO"), QVariant(QMetaType::fromType<QDateTime>())},
                                       {QStringLiteral("XML"), processo == 3 ? QByteArray("<CDA NomeDocumento=\"CDA 0000001002\"></CDA>")
                                                                             : QByteArray()}});
    // The petition filed after the payment of process 1.
    atualizaKOLT_Inserir(peticao, {{QStringLiteral("ID"), 102},
                                   {QStringLiteral("PROCESSO"), 1},
                                   {QStringLiteral("ST"), 1},
                                   {QStringLiteral("PROTOCOLO"), atualizaKOLT_Data(2024, 3, 10)},
                                   {QStringLiteral("XML"), QByteArray()}});
    // Block 1: paid by an occurrence changed after its reversal.
    Banco().Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, DATA, ULT_ALTERACAO, MOTIVO) "
                                    "values (71, 1, 'KOPR', '2024-01-01', '2024-01-01', 140)"));
    // Occurrence 72 is dated 2024-02-20 but was changed on 2024-03-01. The event takes the first
    // of these dates and the key 72, not the older occurrence 71 with its different MOTIVO.
    Banco().Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, DATA, ULT_ALTERACAO, MOTIVO) "
                                    "values (72, 1, 'KOPR', '2024-02-20', '2024-03-01', 139)"));
    // Block 2: a debt that left process 2 by hand.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000) values (1001)"));
    // The debt row above names no process, while this history row still ties 1001 to process 2;
    // its date becomes the date of the event.
    Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA, DATA_HISTORICO, ID_USUARIO) "
                                    "values (2, 1001, '2024-04-01', 1)"));
    // Block 3: the petition of process 3 names a debt now in process 4.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, ID_EXECUCAO) values (1002, 4)"));
    // Block 4: an agreement with one instalment paid and none overdue.
    Banco().Executar(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, STATUS, DATA_CRIACAO) values (500, 1, '2024-05-01')"));
    Banco().Executar(QStringLiteral("insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, STATUS) "
                                    "values (1, 500, 1, '2024-05-10', 4)"));
    // A due date in 2099 keeps the open instalment from counting as overdue on the day the test
    // runs.
    Banco().Executar(QStringLiteral("insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, STATUS) "
                                    "values (2, 500, 2, '2099-05-10', 0)"));

    PassosAte109();

    TConsulta eventos(AliasPadrao);
    // At most one event per process is expected, so ordering by process is enough for a fixed
    // sequence.
    eventos.Preparar(QStringLiteral("select ID_EXECUCAO, TP_EVENTO, ID_ORIGEM, ID_PETICIONAMENTO, DT_EVENTO, ST_EVENTO "
                                    "from KOLT_EVENTOS order by ID_EXECUCAO"));
    eventos.Executar();
    QStringList achados;
    // A null petition is written as a dash, so it cannot be mistaken for a petition numbered 0.
    while (eventos.Proximo())
        achados << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(eventos.Valor(0).toInt())
                       .arg(eventos.Valor(1).toInt())
                       .arg(eventos.Valor(2).toInt())
                       .arg(eventos.Valor(3).isNull() ? QStringLiteral("-") : eventos.Valor(3).toString())
                       .arg(eventos.Valor(4).toDate().toString(Qt::ISODate))
                       .arg(eventos.Valor(5).toInt());
    // The fields are process, event type, origin key, petition, date and status. What the origin
    // key points to depends on the type: occurrence 72, debts 1001 and 1002, agreement 500.
    // Process 1 is the one with a filing time on a petition, 102, and the one whose event names a
    // petition.
    EXPECT_EQ(achados, (QStringList{QStringLiteral("1 3 72 102 2024-02-20 0"), QStringLiteral("2 5 1001 - 2024-04-01 0"),
                                    QStringLiteral("3 5 1002 - 2024-06-01 0"), QStringLiteral("5 6 500 - 2024-05-01 0")}));

    // Run again: nothing doubles.
    VersaoKOLT(106);
    PassosAte109();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_EVENTOS")), 4);
}

// The steps that change data, on a small base of rows.
TEST_P(AtualizaKOLT, PassosDeDados)
{
    // 9.110: the deadlines of a subpoena of process 1.
    Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, PROCESSO_CNJ) values (1, '1234567-89.2020.8.26.0100')"));
    // The subpoena below names process 1 and ID_PROCURADOR 7; step 9.110 copies both into the
    // deadline rows, where the checks look for them.
    Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME) values (7, 'Procurador')"));
    Banco().Executar(QStringLiteral("insert into KOLT_INTIMACAO (ID_INTIMACAO, ID_EXECUCAO, ID_PROCURADOR, DT_INTIMACAO, "
                                    "DT_DISPONIBILIZACAO) values (10, 1, 7, '2024-01-10', '2024-01-08')"));
    // The loop value serves as key and as TP_DATA, since one arg call fills both %1 marks. The
    // three deadlines share 15 in QT_PRAZO, so their differing dates come from TP_DATA.
    for (int prazo : {0, 1, 2}) {
        Banco().Executar(QStringLiteral("insert into KOLT_INTIMACAO_PRAZO (ID_INTIMACAO_PRAZO, TP_DATA, QT_PRAZO) values (%1, %1, 15)").arg(prazo));
        Banco().Executar(QStringLiteral("insert into KOLT_INTIMACAO_PRAZO_DETALHE (ID_INTIMACAO, ID_INTIMACAO_PRAZO) values (10, %1)").arg(prazo));
    }
    // 9.107: a seizure before seizures had a kind.
    Banco().Executar(QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA) "
                                    "values (3, 3, 2024, 0)"));
    // 9.124: debts numbered before the generator existed.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000) values (5)"));
    // 40 is the highest number in use and so the value the generator has to start from. With debt
    // 5 beside it, a generator set from the row count or the lowest key would be noticed.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000) values (40)"));
    // 9.152: a sent miscellaneous petition and one still waiting.
    const QString peticao = QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                           "XML_ENVIO) values (:ID, 1, :ST, :XML)");
    // Both petitions carry type 12 in their XML, so the difference after the chain comes from ST:
    // petition 1 has its type extracted, petition 2 stays null.
    atualizaKOLT_Inserir(peticao, {{QStringLiteral("ID"), 1}, {QStringLiteral("ST"), 1},
                                   {QStringLiteral("XML"), QByteArray("<Peticao><Tipo>12</Tipo></Peticao>")}});
    atualizaKOLT_Inserir(peticao, {{QStringLiteral("ID"), 2}, {QStringLiteral("ST"), 0},
                                   {QStringLiteral("XML"), QByteArray("<Peticao><Tipo>12</Tipo></Peticao>")}});
    // 9.177: partner types of two modules, the partner first (TIPODEV 1).
    for (const char *linha : {"'IPTU', 1", "'IPTU', 2", "'IPTU', 3", "'ISS', 1"})
        Banco().Executar(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP) values (%1)").arg(QString::fromLatin1(linha)));
    // TIPODEV is set for IPTU and not for ISS, so the step meets one module with the parameter and
    // one without.
    NovoParametro(QStringLiteral("IPTU"), QStringLiteral("TIPODEV"), QStringLiteral("Devedor"), QStringLiteral("C"), 1, 0,
                  QStringLiteral("1"), QStringLiteral("S"), QString(), QString(), QString(), QString());

    // The rows go in before the chain because the steps are to convert existing data. Inserted
    // afterwards, some would not fit at all: the deadline rows, for one, use a column that the
    // chain drops.
    Cadeia();

    {
        SCOPED_TRACE("9.110 prazos");
        TConsulta prazos(AliasPadrao);
        prazos.Preparar(QStringLiteral("select ID_DETALHE, ID_EXECUCAO, ID_PROCURADOR, DT_PRAZO from KOLT_INTIMACAO_PRAZO_DETALHE "
                                       "order by ID_INTIMACAO_PRAZO"));
        prazos.Executar();
        QList<QDate> datas;
        QSet<int> detalhes;
        while (prazos.Proximo()) {
            detalhes.insert(prazos.Valor(0).toInt());
            EXPECT_EQ(prazos.Valor(1).toInt(), 1);
            EXPECT_EQ(prazos.Valor(2).toInt(), 7);
            datas << prazos.Valor(3).toDate();
        }
        // TP_DATA 0 gives the date of availability, 8 January, and 1 the date of the subpoena, 10
        // January. TP_DATA 2 adds the 15 days to the latter: 10 + 15 is 25 January.
        EXPECT_EQ(datas, (QList<QDate>{QDate(2024, 1, 8), QDate(2024, 1, 10), QDate(2024, 1, 25)}));
        // Rows that existed before the key column need a number of their own; a repeated one would
        // shrink the set below three.
        EXPECT_EQ(detalhes.size(), 3);
        // Process and ID_PROCURADOR are found through ID_INTIMACAO, so they have to be copied
        // before that column is dropped.
        EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE"), QStringLiteral("ID_INTIMACAO")));
        EXPECT_TRUE(ExistePrimaryKeyAvancado(AliasPadrao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE"), QStringLiteral("ID_DETALHE")));
        EXPECT_TRUE(VerificaCampoNotNull(AliasPadrao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE"), QStringLiteral("DT_PRAZO")));
    }
    {
        SCOPED_TRACE("9.107 tipo da penhora, 9.115 dependência");
        // The old row is filled with 0, which has to happen before the column can refuse nulls.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select TP_PENHORA from KOLT_PENHORA")).toInt(), 0);
        EXPECT_TRUE(VerificaCampoNotNull(AliasPadrao, QStringLiteral("KOLT_PENHORA"), QStringLiteral("TP_PENHORA")));
        // PREFDEPENDENCIA is left out of the insert, so the 0 read back comes from the column's
        // default.
        Banco().Executar(QStringLiteral("insert into KOLT_DJO190A (ID, IDARQUIVO, DTMOVIMENTO) values (1, 1, '2024-01-01')"));
        EXPECT_EQ(Banco().Valor(QStringLiteral("select PREFDEPENDENCIA from KOLT_DJO190A")).toInt(), 0);
    }
    {
        SCOPED_TRACE("9.124 gerador das dívidas");
        // With 0 as second argument the call reads the generator without moving it; with 1 it
        // advances it and returns the new value.
        EXPECT_EQ(getGeneratorValor(QStringLiteral("KOLT_LDIVIDA_G01"), 0), 40);
        // An insert with an explicit number pulls the generator along: after 100 the next value is
        // 101 rather than 41, so numbers drawn later cannot collide with it.
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000) values (100)"));
        EXPECT_EQ(getGeneratorValor(QStringLiteral("KOLT_LDIVIDA_G01"), 1), 101);
    }
    {
        SCOPED_TRACE("9.152 tipo da petição");
        EXPECT_EQ(Banco().Valor(QStringLiteral("select TP_PETICAO_DIVERSA from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 1")).toInt(), 12);
        EXPECT_TRUE(Banco().Valor(QStringLiteral("select TP_PETICAO_DIVERSA from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 2")).isNull());
    }
    {
        SCOPED_TRACE("9.177 ordem dos sócios");
        TConsulta socios(AliasPadrao);
        socios.Preparar(QStringLiteral("select MODULO, ID_SOCIO_TP, ORDEM_AJUIZAMENTO, EXCLUSIVO, TODOS from DRYX_SOCIOS_TP order by MODULO, ID_SOCIO_TP"));
        socios.Executar();
        QStringList ordens;
        while (socios.Proximo())
            ordens << QStringLiteral("%1 %2 %3 %4%5")
                          .arg(socios.Valor(0).toString().trimmed())
                          .arg(socios.Valor(1).toInt())
                          .arg(socios.Valor(2).toInt())
                          .arg(socios.Valor(3).toString(), socios.Valor(4).toString());
        EXPECT_EQ(ordens, (QStringList{QStringLiteral("IPTU 1 2 NS"), QStringLiteral("IPTU 2 1 NS"), QStringLiteral("IPTU 3 3 NS"),
                                       QStringLiteral("ISS 1 4 NS")}));
    }
    {
        SCOPED_TRACE("9.184 layouts entregues ativos");
        // Comparing two counts avoids fixing how many of the layouts 801 to 804 there are: the
        // active ones must be as many as the existing ones.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL between 801 "
                                        "and 804 and ST_RELATORIO = 1")),
                  Contar(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL between 801 "
                                        "and 804")));
    }
    {
        SCOPED_TRACE("9.182 número do processo");
        // The hyphen and the dots are removed, which leaves the 20 digits of the number.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select PROCESSO_CNJ from KOLT_EXECUCAO where ID_EXECUCAO = 1")).toString(),
                  QStringLiteral("12345678920208260100"));
    }
    {
        SCOPED_TRACE("9.150 hora de cada registro");
        // The log rows refer to the rows inserted here, so these come first; debt 5 is the one
        // from the start of the test.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA) values (1)"));
        Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA) values (1, 1, '1')"));
        Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA) "
                                        "values (1, 1, 5, 1)"));
        // DATA and REFERENCIAL are absent from the insert, so the database has to supply both.
        const QString log = QStringLiteral("insert into KOLT_PROTESTO_LOG (ID_USUARIO, ID_PROTESTO, ID_DIVIDA, ID_PROTESTO_DIVIDA) "
                                           "values (1, 1, 5, 1)");
        Banco().Executar(log);
        // More than a second passes between the inserts, so the two times differ even if stored in
        // whole seconds. A default fixed once, when the column was created, would give the same
        // time twice.
        QThread::msleep(1100);
        Banco().Executar(log);
        EXPECT_EQ(Contar(QStringLiteral("select count(distinct DATA) from KOLT_PROTESTO_LOG")), 2);
        EXPECT_EQ(Contar(QStringLiteral("select count(distinct REFERENCIAL) from KOLT_PROTESTO_LOG")), 2);
    }
}

// 9.185 and 9.186 ship what a first guide and a first filing kit need: an
// update and a guide formula that charge each debt its own values (the
// guides' defaults), and an initial petition profile with its petition and
// CDA layouts (the kit generation's choice). A database whose clerks made
// their own keeps them and gets none.
TEST_P(AtualizaKOLT, Passos185e186EntregamSoOndeFalta)
{
    Cadeia();
    {
        SCOPED_TRACE("banco novo");
        TConsulta formulas(AliasPadrao);
        // The subquery counts the lines of each formula, so a formula shipped without its lines
        // would show 0.
        formulas.Preparar(QStringLiteral("select F.TIPO, F.NOME, F.TIPO_CARNE, F.CODIGO, (select count(*) from UVE_FORMULA L "
                                         "where L.CODIGO = F.CODIGO) from UVE_FORMULAS_DE_CALCULO F order by F.TIPO"));
        formulas.Executar();
        QStringList lidas;
        QMap<int, int> codigos;
        while (formulas.Proximo()) {
            lidas << QStringLiteral("%1 %2 %3 %4")
                         .arg(formulas.Valor(0).toInt())
                         .arg(formulas.Valor(1).toString().trimmed())
                         .arg(formulas.Valor(2).isNull() ? QStringLiteral("-") : formulas.Valor(2).toString())
                         .arg(formulas.Valor(4).toInt());
            // CODIGO stays out of the compared text, since the test does not fix its value, and is
            // kept by type for the parameter checks.
            codigos.insert(formulas.Valor(0).toInt(), formulas.Valor(3).toInt());
        }
        // Nine and eight lines make the 17 counted in the repeat test. The dash stands for a null
        // TIPO_CARNE.
        EXPECT_EQ(lidas, (QStringList{QStringLiteral("1 Guia/acordo sem acréscimo 20 9"),
                                      QStringLiteral("2 Atualiz. sem acréscimos - 8")}));
        // FORMDIVA has to hold the code of the type 1 formula and FORMGUIE that of type 2. For a
        // missing type value() returns 0, which equals the parameter's fallback, so these two
        // checks lean on the list compared just above.
        EXPECT_EQ(ParametroValor(QStringLiteral("FORMDIVA"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt(),
                  codigos.value(1));
        EXPECT_EQ(ParametroValor(QStringLiteral("FORMGUIE"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt(),
                  codigos.value(2));

        TConsulta perfil(AliasPadrao);
        // The inner joins return a row only if the profile has both a petition layout and a CDA
        // layout that exist.
        perfil.Preparar(QStringLiteral(
            "select P.ID_PERFIL, P.DS_PERFIL, P.TP_PERFIL, I.CDA_UNICO, RP.TIPO, RP.ST_RELATORIO, RC.TIPO, RC.ST_RELATORIO "
            "from KOLT_PETICIONA_PERFIS P join KOLT_PETICIONA_PERFIS_INI I on (I.ID_PERFIL = P.ID_PERFIL) "
            "join UVE_RELATORIOS_ESPECIFICOS RP on (RP.REFERENCIAL = I.ID_PETICAO) "
            "join UVE_RELATORIOS_ESPECIFICOS RC on (RC.REFERENCIAL = I.ID_CDA)"));
        perfil.Executar();
        ASSERT_TRUE(perfil.Proximo());
        EXPECT_EQ(perfil.Valor(1).toString().trimmed(), QStringLiteral("Petição inicial e CDA"));
        // Expected values of columns 2 to 7: profile type 0, CDA_UNICO 1, then type and status of
        // each layout, 1000 and 1 for the petition, 1001 and 1 for the CDA.
        const QList<int> esperado{0, 1, 1000, 1, 1001, 1};
        for (int i = 0; i < esperado.size(); ++i)
            EXPECT_EQ(perfil.Valor(i + 2).toInt(), esperado.at(i)) << i;
        // Setting 15 holds the ID of the shipped profile. It is compared before the next Proximo,
        // which moves off the row.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 15")).toInt(),
                  perfil.Valor(0).toInt());
        EXPECT_FALSE(perfil.Proximo());
    }

    // An older database with formulas of each kind and a profile of its own.
    SemFormulasEntregues(AliasPadrao);
    // What the first chain shipped is taken away before the municipality's own rows go in;
    // otherwise the final counts could not tell whether the steps had added anything.
    SemPerfilEntregue(AliasPadrao);
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA) "
                                    "values (50, 'KOLT', 'Atualização do município', 2, '', 'KOLT_LDivida')"));
    // Codes 50 and 51 have types 2 and 4. There is none of type 1, yet the expected total stays 2:
    // a type 4 formula is enough to keep the shipped type 1 formula out.
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA) "
                                    "values (51, 'KOLT', 'Guia em execução', 4, '', 'KOLT_LDivida')"));
    Banco().Executar(QStringLiteral("insert into KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) "
                                    "values (9, 'Perfil do município', 0)"));
    // The profile uses petition layout 801 and names no CDA layout, and still counts as one that
    // exists, so no second profile is added.
    Banco().Executar(QStringLiteral("insert into KOLT_PETICIONA_PERFIS_INI (ID_PERFIL, ID_PETICAO, CDA_UNICO) values (9, 801, 0)"));
    const int layouts = Contar(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS"));
    // From 9.184 just the steps 9.185 and 9.186 run again.
    VersaoKOLT(184);
    Cadeia();
    EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000186"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO")), 2);
    // The two parameters stay unset when the formulas are the database's own, and setting 15
    // likewise stays without a row.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_PARAMETROS where PARAMETRO in ('FORMDIVA', 'FORMGUIE')")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PETICIONA_PERFIS")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS")), layouts);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 15")), 0);
}

// 9.183 gives a property register older than the registry number its
// column, and leaves a register that has it alone.
TEST_P(AtualizaKOLT, Passo183MatriculaDoImovel)
{
    Cadeia();
    // Dropping the column after a full chain imitates the older register while the rest of the
    // schema is up to date.
    Banco().Executar(QStringLiteral("alter table DRYX_IMOVEIS drop I051"));
    ASSERT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("I051")));
    LimparAlteracoesIgnoradas();
    // The first pass finds the column missing and adds it, the second finds it present. Since the
    // list of skipped changes must end empty, the step has to look for the column itself instead
    // of asking for it and being skipped.
    for (int vez = 0; vez < 2; ++vez) {
        VersaoKOLT(182);
        const TConstrucaoBancoNovo construcao;
        Atualiza_KOLT(9, 186);
        EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("I051")));
        EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000186"));
    }
    EXPECT_EQ(atualizaKOLT_Ignoradas(), QStringList());
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I051) values (1, '0101', 'M-77')"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select I051 from DRYX_IMOVEIS where REFERENCIAL = 1")).toString(),
              QStringLiteral("M-77"));
}

// 9.107 on a paid process: the first active deposit whose shares of the
// debts add up to 1 is its payment; an inactive one, one that paid part
// of the debts and one without shares are not.
TEST_P(AtualizaKOLT, EventoDoDepositoQuePagouAsDividas)
{
    // Both processes have status 3 and a petition with ST 0, numbered 101 and 201, so what
    // separates them is their deposits.
    for (int processo : {1, 2}) {
        Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS) values (%1, 3)").arg(processo));
        Banco().Executar(QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                        "ST_ENVIO) values (%1, %2, 0, 1)")
                             .arg(processo * 100 + 1)
                             .arg(processo));
    }
    // The id doubles as the day of the deposit in March 2024. It therefore has to stay between 1
    // and 31, and order by key is also order by date.
    struct TDeposito {
        int id;
        int processo;
        int situacao;
        QList<double> fracoes;
    };
    // 0.5 + 0.25 + 0.25 is exactly 1 in binary floating point, while 0.5 + 0.4 stops at 0.9.
    // Deposit 9 has full shares and the earliest date of process 1, so its status 0 is what rules
    // it out.
    const TDeposito depositos[] = {
        {9, 1, 0, {1.0}},               // inactive
        {10, 1, 1, {0.5, 0.25, 0.25}},  // the payment
        {11, 1, 1, {1.0}},              // a later one
        {20, 2, 1, {0.5, 0.4}},         // part of the debts
        {21, 2, 1, {}},                 // no shares
    };
    // Runs on across the deposits to give each share its own key and its own debt, from 1001
    // upward.
    int fracao = 0;
    for (const TDeposito &deposito : depositos) {
        Banco().Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, "
                                        "DT_DEPOSITO_JUDICIAL, VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL) "
                                        "values (%1, %2, '2024-03-%3', 100, %4)")
                             .arg(deposito.id)
                             .arg(deposito.processo)
                             .arg(deposito.id, 2, 10, QLatin1Char('0'))
                             .arg(deposito.situacao));
        for (double parte : deposito.fracoes) {
            ++fracao;
            // arg writes a double with a decimal point whatever the locale, so 0.25 stays valid
            // SQL.
            Banco().Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS_FRACAO (ID_DEPOSITO_JUDICIAL_FRACAO, "
                                            "ID_DEPOSITO_JUDICIAL, ID_DIVIDA, FRACAO_PAGA) values (%1, %2, %3, %4)")
                                 .arg(fracao)
                                 .arg(deposito.id)
                                 .arg(1000 + fracao)
                                 .arg(parte));
        }
    }

    PassosAte109();

    TConsulta eventos(AliasPadrao);
    eventos.Preparar(QStringLiteral("select ID_EXECUCAO, TP_EVENTO, ID_ORIGEM, DT_EVENTO from KOLT_EVENTOS"));
    eventos.Executar();
    QStringList achados;
    while (eventos.Proximo())
        achados << QStringLiteral("%1 %2 %3 %4")
                       .arg(eventos.Valor(0).toInt())
                       .arg(eventos.Valor(1).toInt())
                       .arg(eventos.Valor(2).toInt())
                       .arg(eventos.Valor(3).toDate().toString(Qt::ISODate));
    // One row for two processes: type 4, deposit 10, dated 2024-03-10. The better deposit of
    // process 2 reaches 0.9, so that process gets no event.
    EXPECT_EQ(achados, QStringList{QStringLiteral("1 4 10 2024-03-10")});
}

// A seizure lot holds a debt once; another lot may hold it too.
TEST_P(AtualizaKOLT, PenhoraGuardaCadaDividaUmaVezPorLote)
{
    // The lot number fills both ID_PENHORA and NR_PENHORA.
    for (int lote : {1, 2})
        Banco().Executar(QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA) "
                                        "values (%1, %1, 2024, 0)")
                             .arg(lote));
    const QString detalhe = QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA) values (%1, 1001)");
    Banco().Executar(detalhe.arg(1));
    Banco().Executar(detalhe.arg(2));
    // Lot 1 already holds debt 1001, so the database itself refuses the third insert. The chain is
    // not run in this test, which means the rule is part of the base.
    EXPECT_THROW(Banco().Executar(detalhe.arg(1)), EBancoDados);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE")), 2);
}

// A process paid by a payment guide: the event names the guide by its
// number, the key of the guides, and skips the paid guide of another
// process's debt.
TEST_P(AtualizaKOLT, QuitacaoPorGuiaNomeiaAGuiaPeloNumero)
{
    Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS) values (7, 3)"));
    Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS) values (8, 0)"));
    atualizaKOLT_Inserir(QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                        "ST_ENVIO, DT_HR_PROTOCOLO) values (701, 7, 0, 1, :PROTOCOLO)"),
                         {{QStringLiteral("PROTOCOLO"), QVariant(QMetaType::fromType<QDateTime>())}});
    // Debt 1003 belongs to process 7 and 1004 to process 8; through these rows a guide leads to
    // its process.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, ID_EXECUCAO) values (1003, 7)"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, ID_EXECUCAO) values (1004, 8)"));
    // Guide 899 has the lower number and the earlier payment, so a search that ignored the process
    // could come upon it first.
    Banco().Executar(QStringLiteral("insert into ZEQ_LOTE_PARCELAS (REFERENCIAL, STATUS, DTPAGTO) "
                                    "values (899, 10, '2024-04-01')"));
    Banco().Executar(QStringLiteral("insert into ZEQ_LOTE_PARCELAS (REFERENCIAL, STATUS, DTPAGTO) "
                                    "values (900, 10, '2024-04-15')"));
    // The detail rows have keys of their own, 1 and 2, apart from the guide numbers in REF_LOTE.
    // An event that took the wrong key would show 2 instead of 900.
    Banco().Executar(QStringLiteral("insert into ZEQ_LOTE_PARCELAS_DET (REFERENCIAL, REF_LOTE, TIPO, REF_ORIGEM, MODULO) "
                                    "values (1, 899, 1, 1004, 'KOLT')"));
    Banco().Executar(QStringLiteral("insert into ZEQ_LOTE_PARCELAS_DET (REFERENCIAL, REF_LOTE, TIPO, REF_ORIGEM, MODULO) "
                                    "values (2, 900, 1, 1003, 'KOLT')"));

    PassosAte109();

    TConsulta eventos(AliasPadrao);
    eventos.Preparar(QStringLiteral("select TP_EVENTO, ID_ORIGEM, DT_EVENTO from KOLT_EVENTOS where ID_EXECUCAO = 7"));
    eventos.Executar();
    ASSERT_TRUE(eventos.Proximo());
    // A payment by guide is recorded as type 2, and the event's date is the DTPAGTO of guide 900.
    EXPECT_EQ(eventos.Valor(0).toInt(), 2);
    EXPECT_EQ(eventos.Valor(1).toInt(), 900);
    EXPECT_EQ(eventos.Valor(2).toDate(), QDate(2024, 4, 15));
    EXPECT_FALSE(eventos.Proximo());
}

// A database met at start-up at 9.99: the clerk is warned, every step
// runs, then the program ends. The question of 9.107 answered No ends the
// program at that step.
TEST_P(AtualizaKOLT, BancoEm999AvisaAtualizaEEncerra)
{
    // The registry is filled once and serves both starts. Each start gets its own dialogues, so
    // the recorded messages and questions do not mix.
    TRegistroAlteracoes registro;
    RegistrarAlteracoesPrograma(registro);
    {
        TDialogosTeste dialogos;
        dialogos.respostas << true << true;   // the upgrade, then 9.107's question
        // Encerrou runs the call and reports whether it ended the program, which here is expected
        // after a successful upgrade as well.
        EXPECT_TRUE(Encerrou(dialogos, [&] { TAtualizadorBanco({9, 186}, registro).Executar(); }));
        ASSERT_FALSE(dialogos.mensagens.isEmpty());
        EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Atualização do KOLT"));
        EXPECT_EQ(dialogos.mensagens.first().texto,
                  QStringLiteral("Para atualizar o KOLT corretamente, utilize uma versão até a 9.105.x.x"));
        EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Essa atualização pode demorar. Deseja continuar?"));
        EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000186"));
    }
    // Puts the stored version back for a second start, while the schema stays upgraded.
    VersaoKOLT(99);
    {
        TDialogosTeste dialogos;
        dialogos.respostas << true << false;
        EXPECT_TRUE(Encerrou(dialogos, [&] { TAtualizadorBanco({9, 186}, registro).Executar(); }));
        // Versions are stored step by step, so a refusal at 9.107 keeps the work up to 9.106 and a
        // later start can resume there.
        EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000106"));
    }
}

// Builds a base database on the given server, runs the chain and returns the catalogue as text
// lines. The database object has to live until the catalogue has been read; it ends with the
// function, so two calls can use the same alias in turn.
QStringList atualizaKOLT_CatalogoAposCadeia(TServidorTeste servidor)
{
    const TBancoTeste banco(servidor, AliasPadrao, TModeloBanco::Base);
    if (!dbTableExist(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")))
        CreateHistTable();
    const TConstrucaoBancoNovo construcao;
    Atualiza_KOLT(9, 186);
    return CatalogoDoBanco(AliasPadrao, servidor);
}

// After the chain both servers hold the same tables, columns with their
// types, NOT NULL and defaults, keys, indexes, sequences, triggers,
// procedures and views.
TEST(AtualizaKOLTFormas, MesmoCatalogoNosDoisServidores)
{
    // The comparison needs two servers; with fewer the test is reported as skipped, not as passed.
    if (ServidoresDeTeste().size() < 2)
        GTEST_SKIP() << "KOLT_TEST_PG não definido: só o Firebird está disponível";
    const QStringList firebird = atualizaKOLT_CatalogoAposCadeia(TServidorTeste::Firebird);
    const QStringList postgres = atualizaKOLT_CatalogoAposCadeia(TServidorTeste::Postgres);
    // Differences are taken in both directions, since a line found on one server alone appears in
    // one list only. A column whose type differs shows up in both.
    QStringList soFirebird = LinhasSoEm(firebird, postgres);
    QStringList soPostgres = LinhasSoEm(postgres, firebird);
    // The common tax step that indexes the issued documents builds them
    // descending on Firebird and ascending on PostgreSQL (its own to mend).
    const auto conhecida = [](const QString &linha) {
        return linha.startsWith(QLatin1String("indice UVE_DOCUMENTOS_EMISSAO("));
    };
    // The filter goes by table name, so it leaves out other index differences on
    // UVE_DOCUMENTOS_EMISSAO too.
    soFirebird.removeIf(conhecida);
    soPostgres.removeIf(conhecida);
    EXPECT_EQ(soFirebird, QStringList());
    EXPECT_EQ(soPostgres, QStringList());
}

} // namespace

// Runs the TEST_P cases of this fixture for each available server. AtualizaKOLTFormas is a plain
// TEST and is not repeated, as it works through both servers itself.
INSTANTIATE_TEST_SUITE_P(Servidores, AtualizaKOLT, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
