#include "AtualizarAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <utility>

#include <QDate>

#include <functional>
#include <memory>

namespace tstAtualizarAcordo {

const QString Inscricao = QStringLiteral("5501");

class AtualizarAcordo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        const int devedor = FDados->Pessoa(QStringLiteral("Devedor"));
        QList<int> dividas;
        for (int i = 0; i < 3; ++i) {
            TDividaTeste divida;
            divida.Ano = QStringLiteral("2019");
            divida.Inscricao = Inscricao;
            divida.Devedor = devedor;
            dividas.append(FDados->Inscrever(divida, {{100, 0, QDate(2019, 3, 10)}}).Divida);
        }
        FAcordo = FDados->Acordo(dividas, {100.00, 100.00}, 2, 1, QDate(2025, 1, 10));
    }
    void TearDown() override
    {
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        TesteBancoDividas::TearDown();
    }

    int Formula(const QList<QPair<QString, QString>> &linhas)
    {
        const int codigo = Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                                   "ATIVO) values (:C, 'KOLT', 'Índice', 3, '', 'KOLT_LDivida', 1)"),
                    {{QStringLiteral("C"), codigo}});
        int ordem = 0;
        for (const auto &[resultado, expressao] : linhas) {
            const int item = Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                       "values (:I, :C, :O, :R, :E)"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}, {QStringLiteral("O"), ++ordem},
                         {QStringLiteral("R"), resultado}, {QStringLiteral("E"), expressao}});
        }
        return codigo;
    }

    // One run of the formula over the inscriptions; gives the count, and
    // the refused inscriptions in recusas when given. antes, when given,
    // runs before each evaluation of the formula.
    int Rodar(int formula, const QStringList &inscricoes, QList<TRecusaLote> *recusas = nullptr,
              const std::function<void()> &antes = {})
    {
        CalculoInicia();
        TFormulaRec rec = IniciaFormula(formula, nullptr);
        struct TFim {
            TFormulaRec &r;
            ~TFim()
            {
                FinalizaFormula(r);
                CalculoFinaliza();
            }
        } fim{rec};
        TAtualizarAcordo::ConferirSaidas(rec);
        TAtualizarAcordo atualizar(rec, nullptr, [&](TFormulaRec &f, TErroExecucao &erro) {
            if (antes)
                antes();
            CalcularFormulaTela(f, erro);
        });
        const int processadas = atualizar.Processar(inscricoes);
        if (recusas)
            *recusas = atualizar.Recusas();
        return processadas;
    }

    QVariant Valor(const QString &sql, const TValoresSQL &valores = {}) { return ValorUnicoSQL(AliasPadrao, sql, valores); }
    QVariant Parcela(int i, const QString &coluna)
    {
        return Valor(QStringLiteral("select %1 from KOLT_PARCELAS where REFERENCIAL = :R").arg(coluna),
                     {{QStringLiteral("R"), FAcordo.Parcelas.at(i)}});
    }

    std::unique_ptr<TDadosTeste> FDados;
    TAcordoTeste FAcordo;
};

// 100.00 recomputed to 110.00 keeps 100.00 as the original; a second run
// starts again from it. Three debts of one inscription count once.
TEST_P(AtualizarAcordo, ValorOriginalGuardadoUmaVez)
{
    const int formula = Formula({{QStringLiteral("P_Valor_Parcela"), QStringLiteral("I_Valor_Parcela * 1.1")}});
    // The window takes the lowest code: the set's own formula comes first.
    EXPECT_EQ(TAtualizarAcordo::FormulaAtual(),
              Valor(QStringLiteral("select min(CODIGO) from UVE_FORMULAS_DE_CALCULO where MODULO = 'KOLT' and TIPO = 3")).toInt());
    for (int rodada = 1; rodada <= 2; ++rodada) {
        SCOPED_TRACE(rodada);
        EXPECT_EQ(Rodar(formula, {Inscricao, Inscricao, Inscricao}), 1);
        for (int i = 0; i < 2; ++i) {
            EXPECT_DOUBLE_EQ(Parcela(i, QStringLiteral("VALOR")).toDouble(), 110.0);
            EXPECT_DOUBLE_EQ(Parcela(i, QStringLiteral("VL_ORIGINAL")).toDouble(), 100.0);
        }
    }
}

// A value that does not change is not written: the original stays empty.
TEST_P(AtualizarAcordo, ValorIgualNaoGrava)
{
    const int formula = Formula({{QStringLiteral("P_Valor_Parcela"), QStringLiteral("I_Valor_Parcela")}});
    EXPECT_EQ(Rodar(formula, {Inscricao}), 1);
    EXPECT_TRUE(Parcela(0, QStringLiteral("VL_ORIGINAL")).isNull());
    EXPECT_DOUBLE_EQ(Parcela(0, QStringLiteral("VALOR")).toDouble(), 100.0);
}

// A formula without the required output is refused before anything runs;
// a failing line stops the run and leaves the inscription as it was.
TEST_P(AtualizarAcordo, ErrosDaFormula)
{
    const int semSaida = Formula({{QStringLiteral("T_X"), QStringLiteral("1")}});
    try {
        Rodar(semSaida, {Inscricao});
        ADD_FAILURE();
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(),
                  QStringLiteral("O parâmetro [ P_Valor_Parcela ] não foi inicializado, este parâmetro é obrigatório."));
    }
    const int falha = Formula({{QStringLiteral("P_Valor_Parcela"),
                                QStringLiteral("IF(I_NPARCELA = 2; FUNCAO_QUE_NAO_EXISTE(1); I_Valor_Parcela * 2)")}});
    EXPECT_THROW(Rodar(falha, {Inscricao}), EKoltErro);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(Parcela(i, QStringLiteral("VALOR")).toDouble(), 100.0);
        EXPECT_TRUE(Parcela(i, QStringLiteral("VL_ORIGINAL")).isNull());
    }
}

// A formula that fails in the middle of a run stops it there: the
// inscriptions before keep their new values (they share a confirmation
// with the failing one), the failing one and those after keep theirs.
TEST_P(AtualizarAcordo, ErroNoMeioDaRodada)
{
    const int devedor = FDados->Pessoa(QStringLiteral("Outro devedor"));
    QList<TAcordoTeste> acordos;
    for (const auto &[inscricao, valor] : {std::pair{"5502", 77.0}, std::pair{"5503", 50.0}}) {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = QString::fromLatin1(inscricao);
        divida.Devedor = devedor;
        const int d = FDados->Inscrever(divida, {{valor, 0, QDate(2019, 3, 10)}}).Divida;
        acordos.append(FDados->Acordo({d}, {valor}, 1, 1, QDate(2025, 1, 10)));
    }
    // 77.00 divides by zero.
    const int formula = Formula({{QStringLiteral("P_Valor_Parcela"),
                                  QStringLiteral("I_Valor_Parcela * 2 + 1 / (I_Valor_Parcela - 77)")}});
    EXPECT_THROW(Rodar(formula, {Inscricao, QStringLiteral("5502"), QStringLiteral("5503")}), EKoltErro);
    EXPECT_DOUBLE_EQ(Parcela(0, QStringLiteral("VALOR")).toDouble(), 200.04);
    EXPECT_DOUBLE_EQ(Parcela(0, QStringLiteral("VL_ORIGINAL")).toDouble(), 100.0);
    for (const TAcordoTeste &acordo : std::as_const(acordos)) {
        const QVariant original = Valor(QStringLiteral("select VL_ORIGINAL from KOLT_PARCELAS where REFERENCIAL = :R"),
                                        {{QStringLiteral("R"), acordo.Parcelas.first()}});
        EXPECT_TRUE(original.isNull());
    }
}

// Only open instalments are recomputed, and only while their carnê stands
// as the run read it: another station changing the carnê between the run's
// reading and its writing (an instalment's value, a payment, the carnê's
// cancellation) refuses the inscription with what changed, which keeps
// the other station's change and nothing of the run; an instalment paid
// before the run keeps its value while the open one is recomputed.
TEST_P(AtualizarAcordo, SoParcelasAbertasDeCarneComoLido)
{
    const int formula = Formula({{QStringLiteral("P_Valor_Parcela"), QStringLiteral("I_Valor_Parcela * 1.1")}});
    const QString primeira = QString::number(FAcordo.Parcelas.at(0));
    const QString carne = QString::number(FAcordo.Carne);
    struct Caso {
        const char *Nome;
        QString Antes;       // before the run
        QString Durante;     // by another station, between reading and writing
        QString Motivo;      // what the refusal names; empty: none
        double Primeira;     // the first instalment's value after the run
        double Segunda;      // the second's
    };
    const Caso casos[] = {
        {"valor alterado por outra estação", QString(),
         QStringLiteral("update KOLT_PARCELAS set VALOR = 105 where REFERENCIAL = ") + primeira,
         QStringLiteral("o valor da parcela 1"), 105.0, 100.0},
        {"parcela paga por outra estação", QString(),
         QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL = ") + primeira,
         QStringLiteral("a situação da parcela 1 (Sem Pagamento para Baixa Manual)"), 100.0, 100.0},
        {"carnê cancelado por outra estação", QString(),
         QStringLiteral("update KOLT_CARNES set STATUS = 6 where REFERENCIAL = ") + carne,
         QStringLiteral("a situação do carnê"), 100.0, 100.0},
        {"parcela paga antes", QStringLiteral("update KOLT_PARCELAS set STATUS = 5 where REFERENCIAL = ") + primeira,
         QString(), QString(), 100.0, 110.0},
    };
    const QVariant statusCarne = Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = ") + carne);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PARCELAS set VALOR = 100, VL_ORIGINAL = null, STATUS = 0 "
                                   "where REFERENCIAL in (%1, %2)")
                        .arg(primeira)
                        .arg(FAcordo.Parcelas.at(1)),
                    {});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set STATUS = :S where REFERENCIAL = ") + carne,
                    {{QStringLiteral("S"), statusCarne}});
        if (!c.Antes.isEmpty())
            ExecutarSQL(AliasPadrao, c.Antes, {});
        bool feito = false;
        const auto durante = [&] {
            if (feito || c.Durante.isEmpty())
                return;
            feito = true;
            ExecutarEmOutraConexao(Banco().Parametros(), {c.Durante});
        };
        QList<TRecusaLote> recusas;
        EXPECT_EQ(Rodar(formula, {Inscricao}, &recusas, durante), c.Motivo.isEmpty() ? 1 : 0);
        if (c.Motivo.isEmpty()) {
            EXPECT_TRUE(recusas.isEmpty());
        } else {
            ASSERT_EQ(recusas.size(), 1);
            EXPECT_EQ(recusas.first().Item, QStringLiteral("Inscrição: ") + Inscricao);
            EXPECT_TRUE(recusas.first().Motivo.startsWith(QStringLiteral("O carnê %1 foi alterado por outra estação").arg(carne)))
                << recusas.first().Motivo.toStdString();
            EXPECT_TRUE(recusas.first().Motivo.contains(c.Motivo)) << recusas.first().Motivo.toStdString();
        }
        EXPECT_DOUBLE_EQ(Parcela(0, QStringLiteral("VALOR")).toDouble(), c.Primeira);
        EXPECT_DOUBLE_EQ(Parcela(1, QStringLiteral("VALOR")).toDouble(), c.Segunda);
        EXPECT_TRUE(Parcela(0, QStringLiteral("VL_ORIGINAL")).isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, AtualizarAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstAtualizarAcordo
