/*
 * Shows the result of each connection check as a picture and a text, grouped in five steps. The
 * constructor creates the entries of FLinhas, Iniciar sets the start pictures and creates the web
 * service client, and the first show of the window schedules Testar. Testar computes each result
 * and passes it to TestarItem, which updates the line. Iniciar has to succeed before the window is
 * shown, since Testar does nothing without the client.
 */
#include "frmSituacaoTJSP.h"

#include "ConfiguracaoAjuizamento.h"
#include "Dialogos.h"
#include "TJSPWebService.h"
#include "frmConsultaProcessoESAJ.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace situacaoJanela {

enum class TFigura { Inicio, Sucesso, Falha };

QPixmap Figura(TFigura figura)
{
    const char *nome = figura == TFigura::Inicio    ? "chronometer"
                       : figura == TFigura::Sucesso ? "dialog-ok-apply"
                                                    : "dialog-error";
    QIcon icone = QIcon::fromTheme(QString::fromLatin1(nome));
    // An icon theme may lack the name, and fromTheme then gives a null icon; the widget style's
    // standard icon takes its place.
    if (icone.isNull())
        icone = QApplication::style()->standardIcon(figura == TFigura::Sucesso ? QStyle::SP_DialogApplyButton
                                                    : figura == TFigura::Falha ? QStyle::SP_MessageBoxCritical
                                                                               : QStyle::SP_BrowserReload);
    return icone.pixmap(16, 16);
}

} // namespace situacaoJanela

TfrmSituacaoTJSP::TfrmSituacaoTJSP(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSituacaoTJSP"));
    setWindowTitle(QStringLiteral("Situação Conexão - TJSP"));
    auto *layout = new QVBoxLayout(this);
    Passo(layout, QStringLiteral("1 - Situação das Bibliotecas"), {TLinha::OpenSSL, TLinha::XmlSec, TLinha::AssinaturaPDF});
    Passo(layout, QStringLiteral("2 - Certificado da Instituição"), {TLinha::CertInstituicao});
    Passo(layout, QStringLiteral("3 - Certificado do Procurador"), {TLinha::CertProcurador});
    Passo(layout, QStringLiteral("4 - Conexões com a Internet"), {TLinha::Internet, TLinha::Portal});
    Passo(layout, QStringLiteral("5 - Login no webservice"), {TLinha::Logon});
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnFechar = new QPushButton(QStringLiteral("&Fechar"));
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Keeps the window at the size its content asks for, so it follows result texts longer than
    // "Aguarde" and the clerk cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here because the header only declares TTJSPWebService, while the unique_ptr needs the
// complete type to delete it.
TfrmSituacaoTJSP::~TfrmSituacaoTJSP() = default;

void TfrmSituacaoTJSP::Passo(QVBoxLayout *layout, const QString &titulo, const QList<TLinha> &linhas)
{
    auto *grupo = new QGroupBox(titulo);
    auto *grade = new QVBoxLayout(grupo);
    for (const TLinha linha : linhas) {
        // The operator[] inserts the entry. A line left out of the constructor's Passo calls would
        // have no labels, and TestarItem would then use null pointers.
        TLinhaJanela &item = FLinhas[int(linha)];
        item.Figura = new QLabel;
        item.Figura->setFixedSize(16, 16);
        item.Texto = new QLabel(QStringLiteral("Aguarde"));
        item.Texto->setMinimumWidth(260);
        auto *fileira = new QHBoxLayout;
        fileira->addWidget(item.Figura);
        fileira->addWidget(item.Texto, 1);
        grade->addLayout(fileira);
    }
    layout->addWidget(grupo);
}

void TfrmSituacaoTJSP::TestarSituacao(QWidget *pai)
{
    TfrmSituacaoTJSP janela(pai);
    // When Iniciar fails it has already told the clerk, and the window is dropped without being
    // shown.
    if (janela.Iniciar())
        janela.exec();
}

bool TfrmSituacaoTJSP::Iniciar()
{
    btnFechar->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
    for (TLinhaJanela &item : FLinhas)
        item.Figura->setPixmap(situacaoJanela::Figura(situacaoJanela::TFigura::Inicio));
    FWebService = std::make_unique<TTJSPWebService>(GetURLTJ());
    if (!GetProxyUsuario(*FWebService)) {
        Dialogos().Mensagem(QStringLiteral("Situação"), QStringLiteral("Processo abortado!"), IDialogos::TIcone::Aviso);
        return false;
    }
    return true;
}

void TfrmSituacaoTJSP::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Qt sends a show event each time the window appears, so the flag keeps the run from being
    // scheduled twice.
    if (FIniciouTeste)
        return;
    FIniciouTeste = true;
    // The delay lets the event loop paint the "Aguarde" lines first, since the tests run in the
    // same thread as the window. The timer is tied to this window and does not fire once it is
    // destroyed.
    QTimer::singleShot(300, this, &TfrmSituacaoTJSP::Testar);
}

void TfrmSituacaoTJSP::TestarItem(TLinha linha, int valor)
{
    TLinhaJanela &item = FLinhas[int(linha)];
    item.Testado = true;
    // Repaints between tests while user input is held back, so a click on "&Fechar" is not handled
    // in the middle of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString texto = SituacaoTJSP::Texto(linha, valor);
    // A result without a text leaves the label as it was.
    if (!texto.isEmpty())
        item.Texto->setText(texto);
    // Success means equality with the line's own success code, not merely a nonzero result.
    item.Sucesso = valor == SituacaoTJSP::Textos(linha).Sucesso;
    item.Figura->setPixmap(situacaoJanela::Figura(item.Sucesso ? situacaoJanela::TFigura::Sucesso
                                                               : situacaoJanela::TFigura::Falha));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmSituacaoTJSP::Testar()
{
    using namespace SituacaoTJSP;
    if (!FWebService)
        return;
    if (!Testado(TLinha::OpenSSL))
        TestarItem(TLinha::OpenSSL, TestarOpenSSL());
    if (!Testado(TLinha::XmlSec))
        TestarItem(TLinha::XmlSec, TestarXmlSec());
    if (!Testado(TLinha::AssinaturaPDF))
        TestarItem(TLinha::AssinaturaPDF, TestarAssinaturaPDF());
    const QString instituicao = CertificadoInstituicao();
    if (!Testado(TLinha::CertInstituicao)) {
        // The status is stored because the logon test at the end needs it as well as the
        // certificate.
        FStatusInstituicao = TestarCertificado(*FWebService, instituicao, TTipoCertificado::tcInstituicao);
        TestarItem(TLinha::CertInstituicao, FStatusInstituicao);
    }
    if (!Testado(TLinha::CertProcurador))
        TestarItem(TLinha::CertProcurador,
                   TestarCertificado(*FWebService, CertificadoProcuradorLogado(), TTipoCertificado::tcProcurador));
    // One call yields both answers, so both lines are written even when only one was still
    // untested. The flags start false, and a flag left so is recorded as 0.
    if (!Testado(TLinha::Internet) || !Testado(TLinha::Portal)) {
        bool portal = false;
        bool geral = false;
        TfrmConsultaProcessoESAJ::TestarURLTJSP(portal, geral);
        TestarItem(TLinha::Internet, geral ? 1 : 0);
        TestarItem(TLinha::Portal, portal ? 1 : 0);
    }
    if (!Testado(TLinha::Logon))
        TestarItem(TLinha::Logon, TestarLogon(*FWebService, instituicao, FStatusInstituicao));
}

QLabel *TfrmSituacaoTJSP::Rotulo(TLinha linha) const
{
    // The value() lookup does not insert: an unknown line gives a default entry, here a null
    // label.
    return FLinhas.value(int(linha)).Texto;
}

bool TfrmSituacaoTJSP::Testado(TLinha linha) const
{
    return FLinhas.value(int(linha)).Testado;
}

bool TfrmSituacaoTJSP::Sucesso(TLinha linha) const
{
    return FLinhas.value(int(linha)).Sucesso;
}
