#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoCanonico.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "ImprimirCarne.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace {

class ImprimirCarne : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    void DefinirPrtCarne(const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PRTCARNE'"));
        if (!valor.isNull())
            Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR) "
                                            "values ('KOLT', 'PRTCARNE', '', 'B', '%1')")
                                 .arg(valor));
    }
    int Carne(int status)
    {
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Competencia = QStringLiteral("202403");
        carne.Status = status;
        carne.Aviso = 77;
        return dados.Carne(carne);
    }
    int Status(int carne)
    {
        return Banco().Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carne)).toInt();
    }
    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like '%Imprimiu carn%' "
                                  "order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas << c.Valor(0).toString();
        return linhas;
    }

    TInfo FInfo;
};

// The chooser's kinds by the debt module's parameter and the accounts.
TEST_P(ImprimirCarne, TiposDaEscolha)
{
    struct TCaso
    {
        const char *nome;
        const char *modulo;
        QString prtCarne;   // null: no parameter row
        bool comContas;
        QList<int> tipos;
    };
    const QList<TCaso> casos{
        {"sem parametro", "KOLT", QString(), false, {-1, 2}},
        {"sem parametro com contas", "KOLT", QString(), true, {-1, 2, 6}},
        {"parametro 0", "KOLT", QStringLiteral("0"), false, {-1, 2}},
        {"carne primeiro", "KOLT", QStringLiteral("1"), false, {2, -1}},
        {"carne primeiro com contas", "KOLT", QStringLiteral("1"), true, {2, -1, 6}},
        {"outro modulo", "IPTU", QStringLiteral("1"), false, {-1, 2}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Info.Modulo = QString::fromLatin1(caso.modulo);
        DefinirPrtCarne(caso.prtCarne);
        EXPECT_EQ(TiposImpressaoCarne(caso.comContas), caso.tipos);
    }
}

TEST_P(ImprimirCarne, MensagemDaEscolha)
{
    const int carne = Carne(1);
    EXPECT_EQ(MensagemEscolhaCarne(QStringLiteral("KOLT"), carne, QStringLiteral("05")),
              QStringLiteral("Tributo: 05 Aviso: 77 Competencia: 2024"));
}

// Only a carnê at 1 becomes printed, with its audit line; any other stays
// unaudited. The status decides what may be printed at all.
TEST_P(ImprimirCarne, RegistraSoAPrimeiraImpressao)
{
    EXPECT_EQ(SituacaoImpressaoCarne(0), TSituacaoImpressaoCarne::SemCalculo);
    EXPECT_EQ(SituacaoImpressaoCarne(1), TSituacaoImpressaoCarne::PrimeiraVia);
    EXPECT_EQ(SituacaoImpressaoCarne(2), TSituacaoImpressaoCarne::SegundaVia);
    EXPECT_EQ(SituacaoImpressaoCarne(10), TSituacaoImpressaoCarne::SegundaVia);

    const int calculado = Carne(1);
    const int impresso = Carne(2);
    const int antes = Auditoria().size();
    RegistrarImpressaoCarne(QStringLiteral("KOLT"), calculado, QStringLiteral("Acordos: "), QStringLiteral(" 1ª via "));
    RegistrarImpressaoCarne(QStringLiteral("KOLT"), impresso, QStringLiteral("Acordos: "), QStringLiteral(" 2ª via "));
    EXPECT_EQ(Status(calculado), 2);
    EXPECT_EQ(Status(impresso), 2);
    EXPECT_EQ(Auditoria().mid(antes),
              QStringList{QStringLiteral("Acordos: Imprimiu carnê 1ª via Referencial Carnê:%1").arg(calculado)});

    EXPECT_THROW(RegistrarImpressaoCarne(QStringLiteral("KOLT"), 987654, QString(), QString()), EKoltErro);
    EXPECT_THROW(AbrirCarneImpressao(QStringLiteral("KOLT"), 987654), EKoltErro);
}

// The headings of the consultation print over the canonical register.
TEST_P(ImprimirCarne, Cabecalhos)
{
    const QString comDono = QStringLiteral("01.001.0001");
    const QString semDono = QStringLiteral("01.001.0002");
    EXPECT_EQ(CabecalhoConsultaIPTU(comDono, QStringLiteral("01.001.0001-X")),
              QStringLiteral("Identificação: 01.001.0001-X\nProprietário: ") + ConjuntoCanonico::NomeApostrofo
                  + QStringLiteral("\n"));
    EXPECT_EQ(CabecalhoConsultaIPTU(semDono, semDono),
              QStringLiteral("Identificação: 01.001.0002\nCompromissário: ") + ConjuntoCanonico::NomeCompromissario
                  + QStringLiteral("\n"));
    // The base printer names the register's person; KRAZ reads IPTU.
    EXPECT_EQ(CabecalhoConsultaCarne(QStringLiteral("KRAZ"), comDono, comDono),
              QStringLiteral("Identificação: 01.001.0001\n") + ConjuntoCanonico::NomeApostrofo);

    EXPECT_EQ(CabecalhoConsultaWEXL(QStringLiteral("ABC1D23"), QStringLiteral("ABC-1D23")),
              QStringLiteral("Identificação: ABC-1D23\nPlaca do Veículo: ABC1D23\n") + ConjuntoCanonico::NomeSublinhado);

    TDadosTeste dados(AliasPadrao);
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2019");
    divida.Devedor = dados.Pessoa(ConjuntoCanonico::NomeAcentos + QStringLiteral(" '; --"));
    const int ref = dados.Divida(divida, 100.0);
    dados.AlterarDivida(ref, QStringLiteral("D017"), 123);
    dados.AlterarDivida(ref, QStringLiteral("D002"), 7);
    dados.AlterarDivida(ref, QStringLiteral("D005"), 42);
    EXPECT_EQ(CabecalhoConsultaKOLT(ref, QStringLiteral("01.001.0001")),
              QStringLiteral("Devedor: ") + ConjuntoCanonico::NomeAcentos
                  + QStringLiteral(" '; --\nInscrição da dívida: 123 - Inscrição de origem: 01.001.0001\n"
                                   "Inscrito no livro: 7 - Folha: 42\nAno da cobrança: 2019"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ImprimirCarne, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
