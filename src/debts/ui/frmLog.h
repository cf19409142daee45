#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Log": the list of what a batch of the debt register left undone (the
// debts it could not process), under a one-line description, to read or to
// save as a text file.
class TfrmLog : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLog(QWidget *pai = nullptr);

    // Shows the description over the lines, modally; the caller keeps its
    // list.
    static void ExibirLog(const QString &descricao, const QStringList &conteudo);

    // Puts the description and the lines in the window.
    void Preencher(const QString &descricao, const QStringList &conteudo);

    // "&Salvar": asks where, and whether to replace a file that exists, and
    // writes the lines there as Windows-1252 text, one per line. The window
    // stays open. Runs inside the window's error boundary.
    void btnSalvarClick();

    QLabel *lblDescricao = nullptr;
    QPlainTextEdit *memDescricao = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Salvar();
};
