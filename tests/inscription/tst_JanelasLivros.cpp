// The debt books' windows offscreen on both servers: the books register
// opened from its menu Tag (grouping, numbering, refusals, the print
// menu), the models register (fixed layouts, number entry) and the book
// picker of the debt register. Pictures go to the test pictures folder.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Despachante.h"
#include "Fabricas.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "F_MostraLivro.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasInscricao.h"
#include "frmLivros.h"
#include "frmLivrosModelo.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

class JanelasLivros : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // Without the model a new database ships: these cases number their own.
        Banco().Executar(QStringLiteral("delete from KOLT_MODELO_LIVROS"));
        EntrarComo(81, QStringLiteral("JOANA"), {QStringLiteral("KOLT_GERE_LIVRO"), QStringLiteral("KOLT_GERE_MODLI")});
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'FOLHAINI'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                        "VALOR) values ('KOLT', 'FOLHAINI', '', 'C', 10, 0, '2')"));
        TDadosTeste dados(AliasPadrao);
        Modelo = dados.ModeloLivro(1, 50, 1, 100);
    }

    void Livro(int referencial, int numero, int ano, const QString &status, const QString &tipo = QStringLiteral("D"))
    {
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, DESCRICAO, "
                                        "TIPO_LIVRO, COMPOSICAO) values (%1, %2, %3, '%4', %5, 'Livro %1', '%6', 'U')")
                             .arg(referencial)
                             .arg(numero)
                             .arg(ano)
                             .arg(status)
                             .arg(Modelo)
                             .arg(tipo));
    }

    int Modelo = 0;
};

// Tag 3: the books grouped by year, newest first; a new book takes the
// next number of its year, a duplicate is refused with the next free one;
// printing checks the book and says the printout is not available yet.
TEST_P(JanelasLivros, LivrosPeloMenu)
{
    Livro(1, 1, 2024, QStringLiteral("A"));
    Livro(2, 1, 2025, QStringLiteral("F"));
    Livro(3, 2, 2025, QStringLiteral("A"));
    TPrincipalTeste principal(RegistrarJanelasInscricao, QSize(1000, 640));

    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmLivros>(3);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Livros"));
    ASSERT_TRUE(janela->dxDBGrid1->Agrupada());
    EXPECT_TRUE(janela->dxDBGrid1->ColunasAgrupadas().first().Descendente);
    EXPECT_TRUE(janela->btnExpandir->isVisible());
    // The first group is the newest year.
    EXPECT_TRUE(janela->dxDBGrid1->LinhaDeGrupo(0));
    const int origem = janela->dxDBGrid1->IndiceOrigem(janela->dxDBGrid1->model()->index(1, 0)).row();
    ASSERT_GE(origem, 0);
    EXPECT_EQ(janela->quPadrao->data(janela->quPadrao->index(origem, janela->quPadrao->IndiceCampo(QStringLiteral("ANO"))),
                                     Qt::DisplayRole)
                  .toInt(),
              2025);
    Capturar(*janela, QStringLiteral("frmLivros"));

    // A new book: leaving the year proposes its number.
    janela->btNovo->click();
    ASSERT_TRUE(janela->Ciclo().Inserindo());
    EXPECT_TRUE(janela->edAno->isEnabled());
    janela->edAno->setText(QStringLiteral("2025"));
    janela->edAnoExit();
    EXPECT_EQ(janela->edLivro->text(), QStringLiteral("3"));
    janela->btSalvar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Defina a descrição."));
    EXPECT_TRUE(janela->Ciclo().Inserindo());
    janela->edDescricao->setText(QStringLiteral("Livro novo"));
    janela->edLivro->setText(QStringLiteral("2"));
    janela->btSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Já existe o livro para o ano selecionado"));
    EXPECT_EQ(janela->edLivro->text(), QStringLiteral("3"));
    Capturar(*janela, QStringLiteral("frmLivros_detalhes"));
    janela->btSalvar->click();
    EXPECT_TRUE(janela->Ciclo().Navegando());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select LIVRO from KOLT_LIVROS where REFERENCIAL = 4")).toInt(), 3);
    EXPECT_EQ(janela->LivroAtual(), 4);

    // Printing an open book is refused; a finished one passes its checks
    // and, without printouts, says so.
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("REFERENCIAL"), 3));
    janela->mnLivro->trigger();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Só é possível imprimir o livro que estiver finalizado!"));
    Banco().Executar(QStringLiteral("update KOLT_MODELO_LIVROS set LAYOUT_FIXO = 1 where REFERENCIAL = %1").arg(Modelo));
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("REFERENCIAL"), 2));
    // The printouts registered, the book goes to them.
    TImpressaoLivro impresso;
    TFabrica<IImprimirLivroDivida>::RegistrarChamada([&impresso](const TImpressaoLivro &livro) { impresso = livro; });
    janela->mnLivro->trigger();
    TFabrica<IImprimirLivroDivida>::Remover();
    EXPECT_EQ(impresso.Referencial, 2);
    EXPECT_EQ(impresso.Layout, 1);
    EXPECT_EQ(impresso.Modulos, QStringLiteral("()"));

    // The module page lists what may still be linked.
    janela->PageControl1->setCurrentWidget(janela->tsModulo);
    EXPECT_FALSE(janela->btNovo->isEnabled());
    EXPECT_FALSE(janela->btImprimir->isEnabled());
    EXPECT_EQ(janela->lbModulos->count(), 6);
    janela->lbModulos->setCurrentRow(5);
    dialogos.respostas.enqueue(true);
    janela->btIncluirModulo->click();
    EXPECT_EQ(janela->lbSelecionados->count(), 1);
    EXPECT_EQ(janela->lbSelecionados->item(0)->text(), QStringLiteral("ZOC"));
    EXPECT_EQ(janela->lbModulos->count(), 5);
    Capturar(*janela, QStringLiteral("frmLivros_modulo"));
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// The insertion the book inscription opens: year and number given and
// locked, open and of the debt register.
TEST_P(JanelasLivros, CriarLivroComAnoENumero)
{
    TDialogosTeste dialogos;
    TfrmLivros janela;
    janela.show();
    janela.IniciarCriacao(QStringLiteral("2026"), QStringLiteral("7"));
    ASSERT_TRUE(janela.Ciclo().Inserindo());
    EXPECT_FALSE(janela.edAno->isEnabled());
    EXPECT_FALSE(janela.edLivro->isEnabled());
    EXPECT_FALSE(janela.cbSituacao->isEnabled());
    EXPECT_FALSE(janela.cbTipoLivro->isEnabled());
    janela.edDescricao->setText(QStringLiteral("Livro de 2026"));
    janela.btSalvar->click();
    EXPECT_EQ(janela.LivroGravado(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select LIVRO || '/' || ANO || STATUS || TIPO_LIVRO from KOLT_LIVROS")).toString(),
              QStringLiteral("7/2026AD"));
}

// A model made in the models window while a book is being created is
// offered once a save is refused, without starting the book again; the
// model chosen before stays chosen.
TEST_P(JanelasLivros, RecusaRecarregaModelos)
{
    TDialogosTeste dialogos;
    TfrmLivros janela;
    janela.show();
    janela.IniciarCriacao(QStringLiteral("2026"), QStringLiteral("7"));
    ASSERT_EQ(janela.cbModelo->count(), 1);
    EXPECT_EQ(janela.cbModelo->currentData().toInt(), Modelo);

    TDadosTeste dados(AliasPadrao);
    const int novo = dados.ModeloLivro(2, 64, 1, 200);
    janela.btSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Defina a descrição."));
    ASSERT_TRUE(janela.Ciclo().Inserindo());
    EXPECT_EQ(janela.cbModelo->currentData().toInt(), Modelo);
    const int posicao = janela.cbModelo->findData(novo);
    ASSERT_GE(posicao, 0);
    EXPECT_EQ(janela.cbModelo->itemText(posicao), QStringLiteral("2"));

    janela.cbModelo->setCurrentIndex(posicao);
    janela.edDescricao->setText(QStringLiteral("Livro de 2026"));
    janela.btSalvar->click();
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select MODLIVRO from KOLT_LIVROS where LIVRO = 7 and ANO = 2026")).toInt(),
              novo);
}

// Tag 39: a fixed layout locks its lines; the model number takes digits up
// to 32767; a model in use is not edited.
TEST_P(JanelasLivros, ModelosPeloMenu)
{
    TPrincipalTeste principal(RegistrarJanelasInscricao, QSize(1000, 640));

    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmLivrosModelo>(39);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Modelos de Livros"));
    janela->btNovo->click();
    ASSERT_TRUE(janela->Ciclo().Inserindo());
    EXPECT_EQ(janela->edModelo->text(), QStringLiteral("2"));
    janela->edModelo->clear();
    Digitar(janela->edModelo, QStringLiteral("3276a8"));
    EXPECT_EQ(janela->edModelo->text(), QStringLiteral("3276"));
    janela->edModelo->setText(QStringLiteral("2"));

    struct TCaso
    {
        int Layout;
        QString Linhas;
        bool Travado;
    };
    for (const TCaso &caso : {TCaso{1, QStringLiteral("50"), true}, TCaso{2, QStringLiteral("64"), true},
                              TCaso{3, QStringLiteral("10"), true}, TCaso{0, QString(), false}}) {
        SCOPED_TRACE(caso.Layout);
        janela->cbLayout->setCurrentIndex(caso.Layout);
        EXPECT_EQ(janela->edLinhasPagina->text(), caso.Linhas);
        EXPECT_EQ(janela->edLinhasRegistro->text(), caso.Travado ? QStringLiteral("1") : QString());
        EXPECT_EQ(janela->edLinhasPagina->isReadOnly(), caso.Travado);
    }
    janela->edLinhasPagina->setText(QStringLiteral("0"));
    janela->edLinhasExit(janela->edLinhasPagina);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Valor Inválido, o valor deverá ser maior que 0"));
    EXPECT_TRUE(janela->edLinhasPagina->text().isEmpty());
    janela->cbLayout->setCurrentIndex(1);
    Capturar(*janela, QStringLiteral("frmLivrosModelo"));
    janela->btSalvar->click();
    EXPECT_TRUE(janela->Ciclo().Navegando());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select LINHAS_PAG from KOLT_MODELO_LIVROS where MODELO = 2")).toInt(), 50);

    // The canonical model is used by a book: its edit is refused.
    Livro(1, 1, 2026, QStringLiteral("A"));
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("REFERENCIAL"), Modelo));
    janela->btEditar->click();
    EXPECT_TRUE(janela->Ciclo().Navegando());
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Não será permitido alterar esse modelo pois existe livro cadastrado para ele."));
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// The picker lists the open books of one type only; "&Ok" waits for a
// click; cancelling gives -1.
TEST_P(JanelasLivros, SeletorDeLivros)
{
    Livro(1, 1, 2025, QStringLiteral("A"));
    Livro(2, 2, 2025, QStringLiteral("F"));
    Livro(3, 3, 2025, QStringLiteral("B"));
    Livro(4, 4, 2025, QStringLiteral("I"));
    Livro(5, 1, 2026, QStringLiteral("A"));
    Livro(6, 1, 2026, QStringLiteral("A"), QStringLiteral("E"));

    TF_MostraLivro seletor(5, QStringLiteral("D"));
    ASSERT_EQ(seletor.quLivros->Quantidade(), 2);
    EXPECT_EQ(seletor.quLivros->Valor(QStringLiteral("REFERENCIAL")).toInt(), 5);
    EXPECT_FALSE(seletor.btOk->isEnabled());
    seletor.show();
    Capturar(seletor, QStringLiteral("F_MostraLivro"));
    const QModelIndex segunda = seletor.grLivros->model()->index(1, 1);
    emit seletor.grLivros->clicked(segunda);
    ASSERT_TRUE(seletor.btOk->isEnabled());
    seletor.btOk->click();
    EXPECT_EQ(seletor.Escolhido(), 1);

    QuandoAbrir<TF_MostraLivro>([](TF_MostraLivro *dialogo) { dialogo->btCancelar->click(); });
    EXPECT_EQ(TF_MostraLivro::PegaLivro(1, QStringLiteral("E"), QStringLiteral("2026")), -1);
    QuandoAbrir<TF_MostraLivro>([](TF_MostraLivro *dialogo) {
        EXPECT_EQ(dialogo->quLivros->Quantidade(), 1);
        emit dialogo->grLivros->clicked(dialogo->grLivros->model()->index(0, 1));
        dialogo->btOk->click();
    });
    EXPECT_EQ(TF_MostraLivro::PegaLivro(-1, QStringLiteral("E"), QStringLiteral("2026")), 6);
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasLivros, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
