#pragma once

// Shared pieces of the office tools' tests.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DireitosTeste.h"
#include "Info.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh database with a logged-in user 80 ("MARIA") of the module, who
// holds no key until the test grants some, and a program folder of its own.
class TTesteEscritorio : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfoSalvo = Info;
        Info.Codigo_Usuario = 80;
        Info.NomeUsuario = QStringLiteral("MARIA");
        // Grid layouts saved by the windows go to a folder of the test.
        Info.Caminho = FPasta.path();
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        ConfAcessos1().Atualizar();
    }
    void TearDown() override
    {
        Info = FInfoSalvo;
        ConfAcessos1().Limpar();
        TesteBanco::TearDown();
    }

    // The audit lines written so far: access key, a "|" and the text.
    static QStringList LinhasAuditoria()
    {
        QStringList linhas;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select CHAVE_DO_ACESSO, OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
        consulta.Executar();
        while (consulta.Proximo())
            linhas.append(consulta.Valor(0).toString() + u'|' + consulta.Valor(1).toString());
        return linhas;
    }

private:
    decltype(Info) FInfoSalvo;
    QTemporaryDir FPasta;
};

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
