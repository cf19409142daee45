#pragma once

#include "FactoryMyQueryBase.h"
#include "ValoresAcordo.h"

#include <QString>

#include <memory>
#include <vector>

// One agreement read for display (the cancellation wizard shows it before
// cancelling): the carnê, its instalments and the texts that name its
// people and kinds. Each loader reads on the main connection when it is
// made and writes nothing. A carnê or instalment that does not exist is
// refused by the loader's own error with "Número do acordo não existe.";
// errors of the database reach the caller as they are.

class EobjParcelaGetParcela : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EobjAcordoGetAcordo : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

class EobjAcordoGetAcordoCamposVinculados : public EFactoryError
{
public:
    using EFactoryError::EFactoryError;
};

inline const QString MensagemAcordoNaoExiste = QStringLiteral("Número do acordo não existe.");

// One instalment of a module's instalment table (TabelasCarne), by its key.
class TParcela : public TFactoryMyQueryBase
{
public:
    // Loads the instalment; EobjParcelaGetParcela when there is none. A null
    // column leaves the value's default (dates: no date).
    TParcela(const QString &modulo, int referencial);

    QString Modulo() const { return FModulo; }
    const TvoParcela &Campos() const { return FCampos; }

    // "Parcela Inconsistente" for an instalment without status, else the
    // status's text (vt_Status_Parcela).
    QString GetDescricaoStatusParcela() const;

private:
    void AlimentarVo();

    QString FModulo;
    TvoParcela FCampos;
};

// An instalment of this program's agreements (KOLT_PARCELAS).
class TKoltParcela : public TParcela
{
public:
    explicit TKoltParcela(int referencial);
};

// The instalments of an agreement, in instalment-number order.
class TKoltListaParcelas
{
public:
    int Count() const { return static_cast<int>(FItens.size()); }
    const TKoltParcela &Items(int indice) const { return *FItens.at(static_cast<size_t>(indice)); }
    void Add(std::unique_ptr<TKoltParcela> parcela) { FItens.push_back(std::move(parcela)); }

private:
    std::vector<std::unique_ptr<TKoltParcela>> FItens;
};

// The keys of an agreement carnê and the texts shown for them. Each text
// is read on its first request and kept: later requests run no query.
class TobjAcordoCamposVinculados : public TFactoryMyQueryBase
{
public:
    // Loads the keys of the carnê; EobjAcordoGetAcordoCamposVinculados when
    // there is none. A null key reads 0 (a null text, empty).
    explicit TobjAcordoCamposVinculados(int numeroAcordo);

    // Empties the texts; the person and user keys, the status and the type
    // become -1.
    void clear();

    int aDEVEDOR() const { return FaDEVEDOR; }
    int aReferencial() const { return FaReferencial; }
    int aReferencial_Dados() const { return FaReferencial_Dados; }
    int aRESPONSAVEL() const { return FaRESPONSAVEL; }
    int aRESPONSAVEL_CARNE() const { return FaRESPONSAVEL_CARNE; }
    int aSTATUS() const { return FaSTATUS; }
    QString aTIPO() const { return FaTIPO; }
    int aTipo_Carne() const { return FaTipo_Carne; }
    QString aTRIBUTO() const { return FaTRIBUTO; }

    // The debtor's name (ROJ_PESSOA); empty when the person is missing (and
    // asked again on the next request).
    QString GetDevedor();
    // The login of the user who split the debts into the agreement
    // (UVE_USUARIOS); empty when the user is missing.
    QString GetResponsavel();
    // The name of the person responsible for the carnê (ROJ_PESSOA); the
    // debtor's name when that person is missing.
    QString GetResponsavel_Carne();
    // The built-in carnê type's text (vt_Tipo_Carne); "N/D" for a code it
    // does not have. Runs no query.
    QString GetTipo() const;
    // The agreement type's description (KOLT_TIPO_CARNE); empty when the
    // type is not registered.
    QString GetTipo_Carne();

private:
    QString NomePessoa(int pessoa);

    int FaDEVEDOR = -1;
    int FaReferencial = 0;
    int FaReferencial_Dados = 0;
    int FaRESPONSAVEL = -1;
    int FaRESPONSAVEL_CARNE = -1;
    int FaSTATUS = -1;
    QString FaTIPO;
    int FaTipo_Carne = -1;
    QString FaTRIBUTO;

    QString FDEVEDOR;
    QString FRESPONSAVEL;
    QString FRESPONSAVEL_CARNE;
    QString FTipo_Carne;
    // Declared for the status, kind and tribute texts; nothing fills them.
    QString FSTATUS;
    QString FTIPO;
    QString FTRIBUTO;
};

// An agreement carnê of KOLT_CARNES with its instalments and linked texts.
class TobjAcordo : public TFactoryMyQueryBase
{
public:
    // Loads the carnê and its keys; EobjAcordoGetAcordo (or the linked
    // fields' error) when there is none. A null column leaves the value's
    // default.
    explicit TobjAcordo(int numeroAcordo);
    ~TobjAcordo() override;

    const TvoAcordo &Campos() const { return FCampos; }
    TobjAcordoCamposVinculados &CamposVinculados() { return *FCamposVinculados; }
    // The instalments in instalment-number order, read on the first request;
    // the same list afterwards.
    const TKoltListaParcelas &GetListaParcelas();
    // The carnê status's text (vt_Status_Carne).
    QString GetDescricaoStatusAcordo() const;

private:
    void AlimentarVo();

    TvoAcordo FCampos;
    std::unique_ptr<TobjAcordoCamposVinculados> FCamposVinculados;
    std::unique_ptr<TKoltListaParcelas> FListaParcelas;
};
