// What the deposit register window computes and records, on both servers:
// the amount typed split into its parts, the yield of an amount above the
// maximum, the fees left out, an entry over two processes that adds up to
// what was typed, and a deposit waiting for its guide.

#include "CadastroDepositoJudicial.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QQueue>
#include <QString>

#include <memory>

namespace {

const QDate cdjt_Dia(2022, 5, 2);

class CadastroDepositoJudicial : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        Info.Data = ServerNow().date();
        RegistrarDepositoJudicial();
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                          QStringLiteral("REFERENCIAL"));
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    void TearDown() override
    {
        dados.reset();
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    double Real(const QString &sql) { return Banco().Valor(sql).toDouble(); }
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // An open process with a debt of the given tax and fee and, when
    // custas is above 0, one court cost of that value.
    TProcessoDepositoJudicial Processo(double imposto, double taxa, double custas)
    {
        const int processo = dados->Execucao(0, QStringLiteral("77"), 2022);
        TDividaTeste d;
        d.Modulo = QStringLiteral("IPTU");
        d.Ano = QStringLiteral("2019");
        d.Ajuizamento = QStringLiteral("S");
        d.Execucao = processo;
        const int divida = dados->Divida(d, imposto + taxa);
        dados->Detalhe(divida, 1, 1, {imposto, taxa, QDate(2019, 3, 10)}, 0, 0);
        if (custas > 0)
            dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("V"), 0, 22), custas,
                              QDate(2022, 1, 10));
        FDividas.append(divida);
        return {processo, 0, 0};
    }

    TInfo FInfo;
    std::unique_ptr<TDadosTeste> dados;
    QList<int> FDividas;
};

// An amount above the maximum keeps the maximum and turns the excess into
// yield: the total is what was typed. Unticking fees lowers the maximum by
// the open fees and leaves no fee part.
TEST_P(CadastroDepositoJudicial, ValorAcimaDoMaximoEHonorarios)
{
    TCadastroDepositoJudicial cadastro({Processo(80, 20, 30)});
    cadastro.Calcular(cdjt_Dia);
    const double maximo = cadastro.ValorMaximo();
    ASSERT_GT(maximo, 0);
    EXPECT_GT(cadastro.MaximoHonorarios(), 0);
    EXPECT_NEAR(cadastro.MaximoDespesas(), 30, 0.005);
    EXPECT_TRUE(cadastro.DespesasMarcadas());
    EXPECT_NEAR(cadastro.Total(), maximo, 0.005);

    cadastro.DefinirValor(maximo + 12.5);
    EXPECT_NEAR(cadastro.Valor(), maximo, 1e-9);
    EXPECT_NEAR(cadastro.Rendimento(), 12.5, 1e-9);
    EXPECT_NEAR(cadastro.Total(), maximo + 12.5, 0.005);

    cadastro.DefinirValor(maximo / 2);
    EXPECT_NEAR(cadastro.Rendimento(), 0, 1e-9);
    EXPECT_NEAR(cadastro.Total(), maximo / 2, 0.005);

    cadastro.DefinirHonorarios(false);
    EXPECT_NEAR(cadastro.ValorMaximo(), maximo - cadastro.MaximoHonorarios(), 0.005);
    EXPECT_EQ(cadastro.Honorarios(), 0);
}

// No open court costs: the court-cost box is unticked and cannot be
// ticked.
TEST_P(CadastroDepositoJudicial, SemCustasNaoHaDespesas)
{
    TCadastroDepositoJudicial cadastro({Processo(80, 20, 0)});
    cadastro.Calcular(cdjt_Dia);
    EXPECT_FALSE(cadastro.DespesasMarcadas());
    EXPECT_FALSE(cadastro.DespesasHabilitadas());
    cadastro.DefinirDespesas(true);
    EXPECT_FALSE(cadastro.DespesasMarcadas());
}

// An entry over two processes: one deposit each, the second naming the
// first as master, adding up to the total typed; each deposit's
// movements add up to its value.
TEST_P(CadastroDepositoJudicial, LancamentoEmDoisProcessosSomaOTotal)
{
    TCadastroDepositoJudicial cadastro({Processo(80, 20, 30), Processo(300, 50, 0)});
    cadastro.Calcular(cdjt_Dia);
    cadastro.DefinirValor(RoundDec(cadastro.ValorMaximo() * 0.6, 2));
    cadastro.DefinirRendimento(7.77);
    const double total = RoundDec(cadastro.Total(), 2);
    const int mestre = cadastro.Salvar(QStringLiteral("Depósito de teste"), false, [](QDate &) { return true; });
    ASSERT_GT(mestre, 0);
    EXPECT_NEAR(Real(QStringLiteral("select sum(VL_DEPOSITO_JUDICIAL) from KOLT_DEPOSITOS_JUDICIAIS")), total, 0.011);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS where ID_DEPOSITO_MESTRE = %1").arg(mestre)), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS D where abs(D.VL_DEPOSITO_JUDICIAL - "
                                     "(select sum(M.VL_CONTA) from KOLT_DEPOSITOS_JUDICIAIS_MOV M "
                                     "where M.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL)) > 0.011")),
              0);
    EXPECT_NEAR(Real(QStringLiteral("select sum(VL_CONTA) from KOLT_DEPOSITOS_JUDICIAIS_MOV where TP_LANCAMENTO = 3")), 7.77, 1e-9);
    for (const int d : FDividas)
        EXPECT_GT(Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(d)), 0) << d;
}

// With the guide the deposit waits for it and no paid fraction moves; a
// cancelled due date saves nothing; a missing date or value is refused.
TEST_P(CadastroDepositoJudicial, GuiaVencimentoERecusas)
{
    TCadastroDepositoJudicial cadastro({Processo(80, 20, 0)});
    cadastro.Calcular(cdjt_Dia);
    EXPECT_EQ(cadastro.Salvar(QString(), true, [](QDate &) { return false; }), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS")), 0);

    const int id = cadastro.Salvar(QString(), true, [](QDate &data) {
        data = data.addDays(10);
        return true;
    });
    EXPECT_EQ(Inteiro(QStringLiteral("select ST_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS where ID_DEPOSITO_JUDICIAL = %1").arg(id)),
              2);
    EXPECT_EQ(Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(FDividas.first())), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS L join ZEQ_LOTE_PARCELAS_DET D "
                                     "on D.REF_LOTE = L.REFERENCIAL where D.TIPO = 2 and D.REF_ORIGEM = %1 and L.STATUS = 1")
                          .arg(id)),
              1);

    TCadastroDepositoJudicial vazio({Processo(80, 20, 0)});
    try {
        vazio.Salvar(QString(), false, [](QDate &) { return true; });
        ADD_FAILURE();
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Titulo(), QStringLiteral("Salvar Depósito Judicial"));
        EXPECT_TRUE(recusa.Mensagem().contains(QStringLiteral("Data,")));
        EXPECT_TRUE(recusa.Mensagem().contains(QStringLiteral("Valor (Vazio ou menor que 0,01)")));
    }
}

// The process dialog answering from a queue (an empty answer: closed
// without OK).
using TJanelaProcessoDeposito = TJanelaProcessoTeste;

// With INCHDEJU the process is asked once for the entry: declined, nothing
// is saved; confirmed, each process gets an occurrence of subject 137 whose
// key its deposit keeps.
TEST_P(CadastroDepositoJudicial, ProcessoAdministrativoPorProcesso)
{
    CarregaParametrosModulo();
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("INCHDEJU"), QStringLiteral("S")));
    TJanelaProcessoDeposito janela;
    TCadastroDepositoJudicial cadastro({Processo(80, 20, 0), Processo(300, 50, 0)});
    cadastro.Calcular(cdjt_Dia);
    cadastro.DefinirValor(RoundDec(cadastro.ValorMaximo() / 2, 2));
    EXPECT_EQ(cadastro.Salvar(QStringLiteral("obs"), false, [](QDate &) { return true; }), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS")), 0);
    ASSERT_EQ(janela.pedidos.size(), 1);
    EXPECT_EQ(janela.pedidos.first().Assunto, 137);
    EXPECT_TRUE(janela.pedidos.first().Historico.startsWith(QStringLiteral("Data: 02/05/2022 -  Valor: ")));
    EXPECT_TRUE(janela.pedidos.first().Historico.endsWith(QStringLiteral("favor verificar na opção Depósitos Judiciais.")));

    TRespostaProcesso resposta;
    resposta.Aceito = true;
    resposta.Numero = QStringLiteral("123");
    resposta.Ano = QStringLiteral("2022");
    resposta.Data = QDateTime(cdjt_Dia, QTime(0, 0));
    resposta.Historico = QStringLiteral("Depósito na conta judicial");
    janela.respostas.enqueue(resposta);
    ASSERT_GT(cadastro.Salvar(QStringLiteral("obs"), false, [](QDate &) { return true; }), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS D join UVE_OCORRENCIAS O "
                                     "on O.REFERENCIAL = D.ID_OCORRENCIA where O.MOTIVO = 137 and O.TIPO = 'KOPR' "
                                     "and O.REF_ORIGEM = D.ID_EXECUCAO")),
              2);
}

INSTANTIATE_TEST_SUITE_P(Servidores, CadastroDepositoJudicial, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
