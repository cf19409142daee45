#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class TEditorPaginado;

// The template editor: a page-mode rich-text editor with the template
// language's insert menus. It edits the RTF text it is given and hands it
// back when the clerk saves. Campos are the "&Campos da Tabela" lines,
// ListaDeFun the library's function lines, Parametros the "Parâmetro"
// lines (empty outside the document generator).
class TWordPadForm : public QDialog
{
    Q_OBJECT
public:
    TWordPadForm(QWidget *dono, int tipoImp);

    // "Editando Documento " and the name's part after its last "\" or ":".
    void SetFileName(const QString &nome);
    void CarregarTexto(const QString &texto);
    // The text last saved; Salvo says whether the clerk saved at all.
    QString Texto() const { return FTexto; }
    bool Salvo() const { return FSalvo; }

    int TipoImp = 0;
    QStringList Campos;
    QStringList ListaDeFun;
    QStringList Parametros;

    TEditorPaginado *Editor = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCampos = nullptr;
    QAction *actFuncoesModulo = nullptr;
    QAction *actOutrasFuncoes = nullptr;
    QAction *actParametro = nullptr;
    QAction *actComando = nullptr;
    QAction *actImprimirPaginas = nullptr;

    void Salvar();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void Inserir(const QStringList &linhas, const QString &abertura, const QString &fechamento,
                 const QString &semLinhas, bool abrirVazio);
    void ImprimirPaginas();

    QString FFileName;
    QString FTexto;
    bool FSalvo = false;
};

// The editor of the norms and procedures' documents (the office tools'
// hook): the stored text edited in the template editor and, when the clerk
// saves, handed back as RTF.
bool EditarNoWordPad(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto);
