/*
 * Drives two Qt windows by filling their widgets and clicking their buttons: the one that asks for
 * a user report's parameters and the editor of the lines that define them. Those lines link both
 * halves, each a "UserParN=" followed by fields split by semicolons. The first window opens inside
 * ProcessaParametros, so its test queues a handler with QuandoAbrir beforehand and then reads the
 * values from the table. The editor is built directly, with TDialogosTeste recording its messages
 * and supplying queued answers.
 */
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "F_EditParam.h"
#include "F_Imprime_Rel_Gerado_Parametros.h"
#include "JanelasImpressaoQt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ParametrosUsuario.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

void SalvarImagem(QWidget &janela, const QString &nome)
{
    janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
}

} // namespace

// Info is shared global state, so SetUp copies it before changing the date and TearDown puts it
// back before the base class closes down. The factory registration is undone there too, so neither
// reaches the next test.
class JanelaParametrosRelatorio : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        // A fixed day, because the date parameter below has no default and is expected to start at
        // Info.Data.
        Info.Data = QDate(2026, 3, 15);
        TFabrica<IJanelasImpressao>::Registrar([] { return std::make_unique<TJanelasImpressaoQt>(); });
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }
    TInfo FInfo;
};

TEST_P(JanelaParametrosRelatorio, OValorDigitadoChegaNaTabela)
{
    // The fields are name, description, variable, type, size, decimals, default and, last, a flag
    // whose "N" hides the row. So UserPar4 is a number of size 10 with 2 decimals that starts at
    // 12,5.
    const QStringList parametros{
        QStringLiteral("UserPar1=Assinante;Nome de quem assina a certidão;;C;40;0;Maria"),
        QStringLiteral("UserPar2=Referencia;Data de referência;;D;10"),
        QStringLiteral("UserPar3=Urgente;Urgente?;;L;1;0;N"),
        QStringLiteral("UserPar4=Valor;Valor da taxa;;N;10;2;12,5"),
        QStringLiteral("UserPar5=Oculto;Não aparece;;C;10;0;x;;N"),
    };
    // The checks in the handler run only if the window opens; this flag makes the test fail when
    // it never does.
    bool viuDialogo = false;
    QuandoAbrir<TF_Imprime_Rel_Gerado_Parametros>([&viuDialogo](TF_Imprime_Rel_Gerado_Parametros *janela) {
        viuDialogo = true;
        QTableWidget *grade = janela->vtgParametros;
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Parâmetros do Relatório do Usuário"));
        EXPECT_EQ(grade->verticalHeaderItem(0)->text(), QStringLiteral("Nome de quem assina a certidão"));
        EXPECT_EQ(grade->verticalHeaderItem(0)->toolTip(), QStringLiteral("Assinante"));
        EXPECT_EQ(grade->verticalHeader()->width(), 290);
        // Hidden from the user, yet its default "x" must still reach the table, as checked after
        // the run.
        EXPECT_TRUE(grade->isRowHidden(4));
        // The type decides the cell's editor: D a QDateEdit, N a QDoubleSpinBox, C a QLineEdit, L
        // a QCheckBox. A cast to another class gives null.
        EXPECT_EQ(qobject_cast<QDateEdit *>(grade->cellWidget(1, 0))->date(), QDate(2026, 3, 15));
        EXPECT_EQ(qobject_cast<QDoubleSpinBox *>(grade->cellWidget(3, 0))->decimals(), 2);
        qobject_cast<QLineEdit *>(grade->cellWidget(0, 0))->setText(QStringLiteral("José"));
        qobject_cast<QCheckBox *>(grade->cellWidget(2, 0))->setChecked(true);
        SalvarImagem(*janela, QStringLiteral("parametros_relatorio"));
        // Comes last: accepting the window lets ProcessaParametros go on and return.
        janela->BT_Ok->click();
    });
    TConjuntoDados tabela(QStringLiteral("Tb_ParamUser"));
    ASSERT_TRUE(ProcessaParametros(parametros, tabela, false));
    EXPECT_TRUE(viuDialogo);
    EXPECT_EQ(tabela.Valor(QStringLiteral("Assinante")).toString(), QStringLiteral("José"));
    EXPECT_EQ(tabela.Valor(QStringLiteral("Referencia")).toDateTime().date(), QDate(2026, 3, 15));
    EXPECT_EQ(tabela.Valor(QStringLiteral("Urgente")).toString(), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(tabela.Valor(QStringLiteral("Valor")).toDouble(), 12.5);
    EXPECT_EQ(tabela.Valor(QStringLiteral("Oculto")).toString(), QStringLiteral("x"));

    // The same table still holds the first run's fields, so this also shows that a cancel clears
    // them.
    QuandoAbrir<TF_Imprime_Rel_Gerado_Parametros>([](TF_Imprime_Rel_Gerado_Parametros *janela) {
        janela->BT_Cancelar->click();
    });
    EXPECT_FALSE(ProcessaParametros(parametros, tabela, false));
    EXPECT_TRUE(tabela.Campos().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaParametrosRelatorio, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

// ---- The parameter editor

TEST(JanelaEditParam, NovoSalvarEValidar)
{
    TDialogosTeste dialogos;
    TF_EditParam janela({{QString(), QStringLiteral("<Sem Variável>")}, {QStringLiteral("E_TAXA"), QStringLiteral("Taxa")}});
    // The numbers skip from 1 to 5 on purpose: the new parameter must become UserPar6, not
    // UserPar3 as a count of the rows would give.
    janela.Carregar({QStringLiteral("UserPar1=Dt;Data;;D;10;0;"), QStringLiteral("UserPar5=Vl;Valor;e_taxa;N;8;2;")});
    janela.show();
    EXPECT_TRUE(janela.BT_Fechar->isVisible());
    EXPECT_FALSE(janela.BT_Salvar->isVisible());
    EXPECT_FALSE(janela.edNome->isEnabled());
    janela.lstParametros->setCurrentRow(1);
    EXPECT_EQ(janela.cbVariavel->currentText(), QStringLiteral("Taxa")) << "variables compare without regard to case";
    SalvarImagem(janela, QStringLiteral("editor_parametros"));

    janela.BT_NovoClick();
    EXPECT_EQ(janela.lstParametros->item(2)->text(), QStringLiteral("UserPar6"));
    EXPECT_TRUE(janela.BT_Salvar->isVisible());
    EXPECT_FALSE(janela.BT_Fechar->isVisible());
    EXPECT_FALSE(janela.BT_Novo->isEnabled());
    EXPECT_FALSE(janela.lstParametros->isEnabled());

    // Every failing rule in one box.
    janela.cbTipo->setCurrentIndex(janela.cbTipo->findData(QStringLiteral("M")));
    // Name, description, size and decimals are all still empty, so four rules fail at once and the
    // row stays in edit.
    janela.BT_Salvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Validar"));
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Tamanho é obrigatório.\nDecimais é obrigatório.\nNome é obrigatório.\nDescrição é obrigatória."));
    EXPECT_TRUE(janela.Editando());

    // "C" starts at size 30.
    janela.cbTipo->setCurrentIndex(janela.cbTipo->findData(QStringLiteral("C")));
    EXPECT_EQ(janela.edTamanho->text(), QStringLiteral("30"));
    janela.edNome->setText(QStringLiteral("Obs"));
    janela.edDescricao->setText(QStringLiteral("Observação"));
    janela.edPadraoTexto->setText(QStringLiteral("nada"));
    janela.BT_Salvar->click();
    EXPECT_FALSE(janela.Editando());
    // Untouched lines come back exactly as loaded, "e_taxa" in lower case included; the new text
    // parameter leaves its decimals empty.
    EXPECT_EQ(janela.Resultado(),
              (QStringList{QStringLiteral("UserPar1=Dt;Data;;D;10;0;"), QStringLiteral("UserPar5=Vl;Valor;e_taxa;N;8;2;"),
                           QStringLiteral("UserPar6=Obs;Observação;;C;30;;nada")}));

    // Removing asks first.
    dialogos.respostas.enqueue(true);
    janela.lstParametros->setCurrentRow(0);
    janela.BT_Excluir->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja realmente excluir o parâmetro Dt?"));
    EXPECT_EQ(janela.Resultado().size(), 2);
}

// A row typed and not saved is asked about before the editor closes:
// "Cancelar" keeps it in edit, "Não" drops it and closes.
TEST(JanelaEditParam, FecharComLinhaDigitadaPergunta)
{
    TDialogosTeste dialogos;
    TF_EditParam janela({{QString(), QStringLiteral("<Sem Variável>")}});
    janela.Carregar({QStringLiteral("UserPar1=Dt;Data;;D;10;0;")});
    janela.show();
    janela.lstParametros->setCurrentRow(0);
    janela.BT_EditarClick();
    janela.edDescricao->setText(QStringLiteral("Outra"));
    // Queued before close(), which asks its question before it returns.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    janela.close();
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
              QStringLiteral("Existem alterações não salvas em Editor de Parâmetros. Deseja salvá-las?"));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.Editando());
    EXPECT_EQ(janela.edDescricao->text(), QStringLiteral("Outra"));
    dialogos.botoes.enqueue(IDialogos::mrNao);
    janela.close();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(janela.Editando());
    // The typed "Outra" is gone and the loaded description "Data" is back.
    EXPECT_EQ(janela.Resultado(), QStringList{QStringLiteral("UserPar1=Dt;Data;;D;10;0;")});
}
