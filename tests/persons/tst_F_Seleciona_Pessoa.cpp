/*
 * Drives the person-picker window against a prepared database, and runs each test once per server
 * that ServidoresDeTeste gives. SetUp inserts six fixed persons, and the expected codes in the
 * tests depend on those rows. Two tests call the window directly: Preparar takes the request,
 * Buscar runs a search and Pessoas() is read back. Two others go through TPegarPessoa, where
 * QuandoAbrir has to queue the user's clicks before Executar opens the window. The last one checks
 * the settings of the picker returned by PegarPessoa1.
 */
#include "BancoTeste.h"

#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "F_Principal.h"
#include "F_Seleciona_Pessoa.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "PegarPessoa.h"
#include "PegarPessoa1.h"
#include "SelecaoPessoa.h"
#include "SeletoresPessoas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Persons: 1 a company with a CNPJ whose natural-person row also has a CPF,
// 2 a natural person with a CPF, 3 one with only an RG, 4 one with no
// document at all, 5 "O'NEIL 100%_\" with no document, 6 of a kind that
// is not a number of the list.
class F_Seleciona_Pessoa : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal failure here leaves SetUp at once, and gtest then skips the test body but still
        // runs TearDown. Remover can therefore be called without a matching Registrar.
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
        // The picker window behind TPegarPessoa, as the program registers it.
        TFabrica<IJanelaSelecaoPessoa>::Registrar(&CriarJanelaSelecaoPessoa);
        // The rows with the documents go in before the ROJ_PESSOA rows that carry their ids.
        // Persons 3 and 4 lack a CPF in two different ways, an empty string and a null. In the
        // name of person 5, the doubled apostrophe is SQL quoting and the doubled backslash is C++
        // quoting, so the stored name ends in a single backslash. Literals with no comma between
        // them form one statement.
        for (const char *sql : {
                 "insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) values (11, '52998224725', '123')",
                 "insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (21, '11222333000181')",
                 "insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) values (12, '11144477735', '456')",
                 "insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) values (13, '', '7788')",
                 "insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA) values (14)",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE, ID_PESSOA_FISICA, ID_PESSOA_JURIDICA)"
                 " values (1, 'EMPRESA ALFA', 1, 11, 21)",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE, ID_PESSOA_FISICA)"
                 " values (2, 'MARIA SILVA', 2, 12)",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE, ID_PESSOA_FISICA)"
                 " values (3, 'JOSE RG', 2, 13)",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE, ID_PESSOA_FISICA)"
                 " values (4, 'ANA SEM DOCUMENTO', 2, 14)",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE) values (5, 'O''NEIL 100%_\\', 3)",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE) values (6, 'KIND NINE', 9)",
             })
            Banco().Executar(QString::fromUtf8(sql));
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the window's factory is gone before the base
        // fixture is torn down.
        TFabrica<IJanelaSelecaoPessoa>::Remover();
        TesteBanco::TearDown();
    }

    // Searches in the window and gives the codes listed, in list order.
    static QList<int> Buscar(TF_Seleciona_Pessoa &janela, TCampoSelecaoPessoa campo, const QString &valor)
    {
        // The enumerator's number serves as the combo box index, so the entries of cbCampo must
        // stay in the order of TCampoSelecaoPessoa.
        janela.cbCampo->setCurrentIndex(int(campo));
        janela.edValor->setText(valor);
        // Called directly, without showing the window or clicking its button. A refused search is
        // read back the same way as a good one and is expected to leave no rows.
        janela.Localizar();
        QList<int> codigos;
        TConjuntoDados &dados = *janela.Pessoas();
        // The walk leaves the cursor past the last row, so a caller that wants a given person
        // afterwards has to locate it again.
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            codigos.append(dados.Valor(QStringLiteral("Codigo")).toInt());
        return codigos;
    }

    // With no argument the filter is a null string, which asks for no restriction beyond the
    // search itself.
    static TPedidoSelecaoPessoa Pedido(const QString &filtro = QString())
    {
        TPedidoSelecaoPessoa pedido;
        pedido.Titulo = QStringLiteral("Cadastro");
        pedido.Filtro = filtro;
        return pedido;
    }
};

TEST_P(F_Seleciona_Pessoa, BuscaPorCampo)
{
    struct TCaso {
        const char *nome;
        TCampoSelecaoPessoa campo;
        const char *valor;
        const char *filtro;
        QList<int> codigos;   // ordered by name
        // Empty means that no dialog may appear at all, not that its text goes unchecked.
        const char *mensagem;
    };
    // The rows for %, _ and the backslash prove that these match literally: person 5 alone has
    // them in its name, while a working % wildcard would list all six. "529" finds person 1 by its
    // CPF although that person also has a CNPJ, and "1122" finds it by the CNPJ. The thirty-digit
    // value is refused as a code but is plain text for a name, so there it finds nobody without a
    // message. With kind 2 and "a", JOSE RG drops out and 4 and 2 remain. The filters use the
    // alias p, which the window's query must keep.
    const TCaso casos[] = {
        {"codigo", TCampoSelecaoPessoa::Codigo, "2", "", {2}, ""},
        {"codigo com letra", TCampoSelecaoPessoa::Codigo, "2a", "", {}, "Filtro inválido para campo"},
        {"codigo com branco", TCampoSelecaoPessoa::Codigo, "1 2", "", {}, "Filtro inválido para campo"},
        {"codigo longo", TCampoSelecaoPessoa::Codigo, "123456789012345678901234567890", "", {},
         "Filtro inválido para campo"},
        {"codigo vazio", TCampoSelecaoPessoa::Codigo, "", "", {}, "Filtro Inválido"},
        {"nome", TCampoSelecaoPessoa::Nome, "silva", "", {2}, ""},
        {"nome com aspa", TCampoSelecaoPessoa::Nome, "'", "", {5}, ""},
        {"nome com porcento", TCampoSelecaoPessoa::Nome, "%", "", {5}, ""},
        {"nome com sublinhado", TCampoSelecaoPessoa::Nome, "_", "", {5}, ""},
        {"nome com barra", TCampoSelecaoPessoa::Nome, "\\", "", {5}, ""},
        {"nome numero longo", TCampoSelecaoPessoa::Nome, "123456789012345678901234567890", "", {}, ""},
        {"documento cpf", TCampoSelecaoPessoa::Documento, "529", "", {1}, ""},
        {"documento cnpj", TCampoSelecaoPessoa::Documento, "1122", "", {1}, ""},
        {"documento porcento", TCampoSelecaoPessoa::Documento, "%", "", {}, ""},
        {"todos com filtro 0=0", TCampoSelecaoPessoa::Todos, "", "0=0", {4, 1, 3, 6, 2, 5}, ""},
        {"todos com filtro", TCampoSelecaoPessoa::Todos, "", "p.id_tp_entidade = 2", {4, 3, 2}, ""},
        {"nome com filtro", TCampoSelecaoPessoa::Nome, "a", "p.id_tp_entidade = 2", {4, 2}, ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The dialog recorder and the window are created anew for each case, so the message count
        // below starts from zero.
        TDialogosTeste dialogos;
        TF_Seleciona_Pessoa janela;
        janela.Preparar(Pedido(QString::fromUtf8(caso.filtro)));
        EXPECT_EQ(Buscar(janela, caso.campo, QString::fromUtf8(caso.valor)), caso.codigos);
        const QString mensagem = QString::fromUtf8(caso.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
        } else {
            // Fatal because at(0) below needs an entry. A failure here ends the whole test, so the
            // cases after it do not run.
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens.at(0).texto, mensagem);
            EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!!!"));
        }
    }
}

// The document shown: the CNPJ before the CPF, the RG when there is
// neither, "N/I" with none; the kind's text from ROJ_TP_ENTIDADE.
TEST_P(F_Seleciona_Pessoa, DocumentoETipoMostrados)
{
    struct TCaso {
        int codigo;
        const char *tipoDoc;
        const char *documento;
        const char *pessoa;
    };
    // Person 1 has both documents and shows the CNPJ. Person 3 has an empty CPF, which must count
    // as missing for the RG to be shown. Person 6 has kind 9, so its kind text falls back to "N/I"
    // just as its document type does.
    const TCaso casos[] = {
        {1, "CNPJ", "11222333000181", "Pessoa Jurídica"},
        {2, "CPF", "11144477735", "Pessoa Física"},
        {3, "RG", "7788", "Pessoa Física"},
        {4, "N/I", "", "Pessoa Física"},
        {6, "N/I", "", "N/I"},
    };
    TF_Seleciona_Pessoa janela;
    janela.Preparar(Pedido());
    // The codes returned are ignored; the call is here to load all the persons.
    Buscar(janela, TCampoSelecaoPessoa::Todos, QString());
    TConjuntoDados &dados = *janela.Pessoas();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        ASSERT_TRUE(dados.Localizar(QStringLiteral("Codigo"), caso.codigo));
        const int linha = dados.Linha();
        // Reads through the Qt model interface, row and column, so the check is on the text a view
        // would get rather than on the raw field value.
        auto texto = [&](const char *campo) {
            return dados.data(dados.index(linha, dados.IndiceCampo(QString::fromUtf8(campo)))).toString();
        };
        EXPECT_EQ(texto("TipoDoc"), QString::fromUtf8(caso.tipoDoc));
        EXPECT_EQ(texto("Documento"), QString::fromUtf8(caso.documento));
        EXPECT_EQ(texto("Tipo"), QString::fromUtf8(caso.pessoa));
    }
    // The last case located was person 6, while the last row of the list is person 5. The value
    // thus follows the cursor, and a new case at the end of the table changes the number expected
    // here.
    EXPECT_EQ(janela.UltimoRef(), 6);
}

TEST_P(F_Seleciona_Pessoa, EscolhaECancelamento)
{
    // The same picker serves all three runs, so each one also shows that the previous result is
    // replaced.
    TPegarPessoa pegar;
    // "&Seleciona" on an empty list: 0 and no name, not -1.
    QuandoAbrir<TF_Seleciona_Pessoa>([](TF_Seleciona_Pessoa *janela) { janela->btSeleciona->click(); });
    EXPECT_TRUE(pegar.Executar());
    EXPECT_EQ(pegar.Codigo(), 0);
    EXPECT_TRUE(pegar.Nome().isEmpty());

    // No row is clicked: after a search with a single match, the button takes that person.
    QuandoAbrir<TF_Seleciona_Pessoa>([](TF_Seleciona_Pessoa *janela) {
        janela->cbCampo->setCurrentIndex(int(TCampoSelecaoPessoa::Nome));
        janela->edValor->setText(QStringLiteral("maria"));
        janela->btLocalizar->click();
        janela->btSeleciona->click();
    });
    EXPECT_TRUE(pegar.Executar());
    EXPECT_EQ(pegar.Codigo(), 2);
    EXPECT_EQ(pegar.Nome(), QStringLiteral("MARIA SILVA"));

    // Cancelling must wipe the 2 and the name left by the run before. The code becomes -1, which
    // keeps it apart from the 0 of an accepted empty list.
    QuandoAbrir<TF_Seleciona_Pessoa>([](TF_Seleciona_Pessoa *janela) { janela->btCancelar->click(); });
    EXPECT_FALSE(pegar.Executar());
    EXPECT_EQ(pegar.Codigo(), -1);
    EXPECT_TRUE(pegar.Nome().isEmpty());
}

// A kept window keeps its rows between calls and collects a multiple
// selection; a window that is not kept starts empty.
TEST_P(F_Seleciona_Pessoa, JanelaMantidaEVariasPessoas)
{
    for (const bool estatico : {true, false}) {
        SCOPED_TRACE(estatico);
        // A new picker for each pass, so the second pass cannot inherit the window kept by the
        // first.
        TPegarPessoa pegar;
        pegar.SetEstatico(estatico);
        QuandoAbrir<TF_Seleciona_Pessoa>([](TF_Seleciona_Pessoa *janela) {
            janela->cbCampo->setCurrentIndex(int(TCampoSelecaoPessoa::Todos));
            janela->btLocalizar->click();
            janela->Grade->selectAll();
            janela->btSeleciona->click();
        });
        // The argument true asks for a multiple selection. The codes come back in parentheses and
        // in list order, by name, not in the order of insertion.
        EXPECT_TRUE(pegar.Executar(true));
        EXPECT_EQ(pegar.VariasPessoas().Codigos, QStringLiteral("(4, 1, 3, 6, 2, 5)"));
        EXPECT_TRUE(pegar.VariasPessoas().Descricao.startsWith(QStringLiteral("ANA SEM DOCUMENTO, EMPRESA ALFA")));

        // Starts at -1, a count no list can have, so a window that never opened fails the
        // comparison below instead of passing as empty. It is captured by reference and must
        // outlive Executar.
        int linhas = -1;
        QuandoAbrir<TF_Seleciona_Pessoa>([&linhas](TF_Seleciona_Pessoa *janela) {
            linhas = janela->Pessoas()->Quantidade();
            janela->btCancelar->click();
        });
        pegar.SetCodigo(3);
        EXPECT_FALSE(pegar.Executar());
        // Six rows are left from the first call when the window is kept, none when it is created
        // again.
        EXPECT_EQ(linhas, estatico ? 6 : 0);
    }
}

// The main window's first paint sets the load-all option of its picker
// from the parameter it reads (CARPESS of IPTU).
TEST_P(F_Seleciona_Pessoa, PickerDaJanelaPrincipal)
{
    TPegarPessoa &pegar = PegarPessoa1();
    EXPECT_TRUE(pegar.Estatico());
    EXPECT_FALSE(pegar.Editavel());
    EXPECT_EQ(pegar.Filtro(), QStringLiteral("0=0"));
    EXPECT_EQ(pegar.Titulo(), QStringLiteral("Cadastro"));
    // Switches on and off again, reading through the reference taken before the calls, which shows
    // that CarregarTodasPessoas changes this same picker. The last step leaves the option off.
    for (const bool carregar : {false, true, false}) {
        CarregarTodasPessoas(carregar);
        EXPECT_EQ(pegar.CarregarTudo(), carregar);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, F_Seleciona_Pessoa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
