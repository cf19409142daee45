#pragma once

#include "ArquivoForumRJ.h"
#include "F_Padrao.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TConjuntoDados;
class TGradeKolt;
class TcxProgressControl;

// "Lotes de Envio ao Fórum": sends pre-filed batches to the court as files,
// sends them again, reads the court's return files and shows the log. The
// Rio de Janeiro files are used when the client is in that state.
class TfrmArquivoForum : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmArquivoForum(QWidget *pai = nullptr);
    ~TfrmArquivoForum() override;

    TEstadoArquivoForum Estado;

    QRadioButton *rbEnvio = nullptr;
    QRadioButton *rbRetorno = nullptr;
    QRadioButton *rbReenvio = nullptr;
    QStackedWidget *pgPaginas = nullptr;
    QComboBox *cbLote = nullptr;
    QLineEdit *edPasta = nullptr;
    TGradeKolt *grDividas = nullptr;
    QLabel *lbTotal = nullptr;
    QCheckBox *ckQuitado = nullptr;
    QCheckBox *ckCancelado = nullptr;
    QCheckBox *ckAcordo = nullptr;
    QFrame *pnLegenda = nullptr;
    QPushButton *btGerar = nullptr;
    QPushButton *btImprimir = nullptr;
    QLabel *lbArquivo = nullptr;
    QPushButton *btAbrir = nullptr;
    QPushButton *btImportar = nullptr;
    QPushButton *btLogSistema = nullptr;
    QPlainTextEdit *mmRetorno = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPlainTextEdit *mmLog = nullptr;

    // The page of the checked radio button, its list and grid opened.
    void MostrarPagina();
    // The grid of the batch chosen in "Lote".
    void CarregarDividas();
    int LoteEscolhido() const;
    // "&Gerar" of the send or re-send page.
    void Gerar();
    // "&Abrir" of a return file, then "&Importar".
    void AbrirRetorno(const QString &arquivo);
    void Importar();

private:
    void MontarJanela();
    QWidget *PaginaLote();
    QWidget *PaginaRetorno();
    QWidget *PaginaLog();
    void CarregarLotes();

    std::unique_ptr<TConjuntoDados> FDividas;
    std::unique_ptr<TcxProgressControl> FProgresso;
    QString FArquivoRetorno;
};
