#pragma once

#include "Excecoes.h"

#include <QString>
#include <QStringList>

class TConjuntoDados;

// The values that protect the access-control data of the shared database:
//
// - row integrity values (GerarCRC/ChecarCRC): a salted number stored in
//   the CRC column of the rows of users, rights strings and group
//   memberships, which every module of the suite computes the same way, so
//   that a row edited outside the programs is noticed. They are a format of
//   the suite, not a security measure: anyone who reads this file can
//   compute them;
// - passwords of the program's users, kept as salted PBKDF2-HMAC-SHA256
//   hashes; the suite's older numeric hash (Criptografar) is still checked
//   so that the login can replace it at the next successful logon;
// - secrets of outside services that the program must send again (mail,
//   proxy, certificate passwords), encrypted with AES-256-GCM under a key
//   kept in a local file of the workstation, never in the database.
//
// Characters of the row values and of the old hash count as their bytes in
// Windows-1252, the database character set; upper and lower case differ.

// ---- Row integrity values

// The integrity value of a row: the values in the table's fixed order (the
// first one has weight 0 and never changes the result). Dig is the salt; a
// value outside the salt range (writers pass 0) asks for a random one.
int GerarCRC(const QStringList &pCampos, int Dig = 0);
// The same over the current row of a data set: its fields in order, as
// text, leaving out the field named CRC (any case) and every field that is
// not text, integer, Boolean, floating point, date, time or date and time
// (binary blobs come as bytes and are left out). A null field counts as the
// empty text. Our data sets do not tell CHAR from VARCHAR, nor a numeric
// column from a floating one: a query over a protected row selects its
// covered columns and CRC, nothing else.
int GerarCRC(const TConjuntoDados &Tabela, int Dig = 0);
// The stored value matches the values, with the salt taken back from it.
bool ChecarCRC(const QStringList &pCampos, int CRC);
bool ChecarCRC(const TConjuntoDados &Tabela, int CRC);

// ---- The suite's old numeric password hash

// Salted numeric hash of a text; Dig as in GerarCRC.
int Criptografar(const QString &Texto, int Dig = 0);
// The text hashes to the stored value with the salt taken back from it.
bool ChecarCriptografia(const QString &Texto, int CRC);

// ---- Passwords of the program's users

// Refusal of an empty password.
class ESenhaVazia : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Throws ESenhaVazia when the password is empty or only blanks. The
// dialogs that set a password and the login call it before anything else.
void ExigirSenhaPreenchida(const QString &senha);

// How many PBKDF2 rounds a new password hash takes.
inline constexpr int IteracoesSenha = 210000;

// The form of a password kept in UVE_USUARIOS.SENHA:
// "pbkdf2-sha256$<rounds>$<salt in Base64>$<hash in Base64>", with a fresh
// random salt. Throws ESenhaVazia for an empty password.
QString GerarSenhaArmazenada(const QString &senha);
// The kept value is of the suite's old numeric form (a plain integer),
// which the login replaces by GerarSenhaArmazenada after a good logon.
bool SenhaFormatoAntigo(const QString &armazenada);
// The password matches the kept value, of either form (compared in
// constant time for the new form). An empty password, an empty kept value
// and a value of no known form never match.
bool ChecarSenhaArmazenada(const QString &senha, const QString &armazenada);

// ---- Secrets of outside services

// A secret that cannot be kept: no key file can be made or read, or a
// stored secret does not decrypt with this workstation's key.
class ESegredo : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The key file: $KOLT_CHAVE_SEGREDOS when set, otherwise "chave-segredos"
// in the program's configuration folder. Made on first use with a random
// key, readable and writable only by its owner. A key file that is not the
// user's own, or on which the group or others have rights, is refused with
// ESegredo naming the file and the cause (ProblemaArquivoChave).
QString ArquivoChaveSegredos();

// The secret encrypted with AES-256-GCM under the workstation's key, as
// text: "aesgcm1:" + Base64 of nonce, ciphertext and tag. Empty gives
// empty. Throws ESegredo when the key file cannot be made or read.
QString CriptografarSenha(const QString &ASenha);
// The clear secret. A text without the "aesgcm1:" prefix is of the old
// one-byte-key scrambling that older programs stored, and is decoded as
// such. Empty gives empty. Throws ESegredo when the key cannot be read or
// the text does not decrypt (another workstation's key, or changed).
QString DescriptografarSenha(const QString &AChave);
// The workstation's key itself (32 bytes), read or made as above, for the
// suite's own programs that prove a call to each other with it (the
// outside report generator). Throws ESegredo as above.
QByteArray ChaveSegredos();
