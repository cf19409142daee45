#pragma once

#include "FiltroLogra.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Selecione o Logradouro Desejado": the active streets of the register,
// narrowed as the clerk types, several of which may be chosen; OK with
// none selected takes every street listed.
class TF_PegarLograPorNome : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PegarLograPorNome(QWidget *pai = nullptr);

    // Shows the picker; the chosen streets over the column placeholder
    // ACampoFiltro, or an empty filter when cancelled.
    static TFiltroLogra SelecionaLogradouro(const QString &ACampoFiltro, QWidget *pai = nullptr);

    // The streets chosen by OK, over the placeholder.
    TFiltroLogra Escolhidos(const QString &ACampoFiltro) const;

    QLineEdit *edtPesquisa = nullptr;
    TGradeKolt *grdLogradouros = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    TConjuntoDados *Logradouros() const { return FLogradouros; }

private:
    void Pesquisar();

    TConjuntoDados *FLogradouros = nullptr;
};
