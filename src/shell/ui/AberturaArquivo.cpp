#include "AberturaArquivo.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

bool abertura_PeloDesktop(const QString &arquivo)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

TAbrirArquivo &abertura_Instalada()
{
    static TAbrirArquivo abrir = abertura_PeloDesktop;
    return abrir;
}

} // namespace

bool AbrirArquivoNoDesktop(const QString &arquivo)
{
    return abertura_Instalada()(arquivo);
}

void DefinirAberturaArquivo(TAbrirArquivo abrir)
{
    abertura_Instalada() = abrir ? std::move(abrir) : TAbrirArquivo(abertura_PeloDesktop);
}
