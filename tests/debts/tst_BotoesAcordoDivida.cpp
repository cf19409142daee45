// The agreements tab's action rules on its record cycle, over rights, flags
// and state, and the right each action checks again when it runs.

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
    // Rights, flags and state sit together in this one object, the same one the rules are asked to
    // judge, so a change made through any shorthand below reaches the rules.
    TContextoAcordo contexto;
    TEstadoCadastro ciclo = TEstadoCadastro::Navegando;
    // Says whether the grid has instalments; it reaches the cycle inverted, as ListaVazia.
    bool temParcelas = true;
    // shorthands for the cases
    TEstadoAcordo &estado = contexto.Estado;
    // These are references into contexto, so contexto has to be declared before them: members are
    // initialised in the order of declaration.
    TFlagsAcordo &flags = contexto.Flags;
    TDireitosAcordo &direitos = contexto.Direitos;

    TCena()
    {
        // The codes as the cases use them: debt 0 open, 1 in agreement, 4 cancelled; instalment 0
        // open, 4 paid; carnê 3 active, 5 paid off, 6 cancelled, with type 6 for fees. Ajuizamento
        // is "N" for unfiled, "P" for being filed and "S" for in execution.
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
    // A copy's references would still point into the source scene, so changing the copy through
    // them would alter the other one.
    TCena(const TCena &) = delete;

    // Whether the tab's cycle allows the action in this scene.
    bool Habilitada(const QString &acao) const
    {
        TCicloCadastro c;
        // The rules take the context through a function, and this one hands out a copy of the
        // scene's present context. It captures this, which holds because the cycle is a local that
        // dies before the scene does.
        DefinirAcoesAcordo(c, [this] { return contexto; });
        TSituacaoCadastro situacao;
        situacao.Estado = ciclo;
        // The management right travels twice, here for the cycle's own rules and inside contexto
        // for the tab's; both come from the same field, so they cannot disagree.
        situacao.Gerencia = direitos.Gerencia;
        situacao.ListaVazia = !temParcelas;
        return c.Habilitada(acao, situacao);
    }
};

// One row of the table: what to change in the starting scene, which action to ask about and the
// answer expected.
struct TCaso
{
    const char *nome;
    std::function<void(TCena &)> muda;
    QString acao;
    bool esperado;
};

TEST(BotoesAcordo, Regras)
{
    // Posting is the cycle's own insert action on this tab, which is why a scene that is posting
    // has the state Inserindo.
    const QString baixar = TAcaoCadastro::Novo;
    const QString editar = TAcaoCadastro::Editar;
    const QString refazer = TAcaoAbaAcordo::Refazer;
    const QString novo = TAcaoAbaAcordo::NovoAcordo;
    const QString cancelar = TAcaoAbaAcordo::CancelarReativar;
    const QString valor = TAcaoAbaAcordo::AlterarValorParcela;
    const QString pagtoCancelado = TAcaoAbaAcordo::PagamentoCancelado;
    const auto nada = [](TCena &) {};
    // Each row changes only what sets it apart from the starting scene. Assigning {} to direitos
    // resets all rights first, so that the ACHONO rows depend on that key alone: with carnê type 6
    // posting is allowed, while with the starting type 1 the same key is not enough. Rows that
    // need a flag and a right come in steps: carnê status 6 with ALTCARCA alone still refuses
    // editing, and adding ALCAC allows it.
    const TCaso casos[] = {
        {"baixa do gerente com a chave", nada, baixar, true},
        {"baixa sem BPARC", [](TCena &c) { c.direitos.BaixarParcela = false; }, baixar, false},
        {"baixa sem CADIV", [](TCena &c) { c.direitos.Gerencia = false; }, baixar, false},
        {"baixa de honorários com ACHONO",
         [](TCena &c) { c.direitos = {}; c.direitos.BaixarHonorarios = true; c.estado.TipoCarne = 6; }, baixar, true},
        {"ACHONO não baixa outro carnê",
         [](TCena &c) { c.direitos = {}; c.direitos.BaixarHonorarios = true; }, baixar, false},
        {"baixa de dívida cancelada", [](TCena &c) { c.estado.StatusDivida = 4; }, baixar, false},
        {"baixa em manutenção", [](TCena &c) { c.ciclo = TEstadoCadastro::Inserindo; }, baixar, false},
        {"baixa sem parcelas", [](TCena &c) { c.temParcelas = false; }, baixar, false},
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
        // A new scene for each row, so no change carries over to the next one.
        TCena cena;
        caso.muda(cena);
        // The row's name goes into the failure message, since all rows share this one line.
        EXPECT_EQ(cena.Habilitada(caso.acao), caso.esperado) << caso.nome;
    }
}

TEST(BotoesAcordo, TextosEManutencao)
{
    // The button's text follows the status: instalment 0 offers posting and 2 offers reactivation,
    // while carnê 3 offers cancelling and 6 reactivation.
    EXPECT_EQ(TextoBaixar(0), QStringLiteral("&Baixar"));
    EXPECT_EQ(TextoBaixar(2), QStringLiteral("&Reativar"));
    EXPECT_EQ(TextoCancelarReativar(3), QStringLiteral("Cancelar Aco&rdo"));
    EXPECT_EQ(DicaCancelarReativar(3), QStringLiteral("Cancela o Acordo Selecionado"));
    EXPECT_EQ(TextoCancelarReativar(6), QStringLiteral("Reativar Aco&rdo"));
    EXPECT_EQ(DicaCancelarReativar(6), QStringLiteral("Reativa o Acordo Selecionado"));

    {
        TCena cena;
        EXPECT_TRUE(cena.Habilitada(TAcaoCadastro::Lista));
        EXPECT_FALSE(cena.Habilitada(TAcaoCadastro::Salvar));
    }
    // editing one open instalment: the due date may change, the grid waits
    {
        TCena cena;
        cena.ciclo = TEstadoCadastro::Editando;
        // While editing, the general cycle actions and the tab's own fields are answered by the
        // same cycle, so both kinds are asked here together.
        EXPECT_TRUE(cena.Habilitada(TAcaoCadastro::Salvar) && cena.Habilitada(TAcaoCadastro::Cancelar)
                    && cena.Habilitada(TAcaoAbaAcordo::Escolhas) && cena.Habilitada(TAcaoAbaAcordo::Vencimento));
        for (const QString &acao : {TAcaoCadastro::Lista, TAcaoCadastro::Editar, TAcaoAbaAcordo::Valor, TAcaoAbaAcordo::Refazer,
                                    TAcaoAbaAcordo::CancelarReativar, TAcaoAbaAcordo::NovoAcordo, TAcaoAbaAcordo::Acoes})
            EXPECT_FALSE(cena.Habilitada(acao)) << qPrintable(acao);
        // The due date was allowed just above with this field left as the scene made it; clearing
        // it is the only change, so it alone must withdraw the permission.
        cena.estado.UmaParcela = false;
        EXPECT_FALSE(cena.Habilitada(TAcaoAbaAcordo::Vencimento));
    }
    // posting: value and payment date typed, no status choice
    {
        TCena cena;
        cena.ciclo = TEstadoCadastro::Inserindo;
        EXPECT_TRUE(cena.Habilitada(TAcaoAbaAcordo::Valor) && cena.Habilitada(TAcaoAbaAcordo::DataPagamento));
        // Joined with "or" under EXPECT_FALSE, so either one being allowed fails the check.
        EXPECT_FALSE(cena.Habilitada(TAcaoAbaAcordo::Escolhas) || cena.Habilitada(TAcaoAbaAcordo::Vencimento));
    }
}

// Here no cycle is involved: the check an action makes when it runs is called directly, with a
// given set of keys in force.
TEST(BotoesAcordo, AcaoConfereSuaChave)
{
    // Gives the refusal's message, or an empty text when the action may go on. Only ERecusa is
    // caught, so an exception of another kind still fails the test.
    const auto recusa = [](const QStringList &chaves, TAcaoAcordo acao, int tipoCarne) {
        // The keys are held by a local object, which has to stay alive during the check below;
        // each call begins with its own set.
        TAcessosTeste acessos(chaves);
        try {
            ConferirDireitoAcordo(acao, tipoCarne);
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    };
    // Posting on carnê type 1 needs CADIV and BPARC together, so CADIV alone gets the message. For
    // type 6, ACHONO by itself is enough.
    EXPECT_EQ(recusa({QStringLiteral("KOLT_GERE_CADIV")}, TAcaoAcordo::Baixar, 1),
              QStringLiteral("Usuário sem permissão para baixar parcelas de acordo."));
    EXPECT_EQ(recusa({QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_BPARC")}, TAcaoAcordo::Baixar, 1), QString());
    EXPECT_EQ(recusa({QStringLiteral("KOLT_GERE_ACHONO")}, TAcaoAcordo::Baixar, 6), QString());
    EXPECT_FALSE(recusa({QStringLiteral("KOLT_GERE_CADIV")}, TAcaoAcordo::CancelarReativar, 1).isEmpty());
    // CAACO alone lets a cancellation run, and CADIV alone does not replace it.
    EXPECT_EQ(recusa({QStringLiteral("KOLT_GERE_CAACO")}, TAcaoAcordo::CancelarReativar, 1), QString());
    EXPECT_FALSE(recusa({QStringLiteral("KOLT_GERE_CADIV")}, TAcaoAcordo::Simulacao, 1).isEmpty());
    EXPECT_FALSE(recusa({}, TAcaoAcordo::Editar, 1).isEmpty());
    EXPECT_FALSE(recusa({QStringLiteral("KOLT_GERE_CADIV")}, TAcaoAcordo::Novo, 1).isEmpty());
}

} // namespace
