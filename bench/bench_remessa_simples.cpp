// A simple field-list export against the engine's own speed, on an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server: a
// layout of eight fields (numbers, a text and amounts) over a query of
// every debt of the generator's set. Beside it the bare baseline: the same
// query prepared and read forward only, each line built with the same
// field formatting and the bytes written to a file. Program and bare runs
// alternate, each on its own copy of the generated database.
//   build/bench/bench/kolt_bench_remessa_simples [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoSQL.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "FuncoesArquivos.h"
#include "GeradorDividas.h"
#include "RemessaSimples.h"
#include "Win1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr quint32 bsim_Semente = 1;
int bsim_Linhas = 0;
qint64 bsim_Nanos = 0;

const QString bsim_SQL = QStringLiteral(
    "select D000, D004, D009, D011, D029, D034, D035, D036 from KOLT_LDIVIDA order by D000");

struct bsim_Campo
{
    const char *Expressao;
    int Tamanho;
    int Alinhamento;
    int Tipo;
};

const bsim_Campo bsim_Campos[] = {
    {"tb->D000", 10, 0, tcsNumero}, {"tb->D004", 4, 1, tcsTexto},  {"tb->D009", 13, 0, tcsValor},
    {"tb->D011", 10, 0, tcsNumero}, {"tb->D029", 2, 0, tcsNumero}, {"tb->D034", 13, 0, tcsValor},
    {"tb->D035", 13, 0, tcsValor},  {"tb->D036", 13, 0, tcsValor},
};

void bsim_Preparar()
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_REMESSA_SIMPLES (ID_ARQUIVO, NOME_ARQUIVO, MODULO, FONTE_DADOS, SQL_DADOS) "
                               "values (1, 'DIVIDAS', 'KOLT', 1, :SQL)"),
                {{QStringLiteral("SQL"), bsim_SQL}});
    int posicao = 0;
    for (const bsim_Campo &c : bsim_Campos)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_REMESSA_SIMPLES_ITENS (ID_ARQUIVO, POSICAO, DESCRICAO, TAMANHO, "
                                   "EXPRESSAO, ALINHAMENTO, TIPO_CAMPO) values (1, :P, :E, :T, :E, :A, :C)"),
                    {{QStringLiteral("P"), ++posicao},
                     {QStringLiteral("E"), QString::fromLatin1(c.Expressao)},
                     {QStringLiteral("T"), c.Tamanho},
                     {QStringLiteral("A"), c.Alinhamento},
                     {QStringLiteral("C"), c.Tipo}});
}

QString bsim_Arquivo(const char *nome)
{
    static QTemporaryDir pasta;
    return QDir(pasta.path()).filePath(QString::fromLatin1(nome));
}

TLadoBench bsim_Programa()
{
    return [] {
        return std::function<void()>([] {
            QElapsedTimer relogio;
            relogio.start();
            const TLayoutRemessaSimples layout = TRemessaSimples::Layout(1);
            TConjuntoDados dados;
            TRemessaSimples::LerFonte(dados, layout, {});
            const TResultadoRemessaSimples r = TGeracaoRemessaSimples(nullptr).Gerar(layout, dados, bsim_Arquivo("programa.txt"));
            if (!r.Concluida())
                throw EKoltErro(r.Erro);
            bsim_Linhas = r.Linhas;
            bsim_Nanos = relogio.nsecsElapsed();
        });
    };
}

// A value as the expressions give it back as text.
QString bsim_Texto(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString();
    default:
        return QString::number(valor.toDouble(), 'g', 15).replace(u'.', u',');
    }
}

TLadoBench bsim_Nua()
{
    return [] {
        return std::function<void()>([] {
            TConsulta consulta(AliasPadrao);
            consulta.Query().setForwardOnly(true);
            consulta.Preparar(bsim_SQL);
            consulta.Executar();
            QByteArray conteudo;
            while (consulta.Proximo()) {
                QString linha;
                for (int i = 0; i < int(std::size(bsim_Campos)); ++i) {
                    const bsim_Campo &c = bsim_Campos[i];
                    QVariant valor = consulta.Valor(i);
                    if (c.Tipo != tcsTexto && valor.typeId() == QMetaType::QString && !valor.isNull())
                        valor = valor.toString().toDouble();
                    linha += formataValor(bsim_Texto(valor), c.Tipo, c.Alinhamento, c.Tamanho);
                }
                conteudo += ParaWin1252(linha) + "\r\n";
            }
            GravarArquivoInteiro(bsim_Arquivo("nua.txt"), conteudo);
        });
    };
}

} // namespace

int main(int argc, char **argv)
{
    const int resultado = ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, bsim_Semente, false},
                                                  QStringLiteral("kolt_bench_remessa_simples"),
                                                  {{"remessa simples de 8 campos", bsim_Programa(), bsim_Nua()}}, bsim_Preparar);
    if (bsim_Nanos > 0)
        std::printf("== última exportação do programa: %d linhas, %.0f linhas por segundo\n", bsim_Linhas,
                    bsim_Linhas / (double(bsim_Nanos) / 1e9));
    return resultado;
}
