#include "AlteracoesDB.h"
#include "AtualizaKOLT.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "Parametros.h"
#include "PassosAlteracao.h"

#include <QDateTime>
#include <QThread>

#include <gtest/gtest.h>

// The program's own upgrade steps (9.100 to 9.182) on the bare base.

namespace {

class AtualizaKOLT : public TesteBancoBase
{
protected:
    // The whole chain from where the database stands, as the new-database
    // road runs it: every question answered Yes, no warning.
    void Cadeia()
    {
        if (!dbTableExist(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")))
            CreateHistTable();
        const TConstrucaoBancoNovo construcao;
        Atualiza_KOLT(9, 182);
    }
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

// What a fresh chain may skip on purpose: nothing of this program's own
// steps. (A base that already held what a step creates shows up here.)
QStringList atualizaKOLT_Ignoradas()
{
    QStringList ignoradas;
    for (const TAlteracaoIgnorada &ignorada : AlteracoesIgnoradas())
        ignoradas << ignorada.Rotina + QLatin1Char(' ') + ignorada.Objeto;
    return ignoradas;
}

TEST_P(AtualizaKOLT, CadeiaNaBaseChegaAoFimSemPularNada)
{
    LimparAlteracoesIgnoradas();
    Cadeia();
    EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000182"));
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
    VersaoKOLT(106);
    Cadeia();
    EXPECT_EQ(Versao("KOLT"), QStringLiteral("9.000182"));
    struct TCaso {
        const char *nome;
        const char *sql;
        int linhas;
    };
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
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Contar(QString::fromUtf8(caso.sql)), caso.linhas);
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DESCRICAO from UVE_TABELAS_INTERNAS where TIPO = 'STDIVIDA' and CHAVE = '2'")),
              QStringLiteral("Em Execução"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 28")).toInt(),
              Banco().Valor(QStringLiteral("select ID from UVE_CADASTRO_TABELAS")).toInt());
}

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
    const TCaso casos[] = {
        {"sim", "S", "3", "True||", "True|False", "0,1,2", "True|-1"},
        {"não", "N", "1,3", "N||", "False|False", "1,3", "False|-1"},
        {"vazios", "", "", "", "False|False", "", "False|-1"},
    };
    const QString kolt = QStringLiteral("KOLT");
    const auto valor = [this](const char *parametro) {
        return Banco()
            .Valor(QStringLiteral("select VALOR from UVE_PARAMETROS where PARAMETRO = '%1'").arg(QString::fromLatin1(parametro)))
            .toString();
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS"));
        VersaoKOLT(99);
        NovoParametro(kolt, QStringLiteral("FILTEXCL"), QStringLiteral("Filtro"), QStringLiteral("L"), 1, 0,
                      QString::fromLatin1(caso.filtExcl), QStringLiteral("S"), QString(), QString(), QString(), QString());
        NovoParametro(kolt, QStringLiteral("EFMANUAL"), QStringLiteral("Manual"), QStringLiteral("C"), 20, 0,
                      QString::fromLatin1(caso.efManual), QStringLiteral("S"), QString(), QString(), QString(), QString());
        Cadeia();
        EXPECT_EQ(valor("FILTRORE"), QString::fromLatin1(caso.filtrore));
        EXPECT_FALSE(ParametroExiste(QStringLiteral("FILTEXCL"), kolt, QString(), false));
        EXPECT_EQ(valor("EFMANUAL"), QString::fromLatin1(caso.efManualDepois));

        VersaoKOLT(117);
        NovoParametro(kolt, QStringLiteral("PERPTPEN"), QStringLiteral("Projeção"), QStringLiteral("V"), 255, 0,
                      QString::fromLatin1(caso.perptpen), QStringLiteral("S"), QString(), QString(),
                      QStringLiteral("HABILITA|Habilitar geração automática|L"), QString());
        Cadeia();
        EXPECT_EQ(valor("PERPTPEN"), QString::fromLatin1(caso.perptpenDepois));
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, AtualizaKOLT, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
