#pragma once

#include "Fabricas.h"
#include "FactoryMyQueryBase.h"

#include <QString>
#include <QStringList>

// The users of the suite (UVE_USUARIOS) and their link to an employee of
// the personnel register (UVE_USUARIO_COMPLEMENTO, HUL_CADASTRO_FUNCIONARIOS).
//
// Every written user row carries its integrity value (CRC) over, in order,
// the code (empty text for 0), NOME, NOME_COMPLETO, SENHA (null counts as
// empty) and INTRUSO; the login checks the same value.
//
// Login names containing "KORVANE" belong to the maker's support staff and
// are never created or changed here. A name grants nothing: powers come
// only from the stored rights.

// The user chosen in the user search; codUsuario is -1 when it was
// cancelled.
struct TInfoUsuario
{
    int codUsuario = -1;
    QString Usuario;
    QString NomeCompleto;
};

// The user search window (the access windows' TF_PesquisaUsuario), for
// windows below them that pick a user; registered by the program.
class IPesquisaUsuario : public IChamada<TInfoUsuario()>
{
};

// One row of UVE_USUARIOS.
class TvoUVE_Usuario
{
public:
    TvoUVE_Usuario() { clear(); }

    // Code 0, empty texts, no password, CRC 0.
    void clear();

    int Codigo_Usuario() const { return FCodigo_Usuario; }
    void SetCodigo_Usuario(int valor) { FCodigo_Usuario = valor; }
    // "N" active, "F" active with a forced password change at the next
    // logon, "S" blocked, "I" inactive, "B"; empty when not set.
    QString Intruso() const { return FIntruso; }
    void SetIntruso(const QString &valor) { FIntruso = valor; }
    // The kept password, as stored (see GerarSenhaArmazenada); empty when
    // the user has none.
    QString Senha() const { return FSenha; }
    void SetSenha(const QString &valor) { FSenha = valor; }
    int CRC() const { return FCRC; }
    void SetCRC(int valor) { FCRC = valor; }
    // The first 40 characters.
    QString Nome_Completo() const { return FNome_Completo; }
    void SetNome_Completo(const QString &valor);
    // Upper case, then the first 15 characters.
    QString Nome() const { return FNome; }
    void SetNome(const QString &valor);

private:
    int FCodigo_Usuario = 0;
    QString FIntruso;
    QString FSenha;
    int FCRC = 0;
    QString FNome_Completo;
    QString FNome;
};

// Longest login name and full name that UVE_USUARIOS holds.
inline constexpr int MaximoNomeUsuario = 15;
inline constexpr int MaximoNomeCompletoUsuario = 40;

// ---- Failures, each with its message

class EFactoryUsuarioPropertyIsEmpty : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryUsuarioPropertyInvalidValue : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryUsuarioAddUsuario : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryUsuarioFindUsuarioByCodigo : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryUsuarioGetUsuario : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryUsuarioSetCRC : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryUsuarioSetPassword : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryUsuarioCheckPassword : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class TFactoryUsuario : public TFactoryMyQueryBase
{
public:
    TFactoryUsuario() = default;

    // Inserts the user (the code comes from the database), with no
    // password, then writes its integrity value; the new code is put in
    // the object. A reserved or taken name, or a failed insert, raises
    // EFactoryUsuarioAddUsuario; an invalid object raises ValidateVo's
    // failures, and a name holding "/", "\\" or a control character
    // EFactoryUsuarioPropertyInvalidValue.
    void AddUsuario(TvoUVE_Usuario &vo);
    // Rewrites name, full name and state of the user of that code and its
    // integrity value; the password stays. A support user, or a new name
    // of one, raises EFactoryUsuarioAddUsuario; a changed name holding "/",
    // "\\" or a control character, EFactoryUsuarioPropertyInvalidValue (a
    // kept name is not checked again).
    void UpdateUsuario(int codigo, const TvoUVE_Usuario &vo);

    // Clears the object and fills it from the row of that code; code 0 or
    // no row leave it clear.
    void FindUsuarioByCodigo(int codigo, TvoUVE_Usuario &vo);
    // Clears the object and fills it from the row of that login name (any
    // case); errors leave it as far as it was filled.
    void FindUsuarioByNome(const QString &nome, TvoUVE_Usuario &vo);
    // The code of a login name (any case); -1 when there is none.
    int GetCodigoUsuario(const QString &nome);

    // The integrity value of the object's values with a fresh salt.
    int CriarCRC(const TvoUVE_Usuario &vo) const;
    // The object's CRC matches its values.
    bool VerificarCRC(const TvoUVE_Usuario &vo) const;
    // The values the integrity value of a user row covers, in order.
    static QStringList CamposCRC(const TvoUVE_Usuario &vo);
    // Recomputes and writes the integrity value of the user's row, inside
    // the caller's transaction.
    void SetCRC(int codigo);

    // Keeps a new password for the user (salted slow hash) and rewrites
    // the integrity value. An empty password raises ESenhaVazia.
    void SetPassword(int codigo, const QString &senha);
    // The password is the user's. A row whose integrity value fails
    // raises EFactoryUsuarioCheckPassword.
    bool CheckPassword(int codigo, const QString &senha);

    // Raises on an empty Nome or Nome_Completo, or an Intruso other than
    // "B", "F", "I", "N", "S".
    void ValidateVo(const TvoUVE_Usuario &vo) const;
    // True, with the reason in mensagem, when the name may not be given to
    // a new user: it is reserved, taken, or taken by a support user.
    bool validaUsrKorvane(QString &mensagem, const QString &nome);

    // The employee linked to the user: staff number (-1 when none) and
    // document (empty when none).
    int GetChapa(int codigo);
    QString GetDocumento(int codigo);
    // Name and document of an employee of the personnel register; empty
    // when there is none.
    QString GetNome(int chapa);
    QString GetRHDocumento(int chapa);

private:
    void LerUsuario(TvoUVE_Usuario &vo);
    QString LerTextoComplemento(const QString &sql, int chave);
};
