#include "PegarPessoa1.h"

#include "BancoSQL.h"
#include "PegarPessoa.h"

#include <QCoreApplication>

TPegarPessoa &PegarPessoa1()
{
    // Made once and never destroyed: its kept window is freed when the
    // application is about to quit, while windows may still be freed.
    static TPegarPessoa *pegar = [] {
        auto *novo = new TPegarPessoa;
        novo->SetEditavel(false);
        novo->SetCodigo(-1);
        novo->SetTipoDePessoa(TTipoPessoa::tAmbos);
        novo->SetDataBaseName(AliasPadrao);
        novo->SetTitulo(QStringLiteral("Cadastro"));
        novo->SetFiltro(QStringLiteral("0=0"));
        novo->SetEstatico(true);
        novo->SetIncremental(false);
        novo->SetCarregarTudo(true);
        novo->SetFiltraResultados(false);
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [novo] { novo->LiberarJanela(); });
        return novo;
    }();
    return *pegar;
}
