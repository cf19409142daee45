/*
 * Drives the street search window against a real database, on the servers that ServidoresDeTeste
 * lists. A test opens the window through Abrir, types into edPesquisa, clicks the buttons and
 * reads the outcome from quPadrao, Secoes() or Resultado(). SetUp points the global Info.Caminho
 * to a temporary folder and TearDown puts the old path back. The tests that expect or rule out
 * messages create a TDialogosTeste before they open the window.
 */
#include "EnderecosTeste.h"

#include "Acessos.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "frmLogradourosPesquisa.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The street register: street 1 "RUA DAS FLORES" with sections 10 and 11,
// street 2 "AVENIDA BRASIL" with section 12, street 5 "BECO SEM SAIDA"
// with none.
class LogradourosPesquisa : public TTesteEnderecos
{
protected:
    void SetUp() override
    {
        TTesteEnderecos::SetUp();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no widget
        // is built without an application object.
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
        FPasta = std::make_unique<QTemporaryDir>();
        FCaminhoAntes = Info.Caminho;
        // QTemporaryDir::path() has no trailing slash; it is added for code that appends a file
        // name straight to Caminho.
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Info.Codigo_Usuario = 80;
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        // Type 901 goes in before street 1, which refers to it. Streets 2 and 5 have no type, so a
        // search that lists them must not depend on one. The last statement only updates section
        // 12, which has to exist by then.
        for (const char *sql : {
                 "insert into ROJ_TP_LOGRADOURO (ID_TP_LOGRADOURO, DS_TP_LOGRADOURO) values (901, 'RUA')",
                 "insert into DRYX_LOGRADOURO (ID_LOGRADOURO, ID_TP_LOGRADOURO, DS_LOGRADOURO, TP_OFICIAL)"
                 " values (1, 901, 'RUA DAS FLORES', 1)",
                 "insert into DRYX_LOGRADOURO (ID_LOGRADOURO, DS_LOGRADOURO, TP_OFICIAL) values (2, 'AVENIDA BRASIL', 0)",
                 "insert into DRYX_LOGRADOURO (ID_LOGRADOURO, DS_LOGRADOURO) values (5, 'BECO SEM SAIDA')",
                 "update DRYX_LOGRA set L007 = '58300111' where REFERENCIAL = 12",
             })
            Banco().Executar(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        // The fixture object, and FPasta with it, is destroyed after TearDown, so Info.Caminho no
        // longer names the folder when it is deleted.
        Info.Caminho = FCaminhoAntes;
        TTesteEnderecos::TearDown();
    }

    // A plain insert: a test that sets the parameter twice must delete the old row first.
    void Parametro(const QString &valor)
    {
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, VALOR)"
                                        " values ('KOLT', 'PESQTDLO', '', 'L', 1, '%1')").arg(valor));
    }

    // processEvents lets the work queued by show() run before the test looks at the window. The
    // caller owns the window, which is destroyed at the end of the caller's scope.
    static std::unique_ptr<TfrmLogradourosPesquisa> Abrir()
    {
        auto janela = std::make_unique<TfrmLogradourosPesquisa>();
        janela->show();
        QCoreApplication::processEvents();
        return janela;
    }

private:
    std::unique_ptr<QTemporaryDir> FPasta;
    QString FCaminhoAntes;
};

TEST_P(LogradourosPesquisa, ParametroAbreVaziaOuComTodas)
{
    for (const char *valor : {"N", "S"}) {
        SCOPED_TRACE(valor);
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where PARAMETRO = 'PESQTDLO'"));
        Parametro(QString::fromUtf8(valor));
        auto janela = Abrir();
        // With "S" the list opens on streets 1, 2 and 5; with "N" it opens without a row.
        EXPECT_EQ(janela->quPadrao->Quantidade(), QString::fromUtf8(valor) == QStringLiteral("S") ? 3 : 0);
        EXPECT_FALSE(janela->btNovo->isVisible());
        EXPECT_TRUE(janela->btSelecionar->isVisible());
    }
}

TEST_P(LogradourosPesquisa, PesquisaPorCodigoNomeETipo)
{
    struct TCaso {
        const char *texto;
        QList<int> ids;   // by name
    };
    // An empty text lists everything by name: AVENIDA (2), BECO (5), RUA (1). "2" matches a code.
    // "%" and "_" would match all three names as LIKE wildcards, so their empty results show they
    // are taken literally. The 30 digits fit no integer column and must simply find nothing.
    const TCaso casos[] = {
        {"flores", {1}}, {"rua", {1}}, {"2", {2}}, {"", {2, 5, 1}},
        {"%", {}},       {"'", {}},    {"_", {}},  {"123456789012345678901234567890", {}},
    };
    TDialogosTeste dialogos;
    auto janela = Abrir();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        janela->edPesquisa->setText(QString::fromUtf8(caso.texto));
        janela->btPesquisar->click();
        QList<int> ids;
        for (int linha = 0; linha < janela->quPadrao->Quantidade(); ++linha) {
            // Valor reads the current row, so the cursor is moved to each row in turn.
            janela->quPadrao->IrPara(linha);
            ids.append(janela->quPadrao->Valor(QStringLiteral("ID_LOGRADOURO")).toInt());
        }
        EXPECT_EQ(ids, caso.ids);
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A street is chosen through exactly one section.
TEST_P(LogradourosPesquisa, EscolhaPelaSecao)
{
    TDialogosTeste dialogos;
    auto janela = Abrir();
    // No search has run and no street was picked, so the button can only warn.
    janela->btSelecionar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Selecione um logradouro!"));

    struct TCaso {
        const char *texto;
        const char *aviso;
    };
    const TCaso casos[] = {
        {"flores", "Favor selecionar uma Seção."},
        {"beco", "Este Logradouro NÃO tem Seções cadastradas.\n\nSelecione um Logradouro que tenha pelo menos uma Seção!"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        dialogos.mensagens.clear();
        // "flores" leaves the window on the sections' tab, where the same button chooses a
        // section; the next case has to start from the search tab again.
        janela->PageControl1->setCurrentIndex(0);
        janela->edPesquisa->setText(QString::fromUtf8(caso.texto));
        janela->btPesquisar->click();
        janela->btSelecionar->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.at(0).texto, QString::fromUtf8(caso.aviso));
        EXPECT_FALSE(janela->Concluida());
    }
    // Sent to "Seções" by the first case of two sections: choosing there
    // closes the window.
    janela->edPesquisa->setText(QStringLiteral("flores"));
    janela->btPesquisar->click();
    janela->btSelecionar->click();
    EXPECT_EQ(janela->PageControl1->currentWidget(), janela->tsSecoes);
    // Street 1 has sections 10 and 11. Picking the second shows that the result follows the
    // current row and not the first one.
    ASSERT_TRUE(janela->Secoes()->Localizar(QStringLiteral("REFERENCIAL"), 11));
    janela->btSelecionar->click();
    EXPECT_TRUE(janela->Concluida());
    EXPECT_EQ(janela->Resultado().IDLogra, 11);
    EXPECT_FALSE(janela->Resultado().Cancelado);

    // Street 2 has the single section 12, so one click on btSelecionar is enough and the sections'
    // tab is not needed.
    auto outra = Abrir();
    outra->edPesquisa->setText(QStringLiteral("brasil"));
    outra->btPesquisar->click();
    outra->btSelecionar->click();
    ASSERT_TRUE(outra->Concluida());
    const TEndLogra endereco = outra->Resultado();
    EXPECT_FALSE(endereco.Cancelado);
    EXPECT_EQ(endereco.IDLogra, 12);
    EXPECT_EQ(endereco.Logradouro, QStringLiteral("AVENIDA BRASIL"));
    EXPECT_EQ(endereco.Bairro, QStringLiteral("TIBIRI"));
    // SetUp wrote this CEP into section 12 alone, so it must come from the section's row.
    EXPECT_EQ(endereco.CEP, QStringLiteral("58300111"));
    EXPECT_EQ(endereco.IDMunicipio, SantaRita);
}

// The sections grid keeps the clerk's column widths from one opening to
// the next, beside the list's own layout.
TEST_P(LogradourosPesquisa, LayoutDasSecoesGuardado)
{
    const int coluna = 3;
    {
        auto janela = Abrir();
        // Were 237 the default width, the last check would pass with nothing stored.
        ASSERT_NE(janela->grdSecoes->columnWidth(coluna), 237);
        janela->grdSecoes->setColumnWidth(coluna, 237);
        janela->close();
        QCoreApplication::processEvents();
    }
    // This is a new window object, so the width can only come from what the first one stored.
    auto janela = Abrir();
    EXPECT_EQ(janela->grdSecoes->columnWidth(coluna), 237);
}

// The "Código" column shows CD_LOGRADOURO where the table has it.
TEST_P(LogradourosPesquisa, ColunaCodigo)
{
    {
        auto janela = Abrir();
        EXPECT_EQ(janela->CampoCodigo(), QStringLiteral("ID_LOGRADOURO"));
    }
    // The first window lived in a block of its own and is gone before the table is altered.
    Banco().Executar(QStringLiteral("alter table DRYX_LOGRADOURO add CD_LOGRADOURO varchar(10)"));
    Banco().Executar(QStringLiteral("update DRYX_LOGRADOURO set CD_LOGRADOURO = 'X' || cast(ID_LOGRADOURO as varchar(5))"));
    auto janela = Abrir();
    EXPECT_EQ(janela->CampoCodigo(), QStringLiteral("CD_LOGRADOURO"));
    // The codes are now X1, X2 and X5. The lower-case "x2" must find X2, so the search covers the
    // new column and ignores case.
    janela->edPesquisa->setText(QStringLiteral("x2"));
    janela->btPesquisar->click();
    ASSERT_EQ(janela->quPadrao->Quantidade(), 1);
    EXPECT_EQ(janela->quPadrao->Valor(QStringLiteral("CODIGO")).toString(), QStringLiteral("X2"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, LogradourosPesquisa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
