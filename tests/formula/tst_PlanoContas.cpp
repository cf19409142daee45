// The chart of accounts' rules over a real database: the system accounts
// a new database holds and the opening completes, the numbering of the
// users' accounts, and the refusals of a save or a deletion.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Info.h"
#include "PlanoContas.h"

#include <gtest/gtest.h>

#include <functional>

// A plain TEST, outside the database fixture, since these rules look at the account handed to
// them. It also needs a suite name of its own: GoogleTest does not let TEST and TEST_P share one.
TEST(PlanoContas, RecusasDaGravacaoEDecimais)
{
    // An account that passes the rules. A case changes one field of it at most, so a refusal can
    // come from that field alone.
    TContaPlano boa;
    boa.Conta = 1001;
    boa.Nome = QStringLiteral("MULTA");
    boa.Descricao = QStringLiteral("Multa");
    boa.Variavel = QStringLiteral("C_MULTA");
    boa.Tipo = 2;
    struct Caso {
        const char *nome;
        std::function<void(TContaPlano &)> mudar;
        QString mensagem;
        bool erro;
    };
    // A name made of the prefix "C_" alone counts as not filled in, and a blank inside it makes it
    // invalid. Account 1000 is refused and 1001 accepted, which puts the users' first number at
    // 1001; this is the one refusal here flagged as an error.
    const Caso casos[] = {
        {"boa", [](TContaPlano &) {}, QString(), false},
        {"branco", [](TContaPlano &c) { c.Variavel = QStringLiteral("C_MU TA"); },
         QStringLiteral("Nome da Variável inválido!"), false},
        {"só prefixo", [](TContaPlano &c) { c.Variavel = QStringLiteral("C_"); },
         QStringLiteral("Campo Nome da Variável é de preenchimento obrigatório!"), false},
        {"sem descrição", [](TContaPlano &c) { c.Descricao.clear(); },
         QStringLiteral("Campo Descrição do Elemento é de preenchimento obrigatório!"), false},
        {"sem nome", [](TContaPlano &c) { c.Nome.clear(); },
         QStringLiteral("Campo Nome do Elemento é de preenchimento obrigatório!"), false},
        {"sem tipo", [](TContaPlano &c) { c.Tipo = QVariant(); }, QStringLiteral("Tipo da Conta não pode ser nulo."), false},
        {"do sistema", [](TContaPlano &c) { c.Conta = 1000; }, QStringLiteral("Esta Conta não Pode ser menor que 1000."),
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh copy, so that one case's change does not reach the next.
        TContaPlano conta = boa;
        c.mudar(conta);
        const TRecusaConta recusa = PlanoContas::RecusaGravacao(conta);
        // An accepted account is an empty message with the flag off; both are compared because
        // most refusals carry a message without the flag.
        EXPECT_EQ(recusa.Mensagem, c.mensagem);
        EXPECT_EQ(recusa.Erro, c.erro);
    }
    // Types 0 and 1 have two decimals whatever number is passed. Type 2 uses the number given, and
    // a negative one becomes 0.
    EXPECT_EQ(PlanoContas::DecimaisDoTipo(0, 5), 2);
    EXPECT_EQ(PlanoContas::DecimaisDoTipo(1, 0), 2);
    EXPECT_EQ(PlanoContas::DecimaisDoTipo(2, 4), 4);
    EXPECT_EQ(PlanoContas::DecimaisDoTipo(2, -1), 0);
    EXPECT_EQ(PlanoContas::RecusaEdicao(24).Mensagem, QStringLiteral("Esta Conta não pode ser editada."));
    EXPECT_FALSE(PlanoContas::RecusaEdicao(1001).Recusada());
}

class PlanoContasBanco : public TesteBanco
{
protected:
    // Sorted by number, so that the list can be compared directly with an expected sequence;
    // accounts of other modules are left out.
    QList<int> Contas()
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select CONTA from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' order by CONTA"));
        consulta.Executar();
        QList<int> contas;
        while (consulta.Proximo())
            contas.append(consulta.Valor(0).toInt());
        return contas;
    }
};

// A new database holds the base's 24 accounts and the steps' 25 to 30;
// opening adds none. With accounts only up to 10, opening adds 11 to 24.
TEST_P(PlanoContasBanco, ContasDoSistema)
{
    QList<int> todas;
    for (int conta = 1; conta <= 30; ++conta)
        todas.append(conta);
    EXPECT_EQ(Contas(), todas);
    EXPECT_EQ(PlanoContas::CriarContasDoModulo(QStringLiteral("KOLT")), 0);

    // Removes 20 accounts, 11 to 30. Opening puts back 14 of them, 11 to 24; accounts 25 to 30
    // stay away, as they are not among those it completes.
    Banco().Executar(QStringLiteral("delete from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and CONTA > 10"));
    EXPECT_EQ(PlanoContas::CriarContasDoModulo(QStringLiteral("KOLT")), 14);
    EXPECT_EQ(Contas(), todas.mid(0, 24));
    // Both accounts read here were among those deleted, so their texts come from the rows just
    // created again.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VARIAVEL from ZEQ_PLANO_CONTAS where CONTA = 21")).toString(),
              QStringLiteral("C_HONO"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DESCRICAO from ZEQ_PLANO_CONTAS where CONTA = 22")).toString(),
              QStringLiteral("Tramitações do Processo"));
}

// The users' accounts are numbered from 1001; an account with movements,
// or one of the system's, cannot be deleted; a deletion and a save leave
// their audit lines.
TEST_P(PlanoContasBanco, NumeracaoExclusaoEGravacao)
{
    // The system accounts end at 30, yet the next number is 1001: the users' range has its own
    // start.
    EXPECT_EQ(PlanoContas::ProximaConta(QStringLiteral("KOLT")), 1001);
    TContaPlano conta;
    conta.Conta = 1001;
    conta.Nome = QStringLiteral("MULTA");
    conta.Descricao = QStringLiteral("Multa");
    conta.Variavel = QStringLiteral("C_MULTA");
    conta.Tipo = 1;
    PlanoContas::Gravar(QStringLiteral("KOLT"), conta, true, QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("Plano"));
    // Leaves a gap on purpose. The next number is the highest plus one, 1006, and 1002 to 1004 are
    // not reused.
    conta.Conta = 1005;
    PlanoContas::Gravar(QStringLiteral("KOLT"), conta, true, QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("Plano"));
    EXPECT_EQ(PlanoContas::ProximaConta(QStringLiteral("KOLT")), 1006);

    EXPECT_EQ(PlanoContas::RecusaExclusao(QStringLiteral("KOLT"), 24).Mensagem,
              QStringLiteral("Esta Conta não Pode ser Excluída."));
    // Written straight to the table so that 1005 has a movement and 1001 has none; the same check
    // must then refuse the first and allow the second.
    Banco().Executar(QStringLiteral("insert into KOLT_MOVIMENTOS (CONTA, VALOR) values (1005, 10)"));
    EXPECT_EQ(PlanoContas::RecusaExclusao(QStringLiteral("KOLT"), 1005).Mensagem,
              QStringLiteral("Consta Lançamento para este elemento!!!"));
    EXPECT_FALSE(PlanoContas::RecusaExclusao(QStringLiteral("KOLT"), 1001).Recusada());
    // The object still holds 1005 from the second save. The deletion takes its number and its
    // audit text from it, so the number is set back first.
    conta.Conta = 1001;
    PlanoContas::Excluir(QStringLiteral("KOLT"), conta, QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("Plano"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_PLANO_CONTAS where CONTA = 1001")).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Excluiu conta MULTA | Multa | 1001 | C_MULTA | 1 (Plano)'"))
                  .toInt(),
              1);
    // The line for an inclusion holds the name and description but not the number, so saving 1001
    // and 1005 wrote the same text twice. The line for a deletion does include the number.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Incluiu conta MULTA | Multa (Plano)'"))
                  .toInt(),
              2);
}

// Runs the fixture's tests once for each server in the list, with the server's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Servidores, PlanoContasBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
