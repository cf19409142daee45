/*
 * Seeds one inscription with open debts and two agreements, some tied to an execution process, and
 * checks how the survey by execution groups them. The fixture creates the person and the property;
 * the test adds the debts, opens the report and reads its group headers back in print order. It
 * then compares the grand total and looks for the same groups and sum in the saved PDF.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "LeituraPdf.h"
#include "RelatorioLayout.h"
#include "relLevantamentoDebitosPorExecucao.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

// The debt survey by execution process: the groups in their order (stage,
// process, situation), an agreement under the greatest stage of its debts,
// and two agreements of one day each in a group of its own.

namespace tstLevantamentoPorExecucao {

const QString levx_Inscricao = QStringLiteral("66.003");

class LevantamentoPorExecucao : public TesteBancoDividas
{
protected:
    // The order matters: the base prepares the database first, and the property needs the id of
    // the person just created.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Executado do Levantamento"));
        FDados->Imovel(levx_Inscricao, FDevedor);
    }

    // Registers a debt of a single unpaid instalment and returns the debt's id. An execucao of 0
    // stands for no process.
    int Divida(double valor, const QString &estagio, int execucao)
    {
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("IPTU");
        divida.Ano = QStringLiteral("2022");
        divida.Devedor = FDevedor;
        divida.Inscricao = levx_Inscricao;
        divida.Ajuizamento = estagio;
        divida.Execucao = execucao;
        return FDados->Inscrever(divida, {{valor, 0, QDate(2022, 4, 10)}}).Divida;
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
};

TEST_P(LevantamentoPorExecucao, GruposEAcordoNoMaiorEstagio)
{
    const int execucao = FDados->Execucao(0, QStringLiteral("500"), 2024);
    // Stays open under process 500/2024, while the 50 below stays open with no process.
    Divida(100, QStringLiteral("S"), execucao);
    Divida(50, QStringLiteral("N"), 0);
    const int semProcesso = Divida(30, QStringLiteral("N"), 0);
    const int executada = Divida(70, QStringLiteral("S"), execucao);
    // Joins a debt without process (30) and an executed one (70) into instalments of 60 and 40.
    // The executed debt decides the place: the whole agreement must come under "Em Execução".
    const TAcordoTeste acordo = FDados->Acordo({semProcesso, executada}, {60, 40}, 4, 1, QDate(2025, 1, 5));
    const int outraDivida = Divida(20, QStringLiteral("N"), 0);
    const TAcordoTeste outro = FDados->Acordo({outraDivida}, {20}, 4, 1, QDate(2025, 1, 5));
    // Gives both agreements the same creation moment, so their "Criado em" headers read alike and
    // just the stage separates them. Grouping by date alone would merge the two.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = :D where REFERENCIAL in (:A, :B)"),
                {{QStringLiteral("D"), QDateTime(QDate(2025, 1, 5), QTime(10, 0))},
                 {QStringLiteral("A"), acordo.Carne}, {QStringLiteral("B"), outro.Carne}});

    TOpcoesLevantamento opcoes;
    opcoes.Modulo = QStringLiteral("IPTU");
    opcoes.Inscricao = levx_Inscricao;
    opcoes.TipoRel = 1;
    // A fixed date keeps the result independent of the day the test runs.
    opcoes.DataServidor = QDate(2025, 6, 10);
    TrelLevantamentoDebitosPorExecucao relatorio(opcoes);
    relatorio.Abrir();

    // The group headers in print order.
    QStringList grupos;
    // Linhas() is const, but IrPara() moves the dataset's cursor; the values are left as they are.
    TConjuntoDados &linhas = const_cast<TConjuntoDados &>(relatorio.Linhas());
    for (int i = 0; i < linhas.Quantidade(); ++i) {
        linhas.IrPara(i);
        // Types 10 to 14 are taken as group headers. Their text is cut at the first run of five
        // spaces, so the caption is compared without what follows it.
        const int tipo = linhas.Valor(QStringLiteral("TIPO")).toInt();
        // The tribute headers of the open debts are left out.
        if (tipo >= 10 && tipo <= 14 && !linhas.Valor(QStringLiteral("TEXTO")).toString().startsWith(QStringLiteral("Tributo")))
            grupos.append(linhas.Valor(QStringLiteral("TEXTO")).toString().section(QStringLiteral("     "), 0, 0));
    }
    // Carnê numbers are generated, so the expected captions are built from the returned ids.
    const QString acordoTexto = QStringLiteral("Acordo : ") + QString::number(acordo.Carne);
    const QString outroTexto = QStringLiteral("Acordo : ") + QString::number(outro.Carne);
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("Não Ajuizado"), QStringLiteral("Em Acordo"),
                                   QStringLiteral("Criado em : 5/1/2025"), outroTexto, QStringLiteral("Em Aberto"),
                                   QStringLiteral("Ano : 2022"), QStringLiteral("Em Execução"),
                                   QStringLiteral("Processo de Execução :500/2024"), QStringLiteral("Em Acordo"),
                                   QStringLiteral("Criado em : 5/1/2025"), acordoTexto, QStringLiteral("Em Aberto"),
                                   QStringLiteral("Ano : 2022")}))
        << grupos.join(QLatin1Char('|')).toStdString();
    // Every instalment counted once: 100 + 50 open, 60 + 40 + 20 in agreement.
    EXPECT_DOUBLE_EQ(relatorio.TotalDebito().Inicial, 270);

    // The server suffix keeps one server's files from overwriting the other's.
    const QString base = QDir(PastaImagensTeste())
                             .filePath(QStringLiteral("levantamento_execucao") +
                                       (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    relatorio.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
    // The PDF words the process caption differently from the TEXTO column compared above. The
    // total would be 390,00 if the debts of 30, 70 and 20 were counted again beside their
    // agreements.
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    for (const QString &trecho : {QStringLiteral("Em Execução"), QStringLiteral("Processo Execução : 500/2024"),
                                  QStringLiteral("Total de Débito"), QStringLiteral("270,00")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servidores, LevantamentoPorExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstLevantamentoPorExecucao
