/*
 * Checks how report layouts travel between the database and files, on each test server, and then
 * the rules of the parameter editor, which needs no database. The fixture empties the layout
 * table, so a case that starts with layout 1 finds its first import or copy under REFERENCIAL 2,
 * the next under 3, and so on. A typical case writes rows with NovoLayout, calls the exchange
 * functions, and reads the outcome back with Coluna or LerArquivo. The global Info is saved before
 * each case and put back after it.
 */
#include "ArquivosHostis.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "EditorParametrosLayout.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "TrocaLayouts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as empty. The comparisons below all expect some content, so a
// missing export still fails them.
QByteArray LerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TrocaLayouts : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base goes first, because the delete below already needs the connection behind
        // Banco().
        TesteBanco::SetUp();
        // The cases count and number the layouts they write themselves.
        Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
        // Copied before the ASSERT, which can leave SetUp early. GoogleTest runs TearDown even
        // then, and without the copy it would overwrite Info with a default FInfo.
        FInfo = Info;
        ASSERT_TRUE(FPasta.isValid());
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // TIPO 1, APLICACAO 'uso' and PARAMETROS 'TipoRel=3' are the same in every row written here,
    // so a case can tell which columns a copy or an import keeps, replaces or leaves null.
    void NovoLayout(int id, const QString &descricao, const QByteArray &desenho, const QString &modulo = QStringLiteral("KOLT"))
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                  "APLICACAO, RELATORIO, PARAMETROS) values (:R, :M, 1, :D, 'uso', :B, 'TipoRel=3')"));
        c.Vincular(QStringLiteral("R"), id);
        c.Vincular(QStringLiteral("M"), modulo);
        c.Vincular(QStringLiteral("D"), descricao);
        c.Vincular(QStringLiteral("B"), desenho);
        c.Executar();
    }
    // Both arguments become part of the SQL text, so pass only literals. Just the first row is
    // read; with no row the result is an invalid QVariant, which toInt() turns into 0 and
    // toString() into an empty text.
    QVariant Coluna(const QString &coluna, const QString &condicao)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select %1 from UVE_RELATORIOS_ESPECIFICOS where %2").arg(coluna, condicao));
        c.Executar();
        return c.Proximo() ? c.Valor(0) : QVariant();
    }

    TInfo FInfo;
    // GoogleTest builds a new fixture object for each case, so the folder starts empty and is
    // deleted with its files when the case ends.
    QTemporaryDir FPasta;
};

TEST_P(TrocaLayouts, ExportarEImportarGuardamOsMesmosBytes)
{
    // The length is given because the design holds a zero byte, where a plain C string would end:
    // 7 bytes of "<?xml?>", 4 binary ones and 7 of " layout" make 18.
    QByteArray desenho("<?xml?>\0\x01\xff\xfe layout", 18);
    NovoLayout(1, QStringLiteral("Certidão"), desenho);
    const QString arquivo = FPasta.filePath(QStringLiteral("Certidão.v2.rel"));
    ExportarLayout(1, arquivo);
    EXPECT_EQ(LerArquivo(arquivo), desenho);

    ImportarLayouts({arquivo}, 4);
    EXPECT_EQ(Coluna(QStringLiteral("RELATORIO"), QStringLiteral("REFERENCIAL = 2")).toByteArray(), desenho);
    EXPECT_EQ(Coluna(QStringLiteral("DESCRICAO"), QStringLiteral("REFERENCIAL = 2")).toString(),
              QStringLiteral("Certidão.v2")) << "the frame keeps the name up to the last dot";
    EXPECT_EQ(Coluna(QStringLiteral("TIPO"), QStringLiteral("REFERENCIAL = 2")).toInt(), 4);
    // The source row had 'TipoRel=3', but the file carries only the design, so the imported row
    // has no parameters.
    EXPECT_TRUE(ValorNulo(Coluna(QStringLiteral("PARAMETROS"), QStringLiteral("REFERENCIAL = 2"))));
    // Importar keeps it up to the first dot, and counts the two layouts
    // whose description begins with "Certidão".
    EXPECT_EQ(NomeImportacao(arquivo), QStringLiteral("Certidão_2"));
}

TEST_P(TrocaLayouts, NomeDaImportacaoContaOsQueComecamIgual)
{
    // Four rows tell the counting rules apart. "Guia" must count 1 and 2 but not 3, which belongs
    // to another module, and the "_" of row 4 tests the match on special characters.
    NovoLayout(1, QStringLiteral("Guia"), "a");
    NovoLayout(2, QStringLiteral("Guia de quitação"), "b");
    NovoLayout(3, QStringLiteral("Guia"), "c", QStringLiteral("IPTU"));
    NovoLayout(4, QStringLiteral("Gu_a"), "d");
    EXPECT_EQ(NomeImportacaoQuadro(QStringLiteral("/tmp/Guia.rel")), QStringLiteral("Guia_2"));
    // No description begins with "Nova", so the name gets no number at all, not "_0".
    EXPECT_EQ(NomeImportacaoQuadro(QStringLiteral("/tmp/Nova.rel")), QStringLiteral("Nova"));
    // Taken as a wildcard, "Gu_" would also match the two "Guia" rows of this module and give
    // "Gu__3". Only "Gu_a" begins with it literally, hence "Gu_" plus "_1".
    EXPECT_EQ(NomeImportacaoQuadro(QStringLiteral("/tmp/Gu_.rel")), QStringLiteral("Gu__1"))
        << "\"_\" of the file name is no wildcard";
    // A name of 45 characters is cut to 40.
    EXPECT_EQ(NomeImportacaoQuadro(QStringLiteral("/tmp/") + QString(45, QLatin1Char('x')) + QStringLiteral(".rel")).size(), 40);
}

TEST_P(TrocaLayouts, CopiasDoQuadroEDaConsulta)
{
    const QString longa = QStringLiteral("Certidão Positiva com Efeito de Negativa");   // 40 characters
    ASSERT_EQ(longa.size(), 40);
    NovoLayout(1, longa, "desenho");
    // This copy takes the first 30 characters of the old description: 9 of "Cópia de " plus 30
    // make 39. The type comes from the call, the design and APLICACAO from the source, and the
    // parameters stay null.
    CopiarLayouts({1}, 7);
    EXPECT_EQ(Coluna(QStringLiteral("DESCRICAO"), QStringLiteral("REFERENCIAL = 2")).toString(),
              QStringLiteral("Cópia de ") + longa.left(30));
    EXPECT_EQ(Coluna(QStringLiteral("TIPO"), QStringLiteral("REFERENCIAL = 2")).toInt(), 7);
    EXPECT_EQ(Coluna(QStringLiteral("RELATORIO"), QStringLiteral("REFERENCIAL = 2")).toByteArray(), QByteArray("desenho"));
    EXPECT_EQ(Coluna(QStringLiteral("APLICACAO"), QStringLiteral("REFERENCIAL = 2")).toString(), QStringLiteral("uso"));
    EXPECT_TRUE(ValorNulo(Coluna(QStringLiteral("PARAMETROS"), QStringLiteral("REFERENCIAL = 2"))));

    TConjuntoDados consulta;
    consulta.DefinirSQL(QStringLiteral("select * from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = 1"));
    consulta.Abrir();
    // The copy through a data set cuts after joining, so 31 characters of the old description
    // survive, one more than above. The data set must still be open afterwards, since the export
    // and import below use it again.
    Copiar(consulta, 1);
    EXPECT_EQ(Coluna(QStringLiteral("DESCRICAO"), QStringLiteral("REFERENCIAL = 3")).toString(),
              (QStringLiteral("Cópia de ") + longa).left(40));
    EXPECT_TRUE(consulta.Ativo());

    Exportar(consulta, FPasta.filePath(QStringLiteral("um.rel")));
    EXPECT_EQ(LerArquivo(FPasta.filePath(QStringLiteral("um.rel"))), QByteArray("desenho"));
    // The new row is number 4, and its description is plain "um" because no other description
    // begins that way.
    Importar(consulta, FPasta.filePath(QStringLiteral("um.rel")), 1);
    EXPECT_EQ(Coluna(QStringLiteral("DESCRICAO"), QStringLiteral("REFERENCIAL = 4")).toString(), QStringLiteral("um"));

    TConjuntoDados vazia;
    vazia.DefinirSQL(QStringLiteral("select * from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = 99"));
    vazia.Abrir();
    // A data set without a current row copies nothing: the count stays at the 4 layouts made so
    // far.
    Copiar(vazia, 1);
    EXPECT_EQ(Coluna(QStringLiteral("count(*)"), QStringLiteral("1 = 1")).toInt(), 4);
}

TEST_P(TrocaLayouts, ExportarVariosFicaNaPasta)
{
    // The description holds both kinds of slash, ".." and a colon. Used as a file name unchanged,
    // it could lead out of the folder.
    NovoLayout(1, QStringLiteral("..\\..\\fora/de:lugar"), "um");
    NovoLayout(2, QStringLiteral("Igual"), "dois");
    NovoLayout(3, QStringLiteral("Igual"), "três");
    // One path comes back for each layout, even though layouts 2 and 3 share a file name and leave
    // two files on disk.
    const QStringList arquivos = ExportarLayouts({1, 2, 3}, FPasta.path());
    ASSERT_EQ(arquivos.size(), 3);
    for (const QString &arquivo : arquivos)
        EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QDir(FPasta.path()).absolutePath()) << arquivo.toStdString();
    EXPECT_EQ(LerArquivo(arquivos[0]), QByteArray("um"));
    EXPECT_EQ(LerArquivo(FPasta.filePath(QStringLiteral("Igual.rel"))), QByteArray("três"))
        << "two layouts named alike: the later one stays";
}

TEST_P(TrocaLayouts, ArquivosHostisRecusadosSemNadaGravadoNoLimiteImportado)
{
    const QString bom = FPasta.filePath(QStringLiteral("Bom.rel"));
    QFile arquivo(bom);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("<?xml?> layout");
    arquivo.close();
    for (const TArquivoHostil &hostil : ArquivosHostis(FPasta.path(), TamanhoMaximoLayout)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("A importação de %1").arg(hostil.Caminho));
        // The good file before it goes back with it.
        try {
            ImportarLayouts({bom, hostil.Caminho}, 1);
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Caminho)) << erro.Mensagem().toStdString();
        }
        // Zero shows that the good file, imported first, was undone too. It also leaves the table
        // empty for the next round, and for the import at the limit, which therefore gets number
        // 1.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS")).toInt(), 0);
    }

    // The limit itself is allowed: a file of exactly TamanhoMaximoLayout bytes is imported whole.
    const QString noLimite = FPasta.filePath(QStringLiteral("Grande.rel"));
    CriarArquivoEsparso(noLimite, TamanhoMaximoLayout, "<?xml?>");
    ImportarLayouts({noLimite}, 1);
    const QByteArray guardado = Coluna(QStringLiteral("RELATORIO"), QStringLiteral("REFERENCIAL = 1")).toByteArray();
    EXPECT_EQ(guardado.size(), TamanhoMaximoLayout);
    EXPECT_TRUE(guardado.startsWith("<?xml?>"));
}

// Runs each TEST_P above once for every server in the list. The editor test below is a plain TEST
// and runs once.
INSTANTIATE_TEST_SUITE_P(Servidores, TrocaLayouts, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- The parameter editor's rules

TEST(EditorParametros, LinhasVoltamComoEntraram)
{
    TEditorParametros editor;
    // Only the "UserPar" lines become rows, so "TipoRel=3" is left out and the count is 2. In the
    // second row the variable E_TAXA empties the default 10, and "anterior;N" after it is lost.
    editor.Carregar({QStringLiteral("TipoRel=3"), QStringLiteral("UserPar1=Dt;Data;;D;10;0;"),
                     QStringLiteral("UserPar5=Vl;Valor;E_TAXA;N;8;2;10;anterior;N")});
    ASSERT_EQ(editor.Quantidade(), 2);
    EXPECT_EQ(editor.Resultado(),
              (QStringList{QStringLiteral("UserPar1=Dt;Data;;D;10;0;"), QStringLiteral("UserPar5=Vl;Valor;E_TAXA;N;8;2;")}))
        << "a variable writes the default empty; fields after the default are dropped";

    // The internal name continues from the number in use, 5 + 1 = 6, while the order continues
    // from the row count, 2 + 1 = 3.
    const int novo = editor.Novo();
    EXPECT_EQ(editor.Linhas()[novo].NomeInterno, QStringLiteral("UserPar6"));
    EXPECT_EQ(editor.Linhas()[novo].Ordem, 3);
    EXPECT_EQ(TEditorParametros::Validar(editor.Linhas()[novo]),
              (QStringList{QStringLiteral("Tipo de Parâmetro é obrigatório."), QStringLiteral("Tamanho é obrigatório."),
                           QStringLiteral("Nome é obrigatório."), QStringLiteral("Descrição é obrigatória.")}));
    TParametroEditor p;
    p.Tipo = QStringLiteral("N");
    p.Tamanho = QStringLiteral("8");
    p.Nome = QStringLiteral("Qt");
    p.Descricao = QStringLiteral("Quantidade");
    // Type N asks for decimals, so with the other fields filled in this is the only message left.
    EXPECT_EQ(TEditorParametros::Validar(p), QStringList{QStringLiteral("Decimais é obrigatório.")});
    p.Tipo = QStringLiteral("L");
    p.Padrao = QStringLiteral("Sim");
    // The row keeps its own internal name, as p has none. Type L is written with size 1, although
    // p still says 8.
    editor.Salvar(novo, p);
    EXPECT_EQ(editor.Resultado().last(), QStringLiteral("UserPar6=Qt;Quantidade;;L;1;;Sim"));

    // Moving up and down through position 0; a removal leaves a gap.
    int indice = 2;
    // Subir takes the index by reference and moves it along with the row, here from 2 to 1, so the
    // caller keeps pointing at the same parameter.
    ASSERT_TRUE(editor.Subir(indice));
    EXPECT_EQ(indice, 1);
    EXPECT_EQ(editor.Resultado()[1], QStringLiteral("UserPar6=Qt;Quantidade;;L;1;;Sim"));
    indice = 0;
    EXPECT_FALSE(editor.Subir(indice));
    editor.Excluir(0);
    // UserPar6 was created with order 3 and took 2 when it moved up. Removing the first row does
    // not renumber the others, so positions 0 and 1 hold orders 2 and 3.
    EXPECT_EQ(editor.Linhas()[0].Ordem, 2);
    EXPECT_EQ(editor.Linhas()[1].Ordem, 3);
}
