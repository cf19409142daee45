// The formula editor, driven offscreen on both servers: a formula written,
// checked, saved, copied and printed.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "EntreguesTeste.h"
#include "F_Formula_Calculo.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "Info.h"
#include "LeituraPdf.h"
#include "LinhasFormula.h"
#include "QReport1_Formulas.h"
#include "frmVisualizarRelatorio.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QFontMetrics>
#include <QImage>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class JanelaFormulas : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The formulas a new database ships would take the codes and the
        // lists the tests give their own formulas.
        SemFormulasEntregues(AliasPadrao);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    static void Linha(TF_Formula_Calculo &janela, const QString &resultado, const QString &expressao)
    {
        janela.btNovaLinhaClick();
        janela.edtPasso->clear();
        janela.edtResultado->setText(resultado);
        janela.mmExpressao->setPlainText(expressao);
        janela.GravarLinha();
    }

    QString Gravadas(int codigo)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select ORDEM, RESULTADO, EXPRESSAO from UVE_FORMULA where CODIGO = :CODIGO "
                                  "and REF_FORMULA_ITEM > 0 order by ORDEM"));
        c.Vincular(QStringLiteral("CODIGO"), codigo);
        c.Executar();
        QStringList partes;
        while (c.Proximo())
            partes.append(QStringLiteral("%1=%2=%3").arg(c.Valor(0).toInt()).arg(c.Valor(1).toString().trimmed(),
                                                                              c.Valor(2).toString()));
        return partes.join(u' ');
    }
};

TEST_P(JanelaFormulas, EscreverConferirSalvarCopiarEImprimir)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_FORMU")});
    TDialogosTeste dialogos;
    TF_Formula_Calculo janela;
    janela.show();
    EXPECT_EQ(janela.ChaveDeAcesso, QStringLiteral("KOLT_GERE_FORMU"));
    // Every command button shows its picture; an arrow shows the picture alone.
    for (QPushButton *botao :
         {janela.btNovo, janela.btEditar, janela.btExcluir, janela.btSalvar, janela.btCancelar, janela.btAnterior,
          janela.btProximo, janela.btImprimir, janela.btFechar, janela.btPropriedades, janela.btCopiar,
          janela.btExportar, janela.btImportar, janela.btVincular, janela.btDesvincular, janela.btNovaLinha,
          janela.btEditarLinha, janela.btExcluirLinha, janela.btCopiarLinha, janela.btGravarLinha,
          janela.btDesfazerLinha, janela.btSalvarLinhas, janela.btCancelarLinhas, janela.btAtualizarRegras,
          janela.btExportarLinhas})
        EXPECT_FALSE(botao->icon().isNull()) << botao->toolTip().toStdString() << botao->text().toStdString();
    EXPECT_TRUE(janela.btProximo->text().isEmpty());
    EXPECT_EQ(janela.btProximo->toolTip(), QStringLiteral("Posiciona no próximo registro"));

    // A header is refused until it has a name and a kind.
    janela.btNovoClick();
    janela.btSalvarClick();
    janela.edtNome->setText(QStringLiteral("Atualização"));
    janela.btSalvarClick();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Você deve definir o nome da fórmula, ou aperte a tecla ESC para cancelar."));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Você deve definir o tipo da fórmula."));
    janela.cbTipo->setCurrentIndex(janela.cbTipo->findData(2));
    janela.cbTipoChanged();
    EXPECT_EQ(janela.cbTabela->currentText(), QStringLiteral("KOLT_LDivida"));
    janela.btSalvarClick();
    ASSERT_NE(janela.FormulaAtual(), nullptr);
    const int codigo = janela.FormulaAtual()->Codigo;
    EXPECT_EQ(janela.lstFormulas->rowCount(), 1);
    EXPECT_TRUE(janela.btNovaLinha->isEnabled());

    // Lines are checked as they are posted; a refused one stays typed.
    Linha(janela, QStringLiteral("t_base"), QStringLiteral("100 * 1,5"));
    Linha(janela, QStringLiteral("s_taxa"), QStringLiteral("1"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Variáveis de Sistema não podem entrar no Resultado."));
    EXPECT_TRUE(janela.btGravarLinha->isEnabled());
    janela.edtResultado->setText(QStringLiteral("T_TOTAL"));
    janela.mmExpressao->setPlainText(QStringLiteral("T_BASE + 'ção'"));
    EXPECT_TRUE(janela.GravarLinha());
    Linha(janela, QString(), QStringLiteral(": fim do cálculo"));
    EXPECT_TRUE(janela.btSalvarLinhas->isEnabled());
    janela.btSalvarLinhasClick();
    EXPECT_EQ(Gravadas(codigo), QStringLiteral("1=T_BASE=100 * 1,5 2=T_TOTAL=T_BASE + 'ção' 3==: fim do cálculo"));
    EXPECT_FALSE(janela.btSalvarLinhas->isEnabled());
    janela.grdLinhas->clearFocus();
    janela.grdLinhas->grab().save(PastaImagensTeste() + QStringLiteral("/formula_linhas")
                                  + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png")));
    janela.grab().save(PastaImagensTeste() + QStringLiteral("/formula_editor")
                       + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png")));

    // The element tree shows the formula's temporaries and its table's fields.
    janela.pgEsquerda->setCurrentIndex(1);
    EXPECT_FALSE(janela.trElementos->findItems(QStringLiteral("T_TOTAL"), Qt::MatchRecursive).isEmpty());
    EXPECT_FALSE(janela.trElementos->findItems(QStringLiteral("Funções"), Qt::MatchExactly).isEmpty());
    janela.pgEsquerda->setCurrentIndex(0);

    // Copied twice: the copies take the next free names.
    dialogos.respostas.enqueue(true);
    janela.btCopiarClick();
    dialogos.respostas.enqueue(true);
    janela.btCopiarClick();
    EXPECT_EQ(janela.FormulaAtual()->Codigo, codigo);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO where NOME in "
                                           "('Nova Formula - 1', 'Nova Formula - 2')")).toInt(),
              2);

    int paginas = 0;
    QuandoAbrir<QPrintDialog>([&](QPrintDialog *dialogo) {
        dialogo->done(QDialog::Accepted);
        QuandoAbrir<TfrmVisualizarRelatorio>([&](TfrmVisualizarRelatorio *previa) {
            paginas = previa->QuantidadePaginas();
            previa->accept();
        });
    });
    janela.btImprimirClick();
    EXPECT_EQ(paginas, 1);

    // Closing with changed lines asks, and Yes saves them.
    janela.IrParaLinha(0);
    janela.btExcluirLinhaClick();   // not confirmed
    EXPECT_FALSE(janela.Linhas().EmEdicao());
    dialogos.respostas.enqueue(true);
    janela.btExcluirLinhaClick();
    EXPECT_TRUE(janela.Linhas().EmEdicao());
    dialogos.respostas.enqueue(true);
    janela.close();
    EXPECT_EQ(dialogos.perguntas.last(),
              QStringLiteral("As linhas da fórmula foram alteradas\r\nDeseja salvar as alterações feitas antes de "
                             "fechar a tela?"));
    EXPECT_EQ(Gravadas(codigo), QStringLiteral("1=T_TOTAL=T_BASE + 'ção' 2==: fim do cálculo"));
}

// A formula header being typed is not lost by closing: the window asks,
// Cancelar keeps the header in edit, Sim saves it and the window closes.
TEST_P(JanelaFormulas, CabecalhoEmEdicaoPerguntaAntesDeFechar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_FORMU")});
    TDialogosTeste dialogos;
    auto *janela = new TF_Formula_Calculo;
    QPointer<TF_Formula_Calculo> viva = janela;
    janela->show();
    janela->btNovoClick();
    janela->edtNome->setText(QStringLiteral("Juros"));
    janela->cbTipo->setCurrentIndex(janela->cbTipo->findData(2));
    janela->cbTipoChanged();

    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(janela->close());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
              QStringLiteral("Existem alterações não salvas em Construtor de Fórmulas de Cálculo. Deseja salvá-las?"));
    EXPECT_EQ(janela->edtNome->text(), QStringLiteral("Juros"));

    dialogos.botoes.enqueue(IDialogos::mrSim);
    EXPECT_TRUE(janela->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viva.isNull());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO where NOME = 'Juros'")).toInt(), 1);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A line being typed is not lost by closing either: the window asks, Não
// keeps the window with the line typed, Sim posts the line, and the changed
// lines are then offered to be saved.
TEST_P(JanelaFormulas, LinhaEmEdicaoPerguntaAntesDeFechar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_FORMU")});
    TDialogosTeste dialogos;
    auto *janela = new TF_Formula_Calculo;
    janela->show();
    janela->btNovoClick();
    janela->edtNome->setText(QStringLiteral("Multa"));
    janela->cbTipo->setCurrentIndex(janela->cbTipo->findData(2));
    janela->cbTipoChanged();
    janela->btSalvarClick();
    ASSERT_NE(janela->FormulaAtual(), nullptr);
    const int codigo = janela->FormulaAtual()->Codigo;
    janela->btNovaLinhaClick();
    janela->edtPasso->clear();
    janela->edtResultado->setText(QStringLiteral("T_MULTA"));
    janela->mmExpressao->setPlainText(QStringLiteral("2"));
    // The header's actions wait for the line.
    EXPECT_FALSE(janela->btNovo->isEnabled());
    EXPECT_FALSE(janela->btNovaLinha->isEnabled());
    janela->grab().save(PastaImagensTeste() + QStringLiteral("/formula_linha_digitada")
                        + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png")));

    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(janela->close());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
              QStringLiteral("Existem alterações não salvas em Construtor de Fórmulas de Cálculo. Deseja salvá-las?"));
    EXPECT_TRUE(janela->btGravarLinha->isEnabled());
    EXPECT_EQ(janela->mmExpressao->toPlainText(), QStringLiteral("2"));

    dialogos.botoes.enqueue(IDialogos::mrSim);
    dialogos.respostas.enqueue(true);
    EXPECT_TRUE(janela->close());
    EXPECT_EQ(dialogos.perguntas.last(),
              QStringLiteral("As linhas da fórmula foram alteradas\r\nDeseja salvar as alterações feitas antes de "
                             "fechar a tela?"));
    EXPECT_EQ(Gravadas(codigo), QStringLiteral("1=T_MULTA=2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Ir para" and the search, from the window.
TEST_P(JanelaFormulas, IrParaELocalizar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_FORMU")});
    TDialogosTeste dialogos;
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                    "TABELA) values (81, 'KOLT', 'Busca', 2, '', 'KOLT_LDivida')"));
    for (int i = 1; i <= 3; ++i)
        Banco().Executar(QStringLiteral("insert into UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                        "values (81, %1, 'T_%1', 'T_1 + T_1')").arg(i));
    TF_Formula_Calculo janela;
    // Wide enough for the whole expression column: the grid does not scroll
    // sideways under the hits looked at below.
    janela.resize(1600, 620);
    janela.show();
    janela.IrPara(QStringLiteral("00002"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Número de linha inválido"));
    janela.IrPara(QStringLiteral("3"));
    EXPECT_EQ(janela.LinhaAtual(), 2);

    // Each hit is on the current row and selected in the field of its
    // column: the result first, then the expression left to right, then
    // the next line.
    struct Caso
    {
        int linha, coluna, posicao;
    };
    const Caso casos[] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 7}, {1, 1, 1}};
    janela.IrParaLinha(0);
    janela.grdLinhas->clearFocus();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "linha " << c.linha << " coluna " << c.coluna << " posição " << c.posicao);
        ASSERT_TRUE(janela.Localizar(QStringLiteral("t_1"), {}));
        EXPECT_EQ(janela.LinhaAtual(), c.linha);
        EXPECT_EQ(janela.AcheAtual().Coluna, c.coluna);
        EXPECT_EQ(janela.AcheAtual().Posicao, c.posicao);
        if (c.coluna == 0) {
            EXPECT_EQ(janela.edtResultado->selectionStart(), c.posicao - 1);
            EXPECT_EQ(janela.edtResultado->selectedText(), QStringLiteral("T_1"));
        } else {
            EXPECT_EQ(janela.mmExpressao->textCursor().selectionStart(), c.posicao - 1);
            EXPECT_EQ(janela.mmExpressao->textCursor().selectedText(), QStringLiteral("T_1"));
        }
        if (c.posicao != 7)
            continue;
        // The hit at the end of the selected row's expression: its box is not
        // the selection's colour, so it stands out of the row.
        const QModelIndex celula = janela.grdLinhas->currentIndex();
        const QRect area = janela.grdLinhas->visualRect(celula);
        const QFontMetrics metrica(janela.grdLinhas->font());
        int x = area.left() + 2;
        for (const QChar letra : QStringLiteral("T_1 + "))
            x += metrica.horizontalAdvance(QString(letra));
        const QImage imagem = janela.grdLinhas->viewport()->grab().toImage();
        const QColor fundo = imagem.pixelColor(x + 1, area.center().y());
        EXPECT_EQ(fundo, janela.grdLinhas->palette().color(QPalette::Base));
        EXPECT_NE(imagem.pixelColor(area.left() + 1, area.center().y()), fundo);
    }
    janela.grab().save(PastaImagensTeste() + QStringLiteral("/formula_busca")
                       + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png")));
}

// The listing of a formula's lines prints on Letter paper across, with the
// formula's name, the column titles and every line.
TEST_P(JanelaFormulas, ListagemEmCartaDeitada)
{
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                    "TABELA) values (83, 'KOLT', 'Juros de mora', 2, '', 'KOLT_LDivida')"));
    Banco().Executar(QStringLiteral("insert into UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                    "values (83, 1, 'T_JUROS', 'DA_VLOR * 0,01')"));
    TLinhasFormula linhas;
    linhas.Abrir(83);
    TQReport1_Formulas relatorio(QStringLiteral("Juros de mora"));
    relatorio.DataSet = &linhas.Dados();
    const auto pasta = PastaTemporariaTeste(QStringLiteral("listagem"));
    const QString arquivo = pasta->filePath(QStringLiteral("formula.pdf"));
    relatorio.SalvarPDF(arquivo);
    EXPECT_EQ(TamanhoDaPagina(arquivo), QSize(279, 216));
    const QString texto = TextoDoPdf(arquivo);
    for (const QString &esperado : {QStringLiteral("Relatório de Formula de Cálculo"), QStringLiteral("Juros de mora"),
                                    QStringLiteral("Expressão"), QStringLiteral("T_JUROS"),
                                    QStringLiteral("DA_VLOR * 0,01")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
}

// The element tree follows the saved lines in place: temporaries and labels
// come and go after "Sal&var", the rest of the tree is left as the clerk
// had it; with the formulas page showing it waits until the tree shows.
TEST_P(JanelaFormulas, ArvoreSegueAsLinhasGravadas)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_FORMU")});
    TDialogosTeste dialogos;
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                    "TABELA) values (82, 'KOLT', 'Arvore', 2, '', 'KOLT_LDivida')"));
    const char *gravadas[][2] = {{"T_A", "1"}, {"T_B", "T_A + 1"}, {":FIM", ""}};
    for (int i = 0; i < 3; ++i)
        Banco().Executar(QStringLiteral("insert into UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                        "values (82, %1, '%2', '%3')")
                             .arg(i + 1)
                             .arg(QString::fromUtf8(gravadas[i][0]), QString::fromUtf8(gravadas[i][1])));
    TF_Formula_Calculo janela;
    janela.show();
    janela.pgEsquerda->setCurrentIndex(1);
    const auto filhos = [&](const QString &grupo) {
        const QList<QTreeWidgetItem *> achados =
            janela.trElementos->findItems(grupo, Qt::MatchExactly | Qt::MatchRecursive);
        QStringList textos;
        for (int i = 0; !achados.isEmpty() && i < achados.first()->childCount(); ++i)
            textos.append(achados.first()->child(i)->text(0));
        return textos.join(u' ');
    };
    EXPECT_EQ(filhos(QStringLiteral("Temporárias")), QStringLiteral("T_A T_B"));
    EXPECT_EQ(filhos(QStringLiteral("Label")), QStringLiteral(":FIM"));
    QTreeWidgetItem *funcoes = janela.trElementos->findItems(QStringLiteral("Funções"), Qt::MatchExactly).value(0);
    ASSERT_NE(funcoes, nullptr);
    funcoes->setData(0, Qt::UserRole, QStringLiteral("marca"));
    const auto marcada = [&] {
        const QList<QTreeWidgetItem *> f = janela.trElementos->findItems(QStringLiteral("Funções"), Qt::MatchExactly);
        return !f.isEmpty() && f.first()->data(0, Qt::UserRole).toString() == QStringLiteral("marca");
    };

    // Lines changed but not saved leave the tree as the database has it.
    Linha(janela, QStringLiteral("T_C"), QStringLiteral("T_B * 2"));
    janela.IrParaLinha(0);
    dialogos.respostas.enqueue(true);
    janela.btExcluirLinhaClick();
    EXPECT_EQ(filhos(QStringLiteral("Temporárias")), QStringLiteral("T_A T_B"));
    janela.btSalvarLinhasClick();
    EXPECT_EQ(filhos(QStringLiteral("Temporárias")), QStringLiteral("T_B T_C"));
    EXPECT_TRUE(marcada());

    janela.pgEsquerda->setCurrentIndex(0);
    Linha(janela, QStringLiteral(":INICIO"), QString());
    janela.btSalvarLinhasClick();
    EXPECT_EQ(filhos(QStringLiteral("Label")), QStringLiteral(":FIM"));
    janela.pgEsquerda->setCurrentIndex(1);
    EXPECT_EQ(filhos(QStringLiteral("Label")), QStringLiteral(":FIM :INICIO"));
    EXPECT_TRUE(marcada());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// The grid's font is kept per user and comes back with the next window.
TEST_P(JanelaFormulas, FontePorUsuario)
{
    TDialogosTeste dialogos;
    QTemporaryDir pasta;
    Info.CaminhoDATA = pasta.filePath(QStringLiteral("dados")) + u'/';
    Info.Usuario = QStringLiteral("ANA");
    QFont fonte;
    fonte.setPointSize(13);
    fonte.setBold(true);
    {
        TF_Formula_Calculo janela;
        janela.SaveFonts(fonte);
    }
    QFile ini(QDir(Info.CaminhoDATA).filePath(QStringLiteral("ANA.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(ini.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("[ConstrutorDeFormulas]")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Tamanho=13")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Estilo=1")));
    TF_Formula_Calculo outra;
    outra.LoadFonts();
    EXPECT_EQ(outra.grdLinhas->font().pointSize(), 13);
    EXPECT_TRUE(outra.grdLinhas->font().bold());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A user who may only query formulas reaches the menu entry; the editor
// warns him and closes.
TEST_P(JanelaFormulas, SemChaveDeGerenciaFecha)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_PESQ_FORMU")});
    TDialogosTeste dialogos;
    // The window closes itself, and a closed window deletes itself.
    QPointer<TF_Formula_Calculo> janela = new TF_Formula_Calculo;
    janela->show();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull() || !janela->isVisible());
    delete janela.data();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Construtor de Fórmulas"));
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Usuário atual não tem acesso ao Construtor de Fórmulas!"));
    EXPECT_EQ(dialogos.mensagens.first().icone, IDialogos::TIcone::Aviso);
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaFormulas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
