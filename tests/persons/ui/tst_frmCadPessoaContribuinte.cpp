// The taxpayer register's list page and the person picker, offscreen on
// both servers.

#include "../PessoasTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "ServicosDicionario.h"
#include "frmCadPessoaContribuinte.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Searches three known people through the window's own controls and compares the ids in its list,
// in order, with the expected ones. SetUp stores one active natural person (1), one closed company
// (2) and one inactive natural person (3), and the expectations below rest on those differences.
// Pesquisar types and clicks, Ids reads the list back, and TDialogosTeste both answers the boxes
// and records them, so answers are queued before the click. Where the window would open another
// dialog or run modally itself, a handler is registered beforehand to play the user.
class CadPessoaContribuinte : public TTestePessoas
{
protected:
    void SetUp() override
    {
        TTestePessoas::SetUp();
        // The code (10, 20, 30) differs from the id, so a search by code cannot pass by matching
        // an id.
        Pessoa(1, 2, "MARIA DA SILVA", "11144477735", 1, 10);
        Pessoa(2, 1, "EMPRESA BAIXADA LTDA", "11222333000181", 1, 20);
        Pessoa(3, 2, "JOSE INATIVO", "52998224725", 0, 30);
        // Only the closing columns change. Person 2 stays active, which keeps "closed" and
        // "inactive" apart in the tests.
        Banco().Executar(QStringLiteral("update ROJ_PESSOA set DT_BAIXA = '2020-05-01 00:00:00', "
                                        "NR_REGISTRO_BAIXA = 'REG-1' where ID_PESSOA = 2"));
        // M001 ties this business to person 2, and it is what makes that person the only provider
        // in the filter test.
        Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M005) "
                                        "values (1, '1', 2, 'S')"));
    }
    void TearDown() override
    {
        // Handlers registered by the tests capture local variables by reference, and those are
        // gone by now, so the handlers must not outlive the test.
        TFabrica<IAcaoNovoContribuinte>::Remover();
        TFabrica<IDialogoFiltro>::Remover();
        TTestePessoas::TearDown();
    }

    // Writes one person across three tables under the same id, the document row first because
    // ROJ_PESSOA refers to it. For Pessoa(2, 1, ...) that is a ROJ_PESSOA_JURIDICA row with id 2,
    // then a ROJ_PESSOA row with ID_PESSOA_FISICA null and ID_PESSOA_JURIDICA 2, then the taxpayer
    // row. The texts are pasted between quotes, so a name with an apostrophe would break the
    // statement.
    void Pessoa(int id, int tipo, const char *nome, const char *documento, int ativo, int codigo)
    {
        // The column list travels with the table name, which lets one insert statement serve both
        // kinds of person.
        const char *tabela = tipo == 2 ? "ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF)" : "ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ)";
        Banco().Executar(QStringLiteral("insert into %1 values (%2, '%3')")
                             .arg(QLatin1String(tabela))
                             .arg(id)
                             .arg(QLatin1String(documento)));
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA, "
                                        "ID_PESSOA_JURIDICA) values (%1, %2, '%3', %4, %5)")
                             .arg(id)
                             .arg(tipo)
                             .arg(QLatin1String(nome))
                             .arg(tipo == 2 ? QString::number(id) : QStringLiteral("null"))
                             .arg(tipo == 1 ? QString::number(id) : QStringLiteral("null")));
        Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) values (%1, %2, %3)")
                             .arg(id)
                             .arg(ativo)
                             .arg(codigo));
    }

    // Returns the ids in list order, so comparisons also check the sorting. A list that was never
    // opened gives the same empty result as a search without rows. Walking the list leaves it past
    // its last row, so code that needs a current row must choose one afterwards.
    static QList<int> Ids(TfrmCadPessoaContribuinte &janela)
    {
        QList<int> ids;
        TConjuntoDados &lista = janela.Pesquisa().Lista();
        if (!lista.Ativo())
            return ids;
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
            ids << lista.Valor(QStringLiteral("ID_PESSOA")).toInt();
        return ids;
    }
    static void Pesquisar(TfrmCadPessoaContribuinte &janela, const QString &texto)
    {
        janela.edtPesquisa->setText(texto);
        janela.btnPesquisar->click();
    }
};

// A search the database refuses is told under the window's title with the
// program's own words, not as an unexpected failure with a class name.
TEST_P(CadPessoaContribuinte, PesquisaRecusadaPeloBanco)
{
    // The search reads this table, so dropping it makes a well-formed search fail on the server.
    Banco().Executar(QStringLiteral("drop table ROJ_PESSOA_MEM"));
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    Pesquisar(janela, QStringLiteral("SILVA"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Cadastro de Contribuintes"));
    EXPECT_FALSE(dialogos.mensagens[0].texto.contains(QStringLiteral("Classe")))
        << dialogos.mensagens[0].texto.toStdString();
    // The failed search must leave a window that can still be read, with nothing listed.
    EXPECT_TRUE(Ids(janela).isEmpty());
}

// The search box: nothing asks first, two characters are refused, letters
// search names, digits (with or without punctuation) documents and codes.
TEST_P(CadPessoaContribuinte, CaixaDePesquisa)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de Contribuintes"));
    // The window is not shown in this test, so isVisible would be false for any control;
    // isVisibleTo asks whether the button would appear with the window.
    EXPECT_FALSE(janela.btnSelecionar->isVisibleTo(&janela));

    // Blanks count as an empty box. No answer is queued, so the question is taken as declined and
    // no search runs.
    Pesquisar(janela, QStringLiteral("  "));
    EXPECT_EQ(dialogos.perguntas, QStringList{QStringLiteral("Deseja efetuar pesquisa total?")});
    EXPECT_TRUE(Ids(janela).isEmpty());
    dialogos.respostas.enqueue(true);
    Pesquisar(janela, QString());
    // Sorted by name: EMPRESA, JOSE, MARIA.
    EXPECT_EQ(Ids(janela), (QList<int>{2, 3, 1}));

    Pesquisar(janela, QStringLiteral("ab"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Digite pelo menos 3 caracteres para efetuar sua pesquisa!"));
    // A refused text leaves the previous result in the list instead of clearing it.
    EXPECT_EQ(Ids(janela), (QList<int>{2, 3, 1}));

    // "020" must find code 20, so the leading zero is ignored. The apostrophe must not end the SQL
    // text early, and thirty digits exceed any 64-bit integer, so both have to end as a plain
    // empty result and not as an error.
    const struct {
        const char *nome;
        QString texto;
        QList<int> ids;
    } casos[] = {
        {"nome", QStringLiteral("SILVA"), {1}},
        {"cpf pontuado", QStringLiteral("111.444.777-35"), {1}},
        {"cpf sem pontos", QStringLiteral("11144477735"), {1}},
        {"codigo de contribuinte", QStringLiteral("020"), {2}},
        {"apostrofo", QStringLiteral("D'AVILA"), {}},
        {"trinta digitos", QStringLiteral("123456789012345678901234567890"), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Queued for each case, though only the empty results raise a box; the spare answers are
        // all the same, so leftovers do not change later rounds.
        dialogos.botoes.enqueue(IDialogos::mrCancelar);
        Pesquisar(janela, c.texto);
        EXPECT_EQ(Ids(janela), c.ids);
    }
}

// A row whose business closed or whose person died is painted grey, with
// the legend beside the buttons. The window is drawn to a picture under
// the build folder for a person to look at.
TEST_P(CadPessoaContribuinte, LinhaBaixadaEmCinza)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    dialogos.respostas.enqueue(true);
    Pesquisar(janela, QString());
    TGradeKolt &grade = *janela.dxgContribuinte;
    for (int linha = 0; linha < grade.model()->rowCount(); ++linha) {
        const QModelIndex indice = grade.model()->index(linha, 0);
        // The grid may show rows in another order than its source model, so the index is mapped
        // back before the id is read from source column 1. EditRole gives the raw value rather
        // than the displayed text.
        const int id = grade.ModeloOrigem()->index(grade.IndiceOrigem(indice).row(), 1).data(Qt::EditRole).toInt();
        SCOPED_TRACE(id);
        // An invalid colour means that the row keeps its normal look. Person 3 must get it too:
        // being inactive is not being closed.
        EXPECT_EQ(grade.CorLinha(indice), id == 2 ? QColor(128, 128, 128) : QColor());
    }
    EXPECT_EQ(janela.pnlBaixa->text(), QStringLiteral("Baixa / Óbito "));
    EXPECT_LT(grade.IndiceColuna(QStringLiteral("CREDOR")), 0 + grade.model()->columnCount());
    // These columns stay in the data for the window's use but are kept out of the clerk's sight.
    EXPECT_TRUE(grade.isColumnHidden(grade.IndiceColuna(QStringLiteral("CREDOR"))));
    EXPECT_TRUE(grade.isColumnHidden(grade.IndiceColuna(QStringLiteral("ID_TP_ENTIDADE"))));

    // Shown first so that the layout is settled before the picture is taken.
    janela.show();
    QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
    // The server is part of the name, so the second run does not overwrite the picture of the
    // first.
    janela.grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/frmCadPessoaContribuinte_%1.png")
                           .arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb")));
}

// A CPF or CNPJ not found offers to register it ("&Novo" with the kind and
// the document); other lengths only tell. With the link filter ticked the
// message says how to get more.
TEST_P(CadPessoaContribuinte, DocumentoNaoEncontradoOfereceCadastro)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    struct TNovo {
        int tipoDoc;
        QString documento;
    };
    QList<TNovo> novos;
    // Copies both fields at the moment of the call, because the window resets them once the search
    // is over.
    TFabrica<IAcaoNovoContribuinte>::RegistrarChamada([&novos](TfrmCadPessoaContribuinte &j) {
        novos.append({j.TipoDoc, j.vDocNovo});
    });

    // The number of digits decides: 11 make a CPF (kind 1), 14 a CNPJ (kind 0), and both offer OK
    // and Cancel. Twelve digits fit neither, so there is only OK, and pressing it registers
    // nobody.
    const struct {
        const char *nome;
        QString texto;
        int resposta;
        int botoes;
        int tipoDoc;   // -1: Novo not called
    } casos[] = {
        {"cpf ok", QStringLiteral("123.456.789-09"), IDialogos::mrOK, IDialogos::btnOK | IDialogos::btnCancelar, 1},
        {"cnpj ok", QStringLiteral("99888777000166"), IDialogos::mrOK, IDialogos::btnOK | IDialogos::btnCancelar, 0},
        {"cpf cancelado", QStringLiteral("12345678909"), IDialogos::mrCancelar,
         IDialogos::btnOK | IDialogos::btnCancelar, -1},
        {"doze digitos", QStringLiteral("123456789012"), IDialogos::mrOK, IDialogos::btnOK, -1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both records are emptied per round, so the sizes checked below belong to this case
        // alone.
        novos.clear();
        dialogos.mensagensBotoes.clear();
        dialogos.botoes.enqueue(c.resposta);
        Pesquisar(janela, c.texto);
        ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
        EXPECT_EQ(dialogos.mensagensBotoes[0].titulo, QStringLiteral("Informação!"));
        EXPECT_EQ(dialogos.mensagensBotoes[0].botoes, c.botoes);
        EXPECT_TRUE(dialogos.mensagensBotoes[0].texto.startsWith(
            QStringLiteral("Não foi encontrado nenhum Contribuinte  para a pesquisa: ") + c.texto));
        if (c.tipoDoc < 0) {
            EXPECT_TRUE(novos.isEmpty());
        } else {
            ASSERT_EQ(novos.size(), 1);
            EXPECT_EQ(novos[0].tipoDoc, c.tipoDoc);
            // The document is handed over as typed: for the first case 123.456.789-09, with its
            // punctuation.
            EXPECT_EQ(novos[0].documento, c.texto);
        }
        // Reset whether the offer was accepted or not; otherwise a later press of Novo would
        // inherit an old document.
        EXPECT_TRUE(janela.vDocNovo.isEmpty());
        EXPECT_EQ(janela.TipoDoc, -1);
    }

    // Tied only through a module not installed (property tax): not listed.
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001) values (1, '1', 1)"));
    janela.chkVinculo->setChecked(true);
    dialogos.mensagensBotoes.clear();
    dialogos.botoes.enqueue(IDialogos::mrOK);
    Pesquisar(janela, QStringLiteral("MARIA"));
    EXPECT_TRUE(Ids(janela).isEmpty());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_TRUE(dialogos.mensagensBotoes[0].texto.contains(
        QStringLiteral("\"Somente exibir pessoas vinculadas aos tributos\" desmarcada.")));
    // A debt row for person 1 is a tie that counts, so the same search with the box still ticked
    // now lists her.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D011) values (1, 1)"));
    Pesquisar(janela, QStringLiteral("MARIA"));
    EXPECT_EQ(Ids(janela), (QList<int>{1}));
}

// The composer's "Prestador" = "Sim" lists the holders of an active
// business; its condition empties the search box.
TEST_P(CadPessoaContribuinte, FiltroDoConstrutor)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    QStringList camposOferecidos;
    // Plays the composer: it notes the fields offered, then hands back a condition with AcaoBotao
    // 1, as if the clerk had confirmed.
    TFabrica<IDialogoFiltro>::RegistrarChamada([&camposOferecidos](TConstrutorDeFiltro &construtor) {
        for (const TCampoFiltro &campo : construtor.Campos())
            camposOferecidos << campo.NomeCampo;
        construtor.LinhaRetornoSQL = QStringLiteral(" PRESTADOR = 1");
        construtor.AcaoBotao = 1;
    });
    // MARIA alone would find person 1. Getting person 2 shows that the condition replaces the text
    // rather than adding to it.
    janela.edtPesquisa->setText(QStringLiteral("MARIA"));
    janela.btnFiltrar->click();
    EXPECT_EQ(Ids(janela), (QList<int>{2}));
    EXPECT_TRUE(janela.edtPesquisa->text().isEmpty());
    EXPECT_TRUE(camposOferecidos.contains(QStringLiteral("CREDOR")));
    EXPECT_TRUE(camposOferecidos.contains(QStringLiteral("EP.ID_MUNICIPIO")));

    // A condition the server refuses is told, not thrown.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL = QStringLiteral(" TD.NAO_EXISTE = 1");
        construtor.AcaoBotao = 1;
    });
    janela.btnFiltrar->click();
    // Stops the test when no message came, since last() must not be called on an empty list.
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Construção de Filtro Inválido! "));
}

// The picker: the chosen person comes back; closing gives the empty
// record; an inactive taxpayer is refused unless allowed.
TEST_P(CadPessoaContribuinte, SelecionarPessoa)
{
    TDialogosTeste dialogos;
    // Registered before Selecionar, which runs the window modally and returns only after it
    // closes; the checks on the open window therefore have to live inside the handler.
    QuandoAbrir<TfrmCadPessoaContribuinte>([](TfrmCadPessoaContribuinte *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Seleção de Pessoas Físicas"));
        EXPECT_EQ(janela->edtPesquisa->text(), QStringLiteral("SILVA"));
        // isVisible works here because the picker is really on screen while the handler runs.
        EXPECT_TRUE(janela->btnSelecionar->isVisible());
        janela->btnPesquisar->click();
        janela->btnSelecionar->click();
    });
    const TDadosPessoa escolhida = TfrmCadPessoaContribuinte::Selecionar(
        QStringLiteral("SILVA"), aPesqPessoaFisica, QString(), false, false, false);
    EXPECT_EQ(escolhida.IDPessoa, 1);
    EXPECT_EQ(escolhida.TipoPessoa, 2);
    EXPECT_EQ(escolhida.Nome, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(escolhida.CPF, QStringLiteral("11144477735"));

    // The search does find a row this time, so the empty record comes from closing and not from an
    // empty list.
    QuandoAbrir<TfrmCadPessoaContribuinte>([](TfrmCadPessoaContribuinte *janela) {
        janela->btnPesquisar->click();
        janela->btnFechar->click();
    });
    const TDadosPessoa nenhuma =
        TfrmCadPessoaContribuinte::Selecionar(QStringLiteral("SILVA"), aPesqTodos, QString(), false, false, false);
    EXPECT_EQ(nenhuma.IDPessoa, 0);
    EXPECT_EQ(nenhuma.TipoPessoa, 0);
    EXPECT_TRUE(nenhuma.Nome.isEmpty());

    // Automatic: one row found is chosen unseen, or refused with the warning.
    const TDadosPessoa automatica =
        TfrmCadPessoaContribuinte::Selecionar(QStringLiteral("JOSE"), aPesqTodos, QString(), false, true, true);
    // Compared with the next call, only the fifth argument differs: true lets the inactive person
    // 3 through, false refuses him. The last argument asks for the automatic choice, so no handler
    // is needed for a window.
    EXPECT_EQ(automatica.IDPessoa, 3);
    // Cleared so that the count below covers the refusal alone.
    dialogos.mensagens.clear();
    const TDadosPessoa recusada =
        TfrmCadPessoaContribuinte::Selecionar(QStringLiteral("JOSE"), aPesqTodos, QString(), false, false, true);
    EXPECT_EQ(recusada.IDPessoa, 0);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Validar Condições de Seleção"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Usuário inativo não pode ser selecionado!"));

    // The caller's condition fills the list; legal persons only.
    QuandoAbrir<TfrmCadPessoaContribuinte>([](TfrmCadPessoaContribuinte *janela) {
        // Nothing was clicked yet: the condition itself ran the search. It fits persons 1 and 2,
        // and the restriction to legal persons leaves 2.
        EXPECT_EQ(Ids(*janela), (QList<int>{2}));
        // Emitting the signal by hand does not move the current row as a real double click would,
        // so the row is set first.
        janela->dxgContribuinte->setCurrentIndex(janela->dxgContribuinte->model()->index(0, 0));
        emit janela->dxgContribuinte->doubleClicked(janela->dxgContribuinte->currentIndex());
    });
    const TDadosPessoa juridica = TfrmCadPessoaContribuinte::Selecionar(
        QString(), aPesqPessoaJuridica, QStringLiteral("(C.ATIVO = 1)"), false, false, false);
    EXPECT_EQ(juridica.IDPessoa, 2);
    // For a company the document comes back in CNPJ, where the natural person above had it in CPF.
    EXPECT_EQ(juridica.CNPJ, QStringLiteral("11222333000181"));
}

// Gives each test one run per server, named by NomeServidorTeste so that a failure tells which
// server it came from.
INSTANTIATE_TEST_SUITE_P(Servidores, CadPessoaContribuinte, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
