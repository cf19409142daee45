/*
 * Shows the program's messages, questions and prompts as modal Qt boxes and turns the button
 * pressed into a plain return value. Each box is attached to the window active at that moment, or
 * has no parent when none is active.
 */
#include "DialogosQt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon IconeDaCaixa(IDialogos::TIcone icone)
{
    switch (icone) {
    case IDialogos::TIcone::Aviso: return QMessageBox::Warning;
    case IDialogos::TIcone::Erro: return QMessageBox::Critical;
    case IDialogos::TIcone::Pergunta: return QMessageBox::Question;
    case IDialogos::TIcone::Informacao: break;
    }
    // Reached by Informacao, which leaves the switch through break.
    return QMessageBox::Information;
}

} // namespace

void TDialogosQt::Mensagem(const QString &titulo, const QString &texto, TIcone icone)
{
    QMessageBox caixa(IconeDaCaixa(icone), titulo, texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.exec();
}

bool TDialogosQt::Pergunta(const QString &titulo, const QString &texto)
{
    QMessageBox caixa(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    caixa.setButtonText(QMessageBox::Yes, QStringLiteral("&Sim"));
    caixa.setButtonText(QMessageBox::No, QStringLiteral("&Não"));
    // Only Yes gives true; closing the box or pressing Esc counts as No.
    return caixa.exec() == QMessageBox::Yes;
}

// texto is both the initial text and the result. It changes only on OK, so a cancelled prompt
// leaves the caller's value alone.
bool TDialogosQt::EntrarTexto(const QString &titulo, const QString &rotulo, QString &texto)
{
    bool ok = false;
    const QString resposta = QInputDialog::getText(QApplication::activeWindow(), titulo, rotulo,
                                                   QLineEdit::Normal, texto, &ok);
    if (ok)
        texto = resposta;
    return ok;
}

int TDialogosQt::Escolher(const QString &titulo, const QString &rotulo, const QStringList &itens)
{
    bool ok = false;
    const QString escolhido = QInputDialog::getItem(QApplication::activeWindow(), titulo, rotulo, itens, 0,
                                                    false, &ok);
    // Qt returns the text, so the index is looked up: "C" chosen from A, B, C gives 2. Cancelling
    // gives -1, and a repeated text gives its first position.
    return ok ? static_cast<int>(itens.indexOf(escolhido)) : -1;
}
