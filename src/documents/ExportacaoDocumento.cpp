/*
 * Merges a prepared document with the records of a data set, and either writes each result as an
 * RTF, HTML or text file or collects the results for printing. Both runs wrap the data set in a
 * TRegistroConjunto that reads whatever record is current, so moving the data set is what changes
 * the merged values. An export then passes through ArquivoExportacao for the path and
 * GravarDocumentoExportado for the file. PaginasDosDocumentos turns a list of documents into one
 * set of pages. Individual runs use the record the caller is on and do not move it.
 */
#include "ExportacaoDocumento.h"

#include "ConjuntoDados.h"
#include "DocumentoRico.h"
#include "ExportaRico.h"
#include "FuncoesArquivos.h"
#include "LeitorRTF.h"
#include "MesclagemDocumento.h"
#include "PaginasTextoRico.h"
#include "Valor.h"
#include "ValoresExibidos.h"
#include "Win1252.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>

const QString PerguntaExportacaoDemorada =
    QStringLiteral("Dependendo da quantidade de dados, \ro processo pode ser demorado.\rDeseja continuar?");

namespace {

QString edo_Texto(const QVariant &valor)
{
    // Null and invalid values become an empty text before TValor is involved.
    if (!valor.isValid() || valor.isNull())
        return QString();
    return TValor::DeQVariant(valor).ParaTexto();
}

} // namespace

QString ExtensaoExportacao(TFormatoDocumento formato)
{
    switch (formato) {
    case TFormatoDocumento::HTML:
        return QStringLiteral(".htm");
    case TFormatoDocumento::Texto:
        return QStringLiteral(".txt");
    case TFormatoDocumento::RTF:
        // Leaves the switch for the final return, which serves RTF and gives the function a result
        // on every path.
        break;
    }
    return QStringLiteral(".rtf");
}

bool ExportacaoPedeConfirmacao(int registros, bool individual)
{
    // The limit itself does not ask: exactly RegistrosSemConfirmacao records pass, one more brings
    // the question.
    return !individual && registros > RegistrosSemConfirmacao;
}

QString ArquivoExportacao(const QString &pasta, const QString &nome, const QString &sufixo, TFormatoDocumento formato)
{
    QString base = nome;
    if (!sufixo.isEmpty())
        base += QStringLiteral(" - ") + sufixo;
    // The name "Carta" with the suffix "3" in HTML gives "Carta - 3.htm"; without a suffix it is
    // "Carta.htm". NomeArquivoSeguro gets the file name with its extension but not the folder,
    // whose separators have to stay.
    return QDir(pasta).filePath(NomeArquivoSeguro(base + ExtensaoExportacao(formato)));
}

void GravarDocumentoExportado(const QString &rtf, const QString &caminho, TFormatoDocumento formato)
{
    // All three formats start from these bytes: RTF is written as it is, without being parsed,
    // while HTML and text are read into a document first.
    const QByteArray bytes = ParaWin1252(rtf);
    switch (formato) {
    case TFormatoDocumento::RTF:
        GravarArquivoInteiro(caminho, bytes);
        return;
    case TFormatoDocumento::HTML: {
        const TDocumentoRico documento = TLeitorRTF::Ler(bytes);
        const QString pasta = QFileInfo(caminho).absolutePath();
        // Only the last extension is removed, so "Carta 1.2.htm" keeps "Carta 1.2" as the base of
        // its picture names.
        const QString base = QFileInfo(caminho).completeBaseName();
        // Each picture is written beside the page while the HTML is being built: for "Carta.htm",
        // index 0 becomes "Carta_1.png". The name returned to the HTML has no folder, so page and
        // pictures can be moved together.
        const QString html = ExportarHTML(documento, [&](int indice, const QImage &imagem) {
            const QString nome = NomeArquivoSeguro(QStringLiteral("%1_%2.png").arg(base).arg(indice + 1));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            imagem.save(&buffer, "PNG");
            GravarArquivoInteiro(QDir(pasta).filePath(nome), png);
            return nome;
        });
        GravarArquivoInteiro(caminho, html.toUtf8());
        return;
    }
    case TFormatoDocumento::Texto:
        GravarArquivoInteiro(caminho, ExportarTextoWin1252(TLeitorRTF::Ler(bytes)));
        return;
    }
}

TPaginasPreparadas PaginasDosDocumentos(const QStringList &documentos, const QString &titulo)
{
    TPaginasPreparadas todas;
    todas.Titulo = titulo;
    bool primeiro = true;
    for (const QString &documento : documentos) {
        const TPaginasPreparadas paginas =
            PaginasPreparadasDoTextoRico(LerTextoOuRTF(documento), titulo);
        // The page setup and the scale of the whole set come from the first document, even if a
        // later one has another. An empty list returns a set with only its title.
        if (primeiro) {
            todas.Pagina = paginas.Pagina;
            todas.PixelsPorMm = paginas.PixelsPorMm;
            primeiro = false;
        }
        // A page without a text in the list gets an empty one, as value does not fail past the
        // end.
        for (int i = 0; i < paginas.Quantidade(); ++i)
            todas.Adicionar(paginas.Figura(i), paginas.TextosDasPaginas().value(i));
    }
    return todas;
}

// ---- The print data set as a merge source

TRegistroConjunto::TRegistroConjunto(TConjuntoDados &dados, TValoresExibidos &valores, const QString &tabela)
    : FDados(dados), FValores(valores), FTabela(tabela)
{
}

QString TRegistroConjunto::TextoColuna(const QString &coluna)
{
    // A column with a lookup shows its text (the "V_" column beside it).
    const QString texto = QStringLiteral("V_") + coluna.trimmed();
    // For "CODIGO" the column "V_CODIGO" is preferred as soon as it exists. If its value is null
    // the result is empty; the code is not used in its place.
    if (FDados.IndiceCampo(texto) >= 0)
        return edo_Texto(FDados.Valor(texto));
    return edo_Texto(FDados.Valor(coluna));
}

QString TRegistroConjunto::ValorExibido(const QString &coluna)
{
    return edo_Texto(FValores.AvalField(FTabela, coluna, FDados));
}

// ---- Runs over the records

QStringList ExportarDocumentos(const QString &preparado, TMesclagemDocumento &mesclagem, TConjuntoDados &dados,
                               TValoresExibidos &valores, const QString &tabela, const TPedidoExportacao &pedido)
{
    TRegistroConjunto registro(dados, valores, tabela);
    QStringList arquivos;
    // registro refers to dados and copies no values, so each call merges the record that is
    // current at that moment.
    auto exportar = [&](const QString &sufixo) {
        const QStringList partes = mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Visualizacao);
        const QString arquivo = ArquivoExportacao(pedido.Pasta, pedido.Nome, sufixo, pedido.Formato);
        // The parts of one record are joined without a separator, so each record gives one file.
        GravarDocumentoExportado(partes.join(QString()), arquivo, pedido.Formato);
        arquivos.append(arquivo);
    };
    if (pedido.Individual) {
        exportar(QString());
        return arquivos;
    }
    int contador = 0;
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
        ++contador;
        // The suffix is the record's position from 1 or the text of CampoChave. A key that is
        // blank after trimming adds no suffix to the name.
        exportar(pedido.Sufixo == TSufixoExportacao::Contador ? QString::number(contador)
                                                               : edo_Texto(dados.Valor(pedido.CampoChave)).trimmed());
    }
    // The loop ends past the last record; this puts the caller back on the first.
    dados.Primeiro();
    return arquivos;
}

QStringList DocumentosParaImpressao(const QString &preparado, TMesclagemDocumento &mesclagem, TConjuntoDados &dados,
                                    TValoresExibidos &valores, const QString &tabela, bool individual)
{
    TRegistroConjunto registro(dados, valores, tabela);
    TDocumentosGerados documentos;
    if (individual) {
        // The parts go in as a list, not joined as in the export, and TDocumentosGerados
        // determines the documents handed back.
        documentos.Adicionar(mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Impressao));
        return documentos.Documentos();
    }
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        documentos.Adicionar(mesclagem.MesclarRegistro(preparado, registro, TModoMesclagem::Impressao));
    return documentos.Documentos();
}
