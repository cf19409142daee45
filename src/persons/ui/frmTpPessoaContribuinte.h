#pragma once

#include "DadosCNPJ.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Escolha o Tipo do Contribuinte": before a taxpayer is created, or a
// person registered without a document changes kind, the clerk chooses
// the kind of person and types its CPF, CNPJ or special code. The document
// is checked; a document of a person of the shared register that is not a
// taxpayer yet makes that person a taxpayer at once, when the clerk agrees.
class TfrmTpPessoaContribuinte : public QDialog
{
    Q_OBJECT

public:
    // id_Tp_Entidade: the current kind (a special person, 3, changing kind
    // is not offered special again); ASomenteFisica: natural persons only;
    // AIDPessoaMigracao: the person changing kind (-1 a new person); AAcao:
    // 1 new person, 2 change of kind; ATipoDoc and ADocNovo: the kind item
    // (0 legal, 1 natural) and the document a search did not find (-1 and
    // empty when none). Cancelled: TPEntidade -1 and no document.
    static TSelTPContribuinte selTpContribuinte(int id_Tp_Entidade, bool ASomenteFisica, int AIDPessoaMigracao,
                                                int AAcao, int ATipoDoc, const QString &ADocNovo,
                                                QWidget *pai = nullptr);

    // The kind items: 0 legal, 1 natural, 2 special (only when offered).
    QRadioButton *Item(int indice) const;
    // The document as the edit holds it: the digits of a CPF or CNPJ, the
    // special code as typed.
    QString Documento() const;

    QGroupBox *rgpTpContribuinte = nullptr;
    QRadioButton *rbJuridica = nullptr;
    QRadioButton *rbFisica = nullptr;
    QRadioButton *rbEspecial = nullptr;   // null when the special kind is not offered
    QLabel *lblDocumento = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QPushButton *btnRFB = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

    int idPessoa = -1;
    int vTpContribuinte = -1;
    int vIdPessoaMigracao = -1;
    int vAcao = 1;
    int TipoDoc = -1;
    int ClearDoc = 0;
    TSelTPContribuinte TpContribuinte;

private:
    explicit TfrmTpPessoaContribuinte(QWidget *pai);

    // The kind step: label, mask and document of the kind chosen.
    void rgpTpContribuinteClick();
    void btnConfirmarClick();
    void btnCancelarClick();
    void btnRFBClick();
};
