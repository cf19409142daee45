/*
 * Gives each test case strict dialogs of its own, made when the case starts and destroyed when it
 * ends, so that no scripted answer passes from one case to the next.
 */
#include "DialogosEstritos.h"

#include <memory>

namespace dialogosEstritos {

class TInstalacaoPorCaso : public testing::EmptyTestEventListener
{
public:
    explicit TInstalacaoPorCaso(bool mensagensProibidas)
        : FMensagensProibidas(mensagensProibidas)
    {
    }
    void OnTestStart(const testing::TestInfo &) override
    {
        FDialogos = std::make_unique<TDialogosEstritos>(FMensagensProibidas);
    }
    void OnTestEnd(const testing::TestInfo &) override { FDialogos.reset(); }

private:
    bool FMensagensProibidas;
    std::unique_ptr<TDialogosEstritos> FDialogos;
};

} // namespace dialogosEstritos

void InstalarDialogosEstritosPorCaso(bool mensagensProibidas)
{
    // GoogleTest's listener list takes ownership and deletes the listener.
    testing::UnitTest::GetInstance()->listeners().Append(new dialogosEstritos::TInstalacaoPorCaso(mensagensProibidas));
}
