/*
 * Shows text lines under a description in a modal window and can write them to a file. ExibirLog
 * creates the window, fills it through Preencher, centres it and runs it until it closes. Saving
 * goes from btnSalvarClick through ExecutarAcao to Salvar, which takes the lines back from the
 * memo and not from the caller's list, so the file holds what the window shows.
 */
#include "frmLog.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "ImagensPadrao.h"
#include "Win1252.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString frmlog_Titulo = QStringLiteral("Salvar Log");

// The lines as a text file of the program: Windows-1252, each line ended
// by a carriage return and a line feed.
QByteArray frmlog_Texto(const QStringList &linhas)
{
    // The terminator follows the last line too: the lines "a" and "b" give a, CR LF, b, CR LF, and
    // an empty list gives an empty text.
    QString texto;
    for (const QString &linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    return ParaWin1252(texto);
}

} // namespace

TfrmLog::TfrmLog(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log"));
    // A fixed border with only the system menu.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    lblDescricao = new QLabel(this);
    memDescricao = new QPlainTextEdit(this);
    memDescricao->setReadOnly(true);
    memDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memDescricao->viewport()->setCursor(Qt::ArrowCursor);
    // A QPlainTextEdit receives its mouse events on the viewport, not on the widget itself, so the
    // filter is installed there and eventFilter compares against the same object.
    memDescricao->viewport()->installEventFilter(this);

    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setToolTip(QStringLiteral("Fechar"));
    ImgBotao(btnConfirmar, 11);
    ImgBotao(btnFechar, 24);
    ImgBotao(btnSalvar, 42);
    // eventFilter tests whether this button is hidden, so showing it also lets the memo keep the
    // focus after a click.
    btnConfirmar->setVisible(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblDescricao);
    layout->addWidget(memDescricao, 1);
    layout->addLayout(botoes);
    setFixedSize(492, 273);

    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmLog::btnSalvarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLog::ExibirLog(const QString &descricao, const QStringList &conteudo)
{
    // exec does not return until the dialog is closed, so the window can live on the stack.
    TfrmLog janela(QApplication::activeWindow());
    janela.Preencher(descricao, conteudo);
    // Centred on the desktop, whatever window called it.
    if (const QScreen *tela = QApplication::primaryScreen())
        janela.move(tela->availableGeometry().center() - janela.rect().center());
    janela.exec();
}

void TfrmLog::Preencher(const QString &descricao, const QStringList &conteudo)
{
    lblDescricao->setText(descricao);
    // Salvar splits the text at this same line feed, so an entry that itself holds a line feed
    // comes back as two lines in the file.
    memDescricao->setPlainText(conteudo.join(QLatin1Char('\n')));
}

void TfrmLog::btnSalvarClick()
{
    ExecutarAcao(this, [this] { Salvar(); }, frmlog_Titulo);
}

void TfrmLog::Salvar()
{
    QFileDialog dialogo(this, frmlog_Titulo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(QStringLiteral("txt"));
    dialogo.setNameFilter(QStringLiteral("Arquivo de Texto (*.txt)"));
    dialogo.selectFile(QStringLiteral("Log"));
    // The question before replacing a file is the program's own, in its
    // words, below.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    // Cancelling the dialog, or refusing the replacement below, ends the action without a message
    // and without writing.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString arquivo = dialogo.selectedFiles().constFirst();
    if (QFileInfo::exists(arquivo)
        && !Dialogos().Pergunta(frmlog_Titulo, QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?")
                                                   .arg(QFileInfo(arquivo).fileName())))
        return;

    // The lines of the memo as it shows them.
    const QStringList linhas = memDescricao->document()->isEmpty()
                                   ? QStringList()
                                   : memDescricao->toPlainText().split(QLatin1Char('\n'));
    // An empty memo arrives here as an empty list, because splitting an empty string would give
    // one empty entry and so a file with one blank line.
    GravarArquivoInteiro(arquivo, frmlog_Texto(linhas));
}

void TfrmLog::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The focus is set on each show, after the base has handled the event, so the keyboard starts
    // on the close button and not in the memo.
    btnFechar->setFocus();
}

bool TfrmLog::eventFilter(QObject *objeto, QEvent *evento)
{
    // The memo never keeps the caret while the confirmation is hidden.
    if (objeto == memDescricao->viewport() && btnConfirmar->isHidden()
        && (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease))
        btnFechar->setFocus();
    // The mouse event is not consumed here: moving the focus is a side effect, and the base
    // decides whether the event goes on.
    return QDialog::eventFilter(objeto, evento);
}

#include "moc_frmLog.cpp"
