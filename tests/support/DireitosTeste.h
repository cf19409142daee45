#pragma once

// Users and rights for window tests (programs that link the access library).

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoAcessos.h"
#include "ConfAcessos.h"
#include "Criptografia.h"
#include "Info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Inserts an active user with a login name (no password).
inline void CriarUsuarioTeste(int codigo, const QString &nome)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                              "values (:C, :N, :N, 'N')"));
    c.Vincular(QStringLiteral("C"), codigo);
    c.Vincular(QStringLiteral("N"), nome);
    c.Executar();
}

// Replaces the user's own rights row of a module by a rights string
// (255 digits) with a valid integrity value, and reloads the rights of the
// logged-in user.
inline void GravarDireitosTeste(int usuario, const QString &modulo, const QString &acessos)
{
    const QString bloqueado = QStringLiteral("N");
    TConsulta apaga(AliasPadrao);
    apaga.Preparar(QStringLiteral("delete from UVE_ACESSOS_USUARIO where CODIGO = :C and MODULO = :M"));
    apaga.Vincular(QStringLiteral("C"), usuario);
    apaga.Vincular(QStringLiteral("M"), modulo);
    apaga.Executar();
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS, BLOQUEADO, CRC) "
                              "values (:C, :M, :A, :B, :CRC)"));
    c.Vincular(QStringLiteral("C"), usuario);
    c.Vincular(QStringLiteral("M"), modulo);
    c.Vincular(QStringLiteral("A"), acessos);
    c.Vincular(QStringLiteral("B"), bloqueado);
    c.Vincular(QStringLiteral("CRC"), GerarCRC({QString::number(usuario), modulo, acessos, bloqueado}));
    c.Executar();
    ConfAcessos1().Atualizar();
}

// The position of a key in a module's catalogue; 0 when it has none there.
inline int PosicaoChaveTeste(const QString &modulo, const QString &chave)
{
    for (const QString &linha : PREENCHERACESSO(modulo)) {
        if (ChaveDaLinha(linha).compare(chave, Qt::CaseInsensitive) == 0)
            return PosicaoDaLinha(linha);
    }
    return 0;
}

// Grants the user exactly these keys, each in the catalogue (UVEZ or KOLT)
// that carries it; other rights of those modules are taken away. Throws
// std::invalid_argument for a key no catalogue carries.
inline void ConcederChavesTeste(int usuario, const QStringList &chaves)
{
    QString uvez(255, u'0');
    QString kolt(255, u'0');
    bool temUvez = false;
    bool temKolt = false;
    for (const QString &chave : chaves) {
        if (const int p = PosicaoChaveTeste(QStringLiteral("UVEZ"), chave)) {
            uvez[p - 1] = u'1';
            temUvez = true;
        } else if (const int q = PosicaoChaveTeste(QStringLiteral("KOLT"), chave)) {
            kolt[q - 1] = u'1';
            temKolt = true;
        } else {
            throw std::invalid_argument(chave.toStdString());
        }
    }
    if (temUvez)
        GravarDireitosTeste(usuario, QStringLiteral("UVEZ"), uvez);
    if (temKolt)
        GravarDireitosTeste(usuario, QStringLiteral("KOLT"), kolt);
    ConfAcessos1().Atualizar();
}

// Suite supervisor: position 201 of the administration module.
inline void TornarSupervisorTeste(int usuario)
{
    QString uvez(255, u'0');
    uvez[200] = u'1';
    GravarDireitosTeste(usuario, QStringLiteral("UVEZ"), uvez);
}
