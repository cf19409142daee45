#pragma once

#include "Fabricas.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QPushButton;

// What the direct-print chooser hands back.
struct TRetornoSemPreview
{
    int idImpressora = -1;   // index in the machine's printers; -1: none
    int idLayout = -1;       // the chosen layout; -1: none
    bool Imprime = false;    // the clerk confirmed
};

// The machine's printers by name, and the default one.
struct TImpressorasSistema
{
    QStringList Nomes;
    QString Padrao;
};

// Where the printers come from: the system's (QPrinterInfo) unless a test
// registers a fixed list.
class IListaImpressoras : public IChamada<TImpressorasSistema()>
{
};

// "Imprimir sem Preview(Direto para a Impressora)": the printer and the
// layout of a print sent straight to the printer. "Imprimir" refuses to
// close while a printer or a layout is missing, and says which.
class TfrmImprimirSemPreview : public QDialog
{
    Q_OBJECT

public:
    // The active layouts of the kind (the one given selected when it is
    // among them; the list disabled with ABloquearLayout) and the printers
    // (the default selected), shown modally.
    static TRetornoSemPreview ImprimirSemPreview(int ATipo, int AIDLayout, bool ABloquearLayout);

    explicit TfrmImprimirSemPreview(QWidget *pai = nullptr);

    void Carregar(int ATipo, int AIDLayout, bool ABloquearLayout);
    TRetornoSemPreview Retorno() const;

    void bt_ImprimirClick();

    QComboBox *cbImpressora = nullptr;
    QComboBox *cbLayout = nullptr;
    QPushButton *bt_Imprimir = nullptr;
    QPushButton *bt_Cancelar = nullptr;
};
