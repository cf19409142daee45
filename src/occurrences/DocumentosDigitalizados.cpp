/*
 * Keeps digitized documents in the table UVE_DOCUMENTO_DIGITALIZADO and prepares them for opening
 * on the desktop. Listar returns ids, descriptions and extensions, Conteudo fetches the bytes of
 * one id, and GravarDocumentoTemporario writes those bytes to a copy and returns its path. Two
 * objects live for the whole run, the database store and the temporary folder, each created on
 * first use. The remaining functions decide by extension what may be opened, what the file dialogs
 * offer and how a file is classed.
 */
#include "DocumentosDigitalizados.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Each method builds its own TConsulta on AliasPadrao, so the object carries no state from one
// call to the next.
class TDocumentosNoBanco : public IDocumentosDigitalizados
{
public:
    QList<TDocumentoDigitalizado> Listar(const QString &tabela, qint64 registro) override
    {
        TConsulta consulta(AliasPadrao);
        // The content column is left out, so listing a record's documents does not load their
        // bytes. The table name is put in upper case on both sides, which makes the match ignore
        // case.
        consulta.Preparar(QStringLiteral("SELECT ID_DOCUMENTO, DS_DOCUMENTO, EXTENSAO\n"
                                         "FROM UVE_DOCUMENTO_DIGITALIZADO\n"
                                         "WHERE\n"
                                         "  UPPER(TABELA) = :TABELA AND\n"
                                         "  ID_REG_TABELA = :REFERENCIAL\n"
                                         "ORDER BY ID_DOCUMENTO"));
        consulta.Vincular(QStringLiteral("TABELA"), tabela.toUpper());
        consulta.Vincular(QStringLiteral("REFERENCIAL"), registro);
        consulta.Executar();
        QList<TDocumentoDigitalizado> documentos;
        while (consulta.Proximo()) {
            // The braces fill the record by position, so the select order and the member order
            // must stay the same.
            documentos.append({consulta.Valor(0).toLongLong(), consulta.Valor(1).toString(),
                               consulta.Valor(2).toString()});
        }
        return documentos;
    }

    qint64 Adicionar(const QString &modulo, const QString &tabela, qint64 registro, const QString &descricao,
                     const QString &extensao, const QByteArray &conteudo) override
    {
        // The key is taken before the insert so that it can be both bound to the new row and
        // returned to the caller.
        const qint64 id = getGeneratorValor(QStringLiteral("UVE_DOCUMENTO_DIGITALIZADO_G01"), 1);

        TConsulta insere(AliasPadrao);
        insere.Preparar(QStringLiteral(
            "INSERT INTO UVE_DOCUMENTO_DIGITALIZADO (ID_DOCUMENTO, DS_DOCUMENTO, DOCUMENTO, MODULO, TABELA, "
            "ID_REG_TABELA, EXTENSAO) "
            "VALUES (:ID, :DESCRICAO, :DOCUMENTO, :MODULO, :TABELA, :REFERENCIAL, :EXTENSAO)"));
        insere.Vincular(QStringLiteral("ID"), id);
        insere.Vincular(QStringLiteral("DESCRICAO"), descricao);
        insere.Vincular(QStringLiteral("DOCUMENTO"), conteudo);
        insere.Vincular(QStringLiteral("MODULO"), modulo);
        // Stored in the case the caller gave; Listar finds it either way.
        insere.Vincular(QStringLiteral("TABELA"), tabela);
        insere.Vincular(QStringLiteral("REFERENCIAL"), registro);
        insere.Vincular(QStringLiteral("EXTENSAO"), extensao);
        insere.Executar();
        return id;
    }

    QByteArray Conteudo(qint64 id) override
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(
            QStringLiteral("SELECT DOCUMENTO FROM UVE_DOCUMENTO_DIGITALIZADO WHERE ID_DOCUMENTO = :IDDOCUMENTO"));
        consulta.Vincular(QStringLiteral("IDDOCUMENTO"), id);
        consulta.Executar();
        // An empty array stands both for an id that has no row and for a row with empty content,
        // so callers cannot tell the two apart.
        return consulta.Proximo() ? consulta.Valor(0).toByteArray() : QByteArray();
    }

    void Remover(qint64 id) override
    {
        TConsulta apaga(AliasPadrao);
        // Removes the table row only. A temporary copy already written stays in its folder until
        // the program ends, and an id without a row deletes nothing.
        apaga.Preparar(QStringLiteral("DELETE FROM UVE_DOCUMENTO_DIGITALIZADO WHERE ID_DOCUMENTO = :IDDOCUMENTO"));
        apaga.Vincular(QStringLiteral("IDDOCUMENTO"), id);
        apaga.Executar();
    }
};

// The folder of this run's document copies: made afresh with a unique name
// and open to its owner only, so that two sessions on one machine never
// write over each other's copies; removed when the program ends.
QString docdig_PastaTemporaria()
{
    // Being static, the folder is created on the first call and shared by later ones; Qt replaces
    // the XXXXXX with random characters. Creation is tried once, so after a failure every later
    // call throws too.
    static QTemporaryDir pasta(QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                               + QStringLiteral("/KOLT_Documentos-XXXXXX"));
    if (!pasta.isValid())
        throw EKoltErro(QStringLiteral("Não foi possível criar a pasta temporária dos documentos: %1")
                            .arg(pasta.errorString()));
    return pasta.path();
}

} // namespace

IDocumentosDigitalizados &DocumentosDigitalizados()
{
    // Built on the first call and kept until the program ends. Callers get a reference to this one
    // shared object and must not delete it.
    static TDocumentosNoBanco padrao;
    return padrao;
}

namespace {

// The types the desktop may open for the clerk, in the order the file
// dialogs list them.
const QStringList &docdig_Abriveis()
{
    // Serves both the check in DocumentoAbrivel and the first file filter, so a new entry changes
    // both. Entries need the dot and lower case, because the lookup compares exactly.
    static const QStringList abriveis = {
        QStringLiteral(".pdf"), QStringLiteral(".doc"), QStringLiteral(".docx"), QStringLiteral(".odt"),
        QStringLiteral(".rtf"), QStringLiteral(".txt"), QStringLiteral(".xls"), QStringLiteral(".xlsx"),
        QStringLiteral(".ods"), QStringLiteral(".csv"), QStringLiteral(".ppt"), QStringLiteral(".pptx"),
        QStringLiteral(".odp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
        QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".tif"), QStringLiteral(".tiff"),
        QStringLiteral(".dwg"),
    };
    return abriveis;
}

QString docdig_Mascaras(const QStringList &extensoes)
{
    // Turns .jpg and .png into "*.jpg *.png", the blank-separated form Qt expects inside a
    // filter's parentheses.
    QStringList mascaras;
    for (const QString &extensao : extensoes)
        mascaras.append(QLatin1Char('*') + extensao);
    return mascaras.join(QLatin1Char(' '));
}

} // namespace

bool DocumentoAbrivel(const QString &extensao)
{
    // " .PDF " is found as ".pdf", but "pdf" without its dot is not.
    const QString procurada = extensao.trimmed().toLower();
    // A ".jpeg" stored in four characters.
    return procurada == QStringLiteral(".jpe") || docdig_Abriveis().contains(procurada);
}

QString FiltroArquivosDocumento()
{
    const QStringList filtros = {
        QStringLiteral("Documentos e imagens (%1)").arg(docdig_Mascaras(docdig_Abriveis())),
        QStringLiteral("PDF (*.pdf)"),
        QStringLiteral("Imagens (%1)")
            .arg(docdig_Mascaras({QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                  QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".tif"),
                                  QStringLiteral(".tiff")})),
        QStringLiteral("Textos e planilhas (%1)")
            .arg(docdig_Mascaras({QStringLiteral(".doc"), QStringLiteral(".docx"), QStringLiteral(".odt"),
                                  QStringLiteral(".rtf"), QStringLiteral(".txt"), QStringLiteral(".xls"),
                                  QStringLiteral(".xlsx"), QStringLiteral(".ods"), QStringLiteral(".csv")})),
        QStringLiteral("AutoCAD (*.dwg)"),
        QStringLiteral("Todos os arquivos (*)"),
    };
    // Two semicolons are what Qt's file dialogs use to separate one filter from the next.
    return filtros.join(QStringLiteral(";;"));
}

QString GravarDocumentoTemporario(const TDocumentoDigitalizado &documento, const QByteArray &conteudo)
{
    // Checked before any folder or file is made. The extension ends up in the path, and only one
    // from the known list gets that far, so it cannot carry a separator.
    const QString extensao = documento.Extensao.trimmed().toLower();
    if (!DocumentoAbrivel(extensao))
        throw EKoltErro(QStringLiteral("Documentos do tipo \"%1\" não são abertos pelo sistema.")
                            .arg(documento.Extensao.trimmed()));

    // The stored name is outside text: only a plain name goes into the
    // path, inside the program's own folder.
    QString nome = documento.Descricao.trimmed();
    // Without the Unicode option \w covers only ASCII letters, digits and the underscore, so
    // "Certidão 1/2" becomes "Certid_o 1_2". Dots and slashes are replaced as well, so the name
    // cannot lead out of the folder.
    nome.replace(QRegularExpression(QStringLiteral("[^\\w\\- ]")), QStringLiteral("_"));
    if (nome.isEmpty())
        nome = QStringLiteral("documento");
    const QString pasta = docdig_PastaTemporaria();
    // Document 12 named "Planta" with ".pdf" gives "12_Planta.pdf". The id keeps documents of the
    // same description apart, and the cut at 60 characters bounds the length of the file name.
    const QString caminho =
        QDir(pasta).filePath(QStringLiteral("%1_%2%3").arg(documento.Id).arg(nome.left(60), extensao));

    GravarArquivoInteiro(caminho, conteudo);
    return caminho;
}

QByteArray LerArquivoDocumento(const QString &caminho)
{
    return LerArquivoExterno(caminho, TamanhoMaximoDocumento, QStringLiteral("documentos digitalizados"));
}

TArquivosSuportados TipoArquivoSuportado(const QString &extensao)
{
    // Keys have no dot, unlike the list of types that may be opened. That list is also wider:
    // ".odt" and ".xls" can be opened but are classed here as Outros.
    static const QHash<QString, TArquivosSuportados> tipos = {
        {QStringLiteral("pdf"), TArquivosSuportados::PDF},   {QStringLiteral("dwg"), TArquivosSuportados::DWG},
        {QStringLiteral("doc"), TArquivosSuportados::DOC},   {QStringLiteral("docx"), TArquivosSuportados::DOCX},
        {QStringLiteral("jpg"), TArquivosSuportados::JPG},   {QStringLiteral("jpeg"), TArquivosSuportados::JPG},
        // how the documents frame keeps a ".jpeg" in four characters
        {QStringLiteral("jpe"), TArquivosSuportados::JPG},
        {QStringLiteral("bmp"), TArquivosSuportados::BMP},   {QStringLiteral("png"), TArquivosSuportados::PNG},
        {QStringLiteral("rtf"), TArquivosSuportados::RTF},   {QStringLiteral("txt"), TArquivosSuportados::TXT},
    };
    QString chave = extensao.trimmed().toLower();
    // Dropping the dots lets ".PDF" and "pdf" reach the same key.
    chave.remove(QLatin1Char('.'));
    // An empty or unlisted extension gives Outros, for which EhImagem and EhTexto both return
    // false.
    return tipos.value(chave, TArquivosSuportados::Outros);
}

bool EhImagem(TArquivosSuportados tipo)
{
    return tipo == TArquivosSuportados::JPG || tipo == TArquivosSuportados::BMP || tipo == TArquivosSuportados::PNG;
}

bool EhTexto(TArquivosSuportados tipo)
{
    // Word files and PDF do not count as text here, only RTF and TXT.
    return tipo == TArquivosSuportados::RTF || tipo == TArquivosSuportados::TXT;
}
