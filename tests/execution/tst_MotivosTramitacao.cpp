// The motives' save and deletion on both servers: the two refusals in one
// message with nothing written, a motive without value stored at 0, the
// next id with its audit line, a motive in use kept, and the list of the
// active ones including a motive without ATIVO.

#include "MotivosTramitacao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

class MotivosTramitacao : public TesteBancoDividas
{
protected:
    void AbrirEdicao(TConjuntoDados &edicao, int motivo)
    {
        edicao.DefinirConexao(AliasPadrao);
        edicao.DefinirSQL(SQLEdicaoMotivoTramitacao);
        edicao.DefinirParametro(QStringLiteral("id"), motivo);
        edicao.Abrir();
    }
    int Motivos() { return Banco().Valor(QStringLiteral("select count(*) from KOLT_MOTIVO_TRAMITACOES")).toInt(); }
    QList<int> Listados(bool inativos)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(SQLListaMotivosTramitacao(inativos));
        consulta.Executar();
        QList<int> ids;
        while (consulta.Proximo())
            ids.append(consulta.Valor(QStringLiteral("ID_MOTIVO_TRAMITACAO")).toInt());
        return ids;
    }
};

TEST_P(MotivosTramitacao, GravacaoEExclusao)
{
    const int antes = Motivos();
    TConjuntoDados edicao;
    AbrirEdicao(edicao, -1);
    edicao.Adicionar();
    edicao.DefinirValor(QStringLiteral("DESCRICAO"), QStringLiteral("  "));
    edicao.DefinirValor(QStringLiteral("POSSUI_VALOR"), QStringLiteral("F"));
    const auto recusa = Lancado<ERecusa>([&] { GravarMotivoTramitacao(edicao, opInserir); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Salvar Motivo"));
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Defina o Motivo\nDefina o Valor"));
    EXPECT_EQ(Motivos(), antes);

    edicao.DefinirValor(QStringLiteral("DESCRICAO"), QStringLiteral("Citação postal"));
    edicao.DefinirValor(QStringLiteral("POSSUI_VALOR"), QStringLiteral("S"));
    edicao.DefinirValor(QStringLiteral("ATIVO"), QStringLiteral("S"));
    const int motivo = GravarMotivoTramitacao(edicao, opInserir);
    EXPECT_EQ(Motivos(), antes + 1);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(ID_MOTIVO_TRAMITACAO) from KOLT_MOTIVO_TRAMITACOES"), {}).toInt(),
              motivo);
    EXPECT_DOUBLE_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select VALOR from KOLT_MOTIVO_TRAMITACOES where ID_MOTIVO_TRAMITACAO = :M"),
                                   {{QStringLiteral("M"), motivo}})
                         .toDouble(),
                     0.0);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :O"),
                            {{QStringLiteral("O"), QStringLiteral("Inseriu o referencial n° %1 | motivo: Citação postal "
                                                                  "(Motivo de Tramitações)").arg(motivo)}})
                  .toInt(),
              1);

    TDadosTeste dados(AliasPadrao);
    const int processo = dados.Execucao(0, QStringLiteral("5"), 2022);
    const int tramitacao = dados.Tramitacao(processo, motivo, 0, QDate(2022, 1, 1));
    const auto emUso = Lancado<ERecusa>([&] { ExcluirMotivoTramitacao(motivo); });
    ASSERT_TRUE(emUso.has_value());
    EXPECT_EQ(emUso->Mensagem(), QStringLiteral("Não é possível excluir um motivo de tramitação em uso!"));
    EXPECT_EQ(Motivos(), antes + 1);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = :T"),
                {{QStringLiteral("T"), tramitacao}});
    ExcluirMotivoTramitacao(motivo);
    EXPECT_EQ(Motivos(), antes);
}

TEST_P(MotivosTramitacao, ListaDosAtivos)
{
    TDadosTeste dados(AliasPadrao);
    const int semAtivo = dados.MotivoTramitacao(QStringLiteral("Sem marca"), QStringLiteral("V"), 1, 0);
    const int inativo = dados.MotivoTramitacao(QStringLiteral("Inativo"), QStringLiteral("V"), 1, 0);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'N' where ID_MOTIVO_TRAMITACAO = :M"),
                {{QStringLiteral("M"), inativo}});
    EXPECT_TRUE(Listados(false).contains(semAtivo));
    EXPECT_FALSE(Listados(false).contains(inativo));
    EXPECT_TRUE(Listados(true).contains(inativo));
}

INSTANTIATE_TEST_SUITE_P(Servidores, MotivosTramitacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
