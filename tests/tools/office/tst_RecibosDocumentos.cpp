/*
 * Checks the register of lent documents, first through TCadastroRecibos and then through its
 * window TF_Carga, on each database server of the test setup. A loan is one row that is inserted
 * when the document goes out and updated when it returns, and the tests follow that row through
 * list, grid, table and audit lines. recit_Preencher supplies the kinds of document and two loans
 * whose keys 1 and 2 the tests use directly. One test leaves it out to see the kinds that a new
 * database brings along.
 */
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EscritorioTeste.h"
#include "F_Carga.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "RecibosDocumentos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Kinds of descriptive table 1 (3 is inactive, PRONT keyed by letters) in
// place of those a new database starts with, a kind of another table, and
// one loan of each kind 1 and 3, keyed 1 and 2 by the database.
void recit_Preencher(TBancoTeste &banco)
{
    banco.Executar(QStringLiteral("delete from UVE_TABELAS_DESCRITIVAS where ID = 1"));
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (1, '1', 'Processo', 'S')"));
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (1, '2', 'Pasta', 'S')"));
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (1, '3', 'Fita', 'N')"));
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (1, 'PRONT', 'Prontuário', 'S')"));
    // The same kind of row under another table number; it must never turn up among the kinds of
    // document.
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (26, '4', 'Rua', 'S')"));
    // The order of these two inserts matters, because the database numbers the rows: this loan
    // gets key 1 and the next key 2. RETORNO is left out in both, so both documents are still out.
    banco.Executar(QStringLiteral(
        "insert into UVE_RECIBO_DOCUMENTO (TIPO_CARGA, DOCUMENTO, RESPONSAVEL, SAIDA, USUARIO_REG_SAIDA) "
        "values ('1', 'PROC-2024/15', 'Dr. Paulo', '2024-03-10 00:00:00', 80)"));
    // Uses the inactive kind 3, as an old loan may after its kind was switched off.
    banco.Executar(QStringLiteral(
        "insert into UVE_RECIBO_DOCUMENTO (TIPO_CARGA, DOCUMENTO, RESPONSAVEL, SAIDA) "
        "values ('3', 'FITA-7', 'Setor de Arquivo', '2024-01-05 00:00:00')"));
}

} // namespace

// Adds only a suite name to the base fixture. The tests fill the database themselves, which lets
// one of them look at a new database as it is.
class RecibosDocumentos : public TTesteEscritorio
{
};

// Follows one loan through its life: saved without a key it is inserted, read back from the list
// and saved with its key it updates the same row.
TEST_P(RecibosDocumentos, AHandOutIsReturnedByEditingTheSameRow)
{
    recit_Preencher(Banco());
    TReciboDocumento recibo;
    recibo.TipoCarga = QStringLiteral("2");
    // Quotes, a semicolon and a percent sign in the name must reach both the table and the audit
    // line unchanged.
    recibo.Documento = QStringLiteral("PASTA 'A'; 100%");
    recibo.Responsavel = QStringLiteral("João da Conceição");
    recibo.Saida = QDate(2024, 4, 1);
    recibo.UsuarioRegSaida = 80;
    TCadastroRecibos::Gravar(recibo);
    // Gravar writes the new key into the object passed to it. The seeded rows hold keys 1 and 2,
    // so a new one must be larger.
    ASSERT_GT(recibo.Chave, 2);

    TConjuntoDados dados;
    TCadastroRecibos::CarregarLista(dados);
    // Localizar makes the new loan the current row, and ReciboAtual below reads from the current
    // row; the assertion keeps the test from going on with another loan.
    ASSERT_TRUE(dados.Localizar(QStringLiteral("CHAVE"), recibo.Chave));
    TReciboDocumento lido = TCadastroRecibos::ReciboAtual(dados);
    EXPECT_EQ(lido.Documento, recibo.Documento);
    EXPECT_EQ(lido.Saida, QDate(2024, 4, 1));
    // A null in the table is read as an invalid date, and the missing user as 0.
    EXPECT_FALSE(lido.Retorno.isValid()) << "still out";
    EXPECT_EQ(lido.UsuarioRegRetorno, 0);
    EXPECT_TRUE(dados.Valor(QStringLiteral("RETORNO")).isNull());

    lido.Retorno = QDate(2024, 4, 20);
    lido.UsuarioRegRetorno = 80;
    TCadastroRecibos::Gravar(lido);
    // Two seeded loans and the new one make 3; a return saved as a second row would give 4.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_RECIBO_DOCUMENTO")).toInt(), 3);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select RETORNO from UVE_RECIBO_DOCUMENTO where CHAVE = %1").arg(recibo.Chave))
                  .toDateTime()
                  .date(),
              QDate(2024, 4, 20));
    // One line for the insert and one for the update, in that order, each with the right and the
    // text parted by a bar.
    EXPECT_EQ(LinhasAuditoria(), QStringList({QStringLiteral("UVE_GERI_RECIBO|Incluiu documento: PASTA 'A'; 100%"),
                                              QStringLiteral("UVE_GERI_RECIBO|Alterou documento: PASTA 'A'; 100%")}));
}

// Excluir is called directly, so no question may appear; asking is left to the window.
TEST_P(RecibosDocumentos, DeletingWritesTheAuditLineAndAsksNothing)
{
    recit_Preencher(Banco());
    TDialogosTeste d;
    TReciboDocumento recibo;
    // The key picks the row to delete, while the document name set here supplies the text of the
    // audit line.
    recibo.Chave = 1;
    recibo.Documento = QStringLiteral("PROC-2024/15");
    TCadastroRecibos::Excluir(recibo);
    EXPECT_TRUE(d.mensagensBotoes.isEmpty()) << "the window asks";
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_RECIBO_DOCUMENTO")).toInt(), 1);
    EXPECT_EQ(LinhasAuditoria(), QStringList({QStringLiteral("UVE_GERI_RECIBO|Excluiu documento: PROC-2024/15")}));
}

TEST_P(RecibosDocumentos, OnlyActiveKindsOfTableOneAreOffered)
{
    recit_Preencher(Banco());
    // Kind 3 is missing because it is inactive, and key 4 because it belongs to table 26. PRONT
    // shows that keys are text and need not be numbers.
    const QList<QPair<QString, QString>> esperados = {{QStringLiteral("1"), QStringLiteral("Processo")},
                                                      {QStringLiteral("2"), QStringLiteral("Pasta")},
                                                      {QStringLiteral("PRONT"), QStringLiteral("Prontuário")}};
    EXPECT_EQ(TCadastroRecibos::TiposCarga(), esperados);
    EXPECT_EQ(TCadastroRecibos::DescricaoTipoCarga(QStringLiteral("PRONT")), QStringLiteral("Prontuário"));
    // An inactive kind has no description here, which is why the window shows such a loan with an
    // empty kind.
    EXPECT_EQ(TCadastroRecibos::DescricaoTipoCarga(QStringLiteral("3")), QString());
}

// ---------------------------------------------------------------- window

class JanelaCarga : public TTesteEscritorio
{
protected:
    // Checks for a QApplication before any widget is made; if there is none, the fatal assertion
    // ends the set-up and the test body does not run.
    void SetUp() override
    {
        TTesteEscritorio::SetUp();
        ASSERT_TRUE(TemQApplication());
        recit_Preencher(Banco());
    }
};

// On a new database, as it comes, the kinds are there to choose.
TEST_P(RecibosDocumentos, ANewDatabaseOffersTheKindsOfDocuments)
{
    // This test belongs to the fixture without sample data, as recit_Preencher would replace the
    // very kinds it looks for. It therefore has to check for the QApplication itself.
    ASSERT_TRUE(TemQApplication());
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_RECIBO")});
    TF_Carga janela;
    janela.show();
    janela.btnNovo->click();
    QStringList tipos;
    for (int i = 0; i < janela.cbxTipoCarga->count(); ++i)
        tipos.append(janela.cbxTipoCarga->itemText(i));
    // An empty entry comes first, so a new loan starts without a kind chosen for the clerk.
    EXPECT_EQ(tipos, QStringList({QString(), QStringLiteral("Processo Administrativo"),
                                  QStringLiteral("Processo Judicial"), QStringLiteral("Pasta"), QStringLiteral("Livro"),
                                  QStringLiteral("Certidão de Dívida Ativa"), QStringLiteral("Documento Avulso")}));
    // Leaves edit mode before the window is destroyed at the end of the test.
    janela.btnCancelar->click();
}

// The list of kinds has no entry for an inactive one, so the field stays empty. Saving the loan
// must not take that empty field for a new choice.
TEST_P(JanelaCarga, AnInactiveKindShowsEmptyAndSurvivesASave)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_RECIBO")});
    TDialogosTeste d;
    TF_Carga janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Recibo de Doumentos"));
    ASSERT_EQ(janela.Documentos()->Quantidade(), 2);
    // Until the clerk keeps a layout of his own, the grid is sorted by the holder.
    const QModelIndex primeira =
        janela.grdDocumentos->model()->index(0, janela.grdDocumentos->IndiceColuna(QStringLiteral("RESPONSAVEL")));
    EXPECT_EQ(janela.grdDocumentos->TextoExibido(primeira), QStringLiteral("Dr. Paulo"));
    janela.show();
    // Key 2 is the loan 'FITA-7' of the inactive kind 3.
    ASSERT_TRUE(janela.Documentos()->Localizar(QStringLiteral("CHAVE"), 2));
    EXPECT_EQ(janela.cbxTipoCarga->currentText(), QString());

    janela.btnEditar->click();
    EXPECT_FALSE(janela.pgcPrincipal->isTabEnabled(0)) << "no page change while editing";
    EXPECT_FALSE(DataDoCampo(janela.edtRetorno).isValid());
    // A date typed by mistake is emptied again with Delete.
    MostrarDataNoCampo(janela.edtSaida, QDate(2024, 1, 6));
    // The key press is sent straight to the field and handled before sendEvent returns, so the
    // next line already sees the result and the field needs no focus.
    QKeyEvent apagar(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(janela.edtSaida, &apagar);
    EXPECT_FALSE(DataDoCampo(janela.edtSaida).isValid());
    // Puts back the date the loan had, so that the return date is the only real change to be
    // saved.
    MostrarDataNoCampo(janela.edtSaida, QDate(2024, 1, 5));
    MostrarDataNoCampo(janela.edtRetorno, QDate(2024, 2, 1));
    janela.btnSalvar->click();
    EXPECT_TRUE(d.mensagens.isEmpty());
    EXPECT_FALSE(janela.Ciclo().EmEdicao());
    // The stored kind is still 3 although the field showed nothing during the edit.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TIPO_CARGA from UVE_RECIBO_DOCUMENTO where CHAVE = 2")), QStringLiteral("3"));
    // The edited loan must still be the current row after the save, with its new return date in
    // the list.
    EXPECT_EQ(janela.Documentos()->Valor(QStringLiteral("CHAVE")).toInt(), 2);
    EXPECT_EQ(janela.Documentos()->Valor(QStringLiteral("RETORNO")).toDate(), QDate(2024, 2, 1));
}

TEST_P(JanelaCarga, ReadersOnlyBrowseAndNoKeepsTheRow)
{
    {
        // No right has been granted yet at this point, so this window is a reader's. The inner
        // block destroys it before the rights change and the manager's window is built.
        TF_Carga leitor;
        leitor.show();
        EXPECT_FALSE(leitor.btnNovo->isEnabled());
        EXPECT_FALSE(leitor.btnExcluir->isEnabled());
        EXPECT_FALSE(leitor.edtDocumento->isEnabled());
    }
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_RECIBO")});
    TDialogosTeste d;
    // The first click on delete gets "no", the second "yes"; the answers are used in the order
    // they are queued.
    for (int b : {IDialogos::mrNao, IDialogos::mrSim})
        d.botoes.enqueue(b);
    TF_Carga janela;
    janela.show();
    ASSERT_TRUE(janela.btnExcluir->isEnabled());
    janela.btnExcluir->click();
    // Refusing brings one message and changes nothing: the list, the table and the audit lines are
    // all checked.
    ASSERT_EQ(d.mensagens.size(), 1);
    EXPECT_EQ(d.mensagens.first().texto, QStringLiteral("O Registro Não Será Excluido"));
    EXPECT_EQ(d.mensagens.first().titulo, QStringLiteral("Recibo de Documentos"));
    EXPECT_EQ(janela.Documentos()->Quantidade(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_RECIBO_DOCUMENTO")).toInt(), 2);
    EXPECT_TRUE(LinhasAuditoria().isEmpty());

    janela.btnExcluir->click();
    // Still 1, the message from the refusal: a deletion that goes through shows none of its own.
    EXPECT_EQ(d.mensagens.size(), 1);
    ASSERT_EQ(d.mensagensBotoes.size(), 2);
    EXPECT_EQ(d.mensagensBotoes.first().titulo, QStringLiteral("Confirmação"));
    // The question names the document of the current row, here that of the first grid line.
    EXPECT_EQ(d.mensagensBotoes.first().texto,
              QStringLiteral("Confirma a Exclusão do Registro Referente ao Documento PROC-2024/15"));
    EXPECT_EQ(d.mensagensBotoes.first().botoes, IDialogos::btnSim | IDialogos::btnNao);
    EXPECT_EQ(janela.Documentos()->Quantidade(), 1);
}

// The grid is sorted by holder, the list by document: the current row and
// the row after a delete follow the lines of the grid.
TEST_P(JanelaCarga, TheGridLineStaysInPlaceAfterADelete)
{
    // The third loan makes the two orders differ. By holder the lines are Dr. Paulo, Setor de
    // Arquivo, Tania; by document they are ARQ-1, FITA-7, PROC-2024/15.
    Banco().Executar(QStringLiteral(
        "insert into UVE_RECIBO_DOCUMENTO (TIPO_CARGA, DOCUMENTO, RESPONSAVEL) values ('2', 'ARQ-1', 'Tania')"));
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_RECIBO")});
    TDialogosTeste d;
    TF_Carga janela;
    janela.show();
    // Reads the current row anew at each call, so one function serves before and after the delete.
    const auto atual = [&janela] { return janela.Documentos()->Valor(QStringLiteral("DOCUMENTO")).toString(); };
    EXPECT_EQ(atual(), QStringLiteral("PROC-2024/15")) << "the first line of the grid (Dr. Paulo)";

    const QModelIndex segunda = janela.grdDocumentos->model()->index(1, 0);
    janela.grdDocumentos->setCurrentIndex(segunda);
    ASSERT_EQ(atual(), QStringLiteral("FITA-7"));
    d.botoes.enqueue(IDialogos::mrSim);
    janela.btnExcluir->click();
    EXPECT_EQ(janela.Documentos()->Quantidade(), 2);
    // After FITA-7 the list by document would go on with PROC-2024/15, but the grid goes on with
    // Tania, whose document is ARQ-1. Her line moves up, so the current line is still number 1.
    EXPECT_EQ(atual(), QStringLiteral("ARQ-1")) << "the holder that came next in the grid";
    EXPECT_EQ(janela.grdDocumentos->currentIndex().row(), 1);
    EXPECT_EQ(janela.pgcPrincipal->currentIndex(), 0);
}

// Each fixture needs its own line here, or GoogleTest has no server to run its tests on.
INSTANTIATE_TEST_SUITE_P(Servidores, RecibosDocumentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaCarga, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
