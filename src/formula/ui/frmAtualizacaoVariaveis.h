#pragma once

#include "Variaveis.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class TGradeKolt;

// "Atualizar Variáveis em Lote": the module's Decimal and Monetário
// variables with a new value each, computed for the selected rows by a
// multiplying index or set to a fixed value, and saved together.
class TfrmAtualizacaoVariaveis : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAtualizacaoVariaveis(const QList<Variaveis::TLinhaLote> &linhas, QWidget *pai = nullptr);

    // Shows the window modally over the module's numeric variables; true
    // when the clerk saved.
    static bool AtualizarValores(const QString &modulo);

    void btAplicarClick();
    bool btSalvarClick();
    QList<Variaveis::TLinhaLote> Linhas() const;
    void Selecionar(int linha, bool selecionar);

    TGradeKolt *grdVariaveis = nullptr;
    QCheckBox *ckTodos = nullptr;
    QRadioButton *rbIndice = nullptr;
    QRadioButton *rbValor = nullptr;
    QDoubleSpinBox *edIndice = nullptr;
    QLineEdit *edValor = nullptr;
    QPushButton *btAplicar = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btCancelar = nullptr;

private:
    QList<Variaveis::TLinhaLote> FLinhas;
    QStandardItemModel *FModelo = nullptr;
};
