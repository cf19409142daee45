#pragma once

#include "BancoTeste.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Small helpers of the tests of stored documents.

// Writes a file into the test's folder and gives its path.
inline QString ArquivoDocumentoTeste(const QTemporaryDir &pasta, const QString &nome, const QByteArray &conteudo)
{
    const QString caminho = pasta.filePath(nome);
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
    arquivo.write(conteudo);
    return caminho;
}

// The rows of the document table that meet the condition.
inline int ContarDocumentosTeste(TBancoTeste &banco, const QString &condicao)
{
    return banco.Valor(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO where ") + condicao).toInt();
}

// The text of the last audit line written.
inline QString UltimaAuditoriaTeste(TBancoTeste &banco)
{
    return banco
        .Valor(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where REFERENCIAL = "
                              "(select max(REFERENCIAL) from UVE_AUDITORIA)"))
        .toString();
}
