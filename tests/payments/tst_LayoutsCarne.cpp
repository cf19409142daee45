/*
 * Tests how carnê layouts are kept in the database and printed, running every case once for each
 * test server. A case saves a layout to get its code, attaches a document by that code, either
 * directly or from a file, and then reads it back, exports it or prepares pages from it. Documents
 * are compared byte for byte, so a refused operation must leave the stored one untouched. The
 * access objects a test holds decide which operations are allowed, and the files it uses live in
 * the fixture's temporary folder.
 */
#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesFormulaPagamentos.h"
#include "Info.h"
#include "LayoutDocumento.h"
#include "LayoutsCarne.h"
#include "TrocaLayouts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A document of the old designer kit: a binary form stream.
const QByteArray laytst_FormatoAntigo = QByteArray("TPF0\x0bTQRDesignRpt\x00\x01\x02relatorio antigo", 33);

// Builds a small valid document: one detail band with one label. Only the title varies; the
// label's text is fixed, and its accents and euro sign would show a loss of encoding between the
// saved bytes and the prepared page.
QByteArray laytst_Layout(const QString &titulo)
{
    TLayoutDocumento layout;
    layout.Titulo = titulo;
    TBandaLayout &banda = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    TComponenteLayout rotulo;
    rotulo.Tipo = TTipoComponente::Rotulo;
    rotulo.Nome = QStringLiteral("lblTitulo");
    rotulo.Texto = QStringLiteral("Carnê de teste ção €");
    rotulo.Caixa = QRectF(0, 0, 80, 5);
    banda.Componentes.append(rotulo);
    return layout.Gravar();
}

// A file that cannot be opened reads as empty, so a comparison with a non-empty document fails
// instead of passing unnoticed.
QByteArray laytst_Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it. The file is closed
// when f goes out of scope, so the bytes are complete before the caller imports them.
void laytst_Gravar(const QString &arquivo, const QByteArray &bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class LayoutsCarne : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The program publishes the payment functions at start.
        static const bool publicadas = [] {
            // The static initializer runs this once per process, however many tests and servers
            // follow.
            RegistrarFuncoesPagamentos();
            return true;
        }();
        Q_UNUSED(publicadas);
        FPasta = PastaTemporariaTeste(QStringLiteral("layouts"));
    }
    QString Arquivo(const QString &nome) const { return FPasta->filePath(nome); }

    // Owns the folder: replaced in each SetUp and removed with its files when the fixture is
    // destroyed.
    std::unique_ptr<QTemporaryDir> FPasta;
};

// A new layout saved twice keeps its first code; the copy of a long
// description is "Cópia de " cut to 40 characters, with the document.
TEST_P(LayoutsCarne, SalvarECopiar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_CARNE")});
    TLayoutsCarne layouts(QStringLiteral("KOLT"));
    const QString descricao = QStringLiteral("Carnê de IPTU com desconto à vista 35");
    ASSERT_EQ(descricao.size(), 37);
    const int codigo = layouts.Salvar(0, descricao, QStringLiteral("Cobrança anual"));
    // Code 0 asks for a new layout, while passing the code already given updates that row; the
    // count of 1 below shows no second row was added.
    EXPECT_EQ(layouts.Salvar(codigo, descricao, QStringLiteral("Cobrança anual")), codigo);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_LAYOUT_CARNES")).toInt(), 1);
    layouts.GravarRelatorio(codigo, laytst_Layout(QStringLiteral("Original")));

    const int copia = layouts.Copiar(codigo);
    EXPECT_NE(copia, codigo);
    const QString descricaoCopia =
        Banco().Valor(QStringLiteral("select DESCRICAO from UVE_LAYOUT_CARNES where CODIGO = %1").arg(copia)).toString();
    // The prefix has 9 characters, so 9 + 37 = 46 is cut to 40 and the last six, "sta 35", are
    // lost.
    EXPECT_EQ(descricaoCopia.size(), 40);
    EXPECT_TRUE(descricaoCopia.startsWith(QStringLiteral("Cópia de Carnê de IPTU")));
    EXPECT_EQ(layouts.Relatorio(copia), layouts.Relatorio(codigo));

    // A description of spaces alone counts as missing.
    EXPECT_EQ(Recusa([&] { layouts.Salvar(0, QStringLiteral("  "), QString()); }),
              QStringLiteral("Especificar uma Descrição para o Relatório"));
}

// Import then export gives the same bytes; an old-format file is refused
// and the stored document stays as it was.
TEST_P(LayoutsCarne, ImportarEExportar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_CARNE")});
    TLayoutsCarne layouts(QStringLiteral("KOLT"));
    const int codigo = layouts.Salvar(0, QStringLiteral("Layout importado"), QString());
    const QByteArray original = laytst_Layout(QStringLiteral("Importado"));
    laytst_Gravar(Arquivo(QStringLiteral("entrada.rel")), original);
    layouts.Importar(codigo, Arquivo(QStringLiteral("entrada.rel")));
    layouts.Exportar(codigo, Arquivo(QStringLiteral("saida.rel")));
    EXPECT_EQ(laytst_Ler(Arquivo(QStringLiteral("saida.rel"))), original);

    // The same code already holds a valid document, so the last check can tell a refused import
    // from one that overwrote it.
    laytst_Gravar(Arquivo(QStringLiteral("antigo.rel")), laytst_FormatoAntigo);
    EXPECT_EQ(Recusa([&] { layouts.Importar(codigo, Arquivo(QStringLiteral("antigo.rel"))); }), MensagemFormatoLayout());
    EXPECT_EQ(layouts.Relatorio(codigo), original);
}

// A pipe, a device, a folder or a file above the layouts' limit is refused
// at once and the stored document stays as it was.
TEST_P(LayoutsCarne, ImportarArquivoHostilRecusadoDeImediato)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_CARNE")});
    TLayoutsCarne layouts(QStringLiteral("KOLT"));
    const int codigo = layouts.Salvar(0, QStringLiteral("Layout guardado"), QString());
    const QByteArray original = laytst_Layout(QStringLiteral("Guardado"));
    layouts.GravarRelatorio(codigo, original);
    for (const TArquivoHostil &hostil : ArquivosHostis(FPasta->path(), TamanhoMaximoLayout)) {
        SCOPED_TRACE(hostil.Nome);
        // Opening or reading a pipe can block with no writer at the other end, so each import gets
        // its own watch, which lasts for one turn of the loop.
        const TVigia vigia(QStringLiteral("A importação de %1").arg(hostil.Caminho));
        try {
            layouts.Importar(codigo, hostil.Caminho);
            // Reached only when the import returns without throwing. The failure is not fatal, so
            // the stored document is still compared below.
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
        EXPECT_EQ(layouts.Relatorio(codigo), original);
    }
}

// An old-format document is refused when previewed, stays byte for byte
// and is still exported as it is; a layout never designed is refused.
TEST_P(LayoutsCarne, FormatoAntigoPreservado)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_CARNE")});
    TLayoutsCarne layouts(QStringLiteral("KOLT"));
    const int vazio = layouts.Salvar(0, QStringLiteral("Sem desenho"), QString());
    // Saving creates the row without a document, which is the state refused here.
    EXPECT_EQ(Recusa([&] { layouts.Preparar(vazio, {}); }), QStringLiteral("Não existe Leiaute Cadastrado"));

    const int antigo = layouts.Salvar(0, QStringLiteral("Antigo"), QString());
    // Stored directly because importing would refuse these bytes; this is how the test gets an old
    // document into the database.
    layouts.GravarRelatorio(antigo, laytst_FormatoAntigo);
    EXPECT_EQ(Recusa([&] { layouts.Preparar(antigo, {}); }), MensagemFormatoLayout());
    EXPECT_EQ(layouts.Relatorio(antigo), laytst_FormatoAntigo);
    layouts.Exportar(antigo, Arquivo(QStringLiteral("antigo.rel")));
    EXPECT_EQ(laytst_Ler(Arquivo(QStringLiteral("antigo.rel"))), laytst_FormatoAntigo);

    const int novo = layouts.Salvar(0, QStringLiteral("Novo"), QString());
    layouts.GravarRelatorio(novo, laytst_Layout(QStringLiteral("Novo")));
    layouts.PrepararConjuntos();
    // The data sets are prepared first, then the session one is passed under the name Tb_ParamSys.
    const TPaginasPreparadas paginas = layouts.Preparar(novo, {{QStringLiteral("Tb_ParamSys"), &layouts.Sessao()}});
    ASSERT_GE(paginas.Quantidade(), 1);
    EXPECT_TRUE(paginas.TextosDasPaginas().first().join(u' ').contains(QStringLiteral("Carnê de teste ção €")));
}

// A user who may only consult changes nothing.
TEST_P(LayoutsCarne, SoConsultaNaoAltera)
{
    // Created outside the block so that one object is used under both sets of rights: saving works
    // for the manager and is refused later, so rights are checked at the call, not fixed at
    // construction.
    TLayoutsCarne layouts(QStringLiteral("KOLT"));
    {
        TAcessosTeste gerente({QStringLiteral("KOLT_GERE_CARNE")});
        const int codigo = layouts.Salvar(0, QStringLiteral("Existente"), QString());
        layouts.GravarRelatorio(codigo, laytst_Layout(QStringLiteral("Existente")));
    }
    TAcessosTeste consulta({QStringLiteral("KOLT_PESQ_CARNE")});
    // The code from the block above is out of scope; with a single row in the table, the maximum
    // is that layout.
    const int codigo = Banco().Valor(QStringLiteral("select max(CODIGO) from UVE_LAYOUT_CARNES")).toInt();
    EXPECT_FALSE(TLayoutsCarne::PodeAlterar());
    EXPECT_THROW(layouts.Salvar(0, QStringLiteral("Outro"), QString()), ERecusa);
    EXPECT_THROW(layouts.Copiar(codigo), ERecusa);
    EXPECT_THROW(layouts.Excluir(codigo), ERecusa);
    EXPECT_THROW(layouts.Exportar(codigo, Arquivo(QStringLiteral("x.rel"))), ERecusa);
    EXPECT_THROW(layouts.Importar(codigo, Arquivo(QStringLiteral("x.rel"))), ERecusa);
    // Still one row: the refused save and copy added none, and the refused deletion removed none.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_LAYOUT_CARNES")).toInt(), 1);
    EXPECT_GE(layouts.Preparar(codigo, {}).Quantidade(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, LayoutsCarne, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
