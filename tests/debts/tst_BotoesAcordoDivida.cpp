// The agreements tab's button rule over rights, flags and state, and the
// right each action checks again when it runs.

#include "AcessosTeste.h"
#include "BotoesAcordoDivida.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace {

// An unfiled debt in agreement, an open instalment of an active carnê,
// browsing, a manager who may post.
struct TCena
{
    TEstadoAcordo estado;
    TFlagsAcordo flags;
    TDireitosAcordo direitos;

    TCena()
    {
        estado.TemParcelas = true;
        estado.StatusDivida = 1;
        estado.Ajuizamento = QStringLiteral("N");
        estado.StatusParcela = 0;
        estado.StatusCarne = 3;
        estado.TipoCarne = 1;
        direitos.Gerencia = true;
        direitos.BaixarParcela = true;
        direitos.CancelarAcordo = true;
        direitos.Formula = true;
    }
};

struct TCaso
{
    const char *nome;
    std::function<void(TCena &)> muda;
    std::function<bool(const TBotoesAcordo &)> botao;
    bool esperado;
};

TEST(BotoesAcordo, Regras)
{
    const auto baixar = [](const TBotoesAcordo &b) { return b.Baixar; };
    const auto editar = [](const TBotoesAcordo &b) { return b.Editar; };
    const auto refazer = [](const TBotoesAcordo &b) { return b.Refazer; };
    const auto novo = [](const TBotoesAcordo &b) { return b.Novo; };
    const auto cancelar = [](const TBotoesAcordo &b) { return b.CancelarReativar; };
    const auto valor = [](const TBotoesAcordo &b) { return b.AlterarValorParcela; };
    const auto pagtoCancelado = [](const TBotoesAcordo &b) { return b.PagamentoCancelado; };
    const auto nada = [](TCena &) {};
    const TCaso casos[] = {
        {"baixa do gerente com a chave", nada, baixar, true},
        {"baixa sem BPARC", [](TCena &c) { c.direitos.BaixarParcela = false; }, baixar, false},
        {"baixa sem CADIV", [](TCena &c) { c.direitos.Gerencia = false; }, baixar, false},
        {"baixa de honorários com ACHONO",
         [](TCena &c) { c.direitos = {}; c.direitos.BaixarHonorarios = true; c.estado.TipoCarne = 6; }, baixar, true},
        {"ACHONO não baixa outro carnê",
         [](TCena &c) { c.direitos = {}; c.direitos.BaixarHonorarios = true; }, baixar, false},
        {"baixa de dívida cancelada", [](TCena &c) { c.estado.StatusDivida = 4; }, baixar, false},
        {"baixa em manutenção", [](TCena &c) { c.estado.StatusBaixa = 1; }, baixar, false},
        {"baixa sem parcelas", [](TCena &c) { c.estado.TemParcelas = false; }, baixar, false},
        {"baixa de dívida em execução", [](TCena &c) { c.estado.Ajuizamento = QStringLiteral("S"); }, baixar, false},
        {"baixa em execução com ACOREXDA",
         [](TCena &c) { c.estado.Ajuizamento = QStringLiteral("S"); c.flags.AlteraDividaEmExecucao = true; }, baixar, true},
        {"editar", nada, editar, true},
        {"editar sem CADIV", [](TCena &c) { c.direitos.Gerencia = false; }, editar, false},
        {"editar carnê cancelado", [](TCena &c) { c.estado.StatusCarne = 6; }, editar, false},
        {"editar carnê cancelado com ALTCARCA sem a chave",
         [](TCena &c) { c.estado.StatusCarne = 6; c.flags.AlteraCarnesCancelados = true; }, editar, false},
        {"editar carnê cancelado com ALTCARCA e ALCAC",
         [](TCena &c) { c.estado.StatusCarne = 6; c.flags.AlteraCarnesCancelados = true; c.direitos.AlterarCancelados = true; },
         editar, true},
        {"refazer dívida em acordo", nada, refazer, true},
        {"refazer dívida em aberto", [](TCena &c) { c.estado.StatusDivida = 0; }, refazer, false},
        {"refazer sem CADIV", [](TCena &c) { c.direitos.Gerencia = false; }, refazer, false},
        {"novo de dívida em aberto", [](TCena &c) { c.estado.StatusDivida = 0; }, novo, true},
        {"novo de dívida em acordo", nada, novo, false},
        {"novo sem PFORM", [](TCena &c) { c.estado.StatusDivida = 0; c.direitos.Formula = false; }, novo, false},
        {"novo em ajuizamento sem ACPREAJU", [](TCena &c) { c.estado.Ajuizamento = QStringLiteral("P"); }, novo, false},
        {"novo em ajuizamento com ACPREAJU",
         [](TCena &c) { c.estado.Ajuizamento = QStringLiteral("P"); c.flags.AcordoEmAjuizamento = true; }, novo, true},
        {"novo em execução com ACOREXDA",
         [](TCena &c) { c.estado.Ajuizamento = QStringLiteral("S"); c.flags.AlteraDividaEmExecucao = true; }, novo, true},
        {"cancelar acordo", nada, cancelar, true},
        {"cancelar sem CAACO", [](TCena &c) { c.direitos.CancelarAcordo = false; }, cancelar, false},
        {"cancelar de dívida cancelada", [](TCena &c) { c.estado.StatusDivida = 4; }, cancelar, false},
        {"cancelar em execução sem CANACEXE", [](TCena &c) { c.estado.Ajuizamento = QStringLiteral("S"); }, cancelar, false},
        {"cancelar em execução com CANACEXE",
         [](TCena &c) { c.estado.Ajuizamento = QStringLiteral("S"); c.flags.CancelarEmExecucao = true; }, cancelar, true},
        {"CANACEXE pede CADIV",
         [](TCena &c) { c.estado.Ajuizamento = QStringLiteral("S"); c.flags.CancelarEmExecucao = true; c.direitos.Gerencia = false; },
         cancelar, false},
        {"valor da parcela sem ALTVLRPA", nada, valor, false},
        {"valor da parcela com ALTVLRPA", [](TCena &c) { c.flags.AlterarValorParcela = true; }, valor, true},
        {"valor da parcela paga", [](TCena &c) { c.flags.AlterarValorParcela = true; c.estado.StatusParcela = 4; }, valor, false},
        {"valor da parcela de carnê quitado", [](TCena &c) { c.flags.AlterarValorParcela = true; c.estado.StatusCarne = 5; }, valor, false},
        {"pagamento cancelado de parcela aberta", nada, pagtoCancelado, false},
        {"pagamento cancelado de parcela paga", [](TCena &c) { c.estado.StatusParcela = 4; }, pagtoCancelado, true},
        {"pagamento cancelado em carnê cancelado com ALTCARCA",
         [](TCena &c) { c.estado.StatusCarne = 6; c.flags.AlteraCarnesCancelados = true; c.direitos.AlterarCancelados = true; },
         pagtoCancelado, true},
    };
    for (const TCaso &caso : casos) {
        TCena cena;
        caso.muda(cena);
        EXPECT_EQ(caso.botao(BotoesAcordo(cena.estado, cena.flags, cena.direitos)), caso.esperado) << caso.nome;
    }
}

TEST(BotoesAcordo, TextosEManutencao)
{
    TCena cena;
    TBotoesAcordo b = BotoesAcordo(cena.estado, cena.flags, cena.direitos);
    EXPECT_EQ(b.TextoBaixar, QStringLiteral("&Baixar"));
    EXPECT_EQ(b.TextoCancelarReativar, QStringLiteral("Cancelar Aco&rdo"));
    EXPECT_EQ(b.DicaCancelarReativar, QStringLiteral("Cancela o Acordo Selecionado"));
    EXPECT_TRUE(b.Grade);
    EXPECT_FALSE(b.Salvar);

    cena.estado.StatusParcela = 2;
    cena.estado.StatusCarne = 6;
    b = BotoesAcordo(cena.estado, cena.flags, cena.direitos);
    EXPECT_EQ(b.TextoBaixar, QStringLiteral("&Reativar"));
    EXPECT_EQ(b.TextoCancelarReativar, QStringLiteral("Reativar Aco&rdo"));
    EXPECT_EQ(b.DicaCancelarReativar, QStringLiteral("Reativa o Acordo Selecionado"));

    // editing one open instalment: the due date may change, the grid waits
    cena = TCena();
    cena.estado.StatusBaixa = 2;
    b = BotoesAcordo(cena.estado, cena.flags, cena.direitos);
    EXPECT_TRUE(b.Salvar && b.Cancelar && b.EscolhasVisiveis && b.VencimentoEditavel);
    EXPECT_FALSE(b.Grade || b.EditarVisivel || b.ValorEditavel || b.Refazer || b.CancelarReativar);
    cena.estado.UmaParcela = false;
    b = BotoesAcordo(cena.estado, cena.flags, cena.direitos);
    EXPECT_FALSE(b.VencimentoVisivel || b.VencimentoEditavel);
    // posting: value and payment date typed, no status choice
    cena = TCena();
    cena.estado.StatusBaixa = 1;
    b = BotoesAcordo(cena.estado, cena.flags, cena.direitos);
    EXPECT_TRUE(b.ValorEditavel && b.DataPagamentoEditavel);
    EXPECT_FALSE(b.EscolhasVisiveis || b.VencimentoEditavel);
}

TEST(BotoesAcordo, AcaoConfereSuaChave)
{
    const auto recusa = [](const QStringList &chaves, TAcaoAcordo acao, int tipoCarne) {
        TAcessosTeste acessos(chaves);
        try {
            ConferirDireitoAcordo(acao, tipoCarne);
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    };
    EXPECT_EQ(recusa({QStringLiteral("KOLT_GERE_CADIV")}, TAcaoAcordo::Baixar, 1),
              QStringLiteral("Usuário sem permissão para baixar parcelas de acordo."));
    EXPECT_EQ(recusa({QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_BPARC")}, TAcaoAcordo::Baixar, 1), QString());
    EXPECT_EQ(recusa({QStringLiteral("KOLT_GERE_ACHONO")}, TAcaoAcordo::Baixar, 6), QString());
    EXPECT_FALSE(recusa({QStringLiteral("KOLT_GERE_CADIV")}, TAcaoAcordo::CancelarReativar, 1).isEmpty());
    EXPECT_EQ(recusa({QStringLiteral("KOLT_GERE_CAACO")}, TAcaoAcordo::CancelarReativar, 1), QString());
    EXPECT_FALSE(recusa({QStringLiteral("KOLT_GERE_CADIV")}, TAcaoAcordo::Simulacao, 1).isEmpty());
    EXPECT_FALSE(recusa({}, TAcaoAcordo::Editar, 1).isEmpty());
    EXPECT_FALSE(recusa({QStringLiteral("KOLT_GERE_CADIV")}, TAcaoAcordo::Novo, 1).isEmpty());
}

} // namespace
