#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "IndicesDesempenho.h"

#include <QString>

// A new embedded Firebird file at arquivo holding the base schema and the
// performance indexes every database gets at the gate, opened as the main
// connection with the server's SQL fragments set: what a benchmark of the
// program's own code measures against.
inline void CriarBaseFirebirdBench(const QString &arquivo)
{
    CriarBancoFirebird(arquivo, QStringLiteral("SYSDBA"), QString());
    TParametrosConexao parametros;
    parametros.Banco = arquivo;
    parametros.Usuario = QStringLiteral("SYSDBA");
    TBaseSchema::Criar(AbrirConexao(AliasPadrao, parametros));
    CriarIndicesDesempenho(AliasPadrao);
    ConfigurarVariaveisBancoSQL(DriverNameFirebird);
}
