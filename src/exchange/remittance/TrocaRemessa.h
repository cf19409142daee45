#pragma once

#include "LayoutsRemessa.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TMotorRemessa;

// Copies of layouts and steps, and the exchange file (".lar") that moves a
// layout between installations: Windows-1252 text, CR LF, records of 340
// characters with the record type in position 1 and the sequence (10
// digits) in 331-340. "1" the layout, "2" a step or parameter (by code and
// step), "3" the payroll modules' summary, "9" the trailer with the step
// count. Fields are left-aligned and blank-filled, numbers 10 digits with
// leading zeros.

// An import: the errors listed ("sequence  message" lines of the log), the
// log written, and the layout stored when there was none.
struct TResultadoImportacaoRemessa
{
    QStringList Erros;           // the log's error lines
    QString ArquivoLog;
    int Layout = 0;              // the new layout's number; 0: nothing stored
    bool Importado() const { return Layout > 0; }
};

// The exchange file's records of a layout, each 340 characters, in order.
QStringList RegistrosTrocaRemessa(int layout);
// The log's name for a chosen file: its last three characters become "Log".
QString ArquivoLogTrocaRemessa(const QString &arquivo);
// A field of the import check: only digits and at most one "-" (empty
// passes).
bool DigitosTrocaRemessa(const QString &texto);

// The audit lines are written with the layout window's caption and manage
// key.
class TTrocaRemessa
{
public:
    // The largest exchange file read (LerArquivoExterno).
    static constexpr qint64 TamanhoMaximoArquivo = qint64(4) * 1024 * 1024;

    TTrocaRemessa(QString legenda, QString chaveGerencia);

    // Writes the layout's exchange file; audits.
    void Exportar(int layout, const QString &arquivo) const;
    // Reads the file through LerArquivoExterno (a plain file within
    // TamanhoMaximoArquivo; lines cut at CR LF, LF or CR), checks every
    // record (the layout record and the trailer must be there), then the
    // layout and each step as the editor checks them (each step compiled),
    // and only with no error stores the layout under a new number with its
    // items under new REFERENCIAL, in one unit of work. The log is written
    // whenever the records were checked. A file that cannot be read, an
    // empty file and a record type that is not a digit are refused
    // (EKoltErro); a database failure undoes the whole import and goes on.
    TResultadoImportacaoRemessa Importar(const QString &arquivo) const;

    // A copy of the layout named "<name> (Cópia)", every item under a new
    // REFERENCIAL, the sequence (NSA) not copied; one unit of work. Returns
    // the new number.
    int CopiarLayout(int layout) const;
    // A copy of the step in its line, numbered the line's largest step + 5;
    // a parameter's copy keeps its size and takes the name given (the
    // window's "Nova Variável"). One unit of work; returns the copy.
    TItemRemessa CopiarItem(const TItemRemessa &item, const QString &variavel = QString()) const;

private:
    void Auditar(const QString &acao) const;

    QString FLegenda;
    QString FChave;
};
