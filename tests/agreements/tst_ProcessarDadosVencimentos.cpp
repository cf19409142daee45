#include "ProcessarDadosVencimentos.h"

#include "ConferenciaParcelas.h"
#include "ConjuntoDados.h"
#include "DialogosEstritos.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QDate>

#include <limits>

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
    TDialogosEstritos dialogos;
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
        TConjuntoDados tabela;
        TRegrasVencimento regras = Regras();
        regras.Retroativo = caso.retroativo;
        regras.ObrigaUltimoDia = caso.obrigaUltimoDia;
        regras.IgualDataAcordo = caso.igualDataAcordo;
        regras.LimiteVencimento = caso.limite;
        TVencimentosAcordo v(tabela, regras);
        v.Montar(2, 100, Hoje, {}, 0);
        // The window asks only the clerk who holds the right.
        EXPECT_EQ(v.PedeRetroativo(1, caso.data), caso.retroativo && caso.data < Hoje) << caso.nome;
        const auto recusa = Lancado<ERecusa>([&] { v.AlterarVencimento(1, caso.data, caso.resposta); });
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
    TDialogosEstritos dialogos;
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
    EXPECT_TRUE(v.TomarAviso().startsWith(QStringLiteral("O Valor informado não pode ser menor que o valor mínimo:\r  (R$ 50.00)")));
    EXPECT_TRUE(v.TomarAviso().isEmpty());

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

    // A minimum of a hundredth of a cent asks for no more instalments than
    // the schedule has after the edited one, and none of nothing; what the
    // kept instalments leave is what is split, so the total holds.
    regras.ValorParMin = 0.0001;
    regras.TipoAlteracaoParcela = 1;
    v.DefinirRegras(regras);
    v.Montar(4, 1000, Hoje, {}, 0);
    v.AlterarValor(2, 100);
    v.RegenerarPeloMinimo(1000);
    EXPECT_EQ(Valores(v), (QList<double>{250, 100, 325, 325}));
}

// Spreading the rest keeps the total in cents: the last instalment takes
// what the cents of the others leave.
TEST(VencimentosAcordo, RestoEspalhadoEmCentavos)
{
    TDialogosEstritos dialogos;
    TConjuntoDados tabela;
    TRegrasVencimento regras = Regras();
    regras.AlteraValor = true;
    regras.TipoAlteracaoParcela = 2;
    TVencimentosAcordo v(tabela, regras);
    v.Montar(3, 100, Hoje, {}, 0);
    EXPECT_DOUBLE_EQ(v.SomaMontada(), 100);
    EXPECT_TRUE(v.AlterarValor(1, 33.33));
    EXPECT_EQ(Valores(v), (QList<double>{33.33, 33.34, 33.33}));
    EXPECT_DOUBLE_EQ(v.SomaValores(), 100);
}

// Each fault of a schedule is refused with the instalment it lies in, the
// first one found; a sound schedule gives its sum.
TEST(ConferenciaParcelas, RecusaCadaFalha)
{
    const QDate d1 = Hoje, d2 = Hoje.addMonths(1), d3 = Hoje.addMonths(2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct TCaso
    {
        const char *nome;
        QList<TParcelaVencimento> parcelas;
        double total;
        bool retroativo;
        QString mensagem;   // empty: accepted
    };
    const TCaso casos[] = {
        {"certo", {{1, d1, 33.33}, {2, d2, 33.33}, {3, d3, 33.34}}, 100, false, {}},
        {"soma abaixo", {{1, d1, 33.33}, {2, d2, 33.33}, {3, d3, 10.01}}, 100, false,
         QStringLiteral("A soma das parcelas (R$ 76,67) é diferente do valor do acordo (R$ 100,00).")},
        {"soma acima", {{1, d1, 33.33}, {2, d2, 500}, {3, d3, 33.34}}, 100, false,
         QStringLiteral("A soma das parcelas (R$ 566,67) é diferente do valor do acordo (R$ 100,00).")},
        {"negativa", {{1, d1, 150}, {2, d2, -50}}, 100, false, QStringLiteral("Parcela 2: o valor deve ser maior que zero.")},
        {"zero", {{1, d1, 100}, {2, d2, 0}}, 100, false, QStringLiteral("Parcela 2: o valor deve ser maior que zero.")},
        {"menos de meio centavo", {{1, d1, 100}, {2, d2, 0.004}}, 100, false,
         QStringLiteral("Parcela 2: o valor deve ser maior que zero.")},
        {"NaN", {{1, d1, 50}, {2, d2, nan}, {3, d3, 50}}, 100, false,
         QStringLiteral("Parcela 2: o valor não é um valor válido para um carnê.")},
        {"infinita", {{1, d1, inf}}, 100, false, QStringLiteral("Parcela 1: o valor não é um valor válido para um carnê.")},
        {"grande demais", {{1, d1, 1e15}}, 1e15, false, QStringLiteral("O valor do acordo não é um valor válido para um carnê.")},
        {"sem data", {{1, d1, 50}, {2, QDate(), 50}}, 100, false,
         QStringLiteral("Parcela 2: a data de vencimento não foi preenchida.")},
        {"antes do acordo", {{1, Hoje.addDays(-1), 50}, {2, d2, 50}}, 100, false,
         QStringLiteral("Parcela 1: Esta data não pode ser menor que a data do Acordo.")},
        {"retroativa com o direito", {{1, Hoje.addDays(-1), 50}, {2, d2, 50}}, 100, true, {}},
        {"fora de ordem", {{1, d1, 30}, {2, d3, 30}, {3, d2, 40}}, 100, false,
         QStringLiteral("Parcela 3: Esta data não pode ser menor que a anterior.")},
        {"acordo de zero", {{1, d1, 0}}, 0, false, QStringLiteral("O valor do acordo deve ser maior que zero.")},
        {"acordo negativo", {{1, d1, -10}}, -10, false, QStringLiteral("O valor do acordo deve ser maior que zero.")},
        {"sem parcelas", {}, 100, false, QStringLiteral("Numero de Parcelas Inválidas Para Fazer Acordo!")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TRegrasParcelas regras;
        regras.DataAcordo = Hoje;
        regras.Retroativo = caso.retroativo;
        regras.Total = caso.total;
        if (caso.mensagem.isEmpty()) {
            EXPECT_DOUBLE_EQ(ConferirParcelasAcordo(caso.parcelas, regras), caso.total);
            continue;
        }
        try {
            ConferirParcelasAcordo(caso.parcelas, regras);
            ADD_FAILURE() << "aceita";
        } catch (const ERecusa &recusa) {
            EXPECT_EQ(recusa.Mensagem(), caso.mensagem);
        }
    }
}

// Where the clerk's edits may change the total, the sum is the total; each
// instalment is still checked.
TEST(ConferenciaParcelas, TotalLivreDaASoma)
{
    TRegrasParcelas regras;
    regras.DataAcordo = Hoje;
    regras.Total = 100;
    regras.TotalLivre = true;
    EXPECT_DOUBLE_EQ(ConferirParcelasAcordo({{1, Hoje, 33.33}, {2, Hoje, 300}, {3, Hoje, 300}}, regras), 633.33);
    EXPECT_THROW(ConferirParcelasAcordo({{1, Hoje, 33.33}, {2, Hoje, -1}}, regras), ERecusa);
    regras.Total = 0;
    EXPECT_THROW(ConferirParcelasAcordo({{1, Hoje, 50}}, regras), ERecusa);
}

} // namespace
