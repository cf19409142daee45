/*
 * Checks the register of bank branches at two levels: TCadastroBancos and its report first, then
 * the window TF_Bancos on top of them. The logic refuses a bad record by throwing
 * EInstituicaoRecusada with a message and a field, and shows nothing itself; the window turns that
 * into a warning and puts the focus on the field. TDialogosTeste records the messages and
 * questions and hands out the answers queued beforehand. Most tests rest on the rows of
 * banct_Preencher, where list row 0 is bank 001 (REFERENCIAL 6) and row 1 is bank 104 (REFERENCIAL
 * 5). JanelaBancosBancoNovo keeps the lists a new database brings.
 */
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EscritorioTeste.h"
#include "F_Bancos.h"
#include "InstituicoesFinanceiras.h"
#include "QReport1_Bancos.h"
#include "JanelaModalTeste.h"
#include "AmbienteTeste.h"
#include "BancoSQL.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Two banks and one city in place of the lists a new database starts with.
void banct_Preencher(TBancoTeste &banco)
{
    // Only the rows of kind BANCOS go; the other lists kept in this table are left alone.
    banco.Executar(QStringLiteral("delete from UVE_TABELAS_INTERNAS where TIPO = 'BANCOS'"));
    banco.Executar(QStringLiteral("delete from UVE_MUNICIPIOS"));
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_INTERNAS (TIPO, CHAVE, DESCRICAO) values ('BANCOS', '001', 'Banco do Brasil S.A.')"));
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_INTERNAS (TIPO, CHAVE, DESCRICAO) values ('BANCOS', '104', 'Caixa Econômica Federal')"));
    // A decoy with the same key, 001, under another TIPO. A lookup that ignored TIPO would offer
    // three banks instead of two, or join bank 001 to the wrong name.
    banco.Executar(QStringLiteral("insert into UVE_TABELAS_INTERNAS (TIPO, CHAVE, DESCRICAO) values ('OUTRA', '001', 'Outra tabela')"));
    banco.Executar(QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF) values (3550308, 'São Paulo', 'SP')"));
    // The complete row: address, number and city are filled in, so the list can show the city and
    // state and the report can join street and number.
    banco.Executar(QStringLiteral(
        "insert into UVE_BANCOS (REFERENCIAL, BANCO, AGENCIA, NOME_BANCO, ENDERECO, NUMERO, CODIGO_CIDADE, FONE_DADOS, TIPO) "
        "values (5, '104', '0230', 'Agência Centro', 'Rua Direita', '100', '3550308', 'Ana', 'B')"));
    // This row has no city or address, and it must still be listed. Its REFERENCIAL is the higher
    // one while its bank code is the lower, so a list in REFERENCIAL order would fail the tests.
    banco.Executar(QStringLiteral(
        "insert into UVE_BANCOS (REFERENCIAL, BANCO, AGENCIA, NOME_BANCO, TIPO) values (6, '001', '1234', 'Agência Sé', 'O')"));
}

// A record that passes the checks as it stands, so a test can spoil one field and know that this
// field caused the refusal. Referencial is not set here: Gravar fills it in.
TInstituicaoFinanceira banct_Nova()
{
    TInstituicaoFinanceira i;
    i.Banco = QStringLiteral("001");
    i.Agencia = QStringLiteral("4321");
    // The quotes inside the name would break a statement built by plain joining of text; a later
    // test reads the name back unchanged.
    i.NomeBanco = QStringLiteral("Agência Praça 'Central'");
    i.Tipo = QStringLiteral("B");
    i.Email = QStringLiteral("agencia@banco.com.br");
    return i;
}

} // namespace

// Adds no preparation of its own: the refusal test needs UVE_BANCOS empty to count 0 rows, so the
// tests that want rows call banct_Preencher themselves.
class InstituicoesFinanceiras : public TTesteEscritorio
{
};

TEST_P(InstituicoesFinanceiras, ASaveWithoutKindOrWithABadEmailIsRefused)
{
    // Each case holds one change to a valid record, with the message and the field the refusal
    // must carry.
    struct Caso
    {
        const char *nome;
        std::function<void(TInstituicaoFinanceira &)> mudar;
        QString mensagem;
        TCampoInstituicao campo;
    } casos[] = {
        {"no kind", [](TInstituicaoFinanceira &i) { i.Tipo.clear(); },
         QStringLiteral("Você deve indicar o Tipo de Instituição."), TCampoInstituicao::Tipo},
        {"bad e-mail", [](TInstituicaoFinanceira &i) { i.Email = QStringLiteral("agencia.banco.com"); },
         QStringLiteral("Estrutura de E-Mail inválido!"), TCampoInstituicao::Email},
        {"no domain dot", [](TInstituicaoFinanceira &i) { i.Email = QStringLiteral("agencia@banco"); },
         QStringLiteral("Estrutura de E-Mail inválido!"), TCampoInstituicao::Email},
        {"no bank", [](TInstituicaoFinanceira &i) { i.Banco = QStringLiteral(" "); },
         QStringLiteral("Você deve indicar o Banco."), TCampoInstituicao::Banco},
        {"letters in the branch", [](TInstituicaoFinanceira &i) { i.Agencia = QStringLiteral("abcd"); },
         QStringLiteral("Agência inválida! Informe somente números, com o dígito após o hífen quando houver (ex.: 0230-1)."),
         TCampoInstituicao::Agencia},
        {"letters in the postal code", [](TInstituicaoFinanceira &i) { i.Cep = QStringLiteral("abcde-fgh"); },
         QStringLiteral("CEP inválido! Informe os 8 dígitos no formato 00000-000."), TCampoInstituicao::Cep},
        {"short postal code", [](TInstituicaoFinanceira &i) { i.Cep = QStringLiteral("01310-10"); },
         QStringLiteral("CEP inválido! Informe os 8 dígitos no formato 00000-000."), TCampoInstituicao::Cep},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new recorder for each case, so a message shown in one case cannot be counted in the
        // next.
        TDialogosTeste d;
        TInstituicaoFinanceira i = banct_Nova();
        c.mudar(i);
        try {
            TCadastroBancos::Gravar(i);
            // Reached only if Gravar accepted the bad record. ADD_FAILURE notes it and lets the
            // remaining cases run, where an ASSERT would end the test.
            ADD_FAILURE() << "gravou";
        } catch (const EInstituicaoRecusada &recusa) {
            // The field matters as much as the text, since the window has to know which control to
            // put the focus on.
            EXPECT_EQ(recusa.Campo(), c.campo);
            EXPECT_EQ(recusa.Mensagem(), c.mensagem);
        }
        EXPECT_TRUE(d.mensagens.isEmpty()) << "the logic shows nothing";
    }
    // None of the refused records may leave a row or an audit line behind.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_BANCOS")).toInt(), 0);
    EXPECT_TRUE(LinhasAuditoria().isEmpty());

    TDialogosTeste d;
    // The limits of what is accepted: no e-mail at all, an X as check digit after the hyphen, and
    // a postal code with all its 8 digits.
    TInstituicaoFinanceira semEmail = banct_Nova();
    semEmail.Email.clear();
    semEmail.Agencia = QStringLiteral("0230-X");
    semEmail.Cep = QStringLiteral("01310-100");
    EXPECT_NO_THROW(TCadastroBancos::Gravar(semEmail));
    EXPECT_TRUE(d.mensagens.isEmpty());
}

TEST_P(InstituicoesFinanceiras, SavingAndDeletingWriteTheRowAndTheAuditLine)
{
    banct_Preencher(Banco());
    TDialogosTeste d;
    TInstituicaoFinanceira i = banct_Nova();
    // Gravar writes the new key back into the record it is given. That is what makes the second
    // Gravar below an edit: two rows from banct_Preencher plus this one give 3, not 4.
    TCadastroBancos::Gravar(i);
    EXPECT_GT(i.Referencial, 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME_BANCO from UVE_BANCOS where REFERENCIAL = %1").arg(i.Referencial)),
              QStringLiteral("Agência Praça 'Central'"));

    i.Agencia = QStringLiteral("4322");
    TCadastroBancos::Gravar(i);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_BANCOS")).toInt(), 3);

    // Deletes by the same record without asking; the count falls from 3 back to 2.
    TCadastroBancos::Excluir(i);
    EXPECT_TRUE(d.perguntas.isEmpty()) << "the window asks";
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_BANCOS")).toInt(), 2);
    TCadastroBancos::AuditarImpressao();

    // The audit texts are compared character by character, blanks included, and in the order of
    // the calls. The three changes go under UVE_GERI_BANCOS, the printing under UVE_PESQ_BANCOS.
    EXPECT_EQ(LinhasAuditoria(),
              QStringList({
                  QStringLiteral("UVE_GERI_BANCOS|Incluiu registro bancário: 001 |Agência: 4321        "
                                 "(Cadastro de Instituições Financeiras)"),
                  QStringLiteral("UVE_GERI_BANCOS|Editou registro bancário: 001 |Agência: 4322        "
                                 "(Cadastro de Instituições Financeiras)"),
                  QStringLiteral("UVE_GERI_BANCOS|Exluiu o registro bancário: 001  |Agência: 4322   "
                                 "(Cadastro de Instituições Financeiras)"),
                  QStringLiteral("UVE_PESQ_BANCOS|Imprimiu o Relatorio de Bancos "),
              }));
}

TEST_P(InstituicoesFinanceiras, TheListShowsBankCityAndKind)
{
    banct_Preencher(Banco());
    TConjuntoDados dados;
    TCadastroBancos::CarregarLista(dados);
    // Two rows also prove that bank 001 is not doubled by the decoy, and that the row without a
    // city is not dropped.
    ASSERT_EQ(dados.Quantidade(), 2);
    EXPECT_EQ(dados.Valor(QStringLiteral("BANCO")).toString(), QStringLiteral("001"));
    EXPECT_EQ(dados.Valor(QStringLiteral("TIPO_TEXTO")).toString(), QStringLiteral("Outros"));
    EXPECT_EQ(dados.Valor(QStringLiteral("RAZAO_SOCIAL")).toString(), QStringLiteral("Banco do Brasil S.A."));
    // Moves to the branch of bank 104, whose stored city code 3550308 is turned into a name and a
    // state.
    dados.IrPara(1);
    EXPECT_EQ(dados.Valor(QStringLiteral("CIDADE")).toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(dados.Valor(QStringLiteral("ESTADO")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(dados.Valor(QStringLiteral("TIPO_TEXTO")).toString(), QStringLiteral("Banco"));
    EXPECT_EQ(TCadastroBancos::Bancos().size(), 2) << "only the bank list of the internal tables";

    // The report has its rows as soon as it is built, before Preparar() is called. They come in
    // the order of the list, so index 1 is bank 104 again.
    TQReport1_Bancos relatorio;
    ASSERT_EQ(relatorio.Linhas().size(), 2);
    EXPECT_EQ(relatorio.Linhas().at(1).Banco, QStringLiteral("104 - Agência Centro"));
    EXPECT_EQ(relatorio.Linhas().at(1).Endereco, QStringLiteral("Rua Direita, 100"));
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(relatorio.Preparar(), 1);
    EXPECT_TRUE(relatorio.TextosDasPaginas().first().contains(QStringLiteral("UVE - 012")));
}

// ---------------------------------------------------------------- window

class JanelaBancos : public TTesteEscritorio
{
protected:
    void SetUp() override
    {
        TTesteEscritorio::SetUp();
        // Qt widgets cannot be created without a QApplication. A fatal failure in SetUp makes
        // gtest skip the test body, so no window is built in that case.
        ASSERT_TRUE(TemQApplication());
        banct_Preencher(Banco());
    }
};

// Like JanelaBancos but without banct_Preencher, so the window meets the bank and city lists as a
// new database has them.
class JanelaBancosBancoNovo : public TTesteEscritorio
{
protected:
    void SetUp() override
    {
        TTesteEscritorio::SetUp();
        ASSERT_TRUE(TemQApplication());
    }
};

TEST_P(JanelaBancos, ThePickerReturnsTheChosenInstitutionOrZero)
{
    TDialogosTeste d;
    // The action is registered before Selecionar() because that call returns only when the window
    // is done; the clicks have to come from inside it.
    QuandoAbrir<TF_Bancos>([](TF_Bancos *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Seleção de Bancos"));
        EXPECT_TRUE(janela->btnSelecionar->isVisible());
        janela->btnFechar->click();
    });
    EXPECT_EQ(TF_Bancos::Selecionar(), 0);

    QuandoAbrir<TF_Bancos>([](TF_Bancos *janela) { janela->close(); });
    EXPECT_EQ(TF_Bancos::Selecionar(), 0) << "closed by the system menu";

    // Row 1 holds bank 104, and the picker returns its REFERENCIAL, 5, not the row or the bank
    // code.
    QuandoAbrir<TF_Bancos>([](TF_Bancos *janela) {
        janela->Instituicoes()->IrPara(1);
        janela->btnSelecionar->click();
    });
    EXPECT_EQ(TF_Bancos::Selecionar(), 5);
}

// The buttons follow the state of the record, the manage right and the
// list's rows; "Seleci&onar" shows only in the picker.
TEST_P(JanelaBancos, ButtonsFollowStateRightAndList)
{
    struct Caso
    {
        const char *nome;
        // The first three flags set the scene; the five on the next line are what the buttons and
        // fields must show.
        bool gerencia, vazia, editar;
        bool novo, editarHab, imprimir, salvar, detalhes;
    } casos[] = {
        {"manager browsing", true, false, false, true, true, true, false, false},
        {"reader browsing", false, false, false, false, false, true, false, false},
        {"editing", true, false, true, false, false, false, true, true},
        {"empty list", true, true, false, true, false, false, false, false},
    };
    TDialogosTeste d;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.vazia)
            Banco().Executar(QStringLiteral("delete from UVE_BANCOS"));
        // The reader's case comes right after the manager's, so this grant has to replace the
        // earlier one, not add to it. It comes before the window is built.
        ConcederChavesTeste(80, {c.gerencia ? QStringLiteral("UVE_GERI_BANCOS") : QStringLiteral("UVE_PESQ_BANCOS")});
        TF_Bancos janela;
        // isVisible() is true for a child only when its window is shown, so the checks below need
        // this call.
        janela.show();
        if (c.editar)
            janela.btnEditar->click();
        EXPECT_EQ(janela.btnNovo->isEnabled(), c.novo);
        // While a record is being edited the list tab is closed, which keeps the user from leaving
        // for another row with the edit still open.
        EXPECT_EQ(janela.btnEditar->isEnabled(), c.editarHab);
        EXPECT_EQ(janela.btnExcluir->isEnabled(), c.editarHab);
        EXPECT_EQ(janela.btnImprimir->isEnabled(), c.imprimir);
        EXPECT_EQ(janela.btnImprimir->isVisible(), !c.editar);
        EXPECT_EQ(janela.btnSalvar->isVisible(), c.salvar);
        EXPECT_EQ(janela.btnCancelar->isEnabled(), c.salvar);
        EXPECT_EQ(janela.edtEmail->isEnabled(), c.detalhes);
        EXPECT_EQ(janela.btnFechar->isVisible(), !c.editar);
        EXPECT_EQ(janela.btnSelecionar->isEnabled(), !c.editar);
        EXPECT_FALSE(janela.btnSelecionar->isVisible());
        EXPECT_EQ(janela.pgcPrincipal->isTabEnabled(0), !c.editar);
    }
}

// The delete question is the window's: "Não" keeps the row.
TEST_P(JanelaBancos, DeletingAsksFirst)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_BANCOS")});
    TDialogosTeste d;
    TF_Bancos janela;
    janela.show();
    // The answers are used in this order: the first click gets "no" and leaves 2 rows, the second
    // gets "yes" and leaves 1.
    for (bool r : {false, true})
        d.respostas.enqueue(r);
    janela.btnExcluir->click();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_BANCOS")).toInt(), 2);
    janela.btnExcluir->click();
    EXPECT_EQ(d.perguntas,
              QList<QString>(2, QStringLiteral("Deseja realmente excluir a instituição selecionada?")));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_BANCOS")).toInt(), 1);
    // The window's own list has to follow the delete, not just the table.
    EXPECT_EQ(janela.Instituicoes()->Quantidade(), 1);
}

TEST_P(JanelaBancos, WithoutTheManageRightNothingCanBeTyped)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_PESQ_BANCOS")});
    TF_Bancos janela;
    janela.show();
    EXPECT_FALSE(janela.btnNovo->isEnabled());
    EXPECT_FALSE(janela.btnEditar->isEnabled());
    EXPECT_TRUE(janela.btnImprimir->isEnabled());
    EXPECT_FALSE(janela.btnSelecionar->isVisible()) << "only in the picker";
    // The detail fields are closed as well as the buttons, so a reader cannot start an edit by
    // typing.
    EXPECT_FALSE(janela.edtEmail->isEnabled());
    EXPECT_FALSE(janela.cbxTipo->isEnabled());
}

TEST_P(JanelaBancos, ABadEmailKeepsTheRowInEditUntilMended)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_BANCOS")});
    TDialogosTeste d;
    TF_Bancos janela;
    janela.show();
    // Row 1 is the branch with REFERENCIAL 5, the only one of the two with a city; the label
    // checks below depend on it.
    janela.Instituicoes()->IrPara(1);
    janela.btnEditar->click();
    EXPECT_EQ(janela.pgcPrincipal->currentIndex(), 1);
    ASSERT_TRUE(janela.edtEmail->isEnabled());
    EXPECT_EQ(janela.lblRazaoSocial->text(), QStringLiteral("Caixa Econômica Federal"));
    EXPECT_EQ(janela.lblEstado->text(), QStringLiteral("SP"));
    // There is an @ but no dot in the domain, one of the two faulty shapes that the logic test
    // covers.
    janela.edtEmail->setText(QStringLiteral("centro@caixa"));
    janela.btnSalvar->click();
    ASSERT_EQ(d.mensagens.size(), 1);
    EXPECT_EQ(d.mensagens.first().texto, QStringLiteral("Estrutura de E-Mail inválido!"));
    EXPECT_EQ(d.mensagens.first().titulo, QStringLiteral("Validação de Campos"));
    EXPECT_EQ(d.mensagens.first().icone, IDialogos::TIcone::Aviso);
    // focusWidget() gives the child of this window that holds its focus, even when the window is
    // not the active one on the desktop.
    EXPECT_EQ(janela.focusWidget(), janela.edtEmail) << "the field to mend";
    EXPECT_EQ(janela.edtEmail->text(), QStringLiteral("centro@caixa")) << "what was typed stays";
    EXPECT_TRUE(janela.Ciclo().EmEdicao());

    janela.edtEmail->setText(QStringLiteral("centro@caixa.gov.br"));
    janela.btnSalvar->click();
    EXPECT_FALSE(janela.Ciclo().EmEdicao());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select EMAIL from UVE_BANCOS where REFERENCIAL = 5")),
              QStringLiteral("centro@caixa.gov.br"));
    // The city was not touched, so saving the detail page must keep the code it was loaded with.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CODIGO_CIDADE from UVE_BANCOS where REFERENCIAL = 5")),
              QStringLiteral("3550308"));
    // After the save the list still stands on the edited record. A jump back to the first row
    // would give 6.
    EXPECT_EQ(janela.Instituicoes()->Valor(QStringLiteral("REFERENCIAL")).toInt(), 5);
}

// The detail fields take only what fits them: digits (and a check digit)
// for the branch, 00000-000 for the postal code; the bank list is wide enough
// to read, and a row without a bank is refused where it is typed.
TEST_P(JanelaBancos, ANewRowTakesOnlyWhatItsFieldsAllow)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_BANCOS")});
    TDialogosTeste d;
    TF_Bancos janela;
    janela.show();
    // Types one character at a time through key events, because a validator on a QLineEdit checks
    // typed keys but not setText(). The key code can be 0: the line edit inserts the text carried
    // by the event.
    const auto digitar = [](QWidget *campo, const QString &texto) {
        for (const QChar c : texto) {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(campo, &tecla);
        }
    };
    janela.btnNovo->click();
    // Lets the pending layout work finish, so the width measured below is the final one.
    QApplication::processEvents();
    EXPECT_GE(janela.cbxBanco->width(), janela.cbxBanco->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    janela.edtAgencia->setFocus();
    digitar(janela.edtAgencia, QStringLiteral("abcd"));
    EXPECT_EQ(janela.edtAgencia->text(), QString());
    digitar(janela.edtAgencia, QStringLiteral("0230-1"));
    EXPECT_EQ(janela.edtAgencia->text(), QStringLiteral("0230-1"));
    janela.edtCep->setFocus();
    // The position decides where a digit lands in the 00000-000 pattern, so typing must begin at
    // the first place.
    janela.edtCep->home(false);
    digitar(janela.edtCep, QStringLiteral("abcde-fgh"));
    // The letters are refused and only the fixed hyphen of the pattern remains.
    EXPECT_EQ(janela.edtCep->text(), QStringLiteral("-"));
    janela.edtCep->home(false);
    // Eight digits typed without the hyphen: the first five fill the places before it and the
    // other three follow, giving 01310-100.
    digitar(janela.edtCep, QStringLiteral("01310100"));
    EXPECT_EQ(janela.edtCep->text(), QStringLiteral("01310-100"));
    janela.edtNomeBanco->setText(QStringLiteral("Agência Paulista"));

    // No bank has been chosen yet, so this save has to be refused and the row stays in edit with
    // what was typed.
    janela.btnSalvar->click();
    ASSERT_EQ(d.mensagens.size(), 1);
    EXPECT_EQ(d.mensagens.first().texto, QStringLiteral("Você deve indicar o Banco."));
    EXPECT_TRUE(janela.Ciclo().EmEdicao());
    // The server is part of the file name, so the run on one server does not overwrite the picture
    // of the other.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(
        QStringLiteral("F_Bancos_Detalhes_%1.png").arg(BancoSQL.Postgres ? QStringLiteral("pg") : QStringLiteral("fb"))));

    // The entry is found by its code, kept as item data, whatever text the list displays.
    janela.cbxBanco->setCurrentIndex(janela.cbxBanco->findData(QStringLiteral("001")));
    janela.btnSalvar->click();
    EXPECT_FALSE(janela.Ciclo().EmEdicao());
    // trimmed() drops the blanks with which a fixed-length column would pad the value.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select AGENCIA from UVE_BANCOS where NOME_BANCO = 'Agência Paulista'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("0230-1"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CEP from UVE_BANCOS where NOME_BANCO = 'Agência Paulista'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("01310-100"));
}

// On a new database, as it comes, the detail page offers the banks by their
// clearing code and every municipality, found by name or by IBGE code.
TEST_P(JanelaBancosBancoNovo, TheBankAndCityListsComeWithTheDatabase)
{
    ConcederChavesTeste(80, {QStringLiteral("UVE_GERI_BANCOS")});
    TDialogosTeste d;
    TF_Bancos janela;
    janela.resize(1200, 600);
    janela.show();
    EXPECT_GT(janela.cbxBanco->count(), 400);
    // 5570 municipalities and the empty first entry make 5571 items.
    EXPECT_EQ(janela.cbxCidade->count(), 5570 + 1) << "an empty choice first";

    janela.btnNovo->click();
    janela.cbxBanco->setCurrentIndex(janela.cbxBanco->findData(QStringLiteral("104")));
    EXPECT_EQ(janela.lblRazaoSocial->text(), QStringLiteral("Caixa Econômica Federal"));
    // By default findText() wants the whole text with the same case, so a longer name containing
    // "São Paulo" does not match.
    janela.cbxCidade->setCurrentIndex(janela.cbxCidade->findText(QStringLiteral("São Paulo")));
    EXPECT_EQ(janela.cbxCidade->currentData().toString(), QStringLiteral("3550308"));
    EXPECT_EQ(janela.lblEstado->text(), QStringLiteral("SP"));
    // The same list searched the other way, by code; the name and the state label must both
    // follow.
    janela.cbxCidade->setCurrentIndex(janela.cbxCidade->findData(QStringLiteral("5300108")));
    EXPECT_EQ(janela.cbxCidade->currentText(), QStringLiteral("Brasília"));
    EXPECT_EQ(janela.lblEstado->text(), QStringLiteral("DF"));
    janela.edtAgencia->setText(QStringLiteral("0002"));
    janela.edtNomeBanco->setText(QStringLiteral("Agência Esplanada"));
    janela.grab().save(PastaImagensTeste() + (Postgres() ? QStringLiteral("/bancos_novo_pg.png")
                                                         : QStringLiteral("/bancos_novo_fb.png")));
    janela.btnSalvar->click();
    EXPECT_TRUE(d.mensagens.isEmpty());

    // Reads the list afresh from the database instead of asking the window. The new row is the
    // only one, since nothing filled UVE_BANCOS before.
    TConjuntoDados dados;
    TCadastroBancos::CarregarLista(dados);
    ASSERT_EQ(dados.Quantidade(), 1);
    EXPECT_EQ(dados.Valor(QStringLiteral("RAZAO_SOCIAL")).toString(), QStringLiteral("Caixa Econômica Federal"));
    EXPECT_EQ(dados.Valor(QStringLiteral("CIDADE")).toString(), QStringLiteral("Brasília"));
    EXPECT_EQ(dados.Valor(QStringLiteral("ESTADO")).toString(), QStringLiteral("DF"));
}

// Each fixture needs its own instantiation: gtest does not run the TEST_P bodies of a suite that
// has none.
INSTANTIATE_TEST_SUITE_P(Servidores, InstituicoesFinanceiras, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaBancos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaBancosBancoNovo, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
