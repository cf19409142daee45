/*
 * Checks when an agreement may be started on a debt already in execution, running the real check
 * against database rows. The fixture builds one debt tied to one execution and pins the working
 * date, and the single test then changes that same row step by step. Each step inherits the rows
 * and parameters left by the earlier ones, so the order of the expectations matters.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "InicioAcordoDivida.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

namespace {

// A debt in an execution whose auction is in three days.
class InicioAcordo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is global, so it is saved before its date is changed, and TearDown puts it back for
        // later tests.
        FInfo = Info;
        Info.Data = QDate(2024, 6, 10);
        TDadosTeste dados(AliasPadrao);
        TTransacao transacao(AliasPadrao);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2020");
        FDivida = dados.Divida(divida, 100.00);
        FExecucao = dados.Execucao(0, QStringLiteral("123"), 2020);
        transacao.Confirmar();
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = %1, D016 = 'N' where D000 = %2").arg(FExecucao).arg(FDivida));
        // This is the source of the 12 June settlement date in the expected message: the auction
        // on 13 June less 1 day.
        Parametro(QStringLiteral("QUITLEIL"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    // Deletes before inserting, so a test can set the same code repeatedly and leave just one row
    // for it.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', '%1', '', 'C', 2, 0, '%2')")
                             .arg(codigo, valor));
    }
    // Turns a refusal into its message and a pass into an empty string. Exceptions other than
    // ERecusa escape and fail the test.
    QString Recusa(bool alteraEmExecucao)
    {
        try {
            VerificarInicioAcordo(FDivida, alteraEmExecucao);
        } catch (const ERecusa &erro) {
            return erro.Mensagem();
        }
        return QString();
    }

    int FDivida = 0, FExecucao = 0;
    TInfo FInfo;
};

TEST_P(InicioAcordo, Recusas)
{
    // no auction: allowed
    EXPECT_EQ(Recusa(false), QString());

    // auction on 13 June, DIASLEIL 5: the limit 8 June has passed
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set DT_LEILAO = '2024-06-13' where ID_EXECUCAO = %1").arg(FExecucao));
    Parametro(QStringLiteral("DIASLEIL"), QStringLiteral("5"));
    EXPECT_EQ(Recusa(false), QStringLiteral("O Acordo não pode ser realizado, pois a data limite era 08/06/2024 00:00:00, 5 dias antes da "
                                            "data do Leilão: 13/06/2024 00:00:00.\rMas a quitação pode ser realizada até a data "
                                            "12/06/2024 00:00:00."));
    Parametro(QStringLiteral("DIASLEIL"), QStringLiteral("2"));
    // 13 June less 2 days is 11 June, still ahead of the working date of 10 June.
    EXPECT_EQ(Recusa(false), QString()) << "limit 11 June not reached";
    Parametro(QStringLiteral("DIASLEIL"), QStringLiteral("-1"));
    EXPECT_EQ(Recusa(false), QString()) << "-1 turns the check off";

    // filed: only with the right to change debts in execution
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where D000 = %1").arg(FDivida));
    // DIASLEIL is still -1 here, so this refusal cannot come from the auction date.
    EXPECT_EQ(Recusa(false), QStringLiteral("Esta dívida só poderá fazer acordo na tela de Processo de Execução"));
    EXPECT_EQ(Recusa(true), QString());

    // a traffic fine never
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D001 = 'WEXL' where D000 = %1").arg(FDivida));
    // The same debt passed just above with the same right, so the change of D001 alone causes this
    // refusal.
    EXPECT_EQ(Recusa(true), QStringLiteral("Não é possível realizar acordo para multas de trânsito!\rUtilize a opção de Guia de quitação "
                                           "para emitir boleto de cobrança"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, InicioAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
