#pragma once

#include "AmbienteTeste.h"
#include "ArquivoIni.h"
#include "AutoridadeTeste.h"
#include "ConfiguracaoLocalTribunal.h"
#include "Info.h"
#include "PdfUmaPagina.h"
#include "RepositorioCertificados.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The workstation of the court client tests: a program folder of its own
// whose QELM2000.DAT names the test authority's folders, a secrets key of
// its own, and the certificates' passwords kept in the local settings
// unless guardarSenhas is false.
class TAmbienteTribunal
{
public:
    explicit TAmbienteTribunal(bool guardarSenhas = true)
        : FPasta(PastaTemporariaTeste(QStringLiteral("tribunal")))
        , FChave("KOLT_CHAVE_SEGREDOS", QDir(FPasta->path()).filePath(QStringLiteral("chave")))
        , FCaminho(Info.Caminho)
    {
        Info.Caminho = FPasta->path();
        const TAutoridadeTeste &autoridade = TAutoridadeTeste::Instancia();
        GravarIni(TConfiguracaoLocalTribunal::Arquivo(), QStringLiteral("Tribunal"), QStringLiteral("PastaCertificados"),
                  autoridade.PastaCertificados());
        GravarIni(TConfiguracaoLocalTribunal::Arquivo(), QStringLiteral("Tribunal"), QStringLiteral("PastaAutoridades"),
                  autoridade.PastaAutoridades());
        if (guardarSenhas)
            for (const QString &arquivo : QDir(autoridade.PastaCertificados()).entryList(QDir::Files))
                TConfiguracaoLocalTribunal::GuardarSenha(arquivo, TAutoridadeTeste::Senha());
        TRepositorioCertificados::EsquecerSenhasDigitadas();
    }
    ~TAmbienteTribunal()
    {
        Info.Caminho = FCaminho;
        TRepositorioCertificados::EsquecerSenhasDigitadas();
    }

    TAmbienteTribunal(const TAmbienteTribunal &) = delete;
    TAmbienteTribunal &operator=(const TAmbienteTribunal &) = delete;

    QString Pasta() const { return FPasta->path(); }
    void Gravar(const QString &chave, const QString &valor) const
    {
        GravarIni(TConfiguracaoLocalTribunal::Arquivo(), QStringLiteral("Tribunal"), chave, valor);
    }

private:
    std::unique_ptr<QTemporaryDir> FPasta;
    TVariavelAmbiente FChave;
    QString FCaminho;
};
