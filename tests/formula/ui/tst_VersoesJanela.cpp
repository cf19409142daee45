// The versions and the exchange of formulas as the clerk sees them, on
// both servers: the editor's history page, the comparison window, and the
// editor's export and import.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "AuxiliarFormula.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "F_Formula_Calculo.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "LinhasFormula.h"
#include "PaginaHistoricoFormula.h"
#include "VersoesFormula.h"
#include "frmComparacaoVersaoFormula.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Runs the formula editor, its history page and the comparison window over one formula that has
// two saved versions. CriarComDuasVersoes writes them through TLinhasFormula before a window is
// built, and the tests then act on the widgets and slots directly. Questions are answered from the
// queue in TDialogosTeste and modal windows by a QuandoAbrir callback, so both are prepared before
// the call that needs them. Messages pile up in the same dialog object, which is why the tests
// check a running count.
class JanelaVersoes : public TesteVersoes
{
protected:
    // The full name given here comes back in the history grid and in the version labels, which the
    // tests compare letter by letter.
    JanelaVersoes() : TesteVersoes(3, QStringLiteral("BETO"), QStringLiteral("Beto Lima")) {}

    void SetUp() override
    {
        TesteVersoes::SetUp();
        // The default locale belongs to the whole process and is taken up by QLocale objects built
        // afterwards, so it is set before a test creates its window.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // A kind-2 formula with two saved versions: the second puts a line in
    // the middle and changes the last one.
    int CriarComDuasVersoes()
    {
        CriarFormulaAtualizacao(40, QStringLiteral("Atualiza"));
        TLinhasFormula linhas;
        linhas.Abrir(40);
        linhas.Incluir(std::nullopt, QStringLiteral("T_BASE"), QStringLiteral("DA_VALOR * 2"));
        linhas.Incluir(std::nullopt, QStringLiteral("T_JUROS"), QStringLiteral("T_BASE * 0,01"));
        linhas.Incluir(std::nullopt, QStringLiteral("T_TOTAL"), QStringLiteral("T_BASE + T_JUROS"));
        // The first save holds three lines and the second four; the row counts checked in the
        // tests rest on this.
        linhas.Salvar(QStringLiteral("Atualiza"));
        // T_MULTA goes in at place 2, which moves T_JUROS to 3 and T_TOTAL to 4; the change of
        // T_TOTAL below therefore uses its new number, 4.
        linhas.Incluir(2, QStringLiteral("T_MULTA"), QStringLiteral("T_BASE * 0,02"));
        linhas.Alterar(3, 4, QStringLiteral("T_TOTAL"), QStringLiteral("T_BASE + T_JUROS + T_MULTA"));
        linhas.Salvar(QStringLiteral("Atualiza"));
        return 40;
    }

    QString Imagem(const QString &nome) const
    {
        // The suffix keeps the two servers' pictures apart; with one name the second run would
        // overwrite the first.
        return PastaImagensTeste() + u'/' + nome + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"));
    }
};

TEST_P(JanelaVersoes, PaginaHistorico)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_FORMU")});
    TDialogosTeste dialogos;
    const int codigo = CriarComDuasVersoes();
    TF_Formula_Calculo janela;
    janela.show();
    ASSERT_NE(janela.FormulaAtual(), nullptr);
    ASSERT_EQ(janela.FormulaAtual()->Codigo, codigo);

    janela.pgLinhas->setCurrentWidget(janela.pgHistorico);
    TPaginaHistoricoFormula &historico = *janela.pgHistorico;
    ASSERT_EQ(historico.Versoes().size(), 2);
    // Newest first: version 2 stands at index 0 and is selected without a click, with its four
    // lines and the first line's expression already shown.
    EXPECT_EQ(historico.Versoes()[0].Versao, 2);
    ASSERT_NE(historico.VersaoAtual(), nullptr);
    EXPECT_EQ(historico.VersaoAtual()->Versao, 2);
    EXPECT_EQ(historico.grdVersoes->model()->data(historico.grdVersoes->model()->index(0, 2)).toString(),
              QStringLiteral("Beto Lima"));
    EXPECT_EQ(historico.grdLinhas->model()->rowCount(), 4);
    EXPECT_EQ(historico.mmExpressao->toPlainText(), QStringLiteral("DA_VALOR * 2"));
    historico.grab().save(Imagem(QStringLiteral("formula_historico")));

    historico.IrParaVersao(1);
    EXPECT_EQ(historico.VersaoAtual()->Versao, 1);
    // Version 1 was saved before T_MULTA came in, hence three lines.
    EXPECT_EQ(historico.grdLinhas->model()->rowCount(), 3);

    // A save writes a new version; the page reads it when shown again.
    janela.pgLinhas->setCurrentIndex(0);
    janela.btNovaLinhaClick();
    janela.edtResultado->setText(QStringLiteral("T_FIM"));
    janela.mmExpressao->setPlainText(QStringLiteral("T_TOTAL"));
    // GravarLinha takes the edit fields into the working lines; the new version comes only with
    // btSalvarLinhasClick after it.
    ASSERT_TRUE(janela.GravarLinha());
    janela.btSalvarLinhasClick();
    janela.pgLinhas->setCurrentWidget(janela.pgHistorico);
    ASSERT_EQ(historico.Versoes().size(), 3);
    // Version 1 was selected before the page was left, so the reload goes to the newest version
    // and does not keep the old choice.
    EXPECT_EQ(historico.VersaoAtual()->Versao, 3);

    // Comparing with changed lines offers to save them first; then the
    // comparison opens on the two latest versions.
    janela.pgLinhas->setCurrentIndex(0);
    dialogos.respostas.enqueue(true);   // confirms the deletion
    janela.btExcluirLinhaClick();
    ASSERT_TRUE(janela.Linhas().EmEdicao());
    dialogos.respostas.enqueue(true);   // saves before comparing
    QString esquerda, direita;
    // The texts are copied out inside the callback because the comparison window is only at hand
    // while it is open.
    QuandoAbrir<TfrmComparacaoVersaoFormula>([&](TfrmComparacaoVersaoFormula *comparacao) {
        esquerda = comparacao->cbEsquerda->currentText();
        direita = comparacao->cbDireita->currentText();
        comparacao->close();
    });
    janela.CompararVersoes();
    EXPECT_TRUE(dialogos.perguntas.contains(QStringLiteral(
        "As linhas da fórmula foram alteradas\r\nDeseja salvar as alterações feitas antes de comparar versões?")));
    EXPECT_FALSE(janela.Linhas().EmEdicao());
    // Saving the deletion creates version 4 before the comparison fills its lists, so the pair is
    // 3 and 4 and not 2 and 3.
    EXPECT_EQ(esquerda, QStringLiteral("Atualiza - 3 - Beto Lima - 09/03/2026"));
    EXPECT_EQ(direita, QStringLiteral("Atualiza - 4 - Beto Lima - 09/03/2026"));
}

TEST_P(JanelaVersoes, ComparacaoDeDuasVersoes)
{
    TDialogosTeste dialogos;
    const int codigo = CriarComDuasVersoes();
    TfrmComparacaoVersaoFormula janela;
    janela.Abrir(codigo);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Comparação de Versões da Fórmula de Cálculo"));
    // Oldest first here, unlike the history page: index 0 is version 1 on the left and index 1 is
    // version 2 on the right.
    EXPECT_EQ(janela.cbDireita->currentIndex(), 1);
    EXPECT_EQ(janela.cbEsquerda->currentIndex(), 0);

    // Both choices on one version, or one empty: warned, nothing shown.
    janela.cbEsquerda->setCurrentIndex(1);
    janela.btCompararClick();
    // Index -1 empties a combo box, which gives the second warning; equal indexes on both sides
    // give the first.
    janela.cbEsquerda->setCurrentIndex(-1);
    janela.btCompararClick();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Para efetuar a comparação é necessário selecionar duas versões diferentes"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Para efetuar a comparação é necessário selecionar duas versões"));
    EXPECT_EQ(janela.Dados().Quantidade(), 0);
    // The window has not been shown yet, so isVisible would be false whatever the legend's state;
    // isVisibleTo tells whether it would appear along with its window.
    EXPECT_FALSE(janela.pnLegenda->isVisibleTo(&janela));

    janela.cbEsquerda->setCurrentIndex(0);
    janela.btCompararClick();
    // Version 1 has three lines and version 2 has four; the comparison has as many rows as the
    // longer side.
    ASSERT_EQ(janela.Dados().Quantidade(), 4);
    EXPECT_TRUE(janela.pnLegenda->isVisibleTo(&janela));
    EXPECT_EQ(janela.grdComparacao->Bandas().at(0).Titulo, QStringLiteral("Versão: Atualiza - 1 - Beto Lima - 09/03/2026"));
    EXPECT_EQ(janela.chkDireita->text(), QStringLiteral("Versão: Atualiza - 2 - Beto Lima - 09/03/2026"));
    EXPECT_EQ(janela.mmEsquerda->toPlainText(), QStringLiteral("DA_VALOR * 2"));

    // A memo dragged narrower than 100 pixels goes back to 100, and the
    // window widens by the difference so the other memo keeps its width.
    janela.resize(1000, 600);
    janela.show();
    const int total = janela.spMemos->sizes().at(0) + janela.spMemos->sizes().at(1);
    janela.spMemos->setSizes({total - 30, 30});
    const int esquerdaArrastada = janela.spMemos->sizes().at(0);
    ASSERT_EQ(janela.spMemos->sizes().at(1), 30);
    const int larguraJanela = janela.width();
    // setSizes moves the handle without sending splitterMoved, which Qt sends for a drag, so the
    // signal is emitted by hand.
    emit janela.spMemos->splitterMoved(esquerdaArrastada, 1);
    // The memo was 30 wide and must reach 100, so the window grows by 100 - 30 = 70.
    EXPECT_EQ(janela.width(), larguraJanela + 70);
    EXPECT_EQ(janela.spMemos->sizes(), QList<int>({esquerdaArrastada, 100}));
    EXPECT_EQ(janela.mmDireita->width(), 100);

    // The drawn cells: the left side's second row (T_JUROS against the
    // inserted T_MULTA) carries the marks' colours; with both sides
    // unticked nothing is marked.
    janela.grdComparacao->clearSelection();
    // A selected or current cell may be painted in a highlight that hides a mark's colour, so both
    // are cleared before the picture is taken.
    janela.grdComparacao->setCurrentIndex(QModelIndex());
    // Collects the distinct colours of the painted grid. The mask 0xFFFFFF drops the alpha byte,
    // so the comparison rests on red, green and blue alone.
    const auto cores = [&janela] {
        const QImage imagem = janela.grdComparacao->viewport()->grab().toImage();
        QSet<QRgb> vistas;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                vistas.insert(imagem.pixel(x, y) & 0xFFFFFF);
        return vistas;
    };
    QSet<QRgb> marcadas = cores();
    EXPECT_TRUE(marcadas.contains(TfrmComparacaoVersaoFormula::CorAlteracoes.rgb() & 0xFFFFFF));
    EXPECT_TRUE(marcadas.contains(TfrmComparacaoVersaoFormula::CorExclusoes.rgb() & 0xFFFFFF));
    janela.grab().save(Imagem(QStringLiteral("formula_comparacao")));
    janela.chkEsquerda->setChecked(false);
    janela.chkDireita->setChecked(false);
    marcadas = cores();
    EXPECT_FALSE(marcadas.contains(TfrmComparacaoVersaoFormula::CorAlteracoes.rgb() & 0xFFFFFF));
    EXPECT_FALSE(marcadas.contains(TfrmComparacaoVersaoFormula::CorExclusoes.rgb() & 0xFFFFFF));
}

TEST_P(JanelaVersoes, ExportarEImportar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_FORMU")});
    TDialogosTeste dialogos;
    CriarComDuasVersoes();
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("troca"));
    ASSERT_TRUE(pasta->isValid());
    TF_Formula_Calculo janela;
    janela.show();
    ASSERT_NE(janela.FormulaAtual(), nullptr);
    EXPECT_TRUE(janela.btExportar->isEnabled());
    EXPECT_TRUE(janela.btImportar->isEnabled());

    // The file's base name becomes the name of the imported formula: Copia.FOR gives the formula
    // Copia.
    const QString arquivo = pasta->filePath(QStringLiteral("Copia.FOR"));
    janela.ExportarFormula(arquivo);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Exportação"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Exportação concluída. Arquivo: ") + arquivo);
    QFile exportado(arquivo);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    // 50 + 4 * 301 = 1254 bytes, where the 4 matches the four lines of the current version.
    EXPECT_EQ(exportado.readAll().size(), 50 + 4 * 301);

    janela.ImportarFormula(arquivo);
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].titulo, QStringLiteral("Importação"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Importação Concluída"));
    // The list shows the new formula and stays on the one it was on.
    EXPECT_EQ(janela.lstFormulas->rowCount(), 2);
    EXPECT_EQ(janela.FormulaAtual()->Nome, QStringLiteral("Atualiza"));

    // Again: the name is taken now.
    janela.ImportarFormula(arquivo);
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens[2].titulo, QStringLiteral("Importar Fórmula"));
    EXPECT_EQ(dialogos.mensagens[2].texto, QStringLiteral("Fórmula Copia já cadastrada!"));
    EXPECT_EQ(dialogos.mensagens[2].icone, IDialogos::TIcone::Aviso);

    // A folder that does not exist: an error, no completion message.
    janela.ExportarFormula(pasta->filePath(QStringLiteral("nao/existe/Copia.FOR")));
    ASSERT_EQ(dialogos.mensagens.size(), 4);
    EXPECT_EQ(dialogos.mensagens[3].icone, IDialogos::TIcone::Erro);

    // Without the editor's key nothing is imported, whoever calls.
    acessos.chaves.clear();
    const QString outra = pasta->filePath(QStringLiteral("Outra.FOR"));
    // The copy needs a new name: Copia is taken by now, and a refusal for that reason would hide
    // the check of the key.
    ASSERT_TRUE(QFile::copy(arquivo, outra));
    janela.ImportarFormula(outra);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO where NOME = 'Outra'")).toInt(), 0);
    // The count stays at 4, so this refusal comes without a message.
    EXPECT_EQ(dialogos.mensagens.size(), 4);
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaVersoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
