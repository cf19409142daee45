#pragma once

#include "FactoryMyQueryBase.h"

#include <QString>

// The user groups of the suite (UVE_GRUPO_USUARIOS). Memberships and the
// groups' rights strings are kept by the access manager.

// One row of UVE_GRUPO_USUARIOS.
class TvoUVE_Grupo_Usuarios
{
public:
    TvoUVE_Grupo_Usuarios() { clear(); }

    // Code 0 and empty texts.
    void clear();

    int Codigo_Grupo() const { return FCodigo_Grupo; }
    void SetCodigo_Grupo(int valor) { FCodigo_Grupo = valor; }
    // Upper case, then the first 15 characters.
    QString Nome_Grupo() const { return FNome_Grupo; }
    void SetNome_Grupo(const QString &valor);
    // Upper case, then the first 45 characters.
    QString Descricao() const { return FDescricao; }
    void SetDescricao(const QString &valor);

private:
    int FCodigo_Grupo = 0;
    QString FNome_Grupo;
    QString FDescricao;
};

inline constexpr int MaximoNomeGrupo = 15;
inline constexpr int MaximoDescricaoGrupo = 45;

// ---- Failures, each with its message

class EFactoryGrupoUsuarioPropertyIsEmpty : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryGrupoUsuarioAddGrupo : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryGrupoUsuarioFindByCodigo : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EFactoryGrupoUsuarioUpdateGrupo : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class TFactoryGrupoUsuario : public TFactoryMyQueryBase
{
public:
    TFactoryGrupoUsuario() = default;

    // Inserts the group; the database gives it its code.
    void AddGrupo(TvoUVE_Grupo_Usuarios &vo);
    // Rewrites name and description of the group of that code.
    void UpdateGrupo(int codigo, TvoUVE_Grupo_Usuarios &vo);
    // Clears the object and fills it from the row of that code, when there
    // is one.
    void FindByCodigo(int codigo, TvoUVE_Grupo_Usuarios &vo);
    // Raises on an empty name or description, then passes both through
    // their setters again (upper case, cut).
    void ValidateVO(TvoUVE_Grupo_Usuarios &vo) const;
};
