#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of a long loop run on the main thread: a message
// line, a percentage bar and a cancel button. It shows from its creation
// on, without waiting; the loop drives it:
//   Maximo(n); then per item: when !Rodando(), abandon; do the item;
//   Atualiza(1); at the end Finaliza().
// "&Cancelar" asks the stop question once: "Deseja Encerrar o
// Processamento?", or the loop's own (DefinirPergunta); Yes stops the run
// at the loop's next Rodando(), No lets it go on. A close while running
// only hides the window and stops the run; a second close frees it, so
// callers keep it in a QPointer and never delete it themselves while it is
// shown.
class TProgresso : public QDialog
{
    Q_OBJECT

public:
    explicit TProgresso(QWidget *dono = nullptr);

    // Caption := Tit; message line := Msg.
    void Texto(const QString &Tit, const QString &Msg);
    // Bar maximum := i; position := 0.
    void Maximo(int i);
    // While running, position := position + i; then the window repaints.
    void Atualiza(int i);
    bool Rodando() const { return Flag; }
    // The caller goes on after a cancel request.
    void Continua() { Flag = true; }
    void Finaliza();
    // The question "&Cancelar" asks, in place of the window's own.
    void DefinirPergunta(const QString &titulo, const QString &texto);

    QLabel *Mensagem = nullptr;
    QProgressBar *barra = nullptr;
    QPushButton *Cancelar = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool event(QEvent *evento) override;
    void reject() override;

private:
    void CancelarClick();

    bool Flag = true;
    QString FTituloPergunta = QStringLiteral("Atenção!!!");
    QString FPergunta = QStringLiteral("Deseja Encerrar o Processamento?");
};

// The shared progress window, made by Criar_Progresso; null when none.
extern QPointer<TProgresso> Progresso;
