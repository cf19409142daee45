// The taxpayer register's links page and print menu, offscreen on both
// servers: the links of the current person grouped by module and
// description, the warning with nothing ticked, the links printout, and the
// list's printout, registration sheets and spreadsheet export.

#include "../PessoasTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "JanelaModalTeste.h"
#include "frmCadPessoaContribuinte.h"
#include "frmPrintGridConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Drives the taxpayer register window offscreen against a real database, taking it from search to
// links page, print menu, registration sheets and export. Before each test the fixture seeds three
// persons, with one property row and one debt row, and swaps the print preview for a callback that
// files each grid printout in a list. The tests then work through the window's own widgets: a
// search fills the list, the list's current row decides whose links appear, and whatever is
// printed or exported comes back through callbacks held in factories. Those callbacks refer to the
// fixture or to locals of a test, so they have to be unregistered after each test.
class CadContribuinteVinculos : public TTestePessoas
{
protected:
    void SetUp() override
    {
        TTestePessoas::SetUp();
        Pessoa(1, "ANA D'AVILA", "11144477735", 10);
        Pessoa(2, "BRUNO D'AVILA", "52998224725", 20);
        Pessoa(3, "CARLOS SOUZA", "12345678909", 30);
        // This row and the next give person 1 the two links that PaginaDeVinculos counts; the text
        // 1001 is looked for in the grid.
        Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001) values (1, '1001', 1)"));
        // The values 44, 5 and 2020 return in the grid as "Ref. Dívida 44 IDA 5/2020".
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D011, D017, D028) values (44, 1, 5, 2020)"));
        // The callback keeps this fixture's address, so it must not stay registered beyond the
        // test.
        TFabrica<IVisualizacaoImpressao>::RegistrarChamada([this](QWidget *, const TImpressaoGrade &impressao) {
            impressoes.append(impressao);
        });
    }
    // Removes the three callbacks whichever test ran, including one that an ASSERT ended early. A
    // callback left behind would point at a destroyed fixture or at dead locals when a later test
    // prints.
    void TearDown() override
    {
        TFabrica<IVisualizacaoImpressao>::Remover();
        TFabrica<IEscolhaArquivoExportacao>::Remover();
        TFabrica<IImpressaoFichaContribuinte>::Remover();
        TTestePessoas::TearDown();
    }

    // Writes the individual's row, then the person, then the taxpayer, so that each row exists
    // before another one names its id. The same id serves as ID_PESSOA and ID_PESSOA_FISICA.
    void Pessoa(int id, const char *nome, const char *cpf, int codigo)
    {
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (%1, '%2')")
                             .arg(id)
                             .arg(QLatin1String(cpf)));
        QString nomeSQL = QString::fromUtf8(nome);
        // The name goes into the statement as a quoted literal, so its apostrophe is doubled:
        // D'AVILA becomes D''AVILA. Left single, it would end the literal after the D.
        nomeSQL.replace(u'\'', QStringLiteral("''"));
        // %1 stands twice here, and a single arg(id) fills both places.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA) "
                                        "values (%1, 2, '%2', %1)")
                             .arg(id)
                             .arg(nomeSQL));
        Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) "
                                        "values (%1, 1, %2)")
                             .arg(id)
                             .arg(codigo));
    }

    // A register of a clerk who manages taxpayers and sees their links.
    static void Gerente(TfrmCadPessoaContribuinte &janela)
    {
        TDireitosContribuinte direitos;
        direitos.Gerencia = true;
        direitos.VerVinculos = true;
        janela.DefinirDireitos(direitos);
    }

    static void Pesquisar(TfrmCadPessoaContribuinte &janela, const QString &texto)
    {
        // Goes through the edit and the button so that the window's own search handler runs. An
        // answer to a question the search may ask must be queued before this call.
        janela.edtPesquisa->setText(texto);
        janela.btnPesquisar->click();
    }

    // Walks the list itself, in its own order, and leaves the cursor past the last row. A caller
    // that needs a current person has to position the list again.
    static QList<int> Ids(TConjuntoDados &lista)
    {
        QList<int> ids;
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
            ids << lista.Valor(QStringLiteral("ID_PESSOA")).toInt();
        return ids;
    }

    // The persons a statement and its values select, run here.
    static QList<int> IdsDaSentenca(const QString &sql, const QHash<QString, QVariant> &valores)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        // Values are bound by name, so the arbitrary order of a QHash does no harm.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            consulta.Vincular(it.key(), it.value());
        consulta.Executar();
        QList<int> ids;
        while (consulta.Proximo())
            ids << consulta.Valor(QStringLiteral("ID_PESSOA")).toInt();
        return ids;
    }

    QList<TImpressaoGrade> impressoes;
};

// Entering the page shows the person and ticks every kind; the search
// lists the person's links grouped by module and description, all
// expanded; "I&mprimir" there prints them with the ticked kinds. With
// nothing ticked the clerk is warned and the links stay.
TEST_P(CadContribuinteVinculos, PaginaDeVinculos)
{
    // Declared before the window, so it is destroyed after it and outlives any dialog the window
    // raises.
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    Gerente(janela);
    Pesquisar(janela, QStringLiteral("D'AVILA"));
    ASSERT_EQ(Ids(janela.Pesquisa().Lista()), (QList<int>{1, 2}));
    // Ids() left the cursor at the end; the links page works on the current row, which must be
    // ANA's.
    janela.Pesquisa().Lista().Primeiro();

    janela.pgcPrincipal->setCurrentWidget(janela.tsVinculos);
    ASSERT_EQ(janela.pgcPrincipal->currentWidget(), janela.tsVinculos);
    EXPECT_EQ(janela.pnlPessoaVinculo->text(), QStringLiteral("   1 - ANA D'AVILA"));
    ASSERT_EQ(janela.chkVinculos.size(), 17);
    for (const QCheckBox *marca : janela.chkVinculos)
        EXPECT_TRUE(marca->isChecked()) << marca->text().toStdString();
    // Entering the page only prepares it; the links are not read until the search button is
    // clicked.
    EXPECT_FALSE(janela.Vinculos().Dados().Ativo());

    janela.btnPesquisarVinculos->click();
    TGradeKolt &grade = *janela.grdVinculos;
    ASSERT_EQ(janela.Vinculos().Dados().Quantidade(), 2);
    // Two modules, one description each, one link each: all shown.
    ASSERT_EQ(grade.model()->rowCount(), 6);
    QStringList textos;
    for (int linha = 0; linha < grade.model()->rowCount(); ++linha) {
        const QModelIndex indice = grade.model()->index(linha, 0);
        // Group rows carry their text in a role of their own, while link rows are read through the
        // VL_VINCULO column as the grid displays it.
        textos << (grade.LinhaDeGrupo(linha) ? indice.data(TAgrupamentoGrade::PapelTextoGrupo).toString()
                                              : grade.TextoExibido(grade.model()->index(linha, grade.IndiceColuna(
                                                                                                  QStringLiteral("VL_VINCULO")))));
    }
    EXPECT_TRUE(textos.contains(QStringLiteral("1001"))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Ref. Dívida 44 IDA 5/2020"))) << textos.join(u'|').toStdString();
    EXPECT_EQ(janela.listaVinculos.size(), 17);

    janela.show();
    janela.resize(1000, 640);
    QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
    // The suffix keeps the run on one server from overwriting the other's picture.
    janela.grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/frmCadPessoaContribuinte_Vinculos_%1.png")
                           .arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb")));

    // Set up before the click, because the printout is expected to be complete as soon as click()
    // returns.
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
    janela.btnImprimir->click();
    ASSERT_EQ(impressoes.size(), 1);
    const TImpressaoGrade &impressao = impressoes.at(0);
    EXPECT_TRUE(impressao.Cabecalho.Centro.contains(QStringLiteral("Vínculos do contribuinte 1 - ANA D'AVILA")))
        << impressao.Cabecalho.Centro.toStdString();
    // The ticked kinds are listed in the footer, one per line.
    EXPECT_TRUE(impressao.Rodape.Esquerda.contains(QStringLiteral("IPTU - Proprietário\r\nIPTU - Compromissário")))
        << impressao.Rodape.Esquerda.toStdString();
    // Of the six grid rows, four are groups: two modules and two descriptions.
    EXPECT_EQ(impressao.LinhasGrupo.size(), 4);

    for (QCheckBox *marca : janela.chkVinculos)
        marca->setChecked(false);
    janela.btnPesquisarVinculos->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Vínculos do Contribuinte"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Selecione ao menos um dos vínculos para pesquisar!"));
    // The refused search leaves the earlier result open, with the same two links in the same six
    // rows.
    EXPECT_EQ(janela.Vinculos().Dados().Quantidade(), 2);
    EXPECT_EQ(grade.model()->rowCount(), 6);

    // Back on the page later: closed again, everything ticked.
    janela.pgcPrincipal->setCurrentIndex(0);
    janela.pgcPrincipal->setCurrentWidget(janela.tsVinculos);
    EXPECT_FALSE(janela.Vinculos().Dados().Ativo());
    EXPECT_TRUE(janela.chkVinculos.first()->isChecked());
}

// The registration sheets get the list's statement as it was opened and
// the values bound to it: run here, they select exactly the listed persons,
// a name with an apostrophe among them, and never carry a typed text
// inside the statement.
TEST_P(CadContribuinteVinculos, FichaCadastralDaLista)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    Gerente(janela);
    // Keeps what one call received, plus whether the list's controls were disabled at that moment,
    // which can only be seen from inside the callback.
    struct TFicha {
        QString titulo, sentenca;
        QHash<QString, QVariant> valores;
        bool contribuinte = false;
        bool controlesParados = false;
    };
    QList<TFicha> fichas;
    TFabrica<IImpressaoFichaContribuinte>::RegistrarChamada(
        [&](const QString &titulo, const QString &sentenca, const QHash<QString, QVariant> &valores, bool contribuinte) {
            fichas.append({titulo, sentenca, valores, contribuinte,
                           janela.Pesquisa().Lista().ControlesDesabilitados()});
            return true;
        });

    // Each text takes a different route to its persons: the punctuated CPF finds 52998224725,
    // stored as bare digits, and "030" finds code 30 despite the leading zero.
    const struct {
        const char *nome;
        QString texto;
        QList<int> ids;
    } casos[] = {
        {"nome com apostrofo", QStringLiteral("D'AVILA"), {1, 2}},
        {"cpf", QStringLiteral("529.982.247-25"), {2}},
        {"codigo de contribuinte", QStringLiteral("030"), {3}},
        {"todos", QString(), {1, 2, 3}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // One window serves all the cases, so the sheets of the previous case must go before the
        // count of one is checked.
        fichas.clear();
        // Queued ahead, since the question is answered while the search click is still running.
        dialogos.respostas.enqueue(true);   // "Deseja efetuar pesquisa total?"
        Pesquisar(janela, c.texto);
        ASSERT_EQ(Ids(janela.Pesquisa().Lista()), c.ids);
        janela.mniFicha->trigger();
        ASSERT_EQ(fichas.size(), 1);
        const TFicha &ficha = fichas.at(0);
        EXPECT_EQ(ficha.titulo, QStringLiteral("Ficha Cadastral de Pessoas"));
        EXPECT_TRUE(ficha.contribuinte);
        EXPECT_TRUE(ficha.controlesParados);
        // The controls are disabled only for the duration of the call and must be working again
        // afterwards.
        EXPECT_FALSE(janela.Pesquisa().Lista().ControlesDesabilitados());
        // The typed name may travel only among the bound values.
        EXPECT_FALSE(ficha.sentenca.contains(QStringLiteral("AVILA"))) << ficha.sentenca.toStdString();
        EXPECT_EQ(IdsDaSentenca(ficha.sentenca, ficha.valores), c.ids);
    }
}

// Outside the links page "I&mprimir" drops its menu: the list's printout
// and its export to a spreadsheet file, row for row as the grid holds them.
TEST_P(CadContribuinteVinculos, ListagemEExportacao)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    Gerente(janela);
    // The window has to be shown for the menu's visibility to be tested.
    janela.show();
    Pesquisar(janela, QStringLiteral("D'AVILA"));
    ASSERT_TRUE(janela.btnImprimir->isEnabled());
    janela.btnImprimir->click();
    EXPECT_TRUE(janela.mnuImprimir->isVisible());
    QStringList itens;
    for (const QAction *acao : janela.mnuImprimir->actions())
        itens << acao->text();
    EXPECT_EQ(itens, (QStringList{QStringLiteral("&Listagem"), QStringLiteral("&Ficha Cadastral"),
                                  QStringLiteral("&Exportar Listagem (Excel)")}));
    // The actions are triggered directly from here on, so the open menu is no longer needed.
    janela.mnuImprimir->close();

    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
    janela.mniListagem->trigger();
    ASSERT_EQ(impressoes.size(), 1);
    EXPECT_TRUE(impressoes.at(0).Cabecalho.Centro.contains(QStringLiteral("Listagem de Contribuintes")));
    EXPECT_EQ(impressoes.at(0).Linhas.size(), 2);

    // QTemporaryDir does not create missing parent folders. The folder it makes is deleted with
    // its contents when the test ends.
    QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
    QTemporaryDir pasta(QDir(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE)).filePath(QStringLiteral("exportacao-XXXXXX")));
    const QString arquivo = pasta.filePath(QStringLiteral("Consulta.xls"));
    QString extensaoProposta;
    // Stands in for the file dialog: it notes the proposed extension and answers with a path in
    // the temporary folder.
    TFabrica<IEscolhaArquivoExportacao>::RegistrarChamada([&](QWidget *, TTipoGrade, const QString &extensao) {
        extensaoProposta = extensao;
        return arquivo;
    });
    janela.mniExportar->trigger();
    EXPECT_EQ(extensaoProposta.toLower(), QStringLiteral("xls"));
    QFile exportado(arquivo);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromUtf8(exportado.readAll());
    // The text stops before the apostrophe, so the check does not depend on how the export writes
    // that character.
    EXPECT_TRUE(conteudo.contains(QStringLiteral("ANA D")));
    EXPECT_TRUE(conteudo.contains(QStringLiteral("BRUNO D")));
    // CARLOS is in the database but not in the search result, so the export must follow the list
    // and not the table.
    EXPECT_FALSE(conteudo.contains(QStringLiteral("CARLOS")));
}

// Each test runs once for every server that ServidoresDeTeste() returns.
INSTANTIATE_TEST_SUITE_P(Servidores, CadContribuinteVinculos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
