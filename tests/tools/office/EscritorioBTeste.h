#pragma once

// Shared set-up of the tests of the norms and procedures, financial
// institutions and document loans tools.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DireitosTeste.h"
#include "Info.h"

#include <QStringList>
#include <QTemporaryDir>

// A fresh database with a logged-in user 80 ("MARIA") of the module, who
// holds no key until the test grants some, and a program folder of its own.
class TTesteEscritorioB : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfoSalvo = Info;
        Info.Modulo = QStringLiteral("KOLT");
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
