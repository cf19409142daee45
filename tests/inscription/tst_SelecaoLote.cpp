/*
 * Checks what can be chosen for a batch inscription and when that choice is accepted. The
 * confirmation is tested without a database: each case fills a TEscolhaSelecaoLote, and
 * ConfirmarSelecaoLote answers with a warning, empty when all is well, and the codes of the
 * tributes to filter by. The lists of books and tributes on offer are read from rows inserted in
 * the test, once per server.
 */
#include "Banco.h"
#include "BancoTeste.h"
#include "SelecaoLote.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

namespace {

// The confirmation of the selection dialog: dates and tributes.
TEST(SelecaoLote, Confirmacao)
{
    const QDate inscricao(2024, 5, 20);
    // The first fields are what the dialog would hold; the last two are the expected warning and
    // tribute codes.
    struct Caso
    {
        const char *nome;
        bool multas;
        bool vencimentoHabilitado;
        QDate vencimento;
        QDate inicial;
        QDate final;
        bool todos;
        QStringList marcados;
        QString aviso;
        QStringList tributos;
    };
    const QString avisoVencimento =
        QStringLiteral("A data de vencimento não pode ser maior do que a data de inscrição em divida.");
    const QString avisoDatas = QStringLiteral("A data incial não pode ser maior do que a data final.");
    const QString avisoTributos =
        QStringLiteral("Nenhum Tributo selecionado, selecione algum tributo ou desmarque esse filtro!");
    // Used as both start and end in the cases that are not about the period, which also shows that
    // a period of one day is accepted.
    const QDate d(2024, 1, 1);
    // The due date may equal the inscription date but not pass it, and counts only while its field
    // is enabled. For fines neither date check applies, so a case wrong in both still passes. A
    // list without any tribute marked is refused unless all are wanted.
    const Caso casos[] = {
        {"vencimento igual", false, true, inscricao, d, d, true, {}, QString(), {}},
        {"vencimento um dia depois", false, true, inscricao.addDays(1), d, d, true, {}, avisoVencimento, {}},
        {"vencimento desabilitado", false, false, inscricao.addDays(1), d, d, true, {}, QString(), {}},
        {"inicial depois da final", false, true, inscricao, d.addDays(1), d, true, {}, avisoDatas, {}},
        {"multas não conferem datas", true, true, inscricao.addDays(1), d.addDays(1), d, true, {}, QString(), {}},
        {"nenhum tributo", false, true, inscricao, d, d, false, {}, avisoTributos, {}},
        {"tributos marcados", false, true, inscricao, d, d, false,
         {QStringLiteral("00 - IPTU"), QStringLiteral("01 - Taxa")}, QString(), {QStringLiteral("00"), QStringLiteral("01")}},
        {"todos ignora marcados", false, true, inscricao, d, d, true, {QStringLiteral("00 - IPTU")}, QString(), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new choice for each case, so nothing set by the one before carries over.
        TEscolhaSelecaoLote e;
        e.Multas = c.multas;
        e.VencimentoHabilitado = c.vencimentoHabilitado;
        e.Vencimento = c.vencimento;
        e.Inscricao = inscricao;
        e.DataInicial = c.inicial;
        e.DataFinal = c.final;
        e.TodosTributos = c.todos;
        e.TributosMarcados = c.marcados;
        const TConfirmacaoSelecaoLote r = ConfirmarSelecaoLote(e);
        EXPECT_EQ(r.Aviso, c.aviso);
        // Only the code before the dash is kept: "00 - IPTU" gives "00". An empty list goes with
        // "all tributes", even if some are still marked, and also with a refusal.
        EXPECT_EQ(r.Tributos, c.tributos);
    }
}

// Adds nothing to the base but a name: GoogleTest does not let a plain TEST and a TEST_P with a
// fixture share one suite name.
class SelecaoLoteBanco : public TesteBanco
{
};

// Only open debt books that the module uses are offered; the tributes of
// voluntary payment never are.
TEST_P(SelecaoLoteBanco, LivrosETributos)
{
    // Each book but the first fails for one reason: the second is finished, the third is of
    // another type, the fourth is used by no module.
    const char *livros[] = {"(1, 1, 2024, 'A', 'D', 'Aberto IPTU')", "(2, 2, 2024, 'F', 'D', 'Finalizado')",
                            "(3, 3, 2024, 'A', 'E', 'Execução')", "(4, 4, 2024, 'A', 'D', 'Sem uso')"};
    for (const char *livro : livros)
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, TIPO_LIVRO, DESCRICAO) "
                                        "values %1")
                             .arg(QLatin1String(livro)));
    // Book 4 is left out on purpose, to be open and of the right type but without use.
    for (int livro : {1, 2, 3})
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (%1, 'IPTU')").arg(livro));
    const QList<TLivroAberto> abertos = LivrosAbertosDoModulo(QStringLiteral("D"), QStringLiteral("IPTU"));
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos.first().Titulo(), QStringLiteral("1 / 2024 - Aberto IPTU"));
    // The same open book is not offered to a module that has no use row for it.
    EXPECT_TRUE(LivrosAbertosDoModulo(QStringLiteral("D"), QStringLiteral("PONF")).isEmpty());

    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('00', 'IPTU', 'IPTU')"));
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('VV', 'IPTU', 'Voluntário')"));
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('IS', 'PONF', 'ISS')"));
    // The voluntary mark belongs to a tribute and a competence, and is set for the same 201900
    // that the query below asks for. Of the three tributes, VV falls by this mark and IS by its
    // module.
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS_DETALHES (REFERENCIAL, TRIBUTO, COMPETENCIA, PAG_VOLUNTARIO) "
                                    "values (1, 'VV', '201900', 'S')"));
    EXPECT_EQ(TributosDoModulo(QStringLiteral("IPTU"), QStringLiteral("201900")), QStringList{QStringLiteral("00 - IPTU")});
}

INSTANTIATE_TEST_SUITE_P(Servidores, SelecaoLoteBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
