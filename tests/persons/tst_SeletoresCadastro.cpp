/*
 * Runs the property and municipality selection windows, and the search condition behind the first,
 * on each server given by ServidoresDeTeste. Rows are inserted through Banco() first; the tests
 * then click and type in the real widgets and read back the open dataset and the result record.
 * Windows opened by PesqEndImovel return only when they close, so the action that closes them is
 * handed to QuandoAbrir before the call.
 */
#include "EnderecosTeste.h"

#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "SeletoresCadastro.h"
#include "frmSelImovel.h"
#include "frmSelMunicipio.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Walks the dataset from its first row and leaves the cursor at the end. The codes are sorted so
// that comparisons do not depend on the order of the list; an empty dataset gives an empty list.
QList<int> selcadt_Codigos(TConjuntoDados &dados, const QString &campo)
{
    QList<int> codigos;
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        codigos.append(dados.Valor(campo).toInt());
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

// Properties: 1 "ab-001" and 2 "AB-002" on street 10 (Centro), 3
// "XY-003" of owner 7 on street 12 (Tibiri); 4 "AB-004" is inactive.
class SelImovel : public TTesteEnderecos
{
protected:
    // A failed ASSERT here keeps the test body from running, so no window is built without a
    // QApplication.
    void SetUp() override
    {
        TTesteEnderecos::SetUp();
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
        // The rows differ on purpose: 1 is stored in lower case, 1 and 2 have no owner, and only 3
        // carries an owner and the text in I008. Person 7 goes in before the property that names
        // it.
        for (const char *sql : {
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_TP_ENTIDADE) values (7, 'DONO DO LOTE', 2)",
                 "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I002, I007, I010, I012, I018, I020)"
                 " values (1, 'ab-001', null, 10, '12', '58300000', 'S', 'L1', 101)",
                 "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002, I012) values (2, 'AB-002', 10, 'S')",
                 "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I002, I008, I012)"
                 " values (3, 'XY-003', 7, 12, 'CASA B', 'S')",
                 "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002, I012) values (4, 'AB-004', 10, 'N')",
             })
            Banco().Executar(QString::fromUtf8(sql));
    }
};

// The inscription's beginning, letter case ignored on both servers; what
// is typed is searched for as it stands.
TEST_P(SelImovel, BuscaPorInscricao)
{
    // A non-empty mensagem means the search is refused, and imoveis is then not looked at. The
    // searches by owner and by address use codigo, the one by inscription uses texto.
    struct TCaso {
        const char *texto;
        TBuscaImovel busca;
        int codigo;
        QList<int> imoveis;
        const char *mensagem;
    };
    // "b-" occurs inside "ab-001" but not at its start, so it finds nothing. As LIKE patterns "%"
    // would match everything and "_B" would match "ab-001"; both must come back empty. For owner
    // and address, code 0 means nothing was chosen.
    const TCaso casos[] = {
        {"ab", TBuscaImovel::Inscricao, 0, {1, 2}, ""},
        {"aB-00", TBuscaImovel::Inscricao, 0, {1, 2}, ""},
        {"b-", TBuscaImovel::Inscricao, 0, {}, ""},
        {"%", TBuscaImovel::Inscricao, 0, {}, ""},
        {"_B", TBuscaImovel::Inscricao, 0, {}, ""},
        {"'", TBuscaImovel::Inscricao, 0, {}, ""},
        {"\\", TBuscaImovel::Inscricao, 0, {}, ""},
        {"123456789012345678901234567890", TBuscaImovel::Inscricao, 0, {}, ""},
        {"", TBuscaImovel::Inscricao, 0, {}, "Digite uma inscrição Imobiliário para consulta"},
        {"", TBuscaImovel::Proprietario, 0, {}, "Selecione um proprietário para consulta"},
        {"", TBuscaImovel::Proprietario, 7, {3}, ""},
        {"", TBuscaImovel::Endereco, 0, {}, "Selecione um Endereço para consulta"},
        {"", TBuscaImovel::Endereco, 10, {1, 2}, ""},
        {"", TBuscaImovel::Todos, 0, {1, 2, 3}, ""},
    };
    for (const TCaso &caso : casos) {
        // The search number is part of the trace because several cases share the empty text.
        SCOPED_TRACE(std::string(caso.texto) + " " + std::to_string(int(caso.busca)));
        const TCondicaoImovel condicao = CondicaoBuscaImovel(caso.busca, QString::fromUtf8(caso.texto), caso.codigo);
        EXPECT_EQ(condicao.Mensagem, QString::fromUtf8(caso.mensagem));
        // A refused search has no list to open.
        if (!condicao.Mensagem.isEmpty())
            continue;
        // A new dataset for each case, so no rows or cursor position carry over.
        TConjuntoDados dados;
        dados.DefinirConexao(AliasPadrao);
        DefinirListaImoveis(dados, condicao.Condicao);
        dados.Abrir();
        EXPECT_EQ(selcadt_Codigos(dados, QStringLiteral("REFERENCIAL")), caso.imoveis);
    }
}

TEST_P(SelImovel, JanelaAgrupaPorBairroEDevolveOImovel)
{
    // Has to exist before the first click, because the window's messages are read from it.
    TDialogosTeste dialogos;
    {
        TfrmSelImovel janela;
        // Nothing was chosen or typed, so this is the inscription search with an empty text: one
        // message, the dataset stays closed and the result stays cancelled.
        janela.btPesquisar->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Digite uma inscrição Imobiliário para consulta"));
        EXPECT_FALSE(janela.Imoveis()->Ativo());
        EXPECT_TRUE(janela.Resultado().Cancelado);

        // The enumerator is used as the combo index, so the items must keep the order of
        // TBuscaImovel.
        janela.cbCampo->setCurrentIndex(int(TBuscaImovel::Todos));
        janela.btPesquisar->click();
        EXPECT_EQ(janela.Imoveis()->Quantidade(), 3);
        // Properties 1 and 2 are in Centro and 3 is in Tibiri; grouped by that one column, the
        // first grid row is a heading and not a property.
        EXPECT_EQ(janela.Grade->ColunasAgrupadas().size(), 1);
        EXPECT_TRUE(janela.Grade->LinhaDeGrupo(0));
    }
    // A property id lists that property at once; the record is filled even
    // when the clerk cancels.
    QuandoAbrir<TfrmSelImovel>([](TfrmSelImovel *janela) {
        EXPECT_EQ(janela->Imoveis()->Quantidade(), 1);
        janela->btCancelar->click();
    });
    const TEndImovel cancelado = TfrmSelImovel::PesqEndImovel(3);
    EXPECT_TRUE(cancelado.Cancelado);
    EXPECT_EQ(cancelado.IDImovel, 3);

    // Each opening gets its own action, registered just before it.
    QuandoAbrir<TfrmSelImovel>([](TfrmSelImovel *janela) { janela->btSelecionar->click(); });
    const TEndImovel escolhido = TfrmSelImovel::PesqEndImovel(3);
    EXPECT_FALSE(escolhido.Cancelado);
    // Only the id 3 went in. The owner's name comes from person 7, the complement from I008, and
    // the remaining address fields from street 12.
    EXPECT_EQ(escolhido.Inscricao, QStringLiteral("XY-003"));
    EXPECT_EQ(escolhido.IDProprietario, 7);
    EXPECT_EQ(escolhido.NomeProprietario, QStringLiteral("DONO DO LOTE"));
    EXPECT_EQ(escolhido.IDLogra, 12);
    EXPECT_EQ(escolhido.Logradouro, QStringLiteral("AVENIDA BRASIL"));
    EXPECT_EQ(escolhido.Bairro, QStringLiteral("TIBIRI"));
    EXPECT_EQ(escolhido.Complemento, QStringLiteral("CASA B"));
    EXPECT_EQ(escolhido.CodTPLogra, QStringLiteral("2"));
    EXPECT_EQ(escolhido.IDMunicipio, SantaRita);
    EXPECT_EQ(escolhido.UF, QStringLiteral("PB"));

    // Id 0 stands for no property: the window opens with nothing listed.
    QuandoAbrir<TfrmSelImovel>([](TfrmSelImovel *janela) {
        EXPECT_FALSE(janela->Imoveis()->Ativo());
        janela->btCancelar->click();
    });
    EXPECT_TRUE(TfrmSelImovel::PesqEndImovel(0).Cancelado);
}

// Inserts nothing itself; the test relies on ROJ_MUNICIPIO already holding more than 5000 rows.
class SelMunicipio : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
    }
};

// The names filter: letter case and accents ignored, what is typed
// searched for as it stands; an inactive municipality is never offered.
// The list is read once: typing narrows it without going to the server
// (a row stored after the window opened is not offered).
TEST_P(SelMunicipio, FiltroSobreALista)
{
    Banco().Executar(QStringLiteral("update ROJ_MUNICIPIO set ATIVO = 0 where ID_MUNICIPIO = 3550308"));
    Banco().Executar(QStringLiteral("insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO)"
                                    " values (9900001, 'VILA D''OESTE 100%_\\', 25)"));
    struct TCaso {
        const char *filtro;
        int presente;    // a municipality the list holds; 0: the list is empty
        int ausente;     // one it must not hold
    };
    // Both codes of the "são paulo" case match the text; only the update above keeps 3550308 out.
    // "0%_\" matches in the middle of a name, while "_\%" has the same signs in another order and
    // finds nothing.
    const TCaso casos[] = {
        {"joão pessoa", 2507507, 9900001},
        {"JOAO PESSOA", 2507507, 9900001},
        {"são paulo", 1303908, 3550308},
        {"d'oeste 1", 9900001, 2507507},
        {"100%", 9900001, 2507507},
        {"0%_\\", 9900001, 2507507},
        {"%_", 9900001, 2507507},
        {"_\\%", 0, 0},
        {"123456789012345678901234567890", 0, 0},
    };
    TfrmSelMunicipio janela;
    EXPECT_GT(janela.Municipios()->Quantidade(), 5000);
    EXPECT_TRUE(janela.btSelecionar->isEnabled());
    Banco().Executar(QStringLiteral("insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO)"
                                    " values (9900002, 'CIDADE DEPOIS DE ABERTA', 25)"));
    // Leaves the list empty, so the first case below also shows that the button is enabled again
    // once rows return.
    janela.edFiltro->setText(QStringLiteral("depois de aberta"));
    EXPECT_EQ(janela.Municipios()->Quantidade(), 0);
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.filtro);
        janela.edFiltro->setText(QString::fromUtf8(caso.filtro));
        TConjuntoDados &lista = *janela.Municipios();
        if (caso.presente == 0) {
            EXPECT_EQ(lista.Quantidade(), 0);
            EXPECT_FALSE(janela.btSelecionar->isEnabled());
            continue;
        }
        EXPECT_TRUE(lista.Localizar(QStringLiteral("ID_MUNICIPIO"), caso.presente));
        EXPECT_FALSE(lista.Localizar(QStringLiteral("ID_MUNICIPIO"), caso.ausente));
        EXPECT_TRUE(janela.btSelecionar->isEnabled());
    }
    janela.edFiltro->setText(QStringLiteral("JOÃO PESSOA"));
    // Selecting takes the current row, so the cursor is put on the wanted municipality before the
    // click.
    ASSERT_TRUE(janela.Municipios()->Localizar(QStringLiteral("ID_MUNICIPIO"), 2507507));
    janela.btSelecionar->click();
    const TSelMunicipio escolhido = janela.Resultado();
    EXPECT_FALSE(escolhido.Cancelado);
    EXPECT_EQ(escolhido.IDMunicipio, 2507507);
    // The name comes back as stored, not as typed in the filter.
    EXPECT_EQ(escolhido.DSMunicipio, QStringLiteral("João Pessoa"));
    EXPECT_EQ(escolhido.UF, QStringLiteral("PB"));
}

// Runs each TEST_P of the fixture once per server; NomeServidorTeste supplies the suffix that
// tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Servidores, SelImovel, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, SelMunicipio, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
