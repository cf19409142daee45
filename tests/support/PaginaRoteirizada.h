#pragma once

#include "Fabricas.h"
#include "PaginaWeb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>

// A scripted page in place of the embedded browser, for the tests of the
// windows that embed one (registered behind ICriadorPaginaWeb). Each load
// (an address given, or a script holding scriptQueCarrega, as a form's
// submission) takes the next of textos as the page's text, the last one
// repeating, and finishes at once, failed while carregaComSucesso is false,
// or never while terminaCarga is false. The addresses given, the scripts
// run are kept; Clicar reports a link as the engine's
// page does.
class TPaginaRoteirizada : public TPaginaWeb
{
public:
    using TPaginaWeb::TPaginaWeb;

    static inline QList<QUrl> enderecos;
    static inline QStringList scripts;
    static inline QStringList textos;
    static inline QString scriptQueCarrega;
    static inline bool carregaComSucesso = true;
    static inline bool terminaCarga = true;

    static void Limpar()
    {
        enderecos.clear();
        scripts.clear();
        textos.clear();
        scriptQueCarrega.clear();
        carregaComSucesso = true;
        terminaCarga = true;
    }
    // Clears the script and puts these pages behind ICriadorPaginaWeb.
    static void Registrar()
    {
        Limpar();
        TFabrica<ICriadorPaginaWeb>::RegistrarChamada([](QWidget *pai) -> TPaginaWeb * {
            return new TPaginaRoteirizada(pai);
        });
    }

    void Navegar(const QUrl &endereco) override
    {
        FEndereco = endereco;
        enderecos << endereco;
        Carregar();
    }
    void ExecutarScript(const QString &script) override
    {
        scripts << script;
        if (!scriptQueCarrega.isEmpty() && script.contains(scriptQueCarrega))
            Carregar();
    }
    void TextoVisivel(std::function<void(const QString &)> receber) override
    {
        const QString texto = FTexto;
        QTimer::singleShot(0, this, [receber, texto] { receber(texto); });
    }
    void Clicar(const QString &id, const QString &endereco, const QString &texto)
    {
        emit LinkPastaDigital(id, QUrl(endereco), texto);
    }

private:
    void Carregar()
    {
        FTexto = textos.isEmpty() ? QString() : textos.size() > 1 ? textos.takeFirst() : textos.first();
        if (terminaCarga)
            QTimer::singleShot(0, this, [this] { emit CarregamentoConcluido(carregaComSucesso); });
    }

    QString FTexto;
};
