#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The call of the suite's outside report generator (the program "vorovar"),
// which the program starts and shows inside one of its windows.
//
// The generator reads thirteen values, numbered as it numbers them:
//    1  "EMBARCADO"
//    2  the check value
//    3  the handle of the host window, in decimal
//    4  the database server (and port)
//    5  the database
//    6  the module code
//    7  the program's version
//    8  the login-session id
//    9  1 when the user may manage reports in the generator, else 0
//   10  the competence year
//   11  3 (a constant the generator gives its own meaning)
//   12  the report to open, 0 for none
//   13  "FIREBIRD" or "POSTGRESQL"
// Values 4 to 13 form the argument text: each enclosed in double quotes and
// joined by single blanks.
//
// The session id is a logon token and the check value proves the call: on a
// command line any local user could read both. So the command line carries
// values 1, 3, 4 to 7 and 9 to 13, in this order, one argument each; values
// 8 and 2 go through the child's standard input, one line each, in this
// order. The check value is an HMAC-SHA256 (in hexadecimal) over the
// argument text (value 8 included) under the workstation's secrets key, so
// that no value of the command line can be changed without the generator
// noticing.

// The values of a call. 1, 2 and 11 are fixed or computed.
struct TChamadaGerador
{
    qint64 HandleHost = 0;       // 3
    QString Servidor;            // 4
    QString Banco;               // 5
    QString Modulo;              // 6
    QString Versao;              // 7
    int IdSessao = -1;           // 8
    bool Gerencia = false;       // 9
    QString AnoCompetencia;      // 10
    int IdRelatorio = 0;         // 12 (0 or less: none)
    QString NomeServidor = QStringLiteral("Firebird");   // 13: "Firebird" or "PostgreSQL", in upper case
};

inline const QString GeradorEmbarcado = QStringLiteral("EMBARCADO");
inline constexpr int GeradorValor11 = 3;

// A call the generator refuses: a command line of another shape, or a check
// value that does not match.
class EChamadaGeradorInvalida : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// A value enclosed in double quotes; a double quote inside is doubled, so
// that two different lists of values never give the same text.
QString EntreAspasGerador(const QString &valor);
// Values 4 to 13, as texts.
QStringList ValoresArgumentosGerador(const TChamadaGerador &chamada);
// The argument text: values 4 to 13 quoted and joined by single blanks.
QString TextoArgumentosGerador(const TChamadaGerador &chamada);
// The arguments of the process: values 1, 3, 4 to 7 and 9 to 13 (each one
// argument, unquoted: the process starts without a shell).
QStringList ArgumentosProcessoGerador(const TChamadaGerador &chamada);
// The check value of an argument text: HMAC-SHA256 of its UTF-8 bytes under
// the key, in lower-case hexadecimal.
QByteArray ValorConferenciaGerador(const QString &textoArgumentos, const QByteArray &chave);
// What the child reads from its standard input: the session id and the
// check value, each on a line of its own.
QByteArray EntradaPadraoGerador(const TChamadaGerador &chamada, const QByteArray &chave);

// The generator's side: the call from its arguments (without the program's
// own name) and its standard input. Throws EChamadaGeradorInvalida when the
// arguments have not the shape above or the check value does not match.
TChamadaGerador LerChamadaGerador(const QStringList &argumentos, const QByteArray &entrada,
                                  const QByteArray &chave);

// ---- Where the values come from

// Values 4 and 5: the connection's server and database
// (ServidorEBancoDaConexao, with the program's configured port).
// Value 10: the first four characters of the competence, or the server
// date's year when the competence is empty.
QString AnoCompetenciaGerador(const QString &competencia, const QDate &dataServidor);

// A call over the main connection, the session record (Info), the login
// session and the configured port (BancoSQL.Porta); the competence year
// asks the server's date when the competence is empty.
TChamadaGerador ChamadaGeradorPrograma(qint64 handleHost, bool gerencia, int idRelatorio);

// ---- Whether the generator can be used here

inline const QString MensagemVersaoGerador = QStringLiteral(
    "Para utilizar essa funcionalidade é necessária a versão 9.74 ou superior do módulo UVE.");
inline const QString MensagemExecutavelGerador =
    QStringLiteral("Executável de gerenciamento de relatórios não disponível.");

// The administration module is older than the generator needs.
class EVersaoGerador : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The generator's executable is not where the program looks for it.
class EExecutavelGerador : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Throws EVersaoGerador (MensagemVersaoGerador) unless the administration
// module (UVEZ) is recorded at version 9.74 or later.
void ExigirVersaoGerador();
// The generator's executable in the program's folder: "vorovar" on Linux,
// "vorovar.exe" on Windows.
QString ExecutavelGerador(const QString &pastaPrograma);
// Throws EExecutavelGerador (MensagemExecutavelGerador) when the file does
// not exist.
void ExigirExecutavelGerador(const QString &caminho);
// Value 9: the user holds the generator's managing key (UVE_GERADOR_REL)
// in the administration module.
bool GerenciaGerador(const QString &usuario);
