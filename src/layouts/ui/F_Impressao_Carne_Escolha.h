#pragma once

#include "EscolhaLayout.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TConjuntoDados;

// "Imprimir": the chooser of the layout a print uses, among the active
// layouts of one or several document kinds of the running module (the
// rules are TEscolhaLayout's). With several kinds a radio button per kind
// ("Consulta" for -1) switches the list; picking a layout checks its
// kind's button.
//
// Callers set the fields below, show it modally and read the modal
// result, Chave(), RadioButton1, RelEscolhido and RelImpresso.
class TF_Impressao_Carne_Escolha : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Impressao_Carne_Escolha(QWidget *pai = nullptr);
    ~TF_Impressao_Carne_Escolha() override;

    // ---- Set by the caller before showing
    // The kinds offered, in order; -1 is "Consulta".
    QList<int> xTipoRel;
    // The data's tribute (empty: none), certificate kind and certificate
    // module (0: no filter).
    QString Tributo;
    QString TipoCert;
    int ModuloCertidao = 0;
    // A message shown above the kinds; a blank one hides the panel.
    void DefinirMensagem(const QString &mensagem);

    // ---- Read by the caller afterwards
    // The chosen layout's id; null when none is selected.
    QVariant Chave() const;
    // The first kind's radio button (with one kind one that is never shown
    // and stays unchecked).
    QRadioButton *RadioButton1 = nullptr;
    // The kind of the radio button clicked last.
    int RelEscolhido = 0;
    // "Imprimir" was pressed.
    bool RelImpresso = false;

    // ---- The controls and their handlers
    QLabel *Pnl_Mensagem = nullptr;
    QGroupBox *Rad_Tipo = nullptr;
    QComboBox *RxDBLookupCombo2 = nullptr;
    QPushButton *Btn_Imprimir = nullptr;
    QPushButton *Btn_Fechar = nullptr;

    void RadioClick(int tipo);
    void Btn_ImprimirClick();
    const TEscolhaLayout &Escolha() const { return FEscolha; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void FormShow();
    void PreencherCombo();
    void Selecionar(int indice);
    void ValidaImpressao();
    void RxDBLookupCombo2Change();
    QRadioButton *AdicionarRadio(int tipo, int posicao);

    TEscolhaLayout FEscolha;
    QList<QRadioButton *> FRadios;
    bool FMostrado = false;
};

// Opens the chooser for one kind over one data set (its field TRIBUTO, when
// it has one, filters by tribute), with a message when not blank, and
// previews the chosen layout over the data. The layout's id, or -1 when the
// clerk closed the chooser without printing.
int ImprimirRelatorio(int ATipo, TConjuntoDados &ATbDados, const QString &AMensagem);
// The same for several kinds over several data sets (the first the master;
// the tribute of the last one that has the field).
int ImprimirRelatorio(const QList<int> &ATipo, const QList<TConjuntoDados *> &ATbDados,
                      const QString &AMensagem = QString());
