#pragma once

#include "CadastroPessoas.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Incluir Pessoa": before the older person register creates a person the
// clerk types the name, chooses the kind and types the CPF or CNPJ; an
// invalid document or one another person of DRYX_PESSOAS holds is refused
// (unless the module's CPF_CNPJ says the document is not required). The
// register starts the new record with what the dialog holds.
class TF_Pre_Cadastro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Pre_Cadastro(QWidget *pai = nullptr);

    // What the register takes: name, document and whether the kind chosen
    // is not the natural person.
    TDadosPreCadastro Dados() const;

    // The kind choice's index, as the items stand (-1: none).
    int ItemIndex() const;
    void SetItemIndex(int indice);
    // The document as the edit mask gives it.
    QString Documento() const;

    // "OK": closes with OK when the entries pass.
    void BitBtn2Click();

    QLabel *lblNome = nullptr;
    QLineEdit *Ed_Nome = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QLabel *lblDocumento = nullptr;
    QLineEdit *MaskEdit1 = nullptr;
    QPushButton *BitBtn2 = nullptr;   // "OK"
    QPushButton *BitBtn1 = nullptr;   // "Cancelar"
    // The keys of the kinds, in the order of the choice's items.
    QStringList Lista_Chaves;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void TipoEscolhido();
    void AplicarMascara(const QString &rotulo, const QString &mascara);

    TPreCadastroPessoa FRegras;
    QButtonGroup *FTipos = nullptr;
    QList<QRadioButton *> FItens;
    QString FMascara;
};
