/*
 * Runs a modal dialog in which a clerk compares an execution with the court's portal and then
 * either re-enables its sending or records its process number. The constructor builds the tabs,
 * AtualizarOpcoes gates the options, and AplicarAcao hands the choice to TCorrecaoSituacaoESAJ and
 * closes with accept or reject, which the static entry points turn into their return value. Web
 * tabs come from NovaPagina, and the address bar follows the current one. A namespace pointer to
 * the open dialog makes the entry points refuse a second. Separately, Sondar loads hidden pages to
 * tell whether the portal or the connection answers.
 */
#include "frmConsultaProcessoESAJ.h"

#include "AberturaArquivo.h"
#include "AcaoJanela.h"
#include "CorrecaoSituacaoESAJ.h"
#include "Dialogos.h"
#include "DialogosEntrada.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "PaginaWeb.h"
#include "PosicaoJanela.h"
#include "PortalTribunal.h"
#include "ServicosPeticionamento.h"
#include "frmConsultaProcessoTJRJ.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace consultaESAJ {

// Not an owner: the constructor sets it and the destructor clears it. The dialogs live on the
// stack of AbrirConsulta and LocalizarCNJOriginal, so it is valid only while one of those calls is
// running.
TfrmConsultaProcessoESAJ *Janela = nullptr;

// Whether the page answers within the limit: a hidden page of no size,
// never shown, its load awaited on the clock, its text read.
bool Sondar(const QUrl &endereco)
{
    // Declared before the event loop and the timer, so it is destroyed after them. Their
    // connections are gone by then, and a late signal from the page cannot reach the local
    // variables captured by reference.
    std::unique_ptr<TPaginaWeb> pagina(CriarPaginaWeb(nullptr));
    pagina->setAttribute(Qt::WA_DontShowOnScreen);
    pagina->resize(0, 0);
    const QDateTime inicio = TfrmConsultaProcessoESAJ::Relogio();
    // The limit itself still counts as in time: with 30000, an answer at 30000 ms passes and one
    // at 30001 ms fails. The replaceable clock is read on each call, so the result follows
    // whatever Relogio returns at that moment.
    const auto noPrazo = [&] {
        return inicio.msecsTo(TfrmConsultaProcessoESAJ::Relogio()) <= TfrmConsultaProcessoESAJ::PrazoSondaMs;
    };
    bool carregada = false;
    QEventLoop espera;
    QObject::connect(pagina.get(), &TPaginaWeb::CarregamentoConcluido, &espera, [&] {
        carregada = true;
        espera.quit();
    });
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, &espera, [&] {
        if (!noPrazo())
            espera.quit();
    });
    // Polls every 100 ms instead of setting one timer for the whole limit, because the limit is
    // measured with Relogio and not with Qt's own timers. A replaced clock that jumps ahead
    // therefore ends the wait at the next tick.
    relogio.start(100);
    pagina->Navegar(endereco);
    // The load may have finished inside Navegar. A quit() sent before exec() has no effect, so
    // entering the loop then would wait out the whole limit for a signal already gone.
    if (!carregada)
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    relogio.stop();
    if (!carregada || !noPrazo())
        return false;

    // The engine hands the text later, from the event loop: what it writes
    // must outlive this call.
    struct TLeitura
    {
        QString Texto;
        bool Recebido = false;
        QEventLoop Espera;
    };
    // Shared with the callback, which keeps its own reference. If the wait below gives up first, a
    // text arriving later still writes to live memory and quits a loop that nobody is running.
    auto leitura = std::make_shared<TLeitura>();
    pagina->TextoVisivel([leitura](const QString &texto) {
        leitura->Texto = texto;
        leitura->Recebido = true;
        leitura->Espera.quit();
    });
    if (!leitura->Recebido) {
        // This second wait uses real time and starts anew, so it can run past the limit. The final
        // noPrazo() settles it: a load done at 29 s whose text comes at 35 s is still a failure
        // under a 30 s limit.
        QTimer::singleShot(TfrmConsultaProcessoESAJ::PrazoSondaMs, &leitura->Espera, &QEventLoop::quit);
        leitura->Espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return PortalTribunal::PaginaRespondeu(leitura->Recebido && noPrazo(), leitura->Texto.size());
}

// The label has no parent here; the layout it is added to gives it one, and with it an owner.
QLabel *Texto(const QString &texto)
{
    auto *rotulo = new QLabel(texto);
    rotulo->setWordWrap(true);
    return rotulo;
}

} // namespace consultaESAJ

// In milliseconds, for one probe. TestarURLTJSP may run two in a row, so its caller can wait for
// more than this.
int TfrmConsultaProcessoESAJ::PrazoSondaMs = 30000;
std::function<QDateTime()> TfrmConsultaProcessoESAJ::Relogio = [] { return QDateTime::currentDateTimeUtc(); };

TfrmConsultaProcessoESAJ::TfrmConsultaProcessoESAJ(int idExecucao, QWidget *pai)
    : QDialog(pai)
    , FIdExecucao(idExecucao)
{
    setObjectName(QStringLiteral("frmConsultaProcessoESAJ"));
    setWindowTitle(QStringLiteral("Consulta de Processo e-SAJ"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    setMinimumSize(500, 492);
    resize(900, 640);
    // Comes after resize(), so that a stored place and size win over the default 900 x 640.
    RestaurarPosicaoJanela(*this, NomePosicao);

    auto *barra = new QToolBar;
    const auto botao = [barra](const QString &texto) {
        auto *b = new QToolButton;
        b->setText(texto);
        barra->addWidget(b);
        return b;
    };
    btnLogin = botao(QStringLiteral("Login"));
    btnRecarregar = botao(QStringLiteral("Recarregar"));
    btnOriginal = botao(QStringLiteral("Original"));
    barra->addSeparator();
    barra->addWidget(new QLabel(QStringLiteral("Endereço: ")));
    edtEndereco = new QLineEdit;
    edtEndereco->setReadOnly(true);
    barra->addWidget(edtEndereco);
    btnFechar = botao(QStringLiteral("Fechar"));

    pcAbas = new QTabWidget;
    pcAbas->setTabsClosable(true);
    tabLogin = new QWidget;
    tabLogin->setObjectName(QStringLiteral("tabLogin"));
    FPaginaLogin = NovaPagina(tabLogin);
    // Runs after each load and not just once, because a new document drops the style put into the
    // previous one. The tabs of digital-folder links get no such script.
    connect(FPaginaLogin, &TPaginaWeb::CarregamentoConcluido, this,
            [this] { FPaginaLogin->ExecutarScript(PortalTribunal::ScriptEstilo(PortalTribunal::EstiloTJSP())); });
    pcAbas->addTab(tabLogin, QStringLiteral("Login"));
    tabESAJ = MontarESAJ();
    tabESAJ->setObjectName(QStringLiteral("tabESAJ"));
    pcAbas->addTab(tabESAJ, QStringLiteral("e-SAJ"));
    // Neither the login tab nor the correction's can be closed.
    for (int i = 0; i < 2; ++i)
        if (QWidget *fechar = pcAbas->tabBar()->tabButton(i, QTabBar::RightSide))
            fechar->hide();
    pcAbas->setCurrentWidget(tabESAJ);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra);
    layout->addWidget(pcAbas, 1);

    connect(btnLogin, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { AbrirLogin(); }); });
    connect(btnRecarregar, &QToolButton::clicked, this, &TfrmConsultaProcessoESAJ::Recarregar);
    // The window opens no page of the original process.
    btnOriginal->setEnabled(false);
    connect(btnFechar, &QToolButton::clicked, this, &QDialog::reject);
    // Connected after both tabs were added and one was selected, so AbaMudou does not run while
    // the window is still being built.
    connect(pcAbas, &QTabWidget::currentChanged, this, &TfrmConsultaProcessoESAJ::AbaMudou);
    connect(pcAbas, &QTabWidget::tabCloseRequested, this, &TfrmConsultaProcessoESAJ::FecharAba);

    // The default address. LocalizarCNJOriginal replaces it after construction, and the clerk can
    // edit it; copying and opening both use the text as it stands then.
    edtURL->setText(PortalTribunal::EnderecoConsulta(Info.Cliente.Estado).toString());
    // Needs every control of MontarESAJ to exist. At the start nothing is ticked, so the options
    // and btnAplicar begin disabled.
    AtualizarOpcoes();
    consultaESAJ::Janela = this;
}

TfrmConsultaProcessoESAJ::~TfrmConsultaProcessoESAJ()
{
    // Clears the pointer only when it refers to this window, so destroying one dialog never
    // unregisters another.
    if (consultaESAJ::Janela == this)
        consultaESAJ::Janela = nullptr;
}

void TfrmConsultaProcessoESAJ::done(int resultado)
{
    // Accepting, rejecting and closing the dialog all end in done(), so the place is kept
    // whichever way the clerk leaves.
    GuardarPosicaoJanela(*this, NomePosicao);
    QDialog::done(resultado);
}

QWidget *TfrmConsultaProcessoESAJ::MontarESAJ()
{
    using consultaESAJ::Texto;
    auto *aba = new QWidget;
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(Texto(QStringLiteral(
        "Devido às políticas de segurança do Tribunal de Justiça, não foi possível fazer confirmação automática do "
        "recebimento do processo pelo TJ.\nNo link abaixo, você poderá consultar a situação do processo no site do TJ.")));
    edtURL = new QLineEdit;
    layout->addWidget(edtURL);
    auto *linha = new QHBoxLayout;
    btnCopiarURL = new QPushButton(QStringLiteral("Copiar url do TJ"));
    btnAbrirSite = new QPushButton(QStringLiteral("Abrir site do TJ"));
    linha->addWidget(btnCopiarURL);
    linha->addWidget(btnAbrirSite);
    linha->addStretch();
    layout->addLayout(linha);
    layout->addWidget(Texto(QStringLiteral("Após conferir no site do TJ se o processo existe ou não, temos algumas opções "
                                           "para que você prossiga com o fluxo interno do sistema.")));
    chkCiente = new QCheckBox(QStringLiteral("Estou ciente da ação a ser tomada, e sou responsável pelas informações "
                                             "passadas manualmente para o sistema."));
    layout->addWidget(chkCiente);
    grpOpcoes = new QGroupBox(QStringLiteral("Opções"));
    auto *opcoes = new QVBoxLayout(grpOpcoes);
    rbReabilitar = new QRadioButton(QStringLiteral(
        "Não encontrei o processo no site do TJ, verifiquei que ele não existe mesmo, vou reabilitar o envio."));
    rbAjuizar = new QRadioButton(
        QStringLiteral("O processo existe, e eu consegui o número com auxilio da url acima. Número do processo:"));
    opcoes->addWidget(rbReabilitar);
    opcoes->addWidget(rbAjuizar);
    edtProcesso = new QLineEdit;
    // The mask takes 20 digits (7+2+4+1+2+4). The punctuation is for display only: AplicarAcao
    // passes the text through Digitos before using it.
    const TMascaraEdicao mascara = ConverterMascara(QStringLiteral("9999999-99.9999.9.99.9999;0; "));
    edtProcesso->setInputMask(mascara.MascaraQt);
    edtProcesso->setMaximumWidth(220);
    opcoes->addWidget(edtProcesso);
    layout->addWidget(grpOpcoes);
    layout->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnAplicar = new QPushButton(QStringLiteral("Aplicar ação"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    botoes->addWidget(btnAplicar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    connect(btnCopiarURL, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(edtURL->text()); });
    // AbrirSite reports an unusable address by throwing ERecusa, so the button calls it inside
    // ExecutarAcao, as btnAplicar does with AplicarAcao.
    connect(btnAbrirSite, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AbrirSite(); }); });
    connect(chkCiente, &QCheckBox::toggled, this, &TfrmConsultaProcessoESAJ::AtualizarOpcoes);
    connect(rbReabilitar, &QRadioButton::toggled, this, &TfrmConsultaProcessoESAJ::AtualizarOpcoes);
    connect(rbAjuizar, &QRadioButton::toggled, this, &TfrmConsultaProcessoESAJ::AtualizarOpcoes);
    connect(btnAplicar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AplicarAcao(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    return aba;
}

void TfrmConsultaProcessoESAJ::AtualizarOpcoes()
{
    // The state is worked out afresh from the three controls, so the order of their signals does
    // not matter, even when switching options fires twice. Unticking chkCiente keeps the chosen
    // option but disables it: with rbAjuizar chosen and chkCiente off, btnAplicar is off and
    // edtProcesso is blocked through its group.
    grpOpcoes->setEnabled(chkCiente->isChecked());
    edtProcesso->setEnabled(rbAjuizar->isChecked());
    btnAplicar->setEnabled(chkCiente->isChecked() && (rbReabilitar->isChecked() || rbAjuizar->isChecked()));
}

// Fills aba with a web page that becomes its child. Recarregar and AbaMudou rely on that to find
// the page with findChild, and deleting the tab deletes the page too.
TPaginaWeb *TfrmConsultaProcessoESAJ::NovaPagina(QWidget *aba)
{
    TPaginaWeb *pagina = CriarPaginaWeb(aba);
    auto *layout = new QVBoxLayout(aba);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pagina);
    connect(pagina, &TPaginaWeb::LinkPastaDigital, this, &TfrmConsultaProcessoESAJ::LinkPastaDigital);
    // A page that finishes loading in a background tab must not overwrite the address of the tab
    // being looked at; AbaMudou shows it once that tab is selected.
    connect(pagina, &TPaginaWeb::CarregamentoConcluido, this, [this, aba, pagina] {
        if (pcAbas->currentWidget() == aba)
            edtEndereco->setText(pagina->EnderecoAtual().toString());
    });
    return pagina;
}

TfrmConsultaProcessoESAJ *TfrmConsultaProcessoESAJ::Aberta()
{
    return consultaESAJ::Janela;
}

bool TfrmConsultaProcessoESAJ::AbrirConsulta(const QString &processoCNJ, const QString &cnjOriginal, int idExecucao,
                                             QWidget *pai)
{
    Q_UNUSED(processoCNJ);
    Q_UNUSED(cnjOriginal);
    // False here looks the same to the caller as a cancelled dialog; Aberta() tells the two apart.
    if (consultaESAJ::Janela)
        return false;
    TfrmConsultaProcessoESAJ janela(idExecucao, pai);
    janela.pcAbas->setCurrentWidget(janela.tabESAJ);
    return janela.exec() == QDialog::Accepted;
}

QString TfrmConsultaProcessoESAJ::LocalizarCNJOriginal(const QString &processoCNJ, QWidget *pai)
{
    if (consultaESAJ::Janela)
        return {};
    // Execution 0 makes AplicarAcao skip both the questions and the corrections, so accepting only
    // closes the window and leaves the digits in FProcesso.
    TfrmConsultaProcessoESAJ janela(0, pai);
    janela.pcAbas->setTabVisible(janela.pcAbas->indexOf(janela.tabLogin), false);
    janela.btnLogin->setEnabled(false);
    janela.edtURL->setText(
        PortalTribunal::EnderecoLocalizarCNJ(PortalTribunal::ForoConfigurado(), Digitos(processoCNJ)).toString());
    janela.pcAbas->setCurrentWidget(janela.tabESAJ);
    // Accepting with rbReabilitar chosen also returns an empty text, since no number was confirmed
    // in that case.
    if (janela.exec() != QDialog::Accepted || !janela.rbAjuizar->isChecked())
        return {};
    return janela.FProcesso;
}

void TfrmConsultaProcessoESAJ::TestarURLTJSP(bool &portalResponde, bool &conexaoGeral)
{
    portalResponde = consultaESAJ::Sondar(PortalTribunal::EnderecoLogin(false));
    // The second probe runs only if the first failed, as a portal that answers already proves the
    // connection. False and true together mean that the network works but the portal does not
    // answer.
    conexaoGeral = portalResponde || consultaESAJ::Sondar(PortalTribunal::EnderecoSonda());
}

void TfrmConsultaProcessoESAJ::AbrirLogin()
{
    const int indice = pcAbas->indexOf(tabLogin);
    // LocalizarCNJOriginal hides this tab. The check covers callers that reach the method without
    // going through the disabled button.
    if (!pcAbas->isTabVisible(indice))
        return;
    const bool certificado = PortalTribunal::LoginPorCertificado(Info.Codigo_Usuario);
    pcAbas->setTabText(indice, certificado ? QStringLiteral("Login - Certificado") : QStringLiteral("Login"));
    const QUrl endereco = PortalTribunal::EnderecoLogin(certificado);
    edtEndereco->setText(endereco.toString());
    FPaginaLogin->Navegar(endereco);
    pcAbas->setCurrentWidget(tabLogin);
}

QWidget *TfrmConsultaProcessoESAJ::AbaDoNome(const QString &nome) const
{
    for (int i = 0; i < pcAbas->count(); ++i)
        if (pcAbas->widget(i)->objectName() == nome)
            return pcAbas->widget(i);
    return nullptr;
}

void TfrmConsultaProcessoESAJ::LinkPastaDigital(const QString &id, const QUrl &endereco, const QString &texto)
{
    // The page's report is checked again by the rule: only a digital-folder
    // anchor opens a tab, and only over the web.
    const QString idLink = PortalTribunal::IdLinkPasta(QStringLiteral("a"), id);
    if (idLink.isEmpty() || !PortalTribunal::PodeAbrirNoNavegador(endereco))
        return;
    QWidget *ativa = pcAbas->currentWidget();
    // The name joins the tab the link was clicked in and the link's id, so the same link clicked
    // twice in one tab reuses its tab, while from another tab it opens a separate one.
    const QString nome = ativa->objectName() + idLink;
    if (QWidget *aberta = AbaDoNome(nome)) {
        pcAbas->setCurrentWidget(aberta);
        return;
    }
    auto *aba = new QWidget;
    aba->setObjectName(nome);
    TPaginaWeb *pagina = NovaPagina(aba);
    pcAbas->addTab(aba, PortalTribunal::TituloAbaLink(idLink, pcAbas->tabText(pcAbas->indexOf(ativa)), texto));
    pagina->Navegar(endereco);
    pcAbas->setCurrentWidget(aba);
}

void TfrmConsultaProcessoESAJ::Recarregar()
{
    // The e-SAJ tab holds no web page, so findChild gives null there and nothing happens. A page
    // that has not been navigated yet has no address to reload.
    auto *pagina = pcAbas->currentWidget()->findChild<TPaginaWeb *>();
    if (pagina && !pagina->EnderecoAtual().isEmpty())
        pagina->Navegar(pagina->EnderecoAtual());
}

void TfrmConsultaProcessoESAJ::AbaMudou(int indice)
{
    // Qt reports -1 when no tab is current.
    if (indice < 0)
        return;
    // On the e-SAJ tab, which has no page, the bar keeps the last address shown.
    if (auto *pagina = pcAbas->widget(indice)->findChild<TPaginaWeb *>())
        edtEndereco->setText(pagina->EnderecoAtual().toString());
}

void TfrmConsultaProcessoESAJ::FecharAba(int indice)
{
    QWidget *aba = pcAbas->widget(indice);
    // Compares widgets and not positions, so the two fixed tabs stay protected wherever they
    // stand.
    if (aba == tabLogin || aba == tabESAJ)
        return;
    pcAbas->removeTab(indice);
    // removeTab() only detaches the widget, so it must be deleted here. Deletion waits for the
    // event loop, leaving the widget alive while the current signal is still being handled.
    aba->deleteLater();
}

void TfrmConsultaProcessoESAJ::AbrirSite()
{
    // fromUserInput() completes what was typed, so a host name without a scheme becomes an http
    // address before the check.
    const QUrl endereco = QUrl::fromUserInput(edtURL->text().trimmed());
    if (!PortalTribunal::PodeAbrirNoNavegador(endereco))
        throw ERecusa(QStringLiteral("Abrir site do TJ"), QStringLiteral("Informe um endereço http ou https."));
    AbrirEnderecoNoDesktop(endereco);
}

void TfrmConsultaProcessoESAJ::AplicarAcao()
{
    // Set before the choice is examined, because LocalizarCNJOriginal reads it after the dialog
    // closes.
    FProcesso = Digitos(edtProcesso->text());
    // Without an execution (the lookup of a number, a consultation from
    // elsewhere) nothing is changed, so nothing is asked.
    const bool semExecucao = FIdExecucao <= 0;
    if (rbReabilitar->isChecked()) {
        if (!semExecucao) {
            if (!Dialogos().Pergunta(TCorrecaoSituacaoESAJ::TituloReabilitar, TCorrecaoSituacaoESAJ::PerguntaReabilitar())) {
                // Answering no closes the whole window as a rejection, so AbrirConsulta returns
                // false and the clerk does not go back to the options.
                reject();
                return;
            }
            TCorrecaoSituacaoESAJ::Reabilitar(FIdExecucao);
        }
        accept();
        return;
    }
    if (!rbAjuizar->isChecked())
        return;
    // The number is checked before the question and also without an execution, so lookup mode goes
    // through the same check.
    TCorrecaoSituacaoESAJ::ConferirNumero(FProcesso);
    if (!semExecucao) {
        if (!Dialogos().Pergunta(TCorrecaoSituacaoESAJ::TituloCorrigir, TCorrecaoSituacaoESAJ::PerguntaAjuizar(FProcesso))) {
            reject();
            return;
        }
        // accept() comes after this call: if it throws, the window stays open and the caller is
        // not told that the action was applied.
        TCorrecaoSituacaoESAJ::Ajuizar(FIdExecucao, FProcesso);
    }
    accept();
}

void ConsultarProcessoOnline(QWidget *pai, const QString &uf, const QString &processoCnj)
{
    // The comparison is case-sensitive. The São Paulo window is modal and holds the caller until
    // it closes, while the Rio de Janeiro one is shown and the call returns at once.
    if (uf == QLatin1String("SP"))
        TfrmConsultaProcessoESAJ::AbrirConsulta(processoCnj, QString(), 0, pai);
    else if (uf == QLatin1String("RJ"))
        TfrmConsultaProcessoTJRJ::AbrirConsulta(processoCnj, pai);
}

void RegistrarConsultaProcessoOnline()
{
    // Registers the function itself, with no object to keep alive.
    TFabrica<IConsultaProcessoOnline>::RegistrarChamada(&ConsultarProcessoOnline);
}
