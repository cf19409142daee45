#pragma once

#include "Q_Padrao.h"
#include "SentencasSQL.h"

#include <QList>
#include <QString>
#include <QStringList>

class TConjuntoDados;

// The rules of the query monitor: which stored statements a user sees, how
// a statement's result is run and laid out by its column settings, the
// chart of one label column against one value column, and the export of
// the result as a data file.

// The statements of the module that the user sees: restricted to him, of
// general use (USUARIO 0), or listing him among the allowed users; ordered
// by description.
QList<TSentencaSQL> SentencasDoUsuario(const QString &conexao, const QString &modulo, int codigoUsuario);

// At least one "X" and one "Y" settings row.
bool TemGrafico(const QList<TConfigCampo> &campos);
// The captions of the settings rows of a chart role ("X" or "Y"), sorted.
QStringList CamposDoGrafico(const QList<TConfigCampo> &campos, const QString &papel);

// ---- The result

// Puts the statement's text into the data set and binds its markers (the
// competences, the supplementary number and the user). The caller asks the
// clerk for the parameters still without value (ParametrosSemValor).
void PrepararConsultaMonitor(TConjuntoDados &resultado, const QString &conexao, const TSentencaSQL &sentenca);
// Runs it (parameters still without value are null) and loads the rows: one
// field per result column; a column with a settings row gets its caption
// and its mask (also as display format for integer and float columns) and
// is shown when the row is of general use or the user's; other columns are
// hidden. Shown columns come first, in the settings' order. Throws
// EBancoDados / ESQLNaoPermitido when the statement fails or is refused.
void AbrirResultadoMonitor(TConjuntoDados &resultado, const QList<TConfigCampo> &campos, int codigoUsuario);
// The preview line: the last shown column whose PREVIEW is above 0, and its
// indent; an empty name when none.
QPair<QString, int> CampoPreview(const QList<TConfigCampo> &campos, int codigoUsuario);

// ---- The chart

struct TFatiaGrafico
{
    QString Rotulo;
    double Valor = 0;
};
// One slice per result row: the label column's text and the value
// column's value.
QList<TFatiaGrafico> DadosGrafico(const TConjuntoDados &resultado, const QString &campoX, const QString &campoY);
// The pie's slices: those under 5 percent of the total joined into one
// slice "Outros" at the end (only when there are any).
QList<TFatiaGrafico> FatiasPizza(const QList<TFatiaGrafico> &dados);

// ---- Export of the result as a data file (CSV or XLSX)

// A caption as a field name: accents removed, cut to 15 characters, every
// character other than an ASCII letter, digit or "_" replaced by "_".
QString NomeCampoExportacao(const QString &caption);
// The CSV format is offered only when no column is exact-decimal, memo or
// binary (as data-file formats could not hold them in text).
bool TextoPermitido(const QList<TColunaResultado> &colunas);
// Writes every row of the result, one column per field that can be written
// (binary columns are left out), named by its caption (or its own name)
// through NomeCampoExportacao. The format follows the extension: "csv"
// (";"-separated) or "xlsx". Throws EExportacaoGrade when the file cannot
// be written.
void ExportarResultado(const TConjuntoDados &resultado, const QList<TConfigCampo> &campos, const QString &arquivo);

// ---- The list report

// "Relatório de Pesquisas": the statements of the list with their
// application, description and key column, under the module's code.
class TQReport1_Monitor_Consulta : public TQ_Padrao
{
public:
    TQReport1_Monitor_Consulta(QString modulo, QList<TSentencaSQL> sentencas);

protected:
    void PrimeiroRegistro() override { FAtual = 0; }
    bool FimDosRegistros() const override { return FAtual >= FSentencas.size(); }
    void ProximoRegistro() override { ++FAtual; }
    double AlturaTitulosColunas() const override { return 12; }
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaDetalhe() const override { return 5; }
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;

private:
    QString FModulo;
    QList<TSentencaSQL> FSentencas;
    int FAtual = 0;
};
