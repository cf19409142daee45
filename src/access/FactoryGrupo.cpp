/*
 * Stores and reads user group rows through the query object inherited from the base class. A write
 * checks the value object first, then runs the statement and the audit inside one transaction, and
 * any EKoltErro in that stretch rolls it back and leaves as the method's own failure type. A read
 * fills the object through the same setters a caller uses, so texts in it are upper case and
 * within the column limits wherever they came from.
 */
#include "FactoryGrupo.h"

// ---- Value object

void TvoUVE_Grupo_Usuarios::clear()
{
    FCodigo_Grupo = 0;
    FNome_Grupo.clear();
    FDescricao.clear();
}

void TvoUVE_Grupo_Usuarios::SetNome_Grupo(const QString &valor)
{
    // Cutting comes after toUpper because upper-casing can lengthen a text: 14 letters plus "ß"
    // are 15 characters, become 16 with "SS", and are cut back to 15. The excess is dropped
    // without an error.
    FNome_Grupo = valor.toUpper().left(MaximoNomeGrupo);
}

void TvoUVE_Grupo_Usuarios::SetDescricao(const QString &valor)
{
    FDescricao = valor.toUpper().left(MaximoDescricaoGrupo);
}

// ---- Data access

void TFactoryGrupoUsuario::ValidateVO(TvoUVE_Grupo_Usuarios &vo) const
{
    // Blanks alone count as empty, but trimmed() serves only this test: surrounding spaces stay in
    // the stored text.
    if (vo.Nome_Grupo().trimmed().isEmpty())
        throw EFactoryGrupoUsuarioPropertyIsEmpty(QStringLiteral("'NOME' não pode ficar vazio."));
    if (vo.Descricao().trimmed().isEmpty())
        throw EFactoryGrupoUsuarioPropertyIsEmpty(QStringLiteral("'DESCRICAO' não pode ficar vazio."));
    vo.SetNome_Grupo(vo.Nome_Grupo());
    vo.SetDescricao(vo.Descricao());
}

void TFactoryGrupoUsuario::AddGrupo(TvoUVE_Grupo_Usuarios &vo)
{
    // Runs before StartTransaction, so a validation failure reaches the caller with its own type
    // and there is nothing to roll back.
    ValidateVO(vo);
    StartTransaction();
    try {
        // Code 0: the database's trigger numbers the group.
        quMyQuery.Preparar(QStringLiteral(
            "INSERT INTO UVE_GRUPO_USUARIOS (CODIGO_GRUPO, NOME_GRUPO, DESCRICAO) "
            "VALUES (0, :NOME_GRUPO, :DESCRICAO)"));
        quMyQuery.Vincular(QStringLiteral("NOME_GRUPO"), vo.Nome_Grupo());
        quMyQuery.Vincular(QStringLiteral("DESCRICAO"), vo.Descricao());
        quMyQuery.Executar();
        objAuditoria.Auditar(QStringLiteral("Incluiu o usuario de código [%1]").arg(vo.Codigo_Grupo()));
        Commit();
    } catch (const EKoltErro &) {
        Rollback();
        throw EFactoryGrupoUsuarioAddGrupo(QStringLiteral("Não foi possivel incluir o Grupo"));
    }
}

void TFactoryGrupoUsuario::UpdateGrupo(int codigo, TvoUVE_Grupo_Usuarios &vo)
{
    ValidateVO(vo);
    StartTransaction();
    try {
        quMyQuery.Preparar(QStringLiteral(
            "UPDATE UVE_GRUPO_USUARIOS SET NOME_GRUPO = :NOME_GRUPO, DESCRICAO = :DESCRICAO "
            "WHERE CODIGO_GRUPO = :CODIGO_GRUPO"));
        quMyQuery.Vincular(QStringLiteral("NOME_GRUPO"), vo.Nome_Grupo());
        quMyQuery.Vincular(QStringLiteral("DESCRICAO"), vo.Descricao());
        // The row is chosen by the parameter; the code held in vo is not looked at.
        quMyQuery.Vincular(QStringLiteral("CODIGO_GRUPO"), codigo);
        quMyQuery.ExecutarUmaLinha();
        objAuditoria.Auditar(QStringLiteral("Alterou o Grupo de Usuarios de Código [%1].").arg(codigo));
        Commit();
    } catch (const EKoltErro &) {
        Rollback();
        throw EFactoryGrupoUsuarioUpdateGrupo(QStringLiteral("ERRO ao Atualizar o Grupo de Usuario."));
    }
}

void TFactoryGrupoUsuario::FindByCodigo(int codigo, TvoUVE_Grupo_Usuarios &vo)
{
    vo.clear();
    try {
        quMyQuery.Preparar(QStringLiteral(
            "SELECT CODIGO_GRUPO, NOME_GRUPO, DESCRICAO FROM UVE_GRUPO_USUARIOS WHERE CODIGO_GRUPO = :CODIGO_GRUPO"));
        quMyQuery.Vincular(QStringLiteral("CODIGO_GRUPO"), codigo);
        quMyQuery.Executar();
        // With no row the object stays cleared, so code 0 tells the caller that nothing was found;
        // only a database error raises.
        if (!quMyQuery.Proximo())
            return;
        vo.SetCodigo_Grupo(quMyQuery.Valor(0).toInt());
        vo.SetNome_Grupo(quMyQuery.Valor(1).toString());
        vo.SetDescricao(quMyQuery.Valor(2).toString());
    } catch (const EKoltErro &) {
        throw EFactoryGrupoUsuarioFindByCodigo(QStringLiteral("ERRO AO BUSCAR CODIGO DO GRUPO"));
    }
}
