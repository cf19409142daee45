#pragma once

#include "Excecoes.h"

#include <functional>
#include <memory>
#include <typeinfo>

// Factories registered at start. A lower library that needs what a higher
// one provides (the debt register opening the agreement wizard, a payment
// reaching the execution's values) declares an interface of its own and asks
// TFabrica<Interface>::Criar() for an implementation; the program registers
// the higher library's factory in main() before anything runs:
//
//   // in the lower library
//   class IAssistenteAcordo { public: virtual ~IAssistenteAcordo() = default; ... };
//   auto assistente = TFabrica<IAssistenteAcordo>::Criar();
//
//   // in main.cpp
//   TFabrica<IAssistenteAcordo>::Registrar([] { return std::make_unique<TAssistenteAcordoQt>(); });
//
// One factory per interface; registering again replaces it (a test installs
// its double this way and Remover() takes it away). Registration happens at
// start, before any thread runs; Criar may then be called from any thread.

// Throws EFabricaAusente naming the interface (the failure of Criar).
[[noreturn]] void LancarFabricaAusente(const std::type_info &interface);

template <class TInterface>
class TFabrica
{
public:
    using TFuncao = std::function<std::unique_ptr<TInterface>()>;

    static void Registrar(TFuncao funcao) { Funcao() = std::move(funcao); }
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
    // function of a template exists once, whichever library uses it.
    static TFuncao &Funcao()
    {
        static TFuncao funcao;
        return funcao;
    }
};
