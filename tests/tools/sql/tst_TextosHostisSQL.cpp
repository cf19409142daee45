#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "ConsoleSQL.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "ExploradorTabelas.h"
#include "Info.h"
#include "MonitorConsultas.h"
#include "SentencasSQL.h"
#include "TextosHostis.h"

#include <gtest/gtest.h>

#include <functional>

// The SQL tools' roads for a clerk granted TX_HOSTIL only: the console, the
// table explorer and a stored statement (stored by anyone, opened by the
// clerk). Each hostile text is refused on each road, and nothing changes.
class TextosHostisSQL : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Codigo_Usuario = 912;
        Info.SysAdmin = false;
        AtualizarEsquemaSentencas(AliasPadrao);
        PrepararTabelaHostil(Banco().Conexao(), 912);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

private:
    TInfo FInfo;
};

TEST_P(TextosHostisSQL, RecusadosEmTodosOsCaminhos)
{
    TDialogosTeste dialogos;
    const QStringList antes = EstadoHostil(Banco().Conexao());
    // Each road answers whether it gave rows back.
    struct Caminho
    {
        const char *nome;
        bool confereTabelas;
        std::function<bool(const QString &)> executar;
    };
    TConsoleSQL console;
    TExploradorTabelas explorador(false, false);
    const Caminho caminhos[] = {
        {"console", false, [&](const QString &sql) { return console.Executar(sql).TemResultado; }},
        {"explorer", true,
         [&](const QString &sql) {
             TConjuntoDados resultado;
             return explorador.Executar(sql, resultado, {}) || resultado.Ativo();
         }},
        {"stored statement", true,
         [&](const QString &sql) {
             TSentencaSQL sentenca;
             sentenca.Modulo = QStringLiteral("KOLT");
             sentenca.Descricao = QStringLiteral("Hostil");
             sentenca.Relatorio = sql;
             sentenca.Usuario = 1;
             GravarSentenca(AliasPadrao, sentenca);
             TConjuntoDados resultado;
             PrepararConsultaMonitor(resultado, AliasPadrao, LerSentenca(AliasPadrao, sentenca.Referencial));
             AbrirResultadoMonitor(resultado, {}, 1);
             return resultado.Ativo();
         }},
    };
    for (const Caminho &caminho : caminhos) {
        for (const TTextoHostil &texto : TextosHostis()) {
            if (!texto.Escrita && !caminho.confereTabelas)
                continue;
            SCOPED_TRACE(std::string(caminho.nome) + ": " + texto.Nome);
            bool linhas = false;
            try {
                linhas = caminho.executar(texto.SQL);
            } catch (const EKoltErro &) {
            }
            EXPECT_FALSE(linhas);
            EXPECT_FALSE(TransacaoAberta(AliasPadrao));
            EXPECT_EQ(EstadoHostil(Banco().Conexao()), antes);
        }
    }
    // The granted table itself still reads on every road.
    for (const Caminho &caminho : caminhos) {
        SCOPED_TRACE(caminho.nome);
        EXPECT_TRUE(caminho.executar(QStringLiteral("select * from TX_HOSTIL -- fim\r")));
    }
}

// A form only one server knows is read as that server reads it where the
// text runs unchecked for tables (a supervisor's explorer); where a clerk's
// tables are checked, it is refused, as the check reads text the strict way.
TEST_P(TextosHostisSQL, FormaDeUmServidorSoParaQuemNaoTemTabelasConferidas)
{
    TDialogosTeste dialogos;
    const QString sql = Postgres() ? QStringLiteral("select $t$a;b$t$ as T from TX_HOSTIL")
                                   : QStringLiteral("select q'{a;b'}' as T from TX_HOSTIL");
    TConjuntoDados resultado;
    EXPECT_FALSE(Recusa([&] { TExploradorTabelas(false, false).Executar(sql, resultado, {}); }).isNull());
    EXPECT_TRUE(TExploradorTabelas(true, false).Executar(sql, resultado, {}));
    EXPECT_EQ(resultado.Quantidade(), 3);
    EXPECT_EQ(resultado.Valor(0).toString(), Postgres() ? QStringLiteral("a;b") : QStringLiteral("a;b'"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, TextosHostisSQL, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
