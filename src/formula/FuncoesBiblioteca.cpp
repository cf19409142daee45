/*
 * Connects the functions exported by the external library to the formula parser. RegistrarFuncoes
 * asks the entry point for the list and resolves each export named in it; BibliotecaFuncoesAberta
 * gives callers a handle to pass to it while the data module keeps the library open.
 */
#include "FuncoesBiblioteca.h"

#include "DM_Geral.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "MathParser.h"

#include <QDir>
#include <QLibrary>


void RegistrarFuncoes(QLibrary *biblioteca, TMathParser *parser, int tipo, const QString &letra,
                      QStringList *funcoes)
{
    if (!biblioteca)
        return;
    const auto exportar = reinterpret_cast<TFuncaoExportar>(biblioteca->resolve(NomeExportacaoFuncoes));
    if (!exportar)
        return;
    QStringList temporaria;
    const QVariantList argumentos{Info.Modulo, tipo, letra};
    // The call is made even without a parser, so a caller that wants only the descriptions still
    // gets funcoes filled.
    const std::unique_ptr<QStringList> linhas(exportar(&argumentos, funcoes ? funcoes : &temporaria));
    if (!parser || !linhas)
        return;
    for (const QString &linha : *linhas) {
        const QString exportacao = PegarTexto(linha, 0, QLatin1Char(';'));
        const QString nome = PegarTexto(linha, 1, QLatin1Char(';'));
        const auto rotina = reinterpret_cast<TRotinaFuncao>(biblioteca->resolve(exportacao.toLatin1().constData()));
        // For a line "FX;SOMA", the address of export FX is registered under the name SOMA.
        if (rotina)
            parser->RegisterUserFunction(nome, rotina);
        else
            parser->UnregisterUserFunction(nome);
    }
}

std::unique_ptr<QLibrary> BibliotecaFuncoesAberta()
{
    if (!DM_Geral || DM_Geral->FuncDLL_Apertos() == 0)
        return nullptr;
    // The same file name as the data module's library object, so Qt hands
    // this object the library already loaded.
    auto biblioteca = std::make_unique<QLibrary>(QDir(Info.Caminho).filePath(QStringLiteral("QELM_Funcoes_D7")));
    // Returning null here avoids a later resolve, which would make QLibrary load the file itself.
    if (!biblioteca->isLoaded())
        return nullptr;
    return biblioteca;
}
