#pragma once

#include "Fabricas.h"

#include <QString>

#include <functional>

// An address chosen in the address picker. Codigo: below 100000000 the
// REFERENCIAL of a street section of the client municipality (DRYX_LOGRA),
// from 100000000 the E000 of an address of another municipality
// (DRYX_ENDERECOS), or the id a postal-code choice resolved to; 0 when
// nothing was chosen.
struct TInfoEnd
{
    int Codigo = 0;
    int id_tp_Logradouro = 0;   // ROJ_TP_LOGRADOURO; -1 for a street section
    QString Logradouro;
    QString Bairro;
    int IDMunicipio = 0;
    QString Municipio;
    QString UF;
    QString Prefixo;            // key of descriptive table 26
    QString DescPrefixo;        // its description (the street type of a CEP choice)
    QString CEP;                // postal-code choices only
};

enum TTipoEndereco { tInterno = 0, tExterno = 1 };

// Which tabs the picker offers: the client municipality's streets, other
// municipalities' addresses, or both and the postal-code search.
enum class TTipo { Interno = 0, Externo = 1, Ambos = 2 };

// Addresses of another municipality are numbered from here.
constexpr int PrimeiroCodigoExterno = 100000000;

// What the picker window is opened with.
struct TArgumentosSelecaoImovel
{
    QString DataBaseName;
    QString Titulo;
    int Referencial = -1;
    TTipoEndereco TipoDeEndereco = tInterno;
    bool CarregarTudo = false;
    bool MostraSecoes = true;
    bool VerificaROJ = false;
    TTipo TrabalharCom = TTipo::Ambos;
    bool Editavel = true;
    QString CEP;
};

// The picker window, registered by the program from the windows library (the
// logic cannot open a window itself). A cancelled window returns an empty
// record.
class ISeletorImovel : public IChamada<TInfoEnd(const TArgumentosSelecaoImovel &argumentos)>
{
};

// Lets a window ask the clerk for an address: set the properties, call
// Executar, read Referencial (<= 0: nothing chosen) and InfoEndereco.
class TPegarImovel
{
public:
    TPegarImovel();

    bool Editavel() const { return F_Editavel; }
    void SetEditavel(bool valor) { F_Editavel = valor; }
    int Referencial() const { return F_Ref_Logra; }
    void SetReferencial(int valor) { F_Ref_Logra = valor; }
    TTipoEndereco TipoDeEndereco() const { return F_TipoEndereco; }
    // Overridden while TrabalharCom names one kind of address.
    void SetTipoDeEndereco(TTipoEndereco valor);
    TTipo TrabalharCom() const { return F_Tipo; }
    // Interno forces tInterno, Externo forces tExterno.
    void SetTrabalharCom(TTipo valor);
    QString DataBaseName() const { return F_DataBaseName; }
    void SetDataBaseName(const QString &valor) { F_DataBaseName = valor; }
    QString Titulo() const { return F_Titulo; }
    void SetTitulo(const QString &valor) { F_Titulo = valor; }
    QString CEP() const { return F_CEP; }
    void SetCEP(const QString &valor) { F_CEP = valor; }
    bool MostraSecoes() const { return F_MostraSecoes; }
    void SetMostraSecoes(bool valor) { F_MostraSecoes = valor; }
    bool CarregarTudo() const { return F_CarregarTudo; }
    void SetCarregarTudo(bool valor) { F_CarregarTudo = valor; }
    QString CodigoMunicipio() const { return F_CodigoMunicipio; }
    void SetCodigoMunicipio(const QString &valor) { F_CodigoMunicipio = valor; }
    bool VerificaROJ() const { return F_VerificaROJ; }
    void SetVerificaROJ(bool valor) { F_VerificaROJ = valor; }
    const TInfoEnd &InfoEndereco() const { return F_InfoEndereco; }

    // Opens the picker; afterwards InfoEndereco holds the choice and
    // Referencial its code (0 when cancelled). True when something was
    // chosen. Throws EKoltErro when no picker window is installed.
    bool Executar();

private:
    bool F_Editavel = true;
    int F_Ref_Logra = -1;
    TTipoEndereco F_TipoEndereco = tInterno;
    TTipo F_Tipo = TTipo::Ambos;
    QString F_DataBaseName;
    QString F_Titulo;
    QString F_CEP;
    bool F_MostraSecoes = true;
    bool F_CarregarTudo = false;
    QString F_CodigoMunicipio;
    TInfoEnd F_InfoEndereco;
    bool F_VerificaROJ = false;
};
