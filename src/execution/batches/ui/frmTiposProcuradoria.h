#pragma once

#include "frmPadraoCadastro.h"

class QCheckBox;
class QLineEdit;

// "Tipos de Funcionários da Procuradoria": the types of the attorneys'
// office staff with the electronic court actions each may take, on the
// standard register window (search by name; no status filter, memory or
// filter composer). Holders of KOLT_GERE_PROCU add and edit types; the
// attorney's type (1) is never edited. The rules are in TiposProcuradoria.h.
class TfrmTiposProcuradoria : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TfrmTiposProcuradoria(QWidget *pai = nullptr);

    QLineEdit *edTipo = nullptr;                   // DS_TIPO
    QCheckBox *ckAtivo = nullptr;                  // ST_TIPO
    QCheckBox *ckPeticionaInicial = nullptr;       // AC_PETICIONA_INICIAL
    QCheckBox *ckPeticionaIntermediario = nullptr; // AC_PETICIONA_INTERMEDIARIO
    QCheckBox *ckIntimacao = nullptr;              // AC_INTIMACAO

    void NovoRegistro() override;
    void EditaRegistro() override;
    void GeraCabecalho() override;

protected:
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;

private:
    void DeclararCampos();
    void MontarDetalhes();
    int TipoAtual() const;

    int FTipoGravado = 0;
};
