#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QAbstractItemModel;

// Exporting what a grid shows to a file: the grid's texts are taken once
// (TDadosGrade) and written in the format the file's extension asks for.
// Spreadsheet-like text (csv, txt, rtf) is Windows-1252, as the programs that
// read it expect; html, xls and xlsx are XML-based and declare UTF-8.
// A file is written whole or not at all: a failure leaves no partial file
// and an existing file as it was.

// The two kinds of grid of the program. The older list windows offer fewer
// formats and separate csv fields with ","; the newer ones add xlsx and use ";".
enum class TTipoGrade { Antiga, Nova };

enum class TFormatoExportacao { XLS, XLSX, RTF, HTML, TXT, CSV };

// The texts of a grid as the clerk sees them: the titles of the columns
// shown, in their order on the screen, and one list of cell texts per row.
// Where the grid knows them, the values behind the texts (row by row, the
// shape of Linhas) and each column's display format come along, so that a
// spreadsheet keeps numbers and dates typed; a cell without a value (a
// group's caption, a total, a grid that only has texts) is written as its
// text.
struct TDadosGrade
{
    QStringList Titulos;
    QList<QStringList> Linhas;
    QList<QVariantList> Valores;
    QStringList Formatos;
};

// A file that could not be written.
class EExportacaoGrade : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The text a grid or a printed layout shows for a value: nothing for null,
// dates as "dd/MM/yyyy", date-times as "dd/MM/yyyy hh:mm:ss" (the date alone
// at midnight), Booleans "Sim"/"Não", numbers with the Brazilian separators
// ("1.234,50"), everything else as its text. A number follows the field's
// display format when one is given ("#,##0.00": grouped, two decimals;
// "0.###": up to three decimals, no grouping; text around the digits is
// kept, as in "R$ #,##0.00"). Without one a whole number shows its digits and
// a fraction shows two decimals at least and up to 15 significant digits, so
// that 918.2 shows "918,20" and 0.1 + 0.2 shows "0,30".
// Every number shown goes through RoundDec first, to the decimals shown:
// 2.675 with two decimals shows "2,68", never the "2,67" of its binary value.
QString TextoCelula(const QVariant &valor, const QString &formato = QString());
// The display format of an amount shown as the one money formatter writes
// it with the currency (TextoDinheiro), rounded to cents: "R$ 1.234,56".
inline const QString MascaraDinheiro = QStringLiteral("R$ #,##0.00");

// A number's display format read: the text around the digits, the decimals
// shown at least and at most, and whether thousands are grouped. Empty when
// the format has no digit placeholder ("#" or "0").
struct TFormatoNumero
{
    QString Antes;
    QString Depois;
    int MinimoDecimais = 0;
    int MaximoDecimais = 0;
    bool Agrupar = false;
};
std::optional<TFormatoNumero> LerFormatoNumero(const QString &formato);

// The number a cell shows, as a number: rounded by RoundDec to the decimals
// its display format shows (without one, to 15 significant digits).
double NumeroExibido(double numero, const QString &formato = QString());

// The display format of a column: the field's FormatoExibicao when the model
// is a data set, else none.
QString FormatoExibicaoColuna(const QAbstractItemModel &modelo, int coluna);

// Every row of the model, the given columns in that order (all columns when
// the list is empty); titles from the horizontal header, texts by
// TextoCelula of the display value and the column's display format.
TDadosGrade DadosDoModelo(const QAbstractItemModel &modelo, const QList<int> &colunas = {});

// ---- The save dialog of an export

// Extensions offered, in the order of the dialog's filter: "xls", "rtf",
// "html", "txt", "csv" for the older grid; "xlsx" after "xls" for the newer.
QStringList ExtensoesExportacao(TTipoGrade tipo);
// The dialog's filter in the program's form ("Arquivos do Excel|*.xls|...").
QString FiltroExportacao(TTipoGrade tipo);
// The same filter as Qt's file dialogs take it ("Arquivos do Excel (*.xls);;...").
QStringList FiltrosDialogoExportacao(TTipoGrade tipo);
// Position of the proposed extension ("XLS", "html", ...) in the filter;
// 0 when it is not offered.
int IndiceFiltroExportacao(TTipoGrade tipo, const QString &extensao);

// ---- Writing

// The format of a file by its extension, ignoring case; an extension that is
// not offered for that kind of grid gives HTML.
TFormatoExportacao FormatoPorExtensao(const QString &arquivo, TTipoGrade tipo);

// The bytes of each format. CSV: a title line and one line per row, the
// fields separated by separador and quoted when they hold the separator, a
// quote or a line break. TXT: the fields separated by tabs, a blank at the end
// of each line. RTF: a document whose lines are the tab-separated fields.
// HTML: a table with a title row. XLS: a spreadsheet in the XML form that
// spreadsheet programs open as .xls, every cell text, titles in bold.
QByteArray ConteudoCSV(const TDadosGrade &dados, QChar separador);
QByteArray ConteudoTXT(const TDadosGrade &dados);
QByteArray ConteudoRTF(const TDadosGrade &dados);
QByteArray ConteudoHTML(const TDadosGrade &dados, const QString &titulo = QString());
QByteArray ConteudoXLS(const TDadosGrade &dados);

// Writes the grid's texts in the format of the file's extension (csv with ","
// for the older grid and ";" for the newer). Throws EExportacaoGrade when the
// file cannot be written; nothing is written then.
void ExportarDadosGrade(const TDadosGrade &dados, const QString &arquivo, TTipoGrade tipo);

// Writes bytes whole or not at all. Throws EExportacaoGrade.
void GravarArquivoExportado(const QString &arquivo, const QByteArray &conteudo);
