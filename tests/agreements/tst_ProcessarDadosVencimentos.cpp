#include "ProcessarDadosVencimentos.h"

#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

const QDate Hoje(2026, 3, 10);

TRegrasVencimento Regras()
{
    TRegrasVencimento regras;
    regras.Hoje = Hoje;
    regras.ValorParMin = 0;
    return regras;
}

QList<double> Valores(const TVencimentosAcordo &v)
{
    QList<double> valores;
    for (const TParcelaVencimento &p : v.Parcelas())
        valores.append(p.Valor);
    return valores;
}

QList<QDate> Datas(const TVencimentosAcordo &v)
{
    QList<QDate> datas;
    for (const TParcelaVencimento &p : v.Parcelas())
        datas.append(p.Vencimento);
    return datas;
}

// The rounding rest goes to the last instalment, or to the first with
// PARC_RAT 1; one instalment is the total either way; the formula's values
// are taken as they are. The table shows what the schedule holds.
TEST(VencimentosAcordo, MontarDivideOTotal)
{
    struct TCaso { bool restoNaPrimeira; int parcelas; QList<double> esperados; };
    for (const TCaso &caso : {TCaso{false, 3, {333.33, 333.33, 333.34}}, TCaso{true, 3, {333.34, 333.33, 333.33}},
                              TCaso{true, 1, {1000}}}) {
        TConjuntoDados tabela;
        TRegrasVencimento regras = Regras();
        regras.RestoNaPrimeira = caso.restoNaPrimeira;
        TVencimentosAcordo v(tabela, regras);
        v.Montar(caso.parcelas, 1000, QDate(2026, 1, 31), {}, 7);
        EXPECT_EQ(Valores(v), caso.esperados) << caso.restoNaPrimeira;
        ASSERT_EQ(tabela.Quantidade(), caso.parcelas);
        tabela.Ultimo();
        EXPECT_DOUBLE_EQ(tabela.Valor(QStringLiteral("Valor")).toDouble(), caso.esperados.last());
        EXPECT_EQ(tabela.Valor(QStringLiteral("Cod_Formula")).toInt(), 7);
    }
    TConjuntoDados tabela;
    TVencimentosAcordo v(tabela, Regras());
    v.Montar(3, 1000, QDate(2026, 1, 31), {500, 250, 250}, 0);
    EXPECT_EQ(Valores(v), (QList<double>{500, 250, 250}));
    // Months keep the day, clamped to the month's end.
    EXPECT_EQ(Datas(v), (QList<QDate>{QDate(2026, 1, 31), QDate(2026, 2, 28), QDate(2026, 3, 31)}));
    tabela.Primeiro();
    EXPECT_EQ(tabela.Valor(QStringLiteral("Dia_Semana")).toString(), QStringLiteral("Sábado"));
}

// A date moved later moves the later instalments to monthly dates after
// it; one before the previous instalment is refused and the old date stays.
TEST(VencimentosAcordo, MoverData)
{
    TDialogosTeste dialogos;
    TConjuntoDados tabela;
    TVencimentosAcordo v(tabela, Regras());
    v.Montar(6, 600, QDate(2026, 3, 10), {}, 0);
    const auto recusa = Lancado<ERecusa>([&] { v.AlterarVencimento(3, QDate(2026, 4, 1)); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Esta data não pode ser menor que a anterior."));
    EXPECT_EQ(v.Parcelas().at(2).Vencimento, QDate(2026, 5, 10));
    tabela.IrPara(2);
    EXPECT_EQ(tabela.Valor(QStringLiteral("Vencimento")).toDate(), QDate(2026, 5, 10));
    v.AlterarVencimento(3, QDate(2026, 6, 20));
    EXPECT_EQ(Datas(v).mid(1), (QList<QDate>{QDate(2026, 4, 10), QDate(2026, 6, 20), QDate(2026, 7, 20),
                                             QDate(2026, 8, 20), QDate(2026, 9, 20)}));
    v.AlterarVencimento(1, QDate(2026, 3, 15));
    EXPECT_EQ(v.Parcelas().last().Vencimento, QDate(2026, 8, 15));
}

// The first due date's limits: the past (only with the right and a yes),
// the latest date allowed, the month's end, the agreement's date.
TEST(VencimentosAcordo, LimitesDaPrimeiraData)
{
    struct TCaso {
        const char *nome;
        bool retroativo, resposta, obrigaUltimoDia, igualDataAcordo;
        QDate limite, data;
        QString recusa;   // empty: kept
    };
    const QString superior = QStringLiteral("Esta parcela não pode ter o vencimento superior à ");
    for (const TCaso &caso : {
             TCaso{"passado sem direito", false, true, false, false, {}, QDate(2026, 3, 9),
                   QStringLiteral("Esta data não pode ser menor que a data do Acordo.")},
             TCaso{"passado com direito e não", true, false, false, false, {}, QDate(2026, 3, 9),
                   QStringLiteral("Esta data não pode ser menor que a data do Acordo.")},
             TCaso{"passado com direito e sim", true, true, false, false, {}, QDate(2026, 3, 9), {}},
             TCaso{"tolerância", false, false, false, false, QDate(2026, 3, 20), QDate(2026, 3, 21),
                   superior + QStringLiteral("20/03/2026.")},
             TCaso{"fim do mês", false, false, true, false, {}, QDate(2026, 4, 1), superior + QStringLiteral("31/03/2026.")},
             TCaso{"fim do mês aceito", false, false, true, false, {}, QDate(2026, 3, 31), {}},
             TCaso{"data do acordo", false, false, false, true, {}, QDate(2026, 3, 11), superior + QStringLiteral("10/03/2026.")},
         }) {
        TDialogosTeste dialogos;
        dialogos.respostas.enqueue(caso.resposta);
        TConjuntoDados tabela;
        TRegrasVencimento regras = Regras();
        regras.Retroativo = caso.retroativo;
        regras.ObrigaUltimoDia = caso.obrigaUltimoDia;
        regras.IgualDataAcordo = caso.igualDataAcordo;
        regras.LimiteVencimento = caso.limite;
        TVencimentosAcordo v(tabela, regras);
        v.Montar(2, 100, Hoje, {}, 0);
        const auto recusa = Lancado<ERecusa>([&] { v.AlterarVencimento(1, caso.data); });
        EXPECT_EQ(recusa.has_value(), !caso.recusa.isEmpty()) << caso.nome;
        EXPECT_EQ(v.Parcelas().first().Vencimento, caso.recusa.isEmpty() ? caso.data : Hoje) << caso.nome;
        if (recusa) {
            EXPECT_EQ(recusa->Mensagem(), caso.recusa) << caso.nome;
        }
    }
}

// Mode 1 repeats the new value on the later instalments; mode 2 shares the
// rest of the total among them (0 when nothing is left) and never edits the
// last one; a value below the least instalment is raised to it.
TEST(VencimentosAcordo, AlterarValor)
{
    TDialogosTeste dialogos;
    TConjuntoDados tabela;
    TRegrasVencimento regras = Regras();
    regras.AlteraValor = true;
    regras.TipoAlteracaoParcela = 2;
    TVencimentosAcordo v(tabela, regras);
    v.Montar(4, 1000, Hoje, {}, 0);
    EXPECT_EQ(Valores(v), (QList<double>{250, 250, 250, 250}));
    EXPECT_TRUE(v.AlterarValor(2, 400));
    EXPECT_EQ(Valores(v), (QList<double>{250, 400, 175, 175}));
    EXPECT_TRUE(v.AlterarValor(2, 800));
    EXPECT_EQ(Valores(v), (QList<double>{250, 800, 0, 0}));
    EXPECT_FALSE(v.AlterarValor(4, 10));
    EXPECT_EQ(v.MaiorParcAlterada(), 2);
    EXPECT_DOUBLE_EQ(v.SomaOriginais(), 1000);

    regras.TipoAlteracaoParcela = 1;
    regras.ValorParMin = 50;
    v.DefinirRegras(regras);
    v.Montar(4, 1000, Hoje, {}, 0);
    EXPECT_TRUE(v.AlterarValor(2, 300));
    EXPECT_EQ(Valores(v), (QList<double>{250, 300, 300, 300}));
    EXPECT_TRUE(v.AlterarValor(3, 20));
    EXPECT_EQ(Valores(v), (QList<double>{250, 300, 50, 50}));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens.first().texto.startsWith(
        QStringLiteral("O Valor informado não pode ser menor que o valor mínimo:\r  (R$ 50.00)")));

    regras.AlteraValor = false;
    v.DefinirRegras(regras);
    EXPECT_FALSE(v.AlterarValor(1, 10));
}

// The minimum-based split: what the instalments below the least value
// left is split after the last edited one, and the schedule is cut there.
TEST(VencimentosAcordo, RegenerarPeloMinimo)
{
    TConjuntoDados tabela;
    TRegrasVencimento regras = Regras();
    regras.AlteraValor = true;
    regras.TipoAlteracaoParcela = 2;
    regras.ValorParMin = 100;
    TVencimentosAcordo v(tabela, regras);
    v.Montar(4, 1000, Hoje, {}, 0);
    v.AlterarValor(2, 700);
    EXPECT_EQ(Valores(v), (QList<double>{250, 700, 25, 25}));
    v.RegenerarPeloMinimo(1000);
    EXPECT_EQ(Valores(v), (QList<double>{250, 700, 50}));
    EXPECT_EQ(tabela.Quantidade(), 3);
    EXPECT_FALSE(v.MinimoNaoCalc());

}

} // namespace
