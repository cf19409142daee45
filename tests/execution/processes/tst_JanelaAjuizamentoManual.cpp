// The manual filing dialog over three processes: all selected, the checks
// of "OK" shown, and the processes filed as sub-executions of an existing
// number.

#include "frmAjuizamentoManual.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Before each case the database holds execution 900, already numbered 100/2020 with sub-execution
// 2, and executions 901 to 903 that have no process number yet. The test files the three under the
// existing number, so its expected results depend directly on these rows.
class JanelaAjuizamentoManual : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        // Court and attorney go in before the row that joins them, and lot 10 before the execution
        // that names it, so each row refers only to rows already present.
        for (const char *sql :
             {"insert into KOLT_VARAS (ID_VARA, NR_VARA, ST_VARA) values (1, 3, 1)",
              "insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME) values (7, 'Ana Souza')",
              "insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR, ID_VARA, ST_PROCURADOR_VARA) values (7, 1, 1)",
              "insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, STATUS, DESCRICAO, TIPO_EXECUCAO) "
              "values (10, 'KOLT', 1, 1, 'Lote', '0')",
              "insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_LOTE, ID_MESTRE, PR_EXECUCAO, PR_EXECUCAO_ANO, "
              "ID_VARA, PR_SUBEXECUCAO) values (900, 0, 10, 900, '100', 2020, 1, 2)"})
            ExecutarSQL(AliasPadrao, QLatin1String(sql), {});
        // Each pass creates an execution that is its own master and then one debt for it, with
        // D000 ten times the id: 901 gets debt 9010.
        for (const int id : {901, 902, 903}) {
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_LOTE, ID_MESTRE, PT_FORUM, "
                                       "PT_FORUM_ANO, VL_AJUIZADO) values (%1, 2, 10, %1, %1, 2015, 100.5)")
                            .arg(id),
                        {});
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D016, D019, D029, ID_EXECUCAO) "
                                       "values (%1, 'IPTU', 10, 'P', '01.02.003', 2, %2)")
                            .arg(id * 10)
                            .arg(id),
                        {});
        }
    }

    // The scripted dialogs belong to the fixture, so they exist before the window under test and
    // outlive it.
    TDialogosTeste FDialogos;
};

TEST_P(JanelaAjuizamentoManual, ConfereEAjuizaComoSubExecucoes)
{
    TfrmAjuizamentoManual dialogo({901, 902, 903});
    dialogo.resize(700, 560);
    dialogo.show();
    EXPECT_EQ(dialogo.Selecionados(), (QList<int>{901, 902, 903}));
    // The footer adds the three amounts of 100.5 and shows 301,50 with the decimal comma.
    EXPECT_EQ(dialogo.grProcessos->TextoRodape(QStringLiteral("VL_AJUIZADO")), QStringLiteral("301,50"));

    // Without a number the dialog stays open with the check's message.
    EXPECT_FALSE(dialogo.Confirmar());
    // This must be fatal, because last() on an empty list is not valid.
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto,
              QStringLiteral("Valor inválido ou em branco para o campo Número do Processo"));

    // Number 100, year 2020 and the only seeded court match execution 900, which is what makes
    // Confirmar ask its question.
    dialogo.edProcesso->setText(QStringLiteral("100"));
    dialogo.spAno->setValue(2020);
    dialogo.cbVara->setCurrentIndex(0);
    EXPECT_EQ(dialogo.cbProcurador->currentText(), QStringLiteral("Ana Souza"));
    Capturar(dialogo, QStringLiteral("ajuizamento_manual"));
    // The answer is queued first because the question is asked and answered inside Confirmar.
    FDialogos.respostas.enqueue(true);
    ASSERT_TRUE(dialogo.Confirmar());
    EXPECT_TRUE(dialogo.SubExecucao());
    ASSERT_FALSE(FDialogos.perguntas.isEmpty());
    EXPECT_TRUE(FDialogos.perguntas.last().startsWith(QStringLiteral("Processo 100/2020 já existente")));

    QList<int> processos = dialogo.Selecionados();
    TDadosAjuizamento dados = dialogo.Dados();
    EXPECT_TRUE(dados.NumeroFederal.isEmpty());
    EXPECT_EQ(TAjuizamentoManual::AjuizaProcessoLote(processos, dados, true, nullptr), QStringLiteral("."));
    // Execution 900 already holds sub-execution 2, so the three filed processes take 3, 4 and 5.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(PR_SUBEXECUCAO) from KOLT_EXECUCAO"), {}).toInt(), 5);
}

// ServidoresDeTeste supplies the parameter values, so the case runs once for each server it
// returns.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaAjuizamentoManual, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
