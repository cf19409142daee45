#include "PlanilhaXLSX.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const char *const xlsx_NomePlanilha = "Planilha1";
// The longest text a cell holds.
constexpr qsizetype xlsx_MaximoTexto = 32767;
const char *const xlsx_FormatoData = "dd/mm/yyyy";
const char *const xlsx_FormatoDataHora = "dd/mm/yyyy hh:mm:ss";

// Text without the control characters XML 1.0 cannot hold, cut to what a
// cell holds.
QString xlsx_TextoValido(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() >= 0xFFFE)
            continue;
        resultado.append(c);
    }
    if (resultado.size() > xlsx_MaximoTexto) {
        resultado.truncate(xlsx_MaximoTexto);
        if (resultado.back().isHighSurrogate())
            resultado.chop(1);
    }
    return resultado;
}

// Literal text of a number format, in quotes: "R$ " stays "R$ ".
QString xlsx_Literal(const QString &texto)
{
    if (texto.isEmpty())
        return texto;
    QString semAspas = texto;
    semAspas.remove(u'"');
    return u'"' + semAspas + u'"';
}

// The spreadsheet's number format for a display format of the program:
// "#,##0.00" stays as it is, "R$ #,##0.00" keeps its text in quotes.
// Without a display format, whole numbers show as they are and others in
// the spreadsheet's general format. A number shown without decimals
// ("0.###" of a whole number) gets no decimal point, as on the screen.
QByteArray xlsx_FormatoNumero(const QString &formato, bool inteiro, bool semDecimais)
{
    const std::optional<TFormatoNumero> f = LerFormatoNumero(formato);
    if (!f)
        return inteiro ? QByteArrayLiteral("0") : QByteArrayLiteral("General");
    QString numero = f->Agrupar ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (f->MaximoDecimais > 0 && !(semDecimais && f->MinimoDecimais == 0))
        numero += u'.' + QString(f->MinimoDecimais, u'0') + QString(f->MaximoDecimais - f->MinimoDecimais, u'#');
    return (xlsx_Literal(f->Antes) + numero + xlsx_Literal(f->Depois)).toUtf8();
}

bool xlsx_Inteiro(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool xlsx_Numero(const QVariant &valor)
{
    return xlsx_Inteiro(valor) || valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float;
}

// The date-time as the spreadsheet takes it; empty outside the years it
// counts (1900 to 9999).
std::optional<lxw_datetime> xlsx_DataHora(const QDateTime &dataHora)
{
    const QDate data = dataHora.date();
    if (!data.isValid() || data.year() < 1900 || data.year() > 9999)
        return std::nullopt;
    const QTime hora = dataHora.time();
    return lxw_datetime{data.year(), data.month(), data.day(), hora.hour(), hora.minute(),
                        hora.second() + hora.msec() / 1000.0};
}

// One workbook being written into a file of a temporary folder; its formats
// are made once per number format.
class TEscritaPlanilha
{
public:
    TEscritaPlanilha(const QString &arquivo, const TDadosGrade &dados)
        : FDados(dados)
    {
        FPasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
        // Rows are written in order and leave memory as they are written:
        // a grid of a million rows fits (texts are then kept in their cells,
        // not in a shared table).
        lxw_workbook_options opcoes{};
        opcoes.constant_memory = LXW_TRUE;
        opcoes.tmpdir = FPasta.data();
        FPastaTrabalho = workbook_new_opt(QFile::encodeName(arquivo).constData(), &opcoes);
        if (!FPastaTrabalho)
            throw EExportacaoGrade(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(arquivo));
        FPlanilha = workbook_add_worksheet(FPastaTrabalho, xlsx_NomePlanilha);
        FTitulo = workbook_add_format(FPastaTrabalho);
        format_set_bold(FTitulo);
    }
    ~TEscritaPlanilha()
    {
        if (FPastaTrabalho)
            workbook_close(FPastaTrabalho);   // after a failure: frees it; the folder is thrown away
    }
    TEscritaPlanilha(const TEscritaPlanilha &) = delete;
    TEscritaPlanilha &operator=(const TEscritaPlanilha &) = delete;

    void Escrever()
    {
        for (qsizetype c = 0; c < FDados.Titulos.size(); ++c)
            Verificar(worksheet_write_string(FPlanilha, 0, lxw_col_t(c), Utf8(FDados.Titulos.at(c)), FTitulo));
        for (qsizetype l = 0; l < FDados.Linhas.size(); ++l) {
            const QStringList &textos = FDados.Linhas.at(l);
            const QVariantList valores = FDados.Valores.value(l);
            for (qsizetype c = 0; c < textos.size(); ++c)
                Celula(lxw_row_t(l + 1), lxw_col_t(c), textos.at(c), valores.value(c), FDados.Formatos.value(c));
        }
        Larguras();
    }

    void Fechar()
    {
        const lxw_error erro = workbook_close(FPastaTrabalho);
        FPastaTrabalho = nullptr;
        Verificar(erro);
    }

private:
    const char *Utf8(const QString &texto)
    {
        FTexto = xlsx_TextoValido(texto).toUtf8();
        return FTexto.constData();
    }

    static void Verificar(lxw_error erro)
    {
        if (erro != LXW_NO_ERROR)
            throw EExportacaoGrade(QStringLiteral("Não foi possível gravar a planilha: %1.")
                                       .arg(QString::fromUtf8(lxw_strerror(erro))));
    }

    lxw_format *Formato(const QByteArray &numero)
    {
        lxw_format *&formato = FFormatos[numero];
        if (!formato) {
            formato = workbook_add_format(FPastaTrabalho);
            format_set_num_format(formato, numero.constData());
        }
        return formato;
    }

    // A number or a date stays typed; anything else, and a value the grid
    // did not give, is written as the grid's text.
    void Celula(lxw_row_t linha, lxw_col_t coluna, const QString &texto, const QVariant &valor, const QString &formato)
    {
        if (texto.isEmpty() && (valor.isNull() || !valor.isValid()))
            return;
        const TCelulaPlanilha celula = CelulaPlanilha(valor, formato);
        if (celula.Tipo == TCelulaPlanilha::TTipo::Numero) {
            Verificar(worksheet_write_number(FPlanilha, linha, coluna, celula.Numero, Formato(celula.Formato)));
            return;
        }
        if (celula.Tipo == TCelulaPlanilha::TTipo::DataHora) {
            lxw_datetime d = *xlsx_DataHora(celula.DataHora);
            Verificar(worksheet_write_datetime(FPlanilha, linha, coluna, &d, Formato(celula.Formato)));
            return;
        }
        if (!texto.isEmpty())
            Verificar(worksheet_write_string(FPlanilha, linha, coluna, Utf8(texto), nullptr));
    }

    // Width of each column in characters: its longest text and a little room.
    void Larguras()
    {
        QList<int> larguras;
        const auto medir = [&larguras](const QStringList &linha) {
            for (qsizetype c = 0; c < linha.size(); ++c) {
                if (larguras.size() <= c)
                    larguras.append(0);
                larguras[c] = std::max(larguras.at(c), int(linha.at(c).size()));
            }
        };
        medir(FDados.Titulos);
        for (const QStringList &linha : FDados.Linhas)
            medir(linha);
        for (qsizetype c = 0; c < larguras.size(); ++c)
            worksheet_set_column(FPlanilha, lxw_col_t(c), lxw_col_t(c), std::clamp(larguras.at(c) + 2, 8, 255), nullptr);
    }

    const TDadosGrade &FDados;
    QByteArray FPasta;
    QByteArray FTexto;
    lxw_workbook *FPastaTrabalho = nullptr;
    lxw_worksheet *FPlanilha = nullptr;
    lxw_format *FTitulo = nullptr;
    QHash<QByteArray, lxw_format *> FFormatos;
};

} // namespace

TCelulaPlanilha CelulaPlanilha(const QVariant &valor, const QString &formato)
{
    TCelulaPlanilha celula;
    if (valor.isNull() || !valor.isValid())
        return celula;
    if (xlsx_Numero(valor) && std::isfinite(valor.toDouble())) {
        celula.Tipo = TCelulaPlanilha::TTipo::Numero;
        celula.Numero = NumeroExibido(valor.toDouble(), formato);
        celula.Formato = xlsx_FormatoNumero(formato, xlsx_Inteiro(valor), celula.Numero == std::trunc(celula.Numero));
        return celula;
    }
    if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime) {
        const bool soData = valor.typeId() == QMetaType::QDate;
        const QDateTime dataHora = soData ? valor.toDate().startOfDay() : valor.toDateTime();
        if (xlsx_DataHora(dataHora)) {
            celula.Tipo = TCelulaPlanilha::TTipo::DataHora;
            celula.DataHora = dataHora;
            celula.Formato = soData ? xlsx_FormatoData : xlsx_FormatoDataHora;
        }
    }
    return celula;
}

QByteArray ConteudoXLSX(const TDadosGrade &dados)
{
    if (dados.Linhas.size() > MaximoRegistrosXLSX)
        throw EExportacaoGrade(QStringLiteral("A planilha comporta no máximo %1 registros; a grade tem %2.")
                                   .arg(MaximoRegistrosXLSX)
                                   .arg(dados.Linhas.size()));
    if (dados.Titulos.size() > LXW_COL_MAX)
        throw EExportacaoGrade(QStringLiteral("A planilha comporta no máximo %1 colunas; a grade tem %2.")
                                   .arg(LXW_COL_MAX)
                                   .arg(dados.Titulos.size()));
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw EExportacaoGrade(QStringLiteral("Não foi possível criar a pasta temporária da planilha: %1.")
                                   .arg(pasta.errorString()));
    const QString arquivo = pasta.filePath(QStringLiteral("planilha.xlsx"));
    {
        TEscritaPlanilha escrita(arquivo, dados);
        escrita.Escrever();
        escrita.Fechar();
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EExportacaoGrade(QStringLiteral("Não foi possível ler a planilha gravada: %1.").arg(f.errorString()));
    return f.readAll();
}

void ExpXLSX(const QAbstractItemModel &DataSet, const QString &Arq)
{
    GravarArquivoExportado(Arq, ConteudoXLSX(DadosDoModelo(DataSet)));
}
