// The reactivation kind window offscreen: the kind chosen goes back to the
// caller, a cancel gives -1; a picture goes to the test pictures folder.

#include "frmEscolherTPReativacao.h"

#include "AmbienteTeste.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QPushButton>

namespace {

TEST(frmEscolherTPReativacao, DevolveOTipoEscolhido)
{
    ASSERT_TRUE(TemQApplication());
    {
        TfrmEscolherTPReativacao janela;
        EXPECT_EQ(janela.rgTipo->checkedId(), 0);
        EXPECT_FALSE(janela.btnConfirmar->icon().isNull());
        EXPECT_FALSE(janela.btnCancelar->icon().isNull());
        janela.show();
        janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmEscolherTPReativacao.png")));
    }
    struct TCaso {
        int marcar;     // -1: Cancelar
        int esperado;
    };
    for (const TCaso &caso : {TCaso{2, 2}, TCaso{1, 1}, TCaso{0, 0}, TCaso{2, -1}}) {
        QuandoAbrir<TfrmEscolherTPReativacao>([caso](TfrmEscolherTPReativacao *janela) {
            janela->rgTipo->button(caso.marcar)->click();
            (caso.esperado < 0 ? janela->btnCancelar : janela->btnConfirmar)->click();
        });
        EXPECT_EQ(TfrmEscolherTPReativacao::Escolher(), caso.esperado) << caso.marcar;
    }
}

} // namespace
