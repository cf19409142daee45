#pragma once

#include <QString>

// The access reports as the access manager prints them: each call builds
// its report, shows it in the report preview modally and frees it.
// Database errors reach the caller before any preview is shown.
//
// opcao is the options letter: "T" every access, "S" those granted, "N"
// those not granted (any other letter prints no row); detalhado adds the
// explanation lines under each access.

// The accesses of a user in every module, with his status text and full
// name in the header.
void ImprimirAcessoUsuario(int codigoUsuario, const QString &usuario, bool detalhado, const QString &opcao,
                           const QString &status, const QString &nomeCompleto);
// The members and the accesses of a group.
void ImprimirAcessoGrupo(int codigoGrupo, const QString &nomeGrupo, bool detalhado, const QString &opcao);
// The users of a module and their accesses there, after the status options
// dialog ("Opções"); nothing when it is cancelled.
void ImprimirAcessoModulo(const QString &modulo, const QString &nomeModulo, bool detalhado,
                          const QString &opcao);
// The active users who hold the positions of a module (numbers joined by
// ", "), with where each holds them from.
void ImprimirUsuariosPorAcesso(const QString &posicoes, const QString &modulo);
