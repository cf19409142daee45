// The mirror of one process rendered to PDF on both servers: its data from
// the list's row, the payments, and the costs from its debts or, in
// agreement, from its carnê's accounts, read back from the file.

#include "relEspelhoExecucao.h"

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Info.h"
#include "LeituraPdf.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QString>

#include <memory>

namespace {

// Renders the mirror from a hand-made list row plus debts and movements stored in the database,
// then searches the text of the resulting PDF. Linha supplies what the list would show, while the
// costs come from the stored rows, so both have to describe the same process. The status in the
// row, and not the one stored with the process, is what the test changes between the two reports.
class EspelhoExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    void TearDown() override
    {
        dados.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // The list's row of the process, with the columns the mirror reads.
    void Linha(TConjuntoDados &linha, int processo, int status)
    {
        // The fields have to be declared before CriarDados, since it builds the data set from
        // them. After that one row is added, filled and posted, and Primeiro leaves it current for
        // the report to read.
        linha.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QString()));
        linha.AdicionarCampo(NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QString()));
        for (const char *campo : {"PROCESSO", "CONTRIBUINTE", "NR_VARA", "SITUACAO"})
            linha.AdicionarCampo(NovoCampo(QString::fromLatin1(campo), QMetaType::QString, QString()));
        linha.AdicionarCampo(NovoCampo(QStringLiteral("DT_ENVIO_FORUM"), QMetaType::QDateTime, QString()));
        for (const char *campo : {"VL_ATUALIZADO", "VL_CUSTAS_JUDICIAIS", "VL_AJUIZADO"})
            linha.AdicionarCampo(NovoCampo(QString::fromLatin1(campo), QMetaType::Double, QString()));
        linha.CriarDados();
        linha.Adicionar();
        linha.DefinirValor(QStringLiteral("ID_EXECUCAO"), processo);
        linha.DefinirValor(QStringLiteral("STATUS"), status);
        linha.DefinirValor(QStringLiteral("PROCESSO"), QStringLiteral("4242/2022"));
        linha.DefinirValor(QStringLiteral("CONTRIBUINTE"), QStringLiteral("MARIA DAS DORES"));
        linha.DefinirValor(QStringLiteral("NR_VARA"), QStringLiteral("7"));
        linha.DefinirValor(QStringLiteral("SITUACAO"), QStringLiteral("Em Aberto"));
        linha.DefinirValor(QStringLiteral("DT_ENVIO_FORUM"), QDateTime(QDate(2022, 8, 15), QTime(0, 0)));
        // These amounts come back in the PDF in Brazilian format. The updated total is 1234.50 +
        // 8.50 = 1243.00, and the 8.50 of court costs is also added to the debts' costs.
        linha.DefinirValor(QStringLiteral("VL_ATUALIZADO"), 1234.5);
        linha.DefinirValor(QStringLiteral("VL_CUSTAS_JUDICIAIS"), 8.5);
        linha.DefinirValor(QStringLiteral("VL_AJUIZADO"), 200.0);
        linha.Gravar();
        linha.Primeiro();
    }
    // Writes the PDF and a picture of its first page, then returns the text read back from the
    // PDF. The suffix differs by server, so the second run does not overwrite the first one's
    // files. Each report in a test needs its own name for the same reason.
    QString Pdf(TRelEspelhoExecucao &espelho, const QString &nome)
    {
        const QString base = QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg")
                                                                                   : QStringLiteral("_fb")));
        espelho.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
        espelho.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
        return TextoDoPdf(base + QStringLiteral(".pdf"));
    }

    std::unique_ptr<TDadosTeste> dados;
    TInfo FInfo;
};

TEST_P(EspelhoExecucao, RendersTheProcessAndItsCostsToPdf)
{
    const int processo = dados->Execucao(0, QStringLiteral("4242"), 2022);
    // Creates a debt of the process with the three cost columns set by the caller, and returns its
    // key. D041 and D070 count towards GRU / GARE and D042 towards the fees.
    auto divida = [&](double d041, double d070, double d042) {
        TDividaTeste d;
        d.Modulo = QStringLiteral("KOLT");
        d.Ano = QStringLiteral("2019");
        d.Inscricao = QStringLiteral("01.001");
        d.Ajuizamento = QStringLiteral("S");
        d.Execucao = processo;
        const int chave = dados->Divida(d, 100);
        dados->AlterarDivida(chave, QStringLiteral("D041"), d041);
        dados->AlterarDivida(chave, QStringLiteral("D070"), d070);
        dados->AlterarDivida(chave, QStringLiteral("D042"), d042);
        return chave;
    };
    const int a = divida(10, 2, 30);
    const int b = divida(5, 0, 20);

    TConjuntoDados linha;
    Linha(linha, processo, 0);
    // Just the first debt's key is passed, yet the expected 17.00 and 50.00 include the second
    // debt, so the costs have to be summed over the process and not read from this debt.
    TRelEspelhoExecucao espelho(linha, a);
    QString texto = Pdf(espelho, QStringLiteral("relEspelhoExecucao"));
    // The comparison uses the visible text, labels included, so a change to a caption or to the
    // number format breaks it as much as a wrong value does.
    for (const char *esperado :
         {"Cadastro de Execução Fiscal", "Processo Execução/Ano:", "4242/2022", "MARIA DAS DORES", "15/08/2022",
          "Informações Judiciais", "Pagamentos", "Valores Iniciais do Processo", "Valores Atualizados -",
          "R$ 200,00", "R$ 1.234,50", "R$ 8,50", "R$ 1.243,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // GRU / GARE 10 + 2 + 5 + 0, fees 30 + 20, with the court costs 75.50.
    for (const char *esperado : {"GRU / GARE:", "R$ 17,00", "Honorários:", "R$ 50,00", "R$ 75,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains(QStringLiteral("Espelho da Execução Fiscal")));

    // In agreement the costs are its carnê's accounts.
    const TAcordoTeste acordo = dados->Acordo({a, b}, {100, 100}, 2, 1, QDate(2024, 2, 1));
    // The carnê's movements replace the debts' columns: 23 and 24 give 3 + 1.5 = 4.50, 21 gives
    // 40.00, and the total is 44.50. The row's 8.50 of court costs is not part of that total.
    dados->Movimento(QStringLiteral("KOLT"), acordo.Carne, 21, 40);
    dados->Movimento(QStringLiteral("KOLT"), acordo.Carne, 23, 3);
    dados->Movimento(QStringLiteral("KOLT"), acordo.Carne, 24, 1.5);
    TConjuntoDados emAcordo;
    // The process and its debts are the same as before; the new row differs in its status, 1,
    // which selects the agreement's costs.
    Linha(emAcordo, processo, 1);
    TRelEspelhoExecucao espelhoAcordo(emAcordo, a);
    texto = Pdf(espelhoAcordo, QStringLiteral("relEspelhoExecucaoAcordo"));
    for (const char *esperado : {"R$ 4,50", "R$ 40,00", "R$ 44,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The debts still hold the 17.00 of the first report, so finding it here would mean that the
    // costs were taken from them again.
    EXPECT_FALSE(texto.contains(QStringLiteral("R$ 17,00")));
}

} // namespace

// Each server gets its own run, and the names of the output files depend on which one is in use.
INSTANTIATE_TEST_SUITE_P(Servidores, EspelhoExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
