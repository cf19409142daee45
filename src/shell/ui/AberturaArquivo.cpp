/*
 * Opens files and addresses through the handler registered in TFabrica, checked at each call, or
 * else through QDesktopServices.
 */
#include "AberturaArquivo.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

bool abertura_PeloDesktop(const QString &arquivo)
{
    // fromLocalFile keeps a "#" or "%" in the path as part of the file name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

} // namespace

bool AbrirArquivoNoDesktop(const QString &arquivo)
{
    if (TFabrica<IAberturaArquivo>::Registrada())
        return TFabrica<IAberturaArquivo>::Criar()->Executar(arquivo);
    return abertura_PeloDesktop(arquivo);
}

bool AbrirEnderecoNoDesktop(const QUrl &endereco)
{
    if (TFabrica<IAberturaEndereco>::Registrada())
        return TFabrica<IAberturaEndereco>::Criar()->Executar(endereco);
    return QDesktopServices::openUrl(endereco);
}
