// The execution block list on both servers: what the database function
// answers for the latest row of a person, the rows each action writes, and
// the change of purposes in place with its audit line.

#include "ListaBloqueio.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"

#include <gtest/gtest.h>

namespace {

class ListaBloqueio : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FUsuario = Info.Codigo_Usuario;
        Info.Codigo_Usuario = 1;
        TDadosTeste dados(AliasPadrao);
        FPessoa = dados.Pessoa(QStringLiteral("Pessoa Bloqueada"));
    }
    void TearDown() override
    {
        Info.Codigo_Usuario = FUsuario;
        TesteBancoDividas::TearDown();
    }

    int Linhas(int pessoa)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_LISTA_BLOQUEIO where ID_PESSOA = :P"),
                             {{QStringLiteral("P"), pessoa}})
            .toInt();
    }

    int FPessoa = 0;
    int FUsuario = 0;
};

// The function reads the latest row only: its state and purposes decide.
TEST_P(ListaBloqueio, FuncaoPelaUltimaLinha)
{
    struct TCaso {
        const char *nome;
        int opcoes;
        bool desbloqueada;
        int carne, inscricao, ajuizamento;
    };
    for (const TCaso &caso : {TCaso{"ajuizamento", 4, false, 0, 0, 1}, TCaso{"carnê e inscrição", 3, false, 1, 1, 0},
                              TCaso{"tudo", 7, false, 1, 1, 1}, TCaso{"desbloqueada", 7, true, 0, 0, 0}}) {
        TDadosTeste dados(AliasPadrao);
        const int pessoa = dados.Pessoa(QString::fromUtf8(caso.nome));
        EXPECT_FALSE(TListaBloqueio::Bloqueada(pessoa, TFinalidadeBloqueio::Ajuizamento)) << caso.nome;
        TListaBloqueio::Bloquear(pessoa, caso.opcoes, QString());
        if (caso.desbloqueada)
            TListaBloqueio::Desbloquear(pessoa, QString());
        EXPECT_EQ(TListaBloqueio::Bloqueada(pessoa, TFinalidadeBloqueio::GeracaoCarne), caso.carne == 1) << caso.nome;
        EXPECT_EQ(TListaBloqueio::Bloqueada(pessoa, TFinalidadeBloqueio::InscricaoDivida), caso.inscricao == 1) << caso.nome;
        EXPECT_EQ(TListaBloqueio::Bloqueada(pessoa, TFinalidadeBloqueio::Ajuizamento), caso.ajuizamento == 1) << caso.nome;
    }
    // Seven blocks a purpose outside 1 to 3 as well.
    TListaBloqueio::Bloquear(FPessoa, 7, QString());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select O_BLOQUEIO from PROC_PESSOA_BLOQUEADA(%1, 5)").arg(FPessoa)).toInt(), 1);
}

// Block, unblock and block again each add a row keyed by the database in
// increasing order, with the user and the reason (null when blank); the
// unblock and the second block keep the purposes.
TEST_P(ListaBloqueio, HistoricoPorInsercoes)
{
    TListaBloqueio::Bloquear(FPessoa, 4, QStringLiteral("Falecido"));
    TListaBloqueio::Desbloquear(FPessoa, QStringLiteral("   "));
    TListaBloqueio::BloquearNovamente(FPessoa, QStringLiteral("Erro no cadastro"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_LISTA_BLOQUEIO, ST_BLOQUEIO, TP_BLOQUEIO, DS_MOTIVO, ID_USUARIO, DT_BLOQUEIO "
                                     "from KOLT_LISTA_BLOQUEIO where ID_PESSOA = :P order by ID_LISTA_BLOQUEIO"));
    consulta.Vincular(QStringLiteral("P"), FPessoa);
    consulta.Executar();
    QList<QVariantList> linhas;
    int anterior = 0;
    while (consulta.Proximo()) {
        EXPECT_GT(consulta.Valor(0).toInt(), anterior);
        anterior = consulta.Valor(0).toInt();
        EXPECT_EQ(consulta.Valor(4).toInt(), 1);
        EXPECT_TRUE(consulta.Valor(5).toDateTime().isValid());
        linhas.append({consulta.Valor(1).toInt(), consulta.Valor(2).toInt(),
                       ValorNulo(consulta.Valor(3)) ? QVariant() : QVariant(consulta.Valor(3).toString().trimmed())});
    }
    EXPECT_EQ(linhas, (QList<QVariantList>{{0, 4, QStringLiteral("Falecido")}, {1, 4, QVariant()},
                                           {0, 4, QStringLiteral("Erro no cadastro")}}));
    const TSituacaoBloqueio situacao = TListaBloqueio::Situacao(FPessoa);
    EXPECT_TRUE(situacao.Bloqueado);
    EXPECT_EQ(situacao.Nome, QStringLiteral("Pessoa Bloqueada"));

    // A block with no purpose writes nothing.
    EXPECT_THROW(TListaBloqueio::Bloquear(FPessoa, 0, QString()), ERecusa);
    EXPECT_EQ(Linhas(FPessoa), 3);
}

// The purposes change on the latest row only, with the audit line; the
// same value changes nothing and writes no audit line.
TEST_P(ListaBloqueio, OpcoesNaUltimaLinha)
{
    TListaBloqueio::Bloquear(FPessoa, 2, QString());
    TListaBloqueio::Desbloquear(FPessoa, QString());
    TListaBloqueio::BloquearNovamente(FPessoa, QString());
    const auto auditorias = [this] {
        return Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Editou as op%'")).toInt();
    };
    EXPECT_FALSE(TListaBloqueio::AlterarOpcoes(FPessoa, 2));
    EXPECT_EQ(auditorias(), 0);
    EXPECT_TRUE(TListaBloqueio::AlterarOpcoes(FPessoa, 6));
    EXPECT_EQ(Linhas(FPessoa), 3);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_LISTA_BLOQUEIO where ID_PESSOA = %1 and TP_BLOQUEIO = 2")
                                .arg(FPessoa))
                  .toInt(),
              2);
    EXPECT_EQ(TListaBloqueio::Situacao(FPessoa).Opcoes, 6);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like 'Editou as op%'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("Editou as opções de bloqueio da pessoa [%1 - Pessoa Bloqueada] de [2] para [6]").arg(FPessoa));
    EXPECT_THROW(TListaBloqueio::AlterarOpcoes(FPessoa + 1000, 6), ERecusa);
}

TEST(ListaBloqueioTextos, Opcoes)
{
    EXPECT_EQ(TListaBloqueio::TextoOpcoes(7), QStringLiteral("Geração de Carnê / Inscrição em Dívida / Ajuizamento"));
    EXPECT_EQ(TListaBloqueio::TextoOpcoes(6), QStringLiteral("Inscrição em Dívida / Ajuizamento"));
    EXPECT_EQ(TListaBloqueio::TextoOpcoes(0), QString());
    EXPECT_EQ(TListaBloqueio::TextoOpcoes(8), QString());
}

INSTANTIATE_TEST_SUITE_P(Servidores, ListaBloqueio, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
