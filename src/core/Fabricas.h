#pragma once

#include "Excecoes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

// Factories registered at start. A lower library that needs what a higher
// one provides (the debt register opening the agreement wizard, a payment
// reaching the execution's values) declares an interface of its own and asks
// TFabrica<Interface>::Criar() for an implementation; the program registers
// the higher library's factory in one place (RegistrarFabricas, in
// src/app/RegistroFabricas.cpp), before anything runs, and lists the
// interface among those it checks at start (FabricasDoPrograma):
//
//   // in the lower library
//   class IAssistenteAcordo { public: virtual ~IAssistenteAcordo() = default; ... };
//   auto assistente = TFabrica<IAssistenteAcordo>::Criar();
//
//   // in RegistrarFabricas
//   TFabrica<IAssistenteAcordo>::Registrar([] { return std::make_unique<TAssistenteAcordoQt>(); });
//
// One factory per interface; registering again replaces it (a test registers
// its double this way and Remover() takes it away). Registration happens at
// start, before any thread runs; Criar may then be called from any thread.

// Throws EFabricaAusente naming the interface (the failure of Criar).
[[noreturn]] void LancarFabricaAusente(const std::type_info &interface);

// The interface's name as written in the code ("IAssistenteAcordo").
QString NomeDaInterface(const std::type_info &interface);

// A seam that is one call (a selector window, a printer list, the filter
// dialog) is an interface of one function, declared as a type of its own so
// that two seams with the same signature stay apart:
//
//   class ISeletorImovel : public IChamada<int(QWidget *pai, const QString &texto)> {};
//   const int id = TFabrica<ISeletorImovel>::Criar()->Executar(pai, texto);
//
// and registered with a plain function:
//
//   TFabrica<ISeletorImovel>::RegistrarChamada(&TF_Seleciona_Imovel::SelecionaImovel);
template <class TAssinatura>
class IChamada;

template <class TRetorno, class... TArgumentos>
class IChamada<TRetorno(TArgumentos...)>
{
public:
    using TFuncao = std::function<TRetorno(TArgumentos...)>;
    virtual ~IChamada() = default;
    virtual TRetorno Executar(TArgumentos... argumentos) = 0;
};

// The implementation RegistrarChamada gives: it makes the registered call.
template <class TInterface, class TFuncao = typename TInterface::TFuncao>
class TChamadaRegistrada;

template <class TInterface, class TRetorno, class... TArgumentos>
class TChamadaRegistrada<TInterface, std::function<TRetorno(TArgumentos...)>> final : public TInterface
{
public:
    explicit TChamadaRegistrada(std::function<TRetorno(TArgumentos...)> funcao) : FFuncao(std::move(funcao)) {}
    TRetorno Executar(TArgumentos... argumentos) override
    {
        return FFuncao(std::forward<TArgumentos>(argumentos)...);
    }

private:
    std::function<TRetorno(TArgumentos...)> FFuncao;
};

template <class TInterface>
class TFabrica
{
public:
    using TFuncao = std::function<std::unique_ptr<TInterface>()>;

    static void Registrar(TFuncao funcao) { Funcao() = std::move(funcao); }
    // For an interface of one call (an IChamada): each object made makes
    // this call. An empty function registers nothing (as Remover).
    template <class TChamada = TInterface>
    static void RegistrarChamada(typename TChamada::TFuncao chamada)
    {
        if (!chamada) {
            Remover();
            return;
        }
        Registrar([chamada = std::move(chamada)]() -> std::unique_ptr<TInterface> {
            return std::make_unique<TChamadaRegistrada<TInterface>>(chamada);
        });
    }
    static void Remover() { Funcao() = nullptr; }
    static bool Registrada() { return static_cast<bool>(Funcao()); }

    // A new implementation from the registered factory. Throws
    // EFabricaAusente when none is registered or the factory gives nothing.
    static std::unique_ptr<TInterface> Criar()
    {
        if (!Funcao())
            LancarFabricaAusente(typeid(TInterface));
        std::unique_ptr<TInterface> objeto = Funcao()();
        if (!objeto)
            LancarFabricaAusente(typeid(TInterface));
        return objeto;
    }

private:
    // One per interface in the whole program: a static of an inline
    // function of a template exists once, whichever library uses it. That
    // holds because the libraries are static (src/CMakeLists.txt): they
    // end up in one executable. A shared library would keep a copy of its
    // own unless the registry were exported from one of them.
    static TFuncao &Funcao()
    {
        static TFuncao funcao;
        return funcao;
    }
};

// One factory the program needs, for the check at start-up: the program
// keeps the list of them beside its registration.
struct TFabricaNecessaria
{
    const std::type_info *Interface;
    bool (*Registrada)();
    void (*Remover)();
};

template <class TInterface>
TFabricaNecessaria FabricaNecessaria()
{
    return {&typeid(TInterface), &TFabrica<TInterface>::Registrada, &TFabrica<TInterface>::Remover};
}

// The names of the interfaces of the list that nobody registered.
QStringList FabricasAusentes(const std::vector<TFabricaNecessaria> &necessarias);
