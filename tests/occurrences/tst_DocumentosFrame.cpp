/*
 * Exercises TDocumentosFrame, which lists and edits the documents of one record and of those
 * linked to it. Abrir comes first and sets the window's name, the table, the record, the manage
 * and query rights and a text for the audit. Novo or Editar starts an edit held in Edicao(), and
 * Salvar or Cancelar ends it; a step that is not allowed throws an error with its message. The
 * tests compare that state with the stored rows and with the whole audit trail, on every test
 * server.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DocumentosFrame.h"
#include "DocumentosOcorrencia.h"
#include "Excecoes.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>

namespace {

// Extensions as stored and how each is previewed: the column keeps four
// characters, and a JPEG cut to ".jpe" must still show as a picture.
TEST(DocumentosFrameRegras, ExtensaoEVisualizacao)
{
    struct Caso
    {
        const char *arquivo;
        const char *extensao;
        TVisualizacaoDocumento visualizacao;
    };
    // The extension starts at the last dot of the file's name, keeps its case and is cut to four
    // characters counting the dot: ".jpeg" gives ".jpe" and ".docx" gives ".doc". A dot in a
    // folder, as in "a.b", does not count, and a name without one gives an empty extension.
    const Caso casos[] = {
        {"/tmp/planta.jpeg", ".jpe", TVisualizacaoDocumento::Imagem},
        {"/tmp/Planta.JPG", ".JPG", TVisualizacaoDocumento::Imagem},
        {"/tmp/a.b/certidao.PDF", ".PDF", TVisualizacaoDocumento::Pdf},
        {"/tmp/oficio.docx", ".doc", TVisualizacaoDocumento::Nenhuma},
        {"/tmp/copia.tar.gz", ".gz", TVisualizacaoDocumento::Nenhuma},
        {"/tmp/sem_extensao", "", TVisualizacaoDocumento::Nenhuma},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString extensao = ExtensaoArquivoDocumento(QString::fromUtf8(c.arquivo));
        EXPECT_EQ(extensao, QString::fromUtf8(c.extensao));
        // Judged from the cut extension, because after saving that is all the table still holds.
        EXPECT_EQ(VisualizacaoDocumento(extensao), c.visualizacao);
    }
}

// Gives each test a folder of its own, files to load, and short ways to read the audit lines, the
// refusals and the listed descriptions.
class DocumentosFrame : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FPasta = PastaTemporariaTeste(QStringLiteral("docframe"));
        GarantirPivotDocumentos();
    }

    QString Arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = QDir(FPasta->path()).filePath(nome);
        QFile f(caminho);
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. The file is
        // closed when f goes out of scope, so its bytes are on disk before the caller loads it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        // Ordered by REFERENCIAL, so the tests can compare the lines as a sequence.
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas << c.Valor(0).toString();
        return linhas;
    }
    // Runs the action and returns the refusal's message, or a null string when it was allowed.
    // Only EKoltErro and its subclasses are caught; another exception makes the test fail.
    static QString Recusa(const std::function<void()> &acao)
    {
        try {
            acao();
        } catch (const EKoltErro &e) {
            return e.Mensagem();
        }
        return QString();
    }
    static QStringList Descricoes(const TDocumentosFrame &frame)
    {
        QStringList d;
        for (const TDocumentoDigitalizado &documento : frame.Documentos())
            d << documento.Descricao;
        return d;
    }

    std::unique_ptr<QTemporaryDir> FPasta;
    const QString FTabela = QStringLiteral("UVE_RELATORIOS_ESPECIFICOS");
};

// Who may do what: changes need the manage right, opening and exporting
// either right; a refusal writes nothing, not even an audit line.
TEST_P(DocumentosFrame, Direitos)
{
    // Stored without the frame, so it leaves no audit line that would spoil the empty trail
    // expected at the end.
    qrySalvarDocumento(QStringLiteral("Planta"), "x", QStringLiteral("KOLT"), FTabela, 7, QStringLiteral(".png"));
    const QString semGerencia = QStringLiteral("O usuário não possui acesso de Gerenciar Documentos!");
    const QString semPesquisa = QStringLiteral("O usuário não possui acesso de Pesquisar Documentos!");

    TDocumentosFrame soPesquisa;
    // The two flags are the manage right and then the query right; this frame has only the second.
    soPesquisa.Abrir(QStringLiteral("Marca d'água"), FTabela, 7, false, true, QString());
    ASSERT_EQ(Descricoes(soPesquisa), QStringList{QStringLiteral("Planta")});
    EXPECT_EQ(Recusa([&] { soPesquisa.Novo(); }), semGerencia);
    EXPECT_EQ(Recusa([&] { soPesquisa.Editar(); }), semGerencia);
    // The check made before asking the clerk and the removal itself must both refuse, so that
    // skipping the first does not open the second.
    EXPECT_EQ(Recusa([&] { soPesquisa.ConferirExclusao(); }), semGerencia);
    EXPECT_EQ(Recusa([&] { soPesquisa.Excluir(); }), semGerencia);
    EXPECT_EQ(Recusa([&] { soPesquisa.ConferirConsulta(TAcaoDocumento::Visualizar); }), QString());
    EXPECT_EQ(Recusa([&] { soPesquisa.ConferirConsulta(TAcaoDocumento::Exportar); }), QString());
    // The refused Novo and Editar must not leave the frame half inside an edit.
    EXPECT_FALSE(soPesquisa.EmEdicao());

    TDocumentosFrame nenhum;
    nenhum.Abrir(QStringLiteral("Marca d'água"), FTabela, 7, false, false, QString());
    EXPECT_EQ(Recusa([&] { nenhum.ConferirConsulta(TAcaoDocumento::Visualizar); }), semPesquisa);
    EXPECT_EQ(Recusa([&] { nenhum.ConferirConsulta(TAcaoDocumento::Exportar); }), semPesquisa);
    // The preview asks the same right, and the bytes are refused too.
    EXPECT_EQ(nenhum.RecusaVisualizacao(), semPesquisa);
    EXPECT_EQ(Recusa([&] { nenhum.Conteudo(); }), semPesquisa);
    EXPECT_EQ(soPesquisa.RecusaVisualizacao(), QString());
    EXPECT_EQ(soPesquisa.Conteudo(), QByteArray("x"));

    TDocumentosFrame vazio;
    // Record 8 has no documents but the manage right is given, so the messages are about the empty
    // list and not about rights.
    vazio.Abrir(QStringLiteral("Marca d'água"), FTabela, 8, true, false, QString());
    EXPECT_EQ(Recusa([&] { vazio.Editar(); }), QStringLiteral("Não há documentos a serem editados!"));
    EXPECT_EQ(Recusa([&] { vazio.Excluir(); }), QStringLiteral("Não há documentos a serem excluídos!"));

    // Checking a right is not audited either: the allowed ConferirConsulta calls left nothing.
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")), 1);
}

// A save without description or file names what is missing, one name a
// line, writes nothing and keeps what was typed.
TEST_P(DocumentosFrame, SalvarExigeDescricaoEArquivo)
{
    const QString inicio =
        QStringLiteral("Não foi possível salvar o Documento, pois os campos abaixo são obrigatórios:\n\n");
    struct Caso
    {
        const char *nome;
        QString descricao;
        bool comArquivo;
        QString faltam;
    };
    // Three blanks count as no description. When both are missing, the names are joined by a comma
    // and a line break, the description first.
    const Caso casos[] = {
        {"nada", QString(), false, QStringLiteral("Descrição do Documento,\nArquivo")},
        {"so arquivo", QStringLiteral("   "), true, QStringLiteral("Descrição do Documento")},
        {"so descricao", QStringLiteral("Planta"), false, QStringLiteral("Arquivo")},
    };
    const QString arquivo = Arquivo(QStringLiteral("planta.png"), "png");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new frame for each row, so nothing typed in one case can reach the next.
        TDocumentosFrame frame;
        frame.Abrir(QStringLiteral("Ocorrências"), FTabela, 7, true, true, QString());
        frame.Novo();
        frame.DefinirDescricao(c.descricao);
        if (c.comArquivo)
            frame.CarregarArquivo(arquivo);
        EXPECT_EQ(Recusa([&] { frame.Salvar(); }), inicio + c.faltam);
        EXPECT_TRUE(frame.Incluindo());
        // The text is kept exactly as typed, blanks included, although it was judged to be
        // missing.
        EXPECT_EQ(frame.Edicao().Descricao, c.descricao);
        EXPECT_EQ(frame.Edicao().TemArquivo, c.comArquivo);
    }
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")), 0);
}

// A new document belongs to the record, under the running module, with the
// file's bytes whole and its extension cut to four characters; each step
// leaves its audit line with the window's name and the caller's text.
TEST_P(DocumentosFrame, NovoDocumento)
{
    // The length is given because the data has a zero byte, where a plain C string would end: four
    // bytes, a blank, two each for the accented letters and one for the "o" make 10.
    const QByteArray bytes("\xFF\xD8\x00\x01 ção", 10);
    TDocumentosFrame frame;
    frame.Abrir(QStringLiteral("Marca d'água"), FTabela, 7, true, true, QStringLiteral("Processo 12/2024"));
    frame.Novo();
    frame.DefinirDescricao(QStringLiteral("Planta ção"));
    frame.CarregarArquivo(Arquivo(QStringLiteral("planta.jpeg"), bytes));
    // The edit remembers the folder of the chosen file.
    EXPECT_EQ(frame.Edicao().Pasta, FPasta->path());
    frame.Salvar();

    EXPECT_FALSE(frame.EmEdicao());
    ASSERT_EQ(Descricoes(frame), QStringList{QStringLiteral("Planta ção")});
    EXPECT_EQ(frame.Documento().Extensao, QStringLiteral(".jpe"));
    EXPECT_EQ(frame.Conteudo(), bytes);
    // The three parts tie the row to its owner. The module is not passed to Abrir, so it has to
    // come from the session.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select MODULO || '/' || TABELA || '/' || ID_REG_TABELA "
                                           "from UVE_DOCUMENTO_DIGITALIZADO")),
              QStringLiteral("KOLT/UVE_RELATORIOS_ESPECIFICOS/7"));

    // Both kinds of edit are started and dropped, because their cancel lines differ: only the one
    // for an existing document gives its description.
    frame.Novo();
    frame.Cancelar();
    frame.Editar();
    frame.Cancelar();
    // The complete trail in order, six lines; reading the content above added none.
    EXPECT_EQ(Auditoria(),
              (QStringList{
                  QStringLiteral("Formulário: Marca d'água || Incluir novo Documento Digitalizado | Processo 12/2024"),
                  QStringLiteral("Formulário: Marca d'água || Gravou o novo Documento Digitalizado Planta ção | "
                                 "Processo 12/2024"),
                  QStringLiteral("Formulário: Marca d'água || Incluir novo Documento Digitalizado | Processo 12/2024"),
                  QStringLiteral("Formulário: Marca d'água || Cancelou a inclusão do novo Documento Digitalizado | "
                                 "Processo 12/2024"),
                  QStringLiteral("Formulário: Marca d'água || Editar o Documento Digitalizado Planta ção | "
                                 "Processo 12/2024"),
                  QStringLiteral("Formulário: Marca d'água || Cancelou as alterações do Documento Digitalizado "
                                 "Planta ção | Processo 12/2024"),
              }));
}

// A failed save undoes its audit line and keeps the clerk in the edit with
// the description and the file chosen, to correct and save again.
TEST_P(DocumentosFrame, SalvarFalhoMantemEdicao)
{
    TDocumentosFrame frame;
    frame.Abrir(QStringLiteral("Ocorrências"), FTabela, 7, true, true, QString());
    frame.Novo();
    // One character more than fits, so the frame's own checks pass and the failure comes from the
    // database.
    const QString longa(61, QLatin1Char('a'));   // the column holds 60
    frame.DefinirDescricao(longa);
    frame.CarregarArquivo(Arquivo(QStringLiteral("a.pdf"), "%PDF"));
    EXPECT_THROW(frame.Salvar(), EBancoDados);
    EXPECT_TRUE(frame.Incluindo());
    EXPECT_EQ(frame.Edicao().Descricao, longa);
    EXPECT_EQ(frame.Edicao().Conteudo, QByteArray("%PDF"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")), 0);
    // Only the line from Novo remains. It was written before the save began, so undoing the save
    // does not reach it. With no text from the caller, the line ends without a bar.
    EXPECT_EQ(Auditoria(), QStringList{QStringLiteral("Formulário: Ocorrências || Incluir novo Documento Digitalizado")});

    // Only the description is corrected; the file chosen before the failure is saved with it.
    frame.DefinirDescricao(QStringLiteral("Certidão"));
    frame.Salvar();
    EXPECT_EQ(Descricoes(frame), QStringList{QStringLiteral("Certidão")});
}

// A document linked to the record is listed like its own. Changing it here
// keeps its owner; deleting it here removes it from every record.
TEST_P(DocumentosFrame, DocumentoVinculado)
{
    const int proprio = qrySalvarDocumento(QStringLiteral("Próprio"), "1", QStringLiteral("KOLT"), FTabela, 10,
                                           QStringLiteral(".pdf"));
    // Owned by record 20 and shown in record 10 only through the link made below.
    const int deOutro = qrySalvarDocumento(QStringLiteral("De outro"), "2", QStringLiteral("KOLT"), FTabela, 20,
                                           QStringLiteral(".png"));
    // Saved with record 0, so it reaches records 10 and 11 through links alone.
    const int compartilhado = qrySalvarDocumento(QStringLiteral("Compartilhado"), "3", QStringLiteral("KOLT"), FTabela,
                                                 0, QStringLiteral(".png"));
    qrySalvarVinculo(deOutro, 10);
    for (int dono : {10, 11})
        qrySalvarVinculo(compartilhado, dono);
    Q_UNUSED(proprio);

    TDocumentosFrame frame;
    frame.Abrir(QStringLiteral("Ocorrências"), FTabela, 10, true, true, QString());
    ASSERT_EQ(Descricoes(frame),
              (QStringList{QStringLiteral("Próprio"), QStringLiteral("De outro"), QStringLiteral("Compartilhado")}));

    // Positions count from zero, so this is "De outro", the document owned by record 20.
    frame.Posicionar(1);
    frame.Editar();
    EXPECT_EQ(frame.Edicao().Conteudo, QByteArray("2"));
    frame.DefinirDescricao(QStringLiteral("De outro, revisto"));
    frame.Salvar();
    // After the save the frame is still on the same document, not back on the first.
    EXPECT_EQ(frame.Documento().Descricao, QStringLiteral("De outro, revisto"));
    // The owner is read from the table: a save that wrote the open record would give 10 here
    // instead of 20.
    EXPECT_EQ(Contar(QStringLiteral("select ID_REG_TABELA from UVE_DOCUMENTO_DIGITALIZADO where ID_DOCUMENTO = %1")
                         .arg(deOutro)),
              20);

    frame.Posicionar(2);
    frame.Excluir();
    EXPECT_EQ(Descricoes(frame), (QStringList{QStringLiteral("Próprio"), QStringLiteral("De outro, revisto")}));
    // A second frame opens record 11, which had only the shared document, and finds its list
    // empty.
    TDocumentosFrame outro;
    outro.Abrir(QStringLiteral("Ocorrências"), FTabela, 11, true, true, QString());
    EXPECT_TRUE(outro.Documentos().isEmpty());
    // The links of both records are gone along with the document, so none is left pointing to a
    // missing row.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOC_DIGIT_ORIGEM where ID_DOCUMENTO = %1")
                         .arg(compartilhado)),
              0);
    // Only the last line is compared, since the edit made earlier in this test left its own.
    EXPECT_EQ(Auditoria().constLast(), QStringLiteral("Formulário: Ocorrências || Excluiu o Documento Digitalizado "
                                                      "Compartilhado"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, DocumentosFrame, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
