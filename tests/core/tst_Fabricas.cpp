#include "Excecoes.h"
#include "Fabricas.h"

#include <gtest/gtest.h>

#include <memory>

// The factory registry: a lower library asks for an interface, the program
// registered its implementation at start.

namespace {

class fabt_IServico
{
public:
    virtual ~fabt_IServico() = default;
    virtual int Valor() const = 0;
};

class fabt_TServico : public fabt_IServico
{
public:
    explicit fabt_TServico(int valor) : FValor(valor) {}
    int Valor() const override { return FValor; }

private:
    int FValor;
};

// An interface nobody registers: its factory stays empty in every test.
class fabt_INuncaRegistrado
{
public:
    virtual ~fabt_INuncaRegistrado() = default;
};

// Takes the registration away when the test ends, as a test double must.
struct fabt_TRemoverAoFim
{
    ~fabt_TRemoverAoFim() { TFabrica<fabt_IServico>::Remover(); }
};

} // namespace

// Each Criar makes a new object from the factory registered last; with none
// registered (or after Remover) it names the missing interface.
TEST(Fabricas, CriaPelaUltimaRegistrada)
{
    fabt_TRemoverAoFim remover;
    EXPECT_FALSE(TFabrica<fabt_IServico>::Registrada());
    TFabrica<fabt_IServico>::Registrar([] { return std::make_unique<fabt_TServico>(1); });
    const auto primeiro = TFabrica<fabt_IServico>::Criar();
    const auto segundo = TFabrica<fabt_IServico>::Criar();
    EXPECT_EQ(primeiro->Valor(), 1);
    EXPECT_NE(primeiro.get(), segundo.get());

    TFabrica<fabt_IServico>::Registrar([] { return std::make_unique<fabt_TServico>(2); });
    EXPECT_EQ(TFabrica<fabt_IServico>::Criar()->Valor(), 2);

    TFabrica<fabt_IServico>::Remover();
    EXPECT_FALSE(TFabrica<fabt_IServico>::Registrada());
    EXPECT_THROW(TFabrica<fabt_IServico>::Criar(), EFabricaAusente);
}

TEST(Fabricas, AusenteOuVaziaNomeiaAInterface)
{
    fabt_TRemoverAoFim remover;
    try {
        TFabrica<fabt_INuncaRegistrado>::Criar();
        ADD_FAILURE() << "an unregistered interface was created";
    } catch (const EFabricaAusente &erro) {
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("fabt_INuncaRegistrado"))) << erro.what();
    }
    // A factory that gives nothing is as good as none.
    TFabrica<fabt_IServico>::Registrar([] { return std::unique_ptr<fabt_IServico>(); });
    EXPECT_THROW(TFabrica<fabt_IServico>::Criar(), EFabricaAusente);
}
