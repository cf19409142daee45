#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "Constantes.h"
#include "DadosTeste.h"
#include "LeituraPdf.h"
#include "Qr_DemonstrativoDoAcordo.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QImage>

#include <memory>

// The statement of an agreement read back from its PDF: the carnês of a
// complementary number, the debts valued by their share, the payment split
// by account group, and a cancelled agreement's debts from its history.

namespace tstDemonstrativoAcordo {

class DemonstrativoAcordo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Devedor do Demonstrativo"));
    }

    int Divida(double valor, const QString &inscricao)
    {
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("IPTU");
        divida.Ano = QStringLiteral("2021");
        divida.Devedor = FDevedor;
        divida.Inscricao = inscricao;
        return FDados->Divida(divida, valor);
    }

    void Pagar(int parcela, double valor, const QDate &data)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PARCELAS set STATUS = 4, VLR_PAGO = :V, DATA_PAGTO = :D where REFERENCIAL = :P"),
                    {{QStringLiteral("V"), valor}, {QStringLiteral("D"), QDateTime(data, QTime(0, 0))}, {QStringLiteral("P"), parcela}});
    }

    QString Pdf(TQr_DemonstrativoDoAcordo &relatorio, const QString &nome, bool png = false)
    {
        const QString base =
            QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
        relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
        if (png) {
            const QImage pagina = relatorio.Relatorio().Imagens(100).first();
            // A landscape sheet.
            EXPECT_GT(pagina.width(), pagina.height());
            pagina.save(base + QStringLiteral(".png"));
        }
        return TextoDoPdf(base + QStringLiteral(".pdf"));
    }

    // An agreement of two debts (current values 100 and 300) in three
    // instalments of 100, the first paid; its movements: 240 principal,
    // 30 fees, 30 court costs. A complementary carnê of 30 follows it.
    void Acordo()
    {
        const QDate data(2024, 3, 5);
        FAcordo = FDados->Acordo({Divida(100, QStringLiteral("12.001")), Divida(300, QStringLiteral("12.002"))},
                                 {100, 100, 100}, 4, 1, data);
        FDados->Movimento(QStringLiteral("KOLT"), FAcordo.Carne, 1, 240);
        FDados->Movimento(QStringLiteral("KOLT"), FAcordo.Carne, 21, 30);
        FDados->Movimento(QStringLiteral("KOLT"), FAcordo.Carne, 22, 30);
        Pagar(FAcordo.Parcelas[0], 100, data.addMonths(1));
        const TAcordoTeste complementar = FDados->Acordo({}, {30}, 3, 1, data);
        FComplementar = complementar.Carne;
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = :A where REFERENCIAL = :C"),
                    {{QStringLiteral("A"), FAcordo.Carne}, {QStringLiteral("C"), FComplementar}});
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
    TAcordoTeste FAcordo;
    int FComplementar = 0;
};

void demac_Contem(const QString &texto, const QStringList &trechos)
{
    for (const QString &trecho : trechos)
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
}

// The complementary carnê's number prints both carnês and the main
// agreement's debts, each valued by its share of the instalments; the paid
// instalment splits by the account groups of the movements.
TEST_P(DemonstrativoAcordo, ComplementarMostraAcordoPrincipal)
{
    Acordo();
    TOpcoesDemonstrativo opcoes;
    opcoes.Acordo = FComplementar;
    TQr_DemonstrativoDoAcordo relatorio(opcoes);
    ASSERT_TRUE(relatorio.Abrir());
    EXPECT_EQ(relatorio.CarneIds(), QStringLiteral("%1,%2").arg(FAcordo.Carne).arg(FComplementar));
    EXPECT_EQ(relatorio.CarneTotalPar(), QStringLiteral("3,1"));
    EXPECT_EQ(relatorio.CarneStatus(), vt_Status_Carne.Texto(4) + u',' + vt_Status_Carne.Texto(3));
    EXPECT_EQ(relatorio.AcordoPai(), FAcordo.Carne);
    const QString texto = Pdf(relatorio, QStringLiteral("demonstrativo_acordo"), true);
    demac_Contem(texto, {QStringLiteral("Demonstrativo de Acordo"), QStringLiteral("Devedor do Demonstrativo"),
                         QStringLiteral("12.001"), QStringLiteral("12.002"),
                         // 300 shared 100 : 300
                         QStringLiteral("75,00"), QStringLiteral("225,00"),
                         // totals by group
                         QStringLiteral("Total acordo:"), QStringLiteral("300,00"), QStringLiteral("240,00"),
                         // the paid 100: 80 principal, 10 fees, 10 other
                         QStringLiteral("80,00"), QStringLiteral("10,00"), QStringLiteral("Total geral do acordo:"),
                         QStringLiteral("330,00"), vt_Status_Parcela.Texto(4), QStringLiteral("05/04/2024")});
    EXPECT_EQ(texto.count(QStringLiteral("Situção:")), 2);

    // Only the typed carnê without the complementary ones.
    opcoes.Complementares = false;
    TQr_DemonstrativoDoAcordo so(opcoes);
    ASSERT_TRUE(so.Abrir());
    EXPECT_EQ(so.CarneIds(), QString::number(FComplementar));
    EXPECT_EQ(so.CarneStatus(), vt_Status_Carne.Texto(3));
    const QString sozinho = Pdf(so, QStringLiteral("demonstrativo_so_complementar"));
    EXPECT_EQ(sozinho.count(QStringLiteral("Situção:")), 1);
    demac_Contem(sozinho, {QStringLiteral("12.001"), QStringLiteral("30,00")});
}

// Without the open instalments the title changes and only the paid one
// prints; an unknown number is refused.
TEST_P(DemonstrativoAcordo, PagamentoSemParcelasDevidas)
{
    Acordo();
    TOpcoesDemonstrativo opcoes;
    opcoes.Acordo = FAcordo.Carne;
    opcoes.ParcelasDevidas = false;
    TQr_DemonstrativoDoAcordo relatorio(opcoes);
    ASSERT_TRUE(relatorio.Abrir());
    const QString texto = Pdf(relatorio, QStringLiteral("demonstrativo_pagamento"));
    demac_Contem(texto, {QStringLiteral("Demonstrativo de Pagamento"), QStringLiteral("05/04/2024")});
    EXPECT_FALSE(texto.contains(QStringLiteral("05/05/2024"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("05/06/2024"))) << texto.toStdString();

    opcoes.Acordo = FComplementar + 1000;
    TQr_DemonstrativoDoAcordo nenhum(opcoes);
    EXPECT_FALSE(nenhum.Abrir());
}

// A cancelled agreement lists its debts from the history, valued by their
// share, and its open instalments as "Carnê Cancelado".
TEST_P(DemonstrativoAcordo, CanceladoListaDividasDoHistorico)
{
    Acordo();
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set STATUS = 6 where REFERENCIAL = :C"),
                {{QStringLiteral("C"), FAcordo.Carne}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D012 = null where D012 = :C"),
                {{QStringLiteral("C"), FAcordo.Carne}});
    TOpcoesDemonstrativo opcoes;
    opcoes.Acordo = FAcordo.Carne;
    opcoes.Complementares = false;
    TQr_DemonstrativoDoAcordo relatorio(opcoes);
    ASSERT_TRUE(relatorio.Abrir());
    EXPECT_EQ(relatorio.Dividas().Quantidade(), 2);
    const QString texto = Pdf(relatorio, QStringLiteral("demonstrativo_cancelado"));
    demac_Contem(texto, {QStringLiteral("12.001"), QStringLiteral("12.002"), QStringLiteral("75,00"),
                         QStringLiteral("225,00"), vt_Status_Carne.Texto(6)});
    EXPECT_EQ(texto.count(QStringLiteral("Carnê Cancelado")), 2) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servidores, DemonstrativoAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstDemonstrativoAcordo
