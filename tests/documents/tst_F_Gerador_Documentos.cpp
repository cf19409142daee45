#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "F_Gerador_Documentos.h"
#include "Fabricas.h"
#include "ModelosGerador.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace {

class F_Gerador_Documentos : public TesteBanco
{
};

} // namespace

TEST_P(F_Gerador_Documentos, ModuloSemTabelasRecusaEFechaComAColunaDeParametros)
{
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasDocumentoKolt>(); });
    TDialogosTeste dialogos;
    ASSERT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS"), QStringLiteral("PARAMETROS")));
    QPointer<TF_Gerador_Documentos> janela = new TF_Gerador_Documentos;
    janela->show();
    QElapsedTimer relogio;
    relogio.start();
    while (janela && janela->isVisible() && relogio.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(!janela || !janela->isVisible());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Este módulo não pode criar documentos."));
    EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS"), QStringLiteral("PARAMETROS")));
    delete janela.data();
    TFabrica<ITabelasDocumento>::Remover();
}

INSTANTIATE_TEST_SUITE_P(Servidores, F_Gerador_Documentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
