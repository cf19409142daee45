/*
 * Exercises the digitised documents of one record: how they are listed, edited, exported and
 * opened, and which rights each step needs. The plain tests check text rules without a database;
 * the others run once per test server on rows they insert themselves. There, FrameOn gives a
 * TDocumentosExecucao its record and rights, and must come before any other step. Adicionar or
 * Editar then starts an edit, CarregarArquivo and DefinirDescricao fill it, and Salvar or Cancelar
 * ends it. Results are read back from the reloaded list, straight from the table and from the last
 * audit line.
 */
#include "AberturaArquivo.h"
#include "ArquivosHostis.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DocumentosDigitalizados.h"
#include "DocumentosTeste.h"
#include "DocumentosExecucao.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// ---- Rules without a database

TEST(DocumentosExecucaoRegras, TiposPelaExtensao)
{
    struct Caso {
        const char *extensao;
        TArquivosSuportados tipo;
    };
    // The dot is optional and the case is ignored. The spelling ".jpe" must count as JPG too,
    // because DocumentosFrame stores a ".jpeg" file under that cut extension. An extension outside
    // the list, or none, gives Outros, which ArquivoParaAbrir relies on to refuse a file.
    const Caso casos[] = {
        {".pdf", TArquivosSuportados::PDF},  {"DWG", TArquivosSuportados::DWG},  {".doc", TArquivosSuportados::DOC},
        {"docx", TArquivosSuportados::DOCX}, {".JPEG", TArquivosSuportados::JPG}, {"jpg", TArquivosSuportados::JPG},
        {".jpe", TArquivosSuportados::JPG},
        {".bmp", TArquivosSuportados::BMP},  {".png", TArquivosSuportados::PNG},  {".rtf", TArquivosSuportados::RTF},
        {".txt", TArquivosSuportados::TXT},  {".exe", TArquivosSuportados::Outros}, {"", TArquivosSuportados::Outros},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.extensao);
        EXPECT_EQ(TipoArquivoSuportado(QString::fromUtf8(c.extensao)), c.tipo);
    }
}

TEST(DocumentosExecucaoRegras, TextosDeStatus)
{
    EXPECT_EQ(TextoStatusDocumentos(0, 0), QStringLiteral("  Sem documentos  "));
    // Each number is padded on the left to two places, so 1 becomes " 1". A longer one such as 105
    // is shown whole.
    EXPECT_EQ(TextoStatusDocumentos(1, 3), QStringLiteral("  Documento  1 de  3  "));
    EXPECT_EQ(TextoStatusDocumentos(12, 105), QStringLiteral("  Documento 12 de 105  "));
}

TEST(DocumentosExecucaoRegras, ExtensaoGravadaEDescricao)
{
    // An extension that fits in four characters keeps its dot. A longer one loses the dot first
    // and is cut only then: ".jpeg" becomes "jpeg" with nothing lost, while ".xhtml" becomes
    // "xhtml" and then "xhtm".
    EXPECT_EQ(ExtensaoParaGravar(QStringLiteral(".pdf")), QStringLiteral(".pdf"));
    EXPECT_EQ(ExtensaoParaGravar(QStringLiteral(".jpeg")), QStringLiteral("jpeg"));
    EXPECT_EQ(ExtensaoParaGravar(QStringLiteral(".docx")), QStringLiteral("docx"));
    // The column holds four characters: a longer extension is cut, never
    // refused by the database.
    EXPECT_EQ(ExtensaoParaGravar(QStringLiteral(".xhtml")), QStringLiteral("xhtm"));

    // The ending is compared without regard to case and removed once only, so "a.pdf.pdf" keeps
    // its first ".pdf". A null extension leaves the name as it is.
    EXPECT_EQ(DescricaoSemExtensao(QStringLiteral("Foto.JPEG"), QStringLiteral(".jpeg")), QStringLiteral("Foto"));
    EXPECT_EQ(DescricaoSemExtensao(QStringLiteral("a.pdf.pdf"), QStringLiteral(".pdf")), QStringLiteral("a.pdf"));
    EXPECT_EQ(DescricaoSemExtensao(QStringLiteral("sem"), QString()), QStringLiteral("sem"));

    // These are the nine characters that Windows does not accept in a file name. Each is tried
    // alone, after a word that is allowed.
    for (const QChar c : QStringLiteral("\\/:*?\"<>|")) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_FALSE(DescricaoPermitida(QStringLiteral("Nota") + c));
    }
    // Accents, the ordinal sign, hyphens and parentheses must stay allowed, as they are common in
    // Portuguese titles.
    EXPECT_TRUE(DescricaoPermitida(QStringLiteral("Certidão nº 5 - 2024 (cópia)")));

    // A description made of blanks counts as missing. Both messages come back together, the
    // description's first.
    EXPECT_EQ(ConferirDocumentoParaSalvar(QStringLiteral("  "), false),
              (QStringList{QStringLiteral("A descrição do documento é obrigatória!"),
                           QStringLiteral("Não há documento carregado!")}));
    EXPECT_TRUE(ConferirDocumentoParaSalvar(QStringLiteral("x"), true).isEmpty());

    // Each entry is "label|patterns". The patterns in the label's parentheses are replaced by the
    // real ones, with semicolons turned into blanks: "JPEG (*.jpg)|*.jpg;*.jpeg" gives "JPEG
    // (*.jpg *.jpeg)". Entries are joined by ";;", as Qt's file dialogs expect.
    EXPECT_EQ(FiltroDialogoQt({QStringLiteral("JPEG (*.jpg)|*.jpg;*.jpeg"), QStringLiteral("PDF (*.pdf)|*.pdf")}),
              QStringLiteral("JPEG (*.jpg *.jpeg);;PDF (*.pdf)"));
}

// ---- On the database: an execution with documents of its own, of its
// debts and of its occurrences, beside documents that are not its.

class DocumentosExecucaoBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Replaces the opener with one that only notes the path, so that no desktop program starts
        // during a test.
        TFabrica<IAberturaArquivo>::RegistrarChamada([this](const QString &arquivo) {
            abertos.append(arquivo);
            return true;
        });
    }
    void TearDown() override
    {
        // The registered lambda holds this fixture's pointer, so it must be removed before the
        // fixture is destroyed.
        TFabrica<IAberturaArquivo>::Remover();
        TesteBanco::TearDown();
    }

    // Stores a document without going through the class under test, so no audit line or right of
    // TDocumentosExecucao is involved. Returns the new row's id. The default content "bytes" is
    // what the list and export checks look for.
    qint64 Documento(const QString &modulo, const QString &tabela, qint64 registro, const QString &descricao,
                     const QString &extensao, const QByteArray &conteudo = QByteArrayLiteral("bytes"))
    {
        return DocumentosDigitalizados().Adicionar(modulo, tabela, registro, descricao, extensao, conteudo);
    }
    void Ocorrencia(int referencial, int origem, const QString &tipo, const QString &data, const QString &processo)
    {
        // The three texts are passed in a single arg call, so a percent sign in one of them is not
        // taken as a place for the next.
        Banco().Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, DATA, PROCESSO) "
                                        "values (%1, %2, '%3', '%4', '%5')")
                             .arg(referencial)
                             .arg(origem)
                             .arg(tipo, data, processo));
    }

    // Execution 500 with the debts 11 and 12; debt 13 belongs to another.
    void MontarExecucao()
    {
        // Debt 11 stays without documents, so only debt 12 adds one to the execution's list.
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, ID_EXECUCAO) values (11, 500)"));
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, ID_EXECUCAO) values (12, 500)"));
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, ID_EXECUCAO) values (13, 501)"));
        Documento(QStringLiteral("KOLT"), QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("Petição"),
                  QStringLiteral(".pdf"));
        // Stored without the dot, in the form ExtensaoParaGravar gives a five-character extension.
        // The list must put the dot back.
        Documento(QStringLiteral("KOLT"), QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("Foto"),
                  QStringLiteral("jpeg"));
        Documento(QStringLiteral("KOLT"), QStringLiteral("KOLT_LDivida"), 12, QStringLiteral("CDA"),
                  QStringLiteral(".pdf"));
        // Must stay out of the list, because debt 13 is tied to execution 501.
        Documento(QStringLiteral("KOLT"), QStringLiteral("KOLT_LDivida"), 13, QStringLiteral("Alheia"),
                  QStringLiteral(".pdf"));
        // Same table and same record number but another module, so only the module keeps it out.
        Documento(QStringLiteral("TRIB"), QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("OutroModulo"),
                  QStringLiteral(".pdf"));
        // The older occurrence is inserted first, so a list in insertion order would fail the
        // test, which expects the newest first.
        Ocorrencia(9001, 500, QStringLiteral("KO01"), QStringLiteral("2020-03-01 10:00:00"), QStringLiteral("P-2020"));
        Ocorrencia(9002, 500, QStringLiteral("KO02"), QStringLiteral("2023-07-15 09:00:00"), QStringLiteral("P-2023"));
        // The latest of the three, but its type does not begin with KO like the others; neither it
        // nor its document may show.
        Ocorrencia(9003, 500, QStringLiteral("TR01"), QStringLiteral("2024-01-01 09:00:00"), QStringLiteral("P-TR"));
        Documento(QStringLiteral("KOLT"), QStringLiteral("UVE_OCORRENCIAS"), 9001, QStringLiteral("Antiga"),
                  QStringLiteral(".png"));
        Documento(QStringLiteral("KOLT"), QStringLiteral("UVE_OCORRENCIAS"), 9002, QStringLiteral("Recente"),
                  QStringLiteral(".txt"));
        Documento(QStringLiteral("KOLT"), QStringLiteral("UVE_OCORRENCIAS"), 9003, QStringLiteral("DeOutroTipo"),
                  QStringLiteral(".txt"));
    }

    // Opens execution 500 with both rights unless told otherwise. "Execução" becomes the form's
    // name at the start of each audit line and "Processo de Execução 500" the text at its end.
    void AbrirExecucao(TDocumentosExecucao &documentos, bool gerencia = true, bool pesquisa = true)
    {
        documentos.FrameOn(QStringLiteral("KOLT_EXECUCAO"), 500, gerencia, pesquisa,
                           QStringLiteral("Processo de Execução 500"), QString(), QStringLiteral("Execução"));
    }

    // Counts stored documents that meet an SQL condition; "1 = 1" counts them all.
    int Contar(const QString &condicao) { return ContarDocumentosTeste(Banco(), condicao); }
    QString UltimaAuditoria() { return UltimaAuditoriaTeste(Banco()); }
    // Writes a real file into the test's own folder and returns its path, for CarregarArquivo to
    // read.
    QString Arquivo(const QString &nome, const QByteArray &conteudo)
    {
        return ArquivoDocumentoTeste(FPasta, nome, conteudo);
    }

    QStringList abertos;
    // Deleted with its files when the fixture goes; GoogleTest builds a new fixture for each test.
    QTemporaryDir FPasta;
};

TEST_P(DocumentosExecucaoBanco, ListaDaExecucaoNaOrdemDasOrigens)
{
    MontarExecucao();
    const QList<TDocumentoListado> lista =
        ListarDocumentosRegistro(QStringLiteral("KOLT"), QStringLiteral("KOLT_EXECUCAO"), 500);

    QStringList vistos;
    for (const TDocumentoListado &d : lista)
        vistos.append(d.DsOrigem + QStringLiteral(" / ") + d.Descricao);
    // Five of the eight stored documents remain. The execution's own come first, with Foto before
    // Petição although it was stored later; then the debt's, then those of the occurrences, 2023
    // before 2020. The double blank before the slash shows that DsOrigem itself ends in one for
    // the first two origins.
    EXPECT_EQ(vistos, (QStringList{
                          QStringLiteral("Cadastro  / Foto.jpeg"),
                          QStringLiteral("Cadastro  / Petição.pdf"),
                          QStringLiteral("Dívida 12  / CDA.pdf"),
                          QStringLiteral("Ocorrência (Cadastro) P-2023 / Recente.txt"),
                          QStringLiteral("Ocorrência (Cadastro) P-2020 / Antiga.png"),
                      }));
    // Guards the at() calls below, which stop the whole program in a debug build when the index is
    // out of range.
    ASSERT_EQ(lista.size(), 5);
    // Stored as "jpeg" and listed as ".jpeg"; the type is worked out from that extension.
    EXPECT_EQ(lista.at(0).Extensao, QStringLiteral(".jpeg"));
    EXPECT_EQ(lista.at(0).Tipo(), TArquivosSuportados::JPG);
    EXPECT_EQ(lista.at(0).Documento, QByteArrayLiteral("bytes"));
    EXPECT_EQ(lista.at(2).TpOrigem, QStringLiteral("Dívida 12"));
    // IdOrigem numbers the part of the list: 1 for the record itself, 2 for debts, 3 for
    // occurrences.
    EXPECT_EQ((QList<int>{lista.at(0).IdOrigem, lista.at(2).IdOrigem, lista.at(3).IdOrigem}), (QList<int>{1, 2, 3}));

    // Any other owner table gets no debts' part; its occurrences still come.
    Documento(QStringLiteral("KOLT"), QStringLiteral("KOLT_LDivida"), 500, QStringLiteral("DaDivida"),
              QStringLiteral(".pdf"));
    const QList<TDocumentoListado> divida =
        ListarDocumentosRegistro(QStringLiteral("KOLT"), QStringLiteral("KOLT_LDivida"), 500);
    // One document of debt 500 plus the two of the occurrences, which are tied to the number 500
    // by REF_ORIGEM. The execution's own documents, also under 500, are left out because their
    // table differs.
    ASSERT_EQ(divida.size(), 3);
    EXPECT_EQ(divida.at(0).Descricao, QStringLiteral("DaDivida.pdf"));
    EXPECT_EQ(divida.at(1).IdOrigem, 3);
}

TEST_P(DocumentosExecucaoBanco, BotoesPorDireitoEOrigem)
{
    MontarExecucao();
    TDocumentosExecucao documentos;
    AbrirExecucao(documentos);
    EXPECT_EQ(documentos.Status(), QStringLiteral("  Documento  1 de  5  "));
    // Asks the object afresh at each call, so the same lambda follows every later IrPara and
    // FrameOn.
    const auto habilitada = [&documentos](const QString &acao) { return documentos.Ciclo().Habilitada(acao); };
    EXPECT_TRUE(habilitada(TAcaoCadastro::Editar));

    // A debt's document: opened and exported, never changed from here.
    documentos.IrPara(2);
    // Position 2 counts from zero, so this is the third entry, the CDA of debt 12.
    EXPECT_FALSE(habilitada(TAcaoCadastro::Editar));
    EXPECT_FALSE(habilitada(TAcaoCadastro::Excluir));
    EXPECT_TRUE(habilitada(TDocumentosExecucao::AcaoExportar));
    EXPECT_TRUE(habilitada(TDocumentosExecucao::AcaoAbrir));
    // The methods must refuse by themselves and not rely on the disabled buttons.
    EXPECT_THROW(documentos.Editar(), EKoltErro);
    EXPECT_THROW(documentos.Remover(), EKoltErro);
    // Both debt documents are still there: the CDA of debt 12 and the one of debt 13.
    EXPECT_EQ(Contar(QStringLiteral("TABELA = 'KOLT_LDivida'")), 2);

    // Only the query right: export, nothing else.
    AbrirExecucao(documentos, false, true);
    // Opening again replaces the rights of the same object and goes back to the first document,
    // which is why the export below writes Foto.jpeg.
    EXPECT_FALSE(habilitada(TAcaoCadastro::Novo));
    EXPECT_FALSE(habilitada(TAcaoCadastro::Editar));
    EXPECT_FALSE(habilitada(TDocumentosExecucao::AcaoAbrir));
    EXPECT_TRUE(habilitada(TDocumentosExecucao::AcaoExportar));
    EXPECT_THROW(documentos.Adicionar(), EKoltErro);
    const QString destino = FPasta.filePath(QStringLiteral("exportado.jpeg"));
    documentos.Exportar(destino);
    // The export is read back from disk, so the bytes are checked and not just the absence of an
    // exception.
    QFile exportado(destino);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    EXPECT_EQ(exportado.readAll(), QByteArrayLiteral("bytes"));
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Execução || Exportou o Documento Digitalizado Foto.jpeg"
                                                " | Processo de Execução 500"));

    TDocumentosExecucao vazio;
    // Execution 999 has no documents: there is nothing to export, but a first one can still be
    // added.
    vazio.FrameOn(QStringLiteral("KOLT_EXECUCAO"), 999, true, true, QString(), QString(), QStringLiteral("X"));
    EXPECT_EQ(vazio.Status(), QStringLiteral("  Sem documentos  "));
    EXPECT_FALSE(vazio.Ciclo().Habilitada(TDocumentosExecucao::AcaoExportar));
    EXPECT_TRUE(vazio.Ciclo().Habilitada(TAcaoCadastro::Novo));
}

// Adding with only a file: its name is the description, ".jpeg" is kept as
// "jpeg" and listed as ".jpeg".
TEST_P(DocumentosExecucaoBanco, AdicionarSoComArquivo)
{
    TDocumentosExecucao documentos;
    int adicionados = 0;
    // Counts the notices, to show that one save gives exactly one.
    documentos.OnAdicionar = [&adicionados] { ++adicionados; };
    AbrirExecucao(documentos);
    documentos.Adicionar();
    EXPECT_TRUE(documentos.Editando());
    // The audit line is written when the edit starts, before anything is saved.
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Execução || Adicionar novo Documento Digitalizado"
                                                " | Processo de Execução 500"));
    // The name has a blank and accents and the content is not valid UTF-8, so a wrong conversion
    // of either would show in the checks below.
    documentos.CarregarArquivo(Arquivo(QStringLiteral("Laudo ção.jpeg"), QByteArrayLiteral("\xff\xd8imagem")));
    EXPECT_EQ(documentos.Descricao(), QStringLiteral("Laudo ção"));

    // An empty list of messages means the document was saved.
    EXPECT_TRUE(documentos.Salvar().isEmpty());
    EXPECT_FALSE(documentos.Editando());
    EXPECT_EQ(adicionados, 1);
    // Read straight from the column, because the list puts the dot back and would hide what was
    // stored.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select EXTENSAO from UVE_DOCUMENTO_DIGITALIZADO")).toString(),
              QStringLiteral("jpeg"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select MODULO from UVE_DOCUMENTO_DIGITALIZADO")).toString(),
              QStringLiteral("KOLT"));
    EXPECT_GT(Banco().Valor(QStringLiteral("select ID_DOCUMENTO from UVE_DOCUMENTO_DIGITALIZADO")).toLongLong(), 0);
    // Salvar must reload the list by itself; the test does not open the execution again.
    ASSERT_EQ(documentos.Documentos().size(), 1);
    EXPECT_EQ(documentos.Documentos().at(0).Descricao, QStringLiteral("Laudo ção.jpeg"));
    EXPECT_EQ(documentos.Documentos().at(0).Extensao, QStringLiteral(".jpeg"));
    EXPECT_EQ(documentos.Documentos().at(0).Documento, QByteArrayLiteral("\xff\xd8imagem"));
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Execução || Gravou o novo Documento Digitalizado "
                                                "Laudo ção | Processo de Execução 500"));

    // What a description may not hold is left out of a file's name.
    documentos.Adicionar();
    // The extension goes first, then the colon and the question mark: "Ata: 3?.pdf" becomes "Ata
    // 3". Without this, a file's name could fill in a description that DefinirDescricao refuses.
    documentos.CarregarArquivo(Arquivo(QStringLiteral("Ata: 3?.pdf"), QByteArrayLiteral("%PDF")));
    EXPECT_EQ(documentos.Descricao(), QStringLiteral("Ata 3"));
}

// A refused save says everything that is missing at once and keeps what
// the clerk gave; nothing is written.
TEST_P(DocumentosExecucaoBanco, SalvarRecusadoGuardaOQueFoiDado)
{
    TDocumentosExecucao documentos;
    AbrirExecucao(documentos);
    documentos.Adicionar();
    EXPECT_EQ(documentos.Salvar(), (QStringList{QStringLiteral("A descrição do documento é obrigatória!"),
                                                QStringLiteral("Não há documento carregado!")}));

    ASSERT_TRUE(documentos.DefinirDescricao(QStringLiteral("Contrato")));
    // A refused description returns false and leaves the earlier one in place.
    EXPECT_FALSE(documentos.DefinirDescricao(QStringLiteral("Contrato?")));
    EXPECT_EQ(documentos.Descricao(), QStringLiteral("Contrato"));
    EXPECT_EQ(documentos.Salvar(), QStringList{QStringLiteral("Não há documento carregado!")});
    EXPECT_TRUE(documentos.Editando());
    EXPECT_EQ(documentos.Descricao(), QStringLiteral("Contrato"));

    documentos.CarregarArquivo(Arquivo(QStringLiteral("c.pdf"), QByteArrayLiteral("%PDF")));
    // An empty description can be set, since only forbidden characters are refused at this point.
    // That it is required is checked by Salvar.
    ASSERT_TRUE(documentos.DefinirDescricao(QString()));
    EXPECT_EQ(documentos.Salvar(), QStringList{QStringLiteral("A descrição do documento é obrigatória!")});
    EXPECT_TRUE(documentos.Editando());
    EXPECT_EQ(documentos.DocEdicao(), QByteArrayLiteral("%PDF"));
    // Three saves were refused by now, and the table is still empty.
    EXPECT_EQ(Contar(QStringLiteral("1 = 1")), 0);

    // Only the description is given again; the file loaded before the refusal must still be there
    // for this save.
    ASSERT_TRUE(documentos.DefinirDescricao(QStringLiteral("Contrato")));
    EXPECT_TRUE(documentos.Salvar().isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("DS_DOCUMENTO = 'Contrato' and EXTENSAO = '.pdf'")), 1);
}

// A pipe, a device, a folder or a file too large is refused with its
// message and leaves the edit without a file; nothing is written.
TEST_P(DocumentosExecucaoBanco, ArquivoHostilRecusado)
{
    TDocumentosExecucao documentos;
    AbrirExecucao(documentos);
    documentos.Adicionar();
    ASSERT_TRUE(documentos.DefinirDescricao(QStringLiteral("Contrato")));
    // The cases are built from the real size limit, so they follow it when it changes.
    for (const TArquivoHostil &hostil : ArquivosHostis(FPasta.path(), TamanhoMaximoDocumento)) {
        SCOPED_TRACE(hostil.Nome);
        // Reading a pipe that nobody writes to can block without end. The guard is therefore made
        // before the read and lasts until this turn of the loop is over.
        const TVigia vigia(QStringLiteral("A leitura de %1").arg(hostil.Caminho));
        try {
            documentos.CarregarArquivo(hostil.Caminho);
            // Reached only if the file was taken; the failure is noted and the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
    }
    // Only the file is reported as missing, so the refusals did not touch the description.
    EXPECT_EQ(documentos.Salvar(), QStringList{QStringLiteral("Não há documento carregado!")});
    EXPECT_EQ(Contar(QStringLiteral("1 = 1")), 0);
}

// Editing replaces the same row; removing deletes it and says so with the
// program's wording.
TEST_P(DocumentosExecucaoBanco, EditarERemover)
{
    // The id is kept to show later that the save changed this very row.
    const qint64 id = Documento(QStringLiteral("KOLT"), QStringLiteral("KOLT_EXECUCAO"), 500,
                                QStringLiteral("Velho"), QStringLiteral(".pdf"));
    TDocumentosExecucao documentos;
    int removidos = 0;
    documentos.OnRemover = [&removidos] { ++removidos; };
    AbrirExecucao(documentos);
    documentos.Editar();
    EXPECT_EQ(documentos.Descricao(), QStringLiteral("Velho"));
    EXPECT_EQ(documentos.ExtensaoEdicao(), QStringLiteral(".pdf"));
    documentos.CarregarArquivo(Arquivo(QStringLiteral("novo.png"), QByteArrayLiteral("PNGDATA")));
    // Loading a file fills in the description only when there is none. Here "Velho" stays,
    // although the content and the extension are replaced.
    EXPECT_EQ(documentos.Descricao(), QStringLiteral("Velho"));
    ASSERT_TRUE(documentos.DefinirDescricao(QStringLiteral("Renovado")));
    EXPECT_TRUE(documentos.Salvar().isEmpty());
    // Still a single row: the edit did not add a second one.
    EXPECT_EQ(Contar(QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(Contar(QStringLiteral("ID_DOCUMENTO = %1 and DS_DOCUMENTO = 'Renovado' and EXTENSAO = '.png'")
                         .arg(id)),
              1);
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Execução || Gravou as alterações do Documento "
                                                "Digitalizado de ID [%1] | Processo de Execução 500")
                                     .arg(id));

    documentos.Editar();
    documentos.Cancelar();
    // The cancel line uses the description as edited, without extension, while the removal line
    // below uses the name from the list, "Renovado.png".
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Execução || Cancelou as alterações do Documento "
                                                "Digitalizado Renovado | Processo de Execução 500"));

    documentos.Remover();
    EXPECT_EQ(Contar(QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(removidos, 1);
    EXPECT_TRUE(documentos.Documentos().isEmpty());
    // The two blanks after "Removeu" belong to the expected text.
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Execução || Removeu  Documento Digitalizado "
                                                "Renovado.png | Processo de Execução 500"));
}

// Opening writes into the program's own temporary folder; a stored program
// is never written out for the desktop.
TEST_P(DocumentosExecucaoBanco, AbrirSoTiposConhecidos)
{
    // DescricaoPermitida refuses a slash, so this description is stored directly. It stands for a
    // row whose name would lead out of the folder if used as a path.
    Documento(QStringLiteral("KOLT"), QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("../../planta"),
              QStringLiteral(".dwg"), QByteArrayLiteral("AC1027"));
    Documento(QStringLiteral("KOLT"), QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("instalador"),
              QStringLiteral(".exe"), QByteArrayLiteral("MZ"));
    TDocumentosExecucao documentos;
    AbrirExecucao(documentos, false, false);
    // With neither right, the call itself refuses, whatever the document's type.
    EXPECT_THROW(documentos.ArquivoParaAbrir(), EKoltErro);

    AbrirExecucao(documentos, false, true);
    ASSERT_EQ(documentos.Documentos().size(), 2);
    // The program is listed first, so the next call is refused for its type, the query right being
    // present this time.
    ASSERT_EQ(documentos.Documento()->Extensao, QStringLiteral(".exe"));
    EXPECT_THROW(documentos.ArquivoParaAbrir(), EKoltErro);

    documentos.IrPara(1);
    const QString caminho = documentos.ArquivoParaAbrir();
    // The extension is kept in the copy's name, since the desktop chooses the program by it.
    EXPECT_TRUE(caminho.endsWith(QStringLiteral(".dwg")));
    EXPECT_FALSE(QFileInfo(caminho).fileName().contains(QLatin1Char('/')));
    // The copy may not lie directly in the system's temporary folder, which other programs share.
    EXPECT_NE(QFileInfo(caminho).absolutePath(), QDir::tempPath());
    QFile copia(caminho);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArrayLiteral("AC1027"));
}

// Each TEST_P above runs on every server from ServidoresDeTeste, and NomeServidorTeste gives the
// runs their names.
INSTANTIATE_TEST_SUITE_P(Servidores, DocumentosExecucaoBanco, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
