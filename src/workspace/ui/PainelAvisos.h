#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TFaixaPainel;
class TThreadDataSet;

// The notices panel on the left of the main window. At each login
// (FrameOn) it runs the user's notices in a worker with a connection of
// its own and shows a block for each notice that returned rows: the title
// on a blue bar and one line per row. The strip beside it collapses it to
// 10 pixels and expands it to 200; "Atualizar" runs the notices again,
// "Adicionar Aviso" (system administrators) opens their configuration.
class TPainelAvisos : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LarguraAberta = 200;
    static constexpr int LarguraFechada = 10;
    static inline const QColor clTitulo = QColor(83, 113, 168);
    static inline const QColor clSeparador = QColor(60, 60, 60);

    explicit TPainelAvisos(QWidget *pai = nullptr);
    ~TPainelAvisos() override;

    TFaixaPainel *pnlSeparadorAvisos = nullptr;
    QWidget *pnlCabecalho = nullptr;
    QToolButton *btnAtualizar = nullptr;
    QToolButton *btnAdicionar = nullptr;
    QScrollArea *scbAvisos = nullptr;
    QProgressBar *pgbProgresso = nullptr;

    // Once per login: the tables when missing, the blocks of this user.
    void FrameOn();
    // Starts the worker over the user's notices; true when some apply.
    bool GetAvisos();
    void ShowPanel(bool expandir);
    void SetLabelFechar();
    void DelTagAviso();

    void btnAtualizarClick();
    void btnAdicionarClick();
    void pnlSeparadorAvisosClick();

    // The notice blocks shown.
    QList<QFrame *> Blocos() const;
    // A worker is running, or its end has not reached the panel yet;
    // "Atualizar" does nothing meanwhile.
    bool Trabalhando() const;
    // 1: the next click on the strip expands the panel; 0: collapses it.
    int Estado() const { return FEstado; }

public slots:
    void AddPanel(const QString &titulo, const QStringList &linhas);

signals:
    // The worker has ended (all blocks added).
    void Concluido();

private:
    void TrabalhoTerminou();
    void PararTrabalho();

    QVBoxLayout *FBlocos = nullptr;
    int FEstado = 0;
    QPointer<TThreadDataSet> FTrabalho;
};
