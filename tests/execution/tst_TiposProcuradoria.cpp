// The staff types' save on both servers: the attorney's type is never
// edited, a blank name is refused with nothing written, a new type takes
// the next id with its audit line and its permissions as 1 or 0.

#include "TiposProcuradoria.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

// Staff type edits run against a real database, once for each server that ServidoresDeTeste
// returns. An edit opens a dataset by id, enters insert or edit state, sets its fields and goes to
// GravarTipoProcuradoria with the matching operation. Results are read back with separate queries,
// so the checks see stored rows and not the dataset's own values.
class TiposProcuradoria : public TesteBancoDividas
{
protected:
    void AbrirEdicao(TConjuntoDados &edicao, int tipo)
    {
        edicao.DefinirConexao(AliasPadrao);
        edicao.DefinirSQL(SQLEdicaoTipoProcuradoria);
        // The id must be set before Abrir, which runs the query with it.
        edicao.DefinirParametro(QStringLiteral("id"), tipo);
        edicao.Abrir();
    }
    int Tipos() { return Banco().Valor(QStringLiteral("select count(*) from KOLT_PROCURADORES_TIPOS")).toInt(); }
};

TEST_P(TiposProcuradoria, NovoEEdicao)
{
    EXPECT_THROW(ConferirEdicaoTipoProcuradoria(TipoProcurador), ERecusa);
    const int antes = Tipos();

    TConjuntoDados edicao;
    // No stored type has id -1, so the dataset opens empty and Adicionar supplies the row to fill.
    AbrirEdicao(edicao, -1);
    edicao.Adicionar();
    edicao.DefinirValor(QStringLiteral("DS_TIPO"), QStringLiteral("   "));
    edicao.DefinirValor(QStringLiteral("ST_TIPO"), 1);
    const auto branco = Lancado<ERecusa>([&] { GravarTipoProcuradoria(edicao, opInserir); });
    // Stops the test when nothing was thrown, since the next lines dereference the optional.
    ASSERT_TRUE(branco.has_value());
    EXPECT_EQ(branco->Titulo(), QStringLiteral("Salvar Tipo"));
    EXPECT_EQ(branco->Mensagem(), QStringLiteral("Tipo não preenchido!"));
    EXPECT_EQ(Tipos(), antes);

    // The same dataset is reused after the refusal: it is still inserting and ST_TIPO keeps its 1.
    edicao.DefinirValor(QStringLiteral("DS_TIPO"), QStringLiteral(" Estagiário "));
    edicao.DefinirValor(QStringLiteral("AC_INTIMACAO"), 1);
    const int tipo = GravarTipoProcuradoria(edicao, opInserir);
    // Relies on 1 being the highest id stored beforehand; the audit text below repeats this 2.
    EXPECT_EQ(tipo, 2);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DS_TIPO, AC_PETICIONA_INICIAL, AC_PETICIONA_INTERMEDIARIO, AC_INTIMACAO "
                                     "from KOLT_PROCURADORES_TIPOS where ID_TIPO = :T"));
    consulta.Vincular(QStringLiteral("T"), tipo);
    consulta.Executar();
    ASSERT_TRUE(consulta.Proximo());
    // The blank check ignores spaces, but an accepted name is stored with its outer spaces intact.
    EXPECT_EQ(consulta.Valor(0).toString(), QStringLiteral(" Estagiário "));
    // Only AC_INTIMACAO was set, so the two untouched permissions read 0.
    EXPECT_EQ((QList<int>{consulta.Valor(1).toInt(), consulta.Valor(2).toInt(), consulta.Valor(3).toInt()}),
              (QList<int>{0, 0, 1}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                           "'Inseriu o tipo de funcionário da procuradoria de ID 2'"))
                  .toInt(),
              1);

    // The attorney's row refuses an edit even when the edit reaches the save.
    TConjuntoDados procurador;
    AbrirEdicao(procurador, TipoProcurador);
    procurador.Editar();
    procurador.DefinirValor(QStringLiteral("DS_TIPO"), QStringLiteral("Outro"));
    EXPECT_THROW(GravarTipoProcuradoria(procurador, opEditar), ERecusa);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_TIPO from KOLT_PROCURADORES_TIPOS where ID_TIPO = 1")).toString().trimmed(),
              QStringLiteral("Procurador"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, TiposProcuradoria, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
