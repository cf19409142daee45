/*
 * Renders designed layouts over data sets into PDF bytes or prepared pages, and shows, prints or
 * joins documents already stored. The PDF entry points each build their own TF_Imprime_Rel_Gerado,
 * open the layout, copy the data in and hand over to one shared routine that settles the user
 * parameters and prepares the pages. The stream entry points receive the design itself and pass no
 * user parameters. The engine lives for one call, so parameter answers carry over to the next
 * document through the caller's ARParams list.
 */
#include "RelToPDF.h"

#include "AvisosDocumento.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "F_Imprime_Rel_Gerado.h"
#include "FuncoesArquivos.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "RelatorioLayout.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>

#include <functional>

namespace {

QStringList reltopdf_Linhas(const QString &texto)
{
    // Accepts both line endings. An empty text still gives one empty line, which the callers below
    // pass along like any other.
    return texto.split(QRegularExpression(QStringLiteral("\r?\n")));
}

// The value of name in a list of lines name=value; a null QString when
// the name is not there.
QString reltopdf_Valor(const QStringList &parametros, const QString &nome)
{
    for (const QString &linha : parametros) {
        const int igual = linha.indexOf(QLatin1Char('='));
        // A line without a name before the sign is passed over, and the first match wins. "Data="
        // returns an empty string that is not null, so a parameter left blank on purpose still
        // counts as given.
        if (igual > 0 && linha.left(igual).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return QString();
}

void reltopdf_DefinirValor(QStringList &parametros, const QString &nome, const QString &valor)
{
    for (QString &linha : parametros) {
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0 && linha.left(igual).compare(nome, Qt::CaseInsensitive) == 0) {
            linha = nome + QLatin1Char('=') + valor;
            return;
        }
    }
    // No line had the name, so the value is added at the end and a list that came in empty fills
    // up.
    parametros.append(nome + QLatin1Char('=') + valor);
}

// A field's value as the parameter dialog reads it back.
QString reltopdf_Texto(const QVariant &valor)
{
    // The time part of a date is dropped, and a null date becomes an empty text.
    if (valor.metaType().id() == QMetaType::QDateTime || valor.metaType().id() == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return valor.toString();
}

// The caller's values appended to the UserPar lines as the value to use;
// todos tells whether every line found one.
QStringList reltopdf_ComValores(const QStringList &linhas, const QStringList &parametros, bool &todos)
{
    QStringList resultado;
    int userPar = 0;
    int preenchidos = 0;
    for (const QString &linha : linhas) {
        if (!linha.startsWith(QLatin1String("UserPar"))) {
            resultado.append(linha);
            continue;
        }
        ++userPar;
        // The parameter's name is the first field after the equals sign: "UserPar1=Data;Inicio;D"
        // is looked up as "Data".
        const QString nome = linha.mid(linha.indexOf(QLatin1Char('=')) + 1).section(QLatin1Char(';'), 0, 0);
        const QString valor = reltopdf_Valor(parametros, nome);
        if (valor.isNull()) {
            resultado.append(linha);
            continue;
        }
        ++preenchidos;
        // The value to use is the eighth field: a shorter line is padded.
        QString completa = linha;
        // With 3 fields, as in "UserPar1=Data;Inicio;D", the loop adds 4 semicolons to make 7
        // fields, and the append below then puts the value in the eighth.
        const int campos = completa.mid(completa.indexOf(QLatin1Char('=')) + 1).count(QLatin1Char(';')) + 1;
        for (int i = campos; i < 7; ++i)
            completa += QLatin1Char(';');
        resultado.append(completa + QLatin1Char(';') + valor);
    }
    todos = userPar > 0 && preenchidos == userPar;
    return resultado;
}

// The origin of a validation code: the second field of TB_Dados.
int reltopdf_Origem(const TConjuntoDados &tbDados)
{
    // A closed data set or one with a single field gives origin 0; the index used below counts
    // from zero.
    if (!tbDados.Ativo() || tbDados.Campos().size() < 2)
        return 0;
    return tbDados.Valor(1).toInt();
}

// The caller must have opened the layout and copied the data into motor first. AStream and
// APaginas are assigned at the very end, so an exception on the way leaves both as they were.
void reltopdf_Renderizar(TF_Imprime_Rel_Gerado &motor, QByteArray &AStream, QStringList *ARParams,
                         int *APaginas = nullptr)
{
    if (motor.LayoutRel().Relatorio.isEmpty())
        throw EKoltErro(QStringLiteral("Relatório Sem Moldura para ser Impresso ou Visualizado"));
    TLayoutDocumento layout = TLayoutDocumento::Ler(motor.LayoutRel().Relatorio);
    // A rendered PDF carries the mark label in white, as label layouts do.
    motor.TipoMarca = 3;
    const bool contarPaginas = TF_Imprime_Rel_Gerado::ExibirTotalPaginas();

    QStringList linhas = reltopdf_Linhas(motor.LayoutRel().Parametros);
    bool todos = false;
    if (ARParams)
        linhas = reltopdf_ComValores(linhas, *ARParams, todos);
    const bool confirmados = motor.Parametros(linhas, todos);
    // The answers go back before the pages are prepared, so they stay in the caller's list even if
    // the rendering then fails. Without confirmation the list is untouched, yet the rendering goes
    // on.
    if (ARParams && confirmados && motor.Tb_ParamUser.Ativo()) {
        for (const TCampo &campo : motor.Tb_ParamUser.Campos())
            reltopdf_DefinirValor(*ARParams, campo.Nome, reltopdf_Texto(motor.Tb_ParamUser.Valor(campo.Nome)));
    }

    QString codigo;
    int refCertidao = 0;
    motor.DefinirCodigoValidacao(layout, codigo, reltopdf_Origem(motor.TB_Dados), refCertidao);
    TAvisosDocumento avisos;
    std::unique_ptr<TRelatorioLayout> relatorio = motor.CriarRelatorio(layout, contarPaginas);
    const TPaginasPreparadas &paginas = relatorio->PrepararPaginas();
    avisos.Mostrar(motor.LayoutRel().Descricao, motor.LayoutRel().Referencial);
    AStream = paginas.PDF();
    if (APaginas)
        *APaginas = paginas.Quantidade();
}

void reltopdf_Gravar(const QByteArray &bytes, const QString &AFileName)
{
    GravarArquivoInteiro(AFileName, bytes);
}

// A PDF as it is; a design rendered over the data copiarDados puts in place.
void reltopdf_Paginas(const QByteArray &BlobF, QByteArray &stream,
                      const std::function<void(TF_Imprime_Rel_Gerado &)> &copiarDados)
{
    // Clearing first means a failed rendering leaves an empty stream, not an older document. BlobF
    // must therefore not be the same array as stream.
    stream.clear();
    if (IsPDFFile(BlobF)) {
        stream = BlobF;
        return;
    }
    if (BlobF.isEmpty())
        return;
    TF_Imprime_Rel_Gerado motor;
    copiarDados(motor);
    TLayoutDocumento layout = TLayoutDocumento::Ler(BlobF);
    // There are no parameter lines here, and true reports them all as answered, the same flag that
    // spares the dialog in the PDF path.
    motor.Parametros(QStringList(), true);
    std::unique_ptr<TRelatorioLayout> relatorio =
        motor.CriarRelatorio(layout, TF_Imprime_Rel_Gerado::ExibirTotalPaginas());
    stream = relatorio->PrepararPaginas().Gravar();
}

} // namespace

void RelToPDF(int AIDRelatorio, TConjuntoDados &ADataSetOrigem, QByteArray &AStream, QStringList *ARParams,
              int *APaginas)
{
    TF_Imprime_Rel_Gerado motor;
    motor.AbrirLayout(AIDRelatorio);
    motor.CopiarMestre(ADataSetOrigem);
    reltopdf_Renderizar(motor, AStream, ARParams, APaginas);
}

void RelToPDF(int AIDRelatorio, TConjuntoDados &ADataSetOrigem, const QString &AFileName, QStringList *ARParams)
{
    // The PDF is completed in memory before the file is touched, so a rendering that fails never
    // reaches the writing step.
    QByteArray pdf;
    RelToPDF(AIDRelatorio, ADataSetOrigem, pdf, ARParams);
    reltopdf_Gravar(pdf, AFileName);
}

void RelToPDF(int AIDRelatorio, const QList<TConjuntoDados *> &ADataSetLista, QByteArray &AStream,
              QStringList *ARParams, int *APaginas)
{
    TF_Imprime_Rel_Gerado motor;
    motor.AbrirLayout(AIDRelatorio);
    motor.CopiarLista(ADataSetLista, false, 0, 2);
    reltopdf_Renderizar(motor, AStream, ARParams, APaginas);
}

void RelToPDF(int AIDRelatorio, const QList<TConjuntoDados *> &ADataSetLista, const QString &AFileName,
              QStringList *ARParams)
{
    QByteArray pdf;
    RelToPDF(AIDRelatorio, ADataSetLista, pdf, ARParams);
    reltopdf_Gravar(pdf, AFileName);
}

void RelToStream(const QByteArray &BlobF, TConjuntoDados &dtsOrigem, QByteArray &stream)
{
    // The lambda runs inside this call, and just for a design: a stored PDF or an empty blob
    // returns before the data set is copied.
    reltopdf_Paginas(BlobF, stream, [&](TF_Imprime_Rel_Gerado &motor) { motor.CopiarMestre(dtsOrigem); });
}

void RelToStream(const QByteArray &BlobF, const QList<TConjuntoDados *> &listaDataSet, QByteArray &stream)
{
    reltopdf_Paginas(BlobF, stream,
                     [&](TF_Imprime_Rel_Gerado &motor) { motor.CopiarLista(listaDataSet, false, 0, 2); });
}

bool StreamToRel(const QByteArray &AMemStream, const QString &ATitulo, bool APreview)
{
    // This test comes before APreview is looked at, so a PDF opens in the viewer even when
    // printing was asked for, and ATitulo is not used for it.
    if (IsPDFFile(AMemStream))
        return JanelasImpressao()->VisualizarPDF(AMemStream);
    TPaginasPreparadas paginas = TPaginasPreparadas::Ler(AMemStream);
    paginas.Titulo = ATitulo;
    if (APreview)
        return JanelasImpressao()->Visualizar(paginas);
    return JanelasImpressao()->Imprimir(paginas, -1, 1);
}

bool IsPDFFile(QIODevice &AArquivo)
{
    // A device that cannot seek, such as a sequential one, is reported as not being a PDF. The
    // peek below does not move the position.
    if (!AArquivo.seek(0))
        return false;
    const QByteArray inicio = AArquivo.peek(4);
    return IsPDFFile(inicio);
}

bool IsPDFFile(const QByteArray &AArquivo)
{
    // Content shorter than four bytes cannot match, and neither can a PDF with other bytes before
    // the mark.
    return AArquivo.left(4).toUpper() == "%PDF";
}

TRelatorioComposto CriarRelatorio(const QString &ATitulo)
{
    auto relatorio = std::make_unique<TPaginasPreparadas>();
    relatorio->Titulo = ATitulo;
    return relatorio;
}

bool AddPageRel(TPaginasPreparadas &ARel, const QByteArray &ABlob)
{
    if (ABlob.isEmpty())
        return false;
    // The whole blob is read before ARel changes, so an exception here leaves the joined report
    // intact; DataSetToRel relies on this to skip a bad row.
    const TPaginasPreparadas paginas = TPaginasPreparadas::Ler(ABlob);
    // The page set-up and scale come from the first document added. Later ones keep their own
    // drawings but are shown under that set-up, whatever their paper.
    if (ARel.Quantidade() == 0) {
        ARel.Pagina = paginas.Pagina;
        ARel.PixelsPorMm = paginas.PixelsPorMm;
    }
    for (int i = 0; i < paginas.Quantidade(); ++i)
        ARel.Adicionar(paginas.Figura(i), paginas.TextosDasPaginas().value(i));
    return true;
}

bool PreviewRelatorio(TRelatorioComposto ARel)
{
    if (!ARel || ARel->Quantidade() == 0)
        return false;
    return JanelasImpressao()->Visualizar(*ARel);
}

bool DataSetToRel(TConjuntoDados &ADataSet, const QString &ACampoRel, const QString &ATitulo)
{
    TRelatorioComposto relatorio = CriarRelatorio(ATitulo);
    // The walk does not go back to the first row, so the caller chooses where it starts; it leaves
    // the data set at its end.
    for (; !ADataSet.Fim(); ADataSet.Proximo()) {
        const QVariant valor = ADataSet.Valor(ACampoRel);
        if (valor.isNull())
            continue;
        try {
            // Errors other than EKoltErro are not caught here and end the whole preview.
            AddPageRel(*relatorio, valor.toByteArray());
        } catch (const EKoltErro &) {
            // A row whose pages cannot be read adds nothing; the others
            // still make the preview.
        }
    }
    // If no row gave a page, the report is still empty and the result is false without a window.
    return PreviewRelatorio(std::move(relatorio));
}
