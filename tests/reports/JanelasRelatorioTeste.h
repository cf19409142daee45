#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "JanelasImpressao.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// What the tests of the report windows share: the prints previewed by a
// counter, the audit lines counted, and a module folder of the test's own
// for the options a window remembers.

// The preview, counted.
class TPreviasTeste : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &) override
    {
        ++Previas;
        return false;
    }
    int Previas = 0;
};

// Info's module folder moved to a temporary folder and the login set to
// MARIA while the object lives: the options a window remembers go to a file
// of the test.
class TModuloTemporario
{
public:
    TModuloTemporario()
        : FCaminhoModulo(Info.CaminhoModulo)
        , FUsuario(Info.Usuario)
    {
        Info.CaminhoModulo = FPasta.path();
        Info.Usuario = QStringLiteral("MARIA");
    }
    ~TModuloTemporario()
    {
        Info.CaminhoModulo = FCaminhoModulo;
        Info.Usuario = FUsuario;
    }
    TModuloTemporario(const TModuloTemporario &) = delete;
    TModuloTemporario &operator=(const TModuloTemporario &) = delete;

private:
    QTemporaryDir FPasta;
    QString FCaminhoModulo;
    QString FUsuario;
};

// A report window's test over the debts' database, its prints previewed
// by FPrevias.
class TesteJanelaRelatorio : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        TFabrica<IJanelasImpressao>::Registrar([&j = FPrevias] { return std::make_unique<TJanelasImpressaoDe>(j); });
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        TesteJanela::TearDown();
    }

    // The audit lines whose text is texto.
    static int Auditorias(const QString &texto)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :O"),
                             {{QStringLiteral("O"), texto}})
            .toInt();
    }

    // The audit lines whose text begins with inicio.
    static int AuditoriasIniciadas(const QString &inicio)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like :O"),
                             {{QStringLiteral("O"), inicio + u'%'}})
            .toInt();
    }

    TPreviasTeste FPrevias;
};
