/*
 * Drives the filter dialog TF_Filtro through its own widgets and checks what it leaves in the
 * TConstrutorDeFiltro that opened it. The fixture registers the dialog with the factory and gives
 * the composer two fields; a test queues an action for the dialog, opens it, and then reads the
 * SQL, the readable text and the limit from the composer. Since the composer outlives the dialog,
 * successive openings show what is kept, replaced or dropped. The last test reaches the same
 * dialog from two real windows and counts the records left in their lists. Expected SQL values
 * differ by server, in lower case on Postgres.
 */
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "F_Filtro.h"
#include "F_ListaTelef.h"
#include "F_Padrao.h"
#include "FiltroAtual.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ListaTelefonica.h"
#include "frmPadraoCadastro.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QtTest/QTest>

namespace {

// Both texts are looked up as the user sees them, and the condition only after the field is set,
// so the search runs on the list as it stands for that field. A label that is not there gives -1
// from findText, which leaves the box without a selection.
void tfil_Escolher(TF_Filtro *dialogo, const QString &campo, const QString &condicao)
{
    dialogo->cbCampos->setCurrentIndex(dialogo->cbCampos->findText(campo));
    dialogo->cbCondicao->setCurrentIndex(dialogo->cbCondicao->findText(condicao));
}

// Goes through the button, not the model. A click on a disabled button does nothing, so the check
// before it reports the field at once, where otherwise only a missing row would show later. The
// text may be empty.
void tfil_Adicionar(TF_Filtro *dialogo, const QString &campo, const QString &condicao, const QString &texto)
{
    tfil_Escolher(dialogo, campo, condicao);
    dialogo->edTexto->setText(texto);
    EXPECT_TRUE(dialogo->btAdicionar->isEnabled()) << campo.toStdString();
    dialogo->btAdicionar->click();
}

void tfil_Imagem(QWidget &janela, const QString &nome, bool postgres)
{
    janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (postgres ? QStringLiteral("_pg.png")
                                                                           : QStringLiteral("_fb.png"))));
}

// A register window of the shell over a small table, its list fields
// offered to the filter.
class TfrmCores : public TfrmPadraoCadastro
{
public:
    TfrmCores() : TfrmPadraoCadastro(QStringLiteral("Cores"))
    {
        NomeTabela = QStringLiteral("CORES");
        NomeCampoID = QStringLiteral("ID");
        NomeCampoPesquisa = QStringLiteral("c.NOME");
        BotaoFiltro = true;
        // %pesquisa and %Filtro are joined by "and", so what replaces each must be a condition
        // valid on its own. The alias c is the one used in NomeCampoPesquisa.
        quPadrao->DefinirSQL(QStringLiteral("select c.ID, c.NOME from CORES c where %pesquisa and %Filtro order by c.NOME"));
        TCampo id = NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Código"));
        id.Tag = 1;
        TCampo nome = NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome"));
        nome.Tag = 2;
        quPadrao->AdicionarCampo(id);
        quPadrao->AdicionarCampo(nome);
        quPadraoEdicao->DefinirSQL(QStringLiteral("select * from CORES where ID = :id"));
        // Called last, with the names, both queries and the fields already in place. Nothing here
        // adds fields to ConstrutorDeFiltro1, yet JanelasFiltramPeloDialogo finds both of them
        // there once the window is shown.
        FormCreate();
    }
};

// Construtor is a member so that several openings within one test share it. Info is global and
// changed by SetUp and by some tests, so the copy in FInfo goes back in TearDown, along with the
// removal of the factory entry.
class DialogoFiltro : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Widgets cannot be created without a QApplication; a failed ASSERT here keeps the test
        // body from running.
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        Info.Codigo_Usuario = 7;
        Info.SysAdmin = false;
        // Construtor.Executar reaches the dialog through this entry; LimiteECampos replaces it
        // with a lambda for its last check.
        TFabrica<IDialogoFiltro>::RegistrarChamada(&TF_Filtro::Compor);
        // The screen name and user number 7 recur in the row that FiltrosSalvosNoDialogo inserts
        // by hand, so they must change together.
        Construtor.NomeTela = QStringLiteral("F_Teste");
        // The first text goes into the SQL, prefix included, and the second is the label the tests
        // look up in the field box.
        Construtor.AddCampos(QStringLiteral("U.NOME"), QStringLiteral("Login"), u'C', 15, 0, QString(),
                             QStringLiteral("ecNormal"));
        Construtor.AddCampos(QStringLiteral("U.CODIGO_USUARIO"), QStringLiteral("Código"), u'N', 5, 0, QString(),
                             QStringLiteral("ecNormal"));
    }
    void TearDown() override
    {
        TFabrica<IDialogoFiltro>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Runs Executar with the dialog driven by acao.
    bool Executar(const std::function<void(TF_Filtro *)> &acao)
    {
        // Must come before Executar, which does not return until the dialog has closed. The result
        // is true for an applied filter and false for a cancelled one.
        QuandoAbrir<TF_Filtro>(acao);
        return Construtor.Executar();
    }

    TConstrutorDeFiltro Construtor;
    TInfo FInfo;
};

// Without fields nothing can be applied and nothing changes.
TEST_P(DialogoFiltro, SemCamposNadaSeAplica)
{
    // A composer of its own, because the fixture's already has fields. It starts with values so
    // that clearing or overwriting them would show.
    TConstrutorDeFiltro vazio;
    vazio.LinhaRetornoSQL = QStringLiteral("X = 1");
    vazio.Resultado = QStringLiteral("X = 1");
    vazio.LinhaApres = QStringLiteral("'X' Igual a '1'");
    vazio.XMLFiltro = QStringLiteral("texto");
    QuandoAbrir<TF_Filtro>([](TF_Filtro *dialogo) {
        EXPECT_FALSE(dialogo->btAplicar->isEnabled());
        EXPECT_FALSE(dialogo->btAdicionar->isEnabled());
        EXPECT_FALSE(dialogo->btLimpar->isEnabled());
        // The button is disabled, so this click has no effect and the dialog still has to be
        // closed by the next call.
        dialogo->btAplicar->click();
        dialogo->btCancelarClick();
    });
    EXPECT_FALSE(vazio.Executar());
    EXPECT_EQ(vazio.Resultado, QStringLiteral("X = 1"));
    EXPECT_EQ(vazio.LinhaApres, QStringLiteral("'X' Igual a '1'"));
    EXPECT_EQ(vazio.XMLFiltro, QStringLiteral("texto"));
}

// Apply, reopen with the rows, remove them all, apply again; a cancelled
// dialog keeps the filter before it; a refused check applies nothing.
TEST_P(DialogoFiltro, AplicarRemoverECancelar)
{
    // Lives for the whole test, so the count of two messages further down also proves that the
    // first two openings raised none.
    TDialogosTeste dialogos;
    EXPECT_TRUE(Executar([this](TF_Filtro *dialogo) {
        tfil_Adicionar(dialogo, QStringLiteral("Login"), QStringLiteral("Igual a"), QStringLiteral("O'B"));
        tfil_Imagem(*dialogo, QStringLiteral("filtro_condicoes"), Postgres());
        dialogo->btAplicar->click();
    }));
    const QString aplicado = Construtor.Resultado;
    // The quote is doubled for SQL, so O'B becomes 'O''B', or 'o''b' on Postgres, while the
    // readable text keeps it as typed.
    EXPECT_TRUE(aplicado.contains(Postgres() ? QStringLiteral("'o''b'") : QStringLiteral("'O''B'")));
    EXPECT_EQ(Construtor.LinhaApres, QStringLiteral("'Login' Igual a 'O'B'"));
    EXPECT_EQ(Construtor.UltimaExp, QStringLiteral("."));

    EXPECT_FALSE(Executar([](TF_Filtro *dialogo) {
        // The single row was rebuilt from the filter applied before. The parenthesis and the
        // second condition give the cancel something to discard.
        EXPECT_EQ(dialogo->Filtro().Linhas().size(), 1);
        dialogo->btAbreClick();
        tfil_Adicionar(dialogo, QStringLiteral("Código"), QStringLiteral("Maior que"), QString());
        dialogo->btCancelar->click();
    }));
    EXPECT_EQ(Construtor.Resultado, aplicado);
    EXPECT_EQ(Construtor.UltimaExp, QStringLiteral("."));

    // "(" and ")" with nothing between, then a lone "(": refused, not applied.
    EXPECT_FALSE(Executar([](TF_Filtro *dialogo) {
        // Two refusals in one opening: "()" gives the first message, btLimpar clears the rows, and
        // the lone "(" gives the second.
        dialogo->btAbre->click();
        dialogo->btFecha->click();
        dialogo->btAplicar->click();
        dialogo->btLimpar->click();
        dialogo->btAbre->click();
        dialogo->btAplicar->click();
        // A refused filter must leave the dialog open, so it is the cancel that ends this run.
        EXPECT_TRUE(dialogo->isVisible());
        dialogo->btCancelar->click();
    }));
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    const QString inicio = QStringLiteral("Não foi possível aplicar o filtro pelo(s) seguinte(s) motivo(s): \n");
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Filtro Inválido"));
    EXPECT_EQ(dialogos.mensagens[0].texto,
              inicio + QStringLiteral("Existe(m) parênteses vazio(s)(Sem Conteúdo) dentro do filtro criado"));
    EXPECT_EQ(dialogos.mensagens[1].texto,
              inicio + QStringLiteral("Existe(m) parênteses aberto(s) que não foi(am) fechado(s)"));
    EXPECT_EQ(Construtor.Resultado, aplicado);

    EXPECT_TRUE(Executar([](TF_Filtro *dialogo) {
        // Ticking the colRemover cell is how a row is removed; IndiceDe finds the cell by the
        // row's IdRegistro. With no rows left, applying still returns true and empties the three
        // texts.
        TFiltroAtual &filtro = dialogo->Filtro();
        filtro.setData(filtro.IndiceDe(filtro.Linhas().first().IdRegistro, TFiltroAtual::colRemover), Qt::Checked,
                       Qt::CheckStateRole);
        dialogo->btAplicar->click();
    }));
    EXPECT_TRUE(Construtor.Resultado.isEmpty());
    EXPECT_TRUE(Construtor.LinhaRetornoSQL.isEmpty());
    EXPECT_TRUE(Construtor.LinhaApres.isEmpty());
}

// A value list is typed item by item; Enter adds the item, not the
// condition. An administrator sees the SQL; left as it is, it is the rows'.
TEST_P(DialogoFiltro, ListaDeValoresDigitada)
{
    TDialogosTeste dialogos;
    Info.SysAdmin = true;
    // Takes effect because SysAdmin is set; for an ordinary user the same call leaves ExibeLimite
    // false, as LimiteECampos shows.
    Construtor.SetExibeLimite(true);
    EXPECT_TRUE(Executar([this, &dialogos](TF_Filtro *dialogo) {
        tfil_Escolher(dialogo, QStringLiteral("Código"), QStringLiteral("Está em"));
        // isVisibleTo asks whether the panel would show with the dialog, so the check does not
        // depend on the dialog being on screen.
        EXPECT_TRUE(dialogo->pnlLista->isVisibleTo(dialogo));
        for (const QString &entrada : {QStringLiteral("1.5"), QStringLiteral("-3"), QStringLiteral("x")}) {
            dialogo->edItem->setText(entrada);
            QTest::keyClick(dialogo->edItem, Qt::Key_Return);
        }
        // "x" is refused once, by name, and stays in the entry line.
        ASSERT_EQ(dialogo->lstItens->count(), 2);
        EXPECT_EQ(dialogo->lstItens->item(0)->text(), QStringLiteral("1.5"));
        EXPECT_EQ(dialogo->lstItens->item(1)->text(), QStringLiteral("-3"));
        EXPECT_EQ(dialogo->edItem->text(), QStringLiteral("x"));
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("O item \"x\" da lista não é um número.")));
        dialogo->edItem->clear();
        // A pasted list with an item that is no number is not taken at all.
        QApplication::clipboard()->setText(QStringLiteral("7 \"1,5\""));
        // The quotes keep the comma inside one item, and "1,5" is no number although 1.5 was
        // accepted. The count staying at 2 shows that the valid 7 was dropped with it.
        dialogo->btColarItens->click();
        EXPECT_EQ(dialogo->lstItens->count(), 2);
        ASSERT_EQ(dialogos.mensagens.size(), 2);
        EXPECT_TRUE(dialogos.mensagens[1].texto.startsWith(QStringLiteral("O item \"1,5\" da lista não é um número.")));
        // Neither Enter nor the paste made a row; btAdicionar turns the list into a condition.
        EXPECT_TRUE(dialogo->Filtro().Linhas().isEmpty());
        dialogo->btAdicionar->click();
        EXPECT_TRUE(dialogo->mmSQL->isVisibleTo(dialogo));
        EXPECT_TRUE(dialogo->gbLimite->isVisibleTo(dialogo));
        tfil_Escolher(dialogo, QStringLiteral("Código"), QStringLiteral("Está em"));
        tfil_Imagem(*dialogo, QStringLiteral("filtro_administrador"), Postgres());
        dialogo->btAplicar->click();
    }));
    // Items keep their typed order and go unquoted, since the field is numeric: 1.5 and -3 give
    // (1.5,-3).
    EXPECT_EQ(Construtor.Resultado.trimmed(), QStringLiteral("U.CODIGO_USUARIO  in (1.5,-3)"));
}

// The limit: kept by LimpaFiltro, never negative, its box only for
// administrators unless the window offers it to all.
TEST_P(DialogoFiltro, LimiteECampos)
{
    // SysAdmin is false here, so SetExibeLimite alone does not show the box, but the hidden spin
    // box still carries the 30.
    Construtor.Limite = 30;
    Construtor.SetExibeLimite(true);
    EXPECT_FALSE(Construtor.ExibeLimite());
    Construtor.LimpaFiltro();
    EXPECT_FALSE(Executar([](TF_Filtro *dialogo) {
        EXPECT_FALSE(dialogo->gbLimite->isVisibleTo(dialogo));
        EXPECT_EQ(dialogo->spLimite->value(), 30);
        dialogo->btCancelar->click();
    }));
    Construtor.ExibirLimite();
    EXPECT_TRUE(Executar([](TF_Filtro *dialogo) {
        EXPECT_TRUE(dialogo->gbLimite->isVisibleTo(dialogo));
        dialogo->spLimite->setValue(12);
        dialogo->btAplicar->click();
    }));
    EXPECT_EQ(Construtor.Limite, 12);

    // Takes the dialog's place and writes a negative limit, which Executar turns into 0. From here
    // on Executar would run this lambda, so the dialog below is built directly.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) { construtor.Limite = -5; });
    EXPECT_FALSE(Construtor.Executar());
    EXPECT_EQ(Construtor.Limite, 0);

    // GetCampo counts from 1: 0 gives an empty description with -1 as both sizes, while 1 gives A
    // and 3 gives C below.
    const TCampoFiltro nenhum = Construtor.GetCampo(0);
    EXPECT_EQ(nenhum.Tamanho, -1);
    EXPECT_EQ(nenhum.Decimais, -1);
    EXPECT_EQ(nenhum.OrdemFiltro, 0);
    Construtor.LimpaCampos();
    // Apart from names and labels, the three calls differ only in the sixth argument: 5 and 999
    // give a bold entry in the field box, 1999 a plain one.
    Construtor.AddCamposDic(QStringLiteral("A"), QStringLiteral("A"), u'C', 5, 0, 5, QString(), QString());
    Construtor.AddCamposDic(QStringLiteral("B"), QStringLiteral("B"), u'C', 5, 0, 1999, QString(), QString());
    Construtor.AddCamposDic(QStringLiteral("C"), QStringLiteral("C"), u'C', 5, 0, 999, QString(), QString());
    EXPECT_EQ(Construtor.GetCampo(1).NomeCampo, QStringLiteral("A"));
    EXPECT_EQ(Construtor.GetCampo(3).TabelaExterna, QStringLiteral("nil"));
    TF_Filtro dialogo(Construtor);
    QList<bool> negrito;
    for (int i = 0; i < dialogo.cbCampos->count(); ++i)
        negrito.append(dialogo.cbCampos->itemData(i, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(negrito, (QList<bool>{true, false, true}));
}

// Saved from the dialog, listed for the window, loaded back through the
// rows; an old text-only filter only for administrators.
TEST_P(DialogoFiltro, FiltrosSalvosNoDialogo)
{
    TDialogosTeste dialogos;
    // Answers to the name prompt, used in order, one for each press of btSalvar: the blanks are
    // refused and "Meu filtro" is saved.
    dialogos.textos.enqueue(QStringLiteral("   "));
    dialogos.textos.enqueue(QStringLiteral("Meu filtro"));
    EXPECT_FALSE(Executar([](TF_Filtro *dialogo) {
        tfil_Adicionar(dialogo, QStringLiteral("Login"), QStringLiteral("Contenha"), QStringLiteral("ANA"));
        dialogo->btSalvar->click();
        dialogo->btSalvar->click();
        // Cancelling drops the filter of this opening but not the saved one, which the next
        // opening lists.
        dialogo->btCancelar->click();
    }));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Salvar Filtro"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Nome do filtro não pode ser vazio."));

    Banco().Executar(QStringLiteral("insert into UVE_FILTRO_SQL values (5, 'KOLT', 7, 'F_Teste', 'Velho', "
                                    "'1=1', '', 'texto antigo', 0)"));
    EXPECT_TRUE(Executar([&](TF_Filtro *dialogo) {
        dialogo->btLocalizar->click();
        ASSERT_EQ(dialogo->grdFiltros->rowCount(), 2);
        EXPECT_EQ(dialogo->grdFiltros->item(0, 1)->text(), QStringLiteral("Meu filtro"));
        // The argument is the row in the grid: 1 is "Velho", refused because SysAdmin is false,
        // and 0 is the filter saved above, which brings back its one row and the first page.
        dialogo->CarregarFiltro(1);
        EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Filtro antigo: somente administradores podem carregá-lo."));
        tfil_Imagem(*dialogo, QStringLiteral("filtro_salvos"), Postgres());
        dialogo->CarregarFiltro(0);
        EXPECT_EQ(dialogo->pcPaginas->currentIndex(), 0);
        EXPECT_EQ(dialogo->Filtro().Linhas().size(), 1);
        dialogo->btAplicar->click();
    }));
    EXPECT_TRUE(Construtor.Resultado.contains(Postgres() ? QStringLiteral("'%ana%'") : QStringLiteral("'%ANA%'")));
    EXPECT_FALSE(Construtor.Resultado.contains(QStringLiteral("1=1")));
}

// The windows that hold a composer filter their lists through the dialog.
TEST_P(DialogoFiltro, JanelasFiltramPeloDialogo)
{
    TDialogosTeste dialogos;
    // A static switch shared by the whole process, so the last line of this test sets it back.
    TF_Padrao::AutoSaveGridError = true;
    TListaTelefonica::AjustarEsquema();
    Banco().Executar(QStringLiteral("insert into UVE_TELEFONES (NOME, RAMAL) values ('Carla Dias', '210')"));
    Banco().Executar(QStringLiteral("insert into UVE_TELEFONES (NOME, RAMAL) values ('Bruno Lima', '211')"));
    {
        TF_ListaTelef lista;
        lista.show();
        ASSERT_EQ(lista.Dados->Lista->Quantidade(), 2);
        // Queued before btnFiltrarClick, which returns after the dialog has closed; the list can
        // then be counted at once.
        QuandoAbrir<TF_Filtro>([](TF_Filtro *dialogo) {
            tfil_Adicionar(dialogo, QStringLiteral("Nome"), QStringLiteral("Contenha"), QStringLiteral("Lima"));
            dialogo->btAplicar->click();
        });
        lista.btnFiltrarClick();
        ASSERT_EQ(lista.Dados->Lista->Quantidade(), 1);
        EXPECT_EQ(lista.Dados->Lista->Valor(QStringLiteral("NOME")).toString(), QStringLiteral("Bruno Lima"));
    }

    Banco().Executar(QStringLiteral("create table CORES (ID integer not null primary key, NOME varchar(30))"));
    Banco().Executar(QStringLiteral("insert into CORES values (1, 'AZUL')"));
    Banco().Executar(QStringLiteral("insert into CORES values (2, 'VERDE')"));
    TfrmCores cores;
    cores.show();
    // Message boxes are caught by dialogos and would go unseen, so a failure here prints the last
    // one.
    ASSERT_EQ(cores.ConstrutorDeFiltro1.Campos().size(), 2)
        << (dialogos.mensagens.isEmpty() ? std::string() : dialogos.mensagens.last().texto.toStdString());
    QuandoAbrir<TF_Filtro>([](TF_Filtro *dialogo) {
        tfil_Adicionar(dialogo, QStringLiteral("Nome"), QStringLiteral("Começa com"), QStringLiteral("VER"));
        dialogo->btAplicar->click();
    });
    cores.btFiltrarClick();
    ASSERT_EQ(cores.quPadrao->Quantidade(), 1);
    EXPECT_EQ(cores.quPadrao->Valor(QStringLiteral("NOME")).toString(), QStringLiteral("VERDE"));
    TF_Padrao::AutoSaveGridError = false;
}

INSTANTIATE_TEST_SUITE_P(Servidores, DialogoFiltro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
