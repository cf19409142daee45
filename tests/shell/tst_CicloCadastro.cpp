// The one record cycle: which actions each state allows (with the right,
// the list's rows and a window's extras), the order of the window's steps
// and what a refused step leaves. (A save the server refuses, on both
// servers: tst_CadastroPadrao.cpp.)

#include "CicloCadastro.h"
#include "Excecoes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using E = TEstadoCadastro;

// The actions a situation allows, in the cycle's order.
QStringList cicl_Habilitadas(const TCicloCadastro &ciclo, const TSituacaoCadastro &situacao)
{
    QStringList nomes;
    for (const QString &acao : ciclo.Acoes()) {
        if (ciclo.Habilitada(acao, situacao))
            nomes.append(acao);
    }
    return nomes;
}

QStringList cicl_Lista(const char *nomes)
{
    return QString::fromLatin1(nomes).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

TEST(CicloCadastro, AcoesPorEstadoDireitoListaEExtras)
{
    // An extra of a picker ("Selecionar": browsing, on a row) and one that
    // a window allows to a second right ("Documento": browsing, on a row,
    // with the manage right or the window's own edit right).
    bool direitoEdicao = false;
    TCicloCadastro ciclo;
    ciclo.DefinirAcao(QStringLiteral("Selecionar"),
                      [](const TSituacaoCadastro &s) { return s.Navegando() && !s.ListaVazia; });
    ciclo.DefinirAcao(QStringLiteral("Documento"), [&direitoEdicao](const TSituacaoCadastro &s) {
        return s.Navegando() && !s.ListaVazia && (s.Gerencia || direitoEdicao);
    });

    struct Caso
    {
        const char *nome;
        TEstadoCadastro estado;
        bool gerencia;
        bool vazia;
        bool edicao;
        const char *habilitadas;
    };
    const Caso casos[] = {
        {"navegando, gerente, com linhas", E::Navegando, true, false, false,
         "Novo Editar Excluir Imprimir Fechar Lista Selecionar Documento"},
        {"navegando, gerente, lista vazia", E::Navegando, true, true, false, "Novo Fechar Lista"},
        {"navegando, sem direito, com linhas", E::Navegando, false, false, false, "Imprimir Fechar Lista Selecionar"},
        {"navegando, sem direito, lista vazia", E::Navegando, false, true, false, "Fechar Lista"},
        {"navegando, só o direito do extra", E::Navegando, false, false, true,
         "Imprimir Fechar Lista Selecionar Documento"},
        {"editando, gerente", E::Editando, true, false, true, "Salvar Cancelar Detalhes"},
        {"editando, lista vazia", E::Editando, true, true, false, "Salvar Cancelar Detalhes"},
        {"inserindo, gerente, lista vazia", E::Inserindo, true, true, false, "Salvar Cancelar Detalhes"},
        {"inserindo, direito retirado", E::Inserindo, false, false, false, "Salvar Cancelar Detalhes"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        direitoEdicao = c.edicao;
        EXPECT_EQ(cicl_Habilitadas(ciclo, TSituacaoCadastro{c.estado, c.gerencia, c.vazia}), cicl_Lista(c.habilitadas));
    }
    EXPECT_FALSE(ciclo.Habilitada(QStringLiteral("Desconhecida")));
}

// A window may give a standard action its own rule: a register that may be
// printed while empty.
TEST(CicloCadastro, RegraPropriaDeUmaAcaoPadrao)
{
    TCicloCadastro ciclo;
    ciclo.DefinirAcao(TAcaoCadastro::Imprimir, [](const TSituacaoCadastro &s) { return s.Navegando(); });
    EXPECT_TRUE(ciclo.Habilitada(TAcaoCadastro::Imprimir, TSituacaoCadastro{E::Navegando, false, true}));
    EXPECT_EQ(ciclo.Acoes().count(TAcaoCadastro::Imprimir), 1);
}

namespace {

// A cycle whose window steps write down what ran, in which state.
struct cicl_TJanela
{
    TCicloCadastro ciclo;
    QStringList passos;
    bool responde = true;      // the answer to the delete question
    QString recusar;           // the step that throws
    int avisos = 0;

    cicl_TJanela()
    {
        auto passo = [this](const char *nome) {
            return [this, nome] {
                passos.append(QString::fromLatin1(nome) + u'@' + QString::number(int(ciclo.Estado())));
                if (recusar == QLatin1String(nome))
                    throw EKoltErro(QStringLiteral("recusado"));
            };
        };
        ciclo.Passos.Inserir = passo("Inserir");
        ciclo.Passos.Editar = passo("Editar");
        ciclo.Passos.Gravar = [this, passo](TOperacao op) {
            passo(op == opInserir ? "GravarNovo" : "Gravar")();
        };
        ciclo.Passos.Gravado = passo("Gravado");
        ciclo.Passos.Cancelar = passo("Cancelar");
        ciclo.Passos.Excluir = passo("Excluir");
        ciclo.Passos.ConfirmarExclusao = [this] {
            passos.append(QStringLiteral("Pergunta"));
            return responde;
        };
        ciclo.Passos.Mudou = [this] { ++avisos; };
        ciclo.DefinirGerencia(true);
        ciclo.DefinirListaVazia(false);
    }
};

} // namespace

TEST(CicloCadastro, PassosDaJanelaEmOrdem)
{
    cicl_TJanela j;
    EXPECT_EQ(j.avisos, 2) << "o direito e a lista avisam a janela";

    // States: 0 browsing, 1 editing, 2 inserting. Each step runs in the
    // state its action leads to: Gravar in the edit, Gravado and Cancelar
    // browsing again.
    EXPECT_TRUE(j.ciclo.Novo());
    EXPECT_TRUE(j.ciclo.Inserindo());
    EXPECT_FALSE(j.ciclo.Novo()) << "em edição Novo não está habilitado";
    EXPECT_TRUE(j.ciclo.Salvar());
    EXPECT_TRUE(j.ciclo.Editar());
    EXPECT_TRUE(j.ciclo.Cancelar());
    EXPECT_TRUE(j.ciclo.Navegando());
    EXPECT_EQ(j.passos, QStringList({"Inserir@2", "GravarNovo@2", "Gravado@0", "Editar@1", "Cancelar@0"}));

    j.passos.clear();
    j.responde = false;
    EXPECT_FALSE(j.ciclo.Excluir());
    j.responde = true;
    EXPECT_TRUE(j.ciclo.Excluir());
    EXPECT_EQ(j.passos, QStringList({"Pergunta", "Pergunta", "Excluir@0"}));

    // Without the right nothing starts and no step runs.
    j.passos.clear();
    j.ciclo.DefinirGerencia(false);
    EXPECT_FALSE(j.ciclo.Novo());
    EXPECT_FALSE(j.ciclo.Editar());
    EXPECT_FALSE(j.ciclo.Excluir());
    EXPECT_FALSE(j.ciclo.Salvar());
    EXPECT_TRUE(j.passos.isEmpty());
}

// A step that throws refuses its action: the state stays what it was and
// the exception reaches the window's boundary.
TEST(CicloCadastro, PassoRecusadoDeixaOEstado)
{
    struct Caso
    {
        const char *nome;
        const char *recusar;
        bool editarAntes;
        TEstadoCadastro depois;
    };
    const Caso casos[] = {
        {"abrir a edição", "Editar", false, E::Navegando},
        {"abrir um novo", "Inserir", false, E::Navegando},
        {"gravar", "Gravar", true, E::Editando},
        {"cancelar", "Cancelar", true, E::Editando},
        {"excluir", "Excluir", false, E::Navegando},
        // The record was saved: reading the list again belongs to no edit.
        {"ler a lista depois de gravar", "Gravado", true, E::Navegando},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        cicl_TJanela j;
        if (c.editarAntes)
            j.ciclo.Editar();
        j.recusar = QString::fromLatin1(c.recusar);
        const QString acao = c.recusar == QLatin1String("Inserir")  ? TAcaoCadastro::Novo
                             : c.recusar == QLatin1String("Gravado") ? TAcaoCadastro::Salvar
                             : c.recusar == QLatin1String("Gravar")  ? TAcaoCadastro::Salvar
                                                                     : QString::fromLatin1(c.recusar);
        const int avisos = j.avisos;
        EXPECT_THROW(
            {
                if (acao == TAcaoCadastro::Novo)
                    j.ciclo.Novo();
                else if (acao == TAcaoCadastro::Editar)
                    j.ciclo.Editar();
                else if (acao == TAcaoCadastro::Salvar)
                    j.ciclo.Salvar();
                else if (acao == TAcaoCadastro::Cancelar)
                    j.ciclo.Cancelar();
                else
                    j.ciclo.Excluir();
            },
            EKoltErro);
        EXPECT_EQ(j.ciclo.Estado(), c.depois);
        EXPECT_EQ(j.avisos > avisos, c.depois == E::Navegando && c.editarAntes)
            << "só muda a tela o que mudou de estado";
    }
}
