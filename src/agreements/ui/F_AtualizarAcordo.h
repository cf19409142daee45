#pragma once

#include "F_Padrao.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;

// The update of agreements by the module's agreement update formula: the
// debts in agreement listed, the formula run over the instalments of their
// inscriptions' agreements.
class TF_AtualizarAcordo : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_AtualizarAcordo(QWidget *pai = nullptr);
    ~TF_AtualizarAcordo() override;

    QComboBox *cbFormula = nullptr;
    QCheckBox *ckIndividual = nullptr;
    QTabWidget *pcPaginas = nullptr;
    TGradeKolt *grdDados = nullptr;
    TGradeKolt *grdOcorrencias = nullptr;
    QPushButton *btAnterior = nullptr;
    QPushButton *btProximo = nullptr;
    QPushButton *btRecarregar = nullptr;
    QPushButton *btFiltrar = nullptr;
    QPushButton *btProcessar = nullptr;
    QPushButton *btFechar = nullptr;

    int Formula() const { return FFormula; }
    TConjuntoDados *Dividas() const;

    void btFiltrarClick();
    void btProcessarClick();

private:
    void MontarJanela();
    void AbrirOcorrencias();

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TConjuntoDados> FOcorrencias;
    int FFormula = 0;
    QString FNomeFormula;
};
