#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Info.h"
#include "StatusDivida.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace {

const QString statusdivt_Tela = QStringLiteral("Cadastro de Dívidas");

class StatusDivida : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A debt of the execution (0: none) at the status given, with one
    // active detail.
    int Divida(int status, int execucao, const QString &ajuizamento = QStringLiteral("S"))
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2020");
        divida.Inscricao = QStringLiteral("77.%1").arg(status);
        divida.Status = status;
        divida.Ajuizamento = ajuizamento;
        divida.Execucao = execucao;
        const int ref = dados.Divida(divida, 100.0);
        dados.Detalhe(ref, 900000 + ref, 1, {60, 40, QDate(2020, 3, 10)});
        return ref;
    }

    int Execucao(int status)
    {
        return TDadosTeste(AliasPadrao).Execucao(status, QStringLiteral("0009999-00.2024.8.19.0001"), 2024);
    }

    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    int StatusDivida_(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    int StatusExecucao(int execucao)
    {
        return Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao));
    }
    int Memorias(const QString &tabela, int chave)
    {
        return Inteiro(QStringLiteral("select count(*) from %1 where CAMPO_CHAVE = %2").arg(tabela).arg(chave));
    }
    int Auditorias(const QString &texto)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = '%1'").arg(texto));
    }

    TInfo FInfo;
};

struct TCasoExecucao
{
    const char *nome;
    int statusExecucao;
    QList<int> dividas;          // D029 of each debt
    int esperado;
    QList<int> dividasDepois;
    QString auditoria;           // after the caption, with %1 the execution
};

// The execution's status from its debts, the first rule that holds: open
// debts reopen it, agreements hold it, all cancelled or amnestied cancels
// it with the owing debts, a suspended one suspends it, paid and cancelled
// settle it. Without debts, or split, it stays as it was.
TEST_P(StatusDivida, ExecucaoSegueSuasDividas)
{
    const QList<TCasoExecucao> casos{
        {"todas anistiadas cancelam", 0, {5, 5}, 4, {4, 4}, QStringLiteral(")Cancelou o Débito da Execução de nº %1")},
        {"canceladas e anistiadas", 2, {4, 5}, 4, {4, 4}, QStringLiteral(")Cancelou o Débito da Execução de nº %1")},
        {"suspensa e quitadas", 0, {6, 3, 3}, 5, {6, 3, 3}, QStringLiteral(")Suspendeu o Débito da Execução de nº%1")},
        {"cancelada e quitada", 0, {4, 3}, 3, {4, 3}, QStringLiteral(")Quitou o Débito da Execução de nº%1")},
        {"uma em aberto reabre", 3, {0, 3}, 0, {0, 3}, QStringLiteral(")Reabriu o Débito da Execução de nº %1")},
        {"em execução conta como aberta", 1, {2, 4}, 0, {2, 4}, QStringLiteral(")Reabriu o Débito da Execução de nº %1")},
        {"acordo antes de cancelada", 0, {1, 4}, 1, {1, 4},
         QStringLiteral(")Reativou o Débito da Execução de nº %1(Em Acordo)")},
        {"sem dívidas fica", 2, {}, 2, {}, QString()},
        {"desmembrada fica", 6, {5, 5}, 6, {5, 5}, QString()},
    };
    for (const TCasoExecucao &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int execucao = Execucao(caso.statusExecucao);
        QList<int> dividas;
        for (const int status : caso.dividas)
            dividas.append(Divida(status, execucao));

        AtualizarSTProcessoExecucao(execucao, statusdivt_Tela, false);

        EXPECT_EQ(StatusExecucao(execucao), caso.esperado);
        for (int i = 0; i < dividas.size(); ++i)
            EXPECT_EQ(StatusDivida_(dividas[i]), caso.dividasDepois[i]) << "dívida " << i;
        const int memorias = Memorias(QStringLiteral("KOLT_EXECUCAO_M"), execucao);
        if (caso.auditoria.isEmpty()) {
            EXPECT_EQ(memorias, 0);
            continue;
        }
        EXPECT_EQ(Auditorias(QStringLiteral("(%1").arg(statusdivt_Tela) + caso.auditoria.arg(execucao)), 1);
        EXPECT_EQ(memorias, caso.statusExecucao == caso.esperado ? 0 : 1);
    }
}

// Cancelling an execution whose debts are all amnestied: the amnestied
// debts become cancelled by hand at one moment, each with its memory of
// status and date, and the execution's row keeps the caller's flag with the
// action in its memory.
TEST_P(StatusDivida, CancelamentoDaExecucaoLevaAsDividas)
{
    const int execucao = Execucao(0);
    const int a = Divida(5, execucao);
    const int b = Divida(5, execucao);

    AtualizarSTProcessoExecucao(execucao, statusdivt_Tela, false);

    EXPECT_EQ(Inteiro(QStringLiteral("select CANCELAMENTO_MANUAL from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ACAO from KOLT_EXECUCAO_M where CAMPO_CHAVE = %1").arg(execucao)).toString(),
              QStringLiteral("Cancelamento de Processo de Execução"));
    for (const int divida : {a, b}) {
        EXPECT_EQ(Inteiro(QStringLiteral("select CANCELAMENTO_MANUAL from KOLT_LDIVIDA where D000 = %1").arg(divida)), 1);
        EXPECT_FALSE(Banco().Valor(QStringLiteral("select D039 from KOLT_LDIVIDA where D000 = %1").arg(divida)).isNull());
        EXPECT_EQ(Banco().Valor(QStringLiteral("select VALOR_ATUAL from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and CAMPO = 'D029'")
                                    .arg(divida)).toString(), QStringLiteral("4"));
        EXPECT_EQ(Memorias(QStringLiteral("KOLT_LDIVIDA_M"), divida), 2);
    }
    EXPECT_EQ(Inteiro(QStringLiteral("select count(distinct D039) from KOLT_LDIVIDA where ID_EXECUCAO = %1").arg(execucao)), 1);
}

// A debt of an execution is cancelled only when the caller says so; without
// the flag nothing at all is written (no status, memory nor audit line).
TEST_P(StatusDivida, CancelarDividaEmExecucaoSoComPermissao)
{
    const int execucao = Execucao(0);
    const int divida = Divida(0, execucao);
    const int quitada = Divida(3, execucao);
    const QString auditoria = QStringLiteral("(%1)Cancelou registro de n.º:%2|Inscr. Origem 77.0").arg(statusdivt_Tela).arg(divida);

    EXPECT_FALSE(CancelarDivida(divida, statusdivt_Tela, true, false, false, false));
    EXPECT_EQ(StatusDivida_(divida), 0);
    EXPECT_EQ(Memorias(QStringLiteral("KOLT_LDIVIDA_M"), divida), 0);
    EXPECT_EQ(Auditorias(auditoria), 0);

    EXPECT_TRUE(CancelarDivida(divida, statusdivt_Tela, true, false, false, true));
    EXPECT_EQ(StatusDivida_(divida), 4);
    EXPECT_EQ(Inteiro(QStringLiteral("select CANCELAMENTO_MANUAL from KOLT_LDIVIDA where D000 = %1").arg(divida)), 1);
    EXPECT_EQ(Memorias(QStringLiteral("KOLT_LDIVIDA_M"), divida), 2);
    EXPECT_EQ(Auditorias(auditoria), 1);
    // Filed in court: the execution follows (cancelled and paid: settled).
    EXPECT_EQ(StatusExecucao(execucao), 3);
    EXPECT_EQ(StatusDivida_(quitada), 3);
}

// A debt outside executions is cancelled by the system's flag; one not
// filed in court leaves its execution alone.
TEST_P(StatusDivida, CancelarDividaForaDeExecucao)
{
    const int divida = Divida(0, 0, QStringLiteral("N"));
    EXPECT_TRUE(CancelarDivida(divida, statusdivt_Tela, false, false, false, false));
    EXPECT_EQ(StatusDivida_(divida), 4);
    EXPECT_EQ(Inteiro(QStringLiteral("select CANCELAMENTO_MANUAL from KOLT_LDIVIDA where D000 = %1").arg(divida)), 0);

    const int execucao = Execucao(0);
    const int naoAjuizada = Divida(0, execucao, QStringLiteral("N"));
    EXPECT_TRUE(CancelarDivida(naoAjuizada, statusdivt_Tela, true, false, false, true));
    EXPECT_EQ(StatusExecucao(execucao), 0);
}

// A debt its caller read and another clerk filed in an execution since is
// cancelled from the row as it stands, not as it was read: without the
// flag for executions nothing is written.
TEST_P(StatusDivida, CancelarDividaLidaConfereALinhaAtual)
{
    const int execucao = Execucao(0);
    const int divida = Divida(0, 0);
    const std::optional<TDividaLida> lida = LerDividaParaCancelar(divida, {QStringLiteral("D029")});
    ASSERT_TRUE(lida.has_value());
    EXPECT_EQ(lida->Execucao, 0);
    ASSERT_EQ(lida->Valores.size(), 1);
    EXPECT_EQ(lida->Valores.at(0).toInt(), 0);
    EXPECT_FALSE(LerDividaParaCancelar(divida + 1000).has_value());
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = %1 where D000 = %2").arg(execucao).arg(divida));

    EXPECT_FALSE(CancelarDividaLida(divida, *lida, statusdivt_Tela, true, false, false, false));
    EXPECT_EQ(StatusDivida_(divida), 0);
    EXPECT_EQ(Memorias(QStringLiteral("KOLT_LDIVIDA_M"), divida), 0);

    EXPECT_TRUE(CancelarDividaLida(divida, *lida, statusdivt_Tela, true, false, false, true));
    EXPECT_EQ(StatusDivida_(divida), 4);
    EXPECT_EQ(Memorias(QStringLiteral("KOLT_LDIVIDA_M"), divida), 2);
}

// Reactivation: the debt returns to its agreement (carnê back to "with
// payment" when an instalment is paid) or to open, its cancellation date
// goes, and its execution follows; a debt with an excluded detail stays.
TEST_P(StatusDivida, ReativarDivida)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = Execucao(4);
    const int divida = Divida(4, execucao);
    const TAcordoTeste acordo = dados.Acordo({divida}, {50, 50}, 6, 4, QDate(2023, 2, 1));
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 5 where REFERENCIAL = %1").arg(acordo.Parcelas[0]));
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D039 = CURRENT_TIMESTAMP where D000 = %1").arg(divida));

    ReativarDivida(divida, statusdivt_Tela);

    EXPECT_EQ(StatusDivida_(divida), 1);
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D039 from KOLT_LDIVIDA where D000 = %1").arg(divida)).isNull());
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(acordo.Carne)), 4);
    EXPECT_EQ(StatusExecucao(execucao), 1);
    EXPECT_EQ(Memorias(QStringLiteral("KOLT_LDIVIDA_M"), divida), 2);
    EXPECT_EQ(Auditorias(QStringLiteral("(%1)Reativou o registro nº:%2|Inscr. Origem: 77.4").arg(statusdivt_Tela).arg(divida)), 1);

    // Without a paid instalment the carnê is back to printed.
    const int outra = Divida(4, 0);
    const TAcordoTeste semPagamento = dados.Acordo({outra}, {50}, 6, 4, QDate(2023, 2, 1));
    ReativarDivida(outra, statusdivt_Tela);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(semPagamento.Carne)), 2);

    const int excluida = Divida(4, 0);
    dados.Detalhe(excluida, 990000, 2, {10, 0, QDate(2020, 4, 10)}, 2);
    ReativarDivida(excluida, statusdivt_Tela);
    EXPECT_EQ(StatusDivida_(excluida), 4);
    EXPECT_EQ(Memorias(QStringLiteral("KOLT_LDIVIDA_M"), excluida), 0);
}

// Whether anything of an agreement is owing, from any of its instalments
// or of its complementary carnês' that still count.
TEST_P(StatusDivida, ValidarQuitacaoExecucao)
{
    TDadosTeste dados(AliasPadrao);
    const int divida = Divida(1, 0);
    const TAcordoTeste acordo = dados.Acordo({divida}, {50, 50}, 4, 1, QDate(2023, 2, 1));
    const int honorarios = dados.CarneHonorarios(acordo.Carne, 10, QDate(2023, 3, 1));
    Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2").arg(acordo.Carne).arg(honorarios));
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 5 where REFERENCIAL_CARNE = %1").arg(acordo.Carne));
    const int parcelaHonorarios = Inteiro(QStringLiteral("select REFERENCIAL from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(honorarios));

    // The fee carnê (status 0) does not count; once printed (2) it does.
    EXPECT_TRUE(ValidarQuitacaoExecucao(acordo.Parcelas[0]));
    Banco().Executar(QStringLiteral("update KOLT_CARNES set STATUS = 2 where REFERENCIAL = %1").arg(honorarios));
    EXPECT_FALSE(ValidarQuitacaoExecucao(acordo.Parcelas[0]));
    EXPECT_FALSE(ValidarQuitacaoExecucao(parcelaHonorarios));
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL = %1").arg(parcelaHonorarios));
    EXPECT_TRUE(ValidarQuitacaoExecucao(parcelaHonorarios));
}

// Court costs launched up to the carnê's creation are marked paid: by the
// first instalment of a TRAM 2 carnê, by the execution's own agreement once
// settled under TRAM 3; the execution found by its agreement when none is
// given.
TEST_P(StatusDivida, CustasPagasPeloCarne)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = Execucao(1);
    const int motivo = dados.MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("A"), 10, 0);
    const int antes = dados.Tramitacao(execucao, motivo, 10, QDate(2023, 1, 10));
    const int depois = dados.Tramitacao(execucao, motivo, 10, QDate(2023, 6, 10));
    const int divida = Divida(1, execucao);
    const TAcordoTeste acordo = dados.Acordo({divida}, {50, 50}, 4, 1, QDate(2023, 2, 1));
    Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '2023-02-01 10:00:00', TRAM = 2 where REFERENCIAL = %1")
                         .arg(acordo.Carne));
    const auto paga = [this](int tramitacao) {
        return Banco().Valor(QStringLiteral("select FRACAO_PAGA from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = %1")
                                 .arg(tramitacao)).toDouble();
    };

    updateExecucaoTramitacao(acordo.Carne, 2, execucao);
    EXPECT_EQ(paga(antes), 0.0);
    updateExecucaoTramitacao(acordo.Carne, 1, execucao);
    EXPECT_EQ(paga(antes), 1.0);
    EXPECT_EQ(paga(depois), 0.0);

    // TRAM 3: only once settled, and only the execution's own agreement.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 0"));
    Banco().Executar(QStringLiteral("update KOLT_CARNES set TRAM = 3, STATUS = 10 where REFERENCIAL = %1").arg(acordo.Carne));
    updateExecucaoTramitacao(acordo.Carne, 2, execucao);
    EXPECT_EQ(paga(antes), 0.0);
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = %1 where ID_EXECUCAO = %2").arg(acordo.Carne).arg(execucao));
    updateExecucaoTramitacao(acordo.Carne, 2, 0);
    EXPECT_EQ(paga(antes), 1.0);
    EXPECT_EQ(paga(depois), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, StatusDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
