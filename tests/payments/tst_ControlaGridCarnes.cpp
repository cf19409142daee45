#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControlaGridCarnes.h"
#include "DadosTeste.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace {

const QString controlagridt_Carnes = QStringLiteral("Grupos devem possuir todas as parcelas pertencentes ao mesmo carnê");
const QString controlagridt_Unica = QStringLiteral("A parcela única não pode participar de grupos");
const QString controlagridt_Status = QStringLiteral("Grupos devem possuir parcelas com status igual");

// The status column's texts, as the grid shows them, by group and colour.
TEST(GrupoStatusParcela, TextosDaColunaDeStatus)
{
    struct TCaso
    {
        const char *texto;
        int grupo;
        const char *cor;
    };
    const QList<TCaso> casos{
        {"Baixa Manual", gspPaga, "#008080"},
        {"Baixa após Dívida", gspPaga, "#008080"},
        {"Sem Pagamento", gspAberta, "#000080"},
        {"Carnê Suspenso", gspCarneCancelado, "#800000"},
        {"Divida Ativa", gspDividaAtiva, "#ff0000"},
        {"Em Acordo (Cobrança Amigavel)", gspDividaEmAcordo, "#0000ff"},
        {"Suspenso (Dívida Fiscal)", gspDividaSuspensa, "#808000"},
        {"Quitado (Pre-Ajuizada)", gspDividaQuitada, "#008000"},
        // an inactive debt is no known state of a debt
        {"Inativo (Pre-Ajuizada)", gspDividaAtiva, "#ff0000"},
        // not a stage: the whole text is no status
        {"Em Aberto (Divida Ativa)", gspNenhum, ""},
        {"Sem Movimento", gspNenhum, ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        const int grupo = GrupoTextoStatusParcela(QString::fromUtf8(caso.texto));
        EXPECT_EQ(grupo, caso.grupo);
        EXPECT_EQ(CorGrupoStatusParcela(grupo), QString::fromLatin1(caso.cor));
    }
    // Stored statuses: an instalment in the debt register is one group
    // whatever its debt; codes outside 0..13 none.
    EXPECT_EQ(GrupoStatusParcela(11), gspDividaAtiva);
    EXPECT_EQ(GrupoStatusParcela(12), GrupoStatusParcela(4));
    EXPECT_NE(GrupoStatusParcela(0), GrupoStatusParcela(4));
    EXPECT_EQ(GrupoStatusParcela(14), gspNenhum);
    EXPECT_EQ(GrupoStatusParcela(-1), gspNenhum);
}

class ControlaGridCarnes : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Competencia = QStringLiteral("2024");
        carne.Status = 4;
        const int a = dados.Carne(carne);
        const int b = dados.Carne(carne);
        const auto parcela = [&](int ref, int numero, int status) {
            const int chave = dados.Parcela(QStringLiteral("KOLT"), ref, numero, QDate(2024, 3, 10), 50.0, status);
            return TLinhaGradeParcela{chave, ref, numero == 0 ? QStringLiteral("Única") : QString::number(numero)};
        };
        Unica = parcela(a, 0, 0);
        Paga = parcela(a, 1, 4);
        PosDivida = parcela(a, 2, 12);
        Aberta = parcela(a, 3, 0);
        OutroCarne = parcela(b, 1, 4);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    static QStringList Refs(const QList<TLinhaGradeParcela> &linhas)
    {
        QStringList refs;
        for (const TLinhaGradeParcela &linha : linhas)
            refs.append(QString::number(linha.RefParcela));
        return refs;
    }

    TInfo FInfo;
    TLinhaGradeParcela Unica, Paga, PosDivida, Aberta, OutroCarne;
};

// A click on a row, then the selection growing to the rows given: what is
// refused and what the group holds.
TEST_P(ControlaGridCarnes, SelecaoAposUmClique)
{
    struct TCaso
    {
        const char *nome;
        QList<TLinhaGradeParcela> selecao;
        QString recusa;
        QList<TLinhaGradeParcela> grupo;
    };
    const QList<TCaso> casos{
        {"dois carnes", {Paga, OutroCarne}, controlagridt_Carnes, {}},
        {"a unica", {Paga, Unica}, controlagridt_Unica, {}},
        {"paga com baixa apos divida", {Paga, PosDivida}, QString(), {Paga, PosDivida}},
        {"paga com aberta", {Paga, Aberta}, controlagridt_Status, {}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TControlaGridCarnes regras;
        QStringList grupoDaOperacao{QStringLiteral("antigo")};
        regras.DefinirReferenciais(&grupoDaOperacao);
        regras.Clique({caso.selecao.first()});
        EXPECT_EQ(grupoDaOperacao, Refs({caso.selecao.first()}));
        EXPECT_EQ(regras.CarneSelecionado(), caso.selecao.first().RefCarne);

        EXPECT_EQ(regras.SelecaoMudou(caso.selecao), caso.recusa);
        EXPECT_EQ(grupoDaOperacao, Refs(caso.grupo));
        EXPECT_EQ(regras.GrupoAtual(), caso.recusa.isEmpty() ? int(gspPaga) : -1);
    }
}

// Fewer rows than last accepted are taken as they are, even rows that a
// growing selection would refuse.
TEST_P(ControlaGridCarnes, EncolherNuncaRecusa)
{
    TControlaGridCarnes regras;
    regras.Clique({Paga});
    ASSERT_TRUE(regras.SelecaoMudou({Paga, PosDivida}).isEmpty());
    ASSERT_EQ(regras.OldCount(), 2);

    EXPECT_TRUE(regras.SelecaoMudou({OutroCarne}).isEmpty());
    EXPECT_EQ(regras.Referenciais(), Refs({OutroCarne}));
    EXPECT_EQ(regras.OldCount(), 1);

    // The same count again, or an empty selection, changes nothing.
    EXPECT_TRUE(regras.SelecaoMudou({Aberta}).isEmpty());
    EXPECT_TRUE(regras.SelecaoMudou({}).isEmpty());
    EXPECT_EQ(regras.Referenciais(), Refs({OutroCarne}));
}

// Without a click no carnê is set: rows of two carnês pass when their
// statuses agree; the single instalment never does.
TEST_P(ControlaGridCarnes, SemCliqueNaoHaCarne)
{
    TControlaGridCarnes regras;
    EXPECT_TRUE(regras.SelecaoMudou({Paga, OutroCarne}).isEmpty());
    EXPECT_EQ(regras.Referenciais(), Refs({Paga, OutroCarne}));

    TControlaGridCarnes outras;
    EXPECT_EQ(outras.SelecaoMudou({Aberta, Unica}), controlagridt_Unica);
    EXPECT_TRUE(outras.Referenciais().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, ControlaGridCarnes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
