#pragma once

#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "ListaLayoutBench.h"
#include "RelatorioLayout.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// The printing of a fixed report to PDF against the engine's own speed:
// the program reads the report's rows and prints it into a PDF in memory;
// the bare side reads the same rows with its bare statements and prints
// the engine's plain list (ListaLayoutBench.h) of as many pages the same
// way. Each case's page count is written to the error output once, for
// pages per second. The fonts of the PDF need a QGuiApplication
// (TAplicacaoImpressaoBench) before the harness starts.

// A GUI application for the fonts, on the offscreen platform unless one is
// set.
class TAplicacaoImpressaoBench
{
public:
    TAplicacaoImpressaoBench(int &argc, char **argv)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        FApp = std::make_unique<QGuiApplication>(argc, argv);
    }

private:
    std::unique_ptr<QGuiApplication> FApp;
};

// The rows of the plain list that fill `paginas` pages: the rows of its
// first page counted once.
inline int LinhasListaBench(int paginas)
{
    TConjuntoDados dados(QStringLiteral("TB_Dados"));
    PreencherListaBench(dados, 200);
    TRelatorioLayout lista(TLayoutDocumento::Ler(LayoutListaBench()));
    lista.AdicionarDados(QStringLiteral("TB_Dados"), &dados);
    lista.Preparar();
    int porPagina = 0;
    for (const QString &texto : lista.TextosDasPaginas().first())
        porPagina += texto.startsWith(QLatin1String("Contribuinte ")) ? 1 : 0;
    return porPagina * paginas;
}

// The program's side: the report made from its options (its rows read)
// and printed.
template <class TRelatorio, class TOpcoes>
TLadoBench LadoImpressaoBench(const std::function<TOpcoes()> &opcoes)
{
    return [opcoes]() -> std::function<void()> {
        const TOpcoes escolhidas = opcoes();
        return [escolhidas] {
            TRelatorio relatorio(escolhidas);
            relatorio.Abrir();
            benchmark::DoNotOptimize(PdfBench(relatorio.Relatorio()).size());
        };
    };
}

// The bare side: the bare reads of the report's rows, then the plain list
// of the report's page count printed. paginas runs the report once
// beforehand, unmeasured, and counts its pages.
inline TLadoBench LadoListaNuaBench(const QString &nome, const std::function<int()> &contarPaginas,
                                    const TLadoBench &leitura)
{
    return [nome, contarPaginas, leitura]() -> std::function<void()> {
        const int paginas = contarPaginas();
        QTextStream(stderr) << nome << ": " << paginas << " página(s)\n";
        auto dados = std::make_shared<TConjuntoDados>(QStringLiteral("TB_Dados"));
        PreencherListaBench(*dados, LinhasListaBench(paginas));
        const QByteArray gravado = LayoutListaBench();
        const std::function<void()> ler = leitura();
        return [ler, dados, gravado] {
            ler();
            TRelatorioLayout lista(TLayoutDocumento::Ler(gravado));
            lista.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
            benchmark::DoNotOptimize(PdfBench(lista).size());
        };
    };
}

// The same for a report made from its options by Abrir.
template <class TRelatorio, class TOpcoes>
TLadoBench LadoImpressaoNuaBench(const QString &nome, const std::function<TOpcoes()> &opcoes, const TLadoBench &leitura)
{
    return LadoListaNuaBench(
        nome,
        [opcoes] {
            TRelatorio relatorio(opcoes());
            relatorio.Abrir();
            return relatorio.Relatorio().Preparar();
        },
        leitura);
}
