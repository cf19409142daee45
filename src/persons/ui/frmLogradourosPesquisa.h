#pragma once

#include "SeletoresCadastro.h"
#include "frmPadraoCadastro.h"

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Pesquisa de Logradouros": the standard register window reduced to
// searching the street register; a street is chosen through one of its
// sections (tab "Seções"). Runs as a window of its own, modal.
class TfrmLogradourosPesquisa : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TfrmLogradourosPesquisa(QWidget *pai = nullptr);

    static TEndLogra PesqEndLogra();

    // The record of the chosen section; Cancelado unless "&Selecionar"
    // closed the window.
    TEndLogra Resultado() const;
    bool Concluida() const { return FConcluida; }

    void Pesquisar();
    void btSelecionarClick();
    void btCancelarSelecaoClick();

    QWidget *tsSecoes = nullptr;
    TGradeKolt *grdSecoes = nullptr;
    QPushButton *btSelecionar = nullptr;
    QPushButton *btCancelarSelecao = nullptr;
    TConjuntoDados *Secoes() const { return FSecoes; }
    QString CampoCodigo() const { return FCampoCodigo; }

    void BotoesPesquisa() override;
    void EntradaForm() override;

protected:
    // The caller owns the window and reads its result after it closed: it
    // is hidden, not freed.
    void FormClose(TCloseAction &acao) override;

private:
    QString SecaoLayoutSecoes() const;
    void FiltrarSecoes();
    void Encerrar(bool selecionado);

    QString FCampoCodigo;
    TConjuntoDados *FSecoes = nullptr;
    int FReferencial = 0;   // the section current when the window closed
    bool FSelecionado = false;
    bool FConcluida = false;
};
