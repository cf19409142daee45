#pragma once

#include "CriticaLote.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Configuração da Crítica": the CPF/CNPJ mode, the delivery-address parts
// with their query texts, and the property-address parts. Opens with the
// stored settings; "Salvar" stores them (a text that is not one SELECT is
// refused and the dialog stays open).
class TfrmConfiguracaoCritica : public QDialog
{
    Q_OBJECT

public:
    TfrmConfiguracaoCritica(const TPartesImovelCritica &imovel, QWidget *pai = nullptr);

    // Shows the dialog; true when the settings were saved (the property
    // parts then hold the new choice).
    static bool Configurar(TPartesImovelCritica &imovel, QWidget *pai = nullptr);

    TPartesImovelCritica Imovel() const;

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
