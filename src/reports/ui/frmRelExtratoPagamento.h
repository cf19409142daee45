#pragma once

#include "frmPadraoRelAS.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QStandardItemModel;

// "Histórico de Lançamentos": one inscription of one origin module, the
// instalment situation, the creation period, the tributes, the report
// kind and what to consult and total. The layout, the kind, the origin
// choice and the cancelled-postings choice are remembered per login in
// "HistoricoLancamento.ini".
class TfrmRelExtratoPagamento : public TfrmPadraoRelAS
{
    Q_OBJECT

public:
    explicit TfrmRelExtratoPagamento(QWidget *pai = nullptr);

    QComboBox *cbbLayout = nullptr;
    QButtonGroup *rdgSitParcela = nullptr;
    QButtonGroup *rgpModulo = nullptr;
    QComboBox *cmbBarraPesquisaTributo = nullptr;
    QCheckBox *chbFiltraTdTributo = nullptr;
    QDateEdit *dtInicial = nullptr;
    QDateEdit *dtFinal = nullptr;
    QCheckBox *chbFiltraTdPeriodo = nullptr;
    QLineEdit *edtProcuraInscricao = nullptr;
    QCheckBox *chkOrigem = nullptr;
    QCheckBox *chkCancelados = nullptr;
    QCheckBox *chkConsultZOC = nullptr;

    QString Modulo;
    QString Inscricao;

    static QString ArquivoOpcoes();

    void Filtro();
    // The module's tributes as checkable items (description, code).
    void CarregarTributos();
    // The codes of the ticked tributes; empty: every tribute.
    QStringList TributosMarcados() const;
    void edtProcuraInscricaoButtonClick();
    void btnImprimirClick();

protected:
    void FormClose(TCloseAction &acao) override;

private:
    QStandardItemModel *FTributos = nullptr;
    QString FModuloTributos;
};
