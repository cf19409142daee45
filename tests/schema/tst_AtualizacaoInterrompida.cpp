// The upgrade road cut short between the units of its steps, as a kill or a
// power cut would leave it, and started again: it ends with what a road run
// through at once makes.

#include "AlteracoesDB.h"
#include "AlteracoesPrograma.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "PassosAlteracao.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// What a test throws at a point to stand in for the kill.
struct TCorte {
    QString Ponto;
};

// Each row of the query as one line: the kind, then its columns.
void interrompida_Ler(QStringList &linhas, const char *tipo, const QString &sql)
{
    // Names the server makes up for a constraint without one (Firebird's
    // INTEG_n and RDB$n) depend on the order of creation, not on the schema.
    static const QRegularExpression geradoPeloServidor(QStringLiteral("^(INTEG_|RDB\\$)\\w*$"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    const int colunas = consulta.Registro().count();
    while (consulta.Proximo()) {
        QStringList partes{QString::fromLatin1(tipo)};
        for (int coluna = 0; coluna < colunas; ++coluna) {
            QString valor = consulta.Valor(coluna).toString().trimmed().toUpper();
            partes << valor.replace(geradoPeloServidor, QStringLiteral("(sem nome)"));
        }
        linhas << partes.join(QLatin1Char(' '));
    }
}

// The schema of the database on AliasPadrao: columns and whether they take
// nulls, indexes, keys (foreign keys with their delete rule), triggers,
// sequences, views and procedures, and the rows of every table.
QStringList interrompida_Catalogo(TServidorTeste servidor)
{
    QStringList linhas;
    if (servidor == TServidorTeste::Postgres) {
        interrompida_Ler(linhas, "coluna",
                         QStringLiteral("select table_name, column_name, is_nullable from information_schema.columns "
                                        "where table_schema = current_schema()"));
        interrompida_Ler(linhas, "indice",
                         QStringLiteral("select tablename, indexname from pg_indexes where schemaname = current_schema()"));
        interrompida_Ler(linhas, "chave",
                         QStringLiteral("select c.table_name, c.constraint_name, c.constraint_type, "
                                        "coalesce(r.delete_rule, '') from information_schema.table_constraints c "
                                        "left join information_schema.referential_constraints r "
                                        "on r.constraint_schema = c.constraint_schema "
                                        "and r.constraint_name = c.constraint_name "
                                        "where c.table_schema = current_schema() "
                                        "and c.constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"));
        interrompida_Ler(linhas, "gatilho",
                         QStringLiteral("select distinct event_object_table, trigger_name from information_schema.triggers "
                                        "where trigger_schema = current_schema()"));
        interrompida_Ler(linhas, "sequencia",
                         QStringLiteral("select sequence_name from information_schema.sequences "
                                        "where sequence_schema = current_schema()"));
        interrompida_Ler(linhas, "visao",
                         QStringLiteral("select table_name from information_schema.views where table_schema = current_schema()"));
        interrompida_Ler(linhas, "procedimento",
                         QStringLiteral("select distinct p.proname from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                                        "where n.nspname = current_schema()"));
    } else {
        interrompida_Ler(linhas, "coluna",
                         QStringLiteral("select f.rdb$relation_name, f.rdb$field_name, "
                                        "case when coalesce(f.rdb$null_flag, 0) = 1 then 'NO' else 'YES' end "
                                        "from rdb$relation_fields f join rdb$relations r "
                                        "on r.rdb$relation_name = f.rdb$relation_name "
                                        "where coalesce(r.rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "indice",
                         QStringLiteral("select rdb$relation_name, rdb$index_name from rdb$indices "
                                        "where coalesce(rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "chave",
                         QStringLiteral("select c.rdb$relation_name, c.rdb$constraint_name, c.rdb$constraint_type, "
                                        "coalesce(r.rdb$delete_rule, '') from rdb$relation_constraints c "
                                        "left join rdb$ref_constraints r on r.rdb$constraint_name = c.rdb$constraint_name "
                                        "where c.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"));
        interrompida_Ler(linhas, "gatilho",
                         QStringLiteral("select rdb$relation_name, rdb$trigger_name from rdb$triggers "
                                        "where coalesce(rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "sequencia",
                         QStringLiteral("select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "visao",
                         QStringLiteral("select rdb$relation_name from rdb$relations where rdb$view_blr is not null "
                                        "and coalesce(rdb$system_flag, 0) = 0"));
        interrompida_Ler(linhas, "procedimento",
                         QStringLiteral("select rdb$procedure_name from rdb$procedures where coalesce(rdb$system_flag, 0) = 0 "
                                        "union select rdb$function_name from rdb$functions "
                                        "where coalesce(rdb$system_flag, 0) = 0"));
    }
    QStringList tabelas;
    dbTableList(AliasPadrao, tabelas, QString());
    for (const QString &tabela : std::as_const(tabelas)) {
        if (tabela.contains(u'$'))
            continue;
        TConsulta contagem(AliasPadrao);
        contagem.Preparar(QStringLiteral("select count(*) from %1").arg(NomeSQL(tabela)));
        contagem.Executar();
        contagem.Proximo();
        linhas << QStringLiteral("linhas %1 %2").arg(tabela.toUpper()).arg(contagem.Valor(0).toLongLong());
    }
    linhas.sort();
    return linhas;
}

// The lines of one list that the other lacks, for a readable failure.
QStringList interrompida_Faltam(const QStringList &de, const QStringList &em)
{
    QStringList faltam;
    for (const QString &linha : de)
        if (!em.contains(linha))
            faltam << linha;
    return faltam;
}

class AtualizacaoInterrompida : public testing::TestWithParam<TServidorTeste>
{
protected:
    void SetUp() override
    {
        FModulo = Info.Modulo;
        Info.Modulo = QStringLiteral("KOLT");
        RegistrarAlteracoesPrograma(FRegistro);
    }
    void TearDown() override
    {
        DefinirPontoInterrupcao({});
        Info.Modulo = FModulo;
    }
    // The new-database road from the base at 9.099, as the program runs it.
    void Estrada() { TAtualizadorBanco({9, 182}, FRegistro).ConstruirBancoNovo(); }

    TRegistroAlteracoes FRegistro;
    QString FModulo;
};

// One database: each run is cut at the first point no run before it
// reached, and the next run starts from there. So every point between two
// units of a step is the last thing a run committed once, and the run after
// it must finish that step: by the end the road was cut at every point.
TEST_P(AtualizacaoInterrompida, CortadaEmCadaPontoTerminaComoAEstradaInteira)
{
    // The program's database of the test support is the same road from the
    // same base, run through at once.
    QStringList inteira;
    {
        const TBancoTeste banco(GetParam(), AliasPadrao, TModeloBanco::Programa);
        inteira = interrompida_Catalogo(GetParam());
    }

    const TBancoTeste banco(GetParam(), AliasPadrao, TModeloBanco::Base);
    QSet<QString> alcancados;
    DefinirPontoInterrupcao([&](const QString &ponto) {
        if (alcancados.contains(ponto))
            return;
        alcancados.insert(ponto);
        throw TCorte{ponto};
    });
    QString ultimo;
    int cortes = 0;
    for (bool terminou = false; !terminou;) {
        ASSERT_LT(cortes, 5000) << "a estrada não termina; último corte: " << ultimo.toStdString();
        try {
            Estrada();
            terminou = true;
        } catch (const TCorte &corte) {
            ultimo = corte.Ponto;
            ++cortes;
        } catch (const EKoltErro &erro) {
            FAIL() << "depois do corte em " << ultimo.toStdString() << ": " << erro.what();
        }
    }
    DefinirPontoInterrupcao({});

    // The road has units in every step of both modules, and the cuts
    // reached the steps the keys and trigger of the protest hang on.
    EXPECT_GT(cortes, 200);
    for (const char *ponto : {"KOLT 9.120 #1", "KOLT 9.120 #12", "KOLT 9.150 #3", "KOLT 9.137 #2", "ZEQO 9.42 #1"})
        EXPECT_TRUE(alcancados.contains(QString::fromLatin1(ponto))) << ponto;
    const QStringList cortada = interrompida_Catalogo(GetParam());
    EXPECT_EQ(interrompida_Faltam(inteira, cortada), QStringList());
    EXPECT_EQ(interrompida_Faltam(cortada, inteira), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Servidores, AtualizacaoInterrompida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
