/*
 * Checks the debts report of a single property against a scenario small enough to add up by hand.
 * SetUp creates the debtor and the property; a test then files its debts, amendments and costs,
 * and only afterwards builds the report and calls Abrir. What is read back are the report's lines
 * by kind, its totals and the text of the saved PDF, so the same figures are followed from the
 * rows to the printed page.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "LeituraPdf.h"
#include "LevantamentoComum.h"
#include "Q_Rel_DebitoSintetico.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <memory>

// The synthetic statement of one property: its debts by filing stage, the
// contributions counted with them, the amendments in force, the open
// processes with their fees and court costs, and the PDF.

namespace tstDebitoSintetico {

// Goes to the report as DataServidor, so the result does not hang on the day the tests run.
const QDate debt_Hoje(2025, 6, 10);
const QString debt_Inscricao = QStringLiteral("88.002");

class DebitoSintetico : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Contribuinte Sintético"));
        FDados->Imovel(debt_Inscricao, FDevedor);
    }

    // In the calls below estagio S goes with a process key in execucao, while P and N go with 0,
    // no process. The debt is filed with a single entry, so valor is its whole initial amount.
    int Divida(const QString &modulo, double valor, const QString &estagio, int execucao, int status = 0)
    {
        TDividaTeste divida;
        divida.Modulo = modulo;
        divida.Ano = QStringLiteral("2023");
        divida.Devedor = FDevedor;
        divida.Inscricao = debt_Inscricao;
        divida.Ajuizamento = estagio;
        divida.Execucao = execucao;
        divida.Status = status;
        return FDados->Inscrever(divida, {{valor, 0, QDate(2023, 4, 10)}}).Divida;
    }

    void Aditamento(int divida, int tipo, double valor, const QString &estorno)
    {
        // Static, so the key keeps growing over the runs for the different servers; the first one
        // is 9001.
        static int id = 9000;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DETALHE_ADITAMENTOS (ID_ADITAMENTO, REF_LDIVIDA, ESTORNO, "
                                   "TIPO_LANCAMENTO, VALOR) values (:I, :D, :E, :T, :V)"),
                    {{QStringLiteral("I"), ++id}, {QStringLiteral("D"), divida}, {QStringLiteral("E"), estorno},
                     {QStringLiteral("T"), tipo}, {QStringLiteral("V"), valor}});
    }

    TOpcoesLevantamento Opcoes(const QString &modulo) const
    {
        TOpcoesLevantamento opcoes;
        opcoes.Modulo = modulo;
        opcoes.Inscricao = debt_Inscricao;
        opcoes.DataServidor = debt_Hoje;
        return opcoes;
    }

    // The column of the lines of one kind, in order.
    static QStringList Coluna(const TQ_Rel_DebitoSintetico &relatorio, int tipo, const char *campo)
    {
        QStringList valores;
        // Linhas gives a const set, but reading means moving its cursor with IrPara, hence the
        // cast. The cursor stays on the last line afterwards.
        TConjuntoDados &linhas = const_cast<TConjuntoDados &>(relatorio.Linhas());
        for (int i = 0; i < linhas.Quantidade(); ++i) {
            linhas.IrPara(i);
            if (linhas.Valor(QStringLiteral("TIPO")).toInt() == tipo)
                valores.append(linhas.Valor(QString::fromLatin1(campo)).toString());
        }
        return valores;
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
};

// Stages print as the process number, "Em Ajuizamento" or "Não Ajuizado";
// a reversed amendment does not count and a decrease lowers the total; the
// processes of settled debts are left out, a split one is listed with its
// 10 % fee and its court costs.
TEST_P(DebitoSintetico, DividasProcessosEResumo)
{
    const int execucao = FDados->Execucao(0, QStringLiteral("1234"), 2024);
    const int desmembrado = FDados->Execucao(6, QStringLiteral("777"), 2023);
    const int quitado = FDados->Execucao(0, QStringLiteral("999"), 2022);
    const int emExecucao = Divida(QStringLiteral("IPTU"), 200, QStringLiteral("S"), execucao);
    Divida(QStringLiteral("IPTU"), 100, QStringLiteral("P"), 0);
    const int naoAjuizada = Divida(QStringLiteral("IPTU"), 50, QStringLiteral("N"), 0);
    Divida(QStringLiteral("BLQ"), 30, QStringLiteral("S"), desmembrado);
    // Status 3 is the settled debt: its 70 and its process 999/2022 must be missing from the lists
    // and sums below.
    Divida(QStringLiteral("IPTU"), 70, QStringLiteral("S"), quitado, 3);
    // Type 0 raises and type 1 lowers: 10 - 4 = 6. The 500 carries the reversal mark S and would
    // give 506 if it counted.
    Aditamento(naoAjuizada, 0, 10, QStringLiteral("N"));
    Aditamento(naoAjuizada, 1, 4, QStringLiteral("N"));
    Aditamento(naoAjuizada, 0, 500, QStringLiteral("S"));
    const int motivo = FDados->MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("S"), 0, 22);
    FDados->Tramitacao(execucao, motivo, 15, QDate(2024, 5, 1));

    TQ_Rel_DebitoSintetico relatorio(Opcoes(QStringLiteral("IPTU")));
    relatorio.Abrir();
    // The BLQ debt comes last although the report is asked for IPTU: contributions are listed with
    // the module's own debts.
    EXPECT_EQ(Coluna(relatorio, 1, "PROCESSO"),
              (QStringList{QStringLiteral("1234/2024"), QStringLiteral("Em Ajuizamento"), QStringLiteral("Não Ajuizado"),
                           QStringLiteral("777/2023")}));
    EXPECT_EQ(Coluna(relatorio, 1, "ADITAMENTO")[2].toDouble(), 6);
    // 200 + 100 + 50 + 30 = 380; the settled 70 would make it 450.
    EXPECT_DOUBLE_EQ(relatorio.Total(TQ_Rel_DebitoSintetico::SemAcordo)[TQ_Rel_DebitoSintetico::Inicial], 380);
    EXPECT_DOUBLE_EQ(relatorio.Total(TQ_Rel_DebitoSintetico::SemAcordo)[TQ_Rel_DebitoSintetico::Aditamento], 6);
    EXPECT_EQ(Coluna(relatorio, 3, "PROCESSO"), (QStringList{QStringLiteral("1234/2024"), QStringLiteral("777/2023")}));
    EXPECT_EQ(Coluna(relatorio, 3, "HONORARIO")[0].toDouble(), 20);
    // 200 of debt, 20 of fee and the 15 of costs from the Tramitacao above.
    EXPECT_EQ(Coluna(relatorio, 3, "SUBTOTAL")[0].toDouble(), 235);
    // The split process brings 30 of debt and a fee of 3, with no costs filed here, so the total
    // is 268, the 268,00 sought in the PDF.
    EXPECT_DOUBLE_EQ(relatorio.TotalProcessos()[3], 235 + 33);

    const QString base = QDir(PastaImagensTeste())
                             .filePath(QStringLiteral("debito_sintetico") +
                                       (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    relatorio.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    for (const QString &trecho : {QStringLiteral("Demonstrativo de Débitos - IPTU"), QStringLiteral("Dívida Sem Acordo"),
                                  QStringLiteral("Em Ajuizamento"), QStringLiteral("Total de débitos na Origem:"),
                                  QStringLiteral("268,00"), QStringLiteral("Contribuinte Sintético")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
}

// For BLQ its own contribution debts are listed.
TEST_P(DebitoSintetico, ContribuicoesDoModuloBLQ)
{
    Divida(QStringLiteral("BLQ"), 30, QStringLiteral("N"), 0);
    // Only the 30 may show: a report for BLQ does not pull in the IPTU debts, while one for IPTU
    // does list those of BLQ.
    Divida(QStringLiteral("IPTU"), 200, QStringLiteral("N"), 0);
    TQ_Rel_DebitoSintetico relatorio(Opcoes(QStringLiteral("BLQ")));
    relatorio.Abrir();
    EXPECT_EQ(Coluna(relatorio, 1, "INICIAL"), QStringList{QStringLiteral("30")});
}

// Each TEST_P runs once per server that ServidoresDeTeste returns.
INSTANTIATE_TEST_SUITE_P(Servidores, DebitoSintetico, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstDebitoSintetico
