#pragma once

#include "DocumentoRico.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QTextEdit;
class QToolButton;

// A modal dialog that edits a rich document's body: bold, italic,
// underline, font, size and alignment; the page, header and footer are kept
// as they were. Captioned "Editando Documento " and the file's name, with
// "&Salvar" and "&Fechar".
class TEditorDocumentoRico : public QDialog
{
    Q_OBJECT
public:
    TEditorDocumentoRico(QWidget *dono, TDocumentoRico &documento, const QString &nomeArquivo);

    QTextEdit *Editor = nullptr;
    QToolButton *btnNegrito = nullptr;
    QToolButton *btnItalico = nullptr;
    QToolButton *btnSublinhado = nullptr;
    QFontComboBox *cbxFonte = nullptr;
    QComboBox *cbxTamanho = nullptr;
    QButtonGroup *grpAlinhamento = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    QToolButton *NovoBotao(const QString &nome, const QString &texto, const QString &dica);
    void AplicarFormato(const QTextCharFormat &formato);
    void MostrarFormato(const QTextCharFormat &formato);
    void MostrarAlinhamento();
};

// The editor of the norms and procedures' documents (the office tools'
// hook): the stored text (RTF, or plain text kept from before) is edited in
// the dialog and, when the clerk saves, handed back as RTF.
bool EditarDocumentoRico(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto);
