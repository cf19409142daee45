/*
 * Tests how saved filters are kept in a database table: numbered per owner, listed, deleted, moved
 * over from an older table, exported, imported and copied to other users. The fixture Salvos
 * prepares the table for the module KOLT, and its helpers build a sample filter, list an owner's
 * numbers and add users. The check value IdCampo runs through these tests; it is made from the
 * filter's texts for a given owner, so a filter passed to another user needs a new one. Rows are
 * written with Gravar and read back with Listar, so the stored row is judged and not the object
 * passed in.
 */
#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Criptografia.h"
#include "Excecoes.h"
#include "FiltrosSalvos.h"
#include "FuncoesArquivos.h"
#include "PacoteDados.h"
#include "IsolamentoTeste.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class Salvos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Comes after the base SetUp, which provides the database. No filter is saved here, so the
        // first Gravar for an owner in a test returns 1.
        FiltrosSalvos::PrepararTabela(QStringLiteral("KOLT"));
    }

    // Leaves Referencial and IdCampo unset, since Gravar assigns the number and the stored row
    // carries its check. Code that bypasses Gravar has to fill IdCampo itself. The leading blank
    // and the doubled apostrophe in the texts reveal trimming or lost quoting when they are read
    // back.
    static TFiltroSalvo Filtro(int usuario, const QString &nome)
    {
        TFiltroSalvo filtro;
        filtro.Modulo = QStringLiteral("KOLT");
        filtro.Usuario = usuario;
        filtro.Tela = QStringLiteral("F_ListaTelef");
        filtro.NomeFiltro = nome;
        filtro.LinhaSQL = QStringLiteral(" NOME ='O''B'");
        filtro.LinhaSTR = QStringLiteral(" NOME ='O''B'");
        // This value is itself an XML packet, so an export has to carry XML inside XML and bring
        // it back unchanged.
        filtro.LinhaApres = QStringLiteral("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS/>"
                                           "</METADATA><ROWDATA><ROW ID_CAMPO=\"1\"/></ROWDATA></DATAPACKET>");
        return filtro;
    }

    // Returns the numbers in the order Listar gives them; an empty list means that the user has no
    // filter for this module and screen.
    QList<int> Numeros(int usuario)
    {
        QList<int> numeros;
        for (const TFiltroSalvo &f : FiltrosSalvos::Listar(QStringLiteral("KOLT"), usuario, QStringLiteral("F_ListaTelef")))
            numeros.append(f.Referencial);
        return numeros;
    }

    // NOME and NOME_COMPLETO receive the same text, as :N is bound once and used twice. An intruso
    // of 'I' marks a user who is not offered as a receiver of copies.
    void Usuario(int codigo, const QString &nome, const QString &intruso)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                  "values (:C, :N, :N, :I)"));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("N"), nome);
        c.Vincular(QStringLiteral("I"), intruso);
        c.Executar();
    }
};

// Numbers are free per owner; deleting leaves the gap below the smallest.
TEST_P(Salvos, NumeracaoPorUsuario)
{
    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_FILTRO_SQL")));
    // A repeated name is no conflict, because rows are told apart by owner and number. User 9
    // starts again at 1.
    EXPECT_EQ(FiltrosSalvos::Gravar(Filtro(7, QStringLiteral("A"))), 1);
    EXPECT_EQ(FiltrosSalvos::Gravar(Filtro(7, QStringLiteral("A"))), 2);
    EXPECT_EQ(FiltrosSalvos::Gravar(Filtro(9, QStringLiteral("B"))), 1);
    // Excluir takes the number first and the owner second. Number 2 remains, so the next one is 3
    // and the freed 1 is not handed out again.
    FiltrosSalvos::Excluir(1, 7);
    EXPECT_EQ(FiltrosSalvos::Gravar(Filtro(7, QString(60, u'n'))), 3);
    const QList<TFiltroSalvo> lista = FiltrosSalvos::Listar(QStringLiteral("KOLT"), 7, QStringLiteral("F_ListaTelef"));
    ASSERT_EQ(lista.size(), 2);
    // The list follows the numbers, so index 1 is filter 3. Its name of 60 letters was cut to 50,
    // and the check value has to fit the row as it was stored.
    EXPECT_EQ(lista[1].NomeFiltro, QString(50, u'n'));
    EXPECT_EQ(lista[1].LinhaSQL, QStringLiteral(" NOME ='O''B'"));
    EXPECT_TRUE(ChecarCRC(lista[1].TextosCRC(7), lista[1].IdCampo));
    EXPECT_FALSE(lista[1].Antigo());
}

// The module's rows of the older table move once; a database without that
// table is left as it is, and the connection stays usable.
TEST_P(Salvos, MudancaDaTabelaAntiga)
{
    // SetUp has already prepared the table, so this is a repeated call while the older table does
    // not exist.
    FiltrosSalvos::PrepararTabela(QStringLiteral("KOLT"));
    EXPECT_TRUE(Numeros(7).isEmpty());
    // The column type for long text depends on the server: text on PostgreSQL, otherwise a text
    // blob.
    const QString texto = Postgres() ? QStringLiteral("text") : QStringLiteral("blob sub_type 1");
    // Columns of type char are padded with blanks. The moved row must still be found under
    // F_ListaTelef and its name must compare as plain Velho.
    Banco().Executar(QStringLiteral("create table uve_filtros_sql (REFERENCIAL integer not null, MODULO char(4), "
                                    "USUARIO integer not null, TELA char(50), NOME_FILTRO char(50), LINHA_SQL %1, "
                                    "LINHA_STR %1, LINHA_APRES %1, IDCAMPO integer not null)")
                         .arg(texto));
    Banco().Executar(QStringLiteral("insert into uve_filtros_sql values (4, 'KOLT', 7, 'F_ListaTelef', 'Velho', "
                                    "'NOME = ''X''', '', 'texto', 0)"));
    Banco().Executar(QStringLiteral("insert into uve_filtros_sql values (5, 'IPTU', 7, 'F_ListaTelef', 'Outro', "
                                    "'', '', '', 0)"));
    // Just the KOLT row moves and leaves the older table. The IPTU row belongs to another module
    // and stays, which is the 1 counted at the end.
    FiltrosSalvos::PrepararTabela(QStringLiteral("KOLT"));
    const QList<TFiltroSalvo> movidos = FiltrosSalvos::Listar(QStringLiteral("KOLT"), 7, QStringLiteral("F_ListaTelef"));
    ASSERT_EQ(movidos.size(), 1);
    EXPECT_EQ(movidos[0].NomeFiltro, QStringLiteral("Velho"));
    // The older row carries IDCAMPO 0 and no check made from its texts; Antigo() tells such a row
    // from one written by Gravar.
    EXPECT_TRUE(movidos[0].Antigo());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from uve_filtros_sql")).toInt(), 1);
}

// The exchange file: named with ".xml" always; believed only with its check
// value; imported for the importing user with a number and check of its own.
TEST_P(Salvos, ExportacaoEImportacao)
{
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("filtros"));
    ASSERT_TRUE(pasta->isValid());
    FiltrosSalvos::Gravar(Filtro(7, QStringLiteral("Exportado")));
    const TFiltroSalvo salvo = FiltrosSalvos::Listar(QStringLiteral("KOLT"), 7, QStringLiteral("F_ListaTelef")).first();
    const QString base = pasta->filePath(QStringLiteral("filtro"));
    // The extension is added even to a name that already ends in it, so callers should use the
    // returned path to find the file.
    EXPECT_EQ(FiltrosSalvos::Exportar(salvo, base), base + QStringLiteral(".xml"));
    EXPECT_EQ(FiltrosSalvos::Exportar(salvo, base + QStringLiteral(".xml")), base + QStringLiteral(".xml.xml"));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".xml.xml")));

    const QString arquivo = base + QStringLiteral(".xml");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    // Rewrites the exported file in place. The local QFile closes when the lambda returns, so the
    // bytes are written before Importar opens the same path. A failed ASSERT leaves the lambda,
    // not the test.
    const auto gravar = [&](const QByteArray &conteudo) {
        QFile saida(arquivo);
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
        saida.write(conteudo);
    };

    QByteArray editado = original;
    // The apostrophes are written as character references in the file. This edit changes the
    // condition texts but leaves the check value as exported, and ASSERT_NE makes sure that
    // something was really replaced.
    editado.replace("O&#39;&#39;B", "X");
    ASSERT_NE(editado, original);
    gravar(editado);
    // A row whose check does not fit is counted in Recusados without an exception, and nothing is
    // stored for user 9.
    EXPECT_EQ(FiltrosSalvos::Importar(arquivo, 9).Recusados, 1);
    EXPECT_TRUE(Numeros(9).isEmpty());

    // Gives user 9 a number 1 beforehand. The exported filter is also number 1 for user 7, so the
    // import has to renumber it to 2.
    FiltrosSalvos::Gravar(Filtro(9, QStringLiteral("Meu")));
    gravar(original);
    const FiltrosSalvos::TResultadoImportacao resultado = FiltrosSalvos::Importar(arquivo, 9);
    EXPECT_EQ(resultado.Gravados, 1);
    EXPECT_EQ(resultado.Recusados, 0);
    const QList<TFiltroSalvo> de9 = FiltrosSalvos::Listar(QStringLiteral("KOLT"), 9, QStringLiteral("F_ListaTelef"));
    ASSERT_EQ(de9.size(), 2);
    EXPECT_EQ(de9[1].Referencial, 2);
    EXPECT_EQ(de9[1].NomeFiltro, QStringLiteral("Exportado"));
    // The file's check was made for user 7, so this holds only if the import makes a new one for
    // user 9.
    EXPECT_TRUE(ChecarCRC(de9[1].TextosCRC(9), de9[1].IdCampo));

    // Content that is not XML ends the import with an exception, unlike a single row with a wrong
    // check, which is just counted.
    gravar(QByteArray("\x96\x19\xE0\xBD", 4));
    try {
        FiltrosSalvos::Importar(arquivo, 9);
        ADD_FAILURE() << "accepted";
    } catch (const EErroConversao &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Arquivo de filtro em formato não suportado."));
    }
}

TEST_P(Salvos, ArquivosHostisRecusadosNoLimiteImportado)
{
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("filtros"));
    ASSERT_TRUE(pasta->isValid());
    // Counts the whole table whatever the owner, so a row stored under the wrong user is noticed
    // too. The expected 0 relies on no filter being saved before the loop; the Gravar call has to
    // stay after it.
    const auto contar = [] {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select count(*) from UVE_FILTRO_SQL"));
        return c.ValorUnico().toInt();
    };
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta->path(), TPacoteDados::TamanhoMaximoArquivo)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("A importação de %1").arg(hostil.Caminho));
        try {
            FiltrosSalvos::Importar(hostil.Caminho, 9);
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
        EXPECT_EQ(contar(), 0);
    }

    // An exported filter with blanks after it up to exactly the limit.
    FiltrosSalvos::Gravar(Filtro(7, QStringLiteral("Exportado")));
    const TFiltroSalvo salvo = FiltrosSalvos::Listar(QStringLiteral("KOLT"), 7, QStringLiteral("F_ListaTelef")).first();
    const QString arquivo = FiltrosSalvos::Exportar(salvo, pasta->filePath(QStringLiteral("filtro")));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Line breaks after the root element are allowed in XML, so the content stays valid. The
    // padding is the limit less the present size: an export of 900 bytes gets the limit minus 900.
    // A file of exactly the limit is still accepted.
    f.write(QByteArray(TPacoteDados::TamanhoMaximoArquivo - f.size(), '\n'));
    f.close();
    ASSERT_EQ(QFileInfo(arquivo).size(), TPacoteDados::TamanhoMaximoArquivo);
    EXPECT_EQ(FiltrosSalvos::Importar(arquivo, 9).Gravados, 1);
    EXPECT_EQ(Numeros(9).size(), 1);

    // Condition rows, carried inside a value, are bounded as a file's rows.
    for (const int linhas : {10000, 10001}) {
        SCOPED_TRACE(linhas);
        TFiltroSalvo filtro = Filtro(9, QStringLiteral("Muitas"));
        QString apres = QStringLiteral("<DATAPACKET Version=\"2.0\"><ROWDATA>");
        for (int i = 0; i < linhas; ++i)
            apres += QStringLiteral("<ROW/>");
        filtro.LinhaApres = apres + QStringLiteral("</ROWDATA></DATAPACKET>");
        // The check is made last, over the finished LinhaApres. With a check that did not fit, a
        // refusal of the 10001 rows would prove nothing about the row limit.
        filtro.IdCampo = GerarCRC(filtro.TextosCRC(9));
        EXPECT_EQ(FiltrosSalvos::Aceito(filtro), linhas == 10000);
    }
}

// Copies go to the users with rights in the module, each numbered among
// its owner's rows and checked for its owner.
TEST_P(Salvos, CopiaParaUsuarios)
{
    // Users 7, 8 and 11 get rights in KOLT directly, 9 and 10 through group 1, and 12 in IPTU
    // alone.
    Usuario(7, QStringLiteral("SETE"), QStringLiteral("N"));
    Usuario(8, QStringLiteral("OITO"), QStringLiteral("N"));
    Usuario(9, QStringLiteral("NOVE"), QStringLiteral("N"));
    Usuario(10, QStringLiteral("DEZ"), QStringLiteral("N"));
    Usuario(11, QStringLiteral("ONZE"), QStringLiteral("I"));
    Usuario(12, QStringLiteral("DOZE"), QStringLiteral("N"));
    for (const int u : {7, 8, 11})
        Banco().Executar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS) values (%1, 'KOLT', '1')").arg(u));
    Banco().Executar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS) values (12, 'IPTU', '1')"));
    Banco().Executar(QStringLiteral("insert into UVE_GRUPO_USUARIOS (CODIGO_GRUPO, NOME_GRUPO) values (1, 'G')"));
    Banco().Executar(QStringLiteral("insert into UVE_ACESSOS_GRUPO (CODIGO, MODULO, ACESSOS) values (1, 'KOLT', '1')"));
    for (const int u : {9, 10})
        Banco().Executar(QStringLiteral("insert into UVE_COMPONENTES_GRUPO (CODIGO_GRUPO, CODIGO_USUARIO) values (1, %1)").arg(u));

    TConjuntoDados candidatos;
    FiltrosSalvos::AbrirUsuariosParaCopia(candidatos, QStringLiteral("KOLT"), 7);
    QStringList nomes;
    for (candidatos.Primeiro(); !candidatos.Fim(); candidatos.Proximo())
        nomes.append(candidatos.Valor(QStringLiteral("USUARIO")).toString());
    // User 7 is left out as the owner, 11 because of INTRUSO 'I' despite the rights, and 12 for
    // lack of rights in KOLT. The names come in alphabetical order, not by code.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("DEZ"), QStringLiteral("NOVE"), QStringLiteral("OITO")}));

    FiltrosSalvos::Gravar(Filtro(7, QStringLiteral("Compartilhado")));
    FiltrosSalvos::Gravar(Filtro(9, QStringLiteral("A")));
    FiltrosSalvos::Gravar(Filtro(9, QStringLiteral("B")));
    // Copies filter 1 of user 7. Users 8 and 10 have no filters, so the copy becomes their number
    // 1; user 9 already has A and B as 1 and 2, so there it becomes 3.
    FiltrosSalvos::CopiarParaUsuarios(1, 7, {8, 9, 10});
    for (const auto &[usuario, numero] : QList<std::pair<int, int>>{{8, 1}, {9, 3}, {10, 1}}) {
        SCOPED_TRACE(usuario);
        const QList<TFiltroSalvo> lista = FiltrosSalvos::Listar(QStringLiteral("KOLT"), usuario, QStringLiteral("F_ListaTelef"));
        ASSERT_FALSE(lista.isEmpty());
        EXPECT_EQ(lista.last().Referencial, numero);
        EXPECT_EQ(lista.last().NomeFiltro, QStringLiteral("Compartilhado"));
        EXPECT_TRUE(ChecarCRC(lista.last().TextosCRC(usuario), lista.last().IdCampo));
    }
}

// Repeats the Salvos tests for each server in ServidoresDeTeste(), since creating the tables and
// their long text columns depends on the server.
INSTANTIATE_TEST_SUITE_P(Servidores, Salvos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
