#pragma once

#include "F_Padrao.h"
#include "ListaParametros.h"
#include "MathParser.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// "Parâmetros": the register of the running module's parameters. Opening
// it declares the module's parameters (rows that exist keep their values)
// and brings older parameter tables up to date. Everyone who opens it may
// list, search, filter by tags, keep tags and see a parameter's history;
// holders of <module>_GERE_PARAM also change values ("E&ditar").
class TF_Parametros : public TF_Padrao
{
    Q_OBJECT

public:
    // Throws EAbortado, after telling the clerk, when the parameter tables
    // could not be brought up to date.
    explicit TF_Parametros(QWidget *pai = nullptr);

    // The key that grants editing (the first of the module's
    // "_GERE_PARAM" keys the user holds; empty when none) and whether the
    // user holds it.
    QString GERE_Chave;
    bool GERE_Acesso = false;
    // Evaluates the parameters' validation expressions.
    TMathParser MathParser1;

    TListaParametros *Lista = nullptr;
    TConjuntoDados *Memoria = nullptr;

    QTabWidget *pcPaginas = nullptr;
    QWidget *tsGeral = nullptr;
    QWidget *tsCompetencia = nullptr;
    QWidget *tsMemoria = nullptr;
    QWidget *pnlLista = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *chkDetalhado = nullptr;
    TGradeKolt *grdParametros = nullptr;
    QLabel *lblTags = nullptr;
    QListWidget *lstTags = nullptr;
    QPushButton *btnAdicionarTag = nullptr;
    QPushButton *btnRemoverTag = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblMemoria = nullptr;
    TGradeKolt *grdMemoria = nullptr;
    QPushButton *btnFecharMemoria = nullptr;

    // The current row of the list; -1 when it is empty.
    int LinhaAtual() const;
    // Moves to the row of that code, when listed.
    void IrParaParametro(const QString &parametro);

    void btnEditarClick();
    void btnAdicionarTagClick();
    void btnRemoverTagClick();
    // Reloads the tag list, nothing ticked.
    void PreencheTags();
    // "E&ditar" only with a row and the right.
    void Botoes();
    // Reopens the list (keeping the current parameter) with the search
    // text, the ticked tags and the current tab.
    void AbrirLista();

    // The current row's validation expression holds for the value (the
    // value editor's check). Parser errors are thrown.
    bool ValidarParametro(const QString &valor);

protected:
    void FormClose(TCloseAction &acao) override;

private:
    void TrocarPagina(int pagina);
    void MostrarMemoria();
    void MostrarTagsAtuais();
    QStringList TagsMarcadas() const;

    int FPaginaLista = 0;   // the list's tab: 0 general, 1 competence
};
