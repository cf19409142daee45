/*
 * Makes the web page widget: from the registered creator when there is one, otherwise a label with
 * a notice, whose every load fails.
 */
#include "PaginaWeb.h"

#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace {

class TPaginaWebIndisponivel : public TPaginaWeb
{
public:
    explicit TPaginaWebIndisponivel(QWidget *pai)
        : TPaginaWeb(pai)
    {
        auto *texto = new QLabel(QStringLiteral("A página não está disponível nesta instalação."), this);
        texto->setWordWrap(true);
        texto->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(texto);
    }

    void Navegar(const QUrl &endereco) override
    {
        FEndereco = endereco;
        // Queued, so the signal comes after Navegar has returned and a caller that connects right
        // after the call still gets it.
        QMetaObject::invokeMethod(this, [this] { emit CarregamentoConcluido(false); }, Qt::QueuedConnection);
    }
};

} // namespace

TPaginaWeb *CriarPaginaWeb(QWidget *pai)
{
    if (TFabrica<ICriadorPaginaWeb>::Registrada())
        return TFabrica<ICriadorPaginaWeb>::Criar()->Executar(pai);
    return new TPaginaWebIndisponivel(pai);
}
