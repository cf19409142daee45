// Which entries of the register's action menu a clerk may use, and the
// refusals the menu's own entries give before any window opens.

#include "AcessosTeste.h"
#include "AcoesDivida.h"
#include "Excecoes.h"
#include "RegrasAcoesDivida.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

namespace {

using A = TAcaoDivida;

// Checks the rules that decide which debt actions a clerk sees and may use, with no database or
// window. Most tests hand EstadoAcaoDivida an action, a key test, the parameters and a debt
// situation, then compare the Visivel and Habilitada flags it returns. So builds that key test
// from a list of held keys, and DividaAberta gives the situation the tests start from. The later
// tests call the refusing functions directly, where a refusal arrives as an ERecusa whose text is
// compared word for word.
TDireitoAcao So(const QStringList &chaves)
{
    return [chaves](const QString &chave) { return chaves.contains(chave); };
}

// The neutral situation: a debt is present at Status 0 and the other fields keep their defaults,
// so a disabled entry in a test comes from the key, parameter or variant under test.
TSituacaoAcoesDivida DividaAberta()
{
    TSituacaoAcoesDivida s;
    s.TemDivida = true;
    s.Status = 0;
    return s;
}

// Every entry and the key that alone enables it; empty: every clerk.
struct TCasoChave
{
    A acao;
    const char *chave;
};

const TCasoChave casosChave[] = {
    {A::Cancelar, "KOLT_GERE_CADCA"},
    {A::Reativar, "KOLT_GERE_REDCA"},
    {A::Suspender, "KOLT_GERE_SUDCA"},
    {A::Notificar, "KOLT_GERE_NTFDIV"},
    {A::QuitarPorProcesso, "KOLT_GERE_QUITPRO"},
    {A::ReverterQuitacao, "KOLT_GERE_QUITPRO"},
    {A::ConsultarInterrupcoes, ""},
    {A::ConsultarProcesso, ""},
    {A::ConsultarOcorrencias, ""},
    {A::Transferir, "KOLT_GERE_TRDCA"},
    {A::GerarGuia, "KOLT_GERE_GUQTDV"},
    {A::PrepararLote, "KOLT_GERE_EXCAO"},
    {A::ConsultarTransferencia, ""},
    {A::SimularAcordo, "KOLT_GERA_SIMDA"},
    {A::CancelarFiltradas, "KOLT_GERE_CADCA"},
    {A::ReativarFiltradas, "KOLT_GERE_REDAL"},
    {A::SuspenderFiltradas, "KOLT_GERE_SUDCA"},
    {A::NotificarFiltradas, "KOLT_GERE_NTFDIV"},
    {A::GerarGuiaFiltradas, "KOLT_GERE_GUQTDV"},
    {A::ImprimirGuiaFiltradas, "KOLT_GERE_GUQTDV"},
    {A::PrescreverInserir, "KOLT_GERE_PRESCANC"},
    {A::PrescreverRemover, "KOLT_GERE_PRESCANC"},
    {A::PrescreverFiltradasInserir, "KOLT_GERE_PRESCANC"},
    {A::PrescreverFiltradasRemover, "KOLT_GERE_PRESCANC"},
    {A::PrescreverCancelar, "KOLT_GERE_PRESCANC"},
    {A::PrescreverCancelarFiltradas, "KOLT_GERE_PRESCANC"},
};

// Each entry is enabled exactly by its own key: every other key of the menu
// together leaves it disabled (the reactivations have keys of their own).
TEST(RegrasAcoesDivida, CadaEntradaHabilitadaPorSuaChave)
{
    QStringList todas;
    // Entries without a key add nothing here, as the test on the first character skips empty
    // strings. Shared keys go in more than once, such as KOLT_GERE_CADCA for Cancelar and
    // CancelarFiltradas.
    for (const TCasoChave &caso : casosChave)
        if (*caso.chave)
            todas.append(QString::fromLatin1(caso.chave));
    // Keys of menu entries outside the table, added so that holding them is also shown not to
    // enable a table entry.
    todas += {QStringLiteral("KOLT_GERE_ATORI"), QStringLiteral("KOLT_GERE_FRAPAG"), QStringLiteral("KOLT_GERE_PFORM")};
    const TParametrosAcoesDivida p;
    for (const TCasoChave &caso : casosChave) {
        SCOPED_TRACE(TextoAcaoDivida(caso.acao).toStdString());
        const QString chave = QString::fromLatin1(caso.chave);
        EXPECT_EQ(ChaveAcaoDivida(caso.acao), chave);
        EXPECT_TRUE(EstadoAcaoDivida(caso.acao, So({chave}), p, DividaAberta()).Habilitada);
        QStringList outras = todas;
        // removeAll matters because shared keys are repeated in the list: removing one copy of
        // KOLT_GERE_PRESCANC would leave others, and the entry would rightly stay enabled.
        outras.removeAll(chave);
        // With its own key gone an entry may be enabled just when it needs none, so
        // chave.isEmpty() is the expected value: false for Cancelar, true for ConsultarProcesso.
        EXPECT_EQ(EstadoAcaoDivida(caso.acao, So(outras), p, DividaAberta()).Habilitada, chave.isEmpty());
        // A missing key disables an entry but must not hide it, even for a clerk with no keys at
        // all.
        EXPECT_TRUE(EstadoAcaoDivida(caso.acao, So({}), p, DividaAberta()).Visivel);
    }
    // The table covers the menu, save the two rules below.
    QSet<A> cobertas;
    for (const TCasoChave &caso : casosChave)
        cobertas.insert(caso.acao);
    // Guards against a menu entry added without a row in casosChave: it fails here unless it is
    // one of the four actions that have tests of their own.
    for (A acao : AcoesDoMenuDivida())
        if (!cobertas.contains(acao))
            EXPECT_TRUE(acao == A::VoltarOrigem || acao == A::VoltarOrigemFiltradas || acao == A::RecalcularFracao
                        || acao == A::RecalcularFracaoFiltradas)
                << TextoAcaoDivida(acao).toStdString();
}

// "Voltar ao Módulo de Origem" and its twin stay hidden unless REATORIG is
// "S", even for a clerk holding the key; with it, the key decides.
TEST(RegrasAcoesDivida, RetornoOrigemSoComParametro)
{
    const TDireitoAcao comChave = So({QStringLiteral("KOLT_GERE_ATORI")});
    TParametrosAcoesDivida p;
    for (A acao : {A::VoltarOrigem, A::VoltarOrigemFiltradas}) {
        // Set again on each pass, because the previous action leaves the parameter true in the
        // shared p.
        p.RetornoOrigem = false;
        const TEstadoAcaoDivida oculta = EstadoAcaoDivida(acao, comChave, p, DividaAberta());
        EXPECT_FALSE(oculta.Visivel);
        EXPECT_FALSE(oculta.Habilitada);
        p.RetornoOrigem = true;
        EXPECT_TRUE(EstadoAcaoDivida(acao, comChave, p, DividaAberta()).Visivel);
        EXPECT_TRUE(EstadoAcaoDivida(acao, comChave, p, DividaAberta()).Habilitada);
        EXPECT_FALSE(EstadoAcaoDivida(acao, So({}), p, DividaAberta()).Habilitada);
    }
}

// The paid fraction: its key, then per debt the agreement key, an open debt
// and no edit under way.
TEST(RegrasAcoesDivida, FracaoPagaSegueODebitoAtual)
{
    const TParametrosAcoesDivida p;
    const TDireitoAcao ambas = So({QStringLiteral("KOLT_GERE_FRAPAG"), QStringLiteral("KOLT_GERE_PFORM")});
    // The first row meets all the conditions and is the one enabled. Each later row breaks a
    // single condition: the agreement key, the fraction key, the status, the editing flag, then
    // the presence of a debt.
    struct TCaso
    {
        TDireitoAcao direito;
        bool temDivida;
        bool editando;
        int status;
        bool habilitada;
    } casos[] = {
        {ambas, true, false, 0, true},
        {So({QStringLiteral("KOLT_GERE_FRAPAG")}), true, false, 0, false},
        {So({QStringLiteral("KOLT_GERE_PFORM")}), true, false, 0, false},
        {ambas, true, false, 1, false},
        {ambas, true, true, 0, false},
        {ambas, false, false, 0, false},
    };
    for (const TCaso &caso : casos) {
        TSituacaoAcoesDivida s;
        s.TemDivida = caso.temDivida;
        s.Editando = caso.editando;
        s.Status = caso.status;
        // Both entries must give the same answer, so the filtered one is also bound to the current
        // debt's situation.
        for (A acao : {A::RecalcularFracao, A::RecalcularFracaoFiltradas})
            EXPECT_EQ(EstadoAcaoDivida(acao, caso.direito, p, s).Habilitada, caso.habilitada)
                << caso.status << caso.editando << caso.temDivida;
    }
}

TEST(RegrasAcoesDivida, PrepararLoteOcultoNoCompacto)
{
    // The key is held and the debt is open, so the variant alone accounts for the entry being
    // hidden.
    TSituacaoAcoesDivida s = DividaAberta();
    s.Variante = TVarianteCadastroDivida::Compacto;
    const TEstadoAcaoDivida estado =
        EstadoAcaoDivida(A::PrepararLote, So({QStringLiteral("KOLT_GERE_EXCAO")}), TParametrosAcoesDivida(), s);
    EXPECT_FALSE(estado.Visivel);
    EXPECT_FALSE(estado.Habilitada);
}

// One debt in execution may be suspended with SUSEXEC; the filter's
// suspension also needs ACOREXDA.
TEST(RegrasAcoesDivida, SuspensaoEmExecucao)
{
    // SUSEXEC by itself is enough for a single debt but not for the filter: {false, true} is
    // permitted with lote false and refused with lote true. ACOREXDA by itself permits neither.
    struct TCaso
    {
        bool acorexda, susexec, lote, permite;
    } casos[] = {
        {false, true, false, true},  {false, false, false, false}, {true, false, false, false},
        {false, true, true, false},  {true, false, true, false},   {true, true, true, true},
    };
    for (const TCaso &caso : casos) {
        TParametrosAcoesDivida p;
        p.AlteraDividaEmExecucao = caso.acorexda;
        p.PermiteSuspenderExec = caso.susexec;
        EXPECT_EQ(SuspendeDividaEmExecucao(caso.lote, p), caso.permite) << caso.acorexda << caso.susexec << caso.lote;
    }
}

// The action checks its key itself: called from elsewhere than the menu,
// a clerk without it is refused.
TEST(RegrasAcoesDivida, AcaoConfereSuaChave)
{
    // ExigirAcaoDivida takes no key test as an argument, so the keys granted here are what it goes
    // by.
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_TRDCA")});
    EXPECT_NO_THROW(ExigirAcaoDivida(A::Transferir));
    // Passes although its key is not granted, because this action's key is empty.
    EXPECT_NO_THROW(ExigirAcaoDivida(A::ConsultarTransferencia));
    try {
        ExigirAcaoDivida(A::PrescreverInserir);
        // Without this line a call that wrongly returns would skip the catch block and the test
        // would pass.
        ADD_FAILURE() << "a clerk without the key was let through";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Titulo(), QStringLiteral("Inserir"));
        EXPECT_EQ(recusa.Mensagem(), QStringLiteral("Usuário sem permissão para esta operação."));
    }
}

TEST(RegrasAcoesDivida, PrepararLoteSoAbertasNaoAjuizadas)
{
    TDividaAcao emAcordo;
    emAcordo.Divida = 1;
    emAcordo.Status = 1;
    TDividaAcao ajuizada;
    ajuizada.Divida = 2;
    ajuizada.Ajuizamento = QStringLiteral("S");
    try {
        // With no acceptable debt in the list the call refuses as a whole. The repeated debt shows
        // that a duplicate does not change that.
        DividasParaAjuizar({emAcordo, emAcordo, ajuizada});
        ADD_FAILURE() << "debts in agreement were sent to filing";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Mensagem(),
                  QStringLiteral("Apenas Inscrições não ajuizadas e com Situação \"Em Aberto\" pode ser Ajuizadas"));
    }
    TDividaAcao aberta;
    aberta.Divida = 3;
    // One acceptable debt is enough to avoid the refusal, and the others are dropped silently:
    // debts 1, 3 and 2 go in and just 3 comes out.
    EXPECT_EQ(DividasParaAjuizar({emAcordo, aberta, ajuizada}), QList<int>{3});
}

TEST(RegrasAcoesDivida, OcorrenciasSoDasOrigensQueAsTem)
{
    for (const char *modulo : {"WEXL", "BLQ", "IPTU", "PONF", "ZOC"}) {
        TDividaAcao divida;
        divida.Divida = 7;
        divida.Modulo = QString::fromLatin1(modulo);
        // The expected answer, true for IPTU, PONF and ZOC. It is checked on both paths below, so
        // a missing refusal fails as surely as an unwanted one.
        const bool tem = divida.Modulo != u"WEXL" && divida.Modulo != u"BLQ";
        try {
            ConferirOcorrenciasDivida(divida);
            EXPECT_TRUE(tem) << modulo;
        } catch (const ERecusa &recusa) {
            EXPECT_FALSE(tem) << modulo;
            EXPECT_EQ(recusa.Mensagem(), QStringLiteral("Origem da dívida não tem ocorrência."));
        }
    }
}

} // namespace
