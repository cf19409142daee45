#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// The judicial-deposit fixtures of the exchange suites, as they stand or
// with a few characters written over.

inline QByteArray djo_Fixture(const QString &nome)
{
    QFile arquivo(QDir(QStringLiteral(KOLT_DADOS_TESTE_TROCA "/deposits")).filePath(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArray();
    return arquivo.readAll();
}

// The fixture with texto written over the line (from 1) at that position.
inline QByteArray djo_Alterado(const QString &fixture, int linha, int inicio, const QByteArray &texto)
{
    QList<QByteArray> linhas = djo_Fixture(fixture).split('\n');
    linhas[linha - 1].replace(inicio - 1, texto.size(), texto);
    return linhas.join('\n');
}
