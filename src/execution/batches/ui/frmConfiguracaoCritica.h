#pragma once

#include "CriticaLote.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The property-address parts of a critique, kept only while the batch
// window is open (street, number, district, postal code, court
// municipality).
struct TImovelCritica
{
    bool Logradouro = false;
    bool Numero = false;
    bool Bairro = false;
    bool Cep = false;
    bool MunicipioTJ = false;
};

// "Configuração da Crítica": the CPF/CNPJ mode, the delivery-address parts
// with their query texts, and the property-address parts. Opens with the
// stored settings; "Salvar" stores them (a text that is not one SELECT is
// refused and the dialog stays open).
class TfrmConfiguracaoCritica : public QDialog
{
    Q_OBJECT

public:
    TfrmConfiguracaoCritica(const TImovelCritica &imovel, QWidget *pai = nullptr);

    // Shows the dialog; true when the settings were saved (the property
    // parts then hold the new choice).
    static bool Configurar(TImovelCritica &imovel, QWidget *pai = nullptr);

    TImovelCritica Imovel() const;

    QRadioButton *rbVazio = nullptr;
    QRadioButton *rbValidacao = nullptr;
    QRadioButton *rbAmbos = nullptr;
    QList<QCheckBox *> ckEntrega;          // in the order of the parts
    QList<QPlainTextEdit *> mmEntrega;
    QCheckBox *ckImovelLogradouro = nullptr;
    QCheckBox *ckImovelNumero = nullptr;
    QCheckBox *ckImovelBairro = nullptr;
    QCheckBox *ckImovelCep = nullptr;
    QCheckBox *ckImovelMunicipio = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btCancelar = nullptr;

private:
    void Salvar();

    QList<TEnderecoEntregaCritica::TParte> FPartes;
};
