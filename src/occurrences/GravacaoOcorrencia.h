#pragma once

#include "ProcessoOcorrencia.h"

#include <QDateTime>
#include <QString>

// What the clerk filled in the process dialog for one occurrence.
struct TDadosOcorrencia
{
    int IdTpOcorrencia = 0;
    int IdOcorrencia = 0;      // 0 when none was chosen
    QString Numero;
    QString Ano;
    QDateTime Data;
    QString Historico;
    TAnexosOcorrencia Anexos;  // files added in the dialog
};

// Why the year of a process, as the clerk typed it, is not a year: it must
// be four digits, from 1900 to the year after anoAtual (a process may be
// opened at the turn of the year). Empty when it is one, and when nothing
// was typed: whether the year is required is the dialog's rule.
QString RecusaAnoProcesso(const QString &ano, int anoAtual);

// The principal id of an occurrence given its key.
int PegarIdPrincipal(int referencial);

// Writes the dialog's occurrence for an origin: a new manual row (Novo), or
// the stored row refOcorrencia changed. A system occurrence edited by a
// holder of the module's "_GERE_ALOCO" key is corrected by replacement: the
// stored row is superseded (ATIVO 2) and a manual row sharing its principal
// id is written, both in one transaction, so a refused insert leaves the
// stored row as it was. Every audit line starts with AuditoriaForm. False
// when the protocol check refused the row; a year that is not one
// (RecusaAnoProcesso, against the server's year) is refused with ERecusa
// before anything is written. NovaChave, when given, receives
// the key of a new row.
bool GravarOcorrencia(int RefOrigem, int refOcorrencia, const QString &tipo, const QString &AuditoriaForm, bool Novo,
                      const TDadosOcorrencia &dados, int *NovaChave = nullptr);

// Stores the attached files against an occurrence key.
void SalvaDoc(int referencial, const TAnexosOcorrencia &anexos, const QString &AuditoriaForm);

// Adds an occurrence to a type on the spot; the key comes from
// ZEQ_OCORRENCIA_GN, first moved past the highest key in use so that it
// never hands out a key already taken. Throws EKoltErro with
// "Não é permitido a inserção de ocorrências em branco." for a blank text.
int InsereOcorrenciaBanco(const QString &descricao, int idTpOcorrencia, int status);
