#pragma once

#include "PaginaWeb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>

// A scripted page in place of the embedded browser, for the tests of the
// windows that embed one (registered behind ICriadorPaginaWeb). It plays
// the federal revenue's CNPJ page: every load finishes at once (the first,
// and the one the confirmation's click starts), failed while
// carregaComSucesso is false; the addresses given and the scripts run are
// kept; its text is the captcha's until the confirmation, textoResposta
// after it.
class TPaginaRoteirizada : public TPaginaWeb
{
public:
    using TPaginaWeb::TPaginaWeb;

    static inline QList<QUrl> enderecos;
    static inline QStringList scripts;
    static inline QString textoResposta;
    static inline bool carregaComSucesso = true;

    void Navegar(const QUrl &endereco) override
    {
        FEndereco = endereco;
        enderecos << endereco;
        Terminar();
    }
    void ExecutarScript(const QString &script) override
    {
        scripts << script;
        if (script.contains(QStringLiteral("submit1"))) {
            FRespondida = true;
            Terminar();
        }
    }
    void TextoVisivel(std::function<void(const QString &)> receber) override
    {
        const QString texto = FRespondida ? textoResposta : QStringLiteral("Digite os caracteres da imagem");
        QTimer::singleShot(0, this, [receber, texto] { receber(texto); });
    }

private:
    void Terminar()
    {
        QTimer::singleShot(0, this, [this] { emit CarregamentoConcluido(carregaComSucesso); });
    }
    bool FRespondida = false;
};
