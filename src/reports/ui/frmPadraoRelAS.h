#pragma once

#include "F_Padrao.h"

#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// The base of a report option window: a fixed-size window with the choice
// between an analytic and a synthetic report and the buttons "&Imprimir"
// and "&Cancelar". A descendant adds its options between them and either
// implements Imprimir (the print button then audits "Imprimiu " and the
// caption) or binds its own print handler.
class TfrmPadraoRelAS : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmPadraoRelAS(const QString &titulo, QWidget *pai = nullptr);

    QGroupBox *rdgTipoRelatorio = nullptr;
    QButtonGroup *TipoRelatorio = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The selected report kind item (-1: none) and its text.
    int ItemTipoRelatorio() const;
    QString TextoTipoRelatorio() const;
    void SelecionarTipoRelatorio(int item);
    // Lists the kinds in another order (the base lists "Analítico" first).
    void OrdenarTiposRelatorio(const QStringList &itens);

    void btnImprimirClick();

protected:
    // The report of the kind "A" or "S"; the base's print handler calls it.
    virtual void Imprimir(const QString &tipo);
    // Where a descendant puts its options, above the report kind.
    QVBoxLayout *Opcoes() const { return FOpcoes; }
    // Replaces the base's print handler with the descendant's.
    void TrocarImpressao(const std::function<void()> &acao);

private:
    QVBoxLayout *FOpcoes = nullptr;
    QMetaObject::Connection FImpressao;
};
