#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "AmbienteTeste.h"
#include "F_Componentes_Doc.h"
#include "F_Gerador_Documentos.h"
#include "Fabricas.h"
#include "ModelosGerador.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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

TEST(F_Componentes_Doc, EscolheALinhaEntreDelimitadoresECancelaVazio)
{
    TF_Componentes_Doc seletor({QStringLiteral("NOME->Nome"), QStringLiteral("D019 -> Devedor"), QStringLiteral("Livre")},
                               QStringLiteral("[["), QStringLiteral("]]"));
    seletor.show();
    seletor.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Componentes_Doc.png")));
    EXPECT_GE(seletor.minimumWidth(), 372);
    ASSERT_EQ(seletor.lstCampos->count(), 3);
    EXPECT_EQ(seletor.lstCampos->item(0)->text(), QStringLiteral("D019 -> Devedor"));   // sorted
    seletor.lstCampos->setCurrentRow(1);
    seletor.btnOK->click();
    EXPECT_EQ(seletor.retorno, QStringLiteral("[[Livre]]"));

    TF_Componentes_Doc cancelado({QStringLiteral("NOME->Nome")}, QStringLiteral("<<"), QStringLiteral(">>"));
    cancelado.show();
    cancelado.btnCancelar->click();
    EXPECT_EQ(cancelado.retorno, QString());

    TPrintRangeForm intervalo;
    intervalo.show();
    intervalo.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("PrintRangeForm.png")));
    EXPECT_EQ(intervalo.edtPaginas->text(), QStringLiteral("1-99"));
    intervalo.edtPaginas->setText(QStringLiteral("x"));
    intervalo.btnOK->click();
    EXPECT_EQ(intervalo.result(), 0);
}
