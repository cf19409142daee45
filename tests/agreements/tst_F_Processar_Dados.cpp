// The new-agreement wizard's window offscreen on both servers: the debt
// page, the instalment page with its bands and footers (pictured to the
// test pictures folder), the title-bar close after a schedule edit, and a
// simulation's buttons.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Configuracao.h"
#include "CabecalhoBandas.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "DialogosTeste.h"
#include "F_Processar_Dados.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "LeituraPdf.h"
#include "MenuPrevisaoDivida.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "relPrevAcordoCobranca.h"
#include "ProcessarDados.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The preview, scripted: keeps the pages' texts and the last PDF.
class TPreviaPrevisao : public IJanelasImpressao
{
public:
    QString Arquivo;
    QString Texto;
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        paginas.SalvarPDF(Arquivo);
        Texto = TextoDoPdf(Arquivo);
        return false;
    }
};

class JanelaProcessarDados : public TesteBancoDividas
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
        // Each test process keeps its grid layouts in a folder of its own:
        // the shards run side by side.
        FCaminhoDATA = Info.CaminhoDATA;
        Info.CaminhoDATA = FPasta->path();
        RegistrarDepositoJudicial();
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        for (const auto &[codigo, valor] : {std::pair{"MaxParc", "12"}, std::pair{"NPARC_EE", "12"},
                                            std::pair{"DTPRIPAR", "S"}, std::pair{"PRVMMSSE", "S"}}) {
            ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                        {{QStringLiteral("P"), QString::fromLatin1(codigo)}});
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                       "values ('KOLT', :P, '', 'C', :V, 255)"),
                        {{QStringLiteral("P"), QString::fromLatin1(codigo)}, {QStringLiteral("V"), QString::fromLatin1(valor)}});
        }
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = QStringLiteral("9100");
        divida.Devedor = dados.Pessoa(QStringLiteral("Contribuinte da Janela"));
        FDivida = dados.Inscrever(divida, {{1000, 0, QDate(2019, 3, 10)}}).Divida;
    }
    void TearDown() override
    {
        Info.Data = FData;
        Info.CaminhoDATA = FCaminhoDATA;
        qunsetenv("KOLT_DATA");
        TFabrica<IDepositoJudicial>::Remover();
        TesteBancoDividas::TearDown();
    }

    // The window on the instalment page with the debt chosen and three
    // instalments in the preview.
    std::unique_ptr<TF_Processar_Dados> NaPaginaDeParcelas(bool simulacao = false)
    {
        auto janela = std::make_unique<TF_Processar_Dados>(nullptr, FDivida, false, 3, simulacao);
        janela->show();
        janela->grdDividas->selectionModel()->select(janela->grdDividas->model()->index(0, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        janela->ProximoPasso();
        EXPECT_TRUE(janela->PaginaParcelas());
        janela->dxDBGrid3->setCurrentIndex(janela->dxDBGrid3->model()->index(2, 0));
        QApplication::processEvents();
        return janela;
    }

    int Carnes() { return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from KOLT_CARNES"), {}).toInt(); }

    QDate FData;
    QString FCaminhoDATA;
    std::unique_ptr<QTemporaryDir> FPasta;
    int FDivida = 0;
    TDialogosEstritos FDialogos{false};
    TAcessosTeste FAcessos;
};

// The chosen debt reaches the instalment page; the preview and the schedule
// show their bands, the schedule's footer sums its values, and a due date
// typed in its cell moves the later ones.
TEST_P(JanelaProcessarDados, PaginaDeParcelas)
{
    auto janela = NaPaginaDeParcelas();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Novo Acordo"));
    EXPECT_EQ(janela->dxDBGrid3->Bandas().value(0).Titulo, QStringLiteral("Previsão de Valores"));
    EXPECT_EQ(janela->dxDBGrid2->Bandas().value(0).Titulo, QStringLiteral("Vencimentos"));
    EXPECT_EQ(janela->Assistente().Vencimentos().Quantidade(), 3);
    EXPECT_EQ(janela->dxDBGrid2->TextoRodape(QStringLiteral("Valor")), QStringLiteral("1.000,00"));
    EXPECT_EQ(janela->grdDividas->TextoRodape(QStringLiteral("D010")), QStringLiteral("1.000,00"));

    TConjuntoDados &tabela = janela->Assistente().TabelaVencimentos();
    const QDate segunda = janela->Assistente().Vencimentos().Parcelas().at(1).Vencimento.addDays(3);
    tabela.setData(tabela.index(1, tabela.IndiceCampo(QStringLiteral("Vencimento"))), segunda, Qt::EditRole);
    QApplication::processEvents();
    EXPECT_EQ(janela->Assistente().Vencimentos().Parcelas().at(2).Vencimento, segunda.addMonths(1));

    janela->grab().save(QDir(PastaImagensTeste()).filePath(
        Postgres() ? QStringLiteral("F_Processar_Dados_parcelas_pg.png") : QStringLiteral("F_Processar_Dados_parcelas.png")));
}

// No grid of the wizard shows a raw column name on a new database: the
// columns the dictionary does not name get their own captions.
TEST_P(JanelaProcessarDados, ColunasComTitulos)
{
    auto janela = NaPaginaDeParcelas();
    const QRegularExpression bruto(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    for (TGradeKolt *grade : {janela->grdDividas, janela->dxDBGrid3, janela->dxDBGrid2}) {
        SCOPED_TRACE(grade->objectName().toStdString());
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            if (grade->isColumnHidden(c))
                continue;
            const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_FALSE(titulo == grade->NomeColuna(c) && bruto.match(titulo).hasMatch()) << titulo.toStdString();
        }
    }
    const auto titulo = [&](const char *campo) {
        const int c = janela->grdDividas->IndiceColuna(QString::fromLatin1(campo));
        return janela->grdDividas->model()->headerData(c, Qt::Horizontal).toString();
    };
    EXPECT_EQ(titulo("D009"), QStringLiteral("Valor Inicial"));
    EXPECT_EQ(titulo("D013"), QStringLiteral("Devedor"));
    EXPECT_EQ(titulo("D014"), QStringLiteral("Data da Inscrição"));
    EXPECT_EQ(titulo("D043"), QStringLiteral("Inscrição Mestre"));
    EXPECT_EQ(titulo("TRIBUTO"), QStringLiteral("Tributo"));
    EXPECT_EQ(titulo("D010"), QStringLiteral("Valor Atualizado")) << "the dictionary's caption wins";
}

// Closing by the title bar after a schedule edit asks whether to save:
// "Não" writes nothing, "Sim" saves as the save button does.
TEST_P(JanelaProcessarDados, FecharPelaBarraDeTitulo)
{
    for (const int resposta : {int(IDialogos::mrNao), int(IDialogos::mrSim)}) {
        auto janela = NaPaginaDeParcelas();
        TConjuntoDados &tabela = janela->Assistente().TabelaVencimentos();
        const QDate data = janela->Assistente().Vencimentos().Parcelas().at(2).Vencimento.addDays(1);
        tabela.setData(tabela.index(2, tabela.IndiceCampo(QStringLiteral("Vencimento"))), data, Qt::EditRole);
        QApplication::processEvents();
        janela->DBE_Processo->setText(QStringLiteral("44/2026"));
        const int antes = Carnes();
        FDialogos.botoes.enqueue(resposta);
        FDialogos.respostas.enqueue(true);   // the save's confirmation
        janela->close();
        EXPECT_TRUE(FDialogos.mensagensBotoes.last().texto.startsWith(
            QStringLiteral("Existem alterações não salvas em Novo Acordo. Deseja salvá-las?")));
        EXPECT_FALSE(janela->isVisible());
        EXPECT_EQ(Carnes(), resposta == IDialogos::mrSim ? antes + 1 : antes);
        EXPECT_EQ(janela->result(), resposta == IDialogos::mrSim ? QDialog::Accepted : QDialog::Rejected);
    }
}

// A grid layout that cannot be written says so and the window closes all
// the same (a folder stands where the layout file goes).
TEST_P(JanelaProcessarDados, LayoutQueNaoSeGrava)
{
    const QString arquivo = QDir(PastaConfiguracoesModulo()).filePath(QStringLiteral("AcorDiv.ini"));
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkpath(arquivo));
    const std::unique_ptr<void, std::function<void(void *)>> limpar(this, [&](void *) { QDir(arquivo).removeRecursively(); });
    auto janela = std::make_unique<TF_Processar_Dados>(nullptr, FDivida, false, 3, false);
    janela->show();
    janela->close();
    EXPECT_FALSE(janela->isVisible());
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Validação de Caminho"));
    EXPECT_EQ(FDialogos.mensagens.last().texto,
              QStringLiteral("Não foi possível gravar no Diretório:\r") + QFileInfo(arquivo).absolutePath());
}

// When every debt must go in, the debt grid's band says so in red and
// every row is taken without a choice.
TEST_P(JanelaProcessarDados, TodasAsDividas)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                               "values ('KOLT', 'PRACOIND', '', 'C', 'N', 255)"),
                {});
    TF_Processar_Dados janela(nullptr, FDivida, false, 3, false);
    janela.show();
    QApplication::processEvents();
    EXPECT_EQ(janela.grdDividas->Bandas().value(0).Titulo,
              QStringLiteral("  Atenção! - O Acordo será processado com todas as dívidas da Inscrição."));
    EXPECT_EQ(janela.grdDividas->CabecalhoDeBandas()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(janela.findChild<QLabel *>(QStringLiteral("lblComoEscolher"))->isVisible());
    janela.grab().save(QDir(PastaImagensTeste()).filePath(
        Postgres() ? QStringLiteral("F_Processar_Dados_dividas_pg.png") : QStringLiteral("F_Processar_Dados_dividas.png")));
    janela.ProximoPasso();
    EXPECT_TRUE(janela.PaginaParcelas());
    EXPECT_EQ(janela.ListadeDividas(), QStringList{QString::number(FDivida)});
}

// Where the clerk picks the debts the page says how; a click takes a debt
// in and a second click takes it out, as it says.
TEST_P(JanelaProcessarDados, ComoEscolherDividas)
{
    TF_Processar_Dados janela(nullptr, FDivida, false, 3, false);
    janela.resize(900, 500);
    janela.show();
    QApplication::processEvents();
    auto *comoEscolher = janela.findChild<QLabel *>(QStringLiteral("lblComoEscolher"));
    ASSERT_NE(comoEscolher, nullptr);
    ASSERT_TRUE(comoEscolher->isVisible());
    EXPECT_EQ(comoEscolher->text(),
              QStringLiteral("Clique em cada dívida que entra no acordo (um novo clique a retira) e depois em \"Próximo Passo\"."));
    QRect linha;
    for (int coluna = 0; coluna < janela.grdDividas->model()->columnCount() && !linha.isValid(); ++coluna)
        linha = janela.grdDividas->visualRect(janela.grdDividas->model()->index(0, coluna));
    ASSERT_TRUE(linha.isValid());
    QTest::mouseClick(janela.grdDividas->viewport(), Qt::LeftButton, {}, linha.center());
    EXPECT_EQ(janela.Assistente().Selecionadas(), QList<int>{FDivida});
    QTest::mouseClick(janela.grdDividas->viewport(), Qt::LeftButton, {}, linha.center());
    EXPECT_TRUE(janela.Assistente().Selecionadas().isEmpty());
    janela.grab().save(QDir(PastaImagensTeste()).filePath(
        Postgres() ? QStringLiteral("F_Processar_Dados_escolha_pg.png") : QStringLiteral("F_Processar_Dados_escolha.png")));
}

// A step the wizard refuses is told by the window, which stays on the
// debt page; a missing formula also ticks "Usar Fórmula".
TEST_P(JanelaProcessarDados, PassoRecusado)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                               "values ('KOLT', 'FORMINFO', '', 'C', '0', 255)"),
                {});
    TF_Processar_Dados janela(nullptr, FDivida, false, 3, false);
    janela.show();
    janela.grdDividas->selectionModel()->select(janela.grdDividas->model()->index(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    janela.cbx_Formulas->setChecked(false);
    janela.ProximoPasso();
    EXPECT_FALSE(janela.PaginaParcelas());
    EXPECT_TRUE(janela.cbx_Formulas->isChecked());
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto,
              QStringLiteral("Você deve selecionar uma fórmula de cálculo para proseguir com o acordo."));
}

// Debts that keep the agreement from going on are listed by the window in
// the alert window; it stays on the debt page.
TEST_P(JanelaProcessarDados, DividasQueImpedemOAcordo)
{
    const QVariant devedor = ValorUnicoSQL(AliasPadrao, QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = :D"),
                                           {{QStringLiteral("D"), FDivida}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, TP_LOTE) values (901, 1, '1', 0)"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA) "
                               "values (901, 901, :D, :P)"),
                {{QStringLiteral("D"), FDivida}, {QStringLiteral("P"), devedor}});
    TF_Processar_Dados janela(nullptr, FDivida, false, 3, false);
    janela.show();
    janela.grdDividas->selectionModel()->select(janela.grdDividas->model()->index(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    janela.ProximoPasso();
    EXPECT_FALSE(janela.PaginaParcelas());
    ASSERT_EQ(FDialogos.alertas.size(), 1);
    EXPECT_EQ(FDialogos.alertas.first().titulo, QStringLiteral("Validação do Acordo"));
    EXPECT_EQ(FDialogos.alertas.first().aviso, QStringLiteral("As seguintes dívidas impedem a realização de acordo"));
    EXPECT_EQ(FDialogos.alertas.first().linhas,
              (QList<QVariantList>{{QString::number(FDivida), QStringLiteral("Dívida em protesto")}}));
}

// The debt register opens the wizard through its registered factory: true
// and the debts taken after a save; false, with no window, when a
// simulation's date is refused.
TEST_P(JanelaProcessarDados, AbertoPelaFabrica)
{
    RegistrarAcordoNovo();
    QuandoAbrir<TF_Processar_Dados>([&](TF_Processar_Dados *janela) {
        janela->grdDividas->selectionModel()->select(janela->grdDividas->model()->index(0, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        janela->ProximoPasso();
        janela->DBE_Processo->setText(QStringLiteral("9/2026"));
        FDialogos.respostas.enqueue(true);
        janela->Salvar();
    });
    QStringList dividas;
    EXPECT_TRUE(TFabrica<IAbrirAcordoNovo>::Criar()->Executar(nullptr, FDivida, TModoAcordoNovo::Novo, 3, &dividas));
    EXPECT_EQ(dividas, QStringList{QString::number(FDivida)});

    FDialogos.entradas.enqueue(QVariant());
    EXPECT_FALSE(TFabrica<IAbrirAcordoNovo>::Criar()->Executar(nullptr, FDivida, TModoAcordoNovo::Simulacao, 3, &dividas));
    TFabrica<IAbrirAcordoNovo>::Remover();
}

// A schedule refused at the save is told by the window's error boundary,
// naming its instalment; the window stays open and nothing is written.
TEST_P(JanelaProcessarDados, ParcelaRecusadaAoSalvar)
{
    auto janela = NaPaginaDeParcelas();
    janela->Assistente().Vencimentos().CorrigirPrimeiroVencimento(QDate());
    janela->DBE_Processo->setText(QStringLiteral("9/2026"));
    const int antes = Carnes();
    janela->Salvar();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Parcela 1: a data de vencimento não foi preenchida."));
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(Carnes(), antes);
}

// A process with only its year, where the module lets it be left empty:
// the window asks before the save; "Não" stays with nothing written,
// "Sim" saves without a process after the agreement's confirmation.
TEST_P(JanelaProcessarDados, ProcessoSoComAno)
{
    auto janela = NaPaginaDeParcelas();
    janela->DBE_Processo->setText(QStringLiteral("/2026"));
    const int antes = Carnes();
    FDialogos.respostas.enqueue(false);
    janela->Salvar();
    ASSERT_EQ(FDialogos.perguntas.size(), 1);
    EXPECT_TRUE(FDialogos.perguntas.first().startsWith(QStringLiteral("O processo não é obrigatório")));
    EXPECT_EQ(Carnes(), antes);

    FDialogos.respostas.enqueue(true);
    FDialogos.respostas.enqueue(true);
    janela->Salvar();
    ASSERT_EQ(FDialogos.perguntas.size(), 3);
    EXPECT_TRUE(FDialogos.perguntas.last().startsWith(QStringLiteral("Confirma acordo com processo não preenchido")));
    EXPECT_EQ(Carnes(), antes + 1);
    EXPECT_TRUE(janela->DBE_Processo->text().isEmpty());
}

// A simulation closes with "&Fechar", cannot save and never asks.
TEST_P(JanelaProcessarDados, Simulacao)
{
    FDialogos.entradas.enqueue(ServerToday());
    FDialogos.respostas.enqueue(false);   // without the agreements in force
    auto janela = NaPaginaDeParcelas(true);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Simulação de Acordo"));
    EXPECT_EQ(janela->btnCancelar->text(), QStringLiteral("&Fechar"));
    EXPECT_FALSE(janela->btnSalvar->isEnabled());
    janela->Assistente().MarcarAlterado();
    janela->close();
    EXPECT_TRUE(FDialogos.mensagensBotoes.isEmpty());
    EXPECT_FALSE(janela->isVisible());
}

void fprocdt_Parametro(const QString &codigo, const QString &valor)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                {{QStringLiteral("P"), codigo}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                               "values ('KOLT', :P, '', 'C', :V, 255)"),
                {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
}

// RELACDIV holding 0 and 2 offers the fixed forecast and model 1 to a
// normal agreement and nothing to a simulation.
TEST_P(JanelaProcessarDados, EntradasDeImpressao)
{
    fprocdt_Parametro(QStringLiteral("RELACDIV"), QStringLiteral("0,2"));
    auto janela = NaPaginaDeParcelas();
    const QList<QAction *> entradas = janela->MenuImpressao->ppmImprimir->actions();
    ASSERT_EQ(entradas.size(), 5);
    QList<bool> habilitadas;
    for (QAction *entrada : entradas)
        habilitadas << entrada->isEnabled();
    EXPECT_EQ(habilitadas, QList<bool>({true, false, true, false, false}));
    EXPECT_EQ(entradas[0]->text(), QStringLiteral("Previsão Fixa"));
    EXPECT_EQ(entradas[2]->text(), QStringLiteral("Modelo 1 (Todas as Opções)"));

    FDialogos.entradas.enqueue(ServerToday());
    FDialogos.respostas.enqueue(false);   // without the agreements in force
    auto simulacao = NaPaginaDeParcelas(true);
    for (QAction *entrada : simulacao->MenuImpressao->ppmImprimir->actions())
        EXPECT_FALSE(entrada->isEnabled()) << entrada->text().toStdString();
}

// The prints of the instalment page over 1000.00 in three: model 1 with
// the remainder on the last instalment, the chosen scheme instalment by
// instalment, the fixed forecast without correction, fine and interest; a
// simulation's title names its date.
TEST_P(JanelaProcessarDados, ImpressoesDaPrevisao)
{
    fprocdt_Parametro(QStringLiteral("PARC_RAT"), QStringLiteral("0"));
    TPreviaPrevisao previa;
    const QString base = QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("previsao_divida_pg")
                                                                       : QStringLiteral("previsao_divida_fb"));
    previa.Arquivo = base + QStringLiteral(".pdf");
    TFabrica<IJanelasImpressao>::Registrar([&previa] { return std::make_unique<TJanelasImpressaoDe>(previa); });
    auto janela = NaPaginaDeParcelas();
    janela->Edt_Responsavel->setText(QStringLiteral("Responsável Impresso"));

    janela->MenuImpressao->mniModelo1->trigger();
    EXPECT_TRUE(FDialogos.mensagens.isEmpty()) << FDialogos.mensagens.value(0).texto.toStdString();
    for (const char *trecho : {"Previsão do Acordo", "Inscrição: 9100", "Contribuinte da Janela", "Responsável Impresso",
                               "333,33", "333,34", "Valor da Última Parcela", "1.000,00"})
        EXPECT_TRUE(previa.Texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << previa.Texto.toStdString();
    {
        auto relatorio = janela->MenuImpressao->Previsao().CriarModelo(TPrevisaoAcordoDivida::Modelo1);
        relatorio->Relatorio().Imagens(100).first().save(base + QStringLiteral("_modelo1.png"));
    }

    janela->MenuImpressao->mniModelo2Pre->trigger();
    const QDate terceira = janela->Assistente().Vencimentos().Parcelas().at(2).Vencimento;
    EXPECT_TRUE(previa.Texto.contains(terceira.toString(QStringLiteral("dd/MM/yyyy")))) << previa.Texto.toStdString();
    EXPECT_TRUE(previa.Texto.contains(QStringLiteral("3ª")));
    EXPECT_FALSE(previa.Texto.contains(QStringLiteral("Valor da Primeira Parcela")));

    janela->chkImpressao->setChecked(false);
    janela->MenuImpressao->mniPrevisaoFixa->trigger();
    EXPECT_TRUE(previa.Texto.contains(QStringLiteral("Valor Inicial"))) << previa.Texto.toStdString();
    EXPECT_FALSE(previa.Texto.contains(QStringLiteral("Correção")));
    EXPECT_TRUE(previa.Texto.contains(QStringLiteral("Parcelas")));

    FDialogos.entradas.enqueue(ServerToday());
    FDialogos.respostas.enqueue(false);   // without the agreements in force
    auto simulacao = NaPaginaDeParcelas(true);
    simulacao->MenuImpressao->mniModelo1->trigger();
    EXPECT_TRUE(previa.Texto.contains(QStringLiteral("SIMULAÇÃO DE VALORES PARA O DIA: ")
                                      + simulacao->Assistente().DataCalculo().date().toString(QStringLiteral("dd/MM/yyyy"))))
        << previa.Texto.toStdString();
    TFabrica<IJanelasImpressao>::Remover();
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaProcessarDados, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
