#pragma once

#include <QList>
#include <QString>

#include <memory>

// Whether a debt of an execution process is held by an open seizure lot
// (ST_PENHORA 0), whether that lot lets it go into an agreement or a guide,
// and the lot as "number/year". A debt in no open lot is free for both.
//
// The flags come first so that an answer takes 32 bytes: a batch asks for
// every one of its debts at once.
struct TRetornoPenhora
{
    bool EmPenhora = false;
    bool LiberadaParaAcordo = true;
    bool LiberadaParaGuia = true;
    int IDDivida = 0;
    QString LotePenhora;
};

// The seizure checks the agreements and the guides run. The execution
// processes implement them and the program registers the factory
// (TFabrica<IPenhora>); Penhora() gives it.
class IPenhora
{
public:
    virtual ~IPenhora() = default;
    virtual TRetornoPenhora EmPenhora(int idDivida) = 0;
    // One answer per debt, in the list's order.
    virtual QList<TRetornoPenhora> EmPenhora(const QList<int> &dividas) = 0;
    // One answer per debt of the process, in debt order; none for a
    // process without debts.
    virtual QList<TRetornoPenhora> DividasEmPenhoraExecucao(int idExecucao) = 0;
};

// Whether debts are under protest (a protest row without return date).
class IProtesto
{
public:
    virtual ~IProtesto() = default;
    virtual bool EmProtesto(int idDivida) = 0;
    // Whether any of the debts is under protest; false for an empty list.
    virtual bool EmProtesto(const QList<int> &dividas) = 0;
    // The debts of the list under protest, in the list's order: a batch
    // asks once for all its debts.
    virtual QList<int> Protestadas(const QList<int> &dividas) = 0;
    // Whether any debt of the process is under protest.
    virtual bool EmProtestoExecucao(int idExecucao) = 0;
};

// The registered checks; before the execution processes register theirs
// (a program part built without them), the plain reads of the lot and
// protest tables.
std::unique_ptr<IPenhora> Penhora();
std::unique_ptr<IProtesto> Protesto();

// The open seizure lot that holds the debt without releasing it for
// guides, as "number/year"; empty when the debt is free.
QString LotePenhoraBloqueio(int idDivida);
