#pragma once

// Shared pieces of the office tools' tests.

#include "Banco.h"
#include "BancoSQL.h"
#include "Info.h"

#include <QList>
#include <QPair>
#include <QString>

// The audit lines written so far, in order: access key and text.
inline QList<QPair<QString, QString>> LinhasAuditoriaEscritorio()
{
    QList<QPair<QString, QString>> linhas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "SELECT CHAVE_DO_ACESSO, OCORRENCIA FROM UVE_AUDITORIA ORDER BY REFERENCIAL"));
    consulta.Executar();
    while (consulta.Proximo())
        linhas.append({consulta.Valor(0).toString(), consulta.Valor(1).toString()});
    return linhas;
}

// Keeps Info as it was before the test.
class TInfoGuardado
{
public:
    TInfoGuardado() : FInfo(Info) {}
    ~TInfoGuardado() { Info = FInfo; }

private:
    TInfo FInfo;
};
