#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class QWidget;

// "Seleção de Pasta": where exported or generated files go. The tree shows
// the folders of the computer; the folder box shows the tree's folder with
// one "/" at its end and may be typed into (a typed folder that does not
// exist is created, one level, on confirmation). In its second form the
// picker also asks for a file name and the suffix rule.
class TfrmSelecaoPasta : public QDialog
{
    Q_OBJECT

public:
    // The chosen folder ending in "/", or an empty text when cancelled.
    static QString SelecionarCaminho();
    // The tree starts on path; the file-name box proposes nome_arquivo, or
    // the module code when that is empty. path := folder box + file name
    // (in both cases; callers use it on 1 only); sufixo := "Contador"
    // chosen. 1 when confirmed, 2 when cancelled.
    static int ObtemCaminho(QString &path, bool &sufixo, const QString &nome_arquivo);

    QTreeView *stvPasta = nullptr;
    QLabel *lblDestino = nullptr;
    QLineEdit *edtCaminho = nullptr;
    QWidget *pnlArquivo = nullptr;
    QLineEdit *edtNomeArq = nullptr;
    QGroupBox *rdgSufixo = nullptr;
    QRadioButton *rdbContador = nullptr;
    QRadioButton *rdbReferencial = nullptr;
    QPushButton *BT_NovaPasta = nullptr;
    QPushButton *BT_Confirmar = nullptr;
    QPushButton *BT_Cancelar = nullptr;

    // The tree's current folder.
    QString PastaArvore() const;
    void IrParaPasta(const QString &pasta);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    explicit TfrmSelecaoPasta(bool comArquivo);

    void PastaMudou();
    void NovaPastaClick();
    void ConfirmarClick();

    QFileSystemModel *FPastas = nullptr;
    bool ComArquivo = false;
    bool entrou = false;
};
