// The agreement update window offscreen on both servers: the debts in
// agreement listed, the run over the current inscription only, and the
// right checked where the run starts.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "F_AtualizarAcordo.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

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
        const int codigo =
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

    std::unique_ptr<QTemporaryDir> FPasta;
    QList<TAcordoTeste> FAcordos;
    TDialogosTeste FDialogos;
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

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaAtualizarAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
