#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "LeituraPdf.h"
#include "Q_RelDevedores.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

// The debtors under agreement: the instalment classes against the day, the
// line of each agreement, a stopped pass, the audit line and the PDF.

namespace tstRelDevedores {

const QDate reldev_Hoje(2025, 6, 10);

// A bar whose clerk asks to stop once the pass has done paradaApos items.
class TProgressoTeste : public IControleProgresso
{
public:
    explicit TProgressoTeste(int paradaApos = -1) : FParadaApos(paradaApos) {}
    void InitProgress(int maximo, const QString &, bool) override { Maximo = maximo; }
    void UpdateProgress(const QString &) override { ++Feitos; }
    void EndProgress() override { Terminou = true; }
    bool ParadaSolicitada() const override { return FParadaApos >= 0 && Feitos >= FParadaApos; }

    int Maximo = -1;
    int Feitos = 0;
    bool Terminou = false;

private:
    int FParadaApos;
};

class RelDevedores : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Devedor do Acordo"));
        // The lines and agreements of the canonical set, before the case's own.
        TQ_RelDevedores base(false);
        TProgressoTeste progresso;
        base.Gerar(progresso, reldev_Hoje);
        FLinhasBase = base.Linhas().Quantidade();
        FAcordosBase = progresso.Maximo;
    }

    int Divida(const QString &inscricao, double valor, int status = 0)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2023");
        divida.Devedor = FDevedor;
        divida.Inscricao = inscricao;
        divida.Status = status;
        return FDados->Divida(divida, valor);
    }

    void Parcela(int parcela, const QDate &vencimento, int status, double pago = 0)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = :V, STATUS = :S, VLR_PAGO = :P "
                                   "where REFERENCIAL = :R"),
                    {{QStringLiteral("V"), QDateTime(vencimento, QTime(0, 0))}, {QStringLiteral("S"), status},
                     {QStringLiteral("P"), pago}, {QStringLiteral("R"), parcela}});
    }

    // The line of a carnê: its field values by name, empty when none.
    static QVariantMap Linha(const TQ_RelDevedores &relatorio, int carne)
    {
        TConjuntoDados &linhas = const_cast<TConjuntoDados &>(relatorio.Linhas());
        for (int i = 0; i < linhas.Quantidade(); ++i) {
            linhas.IrPara(i);
            if (linhas.Valor(QStringLiteral("Carne")).toInt() != carne)
                continue;
            QVariantMap valores;
            for (const char *campo : {"Pago", "DevVenc", "DevNaoVenc", "NPago", "NDevVenc", "NDevNaoVenc", "TotalDevido",
                                      "Divida", "Chave"})
                valores.insert(QString::fromLatin1(campo), linhas.Valor(QString::fromLatin1(campo)));
            return valores;
        }
        return {};
    }

    int Auditorias()
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :O"),
                             {{QStringLiteral("O"), QStringLiteral("Imprimiu relatório de devedores")}})
            .toInt();
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
    int FLinhasBase = 0;
    int FAcordosBase = 0;
};

// One agreement with an instalment of each class: paid counts whatever
// its date, owing ones are overdue before the day and not yet due from it
// (due today is not overdue), an annulled one counts nowhere; the line
// sums the open debts and names the first inscription. An agreement all
// paid has a line, one with no counted instalment has none, and a settled
// debt is left out.
TEST_P(RelDevedores, ClassesDasParcelasELinhas)
{
    const int a1 = Divida(QStringLiteral("B-2"), 100);
    const int a2 = Divida(QStringLiteral("A-1"), 50);
    const int quitada = Divida(QStringLiteral("0-0"), 70);
    const TAcordoTeste acordo = FDados->Acordo({a1, a2, quitada}, {90, 80, 70, 60, 50}, 1, 1, QDate(2025, 1, 5));
    FDados->AlterarDivida(quitada, QStringLiteral("D029"), 3);
    Parcela(acordo.Parcelas[0], QDate(2025, 7, 1), 5, 91.5);
    Parcela(acordo.Parcelas[1], reldev_Hoje.addDays(-1), 0);
    Parcela(acordo.Parcelas[2], reldev_Hoje, 3);
    Parcela(acordo.Parcelas[3], reldev_Hoje.addDays(-5), 2);
    Parcela(acordo.Parcelas[4], QDate(2026, 1, 1), 7);

    const TAcordoTeste pago = FDados->Acordo({Divida(QStringLiteral("C-3"), 10)}, {40, 40}, 1, 1, QDate(2024, 1, 5));
    Parcela(pago.Parcelas[0], QDate(2024, 2, 5), 4, 40);
    Parcela(pago.Parcelas[1], QDate(2024, 3, 5), 10, 40);
    const TAcordoTeste anulado = FDados->Acordo({Divida(QStringLiteral("D-4"), 10)}, {40}, 1, 1, QDate(2024, 1, 5));
    Parcela(anulado.Parcelas[0], QDate(2024, 2, 5), 6);

    TQ_RelDevedores relatorio(true);
    TProgressoTeste progresso;
    ASSERT_TRUE(relatorio.Gerar(progresso, reldev_Hoje));
    EXPECT_EQ(progresso.Maximo, FAcordosBase + 3);
    EXPECT_TRUE(progresso.Terminou);
    EXPECT_EQ(relatorio.Linhas().Quantidade(), FLinhasBase + 2);

    const QVariantMap linha = Linha(relatorio, acordo.Carne);
    EXPECT_EQ(linha.value(QStringLiteral("NPago")).toInt(), 1);
    EXPECT_DOUBLE_EQ(linha.value(QStringLiteral("Pago")).toDouble(), 91.5);
    EXPECT_EQ(linha.value(QStringLiteral("NDevVenc")).toInt(), 1);
    EXPECT_DOUBLE_EQ(linha.value(QStringLiteral("DevVenc")).toDouble(), 80);
    EXPECT_EQ(linha.value(QStringLiteral("NDevNaoVenc")).toInt(), 2);
    EXPECT_DOUBLE_EQ(linha.value(QStringLiteral("DevNaoVenc")).toDouble(), 120);
    EXPECT_DOUBLE_EQ(linha.value(QStringLiteral("TotalDevido")).toDouble(), 150);
    EXPECT_EQ(linha.value(QStringLiteral("Divida")).toString(), QStringLiteral("A-1"));
    EXPECT_EQ(linha.value(QStringLiteral("Chave")).toString(),
              QStringLiteral("%1A-1").arg(acordo.Carne, 8, 10, QLatin1Char('0')));

    const QVariantMap todoPago = Linha(relatorio, pago.Carne);
    EXPECT_EQ(todoPago.value(QStringLiteral("NPago")).toInt(), 2);
    EXPECT_DOUBLE_EQ(todoPago.value(QStringLiteral("Pago")).toDouble(), 80);
    EXPECT_EQ(todoPago.value(QStringLiteral("NDevVenc")).toInt(), 0);
    EXPECT_TRUE(Linha(relatorio, anulado.Carne).isEmpty());

    // "Sim" prints the not-yet-due columns; anything else leaves them out.
    const QString base = QDir(PastaImagensTeste())
                             .filePath(QStringLiteral("rel_devedores") +
                                       (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    relatorio.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    for (const QString &trecho : {QStringLiteral("Relação de Devedores"), QStringLiteral("Não Vencido"),
                                  QStringLiteral("Total de Soma das Colunas"), QStringLiteral("91,50"),
                                  QStringLiteral("120,00"), QStringLiteral("A-1")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();

    TQ_RelDevedores semNaoVencidas(false);
    ASSERT_TRUE(semNaoVencidas.Gerar(progresso, reldev_Hoje));
    semNaoVencidas.Relatorio().SalvarPDF(base + QStringLiteral("_nao.pdf"));
    const QString semTexto = TextoDoPdf(base + QStringLiteral("_nao.pdf"));
    EXPECT_FALSE(semTexto.contains(QStringLiteral("Não Vencido")));
    EXPECT_FALSE(semTexto.contains(QStringLiteral("120,00")));
    EXPECT_TRUE(semTexto.contains(QStringLiteral("91,50")));
}

// A stopped pass leaves no line and no report; the audit line is the
// window's, after a finished one.
TEST_P(RelDevedores, PassagemInterrompidaEAuditoria)
{
    for (int i = 0; i < 3; ++i)
        FDados->Acordo({Divida(QStringLiteral("X-%1").arg(i), 10)}, {40}, 1, 1, QDate(2024, 1, 5));
    TQ_RelDevedores relatorio(false);
    TProgressoTeste parada(1);
    EXPECT_FALSE(relatorio.Gerar(parada, reldev_Hoje));
    EXPECT_EQ(parada.Feitos, 1);
    EXPECT_EQ(relatorio.Linhas().Quantidade(), 0);

    const int antes = Auditorias();
    TProgressoTeste progresso;
    ASSERT_TRUE(relatorio.Gerar(progresso, reldev_Hoje));
    EXPECT_EQ(relatorio.Linhas().Quantidade(), FLinhasBase + 3);
    TQ_RelDevedores::Auditar();
    EXPECT_EQ(Auditorias(), antes + 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, RelDevedores, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstRelDevedores
