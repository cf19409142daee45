/*
 * Builds message dialogs from a bit mask of buttons, in two variants: one can hold back its
 * affirmative buttons for a countdown, the other takes its captions from the caller. The
 * constructor makes the buttons in table order, and a click passes through Responder, which turns
 * the button into a result code and closes the dialog with it. Closing without a button goes
 * through reject. Both ways end in done, which stops the countdown.
 */
#include "MensagemBotoes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int msgbot_LarguraBotao = 75;
constexpr int msgbot_LarguraBotaoLongo = 110;
constexpr int msgbot_TamanhoIcone = 32;
constexpr int msgbot_IntervaloTimer = 1000;

// One row per button: its bit in the mask, its caption in UTF-8, the code a click returns and the
// least width. A row with mrNenhum is a button that does not close the dialog.
struct msgbot_TDefinicao {
    IDialogos::TBotao Botao;
    const char *Legenda;
    int Resultado;
    int Largura;
};

// The buttons in the order the dialog shows them.
const msgbot_TDefinicao msgbot_Definicoes[] = {
    {IDialogos::btnSim, "&Sim", IDialogos::mrSim, msgbot_LarguraBotao},
    {IDialogos::btnNao, "&Não", IDialogos::mrNao, msgbot_LarguraBotao},
    {IDialogos::btnOK, "&OK", IDialogos::mrOK, msgbot_LarguraBotao},
    {IDialogos::btnCancelar, "&Cancelar", IDialogos::mrCancelar, msgbot_LarguraBotao},
    {IDialogos::btnAnular, "&Anular", IDialogos::mrAnular, msgbot_LarguraBotao},
    {IDialogos::btnRepetir, "&Repetir", IDialogos::mrRepetir, msgbot_LarguraBotao},
    {IDialogos::btnIgnorar, "&Ignorar", IDialogos::mrIgnorar, msgbot_LarguraBotao},
    {IDialogos::btnTodos, "&Todos", IDialogos::mrTodos, msgbot_LarguraBotao},
    {IDialogos::btnNaoParaTodos, "Não para todos", IDialogos::mrNaoParaTodos, msgbot_LarguraBotaoLongo},
    {IDialogos::btnSimParaTodos, "Sim para &todos", IDialogos::mrSimParaTodos, msgbot_LarguraBotaoLongo},
    {IDialogos::btnAjuda, "Aj&uda", IDialogos::mrNenhum, msgbot_LarguraBotao},
};

// A button missing from the table falls back to the first row, btnSim; the dialog's own buttons
// are made from the table and so find their own row.
const msgbot_TDefinicao &msgbot_Definicao(IDialogos::TBotao botao)
{
    for (const msgbot_TDefinicao &definicao : msgbot_Definicoes)
        if (definicao.Botao == botao)
            return definicao;
    return msgbot_Definicoes[0];
}

QStyle::StandardPixmap msgbot_Icone(IDialogos::TTipoMensagem tipo)
{
    switch (tipo) {
    case IDialogos::TTipoMensagem::Aviso: return QStyle::SP_MessageBoxWarning;
    case IDialogos::TTipoMensagem::Erro: return QStyle::SP_MessageBoxCritical;
    case IDialogos::TTipoMensagem::Informacao: return QStyle::SP_MessageBoxInformation;
    case IDialogos::TTipoMensagem::Confirmacao: return QStyle::SP_MessageBoxQuestion;
    case IDialogos::TTipoMensagem::Personalizado: break;
    }
    // SP_CustomBase stands for no icon; the constructor tests for it and hides the label.
    return QStyle::SP_CustomBase;
}

// The suite's texts break lines with a carriage return.
QString msgbot_Linhas(const QString &texto)
{
    QString linhas = texto;
    // Pairs go first: "A\r\nB\rC" becomes three lines, whereas replacing the lone returns first
    // would turn the pair into two breaks.
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return linhas;
}

void msgbot_Legenda(QPushButton *botao, const QString &legenda)
{
    if (botao)
        botao->setText(legenda);
}

void msgbot_Habilitar(QPushButton *botao, bool habilitado)
{
    if (botao)
        botao->setEnabled(habilitado);
}

} // namespace

// ---- Countdown

TTimerDialog::TTimerDialog(QObject *AOwner)
    : QTimer(AOwner)
{
    connect(this, &QTimer::timeout, this, &TTimerDialog::DialogTimer);
}

// Rewrites the captions from fixed texts each time, so suffixes do not pile up. Buttons the dialog
// lacks are null and passed over.
void TTimerDialog::Legendas(const QString &sufixo)
{
    msgbot_Legenda(FYes, QStringLiteral("&Sim") + sufixo);
    msgbot_Legenda(FOK, QStringLiteral("&OK") + sufixo);
    msgbot_Legenda(FAll, QStringLiteral("&Todos") + sufixo);
    msgbot_Legenda(FYesToAll, QStringLiteral("Sim para todos") + sufixo);
}

// The button pointers must be set before this call, as it relabels and disables those buttons at
// once.
void TTimerDialog::Iniciar(int segundos)
{
    FSeconds = segundos;
    Legendas(QStringLiteral(" -> %1").arg(FSeconds));
    for (QPushButton *botao : {FYes.data(), FOK.data(), FAll.data(), FYesToAll.data()})
        msgbot_Habilitar(botao, false);
    setInterval(msgbot_IntervaloTimer);
    start();
}

void TTimerDialog::DialogTimer()
{
    // Shows the count, then lowers it; the tick that finds 0 restores the captions and enables the
    // buttons. Iniciar(2) shows 2, the next two ticks show 2 and 1, and the third releases the
    // buttons.
    if (FSeconds != 0) {
        Legendas(QStringLiteral(" -> %1").arg(FSeconds));
        --FSeconds;
        return;
    }
    Legendas(QString());
    for (QPushButton *botao : {FYes.data(), FOK.data(), FAll.data(), FYesToAll.data()})
        msgbot_Habilitar(botao, true);
    stop();
}

// ---- The dialog

TDialogoMensagem::TDialogoMensagem(const QString &AText, const QString &ACaption,
                                   IDialogos::TTipoMensagem ADlgType, int AButtons, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(ACaption);

    Icone = new QLabel(this);
    const QStyle::StandardPixmap icone = msgbot_Icone(ADlgType);
    if (icone != QStyle::SP_CustomBase)
        Icone->setPixmap(style()->standardIcon(icone).pixmap(msgbot_TamanhoIcone, msgbot_TamanhoIcone));
    else
        Icone->hide();
    Texto = new QLabel(msgbot_Linhas(AText), this);
    // Plain text, so that markup in a message is shown literally instead of being interpreted.
    Texto->setTextFormat(Qt::PlainText);

    FLinhaBotoes = new QWidget(this);
    auto *linhaBotoes = new QHBoxLayout(FLinhaBotoes);
    linhaBotoes->setContentsMargins(0, 0, 0, 0);
    linhaBotoes->addStretch();
    for (const msgbot_TDefinicao &definicao : msgbot_Definicoes) {
        if (!(AButtons & definicao.Botao))
            continue;
        auto *botao = new QPushButton(QString::fromUtf8(definicao.Legenda), FLinhaBotoes);
        botao->setMinimumWidth(definicao.Largura);
        const IDialogos::TBotao tipo = definicao.Botao;
        connect(botao, &QPushButton::clicked, this, [this, tipo] { Responder(tipo); });
        linhaBotoes->addWidget(botao);
        FBotoes.append({definicao.Botao, botao});
    }
    linhaBotoes->addStretch();

    // The default button is OK if present, else Sim, else the first one made: with Não and
    // Cancelar it is Não.
    QPushButton *padrao = Botao(IDialogos::btnOK);
    if (!padrao)
        padrao = Botao(IDialogos::btnSim);
    if (!padrao && !FBotoes.isEmpty())
        padrao = FBotoes.first().Widget;
    if (padrao)
        padrao->setDefault(true);

    auto *mensagem = new QHBoxLayout;
    mensagem->addWidget(Icone, 0, Qt::AlignTop);
    mensagem->addSpacing(12);
    mensagem->addWidget(Texto, 1);
    auto *layout = new QVBoxLayout(this);
    // Ties the dialog's size to its contents, so the user cannot resize it and it follows later
    // changes of the buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(mensagem);
    layout->addSpacing(12);
    layout->addWidget(FLinhaBotoes);
}

QPushButton *TDialogoMensagem::Botao(IDialogos::TBotao botao) const
{
    for (const TBotaoDialogo &existente : FBotoes)
        if (existente.Botao == botao)
            return existente.Widget;
    return nullptr;
}

QList<QPushButton *> TDialogoMensagem::Botoes() const
{
    QList<QPushButton *> botoes;
    for (const TBotaoDialogo &existente : FBotoes)
        botoes.append(existente.Widget);
    return botoes;
}

void TDialogoMensagem::Responder(IDialogos::TBotao botao)
{
    const int resultado = msgbot_Definicao(botao).Resultado;
    // btnAjuda ends here: its click leaves the dialog open and FResultado as it was.
    if (resultado == IDialogos::mrNenhum)
        return;
    FResultado = resultado;
    done(resultado);
}

// Esc and the window's close button arrive here, so they count as Cancelar even when the dialog
// has no such button.
void TDialogoMensagem::reject()
{
    FResultado = IDialogos::mrCancelar;
    done(IDialogos::mrCancelar);
}

void TDialogoMensagem::done(int resultado)
{
    if (Timer)
        Timer->stop();
    QDialog::done(resultado);
}

// Captions are matched to buttons by position in table order, whatever order the mask was written
// in: for Cancelar and Sim the first caption goes to Sim. A button without a new caption keeps its
// own, and extra captions are ignored.
void TDialogoMensagem::TrocarLegendas(const QStringList &legendas)
{
    auto *linhaBotoes = static_cast<QHBoxLayout *>(FLinhaBotoes->layout());
    while (QLayoutItem *item = linhaBotoes->takeAt(0))
        delete item;   // the buttons stay; only the layout's items go
    linhaBotoes->setSpacing(1);
    for (int i = 0; i < FBotoes.size(); ++i) {
        QPushButton *botao = FBotoes.at(i).Widget;
        if (i < legendas.size())
            botao->setText(legendas.at(i));
        QString semAtalho = botao->text();
        semAtalho.remove(QLatin1Char('&'));
        // The ampersand marks the shortcut and takes no room, so it is left out of the measure. A
        // caption 90 pixels wide gives 100; one of 40 gives the minimum, 75.
        const int largura = qMax(msgbot_LarguraBotao, botao->fontMetrics().horizontalAdvance(semAtalho) + 10);
        botao->setMinimumWidth(0);
        botao->setFixedWidth(largura);
        linhaBotoes->addWidget(botao);
    }
    linhaBotoes->addSpacing(1 + 50);
    linhaBotoes->addStretch();
}

// ---- The two dialogs

std::unique_ptr<TDialogoMensagem> CriarMessageTimer(const QString &AText, const QString &ACaption,
                                                    IDialogos::TTipoMensagem ADlgType, int AButtons, int ATimer,
                                                    QWidget *pai)
{
    auto dialogo = std::make_unique<TDialogoMensagem>(AText, ACaption, ADlgType, AButtons, pai);
    if (ATimer > 0) {
        // The timer belongs to the dialog and dies with it. Botao answers null for a button not in
        // the mask, which the timer accepts.
        dialogo->Timer = new TTimerDialog(dialogo.get());
        dialogo->Timer->FYes = dialogo->Botao(IDialogos::btnSim);
        dialogo->Timer->FOK = dialogo->Botao(IDialogos::btnOK);
        dialogo->Timer->FAll = dialogo->Botao(IDialogos::btnTodos);
        dialogo->Timer->FYesToAll = dialogo->Botao(IDialogos::btnSimParaTodos);
        dialogo->Timer->Iniciar(ATimer);
    }
    return dialogo;
}

std::unique_ptr<TDialogoMensagem> CriarCustomMessage(const QString &AText, const QString &ACaption,
                                                     IDialogos::TTipoMensagem ADlgType, int AButtons,
                                                     const QStringList &AButtonCaptions, QWidget *pai)
{
    auto dialogo = std::make_unique<TDialogoMensagem>(AText, ACaption, ADlgType, AButtons, pai);
    dialogo->TrocarLegendas(AButtonCaptions);
    return dialogo;
}

#include "moc_MensagemBotoes.cpp"
