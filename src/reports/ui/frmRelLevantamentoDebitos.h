#pragma once

#include "frmPadraoRelAS.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Levantamento de Débitos": one inscription of one origin module, one of
// three layouts (by the situation of the debt, by execution process, the
// synthetic statement), the report kind and whether the origin modules are
// consulted. The layout, the kind and the origin choice are remembered per
// login in "Debitos.ini".
class TfrmRelLevantamentoDebitos : public TfrmPadraoRelAS
{
    Q_OBJECT

public:
    explicit TfrmRelLevantamentoDebitos(QWidget *pai = nullptr);

    QComboBox *cbbLayout = nullptr;
    QButtonGroup *rgpModulo = nullptr;
    QLineEdit *edtProcuraInscricao = nullptr;
    QCheckBox *chkOrigem = nullptr;

    QString Modulo;
    QString Inscricao;

    // The INI file of the remembered options.
    static QString ArquivoOpcoes();

    void Filtro();
    void cbbLayoutCloseUp();
    // The edit's search button: the inscription picked, or empty.
    void edtProcuraInscricaoButtonClick();
    void btnImprimirClick();

protected:
    void FormClose(TCloseAction &acao) override;
};
