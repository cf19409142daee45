#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "AmbienteTeste.h"
#include "F_Componentes_Doc.h"
#include "F_Gerador_Documentos.h"
#include "DocumentoRico.h"
#include "EditorPaginado.h"
#include "LeitorRTF.h"
#include "WordPadForm.h"
#include "Fabricas.h"
#include "ModelosGerador.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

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

TEST(WordPadForm, MenusPerguntaAoFecharEDevolveORtfGravado)
{
    TDialogosTeste dialogos;
    TWordPadForm editor(nullptr, 0);
    editor.SetFileName(QStringLiteral("C:\\modelos\\Notificação"));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editando Documento Notificação"));
    editor.CarregarTexto(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Prezado [[NOME]]\\par }"));
    editor.show();
    editor.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("WordPadForm.png")));

    editor.actParametro->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Parâmetros Não Disponiveis"));

    // Closing without changes asks nothing; with changes Cancelar keeps it open.
    editor.Editor->InserirTexto(QStringLiteral("x"));
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes.first().texto, QStringLiteral("O documento foi alterado. Deseja gravar as alterações ?"));
    dialogos.botoes.enqueue(IDialogos::mrSim);
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(editor.Salvo());
    EXPECT_TRUE(TLeitorRTF::EhRTF(editor.Texto()));
    EXPECT_TRUE(editor.Texto().contains(QStringLiteral("Prezado")));
}

TEST(WordPadForm, OProcedimentoEditadoVoltaComoRtf)
{
    TDialogosTeste dialogos;
    QTimer::singleShot(50, [] {
        auto *editor = qobject_cast<TWordPadForm *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->Editor->InserirTexto(QStringLiteral("Revisado "));
        editor->actSalvar->trigger();
        editor->close();
    });
    QString texto = QStringLiteral("Primeiro passo");
    EXPECT_TRUE(EditarNoWordPad(nullptr, 1, QStringLiteral("Abertura de processo"), texto));
    EXPECT_TRUE(TLeitorRTF::EhRTF(texto));
    EXPECT_EQ(LerTextoOuRTF(texto).Corpo().toPlainText().trimmed(), QStringLiteral("Revisado Primeiro passo"));
    EXPECT_TRUE(dialogos.mensagensBotoes.isEmpty());
}
