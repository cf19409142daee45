#include "GuiaDividaTeste.h"

#include "GuiasQuitacaoParcela.h"

#include <gtest/gtest.h>

namespace {

class GuiasQuitacaoParcela : public TesteGuiaDivida
{
protected:
    // A guide of KOLT over the instalments, at the status, with the value
    // paid.
    int Guia(const QList<int> &parcelas, int status, double pago = 0)
    {
        const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 100, status);
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = :P, REF_CARNE = -1 "
                                                "where REFERENCIAL = :G"),
                    {{QStringLiteral("P"), pago}, {QStringLiteral("G"), guia}});
        for (int parcela : parcelas)
            FDados->DetalheGuia(guia, 0, parcela, QStringLiteral("KOLT"), 50);
        return guia;
    }
    int Status(int guia)
    {
        return Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia));
    }
    int Ocorrencias(int parcela, int motivo)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = %2")
                           .arg(parcela)
                           .arg(motivo));
    }
    static QList<int> Numeros(const QList<TGuiaParcela> &guias)
    {
        QList<int> numeros;
        for (const TGuiaParcela &guia : guias)
            numeros.append(guia.Referencial);
        return numeros;
    }
    static QString Recusa(const std::function<void()> &acao)
    {
        try {
            acao();
        } catch (const ERecusa &erro) {
            return erro.Mensagem();
        }
        return QString();
    }
};

// The guides of an instalment, of its carnê, and the cancelled ones only
// when asked for.
TEST_P(GuiasQuitacaoParcela, GuiasDaParcelaEDoCarne)
{
    const int divida = Divida(QStringLiteral("86.1"), {{300, 0}});
    const TAcordoTeste acordo = FDados->Acordo({divida}, {100, 100, 100}, 0, 1, QDate(2024, 1, 10));
    const int daPrimeira = Guia({acordo.Parcelas.at(0)}, 2);
    const int cancelada = Guia({acordo.Parcelas.at(0)}, 6);
    const int daSegunda = Guia({acordo.Parcelas.at(1), acordo.Parcelas.at(2)}, 1);

    TGuiasQuitacaoParcela frame;
    frame.FrameOn(acordo.Parcelas.at(0), true, false);
    EXPECT_EQ(Numeros(frame.Guias(false, false)), QList<int>({daPrimeira}));
    EXPECT_EQ(Numeros(frame.Guias(false, true)), QList<int>({daPrimeira, cancelada}));
    EXPECT_EQ(Numeros(frame.Guias(true, false)), QList<int>({daPrimeira, daSegunda}));
    EXPECT_EQ(frame.Guias(true, false).last().RefCarne, -1);
    EXPECT_EQ(TGuiasQuitacaoParcela::ParcelasDaGuia(daSegunda).size(), 2);

    TGuiasQuitacaoParcela vazio;
    vazio.FrameOn(acordo.Parcelas.at(2) + 1000, true, false);
    EXPECT_TRUE(vazio.Guias(false, true).isEmpty());
}

// Cancelling and reactivating: an audit line and an occurrence per
// instalment when the guide changed; a guide that does not meet the
// conditions is told so and stays as it was.
TEST_P(GuiasQuitacaoParcela, CancelarEReativar)
{
    const int divida = Divida(QStringLiteral("86.2"), {{200, 0}});
    const TAcordoTeste acordo = FDados->Acordo({divida}, {100, 100}, 0, 1, QDate(2024, 1, 10));
    const int aberta = Guia(acordo.Parcelas, 2);
    const int paga = Guia({acordo.Parcelas.at(0)}, 10, 100);
    const int comPagamento = Guia({acordo.Parcelas.at(1)}, 6, 30);

    TGuiasQuitacaoParcela frame;
    frame.FrameOn(acordo.Parcelas.at(0), true, false);
    frame.CancelarGuia(aberta);
    EXPECT_EQ(Status(aberta), 6);
    EXPECT_EQ(Ocorrencias(acordo.Parcelas.at(0), 110), 1);
    EXPECT_EQ(Ocorrencias(acordo.Parcelas.at(1), 110), 1);
    frame.ReativarGuia(aberta);
    EXPECT_EQ(Status(aberta), 2);
    EXPECT_EQ(Ocorrencias(acordo.Parcelas.at(0), 111), 1);

    EXPECT_EQ(Recusa([&] { frame.CancelarGuia(paga); }),
              QStringLiteral("Guia não Cancelada: a guia está paga, já cancelada ou tem valor pago."));
    EXPECT_EQ(Status(paga), 10);
    const int antes = Ocorrencias(acordo.Parcelas.at(1), 111);
    EXPECT_FALSE(Recusa([&] { frame.ReativarGuia(comPagamento); }).isEmpty());
    EXPECT_EQ(Status(comPagamento), 6);
    EXPECT_EQ(Ocorrencias(acordo.Parcelas.at(1), 111), antes);
}

INSTANTIATE_TEST_SUITE_P(Servidores, GuiasQuitacaoParcela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
