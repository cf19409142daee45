#include "JanelasImpressao.h"

#include "Dialogos.h"
#include "PaginasPreparadas.h"

namespace {

IJanelasImpressao *&janimp_Instalada()
{
    static IJanelasImpressao *janelas = nullptr;
    return janelas;
}

} // namespace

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
    Dialogos().Mensagem(QStringLiteral("Imprimir Relatório"), MensagemDesignerIndisponivel(),
                        IDialogos::TIcone::Aviso);
    return false;
}

bool IJanelasImpressao::VisualizarPDF(const QByteArray &)
{
    return false;
}

bool IJanelasImpressao::Imprimir(const TPaginasPreparadas &, int, int)
{
    return false;
}

IJanelasImpressao &JanelasImpressao()
{
    static IJanelasImpressao silenciosas;
    IJanelasImpressao *instalada = janimp_Instalada();
    return instalada ? *instalada : silenciosas;
}

void InstalarJanelasImpressao(IJanelasImpressao *janelas)
{
    janimp_Instalada() = janelas;
}

QString MensagemDesignerIndisponivel()
{
    return QStringLiteral("Designer de layouts não disponível.");
}
