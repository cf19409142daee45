/*
 * Tests the document generator against a real database: the tables a module offers, the selection
 * of rows to print, the displayed field values, the stored templates with their parameters, and
 * the export and printing of merged documents. The fixture fills two register tables and their
 * dictionary rows and registers a factory that names those tables. AbrirImpressao then opens a
 * table's print selection, which the value and export tests walk row by row. Tests that store
 * templates call GarantirColunaParametros first, because the PARAMETROS column is absent at the
 * start.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "ExportacaoDocumento.h"
#include "Fabricas.h"
#include "MathParser.h"
#include "MesclagemDocumento.h"
#include "ModelosGerador.h"
#include "Valor.h"
#include "ValoresExibidos.h"
#include "Win1252.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The fixture's module names two register tables: persons, with no
// competence, and a monthly table kept per competence.
class TTabelasFixture : public ITabelasDocumento
{
public:
    QStringList TabelasDoModulo(const QString &) const override
    {
        // The module name is ignored, so a test may pass whatever module it likes and still get
        // these two tables.
        return {QStringLiteral("GDO_PESSOAS"), QStringLiteral("GDO_MENSAL")};
    }
    QString TabelaSemDicionario(const QString &) const override { return QString(); }
};

QByteArray gdo_Arquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    // A file that can't be opened reads as empty, so a missing export shows up as a failed content
    // check.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

class GeradorDocumentos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // SelecaoImpressao needs the tables from TabelasDocumento, which come through this
        // factory; TearDown removes it so that it does not reach later tests.
        TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasFixture>(); });
        Banco().Executar(QStringLiteral(
            "create table GDO_PESSOAS (ID integer not null primary key, NOME varchar(60), NASCIMENTO timestamp, "
            "CEP varchar(8), SITUACAO varchar(8), TIPO2 varchar(8), VIRT varchar(8), CINCO varchar(8))"));
        // The braces in the name are RTF group characters, there to prove that merging escapes
        // them. The leading zero of the CEP shows that the code is treated as text.
        Banco().Executar(QStringLiteral("insert into GDO_PESSOAS values (101, 'Ana {A}', '1980-03-04 00:00:00', "
                                        "'01234567', 'A', 'A', 'x', 'y')"));
        // 'Z' has no row in UVE_TABELAS_DESCRITIVAS and CEP stays null, which gives the cases of a
        // missing description and a masked null.
        Banco().Executar(QStringLiteral("insert into GDO_PESSOAS (ID, NOME, SITUACAO) values (102, 'Bia', 'Z')"));
        Banco().Executar(QStringLiteral("insert into GDO_PESSOAS (ID, NOME) values (103, 'Caio')"));
        Banco().Executar(QStringLiteral("create table GDO_MENSAL (ID integer not null primary key, COMPETENCIA varchar(6))"));
        Banco().Executar(QStringLiteral("insert into GDO_MENSAL values (1, '202601')"));
        Banco().Executar(QStringLiteral("insert into GDO_MENSAL values (2, '202602')"));
        Banco().Executar(QStringLiteral("insert into UVE_DESCRICAO_TABELAS (TABELA, DESCRICAO, CODIGO, COMPETENCIA) "
                                        "values ('GDO_PESSOAS', 'Pessoas', 1, '')"));
        Banco().Executar(QStringLiteral("insert into UVE_DESCRICAO_TABELAS (TABELA, DESCRICAO, CODIGO, COMPETENCIA) "
                                        "values ('GDO_MENSAL', 'Mensal', 2, 'M')"));
        Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (900, 'A', 'Ativa')"));
        // Values follow the column list of the insert below from NOME_CAMPO on. TIPO_DADO, the
        // third value, picks how a field is displayed: 0 uses the mask, 1 a descriptive code, 2 an
        // outside table and 4 a virtual field. NOME has no row on purpose, and MAIUSCULO is
        // described here without being a column of the table.
        const char *dicionario[] = {
            "'NASCIMENTO', 'D', 0, 'dd/mm/aaaa', null, null, null",
            "'CEP', 'C', 0, '99999-999;0;_', null, null, null",
            "'SITUACAO', 'C', 1, null, '900', null, null",
            "'TIPO2', 'C', 2, null, null, 'uve_tabelas_descritivas', 'CHAVE;DESCRICAO;ID = 900'",
            "'VIRT', 'C', 4, null, null, 'OUTRA', null",
            "'CINCO', 'C', 5, null, null, null, null",
            "'MAIUSCULO', 'C', 4, null, null, 'SQL', 'x;NOME_M;select upper(NOME) as NOME_M from GDO_PESSOAS where ID = :ID'",
        };
        for (const char *linha : dicionario)
            Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, TIPO, TIPO_DADO, "
                                            "MASCARA, ASSOCIA_TABELA, TABELA_EXTERNA, TE_PARAMETROS) "
                                            "values ('GDO_PESSOAS', %1)")
                                 .arg(QString::fromUtf8(linha)));
    }
    void TearDown() override
    {
        // The factory goes before the base class tears down, the reverse of the order in SetUp.
        TFabrica<ITabelasDocumento>::Remover();
        TesteBanco::TearDown();
    }

    // The print data set of the table's rows.
    void AbrirImpressao(TConjuntoDados &dados, const QString &tabela, const QString &competencia = QString())
    {
        for (const TTabelaDocumento &t : TabelasDocumento(AliasPadrao, QStringLiteral("TSTE"))) {
            if (t.Tabela != tabela)
                continue;
            const TSelecaoImpressao selecao = SelecaoImpressao(t, competencia, QString());
            dados.DefinirConexao(AliasPadrao);
            // The order fixes the row positions the tests rely on: row 0 is person 101, row 1 is
            // 102 and row 2 is 103.
            dados.DefinirSQL(selecao.Sql + QStringLiteral(" order by A.ID"));
            // The selection names its values as parameters, so they must be set before Abrir.
            for (auto p = selecao.Parametros.cbegin(); p != selecao.Parametros.cend(); ++p)
                dados.DefinirParametro(p.key(), p.value());
            dados.Abrir();
            return;
        }
        // FAIL leaves just this helper; the calling test goes on with a data set that was not
        // opened.
        FAIL() << "tabela ausente";
    }
};

} // namespace

TEST_P(GeradorDocumentos, ModuloSemTabelasNaoCriaDocumentos)
{
    // Takes the place of the factory registered in SetUp; the fixture's own is put back below for
    // the second half of the test.
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasDocumentoKolt>(); });
    EXPECT_TRUE(TabelasDocumento(AliasPadrao, QStringLiteral("KOLT")).isEmpty());
    EXPECT_EQ(MensagemModuloSemDocumentos, QStringLiteral("Este módulo não pode criar documentos."));
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasFixture>(); });
    const QList<TTabelaDocumento> tabelas = TabelasDocumento(AliasPadrao, QStringLiteral("TSTE"));
    ASSERT_EQ(tabelas.size(), 2);
    // The fixture names GDO_PESSOAS first, so this also checks that the result does not simply
    // keep the order of the factory's list.
    EXPECT_EQ(tabelas.at(0).Tabela, QStringLiteral("GDO_MENSAL"));
    EXPECT_EQ(tabelas.at(0).Competencia, QStringLiteral("M"));
}

TEST_P(GeradorDocumentos, ColunaParametrosAcrescentadaAoAbrir)
{
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS"), QStringLiteral("PARAMETROS")));
    EXPECT_TRUE(GarantirColunaParametros(AliasPadrao));
    EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS"), QStringLiteral("PARAMETROS")));
    // A second call finds the column already there and must still report success, since it runs at
    // each opening.
    EXPECT_TRUE(GarantirColunaParametros(AliasPadrao));
}

TEST_P(GeradorDocumentos, SelecaoSemCompetenciaTrazTodasAsLinhasEMensalSoADaCompetencia)
{
    TConjuntoDados pessoas;
    AbrirImpressao(pessoas, QStringLiteral("GDO_PESSOAS"));
    EXPECT_EQ(pessoas.Quantidade(), 3);
    TConjuntoDados mensal;
    AbrirImpressao(mensal, QStringLiteral("GDO_MENSAL"), QStringLiteral("202602"));
    // Of the competences 202601 and 202602 the selection keeps the second, whose row has ID 2. The
    // assert stops the test before a value is read from an empty set.
    ASSERT_EQ(mensal.Quantidade(), 1);
    EXPECT_EQ(mensal.Valor(QStringLiteral("ID")).toInt(), 2);
}

TEST_P(GeradorDocumentos, ValoresExibidos)
{
    TConjuntoDados pessoas;
    AbrirImpressao(pessoas, QStringLiteral("GDO_PESSOAS"));
    TValoresExibidos valores(AliasPadrao);
    struct Caso
    {
        // Zero-based position in the ID order set by AbrirImpressao.
        int linha;
        const char *campo;
        const char *esperado;
    };
    const Caso casos[] = {
        {0, "NOME", "Ana {A}"},                           // no dictionary row: the stored value
        {0, "NASCIMENTO", "04/03/1980"},                  // "aaaa" is a four-digit year
        {0, "CEP", "01234-567"},
        {1, "CEP", ""},                                    // masked text, null value
        {0, "SITUACAO", "Ativa"},
        {1, "SITUACAO", ""},                               // descriptive code without a match
        {0, "TIPO2", "Ativa"},                             // outside table with its extra condition
        {0, "VIRT", "Campo Virtual sem suporte"},
        {0, "CINCO", "Campo sem suporte"},
        {0, "MAIUSCULO", "ANA {A}"},                      // virtual SQL bound to the record
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.campo);
        // The field is evaluated on the data set's current row, so the row must be chosen before
        // AvalField is called.
        pessoas.IrPara(caso.linha);
        const QString campo = QString::fromUtf8(caso.campo);
        if (campo == QLatin1String("MAIUSCULO")) {
            // A virtual column is not in the table: its value comes from its SQL alone.
            EXPECT_EQ(valores.AvalField(QStringLiteral("gdo_pessoas"), campo, pessoas).toString(),
                      QString::fromUtf8(caso.esperado));
            continue;
        }
        // The table name is given in lower case while the dictionary stores it in upper case, so
        // the lookup must not depend on case. For TIPO2 the stored 'A' is matched with CHAVE under
        // the condition ID = 900, which gives "Ativa".
        EXPECT_EQ(valores.AvalField(QStringLiteral("gdo_pessoas"), campo, pessoas).toString(),
                  QString::fromUtf8(caso.esperado));
    }
    // Formatting without a record: the mask 99999-999 turns 76543210 into 76543-210.
    EXPECT_EQ(valores.formatartexto(QStringLiteral("GDO_PESSOAS"), QStringLiteral("CEP"), QStringLiteral("76543210")),
              QStringLiteral("76543-210"));
    // Without a dictionary row there is no mask, and the number comes back as plain text.
    EXPECT_EQ(valores.formatartexto(QStringLiteral("GDO_PESSOAS"), QStringLiteral("SEM_LINHA"), 12), QStringLiteral("12"));
}

TEST_P(GeradorDocumentos, ModelosCodigosCopiaECompetencia)
{
    ASSERT_TRUE(GarantirColunaParametros(AliasPadrao));
    TModelosGerador modelos(AliasPadrao, QStringLiteral("TSTE"));
    TModeloGerador modelo;
    // Cut to exactly 40 characters, so that the copy made below has to shorten it to make room for
    // its prefix.
    modelo.Descricao = QStringLiteral("Notificação de débito pendente ao contribuinte").left(40);
    ASSERT_EQ(modelo.Descricao.size(), 40);
    modelo.Tabela = QStringLiteral("GDO_PESSOAS");
    modelo.Tipo = QStringLiteral("0");
    modelo.Relatorio = QByteArrayLiteral("{\\rtf1 [[NOME]]}");
    const int primeiro = modelos.Gravar(modelo, true, QStringLiteral("202601"));
    EXPECT_EQ(modelos.Ler(primeiro).Competencia, QStringLiteral("202601"));
    EXPECT_EQ(modelos.Ler(primeiro).Modulo, QStringLiteral("TSTE"));
    // The same template is saved again without "Por Competência". This rewrites the first record
    // and empties its competence; no second record appears, as the copy below still gets the next
    // number.
    modelos.Gravar(modelo, false, QStringLiteral("202601"));
    EXPECT_EQ(modelos.Ler(primeiro).Competencia, QString());

    const int copia = modelos.Copiar(primeiro);
    EXPECT_EQ(copia, primeiro + 1);
    const TModeloGerador copiado = modelos.Ler(copia);
    // "Cópia de " takes 9 characters, so 31 of the original's remain and the total stays at 40.
    EXPECT_EQ(copiado.Descricao, QStringLiteral("Cópia de ") + modelo.Descricao.left(31));
    EXPECT_EQ(copiado.Relatorio, modelo.Relatorio);
    EXPECT_EQ(copiado.Tabela, QStringLiteral("GDO_PESSOAS"));
}

TEST_P(GeradorDocumentos, ParametrosGravadosAvaliadosEmOrdemDeNome)
{
    ASSERT_TRUE(GarantirColunaParametros(AliasPadrao));
    TConjuntoDados parametros;
    // An empty blob stands for a template without parameters: it gives no rows but leaves a data
    // set that rows can be added to.
    CarregarParametros(QByteArray(), parametros);
    EXPECT_EQ(parametros.Quantidade(), 0);
    // B uses A: evaluated in name order, whatever the order typed.
    const char *linhas[][3] = {{"B", "Dobro", "A * 2"}, {"A", "Base", "21"}, {"ERRO1", "", "NAOEXISTE(1)"},
                               {"ERRO2", "", "1 +"}};
    // ERRO1 calls an unknown function and ERRO2 is an unfinished expression, so both kinds of
    // failure are covered.
    for (const auto &linha : linhas) {
        parametros.Adicionar();
        parametros.DefinirValor(QStringLiteral("NOME_PAR"), QString::fromUtf8(linha[0]));
        parametros.DefinirValor(QStringLiteral("DESCRICAO_PAR"), QString::fromUtf8(linha[1]));
        parametros.DefinirValor(QStringLiteral("VALOR_PAR"), QString::fromUtf8(linha[2]));
        parametros.Gravar();
    }
    TModelosGerador modelos(AliasPadrao, QStringLiteral("TSTE"));
    TModeloGerador modelo;
    modelo.Descricao = QStringLiteral("Com parâmetros");
    const int codigo = modelos.Gravar(modelo, true, QStringLiteral("202601"));
    modelos.GravarParametros(codigo, BlobDosParametros(parametros), false, QStringLiteral("202601"));
    // A post from the parameter tab without "Por Competência" empties it too.
    EXPECT_EQ(modelos.Ler(codigo).Competencia, QString());

    TConjuntoDados lidos;
    CarregarParametros(modelos.Ler(codigo).Parametros, lidos);
    // The failing rows are stored and read back like the others; GravarParametros does not
    // evaluate them.
    EXPECT_EQ(lidos.Quantidade(), 4);
    TMathParser parser;
    const QStringList erros = AvaliarParametros(parser, lidos);
    // A failure does not stop the run: ERRO2 is still evaluated after ERRO1, and each failing row
    // adds one message.
    EXPECT_EQ(erros, (QStringList{MensagemErroParametro(QStringLiteral("ERRO1"), QStringLiteral("NAOEXISTE(1)")),
                                   MensagemErroParametro(QStringLiteral("ERRO2"), QStringLiteral("1 +"))}));
    EXPECT_EQ(erros.first(), QStringLiteral("Erro ao criar parâmetro \"ERRO1\"\rValor do parâmetro: NAOEXISTE(1)"));
    // A gives 21, so B gives 21 * 2 = 42, although B was typed before A.
    EXPECT_EQ(parser.GetVar(QStringLiteral("B")).ParaNumero(), 42.0);

    // Saving a failing parameter is refused before anything is stored.
    const QByteArray guardado = modelos.Ler(codigo).Parametros;
    try {
        // B is already known to the parser, so the unfinished expression is what fails. This call
        // throws, where AvaliarParametros collects messages.
        AvaliarParametro(parser, QStringLiteral("C"), QStringLiteral("B +"));
        ADD_FAILURE() << "o parâmetro com erro foi aceito";
    } catch (const EParametrosDocumento &erro) {
        EXPECT_EQ(erro.Mensagem(), MensagemErroParametro(QStringLiteral("C"), QStringLiteral("B +")));
    }
    EXPECT_EQ(modelos.Ler(codigo).Parametros, guardado);

    // The component's binary packet is refused with the codec's reason.
    modelos.GravarParametros(codigo, QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8), false, QString());
    try {
        CarregarParametros(modelos.Ler(codigo).Parametros, lidos);
        ADD_FAILURE() << "o pacote binário foi lido";
    } catch (const EParametrosDocumento &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Erro ao Carregar Parâmetros\n")));
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("formato não suportado")));
    }
    // The data set held four rows before this call, so a failed load must also clear what was
    // there.
    EXPECT_EQ(lidos.Quantidade(), 0);
}

TEST_P(GeradorDocumentos, ExportaImprimeENomeiaOsArquivos)
{
    const auto pasta = PastaTemporariaTeste(QStringLiteral("gerador"));
    TConjuntoDados pessoas;
    AbrirImpressao(pessoas, QStringLiteral("GDO_PESSOAS"));
    TValoresExibidos valores(AliasPadrao);
    TMathParser parser;
    TMesclagemDocumento mesclagem(parser);
    // The template is prepared once and then merged with every row. [[NOME]] takes the stored
    // text, while AvaliarCampo takes the displayed one, so 'A' becomes "Ativa".
    const QString preparado = mesclagem.PrepararModelo(
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Nome: [[NOME]] - [[AvaliarCampo(SITUACAO)]]\\par }"));

    TPedidoExportacao pedido;
    pedido.Pasta = pasta->path();
    pedido.Nome = QStringLiteral("Doc");
    // With this suffix the file name ends in the value of CampoChave: the row with ID 101 gives
    // "Doc - 101.rtf".
    pedido.Sufixo = TSufixoExportacao::Referencial;
    pedido.CampoChave = QStringLiteral("ID");
    const QStringList arquivos = ExportarDocumentos(preparado, mesclagem, pessoas, valores, QStringLiteral("GDO_PESSOAS"), pedido);
    EXPECT_EQ(arquivos, (QStringList{QDir(pasta->path()).filePath(QStringLiteral("Doc - 101.rtf")),
                                      QDir(pasta->path()).filePath(QStringLiteral("Doc - 102.rtf")),
                                      QDir(pasta->path()).filePath(QStringLiteral("Doc - 103.rtf"))}));
    // In RTF the braces of the name must be escaped, or they would open and close a group and
    // vanish from the text.
    EXPECT_TRUE(gdo_Arquivo(arquivos.first()).contains("Nome: Ana \\{A\\} - Ativa"));

    // The request is reused, so what isn't changed here, such as the folder and the name, still
    // applies.
    pedido.Formato = TFormatoDocumento::Texto;
    pedido.Sufixo = TSufixoExportacao::Contador;
    const QStringList textos = ExportarDocumentos(preparado, mesclagem, pessoas, valores, QStringLiteral("GDO_PESSOAS"), pedido);
    ASSERT_EQ(textos.size(), 3);
    // The counter starts at 1, so the second file, at index 1, is "Doc - 2.txt".
    EXPECT_TRUE(textos.at(1).endsWith(QStringLiteral("Doc - 2.txt")));
    // Plain text carries the braces without escapes and is read as Windows-1252.
    EXPECT_EQ(DeWin1252(gdo_Arquivo(textos.at(0))).trimmed(), QStringLiteral("Nome: Ana {A} - Ativa"));

    // The current row alone, no suffix; a name from outside stays in the folder.
    pessoas.IrPara(2);
    // From here on the data set's position decides the output; row 2 is Caio.
    pedido.Individual = true;
    pedido.Formato = TFormatoDocumento::HTML;
    pedido.Nome = QStringLiteral("../fora");
    const QStringList individual = ExportarDocumentos(preparado, mesclagem, pessoas, valores, QStringLiteral("GDO_PESSOAS"), pedido);
    ASSERT_EQ(individual.size(), 1);
    // The "../" of the name must not lead out: the file's folder has to equal the requested one.
    EXPECT_EQ(QFileInfo(individual.first()).absolutePath(), QFileInfo(pasta->path()).absoluteFilePath());
    // Either encoding is accepted, so this checks the row that was exported and not how the HTML
    // is encoded.
    EXPECT_TRUE(DeWin1252(gdo_Arquivo(individual.first())).contains(QStringLiteral("Caio")) ||
                QString::fromUtf8(gdo_Arquivo(individual.first())).contains(QStringLiteral("Caio")));

    // Confirmation starts above 1000 documents: 1001 asks and 1000 does not. A true second
    // argument turns the question off whatever the count.
    EXPECT_TRUE(ExportacaoPedeConfirmacao(1001, false));
    EXPECT_FALSE(ExportacaoPedeConfirmacao(1001, true));
    EXPECT_FALSE(ExportacaoPedeConfirmacao(1000, false));

    // Printing: one document per row, to PDF.
    const QStringList documentos = DocumentosParaImpressao(preparado, mesclagem, pessoas, valores, QStringLiteral("GDO_PESSOAS"), false);
    ASSERT_EQ(documentos.size(), 3);
    const TPaginasPreparadas paginas = PaginasDosDocumentos(documentos, QStringLiteral("Documentos"));
    // Each short document fills one page, so three documents give three pages.
    EXPECT_EQ(paginas.Quantidade(), 3);
    // The PDF is written to the image folder and is not compared with anything here.
    paginas.SalvarPDF(QDir(PastaImagensTeste()).filePath(QStringLiteral("gerador_documentos.pdf")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeradorDocumentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
