#pragma once

#include "PegarImovel.h"
#include "PegarPessoa.h"
#include "SeletoresCadastro.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;

// "Seleciona Imóvel": a property of the technical register found by its
// inscription, its owner (the window's own person picker), its street (the
// window's own address picker) or all of them; the rows are grouped by
// district and shown expanded after each search.
class TfrmSelImovel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSelImovel(QWidget *pai = nullptr);

    // A property id above 0 is listed at once.
    static TEndImovel PesqEndImovel(int imovel);
    TEndImovel Resultado() const;

    void Pesquisar();
    void ListarImovel(int imovel);

    QComboBox *cbCampo = nullptr;
    QLineEdit *edTexto = nullptr;
    QToolButton *btEscolher = nullptr;
    QPushButton *btPesquisar = nullptr;
    QPushButton *btExpandir = nullptr;
    QPushButton *btContrair = nullptr;
    QPushButton *btSelecionar = nullptr;
    QPushButton *btCancelar = nullptr;
    TGradeKolt *Grade = nullptr;
    TConjuntoDados *Imoveis() const { return FImoveis; }
    TPegarPessoa &PegarPessoa() { return FPegarPessoa; }
    TPegarImovel &PegarImovel() { return FPegarImovel; }

private:
    void CampoMudou();
    void Escolher();
    void Abrir(const TCondicaoSQL &condicao);

    TConjuntoDados *FImoveis = nullptr;
    TPegarPessoa FPegarPessoa;
    TPegarImovel FPegarImovel;
    int FCodigoEscolhido = 0;
};
