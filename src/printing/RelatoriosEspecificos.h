#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The designed layouts of UVE_RELATORIOS_ESPECIFICOS: what their PARAMETROS
// text says, the captions of their kinds, and the print counters kept in the
// layout row (and in the monitor's reports of UVE_RELATORIOS).
//
// The design itself (RELATORIO) is the layout engine's business: here it is
// only bytes.

// One user parameter: the value of a "UserPar" line, fields separated by
// ";" (or by a zero character when the value holds one). Missing fields
// are empty: size and decimals 0, visible.
struct TUserPar
{
    QString Nome;
    QString Descricao;
    QString NomeVariavel;
    QString Tipo;           // C text, D date, L yes/no, M or N number
    int Tamanho = 0;
    int Decimais = 0;
    QString ValorDefault;
    QString ValorAnterior;  // when not empty, used instead of the default
    bool Visivel = true;    // ninth field "S" or empty
};

TUserPar LerUserPar(const QString &valor);

// What a layout's PARAMETROS text holds (lines name=value).
struct TParametrosLayout
{
    QList<TUserPar> UserPar;   // in their order in the text
    int TipoRel = -1;          // document type of UVE_DOCUMENTOS_TIPO; -1: none
    QString MarcaDagua;        // empty: default placement; "M" + left;top;right;bottom
    QString Tributos;          // tribute codes in single quotes; empty: any
    int Modulo = 0;            // certificate module; 0: any
    int FiltroRel = 0;         // certificate kind (a document type); 0: any
};

TParametrosLayout LerParametrosLayout(const QString &texto);

// The "UserPar..." lines of a PARAMETROS text, in their order.
QStringList LinhasUserPar(const QStringList &linhas);

// A layout row: the columns every database has (the counters and the
// allowed users may be missing on an older one).
struct TRelatorioEspecifico
{
    int Referencial = 0;
    QString Modulo;
    int Tipo = 0;
    QString Descricao;
    QString Aplicacao;
    QByteArray Relatorio;     // the design; empty for a layout never designed
    QString Parametros;
    int Padrao = 0;
};

// Reads the layout on the main connection; throws EKoltErro when there is
// no layout with that id.
TRelatorioEspecifico LerRelatorioEspecifico(int CodigoLayout);

// The caption of a document kind: the fixed table of kinds 0 to 18, and
// "Consulta" for -1; empty for any other kind.
QString TituloTipoRelatorio(int tipo);

// ---- Print counters

// Counts one print of the layout (ULTIMA_IMPRESSAO the server's time,
// NUMERO_IMPRESSAO + 1) on the main connection. On a database older than
// the counters the first try fails: the columns are created
// (CriarCamposContador) and the count runs once more; an error of that
// second try reaches the caller. Returns true.
bool AtualizarContador(int CodigoLayout);
// Adds to UVE_RELATORIOS_ESPECIFICOS each of ULTIMA_IMPRESSAO,
// NUMERO_IMPRESSAO and XML_USUARIOS that is missing. Never throws: false
// when any step failed.
bool CriarCamposContador();

// The same for a report of the monitor (UVE_RELATORIOS, keyed by CODIGO);
// no users column there.
bool AtualizarContadorRel(int CodigoLayout);
bool CriarCamposContadorRel();
