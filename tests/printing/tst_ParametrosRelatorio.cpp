#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "F_Imprime_Rel_Gerado.h"
#include "Info.h"
#include "ParametrosRelatorio.h"
#include "Q_Padrao.h"

#include <gtest/gtest.h>

namespace {

class ParametrosRelatorio : public TesteBanco
{
};

// The page total and the thumbnails as the clerk leaves them, seen alike by
// the report bases and by the layout printing.
TEST_P(ParametrosRelatorio, LidosIgualPorTodosOsLeitores)
{
    struct TCaso {
        const char *Valor;   // of HABETTPG and HABTHUMB; nullptr: no rows
        bool Total;
        bool Miniaturas;
    };
    const TCaso casos[] = {
        {nullptr, false, true},
        {"S", true, true},
        {"N", false, false},
        // A value typed in lower case or with a blank is the same choice.
        {"s ", true, true},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Valor ? caso.Valor : "sem parâmetros");
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' "
                                        "and PARAMETRO in ('HABETTPG', 'HABTHUMB')"));
        if (caso.Valor)
            for (const QString &codigo : {QStringLiteral("HABETTPG"), QStringLiteral("HABTHUMB")}) {
                TConsulta c(AliasPadrao);
                c.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                          "DECIMAIS, VALOR) values ('KOLT', :P, '', 'C', 2, 0, :V)"));
                c.Vincular(QStringLiteral("P"), codigo);
                c.Vincular(QStringLiteral("V"), QString::fromLatin1(caso.Valor));
                c.Executar();
            }

        const TParametrosRelatorio parametros = TParametrosRelatorio::Ler();
        EXPECT_EQ(parametros.ExibirTotalPaginas, caso.Total);
        EXPECT_EQ(parametros.ExibirMiniaturas, caso.Miniaturas);
        EXPECT_EQ(TF_Imprime_Rel_Gerado::ExibirTotalPaginas(), caso.Total);
        const TQ_Padrao relatorio;
        EXPECT_EQ(relatorio.ExibirTotalPaginas, caso.Total);
        EXPECT_EQ(relatorio.ExibirMiniaturas, caso.Miniaturas);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, ParametrosRelatorio, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
