/*
 * Looks up one CNPJ by driving a web page through scripts and turning the text of the page that
 * follows into TSelTPContribuinte. ConsultarCNPJ keeps the window on its own stack and runs the
 * steps in order: navigate, wait for the first load, show the window, wait for it to finish, read
 * the text, fill the data. PaginaCarregada is the hub: the same signal means "page to prepare"
 * before the confirmation and "answer" after it, and FConfirmado tells the two apart. The other
 * flags carry the outcome back to ConsultarCNPJ, which picks a warning or the reading from them.
 */
#include "frmConsultaPessoaRFB.h"

#include "Dialogos.h"
#include "PaginaWeb.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// This one limit, in milliseconds, bounds three separate waits: the first load, the answer after
// the confirmation and the reading of the text. A slow lookup can therefore take longer than 30000
// ms in all.
int TfrmConsultaPessoaRFB::TempoCarregamentoMs = 30000;

TfrmConsultaPessoaRFB::TfrmConsultaPessoaRFB(const QString &documento, QWidget *pai)
    : QDialog(pai), FDocumento(documento)
{
    setObjectName(QStringLiteral("frmConsultaPessoaRFB"));
    setWindowTitle(QStringLiteral("Consulta Pessoa RFB"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(320, 250);

    FPagina = CriarPaginaWeb(this);
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto *painel = new QHBoxLayout;
    painel->addStretch(1);
    painel->addWidget(btnConfirmar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(FPagina, 1);
    layout->addLayout(painel);

    connect(FPagina, &TPaginaWeb::CarregamentoConcluido, this, &TfrmConsultaPessoaRFB::PaginaCarregada);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmConsultaPessoaRFB::btnConfirmarClick);
    // Centres the window by subtracting its own middle from the screen's: an available area of
    // 1920 x 1040 at 0,0 has its centre at 959,519, a 320 x 250 window at 159,124, so it moves to
    // 800,395. Without a primary screen the position is left to the platform.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmConsultaPessoaRFB::ConsultarCNPJ(const QString &documento, TSelTPContribuinte &dados, QWidget *pai)
{
    TfrmConsultaPessoaRFB janela(documento, pai);
    // Navigation starts before the wait. A load that ends before the wait begins is not lost,
    // because the constructor has already connected PaginaCarregada and the flag it sets is tested
    // first.
    janela.FPagina->Navegar(URLCNPJ());
    QString texto;
    if (!janela.AguardarPrimeiroCarregamento()) {
        // Offline, or the page is down: the clerk is told, rather than
        // left waiting for a window that never comes.
        Dialogos().Mensagem(QStringLiteral("Atenção!"),
                            QStringLiteral("Não foi possível acessar a consulta da Receita Federal. Verifique a "
                                           "conexão com a internet e tente novamente."),
                            IDialogos::TIcone::Aviso);
    } else {
        // Not exec(): hiding the window at the confirmation must not end
        // the wait, the answer page's load does.
        QEventLoop laco;
        // Both accept() and reject() emit finished, so the answer, the time limit and the clerk
        // closing the window all end this loop. A plain hide() does not emit it.
        connect(&janela, &QDialog::finished, &laco, &QEventLoop::quit);
        janela.setWindowModality(Qt::ApplicationModal);
        janela.show();
        laco.exec();
        // Three endings are told apart here: an answer is read, a confirmation without a loaded
        // answer gives the warning, and a window closed before confirming stays silent.
        if (janela.FRespondido)
            texto = janela.LerTextoPagina();
        else if (janela.FConfirmado)
            Dialogos().Mensagem(QStringLiteral("Atenção!"),
                                QStringLiteral("A Receita Federal não respondeu à consulta. Tente novamente."),
                                IDialogos::TIcone::Aviso);
    }
    // Reached on each path, the failed ones included; texto is then still empty.
    PreencherDadosCNPJ(texto, dados);
}

bool TfrmConsultaPessoaRFB::AguardarPrimeiroCarregamento()
{
    // The wait is entered just when the first load is still pending; its signal would not come
    // again and the loop would run to the time limit.
    if (!FPrimeiroCarregado) {
        QEventLoop espera;
        QTimer prazo;
        prazo.setSingleShot(true);
        connect(&prazo, &QTimer::timeout, &espera, &QEventLoop::quit);
        connect(FPagina, &TPaginaWeb::CarregamentoConcluido, &espera, &QEventLoop::quit);
        prazo.start(TempoCarregamentoMs);
        // Clicks and keys are held back while waiting, so the clerk cannot start something else in
        // the calling window before this one is shown.
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // After a timeout both flags are still false, so a page that is too slow and a page that
    // failed give the same result.
    return FPrimeiroCarregado && FPrimeiroSucesso;
}

void TfrmConsultaPessoaRFB::PaginaCarregada(bool sucesso)
{
    // Only the first load settles these two flags; later loads leave the verdict of
    // AguardarPrimeiroCarregamento as it was.
    if (!FPrimeiroCarregado) {
        FPrimeiroCarregado = true;
        FPrimeiroSucesso = sucesso;
    }
    if (FConfirmado) {
        // The answer page: the window closes and the text is read.
        FRespondido = sucesso;
        // Called for a failed load too: FRespondido is then false, and ConsultarCNPJ warns at once
        // instead of waiting for the time limit.
        accept();
        return;
    }
    if (FSomenteCaptcha || FPessoa == 2)
        FPagina->ExecutarScript(ScriptPreparaPaginaCNPJ(FDocumento));
}

void TfrmConsultaPessoaRFB::btnConfirmarClick()
{
    // Set before the script runs, since the load that follows must be taken as the answer and not
    // be prepared again as a captcha page.
    FConfirmado = true;
    FPagina->ExecutarScript(ScriptConfirmaPaginaCNPJ());
    hide();
    // An answer that never comes gives the lookup up.
    QTimer::singleShot(TempoCarregamentoMs, this, [this] {
        // The limit can run out while LerTextoPagina is still waiting for the text; FRespondido is
        // true by then and the finished lookup is left alone. With the window as the timer's
        // context, the call is dropped once the window is destroyed.
        if (!FRespondido)
            reject();
    });
}

QString TfrmConsultaPessoaRFB::LerTextoPagina()
{
    // The engine may answer after the wait was given up: what it writes
    // must outlive this call.
    struct TLeitura {
        QString Texto;
        bool Recebido = false;
        QEventLoop Espera;
    };
    // The callback holds its own share of the reading, so text, flag and loop stay alive for a
    // late answer even after this method returned.
    auto leitura = std::make_shared<TLeitura>();
    FPagina->TextoVisivel([leitura](const QString &lido) {
        leitura->Texto = lido;
        leitura->Recebido = true;
        leitura->Espera.quit();
    });
    // The callback may run before TextoVisivel returns. Calling quit() on a loop that is not
    // running has no effect, so without this test the exec() below would wait out the whole time
    // limit.
    if (!leitura->Recebido) {
        QTimer::singleShot(TempoCarregamentoMs, &leitura->Espera, &QEventLoop::quit);
        leitura->Espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A reading that timed out gives an empty text, handled by ConsultarCNPJ like a page that was
    // never reached.
    return leitura->Recebido ? leitura->Texto : QString();
}
