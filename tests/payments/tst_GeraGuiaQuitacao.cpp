/*
 * Generates settlement guides for agreement instalments and reads the stored amounts back from the
 * database, once per test server. The fixture adds interest and correction to the general rule and
 * builds agreements whose instalments are 60 days late; a test puts these in Parcelas and then
 * calls Gerar with the positions it selects. One test covers the date on which the charges are
 * valued and guides that span two carnês, the other the refusals.
 */
#include "GuiaDividaTeste.h"

#include "FuncoesDatas.h"
#include "GeraGuiaQuitacao.h"

#include <gtest/gtest.h>

namespace {

class GeraGuiaQuitacao : public TesteGuiaDivida
{
protected:
    void SetUp() override
    {
        TesteGuiaDivida::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be checked here before FDados is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The general rule (tribute 00) also gives interest and correction.
        const int regra = Inteiro(QStringLiteral("select REF_REGRA from ZEQ_TRIBUTOS where TRIBUTO = '00'"));
        // On an instalment of 100 these two give 1 of interest and 5 of correction, the amounts
        // expected below.
        FDados->ExpressaoRegra(regra, 3, QStringLiteral("03"), 0, 1, 99999, QStringLiteral("VALOR * 0.01"));
        FDados->ExpressaoRegra(regra, 4, QStringLiteral("04"), 0, 1, 99999, QStringLiteral("VALOR * 0.05"));
    }
    // An agreement of one debt with instalments of these values, due 60
    // days ago.
    QList<TParcelaGuiaAcordo> Acordo(const QString &inscricao, const QList<double> &valores)
    {
        const int divida = Divida(inscricao, {{500, 0}});
        const TAcordoTeste acordo = FDados->Acordo({divida}, valores, 0, 1, QDate(2024, 1, 10));
        QList<TParcelaGuiaAcordo> parcelas;
        for (int i = 0; i < acordo.Parcelas.size(); ++i) {
            // The due date is changed in the stored row as well as in the structure below, so that
            // both say the same whichever is read.
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = :V where REFERENCIAL = :P"),
                        {{QStringLiteral("V"), QDateTime(ServerToday().addDays(-60), QTime(0, 0))},
                         {QStringLiteral("P"), acordo.Parcelas.at(i)}});
            TParcelaGuiaAcordo parcela;
            parcela.IDGeraGuia = i + 1;
            parcela.RefCarne = acordo.Carne;
            parcela.RefOrigem = acordo.Parcelas.at(i);
            // Instalments are numbered from 1, while the positions given to Gerar start at 0.
            parcela.NumParc = QString::number(i + 1);
            parcela.Vencimento = ServerToday().addDays(-60);
            parcela.Valor = valores.at(i);
            parcelas.append(parcela);
        }
        return parcelas;
    }
    double Detalhe(int guia, const QString &coluna)
    {
        // Sums over the whole guide, so with a single selected instalment it is that instalment's
        // own amount.
        return Numero(QStringLiteral("select sum(%1) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %2").arg(coluna).arg(guia));
    }
};

// Fine, interest and correction are valued for the due date; without fine
// and interest the correction stays; instalments of two carnês make a guide
// of no single carnê.
TEST_P(GeraGuiaQuitacao, ValoresNaDataDeCalculo)
{
    const QList<TParcelaGuiaAcordo> primeiro = Acordo(QStringLiteral("97.1"), {100, 100});
    const QList<TParcelaGuiaAcordo> segundo = Acordo(QStringLiteral("97.2"), {40});
    const int responsavel = FDados->Pessoa(QStringLiteral("Responsável"));
    // The day is the server's, not the workstation's; Recusas shows that Gerar measures the due
    // date against it.
    const QDate hoje = ServerToday();

    struct TCaso {
        const char *nome;
        bool semMultaJuros;
        QDate calculo;          // invalid: the due date
        double multa, juros, correcao;
    };
    // With no calculation date the charges are valued for today, 60 days after the instalment fell
    // due: 100 gives a fine of 10, interest of 1 and correction of 5. Valued on the instalment's
    // own due date there is no delay yet, so the three are 0.
    const QList<TCaso> casos = {
        {"na data de vencimento da guia", false, QDate(), 10, 1, 5},
        {"sem multa e juros: a correção fica", true, QDate(), 0, 0, 5},
        {"na data de cálculo, antes do atraso", false, hoje.addDays(-60), 0, 0, 0},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new generator for each case, so that no selection or result carries over; the same
        // instalment can go into a guide again.
        TGeraGuiaQuitacao geracao;
        geracao.Parcelas = primeiro;
        const int guia = geracao.Gerar({0}, hoje, caso.calculo, 0, caso.semMultaJuros);
        ASSERT_GT(guia, 0);
        EXPECT_EQ(geracao.RefCarneGuia, primeiro.first().RefCarne);
        EXPECT_DOUBLE_EQ(Detalhe(guia, QStringLiteral("VALOR")), 100.0);
        EXPECT_DOUBLE_EQ(Detalhe(guia, QStringLiteral("MULTA")), caso.multa);
        EXPECT_DOUBLE_EQ(Detalhe(guia, QStringLiteral("JUROS")), caso.juros);
        EXPECT_DOUBLE_EQ(Detalhe(guia, QStringLiteral("CORRECAO")), caso.correcao);
    }

    TGeraGuiaQuitacao geracao;
    geracao.Parcelas = primeiro + segundo;
    // Positions refer to the joined list: 0 is the first instalment of the first agreement and 2
    // the only one of the second. IDGeraGuia could not tell them apart, as it is 1 in both.
    const int guia = geracao.Gerar({0, 2}, hoje, QDate(), responsavel, false);
    // -1 stands for no single carnê, both in the object and in the stored guide.
    EXPECT_EQ(geracao.RefCarneGuia, -1);
    EXPECT_EQ(Inteiro(QStringLiteral("select REF_CARNE from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), -1);
    EXPECT_EQ(Inteiro(QStringLiteral("select RESPONSAVEL_GUIA from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)),
              responsavel);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and TIPO = 0").arg(guia)),
              2);
}

// A due date before today and an empty selection are refused; today is
// accepted.
TEST_P(GeraGuiaQuitacao, Recusas)
{
    TGeraGuiaQuitacao geracao;
    geracao.Parcelas = Acordo(QStringLiteral("97.3"), {50});
    const QDate hoje = ServerToday();
    try {
        geracao.Gerar({0}, hoje.addDays(-1), QDate(), 0, false);
        ADD_FAILURE() << "ontem foi aceito";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Mensagem(),
                  QStringLiteral("Vencimento não pode ser menor que %1.").arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    try {
        // The date is valid here, so only the empty selection can be the reason for the refusal.
        geracao.Gerar({}, hoje, QDate(), 0, false);
        ADD_FAILURE() << "nenhuma parcela foi aceita";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Selecione pelo menos uma Parcela!"));
    }
    // Uses the same object after two refusals, which shows that a refused call leaves it ready for
    // a valid one.
    EXPECT_GT(geracao.Gerar({0}, hoje, QDate(), 0, false), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeraGuiaQuitacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
