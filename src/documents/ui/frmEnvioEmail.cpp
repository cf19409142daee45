/*
 * Sends an e-mail for one key or a list of keys, showing a window only when the layout or the
 * sender still has to be chosen. Both EnviarEmail functions fill a local window and call Executar,
 * which has ValidaFormulario prepare the choices in FPreparo. Control then goes straight to
 * ConfigurarEnvio, or there by way of the window and EnviarClick. FPreparo must therefore be
 * filled before anything is sent, and Modal carries the outcome back to the caller.
 */
#include "frmEnvioEmail.h"

#include "AcaoJanela.h"
#include "ControleProgressoJanela.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the controls with empty lists; ValidaFormulario fills them and hides the ones not needed.
TfrmEnvioEmail::TfrmEnvioEmail(int idEmail, int idServidor, const TArrayAnexoExterno &anexo)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , anexoExterno(anexo)
    , FIdEmail(idEmail)
    , FIdServidor(idServidor)
{
    setWindowTitle(QStringLiteral("Envio de E-Mail"));
    setObjectName(QStringLiteral("frmEnvioEmail"));

    lblLayout = new QLabel(QStringLiteral("Layout:"), this);
    cbxLayout = new QComboBox(this);
    cbxLayout->setObjectName(QStringLiteral("cbxLayout"));
    lblServidor = new QLabel(QStringLiteral("De:"), this);
    cbxServidor = new QComboBox(this);
    cbxServidor->setObjectName(QStringLiteral("cbxServidor"));
    for (QComboBox *escolha : {cbxLayout, cbxServidor}) {
        escolha->setMinimumWidth(320);
        escolha->setMaxVisibleItems(7);
    }
    lblLayout->setBuddy(cbxLayout);
    lblServidor->setBuddy(cbxServidor);

    btnEnviar = new QPushButton(QStringLiteral("&Enviar"), this);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    btnEnviar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnEnviar, 86);
    ImgBotao(btnCancelar, 10);

    auto *campos = new QFormLayout;
    campos->addRow(lblLayout, cbxLayout);
    campos->addRow(lblServidor, cbxServidor);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnEnviar);
    botoes->addWidget(btnCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(botoes);

    connect(btnEnviar, &QPushButton::clicked, this, &TfrmEnvioEmail::EnviarClick);
    // Modal is what Executar returns, so it is set to false here before the window closes.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        Modal = false;
        reject();
    });
}

bool TfrmEnvioEmail::EnviarEmail(qint64 ValorCampoChave, int IDEmail, const TArrayAnexoExterno &anexo, int IDServidor)
{
    TfrmEnvioEmail janela(IDEmail, IDServidor, anexo);
    // Individual makes ConfigurarEnvio send for ValorChave instead of going through Chaves.
    janela.Individual = true;
    janela.ValorChave = ValorCampoChave;
    return janela.Executar();
}

bool TfrmEnvioEmail::EnviarEmail(const TChavesEnvioEmail &chaves, int IDEmail, const TArrayAnexoExterno &anexo,
                                 int IDServidor)
{
    TfrmEnvioEmail janela(IDEmail, IDServidor, anexo);
    janela.Chaves = chaves;
    return janela.Executar();
}

bool TfrmEnvioEmail::Executar()
{
    bool precisaDialogo = false;
    // The action returns nothing, so the answer comes out through the captured variable. If the
    // preparation fails, the run ends here with nothing sent.
    if (!ExecutarAcao(this, [this, &precisaDialogo] { precisaDialogo = ValidaFormulario(); },
                      TEnvioEmail::TituloEnvio, IDialogos::TIcone::Aviso))
        return false;
    // With nothing to choose, the window is never shown, yet it still serves as the owner of the
    // progress and message windows.
    if (!precisaDialogo) {
        ExecutarAcao(this, [this] { ConfigurarEnvio(); }, TEnvioEmail::TituloEnvio);
        return Modal;
    }
    // Sized after ValidaFormulario has hidden its rows, so the window fits the ones left.
    adjustSize();
    exec();
    return Modal;
}

// Items are added in the order of the FPreparo lists, so an index in a combo box is also the
// position in its list. EnviarClick relies on this; sorting a combo box would send with the wrong
// layout or sender.
bool TfrmEnvioEmail::ValidaFormulario()
{
    FPreparo = TEnvioEmail::Preparar(FIdEmail, FIdServidor);
    for (const TLayoutEnvio &layout : std::as_const(FPreparo.Layouts))
        cbxLayout->addItem(layout.Nome, layout.IdEmail);
    for (const TServidorEmail &servidor : std::as_const(FPreparo.Servidores))
        cbxServidor->addItem(servidor.Login, servidor.Id);
    // Set after the items are added, because a QComboBox selects its first item by itself when
    // filled. An index of -1 undoes that and leaves the choice to the clerk.
    cbxLayout->setCurrentIndex(FPreparo.Layout);
    cbxServidor->setCurrentIndex(FPreparo.Servidor);
    lblLayout->setVisible(FPreparo.MostrarLayout);
    cbxLayout->setVisible(FPreparo.MostrarLayout);
    lblServidor->setVisible(FPreparo.MostrarServidor);
    cbxServidor->setVisible(FPreparo.MostrarServidor);
    return FPreparo.PrecisaDialogo();
}

void TfrmEnvioEmail::EnviarClick()
{
    // A choice is demanded just for the lists on show, and the sender is checked before the
    // layout.
    if (FPreparo.MostrarServidor && cbxServidor->currentIndex() < 0) {
        Dialogos().Mensagem(TEnvioEmail::TituloEnvio, QStringLiteral("Selecione um E-Mail de envio!!"),
                            IDialogos::TIcone::Aviso);
        cbxServidor->setFocus();
        return;
    }
    if (FPreparo.MostrarLayout && cbxLayout->currentIndex() < 0) {
        Dialogos().Mensagem(TEnvioEmail::TituloEnvio, QStringLiteral("Selecione um Layout!!"), IDialogos::TIcone::Aviso);
        cbxLayout->setFocus();
        return;
    }
    FPreparo.Layout = cbxLayout->currentIndex();
    FPreparo.Servidor = cbxServidor->currentIndex();
    // The window closes after the attempt whether or not it succeeded; Modal, not the accept code,
    // tells Executar how it went.
    ExecutarAcao(this, [this] { ConfigurarEnvio(); }, TEnvioEmail::TituloEnvio);
    accept();
}

void TfrmEnvioEmail::ConfigurarEnvio()
{
    // Reset first, so that a run cut short by an error reports false.
    Modal = false;
    // The indexes are used unchecked by at(), so both must be valid positions by now, either from
    // the preparation or from the clerk's choice.
    TEnvioEmail envio(FPreparo.Layouts.at(FPreparo.Layout).IdEmail, FPreparo.Servidores.at(FPreparo.Servidor),
                      anexoExterno);
    TControleProgressoJanela progresso(this, TEnvioEmail::TituloEnvio);
    progresso.OcultarCancelar();
    // The sender gets the address of a local object, so progresso has to live until the sending
    // call below returns.
    envio.DefinirProgresso(&progresso);
    Modal = Individual ? envio.EnviarIndividual(ValorChave) : envio.EnviarLista(Chaves);
    // The rows left unsent for their address, then how many went.
    Dialogos().MostrarRecusas(envio.Recusados(), TEnvioEmail::TituloEnvio);
    // Refused rows are reported in either case, the closing text just after a success.
    if (Modal)
        Dialogos().Mensagem(TEnvioEmail::TituloEnvio, envio.TextoConclusao(), IDialogos::TIcone::Informacao);
}
