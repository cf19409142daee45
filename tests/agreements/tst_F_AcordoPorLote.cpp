// The batch agreement window offscreen on both servers: the debt mode over
// the canonical set and a debt of its own, pictured to the test pictures
// folder; a user without the right is refused before anything is written.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "F_AcordoPorLote.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

class JanelaAcordoPorLote : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        FData = Info.Data;
        Info.Data = ServerNow().date();
        FPasta = std::make_unique<QTemporaryDir>();
        qputenv("KOLT_DATA", FPasta->path().toUtf8());
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        // The debts are updated by a formula that adds nothing.
        const int formula =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO"), {}).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                                   "ATIVO) values (:C, 'KOLT', 'Zero', 2, '', 'KOLT_LDivida', 1)"),
                    {{QStringLiteral("C"), formula}});
        int ordem = 0;
        for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU",
                                  "P_HONORARIOS"}) {
            const int item =
                ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"), {}).toInt();
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                       "values (:I, :C, :O, :R, '0')"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("C"), formula}, {QStringLiteral("O"), ++ordem},
                         {QStringLiteral("R"), QString::fromLatin1(saida)}});
        }
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'FORMEXEC'"), {});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                   "values ('KOLT', 'FORMEXEC', '', 'C', :V, 255)"),
                    {{QStringLiteral("V"), QString::number(formula)}});
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = QStringLiteral("9300");
        divida.Devedor = dados.Pessoa(QStringLiteral("Contribuinte do Lote"));
        FDivida = dados.Inscrever(divida, {{240, 0, QDate(2019, 3, 10)}}).Divida;
    }
    void TearDown() override
    {
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        Info.Data = FData;
        qunsetenv("KOLT_DATA");
        TesteBancoDividas::TearDown();
    }

    // Lists only the debt of this test.
    void SoADivida(TF_AcordoPorLote &janela)
    {
        janela.rbDivida->click();
        janela.OpcoesDivida.DataInicial = QDate(2026, 3, 2);
        janela.PerguntarParcelas = [](TOpcoesAcordoLote &opcoes) {
            opcoes.MaxParcelas = 3;
            opcoes.ValorMinimo = 0;
            opcoes.Vencimentos = TAcordoPorLote::VencimentosParcelas(opcoes.DataInicial, 3);
            return true;
        };
    }

    QVariant D012() { return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), FDivida}}); }

    QDate FData;
    std::unique_ptr<QTemporaryDir> FPasta;
    int FDivida = 0;
    TDialogosTeste FDialogos;
};

TEST_P(JanelaAcordoPorLote, ModoDividaAtiva)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ACOLT")});
    TF_AcordoPorLote janela;
    janela.show();
    EXPECT_FALSE(janela.BT_Acordo->isEnabled());
    SoADivida(janela);
    const QList<int> listadas = janela.DividasListadas();
    EXPECT_TRUE(listadas.contains(FDivida));
    EXPECT_TRUE(janela.BT_Acordo->isEnabled());
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("F_AcordoPorLote_pg.png")
                                                                     : QStringLiteral("F_AcordoPorLote.png")));

    // The canonical set's open debts are listed with it; none is blocked,
    // so each gets its carnê.
    janela.BT_Acordo->click();
    EXPECT_TRUE(FDialogos.alertas.isEmpty());
    EXPECT_GT(D012().toInt(), 0);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Fim de processamento"));
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Acordos feitos: %1.").arg(listadas.size()));
    EXPECT_FALSE(janela.BT_Acordo->isEnabled());
    janela.pcLog->grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("F_AcordoPorLote_log_pg.png")
                                                                            : QStringLiteral("F_AcordoPorLote_log.png")));
}

TEST_P(JanelaAcordoPorLote, SemDireitoNadaGrava)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_PESQ_CADIV")});
    TF_AcordoPorLote janela;
    janela.show();
    SoADivida(janela);
    janela.BT_Acordo->click();
    EXPECT_TRUE(D012().isNull() || D012().toInt() == 0);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Usuário sem permissão para gerar acordos em lote."));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaAcordoPorLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
