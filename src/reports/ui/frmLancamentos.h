#pragma once

#include "F_Padrao.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QPushButton;
class QStandardItemModel;
class TConstrutorDeFiltro;
class TrelLancamentos;

// "Lançamentos feitos por Período": the instalments of the module's carnês
// due in a period, optionally only the open ones, only the chosen revenue
// accounts and restricted by a composed condition; "Imprimir" previews them
// and clears the account choice.
class TfrmLancamentos : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmLancamentos(QWidget *pai = nullptr);
    ~TfrmLancamentos() override;

    // The codes of the marked accounts; the combo's text ("<Todas>" when none).
    QList<int> ContasMarcadas() const;
    void MarcarConta(int conta, bool marcar);
    TConstrutorDeFiltro &Filtro() { return *FFiltro; }

    QDateTimeEdit *dtInicial = nullptr;
    QDateTimeEdit *dtFinal = nullptr;
    QComboBox *chkContas = nullptr;
    QCheckBox *chkAberto = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void btnFiltrarClick();
    void btnImprimirClick();
    void MostrarContas();

    std::unique_ptr<TrelLancamentos> FRelatorio;
    std::unique_ptr<TConstrutorDeFiltro> FFiltro;
    QStandardItemModel *FContas = nullptr;
};
