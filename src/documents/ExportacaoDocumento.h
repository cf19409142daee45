#pragma once

#include "MesclagemDocumento.h"
#include "PaginasPreparadas.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TConjuntoDados;
class TValoresExibidos;

// Printing and export of the generator's merged documents.

enum class TFormatoDocumento { HTML, RTF, Texto };
// ".htm", ".rtf", ".txt".
QString ExtensaoExportacao(TFormatoDocumento formato);

// How the files of a run are told apart: a counter from 1, or each
// record's key value.
enum class TSufixoExportacao { Contador, Referencial };

// Above this many records an export of all of them asks first.
constexpr int RegistrosSemConfirmacao = 1000;
extern const QString PerguntaExportacaoDemorada;
bool ExportacaoPedeConfirmacao(int registros, bool individual);

// The file of one document: the chosen name, " - " and the suffix unless
// the export is of the current record alone, and the extension, reduced to
// a safe base name inside the chosen folder.
QString ArquivoExportacao(const QString &pasta, const QString &nome, const QString &sufixo,
                          TFormatoDocumento formato);

// Writes one merged RTF document whole, in the format: RTF as it stands,
// HTML and text read from it.
void GravarDocumentoExportado(const QString &rtf, const QString &caminho, TFormatoDocumento formato);

// The documents' pages, one after the other, for the preview, the printer
// and PDF.
TPaginasPreparadas PaginasDosDocumentos(const QStringList &documentos, const QString &titulo = QString());

// The print data set's records as a merge source: "[[COLUMN]]" the text of
// the column in the current row (of its "V_" lookup column when the data
// set has one), "[[AvaliarCampo(COLUMN)]]" its displayed
// value for the table.
class TRegistroConjunto : public IRegistroMesclagem
{
public:
    TRegistroConjunto(TConjuntoDados &dados, TValoresExibidos &valores, const QString &tabela);
    QString TextoColuna(const QString &coluna) override;
    QString ValorExibido(const QString &coluna) override;

private:
    TConjuntoDados &FDados;
    TValoresExibidos &FValores;
    QString FTabela;
};

// The export of a prepared template (passes 1 and 2 done): the current row
// alone when individual, else every row of the data set from the first,
// each document named after its row. The files written, in order.
struct TPedidoExportacao
{
    QString Pasta;
    QString Nome;
    TFormatoDocumento Formato = TFormatoDocumento::RTF;
    TSufixoExportacao Sufixo = TSufixoExportacao::Contador;
    QString CampoChave;
    bool Individual = false;
};
QStringList ExportarDocumentos(const QString &preparado, TMesclagemDocumento &mesclagem, TConjuntoDados &dados,
                               TValoresExibidos &valores, const QString &tabela, const TPedidoExportacao &pedido);
// Printing's documents: every row (or the current one alone), each row's
// page-break parts, the repeated output added once.
QStringList DocumentosParaImpressao(const QString &preparado, TMesclagemDocumento &mesclagem, TConjuntoDados &dados,
                                    TValoresExibidos &valores, const QString &tabela, bool individual);
