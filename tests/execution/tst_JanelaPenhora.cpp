// The seizure lot window offscreen: a number and year add the process with
// its sub-execution grouped under the number, with the group and grid
// footers; a saved lot appears in the lot list with the preview line of a
// suspended lot, its release flags written from the grid, its status
// dialog, its guide's refusal and its report.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "LeituraPdf.h"
#include "ParametrosKolt.h"
#include "Parametros.h"
#include "RelatorioLayout.h"
#include "frmDadosPenhora.h"
#include "frmGeraGuiaQuitacaoExec.h"
#include "frmPenhora.h"
#include "relPenhora.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class JanelaPenhora : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        CarregaParametrosModulo();
        ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("OCPENARR"), QStringLiteral("N"));
    }

    int Processo(const QString &numero, int sub, double valor, const QString &cnj = QString())
    {
        const int id = dados->Execucao(0, numero, 2023);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set PR_SUBEXECUCAO = :S, PROCESSO_CNJ = :CNJ where ID_EXECUCAO = :ID"),
                    {{QStringLiteral("S"), sub},
                     {QStringLiteral("CNJ"), cnj.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cnj)},
                     {QStringLiteral("ID"), id}});
        TDividaTeste d;
        d.Ano = QStringLiteral("2020");
        d.Ajuizamento = QStringLiteral("S");
        d.Execucao = id;
        dados->Divida(d, valor);
        return id;
    }
    int Contar(const QString &sql) { return ValorUnicoSQL(AliasPadrao, sql, {}).toInt(); }
    QString Imagem(const QString &nome)
    {
        return QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    }
    // A lot of the window's processes, saved through the window.
    void SalvarLote(TfrmPenhora &janela, const QString &processo)
    {
        janela.Novo();
        janela.edtProcesso->setText(processo);
        janela.Adicionar();
        janela.Salvar();
    }

    std::unique_ptr<TDadosTeste> dados = nullptr;
    TAcessosTeste acessos{{QString::fromLatin1(chaveGerenciaPenhora)}};
};

TEST_P(JanelaPenhora, ComposicaoAgrupadaComRodapes)
{
    Processo(QStringLiteral("1234"), 0, 1000);
    Processo(QStringLiteral("1234"), 1, 800);
    Processo(QStringLiteral("99"), 0, 300, QStringLiteral("12345671220238260001"));
    TDialogosTeste dialogos;

    TfrmPenhora janela;
    janela.Novo();
    janela.edtProcesso->setText(QStringLiteral("1234/2023"));
    janela.Adicionar();
    janela.edtProcesso->clear();
    janela.edtCnj->setText(QStringLiteral("12345671220238260001"));
    janela.Adicionar();
    ASSERT_EQ(janela.Processos.Quantidade(), 3);
    EXPECT_EQ(janela.grdProcessos->TextoRodape(QStringLiteral("VL_EXECUCAO")), QStringLiteral("Total R$ 2.100,00"));
    janela.grab().save(Imagem(QStringLiteral("janela_penhora")) + QStringLiteral(".png"));
    janela.edtCnj->clear();
    janela.edtProcesso->setText(QStringLiteral("1234/2023"));
    janela.Adicionar();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Processo de execução já adicionado."));

    // The footers and the requested value follow a removal.
    janela.Processos.Localizar(QStringLiteral("PROCESSO"), QStringLiteral("99/2023"));
    janela.Remover(0);
    EXPECT_EQ(janela.Processos.Quantidade(), 2);
    EXPECT_EQ(janela.grdProcessos->TextoRodape(QStringLiteral("VL_EXECUCAO")), QStringLiteral("Total R$ 1.800,00"));
    EXPECT_DOUBLE_EQ(janela.edtValor->value(), 1800);

    janela.Salvar();
    EXPECT_TRUE(janela.Composicao.Vazia());
    ASSERT_EQ(janela.Lotes.Quantidade(), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE")), 2);
}

// A suspended lot past its date shows the expired preview line, an open
// one none; the guide flag turned in the grid and the agreement flags set
// from their header box are written at once.
TEST_P(JanelaPenhora, PreviaELiberacoes)
{
    Processo(QStringLiteral("10"), 0, 100);
    Processo(QStringLiteral("10"), 1, 50);
    Processo(QStringLiteral("11"), 0, 70);
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    SalvarLote(janela, QStringLiteral("10/2023"));
    SalvarLote(janela, QStringLiteral("11/2023"));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set ST_PENHORA = 3, DT_ENCERRAMENTO = :FIM "
                                            "where ID_PENHORA = (select min(ID_PENHORA) from KOLT_PENHORA)"),
                {{QStringLiteral("FIM"), QDate(2020, 2, 3)}});
    janela.chkSuspensas->setChecked(true);
    ASSERT_EQ(janela.Lotes.Quantidade(), 2);
    EXPECT_EQ(janela.grdLotes->TextoPrevia(0), QString());
    EXPECT_EQ(janela.grdLotes->TextoPrevia(1), QStringLiteral("   Suspensão expirou em 03/02/2020"));

    // Unchecking every status keeps the last one.
    janela.chkAbertas->setChecked(false);
    janela.chkSuspensas->setChecked(false);
    EXPECT_TRUE(janela.chkSuspensas->isChecked());
    EXPECT_EQ(janela.Lotes.Quantidade(), 1);
    janela.chkAbertas->setChecked(true);

    janela.Lotes.IrPara(1);
    ASSERT_EQ(janela.Dividas.Quantidade(), 2);
    const int lote = janela.Lotes.Valor(QStringLiteral("ID_PENHORA")).toInt();
    const QModelIndex guia = janela.Dividas.index(0, janela.Dividas.IndiceCampo(QStringLiteral("LIBERAR_GUIA")));
    ASSERT_TRUE(janela.Dividas.setData(guia, 1, Qt::EditRole));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE where ID_PENHORA = %1 and LIBERAR_GUIA = 1")
                         .arg(lote)),
              1);
    EXPECT_EQ(janela.Dividas.Estado(), TEstadoDados::Navegacao);
    janela.chkAcordoTodas->click();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE where ID_PENHORA = %1 and LIBERAR_ACORDO = 1")
                         .arg(lote)),
              2);
    EXPECT_EQ(janela.Dividas.Valor(QStringLiteral("LIBERAR_ACORDO")).toInt(), 1);
    janela.resize(900, 600);
    janela.grab().save(Imagem(QStringLiteral("janela_penhora_lotes")) + QStringLiteral(".png"));

    // Without the account the guide is refused before anything is asked.
    janela.Lotes.IrPara(0);
    janela.GerarGuia();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Para gerar guia é necessário \ndefinir uma conta no parâmetro CNTGQPNH."));
}

// Closing asks its date (not before today) and value: an earlier date is
// refused in the dialog, today's with 0,01 closes the lot.
TEST_P(JanelaPenhora, EncerrarPelaJanelaDeDados)
{
    Processo(QStringLiteral("20"), 0, 100);
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    SalvarLote(janela, QStringLiteral("20/2023"));
    ASSERT_EQ(janela.Lotes.Quantidade(), 1);
    const QDate hoje = ServerNow().date();
    bool recusou = false;
    QTimer::singleShot(0, [&] {
        auto *dados = qobject_cast<TfrmDadosPenhora *>(QApplication::activeModalWidget());
        ASSERT_NE(dados, nullptr);
        EXPECT_EQ(dados->windowTitle(), QStringLiteral("Encerrar Penhora"));
        EXPECT_DOUBLE_EQ(dados->edtValor->value(), 0.01);
        dados->grab().save(Imagem(QStringLiteral("dados_penhora")) + QStringLiteral(".png"));
        MostrarDataNoCampo(dados->edtData, hoje.addDays(-1));
        dados->btnConfirmar->click();
        recusou = dados->isVisible() && !dialogos.mensagens.isEmpty();
        MostrarDataNoCampo(dados->edtData, hoje);
        dados->btnConfirmar->click();
    });
    janela.MudarStatus(penhoraEncerrada);
    EXPECT_TRUE(recusou);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where ST_PENHORA = 2 and VL_PENHORA = 0.01")), 1);
}

// "Registros listados" with open and suspended lots prints both kinds
// named in its title, each lot followed by its own debts only, the seized
// value only for a closed lot.
TEST_P(JanelaPenhora, RelatorioDosListados)
{
    const int a = Processo(QStringLiteral("30"), 0, 111.11);
    const int b = Processo(QStringLiteral("31"), 0, 222.22);
    Processo(QStringLiteral("32"), 0, 333.33);
    TDialogosTeste dialogos;
    TfrmPenhora janela;
    SalvarLote(janela, QStringLiteral("30/2023"));
    SalvarLote(janela, QStringLiteral("31/2023"));
    SalvarLote(janela, QStringLiteral("32/2023"));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set ST_PENHORA = 3, DT_ENCERRAMENTO = :FIM where ID_PENHORA in "
                                            "(select D.ID_PENHORA from KOLT_PENHORA_DETALHE D join KOLT_LDIVIDA L "
                                            "on L.D000 = D.ID_DIVIDA where L.ID_EXECUCAO = :B)"),
                {{QStringLiteral("FIM"), QDate(2030, 1, 1)}, {QStringLiteral("B"), b}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set ST_PENHORA = 2, VL_PENHORA = 987.65 where ID_PENHORA in "
                                            "(select D.ID_PENHORA from KOLT_PENHORA_DETALHE D join KOLT_LDIVIDA L "
                                            "on L.D000 = D.ID_DIVIDA where L.ID_EXECUCAO = :A)"),
                {{QStringLiteral("A"), a}});
    janela.chkSuspensas->setChecked(true);
    ASSERT_EQ(janela.Lotes.Quantidade(), 2);
    EXPECT_EQ(janela.TituloListados(), QStringLiteral("Penhoras / Arrestos Abertas / Suspensas"));

    TrelPenhora relatorio(janela.Filtro(), janela.TituloListados());
    const QString base = Imagem(QStringLiteral("relPenhora"));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Penhoras / Arrestos Abertas / Suspensas"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("111,11"))) << texto.toStdString();
    const qsizetype corpo = texto.indexOf(QStringLiteral("Número / Ano"));
    const qsizetype suspensa = texto.indexOf(QStringLiteral("Suspensa"), corpo);
    const qsizetype aberta = texto.indexOf(QStringLiteral("Aberta"), corpo);
    ASSERT_GE(suspensa, 0);
    ASSERT_GE(aberta, 0);
    // Newest first: the open lot (32) and its debt, then the suspended one.
    EXPECT_LT(aberta, texto.indexOf(QStringLiteral("333,33")));
    EXPECT_LT(texto.indexOf(QStringLiteral("333,33")), suspensa);
    EXPECT_GT(texto.indexOf(QStringLiteral("222,22")), suspensa);
    EXPECT_EQ(texto.count(QStringLiteral("R$ 333,33")), 2) << texto.toStdString();   // requested and in seizure

    // The closed lot alone prints its seized value.
    TFiltroLotesPenhora encerradas;
    encerradas.Status = {penhoraEncerrada};
    TrelPenhora fechado(encerradas, QStringLiteral("Encerradas"));
    fechado.Relatorio().SalvarPDF(base + QStringLiteral("_encerrada.pdf"));
    EXPECT_TRUE(TextoDoPdf(base + QStringLiteral("_encerrada.pdf")).contains(QStringLiteral("R$ 987,65")));
    EXPECT_FALSE(texto.contains(QStringLiteral("987,65")));
}

// The batch seizure asks its choices, seizes what it can and shows its
// log; cancelling the choices seizes nothing.
TEST_P(JanelaPenhora, PenhoraEmLoteComLog)
{
    Processo(QStringLiteral("50"), 0, 100, QStringLiteral("11111111111111111111"));
    TDialogosTeste dialogos;
    QTimer::singleShot(0, [] {
        auto *dados = qobject_cast<TfrmDadosPenhora *>(QApplication::activeModalWidget());
        ASSERT_NE(dados, nullptr);
        EXPECT_TRUE(dados->chkProjetar->isChecked());
        dados->cbxTipo->setCurrentIndex(1);
        dados->chkProjetar->setChecked(false);
        dados->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("dados_penhora_lote.png")));
        dados->btnConfirmar->click();
    });
    const QList<TItemPenhoraLote> itens{{QStringLiteral("11111111111111111111"), -1}, {QStringLiteral("999"), -1}};
    ASSERT_TRUE(TfrmPenhora::PenhorarProcesso(itens, nullptr));
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().titulo, QStringLiteral("Log de penhoras / arrestos em lote"));
    ASSERT_EQ(dialogos.alertas.first().linhas.size(), 2);
    EXPECT_EQ(dialogos.alertas.first().linhas.at(0).at(3).toString(),
              QStringLiteral("Penhora / arresto adicionado para o processo de execução."));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA where TP_PENHORA = 1")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PENHORA_PROJECAO")), 0);

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(TfrmPenhora::PenhorarProcesso(itens, nullptr));
    EXPECT_EQ(dialogos.alertas.size(), 1);
}

// The payoff guide window lists the inscription's processes with their
// open debts and sums; a past due date typed is put back to today; a debt
// of an open lot blocked for guides stops the guide and is listed.
TEST_P(JanelaPenhora, GuiaDeQuitacaoDosProcessos)
{
    TDividaTeste d;
    d.Ano = QStringLiteral("2020");
    d.Ajuizamento = QStringLiteral("S");
    d.Inscricao = QStringLiteral("0101");
    d.Execucao = Processo(QStringLiteral("40"), 0, 0);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LDIVIDA where ID_EXECUCAO = :E"), {{QStringLiteral("E"), d.Execucao}});
    const int bloqueada = dados->Divida(d, 400);
    dados->Divida(d, 100);
    d.Execucao = Processo(QStringLiteral("41"), 0, 0);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LDIVIDA where ID_EXECUCAO = :E"), {{QStringLiteral("E"), d.Execucao}});
    dados->Divida(d, 250);
    d.Inscricao = QStringLiteral("0202");
    d.Execucao = Processo(QStringLiteral("42"), 0, 999);
    const int lote = NovoIdPenhora();
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                                            "values (:ID, :ID, 2024, 0, 0)"),
                {{QStringLiteral("ID"), lote}});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO, LIBERAR_GUIA) "
                                            "values (:ID, :D, 0, 0)"),
                {{QStringLiteral("ID"), lote}, {QStringLiteral("D"), bloqueada}});
    TDialogosTeste dialogos;

    TfrmGeraGuiaQuitacaoExec janela;
    janela.Abrir(QStringLiteral("0101"));
    ASSERT_EQ(janela.Processos.Quantidade(), 2);
    EXPECT_EQ(janela.Selecionados().size(), 2);
    EXPECT_EQ(janela.Dividas.Quantidade(), 3);
    EXPECT_EQ(janela.grdProcessos->TextoRodape(QStringLiteral("VL_ATUALIZADO")), QStringLiteral("750,00"));
    EXPECT_EQ(janela.grdDividas->TextoRodape(QStringLiteral("D010")), QStringLiteral("750,00"));
    janela.grab().save(Imagem(QStringLiteral("guia_quitacao_exec")) + QStringLiteral(".png"));

    const QDate hoje = ServerNow().date();
    MostrarDataNoCampo(janela.edtVencimento, hoje.addDays(-2));
    janela.VencimentoDigitado();
    EXPECT_EQ(DataDoCampo(janela.edtVencimento), hoje);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("A Data não pode ser menor que %1.").arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));

    const int guias = Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS"));
    janela.Gerar();
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().titulo, QStringLiteral("Validação de Guia"));
    ASSERT_EQ(dialogos.alertas.first().linhas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().linhas.first().at(2).toInt(), bloqueada);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS")), guias);

    janela.grdProcessos->clearSelection();
    janela.Gerar();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Selecione um processo de execução para gerar a guia!"));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaPenhora, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
