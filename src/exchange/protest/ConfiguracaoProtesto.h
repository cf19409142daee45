#pragma once

#include <QString>

// The protest configuration as its page edits it: the composite module
// parameter "PROTESTO" of module "KOLT" (TParametrosProtesto reads it for
// the actions).

struct TConfiguracaoProtesto
{
    QString Apresentante;       // upper case, at most 3 characters
    int Municipio = 0;          // 0 to 9999999
    int Banco = 0;              // below 1: none
    QString Conta;              // at most 10 characters
    bool Execucao = false;
    QString Portador = QStringLiteral("C");
    QString Aceite = QStringLiteral("N");   // "N", "S" or "B"
    int LayoutCDA = -1;         // -1: none chosen
    int LayoutGuia = -1;
    bool GerarArquivos = false;
    QString Formato = QStringLiteral("TXT");
    QString Usuario;            // at most 20 characters
    QString Senha;              // in the clear, at most 20 characters
    // Why the stored password could not be read (the field then starts
    // empty); empty when it was read.
    QString AvisoSenha;
};

// Declares the parameter when it is missing and brings its item list up to
// date.
void DeclararParametroProtesto();

// The stored configuration; the presenter "999" while none is stored, the
// password decrypted (see AvisoSenha).
TConfiguracaoProtesto LerConfiguracaoProtesto();

// The value stored for the configuration: the thirteen items joined by
// "|", the presenter right-padded with "0" to 3, the municipality in 7
// digits, the logical items "True"/"False", the password encrypted.
QString ValorParametroProtesto(const TConfiguracaoProtesto &configuracao);

// Stores the configuration (declaring the parameter first when missing).
void SalvarConfiguracaoProtesto(const TConfiguracaoProtesto &configuracao);
