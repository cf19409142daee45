/*
 * Checks TDevedor, which gathers what a person owes into one dataset, and the report printed from
 * that dataset. The fixture seeds a person and a tribute; each test then writes debts, agreements
 * or carnês, calls getDividas and reads the result back through Linhas. A collector keeps its rows
 * from call to call, so the expected counts depend on the calls made before. The printed PDF is
 * read back as text to check what reaches the page.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Devedor.h"
#include "LeituraPdf.h"
#include "RelatorioLayout.h"
#include "relDevedoresSimplesNac.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The person debt collector: the rows of the debt register by debt status
// and agreement, the services tax with the Simples flag, appending, and
// the person of an inscription.

namespace tstDevedor {

class Devedor : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FPessoa = FDados->Pessoa(QStringLiteral("Maria Coletada"));
        FDados->Tributo(QStringLiteral("87"), QStringLiteral("KOLT"), QStringLiteral("Taxa Coletada"), 0);
    }

    // The status goes into the inscription as well, so a printed INSC-5 can be traced to the debt
    // of status 5. The key returned is what Acordo needs.
    int Divida(int status, double valor)
    {
        TDividaTeste divida;
        divida.Devedor = FPessoa;
        divida.Tributo = QStringLiteral("87");
        divida.Status = status;
        divida.Inscricao = QStringLiteral("INSC-") + QString::number(status);
        divida.Ano = QStringLiteral("2020");
        return FDados->Divida(divida, valor);
    }

    // The (module, value, instalment) of every row, in collecting order.
    static QList<std::tuple<QString, double, QVariant, QString>> Linhas(TConjuntoDados &dados)
    {
        // Rewinds first, so rows appended by earlier calls are read too, and leaves the cursor at
        // the end. Parcela stays a QVariant to keep null apart from a number.
        QList<std::tuple<QString, double, QVariant, QString>> linhas;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            linhas.append({dados.Valor(QStringLiteral("Modulo")).toString(),
                           dados.Valor(QStringLiteral("Vl_Parcela")).toDouble(),
                           dados.Valor(QStringLiteral("Parcela")),
                           dados.Valor(QStringLiteral("Adepto_Simples")).toString()});
        return linhas;
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FPessoa = 0;
};

TEST_P(Devedor, DividasPorSituacaoEAcordo)
{
    // The value tells the status: 102 is the debt of status 2, 106 that of status 6.
    for (int status : {0, 2, 3, 4, 5, 6})
        Divida(status, 100 + status);
    // The 999 must not come back, since a debt under agreement is represented by its instalments.
    const int emAcordo = Divida(1, 999);
    // An agreement of three instalments, the first paid, the last not yet due.
    const TAcordoTeste acordo = FDados->Acordo({emAcordo}, {30, 40, 50}, 0, 1, QDate(2020, 1, 10));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set DEVEDOR = :D where REFERENCIAL = :C"),
                {{QStringLiteral("D"), FPessoa}, {QStringLiteral("C"), acordo.Carne}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL = :P"),
                {{QStringLiteral("P"), acordo.Parcelas[0]}});
    // Counted from the current day because getDividas is given no date: a fixed day would pass in
    // time and the instalment of 50 would become due.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = :V where REFERENCIAL = :P"),
                {{QStringLiteral("V"), QDateTime(QDate::currentDate().addYears(1), QTime(0, 0))},
                 {QStringLiteral("P"), acordo.Parcelas[2]}});

    TDevedor coletor;
    auto linhas = Linhas(coletor.getDividas(FPessoa, QString(), false));
    ASSERT_EQ(linhas.size(), 4);
    QList<double> valores;
    for (const auto &[modulo, valor, parcela, simples] : linhas) {
        EXPECT_EQ(modulo, QStringLiteral("KOLT"));
        EXPECT_EQ(simples, QStringLiteral("N")); // no business row
        valores.append(valor);
    }
    // Sorted because the order is not under test. Debts of status 0, 2 and 5 give 100, 102 and
    // 105, those of 3, 4 and 6 are left out, and of the instalments 30 is paid and 50 not due,
    // which leaves 40.
    std::sort(valores.begin(), valores.end());
    EXPECT_EQ(valores, (QList<double>{40, 100, 102, 105}));
    // The debt's own row has no instalment; the agreement's row has one.
    for (const auto &[modulo, valor, parcela, simples] : linhas)
        EXPECT_EQ(parcela.isNull(), valor != 40) << valor;

    // A second call appends; only opted persons with SoAdeptoSimples.
    coletor.getDividas(FPessoa, QStringLiteral("KOLT"), false);
    // Four rows from the first call plus four from this one.
    EXPECT_EQ(coletor.Dividas().Quantidade(), 8);
    coletor.getDividas(FPessoa, QString(), true);
    // The person's flag is N, so nothing is added, and the eight rows already there are kept.
    EXPECT_EQ(coletor.Dividas().Quantidade(), 8);

    // The printed list names the debtor and the flag in its page header.
    TrelDevedoresSimplesNac relatorio(coletor.Dividas());
    const QString pdf = QDir(PastaImagensTeste()).filePath(QStringLiteral("devedores_simples_%1.pdf")
                                                               .arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb")));
    // A PDF left by an earlier run would otherwise satisfy the checks if saving failed.
    QFile::remove(pdf);
    relatorio.Relatorio().SalvarPDF(pdf);
    const QString texto = TextoDoPdf(pdf);
    for (const char *esperado : {"Relatório de Devedores Optantes pelo Simples Nacional", "Maria Coletada",
                                 "Optante do Simples Nacional:", "INSC-5", "Vl. Parcela"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << texto.toStdString();
}

TEST_P(Devedor, ImpostoSobreServicosComOpcaoPeloSimples)
{
    // Two businesses of the person, one opted: the flag is "S" (one
    // sub-select row per business would otherwise fail).
    FDados->Empresa(900101, QStringLiteral("MOB-1"), FPessoa);
    FDados->Empresa(900102, QStringLiteral("MOB-2"), FPessoa);
    for (const auto &[ref, simples] : {std::pair{900101, "S"}, std::pair{900102, "N"}})
        ExecutarSQL(AliasPadrao, QStringLiteral("update DRYX_MOBILIARIO set M012 = :P, M047 = :S where REFERENCIAL = :R"),
                    {{QStringLiteral("P"), FPessoa}, {QStringLiteral("S"), QString::fromLatin1(simples)},
                     {QStringLiteral("R"), ref}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, COMPETENCIA, M000, M001) "
                               "values (900101, 900101, '202100', 'MOB-1', :P)"),
                {{QStringLiteral("P"), FPessoa}});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_COMPETENCIAS (MODULO, COMPETENCIA) values ('PONF', '202100')"),
                {});
    TCarneTeste carne;
    carne.Modulo = QStringLiteral("PONF");
    // Points to the PONF_DADOS_ANUAIS row 900101 inserted above, which leads on to the business
    // and the person.
    carne.Dados = 900101;
    carne.Tributo = QStringLiteral("87");
    carne.Competencia = QStringLiteral("2021");
    carne.Devedor = FPessoa;
    const int c = FDados->Carne(carne);
    FDados->Parcela(QStringLiteral("PONF"), c, 1, QDate(2021, 3, 10), 75, 0);
    // Status 4 counts as paid, so only the 75 of the first instalment is collected.
    FDados->Parcela(QStringLiteral("PONF"), c, 2, QDate(2021, 4, 10), 80, 4);
    Divida(0, 20);

    TDevedor coletor;
    EXPECT_EQ(coletor.getIDDevedor(QStringLiteral("MOB-1"), QStringLiteral("PONF")), FPessoa);
    EXPECT_EQ(coletor.getIDDevedor(QStringLiteral("MOB-9"), QStringLiteral("PONF")), 0);
    // The inscription serves to find the person, and what that person owes is collected: the debt
    // of 20 was entered as INSC-0, not MOB-1, yet it follows the tax row.
    const auto linhas = Linhas(coletor.getDividas(QStringLiteral("MOB-1"), QStringLiteral("PONF"), false, true, true));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(std::get<0>(linhas[0]), QStringLiteral("PONF"));
    EXPECT_DOUBLE_EQ(std::get<1>(linhas[0]), 75);
    EXPECT_EQ(std::get<3>(linhas[0]), QStringLiteral("S"));
    EXPECT_EQ(std::get<0>(linhas[1]), QStringLiteral("KOLT"));
    EXPECT_EQ(std::get<3>(linhas[1]), QStringLiteral("S"));

    // Only the debt register with SoDivAtiva; nothing for an unknown one.
    TDevedor outro;
    // A fresh collector, as the two rows in the other would be counted too.
    const auto soDivida = Linhas(outro.getDividas(QStringLiteral("MOB-1"), QStringLiteral("PONF"), true, false, false));
    ASSERT_EQ(soDivida.size(), 1);
    EXPECT_EQ(std::get<0>(soDivida[0]), QStringLiteral("KOLT"));
    outro.getDividas(QStringLiteral("MOB-9"), QStringLiteral("PONF"), false, false, false);
    EXPECT_EQ(outro.Dividas().Quantidade(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Devedor, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstDevedor
