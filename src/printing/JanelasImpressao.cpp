/*
 * Gives the silent answers of the print windows and picks the windows a print uses: those of a
 * registered factory, else a new object of the interface class itself.
 */
#include "JanelasImpressao.h"

#include "Excecoes.h"
#include "PaginasPreparadas.h"

bool IJanelasImpressao::Visualizar(const TPaginasPreparadas &)
{
    return false;
}

bool IJanelasImpressao::ParametrosUsuario(QList<TLinhaParametroUsuario> &)
{
    return true;
}

bool IJanelasImpressao::Designer(TDesignLayout &)
{
    throw ERecusa(QStringLiteral("Imprimir Relatório"), MensagemDesignerIndisponivel());
}

bool IJanelasImpressao::VisualizarPDF(const QByteArray &)
{
    return false;
}

bool IJanelasImpressao::Imprimir(const TPaginasPreparadas &, int, int)
{
    return false;
}

std::unique_ptr<IJanelasImpressao> JanelasImpressao()
{
    if (TFabrica<IJanelasImpressao>::Registrada())
        return TFabrica<IJanelasImpressao>::Criar();
    // This compiles since no method of the class is pure; a pure one would break it.
    return std::make_unique<IJanelasImpressao>();
}

QString MensagemDesignerIndisponivel()
{
    return QStringLiteral("Designer de layouts não disponível.");
}
