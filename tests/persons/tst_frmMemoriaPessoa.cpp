/*
 * Checks the window that lists the recorded changes of one person, and its filter. SetUp writes
 * the persons and their change rows, a test builds the window for a person, and Chaves reads the
 * listed keys back. Filtrar takes the place of the filter dialogue: it registers a factory that
 * fills in the condition and then calls the handler of the filter button. That registration is
 * global, so TearDown removes it.
 */
#include "BancoTeste.h"

#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "JanelaModalTeste.h"
#include "ServicosDicionario.h"
#include "frmMemoriaPessoa.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Person 1 has changes of CPF (by users 80 and 81), of its name (80) and
// one of CPF by user 99, who is not in UVE_USUARIOS; person 2 has one
// change and person 3 none.
class MemoriaPessoa : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        CriarUsuarioTeste(81, QStringLiteral("JOAO"));
        // Changes 1 and 2 have the same user and the same second, as one save of two fields would
        // leave them. Change 4 belongs to user 99, for whom no user is created, and change 5 to
        // person 2, so neither may appear in the list of person 1.
        for (const char *sql : {
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE) values (1, 'ANA', 2)",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE) values (2, 'BIA', 2)",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE) values (3, 'CIA', 1)",
                 "insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, ID_USUARIO, DS_CAMPO, DT_HR_ALTERACAO,"
                 " VALOR_ANTERIOR, VALOR_ATUAL) values (1, 1, 80, 'CPF', '2026-01-02 10:00:00', '1', '2')",
                 "insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, ID_USUARIO, DS_CAMPO, DT_HR_ALTERACAO,"
                 " VALOR_ANTERIOR, VALOR_ATUAL) values (2, 1, 80, 'Nome / Razão Social', '2026-01-02 10:00:00', 'A', 'ANA')",
                 "insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, ID_USUARIO, DS_CAMPO, DT_HR_ALTERACAO,"
                 " VALOR_ANTERIOR, VALOR_ATUAL) values (3, 1, 81, 'CPF', '2026-01-03 09:00:00', '2', '3')",
                 "insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, ID_USUARIO, DS_CAMPO, DT_HR_ALTERACAO,"
                 " VALOR_ANTERIOR, VALOR_ATUAL) values (4, 1, 99, 'CPF', '2026-01-04 09:00:00', '3', '4')",
                 "insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, ID_USUARIO, DS_CAMPO, DT_HR_ALTERACAO,"
                 " VALOR_ANTERIOR, VALOR_ATUAL) values (5, 2, 80, 'CPF', '2026-01-01 09:00:00', '7', '8')",
             })
            Banco().Executar(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        // Without this the registered lambda would outlive the test and hand its condition to a
        // later one.
        TFabrica<IDialogoFiltro>::Remover();
        TesteBanco::TearDown();
    }

    static QList<int> Chaves(TfrmMemoriaPessoa &janela)
    {
        QList<int> chaves;
        TConjuntoDados &dados = *janela.Memoria();
        // Walks the dataset from the first row to the end, so the keys come back in list order and
        // comparisons also check the sorting. The cursor is left at the end; an empty dataset
        // gives an empty list.
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            chaves.append(dados.Valor(QStringLiteral("ID_PESSOA_MEM")).toInt());
        return chaves;
    }

    // Applies the condition as the composer hands it back.
    static void Filtrar(TfrmMemoriaPessoa &janela, const QString &condicao)
    {
        // The condition is captured by value because the factory stays registered after Filtrar
        // has returned.
        TFabrica<IDialogoFiltro>::RegistrarChamada([condicao](TConstrutorDeFiltro &construtor) {
            construtor.LinhaRetornoSQL = condicao;
            construtor.AcaoBotao = 1;
        });
        janela.btnFiltrarClick();
    }
};

TEST_P(MemoriaPessoa, ListaEFiltros)
{
    TDialogosTeste dialogos;
    TfrmMemoriaPessoa janela(1, QStringLiteral("Contribuinte: 1 - ANA"));
    janela.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.lbCabecalho->text(), QStringLiteral("Contribuinte: 1 - ANA"));
    // User 99 is not listed; the rows of one save stay together.
    EXPECT_EQ(Chaves(janela), (QList<int>{1, 2, 3}));

    struct TCaso {
        const char *condicao;
        QList<int> chaves;
    };
    // PM is the alias of the change rows in the window's query. The cases run one after the other
    // on the same window, and a new condition replaces the previous one: the last, empty one
    // brings back 1, 2 and 3. Change 4 is a CPF change too, yet stays out of the first case.
    const TCaso casos[] = {
        {"PM.DS_CAMPO = 'CPF'", {1, 3}},
        {"(PM.DS_CAMPO = 'CPF') and (PM.ID_USUARIO = '81')", {3}},
        {"", {1, 2, 3}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.condicao);
        Filtrar(janela, QString::fromUtf8(caso.condicao));
        EXPECT_EQ(Chaves(janela), caso.chaves);
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // The composer offers the fields and the users with memory rows.
    const QStringList &tabelas = janela.ConstrutorDeFiltro().ListaTabelas;
    // An entry ends in its key, 81 for JOAO and CPF for the field, which is why user 99 is looked
    // for at the end of the line.
    EXPECT_TRUE(tabelas.contains(QStringLiteral("TABUSUARI;JOAO;C;81")));
    EXPECT_TRUE(tabelas.contains(QStringLiteral("TABCAMPO;CPF;C;CPF")));
    EXPECT_FALSE(std::any_of(tabelas.begin(), tabelas.end(),
                             [](const QString &linha) { return linha.endsWith(QStringLiteral(";99")); }));

    // A condition the server refuses leaves the list as it was.
    Filtrar(janela, QStringLiteral("PM.DS_CAMPO = 'CPF'"));
    // The valid filter just before leaves 1 and 3. Finding these two again, and not 1, 2 and 3,
    // shows that the refused condition went back to the last good one instead of clearing the
    // filter.
    Filtrar(janela, QStringLiteral("PM.COLUNA_QUE_NAO_EXISTE = 1"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Construção de Filtro Inválido! "));
    EXPECT_EQ(Chaves(janela), (QList<int>{1, 3}));
}

TEST_P(MemoriaPessoa, PessoaSemMemoria)
{
    TfrmMemoriaPessoa janela(3, QStringLiteral("Contribuinte: 3 - CIA"));
    janela.show();
    QCoreApplication::processEvents();
    // A person without changes gets an open dataset with no rows, not a closed one.
    EXPECT_TRUE(janela.Memoria()->Ativo());
    EXPECT_TRUE(Chaves(janela).isEmpty());
    // Filtering an empty list must still run the query and stay empty.
    Filtrar(janela, QStringLiteral("PM.DS_CAMPO = 'CPF'"));
    EXPECT_TRUE(Chaves(janela).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, MemoriaPessoa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
