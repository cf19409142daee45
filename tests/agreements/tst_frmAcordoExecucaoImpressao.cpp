/*
 * Drives the execution agreement window from a prepared database to its printed output and reads
 * back what came out. The fixture files one process with two debts and walks a window to its
 * instalment page, and each test then works through that window's print menu. Printed pages go
 * through a registered factory to a scripted preview that saves a PDF and extracts its text, while
 * other checks read the data sets behind the report directly. Parameters and extra rows are
 * written before the window that should see them is opened. Global state changed in the setup is
 * put back in the teardown.
 */
#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "LeituraPdf.h"
#include "MenuPrevisaoExecucao.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "dmValoresExecucao.h"
#include "frmAcordoExecucao.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

// The execution agreement's print menu offscreen on both servers: the
// entries RELACEXE allows, the fixed models over the agreement's debts and
// costs, the base line BASEGARE hides, the fee values rounded from the
// unrounded ones, and the audit line of a layout print.

namespace tstFrmAcordoExecucaoImpressao {

// The preview, scripted: keeps the last PDF's text.
class TPreviaExecucao : public IJanelasImpressao
{
public:
    // Must be set before the first print: Visualizar writes the PDF to this path and reads the
    // text back from the same file, so each print replaces the text of the one before.
    QString Arquivo;
    QString Texto;
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        paginas.SalvarPDF(Arquivo);
        Texto = TextoDoPdf(Arquivo);
        return false;
    }
};

class ImpressaoAcordoExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        // The base setup comes first because the steps below already run SQL on AliasPadrao;
        // TearDown mirrors this by calling the base last.
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info outlives a single test, so its date is kept here and restored in TearDown. In
        // between, the date is the database server's own day.
        FData = Info.Data;
        Info.Data = ServerNow().date();
        FPasta = std::make_unique<QTemporaryDir>();
        // The variable belongs to the whole process, so TearDown unsets it. The folder itself
        // lasts until the fixture object is destroyed, after that.
        qputenv("KOLT_DATA", FPasta->path().toUtf8());
        RegistrarDepositoJudicial();
        RegistrarValoresExecucao();
        // RELACEXE and BASEGARE are not in this list: the tests that depend on them set them
        // before opening their window.
        for (const auto &[codigo, valor] :
             {std::pair{"NPARC_EE", "12"}, std::pair{"DTPRIPAR", "S"}, std::pair{"PRVMMSSE", "S"},
              std::pair{"ATUA_DAT", "1"}, std::pair{"FORMINFO", "1"}, std::pair{"ACORDO", "1"},
              std::pair{"PRACOIND", "S"}, std::pair{"BLACREPR", "0"}, std::pair{"MinAcord", "1"},
              std::pair{"MinParc", "0"}})
            Parametro(QString::fromLatin1(codigo), QString::fromLatin1(valor));
        TDadosTeste dados(AliasPadrao);
        FDevedor = dados.Pessoa(QStringLiteral("Executado Impresso"));
        FProcesso = dados.Execucao(0, QStringLiteral("0004321-10"), 2024);
        // A fee fraction that leaves fractions of a cent.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO, FRACAO_HONO = 0.37 "
                                   "where ID_EXECUCAO = :E"),
                    {{QStringLiteral("E"), FProcesso}});
        // The two amounts add up to 333.33 + 123.47 = 456.80, the total that Modelos looks for in
        // the printed text and ProcessosDoLayout in VL_INICIAL. Changing one here means changing
        // both checks.
        for (const double valor : {333.33, 123.47}) {
            TDividaTeste divida;
            divida.Ano = QStringLiteral("2021");
            divida.Inscricao = QStringLiteral("8301");
            divida.Devedor = FDevedor;
            divida.Ajuizamento = QStringLiteral("S");
            divida.Execucao = FProcesso;
            dados.Inscrever(divida, {{valor, 0, QDate(2021, 3, 10)}});
        }
    }
    void TearDown() override
    {
        // One call may not be enough, since several users of the calculation can be counted at
        // this point; the loop goes on until the count is zero, so that none is carried into the
        // next test.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        Info.Data = FData;
        qunsetenv("KOLT_DATA");
        TFabrica<IJanelasImpressao>::Remover();
        TFabrica<IDepositoJudicial>::Remover();
        TFabrica<IValoresExecucao>::Remover();
        TesteBancoDividas::TearDown();
    }

    // Deletes before inserting, so a code that already has rows ends with exactly one, holding the
    // new value. A test can therefore call it again for the same code without leaving duplicates.
    static void Parametro(const QString &codigo, const QString &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                   "values ('KOLT', :P, '', 'C', :V, 255)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // The window on its instalment page with the process chosen.
    std::unique_ptr<TfrmAcordoExecucao> NaPaginaDeParcelas()
    {
        // Inscription, debtor and process have to match what SetUp stored, or the window would
        // have no debts to work on.
        TAcordoExecucao::TAbertura a;
        a.Inscricao = QStringLiteral("8301");
        a.Devedor = FDevedor;
        a.Modulo = QStringLiteral("IPTU");
        a.IdExecucao = FProcesso;
        auto janela = std::make_unique<TfrmAcordoExecucao>(nullptr, std::make_unique<TAcordoExecucao>(a));
        janela->show();
        // Lets the events queued by show() run before the grid's model is asked for its first row.
        QApplication::processEvents();
        // The row is selected through the selection model, as no mouse is involved, and it has to
        // be selected before Ok() is called. SetUp files a single process, so row 0 is the one
        // wanted.
        janela->grdExecucao->selectionModel()->select(janela->grdExecucao->model()->index(0, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        janela->Ok();
        janela->OkDespesas();
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in
        // functions returning void. On failure the caller still receives the window.
        EXPECT_EQ(janela->Pagina(), 2);
        return janela;
    }

    QDate FData;
    int FDevedor = 0;
    int FProcesso = 0;
    std::unique_ptr<QTemporaryDir> FPasta;
    // As members these exist before SetUp runs and outlast the windows, which the tests hold as
    // local variables.
    TDialogosEstritos FDialogos{false};
    TAcessosTeste FAcessos;
};

// RELACEXE holding 14 offers Modelo 6 alone.
TEST_P(ImpressaoAcordoExecucao, EntradasPermitidas)
{
    Parametro(QStringLiteral("RELACEXE"), QStringLiteral("14"));
    auto janela = NaPaginaDeParcelas();
    QStringList habilitadas;
    for (QAction *entrada : janela->MenuImpressao->pmImprimir->actions()) {
        if (entrada->isEnabled())
            habilitadas << entrada->text();
    }
    EXPECT_EQ(habilitadas, QStringList{QStringLiteral("Modelo 6 (Todas as Opções + Honorários)")});
    // Eight entries in all with one enabled means that the other seven stay in the menu, disabled
    // and not removed.
    EXPECT_EQ(janela->MenuImpressao->pmImprimir->actions().size(), 8);
}

// Model 1 over the agreement's debts: the header, the process, the fee
// columns (rounded from the unrounded values) and the base line, which
// BASEGARE "N" leaves empty; the client's copy hides the debt amounts.
TEST_P(ImpressaoAcordoExecucao, Modelos)
{
    TPreviaExecucao previa;
    // The name differs by server, so the run on one does not overwrite the PDF and picture of the
    // other.
    const QString base = QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("previsao_execucao_pg")
                                                                       : QStringLiteral("previsao_execucao_fb"));
    previa.Arquivo = base + QStringLiteral(".pdf");
    // Each request gets a new wrapper around the same previa, which is how the test can read a
    // print started inside the menu. The lambda holds a reference to a local variable, so the
    // registration must not be used once the test body ends; TearDown removes it.
    TFabrica<IJanelasImpressao>::Registrar([&previa] { return std::make_unique<TJanelasImpressaoDe>(previa); });
    auto janela = NaPaginaDeParcelas();
    janela->edNomeResponsavel->setText(QStringLiteral("Quem Responde"));
    janela->MenuImpressao->Modelo1->trigger();
    EXPECT_TRUE(FDialogos.mensagens.isEmpty()) << FDialogos.mensagens.value(0).texto.toStdString();
    for (const char *trecho : {"Previsão do Acordo", "Inscrição: 8301", "Executado Impresso", "Quem Responde",
                               "0004321-10/2024", "Total base para GARE, GRU e Honorários:**", "456,80",
                               "Primeira Parcela", "Valor da Última Parcela", "Devidos"})
        EXPECT_TRUE(previa.Texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << previa.Texto.toStdString();

    // Paid at once the agreement costs what it costs in instalments: no
    // separate total at sight.
    EXPECT_FALSE(previa.Texto.contains(QStringLiteral("Valor Total à Vista")));

    // The print's data set is still filled after the trigger returns, so the values behind the PDF
    // can be compared without parsing its text.
    TImpressaoPrevisaoExecucao &impressao = janela->MenuImpressao->Impressao();
    TConjuntoDados &dividas = impressao.quImpressao();
    ASSERT_EQ(dividas.Quantidade(), 2);
    for (int linha = 0; linha < 2; ++linha) {
        // Valor() reads the current row, so the position has to be moved before each group of
        // reads.
        dividas.IrPara(linha);
        const double puro = dividas.Valor(QStringLiteral("VALORDEVIDOHONOPURO")).toDouble();
        // Keeps the next check meaningful: if the raw fee were already whole cents, the comparison
        // would pass whether or not any rounding took place.
        EXPECT_NE(puro, RoundDec(puro, 2));
        EXPECT_DOUBLE_EQ(dividas.Valor(QStringLiteral("VALORDEVIDOHONO")).toDouble(), RoundDec(puro, 2));
        EXPECT_DOUBLE_EQ(dividas.Valor(QStringLiteral("VALORPAGOHONO")).toDouble(),
                         RoundDec(dividas.Valor(QStringLiteral("VALORPAGOHONOPURO")).toDouble(), 2));
    }
    {
        // Draws the first page to a picture for viewing; nothing is asserted on it. The block
        // drops relatorio before the next model is printed.
        auto relatorio = impressao.CriarModelo(TModeloPrevisaoExecucao::Modelo1);
        relatorio->Relatorio().Imagens(100).first().save(base + QStringLiteral("_modelo1.png"));
    }

    janela->MenuImpressao->Modelo2PreSelecionado->trigger();
    EXPECT_TRUE(previa.Texto.contains(QStringLiteral("Valor Total Parcelado")));
    EXPECT_FALSE(previa.Texto.contains(QStringLiteral("Valor Inicial (R$)")));
    EXPECT_FALSE(previa.Texto.contains(QStringLiteral("Valor Total à Vista")));

    // A second window is opened after the change, so that the parameter is in place before its
    // print menu is built.
    Parametro(QStringLiteral("BASEGARE"), QStringLiteral("N"));
    auto outra = NaPaginaDeParcelas();
    outra->MenuImpressao->Modelo3->trigger();
    EXPECT_FALSE(previa.Texto.contains(QStringLiteral("Total base para GARE"))) << previa.Texto.toStdString();
    // An empty text would also pass the absence check above; finding this heading shows that
    // Modelo 3 really was printed.
    EXPECT_TRUE(previa.Texto.contains(QStringLiteral("Parcela(s) do Débito Principal")));
}

// A layout printed is audited with its description, read with the module
// bound as a value.
TEST_P(ImpressaoAcordoExecucao, AuditoriaDoLayout)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO) "
                               "values (9013, 'KOLT', 13, 'Previsão do Cliente')"),
                {});
    auto janela = NaPaginaDeParcelas();
    janela->MenuImpressao->Impressao().AuditarLayout(9013);
    // The row with the highest REFERENCIAL is taken as the latest audit entry, so nothing else may
    // write to the audit between the call and this query.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao,
                            QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where REFERENCIAL = "
                                           "(select max(REFERENCIAL) from UVE_AUDITORIA)"),
                            {})
                  .toString(),
              QStringLiteral("Imprimiu relatório de previsão de acordo de código [9013] - [Previsão do Cliente]"));
    // The layout's data sets are made again for each print: a second print
    // shows the current title.
    TImpressaoPrevisaoExecucao &impressao = janela->MenuImpressao->Impressao();
    for (const QString &formula : {QStringLiteral("Primeira Fórmula"), QStringLiteral("Segunda Fórmula")}) {
        // The formula is set before DadosLayout() because the title is filled in while the data
        // sets are made.
        impressao.Formula = formula;
        const QList<TConjuntoDados *> dados = impressao.DadosLayout();
        QStringList nomes;
        // Declared inside the loop, so a data set found in the first round cannot satisfy the
        // check in the second.
        TConjuntoDados *diversos = nullptr;
        for (TConjuntoDados *d : dados) {
            nomes << d->objectName();
            if (d->objectName() == QLatin1String("tbm_DadosDiversos"))
                diversos = d;
        }
        ASSERT_NE(diversos, nullptr) << nomes.join(u',').toStdString();
        EXPECT_EQ(nomes.last(), QStringLiteral("TBM_ImpressaoRelHono"));
        diversos->Primeiro();
        EXPECT_TRUE(diversos->Valor(QStringLiteral("TITULO")).toString().contains(formula));
    }
}

// The users' layouts get the processes with their totals after the titles
// and before the debts: the filed debts summed, the amendments not
// reversed (kind 0 adding, the others taking off) and the texts joined
// with their years.
TEST_P(ImpressaoAcordoExecucao, ProcessosDoLayout)
{
    const QList<int> dividas = InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :E order by D000"),
                                           {{QStringLiteral("E"), FProcesso}});
    ASSERT_EQ(dividas.size(), 2);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = 77, PT_FORUM_ANO = 2023 where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), FProcesso}});
    int chave = 9100;
    // All three go to the first debt, with keys 9101 to 9103. The result is 20 - 5 = 15: the
    // reversed 100 is left out, and counting it would give 115.
    for (const auto &[tipo, estorno, valor] : {std::tuple{0, "N", 20.0}, std::tuple{1, "N", 5.0}, std::tuple{0, "S", 100.0}})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DETALHE_ADITAMENTOS (ID_ADITAMENTO, REF_LDIVIDA, TIPO_LANCAMENTO, ESTORNO, VALOR) "
                                   "values (:ID, :D, :T, :S, :V)"),
                    {{QStringLiteral("ID"), ++chave}, {QStringLiteral("D"), dividas[0]}, {QStringLiteral("T"), tipo},
                     {QStringLiteral("S"), QString::fromLatin1(estorno)}, {QStringLiteral("V"), valor}});

    auto janela = NaPaginaDeParcelas();
    const QList<TConjuntoDados *> dados = janela->MenuImpressao->Impressao().DadosLayout();
    QStringList nomes;
    for (TConjuntoDados *d : dados)
        nomes << d->objectName();
    const qsizetype posicao = nomes.indexOf(QStringLiteral("Qu_ExecucaoImp"));
    // indexOf gives -1 when the name is absent, and 0 would leave nothing before it; requiring
    // more than 0 covers both and makes posicao - 1 a valid index.
    ASSERT_GT(posicao, 0) << nomes.join(u',').toStdString();
    EXPECT_EQ(nomes.at(posicao - 1), QStringLiteral("tbm_DadosDiversos"));
    TConjuntoDados &processos = *dados.at(posicao);
    // One row although the process has two debts: they are summed into it, not listed as two
    // processes.
    ASSERT_EQ(processos.Quantidade(), 1);
    processos.Primeiro();
    EXPECT_EQ(processos.Valor(QStringLiteral("ID_EXECUCAO")).toInt(), FProcesso);
    EXPECT_EQ(processos.Valor(QStringLiteral("PROCESSO")).toString(), QStringLiteral("0004321-10/2024"));
    EXPECT_EQ(processos.Valor(QStringLiteral("PROTOCOLO")).toString(), QStringLiteral("77/2023"));
    EXPECT_EQ(processos.Valor(QStringLiteral("CONTRIBUINTE")).toString(), QStringLiteral("Executado Impresso"));
    EXPECT_NEAR(processos.Valor(QStringLiteral("VL_INICIAL")).toDouble(), 456.80, 0.001);
    EXPECT_NEAR(processos.Valor(QStringLiteral("VL_ADITAMENTOS")).toDouble(), 15.0, 0.001);
    EXPECT_EQ(processos.Valor(QStringLiteral("TEMACORDIV")).toInt(), 0);
}

// Runs every test above once for each server that ServidoresDeTeste() returns, with
// NomeServidorTeste supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, ImpressaoAcordoExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstFrmAcordoExecucaoImpressao
