// The "Dados" page of the e-mail generator: the first page of a data
// source's rows, read on demand in the order of its key, on an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server.
// The generator's set (with the report option) gets KOLT_BENCH_PESSOAS
// persons with an address (100,000 when unset) and a source over them; the
// bare engine reads the same first page with one prepared statement.
//   build/bench/bench/kolt_bench_gerador_email [--verbose] [--filtro=TEXTO]

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroEmail.h"
#include "ComparacaoBench.h"
#include "FonteEmailBench.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "FontesEmail.h"
#include "GeradorDividas.h"

#include <QCoreApplication>

namespace {

constexpr quint32 bge_Semente = 1;
constexpr int bge_Pagina = 300;

int bge_Pessoas()
{
    const int pedidas = qEnvironmentVariableIntValue("KOLT_BENCH_PESSOAS");
    return pedidas > 0 ? pedidas : 100000;
}

void bge_Preparar()
{
    CriarTravasBench();
    CriarPessoasEFonteEmailBench(bge_Pessoas());
}

TLadoBench bge_PaginaPrograma()
{
    return [] {
        return std::function<void()>([] {
            TConjuntoDados dados(QStringLiteral("quDados"));
            dados.DefinirLinhasPorPagina(bge_Pagina);
            TCadastroFonteEmail::AbrirDados(dados, 1);
            if (dados.QuantidadeLida() < qMin(bge_Pagina, bge_Pessoas()))
                throw EKoltErro(QStringLiteral("a página leu %1 linhas").arg(dados.QuantidadeLida()));
        });
    };
}

TLadoBench bge_PaginaNua()
{
    return [] {
        return std::function<void()>([] {
            TConsulta consulta(AliasPadrao);
            consulta.Query().setForwardOnly(true);
            consulta.Preparar(QStringLiteral("select A.ID_PESSOA, A.NOME_RAZAO, A.EMAIL FROM ROJ_PESSOA A\n"
                                             "where A.EMAIL IS NOT NULL\norder by ID_PESSOA ")
                              + TDialeto::DaConexao(AliasPadrao).LimitaLinhas(bge_Pagina));
            consulta.Executar();
            QList<QVariantList> linhas;
            while (consulta.Proximo())
                linhas.append({consulta.Valor(0), consulta.Valor(1), consulta.Valor(2)});
            if (linhas.size() < qMin(bge_Pagina, bge_Pessoas()))
                throw EKoltErro(QStringLiteral("a leitura nua leu %1 linhas").arg(linhas.size()));
        });
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TOpcoesGerador opcoes{0, bge_Semente};
    opcoes.Dividas = 1;
    opcoes.Relatorios = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_gerador_email"),
                                   {{"primeira página da fonte de e-mail", bge_PaginaPrograma(), bge_PaginaNua()}},
                                   bge_Preparar);
}
