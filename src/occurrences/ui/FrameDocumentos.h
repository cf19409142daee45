#pragma once

#include "DocumentosFrame.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class TfrmVisualizarPDF;

// The documents of one record in a panel that other windows embed: the
// list on the left, the preview of the chosen document on the right (a PDF
// in the embedded viewer, a picture stretched or at its own size, else
// "<Sem Visualização>"; nothing is read for a clerk who may not open the
// documents), and the buttons to add, change, delete, open and
// export them. The rules live in TDocumentosFrame; this panel shows its
// state and reports refusals and failures under "Atenção".
class TFrameDocumentos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameDocumentos(QWidget *pai = nullptr);

    // Binds the panel to a record: its table and key, the clerk's manage
    // and query rights, a text added to every audit line (empty for none)
    // and whether the panel sits in a modal window ("Fechar" then closes
    // that window).
    void FrameOn(const QString &Tabela, int IDRegTabela, bool Gerencia, bool Pesquisa, const QString &Auditar,
                 bool AModal);

    TDocumentosFrame &Documentos() { return FDocumentos; }

    // The file dialog's filter in Qt's form; empty: the usual kinds.
    QString Filter_Documento;

    // The buttons' actions. The file and save dialogs of btArquivoClick and
    // btExportarClick hand their answer to CarregarArquivo and ExportarPara.
    void btNovoClick();
    void btEditarClick();
    void btExcluirClick();
    void btSalvarClick();
    void btCancelarClick();
    void btArquivoClick();
    void btVisualizarClick();
    void btExportarClick();
    void btFecharClick();
    // Takes the chosen file into the document being edited.
    void CarregarArquivo(const QString &caminho);
    // Writes the current document to the file, audits the export and hands
    // the file to the desktop's viewer (known document types only).
    void ExportarPara(const QString &caminho);

    QTableWidget *grdDocumentos = nullptr;
    QWidget *pnlDetalhe = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLabel *lblExtensao = nullptr;
    QLabel *lblCaminho = nullptr;
    QLineEdit *edtCaminho = nullptr;
    QPushButton *btArquivo = nullptr;
    QWidget *pnlOpcoes = nullptr;
    QCheckBox *chkTamanhoOriginal = nullptr;
    QScrollArea *scrImagem = nullptr;
    QLabel *imgDocumento = nullptr;
    QWidget *pnlPDF = nullptr;
    QLabel *lblSemVisualizacao = nullptr;
    QWidget *pnlBotoes = nullptr;
    QPushButton *btNovo = nullptr;
    QPushButton *btEditar = nullptr;
    QPushButton *btExcluir = nullptr;
    QPushButton *btVisualizar = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btExportar = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btFechar = nullptr;
    // The embedded PDF viewer, made when a PDF is first shown.
    TfrmVisualizarPDF *FormPDF = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void PreencherLista();
    void LinhaEscolhida();
    void Botoes();
    void Visualizar();
    void MostrarImagem();
    void MostrarSemVisualizacao(const QString &texto);
    QWidget *JanelaDona() const;

    TDocumentosFrame FDocumentos;
    bool FModal = false;
    QImage FImagem;
};
