#include "PaginaWeb.h"

#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace {

TFabricaPaginaWeb &pgw_Fabrica()
{
    static TFabricaPaginaWeb fabrica;
    return fabrica;
}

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
        QMetaObject::invokeMethod(this, [this] { emit CarregamentoConcluido(false); }, Qt::QueuedConnection);
    }
};

} // namespace

void InstalarFabricaPaginaWeb(TFabricaPaginaWeb fabrica)
{
    pgw_Fabrica() = std::move(fabrica);
}

TPaginaWeb *CriarPaginaWeb(QWidget *pai)
{
    if (pgw_Fabrica())
        return pgw_Fabrica()(pai);
    return new TPaginaWebIndisponivel(pai);
}
