#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class TEditorPaginado;

// "Editor de E-mail": the body of one e-mail layout, on its A4 pages. The
// menus insert the source's field tags and the layout's parameter tags in
// one piece, the client body's data and the page fields; "Validar" lists
// the broken and unknown tags; closing keeps the window open while a tag
// is left open, and asks whether to keep a modified text. It writes
// nothing to the database: the caller stores what it hands back.
class TfrmEditorEmail : public QDialog
{
    Q_OBJECT

public:
    // Opens the editor modally with conteudo (the layout's RTF). True when
    // the text is to be stored: saida then holds it.
    static bool LayoutEmail(QByteArray &saida, int codArquivo, const QByteArray &conteudo, int codEmail);

    TfrmEditorEmail(int codArquivo, const QByteArray &conteudo, int codEmail, QWidget *pai = nullptr);

    bool Salvo() const { return salvo; }
    QByteArray RTF() const;

    // The menu commands.
    void Salvar();
    void Limpar();
    void Validar();
    void InserirCampo(int indice);
    void InserirParametro(int indice);
    void InserirCliente(int tag);

    TEditorPaginado *rceTexto = nullptr;
    QMenuBar *mnuPrincipal = nullptr;
    QMenu *mnuCampos = nullptr;       // "Campos do Arquivo"
    QMenu *mnuParametros = nullptr;   // "Parâmetros"
    QMenu *mnuCliente = nullptr;      // "Informações do Cliente"
    QLabel *lblStatus = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void MontarMenus();
    void LerCampos();
    void LerParametros();
    void AtualizarStatus();
    // The close check: false keeps the window open.
    bool PodeFechar();

    bool salvo = false;
    QStringList campos;
    QStringList parametros;
    int IDArquivo = 0;
    int IDEmail = 0;
};
