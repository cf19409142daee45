// The agreement update window offscreen on both servers: the debts in
// agreement listed, the run over the current inscription only, the right
// checked where the run starts, and the run followed instalment by
// instalment on the "Debug" page.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepuradorFormula.h"
#include "DialogosEstritos.h"
#include "F_AtualizarAcordo.h"
#include "Frame_Layout.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

class JanelaAtualizarAcordo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        FPasta = std::make_unique<QTemporaryDir>();
        qputenv("KOLT_DATA", FPasta->path().toUtf8());
        // Only this test's formula: the set's own kind-3 formulas leave.
        ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_FORMULAS_DE_CALCULO set TIPO = 93 where MODULO = 'KOLT' and TIPO = 3"), {});
        const int codigo = FCodigo =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO"), {}).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                                   "ATIVO) values (:C, 'KOLT', 'Índice', 3, '', 'KOLT_LDivida', 1)"),
                    {{QStringLiteral("C"), codigo}});
        const int item =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"), {}).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:I, :C, 1, 'P_Valor_Parcela', 'I_Valor_Parcela + 1')"),
                    {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}});
        TDadosTeste dados(AliasPadrao);
        const int devedor = dados.Pessoa(QStringLiteral("Devedor"));
        for (const QString &inscricao : {QStringLiteral("0001"), QStringLiteral("0002")}) {
            TDividaTeste divida;
            divida.Ano = QStringLiteral("2019");
            divida.Inscricao = inscricao;
            divida.Devedor = devedor;
            const int d = dados.Inscrever(divida, {{100, 0, QDate(2019, 3, 10)}}).Divida;
            FAcordos.append(dados.Acordo({d}, {50.00, 50.00}, 2, 1, QDate(2025, 1, 10)));
            FDividas.append(d);
        }
    }
    void TearDown() override
    {
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        qunsetenv("KOLT_DATA");
        TesteBancoDividas::TearDown();
    }

    double Parcela(const TAcordoTeste &acordo)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select VALOR from KOLT_PARCELAS where REFERENCIAL = :R"),
                             {{QStringLiteral("R"), acordo.Parcelas.first()}})
            .toDouble();
    }

    // The fixture's formula gets that expression for its only line.
    void Expressao(const QString &expressao)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_FORMULA set EXPRESSAO = :E where CODIGO = :C"),
                    {{QStringLiteral("E"), expressao}, {QStringLiteral("C"), FCodigo}});
    }

    QList<double> Valores()
    {
        QList<double> valores;
        for (const TAcordoTeste &acordo : std::as_const(FAcordos))
            for (int parcela : acordo.Parcelas)
                valores.append(ValorUnicoSQL(AliasPadrao,
                                             QStringLiteral("select VALOR from KOLT_PARCELAS where REFERENCIAL = :R"),
                                             {{QStringLiteral("R"), parcela}})
                                   .toDouble());
        return valores;
    }

    int FCodigo = 0;
    QList<int> FDividas;
    std::unique_ptr<QTemporaryDir> FPasta;
    QList<TAcordoTeste> FAcordos;
    TDialogosEstritos FDialogos{false};
};

// "Individual" takes only the current debt's inscription; the end message
// counts the inscriptions processed.
TEST_P(JanelaAtualizarAcordo, IndividualSoAInscricaoAtual)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ATUAL")});
    TF_AtualizarAcordo janela;
    janela.show();
    ASSERT_NE(janela.Dividas(), nullptr);
    TConjuntoDados &dividas = *janela.Dividas();
    ASSERT_GE(dividas.Quantidade(), 2);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("F_AtualizarAcordo_pg.png")
                                                                     : QStringLiteral("F_AtualizarAcordo.png")));
    // The current debt: the one of the second agreement.
    bool achou = false;
    for (dividas.Primeiro(); !dividas.Fim(); dividas.Proximo())
        if (dividas.Valor(QStringLiteral("D019")).toString().trimmed() == u"0002") {
            achou = true;
            break;
        }
    ASSERT_TRUE(achou);
    janela.ckIndividual->setChecked(true);
    janela.btProcessar->click();
    EXPECT_DOUBLE_EQ(Parcela(FAcordos.at(1)), 51.0);
    EXPECT_DOUBLE_EQ(Parcela(FAcordos.at(0)), 50.0);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído para 1 registros - ")));
}

// A consult-only user may list but not rewrite the instalments.
TEST_P(JanelaAtualizarAcordo, ConsultaNaoProcessa)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_PESQ_ATUAL")});
    TF_AtualizarAcordo janela;
    janela.show();
    janela.btProcessar->click();
    EXPECT_DOUBLE_EQ(Parcela(FAcordos.at(0)), 50.0);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto,
              QStringLiteral("Usuário sem permissão para processar a atualização de acordos."));
}

// What the clerk does on each stepping pass, and what the run leaves: the
// instalments' values, the passes opened, and whether the last ones were
// still followed.
struct TCasoPasso {
    const char *Nome;
    const char *Botao;       // pressed on every pass; "&Linha" steps line by line
    QList<double> Valores;   // the four instalments afterwards
    int Passos;              // stepping passes opened
    bool AindaAcompanha;     // "Acompanhamento" still ticked at the end
    int Processos;           // inscriptions the end message counts
};

TEST_P(JanelaAtualizarAcordo, PassoAPasso)
{
    const QList<TCasoPasso> casos = {
        // Stepping past the last line closes the pass; the next instalment
        // opens its own.
        {"linha", "btLinha", {51, 51, 51, 51}, 4, true, 2},
        {"registro", "btRegistro", {51, 51, 51, 51}, 4, true, 2},
        // The rest of the run goes on without passes.
        {"continuar", "btContinuar", {51, 51, 51, 51}, 1, false, 2},
        // Cancelled in the middle of the first instalment: nothing written.
        {"cancelar", "btCancelarDebug", {50, 50, 50, 50}, 1, true, 0},
    };
    // Only this fixture's two agreements are listed.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D000 not in (:A, :B)"),
                {{QStringLiteral("A"), FDividas.at(0)}, {QStringLiteral("B"), FDividas.at(1)}});
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ATUAL")});
    for (const TCasoPasso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set VALOR = 50, VL_ORIGINAL = null"), {});
        FDialogos.mensagens.clear();
        TF_AtualizarAcordo janela;
        janela.show();
        janela.ckAcompanhamento->setChecked(true);
        auto *botao = janela.findChild<QPushButton *>(QString::fromLatin1(caso.Botao));
        ASSERT_NE(botao, nullptr);
        int passos = 0;
        QStringList resultados;
        bool fotografado = false;
        QTimer clerk;
        QObject::connect(&clerk, &QTimer::timeout, &janela, [&] {
            if (!janela.Depurador->Rodando())
                return;
            if (janela.Depurador->Resultados().Quantidade() == 0 && janela.Depurador->Controle() == 0 && janela.Depurador->Linhas().Quantidade() > 0
                && !janela.property("contado").toBool()) {
                ++passos;
                janela.setProperty("contado", true);
            }
            botao->click();
            if (janela.Depurador->Resultados().Quantidade() > 0) {
                TConjuntoDados &r = janela.Depurador->Resultados();
                r.Primeiro();
                resultados.append(r.Valor(QStringLiteral("Resultado")).toString() + QLatin1Char('=')
                                  + r.Valor(QStringLiteral("Valor")).toString());
                if (!fotografado) {
                    fotografado = true;
                    janela.grab().save(QDir(PastaImagensTeste()).filePath(
                        Postgres() ? QStringLiteral("F_AtualizarAcordo_debug_pg.png") : QStringLiteral("F_AtualizarAcordo_debug.png")));
                }
            }
            if (!janela.Depurador->Rodando())
                janela.setProperty("contado", false);
        });
        clerk.start(5);
        janela.btProcessar->click();
        clerk.stop();
        EXPECT_EQ(Valores(), caso.Valores);
        EXPECT_EQ(passos, caso.Passos);
        EXPECT_EQ(janela.ckAcompanhamento->isChecked(), caso.AindaAcompanha);
        EXPECT_FALSE(janela.Depurador->Rodando());
        EXPECT_EQ(janela.pcPaginas->currentWidget(), janela.tsCadastro);
        if (QLatin1String(caso.Botao) == QLatin1String("btLinha")) {
            ASSERT_FALSE(resultados.isEmpty());
            EXPECT_EQ(resultados.first(), QStringLiteral("P_VALOR_PARCELA=51"));
        }
        ASSERT_FALSE(FDialogos.mensagens.isEmpty());
        EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(
            QStringLiteral("Processo concluído para %1 registros - ").arg(caso.Processos)))
            << FDialogos.mensagens.last().texto.toStdString();
    }
}

// A line that fails while stepped ends the run with the line and its error:
// no success message, and the inscription under way keeps its values.
TEST_P(JanelaAtualizarAcordo, ErroNaLinhaPassoAPasso)
{
    // The second instalment divides by zero.
    Expressao(QStringLiteral("I_Valor_Parcela / (I_NPARCELA - 2)"));
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ATUAL")});
    TF_AtualizarAcordo janela;
    janela.show();
    janela.ckAcompanhamento->setChecked(true);
    QTimer clerk;
    QObject::connect(&clerk, &QTimer::timeout, &janela, [&] {
        if (janela.Depurador->Rodando())
            janela.Depurador->btLinha->click();
    });
    clerk.start(5);
    janela.btProcessar->click();
    clerk.stop();
    EXPECT_EQ(Valores(), (QList<double>{50, 50, 50, 50}));
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(
        QStringLiteral("Erro na Linha 'P_VALOR_PARCELA = I_Valor_Parcela / (I_NPARCELA - 2)'\nDivisão por zero")))
        << FDialogos.mensagens.last().texto.toStdString();
    for (const auto &m : std::as_const(FDialogos.mensagens))
        EXPECT_FALSE(m.texto.startsWith(QStringLiteral("Processo concluído")));
    EXPECT_FALSE(janela.Depurador->Rodando());
}

// "&Modelos" lists the layouts of the agreement update over the debts.
TEST_P(JanelaAtualizarAcordo, ModelosSobreAsDividas)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ATUAL")});
    TF_AtualizarAcordo janela;
    janela.show();
    janela.pcPaginas->setCurrentWidget(janela.tsModelos);
    EXPECT_EQ(janela.Frame_Layout1->TipoRelatorio(), 4);
    EXPECT_EQ(janela.Frame_Layout1->TB_Dados(), janela.Dividas());
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaAtualizarAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
